/*
 * Turns data that is not a PDF into PDF pages and documents, and ends an office conversion. A
 * picture's bytes are decoded, measured in points from the resolution they name, and inserted as a
 * page of a document whose data is then handed back. The clipboard path picks one kind of offered
 * data, sends it through the picture, PostScript or text route and reopens the result as a
 * document. Nothing is kept between calls, and failures travel back as false, null or an empty
 * optional. Only the office path reports to the user, by an alert whose closing runs the caller's
 * completion.
 */
#include "tools/ZQNConvertTool.h"

#include "document/TPDFDocument.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQNewDocumentServices.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace {

// Only the extension is lower-cased, so the family's own entries have to be in lower case to
// match: "PNG" finds "png", but no input finds an entry "PNG".
bool inFamily(const QStringList& family, const QString& extension)
{
    return family.contains(extension.toLower());
}

// PostScript made into PDF by Ghostscript's ps2pdf, fed and read through pipes; none when it is
// not installed, fails or takes longer than half a minute.
std::optional<QByteArray> pdfDataWithPostScript(const QByteArray& postScript)
{
    // PostScript is a program, so it runs in a process of its own. The calling thread is blocked
    // meanwhile, for up to 36 seconds at worst: 5 to start, 30 to finish, 1 after the kill.
    const QString ps2pdf = QStandardPaths::findExecutable(QStringLiteral("ps2pdf"));
    if (ps2pdf.isEmpty() || postScript.isEmpty())
        return std::nullopt;
    QProcess process;
    // The two "-" make ps2pdf read standard input and write standard output, so no temporary file
    // is needed. -dSAFER restricts the file access Ghostscript grants the PostScript program.
    process.start(ps2pdf, {QStringLiteral("-dSAFER"), QStringLiteral("-"), QStringLiteral("-")});
    if (!process.waitForStarted(5000))
        return std::nullopt;
    process.write(postScript);
    // The converter reads until its input ends. With the channel left open it would wait for more,
    // and the call would run into the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Gives the killed process time to be reaped before QProcess is destroyed.
        process.waitForFinished(1000);
        return std::nullopt;
    }
    const QByteArray pdf = process.readAllStandardOutput();
    // Output alone proves nothing, since a converter that fails midway may have written part of a
    // PDF. A normal exit, code 0 and some data are all required.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || pdf.isEmpty())
        return std::nullopt;
    return pdf;
}

// The common last step of the clipboard routes: no data, empty data, data the kit cannot open and
// a document without pages all become null, so a caller has one case to test.
std::shared_ptr<TPDFDocument> documentWithData(const std::optional<QByteArray>& data)
{
    if (!data || data->isEmpty())
        return nullptr;
    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithData(*data);
    return document && document->pageCount() > 0 ? document : nullptr;
}

// The factor from dots a metre to dots an inch: 11811 dots a metre times 0.0254 is 299.9994.
constexpr double kInchesPerMetre = 0.0254;

// A resolution in dots an inch. One stored in whole dots a metre lies up to half a step
// (0.0127 dpi) from the whole number of dots an inch it was made from: it is that number.
QSizeF inchResolution(double x, double y)
{
    // The tolerance of 0.02 lies just above the rounding error of 0.0127. 2835 dots a metre give
    // 72.009 and become 72, while 299.72, made from 118 dots a centimetre, is no rounding error
    // and stays.
    const auto whole = [](double dpi) { return std::abs(dpi - std::round(dpi)) < 0.02 ? std::round(dpi) : dpi; };
    return QSizeF(whole(x), whole(y));
}

// Pixels to points, each axis by its own resolution: 2480 pixels at 300 dpi are 2480 * 72 / 300 =
// 595.2 points. A resolution of zero, or the empty size the readers below return when none is
// named, makes one pixel one point, which is 72 dpi.
QSizeF pointsAt(const QSize& pixels, const QSizeF& dpi)
{
    if (dpi.width() <= 0 || dpi.height() <= 0)
        return QSizeF(pixels);
    return QSizeF(pixels.width() * 72.0 / dpi.width(), pixels.height() * 72.0 / dpi.height());
}

// Reads up to four bytes, highest first: 0x01 0x2C gives 300. The cast to quint8 keeps bytes from
// 0x80 up from being sign-extended. Nothing is checked here, so the caller must know that at +
// bytes lies within the data.
quint32 bigEndian(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data[at + i]);
    return value;
}

// The JFIF density of JPEG data (APP0 "JFIF" before the first frame); empty when it names
// none (units 0 give only the pixels' aspect).
QSizeF jfifResolution(const QByteArray& data)
{
    // Skips the two-byte start marker. Each segment is then 0xFF, a marker byte and a two-byte
    // length that counts itself but not the marker, hence the step of 2 + length.
    qsizetype at = 2;
    while (at + 4 <= data.size() && quint8(data[at]) == 0xFF) {
        const int marker = quint8(data[at + 1]);
        const qsizetype length = qsizetype(bigEndian(data, at + 2, 2));
        // Stops at the start of scan (0xDA) or a frame header. 0xC4, 0xC8 and 0xCC lie in the same
        // range but are no frame headers, so the walk passes over them. A length below 2 or past
        // the end of the data is malformed and ends it as well.
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
            length < 2 || at + 2 + length > data.size())
            break;
        // A length of at least 16, already known to fit the data, covers the density fields read
        // up to at + 15. The explicit 5 keeps the closing zero byte in the comparison.
        if (marker == 0xE0 && length >= 16 && data.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const int units = quint8(data[at + 11]);
            const double x = bigEndian(data, at + 12, 2), y = bigEndian(data, at + 14, 2);
            if (units == 1)
                return inchResolution(x, y);
            // Units 2 are dots a centimetre, and an inch has 2.54 of those.
            if (units == 2)
                return inchResolution(x * 2.54, y * 2.54);
            return {};
        }
        at += 2 + length;
    }
    return {};
}

// The pHYs resolution of PNG data (pixels a metre) before the image data; empty without one.
QSizeF pngResolution(const QByteArray& data)
{
    // Skips the eight-byte signature. A chunk is a four-byte length, a four-byte type, the data
    // and a four-byte checksum. The length counts the data alone, so the next chunk starts 12 +
    // length further on.
    qsizetype at = 8;
    while (at + 12 <= data.size()) {
        const qsizetype length = qsizetype(bigEndian(data, at, 4));
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || length < 0 || at + 12 + length > data.size())
            break;
        if (type == "pHYs" && length == 9) {
            // The data starts at at + 8 with the two densities, four bytes each, and ends with the
            // unit byte at at + 16. Any unit but 1, the metre, gives only the pixels' aspect.
            if (quint8(data[at + 16]) != 1)
                return {};
            return inchResolution(bigEndian(data, at + 8, 4) * kInchesPerMetre, bigEndian(data, at + 12, 4) * kInchesPerMetre);
        }
        at += 12 + length;
    }
    return {};
}

// Both texts are passed untranslated and localized here. The alert has a single button, so the
// index of the pressed one is dropped and `closed` just runs.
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

QSizeF ZQNConvertTool::imagePageSize(const QImage& image)
{
    // Qt gives a picture read without a resolution the screen's; that one names nothing.
    const QImage blank(1, 1, QImage::Format_ARGB32);
    // Both axes must be set, and at least one must differ from the default a new QImage gets.
    const bool named = image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0 &&
                       (image.dotsPerMeterX() != blank.dotsPerMeterX() || image.dotsPerMeterY() != blank.dotsPerMeterY());
    if (!named)
        return QSizeF(image.size());
    const QSizeF dpi = inchResolution(image.dotsPerMeterX() * kInchesPerMetre, image.dotsPerMeterY() * kInchesPerMetre);
    return pointsAt(image.size(), dpi);
}

QSizeF ZQNConvertTool::imagePageSize(const QByteArray& data, const QImage& image)
{
    // JPEG and PNG are recognized by their leading bytes and measured from the data itself,
    // because the decoded image cannot tell a stored resolution from Qt's default. Other formats
    // have only what Qt read.
    if (data.startsWith("\xFF\xD8"))
        return pointsAt(image.size(), jfifResolution(data));
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return pointsAt(image.size(), pngResolution(data));
    return imagePageSize(image);
}

bool ZQNConvertTool::insertImageDataPage(TPDFDocument& document, const QByteArray& data, uint64_t index)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // Applies the Exif orientation while decoding, so the size measured below is that of the
    // upright picture.
    reader.setAutoTransform(true);
    // Asked before read(), while the device still stands at the start of the data.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    const QSizeF size = imagePageSize(data, image);
    // A JPEG turned by its Exif orientation goes in turned, from its pixels.
    if (format == "jpeg" && reader.transformation() == QImageIOHandler::TransformationNone)
        return document.insertJPEGPage(size, data, index);
    // With an alpha channel the kit places the picture at the size given and keeps it lossless.
    return document.insertPage(size, image.convertToFormat(QImage::Format_ARGB32), index);
}

bool ZQNConvertTool::insertImageFilePage(TPDFDocument& document, const QString& path, uint64_t index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return insertImageDataPage(document, file.readAll(), index);
}

std::optional<QByteArray> ZQNConvertTool::pdfDataFromImage(const QImage& image)
{
    // The null checks come before insertPage in the condition, so a null image is never measured
    // and a missing document never dereferenced.
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (image.isNull() || !document ||
        !document->insertPage(imagePageSize(image), image.convertToFormat(QImage::Format_ARGB32), 0))
        return std::nullopt;
    return document->dataRepresentation();
}

std::optional<QByteArray> ZQNConvertTool::pdfDataFromImageData(const QByteArray& data)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (!document || !insertImageDataPage(*document, data, 0))
        return std::nullopt;
    return document->dataRepresentation();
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
    // Shared by the exits that count as nothing usable. The other exits return documentWithData's
    // result directly, so a null from them comes without an error set.
    const auto nothingUsable = [error]() -> std::shared_ptr<TPDFDocument> {
        if (error)
            *error = pasteboardError();
        return nullptr;
    };
    if (!pasteboard)
        return nothingUsable();
    const QString pdfType = QStringLiteral("application/pdf");
    const QString postScriptType = QStringLiteral("application/postscript");
    // The first kind offered decides. If its data turns out empty or unreadable, the later kinds
    // are not tried, even when the clipboard also holds a picture or text.
    if (pasteboard->hasFormat(pdfType) || pasteboard->hasFormat(postScriptType)) {
        const bool pdf = pasteboard->hasFormat(pdfType);
        const QByteArray data = pasteboard->data(pdf ? pdfType : postScriptType);
        if (data.isEmpty())
            return nothingUsable();
        return documentWithData(pdf ? std::optional<QByteArray>(data) : pdfDataWithPostScript(data));
    }
    // A picture's own encoded data before Qt's decoded copy: it keeps the resolution the data
    // names, and a JPEG's bytes. PNG comes first: a program that offers a picture in every
    // format it can write offers it losslessly there.
    QString encodedType;
    for (const char* type : {"image/png", "image/jpeg", "image/tiff"})
        if (pasteboard->hasFormat(QLatin1String(type))) {
            encodedType = QLatin1String(type);
            break;
        }
    if (!encodedType.isEmpty() || pasteboard->hasImage()) {
        // Encoded data wins over Qt's decoded image. When it cannot be decoded the result is an
        // error, with no second attempt through imageData().
        const std::optional<QByteArray> pdf = !encodedType.isEmpty()
                                                  ? pdfDataFromImageData(pasteboard->data(encodedType))
                                                  : pdfDataFromImage(qvariant_cast<QImage>(pasteboard->imageData()));
        if (!pdf)
            return nothingUsable();
        return documentWithData(pdf);
    }
    // HTML is preferred over plain text because it carries formatting. Without a `layText`
    // function a clipboard that holds only text counts as nothing usable.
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
    // Holds a copy of `completion`, since the alert's callbacks may run after this call has
    // returned, and accepts an empty one.
    const auto done = [completion](const std::optional<QString>& path) {
        if (completion)
            completion(path);
    };
    // The converter's word is not enough: error details count as failure even beside `success`,
    // and the output must exist as a regular file.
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
    // Removes what a failed run left behind before the alert goes up, so no partial file stays at
    // the output path.
    if (QFileInfo::exists(outputPath))
        QFile::remove(outputPath);
    criticalAlert(QStringLiteral("Failed to Create PDF"), QString::fromLatin1(kZQOfficeConversionFailedText),
                  [done] { done(std::nullopt); });
}
