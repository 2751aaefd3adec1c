#include "ComponentFloatingToolbar.h"

#include "base/ComponentShadowInfo.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ComponentFloatingToolbarProperty::ComponentFloatingToolbarProperty(ComponentState state, std::optional<QImage> icon)
    : state(state), icon(std::move(icon)), propertyInfo(std::make_shared<FloatingToolbarPropertyInfo>())
{
}

void ComponentLibrary::configFloatingToolbarComponent(ComponentFloatingToolbarProperty&) const {}

ComponentFloatingToolbar::ComponentFloatingToolbar(QWidget* parent) : ComponentBaseXibView(parent) {}

ComponentFloatingToolbar::~ComponentFloatingToolbar() { clearMonitor(); }

void ComponentFloatingToolbar::showWithPoint(QPointF point, QWidget* view)
{
    m_shadowInfo = ComponentLibrary::shared()->configShadowInfoWithKey(QString());
    if (m_shadowInfo->shadowColor) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(*m_shadowInfo->shadowColor);
        shadow->setOffset(m_shadowInfo->screenOffset());
        shadow->setBlurRadius(m_shadowInfo->shadowBlurRadius.value_or(0));
        setGraphicsEffect(shadow);
    }
    update();
    if (!view)
        return;
    if (parentWidget() != view)
        setParent(view);
    move(point.toPoint());
    show();
    raise();
    clearMonitor();
    addMonitor();
}

void ComponentFloatingToolbar::remove()
{
    hide();
    clearMonitor();
}

void ComponentFloatingToolbar::leftMouseDownAction()
{
    remove();
    if (auto* target = dynamic_cast<ComponentFloatingToolbarDelegate*>(delegate.data()))
        target->componentFloatingToolbarDidDismissWithGroup(this);
}

void ComponentFloatingToolbar::addMonitor()
{
    if (!m_localMonitor) {
        qApp->installEventFilter(this);
        m_localMonitor = true;
    }
    if (!m_globalMonitor) {
        // Presses that go to other programs are not seen here; the focus moving to another
        // program is, and stands for them.
        m_globalMonitor = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                leftMouseDownAction();
        });
    }
}

void ComponentFloatingToolbar::clearMonitor()
{
    if (m_localMonitor) {
        qApp->removeEventFilter(this);
        m_localMonitor = false;
    }
    if (m_globalMonitor) {
        disconnect(m_globalMonitor);
        m_globalMonitor = {};
    }
}

bool ComponentFloatingToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // Judged on the screen, so a press in another window never counts as inside.
            const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
            if (!isVisible() || !onScreen.contains(press->globalPosition().toPoint()))
                leftMouseDownAction();
        }
    }
    return false;
}

void ComponentFloatingToolbar::paintEvent(QPaintEvent* event)
{
    ComponentBaseXibView::paintEvent(event);
    if (!m_shadowInfo || !m_shadowInfo->color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = m_shadowInfo->cornerRadius.value_or(0);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, *m_shadowInfo->color);
}
