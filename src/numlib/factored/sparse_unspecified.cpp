// The analysis that chooses the method of a sparse system, and the solves of each method.
#include "numlib/factored/sparse_unspecified.h"

#include <algorithm>
#include <cstdint>

#include "numlib/structured/triangular_products.h"

namespace numlib {
namespace {

using Method = OrvFactoredDoubleSparseUnspecified::Method;

const char* messageOf(Method method) {
    static constexpr const char* messages[] = {
        "\nNo method yet selected",
        "\nNo method yet selected",
        "\nSelected method: Full Left",
        "\nSelected method: Sparse Left",
        "\nSelected method: Full Right",
        "\nSelected method: Sparse Right",
        "\nSelected method: Gauss Band factorization",
        "\nSelected method: Full Gauss factorization",
        "\nSelected method: Sparse Gauss factorization",
        "\nSelected method: Full QR factorization",
        "\nSelected method: Sparse QR factorization",
        "\nSelected method: Full LQ factorization",
        "\nSelected method: Sparse LQ factorization",
    };
    return messages[method];
}

}  // namespace

OrvFactoredDoubleSparseUnspecified::OrvFactoredDoubleSparseUnspecified(
    const OrvFactoredDoubleSparseUnspecified& source)
    : OrvObject(source), Numbered(source) {
    OrvFatalError(
        "\n%sUses copy-initializer constructor%s\n OrvFactoredDoubleSparseUnspecified N. %d",
        classText, kind::constructor, source.objectNumber());
}

OrvFactoredDoubleSparseUnspecified& OrvFactoredDoubleSparseUnspecified::operator=(
    const OrvMatrixDoubleSparse& A) {
    Release();
    matrix_ = A;
    method_ = unanalyzed;
    return *this;
}

void OrvFactoredDoubleSparseUnspecified::Release() {
    Delete(&matrix_);
    Delete(&left_);
    Delete(&right_);
    Delete(&band_);
    Delete(&gauss_);
    Delete(&sparseGauss_);
    Delete(&qr_);
    Delete(&lq_);
    analyzed_ = ordered_ = false;
    method_ = none;
}

void OrvFactoredDoubleSparseUnspecified::PrintSelectedMethod() const {
    OrvPrintToFile("%s", messageOf(method_));
}

void OrvFactoredDoubleSparseUnspecified::refuseMethod() const {
    OrvFatalError("%s", messageOf(method_));
}

double OrvFactoredDoubleSparseUnspecified::ConditionNumber() {
    if (method_ == none || !analyzed_) OrvFatalErrorUnspecified();
    switch (method_) {
        case fullLeft: return left_.ConditionEstimate();
        case fullRight: return right_.ConditionEstimate();
        case sparseLeft: return matrix_.ConditionNumberLeft();
        case sparseRight: return matrix_.ConditionNumberRight();
        default: return 1;
    }
}

void OrvFactoredDoubleSparseUnspecified::measureBands(OrvMatrixDoubleSparse& A) {
    A.GetBandWidths(&lowerBand_, &upperBand_);
    bandCost_ = lowerBand_ + upperBand_ + std::min(lowerBand_, upperBand_);
}

template <class Store>
void OrvFactoredDoubleSparseUnspecified::pour(const OrvMatrixDoubleSparse& A, Store store) const {
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
            ordered_ ? store(rowOrder_[i], columnOrder_[e->column], e->value)
                     : store(i, e->column, e->value);
        }
    }
}

void OrvFactoredDoubleSparseUnspecified::analyze() {
    analyzed_ = true;
    const int n = numRows_ = matrix_.numRows();
    const int m = numColumns_ = matrix_.numColumns();
    if (!matrix_.hasTable()) OrvFatalError("DA FARE");
    const auto intoDense = [&](Factored<double>& F) {
        ChangeDimensions(n, m, &F);
        pour(matrix_, [&](int i, int j, double value) { F(i, j) = value; });
        Delete(&matrix_);
    };
    if (n == m && n <= 20) {
        method_ = fullGauss;
        return intoDense(gauss_);
    }
    measureBands(matrix_);
    numElements_ = matrix_.CountElements();
    const double full = static_cast<double>(n) * m;
    const bool sparse = numElements_ < 0.1 * full;
    if (m < n) {
        method_ = sparse ? sparseQR : fullQR;
        if (sparse) OrvFatalError("Da fare SparseQR");
        return intoDense(qr_);
    }
    if (n < m) {
        method_ = sparse ? sparseLQ : fullLQ;
        if (sparse) OrvFatalError("Da fare SparseLQ");
        return intoDense(lq_);
    }
    if (bandCost_ <= 10) {
        method_ = bandGauss;
        return ReplaceOrvMatrixWithOrvFactored(&matrix_, &band_);
    }
    if (lowerBand_ == 0 || upperBand_ == 0) return chooseTriangular(sparse);
    if (numElements_ <= 0.8 * full && full >= 400 && chooseAfterReordering()) return;
    // A reordered matrix is in place already: its copy keeps the order.
    const bool wasOrdered = ordered_;
    ordered_ = false;
    method_ = fullGauss;
    ChangeDimensions(n, m, &gauss_);
    pour(matrix_, [&](int i, int j, double value) { gauss_(i, j) = value; });
    Delete(&matrix_);
    ordered_ = wasOrdered;
}

void OrvFactoredDoubleSparseUnspecified::chooseTriangular(bool sparse) {
    const int n = numRows_;
    const bool upper = lowerBand_ == 0;
    method_ = upper ? (sparse ? sparseRight : fullRight) : (sparse ? sparseLeft : fullLeft);
    if (sparse) return;
    if (upper) {
        ChangeDimensions(n, n, &right_);
        pour(matrix_, [&](int i, int j, double value) { right_(i, j) = value; });
    } else {
        ChangeDimensions(n, n, &left_);
        pour(matrix_, [&](int i, int j, double value) { left_(i, j) = value; });
    }
    Delete(&matrix_);
}

bool OrvFactoredDoubleSparseUnspecified::chooseAfterReordering() {
    OrvMatrixDoubleSparse reordered;
    matrix_.CopyToOrderedOrvMatrixDoubleSparse(&reordered, &rowOrder_, &columnOrder_);
    ordered_ = true;
    Swap(&reordered, &matrix_);
    measureBands(matrix_);
    const int n = numRows_;
    if (bandCost_ < 0.05 * n || bandCost_ < 100) {
        method_ = bandGauss;
        ReplaceOrvMatrixWithOrvFactored(&matrix_, &band_);
        return true;
    }
    if (numElements_ <= 0.3 * static_cast<double>(n) * n) {
        method_ = sparseGauss;
        ReplaceOrvMatrixWithOrvFactored(&matrix_, &sparseGauss_);
        return true;
    }
    return false;
}

void OrvFactoredDoubleSparseUnspecified::solve(OrvVectorDouble* bx) {
    if (method_ == none) OrvFatalErrorUnspecified();
    if (!analyzed_) analyze();
    if (ordered_) {
        if (bx->Size() != numRows_)
            fail(classText, reason::dimensionCheck, kind::function, "Solve");
        ChangeDimensions(numRows_, &reordered_);
        for (int i = 1; i <= numRows_; ++i) reordered_[rowOrder_[i]] = (*bx)[i];
        Swap(bx, &reordered_);
    }
    switch (method_) {
        case fullLeft: Solve(left_, bx); break;
        case sparseLeft: matrix_.SolveLeft(bx); break;
        case fullRight: Solve(right_, bx); break;
        case sparseRight: matrix_.SolveRight(bx); break;
        case bandGauss: Solve(&band_, bx); break;
        case fullGauss: Solve(&gauss_, bx); break;
        case sparseGauss:
            sparseGauss_.NonOrdering();
            Solve(&sparseGauss_, bx);
            break;
        case fullQR: Solve(&qr_, bx); break;
        case fullLQ: Solve(&lq_, bx); break;
        default: refuseMethod();
    }
    if (ordered_) {
        ChangeDimensions(numColumns_, &reordered_);
        for (int i = 1; i <= numColumns_; ++i) reordered_[i] = (*bx)[columnOrder_[i]];
        Swap(bx, &reordered_);
    }
}

void OrvFactoredDoubleSparseUnspecified::transfer(OrvMatrixDoubleSparse* A, bool sameStructure) {
    if (!sameStructure) {
        Release();
        Swap(A, &matrix_);
        Delete(A);
        method_ = unanalyzed;
        return;
    }
    const auto store = [&](auto& target) {
        return [&target](int i, int j, double value) { target(i, j) = value; };
    };
    switch (method_) {
        case sparseRight:
            if (ordered_) {
                ChangeDimensions(numRows_, numColumns_, &matrix_);
                pour(*A, store(matrix_));
            } else {
                Swap(A, &matrix_);
            }
            break;
        case bandGauss:
            band_.ReInitialize(numRows_, numColumns_, lowerBand_, upperBand_);
            pour(*A, store(band_));
            break;
        case fullGauss:
            ChangeDimensions(numRows_, numColumns_, &gauss_);
            pour(*A, store(gauss_));
            break;
        case sparseGauss:
            ChangeDimensions(numRows_, numColumns_, &sparseGauss_);
            pour(*A, store(sparseGauss_));
            break;
        default: refuseMethod();
    }
    Delete(A);
}

}  // namespace numlib
