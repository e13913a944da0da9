// Carrying a solution over: to new keywords, to a coarser grid, and through the restart file.
#include "flame/continuation.h"

#include <gmock/gmock.h>

#include <cmath>

#include "flame/restart_file.h"
#include "flame/stop.h"
#include "support/files.h"

namespace flame {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr int third = 1;

/// A front at x = 0.5, anchored at point 18 of 41.
Solution front() {
    Solution solution(2, {});
    for (int j = 0; j <= 40; ++j) {
        const double x = j / 40.0;
        solution.insert(j, x, {1200.0 + 900.0 * std::tanh(20.0 * (x - 0.5)), 1.0 + x, 0.0, 0.25});
    }
    solution.JFIX = 18;
    return solution;
}

FLAMEOPTS optionsFor(const Solution& solution) {
    FLAMEOPTS options;
    options.XEND = 1.0;
    options.TFIX = solution.T(18);
    options.JJRG = 12;
    return options;
}

TEST(Continuation, WidensTheDomainAndKeepsTheAnchor) {
    Solution solution = front();
    FLAMEOPTS options = optionsFor(solution);
    options.XSTR = -0.1;
    options.XEND = 1.5;
    options.TFIX += 30.0;  // Near no point.
    RESTRT(solution, options);
    ASSERT_EQ(solution.NPTS(), 43);
    EXPECT_EQ(solution.X.front(), -0.1);
    EXPECT_EQ(solution.T(42), solution.T(41));
    EXPECT_EQ(solution.JFIX, 19);
    EXPECT_EQ(options.FLRT, 0.25);
    EXPECT_EQ(options.profile.TEMPX, solution.X);
    EXPECT_EQ(AREA(-0.1), 1.0);
}

TEST(Continuation, AnchorsAFormerBurnerFlame) {
    for (const double offset : {1.5, 30.0}) {
        Solution solution = front();
        FLAMEOPTS options = optionsFor(solution);
        solution.JFIX.reset();
        options.TFIX += offset;
        RESTRT(solution, options);
        EXPECT_EQ(solution.JFIX, 18);
        EXPECT_EQ(options.TFIX, solution.T(18) + (offset < 2.0 ? 0.0 : offset));
    }
}

TEST(Regridding, GathersPointsInTheFrontAndKeepsTheAnchor) {
    Solution solution = front();
    FLAMEOPTS options = optionsFor(solution);
    options.TFIX *= 1.0 + 1e-7;
    records::TextFile output;
    PRREGD(solution, options, third, output);
    ASSERT_EQ(solution.NPTS(), 13);
    EXPECT_EQ(solution.X[solution.JFIX.value()], 18 / 40.0);
    EXPECT_GE(std::ranges::count_if(solution.X, [](double x) { return std::abs(x - 0.5) < 0.1; }),
              8);
    for (int j = 0; j < 13; ++j) EXPECT_NEAR(solution.Y(j)[0], 1.0 + solution.X[j], 1e-14);
    EXPECT_EQ(options.profile.NTEMPP(), 13);
    EXPECT_NEAR(REGRID(front(), 5, 0.0, 1.0).X[1], 0.25, 1e-14);
}

TEST(Regridding, NeedsTheAnchorAndATemperatureThatVaries) {
    Solution solution = front();
    FLAMEOPTS options = optionsFor(solution);
    options.TFIX += 1.0;
    records::TextFile output;
    PRREGD(solution, options, third, output);
    EXPECT_EQ(solution.NPTS(), 41);
    EXPECT_THAT(output.contents(), HasSubstr("CANNOT FIND FIXED TEMPERATURE IN REGRID"));

    for (int j = 0; j <= 40; ++j) solution.T(j) = 300.0;
    EXPECT_THROW(REGRID(solution, 12, 0.75, 1.0), Stop);
}

TEST(RestartFile, ReadsBackAndRefusesWhatCannotBeUsed) {
    const support::ScratchFolder folder;
    const auto refused = [](int KK, const char* message) {
        EXPECT_THAT([&] { RESTART::read(KK); }, ThrowsMessage<Stop>(HasSubstr(message)));
    };
    refused(2, "IS MISSING");
    EXPECT_FALSE(std::filesystem::exists("RESTART.BIN"));

    RESTART restart{front(), 1e6};
    restart.write();
    EXPECT_EQ(RESTART::read(2).solution.S, restart.solution.S);
    refused(3, "IS FOR 2 SPECIES");
    std::filesystem::resize_file("RESTART.BIN", 1000);
    refused(2, "RESTART.BIN");

    restart.solution.X[7] = 0.0;
    restart.write();
    refused(2, "UNORDERED GRID");
    for (const double absurd : {std::nan(""), -1.0, 1e20}) {
        for (const int slot : {restart.solution.NT, restart.solution.NY, restart.solution.NM()}) {
            restart.solution = front();
            restart.solution.at(3)[slot] = absurd;
            restart.write();
            refused(2, "IMPOSSIBLE VALUES");
        }
    }
    RESTART{Solution(2, {0.0}), 1e6}.write();
    refused(2, "HAS 1 POINTS");
}

}  // namespace
}  // namespace flame
