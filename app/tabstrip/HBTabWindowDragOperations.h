#pragma once

#include <functional>
#include <memory>

class HBBrowser;
class HBTabStripController;
class HBTabStripView;
class HBTabView;
class QObject;
class QRectF;
class QWidget;

// What a strip's drag engine asks of the controller of a window with a tab strip: the tab window
// controller implements it, and the browser window code supplies how the controller of a window
// is found. The engine moves tabs between windows through these operations alone.
class HBTabWindowDragOperations {
public:
    virtual ~HBTabWindowDragOperations() = default;

    // The object whose end is the controller's end, for holding it weakly.
    virtual QObject* controllerObject() = 0;
    virtual QWidget* window() const = 0;
    virtual void showWindow() = 0;
    // Hides the window and lets the browser go.
    virtual void close() = 0;
    virtual const std::shared_ptr<HBBrowser>& browser() const = 0;
    virtual HBTabStripController* tabStripController() const = 0;
    virtual HBTabStripView* tabStripView() const = 0;
    virtual HBTabView* activeTabView() const = 0;
    virtual int numberOfTabs() const = 0;
    virtual bool hasLiveTabs() const = 0;

    virtual bool tabDraggingAllowed() const = 0;
    virtual bool tabTearingAllowed() const = 0;
    virtual bool windowMovementAllowed() const = 0;
    virtual bool isTabDraggable(const HBTabView* tab) const = 0;
    virtual bool isTabFullyVisible(const HBTabView* tab) const = 0;
    virtual bool canReceiveFrom(const HBTabWindowDragOperations* controller) const = 0;

    virtual void insertPlaceholderForTab(HBTabView* tab, const QRectF& frame) = 0;
    virtual void removePlaceholder() = 0;
    // The controller of a new window that holds the tab, or none.
    virtual HBTabWindowDragOperations* detachTabToNewWindow(HBTabView* view) = 0;
    // Moves a tab view here from another controller, or within this window to the placeholder
    // when there is none.
    virtual void moveTabView(HBTabView* view, HBTabWindowDragOperations* source) = 0;
    virtual void showOverlay() = 0;
    virtual void removeOverlay() = 0;
    virtual QWidget* overlayWindow() const = 0;
    virtual void setShowsNewTabButton(bool shows) = 0;

    // The controller of the window a widget is in; none until the browser window code has
    // supplied the lookup.
    static void supplyLookup(std::function<HBTabWindowDragOperations*(const QWidget*)> ofWindow);
    static HBTabWindowDragOperations* controllerOfWindow(const QWidget* window);
};
