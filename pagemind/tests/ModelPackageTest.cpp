/*
 * Tests the model package format from both ends: packages written by the builder and read back,
 * and packages assembled byte by byte here to reach cases the builder refuses. decodeModel checks
 * the head and the index and collects keys with byte ranges; entry bodies are read later, so
 * faults in a body appear in getModelEntity. The helpers follow the same layers: entryBody makes a
 * body, describe its index item, and rawPackage the file around them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/FixtureFolder.h"
#include "Component/src/ModelCodec/ModelDecode.h"
#include "Component/src/ModelCodec/PackageCipher.h"
#include "tools/ModelPackageBuilder.h"

using namespace Pagemind::Component::ModelCodec;
using Pagemind::Tools::BuildModelPackage;
using Pagemind::Tools::PackageEntry;
using orlo::test::FixtureFolder;

namespace {

using Ranges = std::vector<std::pair<uint64_t, uint64_t>>;

// Works on its own copy. The cipher is its own inverse, so the same call also deciphers, and it
// starts afresh on each call, which is why the parts of a package are enciphered one by one.
std::string enciphered(std::string bytes)
{
    ApplyPackageCipher(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

// A package laid out by hand, for contents the builder refuses to write: the index text is made
// from the ranges the given (plain) entry bodies get.
std::string rawPackage(int version, const std::function<std::string(const Ranges&)>& index_text,
                       const std::vector<std::string>& bodies)
{
    const std::string record = "{}";
    // The head holds the version at 0, then 48 bytes under the checksum, the checksum at 49 and 50
    // with the low byte first, and the enciphered record length at 51 and 52, here 2 and 0.
    std::string head(53, '\0');
    head[0] = char(version);
    const uint16_t crc = Crc16Kermit(reinterpret_cast<const uint8_t*>(head.data()) + 1, 48);
    head[49] = char(crc & 0xFF);
    head[50] = char(crc >> 8);
    const std::string length = enciphered(std::string{char(record.size()), 0});
    head[51] = length[0];
    head[52] = length[1];
    const size_t region = PackageLayout::indexRegionSize(version);
    // Ranges are absolute file offsets with an exclusive end. The first body starts after the
    // head, the 2 byte record and the index region, whose size depends on the version; the others
    // follow without gaps.
    uint64_t at = 53 + record.size() + region;
    Ranges ranges;
    for (const auto& body : bodies) {
        ranges.emplace_back(at, at + body.size());
        at += body.size();
    }
    // The index can be written once the ranges are known, which is why the caller passes a
    // function. Zeros fill the region; a longer text would be cut.
    std::string index = index_text(ranges);
    index.resize(region, '\0');
    std::string file = head + enciphered(record) + enciphered(index);
    for (const auto& body : bodies)
        file += enciphered(body);
    // Shorter files are refused with -21, which would hide the fault a case is about.
    if (file.size() < 16384)
        file.resize(16384, '\0');
    return file;
}

std::string entryBody(int version, const std::string& header, const std::string& rest)
{
    // Zeros fill the header block to its size for this version, and the label and model bytes
    // start right behind it.
    std::string body = header;
    body.resize(PackageLayout::entryHeaderSize(version), '\0');
    return body + rest;
}

std::string describe(const std::string& type, const std::string& sub, const std::pair<uint64_t, uint64_t>& range)
{
    // No language is written, so the key is just the two names joined by a hyphen.
    return "{\"model_type\":\"" + type + "\",\"model_sub_type\":\"" + sub + "\",\"model\":[" +
           std::to_string(range.first) + "," + std::to_string(range.second) + "]}";
}

PackageEntry entry(const std::string& type, const std::string& sub, const std::string& language,
                   const std::string& model)
{
    PackageEntry e;
    e.type = type;
    e.sub_type = sub;
    e.language = language;
    e.model_class = type + "_" + sub + "_ort";
    e.model = model;
    return e;
}

TEST(PackageCipherTest, ChecksumAndPrefixProperty)
{
    // 0x2189 is the well-known check value of CRC-16/KERMIT for these nine digits.
    EXPECT_EQ(Crc16Kermit(reinterpret_cast<const uint8_t*>("123456789"), 9), 0x2189);
    const std::string plain(5000, 'q');
    const std::string whole = enciphered(plain);
    EXPECT_NE(whole, plain);
    // A byte's result does not depend on what follows it, so the start of a part can be deciphered
    // without the rest.
    EXPECT_EQ(enciphered(plain.substr(0, 511)), whole.substr(0, 511));
    EXPECT_EQ(enciphered(whole), plain);
}

TEST(ModelPackageTest, BuilderAndReaderRoundTrip)
{
    for (int version : {0, 2, 3}) {
        FixtureFolder folder;
        const std::string path = folder.file("models.pkg").string();
        // The explicit length of 10 keeps the zero byte inside; a plain literal would end after
        // onnx.
        PackageEntry det = entry("ocr", "det", "chinese-ort-5", std::string("onnx\0bytes", 10));
        det.code = 7;
        det.version = "2.1";
        PackageEntry rec = entry("ocr", "rec", "english-ort", "recogniser");
        rec.has_labels = true;
        rec.labels = {"a", "b", "c"};
        PackageEntry pair = entry("classification", "language", "", "first");
        pair.format = "p";
        pair.second = "second";
        std::string error;
        ASSERT_TRUE(BuildModelPackage({det, rec, pair}, version, path, error)) << error;
        EXPECT_FALSE(std::filesystem::exists(path + ".partial"));

        ModelDecoder decoder;
        // 99 shows that getVersion writes -1 before a package is decoded and does not leave the
        // variable alone.
        int32_t read_version = 99;
        decoder.getVersion(&read_version);
        EXPECT_EQ(read_version, -1);
        ASSERT_EQ(decoder.decodeModel(path), 0) << version;
        decoder.getVersion(&read_version);
        EXPECT_EQ(read_version, version);
        std::vector<std::string> keys;
        decoder.getModelKeys(keys);
        // Keys come in the order of the entries, as type, sub_type and language, with the last
        // part left out when the language is empty.
        EXPECT_EQ(keys, (std::vector<std::string>{"ocr-det-chinese-ort-5", "ocr-rec-english-ort", "classification-language"}));

        // getModelInfo gives the description without model bytes; getModelEntity also fills in the
        // bytes, the labels and the second buffer.
        ModelEntity info;
        ASSERT_EQ(decoder.getModelInfo("ocr-det-chinese-ort-5", &info), 0);
        EXPECT_EQ(info.model_code, 7);
        EXPECT_EQ(info.model_version, "2.1");
        EXPECT_EQ(info.model_format, "o");
        EXPECT_TRUE(info.model_bytes.empty());

        ModelEntity full;
        ASSERT_EQ(decoder.getModelEntity("ocr-det-chinese-ort-5", &full), 0);
        EXPECT_EQ(full.model_bytes, std::string("onnx\0bytes", 10));
        EXPECT_EQ(full.model_class, "ocr_det_ort");
        ModelEntity labelled;
        ASSERT_EQ(decoder.getModelEntity("ocr-rec-english-ort", &labelled), 0);
        EXPECT_EQ(labelled.labels, (std::vector<std::string>{"a", "b", "c"}));
        ModelEntity two;
        ASSERT_EQ(decoder.getModelEntity("classification-language", &two), 0);
        EXPECT_EQ(two.model_bytes, "first");
        EXPECT_EQ(two.second_buffer, "second");

        // 5 shows that a failed lookup leaves the record as it was.
        ModelEntity untouched;
        untouched.model_code = 5;
        EXPECT_EQ(decoder.getModelInfo("ocr-cls", &untouched), -22);
        EXPECT_EQ(decoder.getModelEntity("ocr-cls", &untouched), -22);
        EXPECT_EQ(untouched.model_code, 5);

        // The decoder keeps the index but goes to disk for each entry, so removing the file shows
        // the order of the checks: an unknown key is -25 from one call and -22 from the other.
        std::filesystem::remove(path);
        EXPECT_EQ(decoder.getModelInfo("ocr-cls", &untouched), -25);  // opens the file first
        EXPECT_EQ(decoder.getModelEntity("ocr-cls", &untouched), -22);  // looks the key up first
        EXPECT_EQ(decoder.getModelEntity("ocr-det-chinese-ort-5", &untouched), -25);  // no package file
    }
}

TEST(ModelPackageTest, BuilderRefusesWhatTheReaderCannotRead)
{
    FixtureFolder folder;
    std::string error;
    // The reader cuts entry headers at a capital A and index text at a capital Y, as the cases
    // further down show, so names with them could not be read back. Version 1 has no reader
    // either.
    PackageEntry capital = entry("ocr", "cls", "", "x");
    capital.model_class = "Arc";
    EXPECT_FALSE(BuildModelPackage({capital}, 3, folder.file("a.pkg").string(), error));
    EXPECT_FALSE(BuildModelPackage({entry("ocr", "Ydet", "", "x")}, 3, folder.file("y.pkg").string(), error));
    EXPECT_FALSE(BuildModelPackage({}, 1, folder.file("v.pkg").string(), error));
}

TEST(ModelPackageTest, HeaderFailures)
{
    FixtureFolder folder;
    std::string error;
    const std::string good = folder.file("good.pkg").string();
    ASSERT_TRUE(BuildModelPackage({entry("ocr", "cls", "", "x")}, 3, good, error));
    const std::string bytes = folder.readFile("good.pkg");

    // 16383 is one byte under the smallest accepted size. Byte 10 lies under the checksum, so
    // flipping a bit there gives -20; byte 0 does not, so a changed version reaches its own check
    // and gives -24.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t code;
    } cases[] = {
        {"short", bytes.substr(0, 16383), -21},
        {"checksum", [&] { std::string b = bytes; b[10] ^= 1; return b; }(), -20},
        {"version 1", [&] { std::string b = bytes; b[0] = 1; return b; }(), -24},
        {"version 4", [&] { std::string b = bytes; b[0] = 4; return b; }(), -24},
    };
    for (const auto& c : cases) {
        folder.writeFile("case.pkg", c.bytes);
        ModelDecoder decoder;
        EXPECT_EQ(decoder.decodeModel(folder.file("case.pkg").string()), c.code) << c.name;
    }
    ModelDecoder missing;
    EXPECT_EQ(missing.decodeModel(folder.file("none.pkg").string()), -25);  // no package file, never "image unreadable"
}

TEST(ModelPackageTest, IndexContents)
{
    FixtureFolder folder;
    // Counted from the end of the header block, [0, 4] is the text up to the second newline and
    // [4, 6] is xy.
    const std::string header = "{\"model_class\":\"ernie\",\"model_format\":\"o\",\"label\":[0,4],\"model_buff1\":[4,6]}";
    const std::string body = entryBody(3, header, std::string("a\nb\nxy"));
    // In the duplicate case the second range is one byte long, too short for a header, so reading
    // the entry proves that the first range won although the key is listed twice. A failed decode
    // leaves no keys behind.
    struct Case {
        const char* name;
        std::function<std::string(const Ranges&)> index;
        int32_t code;
        std::vector<std::string> keys;
    } cases[] = {
        {"duplicate key keeps the first range",
         [](const Ranges& r) { return "{\"model_arrays\":[" + describe("ocr", "cls", r[0]) + "," +
                                      describe("ocr", "cls", {r[0].first, r[0].first + 1}) + "]}"; },
         0, {"ocr-cls", "ocr-cls"}},
        {"a description without model adds no key",
         [](const Ranges& r) { return "{\"model_arrays\":[{\"model_type\":\"dewarp\",\"model_sub_type\":\"corner\"}," +
                                      describe("ocr", "cls", r[0]) + "]}"; },
         0, {"ocr-cls"}},
        {"a capital Y cuts the index", [](const Ranges& r) { return "{\"model_arrays\":[" + describe("Yes", "cls", r[0]) + "]}"; },
         -21, {}},
        {"not JSON", [](const Ranges&) { return std::string("{model_arrays"); }, -21, {}},
        {"no model_arrays", [](const Ranges&) { return std::string("{\"models\":[]}"); }, -21, {}},
        {"a range of three", [](const Ranges&) { return std::string("{\"model_arrays\":[{\"model_type\":\"ocr\",\"model_sub_type\":\"cls\",\"model\":[1,2,3]}]}"); }, -21, {}},
        {"a range past the end",
         [](const Ranges& r) { return "{\"model_arrays\":[" + describe("ocr", "cls", {r[0].first, 900000}) + "]}"; }, -21, {}},
        {"an OCR recogniser without a language",
         [](const Ranges& r) { return "{\"model_arrays\":[" + describe("ocr", "rec", r[0]) + "]}"; }, -21, {}},
    };
    for (const auto& c : cases) {
        folder.writeFile("case.pkg", rawPackage(3, c.index, {body}));
        ModelDecoder decoder;
        EXPECT_EQ(decoder.decodeModel(folder.file("case.pkg").string()), c.code) << c.name;
        std::vector<std::string> keys;
        decoder.getModelKeys(keys);
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.code == 0) {
            ModelEntity entity;
            ASSERT_EQ(decoder.getModelEntity("ocr-cls", &entity), 0) << c.name;
            EXPECT_EQ(entity.labels, (std::vector<std::string>{"a\nb\n"}));  // ernie keeps one label
            EXPECT_EQ(entity.model_bytes, "xy");
        }
    }
}

TEST(ModelPackageTest, EntryContents)
{
    FixtureFolder folder;
    // Buffers lie one after another with the labels first, and a pair gives just a length: label
    // [10, 14] takes the first 4 bytes and model_buff1 [0, 2] the next 2, which are xy. The final
    // newline of the labels leaves an empty third one.
    struct Case {
        const char* name;
        std::string header;
        std::string rest;
        int32_t code;
        std::vector<std::string> labels;
        std::string model;
        std::string second;
    } cases[] = {
        {"labels split at newlines", "{\"model_class\":\"ocr_rec_ort\",\"model_format\":\"n\",\"label\":[10,14],\"model_buff1\":[0,2]}",
         "a\nb\nxy", 0, {"a", "b", ""}, "xy", ""},
        {"a second buffer of an o entry is passed over",
         "{\"model_class\":\"c\",\"model_format\":\"o\",\"model_buff1\":[0,1],\"model_buff2\":[1,2]}", "12", 0, {}, "1", ""},
        {"a p entry without its second buffer", "{\"model_class\":\"c\",\"model_format\":\"p\",\"model_buff1\":[0,1]}", "12", -21, {}, "", ""},
        {"an unknown format", "{\"model_class\":\"c\",\"model_format\":\"q\",\"model_buff1\":[0,1]}", "1", -23, {}, "", ""},
        {"a capital A cuts the header", "{\"model_class\":\"Arc\",\"model_format\":\"o\",\"model_buff1\":[0,1]}", "1", -21, {}, "", ""},
        {"a buffer past the entry", "{\"model_class\":\"c\",\"model_format\":\"o\",\"model_buff1\":[0,99]}", "1", -21, {}, "", ""},
        {"a reversed pair", "{\"model_class\":\"c\",\"model_format\":\"o\",\"model_buff1\":[5,1]}", "1", -21, {}, "", ""},
        {"no model class", "{\"model_format\":\"o\",\"model_buff1\":[0,1]}", "1", -21, {}, "", ""},
    };
    // Both versions run because the size of the header block comes from the version.
    for (int version : {2, 3}) {
        for (const auto& c : cases) {
            const std::string body = entryBody(version, c.header, c.rest);
            folder.writeFile("case.pkg", rawPackage(version, [](const Ranges& r) {
                return "{\"model_arrays\":[" + describe("ocr", "cls", r[0]) + "]}";
            }, {body}));
            ModelDecoder decoder;
            // Decoding succeeds for the broken entries too, because a body is not looked at until
            // getModelEntity.
            ASSERT_EQ(decoder.decodeModel(folder.file("case.pkg").string()), 0) << c.name;
            ModelEntity entity;
            EXPECT_EQ(decoder.getModelEntity("ocr-cls", &entity), c.code) << c.name << " v" << version;
            if (c.code == 0) {
                EXPECT_EQ(entity.labels, c.labels) << c.name;
                EXPECT_EQ(entity.model_bytes, c.model) << c.name;
                EXPECT_EQ(entity.second_buffer, c.second) << c.name;
            }
        }
    }
    // An entry shorter than its header block.
    folder.writeFile("short.pkg", rawPackage(3, [](const Ranges& r) {
        return "{\"model_arrays\":[" + describe("ocr", "cls", r[0]) + "]}";
    }, {std::string(100, '\0')}));
    ModelDecoder decoder;
    // The index is in order, since 100 bytes is a valid range; that they do not fill the header
    // block is noticed when the entry is read.
    ASSERT_EQ(decoder.decodeModel(folder.file("short.pkg").string()), 0);
    ModelEntity entity;
    EXPECT_EQ(decoder.getModelEntity("ocr-cls", &entity), -21);
}

}  // namespace
