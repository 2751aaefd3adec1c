#include "ZQWindowExtensions.h"

#include "CustomAlertView.h"
#include "base/ZQBaseWindow.h"

#include <QMainWindow>

namespace ZQWindowExtensions {

QWidget* contentView(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* base = qobject_cast<ZQBaseWindow*>(window))
        return base->contentView();
    if (auto* main = qobject_cast<QMainWindow*>(window))
        return main->centralWidget();
    return window;
}

void removeWaitingView(QWidget* window)
{
    QWidget* content = contentView(window);
    if (!content)
        return;
    for (QObject* child : content->children())
        if (auto* veil = qobject_cast<WaitingView*>(child)) {
            delete veil;
            return;
        }
}

bool zq_isFullScreen(const QWidget* window)
{
    return window && (window->windowState() & Qt::WindowFullScreen);
}

}  // namespace ZQWindowExtensions
