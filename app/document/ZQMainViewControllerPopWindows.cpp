// The tab's permission gate for its floating toolbars, its two unlock commands, and which of its
// three floating toolbars shows: the annotation one, content editing's and the area toolbar.

#include "document/ZQMainViewController.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNOperationPopToolbarWindow.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "preferences/ZQPDFViewManager.h"
#include "toolbar/ZQRightSideController.h"
#include "document/ZQNAlertTipViewController.h"

#include "menus/ComponentGroup.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QApplication>

namespace {

// The document shown in the tab, restricted (asked about) for the permission.
bool restricted(TPDFListView* view, bool (TPDFDocument::*allows)() const)
{
    // With no view or no document the answer is false, so callers see "not restricted" when
    // nothing is shown. Otherwise the permission getter passed in is called on the document and
    // its answer is turned round.
    const auto shown = view ? view->document() : nullptr;
    return shown && !((*shown).*allows)();
}

// The page view's tools that drag out an area for the area toolbar: crop and recognition.
constexpr int64_t kToolAreaSelection = 3;
constexpr int64_t kToolRecognitionArea = 12;
// The feature guide of the floating annotation toolbar.
constexpr int64_t kGuideAnnotationPop = 19;

bool isAreaTool(int64_t toolMode) { return toolMode == kToolAreaSelection || toolMode == kToolRecognitionArea; }

// The area toolbar over the view's window, found without making the shared one.
ZQNOperationPopToolbarWindow* operationShownOn(const TPDFListView* view)
{
    // Only a direct child of the window counts, and a hidden toolbar is reported as null, so
    // callers need just one null check to know that it is on screen.
    QWidget* host = view ? view->window() : nullptr;
    auto* toolbar = host ? host->findChild<ZQNOperationPopToolbarWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return toolbar && !toolbar->isHidden() ? toolbar : nullptr;
}

// The answer to an owner-password question: a password that gives the rights unlocks the
// document asked about without the keychain question, and `then` follows.
ZQOwnerPasswordGate::Callback unlockingOnSuccess(ZQMainModel& model, QPointer<QObject> alive, std::weak_ptr<TPDFDocument> weak,
                                                 std::function<void(bool, const QString&)> then)
{
    // The model is captured by reference, so `alive` has to be tested before it is touched: the
    // answer may come after the tab is gone. The document is held weakly, so a pending question
    // doesn't keep it open. On a refused or failed answer nothing happens and `then` is not
    // called.
    return [&model, alive, weak, then](bool success, const QString& password) {
        const std::shared_ptr<TPDFDocument> target = weak.lock();
        if (!success || !alive || !target)
            return;
        model.isSaveKeyChain = false;
        target->unlockWithPassword(password);
        if (then)
            then(true, password);
    };
}

}  // namespace

// True means the shown document withholds commenting, not that it grants it; the two methods below
// answer in the same sense for changes and for page assembly.
bool ZQMainViewController::hasPermissionsForCommenting() const
{
    return restricted(listView(), &TPDFDocument::allowsCommenting);
}

bool ZQMainViewController::hasPermissionsForReadOnly() const
{
    return restricted(listView(), &TPDFDocument::allowsDocumentChanges);
}

bool ZQMainViewController::hasPermissionsForPageEdit() const
{
    return restricted(listView(), &TPDFDocument::allowsDocumentAssembly);
}

// Returns true when the password question was put, in which case the caller must stop and leave
// the work to the continuation. False means nothing was asked, either because no document is shown
// or because the permission is already there, and the continuation is dropped unused. For example,
// commenting on a document that allows it returns false and the caller carries on by itself.
bool ZQMainViewController::checkPermissionThen(PermissionKind permission,
                                               std::function<void(bool, const QString&)> continuation)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : nullptr;
    if (!shown)
        return false;
    // A kind other than commenting or page assembly falls through to the document changes
    // permission, so a new kind needs its own branch here.
    const bool allowed = permission == PermissionKind::commenting     ? shown->allowsCommenting()
                         : permission == PermissionKind::pageAssembly ? shown->allowsDocumentAssembly()
                                                                      : shown->allowsDocumentChanges();
    if (allowed)
        return false;
    // No floating toolbar stays over the prompt.
    toggleClosePopUIWindow();
    const std::weak_ptr<TPDFDocument> weak = shown;
    QPointer<QObject> alive(m_deferred.get());
    openPermissWithUrl(shown->documentURL(), unlockingOnSuccess(m_model, alive, weak, std::move(continuation)));
    return true;
}

void ZQMainViewController::unlockPDFDocument()
{
    toggleClosePopUIWindow();
    // This acts on the tab's own document, while removeOwnerPassword() takes the one the view
    // shows. A null document is turned away in unlockWithOwnerPassword().
    unlockWithOwnerPassword(m_document);
}

void ZQMainViewController::removeOwnerPassword()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : nullptr;
    if (!shown || shown->permissionsStatus() != 1) {
        // The `beep` hook replaces the system sound when one is set.
        if (beep)
            beep();
        else
            QApplication::beep();
        return;
    }
    unlockWithOwnerPassword(shown);
}

void ZQMainViewController::unlockWithOwnerPassword(const std::shared_ptr<TPDFDocument>& document)
{
    if (!document)
        return;
    const std::weak_ptr<TPDFDocument> weak = document;
    QPointer<QObject> alive(m_deferred.get());
    // No continuation is passed: a successful answer unlocks the document and nothing is resumed
    // afterwards.
    m_ownerPasswordGate->askOwnerPassword(document->documentURL(), document->password(),
                                          unlockingOnSuccess(m_model, alive, weak, nullptr));
}

void ZQMainViewController::toggleClosePopUIWindow()
{
    if (m_annotationPop)
        m_annotationPop->closeAnnotationPopWindow();
    if (m_contentEditing)
        m_contentEditing->toggleClosePopUIWindow();
    closePopOperationWindow();
}

// Picks one toolbar for the current state. The area tools are decided first and return early;
// otherwise the area toolbar is closed, and content editing takes precedence over annotations
// while the view is editing.
void ZQMainViewController::reloadPopUIWindow()
{
    TPDFListView* view = listView();
    if (view && isAreaTool(view->toolMode())) {
        const std::shared_ptr<TPDFPage> page = view->currentSelectionPage();
        const QRectF area = view->selectionRect();
        // The area is in page coordinates, so it is converted before being compared with the
        // view's rectangle. In a view 600 high, an area that lands at 650 to 700 has been scrolled
        // out and the toolbars close; one at 580 to 630 still overlaps and keeps its toolbar. An
        // area without width or height counts as empty.
        if (area.isEmpty() || !page || !view->convertRectFromPage(area, page).intersects(QRectF(view->rect())))
            toggleClosePopUIWindow();
        else
            reloadPopUIOperation();
        return;
    }
    closePopOperationWindow();
    if (view && view->isEditing() && m_contentEditing)
        m_contentEditing->reloadPopUIWindow();
    else if (m_annotationPop)
        m_annotationPop->reloadPopUIWindow();
    // Tested last, so that an open menu also closes the toolbar that the lines above may have just
    // brought up.
    if (const ComponentGroup* menu = groupListMenuGroup(); menu && menu->isShown())
        toggleClosePopUIWindow();
}

void ZQMainViewController::closePopOperationWindow()
{
    if (ZQNOperationPopToolbarWindow* toolbar = operationShownOn(listView()))
        toolbar->detach();
}

void ZQMainViewController::updatePopOperationPopWinodwFrame()
{
    // Moves the toolbar only if it is already showing; this never brings it up.
    if (TPDFListView* view = listView(); view && operationShownOn(view))
        ZQNOperationPopToolbarWindow::updateFrame(view, view->currentSelectionPage());
}

void ZQMainViewController::reloadPopUIOperation()
{
    TPDFListView* view = listView();
    if (!view || view->selectionRect().isEmpty()) {
        closePopOperationWindow();
        return;
    }
    ZQNOperationPopToolbarWindow::shared()->attachTo(view->window());
    ZQNPopOperationViewController* bar = ZQNPopOperationViewController::shared();
    // The bar is shared, so the view and the callbacks are set again on each call, for the tab
    // that now uses it.
    bar->listView = view;
    // The toolbar outlives every tab: its callbacks reach this one only while it lives.
    QPointer<QObject> alive(m_deferred.get());
    using Type = ZQNPopOperationViewController::OperationType;
    if (view->toolMode() == kToolAreaSelection) {
        // The type is set before updateOperationView(), which takes no argument and so has to find
        // it on the bar.
        bar->popType = Type::crop;
        bar->updateOperationView();
        bar->cropCurrentCallback = [this, alive] {
            if (!alive)
                return;
            TPDFListView* shown = listView();
            const std::shared_ptr<TPDFPage> page = shown ? shown->currentSelectionPage() : nullptr;
            if (page && m_popOperationHooks.cropPageToRect)
                m_popOperationHooks.cropPageToRect(page, shown->currentSelectionRect());
            // The toolbar closes even when there was no page or no crop hook to call.
            closePopOperationWindow();
        };
    } else if (view->toolMode() == kToolRecognitionArea) {
        bar->popType = Type::ocr;
        bar->updateOperationView();
        bar->OCRAction = [this, alive] {
            if (!alive)
                return;
            // Clicks in a quick row start one recognition, of the area as it is then.
            restartDeferred(QStringLiteral("startSelectionRectOCR"), kAreaRecognitionDelayMs, [this] {
                TPDFListView* shown = listView();
                if (shown && m_keyHooks.startSelectionRectOCRWithRect)
                    m_keyHooks.startSelectionRectOCRWithRect(shown->currentSelectionRect());
            });
        };
        bar->cancelAction = [this, alive] {
            if (alive && m_popOperationHooks.cancelAreaRecognition)
                m_popOperationHooks.cancelAreaRecognition();
        };
    }
    bar->updatePDFViewCallback = [this, alive] {
        if (!alive)
            return;
        closePopOperationWindow();
        if (TPDFListView* shown = listView())
            shown->setNeedsDisplayForVisiblePages();
    };
    bar->hasPermissionCallback = [this, alive](std::function<void(bool)> continuation) {
        // A dead tab answers false, the same as "nothing asked". The continuation may be empty, so
        // it is tested before the call.
        return alive && checkPermissionThen(PermissionKind::commenting, [continuation](bool granted, const QString&) {
                   if (continuation)
                       continuation(granted);
               });
    };
    ZQNOperationPopToolbarWindow::updateFrame(view, view->currentSelectionPage());
}

ZQRightSideToggleHost ZQMainViewController::rightSideToggleHost()
{
    ZQRightSideToggleHost host;
    host.isRightSideShown = [this] { return m_viewManager->showRightSide(); };
    host.setRightSideShown = [this](bool shown) {
        m_viewManager->setShowRightSide(shown);
        refreshToolbarRightViewInfo();
    };
    host.reloadRightSide = [this] {
        // The view is handed over before the reload, so that the panel doesn't refill from the
        // view it had earlier.
        if (ZQRightSideController* right = rightSideController()) {
            right->pdfView = listView();
            right->updateContentViewController();
            right->reloadData();
        }
    };
    return host;
}

void ZQMainViewController::setupAnnotationPop(TPDFListView& view)
{
    ZQAnnotationPopHost host;
    // Fills only the base part of the host, the right side callbacks; the members set below belong
    // to the derived type.
    static_cast<ZQRightSideToggleHost&>(host) = rightSideToggleHost();
    host.hasPermission = [this](std::function<void()> continuation) {
        // Unlike the area toolbar's callback, this one calls the continuation untested, so callers
        // must pass a non-empty one.
        return checkPermissionThen(PermissionKind::commenting, [continuation](bool, const QString&) { continuation(); });
    };
    host.isMenuShown = [this] {
        const ComponentGroup* menu = groupListMenuGroup();
        return menu && menu->isShown();
    };
    host.showGuide = [this] { showGuideInfoWindow(kGuideAnnotationPop); };
    m_annotationPop = std::make_shared<ZQAnnotationPopCallbacks>(&view, std::move(host));
    // A hook that is already set is kept, so whoever sets it first wins.
    if (!m_keyHooks.closePopOperationWindow)
        m_keyHooks.closePopOperationWindow = [this] { closePopOperationWindow(); };
    // The page view reports its selection to the tab's toolbar unless another owner listens.
    if (!view.pdfListViewDelegate())
        view.setPdfListViewDelegate(m_annotationPop);
}
