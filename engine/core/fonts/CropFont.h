#pragma once

#include <cstdint>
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

    // Crops the font whose /BaseFont is exactly `name` for the annotation and form-field
    // appearances that show it: the complete program `data` (TrueType or OpenType) is cut down
    // to exactly the characters the appearances show, embedded as a new composite font, and the
    // appearances' text is pointed at it with new codes and their streams written anew. The old
    // font stays as it is while anything else (page content, other appearance states, the form's
    // default resources) still uses it, and loses its program otherwise. Nothing changes without
    // a document, data or name, when no appearance shows the font, when some glyph shown has no
    // character in the font's own character map, or when the program cannot be cut or lacks a
    // character shown.
    static void CropDocument(pdf_document* doc, const unsigned char* data, unsigned int size, const char* name);
};
