/*
 * Gathers the app's dealings with the desktop and its open documents: opening pages and folders,
 * mail, edited marks, temporary copies, scan detection and system queries. Web addresses are built
 * from settings and constants and end in openURLWithUrl, which uses a replaceable opener or starts
 * xdg-open. Short queries run through runTool and block, while openers and mails are started
 * without waiting for the program they bring up. The opener and the tool runner are process-wide
 * and take effect from the next call after they are set. Temporary copies are first written under
 * a reserved name, then opened again to check them.
 */
#include "tools/ZQTools.h"
#include "shell/ZQUniquePath.h"

#include "shell/ZQServerConfig.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQDocumentController.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tabs/HBTabStripModel.h"
#include "shell/ZQNewDocumentServices.h"
#include "shell/ZQOCLanguage.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QWidget>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Returned by reference so that setURLOpener can assign through it; empty means the real desktop
// is used.
std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

ZQTools::ToolRunner& toolRunner()
{
    static ZQTools::ToolRunner runner;
    return runner;
}

ZQTools::ToolRun runTool(const QString& program, const QStringList& arguments)
{
    if (toolRunner())
        return toolRunner()(program, arguments);
    QProcess process;
    process.start(program, arguments);
    // Blocks the calling thread for up to ten seconds, and one more after a kill. A program that
    // cannot be started also ends here, and the caller gets a default ToolRun.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    // A crash is reported as -1, which a normal exit on this platform cannot give, so callers can
    // tell the two apart.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

orlo::Document* documentOfWindow(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Top-level windows are compared, so any widget inside a browser window finds the active tab's
    // document. The raw pointer does not keep the document alive and is meant for immediate use.
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers())
        if (controller->window() == window->window())
            if (const std::shared_ptr<HBBrowser> browser = controller->browser())
                if (const auto document = std::dynamic_pointer_cast<orlo::Document>(browser->activeTabContents()))
                    return document.get();
    return nullptr;
}

orlo::Document* documentOfURL(const QString& path)
{
    return orlo::DocumentController::shared().documentForURL(path).get();
}

void markDocument(orlo::Document* document, int change)
{
    // A lookup that found no document passes null, and the mark is then skipped without a message.
    if (document)
        document->updateChangeCount(change);
}

// The app's private temporary folder, or none when it cannot be made.
std::optional<QString> privateTempFolder()
{
    const QUrl folder = ZQDataManager::tempFolderURL(true);
    const QString path = folder.toLocalFile();
    // A path alone is not enough: the folder must really exist before a copy is written into it.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

// A complete copy of the document at a fresh name in the private folder; none when not written.
std::optional<QString> writeFreshCopy(const std::shared_ptr<TPDFDocument>& document, const QString& stem)
{
    if (!document)
        return std::nullopt;
    const std::optional<QString> folder = privateTempFolder();
    if (!folder)
        return std::nullopt;
    // The name is reserved by the placeholder file, then replaced by the copy's rename.
    QTemporaryFile reserved(*folder + QLatin1Char('/') + stem + QStringLiteral("-XXXXXX.pdf"));
    // Otherwise the file would be deleted when this object goes out of scope, and the finished
    // copy with it.
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return std::nullopt;
    // The real name exists only after opening: stem "report" gives something like
    // "report-a1B2c3.pdf".
    const QString target = reserved.fileName();
    reserved.close();
    // A size of zero means that only the placeholder is there, so it counts as a failure and is
    // removed.
    if (!document->writeCopyToURL(target) || QFileInfo(target).size() == 0) {
        QFile::remove(target);
        return std::nullopt;
    }
    return target;
}

// The copy opened, unlocked with the source's password where it needs one.
std::shared_ptr<TPDFDocument> openCopy(const QString& path, const TPDFDocument& source, bool unlockEncrypted)
{
    const std::shared_ptr<TPDFDocument> copy = TPDFDocument::createWithURL(path);
    // A document without pages is refused unless it is locked, since a locked one may not show its
    // pages before the password is given.
    if (!copy || (copy->pageCount() == 0 && !copy->isLocked()))
        return nullptr;
    const QString password = source.password().value_or(QString());
    // With unlockEncrypted the password is also given to a copy that opened without asking but is
    // encrypted. The result is not checked here: the copy may still be locked, and a caller that
    // minds must ask.
    if (!password.isEmpty() && (copy->isLocked() || (unlockEncrypted && copy->isEncrypted())))
        copy->unlockWithPassword(password);
    return copy;
}

// The result starts with "?", so it must be the first query on an address: "menubar" and
// "online_help" give "?utm_source=orlopdf_linux&utm_medium=menubar&utm_campaign=online_help".
QString campaign(const QString& medium, const QString& name)
{
    return QStringLiteral("?utm_source=%1&utm_medium=%2&utm_campaign=%3").arg(QStringLiteral("orlopdf_linux"), medium, name);
}

// The addresses the pages are built on, each secure and without a trailing slash. The web site
// and the console are settings (shell/ZQServerConfig.h).
const QString kCatalogueSite = QStringLiteral("https://apps.orlopdf.org");
const QString kKitSite = QStringLiteral("https://nimbrakit.orlopdf.org");
const QString kSupportAddress = QStringLiteral("support@orlopdf.org");
const QString kStoreRatingPage = QStringLiteral("https://apps.orlopdf.org/orlopdf/reviews");

// The token is percent-encoded so that a "&" or "+" in it cannot split the query; no token leaves
// the value empty. The query is open for more, and callers may append "&name=value".
QString withToken(const QString& address, const std::optional<QString>& token)
{
    return address + QStringLiteral("?token=") + QString::fromUtf8(QUrl::toPercentEncoding(token.value_or(QString())));
}

// Hands a mail to xdg-email without waiting for the mail program it opens; `noProgram` runs on
// the GUI thread when none took it. A test's tool runner stands in for the desktop.
void startMail(const QStringList& arguments, std::function<void()> noProgram)
{
    if (toolRunner()) {
        const int exitCode = runTool(QStringLiteral("xdg-email"), arguments).exitCode;
        // Of the runner's answers only -1 and 3 count as no program; other failures are passed
        // over.
        if ((exitCode == -1 || exitCode == 3) && noProgram)
            noProgram();
        return;
    }
    // A missing tool is known at once, so noProgram runs before this function returns; otherwise
    // it runs later, when the started helper has answered.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) {
        if (noProgram)
            noProgram();
        return;
    }
    ZQTools::startDesktopTool(QStringLiteral("xdg-email"), arguments, std::move(noProgram));
}

void openSupportMail(const QString& kind)
{
    startMail({QStringLiteral("--subject"), ZQTools::supportMailSubject(kind), kSupportAddress}, {});
}

// The desktop file that names this app to the desktop's tools.
QString desktopFileName()
{
    return ZQDataManager::appIdentifier() + QStringLiteral(".desktop");
}

}  // namespace

const QStringList& ZQTools::imageExtensions()
{
    static const QStringList list{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                  "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "heic"};
    return list;
}

const QStringList& ZQTools::officeExtensions()
{
    return ZQConvertPDFManager::officeExtensions();
}

QString ZQTools::UTIforFileExtension(const QString& extension)
{
    // The made-up file name is matched by its extension alone, so no file has to exist. The answer
    // is a MIME name: "pdf" gives "application/pdf", an unknown extension the general
    // "application/octet-stream".
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension).name();
}

bool ZQTools::isFullScreen(const QWidget* window)
{
    return window && window->isFullScreen();
}

QString ZQTools::getUniqueFilePathWithFilePath(const QString& path)
{
    return zqUniquePath(path);
}

std::optional<QString> ZQTools::getTempRootPath()
{
    // Only the path is worked out; whoever writes there must create the folder first, as
    // openQuickStartStudy does.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return std::nullopt;
    return data + QLatin1Char('/') + ZQDataManager::appIdentifier();
}

std::optional<QString> ZQTools::getTempFloderPath()
{
    const std::optional<QString> root = getTempRootPath();
    if (!root)
        return std::nullopt;
    return *root + QStringLiteral("/ZQTemp");
}

void ZQTools::setDocumentEditedStateWithWindow(const QWidget* window)
{
    markDocument(documentOfWindow(window), orlo::Document::ChangeDone);
}

void ZQTools::setDocumentEditedStateWithUrl(const QString& path)
{
    markDocument(documentOfURL(path), orlo::Document::ChangeDone);
}

void ZQTools::setDocumentEditedStateWithDocument(orlo::Document* document)
{
    markDocument(document, orlo::Document::ChangeDone);
}

void ZQTools::clearDocumentEditedStateWithWindow(const QWidget* window)
{
    markDocument(documentOfWindow(window), orlo::Document::ChangeCleared);
}

void ZQTools::clearDocumentEditedStateWithUrl(const QString& path)
{
    markDocument(documentOfURL(path), orlo::Document::ChangeCleared);
}

void ZQTools::clearDocumentEditedStateWithDocument(orlo::Document* document)
{
    markDocument(document, orlo::Document::ChangeCleared);
}

QList<std::shared_ptr<orlo::Document>> ZQTools::getOpenDocuments()
{
    // The order is window by window, then by tab index. The shared pointers keep the documents
    // alive for as long as the caller holds the list, even if a tab closes.
    QList<std::shared_ptr<orlo::Document>> documents;
    for (const auto& controller : ZQBrowserWindowList::shared().windowControllers()) {
        const std::shared_ptr<HBBrowser> browser = controller->browser();
        HBTabStripModel* model = browser ? browser->tabStripModel() : nullptr;
        if (!model)
            continue;
        for (int32_t index = 0; index < model->count(); ++index) {
            // A tab's contents that is a document is a file's document or the home tab.
            const std::shared_ptr<HBTabContents> contents = model->tabContentsAtIndex(index);
            const auto document = std::dynamic_pointer_cast<orlo::Document>(contents);
            // Home tabs and documents without a file are left out, so getOpenDocumentURLs yields
            // no empty paths.
            if (document && !contents->isHome() && !document->fileURL().isEmpty())
                documents.append(document);
        }
    }
    return documents;
}

QStringList ZQTools::getOpenDocumentURLs()
{
    QStringList paths;
    for (const std::shared_ptr<orlo::Document>& document : getOpenDocuments())
        paths.append(document->fileURL());
    return paths;
}

void ZQTools::viewFileAt(const QString& path, WhenNoProgram whenNoProgram)
{
    // The desktop's file manager shows the file selected when it offers the common interface
    // for that; otherwise its folder opens.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With a replaced opener the bus is skipped, so the opener receives the folder's address.
    if (!urlOpener() && bus.isConnected()) {
        QDBusMessage show = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        show << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
        // The call blocks for two seconds at most; an error or a timeout falls through to opening
        // the folder.
        if (bus.call(show, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage)
            return;
    }
    openURLWithUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), whenNoProgram == WhenNoProgram::Tell);
}

bool ZQTools::hasPermissionsLimit(const TPDFDocument& document)
{
    // One refused right is enough: copying allowed but printing refused still answers true.
    return !(document.allowsCopying() && document.allowsPrinting());
}

QList<std::shared_ptr<TPDFAnnotation>> ZQTools::filterAnnotationWithAnnotations(
    const QList<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& types)
{
    QList<std::shared_ptr<TPDFAnnotation>> kept;
    // Order is kept, null entries are dropped, and the type names must match exactly.
    for (const std::shared_ptr<TPDFAnnotation>& annotation : annotations)
        if (annotation && types.contains(annotation->type()))
            kept.append(annotation);
    return kept;
}

const QStringList& ZQTools::supportShowAnnotationTypes()
{
    static const QStringList types{"Highlight", "Underline", "Strikeout", "Squiggly", "Freehand", "FreeText",
                                   "Note",      "Square",    "Circle",    "Line",     "Stamp",    "Arrow",
                                   "Image",     "Sign",      "Polyline",  "Polygon",  "SKNSignatureString"};
    return types;
}

bool ZQTools::isFileGreaterThan10MBAtPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        qWarning("ZQTools: no file at %s", qPrintable(path));
        return false;
    }
    // The limit itself counts: a file of exactly kTenMegabytes answers true.
    return uint64_t(info.size()) >= kTenMegabytes;
}

std::optional<QString> ZQTools::saveDocumentToTempWithDocument(const std::shared_ptr<TPDFDocument>& document,
                                                               const QString& fileID, bool needUnlock)
{
    // The identifier becomes part of a file name, so a slash in it would point into another
    // folder: "a/b" is written as "a_b".
    const std::optional<QString> path =
        writeFreshCopy(document, QStringLiteral("temp_saveDocumentFor") + QString(fileID).replace(QLatin1Char('/'), QLatin1Char('_')));
    if (!path)
        return std::nullopt;
    // The copy is opened only to prove that it can be read, then dropped; the caller gets the
    // path.
    const std::shared_ptr<TPDFDocument> copy = openCopy(*path, *document, false);
    if (!copy || (needUnlock && copy->isLocked()))
        return std::nullopt;
    return path;
}

std::shared_ptr<TPDFDocument> ZQTools::saveDocumentToTemporaryDirectoryWithDocument(
    const std::shared_ptr<TPDFDocument>& document)
{
    // The copy takes its name from the source file, so a document that has no file yet gives null.
    const std::optional<QString> url = document ? document->documentURL() : std::nullopt;
    if (!url || url->isEmpty())
        return nullptr;
    // Only the last extension is cut: "report.v2.pdf" gives a copy named "report.v2-" and six
    // random characters.
    const std::optional<QString> path = writeFreshCopy(document, QFileInfo(*url).completeBaseName());
    return path ? openCopy(*path, *document, true) : nullptr;
}

bool ZQTools::isImagePageWithPage(const std::shared_ptr<TPDFPage>& page)
{
    // The engine's classification: a page drawing mostly pictures and no real words. A page that
    // draws nothing (a new blank document) is no scan.
    return page && page->isImagePage();
}

namespace {
std::vector<std::shared_ptr<TPDFPage>> allPages(const std::shared_ptr<TPDFDocument>& document)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    // No document gives an empty list. A page that cannot be had stays in the list as null, and
    // anyImagePage skips it.
    for (uint64_t index = 0; document && index < document->pageCount(); ++index)
        pages.push_back(document->pageAtIndex(index));
    return pages;
}

bool anyImagePage(const std::vector<std::shared_ptr<TPDFPage>>& pages)
{
    for (const std::shared_ptr<TPDFPage>& page : pages)
        if (page && ZQTools::isImagePageWithPage(page))
            return true;
    return false;
}
}  // namespace

bool ZQTools::isImageDocumentWithPdfDocument(const std::shared_ptr<TPDFDocument>& document)
{
    // One image page is enough here, while the method below wants at least half of them.
    return anyImagePage(allPages(document));
}

bool ZQTools::isImageDocumentPageGreaterThanOrEqualTo_50WithPdfDocument(const std::shared_ptr<TPDFDocument>& document)
{
    const uint64_t count = document ? document->pageCount() : 0;
    if (count == 0)
        return false;
    // Half, rounded up: 4 pages need 2 image pages, 5 pages need 3.
    const uint64_t threshold = (count + 1) / 2;
    uint64_t found = 0;
    for (uint64_t index = 0; index < count; ++index) {
        const std::shared_ptr<TPDFPage> page = document->pageAtIndex(index);
        // A missing page counts as no image and skips the early exits; when it is the last page,
        // the loop runs out and the answer is false.
        if (!page)
            continue;
        if (isImagePageWithPage(page)) {
            // Both exits spare the reading of further pages. Of 10 pages 5 are needed: five image
            // pages in a row answer true at the fifth, while six others in a row answer false,
            // because the 4 pages left cannot reach 5.
            if (++found >= threshold)
                return true;
        } else if (found + (count - index - 1) < threshold) {
            return false;
        }
    }
    return false;
}

void ZQTools::isImagePageAsyncWithPage(const std::shared_ptr<TPDFPage>& page, std::function<void(bool)> completion)
{
    // The task holds its own reference to the page, so the caller may let go of it. The completion
    // runs later on the main queue and must not be empty, since it is called unchecked.
    QThreadPool::globalInstance()->start([page, completion = std::move(completion)] {
        const bool answer = isImagePageWithPage(page);
        orlo::MainQueue::async([completion, answer] { completion(answer); });
    });
}

void ZQTools::isImageDocumentAsyncWithPdfDocument(const std::shared_ptr<TPDFDocument>& document,
                                                  std::function<void(bool)> completion)
{
    // The kit's page list belongs to the GUI thread: the pages are made here, read there.
    std::vector<std::shared_ptr<TPDFPage>> pages = allPages(document);
    // The page list is moved into the task, which therefore does not touch the document itself
    // while it runs.
    QThreadPool::globalInstance()->start([pages = std::move(pages), completion = std::move(completion)] {
        const bool answer = anyImagePage(pages);
        orlo::MainQueue::async([completion, answer] { completion(answer); });
    });
}

QString ZQTools::WebBaseUrlStringWithLocalized(bool localized)
{
    const QString base = ZQServerConfig::webBaseURL().value_or(QString());
    // The address itself is the key of the translation, so a language can have its own site. An
    // empty setting is returned as it is, without a lookup.
    return localized && !base.isEmpty() ? appLocalizedString(base) : base;
}

QString ZQTools::SeverBaseUrlStringWithLocalized(bool localized)
{
    const QString base = ZQServerConfig::consoleBaseURL().value_or(QString());
    return localized && !base.isEmpty() ? appLocalizedString(base) : base;
}

void ZQTools::setURLOpener(std::function<void(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

void ZQTools::openURLWithUrl(const std::optional<QUrl>& url, bool tellWhenNoProgram)
{
    // Callers rely on this check and pass no address when theirs is unusable: a warning is logged
    // and no alert is shown.
    if (!url || !url->isValid() || url->isEmpty()) {
        qWarning("ZQTools: no valid address to open");
        return;
    }
    // A replaced opener takes the address as it is; the alert for a missing program does not apply
    // then.
    if (urlOpener()) {
        urlOpener()(*url);
        return;
    }
    // The failure callback can run after this method has returned, so it needs its own copy of the
    // address.
    const QUrl shown = *url;
    if (!tellWhenNoProgram) {
        openWithDesktop(shown, nullptr);
        return;
    }
    // The wording follows the kind of address: anything not local counts as a web link, a local
    // path as a folder if it is one on disk, and as a file otherwise.
    openWithDesktop(shown, [shown] {
        if (!shown.isLocalFile())
            showNoProgramAlert(NoProgram::webLink, shown.toString());
        else
            showNoProgramAlert(QFileInfo(shown.toLocalFile()).isDir() ? NoProgram::folder : NoProgram::file,
                               QDir::toNativeSeparators(shown.toLocalFile()));
    });
}

void ZQTools::openWithDesktop(const QUrl& url, std::function<void()> failed)
{
    // Fully encoded, so spaces and non-ASCII letters reach xdg-open as percent escapes.
    startDesktopTool(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}, std::move(failed));
}

void ZQTools::startDesktopTool(const QString& program, const QStringList& arguments, std::function<void()> failed)
{
    // The helpers answer non-zero when the desktop has no program for the request (xdg-open's
    // "no method", xdg-email's 3), but a program they start may keep them waiting for as long as
    // that program runs. The shell waits for the answer a few seconds and then lets the helper
    // run on its own, so that its answer is heard and no program is tied to this app.
    static const QString kWaitForOpener = QStringLiteral(
        "\"$@\" >/dev/null 2>&1 & opener=$!; tries=0; "
        "while kill -0 $opener 2>/dev/null; do tries=$((tries+1)); [ $tries -gt 40 ] && exit 0; /bin/sleep 0.1; done; "
        "wait $opener");
    // The application is its parent, so it outlives this call; each way it can end deletes it
    // explicitly.
    auto* process = new QProcess(qApp);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared because `fail` is copied into two handlers, and both copies must see the same flag.
    auto reported = std::make_shared<bool>(false);
    const auto fail = [failed = std::move(failed), reported] {
        // The application going away ends the shell too: nobody is left to tell.
        if (QCoreApplication::closingDown())
            return;
        if (!std::exchange(*reported, true) && failed)
            failed();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        // No finished signal follows a failed start, so the process is cleaned up here; after
        // other errors, such as a crash, the finished handler does it.
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, fail](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            fail();
        process->deleteLater();
    });
    // A quit while the shell still waits ends the shell alone; the opener goes on.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, process, [process] {
        // The signals are cut before the kill, or the killed shell would be reported as a missing
        // program.
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    });
    // The program and its arguments are passed as parameters, not pasted into the script, so the
    // shell does not interpret their characters. After "-c" and the script, "sh" fills $0, and
    // "$@" begins with the program.
    process->start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), kWaitForOpener, QStringLiteral("sh"), program} + arguments);
}

void ZQTools::showNoProgramAlert(NoProgram kind, const QString& text)
{
    struct Wording {
        const char* title;
        const char* message;
        const char* copy;
        const char* name;
    };
    static const Wording wordings[] = {
        {"Send by e-mail", "No mail program is set up.", "Copy Path", "ZQNoMailProgramAlert"},
        {"Open Link", "No program is set up to open web links.", "Copy Link", "ZQNoBrowserAlert"},
        {"Show in Folder", "No program is set up to show folders.", "Copy Path", "ZQNoFileManagerAlert"},
        {"Open File", "No program is set up to open this file.", "Copy Path", "ZQNoFileOpenerAlert"},
        {"Send by e-mail", "No mail program is set up.", "Copy Text", "ZQNoMailProgramAlert"},
    };
    // The row is picked by the number of the kind, so the table must follow the order of
    // NoProgram. The first and last rows differ only in the label of the copy button.
    const Wording& wording = wordings[int(kind)];
    // The user still gets where they were going by hand: the link or path to copy.
    auto* alert = new QMessageBox(QMessageBox::Information, appLocalizedString(QString::fromLatin1(wording.title)),
                                  appLocalizedString(QString::fromLatin1(wording.message)), QMessageBox::Close,
                                  QApplication::activeWindow());
    alert->setObjectName(QString::fromLatin1(wording.name));
    // The alert deletes itself once closed; nothing else here frees it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    if (!alert->parent()) {
        // With no window to sit on, the alert is the app's own until it is closed: the list of
        // such alerts holds it, as a window holds the alerts over it.
        static auto* const unparented = new QList<QMessageBox*>();
        unparented->append(alert);
        QObject::connect(alert, &QObject::destroyed, [alert] { unparented->removeOne(alert); });
    }
    // Without a text there is nothing to copy, so neither the detail line nor the button appears.
    // The button has an accepting role, so pressing it copies and also closes the alert.
    if (!text.isEmpty()) {
        alert->setInformativeText(text);
        QPushButton* copy = alert->addButton(appLocalizedString(QString::fromLatin1(wording.copy)), QMessageBox::AcceptRole);
        QObject::connect(copy, &QPushButton::clicked, alert, [text] { QApplication::clipboard()->setText(text); });
    }
    // Shows the alert without blocking; the method returns before the user answers.
    alert->open();
}

void ZQTools::openURLWithUrlString(const std::optional<QString>& text, bool tellWhenNoProgram)
{
    if (!text) {
        openURLWithUrl(std::nullopt);
        return;
    }
    const QUrl url(*text, QUrl::StrictMode);
    // A text without a scheme can still parse as a valid URL, so the scheme is asked for
    // separately. This also covers an empty base setting: "/login" alone has no scheme, and only a
    // warning is logged.
    openURLWithUrl(url.isValid() && !url.scheme().isEmpty() ? std::optional<QUrl>(url) : std::nullopt, tellWhenNoProgram);
}

void ZQTools::openForgetPasswordWebsite()
{
    openURLWithUrlString(SeverBaseUrlStringWithLocalized(false) + QStringLiteral("/forget-password"));
}

void ZQTools::openChangePasswordWebsiteWithToken(const std::optional<QString>& token)
{
    openURLWithUrlString(withToken(SeverBaseUrlStringWithLocalized(false) + QStringLiteral("/account/change-password"), token));
}

void ZQTools::openAdminLoginWebsite()
{
    openURLWithUrlString(SeverBaseUrlStringWithLocalized(false) + QStringLiteral("/login"));
}

void ZQTools::openAdminDashboardWebsiteWithToken(const std::optional<QString>& token)
{
    // The redirect joins with "&" because withToken has already opened the query with "?".
    openURLWithUrlString(withToken(SeverBaseUrlStringWithLocalized(false) + QStringLiteral("/login/choosing-account"), token)
                         + QStringLiteral("&redirect=/dashboard"));
}

void ZQTools::openAdminIntroduceWebsiteWithToken(const std::optional<QString>& token)
{
    openURLWithUrlString(withToken(WebBaseUrlStringWithLocalized(true) + QStringLiteral("/admin-console"), token));
}

void ZQTools::openFAQWebsite()
{
    openURLWithUrlString(WebBaseUrlStringWithLocalized(false) + QStringLiteral("/help")
                         + campaign(QStringLiteral("menubar"), QStringLiteral("online_help")));
}

void ZQTools::openPrivacyPolicyWebSite()
{
    openURLWithUrlString(privacyPolicyURLString());
}

void ZQTools::openTermOfServiceWebSite()
{
    openURLWithUrlString(termsOfServiceURLString());
}

void ZQTools::openFreePDFTemplatesWebsite()
{
    openURLWithUrlString(kCatalogueSite + QStringLiteral("/templates")
                         + campaign(QStringLiteral("menubar"), QStringLiteral("pdf_templates")));
}

void ZQTools::openMoreProductWebsite()
{
    // The whole address, campaign query included, is the translation key, so changing any part of
    // it changes the text that is looked up.
    openURLWithUrlString(appLocalizedString(kCatalogueSite + QStringLiteral("/product")
                                            + campaign(QStringLiteral("menubar"), QStringLiteral("moreproduct"))));
}

void ZQTools::openNimbraKitPowerWebsite()
{
    openURLWithUrlString(appLocalizedString(kKitSite + campaign(QStringLiteral("menubar"), QStringLiteral("nimbrakit-promp"))));
}

void ZQTools::openDownloadDMGWebsite()
{
    openURLWithUrlString(kCatalogueSite + QStringLiteral("/tessum-mac-download"));
}

QString ZQTools::webSiteURLString()
{
    static std::once_flag once;
    static QString value;
    // Fixed at the first call: a later change of the language or the site setting does not show
    // until the app restarts. The two addresses below are held in the same way.
    std::call_once(once, [] { value = WebBaseUrlStringWithLocalized(true); });
    return value;
}

QString ZQTools::privacyPolicyURLString()
{
    static const QString value = WebBaseUrlStringWithLocalized(false) + QStringLiteral("/privacy-policy");
    return value;
}

QString ZQTools::termsOfServiceURLString()
{
    static const QString value = WebBaseUrlStringWithLocalized(false) + QStringLiteral("/terms-of-service");
    return value;
}

QString ZQTools::quickStartGuideName(int64_t languageSetting, const QString& systemLanguage)
{
    const QString simplified = QStringLiteral("OrloPDF 新用户指南");
    const QString traditional = QStringLiteral("OrloPDF 新手入門指南");
    const QString english = QStringLiteral("Quick Start Guide");
    // 0 follows the system language, matched by its beginning, so "zh-Hans-CN" gives the
    // simplified guide. Otherwise 2 is simplified, 3 is traditional, and any other number gives
    // the English name.
    if (languageSetting == 0) {
        if (systemLanguage.startsWith(QLatin1String("zh-Hans")))
            return simplified;
        if (systemLanguage.startsWith(QLatin1String("zh-Hant")))
            return traditional;
        return english;
    }
    return languageSetting == 2 ? simplified : languageSetting == 3 ? traditional : english;
}

void ZQTools::openQuickStartStudy()
{
    const QString name = quickStartGuideName(ZQOCLanguage::languageNumber(), getLanguageType());
    const QString resource = QStringLiteral(":/orlopdf/guides/%1.pdf").arg(name);
    const std::optional<QString> root = getTempRootPath();
    // Without a guide for the name, or without a data folder to copy it to, the help page is
    // opened instead.
    if (!QFile::exists(resource) || !root) {
        openFAQWebsite();
        return;
    }
    QDir().mkpath(*root);
    // The version is part of the name, so each version of the app gets its own copy: "Quick Start
    // Guide v1.0.0.pdf".
    const QString copy = *root + QLatin1Char('/') + name + QStringLiteral(" v") + getAppVersion() + QStringLiteral(".pdf");
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(copy);
    QFile::copy(resource, copy);
    // A file copied out of the resources is read-only; this makes it writable for its owner.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ZQDocumentController* documents = ZQDocumentController::shared())
        documents->openDocumentChecked(copy, true, true, nullptr);
}

QString ZQTools::getAppVersion(const std::optional<QVariantMap>& info)
{
    const QVariantMap values = info ? *info
                                    : QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QCoreApplication::applicationVersion()}};
    // The short version wins over the build version. A value that is empty or not a text is
    // skipped, and with neither usable the answer is "1.0.0".
    for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion"}) {
        const QVariant value = values.value(QLatin1String(key));
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            return value.toString();
    }
    return QStringLiteral("1.0.0");
}

QString ZQTools::getLanguageType()
{
    // The app's own language setting comes before the system's list; "en" is the last resort.
    const QStringList stored = orlo::SettingsStore::standard().value(QStringLiteral("AppleLanguages")).toStringList();
    if (!stored.isEmpty())
        return stored.first();
    const QStringList system = QLocale::system().uiLanguages();
    return system.isEmpty() ? QStringLiteral("en") : system.first();
}

bool ZQTools::isDefaultPDFReader()
{
    const ToolRun run = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // The tool ends its answer with a newline, hence the trimming. A failed query answers false.
    return run.exitCode == 0 && run.output.trimmed() == desktopFileName();
}

bool ZQTools::setDefaultPDFReader(bool on)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    QString handler;
    if (on) {
        const ToolRun current = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
        const QString earlier = current.exitCode == 0 ? current.output.trimmed() : QString();
        // The earlier program is stored only when it is another one. Otherwise switching on twice
        // would replace it with this app's own name, and switching off would have nothing to
        // return to.
        if (!earlier.isEmpty() && earlier != desktopFileName()) {
            store.setValue(kEarlierPDFHandlerKey, earlier);
            store.synchronize();
        }
        handler = desktopFileName();
    } else {
        handler = store.value(kEarlierPDFHandlerKey).toString();
        // With no earlier program known there is nothing to give the type back to, so the setting
        // stays as it is.
        if (handler.isEmpty())
            return false;
    }
    const ToolRun run = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), handler, QStringLiteral("application/pdf")});
    return run.exitCode == 0;
}

bool ZQTools::checkAppIsDownloadWithBundleId(const std::optional<QString>& identifier)
{
    const QString id = identifier.value_or(QString());
    // The identifier is used as a file name in the applications folders, so one with a slash is
    // refused.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return false;
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QStringLiteral(".desktop")).isEmpty();
}

QString ZQTools::accountFullName()
{
    // The entry lies in storage that the next getpwuid call may overwrite, so its text is copied
    // out at once.
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    // The GECOS field: the full name, then comma-separated office and telephone details.
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
}

QString ZQTools::fullUserName()
{
    const QString full = accountFullName();
    if (!full.isEmpty())
        return full;
    // The login name stands in when the account has no full name.
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString ZQTools::getRawSystemInfo()
{
    return QStringLiteral("%1 %2 %3").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
                                          QSysInfo::currentCpuArchitecture());
}

QString ZQTools::supportMailSubject(const QString& kind)
{
    // The fields are joined by semicolons, in English for instance "OrloPDF - 1.0.0;Report a Bug;"
    // and then the system details.
    return QStringLiteral("OrloPDF - ") + getAppVersion() + QLatin1Char(';') + appLocalizedString(kind) + QLatin1Char(';')
           + getRawSystemInfo() + QStringLiteral(" - ") + QSysInfo::productVersion();
}

void ZQTools::feekback()
{
    openSupportMail(QStringLiteral("Feedback"));
}

void ZQTools::reportBug()
{
    openSupportMail(QStringLiteral("Report a Bug"));
}

void ZQTools::proposeNewFeature()
{
    openSupportMail(QStringLiteral("Propose a New Feature"));
}

void ZQTools::reportGeneralQuestions()
{
    openSupportMail(QStringLiteral("General Questions"));
}

void ZQTools::rateUs()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The flag is saved and the notification posted on the first use only; the page opens each
    // time.
    if (!store.value(kRateUsKey).toBool()) {
        store.setValue(kRateUsKey, true);
        store.synchronize();
        orlo::NotificationCenter::defaultCenter().post(kRateUsNotification, nullptr);
    }
    openURLWithUrlString(kStoreRatingPage);
}

void ZQTools::shareByMail(const QString& path)
{
    QStringList arguments;
    // A file that does not exist is not attached, but its name still becomes the subject.
    if (!path.isEmpty() && QFileInfo::exists(path))
        arguments << QStringLiteral("--attach") << path;
    arguments << QStringLiteral("--subject") << QFileInfo(path).fileName();
    const QString shown = path.isEmpty() ? QString() : QDir::toNativeSeparators(path);
    // The callback may run after this method has returned, so it holds the path by value and
    // offers it for copying.
    startMail(arguments, [shown] { showNoProgramAlert(NoProgram::mail, shown); });
}

void ZQTools::shareTextByMail(const QString& text)
{
    startMail({QStringLiteral("--body"), text}, [text] { showNoProgramAlert(NoProgram::mailText, text); });
}

ZQTools::ToolRun ZQTools::runDesktopTool(const QString& program, const QStringList& arguments)
{
    return runTool(program, arguments);
}

void ZQTools::setToolRunner(ToolRunner runner)
{
    toolRunner() = std::move(runner);
}

// Replaces a file as a whole: the content goes to a temporary file beside it, which then takes the
// name by rename. Readers see the old content or the new, and a failure leaves the old file in
// place.
bool ZQTools::writeFileReplacingByRename(const QString& path, int mode, const std::function<bool(const QString&)>& write)
{
    const QFileInfo target(path);
    // It must be in the target's own folder, because rename does not work across file systems. For
    // "a.txt" the name is ".a.txt." and six random characters.
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                             + QStringLiteral(".XXXXXX"));
    // mkstemp writes the chosen name into this buffer and creates the file for its owner alone, so
    // the wanted mode is set before any content is written.
    const int made = ::mkstemp(temporary.data());
    if (made < 0)
        return false;
    ::fchmod(made, mode_t(mode));
    ::close(made);
    // The rename happens only after `write` has answered true; if either fails, the temporary file
    // is removed below.
    const bool written =
        write(QFile::decodeName(temporary)) && ::rename(temporary.constData(), QFile::encodeName(path).constData()) == 0;
    if (!written)
        ::unlink(temporary.constData());
    return written;
}

int ZQTools::newFileMode()
{
    // The mask can only be read by setting it, so the old value is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}
