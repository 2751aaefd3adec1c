#pragma once

#include <QList>
#include <QRect>

#include <optional>
#include <vector>

namespace orlo {

// A top-level window of the X server and its rectangle in root coordinates (device pixels).
struct X11TopLevelWindow {
    quint32 id = 0;
    QRect frame;
};

// The viewable top-level windows, the topmost first: the window manager's stacking list
// (_NET_CLIENT_LIST_STACKING) when there is one, else the root window's children. Empty without
// an X11 connection.
std::vector<X11TopLevelWindow> x11TopLevelWindows();

// The topmost of those windows that contains `rootPoint`, leaving out the windows in `excluded`.
std::optional<X11TopLevelWindow> x11TopLevelWindowAt(const QPoint& rootPoint, const QList<quint32>& excluded);

}  // namespace orlo
