#pragma once

#include "browser/HBBrowserWindowController.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The controller of every document window the app makes: no toolbar row, registered with the
// app's window list, and remembering the frame of the last window closed or moved.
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

    // Every way of opening a file ends here: a file opens in a tab as a PDF (or its open tab is
    // selected), and one that is no PDF says why; images and Office files are left to their own
    // tools. The files of one request that cannot be opened are named in one alert.
    void openFileWithFilePath(const QString& path);
    void openFilesWithFilePaths(const QStringList& paths);
    void openHistoryFilePathWithUrl(const QString& path);
    // A free path: `path` itself, else a number after the base name ("report1.pdf").
    static QString fetchUniquePath(const QString& path);
    // A free path: `path` itself, else "(n)" after the base name ("scan(1).pdf").
    static QString fetchDifferentFilePathWithFilePath(const QString& path);
    static QString filePathCheckWithPath(const QString& path) { return fetchDifferentFilePathWithFilePath(path); }
    // The app's working folder, made when missing.
    static QString createBaseFoldPath();
    // "yyMMddHHmmss" and four random digits.
    static QString tagString();

    // The platform's text form of a rectangle, "{{x, y}, {w, h}}", and back; none when the text
    // is not one.
    static QString stringFromRect(const QRectF& rect);
    static std::optional<QRectF> rectFromString(const QString& text);
    // Not empty, finite and of non-zero size.
    static bool isUsableFrame(const QRectF& rect);
    // The stored frame of the last window, fitted into the screen's visible frame (none: no
    // screen); none when what is stored is not a usable frame.
    static std::optional<QRectF> lastCloseFrame(const QString& stored, const std::optional<QRectF>& visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stores the window's frame under the last-close key, so that the next start has it even
    // when this run ends without closing its windows.
    void recordFrame();

    QTimer m_frameTimer;  // the frame is stored once moving or resizing has settled
};
