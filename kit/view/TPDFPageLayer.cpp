#include "view/TPDFPageLayer.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <utility>

void TPDFPageMotalLayer::drawInContext(QPainter* painter, const QRectF& bounds) const
{
    if (m_image.isNull())
        return;
    painter->save();
    // Not smoothed: a smoothed scale waits on Qt's painting threads, on the GUI thread, and
    // the preview shows only until the tiles come.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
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

namespace {

// `start` (the drawing threads or the engine queue) takes the tile when the view lets it.
void startTile(TPDFView* view, std::function<void()> job, void (*start)(std::function<void()>))
{
    view->startDrawing([job = std::move(job), start]() mutable { start(std::move(job)); });
}

// From the cell as the page's own rotation lays it out to the cell the view's turn shows
// (`shown`, the cell's size): a quarter turn clockwise for 90, and so on.
QTransform viewTurn(int64_t rotation, const QSizeF& shown)
{
    switch (rotation) {
    case 90: return QTransform(0, 1, -1, 0, shown.width(), 0);
    case 180: return QTransform(-1, 0, 0, -1, shown.width(), shown.height());
    case 270: return QTransform(0, -1, 1, 0, 0, shown.height());
    default: return {};
    }
}

}  // namespace

QThreadPool& TPDFPageLayer::renderPool()
{
    // A few threads at low priority: drawing never takes the CPU, or the renderer's shared locks,
    // for long from the GUI thread.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 4, 1, 3));
        p->setThreadPriority(QThread::LowPriority);
        // Nothing is drawn once the application quits; what is being drawn ends before Qt's own
        // thread pools, which the drawing uses, go.
        qAddPostRoutine([] {
            renderPool().clear();
            renderPool().waitForDone();
        });
        return p;
    }();
    return *pool;
}

void TPDFPageLayer::makeOpaque(QImage& image, const QColor& fill)
{
    if (image.format() == QImage::Format_RGB32)
        return;
    // Drawn over an opaque fill, every premultiplied pixel is opaque already, and the same
    // words read as RGB32: relabelled in place. A conversion would split the image over Qt's
    // shared painting threads, which the GUI thread waits on for its own painting.
    if (image.format() == QImage::Format_ARGB32_Premultiplied && fill.alpha() == 255 &&
        image.reinterpretAsFormat(QImage::Format_RGB32))
        return;
    image = image.convertToFormat(QImage::Format_RGB32);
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
    for (auto& [index, pending] : m_pending) {
        pending.cancelled->store(true);
        m_givenUp.push_back(pending.counted);
    }
    m_pending.clear();
    ++m_generation;
}

void TPDFPageLayer::clearContents()
{
    cancelRendering();
    m_appearances.cancel();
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
    // A view its window hides (a tab behind the one shown, laid out again as the window
    // settles) draws nothing nobody sees; it draws its tiles once shown again.
    if (!view->isVisibleTo(view->window()))
        return;
    // The scale comes from the cell's whole-pixel size: a pixel more or less after a relayout
    // is the same zoom, and its tiles stay.
    if (m_scale > 0 && std::abs(scale - m_scale) <= m_scale * 0.002)
        scale = m_scale;
    const int64_t scaleKey = std::llround(scale * 1000);
    // Tiles of another zoom, or scrolled out of view, may still be drawing; the drawing of the
    // page ends with the tiles asked for now, not with those.
    struct StopCountingGivenUp {
        TPDFPageLayer* layer;
        ~StopCountingGivenUp()
        {
            for (const auto& counted : std::exchange(layer->m_givenUp, {}))
                layer->stopCounting(counted);
        }
    } givenUp{this};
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
            m_givenUp.push_back(it->second.counted);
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
        auto counted = std::make_shared<bool>(true);
        m_pending[index] = Pending{cancelled, counted};
        if (m_bracket.begin() && m_loadingDelegate)
            m_loadingDelegate->PDFViewPageContentLayerDidBeginRendering(m_pageView);
        const QRect tile(int(index.first * kTileSize), int(index.second * kTileSize),
                         int(std::min<int64_t>(kTileSize, width - index.first * kTileSize)),
                         int(std::min<int64_t>(kTileSize, height - index.second * kTileSize)));
        std::weak_ptr<bool> alive = m_alive;
        const uint64_t generation = m_generation;
        auto finish = [this, alive, generation, index, key, cancelled, counted](const QImage& image) {
            // Whether the tile is still wanted is asked on the GUI thread, where tiles are given
            // up: a tile drawn to its end just before its tab went behind another, or its page
            // out of view, is not kept in the cache for nobody.
            orlo::MainQueue::async([this, alive, generation, index, key, image, cancelled, counted] {
                if (alive.expired())
                    return;
                const bool wasCancelled = cancelled->load();
                if (!wasCancelled && !image.isNull())
                    CTileImageCache::sharedCache().setImage(image, key);
                tileDone(generation, index, image, wasCancelled, counted);
            });
        };
        // Upright pages in the default mode are drawn by the platform's page, which draws on
        // any thread: the engine queue stays free for the GUI thread's own calls. The others
        // (dark, the engine's mode, turned pages, pages whose content was edited since the
        // platform's copy was read) are drawn by the kit engine on its queue.
        std::shared_ptr<orlo::PDFPage> platformPage = page->isPdfPageCurrent() ? m_pageView->pdfPage() : nullptr;
        if (view->renderMode() == 0 && mode != 1 && platformPage && m_pageView->displayRotation() == 0) {
            const QTransform toShown = m_pageView->pageToRectTransform(frame.size());
            const QRectF pageRect = toShown.inverted().mapRect(
                QRectF(tile.x() / scale, tile.y() / scale, tile.width() / scale, tile.height() / scale));
            const QColor fill = options.backgroundColor.value_or(Qt::white);
            startTile(view, [platformPage, pageRect, scale, fill, tile, cancelled, finish] {
                QImage image;
                if (!cancelled->load()) {
                    image = platformPage->imageOfRect(pageRect, scale, fill);
                    if (!image.isNull() && image.size() != tile.size())
                        image = image.copy(QRect(QPoint(0, 0), tile.size()));
                    // Opaque tiles are copied, not blended, when the cell paints.
                    if (!image.isNull())
                        TPDFPageLayer::makeOpaque(image, fill);
                }
                finish(image);
            }, [](std::function<void()> job) { TPDFPageLayer::renderPool().start(std::move(job)); });
            continue;
        }
        const QTransform turn = viewTurn(view->viewRotation(), frame.size());
        startTile(view, [tile, page, box, options, scale, turn, cancelled, finish] {
            QImage image;
            if (!cancelled->load() && !CTaskQueueManager::sharedManager()->isClosingDown()) {
                image = QImage(tile.size(), QImage::Format_RGB32);
                if (!image.isNull()) {
                    image.fill(options.darkMode ? Qt::black : options.backgroundColor.value_or(Qt::white));
                    QPainter painter(&image);
                    painter.translate(-tile.x(), -tile.y());
                    painter.scale(scale, scale);
                    painter.setClipRect(QRectF(tile.x() / scale, tile.y() / scale, tile.width() / scale,
                                               tile.height() / scale));
                    painter.setTransform(turn, true);
                    page->drawWithBox(box, &painter, options);
                }
            }
            finish(image);
        }, [](std::function<void()> job) { CTaskQueueManager::sharedManager()->submitAsyncTask(std::move(job)); });
    }
    if (m_pending.empty())
        m_oldTiles.clear();
}

void TPDFPageLayer::tileDone(uint64_t generation, TileIndex index, const QImage& image, bool cancelled,
                             const std::shared_ptr<bool>& counted)
{
    if (generation == m_generation && !cancelled) {
        m_pending.erase(index);
        if (!image.isNull())
            m_tiles[index] = image;
        const bool droppedOld = m_pending.empty() && !m_oldTiles.empty();
        if (m_pending.empty())
            m_oldTiles.clear();
        // Only the tile's pixels change, unless the previous zoom's tiles went with it: a
        // repaint of the whole cell per tile painted each page several times over.
        if (m_pageView && (droppedOld || image.isNull())) {
            m_pageView->update();
        } else if (m_pageView) {
            const double toCell = 1.0 / m_pageView->devicePixelRatioF();
            m_pageView->update(QRectF(index.first * kTileSize * toCell, index.second * kTileSize * toCell,
                                      image.width() * toCell, image.height() * toCell)
                                   .toAlignedRect());
        }
    }
    stopCounting(counted);
}

void TPDFPageLayer::stopCounting(const std::shared_ptr<bool>& counted)
{
    if (!std::exchange(*counted, false))
        return;
    if (m_bracket.end() && m_loadingDelegate)
        m_loadingDelegate->PDFViewPageContentLayerDidEndRendering(m_pageView);
}

bool TPDFPageLayer::covers(const QRect& devicePixels) const
{
    if (m_scale <= 0 || m_tiles.empty() || !m_oldTiles.empty())
        return false;
    QRegion left(devicePixels);
    for (const auto& [index, image] : m_tiles)
        left -= QRect(int(index.first * kTileSize), int(index.second * kTileSize), image.width(), image.height());
    return left.isEmpty();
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

TPDFAppearanceLoader::~TPDFAppearanceLoader()
{
    *m_alive = false;
    m_cancelled->store(true);
}

bool TPDFAppearanceLoader::ready(const std::shared_ptr<TPDFAnnotation>& annotation, double scale)
{
    if (!annotation || !(scale > 0))
        return false;
    const double held = annotation->apImageScale();
    // A little coarser is kept: zoom steps that barely change the scale render nothing.
    if (held < scale * 0.95) {
        auto pending = m_pending.find(annotation.get());
        if (pending == m_pending.end() || pending->second < scale * 0.95) {
            m_pending[annotation.get()] = scale;
            m_wanted.push_back(annotation);
            m_wantedScale = std::max(m_wantedScale, scale);
        }
    }
    return held > 0;
}

void TPDFAppearanceLoader::flush()
{
    if (m_wanted.empty())
        return;
    auto wanted = std::move(m_wanted);
    m_wanted.clear();
    const double scale = m_wantedScale;
    m_wantedScale = 0;
    std::weak_ptr<bool> alive = m_alive;
    auto cancelled = m_cancelled;
    CTaskQueueManager::sharedManager()->submitAsyncTask([this, alive, cancelled, wanted, scale] {
        std::vector<const TPDFAnnotation*> done;
        for (const auto& weak : wanted) {
            if (cancelled->load())
                break;
            const auto annotation = weak.lock();
            if (!annotation)
                continue;
            if (annotation->apImageScale() < scale * 0.95) {
                annotation->drawAppearanceStreamWithScale(scale);
                // Nothing to show (no appearance, an empty rectangle) is remembered as an empty
                // image, so that it is not asked for again at every pass.
                if (annotation->apImage().isNull()) {
                    QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
                    none.fill(Qt::transparent);
                    annotation->setApImage(none, scale);
                }
            }
            done.push_back(annotation.get());
        }
        orlo::MainQueue::async([this, alive, cancelled, done] {
            if (alive.expired() || cancelled->load())
                return;
            for (const TPDFAnnotation* annotation : done)
                m_pending.erase(annotation);
            if (m_pageView)
                m_pageView->update();
        });
    });
}

void TPDFAppearanceLoader::cancel()
{
    m_cancelled->store(true);
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_wanted.clear();
    m_wantedScale = 0;
    m_pending.clear();
}

namespace {

// What a pass reads of each annotation, read in one call to the engine queue rather than one
// call per question.
struct AnnotationFacts {
    std::shared_ptr<TPDFAnnotation> annotation;
    QString type;
    QRectF bounds;
    bool isWidget = false;
    bool isLink = false;
    bool isRedaction = false;
    bool isHidden = false;
    // Widgets: the field must be filled in, a radio button, the border width.
    bool isRequired = false;
    bool isRadio = false;
    double borderWidth = 0;
};

// `pass` prepares the drawings of the kinds that draw themselves for that pass.
std::vector<AnnotationFacts> readFacts(const std::vector<std::shared_ptr<TPDFAnnotation>>& list, uint64_t pass)
{
    std::vector<AnnotationFacts> facts;
    if (list.empty())
        return facts;
    facts.reserve(list.size());
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (const auto& annotation : list) {
            if (!annotation)
                continue;
            AnnotationFacts f;
            f.annotation = annotation;
            f.type = annotation->type();
            f.bounds = annotation->bounds().normalized();
            f.isWidget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation) != nullptr;
            f.isLink = std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotation) != nullptr;
            // The kinds that draw themselves read what they draw now, in this one call.
            annotation->prepareDrawing(pass);
            f.isRedaction = std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotation) != nullptr;
            f.isHidden = (f.isWidget || f.isLink) && annotation->isHidden();
            if (auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation)) {
                f.isRequired = widget->requiredFlag();
                if (f.isRequired) {
                    auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(widget);
                    f.isRadio = button && button->controlType() == 1;
                    f.borderWidth = widget->borderWidth();
                }
            }
            facts.push_back(std::move(f));
        }
    });
    return facts;
}

// The outline of a field that must be filled in: a circle for a radio button, else its box.
void strokeRequiredMark(QPainter* painter, const AnnotationFacts& f, const QColor& color)
{
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(color.isValid() ? color : QColor(Qt::red));
    pen.setWidthF(std::max(1.0, f.borderWidth));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (f.isRadio) {
        const double radius = std::min(f.bounds.width(), f.bounds.height()) / 2;
        painter->drawEllipse(f.bounds.center(), radius, radius);
    } else {
        painter->drawRect(f.bounds);
    }
    painter->restore();
}

}  // namespace

void TPDFPageLayer::drawAnnotationOverlay(QPainter* painter, const QRectF& dirty)
{
    TPDFView* view = m_pageView ? m_pageView->pdfView() : nullptr;
    std::shared_ptr<TPDFPage> page = m_pageView ? m_pageView->page() : nullptr;
    if (!view || !page || (view->renderMode() != 0 && view->renderMode() != 1))
        return;
    const auto list = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    if (list.empty())
        return;
    painter->save();
    const QTransform toCell = m_pageView->pageToCellTransform();
    painter->setTransform(toCell, true);
    const QRectF pageDirty = toCell.inverted().mapRect(dirty);
    const double scale = TPDFAnnotation::deviceScale(painter, QRectF(0, 0, 100, 100));
    painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    const TPDFAnnotation::DrawingPass pass;
    for (const AnnotationFacts& f : readFacts(list, pass.id())) {
        if (f.type == QStringLiteral("Highlight") && f.bounds.intersects(pageDirty) &&
            (!f.annotation->isDrawAppearanceStream() || m_appearances.ready(f.annotation, scale)))
            view->drawAnnotation(f.annotation, painter);
    }
    m_appearances.flush();
    painter->restore();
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
        const double scale = TPDFAnnotation::deviceScale(painter, QRectF(0, 0, 100, 100));
        // A copy: the page's list may change while this pass walks it.
        const auto list = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
        std::vector<std::shared_ptr<TPDFAnnotation>> redactions;
        const bool hiddenDrawing = view->isSuportDrawHidenWidget();
        const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
        std::optional<QColor> fieldHighlight;
        if (view->isDrawHighLightWigetAnnotation() && config.enableFormFieldHighlight())
            fieldHighlight = config.enableFormFieldHighlightColor().value_or(
                QColor::fromRgbF(0.8980392156862745f, 0.8980392156862745f, 1.0f, 0.8f));
        const bool showRequired = config.isShowFormRequiredFlagColor();
        const TPDFAnnotation::DrawingPass pass;
        for (const AnnotationFacts& f : readFacts(list, pass.id())) {
            const auto& annotation = f.annotation;
            if (f.isRedaction) {
                redactions.push_back(annotation);
                continue;
            }
            // Drawn, multiplied over the text, by the page layer.
            if (f.type == QStringLiteral("Highlight"))
                continue;
            if (f.isWidget)
                annotation->setIsSuportDrawHidenWidget(hiddenDrawing);
            const bool inDirty = f.bounds.intersects(pageDirty);
            // The kinds that draw themselves need no rendered appearance.
            if (inDirty && (!annotation->isDrawAppearanceStream() || m_appearances.ready(annotation, scale)))
                view->drawAnnotation(annotation, painter);
            if (!f.isWidget && !f.isLink)
                continue;
            const bool shown = f.isHidden ? hiddenDrawing : (hiddenDrawing || !annotation->isAnnotationHidden());
            if (!shown)
                continue;
            // The field highlight lies over the widget's own appearance.
            if (f.isWidget && fieldHighlight)
                painter->fillRect(f.bounds, *fieldHighlight);
            if (f.isRequired && showRequired)
                strokeRequiredMark(painter, f, config.formRequiredFlagColor());
            if (inDirty)
                view->drawTopAnnotation(annotation, painter);
        }
        // Redactions cover everything else.
        for (const auto& annotation : redactions) {
            if (annotation->bounds().normalized().intersects(pageDirty)) {
                if (m_appearances.ready(annotation, scale))
                    view->drawAnnotation(annotation, painter);
                view->drawTopAnnotation(annotation, painter);
            }
        }
        m_appearances.flush();
        view->drawPage(page, painter);
        painter->restore();
    }
    m_hasContents = true;
    if (m_bracket.end() && m_loadingDelegate)
        m_loadingDelegate->PDFViewPageAnnotationLayerDidEndRendering(m_pageView);
}
