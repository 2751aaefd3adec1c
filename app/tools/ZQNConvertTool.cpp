#include "tools/ZQNConvertTool.h"

#include "document/TPDFDocument.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQNewDocumentServices.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool inFamily(const QStringList& family, const QString& extension)
{
    return family.contains(extension.toLower());
}

// PostScript made into PDF by Ghostscript's ps2pdf, fed and read through pipes; none when it is
// not installed, fails or takes longer than half a minute.
std::optional<QByteArray> pdfDataWithPostScript(const QByteArray& postScript)
{
    const QString ps2pdf = QStandardPaths::findExecutable(QStringLiteral("ps2pdf"));
    if (ps2pdf.isEmpty() || postScript.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(ps2pdf, {QStringLiteral("-dSAFER"), QStringLiteral("-"), QStringLiteral("-")});
    if (!process.waitForStarted(5000))
        return std::nullopt;
    process.write(postScript);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    const QByteArray pdf = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || pdf.isEmpty())
        return std::nullopt;
    return pdf;
}

std::shared_ptr<TPDFDocument> documentWithData(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return nullptr;
    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithData(*data);
    return document && document->pageCount() > 0 ? document : nullptr;
}

void criticalAlert(const QString& message, const QString& informative, const std::function<void()>& closed)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(message),
                          informative.isEmpty() ? QString() : appLocalizedString(informative),
                          {appLocalizedString(QStringLiteral("OK"))}, [closed](int) { closed(); });
}

}  // namespace

bool ZQNConvertTool::isImageType(const QString& extension)
{
    return inFamily(ZQTools::imageExtensions(), extension);
}

bool ZQNConvertTool::isPDFType(const QString& extension)
{
    return inFamily({QStringLiteral("pdf")}, extension);
}

bool ZQNConvertTool::isOfficeType(const QString& extension)
{
    return inFamily(ZQTools::officeExtensions(), extension);
}

std::optional<QByteArray> ZQNConvertTool::pdfDataFromImage(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    // The page is the picture's pixel count in points, whatever resolution the data names.
    QImage image = picture;
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (!document || !document->insertPage(QSizeF(image.width(), image.height()), image, 0))
        return std::nullopt;
    return document->dataRepresentation();
}

std::optional<QByteArray> ZQNConvertTool::pdfDataFromImageData(const QByteArray& data)
{
    QImage image;
    if (!image.loadFromData(data, "TIFF") && !image.loadFromData(data))
        return std::nullopt;
    return pdfDataFromImage(image);
}

orlo::DocumentError ZQNConvertTool::pasteboardError()
{
    return orlo::DocumentError{QStringLiteral("SKDocumentErrorDomain"), 3,
                               appLocalizedString(QStringLiteral("Unable to load data from clipboard"),
                                                  QStringLiteral("Error description"))};
}

std::shared_ptr<TPDFDocument> ZQNConvertTool::pdfDocumentFromPasteboard(const QMimeData* pasteboard,
                                                                        orlo::DocumentError* error,
                                                                        const TextLayout& layText)
{
    const auto nothingUsable = [error]() -> std::shared_ptr<TPDFDocument> {
        if (error)
            *error = pasteboardError();
        return nullptr;
    };
    if (!pasteboard)
        return nothingUsable();
    const QString pdfType = QStringLiteral("application/pdf");
    const QString postScriptType = QStringLiteral("application/postscript");
    const QString tiffType = QStringLiteral("image/tiff");
    if (pasteboard->hasFormat(pdfType) || pasteboard->hasFormat(postScriptType)) {
        const bool pdf = pasteboard->hasFormat(pdfType);
        const QByteArray data = pasteboard->data(pdf ? pdfType : postScriptType);
        if (data.isEmpty())
            return nothingUsable();
        return documentWithData(pdf ? std::optional<QByteArray>(data) : pdfDataWithPostScript(data));
    }
    if (pasteboard->hasFormat(tiffType) || pasteboard->hasImage()) {
        const std::optional<QByteArray> pdf = pasteboard->hasFormat(tiffType)
                                                  ? pdfDataFromImageData(pasteboard->data(tiffType))
                                                  : pdfDataFromImage(qvariant_cast<QImage>(pasteboard->imageData()));
        if (!pdf)
            return nothingUsable();
        return documentWithData(pdf);
    }
    if (layText && (pasteboard->hasHtml() || (pasteboard->hasText() && !pasteboard->text().isEmpty()))) {
        const QTextDocumentFragment text = pasteboard->hasHtml() ? QTextDocumentFragment::fromHtml(pasteboard->html())
                                                                 : QTextDocumentFragment::fromPlainText(pasteboard->text());
        return documentWithData(layText({text}));
    }
    return nothingUsable();
}

void ZQNConvertTool::finishOfficeConversion(bool success, const std::optional<QVariantMap>& errorInfo,
                                            const QString& outputPath,
                                            const std::function<void(const std::optional<QString>&)>& completion)
{
    const auto done = [completion](const std::optional<QString>& path) {
        if (completion)
            completion(path);
    };
    if (success && !errorInfo && QFileInfo(outputPath).isFile()) {
        // Opened by the platform's reader too: the kit takes pages from that copy.
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(outputPath);
        if (document && document->pageCount() > 0 && document->pdfDocument()) {
            done(outputPath);
            return;
        }
        criticalAlert(QStringLiteral("An error occurred while opening this document. The file is damaged and could not "
                                     "be repaired."),
                      QString(), [done] { done(std::nullopt); });
        return;
    }
    if (QFileInfo::exists(outputPath))
        QFile::remove(outputPath);
    criticalAlert(QStringLiteral("Failed to Create PDF"), QString::fromLatin1(kZQOfficeConversionFailedText),
                  [done] { done(std::nullopt); });
}
