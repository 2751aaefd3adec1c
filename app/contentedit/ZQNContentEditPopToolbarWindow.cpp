#include "contentedit/ZQNContentEditPopToolbarWindow.h"

#include "contentedit/ZQNPopContentEditViewController.h"
#include "pdfview/TPDFListView.h"

#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {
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

ZQNContentEditPopToolbarWindow::ZQNContentEditPopToolbarWindow(QWidget* parent) : QWidget(parent)
{
    resize(kDefaultWidth, kDefaultHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // A click on the toolbar leaves the keyboard focus with the text being edited.
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    QWidget* content = ZQNPopContentEditViewController::shared()->view();
    content->setParent(this);
    layout->addWidget(content);
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUIThemeColor();
    hide();
}

void ZQNContentEditPopToolbarWindow::attachTo(QWidget* window)
{
    if (!window)
        return;
    if (parentWidget() != window)
        setParent(window);
    show();
    raise();
}

void ZQNContentEditPopToolbarWindow::detach()
{
    hide();
    ZQNPopContentEditViewController::shared()->closePopovers();
}

void ZQNContentEditPopToolbarWindow::updateUIThemeColor()
{
    m_border = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    update();
}

void ZQNContentEditPopToolbarWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void ZQNContentEditPopToolbarWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

QPointF ZQNContentEditPopToolbarWindow::placement(const QRectF& selection, const QRectF& view, const QSizeF& size,
                                                  qreal margin)
{
    qreal x = selection.center().x() - size.width() / 2;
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
    const QPointF at = placement(selection, QRectF(pdfView->rect()).translated(offset), QSizeF(size()), margin);
    move(qRound(at.x()), qRound(at.y()));
    update();
    ZQNPopContentEditViewController::shared()->updateUILanguage();
}
