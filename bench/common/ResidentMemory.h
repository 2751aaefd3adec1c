#pragma once

// The resident memory of this process, for benchmarks that print it as they go.

#include <fstream>

#include <unistd.h>

namespace orlo::bench {

inline long rssKiB()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace orlo::bench
