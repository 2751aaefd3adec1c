/*
 * Draws the dashed cut lines over a page image, turning each edge from page points into view
 * points.
 */
#include "print/ZQPDFPosterPrintContentView.h"

#include <QPainter>
#include <QPen>

ZQPDFPosterPrintContentView::ZQPDFPosterPrintContentView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQPDFPosterPrintContentView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ZQPDFPosterPrintContentView::paintEvent(QPaintEvent*)
{
    // A scale of zero could not serve as the divisor below.
    if ((horizontals.empty() && verticals.empty()) || scanle <= 0)
        return;
    QPainter painter(this);
    QPen pen(lineColor(), 1);
    // Eight points drawn, eight left out (the pattern counts in line widths).
    pen.setDashPattern({8, 8});
    painter.setPen(pen);
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < verticals.size(); ++i) {
        const double y = verticals[i] / scanle + spaceHeight;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    for (size_t i = 0; i + 1 < horizontals.size(); ++i) {
        const double x = horizontals[i] / scanle + spaceWidth;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}
