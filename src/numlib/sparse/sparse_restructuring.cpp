// Restructuring of the sparse matrix by relinking its elements: rows and columns added, deleted,
// moved, split, swapped, and the transpose in place.
#include <algorithm>
#include <utility>

#include "numlib/containers/ordering.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {
namespace {

template <class T>
using Node = SparseNode<T>;

template <class T>
void refuseSameMatrix(const SparseMatrix<T>* A, const SparseMatrix<T>* B, const char* label) {
    if (A == B) {
        OrvFatalError("You must use different matrices %s%s%s", SparseTraits<T>::classText,
                      kind::function, label);
    }
}

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::appendRows(int k) {
    if (k < 1) return;
    if (!hasTable()) rows_ = sparse_rows::newTable<T>(0, Traits::classText, "Initialize");
    try {
        rows_.resize(rows_.size() + static_cast<std::size_t>(k), nullptr);
    } catch (const std::bad_alloc&) {
        fail(Traits::classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    numRows_ += k;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::DeleteRow(int i) {
    if (i < 1 || i > numRows_ || !hasTable()) return;
    sparse_rows::clear(rows_[i], static_cast<Pool*>(nullptr));
    rows_.erase(rows_.begin() + i);
    --numRows_;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::DeleteLastRows(int k) {
    if (k < 1) return;
    if (k >= numRows_) {
        dropTable();
        return;
    }
    for (int i = numRows_ - k + 1; i <= numRows_; ++i) {
        sparse_rows::clear(rows_[i], static_cast<Pool*>(nullptr));
    }
    rows_.resize(static_cast<std::size_t>(numRows_ - k) + 1);
    numRows_ -= k;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::DeleteColumn(int j) {
    if (j < 1 || j > numColumns_) return;
    CleanColumn(j);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (Node* e = rows_[i]; e != nullptr; e = e->next) {
            if (e->column > j) --e->column;
        }
    }
    --numColumns_;
}

template <std::floating_point T>
void SparseMatrix<T>::Append(SparseMatrix* B) {
    refuseSameMatrix(this, B, "Append");
    if (B->numColumns_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Append");
    }
    RowTable<T> table = sparse_rows::newTable<T>(std::int64_t{numRows_} + B->numRows_,
                                                 Traits::classText, "Initialize");
    for (int i = 1; i <= numRows_; ++i) table[i] = std::exchange(rows_[i], nullptr);
    for (int i = 1; i <= B->numRows_; ++i) {
        table[numRows_ + i] = std::exchange(B->rows_[i], nullptr);
    }
    const int rows = numRows_ + B->numRows_;
    B->dropTable();
    adoptRows(std::move(table), numColumns_);
    numRows_ = rows;
}

template <std::floating_point T>
void SparseMatrix<T>::Merge(SparseMatrix* B) {
    refuseSameMatrix(this, B, "Merge");
    if (B->numRows_ != numRows_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Merge");
    }
    for (int i = 1; i <= numRows_; ++i) {
        Node* taken = std::exchange(B->rows_[i], nullptr);
        for (Node* e = taken; e != nullptr; e = e->next) e->column += numColumns_;
        Node* tail = sparse_rows::last(rows_[i]);
        if (tail == nullptr) {
            rows_[i] = taken;
        } else {
            tail->next = taken;
        }
    }
    numColumns_ += B->numColumns_;
    B->dropTable();
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::SplitByColumns(SparseMatrix* B, int k) {
    refuseSameMatrix(this, B, "SplitByColumns");
    if (k < 0) fail(Traits::classText, reason::dimensionCheck, kind::function, "SplitByColumns");
    if (k >= numColumns_) return;
    B->reshape(numRows_, numColumns_ - k);
    for (int i = 1; i <= numRows_; ++i) {
        Node** link = &rows_[i];
        while (*link != nullptr && (*link)->column <= k) link = &(*link)->next;
        Node* moved = std::exchange(*link, nullptr);
        for (Node* e = moved; e != nullptr; e = e->next) e->column -= k;
        B->rows_[i] = moved;
    }
    numColumns_ = k;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::SplitByRows(SparseMatrix* B, int k) {
    refuseSameMatrix(this, B, "SplitByRows");
    if (k < 0) fail(Traits::classText, reason::dimensionCheck, kind::function, "SplitByRows");
    if (k >= numRows_) return;
    B->reshape(numRows_ - k, numColumns_);
    for (int i = k + 1; i <= numRows_; ++i) B->rows_[i - k] = std::exchange(rows_[i], nullptr);
    rows_.resize(static_cast<std::size_t>(k) + 1);
    numRows_ = k;
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::SwapRows(int i, int k) {
    if (i < 1 || i > numRows_ || k < 1 || k > numRows_ || !hasTable()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "SwapRows");
    }
    std::swap(rows_[i], rows_[k]);
    BeginScanning();
}

template <std::floating_point T>
void SparseMatrix<T>::SwapColumns(int j, int k) {
    if (j < 1 || j > numColumns_ || k < 1 || k > numColumns_ || !hasTable()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "SwapColumns");
    }
    if (j == k) return;
    if (j > k) std::swap(j, k);
    for (int i = 1; i <= numRows_; ++i) {
        Node* first = sparse_rows::find(rows_[i], j);
        Node* second = sparse_rows::find(rows_[i], k);
        if (first != nullptr && second != nullptr) {
            std::swap(first->value, second->value);
        } else if (first != nullptr || second != nullptr) {
            Node* moved = sparse_rows::unlink(rows_[i], first != nullptr ? j : k);
            moved->column = first != nullptr ? k : j;
            sparse_rows::linkOrdered(rows_[i], moved);
        }
    }
}

template <std::floating_point T>
void SparseMatrix<T>::SwapElements(int i1, int j1, int i2, int j2) {
    const auto inside = [&](int i, int j) {
        return i >= 1 && i <= numRows_ && j >= 1 && j <= numColumns_;
    };
    if (!inside(i1, j1) || !inside(i2, j2) || !hasTable()) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "SwapElements");
    }
    if (i1 == i2 && j1 == j2) return;
    Node* first = sparse_rows::find(rows_[i1], j1);
    Node* second = sparse_rows::find(rows_[i2], j2);
    if (first != nullptr && second != nullptr) {
        std::swap(first->value, second->value);
    } else if (first != nullptr) {
        Node* moved = sparse_rows::unlink(rows_[i1], j1);
        moved->column = j2;
        sparse_rows::linkOrdered(rows_[i2], moved);
    } else if (second != nullptr) {
        Node* moved = sparse_rows::unlink(rows_[i2], j2);
        moved->column = j1;
        sparse_rows::linkOrdered(rows_[i1], moved);
    }
}

template <class T>
void Transpose(SparseMatrix<T>* A) {
    if (A->numRows() == 0 || !A->hasTable()) return;
    const int rows = A->numRows();
    const int columns = A->numColumns();
    RowTable<T> old = A->releaseRows();
    RowTable<T> table = sparse_rows::newTable<T>(columns, SparseTraits<T>::classText, "Initialize");
    // Rows are taken from the last, and each element goes to the front of its new row, so every
    // new row comes out ascending.
    for (int i = rows; i >= 1; --i) {
        while (old[i] != nullptr) {
            Node<T>* e = old[i];
            old[i] = e->next;
            const int column = e->column;
            e->column = i;
            e->next = table[column];
            table[column] = e;
        }
    }
    A->adoptRows(std::move(table), rows);
}

template <class T>
void MoveRowsFromFirstMatrixAndAppendToSecond(OrvVectorInt* rows, SparseMatrix<T>* A,
                                              SparseMatrix<T>* B) {
    constexpr const char* label = "MoveRowsFromFirstMatrixAndAppendToSecond";
    const char* classText = SparseTraits<T>::classText;
    refuseSameMatrix(A, B, label);
    if (A->numColumns() != B->numColumns()) {
        OrvFatalError("The number of columns must be equal %s%s%s", classText, kind::function,
                      label);
    }
    const int n = rows->Size();
    if (n > A->numRows()) {
        OrvFatalError("You cannot move so many rows! %s%s%s", classText, kind::function, label);
    }
    Sort(rows);
    for (int k = 1; k <= n; ++k) {
        const int row = (*rows)[k];
        if (row < 1 || row > A->numRows() || (k > 1 && row <= (*rows)[k - 1])) {
            fail(classText, reason::indexOutOfRange, kind::function, label);
        }
    }
    const int rowsA = A->numRows();
    const int rowsB = B->numRows();
    const int columns = A->numColumns();
    RowTable<T> kept = sparse_rows::newTable<T>(rowsA - n, classText, "Initialize");
    RowTable<T> grown = sparse_rows::newTable<T>(std::int64_t{rowsB} + n, classText, "Initialize");
    RowTable<T> fromA = A->releaseRows();
    RowTable<T> fromB = B->releaseRows();
    for (int i = 1; i <= rowsB; ++i) grown[i] = fromB[i];
    int nextKept = 1;
    int nextMoved = rowsB + 1;
    for (int i = 1; i <= rowsA; ++i) {
        if (rows->LocateInSorted(i) > 0) {
            grown[nextMoved++] = fromA[i];
        } else {
            kept[nextKept++] = fromA[i];
        }
    }
    A->adoptRows(std::move(kept), columns);
    B->adoptRows(std::move(grown), columns);
}

template class SparseMatrix<double>;
template class SparseMatrix<float>;
template void Transpose(SparseMatrix<double>*);
template void Transpose(SparseMatrix<float>*);
template void MoveRowsFromFirstMatrixAndAppendToSecond(OrvVectorInt*, SparseMatrix<double>*,
                                                       SparseMatrix<double>*);
template void MoveRowsFromFirstMatrixAndAppendToSecond(OrvVectorInt*, SparseMatrix<float>*,
                                                       SparseMatrix<float>*);

}  // namespace numlib
