// Sorting and permuting the elements of a vector, in place.
#include "numlib/containers/ordering.h"

#include <numeric>
#include <vector>

namespace numlib {
namespace {

/// Written out because the exact exchanges decide which of several equal values keeps which
/// former position, and that must not depend on the standard library.
template <class T>
class HeapSorter {
public:
    /// `companion`, unless null, undergoes the same exchanges as `values`.
    HeapSorter(T* values, int* companion) : values_(values), companion_(companion) {}

    void sort(int n) {
        for (int i = 1; i < n; ++i) siftUp(i);
        for (int heapSize = n; heapSize > 1; --heapSize) {
            exchange(0, heapSize - 1);
            siftRootDown(heapSize - 1);
        }
    }

private:
    void siftUp(int child) {
        while (child > 0) {
            const int parent = (child - 1) / 2;
            if (values_[child] < values_[parent]) return;
            exchange(child, parent);
            child = parent;
        }
    }

    void siftRootDown(int heapSize) {
        for (int parent = 0; parent < heapSize / 2;) {
            int child = 2 * parent + 1;
            if (child + 1 < heapSize && values_[child] < values_[child + 1]) ++child;
            if (values_[parent] >= values_[child]) return;
            exchange(parent, child);
            parent = child;
        }
    }

    void exchange(int i, int j) {
        std::swap(values_[i], values_[j]);
        if (companion_ != nullptr) std::swap(companion_[i], companion_[j]);
    }

    T* values_;
    int* companion_;
};

}  // namespace

void OrvVectorIntHeapSort(int n, int* a) {
    HeapSorter(a, nullptr).sort(n);
}

void OrvVectorDoubleHeapSort(int n, double* a) {
    HeapSorter(a, nullptr).sort(n);
}

void OrvVectorHeapSort(int n, float* a) {
    HeapSorter(a, nullptr).sort(n);
}

template <class T>
void Sort(VectorBase<T>* v, OrvVectorInt* order) {
    std::vector<int> positions(order != nullptr ? v->Size() : 0);
    std::iota(positions.begin(), positions.end(), 1);
    HeapSorter(v->GetHandle(), order != nullptr ? positions.data() : nullptr).sort(v->Size());
    if (order != nullptr) order->storage().assign(positions);
}

template <class T>
void Reorder(VectorBase<T>* v, const OrvVectorInt& order) {
    const char* const classText = VectorTraits<T>::classText;
    if (order.Size() != v->Size())
        fail(classText, reason::dimensionCheck, kind::function, "Reorder");
    std::vector<T> reordered;
    reordered.reserve(v->Size());
    for (const int position : order.elements()) {
        if (!v->holds(position))
            fail(classText, reason::indexOutOfRange, kind::function, "Reorder");
        reordered.push_back((*v)[position]);
    }
    v->storage().assign(reordered);
}

template void Sort(VectorBase<int>*, OrvVectorInt*);
template void Sort(VectorBase<float>*, OrvVectorInt*);
template void Sort(VectorBase<double>*, OrvVectorInt*);
template void Reorder(VectorBase<int>*, const OrvVectorInt&);
template void Reorder(VectorBase<float>*, const OrvVectorInt&);
template void Reorder(VectorBase<double>*, const OrvVectorInt&);

}  // namespace numlib
