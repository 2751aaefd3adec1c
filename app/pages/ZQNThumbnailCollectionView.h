#pragma once

#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QMimeData;
class ZQNThumbnailCollectionView;

// Where a drop lands: on an item, or before it (an index equal to the item count is the end).
enum class ZQNDropOperation { on, before };

// What a page grid asks of its controller: the user's selection changes (not those made in code)
// and the drag and drop answers.
class ZQNThumbnailCollectionViewDelegate {
public:
    virtual ~ZQNThumbnailCollectionViewDelegate() = default;
    virtual void collectionViewDidSelectItems(ZQNThumbnailCollectionView*, const std::set<int64_t>&) {}
    virtual void collectionViewDidDeselectItems(ZQNThumbnailCollectionView*, const std::set<int64_t>&) {}
    // A drag of the items starts; then the data it carries is asked for (owned by the drag).
    virtual void collectionViewDraggingSessionWillBegin(ZQNThumbnailCollectionView*, const std::set<int64_t>&) {}
    virtual QMimeData* collectionViewPasteboardData(ZQNThumbnailCollectionView*, const std::set<int64_t>&)
    {
        return nullptr;
    }
    virtual void collectionViewDraggingSessionEnded(ZQNThumbnailCollectionView*, Qt::DropAction) {}
    // The operation a drop would perform; may move the proposed place.
    virtual Qt::DropAction collectionViewValidateDrop(ZQNThumbnailCollectionView*, const QMimeData*, int64_t* index,
                                                      ZQNDropOperation* operation)
    {
        (void)index;
        (void)operation;
        return Qt::IgnoreAction;
    }
    virtual bool collectionViewAcceptDrop(ZQNThumbnailCollectionView*, const QMimeData*, int64_t index,
                                          ZQNDropOperation operation)
    {
        (void)index;
        (void)operation;
        return false;
    }
    // The Delete or Backspace key on the grid; true when the delegate took it.
    virtual bool collectionViewDeleteKeyPressed(ZQNThumbnailCollectionView*) { return false; }
};

// The grid every page-thumbnail view is built on: an icon-mode list over a model of one row per
// page, so that only the cells on screen are laid out and drawn. It reports every selection set in
// code, makes a right-clicked page the selection before asking for the menu, and can keep the
// selection when empty space is clicked.
class ZQNThumbnailCollectionView : public QListView {
    Q_OBJECT
public:
    explicit ZQNThumbnailCollectionView(QWidget* parent = nullptr);

    // The context menu for a point in window coordinates; an empty menu shows nothing.
    std::function<std::unique_ptr<QMenu>(const QPointF& windowPoint)> menuClickedAction;
    // After every selection set through setSelectionIndexPaths.
    std::function<void()> collectionSelectChanges;
    // True: clicks and right-clicks on empty space keep the selection.
    bool supoortEmptySelection = false;
    ZQNThumbnailCollectionViewDelegate* thumbnailDelegate = nullptr;

    std::set<int64_t> selectionIndexPaths() const;
    void setSelectionIndexPaths(const std::set<int64_t>& items);
    // The same without telling anyone: no callback, no delegate.
    void selectItems(const std::set<int64_t>& items);
    // The item under a viewport point.
    std::optional<int64_t> indexPathForItemAtPoint(const QPoint& viewportPoint) const;
    int64_t numberOfItems() const;

    // The right-click rule, for a point in viewport coordinates; what contextMenuEvent shows.
    std::unique_ptr<QMenu> menuForPoint(const QPoint& viewportPoint);
    // Where a drop at the viewport point lands.
    void dropPlaceAtPoint(const QPoint& viewportPoint, int64_t* index, ZQNDropOperation* operation) const;
    // The line before the item where dragged pages would land; none hides it.
    void setDropIndicator(std::optional<int64_t> index);
    // The grid shows through to `backdrop` (its window colour): the cells are drawn on that
    // colour, and while it is opaque a scroll moves the drawn cells and draws only the strip that
    // comes into view.
    void followBackdrop(QWidget* backdrop);
    // Whether a cell (viewport coordinates) shows in the paint going on; any cell outside one.
    bool isCellPainted(const QRect& cell) const;
    // The number of the paint going on, or of the last one.
    int64_t paintSerial() const { return m_paintSerial; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::set<int64_t> rowsOf(const QItemSelection& selection) const;
    void takeBackdropColour();
    bool m_settingInCode = false;
    std::optional<int64_t> m_dropIndicator;
    QPointer<QWidget> m_backdrop;
    QRegion m_paintRegion;
    int64_t m_paintSerial = 0;
};
