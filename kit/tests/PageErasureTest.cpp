// Erasing page content under a rectangle: the words and annotations under it leave the page and
// every saved file, the rest stays.
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

#include <gtest/gtest.h>

using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

std::string text(TPDFPage& page) { return page.string().value_or(QString()).simplified().toStdString(); }

// "SECRET" under a link at (73, 245)-(124.5, 262), a highlight far from it.
std::filesystem::path markedFile(const FixtureFolder& folder, const std::string& extra = "")
{
    const std::string content = "BT /F1 12 Tf 40 250 Td (Alpha SECRET Omega) Tj ET" + extra;
    return kittest::pagesFile(
        folder, "marked.pdf",
        {"/MediaBox[0 0 300 300]/Resources<</Font<</F1 100 0 R>>>>/Contents 101 0 R/Annots[102 0 R 103 0 R]"},
        {"<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>",
         "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream",
         "<</Type/Annot/Subtype/Link/Rect[80 248 110 258]/Contents(link)>>",
         "<</Type/Annot/Subtype/Highlight/Rect[200 200 290 290]/QuadPoints[200 290 290 290 200 200 290 200]/C[1 1 0]>>"});
}

}  // namespace

// Saved over the file it was read from, which would otherwise take an appended update, the file
// holds the erased word nowhere.
TEST(PageErasure, ContentUnderTheRectangleLeavesThePageAndTheFile)
{
    FixtureFolder folder;
    const auto file = markedFile(folder);
    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 2u);
    ASSERT_EQ(text(*page), "Alpha SECRET Omega");

    // Given with the corners the other way round: the same area.
    EXPECT_TRUE(page->erasureRedactFromRect(QRectF(QPointF(124.5, 262), QPointF(73, 245))));
    EXPECT_EQ(text(*page), "Alpha Omega");
    ASSERT_TRUE(page->annotations());
    ASSERT_EQ(page->annotations()->size(), 1u);
    EXPECT_EQ(page->annotations()->front()->type(), QStringLiteral("Highlight"));
    EXPECT_TRUE(document->isNewModified());

    ASSERT_TRUE(document->writeToURL(qpath(file)));
    EXPECT_TRUE(qpdfCheck(file));
    // One revision: an update appended to the old bytes would keep the old content in the file.
    const std::string saved = kittest::readBytes(file);
    EXPECT_EQ(saved.find("%%EOF"), saved.rfind("%%EOF"));
    std::string words;
    for (const auto& w : orlo::test::popplerWords(file))
        words += w.text + " ";
    EXPECT_EQ(words, "Alpha Omega ");
    const auto plain = folder.file("plain.pdf");
    runTool({"qpdf", "--qdf", "--object-streams=disable", "--preserve-unreferenced", file.string(), plain.string()});
    const std::string bytes = folder.readFile("plain.pdf");
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    EXPECT_EQ(bytes.find("/Link"), std::string::npos);
    EXPECT_NE(bytes.find("/Highlight"), std::string::npos);
}

// Nothing to erase with, or something under the rectangle that cannot be removed (an image too
// large to decode): false, and the page and the document stay as they were.
TEST(PageErasure, RefusedErasureChangesNothing)
{
    struct Case {
        const char* name;
        QRectF rect;
        std::string extra;
    };
    const std::vector<Case> cases = {
        {"an empty rectangle", QRectF(73, 245, 0, 17), ""},
        {"an image past the decoding cap", QRectF(73, 245, 51.5, 17),
         " q 200 0 0 200 50 50 cm BI /W 20000 /H 20000 /CS /RGB /BPC 8 /F /AHx ID 00> EI Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(markedFile(folder, c.extra)));
        ASSERT_TRUE(document);
        auto page = document->pageAtIndex(0);
        EXPECT_FALSE(page->erasureRedactFromRect(c.rect));
        EXPECT_EQ(text(*page), "Alpha SECRET Omega");
        ASSERT_TRUE(page->annotations());
        EXPECT_EQ(page->annotations()->size(), 2u);
        EXPECT_FALSE(document->isNewModified());
    }
    TPDFPage loose;
    EXPECT_FALSE(loose.erasureRedactFromRect(QRectF(0, 0, 10, 10)));
}
