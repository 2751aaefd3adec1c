#pragma once

// Escape closes the window in front when nothing in it takes the key: a panel, a tool window, a
// dialog or a sheet, wherever it was built. The window's own handling comes first (a dialog
// rejects, a controller tidies up, a capture cancels); only an Escape it leaves closes it.
// Document windows, full-screen windows and pop-ups are left alone.
namespace ZQEscapeCloser {

// A window with this property set to true stays open on Escape (the browser windows).
inline constexpr char kStaysOpenOnEscape[] = "orloStaysOpenOnEscape";

// Once per application; later calls do nothing.
void install();

}  // namespace ZQEscapeCloser
