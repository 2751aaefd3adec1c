/*
 * Decides when the app's one toolbar appears for a tab's page view, fills it and keeps it in
 * place. Selection reports enter at reloadPopUIWindow, which closes the toolbar or passes the
 * annotations on to be sorted into a mode, shown and wired to callbacks. Page movement takes
 * another path: the follower gathers events and scroll bar signals into one re-placement per event
 * loop pass. The frame is shared between tabs, so closing or following first asks isShown whether
 * it sits over this view's window.
 */
#include "popbar/ZQAnnotationPopCallbacks.h"

#include "pdfview/TPDFListView.h"
#include "view/TPDFScrollView.h"
#include "platform/NotificationCenter.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"
#include "preferences/UserDefaults.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"

#include "cards/ComponentCSelector.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString kShowQuickActionBarKey = QStringLiteral("settingsShowQuickActionBarKey");
const QString kToolbarImageColorChanged = QStringLiteral("ToolbarImageColorChangedNotificationName");

// A setting that was never stored counts as on.
bool showQuickActionBar() { return userDefaultsBool(kShowQuickActionBarKey).value_or(true); }

QWidget* toolbarHost(TPDFListView* view) { return view ? view->window() : nullptr; }

class Follower : public QObject {
public:
    explicit Follower(std::function<void()> follow) : m_follow(std::move(follow)) {}
    // After the view has handled the change and laid out its pages anew; once per pass.
    void schedule()
    {
        // A scroll can bring a value change, a range change and a paint together; the first one
        // queues the call and the others are dropped.
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the call, so that a change caused by the placement itself can be
            // scheduled again.
            m_pending = false;
            m_follow();
        });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Paint)
            schedule();
        // The filter only watches; returning true would keep the event from the view.
        return false;
    }

private:
    std::function<void()> m_follow;
    bool m_pending = false;
};

}  // namespace

ZQAnnotationPopCallbacks::ZQAnnotationPopCallbacks(TPDFListView* view, ZQAnnotationPopHost owner)
    : listView(view), host(std::move(owner))
{
    if (!view)
        return;
    // The bare this is enough because m_follower owns the follower, which ends together with this
    // object.
    auto follower = std::make_unique<Follower>([this] { updateAnnotationsPopWinodwFrame(); });
    Follower* follow = follower.get();
    view->installEventFilter(follow);
    // Scrolling and zooming move the pages under a toolbar that stays put otherwise.
    if (QAbstractScrollArea* scroll = view->documentView()) {
        // A scroll area paints its content on the viewport, which gets its own events, so a filter
        // on the view alone would miss them.
        scroll->viewport()->installEventFilter(follow);
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
            QObject::connect(bar, &QScrollBar::valueChanged, follow, [follow] { follow->schedule(); });
            QObject::connect(bar, &QScrollBar::rangeChanged, follow, [follow] { follow->schedule(); });
        }
    }
    m_follower = std::move(follower);
}

bool ZQAnnotationPopCallbacks::isShown() const
{
    return ZQNAnnotationPopToolbarWindow::isShownOn(toolbarHost(listView));
}

void ZQAnnotationPopCallbacks::closeAnnotationPopWindow()
{
    // Only a frame over this tab's window is hidden, but the pop-overs are closed in either case.
    if (isShown())
        ZQNAnnotationPopToolbarWindow::shared()->hide();
    ZQNPopAnnotationViewController::shared()->closePopovers();
}

void ZQAnnotationPopCallbacks::reloadPopUIWindow()
{
    TPDFListView* view = listView;
    const List annotations = view ? view->activeAnnotations() : List{};
    // The first annotation's page stands for the whole selection; an empty list, a null first
    // entry or an annotation without a page leaves it null and closes the toolbar.
    const std::shared_ptr<TPDFPage> page = annotations.empty() || !annotations.front() ? nullptr : annotations.front()->page();
    const QRectF inView =
        page ? view->convertRectFromPage(TPDFListView::selectionMultipleBoundsWithAnnotations(annotations), page) : QRectF();
    if (!page || !inView.intersects(QRectF(view->rect())))
        closeAnnotationPopWindow();
    else
        reloadPopUIActiveAnnotationsWithActiveAnnotations(annotations);
    // Asked last, so that an open menu also hides a toolbar the lines above have just shown.
    if (host.isMenuShown && host.isMenuShown())
        closeAnnotationPopWindow();
}

void ZQAnnotationPopCallbacks::reloadPopUIActiveAnnotationsWithActiveAnnotations(const List& annotations)
{
    TPDFListView* view = listView;
    const ZQNAnnotationPopMode mode(annotations);
    const bool drawing = view && (view->isClickDoubleCreatLine() || view->clickPolylineAnnotation() ||
                                  view->clickPolygonAnnotation());
    if (!view || mode.popType() == ListViewPopType::none || drawing || !(showQuickActionBar() || isShowQuickBar)) {
        closeAnnotationPopWindow();
        return;
    }
    ZQNAnnotationPopToolbarWindow* window = ZQNAnnotationPopToolbarWindow::shared();
    window->annotationPopMode = mode;
    // A frame that is hidden, sits over another window or is tied to another view of the same
    // window is attached anew; otherwise it is only refilled and moved.
    if (!isShown() || window->positioningView != view) {
        window->setPositioningView(view);
        window->attachTo(toolbarHost(view));
    }
    // The exemption is used up once the toolbar is shown; a reload that ended in the early return
    // above leaves it set.
    isShowQuickBar = false;

    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();
    bar->listView = view;
    bar->reloadPagination();
    bar->annotationPopMode = mode;
    bar->reloadData();
    bar->isOpenPane = host.isRightSideShown && host.isRightSideShown();
    if (bar->paneSelectorItem && bar->paneSelectorItem->properties()) {
        bar->paneSelectorItem->properties()->state = ComponentState::normal;
        bar->paneSelectorItem->reloadData();
    }
    // Placed after the bar is filled, because the placement first adjusts the frame to its
    // content.
    window->updatePosition(view);

    // The toolbar outlives every tab: its callbacks reach this tab weakly.
    const std::weak_ptr<ZQAnnotationPopCallbacks> weak = weak_from_this();
    // The callback keeps its own copy of the list, so the refresh covers the annotations the
    // toolbar was filled for, even if the selection has changed since.
    bar->updatePDFViewCallback = [weak, annotations = mode.annotations()] {
        if (const auto self = weak.lock())
            self->refreshAfterQuickAction(annotations);
    };
    bar->paneCallback = [weak](bool open) {
        if (const auto self = weak.lock(); self && self->host.setRightSideShown)
            self->host.setRightSideShown(open);
    };
    // Answers false when the tab is gone or has no check; the continuation is then dropped without
    // being called.
    bar->hasPermissionCallback = [weak](std::function<void()> continuation) {
        const auto self = weak.lock();
        return self && self->host.hasPermission && self->host.hasPermission(std::move(continuation));
    };
    if (host.showGuide)
        host.showGuide();
}

void ZQAnnotationPopCallbacks::refreshAfterQuickAction(const List& annotations)
{
    // Set before the host and the view are told, so that a reload they cause already passes the
    // setting test.
    isShowQuickBar = true;
    if (host.reloadRightSide)
        host.reloadRightSide();
    if (listView)
        listView->setNeedsDisplayMultiAnnotations(annotations);
    orlo::NotificationCenter::defaultCenter().post(kToolbarImageColorChanged);
}

void ZQAnnotationPopCallbacks::updateAnnotationsPopWinodwFrame()
{
    if (listView && isShown())
        ZQNAnnotationPopToolbarWindow::shared()->updatePosition(listView);
}
