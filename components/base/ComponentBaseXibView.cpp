/*
 * Drives a component's hover tooltip and passes pointer events on to overridable handlers. Qt's
 * enter, leave, move, press and release events each end in a plain method such as mouseEntered,
 * which subclasses extend. Entering starts a delayed task that shows the bubble; leaving cancels
 * the task, hides the bubble and starts the countdown that ends the shared tooltip mode in
 * ComponentManager. The free functions at the end shift a view's global rectangle where the
 * screen's visible area stops short of its bottom.
 */
#include "ComponentBaseXibView.h"

#include "ComponentManager.h"
#include "ComponentToolTip.h"
#include "theme/ComponentLibrary.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {
// Deleter of m_toolTipView: the bubble leaves the view hierarchy before it is destroyed. Passing
// it as a function lets the header hold the pointer with the bubble type only declared.
void deleteToolTip(ComponentToolTip* bubble)
{
    if (bubble) {
        bubble->removeFromSuperview();
        delete bubble;
    }
}
}  // namespace

ComponentBaseXibView::ComponentBaseXibView(QWidget* parent)
    : QWidget(parent), m_toolTipView(nullptr, &deleteToolTip)
{
    // The store must observe appearance changes before any component does.
    ComponentLibrary::shared();
    // Without tracking, Qt sends move events only while a button is held, and mouseMoved would
    // miss plain hovering.
    setMouseTracking(true);
    contentView = new QWidget(this);
    contentView->setGeometry(rect());
    // The callback captures this, so the token is kept as a member and goes with the view. The
    // call is virtual and reaches the subclass's uiThemeChanged.
    m_themeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { uiThemeChanged(); });
}

ComponentBaseXibView::~ComponentBaseXibView() = default;

void ComponentBaseXibView::setToolTip(const std::optional<QString>& text) { toolTipString = text; }

std::optional<QString> ComponentBaseXibView::toolTip() const { return toolTipString; }

bool ComponentBaseXibView::tooltipEnable() { return true; }

void ComponentBaseXibView::uiThemeChanged() {}

void ComponentBaseXibView::configProperty(bool) {}

ComponentToolTip* ComponentBaseXibView::toolTipView() const { return m_toolTipView.get(); }

bool ComponentBaseXibView::hasPendingToolTip() const { return m_workItem && m_workItem->isPending(); }

bool ComponentBaseXibView::isBubbleShown() const { return m_toolTipView && m_toolTipView->isInViewHierarchy(); }

void ComponentBaseXibView::showToolTips(bool)
{
    // Checked again here because the text may have changed or been cleared while the delay ran.
    if (!toolTipString || toolTipString->isEmpty() || !tooltipEnable())
        return;
    const QPoint anchor = mapToGlobal(QPoint(0, 0));
    // Emptied first so that the old bubble is taken down before the new one is constructed; a
    // single reset would build the new one first.
    m_toolTipView.reset();
    m_toolTipView.reset(new ComponentToolTip);
    auto record = std::make_shared<ComponentTooltipProperty>(ComponentPositionType::bottomCenter, *toolTipString,
                                                             std::nullopt, 304);
    m_toolTipView->setProperties(record);  // resolves the bubble's style and lays it out
    // Centred over the view, the bubble's lower edge on the view's top edge.
    const QPointF point(anchor.x() + width() * 0.5 - m_toolTipView->width() * 0.5, anchor.y());
    // Needs the width set by the layout above: a view at x 100, 80 wide, with a bubble 120 wide
    // gives 100 + 40 - 60 = 80.
    m_toolTipView->showWithPoint(point, this);
}

void ComponentBaseXibView::hideToolTips()
{
    // The bubble is only taken down, not deleted; toolTipView() still returns it until the next
    // show replaces it.
    if (isBubbleShown())
        m_toolTipView->removeFromSuperview();
}

void ComponentBaseXibView::mouseEntered()
{
    if (toolTipString && !toolTipString->isEmpty()) {
        // A new hover replaces the pending one.
        const int delay = ComponentManager::manager()->isTooltipMode ? 10 : 350;
        m_workItem = std::make_unique<orlo::DelayedTask>(delay, [this] { showToolTips(false); });
        ComponentManager::manager()->cancelToolTipModeCall();
    }
    if (mouseStateHandle)
        mouseStateHandle(this, ComponentMouseState::entered);
}

void ComponentBaseXibView::mouseMoved()
{
    if (mouseStateHandle)
        mouseStateHandle(this, ComponentMouseState::moved);
}

void ComponentBaseXibView::mouseExited()
{
    if (toolTipString && !toolTipString->isEmpty()) {
        // Cancelled before hiding, so that no bubble appears once the pointer has left.
        if (m_workItem)
            m_workItem->cancel();
        hideToolTips();
        ComponentManager::manager()->callToolTipModeWithDelay();
    }
    if (mouseStateHandle)
        mouseStateHandle(this, ComponentMouseState::exited);
}

void ComponentBaseXibView::mouseDown(QMouseEvent*)
{
    // A pending tooltip is not cancelled: it still appears after its delay.
    hideToolTips();
}

void ComponentBaseXibView::mouseUp(QMouseEvent*) {}

bool ComponentBaseXibView::event(QEvent* event)
{
    // The desktop's own tooltip never shows: tooltips are component bubbles.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

void ComponentBaseXibView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void ComponentBaseXibView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseExited();
}

void ComponentBaseXibView::mouseMoveEvent(QMouseEvent* event)
{
    mouseMoved();
    event->accept();
}

void ComponentBaseXibView::mousePressEvent(QMouseEvent* event)
{
    // Taking the press keeps the release on this component, where its click completes.
    event->accept();
    // Runs after accept(), so an override can still call ignore() to pass the press to the parent.
    mouseDown(event);
}

void ComponentBaseXibView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    mouseUp(event);
}

void ComponentBaseXibView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the content view, so it is fitted to the component by hand on every
    // resize.
    contentView->setGeometry(rect());
}

QRect viewFrameInScreenVisibleFrame(const QRect& globalBounds, const QRect& screenFrame, const QRect& visibleFrame)
{
    QRect result = globalBounds;
    // Measured from the bottom, as the placement rule was made for a y-up screen.
    const int frameBottom = screenFrame.y() + screenFrame.height();
    const int visibleBottom = visibleFrame.y() + visibleFrame.height();
    // Screen height 1080, visible height 1040 from y 0: the bottoms differ and the shift is
    // -((1040 - 1080) + 30) = 10, downwards. With the visible part starting at y 40 both bottoms
    // are 1080 and nothing moves.
    if (frameBottom != visibleBottom)
        result.translate(0, -((visibleFrame.height() - screenFrame.height()) + 30));
    return result;
}

QRect viewFrameInScreenVisibleFrame(const QWidget* view)
{
    const QRect bounds(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return bounds;
    return viewFrameInScreenVisibleFrame(bounds, screen->geometry(), screen->availableGeometry());
}
