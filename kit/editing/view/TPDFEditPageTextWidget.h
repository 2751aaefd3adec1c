#pragma once

#include "editing/view/TPDFCurorLayer.h"
#include "view/TPDFEditPageView.h"

#include "edit/VTQPDFEditCharItem.h"
#include "edit/VTQPDFEditCharPlace.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TPDFEditPageCell;
class TPDFEditingConfig;
class TPDFSelection;
struct VTQPDFEditSelection;

// The page editing view: a transparent widget over the whole edit cell that draws the editing
// overlay and keeps the caret and the text selection of the first selected area. No text lives
// in Qt. Its own space is y down (the page seen from the top left); page space is reached
// through the page's transform for the view's display box into the widget's rectangle.
class TPDFEditPageTextWidget : public QWidget, public TPDFEditPageTextView {
    Q_OBJECT
public:
    static constexpr int kBlinkInterval = 500;  // milliseconds

    explicit TPDFEditPageTextWidget(QWidget* parent = nullptr);
    ~TPDFEditPageTextWidget() override;

    TPDFEditPageCell* pageView() const { return m_pageView; }
    void setPageView(TPDFEditPageCell* cell) { m_pageView = cell; }
    TPDFView* pdfView() const;
    std::shared_ptr<TPDFPage> page() const;

    // --- caret and character state ---
    const std::optional<VTQPDFEditCharItem>& selectCharItem() const { return m_selectCharItem; }
    void setSelectCharItem(const VTQPDFEditCharItem& item);
    void clearSelectCharItem() override;
    const std::optional<VTQPDFEditCharRange>& selectCharRange() const { return m_selectCharRange; }
    // Stores the range as given and, for a text area, one line selection per engine line frame.
    void setSelectCharRange(const VTQPDFEditCharRange& range);
    void setSelectSelection(const VTQPDFEditSelection& selection);
    void clearSelectCharRange() override;
    void endEditing();
    bool isEditable() const override { return m_editable; }
    bool shouldDrawInsertionPoint() const;
    QPointF insertionPoint() const { return m_insertionPoint; }
    void setInsertionPoint(const QPointF& point) { m_insertionPoint = point; }
    QPointF textContainerOrigin() const { return m_insertionPoint; }
    QFont textFont() const { return m_font; }
    TPDFCurorLayer* cursorLayer() const { return m_cursorLayer; }
    const QTimer& debounceTimer() const { return m_debounceTimer; }
    void debounceUpdateInsertionPointStateAndRestartTimer();
    void updateInsertionPointStateAndRestartTimerInternal();
    void textViewCursorRefresh();
    void stopCursorBlinking();
    // Losing the keyboard stops and hides the caret; the caret item stays.
    void resignFirstResponder();
    // A length that looks the same on screen at every zoom, in page units.
    double relativeFloat(double length) const;

    // --- drag state, read by the overlay ---
    const std::vector<std::shared_ptr<TPDFEditArea>>& selectEditAreas() const { return m_selectEditAreas; }
    void setSelectEditAreas(const std::vector<std::shared_ptr<TPDFEditArea>>& areas) { m_selectEditAreas = areas; }
    QRectF selectBounds() const { return m_selectBounds; }
    void setSelectBounds(const QRectF& bounds) { m_selectBounds = bounds; }
    const std::vector<QPointF>& dragHoverPoints() const { return m_dragHoverPoints; }
    void setDragHoverPoints(const std::vector<QPointF>& points) { m_dragHoverPoints = points; }
    QRectF dragHoverRect() const { return m_dragHoverRect; }
    void setDragHoverRect(const QRectF& rect) { m_dragHoverRect = rect; }
    int64_t copyCount() const { return m_copyCount; }
    void setCopyCount(int64_t count) { m_copyCount = count; }

    // --- redraws ---
    void setNeedsDisplayPageRect(const QRectF& cellRect);
    void setNeedsDisplayPage() override;
    void changeDocuemnt();
    // The region to redraw after an area went from `last` to `bounds` (page space): the union
    // of both in cell space, grown by 5 screen points; the area's bounds become `bounds`.
    QRectF transformWithLastBounds(const QRectF& last, const QRectF& bounds, const std::shared_ptr<TPDFEditArea>& area);

    // --- overlay geometry ---
    double editAreaOffset() const;
    QRectF editingAreaSelectionBounds() const;
    static QRectF boundingBoxForPoints(const QList<QPointF>& points);
    // Page space into widget space, for the view's display box.
    QTransform pageTransform() const;

    // --- overlay drawing, in page space ---
    void drawOverlay(QPainter* painter);
    void drawRotatedSelection(const std::shared_ptr<TPDFSelection>& line, QPainter* painter);
    void drawMoveRectWithContent(QPainter* painter);
    void drawOuterFrameLineWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText, bool supptLineDash);
    void drawDotWithBounds(const QRectF& bounds, QPainter* painter, bool isIncludeText, int64_t rotation);
    void drawDotWithContent(QPainter* painter, const QRectF& square);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::shared_ptr<TPDFEditingConfig> config() const;
    double zoom() const;
    std::shared_ptr<TPDFEditArea> firstEditingArea() const;
    void tellSelectCharChanged();
    void drawAreaFrames(QPainter* painter);
    void drawCropSelection(QPainter* painter, const QRectF& crop, const QRectF& bounds);
    void drawSingleSelection(QPainter* painter, const std::shared_ptr<TPDFEditArea>& area);
    void drawSeveralSelections(QPainter* painter);
    void drawRubberBand(QPainter* painter);

    TPDFEditPageCell* m_pageView = nullptr;
    std::optional<VTQPDFEditCharItem> m_selectCharItem;
    std::optional<VTQPDFEditCharRange> m_selectCharRange;
    QPointF m_insertionPoint{-1, 0};
    TPDFCurorLayer* m_cursorLayer = nullptr;  // a child widget
    QTimer m_debounceTimer;
    bool m_editable = false;
    QFont m_font;
    std::vector<std::shared_ptr<TPDFEditArea>> m_selectEditAreas;
    QRectF m_selectBounds;
    std::vector<QPointF> m_dragHoverPoints;
    QRectF m_dragHoverRect;
    int64_t m_copyCount = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
