#include "core/optimize/OPT_OPTIMIZE.h"
#include "core/optimize/Optimize.h"

#include <gtest/gtest.h>
