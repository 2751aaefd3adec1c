#pragma once

// Inside the framework: the conversion library's option record filled from a ConvertOptions.

#include "conversion/base/convert_options.h"

class ConvertOptions;

// The record for `options`; none gives the library's own defaults (which recognise text on
// every page). Flags copy as they are, `ocrOption` outside 0 to 2 (negative values too) becomes
// 3, the other integers keep their low 32 bits, and the page ranges go as UTF-8.
nimbra::base::ConvertOptions ConvertFromFrameworkOptions(const ConvertOptions* options);
