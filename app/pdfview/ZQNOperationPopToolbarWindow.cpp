#include "pdfview/ZQNOperationPopToolbarWindow.h"

#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "shell/ZQAppStandIns.h"

#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {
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
    delete sharedInstance().data();
}

ZQNOperationPopToolbarWindow::ZQNOperationPopToolbarWindow(QWidget* parent)
    : QWidget(parent)
{
    resize(kDefaultWidth, kDefaultHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    QWidget* content = ZQNPopOperationViewController::shared()->view();
    content->setParent(this);
    layout->addWidget(content);
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUIThemeColor();
    hide();
}

void ZQNOperationPopToolbarWindow::attachTo(QWidget* window)
{
    if (!window)
        return;
    if (parentWidget() != window)
        setParent(window);
    show();
    raise();
}

void ZQNOperationPopToolbarWindow::detach()
{
    hide();
}

void ZQNOperationPopToolbarWindow::updateUIThemeColor()
{
    m_border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    update();
}

void ZQNOperationPopToolbarWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

QPointF ZQNOperationPopToolbarWindow::placement(const QRectF& area, const QRectF& view, const QSizeF& size)
{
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
    ZQNOperationPopToolbarWindow* toolbar = shared();
    QWidget* host = toolbar->parentWidget() ? toolbar->parentWidget() : pdfView->window();
    const QPointF offset = pdfView->mapTo(host, QPoint(0, 0));
    const QPointF at = placement(inView.translated(offset), QRectF(pdfView->rect()).translated(offset),
                                 QSizeF(toolbar->size()));
    toolbar->move(qRound(at.x()), qRound(at.y()));
    toolbar->update();
    ZQNPopOperationViewController::shared()->updateUILanguage();
}
