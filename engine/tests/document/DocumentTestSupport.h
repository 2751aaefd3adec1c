#pragma once

#include "support/FixtureFolder.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/document/VTQFileAccess.h"

namespace orlo::test {

// What `qpdf --show-encryption` reports: empty when the file is not encrypted.
struct QpdfEncryption {
    bool encrypted = false;
    int revision = 0;
    long long p = 0;
    std::string streamMethod;  // "RC4", "AESv2", "AESv3", "none"
    std::string stringMethod;
    bool ownerSupplied = false;
};
QpdfEncryption qpdfEncryption(const std::filesystem::path& file, const std::string& password = "");

// Pages counted by qpdf (after decrypting with the password), -1 when qpdf fails.
int qpdfPageCount(const std::filesystem::path& file, const std::string& password = "");

// The objects of a file as "num/gen", as qpdf lists them, without object and cross-reference
// streams (a rewrite carries their content, not them).
std::set<std::string> qpdfObjects(const std::filesystem::path& file, const std::string& password = "");

// The whole file.
std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

// A sink collecting what it is handed; `failAfter` bytes into the output it starts refusing, as
// a full disk does.
struct CollectingSink {
    CollectingSink();
    FPDF_FILEWRITE* sink() { return &base; }
    FPDF_FILEWRITE base;  // first: the engine hands this back to the callback
    std::string bytes;
    long long failAfter = -1;
    int calls = 0;
};

// A small PDF written by hand, for shapes no tool makes: `objects` maps numbers to their text,
// with a correct table and a trailer that names object 1 as the catalog.
std::string handMadePdf(const std::map<int, std::string>& objects, const std::string& trailerExtra = "",
                        const std::map<int, int>& generations = {});

}  // namespace orlo::test
