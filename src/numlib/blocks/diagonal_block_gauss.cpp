// Gauss elimination of a block-diagonal matrix in place, with row exchanges inside each block.
#include "numlib/blocks/diagonal_block_gauss.h"

#include <algorithm>
#include <cmath>

#include "numlib/blocks/run_elimination.h"
#include "numlib/core/print_file.h"
#include "numlib/factored/column_solves.h"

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
    runs_.layOut(Traits::diagonalGaussText, std::move(first), std::move(last));
    sizes_ = sizes;
    blockSize_ = blockSize;
    pivots_.clear();
    status_ = 1;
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
    if (std::ranges::any_of(sizes, [](int size) { return size < 1; })) {
        OrvFatalError("Wrong number of rows");
    }
    layOut(sizes, 0);
}

template <std::floating_point T>
DiagonalBlockGauss<T>& DiagonalBlockGauss<T>::operator=(const DiagonalBlockMatrix<T>& A) {
    if (!A.isSquare()) {
        fail(Traits::diagonalGaussText, reason::dimensionCheck, kind::op, "operator =");
    }
    runs_ = A.runs();
    sizes_ = A.blockRowSizes();
    blockSize_ = A.blockRows();
    pivots_.clear();
    status_ = 1;
    return *this;
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::take(DiagonalBlockMatrix<T>* A) {
    if (!A->isSquare()) {
        fail(Traits::diagonalGaussText, reason::dimensionCheck, kind::function, "TakeMatrix");
    }
    sizes_ = A->blockRowSizes();
    blockSize_ = A->blockRows();
    runs_.swap(A->runs());
    Delete(A);
    pivots_.clear();
    status_ = 1;
}

template <std::floating_point T>
T& DiagonalBlockGauss<T>::operator()(int row, int column) {
    if (status_ != 1) {
        OrvFatalError("%s%s()\nThe matrix is unaccessible", Traits::diagonalGaussText, kind::op);
    }
    requireElement(Traits::diagonalGaussText, runs_, row, column);
    return runs_(row, column);
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::SetToZero() {
    runs_.fill(0);
    runs_.restoreRowOrder();
    pivots_.clear();
    status_ = 1;
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::clear() {
    runs_.clear();
    sizes_.clear();
    pivots_.clear();
    blockEnd_.clear();
    blockSize_ = 0;
    status_ = 0;
}

/// Row j, unless the diagonal carries too little of the row or a later row of the block has a
/// larger share of its magnitudes in column j; the sum of magnitudes is carried on from row to
/// row.
template <std::floating_point T>
int DiagonalBlockGauss<T>::choosePivot(int j) const {
    const int last = runs_.lastColumn(j);
    if (blockEnd_[j] == j) return j;
    double sum = 0;
    for (int k = j; k <= last; ++k) sum += std::abs(runs_(j, k));
    const double diagonalShare = sum == 0 ? 1e30 : std::abs(runs_(j, j)) / sum;
    if (diagonalShare >= 0.05 * (last - j)) return j;
    double best = diagonalShare;
    int pivot = j;
    for (int h = j + 1; h <= blockEnd_[j]; ++h) {
        for (int k = j + 1; k <= last; ++k) sum += std::abs(runs_(h, k));
        const double share = std::abs(runs_(h, j)) / sum;
        if (share > best) {
            best = share;
            pivot = h;
        }
    }
    return pivot;
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::Factorization() {
    if (status_ == 0) {
        OrvFatalError("Matrix Non Available%s%sFactorization", Traits::diagonalGaussText,
                      kind::function);
    }
    if (status_ == 2) return;
    status_ = 2;
    const int n = numRows();
    blockEnd_.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) blockEnd_[i] = runs_.lastColumn(i);
    pivots_.assign(n + 1, 0);
    RunFactors<T> factors{runs_, pivots_};
    normInf_ = factors.largestRowSum();
    for (int j = 1; j < n; ++j) {
        const int pivot = choosePivot(j);
        if (pivot != j) runs_.swapRows(j, pivot);
        pivots_[j] = pivot;
        factors.replaceZeroPivot(j);
        factors.eliminateBelow(j);
    }
    if (n == 0) return;
    pivots_[n] = n;
    factors.replaceZeroPivot(n);
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::solve(Orientation orientation, std::span<T> x) {
    if (status_ == 0) {
        OrvFatalError("Matrix Non Available%s%sSolve", Traits::diagonalGaussText, kind::function);
    }
    Factorization();
    if (std::ssize(x) != numRows()) {
        fail(Traits::diagonalGaussText, reason::dimensionCheck, kind::function, "Solve");
    }
    const RunFactors<T> factors{runs_, pivots_};
    if (orientation == Orientation::plain) {
        factors.solve(x);
    } else {
        factors.transposeSolve(x, *this, true);
    }
}

template <std::floating_point T>
double DiagonalBlockGauss<T>::ConditionNumberEvaluation() {
    if (status_ != 2) return 1;
    return RunFactors<T>{runs_, pivots_}.conditionEstimate(normInf_, false);
}

template <std::floating_point T>
double DiagonalBlockGauss<T>::DeterminantEvaluation() {
    if (status_ != 2) return 1;
    return RunFactors<T>{runs_, pivots_}.determinant();
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\n", Traits::diagonalGaussName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows(), numColumns());
    printRunValues(runs_);
}

template <std::floating_point T>
void DiagonalBlockGauss<T>::PrintStructure() const {
    OrvPrintToFile("\n%s No.%d", Traits::diagonalGaussStructureName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows(), numColumns());
    printRunStructure(runs_, numColumns());
}

template <class T>
void Solve(DiagonalBlockGauss<T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::plain, BX);
}

template <class T>
void TransposeSolve(DiagonalBlockGauss<T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::transposed, BX);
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
    template void Solve(DiagonalBlockGauss<T>*, DenseMatrix<T>*);              \
    template void TransposeSolve(DiagonalBlockGauss<T>*, DenseMatrix<T>*);     \
    template void Solve(DiagonalBlockGauss<T>*, const DiagonalBlockMatrix<T>&, \
                        DiagonalBlockMatrix<T>*);

INSTANTIATE_DIAGONAL_BLOCK_GAUSS(double)

}  // namespace numlib
