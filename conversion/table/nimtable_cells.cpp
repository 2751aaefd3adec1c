// Candidate cell rectangles into a grid: rows, columns, their sizes and each cell's span.

#include <algorithm>

#include "conversion/table/nimtable.h"
#include "conversion/table/nimtable_detail.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/numeric.h"

namespace nimtable {

using namespace nimbra::base;
using nimbra::utils::truncate_to_int32;

namespace {

float area(const Rect& r)
{
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// 1 + the index of the first boundary at or past trunc(v); the last one when none is.
int32_t band_of(const std::vector<int32_t>& boundaries, float v)
{
    const int32_t at = truncate_to_int32(v);
    for (size_t k = 0; k < boundaries.size(); ++k)
        if (boundaries[k] >= at)
            return int32_t(k) + 1;
    return int32_t(boundaries.size());
}

// Boundary k (from 0) as a float; 0 for a position the grid does not have (a cell that was in
// the table before the grid was built may name one).
float at(const std::vector<int32_t>& list, int32_t k)
{
    return k >= 0 && k < int32_t(list.size()) ? float(list[size_t(k)]) : 0.0f;
}

// The rectangle of a grid position while the row and column lists still hold boundaries.
Rect cell_rect(const TableObject& table, const CellPosition& p)
{
    const auto& rows = table.height_of_rows;
    const auto& cols = table.width_of_cols;
    Rect r;
    r.x0 = p.start_col == 1 ? 0 : at(cols, p.start_col - 2);
    r.y0 = p.start_row == 1 ? 0 : at(rows, p.start_row - 2);
    r.x1 = p.end_col == table.cols ? table.position.x1 - table.position.x0 : at(cols, p.end_col - 1);
    r.y1 = p.end_row == table.rows ? table.position.y1 - table.position.y0 : at(rows, p.end_row - 1);
    return r;
}

// Clustered lower (or right) edges: a gap of more than 3 starts the next boundary.
std::vector<int32_t> clustered_edges(std::vector<Rect> rects, float Rect::*edge)
{
    std::stable_sort(rects.begin(), rects.end(), [edge](const Rect& a, const Rect& b) { return a.*edge < b.*edge; });
    std::vector<int32_t> boundaries{truncate_to_int32(rects.front().*edge)};
    for (size_t k = 1; k < rects.size(); ++k) {
        const int32_t at = truncate_to_int32(rects[k].*edge);
        if (rects[k].*edge - rects[k - 1].*edge > 3.0f)
            boundaries.push_back(at);
        else
            boundaries.back() = std::max(boundaries.back(), at);
    }
    return boundaries;
}

// Boundaries into sizes: each entry after the first becomes the distance from the one before.
void boundaries_to_sizes(std::vector<int32_t>& list)
{
    for (size_t k = list.size(); k-- > 1;)
        list[k] -= list[k - 1];
}

bool overlaps_horizontally(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1;
}

}  // namespace

void detail::sort_cells(TableObject& table)
{
    std::stable_sort(table.table_cells.begin(), table.table_cells.end(), [](const auto& a, const auto& b) {
        if (a.first.start_row != b.first.start_row)
            return a.first.start_row < b.first.start_row;
        return a.first.start_col < b.first.start_col;
    });
}

void NIMTable::cleanup_cell_rects(const Rect& table_rect, std::vector<Rect>& rects, float thinnest)
{
    if (rects.size() < 2)
        return;
    std::erase_if(rects, [thinnest](const Rect& r) { return std::min(r.x1 - r.x0, r.y1 - r.y0) <= thinnest; });
    const double table_area = area(table_rect);
    std::erase_if(rects, [table_area](const Rect& r) { return double(area(r)) > 0.9 * table_area; });
    std::stable_sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return area(a) > area(b); });
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size() && is_valid_rect(rects[i]); ++j) {
            Rect& a = rects[i];
            Rect& b = rects[j];
            if (!(b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1))
                continue;
            if (area(a) <= area(b))
                a = Rect{};
            else
                b = Rect{};
        }
    }
    std::erase_if(rects, [](const Rect& r) { return !is_valid_rect(r); });
    nimbra::utils::merge_sort(rects, [](const Rect& a, const Rect& b) {
        if (nimbra::utils::NIMAlgorithm::is_same_line(a, b, true))
            return a.x0 < b.x0;
        return a.y0 < b.y0;
    });
}

void NIMTable::parse_table_cells(const std::vector<Rect>& rects, TableObject& table)
{
    table.type = kStandardTable;
    if (rects.empty())
        return;
    table.height_of_rows = clustered_edges(rects, &Rect::y1);
    table.width_of_cols = clustered_edges(rects, &Rect::x1);
    table.rows = int32_t(table.height_of_rows.size());
    table.cols = int32_t(table.width_of_cols.size());
    for (const Rect& r : rects) {
        CellPosition p{band_of(table.height_of_rows, r.y0), band_of(table.height_of_rows, r.y1),
                       band_of(table.width_of_cols, r.x0), band_of(table.width_of_cols, r.x1)};
        // A cell does not start in the column in which its left neighbour ends.
        if (!table.table_cells.empty() && p.start_col < p.end_col
            && table.table_cells.back().first.end_col == p.start_col)
            ++p.start_col;
        table.table_cells.push_back({p, cell_rect(table, p)});
    }
    boundaries_to_sizes(table.height_of_rows);
    boundaries_to_sizes(table.width_of_cols);
}

void NIMTable::parse_stream_table_cells(const std::vector<Rect>& rects, TableObject& table)
{
    table.type = kUnstandardTable;
    if (rects.empty())
        return;

    // Rows: runs of neighbours that overlap vertically; the boundary between two rows is the
    // middle of the gap between them, the last one the table's bottom.
    std::vector<int32_t> bottoms{truncate_to_int32(rects.front().y1)};
    std::vector<int32_t> tops{truncate_to_int32(rects.front().y0)};
    for (size_t k = 1; k < rects.size(); ++k) {
        const Rect &previous = rects[k - 1], &r = rects[k];
        if (previous.y0 < r.y1 && r.y0 < previous.y1) {
            bottoms.back() = std::max(bottoms.back(), truncate_to_int32(r.y1));
            tops.back() = std::min(tops.back(), truncate_to_int32(r.y0));
        } else {
            bottoms.push_back(truncate_to_int32(r.y1));
            tops.push_back(truncate_to_int32(r.y0));
        }
    }
    for (size_t k = 0; k + 1 < tops.size(); ++k)
        bottoms[k] = (bottoms[k] + tops[k + 1]) / 2;
    bottoms.back() = truncate_to_int32(table.position.y1 - table.position.y0);
    table.height_of_rows = bottoms;
    table.rows = int32_t(bottoms.size());

    // A candidate defines a column unless it overlaps two or more candidates of another row.
    std::vector<Rect> defining;
    for (size_t i = 0; i < rects.size(); ++i) {
        std::vector<int> counts(size_t(table.rows) + 1, 0);
        const int32_t own_row = band_of(table.height_of_rows, rects[i].y1);
        bool spans_columns = false;
        for (size_t j = 0; j < rects.size() && !spans_columns; ++j) {
            if (j == i || !overlaps_horizontally(rects[j], rects[i]))
                continue;
            const int32_t row = band_of(table.height_of_rows, rects[j].y1);
            if (row != own_row && ++counts[size_t(row)] > 1)
                spans_columns = true;
        }
        if (!spans_columns)
            defining.push_back(rects[i]);
    }
    if (defining.empty())
        return;

    std::vector<Rect> bands;
    if (defining.size() == 1) {
        bands = defining;
    } else {
        std::vector<bool> taken(defining.size(), false);
        size_t remaining = defining.size();
        Rect band;
        while (remaining > 0) {
            bool took = false;
            for (size_t k = 0; k < defining.size(); ++k) {
                if (taken[k])
                    continue;
                const Rect& c = defining[k];
                if (is_valid_rect(band) && (c.x0 >= band.x1 || band.x0 >= c.x1))
                    continue;
                taken[k] = true;
                --remaining;
                took = true;
                if (!is_valid_rect(c))
                    continue;
                if (!is_valid_rect(band))
                    band = c;
                else
                    band = Rect{std::min(band.x0, c.x0), std::min(band.y0, c.y0), std::max(band.x1, c.x1),
                                std::max(band.y1, c.y1)};
            }
            if (is_valid_rect(band) && !took) {
                bands.push_back(band);
                band = Rect{};
            }
        }
        if (is_valid_rect(band))
            bands.push_back(band);
    }
    if (bands.empty())
        return;

    std::stable_sort(bands.begin(), bands.end(), [](const Rect& a, const Rect& b) { return a.x1 < b.x1; });
    std::vector<int32_t> rights{truncate_to_int32(bands.front().x1)};
    for (size_t n = 1; n < bands.size(); ++n) {
        rights.back() = truncate_to_int32((float(rights.back()) + bands[n].x0) * 0.5f);
        rights.push_back(truncate_to_int32(bands[n].x1));
    }
    rights.back() = truncate_to_int32(table.position.x1 - table.position.x0);
    table.width_of_cols = rights;
    table.cols = int32_t(rights.size());

    for (const Rect& r : rects) {
        CellPosition p{band_of(table.height_of_rows, r.y0), band_of(table.height_of_rows, r.y1),
                       band_of(table.width_of_cols, r.x0), band_of(table.width_of_cols, r.x1)};
        table.table_cells.push_back({p, cell_rect(table, p)});
    }
    detail::sort_cells(table);

    // Two cells of a row that claim one column: a wider left cell gives it up, else the right
    // cell moves on; two one-column cells in the same place leave no grid.
    auto& cells = table.table_cells;
    for (size_t k = 1; k < cells.size(); ++k) {
        auto& [previous, previous_rect] = cells[k - 1];
        auto& [current, current_rect] = cells[k];
        if (previous.start_row != current.start_row || previous.end_col != current.start_col)
            continue;
        const int32_t shared = current.start_col;
        if (previous.start_col != previous.end_col) {
            --previous.end_col;
            previous_rect.x1 = at(table.width_of_cols, previous.end_col - 1);
        } else if (current.end_col == shared) {
            table.rows = 0;
            table.cols = 0;
            cells.clear();
            return;
        } else {
            ++current.start_col;
            current_rect.x0 = at(table.width_of_cols, shared - 1);
        }
    }
    boundaries_to_sizes(table.height_of_rows);
    boundaries_to_sizes(table.width_of_cols);
}

}  // namespace nimtable
