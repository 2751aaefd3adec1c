#pragma once

// Small fixture makers shared by the redaction tests.

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "support/FixtureFolder.h"
#include "support/StextChars.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::test {

// A new annotation dictionary of that subtype on the page.
inline pdf_obj* addAnnot(fz_context* ctx, pdf_document* doc, pdf_obj* page, const char* subtype, fz_rect r)
{
    pdf_obj* annot = pdf_add_new_dict(ctx, doc, 6);
    pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
    pdf_dict_put_name(ctx, annot, PDF_NAME(Subtype), subtype);
    pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), r);
    pdf_dict_put(ctx, annot, PDF_NAME(P), page);
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    if (!annots)
        annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 4);
    pdf_array_push(ctx, annots, annot);
    pdf_drop_obj(ctx, annot);
    return annot;
}

// A redaction mark over `r` with an interior colour.
inline pdf_obj* addMark(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_rect r, std::vector<float> colour)
{
    pdf_obj* mark = addAnnot(ctx, doc, page, "Redact", r);
    pdf_obj* ic = pdf_dict_put_array(ctx, mark, PDF_NAME(IC), (int)colour.size());
    for (float v : colour)
        pdf_array_push_real(ctx, ic, v);
    return mark;
}

// The samples of a binary PNM file (P4 bits, P5 grey or P6 colour) as pdfimages and pdftoppm
// write them, three to a pixel (grey repeated).
inline std::vector<unsigned char> pnmPixels(const std::string& bytes, int& w, int& h)
{
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    w = h = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic == "P4") {
        // One bit to a pixel, rows padded to bytes, 1 for black; there is no maximum value.
        std::istringstream again(bytes);
        again >> magic >> w >> h;
        again.get();
        const size_t rowBytes = ((size_t)w + 7) / 8;
        std::vector<unsigned char> bits(rowBytes * h);
        again.read(reinterpret_cast<char*>(bits.data()), (std::streamsize)bits.size());
        std::vector<unsigned char> rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgb.insert(rgb.end(), 3, (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) ? 0 : 255);
        return rgb;
    }
    const bool grey = magic == "P5";
    std::vector<unsigned char> px((size_t)w * h * (grey ? 1 : 3));
    in.read(reinterpret_cast<char*>(px.data()), (std::streamsize)px.size());
    if (!grey)
        return px;
    std::vector<unsigned char> rgb;
    rgb.reserve(px.size() * 3);
    for (unsigned char v : px)
        rgb.insert(rgb.end(), 3, v);
    return rgb;
}

// The file pdfimages wrote for `stem` ("im-001"), whichever kind of PNM it chose.
inline std::string pdfimagesFile(const FixtureFolder& folder, const std::string& stem)
{
    for (const char* ext : {".ppm", ".pgm", ".pbm"})
        if (std::filesystem::exists(folder.file(stem + ext)))
            return folder.readFile(stem + ext);
    return {};
}

// Erases the rectangle on the first page of the folder's file and saves it whole as "out.pdf".
inline std::filesystem::path eraseFirstPageAndSave(const FixtureFolder& folder, const std::string& name, _VTQ_RECT rect)
{
    const auto in = folder.file(name), out = folder.file("out.pdf");
    VTQPDFDocument doc;
    EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    EXPECT_EQ(page.ErasureFromRect(rect), 1);
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    return out;
}

inline std::string stream(const std::string& dict, const std::string& data)
{
    return "<<" + dict + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
}

}  // namespace orlo::test

namespace orlo::test {

// The origins (page space, y up) of the glyphs `mutool draw -F trace` shows drawn or hidden.
inline std::vector<fz_point> traceGlyphOrigins(const std::filesystem::path& pdf)
{
    std::vector<fz_point> origins;
    for (const std::string& e : elements(runTool({"mutool", "draw", "-F", "trace", "-o", "-", pdf.string(), "1"}).output, "g")) {
        const std::vector<float> x = attributeNumbers(e, "x"), y = attributeNumbers(e, "y");
        if (x.size() == 1 && y.size() == 1)
            origins.push_back({x[0], y[0]});
    }
    return origins;
}

// The first page (or page `pageNo`) drawn by pdftoppm at 72 dpi: one pixel per point, rows from the top.
struct Rendered {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

inline Rendered renderFirstPage(const FixtureFolder& folder, const std::filesystem::path& pdf, const std::string& name,
                                int pageNo = 1)
{
    const std::string page = std::to_string(pageNo);
    runTool({"pdftoppm", "-r", "72", "-f", page, "-l", page, "-singlefile", pdf.string(), folder.file(name).string()});
    Rendered r;
    r.rgb = pnmPixels(folder.readFile(name + ".ppm"), r.w, r.h);
    return r;
}

// Whether two boxes share an area; touching edges do not.
inline bool boxesMeet(fz_rect a, fz_rect b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The pixels of two drawings of a page that differ by more than `tolerance` in a channel
// outside the boxes (top-down page coordinates, one pixel per point).
inline int pixelsChangedOutside(const Rendered& was, const Rendered& now, const std::vector<fz_rect>& boxes,
                                int tolerance = 2)
{
    if (was.w != now.w || was.h != now.h)
        return -1;
    int changed = 0;
    for (int y = 0; y < was.h; ++y)
        for (int x = 0; x < was.w; ++x) {
            const fz_rect pixel{float(x), float(y), x + 1.f, y + 1.f};
            if (std::any_of(boxes.begin(), boxes.end(), [&](fz_rect b) { return boxesMeet(pixel, b); }))
                continue;
            const size_t at = ((size_t)y * was.w + x) * 3;
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(was.rgb[at + k]) - int(now.rgb[at + k])) > tolerance) {
                    ++changed;
                    break;
                }
        }
    return changed;
}

// The pixels wholly inside the box (top-down) whose colour is not `rgb`.
inline int pixelsNotOf(const Rendered& r, fz_rect box, std::array<int, 3> rgb)
{
    int other = 0;
    for (int y = (int)std::ceil(box.y0); y + 1 <= box.y1 && y < r.h; ++y)
        for (int x = (int)std::ceil(box.x0); x + 1 <= box.x1 && x < r.w; ++x) {
            const size_t at = ((size_t)y * r.w + x) * 3;
            other += r.rgb[at] != rgb[0] || r.rgb[at + 1] != rgb[1] || r.rgb[at + 2] != rgb[2];
        }
    return other;
}

}  // namespace orlo::test
