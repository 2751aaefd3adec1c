#pragma once

#include "view/TPDFPageLayer.h"
#include "view/TPDFScrollView.h"

#include <QLabel>
#include <QPointer>

#include <memory>
#include <mutex>

class TPDFPage;
class TPDFPageMetalView;
class TPDFView;
namespace orlo {
class PDFPage;
}

class TPDFPageViewLayerLoadingDelegate {
public:
    virtual ~TPDFPageViewLayerLoadingDelegate() = default;
    virtual void PDFViewPageAnnotationLayerDidBeginRendering(class TPDFPageView*) {}
    virtual void PDFViewPageAnnotationLayerDidEndRendering(class TPDFPageView*) {}
    virtual void PDFViewPageContentLayerDidBeginRendering(class TPDFPageView*) {}
    virtual void PDFViewPageContentLayerDidEndRendering(class TPDFPageView*) {}
};

// The cell of one page: a placeholder, the tiled content and the annotations, bottom to top.
// Cell space is the page as shown, y down, in widget pixels of the current zoom.
class TPDFPageView : public TPDFScrollViewCell,
                     public TPDFContentLayerLoadingDelegate,
                     public TPDFAnnotationLayerLoadingDelegate {
    Q_OBJECT
public:
    explicit TPDFPageView(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TPDFPageView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view);
    void setRenderMode(int64_t mode);
    std::shared_ptr<TPDFPage> page() const { return m_page; }
    void setPage(const std::shared_ptr<TPDFPage>& page);
    // The same with the page's index and its rectangle for the view's display box, when the
    // caller read them already (in one call to the engine queue).
    void setPage(const std::shared_ptr<TPDFPage>& page, int64_t pageIndex, const QRectF& displayRect);
    std::shared_ptr<orlo::PDFPage> pdfPage() const { return m_pdfPage; }
    void setPdfPage(const std::shared_ptr<orlo::PDFPage>& page);
    int64_t pageIndex() const { return m_pageIndex; }
    // The turn the cell shows its page at: the page's rotation and the view's.
    int64_t displayRotation() const;
    TPDFPageViewLayerLoadingDelegate* loadingDelegate() const { return m_loadingDelegate; }
    void setLoadingDelegate(TPDFPageViewLayerLoadingDelegate* delegate) { m_loadingDelegate = delegate; }
    TPDFPageLayer* pageLayer() const { return m_pageLayer.get(); }
    TPDFPageMotalLayer* motalLayer() const { return m_motalLayer.get(); }
    TPDFAnnotationLayer* annotationLayer() const { return m_annotationLayer.get(); }
    QLabel* bookmarkImageView() const { return m_bookmarkImageView; }
    // The GPU page view of render mode 2; none in the other modes.
    TPDFPageMetalView* metalView() const;
    // Copies the view's settings and the cell's geometry into the GPU page view.
    void updateMetalViewData();

    void setNeedsDisplayPageLayer();
    void setNeedsDisplayDrawPageLayer();
    void setNeedsDisplayAnnotationLayer();
    void setNeedsDisplayAnnotationLayerInRect(const QRectF& pageRect);
    void setNeedsDisplayAnnotationLayerOnBoundsChange(bool value);
    void updateHighlightAnnotationLayer();
    void renderNeedReset(bool reset);
    void updateVisibleRect();
    // Gives back the drawn tiles and the preview, here and in the shared tile cache, keeping the
    // page; drawTilesAgain draws what is visible anew. For a view that is not shown.
    void releaseTiles();
    void drawTilesAgain();
    size_t tileCount() const;
    bool isLayerFinshedDisplay() const;
    // Tiles of the page's content are still being drawn.
    bool isDrawingContent() const;
    void updateBookmark();
    void clearUp();

    // Page space (points, y up) to cell space and back, for the view's display box.
    QRectF convertRectFromPage(const QRectF& rect) const;
    QPointF convertPointFromPage(const QPointF& point) const;
    QRectF convertRectToPage(const QRectF& rect) const;
    QPointF convertPointToPage(const QPointF& point) const;
    // Page space into cell space; the identity without a page.
    QTransform pageToCellTransform() const;
    // Page space into a rectangle of `size` at the origin, as the cell shows the page.
    QTransform pageToRectTransform(const QSizeF& size) const;

    void didRemoveFromSuperview() override;
    void visibleRectChanged() override { updateVisibleRect(); }

    // Background of the page for a reading colour; none for white.
    static std::optional<QColor> readingBackground(int64_t displayMode, const QColor& custom);

    void PDFViewPageContentLayerDidBeginRendering(TPDFPageView*) override;
    void PDFViewPageContentLayerDidEndRendering(TPDFPageView*) override;
    void PDFViewPageAnnotationLayerDidBeginRendering(TPDFPageView*) override;
    void PDFViewPageAnnotationLayerDidEndRendering(TPDFPageView*) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class UpperLayers;
    // What lies over the page: the annotations and the selections.
    void paintUpperLayers(QPainter& painter, const QRect& dirty);
    double annotationContentsScale(bool capped) const;
    void showPage(const std::shared_ptr<TPDFPage>& page);
    // The page's rectangle for the display box is read on the engine queue: it is kept, for the
    // box and rotation it was read for, until the page layer is redisplayed.
    void forgetGeometry() { m_geometryValid = false; }

    QPointer<TPDFView> m_pdfView;
    std::shared_ptr<TPDFPage> m_page;
    std::shared_ptr<orlo::PDFPage> m_pdfPage;
    int64_t m_pageIndex = 0;
    TPDFPageViewLayerLoadingDelegate* m_loadingDelegate = nullptr;
    std::unique_ptr<TPDFPageLayer> m_pageLayer;
    std::unique_ptr<TPDFPageMotalLayer> m_motalLayer;
    std::unique_ptr<TPDFAnnotationLayer> m_annotationLayer;
    QPointer<QLabel> m_bookmarkImageView;
    QPointer<TPDFPageMetalView> m_metalView;
    // In render mode 2 the annotations are drawn by a child over the GPU page view.
    QPointer<QWidget> m_upperLayers;
    mutable std::mutex m_lock;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    uint64_t m_placeholderGeneration = 0;
    mutable bool m_geometryValid = false;
    mutable QRectF m_displayRect;
    mutable int64_t m_geometryBox = 0;
    mutable int64_t m_geometryRotation = 0;
};
