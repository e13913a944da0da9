// Gauss elimination of a block-diagonal matrix in place, with row exchanges inside each block.
#include "numlib/blocks/diagonal_block_gauss.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace numlib {

template <std::floating_point T>
void DiagonalBlockGauss<T>::layOut(const std::vector<int>& sizes, int blockSize) {
    std::vector<int> first;
    std::vector<int> last;
    int start = 1;
    for (const int size : sizes) {
        first.insert(first.end(), size, start);
        last.insert(last.end(), size, start + size - 1);
        start += size;
    }
    this->runs_.layOut(Traits::diagonalGaussText, std::move(first), std::move(last));
    sizes_ = sizes;
    blockSize_ = blockSize;
    this->startAfresh(1);
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::Initialize(int numRows, int blockSize) {
    if (numRows < 0 || blockSize < 1 || numRows % blockSize != 0) {
        OrvFatalError("Wrong number of rows");
    }
    layOut(std::vector<int>(numRows / blockSize, blockSize), blockSize);
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::Initialize(const OrvVectorInt& blockSizes) {
    const std::vector<int> sizes(blockSizes.elements().begin(), blockSizes.elements().end());
    if (sizes.empty() || std::ranges::any_of(sizes, [](int size) { return size < 1; })) {
        OrvFatalError("Wrong number of rows");
    }
    // The rows are counted in an int, as the block-diagonal matrix counts them.
    std::int64_t total = 0;
    for (const int size : sizes) total += size;
    if (total > std::numeric_limits<int>::max() - 1) {
        fail(Traits::diagonalGaussText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    layOut(sizes, 0);
}

template <std::floating_point T>
DiagonalBlockGauss<T>& DiagonalBlockGauss<T>::operator=(const DiagonalBlockMatrix<T>& A) {
    if (!A.isSquare()) {
        fail(Traits::diagonalGaussText, reason::dimensionCheck, kind::op, "operator =");
    }
    this->runs_ = A.runs();
    sizes_ = A.blockRowSizes();
    blockSize_ = A.blockRows();
    this->startAfresh(1);
    return *this;
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::take(DiagonalBlockMatrix<T>* A) {
    if (!A->isSquare()) {
        fail(Traits::diagonalGaussText, reason::dimensionCheck, kind::function, "TakeMatrix");
    }
    sizes_ = A->blockRowSizes();
    blockSize_ = A->blockRows();
    this->runs_.swap(A->runs());
    Delete(A);
    this->startAfresh(1);
}

/// Row j, unless the diagonal carries too little of the row or a later row of the block has a
/// larger share of its magnitudes in column j; the sum of magnitudes is carried on from row to
/// row. A row's block ends in the row of its last column.
template <std::floating_point T>
int DiagonalBlockGauss<T>::choosePivot(int j) const {
    const RowRuns<T>& runs = this->runs_;
    const int last = runs.lastColumn(j);
    if (last == j) return j;
    double sum = 0;
    for (int k = j; k <= last; ++k) sum += std::abs(runs(j, k));
    const double diagonalShare = sum == 0 ? 1e30 : std::abs(runs(j, j)) / sum;
    if (diagonalShare >= 0.05 * (last - j)) return j;
    double best = diagonalShare;
    int pivot = j;
    for (int h = j + 1; h <= last; ++h) {
        for (int k = j + 1; k <= last; ++k) sum += std::abs(runs(h, k));
        const double share = std::abs(runs(h, j)) / sum;
        if (share > best) {
            best = share;
            pivot = h;
        }
    }
    return pivot;
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::Factorization() {
    if (this->status_ == 0) {
        OrvFatalError("Matrix Non Available%s%sFactorization", Traits::diagonalGaussText,
                      kind::function);
    }
    this->factorize();
}

template <class T>
void Solve(DiagonalBlockGauss<T>* F, const DiagonalBlockMatrix<T>& A, DiagonalBlockMatrix<T>* X) {
    if (A.blockRowSizes() != F->blockSizes()) OrvFatalError("Wrong number of rows");
    DiagonalBlockMatrix<T> result = A;
    const RowRuns<T>& a = A.runs();
    RowRuns<T>& x = result.runs();
    const int n = A.numRows();
    if (n == 0) {
        X->swap(result);
        return;
    }
    const int widest = std::ranges::max(A.blockColumnSizes(), {}, [](int w) { return w; });
    RealVector<T> v(n);
    for (int k = 0; k < widest; ++k) {
        for (int i = 1; i <= n; ++i) {
            const int column = a.firstColumn(i) + k;
            v[i] = column <= a.lastColumn(i) ? a(i, column) : 0;
        }
        Solve(F, &v);
        for (int i = 1; i <= n; ++i) {
            const int column = a.firstColumn(i) + k;
            if (column <= a.lastColumn(i)) x(i, column) = v[i];
        }
    }
    X->swap(result);
}

#define INSTANTIATE_DIAGONAL_BLOCK_GAUSS(T)                                    \
    template class DiagonalBlockGauss<T>;                                      \
    template void Solve(DiagonalBlockGauss<T>*, const DiagonalBlockMatrix<T>&, \
                        DiagonalBlockMatrix<T>*);

INSTANTIATE_DIAGONAL_BLOCK_GAUSS(double)

}  // namespace numlib
