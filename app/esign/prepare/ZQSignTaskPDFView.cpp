/*
 * Turns mouse gestures on the pages into edits of form fields, and paints the fields and their
 * frames. A press looks up what lies under the pointer and fills m_track, moves change bounds live
 * through setBoundsNow without undo, and the release makes of the gesture an undo step, a
 * selection or a new field. Adding, removing and setFieldBounds register their own reverse with
 * m_undoManager and tell fieldChangeHandle. Geometry is in page space, where y grows upwards, so
 * top() of a QRectF is the lower edge on an unturned page.
 */
#include "esign/prepare/ZQSignTaskPDFView.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "annotations/widgets/WidgetTools.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListView.h"
#include "preferences/TPDFListViewConfig.h"
#include "shell/AppLocalizedString.h"

#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFont>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Least side of a resized field, in page units. With Shift held it binds the width only, as the
// height then follows from the proportions.
constexpr double kMinimumSide = 8;
constexpr QColor kFieldTint{48, 145, 255, 36};  // alpha 0.14

// False for null too, since the cast of a null pointer gives null.
bool isForm(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()) != nullptr;
}

// Compares by identity: two annotations with equal content are still different members.
bool contains(const ZQSignTaskPDFView::AnnotationList& list, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return std::find(list.begin(), list.end(), annotation) != list.end();
}

// Half away from zero.
QPointF rounded(const QPointF& point) { return QPointF(std::round(point.x()), std::round(point.y())); }

// The smallest rectangle of whole numbers that holds the rectangle; what the pointer's trip
// through the view's scale leaves past a whole number does not count.
QRectF integral(const QRectF& rect)
{
    // With it a left edge of 9.9999999 floors to 10 instead of 9, and a right edge of 50.0000001
    // ceils to 50 instead of 51; a real fraction such as 50.2 still goes out to 51.
    constexpr double noise = 1e-6;
    const double left = std::floor(rect.left() + noise), bottom = std::floor(rect.top() + noise);
    return QRectF(left, bottom, std::ceil(rect.right() - noise) - left, std::ceil(rect.bottom() - noise) - bottom);
}

// Read from the shared configuration at each call, so a changed setting counts from the next
// gesture or redraw on.
double borderOffset() { return TPDFListViewConfig::defaultManager().annotationBorderOffset; }

}  // namespace

ZQSignTaskPDFView::ZQSignTaskPDFView(QWidget* parent) : TPDFView(parent)
{
    setIsDrawHighLightWigetAnnotation(false);
    // Keys reach keyPressEvent only while the view has the focus; this lets it take the focus by
    // click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends move events only while a button is down, and the hover frame and
    // cursor would not follow the pointer.
    setMouseTracking(true);
}

// The undo steps capture this view as a plain pointer, so they go while it is still whole.
ZQSignTaskPDFView::~ZQSignTaskPDFView() { m_undoManager.removeAllActions(); }

// The last member of the selection, null when nothing is selected. Handles are looked up on this
// one field, also when several are selected.
std::shared_ptr<TPDFAnnotation> ZQSignTaskPDFView::activeAnnotation() const
{
    return m_activeAnnotations.empty() ? nullptr : m_activeAnnotations.back();
}

// The track, the selection, the hover field and the undo steps all hold annotations of the old
// document, so they are dropped before the base view binds the new one.
void ZQSignTaskPDFView::setDocument(const std::shared_ptr<TPDFDocument>& document)
{
    m_track = Track{};
    m_activeAnnotations.clear();
    m_hoverAnnotation = nullptr;
    m_undoManager.removeAllActions();
    TPDFView::setDocument(document);
}

// --- geometry ---

QRectF ZQSignTaskPDFView::pageBox(const std::shared_ptr<TPDFPage>& page) const
{
    return page ? page->boundsForBox(displayBox()) : QRectF();
}

// The length in page units of one view unit. Where the page gives none, it falls back to the
// inverse of the scale: 0.5 at a scale of 2, and at most 100 because the scale is floored at 0.01.
double ZQSignTaskPDFView::unitWidth(const std::shared_ptr<TPDFPage>& page)
{
    const double unit = page ? unitWidthOnPage(*this, page) : 0;
    return unit > 0 ? unit : 1 / std::max(scaleFactor(), 0.01);
}

// Returns null without a document or a page; pagePoint is then left as it was, so callers check
// the page before they use the point.
std::shared_ptr<TPDFPage> ZQSignTaskPDFView::pageAndPoint(const QPointF& viewPoint, QPointF* pagePoint)
{
    const std::shared_ptr<TPDFPage> page = document() ? pageForPoint(viewPoint, true) : nullptr;
    if (page && pagePoint)
        *pagePoint = convertPointToPage(viewPoint, page);
    return page;
}

int64_t ZQSignTaskPDFView::handleAt(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& pagePoint) const
{
    if (!annotation)
        return 0;
    // unitWidth is not const, though the lookup changes nothing here. Multiplying by it keeps the
    // margin the same on screen at any zoom: at a scale of 2 with units of 0.5, 8 view units are 4
    // page units.
    auto* self = const_cast<ZQSignTaskPDFView*>(this);
    return resizeHandleMaskAtPoint(pagePoint, 8 * self->unitWidth(annotation->page()), annotation->bounds());
}

// For boxes (0, 0, 10, 10) and (20, 5, 10, 10) and an offset of 2, the union (0, 0, 30, 15) grows
// to (-2, -2, 34, 19).
QRectF ZQSignTaskPDFView::selectionMultipleBoundsWithAnnotations(const AnnotationList& annotations)
{
    if (annotations.empty())
        return QRectF();
    QRectF bounds = annotations.front()->bounds();
    for (const auto& annotation : annotations)
        bounds = bounds.united(annotation->bounds());
    const double e = borderOffset();
    return bounds.adjusted(-e, -e, e, e);
}

// --- selection and redraws ---

void ZQSignTaskPDFView::updateActiveAnnotations(const AnnotationList& annotations)
{
    // Order does not count: a list with the same members in another order changes nothing, and
    // activeAnnotation stays the one it was.
    const bool same = annotations.size() == m_activeAnnotations.size() &&
                      std::all_of(m_activeAnnotations.begin(), m_activeAnnotations.end(),
                                  [&](const auto& a) { return contains(annotations, a); });
    if (same)
        return;
    // The old list is copied so that pages which lose a frame are redrawn as well as those which
    // gain one. The new selection is in place before any redraw is asked for, since drawPage reads
    // it.
    AnnotationList before = m_activeAnnotations;
    m_activeAnnotations = annotations;
    for (const auto& annotation : before)
        setNeedsDisplayAnnotation(annotation);
    for (const auto& annotation : m_activeAnnotations)
        setNeedsDisplayAnnotation(annotation);
    orlo::NotificationCenter::defaultCenter().postToMain(TPDFListView::kActiveAnnotationsChangeNotification, this);
}

// Null stands for "any page" and refreshes all visible ones; an annotation that is on no page
// refreshes nothing.
void ZQSignTaskPDFView::setNeedsDisplayAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation) {
        setNeedsDisplayAnnotationViewForVisiblePages();
        return;
    }
    if (const std::shared_ptr<TPDFPage> page = annotation->page())
        setNeedsDisplayAnnotationViewForPage(page);
}

// --- adding and removing, with undo ---

std::shared_ptr<TPDFWidgetAnnotation> ZQSignTaskPDFView::addFormAnnotationWithType(int64_t type,
                                                                                   const std::shared_ptr<TPDFPage>& page,
                                                                                   QRectF bounds)
{
    if (type != 102 || !page || !document())
        return nullptr;
    // Only a rectangle with both sides zero counts as a bare point. The least size is then centred
    // on it: were that 100 by 20, the point (200, 300) would give (150, 290, 100, 20).
    if (bounds.width() == 0 && bounds.height() == 0) {
        const QSizeF least = fetchFormMinSizeValueViaFormType(type);
        bounds = QRectF(bounds.x() - least.width() / 2, bounds.y() - least.height() / 2, least.width(), least.height());
    }
    std::shared_ptr<TPDFWidgetAnnotation> field = TextWidgetTools::initWithZQNoteBounds(bounds, document());
    if (!field)
        return nullptr;
    TPDFAnnotationExtension::registerUserName(*field);
    // This already reports the field as added, before its name is set and before it is selected,
    // so a fieldChangeHandle cannot count on either.
    addAnnotation(field, page);
    field->setFieldName(TextWidgetTools::getValidNameInPage(page));
    m_undoManager.setActionName(appLocalizedString(TPDFListView::kAddNoteActionName, QStringLiteral("Undo action name")));
    updateActiveAnnotations({field});
    return field;
}

void ZQSignTaskPDFView::addAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation,
                                      const std::shared_ptr<TPDFPage>& page)
{
    if (!annotation || !page)
        return;
    // The step holds the annotation by shared pointer, which keeps a removed field alive for as
    // long as undo or redo can bring it back.
    m_undoManager.registerUndo(this, [this, annotation] { removeAnnotation(annotation); });
    annotation->setModificationDate(QDateTime::currentDateTime());
    // A turned page turns what joins it so that it reads upright; the field keeps the box it
    // was placed with, as the owner sees it.
    const QRectF placed = annotation->bounds();
    page->addAnnotation(annotation);
    // Put back before the change is reported, so that fieldChangeHandle sees the final box. It is
    // set directly, as it belongs to the adding and is no undo step of its own.
    if (annotation->bounds() != placed)
        annotation->setBounds(placed);
    setNeedsDisplayAnnotation(annotation);
    m_undoManager.setActionName(appLocalizedString(TPDFListView::kAddNoteActionName));
    orlo::NotificationCenter::defaultCenter().postToMain(
        TPDFListView::kDidAddAnnotationNotification, this,
        {{"page", QVariant::fromValue(page)}, {"annotation", QVariant::fromValue(annotation)}});
    changed(annotation, FieldChange::added);
}

// The page is fetched before the removal, because the undo step and the notification still need it
// afterwards. An annotation without a page is left alone and registers nothing.
void ZQSignTaskPDFView::removeAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const std::shared_ptr<TPDFPage> page = annotation ? annotation->page() : nullptr;
    if (!page)
        return;
    m_undoManager.registerUndo(this, [this, annotation, page] { addAnnotation(annotation, page); });
    page->removeAnnotation(annotation);
    annotationsChangedOnPage(page);
    if (m_hoverAnnotation == annotation)
        m_hoverAnnotation = nullptr;
    orlo::NotificationCenter::defaultCenter().postToMain(
        TPDFListView::kDidRemoveAnnotationNotification, this,
        {{"annotation", QVariant::fromValue(annotation)}, {"page", QVariant::fromValue(page)}});
    changed(annotation, FieldChange::removed);
}

// Changes the bounds without an undo step, for the many small steps of a drag; the annotation must
// not be null. Changes that the owner should be able to take back go through setFieldBounds.
void ZQSignTaskPDFView::setBoundsNow(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& bounds)
{
    annotation->setBounds(bounds);
    setNeedsDisplayAnnotation(annotation);
    changed(annotation, FieldChange::bounds);
}

void ZQSignTaskPDFView::setFieldBounds(const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& bounds)
{
    // Equal bounds return early, so a call that changes nothing leaves no empty undo step.
    if (!annotation || annotation->bounds() == bounds)
        return;
    const QRectF before = annotation->bounds();
    // The step calls this same method with the old bounds; run as an undo, it registers the way
    // back again, which serves as the redo.
    m_undoManager.registerUndo(this, [this, annotation, before] { setFieldBounds(annotation, before); });
    setBoundsNow(annotation, bounds);
}

void ZQSignTaskPDFView::changed(const std::shared_ptr<TPDFAnnotation>& annotation, FieldChange change)
{
    if (fieldChangeHandle)
        fieldChangeHandle(annotation, change);
}

// --- the pointer ---

std::shared_ptr<TPDFAnnotation> ZQSignTaskPDFView::fieldAt(const std::shared_ptr<TPDFPage>& page,
                                                           const QPointF& point) const
{
    // The selected field's handles reach past its bounds.
    const std::shared_ptr<TPDFAnnotation> active = activeAnnotation();
    // Asked before the page's list, so a handle of the selected field wins over another field
    // lying beneath it.
    if (active && active->page() == page && active->shouldDisplay() && handleAt(active, point) != 0)
        return active;
    // The first hit in the page's order wins. A form field is hit even when it is not to be
    // displayed, other annotations only when they are. The page must not be null.
    for (const auto& annotation : page->annotations().value_or(AnnotationList{})) {
        if (isForm(annotation) ? annotation->bounds().contains(point)
                               : annotation->shouldDisplay() && annotation->bounds().contains(point))
            return annotation;
    }
    return nullptr;
}

void ZQSignTaskPDFView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Takes the focus at the press, so that undo and redo keys work right after a gesture.
    setFocus(Qt::MouseFocusReason);
    QPointF point;
    const std::shared_ptr<TPDFPage> page = event->button() == Qt::LeftButton ? pageAndPoint(event->position(), &point)
                                                                              : nullptr;
    // Cleared before the page is checked: a press with another button, or with no page, leaves no
    // old gesture for the following moves to carry on.
    m_track = Track{};
    if (!page)
        return;
    const std::shared_ptr<TPDFAnnotation> hit = fieldAt(page, point);
    m_track.page = page;
    m_track.press = m_track.last = point;
    if (hit && isForm(hit)) {
        m_track.kind = Tracking::field;
        m_track.field = hit;
        // A field not yet selected can be dragged at once, but only as a whole: isNew makes
        // dragField ignore the handle under the pointer.
        m_track.isNew = !contains(m_activeAnnotations, hit);
        // Several selected fields are not dragged together.
        if (!m_track.isNew && m_activeAnnotations.size() > 1) {
            // With tracking off, the release changes nothing and the selection stays as it is.
            m_track.kind = Tracking::none;
            return;
        }
        m_track.startBounds = hit->bounds();
        // Where the press lies relative to the corner of the box. moveField subtracts it from each
        // new point, so the field does not jump to the pointer.
        m_track.offset = point - m_track.startBounds.topLeft();
        m_track.handle = handleAt(hit, point);
        return;
    }
    // A press on empty page with a selection only clears it and starts a band, even when a field
    // kind is armed. Placing the next field after a selected one therefore takes two clicks.
    if (!hit && !m_activeAnnotations.empty()) {
        updateActiveAnnotations({});
        m_track.kind = Tracking::band;
        return;
    }
    // A field is placed on the page only: a press in the grey beside it places none.
    if (m_activeAnnotations.empty() && formFieldType != 0 && pageBox(page).contains(point)) {
        m_track.kind = Tracking::form;
        // 6 is the value under which dragForm goes on sizing the field; the first step of the drag
        // may change it.
        m_track.handle = 6;
        // Rounded so that the fixed corner of a drawn field, and the centre of a clicked one, lie
        // on whole page units.
        m_track.press = m_track.last = rounded(point);
    }
}

void ZQSignTaskPDFView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPointF point;
    const std::shared_ptr<TPDFPage> page = pageAndPoint(event->position(), &point);
    const std::shared_ptr<TPDFAnnotation> hit = page ? fieldAt(page, point) : nullptr;
    // Qt sends press and release before the double click, so the field may have been selected, or
    // even placed, by the first click. The track is cleared so that the release still to come does
    // nothing. Without a field or a handler the event counts as another press.
    if (hit && isForm(hit) && fieldDoubleClickHandle) {
        event->accept();
        m_track = Track{};
        fieldDoubleClickHandle(hit);
        return;
    }
    mousePressEvent(event);
}

void ZQSignTaskPDFView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    QPointF point;
    const std::shared_ptr<TPDFPage> page = pageAndPoint(event->position(), &point);
    // Moves without a running left-button gesture only update the hover field and the cursor.
    if (!(event->buttons() & Qt::LeftButton) || m_track.kind == Tracking::none) {
        if (page && !isEditing())
            updateHover(page, point);
        return;
    }
    switch (m_track.kind) {
    case Tracking::field:
        // Over another page the point is still worked out in the coordinates of the page where the
        // drag began, as the start bounds and the last point are given in them.
        dragField(event, page == m_track.page ? point : convertPointToPage(event->position(), m_track.page));
        break;
    case Tracking::form: dragForm(event, convertPointToPage(event->position(), m_track.page)); break;
    case Tracking::band:
    case Tracking::none: break;
    }
}

void ZQSignTaskPDFView::dragField(QMouseEvent* event, const QPointF& point)
{
    const double u = unitWidth(m_track.page);
    // Steps of up to two view units in both directions are passed over. A move compares with the
    // last step taken, a resize with the press, since last is not updated there.
    if (std::abs(point.x() - m_track.last.x()) <= 2 * u && std::abs(point.y() - m_track.last.y()) <= 2 * u)
        return;
    const std::shared_ptr<TPDFAnnotation> field = m_track.field;
    const std::shared_ptr<TPDFPage> eventPage = pageForPoint(event->position(), true);
    if (m_track.isNew || m_track.handle == kTPDFResizeHandleBody) {
        autoscroll(event->position());
        moveField(field, eventPage, point, m_track.offset);
        m_track.last = point;
    } else {
        // A copy, because resized takes the handle by reference. The new box is worked from
        // startBounds and the whole way since the press, so the rounding of single steps does not
        // add up.
        int64_t handle = m_track.handle;
        const QRectF next = resized(m_track.startBounds, m_track.last, point, handle, false,
                                    event->modifiers() & Qt::ShiftModifier, pageBox(m_track.page));
        if (!next.isNull())
            setBoundsNow(field, next);
    }
    m_track.stepped = true;
}

void ZQSignTaskPDFView::autoscroll(const QPointF& viewPoint)
{
    TPDFScrollView* scroll = documentView();
    if (!scroll)
        return;
    // Goes through global coordinates because the viewport is another widget with its own origin.
    const QPoint at = scroll->viewport()->mapFromGlobal(mapToGlobal(viewPoint.toPoint()));
    const QRect area = scroll->viewport()->rect();
    // Zero inside the range, otherwise the signed distance past the end: for 0 to 599 a value of
    // 612 gives 13 and -5 gives -5.
    const auto outBy = [](int value, int low, int high) { return value < low ? value - low : value > high ? value - high : 0; };
    if (const int dx = outBy(at.x(), area.left(), area.right()))
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + dx);
    if (const int dy = outBy(at.y(), area.top(), area.bottom()))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + dy);
}

void ZQSignTaskPDFView::moveField(const std::shared_ptr<TPDFAnnotation>& field,
                                  const std::shared_ptr<TPDFPage>& eventPage, const QPointF& point,
                                  const QPointF& offset)
{
    // A field stays on its page: while the pointer is nearest to another one, the field waits
    // where it was last put.
    if (eventPage != field->page())
        return;
    const QRectF bounds = field->bounds();
    const QRectF moved(rounded(point - offset), bounds.size());
    setBoundsNow(field, constrainRectInBounds(borderOffset(), moved, pageBox(eventPage)));
}

// Computes the new box without touching the field; a null rectangle means "do not resize". The
// left and upper edges stay fixed while the right and lower ones follow the drag. From (100, 100,
// 200, 50), a drag by (30, -20) gives (100, 80, 230, 70), whose upper edge is still at 150.
QRectF ZQSignTaskPDFView::resized(const QRectF& start, const QPointF& from, const QPointF& to, int64_t& handle,
                                  bool create, bool keepRatio, const QRectF& box) const
{
    const QPointF d = to - from;
    if (create && start.width() == 0 && start.height() == 0) {
        // Picks the handle from the direction of a field that has no size yet, y pointing up.
        // Right and down, such as (60, -30), gives 6, the only value with which dragForm goes on
        // sizing.
        handle = d.x() >= 0 ? (d.y() > 0 ? 12 : 6) : (d.y() > 0 ? 9 : 3);
    }
    // Only the bottom-right corner resizes.
    if (!(handle & kTPDFResizeHandleMinY) || !(handle & kTPDFResizeHandleMaxX) || (handle & kTPDFResizeHandleMinX) ||
        (handle & kTPDFResizeHandleMaxY))
        return QRectF();
    const double e = borderOffset();
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    if (keepRatio) {
        // A start without width counts as a square. The height follows the width, and y moves by
        // the difference so that the upper edge stays in place. The box is not looked at here.
        const double ratio = w == 0 ? 1 : h / w;
        const double width = std::max(kMinimumSide, w + d.x());
        const double height = std::max(kMinimumSide * ratio, width * ratio);
        return integral(QRectF(x, y + h - height, width, height));
    }
    // The right edge.
    double nw = w + d.x();
    // Stops the right edge short of the page's by the border offset, to leave room for the frame.
    if (x + nw + e > box.right())
        nw = box.right() - x - e;
    nw = std::max(kMinimumSide, nw);
    // The bottom edge (page space: y up, the bottom is the minimum y).
    double ny = y + d.y(), nh = h - d.y();
    // Here ny + nh is the fixed upper edge. With the page starting at 0, an offset of 2, y 10,
    // height 30 and a drag of -15, ny is -5 and nh 45; they become 2 and 38, and the upper edge
    // stays at 40.
    if (box.top() > ny - e) {
        nh = ny + nh - box.top() - e;
        ny = box.top() + e;
    }
    // Too flat a field gets its least height downwards from the fixed upper edge.
    if (nh < kMinimumSide) {
        ny = ny + nh - kMinimumSide;
        nh = kMinimumSide;
    }
    return integral(QRectF(x, ny, nw, nh));
}

void ZQSignTaskPDFView::dragForm(QMouseEvent* event, const QPointF& point)
{
    // A hand that shakes while clicking does not draw a field.
    const double u = unitWidth(m_track.page);
    // The threshold holds only until the field exists; after that every move counts, so it can be
    // sized finely.
    if (!m_track.field && std::abs(point.x() - m_track.press.x()) <= 2 * u && std::abs(point.y() - m_track.press.y()) <= 2 * u)
        return;
    if (!m_track.field) {
        // The zero size makes a field of least size centred on the press; it is also selected and
        // gets its undo step here. The later sizing adds no steps, as undoing the adding takes the
        // whole field away.
        m_track.field = addFormAnnotationWithType(102, m_track.page, QRectF(m_track.press, QSizeF(0, 0)));
        if (!m_track.field)
            return;
        m_track.stepped = true;
    }
    const QRectF box = pageBox(m_track.page);
    if (m_track.handle == 6) {
        int64_t handle = m_track.handle;
        // Always starts from an empty box at the press. From (100, 500) to (160, 470) the field
        // becomes (100, 470, 60, 30), page edges aside.
        const QRectF next = resized(QRectF(m_track.press, QSizeF(0, 0)), m_track.press, point, handle, true,
                                    event->modifiers() & Qt::ShiftModifier, box);
        // Once the pointer goes left of or above the press, the handle is no longer 6 and sizing
        // ends for this gesture: the field keeps the size it had, at first the least one.
        m_track.handle = handle;
        if (!next.isNull())
            setBoundsNow(m_track.field, next);
    }
    // Kept to the page also where the corner kept its proportions, or the least size about a
    // press by an edge would pass it.
    const QRectF kept = TPDFAnnotationGestureRules::fieldKeptInBox(m_track.field->bounds(), box, borderOffset());
    // Compared first, so that a field already inside is not reported as changed a second time.
    if (kept != m_track.field->bounds())
        setBoundsNow(m_track.field, kept);
}

// Ends the placing. A field made by dragForm is already complete; without one the gesture was a
// click, and a field of fixed size is placed about the press.
void ZQSignTaskPDFView::finishForm()
{
    setNeedsDisplayAnnotationViewForPage(m_track.page);
    if (m_track.field)
        return;
    const std::shared_ptr<TPDFPage> page = m_track.page;
    const bool upright = page->rotation() % 180 == 0;
    // On a page turned by a quarter the sides are swapped, so that the field looks wide there too.
    // Upright, a click at (300, 400) gives (176, 382, 248, 36).
    const QSizeF size = upright ? QSizeF(248, 36) : QSizeF(36, 248);
    const QPointF centre = m_track.press;
    // A field placed near an edge is kept on the page, like a moved one.
    const QRectF bounds = constrainRectInBounds(
        borderOffset(), QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()),
        pageBox(page));
    const std::shared_ptr<TPDFWidgetAnnotation> field = addFormAnnotationWithType(102, page, bounds);
    if (field && pdfviewDelegate)
        pdfviewDelegate->signTaskPDFViewDidAddAnnotation(this, field);
}

void ZQSignTaskPDFView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const Track track = m_track;
    // Set before the cases below run, so that moves arriving later count as hovering; the copy
    // keeps what they need.
    m_track.kind = Tracking::none;
    switch (track.kind) {
    case Tracking::field:
        // A click selects an unselected field alone, while a drag moves it and leaves the
        // selection as it was.
        if (!track.stepped && track.isNew)
            updateActiveAnnotations({track.field});
        if (track.field->bounds() != track.startBounds) {
            // The whole drag is one step.
            const QRectF end = track.field->bounds();
            // The drag has changed the bounds without undo. Going back to the start quietly lets
            // setFieldBounds record the start as the state to return to, so one undo reverses the
            // whole drag.
            track.field->setBounds(track.startBounds);
            setFieldBounds(track.field, end);
        }
        setNeedsDisplayAnnotationViewForPage(track.page);
        orlo::NotificationCenter::defaultCenter().postToMain(
            TPDFListView::kAnnotationsAttributeHasChangeNotification,
            nullptr,
            {{"keyPath", QStringLiteral("bounds")}, {"object", QVariant::fromValue(track.field)}, {"didEnd", 1}});
        break;
    case Tracking::band: {
        // Normalized so that a band drawn in any direction works: from (200, 300) to (150, 350) it
        // becomes (150, 300, 50, 50). Touching a field is enough to choose it, and only fields of
        // the page of the press are looked at.
        const QRectF band = QRectF(track.press, convertPointToPage(event->position(), track.page)).normalized();
        AnnotationList chosen = m_activeAnnotations;
        for (const auto& annotation : track.page->annotations().value_or(AnnotationList{}))
            if (annotation->shouldDisplay() && isForm(annotation) && annotation->bounds().intersects(band) &&
                !contains(chosen, annotation))
                chosen.push_back(annotation);
        m_activeAnnotations = chosen;
        setNeedsDisplayAnnotationViewForVisiblePages();
        break;
    }
    case Tracking::form: finishForm(); break;
    case Tracking::none: break;
    }
    // A gesture is one undo step, however the events of it were delivered.
    m_undoManager.closeEventGroupNow();
}

void ZQSignTaskPDFView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        m_undoManager.undo();
        event->accept();
    } else if (event->matches(QKeySequence::Redo)) {
        m_undoManager.redo();
        event->accept();
    } else {
        // Goes past the kit view straight to QWidget, which ignores the event, so other keys pass
        // on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

void ZQSignTaskPDFView::leaveEvent(QEvent* event)
{
    if (m_hoverAnnotation) {
        const auto was = m_hoverAnnotation;
        // Cleared before the redraw is asked for, since drawPage would otherwise draw the dashed
        // frame again.
        m_hoverAnnotation = nullptr;
        setNeedsDisplayAnnotation(was);
    }
    unsetCursor();
    TPDFView::leaveEvent(event);
}

void ZQSignTaskPDFView::updateHover(const std::shared_ptr<TPDFPage>& page, const QPointF& point)
{
    std::shared_ptr<TPDFAnnotation> candidate;
    for (const auto& annotation : page->annotations().value_or(AnnotationList{}))
        if (isForm(annotation) && annotation->bounds().contains(point)) {
            candidate = annotation;
            break;
        }
    // A signed signature field of the document is not offered.
    if (auto* signature = dynamic_cast<TPDFSignatureWidgetAnnotation*>(candidate.get()); signature && signature->isSigned())
        candidate = nullptr;
    if (!candidate && m_hoverAnnotation) {
        const auto was = m_hoverAnnotation;
        m_hoverAnnotation = nullptr;
        setNeedsDisplayAnnotation(was);
    } else if (candidate && !contains(m_activeAnnotations, candidate) && candidate != m_hoverAnnotation) {
        const auto was = m_hoverAnnotation;
        m_hoverAnnotation = candidate;
        // Null when no field was hovered before, which refreshes all visible pages.
        setNeedsDisplayAnnotation(was);
        setNeedsDisplayAnnotation(candidate);
    }
    const std::shared_ptr<TPDFAnnotation> active = activeAnnotation();
    const int64_t handle = active && active->page() == page ? handleAt(active, point) : 0;
    // Only the corner that can resize changes the cursor; over the body and elsewhere it stays an
    // arrow.
    setCursor(handle == 6 ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

// --- drawing, over the page tiles ---

void ZQSignTaskPDFView::drawAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context)
{
    if (!isForm(annotation)) {
        TPDFView::drawAnnotation(annotation, context);
        return;
    }
    // Composition mode, transform and clip are changed below; restoring them keeps the next
    // annotation from being drawn with them.
    context->save();
    context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    context->fillRect(annotation->bounds(), kFieldTint);
    const std::optional<QString> placeholder = WidgetTools::signTaskPlaceholderString(*annotation);
    if (placeholder && !placeholder->isEmpty()) {
        // Drawn upright as the page is shown, whatever its turn, in a band 20 points high
        // across the middle of the field.
        const QTransform toDevice = context->worldTransform();
        const QRectF box = toDevice.mapRect(annotation->bounds());
        // The zoom, whatever the turn or flip: doubling with y flipped has determinant -4 and
        // gives 2, hence a font of 24 pixels in a band 40 high. The text is laid out in device
        // pixels, as the transform is reset.
        const double scale = std::sqrt(std::abs(toDevice.determinant()));
        context->resetTransform();
        QFont font(QStringLiteral("Courier"));
        // Qt takes only pixel sizes above zero, which a very small zoom would round down to.
        font.setPixelSize(std::max(1, int(std::lround(12 * scale))));
        context->setFont(font);
        context->setPen(QColor(16, 24, 40));
        const QRectF band(box.left() + 4 * scale, box.center().y() - 10 * scale, box.width() - 8 * scale, 20 * scale);
        // Keeps a long text, or the band in a field less than 20 points high, from running over
        // the edge of the field.
        context->setClipRect(box);
        context->drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *placeholder);
    }
    context->restore();
}

void ZQSignTaskPDFView::drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context)
{
    // Pen widths and handle radii are multiples of this, so frames look equally thin at every
    // zoom.
    const double u = unitWidth(page);
    const QColor border = TPDFListViewConfig::defaultManager().annotationBorderColor;
    context->save();
    context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    AnnotationList onPage;
    for (const auto& annotation : m_activeAnnotations)
        if (annotation->page() == page)
            onPage.push_back(annotation);
    QPen pen(border);
    pen.setWidthF(u);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    // The shared frame and its eight circles are drawing only: a press on a field in a multiple
    // selection starts no drag.
    if (onPage.size() > 1) {
        const QRectF all = selectionMultipleBoundsWithAnnotations(onPage);
        context->drawRect(all);
        context->setBrush(Qt::white);
        for (const QPointF& corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight(),
                                      QPointF(all.center().x(), all.top()), QPointF(all.center().x(), all.bottom()),
                                      QPointF(all.left(), all.center().y()), QPointF(all.right(), all.center().y())})
            context->drawEllipse(corner, 4 * u, 4 * u);
        context->setBrush(Qt::NoBrush);
    }
    for (const auto& annotation : onPage) {
        const QRectF bounds = annotation->bounds();
        context->drawRect(bounds);
        // The one handle: the bottom-right corner (page space: maximum x, minimum y).
        context->setBrush(Qt::white);
        // The radius is 4 view units, while handleAt allows 8, so the handle can be caught a
        // little outside its circle.
        context->drawEllipse(QPointF(bounds.right(), bounds.top()), 4 * u, 4 * u);
        context->setBrush(Qt::NoBrush);
    }
    // A selected field already has its solid frame, so it gets no dashed one on top.
    if (m_hoverAnnotation && m_hoverAnnotation->page() == page && !contains(m_activeAnnotations, m_hoverAnnotation)) {
        QPen hover(border);
        hover.setWidthF(u);
        hover.setStyle(Qt::DashLine);
        context->setPen(hover);
        context->drawRect(m_hoverAnnotation->bounds());
    }
    context->restore();
}
