// Every kind of object edit, saved and checked against a page drawn by hand with the expected
// placement: qpdf finds the file sound, poppler draws the same, the image streams stay the
// same after geometric edits, the other page drawing the shared form is untouched, and undoing
// everything draws the original again while redoing draws the edit.
#include "ObjectFixtures.h"

#include "edit/VTQPDFEditObjectCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orlo::test {
namespace {

// At 72 dpi one pixel is one page unit, so the coordinates in the cases can be read as pixels.
constexpr int kDpi = 72;
// The share of pixels that may differ between two drawings: one in a thousand.
constexpr double kTolerance = 0.001;

// One edit and the page it should lead to. The map replaces the content of the named snippets; an
// empty string removes a snippet, and an empty map means that the edit must draw the same as the
// source.
struct EditCase {
    const char* name;
    std::function<bool(ObjectPage&)> edit;  // false when the area is not found
    std::map<ObjectSnippet, std::string> expected;
    // False where the edit takes an image away, since the lists of streams cannot be expected to
    // match then.
    bool sameImages = true;
};

// GoogleTest calls this to print the parameter, which would otherwise appear as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Area, class Fn>
std::function<bool(ObjectPage&)> on(float x, float y, Fn fn)
{
    // Captures by value, because the function runs long after the call that made it has returned.
    // The result tells whether an area was found, not whether the edit worked; that is left to the
    // comparison of the drawings.
    return [=](ObjectPage& page) {
        Area* area = page.template find<Area>(x, y);
        if (!area)
            return false;
        fn(*area, page);
        return true;
    };
}

// The form inside Fm2, whose window is (60, 80) to (90, 95) on the page (Fm2's reaches 110).
template <class Fn>
std::function<bool(ObjectPage&)> onFm3(Fn fn)
{
    return [=](ObjectPage& page) {
        auto* area = page.find<VTQPDFEditFormArea>(65, 85);
        // Both forms contain the point (65, 85) and have the same area type, so the top edge tells
        // them apart: 95 for the inner one, 110 for the outer one.
        if (!area || std::abs(area->GetFrame().top - 95) > 0.01f)
            return false;
        fn(*area);
        return true;
    };
}

// The cosine and sine of 37 degrees, a counterclockwise turn. The cases put it between a move of
// the object's centre to the origin and the move back; for the image the centre is (10 + 40 / 2,
// 150 + 20 / 2) = (30, 160).
const char* kTurn37 = "0.798636 0.601815 -0.601815 0.798636 0 0 cm ";
// The same turn clockwise: a form's Rotate goes the other way from that of images, paths and
// shadings.
const char* kTurnBack37 = "0.798636 -0.601815 0.601815 0.798636 0 0 cm ";

// In the expected content the matrix nearest to the drawing applies first. Scaling keeps the lower
// left corner: the shading's 100 becomes 100 * 0.5 + 50 = 100. A mirror keeps the centre: the
// image spans 10 to 50, so x becomes 60 - x and it covers the same place. Opacity comes from a
// graphics state set before the drawing.
std::vector<EditCase> cases()
{
    using Image = VTQPDFEditImageArea;
    using Path = VTQPDFEditPathArea;
    using Shading = VTQPDFEditShadingArea;
    using Form = VTQPDFEditFormArea;
    // For forms, Translate moves the drawing, while Scale, TranslateForm and SetFrame change the
    // window and leave the drawing in place. Where a form is drawn twice, the other placement must
    // stay as it was. A path inside a form is moved in page units: 5 units on the page are 5 / 2 =
    // 2.5 in the nested form, which is drawn twice as wide.
    return {
        {"ImageMove", on<Image>(20, 155, [](Image& a, auto&) { a.Transform(10, -5, 1); }),
         {{kImage, "q 40 0 0 20 20 145 cm /Im1 Do Q\n"}}},
        {"ImageScale", on<Image>(20, 155, [](Image& a, auto&) { a.Scale(2, 0.5f, 1); }),
         {{kImage, "q 80 0 0 10 10 150 cm /Im1 Do Q\n"}}},
        {"ImageRotate37", on<Image>(20, 155, [](Image& a, auto&) { a.Rotate(37, 1); }),
         {{kImage, std::string("q 1 0 0 1 30 160 cm ") + kTurn37 + "1 0 0 1 -30 -160 cm 40 0 0 20 10 150 cm /Im1 Do Q\n"}}},
        {"ImageMirror", on<Image>(20, 155, [](Image& a, auto&) { a.HorizontalMirror(1); }),
         {{kImage, "q -1 0 0 1 60 0 cm 40 0 0 20 10 150 cm /Im1 Do Q\n"}}},
        {"ImageCrop",
         on<Image>(20, 155,
                   [](Image& a, auto&) {
                       // The edges are left, bottom, right, top, so the expected clip is 35 - 15 =
                       // 20 wide and 165 - 152 = 13 high. The image's matrix stays the same: a
                       // crop hides parts and does not rescale.
                       _VTQ_RECT r {15, 152, 35, 165};
                       a.CutWithRect(r, 1);
                   }),
         {{kImage, "q 15 152 20 13 re W n 40 0 0 20 10 150 cm /Im1 Do Q\n"}}},
        {"ImageOpacity", on<Image>(20, 155, [](Image& a, auto&) { a.SetImageTransparency(0.5f, 1); }),
         {{kImage, "q /GSHalf gs 40 0 0 20 10 150 cm /Im1 Do Q\n"}}},
        {"ImageToBottom", on<Image>(20, 155, [](Image& a, auto&) { a.MoveToTheBottom(1); }), {}},
        {"InlineMove", on<Image>(170, 70, [](Image& a, auto&) { a.Transform(0, 10, 1); }),
         {{kInline, "q 20 0 0 20 160 70 cm BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID FF000000FF000000FFFFFF00> EI Q\n"}}},
        {"IndexedScale", on<Image>(170, 130, [](Image& a, auto&) { a.Scale(0.5f, 0.5f, 1); }),
         {{kIndexed, "q 10 0 0 10 160 120 cm /Im2 Do Q\n"}}},
        {"ImageDelete", on<Image>(20, 155, [](Image& a, ObjectPage& p) { p.edit->RemoveEditArea(&a, true); }),
         {{kImage, ""}}, false},
        {"StrokeColour", on<Path>(35, 10, [](Path& a, auto&) { a.SetStrokeColor(0, 0, 255, 1); }),
         {{kStroke, "q 0 0 1 RG 2 w 10 10 m 60 10 l S Q\n"}}},
        {"FillColour", on<Path>(85, 25, [](Path& a, auto&) { a.SetFillColor(255, 0, 0, 1); }),
         {{kFill, "q 1 0 0 rg 70 10 30 30 re f Q\n"}}},
        {"FillOpacity", on<Path>(85, 25, [](Path& a, auto&) { a.SetPathFillTransparency(0.5f, 1); }),
         {{kFill, "q /GSHalf gs 0 0 1 rg 70 10 30 30 re f Q\n"}}},
        {"CurveRotate37", on<Path>(140, 20, [](Path& a, auto&) { a.Rotate(37, 1); }),
         {{kCurve, std::string("q 1 0 0 1 140 30 cm ") + kTurn37 + "1 0 0 1 -140 -30 cm 0 1 0 rg 110 10 m 130 50 150 10 170 10 c h f Q\n"}}},
        {"CurveMove", on<Path>(140, 20, [](Path& a, auto&) { a.Transform(0, 5, 1); }),
         {{kCurve, "q 0 1 0 rg 110 15 m 130 55 150 15 170 15 c h f Q\n"}}},
        {"DashedMirror", on<Path>(50, 60, [](Path& a, auto&) { a.HorizontalMirror(1); }),
         {{kDashed, "q -1 0 0 1 100 0 cm [4 2] 0 d 1 w 10 60 m 90 60 l S Q\n"}}},
        {"RingsEvenOdd", on<Path>(15, 105, [](Path& a, auto&) { a.SetFillType(Path::EvenOdd, 1); }),
         {{kRings, "q 0 0 0 rg 10 100 40 40 re 20 110 20 20 re f* Q\n"}}},
        {"FillScale", on<Path>(85, 25, [](Path& a, auto&) { a.Scale(2, 0.5f, 1); }),
         {{kFill, "q 0 0 1 rg 70 10 60 15 re f Q\n"}}},
        {"RingsCrop",
         on<Path>(15, 105,
                  [](Path& a, auto&) {
                      // Keeps the lower left quarter of the 40-unit outer square. Both squares run
                      // in the same direction, so f fills the inner one too; the even-odd case
                      // above needs f* to leave it open.
                      _VTQ_RECT r {10, 100, 30, 120};
                      a.CutWithRect(r, 1);
                  }),
         {{kRings, "q 10 100 20 20 re W n 0 0 0 rg 10 100 40 40 re 20 110 20 20 re f Q\n"}}},
        {"RingsToTheTop", on<Path>(15, 105, [](Path& a, auto&) { a.MoveToTheTop(1); }), {}},
        {"StrokeDelete", on<Path>(35, 10, [](Path& a, ObjectPage& p) { p.edit->RemoveEditArea(&a, true); }), {{kStroke, ""}}},
        {"ShadingMove", on<Shading>(125, 125, [](Shading& a, auto&) { a.Transform(-20, 10, 1); }),
         {{kShading, "q 1 0 0 1 -20 10 cm 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingRotate37", on<Shading>(125, 125, [](Shading& a, auto&) { a.Rotate(37, 1); }),
         {{kShading, std::string("q 1 0 0 1 125 125 cm ") + kTurn37 + "1 0 0 1 -125 -125 cm 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingMirror", on<Shading>(125, 125, [](Shading& a, auto&) { a.HorizontalMirror(1); }),
         {{kShading, "q -1 0 0 1 250 0 cm 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingCrop",
         on<Shading>(125, 125,
                     [](Shading& a, auto&) {
                         // The clip shrinks from 50 to 30 units on each side, while the shading
                         // itself is not moved, so the colours inside stay where they were.
                         _VTQ_RECT r {110, 110, 140, 140};
                         a.CutWithRect(r, 1);
                     }),
         {{kShading, "q 110 110 30 30 re W n /Sh1 sh Q\n"}}},
        {"ShadingNarrowed", on<Shading>(125, 125, [](Shading& a, auto&) { a.SetClipRect({100, 100, 120, 150}, 1); }),
         {{kShading, "q 100 100 20 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingOpacity", on<Shading>(125, 125, [](Shading& a, auto&) { a.SetShadingTransparency(0.5f, 1); }),
         {{kShading, "q /GSHalf gs 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingScale", on<Shading>(125, 125, [](Shading& a, auto&) { a.Scale(0.5f, 0.5f, 1); }),
         {{kShading, "q 0.5 0 0 0.5 50 50 cm 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        // Moved onto Fm1, which covers it until it goes to the top.
        {"ShadingOverAFormToTheTop",
         on<Shading>(125, 125,
                     [](Shading& a, auto&) {
                         a.Transform(20, 50, 1);
                         // The order is part of the result: the shading's own snippet is emptied
                         // and its drawing comes after the twice-drawn form, above Fm1.
                         a.MoveToTheTop(1);
                     }),
         {{kShading, ""}, {kScaledForm, defaultSnippet(kScaledForm) + "q 1 0 0 1 20 50 cm 100 100 50 50 re W n /Sh1 sh Q\n"}}},
        {"ShadingDelete", on<Shading>(125, 125, [](Shading& a, ObjectPage& p) { p.edit->RemoveEditArea(&a, true); }),
         {{kShading, ""}}},
        {"FormMove", on<Form>(150, 185, [](Form& a, auto&) { a.Translate(10, -10, 1); }),
         {{kForm, "q 1 0 0 1 130 150 cm /Fm1 Do Q\n"}}},
        {"FormRotate37", on<Form>(150, 185, [](Form& a, auto&) { a.Rotate(37, 1); }),
         {{kForm, std::string("q 1 0 0 1 140 175 cm ") + kTurnBack37 + "1 0 0 1 -140 -175 cm 1 0 0 1 120 160 cm /Fm1 Do Q\n"}}},
        {"FormCrop",
         on<Form>(150, 185,
                  [](Form& a, auto&) {
                      // Half the form's width and height from its lower left corner, 20 by 15
                      // units. The window case that follows scales by 0.5 and expects the same
                      // content, because scaling a form narrows its window.
                      _VTQ_RECT r {120, 160, 140, 175};
                      a.CutWithRect(r, 1);
                  }),
         {{kForm, "q 120 160 20 15 re W n 1 0 0 1 120 160 cm /Fm1 Do Q\n"}}},
        {"FormWindowHalved", on<Form>(150, 185, [](Form& a, auto&) { a.Scale(0.5f, 0.5f, 1); }),
         {{kForm, "q 120 160 20 15 re W n 1 0 0 1 120 160 cm /Fm1 Do Q\n"}}},
        {"FormWindowOfOnePlacementHalved", on<Form>(25, 186, [](Form& a, auto&) { a.Scale(0.5f, 1, 1); }),
         {{kScaledForm, "q 10 176 10 20 re W n 1 0 0 1 10 176 cm /Fm4 Do Q q 1 0 0 1 70 176 cm /Fm4 Do Q\n"}}},
        {"FormWindowOfOnePlacementMoved", on<Form>(25, 186, [](Form& a, auto&) { a.TranslateForm(5, 0, 1); }),
         {{kScaledForm, "q 15 176 20 20 re W n 1 0 0 1 10 176 cm /Fm4 Do Q q 1 0 0 1 70 176 cm /Fm4 Do Q\n"}}},
        {"FormFrameOfSecondPlacement", on<Form>(85, 186, [](Form& a, auto&) { a.SetFrame({70, 176, 80, 186}, 1); }),
         {{kScaledForm, "q 1 0 0 1 10 176 cm /Fm4 Do Q q 70 176 10 10 re W n 1 0 0 1 70 176 cm /Fm4 Do Q\n"}}},
        {"FormWithMatrixMoved", on<Form>(25, 186, [](Form& a, auto&) { a.Translate(0, -6, 1); }),
         {{kScaledForm, "q 1 0 0 1 10 170 cm /Fm4 Do Q q 1 0 0 1 70 176 cm /Fm4 Do Q\n"}}},
        // Fm3, inside Fm2, draws its magenta square twice as wide: (60, 80) to (80, 90) on the page.
        {"NestedFormMove", onFm3([](Form& a) { a.Translate(5, 0, 1); }),
         {{kNested, "q 1 0 0 1 65 80 cm 1 0 1 rg 0 0 20 10 re f Q\n"}}},
        {"NestedFormWindowHalved", onFm3([](Form& a) { a.Scale(0.5f, 1, 1); }),
         {{kNested, "q 1 0 0 1 60 80 cm 1 0 1 rg 0 0 15 10 re f Q\n"}}},
        {"FormToTheBottom", on<Form>(150, 185, [](Form& a, auto&) { a.MoveToTheBottom(1); }), {}},
        {"FormDelete", on<Form>(150, 185, [](Form& a, ObjectPage& p) { p.edit->RemoveEditArea(&a, true); }), {{kForm, ""}}},
        {"PathInSharedForm", on<Path>(150, 185, [](Path& a, auto&) { a.SetFillColor(255, 0, 0, 1); }),
         {{kForm, "q 1 0 0 1 120 160 cm /Fm1Red Do Q\n"}}},
        {"PathInSharedFormDelete", on<Path>(130, 170, [](Path& a, ObjectPage& p) { p.edit->RemoveEditArea(&a, true); }),
         {{kForm, "q 1 0 0 1 120 160 cm 0 0.6 0 rg 0 0 40 30 re f Q\n"}}},
        {"PathInNestedForm", on<Path>(65, 85, [](Path& a, auto&) { a.Transform(5, 0, 1); }),
         {{kNested, "q 1 0 0 1 60 80 cm q 2 0 0 1 0 0 cm 1 0 1 rg 2.5 0 10 10 re f Q Q\n"}}},
    };
}

// Has no state of its own: each case gets its own folder, files and open page, so cases can run
// alone or in any order.
class ObjectEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ObjectEditTest, SavedEditDrawsAsTheHandMadePageAndUndoesToTheOriginal)
{
    const EditCase& c = GetParam();
    FixtureFolder folder;
    const auto source = makeObjectPage(folder, "source.pdf");
    // Drawn from content written by hand and not by the editor, so a mistake in the editor cannot
    // appear on both sides of the comparison.
    const auto reference = makeObjectPage(folder, "reference.pdf", c.expected);
    const Rendering original = renderPage(folder, source, 1, kDpi);
    // The second page draws the shared form too. An edit inside that form on the first page must
    // give it a separate copy, or this drawing would change.
    const Rendering originalSecond = renderPage(folder, source, 2, kDpi);
    const Rendering wanted = renderPage(folder, reference, 1, kDpi);
    // Without valid drawings the comparisons below would say nothing, so the test stops here.
    ASSERT_TRUE(original.valid() && wanted.valid());

    auto page = openObjectPage(source);
    ASSERT_TRUE(c.edit(*page)) << "no area for the edit";
    const auto edited = folder.file("edited.pdf");
    ASSERT_TRUE(page->save(edited));
    EXPECT_TRUE(qpdfCheck(edited));
    // Kept for the end of the test, where the redone page is compared with it.
    const Rendering editedRender = renderPage(folder, edited, 1, kDpi);
    EXPECT_LE(differingShare(wanted, editedRender), kTolerance);
    EXPECT_LE(differingShare(originalSecond, renderPage(folder, edited, 2, kDpi)), kTolerance) << "the shared form changed";
    if (c.sameImages) {
        // Compares the full lists and not just their lengths: moving, turning or cropping has to
        // change the placement and leave the image data alone.
        EXPECT_EQ(imageStreams(source), imageStreams(edited));
    }

    // Runs until nothing is left, because a case may make more than one edit, such as the shading
    // that is moved and then raised.
    while (page->edit->CanUndo())
        page->edit->Undo();
    const auto undone = folder.file("undone.pdf");
    // The same open page is saved again, so this also checks that content generated for the edited
    // file does not remain after the undo.
    ASSERT_TRUE(page->save(undone));
    EXPECT_TRUE(qpdfCheck(undone));
    // Compared with the source file's drawing, not with the reference, which shows the edit.
    EXPECT_LE(differingShare(original, renderPage(folder, undone, 1, kDpi)), kTolerance);

    while (page->edit->CanRedo())
        page->edit->Redo();
    const auto redone = folder.file("redone.pdf");
    ASSERT_TRUE(page->save(redone));
    // Compared with the first save of the edit and not with the reference, so redo has to give
    // what the edit itself gave.
    EXPECT_LE(differingShare(editedRender, renderPage(folder, redone, 1, kDpi)), kTolerance);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EveryKind, ObjectEditTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orlo::test
