#pragma once

#include "core/analysis/VTQPDFDescern.h"
#include "standards/VTQPDFPDFA.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class VTQPDFDocument;

using VTQPDFAType = PDFAType;

// The title and language a PDF/UA conversion writes. The title is UTF-16 code units the caller
// owns; the language is a code of StringifyLanguage (0 none).
struct VTQPDFUAConfig {
    const unsigned short* title = nullptr;
    int32_t length = 0;
    int32_t language = 0;
};

// The PDF/A code of a part and level (part 1 to 3, level 1 a, 2 b, 3 u); 0 for any other pair.
VTQPDFAType GetPDFAType(PDFStandardType type);
// 1 to 25 for the tags "cs-CZ" to "zh-MO", matched exactly; 0 for any other tag.
int32_t StringifyLanguage(const std::string& tag);

// Turns a loaded document into one that meets a standard, in memory; saving is the caller's.
// Every conversion answers true only when the document was converted.
class VTQPDFToStandardPDF {
public:
    explicit VTQPDFToStandardPDF(VTQPDFDocument* document) : m_document(document) {}

    // Reads the profile file whole first: an unreadable, empty or 4 GiB file fails every format.
    bool GenerateDocToStandardPDF(PDFStandardType type, const std::string& profilePath);
    bool GenerateDocToStandardPDF(PDFStandardType type, const unsigned char* profile, size_t size);

    bool GenerateDocToPDFA(VTQPDFAType code, const std::string& profilePath);
    bool GenerateDocToPDFA(VTQPDFAType code, const unsigned char* profile, size_t size);
    bool GenerateDocToPDFA(PDFStandardType type, const unsigned char* profile, size_t size);
    bool GenerateDocToPDF(PDFStandardType type, const unsigned char* profile, size_t size);
    bool GenerateDocToPDFE(PDFStandardType type, const unsigned char* profile, size_t size);
    bool GenerateDocToPDFX(PDFStandardType type, const unsigned char* profile, size_t size);
    bool GenerateDocToPDFUA(PDFStandardType type, const unsigned char* profile, size_t size);

    // The PDF/A code the document declares; 0 without a document.
    VTQPDFAType GetPDFType() const;
    int SetConfig(const VTQPDFUAConfig& config);
    // The annotations the last conversion had to remove, counted by subtype (PDF/X only).
    const std::map<std::string, int>& RemovedAnnotations() const { return m_removed; }
    // Reads the catalog's language and the Info title into the stored configuration. The title
    // buffer it allocates with new[] belongs to the caller, who frees it with delete[].
    VTQPDFUAConfig GetConfig();

private:
    VTQPDFDocument* m_document;
    VTQPDFUAConfig m_config;
    std::map<std::string, int> m_removed;
};

// The whole file, or false when it cannot be opened or read, is empty or is 4 GiB or more.
bool VTQReadProfileFile(const std::string& path, std::string& bytes);
