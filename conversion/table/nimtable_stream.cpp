// The finder for tables without rules: the table's words grouped into columns, cut at the
// horizontal rules the picture shows, split into sub-columns, with header blocks kept whole
// and every other word a cell of its own.

#include <algorithm>
#include <cmath>

#include "conversion/input/pdf_manager.h"
#include "conversion/table/nimtable.h"
#include "conversion/table/nimtable_detail.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/numeric.h"

namespace nimtable {

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace detail {

namespace {

bool overlaps_horizontally(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1;
}

Rect union_of(const std::vector<Unit>& units)
{
    return box_union(units, [](const Unit& u) -> const Rect& { return u.rect; });
}

void sort_units(std::vector<Unit>& units)
{
    nimbra::utils::merge_sort(units, [](const Unit& a, const Unit& b) { return before_in_reading(a.rect, b.rect); });
}

// One unit's index found by a search, none, or more than one.
constexpr ptrdiff_t kNone = -1;
constexpr ptrdiff_t kAmbiguous = -2;

}  // namespace

bool before_in_reading(const Rect& a, const Rect& b)
{
    if (a.y0 < b.y1 && b.y0 < a.y1)
        return a.x0 < b.x0;
    return a.y0 < b.y0;
}

void Block::succ()
{
    if (units.empty()) {
        *this = Block{};
        return;
    }
    sort_units(units);
    kind = 1;
    int32_t sum = 0;
    for (size_t k = 1; k < units.size(); ++k) {
        const Rect &previous = units[k - 1].rect, &current = units[k].rect;
        if (NIMAlgorithm::is_same_line(current, previous, true))
            kind = 2;
        else
            sum = nimbra::utils::truncate_to_int32(float(sum) + std::fabs(previous.y1 - current.y0));
    }
    line_count = units.back().line - units.front().line + 1;
    line_gap = line_count - 1 > 0 ? sum / (line_count - 1) : 0;
    rect = union_of(units);
}

std::vector<Block> get_blocks_from_word_rect(const std::vector<Rect>& words, int32_t& line_count)
{
    std::vector<Unit> units;
    units.reserve(words.size());
    for (const Rect& r : words)
        units.push_back(Unit{false, 0, r});

    // Every word of a line is compared with the line's first word.
    int32_t counter = 1;
    Rect anchor;
    for (Unit& unit : units) {
        unit.line = counter;
        if (!is_valid_rect(anchor)) {
            anchor = unit.rect;
        } else if (!NIMAlgorithm::is_same_line(anchor, unit.rect, true)) {
            unit.line = ++counter;
            anchor = unit.rect;
        }
    }
    line_count = counter;

    // Vertical strips: from the last unused word, each next word above (else below) the one
    // just taken that overlaps it horizontally.
    std::vector<Block> strips;
    const ptrdiff_t n = ptrdiff_t(units.size());
    for (;;) {
        ptrdiff_t current = n - 1;
        while (current >= 0 && units[size_t(current)].used)
            --current;
        if (current < 0)
            break;
        Block strip;
        for (;;) {
            Unit& unit = units[size_t(current)];
            unit.used = true;
            strip.units.push_back(unit);
            ptrdiff_t next = kNone;
            for (ptrdiff_t k = current - 1; k >= 0 && next == kNone; --k)
                if (!units[size_t(k)].used && overlaps_horizontally(units[size_t(k)].rect, unit.rect))
                    next = k;
            for (ptrdiff_t k = current + 1; k < n && next == kNone; ++k)
                if (!units[size_t(k)].used && overlaps_horizontally(units[size_t(k)].rect, unit.rect))
                    next = k;
            if (next == kNone)
                break;
            current = next;
        }
        strip.succ();
        strips.push_back(std::move(strip));
    }

    // Columns: strips that overlap horizontally join, the growing column tested each time.
    for (size_t a = 0; a < strips.size(); ++a) {
        if (strips[a].line_count == 0)
            continue;
        for (size_t b = a + 1; b < strips.size(); ++b) {
            if (strips[b].units.empty() || !overlaps_horizontally(strips[a].rect, strips[b].rect))
                continue;
            strips[a].units.insert(strips[a].units.end(), strips[b].units.begin(), strips[b].units.end());
            strips[a].succ();
            strips[b] = Block{};
        }
    }
    std::erase_if(strips, [](const Block& b) { return b.line_count == 0; });
    std::stable_sort(strips.begin(), strips.end(), [](const Block& a, const Block& b) { return a.rect.x0 < b.rect.x0; });
    return strips;
}

std::vector<Block> split_sub_columns(Block& piece)
{
    std::vector<Unit>& u = piece.units;
    for (Unit& unit : u)
        unit.used = false;
    const ptrdiff_t m = ptrdiff_t(u.size());

    // The unused word on the next line under u[c], if it is the only one.
    const auto next_search = [&](ptrdiff_t c) {
        ptrdiff_t found = kNone;
        for (ptrdiff_t k = c + 1; k < m; ++k) {
            if (u[size_t(k)].line == u[size_t(c)].line)
                continue;
            if (u[size_t(k)].line > u[size_t(c)].line + 1)
                break;
            if (u[size_t(k)].used || !overlaps_horizontally(u[size_t(k)].rect, u[size_t(c)].rect))
                continue;
            if (found != kNone)
                return kAmbiguous;
            found = k;
        }
        return found;
    };
    // The word on the line above u[x], if it is the only one.
    const auto upper_search = [&](ptrdiff_t x) {
        ptrdiff_t found = kNone;
        for (ptrdiff_t k = x - 1; k >= 0; --k) {
            if (u[size_t(k)].line == u[size_t(x)].line)
                continue;
            if (u[size_t(k)].line < u[size_t(x)].line - 1)
                break;
            if (!overlaps_horizontally(u[size_t(k)].rect, u[size_t(x)].rect))
                continue;
            if (found != kNone)
                return kAmbiguous;
            found = k;
        }
        return found;
    };

    Block leftover;
    std::vector<Block> result;
    for (;;) {
        ptrdiff_t i = 0;
        while (i < m && u[size_t(i)].used)
            ++i;
        if (i == m)
            break;
        Block chain;
        chain.units.push_back(u[size_t(i)]);
        chain.succ();
        u[size_t(i)].used = true;
        ptrdiff_t c = i;
        for (;;) {
            if (c == m - 1 && c > 0) {
                // The last word climbs back to the one word above it.
                const ptrdiff_t above = upper_search(c);
                if (above < 0)
                    break;
                chain.units.push_back(u[size_t(c)]);
                c = above;
                continue;
            }
            const ptrdiff_t next = next_search(c);
            if (next == kNone) {
                chain.closed = true;
                break;
            }
            if (next == kAmbiguous || upper_search(next) < 0)
                break;
            u[size_t(next)].used = true;
            chain.units.push_back(u[size_t(next)]);
            c = next;
        }
        if ((chain.units.size() >= 2 && chain.units.size() < u.size()) || chain.closed) {
            chain.succ();
            result.push_back(std::move(chain));
        } else {
            leftover.units.push_back(u[size_t(i)]);
        }
    }
    leftover.succ();
    result.push_back(std::move(leftover));
    return result;
}

void join_carried_lines(std::vector<Rect>& cells)
{
    std::vector<std::vector<size_t>> lines;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (lines.empty() || !NIMAlgorithm::is_same_line(cells[lines.back().front()], cells[k], true))
            lines.emplace_back();
        lines.back().push_back(k);
    }
    std::vector<bool> joined(cells.size(), false);
    size_t row = 0;  // the line that starts the row being carried on
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<size_t>& head = lines[row];
        Rect& value = cells[head.back()];
        const Rect& first = cells[lines[l].front()];
        const bool carried = head.size() >= 2 && first.x0 > cells[head.front()].x1 &&
                             std::fabs(first.x0 - value.x0) <= 2.5f && first.y0 - value.y1 <= first.y1 - first.y0;
        if (!carried) {
            row = l;
            continue;
        }
        for (size_t k : lines[l]) {
            value.union_rect(cells[k], false);
            joined[k] = true;
        }
    }
    size_t kept = 0;
    for (size_t k = 0; k < cells.size(); ++k)
        if (!joined[k])
            cells[kept++] = cells[k];
    cells.resize(kept);
}

}  // namespace detail

using detail::Block;

bool NIMTable::predict_stream_table(const cv::Mat& picture, const std::vector<Rect>& words, TableObject& table)
{
    if (words.size() < 2 || picture.empty())
        return false;
    const float left = table.position.x0, top = table.position.y0;
    std::vector<Rect> local;
    local.reserve(words.size());
    for (const Rect& w : words)
        local.push_back(Rect{w.x0 - left, w.y0 - top, w.x1 - left, w.y1 - top});

    int32_t lines = 0;
    std::vector<Block> blocks = detail::get_blocks_from_word_rect(local, lines);
    std::vector<Line> rules, vertical;
    nimbra::utils::NimCVUtils::get_lines_from_image(picture, rules, vertical);

    // Each column cut at the horizontal rules under its words, then split into sub-columns
    // when two of its words share a line.
    const size_t columns = blocks.size();
    for (size_t k = 0; k < columns; ++k) {
        Block column = blocks[k];
        for (auto& unit : column.units)
            unit.used = false;
        std::vector<Block> pieces;
        size_t cut = 0;
        for (const Line& rule : rules) {
            Block above;
            size_t at = 0;
            bool stopped = false;
            for (; at < column.units.size(); ++at) {
                auto& unit = column.units[at];
                if (unit.used)
                    continue;
                if (rule.x0 <= unit.rect.x0 + 10 && unit.rect.x1 - 10 <= rule.x1 && unit.rect.y1 < rule.y0) {
                    above.units.push_back(unit);
                    unit.used = true;
                    continue;
                }
                stopped = true;
                break;
            }
            if (!stopped)
                continue;
            above.succ();
            if (above.line_count != 0) {
                pieces.push_back(std::move(above));
                cut = at;
            }
        }
        column.units.erase(column.units.begin(), column.units.begin() + ptrdiff_t(cut));
        column.succ();
        if (column.line_count != 0)
            pieces.push_back(column);
        if (column.kind == 2) {
            std::vector<Block> parts;
            for (Block& piece : pieces) {
                std::vector<Block> split = detail::split_sub_columns(piece);
                parts.insert(parts.end(), split.begin(), split.end());
            }
            std::erase_if(parts, [](const Block& b) { return !is_valid_rect(b.rect); });
            nimbra::utils::merge_sort(parts, [](const Block& a, const Block& b) {
                return detail::before_in_reading(a.rect, b.rect);
            });
            blocks.insert(blocks.end(), parts.begin(), parts.end());
        } else {
            blocks.insert(blocks.end(), pieces.begin(), pieces.end());
        }
        blocks[k] = Block{};
    }
    std::erase_if(blocks, [](const Block& b) { return !is_valid_rect(b.rect); });

    // Header blocks: multi-line blocks near the top whose lines are evenly spaced stay whole.
    int32_t gap_sum = 0, gaps = 0;
    for (const Block& b : blocks) {
        gap_sum += b.line_gap;
        gaps += b.line_gap != 0;
    }
    const int32_t mean_gap = gaps > 0 ? gap_sum / gaps : 0;
    for (Block& b : blocks)
        b.kind = 1;
    float header_bottom = 0;
    double lowest = 1.0;
    for (Block& b : blocks) {
        if (b.line_count == 1)
            continue;
        const float a = float(mean_gap);
        const float grade = float(b.line_gap) < a * 0.5f ? 1.0f : (float(b.line_gap) <= a * 2 ? 0.5f : 0.0f);
        // The block's bottom is in table coordinates and the table's in page coordinates: the
        // 0.7 threshold was set with this quotient.
        const float depth = b.rect.y1 / table.position.y1;
        const float share = float(b.line_count) / float(lines);
        b.score = double(0.8f) * double(1 - depth) + double(0.1f) * double(1 - share) + double(0.1f) * double(grade);
        // A block holding most of the table's lines is one of its columns, not a header over it:
        // kept whole, its cells would run down every row beside the others' single lines.
        if (2 * b.line_count > lines)
            continue;
        if (header_bottom != 0 && b.rect.y0 > header_bottom) {
            if (b.score > lowest)
                b.kind = 2;
        } else if (b.score > double(0.7f)) {
            b.kind = 2;
            header_bottom = std::max(header_bottom, b.rect.y1);
            lowest = std::min(lowest, b.score);
        }
    }

    // Every other multi-line block gives one cell per word.
    const size_t scored = blocks.size();
    for (size_t k = 0; k < scored; ++k) {
        if (blocks[k].line_count < 2 || blocks[k].kind != 1)
            continue;
        const std::vector<detail::Unit> units = blocks[k].units;
        for (const detail::Unit& unit : units) {
            Block single;
            single.rect = unit.rect;
            single.kind = 1;
            single.line_count = 1;
            single.units.push_back(unit);
            blocks.push_back(std::move(single));
        }
        blocks[k] = Block{};
    }
    std::erase_if(blocks, [](const Block& b) { return !is_valid_rect(b.rect); });
    nimbra::utils::merge_sort(blocks, [](const Block& a, const Block& b) { return detail::before_in_reading(a.rect, b.rect); });
    std::vector<Rect> cells;
    cells.reserve(blocks.size());
    for (const Block& b : blocks)
        cells.push_back(b.rect);

    // A word one glyph wide (a colon, an accent, a bar) is a cell of its own here, not noise.
    cleanup_cell_rects(Rect{0, 0, float(picture.cols), float(picture.rows)}, cells, 0.0f);
    detail::join_carried_lines(cells);
    if (cells.size() < 2)
        return false;
    parse_stream_table_cells(cells, table);
    if (table.rows <= 0 || table.cols <= 0 || table.table_cells.empty())
        return false;
    if (!NIMAlgorithm::check_table_cell(table))
        return false;
    // The page image is in points, or smaller for a page past the picture budget.
    detail::colour_cells(table, PDFManager::get_page_image(), {0, 0}, PDFManager::get_page_image_scale());
    return true;
}

}  // namespace nimtable
