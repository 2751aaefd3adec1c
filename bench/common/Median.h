#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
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

// The medians of `rounds` timings of each of `runs`, in seconds, a round running each once in
// turn (so a change of the machine's load falls on all of them alike); -1 for a run that failed.
inline std::vector<double> medianSeconds(int rounds, const std::vector<std::function<bool()>>& runs)
{
    std::vector<std::vector<double>> times(runs.size());
    std::vector<bool> failed(runs.size(), false);
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const auto start = std::chrono::steady_clock::now();
            failed[k] = failed[k] || !runs[k]();
            times[k].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::vector<double> medians;
    for (size_t k = 0; k < runs.size(); ++k)
        medians.push_back(failed[k] ? -1 : median(times[k]));
    return medians;
}

// The one-minute load average, as the system reports it.
inline std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    return file >> one ? one : "unknown";
}

}  // namespace orlo::bench
