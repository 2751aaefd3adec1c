#include "Common/SDKInterfaces/PagemindModel.h"

#include "Common/SDKInterfaces/CustomOperators.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace Pagemind {

namespace {

// The runtime is loaded the first time a model is made, not linked: the reader maps it (some
// 20 MB of code and its relocations) at every start otherwise, though most runs make no model.
// Looked for where the loader looks (this library's RUNPATH, the library path), then beside this
// library and in the lib folder beside its bin folder (a test program that holds the library's
// code itself).
void* openRuntime(std::string* why)
{
    constexpr const char* kRuntime = "libonnxruntime.so.1";
    if (void* runtime = dlopen(kRuntime, RTLD_NOW | RTLD_LOCAL))
        return runtime;
    if (const char* error = dlerror())
        *why = error;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&openRuntime), &self) && self.dli_fname) {
        const std::filesystem::path folder = std::filesystem::path(self.dli_fname).parent_path();
        for (const auto& candidate : {folder / kRuntime, folder / ".." / "lib" / kRuntime})
            if (void* runtime = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
                return runtime;
    }
    return nullptr;
}

struct RuntimeApi {
    const OrtApi* table = nullptr;
    std::string why;
};

const RuntimeApi& runtimeApi()
{
    static const RuntimeApi api = [] {
        RuntimeApi found;
        void* runtime = openRuntime(&found.why);
        if (!runtime)
            return found;
        using ApiBase = const OrtApiBase* (*)();
        const auto base = reinterpret_cast<ApiBase>(dlsym(runtime, "OrtGetApiBase"));
        found.table = base ? base()->GetApi(kOrtApiVersion) : nullptr;
        if (found.table)
            Ort::InitApi(found.table);
        else
            found.why = "it does not offer its API of version " + std::to_string(kOrtApiVersion);
        return found;
    }();
    return api;
}

}  // namespace

const OrtApi* ortApi()
{
    return runtimeApi().table;
}

namespace {

// The library's custom operators, made by the first model that loads and kept for the process:
// the sessions of every model refer to them.
std::vector<OrtCustomOp*>& customOperators()
{
    static std::vector<OrtCustomOp*> operators;
    return operators;
}

void makeCustomOperators(std::vector<OrtCustomOp*>& operators)
{
    static MultiClassNmsOp nms;
    static AdaptivePool2dOp pool("CPUExecutionProvider");
    operators.push_back(&nms);
    operators.push_back(&pool);
}

}  // namespace

}  // namespace Pagemind

namespace Pagemind::Common::SDKInterfaces {

PagemindModel::RuntimeLoaded::RuntimeLoaded()
{
    if (!ortApi())
        throw Ort::Exception("ONNX Runtime could not be loaded: " + runtimeApi().why, ORT_FAIL);
}

PagemindModel::PagemindModel()
{
    session_options = Ort::SessionOptions();
    environment = Ort::Env(ORT_LOGGING_LEVEL_WARNING, "");
    memory_info = Ort::MemoryInfo("Cpu", OrtDeviceAllocator, 0, OrtMemTypeDefault);
    operator_domain = Ort::CustomOpDomain("Paddle");
}

PagemindModel::~PagemindModel() = default;

void PagemindModel::setResource(const std::string& model, const std::string&, std::vector<std::string> given_labels,
                                const ModelFormat&, const RuntimeOption&, int32_t)
{
    buildSession(model, std::move(given_labels));
}

void PagemindModel::buildSession(const std::string& model, std::vector<std::string> given_labels)
{
    auto& operators = customOperators();
    if (operators.empty())
        makeCustomOperators(operators);
    for (OrtCustomOp* op : operators)
        operator_domain.Add(op);
    session_options.Add(operator_domain);
    session_options.SetGraphOptimizationLevel(ORT_ENABLE_ALL);
    // The runtime's threads wait for work by sleeping, not spinning: the reader shares the
    // machine with the window and with other runs of its own.
    session_options.AddConfigEntry("session.intra_op.allow_spinning", "0");
    session_options.AddConfigEntry("session.inter_op.allow_spinning", "0");
    session = Ort::Session(environment, model.data(), model.size(), session_options);
    binding = std::make_shared<Ort::IoBinding>(session);

    Ort::Allocator allocator(session, memory_info);
    for (size_t i = 0; i < session.GetInputCount(); ++i) {
        const Ort::AllocatedStringPtr name = session.GetInputNameAllocated(i, allocator);
        const Ort::TypeInfo type = session.GetInputTypeInfo(i);
        const auto shape = type.GetTensorTypeAndShapeInfo();
        inputs.push_back(OrtNode{name.get(), shape.GetShape(), int32_t(shape.GetElementType())});
    }
    for (size_t i = 0; i < session.GetOutputCount(); ++i) {
        const Ort::AllocatedStringPtr name = session.GetOutputNameAllocated(i, allocator);
        const Ort::TypeInfo type = session.GetOutputTypeInfo(i);
        const auto shape = type.GetTensorTypeAndShapeInfo();
        outputs.push_back(OrtNode{name.get(), shape.GetShape(), int32_t(shape.GetElementType())});
        const Ort::MemoryInfo cpu("Cpu", OrtDeviceAllocator, 0, OrtMemTypeDefault);
        binding->BindOutput(name.get(), cpu);
    }
    labels = std::move(given_labels);
}

std::vector<Ort::Value> RunBound(PagemindModel& model, std::vector<Ort::Value>& inputs)
{
    if (!model.binding || inputs.size() > model.inputs.size())
        throw Ort::Exception("the model has no session or fewer inputs than given", ORT_INVALID_ARGUMENT);
    for (size_t i = 0; i < inputs.size(); ++i)
        model.binding->BindInput(model.inputs[i].name.c_str(), inputs[i]);
    for (const OrtNode& output : model.outputs)
        model.binding->BindOutput(output.name.c_str(), model.memory_info);
    model.session.Run(Ort::RunOptions(), *model.binding);
    std::vector<Ort::Value> outputs = model.binding->GetOutputValues();
    model.binding->ClearBoundInputs();
    return outputs;
}

Ort::Value FloatTensor(PagemindModel& model, float* data, size_t count, const std::vector<int64_t>& shape)
{
    return Ort::Value::CreateTensor<float>(model.memory_info, data, count, shape.data(), shape.size());
}

bool ReadOutput(std::vector<Ort::Value>& outputs, size_t index, size_t least, OutputValues& values)
{
    if (index >= outputs.size() || !outputs[index].IsTensor())
        return false;
    const auto info = outputs[index].GetTensorTypeAndShapeInfo();
    if (info.GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
        return false;
    const std::vector<int64_t> dims = info.GetShape();
    const size_t count = info.GetElementCount();
    if (count < least)
        return false;
    values.data = outputs[index].GetTensorData<float>();
    values.dims = dims;
    values.count = count;
    return true;
}

}  // namespace Pagemind::Common::SDKInterfaces
