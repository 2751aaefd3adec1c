/*
 * Shows one page by cutting its visible part into square tiles, taking each from the shared tile
 * cache or having it drawn, and handing them to an OpenGL or software renderer along with an image
 * of the page's highlights. A request passes the gesture throttle, starts a pass, and asks for
 * tiles; when the last one is accounted for, the pass finishes on the main queue, fetches the
 * overlay if none is held, and renders. One rendering flag keeps passes from starting on top of
 * each other. The scroll and zoom states shared by page views decide whether missing tiles may be
 * drawn at all. Work that returns late checks a weak pointer to learn whether the view still
 * exists.
 */
#include "view/TPDFPageMetalView.h"

#include "annotations/TPDFAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "platform/MainQueue.h"
#include "queues/CTaskQueueManager.h"
#include "view/CMetalShared.h"
#include "view/CPageImageRefCache.h"
#include "view/CMetalView.h"
#include "view/ZQTimeMarker.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {
const QString kRenderMarkKey = QStringLiteral("CMetalRender");
}

// One render pass: the tiles it found, and how many of its tiles are still being looked for
// (the loop that asks for them counts as one).
struct TPDFPageMetalView::Pass {
    // Filled as tiles arrive, in no fixed order, and moved out when the pass renders.
    std::vector<CImageTileItem> items;
    int64_t outstanding = 1;
    // Fixed when the pass starts, so tiles that arrive late still match the render size.
    double scale = 0;
    QRectF area;
    TPDFPageDrawOptions options;
    Completion completion;
};

TPDFPageMetalView::TPDFPageMetalView(QWidget* parent, RenderFactory factory)
    : QWidget(parent), m_factory(factory ? std::move(factory) : RenderFactory(&CRender::create))
{
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events go through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_render = m_factory(this);
    if (auto* gl = dynamic_cast<CMetalRender*>(m_render.get())) {
        // A context that turns out unusable falls back to software, after the paint that found it.
        connect(gl->metalView(), &CMetalView::failed, this,
                [this] { QMetaObject::invokeMethod(this, [this] { useSoftwareRender(); }, Qt::QueuedConnection); });
    }
    if (m_render && m_render->view())
        m_render->view()->show();
}

// Callbacks test whether their weak pointer has expired, which happens when m_alive is destroyed
// with the members; they do not read the value set here.
TPDFPageMetalView::~TPDFPageMetalView() { *m_alive = false; }

void TPDFPageMetalView::paintEvent(QPaintEvent* event)
{
    // Paper where the compositor's frame does not reach.
    const TPDFPageDrawOptions options = configureOptions();
    QPainter(this).fillRect(event->rect(), options.darkMode ? QColor(Qt::black) : options.backgroundColor.value_or(Qt::white));
}

// The renderer's view is placed in widget pixels, so its geometry depends on this widget's width.
// No pass is started here.
void TPDFPageMetalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMetalViewFrame();
}

// Replaces the OpenGL renderer; a repeated failure signal finds a software renderer and does
// nothing. The flag is lowered because the old renderer may never report its render as done, and
// startPass refuses to run while it is up.
void TPDFPageMetalView::useSoftwareRender()
{
    if (!m_render || !m_render->isOpenGL())
        return;
    m_render = std::make_unique<CSoftwareRender>(this);
    m_render->view()->show();
    setIsRendering(false);
    updateMetalViewFrame();
    renderNeedReset(true, {});
}

int64_t TPDFPageMetalView::maxTextureWidth() const
{
    return m_maxTextureWidth > 0 ? m_maxTextureWidth : CMetalShared::maxTextureWidthSupport();
}

// Drops the overlay held for the former page. Raising the generation also keeps an overlay still
// being drawn for that page from being stored when it arrives. Drawing the new page needs a
// separate request.
void TPDFPageMetalView::setPage(const std::shared_ptr<TPDFPage>& page)
{
    m_page = page;
    m_actualRenderRect = QRectF();
    m_annotationImage = QImage();
    ++m_overlayGeneration;
    m_refreshHightFlag = true;
}

void TPDFPageMetalView::setIsRendering(bool rendering)
{
    m_isRendering = rendering;
    CMetalShared& shared = CMetalShared::metalShared();
    if (rendering) {
        shared.setRenderType(1);
        shared.setRenderType(2);
    } else {
        shared.setRenderType(3);
    }
}

// The part of the page covered by the renderer, in page points. With a texture limit of 16384, a
// 612 × 792 page is under 8192 and is covered whole; a page 9000 points long is covered only where
// visible.
QRectF TPDFPageMetalView::renderArea() const
{
    if (double(maxTextureWidth()) / 2 > std::max(m_bounds.width(), m_bounds.height()))
        return QRectF(QPointF(0, 0), m_bounds);
    return m_visibleRect;
}

void TPDFPageMetalView::updateMetalViewFrame()
{
    if (!m_render || !m_render->view() || m_bounds.width() <= 0)
        return;
    // Page points, y up, to widget pixels, y down: the one place the two meet.
    const double toPixels = width() / m_bounds.width();
    const QRectF area = renderArea();
    // With bounds of 600 × 800 and a widget 1200 wide, toPixels is 2; an area at y 100, height
    // 200, starts at (800 - 100 - 200) * 2 = 1000 from the top. Rounding outward keeps partly
    // covered edge pixels.
    m_render->view()->setGeometry(QRectF(area.x() * toPixels, (m_bounds.height() - area.y() - area.height()) * toPixels,
                                         area.width() * toPixels, area.height() * toPixels)
                                      .toAlignedRect());
}

void TPDFPageMetalView::updateVisibleRect()
{
    updateMetalViewFrame();
    renderNeedReset(false, {});
}

// Makes the next finishing pass draw the overlay again. Page tiles hold no overlay, so they stay
// cached and no reset is asked for.
void TPDFPageMetalView::updateHighlightAnnotationLayer()
{
    m_annotationImage = QImage();
    ++m_overlayGeneration;
    m_refreshHightFlag = true;
    updateVisibleRect();
}

// Tile side in page points, made smaller as the scale grows to limit a tile's pixels: at scale 5 a
// side is 1024 * 5 = 5120 pixels, at scale 6 it is 512 * 6 = 3072. The limits are exclusive, so
// exactly 5 still gives 1024.
double TPDFPageMetalView::determineMaxWidthWithScaleFactor(double scale)
{
    if (scale > 15)
        return 128;
    if (scale > 10)
        return 256;
    if (scale > 5)
        return 512;
    return 1024;
}

// Half size, or less when that would exceed the texture limit: with a limit of 16384, a side of
// 40000 points gives 0.4096.
double TPDFPageMetalView::fetchThumbImageScale(const QSizeF& pageSize) const
{
    const double longest = std::max(pageSize.width(), pageSize.height());
    return longest > 0 ? std::min(0.5, double(maxTextureWidth()) / longest) : 0.5;
}

// Returns false, without ever calling `done`, when there is nothing to draw, a preview is under
// way or one is already cached. Otherwise `done` is called when drawing ends, even if the image is
// null or the view is gone.
bool TPDFPageMetalView::fetchThumbWithGroup(std::function<void()> done)
{
    if (!m_page || m_isFetchThumbing || m_bounds.isEmpty() ||
        CPageImageRefCache::sharedCache().isExistImageRefForFilePath(m_documentPath, m_pageIndex))
        return false;
    m_isFetchThumbing = true;
    std::weak_ptr<bool> alive = m_alive;
    // Copied so that the image is cached under the page it was drawn for, even if the view has
    // moved to another page by then.
    const QString path = m_documentPath;
    const int64_t index = m_pageIndex;
    m_page->drawWithBox(TPDFDisplayBox(m_displayBox), QRectF(QPointF(0, 0), m_bounds), fetchThumbImageScale(m_bounds),
                        configureOptions(), [this, alive, path, index, done](const QImage& image) {
                            if (!image.isNull())
                                CPageImageRefCache::sharedCache().cacheImageRef(image, path, index);
                            if (!alive.expired())
                                m_isFetchThumbing = false;
                            if (done)
                                done();
                        });
    return true;
}

// Pixels per page point for a pass. During a zoom the last scale is kept, so tiles already cached
// at it remain usable.
double TPDFPageMetalView::actualScale()
{
    if (CMetalShared::metalShared().scaleState() == 1 && m_renderScale > 0)
        return m_renderScale;
    const QRectF area = renderArea();
    const double longest = std::max({area.width(), area.height(), 512.0});
    // The largest whole scale that keeps the longest side below the limit: 16384 / 792 is 20.7,
    // giving 20, and an exact 16384 / 1024 = 16 gives 15.
    const double fit = std::ceil(double(maxTextureWidth()) / longest) - 1;
    const double zoom = m_scaleFactor == 0 ? 1 : m_scaleFactor;
    // Rounding up lets nearby zooms share cached tiles: with an accuracy of 2, zooms 1.2 and 1.4
    // both give 3.
    const double accuracy = std::ceil(zoom * TPDFKitConfig::sharedInstance().pdfViewDisplayAccuracy());
    // The fit is 0 or less once the area reaches the limit; the floor keeps the scale positive.
    m_renderScale = std::max(std::min(fit, accuracy), 0.1);
    return m_renderScale;
}

TPDFPageDrawOptions TPDFPageMetalView::configureOptions() const
{
    TPDFPageDrawOptions options = m_options;
    switch (m_model) {
    case 1:
        options.darkMode = true;
        break;
    case 2:
        options.backgroundColor = QColor(246, 237, 207);
        break;
    case 3:
        options.backgroundColor = QColor(204, 233, 206);
        break;
    case 4:
        options.backgroundColor = m_displayModeCustomColor;
        break;
    default:
        break;
    }
    return options;
}

// A reset or a view at rest starts a pass at once. During a gesture, a request that comes too soon
// is dropped, not queued, and its completion is not called.
void TPDFPageMetalView::renderNeedReset(bool needReset, Completion completion)
{
    const CMetalShared& shared = CMetalShared::metalShared();
    if ((shared.scrollState() == 2 && shared.scaleState() == 2) || needReset) {
        // Without this, startPass would turn the reset away while an earlier pass is still
        // rendering.
        if (needReset)
            setIsRendering(false);
        startPass(needReset, std::move(completion));
        return;
    }
    // While a gesture is under way all page views together run at most 30 passes a second.
    ZQTimeMarker& marker = ZQTimeMarker::shareTimeMarker();
    if (marker.timeIntervalSinceLastMark(kRenderMarkKey) < 1.0 / 30)
        return;
    marker.markWithKey(kRenderMarkKey);
    startPass(false, std::move(completion));
}

// Returns without calling the completion when a pass is under way or there is nothing to show.
// Tile rows count from the bottom of the page.
void TPDFPageMetalView::startPass(bool needReset, Completion completion)
{
    if (m_visibleRect.width() <= 0 || m_visibleRect.height() <= 0 || !m_page || m_isRendering || !m_render)
        return;
    setIsRendering(true);
    auto pass = std::make_shared<Pass>();
    pass->options = configureOptions();
    pass->scale = actualScale();
    pass->area = renderArea();
    pass->completion = std::move(completion);
    m_render->setIsDarkModel(pass->options.darkMode);
    m_render->setRenderSize(pass->area.size() * pass->scale);
    m_render->setRenderScale(pass->scale);

    const double side = determineMaxWidthWithScaleFactor(pass->scale);
    const QRectF& v = m_visibleRect;
    // For a page 2000 points wide at scale 6, side is 512 and there are 4 columns; a visible x
    // range of 600 to 1200 gives x0 = 1 and x1 = 3, so columns 1 and 2 are loaded.
    const int64_t columns = int64_t(std::ceil(m_bounds.width() / side));
    const int64_t rows = int64_t(std::ceil(m_bounds.height() / side));
    const int64_t x0 = std::max<int64_t>(0, int64_t(std::floor(v.x() / side)));
    const int64_t x1 = std::min(int64_t(std::ceil((v.x() + v.width()) / side)), columns);
    const int64_t y0 = std::max<int64_t>(0, int64_t(std::floor(v.y() / side)));
    const int64_t y1 = std::min(int64_t(std::ceil((v.y() + v.height()) / side)), rows);
    m_currentRenderRect = QRectF(x0 * side, y0 * side, (x1 - x0) * side, (y1 - y0) * side);
    if (x1 == 0 && y1 == 0)
        setIsRendering(false);
    for (int64_t x = x0; x < x1; ++x)
        for (int64_t y = y0; y < y1; ++y)
            loadTile(pass, x, y, side, needReset);
    // Gives up the loop's own count. Cached tiles leave immediately, so without that count the
    // pass could reach zero before the remaining tiles were asked for.
    leave(pass);
}

void TPDFPageMetalView::loadTile(const std::shared_ptr<Pass>& pass, int64_t x, int64_t y, double side, bool needReset)
{
    // Tiles at the right and top edges are cut to the page: at side 1024, the second column of a
    // 1200-point page is 176 wide.
    const QRectF tile(x * side, y * side, std::min(side, m_bounds.width() - x * side), std::min(side, m_bounds.height() - y * side));
    if (tile.width() <= 0 || tile.height() <= 0)
        return;
    // From here on, each path must call leave exactly once, or the pass never finishes or finishes
    // early.
    ++pass->outstanding;
    const CTileImageCache::Key key =
        CTileImageCache::tileKey(m_documentPath, m_cacheToken, m_pageIndex, tile, pass->scale, tileVariant());
    CTileImageCache& cache = CTileImageCache::sharedCache();
    if (needReset)
        cache.removeImage(key);
    // Still being drawn for an earlier pass: that pass shows it; this one goes on without it.
    if (m_renderImageCache.count(key)) {
        setIsRendering(false);
        leave(pass);
        return;
    }
    // The tile's place in the drawn area, from its top left.
    const QRectF& area = pass->area;
    // Flips y: in an area of height 800 starting at 0, a tile at y 512, height 288, is placed at
    // 0, and one at y 0, height 512, at 288.
    const QRectF place(tile.x() - area.x(), (area.y() + area.height()) - (tile.y() + tile.height()), tile.width(), tile.height());
    const auto add = [this, pass, place](const QImage& image) {
        const QImage texture = m_render ? m_render->loadTextureWithCGImage(image) : QImage();
        if (!texture.isNull())
            pass->items.push_back(CImageTileItem{texture, place, pass->scale});
        return !texture.isNull();
    };
    if (auto image = cache.imageForKey(key)) {
        add(*image);
        leave(pass);
        return;
    }
    const CMetalShared& shared = CMetalShared::metalShared();
    if (shared.scrollState() == 2 && shared.scaleState() == 2) {
        // Marked before drawing is asked for, so a later pass finds the tile under way instead of
        // drawing it twice.
        m_renderImageCache.insert(key);
        std::weak_ptr<bool> alive = m_alive;
        m_page->drawWithBox(TPDFDisplayBox(m_displayBox), tile, pass->scale, pass->options,
                            [this, alive, pass, key, add](const QImage& image) {
                                // A tile drawn for a view that went is still worth keeping.
                                if (alive.expired()) {
                                    if (!image.isNull())
                                        CTileImageCache::sharedCache().setImage(image, key);
                                    return;
                                }
                                // A tile that yields no texture is not cached, so a later pass
                                // asks for it again.
                                if (!image.isNull() && add(image))
                                    CTileImageCache::sharedCache().setImage(image, key);
                                m_renderImageCache.erase(key);
                                leave(pass);
                            });
        return;
    }
    // While zooming, the same tile at any scale drawn before stands in, stretched.
    if (shared.scaleState() == 1)
        if (auto image = cache.getImageForFilePath(m_documentPath, m_cacheToken, m_pageIndex, tile, tileVariant()))
            add(*image);
    leave(pass);
}

// Finishing is posted rather than called directly, so it never runs inside the tile loop or a
// drawing callback.
void TPDFPageMetalView::leave(const std::shared_ptr<Pass>& pass)
{
    if (--pass->outstanding == 0)
        orlo::MainQueue::async([this, alive = std::weak_ptr<bool>(m_alive), pass] {
            if (!alive.expired())
                finishPass(pass);
        });
}

// A pass that found no tiles ends without rendering or calling its completion. Otherwise the
// overlay is settled first, since the render shows tiles and overlay together.
void TPDFPageMetalView::finishPass(const std::shared_ptr<Pass>& pass)
{
    if (pass->items.empty() || !m_render) {
        setIsRendering(false);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // The tiles are handed over with the render: another pass may finish while the overlay is drawn.
    const auto render = [this, alive, pass] {
        m_render->loadTextureWithImageRefs(std::move(pass->items));
        m_render->render([this, alive, pass] {
            if (alive.expired())
                return;
            setIsRendering(false);
            m_actualRenderRect = m_currentRenderRect;
            m_refreshHightFlag = false;
            if (pass->completion)
                pass->completion();
        });
    };
    if (!m_annotationImage.isNull()) {
        loadAnnotation(m_annotationImage);
        render();
        return;
    }
    // If the page or its highlights change while the overlay is drawn, the numbers differ and that
    // image is discarded; the render still runs, so the pass can end.
    const uint64_t generation = m_overlayGeneration;
    drawAnnotation([this, alive, generation, render](const QImage& image) {
        if (alive.expired() || !m_render)
            return;
        // An overlay of a page shown before is not held.
        if (generation == m_overlayGeneration && !image.isNull()) {
            setAnnotationImageRefCache(image);
            loadAnnotation(image);
        }
        render();
    });
}

// Draws the highlights at one pixel per page point, whatever the zoom, on black in dark mode and
// white otherwise.
void TPDFPageMetalView::drawAnnotation(std::function<void(const QImage&)> completion)
{
    const QSize size(int(std::ceil(m_bounds.width())), int(std::ceil(m_bounds.height())));
    // A page without an area has no overlay; the pass still goes on.
    if (size.isEmpty() || !m_page) {
        completion({});
        return;
    }
    const auto list = m_page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    const bool dark = m_model == 1;
    const int64_t box = m_displayBox;
    // Computed here, like the other captured values, so the queued task never touches the view,
    // which may be gone when it runs.
    const QTransform toImage = TPDFPage::boxInRectTransform(m_displayRect, m_rotation, QRectF(QPointF(0, 0), m_bounds));
    // The annotations read the engine as they draw: on its queue.
    CTaskQueueManager::sharedManager()->submitAsyncTask([size, list, dark, box, toImage, completion] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(dark ? Qt::black : Qt::white);
        QPainter painter(&image);
        painter.setTransform(toImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& annotation : list)
            if (annotation && annotation->type() == QStringLiteral("Highlight") &&
                !(annotation->isHidden() && annotation->isAnnotationHidden()))
                annotation->drawWithBox(box, &painter);
        // Copying a QImage that is being painted on makes a deep copy; ending the painter first
        // lets the callback share the pixels.
        painter.end();
        orlo::MainQueue::async([completion, image] { completion(image); });
    });
}

// Hands over the part of the overlay that matches the render area, or nothing when that area
// exceeds the texture limit.
void TPDFPageMetalView::loadAnnotation(const QImage& image)
{
    const QRectF area = renderArea();
    if (double(maxTextureWidth()) < std::max(area.width(), area.height()))
        return;
    // The image's rows run from the top of the page. The whole page is handed over as it is, so
    // that the compositor sees the same overlay pass after pass.
    const QRect cut = QRectF(area.x(), m_bounds.height() - area.y() - area.height(), area.width(), area.height()).toAlignedRect();
    m_render->loadAnnotationTextureWithImageRef(cut == image.rect() ? image : image.copy(cut));
}
