// The page view's annotating gestures: adding, placing fields, dragging one annotation or a
// group, the rubber band, the hand tool and dragging text out. Geometry from
// TPDFAnnotationGestureRules; one undo step per gesture is made by the caller.
#include "pdfview/TPDFListViewGestures.h"

#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListView.h"
#include "view/CMetalShared.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "pdfview/TPDFListViewPressDispatch.h"
#include "annotations/table/ZQTableAnnotation.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/Appearance.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QDrag>
#include <QFont>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace rules = TPDFAnnotationGestureRules;


namespace TPDFListViewGestures {

// Compares the shared pointers, so an annotation counts as listed when the very same object is in
// the list; an equal-looking copy does not.
bool listHas(const AnnotationList& list, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return std::find(list.begin(), list.end(), annotation) != list.end();
}

double borderOffset() { return TPDFListViewConfig::defaultManager().annotationBorderOffset; }

// A null page gives an empty rectangle, so callers can hand on their page untested. The box
// follows the view's display box, which keeps the limits of a drag in step with what is shown.
QRectF pageBox(const TPDFListView& view, const std::shared_ptr<TPDFPage>& page)
{
    return page ? page->boundsForBox(view.displayBox()) : QRectF();
}

// Qt's modifiers are turned into the view's own flag bits first, because the key masks are defined
// on those.
uint64_t flagsOf(Qt::KeyboardModifiers modifiers) { return standardPDFListViewModifierFlags(modifiers); }
bool shiftHeld(Qt::KeyboardModifiers modifiers) { return isHeld(flagsOf(modifiers), kPDFListViewShiftKeyMask); }

bool isForm(const std::shared_ptr<TPDFAnnotation>& a) { return is<TPDFWidgetAnnotation>(a); }
// The null test comes first since the extension is looked up by reference; a null annotation is no
// self-sign mark.
bool isSelfSign(const std::shared_ptr<TPDFAnnotation>& a) { return a && Ext::extensionFor(*a).isSelfSignMark(*a); }
// Stamps and hand signatures turn by their knob and are resized by the view's handle drag.
bool turnsAsStamp(const std::shared_ptr<TPDFAnnotation>& a)
{
    // Self-sign marks are taken out of the stamps here, which leaves them to the plain bounds path
    // in moveAnnotationStep and resizeBounds.
    return (is<TPDFStampAnnotation>(a) && !isSelfSign(a)) || is<TPDFSignatureAnnotation>(a);
}

// An empty list can mean unset points, another annotation type or a null pointer, so ask
// hasSavePoints when the type matters.
QList<QPointF> savePointsOf(const std::shared_ptr<TPDFAnnotation>& a)
{
    if (auto* polyline = dynamic_cast<TPDFPolylineAnnotation*>(a.get()))
        return polyline->savePoints().value_or(QList<QPointF>());
    if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(a.get()))
        return polygon->savePoints().value_or(QList<QPointF>());
    return {};
}

// Does nothing for a null pointer or a type without points; callers need no test of their own
// after a failed add.
void setSavePointsOf(const std::shared_ptr<TPDFAnnotation>& a, const QList<QPointF>& points)
{
    if (auto* polyline = dynamic_cast<TPDFPolylineAnnotation*>(a.get()))
        polyline->setSavePoints(points);
    else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(a.get()))
        polygon->setSavePoints(points);
}

bool hasSavePoints(const std::shared_ptr<TPDFAnnotation>& a)
{
    return is<TPDFPolylineAnnotation>(a) || is<TPDFPolygonAnnotation>(a);
}

// Uses the same border function as moveAnnotationStep uses for a line's two ends, so lines and
// point shapes are held to the page by one measure.
QRectF pointsRect(const QList<QPointF>& points)
{
    return TPDFListView::borderRecctForSavePoints(std::vector<QPointF>(points.begin(), points.end()));
}

// Shared edges count as inside: with a box of 600 by 800 at the origin, a 100 by 100 rectangle at
// (500, 700) is held and one at (501, 700) is not. A rectangle without height or width can be held
// too.
bool boxHolds(const QRectF& box, const QRectF& rect)
{
    return rect.x() >= box.x() && rect.y() >= box.y() && rect.x() + rect.width() <= box.x() + box.width() &&
           rect.y() + rect.height() <= box.y() + box.height();
}

// The topmost annotation under the point: in form mode a field by its bounds, shown or not;
// anything else by its own hit test, when shown.
std::shared_ptr<TPDFAnnotation> topmostAnnotationAt(TPDFPage& page, const QPointF& point, bool formMode)
{
    if (!page.annotations())
        return nullptr;
    const auto& list = *page.annotations();
    // Walked from the back, so that where annotations overlap the later one in the page's list
    // wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto& a = *it;
        // The condition is form mode and field together: outside form mode a field goes through
        // its own hit test and must be shown like the rest.
        if (formMode && isForm(a) ? pointInRect(point, a->bounds())
                                  : Ext::extensionFor(*a).hitTest(*a, point) && a->annotationShouldDisplay())
            return a;
    }
    return nullptr;
}

// The first shown field of the page whose bounds hold the point.
std::shared_ptr<TPDFAnnotation> shownFieldAt(TPDFPage& page, const QPointF& point)
{
    // Walked from the front, unlike topmostAnnotationAt, so of two overlapping fields the earlier
    // one in the list is returned.
    for (const auto& a : page.annotations().value_or(AnnotationList()))
        if (a->shouldDisplay() && isForm(a) && pointInRect(point, a->bounds()))
            return a;
    return nullptr;
}

// --- measurements ---

// A new measurement of the tool type takes the record of its kind (a distance gets its own when
// it joins its page).
void startMeasure(const std::shared_ptr<TPDFAnnotation>& a, int64_t type)
{
    // The object's class alone does not decide: polygons serve both types 17 and 19, and the type
    // goes along with the call. A null annotation passes through without effect, which
    // annotationForDrag relies on when nothing could be made.
    if (auto* polyline = dynamic_cast<TPDFPolylineAnnotation*>(a.get()); polyline && type == 20)
        TPDFPolylineAnnotationExtension::updateMeasureInfo(*polyline);
    else if (auto* polygon = dynamic_cast<TPDFPolygonAnnotation*>(a.get()); polygon && (type == 17 || type == 19))
        TPDFPolygonAnnotationExtension::updateMeasureInfo(*polygon, CAnnotationType(type));
}

void tellMeasureChanged(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a)
{
    if (auto owner = view.pdfListViewDelegate())
        owner->PDFListViewAnnotationMeasureInfoChange(&view, a);
}

// After a step that reshaped or moved a measurement: a distance's record is made again for the
// new line, and the owner hears of it. Nothing for an annotation that measures nothing.
void measureReshaped(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a)
{
    if (!a || !TPDFAnnotationExtension::zq_isMeasure(*a))
        return;
    // The line's record is renewed before the owner is told, so the owner finds the new values.
    // Polygons and polylines are only reported here; their record comes from startMeasure.
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(a.get()))
        TPDFLineAnnotationExtension::updateMeasureInfo(*line);
    tellMeasureChanged(view, a);
}

}  // namespace TPDFListViewGestures

namespace {

using namespace TPDFListViewGestures;

// The text box tool's font size; one line of it is a clicked box's height.
double freeTextFontSize()
{
    // A missing setting reads as 0, and anything under 0.001 becomes 11, so box heights worked out
    // from this size are never zero: unset gives 11, 14 stays 14.
    const double size = userDefaultsCGFloat(QStringLiteral("SKFreeTextNoteFontSize")).value_or(0);
    return size < 0.001 ? 11 : size;
}

// The order of the tests matters. Self-sign marks are asked for before stamps, since a mark may be
// a stamp as well and would otherwise be resized by the stamp rule. Buttons of another control
// type fall through to Other.
rules::ResizeKind resizeKindOf(const std::shared_ptr<TPDFAnnotation>& a)
{
    if (is<TPDFInkAnnotation>(a))
        return rules::ResizeKind::Ink;
    if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(a.get()))
        if (button->controlType() == 1 || button->controlType() == 2)
            return rules::ResizeKind::RadioOrCheckBox;
    if (isSelfSign(a))
        return rules::ResizeKind::SelfSignMark;
    if (is<TPDFStampAnnotation>(a))
        return rules::ResizeKind::Stamp;
    if (is<TPDFSignatureAnnotation>(a))
        return rules::ResizeKind::HandSignature;
    return rules::ResizeKind::Other;
}

// The three reports read the active annotations at the moment of the call, so a caller that
// changes the selection has to do it before reporting.
void tellBegan(TPDFListView& view, const QPointF& point)
{
    if (auto owner = view.pdfListViewDelegate())
        owner->PDFListViewMobileAnnotationBegan(point, &view, view.activeAnnotations());
}
void tellMoved(TPDFListView& view, const QPointF& point)
{
    if (auto owner = view.pdfListViewDelegate())
        owner->PDFListViewMobileAnnotationMove(point, &view, view.activeAnnotations());
}
void tellEnded(TPDFListView& view, const QPointF& point)
{
    if (auto owner = view.pdfListViewDelegate())
        owner->PDFListViewMobileAnnotationEnd(point, &view, view.activeAnnotations());
}

// The change report of a finished drag, queued so that it arrives once the gesture is over.
void postBoundsChanged(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation)
        return;
    // The variant holds a shared pointer, so the annotation stays alive as long as the queued
    // report does, even if it leaves its page meanwhile.
    orlo::NotificationCenter::defaultCenter().postToMain(
        TPDFListView::kAnnotationsAttributeHasChangeNotification, &view,
        {{"keyPath", QStringLiteral("bounds")}, {"object", QVariant::fromValue(annotation)}, {"didEnd", 1}});
}

// --- one step of a dragged annotation ---

// Lines and polylines are placed from where they were at the press by the whole way the pointer
// went, so that rounding each step does not carry them away from the pointer; stamps move by
// the step.
struct PressedShape {
    // For a shape that is not a line both points stay at the origin, and the list is empty for one
    // without points; moveAnnotationStep reads just the part that fits the type.
    QPointF start, end;
    QList<QPointF> points;
};

void moveAnnotationStep(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a, const std::shared_ptr<TPDFPage>& page,
                        const QPointF& point, const QPointF& boundOffset, const QPointF& offset,
                        const PressedShape& pressed, const QPointF& total)
{
    // While the pointer is over another page the annotation stays where it was last put, because
    // the point is then in that page's coordinates.
    if (!page || page != a->page())
        return;
    const QRectF box = pageBox(view, page);
    const QRectF target = rules::movedRect(a->bounds().size(), point, boundOffset, box, borderOffset());
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(a.get())) {
        // Both ends start from the press each time: with a start at x 100, totals of 30 and then
        // 50 give 130 and then 150, not 180.
        const QPointF start = rules::roundedPoint(pressed.start + total);
        const QPointF end = rules::roundedPoint(pressed.end + total);
        // A step that would carry the line over the page's edge is dropped whole rather than cut,
        // which keeps its length and angle.
        if (!boxHolds(box, TPDFListView::borderRecctForSavePoints({start, end})))
            return;
        line->setStartPoint(start);
        line->setEndPoint(end);
        return;
    }
    if (hasSavePoints(a)) {
        QList<QPointF> points = pressed.points;
        for (QPointF& p : points)
            p = rules::roundedPoint(p + total);
        // As with lines, either all points move by the same way or none does, so the shape is
        // never bent at the edge.
        if (boxHolds(box, pointsRect(points)))
            setSavePointsOf(a, points);
        return;
    }
    if (turnsAsStamp(a)) {
        // This call takes the way since the last step, not since the press, so the caller has to
        // advance its reference point after each step.
        view.moveAnnotation(a, a->page(), offset);
        return;
    }
    a->setBounds(target);
}

// The bounds resize of the active annotation; true when it changed.
void resizeBounds(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& a, const QPointF& current,
                  const QPointF& from, const QRectF& start, int64_t& handle, bool creating, Qt::KeyboardModifiers modifiers)
{
    const auto page = a->page();
    const QRectF box = pageBox(view, page);
    // The way is measured from the press and applied to the bounds of the press, so the steps of a
    // drag do not add up their errors.
    const double dx = current.x() - from.x(), dy = current.y() - from.y();
    // A start without size belongs to an annotation being pulled out: the handle then follows the
    // direction of the drag, and crossing to the other side of the press switches it. The handle
    // is the caller's own variable, so the choice lasts into the next step.
    if (start.width() == 0 && start.height() == 0) {
        const int64_t grown = rules::handleForDragDirection(dx, dy);
        if (grown != handle) {
            handle = grown;
            view.setCursorForHandle(handle, page ? page->rotation() : 0);
        }
    }
    // A stamp still being created has no shape to turn or scale yet and takes its bounds like
    // other annotations; from then on the view does both.
    if (!creating && turnsAsStamp(a)) {
        if (handle & kTPDFResizeHandleRotation) {
            // No angle can come back for a pointer position, and the stamp then keeps its present
            // turn.
            const auto angle = rules::rotationAngleForPointer(start, current, shiftHeld(modifiers));
            if (!angle)
                return;
            view.rotateAnnotation(a, *angle);
            // The rectangle is read after the turn was applied, so the tip is placed for the stamp
            // as it now stands.
            view.updateRotateTipViewPositionForAngle(*angle, view.convertRectFromPage(a->saveSourceRect(), page), page);
            view.scheduleRemoveRotateTipView(350);
        } else if (handle & 15) {
            // Reached when one of the low four bits of the handle is set; with neither these nor
            // the rotation bit the stamp is left alone.
            view.dragAnnotation(a, current, rules::handleIndexForMask(handle));
        }
        return;
    }
    const rules::ResizeRule rule = rules::resizeRuleFor(resizeKindOf(a), shiftHeld(modifiers));
    const QRectF r = rules::resizedRect(rule, start, dx, dy, handle, box, borderOffset());
    if (is<TPDFPolygonAnnotation>(a)) {
        // A dragged-out rectangle area comes this way and is written as four corner points.
        // Polygons that already exist are reshaped point by point in DragGesture::resizeStep and
        // do not get here.
        setSavePointsOf(a, rules::cornersOfRect(r));
        return;
    }
    // Free text has its appearance made again for the new size here. Stamps and fields get theirs
    // from the move methods that call this one.
    a->setBounds(rules::integralRect(r));
    if (is<TPDFFreeTextAnnotation>(a))
        a->updateAppearanceStream();
}

// --- adding by click or drag ---

class AddGesture : public TPDFListViewGesture {
public:
    // The press. A note and the fitted custom stamp lines are made here and end the gesture; the
    // other types are made by move, once the drag passes the threshold, or by release for a click.
    // An unfinished polyline, polygon, distance or rectangle area is kept by the view, since its
    // next point comes with a new gesture.
    AddGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view), m_type(view.annotationType())
    {
        std::tie(m_page, m_press) = view.pageAndPointForViewPoint(event->position(), true);
        // Without a page there is nothing to add to; the flag makes the later move and release
        // return early, so they never meet a null page.
        if (!m_page) {
            m_done = true;
            return;
        }
        // The exact press is kept for measuring the drag, the rounded one as the origin of what is
        // made.
        m_rounded = rules::roundedPoint(m_press);
        m_unit = unitWidthOnPage(view, m_page);
        view.setCursorForHandle(6, m_page->rotation());
        if (m_type == 1) {
            addNote();
            return;
        }
        // When true the gesture is finished before the owner was told of a beginning, so no end is
        // reported either.
        if (m_type == 3 && placeCustomTextStamp())
            return;
        if (m_type == 4 || m_type == 5 || m_type == 18)
            m_handle = 4;
        // The view's click number is set to the count of points so far, which is the index of the
        // next one: 1 for a fresh shape holding just the press, 3 after three points.
        if (m_type == 20) {
            const auto built = view.clickPolylineAnnotation();
            m_points = built ? savePointsOf(built) : QList<QPointF>{m_rounded};
            view.setClickPolylineAnnotation(built, m_points.size());
        } else if (m_type == 19) {
            const auto built = view.clickPolygonAnnotation();
            m_points = built ? savePointsOf(built) : QList<QPointF>{m_rounded};
            view.setClickPolygonAnnotation(built, m_points.size());
        }
        tellBegan(view, m_press);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (m_done)
            return;
        // A distance started by a click waits for its second click; until then a drag leaves it
        // alone and the release sets its end.
        if (m_view.clickLineAnnotation() && m_view.isClickDoubleCreatLine())
            return;
        const auto [page, at] = m_view.pageAndPointForViewPoint(point, true);
        // Tested on every move, so a pointer brought back close to the press leaves the annotation
        // as the last step made it.
        if (!page || rules::insideDragThreshold(m_press, at, m_unit))
            return;
        // Over another page the point is converted to the page of the press, so that the offset
        // below is taken within one coordinate system.
        const QPointF current = page == m_page ? at : m_view.convertPointToPage(point, m_page);
        // Makes the annotation at the first step past the threshold. The drag flag is set even
        // when that fails, so that the release is not mistaken for a click that places a default
        // one.
        std::shared_ptr<TPDFAnnotation> annotation = annotationForDrag();
        m_dragged = true;
        if (!annotation) {
            if (!m_view.activeAnnotations().empty()) {
                m_view.updateActiveAnnotations({});
                m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            }
            return;
        }
        m_view.updateActiveAnnotations({annotation});
        const QPointF offset = current - m_press;
        const QRectF box = pageBox(m_view, m_page);
        const bool shift = shiftHeld(modifiers);
        if (auto* line = dynamic_cast<TPDFLineAnnotation*>(annotation.get())) {
            // Both ends start at the press, so the line grows from no length. When no ends come
            // back the line keeps those of the step before.
            if (const auto ends = rules::resizedLinePoints(m_rounded, m_rounded, offset, m_handle, shift, box)) {
                line->setStartPoint(ends->first);
                line->setEndPoint(ends->second);
            }
        } else if (m_type == 20 || m_type == 19) {
            // The index handed over is one past the placed points: with two placed, the dragged
            // point is number 2. The placed points themselves are not changed during the drag, so
            // every step starts from the same list.
            if (auto points = rules::resizedPolylinePoints(m_points, offset, m_points.size(), false, shift, box))
                setSavePointsOf(annotation, *points);
        } else {
            // The start rectangle has no size, which makes resizeBounds choose the handle by the
            // direction of the drag.
            resizeBounds(m_view, annotation, current, m_press, QRectF(m_rounded, QSizeF(0, 0)), m_handle, true, modifiers);
        }
        // A distance and a rectangle area are measured again at each step.
        if (m_type == 17)
            startMeasure(annotation, 17);
        // For type 17 startMeasure has just made the record and this reports it; for type 18, a
        // line, the record itself is made again inside.
        if (m_type == 17 || m_type == 18)
            measureReshaped(m_view, annotation);
        // Stamps draw themselves: a fill-and-sign mark is drawn anew at each size.
        if (is<TPDFStampAnnotation>(annotation))
            annotation->updateAppearanceStream();
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        tellMoved(m_view, m_press);
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        // Comes before the test of the done flag, because a note sets that flag already at the
        // press.
        editNoteMadeAtPress();
        if (m_done)
            return;
        // Set before the work, so that a repeated release or a late move finds the gesture closed.
        m_done = true;
        if (m_type == 3 || m_type == 200) {
            releaseTextBox();
        } else if (m_dragged) {
            releaseAfterDrag();
        } else if (!m_view.activeAnnotations().empty()) {
            // A shape being built is itself the active annotation, so a click then has to count as
            // a click on the shape and not as one that clears the selection.
            const bool building = m_view.clickPolylineAnnotation() || m_view.clickPolygonAnnotation();
            if ((m_type == 17 || m_type == 19 || m_type == 20) && building) {
                releaseClick();
            } else {
                // A click beside a selected measurement measures it once more for the owner.
                const auto active = m_view.activeAnnotation();
                if (is<TPDFLineAnnotation>(active))
                    measureReshaped(m_view, active);
                // A click while something is selected just clears the selection: nothing is made,
                // and the tool is not reset, so the next click can add.
                m_view.updateActiveAnnotations({});
                m_view.setNeedsDisplayAnnotationViewForVisiblePages();
                tellEnded(m_view, m_press);
                return;
            }
        } else {
            releaseClick();
        }
        tellEnded(m_view, m_press);
        commonTail();
    }

private:
    // The result can be null; the callers test for it before using the annotation.
    std::shared_ptr<TPDFAnnotation> make(int64_t type, const QRectF& rect)
    {
        return m_view.addAnnotationWithType(type, nullptr, m_page, rect);
    }

    void selectOnly(const std::shared_ptr<TPDFAnnotation>& annotation)
    {
        // With a null annotation this clears the selection instead, and redraws the page only if
        // something had been selected.
        if (annotation) {
            m_view.updateActiveAnnotations({annotation});
            m_view.setNeedsDisplayAnnotation(annotation);
        } else if (!m_view.activeAnnotations().empty()) {
            m_view.updateActiveAnnotations({});
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        }
    }

    void addNote()
    {
        m_done = true;
        // A press with something selected only clears the selection; the note needs another press.
        if (!m_view.activeAnnotations().empty()) {
            m_view.updateActiveAnnotations({});
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            return;
        }
        m_made = make(1, QRectF(m_rounded, QSizeF(0, 0)));
        selectOnly(m_made);
        // The note's editor is a pop-up that takes the pointer: opened at the press, it would
        // swallow the release, and the press's undo step, the note itself, would never close.
        m_editAtRelease = m_made != nullptr;
        commonTail();
    }

    // Once the click is over and its step closed, the new note's editor opens for its text.
    void editNoteMadeAtPress()
    {
        // The flag is taken and cleared in one go, so a second release does not open the editor
        // again.
        if (!std::exchange(m_editAtRelease, false))
            return;
        QPointer<TPDFListView> view(&m_view);
        // The call runs later from the event loop, when the view may be gone or the note removed.
        // The weak pointer does not keep the note alive, and a note that no longer has a page
        // opens no editor.
        QTimer::singleShot(0, view, [view, note = std::weak_ptr<TPDFAnnotation>(m_made)] {
            const std::shared_ptr<TPDFAnnotation> made = note.lock();
            if (view && made && made->page())
                view->editAnnotation(made);
        });
    }

    std::shared_ptr<TPDFAnnotation> annotationForDrag()
    {
        // Dragging on with an unfinished shape returns that shape and leaves the made annotation
        // null, which releaseAfterDrag and commonTail take as nothing new to finish.
        if (m_type == 20 && m_view.clickPolylineAnnotation())
            return m_view.clickPolylineAnnotation();
        if (m_type == 19 && m_view.clickPolygonAnnotation())
            return m_view.clickPolygonAnnotation();
        // Made once and handed back at the later steps; if making failed, the next step tries
        // again.
        if (!m_made) {
            m_made = make(m_type, QRectF(m_rounded, QSizeF(0, 0)));
            if (m_made && m_type == 20) {
                m_view.setClickPolylineAnnotation(m_made, m_points.size());
                setSavePointsOf(m_made, m_points);
            } else if (m_made && m_type == 19) {
                m_view.setClickPolygonAnnotation(m_made, m_points.size());
                setSavePointsOf(m_made, m_points);
            }
            // The record measures the points, so it comes once they are there.
            startMeasure(m_made, m_type);
        }
        return m_made;
    }

    void releaseTextBox()
    {
        // A custom stamp's line made at the press is not made a second time.
        if (!m_dragged && !m_made) {
            // A click gives a box one line high, laid for the page's rotation; a box that was
            // dragged out keeps its size.
            const QRectF r = rules::textBoxClickRect(m_press, freeTextFontSize(), m_page->rotation());
            m_made = make(m_type, constrainRectInBounds(borderOffset(), r, pageBox(m_view, m_page)));
            selectOnly(m_made);
        }
        m_view.resetMarkupAnnotationType();
        tellEnded(m_view, m_press);
        commonTail();
    }

    // A custom stamp's text line (type 3 while the custom stamp editor names a kind): made at
    // once one line high at the press; its date and identifier lines take the editor's text,
    // fitted with 5 points to spare, and a plain text line stays as made. True when no drag
    // follows.
    bool placeCustomTextStamp()
    {
        // A text that is empty or not a number converts to 0, which means that no custom stamp
        // line is wanted and the ordinary text box tool goes on.
        const int64_t kind = m_view.customStampAnnotationType().toLongLong();
        if (kind < 1)
            return false;
        const double s = freeTextFontSize();
        // On a page turned a quarter the line is first made 64 wide instead of 200. With a font
        // size of 11 and a press at (100, 500), an upright page gives (100, 487), 200 by 13,
        // before it is held to the page.
        const double w0 = rules::normalizedRotation(m_page->rotation()) % 180 == 0 ? 200 : 64;
        const QRectF first(m_press.x(), m_press.y() - (s + 2), w0, s + 2);
        m_made = make(3, constrainRectInBounds(borderOffset(), first, pageBox(m_view, m_page)));
        if (m_made)
            m_view.updateActiveAnnotations({m_made});
        // Returning false here leaves the new line in place and the gesture open: a drag can still
        // size it, and the release sees that it was made. Kind 2 goes past this test but skips the
        // fitting below.
        if (m_view.isCustomStampType() != QLatin1String("1") || (kind != 2 && kind != 3 && kind != 4))
            return false;
        if (m_made && kind != 2) {
            // The text has to be in before the measuring below, since the annotation itself is
            // what is measured.
            m_made->setContents(m_view.customStampTextValue());
            TPDFFreeTextAnnotationExtension::setCustomStampAnnotationType(
                *m_made, kind == 4 ? QStringLiteral("idText") : QStringLiteral("dateText"));
            const QPointF origin = m_made->bounds().topLeft();
            // The text is measured in a space of 500 by 30; a result of 80 by 13 becomes a box of
            // 85 by 18 at the same origin.
            const QSizeF fitted = m_view.getValidFreetText(m_made, QRectF(origin, QSizeF(500, 30))).size();
            m_made->setBounds(QRectF(origin, fitted + QSizeF(5, 5)));
        }
        // The release will find the gesture done and skip its own ending, so commonTail is called
        // from here.
        m_done = true;
        commonTail();
        return true;
    }

    // A dragged-out fill-and-sign text or date keeps one default line; a mark takes its own turn.
    void settleSelfSignAfterDrag()
    {
        if (m_type == 206 || m_type == 207) {
            const auto active = m_view.activeAnnotation();
            if (auto* text = dynamic_cast<CSelfSignAnnotationFreeText*>(active.get())) {
                // A date is written at once: it is at least as wide as its text on one line, moved
                // left rather than wrapped where the drag met the page's edge.
                if (m_type == 207)
                    text->setBounds(fittedDateLine(active, text->bounds()));
                // Called after the date's new box is set, so that it works on the final bounds; a
                // text keeps the box it was dragged to until here.
                text->updateBounds();
            } else if (active) {
                // For an active annotation of another class the dragged width is kept, while the
                // height becomes that of one default line.
                const double line = m_view.defaultSizeWithAnnotationType(m_type, m_page).height();
                const QRectF r = rules::selfSignTextDragRect(m_press, m_made->bounds().width(), line, m_page->rotation());
                active->setBounds(constrainRectInBounds(borderOffset(), r, pageBox(m_view, m_page)));
            }
            if (active)
                m_view.setNeedsDisplayAnnotation(active);
        }
        // The order matters: the new bounds are worked out while the mark still has its turn, set
        // while the turn is 0, and the turn is put back last. Setting them on the turned mark
        // would mix the two.
        if (auto* mark = dynamic_cast<CSelfSignAnnotation*>(m_made.get())) {
            const int64_t turn = mark->annotationRotation();
            const QRectF laid = rules::selfSignBoundsForRotation(mark->bounds(), m_press, turn);
            mark->updateAnnotationRotation(0);
            mark->setBounds(laid);
            mark->updateAnnotationRotation(turn);
        }
    }

    // The date's box grown to its text on one line, kept at the dragged box's top left, and
    // inside the page.
    QRectF fittedDateLine(const std::shared_ptr<TPDFAnnotation>& date, const QRectF& dragged)
    {
        const QSizeF line = m_view.getValidFreetText(date, QRectF(0, 0, 500, 0)).size();
        // On a page turned a quarter the text runs along the page's height, so the sides change
        // places. A drag of 40 by 20 with a text of 90 by 14 gives 90 by 14 on an upright page and
        // 14 by 90 on a turned one.
        const bool upright = rules::normalizedRotation(m_page->rotation()) % 180 == 0;
        const double along = upright ? dragged.width() : dragged.height();
        const QSizeF size = upright ? QSizeF(std::max(along, line.width()), line.height())
                                    : QSizeF(line.height(), std::max(along, line.width()));
        const QRectF fitted(QPointF(dragged.left(), dragged.bottom() - size.height()), size);
        return constrainRectInBounds(borderOffset(), fitted, pageBox(m_view, m_page));
    }

    void releaseAfterDrag()
    {
        // Null when the drag failed to make an annotation, and also when it carried on a shape
        // from an earlier gesture; neither is reported as a new one, and the tool stays.
        if (!m_made)
            return;
        settleSelfSignAfterDrag();
        postBoundsChanged(m_view, m_made);
        // While a shape still waits for points the tool has to stay chosen, or the next press
        // would not reach it.
        const bool building = m_view.clickPolylineAnnotation() || m_view.clickPolygonAnnotation() ||
                              m_view.clickSquareFronPolygonAnnotation();
        if (!building)
            m_view.resetMarkupAnnotationType();
    }

    void releaseClick()
    {
        const QRectF box = pageBox(m_view, m_page);
        switch (m_type) {
        case 18: {
            // A distance takes two clicks. The first leaves a line waiting in the view, and the
            // second, a gesture of its own, finds it here.
            const auto waiting = m_view.isClickDoubleCreatLine() ? m_view.clickLineAnnotation() : nullptr;
            if (waiting) {
                // The waiting ends before the page is compared, so a second click on another page
                // closes it too, leaving the line's end where it was.
                m_view.setClickLineAnnotation(nullptr, false);
                if (waiting->page() == m_page) {
                    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(waiting.get()))
                        line->setEndPoint(m_press);
                    m_view.resetMarkupAnnotationType();
                    measureReshaped(m_view, waiting);
                    // Writes the line's own text back, or an empty text if it had none, so that
                    // its contents are set in either case.
                    waiting->setContents(waiting->string().value_or(QString()));
                    m_made = waiting;
                    selectOnly(waiting);
                }
                return;
            }
            // The first click makes a line with both ends at the press and gives it to the view as
            // waiting. The tool is not reset, so that the second click arrives with the same type.
            m_made = make(18, QRectF(m_rounded, QSizeF(0, 0)));
            if (auto* line = dynamic_cast<TPDFLineAnnotation*>(m_made.get())) {
                line->setStartPoint(m_press);
                line->setEndPoint(m_press);
                m_view.setClickLineAnnotation(m_made, true);
            }
            return;
        }
        case 4:
        case 5: {
            // The rectangle is held to the page before the ends are taken from it, so the line's
            // ends follow the corrected place.
            const QRectF r = constrainRectInBounds(
                borderOffset(), rules::lineClickRect(m_press, m_view.defaultSizeWithAnnotationType(m_type, m_page), box), box);
            m_made = make(m_type, r);
            if (auto* line = dynamic_cast<TPDFLineAnnotation*>(m_made.get())) {
                const auto [start, end] = rules::lineEndsForRotation(r, m_page->rotation());
                line->setStartPoint(start);
                line->setEndPoint(end);
            }
            selectOnly(m_made);
            m_view.resetMarkupAnnotationType();
            return;
        }
        case 20:
        case 19: {
            const bool polyline = m_type == 20;
            auto built = polyline ? m_view.clickPolylineAnnotation() : m_view.clickPolygonAnnotation();
            // The first click sets the single point; the 1 passed to the view is the index at
            // which the next point will go.
            if (!built) {
                built = make(m_type, QRectF(m_rounded, QSizeF(0, 0)));
                if (built) {
                    setSavePointsOf(built, {m_rounded});
                    polyline ? m_view.setClickPolylineAnnotation(built, 1) : m_view.setClickPolygonAnnotation(built, 1);
                }
            } else {
                QList<QPointF> points = savePointsOf(built);
                // The click number can equal the count of points, and then there is none to
                // replace: with three points, 2 names the last one and 3 none.
                const uint64_t at = polyline ? m_view.polylineClickNumber() : m_view.polygonClickNumber();
                if (at < uint64_t(points.size()))
                    points[qsizetype(at)] = m_press;
                if (!points.isEmpty()) {
                    setSavePointsOf(built, points);
                    // The record measures the points, so it is renewed after they are set and
                    // before the owner is told.
                    startMeasure(built, m_type);
                    if (polyline)
                        built->setContents(built->string().value_or(QString()));
                    tellMeasureChanged(m_view, built);
                }
                m_view.resetMarkupAnnotationType();
            }
            m_made = built;
            selectOnly(built);
            return;
        }
        case 17: {
            const auto waiting = m_view.clickSquareFronPolygonAnnotation();
            if (!waiting) {
                m_made = make(17, QRectF(m_rounded, QSizeF(0, 0)));
                // The press and an empty rectangle are left with the view, because the second
                // click comes in a new gesture that has no memory of this one.
                m_view.setClickSquareFronPolygonOrigin(m_press, QRectF(m_rounded, QSizeF(0, 0)));
                m_view.setClickSquareFronPolygonAnnotation(m_made);
                return;
            }
            // Cleared before the page is compared: a second click on another page ends the
            // rectangle as well, without reshaping it.
            m_view.setClickSquareFronPolygonAnnotation(nullptr);
            if (waiting->page() == m_page) {
                const QPointF from = m_view.clickSquareFronPolygonOriginalPagePoint();
                const QRectF start = m_view.clickSquareFronPolygonOriginalBounds();
                const double dx = m_press.x() - from.x(), dy = m_press.y() - from.y();
                // The rectangle grows from the remembered empty one, so the handle comes from the
                // direction between the clicks: (100, 100) and then (160, 140) give a way of 60
                // and 40.
                const int64_t handle = start.isNull() ? rules::handleForDragDirection(dx, dy) : 6;
                setSavePointsOf(waiting, rules::cornersOfRect(rules::freeResizedRect(start, dx, dy, handle, box, borderOffset())));
                startMeasure(waiting, 17);
                tellMeasureChanged(m_view, waiting);
                m_made = waiting;
                selectOnly(waiting);
            }
            m_view.setNeedsDisplayAnnotation(waiting);
            m_view.resetMarkupAnnotationType();
            return;
        }
        default: {
            // The remaining types are placed at their default size about the press, as the type's
            // rule and the page's rotation have it, and then held to the page.
            const QRectF r = rules::clickRectForType(m_type, m_press, m_view.defaultSizeWithAnnotationType(m_type, m_page),
                                                     m_page->rotation());
            m_made = make(m_type, constrainRectInBounds(borderOffset(), r, box));
            if (auto* text = dynamic_cast<CSelfSignAnnotationFreeText*>(m_made.get())) {
                // With no default width of its own, a clicked fill-and-sign text or date is as
                // long as its text (a date is written at once), hanging from the press as a
                // dragged-out one does.
                if (r.width() < 1 || r.height() < 1) {
                    // Measured 500 wide, so a shorter text stays on one line. The test before
                    // looks at the rectangle as the rule gave it, not as it was held to the page.
                    const QSizeF measured = m_view.getValidFreetText(m_made, QRectF(0, 0, 500, 0)).size();
                    const QRectF line = rules::selfSignTextDragRect(m_press, measured.width(), measured.height(),
                                                                    m_page->rotation());
                    text->setBounds(constrainRectInBounds(borderOffset(), line, box));
                }
                text->updateBounds();
            }
            selectOnly(m_made);
            // When nothing could be made the tool stays chosen, so the user can click again.
            if (m_made)
                m_view.resetMarkupAnnotationType();
            return;
        }
        }
    }

    void commonTail()
    {
        // Nothing to do after a click that only cleared the selection, or a drag that carried on
        // an older shape.
        if (!m_made)
            return;
        // In tool mode 4 text annotations open their editor as soon as they are placed. Type 1 is
        // left out on purpose: the note's editor waits for the release.
        if (m_view.toolMode() == 4 && (m_type == 1 || m_type == 3 || m_type == 200 || m_type == 207)) {
            if (m_type != 1)
                m_view.editAnnotation(m_made);
        }
        m_view.setNeedsDisplayAnnotation(m_made);
    }

    int64_t m_type;
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_press, m_rounded;
    double m_unit = 1;
    // Changed by resizeBounds as the drag goes to one side or the other of the press.
    int64_t m_handle = 6;
    // The points as they were at the press; the drag adds its point to a copy at each step.
    QList<QPointF> m_points;
    // What this gesture itself made or finished; it stays null while a drag extends a shape begun
    // earlier.
    std::shared_ptr<TPDFAnnotation> m_made;
    bool m_dragged = false;
    bool m_done = false;
    bool m_editAtRelease = false;
};

// --- dragging one annotation: moving, resizing, turning ---

// --- form fields by click or drag ---

// Radio buttons and check boxes are placed at the release, 20 × 20 about the press; the other
// fields a click places at their default size or a drag pulls out from the press; signature
// fields always get one, also when the press only deselected. Every field keeps to the page: a
// click beside it makes none, a clicked field near an edge is moved in, a dragged one is cut to
// the page and made only once the drag reaches it.
class FormGesture : public TPDFListViewGesture {
public:
    FormGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view), m_type(view.annotationType())
    {
        // Read before the selection is cleared in the next line, because the release needs to know
        // whether this press was spent on deselecting.
        m_hadActive = view.activeAnnotation() != nullptr;
        view.updateActiveAnnotations({});
        std::tie(m_page, m_press) = view.pageAndPointForViewPoint(event->position(), true);
        // For an unknown type the press still clears the selection and redraws the page, and then
        // the gesture is over.
        const bool known = m_type == 100 || m_type == 101 || dragsOut() || isSignatureField();
        if (!m_page || !known) {
            if (m_page)
                view.setNeedsDisplayAnnotationViewForPage(m_page);
            m_done = true;
            return;
        }
        m_rounded = rules::roundedPoint(m_press);
        m_unit = unitWidthOnPage(view, m_page);
        m_box = pageBox(view, m_page);
        // These two are placed at the release and cannot be dragged out, so the owner gets no
        // begin, move or end report for them.
        if (m_type == 100 || m_type == 101)
            return;
        view.setCursorForHandle(6, m_page->rotation());
        tellBegan(view, m_press);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (m_done || m_type == 100 || m_type == 101)
            return;
        const auto [page, at] = m_view.pageAndPointForViewPoint(point, true);
        // The threshold holds only until the drag has begun; after that the field follows the
        // pointer back to the press as well.
        if (!page || (!m_dragged && rules::insideDragThreshold(m_press, at, m_unit)))
            return;
        const QPointF current = page == m_page ? at : m_view.convertPointToPage(point, m_page);
        const QRectF start(m_rounded, QSizeF(0, 0));
        // Asked only until the field exists. From then on the field is cut to the page instead.
        if (!m_field && !rules::dragReachesBox(m_press, current, m_box))
            return;
        // The constructor emptied the selection, so the first step finds nothing active and makes
        // the field; later steps pass this by while the selection holds one.
        if (!m_view.activeAnnotation()) {
            m_field = m_view.addFormAnnotationWithType(m_type, nullptr, m_page, start);
            m_dragged = true;
        }
        // Signature fields are reported before the resize of this step, the others after it.
        if (isSignatureField())
            tellMoved(m_view, current);
        if (m_field) {
            // Always worked out from an empty rectangle at the press, so the cut to the page below
            // does not carry over into the next step.
            resizeBounds(m_view, m_field, current, m_press, start, m_handle, true, modifiers);
            // Cut to the page; with the pointer back beside it the field waits at its edge.
            if (const QRectF kept = rules::fieldKeptInBox(m_field->bounds(), m_box, borderOffset()); kept != m_field->bounds())
                m_field->setBounds(kept);
            m_view.setNeedsDisplayAnnotation(m_field);
        }
        if (!isSignatureField())
            tellMoved(m_view, current);
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (m_done)
            return;
        m_done = true;
        const auto [page, at] = m_view.pageAndPointForViewPoint(point, true);
        // The press decides, not the place of the release: a drag that starts beside the page
        // counts as off the page for a click.
        const bool onPage = m_box.contains(m_press);
        if (m_type == 100 || m_type == 101) {
            if (onPage)
                m_view.addFormAnnotationWithType(m_type, nullptr, m_page,
                                                 clickedOnPage(QRectF(m_press.x() - 10, m_press.y() - 10, 20, 20)));
            m_view.setNeedsDisplayAnnotationViewForPage(m_page);
            return;
        }
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        // A click that cleared a selection makes no field, except for signature fields. A press
        // that moved less than the threshold counts as a click.
        if (!m_dragged && onPage && (!m_hadActive || isSignatureField())) {
            // Given upright: the page turns a new field with itself, so that it stands upright as
            // the page is shown (its sides exchanged on a page turned a quarter).
            if (const auto rect = rules::formFieldClickRect(m_type, m_press, 0))
                m_field = m_view.addFormAnnotationWithType(m_type, nullptr, m_page, clickedOnPage(*rect));
            if (m_field && !isSignatureField())
                m_view.editAnnotation(m_field);
        } else if (m_dragged && m_field && !isSignatureField()) {
            m_view.editAnnotation(m_field);
        }
        // A digital-signature field opens its signing at once.
        if (m_field && m_type == 209)
            m_view.editAnnotation(m_field);
        // A release over another page reports the press instead, since that point would be in the
        // wrong page's coordinates.
        tellEnded(m_view, page == m_page ? at : m_press);
    }

private:
    bool dragsOut() const { return m_type >= 102 && m_type <= 105; }
    bool isSignatureField() const { return m_type == 106 || m_type == 209; }
    // A clicked field moved inside the page; the page turns it about its centre when it joins a
    // page turned a quarter, so that turned shape is the one kept inside.
    QRectF clickedOnPage(const QRectF& rect) const
    {
        if (rules::normalizedRotation(m_page->rotation()) % 180 == 0)
            return constrainRectInBounds(borderOffset(), rect, m_box);
        const auto turned = [](const QRectF& r) {
            return QRectF(r.center().x() - r.height() / 2, r.center().y() - r.width() / 2, r.height(), r.width());
        };
        // Turning twice gives the first shape back. A rectangle of 100 by 20 about (50, 50) is
        // checked as 20 by 100 about the same centre, moved if needed, and returned as 100 by 20
        // for the page to turn.
        return turned(constrainRectInBounds(borderOffset(), turned(rect), m_box));
    }

    int64_t m_type;
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_press, m_rounded;
    QRectF m_box;  // the page's bounds for the shown box
    double m_unit = 1;
    int64_t m_handle = 6;
    // Whether something was selected when the press came; the click that deselects is then used
    // up.
    bool m_hadActive = false;
    bool m_dragged = false;
    bool m_done = false;
    std::shared_ptr<TPDFAnnotation> m_field;
};

class DragGesture : public TPDFListViewGesture {
public:
    // Takes a picture of the annotation at the press: bounds, line ends, points and the grabbed
    // handle. Later steps of a resize start from it. The annotation must not be null, as it is
    // used at once.
    DragGesture(TPDFListView& view, QMouseEvent* event, std::shared_ptr<TPDFAnnotation> annotation, int clickCount)
        : TPDFListViewGesture(view), m_annotation(std::move(annotation)), m_clickCount(clickCount),
          m_pressView(event->position()), m_modifiers(event->modifiers())
    {
        // Taken before anything is selected below. A press on an unselected annotation can move it
        // but not resize it.
        m_newSelection = !listHas(view.activeAnnotations(), m_annotation);
        view.hidenHUDHint();
        std::tie(m_page, m_press) = view.pageAndPointForViewPoint(event->position(), true);
        // Two origins are kept: this one moves on with each step of a move, while the press stays
        // for whole-way offsets and resizing.
        m_reference = m_press;
        m_start = m_annotation->bounds();
        if (auto* line = dynamic_cast<TPDFLineAnnotation*>(m_annotation.get())) {
            m_lineStart = line->startPoint();
            m_lineEnd = line->endPoint();
        }
        m_points = savePointsOf(m_annotation);
        const Ext& ext = Ext::extensionFor(*m_annotation);
        m_handle = ext.resizeHandleForPoint(*m_annotation, m_press, view.scaleFactor());
        // How far into the bounds the pointer took hold: a press at (110, 210) on bounds starting
        // at (100, 200) gives (10, 10). Moving uses it to place the corner relative to the
        // pointer.
        m_boundOffset = m_press - m_start.topLeft();
        m_unit = unitWidthOnPage(view, m_page);
        m_movable = ext.isMovable(*m_annotation);
        // An annotation that cannot move is dealt with at the press: move does nothing for it, and
        // release at most hands the click to the kit. It needs an earlier selection for that, so
        // the first click only selects.
        if (!m_movable) {
            const bool markup = is<TPDFMarkupAnnotation>(m_annotation);
            if (m_newSelection) {
                view.updateActiveAnnotations({m_annotation});
                view.setNeedsDisplayAnnotationViewForPage(m_page);
            }
            if (markup && clickCount == 2)
                view.editAnnotation(m_annotation);
            else if (!m_newSelection && !(isForm(m_annotation) && view.toolMode() == 6))
                m_passToKit = true;  // form mode selects fields, it does not fill them in
            return;
        }
        view.setCursorForHandle(m_handle, m_page ? m_page->rotation() : 0);
        // A text still being edited is written back before the drag begins, so the gesture works
        // on the finished annotation.
        for (const auto& active : view.activeAnnotations())
            if (auto text = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(active); text && view.isEditWithCurrentFreeText(text))
                view.commitEditAnnotationFreeText(text);
        tellBegan(view, m_press);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        if (!m_movable)
            return;
        const auto [page, current] = m_view.pageAndPointForViewPoint(point, true);
        // While moving, the reference is the last step, so each step has to pass the threshold
        // anew; while resizing it stays at the press.
        if (!page || rules::insideDragThreshold(m_reference, current, m_unit))
            return;
        const QPointF d = current - m_reference;
        // The handle counts only for an annotation that was already selected; a press on a corner
        // of an unselected one moves it.
        if (m_newSelection || m_handle == kTPDFResizeHandleBody || m_handle == kTPDFResizeHandleNone) {
            if (m_newSelection)
                m_view.setSelectAnnotations({m_annotation});
            // Both ways are passed on: the step for stamps, the whole way from the press for lines
            // and point shapes.
            moveAnnotationStep(m_view, m_annotation, page, current, m_boundOffset, d, {m_lineStart, m_lineEnd, m_points},
                               current - m_press);
            m_reference = current;
        } else {
            // Given the point in view coordinates, because resizing converts it to the page of the
            // press even when the pointer is over another page.
            resizeStep(point, modifiers);
            if (turnsAsStamp(m_annotation) || isForm(m_annotation))
                m_annotation->updateAppearanceStream();
        }
        measureReshaped(m_view, m_annotation);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        tellMoved(m_view, current);
        m_dragged = true;
    }

    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (!m_movable) {
            // A selected annotation that does not move takes the kit's own click.
            if (m_passToKit)
                m_view.deliverClickToKit(m_pressView, point, m_modifiers);
            return;
        }
        const auto [page, up] = m_view.pageAndPointForViewPoint(point, true);
        if (m_dragged) {
            if (m_newSelection) {
                // The temporary selection shown during the drag is taken back before the
                // annotation becomes the active one.
                m_view.setSelectAnnotations({});
                m_view.updateActiveAnnotations({m_annotation});
            }
        } else {
            const auto active = m_view.activeAnnotations();
            // A click on a text box that alone was already selected opens it for typing. This
            // returns early, so neither the end of the gesture nor a change is reported.
            if (active.size() == 1 && active.front() == m_annotation && is<TPDFFreeTextAnnotation>(m_annotation)) {
                m_view.editAnnotation(m_annotation);
                return;
            }
            // Selected first, so that an editor opened by clicked() finds the annotation active.
            if (m_newSelection)
                m_view.updateActiveAnnotations({m_annotation});
            clicked();
        }
        // Only a drag can have changed the frame; a plain click records nothing.
        if (m_dragged)
            m_view.recordSignatureFrame(m_annotation);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        tellEnded(m_view, up);
        postBoundsChanged(m_view, m_annotation);
    }

private:
    void resizeStep(const QPointF& point, Qt::KeyboardModifiers modifiers)
    {
        const QPointF current = m_view.convertPointToPage(point, m_page);
        const QPointF offset = current - m_press;
        const QRectF box = pageBox(m_view, m_page);
        const bool shift = shiftHeld(modifiers);
        if (auto* line = dynamic_cast<TPDFLineAnnotation*>(m_annotation.get())) {
            // Starts from the ends at the press, with the whole way as offset. When no ends come
            // back, the line stays as the last step left it.
            if (const auto ends = rules::resizedLinePoints(m_lineStart, m_lineEnd, offset, m_handle, shift, box)) {
                line->setStartPoint(ends->first);
                line->setEndPoint(ends->second);
            }
            return;
        }
        if (hasSavePoints(m_annotation)) {
            const auto& config = TPDFListViewConfig::defaultManager();
            // Which point was grabbed is not kept by the gesture: it is read from the shared
            // configuration at every step, separately for polygons and polylines.
            const int64_t index = is<TPDFPolygonAnnotation>(m_annotation) ? config.polygonSelectIndex : config.polylineSelectIndex;
            if (auto points = rules::resizedPolylinePoints(m_points, offset, index, true, shift, box))
                setSavePointsOf(m_annotation, *points);
            return;
        }
        resizeBounds(m_view, m_annotation, current, m_press, m_start, m_handle, false, modifiers);
    }

    void clicked()
    {
        const bool formMode = m_view.toolMode() == 6;
        // Text annotations open at a single click, in form mode too; the types in the last branch
        // need a double click.
        if (is<TPDFTextAnnotation>(m_annotation)) {
            m_view.editAnnotation(m_annotation);
        } else if (is<TPDFSignatureWidgetAnnotation>(m_annotation)) {
            // In form mode a click on a signature field only selects it, as with the other fields.
            if (!formMode)
                m_view.editAnnotation(m_annotation);
        } else if (isForm(m_annotation) || is<TPDFMovieAnnotation>(m_annotation) || is<TPDFSoundAnnotation>(m_annotation)) {
            // Buttons toggle, text fields take entry and movies and sounds play outside form
            // mode: the kit's own click.
            if (!formMode)
                m_view.deliverClickToKit(m_pressView, m_pressView, m_modifiers);
        } else if (m_clickCount == 2 && m_view.isCustomStampType() != QLatin1String("1")) {
            m_view.editAnnotation(m_annotation);
        }
    }

    std::shared_ptr<TPDFAnnotation> m_annotation;
    int m_clickCount;
    // In view coordinates, unlike the page points below, because the kit's click is delivered in
    // the view.
    QPointF m_pressView;
    Qt::KeyboardModifiers m_modifiers;
    bool m_newSelection = false, m_movable = false, m_dragged = false, m_passToKit = false;
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_press, m_reference, m_boundOffset, m_lineStart, m_lineEnd;
    QRectF m_start;
    QList<QPointF> m_points;
    int64_t m_handle = 0;
    double m_unit = 1;
};

// --- dragging several annotations by their outline ---

class GroupGesture : public TPDFListViewGesture {
public:
    // During the drag only an outline held by the view changes; the annotations themselves are
    // changed once, at the release.
    GroupGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view)
    {
        std::tie(m_page, m_press) = view.pageAndPointForViewPoint(event->position(), true);
        m_last = m_press;
        // The group is limited to the page of the press, since one outline cannot span two
        // coordinate systems; markup annotations are left out.
        for (const auto& a : view.activeAnnotations())
            if (a->page() == m_page && !is<TPDFMarkupAnnotation>(a))
                m_list.push_back(a);
        // One stamp or signature in the group is enough to make the whole group keep its
        // proportions.
        m_keepsProportions = std::any_of(m_list.begin(), m_list.end(), [](const auto& a) {
            return is<TPDFStampAnnotation>(a) || is<TPDFSignatureAnnotation>(a) || is<TPDFSignatureWidgetAnnotation>(a);
        });
        m_startRect = TPDFListView::selectionMultipleBoundsWithAnnotations(m_list);
        view.setMultiplAnnotationObject(TPDFListViewDragObject{m_page, m_startRect});
        // Divided by the scale so that the size stays the same on screen: 4 at scale 1 is 2 in
        // page units at scale 2.
        m_handle = resizeHandleMaskAtPoint(m_press, 4 / view.scaleFactor(), m_startRect);
        m_unit = unitWidthOnPage(view, m_page);
        tellBegan(view, m_press);
        view.setCursorForHandle(m_handle, m_page ? m_page->rotation() : 0);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        const auto [page, current] = m_view.pageAndPointForViewPoint(point, true);
        if (!page)
            return;
        // Noted before the threshold test, so that the end report carries the last place seen even
        // if the group was never dragged.
        m_lastSeen = current;
        if (rules::insideDragThreshold(m_press, current, m_unit))
            return;
        // Two points can be subtracted only on the same page, so the step in which the pointer
        // crosses to another page counts as none. Before the first step there is no last page, and
        // the page of the press is used instead.
        const QPointF step = page == m_lastPage.lock() || (!m_lastPage.lock() && page == m_page) ? current - m_last : QPointF();
        m_last = current;
        m_lastPage = page;
        // The outline of the step before is taken up again, so the steps add up here, unlike in
        // DragGesture's resizing.
        auto object = m_view.multiplAnnotationObject().value_or(TPDFListViewDragObject{m_page, m_startRect});
        const QRectF box = pageBox(m_view, m_page);
        if (m_handle == kTPDFResizeHandleBody)
            object.drawRect = rules::groupBoxMoved(object.drawRect, step, box);
        else if (m_keepsProportions)
            object.drawRect = rules::groupBoxEqualScaleResized(object.drawRect, step, m_handle, box, borderOffset());
        else
            object.drawRect = rules::groupBoxOffsetResized(object.drawRect, step, m_handle, box, borderOffset());
        m_view.setMultiplAnnotationObject(object);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
        tellMoved(m_view, current);
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        const QRectF end = m_view.multiplAnnotationObject() ? m_view.multiplAnnotationObject()->drawRect : m_startRect;
        // An outline that ended where it began changes no annotation and records no signature
        // frame.
        if (end != m_startRect) {
            // The way is the difference of the corners: from (100, 100) to (130, 90) each
            // annotation moves by (30, -10).
            if (m_handle == kTPDFResizeHandleBody)
                applyMove(end.topLeft() - m_startRect.topLeft());
            else
                applyResize(end);
            for (const auto& a : m_list)
                m_view.recordSignatureFrame(a);
        }
        // Cleared after the annotations were changed, since the outline was the source of the
        // final rectangle.
        m_view.setMultiplAnnotationObject(std::nullopt);
        tellEnded(m_view, m_lastSeen);
        if (auto active = m_view.activeAnnotation())
            m_view.setNeedsDisplayAnnotationViewForPage(active->page());
    }

private:
    void applyMove(const QPointF& o)
    {
        // Stamps and hand signatures are collected and moved in a single call of the view; their
        // change reports follow only after it.
        AnnotationList stamps;
        for (const auto& a : m_list) {
            if (turnsAsStamp(a)) {
                stamps.push_back(a);
                continue;
            } else if (auto* line = dynamic_cast<TPDFLineAnnotation*>(a.get())) {
                line->setStartPoint(rules::roundedPoint(line->startPoint() + o));
                line->setEndPoint(rules::roundedPoint(line->endPoint() + o));
            } else if (hasSavePoints(a)) {
                QList<QPointF> points = savePointsOf(a);
                for (QPointF& p : points)
                    p = rules::roundedPoint(p + o);
                setSavePointsOf(a, points);
            } else {
                // Only the corner is rounded; the size is carried over unchanged.
                a->setBounds(QRectF(rules::roundedPoint(a->bounds().topLeft() + o), a->bounds().size()));
            }
            postBoundsChanged(m_view, a);
        }
        if (!stamps.empty()) {
            m_view.moveAnnotations(stamps, o);
            for (const auto& a : stamps)
                postBoundsChanged(m_view, a);
        }
    }

    void applyResize(const QRectF& end)
    {
        for (const auto& a : m_list) {
            if (auto* line = dynamic_cast<TPDFLineAnnotation*>(a.get())) {
                // Everything is mapped from the rectangle at the press to the final one, so the
                // whole drag is applied in one go and places within the group stay related.
                const QPointF start = rules::mapPointBetweenRects(line->startPoint(), m_startRect, end);
                const QPointF finish = rules::mapPointBetweenRects(line->endPoint(), m_startRect, end);
                line->setStartPoint(start);
                line->setEndPoint(finish);
            } else if (hasSavePoints(a)) {
                QList<QPointF> points = savePointsOf(a);
                for (QPointF& p : points)
                    p = rules::mapPointBetweenRects(p, m_startRect, end);
                setSavePointsOf(a, points);
            } else {
                a->setBounds(rules::mapRectBetweenRects(a->bounds(), m_startRect, end));
                // A turned annotation gets its own turn applied once more, because its bounds have
                // just been replaced; an unturned one needs nothing.
                if (a->annotationRotation() != 0)
                    a->updateAnnotationRotation(a->annotationRotation());
                if (auto text = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(a))
                    m_view.updateAnnotationFreeTextBounds(text);
            }
            postBoundsChanged(m_view, a);
        }
    }

    std::shared_ptr<TPDFPage> m_page;
    // Weak, so the gesture does not keep a page alive; a page that has gone counts as no last
    // page.
    std::weak_ptr<TPDFPage> m_lastPage;
    QPointF m_press, m_last, m_lastSeen;
    AnnotationList m_list;
    bool m_keepsProportions = false;
    QRectF m_startRect;
    int64_t m_handle = 0;
    double m_unit = 1;
};

// --- the rubber band ---

class RubberBandGesture : public TPDFListViewGesture {
public:
    RubberBandGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view)
    {
        std::tie(m_page, m_press) = view.pageAndPointForViewPoint(event->position(), true);
    }

    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (!m_page)
            return;
        // Converted to the page of the press, so the band belongs to one page even when the
        // pointer leaves it.
        const QPointF c = m_view.convertPointToPage(point, m_page);
        // Put in order so that the band has no negative size whichever way it is drawn: a press at
        // (200, 300) with the pointer at (150, 340) gives (150, 300), 50 by 40.
        m_band = QRectF(std::min(m_press.x(), c.x()), std::min(m_press.y(), c.y()), std::abs(c.x() - m_press.x()),
                        std::abs(c.y() - m_press.y()));
        m_view.setMultiplSelect(m_band, m_page);
        m_view.setNeedsDisplayAnnotationViewForPage(m_page);
    }

    void release(const QPointF&, Qt::KeyboardModifiers) override
    {
        if (!m_page)
            return;
        const bool formMode = m_view.toolMode() == 6;
        // Starts from what is already selected, so the band adds to the selection and removes
        // nothing.
        AnnotationList active = m_view.activeAnnotations();
        // A click without a drag, or a band without width or height, is empty and leaves the
        // selection as it was.
        if (!m_band.isEmpty() && m_page->annotations()) {
            for (const auto& a : *m_page->annotations()) {
                // Touching the band is enough; an annotation need not lie wholly inside it. Links
                // and redactions are left out in both modes.
                if (!a->annotationShouldDisplay() || !m_band.intersects(a->bounds()) || is<TPDFLinkAnnotation>(a) ||
                    is<TPDFRedactAnnotation>(a))
                    continue;
                // The band picks either fields or the rest, never both: fields in form mode,
                // otherwise unhidden annotations that are not fields.
                const bool add = formMode ? isForm(a) : (!isForm(a) && !a->isHidden());
                if (add && !listHas(active, a)) {
                    active.push_back(a);
                    // Set without the delegate because the owner is told directly below, with the
                    // selection already updated.
                    m_view.updateActiveAnnotationsWithoutDelegate(active);
                }
                if (auto owner = m_view.pdfListViewDelegate())
                    owner->PDFListViewChangeatioActiveAnnotations(&m_view, m_view.activeAnnotations(), false);
            }
        }
        // Takes the band off the view after the selection is made, also when it had picked
        // nothing.
        m_view.setMultiplSelect(QRectF(), nullptr);
        m_view.setNeedsDisplayAnnotationViewForVisiblePages();
    }

private:
    std::shared_ptr<TPDFPage> m_page;
    QPointF m_press;
    QRectF m_band;
};

// --- the hand tool ---

class PanGesture : public TPDFListViewGesture {
public:
    PanGesture(TPDFListView& view, QMouseEvent* event) : TPDFListViewGesture(view), m_last(event->position())
    {
        view.setCursor(Qt::ClosedHandCursor);
    }
    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        if (TPDFScrollView* scroll = m_view.documentView()) {
            // Last minus present, so the page goes with the hand: 10 to the right gives -10, the
            // scroll value falls by 10 and the page moves right.
            const QPointF d = m_last - point;
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + int(std::lround(d.x())));
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + int(std::lround(d.y())));
        }
        // Moved on even without a scroll view, so that a later step does not jump by the missed
        // way.
        m_last = point;
    }
    void release(const QPointF&, Qt::KeyboardModifiers) override { m_view.setCursor(Qt::OpenHandCursor); }

private:
    QPointF m_last;
};

// --- dragging the selected text out ---

class TextDragGesture : public TPDFListViewGesture {
public:
    // The press is only remembered here. Whether it was a click or the start of a drag is known
    // later, and the kit gets it only in the first case.
    TextDragGesture(TPDFListView& view, QMouseEvent* event)
        : TPDFListViewGesture(view), m_press(event->position()), m_modifiers(event->modifiers())
    {
    }
    void move(const QPointF& point, Qt::KeyboardModifiers) override
    {
        // Below the platform's drag distance nothing starts, so a slightly shaky click stays a
        // click; once started, further moves are ignored.
        if (m_started || (point - m_press).manhattanLength() < QApplication::startDragDistance())
            return;
        // Set before the drag is started, so that a move arriving while it runs does not start a
        // second one.
        m_started = true;
        const auto selection = m_view.currentSelection();
        m_view.startTextDrag(selection ? selection->string().value_or(QString()) : QString());
    }
    void release(const QPointF& point, Qt::KeyboardModifiers) override
    {
        // An undragged press reaches the kit here, as a whole click with the press's own
        // modifiers.
        if (!m_started)
            m_view.deliverClickToKit(m_press, point, m_modifiers);
    }

private:
    QPointF m_press;
    Qt::KeyboardModifiers m_modifiers;
    bool m_started = false;
};

}  // namespace

namespace TPDFListViewGestures {

// The gesture classes are local to this source, and these factories are the way to them. Each
// constructor already handles the press and does not keep the event, so the event need not outlive
// the call; the view is held by reference and must outlive the gesture.
std::unique_ptr<TPDFListViewGesture> makeAddGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<AddGesture>(view, event);
}

std::unique_ptr<TPDFListViewGesture> makeFormGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<FormGesture>(view, event);
}

// The annotation must not be null. The gesture keeps a share of it, so it stays valid until the
// release even if its page lets go of it.
std::unique_ptr<TPDFListViewGesture> makeDragGesture(TPDFListView& view, QMouseEvent* event, std::shared_ptr<TPDFAnnotation> annotation, int clickCount)
{
    return std::make_unique<DragGesture>(view, event, std::move(annotation), clickCount);
}

std::unique_ptr<TPDFListViewGesture> makeGroupGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<GroupGesture>(view, event);
}

std::unique_ptr<TPDFListViewGesture> makeRubberBandGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<RubberBandGesture>(view, event);
}

std::unique_ptr<TPDFListViewGesture> makePanGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<PanGesture>(view, event);
}

std::unique_ptr<TPDFListViewGesture> makeTextDragGesture(TPDFListView& view, QMouseEvent* event)
{
    return std::make_unique<TextDragGesture>(view, event);
}

}  // namespace TPDFListViewGestures
