// The browser window's ways of making documents: images, office files, the clipboard, a blank
// page and screenshots become PDF files in the app's folder, opened as new documents.

#include "browser/ZQBrowser.h"
#include "browser/ZQBrowserWindowController.h"
#include "ocr/engine/ZQOCTool.h"
#include "conversion/ZQDeviceBrowserWindowController.h"
#include "convert/ZQURLCreatePDFWindowController.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDocumentController.h"
#include "document/ZQMenuTargets.h"
#include "shell/ZQNewDocumentServices.h"
#include "tabs/HBBrowser.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"
#include "widgets/ZQPanelSheets.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QPageSize>
#include <QPdfWriter>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// Pictures, office files, pasteboard contents and screenshots are turned into a PDF file on disk,
// and openAsNew then opens that file by its path and marks the document as newly made. A write
// that fails goes to reportFailedWrite instead, which deletes the file and tells the user. The
// panel and menu commands mostly gather input and pass it on to these methods, to the batch window
// or to the ordinary opening of a file. Work that answers later holds the controller in a QPointer
// and tests it on return, because the window may be closed by then.
orlo::DocumentPrompts& prompts()
{
    return orlo::DocumentController::shared().prompts();
}

// Reserves the path with an empty file, so that two documents made at once never share one.
void reserve(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file already there must be left alone: opening it with WriteOnly would cut it to zero
    // length.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
    }
}

// Opens a made file through the document controller, marking the document as newly made.
void openAsNew(const QString& path, QPointer<QWidget> window)
{
    ZQDocumentController* documents = ZQDocumentController::shared();
    if (!documents)
        return;
    // The window travels as a QPointer, so one closed in the meantime arrives here as null rather
    // than as a dangling pointer.
    documents->openDocumentChecked(
        path, true, true,
        [](std::shared_ptr<orlo::Document> document, bool, std::optional<orlo::DocumentError> error) {
            if (error) {
                // An error the document controller has already shown is not shown a second time.
                if (!error->presented)
                    prompts().presentError(nullptr, *error);
                return;
            }
            // Only a ZQMainDocument carries the newly made mark; a document of another type opens
            // without it.
            if (const auto main = std::dynamic_pointer_cast<ZQMainDocument>(document))
                main->setIsNewCreated(true);
        },
        window.data());
}

}  // namespace

// True means the picture can't be used: it is missing, null, or can't be encoded. The suffix of
// the path picks the encoder without regard to case, so "a.PNG" is tried as PNG and "a.tiff" as
// JPEG.
bool ZQBrowserWindowController::isDamageImageWithImage(const std::optional<QImage>& image, const QString& path)
{
    if (!image || image->isNull())
        return true;
    const QString folder = createBaseFoldPath() + QStringLiteral("/addImageAnnotation");
    QDir().mkdir(folder);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    const bool png = QFileInfo(path).suffix().toLower() == QLatin1String("png");
    if (!image->save(&buffer, png ? "PNG" : "JPEG"))
        return true;
    QFile probe(folder + QLatin1Char('/') + tagString() + QStringLiteral(".png"));
    // The answer is settled by the encoding above. A copy that can't be written to the folder does
    // not make the picture count as damaged.
    if (probe.open(QIODevice::WriteOnly))
        probe.write(encoded);
    return false;
}

// Whatever lies at the path is deleted first, be it a reserved empty file or a half-written one,
// so that no broken PDF stays behind. The alert has a single button, hence the empty answer
// handler.
void ZQBrowserWindowController::reportFailedWrite(const QString& path)
{
    QFile::remove(path);
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = appLocalizedString(QStringLiteral("The new document could not be written."));
    alert.informativeText = path;
    alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
    alert.window = window();
    prompts().runAlert(nullptr, alert, [](int) {});
}

void ZQBrowserWindowController::openImageFileWithUrl(const QString& path)
{
    const QString folder = createBaseFoldPath();
    // completeBaseName cuts only the last suffix, so "plan.v2.png" gives "plan.v2.pdf".
    const QString target = fetchDifferentFilePathWithFilePath(folder + QLatin1Char('/') + QFileInfo(path).completeBaseName()
                                                              + QStringLiteral(".pdf"));
    // An unreadable picture gives an invalid size, which counts as empty. The test comes before
    // reserve, so this way out leaves no empty file behind.
    if (QImageReader(path).size().isEmpty()) {
        std::fprintf(stderr, "OrloPDF: no image in %s\n", qPrintable(path));
        return;
    }
    reserve(target);
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    // The page measures the image at its resolution; a JPEG keeps its bytes, any other picture
    // goes in losslessly, see-through areas staying see-through.
    if (!document || !ZQNConvertTool::insertImageFilePage(*document, path, document->pageCount())) {
        reportFailedWrite(target);
        return;
    }
    // The write runs off the GUI thread, which goes on serving its windows meanwhile.
    QPointer<ZQBrowserWindowController> self = this;
    // The task holds the document through its shared pointer, which keeps it alive until the write
    // is over even though this method has long returned.
    QThreadPool::globalInstance()->start([document, target, self] {
        const bool written = document->writeToURL(target, SettingsManager::sharedInstance().embedFonts);
        // Alerts and opening belong on the GUI thread, so the result goes back through the main
        // queue, and the controller is looked at only there.
        orlo::MainQueue::async([written, target, self] {
            if (!written) {
                // With the controller gone there is no window to put an alert on, but the reserved
                // file still has to be removed.
                if (self)
                    self->reportFailedWrite(target);
                else
                    QFile::remove(target);
                return;
            }
            // The file stays: the document reads its pages from it, and closing the tab of a
            // newly made document removes it.
            openAsNew(target, self ? self->window() : nullptr);
        });
    });
}

void ZQBrowserWindowController::openImageToPdfWindowWithUrls(const QStringList& paths)
{
    showBatchWindow(10, 0, paths);
}

// The request goes out by name through the shared menu targets, with its arguments packed in a
// map. The name and the three keys are therefore a contract with the receiver: the compiler won't
// notice if one side is changed alone.
void ZQBrowserWindowController::showBatchWindow(int type, int subType, const QStringList& files)
{
    ZQMenuTargets::shared().perform(QStringLiteral("showBatchWindow"), nullptr,
                                    QVariantMap{{QStringLiteral("type"), type}, {QStringLiteral("subType"), subType},
                                                {QStringLiteral("files"), files}});
}

void ZQBrowserWindowController::openOfficeFileWithUrl(const QString& path)
{
    // A file of its own for every conversion, so that no open document's file is overwritten.
    const QString target = fetchDifferentFilePathWithFilePath(createBaseFoldPath() + QLatin1Char('/')
                                                              + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    reserve(target);
    QPointer<ZQBrowserWindowController> self = this;
    ZQConvertPDFManager::shared().convertFileToPDF(
        path, target, [self](bool success, const std::optional<QVariantMap>& error, const QString& output, const QString&) {
            // The values are copied into a main queue task, so the rest is right whichever thread
            // the converter answers on.
            orlo::MainQueue::async([self, success, error, output] {
                // The converted file lives in the app's folder: the document is untitled until
                // the user saves it where they choose.
                ZQNConvertTool::finishOfficeConversion(success, error, output, [self](const std::optional<QString>& made) {
                    // A path is present only when there is a file to open. The document is opened
                    // even if this controller has gone, just without a window to go with it.
                    if (made)
                        openAsNew(*made, self ? self->window() : nullptr);
                });
            });
        });
}

// Returns the document built from the pasteboard, or null. The object returned is the one that was
// written; openAsNew gets only the path, so callers should take the result as a sign of success
// and not as the document shown in the tab.
std::shared_ptr<TPDFDocument> ZQBrowserWindowController::openDocumentWithImageFromPasteboard(const QMimeData* pasteboard,
                                                                                             orlo::DocumentError* error)
{
    // Data that makes no document is told as the clipboard error too: this road always says why
    // nothing opened.
    const std::shared_ptr<TPDFDocument> document =
        ZQNConvertTool::pdfDocumentFromPasteboard(pasteboard, error, &ZQOCTool::convertStringsToPDFWithString);
    if (!document) {
        // A code of 0 means the converter gave no reason of its own, so the general clipboard
        // error fills the gap. A more exact error is kept.
        if (error && error->code == 0)
            *error = ZQNConvertTool::pasteboardError();
        return nullptr;
    }
    const QString target = fetchUniquePath(createBaseFoldPath() + QLatin1Char('/') + appLocalizedString(QStringLiteral("Untitled"))
                                           + QStringLiteral(".pdf"));
    if (!document->writeToURL(target, SettingsManager::sharedInstance().embedFonts)) {
        reportFailedWrite(target);
        return nullptr;
    }
    openAsNew(target, window());
    return document;
}

void ZQBrowserWindowController::newFromFile()
{
    orlo::FilePanelRequest request;
    // mid takes at most the first 18 entries, so the order of the image list decides which image
    // types the panel offers. Reordering that list changes this panel and the one in
    // newFromImageFile.
    request.allowedExtensions = ZQTools::imageExtensions().mid(0, 18) + ZQConvertPDFManager::supportedOfficeExtensions();
    request.allowsMultipleSelection = true;
    request.message = appLocalizedString(ZQPanelSheets::kSelectImagesMessage);
    request.window = window();
    QPointer<ZQBrowserWindowController> self = this;
    prompts().runOpenPanel(request, [self](const std::optional<QStringList>& files) {
        // The panel may answer after the window has closed, or without any files; either way
        // nothing is opened.
        if (self && files)
            for (const QString& file : *files)
                self->openFileWithFilePath(file);
    });
}

void ZQBrowserWindowController::newFromPDFFile()
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("pdf"), QStringLiteral("PDF")};
    request.allowsMultipleSelection = true;
    request.message = appLocalizedString(ZQPanelSheets::kSelectFilesMessage);
    request.window = window();
    QPointer<ZQBrowserWindowController> self = this;
    prompts().runOpenPanel(request, [self](const std::optional<QStringList>& files) {
        if (self && files)
            for (const QString& file : *files)
                self->openFileWithFilePath(file);
    });
}

void ZQBrowserWindowController::newFromImageFile()
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = ZQTools::imageExtensions().mid(0, 18);
    request.allowsMultipleSelection = true;
    request.message = appLocalizedString(ZQPanelSheets::kSelectImagesMessage);
    request.window = window();
    QPointer<ZQBrowserWindowController> self = this;
    prompts().runOpenPanel(request, [self](const std::optional<QStringList>& files) {
        // The whole selection goes on in one call, so five pictures reach the batch window
        // together, whereas newFromFile opens its files one by one.
        if (self && files)
            self->openImageToPdfWindowWithUrls(*files);
    });
}

void ZQBrowserWindowController::newBlankPage()
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("pdf")};
    QPointer<ZQBrowserWindowController> self = this;
    prompts().runFileSavePanel(request, [self](const std::optional<QString>& chosen) {
        if (!self || !chosen)
            return;
        QString path = *chosen;
        // Only a name without any suffix is completed: "notes" becomes "notes.pdf", while
        // "notes.txt" is kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
        // The steps run in order and stop at the first failure, so nothing is written unless the
        // document and its page exist.
        const bool written = document && document->insertPage(QSizeF(595, 842), 0) && document->writeToURL(path);
        if (!written) {
            self->reportFailedWrite(path);
            return;
        }
        // This file lies where the user chose to save it, so it is opened as an ordinary file.
        // openAsNew would mark it as newly made, and closing the tab of such a document removes
        // its file.
        self->openFileWithFilePath(path);
    });
}

void ZQBrowserWindowController::newFromWebPage()
{
    // The sheet is made on first use and kept for later calls.
    if (!m_webPageSheet)
        m_webPageSheet = new ZQURLCreatePDFWindowController(this);
    QPointer<ZQBrowserWindowController> self = this;
    m_webPageSheet->beginSheet(window(), [self](const std::optional<QString>& path) {
        if (self && path)
            openAsNew(*path, self->window());
    });
}

void ZQBrowserWindowController::newFromClipboard()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    orlo::DocumentError error;
    // The contents of the clipboard are tried before its file addresses. The error filled in here
    // is kept for the end, in case the addresses lead nowhere either.
    if (openDocumentWithImageFromPasteboard(clipboard, &error))
        return;
    const QList<QUrl> urls = clipboard ? clipboard->urls() : QList<QUrl>();
    // Only the first address counts: with two files copied, the first is opened. A web address
    // there is not a local file and falls through to the error.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        if (ZQDocumentController* documents = ZQDocumentController::shared())
            documents->openDocumentWithContentsOfURL(urls.first().toLocalFile(), true, nullptr);
        return;
    }
    // Nothing on the clipboard makes a document: the user is told so.
    prompts().presentError(nullptr, error);
}

void ZQBrowserWindowController::importFromScanner()
{
    QPointer<ZQBrowserWindowController> self = this;
    ZQDeviceBrowserWindowController::openForScanner([self](const QString& path) {
        if (self)
            self->openFileWithFilePath(path);
    });
}

void ZQBrowserWindowController::showMergeWindow()
{
    ZQMenuTargets::shared().perform(QStringLiteral("showMergeWindow"), nullptr, QVariant());
}

// Nothing is written here: the path must already hold a finished PDF, which is opened as a newly
// made document in this window.
void ZQBrowserWindowController::savePdf(const QString& path)
{
    openAsNew(path, window());
}

// True tells the caller to open the file itself; false means it has already been opened in a new
// window. With one tab the answer is true whatever the setting; with three tabs and the setting at
// 1, a new window takes the file and the answer is false.
bool ZQBrowserWindowController::checkOpenNewDocumentWithPath(const QString& path)
{
    const auto zqBrowser = std::dynamic_pointer_cast<ZQBrowser>(browser());
    if (!zqBrowser || zqBrowser->tabCount() < 2)
        return true;
    if (orlo::SettingsStore::standard().value(kOpenDocumentInTabKey).toInt() == 1) {
        reopenDocumentForNewWindowWithSavePath(path);
        return false;
    }
    return true;
}

void ZQBrowserWindowController::reopenDocumentForNewWindowWithSavePath(const QString& path)
{
    const std::shared_ptr<HBBrowserWindowControllerProtocol> made = ZQBrowserWindowList::shared().makeNewWindow();
    const auto controller = std::dynamic_pointer_cast<ZQBrowserWindowController>(made);
    if (!controller)
        return;
    // The new window gets its home tab before it is shown, so it doesn't appear without any tab.
    controller->browser()->addHomeTabContents();
    controller->showWindow();
    // The document controller puts a new document into the main window.
    ZQBrowserWindowList::shared().setMain(made);
    controller->savePdf(path);
}

void ZQBrowserWindowController::screenShot_SelectArea()
{
    takeScreenShot(ScreenShot::Area);
}

void ZQBrowserWindowController::screenShot_Window()
{
    std::fprintf(stderr, "screenShot_Window\n");
    takeScreenShot(ScreenShot::Window);
}

void ZQBrowserWindowController::screenShot_FullScreenDelay()
{
    std::fprintf(stderr, "screenShot_FullScreenDelay\n");
    // Go by the kind and not by the method's name: this one captures with a delay of 0, while
    // screenShot_FullScreen passes 3.
    takeScreenShot(ScreenShot::FullScreenNow);
}

void ZQBrowserWindowController::screenShot_FullScreen()
{
    std::fprintf(stderr, "screenShot_FullScreen\n");
    takeScreenShot(ScreenShot::FullScreenCountdown);
}

void ZQBrowserWindowController::takeScreenShot(ScreenShot kind)
{
    // The controller is held by the capture until it answers.
    const std::shared_ptr<HBBrowserWindowControllerProtocol> held = [this] {
        // The window list owns the controllers through shared pointers, so the one equal to this
        // is looked up there. If it is not listed, held stays empty and only the QPointer guards
        // the callback.
        for (const auto& controller : ZQBrowserWindowList::shared().windowControllers())
            if (controller.get() == this)
                return controller;
        return std::shared_ptr<HBBrowserWindowControllerProtocol>();
    }();
    auto done = [held, self = QPointer<ZQBrowserWindowController>(this), kind](const std::optional<QImage>& image) {
        if (!image || image->isNull() || (kind == ScreenShot::Window && image->size().isEmpty()))
            return;
        // The short timer lets the capture's callback return before the document is made.
        // Capturing held again keeps the controller alive through that wait as well.
        QTimer::singleShot(10, [self, image = *image, kind, held] {
            if (self)
                self->makeScreenShotDocument(image, kind);
        });
    };
    ZQScreenShotHandler& handler = ZQScreenShotHandler::shared();
    switch (kind) {
    case ScreenShot::Area:
        handler.captureSelectedArea(done);
        break;
    case ScreenShot::Window:
        handler.captureWindow(done);
        break;
    case ScreenShot::FullScreenNow:
        handler.captureFullScreen(0, done);
        break;
    case ScreenShot::FullScreenCountdown:
        handler.captureFullScreen(3, done);
        break;
    }
}

void ZQBrowserWindowController::makeScreenShotDocument(const QImage& image, ScreenShot kind)
{
    const QString path = filePathCheckWithPath(createBaseFoldPath() + QStringLiteral("/screenShot.pdf"));
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (!document)
        return;
    // A screenshot's page is one point a pixel.
    if (!document->insertPage(QSizeF(image.size()), image, document->pageCount())
        || !document->writeToURL(path, SettingsManager::sharedInstance().embedFonts)) {
        reportFailedWrite(path);
        return;
    }
    // The order of the test matters: a countdown capture skips the check and opens in this window.
    // For the other kinds a false answer means the new window already has the file, and opening it
    // here too would show it twice.
    if (kind == ScreenShot::FullScreenCountdown || checkOpenNewDocumentWithPath(path))
        savePdf(path);
}
