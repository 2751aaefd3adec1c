#include "Common/SDKInterfaces/PagemindModel.h"

#include "Common/SDKInterfaces/CustomOperators.h"

namespace Pagemind {

const OrtApi* ortApi()
{
    static const OrtApi* api = [] {
        const OrtApi* table = OrtGetApiBase()->GetApi(kOrtApiVersion);
        if (table)
            Ort::InitApi(table);
        return table;
    }();
    return api;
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

PagemindModel::PagemindModel()
{
    if (!ortApi())
        throw Ort::Exception("ONNX Runtime does not offer its API of version 18", ORT_FAIL);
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
