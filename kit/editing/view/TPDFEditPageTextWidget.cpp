/*
 * Keeps the caret, the selected character range and the typing format for text edited on a PDF
 * page, and works out the geometry and redraw regions an overlay needs. Caret placement maps an
 * engine character item through the page transform into widget points, hands them to a child
 * cursor layer and starts a blink timer. A range is turned into line selections stored on the
 * view's first editing area. Engine work goes through one synchronous queue helper, and the
 * results are used after it returns. Page, view and configuration are all reached through the page
 * cell, so they are null until a cell is set.
 */
#include "editing/view/TPDFEditPageTextWidget.h"

#include "editing/cell/TPDFEditPageCell.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditNotifications.h"
#include "editing/view/TPDFEditHistory.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

// Callers capture locals by reference and read what the task wrote on the very next line, so the
// task must have finished when this returns.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

QPointF fromEngine(const _VTQ_POINT& point) { return QPointF(point.x, point.y); }

// One line selection of a quadrilateral: its four points and their bounding box.
std::shared_ptr<TPDFSelection> lineSelection(const VTQEditQuad& quad)
{
    QList<QPointF> points;
    for (const _VTQ_POINT& point : quad)
        points.push_back(fromEngine(point));
    auto line = std::make_shared<TPDFSelection>();
    // The box is computed before the next line moves the points away; swapped, it would be
    // computed from a moved-from list.
    line->setBounds(TPDFEditPageTextWidget::boundingBoxForPoints(points));
    line->setTransformedQuadPoints(std::move(points));
    return line;
}

std::shared_ptr<TPDFSelection> selectionOfLines(TPDFSelection::List lines)
{
    auto selection = std::make_shared<TPDFSelection>();
    selection->setSelectionsByLine(std::move(lines));
    return selection;
}

}  // namespace

// --- the page editing view ---

TPDFEditPageTextWidget::TPDFEditPageTextWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::ClickFocus);
    // Mouse moves then arrive with no button held as well, which hover handling depends on.
    setMouseTracking(true);
    // No cell is set yet, so no view overrides apply here and the typing attributes take these
    // defaults unchanged.
    setTextFontSize(10);
    setTextColor(Qt::transparent);
    m_cursorLayer = new TPDFCurorLayer(this);
    m_cursorLayer->setGeometry(rect());
    // Only the interval is set; the timer first runs when a caret is placed.
    m_debounceTimer.setInterval(kBlinkInterval);
    connect(&m_debounceTimer, &QTimer::timeout, this, &TPDFEditPageTextWidget::updateInsertionPointStateAndRestartTimerInternal);
}

// A caret task may still be queued on the main queue. It holds a weak reference to m_alive, which
// expires with this widget, so the task returns before touching any member.
TPDFEditPageTextWidget::~TPDFEditPageTextWidget()
{
    *m_alive = false;
    m_debounceTimer.stop();
    releaseColorPanel();
}

TPDFView* TPDFEditPageTextWidget::pdfView() const { return m_pageView ? m_pageView->pdfView() : nullptr; }

std::shared_ptr<TPDFPage> TPDFEditPageTextWidget::page() const { return m_pageView ? m_pageView->page() : nullptr; }

std::shared_ptr<TPDFEditingConfig> TPDFEditPageTextWidget::config() const
{
    TPDFView* view = pdfView();
    return view ? view->editingConfig() : nullptr;
}

// A cell 900 pixels wide showing a frame 600 wide gives 1.5. Without a usable frame the view's
// scale factor serves, and failing that 1, so the result can be used as a divisor.
double TPDFEditPageTextWidget::zoom() const
{
    // The zoom the cell is shown at: widget pixels per page point.
    if (m_pageView && m_pageView->frame().width() > 0)
        return m_pageView->width() / m_pageView->frame().width();
    TPDFView* view = pdfView();
    return view && view->scaleFactor() > 0 ? view->scaleFactor() : 1;
}

// At zoom 2 a length of 5 becomes 2.5 page units, which is 5 pixels on screen again.
double TPDFEditPageTextWidget::relativeFloat(double length) const { return length / zoom(); }

std::shared_ptr<TPDFEditArea> TPDFEditPageTextWidget::firstEditingArea() const
{
    TPDFView* view = pdfView();
    return view ? view->editingArea() : nullptr;
}

// Without a page or a view this is the identity, so points mapped through it come back unchanged.
QTransform TPDFEditPageTextWidget::pageTransform() const
{
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!shown || !view)
        return {};
    return shown->transformForBox(view->displayBox(), QRectF(rect()));
}

void TPDFEditPageTextWidget::tellSelectCharChanged()
{
    if (TPDFView* view = pdfView())
        if (auto delegate = view->delegate())
            delegate->PDFViewEditingSelectCharDidChanged(view);
}

// The typing run is closed before the caret moves, so text typed at the new place is undone
// separately from text typed at the old one.
void TPDFEditPageTextWidget::setSelectCharItem(const VTQPDFEditCharItem& item)
{
    endTypingRun();
    showCaret(item);
}

void TPDFEditPageTextWidget::endTypingRun()
{
    if (const auto shown = page())
        onEngine([&] { TPDFEditHistory::endTyping(shown->editPage()); });
}

void TPDFEditPageTextWidget::showCaret(const VTQPDFEditCharItem& item)
{
    m_selectCharItem = item;
    const QTransform toView = pageTransform();
    const QPointF high = toView.map(fromEngine(item.caret_top));
    const QPointF low = toView.map(fromEngine(item.caret_bottom));
    m_cursorLayer->setHighPoint(high);
    m_cursorLayer->setLowPoint(low);
    m_insertionPoint = high;
    // Page space has y upward, so top minus bottom is the caret's height: 712 and 700 give size
    // 12. The floor of 1 keeps a flat or inverted caret from yielding a size that QFont rejects.
    setTextFontSize(std::max(1.0, double(item.caret_top.y - item.caret_bottom.y)));
    tellSelectCharChanged();
    textViewCursorRefresh();
    // Editable, and blinking, once the event that placed the caret is handled.
    std::weak_ptr<bool> alive = m_alive;
    orlo::MainQueue::async([this, alive] {
        if (alive.expired())
            return;
        m_editable = true;
        debounceUpdateInsertionPointStateAndRestartTimer();
    });
    // Makes the input method ask again for the caret rectangle, so its candidate window follows
    // the caret.
    updateMicroFocus();
}

// Returns to the state before any caret: insertion point (-1, 0), size 10, not editable. The
// selected range is left alone; endEditing clears both.
void TPDFEditPageTextWidget::clearSelectCharItem()
{
    endTypingRun();
    m_selectCharItem.reset();
    releaseColorPanel();
    m_insertionPoint = QPointF(-1, 0);
    setTextFontSize(10);
    m_editable = false;
    stopCursorBlinking();
    tellSelectCharChanged();
}

// The range is remembered even when no page, area or text area is there to show it. In those cases
// the area's existing selection stays as it was.
void TPDFEditPageTextWidget::setSelectCharRange(const VTQPDFEditCharRange& range)
{
    m_selectCharRange = range;
    const auto shown = page();
    const auto first = firstEditingArea();
    if (!shown || !first)
        return;
    VTQPDFEditArea* area = first->editArea();
    bool text = false;
    std::vector<VTQEditQuad> frames;
    // The engine is asked for line frames only inside this task; the selection objects are built
    // afterwards from the copied quads.
    onEngine([&] {
        if (!shown->editPage() || !area || !area->IsTextArea())
            return;
        text = true;
        frames = area->AsTextArea()->GetLineFramesForRange(range);
    });
    if (!text)
        return;
    TPDFSelection::List lines;
    for (const VTQEditQuad& quad : frames)
        lines.push_back(lineSelection(quad));
    first->setSelection(selectionOfLines(std::move(lines)));
}

// The caller already has the quadrilateral, so one line selection is built from it without asking
// the engine.
void TPDFEditPageTextWidget::setSelectSelection(const VTQPDFEditSelection& selection)
{
    m_selectCharRange = selection.range;
    if (const auto first = firstEditingArea())
        first->setSelection(selectionOfLines({lineSelection(selection.quad)}));
}

void TPDFEditPageTextWidget::clearSelectCharRange()
{
    m_selectCharRange.reset();
    if (const auto first = firstEditingArea())
        first->setSelection(nullptr);
}

void TPDFEditPageTextWidget::endEditing()
{
    clearSelectCharItem();
    clearSelectCharRange();
}

// An empty range counts as no selection, so the caret still shows. On a page with a nonzero
// rotation it is refused whatever the range.
bool TPDFEditPageTextWidget::shouldDrawInsertionPoint() const
{
    const auto shown = page();
    if (shown && shown->rotation() != 0)
        return false;
    return !m_selectCharRange || m_selectCharRange->isEmpty();
}

void TPDFEditPageTextWidget::textViewCursorRefresh()
{
    m_cursorLayer->setIsCursorVisible(true);
    m_cursorLayer->redraw();
}

void TPDFEditPageTextWidget::debounceUpdateInsertionPointStateAndRestartTimer()
{
    // Each placement restarts the timer: the caret stays solid for a full interval.
    m_debounceTimer.start();
}

// The timer repeats, so each timeout flips the caret: 500 ms shown, 500 ms hidden, until the timer
// is stopped.
void TPDFEditPageTextWidget::updateInsertionPointStateAndRestartTimerInternal()
{
    m_cursorLayer->setIsCursorVisible(!m_cursorLayer->isCursorVisible());
    m_cursorLayer->redraw();
}

void TPDFEditPageTextWidget::stopCursorBlinking()
{
    m_debounceTimer.stop();
    m_cursorLayer->setIsCursorVisible(false);
    m_cursorLayer->redraw();
}

void TPDFEditPageTextWidget::resignFirstResponder() { stopCursorBlinking(); }

// Only the blinking ends here. The caret item and the editable flag survive, which lets
// focusInEvent resume at the same place.
void TPDFEditPageTextWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    resignFirstResponder();
}

void TPDFEditPageTextWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_selectCharItem && shouldDrawInsertionPoint()) {
        textViewCursorRefresh();
        debounceUpdateInsertionPointStateAndRestartTimer();
    }
}

QVariant TPDFEditPageTextWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle)
        return m_selectCharItem ? QVariant(QRectF(m_cursorLayer->caretRect())) : QVariant(QRectF());
    if (query == Qt::ImEnabled)
        return m_editable;
    if (query == Qt::ImFont)
        return m_typingAttributes.font();
    return QWidget::inputMethodQuery(query);
}

// m_font keeps the requested size, while the typing attributes may end up with the view's own
// editing size, because they pass through the override step.
void TPDFEditPageTextWidget::setTextFontSize(double size)
{
    m_font.setPointSizeF(size);
    QTextCharFormat attributes = m_typingAttributes;
    attributes.setFont(m_font);
    setTypingAttributes(attributes);
}

void TPDFEditPageTextWidget::setTextColor(const QColor& color)
{
    m_textColor = color;
    QTextCharFormat attributes = m_typingAttributes;
    attributes.setForeground(color);
    setTypingAttributes(attributes);
}

void TPDFEditPageTextWidget::setTypingAttributes(const QTextCharFormat& attributes)
{
    m_typingAttributes = textViewShouldChangeTypingAttributes(m_typingAttributes, attributes);
}

// With new attributes at 12 points and a view size of 18, the answer keeps the font's family and
// style but is 18 points. A size of 0 or below means not set, as does a missing colour.
QTextCharFormat TPDFEditPageTextWidget::textViewShouldChangeTypingAttributes(const QTextCharFormat&,
                                                                             const QTextCharFormat& newAttributes) const
{
    const TPDFView* view = pdfView();
    if (!view)
        return newAttributes;
    const std::optional<QColor>& background = view->editingTextBackgroudColor();
    const std::optional<QColor>& foreground = view->editingTextColor();
    const double size = view->editingTextFontSize();
    if (!background && !foreground && !(size > 0))
        return newAttributes;
    QTextCharFormat answer = newAttributes;
    if (background)
        answer.setBackground(*background);
    if (foreground)
        answer.setForeground(*foreground);
    if (size > 0) {
        QFont font = newAttributes.font();
        font.setPointSizeF(size);
        answer.setFont(font);
    }
    return answer;
}

void TPDFEditPageTextWidget::releaseColorPanel()
{
    // No later pick in the panel may reach a text that is no longer edited.
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFEditPageTextViewReleaseColorPanelNotification), this);
}

void TPDFEditPageTextWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cursorLayer->setGeometry(rect());
}

// --- redraws ---

void TPDFEditPageTextWidget::setNeedsDisplayPageRect(const QRectF& cellRect)
{
    const auto shown = page();
    if (!m_pageView || !shown || !shown->editPage())
        return;
    m_pageView->setNeedsDisplayPageLayerInRect(cellRect);
    m_pageView->setNeedsDisplayTextLayer();
}

void TPDFEditPageTextWidget::setNeedsDisplayPage()
{
    const auto shown = page();
    if (!m_pageView || !shown || !shown->editPage())
        return;
    m_pageView->setNeedsDisplayPageLayer();
    m_pageView->setNeedsDisplayTextLayer();
}

void TPDFEditPageTextWidget::changeDocuemnt()
{
    if (const auto shown = page()) {
        shown->setIsEdited(true);
        // An editor opened anew (after a discard) has its actions counted from here on.
        onEngine([&] { TPDFEditHistory::watch(shown->editPage()); });
    }
    if (TPDFView* view = pdfView())
        if (auto delegate = view->delegate())
            delegate->PDFViewEditingOperationDidChanged(view);
}

QRectF TPDFEditPageTextWidget::transformWithLastBounds(const QRectF& last, const QRectF& bounds,
                                                       const std::shared_ptr<TPDFEditArea>& area)
{
    if (area)
        area->setBounds(bounds);
    const double grow = relativeFloat(5);
    // Both rectangles are normalized because one with negative width or height would spoil the
    // union. A move from x 0–10 to x 20–30 dirties 0–30, so the old image is erased along with the
    // new one being drawn.
    QRectF dirty = last.normalized().united(bounds.normalized());
    if (m_pageView)
        dirty = m_pageView->convertRectFromPage(dirty);
    return dirty.adjusted(-grow, -grow, grow, grow);
}

// --- geometry ---

double TPDFEditPageTextWidget::editAreaOffset() const
{
    const auto settings = config();
    return settings ? settings->editAreaMargin() : 5;
}

// Each area is grown by the margin before uniting. With margin 5, areas (10, 10, 20, 10) and (50,
// 10, 10, 10) become (5, 5, 30, 20) and (45, 5, 20, 20), and the union is (5, 5, 60, 20). With no
// areas the result is a null rectangle.
QRectF TPDFEditPageTextWidget::editingAreaSelectionBounds() const
{
    TPDFView* view = pdfView();
    if (!view)
        return {};
    const double m = editAreaOffset();
    QRectF united;
    for (const auto& area : view->editingAreas()) {
        if (!area)
            continue;
        const QRectF grown = area->bounds().normalized().adjusted(-m, -m, m, m);
        united = united.isNull() ? grown : united.united(grown);
    }
    return united;
}

// The order of the points doesn't matter, so turned quadrilaterals work too: (2, 1), (6, 3), (5,
// 7), (1, 5) give origin (1, 1), width 5 and height 6. In page space the smallest y is the lower
// edge.
QRectF TPDFEditPageTextWidget::boundingBoxForPoints(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return {};
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPointF& point : points) {
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// The blinking caret isn't painted here; it belongs to the child cursor layer, which is redrawn on
// its own.
void TPDFEditPageTextWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawOverlay(&painter);
}
