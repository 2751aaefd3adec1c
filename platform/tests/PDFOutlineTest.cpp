/*
 * Exercises outline reading, tree editing and writing against a small PDF built in memory. The
 * read tests save that text to a temporary folder, open it and compare labels, destinations and
 * nesting with the source objects; one rewires links first so the outline refers back to itself.
 * The tree test needs no document and checks which moves are accepted and where items land. The
 * write test moves a source's items into a new document with reordered pages, then inspects the
 * result through external tools.
 */
#include "platform/pdf/PDFDocument.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using namespace orlo;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

// Three pages; "Chapter 1" goes to page 1 at (10, 700) and holds "Section 1.1", a named
// destination on page 2; "Über ☃" (a UTF-16 title) is a go-to action to page 3.
const std::string kOutlinedPdf =
    "%PDF-1.7\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Dests << /sec [4 0 R /Fit] >> >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >> endobj\n"
    "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >> endobj\n"
    "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >> endobj\n"
    "10 0 obj << /Type /Outlines /First 11 0 R /Last 13 0 R /Count 2 >> endobj\n"
    "11 0 obj << /Title (Chapter 1) /Parent 10 0 R /Next 13 0 R /First 12 0 R /Last 12 0 R /Count 1"
    " /Dest [3 0 R /XYZ 10 700 null] >> endobj\n"
    "12 0 obj << /Title (Section 1.1) /Parent 11 0 R /Dest /sec >> endobj\n"
    "13 0 obj << /Title <FEFF00DC00620065007200202603> /Parent 10 0 R /Prev 11 0 R"
    " /A << /S /GoTo /D [5 0 R /FitH 500] >> >> endobj\n"
    "trailer << /Root 1 0 R >>\n%%EOF\n";

// Writes the text under a fixed name in the caller's folder and opens it from there. The text has
// no cross-reference table, so opening relies on the reader finding the objects itself, and
// callers may pass edited text without correcting any byte offsets.
std::shared_ptr<PDFDocument> openOutlined(const FixtureFolder& folder, const std::string& pdf = kOutlinedPdf)
{
    folder.writeFile("outlined.pdf", pdf);
    return PDFDocument::open(QString::fromStdString(folder.file("outlined.pdf").string()));
}

}  // namespace

TEST(PDFOutlineRead, ItemsLabelsAndDestinations)
{
    FixtureFolder folder;
    const auto doc = openOutlined(folder);
    ASSERT_TRUE(doc);
    const auto root = doc->outlineRoot();
    ASSERT_TRUE(root);
    // The same object must come back, since callers edit the tree in place and a fresh copy on
    // each call would lose their changes.
    EXPECT_EQ(doc->outlineRoot(), root) << "read once";
    ASSERT_EQ(root->numberOfChildren(), 2);

    const auto chapter = root->childAtIndex(0);
    EXPECT_EQ(chapter->label(), "Chapter 1");
    EXPECT_EQ(chapter->destinationPage(), doc->pageAtIndex(0));
    EXPECT_EQ(chapter->destinationPoint(), QPointF(10, 700));
    EXPECT_EQ(chapter->parent(), root);
    ASSERT_EQ(chapter->numberOfChildren(), 1);
    EXPECT_EQ(chapter->childAtIndex(0)->label(), "Section 1.1");
    // The item holds only the name /sec; the catalog's /Dests entry maps it to object 4, the
    // second page.
    EXPECT_EQ(chapter->childAtIndex(0)->destinationPage(), doc->pageAtIndex(1));

    const auto last = root->childAtIndex(1);
    // After the FEFF byte-order mark the title is UTF-16: 00DC is Ü and 2603 is the snowman.
    EXPECT_EQ(last->label(), QString::fromUtf8("Über ☃"));
    EXPECT_EQ(last->destinationPage(), doc->pageAtIndex(2));
    // /FitH gives just a top coordinate, 500, so the missing left one is reported as 0.
    EXPECT_EQ(last->destinationPoint(), QPointF(0, 500));
    EXPECT_FALSE(root->childAtIndex(2));

    // Without an outline the root is null, not an empty item, so callers must test it before use.
    EXPECT_FALSE(PDFDocument::open(QString::fromStdString(folder.makePdf("plain.pdf").string()))->outlineRoot());
    EXPECT_FALSE(PDFDocument::create()->outlineRoot());
}

TEST(PDFOutlineRead, ALoopInTheFileEndsTheWalk)
{
    std::string looped = kOutlinedPdf;
    // The last item's successor is the first again, and the section holds its own chapter.
    looped.replace(looped.find("/Prev 11 0 R"), 12, "/Next 11 0 R");
    looped.replace(looped.find("/Parent 11 0 R /Dest /sec"), 25, "/First 11 0 R /Dest /sec  ");
    FixtureFolder folder;
    const auto doc = openOutlined(folder, looped);
    ASSERT_TRUE(doc);
    const auto root = doc->outlineRoot();
    ASSERT_TRUE(root);
    // The walk takes objects 11 and 13, then meets 11 again and stops, leaving two children.
    EXPECT_EQ(root->numberOfChildren(), 2);
    EXPECT_EQ(root->childAtIndex(0)->numberOfChildren(), 1);
    // The section's first child is its own chapter, already being read, so it is dropped.
    EXPECT_EQ(root->childAtIndex(0)->childAtIndex(0)->numberOfChildren(), 0);
}

TEST(PDFOutlineTree, MovingItemsKeepsOneParentAndNoLoops)
{
    auto root = PDFOutline::create();
    auto a = PDFOutline::create();
    auto b = PDFOutline::create();
    auto other = PDFOutline::create();
    ASSERT_TRUE(root->insertChild(a, 0));
    ASSERT_TRUE(root->insertChild(b, 0));
    EXPECT_EQ(root->childAtIndex(0), b);
    // With two children, index 3 lies beyond the end and is refused rather than clamped.
    EXPECT_FALSE(root->insertChild(PDFOutline::create(), 3));
    EXPECT_FALSE(root->insertChild(nullptr, 0));

    // Moving into another parent takes it from the first.
    ASSERT_TRUE(other->insertChild(a, 0));
    EXPECT_EQ(root->numberOfChildren(), 1);
    EXPECT_EQ(a->parent(), other);
    // Moving within the same parent.
    ASSERT_TRUE(root->insertChild(a, 1));
    // The index counts positions before the item is taken out: root holds b, a, so 2 means the end
    // and the order becomes a, b.
    ASSERT_TRUE(root->insertChild(b, 2));
    EXPECT_EQ(root->childAtIndex(0), a);
    EXPECT_EQ(root->childAtIndex(1), b);

    // An item cannot go under itself or its descendants.
    ASSERT_TRUE(a->insertChild(other, 0));
    // The chain is now root, a, other. Putting a or root under other would close a ring, so the
    // whole ancestor line has to be checked, not just the direct parent.
    EXPECT_FALSE(other->insertChild(a, 0));
    EXPECT_FALSE(a->insertChild(a, 0));
    EXPECT_FALSE(other->insertChild(root, 0));

    b->removeFromParent();
    EXPECT_FALSE(b->parent());
    EXPECT_EQ(root->numberOfChildren(), 1);
}

TEST(PDFOutlineWrite, ItemsOfASourceGoWithTheirPages)
{
    FixtureFolder folder;
    const auto source = openOutlined(folder);
    ASSERT_TRUE(source);
    const auto sourceRoot = source->outlineRoot();

    // The way the merge builds its result: pages 3 and 1 of the source, then its top-level items.
    const auto result = PDFDocument::create();
    ASSERT_TRUE(result->insertPage(source->pageAtIndex(2), 0));
    ASSERT_TRUE(result->insertPage(source->pageAtIndex(0), 1));
    auto root = PDFOutline::create();
    // The root is attached while still empty; items added to it afterwards must still reach the
    // written file.
    result->setOutlineRoot(root);
    // The count is taken before the loop because each insert removes the item from the source.
    // Index 0 therefore always names the next one, and the source ends up empty.
    const int64_t k = sourceRoot->numberOfChildren();
    for (int64_t i = 0; i < k; ++i)
        ASSERT_TRUE(root->insertChild(sourceRoot->childAtIndex(0), i));
    EXPECT_EQ(sourceRoot->numberOfChildren(), 0);

    const auto out = folder.file("merged.pdf");
    ASSERT_TRUE(result->writeToFile(QString::fromStdString(out.string())));
    EXPECT_TRUE(qpdfCheck(out));
    // Another reader's view: each item with the written page it leads to; the section's page was
    // not written, so it leads nowhere.
    const std::string shown = runTool({"mutool", "show", out.string(), "outline"}).output;
    // Source page 1 was inserted second, so the chapter now leads to page 2; source page 3 went
    // first, so the last item leads to page 1.
    EXPECT_NE(shown.find("\"Chapter 1\"\t#page=2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Section 1.1\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"Section 1.1\"\t#page"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Über ☃\"\t#page=1"), std::string::npos) << shown;

    // Titles are text strings of PDF, never raw UTF-8.
    runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), folder.file("qdf.pdf").string()});
    // The QDF form leaves streams uncompressed and objects outside object streams, so a plain text
    // search can see the titles.
    const std::string text = folder.readFile("qdf.pdf");
    EXPECT_EQ(text.find("Über"), std::string::npos);
}
