#pragma once

#include "sidebar/ZQBookmarkItem.h"

#include "widgets/ZQHoverViews.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QMouseEvent;

// The row behind one bookmark in the sidebar's list: it draws the row's highlight from its
// item's flags (being edited, selected, hovered) instead of the list's own selection, and turns
// the pointer's entry and exit, presses and right presses into the pane's callbacks.
//
// The highlight box is inset 8 points on both sides; a second box spans the whole row and takes
// the right presses beside the highlight. Qt gives every pointer event to the topmost widget, so
// the full-row box lies under the highlight box and the row's cell instead of above them; a right
// press anywhere in the row still reaches one of the two with the same callbacks. A left press on
// the highlight box goes to the list first, which selects as it does on its own rows, and is then
// reported, so the pane reads the new selection; its release is reported in the same order.
class ZQBookMarkTableRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxInset = 8;

    explicit ZQBookMarkTableRowView(QWidget* parent = nullptr);

    QPointer<ZQBox> box;
    QPointer<ZQBox> contentBox;
    std::shared_ptr<ZQBookmarkItem> model;
    std::function<void(bool hovered, ZQBox* box)> hoverCallback;
    std::function<void(ZQBookMarkTableRowView*, QMouseEvent*)> mouseDownAction;
    std::function<void(ZQBookMarkTableRowView*, QMouseEvent*)> rightMouseDownAction;
    std::optional<QColor> contentBackgroundColor;  // kept for owners; not drawn
    // Asked for the row's menu after a right press, with the point in window coordinates.
    std::function<QMenu*(const QPoint& windowPoint)> menuClickedAction;

    // Makes the two boxes once (on the first show or draw); later calls do nothing.
    void setupBoxes();
    // The highlight's fill from the item: clear while edited, else the selected or the hovered
    // colour; a row without an item or without boxes keeps what it has.
    void updateBoxColor();
    static QColor selectedColor();
    static QColor hoverColor();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rightPress(QMouseEvent* event);
    void layoutBoxes();
};
