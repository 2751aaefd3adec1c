/*
 * Runs one browser window: it builds the tab strip and toolbar controllers around an HBBrowser,
 * answers the tab model's notifications, moves tabs between windows and lays everything out.
 * Layout is worked out with y pointing up from the content view's bottom, and contentRect() turns
 * each frame into Qt's coordinates. Full screen, by program or by user, runs through the will and
 * did methods into setPresentationModeInternal(). close() drops m_browser while the controller may
 * live on, so tab methods test it first.
 */
#include "browser/HBBrowserWindowController.h"

#include "browser/HBBrowserSupportViews.h"
#include "browser/HBBrowserWindow.h"
#include "browser/HBPresentationModeController.h"
#include "browser/ZQMainMenu.h"
#include "tabstrip/ZQToolbarRightView.h"
#include "platform/MainQueue.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModel.h"
#include "tabstrip/HBTabController.h"
#include "tabstrip/HBTabStripController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"
#include "tabstrip/ZQTabAppearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using namespace HBTabNotifications;

namespace {

// The browser window that is active, or the first one made until an activation says otherwise. It
// is null after the main window resigns, starts closing or is destroyed, so callers must expect
// null.
QPointer<HBBrowserWindowController> g_mainBrowserWindowController;
// How far a window made from a moved tab sits below and right of the window it came from.
constexpr int kCascadeStep = 30;

// Gives null when the key is missing from the notification or holds another type; the handlers
// below rely on that.
std::shared_ptr<HBTabContents> contentsOf(const QVariant& value)
{
    return value.value<std::shared_ptr<HBTabContents>>();
}

}  // namespace

HBBrowserWindowController::HBBrowserWindowController(const std::shared_ptr<HBBrowser>& browser) : m_browser(browser)
{
    Q_ASSERT(browser);
    // This call already asks for a layout. layoutSubviews() returns at once then, because the tab
    // strip controller does not exist yet.
    m_window->setWindowController(this);
    windowDidLoad();

    m_tabStripController = std::make_unique<ZQTabStripController>(m_topTabStripView, m_tabContentArea, browser);
    m_tabStripController->setIsHomeFixWidth(true);

    // Its view is installed by the first layout, once a subclass can answer `hasToolbar`.
    m_toolbarController = std::make_unique<HBToolbarController>(browser);
    m_barVisibilityUpdatesEnabled = true;

    auto& center = orlo::NotificationCenter::defaultCenter();
    const HBTabStripModel* model = browser->tabStripModel();
    // Ties a handler to one notification of this browser's own model, so other windows' tabs do
    // not reach it. The token is kept in m_tokens, which the destructor clears first.
    auto observe = [&](const QString& name, void (HBBrowserWindowController::*handler)(const QVariantMap&)) {
        m_tokens.push_back(center.addObserver(name, model, [this, handler](const orlo::Notification& n) {
            (this->*handler)(n.userInfo);
        }));
    };
    observe(HBTabSelectedNotification, &HBBrowserWindowController::tabDidSelect);
    observe(HBTabInsertedNotification, &HBBrowserWindowController::tabDidInsert);
    observe(HBTabReplacedNotification, &HBBrowserWindowController::tabDidReplace);
    observe(HBTabDetachedNotification, &HBBrowserWindowController::tabDidDetach);
    observe(HBTabClosingNotification, &HBBrowserWindowController::tabWillClose);
    m_tokens.push_back(center.addObserver(HBTabStripEmptyNotification, model,
                                          [this](const orlo::Notification&) { tabStripDidBecomeEmpty(); }));
    // Observed without a sender filter, so every browser window hears it; holdsTabController()
    // lets only the window whose strip holds the tab act.
    m_tokens.push_back(center.addObserver(ZQTabControllerCloseAllTabs, nullptr, [this](const orlo::Notification& n) {
        if (holdsTabController(n.object))
            closeAllTabsWithoutHomeThroughPrompts();
    }));
    m_tokens.push_back(center.addObserver(ZQTabControllerOpenNewWindow, nullptr, [this](const orlo::Notification& n) {
        if (holdsTabController(n.object))
            moveTabToNewWindow(static_cast<const HBTabController*>(n.object)->tabView());
    }));
    m_tokens.push_back(center.addObserver(APPAppearanceChangedNotificationName, nullptr,
                                          [this](const orlo::Notification&) { updateViewColor(); }));
    // Other application states, such as merely inactive, leave the tab's visibility alone.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationHidden)
            applicationDidHide();
        else if (state == Qt::ApplicationActive)
            applicationDidUnhide();
    });

    updateViewColor();
    layoutSubviews();
    // Gives the program a main window before the first activation arrives. A later window does not
    // take the place over by being created, only by being activated.
    if (!g_mainBrowserWindowController)
        g_mainBrowserWindowController = this;
}

HBBrowserWindowController::~HBBrowserWindowController()
{
    // The observers go before the controllers their handlers use.
    m_tokens.clear();
    // Animations and timers are stopped before the presentation controller is released, since they
    // would call back into this window.
    if (m_presentationModeController)
        m_presentationModeController->cancelAnimationAndTimers();
    m_presentationModeController.reset();
    // Outside presentation mode the bar's backing has no parent to take it along.
    if (m_floatingBarBackingView && !m_floatingBarBackingView->parentWidget())
        delete m_floatingBarBackingView.data();
    m_tabStripController.reset();
    // Takes the view out of the window first; the toolbar controller's destructor then deletes it.
    if (m_toolbarController && m_toolbarController->view())
        m_toolbarController->view()->setParent(nullptr);
    m_toolbarController.reset();
}

std::shared_ptr<HBBrowserWindowController> HBBrowserWindowController::createForBrowser(
    const std::shared_ptr<HBBrowser>& browser) const
{
    return std::make_shared<HBBrowserWindowController>(browser);
}

HBBrowserWindowController* HBBrowserWindowController::mainBrowserWindowController()
{
    return g_mainBrowserWindowController;
}

HBBrowserWindowController* HBBrowserWindowController::browserWindowControllerForWindow(const QWidget* window)
{
    // Climbs the parents, so a dialog or panel parented to a browser window finds that window's
    // controller too. A browser window with another kind of controller is passed over and the
    // climb goes on.
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        if (const auto* browserWindow = qobject_cast<const HBBrowserWindow*>(w)) {
            if (auto* controller = qobject_cast<HBBrowserWindowController*>(browserWindow->windowController()))
                return controller;
        }
    }
    return nullptr;
}

HBBrowserWindowController* HBBrowserWindowController::browserWindowControllerForView(const QWidget* view)
{
    return view ? browserWindowControllerForWindow(view->window()) : nullptr;
}

namespace {
// The tab model, the shell and the tab strip's drag sit below this class: they make and find its
// controllers through what it supplies here, before main() runs.
[[maybe_unused]] const bool kProtocolSupplied = [] {
    // Runs during static initialisation, so it only hands over functions; nothing is created until
    // one of them is called.
    HBBrowserWindowControllerProtocol::supply(
        {[](const std::shared_ptr<HBBrowser>& browser) -> std::shared_ptr<HBBrowserWindowControllerProtocol> {
             return std::make_shared<HBBrowserWindowController>(browser);
         },
         []() -> HBBrowserWindowControllerProtocol* { return HBBrowserWindowController::mainBrowserWindowController(); },
         [](const QWidget* window) -> HBBrowserWindowControllerProtocol* {
             return HBBrowserWindowController::browserWindowControllerForWindow(window);
         }});
    HBTabWindowDragOperations::supplyLookup([](const QWidget* window) -> HBTabWindowDragOperations* {
        return HBBrowserWindowController::browserWindowControllerForWindow(window);
    });
    // The value has no use of its own; it gives the static an initialiser, and so a moment to run.
    return true;
}();
}  // namespace

QWidget* HBBrowserWindowController::window() const
{
    return m_window;
}

void HBBrowserWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Hides the window and lets go of the browser without destroying either. From here on there are no
// tabs to report: the count is 0, the active index -1 and the active contents null.
void HBBrowserWindowController::close()
{
    if (g_mainBrowserWindowController == this)
        g_mainBrowserWindowController = nullptr;
    m_closed = true;
    m_window->hide();
    m_browser.reset();
}

bool HBBrowserWindowController::disableNewTabButton() const
{
    return m_tabStripController->disableNewTabButton();
}

void HBBrowserWindowController::setDisableNewTabButton(bool disable)
{
    m_tabStripController->setDisableNewTabButton(disable);
}

bool HBBrowserWindowController::showsNewTabButton() const
{
    return m_tabStripController && m_tabStripController->showsNewTabButton();
}

void HBBrowserWindowController::setShowsNewTabButton(bool shows)
{
    if (m_tabStripController)
        m_tabStripController->setShowsNewTabButton(shows);
}

bool HBBrowserWindowController::tabDraggingAllowed() const
{
    return m_tabStripController->tabDraggingAllowed();
}

bool HBBrowserWindowController::isTabFullyVisible(const HBTabView* view) const
{
    return m_tabStripController->isTabFullyVisible(view);
}

HBTabView* HBBrowserWindowController::activeTabView() const
{
    return m_tabStripController->activeTabView();
}

void HBBrowserWindowController::layoutTabs()
{
    m_tabStripController->layoutTabs();
}

int HBBrowserWindowController::numberOfTabs() const
{
    return m_browser ? m_browser->tabCount() : 0;
}

int HBBrowserWindowController::activeTabIndex() const
{
    return m_browser ? m_browser->activeTabIndex() : -1;
}

std::shared_ptr<HBTabContents> HBBrowserWindowController::activeTabContents() const
{
    return m_browser ? m_browser->activeTabContents() : nullptr;
}

QString HBBrowserWindowController::activeTabTitle() const
{
    const std::shared_ptr<HBTabContents> contents = activeTabContents();
    return contents ? contents->title() : QString();
}

void HBBrowserWindowController::newWindow()
{
    if (m_browser)
        m_browser->newWindow();
}

void HBBrowserWindowController::closeTab()
{
    if (m_browser)
        m_browser->closeTab();
}

void HBBrowserWindowController::commandDispatch(int command)
{
    if (m_browser)
        m_browser->executeCommand(command);
}

void HBBrowserWindowController::moveTabView(HBTabView* view, HBTabWindowDragOperations* source)
{
    // Tabs come only from another browser window's strip; a source of any other kind moves none.
    auto* other = dynamic_cast<HBBrowserWindowController*>(source);
    if (source && !other)
        return;
    zq_moveTabView(view, other, std::nullopt);
}

// Without a source the tab is reordered in its own strip. With one, its contents are detached from
// the source's model and dropped into this strip, at toIndex if given and otherwise where the view
// was let go.
void HBBrowserWindowController::zq_moveTabView(HBTabView* view, HBBrowserWindowController* source,
                                               std::optional<int> toIndex)
{
    if (!view || !m_browser)
        return;
    if (!source) {
        m_tabStripController->moveTabFromIndex(m_tabStripController->modelIndexForTabView(view));
        removePlaceholder();
        return;
    }
    if (!source->m_browser)
        return;
    HBTabStripModel* sourceModel = source->m_browser->tabStripModel();
    const int index = source->m_tabStripController->modelIndexForTabView(view);
    // The shared pointer keeps the contents alive between the detach from one model and the drop
    // into the other.
    const std::shared_ptr<HBTabContents> contents = sourceModel->tabContentsAtIndex(index);
    if (!contents)
        return;
    // The drop point in this strip, y-up; never on or left of the home tab.
    const QPoint global = view->mapToGlobal(QPoint(0, 0));
    // Measured through screen coordinates, as the two strips lie in different windows, and before
    // the detach, while the view still has its place in the source strip.
    const QPoint local = m_topTabStripView->mapFromGlobal(global);
    QRectF frame = m_tabStripController->stripFrame(QRect(local, view->size()));
    const double limit = HBTabStripController::defaultIndentForControls() + HBTabController::homeTabWidth();
    if (frame.x() <= limit)
        frame.moveLeft(limit);
    // Read before the detach, after which this index belongs to another tab or to none.
    const bool pinned = sourceModel->isTabPinnedAtIndex(index);
    source->detachTabView(view);
    if (toIndex)
        m_tabStripController->zq_dropTabContents(contents, frame, pinned, *toIndex);
    else
        m_tabStripController->dropTabContents(contents, frame, pinned);
    removePlaceholder();
}

// Moves the other window's tabs in behind the anchor, or behind the active tab if no anchor is
// given. It does nothing for a null window, for itself, or for one that has already let go of its
// browser.
void HBBrowserWindowController::appendBrowserWindowController(HBBrowserWindowController* other, HBTabView* anchor)
{
    if (!other || other == this || !other->m_browser)
        return;
    HBTabView* anchorView = anchor ? anchor : activeTabView();
    const int a = anchorView ? m_tabStripController->modelIndexForTabView(anchorView) : -1;
    // An anchor at index 2 gives target 3. The target stays the same for each tab, so one inserted
    // later pushes the earlier ones to the right. Without a usable anchor the target is 0.
    const int target = a < 0 ? 0 : a + 1;
    // Last first, each right after the anchor, keeps their order; the other home tab stays.
    for (int i = other->m_tabStripController->viewsCount() - 1; i >= 0; --i) {
        // Counting down also keeps the index valid, since each move can take a controller out of
        // the list being walked.
        HBTabController* controller = other->m_tabStripController->tabControllerAt(i);
        if (!controller || other->m_tabStripController->isClosing(controller))
            continue;
        // A home tab is moved only if it is also a new tab.
        if (!controller->isHome() || controller->isNewTab())
            zq_moveTabView(controller->tabView(), other, target);
    }
}

// Detaches the tab and has the browser build a new window around the same contents, with this
// window's geometry. The new window is not shown here; moveTabToNewWindow() does that. Null comes
// back if the view has no contents or no controller of this class was made.
HBBrowserWindowController* HBBrowserWindowController::detachTabToNewWindow(HBTabView* view)
{
    if (!view || !m_browser)
        return nullptr;
    // Holds back painting while the tab leaves the strip. Each way out from here has to switch
    // updates on again, or the window stops drawing.
    m_window->setUpdatesEnabled(false);
    HBTabStripModel* model = m_browser->tabStripModel();
    const int index = m_tabStripController->modelIndexForTabView(view);
    const std::shared_ptr<HBTabContents> contents = model->tabContentsAtIndex(index);
    if (!contents) {
        m_window->setUpdatesEnabled(true);
        return nullptr;
    }
    // The geometry, the tab's frame and the pinned state are read before the detach, because
    // afterwards the view and the index no longer stand for this tab.
    const QRect windowRect = m_window->geometry();
    QRectF tabRect = m_tabStripController->stripFrame(view->geometry());
    const bool pinned = model->isTabPinnedAtIndex(index);
    // Keeps the browser for createNewStripWithContents() even if the detach leads this controller
    // to let go of m_browser.
    const std::shared_ptr<HBBrowser> keep = m_browser;
    model->detachTabContentsAtIndex(index);
    const std::shared_ptr<HBBrowser> created = keep->createNewStripWithContents(contents);
    auto* controller = created ? dynamic_cast<HBBrowserWindowController*>(created->windowController().get()) : nullptr;
    if (controller) {
        controller->m_window->setGeometry(windowRect);
        // The new model holds just this tab, hence index 0.
        created->tabStripModel()->setTabAtIndexPinned(0, pinned);
        tabRect.setHeight(HBTabStripController::defaultTabHeight());
        controller->m_tabStripController->setFrameOfActiveTab(tabRect);
    }
    m_window->setUpdatesEnabled(true);
    return controller;
}

bool HBBrowserWindowController::canMoveTabToNewWindow(const HBTabView* view) const
{
    if (!view || !m_browser || !m_tabStripController)
        return false;
    const HBTabStripModel* model = m_browser->tabStripModel();
    const int index = m_tabStripController->modelIndexForTabView(view);
    const std::shared_ptr<HBTabContents> contents = model->tabContentsAtIndex(index);
    // The home tab stays where it is, and a lone tab has nothing to be separated from. With a home
    // tab and one document the count is 2, so the document may move.
    return contents && !contents->isHome() && model->count() > 1;
}

HBBrowserWindowController* HBBrowserWindowController::moveTabToNewWindow(HBTabView* view)
{
    if (!canMoveTabToNewWindow(view))
        return nullptr;
    // The new window is offset from where this one stood before the tab left: from 100, 80 it goes
    // to 130, 110.
    const QPoint at = m_window->pos();
    HBBrowserWindowController* moved = detachTabToNewWindow(view);
    if (!moved)
        return nullptr;
    QWidget* window = moved->window();
    window->move(at + QPoint(kCascadeStep, kCascadeStep));
    moved->showWindow();
    window->raise();
    window->activateWindow();
    return moved;
}

void HBBrowserWindowController::detachTabView(HBTabView* view)
{
    if (!m_browser)
        return;
    const int index = m_tabStripController->modelIndexForTabView(view);
    // A negative index means the view is not in this strip, and nothing is detached.
    if (index >= 0)
        m_browser->tabStripModel()->detachTabContentsAtIndex(index);
}

void HBBrowserWindowController::insertPlaceholderForTab(HBTabView* tab, const QRectF& frame)
{
    HBTabWindowController::insertPlaceholderForTab(tab, frame);
    m_tabStripController->insertPlaceholderForTab(tab, frame);
}

// A null view with an empty frame is how the strip is told that there is no placeholder; the base
// class clears its own record first.
void HBBrowserWindowController::removePlaceholder()
{
    HBTabWindowController::removePlaceholder();
    m_tabStripController->insertPlaceholderForTab(nullptr, QRectF());
}

void HBBrowserWindowController::willStartTearingTab()
{
    // The tearing calls act on whichever tab is active at that moment, so the active tab must not
    // change between the start and the end of a drag.
    if (const auto contents = activeTabContents())
        contents->setTeared(true);
}

void HBBrowserWindowController::willEndTearingTab()
{
    if (const auto contents = activeTabContents())
        contents->setTeared(false);
}

void HBBrowserWindowController::didEndTearingTab()
{
    if (const auto contents = activeTabContents())
        contents->tabDidResignTeared();
}

void HBBrowserWindowController::focusTabContents()
{
    const auto contents = activeTabContents();
    if (contents && contents->view())
        contents->view()->setFocus();
}

void HBBrowserWindowController::activate()
{
    showWindow();
}

// The pointer comes out of a notification and is compared by address only. A sender that belongs
// to another strip is therefore turned away without being dereferenced.
bool HBBrowserWindowController::holdsTabController(const void* tabController) const
{
    const auto* controller = static_cast<const HBTabController*>(tabController);
    if (!controller || !m_tabStripController)
        return false;
    for (int i = 0; i < m_tabStripController->viewsCount(); ++i) {
        if (m_tabStripController->tabControllerAt(i) == controller)
            return true;
    }
    return false;
}

void HBBrowserWindowController::closeAllTabsWithoutHomeThroughPrompts()
{
    if (!m_browser)
        return;
    // Weak references, because a tab can go away by other means while an earlier one is still
    // asking its question. The list is shared, as it has to outlive this call.
    auto remaining = std::make_shared<std::vector<std::weak_ptr<HBTabContents>>>();
    const HBTabStripModel* model = m_browser->tabStripModel();
    // Starts at 1 to leave the first tab, the home tab's place, open.
    for (int i = 1; i < model->count(); ++i)
        remaining->push_back(model->tabContentsAtIndex(i));
    closeNextTabThroughPrompt(remaining);
}

// Asks one tab at a time, from the last to the first. With A, B and C after the home tab, C is
// asked first and B only once C has agreed. A refusal ends the chain and leaves the remaining tabs
// open.
void HBBrowserWindowController::closeNextTabThroughPrompt(
    std::shared_ptr<std::vector<std::weak_ptr<HBTabContents>>> remaining)
{
    while (!remaining->empty()) {
        const std::shared_ptr<HBTabContents> contents = remaining->back().lock();
        remaining->pop_back();
        // Passes over tabs that have gone or left this window, which give a negative index, and
        // one that has become the first tab.
        if (!contents || !m_browser || m_browser->tabStripModel()->indexOfTabContents(contents.get()) <= 0)
            continue;
        // The answer can come long after this call has returned, so neither the window nor the tab
        // is assumed to be there still.
        QPointer<HBBrowserWindowController> self(this);
        std::weak_ptr<HBTabContents> weakContents = contents;
        contents->canClose([self, weakContents, remaining](bool mayClose) {
            if (!self || !mayClose || !self->m_browser)
                return;
            if (const std::shared_ptr<HBTabContents> closing = weakContents.lock()) {
                HBTabStripModel* model = self->m_browser->tabStripModel();
                // Looked up again, since tabs may have been moved or closed while the question was
                // open.
                const int index = model->indexOfTabContents(closing.get());
                if (index > 0)
                    model->closeTabContentsAtIndex(index, HBTabCloseTypes::UserGesture);
            }
            self->closeNextTabThroughPrompt(remaining);
        });
        // One question at a time: the callback takes up the list again.
        return;
    }
}

void HBBrowserWindowController::tabDidSelect(const QVariantMap& info)
{
    const auto newContents = contentsOf(info.value(HBTabNewContentsUserInfoKey));
    const auto oldContents = contentsOf(info.value(HBTabContentsUserInfoKey));
    // Selecting the tab that is already selected changes nothing, so title, toolbar and layout are
    // left alone.
    if (newContents == oldContents)
        return;
    if (m_toolbarController)
        m_toolbarController->updateToolbarWithContents(newContents.get(), oldContents != nullptr);
    m_window->setDocumentTitle(newContents ? newContents->title() : QString());
    // The home tab's right view is wider than the document tabs': the strip makes room anew.
    if (!oldContents || !newContents || oldContents->isHome() != newContents->isHome())
        layoutSubviews();
    // Called for its side effect, showing and placing the right view that matches the new tab; the
    // returned point is not used.
    themePatternPhase();
}

void HBBrowserWindowController::tabWillClose(const QVariantMap& info)
{
    const auto contents = contentsOf(info.value(HBTabContentsUserInfoKey));
    if (!contents)
        return;
    contents->tabWillCloseInBrowser(m_browser, info.value(HBTabIndexUserInfoKey).toInt());
    // A toolbar still showing the tab that is closing is emptied; closing a background tab leaves
    // it alone.
    if (contents == activeTabContents() && m_toolbarController)
        m_toolbarController->updateToolbarWithContents(nullptr, false);
}

void HBBrowserWindowController::tabDidInsert(const QVariantMap& info)
{
    const auto contents = contentsOf(info.value(HBTabContentsUserInfoKey));
    if (contents)
        contents->tabDidInsertIntoBrowser(m_browser, info.value(HBTabIndexUserInfoKey).toInt(),
                                          info.value(HBTabForegroundUserInfoKey).toBool());
}

void HBBrowserWindowController::tabDidReplace(const QVariantMap& info)
{
    const auto oldContents = contentsOf(info.value(HBTabContentsUserInfoKey));
    const auto newContents = contentsOf(info.value(HBTabNewContentsUserInfoKey));
    const int index = info.value(HBTabIndexUserInfoKey).toInt();
    if (newContents)
        newContents->tabReplaced(oldContents, m_browser, index);
    // The toolbar follows only the active tab, so a replacement in the background does not touch
    // it.
    if (index == activeTabIndex() && m_toolbarController)
        m_toolbarController->updateToolbarWithContents(newContents.get(), oldContents != nullptr);
}

void HBBrowserWindowController::tabDidDetach(const QVariantMap& info)
{
    const auto contents = contentsOf(info.value(HBTabContentsUserInfoKey));
    if (!contents)
        return;
    contents->tabDidDetachFromBrowser(m_browser, info.value(HBTabIndexUserInfoKey).toInt());
    if (contents == activeTabContents() && m_toolbarController)
        m_toolbarController->updateToolbarWithContents(nullptr, false);
}

void HBBrowserWindowController::hideToClose()
{
    m_closing = true;
    m_window->hide();
}

void HBBrowserWindowController::tabStripDidBecomeEmpty()
{
    // The model is still inside the call that emptied it: close once it has returned.
    hideToClose();
    // Weak references let the browser or this controller go away before the queued call runs,
    // which then does nothing.
    std::weak_ptr<HBBrowser> weak = m_browser;
    QPointer<HBBrowserWindowController> self(this);
    orlo::MainQueue::async([weak, self] {
        if (const std::shared_ptr<HBBrowser> browser = weak.lock()) {
            // Closes the browser only while this controller is still the one it uses.
            if (self && browser->windowController().get() == self)
                browser->closeWindow();
        }
    });
}

// Answers true only when there are no tabs left to ask. Otherwise it starts closing the tabs and
// returns false, so the window ignores this close event and goes away later through
// tabStripDidBecomeEmpty().
bool HBBrowserWindowController::windowShouldClose()
{
    if (!m_browser || m_browser->tabCount() == 0)
        return true;
    // The window stays on the screen while its tabs are asked about: a question cancelled
    // leaves it as it was. The last tab's closing hides it.
    if (g_mainBrowserWindowController == this)
        g_mainBrowserWindowController = nullptr;
    // The browser closes the tabs one by one; the last one closes the window for good.
    const std::shared_ptr<HBBrowser> keep = m_browser;
    // The local reference holds the browser for the whole call, even if closing its tabs makes
    // this controller drop m_browser.
    keep->windowDidBeginToClose();
    return false;
}

void HBBrowserWindowController::windowDidBecomeMain()
{
    // An activation asked for before the window began to close can arrive after it, on a busy
    // machine long after: a closing window never becomes the one new files and windows go to.
    if (isClosing())
        return;
    g_mainBrowserWindowController = this;
    // Active and inactive windows can be drawn in different colours, so the window and, in full
    // screen, the bar's backing are repainted.
    m_window->update();
    if (m_floatingBarBackingView && isFullscreen())
        m_floatingBarBackingView->update();
    windowDidBecomeKey();
}

void HBBrowserWindowController::windowDidResignMain()
{
    // Another window may already have become main, and its entry must not be wiped out.
    if (g_mainBrowserWindowController == this)
        g_mainBrowserWindowController = nullptr;
    m_window->update();
    if (m_floatingBarBackingView && isFullscreen())
        m_floatingBarBackingView->update();
}

void HBBrowserWindowController::windowDidBecomeKey()
{
    // A minimised window can be activated without being on the screen; its tab becomes visible in
    // windowDidDeminiaturize().
    if (m_window->isMinimized())
        return;
    if (const auto contents = activeTabContents())
        contents->setVisible(true);
}

void HBBrowserWindowController::windowDidMiniaturize()
{
    if (const auto contents = activeTabContents())
        contents->setVisible(false);
}

void HBBrowserWindowController::windowDidDeminiaturize()
{
    if (const auto contents = activeTabContents())
        contents->setVisible(true);
}

void HBBrowserWindowController::applicationDidHide()
{
    // The tab of a minimised window was already marked invisible when the window was minimised.
    if (m_window->isMinimized())
        return;
    if (const auto contents = activeTabContents())
        contents->setVisible(false);
}

void HBBrowserWindowController::applicationDidUnhide()
{
    // Showing the program again does not restore minimised windows, so their tabs stay invisible.
    if (m_window->isMinimized())
        return;
    if (const auto contents = activeTabContents())
        contents->setVisible(true);
}

// Besides answering, this swaps and places the views right of the strip, although it is const.
// Callers use it for that effect, so it must not be treated as a plain getter.
QPointF HBBrowserWindowController::themePatternPhase() const
{
    const auto contents = activeTabContents();
    const bool home = contents && contents->isHome();
    m_homeRightStripView->setVisible(home);
    m_rightStripView->setVisible(!home);
    QWidget* shown = home ? m_homeRightStripView : m_rightStripView;
    const QRect stripGeometry = m_topTabStripView->geometry();
    // Aligned to the window's right edge: in a window 900 wide, a view 120 wide starts at 780.
    shown->setGeometry(m_window->width() - shown->width(), stripGeometry.y(), shown->width(), stripGeometry.height());
    m_topTabStripView->raise();
    shown->raise();
    // y-up, from the frame view's bottom.
    const double stripOriginY = m_window->height() - stripGeometry.bottom() - 1;
    // QRect::bottom() is the last row inside the rectangle, which the extra 1 above makes up for.
    // In a window 600 high, a strip at 0 that is 40 high has its bottom at 39 and its y-up origin
    // at 560.
    return QPointF(stripGeometry.x() - 5, stripOriginY + HBTabStripController::defaultTabHeight());
}

void HBBrowserWindowController::updateViewColor()
{
    const QColor colour = ZQTabAppearance::isDark() ? QColor(16, 24, 40) : QColor(226, 227, 229);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, colour);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    // Both right views are coloured, also the hidden one, as it can be shown later without another
    // call here.
    for (QWidget* view : {m_rightStripView, m_homeRightStripView}) {
        QPalette strip = view->palette();
        strip.setColor(QPalette::Window, colour);
        view->setPalette(strip);
    }
    // The menu bar's titles lie on that colour: on the dark one they are drawn light.
    if (QMenuBar* bar = ZQMainMenu::menuBarOf(*m_window)) {
        QPalette titles = bar->palette();
        // In the light appearance the titles go back to the application's own colours, which
        // undoes the light ones set for the dark.
        const QPalette standard = QGuiApplication::palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            titles.setColor(role, ZQTabAppearance::isDark() ? QColor(255, 255, 255, 230) : standard.color(role));
        bar->setPalette(titles);
    }
}

// Turns a y-up frame, measured from the content view's bottom, into Qt's y-down rectangle. In a
// view 600 high, a frame with y 560 and height 40 gets top 0, and one with y 0 and height 560 gets
// top 40. It uses the current content height, so frames must be worked out for that same height.
QRect HBBrowserWindowController::contentRect(const QRectF& frame) const
{
    const double height = m_window->contentView()->height();
    return QRect(int(std::lround(frame.x())), int(std::lround(height - frame.y() - frame.height())),
                 int(std::lround(frame.width())), int(std::lround(frame.height())));
}

// The height of everything that slides in as one piece: the offset, the strip and the toolbar,
// each counted only if present. An offset of 22, a strip of 40 and a toolbar of 36 make 98.
// Outside presentation mode it is 0.
double HBBrowserWindowController::floatingBarHeight() const
{
    if (!inPresentationMode())
        return 0;
    double height = m_presentationModeController->floatingBarVerticalOffset();
    if (hasTabStrip())
        height += m_topTabStripView->height();
    if (hasToolbar() && m_toolbarController->view())
        height += m_toolbarController->view()->height();
    return height;
}

void HBBrowserWindowController::setFloatingBarShownFraction(double fraction)
{
    // 1 is fully shown and 0 fully slid out; each value in between needs a new layout.
    m_floatingBarShownFraction = fraction;
    layoutSubviews();
}

// Works downwards from the top edge: strip, toolbar, then content, with `top` holding the lower
// edge of what has been placed so far. It places widgets from current state alone, so it can be
// called again after any change, and it returns early while the window is still being built.
void HBBrowserWindowController::layoutSubviews()
{
    QWidget* content = m_window ? m_window->contentView() : nullptr;
    if (!content || !m_tabStripController)
        return;
    m_window->setShouldHideTitle(true);
    const double width = content->width();
    const double height = content->height();
    const bool presentation = inPresentationMode();
    const double barHeight = floatingBarHeight();
    // A positive offset pushes the bar up beyond the content's top edge. With a bar of 80 and no
    // vertical offset, a fraction of 1 gives 0, 0.25 gives 60 and 0 gives 80, which hides it
    // entirely.
    const double yOffset = presentation ? std::floor((1 - m_floatingBarShownFraction) * barHeight) -
                                              m_presentationModeController->floatingBarVerticalOffset()
                                        : 0;

    layoutPresentationModeToggleAtOverlayMaxX(width,
                                              height + std::floor((1 - m_floatingBarShownFraction) * barHeight));

    double top;
    if (hasTabStrip()) {
        top = height + yOffset;
        top = layoutTabStripAtMaxY(top, width, isFullscreen());
    } else {
        top = height + yOffset;
    }
    // Keeps the edge from going below the content view when the window is lower than the strip.
    top = std::clamp(top, 0.0, height + yOffset);

    HBToolbarView* toolbar = m_toolbarController ? m_toolbarController->view() : nullptr;
    if (toolbar && hasToolbar() && !toolbar->parentWidget()) {
        // A widget is hidden when its parent changes, so it has to be shown again.
        toolbar->setParent(content);
        toolbar->show();
    } else if (toolbar && !hasToolbar() && toolbar->parentWidget()) {
        // Hidden before it loses its parent, since a widget without a parent is a window of its
        // own.
        toolbar->hide();
        toolbar->setParent(nullptr);
    }
    // isHidden() and not isVisible(): before the window is first shown isVisible() is false, and
    // the toolbar would be left out of the layout.
    if (hasToolbar() && toolbar && !toolbar->isHidden())
        top = layoutToolbarAtMinX(0, top, width);

    layoutFloatingBarBackingView(QRectF(0, top, width, barHeight), presentation);
    // In presentation mode the content fills the whole height and the bar floats over it;
    // otherwise it ends where the strip and toolbar begin.
    const double contentTop = presentation ? height : top;
    layoutTabContentArea(QRectF(0, 0, width, contentTop));
    if (m_toolbarController)
        m_toolbarController->setDividerOpacity(0.4);
}

// Places the strip with its top at maxY and returns its lower edge, where the toolbar starts. Both
// right views are aligned to the window's edge, so switching between them needs no move sideways.
double HBBrowserWindowController::layoutTabStripAtMaxY(double maxY, double width, bool fullscreen)
{
    if (!hasTabStrip())
        return maxY;
    // The strip leaves room for the right view the active tab shows: the home tab's is wider.
    const auto active = activeTabContents();
    ZQToolbarRightView* shown = active && active->isHome() ? m_homeRightStripView : m_rightStripView;
    const double r = shown->width();
    const double s = m_topTabStripView->height();
    const double top = maxY - s;
    const double indent = HBTabStripController::defaultIndentForControls();
    // Outside full screen the strip starts after the indent. For a width of 900, a right view of
    // 100 and an indent of 70 it starts at 70 and is 730 wide; in full screen it starts at 0 and
    // is 800 wide.
    const QRectF stripFrame = fullscreen ? QRectF(0, top, width - r, s) : QRectF(indent, top, width - r - indent, s);
    m_topTabStripView->setGeometry(contentRect(stripFrame));
    // The frame already leaves the indent free, so the strip must not add it a second time.
    m_tabStripController->setIndentForControls(0);
    for (ZQToolbarRightView* strip : {m_rightStripView, m_homeRightStripView})
        strip->setGeometry(contentRect(QRectF(stripFrame.right() + r - strip->width(), top, strip->width(), s)));
    m_tabStripController->layoutTabsWithoutAnimation();
    return top;
}

double HBBrowserWindowController::layoutToolbarAtMinX(double minX, double maxY, double width)
{
    HBToolbarView* toolbar = m_toolbarController->view();
    const double h = toolbar->height();
    toolbar->setGeometry(contentRect(QRectF(minX, maxY - h, width, h)));
    // The toolbar's lower edge is the upper edge of the content.
    return maxY - h;
}

void HBBrowserWindowController::layoutFloatingBarBackingView(const QRectF& frame, bool presentationMode)
{
    if (presentationMode) {
        if (m_floatingBarBackingView) {
            // The backing is made without a parent and joins the window only for presentation
            // mode. Changing the parent hides it, hence the show().
            if (!m_floatingBarBackingView->parentWidget()) {
                m_floatingBarBackingView->setParent(m_window->contentView());
                m_floatingBarBackingView->show();
            }
            m_floatingBarBackingView->setGeometry(contentRect(frame));
            // Under the strip and the toolbar, over the content.
            m_floatingBarBackingView->stackUnder(m_topTabStripView);
        }
        // The presentation controller is told about the frame even if there is no backing to move.
        if (m_presentationModeController)
            m_presentationModeController->overlayFrameChanged(frame);
    } else if (m_floatingBarBackingView && m_floatingBarBackingView->parentWidget()) {
        // Hidden first, so it does not turn into a window of its own. It is kept for the next
        // time, and the destructor deletes it while it has no parent.
        m_floatingBarBackingView->hide();
        m_floatingBarBackingView->setParent(nullptr);
    }
}

void HBBrowserWindowController::layoutTabContentArea(const QRectF& frame)
{
    const QRect area = contentRect(frame);
    const QRect previous = m_tabContentArea->geometry();
    m_tabContentArea->setGeometry(area);
    // The content goes to the bottom of the stack, so the strip, toolbar and floating bar stay
    // above it.
    m_tabContentArea->lower();
    // Only a moved corner is reported to the tab; a change of size alone is not.
    if (previous.top() != area.top() || previous.left() != area.left()) {
        if (const auto contents = activeTabContents())
            contents->viewFrameDidChange(area);
    }
}

void HBBrowserWindowController::layoutPresentationModeToggleAtOverlayMaxX(double maxX, double maxY)
{
    if (!shouldShowPresentationModeToggle()) {
        // Deleted later because the layout can be running from the button's own click. The member
        // is cleared at once, so the next layout does not use the dying button.
        if (m_presentationModeToggleButton)
            m_presentationModeToggleButton->deleteLater();
        m_presentationModeToggleButton = nullptr;
        return;
    }
    if (!m_presentationModeToggleButton)
        createAndInstallPresentationModeToggleButton();
    const QSize size = m_presentationModeToggleButton->size();
    m_presentationModeToggleButton->setGeometry(contentRect(QRectF(maxX - size.width(), maxY - size.height(),
                                                                   size.width(), size.height())));
}

void HBBrowserWindowController::createAndInstallPresentationModeToggleButton()
{
    auto* button = new QPushButton(m_window->contentView());
    button->setObjectName(QStringLiteral("presentationModeToggle"));
    button->setFlat(true);
    button->resize(25, 25);
    button->setCheckable(true);
    connect(button, &QPushButton::clicked, this, [this] { togglePresentationModeForLionOrLater(); });
    // Nothing shows it.
    button->hide();
    m_presentationModeToggleButton = button;
}

// Counts as full screen from windowWillEnterFullScreen() on, so layouts made during the change
// already use the full-screen frames.
bool HBBrowserWindowController::isFullscreen() const
{
    return m_window->isFullScreen() || m_enteringFullscreen;
}

void HBBrowserWindowController::setFullscreen(bool fullscreen)
{
    if (fullscreen == isFullscreen())
        return;
    // Marks full screen as entered for its own sake, so a later setPresentationMode(false) ends
    // presentation mode and leaves the window in full screen.
    m_enteredPresentationModeFromFullscreen = true;
    toggleWindowFullScreen();
}

void HBBrowserWindowController::toggleWindowFullScreen()
{
    // Changing the window state makes the window report a user's change as well. The flag makes
    // those two handlers return, so the will and did steps run once.
    m_togglingFullScreen = true;
    if (m_window->isFullScreen()) {
        windowWillExitFullScreen();
        m_window->showNormal();
        windowDidExitFullScreen();
    } else {
        windowWillEnterFullScreen();
        m_window->showFullScreen();
        windowDidEnterFullScreen();
    }
    m_togglingFullScreen = false;
    layoutSubviews();
}

// For a change that came from the window manager. The window has already changed by now, so the
// will and did steps run one right after the other.
void HBBrowserWindowController::windowDidEnterFullScreenByUser()
{
    if (m_togglingFullScreen)
        return;
    windowWillEnterFullScreen();
    windowDidEnterFullScreen();
    layoutSubviews();
}

void HBBrowserWindowController::windowDidExitFullScreenByUser()
{
    if (m_togglingFullScreen)
        return;
    windowWillExitFullScreen();
    windowDidExitFullScreen();
    layoutSubviews();
}

void HBBrowserWindowController::windowWillEnterFullScreen()
{
    // Set before the presentation mode, whose layout asks isFullscreen().
    m_enteringFullscreen = true;
    setPresentationModeInternal(m_shouldUsePresentationMode, false);
}

void HBBrowserWindowController::windowDidEnterFullScreen()
{
    m_enteringFullscreen = false;
}

void HBBrowserWindowController::windowWillExitFullScreen()
{
    // Presentation mode exists only inside full screen, so it ends before the window goes back to
    // normal.
    setPresentationModeInternal(false, false);
}

void HBBrowserWindowController::windowDidExitFullScreen() {}

// Takes back what windowWillEnterFullScreen() did, then lays the window out as an ordinary one.
void HBBrowserWindowController::windowDidFailToEnterFullScreen()
{
    m_enteringFullscreen = false;
    setPresentationModeInternal(false, false);
    layoutSubviews();
}

void HBBrowserWindowController::windowDidFailToExitFullScreen()
{
    layoutSubviews();
}

bool HBBrowserWindowController::inPresentationMode() const
{
    return m_presentationModeController && m_presentationModeController->inPresentationMode();
}

// From an ordinary window, switching on goes through full screen, and windowWillEnterFullScreen()
// starts the mode because m_shouldUsePresentationMode is set. From full screen the mode starts
// directly. Switching off goes back the same way: to full screen if it came from there, otherwise
// out of it.
void HBBrowserWindowController::setPresentationMode(bool on)
{
    if (on) {
        const bool fullscreen = isFullscreen();
        m_shouldUsePresentationMode = true;
        m_enteredPresentationModeFromFullscreen = fullscreen;
        if (fullscreen) {
            // The lock holds the bar in place while the mode starts, and releasing it afterwards
            // lets the bar slide away with animation, unless another owner still holds a lock.
            lockBarVisibilityForOwner(this, false, false);
            focusTabContents();
            setPresentationModeInternal(true, true);
            releaseBarVisibilityForOwner(this, true, true);
        } else {
            toggleWindowFullScreen();
        }
        return;
    }
    if (m_enteredPresentationModeFromFullscreen) {
        m_shouldUsePresentationMode = false;
        setPresentationModeInternal(false, false);
    } else {
        toggleWindowFullScreen();
    }
}

void HBBrowserWindowController::togglePresentationModeForLionOrLater()
{
    m_enteredPresentationModeFromFullscreen = true;
    if (inPresentationMode())
        exitPresentationMode();
    else
        enterPresentationMode();
}

// The one place where the mode is switched; asking for the state already in force does nothing.
// The presentation controller exists only while the mode is on, which is what inPresentationMode()
// tests.
void HBBrowserWindowController::setPresentationModeInternal(bool on, bool forceDropdown)
{
    if (on == inPresentationMode())
        return;
    if (on) {
        m_presentationModeController = std::make_unique<HBPresentationModeController>(this);
        m_presentationModeController->enterPresentationModeForContentView(m_window->contentView(), forceDropdown);
    } else {
        m_presentationModeController->exitPresentationMode();
        m_presentationModeController.reset();
    }
    // Before the layout, which puts the backing into the window.
    adjustUIForPresentationMode(on);
    layoutSubviews();
}

void HBBrowserWindowController::adjustUIForPresentationMode(bool on)
{
    // Made once, on first use, and only if there is a strip or toolbar to lie under. Switching off
    // does not delete it; the layout takes it out of the window.
    if (on && !m_floatingBarBackingView && (hasTabStrip() || hasToolbar()))
        m_floatingBarBackingView = new HBFloatingBarBackingView;
}

// Shows the bar for as long as an owner needs it. Locks are kept per owner address, so locking
// twice takes one release. While updates are disabled, or outside presentation mode, the lock is
// only recorded.
void HBBrowserWindowController::lockBarVisibilityForOwner(const void* owner, bool animate, bool delay)
{
    Q_ASSERT(owner);
    if (!m_barVisibilityLocks.contains(owner)) {
        m_barVisibilityLocks.insert(owner);
        if (m_barVisibilityUpdatesEnabled && m_presentationModeController)
            m_presentationModeController->ensureOverlayShownWithAnimation(animate, delay);
    }
}

void HBBrowserWindowController::releaseBarVisibilityForOwner(const void* owner, bool animate, bool delay)
{
    Q_ASSERT(owner);
    // An owner without a lock changes nothing. If A and B both hold the bar, it stays when A
    // releases and hides when B does.
    if (m_barVisibilityLocks.remove(owner)) {
        if (m_barVisibilityUpdatesEnabled && m_barVisibilityLocks.isEmpty() && m_presentationModeController)
            m_presentationModeController->ensureOverlayHiddenWithAnimation(animate, delay);
    }
}

void HBBrowserWindowController::enableBarVisibilityUpdates()
{
    if (m_barVisibilityUpdatesEnabled)
        return;
    m_barVisibilityUpdatesEnabled = true;
    if (!m_presentationModeController)
        return;
    // Catches up with locks taken or released while updates were off, without animation.
    if (!m_barVisibilityLocks.isEmpty())
        m_presentationModeController->ensureOverlayShownWithAnimation(false, false);
    else
        m_presentationModeController->ensureOverlayHiddenWithAnimation(false, false);
}

void HBBrowserWindowController::disableBarVisibilityUpdates()
{
    if (!m_barVisibilityUpdatesEnabled)
        return;
    // Locks are still recorded from here on, but the bar stops following them; running animations
    // are cancelled.
    m_barVisibilityUpdatesEnabled = false;
    if (m_presentationModeController)
        m_presentationModeController->cancelAnimationAndTimers();
}
