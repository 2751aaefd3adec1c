#pragma once

#include "shell/ZQInteractionMode.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The interaction state kept with one window: its mode, whether it is switching full screen, and
// the document window that owns it when it is a full-screen or presentation window of its own.
// A full-screen or presentation window answers with its owner's mode and switching flag.
class ZQWindowInteractionState : public QObject {
    Q_OBJECT
public:
    // The state of the window; `stateOf` makes it on first use, `find` answers none until then.
    static ZQWindowInteractionState* stateOf(QWidget* window);
    static const ZQWindowInteractionState* find(const QWidget* window);

    static ZQInteractionMode interactionMode(const QWidget* window);
    // Stores the mode with the window and passes it on to the owning window.
    static void setInteractionMode(QWidget* window, ZQInteractionMode mode);
    static bool isSwitchingFullScreen(const QWidget* window);
    static void setSwitchingFullScreen(QWidget* window, bool switching);
    // A presentation was asked for while the window was in the platform's full screen.
    static bool wantsPresentation(const QWidget* window);
    static void setWantsPresentation(QWidget* window, bool wants);
    static QWidget* interactionParent(const QWidget* window);
    // A parent that would make the chain of owners loop is refused. The window takes on the new
    // parent's mode and flags (normal and NO without a parent).
    static bool setInteractionParent(QWidget* window, QWidget* parent);

    // NO in presentation or while switching full screen; windows here are never tabbed
    // together by the system, so no further case applies.
    static bool canEnterPresentation(const QWidget* window);
    // Only in presentation, and not while switching full screen.
    static bool canExitPresentation(const QWidget* window);

private:
    explicit ZQWindowInteractionState(QWidget* window);
    // The last owner up the chain (the window itself when it has none).
    static const QWidget* rootOf(const QWidget* window);

    int64_t m_mode = 0;
    bool m_switchingFullScreen = false;
    bool m_wantsPresentation = false;
    QPointer<QWidget> m_parent;
};
