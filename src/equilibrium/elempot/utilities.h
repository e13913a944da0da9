// Small numerical tools of the element-potential solver. They turn round-off into exact zeros,
// which the solver's logic tests for.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace equilibrium {

/// The largest number of the solver; its inverse is the smallest mol fraction that is not 0.
inline constexpr double HUGE = 1.0e33;

/// Relative tolerance of the phase sums and of the atom balances.
inline constexpr double TOLEQ = 1.0e-12F;

/// In place of an index: no species, no row.
inline constexpr int none = -1;

/// exp(x), but `HUGE` for any result above `HUGE` and exactly 0 for any below its inverse.
inline double SJUEXP(double x) {
    constexpr double EXPMAX = 75.9853080688035;
    if (x > EXPMAX) return HUGE;
    return x < -EXPMAX ? 0.0 : std::exp(x);
}

/// Raises `largest` to the magnitude of `x`.
inline void SJUMAX(double x, double& largest) {
    largest = std::max(largest, std::abs(x));
}

/// `x`, or exactly 0 when it is only the round-off of terms as large as `reference`.
inline double SJURND(double x, double reference) {
    return std::abs(x) < 1.0e-13 * reference ? 0.0 : x;
}

/// A sum that is exactly 0 when its terms cancel.
struct CancellingSum {
    double sum = 0;
    double largestTerm = 0;

    void add(double term) {
        sum += term;
        SJUMAX(term, largestTerm);
    }
    double value() const { return SJURND(sum, largestTerm); }
};

inline double dot(std::span<const double> a, std::span<const double> b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
}

/// `start` + a . b, exactly 0 when the terms cancel.
inline double cancellingDot(std::span<const double> a, std::span<const double> b,
                            double start = 0) {
    CancellingSum sum;
    sum.add(start);
    for (std::size_t i = 0; i < a.size(); ++i) sum.add(a[i] * b[i]);
    return sum.value();
}

/// y += factor x, over the length of `y`.
inline void addScaled(std::span<double> y, double factor, std::span<const double> x) {
    for (std::size_t i = 0; i < y.size(); ++i) y[i] += factor * x[i];
}

inline double largestMagnitude(std::span<const double> values) {
    double largest = 0;
    for (const double value : values) SJUMAX(value, largest);
    return largest;
}

/// A small matrix stored by rows.
class Matrix {
public:
    Matrix() = default;
    Matrix(int rows, int columns) { reset(rows, columns); }

    /// Gives the matrix this shape and fills it with zeros, keeping its storage.
    void reset(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        values_.assign(static_cast<std::size_t>(rows) * columns, 0.0);
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    double& operator()(int i, int j) { return values_[i * columns_ + j]; }
    double operator()(int i, int j) const { return values_[i * columns_ + j]; }
    std::span<double> row(int i) { return std::span(values_).subspan(i * columns_, columns_); }
    std::span<const double> row(int i) const {
        return std::span(values_).subspan(i * columns_, columns_);
    }

    /// The matrix made of these columns.
    Matrix withColumns(std::span<const int> chosen) const;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> values_;
};

/// The square system `AMAT` x = `RHS`.
struct LinearSystem {
    Matrix AMAT;
    std::vector<double> RHS;

    /// Makes this a system of zeros.
    void reset(int order) {
        AMAT.reset(order, order);
        RHS.assign(order, 0.0);
    }
};

/// Replaces `RHS` by the solution and destroys `AMAT`; false when the system is singular or empty.
/// The rows are equilibrated at every stage, since they may differ by thirty orders of magnitude.
[[nodiscard]] bool SJULES(LinearSystem& system);

/// The inverse of the square `matrix`, by one solve per row; false when it is singular.
[[nodiscard]] bool invert(const Matrix& matrix, Matrix& inverse, LinearSystem& scratch);

}  // namespace equilibrium
