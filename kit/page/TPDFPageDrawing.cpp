// Page drawing of TPDFPage: into a painter, into images of regions, tiles and whole boxes.

#include "page/TPDFPage.h"

#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditPage.h"

#include "platform/MainQueue.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Renders a PDF page into pixel buffers and hands them out as a painted picture, a returned image
// or an answer on the main queue. The matrix drawings take the box rectangle, turn it into a scale
// and shift, and let one shared rasterizer fill and draw the bitmap; the thumbnail-style drawing
// passes the engine an offset and size instead. Engine work goes through the shared task queue:
// synchronous tasks may use the caller's locals by reference, the asynchronous one copies its
// inputs. Content is parsed before the page is rendered. A shared cancel flag, cleared when a
// cancellable drawing starts, turns later results into null images.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// No platform text drawing, bytes as R, G, B, x, a limited image cache.
constexpr int kBaseFlags = 0x214;
constexpr int kDarkFlags = FPDF_GRAYSCALE | VTQ_RENDER_DARK;
// A bitmap larger than this many pixels is not made (a hostile or mistaken size).
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// Device pixels per point of the primary screen, whichever screen the page is shown on; 1.0 when
// there is no screen.
double backingScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QColor fillColor(const TPDFPageDrawOptions& options)
{
    // Dark mode wins over a given background colour. An absent or invalid colour falls through to
    // white.
    if (options.darkMode)
        return Qt::black;
    if (options.backgroundColor && options.backgroundColor->isValid())
        return *options.backgroundColor;
    return Qt::white;
}

int renderFlags(const TPDFPageDrawOptions& options)
{
    int flags = kBaseFlags;
    if (options.darkMode)
        flags |= kDarkFlags;
    if (options.noText)
        flags |= VTQ_RENDER_NO_TEXT;
    if (options.drawAnnotation)
        flags |= FPDF_ANNOT;
    return flags;
}

// A bitmap of the pixel format the engine writes with kBaseFlags, filled; null when the size is
// empty or too large.
QImage newBitmap(double width, double height, const QColor& fill)
{
    const int64_t w = static_cast<int64_t>(width), h = static_cast<int64_t>(height);
    // Sizes are truncated first, so a width of 0.9 counts as empty. Both sides are bounded before
    // they are multiplied, which keeps the product within 64 bits. The limit is inclusive: 16384
    // by 16384 is exactly 2^28 pixels and passes.
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX || w * h > kMaxPixels)
        return {};
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGBX8888);
    if (!image.isNull())
        image.fill(fill);
    return image;
}

// The result is a view of the image's own pixels, not a copy, so the image must outlive it.
// Copying the image while the view is in use would share the buffer, and a later write through
// QImage could then detach it from the view.
VTQBitmap wrap(QImage& image)
{
    return VTQBitmap{image.width(), image.height(), static_cast<int>(image.bytesPerLine()), VTQPDFBitmap_Rgb32,
                     image.bits()};
}

void onMain(std::function<void()> task) { orlo::MainQueue::async(std::move(task)); }

}  // namespace

// Near-black counts too: an 8-bit channel of 2 is about 0.0078 and passes, 3 is about 0.0118 and
// fails. Alpha is ignored, and an absent or invalid colour is not black.
bool TPDFPage::isColorBlack(const std::optional<QColor>& color)
{
    if (!color || !color->isValid())
        return false;
    const QColor rgb = color->toRgb();
    return rgb.redF() <= 0.01 && rgb.greenF() <= 0.01 && rgb.blueF() <= 0.01;
}

// Gives the box in page coordinates, where top is the larger y. Reads m_page without testing it,
// so callers test it first.
_VTQ_RECT TPDFPage::drawBoxRect(TPDFDisplayBox box) const
{
    if (box >= 0 && box <= 4) {
        _VTQ_RECT r = m_page->GetBoundsForBox(static_cast<VTQPDFDisplayBox>(box));
        // The edges are put in order because callers subtract them to get a width and height,
        // which must not be negative.
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.bottom > r.top)
            std::swap(r.bottom, r.top);
        // A box without area would give an empty picture, so the page bounds stand in for it.
        if (r.right - r.left == 0 || r.top - r.bottom == 0)
            r = m_page->GetBounds();
        return r;
    }
    if (box == kTPDFDisplayBoxContentCrop && m_flagCropBounds) {
        const QRectF c = m_cropBounds.normalized();
        return _VTQ_RECT{float(c.left()), float(c.top()), float(c.left() + c.width()), float(c.top() + c.height())};
    }
    return m_page->GetBounds();
}

// Builds a scale and a shift only; the rotation just selects which edges of box and page are
// compared. ox and oy are already in pixels. Example for rotation 0, scale 2, no offset, box (50,
// 100, 400, 600) on page (0, 0, 500, 800): both forms give e = -100. The image form gives f = (700
// - 800) * 2 = -200, bringing the box's top to the origin; the other gives f = (100 - 0) * 2 =
// 200, bringing its lower edge to where the page's was.
QTransform TPDFPage::placementMatrix(bool imageForm, TPDFDisplayBox box, int64_t rotation, const QRectF& boxRect,
                                     const QRectF& pageBounds, double sx, double sy, double ox, double oy)
{
    // (l, b, r, t) of both rectangles; rectangles are (left, bottom, width, height).
    const double Rl = boxRect.left(), Rb = boxRect.top(), Rr = Rl + boxRect.width(), Rt = Rb + boxRect.height();
    const double Bl = pageBounds.left(), Bb = pageBounds.top(), Br = Bl + pageBounds.width(),
                 Bt = Bb + pageBounds.height();
    double e = -ox, f = -oy;
    const bool quarter = rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
    // For the page bounds box, or a rotation other than these four values (-90 or 450, say), only
    // the offset is applied and boxRect has no effect.
    if (box != kTPDFDisplayBoxPageBounds && quarter) {
        if (!imageForm) {
            switch (rotation) {
            case 0: e = -ox - (Rl - Bl) * sx; f = (Rb - Bb) * sy - oy; break;
            case 90: e = -ox - (Rt - Bt) * sx; f = -oy - (Rr - Br) * sy; break;
            case 180: e = (Rr - Br) * sx - ox; f = -oy - (Rt - Bt) * sy; break;
            // Only 270 gets here, since the quarter test has let no other value through.
            default: e = (Rt - Bt) * sx - ox; f = (Rl - Bl) * sy - oy; break;
            }
        } else {
            switch (rotation) {
            case 0: e = -ox - (Rl - Bl) * sx; f = (Rt - Bt) * sy - oy; break;
            case 90: e = -ox - (Rb - Bb) * sx; f = -oy - (Rl - Bl) * sy; break;
            case 180: e = (Rr - Br) * sx - ox; f = -oy - (Rb - Bb) * sy; break;
            default: e = (Rt - Bt) * sx - ox; f = (Rr - Br) * sy - oy; break;
            }
        }
    }
    // Single precision, as the engine takes it.
    return QTransform(float(sx), 0, 0, float(sy), float(e), float(f));
}

// Shared last step of the matrix drawings. Callers run it in an engine task, after parsing the
// content and testing m_page. It returns a null image for a refused size or, with checkCancel, for
// a cancelled drawing.
QImage TPDFPage::rasterize(double width, double height, const QTransform& matrix, const TPDFPageDrawOptions& options,
                           bool checkCancel, bool edited)
{
    QImage image = newBitmap(width, height, fillColor(options));
    if (image.isNull() || (checkCancel && m_isCancelDrawImage))
        return {};
    VTQBitmap bitmap = wrap(image);
    const fz_matrix m{float(matrix.m11()), float(matrix.m12()), float(matrix.m21()),
                      float(matrix.m22()), float(matrix.dx()),  float(matrix.dy())};
    const FS_RECTF clip{0, 0, float(image.width()), float(image.height())};
    // The edit drawings draw the edit page, made for them when the page has none.
    VTQPDFEditPage* editPage = edited ? initEditPage() : nullptr;
    // When no edit page could be had, the ordinary page is drawn instead.
    if (editPage) {
        std::vector<VTQPDFEditArea*> areas;
        for (int i = 0; i < editPage->EditAreaCount(); ++i)
            if (VTQPDFEditArea* area = editPage->GetEditArea(i))
                areas.push_back(area);
        editPage->RenderEditPageWithMatrix(&bitmap, FS_MATRIX{m.a, m.b, m.c, m.d, m.e, m.f}, clip,
                                           renderFlags(options), options.drawAnnotation ? 1 : 0, areas);
    } else {
        m_page->RenderBitmapWithMatrix(&bitmap, &m, &clip, renderFlags(options), options.drawAnnotation ? 1 : 0);
    }
    // The flag is read before and after rendering, not during it, so a cancel that arrives midway
    // discards the finished picture.
    if (checkCancel && m_isCancelDrawImage)
        return {};
    return image;
}

void TPDFPage::drawWithBox(TPDFDisplayBox box, QPainter* context, const TPDFPageDrawOptions& options)
{
    drawBoxInContext(box, context, options, false);
}

// Renders just the visible part at device resolution and lets the painter place it. With a plain
// scale of 2 on an unclipped 300 by 400 device of pixel ratio 1, the clip is 150 by 200 units and
// the bitmap 300 by 400 pixels.
void TPDFPage::drawBoxInContext(TPDFDisplayBox box, QPainter* context, const TPDFPageDrawOptions& options, bool edited)
{
    if (!m_page || !context || !context->isActive())
        return;
    // The caller waits for this picture: the page's cancel, meant for the drawings whose answers
    // come later (the view's tiles and previews), neither reaches it nor is cleared by it. A
    // cancelled one left the caller a blank picture, which the white-margin crop took for an
    // empty page and cut down to its centre.
    const QTransform toDevice = context->combinedTransform();
    QRectF clip;
    if (context->hasClipping()) {
        clip = context->clipBoundingRect();
    } else {
        bool invertible = false;
        const QTransform toUser = toDevice.inverted(&invertible);
        // A transform that cannot be inverted, such as a zero scale, flattens the page to nothing
        // visible.
        if (!invertible)
            return;
        // Without a clip, the whole device is mapped back into the painter's coordinates, the same
        // space a clip would be in.
        clip = toUser.mapRect(QRectF(0, 0, context->device()->width(), context->device()->height()));
    }
    if (clip.isEmpty())
        return;
    // The pixels per point along each axis of the page as drawn, also when the context turns it.
    const double sx = std::hypot(toDevice.m11(), toDevice.m12()), sy = std::hypot(toDevice.m21(), toDevice.m22());
    QImage image;
    onEngine([&] {
        // Tested again because the first test ran before the task got its turn on the queue.
        if (!m_page)
            return;
        m_page->ParseContent();
        const _VTQ_RECT r = drawBoxRect(box), b = m_page->GetBounds();
        const QTransform matrix = placementMatrix(false, box, m_rotation, QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                                  QRectF(b.left, b.bottom, b.right - b.left, b.top - b.bottom), sx, sy,
                                                  clip.x() * sx, clip.y() * sy);
        image = rasterize(clip.width() * sx, clip.height() * sy, matrix, options, false, edited);
    });
    if (image.isNull())
        return;
    // The bitmap size was truncated to whole pixels, so drawing into the clip rectangle stretches
    // it over any fraction left. The painter's own transform adds the turn or flip that the
    // positive scales sx and sy leave out.
    context->drawImage(clip, image);
}

void TPDFPage::drawWithBox(TPDFDisplayBox box, const QRectF& rect, double scaleFactor,
                           const TPDFPageDrawOptions& options, std::function<void(const QImage&)> completion)
{
    drawBoxRegion(box, rect, scaleFactor, options, std::move(completion), false);
}

void TPDFPage::drawBoxRegion(TPDFDisplayBox box, const QRectF& rect, double scaleFactor,
                             const TPDFPageDrawOptions& options, std::function<void(const QImage&)> completion,
                             bool edited)
{
    if (!m_page)
        return;
    m_isCancelDrawImage = false;
    // The queued task does not keep the page alive. If the page is gone when the task runs, the
    // lock fails and the answer is a null image.
    std::weak_ptr<TPDFPage> weak = weak_from_this();
    auto finish = [completion = std::move(completion)](QImage image) {
        // Cancelled or failed drawings answer too, with no image, so that no caller waits.
        if (completion)
            onMain([completion, image = std::move(image)] { completion(image); });
    };
    std::lock_guard<std::mutex> lock(m_drawLock);
    CTaskQueueManager::sharedManager()->submitAsyncTask([weak, box, rect, scaleFactor, options, finish, edited] {
        auto self = weak.lock();
        if (!self || !self->m_page || self->m_isCancelDrawImage) {
            finish({});
            return;
        }
        self->m_page->ParseContent();
        // Read again because a cancel may have come during parsing; this saves the rendering.
        if (self->m_isCancelDrawImage) {
            finish({});
            return;
        }
        const _VTQ_SIZE size = self->m_page->GetSize();
        const double s = scaleFactor;
        // The region from the top of the page, as the engine lays pages out.
        const double topY = size.height - (rect.y() + rect.height());
        const _VTQ_RECT r = self->drawBoxRect(box), b = self->m_page->GetBounds();
        const QTransform matrix = placementMatrix(false, box, self->m_rotation,
                                                  QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                                  QRectF(b.left, b.bottom, b.right - b.left, b.top - b.bottom), s, s,
                                                  rect.x() * s, topY * s);
        finish(self->rasterize(rect.width() * s, rect.height() * s, matrix, options, true, edited));
    });
}

// Draws the whole box as a single tile starting at (0, 0). Without a page the handler is called
// directly on the calling thread, not through the main queue.
void TPDFPage::drawImageWithBox(TPDFDisplayBox box, double scale, const std::optional<QColor>& backgroundColor,
                                bool darkMode, ImageHandler handler)
{
    if (!m_page) {
        if (handler)
            handler({});
        return;
    }
    _VTQ_RECT r;
    onEngine([&] { r = drawBoxRect(box); });
    double width = double(r.right) - r.left, height = double(r.top) - r.bottom;
    // The tile is measured on the page as drawn: a 612 by 792 box turned by 90 needs a 792 by 612
    // picture.
    if (m_rotation == 90 || m_rotation == 270)
        std::swap(width, height);
    drawTiledImageWithBox(box, QRectF(0, 0, width, height), scale, backgroundColor, darkMode, std::move(handler));
}

// Blocks the caller while the tile is drawn, then posts the answer to the main queue. The clip is
// in points, and its origin becomes the pixel offset of the image form of the matrix.
void TPDFPage::drawTiledImageWithBox(TPDFDisplayBox box, const QRectF& clip, double scale,
                                     const std::optional<QColor>& backgroundColor, bool darkMode, ImageHandler handler)
{
    if (!m_page) {
        if (handler)
            handler({});
        return;
    }
    // The handler is held by reference here but copied into the posted task, which can run after
    // this method has returned.
    auto answer = [&handler](QImage image) {
        if (handler)
            onMain([handler, image = std::move(image)] { handler(image); });
    };
    m_isCancelDrawImage = false;
    // With a backing scale of 2 and a scale of 1.5 this is 3, so a 200 by 100 clip becomes 600 by
    // 300 pixels. The ratio of 2 set at the end makes that image measure 300 by 150 points.
    const double s = backingScale() * scale;
    if (m_isCancelDrawImage)
        return answer({});
    // Parsing is an engine task of its own, so a cancel that arrives meanwhile is noticed before
    // the rendering is queued.
    onEngine([&] {
        if (m_page)
            m_page->ParseContent();
    });
    if (m_isCancelDrawImage)
        return answer({});
    TPDFPageDrawOptions options;
    options.backgroundColor = backgroundColor;
    options.darkMode = darkMode;
    QImage image;
    onEngine([&] {
        if (!m_page)
            return;
        const _VTQ_RECT r = drawBoxRect(box), b = m_page->GetBounds();
        const QTransform matrix = placementMatrix(true, box, m_rotation,
                                                  QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                                  QRectF(b.left, b.bottom, b.right - b.left, b.top - b.bottom), s, s,
                                                  clip.x() * s, clip.y() * s);
        image = rasterize(clip.width() * s, clip.height() * s, matrix, options, true);
    });
    if (m_isCancelDrawImage)
        return answer({});
    // Measured in points: a pixel per point times the backing scale.
    if (!image.isNull())
        image.setDevicePixelRatio(backingScale());
    answer(image);
}

// Draws synchronously and ignores the cancel flag. The result is returned and also handed to
// setThumbnail; without a page the method leaves before that, and the thumbnail is untouched.
QImage TPDFPage::renderPageOfRect(const QRectF& rect, const TPDFPageDrawRectOptions& options)
{
    if (!m_page)
        return {};
    // Zoom is held between 1 and 6, which bounds the pixels per unit of rect.
    const double zoom = std::max(1.0, std::min(6.0, options.renderZoom));
    TPDFPageDrawOptions draw;
    draw.darkMode = options.isDrawDrakMode;
    draw.backgroundColor = options.backgroundColor;
    draw.drawAnnotation = options.isDrawAnnot;
    QImage image;
    onEngine([&] {
        if (!m_page)
            return;
        m_page->ParseContent();
        image = newBitmap(rect.width() * zoom, rect.height() * zoom, fillColor(draw));
        if (image.isNull())
            return;
        VTQBitmap bitmap = wrap(image);
        const _VTQ_RECT b = m_page->GetBounds();
        double width = double(b.right) - b.left, height = double(b.top) - b.bottom;
        if (m_rotation == 90 || m_rotation == 270)
            std::swap(width, height);
        const int whole = static_cast<int>(zoom);
        // The negative offset moves the corner of rect to the bitmap's origin, while the size
        // covers the whole page. With rect (10, 20, 100, 50), zoom 2, scale 1 and a 500 by 800
        // page, the bitmap is 200 by 100, the offset (-20, -40) and the page 1000 by 1600 pixels.
        m_page->RenderBitmap(&bitmap, -(whole * static_cast<int>(rect.x())), -(whole * static_cast<int>(rect.y())),
                             static_cast<int>(width * options.scale * zoom),
                             static_cast<int>(height * options.scale * zoom), 0, renderFlags(draw), 1, -1);
    });
    // With the zoom as its pixel ratio, the image measures the same as rect however finely it was
    // drawn, apart from truncated fractions.
    if (!image.isNull())
        image.setDevicePixelRatio(zoom);
    setThumbnail(image);
    return image;
}
