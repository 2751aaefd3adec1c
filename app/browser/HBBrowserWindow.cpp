/*
 * A top-level window that translates Qt's events into calls on its HBTabWindowController:
 * activation, minimising, full screen, closing and resizing. It keeps a content widget fitted
 * inside its margins and paints the row behind the tab strip. The controller is held weakly, and
 * without one the window still works as a plain window.
 */
#include "browser/HBBrowserWindow.h"

#include "widgets/base/ZQEscapeCloser.h"

#include "browser/HBTabWindowController.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

#include "tabstrip/HBTabStripView.h"
#include "tabstrip/ZQTabAppearance.h"

HBBrowserWindow::HBBrowserWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_contentView(new QWidget(this))
{
    setObjectName(QStringLiteral("ZQBrowserWindow"));
    // Escape in a document window ends what is under way on the page, never the window.
    setProperty(ZQEscapeCloser::kStaysOpenOnEscape, true);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // Closing hides the window and keeps the object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 600);
    setMinimumSize(320, 200);
}

HBBrowserWindow::~HBBrowserWindow() = default;

void HBBrowserWindow::setWindowController(HBTabWindowController* controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    // Read once, when the controller is set; a controller whose answer changes later has to be set
    // anew for painting to follow.
    m_hasTabStrip = controller && controller->hasTabStrip();
    if (controller)
        controller->layoutSubviews();
}

void HBBrowserWindow::setShouldHideTitle(bool hide)
{
    m_shouldHideTitle = hide;
    // The application's name also stands in for an empty document title.
    setWindowTitle(hide || m_documentTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : m_documentTitle);
}

void HBBrowserWindow::setDocumentTitle(const QString& title)
{
    m_documentTitle = title;
    // Runs the title choice again with the flag unchanged, so a hidden title stays hidden while
    // the new one is remembered.
    setShouldHideTitle(m_shouldHideTitle);
}

QPointF HBBrowserWindow::themePatternPhase() const
{
    return m_controller ? m_controller->themePatternPhase() : QPointF(0, 0);
}

void HBBrowserWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The margin left of the strip belongs to the strip's row.
    if (!m_hasTabStrip || isFullScreen())
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), HBTabStripView::kDefaultHeight), ZQTabAppearance::tabsViewBackgroundColor());
}

void HBBrowserWindow::closeEvent(QCloseEvent* event)
{
    // The controller can refuse; a refused close leaves the window open, and the controller may
    // carry on closing by its own route.
    if (m_controller && !m_controller->windowShouldClose())
        event->ignore();
    else
        event->accept();
}

void HBBrowserWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (!m_controller)
        return;
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_controller->windowDidBecomeMain();
        else
            m_controller->windowDidResignMain();
    } else if (event->type() == QEvent::WindowStateChange) {
        // A state change also arrives for maximising, so each state is compared with the
        // remembered one. Maximising a normal window changes neither flag and calls nothing.
        const bool minimized = isMinimized();
        if (minimized != m_wasMinimized) {
            // Stored before the call, so another state change raised from inside the callback is
            // not reported twice.
            m_wasMinimized = minimized;
            if (minimized)
                m_controller->windowDidMiniaturize();
            else
                m_controller->windowDidDeminiaturize();
        }
        const bool fullScreen = isFullScreen();
        if (fullScreen != m_wasFullScreen) {
            m_wasFullScreen = fullScreen;
            if (fullScreen)
                m_controller->windowDidEnterFullScreenByUser();
            else
                m_controller->windowDidExitFullScreenByUser();
        }
    }
}

void HBBrowserWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Inside the margins, which leave room for the menu bar above the tab strip.
    m_contentView->setGeometry(contentsRect());
    if (m_controller)
        m_controller->contentViewDidResize();
}
