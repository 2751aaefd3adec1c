#pragma once

// Turns package entries into working models and hands them to a processor.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Client/src/PagemindModelFactory.h"
#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Component/src/ModelCodec/ModelDecode.h"

namespace Pagemind {

class PagemindModelProxy {
public:
    // 0 when at least one model went into the processor.
    static int32_t transform(Component::ModelCodec::ModelDecoder& decoder, std::string& path,
                             std::vector<std::string> keys, Common::SDKInterfaces::PagemindInternal& processor,
                             int32_t device);
    static int32_t model_info(Component::ModelCodec::ModelDecoder& decoder, std::string& text);
};

// The library's model factory, made and filled on first use; released by sdk_release.
std::shared_ptr<ModelFactory>& sharedModelFactory();

}  // namespace Pagemind
