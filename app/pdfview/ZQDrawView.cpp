/*
 * Paints free-hand strokes into an image that paintEvent copies to the widget. Mouse events and
 * drawStroke share one path: beginStroke, extendStroke for each further point, then endStroke.
 * With automatic marks on, beginStroke saves the canvas first, and undo puts the latest saved one
 * back. The delegate hears about undo changes and finished strokes.
 */
#include "pdfview/ZQDrawView.h"

#include <QMouseEvent>
#include <QPainter>

ZQDrawView::ZQDrawView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // At least one pixel, so that the canvas is a valid image to paint on even for an empty
    // widget.
    m_canvas = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(Qt::transparent);
}

void ZQDrawView::resetUndoManager()
{
    m_history.clear();
    tellUndoStatus();
}

void ZQDrawView::clear()
{
    // The snapshots stay, so undo still works afterwards.
    m_canvas.fill(Qt::transparent);
    update();
}

void ZQDrawView::undo()
{
    if (m_history.empty())
        return;
    m_canvas = m_history.back();
    m_history.pop_back();
    // A snapshot may date from before a resize; the handler ignores its event, so null is fine.
    if (m_canvas.size() != size())
        resizeEvent(nullptr);
    update();
    tellUndoStatus();
}

void ZQDrawView::tellUndoStatus()
{
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidUpdateUndoStatus(this, canUndo());
}

void ZQDrawView::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, m_canvas);
}

void ZQDrawView::resizeEvent(QResizeEvent*)
{
    if (m_canvas.size() == size() || size().isEmpty())
        return;
    QImage grown(size(), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    // Strokes keep their place from the top left corner; what lies beyond a smaller size is cut
    // off.
    QPainter(&grown).drawImage(0, 0, m_canvas);
    m_canvas = grown;
}

void ZQDrawView::beginStroke(const QPointF& point)
{
    if (m_autoMark) {
        // QImage shares its pixels until one copy is painted on, so the snapshot keeps the state
        // before the stroke.
        m_history.push_back(m_canvas);
        // Only the first snapshot changes the answer of canUndo.
        if (m_history.size() == 1)
            tellUndoStatus();
    }
    m_drawing = true;
    m_last = point;
    // A line from the point to itself leaves a round dot, so a mere click draws too.
    extendStroke(point);
}

void ZQDrawView::extendStroke(const QPointF& point)
{
    if (!m_drawing)
        return;
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default radius of 50 gives a pen 5 wide.
    painter.setPen(QPen(m_color, m_radius / kBrushUnitsPerPoint, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(m_last, point);
    m_last = point;
    update();
}

void ZQDrawView::endStroke(const QPointF& point)
{
    if (!m_drawing)
        return;
    extendStroke(point);
    m_drawing = false;
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawEnd(this, point);
}

void ZQDrawView::drawStroke(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
    beginStroke(points.front());
    for (const QPointF& point : points)
        extendStroke(point);
    endStroke(points.back());
}

void ZQDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        beginStroke(event->position());
}

void ZQDrawView::mouseMoveEvent(QMouseEvent* event)
{
    extendStroke(event->position());
}

void ZQDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endStroke(event->position());
}
