// The tab follows its page view: the selection opens, chooses or closes the right panel and
// places the floating annotation toolbar; annotation changes redraw the page's thumbnail and
// the side panes once a burst is over; the right panel turns stamps and signatures; push
// buttons print and reset the form.
#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "sidebar/annotationlist/ZQAnnotationListCollectionView.h"
#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQNThumbnail.h"
#include "pages/ZQSplitPDFViewController.h"
#include "panels/ZQPanelValues.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "preferences/UserDefaults.h"
#include "sidebar/ZQBookMarkViewController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQRightSideController.h"
#include "document/ZQNAlertTipViewController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <map>

// What the tab keeps for following its page view.
struct ZQMainFollowState {
    // Filled once by observeAnnotationChanges, which takes a non-empty list as the sign that it
    // has already registered.
    std::vector<std::shared_ptr<orlo::ObserverToken>> observers;
    // Page index to the number of redraws started for it. A page without an entry has had none.
    std::map<int64_t, int> thumbnailRedraws;
};

ZQMainFollowState& ZQMainViewController::follow()
{
    // Made on first use, so a tab that never follows anything carries no state. Const readers such
    // as thumbnailRedrawCount test m_follow themselves, since this call would create it.
    if (!m_follow)
        m_follow = std::make_shared<ZQMainFollowState>();
    return *m_follow;
}

namespace {
bool autoExpandsPanel()
{
    // A preference that was never set counts as on.
    return userDefaultsBool(QStringLiteral("settingsPanelOpenTypeKey")).value_or(true);
}

template <typename Kind>
bool isKind(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // The cast also accepts classes derived from Kind, and a null annotation gives false.
    return std::dynamic_pointer_cast<Kind>(annotation) != nullptr;
}

bool sameDocument(const std::shared_ptr<TPDFDocument>& a, const std::shared_ptr<TPDFDocument>& b)
{
    // Identity, not content: two documents opened from one file are different here.
    return a == b;
}
}  // namespace

// --- the page view's answers that the tab takes ---------------------------------------------------

void ZQMainPageViewAnswers::PDFListViewChangeatioActiveAnnotations(
    TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, bool isRightMenu)
{
    m_tab.PDFListViewChangeatioActiveAnnotations(view, annotations, isRightMenu);
}

void ZQMainPageViewAnswers::PDFListViewMobileAnnotationMove(const QPointF&, TPDFListView*,
                                                            const std::vector<std::shared_ptr<TPDFAnnotation>>&)
{
    // The floating toolbar is placed by the selection, so it is closed while annotations are moved
    // and would otherwise stay at the old spot.
    m_tab.toggleClosePopUIWindow();
}

void ZQMainPageViewAnswers::PDFListViewDidSelectionEnd(TPDFListView* view)
{
    m_tab.PDFListViewDidSelectionEnd(view);
}

void ZQMainPageViewAnswers::PDFListViewChangedToolMode(TPDFListView*, int64_t)
{
    m_tab.reloadPopUIWindow();
}

void ZQMainPageViewAnswers::PDFListViewAnnotationEditModeChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&)
{
    m_tab.reloadPopUIWindow();
}

bool ZQMainPageViewAnswers::PDFListViewMenuValidate(TPDFListView*, QAction*, bool* takesEffect)
{
    // The view validates its own items.
    if (takesEffect)
        *takesEffect = false;
    // Not a refusal: takesEffect has just told the view to disregard this answer.
    return false;
}

bool ZQMainPageViewAnswers::PDFListViewSplitModeShowBar()
{
    return m_tab.viewManager()->splitShowBottomBar();
}

bool ZQMainPageViewAnswers::PDFListViewSyncSplitView()
{
    return m_tab.viewManager()->splitSyncScroll();
}

bool ZQMainPageViewAnswers::PDFListViewHaveDocumentAttribute(const QVariantMap& attribute)
{
    return m_tab.PDFListViewHaveDocumentAttribute(attribute);
}

void ZQMainPageViewAnswers::PDFListViewInkAnnotationInfoChanged(TPDFListView*)
{
    m_tab.reloadRightSideData();
}

void ZQMainPageViewAnswers::PDFListViewAnnotationMeasureInfoChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    m_tab.PDFListViewAnnotationMeasureInfoChange(annotation);
}

void ZQMainPageViewAnswers::PDFListViewAddEditAreaTypeChanged(TPDFListView* view)
{
    // The content editing part may not exist yet, in which case there is no one to tell.
    if (ZQContentEditCallbacks* editing = m_tab.contentEditing())
        editing->PDFListViewAddEditAreaTypeChanged(view);
}

// --- the selection ----------------------------------------------------------------------------------

void ZQMainViewController::reloadRightSideData()
{
    if (m_rightSideController)
        m_rightSideController->reloadData();
}

void ZQMainViewController::PDFListViewChangeatioActiveAnnotations(TPDFListView* view,
                                                                  const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                                  bool isRightMenu)
{
    // One selection change updates the annotation list's count, the floating toolbar, the right
    // panel, the measure information and the alignment items, in that order, and leaves the side
    // panes to a delayed refresh.
    const size_t count = annotations.size();
    if (m_botaViewController)
        if (auto* list = m_botaViewController->findChild<ZQAnnotationListController*>(QString(), Qt::FindDirectChildrenOnly))
            list->annotManager.activeAnnotCount = int64_t(count);
    // With nothing selected any more, the keyboard goes back to the page view.
    if (count == 0 && view)
        view->setFocus();
    reloadPopUIWindow();
    // A selection that comes with the context menu leaves the right panel as it is, so that the
    // panel does not open or close under the menu.
    if (!isRightMenu) {
        ZQPDFViewManager& state = *m_viewManager;
        if (count > 0 && state.isPDFReadMode()) {
            toggleCloseRightSide();
        } else if (count > 0) {
            // With automatic opening on, a mix of kinds closes the panel and a selection made only
            // of redactions leaves it as it was. Anything else opens it: two annotations of one
            // other kind do, while one redaction alone changes nothing.
            if (autoExpandsPanel()) {
                if (annotationsOfDifferentKinds(annotations))
                    state.setShowRightSide(false);
                else if (!std::all_of(annotations.begin(), annotations.end(), isKind<TPDFRedactAnnotation>))
                    state.setShowRightSide(true);
            }
            // A burst of selection changes refreshes the panel once.
            restartDeferred(QStringLiteral("refreshToolbarRightViewInfo"), 150,
                            [this] { refreshToolbarRightViewInfoWhenReleased(); });
        } else {
            // True when neither the page view has an annotation type chosen nor the view manager a
            // sub-tool. A tool that is still chosen keeps its panel open after the selection is
            // gone.
            const bool nothingChosen = view && view->annotationType() == 0 && state.subToolMode() == ZQPDFSubToolMode::none;
            // The condition picks which question is asked. With nothing chosen, or in form mode,
            // the panel closes if automatic opening is on. With a tool still chosen outside form
            // mode, it closes only in read mode.
            if ((nothingChosen || state.toolMode() == ZQPDFToolsMode::form) ? autoExpandsPanel() : state.isPDFReadMode())
                state.setShowRightSide(false);
            // No 150 ms wait on this branch; the refresh is held back only while a mouse button is
            // down.
            refreshToolbarRightViewInfoWhenReleased();
        }
    }
    refreshMeasureInfo(false);
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadFormAlignmentItemsState();
    activeAnnotationsChangedSoon();
}

namespace {

// Runs its task once, in the event loop's next pass after the mouse button that is held now has
// been let go anywhere in the application; lives as long as its parent, or until then.
class AfterMouseRelease : public QObject {
public:
    AfterMouseRelease(QObject* parent, std::function<void()> task) : QObject(parent), m_task(std::move(task))
    {
        // A filter on the application object sees the release whichever widget receives it,
        // including one outside the page view.
        QCoreApplication::instance()->installEventFilter(this);
    }
    // The newest task replaces one still waiting.
    void setTask(std::function<void()> task) { m_task = std::move(task); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The button state must be empty, so letting go of one of two held buttons does not count.
        // The test of m_task keeps the same release, seen again on its way to another object, from
        // scheduling the work twice.
        if (event->type() == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton && m_task) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Without this, a request arriving before the zero timer fires would find this watcher
            // by name and give it a task that nothing would run any more.
            setObjectName(QString());  // no longer found as the one waiting
            // After the release has reached the page view, which ends its drag with it.
            QTimer::singleShot(0, this, [this, task = std::move(m_task)] {
                task();
                // The watcher serves one release and ends itself only after its task has returned.
                deleteLater();
            });
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly; the test of m_task above relies on that.
            m_task = nullptr;
        }
        // The filter only watches: the event goes on to its receiver in every case.
        return false;
    }

private:
    std::function<void()> m_task;
};

}  // namespace

// Changing the right panel can resize the page view, so it is put off while a drag may be under
// way. At most one watcher waits under this name, as a child of m_deferred.
void ZQMainViewController::refreshToolbarRightViewInfoWhenReleased()
{
    static const QString kName = QStringLiteral("rightSideAfterRelease");
    auto* waiting = m_deferred->findChild<AfterMouseRelease*>(kName, Qt::FindDirectChildrenOnly);
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        // The refresh runs right now, so one still waiting would only repeat it. Deleting null
        // does nothing, and a destroyed filter object is removed from the application by Qt.
        delete waiting;
        refreshToolbarRightViewInfo();
        return;
    }
    if (waiting) {
        // Several requests during one drag end in a single refresh after it.
        waiting->setTask([this] { refreshToolbarRightViewInfo(); });
        return;
    }
    auto* watcher = new AfterMouseRelease(m_deferred.get(), [this] { refreshToolbarRightViewInfo(); });
    watcher->setObjectName(kName);
}

void ZQMainViewController::PDFListViewDidSelectionEnd(TPDFListView* view)
{
    // Answers only for the tab's own view and only in tool mode 3; the end of a selection in
    // another view, such as the split one, is ignored.
    if (view && view == listView() && view->toolMode() == 3)
        reloadPopUIWindow();
}

bool ZQMainViewController::PDFListViewHaveDocumentAttribute(const QVariantMap& attribute)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    // True lets the action go on; with no document there is no permission to ask about.
    if (!document)
        return true;
    const QString type = attribute.value(QStringLiteral("type")).toString();
    // Cut and paste change the page and need the commenting permission, while every other type is
    // judged by the copying permission.
    bool allowed = (type == QLatin1String("cut") || type == QLatin1String("paste")) ? document->allowsCommenting()
                                                                                     : document->allowsCopying();
    // A form field asks for more: the permission above has to be there and form entry as well. A
    // paste into an active field therefore needs both commenting and form entry.
    if (allowed && isKind<TPDFWidgetAnnotation>(view->activeAnnotation()))
        allowed = document->allowsFormFieldEntry();
    // A missing permission stops the action only when the status is 1. The unlock is then started
    // and false is returned, so the action itself is not carried out by this call.
    if (allowed || document->permissionsStatus() != 1)
        return true;
    unlockPDFDocument();
    return false;
}

void ZQMainViewController::PDFListViewAnnotationMeasureInfoChange(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // The floating measure windows get the changed annotation itself, while the floating toolbar
    // and the right panel reload from what is selected.
    reloadMeasureFloatingWindows(annotation);
    reloadPopUIWindow();
    reloadRightSideData();
}

bool ZQMainViewController::dispatchAnnotatingItem(const QString& identifier)
{
    // False tells the caller that the item belongs to someone else. For this one identifier the
    // answer is true even if neither toolbar exists.
    if (identifier != kMenuPrefix + QLatin1String("Normal_ShowPopUI"))
        return false;
    // The floating toolbar of the selection shows once, even with the quick-action bar off.
    TPDFListView* view = listView();
    // While the page view is editing content, the content editing toolbar takes the request;
    // otherwise the annotation toolbar does.
    if (view && view->isEditing() && m_contentEditing) {
        m_contentEditing->isShowQuickBar = true;
        m_contentEditing->reloadPopUIWindow();
    } else if (m_annotationPop) {
        m_annotationPop->isShowQuickBar = true;
        m_annotationPop->reloadPopUIWindow();
    }
    return true;
}

// --- notifications and thumbnails -----------------------------------------------------------------

void ZQMainViewController::observeAnnotationChanges()
{
    ZQMainFollowState& state = follow();
    // A second call would deliver every notification twice, so it stops here.
    if (!state.observers.empty())
        return;
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    const std::weak_ptr<bool> alive = m_alive;
    // Wraps a member function so that it runs only while the tab is alive. The registrations below
    // name no sender, so each handler has to check for itself whether the news concerns the tab's
    // document.
    const auto observe = [&](const QString& name, const void* object, void (ZQMainViewController::*handler)(const orlo::Notification&)) {
        state.observers.push_back(std::make_shared<orlo::ObserverToken>(
            center.addObserver(name, object, [this, alive, handler](const orlo::Notification& note) {
                if (!alive.expired())
                    (this->*handler)(note);
            })));
    };
    observe(TPDFListView::kAnnotationsAttributeHasChangeNotification, nullptr, &ZQMainViewController::annotationsAttributeHasChange);
    observe(QString::fromLatin1(TPDFDocumentPageCountChangedNotification), nullptr, &ZQMainViewController::pageCountChangedNotification);
    observe(QString::fromLatin1(TPDFPageDidLoadAnnotationNotification), nullptr, &ZQMainViewController::annotationChangeNotification);
}

void ZQMainViewController::annotationsAttributeHasChange(const orlo::Notification& notification)
{
    // A missing entry, or one of another type, yields a null pointer and ends the handler.
    const auto annotation = notification.userInfo.value(QStringLiteral("object")).value<std::shared_ptr<TPDFAnnotation>>();
    if (!annotation)
        return;
    // The annotation list opens the groups that hold the annotation.
    if (m_botaViewController)
        if (auto* list = m_botaViewController->findChild<ZQAnnotationListController*>(QString(), Qt::FindDirectChildrenOnly)) {
            // While the list is filtered by a search it has separate page models, so the ones of
            // the current mode are opened.
            const ZQAnnotationManager& manager = list->annotManager;
            for (const auto& pageModel : manager.isSearchMode ? manager.searchAnnotPageModels : manager.allPageModes) {
                // Groups already open are passed over, so the list reloads only when one of them
                // really changes.
                if (!pageModel || pageModel->isExpand)
                    continue;
                const bool holds = std::any_of(pageModel->annotationModels.begin(), pageModel->annotationModels.end(),
                                               [&annotation](const auto& info) { return info && info->annotation == annotation; });
                if (holds) {
                    pageModel->isExpand = true;
                    if (list->collectionView)
                        list->collectionView->reloadData();
                }
            }
        }
    const std::shared_ptr<TPDFPage> page = annotation->page();
    TPDFListView* view = listView();
    // Everything below concerns only the document shown in this tab; a change in another document
    // stops here.
    if (!page || !sameDocument(page->document(), view ? view->document() : nullptr))
        return;
    // These keys change over and over during a drag. A change of bounds without didEnd is not
    // final and redraws no thumbnail; the same key with didEnd, or any key outside this list, is
    // final.
    static const QStringList geometric = {"bounds", "startPoint", "endPoint", "paths"};
    const bool final = notification.userInfo.value(QStringLiteral("didEnd")).toBool()
                       || !geometric.contains(notification.userInfo.value(QStringLiteral("keyPath")).toString());
    // The index is unsigned, with the highest value standing for no page. The second bound keeps
    // the cast to int64_t from turning a huge value negative.
    const uint64_t index = page->pageIndex();
    if (final && index != uint64_t(-1) && index <= uint64_t(INT64_MAX)) {
        reloadThumDataWithPageIndex(int64_t(index));
        restartDeferred(QStringLiteral("reloadPopUIWindow"), kPopReloadMs, [this] { reloadPopUIWindow(); });
        // With no side pane chosen there is nothing to bring up to date.
        if (m_viewManager->pdfSideBarType() != ZQPDFSidebarType::none)
            activeAnnotationsChangedSoon();
    }
    // A reply's text is shown only in the comments list, which an undo or a redo of it has to
    // make again.
    if (annotation->replyAnnotationType() != 0)
        refreshAfterAnnotationChange(page);
    // The right panel shows values of stamps and signatures that can change from outside it, as
    // when a turn is undone. The named delay gathers a run of such changes into one reload.
    if ((isKind<TPDFStampAnnotation>(annotation) || isKind<TPDFSignatureAnnotation>(annotation)) && m_rightSideController)
        restartDeferred(QStringLiteral("rightSideReloadData"), kRightSideReloadMs, [this] { reloadRightSideData(); });
}

void ZQMainViewController::pageCountChangedNotification(const orlo::Notification& notification)
{
    // Only a visible bookmarks pane has anything to reload.
    if (!m_botaViewController || m_botaViewController->leftsideType != ZQPDFSidebarType::bookmark)
        return;
    const std::shared_ptr<TPDFDocument>& shown = m_botaViewController->currentDocument;
    // The sender is compared by address with the document the pane shows, so page changes in other
    // documents leave the bookmarks alone.
    if (shown && notification.object == shown.get())
        m_botaViewController->bookmarkViewC()->reloadBookmarks();
}

void ZQMainViewController::annotationChangeNotification(const orlo::Notification& notification)
{
    if (!m_botaViewController || m_botaViewController->leftsideType != ZQPDFSidebarType::annotation)
        return;
    // Posted synchronously by the kit with the annotation it has just loaded.
    const auto* annotation = static_cast<const TPDFAnnotation*>(notification.object);
    // The sender is a plain pointer that is used only during this call; nothing of it is kept for
    // the delayed refresh below.
    const std::shared_ptr<TPDFPage> page = annotation ? annotation->page() : nullptr;
    TPDFListView* view = listView();
    if (!page || !sameDocument(page->document(), view ? view->document() : nullptr))
        return;
    // Loading a page can post one notification for each annotation. All of them restart the same
    // named wait, so the pane is refreshed once, and the pane is checked again because it may have
    // gone in the meantime.
    restartDeferred(kLeftPaneRefreshName, kLeftPaneRefreshMs, [this] {
        if (m_botaViewController)
            m_botaViewController->refreshIfData();
    });
}

// The page number is part of the timer's name: two requests for page 4 in quick succession redraw
// it once, while requests for pages 4 and 5 wait side by side.
void ZQMainViewController::reloadThumDataWithPageIndex(int64_t pageIndex)
{
    // Requests for other pages do not cancel this one.
    restartDeferred(QStringLiteral("reloadIfThumDataWithPageIndex:%1").arg(pageIndex), kThumbnailReloadMs,
                    [this, pageIndex] { reloadIfThumDataWithPageIndex(pageIndex); });
}

void ZQMainViewController::reloadIfThumDataWithPageIndex(int64_t pageIndex)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    // Pages may have been removed while the request was waiting, so the range is checked now. The
    // negative test comes first because the unsigned cast would turn -1 into a huge number.
    if (!document || pageIndex < 0 || uint64_t(pageIndex) >= document->pageCount())
        return;
    ++follow().thumbnailRedraws[pageIndex];
    const std::weak_ptr<bool> alive = m_alive;
    // The image may arrive later, so the callback checks the tab again and looks at the pane that
    // is shown by then. Only the thumbnail pane is reloaded.
    ZQNThumbnail(document, pageIndex).removeCacheImage(true, [this, alive](const QImage&, const std::shared_ptr<TPDFPage>&) {
        if (!alive.expired() && m_botaViewController && m_botaViewController->leftsideType == ZQPDFSidebarType::thumbnail)
            m_botaViewController->reloadIfData();
    });
}

void ZQMainViewController::reloadIfThumDatasWithPageIndexs(const std::set<uint64_t>& pageIndexes)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    // An empty set stands for the whole document: with three pages it becomes 0, 1 and 2.
    std::set<uint64_t> pages = pageIndexes;
    if (pages.empty())
        for (uint64_t i = 0; i < document->pageCount(); ++i)
            pages.insert(i);
    ZQNThumbnailManager::reloadThumImage(document, pages);
    reloadLeftPaneSoon();
}

int ZQMainViewController::thumbnailRedrawCount(int64_t pageIndex) const
{
    // Read straight from m_follow, so asking for a count does not create the state.
    if (!m_follow)
        return 0;
    const auto found = m_follow->thumbnailRedraws.find(pageIndex);
    return found == m_follow->thumbnailRedraws.end() ? 0 : found->second;
}

void ZQMainViewController::runDeferredNow()
{
    // Each waiting refresh is due at once; those it asks for in turn run too. The delays are put
    // back once nothing waits.
    std::map<QPointer<QTimer>, int> delays;
    // The limit ends the loop even if the refreshes keep asking for each other without end.
    for (int round = 0; round < 100; ++round) {
        bool waiting = false;
        for (QTimer* timer : m_deferred->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The deferred refreshes are known by their names; an unnamed timer belongs to
            // something else and keeps its own time.
            if (timer->objectName().isEmpty() || !timer->isActive())
                continue;
            waiting = true;
            // emplace keeps the first entry, so a timer of 150 ms is remembered as 150 even when a
            // later round finds it with the interval 0 set below.
            delays.emplace(timer, timer->interval());
            if (timer->interval() != 0)
                timer->start(0);
        }
        if (!waiting)
            break;
        // Lets the zero timers fire, for up to about 5 ms a round. AllEvents includes user input,
        // so other handlers of the application can run from inside this call.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // A timer destroyed in the meantime has a null pointer and is skipped.
    for (const auto& [timer, delay] : delays)
        if (timer)
            timer->setInterval(delay);
}

// --- the left pane's answers ---------------------------------------------------------------------

void ZQMainViewController::changeSelectePageLeftSideViewController(int64_t pageIndex)
{
    TPDFListView* view = listView();
    // The page already shown is not asked for again, which would move the reader's scroll position
    // within it.
    if (view && pageIndex != view->currentPageIndex())
        view->goToPageIndex(pageIndex, true);
}

bool ZQMainViewController::thumnailViewControllerIsNoSupportRotatePage() const
{
    const TPDFListView* view = listView();
    return view && view->isEditing();
}

// --- the right panel's requests ---------------------------------------------------------------------

int64_t ZQMainViewController::turnedRotation(int64_t rotation, int64_t delta)
{
    // Adding 180 before the reduction and taking it off after moves the wrap point by half a turn.
    // If reducedDegrees answers 0 to 359, the result lies between -180 and 179: 90 turned by 90
    // gives 360, reduced to 0, and so -180.
    return TPDFAnnotation::reducedDegrees(rotation + delta + 180) - 180;
}

void ZQMainViewController::zqRightSideControllerRotateLeft(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                           TPDFListView* view)
{
    turnStampsAndSignatures(annotations, view, -90);
}

void ZQMainViewController::zqRightSideControllerRotateRight(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                            TPDFListView* view)
{
    turnStampsAndSignatures(annotations, view, 90);
}

void ZQMainViewController::turnStampsAndSignatures(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view,
                                                   int64_t delta)
{
    TPDFListView* shown = listView();
    const std::shared_ptr<TPDFDocument> document = shown ? shown->document() : nullptr;
    // Once the owner password has unlocked the document, the same turn again.
    const std::weak_ptr<bool> alive = m_alive;
    // A true answer means the turn has been handed to the callback, so this call stops before
    // changing anything. The callback asks for listView() again and does not keep the view
    // pointer, which may be gone by the time the password is entered.
    if (document && checkPermissionThen(PermissionKind::documentChanges, [this, alive, annotations, delta](bool, const QString&) {
            if (!alive.expired())
                turnStampsAndSignatures(annotations, listView(), delta);
        }))
        return;
    std::vector<std::shared_ptr<TPDFAnnotation>> stamps, signatures;
    // Annotations of other kinds in the selection are left out and keep their rotation.
    for (const auto& annotation : annotations) {
        if (isKind<TPDFStampAnnotation>(annotation))
            stamps.push_back(annotation);
        else if (isKind<TPDFSignatureAnnotation>(annotation))
            signatures.push_back(annotation);
    }
    if (view) {
        // Stamps first, then signatures, each kind redrawn with a single call after all of its
        // rotations are set.
        for (const auto* list : {&stamps, &signatures}) {
            for (const auto& annotation : *list)
                annotation->updateAnnotationRotation(turnedRotation(annotation->annotationRotation(), delta));
            view->setNeedsDisplayMultiAnnotations(*list);
        }
    }
    if (!shown)
        return;
    // Undo turns the same annotations back, and registers the redo itself.
    QPointer<TPDFListView> target = view;
    // The annotations are captured by value, so the undo step keeps them alive. A turn of 90 is
    // undone by the same method with -90, which registers 90 again in its turn.
    shown->undoManager().registerUndo(this, [this, alive, annotations, target, delta] {
        if (!alive.expired())
            turnStampsAndSignatures(annotations, target, -delta);
    });
}

void ZQMainViewController::zqRightSideControllerDidContendVCUpdated()
{
    reloadPopUIWindow();
}

void ZQMainViewController::zqRightSideControllerDidAnnotationInfoUpdated()
{
    reloadPopUIWindow();
}

// --- the kit view's actions --------------------------------------------------------------------------

void ZQMainViewController::PDFViewPerformPrint(TPDFView*)
{
    // An edit still open in the page view is committed first, so that the printout includes it.
    commitContentEditing();
    if (const std::shared_ptr<ZQMainDocument> owner = myDocument())
        owner->runPrintPanel();
}

void ZQMainViewController::PDFViewPerformReset(TPDFView* view)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    // A signed field is reset too, and its signature goes with its value: only when the user
    // agreed, asked as the commands that take signed pages out ask. Cancel leaves every field.
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    const std::weak_ptr<bool> alive = m_alive;
    // The question may be answered after the view has closed, so it is held by a pointer that
    // clears itself.
    QPointer<TPDFView> shown = view;
    // The names serve twice: the prompt receives them, and whether there are any decides later if
    // the signatures must be verified again.
    const QStringList signatures = SignatureWidgetTools::signedFieldNames(document);
    ZQSignatureRewritePrompt::askBeforeRemoving(
        orlo::DocumentController::shared().prompts(), owner.get(), appLocalizedString(QStringLiteral("Reset Form")),
        signatures,
        [this, alive, shown, document, signaturesGo = !signatures.isEmpty()](bool agreed) {
            // By the time of the answer the view may be gone or may show another document. The
            // fields are then left alone, since the agreement was given for this document.
            if (agreed && !alive.expired() && shown && shown->document() == document)
                resetEveryField(*shown, signaturesGo);
        },
        ZQSignatureRewritePrompt::Removed::fromFields);
}

void ZQMainViewController::resetEveryField(TPDFView& shown, bool signaturesGo)
{
    // The pointer form of dynamic_cast below gives null for a view of another class, where the
    // reference form would throw.
    TPDFView* view = &shown;
    const std::shared_ptr<TPDFDocument> document = view->document();
    if (!document)
        return;
    // The button has asked for it: every field goes back to its default, without the question
    // the Reset Form command asks first. All of it is one undo step, which marks the tab edited.
    orlo::UndoManager* undo = nullptr;
    // A view that is not a TPDFListView offers no undo manager here; its fields are reset all the
    // same, without an undo step.
    if (auto* pages = dynamic_cast<TPDFListView*>(view))
        undo = &pages->undoManager();
    // The group stays open until endUndoGrouping below, so no early return may be added in
    // between.
    if (undo)
        undo->beginUndoGrouping();
    // First in the step, so that its undo comes after the fields are back.
    if (undo)
        followResetInUndo(*undo, document, signaturesGo);
    for (uint64_t i = 0; i < document->pageCount(); ++i)
        if (const std::shared_ptr<TPDFPage> page = document->pageAtIndex(i); page && page->annotations())
            for (const auto& annotation : *page->annotations())
                if (const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation)) {
                    // The state has to be taken before reset(), because it is what the recorded
                    // edit goes back to.
                    const auto before = field->editState();
                    field->reset();
                    view->recordAnnotationEdit(field, before);
                }
    if (undo) {
        undo->setActionName(appLocalizedString(QStringLiteral("Reset Form")));
        undo->endUndoGrouping();
    }
    view->setNeedsDisplayAnnotationViewForVisiblePages();
    // Comes after the loop, so the alert, the thumbnails and the signature check see the fields as
    // they are now.
    showResetFields(document, signaturesGo);
}

void ZQMainViewController::followResetInUndo(orlo::UndoManager& undo, const std::shared_ptr<TPDFDocument>& document,
                                             bool signaturesGo)
{
    const std::weak_ptr<bool> alive = m_alive;
    // A weak pointer keeps the undo stack from holding a closed document in memory.
    const std::weak_ptr<TPDFDocument> weakDocument = document;
    undo.registerUndo(this, [this, alive, weakDocument, signaturesGo, &undo] {
        const std::shared_ptr<TPDFDocument> shown = weakDocument.lock();
        if (alive.expired() || !shown)
            return;
        // Registering again while the step is being undone gives the redo its own follow-up, and
        // the redo does the same for the next undo, so the views stay in step however often the
        // user goes back and forth.
        followResetInUndo(undo, shown, signaturesGo);
        // The thumbnails drawn of the reset fields go at once (this runs after the fields are
        // back); the signatures are verified once the whole step is undone or redone.
        showResetFields(shown, false);
        // False was passed above so that nothing is verified in the middle of the step. The zero
        // timer waits for the event loop, when every field of the group has its final value.
        if (signaturesGo)
            QTimer::singleShot(0, m_deferred.get(), [this, alive] {
                if (!alive.expired())
                    verifyDigitalSignatures();
            });
    });
}

void ZQMainViewController::showResetFields(const std::shared_ptr<TPDFDocument>& document, bool signaturesGo)
{
    // The document is dereferenced below, so it must not be null; both callers have checked it.
    if (m_alertTipViewController) {
        m_alertTipViewController->reloadDigitalSignatureAlert();
        m_alertTipViewController->layoutAlerts();
    }
    // Fields can lie on any page, so the whole document's cache is cleared and not single images.
    ZQNThumbnailManager::clearCache(*document);
    reloadLeftPaneSoon();
    // The Signatures pane and banner no longer show the signatures the fields gave up.
    if (signaturesGo)
        verifyDigitalSignatures();
}

void ZQMainViewController::PDFViewScaleDidChanged(TPDFView* view)
{
    reloadPopUIWindow();
    // Past this point the scale is passed on to the split view, which needs synchronised scrolling
    // switched on and a split view to exist.
    if (!view || !m_viewManager->splitSyncScroll() || !m_splitPDFController)
        return;
    // The two flags say which side leads. The first change here only claims the lead, and the ones
    // after it copy the scale to the other view. While inPDFFirst is set without outPDFFirst, the
    // split view leads and its scale is not sent back, which would make the two views answer each
    // other.
    ZQSplitPDFViewController& split = *m_splitPDFController;
    if (!split.inPDFFirst && !split.outPDFFirst) {
        split.outPDFFirst = true;
    } else if (split.outPDFFirst) {
        if (TPDFView* other = split.pdfView())
            other->setScaleFactor(view->scaleFactor());
    }
    // Each change restarts the wait: with changes at 0, 100 and 200 ms, pdfUpdatedFinish runs
    // once, at about 550 ms.
    restartDeferred(QStringLiteral("pdfUpdatedFinish"), 350, [this] { pdfUpdatedFinish(); });
}
