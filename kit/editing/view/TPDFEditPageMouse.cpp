// The mouse on the page editing view: the cursor and the hovered area, what a press means, and
// the drags it starts. A drag lives from the press to the release as a TPDFEditMouseDrag: the
// moves change only the kit's areas, crop rectangles and bands, and the release commits to the
// engine once, one undo step an area. Escape or a lost window ends a drag with no change.
#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"
#include "editing/view/TPDFEditAddBlockOverlay.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditCursors.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

using namespace TPDFEditGeometry;

namespace {

// Turns presses, moves and releases into selection changes, carets and drags. mousePressEvent
// counts the clicks and mouseDown decides what the press means, starting a drag by filling m_drag;
// dragMoved then updates it and dragEnded finishes or reverts it by its kind and resets it. The
// original bounds are stored at the press, which is what lets a drag be undone without asking the
// engine. Points come in page, view and screen coordinates, and each drag keeps its press in all
// three because different steps measure in different ones.
constexpr uint64_t kShift = 0x20000;
constexpr uint64_t kControl = 0x40000;
constexpr uint64_t kOption = 0x80000;
constexpr uint64_t kCommand = 0x100000;
constexpr double kDragThreshold = 3;  // screen points

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

_VTQ_POINT enginePoint(const QPointF& p) { return _VTQ_POINT{float(p.x()), float(p.y())}; }

// The clock starts at the first call, so values are useful only as differences. That first call
// returns about 0, which is why mousePressEvent tells "no press yet" by a negative time and not by
// zero.
qint64 nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// False for a null area and for one whose class has no crop state, since the cast then gives null.
// With imageOnly set, a path area in crop mode does not count.
bool isCropArea(const std::shared_ptr<TPDFEditArea>& area, bool imageOnly)
{
    const auto* crop = dynamic_cast<const TPDFEditCropArea*>(area.get());
    if (!crop || !crop->isCropMode())
        return false;
    return area->IsImageArea() || (!imageOnly && area->IsPathArea());
}

TPDFEditCropArea* cropOf(const std::shared_ptr<TPDFEditArea>& area) { return dynamic_cast<TPDFEditCropArea*>(area.get()); }

// Compares with sameEditArea and not by pointer, because a hit test can return a fresh wrapper for
// an area that is already in the list.
bool containsEditArea(const std::vector<std::shared_ptr<TPDFEditArea>>& list, const std::shared_ptr<TPDFEditArea>& area)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& other) { return sameEditArea(other, area); });
}

// The caret item the text area picks for a page point.
std::optional<VTQPDFEditCharItem> charItemAt(VTQPDFEditArea* area, const QPointF& point)
{
    // Stays empty for a null area or one that is not text, and callers take that as no caret to
    // set.
    std::optional<VTQPDFEditCharItem> item;
    if (area)
        onEngine([&] {
            if (area->IsTextArea())
                item = area->AsTextArea()->SelectCharItemAtPos(enginePoint(point));
        });
    return item;
}

// A range from one place to another, in order; none when they are the same place.
std::optional<VTQPDFEditCharRange> rangeBetween(const VTQPDFEditCharPlace& from, const VTQPDFEditCharPlace& to)
{
    VTQPDFEditCharRange range(from, to);
    // Normalizing puts the two places in order, so dragging backwards gives the same range as
    // dragging forwards.
    range.Normalize();
    if (range.isEmpty())
        return std::nullopt;
    return range;
}

// The cursor named after where a handle at (x, y) of the rectangle shows once the page is turned.
std::optional<QCursor> handleCursor(int64_t rotation, int column, int row)
{
    // column, row: 0 min, 1 mid, 2 max of the page's x and y.
    using C = QCursor (*)();
    // Indexed as [x][y]. The centre has no handle and therefore no cursor, so the result must be
    // tested before it is called.
    static const C byPlace[3][3] = {
        {TPDFEditCursors::resizeDiagonalMinXMinYCursor, TPDFEditCursors::resizeDiagonalMinXMidYCursor,
         TPDFEditCursors::resizeDiagonalMinXMaxYCursor},
        {TPDFEditCursors::resizeDiagonalMidXMinYCursor, nullptr, TPDFEditCursors::resizeDiagonalMidXMaxYCursor},
        {TPDFEditCursors::resizeDiagonalMaxXMinYCursor, TPDFEditCursors::resizeDiagonalMaxXMidYCursor,
         TPDFEditCursors::resizeDiagonalMaxXMaxYCursor},
    };
    // A clockwise quarter turn shows a place (x, y) at (y, 2 - x) of the screen's page.
    int x = column, y = row;
    // With a rotation of 90 the middle of the right side, (2, 1), becomes (1, 0) and takes the
    // MidXMinY cursor; with 180 a second turn makes it (0, 1), the opposite side.
    int turns = 0;
    switch (rotation) {
    case 0: turns = 0; break;
    case 90: turns = 1; break;
    case 180: turns = 2; break;
    case 270: turns = 3; break;
    // A rotation that is not one of the four quarter turns gives no cursor, and setHandleCursor
    // then leaves the current one in place.
    default: return std::nullopt;
    }
    for (int i = 0; i < turns; ++i) {
        const int nx = y, ny = 2 - x;
        x = nx;
        y = ny;
    }
    const C make = byPlace[x][y];
    return make ? std::optional<QCursor>(make()) : std::nullopt;
}

}  // namespace

// Qt's Control modifier becomes the command flag and its Meta modifier the control flag. That
// matches Qt on macOS, where ControlModifier is the Command key by default; on other platforms the
// Ctrl key therefore acts as command in mouseDown.
uint64_t TPDFEditPageTextWidget::standardModifierFlags(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= kShift;
    if (modifiers & Qt::MetaModifier)
        flags |= kControl;
    if (modifiers & Qt::AltModifier)
        flags |= kOption;
    if (modifiers & Qt::ControlModifier)
        flags |= kCommand;
    // The mask is the sum of the four flags: 0x20000 + 0x40000 + 0x80000 + 0x100000 = 0x1E0000.
    return flags & 0x1E0000;
}

// Brings the engine's angle into 0 to 359, since C++ keeps the sign in a remainder: -90 % 360 is
// -90, plus 360 is 270, and 450 gives 90. A null area or one that is not text counts as 0.
int TPDFEditPageTextWidget::textRotationOf(const Area& area) const
{
    int rotation = 0;
    if (VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr)
        onEngine([&] {
            if (engineArea->IsTextArea())
                rotation = ((engineArea->AsTextArea()->GetRotation() % 360) + 360) % 360;
        });
    return rotation;
}

// --- the cursor and the hover ---

void TPDFEditPageTextWidget::setHandleCursor(double x, double y, const QRectF& rect)
{
    const auto shown = page();
    // Exact comparison works here because callers pass coordinates taken from this same rectangle;
    // whatever equals neither side is the middle. In a rectangle without width the minimum wins.
    const auto place = [](double v, double min, double max) { return v == min ? 0 : v == max ? 2 : 1; };
    const int column = place(x, rect.left(), rect.right());
    const int row = place(y, rect.top(), rect.bottom());
    if (const auto cursor = handleCursor(shown ? shown->rotation() : 0, column, row))
        setCursor(*cursor);
}

// Runs for moves with no button held. The cursor is settled first, with later tests able to
// override earlier ones, and the hovered area after it, so an early return between the two would
// leave the hover stale.
void TPDFEditPageTextWidget::mouseMoved(QMouseEvent* event)
{
    TPDFView* view = pdfView();
    const auto shown = page();
    const auto settings = config();
    if (!view || !shown || !settings)
        return;
    const QPointF P = pagePointForWidgetPoint(event->position());
    const double bw = settings->editingMouseSelectionBorderWidth();
    const double m = editAreaOffset();
    const double s = zoom();
    QRectF X;
    bool handled = false;
    bool haveX = false;
    const auto A = firstEditingArea();
    QRectF R;
    if (A && A->page() == shown) {
        const QRectF B = A->bounds();
        R = B;
        // While an image is being cropped its handles sit on the crop rectangle, so the corner and
        // edge tests use that instead of the bounds.
        if (isCropArea(A, true))
            R = cropOf(A)->cropRect();
        const QRectF O = grown(B, m + bw + 1);
        if (A->IsImageArea() || A->IsPathArea()) {
            // Dividing by the zoom keeps the grab zone the same size on screen: at zoom 2 it is 10
            // page units, at zoom 0.5 it is 40.
            const double h = 20 / s;
            const QPointF corners[] = {{R.right(), R.top()}, {R.right(), R.bottom()}, {R.left(), R.top()}, {R.left(), R.bottom()}};
            for (const QPointF& corner : corners)
                if (contains(square(corner, h), P)) {
                    setHandleCursor(corner.x(), corner.y(), R);
                    handled = true;
                    break;
                }
            if (!handled && contains(O, P)) {
                setCursor(Qt::OpenHandCursor);
                handled = true;
            }
            // Tested even when the open hand was already set, because the edge handles lie within
            // the grown bounds and would otherwise be hidden by the hand.
            if (settings->isDrawRectWithDot()) {
                const QPointF middles[] = {{R.center().x(), R.bottom()}, {R.left(), R.center().y()},
                                           {R.center().x(), R.top()}, {R.right(), R.center().y()}};
                for (const QPointF& middle : middles)
                    if (contains(square(middle, h), P)) {
                        setHandleCursor(middle.x(), middle.y(), R);
                        handled = true;
                        break;
                    }
            }
        } else {
            const int rotation = textRotationOf(A);
            // Text turned by 90 or 270 degrees has its two handles at the top and bottom middles
            // of its bounds instead of at the left and right.
            const bool vertical = rotation == 90 || rotation == 270;
            const QPointF first = vertical ? QPointF(B.center().x(), B.bottom()) : QPointF(B.left(), B.center().y());
            const QPointF second = vertical ? QPointF(B.center().x(), B.top()) : QPointF(B.right(), B.center().y());
            for (const QPointF& middle : {first, second})
                if (contains(square(middle, 5), P)) {
                    setHandleCursor(middle.x(), middle.y(), B);
                    handled = true;
                    break;
                }
            if (!handled && contains(O, P)) {
                // Inside the bounds a press selects text, so the I-beam shows; in the margin
                // around them it moves the area, so the hand does.
                setCursor(contains(B, P) ? Qt::IBeamCursor : Qt::OpenHandCursor);
                handled = true;
            }
        }
        // With several areas selected the handles belong to their common rectangle, so this
        // replaces the cursor chosen above for the first area.
        if (view->editingAreas().size() > 1) {
            const QRectF U = editingAreaSelectionBounds();
            const double h = 20 / s;
            const QPointF left(U.left(), U.center().y()), right(U.right(), U.center().y());
            if (contains(square(left, h), P))
                setHandleCursor(left.x(), left.y(), U);
            else if (contains(square(right, h), P))
                setHandleCursor(right.x(), right.y(), U);
            else
                setCursor(contains(R, P) ? Qt::IBeamCursor : Qt::OpenHandCursor);
            // Kept for the hover test below: no single area is highlighted while the pointer is
            // inside the rectangle of a multiple selection.
            X = U;
            haveX = true;
            handled = true;
        }
    }
    if (!handled) {
        switch (view->shouAddEditAreaType()) {
        case 1:
            setCursor(TPDFEditCursors::resizeDiagonalAddTextCursor(settings->addEditAreaTextColor()));
            break;
        case 2:
            setCursor(TPDFEditCursors::resizeDiagonalAddImageCursor());
            break;
        default:
            setCursor(Qt::ArrowCursor);
            break;
        }
    }
    if (!settings->isShowMouseAreaHover())
        return;
    if (haveX && contains(X, P)) {
        if (view->mouseHoverEditArea()) {
            view->setMouseHoverEditArea(nullptr);
            update();
        }
        return;
    }
    if (const auto H = editAreAtPoint(P)) {
        view->setMouseHoverEditArea(H);
        update();
    } else if (view->mouseHoverEditArea()) {
        view->setMouseHoverEditArea(nullptr);
        update();
    }
}

// --- the press ---

void TPDFEditPageTextWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qint64 now = nowMs();
    const QPointF at = event->position();
    // A press continues the series only when it comes soon enough and close enough to the one
    // before it, by Qt's own double-click interval and drag distance.
    const bool again = m_lastPressTime >= 0 && now - m_lastPressTime <= QApplication::doubleClickInterval() &&
                       (at - m_lastPressPoint).manhattanLength() <= QApplication::startDragDistance();
    // The count runs 1, 2, 3 and starts over: after 3, 3 % 3 + 1 is 1, so a fourth quick press
    // acts as a single click.
    m_clickCount = again ? m_clickCount % 3 + 1 : 1;
    m_lastPressTime = now;
    m_lastPressPoint = at;
    // A drag still open from an earlier press is reverted before mouseDown can replace m_drag;
    // otherwise its areas would keep their half-moved bounds.
    if (m_drag)
        cancelDrag();
    mouseDown(event, m_clickCount);
    event->accept();
}

void TPDFEditPageTextWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as its own event.
    mousePressEvent(event);
}

// Goes through the meanings of a press in a fixed order: extend from the caret, toggle in a
// multiple selection, press on empty page, drag of the group, double or triple click, and last a
// drag of one area. The first that applies ends the method.
void TPDFEditPageTextWidget::mouseDown(QMouseEvent* event, int clickCount)
{
    TPDFView* view = pdfView();
    const auto shown = page();
    const auto settings = config();
    if (!view || !shown || !settings)
        return;
    setFocus(Qt::MouseFocusReason);
    clearSelectCharRange();
    update();

    const QPointF P = pagePointForWidgetPoint(event->position());
    // F is the first selected area before the press changes anything, so it still names the old
    // area when crop mode has to be left further down.
    const auto F = firstEditingArea();
    const bool cropF = F && isCropArea(F, true);
    const auto T = editAreAtPoint(P);
    const uint64_t k = standardModifierFlags(event->modifiers());

    // Shift+click in the text that holds the caret selects from the click to the caret. The press
    // is used up even when both are the same place and no range results.
    if (k == kShift && T && F && sameEditArea(T, F) && m_selectCharItem && T->IsTextArea()) {
        if (const auto item = charItemAt(T->editArea(), P)) {
            if (const auto range = rangeBetween(item->place, m_selectCharItem->place)) {
                setSelectCharRange(*range);
                clearSelectCharItem();
                update();
            }
        }
        return;
    }
    // The flags are compared for equality, so Shift and command together do not toggle. If nothing
    // lies under the pointer the helper answers false and the press goes on as a plain one.
    if ((k == kShift || k == kCommand) && !cropF && settings->isSupportMultipleSelectEditingArea())
        if (doSelectMultipleEditAreaWithPoint(P))
            return;

    const auto S = doSelectEditAreaWithPoint(P);
    if (!S) {
        // On empty page an add type of 1 (text) or 2 (image) starts drawing a new block; other
        // values end editing and start a rubber band.
        const int64_t add = view->shouAddEditAreaType();
        if (add == 1 || add == 2) {
            clearSelectCharItem();
            endEditIsRemoveBlock();
            beginAddBlock(event, add);
        } else {
            endEditing();
            endEditIsRemoveBlock();
            beginRubberBand(event);
        }
        return;
    }
    // Has to be read before updateEditingAreas puts S in the selection, or no area would ever
    // count as new.
    const bool isNew = !containsEditArea(view->editingAreas(), S);
    const auto& selection = view->editingAreas();
    // This search goes by pointer, unlike isNew. A fresh wrapper of a selected area therefore
    // replaces the old one in the list without being new, and the caret and crop mode survive.
    if (std::find(selection.begin(), selection.end(), S) == selection.end()) {
        // The fresh wrapper of an area already selected keeps how the area asked to be resized.
        const auto same = std::find_if(selection.begin(), selection.end(), [&](const auto& a) { return sameEditArea(a, S); });
        if (same != selection.end() && cropOf(*same) && cropOf(S))
            cropOf(S)->setProportionalScaling(cropOf(*same)->proportionalScaling());
        view->updateEditingAreas({S});
    }
    if (isNew) {
        clearSelectCharItem();
        endEditIsRemoveBlock();
        if (cropF)
            exitCrop(F);
    }
    // A group is handled before carets and double clicks, which make sense for one area only.
    if (view->editingAreas().size() > 1) {
        beginMultipleDrag(event);
        return;
    }
    setInsertionPoint(QPointF(-1, 0));
    if (clickCount == 2 || clickCount == 3) {
        doubleOrTripleClick(S, F, P, clickCount);
        return;
    }
    debounceUpdateInsertionPointStateAndRestartTimer();
    if (S->IsTextArea())
        textViewCursorRefresh();
    const double s = zoom();
    // In crop mode the handles are looked for on the crop rectangle without a margin; otherwise on
    // the bounds grown by the editing offset. A handle of 0 means the press starts no drag.
    if (isCropArea(S, false)) {
        const TPDFEditResizeHandle h = resizeHandleForPoint(P, cropOf(S)->cropRect(), s, false);
        if (h != 0)
            beginCropDrag(event, S, h);
    } else {
        const double m = editAreaOffset();
        const TPDFEditResizeHandle h = resizeHandleForPoint(P, grown(S->bounds(), m), s, S->IsTextArea());
        if (TPDFEditHandle::isMove(h))
            m_selectEditAreas = {S};
        if (h != 0)
            beginAreaDrag(event, S, h);
    }
    update();
}

// Two clicks pick the word and three the section in a text area. On an image outside crop mode
// either count is passed to the delegate, and a path outside crop mode does nothing.
void TPDFEditPageTextWidget::doubleOrTripleClick(const Area& S, const Area& F, const QPointF& P, int clickCount)
{
    TPDFView* view = pdfView();
    if (!sameEditArea(S, F))
        view->updateEditingAreas({S});
    if (S->IsTextArea()) {
        std::optional<VTQPDFEditSelection> picked;
        VTQPDFEditArea* engineArea = S->editArea();
        // The engine is asked inside the task and the result copied out, so the selection and the
        // delegate are handled after the task has ended.
        onEngine([&] {
            if (!engineArea || !engineArea->IsTextArea())
                return;
            VTQPDFEditTextArea* text = engineArea->AsTextArea();
            picked = clickCount == 2 ? text->GetSelectionForWordAtPos(enginePoint(P))
                                     : text->GetSelectionForSectionAtPos(enginePoint(P));
        });
        if (picked) {
            // An empty pick clears the range instead of selecting nothing; the delegate is told in
            // both cases.
            if (picked->range.isEmpty())
                clearSelectCharRange();
            else
                setSelectSelection(*picked);
            if (auto delegate = view->delegate())
                delegate->PDFViewEditingSelectionDidChanged(view);
        }
        update();
    } else if (isCropArea(S, false)) {
        // Inside the crop rectangle a double or triple click commits the crop and leaves crop
        // mode; outside it does nothing.
        const QRectF cropRect = cropOf(S)->cropRect();
        if (!cropRect.contains(P))
            return;
        if (S->IsImageArea()) {
            cropEditImageArea(S, cropRect);
            exitCropWithEditImageArea(S);
        } else {
            cropEditPathArea(S, cropRect);
            exitCropWithEditPathArea(S);
        }
    } else if (S->IsImageArea()) {
        if (auto delegate = view->delegate())
            delegate->PDFViewEditingDoubleClick(view, S);
    }
}

// Null when the page is not open for editing or nothing is hit. For a multiple selection, a press
// that hits its common rectangle returns the list's own first area; mouseDown then finds that
// pointer in the list, leaves the selection alone and drags the whole group.
TPDFEditPageTextView::Area TPDFEditPageTextWidget::doSelectEditAreaWithPoint(const QPointF& point)
{
    TPDFView* view = pdfView();
    if (!view || !isEditingPage(page()))
        return nullptr;
    const auto& selection = view->editingAreas();
    if (selection.size() > 1) {
        const bool anyText = std::any_of(selection.begin(), selection.end(), [](const auto& a) { return a && a->IsTextArea(); });
        if (resizeHandleForPoint(point, editingAreaSelectionBounds(), zoom(), anyText) != 0)
            return selection.front();
    }
    return editAreAtPoint(point);
}

// Toggles the area under the pointer: with A and B selected, a click on B leaves A, and a click on
// C gives A, B and C. True means the press was used up, false that there was nothing to toggle.
bool TPDFEditPageTextWidget::doSelectMultipleEditAreaWithPoint(const QPointF& point)
{
    TPDFView* view = pdfView();
    const auto settings = config();
    const auto T = editAreAtPoint(point);
    if (!view || !settings || !T)
        return false;
    TPDFEditAreaList N = view->editingAreas();
    const auto found = std::find_if(N.begin(), N.end(), [&](const auto& area) { return sameEditArea(area, T); });
    if (found != N.end()) {
        N.erase(found);
    } else {
        if (!N.empty() && !settings->isSupportMultipleSelectEditingArea())
            N.clear();
        const auto first = view->editingArea();
        // The selection stays on one page: if the present first area is on another page, the list
        // is emptied before the new area goes in.
        if (!first || first->page() != T->page())
            N.clear();
        N.push_back(T);
    }
    view->updateEditingAreas(N);
    update();
    if (N.size() > 1)
        endEditing();
    return true;
}

// --- the drags ---

namespace {

// Records the press in three coordinate systems: view for resizing, page for hit tests and text,
// screen for the start threshold. previousPage and lastPage begin at the press, so the first step
// of a group drag is measured from there.
std::unique_ptr<TPDFEditMouseDrag> newDrag(TPDFEditMouseDrag::Kind kind, const QPointF& view, const QPointF& pagePoint,
                                           const QPointF& screen)
{
    auto drag = std::make_unique<TPDFEditMouseDrag>();
    drag->kind = kind;
    drag->pressView = view;
    drag->pressPage = pagePoint;
    drag->pressScreen = screen;
    drag->previousPage = pagePoint;
    drag->lastPage = pagePoint;
    return drag;
}

}  // namespace

// Stage 0 is the beginning, 1 a move, and anything else the end. Drags remember in sentBegan
// whether the beginning was told, and the end is told only then, so the delegate gets matching
// pairs.
void TPDFEditPageTextWidget::tellMobile(int stage, const QPointF& point, const std::vector<Area>& areas)
{
    TPDFView* view = pdfView();
    auto delegate = view ? view->delegate() : nullptr;
    if (!delegate)
        return;
    if (stage == 0)
        delegate->PDFViewMobileEditingBegan(point, view, areas);
    else if (stage == 1)
        delegate->PDFViewMobileEditingMove(point, view, areas);
    else
        delegate->PDFViewMobileEditingEnd(point, view, areas);
}

// Starts the drag of one area without moving it yet; areaDragMoved waits for the threshold. The
// caret is cleared here, and a plain click in text gets a new one at the release.
void TPDFEditPageTextWidget::beginAreaDrag(QMouseEvent* press, const Area& A, TPDFEditResizeHandle h)
{
    TPDFView* view = pdfView();
    const auto settings = config();
    if (!A || !A->editArea() || !view || !settings)
        return;
    clearSelectCharItem();
    // Text has no corner resizing, and without the dots setting images and paths have no edge
    // resizing. Such handles are turned into Frame, so the press moves the area instead.
    if (A->IsTextArea() && TPDFEditHandle::isCorner(h))
        h = TPDFEditHandle::Frame;
    else if (!A->IsTextArea() && !settings->isDrawRectWithDot() && TPDFEditHandle::isEdge(h))
        h = TPDFEditHandle::Frame;
    m_drag = newDrag(TPDFEditMouseDrag::Kind::Area, viewPointForWidgetPoint(press->position()),
                     pagePointForWidgetPoint(press->position()), press->globalPosition());
    TPDFEditMouseDrag& drag = *m_drag;
    drag.area = A;
    drag.handle = h;
    drag.isNew = !containsEditArea(view->editingAreas(), A);
    drag.original = A->bounds();
    drag.windowOrigin = window()->pos();
    drag.text = A->IsTextArea();
    drag.image = A->IsImageArea();
    drag.path = A->IsPathArea();
    // Pressing inside text selects characters; the same handle on an image or path moves the area.
    // The rest of the drag branches on this flag.
    drag.textSelection = drag.text && h == TPDFEditHandle::Inside;
    if (drag.text)
        drag.startItem = charItemAt(A->editArea(), drag.pressPage);
    // No beginning is told for a text selection, nor for handle 0 on anything but an image,
    // because those drags never change the bounds.
    if (!drag.textSelection && !(h == 0 && !drag.image)) {
        drag.sentBegan = true;
        tellMobile(0, drag.pressPage, {A});
    }
}

void TPDFEditPageTextWidget::beginCropDrag(QMouseEvent* press, const Area& A, TPDFEditResizeHandle h)
{
    if (!A || !A->editArea() || !cropOf(A))
        return;
    m_drag = newDrag(TPDFEditMouseDrag::Kind::Crop, viewPointForWidgetPoint(press->position()),
                     pagePointForWidgetPoint(press->position()), press->globalPosition());
    // original holds the crop rectangle, which is what a cancel puts back, while originalBounds
    // holds the area's own bounds for the crop calculation.
    m_drag->area = A;
    m_drag->handle = h;
    m_drag->original = cropOf(A)->cropRect();
    m_drag->originalBounds = A->bounds();
}

void TPDFEditPageTextWidget::beginMultipleDrag(QMouseEvent* press)
{
    TPDFView* view = pdfView();
    const QPointF P0 = pagePointForWidgetPoint(press->position());
    const auto& L = view->editingAreas();
    const bool anyText = std::any_of(L.begin(), L.end(), [](const auto& a) { return a && a->IsTextArea(); });
    TPDFEditResizeHandle h = resizeHandleForPoint(P0, editingAreaSelectionBounds(), zoom(), anyText);
    // The press missed the group's rectangle, so no drag starts and the selection shrinks to the
    // area under the pointer, if there is one.
    if (h == 0) {
        if (const auto T = editAreAtPoint(P0))
            view->updateEditingAreas({T});
        return;
    }
    // With text in the group, a handle that has a top or bottom part becomes a move, so such a
    // group is resized only from its left and right sides.
    if (anyText && (h & (TPDFEditHandle::Bottom | TPDFEditHandle::Top)))
        h = TPDFEditHandle::Inside;
    m_drag = newDrag(TPDFEditMouseDrag::Kind::Multiple, viewPointForWidgetPoint(press->position()), P0,
                     press->globalPosition());
    m_drag->handle = h;
    m_drag->areas = L;
    // A null area still gets an entry, which keeps originals in step with areas; multipleDragEnded
    // reads both by the same index.
    for (const auto& area : L)
        m_drag->originals.push_back(area ? area->bounds() : QRectF());
    if (TPDFEditHandle::isMove(h)) {
        m_drag->sentBegan = true;
        tellMobile(0, P0, L);
    }
}

void TPDFEditPageTextWidget::beginRubberBand(QMouseEvent* press)
{
    if (!isEditingPage(page()))
        return;
    const QPointF P0 = pagePointForWidgetPoint(press->position());
    m_drag = newDrag(TPDFEditMouseDrag::Kind::RubberBand, viewPointForWidgetPoint(press->position()), P0,
                     press->globalPosition());
    // The band starts without size at the press. If the pointer does not move, the release still
    // works on this point, and that is how a click on empty page changes the selection.
    m_drag->band = QRectF(P0, QSizeF(0, 0));
}

void TPDFEditPageTextWidget::beginAddBlock(QMouseEvent* press, int64_t type)
{
    const QPointF P0 = pagePointForWidgetPoint(press->position());
    m_drag = newDrag(TPDFEditMouseDrag::Kind::AddBlock, viewPointForWidgetPoint(press->position()), P0,
                     press->globalPosition());
    m_drag->addType = type;
    m_drag->band = QRectF();
    const auto settings = config();
    // Only one overlay exists at a time. Deleting a null pointer does nothing, and addBlockEnded
    // sets the member back to null after its own delete.
    delete m_addBlockOverlay;
    m_addBlockOverlay = new TPDFEditAddBlockOverlay(this, settings ? settings->addEditAreaColor() : QColor());
    m_addBlockOverlay->show();
}

// Resizes or moves the first selected area from a press and handle that the caller supplies,
// without going through mouseDown. The drag follows the pointer from its first move, without the
// start threshold of an Area drag.
void TPDFEditPageTextWidget::mouseBlockDragged(const QMouseEvent& press, TPDFEditResizeHandle handle)
{
    const auto F = firstEditingArea();
    if (!isEditingPage(page()) || !F || !F->editArea())
        return;
    clearSelectCharItem();
    m_drag = newDrag(TPDFEditMouseDrag::Kind::FirstResize, viewPointForWidgetPoint(press.position()),
                     pagePointForWidgetPoint(press.position()), press.globalPosition());
    m_drag->area = F;
    m_drag->handle = handle;
    m_drag->original = F->bounds();
    m_drag->text = F->IsTextArea();
    m_drag->image = F->IsImageArea();
    m_drag->path = F->IsPathArea();
}

// The crop counterpart of mouseBlockDragged. It takes images and paths only, and its moves go
// through cropFirstSelectedRect, which is given no minimum size.
void TPDFEditPageTextWidget::cropMouseBlockDragged(const QMouseEvent& press, TPDFEditResizeHandle handle)
{
    const auto F = firstEditingArea();
    if (!isEditingPage(page()) || !F || !F->editArea() || !(F->IsImageArea() || F->IsPathArea()) || !cropOf(F))
        return;
    m_drag = newDrag(TPDFEditMouseDrag::Kind::FirstCrop, viewPointForWidgetPoint(press.position()),
                     pagePointForWidgetPoint(press.position()), press.globalPosition());
    m_drag->area = F;
    m_drag->handle = handle;
    m_drag->original = cropOf(F)->cropRect();
    m_drag->originalBounds = F->bounds();
}

// Selects text starting at the existing caret and not at the character under the press, so without
// a caret nothing happens. The blinking is stopped after the timer is restarted, since the other
// order would set it going again.
void TPDFEditPageTextWidget::doMouseSelectDragged(const QMouseEvent& press, const Area& A)
{
    if (!isEditingPage(page()) || !m_selectCharItem)
        return;
    setInsertionPoint(QPointF(-1, 0));
    debounceUpdateInsertionPointStateAndRestartTimer();
    stopCursorBlinking();
    if (!A || !editAreaKinds(A->editArea()).text)
        return;
    m_drag = newDrag(TPDFEditMouseDrag::Kind::SelectFromCaret, viewPointForWidgetPoint(press.position()),
                     pagePointForWidgetPoint(press.position()), press.globalPosition());
    m_drag->area = A;
    m_drag->startItem = m_selectCharItem;
}

// Moves nothing; it only watches the button. done is told whether the pointer moved, and it is
// called on a cancelled drag too, so a caller cannot take the call as proof of a normal release.
void TPDFEditPageTextWidget::doDragMouseWithEvent(std::function<void(bool dragged)> done)
{
    m_drag = newDrag(TPDFEditMouseDrag::Kind::Wait, {}, {}, {});
    m_drag->done = std::move(done);
}

void TPDFEditPageTextWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_drag && (event->buttons() & Qt::LeftButton)) {
        dragMoved(event);
        return;
    }
    // The button went up where this view did not hear it: the drag ends with no change.
    if (m_drag)
        cancelDrag();
    // With another button held there is neither a drag nor a hover update.
    if (event->buttons() == Qt::NoButton)
        mouseMoved(event);
}

void TPDFEditPageTextWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drag) {
        // This kind does not record the pointer while moving, so the release point is stored here
        // for dragEnded, which may put the caret there.
        if (m_drag->kind == TPDFEditMouseDrag::Kind::SelectFromCaret)
            m_drag->lastPage = pagePointForWidgetPoint(event->position());
        dragEnded(true);
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

// Watches for Escape, deactivation and hiding ahead of the normal handlers while a drag is open.
// Escape is used up by the cancel; the other two events still reach QWidget, which needs them.
bool TPDFEditPageTextWidget::event(QEvent* event)
{
    if (m_drag) {
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) {
            cancelDrag();
            if (escape) {
                event->accept();
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void TPDFEditPageTextWidget::cancelDrag()
{
    if (m_drag)
        dragEnded(false);
}

// Changes the crop rectangle in the kit only. The delegate hears of each change, including the one
// that restores the rectangle after a cancelled drag.
void TPDFEditPageTextWidget::setCropRectOf(const Area& area, const QRectF& rect)
{
    if (TPDFEditCropArea* crop = cropOf(area))
        crop->setCropRect(rect);
    update();
    TPDFView* view = pdfView();
    if (auto delegate = view ? view->delegate() : nullptr)
        delegate->PDFViewEditingCropBoundsDidChanged(view, area);
}

// Leaves crop mode and drops the rectangle without applying it. Outside crop mode it returns at
// once, so the delegate is not told of an exit that did not happen.
void TPDFEditPageTextWidget::exitCrop(const Area& area)
{
    TPDFEditCropArea* crop = cropOf(area);
    if (!crop || !crop->isCropMode())
        return;
    crop->setIsCropMode(false);
    crop->setCropRect(QRectF());
    update();
    TPDFView* view = pdfView();
    if (auto delegate = view ? view->delegate() : nullptr) {
        if (area->IsImageArea())
            delegate->PDFViewEditingExitCropModeForEditingArea(view, area);
        else
            delegate->PDFViewEditingExitCropModeForPathEditingArea(view, area);
    }
}

void TPDFEditPageTextWidget::dragMoved(QMouseEvent* event)
{
    TPDFEditMouseDrag& drag = *m_drag;
    const QPointF current = pagePointForWidgetPoint(event->position());
    switch (drag.kind) {
    case TPDFEditMouseDrag::Kind::Area:
        areaDragMoved(event);
        return;
    case TPDFEditMouseDrag::Kind::Crop: {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const auto settings = config();
        // Worked out each time from the original rectangle and the whole travel since the press.
        // Rounding does not add up, and pressing or releasing Shift during the drag takes effect
        // at the next move.
        const QRectF N = cropDragRect(drag.original, drag.originalBounds, current - drag.pressPage, drag.handle, shift,
                                      settings ? settings->cropMinSize() : 0);
        setCropRectOf(drag.area, N);
        drag.moved = true;
        return;
    }
    case TPDFEditMouseDrag::Kind::FirstCrop: {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        setCropRectOf(drag.area, cropFirstSelectedRect(drag.original, drag.originalBounds, current - drag.pressPage,
                                                       drag.handle, shift));
        drag.moved = true;
        return;
    }
    case TPDFEditMouseDrag::Kind::RubberBand: {
        const auto settings = config();
        // Without multiple selection the band keeps its zero size, so the release behaves like a
        // click at the press point.
        if (!settings || !settings->isSupportMultipleSelectEditingArea())
            return;
        const QPointF& P0 = drag.pressPage;
        // The minimum and the absolute differences let the band be drawn in any direction: from
        // (10, 40) to (4, 50) it is at (4, 40), 6 wide and 10 high.
        drag.band = QRectF(std::min(P0.x(), current.x()), std::min(P0.y(), current.y()), std::fabs(current.x() - P0.x()),
                           std::fabs(current.y() - P0.y()));
        setSelectBounds(drag.band);
        drag.moved = true;
        update();
        return;
    }
    case TPDFEditMouseDrag::Kind::Multiple: {
        // Unlike the other kinds, a group moves step by step: d is the travel since the last event
        // and is added to the current bounds. previousPage must therefore advance on every move,
        // or the same travel would be added again.
        const QPointF d = current - drag.previousPage;
        drag.lastPage = current;
        if (TPDFEditHandle::isMove(drag.handle)) {
            for (const auto& area : drag.areas)
                if (area)
                    area->setBounds(area->bounds().translated(d));
            tellMobile(1, current, pdfView()->editingAreas());
        } else {
            doMutResizeDragOffsetPoint(d, drag.handle);
        }
        const QRectF U = editingAreaSelectionBounds();
        m_dragHoverPoints = dragHoverPointsForRect(U, page(), drag.handle);
        m_dragHoverRect = U;
        drag.previousPage = current;
        drag.moved = true;
        update();
        return;
    }
    case TPDFEditMouseDrag::Kind::AddBlock: {
        const auto shown = page();
        drag.band = addBlockRect(drag.pressPage, QRectF(drag.pressPage, QSizeF(0, 0)), current,
                                 shown ? shown->bounds() : QRectF());
        drag.moved = true;
        if (m_addBlockOverlay)
            m_addBlockOverlay->setBlockRect(drag.band, pageTransform());
        return;
    }
    case TPDFEditMouseDrag::Kind::SelectFromCaret: {
        const QPointF viewPoint = viewPointForWidgetPoint(event->position());
        // A pointer within one view unit of the press does not count as movement, so a slightly
        // shaky click still ends as a click and sets the caret.
        if (contains(QRectF(drag.pressView.x() - 1, drag.pressView.y() - 1, 2, 2), viewPoint))
            return;
        if (const auto item = charItemAt(drag.area->editArea(), current)) {
            if (const auto range = rangeBetween(drag.startItem->place, item->place))
                setSelectCharRange(*range);
            else
                clearSelectCharRange();
        }
        update();
        drag.moved = true;
        return;
    }
    case TPDFEditMouseDrag::Kind::Wait:
        drag.moved = true;
        return;
    case TPDFEditMouseDrag::Kind::FirstResize: {
        // Measured from the original bounds and the press, so the result depends on where the
        // pointer is and not on how many events came in between.
        const QRectF r = doResizeEditingAreaWithEvent(viewPointForWidgetPoint(event->position()), drag.pressView,
                                                      drag.original, drag.area, drag.handle);
        drag.area->setBounds(r);
        drag.moved = true;
        update();
        return;
    }
    }
}

void TPDFEditPageTextWidget::areaDragMoved(QMouseEvent* event)
{
    TPDFEditMouseDrag& drag = *m_drag;
    TPDFView* view = pdfView();
    const QPoint origin = window()->pos();
    // When the window itself has moved, screen and view positions no longer compare with the
    // stored press. The press is taken anew from this event, and the event moves nothing.
    if (origin != drag.windowOrigin) {
        drag.windowOrigin = origin;
        drag.pressScreen = event->globalPosition();
        drag.pressView = viewPointForWidgetPoint(event->position());
        return;
    }
    if (!drag.started) {
        const QPointF screen = event->globalPosition() - drag.pressScreen;
        // Either axis is enough to start: (2, 2) does not begin the drag, (3, 0) does. Once
        // started, the threshold is not applied again.
        if (std::fabs(screen.x()) < kDragThreshold && std::fabs(screen.y()) < kDragThreshold)
            return;
        drag.started = true;
        drag.moved = true;
    }
    const QPointF viewPoint = viewPointForWidgetPoint(event->position());
    if (contains(QRectF(drag.pressView.x() - 1, drag.pressView.y() - 1, 2, 2), viewPoint))
        return;
    const QPointF current = pagePointForWidgetPoint(event->position());
    // A text selection runs from the character at the press to the one under the pointer and
    // returns before the resizing below. Coming back to the starting place clears the range.
    if (drag.textSelection) {
        if (drag.isNew)
            view->updateEditingAreas({drag.area});
        const auto item = charItemAt(drag.area->editArea(), current);
        if (item && drag.startItem) {
            if (const auto range = rangeBetween(drag.startItem->place, item->place))
                setSelectCharRange(*range);
            else
                clearSelectCharRange();
        }
        if (auto delegate = view->delegate())
            delegate->PDFViewEditingSelectionDidChanged(view);
        update();
        drag.moved = true;
        return;
    }
    // This drag has nothing to resize, but it still counts as moved.
    if (drag.handle == 0 && !drag.image) {
        update();
        drag.moved = true;
        return;
    }
    const QRectF R = doResizeEditingAreaWithEvent(viewPoint, drag.pressView, drag.original, drag.area, drag.handle);
    drag.area->setBounds(R);
    const QRectF U = grown(drag.area->bounds(), editAreaOffset());
    m_dragHoverPoints = dragHoverPointsForRect(U, page(), drag.handle);
    m_dragHoverRect = U;
    tellMobile(1, drag.pressPage, {drag.area});
    update();
    drag.moved = true;
}

// Gathers the input for resizeEditingArea and returns the new bounds without storing them; the
// caller sets them on the area. The movement is in view coordinates, so the page's rotation goes
// along with it. A null area is treated as text.
QRectF TPDFEditPageTextWidget::doResizeEditingAreaWithEvent(const QPointF& viewPoint, const QPointF& fromPoint,
                                                            const QRectF& originalBounds, const Area& area,
                                                            TPDFEditResizeHandle handle)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    TPDFEditResizeInput in;
    in.original = originalBounds;
    in.movement = viewPoint - fromPoint;
    in.handle = handle;
    in.kind = area && area->IsImageArea()  ? TPDFEditAreaKind::Image
              : area && area->IsPathArea() ? TPDFEditAreaKind::Path
                                           : TPDFEditAreaKind::Text;
    in.pageRotation = shown ? shown->rotation() : 0;
    if (in.kind == TPDFEditAreaKind::Text)
        in.textRotation = textRotationOf(area);
    in.margin = editAreaOffset();
    if (shown && view) {
        in.box = shown->boundsForBox(view->displayBox());
        in.pageBounds = shown->bounds();
    }
    if (const auto* crop = dynamic_cast<const TPDFEditCropArea*>(area.get()))
        in.proportionalScaling = crop->proportionalScaling();
    return resizeEditingArea(in);
}

// Resizes the group's common rectangle from O to N and maps each area's bounds from one to the
// other. Text areas are flagged to the mapping because they are treated differently from images
// and paths.
void TPDFEditPageTextWidget::doMutResizeDragOffsetPoint(const QPointF& offset, TPDFEditResizeHandle handle)
{
    TPDFView* view = pdfView();
    const auto shown = page();
    if (!view || !shown)
        return;
    const QRectF O = editingAreaSelectionWithOutOffSetBounds();
    // Growing by a negative amount shrinks the display box, so the limit handed to the resize
    // leaves the editing offset free at the page's edges.
    const QRectF G = grown(shown->boundsForBox(view->displayBox()), -editAreaOffset());
    const QRectF N = mutResizeBounds(O, offset, handle, G);
    for (const auto& area : view->editingAreas())
        if (area)
            area->setBounds(mapIntoBounds(area->bounds(), O, N, area->IsTextArea()));
}

// --- the release ---

void TPDFEditPageTextWidget::dragEnded(bool commit)
{
    switch (m_drag->kind) {
    case TPDFEditMouseDrag::Kind::Area:
        areaDragEnded(commit);
        break;
    case TPDFEditMouseDrag::Kind::Crop:
    case TPDFEditMouseDrag::Kind::FirstCrop:
        // The crop reaches the engine only when it is applied; a cancelled drag puts it back.
        if (!commit && m_drag->moved)
            setCropRectOf(m_drag->area, m_drag->original);
        break;
    case TPDFEditMouseDrag::Kind::RubberBand:
        rubberBandEnded(commit);
        break;
    case TPDFEditMouseDrag::Kind::Multiple:
        multipleDragEnded(commit);
        break;
    case TPDFEditMouseDrag::Kind::AddBlock:
        addBlockEnded(commit);
        break;
    case TPDFEditMouseDrag::Kind::FirstResize:
        firstResizeEnded(commit);
        break;
    case TPDFEditMouseDrag::Kind::SelectFromCaret:
        // A release without movement puts the caret at the release point; after a movement the
        // range already set during the drag stays.
        if (commit && !m_drag->moved)
            if (const auto item = charItemAt(m_drag->area->editArea(), m_drag->lastPage))
                setSelectCharItem(*item);
        if (TPDFView* view = pdfView())
            if (auto delegate = view->delegate())
                delegate->PDFViewEditingSelectionDidChanged(view);
        break;
    case TPDFEditMouseDrag::Kind::Wait:
        if (m_drag->done)
            m_drag->done(m_drag->moved);
        break;
    }
    // Comes last because the handlers above hold references into the drag.
    m_drag.reset();
}

// Writes an area's final bounds to the engine and takes back what the engine made of them.
// original serves both to revert a rectangle that cannot be converted and to work out the offset
// of a move.
void TPDFEditPageTextWidget::commitAreaBounds(const Area& A, const QRectF& original, bool move)
{
    VTQPDFEditArea* engineArea = A->editArea();
    const QRectF r = A->bounds();
    const auto [text, image, path] = editAreaKinds(engineArea);
    const auto rect = toEngine(r);
    // Without an engine rectangle nothing is written: the area returns to its old bounds and the
    // document is not marked as changed.
    if (!rect) {
        A->setBounds(original);
        return;
    }
    std::optional<QRectF> readBack;
    if (text) {
        onEngine([&] {
            _VTQ_RECT frame = *rect;
            engineArea->AsTextArea()->SetBlockFrame(frame, true, false);
            readBack = fromEngine(engineArea->GetFrame());
        });
    } else if (image || path) {
        if (move) {
            // A move is passed on as an offset: from a top left of (10, 20) to (30, 50) it is (20,
            // 30). A resize sets the clip rectangle instead.
            moveEditArea(A, r.topLeft() - original.topLeft());
        } else {
            onEngine([&] {
                if (image)
                    engineArea->AsImageArea()->SetClipRect(*rect, 1);
                else
                    engineArea->AsPathArea()->SetClipRect(*rect, 1);
            });
        }
        onEngine([&] {
            readBack = fromEngine(image ? engineArea->AsImageArea()->GetClipRect() : engineArea->AsPathArea()->GetClipRect());
        });
    }
    // The engine may settle on a frame other than the one asked for, so the area takes the
    // reported one and its handles stay on what is shown.
    if (readBack)
        A->setBounds(*readBack);
    changeDocuemnt();
    setNeedsDisplayPage();
}

void TPDFEditPageTextWidget::areaDragEnded(bool commit)
{
    TPDFEditMouseDrag& drag = *m_drag;
    TPDFView* view = pdfView();
    const auto& A = drag.area;
    if (!commit) {
        // A text selection never touched the bounds, so there is nothing to put back for it.
        if (!drag.textSelection)
            A->setBounds(drag.original);
    } else if (drag.textSelection) {
        if (!drag.moved) {
            if (drag.isNew) {
                // A click in an area that was not selected only selects it; in one that was, it
                // sets the caret at the press point.
                view->updateEditingAreas({A});
            } else if (const auto item = charItemAt(A->editArea(), drag.pressPage)) {
                setSelectCharItem(*item);
            }
        }
    } else if (!(drag.handle == 0 && !drag.image)) {
        // The top-level call is made even for a click, while the bounds reach the engine only if
        // the drag moved. A click therefore does not mark the document through commitAreaBounds.
        moveToplevelWitheEditingArea(A);
        if (drag.moved)
            commitAreaBounds(A, drag.original, TPDFEditHandle::isMove(drag.handle));
        else if (drag.isNew)
            view->updateEditingAreas({A});
    }
    if (drag.sentBegan)
        tellMobile(2, drag.pressPage, {A});
    // The hover guides are cleared after a commit and after a cancel alike; otherwise they would
    // stay drawn from the last move.
    m_dragHoverRect = QRectF();
    m_dragHoverPoints.clear();
    m_selectEditAreas.clear();
    update();
}

void TPDFEditPageTextWidget::multipleDragEnded(bool commit)
{
    TPDFEditMouseDrag& drag = *m_drag;
    if (!commit) {
        for (size_t i = 0; i < drag.areas.size(); ++i)
            if (drag.areas[i])
                drag.areas[i]->setBounds(drag.originals[i]);
    } else if (drag.moved) {
        // A click on the selection changes nothing: only a drag that moved reaches the engine.
        for (size_t i = 0; i < drag.areas.size(); ++i) {
            const auto& area = drag.areas[i];
            VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
            if (!engineArea)
                continue;
            const auto rect = toEngine(area->bounds());
            // Only the area whose rectangle cannot be converted goes back; the rest of the group
            // is still written.
            if (!rect) {
                area->setBounds(drag.originals[i]);
                continue;
            }
            const auto [text, image, path] = editAreaKinds(engineArea);
            if (text)
                moveToplevelWitheEditingArea(area);
            // Each area is written in a task of its own with its final bounds, whether the group
            // was moved or resized: text as a block frame, an image as a clip rectangle, a path as
            // a frame.
            onEngine([&] {
                if (text) {
                    _VTQ_RECT frame = *rect;
                    engineArea->AsTextArea()->SetBlockFrame(frame, true, false);
                } else if (image) {
                    engineArea->AsImageArea()->SetClipRect(*rect, 1);
                } else if (path) {
                    engineArea->AsPathArea()->SetFrame(*rect, 1);
                }
            });
        }
        changeDocuemnt();
    }
    m_dragHoverPoints.clear();
    m_dragHoverRect = QRectF();
    if (commit && drag.moved)
        setNeedsDisplayPage();
    if (drag.sentBegan)
        tellMobile(2, drag.lastPage, pdfView()->editingAreas());
    update();
}

// Collects the areas that the band touches and makes them the new selection. An empty result
// clears the selection, so a click on empty page deselects.
void TPDFEditPageTextWidget::rubberBandEnded(bool commit)
{
    TPDFEditMouseDrag& drag = *m_drag;
    TPDFView* view = pdfView();
    const auto shown = page();
    if (!commit || !view) {
        setSelectBounds(QRectF());
        update();
        return;
    }
    const int64_t loaded = view->editingPDFLoadType();
    TPDFEditAreaList L;
    for (const TPDFEditAreaRecord& record : editAreaRecords(shown, drag.band)) {
        // Without a known clip there is no telling which part of the image shows, so it cannot be
        // matched against the band.
        if (record.image && !record.clipKnown)
            continue;
        const QRectF r = record.image ? record.clip : record.frame;
        // The load type is a set of bits: 1 text, 2 images, 4 paths. With 5, text and paths can be
        // picked and images cannot. A record counts as a path only when it is neither text nor
        // image.
        const bool kindLoaded = (record.text && (loaded & 1)) || (record.image && (loaded & 2)) ||
                                (record.path && !record.text && !record.image && (loaded & 4));
        if (kindLoaded && intersects(r, drag.band))
            if (auto area = wrapEditAreaRecord(shown, record, r))
                L.push_back(area);
    }
    const auto first = view->editingArea();
    if (first && isCropArea(first, true)) {
        auto delegate = view->delegate();
        // A missing delegate or an unanswered question counts as yes. Either way the selection
        // stays as it was, and the collected areas are not used.
        const std::optional<bool> leave = delegate ? delegate->PDFViewEditClickBlankAreaIsExitCropImage(view, drag.pressPage)
                                                   : std::nullopt;
        if (!leave || *leave)
            exitCrop(first);
        // The band is not left on the page even though the selection stays.
        setSelectBounds(QRectF());
        update();
        return;
    }
    view->updateEditingAreas(L);
    setSelectBounds(QRectF());
    update();
}

void TPDFEditPageTextWidget::addBlockEnded(bool commit)
{
    TPDFEditMouseDrag& drag = *m_drag;
    // The overlay goes before the check for a cancelled drag, so it disappears in both cases.
    delete m_addBlockOverlay;
    m_addBlockOverlay = nullptr;
    TPDFView* view = pdfView();
    if (!commit || !view)
        return;
    // A click or a band flat in one direction, such as 80 by 0, becomes a rectangle of no size at
    // the press point. The delegate is left to choose the size of the new area.
    const QRectF drawn = drag.band.width() <= 0 || drag.band.height() <= 0 ? QRectF(drag.pressPage, QSizeF(0, 0)) : drag.band;
    if (auto delegate = view->delegate()) {
        if (drag.addType == 1)
            delegate->PDFViewEditingAddTextArea(view, page(), drawn);
        else
            delegate->PDFViewEditingAddImageArea(view, page(), drawn);
    }
}

// Finishes the drag that mouseBlockDragged started. The steps resemble commitAreaBounds, but a
// resized path is given a frame here and not a clip rectangle.
void TPDFEditPageTextWidget::firstResizeEnded(bool commit)
{
    TPDFEditMouseDrag& drag = *m_drag;
    const auto& F = drag.area;
    if (!commit) {
        F->setBounds(drag.original);
        update();
        return;
    }
    const QRectF B1 = F->bounds();
    VTQPDFEditArea* engineArea = F->editArea();
    // Inside and Frame both mean a move; a handle with neither bit is a resize.
    const bool move = (drag.handle & (TPDFEditHandle::Inside | TPDFEditHandle::Frame)) != 0;
    const auto rect = toEngine(B1);
    if (!rect) {
        F->setBounds(drag.original);
        return;
    }
    if (drag.text) {
        moveToplevelWitheEditingArea(F);
        onEngine([&] {
            _VTQ_RECT frame = *rect;
            engineArea->AsTextArea()->SetBlockFrame(frame, true, false);
        });
    } else if ((drag.image || drag.path) && move) {
        moveEditArea(F, B1.topLeft() - drag.original.topLeft());
    } else if (drag.image) {
        onEngine([&] { engineArea->AsImageArea()->SetClipRect(*rect, 1); });
    } else if (drag.path) {
        onEngine([&] { engineArea->AsPathArea()->SetFrame(*rect, 1); });
    }
    changeDocuemnt();
    QRectF readBack;
    // Read after the write, so that the area takes the frame the engine now shows and not the one
    // that was requested.
    onEngine([&] { readBack = editAreaShownFrame(engineArea); });
    F->setBounds(readBack);
    setNeedsDisplayPage();
}
