// The matrix forms of a solve, for factorizations that solve a right-hand side in place.
#pragma once

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/factored.h"

namespace numlib {

/// Each column of BX taken out, solved by `F->solve(orientation, column)` and put back.
template <class Factorization, class T>
void solveColumns(Factorization* F, Orientation orientation, DenseMatrix<T>* BX) {
    RealVector<T> column;
    for (int j = 1; j <= BX->numColumns(); ++j) {
        BX->GetColumn(j, &column);
        F->solve(orientation, column.elements());
        BX->SetColumn(j, column);
    }
}

}  // namespace numlib
