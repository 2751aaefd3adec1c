// The edit page's rectangle helpers and the pruning of fonts that edited text no longer uses.
#include "EditPageFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// Compares the four edges exactly, with no tolerance. That works because the expected edges in
// these tests are whole numbers.
bool sameRect(const _VTQ_RECT& a, const _VTQ_RECT& b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

}  // namespace

TEST(EditHelpersTest, RectanglesAreMovedInsideThePageWithoutCrossingItsEdges)
{
    const _VTQ_RECT page {0, 0, 600, 800};
    struct Case {
        const char* name;
        _VTQ_RECT in, out;
    };
    // Rectangles are written left, bottom, right, top. A rectangle that fits the page is shifted
    // and keeps its size: in the third row the right edge 620 is 20 past 600, so left and right
    // both drop by 20 and the width stays 100. Only one larger than the page is cut, as in the
    // last row, where a height of 1000 becomes 800.
    const Case cases[] = {
        {"inside stays", {10, 10, 110, 60}, {10, 10, 110, 60}},
        {"touching the edge stays", {500, 0, 600, 50}, {500, 0, 600, 50}},
        {"past the right moves left", {520, 100, 620, 150}, {500, 100, 600, 150}},
        {"past the top moves down", {10, 780, 110, 830}, {10, 750, 110, 800}},
        {"past the bottom moves up", {10, -20, 110, 30}, {10, 0, 110, 50}},
        {"wider than the page takes its width", {-10, 10, 700, 60}, {0, 10, 600, 60}},
        {"moved and still too tall is cut", {10, -100, 110, 900}, {10, 0, 110, 800}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(ContainPageRect(page, c.in), c.out)) << c.name;
}

TEST(EditHelpersTest, QuadPointsBecomeRectanglesAndBack)
{
    std::vector<_VTQ_RECT> rects;
    // Seven points: one whole quadrilateral, the rest ignored.
    VTQ_Point2Rect(rects, {{1, 4}, {3, 4}, {1, 2}, {3, 2}, {9, 9}, {8, 8}, {7, 7}});
    ASSERT_EQ(rects.size(), 1u);
    // The four points come as top left, top right, bottom left, bottom right, so x runs from 1 to
    // 3 and y from 2 to 4.
    EXPECT_TRUE(sameRect(rects[0], {1, 2, 3, 4}));
    // Two points make no quadrilateral. The size stays 1 from the call before, so a short list
    // neither adds a rectangle nor clears the vector.
    VTQ_Point2Rect(rects, {{1, 1}, {2, 2}});
    EXPECT_EQ(rects.size(), 1u);

    std::vector<_VTQ_POINT> points;
    _VTQ_RECT bounds {0, 0, 0, 0};
    EXPECT_FALSE(GetRectPointFromRects(points, {}, bounds));
    // Each rectangle gives four points, hence eight, and the bounds are the union of both: left
    // min(1, 0) = 0, bottom min(2, 5) = 2, right max(3, 2) = 3, top max(4, 6) = 6.
    ASSERT_TRUE(GetRectPointFromRects(points, {{1, 2, 3, 4}, {0, 5, 2, 6}}, bounds));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0].x, 1);
    EXPECT_EQ(points[0].y, 4);
    EXPECT_EQ(points[3].x, 3);
    EXPECT_EQ(points[3].y, 2);
    EXPECT_TRUE(sameRect(bounds, {0, 2, 3, 6}));
    // Points on an edge count as inside, here the lower right corner.
    EXPECT_TRUE(PointInRect({0, 0, 10, 10}, {10, 0}));
    EXPECT_FALSE(PointInRect({0, 0, 10, 10}, {10.01f, 5}));
}

TEST(EditHelpersTest, AFontNoTextUsesAnyMoreLeavesThePageResourcesButNotTheDocument)
{
    FixtureFolder folder;
    // Helvetica above, Courier below: two blocks in two fonts.
    auto source = makeTextPdf(folder, "fonts.pdf",
                              "BT /F1 12 Tf 1 0 0 1 50 700 Tm (Set in Helvetica) Tj ET\n"
                              "BT /F3 10 Tf 1 0 0 1 50 400 Tm (Set in Courier) Tj ET\n");
    auto page = openForEditing(source);
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* courier = page->findWord("Courier", range);
    ASSERT_NE(courier, nullptr);
    fz_context* ctx = vtq::ctx();
    // MuPDF's dictionary lookups return borrowed references, so nothing obtained here is dropped.
    pdf_obj* fonts = pdf_dict_get(ctx, pdf_dict_get(ctx, page->page->GetPageDict(), PDF_NAME(Resources)), PDF_NAME(Font));
    pdf_obj* f3 = pdf_dict_gets(ctx, fonts, "F3");
    ASSERT_TRUE(f3);
    // The number has to be read before the pruning, because afterwards the name F3 no longer leads
    // to the object.
    const int number = pdf_to_num(ctx, f3);
    page->edit->RemoveEditArea(courier, false);
    // Runs after the removal, since F3 is in use as long as the Courier block exists.
    page->edit->CleanUnusedFont();
    EXPECT_FALSE(pdf_dict_gets(ctx, fonts, "F3"));
    EXPECT_TRUE(pdf_dict_gets(ctx, fonts, "F1")) << "the font of text still there stays";
    // Loading by number bypasses the page's resources, and unlike the lookups above it returns a
    // reference that the test must drop.
    pdf_obj* kept = pdf_load_object(ctx, page->doc->GetDocument(), number);
    EXPECT_TRUE(pdf_is_dict(ctx, kept)) << "the font object stays in the document";
    pdf_drop_obj(ctx, kept);
    auto out = folder.file("pruned.pdf");
    ASSERT_TRUE(page->save(out));
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_NE(layoutText(out).find("Set in Helvetica"), std::string::npos);
}

TEST(EditHelpersTest, FontNamesLoseTheirSubsetTagAndStyle)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ABCDEF+Arial-BoldMT", "Arial"}, {"Helvetica", "Helvetica"}, {"ABCDEF+Helvetica", "Helvetica"}, {"Times-Roman", "Times"}, {"ABCDEF+", ""}};
    for (const auto& [name, family] : cases)
        EXPECT_EQ(ClearBaseFontName(name), family) << name;
}
