#pragma once

// Inside the framework: the conversion library's start entry points, one per output format,
// as the start methods call them.

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/error_code.h"

#include <functional>

namespace conversionkit {

// The answer for a format the library does not know.
inline constexpr nimbra::base::ErrorCode kNoConverter = nimbra::base::kUnknownError;

using StartEntry = std::function<nimbra::base::ErrorCode(nimbra::base::ConvertType type, const char* input_path,
                                                         const char* password, const char* output_path,
                                                         const nimbra::base::ConvertOptions& options)>;

// Runs the entry point of `type` (no recognition callback) on the calling thread.
nimbra::base::ErrorCode startConversion(nimbra::base::ConvertType type, const char* input_path, const char* password,
                                        const char* output_path, const nimbra::base::ConvertOptions& options);
// Puts `entry` in place of the library's entry points (tests record what reaches them); an
// empty function puts the library's back. Set it while no conversion runs.
void setStartEntry(StartEntry entry);

}  // namespace conversionkit
