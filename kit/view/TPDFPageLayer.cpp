#include "view/TPDFPageLayer.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <cmath>

void TPDFPageMotalLayer::drawInContext(QPainter* painter, const QRectF& bounds) const
{
    if (m_image.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(bounds, m_image);
    painter->restore();
}

bool TPDFLoadingBracket::begin()
{
    std::lock_guard lock(m_mutex);
    return ++m_count == 1;
}

bool TPDFLoadingBracket::end()
{
    std::lock_guard lock(m_mutex);
    if (m_count > 0)
        --m_count;
    return m_count < 1;
}

QThreadPool& TPDFPageLayer::renderPool()
{
    // A few threads at low priority: drawing never takes the CPU, or the renderer's shared locks,
    // for long from the GUI thread.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 4, 1, 3));
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

int64_t TPDFLoadingBracket::loadingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

TPDFPageLayer::~TPDFPageLayer()
{
    *m_alive = false;
    for (auto& [index, pending] : m_pending)
        pending.cancelled->store(true);
}

void TPDFPageLayer::cancelRendering()
{
    for (auto& [index, pending] : m_pending)
        pending.cancelled->store(true);
    m_pending.clear();
    ++m_generation;
}

void TPDFPageLayer::clearContents()
{
    cancelRendering();
    m_tiles.clear();
    m_oldTiles.clear();
    m_scaleKey = 0;
    m_scale = 0;
}

void TPDFPageLayer::updateTiles(const QRect& visible, double scale, double devicePixelRatio)
{
    TPDFView* view = m_pageView ? m_pageView->pdfView() : nullptr;
    std::shared_ptr<TPDFPage> page = m_pageView ? m_pageView->page() : nullptr;
    if (!view || !page || scale <= 0)
        return;
    if (view->renderMode() != 0 && view->renderMode() != 1)
        return;
    const int64_t scaleKey = std::llround(scale * 1000);
    if (scaleKey != m_scaleKey) {
        cancelRendering();
        if (!m_tiles.empty()) {
            m_oldTiles = std::move(m_tiles);
            m_oldScale = m_scale;
        }
        m_tiles.clear();
        m_scaleKey = scaleKey;
        m_scale = scale;
    }
    const QRectF frame = m_pageView->frame();
    // Sizes are computed in 64 bits: a page at a high zoom is millions of pixels across.
    const int64_t width = int64_t(std::ceil(frame.width() * scale));
    const int64_t height = int64_t(std::ceil(frame.height() * scale));
    if (width <= 0 || height <= 0)
        return;
    constexpr int64_t margin = 256;
    const int64_t left = std::max<int64_t>(0, int64_t(std::floor(visible.left() * devicePixelRatio)) - margin);
    const int64_t top = std::max<int64_t>(0, int64_t(std::floor(visible.top() * devicePixelRatio)) - margin);
    const int64_t right = std::min(width, int64_t(std::ceil((visible.right() + 1) * devicePixelRatio)) + margin);
    const int64_t bottom = std::min(height, int64_t(std::ceil((visible.bottom() + 1) * devicePixelRatio)) + margin);
    if (visible.isEmpty() || right <= left || bottom <= top) {
        cancelRendering();
        return;
    }
    std::set<TileIndex> needed;
    for (int64_t row = top / kTileSize; row * kTileSize < bottom; ++row)
        for (int64_t column = left / kTileSize; column * kTileSize < right; ++column)
            needed.insert({column, row});
    // Tiles that scrolled out of view are not drawn.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!needed.count(it->first)) {
            it->second.cancelled->store(true);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    const auto document = page->document();
    const QString path = document ? document->documentPath() : QString();
    const TPDFDisplayBox box = view->displayBox();
    const int64_t mode = view->displayMode();
    TPDFPageDrawOptions options;
    options.darkMode = mode == 1;
    if (mode != 1)
        options.backgroundColor = TPDFPageView::readingBackground(mode, view->displayModeCustomColor());
    for (const TileIndex& index : needed) {
        if (m_tiles.count(index) || m_pending.count(index))
            continue;
        CTileImageCache::Key key{path, view->cacheToken(), m_pageView->pageIndex(), scaleKey,
                                 index.first, index.second, box * 16 + mode};
        if (auto image = CTileImageCache::sharedCache().imageForKey(key)) {
            m_tiles[index] = *image;
            continue;
        }
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        m_pending[index] = Pending{cancelled};
        if (m_bracket.begin() && m_loadingDelegate)
            m_loadingDelegate->PDFViewPageContentLayerDidBeginRendering(m_pageView);
        const QRect tile(int(index.first * kTileSize), int(index.second * kTileSize),
                         int(std::min<int64_t>(kTileSize, width - index.first * kTileSize)),
                         int(std::min<int64_t>(kTileSize, height - index.second * kTileSize)));
        std::weak_ptr<bool> alive = m_alive;
        const uint64_t generation = m_generation;
        auto finish = [this, alive, generation, index, key, cancelled](const QImage& image) {
            const bool wasCancelled = cancelled->load();
            orlo::MainQueue::async([this, alive, generation, index, key, image, wasCancelled] {
                if (alive.expired())
                    return;
                if (!wasCancelled && !image.isNull())
                    CTileImageCache::sharedCache().setImage(image, key);
                tileDone(generation, index, image, wasCancelled);
            });
        };
        // Upright pages in the default mode are drawn by the platform's page, which draws on
        // any thread: the engine queue stays free for the GUI thread's own calls. The others
        // (dark, the engine's mode, turned pages) are drawn by the kit engine on its queue.
        std::shared_ptr<orlo::PDFPage> platformPage = m_pageView->pdfPage();
        if (view->renderMode() == 0 && mode != 1 && platformPage && page->rotation() == 0) {
            const QTransform toShown = page->transformForBox(box, QRectF(QPointF(0, 0), frame.size()));
            const QRectF pageRect = toShown.inverted().mapRect(
                QRectF(tile.x() / scale, tile.y() / scale, tile.width() / scale, tile.height() / scale));
            const QColor fill = options.backgroundColor.value_or(Qt::white);
            TPDFPageLayer::renderPool().start([platformPage, pageRect, scale, fill, tile, cancelled, finish] {
                QImage image;
                if (!cancelled->load()) {
                    image = platformPage->imageOfRect(pageRect, scale, fill);
                    if (!image.isNull() && image.size() != tile.size())
                        image = image.copy(QRect(QPoint(0, 0), tile.size()));
                    // Opaque tiles are copied, not blended, when the cell paints.
                    if (!image.isNull() && image.format() != QImage::Format_RGB32)
                        image = image.convertToFormat(QImage::Format_RGB32);
                }
                finish(image);
            });
            continue;
        }
        CTaskQueueManager::sharedManager()->submitAsyncTask([tile, page, box, options, scale, cancelled, finish] {
            QImage image;
            if (!cancelled->load()) {
                image = QImage(tile.size(), QImage::Format_RGB32);
                if (!image.isNull()) {
                    image.fill(options.darkMode ? Qt::black : options.backgroundColor.value_or(Qt::white));
                    QPainter painter(&image);
                    painter.translate(-tile.x(), -tile.y());
                    painter.scale(scale, scale);
                    painter.setClipRect(QRectF(tile.x() / scale, tile.y() / scale, tile.width() / scale,
                                               tile.height() / scale));
                    page->drawWithBox(box, &painter, options);
                }
            }
            finish(image);
        });
    }
    if (m_pending.empty())
        m_oldTiles.clear();
}

void TPDFPageLayer::tileDone(uint64_t generation, TileIndex index, const QImage& image, bool cancelled)
{
    if (generation == m_generation && !cancelled) {
        m_pending.erase(index);
        if (!image.isNull())
            m_tiles[index] = image;
        if (m_pending.empty())
            m_oldTiles.clear();
        if (m_pageView)
            m_pageView->update();
    }
    if (m_bracket.end() && m_loadingDelegate)
        m_loadingDelegate->PDFViewPageContentLayerDidEndRendering(m_pageView);
}

void TPDFPageLayer::drawInContext(QPainter* painter, double devicePixelRatio) const
{
    if (m_scale <= 0)
        return;
    const double toCell = 1.0 / devicePixelRatio;
    if (!m_oldTiles.empty() && m_oldScale > 0) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const double factor = m_scale / m_oldScale * toCell;
        for (const auto& [index, image] : m_oldTiles)
            painter->drawImage(QRectF(index.first * kTileSize * factor, index.second * kTileSize * factor,
                                      image.width() * factor, image.height() * factor),
                               image);
        painter->restore();
    }
    for (const auto& [index, image] : m_tiles)
        painter->drawImage(QRectF(index.first * kTileSize * toCell, index.second * kTileSize * toCell,
                                  image.width() * toCell, image.height() * toCell),
                           image);
}

void TPDFAnnotationLayer::drawInContext(QPainter* painter, const QRectF& dirty)
{
    TPDFView* view = m_pageView ? m_pageView->pdfView() : nullptr;
    std::shared_ptr<TPDFPage> page = m_pageView ? m_pageView->page() : nullptr;
    if (!m_pageView)
        return;
    if (m_bracket.begin() && m_loadingDelegate)
        m_loadingDelegate->PDFViewPageAnnotationLayerDidBeginRendering(m_pageView);
    if (view && page) {
        painter->save();
        const QTransform toCell = m_pageView->pageToCellTransform();
        painter->setTransform(toCell, true);
        const QRectF pageDirty = toCell.inverted().mapRect(dirty);
        const auto list = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
        std::vector<std::shared_ptr<TPDFAnnotation>> redactions;
        for (const auto& annotation : list) {
            if (!annotation)
                continue;
            if (std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotation)) {
                redactions.push_back(annotation);
                continue;
            }
            if (annotation->type() == QStringLiteral("Highlight"))
                continue;
            if (annotation->bounds().intersects(pageDirty)) {
                view->drawAnnotation(annotation, painter);
                view->drawTopAnnotation(annotation, painter);
            }
        }
        // Redactions cover everything else.
        for (const auto& annotation : redactions) {
            if (annotation->bounds().intersects(pageDirty)) {
                view->drawAnnotation(annotation, painter);
                view->drawTopAnnotation(annotation, painter);
            }
        }
        view->drawPage(page, painter);
        painter->restore();
    }
    m_hasContents = true;
    if (m_bracket.end() && m_loadingDelegate)
        m_loadingDelegate->PDFViewPageAnnotationLayerDidEndRendering(m_pageView);
}
