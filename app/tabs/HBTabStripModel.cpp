/*
 * Keeps the ordered list of tabs and the index of the active one, and tells observers of changes
 * by notification. Mini tabs, which are pinned or app tabs, form a block at the front that
 * insertion, moving and pinning keep together. A close first asks the delegate, then announces
 * itself, then detaches the tab, which may select a neighbour through
 * changeSelectedContentsFrom(). Delegates, hooks and observers can change the strip while they
 * run, so the closing and selecting code checks a tab's position again afterwards.
 */
#include "tabs/HBTabStripModel.h"

#include "platform/NotificationCenter.h"
#include "tabs/HBDocumentViewController.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabContentsDelegate.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModelDelegate.h"

#include <QDebug>

#include <algorithm>

using namespace HBTabNotifications;

namespace {

// Wraps the shared pointer itself, so the user info keeps the contents alive for as long as it
// exists.
QVariant contentsValue(const std::shared_ptr<HBTabContents>& contents)
{
    return QVariant::fromValue(contents);
}

}  // namespace

HBTabStripModel::HBTabStripModel(std::weak_ptr<HBTabStripModelDelegate> delegate)
    : m_delegate(std::move(delegate)), m_orderController(this)
{
}

HBTabStripModel::~HBTabStripModel()
{
    // Members are destroyed only after this body, so observers can still read the strip while they
    // handle the notification.
    orlo::NotificationCenter::defaultCenter().post(HBTabStripModelDeletedNotification, this);
}

std::shared_ptr<HBTabContents> HBTabStripModel::tabContentsAtIndex(int32_t index) const
{
    return containsIndex(index) ? m_contentsData[index].contents : nullptr;
}

int32_t HBTabStripModel::indexOfTabContents(const HBTabContents* contents) const
{
    if (!contents)
        return -1;
    for (size_t i = 0; i < m_contentsData.size(); ++i) {
        if (m_contentsData[i].contents.get() == contents)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<HBTabContents> HBTabStripModel::activeTabContents() const
{
    // With no active tab the index is -1, which fails the range check and gives null.
    return tabContentsAtIndex(m_activeIndex);
}

std::vector<std::shared_ptr<HBTabContents>> HBTabStripModel::allContents() const
{
    std::vector<std::shared_ptr<HBTabContents>> all;
    all.reserve(m_contentsData.size());
    for (const TabContentsData& data : m_contentsData)
        all.push_back(data.contents);
    return all;
}

void HBTabStripModel::appendTabContents(const std::shared_ptr<HBTabContents>& contents, bool foreground)
{
    insertTabContents(contents, m_orderController.determineInsertionIndexForAppending(),
                      foreground ? HBTabAddTypes::Foreground | HBTabAddTypes::InheritOpener : 0);
}

int32_t HBTabStripModel::addTabContents(const std::shared_ptr<HBTabContents>& contents, int32_t index,
                                        int32_t transition, int addTypes)
{
    // The caller's index counts when the transition is not 0 or ForceIndex is set; otherwise the
    // order controller chooses. In a strip of 3 tabs, indices 0 to 3 are accepted, with 3 meaning
    // the end, while -1 or 4 falls back to the appending position.
    if (transition != 0 || (addTypes & HBTabAddTypes::ForceIndex)) {
        if (index < 0 || index > count())
            index = m_orderController.determineInsertionIndexForAppending();
        if (transition == 1 && index == count())
            addTypes |= HBTabAddTypes::InheritOpener;
    } else {
        index = m_orderController.determineInsertionIndexWithContents(contents, transition,
                                                                     addTypes & HBTabAddTypes::Foreground);
        addTypes |= HBTabAddTypes::InheritOpener;
    }
    insertTabContents(contents, index, addTypes);
    // Looked up again because the insertion may have shifted the index to respect the mini block.
    // Null contents give -1.
    return indexOfTabContents(contents.get());
}

void HBTabStripModel::insertTabContents(const std::shared_ptr<HBTabContents>& contents, int32_t index, int addTypes)
{
    if (!contents)
        return;
    const bool mini = contents->isApp() || (addTypes & HBTabAddTypes::Pinned);
    index = constrainInsertionIndex(index, mini);
    // Taken before the insertion, after which the same active index could point at another tab.
    const std::shared_ptr<HBTabContents> previous = activeTabContents();
    m_contentsData.insert(m_contentsData.begin() + index, TabContentsData{contents, mini, false});
    // Keeps the same tab active: with tab 2 active, inserting at 1 or 2 makes it 3, and inserting
    // at 3 leaves it. An index of -1 stays as it is.
    if (m_activeIndex >= index)
        ++m_activeIndex;

    orlo::NotificationCenter::defaultCenter().post(
        HBTabInsertedNotification, this,
        {{HBTabContentsUserInfoKey, contentsValue(contents)},
         {HBTabIndexUserInfoKey, index},
         {HBTabForegroundUserInfoKey, bool(addTypes & HBTabAddTypes::Foreground)}});

    // Selection comes after the inserted notification, so observers know the tab before they hear
    // that it is selected.
    if (addTypes & HBTabAddTypes::Foreground)
        changeSelectedContentsFrom(previous, index, false);
}

std::shared_ptr<HBTabContents> HBTabStripModel::replaceTabContentsAtIndex(
    int32_t index, const std::shared_ptr<HBTabContents>& contents)
{
    if (!containsIndex(index) || !contents) {
        qWarning("HBTabStripModel::replaceTabContentsAtIndex: no tab at index %d", index);
        return nullptr;
    }
    // Only the contents change: the pinned and blocked flags stay with the position, as does the
    // active index. No selection is posted, even if this is the active tab, so observers must
    // handle the replacement itself.
    std::shared_ptr<HBTabContents> old = std::exchange(m_contentsData[index].contents, contents);
    orlo::NotificationCenter::defaultCenter().post(HBTabReplacedNotification, this,
                                                   {{HBTabContentsUserInfoKey, contentsValue(old)},
                                                    {HBTabNewContentsUserInfoKey, contentsValue(contents)},
                                                    {HBTabIndexUserInfoKey, index}});
    return old;
}

std::shared_ptr<HBTabContents> HBTabStripModel::detachTabContentsAtIndex(int32_t index)
{
    if (!containsIndex(index))
        return nullptr;
    const std::shared_ptr<HBTabContents> removed = m_contentsData[index].contents;
    // Asked while the tab is still in the list, so its neighbours can be examined. The answer is
    // used after the erase, so it has to be a position in the shortened strip.
    const int32_t nextSelected = m_orderController.determineNewSelectedIndexAfterClose(index);
    m_contentsData.erase(m_contentsData.begin() + index);
    // An empty strip has no active tab; a stale index would be shifted onto the next tab added.
    if (m_contentsData.empty())
        m_activeIndex = -1;

    auto& center = orlo::NotificationCenter::defaultCenter();
    // The active index of a strip that still has tabs is adjusted only after this post: when tab 1
    // goes while tab 3 is active, observers still read 3 here, and it becomes 2 afterwards.
    center.post(HBTabDetachedNotification, this,
                {{HBTabContentsUserInfoKey, contentsValue(removed)}, {HBTabIndexUserInfoKey, index}});
    if (m_contentsData.empty()) {
        center.post(HBTabStripEmptyNotification, this);
    } else if (index == m_activeIndex) {
        // nextSelected may equal the old active index. The change is noticed all the same, because
        // contents are compared and not indices.
        changeSelectedContentsFrom(removed, nextSelected, false);
    } else if (index < m_activeIndex) {
        --m_activeIndex;
    }
    return removed;
}

// Makes the tab at `index` active unless it is the previous one or a document shows its quick
// tour. The caller passes `previous` because after an insertion or a detach it can no longer be
// read from the active index.
void HBTabStripModel::changeSelectedContentsFrom(const std::shared_ptr<HBTabContents>& previous, int32_t index,
                                                 bool userGesture)
{
    if (!containsIndex(index)) {
        qWarning("HBTabStripModel::changeSelectedContentsFrom: no tab at index %d", index);
        return;
    }
    const std::shared_ptr<HBTabContents> next = m_contentsData[index].contents;
    if (next == previous)
        return;
    // The hooks may touch the strip, so they run over a copy.
    for (const std::shared_ptr<HBTabContents>& contents : allContents()) {
        HBDocumentViewController* controller = contents->mainViewController();
        if (!controller)
            continue;
        // Controllers are called in strip order up to the first one with a quick tour, so those
        // before it have run their hooks even when the switch is dropped.
        controller->hideMeasureFloatingWindows();
        controller->changeSelectedTab();
        if (controller->isShowQuickTour())
            return;
    }
    // The hooks may have moved or removed the tab; the switch goes ahead only if this position
    // still holds the same contents.
    if (!containsIndex(index) || m_contentsData[index].contents != next)
        return;
    // Set before the post, so observers that ask for the active tab get the new one.
    m_activeIndex = index;

    QVariantMap info{{HBTabNewContentsUserInfoKey, contentsValue(next)},
                     {HBTabIndexUserInfoKey, index},
                     {HBTaUserGestureUserInfoKey, userGesture}};
    // The key is left out when there was no previous tab, so observers have to allow for its
    // absence.
    if (previous)
        info.insert(HBTabContentsUserInfoKey, contentsValue(previous));
    orlo::NotificationCenter::defaultCenter().post(HBTabSelectedNotification, this, info);
}

void HBTabStripModel::selectTabContentsAtIndex(int32_t index, bool userGesture)
{
    if (!containsIndex(index)) {
        qWarning("Internal inconsistency in HBTabStripModel::selectTabContentsAtIndex: index %d, %d tabs", index,
                 count());
        return;
    }
    changeSelectedContentsFrom(activeTabContents(), index, userGesture);
}

void HBTabStripModel::selectNextTab()
{
    const int32_t n = count();
    if (n == 0)
        return;
    // Wraps at the end: with 4 tabs and tab 3 active, (4 + 3 + 1) % 4 is 0. With no active tab, -1
    // also leads to 0.
    selectTabContentsAtIndex((n + m_activeIndex + 1) % n, true);
}

// Wraps at the start: with 4 tabs and tab 0 active the result is 3, and with an active index of -1
// it is 2.
void HBTabStripModel::selectPreviousTab()
{
    const int32_t n = count();
    if (n == 0)
        return;
    // An active index of -1 (or one left past the end) still lands inside the strip.
    selectTabContentsAtIndex(((n + m_activeIndex - 1) % n + n) % n, true);
}

void HBTabStripModel::selectLastTab()
{
    // In an empty strip this asks for -1, which is logged and ignored.
    selectTabContentsAtIndex(count() - 1, true);
}

void HBTabStripModel::moveTabContentsAtIndex(int32_t index, int32_t toIndex, bool selectAfterMove)
{
    if (!containsIndex(index) || index == toIndex)
        return;
    const int32_t firstNonMini = indexOfFirstNonMiniTab();
    // A move across the border of the mini block is dropped without a warning. With 2 mini tabs,
    // both 1 to 2 and 3 to 1 are refused.
    if ((index < firstNonMini && toIndex >= firstNonMini) || (toIndex < firstNonMini && index >= firstNonMini))
        return;
    if (!containsIndex(toIndex)) {
        qWarning("HBTabStripModel::moveTabContentsAtIndex: target %d outside the strip", toIndex);
        return;
    }
    TabContentsData moved = std::move(m_contentsData[index]);
    // Because the tab is taken out first, toIndex is its final position: moving A from 0 to 2 in A
    // B C D gives B C A D.
    m_contentsData.erase(m_contentsData.begin() + index);
    m_contentsData.insert(m_contentsData.begin() + toIndex, moved);

    // The active index follows its tab. With tab 2 active, a move from 0 to 3 makes it 1, and a
    // move from 3 to 1 makes it 3. selectAfterMove makes the moved tab active instead, announced
    // by the moved notification alone.
    if (selectAfterMove || index == m_activeIndex)
        m_activeIndex = toIndex;
    else if (index < m_activeIndex && m_activeIndex <= toIndex)
        --m_activeIndex;
    else if (toIndex <= m_activeIndex && m_activeIndex < index)
        ++m_activeIndex;

    orlo::NotificationCenter::defaultCenter().post(HBTabMovedNotification, this,
                                                   {{HBTabNewContentsUserInfoKey, contentsValue(moved.contents)},
                                                    {HBTabIndexUserInfoKey, index},
                                                    {HBTabToIndexUserInfoKey, toIndex}});
}

void HBTabStripModel::moveTabNext()
{
    // On the last tab the target equals the current position, so nothing moves; moveTabPrevious()
    // does the same on the first tab. Without an active tab the range check refuses the move.
    moveTabContentsAtIndex(m_activeIndex, std::min(m_activeIndex + 1, count() - 1), true);
}

void HBTabStripModel::moveTabPrevious()
{
    moveTabContentsAtIndex(m_activeIndex, std::max(m_activeIndex - 1, 0), true);
}

void HBTabStripModel::closeActiveTab()
{
    closeTabContentsAtIndex(m_activeIndex, HBTabCloseTypes::UserGesture | HBTabCloseTypes::CreateHistoricalTab);
}

void HBTabStripModel::closeAllTabs()
{
    QList<int32_t> indices;
    // Listed from last to first, so closing one tab leaves the positions still to come unchanged.
    for (int32_t i = count() - 1; i >= 0; --i)
        indices.append(i);
    internalCloseTabs(indices, HBTabCloseTypes::CreateHistoricalTab);
}

void HBTabStripModel::closeAllTabsWithoutHome()
{
    QList<int32_t> indices;
    // Stops at 1, so the tab at position 0 stays whatever it holds.
    for (int32_t i = count() - 1; i >= 1; --i)
        indices.append(i);
    internalCloseTabs(indices, HBTabCloseTypes::CreateHistoricalTab);
}

bool HBTabStripModel::closeTabContentsAtIndex(int32_t index, uint32_t closeTypes)
{
    return internalCloseTabs({index}, closeTypes);
}

// Tries each index in turn and carries on after a refusal. The result is true only if every listed
// tab was closed here, and therefore also for an empty list. Callers pass several indices in
// descending order, since each close shifts the tabs behind it.
bool HBTabStripModel::internalCloseTabs(const QList<int32_t>& indices, uint32_t closeTypes)
{
    bool closedAll = true;
    for (const int32_t index : indices) {
        // This strong reference keeps the contents alive through the questions, the notifications
        // and the detach.
        const std::shared_ptr<HBTabContents> contents = tabContentsAtIndex(index);
        if (!contents) {
            closedAll = false;
            continue;
        }
        contents->closingOfTabDidStart(this);

        const std::shared_ptr<HBTabStripModelDelegate> owner = delegate();
        // Without a delegate nobody can agree to the close, so the tab stays.
        if (!owner || !owner->canCloseContentsAt(index)) {
            closedAll = false;
            continue;
        }
        // A value that is already set is kept. Otherwise only the gesture bit is stored: close
        // types of 3 give 1, and 2 gives 0.
        if (contents->closedByUserGesture() == 0)
            contents->setClosedByUserGesture(closeTypes & HBTabCloseTypes::UserGesture);
        // A true answer leaves the tab in the strip for now and makes this call report that not
        // everything was closed.
        if (owner->runUnloadListenerBeforeClosing(contents)) {
            closedAll = false;
            continue;
        }
        // The owner's answers may have moved the tab, or closed it already.
        const int32_t current = indexOfTabContents(contents.get());
        if (current < 0 ||
            !internalCloseTab(contents, current, closeTypes & HBTabCloseTypes::CreateHistoricalTab))
            closedAll = false;
    }
    return closedAll;
}

bool HBTabStripModel::anyTabShowsQuickTour() const
{
    return std::any_of(m_contentsData.begin(), m_contentsData.end(), [](const TabContentsData& data) {
        const HBDocumentViewController* controller = data.contents->mainViewController();
        return controller && controller->isShowQuickTour();
    });
}

bool HBTabStripModel::internalCloseTab(const std::shared_ptr<HBTabContents>& contents, int32_t index,
                                       bool createHistoricalTab)
{
    // One quick tour anywhere in the strip holds back the closing of every tab, not just its own.
    if (anyTabShowsQuickTour())
        return false;
    const HBDocumentViewController* controller = contents->mainViewController();
    const QString filePath = controller ? controller->documentFilePath() : QString();
    // Posted before the tab is removed, so observers can still find it in the strip at this index.
    orlo::NotificationCenter::defaultCenter().post(HBTabClosingNotification, this,
                                                   {{HBTabContentsUserInfoKey, contentsValue(contents)},
                                                    {HBTabContentsFilePathKey, filePath.isNull() ? QString("") : filePath},
                                                    {HBTabIndexUserInfoKey, index}});
    if (createHistoricalTab) {
        if (const std::shared_ptr<HBTabStripModelDelegate> owner = delegate())
            owner->createHistoricalTab(contents);
    }
    // Observers and the delegate have run since the index was passed in. If one of them already
    // removed the tab, this call did not close it and returns false.
    const int32_t current = indexOfTabContents(contents.get());
    if (current < 0)
        return false;
    detachTabContentsAtIndex(current);
    return true;
}

// Changes nothing in the strip: the change type is handed to observers as it came.
void HBTabStripModel::updateTabContentsStateAtIndex(int32_t index, int changeType)
{
    if (!containsIndex(index)) {
        qWarning("HBTabStripModel::updateTabContentsStateAtIndex: no tab at index %d", index);
        return;
    }
    orlo::NotificationCenter::defaultCenter().post(
        HBTabChangedNotification, this,
        {{HBTabContentsUserInfoKey, contentsValue(m_contentsData[index].contents)},
         {HBTabIndexUserInfoKey, index},
         {HBTaOptionsInfoKey, changeType}});
}

void HBTabStripModel::setTabAtIndexPinned(int32_t index, bool pinned)
{
    if (!containsIndex(index)) {
        qWarning("HBTabStripModel::setTabAtIndexPinned: no tab at index %d", index);
        return;
    }
    // This reference points into the vector and must not be used after a move has erased and
    // inserted elements. The contents are therefore copied out below.
    TabContentsData& data = m_contentsData[index];
    if (data.isPinned == pinned)
        return;
    auto& center = orlo::NotificationCenter::defaultCenter();
    const std::shared_ptr<HBTabContents> contents = data.contents;

    if (contents->isApp()) {
        // An application tab is always mini; only pinning it is meaningful.
        if (!pinned) {
            qWarning("HBTabStripModel::setTabAtIndexPinned: an application tab cannot be unpinned");
            return;
        }
        data.isPinned = true;
        center.post(HBTabPinnedStateChangedNotification, this,
                    {{HBTabContentsUserInfoKey, contentsValue(contents)},
                     {HBTabIndexUserInfoKey, index},
                     {HBTaOptionsInfoKey, true}});
        return;
    }

    // Counted before the flag changes, as it gives the border the tab has to cross to. The flag is
    // then set before the move, because moveTabContentsAtIndex() counts the border again and would
    // refuse the move under the old flag.
    const int32_t firstNonMini = indexOfFirstNonMiniTab();
    data.isPinned = pinned;
    if (pinned && index != firstNonMini) {
        // With two pinned tabs in front, pinning tab 3 moves it to 2, right behind them.
        moveTabContentsAtIndex(index, firstNonMini, false);
    } else if (!pinned && index + 1 != firstNonMini) {
        // With two pinned tabs, unpinning tab 0 moves it to 1, just behind the one still pinned.
        moveTabContentsAtIndex(index, firstNonMini - 1, false);
    } else {
        // Reached only when the tab already stands at the border and keeps its place. A tab that
        // had to move is announced by HBTabMovedNotification instead.
        center.post(HBTabMiniStateChangedNotification, this,
                    {{HBTabContentsUserInfoKey, contentsValue(contents)}, {HBTabIndexUserInfoKey, index}});
        center.post(HBTabPinnedStateChangedNotification, this,
                    {{HBTabContentsUserInfoKey, contentsValue(contents)},
                     {HBTabIndexUserInfoKey, index},
                     {HBTaOptionsInfoKey, pinned}});
    }
}

void HBTabStripModel::setTabAtIndexBlocked(int32_t index, bool blocked)
{
    if (!containsIndex(index)) {
        qWarning("HBTabStripModel::setTabAtIndexBlocked: no tab at index %d", index);
        return;
    }
    TabContentsData& data = m_contentsData[index];
    if (data.isBlocked == blocked)
        return;
    data.isBlocked = blocked;
    orlo::NotificationCenter::defaultCenter().post(HBTabBlockedStateChangedNotification, this,
                                                   {{HBTabContentsUserInfoKey, contentsValue(data.contents)},
                                                    {HBTabIndexUserInfoKey, index},
                                                    {HBTaOptionsInfoKey, blocked}});
}

bool HBTabStripModel::isTabPinnedAtIndex(int32_t index) const
{
    return containsIndex(index) && m_contentsData[index].isPinned;
}

bool HBTabStripModel::isTabBlockedAtIndex(int32_t index) const
{
    return containsIndex(index) && m_contentsData[index].isBlocked;
}

bool HBTabStripModel::isAppTabAtIndex(int32_t index) const
{
    return containsIndex(index) && m_contentsData[index].contents->isApp();
}

bool HBTabStripModel::isMiniTabAtIndex(int32_t index) const
{
    return isTabPinnedAtIndex(index) || isAppTabAtIndex(index);
}

int32_t HBTabStripModel::indexOfFirstNonMiniTab() const
{
    // Relies on mini tabs standing together at the front. If all tabs are mini, or there are none,
    // the result is count(), the position just behind the block.
    for (int32_t i = 0; i < count(); ++i) {
        if (!isMiniTabAtIndex(i))
            return i;
    }
    return count();
}

int32_t HBTabStripModel::constrainInsertionIndex(int32_t index, bool miniTab) const
{
    const int32_t firstNonMini = indexOfFirstNonMiniTab();
    // With 2 mini tabs among 5, a mini tab may go to 0 to 2 and another to 2 to 5: asking for 4 as
    // a mini tab gives 2, and asking for 0 as an ordinary one also gives 2.
    return miniTab ? std::clamp(index, 0, firstNonMini) : std::clamp(index, firstNonMini, count());
}

bool HBTabStripModel::tabsAreLoading() const
{
    return std::any_of(m_contentsData.begin(), m_contentsData.end(),
                       [](const TabContentsData& data) { return data.contents->isLoading(); });
}

void HBTabStripModel::tabContentsWasDestroyed(const HBTabContents* contents)
{
    const int32_t index = indexOfTabContents(contents);
    // Detaches at once, without asking the delegate or posting HBTabClosingNotification. Contents
    // that are not in the strip are ignored.
    if (index >= 0)
        detachTabContentsAtIndex(index);
}

bool HBTabStripModel::isNewTabAtEndOfTabStrip(const HBTabContents* contents) const
{
    return !contents || indexOfTabContents(contents) == count() - 1;
}

bool HBTabStripModel::isContextMenuCommandEnabled(int32_t index, int32_t commandId) const
{
    const std::shared_ptr<HBTabStripModelDelegate> owner = delegate();
    const int32_t n = count();
    const int32_t firstNonMini = indexOfFirstNonMiniTab();
    switch (commandId) {
    case CommandNewTab:
    case CommandCloseTab:
        // Both commands depend on the same answer from the owner, and are disabled without one.
        return owner && owner->canCloseTab();
    case CommandReload: {
        const std::shared_ptr<HBTabContents> contents = tabContentsAtIndex(index);
        if (!contents)
            return false;
        const std::shared_ptr<HBTabContentsDelegate> contentsDelegate = contents->delegate();
        return contentsDelegate && contentsDelegate->canReloadContents(*contents);
    }
    case CommandDuplicate:
        return owner && owner->canDuplicateContentsAt(index);
    case CommandCloseOtherTabs:
        // Only tabs behind the mini block count, as in getIndicesClosedByCommand(). With two or
        // more there is something to close from any tab; with a single one, only when the command
        // comes from another tab.
        return n - firstNonMini > 1 || (n - firstNonMini == 1 && index != firstNonMini);
    case CommandCloseTabsToRight:
        // Mini tabs stand in front, so if any ordinary tab exists the last tab is one, and every
        // earlier position has something to close on its right.
        return n != firstNonMini && index < n - 1;
    case CommandRestoreTab:
        return owner && owner->canRestoreTab();
    case CommandTogglePinned:
        return containsIndex(index) && !isAppTabAtIndex(index);
    default:
        qWarning("HBTabStripModel::isContextMenuCommandEnabled: unknown command %d", commandId);
        return false;
    }
}

// Does not ask isContextMenuCommandEnabled() itself, so a menu has to check it before offering the
// command.
void HBTabStripModel::executeContextMenuCommand(int32_t index, int32_t commandId)
{
    const std::shared_ptr<HBTabStripModelDelegate> owner = delegate();
    switch (commandId) {
    case CommandNewTab:
        if (owner)
            owner->addBlankTabAtIndex(index + 1, true);
        break;
    case CommandReload:
        if (const std::shared_ptr<HBTabContents> contents = tabContentsAtIndex(index)) {
            if (const std::shared_ptr<HBTabContentsDelegate> contentsDelegate = contents->delegate())
                contentsDelegate->reload();
        }
        break;
    case CommandDuplicate:
        if (owner)
            owner->duplicateContentsAt(index);
        break;
    case CommandCloseTab:
        closeTabContentsAtIndex(index, HBTabCloseTypes::UserGesture | HBTabCloseTypes::CreateHistoricalTab);
        break;
    case CommandCloseOtherTabs:
    case CommandCloseTabsToRight:
        // Closed without the user gesture flag, unlike the single close above.
        internalCloseTabs(getIndicesClosedByCommand(commandId, index), HBTabCloseTypes::CreateHistoricalTab);
        break;
    case CommandRestoreTab:
        if (owner)
            owner->restoreTab();
        break;
    case CommandTogglePinned:
        if (!containsIndex(index) || isAppTabAtIndex(index))
            break;
        // Selected first, because pinning may move the tab and `index` would then name another
        // one.
        selectTabContentsAtIndex(index, true);
        setTabAtIndexPinned(index, !isTabPinnedAtIndex(index));
        break;
    default:
        qWarning("HBTabStripModel::executeContextMenuCommand: unknown command %d", commandId);
        break;
    }
}

QList<int32_t> HBTabStripModel::getIndicesClosedByCommand(int32_t commandId, int32_t index) const
{
    QList<int32_t> indices;
    if (commandId != CommandCloseOtherTabs && commandId != CommandCloseTabsToRight)
        return indices;
    const int32_t stop = commandId == CommandCloseOtherTabs ? 0 : index + 1;
    // Runs backwards so that each close leaves the remaining indices valid. With 6 tabs, tab 0
    // mini and index 3, closing the others gives 5, 4, 2, 1, and closing to the right gives 5, 4.
    for (int32_t i = count() - 1; i >= stop; --i) {
        if (i != index && !isMiniTabAtIndex(i))
            indices.append(i);
    }
    return indices;
}
