// Page thumbnails of TPDFPage: the kit's renderer with a per-page cache, and the platform's.

#include "page/TPDFPage.h"

#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include "platform/MainQueue.h"
#include "platform/pdf/PDFPage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

constexpr int kThumbnailFlags = 0x215;  // the drawing's base flags with annotations
constexpr int kDarkThumbnailFlags = 0x1021D;
constexpr int64_t kMaxPixels = int64_t(1) << 28;
// A picture asked for larger than this many pixels (160 MB; a poster of tens of thousands of
// points at a few pixels a point would take gigabytes) is drawn at the largest size within it,
// at the proportions asked for.
constexpr double kPictureBudget = 40e6;

// `size` (pixels) or, past the budget, the largest whole size within it at its proportions.
QSizeF withinBudget(const QSizeF& size)
{
    const double pixels = size.width() * size.height();
    if (!(pixels > kPictureBudget))
        return size;
    const double k = std::sqrt(kPictureBudget / pixels);
    return QSizeF(std::max(1.0, std::floor(size.width() * k)), std::max(1.0, std::floor(size.height() * k)));
}

double backingScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The whole page stretched over the bitmap; engine queue. A page not parsed yet is drawn from a
// page handle of its own that goes afterwards, so that a list of thumbnails does not keep every
// page's content in memory.
QImage renderStretched(VTQPDFPage* own, int64_t index, const QSizeF& size, double k, const QColor& fill, int flags)
{
    const QSizeF pixels = withinBudget(size * k);
    const int64_t w = static_cast<int64_t>(pixels.width()), h = static_cast<int64_t>(pixels.height());
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX || w * h > kMaxPixels)
        return {};
    std::unique_ptr<VTQPDFPage> transient;
    VTQPDFPage* page = own;
    if (!own->IsParsed() && index >= 0 && index <= INT32_MAX && own->GetDocument()) {
        transient = std::make_unique<VTQPDFPage>(own->GetDocument(), static_cast<int>(index));
        if (transient->IsValid())
            page = transient.get();
    }
    page->ParseContent();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGBX8888);
    if (image.isNull())
        return {};
    image.fill(fill);
    VTQBitmap bitmap{image.width(), image.height(), static_cast<int>(image.bytesPerLine()), VTQPDFBitmap_Rgb32,
                     image.bits()};
    page->RenderBitmap(&bitmap, 0, 0, image.width(), image.height(), 0, flags, 1, -1);
    image.setDevicePixelRatio(k);
    return image;
}

// The platform's drawing of `area` (page space), turned by the rotation and stretched over
// `size` with each axis fitted on its own.
QImage platformImage(const orlo::PDFPage& page, const QRectF& area, const QSizeF& size, const QColor& background)
{
    const QSize target = size.toSize();
    if (target.isEmpty() || area.isEmpty())
        return {};
    const int rotation = page.rotation();
    const bool sideways = rotation == 90 || rotation == 270;
    const double scale = std::max(sideways ? size.height() / area.width() : size.width() / area.width(),
                                  sideways ? size.width() / area.height() : size.height() / area.height());
    QImage image = page.imageOfRect(area, scale, background);
    if (image.isNull())
        return {};
    if (rotation != 0)
        image = image.transformed(QTransform().rotate(rotation));
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Page space (y up) onto a picture of `area` turned by `rotation` degrees and stretched over
// `size`, as both platformImage and engineImage lay the page out.
QTransform stretchedTransform(const QRectF& area, int64_t rotation, const QSizeF& size)
{
    const double w = area.width(), h = area.height();
    const QTransform topDown(1, 0, 0, -1, -area.x(), area.y() + h);
    QTransform turn;
    switch (((rotation % 360) + 360) % 360) {
    case 90: turn = QTransform(0, 1, -1, 0, h, 0); break;
    case 180: turn = QTransform(-1, 0, 0, -1, w, h); break;
    case 270: turn = QTransform(0, -1, 1, 0, 0, w); break;
    default: break;
    }
    const bool sideways = turn.m11() == 0;
    const double shownWidth = sideways ? h : w, shownHeight = sideways ? w : h;
    return topDown * turn * QTransform::fromScale(size.width() / shownWidth, size.height() / shownHeight);
}

// The page's annotations as the page view shows them, over its stretched picture (see
// stretchedTransform); engine queue, from the calling thread.
void drawShownAnnotations(const TPDFPage& page, QImage& image, const QRectF& area, int64_t rotation)
{
    if (image.isNull() || area.isEmpty())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QTransform t = stretchedTransform(area, rotation, QSizeF(image.size()));
    const fz_matrix m{float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())};
    VTQBitmap bitmap{image.width(), image.height(), static_cast<int>(image.bytesPerLine()), VTQPDFBitmap_Argb,
                     image.bits()};
    onEngine([&] {
        if (VTQPDFPage* engine = page.page())
            engine->RenderShownAnnotations(&bitmap, &m, 0);
    });
}

}  // namespace

int64_t TPDFPage::engineIndex() const
{
    auto document = m_document.lock();
    if (!document || !m_page)
        return -1;
    const uint64_t index = document->indexForPage(std::const_pointer_cast<TPDFPage>(shared_from_this()));
    return index < document->pageCount() ? static_cast<int64_t>(index) : -1;
}

QImage TPDFPage::thumbnail() const
{
    std::lock_guard<std::mutex> lock(m_thumbnailLock);
    return m_thumbnail;
}

void TPDFPage::setThumbnail(const QImage& image)
{
    std::lock_guard<std::mutex> lock(m_thumbnailLock);
    m_thumbnail = image;
}

QImage TPDFPage::nimbrakitThumbnailOfSize(const QSizeF& size)
{
    if (!m_page)
        return {};
    const double k = backingScale();
    QImage image;
    const int64_t index = engineIndex();
    onEngine([&] {
        if (m_page)
            image = renderStretched(m_page, index, size, k, Qt::white, kThumbnailFlags);
    });
    return image;
}

void TPDFPage::nimbrakitThumhnailOfSize(const QSizeF& size, bool needReset,
                                        const std::optional<QColor>& backgroundColor, ImageHandler completion)
{
    if (!needReset) {
        const QImage cached = thumbnail();
        if (!cached.isNull()) {
            if (completion)
                orlo::MainQueue::async([completion, cached] { completion(cached); });
            return;
        }
    }
    if (!m_page)
        return;
    const bool dark = isColorBlack(backgroundColor);
    const double k = backingScale();
    const QColor fill = dark ? QColor(Qt::black)
                             : (backgroundColor && backgroundColor->isValid() ? *backgroundColor : QColor(Qt::white));
    std::weak_ptr<TPDFPage> weak = weak_from_this();
    const int64_t index = engineIndex();
    CTaskQueueManager::sharedManager()->submitAsyncTask([weak, index, size, dark, k, fill, completion] {
        QImage image;
        if (auto self = weak.lock(); self && self->m_page) {
            image = renderStretched(self->m_page, index, size, k, fill, dark ? kDarkThumbnailFlags : kThumbnailFlags);
            self->setThumbnail(image);
        }
        if (completion)
            orlo::MainQueue::async([completion, image] { completion(image); });
    });
}

QImage TPDFPage::pdfkitThumbnailOfSize(const QSizeF& asked)
{
    const QSizeF size = withinBudget(asked);
    if (!m_page || (size.width() == 0 && size.height() == 0))
        return {};
    auto platform = pdfPage();
    if (!platform || !platform->hasPageRef())
        return {};
    if (!isPdfPageCurrent())
        return engineImage(kTPDFDisplayBoxMediaBox, size, Qt::white);
    return platformImage(*platform, platform->boundsForBox(orlo::PDFDisplayBox::MediaBox), size, Qt::white);
}

void TPDFPage::thumbnailOfSize(const QSizeF& size, bool needReset, const std::optional<QColor>& backgroundColor,
                               ImageHandler completion)
{
    thumbnailOfSize(size, needReset, kTPDFDisplayBoxMediaBox, backgroundColor, std::move(completion));
}

void TPDFPage::thumbnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                               const std::optional<QColor>& backgroundColor, ImageHandler completion)
{
    pdfkitThumhnailOfSize(size, needReset, box, backgroundColor, std::move(completion));
}

void TPDFPage::shownThumbnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                                    const std::optional<QColor>& backgroundColor, ImageHandler completion)
{
    drawThumbnail(size, needReset, box, backgroundColor, std::move(completion), true);
}

void TPDFPage::pdfkitThumhnailOfSize(const QSizeF& size, bool needReset, TPDFDisplayBox box,
                                     const std::optional<QColor>& backgroundColor, ImageHandler completion)
{
    drawThumbnail(size, needReset, box, backgroundColor, std::move(completion), false);
}

void TPDFPage::drawThumbnail(const QSizeF& asked, bool needReset, TPDFDisplayBox box,
                             const std::optional<QColor>& backgroundColor, ImageHandler completion, bool annotations)
{
    const QSizeF size = withinBudget(asked);
    // A page let go of (its document read anew) draws nothing, and says so as a failed drawing
    // does: the asker may ask the page that took its place.
    if (!m_page) {
        if (completion)
            completion({});
        return;
    }
    const QRectF area = boundsForBox(box);
    if (isColorBlack(backgroundColor)) {
        nimbrakitThumhnailOfSize(size, needReset, backgroundColor, std::move(completion));
        return;
    }
    auto platform = pdfPage();
    // Answered here, as a drawing is: askers hand in handlers that write to their own stack.
    if (!platform || !platform->hasPageRef() || (size.width() == 0 && size.height() == 0)) {
        if (completion)
            completion({});
        return;
    }
    const QColor fill = backgroundColor && backgroundColor->isValid() ? *backgroundColor : QColor(Qt::white);
    QImage image;
    if (isPdfPageCurrent()) {
        image = platformImage(*platform, area, size, fill);
        if (annotations)
            drawShownAnnotations(*this, image, area, platform->rotation());
    } else {
        image = engineImage(box, size, fill, annotations);
    }
    if (completion)
        completion(image);
}

QImage TPDFPage::engineImage(TPDFDisplayBox box, const QSizeF& size, const QColor& background, bool annotations)
{
    // As the platform draws it: the box as shown, each axis fitted.
    const QSize target = size.toSize();
    const QSizeF shown = boundsForBox(box).size();
    const bool sideways = m_rotation == 90 || m_rotation == 270;
    const double width = sideways ? shown.height() : shown.width(), height = sideways ? shown.width() : shown.height();
    if (target.isEmpty() || !(width > 0) || !(height > 0))
        return {};
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    {
        QPainter painter(&image);
        painter.scale(target.width() / width, target.height() / height);
        TPDFPageDrawOptions options;
        options.backgroundColor = background;
        drawWithBox(box, &painter, options);
    }
    if (annotations)
        drawShownAnnotations(*this, image, boundsForBox(box), m_rotation);
    return image;
}
