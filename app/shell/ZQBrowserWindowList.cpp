#include "shell/ZQBrowserWindowList.h"

#include "tabs/HBBrowser.h"
#include "browser/HBBrowserWindowController.h"

#include <QApplication>
#include <QWidget>

ZQBrowserWindowList& ZQBrowserWindowList::shared()
{
    static ZQBrowserWindowList list;
    return list;
}

void ZQBrowserWindowList::add(const std::shared_ptr<HBBrowserWindowController>& controller)
{
    if (!controller)
        return;
    remove(controller.get());
    m_controllers.append(controller);
}

void ZQBrowserWindowList::remove(const HBBrowserWindowController* controller)
{
    m_controllers.removeIf([controller](const std::weak_ptr<HBBrowserWindowController>& entry) {
        const std::shared_ptr<HBBrowserWindowController> held = entry.lock();
        return !held || held.get() == controller;
    });
}

namespace {
// The shared owner of a window controller: its browser holds it.
std::shared_ptr<HBBrowserWindowController> owned(const HBBrowserWindowController* controller)
{
    if (!controller || !controller->browser())
        return nullptr;
    std::shared_ptr<HBBrowserWindowController> held = controller->browser()->windowController();
    return held.get() == controller ? held : nullptr;
}
}  // namespace

std::shared_ptr<HBBrowserWindowController> ZQBrowserWindowList::mainWindowController() const
{
    if (std::shared_ptr<HBBrowserWindowController> main = m_main.lock())
        return main;
    return owned(HBBrowserWindowController::mainBrowserWindowController());
}

QList<std::shared_ptr<HBBrowserWindowController>> ZQBrowserWindowList::windowControllers() const
{
    QList<std::shared_ptr<HBBrowserWindowController>> list;
    for (const std::weak_ptr<HBBrowserWindowController>& entry : m_controllers)
        if (const std::shared_ptr<HBBrowserWindowController> held = entry.lock())
            list.append(held);
    // Browser windows that did not register themselves, in the application's window order.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (std::shared_ptr<HBBrowserWindowController> held =
                owned(HBBrowserWindowController::browserWindowControllerForWindow(window));
            held && !list.contains(held))
            list.append(held);
    return list;
}

std::shared_ptr<HBBrowserWindowController> ZQBrowserWindowList::makeNewWindow()
{
    std::shared_ptr<HBBrowserWindowController> controller;
    if (m_maker) {
        controller = m_maker();
    } else {
        const std::shared_ptr<HBBrowser> browser = HBBrowser::browser();
        controller = std::make_shared<HBBrowserWindowController>(browser);
        browser->setWindowController(controller);
    }
    add(controller);
    return controller;
}

bool ZQBrowserWindowList::isVisible(const HBBrowserWindowController& controller)
{
    const QWidget* window = controller.window();
    return window && window->isVisible();
}

bool ZQBrowserWindowList::isMiniaturized(const HBBrowserWindowController& controller)
{
    const QWidget* window = controller.window();
    return window && window->isMinimized();
}

void ZQBrowserWindowList::clear()
{
    m_controllers.clear();
    m_main.reset();
}
