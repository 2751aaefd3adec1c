#pragma once

#include <memory>

class HBBrowser;
class QWidget;

// The window side of a browser, as far as the browser itself asks for it: its window, showing
// and closing it, and a new controller of the same kind for a new browser. The tabbed window
// controller builds on this.
// The controller and its browser hold each other while the window is open, so an open window
// needs no other owner; closing it lets both go.
class HBBrowserWindowController {
public:
    explicit HBBrowserWindowController(const std::shared_ptr<HBBrowser>& browser) : m_browser(browser) {}
    virtual ~HBBrowserWindowController() = default;

    // A controller of the same class for another browser.
    virtual std::shared_ptr<HBBrowserWindowController> createForBrowser(const std::shared_ptr<HBBrowser>& browser) const
    {
        return std::make_shared<HBBrowserWindowController>(browser);
    }

    virtual QWidget* window() const { return nullptr; }
    virtual void showWindow() {}
    virtual void close() { m_browser.reset(); }

    const std::shared_ptr<HBBrowser>& browser() const { return m_browser; }

private:
    std::shared_ptr<HBBrowser> m_browser;
};
