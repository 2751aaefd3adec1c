#pragma once

// Handles: the addresses of processors, kept in a registry of live handles until released.

#include <cstdint>
#include <string>
#include <vector>

#include "Client/src/PagemindDataManager.h"
#include "Client/src/PagemindModelProxy.h"

namespace Pagemind {

// The model keys an OCR language list selects.
std::vector<std::string> OcrModelKeys(const int32_t* languages, int32_t count);

// A line's text into a record's 512 bytes: zero-filled, cut to 511 bytes without splitting a
// UTF-8 sequence (a split one would reach the Word writer as broken XML).
void CopyOcrText(const std::string& text, char* out);

// Every handle a create function returned and nobody has released, in order of creation.
std::vector<uint64_t>& handleRegistry();

// Whether the variable holds a registered, live processor whose name contains `kind`. The
// registry is asked first, so a released handle is never touched.
bool checkHandleIsValid(void* const* handle, const std::string& kind);

// Makes a processor of `Processor`, names it, gives it the image store and loads the package's
// listed models into it. On success the handle is written to `*handle` and registered; on
// failure the processor is destroyed, `*handle` stays null and the code is returned. A model
// the runtime cannot load gives -21; any other exception -1.
template <typename Processor>
int32_t makeHandle(const char* path, void** handle, const std::string& name, const std::vector<std::string>& keys,
                   int32_t device = -1)
{
    if (!handle)
        return -2;
    *handle = nullptr;
    if (!path)
        return -2;
    auto* processor = new Processor();
    int32_t code;
    try {
        processor->setName(name);
        processor->setDataManager(sharedDataManager());
        Component::ModelCodec::ModelDecoder decoder;
        std::string package(path);
        code = PagemindModelProxy::transform(decoder, package, keys, *processor, device);
    } catch (const Ort::Exception&) {
        code = -21;
    } catch (...) {
        code = -1;
    }
    if (code != 0) {
        delete processor;
        return code;
    }
    *handle = processor;
    handleRegistry().push_back(reinterpret_cast<uint64_t>(*handle));
    return 0;
}

}  // namespace Pagemind
