// The square matrix made of dense blocks, of which only those that exist are stored.
#include "numlib/blocks/block_matrix.h"

#include <algorithm>

#include "numlib/containers/elementwise.h"
#include "numlib/containers/matrix_vector_products.h"
#include "numlib/core/print_file.h"

namespace numlib {

template <std::floating_point T>
void BlockMatrix<T>::layOut(int numVariables, int numDiagonalMatrices) {
    if (numDiagonalMatrices > 0 && numVariables < numDiagonalMatrices) {
        OrvFatalError("%snumDiagonalMatrices > NumVariables", Traits::classText);
    }
    numVariables_ = numVariables;
    numDiagonalMatrices_ = numDiagonalMatrices;
    const int n = std::max(numDiagonalMatrices, 0);
    blocks_ = BlockRows<T>(n);
    sizes_.assign(n + 1, 0);
    endsValid_ = false;
}

template <std::floating_point T>
BlockMatrix<T>::BlockMatrix(const BlockMatrix& B) : BlockMatrix() {
    *this = B;
}

template <std::floating_point T>
BlockMatrix<T>& BlockMatrix<T>::operator=(const BlockMatrix& B) {
    if (this == &B) return *this;
    layOut(B.numVariables_, B.numDiagonalMatrices_);
    if (!B.hasTable()) blocks_ = BlockRows<T>();
    for (int i = 1; i <= B.blocks_.count(); ++i) {
        for (const auto& [j, block] : B.blocks_.row(i)) {
            Matrix copy = block;
            if (sizes_[i] == 0) sizes_[i] = copy.numRows();
            blocks_.insert(i, j, &copy);
        }
    }
    return *this;
}

template <std::floating_point T>
void BlockMatrix<T>::requireIndices(int i, int j) const {
    if (i < 1 || i > numDiagonalMatrices_ || j < 1 || j > numDiagonalMatrices_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "()");
    }
}

template <std::floating_point T>
auto BlockMatrix<T>::Insert(int i, int j, Matrix* M) -> Matrix* {
    const int n = blocks_.count();
    if (i < 1 || i > n || j < 1 || j > n) {
        OrvFatalError("%s%s", Traits::classText, reason::indexOutOfRange);
    }
    const int rows = M->numRows();
    Matrix* block = blocks_.insert(i, j, M);
    if (block == nullptr) {
        OrvFatalError("%s%s already existing row %d column %d", Traits::classText,
                      Traits::blockName, i, j);
    }
    sizes_[i] = rows;
    endsValid_ = false;
    return block;
}

template <std::floating_point T>
auto BlockMatrix<T>::GetSubMatrix(int i, int j) -> Matrix* {
    requireIndices(i, j);
    return hasTable() ? blocks_.find(i, j) : nullptr;
}

template <std::floating_point T>
auto BlockMatrix<T>::GetSubMatrix(int i, int j) const -> const Matrix* {
    requireIndices(i, j);
    return hasTable() ? blocks_.find(i, j) : nullptr;
}

template <std::floating_point T>
void BlockMatrix<T>::RemoveSubMatrix(int i, int j) {
    const int n = blocks_.count();
    if (i >= 1 && i <= n && j >= 1 && j <= n) blocks_.remove(i, j);
}

template <std::floating_point T>
void BlockMatrix<T>::DeleteSubMatrices() {
    blocks_ = BlockRows<T>();
}

template <std::floating_point T>
int BlockMatrix<T>::offsetBefore(int i) const {
    if (!endsValid_) {
        ends_.assign(sizes_.size(), 0);
        for (std::size_t k = 1; k < sizes_.size(); ++k) ends_[k] = ends_[k - 1] + sizes_[k];
        endsValid_ = true;
    }
    return ends_[i - 1];
}

template <std::floating_point T>
std::pair<int, int> BlockMatrix<T>::locate(int v) const {
    const int n = blocks_.count();
    if (v < 1 || v > numVariables_ || n == 0) return {0, 0};
    offsetBefore(1);
    const auto found = std::lower_bound(ends_.begin() + 1, ends_.end(), v);
    if (found == ends_.end()) return {0, 0};
    const int i = static_cast<int>(found - ends_.begin());
    return {i, v - ends_[i - 1]};
}

template <std::floating_point T>
T* BlockMatrix<T>::element(int row, int column) {
    const auto [i, r] = locate(row);
    const auto [j, c] = locate(column);
    Matrix* block = i > 0 && j > 0 ? blocks_.find(i, j) : nullptr;
    // A block row takes its size from its latest block, so another block of the row may be
    // smaller: the place must lie within this one.
    if (block == nullptr || r > block->numRows() || c > block->numColumns()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::op, "()");
    }
    return &block->rowAt(r - 1)[c - 1];
}

template <std::floating_point T>
void BlockMatrix<T>::requireFittingBlocks() const {
    const int n = blocks_.count();
    bool fits = offsetBefore(n + 1) == numVariables_;
    for (int i = 1; i <= n && fits; ++i) {
        for (const auto& [j, block] : blocks_.row(i)) {
            fits = fits && block.numRows() == sizes_[i] && block.numColumns() == sizes_[j];
        }
    }
    if (!fits) fail(Traits::classText, reason::dimensionCheck, kind::op, "Product");
}

template <std::floating_point T>
void BlockMatrix<T>::multiply(bool transposed, const Vector& x, Vector* y) const {
    if (x.Size() != numVariables_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "Product");
    }
    Vector result(numVariables_);
    const int n = blocks_.count();
    if (n > 0) {
        requireFittingBlocks();
        std::vector<Vector> pieces(n + 1);
        std::vector<Vector> sums(n + 1);
        for (int k = 1; k <= n; ++k) {
            if (sizes_[k] == 0) continue;
            pieces[k].GetOrvVectorDouble(sizes_[k], offsetBefore(k) + 1, x);
            sums[k] = Vector(sizes_[k]);
        }
        Vector term;
        for (int i = 1; i <= n; ++i) {
            for (const auto& [j, block] : blocks_.row(i)) {
                if (block.numRows() == 0 || block.numColumns() == 0) continue;
                if (transposed) {
                    TProduct(block, pieces[i], &term);
                    Sum(&sums[j], term);
                } else {
                    Product(block, pieces[j], &term);
                    Sum(&sums[i], term);
                }
            }
        }
        for (int k = 1; k <= n; ++k) {
            if (sizes_[k] > 0) result.SetOrvVectorDouble(offsetBefore(k) + 1, sums[k]);
        }
    }
    numlib::ChangeDimensions(result.Size(), y, true);
    y->storage().assign(result.elements());
}

template <std::floating_point T>
void BlockMatrix<T>::scale(double c) {
    for (int i = 1; i <= blocks_.count(); ++i) {
        for (auto& [j, block] : blocks_.row(i)) Product(c, &block);
    }
}

template <std::floating_point T>
void BlockMatrix<T>::PrintObject() const {
    const int n = blocks_.count();
    for (int i = 1; i <= n; ++i) {
        OrvPrintToFile("\n");
        for (int j = 1; j <= n; ++j) {
            const char* mark = blocks_.find(i, j) == nullptr ? "." : i == j ? "x" : "*";
            OrvPrintToFile("%s", mark);
        }
    }
    OrvPause();
    for (int i = 1; i <= n; ++i) {
        for (const auto& [j, block] : blocks_.row(i)) {
            OrvPrintToFile(Traits::blockCaption, i, j);
            block.PrintObject();
        }
    }
}

template class BlockMatrix<double>;
template class BlockMatrix<float>;

}  // namespace numlib
