// Sorting and permuting the elements of a vector, in place.
#pragma once

#include "numlib/containers/int_vector.h"

namespace numlib {

/// Ascending heap sorts of 0-based arrays.
void OrvVectorIntHeapSort(int n, int* a);
void OrvVectorDoubleHeapSort(int n, double* a);
void OrvVectorHeapSort(int n, float* a);

/// Sorts ascending. If asked for, `order` receives the former position of each sorted element;
/// equal elements do not keep their order.
template <class T>
void Sort(VectorBase<T>* v, OrvVectorInt* order = nullptr);

/// Element i becomes the old element order(i).
template <class T>
void Reorder(VectorBase<T>* v, const OrvVectorInt& order);

template <class T>
void Reverse(VectorBase<T>* v) {
    std::ranges::reverse(v->elements());
}

}  // namespace numlib
