#include "ZQImagePageInsertion.h"

#include "document/TPDFDocument.h"

#include <QImageReader>

namespace ZQImagePageInsertion {

QString pathExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

bool insertImagePage(TPDFDocument& document, const QImage& image, uint64_t index, const QSizeF& pageSize)
{
    if (image.isNull())
        return false;
    const QSizeF size = pageSize.width() == 0 && pageSize.height() == 0 ? image.deviceIndependentSize() : pageSize;
    // With an alpha channel the kit places the picture at the given size and keeps its
    // see-through parts.
    return document.insertPage(size, image.convertToFormat(QImage::Format_ARGB32), index);
}

bool insertImageFilePage(TPDFDocument& document, const QString& path, uint64_t index, const QSizeF& pageSize)
{
    // The kit's file insertion takes a size of its own: 0 × 0 becomes the picture's.
    QSizeF size = pageSize;
    if (size.width() == 0 && size.height() == 0)
        size = QImageReader(path).size();
    if (!size.isEmpty() && document.insertPage(size, path, index))
        return true;
    if (pathExtension(path) != QLatin1String("png"))
        return false;
    const QImage image(path);
    if (image.isNull())
        return false;
    return insertImagePage(document, image, index, pageSize);
}

}  // namespace ZQImagePageInsertion
