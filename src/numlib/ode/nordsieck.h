// The history of a multistep method, kept as the scaled derivatives of its solution.
#pragma once

#include <span>

#include "numlib/containers/real_vector.h"

namespace numlib {

/// At order q, column j <= q is h^j y^(j) / j!. Columns q + 1 and q + 2 are estimates of the same
/// from differences, for the error test and the choice of order.
class NordsieckArray {
public:
    /// All zeros.
    void reset(int numVariables, int maxOrder);

    std::span<double> operator[](int j) { return {column(j), size_}; }
    std::span<const double> operator[](int j) const {
        return block_.elements().subspan(j * stride_, size_);
    }
    /// Column 0 as a vector that cannot be resized, for the user's functions.
    OrvVectorDouble& solution() { return solution_; }
    const OrvVectorDouble& solution() const { return solution_; }

    /// Takes columns 0 to `last` of `source`.
    void copyColumns(const NordsieckArray& source, int last);
    /// For a step size `ratio` times the present one.
    void rescale(int order, double ratio);
    /// Moves the polynomial one step on.
    void predict(int order);
    /// Column j becomes the change of column j - 1 since `before`, divided by j.
    void estimateColumn(int j, const NordsieckArray& before);
    /// The polynomial `steps` steps ahead.
    void evaluate(int order, double steps, std::span<double> y) const;

private:
    double* column(int j) { return block_.GetHandle() + j * stride_; }

    OrvVectorDouble block_;
    OrvVectorDouble solution_;
    size_t size_ = 0;
    size_t stride_ = 0;  ///< padded with zeros to whole vector registers
};

}  // namespace numlib
