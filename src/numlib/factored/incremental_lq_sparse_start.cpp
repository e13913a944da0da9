// The incremental LQ system started from the rows of a row-locked sparse matrix.
#include "numlib/factored/qr_lq.h"
#include "numlib/sparse/locked_matrix.h"

namespace numlib {

template <std::floating_point T>
char FactoredLQ<T>::StartingSystem(
    const OrvMatrixDoubleSparseLockedByRows& S) requires std::same_as<T, double> {
    DenseMatrix<T> rows(S.numRows(), S.numColumns());
    for (int i = 1; i <= S.numRows(); ++i) {
        for (int k = S.rowBegin(i); k < S.rowEnd(i); ++k) rows(i, S.columns()[k]) = S.values()[k];
    }
    return StartingSystem(rows);
}

template char FactoredLQ<double>::StartingSystem(const OrvMatrixDoubleSparseLockedByRows&);

}  // namespace numlib
