/*
 * Turns mouse and touchpad input into smoothed strokes, collected in one path and painted over an
 * optional picture. Outside trackpad mode, left-button points go to the subclass through
 * strokeBegan and strokeMoved. In trackpad mode, real touches and the relative pen moved by the
 * mouse both go through touchBegan, touchMoved and touchEnded, which feed the shared smoother.
 * That mode holds the mouse and keyboard grabs, so leaving it must pass through restoreCursor.
 */
#include "stamps/ZQSignaturePad.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

ZQSignaturePad::ZQSignaturePad(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held too, because in trackpad mode they carry the pen to
    // where the next stroke starts.
    setMouseTracking(true);
}

ZQSignaturePad::~ZQSignaturePad()
{
    // The grabs and the blank cursor must not outlast the pad.
    if (m_cursorIsHidden)
        restoreCursor();
}

void ZQSignaturePad::setDrawColor(const QColor& color)
{
    m_drawColor = color;
    update();
}

void ZQSignaturePad::setStrokeRadius(double radius)
{
    m_strokeRadius = radius;
    update();
}

void ZQSignaturePad::setIsAcceptsTouch(bool on)
{
    m_isAcceptsTouch = on;
    if (on) {
        // Switching on twice must not send the pen back to its corner or take the grabs again.
        if (m_cursorIsHidden)
            return;
        // The pen starts 5 pixels in from the lower-left corner: (5, 195) in a pad 200 high.
        m_relativePen = QPointF(5, height() - 5);
        hideCursor();
    } else {
        restoreCursor();
    }
}

void ZQSignaturePad::hideCursor()
{
    setCursor(Qt::BlankCursor);
    // With the mouse grabbed, moves and the release still arrive when the pointer is over another
    // widget. The keyboard grab brings the key that ends the mode to keyPressEvent.
    grabMouse(Qt::BlankCursor);
    grabKeyboard();
    setFocus(Qt::OtherFocusReason);
    m_cursorIsHidden = true;
}

void ZQSignaturePad::restoreCursor()
{
    releaseMouse();
    releaseKeyboard();
    unsetCursor();
    m_relativeDrawing = false;
    m_cursorIsHidden = false;
    // Wayland lets no program move the pointer; elsewhere it comes back at the lower-left corner.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QCursor::setPos(mapToGlobal(QPoint(0, height())));
}

QRectF ZQSignaturePad::imageFrameInRect(const QRectF& rect) const
{
    if (!m_drawImage || m_drawImage->isNull())
        return {};
    const QSizeF image = m_drawImage->deviceIndependentSize();
    const double W = rect.width(), H = rect.height(), w = image.width(), h = image.height();
    QSizeF size(w, h);
    // For a 400 × 200 rectangle, a 100 × 50 picture keeps its size and lands at (150, 75). A 1000
    // × 250 one is relatively wider (4 against 2), so its width is fitted: 400 × 100 at (0, 50).
    if (!(W > w && H > h))
        size = (w / h > W / H) ? QSizeF(W, h * W / w) : QSizeF(w * H / h, H);
    return QRectF(QPointF((W - size.width()) * 0.5, (H - size.height()) * 0.5), size);
}

void ZQSignaturePad::strokeInto(QPainter& painter, const QPainterPath& path, const QColor& color, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2 * radius, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // The strokes are open curves; with a brush, Qt would fill the area each one spans.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void ZQSignaturePad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_drawImage && !m_drawImage->isNull())
        painter.drawImage(imageFrameInRect(rect()), *m_drawImage);
    strokeInto(painter, m_bezierPath, m_drawColor, m_strokeRadius);
}

void ZQSignaturePad::appendCurve(const ZQStrokeSmoother::Curve& curve)
{
    // Each curve starts a subpath of its own, at the point where the previous curve of the stroke
    // ended. The pen's round caps cover the seam.
    m_bezierPath.moveTo(curve.from);
    m_bezierPath.cubicTo(curve.c1, curve.c2, curve.to);
}

void ZQSignaturePad::strokeEnded()
{
    for (const QPointF& p : m_smoother.tail())
        m_bezierPath.moveTo(p);
    update();
}

void ZQSignaturePad::touchBegan(QPointF p)
{
    m_smoother.start(p);
    update();
}

void ZQSignaturePad::touchMoved(QPointF p)
{
    // After the start point p0, the next three points return nothing and the fourth, p4, gives a
    // curve from p0 that ends midway between p2 and p4: with x of 20 and 40, at 30. That end and
    // p4 stay in the buffer, so three more points make the next curve. Only a new curve needs a
    // repaint.
    if (const auto curve = m_smoother.add(p)) {
        appendCurve(*curve);
        update();
    }
}

void ZQSignaturePad::touchEnded() { strokeEnded(); }

QPointF ZQSignaturePad::touchPosition(const QTouchEvent& event, const QEventPoint& point) const
{
    // The whole touchpad maps onto the whole pad where the platform reports where on the
    // touchpad the finger is; elsewhere the touch's own position is all there is.
    const QPointingDevice* device = event.pointingDevice();
    if (device && device->capabilities().testFlag(QInputDevice::Capability::NormalizedPosition)) {
        const QPointF normalized = point.normalizedPosition();
        // Normalized positions run from 0 to 1, so (0.5, 0.25) becomes (200, 50) in a 400 × 200
        // pad.
        return QPointF(normalized.x() * width(), normalized.y() * height());
    }
    return point.position();
}

void ZQSignaturePad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (m_isAcceptsTouch) {
        m_relativeDrawing = true;
        // The stroke starts at the pen and not at the event's position, since the pointer itself
        // is held in the centre.
        touchBegan(m_relativePen);
        return;
    }
    strokeBegan(event->position());
}

void ZQSignaturePad::mouseMoveEvent(QMouseEvent* event)
{
    if (m_isAcceptsTouch) {
        // Relative trackpad mode: the pointer is held in the pad's centre and its motion moves
        // the pen, kept inside the pad.
        const QPoint centre = mapToGlobal(rect().center());
        // Putting the pointer back causes a move event of its own; the flag drops the next move so
        // that the jump is not taken for motion.
        if (m_warping) {
            m_warping = false;
            return;
        }
        const QPointF delta = event->globalPosition() - QPointF(centre);
        if (delta.isNull())
            return;
        // Motion past an edge is discarded, not saved up: in a pad 300 wide, 295 + 12 stops at
        // 300, and the first move back shows at once.
        m_relativePen.setX(std::clamp(m_relativePen.x() + delta.x(), 0.0, double(width())));
        m_relativePen.setY(std::clamp(m_relativePen.y() + delta.y(), 0.0, double(height())));
        if (m_relativeDrawing)
            touchMoved(m_relativePen);
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            m_warping = true;
            QCursor::setPos(centre);
        }
        return;
    }
    // A move event has no button of its own, so the held buttons are asked. Moves without the left
    // button draw nothing.
    if (event->buttons() & Qt::LeftButton)
        strokeMoved(event->position());
}

void ZQSignaturePad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (m_isAcceptsTouch) {
        if (m_relativeDrawing)
            touchEnded();
        m_relativeDrawing = false;
        return;
    }
    strokeEnded();
}

void ZQSignaturePad::keyPressEvent(QKeyEvent* event)
{
    if (m_isAcceptsTouch && keyEndsTouchMode(*event)) {
        // The mode is left first, so the grabs are already released when the subclass is told.
        setIsAcceptsTouch(false);
        touchModeFinishedByKey();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZQSignaturePad::enterEvent(QEnterEvent* event)
{
    if (window())
        setFocus(Qt::MouseFocusReason);
    update();
    QWidget::enterEvent(event);
}

bool ZQSignaturePad::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: break;
    default: return QWidget::event(event);
    }
    auto* touch = static_cast<QTouchEvent*>(event);
    if (!m_isAcceptsTouch)
        return QWidget::event(event);
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        strokeEnded();
        m_activeTouch.reset();
        update();
        return true;
    }
    if (event->type() == QEvent::TouchBegin) {
        for (const QEventPoint& point : touch->points()) {
            if (point.state() != QEventPoint::Pressed)
                continue;
            // Only the first pressed finger is followed. Fingers added later arrive in updates
            // under other ids and are skipped there.
            m_activeTouch = point.id();
            touchBegan(touchPosition(*touch, point));
            if (!m_cursorIsHidden)
                hideCursor();
            break;
        }
        return true;
    }
    bool ended = event->type() == QEvent::TouchEnd;
    for (const QEventPoint& point : touch->points()) {
        if (!m_activeTouch || point.id() != *m_activeTouch)
            continue;
        if (point.state() == QEventPoint::Updated)
            touchMoved(touchPosition(*touch, point));
        else if (point.state() == QEventPoint::Released)
            ended = true;
    }
    // The stroke ends when the followed finger lifts, even if others stay down. Clearing the id
    // first means the TouchEnd that comes later finds no active touch and does not end the stroke
    // twice.
    if (ended && m_activeTouch) {
        m_activeTouch.reset();
        touchEnded();
    }
    return true;
}
