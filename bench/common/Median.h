#pragma once

#include <algorithm>
#include <vector>

namespace orlo::bench {

// The middle value of a measure's rounds, the mean of the two middle ones for an even count;
// 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace orlo::bench
