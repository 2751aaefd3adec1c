// The document-AI library's model package reader on arbitrary bytes: read the index, then
// every entry's description and content.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Component/src/ModelCodec/ModelDecode.h"
#include "Component/src/ModelCodec/PackageCipher.h"

namespace {

std::string packagePath()
{
    static const std::string path = [] {
        char name[] = "/tmp/pagemind-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Pagemind::Component::ModelCodec;
    // The record length, header record and index are taken as plain text and enciphered here,
    // region by region as a package holds them, so the fuzzer reaches the index parser instead
    // of stopping at noise; the entries stay as given.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto* raw = reinterpret_cast<uint8_t*>(bytes.data());
    if (bytes.size() >= PackageLayout::kRecordOffset) {
        const size_t record = size_t(raw[51]) | (size_t(raw[52]) << 8);
        ApplyPackageCipher(raw + 51, 2);
        const size_t index_at = PackageLayout::kRecordOffset + record;
        const size_t index_size = PackageLayout::indexRegionSize(raw[0]);
        if (index_at <= bytes.size())
            ApplyPackageCipher(raw + PackageLayout::kRecordOffset, std::min(record, bytes.size() - 53));
        if (index_at < bytes.size())
            ApplyPackageCipher(raw + index_at, std::min(index_size, bytes.size() - index_at));
    }
    FILE* file = std::fopen(packagePath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    ModelDecoder decoder;
    if (decoder.decodeModel(packagePath()) != 0)
        return 0;
    std::vector<std::string> keys;
    decoder.getModelKeys(keys);
    for (const auto& key : keys) {
        ModelEntity info, entity;
        decoder.getModelInfo(key, &info);
        decoder.getModelEntity(key, &entity);
    }
    return 0;
}
