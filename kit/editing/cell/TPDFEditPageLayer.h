#pragma once

#include "view/TPDFPageLayer.h"

#include <QImage>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

class QPainter;
class TPDFEditPageCell;

// The content of a page in content editing: the engine's edit page as it is now, drawn in tiles
// of 1024 × 1024 device pixels. The edit page is not thread-safe, so every tile is drawn on the
// engine queue, and no tile is ever taken from the file-keyed tile cache. A redraw request drops
// exactly the tiles it touches; a dropped tile stays on screen until its new drawing replaces it.
class TPDFEditPageLayer {
public:
    static constexpr int kTileSize = 1024;

    explicit TPDFEditPageLayer(TPDFEditPageCell* cell) : m_cell(cell) {}
    ~TPDFEditPageLayer();
    TPDFEditPageLayer(const TPDFEditPageLayer&) = delete;
    TPDFEditPageLayer& operator=(const TPDFEditPageLayer&) = delete;

    // The widest backing store, in device pixels: the device's texture limit times the
    // screen's backing scale.
    static int64_t maxTextureWidthSupport();
    // The scale a page of `pageSize` points is drawn at for the asked one: capped so that the
    // page fits the widest texture, raised to at least 2 when twice the page fits.
    static double contentsScaleFor(double scale, const QSizeF& pageSize, int64_t maxTextureWidth);

    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);
    int64_t loadingCount() const { return m_bracket.loadingCount(); }
    bool hasContents() const { return !m_tiles.empty(); }
    // A finished image of the whole page, shown instead of tiles while it is set.
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    // Brings the tiles of `visible` (cell pixels) up to date at `scale` device pixels per point.
    void updateTiles(const QRect& visible, double scale);
    void drawInContext(QPainter* painter, double devicePixelRatio) const;
    // Drops the tiles that meet the rectangle (device pixels); they are drawn again at the next update.
    void invalidate(const QRect& devicePixels);
    // Drops every tile.
    void invalidateAll();
    void cancelRendering();
    void clearContents();
    // The tiles asked for and not drawn yet.
    size_t pendingCount() const { return m_pending.size(); }
    // The number of tile drawings started since the layer was made.
    uint64_t renderedTiles() const { return m_renderedTiles; }

private:
    using TileIndex = std::pair<int64_t, int64_t>;
    void tileDone(uint64_t generation, TileIndex index, const QImage& image, bool cancelled);

    TPDFEditPageCell* m_cell;
    TPDFLoadingBracket m_bracket;
    double m_contentsScale = 1;
    int64_t m_scaleKey = 0;
    uint64_t m_generation = 0;
    double m_scale = 0;
    std::map<TileIndex, QImage> m_tiles;
    // The previous zoom's tiles, shown scaled until the new ones are all drawn.
    std::map<TileIndex, QImage> m_oldTiles;
    double m_oldScale = 0;
    std::set<TileIndex> m_stale;
    std::map<TileIndex, std::shared_ptr<std::atomic<bool>>> m_pending;
    QImage m_image;
    uint64_t m_renderedTiles = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
