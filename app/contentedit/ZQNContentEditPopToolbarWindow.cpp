/*
 * Keeps a single toolbar frame for the whole application and moves it next to the selected editing
 * areas of a document view. The frame is built round the view of the shared content-edit
 * controller, so making the frame makes that controller too, and releaseShared deletes the frame
 * before the controller. updatePosition reads the selection from the view, turns it into the
 * parent's coordinates and leaves the arithmetic to placement.
 */
#include "contentedit/ZQNContentEditPopToolbarWindow.h"

#include "contentedit/ZQNPopContentEditViewController.h"
#include "pdfview/TPDFListView.h"

#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"

#include <QApplication>

namespace {
// The QPointer becomes null when the frame is deleted by someone else, a parent widget for
// instance, so shared() then builds a new one instead of handing out a dangling pointer.
QPointer<ZQNContentEditPopToolbarWindow>& sharedInstance()
{
    static QPointer<ZQNContentEditPopToolbarWindow> instance;
    return instance;
}
}  // namespace

ZQNContentEditPopToolbarWindow* ZQNContentEditPopToolbarWindow::shared()
{
    QPointer<ZQNContentEditPopToolbarWindow>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNContentEditPopToolbarWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

bool ZQNContentEditPopToolbarWindow::isShownOn(const QWidget* window)
{
    const QPointer<ZQNContentEditPopToolbarWindow>& instance = sharedInstance();
    return instance && window && instance->parentWidget() == window && !instance->isHidden();
}

void ZQNContentEditPopToolbarWindow::releaseShared()
{
    delete sharedInstance().data();
    ZQNPopContentEditViewController::releaseShared();
}

ZQNContentEditPopToolbarWindow::ZQNContentEditPopToolbarWindow(QWidget* parent)
    : ZQPopToolbarFrame(ZQNPopContentEditViewController::shared()->view(), QSize(kDefaultWidth, kDefaultHeight), parent)
{
    // A click on the toolbar leaves the keyboard focus with the text being edited.
    setFocusPolicy(Qt::NoFocus);
}

void ZQNContentEditPopToolbarWindow::detach()
{
    hide();
    ZQNPopContentEditViewController::shared()->closePopovers();
}

void ZQNContentEditPopToolbarWindow::detachFrom(const TPDFListView* view)
{
    // Reads the pointer directly, since shared() would build a toolbar just to hide it.
    ZQNContentEditPopToolbarWindow* instance = sharedInstance();
    if (!instance || instance->isHidden())
        return;
    const TPDFListView* shownFor = ZQNPopContentEditViewController::shared()->listView;
    if (!shownFor || shownFor == view)
        instance->detach();
}

QPointF ZQNContentEditPopToolbarWindow::placement(const QRectF& selection, const QRectF& view, const QSizeF& size,
                                                  qreal margin)
{
    qreal x = selection.center().x() - size.width() / 2;
    // With a 400 by 44 toolbar, no margin and a view starting at 0, a selection top of 100 gives
    // 100 - 8 - 44 = 48; a top of 40 gives -12, so the toolbar goes below.
    qreal y = selection.top() - kGap - margin - size.height();
    if (y < view.top())
        y = selection.bottom() + kGap;
    if (y + size.height() > view.bottom())
        y = view.bottom() - size.height();
    if (x < view.left())
        x = view.left();
    if (x + size.width() > view.right())
        x = view.right() - size.width();
    return {x, y};
}

void ZQNContentEditPopToolbarWindow::updatePosition(TPDFListView* pdfView)
{
    if (!pdfView)
        return;
    const TPDFEditAreaList& areas = pdfView->editingAreas();
    const std::shared_ptr<TPDFPage> page = areas.empty() || !areas.front() ? nullptr : areas.front()->page();
    if (!page)
        return;
    QWidget* host = parentWidget() ? parentWidget() : pdfView->window();
    const QPointF offset = pdfView->mapTo(host, QPoint(0, 0));
    const QRectF selection =
        pdfView->convertRectFromPage(TPDFListView::selectionMultipleBoundsWithEditArea(areas), page).translated(offset);
    // Without an editing look there is no margin round the areas.
    const qreal margin = pdfView->editingConfig() ? pdfView->editingConfig()->editAreaMargin() : 0;
    // Uses the frame's current size, so the panel for the selection has to be laid out before this
    // call.
    const QPointF at = placement(selection, QRectF(pdfView->rect()).translated(offset), QSizeF(size()), margin);
    move(qRound(at.x()), qRound(at.y()));
    update();
    ZQNPopContentEditViewController::shared()->updateUILanguage();
}
