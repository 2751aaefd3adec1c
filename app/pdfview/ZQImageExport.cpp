/*
 * Turns a picture into JPEG, PNG or a one-page PDF and puts it on disk. save asks for a path and
 * hands the answer to write, which sends PDF through documentWithImage and encodes the other two
 * formats in memory before it touches the target. jpegData serves both the JPG file and the
 * picture inside the PDF, so both lose transparency in the same way.
 */
#include "pdfview/ZQImageExport.h"

#include "shell/ZQDataManager.h"
#include "tools/ZQTools.h"

#include "document/TPDFDocument.h"
#include "platform/DocumentController.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QWidget>

namespace ZQImageExport {

QString extension(Format format)
{
    switch (format) {
    case Format::PNG:
        return QStringLiteral("png");
    case Format::JPG:
        return QStringLiteral("jpg");
    case Format::PDF:
        return QStringLiteral("pdf");
    }
    // Reached by a value outside the enum; the caller then gets a null string.
    return {};
}

QByteArray jpegData(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDevicePixelRatio(image.devicePixelRatio());
    opaque.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded; an image should not be read
        // while a painter is still active on it.
        QPainter painter(&opaque);
        painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "JPEG"))
        return {};
    return bytes;
}

std::shared_ptr<TPDFDocument> documentWithImage(const QImage& image, const QSizeF& pageSize)
{
    const QByteArray jpeg = jpegData(image);
    if (jpeg.isEmpty())
        return nullptr;
    // A file name of its own in the user's private folder: two exports at once never share it,
    // and no other user can read or replace it between the write and the read.
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    // The Xs are replaced by a unique part and the .jpg ending stays. The file is deleted when
    // this object goes out of scope, so the page has to be inserted before the function returns.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("saveDocumentForTPDFDocumentInsertImage-XXXXXX.jpg")));
    // insertPage opens the file by name, so the bytes must have left this object's buffer first;
    // without the flush it could read a cut-off picture.
    if (!file.open() || file.write(jpeg) != jpeg.size() || !file.flush())
        return nullptr;
    const QSizeF size = pageSize.isEmpty() ? QSizeF(image.width(), image.height()) : pageSize;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::create();
    if (!document || !document->insertPage(size, file.fileName(), 0))
        return nullptr;
    return document;
}

bool write(const QImage& image, Format format, const QString& path)
{
    if (image.isNull() || path.isEmpty())
        return false;
    // PDF leaves early because the document writes its own file and never passes through the byte
    // buffer below.
    if (format == Format::PDF) {
        const std::shared_ptr<TPDFDocument> document = documentWithImage(image);
        return document && document->writeToURL(path);
    }
    QByteArray bytes = format == Format::JPG ? jpegData(image) : QByteArray();
    if (format == Format::PNG) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
    }
    // Catches a failed JPEG encoding, which jpegData reports as an empty array, before the target
    // is opened.
    if (bytes.isEmpty())
        return false;
    // The chain stops at the first failure, and without a commit QSaveFile drops its temporary
    // file and leaves the target alone.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void save(const QImage& image, Format format, QWidget* window, const QString& folder, const QString& suggestedName,
          std::function<void(const QString& path)> written)
{
    if (image.isNull())
        return;
    orlo::FilePanelRequest request;
    request.allowedExtensions = {extension(format)};
    request.nameFieldValue = suggestedName;
    request.directory = folder;
    request.window = window ? window->window() : nullptr;
    // The picture, format and callback are captured by value, so the answer can be handled after
    // save has returned.
    orlo::DocumentController::shared().prompts().runFileSavePanel(
        request, [image, format, written](const std::optional<QString>& chosen) {
            if (!chosen || !write(image, format, *chosen))
                return;
            ZQTools::viewFileAt(*chosen);
            if (written)
                written(*chosen);
        });
}

}  // namespace ZQImageExport
