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

}  // namespace
}  // namespace orlo::test
