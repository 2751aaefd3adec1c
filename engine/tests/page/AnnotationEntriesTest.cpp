/*
 * Runs annotation objects against small PDFs written by hand: how a widget enters its field into
 * the form, and how single annotation entries are read, changed and saved. The bodies given to
 * pageWithAnnots become objects from number 5 on, and its last argument is the page's /Annots
 * array. LoadAnnotation takes a position in that array, not an object number, so the two must be
 * kept in step when a body is added. Both tests change the open document, then save a full copy
 * and have qpdf check it.
 */
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <memory>
#include <string>
#include <vector>

using namespace orlo::test;

namespace {

// Looks the form up afresh from the trailer on each call, so a form created between two calls is
// seen. The result is borrowed from the document and must not be dropped.
pdf_obj* form(VTQPDFDocument& doc)
{
    return pdf_dict_getp(vtq::ctx(), pdf_trailer(vtq::ctx(), doc.GetDocument()), "Root/AcroForm");
}

// Gives the object numbers in /Fields in array order, so a comparison also pins the order in which
// fields were entered. With no form or no /Fields the length is 0 and the result is empty.
std::vector<int> formFieldNumbers(VTQPDFDocument& doc)
{
    std::vector<int> numbers;
    pdf_obj* fields = pdf_dict_get(vtq::ctx(), form(doc), PDF_NAME(Fields));
    for (int i = 0; i < pdf_array_len(vtq::ctx(), fields); ++i)
        numbers.push_back(pdf_to_num(vtq::ctx(), pdf_array_get(vtq::ctx(), fields, i)));
    return numbers;
}

}  // namespace

TEST(EngineAnnotationEntries, WidgetsComeAsWidgetObjectsThatEnterTheirFieldIntoTheForm)
{
    FixtureFolder folder;
    const std::string w = "<< /Type /Annot /Subtype /Widget /Rect [10 10 50 50]";
    auto doc = openDocument(pageWithAnnots(folder, {
        w + " /FT /Sig /T (sign) /Popup 6 0 R >>",          // 5: a field of one widget, with a pop-up
        "<< /Type /Annot /Subtype /Popup /Parent 5 0 R >>",  // 6
        w + " /Parent 8 0 R >>",                             // 7: a kid of field 8
        "<< /FT /Tx /T (name) /Kids [7 0 R] >>",             // 8
        w + " /FT /Tx /Parent 10 0 R >>",                    // 9: a parent chain that loops
        "<< /T (loop) /Parent 9 0 R >>",                     // 10
        "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] /Popup 11 0 R >>",  // 11: its own pop-up
    }, "5 0 R 6 0 R 7 0 R 9 0 R 11 0 R"));
    // Object 8 and object 10 are fields without a place in /Annots, so positions 0 to 4 stand for
    // objects 5, 6, 7, 9 and 11.
    VTQPDFPage page(doc.get(), 0);

    std::unique_ptr<VTQPDFAnnotation> signature(VTQPDFAnnotation::LoadAnnotation(&page, 0));
    std::unique_ptr<VTQPDFAnnotation> kid(VTQPDFAnnotation::LoadAnnotation(&page, 2));
    std::unique_ptr<VTQPDFAnnotation> looped(VTQPDFAnnotation::LoadAnnotation(&page, 3));
    std::unique_ptr<VTQPDFAnnotation> square(VTQPDFAnnotation::LoadAnnotation(&page, 4));
    auto* field = dynamic_cast<VTQPDFWidget*>(signature.get());
    ASSERT_TRUE(field);
    EXPECT_FALSE(dynamic_cast<VTQPDFWidget*>(square.get()));
    ASSERT_TRUE(field->GetPopup());
    EXPECT_EQ(field->GetPopup()->GetType(), VTQ_ANNOTATION_POPUP);
    EXPECT_FALSE(square->GetPopup()) << "an annotation is not its own pop-up";

    EXPECT_EQ(field->AddToAcroFormFields(), 1);
    EXPECT_EQ(field->AddToAcroFormFields(), 0) << "listed once";
    // The field entered is the topmost one reached through /Parent, not the widget: 7 climbs to 8.
    // From 9 the climb reaches 10, whose parent is 9 again, so it has to stop there instead of
    // running forever, and 10 is listed.
    EXPECT_EQ(dynamic_cast<VTQPDFWidget&>(*kid).AddToAcroFormFields(), 1);
    EXPECT_EQ(dynamic_cast<VTQPDFWidget&>(*looped).AddToAcroFormFields(), 1);
    EXPECT_EQ(formFieldNumbers(*doc), (std::vector<int>{5, 8, 10})) << "a kid lists its top field";

    // A new widget placed on the page gets the form's defaults with it.
    auto placed = std::make_unique<VTQPDFWidget>(doc.get());
    ASSERT_EQ(placed->AddToPage(&page), 1);
    fz_context* ctx = vtq::ctx();
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, form(*doc), PDF_NAME(DA)), "0 0 0 rg /Helvetica 14 Tf 0 0 0 RG");
    EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_getp(ctx, form(*doc), "DR/Font")));
    // The result 1 shows that AddToPage set the form's defaults but did not list the field; that
    // takes this separate call, which brings the three entries to four.
    EXPECT_EQ(placed->AddToAcroFormFields(), 1);
    EXPECT_EQ(formFieldNumbers(*doc).size(), 4u);

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(EngineAnnotationEntries, RotationTurnedRectangleAndLineEntriesReadBackAndBadOnesReadAsNone)
{
    FixtureFolder folder;
    const std::string a = "<< /Type /Annot /Subtype /Stamp /Rect [0 0 100 50]";
    auto doc = openDocument(pageWithAnnots(folder, {
        a + " >>",
        a + " /Rotate (ninety) /Vertices [1 2 3] /SRect [1 2 3] /L [1 2 3] /Key 5 >>",
        a + " /L [1 2 3 4] /Key (text) /Name /Word >>",
    }, "5 0 R 6 0 R 7 0 R"));
    VTQPDFPage page(doc.get(), 0);
    std::unique_ptr<VTQPDFAnnotation> plain(VTQPDFAnnotation::LoadAnnotation(&page, 0));
    std::unique_ptr<VTQPDFAnnotation> bad(VTQPDFAnnotation::LoadAnnotation(&page, 1));
    std::unique_ptr<VTQPDFAnnotation> line(VTQPDFAnnotation::LoadAnnotation(&page, 2));

    // An annotation without /Rotate and one whose /Rotate has the wrong type both read as 0, so
    // the caller cannot tell them apart by the value.
    EXPECT_EQ(plain->GetRotation(), 0);
    EXPECT_EQ(bad->GetRotation(), 0) << "a string is no angle";
    // An odd last number is ignored; a source rectangle of three numbers reads as zeros.
    ASSERT_EQ(bad->GetVertices().size(), 1u);
    EXPECT_EQ(bad->GetVertices()[0].y, 2);
    _VTQ_RECT rect;
    // The return value tells only whether the entry is there: a malformed /SRect still gives 1
    // with a zeroed rectangle, while a missing one gives 0. GetLinePoint differs, as three numbers
    // in /L make it return 0.
    EXPECT_EQ(bad->GetSourceRect(&rect), 1);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(plain->GetSourceRect(&rect), 0) << "no source rectangle";
    _VTQ_POINT start, end;
    EXPECT_EQ(bad->GetLinePoint(&start, &end), 0);
    EXPECT_EQ(line->GetLinePoint(&start, &end), 1);
    EXPECT_EQ(start.x, 1);
    EXPECT_EQ(end.y, 4);
    std::string text;
    EXPECT_EQ(bad->GetAnnotDictName("Key", &text), 0) << "a number is no text";
    EXPECT_EQ(line->GetAnnotDictName("Key", &text), 1);
    EXPECT_EQ(text, "text");
    // A name value is returned without its slash, so /Word reads as "Word", just as a string value
    // does.
    EXPECT_EQ(line->GetAnnotDictName("Name", &text), 1);
    EXPECT_EQ(text, "Word");

    ASSERT_EQ(plain->SetRotation(90), 1);
    ASSERT_EQ(plain->SetVertices({{25, -25}, {75, -25}, {75, 75}, {25, 75}}), 1);
    // The corners are given in reverse on purpose. Sorting them would turn 100 50 0 0 into 0 0 100
    // 50, and left would then read 0 instead of 100.
    ASSERT_EQ(plain->SetSourceRect({100, 50, 0, 0}), 1);
    ASSERT_EQ(plain->SetAnnotDictName("Angle", "270"), 1);
    EXPECT_EQ(plain->GetRotation(), 90);
    const auto vertices = plain->GetVertices();
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[2].x, 75);
    EXPECT_EQ(vertices[0].y, -25);
    ASSERT_EQ(plain->GetSourceRect(&rect), 1);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 0) << "stored in the order given";
    EXPECT_EQ(plain->GetAnnotDictName("Angle", &text), 1);
    EXPECT_EQ(text, "270");

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc->SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // Looking the stamp up as object 5 works only while the full save keeps object numbers. The
    // text searched for shows the file's own order of the four numbers and that /Rotate was
    // written as a number.
    const auto shown = runTool({"qpdf", "--show-object=5", out.string()}).output;
    EXPECT_NE(shown.find("/SRect [ 100 50 0 0 ]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Rotate 90"), std::string::npos) << shown;
}
