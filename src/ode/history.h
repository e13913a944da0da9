// The Nordsieck history array: the polynomial that a multistep method carries from step to step.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ode/problem.h"

namespace ode {

/// Column j, from 0 to the order q, holds h^j / j! times the j-th derivative of the solution.
class History {
public:
    /// Keeps what the columns hold; an array that is not empty can only lose rows.
    void reshape(int rows, int columns);

    std::span<double> operator[](int j) { return {values_.data() + j * stride_, rows_}; }
    Values operator[](int j) const { return {values_.data() + j * stride_, rows_}; }

    /// The number of rows that the array began with.
    int HISTROWS() const { return static_cast<int>(stride_); }

    /// Moves the polynomial's origin one step on, or back again.
    void predict(int q);
    void retract(int q);

    /// Multiplies h by `ratio`.
    void rescale(int q, double ratio);

    /// Adds `factors[j]` times `vector` to each column j from `first` to `last`.
    void addMultiples(int first, int last, Values factors, Values vector);

    /// The k-th derivative at `offset` from the origin, for columns scaled to the step `h`.
    void interpolate(int q, double h, double offset, int k, std::span<double> result) const;

private:
    void shiftOrigin(int q, double direction);

    std::vector<double> values_;
    std::size_t rows_ = 0;
    std::size_t stride_ = 0;
};

/// result = factor x; the two may be the same.
inline void assignMultiple(std::span<double> result, double factor, Values x) {
    for (std::size_t i = 0; i < x.size(); ++i) result[i] = factor * x[i];
}

}  // namespace ode
