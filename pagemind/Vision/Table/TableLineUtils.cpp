/*
 * Turns loosely detected row and column lines of a table into lines that meet, and trims, extends
 * or drops column lines according to the blocks around them. Lines are changed in place. One that
 * has to go is first blanked, which keeps the indices of a running loop valid, and DeleteEmptyLine
 * sweeps the blanks out at the end; the lookups skip empty lines for the same reason.
 * NormalizeTableLines settles the rows before the columns, because the columns are then snapped
 * onto the rows that survived.
 */
#include "Vision/Table/TableLineUtils.h"

#include <algorithm>
#include <cstdlib>

namespace Pagemind::Vision::TableRec::util {

namespace {

// Farthest, in pixels, that the end of a line may lie from a crossing line and still be snapped to
// it: 30 is in reach, 31 is not.
constexpr int kReach = 30;
constexpr int kNeighbour = 9;

}  // namespace

void NormalizeTableLines(std::vector<base::line>& horizontal, std::vector<base::line>& vertical)
{
    auto& H = horizontal;
    auto& V = vertical;
    if (H.size() < 2 || V.size() < 2)
        return;
    // Rows less than 5 pixels apart in y count as level and go left to right, so the pieces of one
    // broken row become neighbours for the pair loop below.
    std::stable_sort(H.begin(), H.end(), [](const base::line& a, const base::line& b) {
        return std::abs(a.y1 - b.y1) < 5 ? a.x1 < b.x1 : a.y1 < b.y1;
    });
    std::stable_sort(V.begin(), V.end(), [](const base::line& a, const base::line& b) {
        return std::abs(a.x1 - b.x1) < 5 ? a.y1 < b.y1 : a.x1 < b.x1;
    });

    for (size_t i = 0; i + 1 < H.size(); ++i) {
        auto& cur = H[i];
        auto& next = H[i + 1];
        if (std::abs(cur.y1 - next.y1) > kNeighbour)
            continue;
        if (std::abs(next.x1 - cur.x2) > kNeighbour) {
            const int y = std::min(cur.y1, next.y1);
            cur.y1 = cur.y2 = next.y1 = next.y2 = y;
        } else {
            // The join goes into the later line, so the next step of the loop can extend it
            // further. For example (0,100)-(50,100) and (55,104)-(120,104) leave a gap of 5 and
            // become (0,100)-(120,100).
            next = {std::min(cur.x1, next.x1), std::min(cur.y1, cur.y2), std::max(cur.x2, next.x2), std::max(cur.y1, cur.y2)};
            cur.blank();
        }
    }
    for (size_t i = 0; i + 1 < V.size(); ++i) {
        auto& cur = V[i];
        auto& next = V[i + 1];
        if (std::abs(cur.x1 - next.x1) > kNeighbour)
            continue;
        if (std::abs(next.y1 - cur.y2) > kNeighbour) {
            const int x = std::min(cur.x1, next.x1);
            cur.x1 = cur.x2 = next.x1 = next.x2 = x;
        } else {
            next = {std::min(cur.x1, cur.x2), std::min(cur.y1, next.y1), std::max(cur.x1, cur.x2), std::max(cur.y2, next.y2)};
            cur.blank();
        }
    }

    for (auto& h : H) {
        if (h.isEmpty())
            continue;
        const base::line c1 = GetClostestVerticalLineByPoint({h.x1, h.y1}, V);
        const int d1 = std::abs(h.x1 - c1.x1);
        if (d1 <= kReach)
            h.x1 = c1.x1;
        const base::line c2 = GetClostestVerticalLineByPoint({h.x2, h.y2}, V);
        const int d2 = std::abs(h.x2 - c2.x1);
        // A row stays when both of its ends lie within kReach of a column. The left end may
        // already have been moved by now, but a row that fails is blanked as a whole.
        if (d2 > kReach) {
            h.blank();
        } else {
            h.x2 = c2.x1;
            if (d1 > kReach)
                h.blank();
        }
    }
    for (auto& v : V) {
        if (v.isEmpty())
            continue;
        const base::line t = GetClostestHorizonLineByPoint({v.x1, v.y1}, H);
        // The test is one-sided: a row at or below the column's top end is in reach at any
        // distance, while a row above it may be at most 30 pixels away.
        const bool topOutOfReach = v.y1 - t.y1 >= kReach + 1;
        if (!topOutOfReach)
            v.y1 = t.y1;
        const base::line b = GetClostestHorizonLineByPoint({v.x2, v.y2}, H);
        if (b.y1 - v.y2 > kReach) {
            v.blank();
        } else {
            v.y2 = b.y1;
            if (topOutOfReach)
                v.blank();
        }
    }
    DeleteEmptyLine(H);
    DeleteEmptyLine(V);
    // The snapping can blank a whole list, and front() and back() below need at least one line in
    // each.
    if (H.empty() || V.empty())
        return;
    V.front().x1 = H.front().x1;
    V.front().y1 = H.front().y1;
    V.front().y2 = H.back().y1;
    V.back().x1 = H.front().x2;
    V.back().y1 = H.front().y2;
    V.back().x2 = H.back().x2;
    V.back().y2 = H.back().y2;
}

base::line GetClostestHorizonLineByPoint(base::point p, const std::vector<base::line>& lines)
{
    base::line found;
    int best = 9999;
    for (const auto& line : lines) {
        if (line.isEmpty() || line.x1 > p.x || p.x > line.x2)
            continue;
        const int d = std::abs(line.y1 - p.y);
        if (d < best) {
            best = d;
            found = line;
        }
    }
    return found;
}

base::line GetClostestVerticalLineByPoint(base::point p, const std::vector<base::line>& lines)
{
    base::line found;
    int best = 9999;
    for (const auto& line : lines) {
        if (line.isEmpty())
            continue;
        const int d = std::abs(line.x1 - p.x);
        if (d < best) {
            best = d;
            found = line;
        }
    }
    return found;
}

void NormalizeVerticalLines(std::vector<_block> blocks, std::vector<base::line>& vertical)
{
    if (blocks.empty() || vertical.empty())
        return;
    std::stable_sort(blocks.begin(), blocks.end(), [](const _block& a, const _block& b) { return a.rect.x < b.rect.x; });
    for (auto& v : vertical) {
        for (const auto& block : blocks) {
            const auto& r = block.rect;
            // The blocks are sorted by left edge, so once one starts beyond the column no later
            // one can cross it.
            if (r.x > v.x1 + 5)
                break;
            if (!(r.x + 5 < v.x1 && v.x1 < r.x + r.width - 5))
                continue;
            // The end nearer to the block's centre is pulled out of the block. With a block from y
            // 40 to 60 and centre 50, a column from 45 to 200 is 5 and 150 away, so its top moves
            // to 60.
            if (std::abs(v.y1 - r.center_y) < std::abs(v.y2 - r.center_y)) {
                if (v.y1 < r.y + r.height)
                    v.y1 = r.y + r.height;
            } else if (v.y2 > r.y) {
                v.y2 = r.y;
            }
        }
    }
}

void GrowthLine(const std::vector<_block>& blocks, const std::vector<base::line>& rows, base::line& line)
{
    if (rows.empty()) {
        line.y1 = 0;
        line.y2 = 0;
    } else {
        const base::line top = GetClostestHorizonLineByPoint({line.x1, line.y1}, rows);
        const base::line bottom = GetClostestHorizonLineByPoint({line.x2, line.y2}, rows);
        line.y1 = top.y1;
        line.y2 = bottom.y1;
    }

    int smallestTop = 99999;
    int found = 0;
    for (const auto& block : blocks) {
        const auto& r = block.rect;
        smallestTop = std::min(smallestTop, r.y);
        const bool crossed = r.x + 5 < line.x1 && line.x1 < r.x + r.width - 5;
        if (crossed && r.y + r.height > line.y1)
            break;
        if (crossed)
            found = r.y + r.height;
    }
    // Zero stands for "no crossed block ended above the line's top"; the line then starts at the
    // highest top among the blocks visited before the loop stopped.
    line.y1 = found != 0 ? found : smallestTop;

    int largestBottom = 0;
    found = 0;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const auto& r = it->rect;
        largestBottom = std::max(largestBottom, r.y + r.height);
        const bool crossed = r.x + 5 < line.x2 && line.x2 < r.x + r.width - 5;
        if (crossed && r.y + r.height < line.y2)
            break;
        if (crossed)
            found = r.y;
    }
    line.y2 = found != 0 ? found : largestBottom;
}

void DeleteInvalidVerticalLine(const std::vector<_block>& blocks, std::vector<base::line>& vertical)
{
    auto& V = vertical;
    std::stable_sort(V.begin(), V.end(), [](const base::line& a, const base::line& b) { return a.x1 < b.x1; });
    if (V.size() >= 2) {
        int previousCount = -1;
        for (size_t i = 1; i < V.size(); ++i) {
            auto& left = V[i - 1];
            auto& right = V[i];
            int count = 0;
            bool fits = false;
            for (const auto& block : blocks) {
                const auto& r = block.rect;
                if (r.x >= left.x1 - 5 && r.x + r.width <= right.x1 + 5) {
                    fits = true;
                    break;
                }
                if (r.x + 5 < right.x1 && right.x1 < r.x + r.width - 5)
                    ++count;
            }
            if (fits) {
                previousCount = count;
                continue;
            }
            // The line that cuts more blocks goes. previousCount starts at -1, so if the very
            // first pair has no block between its lines, the right one is dropped.
            if (count > previousCount)
                right.blank();
            else
                left.blank();
            previousCount = count;
        }
    }
    DeleteEmptyLine(V);
}

void DeleteEmptyLine(std::vector<base::line>& lines)
{
    std::erase_if(lines, [](const base::line& line) { return line.isEmpty(); });
}

base::line GetVerticalLine(const std::vector<base::line>& lines, int n)
{
    if (n < 1)
        return {};
    int counted = 0;
    for (const auto& line : lines) {
        if (line.isEmpty())
            continue;
        if (++counted == n)
            return line;
    }
    return {};
}

bool IsLineFullcoverUnitHorizon(const base::line& line, const base::_rectangle& rect)
{
    // Looks at heights alone, with a tolerance: for a line at y 100 a bottom edge of 109 passes
    // and 110 does not.
    return rect.y + rect.height < line.y1 + 10;
}

}  // namespace Pagemind::Vision::TableRec::util
