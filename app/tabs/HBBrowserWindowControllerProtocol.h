#pragma once

#include <functional>
#include <memory>

class HBBrowser;
class QWidget;

// What the tab model, the shell and the documents ask of the controller of a browser window.
// The controller's class (`HBBrowserWindowController`) belongs to the browser window, above
// them: it implements this and supplies how controllers are made and found.
class HBBrowserWindowControllerProtocol {
public:
    virtual ~HBBrowserWindowControllerProtocol() = default;

    virtual QWidget* window() const = 0;
    virtual void showWindow() = 0;
    // Hides the window and lets the browser go.
    virtual void close() = 0;
    // Whether the window has begun to close for good: hidden, its tabs going, the close itself
    // a turn of the loop (on a busy machine, seconds) away. It takes no new files or tabs.
    virtual bool isClosing() const { return false; }
    // Hides the window as the first step of closing it.
    virtual void hideToClose() {}
    virtual const std::shared_ptr<HBBrowser>& browser() const = 0;
    // A controller of the same class for another browser.
    virtual std::shared_ptr<HBBrowserWindowControllerProtocol> makeForBrowser(
        const std::shared_ptr<HBBrowser>& browser) const = 0;

    // What the browser window code supplies as it loads: a controller of the plain class for a
    // browser, the frontmost browser window's controller, and the controller of the browser
    // window a widget is in.
    struct Supply {
        std::function<std::shared_ptr<HBBrowserWindowControllerProtocol>(const std::shared_ptr<HBBrowser>&)> make;
        std::function<HBBrowserWindowControllerProtocol*()> main;
        std::function<HBBrowserWindowControllerProtocol*(const QWidget*)> ofWindow;
    };
    static void supply(Supply supply);

    // Each is none until the browser window code has supplied it.
    static std::shared_ptr<HBBrowserWindowControllerProtocol> make(const std::shared_ptr<HBBrowser>& browser);
    static HBBrowserWindowControllerProtocol* mainController();
    static HBBrowserWindowControllerProtocol* controllerOfWindow(const QWidget* window);
};
