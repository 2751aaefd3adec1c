#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nimbra::utils {

// Truncation toward zero as a cast does, kept inside the 32-bit range (NaN gives 0), so that
// numbers from a file cannot make a conversion undefined.
inline int32_t truncate_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace nimbra::utils
