#pragma once

#include "core/optimize/OPT_OPTIMIZE.h"

#include <atomic>
#include <cstdint>

// The engine document's state for optimising and analysis: the options of its optimised save,
// whether its last one wrote the source unchanged, and the image-extraction cancel flag, which
// another thread sets while an extraction runs.
struct VTQOptimizeState {
    OPT_OPTIMIZE options;
    bool sourceKept = false;
    std::atomic<int32_t> cancelRequested{0};
};
