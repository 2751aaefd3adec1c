#pragma once

#include <QList>

#include <functional>
#include <memory>

class HBBrowserWindowControllerProtocol;

// The application's browser windows as the document shell asks for them: the main window's
// controller and the others in window-list order. Registered controllers come first (held
// weakly), then every other browser window of the application.
class ZQBrowserWindowList {
public:
    static ZQBrowserWindowList& shared();

    void add(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller);
    void remove(const HBBrowserWindowControllerProtocol* controller);
    // The controller of the window the user works in (main window), when it is a browser window.
    void setMain(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller) { m_main = controller; }
    std::shared_ptr<HBBrowserWindowControllerProtocol> mainWindowController() const;
    QList<std::shared_ptr<HBBrowserWindowControllerProtocol>> windowControllers() const;

    // Makes a new browser with its window controller (no tabs yet); the browser window code
    // installs the maker of its own classes.
    using Maker = std::function<std::shared_ptr<HBBrowserWindowControllerProtocol>()>;
    void setNewWindowMaker(Maker maker) { m_maker = std::move(maker); }
    std::shared_ptr<HBBrowserWindowControllerProtocol> makeNewWindow();

    static bool isVisible(const HBBrowserWindowControllerProtocol& controller);
    static bool isMiniaturized(const HBBrowserWindowControllerProtocol& controller);

    void clear();

private:
    QList<std::weak_ptr<HBBrowserWindowControllerProtocol>> m_controllers;
    std::weak_ptr<HBBrowserWindowControllerProtocol> m_main;
    Maker m_maker;
};
