// Makes the seeds of pagemind_package_fuzzer in the folder given: packages of every version the
// reader takes, written by the package builder with an entry of each kind (a detector, a
// recogniser with its labels, a two-buffer entry), then put in the form the fuzz target takes:
// the record length, the header record and the index deciphered (the target enciphers them
// again, so that mutations reach the index parser), the entries as the builder wrote them.
// fuzz/run.sh makes them before each run.

#include "Component/src/ModelCodec/ModelDecode.h"
#include "Component/src/ModelCodec/PackageCipher.h"
#include "tools/ModelPackageBuilder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Pagemind::Component::ModelCodec;
using Pagemind::Tools::BuildModelPackage;
using Pagemind::Tools::PackageEntry;

namespace {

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

// The builder's package with its leading regions deciphered, as the fuzz target's input.
bool targetForm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < PackageLayout::kRecordOffset)
        return false;
    auto* raw = reinterpret_cast<uint8_t*>(bytes.data());
    ApplyPackageCipher(raw + PackageLayout::kRecordLengthOffset, 2);
    const size_t record = size_t(raw[51]) | (size_t(raw[52]) << 8);
    const size_t index_at = PackageLayout::kRecordOffset + record;
    if (index_at > bytes.size())
        return false;
    ApplyPackageCipher(raw + PackageLayout::kRecordOffset, record);
    ApplyPackageCipher(raw + index_at, std::min(PackageLayout::indexRegionSize(raw[0]), bytes.size() - index_at));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_package_seeds FOLDER\n");
        return 2;
    }
    PackageEntry det = entry("ocr", "det", "chinese-ort-5", std::string("onnx\0bytes", 10));
    det.code = 7;
    det.version = "2.1";
    PackageEntry rec = entry("ocr", "rec", "english-ort", "recogniser");
    rec.has_labels = true;
    rec.labels = {"a", "b", "c"};
    PackageEntry pair = entry("classification", "language", "", "first");
    pair.format = "p";
    pair.second = "second";
    const std::vector<std::vector<PackageEntry>> sets = {{det, rec, pair}, {rec}};
    int made = 0;
    for (int version : {0, 2, 3}) {
        for (size_t set = 0; set < sets.size(); ++set) {
            const std::string path = std::string(argv[1]) + "/v" + std::to_string(version) + "-" + std::to_string(set) + ".pkg";
            std::string error;
            if (!BuildModelPackage(sets[set], version, path, error) || !targetForm(path)) {
                std::fprintf(stderr, "make_package_seeds: %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
            ++made;
        }
    }
    std::printf("%d package seeds in %s\n", made, argv[1]);
    return 0;
}
