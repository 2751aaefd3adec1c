/*
 * Supplies the page organiser with documents from the clipboard, conversion to PDF, the scanner,
 * the resize window and the open panel. shared() hands out one replaceable instance, and its
 * virtual methods let a substitute take over any of these jobs. The free functions serve files
 * being imported: one reserves a path for the converted PDF, the others ask for passwords.
 * Conversions, scans and passwords are answered through callbacks, so whatever a callback captures
 * has to stay valid until it runs.
 */
#include "pages/ZQNOrganiserServices.h"

#include "conversion/ZQDeviceBrowserWindowController.h"
#include "document/TPDFDocument.h"
#include "pages/ZQPageResizeWindowController.h"
#include "pdfview/TPDFListView.h"
#include "widgets/ZQPanelSheets.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQNewDocumentServices.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>

namespace {

// The default is created on first use, and returning a reference lets setShared() replace the
// pointer in place.
std::shared_ptr<ZQNOrganiserServices>& current()
{
    static std::shared_ptr<ZQNOrganiserServices> services = std::make_shared<ZQNOrganiserServices>();
    return services;
}

}  // namespace

std::shared_ptr<TPDFDocument> ZQNOrganiserServices::documentFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return nullptr;
    // PDF data is tried first, because an application can offer the same content as an image too.
    // A PDF that is locked, unreadable or without pages falls through to the image.
    if (data->hasFormat(QStringLiteral("application/pdf"))) {
        auto document = TPDFDocument::createWithData(data->data(QStringLiteral("application/pdf")));
        if (document && !document->isLocked() && document->pageCount() > 0)
            return document;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        auto document = TPDFDocument::create();
        // The page takes its size from the image's pixels, one for one: an image of 600 by 400
        // pixels asks for a page of 600 by 400.
        if (!image.isNull() && document->insertPage(QSizeF(image.size()), image, 0))
            return document;
    }
    return nullptr;
}

void ZQNOrganiserServices::convertToPDF(const QString& source, const QString& target,
                                        std::function<void(std::optional<QString>)> done)
{
    ZQConvertPDFManager::shared().convertFileToPDF(
        source, target, [done](bool success, const std::optional<QVariantMap>& error, const QString& output, const QString&) {
            // A reported success is not enough: there must be no error and the output must hold
            // data. QFileInfo gives size 0 for a missing file, so that case ends as none too.
            if (done)
                done(success && !error && QFileInfo(output).size() > 0 ? std::optional<QString>(output) : std::nullopt);
        });
}

void ZQNOrganiserServices::openScanner(std::function<void(const QString&)> imported)
{
    ZQDeviceBrowserWindowController::openForScanner(std::move(imported));
}

void ZQNOrganiserServices::openResizeWindow(QWidget* parent, const std::shared_ptr<TPDFDocument>& document,
                                            const std::set<int64_t>& pages, std::function<void()> finished)
{
    if (!parent || !document)
        return;
    // The resize is one undo step of the document's page view, which lives in the same window.
    TPDFListView* pageView = nullptr;
    for (TPDFListView* candidate : parent->findChildren<TPDFListView*>())
        if (candidate->document() == document) {
            pageView = candidate;
            break;
        }
    // Without a view of this document in the window nothing opens, and `finished` is not called.
    if (!pageView)
        return;
    auto* sheet = new ZQPageResizeWindowController(parent);
    sheet->PDFView = pageView;
    sheet->orgDocument = document;
    for (const int64_t page : pages)
        sheet->selectionIndexPaths.insert(ZQIndexPath{page, 0});
    sheet->reloadHandler = std::move(finished);
    // The callback belongs to the sheet's own closing, so deletion is left to the event loop
    // instead of destroying the sheet while its code is still running.
    sheet->own_beginSheetModalFor(parent, [sheet](const std::optional<QString>&) { sheet->deleteLater(); });
}

QStringList ZQNOrganiserServices::chooseFiles(QWidget* parent, const QStringList& extensions, bool multiple)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // All patterns form a single filter entry: "pdf" and "png" become "*.pdf *.png".
    const QString filter = patterns.join(QLatin1Char(' '));
    if (multiple)
        return QFileDialog::getOpenFileNames(parent, appLocalizedString(ZQPanelSheets::kSelectFilesMessage),
                                             QString(), filter);
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // Cancel gives an empty path, which becomes an empty list, so callers test single and multiple
    // choice in the same way.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

std::shared_ptr<ZQNOrganiserServices> ZQNOrganiserServices::shared()
{
    return current();
}

void ZQNOrganiserServices::setShared(std::shared_ptr<ZQNOrganiserServices> services)
{
    // Null puts a fresh default in place, so shared() does not hand out a null pointer.
    current() = services ? std::move(services) : std::make_shared<ZQNOrganiserServices>();
}

QString uniqueConvertedPath(const QString& sourcePath)
{
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    // "report.v2.docx" keeps "report.v2", while a name such as ".docx" has nothing before its last
    // dot and becomes "file".
    QString name = QFileInfo(sourcePath).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("file");
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("convertToPDF_%1-XXXXXX.pdf").arg(name)));
    // Opening creates the file and fills in the XXXXXX part. The empty file is left on disk to
    // hold the name, so a converter has to write over an existing file, and removing it falls to
    // the caller.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    file.close();
    return path;
}

void askFilePassword(QWidget* window, const QString& path, int kind, std::function<bool(bool, const QString&)> answer)
{
    ZQPasswordInputWindow::openWindowWithWindow(
        window, kind, path, [answer = std::move(answer)](int result, const QString& password) {
            // Any result other than success reaches `answer` as false, that is, as a cancel.
            answer(result == ZQPasswordInputWindow::kResultSuccess, password);
        });
}

void askPasswordThatOpens(const ZQNFilePasswordPrompt& prompt, QWidget* window, const QString& path,
                          std::function<void(const QString&)> unlocked)
{
    (prompt ? prompt : askFilePassword)(window, path, kOwnerPasswordKind, [path, unlocked](bool ok, const QString& password) {
        // True means that no further prompt is needed. Cancel therefore ends the asking without
        // calling `unlocked`.
        if (!ok)
            return true;
        // The password is tried on a separate document opened from the path, which leaves any
        // document the caller holds as it was. False, also when the file cannot be opened, makes
        // the prompt ask again.
        auto check = TPDFDocument::createWithURL(path);
        if (!check || !check->unlockWithPassword(password))
            return false;
        unlocked(password);
        return true;
    });
}
