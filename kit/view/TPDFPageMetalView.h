#pragma once

#include "page/TPDFPage.h"
#include "view/CRender.h"
#include "view/CTileImageCache.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>

// One page shown through the GPU compositor (render mode 2): the visible part of the page is cut
// into square tiles, the engine draws the missing ones, and the compositor composes them with
// the highlight overlay. The page cell owns it, fills it with the view's settings before every
// render and asks it to render. It knows nothing of OpenGL: the compositor does.
//
// Geometry is in page points, y up, of the page as shown (its display box, turned): the bounds
// are the shown page's size, the visible rectangle the part of it on screen. Only the compositor's
// frame is placed in widget pixels, in one place (updateMetalViewFrame).
class TPDFPageMetalView : public QWidget {
    Q_OBJECT
public:
    using RenderFactory = std::function<std::unique_ptr<CRender>(QWidget* parent)>;
    using Completion = std::function<void()>;

    explicit TPDFPageMetalView(QWidget* parent = nullptr, RenderFactory factory = {});
    ~TPDFPageMetalView() override;

    std::shared_ptr<TPDFPage> page() const { return m_page; }
    // Empties the last rendered area and asks for the overlay again.
    void setPage(const std::shared_ptr<TPDFPage>& page);
    void setPageIndex(int64_t index) { m_pageIndex = index; }
    void setDocumentPath(const QString& path, uint64_t cacheToken)
    {
        m_documentPath = path;
        m_cacheToken = cacheToken;
    }
    int64_t displayBox() const { return m_displayBox; }
    void setDisplayBox(int64_t box) { m_displayBox = box; }
    const TPDFPageDrawOptions& options() const { return m_options; }
    void setOptions(const TPDFPageDrawOptions& options) { m_options = options; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor) { m_scaleFactor = factor; }
    // The view's display mode: 1 dark, 2 and 3 tinted paper, 4 the custom colour.
    int64_t model() const { return m_model; }
    void setModel(int64_t model) { m_model = model; }
    QColor displayModeCustomColor() const { return m_displayModeCustomColor; }
    void setDisplayModeCustomColor(const QColor& color) { m_displayModeCustomColor = color; }
    QSizeF boundsSize() const { return m_bounds; }
    void setBoundsSize(const QSizeF& size) { m_bounds = size; }
    QRectF visibleRect() const { return m_visibleRect; }
    void setVisibleRect(const QRectF& rect) { m_visibleRect = rect; }
    // The page's rectangle for the display box and its rotation, to draw the overlay.
    void setDisplayGeometry(const QRectF& displayRect, int64_t rotation)
    {
        m_displayRect = displayRect;
        m_rotation = rotation;
    }
    // The widest texture used; the device's, unless set.
    int64_t maxTextureWidth() const;
    void setMaxTextureWidth(int64_t width) { m_maxTextureWidth = width; }

    CRender* render() const { return m_render.get(); }
    double renderScale() const { return m_renderScale; }
    bool isRendering() const { return m_isRendering; }
    void setIsRendering(bool rendering);
    bool refreshHightFlag() const { return m_refreshHightFlag; }
    QRectF currentRenderRect() const { return m_currentRenderRect; }
    QRectF actualRenderRect() const { return m_actualRenderRect; }
    // A pass has been shown and none is under way.
    bool hasShownFrame() const { return !m_actualRenderRect.isEmpty() && !m_isRendering; }
    const QImage& annotationImageRefCache() const { return m_annotationImage; }
    void setAnnotationImageRefCache(const QImage& image) { m_annotationImage = image; }
    const std::set<CTileImageCache::Key>& renderImageCache() const { return m_renderImageCache; }

    // The part of the bounds the compositor draws: all of it when it fits the texture limit
    // twice over, else the visible part.
    QRectF renderArea() const;
    void updateMetalViewFrame();
    void updateVisibleRect();
    void updateHighlightAnnotationLayer();
    // Starts a pass, unless one is under way or the request is throttled (not forced while a
    // scroll or zoom is under way, within 1/30 s of the last pass of any page view).
    void renderNeedReset(bool needReset, Completion completion);
    void resetRenderImageCache() { updateVisibleRect(); }

    static double determineMaxWidthWithScaleFactor(double scale);
    // The thumbnail's scale for a page of that size: at most 0.5, and within the texture limit.
    double fetchThumbImageScale(const QSizeF& pageSize) const;
    // Draws a thumbnail of the whole page into the shared page-image cache, unless it holds one or
    // one is being drawn; `done` runs once it is drawn. False when nothing was started.
    bool fetchThumbWithGroup(std::function<void()> done);
    bool isFetchThumbing() const { return m_isFetchThumbing; }
    // The render scale of the next pass: unchanged while zooming.
    double actualScale();
    TPDFPageDrawOptions configureOptions() const;
    // The variant of the tile keys: tiles of other paper colours or boxes are other tiles.
    int64_t tileVariant() const { return m_displayBox * 16 + m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pass;
    void startPass(bool needReset, Completion completion);
    void loadTile(const std::shared_ptr<Pass>& pass, int64_t x, int64_t y, double tileSide, bool needReset);
    void leave(const std::shared_ptr<Pass>& pass);
    void finishPass(const std::shared_ptr<Pass>& pass);
    void drawAnnotation(std::function<void(const QImage&)> completion);
    void loadAnnotation(const QImage& image);
    void useSoftwareRender();

    RenderFactory m_factory;
    std::unique_ptr<CRender> m_render;
    std::shared_ptr<TPDFPage> m_page;
    int64_t m_pageIndex = 0;
    QString m_documentPath;
    uint64_t m_cacheToken = 0;
    int64_t m_displayBox = 0;
    TPDFPageDrawOptions m_options;
    double m_scaleFactor = 1;
    int64_t m_model = 0;
    QColor m_displayModeCustomColor;
    QSizeF m_bounds;
    QRectF m_visibleRect;
    QRectF m_displayRect;
    int64_t m_rotation = 0;
    int64_t m_maxTextureWidth = 0;
    double m_renderScale = 0;
    QImage m_annotationImage;
    bool m_isRendering = false;
    bool m_refreshHightFlag = false;
    bool m_isFetchThumbing = false;
    uint64_t m_overlayGeneration = 0;
    QRectF m_currentRenderRect;
    QRectF m_actualRenderRect;
    std::set<CTileImageCache::Key> m_renderImageCache;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
