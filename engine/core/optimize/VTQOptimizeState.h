#pragma once

#include "core/optimize/OPT_OPTIMIZE.h"

#include <atomic>
#include <cstdint>

// The engine document's state for optimising and analysis: the options of its optimised save,
// and the image-extraction cancel flag, which another thread sets while an extraction runs.
struct VTQOptimizeState {
    OPT_OPTIMIZE options;
    std::atomic<int32_t> cancelRequested{0};
};
