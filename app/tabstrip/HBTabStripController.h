#pragma once

#include "platform/NotificationCenter.h"
#include "tabstrip/HBTabController.h"
#include "tabstrip/NewTabButton.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class HBBrowser;
class HBTabContents;
class HBTabContentsController;
class HBTabStripDragController;
class HBTabStripModel;
class HBTabStripView;
class HBTabView;
class NewTabButton;
class QPropertyAnimation;

inline const QString kTabStripNumberOfTabsChanged = QStringLiteral("kTabStripNumberOfTabsChanged");

// The tab strip of one browser window: one tab controller and one contents controller per tab
// of the window's model, in strip order. Closing tabs stay in the strip until their close
// animation ends; they have no model index.
//
// Frames are worked out y-up, in the strip's coordinates with its bottom edge at y 0, and turned
// into widget geometry in one place.
class HBTabStripController : public QObject, public HBTabControllerTarget {
    Q_OBJECT
public:
    static constexpr double defaultTabHeight() { return 28; }
    // Room left of the first tab. The window manager draws the window's buttons in its own title
    // bar, so the strip keeps only a small margin from the window's edge; it also bounds where a
    // dropped tab may land (this plus the home tab's width).
    static constexpr double defaultIndentForControls() { return 8; }
    static constexpr int kAnimationMs = 125;

    HBTabStripController(HBTabStripView* view, QWidget* switchView, const std::shared_ptr<HBBrowser>& browser);
    ~HBTabStripController() override;

    HBTabStripView* tabStripView() const { return m_tabStripView; }

    virtual void layoutTabs();
    void layoutTabsWithoutAnimation();
    void layoutTabsWithAnimation(bool animate, bool regenerateSubviews);
    void tabViewFrameChanged();

    double indentForControls() const { return m_indentForControls; }
    void setIndentForControls(double indent) { m_indentForControls = indent; }
    bool isHomeFixWidth() const { return m_isHomeFixWidth; }
    void setIsHomeFixWidth(bool fixed) { m_isHomeFixWidth = fixed; }

    void regenerateSubviewList();
    void addSubviewToPermanentList(QWidget* view);

    int numberOfOpenTabs() const;
    int numberOfOpenMiniTabs() const;
    int numberOfOpenNonMiniTabs() const;
    HBTabView* viewAtIndex(int index) const;
    int viewsCount() const { return int(m_tabArray.size()); }
    HBTabView* activeTabView() const;
    HBTabContentsController* activeTabContentsController() const;
    int indexFromModelIndex(int index) const;
    int modelIndexForTabView(const QWidget* view) const;
    int modelIndexForContentsView(const QWidget* view) const;
    bool isTabFullyVisible(const HBTabView* view) const;
    bool inRapidClosureMode() const override { return m_availableResizeWidth != -1; }
    bool tabDraggingAllowed() const { return m_closingControllers.isEmpty(); }
    HBTabStripDragController* dragController() const override { return m_dragController.get(); }

    // HBTabControllerTarget
    void selectTab(HBTabView* view) override;
    void closeTab(HBTabView* view) override;

    void commandDispatch(int command, HBTabController* controller);
    bool isCommandEnabled(int command, HBTabController* controller) const;

    void setShowsNewTabButton(bool shows);
    bool showsNewTabButton() const;
    void setDisableNewTabButton(bool disable);
    bool disableNewTabButton() const { return m_forceDisableNewTabButton; }
    NewTabButton* newTabButton() const { return m_newTabButton; }

    // Drag support.
    void insertPlaceholderForTab(HBTabView* tab, const QRectF& frame);
    int indexOfPlaceholder() const;
    void moveTabFromIndex(int from);
    void dropTabContents(const std::shared_ptr<HBTabContents>& contents, const QRectF& frame, bool pinned);
    void zq_dropTabContents(const std::shared_ptr<HBTabContents>& contents, const QRectF& frame, bool pinned,
                            int index);
    void setFrameOfActiveTab(const QRectF& frame);

    // The model's changes.
    void tabInsertedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex, bool foreground);
    void tabSelectedWithContents(const std::shared_ptr<HBTabContents>& newContents,
                                 const std::shared_ptr<HBTabContents>& oldContents, int modelIndex, bool userGesture);
    void tabChangedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex, int changeType);
    void tabMovedWithContents(const std::shared_ptr<HBTabContents>& contents, int from, int to);
    void tabMiniStateChangedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex);
    void tabDetachedWithContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex);

    // Mouse tracking over the strip; points are in the strip view's coordinates.
    void mouseEntered(const QPoint& point);
    void mouseExited();
    void mouseMoved(const QPoint& point);
    void newTabButtonExited();
    void setTabTrackingAreasEnabled(bool enabled);
    void setNewTabButtonHoverState(bool hovered);
    bool newTabButtonShowingHoverImage() const { return m_newTabButtonShowingHoverImage; }
    HBTabView* hoveredTab() const { return m_hoveredTab; }

    void updateFavIconForContents(const std::shared_ptr<HBTabContents>& contents, int modelIndex);

    // What the last layout pass asked for, y-up in strip coordinates.
    std::optional<QRectF> targetFrame(const HBTabView* view) const;
    QRectF newTabTargetFrame() const { return m_newTabTargetFrame; }
    double availableResizeWidth() const { return m_availableResizeWidth; }
    HBTabController* tabControllerAt(int stripIndex) const;
    bool isClosing(const HBTabController* controller) const { return m_closingControllers.contains(controller); }
    QWidget* dragBlockingView() const { return m_dragBlockingView; }

    // Widget geometry for a y-up strip frame, and back.
    QRect widgetRect(const QRectF& stripFrame) const;
    QRectF stripFrame(const QRect& widgetRect) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HBTabStripModel* model() const;
    std::unique_ptr<HBTabController> newTab();
    void setTabTitle(HBTabController* controller, const std::shared_ptr<HBTabContents>& contents);
    void swapInTabAtIndex(int modelIndex);
    void startClosingTabWithAnimation(HBTabController* controller);
    void animationDidStopForController(HBTabController* controller, bool finished);
    void removeTab(HBTabController* controller);
    void applyFrame(QWidget* view, const QRectF& frame, bool animate, int durationMs);
    void stopAnimation(QWidget* view);
    int stripIndexOfController(const HBTabController* controller) const;
    int stripIndexOfContents(const HBTabContents* contents) const;
    bool isWindowVisible() const;
    QWidget* stripHitTest(const QPoint& point) const;
    QPoint mouseLocationInStrip() const;
    QWidget* iconImageViewForContents(const std::shared_ptr<HBTabContents>& contents) const;
    void watchTabView(HBTabView* view, bool watch);

    QPointer<HBTabStripView> m_tabStripView;
    QPointer<QWidget> m_switchView;
    QWidget* m_dragBlockingView = nullptr;
    QPointer<NewTabButton> m_newTabButton;
    std::unique_ptr<HBTabStripDragController> m_dragController;
    std::weak_ptr<HBBrowser> m_browser;
    const void* m_modelIdentity = nullptr;
    bool m_newTabButtonShowingHoverImage = false;
    std::vector<std::unique_ptr<HBTabContentsController>> m_tabContentsArray;
    std::vector<std::unique_ptr<HBTabController>> m_tabArray;
    QSet<const HBTabController*> m_closingControllers;
    QPointer<HBTabView> m_placeholderTab;
    QRectF m_placeholderFrame;
    QRectF m_droppedTabFrame;
    QHash<const QWidget*, QRectF> m_targetFrames;
    QHash<const QWidget*, QPointer<QPropertyAnimation>> m_animations;
    QRectF m_newTabTargetFrame;
    bool m_forceNewTabButtonHidden = false;
    bool m_forceDisableNewTabButton = false;
    bool m_initialLayoutComplete = false;
    double m_availableResizeWidth = -1;
    QPointer<HBTabView> m_hoveredTab;
    QList<QPointer<QWidget>> m_permanentSubviews;
    QImage m_defaultFavIcon;
    QImage m_normalImage;
    QImage m_hoverImage;
    double m_indentForControls = defaultIndentForControls();
    bool m_mouseInside = false;
    bool m_isHomeFixWidth = false;
    QPointer<QWidget> m_shownContentsView;

    std::vector<orlo::ObserverToken> m_modelTokens;
};

// The application's strip: a tab just added at the end rises from its place after the last tab.
class ZQTabStripController : public HBTabStripController {
    Q_OBJECT
public:
    using HBTabStripController::HBTabStripController;
    void layoutTabs() override;
};
