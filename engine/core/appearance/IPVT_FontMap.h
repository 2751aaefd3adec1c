#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <string>

// Charsets of appearance text, in the numbering of the font maps.
enum FX_Charset : uint8_t {
    kCharsetANSI = 0,
    kCharsetDefault = 1,
    kCharsetSymbol = 2,
    kCharsetShiftJIS = 128,
    kCharsetHangul = 129,
    kCharsetGB2312 = 134,
    kCharsetChineseBig5 = 136,
    kCharsetGreek = 161,
    kCharsetCyrillic = 204,
};

// The fonts that appearance text is laid out and written with: the font at an index, its
// resource name, the font that can show a character, and the code of a character in a font.
class IPVT_FontMap {
public:
    virtual ~IPVT_FontMap() = default;
    // Borrowed; null for a bad index.
    virtual pdf_font_desc* GetPDFFont(int32_t index) = 0;
    virtual std::string GetPDFFontAlias(int32_t index) = 0;
    virtual int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t hint) = 0;
    // -1 when the font cannot show the character.
    virtual int32_t CharCodeFromUnicode(int32_t index, uint16_t word) = 0;
    virtual FX_Charset CharSetFromUnicode(uint16_t word, FX_Charset oldCharset) = 0;
    // The /BaseFont of the font at the index; empty when unknown.
    virtual std::string GetPDFFontBaseName(int32_t) { return {}; }
};
