#pragma once

// The reader of the model package: a small header, an index naming every entry by a model key
// with its byte range, and the entries (a descriptive header, labels, one or two model buffers).

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Pagemind::Component::ModelCodec {

struct ModelEntity {
    int32_t model_code = 0;
    std::string model_class;
    std::string model_bytes;
    std::string second_buffer;
    std::string model_format;
    std::vector<std::string> labels;
    std::string model_version;
    std::string model_type;
    std::string model_sub_type;
};

// Byte layout shared by the reader and the package builder.
namespace PackageLayout {
constexpr size_t kMinimumSize = 16384;
constexpr size_t kHeaderBlock = 48;
constexpr size_t kRecordLengthOffset = 51;
constexpr size_t kRecordOffset = 53;
inline size_t indexRegionSize(int version) { return version == 2 ? 2047 : 8191; }
inline size_t entryHeaderSize(int version) { return version == 2 ? 2048 : 512; }
inline bool supportedVersion(int version) { return version == 0 || version == 2 || version == 3; }
}  // namespace PackageLayout

// The key of an index description: type "-" sub-type, and for OCR detection and recognition a
// further "-" and the language.
std::string ModelKey(const std::string& type, const std::string& sub_type, const std::string& language);

class ModelDecoder {
public:
    int32_t decodeModel(const std::string& path);
    int32_t getModelKeys(std::vector<std::string>& keys) const;
    int32_t getVersion(int32_t* version) const;
    int32_t getModelInfo(const std::string& key, ModelEntity* entity);
    int32_t getModelEntity(const std::string& key, ModelEntity* entity);

private:
    bool readRange(uint64_t start, uint64_t length, std::string& bytes);

    std::string path;
    int32_t lastFailure = 0;
    std::map<std::string, std::pair<uint32_t, uint32_t>> entries;
    std::vector<std::string> keys;
    int32_t version = -1;
    uint64_t fileSize = 0;
};

}  // namespace Pagemind::Component::ModelCodec
