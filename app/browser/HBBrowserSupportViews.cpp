/*
 * Holds the small widgets a browser window is put together from: a container that fits its one
 * child, a backing that swallows the mouse, a frameless overlay window, and the toolbar view with
 * its controller. The controller creates the view without a parent and deletes it at the end,
 * while the window's layout decides where it is shown.
 */
#include "browser/HBBrowserSupportViews.h"

#include <QMouseEvent>
#include <QPainter>

void FastResizeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FastResizeView::layoutSubviews()
{
    QWidget* only = nullptr;
    for (QObject* child : children()) {
        // Child windows such as dialogs are passed over. The assertion works in debug builds;
        // without it the last child found gets the bounds.
        if (auto* view = qobject_cast<QWidget*>(child); view && !view->isWindow()) {
            Q_ASSERT_X(!only, "FastResizeView", "more than one subview");
            only = view;
        }
    }
    if (only)
        only->setGeometry(rect());
}

HBFloatingBarBackingView::HBFloatingBarBackingView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HBFloatingBarBackingView"));
}

void HBFloatingBarBackingView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The colour depends on whether the window is active, so whoever learns of a change of
    // activation has to call update().
    const bool main = window() && window()->isActiveWindow();
    painter.fillRect(event->rect(), palette().color(main ? QPalette::Active : QPalette::Inactive, QPalette::Window));
}

void HBFloatingBarBackingView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void HBFloatingBarBackingView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void HBFloatingBarBackingView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void HBFloatingBarBackingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && window())
        window()->showMinimized();
}

TabWindowOverlayWindow::TabWindowOverlayWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("overlay"));
    setWindowTitle(QStringLiteral("overlay"));
    setAttribute(Qt::WA_TranslucentBackground);
}

HBToolbarView::HBToolbarView(QWidget* parent) : BackgroundGradientView(parent)
{
    setObjectName(QStringLiteral("ZQHarborToolbar"));
    setAccessibleName(QStringLiteral("toolbar"));
    // Only the height counts here: the window's layout reads it back and sets the width itself.
    resize(width(), 36);
}

void HBToolbarView::setDividerOpacity(double opacity)
{
    m_dividerOpacity = opacity;
    update();
}

QColor HBToolbarView::strokeColor() const
{
    QColor colour = BackgroundGradientView::strokeColor();
    // setAlphaF() expects 0 to 1, so an opacity of 1.5 is drawn as 1.
    colour.setAlphaF(std::clamp(m_dividerOpacity, 0.0, 1.0));
    return colour;
}

void HBToolbarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBackground(painter);
}

HBToolbarController::HBToolbarController(const std::shared_ptr<HBBrowser>& browser, QObject* parent)
    : QObject(parent), m_browser(browser), m_view(new HBToolbarView)
{
}

HBToolbarController::~HBToolbarController()
{
    // Null if a parent widget has already deleted the view.
    delete m_view.data();
}

void HBToolbarController::setDividerOpacity(double opacity)
{
    m_view->setShowsDivider(opacity > 0);
    m_view->setDividerOpacity(opacity);
}
