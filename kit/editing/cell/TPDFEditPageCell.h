#pragma once

#include "editing/cell/TPDFEditPageLayer.h"
#include "view/TPDFEditPageView.h"

#include <QPointer>

#include <memory>
#include <mutex>

class TPDFEditPageTextWidget;

// The cell of one page in content editing: the page drawn from its engine edit page in tiles,
// and over it the page editing view, which draws the editing overlay and takes the input.
// Widget space is y down, in pixels of the current zoom; cell space (the page's display box
// after rotation, in points, y up) is used for redraw rectangles only.
class TPDFEditPageCell : public TPDFEditPageView {
    Q_OBJECT
public:
    explicit TPDFEditPageCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    ~TPDFEditPageCell() override;

    std::shared_ptr<TPDFPage> page() const override { return m_page; }
    // A new page starts its editing and is drawn anew; the same page again does nothing.
    void setPage(const std::shared_ptr<TPDFPage>& page) override;
    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) override { m_pdfView = view; }
    TPDFEditPageTextView* pageTextView() const override;
    TPDFEditPageTextWidget* textWidget() const { return m_textView; }
    TPDFEditPageLayer* pageLayer() const { return m_pageLayer.get(); }
    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool editing) { m_isEditing = editing; }
    double contentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(double scale) override { m_contentScaleFactor = scale; }
    void setPageLayerContentsScale(double scale) override;

    void setNeedsDisplayPageLayer() override { renderDisplayTiledLayer(false); }
    void setNeedsDisplayPageTileLayer() override { renderDisplayTiledLayer(false); }
    // With `image`, the whole page is drawn once at a low scale and shown instead of tiles.
    void renderDisplayTiledLayer(bool image);
    // Redraws the tiles that meet the rectangle (cell space) and the overlay.
    void setNeedsDisplayPageLayerInRect(const QRectF& cellRect);
    void setNeedsDisplayTextLayer() override;
    // The view's highlighted selections are drawn into the tiles: they are drawn again.
    void updateHighlightAnnotationLayer() override { setNeedsDisplayPageLayer(); }
    bool isLayerFinshedDisplay() const override;

    // Page space into cell space for the view's display box; unchanged without a page.
    QRectF convertRectFromPage(const QRectF& rect) const override;
    // Cell space into widget space: the one place where the two meet.
    QRectF widgetRectFromCellRect(const QRectF& cellRect) const;

    void didRemoveFromSuperview() override;
    void visibleRectChanged() override { updateVisibleRect(); }
    void updateVisibleRect();

    // The content layer's reports, passed on to the view on the GUI thread.
    void PDFViewEditPageContentLayerDidBeginRendering(TPDFEditPageLayer*);
    void PDFViewEditPageContentLayerDidEndRendering(TPDFEditPageLayer*);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<TPDFView> m_pdfView;
    std::shared_ptr<TPDFPage> m_page;
    std::unique_ptr<TPDFEditPageLayer> m_pageLayer;
    TPDFEditPageTextWidget* m_textView = nullptr;  // a child widget
    bool m_isEditing = false;
    double m_contentScaleFactor = 1.0;
    mutable std::mutex m_lock;
};
