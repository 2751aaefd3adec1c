#pragma once

#include "browser/HBBrowserWindowController.h"
#include "home/ZQHomeBrowserActions.h"
#include "presentation/ZQFullScreenWindow.h"
#include "shell/ZQInteractionModeProtocol.h"
#include "tabstrip/ZQToolbarRightView.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class ZQURLCreatePDFWindowController;
class QMimeData;
class TPDFDocument;
class ZQMainDocument;
class ZQMainViewController;
namespace orlo {
struct DocumentError;
}

// The controller of every document window the app makes: no toolbar row, registered with the
// app's window list, and remembering the frame of the last window closed or moved.
class ZQBrowserWindowController : public HBBrowserWindowController,
                                  public ZQFullScreenWindowController,
                                  public ZQInteractionModeProtocol,
                                  public ZQHomeBrowserActions,
                                  public ZQToolbarRightViewDelegate {
    Q_OBJECT
public:
    static inline const QString kLastCloseFrameKey = QStringLiteral("ZQBrowserWindowLastCloseFrame");
    // Posted when a browser window closes for good and no other one is left on the screen.
    static inline const QString kLastBrowserWindowClosedNotification = QStringLiteral("ZQLastBrowserWindowClosedNotification");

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
    // Merge All Windows: every other visible browser window with two tabs or more hands its
    // tabs to this one, after its active tab; a window left with only its home tab closes.
    QList<HBBrowserWindowController*> otherBrowserWindows() const;
    bool canMergeAllWindow() const { return !otherBrowserWindows().isEmpty(); }
    void mergeAllWindow();
    // The account button answers its clicks itself; the window has nothing to add.
    void userInfoButtonAction(QWidget*) override {}
    // The home tab's tools act on the front home tab's recent entries: refresh lays the strip
    // out again and reads the entries anew, upload asks for a file to open, the sort and filter
    // pop-ups and the search field narrow and order the entries.
    void homeRefreshButtonAction(QWidget*) override;
    void homeUploadButtonAction(QWidget*) override;
    void homeMenuSortAction(QWidget* sender) override;
    void homeMenuFilterAction(QWidget* sender) override;
    void homeSearchTextChanged(const QString& text);

    // Every way of opening a file ends here: a file opens in a tab as a PDF (or its open tab is
    // selected), and one that is no PDF says why; images and Office files are left to their own
    // tools. The files of one request that cannot be opened are named in one alert.
    void openFileWithFilePath(const QString& path) override;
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

    // --- new documents (ZQBrowserWindowControllerNewDocuments.cpp) ---
    // One image becomes a one-page PDF, with its transparency, opened as a new document.
    void openImageFileWithUrl(const QString& path);
    void openImageToPdfWindowWithUrls(const QStringList& paths);
    // An office file converted to a PDF of its own, then opened.
    void openOfficeFileWithUrl(const QString& path);
    // What the clipboard holds (PDF, PostScript, TIFF, any image, text; ZQNConvertTool reads it)
    // as a new document written to the app's folder and opened; none (with the clipboard error
    // when asked) when it makes no document or the file cannot be written.
    std::shared_ptr<TPDFDocument> openDocumentWithImageFromPasteboard(const QMimeData* pasteboard,
                                                                      orlo::DocumentError* error);
    // Whether an image cannot be encoded again (none counts as damaged).
    static bool isDamageImageWithImage(const std::optional<QImage>& image, const QString& path);

    void newFromFile() override;
    void newFromPDFFile();
    void newFromImageFile();
    void newBlankPage() override;
    void newFromWebPage() override;
    void newFromClipboard() override;
    void importFromScanner() override;
    void showMergeWindow();
    // The shared batch window on the tool, with the files and the initial output format.
    void showBatchWindow(int type, int subType, const QStringList& files) override;
    // Opens a PDF file the app made as a new document (closing its tab asks where to save it).
    void savePdf(const QString& path);
    // False when the file has been sent to a new window instead of this one.
    bool checkOpenNewDocumentWithPath(const QString& path);
    void reopenDocumentForNewWindowWithSavePath(const QString& path);

    void screenShot_SelectArea();
    void screenShot_Window();
    void screenShot_FullScreenDelay();
    void screenShot_FullScreen();
    static inline const QString kOpenDocumentInTabKey = QStringLiteral("ZQOpenDocumentInTab");

    // The platform's text form of a rectangle, "{{x, y}, {w, h}}", and back; none when the text
    // is not one.
    static QString stringFromRect(const QRectF& rect);
    static std::optional<QRectF> rectFromString(const QString& text);
    // Not empty, finite and of non-zero size.
    static bool isUsableFrame(const QRectF& rect);
    // The stored frame of the last window, fitted into the screen's visible frame (none: no
    // screen); none when what is stored is not a usable frame.
    static std::optional<QRectF> lastCloseFrame(const QString& stored, const std::optional<QRectF>& visible);

    // --- full screen and the slide show (ZQBrowserWindowControllerFullScreen.cpp) ---
    // The window's mode is the one of the window that owns it while a full-screen window shows
    // the document: the tests answer for that window.
    bool canEnterFullscreen() const;
    bool canEnterPresentation() const override;
    bool canExitFullscreen() const;
    // The slide show over the window, with no content of its own; false when it cannot start.
    bool enterPresentation() override;
    // Leaves the platform's full screen, or hands the page view back from the full-screen
    // window to this one and fades that window out.
    void exitFullscreen();
    // A cover fades in over the full-screen window while the view leaves it.
    void fadeOutFullScreenView(QWidget* view);
    // The browser window comes back, with the page view focused, and the full-screen window
    // fades out.
    void fadeOutFullScreenWindow();
    // The presentation window takes the window's place while it shows; none or the browser
    // window gives the place back.
    void setWindow(QWidget* window) override;
    // The full-screen window while it shows, else the browser window.
    QWidget* interactionWindow() const;
    // The active tab's document and its page controller; none for the home tab.
    std::shared_ptr<ZQMainDocument> activeMainDocument() const;
    ZQMainViewController* activeMainViewController() const;
    // The sound of a refused step (the system beep by default; none restores it).
    static void setBeeper(std::function<void()> beeper);

    void windowDidEnterFullScreenByUser() override;
    void windowDidExitFullScreenByUser() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* interactionTargetWindow() const override { return interactionWindow(); }

private:
    enum class ScreenShot { Area, Window, FullScreenNow, FullScreenCountdown };
    void takeScreenShot(ScreenShot kind);
    void makeScreenShotDocument(const QImage& image, ScreenShot kind);
    // An alert that the made file could not be written; nothing is opened then.
    void reportFailedWrite(const QString& path);
    // Stores the window's frame under the last-close key, so that the next start has it even
    // when this run ends without closing its windows.
    void recordFrame();

    // Hooks the tab's full-screen keys to this window, looked up again at every key.
    void hookUpTab(const QVariantMap& info);
    void installFullScreenHandling();

    QTimer m_frameTimer;  // the frame is stored once moving or resizing has settled
    QPointer<QWidget> m_fullScreenWindow;
    std::vector<orlo::ObserverToken> m_tabTokens;
    // The "New From Web Page" sheet, made on first use and shown again and again.
    QPointer<ZQURLCreatePDFWindowController> m_webPageSheet;
};
