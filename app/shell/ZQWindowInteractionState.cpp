/*
 * Keeps a mode and two flags for a window in an object that is a direct child of it, so the state
 * goes away with the window. Windows link to an owner, and the chain of owners ends at a root. A
 * read asks the root alone, while a write goes to the window and each owner above it. Linking a
 * window copies the root's values into it, and loops are refused so that the walks up the chain
 * come to an end.
 */
#include "shell/ZQWindowInteractionState.h"

#include <QSet>

ZQWindowInteractionState::ZQWindowInteractionState(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("ZQWindowInteractionState"));
}

ZQWindowInteractionState* ZQWindowInteractionState::stateOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* state = window->findChild<ZQWindowInteractionState*>(QString(), Qt::FindDirectChildrenOnly))
        return state;
    return new ZQWindowInteractionState(window);
}

const ZQWindowInteractionState* ZQWindowInteractionState::find(const QWidget* window)
{
    if (!window)
        return nullptr;
    return const_cast<QWidget*>(window)->findChild<ZQWindowInteractionState*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* ZQWindowInteractionState::interactionParent(const QWidget* window)
{
    const ZQWindowInteractionState* state = find(window);
    return state ? state->m_parent.data() : nullptr;
}

const QWidget* ZQWindowInteractionState::rootOf(const QWidget* window)
{
    const QWidget* current = window;
    while (QWidget* parent = interactionParent(current))
        current = parent;
    return current;
}

bool ZQWindowInteractionState::setInteractionParent(QWidget* window, QWidget* parent)
{
    if (!window)
        return false;
    // Walks up from the new parent before anything is stored. With A owned by B, making A the
    // owner of B meets B at the second step and returns false.
    for (const QWidget* owner = parent; owner; owner = interactionParent(owner)) {
        if (owner == window)
            return false;
    }
    ZQWindowInteractionState* state = stateOf(window);
    state->m_parent = parent;
    // The copy counts once the owner is destroyed: the QPointer then reads null, and the window is
    // its own root and answers from these fields. A null parent, or a root without state, gives 0
    // and false.
    const ZQWindowInteractionState* from = find(parent ? rootOf(parent) : nullptr);
    state->m_mode = from ? from->m_mode : 0;
    state->m_switchingFullScreen = from && from->m_switchingFullScreen;
    state->m_wantsPresentation = from && from->m_wantsPresentation;
    return true;
}

ZQInteractionMode ZQWindowInteractionState::interactionMode(const QWidget* window)
{
    const ZQWindowInteractionState* state = find(rootOf(window));
    return state ? interactionModeFromInteger(state->m_mode) : ZQInteractionMode::normal;
}

void ZQWindowInteractionState::setInteractionMode(QWidget* window, ZQInteractionMode mode)
{
    // Windows owned by this one are not written; they read the new value through the root.
    for (QWidget* current = window; current; current = interactionParent(current))
        stateOf(current)->m_mode = static_cast<int64_t>(mode);
}

bool ZQWindowInteractionState::isSwitchingFullScreen(const QWidget* window)
{
    const ZQWindowInteractionState* state = find(rootOf(window));
    return state && state->m_switchingFullScreen;
}

void ZQWindowInteractionState::setSwitchingFullScreen(QWidget* window, bool switching)
{
    for (QWidget* current = window; current; current = interactionParent(current))
        stateOf(current)->m_switchingFullScreen = switching;
}

bool ZQWindowInteractionState::wantsPresentation(const QWidget* window)
{
    const ZQWindowInteractionState* state = find(rootOf(window));
    return state && state->m_wantsPresentation;
}

void ZQWindowInteractionState::setWantsPresentation(QWidget* window, bool wants)
{
    for (QWidget* current = window; current; current = interactionParent(current))
        stateOf(current)->m_wantsPresentation = wants;
}

bool ZQWindowInteractionState::canEnterPresentation(const QWidget* window)
{
    return interactionMode(window) != ZQInteractionMode::presentation && !isSwitchingFullScreen(window);
}

bool ZQWindowInteractionState::canExitPresentation(const QWidget* window)
{
    return !isSwitchingFullScreen(window) && interactionMode(window) == ZQInteractionMode::presentation;
}
