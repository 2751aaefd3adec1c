#pragma once

#include <QColor>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QScreen;

// What a document window's controller does for the slide show: it takes the presentation window
// as its window, and it may answer Esc there. Leaving the show is the controller's own work.
class ZQFullScreenWindowController {
public:
    virtual ~ZQFullScreenWindowController() = default;
    virtual void setWindow(QWidget* window) = 0;
    // False when the controller does not answer Esc.
    virtual bool cancelOperation(QWidget*) { return false; }
};

// Who looks after a window: asked before the window closes, told when it is minimised or
// restored and when it gains or loses the keyboard. Every member is optional.
class ZQWindowDelegate {
public:
    virtual ~ZQWindowDelegate() = default;
    // False keeps the window open.
    virtual bool windowShouldClose(QWidget*) { return true; }
    virtual void windowDidMiniaturize(QWidget*) {}
    virtual void windowDidDeminiaturize(QWidget*) {}
    virtual void windowDidBecomeKey(QWidget*) {}
    virtual void windowDidResignKey(QWidget*) {}
};

// The content a presentation window shows: the provider places its views in the window and
// sizes them, and returns the one that takes the keyboard (none for no focus).
class ZQInteractionProviderProtocol {
public:
    virtual ~ZQInteractionProviderProtocol() = default;
    virtual QWidget* providerContentViewWithFullScreenWindow(QWidget* fullScreenWindow, double inset) = 0;
};

// A borderless screen-sized window: the slide show's window, or a black cover that fades away
// over it. Levels are the window server's: 0 normal, 101 over every ordinary window.
class ZQFullScreenWindow : public QWidget {
    Q_OBJECT
public:
    enum class BlockingMode { blocking, nonBlocking, nonBlockingThreaded };
    static constexpr int kFadeMs = 300;
    static constexpr int kPopUpMenuLevel = 101;

    explicit ZQFullScreenWindow(QWidget* owner = nullptr);
    ~ZQFullScreenWindow() override;

    int level() const { return m_level; }
    void setLevel(int level);
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    // A presentation window takes mouse moves; a cover does not.
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMoved; }
    void setAcceptsMouseMovedEvents(bool accepts);

    // Each stops a running fade and shows the window fully opaque.
    void orderFront();
    void makeKeyAndOrderFront();
    void orderOut();
    // 0.3 s from transparent to opaque, or back (the window goes away at the end); at once with
    // "SKDisableAnimations".
    void fadeIn(BlockingMode mode);
    void fadeOut(BlockingMode mode);
    QPropertyAnimation* animation() const { return m_animation; }
    // A cover goes once its fade-out has ended.
    void setDeletesAfterFadeOut(bool deletes) { m_deletesAfterFadeOut = deletes; }

    // Esc's action: the window controller's cancelOperation, when it answers it.
    void cancelOperation();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void runFade(bool in, BlockingMode mode);
    void stopFade();

    int m_level = kPopUpMenuLevel;
    QColor m_backgroundColor = Qt::black;
    bool m_acceptsMouseMoved = true;
    bool m_deletesAfterFadeOut = false;
    QPointer<QPropertyAnimation> m_animation;
};

// The slide-show side of every window: entering the presentation, the notifications that say how
// it goes, and the window that alerts and sheets are shown on.
class ZQWindowPresentation {
public:
    static inline const QString willEnterInteractionModeNotification =
        QStringLiteral("ZQWillEnterInteractionModeNotificationName");
    static inline const QString willShowFullScreenNotification = QStringLiteral("ZQWillShowFullScreenNotificationName");
    static inline const QString didShowFullScreenNotification = QStringLiteral("ZQDidShowFullScreenNotificationName");
    static inline const QString didAddContentViewNotification = QStringLiteral("ZQDidAddContentViewNotificationName");
    static inline const QString didEnterInteractionModeNotification =
        QStringLiteral("ZQDidEnterInteractionModeNotificationName");
    static inline const QString interactionModeKey = QStringLiteral("ZQInteractionModeKey");
    static inline const QString isSwitchingFullScreenKey = QStringLiteral("ZQIsSwitchingFullScreenKey");
    static inline const QString wantsPresentationKey = QStringLiteral("ZQWantsPresentationKey");
    static inline const QString interactionParentKey = QStringLiteral("ZQInteractionParentKey");
    static inline const QString fullScreenWindowKey = QStringLiteral("fullScreenWindow");
    static inline const QString kUseNormalLevelKey = QStringLiteral("SKUseNormalLevelForPresentationKey");
    static inline const QString kDisableAnimationsKey = QStringLiteral("SKDisableAnimations");

    // No tab groups here: a window can enter unless it presents or is switching already.
    static bool canEnterPresentation(const QWidget* window);
    static bool canExitPresentation(const QWidget* window);
    // Beeps when the window cannot enter. From the platform's full screen it only asks to leave
    // it and remembers that a presentation is wanted.
    static void enterPresentationWithProvider(QWidget* window, ZQInteractionProviderProtocol* provider);
    // The new presentation window over the window's screen, faded in; the window goes away.
    static ZQFullScreenWindow* fadeInFullScreenWindowWith(QWidget* window, const QColor& background, int level);
    // A black cover over the presentation window fades away to show the content.
    static void fadeInFullScreenViewWithFullScreenWindow(ZQFullScreenWindow* fullScreenWindow, QWidget* view,
                                                         double inset);
    // The window alerts and sheets go on: the active window (or the first window), or the
    // sheet already open on it.
    static QWidget* currentWindow();

    // The controller a document window hands over to its presentation window; held weakly.
    static void setWindowController(QWidget* window, QObject* controller);
    static ZQFullScreenWindowController* windowController(const QWidget* window);
    // The window's delegate, held weakly: an object that is also a ZQWindowDelegate, or none.
    // Entering the show clears the document window's; the presentation window's is its
    // controller when that controller is a window delegate.
    static void setWindowDelegate(QWidget* window, QObject* delegate);
    static ZQWindowDelegate* windowDelegate(const QWidget* window);
    // The sound of a refused entry (the system beep by default).
    static void setBeeper(std::function<void()> beeper);

private:
    static void beep();
    static void post(const QString& name, QWidget* window, const QVariantMap& userInfo = {});
};
