#pragma once

// Posted (object: the page editing view) when a page editing view lets go of the shared colour
// panel, as its caret ends and as it goes: the panel's owner takes its target away and closes
// it, so that no later pick reaches a text that is no longer edited.
inline constexpr char TPDFEditPageTextViewReleaseColorPanelNotification[] = "TPDFEditPageTextViewReleaseColorPanelNotification";
