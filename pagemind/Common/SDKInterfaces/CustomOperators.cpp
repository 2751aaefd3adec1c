/*
 * Runs two custom operators for ONNX Runtime, multi-class non-maximum suppression and adaptive 2D
 * pooling. Each kernel reads its node attributes once, on construction; Compute then fetches raw
 * input pointers and shapes, has the runtime allocate the outputs and passes plain arrays to the
 * numeric code. The small helpers wrap the C API: a failed tensor call becomes an exception
 * through Ort::ThrowOnError, while a failed int or float attribute query counts as an absent
 * attribute.
 */
#include "Common/SDKInterfaces/CustomOperators.h"

#include <cmath>
#include <cstring>

namespace Pagemind {

namespace {

// Attribute queries whose status only says whether the attribute is there.
bool attribute(const OrtApi& api, const OrtKernelInfo* info, const char* name, int64_t& value)
{
    OrtStatus* status = api.KernelInfoGetAttribute_int64(info, name, &value);
    const bool found = status == nullptr;
    // The caller owns a returned status, so it is released even though its message is not used;
    // releasing null does nothing.
    api.ReleaseStatus(status);
    return found;
}

bool attribute(const OrtApi& api, const OrtKernelInfo* info, const char* name, float& value)
{
    OrtStatus* status = api.KernelInfoGetAttribute_float(info, name, &value);
    const bool found = status == nullptr;
    api.ReleaseStatus(status);
    return found;
}

// The runtime allocates the output for this shape and keeps ownership, so the shape must be final
// when this is called and the value must not be released.
OrtValue* output(const OrtApi& api, OrtKernelContext* context, size_t index, const std::vector<int64_t>& shape)
{
    OrtValue* value = nullptr;
    Ort::ThrowOnError(api.KernelContext_GetOutput(context, index, shape.data(), shape.size(), &value));
    return value;
}

// T is not checked against the tensor's element type; the caller has to name the right one.
template <typename T>
T* mutableData(const OrtApi& api, OrtValue* value)
{
    void* data = nullptr;
    Ort::ThrowOnError(api.GetTensorMutableData(value, &data));
    return static_cast<T*>(data);
}

const float* inputData(const OrtApi& api, OrtKernelContext* context, size_t index, const OrtValue*& value)
{
    Ort::ThrowOnError(api.KernelContext_GetInput(context, index, &value));
    void* data = nullptr;
    // The C API call takes a non-const value even for reading, hence the cast; the data goes back
    // out as const. The value itself is also handed back, because the caller needs it for the
    // shape.
    Ort::ThrowOnError(api.GetTensorMutableData(const_cast<OrtValue*>(value), &data));
    return static_cast<const float*>(data);
}

}  // namespace

OrtTensorDimensions::OrtTensorDimensions(const OrtApi& api, const OrtValue* value)
{
    OrtTensorTypeAndShapeInfo* info = nullptr;
    Ort::ThrowOnError(api.GetTensorTypeAndShape(value, &info));
    size_t count = 0;
    OrtStatus* status = api.GetDimensionsCount(info, &count);
    if (!status) {
        resize(count);
        status = api.GetDimensions(info, data(), count);
    }
    // Released before the status is checked, since a throw first would leak the info object.
    api.ReleaseTensorTypeAndShapeInfo(info);
    Ort::ThrowOnError(status);
}

MultiClassNmsKernel::MultiClassNmsKernel(const OrtApi& runtime, const OrtKernelInfo* info) : api(runtime)
{
    // Set before the attributes are read, so that values given on the node replace them; the other
    // way round they would overwrite the node's settings.
    background_label = -1;
    keep_top_k = -1;
    nms_threshold = 0.7f;
    GetAttribute(info);
}

void MultiClassNmsKernel::GetAttribute(const OrtKernelInfo* info)
{
    attribute(api, info, "background_label", background_label);
    attribute(api, info, "keep_top_k", keep_top_k);
    attribute(api, info, "nms_eta", nms_eta);
    attribute(api, info, "nms_threshold", nms_threshold);
    attribute(api, info, "nms_top_k", nms_top_k);
    // The API offers no boolean attribute, so the flag travels as an integer and any nonzero value
    // means true.
    int64_t normal = normalized ? 1 : 0;
    if (attribute(api, info, "normalized", normal))
        normalized = normal != 0;
    attribute(api, info, "score_threshold", score_threshold);
}

void MultiClassNmsKernel::Compute(OrtKernelContext* context)
{
    const OrtValue* boxes_value = nullptr;
    const OrtValue* scores_value = nullptr;
    const float* boxes = inputData(api, context, 0, boxes_value);
    const float* scores = inputData(api, context, 1, scores_value);
    const OrtTensorDimensions boxes_dims(api, boxes_value), scores_dims(api, scores_value);
    const int64_t batch = scores_dims.at(0), num_boxes = boxes_dims.at(1), num_classes = scores_dims.at(1);

    // The counts depend only on the batch size, so this output can be requested before suppression
    // runs. The other two need the total first: a batch of 2 with 5 detections gives shapes {2},
    // {5, 6} and {5, 1}.
    int32_t* counts = mutableData<int32_t>(api, output(api, context, 2, {batch}));
    std::vector<Detection::ClassIndices> maps;
    const int64_t total = NMSForBatch(boxes, scores, batch, num_boxes, num_classes, counts, maps);
    float* rows = mutableData<float>(api, output(api, context, 0, {total, 6}));
    int32_t* indices = mutableData<int32_t>(api, output(api, context, 1, {total, 1}));
    // The outputs with zero rows have already been requested by now, so they exist with a valid
    // shape even when nothing was detected.
    if (total == 0) {
        std::fill(counts, counts + batch, 0);
        return;
    }
    WriteDetections(maps, boxes, scores, num_boxes, num_classes, rows, indices);
}

AdaptivePool2dKernel::AdaptivePool2dKernel(const OrtApi& runtime, const OrtKernelInfo* info, const char* given)
    : api(runtime), provider(given)
{
    GetAttribute(info);
}

void AdaptivePool2dKernel::GetAttribute(const OrtKernelInfo* info)
{
    size_t length = 0;
    // A null buffer asks only for the length, which includes the terminating zero; the second call
    // fills the text.
    OrtStatus* status = api.KernelInfoGetAttribute_string(info, "pooling_type", nullptr, &length);
    if (status == nullptr && length > 0) {
        std::string text(length, '\0');
        if (api.KernelInfoGetAttribute_string(info, "pooling_type", text.data(), &length) == nullptr) {
            // Drops the terminator, as a std::string that kept it would not compare equal to
            // "avg": length 4 becomes 3.
            text.resize(length > 0 ? length - 1 : 0);
            pooling_type = text;
        }
    }
    api.ReleaseStatus(status);
    size_t count = 0;
    // Same two steps as for the string: first the count, then the values into a vector of that
    // size.
    status = api.KernelInfoGetAttributeArray_int64(info, "output_size", nullptr, &count);
    if (status == nullptr) {
        output_size.resize(count);
        if (count)
            api.ReleaseStatus(api.KernelInfoGetAttributeArray_int64(info, "output_size", output_size.data(), &count));
    }
    api.ReleaseStatus(status);
}

void AdaptivePool2dKernel::Compute(OrtKernelContext* context)
{
    const OrtValue* value = nullptr;
    const float* input = inputData(api, context, 0, value);
    const OrtTensorDimensions dims(api, value);
    // A node without the four output dimensions cannot be computed.
    if (output_size.size() < 4 || dims.size() < 4)
        Ort::ThrowOnError(api.CreateStatus(ORT_INVALID_ARGUMENT, "AdaptivePool2d needs four-dimensional sizes"));
    // The batch size follows the input at each run, and the other dimensions stay as the node gave
    // them: {1, 64, 1, 40} with 8 input items becomes {8, 64, 1, 40}.
    output_size[0] = dims[0];
    float* out = mutableData<float>(api, output(api, context, 0, output_size));
    CpuAdaptivePool(dims, output_size, input, out);
}

void AdaptivePool2dKernel::CpuAdaptivePool(const std::vector<int64_t>& in, const std::vector<int64_t>& out,
                                           const float* input, float* output) const
{
    AdaptivePool(pooling_type, in, out, input, output);
}

// Expects planes stored one after another, item by item and channel by channel. The channel count
// is taken from out, so in[1] must equal it for the planes to line up.
void AdaptivePool(const std::string& pooling_type, const std::vector<int64_t>& in, const std::vector<int64_t>& out,
                  const float* input, float* output)
{
    const int64_t n = out[0], c = out[1], ho = out[2], wo = out[3];
    const int64_t hi = in[2], wi = in[3];
    // Also keeps the window computation from dividing by zero.
    if (n <= 0 || c <= 0 || ho <= 0 || wo <= 0)
        return;
    // Start rounds down and end rounds up, so the windows cover all of the input and may overlap:
    // 5 inputs to 3 outputs give [0,2), [1,4) and [3,5).
    const auto window = [](int64_t index, int64_t in_size, int64_t out_size, bool end) {
        const float q = float(index * in_size) / float(out_size);
        return int64_t(end ? std::ceil(q) : std::floor(q));
    };
    for (int64_t plane = 0; plane < n * c; ++plane) {
        const float* source = input + plane * hi * wi;
        float* target = output + plane * ho * wo;
        for (int64_t oh = 0; oh < ho; ++oh) {
            const int64_t hstart = window(oh, hi, ho, false), hend = window(oh + 1, hi, ho, true);
            for (int64_t ow = 0; ow < wo; ++ow) {
                const int64_t wstart = window(ow, wi, wo, false), wend = window(ow + 1, wi, wo, true);
                float& cell = target[oh * wo + ow];
                cell = 0;
                float accumulator = 0;
                const bool average = pooling_type == "avg", maximum = pooling_type == "max";
                // Any other pooling type leaves the cell at the 0 just stored.
                if (!average && !maximum)
                    continue;
                for (int64_t h = hstart; h < hend; ++h) {
                    for (int64_t w = wstart; w < wend; ++w) {
                        const float v = source[h * wi + w];
                        accumulator = average ? accumulator + v : std::max(v, accumulator);
                        cell = accumulator;
                    }
                }
                // Divides by this window's own area, since sizes differ between cells: 2, 3 and 2
                // along one axis in the example above.
                if (average)
                    cell = accumulator / float((hend - hstart) * (wend - wstart));
            }
        }
    }
}

}  // namespace Pagemind
