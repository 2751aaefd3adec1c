/*
 * Takes a document window into a full-screen slide show and supplies the borderless, fading window
 * it uses. Entering fades in a black window over the document window's screen, hands it the
 * document window's controller, hides the document window, lets the provider place its content and
 * then fades a cover off it. Controllers and delegates are kept in child link objects found by
 * name, so a plain QWidget can have them too. The mode and the switching flag are held by
 * ZQWindowInteractionState, and notifications mark the stages.
 */
#include "presentation/ZQFullScreenWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQWindowInteractionState.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

bool animationsDisabled()
{
    return orlo::SettingsStore::standard().boolForKey(ZQWindowPresentation::kDisableAnimationsKey);
}

// One shared sound for the whole program, returned by reference so that setBeeper can replace what
// beep plays.
std::function<void()>& beeper()
{
    static std::function<void()> sound = [] { QApplication::beep(); };
    return sound;
}

// What is kept with a window, a child object of the link's kind found by its name (as a QObject:
// the links have no meta-object of their own); made when asked to and missing.
template <class Link>
Link* linkOf(const QWidget* window, bool make)
{
    // A null window gives a null link even when make is true, so callers must check the result.
    if (!window)
        return nullptr;
    auto* link = dynamic_cast<Link*>(window->findChild<QObject*>(Link::kName, Qt::FindDirectChildrenOnly));
    // The new link is a child of the window and is deleted with it. The const_cast is needed
    // because parenting changes the window, while lookups take it as const.
    if (!link && make)
        link = new Link(const_cast<QWidget*>(window));
    return link;
}

// The controller a window hands over, kept with the window.
class ControllerLink : public QObject {
public:
    static inline const QString kName = QStringLiteral("ZQWindowController");
    explicit ControllerLink(QWidget* window) : QObject(window) { setObjectName(kName); }
    QPointer<QObject> controller;
    static ControllerLink* of(const QWidget* window, bool make) { return linkOf<ControllerLink>(window, make); }
};

// The delegate a window reports to, kept with the window: it hears the window's close requests
// and state changes through an event filter, so any window can have one.
class DelegateLink : public QObject {
public:
    static inline const QString kName = QStringLiteral("ZQWindowDelegate");
    // The filter is installed once, with the link; changing the delegate later only swaps the
    // pointer.
    explicit DelegateLink(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }
    QPointer<QObject> delegate;
    // Null when the delegate has been destroyed or is not a ZQWindowDelegate; the filter then lets
    // events through untouched.
    ZQWindowDelegate* answering() const { return dynamic_cast<ZQWindowDelegate*>(delegate.data()); }
    static DelegateLink* of(const QWidget* window, bool make) { return linkOf<DelegateLink>(window, make); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ZQWindowDelegate* to = watched == m_window ? answering() : nullptr;
        if (!to)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            // Returning true stops the event before the window's own close handling, and ignoring
            // it marks the close as refused, so the window stays open.
            if (!to->windowShouldClose(m_window)) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::WindowStateChange: {
            const bool minimized = m_window->isMinimized();
            // Comparing old and new state reports only real changes: going from maximised to
            // normal was never minimised on either side and tells the delegate nothing.
            const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
            if (minimized && !was)
                to->windowDidMiniaturize(m_window);
            else if (!minimized && was)
                to->windowDidDeminiaturize(m_window);
            break;
        }
        case QEvent::WindowActivate:
            to->windowDidBecomeKey(m_window);
            break;
        case QEvent::WindowDeactivate:
            to->windowDidResignKey(m_window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
};

// A sheet here is a visible, window-modal window that is a direct child of the given one; sheets
// on sheets are not searched.
QWidget* firstSheet(QWidget* window)
{
    if (!window)
        return nullptr;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isWindow() && widget->isVisible() && widget->windowModality() == Qt::WindowModal)
            return widget;
    }
    return nullptr;
}

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

// --- the window ---

ZQFullScreenWindow::ZQFullScreenWindow(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    // The level field already starts at this value, but the call is what sets the stay-on-top
    // flag.
    setLevel(kPopUpMenuLevel);
    setMouseTracking(true);
}

ZQFullScreenWindow::~ZQFullScreenWindow()
{
    stopFade();
}

void ZQFullScreenWindow::setLevel(int level)
{
    m_level = level;
    // Must be read before the flag changes, since afterwards the window is hidden and this would
    // be false.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, level > 0);
    // Changing a flag takes a shown window off the screen.
    if (shown)
        show();
}

void ZQFullScreenWindow::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void ZQFullScreenWindow::setAcceptsMouseMovedEvents(bool accepts)
{
    m_acceptsMouseMoved = accepts;
    setMouseTracking(accepts);
    // Refusing moves refuses clicks as well: the attribute shuts off all mouse events for the
    // window and its children.
    setAttribute(Qt::WA_TransparentForMouseEvents, !accepts);
}

void ZQFullScreenWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_backgroundColor);
}

// A fade stopped before its end does not emit finished, so its closing steps (hiding, restoring
// the opacity, deleting) do not run. Callers must put the window into the state they want
// themselves.
void ZQFullScreenWindow::stopFade()
{
    if (m_animation) {
        QPropertyAnimation* running = m_animation;
        m_animation = nullptr;
        running->stop();
        running->deleteLater();
    }
}

void ZQFullScreenWindow::orderFront()
{
    stopFade();
    // A stopped fade leaves the opacity partway, so it has to be reset here.
    setWindowOpacity(1.0);
    show();
    raise();
}

void ZQFullScreenWindow::makeKeyAndOrderFront()
{
    orderFront();
    activateWindow();
}

void ZQFullScreenWindow::orderOut()
{
    stopFade();
    setWindowOpacity(1.0);
    hide();
}

void ZQFullScreenWindow::fadeIn(BlockingMode mode)
{
    if (animationsDisabled()) {
        orderFront();
        return;
    }
    stopFade();
    // Made transparent before it is shown, or the window would flash up opaque ahead of the fade.
    setWindowOpacity(0.0);
    show();
    raise();
    runFade(true, mode);
}

void ZQFullScreenWindow::fadeOut(BlockingMode mode)
{
    if (animationsDisabled()) {
        // Reaches the same end state as the animated path, hidden with the opacity back at 1.0,
        // including the deferred deletion.
        orderOut();
        if (m_deletesAfterFadeOut)
            deleteLater();
        return;
    }
    stopFade();
    runFade(false, mode);
}

void ZQFullScreenWindow::runFade(bool in, BlockingMode mode)
{
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(kFadeMs);
    // A fade-out starts from the present opacity: if a fade-in is cut short at 0.4, it runs from
    // 0.4 to 0 without a jump, still over 300 ms.
    animation->setStartValue(in ? 0.0 : windowOpacity());
    animation->setEndValue(in ? 1.0 : 0.0);
    m_animation = animation;
    // Ends on the GUI thread, as every Qt animation does.
    connect(animation, &QPropertyAnimation::finished, this, [this, animation, in] {
        // Clears the pointer only if it still refers to this animation, so a newer fade is not
        // forgotten.
        if (m_animation == animation)
            m_animation = nullptr;
        animation->deleteLater();
        // Hidden before the opacity goes back to 1.0; the other order would show the window opaque
        // for a moment.
        if (!in)
            hide();
        setWindowOpacity(1.0);
        if (!in && m_deletesAfterFadeOut)
            deleteLater();
    });
    // Blocking keeps the caller here in a local event loop while timers and painting go on; user
    // input is held back until the loop ends. The handler above was connected first, so the window
    // is in its final state before the loop quits.
    if (mode == BlockingMode::blocking) {
        QEventLoop loop;
        connect(animation, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
        // Covers a fade cut short by stopFade: finished never comes then, but the animation's
        // deletion still ends the loop.
        connect(animation, &QObject::destroyed, &loop, &QEventLoop::quit);
        animation->start();
        // If start() had already finished the animation, quit would have come before exec and the
        // loop would never end.
        if (animation->state() == QAbstractAnimation::Running)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        // Both non-blocking modes come here and run alike, on the GUI thread.
        animation->start();
    }
}

bool ZQFullScreenWindow::event(QEvent* event)
{
    // Esc is consumed whether or not a controller answers it; other keys take the normal widget
    // path.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelOperation();
        return true;
    }
    return QWidget::event(event);
}

void ZQFullScreenWindow::cancelOperation()
{
    if (ZQFullScreenWindowController* controller = ZQWindowPresentation::windowController(this))
        controller->cancelOperation(this);
}

// --- the windows' presentation ---

void ZQWindowPresentation::setBeeper(std::function<void()> sound)
{
    // An empty function restores the system beep, because calling an empty std::function in beep
    // would throw.
    beeper() = sound ? std::move(sound) : [] { QApplication::beep(); };
}

void ZQWindowPresentation::beep()
{
    beeper()();
}

void ZQWindowPresentation::setWindowController(QWidget* window, QObject* controller)
{
    if (ControllerLink* link = ControllerLink::of(window, true))
        link->controller = controller;
}

ZQFullScreenWindowController* ZQWindowPresentation::windowController(const QWidget* window)
{
    ControllerLink* link = ControllerLink::of(window, false);
    return link ? dynamic_cast<ZQFullScreenWindowController*>(link->controller.data()) : nullptr;
}

void ZQWindowPresentation::setWindowDelegate(QWidget* window, QObject* delegate)
{
    // The link is made only for a real delegate. Clearing one on a window that never had a link
    // adds neither a link nor an event filter.
    if (DelegateLink* link = DelegateLink::of(window, delegate != nullptr))
        link->delegate = delegate;
}

ZQWindowDelegate* ZQWindowPresentation::windowDelegate(const QWidget* window)
{
    DelegateLink* link = DelegateLink::of(window, false);
    return link ? link->answering() : nullptr;
}

void ZQWindowPresentation::post(const QString& name, QWidget* window, const QVariantMap& userInfo)
{
    orlo::NotificationCenter::defaultCenter().post(name, window, userInfo);
}

bool ZQWindowPresentation::canEnterPresentation(const QWidget* window)
{
    return ZQWindowInteractionState::canEnterPresentation(window);
}

bool ZQWindowPresentation::canExitPresentation(const QWidget* window)
{
    return ZQWindowInteractionState::canExitPresentation(window);
}

void ZQWindowPresentation::enterPresentationWithProvider(QWidget* window, ZQInteractionProviderProtocol* provider)
{
    if (!window || !canEnterPresentation(window)) {
        beep();
        return;
    }
    const ZQInteractionMode before = ZQWindowInteractionState::interactionMode(window);
    // On this path the provider is not used and no presentation window is made. The wish is
    // recorded first, so it is already set when the window's state changes.
    if (before == ZQInteractionMode::fullScreen) {
        ZQWindowInteractionState::setWantsPresentation(window, true);
        if (window->isFullScreen())
            window->showNormal();
        else
            window->showFullScreen();
        return;
    }
    // With the setting on, the show ends up at level 0, where other windows can cover it;
    // otherwise it stays on top at 101.
    const int level = orlo::SettingsStore::standard().boolForKey(kUseNormalLevelKey) ? 0 : ZQFullScreenWindow::kPopUpMenuLevel;
    post(willEnterInteractionModeNotification, window,
         {{interactionModeKey, QVariant::fromValue<qint64>(int64_t(ZQInteractionMode::presentation))}});
    // Set before the mode changes and cleared after the last step, because the blocking fade runs
    // an event loop and code running in it must see that a switch is under way.
    ZQWindowInteractionState::setSwitchingFullScreen(window, true);
    ZQWindowInteractionState::setInteractionMode(window, ZQInteractionMode::presentation);
    if (before != ZQInteractionMode::fullScreenWindow) {
        const QVariantMap noWindow{{fullScreenWindowKey, QString()}};
        post(willShowFullScreenNotification, window, noWindow);
        ZQFullScreenWindow* presentation = fadeInFullScreenWindowWith(window, Qt::black, level);
        post(didShowFullScreenNotification, window, noWindow);
        // Asked only once the window is on screen and faded in. Without a provider the content is
        // null and the show is a plain black window.
        QWidget* content = provider ? provider->providerContentViewWithFullScreenWindow(presentation, 0) : nullptr;
        fadeInFullScreenViewWithFullScreenWindow(presentation, content, 0);
    }
    ZQWindowInteractionState::setSwitchingFullScreen(window, false);
    post(didEnterInteractionModeNotification, window, {{fullScreenWindowKey, QString()}});
}

ZQFullScreenWindow* ZQWindowPresentation::fadeInFullScreenWindowWith(QWidget* window, const QColor& background,
                                                                     int level)
{
    QScreen* screen = screenOf(window);
    // Owned by the document window, so that it never outlives it.
    auto* presentation = new ZQFullScreenWindow(window);
    presentation->setObjectName(QStringLiteral("ZQPresentationWindow"));
    presentation->setBackgroundColor(background);
    // The fade always runs on top, whatever level was asked for. With level 0 the window comes in
    // at 101 and drops to 0 only after the document window is hidden.
    presentation->setLevel(ZQFullScreenWindow::kPopUpMenuLevel);
    presentation->setAcceptsMouseMovedEvents(true);
    if (screen)
        presentation->setGeometry(screen->geometry());
    ZQWindowInteractionState::setInteractionParent(presentation, window);
    // The document window tells no one of its changes while the show lasts.
    setWindowDelegate(window, nullptr);
    // Blocking, so that the screen is fully covered before the controller changes windows and the
    // document window disappears.
    presentation->fadeIn(ZQFullScreenWindow::BlockingMode::blocking);
    if (ZQFullScreenWindowController* controller = windowController(window)) {
        controller->setWindow(presentation);
        // The link cannot be null here, since windowController has just answered through it.
        // Sharing the controller is what lets Esc in the presentation window reach it.
        setWindowController(presentation, ControllerLink::of(window, false)->controller);
    }
    presentation->activateWindow();
    window->hide();
    presentation->setLevel(level);
    presentation->orderFront();
    return presentation;
}

void ZQWindowPresentation::fadeInFullScreenViewWithFullScreenWindow(ZQFullScreenWindow* presentation, QWidget* view,
                                                                    double)
{
    if (!presentation)
        return;
    QScreen* screen = screenOf(presentation);
    auto* cover = new ZQFullScreenWindow(presentation);
    cover->setObjectName(QStringLiteral("ZQFadeCover"));
    cover->setBackgroundColor(presentation->backgroundColor());
    cover->setLevel(presentation->level());
    cover->setAcceptsMouseMovedEvents(false);
    if (screen)
        cover->setGeometry(screen->geometry());
    // The cover goes up opaque in the presentation's own colour, so the focus change and first
    // drawing of the content stay out of sight beneath it.
    cover->orderFront();
    if (view)
        post(didAddContentViewNotification, ZQWindowInteractionState::interactionParent(presentation));
    if (view)
        view->setFocus(Qt::OtherFocusReason);
    ControllerLink* controller = ControllerLink::of(presentation, false);
    // The controller doubles as the window's delegate if it is also a ZQWindowDelegate; otherwise
    // null is passed and the window reports to no one.
    QObject* delegate = controller ? controller->controller.data() : nullptr;
    setWindowDelegate(presentation, dynamic_cast<ZQWindowDelegate*>(delegate) ? delegate : nullptr);
    // Paints at once rather than through the event loop, so the content is drawn before the cover
    // starts to clear.
    presentation->repaint();
    // The cover lives only for its fade-out.
    cover->setDeletesAfterFadeOut(true);
    // Returns while the cover is still fading, so the notification that the mode was entered may
    // be posted before the content is fully visible.
    cover->fadeOut(ZQFullScreenWindow::BlockingMode::nonBlockingThreaded);
}

QWidget* ZQWindowPresentation::currentWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (QWidget* sheet = firstSheet(window))
        window = sheet;
    // Without an active window, as when another application is in front, the first visible
    // top-level window stands in.
    if (!window) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isWindow() && candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    // Looks again because the fallback window may have a sheet, and so may a sheet found above:
    // for a window with sheet A that itself carries sheet B, the result is B. Null when no window
    // is visible.
    if (QWidget* sheet = firstSheet(window))
        return sheet;
    return window;
}
