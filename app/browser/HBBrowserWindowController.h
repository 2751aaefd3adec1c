#pragma once

#include "browser/HBTabWindowController.h"
#include "platform/NotificationCenter.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tabstrip/HBTabWindowDragOperations.h"

#include <QPointer>
#include <QRectF>
#include <QSet>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class HBBrowser;
class HBFloatingBarBackingView;
class HBPresentationModeController;
class HBTabContents;
class HBTabStripController;
class HBTabView;
class HBToolbarController;
class QPushButton;

// The controller of one browser window. It and its browser hold each other while the window is
// open, so an open window needs no other owner; closing it lets both go.
class HBBrowserWindowController : public HBTabWindowController,
                                  public HBBrowserWindowControllerProtocol,
                                  public HBTabWindowDragOperations {
    Q_OBJECT
public:
    explicit HBBrowserWindowController(const std::shared_ptr<HBBrowser>& browser);
    ~HBBrowserWindowController() override;

    // A controller of the same class for another browser.
    virtual std::shared_ptr<HBBrowserWindowController> createForBrowser(const std::shared_ptr<HBBrowser>& browser) const;
    std::shared_ptr<HBBrowserWindowControllerProtocol> makeForBrowser(const std::shared_ptr<HBBrowser>& browser) const override
    {
        return createForBrowser(browser);
    }

    // The frontmost browser window's controller; held weakly, so a closed window does not
    // live on through it.
    static HBBrowserWindowController* mainBrowserWindowController();
    static HBBrowserWindowController* browserWindowControllerForWindow(const QWidget* window);
    static HBBrowserWindowController* browserWindowControllerForView(const QWidget* view);

    QWidget* window() const override;
    void showWindow() override;
    // Hides the window and lets the browser go.
    void close() override;

    const std::shared_ptr<HBBrowser>& browser() const override { return m_browser; }
    HBTabStripController* tabStripController() const override { return m_tabStripController.get(); }
    HBToolbarController* toolbarController() const { return m_toolbarController.get(); }
    virtual bool hasToolbar() const { return m_toolbarController != nullptr; }

    bool disableNewTabButton() const;
    void setDisableNewTabButton(bool disable);
    bool showsNewTabButton() const override;
    void setShowsNewTabButton(bool shows) override;
    bool tabDraggingAllowed() const override;
    bool isTabFullyVisible(const HBTabView* view) const override;
    HBTabView* activeTabView() const override;
    void layoutTabs();

    int numberOfTabs() const override;
    bool hasLiveTabs() const override { return numberOfTabs() > 0; }
    int activeTabIndex() const;
    std::shared_ptr<HBTabContents> activeTabContents() const;
    QString activeTabTitle() const;
    bool hasTabStrip() const override { return true; }
    void synchronizeWindowTitleWithDocumentName() {}

    void newWindow();
    void closeTab();
    void commandDispatch(int command);

    // Tab moves between windows; a null source moves within this window.
    bool canReceiveFrom(const HBTabWindowDragOperations* controller) const override { return controller != nullptr; }
    void moveTabView(HBTabView* view, HBTabWindowDragOperations* source) override;
    void zq_moveTabView(HBTabView* view, HBBrowserWindowController* source, std::optional<int> toIndex);
    void appendBrowserWindowController(HBBrowserWindowController* other, HBTabView* anchor);
    HBBrowserWindowController* detachTabToNewWindow(HBTabView* view) override;
    // Move Tab to New Window: the tab goes to a window of its own, shown a step below and right
    // of this one. Nothing for the home tab or the window's only tab.
    HBBrowserWindowController* moveTabToNewWindow(HBTabView* view);
    bool canMoveTabToNewWindow(const HBTabView* view) const;
    void detachTabView(HBTabView* view);
    void insertPlaceholderForTab(HBTabView* tab, const QRectF& frame) override;
    void removePlaceholder() override;

    bool tabTearingAllowed() const override { return !isFullscreen(); }
    bool windowMovementAllowed() const override { return !isFullscreen(); }
    // The drag operations the tab window keeps.
    QObject* controllerObject() override { return this; }
    HBTabStripView* tabStripView() const override { return HBTabWindowController::tabStripView(); }
    bool isTabDraggable(const HBTabView* tab) const override { return HBTabWindowController::isTabDraggable(tab); }
    void showOverlay() override { HBTabWindowController::showOverlay(); }
    void removeOverlay() override { HBTabWindowController::removeOverlay(); }
    TabWindowOverlayWindow* overlayWindow() const override { return HBTabWindowController::overlayWindow(); }
    void willStartTearingTab() override;
    void willEndTearingTab() override;
    void didEndTearingTab() override;

    void focusTabContents();
    void activate();

    // Closes every tab but the first, the home tab, from the last one on, each through its
    // contents' close prompt; a tab whose prompt says no stops the run.
    void closeAllTabsWithoutHomeThroughPrompts();

    // Window events.
    bool windowShouldClose() override;
    void windowDidBecomeMain() override;
    void windowDidResignMain() override;
    bool isClosed() const { return m_closed; }
    bool isClosing() const override { return m_closing || m_closed; }
    void hideToClose() override;
    void windowDidBecomeKey();
    void windowDidMiniaturize() override;
    void windowDidDeminiaturize() override;
    void applicationDidHide();
    void applicationDidUnhide();
    void windowDidEnterFullScreenByUser() override;
    void windowDidExitFullScreenByUser() override;

    QPointF themePatternPhase() const override;
    void updateViewColor();

    // Layout, y-up in the content view.
    void layoutSubviews() override;
    double layoutTabStripAtMaxY(double maxY, double width, bool fullscreen);
    double layoutToolbarAtMinX(double minX, double maxY, double width);
    void layoutFloatingBarBackingView(const QRectF& frame, bool presentationMode);
    virtual void layoutTabContentArea(const QRectF& frame);
    void layoutPresentationModeToggleAtOverlayMaxX(double maxX, double maxY);
    double floatingBarHeight() const;
    double floatingBarShownFraction() const { return m_floatingBarShownFraction; }
    void setFloatingBarShownFraction(double fraction);
    QRect contentRect(const QRectF& frame) const;

    // Full screen.
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    void windowWillEnterFullScreen();
    void windowDidEnterFullScreen();
    void windowWillExitFullScreen();
    void windowDidExitFullScreen();
    void windowDidFailToEnterFullScreen();
    void windowDidFailToExitFullScreen();

    // Presentation mode.
    bool inPresentationMode() const;
    void setPresentationMode(bool on);
    void setPresentationModeInternal(bool on, bool forceDropdown);
    void enterPresentationMode() { setPresentationMode(true); }
    void exitPresentationMode() { setPresentationMode(false); }
    void togglePresentationModeForLionOrLater();
    void adjustUIForPresentationMode(bool on);
    bool shouldShowPresentationModeToggle() const { return isFullscreen(); }
    bool shouldUsePresentationModeWhenEnteringFullscreen() const { return m_shouldUsePresentationMode; }
    void setShouldUsePresentationModeWhenEnteringFullscreen(bool use) { m_shouldUsePresentationMode = use; }
    HBPresentationModeController* presentationModeController() const { return m_presentationModeController.get(); }
    HBFloatingBarBackingView* floatingBarBackingView() const { return m_floatingBarBackingView; }

    // Bar visibility.
    bool isBarVisibilityLockedForOwner(const void* owner) const { return m_barVisibilityLocks.contains(owner); }
    void lockBarVisibilityForOwner(const void* owner, bool animate, bool delay);
    void releaseBarVisibilityForOwner(const void* owner, bool animate, bool delay);
    void enableBarVisibilityUpdates();
    void disableBarVisibilityUpdates();

protected:
    // What the window's full-screen switch does; tests may replace it.
    virtual void toggleWindowFullScreen();

private:
    void tabDidSelect(const QVariantMap& info);
    void tabWillClose(const QVariantMap& info);
    void tabDidInsert(const QVariantMap& info);
    void tabDidReplace(const QVariantMap& info);
    void tabDidDetach(const QVariantMap& info);
    void tabStripDidBecomeEmpty();
    void closeNextTabThroughPrompt(std::shared_ptr<std::vector<std::weak_ptr<HBTabContents>>> remaining);
    bool holdsTabController(const void* tabController) const;
    void createAndInstallPresentationModeToggleButton();

    std::shared_ptr<HBBrowser> m_browser;
    std::unique_ptr<HBTabStripController> m_tabStripController;
    std::unique_ptr<HBToolbarController> m_toolbarController;
    QPointer<QPushButton> m_presentationModeToggleButton;
    bool m_enteredPresentationModeFromFullscreen = false;
    bool m_enteringFullscreen = false;
    std::unique_ptr<HBPresentationModeController> m_presentationModeController;
    QPointer<HBFloatingBarBackingView> m_floatingBarBackingView;
    double m_floatingBarShownFraction = 0;
    QSet<const void*> m_barVisibilityLocks;
    bool m_barVisibilityUpdatesEnabled = false;
    bool m_shouldUsePresentationMode = false;
    bool m_closed = false;
    bool m_closing = false;
    bool m_togglingFullScreen = false;
    QRect m_contentAreaFrame;

    std::vector<orlo::ObserverToken> m_tokens;
};
