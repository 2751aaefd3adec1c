#pragma once

// A stable merge sort that stays inside its range whatever the comparator answers. Several
// orders of the layout ("same line, else higher") are not strict weak orders, which std::sort
// may answer by reading past the end; this sort only ever compares elements it holds.

#include <utility>
#include <vector>

namespace nimbra::utils {

template <typename T, typename Before>
void merge_sort(std::vector<T>& items, Before before)
{
    const size_t n = items.size();
    if (n < 2)
        return;
    std::vector<T> buffer;
    buffer.reserve(n);
    for (size_t width = 1; width < n; width *= 2) {
        buffer.clear();
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid;
            while (i < mid && j < hi) {
                // Only a right element that comes strictly before the left one jumps ahead.
                if (before(items[j], items[i]))
                    buffer.push_back(std::move(items[j++]));
                else
                    buffer.push_back(std::move(items[i++]));
            }
            while (i < mid)
                buffer.push_back(std::move(items[i++]));
            while (j < hi)
                buffer.push_back(std::move(items[j++]));
        }
        for (size_t k = 0; k < n; ++k)
            items[k] = std::move(buffer[k]);
    }
}

}  // namespace nimbra::utils
