// The tab's side of content editing: its answers to the page view's reports, wired to the tab's
// edited flag, undo items, right-side panel and owner-password check.

#include "document/ZQMainViewController.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "presentation/ZQFullScreenWindow.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "toolbar/ZQRightSideController.h"

#include <QCoreApplication>
#include <QThread>

void ZQMainViewController::setupContentEditing(TPDFListView& view)
{
    ZQContentEditHost host;
    static_cast<ZQRightSideToggleHost&>(host) = rightSideToggleHost();
    host.recordIsPDFDocumentEdited = [this] { recordIsPDFDocumentEdited(); };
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
