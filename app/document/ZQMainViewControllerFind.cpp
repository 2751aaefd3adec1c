// The tab's side of find and replace: the floating window under the toolbar, the Find menu's
// commands and their enable queries, and the hand-over between the window and the sidebar pane.
#include "document/ZQMainViewController.h"

#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "search/ZQNSearchHanddler.h"
#include "widgets/ZQNSearchReplaceRows.h"
#include "search/ZQSearchReplaceWindowController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "pdfview/TPDFListView.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "text/TPDFSelection.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "widgets/ZQCustomTextFields.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"

#include <QSplitter>
#include <QTimer>

namespace {

// The page view's own tool number, compared with TPDFListView::toolMode(). The view manager's mode
// is a separate enumeration, ZQPDFToolsMode, and the two must not be mixed.
constexpr int64_t kViewContentEditingTool = 7;
constexpr int kBelowToolbar = 32;
constexpr int kRightToLeftOffset = 40;

// A new engine for one opening of the window, on the tab's page view.
std::shared_ptr<ZQNSearchHanddler> newEngine(ZQNBotaSearchType type, TPDFListView* view, const QString& key = QString())
{
    auto handdler = ZQNSearchHanddler::create();
    handdler->type = type;
    handdler->searchKey = key;
    handdler->replaceKey = QString();
    handdler->pdfView = view;
    return handdler;
}

bool isOff(const ComponentButton* button)
{
    // A missing button, or one without properties, counts as off, so the enable queries answer
    // false while the views are not built.
    return !button || !button->properties() || button->properties()->isDisabled;
}

}  // namespace

ZQSearchReplaceWindowController* ZQMainViewController::searchReplaceWinC() const { return m_searchReplaceWinC; }

ZQBotaSearchViewController* ZQMainViewController::searchPane() const
{
    return m_botaViewController ? m_botaViewController->searchViewC() : nullptr;
}

void ZQMainViewController::refreshToolbarForSearch()
{
    ZQPDFToolbarController* toolbar = pdfToolbarController();
    if (!toolbar)
        return;
    toolbar->reloadModeTabsState();
    toolbar->reloadViewItemState();
    toolbar->reloadPageItemState();
    toolbar->reloadToolsItemState();
    toolbar->reloadZoomSelect();
    toolbar->reloadModeTabsState();
    toolbar->reloadRightToolsView();
    toolbar->reloadSecondToolbar();
    toolbar->reloadHideNotesItemState();
    toolbar->reloadCustomizeMenuStates();
    toolbar->reloadSecondToolbarView();
}

void ZQMainViewController::enterContentEditingForReplace()
{
    // Both the tool and the editing flag must match before the mode change is skipped. A view that
    // has the tool but is not editing still goes through the full switch.
    const TPDFListView* view = listView();
    if (view && view->toolMode() == kViewContentEditingTool && view->isEditing())
        return;
    m_viewManager->setToolMode(ZQPDFToolsMode::edit);
    updatePDFViewAnnotationMode();
    refreshToolbarForSearch();
}

void ZQMainViewController::showSearchPopWindowWithHander(const std::shared_ptr<ZQNSearchHanddler>& handdler)
{
    // One window per tab: with a window open this returns without touching it, and the engine
    // passed in is not taken. Callers that want an open window to change its search have to assign
    // the engine themselves, as useSelectionForFind and switchSearchPopWindowWithController do.
    if (m_searchReplaceWinC || !handdler)
        return;
    if (handdler->type == ZQNBotaSearchType::replace)
        enterContentEditingForReplace();
    QWidget* documentWindow = m_view ? m_view->window() : nullptr;
    if (QWidget* focus = documentWindow ? documentWindow->focusWidget() : nullptr)
        focus->clearFocus();

    auto* controller = new ZQSearchReplaceWindowController(m_deferred.get());
    // The controller starts with an engine of its own. That one gets the view and the type while
    // the window is being set up, and the caller's engine replaces it further down, once the
    // window is on screen.
    controller->handdler->pdfView = listView();
    controller->handdler->type = handdler->type;
    controller->mainVC = this;
    controller->documentWindow = documentWindow;
    m_searchReplaceWinC = controller;
    // The callbacks capture a raw this, so each one first locks this weak pointer and does nothing
    // once the tab has let go of m_alive.
    std::weak_ptr<bool> alive = m_alive;
    controller->replaceCallback = [this, alive] {
        if (alive.lock())
            enterContentEditingForReplace();
    };
    // Code 1 moves the search to the sidebar. Codes 3 and 4 become search types 1 and 2 for
    // updateToolMode, which leave or enter edit mode. Any other code is ignored.
    controller->itemClick = [this, alive](int code, const QVariantList& values) {
        if (!alive.lock())
            return;
        if (code == 1)
            continueSearchInSidebar(values);
        else if (code == 3 || code == 4)
            updateToolMode(code == 3 ? 1 : 2);
    };
    // The pointer clears itself when the controller is destroyed, so a late close does not reach a
    // dead object. The callback is also a member of the controller, which is why the controller
    // goes by deleteLater and not by a delete in the middle of its own call.
    QPointer<ZQSearchReplaceWindowController> closing(controller);
    controller->closeCallback = [this, alive, closing] {
        if (!alive.lock())
            return;
        if (TPDFListView* view = listView())
            view->setFocus();
        if (closing)
            closing->deleteLater();
        // A null pointer is what lets the next request open a new window.
        m_searchReplaceWinC = nullptr;
    };

    // Under the toolbar's left-view button (y down here: its bottom plus 32); right to left, 40
    // points right of the sidebar pane's search field.
    QPoint at;
    ZQPDFToolbarController* toolbar = pdfToolbarController();
    if (toolbar && toolbar->leftViewButton && documentWindow) {
        ComponentButton* button = toolbar->leftViewButton;
        at = button->mapTo(documentWindow, QPoint(0, button->height()));
    }
    if (m_view && m_view->layoutDirection() == Qt::RightToLeft && m_botaViewController) {
        if (ZQBotaSearchViewController* pane = searchPane(); pane && pane->topContentView_ && documentWindow)
            at.setX(pane->topContentView_->mapTo(documentWindow, QPoint(0, 0)).x() + kRightToLeftOffset);
    }
    // The offset is relative to the document window, so the window's position is added. With the
    // window at (100, 50) and the button's lower left corner at (12, 80), the shell goes to (112,
    // 162), since 50 + 80 + 32 is 162.
    const QPoint origin = documentWindow ? documentWindow->geometry().topLeft() : QPoint();
    QWidget* shell = controller->window();
    shell->move(origin.x() + at.x(), origin.y() + at.y() + kBelowToolbar);
    shell->show();
    shell->raise();
    shell->activateWindow();

    // From here the window works on the caller's engine, so an engine that already holds a search
    // is carried on and not started afresh.
    controller->handdler = handdler;
    controller->resumeSearch();

    // The search shows in one place at a time: a sidebar still on its search pane is switched off
    // and, if the pane is open, its divider is moved to 0.
    if (m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search) {
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType::none);
        if (m_sideBarController) {
            m_sideBarController->reloadItemsState();
            m_sideBarController->reloadPageTurner();
        }
        if (!isLeftPaneCollapsed())
            setDividerPosition(0, 0);
    }
}

void ZQMainViewController::continueSearchInSidebar(const QVariantList& values)
{
    toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::search));
    // The engine travels as the first value. With an empty list or a value of another type the
    // result is null, and the sidebar has then been opened but keeps the search it had.
    const auto handdler =
        values.isEmpty() ? nullptr : values.first().value<std::shared_ptr<ZQNSearchHanddler>>();
    if (!handdler)
        return;
    ZQBotaSearchViewController* pane = searchPane();
    // The pane's mode follows the engine's type before the engine is handed over, so the results
    // are reloaded into the matching layout.
    if (pane) {
        if (handdler->type == ZQNBotaSearchType::replace)
            pane->showReplaceMode(false);
        else if (handdler->type == ZQNBotaSearchType::search)
            pane->setSearchMode(false);
    }
    if (m_sideBarController) {
        m_sideBarController->reloadItemsState();
        m_sideBarController->reloadPageTurner();
    }
    if (pane) {
        pane->setHanddler(handdler);
        pane->reloadResults(true);
    }
}

void ZQMainViewController::updateToolMode(int searchType)
{
    // Only a real change goes on to the refreshes. Type 1 while editing leaves edit mode and type
    // 2 while not editing enters it; type 2 while already editing returns with nothing redrawn.
    const bool editing = m_viewManager->toolMode() == ZQPDFToolsMode::edit;
    if (searchType == 1 && editing)
        m_viewManager->setToolMode(ZQPDFToolsMode::none);
    else if (searchType == 2 && !editing)
        m_viewManager->setToolMode(ZQPDFToolsMode::edit);
    else
        return;
    updatePDFViewAnnotationMode();
    refreshToolbarForSearch();
    refreshToolbarViewHeightInfo();
}

void ZQMainViewController::closeSearchReplaceWindow()
{
    // The window is taken down directly, without running closeCallback, so the keyboard focus is
    // not handed to the page view here.
    if (!m_searchReplaceWinC)
        return;
    if (m_searchReplaceWinC->isWindowLoaded())
        m_searchReplaceWinC->window()->hide();
    m_searchReplaceWinC->deleteLater();
    // Cleared at once, although the controller itself lives until the event loop deletes it, so a
    // new window can be opened straight away.
    m_searchReplaceWinC = nullptr;
}

void ZQMainViewController::closeSearchPopWindow()
{
    // Unlike closeSearchReplaceWindow, this leaves the closing to the controller's own close
    // action.
    if (m_searchReplaceWinC)
        m_searchReplaceWinC->_closeAction();
}

void ZQMainViewController::focusSearchWindowSoon()
{
    // The window may be closed, or replaced, during the delay, so the pointer is read again when
    // the timer fires. Using m_deferred as context drops the call if that object is destroyed
    // first.
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(kSearchFocusDelayMs, m_deferred.get(), [this, alive] {
        if (alive.lock() && m_searchReplaceWinC)
            m_searchReplaceWinC->focusSearchField();
    });
}

void ZQMainViewController::switchSearchPopWindowWithController(ZQBotaSearchViewController* pane)
{
    // The type is cleared before the window is shown, so the sidebar block at the end of
    // showSearchPopWindowWithHander finds nothing to do. The sidebar closes even when the pane
    // turns out to have no engine.
    if (m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search) {
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType::none);
        orlo::SettingsStore::standard().setValue(kSidebarTypeKey, qlonglong(ZQPDFSidebarType::none));
        if (m_sideBarController) {
            m_sideBarController->reloadItemsState();
            m_sideBarController->reloadPageTurner();
        }
        toggleCloseLeftSide();
    }
    const std::shared_ptr<ZQNSearchHanddler> engine = pane ? pane->handdler() : nullptr;
    if (!engine)
        return;
    engine->pdfView = listView();
    showSearchPopWindowWithHander(engine);
    // The window takes the pane's search over: its results and the one shown last.
    if (m_searchReplaceWinC && m_searchReplaceWinC->handdler != engine) {
        // Reached when a window was already open, because the call above then returned early and
        // left the old engine in place. A window opened just now already holds this engine and is
        // not resumed a second time.
        m_searchReplaceWinC->handdler = engine;
        m_searchReplaceWinC->resumeSearch();
    }
}

void ZQMainViewController::searchPDF()
{
    // With a window already open the new engine is simply dropped, and the call amounts to
    // focusing the search field.
    showSearchPopWindowWithHander(newEngine(ZQNBotaSearchType::search, listView()));
    focusSearchWindowSoon();
}

void ZQMainViewController::useSelectionForFind()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFSelection> selection = view ? view->currentSelection() : nullptr;
    // Only a selection of type 0 supplies search text; with any other, or none, the command does
    // nothing.
    if (!selection || selection->selectionType() != 0)
        return;
    auto handdler = newEngine(ZQNBotaSearchType::search, view, selection->string().value_or(QString()));
    if (!m_searchReplaceWinC) {
        showSearchPopWindowWithHander(handdler);
        return;
    }
    // The old engine is replaced as a whole, so the search starts from the selected text with an
    // empty replacement.
    m_searchReplaceWinC->handdler = handdler;
    // A find window put away without its close button comes back with the text.
    if (QWidget* shell = m_searchReplaceWinC->window(); shell && !shell->isVisible()) {
        shell->show();
        shell->raise();
        shell->activateWindow();
    }
    m_searchReplaceWinC->resumeSearch();
}

// Find (tag 0) opens the search on its find side with the field ready for typing, wherever it
// shows; Find Next (1) and Find Previous (2) step through the hits.
void ZQMainViewController::menuItemAction_performFindPanelAction(int tag)
{
    if (m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search) {
        ZQBotaSearchViewController* pane = searchPane();
        ZQNBotaSearchTopView* top = pane ? pane->topContentView_ : nullptr;
        // A pane that cannot take the command leaves it to the find window below.
        if (top && top->itemClick) {
            switch (tag) {
            case 0:
                // Switching is needed only when the pane's engine is on another type; a pane
                // without an engine keeps its mode.
                if (pane->handdler() && pane->handdler()->type != ZQNBotaSearchType::search)
                    pane->setSearchMode(false);
                if (top->searchInput_) {
                    top->searchInput_->setFocus(Qt::ShortcutFocusReason);
                    // Selecting the old text lets the first typed character replace it.
                    top->searchInput_->selectAll();
                }
                break;
            case 1: top->nextActon(); break;
            case 2: top->previousAction(); break;
            default: break;
            }
            // The pane has the last word once it can take commands: even an unknown tag ends here
            // and does not reach the window.
            return;
        }
    }
    if (m_searchReplaceWinC) {
        if (tag != 0) {
            m_searchReplaceWinC->handleNavigation(tag);
        } else if (m_searchReplaceWinC->handdler->type != ZQNBotaSearchType::search) {
            m_searchReplaceWinC->switchMode(ZQNBotaSearchType::search);
        } else {
            m_searchReplaceWinC->window()->activateWindow();
            focusSearchWindowSoon();
        }
        return;
    }
    // Next and Previous have nothing to step through without a search, so only Find opens a
    // window.
    if (tag != 0)
        return;
    showSearchPopWindowWithHander(newEngine(ZQNBotaSearchType::search, listView()));
    focusSearchWindowSoon();
}

bool ZQMainViewController::searchNextEnable() const
{
    // The sidebar's search pane is asked first, in the same order as the Find menu's command.
    // While it is the chosen pane, the state of a floating window's button is not considered.
    if (m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search) {
        const ZQBotaSearchViewController* pane = searchPane();
        return pane && pane->topContentView_ && !isOff(pane->topContentView_->nextButton_);
    }
    return m_searchReplaceWinC && !isOff(m_searchReplaceWinC->searchItemView()->nextButton_);
}

bool ZQMainViewController::searchPreviousEnable() const
{
    if (m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search) {
        const ZQBotaSearchViewController* pane = searchPane();
        return pane && pane->topContentView_ && !isOff(pane->topContentView_->previousButton_);
    }
    return m_searchReplaceWinC && !isOff(m_searchReplaceWinC->searchItemView()->previousButton_);
}

bool ZQMainViewController::searchReplaceEnable() const
{
    // Depends on the sidebar's type alone; an open find window does not change the answer.
    return m_viewManager->pdfSideBarType() == ZQPDFSidebarType::search;
}
