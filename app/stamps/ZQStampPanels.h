#pragma once

#include "panels/ZQRightSidePanel.h"

#include <functional>
#include <memory>
#include <vector>

// The stamp and signature tools' right-side panels: the stamp list, the placed-stamp properties
// and the saved-signature list; none for another kind.
ZQRightSidePanel* makeStampPanel(ZQRightPanelKind kind);

// What the host hands the stamp panels.
struct ZQStampPanelHooks {
    // The stamp list switched its tab (the host's header button follows it).
    std::function<void()> stampTypeUpdated;
    // The placed-stamp panel's quarter turns of the selected stamps and signatures.
    std::function<void(const std::vector<std::shared_ptr<TPDFAnnotation>>&, TPDFListView*, bool right)> rotate;
};
// Hands the hooks to a stamp panel; nothing for another panel.
void connectStampPanel(ZQRightSidePanel* panel, ZQStampPanelHooks hooks);
// Opens the dynamic-stamp settings sheet of a stamp list panel; nothing for another panel.
void openStampSettingWindow(ZQRightSidePanel* panel);
