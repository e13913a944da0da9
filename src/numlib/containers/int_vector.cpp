// The vector of ints: index lists, permutations, and ascending lists used as sets.
#include "numlib/containers/int_vector.h"

#include <iterator>
#include <limits>
#include <vector>

namespace numlib {
namespace {

template <class Counts>
int firstRepeated(std::span<const int> values, Counts counts) {
    for (auto value = values.begin(); value != values.end(); ++value) {
        if (counts(*value) && std::find(value + 1, values.end(), *value) != values.end()) {
            return *value;
        }
    }
    return 0;
}

}  // namespace

OrvVectorInt& OrvVectorInt::operator=(int c) {
    storage().fill(c);
    return *this;
}

void OrvVectorInt::GetOrvVector(int n, int i, const OrvVectorInt& v) {
    storage().assign(v.part(n, i, Traits::subVectorLabel));
}

OrvVectorInt OrvVectorInt::GetElementsByIndex(const OrvVectorInt& indices) const {
    OrvVectorInt result(uninitialized, indices.Size());
    for (int k = 1; k <= indices.Size(); ++k) result[k] = (*this)(indices[k]);
    return result;
}

int OrvVectorInt::MinExcept(const OrvVectorInt& excluded, int* position) const {
    if (Size() == 0) return 0;
    int best = 0;
    for (int i = 1; i <= Size(); ++i) {
        if (excluded.LocateInSorted(i) == 0 && (best == 0 || (*this)[i] < (*this)[best])) best = i;
    }
    if (best == 0) return std::numeric_limits<int>::max();
    if (position != nullptr) *position = best;
    return (*this)[best];
}

int OrvVectorInt::Find(int a) const {
    const auto values = elements();
    const auto found = std::ranges::find(values, a);
    return found == values.end() ? 0 : static_cast<int>(found - values.begin()) + 1;
}

int OrvVectorInt::FindRepeatedValue() const {
    return firstRepeated(elements(), [](int) { return true; });
}

int OrvVectorInt::FindRepeatedNonZeroValue() const {
    return firstRepeated(elements(), [](int value) { return value != 0; });
}

bool OrvVectorInt::AppendIfNew(int a) {
    if (Find(a) != 0) return false;
    Append(a);
    return true;
}

int OrvVectorInt::LocateInSorted(int used, int a) const {
    const int position = BinarySearch(used, a) + 1;
    return position <= std::min(used, Size()) && (*this)[position] == a ? position : 0;
}

int OrvVectorInt::FindInSorted(int a) const {
    const int position = LocateInSorted(a);
    return position != 0 ? position : -BinarySearch(a);
}

bool OrvVectorInt::InsertInSortedIfNew(int a) {
    if (LocateInSorted(a) != 0) return false;
    InsertInSorted(a);
    return true;
}

bool OrvVectorInt::DeleteValueInSorted(int a) {
    const int position = LocateInSorted(a);
    if (position == 0) return false;
    DeleteElement(position);
    return true;
}

void OrvVectorInt::MergeUnique(const OrvVectorInt& v) {
    std::vector<int> merged;
    std::ranges::set_union(elements(), v.elements(), std::back_inserter(merged));
    rebuild(merged);
}

OrvVectorInt GetOrvVector(int n, int i, const OrvVectorInt& v) {
    OrvVectorInt result;
    result.GetOrvVector(n, i, v);
    return result;
}

void InversePermutation(OrvVectorInt* v) {
    OrvVectorInt inverse(v->Size());
    for (int i = 1; i <= v->Size(); ++i) {
        const int image = (*v)[i];
        if (!inverse.holds(image) || inverse[image] != 0) {
            fail(OrvVectorInt::Traits::classText, reason::indexOutOfRange, kind::function,
                 "InversePermutation");
        }
        inverse[image] = i;
    }
    *v = inverse;
}

bool HaveCommonElement(const OrvVectorInt& a, const OrvVectorInt& b, int limit) {
    std::span<const int> lower = a.elements();
    std::span<const int> higher = b.elements();
    if (lower.empty() || higher.empty()) return false;
    while (lower.front() != higher.front()) {
        if (lower.front() > higher.front()) std::swap(lower, higher);
        lower = lower.subspan(1);
        if (lower.empty() || lower.front() > limit) return false;
    }
    return true;
}

bool GetCommonElements(const OrvVectorInt& a, const OrvVectorInt& b, OrvVectorInt* common,
                       int limit) {
    const auto upToLimit = [limit](std::span<const int> values) {
        return std::span(values.begin(), std::ranges::upper_bound(values, limit));
    };
    std::vector<int> shared;
    std::ranges::set_intersection(upToLimit(a.elements()), upToLimit(b.elements()),
                                  std::back_inserter(shared));
    common->storage().assign(shared);
    OrvVectorInt::skipNumbers(common->Size());  // each value counts as one Append
    return !shared.empty();
}

}  // namespace numlib
