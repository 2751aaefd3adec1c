/*
 * Judges whether files are damaged before they are opened, and takes a document from the print
 * command to the printer. runPrintPanel asks for the owner password if the PDF needs one,
 * openPrintPanel shows the panel, and the panel's callback comes back to printDocument.
 * ZQPrintWindowController does the password checks and the printing itself. The callbacks hold the
 * document weakly, so a prompt or panel that outlives it does nothing.
 */
#include "document/ZQMainDocument.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFSheetWriter.h"
#include "document/ZQMainViewController.h"
#include "platform/DocumentController.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "print/ZQPrintWindowController.h"
#include "widgets/ZQPasswordInputWindow.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
const QString kSKDocumentErrorDomain = QStringLiteral("SKDocumentErrorDomain");
constexpr int64_t kPrintFailedCode = 4;

// Whether the image decodes and encodes again, written once to a scratch file of the user's
// own temporary folder.
bool isImageDamaged(const QString& path, const QString& extension)
{
    // The image is null when the file cannot be read or no installed Qt reader decodes it; both
    // count as damaged. True from this function means damaged.
    QImage image(path);
    if (image.isNull())
        return true;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // The extension arrives in lower case from isDamageWithUrl; "png" is encoded as PNG and the
    // others as JPEG.
    if (!image.save(&buffer, extension == QLatin1String("png") ? "PNG" : "JPEG") || encoded.isEmpty())
        return true;
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    if (folder.isEmpty())
        return true;
    // The time to the second plus four random digits, zero-padded (7 becomes 0007), keeps two
    // checks within one second from sharing a name.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"))
                         + QString::asprintf("%04d", int(QRandomGenerator::global()->bounded(10000)))
                         + QStringLiteral(".png");
    const QString scratch = QDir(folder).filePath(name);
    QSaveFile file(scratch);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit())
        return true;
    QFile::remove(scratch);
    return false;
}
}  // namespace

bool ZQMainDocument::isImageExtension(const QString& extension)
{
    static const QStringList extensions{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                        "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "heic"};
    // The comparison is case-sensitive against lower-case entries, so callers lower the extension
    // first, as isDamageWithUrl does.
    return extensions.contains(extension);
}

bool ZQMainDocument::isDamageWithUrl(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return true;
    const QString extension = info.suffix().toLower();
    if (extension == QLatin1String("pdf")) {
        const std::shared_ptr<orlo::PDFDocument> document = orlo::PDFDocument::open(path);
        if (!document)
            return true;
        // The pages of a locked file cannot be counted before its password is given, so it passes
        // as undamaged and the count is not consulted.
        if (document->isLocked())
            return false;
        return document->pageCount() < 1;
    }
    if (isImageExtension(extension))
        return isImageDamaged(path, extension);
    // For other extensions, existing is enough; their contents are not looked at.
    return false;
}

bool ZQMainDocument::isDamageWithUrl(const QString& path, bool needAlertIfDamage)
{
    const bool damaged = isDamageWithUrl(path);
    if (damaged && needAlertIfDamage) {
        orlo::AlertRequest alert;
        alert.message = appLocalizedString(
            QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired."));
        // The alert belongs to no document, since none is open yet, and its answer is ignored; the
        // result is the same with or without it.
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
    }
    return damaged;
}

bool ZQMainDocument::printNeedsOwnerPassword() const
{
    // The home tab counts as having no PDF, so it asks for no password.
    const std::shared_ptr<TPDFDocument> document = isHome() ? nullptr : pdf();
    return document && ZQPrintWindowController::needsOwnerPassword(*document);
}

bool ZQMainDocument::acceptsPrintOwnerPassword(const QString& password) const
{
    return ZQPrintWindowController::acceptsOwnerPassword(isHome() ? nullptr : pdf(), password);
}

bool ZQMainDocument::printDocument(QPrinter& printer, orlo::DocumentError* error, const ZQPrintOptions& options)
{
    // Text still being edited on the page is committed first, or the print would lack it.
    if (m_mainViewController)
        m_mainViewController->commitContentEditing();
    QString failure;
    if (ZQPrintWindowController::printDocument(isHome() ? nullptr : pdf(), displayName(), printer, options, &failure))
        return true;
    if (error)
        *error = {kSKDocumentErrorDomain, kPrintFailedCode, failure};
    return false;
}

QWidget* ZQMainDocument::runPrintPanel()
{
    if (m_mainViewController)
        m_mainViewController->prepareForPrinting();
    // Without a required password the panel opens at once, and nullopt tells it that none was
    // given.
    if (!printNeedsOwnerPassword())
        return openPrintPanel(std::nullopt);
    std::weak_ptr<ZQMainDocument> weak = self();
    // The prompt answers only with a password that gives the owner's rights on the file.
    return ZQPasswordInputWindow::openWindowWithWindow(
        ZQWidgetDocumentPrompts::windowFor(this), int(ZQPasswordInputWindowType::owner), fileURL(),
        [weak](int result, const QString& password) {
            const std::shared_ptr<ZQMainDocument> document = weak.lock();
            if (!document || result == ZQPasswordInputWindow::kResultCancel)
                return;
            // The password is checked again here, against the document as it is when the prompt
            // answers.
            if (document->acceptsPrintOwnerPassword(password))
                document->openPrintPanel(password);
        });
}

QWidget* ZQMainDocument::openPrintPanel(const std::optional<QString>& ownerPassword)
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    // The count is clamped to what an int holds; a document without a PDF gives 0.
    const int pages = document ? int(std::min<uint64_t>(document->pageCount(), INT_MAX)) : 0;
    // Only the last suffix is cut: "report.v2.pdf" gives "report.v2". An unsaved document uses its
    // display name.
    const QString base = fileURL().isEmpty() ? displayName() : QFileInfo(fileURL()).completeBaseName();
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<ZQMainDocument> weak = self();
    // The last argument is the first page's size; the page count is tested before front() because
    // front() on an empty list is undefined.
    return ZQPrintWindowController::openPanel(
        ZQWidgetDocumentPrompts::windowFor(this), displayName(), base, pages, ownerPassword,
        [weak](QPrinter& printer, const ZQPrintOptions& options) {
            const std::shared_ptr<ZQMainDocument> document = weak.lock();
            orlo::DocumentError error;
            // A failure without a message is not shown to the user.
            if (document && !document->printDocument(printer, &error, options) && !error.message.isEmpty())
                document->prompts().presentError(document.get(), error);
        },
        endSheet, document && document->pageCount() > 0 ? TPDFSheetWriter::shownPageSizes(document).front() : QSizeF());
}
