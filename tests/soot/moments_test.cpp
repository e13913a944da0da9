// The integer combinatorics of the moment expansions.
#include <gmock/gmock.h>

#include <array>

#include "records/fatal_error.h"
#include "soot/moments.h"

namespace soot {
namespace {

using testing::HasSubstr;

TEST(Binomials, AreExactUpToTwelve) {
    // Pascal's triangle in integers.
    std::array<std::array<long long, largestFactorial + 1>, largestFactorial + 1> row{};
    for (int N = 0; N <= largestFactorial; ++N) {
        row[N][0] = row[N][N] = 1;
        for (int K = 1; K < N; ++K) row[N][K] = row[N - 1][K - 1] + row[N - 1][K];
        for (int K = 0; K <= N; ++K) {
            EXPECT_EQ(IBIN(N, K), static_cast<double>(row[N][K])) << N << " over " << K;
        }
    }
    EXPECT_EQ(IBIN(10, 5), 252);
    EXPECT_EQ(IBIN(12, 6), 924);
    EXPECT_EQ(IFAT(12), 479001600);
}

TEST(Binomials, OutsideTheirTriangleEndTheRun) {
    const struct { int N, K; } cases[] = {{13, 6}, {13, 0}, {5, 6}, {5, -1}, {-1, 0}};
    for (const auto& [N, K] : cases) {
        testing::internal::CaptureStdout();
        EXPECT_THROW(IBIN(N, K), records::FatalError);
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    HasSubstr(std::to_string(N) + " over " + std::to_string(K) +
                              ": it needs 0 <= K <= N <= 12"));
    }
}

}  // namespace
}  // namespace soot
