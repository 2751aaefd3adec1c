/*
 * Decides from a set of gathered facts which gesture a press starts, without touching the view.
 * The tests in pressHandlerFor() form a ladder where the first match wins: the delegate's refusal,
 * text or shapes being edited, a locked document, an annotation under the press, the snapshot, and
 * then the tool. Annotation hits and drawing tools have their own helpers, and what no tool claims
 * ends as an image click, a rubber band or a text press. Moving a test up or down this ladder
 * changes which gesture wins.
 */
#include "pdfview/TPDFListViewPressDispatch.h"

#include "pdfview/TPDFListView.h"

#include <QGuiApplication>

namespace {

// Bits, not values: an area of 258 is text and image at once, so they are tested with & and not
// ==.
constexpr int64_t kAreaText = 2;
constexpr int64_t kAreaImage = 256;

bool isField(PressHitKind hit)
{
    return hit == PressHitKind::FormField || hit == PressHitKind::SignatureField || hit == PressHitKind::SignedSignatureField;
}

// The tools of the note mode and of form mode: erasing, drawing, fields and adding by drag.
PressHandler toolGesture(const PressFacts& f)
{
    // Types 16 and 14 are tested before the mode, so they win in mode 6 as well, even over a field
    // under the press.
    if (f.annotationType == 16)
        return PressHandler::Erase;
    if (f.annotationType == 14)
        return PressHandler::Freehand;
    if (f.toolMode == 6) {
        if (f.formFieldUnderPress)
            return PressHandler::SelectFieldUnderPress;
        // With no field type chosen there is nothing to create: a press on text clears the
        // selection and one elsewhere starts a rubber band.
        if (f.annotationType == 0)
            return (f.area & kAreaText) ? PressHandler::Deselect : PressHandler::RubberBand;
        return PressHandler::FormCreate;
    }
    return PressHandler::DragAdd;
}

PressHandler annotationHit(const PressFacts& f)
{
    // Alt has to be the sole modifier. With Alt and Shift, or on an annotation that cannot move,
    // the press goes on to the tests below.
    if (isOnly(f.modifiers, kPDFListViewOptionKeyMask) && f.hitMovable)
        return PressHandler::Duplicate;
    // This branch returns in every case, so a press with Ctrl alone does not start a drag.
    // Deselecting comes before mayJoinSelection(), so an annotation already selected can be taken
    // out in any mode.
    if (isOnly(f.modifiers, kPDFListViewCommandKeyMask)) {
        if (f.hitSelected)
            return PressHandler::DeselectToggled;
        if (!mayJoinSelection(f.hit, f.toolMode))
            return PressHandler::Nothing;
        return f.hitOnActivePage ? PressHandler::AddToSelection : PressHandler::ReplaceSelection;
    }
    // The hit must be of the same kind as the shape being built; a polygon under an unfinished
    // polyline is treated like any other annotation.
    if ((f.hit == PressHitKind::Polyline && f.buildingPolyline) || (f.hit == PressHitKind::Polygon && f.buildingPolygon))
        return PressHandler::ContinuePoints;
    // Fields are settled completely here and do not reach the hitMatchesTool test. Mode 6 drags
    // them, while the other modes fill them in if the delegate agrees.
    if (isField(f.hit)) {
        if (f.toolMode == 6)
            return !f.hitSelected && f.hit != PressHitKind::SignedSignatureField && f.allowsFormFieldEntry
                       ? PressHandler::SelectAndDragField
                       : PressHandler::DragField;
        if (!f.delegateAllowsFormClick)
            return PressHandler::Nothing;
        return f.hit == PressHitKind::FormField ? PressHandler::KitForField : PressHandler::EditSignatureField;
    }
    if (f.hit == PressHitKind::Table)
        return PressHandler::DragTable;
    if (!f.hitMatchesTool)
        return PressHandler::Nothing;
    // A note is exempt from the delegate's say on selecting, though it still has to match the
    // tool.
    if (f.hit != PressHitKind::Note && !f.delegateAllowsSelectActive)
        return PressHandler::Nothing;
    return PressHandler::DragAnnotation;
}

}  // namespace

// Combines the bits, so Shift with Ctrl gives 0x20000 | 0x100000 = 0x120000, which isHeld()
// accepts for either key and isOnly() for neither.
uint64_t standardPDFListViewModifierFlags(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kPDFListViewShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= kPDFListViewControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= kPDFListViewOptionKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= kPDFListViewCommandKeyMask;
    return flags;
}

uint64_t currentStandardPDFListViewModifierFlags()
{
    // Asks for the state of the keys at this moment; keyboardModifiers() would give the state as
    // of the last event received.
    return standardPDFListViewModifierFlags(QGuiApplication::queryKeyboardModifiers());
}

bool supportsSelectingAnnotations(int64_t toolMode, int64_t annotationType)
{
    switch (toolMode) {
    case 0:
    case 4:
    case 6:
    case 8:
    case 9:
    // Types 14 and 16 start Freehand and Erase in toolGesture(), so a press on an annotation must
    // stay with the tool and not select.
    case 10: return annotationType != 14 && annotationType != 16;
    default: return false;
    }
}


// Keeps kinds from mixing: fields join in mode 6 alone, redactions in mode 9 alone, and the rest
// in any mode but 6. A signed signature field joins in none.
bool mayJoinSelection(PressHitKind hit, int64_t toolMode)
{
    if (isField(hit))
        return toolMode == 6 && hit != PressHitKind::SignedSignatureField;
    if (hit == PressHitKind::Redaction)
        return toolMode == 9;
    return toolMode != 6;
}

PressHandler pressHandlerFor(const PressFacts& f)
{
    if (!f.delegateAllowsPress)
        return PressHandler::KitIfOverText;
    // A single click with a text box active but not being edited skips the editing checks and is
    // judged as an ordinary press. A double click keeps them, so it can still finish a polyline or
    // polygon.
    bool editingChecks = true;
    if (f.activeFreeText && f.clickCount == 1) {
        if (!f.freeTextEditing)
            editingChecks = false;
        else if (f.customStampPending)
            return PressHandler::ResetStampType;
        else if (f.onFreeTextHandle)
            return PressHandler::DragFreeTextHandle;
        else
            return PressHandler::LeaveFreeText;
    }
    if (editingChecks) {
        if (f.editingFormText)
            return PressHandler::KitAndWait;
        if (f.clickCount == 2 && f.buildingPolyline)
            return PressHandler::FinishPolyline;
        if (f.clickCount == 2 && f.buildingPolygon)
            return PressHandler::FinishPolygon;
    }
    // Comes after the editing checks, so a locked document does not keep text or a shape already
    // in progress from being ended.
    if (f.documentLocked)
        return PressHandler::Kit;

    const bool selectable = supportsSelectingAnnotations(f.toolMode, f.annotationType);
    // While a line waits for its second click, or a square is being made from a polygon, the press
    // belongs to that tool even if it lands on an annotation.
    if (selectable && !f.lineWaitingForSecondClick && !f.squareFromPolygonWaiting && f.hit != PressHitKind::None)
        return annotationHit(f);

    const bool overText = f.area & kAreaText;
    if (f.snapshotSelect)
        return PressHandler::SnapshotSelect;
    switch (f.toolMode) {
    case 1: return PressHandler::Pan;
    case 2: return PressHandler::Magnify;
    case 3:
    case 12:
    case 13: return PressHandler::AreaSelect;
    // Alt counts here even with other keys down, unlike the exact test used for duplicating.
    case 5: return isHeld(f.modifiers, kPDFListViewOptionKeyMask) ? PressHandler::ZoomOutSelect : PressHandler::ZoomSelect;
    case 9: return overText ? PressHandler::RedactText : PressHandler::Redact;
    case 10: return PressHandler::RedactErasure;
    case 11: return PressHandler::FormCreate;
    case 8:
        if (f.settingLinkDestination)
            return PressHandler::LinkDestination;
        if (overText)
            return PressHandler::LinkFromText;
        return f.anyActive ? PressHandler::Deselect : PressHandler::LinkDraw;
    case 6: return toolGesture(f);
    case 4:
        // A chosen type that is not markup goes to the drawing tools. Type 0 and the markup types
        // leave the switch and share the general tests below.
        if (f.annotationType != 0 && !TPDFListView::isMarkupAnnotationType(f.annotationType))
            return toolGesture(f);
        break;
    default: break;
    }
    // Tested before the text bit, so an area of 258 with no type chosen is an image click and not
    // a text press.
    if (selectable && (f.area & kAreaImage) && f.annotationType == 0)
        return PressHandler::ImageClick;
    if (selectable && !overText)
        return PressHandler::RubberBand;
    // Reached over text, or in a mode that cannot select annotations. Mode 4 with a markup type
    // marks the text; the rest get the plain text press.
    return f.toolMode == 4 && TPDFListView::isMarkupAnnotationType(f.annotationType) ? PressHandler::MarkupText : PressHandler::TextPress;
}
