#include "ComponentGroupWindow.h"

#include "ComponentGroup.h"

#include <QWindow>

namespace {
Qt::WindowFlags flagsFor(bool takesFocus)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                            Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
    if (!takesFocus)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

int levelOf(QWidget* window)
{
    const auto* group = qobject_cast<ComponentGroupWindow*>(window);
    return group ? group->level : 0;
}
}  // namespace

ComponentGroupWindow::ComponentGroupWindow(bool takesFocus, QWidget* parentWindow)
    : QWidget(nullptr, flagsFor(takesFocus)), m_takesFocus(takesFocus), m_content(new QWidget(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, !takesFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (parentWindow) {
        level = levelOf(parentWindow) + 1;
        winId();
        if (QWindow* parent = parentWindow->windowHandle())
            windowHandle()->setTransientParent(parent);
    }
}

void ComponentGroupWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
}

void ComponentGroupWindow::mouseMoveEvent(QMouseEvent*) {}

ComponentSubGroupWindow::ComponentSubGroupWindow(bool takesFocus, QWidget* parentWindow)
    : ComponentGroupWindow(takesFocus, parentWindow)
{
    level = kPopUpMenuLevel;
}
