#pragma once

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace standards_test {

inline const std::string kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
inline const std::string kPages = "<< /Type /Pages /Kids [] /Count 0 >>";

// A stream object of `dict` and `data` with its /Length.
inline std::string streamObject(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// An engine document loaded from a file made of the objects (the first is the catalogue).
struct LoadedPdf {
    orlo::test::FixtureFolder folder;
    VTQPDFDocument document;
    fz_context* ctx = vtq::ctx();

    explicit LoadedPdf(const std::vector<std::string>& objects)
    {
        folder.writeFile("in.pdf", orlo::test::pdfFromObjects(objects));
        EXPECT_EQ(document.LoadDocument(folder.file("in.pdf").c_str(), nullptr), 0);
    }
    pdf_obj* trailerEntry(pdf_obj* key) const { return pdf_dict_get(ctx, pdf_trailer(ctx, document.GetDocument()), key); }
    pdf_obj* catalogEntry(pdf_obj* key) const { return pdf_dict_get(ctx, trailerEntry(PDF_NAME(Root)), key); }
    // A reference to object `num`, which the caller drops.
    pdf_obj* object(int num) const { return pdf_new_indirect(ctx, document.GetDocument(), num, 0); }
    bool hasName(int num, pdf_obj* key, pdf_obj* name) const
    {
        pdf_obj* obj = object(num);
        const bool is = pdf_name_eq(ctx, pdf_dict_get(ctx, obj, key), name);
        pdf_drop_obj(ctx, obj);
        return is;
    }
    std::string streamBytes(pdf_obj* stream) const
    {
        fz_buffer* buf = pdf_load_stream(ctx, stream);
        std::string out(reinterpret_cast<const char*>(buf->data), buf->len);
        fz_drop_buffer(ctx, buf);
        return out;
    }
    std::string streamBytes(int num) const
    {
        pdf_obj* obj = object(num);
        std::string out = streamBytes(obj);
        pdf_drop_obj(ctx, obj);
        return out;
    }
};

}  // namespace standards_test
