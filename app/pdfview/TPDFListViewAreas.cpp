// What lies under the pointer and which cursor shows it.

#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewPressDispatch.h"
#include "annotations/table/ZQTableAnnotation.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "annotations/drawing/TPDFListViewGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <array>
#include <cmath>

namespace {

// The eight handle areas in the order of their bits, with the ring position each takes.
constexpr std::array<uint64_t, 8> kHandleAreas = {
    TPDFListView::TPDFListViewResizeMinXMinYArea, TPDFListView::TPDFListViewResizeMidXMinYArea,
    TPDFListView::TPDFListViewResizeMaxXMinYArea, TPDFListView::TPDFListViewResizeMinXMidYArea,
    TPDFListView::TPDFListViewResizeMaxXMaxYArea, TPDFListView::TPDFListViewResizeMidXMaxYArea,
    TPDFListView::TPDFListViewResizeMinXMaxYArea, TPDFListView::TPDFListViewResizeMaxXMidYArea,
};

// Handle positions on the ring of the frame, clockwise seen with y up, starting bottom-left.
enum Ring { MinXMinY, MinXMidY, MinXMaxY, MidXMaxY, MaxXMaxY, MaxXMidY, MaxXMinY, MidXMinY };

// Translates an index of kHandleAreas into a ring position, so the two tables must keep the same
// order. Index 1, the MidXMinY area, gives the last ring position, 7. The index must be below 8.
Ring ringOf(size_t handleIndex)
{
    static constexpr std::array<Ring, 8> ring = {MinXMinY, MidXMinY, MaxXMinY, MinXMidY,
                                                 MaxXMaxY, MidXMaxY, MinXMaxY, MaxXMidY};
    return ring[handleIndex];
}

QCursor plainResizeCursor(Ring position)
{
    switch (position) {
    case MinXMinY: return TPDFListViewCursors::resizeDiagonalMinXMinYCursor();
    case MidXMinY: return TPDFListViewCursors::resizeDiagonalMidXMinYCursor();
    case MaxXMinY: return TPDFListViewCursors::resizeDiagonalMaxXMinYCursor();
    case MinXMidY: return TPDFListViewCursors::resizeDiagonalMinXMidYCursor();
    case MaxXMaxY: return TPDFListViewCursors::resizeDiagonalMaxXMaxYCursor();
    case MidXMaxY: return TPDFListViewCursors::resizeDiagonalMidXMaxYCursor();
    case MinXMaxY: return TPDFListViewCursors::resizeDiagonalMinXMaxYCursor();
    case MaxXMidY: return TPDFListViewCursors::resizeDiagonalMaxXMidYCursor();
    }
    // Reached only for a value outside the enumeration, since each position returns above.
    return {};
}

// Takes the ring position already moved by turnedPosition(); the angle is handed on to the cursor
// unchanged.
QCursor turnedResizeCursor(Ring position, double angle)
{
    switch (position) {
    case MinXMinY: return TPDFListViewCursors::resizeDiagonalMinXMinYCursorWithAngle(angle);
    case MidXMinY: return TPDFListViewCursors::resizeDiagonalMidXMinYCursorWithAngle(angle);
    case MaxXMinY: return TPDFListViewCursors::resizeDiagonalMaxXMinYCursorWithAngle(angle);
    case MinXMidY: return TPDFListViewCursors::resizeDiagonalMinXMidYCursorWithAngle(angle);
    case MaxXMaxY: return TPDFListViewCursors::resizeDiagonalMaxXMaxYCursorWithAngle(angle);
    case MidXMaxY: return TPDFListViewCursors::resizeDiagonalMidXMaxYCursorWithAngle(angle);
    case MinXMaxY: return TPDFListViewCursors::resizeDiagonalMinXMaxYCursorWithAngle(angle);
    case MaxXMidY: return TPDFListViewCursors::resizeDiagonalMaxXMidYCursorWithAngle(angle);
    }
    return {};
}

// Two ring steps clockwise per quarter turn; only exact quarter turns move the position.
Ring turnedPosition(Ring position, double rotationAngle)
{
    // Any angle other than exactly 90, 180 or 270 leaves the position alone, including -90 and 45.
    // With 90, MinXMinY (0) becomes 2, MinXMaxY; with 180, MidXMinY (7) becomes (7 + 4) % 8 = 3,
    // MidXMaxY.
    int quarters = 0;
    if (rotationAngle == 90)
        quarters = 1;
    else if (rotationAngle == 180)
        quarters = 2;
    else if (rotationAngle == 270)
        quarters = 3;
    return Ring((int(position) + 2 * quarters) % 8);
}

bool isTableAnnotation(const TPDFAnnotation& annotation)
{
    // The cast goes through a pointer because a failed cast of a reference would throw instead of
    // giving null.
    return dynamic_cast<const ZQTableAnnotation*>(&annotation) != nullptr;
}

}  // namespace

// Turns a handle mask into the area bit that cursorForAreaOfInterest() later maps to a cursor. The
// mask adds up side bits, so a corner holds two of them, and 0 as the result means that the mask
// adds no area.
uint64_t TPDFListView::areaForHandleMask(int64_t mask, bool isTable, int64_t pageRotation)
{
    const auto both = [mask](int64_t bits) { return (mask & bits) == bits; };
    if (isTable) {
        // Tables match the mask as a whole, not by bits: a mask not listed here gives no area,
        // even if it holds a known side.
        switch (mask) {
        case 0:
        case 9: return TPDFListViewDragArea;
        case 3: return TPDFListViewResizeUpDownArea;
        case 12: return TPDFListViewTableCornerArea;
        // This one depends on the page: on a page turned by 90 or 270 degrees the remainder is not
        // zero and the first area is taken.
        case 6: return pageRotation % 180 != 0 ? TPDFListViewCommandKeyArea : TPDFListViewResizeMinXMinYArea;
        default: return 0;
        }
    }
    if (mask == kTPDFResizeHandleBody || mask == kTPDFResizeHandleNone)
        return TPDFListViewDragArea;
    // Tested before the sides, so a mask with the rotation bit never counts as a resize handle.
    if (mask & kTPDFResizeHandleRotation)
        return 0;
    // The corners must come before the single sides. Mask 6 also holds the MinY bit, and the side
    // tests alone would report it as the middle of an edge.
    if (both(6))
        return TPDFListViewResizeMaxXMinYArea;
    if (both(12))
        return TPDFListViewResizeMaxXMaxYArea;
    if (both(3))
        return TPDFListViewResizeMinXMinYArea;
    if (both(9))
        return TPDFListViewResizeMinXMaxYArea;
    if (mask & kTPDFResizeHandleMinX)
        return TPDFListViewResizeMinXMidYArea;
    if (mask & kTPDFResizeHandleMinY)
        return TPDFListViewResizeMidXMinYArea;
    if (mask & kTPDFResizeHandleMaxX)
        return TPDFListViewResizeMaxXMidYArea;
    if (mask & kTPDFResizeHandleMaxY)
        return TPDFListViewResizeMidXMaxYArea;
    return 0;
}

std::shared_ptr<TPDFPage> TPDFListView::pageAndPoint(QPointF* point, QMouseEvent* event, bool nearest)
{
    if (!event)
        return nullptr;
    const auto [page, at] = pageAndPointForViewPoint(event->position(), nearest);
    // The caller's point is written only when a page was found. After a null result it still holds
    // its old value, so the returned page has to be checked first.
    if (page && point)
        *point = at;
    return page;
}

uint64_t TPDFListView::areaOfInterestForMouse(QMouseEvent* event)
{
    return event ? areaOfInterestForPoint(event->position(), event->modifiers()) : 0;
}

// Starts from the kit's areas and then adds or replaces bits by the state of the view: modifiers
// first, then the tool mode, then the active annotation or the area selection. The first rule that
// fits returns.
uint64_t TPDFListView::areaOfInterestForPoint(const QPointF& location, Qt::KeyboardModifiers modifiers)
{
    uint64_t area = uint64_t(TPDFView::areaOfInterestForPoint(location));
    // Asking for the area also sets the cursor, from the kit's bits alone. The drag and handle
    // bits found further down reach the caller only through the return value.
    setCursorForAreaOfInterest(area);
    const auto document = this->document();
    if (!document || document->isLocked())
        return area;
    // Other modifier bits, such as the one for the keypad, are dropped here, or the exact
    // comparisons below would fail because of them.
    const Qt::KeyboardModifiers standard =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Control alone, with Alt, or with Shift; Control with both does not match. Of the kit's bits
    // only the page bit survives, so text and links under the pointer no longer count.
    if (standard == Qt::ControlModifier || standard == (Qt::ControlModifier | Qt::AltModifier) ||
        standard == (Qt::ControlModifier | Qt::ShiftModifier))
        return (area & TPDFPageArea) | TPDFListViewCommandKeyArea;
    const auto page = pageForPoint(location, true);
    const QPointF point = page ? convertPointToPage(location, page) : QPointF();
    // Off the page, and everywhere in mode 1, the pointer is offered a drag. An area that already
    // carries the table corner bit is left as it is.
    if (!(area & TPDFPageArea) || m_toolMode == 1)
        return (area & TPDFListViewTableCornerArea) ? area : area | TPDFListViewDragArea;
    if (m_toolMode == 0 || m_toolMode == 4 || m_toolMode == 6 || m_toolMode == 8) {
        // The cursor choice looks at links before it looks at the tool mode. Without this a link
        // would show the pointing hand instead of the cursor of the note tool.
        if (m_toolMode == 4)
            area &= ~uint64_t(TPDFLinkArea);
        const auto active = activeAnnotation();
        // The text box being edited answers with this value alone, without the page bit.
        // cursorForAreaOfInterest() compares for equality to show the I-beam in that case.
        if (active && active->page() == page && isEditWithCurrentFreeText(active) && pointInRect(point, active->bounds()))
            return TPDFTextFieldArea;
        if (area & TPDFListViewTableCornerArea)
            return area;
        if (active && active->page() == page && TPDFAnnotationExtension::extensionFor(*active).isMovable(*active)) {
            const TPDFAnnotationExtension& extension = TPDFAnnotationExtension::extensionFor(*active);
            const int64_t handle = extension.resizeHandleForPoint(*active, point, scaleFactor());
            // Handle 0 does not tell whether the pointer is on the annotation, so hitTest()
            // settles it. On the annotation the code goes on to areaForHandleMask(); beside it the
            // area stays without handle bits.
            if (handle == 0 && !extension.hitTest(*active, point))
                return area;
            return area | areaForHandleMask(handle, isTableAnnotation(*active), page ? page->rotation() : 0);
        }
        return area;
    }
    if ((m_toolMode == 3 || m_toolMode == 12 || m_toolMode == 13) && !selectionRect().isEmpty()) {
        const QRectF rect = selectionRect();
        // The same reach of 4 view points that AreaSelectGesture uses, so the cursor promises the
        // handle that a press would really take. The two must change together.
        const int64_t handle = resizeHandleMaskAtPoint(point, 4 / scaleFactor(), rect);
        if (handle != 0)
            return areaForHandleMask(handle, false, 0) | TPDFPageArea;
        if (rect.contains(point))
            return TPDFListViewDragArea | TPDFPageArea;
    }
    // In the remaining modes only the page bit is reported; the kit's text and link bits are
    // dropped.
    return TPDFPageArea;
}

// The order of the tests is the priority of the cursors, as an area may carry several bits at
// once: tool mode 1 beats everything, a link beats the drag area, and the drag area beats the
// handles. An empty result means that the present cursor stays.
std::optional<QCursor> TPDFListView::cursorForAreaOfInterest(uint64_t area, double rotationAngle,
                                                             double annotationAngle, bool turned)
{
    if (m_toolMode == 1)
        return QCursor(Qt::OpenHandCursor);
    if (m_isSetLinkDestinationArea)
        return TPDFListViewCursors::linkDestinationCursor();
    if (area & TPDFLinkArea)
        return QCursor(Qt::PointingHandCursor);
    if (area & TPDFListViewDragArea)
        return TPDFListViewCursors::resizeDiagonalDragCursor();
    if (area & TPDFListViewResizeUpDownArea)
        return QCursor(Qt::SizeVerCursor);
    // With several handle bits set, the first one in the order of kHandleAreas decides.
    for (size_t i = 0; i < kHandleAreas.size(); ++i) {
        if (!(area & kHandleAreas[i]))
            continue;
        if (!turned)
            return plainResizeCursor(ringOf(i));
        // The two angles do different work: rotationAngle moves the handle around the frame in
        // quarter turns, while annotationAngle goes to the cursor itself.
        return turnedResizeCursor(turnedPosition(ringOf(i), rotationAngle), annotationAngle);
    }
    // An exact match, not a bit test. A text field bit together with the page bit goes on to the
    // tool's own cursor first.
    if (area == TPDFTextFieldArea)
        return QCursor(Qt::IBeamCursor);
    if (area & TPDFPageArea) {
        switch (m_toolMode) {
        case 8:
            if (m_annotationType == 2 && (area & TPDFTextArea))
                return QCursor(Qt::IBeamCursor);
            // Mode 8 leaves the cursor alone here, except for type 2 over text.
            return std::nullopt;
        case 4:
            // Markup types show the I-beam only over text; beside it they show their note cursor
            // like the other types.
            if ((area & TPDFTextArea) && isMarkupAnnotationType(m_annotationType))
                return QCursor(Qt::IBeamCursor);
            return isSelfSignAnnotationType(m_annotationType) ? cursorForSelfSignToolMode() : cursorForNoteToolMode();
        case 3:
        case 12:
        case 13: return QCursor(Qt::CrossCursor);
        case 2:
            // Mode 2 reads the keyboard at this moment and not from an event, as the function gets
            // no modifiers. Mode 5 below goes by a stored flag instead.
            return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) ? TPDFListViewCursors::zoomOutCursor()
                                                                                   : TPDFListViewCursors::zoomInCursor();
        case 5:
            return m_selectZoomToolModeZoomOut ? TPDFListViewCursors::zoomOutCursor()
                                               : TPDFListViewCursors::zoomInCursor();
        case 6: return cursorForFormToolMode();
        default: break;
        }
    }
    // The kit's own choice.
    if (area & (TPDFTextArea | TPDFTextFieldArea))
        return QCursor(Qt::IBeamCursor);
    if (area & (TPDFLinkArea | (1ull << 4)))
        return QCursor(Qt::PointingHandCursor);
    return QCursor(Qt::ArrowCursor);
}

void TPDFListView::setCursorForAreaOfInterest(uint64_t area)
{
    // Uses the plain resize cursors and leaves the cursor alone when none is chosen. This is the
    // overload that areaOfInterestForPoint() calls.
    if (auto cursor = cursorForAreaOfInterest(area, 0, 0, false))
        setCursor(*cursor);
}

void TPDFListView::setCursorForAreaOfInterest(uint64_t area, double rotationAngle)
{
    // An angle of 0 still selects the turned cursors, since the overload below passes true for
    // turned.
    setCursorForAreaOfInterest(area, rotationAngle, 0);
}

void TPDFListView::setCursorForAreaOfInterest(uint64_t area, double rotationAngle, double annotationAngle)
{
    if (auto cursor = cursorForAreaOfInterest(area, rotationAngle, annotationAngle, true))
        setCursor(*cursor);
}

QCursor TPDFListView::cursorForNoteToolMode()
{
    switch (m_annotationType) {
    case 1: return TPDFListViewCursors::anchoredNoteCursor();
    case 2: return TPDFListViewCursors::linkNoteCursor();
    case 3: return TPDFListViewCursors::textNoteCursor();
    case 4: return TPDFListViewCursors::lineNoteCursor();
    case 5: return TPDFListViewCursors::arrowNoteCursor();
    case 6: return TPDFListViewCursors::squareNoteCursor();
    case 7: return TPDFListViewCursors::circleNoteCursor();
    case 8: return TPDFListViewCursors::highlightNoteCursor();
    case 9: return TPDFListViewCursors::underlineNoteCursor();
    case 10: return TPDFListViewCursors::squigglyNoteCursor();
    case 11: return TPDFListViewCursors::strikeOutNoteCursor();
    case 12:
    // Types 12 and 13 share a cursor made from the chosen stamp and the zoom. The pointer is null
    // after resetPDFViewAnnotation().
    case 13: return TPDFListViewCursors::stampNoteCursor(scaleFactor(), m_stampObject.get());
    case 14: return TPDFListViewCursors::inkNoteCursor();
    case 16: return TPDFListViewCursors::inkEraserNoteCursor(scaleFactor());
    default: return QCursor(Qt::ArrowCursor);
    }
}

QCursor TPDFListView::cursorForFormToolMode()
{
    const double scale = scaleFactor();
    switch (m_annotationType) {
    case 100: return TPDFListViewCursors::radioFormCursor(scale);
    case 101: return TPDFListViewCursors::checkFormCursor(scale);
    case 102: return TPDFListViewCursors::textFieldFormCursor(scale);
    case 103: return TPDFListViewCursors::comboBoxFormCursor(scale);
    case 104: return TPDFListViewCursors::listBoxFormCursor(scale);
    case 105: return TPDFListViewCursors::actionButtonFormCursor(scale);
    case 106: return TPDFListViewCursors::signatureFormCursor(scale);
    default: return QCursor(Qt::ArrowCursor);
    }
}

// Type 13 also appears in cursorForNoteToolMode(). Which of the two functions answers for it is
// decided by isSelfSignAnnotationType() in cursorForAreaOfInterest().
QCursor TPDFListView::cursorForSelfSignToolMode()
{
    const double scale = scaleFactor();
    switch (m_annotationType) {
    case 13: return TPDFListViewCursors::stampNoteCursor(scale, m_stampObject.get());
    case 200: return TPDFListViewCursors::textSelfSignCursor(scale);
    case 201: return TPDFListViewCursors::falseSelfSignCursor(scale);
    case 202: return TPDFListViewCursors::tureSelfSignCursor(scale);
    case 203: return TPDFListViewCursors::circelSelfSignCursor(scale);
    case 204: return TPDFListViewCursors::lineSelfSignCursor(scale);
    case 205: return TPDFListViewCursors::dotSelfSignCursor(scale);
    case 207: return TPDFListViewCursors::dateSelfSignCursor(scale);
    default: return QCursor(Qt::ArrowCursor);
    }
}

bool TPDFListView::isSupportSelectAnnotation() const
{
    return supportsSelectingAnnotations(m_toolMode, m_annotationType);
}

// Forgets the pending line and the stamps waiting to be placed. The tool mode and the annotation
// type stay, so a stamp tool remains selected but has no stamp object.
void TPDFListView::resetPDFViewAnnotation()
{
    m_clickLineAnnotation = nullptr;
    m_isClickDoubleCreatLine = false;
    m_isStampModel = false;
    m_stampObject = nullptr;
    m_addStampObject = nullptr;
}
