// The Gauss solve of large systems: a sparse matrix is renumbered by the sparse Gauss ordering
// before its dense factorization, so that the elimination stays within a band-like profile.
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "numlib/factored/gauss.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {
namespace {

/// Below this many rows the plain solve is used.
constexpr int largeSystemRows = 100;
/// The largest share of non-zero elements that is renumbered.
constexpr double sparseShare = 0.1;

/// Whether more than `limit` elements are not zero. A dense matrix shows it in its first rows.
template <std::floating_point T>
bool tooFullToRenumber(std::span<const T> elements, double limit) {
    constexpr std::size_t block = 1024;
    std::int64_t nonZeros = 0;
    for (std::size_t begin = 0; begin < elements.size(); begin += block) {
        const std::size_t end = std::min(begin + block, elements.size());
        for (std::size_t i = begin; i < end; ++i) nonZeros += elements[i] != 0 ? 1 : 0;
        if (static_cast<double>(nonZeros) > limit) return true;
    }
    return false;
}

}  // namespace

template <std::floating_point T>
void FactoredGauss<T>::solveLargeSystem(RealVector<T>* bx) {
    const auto plainSolve = [&] { this->solve(MatrixUse::consume, Orientation::plain, *bx, bx); };
    const int n = this->numRows();
    // The plain solve also reports a wrong size or a matrix that is not square.
    if (n < largeSystemRows || bx->Size() != n || this->numColumns() != n) return plainSolve();
    // The single-precision twin keeps a dense verdict for the object's life. Factors made by
    // another route have no orders, and are used as they are.
    const bool analyse = !this->factorsAreCurrent() && !(SinglePrecision<T> && denseFlag_ != 0);
    if (!analyse && std::ssize(rowOrder_) != n) denseFlag_ = 1;
    const DenseMatrix<T>& A = this->storedMatrix();
    if (analyse && A.numRows() != n) return plainSolve();  // consumed: the plain solve reports it
    if (analyse) {
        denseFlag_ = 0;
        if (tooFullToRenumber(A.elements(), sparseShare * static_cast<double>(n) * n)) {
            denseFlag_ = 1;
        } else {
            SparseMatrix<T> S;
            S = A;
            DenseMatrix<T> ordered;
            OrvVectorInt rows;
            OrvVectorInt columns;
            if constexpr (SinglePrecision<T>) {
                S.CopyToOrderedOrvMatrix(&ordered, &rows, &columns);
            } else {
                S.CopyToOrderedOrvMatrixDouble(&ordered, &rows, &columns);
            }
            InversePermutation(&columns);
            this->takeOver(&ordered);
            rowOrder_.assign(rows.elements().begin(), rows.elements().end());
            columnPosition_.assign(columns.elements().begin(), columns.elements().end());
        }
    }
    if (denseFlag_ != 0) return plainSolve();
    RealVector<T> reordered(n);
    for (int i = 1; i <= n; ++i) reordered[i] = (*bx)[rowOrder_[i - 1]];
    this->solve(MatrixUse::consume, Orientation::plain, reordered, &reordered);
    for (int j = 1; j <= n; ++j) (*bx)[j] = reordered[columnPosition_[j - 1]];
}

template void FactoredGauss<double>::solveLargeSystem(RealVector<double>*);
template void FactoredGauss<float>::solveLargeSystem(RealVector<float>*);

}  // namespace numlib
