/*
 * Builds a browser window's fixed views, places the tab strip above the content area, and switches
 * the overlay window on and off. The constructor creates the views, and windowDidLoad does the
 * first placement as a separate step because it asks the derived class whether there is a strip.
 * The overlay pointer doubles as the state: while it is set, the strip draws no gradient and
 * changes to the transparency setting wait for the overlay to go.
 */
#include "browser/HBTabWindowController.h"

#include "browser/HBBrowserSupportViews.h"
#include "browser/HBBrowserWindow.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/ZQToolbarRightView.h"

HBTabWindowController::HBTabWindowController()
    : m_window(new HBBrowserWindow), m_tabContentArea(new QWidget(m_window->contentView())),
      m_topTabStripView(new HBTabStripView(m_window->contentView())),
      m_rightStripView(new ZQToolbarRightView(m_window->contentView())),
      m_homeRightStripView(new ZQToolbarRightView(m_window->contentView()))
{
    // The browser window's interface, built in code: the content area, the strip and the two
    // right-hand strip views with their account buttons.
    m_tabContentArea->setObjectName(QStringLiteral("tabContentArea"));
    m_rightStripView->setObjectName(QStringLiteral("rightStripView"));
    m_homeRightStripView->setObjectName(QStringLiteral("homeRightStripView"));
    m_homeRightStripView->setHomeToolsShown(true);
    for (QWidget* view : {m_rightStripView, m_homeRightStripView})
        view->setAutoFillBackground(true);
    m_window->contentView()->setGeometry(m_window->rect());
    m_tabContentArea->setGeometry(m_window->rect());
}

HBTabWindowController::~HBTabWindowController()
{
    // The derived class is already destroyed here, so the window lets go of its controller before
    // hiding can raise further events.
    m_window->setWindowController(nullptr);
    m_window->hide();
    // The window may be in the middle of one of its own events.
    m_window->deleteLater();
    if (m_overlayWindow)
        m_overlayWindow->deleteLater();
}

// Call this once the derived object is built: hasTabStrip() is virtual, and from the base
// constructor it would give the base's false.
void HBTabWindowController::windowDidLoad()
{
    if (hasTabStrip()) {
        addTopTabStripToWindow();
    } else {
        QWidget* content = m_window->contentView();
        m_tabContentArea->setGeometry(0, 0, content->width(), content->height());
    }
}

void HBTabWindowController::addTopTabStripToWindow()
{
    // The content area's top edge, y-down: the strip sits right above it.
    const int r = m_rightStripView->width();
    const QRect area = m_tabContentArea->geometry();
    const int stripHeight = m_topTabStripView->height();
    // With a content area 1000 wide starting at y 30, a right view 200 wide and a strip 30 high,
    // the strip gets 800 by 30 at y 0 and the right view starts at x 800.
    m_topTabStripView->setGeometry(m_topTabStripView->x(), area.top() - stripHeight, area.width() - r, stripHeight);
    m_rightStripView->setGeometry(area.width() - r, area.top() - stripHeight, r, stripHeight);
    m_topTabStripView->lower();
    m_rightStripView->raise();
}

void HBTabWindowController::removeOverlay()
{
    setUseOverlay(false);
    // A close put off by deferPerformClose is carried out here, after the overlay has been taken
    // down.
    if (m_closeDeferred) {
        m_window->hide();
        m_window->close();
    }
}

// Repeated calls with the same value do nothing, since each branch first checks whether an overlay
// exists.
void HBTabWindowController::setUseOverlay(bool useOverlay)
{
    if (useOverlay && !m_overlayWindow) {
        auto* overlay = new TabWindowOverlayWindow(m_window);
        overlay->setGeometry(m_window->geometry());
        m_overlayWindow = overlay;
        moveViewsBetweenWindowAndOverlay(true);
        overlay->show();
        overlay->raise();
    } else if (!useOverlay && m_overlayWindow) {
        moveViewsBetweenWindowAndOverlay(false);
        m_overlayWindow->hide();
        m_overlayWindow->deleteLater();
        // Cleared at once rather than when the deferred delete runs, so that
        // shouldConstrainFrameRect() and a new overlay do not see the old one.
        m_overlayWindow = nullptr;
        m_window->update();
    }
}

void HBTabWindowController::moveViewsBetweenWindowAndOverlay(bool useOverlay)
{
    // While the overlay is up the strip draws no gradient; afterwards it follows the
    // transparency setting again.
    m_topTabStripView->setAllowGradient(useOverlay ? false : m_enableTransparentContent);
}

void HBTabWindowController::setTab(const HBTabView* tab, bool draggable)
{
    if (draggable)
        m_lockedTabs.remove(tab);
    else
        m_lockedTabs.insert(tab);
}

void HBTabWindowController::setEnableTransparentContent(bool enable)
{
    m_enableTransparentContent = enable;
    m_window->setAttribute(Qt::WA_TranslucentBackground, enable);
    // With an overlay up the strip must stay without gradient; removing the overlay applies the
    // stored setting.
    if (!m_overlayWindow)
        m_topTabStripView->setAllowGradient(enable);
}

// The base ignores the tab and its frame and just hides the new tab button until removePlaceholder
// shows it again.
void HBTabWindowController::insertPlaceholderForTab(HBTabView*, const QRectF&)
{
    setShowsNewTabButton(false);
}

void HBTabWindowController::removePlaceholder()
{
    setShowsNewTabButton(true);
}
