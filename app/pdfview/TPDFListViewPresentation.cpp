/*
 * Runs the slide show side of a page view through free functions that keep their state in named
 * child objects of the view: the pen canvas, the transition controller and the autohide timer. The
 * canvas has to be created before the pen functions have an effect, while the controller and the
 * timer are made when first needed. A page turn checks that the page exists, prepares the
 * animation, turns the page, plays the animation and then restarts the timer. When that timer runs
 * out in a presentation, the pointer is hidden for the whole application until the mouse moves.
 */
#include "pdfview/TPDFListViewPresentation.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQPageLabels.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/SKTransitionController.h"
#include "view/ZQDrawView.h"
#include "shell/ZQInteractionModeProtocol.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// These names are the keys by which the objects are found again among the view's direct children.
// An object created without its name would be made anew on the next call.
const QString kDrawViewName = QStringLiteral("presentationDrawView");
const QString kTransitionControllerName = QStringLiteral("transitionController");
const QString kAutohideTimerName = QStringLiteral("presentationAutohideTimer");

// Keeps the canvas over the whole view as the view changes size.
class FollowSize : public QObject {
public:
    // Parented to the canvas and not to the view, so the filter goes away together with the widget
    // it resizes.
    FollowSize(QWidget* view, QWidget* follower) : QObject(follower), m_follower(follower)
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_follower->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the view handle its own resize as well.
        return false;
    }

private:
    QWidget* m_follower;
};

// Shows the pointer again at the first mouse move.
class PointerHider : public QObject {
public:
    // One slot for the whole application, matching the override cursor, which is application-wide
    // too. Null means the pointer is not hidden by this class.
    static PointerHider*& current()
    {
        static PointerHider* hider = nullptr;
        return hider;
    }
    static void hide()
    {
        // Override cursors form a stack: a second push would need a second restore, and one mouse
        // move would then leave the pointer blank.
        if (current())
            return;
        current() = new PointerHider;
        QApplication::setOverrideCursor(Qt::BlankCursor);
        qApp->installEventFilter(current());
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
            QApplication::restoreOverrideCursor();
            // The slot is emptied at once, so isPointerHidden() is right immediately and a new
            // hide can begin. The object itself goes later because it is still running its own
            // filter.
            current() = nullptr;
            deleteLater();
        }
        return false;
    }
};

bool inPresentation(const TPDFListView& view)
{
    return ZQInteractionModeProtocol::viewInteractionMode(&view) == ZQInteractionMode::presentation;
}

// A null page gives a null rectangle, so callers can pass the current page without testing it.
QRectF displayRectInView(TPDFListView& view, const std::shared_ptr<TPDFPage>& page)
{
    return page ? view.convertRectFromPage(page->boundsForBox(view.displayBox()), page) : QRectF();
}

}  // namespace

ZQDrawView* presentationDrawView(const TPDFListView& view)
{
    return view.findChild<ZQDrawView*>(kDrawViewName, Qt::FindDirectChildrenOnly);
}

// Can be called repeatedly: an existing canvas is returned as it is, with its strokes, colour and
// visibility untouched.
ZQDrawView* CreatePresentationDrawView(TPDFListView& view)
{
    if (ZQDrawView* existing = presentationDrawView(view))
        return existing;
    auto* canvas = new ZQDrawView(&view);
    canvas->setObjectName(kDrawViewName);
    // The filter added next reacts to later resizes, so the starting size has to be set here.
    canvas->setGeometry(view.rect());
    new FollowSize(&view, canvas);
    canvas->setAutoMark(true);
    canvas->resetUndoManager();
    canvas->setRenderColor(Qt::black);
    canvas->setRadius(50.0f);
    // Pen mode is read from the hidden state, so creating the canvas does not switch it on.
    canvas->hide();
    return canvas;
}

void enterPresentationDrawMode(TPDFListView& view)
{
    if (ZQDrawView* canvas = presentationDrawView(view)) {
        canvas->show();
        canvas->raise();
        canvas->clear();
        canvas->resetUndoManager();
    }
}

bool isEnterPresentationDrawMode(const TPDFListView& view)
{
    const ZQDrawView* canvas = presentationDrawView(view);
    // Uses isHidden() because isVisible() is also false while a parent is not shown; pen mode
    // therefore stays on when the window itself is hidden.
    return canvas && !canvas->isHidden();
}

void changePresentationDrawModelColor(TPDFListView& view, const QColor& color)
{
    if (ZQDrawView* canvas = presentationDrawView(view))
        canvas->setRenderColor(color);
}

// Wipes strokes and history but leaves visibility alone, so pen mode stays on or off as it was.
void resetPresentationDrawMode(TPDFListView& view)
{
    if (ZQDrawView* canvas = presentationDrawView(view)) {
        canvas->clear();
        canvas->resetUndoManager();
    }
}

void exitPresentationDrawMode(TPDFListView& view)
{
    if (ZQDrawView* canvas = presentationDrawView(view))
        canvas->hide();
}

SKTransitionController& transitionController(TPDFListView& view)
{
    if (auto* existing = view.findChild<SKTransitionController*>(kTransitionControllerName, Qt::FindDirectChildrenOnly))
        return *existing;
    auto* controller = new SKTransitionController(&view, &view);
    controller->setObjectName(kTransitionControllerName);
    return *controller;
}

void presentationGoToNextPage(TPDFListView& view)
{
    if (!view.canGoToNextPage())
        return;
    // The mode is tested first, so a turn outside a presentation does not create a controller.
    if (inPresentation(view) && transitionController(view).hasTransition())
        animateTransitionForNextPage(view, true);
    else
        view.TPDFView::goToNextPage();
}

void presentationGoToPreviousPage(TPDFListView& view)
{
    if (!view.canGoToPreviousPage())
        return;
    if (inPresentation(view) && transitionController(view).hasTransition())
        animateTransitionForNextPage(view, false);
    else
        view.TPDFView::goToPreviousPage();
}

// Turns one page in either direction, animated where possible. The turn happens even without an
// animation; it is skipped when there is no document or current page.
void animateTransitionForNextPage(TPDFListView& view, bool forward)
{
    const std::shared_ptr<TPDFDocument> document = view.document();
    const std::shared_ptr<TPDFPage> from = view.currentPage();
    if (!document || !from)
        return;
    const int64_t fromIndex = int64_t(from->pageIndex());
    const int64_t toIndex = fromIndex + (forward ? 1 : -1);
    const std::shared_ptr<TPDFPage> to =
        toIndex >= 0 && uint64_t(toIndex) < document->pageCount() ? document->pageAtIndex(uint64_t(toIndex)) : nullptr;
    SKTransitionController& controller = transitionController(view);
    // Page transitions set on the controller are enough to animate. Without them, the turn is
    // animated when both pages have a label and the labels differ: "3" to "4" is, while "A" to "A"
    // or an empty label is not.
    bool animated = controller.pageTransitions().has_value();
    if (!animated && to) {
        const QString fromLabel = zq_displayLabel(*from), toLabel = zq_displayLabel(*to);
        animated = !fromLabel.isEmpty() && !toLabel.isEmpty() && fromLabel != toLabel;
    }
    // Has to come before the turn, while the leaving page still has its place in the view to
    // measure.
    if (animated)
        controller.prepareAnimationForRect(displayRectInView(view, from), uint64_t(fromIndex), uint64_t(toIndex));
    if (forward)
        view.TPDFView::goToNextPage();
    else
        view.TPDFView::goToPreviousPage();
    if (animated) {
        // Asks for the current page again after the turn, so the animation ends on the page the
        // view really shows and at its own rectangle.
        controller.animateForRect(displayRectInView(view, view.currentPage()));
        if (inPresentation(view))
            doAutohide(view, true);
    }
}

// One timer per view serves all calls. With the 3000 ms delay, turns at 0 and 2 s hide the pointer
// at about 5 s and not at 3 s.
void doAutohide(TPDFListView& view, bool flag)
{
    auto* timer = view.findChild<QTimer*>(kAutohideTimerName, Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(&view);
        timer->setObjectName(kAutohideTimerName);
        timer->setSingleShot(true);
        // The plain reference to the view is enough here: the timer is its child and the
        // connection ends with it.
        QObject::connect(timer, &QTimer::timeout, &view, [&view] { doAutohideDelayed(view); });
    }
    timer->stop();
    if (flag)
        timer->start(kPresentationAutohideMs);
}

void doAutohideDelayed(TPDFListView& view)
{
    // The presentation may have ended while the timer ran, so the mode is checked again before the
    // cursor changes.
    if (inPresentation(view))
        PointerHider::hide();
}

bool isAutohidePending(const TPDFListView& view)
{
    const auto* timer = view.findChild<QTimer*>(kAutohideTimerName, Qt::FindDirectChildrenOnly);
    return timer && timer->isActive();
}

bool isPointerHidden()
{
    return PointerHider::current() != nullptr;
}
