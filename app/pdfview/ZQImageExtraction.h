#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

// Writing pictures taken out of content-editing image areas. Every write goes to a new file in
// the target's folder that is renamed over the target only once it is complete, so a failed
// write leaves an existing file as it was.
namespace ZQImageExtraction {

// The folder to make in `destination` for the base name: "<base>_extract", else that name
// followed by 1, 2 and so on, the first that does not exist.
QString uniqueExtractFolder(const QString& destination, const QString& baseName);

// The picture encoded as the path's extension says ("jpg" and "jpeg" as JPEG, "png" as PNG,
// any other extension Qt can write as that format). False for an extension no writer knows, a
// null picture or a failed write.
bool writeImageFile(const QImage& image, const QString& path);

// A one-page PDF file of the page size (points) that shows the picture at its own pixel size
// stretched over the page.
bool writeImagePDF(const QImage& image, const QSizeF& pageSize, const QString& path, bool isSaveFontSubset);

// The full picture of an area, read back from what `extract` writes into a private scratch
// file; a null image when it writes nothing readable.
QImage pictureThrough(const std::function<bool(const QString& path)>& extract);

}  // namespace ZQImageExtraction
