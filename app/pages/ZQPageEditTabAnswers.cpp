/*
 * Answers what a page-edit view reports and applies it to the tab. A clicked page leads to
 * leavePageEdit, which switches the mode off, moves the list view to that page and, for a modified
 * document, lets the sidebar follow after a delay. enterPageEditFromSidebar goes the other way and
 * carries the sidebar's selected pages into the page editor.
 */
#include "pages/ZQPageEditTabAnswers.h"

#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQNThumnailViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFViewManager.h"

#include "document/TPDFDocument.h"

#include <QTimer>

// The tab is held by reference, so it must outlive this object.
ZQPageEditTabAnswers::ZQPageEditTabAnswers(ZQMainViewController& tab)
    : m_tab(tab)
{
}

void ZQPageEditTabAnswers::clickThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                                     int64_t currentIndex)
{
    leavePageEdit(currentIndex);
}

void ZQPageEditTabAnswers::insertPDFThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                                         const std::shared_ptr<TPDFDocument>& document)
{
    if (document)
        insertDocuments.insert(document);
}

void ZQPageEditTabAnswers::changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                                               const std::set<int64_t>&,
                                                                               const QString& selectionStrings)
{
    pageSelectionText = selectionStrings;
    if (showPageSelectionText)
        showPageSelectionText(selectionStrings);
}

void ZQPageEditTabAnswers::thumbnailViewControlleDidPageResizeFinishWithPageEditVC(ZQNThumbnailBaseViewController*)
{
    m_tab.model().isPDFDocumentEdited = true;
    if (TPDFListView* view = m_tab.listView())
        view->layoutDocumentView();
}

void ZQPageEditTabAnswers::leavePageEdit(int64_t pageIndex)
{
    if (const auto& state = m_tab.viewManager()) {
        state->setIsPageEditMode(false);
        state->setSubToolMode(ZQPDFSubToolMode::none);
    }
    TPDFListView* view = m_tab.listView();
    if (view && view->currentPageIndex() != pageIndex)
        view->goToPageIndex(pageIndex, false);
    if (!m_tab.document() || !m_tab.document()->isModified())
        return;
    // The timer fires after this method has returned, when the sidebar or the view may be gone.
    // Both are held as QPointers and tested again, and the view is also the timer's context, so
    // destroying it cancels the call.
    QPointer<TPDFListView> shown(view);
    ZQMainViewController* tab = &m_tab;
    QPointer<ZQNLeftSideViewController> sidebar(m_tab.botaViewController());
    QTimer::singleShot(kSidebarFollowDelayMs, view, [tab, shown, sidebar] {
        (void)tab;
        if (sidebar && shown)
            sidebar->updateCurrentPageSelection(shown);
    });
}

void ZQPageEditTabAnswers::enterPageEditFromSidebar()
{
    const auto& state = m_tab.viewManager();
    // When the mode is already on, this return keeps a repeated call from replacing the selection
    // made in the page editor.
    if (!state || state->isPageEditMode())
        return;
    state->setIsPageEditMode(true);
    ZQPDFToolbarController* toolbar = m_tab.pdfToolbarController();
    if (!toolbar)
        return;
    toolbar->selectItem(QStringLiteral("ZQPDFToolbar_PageEdit_Identifier"));
    m_tab.updatePDFViewAnnotationMode();
    if (!pageEditViewController)
        return;
    // Without a sidebar or thumbnails the set stays empty, and the editor's former selection is
    // replaced by nothing. restoreSelection takes no argument, so the set has to be assigned
    // before it is called.
    std::set<int64_t> carried;
    if (ZQNLeftSideViewController* sidebar = m_tab.botaViewController())
        if (ZQNThumnailViewController* thumbnails = sidebar->thumnailViewController())
            carried = thumbnails->selectionIndexPaths();
    pageEditViewController->selectionIndexPaths = carried;
    pageEditViewController->restoreSelection();
}
