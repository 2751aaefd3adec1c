#pragma once

// ONNX Runtime through its API table of version 18, obtained once per process from the runtime
// loaded on first use (the library does not link it). Every source that uses the runtime includes
// this header rather than the runtime's own.

#define ORT_API_MANUAL_INIT
#include <onnxruntime_cxx_api.h>
#undef ORT_API_MANUAL_INIT

namespace Pagemind {

constexpr uint32_t kOrtApiVersion = 18;

// The runtime's API table, fetched on the first call; null when the runtime cannot be loaded or
// does not offer it.
const OrtApi* ortApi();

}  // namespace Pagemind
