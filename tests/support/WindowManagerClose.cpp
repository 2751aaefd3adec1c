/*
 * Delivers the close synchronously, so the window's answer is known on return; without a native
 * handle it is false.
 */
#include "support/WindowManagerClose.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

bool orlo::test::closeAsTheWindowManagerDoes(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    return handle && QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(handle);
}
