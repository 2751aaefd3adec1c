/*
 * Turns Qt pointer events into calls of the std::function members of two widgets. ZQHoverView
 * merely reports, while ZQBox first changes its fill and then calls back, so a callback can
 * override the colour just set. Both renew a tracking-area record on resize; it describes the
 * bounds, and the event handlers here do not consult it. Two helpers keep a widget's opacity in
 * its graphics effect.
 */
#include "ZQHoverViews.h"

#include "tools/ZQColorText.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <atomic>

std::optional<ZQHoverAction> ZQHoverActionFromRaw(int raw)
{
    // The cast below sees declared values alone; 0 or 4, for instance, gives none.
    if (raw < 1 || raw > 3)
        return std::nullopt;
    return static_cast<ZQHoverAction>(raw);
}

ZQTrackingArea ZQTrackingArea::over(const QRect& bounds)
{
    static std::atomic<int> serial{0};
    // The counter is shared by all areas and atomic, so two areas made here get different serials,
    // starting from 1.
    return ZQTrackingArea{bounds, kEnteredExitedMovedAlways, ++serial};
}

void ZQSetViewAlpha(QWidget* view, qreal alpha)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // An opacity effect already present is reused. One of another kind is replaced, and Qt deletes
    // it, since a widget holds a single graphics effect.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

qreal ZQViewAlpha(const QWidget* view)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

ZQHoverView::ZQHoverView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events just while a button is held, and hovering would
    // report no moves.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void ZQHoverView::updateTrackingAreas()
{
    m_area = ZQTrackingArea::over(rect());
}

void ZQHoverView::enterEvent(QEnterEvent* event)
{
    event->accept();
    if (hoverAction)
        hoverAction(this, ZQHoverAction::enter);
}

void ZQHoverView::leaveEvent(QEvent* event)
{
    event->accept();
    if (hoverAction)
        hoverAction(this, ZQHoverAction::exit);
}

void ZQHoverView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (hoverAction)
        hoverAction(this, ZQHoverAction::move);
}

void ZQHoverView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTrackingAreas();
}

ZQBox::ZQBox(QWidget* parent)
    : QFrame(parent), dottedLineColor(ZQColorText::zq_color(QStringLiteral("#68ACF8"), 1))
{
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
}

void ZQBox::setFillColor(const QColor& color)
{
    // Skips the repaint when hover or press sets the colour already shown.
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    update();
}

void ZQBox::updateTrackingAreas()
{
    // Unchanged bounds keep the area and its serial, whereas ZQHoverView takes a new serial on
    // each call.
    if (m_area && !m_area->rect.isEmpty() && m_area->rect == rect())
        return;
    m_area = ZQTrackingArea::over(rect());
}

void ZQBox::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    // Turning canHover off stops the colour change and the callback together.
    if (!canHover)
        return;
    if (hoverColor)
        setFillColor(*hoverColor);
    if (moveCallback)
        moveCallback(true, this);
}

void ZQBox::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!canHover)
        return;
    if (defaultColor)
        setFillColor(*defaultColor);
    if (moveCallback)
        moveCallback(false, this);
}

void ZQBox::mousePressEvent(QMouseEvent* event)
{
    // Right presses never reach press(), so they neither apply clickColor nor call downCallback;
    // other buttons all count as a click.
    if (event->button() == Qt::RightButton) {
        QFrame::mousePressEvent(event);
        if (canRightClick && rightDownCallback)
            rightDownCallback(true, this, event);
        return;
    }
    press(event, 1);
}

// Qt delivers the second press of a double-click here, in place of a press with click count 2.
void ZQBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        mousePressEvent(event);
        return;
    }
    press(event, 2);
}

void ZQBox::press(QMouseEvent* event, int clickCount)
{
    QFrame::mousePressEvent(event);
    if (!canClick)
        return;
    if (clickColor)
        setFillColor(*clickColor);
    // A double-click arrives as press, release, second press, release. With canDoubleClick off,
    // the second press is one more downCallback(true); with it on, doubleCallback runs instead,
    // though both releases still call downCallback(false).
    if (!canDoubleClick || clickCount == 1) {
        if (downCallback)
            downCallback(true, this, event);
    } else if (clickCount >= 2 && doubleCallback) {
        doubleCallback(true, this);
    }
}

void ZQBox::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton || !canClick)
        return;
    // The fill goes back if clickColor had changed it, and to defaultColor even while the pointer
    // is still inside.
    if (clickColor && defaultColor)
        setFillColor(*defaultColor);
    if (downCallback)
        downCallback(false, this, event);
}

void ZQBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateTrackingAreas();
}

void ZQBox::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QFrame::paintEvent opens its own, as a widget
        // allows one active painter at a time.
        QPainter painter(this);
        if (m_fillColor.alpha() > 0 && cornerRadius > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_fillColor);
            painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        } else if (m_fillColor.alpha() > 0) {
            painter.fillRect(rect(), m_fillColor);
        }
    }
    QFrame::paintEvent(event);
    if (!isDottedLine)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), dottedLineRadius, dottedLineRadius);
    QPen pen(dottedLineColor, dottedLineWidth);
    QList<qreal> dashes;
    for (size_t i = 0; i < 3; ++i) {
        // Qt's dash lengths are in line widths; the box's are in points. Qt also wants pairs,
        // so the three lengths repeat to an even pattern, as a three-value dash does.
        const qreal length = i < lineDash.size() ? lineDash[i] : 3;
        // A length of 3 with a line width of 2 becomes 1.5 widths, still 3 points on screen. The
        // 0.01 floor avoids dividing by a zero width.
        dashes << length / std::max<qreal>(dottedLineWidth, 0.01);
    }
    // Lengths 4, 2, 3 give dash 4, gap 2, dash 3, gap 4, dash 2, gap 3, so dashes and gaps swap
    // lengths in the second half.
    dashes << dashes[0] << dashes[1] << dashes[2];
    pen.setDashPattern(dashes);
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.strokePath(path, pen);
}
