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
#include <QRandomGenerator>
#include <QSaveFile>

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
        return fail(appLocalizedString(QStringLiteral("The printer could not be started.")));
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
    QWidget* window = ZQWidgetDocumentPrompts::windowFor(this);
    auto* panel = new QPrintDialog(printer.get(), window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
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
