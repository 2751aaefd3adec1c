// Table grids for the layout's table boxes and the repair of a raw grid.

#include <algorithm>
#include <cmath>

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/table/nimtable.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/numeric.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

bool holds(const Rect& r, float x, float y)
{
    return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
}

// No span centre inside the table may be left outside every cell.
bool covers_its_text(const TableObject& table, const std::vector<TextSpan>& spans)
{
    for (const TextSpan& span : spans) {
        const float x = (span.rect.x0 + span.rect.x1) * 0.5f, y = (span.rect.y0 + span.rect.y1) * 0.5f;
        if (!holds(table.position, x, y))
            continue;
        const bool in_cell = std::any_of(table.table_cells.begin(), table.table_cells.end(),
                                         [&](const auto& cell) { return holds(cell.second, x, y); });
        if (!in_cell)
            return false;
    }
    return true;
}

}  // namespace

void NIMAlgorithm::table_predict(const std::vector<Object>& boxes, const std::vector<TextSpan>& spans,
                                 std::vector<TableObject>& tables)
{
    // The paths are drawn only where the boxes are, not over the whole page: each box's picture is
    // cut from that part as from the page's.
    const auto is_table = [](const Object& box) { return box.type == kStandardTable || box.type == kUnstandardTable; };
    Rect extent;
    for (const Object& box : boxes)
        if (is_table(box))
            extent.union_rect(box.position, false);
    const cv::Point origin(std::max(truncate_to_int32(std::floor(extent.x0)), 0),
                           std::max(truncate_to_int32(std::floor(extent.y0)), 0));
    const cv::Point end(truncate_to_int32(std::ceil(extent.x1)) + 1, truncate_to_int32(std::ceil(extent.y1)) + 1);
    // The rules come from the page's paths as read; only a part whose paths cv cannot draw as the
    // engine would (curves, see-through colours) is drawn by the engine.
    cv::Mat paths;
    if (is_valid_rect(extent)) {
        const cv::Rect part(origin, end);
        paths = NimCVUtils::draw_table_paths(PDFPath::get_path_objects_from_page(PDFManager::get_page(), false), part);
        if (paths.empty())
            paths = NimCVUtils::render_table_path(part);
    }
    const auto cut = [&](const Rect& r) {
        if (r.x0 < 0 || r.y0 < 0)
            return cv::Mat();
        const float x = float(origin.x), y = float(origin.y);
        return NimCVUtils::image_crop(paths, Rect{r.x0 - x, r.y0 - y, r.x1 - x, r.y1 - y});
    };
    for (const Object& box : boxes) {
        if (!is_table(box))
            continue;
        TableObject table(kStandardTable, box.position, 1, -1);
        const cv::Mat picture = cut(box.position);
        // A box without rules between its columns is no ruled table of one column.
        if (nimtable::NIMTable::predict_std_table(picture, table, paths, origin) && covers_its_text(table, spans) &&
            (box.type == kStandardTable || table.cols >= 2)) {
            tables.push_back(table);
            continue;
        }
        if (box.type == kStandardTable)
            continue;
        // The attempt without rules starts from a record holding no grid.
        TableObject stream(kStandardTable, box.position, 1, -1);
        const std::vector<Rect> words = get_stream_table_word_rects(box.position, spans);
        if (nimtable::NIMTable::predict_stream_table(picture, words, stream) && covers_its_text(stream, spans) &&
            stream.rows >= 2 && stream.cols >= 2)
            tables.push_back(stream);
    }
}

std::vector<Rect> NIMAlgorithm::get_stream_table_word_rects(const Rect& area, const std::vector<TextSpan>& spans)
{
    std::vector<Rect> rects;
    for (const TextSpan& span : spans) {
        const Rect& s = span.rect;
        if (s.x0 >= area.x1 || area.x0 >= s.x1 || s.y0 >= area.y1 || area.y0 >= s.y1)
            continue;
        rects.push_back(s);
    }
    constexpr float kRowTolerance = 3;
    merge_sort(rects, [](const Rect& a, const Rect& b) {
        if (a.y1 <= b.y0 - kRowTolerance || a.y0 >= b.y1 + kRowTolerance)
            return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    std::vector<Rect> words;
    for (const Rect& r : rects) {
        if (words.empty()) {
            words.push_back(r);
            continue;
        }
        Rect& last = words.back();
        if (last.y0 - 3 >= r.y1 || r.y0 >= last.y1 + 3 || last.x0 - 7 >= r.x1 || r.x0 >= last.x1 + 7)
            words.push_back(r);
        else
            last.union_rect(r, false);
    }
    return words;
}

bool NIMAlgorithm::check_table_cell(TableObject& table)
{
    auto& cells = table.table_cells;
    const int32_t rows = std::max(table.rows, 0), cols = std::max(table.cols, 0);
    std::vector<bool> taken(size_t(rows) * size_t(cols), false);

    const auto same = [](const std::pair<CellPosition, Rect>& a, const std::pair<CellPosition, Rect>& b) {
        const CellPosition &p = a.first, &q = b.first;
        const Rect &r = a.second, &s = b.second;
        return p.start_row == q.start_row && p.end_row == q.end_row && p.start_col == q.start_col
            && p.end_col == q.end_col && r.x0 == s.x0 && r.y0 == s.y0 && r.x1 == s.x1 && r.y1 == s.y1;
    };
    cells.erase(std::unique(cells.begin(), cells.end(), same), cells.end());
    for (size_t k = 1; k < cells.size(); ++k) {
        if (cells[k].first.start_row == cells[k - 1].first.start_row
            && cells[k].first.start_col == cells[k - 1].first.start_col)
            return false;
    }

    for (const auto& [position, rect] : cells) {
        if (position.start_col > position.end_col || position.start_row > position.end_row)
            continue;
        for (int32_t r = std::max(position.start_row, 1); r <= std::min(position.end_row, rows); ++r)
            for (int32_t c = std::max(position.start_col, 1); c <= std::min(position.end_col, cols); ++c)
                taken[size_t(r - 1) * size_t(cols) + size_t(c - 1)] = true;
    }

    // Missing heights or widths count as 0 rather than reading past the lists.
    const auto size_at = [](const std::vector<int32_t>& sizes, int32_t k) {
        return k < int32_t(sizes.size()) ? sizes[size_t(k)] : 0;
    };
    for (int32_t i = 1; i <= rows; ++i) {
        for (int32_t j = 1; j <= cols; ++j) {
            if (taken[size_t(i - 1) * size_t(cols) + size_t(j - 1)])
                continue;
            int32_t left = 0, top = 0;
            for (int32_t c = 0; c < j - 1; ++c)
                left += size_at(table.width_of_cols, c);
            for (int32_t r = 0; r < i - 1; ++r)
                top += size_at(table.height_of_rows, r);
            const int32_t right = left + size_at(table.width_of_cols, j - 1);
            const int32_t bottom = top + size_at(table.height_of_rows, i - 1);
            cells.push_back({CellPosition{i, i, j, j}, Rect{float(left), float(top), float(right), float(bottom)}});
        }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        if (a.first.start_row != b.first.start_row)
            return a.first.start_row < b.first.start_row;
        return a.first.start_col < b.first.start_col;
    });
    return true;
}

}  // namespace nimbra::utils
