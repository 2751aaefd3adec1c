#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
class VTQPDFDocument;

// Making the fonts of a document smaller.
class CropFont {
public:
    // Font subsetting on save: the keys of the fonts whose text was left as it was (see
    // VTQPDFFontSubset). Empty without a document.
    static std::vector<std::string> CropDocument(VTQPDFDocument* doc);

    // Cuts the complete TrueType program `data` down to the glyphs that text in the fonts whose
    // /BaseFont is exactly `name` shows (page content, annotation and form-field appearances,
    // forms and tiling patterns included) and embeds the result as the program of each such font that already has
    // an embedded TrueType program. Glyph numbers and character maps stay as they are, so codes
    // keep selecting the same glyphs. Nothing happens without a document, data or name, for data
    // that is no TrueType program with glyph outlines, or when no text uses the font.
    static void CropDocument(pdf_document* doc, const unsigned char* data, unsigned int size, const char* name);

    // The program with every glyph outside `keep` (and outside the glyphs they are built of)
    // made empty; glyph 0 always stays. Empty when `font` is not a TrueType program with
    // glyph outlines.
    static std::string SubsetGlyphs(const std::string& font, const std::set<uint32_t>& keep);
};
