// Gauss elimination of a block-tridiagonal matrix in place, with row exchanges inside each block.
#include "numlib/blocks/tridiagonal_block_gauss.h"

#include <cmath>

namespace numlib {

template <std::floating_point T>
void TridiagonalBlockGauss<T>::Initialize(int numRows, int blockSize) {
    auto [first, last] = tridiagonalBlockRuns(numRows, blockSize);
    this->runs_.layOut(Traits::tridiagonalGaussText, std::move(first), std::move(last));
    blockSize_ = blockSize;
    this->startAfresh(1);
}

template <std::floating_point T>
TridiagonalBlockGauss<T>& TridiagonalBlockGauss<T>::operator=(const TridiagonalBlockMatrix<T>& A) {
    this->runs_ = A.runs();
    blockSize_ = A.blockSize();
    this->startAfresh(1);
    return *this;
}

template <std::floating_point T>
void TridiagonalBlockGauss<T>::take(TridiagonalBlockMatrix<T>* A) {
    blockSize_ = A->blockSize();
    this->runs_.swap(A->runs());
    Delete(A);
    this->startAfresh(1);
}

/// Row i, unless it is the last of its block, or its diagonal carries too little of the row and a
/// later row of the block a larger share of its magnitudes in column i. A row of zeros has the
/// share 0.
template <std::floating_point T>
int TridiagonalBlockGauss<T>::choosePivot(int i) const {
    if (i % blockSize_ == 0) return i;
    const RowRuns<T>& runs = this->runs_;
    const int last = runs.lastColumn(i);
    const auto rest = [&](int row) {
        double sum = 0;
        for (int k = i + 1; k <= last; ++k) sum += std::abs(runs(row, k));
        return sum;
    };
    const double diagonal = std::abs(runs(i, i));
    const double sum = diagonal + rest(i);
    const double share = sum == 0 ? 1e30 : diagonal / sum;
    if (share >= 0.05 * (last - i)) return i;
    const int lastOfBlock = (i / blockSize_ + 1) * blockSize_;
    double best = share;
    int pivot = i;
    for (int j = i + 1; j <= lastOfBlock; ++j) {
        const double element = std::abs(runs(j, i));
        const double total = element + rest(j);
        const double candidate = total == 0 ? 0 : element / total;
        if (candidate > best) {
            best = candidate;
            pivot = j;
        }
    }
    return pivot;
}

template <std::floating_point T>
void TridiagonalBlockGauss<T>::requireMatrix() const {
    if (this->status_ == 2) {
        OrvFatalError("%s%s()\nThe matrix is unaccessible", Traits::tridiagonalGaussText, kind::op);
    }
}

template <std::floating_point T>
void TridiagonalBlockGauss<T>::scale(double c) {
    requireMatrix();
    RowRuns<T>& runs = this->runs_;
    for (T& value : runs.values()) value = narrowTo<T>(c * value);
    for (int i = 1; i <= runs.numRows(); ++i) runs(i, i) += 1;
}

template <std::floating_point T>
void TridiagonalBlockGauss<T>::scaleRowsByKind(double a, double b, const OrvVectorInt& rowKind) {
    requireMatrix();
    RowRuns<T>& runs = this->runs_;
    if (rowKind.Size() != runs.numRows()) {
        fail(Traits::tridiagonalGaussText, reason::dimensionCheck, kind::function, "Product");
    }
    for (int i = 1; i <= runs.numRows(); ++i) {
        const bool flagged = rowKind[i] == 1;
        for (T& value : runs.run(i)) value = narrowTo<T>((flagged ? a : b) * value);
        if (flagged) runs(i, i) += 1;
    }
}

template class TridiagonalBlockGauss<double>;

}  // namespace numlib
