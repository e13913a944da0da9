// Block Gauss elimination of a square system of dense blocks, without exchanges between block rows.
#include "numlib/blocks/matrix_block_factorization.h"

#include <algorithm>

#include "numlib/containers/matrix_products.h"
#include "numlib/containers/matrix_vector_products.h"
#include "numlib/core/constants.h"
#include "numlib/core/print_file.h"

namespace numlib {

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::setUp(int numVariables, int numDiagonalMatrices) {
    // In single precision the counts are compared even when there are no blocks.
    if ((numDiagonalMatrices > 0 || std::same_as<T, float>)&&numVariables < numDiagonalMatrices) {
        OrvFatalError("%snumDiagonalMatrices > NumVariables", Traits::classText);
    }
    numVariables_ = numVariables;
    state_ = 0;
    const int n = std::max(numDiagonalMatrices, 0);
    blocks_ = BlockRows<T>(n);
    diagonals_ = n > 0 ? std::make_unique<Diagonal[]>(n + 1) : nullptr;
    sizes_.assign(n + 1, 0);
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::assign(int numVariables, const BlockRows<T>& source,
                                                double c, bool addIdentity) {
    setUp(numVariables, source.count());
    const int n = source.count();
    for (int i = 1; i <= n; ++i) {
        for (const auto& [j, block] : source.row(i)) {
            Matrix copy = block;
            if (c != 1) {
                for (T& value : copy.elements()) value = narrowTo<T>(c * value);
            }
            if (sizes_[i] == 0) sizes_[i] = copy.numRows();
            blocks_.insert(i, j, &copy);
        }
    }
    if (!addIdentity) return;
    for (int i = 1; i <= n; ++i) {
        Matrix* diagonal = blocks_.find(i, i);
        if (diagonal == nullptr) {
            int size = sizes_[i];
            for (int r = 1; r <= n && size == 0; ++r) {
                if (const Matrix* other = blocks_.find(r, i)) size = other->numColumns();
            }
            Matrix zero(size, size);
            diagonal = blocks_.insert(i, i, &zero);
            sizes_[i] = size;
        }
        for (int k = 1; k <= std::min(diagonal->numRows(), diagonal->numColumns()); ++k) {
            (*diagonal)(k, k) += 1;
        }
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::requireIndices(int i, int j) const {
    const int n = numDiagonalMatrices();
    if (i < 1 || i > n || j < 1 || j > n) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "()");
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::Insert(int i, int j, Matrix* A) {
    if (state_ != 0) OrvFatalError("%s Matrices are not available", Traits::classText);
    const int n = numDiagonalMatrices();
    if (i < 1 || i > n || j < 1 || j > n) {
        OrvFatalError("%s%s", Traits::classText, reason::indexOutOfRange);
    }
    const int rows = A->numRows();
    if (blocks_.insert(i, j, A) == nullptr) {
        OrvFatalError("%s%s already existing row %d column %d", Traits::classText,
                      Traits::blockName, i, j);
    }
    sizes_[i] = rows;
}

template <class Diagonal>
auto MatrixBlockFactorization<Diagonal>::operator()(int i, int j) -> Matrix* {
    requireIndices(i, j);
    return blocks_.find(i, j);
}

template <class Diagonal>
int MatrixBlockFactorization<Diagonal>::Existing(int i, int j) {
    return (*this)(i, j) != nullptr ? 1 : 0;
}

template <class Diagonal>
auto MatrixBlockFactorization<Diagonal>::split(const Vector& bx, const char* label) const
    -> std::vector<Vector> {
    if (bx.Size() != numVariables_) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, label);
    }
    const int n = numDiagonalMatrices();
    std::vector<Vector> parts(n + 1);
    int offset = 1;
    for (int i = 1; i <= n; ++i) {
        if (sizes_[i] > 0 && offset + sizes_[i] - 1 <= numVariables_) {
            parts[i].GetOrvVectorDouble(sizes_[i], offset, bx);
        }
        offset += sizes_[i];
    }
    if (offset != numVariables_ + 1) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, label);
    }
    return parts;
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::join(const std::vector<Vector>& parts, Vector* bx) const {
    int offset = 1;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].Size() > 0) bx->SetOrvVectorDouble(offset, parts[i]);
        offset += parts[i].Size();
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::takeDiagonal(int i) {
    Matrix* block = blocks_.find(i, i);
    if (block == nullptr) {
        OrvFatalError("%s %s %d %d not defined", Traits::classText, Traits::blockName, i, i);
    }
    ReplaceOrvMatrixWithOrvFactored(block, &diagonals_[i]);
}

/// Block (j, i) becomes (A(j, i) D(i)^-1)^T, and each block (j, k) right of column i takes off its
/// share of block (i, k).
template <class Diagonal>
auto MatrixBlockFactorization<Diagonal>::eliminate(int i, int j) -> Matrix& {
    Matrix& multiplier = *blocks_.find(j, i);
    Transpose(&multiplier);
    TransposeSolve(&diagonals_[i], &multiplier);
    for (const auto& [k, upper] : blocks_.row(i)) {
        if (k <= i) continue;
        Matrix update;
        TProduct(multiplier, upper, &update);
        if (Matrix* target = blocks_.find(j, k)) {
            Difference(target, update);
        } else {
            for (T& value : update.elements()) value = -value;
            Insert(j, k, &update);
        }
    }
    return multiplier;
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::solve(Vector* bx) {
    if (state_ == 1) OrvFatalError("%sMatrices are not available for Solve", Traits::classText);
    std::vector<Vector> parts = split(*bx, " Solve");
    const int n = numDiagonalMatrices();
    if (n == 0) return;
    if (state_ == 0) {
        for (int i = 1; i < n; ++i) {
            takeDiagonal(i);
            for (int j = i + 1; j <= n; ++j) {
                if (blocks_.find(j, i) != nullptr) eliminate(i, j);
            }
        }
        takeDiagonal(n);
        state_ = 2;
    }
    Vector update;
    for (int i = 2; i <= n; ++i) {
        for (const auto& [j, multiplier] : blocks_.row(i)) {
            if (j >= i) break;
            TProduct(multiplier, parts[j], &update);
            Difference(&parts[i], update);
        }
    }
    substituteBack(parts, false);
    join(parts, bx);
}

/// b(e) := D(e)^-1 (b(e) - sum A(e, j) b(j)) from the last block row up; `destroy` frees each
/// block and factorization once it has served.
template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::substituteBack(std::vector<Vector>& parts, bool destroy) {
    const int n = numDiagonalMatrices();
    Vector update;
    for (int e = n; e >= 1; --e) {
        typename BlockRows<T>::Row& row = blocks_.row(e);
        for (auto block = row.upper_bound(e); block != row.end();) {
            Product(block->second, parts[block->first], &update);
            Difference(&parts[e], update);
            block = destroy ? row.erase(block) : std::next(block);
        }
        Solve(&diagonals_[e], &parts[e]);
        if (destroy) Delete(&diagonals_[e]);
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::solveAndDestroy(Vector* bx) {
    std::vector<Vector> parts = split(*bx, " SolveAndDestroy");
    if (state_ != 0) {
        OrvFatalError("%sMatrices are not available for SolveAndDestroy", Traits::classText);
    }
    const int n = numDiagonalMatrices();
    Vector update;
    for (int i = 1; i < n; ++i) {
        takeDiagonal(i);
        for (int j = i + 1; j <= n; ++j) {
            if (blocks_.find(j, i) == nullptr) continue;
            TProduct(eliminate(i, j), parts[i], &update);
            Difference(&parts[j], update);
            blocks_.remove(j, i);
        }
    }
    if (n > 0) takeDiagonal(n);
    substituteBack(parts, true);
    blocks_.clear();
    state_ = 1;
    join(parts, bx);
}

template <class Diagonal>
double MatrixBlockFactorization<Diagonal>::ConditionNumber() {
    if (state_ != 2) {
        OrvWarningMessage("%s", Traits::unfactoredWarning);
        return 1;
    }
    // The sum saturates: in single precision at the largest float, as it is kept as one.
    const double largest = std::same_as<T, float> ? largestFloat : libraryInfinity;
    double sum = 0;
    for (int i = 1; i <= numDiagonalMatrices(); ++i) {
        const double term = static_cast<double>(diagonals_[i].ConditionNumber()) / sizes_[i];
        sum = term >= largest - sum ? largest : static_cast<T>(sum + term);
    }
    return sum >= libraryInfinity / std::max(numVariables_, 1) ? libraryInfinity
                                                               : numVariables_ * sum;
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::scaleRowsByKind(double a, double b,
                                                         const OrvVectorInt& kinds) {
    if (state_ != 0) OrvFatalError("%s Matrices are not available", Traits::classText);
    if (kinds.Size() != numVariables_) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "ScaleRowsByKind");
    }
    const int n = numDiagonalMatrices();
    for (int i = 1; i <= n; ++i) {
        if (blocks_.find(i, i) == nullptr) {
            OrvFatalError("%s %s %d %d not defined", Traits::classText, Traits::blockName, i, i);
        }
    }
    int global = 1;
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= sizes_[i]; ++k, ++global) {
            if (global > numVariables_) return;
            const bool flagged = kinds(global) == 1;
            for (auto& [j, block] : blocks_.row(i)) {
                if (k > block.numRows()) continue;
                for (T& value : block.rowAt(k - 1)) value = narrowTo<T>((flagged ? a : b) * value);
                if (flagged && j == i && k <= block.numColumns()) block(k, k) += 1;
            }
        }
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::printPattern() const {
    const int n = numDiagonalMatrices();
    for (int i = 1; i <= n; ++i) {
        OrvPrintToFile("\n");
        for (int j = 1; j <= n; ++j) {
            const char* mark = blocks_.find(i, j) == nullptr ? "." : i == j ? "x" : "*";
            OrvPrintToFile("%s", mark);
        }
    }
}

template <class Diagonal>
void MatrixBlockFactorization<Diagonal>::PrintObject() const {
    OrvPrintToFile(Traits::caption, this->objectNumber());
    if (state_ == 1) {
        OrvPrintToFile("\nMatrices destroyed");
        return;
    }
    if (state_ == 2) OrvPrintToFile("\nMatrices factorized");
    printPattern();
    if (state_ == 2) return;
    OrvPause();
    for (int i = 1; i <= numDiagonalMatrices(); ++i) {
        for (const auto& [j, block] : blocks_.row(i)) {
            OrvPrintToFile(Traits::blockCaption, i, j);
            block.PrintObject();
        }
    }
}

template class MatrixBlockFactorization<FactoredGauss<double>>;
template class MatrixBlockFactorization<FactoredLQ<double>>;
template class MatrixBlockFactorization<FactoredGauss<float>>;
template class MatrixBlockFactorization<FactoredLQ<float>>;

}  // namespace numlib
