// A work matrix whose columns are whole, aligned vector registers.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "lu/kernels.h"
#include "records/vector_length.h"

namespace lu {

using records::paddedSize;
using records::vectorLength;

/// Loops may run over all `paddedRows()` of a column, and so need no scalar remainder.
class PaddedMatrix {
public:
    PaddedMatrix() = default;
    PaddedMatrix(int rows, int columns) { reset(rows, columns); }
    PaddedMatrix(const PaddedMatrix&) = delete;
    PaddedMatrix& operator=(const PaddedMatrix&) = delete;
    PaddedMatrix(PaddedMatrix&&) = default;
    PaddedMatrix& operator=(PaddedMatrix&&) = default;

    /// Becomes the zero matrix of this shape, in the memory already held if that suffices.
    void reset(int rows, int columns) {
        const std::size_t size = static_cast<std::size_t>(paddedSize(rows)) * columns;
        storage_.assign(size + vectorLength, 0.0);
        void* origin = storage_.data();
        std::size_t space = storage_.size() * sizeof(double);
        std::align(vectorLength * sizeof(double), size * sizeof(double), origin, space);
        view_ = {static_cast<double*>(origin), paddedSize(rows)};
    }

    int paddedRows() const { return view_.stride; }
    MatrixView view() { return view_; }
    ConstMatrixView view() const { return view_; }
    std::span<double> values() { return {view_.origin, storage_.size() - vectorLength}; }
    double* column(int j) { return view_.at(0, j); }
    const double* column(int j) const { return view_.at(0, j); }
    double& operator()(int i, int j) { return view_(i, j); }
    double operator()(int i, int j) const { return view_(i, j); }

private:
    std::vector<double> storage_;
    MatrixView view_;
};

}  // namespace lu
