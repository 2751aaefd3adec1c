/*
 * Draws a tab and its close button, and turns mouse input into calls on HBTabController. hitTest
 * decides whether a press belongs to the tab, using the sloped outline rather than the rectangle.
 * A left press is remembered and offered as a drag start, and its release then closes the tab or
 * performs its action. The hover and alert glows share one single-shot timer: adjustGlowValue
 * advances both by the time elapsed and starts the timer again until neither has anything left to
 * do.
 */
#include "tabstrip/HBTabView.h"

#include "tabstrip/HBTabController.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <cmath>

namespace {

double now()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// Stands for "no further step", in seconds; any delay below it starts the glow timer.
constexpr double kNoStep = 1000000;

}  // namespace

HoverButton::HoverButton(QWidget* parent) : QAbstractButton(parent)
{
    // Pointer-only, as on the tab strip of any browser: a key meant for the page never presses
    // a tab's close button.
    setFocusPolicy(Qt::NoFocus);
    setTrackingEnabled(true);
}

void HoverButton::setTrackingEnabled(bool enabled)
{
    m_tracking = enabled;
    setAttribute(Qt::WA_Hover, enabled);
    if (enabled)
        checkImageState();
}

void HoverButton::checkImageState()
{
    if (!m_tracking)
        return;
    // Asks where the pointer is now instead of relying on earlier events, as it may have left the
    // button while it was pressed.
    m_hoverState = underMouse() ? HoverStateMouseOver : HoverStateNone;
    update();
}

void HoverButton::mouseEntered()
{
    m_hoverState = HoverStateMouseOver;
    update();
}

void HoverButton::mouseExited()
{
    m_hoverState = HoverStateNone;
    update();
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (m_tracking)
        mouseEntered();
}

void HoverButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (m_tracking)
        mouseExited();
}

void HoverButton::mousePressEvent(QMouseEvent* event)
{
    m_hoverState = HoverStateMouseDown;
    update();
    QAbstractButton::mousePressEvent(event);
}

void HoverButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release, and emits the click, before the hover look is worked out
    // again.
    QAbstractButton::mouseReleaseEvent(event);
    checkImageState();
}

HoverCloseButton::HoverCloseButton(QWidget* parent) : HoverButton(parent)
{
    setAccessibleDescription(tr("Close"));
    setAccessibleName(tr("Close"));
    setCursor(Qt::ArrowCursor);
}

void HoverCloseButton::setUpDrawingPaths()
{
    const QPointF c = QRectF(rect()).center();
    m_circlePath = QPainterPath();
    m_circlePath.moveTo(c);
    // The radius follows the width: a button 16 wide gets a disc of radius 6.64.
    m_circlePath.addEllipse(c, 0.415 * width(), 0.415 * width());

    QPainterPath plus;
    // Two bars on a 16-unit grid, both centred on (8, 8): 3.5 + 9 / 2 = 8 and 7 + 2 / 2 = 8.
    plus.addRect(QRectF(3.5, 7, 9, 2));
    plus.addRect(QRectF(7, 3.5, 2, 9));
    // With the default odd-even rule, the square where the bars overlap would be a hole.
    plus.setFillRule(Qt::WindingFill);
    QTransform turn;
    // QTransform applies the last call first: the plus is moved to the origin, turned by 45
    // degrees into a cross, then moved to the button's centre.
    turn.translate(c.x(), c.y());
    turn.rotate(45);
    turn.translate(-8, -8);
    // Merges the bars into one outline, so the rim stroked in paintEvent doesn't run across the
    // middle.
    m_xPath = turn.map(plus).simplified();
    m_pathsMade = true;
}

void HoverCloseButton::paintEvent(QPaintEvent*)
{
    if (!m_pathsMade)
        setUpDrawingPaths();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int state = hoverState();
    if (state == HoverStateMouseOver || state == HoverStateMouseDown) {
        const qreal level = state == HoverStateMouseOver ? 0.565 : 0.396;
        painter.fillPath(m_circlePath, QColor::fromRgbF(level, level, level));
    }
    // On a light tab a plain white cross would vanish: without the disc it takes the inner
    // shadow's grey at full strength.
    if (state == HoverStateNone) {
        painter.fillPath(m_xPath, QColor::fromRgbF(0.45, 0.46, 0.49));
        return;
    }
    painter.fillPath(m_xPath, Qt::white);
    // The inner shadow: a soft grey rim inside the cross.
    painter.save();
    // The pen is centred on the outline, so the clip keeps only its inner half, 1.25 of the 2.5
    // width.
    painter.setClipPath(m_xPath);
    QPen rim(QColor::fromRgbF(0.15, 0.15, 0.15, 0.1));
    rim.setWidthF(2.5);
    painter.strokePath(m_xPath, rim);
    painter.restore();
}

HBTabView::HBTabView(QWidget* parent) : BackgroundGradientView(parent), m_glowTimer(new QTimer(this))
{
    setShowsDivider(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    m_glowTimer->setSingleShot(true);
    connect(m_glowTimer, &QTimer::timeout, this, &HBTabView::adjustGlowValue);
    setAccessibleName(QString());
}

HBTabView::~HBTabView() = default;

void HBTabView::setClosing(bool closing)
{
    m_isClosing = closing;
    // Keeps a second click from asking for another close. Setting closing back to false does not
    // connect the button again.
    if (closing && m_closeButton)
        m_closeButton->disconnect(SIGNAL(clicked(bool)));
}

bool HBTabView::sheetIsShown() const
{
    const QWidget* top = window();
    if (!top)
        return false;
    // The search covers all descendants, so isWindow() is needed to pass over dialogs embedded as
    // plain widgets.
    for (const QDialog* dialog : top->findChildren<QDialog*>()) {
        if (dialog->isVisible() && dialog->isWindow() && dialog->windowModality() != Qt::NonModal)
            return true;
    }
    return false;
}

QMenu* HBTabView::menu()
{
    if (m_isClosing || sheetIsShown() || !m_tabController)
        return nullptr;
    return m_tabController->menu();
}

bool HBTabView::canBeDragged() const
{
    return m_tabController && m_tabController->tabCanBeDragged(this);
}

void HBTabView::mouseEntered()
{
    if (m_moveCallback)
        m_moveCallback(true);
    m_isMouseInside = true;
    // Without this reset, the idle time since the last step would count as elapsed and the glow
    // would jump instead of fading in.
    resetLastGlowUpdateTime();
    adjustGlowValue();
}

void HBTabView::mouseExited()
{
    if (m_moveCallback)
        m_moveCallback(false);
    m_isMouseInside = false;
    // Holds the glow for 20 ms before it fades, so leaving and coming straight back causes no
    // flicker.
    m_hoverHoldEndTime = now() + 0.02;
    resetLastGlowUpdateTime();
    adjustGlowValue();
}

void HBTabView::mouseMoved(const QPoint& point)
{
    m_hoverPoint = point;
    update();
}

// Builds the tab's outline with its sloped sides. For a rectangle 200 by 36, H is 37 - 1 = 36, so
// each side curve spans 2 * 36 / 3 = 24 units and the flat top lies between them.
QPainterPath HBTabView::bezierPathForRect(const QRectF& rect)
{
    // Drawn y-up as the outline is defined, then turned into the view's y-down.
    const QRectF grown = rect.adjusted(-0.5, -0.5, 0.5, 0.5);
    const double x = grown.x();
    const double y = grown.y();
    const double w = grown.width();
    const double H = grown.height() - 1;
    const double left = x;
    const double right = x + w;
    const double bottom = y + 2;
    const double top = y + H;
    QPainterPath path;
    path.moveTo(left - 1, y);
    path.lineTo(left - 1, bottom);
    path.lineTo(left, bottom);
    path.cubicTo(left + H / 3, bottom, left + 2 * H / 3 - 3 * H / 8, top, left + 2 * H / 3, top);
    path.lineTo(right - 2 * H / 3, top);
    path.cubicTo(right - 2 * H / 3 + 3 * H / 8, top, right - H / 3, bottom, right, bottom);
    path.lineTo(right + 1, bottom);
    path.lineTo(right + 1, y);
    path.closeSubpath();
    // y-up about the rectangle's own span.
    QTransform flip(1, 0, 0, -1, 0, rect.top() + rect.bottom());
    return flip.map(path);
}

// Takes a point in the parent's coordinates, so callers map first. The close button is tested
// before the outline because it lies on top of it; null means the point is in a cut-off corner.
QWidget* HBTabView::hitTest(const QPoint& superviewPoint)
{
    const QPoint point = superviewPoint - pos();
    if (m_closeButton && m_closeButton->isVisibleTo(this) && m_closeButton->geometry().contains(point))
        return m_closeButton;
    // Half a pixel is added to test the pixel's centre rather than its corner.
    if (bezierPathForRect(QRectF(rect())).contains(QPointF(point) + QPointF(0.5, 0.5)))
        return this;
    return nullptr;
}

void HBTabView::mousePressEvent(QMouseEvent* event)
{
    if (!hitTest(mapToParent(event->position().toPoint()))) {
        // An ignored press goes on to the parent, so the corners outside the outline behave like
        // empty strip.
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // Accepting the press makes Qt send the release here too, which otherMouseUp needs for a
        // middle click.
        event->accept();
        return;
    }
    if (m_isClosing)
        return;
    const QPoint windowPoint = mapTo(window(), event->position().toPoint());
    // Kept in window coordinates, so a tab that moves within its window during the press doesn't
    // distort the distance measured at release.
    m_mouseDownPoint = windowPoint;
    if (m_closeButton && m_closeButton->isVisibleTo(this) && m_tabController &&
        m_tabController->inRapidClosureMode() && hitTest(mapToParent(event->position().toPoint())) == m_closeButton) {
        // Cleared before the click, so the release that follows finds no press in mouseUpLeft and
        // doesn't act a second time.
        m_mouseDownPoint.reset();
        m_closeButton->click();
        return;
    }
    if (m_tabController)
        m_tabController->maybeStartDrag(event, this);
}

void HBTabView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint viewPoint = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        mouseUpLeft(mapTo(window(), viewPoint));
        m_mouseDownPoint.reset();
    } else if (event->button() == Qt::MiddleButton) {
        otherMouseUp(viewPoint);
    }
}

void HBTabView::mouseUpLeft(const QPoint& windowPoint)
{
    // Acts only on a release whose press was recorded here.
    if (!m_tabController || !m_mouseDownPoint)
        return;
    const QPoint delta = windowPoint - *m_mouseDownPoint;
    const double distanceSquared = double(delta.x()) * delta.x() + double(delta.y()) * delta.y();
    const QPoint inSuperview = mapToParent(mapFrom(window(), windowPoint));
    // 6.25 is 2.5 squared, which avoids a square root: a slip of (2, 1) gives 5 and still closes
    // the tab, (2, 2) gives 8 and does not.
    if (m_closeButton && m_closeButton->isVisibleTo(this) && distanceSquared <= 6.25 &&
        m_tabController->inRapidClosureMode() && hitTest(inSuperview) == m_closeButton) {
        m_tabController->closeTab();
        return;
    }
    m_tabController->performAction(this);
}

void HBTabView::otherMouseUp(const QPoint& viewPoint)
{
    if (m_isClosing || !m_tabController)
        return;
    if (hitTest(mapToParent(viewPoint)))
        m_tabController->closeTab();
}

void HBTabView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* tabMenu = menu();
    if (!tabMenu) {
        event->accept();
        return;
    }
    // The menu is deleted after use, so the controller's menu() must return one that this view may
    // dispose of.
    m_menu = tabMenu;
    tabMenu->exec(event->globalPos());
    if (m_menu)
        m_menu->deleteLater();
}

bool HBTabView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        if (m_tabController && window())
            m_tabController->updateTitleColor();
    }
    return BackgroundGradientView::event(event);
}

void HBTabView::startAlert()
{
    // The alert phases are 0 idle, 1 rising, 2 holding at full and 3 fading. Starting works only
    // from idle, so repeated calls don't restart a running glow.
    if (m_alertState == 0) {
        m_alertState = 1;
        resetLastGlowUpdateTime();
        adjustGlowValue();
    }
}

void HBTabView::cancelAlert()
{
    if (m_alertState != 0) {
        // Skips to the fade from whatever level the glow has reached, after a hold of 25 ms.
        m_alertState = 3;
        m_alertHoldEndTime = now() + 0.025;
        resetLastGlowUpdateTime();
        adjustGlowValue();
    }
}

void HBTabView::resetLastGlowUpdateTime()
{
    m_lastGlowUpdate = now();
}

double HBTabView::timeElapsedSinceLastGlowUpdate() const
{
    return now() - m_lastGlowUpdate;
}

// One step for both glows: each moves by the time elapsed, not by a fixed amount, so late timer
// events don't slow the fade. The earlier of the two wanted delays starts the timer.
void HBTabView::adjustGlowValue()
{
    const double elapsed = timeElapsedSinceLastGlowUpdate();
    const double current = now();
    double next = kNoStep;

    if (m_isMouseInside) {
        if (m_hoverAlpha < 1) {
            // Full after 0.2 s: a 25 ms step adds 0.125, so about eight steps from zero.
            m_hoverAlpha = std::min(1.0, m_hoverAlpha + elapsed / 0.2);
            next = 0.025;
        }
    } else if (current < m_hoverHoldEndTime) {
        // Nothing changes during the hold, so a single wait to its end is enough.
        next = std::min(kNoStep, m_hoverHoldEndTime - current);
    } else if (m_hoverAlpha > 0) {
        // Fades at half the speed of the rise: 25 ms takes off 0.0625.
        m_hoverAlpha = std::max(0.0, m_hoverAlpha - elapsed / 0.4);
        next = 0.025;
    }

    double candidate = kNoStep;
    switch (m_alertState) {
    case 0:
        break;
    case 1:
        m_alertAlpha = std::min(1.0, m_alertAlpha + elapsed / 0.4);
        if (m_alertAlpha >= 1) {
            m_alertState = 2;
            m_alertHoldEndTime = current + 0.4;
            candidate = 0.4;
        } else {
            candidate = 0.025;
        }
        break;
    case 2:
    case 3:
        if (m_alertAlpha <= 0) {
            // The fade is over; no delay is asked for, so the alert alone no longer keeps the
            // timer running.
            m_alertState = 0;
        } else if (current < m_alertHoldEndTime) {
            next = std::min(next, m_alertHoldEndTime - current);
        } else {
            if (m_alertState == 2)
                m_alertState = 3;
            else
                m_alertAlpha = std::max(0.0, m_alertAlpha - elapsed / 0.4);
            candidate = 0.025;
        }
        break;
    default:
        Q_ASSERT_X(false, "HBTabView::adjustGlowValue", "unknown alert phase");
        break;
    }
    if (candidate < next)
        next = candidate;

    if (next < kNoStep)
        m_glowTimer->start(int(std::ceil(next * 1000)));
    // The next step must measure from here, or this step's time would be counted twice.
    resetLastGlowUpdateTime();
    update();
}

void HBTabView::setLook(const QColor& fill, const QColor& border, double topRadius)
{
    m_fill = fill;
    m_border = border;
    m_topRadius = topRadius;
    update();
}

QString HBTabView::accessibleTitle() const
{
    return m_tabController ? m_tabController->title() : QString();
}

void HBTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    // Caps the radius so that the corner curves never reach below the middle of a low tab.
    const double r = std::min(m_topRadius, area.height() / 2);
    // Only the two top corners are rounded.
    QPainterPath shape;
    shape.moveTo(area.left(), area.bottom());
    shape.lineTo(area.left(), area.top() + r);
    // Starts at the left point of the corner circle (180 degrees) and turns clockwise to its top.
    shape.arcTo(QRectF(area.left(), area.top(), 2 * r, 2 * r), 180, -90);
    shape.lineTo(area.right() - r, area.top());
    shape.arcTo(QRectF(area.right() - 2 * r, area.top(), 2 * r, 2 * r), 90, -90);
    shape.lineTo(area.right(), area.bottom());
    shape.closeSubpath();
    if (m_fill.isValid())
        painter.fillPath(shape, m_fill);
    if (m_border.isValid() && m_border.alpha() > 0) {
        painter.setPen(QPen(m_border, 1));
        // The half-pixel shift puts the one-pixel border on pixel centres, which keeps straight
        // edges sharp under antialiasing.
        painter.drawPath(shape.translated(0.5, 0.5));
    }
}
