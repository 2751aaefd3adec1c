/*
 * Holds the app's single toolbar frame and works out where it goes. The frame is made on first use
 * around the shared controller's view, and both are released at quit. Placement takes the bounds
 * of the mode's annotations from page to view to host window coordinates and leaves the geometry
 * to placement, so annotationPopMode must be set before updatePosition is called.
 */
#include "popbar/ZQNAnnotationPopToolbarWindow.h"

#include "pdfview/TPDFListView.h"
#include "popbar/ZQNPopAnnotationViewController.h"

#include "annotations/TPDFAnnotation.h"

#include <QApplication>

namespace {
QPointer<ZQNAnnotationPopToolbarWindow>& sharedInstance()
{
    // A QPointer turns null when a parent window deletes the frame as its child, so shared() then
    // makes a new one.
    static QPointer<ZQNAnnotationPopToolbarWindow> instance;
    return instance;
}
}  // namespace

ZQNAnnotationPopToolbarWindow* ZQNAnnotationPopToolbarWindow::shared()
{
    QPointer<ZQNAnnotationPopToolbarWindow>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNAnnotationPopToolbarWindow;
        // With the frame as context the connection ends with it, so a later frame does not add a
        // second one.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

bool ZQNAnnotationPopToolbarWindow::isShownOn(const QWidget* window)
{
    const QPointer<ZQNAnnotationPopToolbarWindow>& instance = sharedInstance();
    // isHidden looks at the frame itself: it still counts as shown while its parent window is not
    // visible.
    return instance && window && instance->parentWidget() == window && !instance->isHidden();
}

void ZQNAnnotationPopToolbarWindow::releaseShared()
{
    // The frame goes before the controller whose view it was built around.
    delete sharedInstance().data();
    ZQNPopAnnotationViewController::releaseShared();
}

ZQNAnnotationPopToolbarWindow::ZQNAnnotationPopToolbarWindow(QWidget* parent)
    : ZQPopToolbarFrame(ZQNPopAnnotationViewController::shared()->view(), QSize(kDefaultWidth, kDefaultHeight), parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ZQNAnnotationPopToolbarWindow::setPositioningView(TPDFListView* view)
{
    positioningView = view;
    QPointer<ZQNAnnotationPopToolbarWindow> self(this);
    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();
    // The controller keeps these callbacks and may outlive the frame, hence the guarded pointer.
    bar->closeWindowCallback = [self] {
        if (self)
            self->detach();
    };
    bar->frameCallback = [self] {
        if (self && self->positioningView)
            self->updatePosition(self->positioningView);
    };
}

bool ZQNAnnotationPopToolbarWindow::canBecomeKeyWindow() const
{
    const ListViewPopType type = annotationPopMode.popType();
    return type == ListViewPopType::link || type == ListViewPopType::formField || type == ListViewPopType::radioButton;
}

void ZQNAnnotationPopToolbarWindow::detach()
{
    hide();
    ZQNPopAnnotationViewController::shared()->closePopovers();
}

std::optional<QPointF> ZQNAnnotationPopToolbarWindow::placement(const QRectF& selection, const QRectF& view,
                                                                const QSizeF& size)
{
    if (!selection.intersects(view))
        return std::nullopt;
    // For a 400 by 44 toolbar in an 800 by 600 view at the origin, a selection centred at x 70
    // with its top at 100 gives -130 and 48; x is then moved to 0. With the top at 30, y would be
    // -22, so the toolbar goes 8 below the selection.
    qreal x = selection.center().x() - size.width() / 2;
    qreal y = selection.top() - kGap - size.height();
    if (y < view.top())
        y = selection.bottom() + kGap;
    if (x < view.left())
        x = view.left();
    // As the last step, the right edge wins: a 400 wide toolbar in a 300 wide view ends at x -100.
    if (x + size.width() > view.right())
        x = view.right() - size.width();
    return QPointF(x, y);
}

void ZQNAnnotationPopToolbarWindow::updatePosition(TPDFListView* pdfView)
{
    const std::shared_ptr<TPDFAnnotation>& first = annotationPopMode.annotation();
    const std::shared_ptr<TPDFPage> page = first ? first->page() : nullptr;
    if (!pdfView || !page)
        return;
    setFocusPolicy(canBecomeKeyWindow() ? Qt::StrongFocus : Qt::NoFocus);
    QWidget* host = parentWidget() ? parentWidget() : pdfView->window();
    // mapTo needs an ancestor of the view, so the frame must already be attached to the view's own
    // window.
    const QPointF offset = pdfView->mapTo(host, QPoint(0, 0));
    const QRectF selection =
        pdfView->convertRectFromPage(TPDFListView::selectionMultipleBoundsWithAnnotations(annotationPopMode.annotations()), page)
            .translated(offset);
    // The size must be settled first, since centring and edge limits depend on it.
    adjustSize();
    if (const auto at = placement(selection, QRectF(pdfView->rect()).translated(offset), QSizeF(size())))
        move(qRound(at->x()), qRound(at->y()));
    update();
    ZQNPopAnnotationViewController::shared()->updateUILanguage();
}
