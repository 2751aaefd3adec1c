/*
 * Checks the reading order of annotations and the HTML summary built on it. The tests go from the
 * inside out: first the comparison of two rectangles, then the sorting of a page's list, then the
 * summary of a whole document. The lists and documents come from small PDFs written to a fixture
 * folder, and each annotation's contents serve as its label in the expected results.
 */
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orlo::test::FixtureFolder;
using kittest::annotatedFile;
using kittest::qpath;
using kittest::rect;
using kittest::square;

namespace {

// Turns a sorted list into labels that can be compared in one step. A null entry becomes "(none)",
// so its place in the order shows up too.
std::vector<std::string> contentsOf(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
{
    std::vector<std::string> names;
    for (const auto& annotation : annotations)
        names.push_back(annotation ? annotation->contents().toStdString() : "(none)");
    return names;
}

}  // namespace

TEST(AnnotationSummary, CompareLooksAtTheLowerLeftCornersWithATolerance)
{
    struct Case {
        const char* name;
        QRectF first, second;
        int64_t expected;
    };
    // 1 means the first rectangle comes before the second; 0 covers both "after" and "equal". Page
    // y grows upwards, so the higher corner wins: 500.02 against 500 differs by more than 0.01 and
    // decides. 500.005 against 500 doesn't, so x decides, and x has the same tolerance: 10 against
    // 10.005 gives 0.
    const std::vector<Case> cases = {
        {"higher on the page", {300, 500, 10, 10}, {10, 400, 10, 10}, 1},
        {"lower on the page", {10, 400, 10, 10}, {300, 500, 10, 10}, 0},
        {"higher by just over the tolerance", {300, 500.02, 10, 10}, {10, 500, 10, 10}, 1},
        {"higher by less than the tolerance, further left", {10, 500.005, 10, 10}, {300, 500, 10, 10}, 1},
        {"higher by less than the tolerance, further right", {300, 500.005, 10, 10}, {10, 500, 10, 10}, 0},
        {"same height, left by less than the tolerance", {10, 500, 10, 10}, {10.005, 500, 10, 10}, 0},
        {"same origin", {10, 500, 10, 10}, {10, 500, 90, 90}, 0},
        {"the top edges take no part", {10, 500, 10, 200}, {300, 501, 10, 10}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPDFDocument::compareRect1(c.first, c.second), c.expected) << c.name;
}

// Reading order over the page's annotations: rows from the top, left to right within 0.01 of a
// row, equal corners in the page's order, a missing entry at the origin.
TEST(AnnotationSummary, SortPutsAnnotationsInReadingOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> annotations;
        bool withMissing;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"rows from the top", {square(50, 100, "c"), square(50, 700, "a"), square(50, 400, "b")}, false, {"a", "b", "c"}},
        {"lower edges 0.005 apart read left to right",
         {square(300, 500, "right"), square(50, 500.005, "left")}, false, {"left", "right"}},
        {"the same corner keeps the page's order",
         {square(50, 500, "first"), square(50, 500, "second"), square(50, 500, "third")}, false,
         {"first", "second", "third"}},
        {"a missing entry counts as the origin",
         {square(0, 10, "above the origin"), square(300, 600, "top")}, true, {"top", "above the origin", "(none)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // The indices of the annotations on the single page, in list order; that is the order
        // which equal corners have to keep.
        std::vector<int> all;
        for (size_t i = 0; i < c.annotations.size(); ++i)
            all.push_back(int(i));
        auto document = TPDFDocument::createWithURL(qpath(annotatedFile(folder, {all}, c.annotations)));
        auto page = document->pageAtIndex(0);
        ASSERT_TRUE(page && page->annotations());
        auto list = *page->annotations();
        ASSERT_EQ(list.size(), c.annotations.size());
        // Put at the front, so it can't end up last by chance: the origin lies below the corner at
        // height 10, which sorts before it.
        if (c.withMissing)
            list.insert(list.begin(), nullptr);
        EXPECT_EQ(contentsOf(TPDFDocument::sortAnnotations(list)), c.expected);
    }
}

// The summary lists comments in reading order page by page, with the marked text of markups
// and the contents of the others, escaped; pages with nothing to list get no heading.
TEST(AnnotationSummary, SummaryHTMLOfCommentsLinksAndFields)
{
    FixtureFolder folder;
    const std::string quads = " /QuadPoints [50 520 200 520 50 500 200 500]";
    // The page lists passed to annotatedFile refer to these by index, so a new entry in the middle
    // shifts them. 18 0 R has to be the object number of the extra string "(marked <words>)";
    // check it when pages or annotations are added.
    const std::vector<std::string> annotations = {
        // page 1
        "/Subtype /Text " + rect(300, 700, 320, 720) + " /Contents (Second note)",
        "/Subtype /Text " + rect(50, 700.005, 70, 720) + " /Contents (First <b>note</b> & more)",
        "/Subtype /Highlight " + rect(50, 500, 200, 520) + quads +
            " /Contents (not shown) /VTQKEY_VTQMARKUP_TEXT 18 0 R",
        "/Subtype /Highlight " + rect(50, 400, 200, 420) + " /QuadPoints [50 420 200 420 50 400 200 400]" +
            " /Contents (not shown either)",
        "/Subtype /Link " + rect(50, 300, 200, 320) + " /Contents (a link) /A << /S /URI /URI (https://example.org) >>",
        "/Subtype /Widget /FT /Tx /T (name) " + rect(50, 200, 200, 220) + " /Contents (a field)",
        "/Subtype /Ink " + rect(50, 100, 200, 150) + " /InkList [[60 110 190 140]] /vtqhandwriteType 1 /Contents (signed)",
        "/Subtype /Ink " + rect(50, 50, 200, 90) + " /InkList [[60 60 190 80]] /Contents (ink note)",
        // page 2
        "/Subtype /Link " + rect(50, 300, 200, 320) + " /A << /S /URI /URI (https://example.org) >>",
        "/Subtype /Widget /FT /Tx /T (other) " + rect(50, 200, 200, 220),
        // page 4
        square(50, 100, "x > y"),
    };
    const auto file = annotatedFile(folder, {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9}, {}, {10}}, annotations,
                                    {"(marked <words>)"});
    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_EQ(document->pageCount(), 4u);
    const auto summary = document->summaryHTML();
    ASSERT_TRUE(summary);
    // On page 1 the heights 700.005 and 700 count as one row, so the note at x = 50 comes first.
    // The second highlight has no marked text and gives only its heading, not its contents. The
    // link, the field and the ink with /vtqhandwriteType 1 are left out although they have
    // contents. Page 2 holds just a link and a field and page 3 is empty, so neither gets a
    // heading.
    EXPECT_EQ(summary->toStdString(),
              "<strong>PAGE 1:</strong></br></br>"
              "Note</br>First &lt;b&gt;note&lt;/b&gt; &amp; more</br></br>"
              "Note</br>Second note</br></br>"
              "Highlight</br>marked &lt;words&gt;</br></br>"
              "Highlight</br>"
              "Freehand</br>ink note</br></br>"
              "<strong>PAGE 4:</strong></br></br>"
              "Square</br>x &gt; y</br></br>");
    // Reading the annotations for the summary must not count as a change to the document.
    EXPECT_FALSE(document->isNewModified());
}

TEST(AnnotationSummary, NothingToSummarise)
{
    FixtureFolder folder;
    auto plain = TPDFDocument::createWithURL(qpath(folder.makePdf("plain.pdf", 2)));
    const auto summary = plain->summaryHTML();
    // An empty summary and no summary are different results: a loaded document without comments
    // gives an empty string, one that failed to load gives no value.
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isEmpty());
    auto unloaded = TPDFDocument::createWithURL(qpath(folder.file("missing.pdf")));
    EXPECT_FALSE(unloaded->summaryHTML());
}
