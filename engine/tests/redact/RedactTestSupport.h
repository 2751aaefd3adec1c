#pragma once

// Small fixture makers shared by the redaction tests.

#include "support/FixtureFolder.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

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

// The samples of a binary PNM file (P5 grey or P6 colour) as pdfimages and pdftoppm write them.
inline std::vector<unsigned char> pnmPixels(const std::string& bytes, int& w, int& h)
{
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> px((size_t)w * h * (magic == "P5" ? 1 : 3));
    in.read(reinterpret_cast<char*>(px.data()), (std::streamsize)px.size());
    return px;
}

inline std::string stream(const std::string& dict, const std::string& data)
{
    return "<<" + dict + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
}

}  // namespace orlo::test
