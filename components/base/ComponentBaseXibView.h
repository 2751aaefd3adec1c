#pragma once

#include "theme/ComponentTypes.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComponentToolTip;

// Base of every component view. Gives each component a content view (its subviews are built
// in code by the subclass), hover tracking reported to an optional callback, a hover tooltip
// drawn as a component bubble instead of the desktop's tooltip, and a hook that runs when the
// application changes its appearance.
class ComponentBaseXibView : public QWidget {
    Q_OBJECT
public:
    using MouseStateHandle = std::function<void(ComponentBaseXibView*, ComponentMouseState)>;

    explicit ComponentBaseXibView(QWidget* parent = nullptr);
    ~ComponentBaseXibView() override;

    QWidget* contentView = nullptr;
    std::optional<QString> toolTipString;
    int viewTag = 0;
    // The window in which a bubble component shows itself.
    QPointer<QWidget> toolTipWindow;
    MouseStateHandle mouseStateHandle;

    // The component's tooltip text, shown by the component bubble (never the desktop's).
    virtual void setToolTip(const std::optional<QString>& text);
    virtual std::optional<QString> toolTip() const;

    virtual bool tooltipEnable();
    virtual void showToolTips(bool unused = false);
    virtual void hideToolTips();
    virtual void uiThemeChanged();
    virtual void configProperty(bool updateWidth);

    // The bubble last created, and whether its show is pending.
    ComponentToolTip* toolTipView() const;
    bool hasPendingToolTip() const;

    // Pointer handling of the component; subclasses extend these and call the base first.
    virtual void mouseEntered();
    virtual void mouseMoved();
    virtual void mouseExited();
    virtual void mouseDown(QMouseEvent* event);
    virtual void mouseUp(QMouseEvent* event);

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool isBubbleShown() const;
    // For a view that takes the appearance some other way: drops the base's observation.
    void stopObservingAppearance() { m_themeObserver.reset(); }

private:
    std::unique_ptr<ComponentToolTip, void (*)(ComponentToolTip*)> m_toolTipView;
    std::unique_ptr<orlo::DelayedTask> m_workItem;
    orlo::ObserverToken m_themeObserver;
};

// The view's bounds in global coordinates, moved the way pop-up windows are placed when the
// screen's visible part is cut at the bottom (a panel or dock there).
QRect viewFrameInScreenVisibleFrame(const QWidget* view);
// The same rule for given rectangles; all three in global, y-down coordinates.
QRect viewFrameInScreenVisibleFrame(const QRect& globalBounds, const QRect& screenFrame, const QRect& visibleFrame);
