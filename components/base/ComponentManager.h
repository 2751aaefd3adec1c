#pragma once

#include "platform/MainQueue.h"

#include <memory>

// Process-wide state of the component views: the tooltip mode, which shortens the hover delay
// of component tooltips while it is on, and the timer that ends it.
class ComponentManager {
public:
    static ComponentManager* manager();

    bool isTooltipMode = false;

    // Called when the pointer leaves a component: the mode ends 2 s from now unless another
    // component is entered first.
    void callToolTipModeWithDelay();
    // Drops the pending end of the tooltip mode; a component calls it when the pointer enters.
    void cancelToolTipModeCall();
    bool hasPendingToolTipModeEnd() const;

private:
    ComponentManager() = default;
    void cancelTooltipMode();

    std::unique_ptr<orlo::DelayedTask> toolTipWorkItem;
};
