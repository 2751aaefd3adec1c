/*
 * Works out new rectangles for edit areas that are to be aligned or evenly spaced, without moving
 * anything itself. The code and the page's rotation select a Move from a table, so that a
 * direction the user sees becomes the matching one in unrotated page space. Alignment goes through
 * aligned for each area, measured against the union of all; distribution goes through spread.
 * Results carry the index of the input area.
 */
#include "pdfview/ZQEditAreaAlignment.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// What a code does in page space.
enum class Move { minX, midX, maxX, minY, midY, maxY, spreadX, spreadY };

// Rows by rotation 0, 90, 180, 270; columns by code.
constexpr std::array<std::array<Move, 8>, 4> kMoves{{
    {Move::minX, Move::midY, Move::maxX, Move::maxY, Move::midX, Move::minY, Move::spreadX, Move::spreadY},
    {Move::minY, Move::midX, Move::maxY, Move::minX, Move::midY, Move::maxX, Move::spreadY, Move::spreadX},
    {Move::maxX, Move::midY, Move::minX, Move::minY, Move::midX, Move::maxY, Move::spreadX, Move::spreadY},
    {Move::maxY, Move::midX, Move::minY, Move::maxX, Move::midY, Move::minX, Move::spreadY, Move::spreadX},
}};

size_t rotationRow(int64_t rotation)
{
    // Adding 360 brings negative angles into range: -90 becomes 270 and picks row 3. Angles that
    // are no quarter turn use row 0.
    switch (((rotation % 360) + 360) % 360) {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 0;
    }
}

// Only the position changes, never the size; r is a copy, so the caller's rectangle stays as it
// was. The spread moves come back unchanged.
QRectF aligned(QRectF r, const QRectF& u, Move move)
{
    switch (move) {
    case Move::minX:
        r.moveLeft(u.left());
        break;
    case Move::midX:
        r.moveLeft(u.center().x() - r.width() / 2);
        break;
    case Move::maxX:
        r.moveLeft(u.right() - r.width());
        break;
    case Move::minY:
        r.moveTop(u.top());
        break;
    case Move::midY:
        r.moveTop(u.center().y() - r.height() / 2);
        break;
    case Move::maxY:
        r.moveTop(u.bottom() - r.height());
        break;
    default:
        break;
    }
    return r;
}

// Along one axis: `low` is the area with the least start, `high` the one with the greatest end;
// both stay, the others follow `low` in order of their start with equal gaps.
std::vector<ZQEditAreaMove> spread(const std::vector<QRectF>& bounds, bool alongX, const QRectF& u)
{
    auto start = [&](const QRectF& r) { return alongX ? r.left() : r.top(); };
    auto end = [&](const QRectF& r) { return alongX ? r.right() : r.bottom(); };
    auto length = [&](const QRectF& r) { return alongX ? r.width() : r.height(); };
    // Strict comparisons below let the earlier area win when two start or end at the same place.
    size_t low = 0, high = 0;
    double total = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (start(bounds[i]) < start(bounds[low]))
            low = i;
        if (end(bounds[i]) > end(bounds[high]))
            high = i;
        total += length(bounds[i]);
    }
    // Needs at least two areas, which the caller ensures. Spans 0 to 10, 15 to 25 and 40 to 50
    // leave 50 - 30 = 20, a gap of 10, so the middle one moves to 20. The gap is negative when the
    // lengths exceed the union, and the areas then overlap evenly.
    const double gap = ((alongX ? u.width() : u.height()) - total) / double(bounds.size() - 1);
    std::vector<size_t> others;
    for (size_t i = 0; i < bounds.size(); ++i)
        if (i != low && i != high)
            others.push_back(i);
    // Stable, so areas with the same start keep their input order.
    std::stable_sort(others.begin(), others.end(),
                     [&](size_t a, size_t b) { return start(bounds[a]) < start(bounds[b]); });
    std::vector<ZQEditAreaMove> moves;
    // p is the end of the area placed last, beginning with the fixed low one.
    double p = end(bounds[low]);
    for (size_t i : others) {
        QRectF r = bounds[i];
        const double at = p + gap;
        if (alongX)
            r.moveLeft(at);
        else
            r.moveTop(at);
        p = at + length(r);
        moves.push_back({i, r});
    }
    // The fixed areas are not listed, and the order is that of placement, so use each entry's
    // index rather than its position.
    return moves;
}

}  // namespace

std::vector<ZQEditAreaMove> alignedEditAreaBounds(const std::vector<QRectF>& bounds, int64_t code, int64_t rotation)
{
    // Fewer than two areas have nothing to line up with, and the range test protects the table
    // lookup.
    if (bounds.size() < 2 || code < 0 || code > 7)
        return {};
    // QRectF's top is the least y: in page space (y up) that is the bottom edge.
    const QRectF u = std::accumulate(bounds.begin() + 1, bounds.end(), bounds.front(),
                                     [](const QRectF& a, const QRectF& b) { return a.united(b); });
    // Code 0 is minX on an upright page but minY at 90 degrees; likewise code 6 turns from spreadX
    // into spreadY.
    const Move move = kMoves[rotationRow(rotation)][size_t(code)];
    if (move == Move::spreadX || move == Move::spreadY)
        return spread(bounds, move == Move::spreadX, u);
    std::vector<ZQEditAreaMove> moves;
    // Every area is listed, including those already in place.
    for (size_t i = 0; i < bounds.size(); ++i)
        moves.push_back({i, aligned(bounds[i], u, move)});
    return moves;
}
