/*
 * Reads a JPEG 2000 file whole, has the engine decode it on its queue and copies the RGB pixels
 * into an image.
 */
#include "page/TPDFImageFiles.h"

#include "core/optimize/VTQImageCodecs.h"
#include "document/TPDFKit.h"
#include "queues/CTaskQueueManager.h"

#include <QFile>
#include <QImageReader>

#include <string>

QImage TPDFImageWithJPEG2000File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Qt gives the limit in megabytes; the shift by 20 makes bytes, so 256 becomes 268435456. The
    // decoder gets the same limit.
    const uint64_t limit = uint64_t(std::max(0, QImageReader::allocationLimit())) << 20;
    if (uint64_t(file.size()) > limit)
        return {};
    const QByteArray bytes = file.readAll();
    VTQRasterImage raster;
    bool decoded = false;
    // The engine's context lives on its queue, started with the kit.
    TPDFKit::sharedInstance();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        decoded = JpxDecode(std::string(bytes.constData(), size_t(bytes.size())), raster, limit);
    });
    if (!decoded || raster.components != 3)
        return {};
    QImage image(raster.width, raster.height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    // QImage pads its rows to 4 bytes, the raster does not: 5 pixels take 15 bytes here and 16
    // there, so rows are copied singly.
    const size_t row = size_t(raster.width) * 3;
    for (int y = 0; y < raster.height; ++y)
        std::copy_n(raster.pixels.data() + size_t(y) * row, row, image.scanLine(y));
    return image;
}
