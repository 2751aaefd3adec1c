// Path objects read from mutool-made pages, checked against `mutool draw -F trace`.

#include "../input/InputFixtures.h"
#include "PathFixtures.h"
#include "page/PageFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"

#include <gtest/gtest.h>

#include <cmath>

using nimbra::base::PathGroup;
using nimbra::base::PDFManager;
using nimbra::base::PDFPath;
using nimbra::base::Rect;

namespace orlo::test {
namespace {

class PathObjectsTest : public InputTest {
protected:
    std::vector<PathObject> pathsOf(const std::filesystem::path& pdf, bool recompose = false)
    {
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        EXPECT_NE(PDFManager::load_page(0), nullptr);
        return PDFPath::get_path_objects_from_page(PDFManager::get_page(), recompose);
    }
    // Every path's points against the trace's, in content order.
    void expectTraced(const std::filesystem::path& pdf, const std::vector<PathObject>& paths)
    {
        std::vector<std::vector<Point>> traced = tracePaths(pdf);
        ASSERT_EQ(paths.size(), traced.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(i);
            std::vector<Point> ours = pathPoints(paths[i]);
            ASSERT_EQ(ours.size(), traced[i].size());
            for (size_t k = 0; k < ours.size(); ++k) {
                EXPECT_NEAR(ours[k].x, traced[i][k].x, 0.01);
                EXPECT_NEAR(ours[k].y, traced[i][k].y, 0.01);
            }
        }
    }
    static void expectRect(const Rect& r, const Rect& expected, float tolerance = 0.01f)
    {
        EXPECT_NEAR(r.x0, expected.x0, tolerance);
        EXPECT_NEAR(r.y0, expected.y0, tolerance);
        EXPECT_NEAR(r.x1, expected.x1, tolerance);
        EXPECT_NEAR(r.y1, expected.y1, tolerance);
    }
};

TEST_F(PathObjectsTest, RectanglesBarsAndDotsAsTheTraceDrawsThem)
{
    auto pdf = folder.makePdfFromPages("shapes.pdf", {"%%MediaBox 0 0 300 300\n"
                                                      "0 0 1 rg 10 10 50 50 re f\n"
                                                      "1 0 0 rg 100 10 50 2 re f\n"
                                                      "0 g 200 10 2 2 re f\n"
                                                      "10 100 m 60 100 l 60 150 l 10 150 l f\n"
                                                      "0.5 g 10 200 m 20 250 l 40 205 l 60 260 l 80 210 l 95 240 l "
                                                      "110 200 l h f\n"
                                                      "1 0 0 RG 3 w 100 290 m 200 290 l S\n"
                                                      "q 2 0 0 2 0 0 cm 1 w 100 120 m 100 140 l S Q\n"
                                                      "q 2 0 0 1 0 0 cm 1 w 10 280 m 10 290 l S Q\n"});
    std::vector<PathObject> paths = pathsOf(pdf);
    ASSERT_EQ(paths.size(), 8u);
    expectTraced(pdf, paths);
    struct Expected {
        int kind;
        bool fill;
        bool stroke;
        float width;
    } expected[] = {
        {nimbra::base::kRectangle, true, false, 0},  {nimbra::base::kSegment, true, false, 0},
        {nimbra::base::kDot, true, false, 0},        {nimbra::base::kRectangle, true, false, 0},
        {nimbra::base::kOtherPath, true, false, 0},  {nimbra::base::kSegment, false, true, 3},
        {nimbra::base::kSegment, false, true, 2},    {nimbra::base::kSegment, false, true, 2},
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paths[i].kind, expected[i].kind);
        EXPECT_EQ(paths[i].fill_enabled, expected[i].fill);
        EXPECT_EQ(paths[i].stroke_enabled, expected[i].stroke);
        EXPECT_NEAR(paths[i].stroke_width, expected[i].width, 1e-4);
        EXPECT_FALSE(paths[i].even_odd);
    }
    // A PDF rectangle is a move, three lines, the closing line and a close.
    EXPECT_EQ(paths[0].commands.size(), 6u);
    expectRect(paths[0].rect, {10, 240, 60, 290});
    EXPECT_EQ(paths[0].fill_color, (nimbra::base::Color{0, 0, 255, 255}));
    EXPECT_EQ(paths[5].stroke_color, (nimbra::base::Color{255, 0, 0, 255}));
    // Stroke bounds include half the width.
    expectRect(paths[5].rect, {98.5f, 8.5f, 201.5f, 11.5f});
}

TEST_F(PathObjectsTest, ATurnedPageGivesTurnedDisplayCoordinates)
{
    auto pdf = folder.makePdfFromPages("turned.pdf", {"%%MediaBox 0 0 300 200\n%%Rotate 90\n"
                                                      "10 20 50 30 re f\n1 w 100 150 m 250 150 l S\n"});
    std::vector<PathObject> paths = pathsOf(pdf);
    ASSERT_EQ(paths.size(), 2u);
    expectTraced(pdf, paths);
    // Displayed 200 wide and 300 high: user (x, y) lands at (y, x) from the top left.
    expectRect(paths[0].rect, {20, 10, 50, 60});
    EXPECT_EQ(PDFPath::get_line_segment_type(paths[1]), nimbra::base::kSegmentVertical);
}

TEST_F(PathObjectsTest, AScaledFormOnAShiftedCropBoxLandsWherePdfPlacesIt)
{
    // The form doubles what it draws and clips its square to a quarter; the page shows its
    // crop box from 100, 100.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 500] /CropBox [100 100 400 400] "
        "/Resources << /XObject << /Fm 5 0 R >> >> /Contents 4 0 R >>",
        streamObject("", "q 1 0 0 1 150 150 cm /Fm Do Q 0 0 1 rg 300 300 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [2 0 0 2 0 0]",
                     "0 g 0 0 40 40 re f q 0 0 20 20 re W n 1 0 0 rg 0 0 40 40 re f Q"),
    };
    auto pdf = makeRawPdf(folder, "form.pdf", objects);
    std::vector<PathObject> paths = pathsOf(pdf);
    ASSERT_EQ(paths.size(), 3u);
    // Form space (x, y) is user (2x + 150, 2y + 150), displayed at (2x + 50, 250 - 2y).
    expectRect(paths[0].rect, {50, 170, 130, 250});
    // The trace draws the same square (our outline is the form's clip result, so compare bounds).
    std::vector<std::vector<Point>> traced = tracePaths(pdf);
    ASSERT_EQ(traced.size(), 3u);
    for (const Point& p : traced[0]) {
        EXPECT_TRUE(std::fabs(p.x - 50) < 0.01 || std::fabs(p.x - 130) < 0.01) << p.x;
        EXPECT_TRUE(std::fabs(p.y - 170) < 0.01 || std::fabs(p.y - 250) < 0.01) << p.y;
    }
    // The clip goes the outline's road: the red square is cut to the quarter the clip leaves,
    // not to where the clip's raw user coordinates would fall.
    EXPECT_EQ(paths[1].fill_color, (nimbra::base::Color{255, 0, 0, 255}));
    expectRect(paths[1].rect, {50, 210, 90, 250});
    EXPECT_NEAR(enclosedArea(paths[1]), 40 * 40, 0.1);
    EXPECT_TRUE(paths[1].clip_paths.empty());  // the clipped outline stands for its clip
    // The page's own square after the form, shifted by the crop box only.
    expectRect(paths[2].rect, {200, 90, 210, 100});
}

TEST_F(PathObjectsTest, ClippingCutsTheOutline)
{
    auto pdf = folder.makePdfFromPages(
        "clipped.pdf", {"%%MediaBox 0 0 300 300\n"
                        "q 0 0 50 300 re W n 0 0 100 100 re f Q\n"                      // left half
                        "q 0 0 300 300 re W n 150 150 m 150 177.6 127.6 200 100 200 c "  // a circle in a
                        "72.4 200 50 177.6 50 150 c 50 122.4 72.4 100 100 100 c "        // larger clip
                        "127.6 100 150 122.4 150 150 c f Q\n"
                        "q 0 0 300 300 re W n 2 w 10 250 m 200 250 l S Q\n"              // an open rule
                        "q 0 0 300 300 re W n 200 200 m 250 200 l 250 250 l f Q\n"       // an L as a triangle
                        "q 0 0 300 300 re W n 200 0 100 100 re 220 20 60 60 re f* Q\n"  // even-odd frame
                        "q 0 0 300 300 re W n 0 200 100 100 re 20 220 60 60 re f Q\n"}); // non-zero frame
    std::vector<PathObject> paths = pathsOf(pdf);
    ASSERT_EQ(paths.size(), 6u);
    // The square's left half, in straight edges.
    expectRect(paths[0].rect, {0, 200, 50, 300});
    EXPECT_NEAR(enclosedArea(paths[0]), 50 * 100, 0.1);
    for (const auto& c : paths[0].commands)
        EXPECT_TRUE(c.kind == nimbra::base::kMoveTo || c.kind == nimbra::base::kLineTo);
    EXPECT_TRUE(paths[0].clip_paths.empty());
    // The circle is flattened: at most 200 edges, no curves, its area close to pi r^2.
    EXPECT_LE(paths[1].commands.size(), 201u);
    for (const auto& c : paths[1].commands)
        EXPECT_NE(c.kind, nimbra::base::kCurveTo);
    EXPECT_NEAR(enclosedArea(paths[1]), 3.14159 * 50 * 50, 60);
    // An open rule encloses nothing and stays as drawn, with its clip.
    EXPECT_EQ(paths[2].commands.size(), 2u);
    EXPECT_EQ(paths[2].clip_paths.size(), 1u);
    EXPECT_EQ(paths[2].kind, nimbra::base::kSegment);
    // The L's three points enclose a triangle.
    EXPECT_NEAR(enclosedArea(paths[3]), 50 * 50 / 2.0, 0.1);
    // Even-odd keeps the frame's hole; non-zero with both squares wound alike fills it.
    EXPECT_TRUE(paths[4].even_odd);
    EXPECT_NEAR(enclosedArea(paths[4]), 100 * 100 - 60 * 60, 0.1);
    EXPECT_FALSE(paths[5].even_odd);
    EXPECT_NEAR(enclosedArea(paths[5]), 100 * 100, 0.1);
}

TEST_F(PathObjectsTest, DottedRulesAreRecomposed)
{
    std::string sixty, fifteen;
    for (int i = 0; i < 60; ++i)
        sixty += std::to_string(20 + 3 * i) + " 250 m " + std::to_string(21 + 3 * i) + " 250 l S\n";
    for (int i = 14; i >= 0; --i)  // drawn right to left
        fifteen += std::to_string(20 + 3 * i) + " 150 m " + std::to_string(21 + 3 * i) + " 150 l S\n";
    auto pdf = folder.makePdfFromPages("dotted.pdf", {"%%MediaBox 0 0 300 300\n1 w\n" + sixty + fifteen +
                                                      "10 10 100 100 re S\n250 10 m 250 100 l S\n"});
    std::vector<PathObject> raw = pathsOf(pdf);
    ASSERT_EQ(raw.size(), 77u);
    expectTraced(pdf, raw);
    PDFManager::close_page(PDFManager::get_page());
    PDFManager::close_document();

    std::vector<PathObject> paths = pathsOf(pdf, true);
    // The paths that are no short pieces first, then the rows from the top: the sixty dots as
    // one dotted line, the fifteen pieces as they are, left to right.
    ASSERT_EQ(paths.size(), 2u + 1u + 15u);
    EXPECT_EQ(paths[0].kind, nimbra::base::kSegment);
    EXPECT_EQ(paths[1].kind, nimbra::base::kRectangle);
    const PathObject& dotted = paths[2];
    EXPECT_EQ(dotted.kind, nimbra::base::kDottedSegment);
    EXPECT_EQ(dotted.commands.size(), 120u);
    // Stroke bounds reach half the width beyond every end.
    expectRect(dotted.rect, {19.5f, 49.5f, 198.5f, 50.5f});
    for (size_t i = 3; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i].kind, nimbra::base::kSegment);
        EXPECT_NEAR(paths[i].rect.x0, 19.5f + 3 * (float)(i - 3), 0.01);
    }

    // The page's groups in order of their first path: each dotted rule recomposed in its own
    // group, then the frame and the rule.
    std::vector<PathGroup> groups = PDFManager::get_path_groups_from_page();
    ASSERT_EQ(groups.size(), 4u);
    ASSERT_EQ(groups[0].paths.size(), 1u);
    EXPECT_EQ(groups[0].paths[0].kind, nimbra::base::kDottedSegment);
    expectRect(groups[0].rect, {19.5f, 49.5f, 198.5f, 50.5f});
    EXPECT_EQ(groups[1].paths.size(), 15u);
    EXPECT_EQ(groups[2].paths[0].kind, nimbra::base::kRectangle);
    EXPECT_EQ(groups[3].paths[0].kind, nimbra::base::kSegment);
}

TEST_F(PathObjectsTest, PathsOfNoPageOrWithoutSegments)
{
    EXPECT_TRUE(PDFPath::get_path_objects_from_page(nullptr, true).empty());
    EXPECT_TRUE(PDFPath::get_path_groups_from_page(nullptr).empty());
    auto pdf = folder.makePdfFromPages("empty.pdf", {"%%MediaBox 0 0 300 300\nBT ET\n"});
    EXPECT_TRUE(pathsOf(pdf).empty());
    EXPECT_TRUE(PDFManager::get_path_groups_from_page().empty());
}

}  // namespace
}  // namespace orlo::test
