// Releasing handles and everything, and the package description.

#include <algorithm>
#include <cstring>
#include <iostream>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/PagemindHandles.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind {

using namespace Common::SDKInterfaces;

// Keeps the list of live handles and ends their lives, one at a time or all together, and
// describes a model package as text. A handle is the address of a processor; the address must be
// in the shared registry before it is dereferenced, and the processor's name then decides which
// family it belongs to. Creation code elsewhere in the interface adds addresses, and a release
// removes them. A full release empties the registry first and drops the shared data manager and
// model factory after it.
#define HANDLE_LOG(function) \
    PMLogger(false, "[INFO]") << "Pagemind/Client/src/pagemind_handles" << "(" << __LINE__ << ")::" << function << "\t"

// The vector is created on the first call and returned by reference, so additions and removals
// from other source files reach the same list.
std::vector<uint64_t>& handleRegistry()
{
    static std::vector<uint64_t> handle_temp;
    return handle_temp;
}

bool checkHandleIsValid(void* const* handle, const std::string& kind)
{
    if (!handle || !*handle)
        return false;
    const auto& registry = handleRegistry();
    // The address is compared as a number, because a released or foreign pointer must not be
    // dereferenced to find out whether it is valid.
    if (std::find(registry.begin(), registry.end(), reinterpret_cast<uint64_t>(*handle)) == registry.end())
        return false;
    auto* processor = static_cast<PagemindInternal*>(*handle);
    const std::string name = processor->getName();
    if (name.empty())
        return false;
    HANDLE_LOG("checkHandleIsValid") << "i_p->getName() {} " << name << " ====== name {} " << kind << std::endl;
    // An empty kind accepts any processor that has a name; otherwise the kind need only occur
    // somewhere within the name.
    return kind.empty() || name.find(kind) != std::string::npos;
}

namespace {

// Destroys a processor through the family interface its name marks; false for an unknown name.
bool destroyProcessor(PagemindInternal* processor, const std::string& name)
{
    const auto destroy = [processor](auto* typed) {
        delete typed;
        (void)processor;
    };
    // The first matching word wins, so a new family name must not contain a word tested earlier in
    // the chain.
    if (name.find("ocr") != std::string::npos)
        destroy(dynamic_cast<OCR::OCRInterface*>(processor));
    else if (name.find("detection") != std::string::npos)
        destroy(dynamic_cast<Detection::DetectionInterface*>(processor));
    else if (name.find("pipeline") != std::string::npos)
        destroy(dynamic_cast<Pipeline::PipelineImpl*>(processor));
    else if (name.find("image_process") != std::string::npos)
        destroy(dynamic_cast<ImageProcess::ImageProcessInterface*>(processor));
    else if (name.find("document_scan") != std::string::npos)
        destroy(dynamic_cast<ImageProcess::DocumentScanInterface*>(processor));
    else if (name.find("table_rec") != std::string::npos)
        destroy(dynamic_cast<TableRec::TableRecInterface*>(processor));
    else
        return false;
    return true;
}

}  // namespace

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

int32_t sdk_handle_release(void** handle)
{
    if (!handle)
        return PM_INVALID_HANDLE;
    auto& registry = handleRegistry();
    HANDLE_LOG("sdk_handle_release") << "handle_temp size :" << uint64_t(registry.size()) << std::endl;
    const uint64_t value = reinterpret_cast<uint64_t>(*handle);
    HANDLE_LOG("sdk_handle_release") << "internal_handle:" << int64_t(value) << std::endl;
    const auto found = std::find(registry.begin(), registry.end(), value);
    if (found == registry.end())
        return PM_INVALID_HANDLE;
    // The entry goes before the object is destroyed, so a second release of the same address ends
    // in PM_INVALID_HANDLE.
    registry.erase(found);
    HANDLE_LOG("sdk_handle_release") << "handle_temp size :" << uint64_t(registry.size()) << std::endl;
    auto* processor = static_cast<PagemindInternal*>(*handle);
    if (!processor)
        return PM_INVALID_HANDLE;
    const std::string name = processor->getName();
    if (name.empty() || !destroyProcessor(processor, name))
        return PM_INVALID_HANDLE;
    *handle = nullptr;
    return PM_OK;
}

int32_t sdk_release(void)
{
    // Iterates over a copy, since each release erases from the registry and would invalidate
    // iterators into it.
    const std::vector<uint64_t> live = handleRegistry();
    for (uint64_t value : live) {
        void* copy = reinterpret_cast<void*>(value);
        sdk_handle_release(&copy);
    }
    handleRegistry().clear();
    if (releaseSharedDataManager())
        HANDLE_LOG("sdk_release") << "m_dataManager release..." << 0 << std::endl;
    if (sharedModelFactory()) {
        sharedModelFactory().reset();
        HANDLE_LOG("sdk_release") << "m_model_factory release..." << 0 << std::endl;
    }
    return PM_OK;
}

int32_t sdk_model_info(const char* path, char* buffer, size_t size)
{
    if (!path || !buffer)
        return PM_INVALID_ARGUMENT;
    Component::ModelCodec::ModelDecoder decoder;
    if (const int32_t code = decoder.decodeModel(path))
        return code;
    std::string text;
    if (const int32_t code = PagemindModelProxy::model_info(decoder, text))
        return code;
    // The extra byte is the terminator: a text of 10 characters needs a size of at least 11, and a
    // smaller buffer is left untouched.
    if (text.size() + 1 > size)
        return PM_INVALID_ARGUMENT;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return PM_OK;
}

}  // extern "C"
