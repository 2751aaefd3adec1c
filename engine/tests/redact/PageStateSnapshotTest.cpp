// Undoing an applied redaction: a page state taken before applying the marks puts back what the
// page drew and carried, also the objects the application deleted, and the result saves.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "redact/VTQPDFPageStateSnapshot.h"
#include "redact/VTQRedactFunctions.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

bool hasWord(const std::vector<PopplerWord>& words, const std::string& text)
{
    return std::any_of(words.begin(), words.end(), [&](const PopplerWord& w) { return w.text == text; });
}

// A word, a picture half under the mark and a link wholly under it; the mark is applied, then
// the state taken before is restored.
TEST(PageStateSnapshot, RestoringPutsBackWhatTheMarksRemoved)
{
    std::string samples;
    for (int i = 0; i < 64; ++i)
        samples += {static_cast<char>(255), 0, 0};
    FixtureFolder folder;
    folder.writeFile("in.pdf",
                     pdfFromObjects({"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                                     "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R>>",
                                     "<</Font <</F1 <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>>> "
                                     "/XObject <</Im1 6 0 R>>>>",
                                     stream("", "BT /F1 12 Tf 40 250 Td (SECRET) Tj ET BT /F1 12 Tf 40 200 Td (Open) Tj ET "
                                                "q 100 0 0 100 100 50 cm /Im1 Do Q"),
                                     stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
                                            "/BitsPerComponent 8",
                                            samples)}));
    const auto in = folder.file("in.pdf");
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    fz_context* ctx = vtq::ctx();
    pdf_document* pdoc = doc.GetDocument();
    auto page = std::make_unique<VTQPDFPage>(&doc, 0);
    addAnnot(ctx, pdoc, page->GetPageDict(), "Link", {150, 60, 190, 90});
    addMark(ctx, pdoc, page->GetPageDict(), {35, 40, 200, 265}, {0, 0, 0});
    // The marked file, as the restored page must draw it.
    const auto marked = folder.file("marked.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(marked.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_FALSE(popplerWords(marked).empty());

    page->ParseContent();
    VTQPDFPageStateSnapshot before(page.get());
    ASSERT_TRUE(before.IsValid());
    ASSERT_EQ(page->ApplyRedaction(), 1);
    const auto applied = folder.file("applied.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(applied.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_FALSE(hasWord(popplerWords(applied), "SECRET"));

    ASSERT_TRUE(before.Restore(page.get()));
    page = std::make_unique<VTQPDFPage>(&doc, 0);
    EXPECT_EQ(page->GetAnnotCount(), 2);
    const auto restored = folder.file("restored.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(restored.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(restored));
    const std::vector<PopplerWord> words = popplerWords(restored);
    EXPECT_TRUE(hasWord(words, "SECRET"));
    EXPECT_TRUE(hasWord(words, "Open"));
    EXPECT_EQ(pixelsChangedOutside(renderFirstPage(folder, marked, "marked"), renderFirstPage(folder, restored, "restored"),
                                   {}, 0),
              0);

    // Applied again after the restore, the marks remove the same.
    page->ParseContent();
    EXPECT_EQ(page->ApplyRedaction(), 1);
    const auto again = folder.file("again.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(again.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_FALSE(hasWord(popplerWords(again), "SECRET"));
    EXPECT_EQ(pixelsChangedOutside(renderFirstPage(folder, applied, "applied"), renderFirstPage(folder, again, "again"), {}, 0),
              0);
}

// A page with a secret line, a link on it and three text fields below, with the objects in an
// object stream as TeX writes its files when `objectStreams`: an object there has generation 0,
// and MuPDF keeps its place in the stream where the generation would be.
std::filesystem::path smallForm(const FixtureFolder& folder, bool objectStreams)
{
    std::vector<std::string> objects = {
        "<</Type /Catalog /Pages 2 0 R /AcroForm <</Fields [6 0 R 7 0 R 8 0 R]>>>>",
        "<</Type /Pages /Kids [3 0 R] /Count 1>>",
        "<</Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 4 0 R /Contents 5 0 R "
        "/Annots [9 0 R 6 0 R 7 0 R 8 0 R]>>",
        "<</Font <</F1 <</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>>>>>",
        stream("", "BT /F1 12 Tf 40 250 Td (SECRET) Tj ET BT /F1 12 Tf 40 220 Td (Open) Tj ET"),
    };
    for (int i = 0; i < 3; ++i) {
        const int y = 150 - 40 * i;
        objects.push_back("<</Type /Annot /Subtype /Widget /FT /Tx /T (field" + std::to_string(i) + ") /F 4 /P 3 0 R /Rect [40 " +
                          std::to_string(y) + " 200 " + std::to_string(y + 20) + "]>>");
    }
    objects.push_back("<</Type /Annot /Subtype /Link /Rect [120 245 160 260] /Border [0 0 0] /P 3 0 R>>");
    folder.writeFile("plain.pdf", pdfFromObjects(objects));
    return objectStreams ? folder.withObjectStreams(folder.file("plain.pdf"), "form.pdf") : folder.file("plain.pdf");
}

// Undoing an applied mark, redoing it, and saving after a later change: every reference the
// saved file holds still leads to its object, the fields and the link the undo put back among
// them.
TEST(PageStateSnapshot, SavesAfterUndoAndRedoKeepEveryReference)
{
    struct Case {
        const char* name;
        bool objectStreams;
        bool redo;
    } const cases[] = {
        {"undone, object streams", true, false},
        {"undone and redone, object streams", true, true},
        {"undone, plain table", false, false},
        {"undone and redone, plain table", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto in = smallForm(folder, c.objectStreams);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
        fz_context* ctx = vtq::ctx();
        pdf_document* pdoc = doc.GetDocument();
        auto page = std::make_unique<VTQPDFPage>(&doc, 0);
        // The fields are filled first: MuPDF moves a changed object of an object stream into
        // its update as it was listed there, its place in the stream kept.
        pdf_obj* annots = pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots));
        for (int i = 1; i < pdf_array_len(ctx, annots); ++i)
            pdf_dict_put_text_string(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(V), "Filled");
        addMark(ctx, pdoc, page->GetPageDict(), {35, 240, 170, 265}, {0, 0, 0});
        // An applied mark leaves only full saves.
        auto save = [&](const std::string& name) {
            const std::filesystem::path out = folder.file(name);
            EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
            return out;
        };

        page->ParseContent();
        VTQPDFPageStateSnapshot before(page.get());
        ASSERT_EQ(page->ApplyRedaction(), 1);
        page = std::make_unique<VTQPDFPage>(&doc, 0);
        save("applied.pdf");

        VTQPDFPageStateSnapshot applied(page.get());
        ASSERT_TRUE(before.Restore(page.get()));
        page = std::make_unique<VTQPDFPage>(&doc, 0);
        if (c.redo) {
            ASSERT_TRUE(applied.Restore(page.get()));
            page = std::make_unique<VTQPDFPage>(&doc, 0);
        }
        // A later change: the first field is filled again.
        pdf_obj* field = pdf_array_get(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots)), c.redo ? 0 : 1);
        ASSERT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, field, PDF_NAME(Subtype)), PDF_NAME(Widget)));
        pdf_dict_put_text_string(ctx, field, PDF_NAME(V), "Changed");
        const auto out = save("changed.pdf");
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_EQ(unresolvedReferences(out), std::vector<std::string>{});
        EXPECT_EQ(hasWord(popplerWords(out), "SECRET"), !c.redo);
    }
}

}  // namespace
}  // namespace orlo::test
