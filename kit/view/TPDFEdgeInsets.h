#pragma once

// Top, left, bottom and right insets (margins) in points: the scroll view's content insets, the
// header and footer's margins.
struct TPDFEdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const TPDFEdgeInsets&) const = default;
};
