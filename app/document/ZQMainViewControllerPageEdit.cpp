// Page-edit mode: the page organiser takes the place of the page view under the toolbar box.
// Content edits are written into the document first, so that the thumbnails show them; leaving
// puts the page view back at the page the user chose. The page-edit toolbar's items, the Edit
// menu and the sidebar's organiser rows reach the organiser's commands from here.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/ZQNThumbnail.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "document/ZQPageEditTabAnswers.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelect.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>

namespace {

constexpr int64_t kToolContentEditing = 7;
constexpr int kSidebarFollowDelayMs = 300;

// Keeps the organiser's view over the whole box it covers, as the box is resized.
class ZQPageEditFollower : public QObject {
public:
    // The filter sits on the box, not on the cover. Qt removes it when either object is destroyed,
    // so replacing the follower is enough to stop following the old box.
    ZQPageEditFollower(QWidget* box, QPointer<QWidget> cover) : m_cover(std::move(cover)) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The resize event arrives after the box has its new size, so rect() is already the right
        // area. A cover that was deleted or moved to another parent is left alone.
        if (event->type() == QEvent::Resize && m_cover && m_cover->parent() == watched)
            m_cover->setGeometry(static_cast<QWidget*>(watched)->rect());
        // False lets the box go on to handle its own resize.
        return false;
    }

private:
    QPointer<QWidget> m_cover;
};

// Pairs the middle part of a toolbar identifier with the organiser method it runs.
// dispatchPageEditCommand builds the full identifier from it before comparing.
struct GridCommand {
    const char* middle;
    void (ZQNThumbnailBaseViewController::*command)();
};

// The page-edit toolbar's commands on the organiser.
const std::array<GridCommand, 12> kGridCommands = {{
    {"PageEdit_InsertFile", &ZQNThumbnailBaseViewController::insertFromPDFAction},
    {"PageEdit_InsertBlank", &ZQNThumbnailBaseViewController::insertFromBlankAction},
    {"PageEdit_InsertClip", &ZQNThumbnailBaseViewController::insertFromClipboard},
    {"PageEdit_InsertScanner", &ZQNThumbnailBaseViewController::insertFromScanner},
    {"PageEdit_Extract", &ZQNThumbnailBaseViewController::extractPDFAction},
    {"PageEdit_Replace", &ZQNThumbnailBaseViewController::replacePDFAction},
    {"PageEdit_Split", &ZQNThumbnailBaseViewController::splitPages},
    {"PageEdit_Reverse", &ZQNThumbnailBaseViewController::reverseSelectedPages},
    {"PageEdit_ReSize", &ZQNThumbnailBaseViewController::resizePages},
    {"PageEdit_LeftRotate", &ZQNThumbnailBaseViewController::rotatePageLeftAction},
    {"PageEdit_RightRotate", &ZQNThumbnailBaseViewController::rotatePageRightAction},
    {"PageEdit_Delete", &ZQNThumbnailBaseViewController::deletePages},
}};

}  // namespace

// Null as long as makePageEditViewController has built nothing. Leaving the mode only hides the
// organiser's view, so a non-null result does not mean that the mode is on; isPageEditShown
// answers that.
ZQNPageEditViewController* ZQMainViewController::pageEditViewController() const
{
    return m_pageEditViewController.get();
}

// Builds the organiser on the first call and hands back the same one afterwards. With no document
// in the page view or the tab it returns null, which callers have to check.
ZQNPageEditViewController* ZQMainViewController::makePageEditViewController()
{
    if (m_pageEditViewController)
        return m_pageEditViewController.get();
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
    if (!document)
        return nullptr;
    if (!m_pageEditAnswers) {
        // Made before the organiser, which receives it as a raw delegate pointer; the answers
        // therefore have to stay alive as long as the organiser may call them.
        m_pageEditAnswers = std::make_unique<ZQPageEditTabAnswers>(*this);
        m_pageEditAnswers->showPageSelectionText = [this](const QString& text) { showPageSelectionText(text); };
    }
    m_pageEditViewController = std::make_unique<ZQNPageEditViewController>(document);
    m_pageEditViewController->thumbnailBaseViewDelegate = m_pageEditAnswers.get();
    m_pageEditAnswers->pageEditViewController = m_pageEditViewController.get();
    if (pages) {
        m_pageEditViewController->tpdfView = pages;
        // The organiser works with the page view's own undo manager rather than a separate one.
        m_pageEditViewController->currentUndoManager = &pages->undoManager();
    }
    // Hidden in the box it covers until the mode shows it, so that the organiser's sheets have
    // the tab's window also when the sidebar runs its commands.
    QWidget* cover = m_pageEditViewController->view();
    // An explicit hide is needed: Qt shows a child along with its parent unless the child was
    // hidden on purpose. isPageEditShown relies on this state too.
    cover->hide();
    if (m_bottomContendBox) {
        cover->setParent(m_bottomContendBox);
        m_pageEditFollower = std::make_unique<ZQPageEditFollower>(m_bottomContendBox, cover);
    }
    return m_pageEditViewController.get();
}

// Tests isHidden() rather than isVisible(), so the organiser still counts as shown while the
// window or tab around it is itself out of sight.
bool ZQMainViewController::isPageEditShown() const
{
    const ZQNPageEditViewController* grid = m_pageEditViewController.get();
    if (!grid || !grid->isViewLoaded())
        return false;
    const QWidget* cover = const_cast<ZQNPageEditViewController*>(grid)->view();
    return cover->parentWidget() && !cover->isHidden();
}

// Puts the organiser over the page view, in this order: pending content edits are written, the
// organiser is fetched and filled, then the page view is hidden. It does not itself set the view
// manager's page-edit flag, which the Edit menu commands test.
void ZQMainViewController::enterPageEditMode()
{
    TPDFListView* pages = listView();
    // Entering again while the organiser is shown keeps its selection.
    if (isPageEditShown() || !m_bottomContendBox)
        return;
    if (pages && pages->toolMode() == kToolContentEditing) {
        if (pages->isEdited()) {
            pages->commitEditing();
            // Taken off again by finishPageEditReload, so each path that starts this loading state
            // has to lead there.
            ZQViewExtensions::beginLoadingWithBackgroundColor(pages, QColor(0, 0, 0, 128));
            const std::weak_ptr<bool> alive = m_alive;
            QPointer<QObject> deferred = m_deferred.get();
            // The result passed to the callback is ignored: the loading state has to end whether
            // or not the reload succeeded.
            pages->reloadPDFDocumentWithIsSaveFontSubset(false, [this, alive, deferred](bool) {
                if (!deferred)
                    return;
                // Two guards for two moments: the context object is checked before the timer is
                // set, as it may have gone during the reload, and the tab is checked again when
                // the timer fires.
                QTimer::singleShot(kPageEditReloadDelayMs, deferred, [this, alive] {
                    if (alive.lock())
                        finishPageEditReload();
                });
            });
        }
        // Reached with or without edits, since the editing tool is left either way. After edits,
        // the organiser below is filled now and again in finishPageEditReload.
        contentEditsEnded(*pages, pages->endOfEditing());
        pages->setToolMode(0);
    }
    ZQNPageEditViewController* grid = makePageEditViewController();
    if (!grid)
        return;
    QWidget* cover = grid->view();
    // The organiser may have been made while there was no box, or for a different one. Assigning a
    // new follower drops the old one with its filter.
    if (cover->parentWidget() != m_bottomContendBox) {
        cover->setParent(m_bottomContendBox);
        m_pageEditFollower = std::make_unique<ZQPageEditFollower>(m_bottomContendBox, cover);
    }
    cover->setGeometry(m_bottomContendBox->rect());
    if (pages) {
        // Set again on each entry, because an organiser kept from earlier may have been made
        // without a page view.
        grid->tpdfView = pages;
        grid->currentUndoManager = &pages->undoManager();
    }
    grid->selectCount = 0;
    grid->reloadDataKeepingSelection();
    const int64_t current = pages ? pages->currentPageIndex() : 0;
    // Whatever was selected before gives way to the current page alone, or to page 0 when there is
    // no page view.
    grid->selectionIndexPaths = {current};
    grid->restoreSelection();
    cover->show();
    cover->raise();

    // Indexes count from 0 and the field from 1: index 4 reads "5".
    m_toolbarManager->page_pageInfo_Property->text = QString::number(current + 1);
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadHideNotesItemState();
    if (pages) {
        // The active annotations and editing areas are emptied as well, so that none stays active
        // on the hidden page view.
        pages->hide();
        pages->updateActiveAnnotations({});
        pages->updateEditingAreas({});
    }
    // The recognition and text-extraction tools have no place beside the organiser.
    switch (m_viewManager->subToolMode()) {
    case ZQPDFSubToolMode::toolsOCR:
    case ZQPDFSubToolMode::toolsExtractText:
    case ZQPDFSubToolMode::scanExtractText:
    case ZQPDFSubToolMode::scanOCR:
        if (pages)
            pages->setToolMode(0);
        toggleCloseRightSide();
        break;
    default:
        break;
    }
    hideMeasureFloatingWindows();
}

void ZQMainViewController::finishPageEditReload()
{
    // Looked up afresh, since the page view may have changed or gone during the delay.
    TPDFListView* pages = listView();
    if (pages) {
        ZQViewExtensions::endLoading(pages);
        // The thumbnails drawn before the edits were written are stale.
        if (const std::shared_ptr<TPDFDocument> document = pages->document())
            for (uint64_t index = 0; index < document->pageCount(); ++index)
                ZQNThumbnail(document, int64_t(index)).removeCacheImage(false);
    }
    // Both reloads come after the cached images are dropped; the other way round they could pick
    // up the stale ones again.
    reloadLeftPaneSoon();
    if (m_pageEditViewController)
        m_pageEditViewController->reloadDataKeepingSelection();
}

// Does nothing when the organiser is not shown, so leavePageEdit can call it unconditionally.
void ZQMainViewController::exitPageEditMode()
{
    if (!isPageEditShown())
        return;
    m_pageEditViewController->view()->hide();
    TPDFListView* pages = listView();
    if (pages)
        pages->show();
    const std::shared_ptr<TPDFDocument> document = pages ? pages->document() : m_document;
    if (document && document->isModified()) {
        if (pages)
            pages->layoutDocumentView();
        reloadLeftPaneSoon();
    }
    if (m_botaViewController && pages)
        m_botaViewController->updateCurrentPageSelection(pages);
    if (m_sideBarController)
        m_sideBarController->reloadPageTurner();
    showMeasureFloatingWindowsIfNeed();
}

void ZQMainViewController::leavePageEdit(int64_t pageIndex)
{
    // The page view has to be back before it is sent to the chosen page.
    exitPageEditMode();
    TPDFListView* pages = listView();
    // When the page is already current the jump is skipped, which keeps the scroll position within
    // it.
    if (pages && pages->currentPageIndex() != pageIndex)
        pages->goToPageIndex(pageIndex, false);
    const std::shared_ptr<TPDFDocument> document = pages ? pages->document() : m_document;
    if (document && document->isModified()) {
        const std::weak_ptr<bool> alive = m_alive;
        // The selection update in exitPageEditMode ran before the jump above and before the left
        // pane's pending reload, so it is repeated once both have had time to finish.
        QTimer::singleShot(kSidebarFollowDelayMs, m_deferred.get(), [this, alive] {
            if (!alive.lock())
                return;
            if (TPDFListView* shown = listView(); shown && m_botaViewController)
                m_botaViewController->updateCurrentPageSelection(shown);
        });
    }
    m_viewManager->setSubToolMode(ZQPDFSubToolMode::none);
    m_viewManager->setIsPageEditMode(false);
    if (m_pdfToolbarController)
        m_pdfToolbarController->selectItem(QStringLiteral("ZQPDFToolbar_PageEdit_Identifier"));
}

// Called through the callback set in makePageEditViewController. The property only holds the text;
// the toolbar shows it after the reload at the end.
void ZQMainViewController::showPageSelectionText(const QString& text)
{
    const auto& field = m_toolbarManager->page_pageInfo_Property;
    field->text = text;
    if (!field->creatable)
        field->creatable = true;
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadHideNotesItemState();
}

// --- the organiser's commands ---

void ZQMainViewController::dispatchPageEditCommand(const QString& identifier)
{
    // Tries the command table, then the page styles, then the two zoom items. It uses an existing
    // organiser and never builds one: without it a known command is used up with no effect, and an
    // unknown identifier changes nothing.
    ZQNPageEditViewController* grid = m_pageEditViewController.get();
    for (const GridCommand& entry : kGridCommands) {
        if (identifier != ZQPDFToolbarManager::identifier(QString::fromLatin1(entry.middle)))
            continue;
        if (grid)
            (grid->*entry.command)();
        return;
    }
    if (const auto style = ZQNThumbnailBaseViewController::choosePageStyleForToolbarItem(identifier)) {
        if (grid)
            grid->setThumbnailChoosePageStyle(*style);
        return;
    }
    const bool zoomOut = identifier == ZQPDFToolbarManager::identifier(QStringLiteral("PageEdit_Reduce"));
    if (!zoomOut && identifier != ZQPDFToolbarManager::identifier(QStringLiteral("PageEdit_Increase")))
        return;
    if (grid)
        zoomOut ? grid->zoomOut() : grid->zoomIn();
    // Read after the zoom step, so that the button for a limit just reached is disabled at once.
    // Without an organiser both stay enabled.
    m_toolbarManager->page_Increase_Property->isDisabled = grid && !grid->canZoomIn();
    m_toolbarManager->page_Reduce_Property->isDisabled = grid && !grid->canZoomOut();
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadHideNotesItemState();
}

namespace {

// An Edit menu command on the organiser, in page-edit mode only.
bool onOrganiser(const ZQMainViewController& tab, const std::function<void(ZQNPageEditViewController&)>& command)
{
    // The mode has to be checked besides the pointer, as the organiser outlives the mode and is
    // also made for the sidebar. False tells the caller that no command was run.
    ZQNPageEditViewController* grid = tab.pageEditViewController();
    if (!tab.viewManager()->isPageEditMode() || !grid)
        return false;
    command(*grid);
    return true;
}

}  // namespace

bool ZQMainViewController::pageEditCut()
{
    return onOrganiser(*this, [](ZQNPageEditViewController& grid) { grid.cutMenuItemAciton(); });
}

bool ZQMainViewController::pageEditCopy()
{
    return onOrganiser(*this, [](ZQNPageEditViewController& grid) { grid.copyMenuItemAciton(); });
}

bool ZQMainViewController::pageEditPaste()
{
    return onOrganiser(*this, [](ZQNPageEditViewController& grid) { grid.pastMenuItemAcitonWithMenuitemProperty(nullptr); });
}

bool ZQMainViewController::pageEditDelete()
{
    return onOrganiser(*this, [](ZQNPageEditViewController& grid) { grid.deleteMenuItemAciton(); });
}

bool ZQMainViewController::pageEditRotate(bool right)
{
    return onOrganiser(*this, [right](ZQNPageEditViewController& grid) {
        right ? grid.rotatePageRightAction() : grid.rotatePageLeftAction();
    });
}

// --- the sidebar's way in ---

void ZQMainViewController::enterPageEditFromSidebar()
{
    // Has to come first: it also creates m_pageEditAnswers, which is used below without a check.
    if (!makePageEditViewController())
        return;
    m_pageEditAnswers->enterPageEditFromSidebar();
}

// Returns the organiser without showing it or entering the mode, so the sidebar can run commands
// while the page view stays in place. Null when there is no document.
ZQNPageEditViewController* ZQMainViewController::thumbnailPaneOrganiser()
{
    // The commands move and replace whole pages: edits typed on them go into the document first.
    commitContentEditing();
    return makePageEditViewController();
}
