/*
 * Answers four questions about a window: its mode, whether it is switching full screen, and
 * whether it can enter or leave presentation. The instance methods start from
 * interactionTargetWindow() and the static view methods from windowOfView(); both end in the same
 * private helpers, which ask ZQWindowInteractionState. A null window passes through unchecked
 * until the helper, which turns it into normal or false. Nothing is stored here, so an answer
 * holds only for the moment of the call.
 */
#include "shell/ZQInteractionModeProtocol.h"

#include "shell/ZQWindowInteractionState.h"

#include <QWidget>

// A window with an owner answers as its owner does; that rule is the window state's own, so
// asking the target window covers both steps.
ZQInteractionMode ZQInteractionModeProtocol::modeOfWindow(const QWidget* window)
{
    if (!window)
        return ZQInteractionMode::normal;
    // The owner found is asked directly; the window's own state is read only when there is no
    // owner.
    if (const QWidget* parent = ZQWindowInteractionState::interactionParent(window))
        return ZQWindowInteractionState::interactionMode(parent);
    return ZQWindowInteractionState::interactionMode(window);
}

bool ZQInteractionModeProtocol::switchingOfWindow(const QWidget* window)
{
    if (!window)
        return false;
    if (const QWidget* parent = ZQWindowInteractionState::interactionParent(window))
        return ZQWindowInteractionState::isSwitchingFullScreen(parent);
    return ZQWindowInteractionState::isSwitchingFullScreen(window);
}

bool ZQInteractionModeProtocol::canEnterOfWindow(const QWidget* window)
{
    if (!window)
        return false;
    if (const QWidget* parent = ZQWindowInteractionState::interactionParent(window))
        return ZQWindowInteractionState::canEnterPresentation(parent);
    return ZQWindowInteractionState::canEnterPresentation(window);
}

bool ZQInteractionModeProtocol::canExitOfWindow(const QWidget* window)
{
    if (!window)
        return false;
    if (const QWidget* parent = ZQWindowInteractionState::interactionParent(window))
        return ZQWindowInteractionState::canExitPresentation(parent);
    return ZQWindowInteractionState::canExitPresentation(window);
}

ZQInteractionMode ZQInteractionModeProtocol::interactionMode() const
{
    // The target is looked up anew at every question, so the answer follows a controller whose
    // window changes.
    return modeOfWindow(interactionTargetWindow());
}

bool ZQInteractionModeProtocol::isSwitchingFullScreen() const
{
    return switchingOfWindow(interactionTargetWindow());
}

bool ZQInteractionModeProtocol::canEnterPresentation() const
{
    return canEnterOfWindow(interactionTargetWindow());
}

bool ZQInteractionModeProtocol::canExitPresentation() const
{
    return canExitOfWindow(interactionTargetWindow());
}

QWidget* ZQInteractionModeProtocol::windowOfView(const QWidget* view)
{
    if (!view)
        return nullptr;
    QWidget* window = view->window();
    // QWidget::window() returns the widget itself when no ancestor is a window. A parentless view
    // that is still hidden therefore gives null, and its mode reads as normal; a hidden child of a
    // real window still gives that window.
    if (window == view && !view->isVisible())
        return nullptr;
    return window;
}

ZQInteractionMode ZQInteractionModeProtocol::viewInteractionMode(const QWidget* view)
{
    return modeOfWindow(windowOfView(view));
}

bool ZQInteractionModeProtocol::viewIsSwitchingFullScreen(const QWidget* view)
{
    return switchingOfWindow(windowOfView(view));
}

bool ZQInteractionModeProtocol::viewCanEnterPresentation(const QWidget* view)
{
    return canEnterOfWindow(windowOfView(view));
}

bool ZQInteractionModeProtocol::viewCanExitPresentation(const QWidget* view)
{
    return canExitOfWindow(windowOfView(view));
}
