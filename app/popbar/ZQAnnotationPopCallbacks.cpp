#include "popbar/ZQAnnotationPopCallbacks.h"

#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"
#include "preferences/UserDefaults.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"

#include "cards/ComponentCSelector.h"

namespace {

const QString kShowQuickActionBarKey = QStringLiteral("settingsShowQuickActionBarKey");
const QString kToolbarImageColorChanged = QStringLiteral("ToolbarImageColorChangedNotificationName");

bool showQuickActionBar() { return userDefaultsBool(kShowQuickActionBarKey).value_or(true); }

QWidget* toolbarHost(TPDFListView* view) { return view ? view->window() : nullptr; }

}  // namespace

ZQAnnotationPopCallbacks::ZQAnnotationPopCallbacks(TPDFListView* view, ZQAnnotationPopHost owner)
    : listView(view), host(std::move(owner))
{
}

bool ZQAnnotationPopCallbacks::isShown() const
{
    return ZQNAnnotationPopToolbarWindow::isShownOn(toolbarHost(listView));
}

void ZQAnnotationPopCallbacks::closeAnnotationPopWindow()
{
    if (isShown())
        ZQNAnnotationPopToolbarWindow::shared()->hide();
    ZQNPopAnnotationViewController::shared()->closePopovers();
}

void ZQAnnotationPopCallbacks::reloadPopUIWindow()
{
    TPDFListView* view = listView;
    const List annotations = view ? view->activeAnnotations() : List{};
    const std::shared_ptr<TPDFPage> page = annotations.empty() || !annotations.front() ? nullptr : annotations.front()->page();
    const QRectF inView =
        page ? view->convertRectFromPage(TPDFListView::selectionMultipleBoundsWithAnnotations(annotations), page) : QRectF();
    if (!page || !inView.intersects(QRectF(view->rect())))
        closeAnnotationPopWindow();
    else
        reloadPopUIActiveAnnotationsWithActiveAnnotations(annotations);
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
    if (!isShown() || window->positioningView != view) {
        window->setPositioningView(view);
        window->attachTo(toolbarHost(view));
    }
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
    window->updatePosition(view);

    // The toolbar outlives every tab: its callbacks reach this tab weakly.
    const std::weak_ptr<ZQAnnotationPopCallbacks> weak = weak_from_this();
    bar->updatePDFViewCallback = [weak, annotations = mode.annotations()] {
        if (const auto self = weak.lock())
            self->refreshAfterQuickAction(annotations);
    };
    bar->paneCallback = [weak](bool open) {
        if (const auto self = weak.lock(); self && self->host.setRightSideShown)
            self->host.setRightSideShown(open);
    };
    bar->hasPermissionCallback = [weak](std::function<void()> continuation) {
        const auto self = weak.lock();
        return self && self->host.hasPermission && self->host.hasPermission(std::move(continuation));
    };
    if (host.showGuide)
        host.showGuide();
}

void ZQAnnotationPopCallbacks::refreshAfterQuickAction(const List& annotations)
{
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
