// How the object areas record, notify and take back their edits, and what BeginEdit loads.
#include "ObjectFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditAreaInfo.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditObjectCommands.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextData.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

// Keeps the order of the edit page's list, so an index into the result counts areas of that kind
// alone. The pointers are borrowed from the edit page.
template <class Area>
std::vector<Area*> areasOf(const ObjectPage& page)
{
    std::vector<Area*> list;
    for (int i = 0; i < page.edit->EditAreaCount(); ++i)
        if (auto* area = dynamic_cast<Area*>(page.edit->GetEditArea(i)))
            list.push_back(area);
    return list;
}

// The seven inner paths are two in Fm1, one in Fm3 and two in each placement of Fm4. The other
// five are the line, the blue square, the curve, the dashed line and the rings.
TEST(ObjectLoadTest, BlocksComeInKindOrderUnderTheirBits)
{
    FixtureFolder folder;
    const auto source = makeObjectPage(folder, "source.pdf");
    auto all = openObjectPage(source);
    std::string kinds;
    for (int i = 0; i < all->edit->EditAreaCount(); ++i) {
        VTQPDFEditArea* a = all->edit->GetEditArea(i);
        // One letter per area turns the whole order into a single string, so a failure shows at
        // once which kind is missing or misplaced. Anything that is none of the four object kinds
        // becomes T, and the page has no text.
        kinds += a->IsImageArea() ? 'I' : a->IsPathArea() ? 'P' : a->IsShadingArea() ? 'S' : a->IsFormArea() ? 'F' : 'T';
    }
    // Three images (one inline), twelve paths (seven inside forms), the shading, the five forms
    // (Fm1, Fm2 and Fm3 inside it, Fm4 twice).
    EXPECT_EQ(kinds, "IIIPPPPPPPPPPPPSFFFFF");
    // Within a kind the areas keep paint order, and the inline image is painted second.
    EXPECT_TRUE(areasOf<VTQPDFEditImageArea>(*all)[1]->IsInlineImage());
    EXPECT_FALSE(areasOf<VTQPDFEditImageArea>(*all)[0]->IsInlineImage());
    auto forms = areasOf<VTQPDFEditFormArea>(*all);
    // Index 1 is Fm2, whose only object is Fm3; index 2 is Fm3 itself.
    EXPECT_EQ(forms[1]->GetObjectCount(), 1);
    // The form inside Fm2 has Fm2's level.
    EXPECT_EQ(forms[2]->GetLevel(), forms[1]->GetLevel());

    // Leaving out the form bit drops the form areas but not the paths inside them: 3 images and 12
    // paths make 15.
    auto some = openObjectPage(source, VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
    EXPECT_EQ(some->edit->EditAreaCount(), 15);
    EXPECT_TRUE(areasOf<VTQPDFEditShadingArea>(*some).empty());
    EXPECT_TRUE(areasOf<VTQPDFEditFormArea>(*some).empty());
}

// Every kind must report a turn of 30 as 30, whatever sign its matrix uses inside.
TEST(ObjectCommandTest, TurnsReadBackInTheAreasOwnSense)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    // The points are picked from the default snippets: the image covers (10, 150)-(50, 170), the
    // blue square (70, 10)-(100, 40), the shading (100, 100)-(150, 150) and Fm1 (120, 160)-(160,
    // 190).
    auto* image = page->find<VTQPDFEditImageArea>(20, 155);
    auto* path = page->find<VTQPDFEditPathArea>(85, 25);
    auto* shading = page->find<VTQPDFEditShadingArea>(125, 125);
    auto* form = page->find<VTQPDFEditFormArea>(150, 185);
    ASSERT_TRUE(image && path && shading && form);
    image->Rotate(30, 1);
    path->Rotate(30, 1);
    shading->Rotate(30, 1);
    form->Rotate(30, 1);
    EXPECT_EQ(image->GetRotate(), 30);
    EXPECT_FLOAT_EQ(path->GetRotate(), 30);
    EXPECT_FLOAT_EQ(shading->GetRotate(), 30);
    EXPECT_FLOAT_EQ(form->GetRotate(), 30);

    // -450 degrees is a quarter turn clockwise; 360 changes nothing but is recorded.
    image->Rotate(-30, 1);
    // The turn is back at 0 here, so -450 leaves -360 - 90, read back as -90.
    image->Rotate(-450, 1);
    EXPECT_EQ(image->GetRotate(), -90);
    const size_t before = page->edit->GetUndo()->CountCommands();
    const _VTQ_RECT frame = image->GetFrame();
    image->Rotate(360, 1);
    EXPECT_EQ(page->edit->GetUndo()->CountCommands(), before + 1);
    // A full turn goes through sine and cosine in floating point, so the frame is compared within
    // a tolerance.
    EXPECT_NEAR(image->GetFrame().left, frame.left, 1e-3);
    page->edit->Undo();
    page->edit->Undo();
    // The two undos take back the 360 and the -450. The earlier 30 and -30 stay and cancel out,
    // which leaves the image at 0 with its left edge at 10.
    EXPECT_EQ(image->GetRotate(), 0);
    EXPECT_NEAR(image->GetFrame().left, 10, 1e-3);
}

// The frame alone cannot tell a mirrored image from a plain one, as both fill the same rectangle,
// so the sign of the matrix is checked too.
TEST(ObjectCommandTest, MirroringTwiceAndUndoingOnceLeavesOneMirror)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* image = page->find<VTQPDFEditImageArea>(20, 155);
    const _VTQ_RECT frame = image->GetFrame();
    image->HorizontalMirror(1);
    image->HorizontalMirror(1);
    page->edit->Undo();
    const fz_matrix m = image->GetImageBlock()->GetObject()->matrix;
    // The image starts with a = 40. One mirror about its middle gives a = -40 with the origin
    // moved to x = 50, which still covers 10 to 50.
    EXPECT_LT(m.a, 0);
    EXPECT_NEAR(image->GetFrame().left, frame.left, 1e-3);
    EXPECT_NEAR(image->GetFrame().right, frame.right, 1e-3);
}

TEST(ObjectCommandTest, MirrorsFollowTheScreenOnATurnedPage)
{
    FixtureFolder folder;
    // With /Rotate 90 the page's x axis runs vertically on the screen. A flip that followed the
    // screen would change the sign of d, so a negative a shows that the path was mirrored along
    // the page's own x axis.
    const auto source = folder.makePdfFromPages(
        "turned.pdf", {"%%MediaBox 0 0 200 200\n%%Rotate 90\n0 0 1 rg 10 10 40 20 re f 1 0 0 rg 10 10 10 10 re f\n"});
    auto page = openObjectPage(source);
    auto* path = areasOf<VTQPDFEditPathArea>(*page).at(0);
    ASSERT_NE(path, nullptr);
    // Path mirrors are the page's: left-right stays left-right. Images look at the turn.
    path->HorizontalMirror(1);
    EXPECT_LT(path->GetPathBlock()->GetObject()->matrix.a, 0);
}

// Level 0 is the bottom of the page and count - 1 the top.
TEST(ObjectCommandTest, StackingMovesRecordNewAndOldLevels)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* image = page->find<VTQPDFEditImageArea>(20, 155);
    const int count = page->page->CountObjects();
    // The image is painted first and is already at the bottom, so this changes nothing, yet it
    // counts among the three commands below, as does the MoveForward at the top.
    image->MoveBackward(1);
    EXPECT_EQ(image->GetLevel(), 0);
    image->MoveToTheTop(1);
    EXPECT_EQ(image->GetLevel(), count - 1);
    image->MoveForward(1);
    EXPECT_EQ(image->GetLevel(), count - 1);
    EXPECT_EQ(page->edit->GetUndo()->CountCommands(), 3u);
    // The first undo takes back the MoveForward that had no effect, the second the move to the
    // top.
    page->edit->Undo();
    page->edit->Undo();
    EXPECT_EQ(image->GetLevel(), 0);

    // A path inside a form reports the form's level; moving it moves nothing but is recorded.
    auto* inner = page->find<VTQPDFEditPathArea>(150, 185);
    auto* form = page->find<VTQPDFEditFormArea>(150, 185);
    ASSERT_TRUE(inner && form);
    EXPECT_EQ(inner->GetLevel(), form->GetLevel());
    const int formLevel = form->GetLevel();
    inner->MoveToTheBottom(1);
    EXPECT_EQ(form->GetLevel(), formLevel);
    // Three commands less the two undone leave one, and the new move makes two.
    EXPECT_EQ(page->edit->GetUndo()->CountCommands(), 2u);
}

// What the callback read from the area at the moment it was called. The -1 values show that no
// call has come yet, since a colour component is 0 to 255.
struct Seen {
    VTQPDFEditPathArea* area = nullptr;
    int fillType = -1;
    int red = -1;
};

// The font map has to point at the caller's record whichever comes first, SetCallBack or
// BeginEdit.
TEST(ObjectCommandTest, TheFontMapAsksTheRecordGivenBeforeOrAfterEditingBegins)
{
    FixtureFolder folder;
    const auto source = makeObjectPage(folder, "source.pdf");
    auto fontMapRecord = [](VTQPDFEditPage& edit) { return edit.GetTextData()->GetSheet()->GetFontMap()->GetCallBack(); };
    // The checks compare addresses, so the font map refers to this very object and not to a copy.
    // It is declared ahead of both pages and is therefore destroyed after them.
    _VTQ_EDITPAGE_CALLBACK record;
    auto after = openObjectPage(source);
    // openObjectPage has already begun editing, so this is the case of a record given late.
    after->edit->SetCallBack(&record);
    EXPECT_EQ(fontMapRecord(*after->edit), &record);

    auto before = openObjectPage(source);
    // Editing is ended and begun again so that the record is in place before BeginEdit runs.
    before->edit->EndEdit();
    before->edit->SetCallBack(&record);
    before->edit->BeginEdit(-1);
    EXPECT_EQ(fontMapRecord(*before->edit), &record);
}

// The callback reads the area's state while the setter is still running. Seeing the old value
// there and the new one after the call proves that the notice comes first.
TEST(ObjectCommandTest, AppearanceChangesAreAnnouncedBeforeTheyAreMade)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    Seen seen;
    _VTQ_EDITPAGE_CALLBACK record;
    record.m_data = &seen;
    // The lambda captures nothing; its state arrives through the data argument, which is what
    // m_data was set to.
    record.PEC_UpdateUICallback = [](_VTQ_EDITPAGE_CALLBACK*, int, void* data) {
        auto* s = static_cast<Seen*>(data);
        int g = 0, b = 0;
        s->fillType = s->area->GetFillType();
        s->area->GetFillColor(s->red, g, b);
    };
    page->edit->SetCallBack(&record);
    // The callback follows this pointer without a check, so it must be set before the first edit.
    // The point (15, 105) lies in the rings, which are filled by the nonzero rule.
    seen.area = page->find<VTQPDFEditPathArea>(15, 105);
    seen.area->SetFillType(VTQPDFEditPathArea::EvenOdd, 1);
    EXPECT_EQ(seen.fillType, VTQPDFEditPathArea::Winding);
    EXPECT_EQ(seen.area->GetFillType(), VTQPDFEditPathArea::EvenOdd);
    seen.area->SetFillColor(255, 0, 0, 1);
    // The rings are black, so the callback still reads red as 0 although the call sets 255.
    EXPECT_EQ(seen.red, 0);
    page->edit->Undo();
    page->edit->Undo();
    EXPECT_EQ(seen.area->GetFillType(), VTQPDFEditPathArea::Winding);
}

// Fill opacity and stroke colour are separate commands, and the undos take them back last first.
TEST(ObjectCommandTest, OpacitiesAndColoursComeBackOnUndo)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    // The point is on the red line from (10, 10) to (60, 10).
    auto* path = page->find<VTQPDFEditPathArea>(35, 10);
    ASSERT_NE(path, nullptr);
    path->SetPathFillTransparency(0.3f, 1);
    path->SetStrokeColor(0, 128, 255, 1);
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(path->GetStrokeColor(r, g, b));
    EXPECT_EQ(g, 128);
    // Setting the fill opacity to 0.3 must leave the stroke's at 1, fully opaque.
    EXPECT_FLOAT_EQ(path->GetPathTransparency(), 1);
    page->edit->Undo();
    // The first undo brings back the red line, 255 0 0; the fill opacity is still 0.3 until the
    // second.
    path->GetStrokeColor(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 0);
    page->edit->Undo();
    EXPECT_FLOAT_EQ(path->GetPathFillTransparency(), 1);
}

// A form's crop must be a command of its own. The image is moved first so that an undo reaching
// past the crop would show in the image's frame.
TEST(ObjectCommandTest, FormCropsAreUndoneThemselves)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* image = page->find<VTQPDFEditImageArea>(20, 155);
    auto* form = page->find<VTQPDFEditFormArea>(150, 185);
    image->Transform(5, 0, 1);
    _VTQ_RECT crop {120, 160, 140, 175};
    form->CutWithRect(crop, 1);
    // Fm1 spans x 120 to 160, so the crop brings the right edge in to 140 and the undo puts it
    // back at 160.
    EXPECT_NEAR(form->GetClipRect().right, 140, 1e-3);
    page->edit->Undo();
    // The image keeps its move: only the crop went.
    EXPECT_NEAR(image->GetFrame().left, 15, 1e-3);
    EXPECT_NEAR(form->GetClipRect().right, 160, 1e-3);
    // The image's move is still on the undo list.
    EXPECT_TRUE(page->edit->CanUndo());
}

// The form's /Matrix and BBox as its dictionary holds them.
struct FormDict {
    // The matrix maps the BBox from form space before the placement's own matrix applies. MuPDF
    // gives the identity when the key is absent.
    fz_matrix matrix;
    fz_rect bbox;
};
// Reads the live dictionary at each call and returns plain values, so a later edit does not change
// a result already taken.
FormDict formDict(const VTQPDFEditFormArea& area)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* xobject = area.GetFormBlock()->GetFormObject()->xobject;
    return {pdf_dict_get_matrix(ctx, xobject, PDF_NAME(Matrix)), pdf_dict_get_rect(ctx, xobject, PDF_NAME(BBox))};
}

// Takes the corners as lower left, then upper right, and allows a small rounding error on each.
void expectRect(const fz_rect& r, float x0, float y0, float x1, float y1)
{
    EXPECT_NEAR(r.x0, x0, 1e-3);
    EXPECT_NEAR(r.y0, y0, 1e-3);
    EXPECT_NEAR(r.x1, x1, 1e-3);
    EXPECT_NEAR(r.y1, y1, 1e-3);
}

// Fm4 is drawn twice from one XObject. Editing one placement must not change the other, so the
// edited one needs its own copy of the form before its dictionary is written.
TEST(ObjectCommandTest, AFormsMatrixIsFoldedIntoTheEditedPlacementsOwnCopyOnly)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* first = page->find<VTQPDFEditFormArea>(25, 186);
    auto* second = page->find<VTQPDFEditFormArea>(85, 186);
    ASSERT_TRUE(first && second && first != second);
    // Loading leaves the shared dictionary alone.
    expectRect(formDict(*first).bbox, 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(formDict(*first).matrix.a, 2);

    // Folding applies the /Matrix to the box and resets it to the identity: 10 x 10 doubled
    // becomes 20 x 20. The place on the page stays (10, 176)-(30, 196), because the doubling has
    // only moved from one value to the other.
    ASSERT_TRUE(first->GetFormBlock()->UpdateBBox());
    expectRect(formDict(*first).bbox, 0, 0, 20, 20);
    EXPECT_TRUE(fz_is_identity(formDict(*first).matrix));
    expectRect(VTQEditRectToFz(first->GetFormBlock()->GetRect()), 10, 176, 30, 196);
    // Folding again changes nothing.
    ASSERT_TRUE(first->GetFormBlock()->UpdateBBox());
    expectRect(formDict(*first).bbox, 0, 0, 20, 20);

    // Halving the width changes the box from 20 to 10 units across, so the form now covers x 10 to
    // 20 on the page.
    first->Scale(0.5f, 1, 1);
    expectRect(formDict(*first).bbox, 0, 0, 10, 20);
    expectRect(VTQEditRectToFz(first->GetFormBlock()->GetRect()), 10, 176, 20, 196);
    // The other placement still draws the form as it was.
    EXPECT_NE(first->GetFormBlock()->GetFormObject()->xobject.get(), second->GetFormBlock()->GetFormObject()->xobject.get());
    expectRect(formDict(*second).bbox, 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(formDict(*second).matrix.a, 2);
    expectRect(VTQEditRectToFz(second->GetFormBlock()->GetRect()), 70, 176, 90, 196);

    // A window move keeps the placement's matrix.
    const fz_matrix before = first->GetFormBlock()->GetFormObject()->matrix;
    // Only the window moves: the drawn area goes from x 10-20 to 20-30, while an unchanged e shows
    // that the contents were not carried along.
    first->TranslateForm(10, 0, 1);
    const fz_matrix after = first->GetFormBlock()->GetFormObject()->matrix;
    EXPECT_FLOAT_EQ(after.e, before.e);
    expectRect(VTQEditRectToFz(first->GetFormBlock()->GetRect()), 20, 176, 30, 196);
}

TEST(ObjectCommandTest, AnObjectRemovedFromAFormLeavesItAndComesBack)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* form = page->find<VTQPDFEditFormArea>(150, 185);
    // The green and the yellow rectangle both hold this point. The search runs from the end of the
    // list, so it finds the yellow one, painted later.
    auto* inner = page->find<VTQPDFEditPathArea>(130, 170);
    ASSERT_EQ(form->GetObjectCount(), 2);
    const int areas = page->edit->EditAreaCount();
    // With true the removal can be undone. The form loses the object and the edit page loses
    // exactly one area.
    page->edit->RemoveEditArea(inner, true);
    EXPECT_EQ(form->GetObjectCount(), 1);
    EXPECT_EQ(page->edit->EditAreaCount(), areas - 1);
    page->edit->Undo();
    EXPECT_EQ(form->GetObjectCount(), 2);
    // Comparing pointers shows that the same area returns, not a new one built for the same path,
    // and that it is again found ahead of the green one.
    EXPECT_EQ(page->find<VTQPDFEditPathArea>(130, 170), inner);
}

// Undo and redo must bring back the very same objects, because a caller may still hold pointers to
// them.
TEST(ObjectCommandTest, CreatedAndRemovedAreasComeBackAsTheSameObjects)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    _VTQ_RECT rect {20, 20, 40, 30};
    VTQPDFEditPathArea* created = page->edit->CreateNewPathArea(rect, 1);
    ASSERT_NE(created, nullptr);
    VTQPageObject* object = created->GetPathBlock()->GetObject();
    // Taken after the creation, so the new object is at index count - 1, on top of the page.
    const int count = page->page->CountObjects();
    page->edit->Undo();
    EXPECT_EQ(page->page->CountObjects(), count - 1);
    page->edit->Redo();
    EXPECT_EQ(page->page->GetObject(count - 1), object);
    EXPECT_EQ(object->contentStream, -1);
    // Loading groups areas by kind, but a redone area goes to the end of the list, here after the
    // forms.
    EXPECT_EQ(page->edit->GetEditArea(page->edit->EditAreaCount() - 1), created);

    // The second of the three images goes and returns at its index, the third after it.
    VTQPDFEditArea* second = page->edit->GetEditArea(1);
    VTQPDFEditArea* third = page->edit->GetEditArea(2);
    // Removing the inline image closes the gap, so the third image slides from index 1's neighbour
    // into index 1 until the undo.
    page->edit->RemoveEditArea(second, true);
    EXPECT_EQ(page->edit->GetEditArea(1), third);
    VTQPDFEditUndoResult result = page->edit->Undo();
    EXPECT_EQ(result.area, second);
    EXPECT_EQ(page->edit->GetEditArea(1), second);
    EXPECT_EQ(page->edit->GetEditArea(2), third);
    // The inline image also returns to its place in the paint order, second from the bottom.
    EXPECT_EQ(second->GetLevel(), 1);
}

// The frame goes from 50 wide to 100, a factor of 2. Its height is 0 before and after, and 0 / 0
// would put a NaN into the matrix, so the factor across must be 1.
TEST(ObjectCommandTest, ALineScalesByOneAcrossItsZeroHeight)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* line = page->find<VTQPDFEditPathArea>(35, 10);
    ASSERT_NE(line, nullptr);
    line->SetFrame({10, 20, 110, 20}, 1);
    const _VTQ_RECT frame = line->GetFrame();
    EXPECT_NEAR(frame.left, 10, 1e-3);
    EXPECT_NEAR(frame.right, 110, 1e-3);
    EXPECT_NEAR(frame.bottom, 20, 1e-3);
    EXPECT_TRUE(std::isfinite(line->GetPathBlock()->GetObject()->matrix.d));
}

// The image is painted before the shading, and both moves bring it across the shading's square.
// The cached drawing therefore has to keep the image beneath what lies above it, not simply draw
// it last.
TEST(ObjectCommandTest, TheCachedDrawingOfAMovedImageEqualsAFullDrawing)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* image = page->find<VTQPDFEditImageArea>(170, 130);
    ASSERT_NE(image, nullptr);
    auto draw = [&](bool cached) {
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(200, 200, VTQPDFBitmap_Argb);
        // Both drawings start from opaque white so that only page content can differ.
        VTQPDFBitmap_FillRect(bitmap, 0, 0, 200, 200, 0xFFFFFFFF);
        if (cached)
            page->edit->RenderEditPage(bitmap, 0, 0, 200, 200, 0, 0, 0, {image});
        else
            page->page->RenderBitmap(bitmap, 0, 0, 200, 200, 0, 0, 0, -1);
        return bitmap;
    };
    // The moves add up: the left edge goes from 160 to 130 and then to 140, while the bottom rises
    // from 120 to 125 and 130. The second pass also checks the drawing after a further move.
    for (float dx : {-30.f, 10.f}) {
        image->Transform(dx, 5, 1);
        FPDF_BITMAP cached = draw(true);
        FPDF_BITMAP full = draw(false);
        // Counts bytes, four to a pixel. Differences of up to 48 pass, and at most 40 of the
        // 160000 bytes may exceed that, which leaves room for slight differences at edges.
        int differing = 0;
        for (int i = 0; i < 200 * 200 * 4; ++i)
            differing += std::abs(cached->buffer[i] - full->buffer[i]) > 48;
        EXPECT_LE(differing, 40) << dx;
        EXPECT_TRUE(page->edit->HasRenderCache());
        VTQPDFBitmap_Destroy(cached);
        VTQPDFBitmap_Destroy(full);
    }
}

// The field is a red button at (20, 20)-(80, 50), clear of the image at (100, 100)-(140, 120), so
// moving the image never covers it.
TEST(ObjectCommandTest, TheCachedDrawingShowsFormFieldsWhenAskedFor)
{
    FixtureFolder folder;
    const std::string field = "1 0 0 rg 0 0 60 30 re f";
    const std::string image = "q 40 0 0 20 100 100 cm /Im1 Do Q\n";
    folder.writeFile("field.pdf", pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im1 7 0 R >> >> /Contents 4 0 R "
        "/Annots [5 0 R] >>",
        "<< /Length " + std::to_string(image.size()) + " >>\nstream\n" + image + "\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /F 4 /Rect [20 20 80 50] /AP << /N 6 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 60 30] /Length " + std::to_string(field.size()) + " >>\nstream\n" + field +
            "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
        "/ASCIIHexDecode /Length 7 >>\nstream\n0000FF>\nendstream",
    }));
    auto page = openObjectPage(folder.file("field.pdf"));
    auto* area = page->find<VTQPDFEditImageArea>(110, 110);
    ASSERT_NE(area, nullptr);
    area->Transform(10, 0, 1);
    for (int forms : {0, 1}) {
        // These bitmaps are not filled with white, because white also has a red byte of 255 and
        // the check below could not tell it from the field.
        FPDF_BITMAP cached = VTQPDFBitmap_Create(200, 200, VTQPDFBitmap_Argb);
        FPDF_BITMAP full = VTQPDFBitmap_Create(200, 200, VTQPDFBitmap_Argb);
        page->edit->RenderEditPage(cached, 0, 0, 200, 200, 0, 0, forms, {area});
        page->page->RenderBitmap(full, 0, 0, 200, 200, 0, 0, forms, -1);
        // Rows count from the top, so row 165 is about y = 35, and with column 50 it falls in the
        // middle of the field. Bytes run blue, green, red, alpha, which makes index 2 red and
        // index 3 alpha.
        const uint8_t* pixel = cached->buffer + (size_t)165 * cached->stride + 50 * 4;
        EXPECT_EQ(pixel[2] == 255 && pixel[3] == 255, forms == 1) << "the field is drawn exactly when asked for";
        int differing = 0;
        for (int i = 0; i < 200 * 200 * 4; ++i)
            differing += std::abs(cached->buffer[i] - full->buffer[i]) > 48;
        EXPECT_LE(differing, 40) << forms;
        VTQPDFBitmap_Destroy(cached);
        VTQPDFBitmap_Destroy(full);
    }
}

// A page that draws a form holding a line of text, with a grey band over it.
std::filesystem::path makeFormTextPage(const FixtureFolder& folder, const std::string& name, const std::string& content)
{
    const std::string form = "BT /F1 12 Tf 1 0 0 1 10 5 Tm (Hello form) Tj ET";
    // Page and form share these resources, so /F1 names the same font in both. Text lifted out of
    // the form can then be compared with text written straight on the page.
    const std::string font = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
                             "/XObject << /FmT 5 0 R >> >>";
    folder.writeFile(name, pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources " + font + " /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources " + font + " /Length " +
            std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream",
    }));
    return folder.file(name);
}

// The band at (40, 90)-(240, 120) hides the form's text. Bringing the text to the front cannot be
// done inside the form, since the band lies above the whole form.
TEST(ObjectCommandTest, TextInsideAFormIsLiftedOntoThePageBeforeItMoves)
{
    FixtureFolder folder;
    const auto source = makeFormTextPage(folder, "source.pdf", "q 1 0 0 1 50 100 cm /FmT Do Q 0.8 g 40 90 200 30 re f\n");
    // The text's place on the page is the form's offset plus its own: 50 + 10 = 60 and 100 + 5 =
    // 105. The "0 g" is needed because the band's grey would otherwise colour the text as well.
    const auto wanted = makeFormTextPage(folder, "wanted.pdf",
                                         "0.8 g 40 90 200 30 re f 0 g BT /F1 12 Tf 1 0 0 1 60 105 Tm (Hello form) Tj ET\n");
    auto page = openObjectPage(source, VTQPDFEditPage::kEditText);
    VTQPDFEditTextArea* text = nullptr;
    for (int i = 0; i < page->edit->EditAreaCount(); ++i)
        if (page->edit->GetEditArea(i)->IsTextArea())
            text = page->edit->GetEditArea(i)->AsTextArea();
    ASSERT_NE(text, nullptr);
    const std::vector<int> before = text->GetLevels();
    text->MoveToTheTop(1);
    // The text's last level is now the top of the page, above the band.
    EXPECT_EQ(text->GetLevels().back(), page->page->CountObjects() - 1);
    const auto moved = folder.file("moved.pdf");
    ASSERT_TRUE(page->save(moved));
    EXPECT_TRUE(qpdfCheck(moved));
    EXPECT_LE(differingShare(renderPage(folder, wanted, 1, 72), renderPage(folder, moved, 1, 72)), 0.002);

    // Undone, the text stays on the page, under the band again.
    page->edit->Undo();
    EXPECT_LT(text->GetLevels().back(), page->page->CountObjects() - 1);
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(page->save(undone));
    // The picture must match the source again, with the text hidden under the band, even though it
    // no longer comes from the form.
    EXPECT_LE(differingShare(renderPage(folder, source, 1, 72), renderPage(folder, undone, 1, 72)), 0.002);
}

// A copy must stand on its own, so that it can be pasted after its source has gone. Forms cannot
// be copied and give null.
TEST(ObjectCopyTest, CopiedAreasPasteInsideThePageAndOutliveTheirSource)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    auto* image = page->find<VTQPDFEditImageArea>(20, 155);
    auto* square = page->find<VTQPDFEditPathArea>(85, 25);
    auto* form = page->find<VTQPDFEditFormArea>(150, 185);
    ASSERT_TRUE(image && square && form);
    EXPECT_EQ(page->edit->CopyArea(form), nullptr);

    VTQPDFEditAreaInfo* picture = page->edit->CopyArea(image);
    ASSERT_TRUE(picture && picture->IsImageAreaInfo());
    EXPECT_FLOAT_EQ(page->edit->GetAreaRect(picture).right, 50);
    EXPECT_EQ(VTQPDFEditPage::GetTextAreaContent(picture), "");
    // Pasted 10 units from the right edge, it is moved left to fit.
    VTQPDFEditArea* pasted = page->edit->PasteArea(picture, {190, 100}, 1, 0);
    ASSERT_TRUE(pasted && pasted->IsImageArea());
    EXPECT_NEAR(pasted->GetFrame().right, 200, 1e-3);
    EXPECT_NEAR(pasted->GetFrame().right - pasted->GetFrame().left, 40, 1e-3);
    EXPECT_NEAR(pasted->GetFrame().top, 100, 1e-3);

    VTQPDFEditAreaInfo* copied = page->edit->CopyArea(square);
    ASSERT_TRUE(copied && copied->IsPathAreaInfo());
    // Removed without an undo record, so the paste below has only the copied information to work
    // from.
    page->edit->RemoveEditArea(square, false);
    VTQPDFEditArea* again = page->edit->PasteArea(copied, {10, 190}, 1, 0);
    ASSERT_TRUE(again && again->IsPathArea());
    EXPECT_NEAR(again->GetFrame().left, 10, 1e-3);
    // The square is 30 high, so a top at 190 puts its bottom at 160.
    EXPECT_NEAR(again->GetFrame().bottom, 160, 1e-3);
    const auto saved = folder.file("pasted.pdf");
    ASSERT_TRUE(page->save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    // The caller owns what CopyArea returns and must release it here; pasting does not use it up.
    VTQPDFEditPage::DestroyAreaInfo(picture);
    VTQPDFEditPage::DestroyAreaInfo(copied);
}

}  // namespace
}  // namespace orlo::test
