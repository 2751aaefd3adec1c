#pragma once

#include "browser/HBBrowserWindowController.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The controller of every document window the app makes: no toolbar row, registered with the
// app's window list, and remembering the frame of the last window closed.
class ZQBrowserWindowController : public HBBrowserWindowController {
    Q_OBJECT
public:
    static inline const QString kLastCloseFrameKey = QStringLiteral("ZQBrowserWindowLastCloseFrame");

    explicit ZQBrowserWindowController(const std::shared_ptr<HBBrowser>& browser);
    ~ZQBrowserWindowController() override;

    // A new browser with a window controller of this class, registered with the window list;
    // no tabs yet.
    static std::shared_ptr<ZQBrowserWindowController> makeWindow();

    std::shared_ptr<HBBrowserWindowController> createForBrowser(const std::shared_ptr<HBBrowser>& browser) const override;
    bool hasToolbar() const override { return false; }
    // Closing the last browser window ends the app, so the app hears of it first, while the
    // window's documents are still open.
    bool windowShouldClose() override;
    static void setWillCloseLastWindowHandler(std::function<void()> handler);
    void close() override;
    void windowDidBecomeMain() override;

    // The platform's text form of a rectangle, "{{x, y}, {w, h}}", and back; none when the text
    // is not one.
    static QString stringFromRect(const QRectF& rect);
    static std::optional<QRectF> rectFromString(const QString& text);
    // Not empty, finite and of non-zero size.
    static bool isUsableFrame(const QRectF& rect);
};
