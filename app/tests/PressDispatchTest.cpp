/*
 * Drives the functions that decide what a mouse press in the PDF view means, with no view or
 * window involved. A row fills a PressFacts with the tool mode, the annotation type and whatever
 * else the case needs, and pressHandlerFor() turns those facts into one PressHandler value. The
 * first test covers the step before that, from Qt keyboard modifiers to the view's own flag bits,
 * and the second covers which mode and type pairs allow selecting. The big table is mainly about
 * precedence: many rows differ from a neighbour by one fact, so a reordered rule shows up as a
 * wrong handler.
 */
#include "pdfview/TPDFListViewPressDispatch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint64_t kShift = kPDFListViewShiftKeyMask;
constexpr uint64_t kOption = kPDFListViewOptionKeyMask;
constexpr uint64_t kCommand = kPDFListViewCommandKeyMask;

// Builds the facts of one press from the defaults of PressFacts, so a row states only what differs
// from them. The mode and type are set first and the change runs last, which lets a lambda
// override anything, including those two. A row without a lambda, such as facts(2, 0), tests the
// defaults with that mode and type alone.
PressFacts facts(int64_t mode, int64_t type, const std::function<void(PressFacts&)>& change = {})
{
    PressFacts f;
    f.toolMode = mode;
    f.annotationType = type;
    // An empty std::function converts to false; calling one would throw std::bad_function_call.
    if (change)
        change(f);
    return f;
}

}  // namespace

// Each row expects an exact flag value, so an extra bit fails as surely as a lacking one. The row
// with the keypad modifier shows that a modifier without a counterpart adds nothing: keypad plus
// Control gives the same flags as Control alone. Control maps to the command bit, while Meta maps
// to the control bit.
TEST(PressDispatchTest, ModifiersMapToTheStandardSet)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        uint64_t flags;
    } cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier, kCommand},
        {Qt::AltModifier, kOption},
        {Qt::MetaModifier, kPDFListViewControlKeyMask},
        {Qt::ShiftModifier, kShift},
        {Qt::AltModifier | Qt::ShiftModifier, kOption | kShift},
        {Qt::KeypadModifier | Qt::ControlModifier, kCommand},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standardPDFListViewModifierFlags(c.modifiers), c.flags) << int(c.modifiers);
    // The two helpers ask different questions of the same flags. With Option and Shift down,
    // isOnly() for Option is false and isHeld() is true, and the press table below depends on both
    // kinds of answer.
    EXPECT_TRUE(isOnly(kOption, kOption));
    EXPECT_FALSE(isOnly(kOption | kShift, kOption)) << "Option with Shift is not Option alone";
    EXPECT_TRUE(isHeld(kOption | kShift, kOption));
}

// The type has a say as well as the mode: in mode 4, type 6 may select, while types 14 and 16 may
// not. Modes 0, 6, 8, 9 and 10 accept the types listed here, and the modes in the remaining rows
// refuse. A mode added to the view needs a row of its own, because nothing here walks the modes by
// itself.
TEST(PressDispatchTest, SelectingAnnotationsPerMode)
{
    struct Case {
        int64_t mode, type;
        bool selects;
    } cases[] = {
        {0, 0, true},  {4, 6, true},  {6, 102, true}, {8, 2, true},  {9, 15, true}, {10, 0, true},
        {4, 14, false}, {4, 16, false}, {1, 0, false}, {2, 0, false}, {3, 0, false}, {5, 0, false},
        {7, 0, false}, {11, 209, false}, {12, 0, false}, {13, 0, false}, {14, 0, false},
    };
    // The mode and type go into the message, as in 4/14, because the loop gives a failing row no
    // other name.
    for (const auto& c : cases)
        EXPECT_EQ(supportsSelectingAnnotations(c.mode, c.type), c.selects) << c.mode << "/" << c.type;
}

// Rows come in groups that show which fact wins. An Other hit in mode 4 with type 6 on a locked
// document goes to Kit, although the same mode and type with no hit gives DragAdd. Option alone on
// a movable hit gives Duplicate, but Option with Shift, or an unmovable hit, ends in
// DragAnnotation. Area zoom is looser: Option held among others still gives ZoomOutSelect. When a
// rule moves in pressHandlerFor(), read the neighbouring rows before changing an expected value.
TEST(PressDispatchTest, PressesTableOfCases)
{
    using H = PressHandler;
    using K = PressHitKind;
    // One press: a label for the failure message, the facts, and the one handler they must lead
    // to. The command key rows show how far a single fact reaches. A selected hit gives
    // DeselectToggled, an unselected one on the active page gives AddToSelection, and the same hit
    // on another page gives ReplaceSelection. For a form field the mode decides too: mode 6 adds
    // it, mode 0 does Nothing.
    struct Case {
        const char* what;
        PressFacts facts;
        PressHandler expected;
    } cases[] = {
        {"the owner refuses", facts(0, 0, [](auto& f) { f.delegateAllowsPress = false; f.hit = K::Other; }), H::KitIfOverText},
        {"text box not edited goes on", facts(0, 0, [](auto& f) { f.activeFreeText = true; f.editingFormText = true; f.hit = K::Other; f.hitMovable = true; }), H::DragAnnotation},
        {"edited text box, custom stamp pending", facts(4, 3, [](auto& f) { f.activeFreeText = f.freeTextEditing = f.customStampPending = true; }), H::ResetStampType},
        {"edited text box, on a handle", facts(0, 0, [](auto& f) { f.activeFreeText = f.freeTextEditing = f.onFreeTextHandle = true; }), H::DragFreeTextHandle},
        {"edited text box, elsewhere", facts(0, 0, [](auto& f) { f.activeFreeText = f.freeTextEditing = true; }), H::LeaveFreeText},
        {"edited text box, double click", facts(0, 0, [](auto& f) { f.activeFreeText = f.freeTextEditing = true; f.clickCount = 2; f.hit = K::Other; f.hitMovable = true; }), H::DragAnnotation},
        {"form text being edited", facts(0, 0, [](auto& f) { f.editingFormText = true; f.hit = K::Other; }), H::KitAndWait},
        {"double click ends a polyline", facts(4, 20, [](auto& f) { f.clickCount = 2; f.buildingPolyline = true; }), H::FinishPolyline},
        {"double click ends a polygon", facts(4, 19, [](auto& f) { f.clickCount = 2; f.buildingPolygon = true; }), H::FinishPolygon},
        {"single click on a built polyline adds", facts(4, 20, [](auto& f) { f.buildingPolyline = true; f.hit = K::Polyline; }), H::ContinuePoints},
        {"locked document", facts(4, 6, [](auto& f) { f.documentLocked = true; f.hit = K::Other; }), H::Kit},

        {"Alt duplicates a movable annotation", facts(0, 0, [](auto& f) { f.modifiers = kOption; f.hit = K::Other; f.hitMovable = true; }), H::Duplicate},
        {"Alt+Shift does not duplicate", facts(0, 0, [](auto& f) { f.modifiers = kOption | kShift; f.hit = K::Other; f.hitMovable = true; }), H::DragAnnotation},
        {"Alt on an unmovable one falls through", facts(0, 0, [](auto& f) { f.modifiers = kOption; f.hit = K::Other; }), H::DragAnnotation},
        {"Alt duplicates a radio button", facts(6, 100, [](auto& f) { f.modifiers = kOption; f.hit = K::FormField; f.hitMovable = true; }), H::Duplicate},
        {"Ctrl takes a selected one out", facts(0, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::Other; f.hitSelected = true; }), H::DeselectToggled},
        {"Ctrl adds on the same page", facts(0, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::Other; }), H::AddToSelection},
        {"Ctrl on another page replaces", facts(0, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::Other; f.hitOnActivePage = false; }), H::ReplaceSelection},
        {"Ctrl on a field outside mode 6", facts(0, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::FormField; }), H::Nothing},
        {"Ctrl on a field in mode 6", facts(6, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::FormField; }), H::AddToSelection},
        {"Ctrl on a signed signature field", facts(6, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::SignedSignatureField; }), H::Nothing},
        {"Ctrl on a redaction outside mode 9", facts(0, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::Redaction; }), H::Nothing},
        {"Ctrl on a redaction in mode 9", facts(9, 15, [](auto& f) { f.modifiers = kCommand; f.hit = K::Redaction; }), H::AddToSelection},
        {"Ctrl on a shape in mode 6", facts(6, 0, [](auto& f) { f.modifiers = kCommand; f.hit = K::Other; }), H::Nothing},
        {"Ctrl+Shift is no toggle", facts(0, 0, [](auto& f) { f.modifiers = kCommand | kShift; f.hit = K::Other; }), H::DragAnnotation},

        {"field in mode 6 is selected and dragged", facts(6, 0, [](auto& f) { f.hit = K::FormField; }), H::SelectAndDragField},
        {"selected field in mode 6 is dragged", facts(6, 0, [](auto& f) { f.hit = K::FormField; f.hitSelected = true; }), H::DragField},
        {"field in mode 6, entry forbidden", facts(6, 0, [](auto& f) { f.hit = K::FormField; f.allowsFormFieldEntry = false; }), H::DragField},
        {"field outside mode 6 goes to the kit", facts(0, 0, [](auto& f) { f.hit = K::FormField; }), H::KitForField},
        {"signature field outside mode 6 opens", facts(0, 0, [](auto& f) { f.hit = K::SignatureField; }), H::EditSignatureField},
        {"field click refused by the owner", facts(0, 0, [](auto& f) { f.hit = K::FormField; f.delegateAllowsFormClick = false; }), H::Nothing},
        {"table", facts(0, 0, [](auto& f) { f.hit = K::Table; }), H::DragTable},
        {"shape of another tool is ignored", facts(4, 6, [](auto& f) { f.hit = K::Other; f.hitMatchesTool = false; }), H::Nothing},
        {"owner refuses selection", facts(0, 0, [](auto& f) { f.hit = K::Other; f.delegateAllowsSelectActive = false; }), H::Nothing},
        {"a note is selected all the same", facts(0, 0, [](auto& f) { f.hit = K::Note; f.delegateAllowsSelectActive = false; }), H::DragAnnotation},
        {"a waiting line ignores hits", facts(4, 18, [](auto& f) { f.hit = K::Other; f.lineWaitingForSecondClick = true; }), H::DragAdd},
        {"a waiting rectangle area ignores hits", facts(4, 17, [](auto& f) { f.hit = K::Other; f.squareFromPolygonWaiting = true; }), H::DragAdd},
        {"ink tool draws over shapes", facts(4, 14, [](auto& f) { f.hit = K::Other; }), H::Freehand},

        {"snapshot", facts(3, 0, [](auto& f) { f.snapshotSelect = true; }), H::SnapshotSelect},
        {"hand tool pans", facts(1, 0, [](auto& f) { f.hit = K::Other; }), H::Pan},
        {"loupe", facts(2, 0), H::Magnify},
        {"content selection", facts(3, 0), H::AreaSelect},
        {"text recognition area", facts(12, 0), H::AreaSelect},
        {"crop area", facts(13, 0), H::AreaSelect},
        {"area zoom", facts(5, 0), H::ZoomSelect},
        {"area zoom out with Option held among others", facts(5, 0, [](auto& f) { f.modifiers = kOption | kShift; }), H::ZoomOutSelect},
        {"redaction over text", facts(9, 15, [](auto& f) { f.area = 3; }), H::RedactText},
        {"redaction rectangle", facts(9, 15, [](auto& f) { f.area = 1; }), H::Redact},
        {"redaction erasure", facts(10, 0), H::RedactErasure},
        {"digital signature field", facts(11, 209, [](auto& f) { f.hit = K::Other; }), H::FormCreate},
        {"link destination", facts(8, 2, [](auto& f) { f.settingLinkDestination = true; }), H::LinkDestination},
        {"link from text", facts(8, 2, [](auto& f) { f.area = 3; }), H::LinkFromText},
        {"link tool deselects first", facts(8, 2, [](auto& f) { f.anyActive = true; }), H::Deselect},
        {"link rectangle", facts(8, 2), H::LinkDraw},
        {"eraser", facts(4, 16), H::Erase},
        {"shape by drag", facts(4, 6), H::DragAdd},
        {"measure by drag", facts(4, 18), H::DragAdd},
        {"form mode, a field under the press", facts(6, 102, [](auto& f) { f.formFieldUnderPress = true; }), H::SelectFieldUnderPress},
        {"form mode, a field made", facts(6, 102), H::FormCreate},
        {"form mode, no type, off text", facts(6, 0), H::RubberBand},
        {"form mode, no type, over text", facts(6, 0, [](auto& f) { f.area = 3; }), H::Deselect},
        {"general branch over an image", facts(0, 0, [](auto& f) { f.area = 257; }), H::ImageClick},
        {"general branch off text", facts(0, 0, [](auto& f) { f.area = 1; }), H::RubberBand},
        {"general branch over text", facts(0, 0, [](auto& f) { f.area = 3; }), H::TextPress},
        {"highlight over text", facts(4, 8, [](auto& f) { f.area = 3; }), H::MarkupText},
        {"highlight off text starts a band", facts(4, 8, [](auto& f) { f.area = 1; }), H::RubberBand},
        {"text selection mode never bands", facts(14, 0, [](auto& f) { f.area = 1; f.hit = K::Other; }), H::TextPress},
        {"content editing mode", facts(7, 0, [](auto& f) { f.area = 1; }), H::TextPress},
    };
    // Both sides are cast to int so that a failure prints two comparable numbers; the label tells
    // which row they belong to.
    for (const auto& c : cases)
        EXPECT_EQ(int(pressHandlerFor(c.facts)), int(c.expected)) << c.what;
}
