/*
 * Declares the strip widget, which owns its drop handler and caches its background colour. The
 * button and drop-arrow setters only store what they are given, while setAllowGradient and
 * updateViewColor also ask for a repaint.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "tabstrip/BackgroundGradientView.h"
#include "tabstrip/NewTabButton.h"

#include <QPointer>

#include <memory>

class NewTabButton;
class URLDropTargetHandler;
class URLDropTargetController;

// The row across the top of a browser window that holds the tab views, the new-tab button and
// the drag-blocking view. A double-click on its empty space zooms the window.
class HBTabStripView : public BackgroundGradientView {
    Q_OBJECT
public:
    // The starting height; the constructor applies it with resize, so a layout or parent may still
    // change it.
    static constexpr int kDefaultHeight = 36;

    explicit HBTabStripView(QWidget* parent = nullptr);
    ~HBTabStripView() override;

    NewTabButton* addTabButton() const { return m_addTabButton; }
    // Swaps the pointer only: the previous button is neither deleted nor hidden.
    void setAddTabButton(NewTabButton* button) { m_addTabButton = button; }

    bool dropArrowShown() const { return m_dropArrowShown; }
    void setDropArrowShown(bool shown) { m_dropArrowShown = shown; }
    QPointF dropArrowPosition() const { return m_dropArrowPosition; }
    void setDropArrowPosition(const QPointF& position) { m_dropArrowPosition = position; }
    bool allowGradient() const { return m_allowGradient; }
    void setAllowGradient(bool allow);

    bool doubleClickMinimizesWindow() const { return true; }
    // URLs dropped on the strip reach no receiver.
    URLDropTargetController* urlDropController() const { return nullptr; }
    // Borrowed pointer; the strip keeps ownership and the handler goes away with it.
    URLDropTargetHandler* dropHandler() const { return m_dropHandler.get(); }

    void updateViewColor();
    QColor backgroundColor() const { return m_background; }

signals:
    void frameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Reads as null once the button is deleted, so callers of addTabButton should expect null.
    QPointer<NewTabButton> m_addTabButton;
    std::unique_ptr<URLDropTargetHandler> m_dropHandler;
    bool m_dropArrowShown = false;
    QPointF m_dropArrowPosition;
    bool m_allowGradient = false;
    // Cached so that painting needs no colour lookup; updateViewColor has to run for a new
    // appearance to show.
    QColor m_background;
    orlo::ObserverToken m_appearanceToken;
};
