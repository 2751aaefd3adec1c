/*
 * Keeps the shared tooltip-mode flag and the delayed task that clears it, which components restart
 * on leaving and drop on entering.
 */
#include "ComponentManager.h"

ComponentManager* ComponentManager::manager()
{
    static ComponentManager* instance = new ComponentManager;  // never released
    return instance;
}

void ComponentManager::callToolTipModeWithDelay()
{
    // Replaces any earlier countdown, so the two seconds run from the latest exit.
    toolTipWorkItem = std::make_unique<orlo::DelayedTask>(2000, [this] { cancelTooltipMode(); });
}

void ComponentManager::cancelToolTipModeCall()
{
    if (toolTipWorkItem)
        toolTipWorkItem->cancel();
    toolTipWorkItem.reset();
}

bool ComponentManager::hasPendingToolTipModeEnd() const { return toolTipWorkItem && toolTipWorkItem->isPending(); }

void ComponentManager::cancelTooltipMode() { isTooltipMode = false; }
