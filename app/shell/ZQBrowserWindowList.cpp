/*
 * Tracks browser windows through weak pointers, so being listed does not keep a controller alive.
 * Registration goes through add(), which calls remove() first and so also drops expired entries.
 * The queries lock these pointers and fall back on the controllers the window classes report,
 * which owned() turns from raw into shared pointers. makeNewWindow() creates a controller and
 * registers it in one step.
 */
#include "shell/ZQBrowserWindowList.h"

#include "tabs/HBBrowser.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"

#include <QApplication>
#include <QWidget>

ZQBrowserWindowList& ZQBrowserWindowList::shared()
{
    static ZQBrowserWindowList list;
    return list;
}

void ZQBrowserWindowList::add(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller)
{
    if (!controller)
        return;
    // Prevents duplicates; a controller added again moves to the end of the list.
    remove(controller.get());
    m_controllers.append(controller);
}

void ZQBrowserWindowList::remove(const HBBrowserWindowControllerProtocol* controller)
{
    // Expired entries go as well, so a null controller just clears those out.
    m_controllers.removeIf([controller](const std::weak_ptr<HBBrowserWindowControllerProtocol>& entry) {
        const std::shared_ptr<HBBrowserWindowControllerProtocol> held = entry.lock();
        return !held || held.get() == controller;
    });
}

namespace {
// The shared owner of a window controller: its browser holds it.
std::shared_ptr<HBBrowserWindowControllerProtocol> owned(const HBBrowserWindowControllerProtocol* controller)
{
    if (!controller || !controller->browser())
        return nullptr;
    std::shared_ptr<HBBrowserWindowControllerProtocol> held = controller->browser()->windowController();
    // The browser may hold another controller by now, and that one must not be returned in place
    // of the one asked for.
    return held.get() == controller ? held : nullptr;
}
}  // namespace

std::shared_ptr<HBBrowserWindowControllerProtocol> ZQBrowserWindowList::mainWindowController() const
{
    // A window that has begun to close takes no new files or tabs, though it is still there.
    if (std::shared_ptr<HBBrowserWindowControllerProtocol> main = m_main.lock(); main && !main->isClosing())
        return main;
    // Reached when no main controller is set, or when it is gone or closing.
    std::shared_ptr<HBBrowserWindowControllerProtocol> active = owned(HBBrowserWindowControllerProtocol::mainController());
    return active && !active->isClosing() ? active : nullptr;
}

QList<std::shared_ptr<HBBrowserWindowControllerProtocol>> ZQBrowserWindowList::windowControllers() const
{
    QList<std::shared_ptr<HBBrowserWindowControllerProtocol>> list;
    for (const std::weak_ptr<HBBrowserWindowControllerProtocol>& entry : m_controllers)
        if (const std::shared_ptr<HBBrowserWindowControllerProtocol> held = entry.lock())
            list.append(held);
    // Browser windows that did not register themselves, in the application's window order.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (std::shared_ptr<HBBrowserWindowControllerProtocol> held =
                owned(HBBrowserWindowControllerProtocol::controllerOfWindow(window));
            held && !list.contains(held))
            list.append(held);
    return list;
}

std::shared_ptr<HBBrowserWindowControllerProtocol> ZQBrowserWindowList::makeNewWindow()
{
    std::shared_ptr<HBBrowserWindowControllerProtocol> controller;
    if (m_maker) {
        controller = m_maker();
    } else {
        const std::shared_ptr<HBBrowser> browser = HBBrowser::browser();
        controller = HBBrowserWindowControllerProtocol::make(browser);
        // The link owned() relies on to find this controller later.
        browser->setWindowController(controller);
    }
    // A maker may return null, which add() ignores and the caller receives.
    add(controller);
    return controller;
}

bool ZQBrowserWindowList::isVisible(const HBBrowserWindowControllerProtocol& controller)
{
    const QWidget* window = controller.window();
    return window && window->isVisible();
}

bool ZQBrowserWindowList::isMiniaturized(const HBBrowserWindowControllerProtocol& controller)
{
    const QWidget* window = controller.window();
    return window && window->isMinimized();
}

void ZQBrowserWindowList::clear()
{
    // Forgets the windows but keeps the installed maker.
    m_controllers.clear();
    m_main.reset();
}
