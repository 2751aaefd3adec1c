/*
 * Keeps the drawn picture of a page as square tiles in device pixels and draws the missing or
 * stale ones in the background. updateTiles() decides on the GUI thread which tiles the visible
 * part needs and queues one engine task for each; the task paints an image and hands it to
 * tileDone() on the main queue, which stores it and asks the cell to repaint. Shared flags and a
 * generation number tell results that are still wanted from outdated ones. After a zoom the
 * previous tiles stay as a stretched backdrop until the new ones are in. A whole-page image, when
 * set, replaces the tiles altogether.
 */
#include "editing/cell/TPDFEditPageLayer.h"

#include "config/TPDFKitConfig.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/CMetalShared.h"
#include "view/TPDFSelectionLayer.h"
#include "view/TPDFView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The view's highlighted selections of one page, as quadrilaterals in page space, read on the
// GUI thread so that the tiles can draw them on the engine queue.
std::vector<QList<QPointF>> highlightQuads(TPDFView* view, const std::shared_ptr<TPDFPage>& page)
{
    std::vector<QList<QPointF>> quads;
    if (!view)
        return quads;
    for (const auto& selection : view->highlightedSelections()) {
        if (!selection || selection->page() != page)
            continue;
        const auto lines = selection->selectionsByLine();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const QList<QPointF>& points = (*line)->transformedQuadPoints();
            // Points are taken in fours and an incomplete last group is left out: 10 points give
            // two quads. The order 2, 3, 1, 0 turns corners listed as two rows into a walk round
            // the outline.
            for (qsizetype i = 0; i + 3 < points.size(); i += 4)
                quads.push_back({points[i + 2], points[i + 3], points[i + 1], points[i]});
        }
    }
    return quads;
}

}  // namespace

TPDFEditPageLayer::~TPDFEditPageLayer()
{
    *m_alive = false;
    // Queued tasks share these flags and may outlive the layer; a task that finds its flag raised
    // skips the drawing.
    for (auto& [index, cancelled] : m_pending)
        cancelled->store(true);
}

int64_t TPDFEditPageLayer::maxTextureWidthSupport()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double backing = screen ? screen->devicePixelRatio() : 0;
    return int64_t(backing * double(CMetalShared::maxTextureWidthSupport()));
}

// Limits the scale so that the longer side fits maxWidth, then raises it to at least 2 if the
// doubled page is still below that limit. With a 600 by 800 page and a limit of 16384, scale 30
// would need 24000 pixels and becomes 20.48, while scale 1 becomes 2. An empty size skips the
// first step, which would divide by it.
double TPDFEditPageLayer::contentsScaleFor(double scale, const QSizeF& pageSize, int64_t maxWidth)
{
    const double w = pageSize.width(), h = pageSize.height();
    if (w > 0 && h > 0 && int64_t(std::max(w * scale, h * scale)) > maxWidth)
        scale = std::min(maxWidth / w, maxWidth / h);
    if (maxWidth > int64_t(std::max(2 * w, 2 * h)))
        scale = std::max(scale, 2.0);
    return scale;
}

void TPDFEditPageLayer::setContentsScale(double scale)
{
    const auto page = m_cell ? m_cell->page() : nullptr;
    m_contentsScale = contentsScaleFor(scale, page ? page->size() : QSizeF(), maxTextureWidthSupport());
}

void TPDFEditPageLayer::cancelRendering()
{
    for (auto& [index, cancelled] : m_pending)
        cancelled->store(true);
    m_pending.clear();
    // A result already on its way to the main queue no longer sees the flag; the new generation
    // makes tileDone() discard it.
    ++m_generation;
}

void TPDFEditPageLayer::clearContents()
{
    cancelRendering();
    m_tiles.clear();
    m_oldTiles.clear();
    m_stale.clear();
    m_image = QImage();
    // A key of 0 makes the next updateTiles() take its scale as new and record it.
    m_scaleKey = 0;
    m_scale = 0;
}

void TPDFEditPageLayer::invalidateAll()
{
    // Stale tiles stay in m_tiles and on screen until their replacements arrive, so a redraw does
    // not flash white.
    for (const auto& [index, image] : m_tiles)
        m_stale.insert(index);
    for (auto& [index, cancelled] : m_pending) {
        cancelled->store(true);
        m_stale.insert(index);
    }
}

void TPDFEditPageLayer::invalidate(const QRect& devicePixels)
{
    if (devicePixels.isEmpty())
        return;
    // Works out the range of tiles the rectangle meets, with negative coordinates counted as 0. If
    // tiles were 256 pixels wide, a rectangle from x 200 to 300 would meet columns 0 and 1. No
    // upper limit is needed, since only tiles that exist or are being drawn get marked; a missing
    // one is drawn anyway when it comes into view.
    const int64_t left = std::max(0, devicePixels.left()) / kTileSize;
    const int64_t top = std::max(0, devicePixels.top()) / kTileSize;
    const int64_t right = std::max(0, devicePixels.right()) / kTileSize;
    const int64_t bottom = std::max(0, devicePixels.bottom()) / kTileSize;
    for (int64_t row = top; row <= bottom; ++row)
        for (int64_t column = left; column <= right; ++column) {
            const TileIndex index{column, row};
            if (m_tiles.count(index))
                m_stale.insert(index);
            // A drawing under way shows the page as it was before the change.
            if (auto pending = m_pending.find(index); pending != m_pending.end()) {
                pending->second->store(true);
                m_stale.insert(index);
            }
        }
}

void TPDFEditPageLayer::updateTiles(const QRect& visible, double scale)
{
    TPDFView* view = m_cell ? m_cell->pdfView() : nullptr;
    const std::shared_ptr<TPDFPage> page = m_cell ? m_cell->page() : nullptr;
    // Writing the test as !(scale > 0) turns away NaN as well as zero and negative scales. While a
    // whole-page image is set, tiles would be hidden behind it, so none are requested.
    if (!view || !page || !(scale > 0) || !m_image.isNull())
        return;
    // Scales are compared in thousandths, so rounding noise does not throw the tiles away: 1.5 and
    // 1.5002 both give 1500.
    const int64_t scaleKey = std::llround(scale * 1000);
    if (scaleKey != m_scaleKey) {
        cancelRendering();
        // If the zoom changes again before any new tile has arrived, m_tiles is empty and the
        // older backdrop is kept along with its own scale. m_oldScale has to be taken before
        // m_scale is overwritten below.
        if (!m_tiles.empty()) {
            m_oldTiles = std::move(m_tiles);
            m_oldScale = m_scale;
        }
        m_tiles.clear();
        m_stale.clear();
        m_scaleKey = scaleKey;
        m_scale = scale;
    }
    const QSizeF points = m_cell->frame().size();
    // Rounding up keeps a partly covered last pixel: 595.5 points at scale 1.5 make 893.25, hence
    // 894 pixels.
    const int64_t width = int64_t(std::ceil(points.width() * scale));
    const int64_t height = int64_t(std::ceil(points.height() * scale));
    if (width <= 0 || height <= 0 || visible.isEmpty())
        return;
    const double dpr = m_cell->devicePixelRatioF();
    const int64_t left = std::max<int64_t>(0, int64_t(std::floor(visible.left() * dpr)));
    const int64_t top = std::max<int64_t>(0, int64_t(std::floor(visible.top() * dpr)));
    // QRect::right() is the last pixel inside, not the edge, so 1 is added: a rectangle 100 wide
    // at 0 has right() 99 and ends at 200 with a pixel ratio of 2.
    const int64_t right = std::min(width, int64_t(std::ceil((visible.right() + 1) * dpr)));
    const int64_t bottom = std::min(height, int64_t(std::ceil((visible.bottom() + 1) * dpr)));
    if (right <= left || bottom <= top)
        return;
    // Tiles that scrolled out of view are not drawn.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const int64_t x = it->first.first * kTileSize, y = it->first.second * kTileSize;
        if (x >= right || x + kTileSize <= left || y >= bottom || y + kTileSize <= top) {
            it->second->store(true);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }

    const TPDFDisplayBox box = view->displayBox();
    TPDFPageDrawOptions options;
    options.drawAnnotation = !TPDFKitConfig::sharedInstance().isEnableContentEditNotDrawAnnotation();
    const QTransform pageToShown = page->transformForBox(box, QRectF(QPointF(0, 0), points));
    const auto quads = highlightQuads(view, page);
    for (int64_t row = top / kTileSize; row * kTileSize < bottom; ++row)
        for (int64_t column = left / kTileSize; column * kTileSize < right; ++column) {
            const TileIndex index{column, row};
            const bool stale = m_stale.count(index) > 0;
            if ((m_tiles.count(index) && !stale) || (m_pending.count(index) && !stale))
                continue;
            // The mark is removed before the drawing starts, so that a change made meanwhile can
            // set it again and be noticed in tileDone().
            m_stale.erase(index);
            auto cancelled = std::make_shared<std::atomic<bool>>(false);
            m_pending[index] = cancelled;
            ++m_renderedTiles;
            // Every queued tile calls begin() here and end() in tileDone(), whether its image is
            // used or not, so the two stay paired.
            if (m_bracket.begin())
                m_cell->PDFViewEditPageContentLayerDidBeginRendering(this);
            // Tiles in the last column and row are cut to the page: a page 600 pixels wide with
            // tiles of 256 would get widths 256, 256 and 88.
            const QRect tile(int(column * kTileSize), int(row * kTileSize),
                             int(std::min<int64_t>(kTileSize, width - column * kTileSize)),
                             int(std::min<int64_t>(kTileSize, height - row * kTileSize)));
            // The engine task works on its own copies and merely passes `this` along. The pointer
            // is used on the main queue, after the weak pointer has shown that the layer still
            // exists.
            std::weak_ptr<bool> alive = m_alive;
            const uint64_t generation = m_generation;
            CTaskQueueManager::sharedManager()->submitAsyncTask(
                [this, alive, generation, index, tile, page, box, options, scale, pageToShown, quads, cancelled] {
                    QImage image;
                    if (!cancelled->load()) {
                        image = QImage(tile.size(), QImage::Format_RGB32);
                        image.fill(Qt::white);
                        QPainter painter(&image);
                        // The shift is in pixels and so comes before the scaling: at scale 2, the
                        // point x 300 falls on pixel 600, which is 88 in a tile that starts at
                        // 512. The clip is set after scaling and is therefore in points.
                        painter.translate(-tile.x(), -tile.y());
                        painter.scale(scale, scale);
                        painter.setClipRect(QRectF(tile.x() / scale, tile.y() / scale, tile.width() / scale,
                                                   tile.height() / scale));
                        page->drawEditWithBox(box, &painter, options);
                        if (!quads.empty()) {
                            // Combining with the tile's shift and scale, rather than replacing
                            // them, puts quads given in page space onto the drawn page.
                            // Multiplying tints the white paper and leaves black text black.
                            painter.setTransform(pageToShown, true);
                            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                            painter.setBrush(QColor::fromRgbF(1, 1, 0, 0.3));
                            for (const auto& quad : quads)
                                DrawRoundedQuad(&painter, quad, 2.0);
                        }
                    }
                    // The flag is read again because it may have been raised while the tile was
                    // being painted.
                    const bool wasCancelled = cancelled->load();
                    orlo::MainQueue::async([this, alive, generation, index, image, wasCancelled] {
                        if (!alive.expired())
                            tileDone(generation, index, image, wasCancelled);
                    });
                });
        }
}

void TPDFEditPageLayer::tileDone(uint64_t generation, TileIndex index, const QImage& image, bool cancelled)
{
    // A cancelled result leaves m_pending alone, as the entry may by now belong to a newer drawing
    // of the same tile.
    if (generation == m_generation && !cancelled) {
        m_pending.erase(index);
        if (!image.isNull())
            m_tiles[index] = image;
        // The backdrop is dropped once nothing is pending, and since it may have shown anywhere
        // the whole cell is repainted. Until then just the new tile's area is, converted from
        // device to widget pixels.
        if (m_pending.empty() && !m_oldTiles.empty()) {
            m_oldTiles.clear();
            if (m_cell)
                m_cell->update();
        } else if (m_cell) {
            const double toCell = 1.0 / m_cell->devicePixelRatioF();
            m_cell->update(QRectF(index.first * kTileSize * toCell, index.second * kTileSize * toCell,
                                  image.width() * toCell, image.height() * toCell)
                               .toAlignedRect());
        }
    }
    if (m_bracket.end() && m_cell)
        m_cell->PDFViewEditPageContentLayerDidEndRendering(this);
    // A tile dropped while it was drawn is asked for again.
    if (cancelled && m_cell && generation == m_generation && m_stale.count(index))
        m_cell->updateVisibleRect();
}

void TPDFEditPageLayer::drawInContext(QPainter* painter, double devicePixelRatio) const
{
    if (!m_image.isNull()) {
        painter->drawImage(QRectF(QPointF(0, 0), m_cell->size()), m_image);
        return;
    }
    const double toCell = 1.0 / devicePixelRatio;
    if (!m_oldTiles.empty() && m_oldScale > 0 && m_scale > 0) {
        // Stretches old tiles to the new zoom: from scale 2 to 3 at a pixel ratio of 1 the factor
        // is 1.5, so an image 256 wide covers 384. They are drawn first, so that new tiles cover
        // them.
        const double factor = m_scale / m_oldScale * toCell;
        for (const auto& [index, image] : m_oldTiles)
            painter->drawImage(QRectF(index.first * kTileSize * factor, index.second * kTileSize * factor,
                                      image.width() * factor, image.height() * factor),
                               image);
    }
    for (const auto& [index, image] : m_tiles)
        painter->drawImage(QRectF(index.first * kTileSize * toCell, index.second * kTileSize * toCell,
                                  image.width() * toCell, image.height() * toCell),
                           image);
}
