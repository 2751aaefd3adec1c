#pragma once

#include "toolbar/ZQRightSidePanel.h"

// The content-editing panels the right-side host shows: the text panel for editText, the image
// panel for editImage; none for any other kind.
ZQRightSidePanel* makeContentEditPanel(ZQRightPanelKind kind);
