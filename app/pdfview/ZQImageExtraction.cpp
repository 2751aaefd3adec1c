/*
 * Writes extracted pictures as image files or one-page PDFs, picks a free folder name for them and
 * reads a picture back through a scratch file. For image files the extension of the path decides
 * the encoder, and one that cannot be matched is refused before anything is opened. Failures come
 * back as false or a null image, with no message shown here.
 */
#include "pdfview/ZQImageExtraction.h"

#include "document/TPDFDocument.h"
#include "tools/ZQSmallUtilities.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace ZQImageExtraction {

// Picks the name without making the folder, so it stays free only until something else takes it.
// With "scan_extract" and "scan_extract1" present, the result for "scan" is "scan_extract2".
QString uniqueExtractFolder(const QString& destination, const QString& baseName)
{
    const QString first = QDir(destination).filePath(baseName + QStringLiteral("_extract"));
    QString candidate = first;
    // exists() follows links and is false for one whose target is gone, so the link test keeps
    // such a name from being handed out.
    for (int number = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++number)
        candidate = first + QString::number(number);
    return candidate;
}

namespace {

QByteArray formatForPath(const QString& path)
{
    // Lower case makes "Photo.JPG" match like "photo.jpg". An empty result tells writeImageFile to
    // refuse the path.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "jpg" || suffix == "jpeg")
        return "JPEG";
    if (QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    return {};
}

}  // namespace

bool writeImageFile(const QImage& image, const QString& path)
{
    const QByteArray format = formatForPath(path);
    if (image.isNull() || format.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    // JPEG has no alpha: transparent parts go white rather than black.
    QImage written = image;
    if (format == "JPEG" && image.hasAlphaChannel()) {
        written = QImage(image.size(), QImage::Format_RGB32);
        written.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the writer below gets a
        // finished image.
        QPainter(&written).drawImage(0, 0, image);
    }
    if (format == "JPEG")
        writer.setQuality(95);
    if (!writer.write(written)) {
        // The encoder may have written part of the data already; cancelling discards it so that
        // the existing target survives.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeImagePDF(const QImage& image, const QSizeF& pageSize, const QString& path, bool isSaveFontSubset)
{
    // An empty page size is refused here, with no falling back to the picture's pixel size.
    if (image.isNull() || pageSize.isEmpty())
        return false;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (!document || !document->insertPage(pageSize, image, 0))
        return false;
    // The kit writes to a temporary file beside the target and renames it.
    return document->writeToURL(path, isSaveFontSubset);
}

QImage pictureThrough(const std::function<bool(const QString& path)>& extract)
{
    const QString folder = ZQSmallUtilities::uniqueFolderURL();
    const QString scratch = QDir(folder).filePath(QStringLiteral("picture.png"));
    QImage picture;
    if (!folder.isEmpty() && extract(scratch)) {
        QImageReader reader(scratch);
        // The extraction may write another format under the .png name, so the reader goes by the
        // bytes and not by the extension.
        reader.setDecideFormatFromContent(true);
        picture = reader.read();
    }
    QDir(folder).removeRecursively();
    return picture;
}

}  // namespace ZQImageExtraction
