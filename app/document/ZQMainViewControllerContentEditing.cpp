// The tab's side of content editing: its answers to the page view's reports, wired to the tab's
// edited flag, undo items, right-side panel and owner-password check.

#include "document/ZQMainViewController.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQMainDocument.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"
#include "pdfview/TPDFListView.h"
#include "presentation/ZQFullScreenWindow.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "toolbar/ZQRightSideController.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

void ZQMainViewController::setupContentEditing(TPDFListView& view)
{
    ZQContentEditHost host;
    static_cast<ZQRightSideToggleHost&>(host) = rightSideToggleHost();
    host.recordIsPDFDocumentEdited = [this] { countContentEdit(); };
    host.editsEnded = [this](TPDFListView& ended, const TPDFPageStates& before) { contentEditsEnded(ended, before); };
    host.updateUndoRedoState = [this] { updateUndoRedoState(); };
    host.reloadEditPanel = [this] {
        if (ZQRightSideController* right = rightSideController())
            right->reloadEditTextProperty();
    };
    host.subToolMode = [this] { return int64_t(m_viewManager->subToolMode()); };
    host.hasPermission = [this](std::function<void()> continuation) {
        const std::shared_ptr<TPDFDocument> pdf = document();
        if (!pdf || pdf->allowsDocumentChanges())
            return false;
        const std::weak_ptr<TPDFDocument> weak = pdf;
        openPermissWithUrl(pdf->documentURL(), [weak, continuation](bool success, const QString& password) {
            const std::shared_ptr<TPDFDocument> target = weak.lock();
            if (!success || !target)
                return;
            target->unlockWithPassword(password);
            continuation();
        });
        return true;
    };
    host.editingReloaded = [this] { reloadLeftPaneSoon(); };
    host.pagesRedrawn = [this](const std::set<uint64_t>& pages) { reloadIfThumDatasWithPageIndexs(pages); };
    host.resetSubToolMode = [this] {
        m_viewManager->setSubToolMode(ZQPDFSubToolMode::none);
        if (m_pdfToolbarController) {
            m_pdfToolbarController->resetSecondToolbarItems(m_viewManager->toolMode());
            m_pdfToolbarController->reloadHideNotesItemState();
        }
    };
    m_contentEditing = std::make_shared<ZQContentEditCallbacks>(&view, std::move(host));
    if (auto* pages = qobject_cast<ZQDocumentPageView*>(&view))
        pages->setContentEditingDelegate(m_contentEditing);
}

void ZQMainViewController::countContentEdit()
{
    const std::shared_ptr<ZQMainDocument> document = myDocument();
    if (!document) {
        recordIsPDFDocumentEdited();
        return;
    }
    // Undone or redone back to where the last save in the mode left the pages, or to where the
    // mode found them before any save, the pages are what the file holds (or held when the mode
    // began), and the count goes; the next edit, undo or redo away from there brings it back.
    TPDFListView* view = listView();
    const bool atSaved = view && view->isEditing() && view->isEditingAtSavedState();
    const std::lock_guard controllerLock(m_editLock);
    const std::lock_guard documentLock(document->editLock());
    if (atSaved) {
        if (std::exchange(m_contentEditCount.counted, false))
            document->updateChangeCount(orlo::Document::ChangeUndone);
        return;
    }
    if (m_contentEditCount.counted)
        return;
    m_contentEditCount.counted = true;
    document->updateChangeCount(orlo::Document::ChangeDone);
}

void ZQMainViewController::contentEditingSaved()
{
    TPDFListView* view = listView();
    if (!view || !view->isEditing())
        return;
    view->editingSaved();
    const std::lock_guard controllerLock(m_editLock);
    m_contentEditCount = {false, true};
}

void ZQMainViewController::contentEditsEnded(TPDFListView& view, const TPDFPageStates& before)
{
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    const std::shared_ptr<TPDFDocument> pdf = view.document();
    ContentEditCount count = std::exchange(m_contentEditCount, {});
    if (!owner || !pdf)
        return;
    {
        const std::lock_guard controllerLock(m_editLock);
        const std::lock_guard documentLock(owner->editLock());
        if (count.counted && !owner->isDocumentEdited())
            count = {false, true};
    }
    const std::weak_ptr<bool> alive = m_alive;
    const bool registered =
        registerPageRestore(view, pdf, before,
                            appLocalizedString(QStringLiteral("Edit Content"), QStringLiteral("Undo action name")),
                            [this, alive](TPDFListView& shown, const TPDFPageStates& pages) {
                                if (alive.lock())
                                    pagesRewritten(pages, shown);
                            });
    if (!registered) {
        // Every edit was taken back in the mode: its count goes too, unless a save came between,
        // which left the file holding edits the pages no longer have.
        if (count.counted && !count.saved) {
            const std::lock_guard controllerLock(m_editLock);
            const std::lock_guard documentLock(owner->editLock());
            owner->updateChangeCount(orlo::Document::ChangeUndone);
        }
        return;
    }
    // The step is counted now, as every step is, in place of the mode's own count: undone, it
    // leaves the document as edited as it was before the mode. When the mode's edits were saved,
    // the step's count goes instead, for the document is the saved one; when edits followed that
    // save, neither side of the step is the saved file and both counts stay.
    view.undoManager().closeEventGroupNow();
    if (count.counted != count.saved) {
        const std::lock_guard controllerLock(m_editLock);
        const std::lock_guard documentLock(owner->editLock());
        owner->updateChangeCount(orlo::Document::ChangeUndone);
    }
    updateUndoRedoState();
}

void ZQMainViewController::commitContentEditing()
{
    // The page view is the main thread's; a copy written elsewhere takes what was committed.
    if (QThread::currentThread() != qApp->thread())
        return;
    if (m_contentEditing)
        m_contentEditing->commitContentEditing();
    else if (TPDFListView* view = listView())
        view->commitEditing();
}

void ZQMainViewController::prepareForPrinting()
{
    // Edits still open are printed too; the edit tool stays chosen on the toolbar.
    TPDFListView* view = listView();
    if (view && view->isEditing() && view->isEdited()) {
        commitContentEditing();
        if (m_pdfToolbarController)
            m_pdfToolbarController->selectItem(QStringLiteral("ZQPDFToolbar_Edit_Identifier"));
    }
    // Printing saves nothing, so no toast claims it did.
}

bool ZQMainViewController::validPrint() const
{
    QWidget* window = m_view ? m_view->window() : nullptr;
    const TPDFListView* view = m_view ? listView() : nullptr;
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : nullptr;
    return window && ZQWindowPresentation::currentWindow() == window && shown && shown->allowsPrinting();
}

void ZQMainViewController::reloadPopUIContentEditsWithEditAreas()
{
    if (m_contentEditing)
        m_contentEditing->reloadPopUIContentEditsWithEditAreas();
}
