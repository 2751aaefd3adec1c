#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// What the home screen asks of the browser window it lies in; the browser window's controller,
// above the home screen, implements it.
class ZQHomeBrowserActions {
public:
    virtual ~ZQHomeBrowserActions() = default;
    // Opens the file as a document tab, or selects its tab.
    virtual void openFileWithFilePath(const QString& path) = 0;
    virtual void newFromFile() = 0;
    virtual void newBlankPage() = 0;
    virtual void newFromWebPage() = 0;
    virtual void newFromClipboard() = 0;
    virtual void importFromScanner() = 0;
    // The shared batch window on a tool (the batch tool numbers), with an initial output format.
    virtual void showBatchWindow(int type, int subType, const QStringList& files) = 0;

    // The main window's, else the first browser window's in window-list order; none without one.
    static ZQHomeBrowserActions* current();
    // The main window's only; none when the main window is no browser window.
    static ZQHomeBrowserActions* mainWindowActions();
    // The browser window's that shows `view`, else the main window's. A pop-up list chosen from
    // can leave no window main for a moment; the window of the view is still the one meant.
    static ZQHomeBrowserActions* ofView(const QWidget* view);
};

// What an open panel of the home screen asks for.
struct ZQHomeOpenPanelRequest {
    QStringList fileTypes;
    bool multiple = false;
    QString message;
    QString prompt;
};

// Asks for files: the chosen paths in order, none when cancelled. Tests script it.
using ZQHomeOpenPanel =
    std::function<void(QWidget* window, const ZQHomeOpenPanelRequest& request, std::function<void(std::optional<QStringList>)> answer)>;
// The panel the home screen uses: the installed one, else a window-modal file dialog.
void runHomeOpenPanel(QWidget* window, const ZQHomeOpenPanelRequest& request,
                      std::function<void(std::optional<QStringList>)> answer);
void setHomeOpenPanel(ZQHomeOpenPanel panel);
