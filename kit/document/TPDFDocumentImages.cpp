// Pages as one picture, and the embedded images of pages written out as files.
#include "document/TPDFDocument.h"

#include "document/TPDFKitUtilities.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"

#include "core/analysis/VTQPageAnalysis.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTypes.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <climits>
#include <cstdio>
#include <string>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The flags of the page drawings: no platform text, red first, a limited image cache.
constexpr int kMergeFlags = 0x214;
constexpr int kMergeDarkFlags = FPDF_GRAYSCALE | VTQ_RENDER_DARK;

// The naming handler of the extraction now running. Set and cleared inside the engine task, so
// two extractions from different threads never see each other's.
TPDFDocument::ImageNameHandler* s_imageNameHandler = nullptr;

std::string numberedImageName(int writtenBefore)
{
    char text[32];
    std::snprintf(text, sizeof text, "img-%04d", writtenBefore + 1);
    return text;
}

std::string nameExtractedImage(int pageIndex, int imageIndex, int writtenBefore)
{
    std::optional<QString> name;
    if (s_imageNameHandler && *s_imageNameHandler)
        name = (*s_imageNameHandler)(pageIndex, imageIndex, writtenBefore);
    if (!name || name->isEmpty())
        return numberedImageName(writtenBefore);
    return nimbraKit_UTF8String(*name).toStdString();
}

std::vector<int> engineIndexes(const std::set<uint64_t>& pages)
{
    std::vector<int> indexes;
    for (uint64_t index : pages)
        if (index <= static_cast<uint64_t>(INT_MAX))
            indexes.push_back(static_cast<int>(index));
    return indexes;
}

}  // namespace

QImage TPDFDocument::exportImageWithPages(const std::set<uint64_t>& pages, uint64_t maxImageSize,
                                          const TPDFPageDrawRectOptions& options)
{
    if (!m_document)
        return {};
    const QColor background =
        options.backgroundColor && options.backgroundColor->isValid() ? *options.backgroundColor : QColor(Qt::white);
    int flags = kMergeFlags;
    if (options.isDrawAnnot)
        flags |= FPDF_ANNOT;
    if (options.isDrawDrakMode)
        flags |= kMergeDarkFlags;
    // Only whole pixels per point: 0.5 is 0, which draws nothing.
    const double scale = options.scale;
    const int wholeScale = scale >= 1 && scale < double(INT_MAX) ? static_cast<int>(scale) : 0;
    // A budget beyond what the engine counts in is as good as its largest.
    const uint32_t budget = static_cast<uint32_t>(std::min<uint64_t>(maxImageSize, UINT32_MAX));
    const std::vector<int> indexes = engineIndexes(pages);
    if (wholeScale <= 0)
        return {};
    if (background.alpha() == 255) {
        // Over an opaque background the pages are drawn straight into the picture returned,
        // which is what laying the engine's clear picture over that background gives.
        int width = 0, height = 0;
        bool sized = false;
        onEngine([&] { sized = m_document->GetMergeImageSize(indexes, wholeScale, &width, &height); });
        if (!sized || uint64_t(width) * uint64_t(height) * 4 > budget)
            return {};
        QImage image(width, height, QImage::Format_RGBX8888);
        if (image.isNull())
            return {};
        image.fill(background);
        VTQBitmap target{width, height, static_cast<int>(image.bytesPerLine()), VTQPDFBitmap_Rgb32, image.bits()};
        bool drawn = false;
        onEngine([&] { drawn = m_document->DrawMergeImage(indexes, wholeScale, flags, &target); });
        return drawn ? image : QImage();
    }
    VTQBitmap* picture = nullptr;
    onEngine([&] { picture = m_document->GetMergeImage(indexes, budget, wholeScale, flags); });
    if (!picture)
        return {};
    QImage image = platformImageFromFPDFBitmap(picture, background, true);
    onEngine([&] { VTQPDFBitmap_Destroy(picture); });
    return image;
}

QImage TPDFDocument::platformImageFromFPDFBitmap(const VTQBitmap* bitmap, const std::optional<QColor>& backgroundColor,
                                                 bool rgbOrder)
{
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || !bitmap->buffer || bitmap->stride <= 0)
        return {};
    QImage::Format format = QImage::Format_Invalid;
    bool opaque = false;
    switch (bitmap->format) {
    case VTQPDFBitmap_Rgb32:
        format = rgbOrder ? QImage::Format_RGBA8888 : QImage::Format_ARGB32;
        opaque = true;
        break;
    case VTQPDFBitmap_Rgb:
        format = rgbOrder ? QImage::Format_RGB888 : QImage::Format_BGR888;
        break;
    case VTQPDFBitmap_8bpp:
        format = QImage::Format_Grayscale8;
        break;
    case VTQPDFBitmap_Argb:
        format = rgbOrder ? QImage::Format_RGBA8888 : QImage::Format_ARGB32;
        break;
    default:
        return {};
    }
    // A view of the bitmap's pixels; what is returned is always a picture of its own, which
    // outlives the bitmap.
    QImage view(bitmap->buffer, bitmap->width, bitmap->height, bitmap->stride, format);
    if (view.isNull())
        return {};
    if (opaque) {
        // The fourth byte of a bitmap without alpha is not looked at: it is made opaque in a copy.
        view = view.copy();
        if (view.isNull())
            return {};
        const int alphaByte = rgbOrder || QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
        for (int y = 0; y < view.height(); ++y) {
            uchar* row = view.scanLine(y);
            for (int x = 0; x < view.width(); ++x)
                row[4 * x + alphaByte] = 0xFF;
        }
    }
    if (backgroundColor && backgroundColor->isValid())
        return createNSImageWithBackground(view, *backgroundColor);
    return opaque ? view : view.copy();
}

QImage TPDFDocument::createNSImageWithBackground(const QImage& image, const QColor& backgroundColor)
{
    if (image.isNull())
        return {};
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    result.fill(backgroundColor);
    QPainter painter(&result);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    return result;
}

uint64_t TPDFDocument::extractImageFromPages(const std::optional<std::set<uint64_t>>& pages, const QString& folder)
{
    // Writing files changes nothing of the document: its change flag stays.
    return extractImageFromPages(pages, folder, nullptr);
}

uint64_t TPDFDocument::extractImageFromPages(const std::optional<std::set<uint64_t>>& pages, const QString& folder,
                                             const ImageNameHandler& name)
{
    if (folder.isEmpty() || !m_document)
        return 0;
    const QByteArray target = nimbraKit_UTF8String(folder);
    int written = 0;
    ImageNameHandler handler = name;
    onEngine([&] {
        s_imageNameHandler = handler ? &handler : nullptr;
        const VTQPDFDocument::ImageNameCallback callback = handler ? nameExtractedImage : nullptr;
        if (pages)
            written = m_document->ExtractImage(target.constData(), engineIndexes(*pages), callback);
        else
            written = m_document->ExtractImage(target.constData(), callback);
        s_imageNameHandler = nullptr;
    });
    return written > 0 ? static_cast<uint64_t>(written) : 0;
}

void TPDFDocument::cancelExtractImage()
{
    if (m_document)
        onEngine([&] { m_document->CancelExtractImage(); });
}

QImage TPDFDocument::extractImageFromPage(const std::shared_ptr<TPDFPage>& page,
                                          const std::shared_ptr<TPDFSelection>& imageSelection)
{
    if (!page || !imageSelection || imageSelection->selectionType() != 1 || !page->page())
        return {};
    const int64_t index = imageSelection->selectionAtPageIndex();
    bool isImage = false;
    onEngine([&] {
        VTQPDFPage* engine = page->page();
        engine->ParseContent();
        if (index >= 0 && index < engine->CountObjects())
            isImage = engine->GetObject(static_cast<int>(index))->type() == VTQPageObjectImage;
    });
    if (!isImage)
        return {};
    // A private file of our own, read back and removed at once.
    const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
    if (path.isEmpty())
        return {};
    const QByteArray file = nimbraKit_UTF8String(path);
    int ok = 0;
    onEngine([&] { ok = VTQExtractImage(*page->page(), file.constData(), static_cast<int>(index)); });
    QImage image;
    if (ok) {
        // The data is PNG whatever the name says.
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    QFile::remove(path);
    return image;
}
