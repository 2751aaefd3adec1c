/*
 * Passes what happens in the page organiser on to its document tab, and opens the organiser from
 * the sidebar. Callbacks either forward to the tab or its page view, or keep something here: the
 * inserted documents and the text of the selected page range. The tab is held by reference, so it
 * must outlive this object. Entering switches the mode first, then the toolbar, and last copies
 * the sidebar's selection into the organiser; leaving is handed to the tab.
 */
#include "document/ZQPageEditTabAnswers.h"

#include "document/ZQMainViewController.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQNThumnailViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "preferences/ZQPDFViewManager.h"

#include "document/TPDFDocument.h"

#include <QTimer>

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
    // The set shares ownership, so an inserted document stays alive while it is listed here, and
    // inserting the same one twice keeps a single entry.
    if (document)
        insertDocuments.insert(document);
}

void ZQPageEditTabAnswers::changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController* sender,
                                                                               const std::set<int64_t>&,
                                                                               const QString& selectionStrings)
{
    // The hidden organiser running a sidebar row has the pane's pages selected, not the user.
    if (sender && sender == m_tab.pageEditViewController() && !m_tab.isPageEditShown())
        return;
    // Stored before the callback runs, so the text can be read here even when no callback is set.
    pageSelectionText = selectionStrings;
    if (showPageSelectionText)
        showPageSelectionText(selectionStrings);
}

void ZQPageEditTabAnswers::thumbnailViewControlleDidPageResizeFinishWithPageEditVC(ZQNThumbnailBaseViewController*)
{
    // The resize is an undo step of the page view, which counts it.
    if (TPDFListView* view = m_tab.listView())
        view->layoutDocumentView();
}

void ZQPageEditTabAnswers::thumbnailViewControlleHaveChangeWithPageEditVC(ZQNThumbnailBaseViewController*)
{
    // The sidebar's thumbnails follow the organiser's edits at once, not only once it is left;
    // the Signatures pane and banner follow the signatures that left or came back with pages.
    m_tab.leftSideViewControllerThumbnailHaveChange();
    m_tab.verifyDigitalSignatures();
}

void ZQPageEditTabAnswers::leavePageEdit(int64_t pageIndex)
{
    m_tab.leavePageEdit(pageIndex);
}

ZQNThumbnailBaseViewController* ZQPageEditTabAnswers::grid() const
{
    // The QPointer turns null when its organiser is deleted, and the tab's own is used from then
    // on.
    if (pageEditViewController)
        return pageEditViewController;
    return m_tab.pageEditViewController();
}

void ZQPageEditTabAnswers::enterPageEditFromSidebar()
{
    const auto& state = m_tab.viewManager();
    if (!state || state->isPageEditMode())
        return;
    state->setIsPageEditMode(true);
    ZQPDFToolbarController* toolbar = m_tab.pdfToolbarController();
    if (!toolbar)
        return;
    toolbar->selectItem(QStringLiteral("ZQPDFToolbar_PageEdit_Identifier"));
    m_tab.updatePDFViewAnnotationMode();
    ZQNThumbnailBaseViewController* organiser = grid();
    if (!organiser)
        return;
    // Stays empty without a sidebar or thumbnails pane; the organiser's earlier selection is then
    // replaced by an empty one.
    std::set<int64_t> carried;
    if (ZQNLeftSideViewController* sidebar = m_tab.botaViewController())
        if (ZQNThumnailViewController* thumbnails = sidebar->thumnailViewController())
            carried = thumbnails->selectionIndexPaths();
    // restoreSelection() takes no argument, so the indexes have to be in place before it is
    // called.
    organiser->selectionIndexPaths = carried;
    organiser->restoreSelection();
}
