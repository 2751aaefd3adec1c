#pragma once

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <vector>

// Aligning and distributing content-editing areas. The codes name what the user asked for in
// screen terms; the page rotation turns them into page-space moves.
enum class ZQEditAreaAlignmentCode : int64_t {
    left = 0, middle = 1, right = 2, top = 3, center = 4, bottom = 5,
    distributeHorizontally = 6, distributeVertically = 7,
};

// One area's new rectangle: its position in the given list and its bounds.
struct ZQEditAreaMove {
    size_t index = 0;
    QRectF bounds;
    bool operator==(const ZQEditAreaMove&) const = default;
};

// The new rectangles for the bounds (page space, y up, in selection order), in the order they are
// to be applied. Alignment moves every area; distribution keeps the two outermost areas in place
// and lays the others out between them with equal gaps (the gap may be negative). Nothing for
// fewer than two areas or a code outside 0 to 7. Rotations other than 90, 180 and 270 count as 0.
std::vector<ZQEditAreaMove> alignedEditAreaBounds(const std::vector<QRectF>& bounds, int64_t code, int64_t rotation);
