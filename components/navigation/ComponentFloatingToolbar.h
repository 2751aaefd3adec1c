#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <memory>
#include <optional>

class ComponentShadowInfo;
class ComponentFloatingToolbar;

class FloatingToolbarPropertyInfo : public ComponentPropertyInfo {};

// The floating toolbar family's record; the toolbar itself does not read it.
class ComponentFloatingToolbarProperty {
public:
    ComponentFloatingToolbarProperty(ComponentState state, std::optional<QImage> icon);

    ComponentState state;
    std::optional<QImage> icon;
    std::shared_ptr<FloatingToolbarPropertyInfo> propertyInfo;
};

class ComponentFloatingToolbarDelegate {
public:
    virtual ~ComponentFloatingToolbarDelegate() = default;
    virtual void componentFloatingToolbarDidDismissWithGroup(ComponentFloatingToolbar* toolbar) { (void)toolbar; }
};

// A small rounded, shadowed panel shown over a view; it hides itself on a left press outside
// it, in any window of the program, and when another program takes the focus, and then tells
// its delegate. The owner adds the toolbar's controls and sets its size.
class ComponentFloatingToolbar : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentFloatingToolbar(QWidget* parent = nullptr);
    ~ComponentFloatingToolbar() override;

    // Held weakly; an object that is also a ComponentFloatingToolbarDelegate.
    QPointer<QObject> delegate;

    // Restyles from the theme, then, with a view, places the toolbar's top-left corner at the
    // point of the view's coordinates, on top of the view's other children, and starts
    // watching presses.
    void showWithPoint(QPointF point, QWidget* view);
    // Hides without telling the delegate.
    void remove();
    // Hides and tells the delegate: what a press outside does.
    void leftMouseDownAction();
    void addMonitor();
    void clearMonitor();

    bool hasLocalMonitor() const { return m_localMonitor; }
    bool hasGlobalMonitor() const { return bool(m_globalMonitor); }
    std::shared_ptr<ComponentShadowInfo> shadowInfo() const { return m_shadowInfo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<ComponentShadowInfo> m_shadowInfo;
    bool m_localMonitor = false;
    QMetaObject::Connection m_globalMonitor;
};
