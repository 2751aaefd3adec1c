/*
 * Scrolls, zooms and lays out a document made of page cells, either as one continuous column or a
 * page row at a time, with an optional two-up arrangement. Item frames and m_origin are in
 * document units, and m_magnification turns them into viewport pixels. A reload asks the data
 * source for sizes and builds the frames. After that, wheel, scroll-bar and resize input ends in
 * setClipOrigin, which constrains the origin, places the widgets through syncGeometry and, in
 * continuous mode, lets layoutCells choose the cells. Cells that leave go to a reuse pool, and the
 * delegate hears of changes along the way.
 */
#include "view/TPDFScrollView.h"

#include "platform/NotificationCenter.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <utility>
#include <cmath>
#include <optional>

namespace {

// Quiet time after the last scroll step before the scroll counts as ended; each step restarts the
// wait.
constexpr int kScrollEndMs = 50;
// The same kind of wait for Ctrl+wheel zooming, longer so that separate wheel notches join into
// one zoom.
constexpr int kMagnifyEndMs = 200;

double rangeClamp(double value, double low, double high)
{
    // std::clamp is undefined when its bounds are reversed, which happens once the document is
    // smaller than the view.
    if (high < low)
        return 0;
    return std::clamp(value, low, high);
}

// A scroll bar that, when only its value changes, repaints where its handle was and where it is
// now, not the whole bar. Every scroll step sets the value: a full repaint of a window-tall bar
// fills its gradients through Qt's painting threads and holds the GUI thread for milliseconds,
// and on a long document most steps do not move the handle by a pixel.
class TPDFScrollBar : public QScrollBar {
public:
    TPDFScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void sliderChange(SliderChange change) override
    {
        // The end state is recorded before the early return below, so the step that leaves an end
        // still counts as touching it and gets the full repaint.
        const bool atEnd = value() == minimum() || value() == maximum();
        const bool wasAtEnd = m_wasAtEnd;
        m_wasAtEnd = atEnd;
        // The ends, a drag and styles that show the bar on a change draw more than the handle.
        if (change != SliderValueChange || !m_painted || atEnd || wasAtEnd || isSliderDown() ||
            style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
            QScrollBar::sliderChange(change);
            return;
        }
        const QRect now = handleRect();
        // Styles draw the handle's outline a pixel or so past its rectangle.
        constexpr int outline = 4;
        // The union is with the last painted rectangle, not the last value's. If several steps
        // arrive before one paint, each still covers the place where the handle is on screen.
        if (now != *m_painted)
            update(now.united(*m_painted).adjusted(-outline, -outline, outline, outline));
    }

    void paintEvent(QPaintEvent* event) override
    {
        // The rectangle is taken after the base has painted, so it matches what is now on screen.
        QScrollBar::paintEvent(event);
        m_painted = handleRect();
    }

private:
    QRect handleRect() const
    {
        // Asks the style with the same option the bar paints with, so the rectangle follows the
        // current range, value and page step.
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    }

    std::optional<QRect> m_painted;  // where the last paint drew the handle
    bool m_wasAtEnd = true;
};

}  // namespace

// Returns the proposed rectangle moved to an allowed origin, its size unchanged. A document
// smaller than the view is centred through a negative origin: 600 wide in a view of 800 gives x =
// -100. A larger one is held between 0 and document less view, so 1000 wide in 800 allows 0 to
// 200. The origin is then rounded to whole document units.
QRectF TPDFClipView::constrainBoundsRect(const QRectF& proposed, const QRectF& document, const QRectF& current)
{
    double x, y;
    if (proposed.width() > document.width())
        x = (document.width() - current.width()) * 0.5;
    else
        x = rangeClamp(proposed.x(), 0, document.width() - current.width());
    if (proposed.height() > document.height())
        y = (document.height() - current.height()) * 0.5;
    else
        y = rangeClamp(proposed.y(), 0, document.height() - current.height());
    return QRectF(std::round(float(x)), std::round(float(y)), proposed.width(), proposed.height());
}

TPDFScrollView::TPDFScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The clip view becomes the viewport before the document view is created inside it, since the
    // child takes its rectangle and background role from it.
    m_clipView = new TPDFClipView;
    m_clipView->scrollView = this;
    setViewport(m_clipView);
    // Borderless, so fit-to-width's width (the view's less the scroller's) is what the pages get;
    // a frame's pixels made the fitted page overflow and showed a horizontal scroller.
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new TPDFScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new TPDFScrollBar(Qt::Horizontal, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_documentView = new TPDFFlipView(m_clipView);
    m_documentView->setGeometry(m_clipView->rect());
    // Opaque, painting the clip's colour between the pages: Qt scrolls only opaque widgets by
    // moving their pixels.
    m_documentView->setBackgroundRole(m_clipView->backgroundRole());
    m_documentView->setAutoFillBackground(true);
    m_isContinuous = true;
    // There are no items yet, so scaleToFit returns at once and no scale is computed here; the
    // first reload does that.
    setAutoScales(true);
    m_scrollEndTimer.setSingleShot(true);
    m_scrollEndTimer.setInterval(kScrollEndMs);
    // Runs once the steps stop. The live flag is cleared before the delegate is told, so a scroll
    // started from the delegate counts as a new one.
    connect(&m_scrollEndTimer, &QTimer::timeout, this, [this] {
        m_liveScrolling = false;
        if (m_delegate)
            m_delegate->pdfScrollViewScrollDidEnd(this);
        orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFScrollViewDidEndLiveScrollNotification), this);
    });
    m_magnifyEndTimer.setSingleShot(true);
    m_magnifyEndTimer.setInterval(kMagnifyEndMs);
    connect(&m_magnifyEndTimer, &QTimer::timeout, this, [this] { endLiveMagnify(); });
}

TPDFScrollView::~TPDFScrollView()
{
    // Stops the timers and lets go of the delegate and data source first, so later teardown steps
    // cannot call them through this view.
    m_scrollEndTimer.stop();
    m_magnifyEndTimer.stop();
    m_delegate = nullptr;
    m_dataSource = nullptr;
}

// Sets the colour on the clip view alone. Qt passes palette changes down to child widgets, and the
// document view paints with the same role, so the gaps between pages follow.
void TPDFScrollView::setBackgroundColor(const QColor& color)
{
    QPalette palette = m_clipView->palette();
    palette.setColor(QPalette::Window, color);
    m_clipView->setPalette(palette);
    m_clipView->setAutoFillBackground(true);
}

// The part of the document that the viewport shows, in document units: a viewport of 800 by 600 at
// magnification 2 covers 400 by 300. The position is negative along an axis where the document is
// centred.
QRectF TPDFScrollView::documentVisibleRect() const
{
    const QSizeF size = m_clipView->size();
    return QRectF(m_origin, size / m_magnification);
}

QRectF TPDFScrollView::documentToViewport(const QRectF& rect) const
{
    return QRectF((rect.x() - m_origin.x()) * m_magnification, (rect.y() - m_origin.y()) * m_magnification,
                  rect.width() * m_magnification, rect.height() * m_magnification);
}

// Inverse of documentToViewport for a point; wheel zooming uses it to find what lies under the
// cursor.
QPointF TPDFScrollView::viewportToDocument(const QPointF& point) const
{
    return m_origin + point / m_magnification;
}

void TPDFScrollView::scrollPoint(const QPointF& point) { setClipOrigin(point); }

// Moves the view to an origin in document units, and callers may pass one out of range. Passing
// m_origin itself is how other methods constrain it again after the size, the scale or the
// document frame has changed. Cells are told last, when their geometry is final.
void TPDFScrollView::setClipOrigin(const QPointF& origin)
{
    const QRectF current = documentVisibleRect();
    const QRectF proposed(origin, current.size());
    m_origin = TPDFClipView::constrainBoundsRect(proposed, m_documentView->frame(), current).topLeft();
    syncGeometry();
    // The flag is off while a caller is still changing frames or scale and will lay out the cells
    // itself. Paged mode picks its cells in layoutCellsWithIndexSet instead.
    if (m_clipView->isLayoutCells && m_isContinuous)
        layoutCells();
    for (TPDFScrollViewCell* cell : itemVisibleCells())
        cell->visibleRectChanged();
}

void TPDFScrollView::syncGeometry()
{
    // Setting the bars' ranges and values below calls back into scrollContentsBy; the flag keeps
    // that from being taken for a scroll by the user.
    m_syncing = true;
    m_documentView->setGeometry(m_clipView->rect());
    // Cells sit at whole pixels of the magnified document less the scrolled offset, so that a
    // scroll moves every cell by the same pixels: the document view is scrolled in one blit,
    // which leaves the cells where they are to go, and only the uncovered strip is painted.
    // Moving each cell on its own repainted every visible cell at every step.
    const QPoint offset(int(std::lround(m_origin.x() * m_magnification)),
                        int(std::lround(m_origin.y() * m_magnification)));
    // The pixels on screen can be reused only if the scale and the viewport size are those of the
    // last call; otherwise the cells are just placed anew.
    if (m_shownOffset && m_shownMagnification == m_magnification && m_shownPort == m_clipView->size() &&
        *m_shownOffset != offset) {
        // Old less new: going down from offset 100 to 130 gives -30, which moves the content up 30
        // pixels. A jump of a whole viewport or more leaves nothing to reuse, so the blit is
        // skipped.
        const QPoint delta = *m_shownOffset - offset;
        if (std::abs(delta.x()) < m_clipView->width() && std::abs(delta.y()) < m_clipView->height())
            m_documentView->scroll(delta.x(), delta.y());
    }
    m_shownOffset = offset;
    m_shownMagnification = m_magnification;
    m_shownPort = m_clipView->size();
    const QRectF doc = m_documentView->frame();
    const QSize port = m_clipView->size();
    const double w = doc.width() * m_magnification, h = doc.height() * m_magnification;
    QScrollBar* hbar = horizontalScrollBar();
    QScrollBar* vbar = verticalScrollBar();
    // The range is the part of the magnified document that does not fit: 1200 pixels in a viewport
    // of 800 gives 0 to 400. A zero range lets the as-needed policy hide the bar.
    hbar->setRange(0, w > port.width() ? int(std::ceil(w - port.width())) : 0);
    hbar->setPageStep(port.width());
    hbar->setSingleStep(20);
    // The origin is negative while the document is centred, and the bar then rests at 0.
    hbar->setValue(int(std::lround(std::max(0.0, m_origin.x() * m_magnification))));
    vbar->setRange(0, h > port.height() ? int(std::ceil(h - port.height())) : 0);
    vbar->setPageStep(port.height());
    vbar->setSingleStep(20);
    vbar->setValue(int(std::lround(std::max(0.0, m_origin.y() * m_magnification))));
    // Indexes the slots without a range check, so m_visibleItems may hold only valid indexes;
    // clear empties both together for this reason.
    for (int64_t index : m_visibleItems) {
        TPDFScrollViewCell* cell = m_items[size_t(index)].cell;
        if (!cell)
            continue;
        const QRectF& f = m_items[size_t(index)].frame;
        // Both corners are rounded before the offset is taken off, so a cell keeps its size while
        // scrolling. At 1.5, a slot from 10 to 110.3 runs from pixel 15 to 165 whatever the
        // offset.
        const QPoint topLeft = QPoint(int(std::lround(f.left() * m_magnification)),
                                      int(std::lround(f.top() * m_magnification))) - offset;
        const QPoint bottomRight = QPoint(int(std::lround(f.right() * m_magnification)),
                                          int(std::lround(f.bottom() * m_magnification))) - offset;
        cell->setGeometry(QRect(topLeft, QSize(std::max(1, bottomRight.x() - topLeft.x()),
                                               std::max(1, bottomRight.y() - topLeft.y()))));
    }
    m_syncing = false;
}

void TPDFScrollView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    // A scroll-bar move by the user: a live-scroll step.
    const double x = horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->value() / m_magnification : m_origin.x();
    const double y = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->value() / m_magnification : m_origin.y();
    // The step is announced before the move and the did-scroll notification is posted after it;
    // wheelEvent keeps the same order.
    liveScrollStep();
    setClipOrigin(QPointF(x, y));
    liveScrollMoved();
}

bool TPDFScrollView::viewportEvent(QEvent* event)
{
    // The viewport's resize reaches resizeEvent through the base class: fit-to-width follows
    // every change of the window's size, not only the first layout.
    return QAbstractScrollArea::viewportEvent(event);
}

void TPDFScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Fitting changes the scale and so constrains the origin itself. The call after it covers a
    // view that does not fit its pages or has no items.
    if (m_autoScales)
        scaleToFit();
    setClipOrigin(m_origin);
}

// Opens a live scroll on its first step and keeps it open by restarting the end timer. With steps
// at 0, 30 and 60 ms the begin call is made once, and the end comes about 110 ms in.
void TPDFScrollView::liveScrollStep()
{
    if (!m_liveScrolling) {
        m_liveScrolling = true;
        if (m_delegate)
            m_delegate->pdfScrollViewScrollDidBegin(this);
        orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFScrollViewWillStartLiveScrollNotification), this);
    }
    // Scrolling cancels the zoom state, so setIndexSetForVisibleItems goes back to recycling cells
    // that have left. endLiveMagnify allows for a count already at 0.
    m_isMagnifying = 0;
    if (m_delegate)
        m_delegate->pdfScrollViewScrollDidScrolling(this);
    m_scrollEndTimer.start();
}

void TPDFScrollView::liveScrollMoved()
{
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFScrollViewDidLiveScrollNotification), this);
}

// Returns whether the key was used. The event is accepted beforehand because the base class
// ignores keys it has no action for, and that is what the result reads.
bool TPDFScrollView::scrollWithKey(QKeyEvent* event)
{
    event->accept();
    QAbstractScrollArea::keyPressEvent(event);
    return event->isAccepted();
}

void TPDFScrollView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const QPoint pixels = event->pixelDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        if (angle.y() == 0)
            return;
        // Both tests are needed: a scroll step in the middle of a zoom zeroes the count while the
        // timer still runs, and the next notch must not begin the zoom again.
        if (!m_magnifyEndTimer.isActive() && m_isMagnifying == 0)
            beginLiveMagnify();
        const QPointF anchor = event->position();
        // Read before the scale changes, so the document point under the cursor can be put back
        // there. With origin y 100, cursor y 300 and scale 1, the point is 400; at 1.1 the new
        // origin is 400 - 272.7, rounded to 127.
        const QPointF docPoint = viewportToDocument(anchor);
        const double value = std::clamp(m_magnification * (angle.y() > 0 ? 1.1 : 0.85), m_minMagnification,
                                        m_maxMagnification);
        m_magnification = value;
        setClipOrigin(docPoint - anchor / m_magnification);
        if (m_isContinuous)
            layoutCells();
        if (m_delegate)
            m_delegate->pdfScrollViewLiveMagnifying(this);
        // The zoom has no explicit end, so it is over once no notch has come for kMagnifyEndMs.
        m_magnifyEndTimer.start();
        event->accept();
        return;
    }
    // Pixel deltas are used as they are when the device gives them. Otherwise a notch of 120
    // becomes 60 pixels, which at magnification 2 moves the origin by 30 document units.
    const double dy = pixels.isNull() ? angle.y() / 120.0 * 60 : pixels.y();
    const double dx = pixels.isNull() ? angle.x() / 120.0 * 60 : pixels.x();
    if (dx == 0 && dy == 0)
        return;
    liveScrollStep();
    setClipOrigin(m_origin - QPointF(dx, dy) / m_magnification);
    liveScrollMoved();
    // Checked after the move, so the distance to the page's edge is measured from where this step
    // ended.
    if (!m_isContinuous && dy != 0)
        pagedWheel(dy);
    event->accept();
}

// Turns the page in paged mode when the view is within 20 document units of an edge and the wheel
// pushes further that way.
void TPDFScrollView::pagedWheel(double deltaY)
{
    if (m_items.empty() || m_visibleItems.empty())
        return;
    const int64_t step = m_isDoubleForLine ? 2 : 1;
    const QRectF visible = documentVisibleRect();
    const QRectF doc = m_documentView->frame();
    std::optional<TPDFIndexSet> next;
    // Counts on from the last shown index, and indexSetForVisibleItems widens the result to its
    // row. With a single first page, {0} asks for 2 and gets {1, 2}. At the end the index is
    // clamped back to the shown row, so nothing is laid out.
    if (doc.bottom() - visible.bottom() <= 20 && deltaY < 0)
        next = indexSetForVisibleItems(*m_visibleItems.rbegin() + step);
    else if (visible.top() - doc.top() <= 20 && deltaY > 0 && *m_visibleItems.begin() > 0)
        next = indexSetForVisibleItems(*m_visibleItems.begin() - 1);
    if (next && *next != m_visibleItems)
        layoutCellsWithIndexSet(*next);
}

// While the count is above 0, continuous layouts add to the set of visible items and recycle
// nothing, so cells are not dropped and fetched again between notches.
void TPDFScrollView::beginLiveMagnify()
{
    ++m_isMagnifying;
    if (m_delegate)
        m_delegate->pdfScrollViewWillStartLiveMagnify(this);
}

void TPDFScrollView::endLiveMagnify()
{
    // Lowered before the layout below, which then recycles the cells gathered during the zoom.
    if (m_isMagnifying > 0)
        --m_isMagnifying;
    // A zoom by hand leaves fit mode; otherwise the next resize would replace the chosen scale.
    m_autoScales = false;
    if (m_isContinuous)
        layoutCells();
    if (m_delegate)
        m_delegate->pdfScrollViewDidEndLiveMagnify(this);
}

// Rebuilds all slots and shows the given index. The order matters: old cells go while their slots
// still exist, frames come before the scale computed from them, and the origin is set once the
// scale is known. In continuous mode an index out of range keeps the present position.
void TPDFScrollView::reloadDataAtIndex(int64_t index)
{
    setIsLayoutCells(false);
    clear();
    reloadItems();
    const int64_t n = numberOfItems();
    if (m_isContinuous) {
        if (m_autoScales)
            scaleToFit();
        if (index >= 0 && index < n) {
            const QRectF f = m_items[size_t(index)].frame;
            // Stops just above the slot, so the gap before it shows. With a top inset of 10 the
            // first item scrolls to 0; with a line spacing of 8 an item at 500 scrolls to 492.
            setClipOrigin(QPointF(f.x(), f.y() - (index == 0 ? m_insets.top : m_lineSpacing)));
        } else {
            setClipOrigin(m_origin);
        }
        layoutCells();
    } else if (n > 0) {
        // A negative index shows the first page here, and one past the end is clamped to the last.
        if (auto set = indexSetForVisibleItems(std::max<int64_t>(0, index)))
            layoutCellsWithIndexSet(*set);
    }
    setIsLayoutCells(true);
}

// Asks the data source for the count and all sizes, computes each slot's frame, then replaces
// m_items in one go. The new slots have no cells, so the old cells must be gone before this runs.
void TPDFScrollView::reloadItems()
{
    const int64_t n = m_dataSource ? std::max<int64_t>(0, m_dataSource->numberOfItemsInPDFScrollView(this)) : 0;
    std::vector<QSizeF> sizes(static_cast<size_t>(n), QSizeF());
    for (int64_t i = 0; i < n; ++i)
        sizes[size_t(i)] = m_dataSource->pdfScrollViewSizeForItemAtIndex(this, i);
    std::vector<TPDFScrollViewItem> items(static_cast<size_t>(n), TPDFScrollViewItem{});
    const double L = m_insets.left, T = m_insets.top, R = m_insets.right, B = m_insets.bottom;
    const double s = m_lineSpacing, g = m_interitemSpacing;
    const bool book = m_isDoubleForLine && m_isSingleForFirstLine && n > 0;
    // Rows of the two-up layouts, as (first, count).
    std::vector<std::pair<int64_t, int64_t>> rows;
    // Five items give rows (0,2), (2,2), (4,1), or (0,1), (1,2), (3,2) when the first page stands
    // alone.
    if (m_isDoubleForLine) {
        int64_t i = 0;
        if (book) {
            rows.push_back({0, 1});
            i = 1;
        }
        for (; i < n; i += 2)
            rows.push_back({i, std::min<int64_t>(2, n - i)});
    }
    QRectF docFrame;
    if (m_isContinuous && !m_isDoubleForLine) {
        double W = 0;
        for (const QSizeF& size : sizes)
            W = std::max(W, size.width());
        // The widest page sets the document's width and narrower ones are centred in it. With
        // insets of 10 and pages 600 and 400 wide, the width is 620 and the pages start at 10 and
        // 110.
        const double C = L + R + W;
        double y = T;
        for (int64_t i = 0; i < n; ++i) {
            if (i > 0)
                y += s;
            const QSizeF& size = sizes[size_t(i)];
            items[size_t(i)].frame = QRectF((C - size.width()) / 2, y, size.width(), size.height());
            y += size.height();
        }
        docFrame = QRectF(0, 0, C, y + B);
    } else if (m_isContinuous) {
        // The left and right columns each take the width of their widest page. The lone first page
        // is left out because it is centred across the row instead.
        double Wl = 0, Wr = 0;
        for (const auto& [first, count] : rows) {
            if (book && first == 0)
                continue;
            Wl = std::max(Wl, sizes[size_t(first)].width());
            if (count == 2)
                Wr = std::max(Wr, sizes[size_t(first + 1)].width());
        }
        // With no right-hand page at all, the gap between the columns is dropped too.
        double Rw = Wr > 0 ? Wl + g + Wr : Wl;
        if (book)
            Rw = std::max(Rw, sizes[0].width());
        const double C = L + R + Rw;
        double y = T;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r > 0)
                y += s;
            const auto [first, count] = rows[r];
            if (count == 1) {
                const QSizeF& size = sizes[size_t(first)];
                items[size_t(first)].frame = QRectF((C - size.width()) / 2, y, size.width(), size.height());
                y += size.height();
            } else {
                const QSizeF& a = sizes[size_t(first)];
                const QSizeF& b = sizes[size_t(first + 1)];
                // The shorter page of a pair is centred in the row's height: beside a page 800
                // high, one of 600 starts 100 lower.
                const double H = std::max(a.height(), b.height());
                items[size_t(first)].frame = QRectF(L + (Wl - a.width()) / 2, y + (H - a.height()) / 2, a.width(), a.height());
                items[size_t(first + 1)].frame =
                    QRectF(L + Wl + g + (Wr - b.width()) / 2, y + (H - b.height()) / 2, b.width(), b.height());
                y += H;
            }
        }
        docFrame = QRectF(0, 0, C, y + B);
    } else if (!m_isDoubleForLine) {
        // Paged slots all start at the same corner, since one row is shown at a time. The document
        // frame is kept as it is; layoutCellsWithIndexSet sizes it to the row shown.
        for (int64_t i = 0; i < n; ++i)
            items[size_t(i)].frame = QRectF(QPointF(L, T), sizes[size_t(i)]);
        docFrame = m_documentView->frame();
    } else {
        for (const auto& [first, count] : rows) {
            if (count == 1) {
                items[size_t(first)].frame = QRectF(QPointF(L, T), sizes[size_t(first)]);
                continue;
            }
            const QSizeF& a = sizes[size_t(first)];
            const QSizeF& b = sizes[size_t(first + 1)];
            const double H = std::max(a.height(), b.height());
            items[size_t(first)].frame = QRectF(L, T + (H - a.height()) / 2, a.width(), a.height());
            items[size_t(first + 1)].frame = QRectF(L + a.width() + g, T + (H - b.height()) / 2, b.width(), b.height());
        }
        docFrame = m_documentView->frame();
    }
    m_items = std::move(items);
    m_documentView->setFrame(docFrame);
}

// Finds the slot to start laying out from. In a single column with tops at 10, 818 and 1626, y =
// 900 gives 1. A y in the gap after a slot gives the slot above the gap, and a y above the first
// top gives 0.
int64_t TPDFScrollView::indexForContentOffset(double y) const
{
    if (m_items.empty() || y <= 0)
        return 0;
    // The first slot whose top lies below y; the slot before it holds y.
    auto it = std::upper_bound(m_items.begin(), m_items.end(), y,
                               [](double value, const TPDFScrollViewItem& item) { return value < item.frame.y(); });
    const int64_t point = int64_t(it - m_items.begin());
    return point == 0 ? 0 : point - 1;
}

// Gives the whole row that holds an index, clamping the index first; the result is empty only when
// there are no items. With six items and a single first page, 2 gives {1, 2} and 5 gives {5}.
// Without it, 3 gives {2, 3}.
std::optional<TPDFIndexSet> TPDFScrollView::indexSetForVisibleItems(int64_t index) const
{
    const int64_t n = numberOfItems();
    if (n == 0)
        return std::nullopt;
    const int64_t i = std::clamp<int64_t>(index, 0, n - 1);
    if (!m_isDoubleForLine)
        return TPDFIndexSet{i};
    if (m_isSingleForFirstLine) {
        if (i == 0)
            return TPDFIndexSet{0};
        if (i % 2 == 1)
            return i + 1 < n ? TPDFIndexSet{i, i + 1} : TPDFIndexSet{i};
        return TPDFIndexSet{i - 1, i};
    }
    if (i % 2 == 0)
        return i + 1 < n ? TPDFIndexSet{i, i + 1} : TPDFIndexSet{i};
    return TPDFIndexSet{i - 1, i};
}

// Returns the slot's cell, asking the data source for one the first time. The result may be null,
// and callers check for that.
TPDFScrollViewCell* TPDFScrollView::ensureCell(int64_t index)
{
    TPDFScrollViewItem& item = m_items[size_t(index)];
    if (!item.cell && m_dataSource) {
        TPDFScrollViewCell* cell = m_dataSource->pdfScrollViewCellForItemAtIndex(this, index, item.frame);
        if (cell) {
            // The data source may hand back a cell that is still pooled. Left there, it could be
            // given to a second slot or deleted as the oldest while on show.
            m_reusableCells.removeObject(cell);
            cell->setFrame(item.frame);
            // Cells must be children of the document view to move with its blit. Changing a
            // widget's parent hides it, hence the show below.
            if (cell->parentWidget() != m_documentView)
                cell->setParent(m_documentView);
            item.cell = cell;
            // A first placing; syncGeometry sets the exact pixels once the index is among the
            // visible items.
            const QRectF r = documentToViewport(item.frame);
            cell->setGeometry(r.toAlignedRect());
            cell->show();
        }
    }
    return item.cell;
}

// Returns the visible share of a cell, from 0 to 1, and optionally its visible area in square
// document units. A cell without area gives -1, so it never beats a starting best of 0.
double TPDFScrollView::visibleRatio(const TPDFScrollViewCell* cell, double* area) const
{
    const QRectF frame = cell->frame();
    const double full = frame.width() * frame.height();
    const QRectF visible = frame.intersected(documentVisibleRect());
    const double shown = visible.isEmpty() ? 0 : visible.width() * visible.height();
    if (area)
        *area = shown;
    return full > 0 ? shown / full : -1;
}

// Chooses the cells for the present origin in continuous mode: from the slot at the top edge it
// walks down until a row reaches the bottom edge, making cells as needed.
void TPDFScrollView::layoutCells()
{
    const int64_t n = numberOfItems();
    if (n == 0)
        return;
    const QRectF visible = documentVisibleRect();
    const double bottom = visible.bottom();
    int64_t i = indexForContentOffset(visible.top());
    // Steps back to the first slot of the row, so a pair is handled whole: 4 becomes 3 when the
    // first page stands alone, and 3 becomes 2 otherwise.
    if (m_isDoubleForLine) {
        if (m_isSingleForFirstLine) {
            if (i > 0 && i % 2 == 0)
                --i;
        } else if (i % 2 == 1) {
            --i;
        }
    }
    TPDFIndexSet set;
    int64_t current = 0;
    double best = 0;
    for (;;) {
        set.insert(i);
        if (TPDFScrollViewCell* cell = ensureCell(i)) {
            const double ratio = visibleRatio(cell);
            // The last fully visible cell wins. If none is, the largest share does, and a tie
            // stays with the earlier one: shares of 0.3, 1, 1, 0.4 pick the third.
            if (ratio == 1) {
                current = i;
                best = 1;
            } else if (ratio > best) {
                current = i;
                best = ratio;
            }
        }
        // True on a row's first slot when a second follows. The walk then goes on without the
        // bottom test, which is left to the row's last slot.
        const bool secondOfRow =
            m_isDoubleForLine && i + 1 < n && (m_isSingleForFirstLine ? (i % 2 == 1) : (i % 2 == 0));
        if (secondOfRow) {
            ++i;
            continue;
        }
        if (bottom <= m_items[size_t(i)].frame.bottom() || i + 1 == n)
            break;
        ++i;
    }
    // The set comes first because syncGeometry places the cells in it, and the current index last
    // because it calls the delegate, which then sees the finished layout.
    setIndexSetForVisibleItems(std::move(set));
    syncGeometry();
    setIndexForVisibleCell(current);
}

// Lays out one row in paged mode. Indexes out of range are dropped, and the document frame is
// sized to the row before the scale and origin are worked out from it.
void TPDFScrollView::layoutCellsWithIndexSet(const TPDFIndexSet& indexes)
{
    if (m_items.empty())
        return;
    double sumWidth = 0, maxHeight = 0;
    TPDFIndexSet set;
    for (int64_t index : indexes) {
        if (index < 0 || index >= numberOfItems())
            continue;
        set.insert(index);
        ensureCell(index);
        sumWidth += m_items[size_t(index)].frame.width();
        maxHeight = std::max(maxHeight, m_items[size_t(index)].frame.height());
    }
    const double count = double(set.size());
    // Two pages 600 wide with insets of 10 and a gap of 8 give a width of 1228.
    m_documentView->setFrame(QRectF(0, 0,
                                    m_insets.left + m_insets.right + std::max(0.0, count - 1) * m_interitemSpacing + sumWidth,
                                    m_insets.top + m_insets.bottom + maxHeight));
    // Saved and written back because setMagnification, reached through scaleToFit, turns the flag
    // on.
    const bool layout = m_clipView->isLayoutCells;
    setIsLayoutCells(false);
    if (m_autoScales)
        scaleToFit();
    setClipOrigin(m_origin);
    setIsLayoutCells(layout);
    int64_t current = 0;
    double best = 0;
    for (int64_t index : set) {
        if (TPDFScrollViewCell* cell = m_items[size_t(index)].cell) {
            double area = 0;
            visibleRatio(cell, &area);
            // Compares visible area rather than share, so the larger page of a pair becomes
            // current; equal areas keep the lower index.
            if (area > best) {
                best = area;
                current = index;
            }
        }
    }
    setIndexSetForVisibleItems(set);
    syncGeometry();
    setIndexForVisibleCell(current);
}

// Replaces the set of slots that hold cells and recycles those that fell out of it.
// m_realVisibleItems keeps the set as asked for, while m_visibleItems may be wider.
void TPDFScrollView::setIndexSetForVisibleItems(TPDFIndexSet indexes)
{
    m_realVisibleItems = indexes;
    if (m_isContinuous && m_isMagnifying != 0) {
        for (int64_t index : m_visibleItems)
            indexes.insert(index);
        m_visibleItems = std::move(indexes);
        return;
    }
    const int64_t n = numberOfItems();
    // Keeps a neighbour on each side if it already has a cell, so a small scroll back need not
    // fetch it again: {4} with cells at 3 and 5 becomes {3, 4, 5}. Two-up runs twice to cover a
    // row's two pages. No cell is made here.
    if (m_isContinuous && !indexes.empty()) {
        const int rounds = m_isDoubleForLine ? 2 : 1;
        for (int r = 0; r < rounds; ++r) {
            const int64_t f = *indexes.begin(), l = *indexes.rbegin();
            if (f > 0 && m_items[size_t(f - 1)].cell)
                indexes.insert(f - 1);
            if (l < n - 1 && m_items[size_t(l + 1)].cell)
                indexes.insert(l + 1);
        }
    }
    // A cell leaving may lay the view out again from in here (a page's open editor writes its
    // text back as it goes): the loop walks a copy, and a layout made meanwhile has the last word.
    const TPDFIndexSet leaving = m_visibleItems;
    const uint64_t round = ++m_visibleItemsRound;
    for (int64_t index : leaving) {
        // The item count is read anew each time, since a call into a leaving cell may have changed
        // the slots.
        if (indexes.count(index) || index >= numberOfItems())
            continue;
        TPDFScrollViewItem& item = m_items[size_t(index)];
        if (item.cell) {
            recycleCell(index);
            if (round != m_visibleItemsRound) {
                // The cells this layout made for slots the later one does not show go too.
                for (int64_t made : indexes)
                    if (!m_visibleItems.count(made) && made < numberOfItems())
                        recycleCell(made);
                return;
            }
        }
    }
    m_visibleItems = std::move(indexes);
}

// Moves a slot's cell to the pool. The slot is emptied first and the cell is told last, so a
// layout started by the cell finds the slot already free.
void TPDFScrollView::recycleCell(int64_t index)
{
    TPDFScrollViewCell* cell = std::exchange(m_items[size_t(index)].cell, nullptr);
    if (!cell)
        return;
    // A full pool drops its oldest cell, which nothing else holds.
    if (m_reusableCells.count() >= m_reusableCells.maxSize() && m_reusableCells.count() > 0) {
        // deleteLater puts the deletion off until control returns to the event loop, as this can
        // run deep inside a layout. The count test above keeps front from being called on an empty
        // pool.
        TPDFScrollViewCell* oldest = m_reusableCells.insertionOrder().front();
        m_reusableCells.removeObject(oldest);
        oldest->deleteLater();
    }
    m_reusableCells.addObject(cell);
    cell->hide();
    cell->didRemoveFromSuperview();
}

// Calls the delegate only when the index differs, so a reload that ends on the same index sends
// nothing.
void TPDFScrollView::setIndexForVisibleCell(int64_t index)
{
    if (index == m_indexForVisibleCell)
        return;
    m_indexForVisibleCell = index;
    if (m_delegate)
        m_delegate->pdfScrollViewVisibleCellsDidChanged(this);
}

// Brings an item to the top of the view; the second argument has no effect. Continuous mode just
// moves the origin, while paged mode first lays out the item's row if it is not the one shown.
void TPDFScrollView::scrollIndexToVisible(int64_t index, bool)
{
    if (index < 0 || index >= numberOfItems())
        return;
    if (m_isContinuous) {
        const QRectF f = m_items[size_t(index)].frame;
        setClipOrigin(QPointF(f.x(), f.y() - (index == 0 ? m_insets.top : m_lineSpacing)));
        return;
    }
    if (auto set = indexSetForVisibleItems(index); set && *set != m_visibleItems)
        layoutCellsWithIndexSet(*set);
    setClipOrigin(m_items[size_t(index)].frame.topLeft());
}

// The slot's frame in document units, or an empty rectangle for an index out of range. In paged
// mode the frames of different rows overlap.
QRectF TPDFScrollView::rectForCellAtIndex(int64_t index) const
{
    if (index < 0 || index >= numberOfItems())
        return {};
    return m_items[size_t(index)].frame;
}

// Prefers the current cell and falls back to the first visible one, or null when there is none.
TPDFScrollViewCell* TPDFScrollView::visiblePDFScrollViewCell()
{
    if (m_indexForVisibleCell >= 0 && m_indexForVisibleCell < numberOfItems())
        if (TPDFScrollViewCell* cell = m_items[size_t(m_indexForVisibleCell)].cell)
            return cell;
    const auto cells = visibleCells();
    return cells.empty() ? nullptr : cells.front();
}

// Takes the longest-pooled cell with a matching identifier out of the pool; from then on the pool
// will not delete it. On null the caller has to make a new cell.
TPDFScrollViewCell* TPDFScrollView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    for (TPDFScrollViewCell* cell : m_reusableCells.insertionOrder()) {
        if (cell->reuseIdentifier() == identifier) {
            m_reusableCells.removeObject(cell);
            return cell;
        }
    }
    return nullptr;
}

// Cells in the set last asked for, without the kept neighbours. It also resizes the pool, so it is
// more than a getter: two cells in two-up allow 2 + 2 + 2 = 6 pooled ones.
std::vector<TPDFScrollViewCell*> TPDFScrollView::visibleCells()
{
    std::vector<TPDFScrollViewCell*> cells;
    for (int64_t index : m_realVisibleItems)
        if (index < numberOfItems())
            if (TPDFScrollViewCell* cell = m_items[size_t(index)].cell)
                cells.push_back(cell);
    m_reusableCells.setMaxSize(cells.size() + 2 + (m_isDoubleForLine ? 2 : 0));
    return cells;
}

// Unlike visibleCells, this includes neighbours kept alive and the cells gathered during a zoom,
// and it leaves the pool's limit alone.
std::vector<TPDFScrollViewCell*> TPDFScrollView::itemVisibleCells() const
{
    std::vector<TPDFScrollViewCell*> cells;
    for (int64_t index : m_visibleItems)
        if (index < numberOfItems())
            if (TPDFScrollViewCell* cell = m_items[size_t(index)].cell)
                cells.push_back(cell);
    return cells;
}

void TPDFScrollView::clear()
{
    // As above: a cell leaving may lay the view out again. Every slot's cell goes, also one a
    // layout made before it counted the slot as shown.
    std::vector<TPDFScrollViewItem> items = std::exchange(m_items, {});
    // Done before any cell is told, so the sets never point at slots that are gone. The raised
    // round also stops a setIndexSetForVisibleItems that is further up the call stack.
    m_visibleItems.clear();
    ++m_visibleItemsRound;
    for (TPDFScrollViewItem& item : items) {
        if (TPDFScrollViewCell* cell = std::exchange(item.cell, nullptr)) {
            cell->hide();
            cell->didRemoveFromSuperview();
            cell->deleteLater();
        }
    }
    for (TPDFScrollViewCell* cell : m_reusableCells.insertionOrder())
        cell->deleteLater();
    // Emptied a second time because a leaving cell may have started a layout that filled them.
    m_visibleItems.clear();
    m_realVisibleItems.clear();
    m_reusableCells.removeAllObjects();
    m_items.clear();
}

// Sets the scale within its limits and holds the same document origin as far as the new visible
// size allows. Cell layout is off during that move so that it happens once, below. The flag is
// left on afterwards whatever it was before.
void TPDFScrollView::setMagnification(double magnification)
{
    setIsLayoutCells(false);
    m_magnification = std::clamp(magnification, m_minMagnification, m_maxMagnification);
    setClipOrigin(m_origin);
    setIsLayoutCells(true);
    if (m_isContinuous)
        layoutCells();
    else
        syncGeometry();
    for (TPDFScrollViewCell* cell : itemVisibleCells())
        cell->visibleRectChanged();
    if (m_delegate)
        m_delegate->pdfScrollViewMagnificationDidChanged(this);
}

// Turning it off keeps the present scale; turning it on fits at once.
void TPDFScrollView::setAutoScales(bool value)
{
    if (value == m_autoScales)
        return;
    m_autoScales = value;
    if (value)
        scaleToFit();
}

// Fits the document's width in continuous mode, and the whole row in paged mode by taking the
// smaller of the two scales. The result still passes through the limits in setMagnification.
void TPDFScrollView::scaleToFit()
{
    if (m_items.empty())
        return;
    // Kept to be put back at the end, since setMagnification constrains m_origin and calls the
    // delegate, which may move it.
    const QPointF origin = m_origin;
    const QRectF doc = m_documentView->frame();
    // The scroller's width is set aside even while it is hidden, so the scale does not change as
    // it comes and goes. A view 1015 wide with a scroller of 15 fits a document of 500 at 2. The
    // floor of 1 keeps the scale positive in a tiny view.
    const double scroller = verticalScrollBar()->sizeHint().width();
    const double width = std::max(1.0, double(this->width()) - scroller);
    const double sx = doc.width() > 0 ? width / doc.width() : 1;
    double scale = sx;
    if (!m_isContinuous) {
        const double height = std::max(1.0, double(this->height()) - horizontalScrollBar()->sizeHint().height());
        const double sy = doc.height() > 0 ? height / doc.height() : 1;
        scale = std::min(sx, sy);
    }
    setMagnification(scale);
    setClipOrigin(origin);
}
