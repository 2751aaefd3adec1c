#pragma once

// Writes a model package that the package reader reads: the header and its checksum, the
// enciphered record length, header record and index, then one enciphered entry per model.

#include <cstdint>
#include <string>
#include <vector>

namespace Pagemind::Tools {

struct PackageEntry {
    std::string type;      // "ocr"
    std::string sub_type;  // "det", "rec", "cls"
    std::string language;  // for OCR detection and recognition
    std::string model_class;
    std::string format = "o";
    int32_t code = 0;
    std::string version = "1.0";
    std::vector<std::string> labels;  // stored one a line, without a trailing newline
    bool has_labels = false;
    std::string model;
    std::string second;  // the second buffer of a "p" entry
};

// False, with the reason in `error`, for what the reader could not read back: an entry header
// holding a capital A, an index holding a capital Y, an index or header larger than its block.
bool BuildModelPackage(const std::vector<PackageEntry>& entries, int version, const std::string& path,
                       std::string& error);

}  // namespace Pagemind::Tools
