/*
 * Draws one text in a widget and measures it with the library's own text measuring. The setters
 * store a value and ask for a repaint; they do not resize the widget, so an owner that wants it to
 * fit reads fittingSize again after changing the text or font. Measuring and painting must use the
 * same font and inset.
 */
#include "ComponentTextLabel.h"

#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

ComponentTextLabel::ComponentTextLabel(QWidget* parent) : QWidget(parent), m_color(Qt::black), m_font(font())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ComponentTextLabel::setStringValue(const QString& text)
{
    m_text = text;
    update();
}

void ComponentTextLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void ComponentTextLabel::setLabelFont(const QFont& font)
{
    m_font = font;
    update();
}

void ComponentTextLabel::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    update();
}

void ComponentTextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

// Rounds up to whole pixels before adding the inset: a text of 40.2 by 15.5 needs 45 by 16.
QSizeF ComponentTextLabel::fittingSize() const
{
    const QSizeF text = ComponentLibrary::sizeOfString(m_text, m_font, std::numeric_limits<float>::max(), 0, 0);
    return QSizeF(std::ceil(text.width()) + 2 * kInset, std::ceil(text.height()));
}

void ComponentTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QRectF box = QRectF(rect()).adjusted(kInset, 0, -kInset, 0);
    const bool wraps = m_lineBreakMode == LineBreakMode::byWordWrapping || m_lineBreakMode == LineBreakMode::byCharWrapping;
    // The wrapping modes lay the text out over several lines and never reach the eliding below.
    if (wraps) {
        const int flags = int(m_alignment) | (m_lineBreakMode == LineBreakMode::byWordWrapping ? Qt::TextWordWrap
                                                                                               : Qt::TextWrapAnywhere);
        painter.drawText(box, flags, m_text);
        return;
    }
    Qt::TextElideMode elide = Qt::ElideNone;
    if (m_lineBreakMode == LineBreakMode::byTruncatingHead)
        elide = Qt::ElideLeft;
    else if (m_lineBreakMode == LineBreakMode::byTruncatingTail)
        elide = Qt::ElideRight;
    else if (m_lineBreakMode == LineBreakMode::byTruncatingMiddle)
        elide = Qt::ElideMiddle;
    // The half pixel of slack keeps a text that just fits from being cut by a rounding difference.
    // Clipping leaves ElideNone in place, so the text comes back whole and the box cuts it.
    const QString shown = QFontMetricsF(m_font).elidedText(m_text, elide, box.width() + 0.5);
    painter.drawText(box, int(m_alignment) | Qt::TextSingleLine, shown);
}
