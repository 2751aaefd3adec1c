/*
 * Assembles a model package in memory and then writes it in one pass. Entry bodies are built
 * first, since the index stores their absolute file ranges; the index, the header block and the
 * record follow. Every piece is padded to its final size before it is enciphered, so offsets
 * worked out earlier stay valid. Entries are checked before a file is opened, so a refused one
 * leaves an existing package untouched.
 */
#include "tools/ModelPackageBuilder.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Component/src/ModelCodec/ModelDecode.h"
#include "Component/src/ModelCodec/PackageCipher.h"

namespace Pagemind::Tools {

using namespace Pagemind::Component::ModelCodec;

namespace {

// Works in place and keeps the size. The length, the record, the index and each body are
// enciphered in separate calls.
void encipher(std::string& bytes)
{
    ApplyPackageCipher(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
}

// Newlines go only between labels: "a" and "b" give three bytes. An empty list and a single empty
// label both give an empty text.
std::string joinLabels(const std::vector<std::string>& labels)
{
    std::string text;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i)
            text += '\n';
        text += labels[i];
    }
    return text;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes a range as [start, end], where the second number is the end offset and not a length.
void pair(Writer& json, const char* name, uint64_t a, uint64_t b)
{
    json.Key(name);
    json.StartArray();
    json.Uint64(a);
    json.Uint64(b);
    json.EndArray();
}

std::string entryHeader(const PackageEntry& entry, uint64_t label_size)
{
    rapidjson::StringBuffer text;
    Writer json(text);
    json.StartObject();
    json.Key("model_class");
    json.String(entry.model_class.c_str());
    json.Key("model_format");
    json.String(entry.format.c_str());
    json.Key("model_code");
    json.Int(entry.code);
    json.Key("model_version");
    json.String(entry.version.c_str());
    json.Key("model_type");
    json.String(entry.type.c_str());
    json.Key("model_sub_type");
    json.String(entry.sub_type.c_str());
    // Offsets count from the first byte after the padded header. With 3 label bytes, a 10-byte
    // model and a 4-byte second buffer the ranges are [0,3], [3,13] and [13,17]. This order must
    // match the one in which BuildModelPackage appends the parts.
    uint64_t at = 0;
    if (entry.has_labels) {
        pair(json, "label", at, at + label_size);
        at += label_size;
    }
    pair(json, "model_buff1", at, at + entry.model.size());
    at += entry.model.size();
    if (entry.format == "p")
        pair(json, "model_buff2", at, at + entry.second.size());
    json.EndObject();
    return text.GetString();
}

}  // namespace

bool BuildModelPackage(const std::vector<PackageEntry>& entries, int version, const std::string& path,
                       std::string& error)
{
    if (!PackageLayout::supportedVersion(version)) {
        error = "unsupported package version";
        return false;
    }
    const std::string record = "{\"made_by\":\"pagemind package builder\"}";
    const size_t index_at = PackageLayout::kRecordOffset + record.size();
    const size_t region_size = PackageLayout::indexRegionSize(version);
    const size_t header_size = PackageLayout::entryHeaderSize(version);

    // Entries first, so the index can name their ranges.
    std::vector<std::string> bodies;
    // An absolute file offset, starting just past the index region. It is 64 bits wide, so the
    // size check below sees the true sum.
    uint64_t at = index_at + region_size;
    rapidjson::StringBuffer index_text;
    Writer index(index_text);
    index.StartObject();
    index.Key("model_arrays");
    index.StartArray();
    for (const auto& entry : entries) {
        const std::string labels = joinLabels(entry.labels);
        const std::string header = entryHeader(entry, labels.size());
        // The search covers the values too, so a capital A in a class name or version is enough to
        // refuse the entry.
        if (header.find('A') != std::string::npos) {
            error = "entry header holds a capital A: " + header;
            return false;
        }
        // Equality is refused as well, so at least one zero byte always ends the header text.
        if (header.size() >= header_size) {
            error = "entry header too long";
            return false;
        }
        std::string body = header;
        body.resize(header_size, '\0');
        if (entry.has_labels)
            body += labels;
        body += entry.model;
        if (entry.format == "p")
            body += entry.second;
        index.StartObject();
        index.Key("model_type");
        index.String(entry.type.c_str());
        index.Key("model_sub_type");
        index.String(entry.sub_type.c_str());
        if (!entry.language.empty()) {
            index.Key("language");
            index.String(entry.language.c_str());
        }
        // The range includes the padded header, and the next entry starts where this one ends.
        pair(index, "model", at, at + body.size());
        index.EndObject();
        at += body.size();
        if (at > UINT32_MAX) {
            error = "package larger than 4 GiB";
            return false;
        }
        encipher(body);
        bodies.push_back(std::move(body));
    }
    index.EndArray();
    index.EndObject();
    std::string index_region = index_text.GetString();
    // Checked on the plain text, before padding and enciphering. The fixed keys hold no capital Y,
    // so one can only come from a type, sub-type or language.
    if (index_region.find('Y') != std::string::npos) {
        error = "index holds a capital Y";
        return false;
    }
    if (index_region.size() >= region_size) {
        error = "index larger than its region";
        return false;
    }
    index_region.resize(region_size, '\0');
    encipher(index_region);

    std::string head(PackageLayout::kRecordOffset, '\0');
    head[0] = char(version);
    const std::string title = "Pagemind model package";
    head.replace(1, title.size(), title);
    // The checksum starts at byte 1, leaving out the version byte, and needs the title in place
    // first. It is stored low byte first: 0x1234 becomes 0x34, 0x12.
    const uint16_t crc = Crc16Kermit(reinterpret_cast<const uint8_t*>(head.data()) + 1, PackageLayout::kHeaderBlock);
    head[49] = char(crc & 0xFF);
    head[50] = char(crc >> 8);
    // Two bytes, low one first: the 38-byte record gives 0x26, 0x00.
    std::string length = {char(record.size() & 0xFF), char(record.size() >> 8)};
    encipher(length);
    head[51] = length[0];
    head[52] = length[1];
    std::string enciphered_record = record;
    encipher(enciphered_record);

    // Written beside the target and renamed, so a reader never sees half a package.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        // The order must follow the offsets computed above, or the ranges in the index would point
        // at the wrong bytes.
        file << head << enciphered_record << index_region;
        for (const auto& body : bodies)
            file << body;
        const uint64_t written = at;
        // A small package is filled up with plain zeros, which lie outside every range in the
        // index.
        if (written < PackageLayout::kMinimumSize)
            file << std::string(PackageLayout::kMinimumSize - written, '\0');
        // Closing flushes the buffered bytes, so a full disk may show only now; the state is
        // therefore tested after it.
        file.close();
        if (!file) {
            error = "cannot write " + partial;
            std::remove(partial.c_str());
            return false;
        }
    }
    std::error_code renamed;
    // The error_code form reports a failure without throwing, so the partial file can still be
    // removed.
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        error = "cannot replace " + path + ": " + renamed.message();
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace Pagemind::Tools
