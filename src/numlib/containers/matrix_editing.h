// Reordering, refilling and resampling dense matrices: the friends of the editing members that
// DenseMatrix declares (InsertRow ... Stretch), all in containers/matrix_editing.cpp.
#pragma once

#include <type_traits>

#include "numlib/containers/dense_matrix.h"

namespace numlib {

/// Row i becomes the old row order(i), for i = 1 .. numRows (column j the old column order(j)).
/// A shorter list, or an index outside the matrix, is fatal.
template <class T>
void ReorderRows(DenseMatrix<T>* A, const OrvVectorInt& order);
template <class T>
void ReorderColumns(DenseMatrix<T>* A, const OrvVectorInt& order);

/// A's elements, row by row, from `v`, which must hold exactly as many; the dimensions stay.
template <class T>
void CopyDataFromVector(DenseMatrix<T>* A, const RealVector<T>& v);

/// Each row of `A`, taken as values at the abscissas xOld, resampled at xNew along the smooth
/// curve of shape s into the same row of `B` (A.numRows x size(xNew)); the abscissas must start
/// and end alike. `B` may be `A`.
template <class T>
void StretchRows(const RealVector<T>& xOld, const DenseMatrix<T>& A, const RealVector<T>& xNew,
                 DenseMatrix<T>* B, std::type_identity_t<T> s);
/// The same for the columns: `B` is size(xNew) x A.numColumns.
template <class T>
void StretchColumns(const RealVector<T>& xOld, const DenseMatrix<T>& A, const RealVector<T>& xNew,
                    DenseMatrix<T>* B, std::type_identity_t<T> s);

}  // namespace numlib
