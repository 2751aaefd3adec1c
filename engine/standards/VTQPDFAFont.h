#pragma once

#include "standards/VTQPDFPDFA.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// Brings one font of a document into the shape PDF/A asks for: the program embedded where the
// document only names it (the installed file the system-font service finds for the name, never
// a built-in stand-in), names in UTF-8, widths from the program, CID tables straightened, and a
// ToUnicode map at the levels that need text. The font file key, the font's subtype and the
// program's format always agree. Works in place on the font dictionary; for one font.
class VTQPDFAFont {
public:
    VTQPDFAFont(pdf_document* document, pdf_obj* font) : m_document(document), m_font(font) {}

    // `codes` are the character codes the document shows in this font. ToUnicode is added at
    // PDF/A-2a, and at PDF/A-2u when the encoding alone does not give the text.
    bool SetPDFA2Font(const std::vector<uint32_t>& codes, PDFAType level);
    bool SetPDFA2Font(const std::vector<uint32_t>& codes);
    // The PDF/A-2b fixes, after printing the font dictionary's object number.
    bool SetPDFA3Font(const std::vector<uint32_t>& codes);
    // Only the Type 1 and TrueType fixes: PDF/A-1 takes no code list and no ToUnicode here.
    void SetPDFA1Font();
    bool SetPDFA2Type1Font();
    bool SetPDFA2TrueTypeFont();
    bool SetPDFA2CIDFont(const std::vector<uint32_t>& codes);
    // Whether PDF/A-2u needs a ToUnicode map for the font.
    bool SetFontDisable() const;
    // Adds a ToUnicode stream for the stored codes unless the font has one.
    bool SetFontToUnicode();
    std::string SetToUnicodeStreamStr() const;

    // Rebuilds the font, whatever its type, as an embedded Type0 font with Identity-H codes in
    // the same dictionary object, so the pages keep their font resource. False, with the
    // dictionary untouched, when no program with glyphs can be had.
    static bool SetStandardFont(pdf_document* document, pdf_obj* font);

private:
    pdf_document* m_document;
    pdf_obj* m_font;
    std::vector<uint32_t> m_codes;
};

// Whether the Nonsymbolic flag (0x20) is set.
inline bool FontIsNonSymbolic(int flags) { return (flags & 0x20) != 0; }
// Whether the bytes are non-ASCII UTF-8 (sequences of up to six bytes).
bool VTQIsConvertedFontName(const std::string& name);
// Rewrites the name under `key` from PDF text to UTF-8.
void UpdateFontName(pdf_obj* dict, pdf_obj* key);
// Sets /W of every descendant to "CID [width]" pairs for the codes, in code order.
void UpdateCIDW(pdf_document* document, pdf_obj* font, std::vector<uint32_t> codes);
