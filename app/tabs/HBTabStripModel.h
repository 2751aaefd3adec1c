#pragma once

#include "tabs/HBTabStripModelOrderController.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class HBTabContents;
class HBTabStripModelDelegate;

// The ordered tabs of one window with one active index. It never touches views: every change is
// posted on the process-wide notification centre, inside the call that makes it, with the model
// as object. Main thread only.
class HBTabStripModel {
public:
    explicit HBTabStripModel(std::weak_ptr<HBTabStripModelDelegate> delegate);
    ~HBTabStripModel();
    HBTabStripModel(const HBTabStripModel&) = delete;
    HBTabStripModel& operator=(const HBTabStripModel&) = delete;

    std::shared_ptr<HBTabStripModelDelegate> delegate() const { return m_delegate.lock(); }

    int32_t count() const { return static_cast<int32_t>(m_contentsData.size()); }
    bool containsIndex(int32_t index) const { return index >= 0 && index < count(); }
    std::shared_ptr<HBTabContents> tabContentsAtIndex(int32_t index) const;
    int32_t indexOfTabContents(const HBTabContents* contents) const;
    std::shared_ptr<HBTabContents> activeTabContents() const;
    int32_t activeIndex() const { return m_activeIndex; }

    int32_t insertionPolicy() const { return m_orderController.insertionPolicy(); }
    void setInsertionPolicy(int32_t policy) { m_orderController.setInsertionPolicy(policy); }

    void appendTabContents(const std::shared_ptr<HBTabContents>& contents, bool foreground);
    void insertTabContents(const std::shared_ptr<HBTabContents>& contents, int32_t index, int addTypes);
    // The index the contents ended at.
    int32_t addTabContents(const std::shared_ptr<HBTabContents>& contents, int32_t index, int32_t transition,
                           int addTypes);
    // The old contents; it is not told.
    std::shared_ptr<HBTabContents> replaceTabContentsAtIndex(int32_t index,
                                                             const std::shared_ptr<HBTabContents>& contents);
    // Removes the tab without closing it (a close, or a drag out); nullptr when nothing was there.
    std::shared_ptr<HBTabContents> detachTabContentsAtIndex(int32_t index);
    void selectTabContentsAtIndex(int32_t index, bool userGesture);
    void moveTabContentsAtIndex(int32_t index, int32_t toIndex, bool selectAfterMove);

    void selectNextTab();
    void selectPreviousTab();
    void selectLastTab();
    void moveTabNext();
    void moveTabPrevious();
    void closeActiveTab();
    void closeAllTabs();
    // Spares index 0, where a window keeps its home tab.
    void closeAllTabsWithoutHome();
    // YES when the tab was removed at once.
    bool closeTabContentsAtIndex(int32_t index, uint32_t closeTypes);

    void updateTabContentsStateAtIndex(int32_t index, int changeType);

    // Mini tabs (pinned or application tabs) all stand before the others.
    void setTabAtIndexPinned(int32_t index, bool pinned);
    void setTabAtIndexBlocked(int32_t index, bool blocked);
    bool isTabPinnedAtIndex(int32_t index) const;
    bool isTabBlockedAtIndex(int32_t index) const;
    bool isAppTabAtIndex(int32_t index) const;
    bool isMiniTabAtIndex(int32_t index) const;
    int32_t indexOfFirstNonMiniTab() const;
    int32_t constrainInsertionIndex(int32_t index, bool miniTab) const;

    bool tabsAreLoading() const;
    void tabContentsWasDestroyed(const HBTabContents* contents);
    bool isNewTabAtEndOfTabStrip(const HBTabContents* contents) const;
    void tabNavigating(const std::shared_ptr<HBTabContents>& contents, int32_t transition) {}

    // The tab menu's commands: 1 new tab, 2 reload, 3 duplicate, 4 close, 5 close others,
    // 6 close tabs to the right, 7 restore, 8 toggle pinned.
    enum ContextMenuCommand : int32_t {
        CommandNewTab = 1,
        CommandReload,
        CommandDuplicate,
        CommandCloseTab,
        CommandCloseOtherTabs,
        CommandCloseTabsToRight,
        CommandRestoreTab,
        CommandTogglePinned,
    };
    bool isContextMenuCommandEnabled(int32_t index, int32_t commandId) const;
    void executeContextMenuCommand(int32_t index, int32_t commandId);
    QList<int32_t> getIndicesClosedByCommand(int32_t commandId, int32_t index) const;

private:
    struct TabContentsData {
        std::shared_ptr<HBTabContents> contents;
        bool isPinned = false;
        bool isBlocked = false;
    };

    void changeSelectedContentsFrom(const std::shared_ptr<HBTabContents>& previous, int32_t index, bool userGesture);
    bool internalCloseTabs(const QList<int32_t>& indices, uint32_t closeTypes);
    bool internalCloseTab(const std::shared_ptr<HBTabContents>& contents, int32_t index, bool createHistoricalTab);
    bool anyTabShowsQuickTour() const;
    std::vector<std::shared_ptr<HBTabContents>> allContents() const;

    std::weak_ptr<HBTabStripModelDelegate> m_delegate;
    std::vector<TabContentsData> m_contentsData;
    int32_t m_activeIndex = -1;
    HBTabStripModelOrderController m_orderController;
};
