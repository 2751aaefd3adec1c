#include "AnnotFixtures.h"

#include "core/analysis/VTQAnnotSubtypeCensus.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

// The census reads every annotation of every page to look at its subtype: what it parses is let
// go after, unless something took hold of it meanwhile or the document has unsaved changes (a
// changed object lives only in the cache, and must survive).
TEST(AnnotCensus, WhatTheCensusParsesIsLetGoUnlessHeldOrTheDocumentChanged)
{
    struct Case {
        const char* title;
        bool held;     // a reader keeps the second annotation while the census runs
        bool changed;  // the page was changed before
    };
    const Case cases[] = {{"plain", false, false}, {"one annotation held", true, false}, {"unsaved change", false, true}};
    FixtureFolder folder;
    const auto file = annotPdf(folder, "links.pdf",
                               {"<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>",
                                "<< /Type /Annot /Subtype /Link /Rect [10 0 19 9] >>",
                                "<< /Type /Annot /Subtype /Widget /Rect [20 0 29 9] >>"},
                               "5 0 R 6 0 R 7 0 R");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        fz_context* ctx = vtq::ctx();
        pdf_document* pdf = doc.GetDocument();
        if (c.changed)
            pdf_dict_put_int(ctx, pdf_lookup_page_obj(ctx, pdf, 0), PDF_NAME(Rotate), 90);
        const int before = parsedObjects(pdf);
        pdf_obj* kept = nullptr;
        {
            const VTQTransientObjects transient(doc);
            EXPECT_EQ(VTQFirstPagesWithAnnotSubtypes(doc, {"Widget", "Link", "Square"}, 0, 1), std::vector<int>({0, 0, -1}));
            if (c.held)
                kept = pdf_keep_obj(ctx, pdf_load_object(ctx, pdf, 6));
        }
        const int after = parsedObjects(pdf);
        if (c.changed) {
            EXPECT_GT(after, before);
            EXPECT_EQ(pdf_dict_get_int(ctx, pdf_lookup_page_obj(ctx, pdf, 0), PDF_NAME(Rotate)), 90);
        } else {
            EXPECT_EQ(after, before + (c.held ? 1 : 0));
        }
        if (kept) {
            EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, kept, PDF_NAME(Subtype))), "Link");
            pdf_drop_obj(ctx, kept);
            pdf_drop_obj(ctx, kept);
        }
        // Asked again, the census reads the file again and answers the same.
        EXPECT_EQ(VTQFirstPagesWithAnnotSubtypes(doc, {"Link"}, 0, 1), std::vector<int>({0}));
    }
}
