/*
 * Paints the nodes and dashed links that mark a signing order, for one row or for a whole column.
 * Both paint methods turn the y axis upward first, then place everything by its distance from the
 * bottom edge. The row view reads its two flags as it paints, so a change to them shows only after
 * a repaint.
 */
#include "esign/create/ZQSignerOrderViews.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>

#include <cmath>

namespace {

QColor themeColor(const char* token) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(token)); }

// The marks are laid out with y growing upward from the bottom edge; this painter takes such
// coordinates.
void flipToYUp(QPainter& painter, const QWidget& view)
{
    // Shifting first sends a point y to height - y, which puts 0 at the bottom edge; scaling first
    // would send the drawing off the top.
    painter.translate(0, view.height());
    painter.scale(1, -1);
}

void drawNode(QPainter& painter, QPointF centre, bool disc, const QColor& colour)
{
    if (disc) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre, 6, 6);
    } else {
        // A 4-wide stroke on a radius of 4 covers 2 to 6, so the ring is as large as the disc.
        painter.setPen(QPen(colour, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 4, 4);
    }
}

}  // namespace

ZQSignerOrderItemView::ZQSignerOrderItemView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignerOrderItemView"));
}

void ZQSignerOrderItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    flipToYUp(painter, *this);
    const qreal midX = width() / 2.0;
    const qreal midY = height() / 2.0;
    const qreal maxY = height();
    drawNode(painter, QPointF(midX, maxY - 24), isLastIndex, themeColor("colorPrimary/base"));
    QPen dash(themeColor("colorPrimary/border2"), 2);
    dash.setDashPattern({1.5, 1.5});  // 3 on, 3 off at width 2
    painter.setPen(dash);
    if (isFirstIndex) {
        painter.drawLine(QPointF(midX, midY - 2), QPointF(midX, 0));
    } else if (isLastIndex) {
        painter.drawLine(QPointF(midX, midY + 13), QPointF(midX, maxY));
    } else {
        painter.drawLine(QPointF(midX, midY - 6), QPointF(midX, 0));
        painter.drawLine(QPointF(midX, midY + 15), QPointF(midX, maxY));
    }
}

ZQSignSignerOrderView::ZQSignSignerOrderView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

QList<int> ZQSignSignerOrderView::ringCentres(qreal height)
{
    const int maxY = int(std::trunc(height));
    QList<int> centres;
    if (maxY < 96)
        return centres;
    // A height of 200 gives (200 - 48) / 48 = 3 rings, at 80, 136 and 192.
    const int count = (maxY - 48) / 48;
    for (int i = 1; i <= count; ++i)
        centres.append(56 * i + 24);
    return centres;
}

void ZQSignSignerOrderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    flipToYUp(painter, *this);
    const qreal midX = width() / 2.0;
    const QColor primary = themeColor("colorPrimary/base");
    drawNode(painter, QPointF(midX, 24), true, primary);
    QPen dash(palette().color(QPalette::Disabled, QPalette::WindowText), 2);
    dash.setDashPattern({2.5, 2});  // 5 on, 4 off at width 2
    qreal previous = 24;
    for (const int centre : ringCentres(height())) {
        // Set again for each gap, since drawNode leaves its own pen on the painter.
        painter.setPen(dash);
        // Between the disc at 24 and a ring at 80 the strokes start at 30, 40, 50, 60 and 70, each
        // 3 long.
        for (qreal v = previous == 24 ? 30 : previous + 12; v < centre - 4; v += 10)
            painter.drawLine(QPointF(midX, v), QPointF(midX, v + 3));
        drawNode(painter, QPointF(midX, centre), false, primary);
        previous = centre;
    }
}
