/*
 * Each operator is a pair of types: an op struct, through which the runtime learns the name,
 * provider and tensor types, and a kernel, which CreateKernel makes from a node's info and whose
 * Compute handles a run. Ort::CustomOpBase turns the op struct's methods into the C callbacks the
 * runtime calls. The runtime keeps pointers to the op objects, so they must outlive the sessions
 * that use them.
 */
#pragma once

// The two operators that networks of the package may use and ONNX Runtime lacks, described as
// custom operators of the domain "Paddle".

#include <string>
#include <vector>

#include "Common/SDKInterfaces/OrtApi.h"
#include "Vision/Detection/MultiClassNms.h"

namespace Pagemind {

// The dimensions of one tensor value.
struct OrtTensorDimensions : std::vector<int64_t> {
    OrtTensorDimensions(const OrtApi& api, const OrtValue* value);
};

// Adaptive two-dimensional pooling ("avg" or "max") of batch, channel, row, column data.
void AdaptivePool(const std::string& pooling_type, const std::vector<int64_t>& input_dims,
                  const std::vector<int64_t>& output_dims, const float* input, float* output);

struct MultiClassNmsKernel : Detection::PaddleMultiClassNMS {
    MultiClassNmsKernel(const OrtApi& api, const OrtKernelInfo* info);
    void GetAttribute(const OrtKernelInfo* info);
    void Compute(OrtKernelContext* context);

    // The function table is held by value, so the kernel does not depend on the reference its
    // constructor was given.
    OrtApi api;
};

struct AdaptivePool2dKernel {
    AdaptivePool2dKernel(const OrtApi& api, const OrtKernelInfo* info, const char* provider);
    void GetAttribute(const OrtKernelInfo* info);
    void Compute(OrtKernelContext* context);
    void CpuAdaptivePool(const std::vector<int64_t>& input_dims, const std::vector<int64_t>& output_dims,
                         const float* input, float* output) const;

    std::string pooling_type = "avg";
    std::vector<int64_t> output_size;
    OrtApi api;
    std::string provider;
};

struct MultiClassNmsOp : Ort::CustomOpBase<MultiClassNmsOp, MultiClassNmsKernel> {
    // Replaces the version set by the base, so that the operator declares the same API version the
    // table is requested with.
    MultiClassNmsOp() { version = kOrtApiVersion; }
    // The runtime owns the new kernel; the base's destroy callback deletes it.
    void* CreateKernel(const OrtApi& api, const OrtKernelInfo* info) const { return new MultiClassNmsKernel(api, info); }
    const char* GetName() const { return "MultiClassNMS"; }
    const char* GetExecutionProviderType() const { return "CPUExecutionProvider"; }
    size_t GetInputTypeCount() const { return 2; }
    ONNXTensorElementDataType GetInputType(size_t) const { return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT; }
    size_t GetOutputTypeCount() const { return 3; }
    ONNXTensorElementDataType GetOutputType(size_t index) const
    {
        // Output 0 is float, outputs 1 and 2 are 32-bit integers.
        return index == 0 ? ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT : ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32;
    }
};

struct AdaptivePool2dOp : Ort::CustomOpBase<AdaptivePool2dOp, AdaptivePool2dKernel> {
    explicit AdaptivePool2dOp(const char* provider) : provider(provider) { version = kOrtApiVersion; }
    void* CreateKernel(const OrtApi& api, const OrtKernelInfo* info) const
    {
        return new AdaptivePool2dKernel(api, info, provider.c_str());
    }
    const char* GetName() const { return "AdaptivePool2d"; }
    const char* GetExecutionProviderType() const { return provider.c_str(); }
    size_t GetInputTypeCount() const { return 1; }
    ONNXTensorElementDataType GetInputType(size_t) const { return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT; }
    size_t GetOutputTypeCount() const { return 1; }
    ONNXTensorElementDataType GetOutputType(size_t) const { return ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT; }

    // GetExecutionProviderType hands out a pointer into this string, so it must not change once
    // the operator is registered.
    std::string provider;
};

}  // namespace Pagemind
