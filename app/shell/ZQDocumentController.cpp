/*
 * Opens PDF files as documents of the app's kind, shows them as tabs and tells the user which ones
 * could not be opened. An open first looks for the file among the open documents, then asks the
 * kind for an early error, and otherwise registers a document whose file is read in the
 * background; the callback of that read completes or undoes the open. m_opening holds the document
 * until that callback, while the inherited register decides whether it still counts as open. A
 * request for several files runs the single open for those not open yet and gathers the errors
 * into one alert.
 */
#include "shell/ZQDocumentController.h"
#include "shell/ZQUniquePath.h"

#include "platform/Document.h"
#include "platform/NotificationCenter.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/HistoryFolderManager.h"
#include "shell/ZQAppDocumentKind.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQStoredSettings.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tabs/HBTabContents.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {
// Type 1 makes the recorder add its full set of parameters, the system version and the device
// included.
void trackOpen(const QString& action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("File"), QStringLiteral("File_Open"), action, 1);
}
}  // namespace

ZQDocumentController::ZQDocumentController(std::shared_ptr<const ZQAppDocumentKind> kind) : m_kind(std::move(kind))
{
    // The factory holds its own share of the kind, so it does not depend on this controller. The
    // share is copied from m_kind because the constructor's argument has already been moved from.
    setDocumentFactory([kind = m_kind](const QString& type) -> std::shared_ptr<orlo::Document> {
        if (type != QLatin1String(orlo::kPDFDocumentType))
            return nullptr;
        return kind->makeDocument();
    });
}

bool ZQDocumentController::install(std::shared_ptr<const ZQAppDocumentKind> kind)
{
    // The prompts are attached before the controller is handed over, so the shared controller has
    // them from its first use.
    auto controller = std::make_unique<ZQDocumentController>(kind);
    controller->setPrompts(std::make_shared<ZQWidgetDocumentPrompts>(kind));
    return orlo::DocumentController::setShared(std::move(controller));
}

ZQDocumentController* ZQDocumentController::shared()
{
    // Null when the installed controller is of another class, so callers have to check the result.
    return dynamic_cast<ZQDocumentController*>(&orlo::DocumentController::shared());
}

int ZQDocumentController::maximumRecentDocumentCount() const
{
    return ZQStoredSettings::fileListCount();
}

QString ZQDocumentController::typeForContentsOfURL(const QString&) const
{
    return QString::fromLatin1(orlo::kPDFDocumentType);
}

QWidget* ZQDocumentController::alertWindow(QWidget* asked)
{
    // The search goes from the window that asked to the main browser window, then to the first
    // visible one in the list. A main controller without a window does not end it. Null when
    // nothing is found.
    if (asked)
        return asked;
    ZQBrowserWindowList& list = ZQBrowserWindowList::shared();
    if (const std::shared_ptr<HBBrowserWindowControllerProtocol> main = list.mainWindowController())
        if (QWidget* window = main->window())
            return window;
    for (const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller : list.windowControllers())
        if (ZQBrowserWindowList::isVisible(*controller))
            return controller->window();
    return nullptr;
}

void ZQDocumentController::showOpenFailures(const QStringList& messages, QWidget* window)
{
    if (messages.isEmpty())
        return;
    orlo::AlertRequest request;
    request.style = orlo::AlertRequest::Style::Critical;
    // A single failure is its own headline. Several give a count with the reasons below it, so
    // three messages read "3 files could not be opened." followed by three lines.
    if (messages.size() == 1) {
        request.message = messages.first();
    } else {
        request.message = appLocalizedString(QStringLiteral("%1 files could not be opened.")).arg(messages.size());
        request.informativeText = messages.join(QLatin1Char('\n'));
    }
    request.buttons = {appLocalizedString(QStringLiteral("OK"))};
    request.window = alertWindow(window);
    prompts().runAlert(nullptr, request, [](int) {});
}

void ZQDocumentController::openDocumentChecked(const QString& path, bool display, bool alert,
                                               OpenCompletion completion, QWidget* window)
{
    // Lookup, register and recent list all work with the absolute path; an empty path stays empty.
    // When the file is already open its tab comes forward and the completion is not called, so a
    // caller that counts completions has to test for that case itself, as openDocumentsChecked
    // does.
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    // Whether it is open is answered by the open document itself; nothing is parsed for it.
    if (selectOpenDocumentTab(absolute))
        return;
    QPointer<QWidget> asked(window);
    const bool askedForWindow = window != nullptr;
    // Common end of the early error and of the background read. It can run long after this call
    // has returned, so it holds copies of the path and the completion, and the window through a
    // QPointer.
    auto finish = [this, absolute, alert, completion, asked, askedForWindow](
                      std::shared_ptr<orlo::Document> document, bool alreadyOpen,
                      std::optional<orlo::DocumentError> error) {
        if (document) {
            // "File_Open_All" is sent for both outcomes, so it equals successes plus failures. A
            // file that was already open, or was closed while it loaded, counts in none of the
            // three.
            trackOpen(QStringLiteral("File_Open_All"));
            HistoryFolderManager::manager().addFolder(QFileInfo(absolute).absolutePath());
            trackOpen(QStringLiteral("File_Open_Success"));
        } else {
            trackOpen(QStringLiteral("File_Open_fail"));
            trackOpen(QStringLiteral("File_Open_All"));
            // A failure that came without an error, such as a document that made no window
            // controllers, is reported as a damaged file, so the completion gets an error with
            // each failed open.
            if (!error)
                error = m_kind->damagedFileError(absolute);
            if (alert) {
                // A window that asked and has gone since leaves the alert to the main window.
                showOpenFailures({error->message}, askedForWindow ? asked.data() : nullptr);
                // Tells the completion that the user has already seen this error.
                error->presented = true;
            }
        }
        if (completion)
            completion(document, alreadyOpen, error);
    };
    // What the file system alone says against the file needs no document to be made.
    if (std::optional<orlo::DocumentError> error = m_kind->errorBeforeOpening(absolute)) {
        // The completion runs here before openDocumentChecked has returned.
        finish(nullptr, false, std::move(error));
        return;
    }
    // The document joins the register at once, so that asking for the file again while it
    // loads brings its tab forward; the file is read off the GUI thread.
    const std::shared_ptr<orlo::Document> document = m_kind->makeDocument();
    document->setFileURL(absolute);
    document->setFileType(typeForContentsOfURL(absolute));
    addDocument(document);
    m_opening.push_back(document);
    if (display)
        m_kind->setLoadingTabShown(*document, true);
    // The callback carries the bare address as a key to find the entry in m_opening; it does not
    // own the document.
    const orlo::Document* key = document.get();
    m_kind->readInBackground(*document, [this, key, display, finish,
                                          completion](std::optional<orlo::DocumentError> error) {
        const auto held = std::find_if(m_opening.begin(), m_opening.end(),
                                       [key](const std::shared_ptr<orlo::Document>& d) { return d.get() == key; });
        if (held == m_opening.end())
            return;
        // This copy keeps the document alive after the entry is erased and after removeDocument
        // below.
        const std::shared_ptr<orlo::Document> document = *held;
        m_opening.erase(held);
        // No error is passed on for a closed document, so a request for several files lists no
        // failure for it.
        if (!documents().contains(document)) {
            // Closed while it loaded: the user has seen the end of it.
            if (completion)
                completion(nullptr, false, std::nullopt);
            return;
        }
        if (error) {
            // Undoes the steps taken before the read. finish comes last, so the completion and the
            // alert run when the failed document has left the register.
            m_kind->setLoadingTabShown(*document, false);
            removeDocument(document.get());
            finish(nullptr, false, error);
            return;
        }
        noteNewRecentDocumentURL(document->fileURL());
        orlo::NotificationCenter::defaultCenter().post(ZQDocumentNotedAsRecentNotification, this,
                                                       {{ZQDocumentFilePathKey, document->fileURL()}});
        if (display) {
            document->makeWindowControllers();
            // A document without window controllers cannot be shown, so it is taken out of the
            // register again and the open counts as failed.
            if (!document->hasWindowControllers()) {
                removeDocument(document.get());
                finish(nullptr, false, std::nullopt);
                return;
            }
            document->showWindows();
        }
        finish(document, false, std::nullopt);
    });
}

void ZQDocumentController::openDocumentsChecked(const QStringList& paths, QWidget* window)
{
    QPointer<QWidget> asked(window);
    const bool askedForWindow = window != nullptr;
    struct Request {
        qsizetype pending = 0;
        // One entry a file, in the order asked, whatever order the opens end in.
        QStringList failures;
    };
    auto request = std::make_shared<Request>();
    // One more than the files, held by the loop below, because an open can end before its call
    // returns. With two files the count starts at 3: the first fails at once (2), the loop ends
    // (1), the second finishes loading (0) and the alert is shown.
    request->pending = paths.size() + 1;
    request->failures.resize(paths.size());
    auto ended = [this, request, asked, askedForWindow, paths] {
        if (--request->pending != 0)
            return;
        // The opens end in any order, each bringing its tab forward: the last file given that
        // opened is the one in front.
        for (qsizetype i = paths.size() - 1; i >= 0; --i) {
            // An empty entry means no error, which is also true of a file closed while it loaded;
            // selecting that one fails and the search goes on to the file before it.
            if (request->failures[i].isEmpty() && !paths[i].isEmpty()
                && selectOpenDocumentTab(QFileInfo(paths[i]).absoluteFilePath()))
                break;
        }
        // Done after the loop above, which needs the entries to match the paths by index.
        request->failures.removeAll(QString());
        showOpenFailures(request->failures, askedForWindow ? asked.data() : nullptr);
    };
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString absolute = paths[i].isEmpty() ? paths[i] : QFileInfo(paths[i]).absoluteFilePath();
        // Settled here because openDocumentChecked would return for an open file without calling
        // the completion, and the count would not reach zero.
        if (selectOpenDocumentTab(absolute)) {
            ended();
            continue;
        }
        openDocumentChecked(absolute, true, false,
                            [request, ended, i](std::shared_ptr<orlo::Document>, bool,
                                                std::optional<orlo::DocumentError> error) {
                                if (error)
                                    request->failures[i] = error->message;
                                ended();
                            },
                            window);
    }
    // Gives back the loop's own count. For an empty list this takes it from 1 to 0 and no alert is
    // shown.
    ended();
}

bool ZQDocumentController::selectOpenDocumentTab(const QString& path)
{
    const std::shared_ptr<orlo::Document> open = documentForURL(path);
    if (!open || !documents().contains(open))
        return false;
    const auto document = std::dynamic_pointer_cast<HBTabContents>(open);
    const std::shared_ptr<HBBrowser> browser = document ? document->browser() : nullptr;
    // A registered document without a browser still counts as open, so the file is not opened
    // twice; there is just no tab to select.
    if (!browser)
        return true;
    browser->selectTabContentsAtIndex(browser->indexOfTabContents(document.get()), true);
    QWidget* window = browser->window();
    // A window that is neither visible nor minimized is not raised. It can be destroyed during the
    // 100 ms wait, hence the guard.
    if (window && (window->isVisible() || window->isMinimized())) {
        QPointer<QWidget> guard(window);
        QTimer::singleShot(100, [guard] {
            if (guard)
                ZQWidgetDocumentPrompts::raiseWindow(guard);
        });
    }
    return true;
}

void ZQDocumentController::openBlankPage()
{
    const QString name = QStringLiteral("%1.pdf").arg(appLocalizedString(QStringLiteral("Untitled")));
    const QString path = uniqueFilePath(applicationSupportFilePath(name));
    const std::shared_ptr<orlo::PDFDocument> blank = orlo::PDFDocument::create();
    // The page has to be on disk before the open below, which reads it from this path.
    if (!path.isEmpty() && blank->insertPage(orlo::PDFPage::blankPage(QSizeF(595, 842)), 0))
        blank->writeToFile(path);
    openDocumentWithContentsOfURL(path, true,
                                  [this](std::shared_ptr<orlo::Document> document, bool,
                                         std::optional<orlo::DocumentError> error) {
                                      if (error) {
                                          prompts().presentError(nullptr, *error);
                                          return;
                                      }
                                      if (document)
                                          m_kind->setNewCreated(*document, false);
                                  });
}

QString ZQDocumentController::uniqueFilePath(const QString& path)
{
    return zqUniquePath(path, {QString(), QString(), true, QStringLiteral("pdf")});
}

QString ZQDocumentController::applicationSupportFilePath(const QString& fileName)
{
    // Creates the folder if needed. Without a folder or a name the result is empty, not the path
    // of the folder itself.
    const QString folder = ZQDataManager::appSupportFolderURL(true).toLocalFile();
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    return QDir(folder).filePath(fileName);
}
