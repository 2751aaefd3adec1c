#pragma once

#include "platform/DocumentPrompts.h"

#include <QByteArray>
#include <QList>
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

    // A one-page PDF of the first picture in the data (TIFF first, then any format Qt reads),
    // one pixel a point; none without a picture.
    static std::optional<QByteArray> pdfDataFromImageData(const QByteArray& data);
    // The same of a picture at hand.
    static std::optional<QByteArray> pdfDataFromImage(const QImage& image);

    // Lays texts out as PDF data. The app's layout (ZQOCTool's) sits above this folder, so the
    // caller hands it in.
    using TextLayout = std::function<QByteArray(const QList<QTextDocumentFragment>&)>;
    // The error of a clipboard that offers nothing a document is made of.
    static orlo::DocumentError pasteboardError();
    // The document of what the clipboard holds, first match winning: PDF data as it is,
    // PostScript through Ghostscript's ps2pdf, TIFF data, a picture, then text laid out by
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
