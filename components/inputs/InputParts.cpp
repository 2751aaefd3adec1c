#include "InputParts.h"

#include "base/ComponentOutline.h"

#include <QPainter>
#include <QPainterPath>

InputBox::InputBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InputBox::setLook(const QColor& fill, const QColor& border)
{
    fillColor = fill;
    borderColor = border;
    update();
}

void InputBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal top = squareTop ? 0 : cornerRadius, bottom = squareBottom ? 0 : cornerRadius;
    const QPainterPath path = roundedOutline(r, top, top, bottom, bottom);
    painter.fillPath(path, fillColor);
    if (borderWidth > 0)
        painter.strokePath(path, QPen(borderColor, borderWidth));
}

InputImageButton::InputImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void InputImageButton::paintEvent(QPaintEvent*)
{
    if (!image || image->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = image->deviceIndependentSize();
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), *image);
}

QRect placedForDirection(const QRect& rect, int parentWidth, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return rect;
    return QRect(parentWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

Qt::Alignment qtAlignment(ComponentTextAlignment alignment)
{
    switch (alignment) {
    case ComponentTextAlignment::left: return Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    case ComponentTextAlignment::right: return Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
    case ComponentTextAlignment::center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeading | Qt::AlignVCenter;
    }
}

void setFieldColors(QWidget* field, const QColor& text, const std::optional<QColor>& placeholder)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        if (placeholder)
            palette.setColor(group, QPalette::PlaceholderText, *placeholder);
    }
    field->setPalette(palette);
}
