#include "Component/src/ModelCodec/ModelDecode.h"

#include <rapidjson/document.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "Common/SDKInterfaces/ByteBuffer.h"
#include "Common/SDKInterfaces/PMLogger.h"
#include "Component/src/ModelCodec/PackageCipher.h"

namespace Pagemind::Component::ModelCodec {

namespace {

constexpr const char* kSource = "Pagemind/Component/src/ModelCodec/ModelDecode";
// PM_PACKAGE_MISSING of the public header: no file at the package path.
constexpr int32_t kPackageMissing = -25;

#define PM_LOG(tag, function) PMLogger(false, tag) << kSource << "(" << __LINE__ << ")::" << function << "\t"

// Text of a region: up to its first zero byte (or its end), cut before the first `cut`.
std::string regionText(const std::string& region, char cut)
{
    std::string text = region.substr(0, region.find('\0'));
    return text.substr(0, text.find(cut));
}

// A member that is an array of exactly two non-negative integers, second not below first.
bool readPair(const rapidjson::Value& object, const char* name, uint64_t& first, uint64_t& second)
{
    if (!object.HasMember(name))
        return false;
    const rapidjson::Value& pair = object[name];
    if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsUint() || !pair[1].IsUint())
        return false;
    first = pair[0].GetUint();
    second = pair[1].GetUint();
    return second >= first;
}

const char* stringMember(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString())
        return nullptr;
    return object[name].GetString();
}

}  // namespace

std::string ModelKey(const std::string& type, const std::string& sub_type, const std::string& language)
{
    std::string key = type + "-" + sub_type;
    if (type == "ocr" && (sub_type == "det" || sub_type == "rec"))
        key += "-" + language;
    return key;
}

bool ModelDecoder::readRange(uint64_t start, uint64_t length, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(length, '\0');
    file.seekg(std::streamoff(start));
    file.read(bytes.data(), std::streamsize(length));
    return bool(file);
}

int32_t ModelDecoder::decodeModel(const std::string& package_path)
{
    std::ifstream file(package_path, std::ios::binary | std::ios::ate);
    if (!file) {
        lastFailure = kPackageMissing;
        PM_LOG("[WARNING]", "decodeModel") << "no such file! : " << package_path << std::endl;
        return kPackageMissing;
    }
    path = package_path;
    lastFailure = 0;
    fileSize = uint64_t(file.tellg());
    file.seekg(0);

    int32_t code = 0;
    uint64_t index_position = 0;
    uint8_t head[PackageLayout::kRecordOffset] = {};
    if (fileSize < PackageLayout::kMinimumSize || !file.read(reinterpret_cast<char*>(head), sizeof head)) {
        code = -21;
    } else if (!PackageLayout::supportedVersion(head[0])) {
        code = -24;
    } else {
        version = head[0];
        const uint16_t stored = uint16_t(head[49] | (head[50] << 8));
        if (Crc16Kermit(head + 1, PackageLayout::kHeaderBlock) != stored) {
            code = -20;
        } else {
            uint8_t length[2] = {head[51], head[52]};
            ApplyPackageCipher(length, 2);
            index_position = PackageLayout::kRecordOffset + uint64_t(length[0] | (length[1] << 8));
        }
    }
    PM_LOG("[INFO]", "decodeModel") << "Pos : " << index_position << std::endl;
    if (code != 0) {
        lastFailure = code;
        return code;
    }

    const size_t region_size = PackageLayout::indexRegionSize(version);
    if (index_position + region_size > fileSize) {
        lastFailure = -21;
        return -21;
    }
    std::string region(region_size, '\0');
    file.seekg(std::streamoff(index_position));
    file.read(region.data(), std::streamsize(region_size));
    ApplyPackageCipher(reinterpret_cast<uint8_t*>(region.data()), region.size());
    const std::string text = regionText(region, 'Y');
    PM_LOG("[INFO]", "decodeModel") << text << std::endl;

    rapidjson::Document index;
    index.Parse(text.c_str());
    if (index.HasParseError()) {
        PM_LOG("[WARNING]", "decodeModel") << "JSON parse error!!!" << std::endl;
        lastFailure = -21;
        return -21;
    }
    if (!index.IsObject() || !index.HasMember("model_arrays") || !index["model_arrays"].IsArray()) {
        lastFailure = -21;
        return -21;
    }
    for (const auto& description : index["model_arrays"].GetArray()) {
        const char* type = stringMember(description, "model_type");
        const char* sub_type = stringMember(description, "model_sub_type");
        if (!type || !sub_type) {
            lastFailure = -21;
            return -21;
        }
        std::string language;
        if (std::strcmp(type, "ocr") == 0 && (std::strcmp(sub_type, "det") == 0 || std::strcmp(sub_type, "rec") == 0)) {
            const char* given = stringMember(description, "language");
            if (!given) {
                lastFailure = -21;
                return -21;
            }
            language = given;
        }
        const std::string key = ModelKey(type, sub_type, language);
        PM_LOG("[INFO]", "decodeModel") << "model_key {} " << key << std::endl;
        if (!description.HasMember("model"))
            continue;
        uint64_t start = 0, end = 0;
        if (!readPair(description, "model", start, end) || end > fileSize) {
            lastFailure = -21;
            return -21;
        }
        entries.emplace(key, std::make_pair(uint32_t(start), uint32_t(end)));
        keys.push_back(key);
    }
    return lastFailure;
}

int32_t ModelDecoder::getModelKeys(std::vector<std::string>& out) const
{
    out = keys;
    return 0;
}

int32_t ModelDecoder::getVersion(int32_t* out) const
{
    *out = version;
    return 0;
}

int32_t ModelDecoder::getModelInfo(const std::string& key, ModelEntity* entity)
{
    if (!std::ifstream(path, std::ios::binary)) {
        lastFailure = kPackageMissing;
        PM_LOG("[WARNING]", "getModelInfo") << "no such file! : " << path << std::endl;
        return kPackageMissing;
    }
    const auto found = entries.find(key);
    if (found == entries.end())
        return -22;
    const uint64_t start = found->second.first, end = found->second.second;
    const uint64_t wanted = PackageLayout::entryHeaderSize(version) - 1;
    std::string block;
    if (!readRange(start, std::min(wanted, end - start), block)) {
        lastFailure = -21;
        return -21;
    }
    ApplyPackageCipher(reinterpret_cast<uint8_t*>(block.data()), block.size());
    ByteBuffer buffer(reinterpret_cast<const uint8_t*>(block.data()), uint32_t(block.size()));
    std::string text;
    buffer.getString(text);
    PM_LOG("[INFO]", "getModelInfo") << text << std::endl;
    text = regionText(text, 'A');
    PM_LOG("[INFO]", "getModelInfo") << text << std::endl;

    rapidjson::Document header;
    header.Parse(text.c_str());
    if (header.HasParseError() || !header.IsObject()) {
        lastFailure = -21;
        return -21;
    }
    if (header.HasMember("model_code") && header["model_code"].IsInt())
        entity->model_code = header["model_code"].GetInt();
    const auto copy_string = [&](const char* name, std::string& field) {
        if (const char* value = stringMember(header, name))
            field = value;
    };
    copy_string("model_type", entity->model_type);
    copy_string("model_sub_type", entity->model_sub_type);
    copy_string("model_version", entity->model_version);
    copy_string("model_format", entity->model_format);
    return 0;
}

int32_t ModelDecoder::getModelEntity(const std::string& key, ModelEntity* entity)
{
    const auto found = entries.find(key);
    if (found == entries.end())
        return -22;
    const uint64_t start = found->second.first, end = found->second.second;
    std::string bytes;
    if (!readRange(start, end - start, bytes)) {
        if (!std::ifstream(path, std::ios::binary)) {
            lastFailure = kPackageMissing;
            PM_LOG("[WARNING]", "getModelEntity") << "no such file! : " << path << std::endl;
            return kPackageMissing;
        }
        return -21;
    }
    ApplyPackageCipher(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());

    // Everything in the entry is read front to back; nothing may run past its end.
    size_t position = 0;
    const auto take = [&](uint64_t length, std::string& out) {
        if (length > bytes.size() - position)
            return false;
        out.assign(bytes, position, size_t(length));
        position += size_t(length);
        return true;
    };
    std::string block;
    if (!take(PackageLayout::entryHeaderSize(version), block))
        return -21;
    std::string text = block.substr(0, block.find('\0'));
    PM_LOG("[INFO]", "getModelEntity") << text << std::endl;
    text = text.substr(0, text.find('A'));
    PM_LOG("[INFO]", "getModelEntity") << text << std::endl;

    rapidjson::Document header;
    header.Parse(text.c_str());
    if (header.HasParseError() || !header.IsObject()) {
        lastFailure = -21;
        return -21;
    }
    const char* model_class = stringMember(header, "model_class");
    if (!model_class)
        return -21;
    entity->model_class = model_class;

    if (header.HasMember("label")) {
        uint64_t a = 0, b = 0;
        std::string labels;
        if (!readPair(header, "label", a, b) || !take(b - a, labels))
            return -21;
        PM_LOG("[INFO]", "getModelEntity") << "label offset {}" << uint32_t(a) << "," << uint32_t(b) << std::endl;
        if (entity->model_class == "ernie")
            entity->labels.push_back(labels);
        else
            Pagemind::StringSplit(labels, "\n", entity->labels);
        PM_LOG("[INFO]", "getModelEntity") << "label size : " << uint64_t(entity->labels.size()) << std::endl;
    }

    const char* format = stringMember(header, "model_format");
    const std::string format_text = format ? format : "";
    if (format_text != "n" && format_text != "o" && format_text != "p") {
        PM_LOG("[WARNING]", "getModelEntity") << "p,n,o format only supported {} " << format_text << std::endl;
        return -23;
    }
    entity->model_format = format_text;

    const int count = format_text == "p" ? 2 : 1;
    for (int number = 1; number <= count; ++number) {
        const std::string name = "model_buff" + std::to_string(number);
        uint64_t a = 0, b = 0;
        if (!readPair(header, name.c_str(), a, b) || !take(b - a, number == 1 ? entity->model_bytes : entity->second_buffer))
            return -21;
    }
    entity->model_code = header.HasMember("model_code") && header["model_code"].IsInt() ? header["model_code"].GetInt() : 0;
    return 0;
}

}  // namespace Pagemind::Component::ModelCodec
