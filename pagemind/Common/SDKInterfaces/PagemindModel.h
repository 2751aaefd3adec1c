#pragma once

// A network of the model package loaded into an inference session, with its input and output
// descriptions, its output binding and its labels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/SDKInterfaces/OrtApi.h"

namespace Pagemind {

enum ModelFormat : int32_t { kModelFormatN = 0, kModelFormatP = 1, kModelFormatO = 2 };

// Run-time settings handed to every model; no model class reads them.
struct RuntimeOption {
    bool flag0 = true;
    std::string text0;
    std::string text1;
    bool flag1 = false;
    int32_t count = 1;
    std::string text2;
    int32_t device = -1;
    int64_t reserved[4] = {0, 0, 0, 0};
};

}  // namespace Pagemind

namespace Pagemind::Common::SDKInterfaces {

struct OrtNode {
    std::string name;
    std::vector<int64_t> shape;
    int32_t element_type = 0;
};

class PagemindModel {
    // The first member: without the runtime the constructor throws here, before any of the
    // runtime's objects below exists (even an empty one calls the runtime when destroyed).
    struct RuntimeLoaded {
        RuntimeLoaded();
    };
    [[no_unique_address]] RuntimeLoaded runtime_loaded;

public:
    PagemindModel();
    virtual ~PagemindModel();
    PagemindModel(const PagemindModel&) = delete;
    PagemindModel& operator=(const PagemindModel&) = delete;

    virtual void ModelKey(const std::string& key) { model_key = key; }
    virtual std::string ModelKey() { return model_key; }
    virtual std::string ModelName() const { return "NameUndefined"; }
    // Builds the session from the model's bytes; throws the runtime's exception when it cannot.
    virtual void setResource(const std::string& model, const std::string& second, std::vector<std::string> labels,
                             const ModelFormat& format, const RuntimeOption& options, int32_t device);

    bool hasSession() const { return bool(session); }

    std::vector<std::string> labels;
    // Members go in reverse order: the session before its options, environment and operator
    // domain, the options (which refer to the domain) before the domain.
    Ort::CustomOpDomain operator_domain{nullptr};
    Ort::Env environment{nullptr};
    Ort::SessionOptions session_options{nullptr};
    Ort::MemoryInfo memory_info{nullptr};
    Ort::Session session{nullptr};
    std::vector<OrtNode> inputs;
    std::vector<OrtNode> outputs;
    std::shared_ptr<Ort::IoBinding> binding;

protected:
    // The base's session building, for classes whose own setResource takes the same steps.
    void buildSession(const std::string& model, std::vector<std::string> labels);

private:
    std::string model_key;
};

// One run of a model through its input/output binding: `inputs[i]` is bound under the name of
// the model's input i, every output to the model's memory description; the bound outputs come
// back. Throws the runtime's exception when a call fails.
std::vector<Ort::Value> RunBound(PagemindModel& model, std::vector<Ort::Value>& inputs);
// A float tensor over `data` (not copied) on the model's memory description.
Ort::Value FloatTensor(PagemindModel& model, float* data, size_t count, const std::vector<int64_t>& shape);

// The float values of one output; false when the output is missing, is not float or holds
// fewer than `least` values, so that no caller reads past what the network gave.
struct OutputValues {
    const float* data = nullptr;
    std::vector<int64_t> dims;
    size_t count = 0;
};
bool ReadOutput(std::vector<Ort::Value>& outputs, size_t index, size_t least, OutputValues& values);

}  // namespace Pagemind::Common::SDKInterfaces
