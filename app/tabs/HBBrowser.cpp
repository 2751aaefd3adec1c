/*
 * Connects a window, its tab strip and the user's commands. Most calls are forwarded to the tab
 * strip model, while this class adds the policy around them: which close flags to pass, which
 * indices to ignore, and how blank and home tabs are made. Commands enter through executeCommand()
 * and fan out to the public methods. New windows come from createNewBrowser(), which needs the
 * model attached before the window controller is made. Quitting goes through one process-wide
 * handler.
 */
#include "tabs/HBBrowser.h"

#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabContentsController.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModel.h"

#include <QCoreApplication>
#include <QDebug>

namespace {
constexpr int kStateChangeType = 2;
// The browser always adds with a link-like transition, so a given index is kept.
constexpr int32_t kTransitionLink = 1;
}  // namespace

HBBrowser::HBBrowser() = default;

HBBrowser::~HBBrowser() = default;

// Has to run after a shared_ptr owns the browser, because shared_from_this() throws without an
// owner; that is why make() calls it and the constructor does not. The model gets a weak pointer,
// since the browser owns the model and a strong one would keep both alive forever.
void HBBrowser::attachTabStripModel()
{
    m_tabStripModel = std::make_unique<HBTabStripModel>(std::weak_ptr<HBTabStripModelDelegate>(shared_from_this()));
}

void HBBrowser::setWindowController(std::shared_ptr<HBBrowserWindowControllerProtocol> controller)
{
    m_windowController = std::move(controller);
}

// An existing controller is asked to make the new one, so the new window keeps its kind; without
// one the protocol's default factory is used. The browser itself is a plain HBBrowser, so a
// subclass that wants its own type has to override this.
std::shared_ptr<HBBrowser> HBBrowser::createNewBrowser()
{
    std::shared_ptr<HBBrowser> browser = make<HBBrowser>();
    browser->setWindowController(m_windowController ? m_windowController->makeForBrowser(browser)
                                                    : HBBrowserWindowControllerProtocol::make(browser));
    return browser;
}

std::unique_ptr<HBTabContentsController> HBBrowser::createTabContentsControllerWithContents(
    const std::shared_ptr<HBTabContents>& contents) const
{
    return std::make_unique<HBTabContentsController>(contents);
}

// Null until a window controller has been set.
QWidget* HBBrowser::window() const
{
    return m_windowController ? m_windowController->window() : nullptr;
}

int32_t HBBrowser::tabCount() const
{
    return m_tabStripModel->count();
}

int32_t HBBrowser::activeTabIndex() const
{
    return m_tabStripModel->activeIndex();
}

std::shared_ptr<HBTabContents> HBBrowser::activeTabContents() const
{
    return m_tabStripModel->activeTabContents();
}

std::shared_ptr<HBTabContents> HBBrowser::tabContentsAtIndex(int32_t index) const
{
    return m_tabStripModel->tabContentsAtIndex(index);
}

// Returns a snapshot in strip order. The list shares ownership of the tabs, so it stays usable if
// the strip changes while a caller walks it.
QList<std::shared_ptr<HBTabContents>> HBBrowser::allTabContents() const
{
    QList<std::shared_ptr<HBTabContents>> all;
    for (int32_t i = 0; i < m_tabStripModel->count(); ++i)
        all.append(m_tabStripModel->tabContentsAtIndex(i));
    return all;
}

int32_t HBBrowser::indexOfTabContents(const HBTabContents* contents) const
{
    return m_tabStripModel->indexOfTabContents(contents);
}

void HBBrowser::selectTabContentsAtIndex(int32_t index, bool userGesture)
{
    m_tabStripModel->selectTabContentsAtIndex(index, userGesture);
}

void HBBrowser::replaceTabContentsAtIndex(int32_t index, const std::shared_ptr<HBTabContents>& contents)
{
    m_tabStripModel->replaceTabContentsAtIndex(index, contents);
}

void HBBrowser::updateTabStateAtIndex(int32_t index)
{
    m_tabStripModel->updateTabContentsStateAtIndex(index, kStateChangeType);
}

// Contents that are not in the strip give a negative index and are ignored, so a late update for a
// tab already removed does nothing.
void HBBrowser::updateTabStateForContent(const HBTabContents* contents)
{
    const int32_t index = m_tabStripModel->indexOfTabContents(contents);
    if (index >= 0)
        m_tabStripModel->updateTabContentsStateAtIndex(index, kStateChangeType);
}

// Closes without asking canCloseTab() and without the user gesture flag, unlike closeTab(index).
void HBBrowser::closeTabAtIndex(int32_t index, bool makeHistory)
{
    m_tabStripModel->closeTabContentsAtIndex(index, makeHistory ? uint32_t(HBTabCloseTypes::CreateHistoricalTab) : 0u);
}

void HBBrowser::closeAllTabs()
{
    m_tabStripModel->closeAllTabs();
}

void HBBrowser::closeAllTabsWithoutHome()
{
    m_tabStripModel->closeAllTabsWithoutHome();
}

void HBBrowser::closeTab()
{
    closeTab(m_tabStripModel->activeIndex());
}

// The user's way of closing: canCloseTab() can refuse it, and the flags mark a user gesture that
// should leave a history entry.
void HBBrowser::closeTab(int32_t index)
{
    if (canCloseTab())
        m_tabStripModel->closeTabContentsAtIndex(index,
                                                 HBTabCloseTypes::UserGesture | HBTabCloseTypes::CreateHistoricalTab);
}

void HBBrowser::selectNextTab()
{
    m_tabStripModel->selectNextTab();
}

void HBBrowser::selectPreviousTab()
{
    m_tabStripModel->selectPreviousTab();
}

void HBBrowser::moveTabNext()
{
    m_tabStripModel->moveTabNext();
}

void HBBrowser::moveTabPrevious()
{
    m_tabStripModel->moveTabPrevious();
}

void HBBrowser::selectLastTab()
{
    m_tabStripModel->selectLastTab();
}

// The range check matters for the numbered tab commands, which can name a tab the strip does not
// have.
void HBBrowser::selectTabAtIndex(int32_t index)
{
    if (m_tabStripModel->containsIndex(index))
        m_tabStripModel->selectTabContentsAtIndex(index, true);
}

void HBBrowser::windowDidBeginToClose()
{
    m_tabStripModel->closeAllTabs();
}

void HBBrowser::newWindow()
{
    const std::shared_ptr<HBBrowser> browser = createNewBrowser();
    // The blank tab is added before the window is shown, so the window does not appear with an
    // empty strip.
    browser->addBlankTabInForeground(true);
    if (const std::shared_ptr<HBBrowserWindowControllerProtocol> controller = browser->windowController())
        controller->showWindow();
}

void HBBrowser::closeWindow()
{
    // Closing lets the window controller drop this browser; stay alive until the call returns.
    const std::shared_ptr<HBBrowser> self = shared_from_this();
    // The local copy keeps the controller alive through close() even if m_windowController is
    // reset meanwhile.
    if (const std::shared_ptr<HBBrowserWindowControllerProtocol> controller = m_windowController)
        controller->close();
}

std::shared_ptr<HBTabContents> HBBrowser::addTabContents(const std::shared_ptr<HBTabContents>& contents,
                                                         int32_t index, bool foreground)
{
    // A foreground tab also inherits its opener; a background tab is added with no flags. The
    // background tab is hidden only after the model has taken it.
    m_tabStripModel->addTabContents(contents, index, kTransitionLink,
                                    foreground ? HBTabAddTypes::Foreground | HBTabAddTypes::InheritOpener : 0);
    if (!foreground && contents)
        contents->setVisible(false);
    return contents;
}

std::shared_ptr<HBTabContents> HBBrowser::addTabContents(const std::shared_ptr<HBTabContents>& contents,
                                                         bool foreground)
{
    return addTabContents(contents, -1, foreground);
}

std::shared_ptr<HBTabContents> HBBrowser::addTabContents(const std::shared_ptr<HBTabContents>& contents)
{
    return addTabContents(contents, -1, true);
}

std::shared_ptr<HBTabContents> HBBrowser::createBlankTabBasedOn(const std::shared_ptr<HBTabContents>& base)
{
    return HBTabContents::create(base);
}

// The active tab is passed as the base for the new one; in an empty strip the base is null.
// createBlankTabBasedOn() is virtual, so a subclass decides here what a blank tab contains.
void HBBrowser::addBlankTabAtIndex(int32_t index, bool foreground)
{
    addTabContents(createBlankTabBasedOn(activeTabContents()), index, foreground);
}

void HBBrowser::addBlankTabInForeground(bool foreground)
{
    addBlankTabAtIndex(-1, foreground);
}

void HBBrowser::addBlankTab()
{
    addBlankTabInForeground(true);
}

void HBBrowser::addHomeTabContents()
{
    const std::shared_ptr<HBTabContents> home = createBlankTabBasedOn(nullptr);
    // Marked as home before it is added, so that whatever reacts to the insertion already sees the
    // flag.
    home->setIsHome(true);
    addTabContents(home, tabCount() == 0 ? 0 : -1, true);
}

void HBBrowser::addHomeTabContentsWithDrag()
{
    const std::shared_ptr<HBTabContents> home = createBlankTabBasedOn(nullptr);
    home->setIsHome(true);
    // Being in the background, the home tab does not take the selection from the torn-out tab, and
    // addTabContents() hides it.
    addTabContents(home, 0, false);
}

// Without an active tab every command is ignored, CommandNewWindow and CommandExit included;
// quitting then has to go through executeApplicationCommand(). The second argument is not used.
void HBBrowser::executeCommand(int32_t command, int32_t)
{
    if (!activeTabContents())
        return;
    // The enum names only the ends of this range, so it is handled before the switch. The offset
    // is the tab index: 34020 - 34018 selects index 2, the third tab.
    if (command >= CommandSelectTab0 && command <= CommandSelectTab7) {
        selectTabAtIndex(command - CommandSelectTab0);
        return;
    }
    switch (command) {
    case CommandNewWindow:
        newWindow();
        break;
    case CommandCloseWindow:
        closeWindow();
        break;
    case CommandNewTab:
        addBlankTab();
        break;
    case CommandCloseTab:
        closeTab();
        break;
    case CommandSelectNextTab:
        selectNextTab();
        break;
    case CommandSelectPreviousTab:
        selectPreviousTab();
        break;
    case CommandSelectLastTab:
        selectLastTab();
        break;
    case CommandDuplicateTab:
        // Tabs are not duplicated; the strip stays as it is.
        break;
    case CommandExit:
        executeApplicationCommand(command);
        break;
    case CommandMoveTabNext:
        moveTabNext();
        break;
    case CommandMoveTabPrevious:
        moveTabPrevious();
        break;
    default:
        break;
    }
}

namespace {
// A function-local static is built on first use, so the handler can be set during static
// initialization too. The reference lets the setter assign to it; there is one handler for all
// browsers.
std::function<void()>& applicationExitHandler()
{
    static std::function<void()> handler;
    return handler;
}
}  // namespace

// Passing an empty function brings back the plain QCoreApplication::quit().
void HBBrowser::setApplicationExitHandler(std::function<void()> handler) { applicationExitHandler() = std::move(handler); }

void HBBrowser::executeApplicationCommand(int32_t command)
{
    if (command != CommandExit)
        return;
    if (applicationExitHandler())
        applicationExitHandler()();
    else
        QCoreApplication::quit();
}

// Gives existing contents a browser of their own, in the foreground. createNewBrowser() is
// virtual, so a subclass gets its own browser type here as well. Unlike newWindow(), this does not
// call showWindow(); that is left to the caller.
std::shared_ptr<HBBrowser> HBBrowser::createNewStripWithContents(const std::shared_ptr<HBTabContents>& contents)
{
    std::shared_ptr<HBBrowser> browser = createNewBrowser();
    browser->tabStripModel()->appendTabContents(contents, true);
    browser->loadingStateDidChange(contents);
    return browser;
}

// The delegate interface calls for this method; here it only logs, and the window is left alone.
void HBBrowser::closeFrameAfterDragSession()
{
    qDebug("HBBrowser::closeFrameAfterDragSession: nothing to close");
}

// The contents are not stored, so the CreateHistoricalTab flag passed by closeTab() and
// closeTabAtIndex() leaves nothing here to reopen a tab from.
void HBBrowser::createHistoricalTab(const std::shared_ptr<HBTabContents>&)
{
    qDebug("HBBrowser::createHistoricalTab: closed tabs are not kept");
}
