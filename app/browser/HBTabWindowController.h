/*
 * Gives windows with tabs a common base: the views, the overlay switch and the drag locks are
 * concrete, while window events and tab strip behaviour are virtual with harmless defaults. A
 * derived class turns the strip on through hasTabStrip and does its layout in layoutSubviews,
 * which a content view resize also reaches.
 */
#pragma once

#include "browser/HBBrowserSupportViews.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSet>

class HBBrowserWindow;
class HBTabStripView;
class HBTabView;
class TabWindowOverlayWindow;
class ZQToolbarRightView;
class QWidget;

// The base of every window with a tab strip: builds the window with its tab content area, tab
// strip view and the two right-hand strip views, puts the strip in the top row, and keeps the
// tabs that may not be dragged.
class HBTabWindowController : public QObject {
    Q_OBJECT
public:
    HBTabWindowController();
    ~HBTabWindowController() override;

    HBBrowserWindow* browserWindow() const { return m_window; }
    QWidget* tabContentArea() const { return m_tabContentArea; }
    HBTabStripView* tabStripView() const { return m_topTabStripView; }
    ZQToolbarRightView* rightStripView() const { return m_rightStripView; }
    ZQToolbarRightView* homeRightStripView() const { return m_homeRightStripView; }
    TabWindowOverlayWindow* overlayWindow() const { return m_overlayWindow; }

    // Does the first placement of the views and depends on the derived hasTabStrip(), so it
    // belongs after construction.
    void windowDidLoad();
    void addTopTabStripToWindow();

    void showOverlay() { setUseOverlay(true); }
    void removeOverlay();
    void setUseOverlay(bool useOverlay);
    // The window's frame is left unconstrained for as long as an overlay is up.
    bool shouldConstrainFrameRect() const { return !m_overlayWindow; }

    bool isTabDraggable(const HBTabView* tab) const { return !m_lockedTabs.contains(tab); }
    void setTab(const HBTabView* tab, bool draggable);
    // Only sets a flag; the window closes at the next removeOverlay().
    void deferPerformClose() { m_closeDeferred = true; }

    bool enableTransparentContent() const { return m_enableTransparentContent; }
    void setEnableTransparentContent(bool enable);

    virtual void willStartTearingTab() {}
    virtual void willEndTearingTab() {}
    virtual void didEndTearingTab() {}
    virtual void insertPlaceholderForTab(HBTabView* tab, const QRectF& frame);
    virtual void removePlaceholder();
    virtual bool tabDraggingAllowed() const { return true; }
    virtual bool tabTearingAllowed() const { return true; }
    virtual bool windowMovementAllowed() const { return true; }
    virtual bool isTabFullyVisible(const HBTabView*) const { return true; }

    virtual void setShowsNewTabButton(bool) {}
    virtual bool showsNewTabButton() const { return false; }
    // False by default, which makes windowDidLoad give the whole content view to the tab content
    // area.
    virtual bool hasTabStrip() const { return false; }
    virtual void layoutSubviews() {}

    // Window events, as the window reports them.
    virtual bool windowShouldClose() { return true; }
    virtual void windowDidBecomeMain() {}
    virtual void windowDidResignMain() {}
    virtual void windowDidMiniaturize() {}
    virtual void windowDidDeminiaturize() {}
    virtual void windowDidEnterFullScreenByUser() {}
    virtual void windowDidExitFullScreenByUser() {}
    virtual void contentViewDidResize() { layoutSubviews(); }
    virtual QPointF themePatternPhase() const { return {}; }

protected:
    // Must stay the first of these members: they are initialised in declaration order, and the
    // views below are created inside this window's content view. Qt's parent ownership deletes
    // them with the window.
    HBBrowserWindow* m_window;
    QWidget* m_tabContentArea;
    HBTabStripView* m_topTabStripView;
    ZQToolbarRightView* m_rightStripView;
    ZQToolbarRightView* m_homeRightStripView;

private:
    void moveViewsBetweenWindowAndOverlay(bool useOverlay);

    QPointer<TabWindowOverlayWindow> m_overlayWindow;
    // Tabs are compared by address and not owned. A tab absent from the set is draggable, and an
    // entry stays until setTab is called for it with true.
    QSet<const HBTabView*> m_lockedTabs;
    bool m_closeDeferred = false;
    // Remembered apart from the strip's own gradient state, so it can be restored when the overlay
    // goes.
    bool m_enableTransparentContent = false;
};
