/*
 * Keeps one shared toolbar frame around the pop-up controller's view and places it next to the
 * selected area. updateFrame converts the selection from page to view to host coordinates, lets
 * placement choose the spot, moves the frame and then has the controller refresh its texts.
 */
#include "pdfview/ZQNOperationPopToolbarWindow.h"

#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The guarded pointer turns null when the toolbar is deleted, also by a parent widget, so shared()
// then builds a new one.
QPointer<ZQNOperationPopToolbarWindow>& sharedInstance()
{
    static QPointer<ZQNOperationPopToolbarWindow> instance;
    return instance;
}
}  // namespace

ZQNOperationPopToolbarWindow* ZQNOperationPopToolbarWindow::shared()
{
    QPointer<ZQNOperationPopToolbarWindow>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNOperationPopToolbarWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

void ZQNOperationPopToolbarWindow::releaseShared()
{
    // Deleting null does nothing, so this may be called when no toolbar exists.
    delete sharedInstance().data();
}

ZQNOperationPopToolbarWindow::ZQNOperationPopToolbarWindow(QWidget* parent)
    : ZQPopToolbarFrame(ZQNPopOperationViewController::shared()->view(), QSize(kDefaultWidth, kDefaultHeight), parent)
{
}

void ZQNOperationPopToolbarWindow::detach()
{
    hide();
}

QPointF ZQNOperationPopToolbarWindow::placement(const QRectF& area, const QRectF& view, const QSizeF& size)
{
    // For an area with right 500 and bottom 300 and a 400 by 44 toolbar, this gives (100, 308). If
    // the view ends at 340, 308 + 44 = 352 does not fit, and the toolbar moves inside the area to
    // (88, 244).
    qreal x = area.right() - size.width();
    qreal y = area.bottom() + 8;
    if (y + size.height() > view.bottom()) {
        if (area.bottom() <= view.bottom()) {
            x -= 12;
            y = area.bottom() - 12 - size.height();
        } else {
            y = area.top() - 8 - size.height();
        }
    }
    if (x < view.left())
        x = view.left();
    // Tested last, so the right edge wins when the toolbar is wider than the view.
    if (x + size.width() > view.right())
        x = view.right() - size.width();
    return {x, y};
}

void ZQNOperationPopToolbarWindow::updateFrame(TPDFListView* pdfView, const std::shared_ptr<TPDFPage>& page)
{
    if (!pdfView || !page)
        return;
    const QRectF inView = pdfView->convertRectFromPage(pdfView->currentSelectionRect(), page);
    if (!inView.intersects(QRectF(pdfView->rect())))
        return;
    // Asked for after the checks, so a call with nothing to place does not create the toolbar.
    ZQNOperationPopToolbarWindow* toolbar = shared();
    QWidget* host = toolbar->parentWidget() ? toolbar->parentWidget() : pdfView->window();
    const QPointF offset = pdfView->mapTo(host, QPoint(0, 0));
    // Area and view are shifted by the same offset, because placement compares them with each
    // other and its result is used in the host's coordinates.
    const QPointF at = placement(inView.translated(offset), QRectF(pdfView->rect()).translated(offset),
                                 QSizeF(toolbar->size()));
    toolbar->move(qRound(at.x()), qRound(at.y()));
    toolbar->update();
    ZQNPopOperationViewController::shared()->updateUILanguage();
}
