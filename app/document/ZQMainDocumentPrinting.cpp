#include "document/ZQMainDocument.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "platform/DocumentController.h"
#include "platform/pdf/PDFContentReader.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQAppStandIns.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQWidgetDocumentPrompts.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kSKDocumentErrorDomain = QStringLiteral("SKDocumentErrorDomain");
constexpr int64_t kPrintFailedCode = 4;
// Pages are drawn for the printer at its resolution, but never finer than this.
constexpr double kMaxPrintDpi = 300.0;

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

bool ZQMainDocument::printDocument(QPrinter& printer, orlo::DocumentError* error)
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
    // An encrypted file's print permission holds unless it was opened with its owner password.
    if (document->isEncrypted() && document->permissionsStatus() != 2 && !document->allowsPrinting())
        return fail(appLocalizedString(QStringLiteral("This document does not allow printing.")));

    // The document as it is now, unsaved changes included, not the file on disk.
    const std::optional<QByteArray> bytes = document->dataRepresentation();
    const std::unique_ptr<orlo::PDFContentReader> reader =
        bytes ? orlo::PDFContentReader::open(*bytes, document->password().value_or(QString())) : nullptr;
    if (!reader || reader->pageCount() < 1)
        return fail(QString());

    printer.setDocName(displayName());
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(printerFailureReason(printer));
    const double dpi = std::min(kMaxPrintDpi, double(printer.resolution()));
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), reader->pageCount()) - 1 : reader->pageCount() - 1;
    for (int index = first; index <= last; ++index) {
        if (index > first)
            printer.newPage();
        const QImage image = reader->renderPage(index, dpi);
        if (image.isNull())
            continue;
        // Unscaled: one point of the page is one point of paper, centred when it fits.
        const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
        const QSizeF pagePoints = reader->pageSize(index);
        const double toDevice = printer.resolution() / 72.0;
        QSizeF size(pagePoints.width() * toDevice, pagePoints.height() * toDevice);
        if (size.width() > paper.width() || size.height() > paper.height())
            size.scale(paper.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2), size);
        painter.drawImage(target, image);
    }
    painter.end();
    return true;
}

QWidget* ZQMainDocument::runPrintPanel()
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
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<ZQMainDocument> weak = self();
    QObject::connect(panel, &QDialog::finished, panel, [weak, printer, endSheet](int result) {
        endSheet();
        const std::shared_ptr<ZQMainDocument> document = weak.lock();
        if (!document || result != QDialog::Accepted)
            return;
        orlo::DocumentError error;
        if (!document->printDocument(*printer, &error) && !error.message.isEmpty())
            document->prompts().presentError(document.get(), error);
    });
    panel->open();
    return panel;
}
