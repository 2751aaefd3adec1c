/*
 * Draws an optional text centred in the widget and passes mouse presses and releases to one
 * callback. Painting and textRect() share textFont() and the same alignment flags; they must stay
 * alike, or the drawn text would no longer fit the measured rectangle. Nothing is drawn without a
 * text.
 */
#include "annotations/list/ZQFilterAuthorLabel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

ZQFilterAuthorLabel::ZQFilterAuthorLabel(QWidget* parent) : QWidget(parent)
{
    // The tracking area over the whole view: hover follows the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

QFont ZQFilterAuthorLabel::textFont()
{
    QFont font;
    font.setPointSizeF(13);
    return font;
}

QRectF ZQFilterAuthorLabel::textRect() const
{
    if (!stringValue)
        return {};
    // With no real edge to wrap at, the text is measured on one line unless it holds line breaks
    // itself.
    const qreal unbounded = std::numeric_limits<float>::max();
    const QSizeF size = QFontMetricsF(textFont())
                            .boundingRect(QRectF(0, 0, unbounded, unbounded),
                                          Qt::AlignHCenter | Qt::TextWrapAnywhere, *stringValue)
                            .size();
    // In a view 100 wide, a text 140 wide starts at (100 - 140) / 2 = -20 and ends at 120.
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ZQFilterAuthorLabel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!stringValue)
        return;
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(textColor.value_or(QColor(Qt::white)));
    painter.drawText(textRect(), Qt::AlignHCenter | Qt::TextWrapAnywhere, *stringValue);
}

void ZQFilterAuthorLabel::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler ignores the event, so the press also travels on to the parent widget.
    QWidget::mousePressEvent(event);
    if (mouseDownCallback)
        mouseDownCallback(true);
}

void ZQFilterAuthorLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (mouseDownCallback)
        mouseDownCallback(false);
}
