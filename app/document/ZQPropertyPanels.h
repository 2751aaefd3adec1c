#pragma once

#include "panels/ZQRightSidePanel.h"

// The right-side host's panel factory: the property panel built for the kind, or the host's
// placeholder for a kind whose panel is not built yet.
ZQRightSidePanel* makePropertyPanel(ZQRightPanelKind kind);
