// The order in which the reports list the species.
#include "preprocessor/compile/species_order.h"

#include <algorithm>
#include <numeric>

namespace preprocessor {

namespace {

/// Lets the item at `node` sink until no child has a larger key.
void siftDown(std::span<int> heap, std::size_t node, std::span<const int> keys) {
    for (std::size_t child = 2 * node + 1; child < heap.size(); child = 2 * node + 1) {
        if (child + 1 < heap.size() && keys[heap[child]] < keys[heap[child + 1]]) ++child;
        if (keys[heap[node]] >= keys[heap[child]]) return;
        std::swap(heap[node], heap[child]);
        node = child;
    }
}

/// Sorts `group` by the first of `elements`, then each run of equal counts by the others.
void sortByElements(std::span<int> group, std::span<const int> elements,
                    std::span<const scheme_file::Species> species) {
    if (elements.empty() || group.size() < 2) return;
    const auto atoms = [&](int index) { return species[index].EL[elements.front()]; };

    const std::vector<int> unsorted(group.begin(), group.end());
    std::vector<int> keys(group.size());
    std::ranges::transform(group, keys.begin(), atoms);
    std::ranges::transform(SORTIX(keys), group.begin(), [&](int at) { return unsorted[at]; });

    for (auto run = group.begin(); run != group.end();) {
        const auto end = std::ranges::upper_bound(run, group.end(), atoms(*run), {}, atoms);
        sortByElements({run, end}, elements.subspan(1), species);
        run = end;
    }
}

void sortClass(std::span<int> members, std::span<const scheme_file::Species> species) {
    std::vector<int> elementsPresent;
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        const auto holdsElement = [&](int index) { return species[index].EL[element] != 0; };
        if (std::ranges::any_of(members, holdsElement)) elementsPresent.push_back(element);
    }
    sortByElements(members, elementsPresent, species);
}

}  // namespace

std::vector<int> SORTIX(std::span<const int> keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t node = order.size() / 2; node > 0; --node) siftDown(order, node - 1, keys);
    for (std::size_t size = order.size(); size > 1; --size) {
        std::swap(order.front(), order[size - 1]);
        siftDown(std::span(order).first(size - 1), 0, keys);
    }
    return order;
}

std::vector<int> ORDSPEC(const scheme_file::CompiledScheme& scheme) {
    std::vector<int> PERM(scheme.NS());
    std::iota(PERM.begin(), PERM.end(), 0);
    sortClass(std::span(PERM).first(scheme.ITHIRD), scheme.species);
    sortClass(std::span(PERM).subspan(scheme.IRAD1()), scheme.species);
    return PERM;
}

}  // namespace preprocessor
