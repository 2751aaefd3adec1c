/*
 * Checks the geometry of markup annotations, such as line endings, callouts, quads and ink
 * strokes, and the border entries that are kept in two places. Loaded turns a list of dictionary
 * fragments into a one-page PDF and loads an annotation for each fragment, so an expectation can
 * be matched to its fragment by index. The readers are tried on malformed entries first, and the
 * setters then change the same annotations. After saving, qpdf prints single objects, which shows
 * the exact arrays that were written.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// Annotations of one dictionary each, read through a loaded page.
struct Loaded {
    // The order of the members matters: they are destroyed from last to first, so the annotations
    // go before the page and document they came from, and the folder goes last.
    FixtureFolder folder;
    OpenPage open;
    std::vector<std::unique_ptr<VTQPDFAnnotation>> annots;

    explicit Loaded(const std::vector<std::string>& entries)
    {
        std::vector<std::string> objects;
        std::string listed;
        for (size_t i = 0; i < entries.size(); ++i) {
            objects.push_back("<< /Type /Annot /Rect [0 0 10 10] " + entries[i] + " >>");
            // The fragments become objects 5, 6 and so on, so at(0) is object 5. The qpdf checks
            // rely on this numbering.
            listed += std::to_string(5 + i) + " 0 R ";
        }
        open = openPage(annotPdf(folder, "in.pdf", objects, listed));
        for (size_t i = 0; i < entries.size(); ++i)
            annots.emplace_back(VTQPDFAnnotation::LoadAnnotation(open.page.get(), static_cast<int>(i)));
    }
    // An index past the end throws instead of reading beyond the vector.
    VTQPDFAnnotation& at(size_t i) { return *annots.at(i); }
};

}  // namespace

TEST(MarkupGeometry, LineEndingsCalloutsAndQuadPoints)
{
    Loaded l({"/Subtype /Line /LE [/openarrow /None]", "/Subtype /Line /LE [/A /B /C]", "/Subtype /FreeText /LE /Diamond",
              "/Subtype /FreeText /CL [1 2 3 4 5]", "/Subtype /Highlight /QuadPoints [1 2 3 4 5 6 7 8 9]"});
    EXPECT_EQ(l.at(0).GetLineHeadType(), VTQ_LINETYPE_UNKNOWN) << "case matters";
    EXPECT_EQ(l.at(0).GetLineTailType(), VTQ_LINETYPE_NONE);
    EXPECT_EQ(l.at(1).GetLineHeadType(), VTQ_LINETYPE_UNKNOWN) << "three names";
    EXPECT_EQ(l.at(2).GetLineHeadType(), VTQ_LINETYPE_UNKNOWN) << "a single name";
    EXPECT_EQ(l.at(2).GetFreetextLineEnding(), VTQ_LINETYPE_DIAMOND);
    EXPECT_EQ(l.at(0).GetFreetextLineEnding(), VTQ_LINETYPE_UNKNOWN) << "an array is no single ending";
    EXPECT_TRUE(l.at(3).GetFreetextCallout().empty());
    // Passing null asks for the count alone. Nine numbers hold four whole points, and the ninth
    // number is dropped.
    EXPECT_EQ(l.at(4).GetQuadPoints(nullptr), 4) << "an odd last number is ignored";

    VTQPDFAnnotation& line = l.at(0);
    // The numeric checks below pin the enum values, 1 for the open arrow and 9 for the slash.
    ASSERT_EQ(line.SetLineType(VTQ_LINETYPE_OPENARROW, VTQ_LINETYPE_SLASH), 1);
    EXPECT_EQ(line.GetLineHeadType(), 1);
    EXPECT_EQ(line.GetLineTailType(), 9);
    // A refused type returns 0, but the earlier endings are lost as well: /LE is now an empty
    // array, and both this reader and the qpdf output below expect that.
    EXPECT_EQ(line.SetLineType(VTQ_LINETYPE_CIRCLE, static_cast<VTQ_LINETYPE>(12)), 0);
    EXPECT_EQ(line.GetLineHeadType(), -1) << "left as an empty array";
    ASSERT_EQ(line.SetLinePoint({1, 2}, {3, 4}), 1);
    _VTQ_POINT a, b;
    ASSERT_EQ(line.GetLinePoint(&a, &b), 1);
    EXPECT_EQ(b.y, 4);
    // The points still hold 1, 2, 3 and 4 from the call before, so a sum of 0 proves that the
    // reader reset them.
    EXPECT_EQ(l.at(2).GetLinePoint(&a, &b), 0);
    EXPECT_EQ(a.x + b.y, 0) << "zeros without /L";

    VTQPDFAnnotation& text = l.at(2);
    // A callout of four points is refused and one of three is stored.
    EXPECT_EQ(text.SetFreetextCallout({{1, 1}, {2, 2}, {3, 3}, {4, 4}}), 0);
    ASSERT_EQ(text.SetFreetextCallout({{1, 1}, {2, 2}, {3, 3}}), 1);
    EXPECT_EQ(text.GetFreetextCallout().size(), 3u);
    // The value 10 lies just past the slash, the highest ending used here, and is refused.
    EXPECT_EQ(text.SetFreetextLineEnding(static_cast<VTQ_LINETYPE>(10)), 0);
    _VTQ_RECT rd{5, 1, 2, 3};
    ASSERT_EQ(text.SetFreetextRectDiff(rd), 1);
    _VTQ_RECT back;
    ASSERT_EQ(text.GetFreetextRectDiff(back), 1);
    EXPECT_EQ(back.left, 5);

    VTQPDFAnnotation& mark = l.at(4);
    // A null pointer with a count of 0 is a valid way to empty the quads.
    ASSERT_EQ(mark.SetQuadPoints(nullptr, 0), 1);
    EXPECT_EQ(mark.GetQuadPoints(nullptr), 0);
    // The corners run top left, top right, bottom left, bottom right. This is a zigzag and not a
    // walk round the box.
    std::vector<_VTQ_POINT> quad = {{0, 10}, {10, 10}, {0, 0}, {10, 0}};
    ASSERT_EQ(mark.SetQuadPoints(quad), 1);
    EXPECT_EQ(mark.GetQuadPoints().size(), 4u);
    ASSERT_EQ(mark.SetMarkedText("first"), 1);
    ASSERT_EQ(mark.SetMarkedText("second \xC3\xA9"), 1);
    EXPECT_STREQ(mark.GetMarkedText(), "second \xC3\xA9");

    saveAndJson(*l.open.doc, l.folder, "out.pdf");
    // Object 5 is the first line, whose points were set and whose endings were emptied by the
    // refused call.
    const std::string shown = runTool({"qpdf", "--show-object=5", l.folder.file("out.pdf").string()}).output;
    EXPECT_NE(shown.find("/L [ 1 2 3 4 ]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/LE [ ]"), std::string::npos) << shown;
}

TEST(MarkupGeometry, InkStrokes)
{
    // The list holds a stroke of two points, a number that is no stroke, and a stroke with an odd
    // number of values.
    Loaded l({"/Subtype /Ink /InkList [[1 2 3 4] 7 [5 6 7]]"});
    VTQPDFAnnotation& ink = l.at(0);
    // The count covers the raw entries, including the stray 7, so it is 3 while GetInkPath returns
    // two strokes. Indexes for GetInkPoints follow the raw count: 1 is the number and fails, 2 is
    // the second stroke with its single point (5, 6).
    EXPECT_EQ(ink.GetInkPathCount(), 3);
    std::vector<std::vector<_VTQ_POINT>> paths;
    ASSERT_EQ(ink.GetInkPath(&paths), 1);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].size(), 2u);
    EXPECT_EQ(paths[1].size(), 1u);
    std::vector<_VTQ_POINT> points;
    EXPECT_EQ(ink.GetInkPoints(1, &points), 0);
    ASSERT_EQ(ink.GetInkPoints(2, &points), 1);
    ASSERT_EQ(ink.GetInkPoints(2, &points), 1);
    EXPECT_EQ(points.size(), 2u) << "appended, not replaced";

    // An empty path list clears the strokes. SetInkPoints then adds one stroke per call, whereas
    // SetInkPath replaces the whole list.
    ASSERT_EQ(ink.SetInkPath({}), 1);
    ASSERT_EQ(ink.SetInkPoints({{1, 1}, {2, 2}}), 1);
    ASSERT_EQ(ink.SetInkPoints({{3, 3}}), 1);
    EXPECT_EQ(ink.GetInkPathCount(), 2);
    ASSERT_EQ(ink.SetInkPath({{{0, 0}}}), 1);
    EXPECT_EQ(ink.GetInkPathCount(), 1);
    ASSERT_EQ(ink.SetInkType(3), 1);
    EXPECT_EQ(ink.GetInkType(), 3);
    saveAndJson(*l.open.doc, l.folder, "ink.pdf");
}

TEST(BorderEntries, ReadersPreferTheStyleDictionaryAndFallBackToTheArray)
{
    Loaded l({"/Subtype /Square /BS << /W 3 /S /D /D [4 2] >>", "/Subtype /Square /BS << /W 2 >>",
              "/Subtype /Square /BS << /S /D /D [3 0] >>", "/Subtype /Square /Border [0 0 2 [3 1]]",
              "/Subtype /Square /Border [0 0 2]", "/Subtype /Square /Border [0 0]", "/Subtype /Square /BS << /S /S >>",
              "/Subtype /Square", "/Subtype /Polygon /BE << /S /Cloudy /I 1 >>", "/Subtype /Square /BE << /S /X >>"});
    // A result of 0 does not mean the border is untouched. /BS with /W but no /S sets the width 2
    // and keeps style 99. Dashes of [3 0] are refused after the style is set. A /Border of two
    // numbers fails, with style 0 and width 1. Solid borders leave the dashes at 9.
    struct Case {
        int index;
        int result;
        int style;
        float width;
        std::vector<float> dashes;
    } cases[] = {
        {0, 1, 1, 3, {4, 2}}, {1, 0, 99, 2, {9}}, {2, 0, 1, 0, {9}}, {3, 1, 1, 2, {3, 1}},
        {4, 1, 0, 2, {9}}, {5, 0, 0, 1, {9}}, {6, 1, 0, 0, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VTQBorderStyle border;
        border.style = 99;
        border.dashes = {9};
        EXPECT_EQ(l.at(c.index).GetBorderStyle(border), c.result);
        EXPECT_EQ(border.style, c.style);
        EXPECT_FLOAT_EQ(border.width, c.width);
        EXPECT_EQ(border.dashes, c.dashes);
    }
    float width = 0;
    ASSERT_EQ(l.at(6).GetBorderWidth(&width), 1);
    EXPECT_EQ(width, 0) << "a style dictionary without /W is width 0";
    // With neither /BS nor /Border the width falls back to 1, unlike the 0 of a style dictionary
    // without /W.
    ASSERT_EQ(l.at(7).GetBorderWidth(&width), 1);
    EXPECT_EQ(width, 1);

    VTQBorderEffect effect;
    ASSERT_EQ(l.at(8).GetBorderEffect(effect), 1);
    EXPECT_EQ(effect.style, 'C');
    EXPECT_EQ(effect.intensity, 1);
    // An effect style that is not known reads as S and still succeeds.
    ASSERT_EQ(l.at(9).GetBorderEffect(effect), 1);
    EXPECT_EQ(effect.style, 'S');
    // Without /BE the reader returns 0 and leaves the caller's values as they were.
    VTQBorderEffect none{5, 'Q'};
    EXPECT_EQ(l.at(7).GetBorderEffect(none), 0);
    EXPECT_EQ(none.intensity, 5);
}

TEST(BorderEntries, WritersKeepBothPlacesInStep)
{
    Loaded l({"/Subtype /Square", "/Subtype /Square", "/Subtype /Square /Border [1 1 2 [5 5]]", "/Subtype /Square /Border [1 1]",
              "/Subtype /Polygon", "/Subtype /Square"});
    // The tiny width tells the two places apart: /BS gets it as 0 while /Border keeps 0.0005.
    VTQBorderStyle thin{VTQ_BORDER_DASHED, 0.0005f, {3, 3}};
    ASSERT_EQ(l.at(0).SetBorderStyle(thin), 1);
    // A dashed style without dashes writes an empty array to /BS, but leaves the fourth element
    // out of /Border.
    VTQBorderStyle plain{VTQ_BORDER_DASHED, 2, {}};
    ASSERT_EQ(l.at(1).SetBorderStyle(plain), 1);
    // In a complete /Border only the third number changes, so the corner radii 1 1 and the dashes
    // 5 5 survive. The next annotation has just two numbers, and its array is rebuilt as 0 0 4.
    ASSERT_EQ(l.at(2).SetBorderWidth(4), 1);
    ASSERT_EQ(l.at(3).SetBorderWidth(4), 1);
    VTQBorderEffect cloudy{2, 'C'};
    // The cloudy effect on a polygon also sets the intent PolygonCloud. The same effect on a
    // square is stored without an intent.
    ASSERT_EQ(l.at(4).SetBorderEffect(cloudy), 1);
    ASSERT_EQ(l.at(5).SetBorderEffect(cloudy), 1);

    saveAndJson(*l.open.doc, l.folder, "out.pdf");
    const auto out = l.folder.file("out.pdf");
    // The number is the object's own, which is the index in Loaded plus 5. The file has to be
    // saved before this runs, because qpdf reads it from disk.
    auto shown = [&](int n) { return runTool({"qpdf", "--show-object=" + std::to_string(n), out.string()}).output; };
    EXPECT_NE(shown(5).find("/BS << /D [ 3 3 ] /S /D /W 0 >>"), std::string::npos) << shown(5);
    EXPECT_NE(shown(5).find("/Border [ 0 0 0.0005 [ 3 3 ] ]"), std::string::npos) << shown(5);
    EXPECT_NE(shown(6).find("/BS << /D [ ] /S /D /W 2 >>"), std::string::npos) << shown(6);
    EXPECT_NE(shown(6).find("/Border [ 0 0 2 ]"), std::string::npos) << shown(6);
    EXPECT_NE(shown(7).find("/Border [ 1 1 4 [ 5 5 ] ]"), std::string::npos) << shown(7);
    EXPECT_NE(shown(8).find("/Border [ 0 0 4 ]"), std::string::npos) << shown(8);
    EXPECT_NE(shown(9).find("/BE << /I 2 /S /C >>"), std::string::npos) << shown(9);
    EXPECT_NE(shown(9).find("/IT /PolygonCloud"), std::string::npos) << shown(9);
    EXPECT_EQ(shown(10).find("/IT"), std::string::npos) << "a square takes no intent";
}
