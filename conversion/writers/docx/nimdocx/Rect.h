#pragma once

#include <cstdint>

namespace nimdocx {

// A box on the page in English Metric Units, from the page's top-left corner, y downwards.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

}  // namespace nimdocx
