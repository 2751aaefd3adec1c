#pragma once

#include <QList>

#include <functional>
#include <memory>

class HBBrowserWindowController;

// The application's browser windows as the document shell asks for them: the main window's
// controller and the others in window-list order. Registered controllers come first (held
// weakly), then every other browser window of the application.
class ZQBrowserWindowList {
public:
    static ZQBrowserWindowList& shared();

    void add(const std::shared_ptr<HBBrowserWindowController>& controller);
    void remove(const HBBrowserWindowController* controller);
    // The controller of the window the user works in (main window), when it is a browser window.
    void setMain(const std::shared_ptr<HBBrowserWindowController>& controller) { m_main = controller; }
    std::shared_ptr<HBBrowserWindowController> mainWindowController() const;
    QList<std::shared_ptr<HBBrowserWindowController>> windowControllers() const;

    // Makes a new browser with its window controller (no tabs yet); the browser window code
    // installs the maker of its own classes.
    using Maker = std::function<std::shared_ptr<HBBrowserWindowController>()>;
    void setNewWindowMaker(Maker maker) { m_maker = std::move(maker); }
    std::shared_ptr<HBBrowserWindowController> makeNewWindow();

    static bool isVisible(const HBBrowserWindowController& controller);
    static bool isMiniaturized(const HBBrowserWindowController& controller);

    void clear();

private:
    QList<std::weak_ptr<HBBrowserWindowController>> m_controllers;
    std::weak_ptr<HBBrowserWindowController> m_main;
    Maker m_maker;
};
