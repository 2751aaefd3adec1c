#include "Vision/Table/Postprocess.h"

#include <algorithm>

#include "Vision/Table/TableBlockUtils.h"

namespace Pagemind::Vision::TableRec {

std::vector<_block> Postprocess::SplitIsolateBlock(_block& block)
{
    auto& u = block.units;
    const int n = static_cast<int>(u.size());
    for (auto& unit : u)
        unit.marked = false;
    std::vector<_block> result;
    _block remainder;
    auto overlap = [&](int a, int b) { return util::IsOverlapRect(u[a].rect, u[b].rect); };

    for (int s = util::GetUnmarkedIndexFront(u); s >= 0; s = util::GetUnmarkedIndexFront(u)) {
        _block group = SingleUnitBlock(u[s]);
        u[s].marked = true;
        int cur = s;
        bool complete = false;
        while (true) {
            if (cur == n - 1 && cur > 0) {
                int candidate = -1;
                bool ambiguous = false;
                for (int j = cur - 1; j >= 0; --j) {
                    if (u[j].line_no == u[cur].line_no)
                        continue;
                    if (u[j].line_no < u[cur].line_no - 1)
                        break;
                    if (!overlap(j, cur))
                        continue;
                    if (candidate >= 0) {
                        ambiguous = true;
                        break;
                    }
                    candidate = j;
                }
                u[cur].marked = true;
                if (candidate < 0 || ambiguous)
                    break;
                cur = candidate;
                continue;
            }
            int candidate = -1;
            bool ambiguous = false;
            for (int i = cur + 1; i < n; ++i) {
                if (u[i].line_no == u[cur].line_no)
                    continue;
                if (u[i].line_no > u[cur].line_no + 1)
                    break;
                if (u[i].marked || !overlap(i, cur))
                    continue;
                if (candidate >= 0) {
                    ambiguous = true;
                    break;
                }
                candidate = i;
            }
            if (candidate < 0) {
                complete = true;
                break;
            }
            if (ambiguous)
                break;
            const int d = candidate;
            int above = 0;
            for (int j = d - 1; j >= 0 && above < 2; --j) {
                if (u[j].line_no == u[d].line_no)
                    continue;
                if (u[j].line_no < u[d].line_no - 1)
                    break;
                if (overlap(j, d))
                    ++above;
            }
            if (above != 1)
                break;
            u[d].marked = true;
            group.units.push_back(u[d]);
            cur = d;
        }
        const int size = static_cast<int>(group.units.size());
        if ((size >= 2 && size < n) || complete) {
            group.marked = complete;
            group.succ(0, 0);
            result.push_back(group);
        } else {
            remainder.units.push_back(u[s]);
        }
    }
    remainder.succ(0, 0);
    result.push_back(remainder);
    return result;
}

void Postprocess::SetType2Block(std::vector<_block>& blocks, _table& table)
{
    table.succ(blocks);
    for (auto& block : blocks)
        block.type = 1;
    if (blocks.empty())
        return;
    const float B = static_cast<float>(table.attr.bottom);
    const float R = static_cast<float>(table.attr.rows);
    const int G = table.attr.line_gap;
    const double threshold = static_cast<double>(0.7f);
    const double topWeight = static_cast<double>(0.8f);
    const double weight = static_cast<double>(0.1f);
    int lowest = 0;
    double weakest = 1.0;
    for (auto& b : blocks) {
        if (b.line_count == 1)
            continue;
        const int bottom = b.rect.y + b.rect.height;
        const double spacing = b.line_gap < G / 2 ? 1.0 : (b.line_gap > 2 * G ? 0.0 : 0.5);
        const float height = static_cast<float>(bottom) / B;
        const float lines = static_cast<float>(b.line_count) / R;
        const double score = (1.0 - height) * topWeight + (1.0 - lines) * weight + spacing * weight;
        b.score = score;
        if (lowest != 0 && lowest < b.rect.y) {
            if (score > weakest)
                b.type = 2;
        } else if (score > threshold) {
            b.type = 2;
            lowest = std::max(lowest, bottom);
            weakest = std::min(weakest, score);
        }
    }
}

void Postprocess::SplitType1Block(std::vector<_block>& blocks)
{
    const size_t n = blocks.size();
    for (size_t i = 0; i < n; ++i) {
        if (blocks[i].line_count < 2 || blocks[i].type != 1)
            continue;
        const std::vector<_unit> units = blocks[i].units;
        for (const auto& unit : units)
            blocks.push_back(SingleUnitBlock(unit));
        blocks[i].clear();
    }
}

void Postprocess::FillUpEmptyCell(std::vector<_block>& cells, const std::vector<base::line>& columnLines, int columnCount)
{
    if (columnCount <= 0 || columnLines.empty() || cells.empty())
        return;
    // Column k lies between lines k - 1 and k; a column without both lines gets no filler.
    auto fill = [&](int row, int from, int to, int top, int height) {
        for (int k = std::max(from, 1); k <= to; ++k) {
            if (static_cast<size_t>(k) >= columnLines.size())
                break;
            _block filler;
            filler.rect.init(columnLines[k - 1].x1, top, columnLines[k].x1, top + height);
            filler.start_row = filler.end_row = row;
            filler.start_col = filler.end_col = k;
            cells.push_back(filler);
        }
    };
    const size_t n = cells.size();
    int row = 1;
    int next = 1;
    for (size_t i = 0; i < n; ++i) {
        const _block c = cells[i];
        if (row < c.start_row) {
            // The first cell has no row before it to close.
            if (next <= columnCount && i > 0)
                fill(row, next, columnCount, cells[i - 1].rect.y, cells[i - 1].rect.height);
            row = c.start_row;
            if (c.start_col >= 2)
                fill(row, 1, c.start_col - 1, c.rect.y, c.rect.height);
        } else if (next < c.start_col) {
            fill(row, next, c.start_col - 1, c.rect.y, c.rect.height);
        }
        next = c.end_col + 1;
    }
    if (next <= columnCount) {
        const base::_rectangle last = cells.back().rect;
        fill(row, next, columnCount, last.y, last.height);
    }
}

void Postprocess::CorrectTable(_table& table)
{
    auto& cells = table.cells;
    const auto& attr = table.attr;
    util::SortCells(cells);
    std::erase_if(cells, [&](const _block& c) { return c.start_row > attr.rows || c.start_col > attr.cols; });
    for (auto& c : cells) {
        c.end_row = std::max(c.end_row, c.start_row);
        c.end_col = std::max(c.end_col, c.start_col);
    }
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    if (attr.type != 2 || cells.empty())
        return;

    const auto& V = table.reclines.rec_col_lines;
    for (size_t i = 0; i < cells.size(); ++i) {
        auto& c = cells[i].rect;
        const _block& cell = cells[i];
        if (cell.start_col == 1) {
            c.x = attr.left;
            // The first cell has none above it: it starts at the table's top.
            c.y = cell.start_row == 1 || i == 0 ? attr.top : cells[i - 1].rect.y + cells[i - 1].rect.height;
            c.height = cell.end_row == attr.rows ? attr.bottom - c.y : c.height + 3;
        }
        if (cell.end_col < 0 || static_cast<size_t>(cell.end_col) + 1 > V.size())
            return;
        const int xr = V[cell.end_col].x1;
        c.width = xr - c.x;
        if (i + 1 < cells.size())
            cells[i + 1].rect.x = xr;
        if (i > 0 && cell.start_col != 1) {
            const auto& p = cells[i - 1].rect;
            c.y = p.y;
            c.height = p.height;
            if (cell.end_col == attr.cols) {
                c.x = p.x + p.width;
                c.width = attr.right - c.x;
            }
        }
    }
}

}  // namespace Pagemind::Vision::TableRec
