#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Putting font programs into a document as font resources. Each returns a new reference to the
// font dictionary (an indirect object of the document) that the caller drops, or null.

struct FT_FaceRec_;

enum : int { FPDF_FONT_TYPE1 = 1, FPDF_FONT_TRUETYPE = 2 };

// A composite font for vertical writing (/Identity-V, CIDs are glyph indices) when `cid` is not
// 0; with `cid` 0 the simple font of that type. Type 1 means a CFF or OpenType-CFF program
// here. Null for another type, a null or empty buffer, or a program that cannot be read.
pdf_obj* FPDFText_LoadVerticalFont(pdf_document* document, const uint8_t* data, uint32_t size, int fontType, int cid);
// The same for horizontal writing (/Identity-H).
pdf_obj* FPDFText_LoadFont(pdf_document* document, const uint8_t* data, uint32_t size, int fontType, int cid);
// The font descriptor that carries a font's program: a Type 0 font's is its descendant's.
pdf_obj* VTQFontDescriptor(fz_context* ctx, pdf_obj* font);
// A TrueType program embedded as a simple font with WinAnsi encoding.
pdf_obj* FPDFText_LoadFont(pdf_document* document, const uint8_t* data, uint32_t size);
// Embeds the installed font that stands for the standard font `font` (a font dictionary) names;
// Helvetica's when the name is not a standard font or nothing stands for it.
pdf_obj* GetEmbeddedFont(pdf_document* document, pdf_obj* font);

// What an installed font is matched by; empty or zero fields take no part.
struct VTQInstalledFontQuery {
    std::string family;
    std::string postScriptName;  // the match must carry exactly this PostScript name
    std::string language;     // fontconfig's language tag, such as "zh-cn"
    unsigned character = 0;   // a character the font must cover
    bool regularUpright = false;
    bool trueTypeOnly = false;
    int weight = -1;  // fontconfig's weight and slant; -1 takes no part
    int slant = -1;
    bool familyOnly = false;  // the match must be of `family` itself, not a stand-in for it
};
// An installed font file and the index of the face in it.
struct VTQFontFace {
    std::string path;
    int index = 0;
};
// The file and face of fontconfig's best installed match; an empty path when there is none, or
// when the match does not cover the asked character or is not TrueType where that was asked.
VTQFontFace MatchInstalledFace(const VTQInstalledFontQuery& query);
// The file of that match, for a caller that reads only single-face files.
std::string MatchInstalledFont(const VTQInstalledFontQuery& query);

// The names of every installed font face: full, PostScript and family name.
struct VTQInstalledFontName {
    std::string fullName;
    std::string postScriptName;
    std::string familyName;
};
std::vector<VTQInstalledFontName> ListInstalledFontNames();

// The installed TrueType face that stands for one of the 14 standard fonts (or a name that
// stands for one): a face of the same style with the same metrics (Liberation Sans, Serif or
// Mono), else the face of that style fontconfig gives the standard family. The face may be one
// of a collection past its first. An empty path for any other name or when nothing is
// installed. Each name is looked up once until VTQForgetStockFonts.
VTQFontFace GetStockFontFace(const std::string& name);
// Forgets the stock faces looked up; the engine's stop calls it, as the fonts installed may
// differ at its next start.
void VTQForgetStockFonts();

// Installed TrueType-outline faces (found through fontconfig, its preferred ones first) that
// together have glyphs for the characters: the first face has the most of them, each later one
// adds some the earlier ones lack. Empty when nothing installed has any; characters no face has
// are left out. `family` is the family asked for first (empty: the default sans-serif).
std::vector<VTQFontFace> VTQFacesForCharacters(const std::u32string& characters, const std::string& family = {});

// The /W array for glyph widths in ascending glyph order: runs of equal widths as "first last
// width", other consecutive glyphs as "first [w1 w2 ...]". Each entry is either a number or a
// list (vector of widths).
struct VTQWidthEntry {
    bool isList = false;
    int value = 0;             // a glyph or a width
    std::vector<int> widths;   // for a list
};
std::vector<VTQWidthEntry> VTQBuildWidths(const std::vector<std::pair<int, int>>& glyphWidths);

// The pieces of the composite fonts written here and by the appearance font map. Each raises
// MuPDF's errors; the objects returned are new references the caller drops.
// The advance of a glyph in thousandths of the em.
int VTQGlyphWidth(FT_FaceRec_* face, unsigned gid);
// A new unfiltered stream object of the bytes, with the entries of dict (may be null).
pdf_obj* VTQAddStream(fz_context* ctx, pdf_document* doc, const unsigned char* data, size_t size, pdf_obj* dict);
// The indirect Adobe-Identity-0 CIDSystemInfo dictionary.
pdf_obj* VTQAddIdentityCIDSystemInfo(fz_context* ctx, pdf_document* doc);
// The /W array of VTQBuildWidths for the glyphs' widths in ascending glyph order, direct.
pdf_obj* VTQNewWidthsArray(fz_context* ctx, pdf_document* doc, const std::vector<std::pair<int, int>>& glyphWidths);
// The same array as an indirect object.
pdf_obj* VTQAddWidthsArray(fz_context* ctx, pdf_document* doc, const std::vector<std::pair<int, int>>& glyphWidths);
