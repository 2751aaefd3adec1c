/*
 * Draws a row of page dots and turns clicks on them into page changes. Each paint lays the dots
 * out from the widget's size and the stored count, dot size and margin, and keeps the rectangles;
 * a mouse press is tested against those kept rectangles, not a fresh layout. A hit sets the
 * current page, which asks for a repaint, and then tells the delegate if it still exists and has
 * the right type.
 */
#include "presentation/TCPageIndicator.h"

#include <QMouseEvent>
#include <QPainter>

TCPageIndicator::TCPageIndicator(QWidget* parent) : QWidget(parent)
{
    initDefaultValue();
}

void TCPageIndicator::initDefaultValue()
{
    const QColor grey(Qt::gray);
    m_selectedColor = grey;
    QColor faded = grey;
    faded.setAlphaF(0.5);
    m_normalColor = faded;
    m_indicatorRects = QList<QRectF>(10, QRectF());
}

void TCPageIndicator::setIndicatorMargin(double margin)
{
    m_indicatorMargin = margin;
    update();
}

void TCPageIndicator::setCurrentPage(uint64_t page)
{
    m_currentPage = page;
    update();
}

void TCPageIndicator::setNumberOfPages(uint64_t count)
{
    m_numberOfPages = count;
    update();
}

void TCPageIndicator::setPageIndicatorSize(const QSizeF& size)
{
    m_pageIndicatorSize = size;
    update();
}

QList<QRectF> TCPageIndicator::dotRects(const QSizeF& viewSize, uint64_t count, const QSizeF& dotSize, double margin)
{
    QList<QRectF> rects;
    // Three dots 6 wide with a margin of 8 take 3 * 6 + 2 * 8 = 34, so in a view 100 wide they
    // start at 33, 47 and 61. Zero is handled apart because count - 1 is unsigned and would wrap.
    const double total = count == 0 ? 0 : double(count) * dotSize.width() + double(count - 1) * margin;
    double x = (viewSize.width() - total) / 2;
    const double y = (viewSize.height() - dotSize.height()) / 2;
    for (uint64_t i = 0; i < count; ++i) {
        rects.append(QRectF(QPointF(x, y), dotSize));
        x += dotSize.width() + margin;
    }
    return rects;
}

void TCPageIndicator::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    m_indicatorRects = dotRects(size(), m_numberOfPages, m_pageIndicatorSize, m_indicatorMargin);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < m_indicatorRects.size(); ++i) {
        // A colour without a value leaves its dots undrawn, but their rectangles are still
        // recorded and take clicks.
        const std::optional<QColor>& fill = uint64_t(i) == m_currentPage ? m_selectedColor : m_normalColor;
        if (!fill)
            continue;
        painter.setBrush(*fill);
        painter.drawEllipse(m_indicatorRects[i]);
    }
}

void TCPageIndicator::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!m_enabled)
        return;
    const QPointF point = event->position();
    // The count may have changed since the last paint, so the smaller number keeps the index
    // inside the recorded list.
    const uint64_t tested = std::min<uint64_t>(m_numberOfPages, uint64_t(m_indicatorRects.size()));
    for (uint64_t i = 0; i < tested; ++i) {
        const QRectF& dot = m_indicatorRects[qsizetype(i)];
        // An empty rectangle grown by 2 on each side would become a 4 by 4 target, so it must be
        // skipped before the test.
        if (dot.isEmpty())
            continue;
        // Both dots are reported when grown rectangles overlap (a margin under 4 points).
        if (dot.adjusted(-2, -2, 2, 2).contains(point)) {
            setCurrentPage(i);
            if (auto* delegate = dynamic_cast<TCPageIndicatorDelegate*>(m_delegate.data()))
                delegate->pageIndicatorDidSelectPageAt(this, i);
        }
    }
}
