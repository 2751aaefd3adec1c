// The tab's answers to its page view: links and URL actions, annotations added and removed,
// colour changes, whether selecting and clicking may go on on a restricted document, and the
// side panes' reports that concern the page view.
#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "feedback/ComponentMessage.h"
#include "document/ZQDocumentPageView.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQNThumbnail.h"
#include "pages/ZQSplitPDFViewController.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "pdfview/TPDFListView.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/ZQMainDocument.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/NotificationCenter.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQRedactToolbarController.h"
#include "toolbar/ZQRightSideController.h"
#include "widgets/CustomAlertView.h"
#include "document/ZQNAlertTipViewController.h"
#include "controls/ComponentButton.h"

#include <QUrl>

#include <algorithm>

// --- the answers object ----------------------------------------------------------------------

ZQMainPageViewAnswers::~ZQMainPageViewAnswers()
{
    // The list is a window of its own while shown.
    if (group) {
        // The group is taken off the screen while it still exists, then deleted. It was created
        // with `new` in installPageViewAnswers, and this destructor is where it ends.
        group->removeGroupView();
        delete group.data();
    }
}

// The menu passed in is ignored, and the reply is true whatever the tab did with the event.
bool ZQMainPageViewAnswers::PDFListViewMenuForEvent(TPDFListView* view, QMouseEvent* event, QMenu*, bool isMoveSelectAnno)
{
    m_tab.PDFListViewMenuForEvent(view, event, isMoveSelectAnno);
    return true;
}

// The actions the caller proposes are not passed on, so the tab makes its list from the point and
// the page alone.
std::optional<std::vector<QAction*>> ZQMainPageViewAnswers::PDFListViewMenuItemsEditingAtPoint(const QPointF& point,
                                                                                              const std::shared_ptr<TPDFPage>& page,
                                                                                              const std::vector<QAction*>&)
{
    return m_tab.PDFListViewMenuItemsEditingAtPoint(point, page);
}

void ZQMainPageViewAnswers::PDFListViewAddAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                      const std::shared_ptr<TPDFPage>& page)
{
    m_tab.PDFListViewAddAnnotations(view, annotations, page);
}

void ZQMainPageViewAnswers::PDFListViewRemoveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                         const std::shared_ptr<TPDFPage>& page)
{
    m_tab.PDFListViewRemoveAnnotations(view, annotations, page);
}

// The new colour is dropped here: the tab rereads the panel's data instead of applying a value it
// was handed.
void ZQMainPageViewAnswers::PDFListViewAnnotationChangeColor(const QColor&, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    m_tab.PDFListViewAnnotationChangeColor(annotation);
}

// The mouse event is dropped; the tab decides from the kind of mouse action and its current tool.
bool ZQMainPageViewAnswers::PDFListViewIsSupportSelecton(QMouseEvent*, int64_t mouseType)
{
    return m_tab.PDFListViewIsSupportSelecton(mouseType);
}

void ZQMainPageViewAnswers::PDFListViewChangedAnnotationType(TPDFListView*, int64_t annotationType)
{
    m_tab.PDFListViewChangedAnnotationType(annotationType);
}

bool ZQMainPageViewAnswers::PDFListViewIsSupportSelectActiveAnnotations(TPDFListView* view)
{
    return m_tab.PDFListViewIsSupportSelectActiveAnnotations(view);
}

bool ZQMainPageViewAnswers::PDFListViewIsSupportClickFormAnnotations(TPDFListView* view)
{
    return m_tab.PDFListViewIsSupportClickFormAnnotations(view);
}

bool ZQMainPageViewAnswers::PDFListViewKeyDownIsContinue(TPDFListView* view, QKeyEvent* event)
{
    return m_tab.PDFListViewKeyDownIsContinue(view, event);
}

void ZQMainPageViewAnswers::PDFListViewCancelKeyDownContinue(TPDFListView* view)
{
    m_tab.PDFListViewCancelKeyDownContinue(view);
}

void ZQMainPageViewAnswers::PDFListViewMeasureCancel(TPDFListView*)
{
    m_tab.hideMeasureFloatingWindows();
}

// A zoom moves whatever floats over the page. The annotation callbacks may not exist yet, but the
// tab's own operation window is moved in either case.
void ZQMainPageViewAnswers::PDFListViewChangedMagnification(TPDFListView* view)
{
    if (ZQAnnotationPopCallbacks* pop = m_tab.annotationPop())
        pop->PDFListViewChangedMagnification(view);
    m_tab.updatePopOperationPopWinodwFrame();
}

// No tool is checked here, so both calls run on each report and have to cope with tools they do
// not serve.
void ZQMainPageViewAnswers::PDFListViewChangedSelectionOrMagnification(TPDFListView*)
{
    // An area dragged out in the area tools brings the area toolbar, as a selection brings the others.
    m_tab.reloadPopUIWindow();
    // In the extract-text tools the area's text goes to the panel.
    m_tab.recognizeSelectedArea();
}

// Without the annotation callbacks the answer is no.
bool ZQMainPageViewAnswers::PDFListViewShowTipView()
{
    ZQAnnotationPopCallbacks* pop = m_tab.annotationPop();
    return pop && pop->PDFListViewShowTipView();
}

void ZQMainPageViewAnswers::PDFListViewMobileAnnotationBegan(const QPointF& point, TPDFListView* view,
                                                             const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
{
    if (ZQAnnotationPopCallbacks* pop = m_tab.annotationPop())
        pop->PDFListViewMobileAnnotationBegan(point, view, annotations);
}

void ZQMainPageViewAnswers::PDFListViewMobileAnnotationEnd(const QPointF& point, TPDFListView* view,
                                                           const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
{
    if (ZQAnnotationPopCallbacks* pop = m_tab.annotationPop())
        pop->PDFListViewMobileAnnotationEnd(point, view, annotations);
}

void ZQMainPageViewAnswers::componentGroupDidSelect(ComponentGroup* chosenIn, std::shared_ptr<ComponentMenuitemProperty> item)
{
    m_tab.componentGroupDidSelectWithGroup(chosenIn, item);
}

// Makes the tab the delegate of a page view. It may run again for another view: the answers object
// and its list are made once and then shared, while the delegate, the observers and the link
// callbacks are set on each call.
void ZQMainViewController::installPageViewAnswers(TPDFListView& view)
{
    if (!m_pageViewAnswers) {
        m_pageViewAnswers = std::make_shared<ZQMainPageViewAnswers>(*this);
        m_pageViewAnswers->group = new ComponentGroup;
        // The tab keeps a second pointer to the same list so that PDFListViewRemoveAnnotations can
        // close it. The answers object stays the owner and deletes it.
        m_groupListMenuGroup = m_pageViewAnswers->group;
    }
    view.setPdfListViewDelegate(m_pageViewAnswers);
    observeAnnotationChanges();
    if (auto* pages = qobject_cast<ZQDocumentPageView*>(&view)) {
        // The view keeps these callbacks and may still call them after the tab is gone. Each one
        // therefore tests this token before it touches `this`.
        const std::weak_ptr<bool> alive = m_alive;
        pages->setLinkAnswers(
            [this, alive](TPDFView* sender, const QString& url) {
                if (!alive.expired())
                    PDFViewDidClickOnLink(sender, url);
            },
            [this, alive](TPDFView* sender, const QString& url) {
                if (!alive.expired())
                    PDFViewPerformURL(sender, url);
            });
        // Turns a pointer to one of the tab's methods into a callback with the same test for a
        // living tab, so that print, reset and scale changes need no lambda of their own.
        const auto answer = [this, alive](void (ZQMainViewController::*method)(TPDFView*)) {
            return [this, alive, method](TPDFView* sender) {
                if (!alive.expired())
                    (this->*method)(sender);
            };
        };
        pages->setViewAnswers(answer(&ZQMainViewController::PDFViewPerformPrint), answer(&ZQMainViewController::PDFViewPerformReset),
                              answer(&ZQMainViewController::PDFViewScaleDidChanged));
    }
}

// --- links and URL actions --------------------------------------------------------------------

void ZQMainViewController::PDFViewDidClickOnLink(TPDFView* view, const std::optional<QString>& url)
{
    // A click with no view or no address is dropped without a word, while PDFViewPerformURL
    // answers a bad address with an alert.
    if (!view || !url || url->isEmpty())
        return;
    // An "smb://" address is a share like any other address: the opener asks before it opens.
    view->openURL(QUrl(*url, QUrl::StrictMode));
}

// Opens an address that parses strictly and names a scheme, and shows an alert for anything else.
// The scheme test matters because a relative address such as "page2.html" is a valid QUrl but
// gives nothing to open on its own. Missing content becomes an empty QUrl, which is invalid and
// ends in the alert too.
void ZQMainViewController::PDFViewPerformURL(TPDFView* view, const std::optional<QString>& content)
{
    const QUrl url = content ? QUrl(*content, QUrl::StrictMode) : QUrl();
    if (view && url.isValid() && !url.scheme().isEmpty()) {
        view->openURL(url);
        return;
    }
    // The alert has a single button, so its answer carries no choice and the callback is empty.
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.informativeText = appLocalizedString(QStringLiteral("The hyperlink is invalid."));
    alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
    alert.window = m_view ? m_view->window() : nullptr;
    orlo::DocumentController::shared().prompts().runAlert(myDocument().get(), alert, [](int) {});
}

// --- annotations added, removed and recoloured ---------------------------------------------------

namespace {
// True while the page still belongs to a document and its index lies inside it; with 5 pages, 0 to
// 4 pass. The largest uint64_t stands for a page that was not found. The handlers below call this
// first, so that what they go on to use has both a document and a valid index.
bool pageOfDocument(const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return false;
    const std::shared_ptr<TPDFDocument> document = page->document();
    const uint64_t index = page->pageIndex();
    return document && index != uint64_t(-1) && index < document->pageCount();
}
}  // namespace

void ZQMainViewController::PDFListViewAddAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                     const std::shared_ptr<TPDFPage>& page)
{
    if (!pageOfDocument(page))
        return;
    // The page has passed pageOfDocument, which refreshAfterAnnotationChange relies on when it
    // uses the page's document.
    refreshAfterAnnotationChange(page);
    if (ZQNAlertTipViewController* banners = m_alertTipViewController.get()) {
        // One form field among the additions is enough to ask for the form banner. The flag has to
        // be set before reloadFormAlert, which would otherwise run with the old value. A null
        // entry casts to null and does not count.
        if (std::any_of(annotations.begin(), annotations.end(),
                        [](const auto& a) { return std::dynamic_pointer_cast<TPDFWidgetAnnotation>(a) != nullptr; }))
            banners->isShowFormAlert = true;
        banners->reloadFormAlert();
        banners->reloadDigitalSignatureAlert();
        banners->reloadRedactAlert();
        // The layout comes last, once the reloads have settled which banners there are to place.
        banners->layoutAlerts();
    }
    if (view && view->toolMode() == 9)
        setRedactApplyEnabled(true);
}

// Mirrors PDFListViewAddAnnotations, but works from what is left in the document: the list of
// removed annotations is not looked at.
void ZQMainViewController::PDFListViewRemoveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                                        const std::shared_ptr<TPDFPage>& page)
{
    if (!pageOfDocument(page))
        return;
    refreshAfterAnnotationChange(page);
    if (ZQNAlertTipViewController* banners = m_alertTipViewController.get()) {
        banners->reloadFormAlert();
        banners->reloadRedactAlert();
        banners->layoutAlerts();
    }
    // An open list is closed with the removal, so nothing can be chosen from it afterwards.
    if (m_groupListMenuGroup && m_groupListMenuGroup->isShown())
        m_groupListMenuGroup->removeGroupView();
    // Losing one annotation does not tell whether a redaction remains, so the pages are searched.
    // The search stops at the first redaction found, and a document without one is read to its end
    // before the apply button is disabled.
    if (view && view->toolMode() == 9) {
        const std::shared_ptr<TPDFDocument> document = page->document();
        bool anyRedaction = false;
        for (uint64_t i = 0; document && i < document->pageCount() && !anyRedaction; ++i)
            if (const auto p = document->pageAtIndex(i); p && p->annotations())
                anyRedaction = std::any_of(p->annotations()->begin(), p->annotations()->end(),
                                           [](const auto& a) { return std::dynamic_pointer_cast<TPDFRedactAnnotation>(a) != nullptr; });
        setRedactApplyEnabled(anyRedaction);
    }
}

void ZQMainViewController::refreshAfterAnnotationChange(const std::shared_ptr<TPDFPage>& page)
{
    // The page's thumbnail is renewed at once, and for this page alone. The left pane waits for
    // the deferred call, which tests the pane again because it may have been replaced in the
    // meantime.
    ZQNThumbnailManager::reloadThumImage(page->document(), {page->pageIndex()});
    // The last of a burst of changes refreshes the left pane.
    restartDeferred(kLeftPaneRefreshName, kLeftPaneRefreshMs, [this] {
        if (m_botaViewController)
            m_botaViewController->refreshIfData();
    });
}

// Does nothing when the toolbar or its apply button is missing. The reload is what brings the
// changed property to the button.
void ZQMainViewController::setRedactApplyEnabled(bool enabled)
{
    if (!m_pdfToolbarController)
        return;
    if (ComponentButton* apply = m_pdfToolbarController->redactToolbar.button(ZQRedactToolbarController::apply)) {
        apply->properties()->isDisabled = !enabled;
        apply->reloadData();
    }
}

void ZQMainViewController::PDFListViewAnnotationChangeColor(const std::shared_ptr<TPDFAnnotation>&)
{
    if (m_rightSideController)
        m_rightSideController->reloadData();
    // The notice names no sender, so observers cannot tell from it which tab the colour changed
    // in.
    orlo::NotificationCenter::defaultCenter().post(kToolbarImageColorChangedName, nullptr);
}

// Kinds 17 to 20 measure and return early: 18 refreshes the measuring values, 19 and 20 also show
// the tip. Any other kind first checks the measurement windows. Kind 0 then puts the tab's tool,
// toolbar and right panel back, while a kind such as 5 leaves them alone.
void ZQMainViewController::PDFListViewChangedAnnotationType(int64_t annotationType)
{
    if (annotationType >= 17 && annotationType <= 20) {
        // The measuring values window comes with the measurement windows; polygons and
        // polylines end on a double click.
        if (annotationType == 19 || annotationType == 20)
            showMessage(appLocalizedString(kMeasureCompleteTip));
        refreshMeasureInfo();
        return;
    }
    // A kind without a measurement window: only a selected measurement keeps one.
    if (m_distanceMeasureInfoWindowController)
        showMeasureFloatingWindowsIfNeed();
    if (annotationType == 0) {
        ZQPDFViewManager& state = *m_viewManager;
        // The state may say hidden while a panel is still there; closing brings the two together
        // before the tool is reset.
        if (!state.showRightSide())
            toggleCloseRightSide();
        // Read before the tool is reset below; afterwards the test could no longer succeed.
        const bool stamp = state.subToolMode() == ZQPDFSubToolMode::stamp || state.subToolMode() == ZQPDFSubToolMode::sign;
        if (state.subToolMode() != ZQPDFSubToolMode::none) {
            state.setSubToolMode(ZQPDFSubToolMode::none);
            if (state.toolMode() == ZQPDFToolsMode::markup)
                state.setMarkup_ContinueEnable(false);
            if (m_pdfToolbarController) {
                m_pdfToolbarController->resetSecondToolbarItems(state.toolMode());
                m_pdfToolbarController->reloadHideNotesItemState();
            }
        }
        // With the setting missing or true the panel is hidden. With it false the panel stays as
        // it was, except after the stamp and signature tools, which hide it regardless.
        if (userDefaultsBool(QStringLiteral("settingsPanelOpenTypeKey")).value_or(true) || stamp)
            state.setShowRightSide(false);
        // Carries out the flag set above: the panel is opened or removed here, not by
        // setShowRightSide.
        refreshToolbarRightViewInfo();
    }
}

// --- may selecting and clicking go on ----------------------------------------------------------

bool ZQMainViewController::PDFListViewIsSupportSelecton(int64_t mouseType) const
{
    // Edit mode with no tool chosen refuses selection for all mouse actions. Tools 37 and 38
    // accept mouse type 0 and refuse the rest. Other states allow it.
    const ZQPDFSubToolMode tool = m_viewManager->subToolMode();
    if (m_viewManager->toolMode() == ZQPDFToolsMode::edit && tool == ZQPDFSubToolMode::none)
        return false;
    if (int64_t(tool) == 37 || int64_t(tool) == 38)
        return mouseType == 0;
    return true;
}

// Asks whether annotations may become active. Without a document there is nothing to restrict, so
// the answer is yes, the opposite of PDFListViewIsSupportClickFormAnnotations.
bool ZQMainViewController::PDFListViewIsSupportSelectActiveAnnotations(TPDFListView* view)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return true;
    // Commenting permission is needed in all modes, and tool mode 6 also needs permission to
    // change the document. A document that allows comments but no changes is thus refused in mode
    // 6 and accepted elsewhere.
    const bool refused = !document->allowsCommenting() || (view->toolMode() == 6 && !document->allowsDocumentChanges());
    if (!refused)
        return true;
    // The prompt's result is not used: this request is refused whatever the user does there, and
    // the permissions are read afresh at the next one.
    openPermissWithUrl(document->documentURL(), [](bool, const QString&) {});
    return false;
}

bool ZQMainViewController::PDFListViewIsSupportClickFormAnnotations(TPDFListView* view)
{
    // A view without a document has no field to click.
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return false;
    if (document->allowsFormFieldEntry())
        return true;
    // As with active annotations, the prompt is opened and the click itself is still refused.
    openPermissWithUrl(document->documentURL(), [](bool, const QString&) {});
    return false;
}

// --- side panes and the page-number bar ----------------------------------------------------------

void ZQMainViewController::addBookmarkForLeftC(const QVariantMap& info)
{
    TPDFListView* view = listView();
    const QVariant result = info.value(QStringLiteral("result"));
    // The notice needs an explicit boolean false. A missing "result" or a value of another type
    // means no notice, and the pages are laid out again in either case.
    if (view && result.isValid() && result.typeId() == QMetaType::Bool && !result.toBool()) {
        // The notice hangs on the view's parent if it has one, centred across the view and 24
        // pixels above its bottom edge.
        QWidget* host = view->parentWidget() ? view->parentWidget() : view;
        ZQNCustomAlertView::showComponentToast(ComponentMessageType::text,
                                               appLocalizedString(QStringLiteral("This page has already been bookmarked.")), host,
                                               QPointF(view->width() / 2.0, view->height() - 24));
    }
    if (view)
        view->layoutDocumentView();
}

void ZQMainViewController::leftSideViewControllerThumbnailHaveChange()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    view->layoutDocumentView();
    reloadLeftPaneSoon();
    // The strip's page count follows pages that came or went.
    if (m_sideBarController)
        m_sideBarController->reloadPageTurner();
    // The empty list clears the active annotations, whose pages may have gone with the change.
    view->updateActiveAnnotations({});
    if (m_contentEditing)
        m_contentEditing->reloadPopUIWindow();
}

void ZQMainViewController::leftSideViewControllerWithAnnotationListControllerDidSelectedChanged()
{
    // The floating toolbar follows the new selection even when no right panel is open.
    reloadPopUIWindow();
    if (!m_rightSideController)
        return;
    // The panel gets its view first, then picks its content, then fills it. The other places that
    // refresh the panel keep this order too.
    m_rightSideController->pdfView = listView();
    m_rightSideController->updateContentViewController();
    m_rightSideController->reloadData();
}

void ZQMainViewController::pageNumberPromptDidUpdateScaleFinish()
{
    syncSplitPDFViewScale();
}
