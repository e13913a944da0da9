// Least squares with constraints, by active sets over QR and LQ factorizations: non-negative,
// bounded, weighted and equality-constrained problems, least-distance programming, and the
// classification of constraints against equalities.
#pragma once

#include "numlib/factored/qr_lq.h"
#include "numlib/structured/diagonal_matrix.h"

namespace numlib {

/// min ||A x - b|| subject to x >= 0.
template <class T>
RealVector<T> NonNegativeLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b);

/// min ||A x - b|| subject to xMin <= x <= xMax; a pair of bounds in the wrong order is exchanged
/// in the caller's vectors.
template <class T>
RealVector<T> BoundedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                        RealVector<T>& xMin, RealVector<T>& xMax);

/// min ||D (A x - b)||, by QR (by LQ, of minimum norm, for fewer rows than columns).
template <class T>
RealVector<T> WeightedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                         DiagonalMatrix<T> D);

template <class T>
RealVector<T> WeightedBoundedLinearLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                                DiagonalMatrix<T> D, RealVector<T>& xMin,
                                                RealVector<T>& xMax);

/// min ||x|| subject to G x >= h; fatal if no x satisfies them.
template <class T>
RealVector<T> LeastDistanceProgramming(const DenseMatrix<T>& G, const RealVector<T>& h);

/// The same, also with xMin <= x <= xMax.
template <class T>
RealVector<T> LeastDistanceProgramming(const RealVector<T>& xMin, const RealVector<T>& xMax,
                                       const DenseMatrix<T>& G, const RealVector<T>& h);

/// min ||A x - b|| subject to E x = e, E having no more rows than columns (a square E that is
/// regular leaves only the solution of E x = e).
template <class T>
RealVector<T> EqualityConstrainedLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                              const DenseMatrix<T>& E, const RealVector<T>& e);

/// The same, taking the storage of E (left empty) and leaving in e the solution of E x = e of
/// minimum norm.
template <class T>
RealVector<T> EqualityConstrainedLeastSquares(const DenseMatrix<T>& A, const RealVector<T>& b,
                                              DenseMatrix<T>* E, RealVector<T>* e);

/// F holds the equalities E (p x n, p < n), x their right-hand sides, replaced by the solution of
/// minimum norm. Returns true, with `dependent` listing them, if some equalities depend on the
/// others. Otherwise for each unknown: 0 when the equalities leave it free, else -1 outside its
/// bounds, 2 on one, 1 between them; for each row of G x >= h: 0 when the equalities leave it
/// free, else 2 when it holds with equality (within 1e-5), 1 when it holds, -1 when it does not.
template <class T>
bool ClassifyConstraints(FactoredLQ<T>* F, RealVector<T>* x, const DenseMatrix<T>& G,
                         const RealVector<T>& h, const RealVector<T>& xMin,
                         const RealVector<T>& xMax, OrvVectorInt* dependent,
                         OrvVectorInt* variableClass, OrvVectorInt* constraintClass);

// The names and argument orders of the single-precision functions.

inline OrvVector ConstrainedLinearLeastSquares(const OrvMatrix& A, const OrvVector& b,
                                               const OrvMatrix& E, const OrvVector& f) {
    return EqualityConstrainedLeastSquares(A, b, E, f);
}
inline OrvVector ConstrainedLinearLeastSquares(const OrvMatrix& A, const OrvVector& b, OrvMatrix* E,
                                               OrvVector* f) {
    return EqualityConstrainedLeastSquares(A, b, E, f);
}
inline OrvVector BoundedLinearLeastSquares(const OrvMatrix& A, const OrvVector& b, OrvVector* xMin,
                                           OrvVector* xMax) {
    return BoundedLinearLeastSquares(A, b, *xMin, *xMax);
}
inline OrvVector WeightedLinearLeastSquares(OrvMatrixDiagonal W, const OrvMatrix& A,
                                            const OrvVector& b) {
    return WeightedLinearLeastSquares(A, b, std::move(W));
}
inline OrvVector WeightedBoundedLinearLeastSquares(OrvMatrixDiagonal W, const OrvMatrix& A,
                                                   const OrvVector& b, OrvVector* xMin,
                                                   OrvVector* xMax) {
    return WeightedBoundedLinearLeastSquares(A, b, std::move(W), *xMin, *xMax);
}
inline bool ClassifyLinProConstraints(OrvFactoredLQ* F, OrvVector* x, const OrvMatrix& D,
                                      const OrvVector& e, const OrvVector& xMin,
                                      const OrvVector& xMax, OrvVectorInt* dependent,
                                      OrvVectorInt* variableState, OrvVectorInt* rowState) {
    return ClassifyConstraints(F, x, D, e, xMin, xMax, dependent, variableState, rowState);
}

}  // namespace numlib
