#pragma once

#include "tabstrip/BackgroundGradientView.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <optional>

class HBTabController;
class QMenu;
class QTimer;

// A button that knows whether the mouse is over it (1) or pressing it (2).
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    enum HoverState { HoverStateNone = 0, HoverStateMouseOver = 1, HoverStateMouseDown = 2 };
    explicit HoverButton(QWidget* parent = nullptr);

    int hoverState() const { return m_hoverState; }
    void setTrackingEnabled(bool enabled);
    bool isTrackingEnabled() const { return m_tracking; }
    void checkImageState();

    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_hoverState = HoverStateNone;
    bool m_tracking = false;
};

// The tab's close button: a white cross, on a grey disc while the mouse is over it.
class HoverCloseButton : public HoverButton {
    Q_OBJECT
public:
    explicit HoverCloseButton(QWidget* parent = nullptr);
    // Paths in the button's coordinates; built on the first drawing.
    const QPainterPath& circlePath() const { return m_circlePath; }
    const QPainterPath& xPath() const { return m_xPath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpDrawingPaths();
    QPainterPath m_xPath;
    QPainterPath m_circlePath;
    bool m_pathsMade = false;
};

// One tab button of the strip. Hovering reaches it from the strip controller; it turns clicks
// into select, close and the tab menu, and draws the look its controller gives it.
class HBTabView : public BackgroundGradientView {
    Q_OBJECT
public:
    explicit HBTabView(QWidget* parent = nullptr);
    ~HBTabView() override;

    static constexpr double insetMultiplier() { return 2.0 / 3.0; }

    HBTabController* controller() const { return m_tabController; }
    void setController(HBTabController* controller) { m_tabController = controller; }
    HoverCloseButton* closeButton() const { return m_closeButton; }
    void setCloseButton(HoverCloseButton* button) { m_closeButton = button; }

    bool isClosing() const { return m_isClosing; }
    void setClosing(bool closing);
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    bool isMouseInside() const { return m_isMouseInside; }

    std::function<void(bool)> moveCallback() const { return m_moveCallback; }
    void setMoveCallback(std::function<void(bool)> callback) { m_moveCallback = std::move(callback); }

    // None while closing or while a sheet hangs on the window.
    QMenu* menu();
    bool canBeDragged() const;

    // From the strip controller's hover tracking; the point is in the view's coordinates.
    void mouseEntered();
    void mouseExited();
    void mouseMoved(const QPoint& point);
    void setTrackingEnabled(bool) {}

    // The point is in the superview's coordinates: the close button when it is shown and holds
    // the point, else this view when its outline does, else none.
    QWidget* hitTest(const QPoint& point);
    // The tab's outline with slanted sides, in the view's coordinates.
    static QPainterPath bezierPathForRect(const QRectF& rect);

    // Glow levels between 0 and 1, for whatever draws them.
    double hoverAlpha() const { return m_hoverAlpha; }
    void setHoverAlpha(double alpha) { m_hoverAlpha = alpha; }
    double alertAlpha() const { return m_alertAlpha; }
    void setAlertAlpha(double alpha) { m_alertAlpha = alpha; }
    int alertState() const { return m_alertState; }
    void startAlert();
    void cancelAlert();
    void resetLastGlowUpdateTime();
    double timeElapsedSinceLastGlowUpdate() const;
    void adjustGlowValue();

    // The look, as the controller sets it: fill, border and the radius of the top corners.
    void setLook(const QColor& fill, const QColor& border, double topRadius);
    QColor fillColor() const { return m_fill; }

    // Accessibility: a button titled like the tab.
    QString accessibleTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void mouseUpLeft(const QPoint& windowPoint);
    void otherMouseUp(const QPoint& viewPoint);
    bool sheetIsShown() const;

    QPointer<HBTabController> m_tabController;
    QPointer<HoverCloseButton> m_closeButton;
    bool m_isClosing = false;
    bool m_isMouseInside = false;
    int m_alertState = 0;
    double m_hoverAlpha = 0;
    double m_alertAlpha = 0;
    double m_hoverHoldEndTime = 0;
    double m_alertHoldEndTime = 0;
    double m_lastGlowUpdate = 0;
    QPoint m_hoverPoint;
    std::optional<QPoint> m_mouseDownPoint;
    int m_state = 0;
    std::function<void(bool)> m_moveCallback;
    QTimer* m_glowTimer;
    QColor m_fill;
    QColor m_border;
    double m_topRadius = 0;
    QPointer<QMenu> m_menu;
};
