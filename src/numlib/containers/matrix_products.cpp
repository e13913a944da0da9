// Products and powers of dense matrices. A "T" before or after "Product" transposes that factor.
#include "numlib/containers/matrix_products.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/core/constants.h"

namespace numlib {
namespace {

// Shares of non-zero elements below which it pays to visit only those.
constexpr double sparseShare = 0.2;
constexpr double verySparseShare = 0.02;

template <class T>
void requireMatch(int left, int right, const char* where, const char* label) {
    if (left != right) fail(MatrixTraits<T>::classText, reason::dimensionCheck, where, label);
}

template <class T>
int countNonZeros(std::span<const T> values) {
    return static_cast<int>(std::ranges::count_if(values, [](T x) { return x != 0; }));
}

template <class T>
bool isDenserThan(const DenseMatrix<T>& A, double share) {
    return countNonZeros(A.elements()) > share * A.numRows() * A.numColumns();
}

/// Runs `compute` on `C`, or on a local matrix if `C` is one of the factors.
template <class T, class Compute>
void computeApart(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C,
                  Compute compute) {
    if (C == &A || C == &B) {
        *C = computed<DenseMatrix<T>>(compute);
    } else {
        compute(C);
    }
}

/// The right factor of a product, with the columns of its non-zeros listed if they are few.
template <class T>
class RightFactor {
public:
    explicit RightFactor(const DenseMatrix<T>& B)
        : matrix_(B),
          isSparse_(countNonZeros(B.elements()) < sparseShare * B.numRows() * B.numColumns()),
          rowStarts_(B.numRows() + 1) {
        if (!isSparse_) return;
        for (int k = 0; k < B.numRows(); ++k) {
            for (int j = 0; j < B.numColumns(); ++j) {
                if (B.rowAt(k)[j] != 0) columns_.push_back(j);
            }
            rowStarts_.elements()[k + 1] = static_cast<int>(columns_.size());
        }
    }

    /// sum += factor times row k
    void addRow(double factor, int k, std::span<T> sum) const {
        const std::span<const T> row = matrix_.rowAt(k);
        const auto add = [&](int j) { sum[j] = narrowTo<T>(sum[j] + factor * row[j]); };
        if (isSparse_) {
            const std::span<const int> starts = rowStarts_.elements();
            std::for_each(columns_.begin() + starts[k], columns_.begin() + starts[k + 1], add);
        } else {
            for (int j = 0; j < std::ssize(row); ++j) add(j);
        }
    }

private:
    const DenseMatrix<T>& matrix_;
    bool isSparse_;
    OrvVectorInt rowStarts_;
    std::vector<int> columns_;
};

/// C = L B, where left(i, k) gives the elements of L, which has that many rows.
template <class T, class Left>
void combineRows(int rows, Left left, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ChangeDimensions(rows, B.numColumns(), C);
    const RightFactor<T> right(B);
    for (int i = 0; i < C->numRows(); ++i) {
        for (int k = 0; k < B.numRows(); ++k) {
            if (const T factor = left(i, k); factor != 0) right.addRow(factor, k, C->rowAt(i));
        }
    }
}

template <class T>
T dotOfRows(const DenseMatrix<T>& A, int i, const DenseMatrix<T>& B, int j) {
    return static_cast<T>(OrvArrayDot(A.numColumns(), A.rowAt(i).data(), B.rowAt(j).data()));
}

template <class T>
void mirrorUpperTriangle(DenseMatrix<T>* A) {
    for (int i = 0; i < A->numRows(); ++i) {
        for (int j = 0; j < i; ++j) A->rowAt(i)[j] = A->rowAt(j)[i];
    }
}

/// C = A B^T by dot products; C has its dimensions already.
template <class T>
void multiplyRows(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    const bool symmetric = &A == &B;
    for (int i = 0; i < A.numRows(); ++i) {
        for (int j = symmetric ? i : 0; j < B.numRows(); ++j)
            C->rowAt(i)[j] = dotOfRows(A, i, B, j);
    }
    if (symmetric) mirrorUpperTriangle(C);
}

/// Adds the dot product of row s of `S` and row d of `D` to sum(s, d), visiting only the non-zero
/// elements of `S`.
template <class T, class Sum>
void multiplySparseRows(const DenseMatrix<T>& S, const DenseMatrix<T>& D, Sum sum) {
    for (int s = 0; s < S.numRows(); ++s) {
        for (int k = 0; k < S.numColumns(); ++k) {
            const double factor = S.rowAt(s)[k];
            if (factor == 0.0) continue;
            for (int d = 0; d < D.numRows(); ++d) {
                sum(s, d) = narrowTo<T>(sum(s, d) + factor * D.rowAt(d)[k]);
            }
        }
    }
}

/// A = A A^T for a square A. Row i of the upper triangle needs only the rows from i on.
template <class T>
void multiplyByOwnTranspose(DenseMatrix<T>* A) {
    const int n = A->numRows();
    RealVector<T> work(uninitialized, n);
    const std::span<T> dots = work.elements();
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) dots[j] = dotOfRows(*A, i, *A, j);
        std::ranges::copy(dots.subspan(i), A->rowAt(i).begin() + i);
    }
    mirrorUpperTriangle(A);
}

/// A = A B for a square B other than A, one row at a time.
template <class T>
void multiplyRowByRow(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    const int n = B.numRows();
    std::vector<double> sums(n);
    for (int i = 0; i < A->numRows(); ++i) {
        const std::span<T> row = A->rowAt(i);
        std::ranges::fill(sums, 0.0);
        for (int k = 0; k < n; ++k) {
            const double factor = row[k];
            if (factor == 0.0) continue;
            const std::span<const T> right = B.rowAt(k);
            for (int j = 0; j < n; ++j) sums[j] += factor * right[j];
        }
        std::ranges::transform(sums, row.begin(), narrowTo<T>);
    }
}

/// A B^T into `target`, which is one of the two.
template <class T>
void overwriteWithProductT(const DenseMatrix<T>& A, const DenseMatrix<T>& B,
                           DenseMatrix<T>* target) {
    requireMatch<T>(A.numColumns(), B.numColumns(), MatrixTraits<T>::inPlaceProductTKind,
                    MatrixTraits<T>::inPlaceProductTLabel);
    if (A.isSquare() && A == B) {
        multiplyByOwnTranspose(target);
    } else if (A == B) {
        // Dot products whatever the share of zeros, so that a float sums in double here too.
        DenseMatrix<T> C(uninitialized, A.numRows(), A.numRows());
        multiplyRows(A, A, &C);
        *target = std::move(C);
    } else {
        ProductT(A, B, target);
    }
}

}  // namespace

template <class T>
void Product(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireMatch<T>(A.numColumns(), B.numRows(), kind::op, "Product");
    computeApart(A, B, C, [&](DenseMatrix<T>* result) {
        combineRows(
            A.numRows(), [&](int i, int k) { return A.rowAt(i)[k]; }, B, result);
    });
}

template <class T>
void Product(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    requireMatch<T>(A->numColumns(), B.numRows(), kind::op, "*=");
    if (B.isSquare() && A != &B) {
        multiplyRowByRow(A, B);
    } else {
        Product(*A, B, A);
    }
}

template <class T>
void TProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireMatch<T>(A.numRows(), B.numRows(), kind::op, MatrixTraits<T>::tProductLabel);
    computeApart(A, B, C, [&](DenseMatrix<T>* result) {
        combineRows(
            A.numColumns(), [&](int i, int k) { return A.rowAt(k)[i]; }, B, result);
    });
}

template <class T>
void TProduct(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    requireMatch<T>(A->numRows(), B.numRows(), MatrixTraits<T>::inPlaceTProductKind,
                    MatrixTraits<T>::inPlaceTProductLabel);
    if (A->isSquare() && *A == B) {
        if constexpr (SinglePrecision<T>) OrvWarningMessage("QUI");
        Transpose(A);
        multiplyByOwnTranspose(A);
    } else {
        TProduct(*A, B, A);
    }
}

template <class T>
void ProductT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireMatch<T>(A.numColumns(), B.numColumns(), MatrixTraits<T>::productTKind,
                    MatrixTraits<T>::productTLabel);
    computeApart(A, B, C, [&](DenseMatrix<T>* result) {
        ChangeDimensions(A.numRows(), B.numRows(), result);
        if (!isDenserThan(A, sparseShare)) {
            multiplySparseRows(A, B, [&](int i, int j) -> T& { return result->rowAt(i)[j]; });
        } else if (!isDenserThan(B, verySparseShare)) {
            multiplySparseRows(B, A, [&](int j, int i) -> T& { return result->rowAt(i)[j]; });
        } else {
            multiplyRows(A, B, result);
        }
    });
}

template <class T>
void ProductT(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    overwriteWithProductT(*A, B, A);
}

template <class T>
void ProductT(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    overwriteWithProductT(A, *B, B);
}

template <class T>
void OrvPowInt(DenseMatrix<T>* A, int n) {
    if (!A->isSquare()) OrvFatalError("\nOrvPowInt(A,n) can not be used with m != n");
    if (n < 1) OrvFatalError("\nOrvPowInt(A,n) can not be used with n <= 0");
    if (n == 1) return;
    DenseMatrix<T> power(A->numRows(), A->numRows());
    power.SetDiagonal(0, 1.0);
    for (int bits = n; bits > 0; bits /= 2) {
        if (bits % 2 == 1) power *= *A;
        if (bits > 1) Product(A);
    }
    *A = power;
}

template void Product(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void Product(OrvMatrixDouble*, const OrvMatrixDouble&);
template void TProduct(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProduct(OrvMatrixDouble*, const OrvMatrixDouble&);
template void ProductT(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductT(OrvMatrixDouble*, const OrvMatrixDouble&);
template void ProductT(const OrvMatrixDouble&, OrvMatrixDouble*);
template void OrvPowInt(OrvMatrixDouble*, int);

template void Product(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void Product(OrvMatrix*, const OrvMatrix&);
template void TProduct(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void TProduct(OrvMatrix*, const OrvMatrix&);
template void ProductT(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void ProductT(OrvMatrix*, const OrvMatrix&);
template void ProductT(const OrvMatrix&, OrvMatrix*);
template void OrvPowInt(OrvMatrix*, int);

}  // namespace numlib
