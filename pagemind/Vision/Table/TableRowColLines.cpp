/*
 * Infers separator lines from block rectangles alone. Columns come from chains of blocks stacked
 * below each other or from one row of blocks, and rows from bands of blocks standing side by side.
 * The chain and band builders share the blocks' marked flag: they clear it first, then take the
 * first unmarked block until none is left, so the flags of an earlier call are lost.
 */
#include "Vision/Table/TableRowColLines.h"

#include <algorithm>

#include "Vision/Table/TableBlockUtils.h"

namespace Pagemind::Vision::TableRec::util {

std::vector<base::line> CreateGapColLine(std::vector<_block>& blocks)
{
    for (auto& block : blocks)
        block.marked = false;
    std::vector<base::_rectangle> groups;
    const int n = static_cast<int>(blocks.size());
    for (int s = GetUnmarkedBlockIndexFront(blocks); s >= 0; s = GetUnmarkedBlockIndexFront(blocks)) {
        // The group is a copy that grows with the chain, while the block itself keeps its own
        // rectangle for the overlap tests.
        _block group = blocks[s];
        const int startHeight = blocks[s].rect.height;
        blocks[s].marked = true;
        int c = s;
        while (true) {
            int below = -1;
            bool ambiguous = false;
            int limit = 99999;
            for (int j = c + 1; j < n; ++j) {
                if (blocks[j].rect.y > limit)
                    break;
                if (blocks[j].marked || !IsOverlapRect(blocks[c].rect, blocks[j].rect))
                    continue;
                // A second overlapping block that starts no lower than the bottom of the first
                // means the chain would fork, as under a heading that spans two columns.
                if (below >= 0) {
                    ambiguous = true;
                    break;
                }
                below = j;
                limit = blocks[j].bottom();
            }
            if (below < 0) {
                // The extra pixel makes the height differ from startHeight, so a lone block with
                // nothing below it still counts as a column. A lone block stopped by a fork keeps
                // its height and is left out.
                group.rect.height += 1;
                break;
            }
            if (ambiguous)
                break;

            int above = -1;
            bool several = false;
            int upperLimit = 0;
            for (int k = below - 1; k >= 0; --k) {
                if (blocks[k].rect.y < upperLimit && blocks[k].bottom() < upperLimit)
                    break;
                if (!IsOverlapRect(blocks[below].rect, blocks[k].rect))
                    continue;
                if (above >= 0) {
                    several = true;
                    break;
                }
                above = k;
                upperLimit = blocks[k].rect.y;
            }
            // The link has to hold in both directions: seen from the lower block, the current one
            // must be the single neighbour above. Marked blocks count in this search too.
            if (several || above != c)
                break;
            blocks[below].marked = true;
            group.mergeRect(blocks[below].rect);
            c = below;
        }
        if (group.rect.height != startHeight)
            groups.push_back(group.rect);
    }

    if (groups.size() >= 3) {
        bool overlapping = false;
        for (size_t i = 0; i < groups.size() && !overlapping; ++i) {
            for (size_t j = i + 1; j < groups.size() && !overlapping; ++j)
                overlapping = IsOverlapBlockRect(groups[i], groups[j]);
        }
        // One group is dropped at most, the highest, since a wide one at the top would hide the
        // gaps between the columns under it.
        if (overlapping) {
            int least = 99999;
            for (const auto& g : groups)
                least = std::min(least, g.y);
            const auto first = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.y == least; });
            if (first != groups.end())
                groups.erase(first);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    if (groups.size() < 2)
        return {};

    int top = 99999;
    int bottom = 0;
    std::vector<int> positions;
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        const auto& p = groups[i];
        const auto& q = groups[i + 1];
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y + p.height);
        const int pRight = p.x + p.width;
        // A right edge at 100 and a next left edge at 120 give a line at 110. Where the groups
        // touch or overlap there is no middle, and the line goes 5 pixels past the right edge, at
        // 105.
        positions.push_back(pRight < q.x ? (pRight + q.x) / 2 : pRight + 5);
    }
    std::vector<base::line> lines;
    for (const int x : positions)
        lines.push_back({x, top, x, bottom});
    return lines;
}

std::vector<base::line> GetColLines(std::vector<_block>& blocks)
{
    std::vector<base::line> lines;
    if (blocks.empty())
        return lines;
    std::stable_sort(blocks.begin(), blocks.end(), [](const _block& a, const _block& b) { return a.rect.x > b.rect.x; });
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& b = blocks[i].rect;
        // The blocks run right to left, so blocks[i - 1] is the right-hand neighbour. Blocks at x
        // 200 (width 50) and x 100 (width 60) give 250, (200 + 160) / 2 = 180, and finally 100.
        const int x = i == 0 ? b.x + b.width : (blocks[i - 1].rect.x + b.x + b.width) / 2;
        lines.push_back({x, b.y, x, b.y + b.height});
    }
    const auto& last = blocks.back().rect;
    lines.push_back({last.x, last.y, last.x, last.y + last.height});
    return lines;
}

std::vector<base::line> GetRowLines(std::vector<_block>& blocks, const int& left, const int& right, const int& top,
                                    const int& bottom)
{
    std::vector<base::line> lines;
    if (blocks.empty())
        return lines;
    for (auto& block : blocks)
        block.marked = false;
    std::vector<base::_rectangle> bands;
    _block band;
    const size_t n = blocks.size();
    for (int first = GetUnmarkedBlockIndexFront(blocks); first >= 0; first = GetUnmarkedBlockIndexFront(blocks)) {
        size_t j = static_cast<size_t>(first);
        while (true) {
            blocks[j].marked = true;
            band.mergeRect(blocks[j].rect);
            size_t next = n;
            for (size_t k = j + 1; k < n; ++k) {
                // The next block is compared with the one joined last, not with the whole band, so
                // a slightly slanting row can still be followed.
                if (!blocks[k].marked && IsOverlapRectHorizon(blocks[j].rect, blocks[k].rect)) {
                    next = k;
                    break;
                }
            }
            if (next == n)
                break;
            j = next;
        }
        bands.push_back(band.rect);
        band.clear();
    }

    std::vector<int> boundaries(bands.size());
    // Blocks is not empty here, so there is at least one band and index 0 exists.
    boundaries[0] = bands[0].y + bands[0].height;
    for (size_t i = 1; i < bands.size(); ++i) {
        // Each entry first holds the bottom of its band and turns into the midpoint once the next
        // band is known: a bottom of 30 and a next top of 40 give 35. The last entry stays a
        // bottom edge and is not drawn, as the line at `bottom` closes the table.
        boundaries[i - 1] = (bands[i].y + boundaries[i - 1]) / 2;
        boundaries[i] = bands[i].y + bands[i].height;
    }
    lines.push_back({left, top, right, top});
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
        if (top <= boundaries[i] && boundaries[i] <= bottom)
            lines.push_back({left, boundaries[i], right, boundaries[i]});
    }
    lines.push_back({left, bottom, right, bottom});
    return lines;
}

}  // namespace Pagemind::Vision::TableRec::util
