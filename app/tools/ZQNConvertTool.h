#pragma once

#include "platform/DocumentPrompts.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextDocumentFragment>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QMimeData;
class TPDFDocument;

// What making a PDF of something that is no PDF needs, without state: the file families, a page
// of image data, a document of what lies on the clipboard, and the end of an office conversion.
class ZQNConvertTool {
public:
    ZQNConvertTool() = delete;

    // The extension, lower-cased, is one of the family's.
    static bool isImageType(const QString& extension);
    static bool isPDFType(const QString& extension);
    static bool isOfficeType(const QString& extension);

    // The page of a picture in points: its pixels at the resolution the data names (a JPEG's
    // JFIF density, a PNG's pHYs, what Qt reads of the other formats), 72 dpi when it names none.
    static QSizeF imagePageSize(const QByteArray& data, const QImage& image);
    // The same of a picture at hand, by the resolution it carries.
    static QSizeF imagePageSize(const QImage& image);
    // A page of image data (a file's bytes, the clipboard's) added at `index`, measured as above:
    // a JPEG goes in as its own bytes, any other picture losslessly, its transparency as a soft
    // mask. False for data that holds no picture, or a page the document refused.
    static bool insertImageDataPage(TPDFDocument& document, const QByteArray& data, uint64_t index);
    // The same of an image file; false also for a file that cannot be read.
    static bool insertImageFilePage(TPDFDocument& document, const QString& path, uint64_t index);
    // A one-page PDF of the picture in the data, as insertImageDataPage makes it; none without a
    // picture.
    static std::optional<QByteArray> pdfDataFromImageData(const QByteArray& data);
    // The same of a picture at hand, losslessly.
    static std::optional<QByteArray> pdfDataFromImage(const QImage& image);

    // Lays texts out as PDF data. The app's layout (ZQOCTool's) sits above this folder, so the
    // caller hands it in.
    using TextLayout = std::function<QByteArray(const QList<QTextDocumentFragment>&)>;
    // The error of a clipboard that offers nothing a document is made of.
    static orlo::DocumentError pasteboardError();
    // The document of what the clipboard holds, first match winning: PDF data as it is,
    // PostScript through Ghostscript's ps2pdf, PNG, JPEG or TIFF data, a picture, then text laid out by
    // `layText`. Nothing usable offered: none, with pasteboardError() in `error`. Data offered
    // that makes no readable document: none, and `error` left alone. No file is written.
    static std::shared_ptr<TPDFDocument> pdfDocumentFromPasteboard(const QMimeData* pasteboard, orlo::DocumentError* error,
                                                                   const TextLayout& layText);

    // The end of an office file's conversion to `outputPath`, on the GUI thread: the path when
    // the conversion succeeded and the file opens; otherwise an alert (a damaged file stays, a
    // failed conversion's file is removed) and none. `completion` runs once, after any alert.
    static void finishOfficeConversion(bool success, const std::optional<QVariantMap>& errorInfo, const QString& outputPath,
                                       const std::function<void(const std::optional<QString>&)>& completion);
};
