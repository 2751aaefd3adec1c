#pragma once

#include "view/CTileImageCache.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class QThreadPool;
class TPDFAnnotation;
class TPDFPageView;

class TPDFContentLayerLoadingDelegate {
public:
    virtual ~TPDFContentLayerLoadingDelegate() = default;
    virtual void PDFViewPageContentLayerDidBeginRendering(TPDFPageView*) {}
    virtual void PDFViewPageContentLayerDidEndRendering(TPDFPageView*) {}
};

class TPDFAnnotationLayerLoadingDelegate {
public:
    virtual ~TPDFAnnotationLayerLoadingDelegate() = default;
    virtual void PDFViewPageAnnotationLayerDidBeginRendering(TPDFPageView*) {}
    virtual void PDFViewPageAnnotationLayerDidEndRendering(TPDFPageView*) {}
};

// The quick preview under the content: a half-resolution image of the page.
class TPDFPageMotalLayer {
public:
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    void drawInContext(QPainter* painter, const QRectF& bounds) const;

private:
    QImage m_image;
};

// The begin/end bracket of a layer's drawings: begin when the first drawing starts, end when the
// last one under way finishes.
class TPDFLoadingBracket {
public:
    bool begin();  // true when this drawing is the first under way
    bool end();    // true when no drawing is left under way
    int64_t loadingCount() const;

private:
    mutable std::mutex m_mutex;
    int64_t m_count = 0;
};

// Appearance images of a cell's annotations, rendered on the engine queue ahead of drawing so
// that the GUI thread only ever draws images. An annotation whose image is not there yet is left
// out of a pass and drawn once its image comes.
class TPDFAppearanceLoader {
public:
    explicit TPDFAppearanceLoader(TPDFPageView* pageView) : m_pageView(pageView) {}
    ~TPDFAppearanceLoader();
    // True when the annotation has an image to draw; asks for one at `scale` when it has none,
    // or only a coarser one.
    bool ready(const std::shared_ptr<TPDFAnnotation>& annotation, double scale);
    // Sends what ready() asked for to the engine queue.
    void flush();
    // Forgets what is asked for; what is under way is dropped when done.
    void cancel();

private:
    TPDFPageView* m_pageView;
    std::vector<std::weak_ptr<TPDFAnnotation>> m_wanted;
    double m_wantedScale = 0;
    std::map<const TPDFAnnotation*, double> m_pending;  // asked for, at that scale
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The page content, drawn in tiles of 1024 × 1024 device pixels on the engine queue, never on
// the GUI thread. A tile of a page that scrolled away, or of a zoom that was left, is
// cancelled before it is drawn.
class TPDFPageLayer {
public:
    static constexpr int kTileSize = 1024;

    explicit TPDFPageLayer(TPDFPageView* pageView) : m_pageView(pageView) {}
    ~TPDFPageLayer();
    // Where pages drawn off the engine queue (tiles and previews) are drawn.
    static QThreadPool& renderPool();
    // Makes a page image drawn over `fill` an RGB32 image, without a pass over it where it can.
    static void makeOpaque(QImage& image, const QColor& fill);

    TPDFPageView* pageView() const { return m_pageView; }
    TPDFContentLayerLoadingDelegate* loadingDelegate() const { return m_loadingDelegate; }
    void setLoadingDelegate(TPDFContentLayerLoadingDelegate* delegate) { m_loadingDelegate = delegate; }
    int64_t loadingCount() const { return m_bracket.loadingCount(); }
    bool hasContents() const { return !m_tiles.empty(); }
    // The drawn tiles held, of this zoom and of the one being left.
    size_t tileCount() const { return m_tiles.size() + m_oldTiles.size(); }

    // Brings the tiles of `visible` (cell pixels) up to date at `scale` device pixels per point.
    void updateTiles(const QRect& visible, double scale, double devicePixelRatio);
    void drawInContext(QPainter* painter, double devicePixelRatio) const;
    void cancelRendering();
    // Drops what is shown; the next update draws again.
    void clearContents();
    // True once every tile of the last update is drawn.
    bool isComplete() const { return m_pending.empty() && !m_tiles.empty(); }
    // True when drawn tiles of the current zoom cover `devicePixels` (the cell's device pixels).
    bool covers(const QRect& devicePixels) const;
    // The highlights over the content, multiplied, drawn from their appearance images; tiles
    // hold the content alone, so an annotation edit never draws tiles again.
    void drawAnnotationOverlay(QPainter* painter, const QRectF& dirty);

private:
    struct Pending {
        std::shared_ptr<std::atomic<bool>> cancelled;
        // True while the tile counts in the loading bracket (GUI thread only).
        std::shared_ptr<bool> counted;
    };
    using TileIndex = std::pair<int64_t, int64_t>;
    void tileDone(uint64_t generation, TileIndex index, const QImage& image, bool cancelled,
                  const std::shared_ptr<bool>& counted);
    // Takes the tile out of the loading bracket, once.
    void stopCounting(const std::shared_ptr<bool>& counted);
    // Tiles cancelled while they may still be drawing: they stop counting once the tiles that
    // replace them are asked for, or when they end.
    std::vector<std::shared_ptr<bool>> m_givenUp;

    TPDFPageView* m_pageView;
    TPDFContentLayerLoadingDelegate* m_loadingDelegate = nullptr;
    TPDFLoadingBracket m_bracket;
    int64_t m_scaleKey = 0;
    double m_scale = 0;
    uint64_t m_generation = 0;
    std::map<TileIndex, QImage> m_tiles;      // at m_scale
    std::map<TileIndex, QImage> m_oldTiles;   // at m_oldScale, shown until replaced
    double m_oldScale = 0;
    std::map<TileIndex, Pending> m_pending;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TPDFAppearanceLoader m_appearances{m_pageView};
};

// Annotations over the content, drawn on the GUI thread through the view's drawing hooks.
class TPDFAnnotationLayer {
public:
    explicit TPDFAnnotationLayer(TPDFPageView* pageView) : m_pageView(pageView), m_appearances(pageView) {}
    TPDFPageView* pageView() const { return m_pageView; }
    TPDFAnnotationLayerLoadingDelegate* loadingDelegate() const { return m_loadingDelegate; }
    void setLoadingDelegate(TPDFAnnotationLayerLoadingDelegate* delegate) { m_loadingDelegate = delegate; }
    int64_t loadingCount() const { return m_bracket.loadingCount(); }
    bool hasContents() const { return m_hasContents; }
    void clearContents()
    {
        m_hasContents = false;
        m_appearances.cancel();
    }
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale) { m_contentsScale = scale; }
    bool needsDisplayOnBoundsChange() const { return m_needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool value) { m_needsDisplayOnBoundsChange = value; }
    void drawInContext(QPainter* painter, const QRectF& dirty);

private:
    TPDFPageView* m_pageView;
    TPDFAnnotationLayerLoadingDelegate* m_loadingDelegate = nullptr;
    TPDFLoadingBracket m_bracket;
    bool m_hasContents = false;
    double m_contentsScale = 1;
    bool m_needsDisplayOnBoundsChange = false;
    TPDFAppearanceLoader m_appearances;
};
