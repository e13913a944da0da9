// The product kernel of the elimination: each element's terms in the order of the depth.
#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <vector>

#include "lu/kernels.h"

namespace {

/// C += A B' with the terms of each element added one by one from the first to the last, and
/// each product either rounded before it is added or fused with the addition.
std::vector<double> termByTerm(std::vector<double> c, int stride, const std::vector<double>& a,
                               const std::vector<double>& b, lu::ProductShape shape, bool fused) {
    for (int j = 0; j < shape.columns; ++j) {
        for (int i = 0; i < shape.rows; ++i) {
            double& sum = c[i + j * stride];
            for (int p = 0; p < shape.depth; ++p) {
                const double x = a[i + p * stride];
                const double y = b[j + p * stride];
                if (fused) {
                    sum = std::fma(x, y, sum);
                } else {
                    const volatile double product = x * y;  // rounded, never fused
                    sum += product;
                }
            }
        }
    }
    return c;
}

TEST(Product, AddsEachElementsTermsInTheOrderOfTheDepthAndNothingElse) {
    std::minstd_rand generator;
    std::uniform_real_distribution<double> uniform(-1, 1);
    // Rows, columns and depths on either side of the sizes of the register blocks.
    for (const int rows : {0, 1, 3, 4, 7, 8, 11, 12, 13, 23, 27, 28}) {
        for (const int columns : {1, 2, 3, 4, 5, 7, 9}) {
            for (const int depth : {1, 3, 8, 9, 16, 19}) {
                const lu::ProductShape shape{.rows = rows, .columns = columns, .depth = depth};
                const int stride = 29 + 3;  // Rows beyond the product must keep their values.
                const auto filled = [&](int count) {
                    std::vector<double> values(count);
                    for (double& value : values) value = uniform(generator);
                    return values;
                };
                std::vector<double> c = filled(stride * columns);
                const std::vector<double> a = filled(stride * depth);
                const std::vector<double> b = filled(stride * depth);
                const auto fused = termByTerm(c, stride, a, b, shape, true);
                const auto rounded = termByTerm(c, stride, a, b, shape, false);

                lu::addProduct({c.data(), stride}, {a.data(), stride}, {b.data(), stride}, shape);
                SCOPED_TRACE(testing::Message() << rows << " x " << columns << " x " << depth);
                EXPECT_TRUE(c == fused || c == rounded);
            }
        }
    }
}

}  // namespace
