#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Composite fonts made from TrueType programs found outside the document: a Type0 font with
// the Identity-H encoding over a CIDFontType2 descendant whose CIDs are the program's glyph
// indices, with its widths and a ToUnicode map read from the program's character map.

// Glyph → width (in thousandths of the em) and glyph → Unicode of a face.
struct VTQCompositeGlyphs {
    std::map<uint32_t, int> widths;
    std::map<uint32_t, uint32_t> unicodes;
};

// Walks the face's character map in character order: a glyph's width and Unicode are those of
// the first character met for it, except that `preferred` replaces an earlier character of the
// same glyph. A face without a usable character map (none, or one starting past U+10FFFF) maps
// every glyph to the Unicode value of its index. Empty for a face without glyphs.
VTQCompositeGlyphs VTQCollectCompositeGlyphs(fz_context* ctx, fz_font* font, uint16_t preferred);

// The font name written for a program: `name`, else the program's family name, else
// "Untitled"; the program's PostScript name instead when the font service knows any font name
// and the program has one.
std::string VTQCompositeFontName(fz_context* ctx, fz_font* font, const std::string& name);

struct FT_FaceRec_;
// The entries of the font descriptor of a face written as `name`: flags, box, angle, ascent,
// descent, cap height and stem. Raises MuPDF's errors.
void VTQPutCompositeDescriptor(fz_context* ctx, pdf_obj* descriptor, FT_FaceRec_* face, const std::string& name);

// The entries of a Type0 font with Identity-H codes and of its CIDFontType2 descendant, both
// named `name`; the descendant's CIDSystemInfo is a new Adobe-Identity-0 object. Raises MuPDF's
// errors.
void VTQPutCompositeEntries(fz_context* ctx, pdf_document* doc, pdf_obj* type0, pdf_obj* cidFont, const std::string& name);

// Makes the composite font of face `faceIndex` of the font file `data` in the document and
// returns a new reference to its Type0 dictionary (the caller drops it). The embedded program
// is the face alone: a face of a collection is cut out into a standalone program. Null when
// the face cannot be read, has no TrueType outlines, or has no glyphs. Raises nothing.
pdf_obj* LoadCompositeFont(pdf_document* document, const unsigned char* data, size_t size, uint16_t preferred,
                           const std::string& name, int faceIndex);

// The standalone TrueType program of face `faceIndex` of a font file: the file itself for a
// single font (face 0), the face cut out for a collection. Empty for CFF or other outlines, a
// face that is not there, or data that cannot be read.
std::vector<unsigned char> VTQStandaloneTrueType(const unsigned char* data, size_t size, int faceIndex);
// The same for a face of TrueType or of PostScript (CFF) outlines in an OpenType program.
std::vector<unsigned char> VTQStandaloneFace(const unsigned char* data, size_t size, int faceIndex);
// Whether a standalone program holds PostScript outlines (an OpenType "OTTO" program).
bool VTQHasPostScriptOutlines(const std::vector<unsigned char>& program);

// Face `faceIndex` of the font file at `path`, loaded from the face alone when the file is a
// collection: MuPDF embeds a font's whole buffer, which would put every face of the collection
// into the document, and readers take its first face. Raises MuPDF's errors.
fz_font* VTQLoadFaceAlone(fz_context* ctx, const char* path, int faceIndex);
