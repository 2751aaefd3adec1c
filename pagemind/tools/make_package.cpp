// Builds the model package the application ships, from network files and label lists:
//   pagemind_make_package OUT.pkg TYPE SUB_TYPE LANGUAGE CLASS MODEL.onnx LABELS|- [more entries ...]
// LANGUAGE is "-" where an entry has none; LABELS is a text file of one label a line, or "-".

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "tools/ModelPackageBuilder.h"

namespace {

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 8 || (argc - 2) % 6 != 0) {
        std::cerr << "usage: " << argv[0] << " OUT.pkg TYPE SUB_TYPE LANGUAGE CLASS MODEL LABELS [...]\n";
        return 2;
    }
    std::vector<Pagemind::Tools::PackageEntry> entries;
    for (int i = 2; i + 5 < argc; i += 6) {
        Pagemind::Tools::PackageEntry entry;
        entry.type = argv[i];
        entry.sub_type = argv[i + 1];
        entry.language = std::string(argv[i + 2]) == "-" ? "" : argv[i + 2];
        entry.model_class = argv[i + 3];
        if (!readFile(argv[i + 4], entry.model)) {
            std::cerr << "cannot read " << argv[i + 4] << "\n";
            return 1;
        }
        if (std::string(argv[i + 5]) != "-") {
            std::string text;
            if (!readFile(argv[i + 5], text)) {
                std::cerr << "cannot read " << argv[i + 5] << "\n";
                return 1;
            }
            // A trailing line end would add an empty label.
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                entry.labels.push_back(line);
            entry.has_labels = true;
        }
        entries.push_back(std::move(entry));
    }
    std::string error;
    if (!Pagemind::Tools::BuildModelPackage(entries, 3, argv[1], error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
