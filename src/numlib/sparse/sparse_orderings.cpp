// The orderings of the sparse matrix for Gauss elimination, its fill count and its ordered copies.
#include <algorithm>
#include <utility>

#include "numlib/sparse/orderings.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {
namespace {

template <class T>
SparsePattern patternOf(const SparseMatrix<T>& A) {
    return SparsePattern::of<T>(A.rows(), A.numColumns());
}

void store(const std::vector<int>& values, OrvVectorInt* v) {
    ChangeDimensions(std::max(static_cast<int>(values.size()) - 1, 0), v, true);
    for (int k = 1; k <= v->Size(); ++k) (*v)[k] = values[k];
}

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::OrderingGauss(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const {
    const SparseOrdering ordering = orderingGauss(
        patternOf(*this), {.zeroWeight = Traits::zeroWeight, .singlePrecision = isFloat});
    store(ordering.rows, rowPosition);
    store(ordering.columns, columnPosition);
}

template <std::floating_point T>
void SparseMatrix<T>::orderingSymmetric(OrvVectorInt* rowPosition,
                                        OrvVectorInt* columnPosition) const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function,
             isDouble ? "OrderingGaussDiagonal" : "OrderingGaussSymmetric");
    }
    const SparseOrdering ordering = orderingDiagonal(patternOf(*this));
    store(ordering.rows, rowPosition);
    store(ordering.columns, columnPosition);
}

template <std::floating_point T>
void SparseMatrix<T>::OrderingByRows(
    OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const requires std::same_as<T, double> {
    const SparseOrdering ordering = orderingByRows(patternOf(*this));
    store(ordering.rows, rowOrder);
    store(ordering.columns, columnOrder);
}

template <std::floating_point T>
std::int64_t SparseMatrix<T>::GaussFillingUp() const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "GaussFillingUp");
    }
    return gaussFillingUp(patternOf(*this));
}

template <std::floating_point T>
void SparseMatrix<T>::copyOrdered(SparseMatrix* D, OrvVectorInt* rowPosition,
                                  OrvVectorInt* columnPosition, bool symmetric) const {
    if (symmetric) {
        orderingSymmetric(rowPosition, columnPosition);
    } else {
        OrderingGauss(rowPosition, columnPosition);
    }
    // The new rows are gathered first, so that D may be this matrix.
    std::vector<std::vector<std::pair<int, T>>> reordered(static_cast<std::size_t>(numRows_) + 1);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            reordered[(*rowPosition)[i]].emplace_back((*columnPosition)[e->column], e->value);
        }
    }
    const int columns = numColumns_;
    RowTable<T> table = sparse_rows::newTable<T>(numRows_, Traits::classText, "Initialize");
    for (int i = 1; i <= numRows_; ++i) {
        auto& row = reordered[i];
        std::ranges::sort(row, {}, &std::pair<int, T>::first);
        Node** link = &table[i];
        for (const auto& [column, value] : row) {
            Node* node = sparse_rows::newNode(column, static_cast<Pool*>(nullptr),
                                              Traits::classText, "InsertElement");
            node->value = value;
            *link = node;
            link = &node->next;
        }
        row = {};
    }
    D->adoptRows(std::move(table), columns);
}

template <std::floating_point T>
void SparseMatrix<T>::copyOrdered(Dense* D, OrvVectorInt* rowOrder, OrvVectorInt* columnOrder,
                                  bool symmetric) const {
    if (symmetric) {
        orderingSymmetric(rowOrder, columnOrder);
    } else {
        OrderingGauss(rowOrder, columnOrder);
    }
    ChangeDimensions(numRows_, numColumns_, D);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            (*D)((*rowOrder)[i], (*columnOrder)[e->column]) = e->value;
        }
    }
    InversePermutation(rowOrder);
    InversePermutation(columnOrder);
}

template class SparseMatrix<double>;
template class SparseMatrix<float>;

}  // namespace numlib
