#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VTQPDFDocument;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The colour and font inventory of one engine document: its separation colours, its fonts with
// type, encoding and embedding, and the embedded font programs its text and appearances use.
// Kept beside the document (which it borrows and must not outlive) rather than inside it.
class VTQPDFInventory {
public:
    struct SepColor {
        std::string name;
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
    };
    struct VTQFontInfo {
        std::string m_fontname;
        bool m_isemmbeded = false;
        std::string m_fonttype;
        std::string m_encoding;
        std::string m_truefont;
        // The record on standard output.
        void print() const;
    };
    // Font name (its /BaseFont as written) to the bytes of its program.
    using FontDataMap = std::map<std::string, std::vector<uint8_t>>;

    explicit VTQPDFInventory(VTQPDFDocument* document) : m_document(document) {}

    // The four process colours, then every Separation the pages' resources use, by name.
    void InitColorList();
    // Adds the fonts of the document not yet listed; false without a document.
    bool InitFontInfo();
    // The programs of the embedded and Type 3 fonts that page text and annotations' normal
    // appearances show text with. Returns 1.
    int GetDocumentFontData(FontDataMap& fonts);

    std::vector<SepColor> sepColors;
    std::vector<VTQFontInfo> fontInfos;

private:
    VTQPDFDocument* m_document;
};

// The Separation colours of a resource dictionary and of the form XObjects below it; every
// meeting is listed. Form cycles end, and the walk goes no deeper than 32 forms.
std::vector<VTQPDFInventory::SepColor> GetColorsFromPage(pdf_document* doc, pdf_obj* resources);
// One font dictionary described; an empty record when the font cannot be loaded.
VTQPDFInventory::VTQFontInfo GetFontInfo(pdf_document* doc, pdf_obj* fontDict);
// Whether `info` is already in `list` (same name, type and encoding).
bool MergeFont(std::vector<VTQPDFInventory::VTQFontInfo> list, const VTQPDFInventory::VTQFontInfo& info);
// "ABCDEF+Arial" gives "Arial": the part after the first "+" when something follows it.
std::string TrimFontPrefix(const std::string& name);
// Fonts shown by a content stream with its resources (forms entered).
int GetPageFontData(pdf_document* doc, pdf_obj* contents, pdf_obj* resources, VTQPDFInventory::FontDataMap& fonts);
// Fonts of the normal appearance streams of page `pageIndex`'s annotations (states not entered).
int GetAnnotFontData(VTQPDFInventory::FontDataMap& fonts, pdf_document* doc, int pageIndex);
// Stores the program of a Type 3 (empty) or embedded font under its /BaseFont; false otherwise.
bool ProcessTextObject(pdf_obj* fontDict, VTQPDFInventory::FontDataMap& fonts);
