/*
 * Feeds two hand-written PDFs with irregular structure to the readers of the page tree and the
 * outline and checks that they report entries as the file has them. Both files contain a loop, so
 * the tests also show that the readers come to an end. Each test loads its own document from its
 * own fixture folder and shares nothing with the other.
 */
#include "page/PageFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQStoredStructure.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

TEST(StoredStructureTest, ThePageTreeWalkListsPagesAsStoredAndEndsOnLoops)
{
    FixtureFolder folder;
    // Page 3 is listed twice; node 4 lists its own parent among its kids.
    auto pdf = makeRawPdf(folder, "tree.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R 9] /Count 3 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                           "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 2 0 R 6 0 R] /Count 2 >>",
                           "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] >>",
                           "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] >>"});
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(pdf.string().c_str(), ""), 0);
    // From the root: page 3, then node 4 with 5 and 6, where its kid 2 is an ancestor and is not
    // entered again, then 3 once more. The bare number 9 yields nothing, and /Count 3 does not cut
    // the list of four.
    EXPECT_EQ(VTQPageTreeObjectNumbers(&document), (std::vector<uint32_t> {3, 5, 6, 3}));
    EXPECT_TRUE(VTQPageTreeObjectNumbers(nullptr).empty());
}

TEST(StoredStructureTest, OutlineItemsCarryTheirEntriesAsStored)
{
    FixtureFolder folder;
    auto pdf = makeRawPdf(folder, "outline.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /Names << /Dests << /Names [(n) [3 0 R /Fit]] >> >> >>",
                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                           "<< /Type /Outlines /First 5 0 R >>",
                           "<< /Title (a) /Parent 4 0 R /Dest [3 0 R /Fit] /Next 6 0 R /First 7 0 R >>",
                           "<< /Title (b) /Type (Outlines) /Dest (n) /Next 5 0 R >>",
                           "<< /Title (c) /Parent 5 0 R /A << /S /GoTo /D (n) >> /Dest [7 /Fit] >>"});
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(pdf.string().c_str(), ""), 0);
    std::vector<VTQStoredOutlineItem> items = VTQReadStoredOutline(&document, 10, 8);
    ASSERT_EQ(items.size(), 2u);  // b's Next leads back to a
    EXPECT_EQ(items[0].title, "a");
    EXPECT_TRUE(items[0].hasParent);
    // A destination that starts with a page reference gives the page's object number, 3; one that
    // starts with a plain number, as c's does, gives that number, 7.
    EXPECT_EQ(items[0].destKind, VTQStoredOutlineItem::PageDest);
    EXPECT_EQ(items[0].destValue, 3);
    EXPECT_TRUE(items[1].typeIsOutlinesString);
    EXPECT_FALSE(items[1].hasParent);
    EXPECT_EQ(items[1].destKind, VTQStoredOutlineItem::NamedDest);
    EXPECT_EQ(items[1].destValue, 0);
    ASSERT_EQ(items[0].children.size(), 1u);
    // c has both an action and a destination, and the reader reports both.
    const VTQStoredOutlineItem& c = items[0].children[0];
    EXPECT_TRUE(c.hasAction);
    EXPECT_EQ(c.actionPage, 0);
    EXPECT_EQ(c.destKind, VTQStoredOutlineItem::NumberDest);
    EXPECT_EQ(c.destValue, 7);
    EXPECT_EQ(VTQReadStoredOutline(&document, 1, 8).size(), 1u);
}

}  // namespace
}  // namespace orlo::test
