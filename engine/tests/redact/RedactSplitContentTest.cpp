// A page's content streams are one sequence: the division between two of them may fall between
// an operator and its operands, inside a text object or inside q ... Q. Redacting a word
// elsewhere on such a page keeps every other word, and the page draws the same outside the mark.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "RedactTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orlo::test {
namespace {

// The word to redact, in a stream of its own after the divided ones, and its area (page space).
const char* const kSecretLine = "BT /F1 12 Tf 20 40 Td (SECRET) Tj ( tail) Tj ET";
const fz_rect kSecretArea = {19, 36, 70, 52};

std::vector<std::string> texts(const std::vector<PopplerWord>& words)
{
    std::vector<std::string> out;
    for (const PopplerWord& w : words)
        out.push_back(w.text);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(RedactSplitContent, EveryWordOutsideTheMarkStaysWhereverThePageDividesItsStreams)
{
    struct Case {
        const char* name;
        std::vector<std::string> streams;
    };
    const Case cases[] = {
        {"operands in the stream before their operator",
         {"BT /F1 12 Tf 20 150 Td [(Split) -250 (operands)]", "TJ ET BT /F1 12 Tf 20 130 Td (Whole) Tj ET"}},
        {"a text object across streams",
         {"BT /F1 12 Tf 20 150 Td (Across) Tj", "( streams) Tj ET BT /F1 12 Tf 20 130 Td (Whole) Tj ET"}},
        {"q and Q in different streams",
         {"q 0 0 1 rg 1 0 0 1 5 0 cm", "BT /F1 12 Tf 20 150 Td (Blue) Tj ET Q BT /F1 12 Tf 20 130 Td (Black) Tj ET"}},
        {"all of them, three times over",
         {"q 0 0 1 rg BT /F1 12 Tf 20 150 Td [(Split) -250 (operands)]", "TJ 0 -20 Td (Across)",
          "Tj ( streams) Tj ET Q BT /F1 12 Tf 20 110 Td", "(Whole) Tj ET"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        std::vector<std::string> streams = c.streams;
        streams.push_back(kSecretLine);
        folder.writeFile("in.pdf", pdfWithContentStreams(streams));
        const auto in = folder.file("in.pdf"), out = folder.file("out.pdf");
        {
            VTQPDFDocument doc;
            ASSERT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
            VTQPDFPage page(&doc, 0);
            page.ParseContent();
            addMark(vtq::ctx(), doc.GetDocument(), page.GetPageDict(), kSecretArea, {0, 0, 0});
            ASSERT_EQ(page.ApplyRedaction(), 1);
            ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
        }
        EXPECT_TRUE(qpdfCheck(out));
        std::vector<std::string> expected = texts(popplerWords(in));
        expected.erase(std::find(expected.begin(), expected.end(), "SECRET"));
        EXPECT_EQ(texts(popplerWords(out)), expected);
        // The mark's own fill, with the pixel its edge shades.
        const fz_rect topDown = {kSecretArea.x0 - 1, 200 - kSecretArea.y1 - 1, kSecretArea.x1 + 1, 200 - kSecretArea.y0 + 1};
        EXPECT_EQ(pixelsChangedOutside(renderFirstPage(folder, in, "before"), renderFirstPage(folder, out, "after"),
                                       {topDown}),
                  0);
    }
}

}  // namespace
}  // namespace orlo::test
