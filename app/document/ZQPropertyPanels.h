#pragma once

#include "panels/ZQRightSidePanel.h"

// The right-side host's panel factory for the annotation, form, fill-and-sign, link, measure and
// OCR kinds; any other kind gets the host's plain panel (content editing, stamps, signatures and
// crop are made by factories of their own before this one is asked).
ZQRightSidePanel* makePropertyPanel(ZQRightPanelKind kind);
