// Pressing and hovering over annotations in the page view: the press picks one gesture object
// (TPDFListViewGestures), wrapped as one undo step; hovering sets the cursor and the highlight.
#include "pdfview/TPDFListViewAnnotating.h"
#include "pdfview/TPDFListViewGestures.h"

#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListView.h"
#include "view/CMetalShared.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "pdfview/TPDFListViewPressDispatch.h"
#include "annotations/table/ZQTableAnnotation.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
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
#include "annotations/TPDFSquareAnnotation.h"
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
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace rules = TPDFAnnotationGestureRules;


using namespace TPDFListViewGestures;


// Decides between dragging the selected text out and starting a new selection; startGestureFor
// asks it on a plain text press. No selection, page or document means no.
bool TPDFListView::mayDragTextOutAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point)
{
    const auto selection = currentSelection();
    const auto document = this->document();
    // A document that forbids copying gives its text to no one, the drag and drop included.
    if (!selection || !page || !document || !document->allowsCopying())
        return false;
    return selection->boundsForPage(page).contains(point);
}

void TPDFListView::startTextDrag(const QString& text)
{
    // An installed starter replaces the whole drag, so the system drag below, which blocks until
    // the drop, is not entered.
    if (m_textDragStarter) {
        m_textDragStarter(*this, text);
        return;
    }
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(text);
    drag->setMimeData(data);
    const qreal scale = devicePixelRatioF();
    // 32 by 32 in widget units: at a scale of 2 the pixmap holds 64 by 64 pixels, and the ratio
    // set next lets the painter keep working in units of 32.
    QPixmap image(QSize(32, 32) * scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setOpacity(0.9);
        style()->standardIcon(QStyle::SP_FileIcon).paint(&painter, QRect(0, 0, 32, 32));
    }
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(16, 16));
    // Runs its own event loop until the drop or the cancel, so the view may have changed when it
    // returns.
    drag->exec(Qt::CopyAction);
}

// Replays a click on the base class as a press and release pair. The calls are qualified with
// TPDFView, so this class's own handlers, which would start a gesture, are passed over.
void TPDFListView::deliverClickToKit(const QPointF& press, const QPointF& release, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent down(QEvent::MouseButtonPress, press, mapToGlobal(press), Qt::LeftButton, Qt::LeftButton, modifiers);
    TPDFView::mousePressEvent(&down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, mapToGlobal(release), Qt::LeftButton, Qt::NoButton, modifiers);
    TPDFView::mouseReleaseEvent(&up);
}

// --- the rotation tip ---

TPDFListViewRotateTip::TPDFListViewRotateTip(QWidget* parent) : QWidget(parent)
{
    // Without this the tip would take the mouse events of the view it covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPDFListViewRotateTip::place(const QPointF& anchor, double turn, const QString& text)
{
    m_text = text;
    m_turn = turn;
    // Big enough for the label turned any way about its corner.
    const double reach = std::hypot(45.0, 24.0) + 2;
    // The diagonal of the 45 by 24 label is 51, so reach is 53 and the widget is about 106 on a
    // side with the anchor at its middle.
    setGeometry(QRectF(anchor.x() - reach, anchor.y() - reach, 2 * reach, 2 * reach).toAlignedRect());
    // Read back after setGeometry, which got a rectangle rounded outward to whole pixels: an
    // anchor at x 100.4 gives a left edge of 47 and a local anchor of 53.4, so the label keeps its
    // exact place.
    m_anchor = anchor - QPointF(x(), y());
    update();
}

void TPDFListViewRotateTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_anchor);
    // Counterclockwise on the page is clockwise in widget coordinates, y being down.
    painter.rotate(-m_turn);
    // The anchor is the label's lower right corner, so the unturned label lies up and to the left
    // of it.
    const QRectF frame(-45, -24, 45, 24);
    const bool dark = ComponentAppearance::isDark();
    painter.setPen(QPen(dark ? QColor(88, 93, 105) : QColor(226, 227, 229), 1));
    painter.setBrush(dark ? QColor(64, 70, 83) : QColor(Qt::white));
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(dark ? QColor(255, 255, 255, 128) : QColor(146, 140, 148));
    painter.drawText(frame, Qt::AlignCenter, m_text);
}

void TPDFListView::updateRotateTipViewPositionForAngle(double angle, const QRectF& viewRect, const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return;
    if (!m_rotateTipView)
        m_rotateTipView = new TPDFListViewRotateTip(this);
    // The corner is worked out in page coordinates and the result goes back to the view. The label
    // is turned by the angle less the page's own rotation, while its text comes from the plain
    // angle: 90 on a page turned by 90 draws a level label for 90.
    const QRectF onPage = convertRectToPage(viewRect, page);
    const QPointF corner = rules::calculateVisualTopRightForBounds(onPage, angle, page->rotation());
    m_rotateTipView->place(convertPointFromPage(corner, page), angle - double(page->rotation()), rules::angleLabelText(angle));
    m_rotateTipView->show();
    m_rotateTipView->raise();
}

void TPDFListView::removeRotateTipView()
{
    // deleteLater lets an event still running in the tip finish; the member is cleared at once, so
    // the next update builds a new one.
    if (m_rotateTipView)
        m_rotateTipView->deleteLater();
    m_rotateTipView = nullptr;
}

void TPDFListView::scheduleRemoveRotateTipView(int milliseconds)
{
    if (!m_rotateTipTimer) {
        m_rotateTipTimer = new QTimer(this);
        m_rotateTipTimer->setSingleShot(true);
        connect(m_rotateTipTimer, &QTimer::timeout, this, [this] { removeRotateTipView(); });
    }
    // Starting a running timer restarts it, so each call puts the removal off.
    m_rotateTipTimer->start(milliseconds);
}

QWidget* TPDFListView::rotateTipView() const { return m_rotateTipView; }
QString TPDFListView::rotateTipText() const { return m_rotateTipView ? m_rotateTipView->text() : QString(); }

// --- hit rules ---

std::pair<std::shared_ptr<TPDFPage>, QPointF> TPDFListView::pageAndPointForViewPoint(const QPointF& point, bool nearest)
{
    auto page = pageForPoint(point, nearest);
    // Without a page the point is a placeholder at the origin, so look at the page before using
    // it.
    return {page, page ? convertPointToPage(point, page) : QPointF()};
}

// Finds the topmost annotation if the current tool may select it, or null. With drawsInstead set
// the result is provisional: startGestureFor stores it as pending and mouseReleaseEvent selects it
// if the press stayed a click.
std::shared_ptr<TPDFAnnotation> TPDFListView::doSelectAnnotationAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point,
                                                                   bool* drawsInstead)
{
    if (drawsInstead)
        *drawsInstead = false;
    if (!page)
        return nullptr;
    // The page's list may not be loaded yet; a page that still has none after the reload has
    // nothing to hit.
    if (!page->annotations())
        page->reloadAnnotations();
    if (!page->annotations())
        return nullptr;
    const bool formMode = m_toolMode == 6;
    const std::shared_ptr<TPDFAnnotation> candidate = topmostAnnotationAt(*page, point, formMode);
    if (!candidate)
        return nullptr;
    // Each line rules out one mismatch: in form mode anything but a field, ink while annotation
    // type 14 or 16 is set, a link unless the type is 2, and a redaction outside tool mode 9 or
    // anything else inside it. A hit ruled out here ends the search; what lies beneath it is not
    // tried.
    if ((formMode && !isForm(candidate)) ||
        (is<TPDFInkAnnotation>(candidate) && (m_annotationType == 14 || m_annotationType == 16)) ||
        (is<TPDFLinkAnnotation>(candidate) && m_annotationType != 2) ||
        ((m_toolMode == 9) != is<TPDFRedactAnnotation>(candidate)))
        return nullptr;
    const bool drawing = (m_toolMode == 4 && m_annotationType == 14) || (m_toolMode == 8 && m_annotationType == 2);
    const auto active = activeAnnotation();
    // When not drawing, anything but a text markup is a plain hit. When drawing, the hit is plain
    // if it is the active annotation or nothing is active; with another one active the press stays
    // undecided.
    if (!drawing ? !is<TPDFMarkupAnnotation>(candidate) : (candidate == active || !active))
        return candidate;
    // Whether the press drags (a text selection or a stroke) or clicks is known only later.
    if (drawsInstead)
        *drawsInstead = true;
    return candidate;
}

// Adds the resize handles of the current selection to doSelectAnnotationAt. They are tried first
// because a handle can be hit where no annotation is found. The order is the handles of the active
// annotation, the handles of the group box, then the plain hit.
bool TPDFListView::doClickAnnotationAt(const std::shared_ptr<TPDFPage>& page, const QPointF& point,
                                       std::shared_ptr<TPDFAnnotation>& annotation, bool* drawsInstead)
{
    if (drawsInstead)
        *drawsInstead = false;
    const auto active = activeAnnotation();
    if (active && page && active->page() == page && Ext::extensionFor(*active).isResizable(*active) &&
        Ext::extensionFor(*active).resizeHandleForPoint(*active, point, scaleFactor()) != 0 &&
        active->annotationShouldDisplay()) {
        bool draws = false;
        // A different annotation found at the handle wins over it. The local flag keeps this trial
        // from setting the caller's drawsInstead, so a handle press is not left pending.
        const auto hit = doSelectAnnotationAt(page, point, &draws);
        if (!hit || hit == active) {
            annotation = active;
            return true;
        }
    }
    const AnnotationList group = groupableActiveAnnotations(page);
    // Dividing by the scale keeps the grab distance the same on screen: 4 in page units at scale
    // 1, 2 at scale 2. The group has no annotation of its own, so the active one stands for it.
    if (group.size() >= 2 &&
        resizeHandleMaskAtPoint(point, 4 / scaleFactor(), selectionMultipleBoundsWithAnnotations(group)) != 0) {
        annotation = active;
        return true;
    }
    annotation = doSelectAnnotationAt(page, point, drawsInstead);
    return annotation != nullptr;
}

// The selected annotations that are resized as one box: those on the given page, without text
// markups and notes. A null page gives an empty group.
TPDFListView::AnnotationList TPDFListView::groupableActiveAnnotations(const std::shared_ptr<TPDFPage>& page) const
{
    AnnotationList group;
    for (const auto& a : activeAnnotations())
        if (page && a->page() == page && !is<TPDFMarkupAnnotation>(a) && !is<TPDFTextAnnotation>(a))
            group.push_back(a);
    return group;
}

void TPDFListView::setCursorForHandle(int64_t handle, int64_t rotation)
{
    setCursorForAreaOfInterest(areaForHandleMask(handle, false, rotation), double(rotation));
}

// --- undo of a gesture's geometry ---

TPDFListView::GestureGeometry TPDFListView::gestureGeometryOf(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // Takes what applyGestureGeometry needs to restore the annotation. Line ends and point lists
    // are kept beside the bounds because for those kinds the points, not the bounds, are written
    // back.
    GestureGeometry g;
    g.annotation = annotation;
    g.bounds = annotation->bounds();
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(annotation.get())) {
        g.start = line->startPoint();
        g.end = line->endPoint();
    }
    if (hasSavePoints(annotation))
        g.points = savePointsOf(annotation);
    g.rotation = annotation->annotationRotation();
    return g;
}

// Restores a snapshot and registers the opposite one, so undo and redo are the same method called
// with alternating states.
void TPDFListView::applyGestureGeometry(const std::vector<GestureGeometry>& geometry)
{
    // The current states are read before the first write, so the redo describes one consistent
    // moment. An annotation that no longer exists is dropped.
    std::vector<GestureGeometry> now;
    for (const auto& g : geometry)
        if (auto a = g.annotation.lock())
            now.push_back(gestureGeometryOf(a));
    for (const auto& g : geometry) {
        const auto a = g.annotation.lock();
        if (!a || !a->page())
            continue;
        // The rotation goes first; the saved ends, points or bounds written after it override
        // whatever the turn does to them.
        if (a->annotationRotation() != g.rotation)
            a->updateAnnotationRotation(g.rotation);
        if (auto* line = dynamic_cast<TPDFLineAnnotation*>(a.get())) {
            line->setStartPoint(g.start);
            line->setEndPoint(g.end);
        } else if (g.points) {
            setSavePointsOf(a, *g.points);
        } else {
            a->setBounds(g.bounds);
        }
        if (is<TPDFFreeTextAnnotation>(a))
            a->updateAppearanceStream();
        setNeedsDisplayAnnotationViewForPage(a->page());
    }
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, now] {
        if (self)
            self->applyGestureGeometry(now);
    });
}

// Turns the states taken at the press into an undo step, keeping those that differ from now. A
// press that changed nothing registers nothing and sets no action name.
void TPDFListView::registerGestureUndo(const std::vector<GestureGeometry>& before)
{
    std::vector<GestureGeometry> changed;
    for (const auto& g : before) {
        const auto a = g.annotation.lock();
        if (!a || !a->page())
            continue;
        const GestureGeometry now = gestureGeometryOf(a);
        if (now.bounds != g.bounds || now.start != g.start || now.end != g.end || now.points != g.points ||
            now.rotation != g.rotation)
            changed.push_back(g);
    }
    if (changed.empty())
        return;
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, changed] {
        if (self)
            self->applyGestureGeometry(changed);
    });
    undoManager().setActionName(appLocalizedString(kEditNoteActionName, QStringLiteral("Undo action name")));
}

// --- the press ---

namespace {

// The geometry a gesture may change, taken at its press.
class UndoableGesture : public TPDFListViewGesture {
public:
    // Wraps a gesture so that everything it does becomes one undo step. The group is opened at the
    // press, before the inner gesture gets its first move, and close ends it. Either release or
    // abandon has to be called, since destruction alone does not close the group.
    UndoableGesture(TPDFListView& view, std::unique_ptr<TPDFListViewGesture> inner, const AnnotationList& touched)
        : TPDFListViewGesture(view), m_inner(std::move(inner))
    {
        m_undo = &view.undoManager();
        m_undo->beginUndoGrouping();
        view.setIsResizeFinish(false);
        view.beginHandleDrag();
        // Stamps and hand signatures are moved, turned and resized by commands with undo of their own.
        for (const auto& a : touched)
            if (a && !turnsAsStamp(a))
                m_before.push_back(TPDFListView::gestureGeometryOf(a));
    }
    // Ends the group without releasing the inner gesture, so what was changed up to now stays and
    // can be undone.
    void abandon() override { close(); }
    void move(const QPointF& point, Qt::KeyboardModifiers modifiers) override { m_inner->move(point, modifiers); }
    void release(const QPointF& point, Qt::KeyboardModifiers modifiers) override
    {
        // The inner gesture goes first, as its release may still change geometry that close
        // compares with the press.
        m_inner->release(point, modifiers);
        close();
    }

private:
    void close()
    {
        // A null m_undo marks the group as closed, so a second call cannot end a group it did not
        // open.
        if (!m_undo)
            return;
        m_view.setIsResizeFinish(true);
        // Has to come before endUndoGrouping for the geometry to land in the same group as the
        // gesture's commands.
        m_view.registerGestureUndo(m_before);
        m_undo->endUndoGrouping();
        m_undo = nullptr;
    }
    std::unique_ptr<TPDFListViewGesture> m_inner;
    std::vector<TPDFListView::GestureGeometry> m_before;
    orlo::UndoManager* m_undo = nullptr;
};

// Sorts the hit into the kinds PressFacts carries to pressHandlerFor. The first match wins, so the
// order matters: a signature field is reported as such before isForm is asked.
PressHitKind hitKindOf(const std::shared_ptr<TPDFAnnotation>& a)
{
    if (!a)
        return PressHitKind::None;
    if (is<ZQTableAnnotation>(a))
        return PressHitKind::Table;
    if (is<TPDFSignatureWidgetAnnotation>(a))
        return PressHitKind::SignatureField;
    if (isForm(a))
        return PressHitKind::FormField;
    if (is<TPDFTextAnnotation>(a))
        return PressHitKind::Note;
    if (is<TPDFRedactAnnotation>(a))
        return PressHitKind::Redaction;
    if (is<TPDFPolylineAnnotation>(a))
        return PressHitKind::Polyline;
    if (is<TPDFPolygonAnnotation>(a))
        return PressHitKind::Polygon;
    return PressHitKind::Other;
}

}  // namespace

// Decides what a left press does. It collects the state of the tool, the selection and the hit
// into PressFacts, lets pressHandlerFor choose, and carries out the choice. True means the view
// has dealt with the press, with or without a gesture in m_gesture; false makes mousePressEvent
// pass it to the base class.
bool TPDFListView::startGestureFor(QMouseEvent* event, int clickCount)
{
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewDidMouseDown(this);
    // Leftovers of the last press go first: a pending markup from it would otherwise be selected
    // by this press's release.
    m_isClickNotSelection = false;
    m_lastSelection.reset();
    m_pendingClickAnnotation.reset();
    removeRotateTipView();

    PressFacts f;
    f.toolMode = m_toolMode;
    f.annotationType = m_annotationType;
    f.clickCount = clickCount;
    f.modifiers = flagsOf(event->modifiers());
    const auto owner = pdfListViewDelegate();
    f.delegateAllowsPress = !owner || owner->PDFListViewIsSupportSelecton(event, 0);
    if (!f.delegateAllowsPress)
        return false;
    // Asks for the nearest page, so a press beside a page can still get one; the point may then
    // lie outside its bounds.
    const auto [page, point] = pageAndPointForViewPoint(event->position(), true);
    const auto document = this->document();
    f.documentLocked = !document || document->isLocked();
    const auto active = activeAnnotation();
    f.anyActive = active != nullptr;
    if (auto text = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(active)) {
        f.activeFreeText = true;
        f.freeTextEditing = isEditWithCurrentFreeText(text);
        f.customStampPending = m_isCustomStampType == QLatin1String("1");
        f.onFreeTextHandle = Ext::extensionFor(*text).resizeHandleForPoint(*text, point, scaleFactor()) != 0;
    }
    f.editingFormText = isEditFormText();
    f.buildingPolyline = m_clickPolylineAnnotation != nullptr;
    f.buildingPolygon = m_clickPolygonAnnotation != nullptr;
    f.lineWaitingForSecondClick = m_clickLineAnnotation && m_isClickDoubleCreatLine;
    f.squareFromPolygonWaiting = m_clickSquareFronPolygonAnnotation != nullptr;
    f.settingLinkDestination = m_isSetLinkDestinationArea;
    f.snapshotSelect = m_isTakeSnapeSelectConetent;
    // The view's area sets the cursor; what lies under the pointer (text, an image) is the
    // kit's, which the view's drops in the tools that do not select text.
    areaOfInterestForMouse(event);
    f.area = int64_t(TPDFView::areaOfInterestForPoint(event->position()));

    std::shared_ptr<TPDFAnnotation> hit;
    bool drawsInstead = false;
    if (page && isSupportSelectAnnotation())
        doClickAnnotationAt(page, point, hit, &drawsInstead);
    if (drawsInstead) {
        // A markup under the pointer: a click selects it, a drag selects text as usual.
        m_pendingClickAnnotation = hit;
        hit.reset();
    }
    f.hit = hitKindOf(hit);
    if (hit) {
        const AnnotationList list = activeAnnotations();
        f.hitMovable = Ext::extensionFor(*hit).isMovable(*hit);
        f.hitSelected = listHas(list, hit);
        f.hitOnActivePage = !active || active->page() == hit->page();
        f.hitMatchesTool = consistentTypeWithAnnotation(hit);
        f.allowsFormFieldEntry = document && document->allowsFormFieldEntry();
        f.delegateAllowsFormClick = !owner || owner->PDFListViewIsSupportClickFormAnnotations(this);
        f.delegateAllowsSelectActive = !owner || owner->PDFListViewIsSupportSelectActiveAnnotations(this);
    }
    // Looked up when the form tool's normal hit test found nothing, and selected by
    // SelectFieldUnderPress.
    const auto fieldUnderPress = m_toolMode == 6 && !hit && page ? shownFieldAt(*page, point) : nullptr;
    f.formFieldUnderPress = fieldUnderPress != nullptr;

    const auto undoable = [&](std::unique_ptr<TPDFListViewGesture> gesture, const AnnotationList& touched) {
        m_gesture = std::make_unique<UndoableGesture>(*this, std::move(gesture), touched);
    };
    // An annotation that belongs to a selection of two or more drags the group; otherwise it drags
    // alone. The selection is read when this is called, so cases that change it must do so first.
    const auto drag = [&](const std::shared_ptr<TPDFAnnotation>& a) {
        const AnnotationList list = activeAnnotations();
        if (list.size() >= 2 && listHas(list, a))
            undoable(makeGroupGesture(*this, event), groupableActiveAnnotations(page));
        else
            undoable(makeDragGesture(*this, event, a, clickCount), {a});
    };

    const PressHandler handler = pressHandlerFor(f);
    switch (handler) {
    case PressHandler::KitIfOverText:
        return !(f.area & TPDFTextArea);
    case PressHandler::ResetStampType:
        setAnnotationType(0);
        return true;
    case PressHandler::DragFreeTextHandle:
        undoable(makeDragGesture(*this, event, active, clickCount), {active});
        return true;
    case PressHandler::LeaveFreeText: {
        // The typing ends first; a text box left with no text, or a single space, goes.
        commitEditAnnotationFreeText(active);
        const QString text = active->contents();
        if (text.isEmpty() || text == QLatin1String(" "))
            removeAnnotation(active);
        updateActiveAnnotations({});
        setNeedsDisplayAnnotationViewForVisiblePages();
        return true;
    }
    case PressHandler::KitAndWait:
        m_isClickNotSelection = true;
        return false;
    case PressHandler::Kit: return false;
    case PressHandler::Pan:
        setCurrentSelection(nullptr);
        m_gesture = makePanGesture(*this, event);
        return true;
    case PressHandler::FinishPolyline:
    case PressHandler::FinishPolygon:
        endMeasureModeAddAnnotation(true);
        m_isClickNotSelection = true;
        resetMarkupAnnotationType();
        return true;
    case PressHandler::Duplicate: {
        auto copy = hit->copy();
        if (!copy)
            return true;
        if (isForm(copy))
            return true;  // fields are named by the field tools before they can be copied
        addAnnotation(copy, page);
        updateActiveAnnotations({copy});
        setNeedsDisplayAnnotationViewForVisiblePages();
        undoManager().setActionName(appLocalizedString(kAddNoteActionName, QStringLiteral("Undo action name")));
        // The copy is the sole selection by now, so drag moves it alone and the original stays in
        // place; a copy that does not match the tool is added but not dragged.
        if (consistentTypeWithAnnotation(copy))
            drag(copy);
        return true;
    }
    case PressHandler::DeselectToggled:
        removeActiveAnnotations({hit});
        setNeedsDisplayAnnotationViewForPage(page);
        return true;
    case PressHandler::AddToSelection:
        addActiveAnnotations({hit});
        setNeedsDisplayAnnotationViewForPage(page);
        return true;
    case PressHandler::ReplaceSelection:
        updateActiveAnnotations({hit});
        setNeedsDisplayAnnotationViewForVisiblePages();
        return true;
    case PressHandler::Nothing: return true;
    case PressHandler::ContinuePoints:
    case PressHandler::DragAdd: {
        // The stamp and signature tools place their armed entry with a click; unarmed, the
        // press is the kit's.
        if (m_annotationType == 12 || m_annotationType == 13)
            return placeArmedStampAtPagePoint(point, page);
        undoable(makeAddGesture(*this, event), activeAnnotations());
        return true;
    }
    case PressHandler::SelectAndDragField:
        updateActiveAnnotations({hit});
        drag(hit);
        return true;
    case PressHandler::DragField:
    case PressHandler::DragAnnotation: drag(hit); return true;
    case PressHandler::EditSignatureField: editAnnotation(hit); return true;
    case PressHandler::DragTable:
        doDragTableAnnotationWithEvent(event, std::dynamic_pointer_cast<ZQTableAnnotation>(hit), clickCount);
        return true;
    case PressHandler::SelectFieldUnderPress:
        updateActiveAnnotations({fieldUnderPress});
        setNeedsDisplayAnnotationViewForPage(page);
        return true;
    case PressHandler::FormCreate:
        undoable(makeFormGesture(*this, event), {});
        return true;
    case PressHandler::RubberBand:
        updateActiveAnnotations({});
        m_gesture = makeRubberBandGesture(*this, event);
        // The kit has the press too: a link under it is followed, the text selection cleared.
        TPDFView::mousePressEvent(event);
        return true;
    case PressHandler::Deselect:
        if (active) {
            updateActiveAnnotations({});
            setNeedsDisplayAnnotationViewForPage(page);
        }
        return true;
    case PressHandler::AreaSelect:
    case PressHandler::ZoomSelect:
    case PressHandler::ZoomOutSelect: {
        if (!activeAnnotations().empty()) {
            updateActiveAnnotations({});
            if (page)
                setNeedsDisplayAnnotationViewForPage(page);
        }
        setCurrentSelection(nullptr);
        if (handler != PressHandler::AreaSelect) {
            m_gesture = makeZoomRectGesture(event, handler == PressHandler::ZoomOutSelect);
            return true;
        }
        const auto document = this->document();
        // The old area selection belongs to one page; a press with a different page index clears
        // it before the new drag begins.
        const uint64_t pressed = document && page ? document->indexForPage(page) : kNotFound;
        if (pressed != selectionPageIndex())
            setAreaSelection(QRectF(), selectionPageIndex());
        m_gesture = makeAreaSelectGesture(event);
        if (!m_gesture)
            m_gesture = makePanGesture(*this, event);
        return true;
    }
    case PressHandler::SnapshotSelect:
        m_gesture = makeSnapshotGesture(event);
        return true;
    case PressHandler::Magnify:
        if (!activeAnnotations().empty()) {
            updateActiveAnnotations({});
            setNeedsDisplayAnnotationViewForVisiblePages();
        }
        setCurrentSelection(nullptr);
        doMagnifyWithEvent(event, clickCount);
        return true;
    case PressHandler::Freehand:
        doDrawFreehandNoteWithEvent(event);
        return true;
    case PressHandler::Erase:
        doEraseAnnotationsWithEvent(event);
        return true;
    case PressHandler::Redact:
        m_gesture = makeRedactAreaGesture(event);
        return true;
    case PressHandler::LinkDraw:
        m_gesture = makeLinkDrawGesture(event);
        return true;
    case PressHandler::LinkDestination:
        m_gesture = makeLinkDestinationGesture(event);
        return true;
    case PressHandler::RedactErasure:
        // Erasing page content under a rectangle is not available: nothing is erased and
        // nothing is reported.
        QApplication::beep();
        return true;
    case PressHandler::MarkupText:
    case PressHandler::RedactText:
    case PressHandler::LinkFromText:
        // The kit begins the text selection; the release turns it into the annotation.
        m_markupPending = true;
        [[fallthrough]];
    case PressHandler::TextPress:
        // The handler is checked again because the three markup cases fall into this one, and they
        // need a text selection from this press, not a drag of the old one.
        if (handler == PressHandler::TextPress && mayDragTextOutAt(page, point)) {
            m_gesture = makeTextDragGesture(*this, event);
            return true;
        }
        [[fallthrough]];
    case PressHandler::ImageClick:
        // The active annotation is dropped at once for plain text or an image, but kept over a
        // pending markup, since the release replaces it if the press stays a click.
        if (active && !m_pendingClickAnnotation.lock()) {
            updateActiveAnnotations({});
            setNeedsDisplayAnnotationViewForPage(page);
        }
        return false;
    default: return false;
    }
}

// abandon comes before the reset, since a wrapped gesture has an undo group open that its
// destruction would not end.
void TPDFListView::finishGesture()
{
    if (m_gesture)
        m_gesture->abandon();
    m_gesture.reset();
    if (m_autoscrollTimer)
        m_autoscrollTimer->stop();
}

void TPDFListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TPDFView::mousePressEvent(event);
        return;
    }
    // A gesture whose release did not arrive is closed here, before the new press can overwrite
    // m_gesture.
    finishGesture();
    m_markupPending = false;
    m_pressTracker.press(event->position());
    // Qt sends a double-click event in place of the second press, and mouseDoubleClickEvent
    // forwards it here.
    const int clicks = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    m_pressWentToKit = !startGestureFor(event, clicks);
    if (m_pressWentToKit) {
        TPDFView::mousePressEvent(event);
        return;
    }
    event->accept();
    m_lastGesturePoint = event->position();
    m_lastGestureModifiers = event->modifiers();
}

void TPDFListView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPDFListView::setAutoscrollInterval(int milliseconds)
{
    // Creates the timer without starting it; mouseMoveEvent starts it when the pointer leaves the
    // view.
    if (!m_autoscrollTimer) {
        m_autoscrollTimer = new QTimer(this);
        connect(m_autoscrollTimer, &QTimer::timeout, this, [this] { autoscrollStep(); });
    }
    m_autoscrollTimer->setInterval(milliseconds);
}

void TPDFListView::autoscrollStep()
{
    TPDFScrollView* scroll = documentView();
    if (!m_gesture || !scroll) {
        m_autoscrollTimer->stop();
        return;
    }
    const QRectF inside = rect();
    const QPointF p = m_lastGesturePoint;
    // The distance past the edge is the scroll step, so farther out scrolls faster: x at -12 gives
    // dx -12, x inside gives 0. The cast drops fractions, so less than a whole unit outside counts
    // as inside, and with dy 0 as well the timer stops.
    const int dx = p.x() < inside.left() ? int(p.x() - inside.left()) : (p.x() > inside.right() ? int(p.x() - inside.right()) : 0);
    const int dy = p.y() < inside.top() ? int(p.y() - inside.top()) : (p.y() > inside.bottom() ? int(p.y() - inside.bottom()) : 0);
    if (dx == 0 && dy == 0) {
        m_autoscrollTimer->stop();
        return;
    }
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->value() + dx);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() + dy);
    // The pages moved under a still pointer, so the same view point now means another page point
    // and the gesture has to hear it again.
    m_gesture->move(p, m_lastGestureModifiers);
}

void TPDFListView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_pressTracker.move(event->position());
    if (m_gesture && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        m_lastGesturePoint = event->position();
        m_lastGestureModifiers = event->modifiers();
        m_gesture->move(event->position(), event->modifiers());
        if (!rect().contains(event->position().toPoint())) {
            if (!m_autoscrollTimer)
                setAutoscrollInterval(50);
            // Starting an active timer would restart its interval, and a steadily moving pointer
            // would keep it from firing.
            if (!m_autoscrollTimer->isActive())
                m_autoscrollTimer->start();
        }
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // A press that went to the kit and became a drag selects text, not the markup under it.
        if (willDragMouse())
            m_pendingClickAnnotation.reset();
        TPDFView::mouseMoveEvent(event);
        return;
    }
    TPDFView::mouseMoveEvent(event);
    hoverMoved(event);
}

void TPDFListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TPDFView::mouseReleaseEvent(event);
        return;
    }
    const auto decision = m_pressTracker.release(event->position());
    if (m_gesture) {
        event->accept();
        // The gesture is forgotten first: what it does at the end may start another.
        std::unique_ptr<TPDFListViewGesture> gesture = std::move(m_gesture);
        if (m_autoscrollTimer)
            m_autoscrollTimer->stop();
        gesture->release(event->position(), event->modifiers());
        // The cursor for where the pointer is now, once the gesture's changes are drawn.
        QPointer<TPDFListView> self(this);
        const QPointF at = event->position();
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        QTimer::singleShot(0, this, [self, at, modifiers] {
            // A new gesture may have started before this timer fires; its cursor is then left
            // alone.
            if (self && !self->hasGesture())
                self->areaOfInterestForPoint(at, modifiers);
        });
        return;
    }
    // The base class finishes its text selection first, because doMarkUpWithSelection works from
    // it.
    TPDFView::mouseReleaseEvent(event);
    if (m_markupPending) {
        m_markupPending = false;
        doMarkUpWithSelection();
    }
    // A weak reference: an annotation deleted since the press is simply not selected. A press the
    // tracker calls a drag leaves the active annotations as they were.
    if (auto pending = m_pendingClickAnnotation.lock(); pending && decision != TPDFListViewPressTracker::Decision::Drag) {
        m_pendingClickAnnotation.reset();
        updateActiveAnnotations({pending});
        setNeedsDisplayAnnotationViewForPage(pending->page());
    }
}

// --- modifier keys ---

void TPDFListView::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    // A running gesture takes the key change alone. In tool mode 5 the option key flips the tool
    // to zooming out; elsewhere the cursor is refreshed as if the pointer had moved.
    if (m_gesture) {
        m_gesture->modifiersChanged(modifiers);
        return;
    }
    if (m_toolMode == 5) {
        m_selectZoomToolModeZoomOut = isHeld(flagsOf(modifiers), kPDFListViewOptionKeyMask);
        setCursorForAreaOfInterest(TPDFPageArea);
        return;
    }
    const QPointF at = mapFromGlobal(QCursor::pos());
    if (rect().contains(at.toPoint()))
        areaOfInterestForPoint(at, modifiers);
}

// --- hover ---

void TPDFListView::hoverMoved(QMouseEvent* event)
{
    // While this view's pages scroll or zoom live (0 began, 1 going on, 2 ended) the pointer
    // changes nothing. The view's own state, not the renderer's shared one: a view closed in
    // the middle of a scroll must not leave every other view without hover.
    if (scrollState() == 0 || scrollState() == 1 || scaleState() == 0 || scaleState() == 1)
        return;
    // Nor while the GPU page view renders a pass (its render type 2).
    if (CMetalShared::metalShared().renderType() == 2)
        return;
    const auto owner = pdfListViewDelegate();
    if (owner && !owner->PDFListViewIsSupportSelecton(event, 1))
        return;
    if (setPresentationPenCursor(event->position()))
        return;
    if (isEditing())
        return;
    const auto [page, point] = pageAndPointForViewPoint(event->position(), true);
    if (!page)
        return;
    const bool shift = shiftHeld(event->modifiers());
    const QRectF box = pageBox(*this, page);
    // A line waiting for its second click follows the pointer, with shift snapping it relative to
    // its start. Other pages are ignored, and ordinary hovering stays off until the line is
    // finished.
    if (m_clickLineAnnotation && m_isClickDoubleCreatLine) {
        auto* line = dynamic_cast<TPDFLineAnnotation*>(m_clickLineAnnotation.get());
        if (line && m_clickLineAnnotation->page() == page) {
            line->setEndPoint(shift ? rules::snappedPoint(point, line->startPoint()) : point);
            if (isMeasureAnnotationType(m_annotationType))
                measureReshaped(*this, m_clickLineAnnotation);
            setNeedsDisplayAnnotation(m_clickLineAnnotation);
        }
        return;
    }
    // Lets the point not yet clicked follow the pointer; index is its slot. With index 2 and two
    // points stored, the first move appends and later moves replace the same slot. Shift snaps
    // against the point before it, and a shape that would leave the page box is not applied, so
    // the last fitting one stays.
    const auto rubberBandPoint = [&](const std::shared_ptr<TPDFAnnotation>& built, uint64_t index) {
        if (!built || built->page() != page)
            return;
        QList<QPointF> points = savePointsOf(built);
        QPointF p = point;
        if (shift && index >= 1 && index - 1 < uint64_t(points.size()))
            p = rules::snappedPoint(point, points[qsizetype(index - 1)]);
        if (index < uint64_t(points.size()))
            points[qsizetype(index)] = p;
        else
            points.append(p);
        if (!points.isEmpty() && boxHolds(box, pointsRect(points))) {
            setSavePointsOf(built, points);
            setNeedsDisplayAnnotation(built);
            startMeasure(built, m_clickPolylineAnnotation == built ? 20 : 19);
            tellMeasureChanged(*this, built);
        }
    };
    if (m_clickPolylineAnnotation) {
        rubberBandPoint(m_clickPolylineAnnotation, m_polylineClickNumber);
        return;
    }
    if (m_clickPolygonAnnotation) {
        rubberBandPoint(m_clickPolygonAnnotation, m_polygonClickNumber);
        return;
    }
    if (m_clickSquareFronPolygonAnnotation) {
        if (m_clickSquareFronPolygonAnnotation->page() == page) {
            const QPointF from = m_clickSquareFronPolygonOriginalPagePoint;
            const QRectF start = m_clickSquareFronPolygonOriginalBounds;
            const double dx = point.x() - from.x(), dy = point.y() - from.y();
            // Each move is worked out from the original point and bounds, so clamping does not add
            // up from move to move. A start rectangle without size lets the drag direction pick
            // the handle; otherwise it is 6.
            const int64_t handle = start.isNull() ? rules::handleForDragDirection(dx, dy) : 6;
            setSavePointsOf(m_clickSquareFronPolygonAnnotation,
                            rules::cornersOfRect(rules::freeResizedRect(start, dx, dy, handle, box, borderOffset())));
            setNeedsDisplayAnnotation(m_clickSquareFronPolygonAnnotation);
            startMeasure(m_clickSquareFronPolygonAnnotation, 17);
            tellMeasureChanged(*this, m_clickSquareFronPolygonAnnotation);
        }
        return;
    }

    // The hover target: the topmost annotation under the pointer that the tool would act on.
    const std::shared_ptr<TPDFAnnotation> hovered = topmostAnnotationAt(*page, point, m_toolMode == 6);
    const bool markupType = TPDFListView::isMarkupAnnotationType(m_annotationType);
    // The hint beside a note after a short rest, at once beside a link to an address.
    if (!m_hintTimer) {
        m_hintTimer = new QTimer(this);
        m_hintTimer->setSingleShot(true);
        connect(m_hintTimer, &QTimer::timeout, this, [this] {
            if (auto annotation = m_hintAnnotation.lock())
                showHUDHint(annotation);
        });
    }
    // Each move cancels the hint in waiting, so the 300 ms one appears after the pointer has
    // rested; the 0 ms one comes with the next turn of the event loop.
    m_hintTimer->stop();
    m_hintAnnotation.reset();
    const auto scheduleHint = [&](int milliseconds) {
        m_hintAnnotation = hovered;
        m_hintTimer->start(milliseconds);
    };
    auto* link = dynamic_cast<TPDFLinkAnnotation*>(hovered.get());
    const bool linkMode = m_toolMode == 0 || m_toolMode == 1 || m_toolMode == 8;
    // The preview of a link's target stays up only over that link.
    if (!link || !linkMode || m_noteEditorShown || !link->destination() || m_annotationType != 2 ||
        listHas(activeAnnotations(), hovered))
        fadeLinkToolTip();
    // A destination is preferred to an address, so a link that has both shows the preview and gets
    // no text hint.
    if (link && linkMode && !m_noteEditorShown && link->destination()) {
        if (m_annotationType == 2 && !listHas(activeAnnotations(), hovered))
            showLinkToolTip(hovered);
        hidenHUDHint();
    } else if (link && linkMode && !m_noteEditorShown && link->URL() && !link->URL()->isEmpty())
        scheduleHint(0);
    else if (is<TPDFTextAnnotation>(hovered) && (m_toolMode == 0 || m_toolMode == 4) && !m_noteEditorShown &&
             !Ext::toolTipsString(*hovered).isEmpty())
        scheduleHint(300);
    else
        hidenHUDHint();
    // hovered is what lies on top; target is what the current tool would act on, and it can be
    // null while hovered is not. Tool mode 0 accepts every kind and redactions are accepted in
    // every mode; the other kinds depend on mode and annotation type.
    std::shared_ptr<TPDFAnnotation> target;
    if (hovered) {
        if (is<TPDFLinkAnnotation>(hovered))
            target = (m_toolMode == 0 || m_toolMode == 1 || m_toolMode == 8) ? hovered : nullptr;
        else if (is<TPDFRedactAnnotation>(hovered))
            target = hovered;
        else if (is<TPDFMarkupAnnotation>(hovered))
            target = (m_toolMode == 0 || (m_toolMode == 4 && (m_annotationType == 0 || markupType))) ? hovered : nullptr;
        else if (isForm(hovered))
            target = (m_toolMode == 6 || m_toolMode == 0 || m_toolMode == 1) ? hovered : nullptr;
        else
            target = (m_toolMode == 0 || (m_toolMode == 4 && !markupType)) ? hovered : nullptr;
    }
    // With annotation type 14 or 16 set nothing becomes the target, whatever the mode, so no
    // annotation is highlighted.
    if (m_annotationType == 14 || m_annotationType == 16)
        target.reset();
    const auto current = hoverAnnotation();
    bool hovering = true;
    // True from the second move over the same redaction on; the first one makes it the hover
    // annotation below.
    const bool restingOnRedaction = is<TPDFRedactAnnotation>(target) && target == current;
    if (restingOnRedaction) {
        // Resting on the hovered redaction shows it as it will look applied.
        setRedactionPreview(target, true);
    } else {
        if (is<TPDFRedactAnnotation>(current))
            setRedactionPreview(current, false);
        if (!target) {
            if (current) {
                setHoverAnnotation(nullptr);
                setNeedsDisplayAnnotationViewForPage(page);
            }
            hovering = false;
        } else if (isForm(target) && m_toolMode != 6) {
            // Outside the form tool a field gets no highlight, but it stays the target, so the
            // cursor code below still reacts to it.
            if (current) {
                setHoverAnnotation(nullptr);
                setNeedsDisplayAnnotationViewForPage(page);
            }
        } else if ((!listHas(activeAnnotations(), target) || is<TPDFRedactAnnotation>(target)) && target != current) {
            // A selected annotation is not highlighted as well. Redactions are the exception, as
            // their preview depends on being the hover annotation.
            setHoverAnnotation(target);
            setNeedsDisplayAnnotationViewForPage(page);
        }
    }

    // The cursor: handles of the selection first.
    if (m_toolMode != 0 && m_toolMode != 4 && m_toolMode != 6 && m_toolMode != 9 && m_toolMode != 10) {
        areaOfInterestForMouse(event);
        return;
    }
    const AnnotationList group = groupableActiveAnnotations(page);
    if (group.size() > 1) {
        // Uses the same tolerance and group box as doClickAnnotationAt, so the cursor announces
        // the handle that a press would take.
        const int64_t handle = resizeHandleMaskAtPoint(point, 4 / scaleFactor(), selectionMultipleBoundsWithAnnotations(group));
        if (handle) {
            setCursorForHandle(handle, page->rotation());
            return;
        }
    }
    if (const auto active = activeAnnotation(); active && active->page() == page && Ext::extensionFor(*active).isResizable(*active)) {
        const int64_t handle = Ext::extensionFor(*active).resizeHandleForPoint(*active, point, scaleFactor());
        if (handle) {
            // A turned stamp or signature picture turns its resize cursors with it.
            const double own = turnsAsStamp(active) ? double(active->annotationRotation()) : 0;
            setCursorForAreaOfInterest(areaForHandleMask(handle, false, page->rotation()), double(page->rotation()), own);
            return;
        }
    }
    if (!hovering || !target) {
        if (!hovering)
            areaOfInterestForMouse(event);
        return;
    }
    // Mode 0 shows what a click is for, a hand over links, buttons and signature fields and a text
    // cursor over free text and other fields. The other modes that get here show the arrow, and
    // for the remaining kinds the cursor is left unchanged.
    if (is<TPDFLinkAnnotation>(target) || is<TPDFButtonWidgetAnnotation>(target) || is<TPDFSignatureWidgetAnnotation>(target))
        setCursor(m_toolMode == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    else if (is<TPDFFreeTextAnnotation>(target) || isForm(target))
        setCursor(m_toolMode == 0 ? Qt::IBeamCursor : Qt::ArrowCursor);
}
