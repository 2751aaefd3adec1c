#pragma once

#include "standards/ToPDFA1.h"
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

// The embedded replacement of the record's font: the one already made for a record of the same
// object number in `list`, else a new simple font with the installed program that stands for the
// font's name (Helvetica's when none does), whose record is added to `list`. Null when no
// program can be had. The list keeps the replacement alive.
pdf_obj* GetEmbeddedFont(pdf_document* document, ToPDFA1::FontRange record, std::vector<ToPDFA1::FontRange>& list);
// Rewrites an embedded simple font's widths from its program: FirstChar becomes the program's
// first character code, and every code up to LastChar gets its glyph's width (0 without a glyph).
void UpdateEmbeddedWidth(pdf_obj* font);
// Embeds the font's TrueType program (its own, else the installed one that stands for its name)
// under a new descriptor and makes it a TrueType font with widths for every code from the
// program's first character code to the last code below 256 that has a glyph. Nothing happens
// when the program has no such code.
void SetEmbededFile(pdf_document* document, pdf_obj* font, const std::string& unused = {});

// The PDF/A-1 font steps.
// Writes under each descendant's descriptor a CIDSet that marks the CIDs its embedded program has
// a glyph for (through its CIDToGIDMap, or the CIDs a CID-keyed program names); a CIDSet left
// from before goes, and none is written for a program that cannot be read.
void SetCIDSet(pdf_document* document, pdf_obj* font);
// Gives the descriptor of a simple font with an embedded Type 1 program a CharSet naming every
// glyph of the program once, in program order, .notdef left out. Other fonts are left alone.
void SetCharSet(pdf_obj* font);
// Makes an embedded encoding CMap's /WMode agree with its program, and the descendants name its
// character collection (a CMap that does not say it takes the descendant's). False when neither
// says it.
bool VerifyCmap(pdf_obj* font);
// Records whose composite fonts share a descendant: the last of them gets every code used with
// any of them, so that the descendant's widths, written per record in list order, cover them all.
void UpdateCIDFromRanges(std::vector<ToPDFA1::FontRange>& fonts);
