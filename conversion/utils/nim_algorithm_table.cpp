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

// Whether the text of a grid shows it to be a table: two or more of its rows and every one of
// its columns hold text, and its words stay inside their cells. The boxes of a drawing make a
// grid too, of their frames and the gaps between them; but the gaps hold nothing, a row of
// boxes alone is one row, and a paragraph drawn across such a grid runs over its would-be cell
// borders.
bool text_shows_a_table(const TableObject& table, const std::vector<TextSpan>& spans)
{
    if (table.rows < 2 || table.cols < 1)
        return false;
    std::vector<bool> row_text(size_t(table.rows), false), col_text(size_t(table.cols), false);
    const auto cell_at = [&](float x, float y) -> const std::pair<CellPosition, Rect>* {
        for (const auto& cell : table.table_cells)
            if (holds(cell.second, x, y))
                return &cell;
        return nullptr;
    };
    size_t words = 0, crossing = 0;
    // The lines of text in the table, as vertical extents: a grid whose text is one line (a row
    // of boxes, whatever rules cut the gaps between them) is no table.
    std::vector<std::pair<float, float>> text_lines;
    for (const TextSpan& span : spans) {
        const float sx = (span.rect.x0 + span.rect.x1) * 0.5f, sy = (span.rect.y0 + span.rect.y1) * 0.5f;
        if (!holds(table.position, sx, sy))
            continue;
        if (std::none_of(text_lines.begin(), text_lines.end(), [&](const auto& l) { return l.first <= sy && sy <= l.second; }))
            text_lines.emplace_back(span.rect.y0, span.rect.y1);
        const std::pair<CellPosition, Rect>* word_cell = nullptr;
        bool word_crosses = false, in_word = false;
        const auto end_word = [&] {
            words += in_word;
            crossing += word_crosses;
            in_word = word_crosses = false;
            word_cell = nullptr;
        };
        for (const Char& c : span.chars) {
            if (c.unicode == ' ' || c.unicode == 0xA0 || c.unicode == 0x3000 || !(c.box.x1 > c.box.x0)) {
                end_word();
                continue;
            }
            const auto* cell = cell_at((c.box.x0 + c.box.x1) * 0.5f, (c.box.y0 + c.box.y1) * 0.5f);
            if (!cell)
                continue;
            if (in_word && word_cell && cell != word_cell)
                word_crosses = true;
            in_word = true;
            word_cell = cell;
            const CellPosition& p = cell->first;
            for (int32_t r = std::max(p.start_row, 1); r <= std::min(p.end_row, table.rows); ++r)
                row_text[size_t(r - 1)] = true;
            for (int32_t k = std::max(p.start_col, 1); k <= std::min(p.end_col, table.cols); ++k)
                col_text[size_t(k - 1)] = true;
        }
        end_word();
    }
    if (text_lines.size() < 2 || (crossing > 0 && 20 * crossing >= words))
        return false;
    return std::count(row_text.begin(), row_text.end(), true) >= 2 &&
           std::all_of(col_text.begin(), col_text.end(), [](bool b) { return b; });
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
        // Most boxes of a drawing are turned down here: only a grid kept has its cells' colours read.
        if (nimtable::NIMTable::predict_std_grid(picture, table) && covers_its_text(table, spans) &&
            text_shows_a_table(table, spans) && (box.type == kStandardTable || table.cols >= 2)) {
            nimtable::NIMTable::colour_cells(table, paths, origin);
            tables.push_back(table);
            continue;
        }
        if (box.type == kStandardTable)
            continue;
        // The attempt without rules starts from a record holding no grid.
        TableObject stream(kStandardTable, box.position, 1, -1);
        const std::vector<Rect> words = get_stream_table_word_rects(box.position, spans);
        if (nimtable::NIMTable::predict_stream_table(picture, words, stream) && covers_its_text(stream, spans) &&
            text_shows_a_table(stream, spans) && stream.cols >= 2)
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
    // Two spans are of one line when they share most of the lower one's height. A margin around
    // the boxes instead joined the rows of a table set close (boxes with ascenders and descenders
    // nearly touch), so that a whole column became one word and every row one.
    const auto one_line = [](const Rect& a, const Rect& b) {
        const float shared = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        return shared > 0.5f * std::min(a.y1 - a.y0, b.y1 - b.y0);
    };
    merge_sort(rects, [&](const Rect& a, const Rect& b) {
        if (!one_line(a, b))
            return a.y0 + a.y1 < b.y0 + b.y1;
        return a.x0 < b.x0;
    });
    constexpr float kWordGap = 7;
    std::vector<Rect> words;
    for (const Rect& r : rects) {
        if (words.empty()) {
            words.push_back(r);
            continue;
        }
        Rect& last = words.back();
        if (!one_line(last, r) || last.x0 - kWordGap >= r.x1 || r.x0 >= last.x1 + kWordGap)
            words.push_back(r);
        else
            last.union_rect(r, false);
    }
    // Two words of a line stand wide apart inside one cell when more of the area's other lines
    // run a word over the gap between them than leave it open.
    std::vector<std::vector<Rect>> lines;
    for (const Rect& w : words) {
        if (lines.empty() || !one_line(lines.back().front(), w))
            lines.emplace_back();
        lines.back().push_back(w);
    }
    const auto crossed = [&lines](float left, float right) {
        int over = 0, open = 0;
        for (const std::vector<Rect>& line : lines) {
            over += std::any_of(line.begin(), line.end(), [&](const Rect& w) { return w.x0 < left && w.x1 > right; });
            open += std::none_of(line.begin(), line.end(), [&](const Rect& w) { return w.x0 < right && w.x1 > left; });
        }
        return over > open;
    };
    std::vector<Rect> joined;
    for (const std::vector<Rect>& line : lines)
        for (size_t k = 0; k < line.size(); ++k) {
            if (k > 0 && crossed(joined.back().x1, line[k].x0))
                joined.back().union_rect(line[k], false);
            else
                joined.push_back(line[k]);
        }
    return joined;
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
