#include "document/ZQMainDocument.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/ZQMainViewController.h"
#include "platform/DocumentController.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQAppStandIns.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "print/ZQPrintAccessoryController.h"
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
    QImage image(path);
    if (image.isNull())
        return true;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, extension == QLatin1String("png") ? "PNG" : "JPEG") || encoded.isEmpty())
        return true;
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    if (folder.isEmpty())
        return true;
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
// Why a printer did not start, in words the user can act on.
QString printerFailureReason(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo file(printer.outputFileName());
        // Qt turns a printer it does not know into a PDF output without a file.
        if (printer.outputFileName().isEmpty())
            return appLocalizedString(QStringLiteral(
                "The printer chosen is not available on this computer. Choose another printer, or “Print to File (PDF)”."));
        if (!QFileInfo(file.absolutePath()).isDir())
            return appLocalizedString(QStringLiteral("The PDF file “%1” could not be written: the folder “%2” does not exist."))
                .arg(file.fileName(), file.absolutePath());
        return appLocalizedString(QStringLiteral("The PDF file “%1” could not be written: you may not have permission to write in “%2”."))
            .arg(file.fileName(), file.absolutePath());
    }
    if (printer.printerName().isEmpty())
        return appLocalizedString(
            QStringLiteral("No printer is set up on this computer. Choose “Print to File (PDF)” to print to a PDF file."));
    if (!QPrinterInfo::availablePrinterNames().contains(printer.printerName()))
        return appLocalizedString(QStringLiteral("The printer “%1” is not available: it is not set up on this computer."))
            .arg(printer.printerName());
    return appLocalizedString(QStringLiteral("The printer “%1” could not be started: check that it is switched on and connected."))
        .arg(printer.printerName());
}

// A copy of the document for one print, in a file of its own that only the user may read,
// inside the user's private temporary folder. Empty when it could not be written.
QString writePrintCopy(const QByteArray& bytes)
{
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("print-XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

// The print copy opened as the print operation will open it.
std::shared_ptr<TPDFDocument> openPrintCopy(const QString& path, const std::optional<QString>& password)
{
    auto copy = TPDFDocument::createWithURL(path);
    if (copy && copy->isLocked() && password)
        copy->unlockWithPassword(*password);
    if (!copy || !copy->document() || copy->isLocked())
        return nullptr;
    return copy;
}

bool printCopyOpens(const QString& path, const std::optional<QString>& password)
{
    const std::shared_ptr<TPDFDocument> copy = openPrintCopy(path, password);
    return copy && copy->pageCount() > 0;
}

bool ownerPasswordOpens(const QString& path, const std::optional<QString>& openPassword, const QString& owner)
{
    if (owner.isEmpty())
        return false;
    // The owner password also opens a file that has an open password.
    const std::shared_ptr<TPDFDocument> copy = openPrintCopy(path, openPassword ? openPassword : owner);
    return copy && copy->checkOwnerPassword(owner);
}

}  // namespace

bool ZQMainDocument::isImageExtension(const QString& extension)
{
    static const QStringList extensions{"jpg", "cur", "bmp", "jpeg", "gif", "png", "tiff", "tif", "ico", "icns",
                                        "tga", "psd", "eps", "hdr", "jp2", "jpc", "pict", "sgi", "heic"};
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
        if (document->isLocked())
            return false;
        return document->pageCount() < 1;
    }
    if (isImageExtension(extension))
        return isImageDamaged(path, extension);
    return false;
}

bool ZQMainDocument::isDamageWithUrl(const QString& path, bool needAlertIfDamage)
{
    const bool damaged = isDamageWithUrl(path);
    if (damaged && needAlertIfDamage) {
        orlo::AlertRequest alert;
        alert.message = appLocalizedString(
            QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired."));
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
    }
    return damaged;
}

bool ZQMainDocument::printNeedsOwnerPassword() const
{
    const std::shared_ptr<TPDFDocument> document = isHome() ? nullptr : pdf();
    // An encrypted file's print permission holds unless it was opened with its owner password.
    return document && !document->isLocked() && document->isEncrypted() && document->permissionsStatus() != 2
           && !document->allowsPrinting();
}

bool ZQMainDocument::acceptsPrintOwnerPassword(const QString& password) const
{
    const std::shared_ptr<TPDFDocument> document = isHome() ? nullptr : pdf();
    if (!document || document->isLocked())
        return false;
    const std::optional<QByteArray> bytes = document->dataRepresentation();
    const QString copy = bytes ? writePrintCopy(*bytes) : QString();
    if (copy.isEmpty())
        return false;
    const bool accepted = ownerPasswordOpens(copy, document->password(), password);
    QFile::remove(copy);
    return accepted;
}

bool ZQMainDocument::printDocument(QPrinter& printer, orlo::DocumentError* error, const ZQPrintOptions& options)
{
    if (m_mainViewController)
        m_mainViewController->commitContentEditing();
    auto fail = [error](const QString& message) {
        if (error)
            *error = {kSKDocumentErrorDomain, kPrintFailedCode, message};
        return false;
    };
    const std::shared_ptr<TPDFDocument> document = isHome() ? nullptr : pdf();
    if (!document)
        return fail(QString());
    if (document->isLocked())
        return fail(appLocalizedString(QStringLiteral("The document is locked.")));
    const bool needsOwner = printNeedsOwnerPassword();
    if (needsOwner && !options.ownerPassword)
        return fail(appLocalizedString(QStringLiteral("This document does not allow printing.")));

    // The document as it is now, unsaved changes included, not the file on disk, in a file of
    // the user's own temporary folder that the operation removes when it goes.
    const std::optional<QByteArray> bytes = document->dataRepresentation();
    const QString copy = bytes ? writePrintCopy(*bytes) : QString();
    if (copy.isEmpty())
        return fail(QString());
    const std::optional<QString> password = needsOwner ? options.ownerPassword : document->password();
    TPDFPrintOperation operation(copy, password, options.scalingMode, options.autoRotate);
    if (needsOwner && !ownerPasswordOpens(copy, document->password(), *options.ownerPassword))
        return fail(appLocalizedString(QStringLiteral("The owner password is not correct.")));
    if (!printCopyOpens(copy, password))
        return fail(QString());

    printer.setDocName(displayName());
    if (!operation.runOperation(printer))
        return fail(printerFailureReason(printer));
    return true;
}

QWidget* ZQMainDocument::runPrintPanel()
{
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
            if (document->acceptsPrintOwnerPassword(password))
                document->openPrintPanel(password);
        });
}

QWidget* ZQMainDocument::openPrintPanel(const std::optional<QString>& ownerPassword)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(displayName());
    // Printing to a PDF file is always there; the printers the system has (CUPS's, where it
    // runs) come with it. Without any printer the PDF file is what the panel starts on.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        const QString base = fileURL().isEmpty() ? displayName() : QFileInfo(fileURL()).completeBaseName();
        printer->setOutputFileName(QDir(folder).filePath(base + QStringLiteral(".pdf")));
    }
    QWidget* window = ZQWidgetDocumentPrompts::windowFor(this);
    auto* panel = new QPrintDialog(printer.get(), window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    if (const std::shared_ptr<TPDFDocument> document = pdf())
        panel->setMinMax(1, int(std::min<uint64_t>(document->pageCount(), INT_MAX)));
    // The panel owns its options page.
    auto* accessory = new ZQPrintAccessoryController(panel);
    panel->setOptionTabs({accessory});
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<ZQMainDocument> weak = self();
    QObject::connect(panel, &QDialog::finished, panel, [weak, printer, endSheet, accessory, ownerPassword](int result) {
        endSheet();
        const std::shared_ptr<ZQMainDocument> document = weak.lock();
        if (!document || result != QDialog::Accepted)
            return;
        const ZQPrintOptions options{accessory->printScalingMode(), accessory->autoRotate(), ownerPassword};
        orlo::DocumentError error;
        if (!document->printDocument(*printer, &error, options) && !error.message.isEmpty())
            document->prompts().presentError(document.get(), error);
    });
    panel->open();
    return panel;
}
