#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <map>
#include <string>
#include <vector>

// What a written file holds of the composite fonts built whole for page content: the program
// cut to the glyphs that the pages and the annotations' appearances show with the font, each
// glyph keeping its id (the CIDs written), the widths and characters of those glyphs only, and
// the font named with a subset tag. The open document keeps the whole font, so that text typed
// after a save still finds every glyph; each save cuts again from what is shown then.
class VTQWholeFaceCuts {
public:
    // An object written in place of the document's own.
    struct Object {
        pdf_obj* dict = nullptr;  // kept
        bool stream = false;
        std::string data;  // a stream's data as stored; the dictionary names its filter
    };

    VTQWholeFaceCuts() = default;
    ~VTQWholeFaceCuts();
    VTQWholeFaceCuts(const VTQWholeFaceCuts&) = delete;
    VTQWholeFaceCuts& operator=(const VTQWholeFaceCuts&) = delete;

    // Plans the objects of the Type0 fonts of those numbers; a font that cannot be cut (not a
    // composite of its own objects over a TrueType or OpenType program, a program that does not
    // read) is written as it is.
    void Plan(fz_context* ctx, pdf_document* doc, const std::vector<int>& fonts);
    // The object written for `num`; null when the document's own is.
    const Object* Find(int num) const;
    void Clear();

private:
    fz_context* m_ctx = nullptr;
    std::map<int, Object> m_objects;
};
