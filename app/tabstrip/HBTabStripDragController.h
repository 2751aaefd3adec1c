#pragma once

#include "tabstrip/HBTabWindowDragOperations.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <functional>

class HBTabController;
class HBTabStripController;
class HBTabView;
class QMouseEvent;
class QTimer;
class QWidget;

// The drag engine of one strip: between the press on a tab and the release it reorders the tab
// within its strip, tears it out into a window of its own that follows the mouse, drops it into
// the strip of another browser window, or moves the whole window when the tab may not be
// dragged. Escape cancels. The tab view keeps the mouse while the button is down; the engine
// watches the application's window events for the moves, the release and the cancel key, so it
// follows the pointer even after the tab changed windows. Main thread only.
class HBTabStripDragController : public QObject {
    Q_OBJECT
public:
    explicit HBTabStripDragController(HBTabStripController* strip);
    ~HBTabStripDragController() override;

    // Vertical distance past which the tab leaves its strip, and the glide of a torn-out window.
    static constexpr double kTearDistance = 36;
    static constexpr double kTearDuration = 0.333;
    static constexpr int kStepsPerSecond = 30;
    static constexpr double kAlphaOverNoStrip = 0.5;

    bool tabCanBeDragged(const HBTabView* view) const;
    // Starts a drag from a press on the tab; the drag then runs from the window events until
    // the release or the cancel key.
    void maybeStartDrag(QMouseEvent* event, HBTabView* view);

    // The drag's steps, at mouse positions on screen.
    void startDrag(HBTabView* view, const QPointF& globalMouse);
    void continueDrag(const QPointF& globalMouse);
    void endDrag();
    // The cancel key: the tab goes back where it was at the press; ends the drag.
    void cancelDrag();

    // Visible browser windows, other than the controller's own, that take its tabs; the active
    // window first.
    QList<HBTabWindowDragOperations*> dropTargetsForController(const HBTabWindowDragOperations* controller) const;
    void setWindowBackgroundVisibility(bool visible);
    void resetDragControllers();

    bool isDragging() const { return m_dragging; }
    bool moveWindowOnDrag() const { return m_moveWindowOnDrag; }
    bool tabWasDragged() const { return m_tabWasDragged; }
    bool draggingWithinTabStrip() const { return m_draggingWithinTabStrip; }
    HBTabWindowDragOperations* sourceController() const { return m_sourceController; }
    HBTabWindowDragOperations* draggedController() const { return m_draggedController; }
    HBTabWindowDragOperations* targetController() const { return m_targetController; }
    QWidget* dragWindow() const;

    // Seconds on a steady clock; tests put their own clock in place.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A tab window controller held weakly: none once its object is gone.
    class WeakController {
    public:
        WeakController(HBTabWindowDragOperations* controller = nullptr)
            : m_object(controller ? controller->controllerObject() : nullptr), m_controller(controller)
        {
        }
        HBTabWindowDragOperations* get() const { return m_object ? m_controller : nullptr; }
        operator HBTabWindowDragOperations*() const { return get(); }
        HBTabWindowDragOperations* operator->() const { return get(); }

    private:
        QPointer<QObject> m_object;
        HBTabWindowDragOperations* m_controller;
    };

    void moveWindow(const QPointF& globalMouse);
    void stepWithinStrip(const QPointF& globalMouse);
    void stepTornOut(const QPointF& globalMouse);
    void tearOutIntoWindow();
    void finishDrag();
    void stopWatchingEvents();
    void cancelScheduledStep();
    double now() const;
    double leftLimit() const;

    QPointer<HBTabStripController> m_tabStrip;
    bool m_dragging = false;
    bool m_watching = false;
    bool m_systemMoveTried = false;
    bool m_moveWindowOnDrag = false;
    bool m_tabWasDragged = false;
    bool m_draggingWithinTabStrip = true;
    bool m_chromeIsVisible = false;
    double m_tearTime = 0;
    QPointF m_tearOrigin;
    QPointF m_dragOrigin;
    QPointF m_lastMouse;
    WeakController m_sourceController;
    QPointer<QWidget> m_sourceWindow;
    QRect m_sourceWindowFrame;
    QRectF m_sourceTabFrame;
    QPointer<HBTabController> m_draggedTab;
    WeakController m_draggedController;
    QPointer<QWidget> m_dragWindow;
    QPointer<QWidget> m_dragOverlay;
    WeakController m_targetController;
    Qt::WindowFlags m_dragWindowFlags;
    QTimer* m_stepTimer;
    std::function<double()> m_clock;
};
