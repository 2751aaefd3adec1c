#pragma once

#include "view/TPDFEdgeInsets.h"
#include "view/LimitedSet.h"

#include <QAbstractScrollArea>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TPDFScrollView;

// Posted with the scroll view as object when the user starts, moves and ends a scroll.
inline constexpr char TPDFScrollViewWillStartLiveScrollNotification[] = "NSScrollViewWillStartLiveScrollNotification";
inline constexpr char TPDFScrollViewDidLiveScrollNotification[] = "NSScrollViewDidLiveScrollNotification";
inline constexpr char TPDFScrollViewDidEndLiveScrollNotification[] = "NSScrollViewDidEndLiveScrollNotification";

using TPDFIndexSet = std::set<int64_t>;

// A cell the scroll view places in a slot; reused under its identifier.
class TPDFScrollViewCell : public QWidget {
    Q_OBJECT
public:
    explicit TPDFScrollViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr)
        : QWidget(parent), m_reuseIdentifier(reuseIdentifier)
    {
    }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void didRemoveFromSuperview() {}
    virtual void clear() {}
    // The slot's rectangle in document points (y down); the scroll view keeps the widget
    // geometry in step with it and with the magnification.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    // Called when the zoom or the visible part changed, so that the cell can bring its tiles up.
    virtual void visibleRectChanged() {}

private:
    QString m_reuseIdentifier;
    QRectF m_frame;
};

struct TPDFScrollViewItem {
    QPointer<TPDFScrollViewCell> cell;
    QRectF frame;
};

class TPDFScrollViewDataSource {
public:
    virtual ~TPDFScrollViewDataSource() = default;
    virtual int64_t numberOfItemsInPDFScrollView(TPDFScrollView* scrollView) = 0;
    virtual QSizeF pdfScrollViewSizeForItemAtIndex(TPDFScrollView* scrollView, int64_t index) = 0;
    virtual TPDFScrollViewCell* pdfScrollViewCellForItemAtIndex(TPDFScrollView* scrollView, int64_t index,
                                                                const QRectF& frame) = 0;
};

class TPDFScrollViewDelegate {
public:
    virtual ~TPDFScrollViewDelegate() = default;
    virtual void pdfScrollViewWillStartLiveMagnify(TPDFScrollView*) {}
    virtual void pdfScrollViewLiveMagnifying(TPDFScrollView*) {}
    virtual void pdfScrollViewDidEndLiveMagnify(TPDFScrollView*) {}
    virtual void pdfScrollViewVisibleCellsDidChanged(TPDFScrollView*) {}
    virtual void pdfScrollViewMagnificationDidChanged(TPDFScrollView*) {}
    virtual void pdfScrollViewScrollDidEnd(TPDFScrollView*) {}
    virtual void pdfScrollViewScrollDidBegin(TPDFScrollView*) {}
    virtual void pdfScrollViewScrollDidScrolling(TPDFScrollView*) {}
};

// The document view: flipped (y down), its logical frame in unscaled points. It covers the
// viewport; the page cells are its children.
class TPDFFlipView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isFlipped() const { return true; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }

private:
    QRectF m_frame;
};

// The viewport. Its bounds are in document points: the origin may be negative when the
// document is smaller than the clip and is centred.
class TPDFClipView : public QWidget {
    Q_OBJECT
public:
    explicit TPDFClipView(QWidget* parent = nullptr) : QWidget(parent) {}
    QPointer<TPDFScrollView> scrollView;
    bool isLayoutCells = false;
    // `proposed` and `current` are clip bounds, `document` the document view's frame.
    static QRectF constrainBoundsRect(const QRectF& proposed, const QRectF& document, const QRectF& current);
};

class TPDFScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPDFScrollView(QWidget* parent = nullptr);
    ~TPDFScrollView() override;

    TPDFScrollViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TPDFScrollViewDataSource* dataSource) { m_dataSource = dataSource; }
    TPDFScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TPDFScrollViewDelegate* delegate) { m_delegate = delegate; }

    bool isContinuous() const { return m_isContinuous; }
    void setIsContinuous(bool value) { m_isContinuous = value; }
    bool isDoubleForLine() const { return m_isDoubleForLine; }
    void setIsDoubleForLine(bool value) { m_isDoubleForLine = value; }
    bool isSingleForFirstLine() const { return m_isSingleForFirstLine; }
    void setIsSingleForFirstLine(bool value) { m_isSingleForFirstLine = value; }
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double value) { m_lineSpacing = value; }
    double interitemSpacing() const { return m_interitemSpacing; }
    void setInteritemSpacing(double value) { m_interitemSpacing = value; }
    TPDFEdgeInsets pdfContentInsets() const { return m_insets; }
    void setPdfContentInsets(const TPDFEdgeInsets& insets) { m_insets = insets; }
    int64_t indexForVisibleCell() const { return m_indexForVisibleCell; }
    int64_t isMagnifying() const { return m_isMagnifying; }

    // The platform's keyboard scrolling (the arrows, Page Up and Page Down) for a key that
    // reached the page view; true when the key was one of those.
    bool scrollWithKey(QKeyEvent* event);

    void reloadData() { reloadDataAtIndex(-1); }
    void reloadDataAtIndex(int64_t index);
    void layoutCells();
    void layoutCellsWithIndexSet(const TPDFIndexSet& indexes);
    std::optional<TPDFIndexSet> indexSetForVisibleItems(int64_t index) const;
    int64_t indexForContentOffset(double y) const;
    void scrollIndexToVisible(int64_t index, bool animated);
    QRectF rectForCellAtIndex(int64_t index) const;
    int64_t numberOfItems() const { return int64_t(m_items.size()); }
    TPDFScrollViewCell* visiblePDFScrollViewCell();
    TPDFScrollViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    LimitedSet<TPDFScrollViewCell*>& reusableCells() { return m_reusableCells; }
    std::vector<TPDFScrollViewCell*> visibleCells();
    std::vector<TPDFScrollViewCell*> itemVisibleCells() const;
    const TPDFIndexSet& indexSetForVisibleItems() const { return m_visibleItems; }
    const TPDFIndexSet& indexSetForRealVisibleItems() const { return m_realVisibleItems; }
    void clear();
    void setIsLayoutCells(bool value) { m_clipView->isLayoutCells = value; }

    double magnification() const { return m_magnification; }
    void setMagnification(double magnification);
    double minMagnification() const { return m_minMagnification; }
    void setMinMagnification(double value) { m_minMagnification = value; }
    double maxMagnification() const { return m_maxMagnification; }
    void setMaxMagnification(double value) { m_maxMagnification = value; }
    bool autoScales() const { return m_autoScales; }
    void setAutoScales(bool value);
    void scaleToFit();

    void setBackgroundColor(const QColor& color);

    TPDFFlipView* documentView() const { return m_documentView; }
    TPDFClipView* contentView() const { return m_clipView; }
    // The clip bounds in document points.
    QRectF documentVisibleRect() const;
    // Scrolls the clip's top left to the document point, clamped like a user scroll.
    void scrollPoint(const QPointF& point);
    // The one place where document points become viewport pixels.
    QRectF documentToViewport(const QRectF& rect) const;
    QPointF viewportToDocument(const QPointF& point) const;

    // Live magnification (Ctrl+wheel stands in for the pinch).
    void beginLiveMagnify();
    void endLiveMagnify();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void reloadItems();
    void setIndexSetForVisibleItems(TPDFIndexSet indexes);
    void setIndexForVisibleCell(int64_t index);
    TPDFScrollViewCell* ensureCell(int64_t index);
    // The slot's cell leaves the screen for the pool of reusable cells.
    void recycleCell(int64_t index);
    double visibleRatio(const TPDFScrollViewCell* cell, double* area = nullptr) const;
    void setClipOrigin(const QPointF& origin);
    void syncGeometry();
    void liveScrollStep();
    // After a user scroll moved the clip.
    void liveScrollMoved();
    void pagedWheel(double deltaY);

    TPDFScrollViewDataSource* m_dataSource = nullptr;
    TPDFScrollViewDelegate* m_delegate = nullptr;
    TPDFClipView* m_clipView = nullptr;
    TPDFFlipView* m_documentView = nullptr;
    QTimer m_scrollEndTimer;
    QTimer m_magnifyEndTimer;
    bool m_isContinuous = true;
    bool m_isDoubleForLine = false;
    bool m_isSingleForFirstLine = false;
    bool m_autoScales = false;
    double m_lineSpacing = 0;
    double m_interitemSpacing = 0;
    int64_t m_indexForVisibleCell = 0;
    std::vector<TPDFScrollViewItem> m_items;
    TPDFIndexSet m_visibleItems;
    uint64_t m_visibleItemsRound = 0;  // counts the changes of m_visibleItems's cells
    TPDFIndexSet m_realVisibleItems;
    LimitedSet<TPDFScrollViewCell*> m_reusableCells;
    int64_t m_isMagnifying = 0;
    bool m_liveScrolling = false;
    TPDFEdgeInsets m_insets;
    double m_magnification = 1;
    double m_minMagnification = 0.25;
    double m_maxMagnification = 4;
    QPointF m_origin;  // clip bounds origin, document points
    bool m_syncing = false;
    // What the last sync showed: the scrolled offset in pixels, at that zoom and clip size.
    std::optional<QPoint> m_shownOffset;
    double m_shownMagnification = 0;
    QSize m_shownPort;
};
