#pragma once

#include <functional>

// What the tab does for a floating toolbar's right-side panel toggle; the hosts of both floating
// toolbars (annotations, content editing) begin with it. Unset hooks do nothing.
struct ZQRightSideToggleHost {
    std::function<bool()> isRightSideShown;
    // Stores the right-side panel's shown state and shows or hides the panel.
    std::function<void(bool)> setRightSideShown;
    // The right-side panel takes the page view, picks its content for the selection and reloads.
    std::function<void()> reloadRightSide;
};
