#pragma once

#include <vector>

namespace game {

// Sorts by `before(a, b)` with an insertion sort, which keeps the order of
// elements that compare equal and asks nothing more of the comparison: the
// cards' "x within a tolerance counts as equal" is no strict weak order, so
// the standard sorts may not be given it.
template <typename T, typename Before>
void stableInsertionSort(std::vector<T>& items, Before before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        while (j > 0 && before(item, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

}  // namespace game
