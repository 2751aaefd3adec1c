#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <cstdint>

class TPDFDocument;

// An image as a new page of a document, wherever the app makes one (page organiser, images to
// PDF, snapshots, batch work). The image goes in from memory, with its transparency; a page
// size of 0 × 0 means the image's own size in points, any other size is used as given.
namespace ZQImagePageInsertion {

// True when the kit inserted the page. Nothing is written to disk, so insertions may run side
// by side.
bool insertImagePage(TPDFDocument& document, const QImage& image, uint64_t index, const QSizeF& pageSize);
// The image of a file: a PNG the kit's file insertion refuses is read and inserted from memory;
// any other file gets the kit's answer alone.
bool insertImageFilePage(TPDFDocument& document, const QString& path, uint64_t index, const QSizeF& pageSize);
// The extension after the last "." (the whole path without one), lower-cased.
QString pathExtension(const QString& path);

}  // namespace ZQImagePageInsertion
