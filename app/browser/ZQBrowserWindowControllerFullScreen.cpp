// The browser window's full screen and slide show: when they may start or end, and how the page
// view goes back from the full-screen window into the browser window.

#include "browser/ZQBrowserWindowController.h"

#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQSnapshotWindowController.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "presentation/ZQPresentationTopViewController.h"
#include "shell/ZQWindowInteractionState.h"
#include "tabs/HBBrowser.h"
#include "tabs/HBTabNotifications.h"
#include "tabs/HBTabStripModel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

using namespace HBTabNotifications;

namespace {

std::function<void()>& beeper()
{
    static std::function<void()> sound = [] { QApplication::beep(); };
    return sound;
}

ZQBrowserWindowController* controllerOfView(const QWidget* view)
{
    return dynamic_cast<ZQBrowserWindowController*>(HBBrowserWindowController::browserWindowControllerForView(view));
}

}  // namespace

void ZQBrowserWindowController::setBeeper(std::function<void()> sound)
{
    beeper() = sound ? std::move(sound) : [] { QApplication::beep(); };
}

void ZQBrowserWindowController::installFullScreenHandling()
{
    QWidget* browserWindow = HBBrowserWindowController::window();
    if (!browserWindow)
        return;
    // The slide show hands its window to this controller while it runs.
    ZQWindowPresentation::setWindowController(browserWindow, this);
    auto& center = orlo::NotificationCenter::defaultCenter();
    const HBTabStripModel* model = browser()->tabStripModel();
    for (const QString& name : {HBTabInsertedNotification, HBTabReplacedNotification, HBTabSelectedNotification})
        m_tabTokens.push_back(
            center.addObserver(name, model, [this](const orlo::Notification& n) { hookUpTab(n.userInfo); }));
}

void ZQBrowserWindowController::hookUpTab(const QVariantMap& info)
{
    for (const QString& key : {HBTabContentsUserInfoKey, HBTabNewContentsUserInfoKey}) {
        const auto document =
            std::dynamic_pointer_cast<ZQMainDocument>(info.value(key).value<std::shared_ptr<HBTabContents>>());
        const std::shared_ptr<ZQMainViewController> tab = document ? document->mainViewControllerObject() : nullptr;
        if (!tab)
            continue;
        // A dragged tab answers to the window it is in at the moment of the key.
        const QPointer<QWidget> view = tab->view();
        ZQMainViewController::KeyHooks& hooks = tab->keyHooks();
        hooks.exitBrowserFullscreen = [view] {
            if (ZQBrowserWindowController* controller = controllerOfView(view))
                controller->exitFullscreen();
        };
        hooks.isWindowFullScreen = [view] {
            const ZQBrowserWindowController* controller = controllerOfView(view);
            return controller && controller->interactionMode() == ZQInteractionMode::fullScreen;
        };
        hooks.toggleWindowFullScreen = [view] {
            if (ZQBrowserWindowController* controller = controllerOfView(view))
                controller->exitFullscreen();
        };
    }
}

QWidget* ZQBrowserWindowController::interactionWindow() const
{
    if (m_fullScreenWindow)
        return m_fullScreenWindow;
    return HBBrowserWindowController::window();
}

void ZQBrowserWindowController::setWindow(QWidget* window)
{
    m_fullScreenWindow = window == HBBrowserWindowController::window() ? nullptr : window;
}

std::shared_ptr<ZQMainDocument> ZQBrowserWindowController::activeMainDocument() const
{
    const auto document = std::dynamic_pointer_cast<ZQMainDocument>(activeTabContents());
    return document && !document->isHome() ? document : nullptr;
}

ZQMainViewController* ZQBrowserWindowController::activeMainViewController() const
{
    const std::shared_ptr<ZQMainDocument> document = activeMainDocument();
    return document ? document->mainViewControllerObject().get() : nullptr;
}

bool ZQBrowserWindowController::canEnterFullscreen() const
{
    if (isSwitchingFullScreen())
        return false;
    if (const ZQMainViewController* tab = activeMainViewController(); tab && !tab->canEnterFullscreen())
        return false;
    // Windows are never grouped into tabs by the system here, so no group can forbid it.
    return !isFullScreenMode(interactionMode());
}

bool ZQBrowserWindowController::canEnterPresentation() const
{
    if (!interactionWindow() || !ZQInteractionModeProtocol::canEnterPresentation())
        return false;
    if (!activeTabContents())
        return true;
    const ZQMainViewController* tab = activeMainViewController();
    return tab ? tab->canEnterPresentation() : true;
}

bool ZQBrowserWindowController::canExitFullscreen() const
{
    return !isSwitchingFullScreen() && isFullScreenMode(interactionMode());
}

bool ZQBrowserWindowController::enterPresentation()
{
    QWidget* window = interactionWindow();
    if (!window || !ZQWindowPresentation::canEnterPresentation(window))
        return false;
    ZQWindowPresentation::enterPresentationWithProvider(window, nullptr);
    return true;
}

void ZQBrowserWindowController::exitFullscreen()
{
    const ZQInteractionMode mode = interactionMode();
    if (!canExitFullscreen() && !canExitPresentation())
        return;
    if (mode == ZQInteractionMode::fullScreen) {
        QWidget* browserWindow = HBBrowserWindowController::window();
        if (browserWindow->isFullScreen())
            toggleWindowFullScreen();
        // The window's own report of the change sets the mode; a window that was not in full
        // screen at all has none to give.
        if (!browserWindow->isFullScreen() && interactionMode() == ZQInteractionMode::fullScreen)
            ZQWindowInteractionState::setInteractionMode(browserWindow, ZQInteractionMode::normal);
        return;
    }
    QWidget* window = interactionWindow();
    ZQWindowInteractionState::setSwitchingFullScreen(window, true);
    ZQMainViewController* tab = activeMainViewController();
    TPDFListView* pages = tab ? tab->listView() : nullptr;
    // The view the full-screen window holds: the split view in the app's own full screen when
    // that window took it, else the page view.
    QWidget* view = pages;
    if (tab && mode == ZQInteractionMode::fullScreenWindow)
        if (QSplitter* split = tab->pdfSplitView(); split && split->window() == window)
            view = split;
    if (ZQPresentationTopViewController* top = tab ? tab->presentationTopViewController() : nullptr)
        if (QWidget* bar = top->view(); bar && bar->parentWidget())
            bar->setParent(nullptr);
    if (view) {
        fadeOutFullScreenView(view);
        view->setGeometry(QRect());
        if (view == pages) {
            pages->layoutDocumentView();
            pages->update();
            if (isEnterPresentationDrawMode(*pages))
                exitPresentationDrawMode(*pages);
        }
    }
    if (tab)
        tab->exitFullscreenMode();
    ZQWindowInteractionState::setSwitchingFullScreen(window, false);
    if (tab) {
        for (const std::unique_ptr<ZQSnapshotWindowController>& snapshot : tab->snapshotControllers())
            snapshot->setForceOnTop(false);
    } else {
        beeper()();
    }
    ZQWindowInteractionState::setInteractionMode(window, ZQInteractionMode::normal);
    fadeOutFullScreenWindow();
    synchronizeWindowTitleWithDocumentName();
}

void ZQBrowserWindowController::fadeOutFullScreenView(QWidget* view)
{
    auto* full = qobject_cast<ZQFullScreenWindow*>(interactionWindow());
    if (!full) {
        beeper()();
        return;
    }
    QScreen* screen = full->screen() ? full->screen() : QGuiApplication::primaryScreen();
    // A cover of the window's own colour hides the moment the view leaves.
    auto* cover = new ZQFullScreenWindow(full);
    cover->setObjectName(QStringLiteral("ZQFadeOutCover"));
    cover->setBackgroundColor(full->backgroundColor());
    cover->setLevel(full->level());
    cover->setAcceptsMouseMovedEvents(false);
    if (screen)
        cover->setGeometry(screen->geometry());
    cover->setWindowOpacity(0);
    cover->fadeIn(ZQFullScreenWindow::BlockingMode::blocking);
    // The view waits, hidden, in the window it goes back to, so that it still answers with that
    // window's mode until the tab has put it in its place.
    if (view) {
        view->hide();
        view->setParent(ZQWindowInteractionState::interactionParent(full));
    }
    full->repaint();
    if (QWidget* focus = full->focusWidget())
        focus->clearFocus();
    cover->orderOut();
    cover->deleteLater();
}

void ZQBrowserWindowController::fadeOutFullScreenWindow()
{
    auto* full = qobject_cast<ZQFullScreenWindow*>(interactionWindow());
    if (!full) {
        beeper()();
        return;
    }
    QWidget* parent = ZQWindowInteractionState::interactionParent(full);
    setWindow(parent);
    if (parent) {
        parent->setWindowOpacity(0);
        parent->show();
        full->setLevel(ZQFullScreenWindow::kPopUpMenuLevel);
        parent->setWindowOpacity(1);
        parent->update();
        if (TPDFListView* pages = activeMainViewController() ? activeMainViewController()->listView() : nullptr)
            pages->setFocus(Qt::OtherFocusReason);
        parent->raise();
        parent->activateWindow();
    }
    // With no window to hand back to, the full-screen window only goes.
    full->setDeletesAfterFadeOut(true);
    full->fadeOut(ZQFullScreenWindow::BlockingMode::nonBlockingThreaded);
}

void ZQBrowserWindowController::windowDidEnterFullScreenByUser()
{
    HBBrowserWindowController::windowDidEnterFullScreenByUser();
    if (interactionMode() == ZQInteractionMode::normal)
        ZQWindowInteractionState::setInteractionMode(HBBrowserWindowController::window(), ZQInteractionMode::fullScreen);
}

void ZQBrowserWindowController::windowDidExitFullScreenByUser()
{
    HBBrowserWindowController::windowDidExitFullScreenByUser();
    QWidget* window = HBBrowserWindowController::window();
    if (interactionMode() != ZQInteractionMode::fullScreen)
        return;
    ZQWindowInteractionState::setInteractionMode(window, ZQInteractionMode::normal);
    // A slide show asked for in full screen starts once the window has left it.
    if (!ZQWindowInteractionState::wantsPresentation(window))
        return;
    ZQWindowInteractionState::setWantsPresentation(window, false);
    const QPointer<ZQBrowserWindowController> self = this;
    QTimer::singleShot(0, this, [self] {
        if (ZQMainViewController* tab = self ? self->activeMainViewController() : nullptr)
            tab->togglePresentation();
    });
}
