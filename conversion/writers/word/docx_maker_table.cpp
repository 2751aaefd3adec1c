// Tables of the page model as Word tables: the grid with horizontal spans and vertical merges,
// cell fills, widths and borders, the cells' paragraphs and the pictures that lie in a cell.

#include <cmath>
#include <unordered_map>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_grid.h"
#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

namespace {

// What a grid position holds: no cell, the top left corner of a cell, or another part of a cell
// that spans rows or columns.
enum class GridState { kNone, kOrigin, kCovered };

// Rectangles that only share an edge do not overlap: x ranges 0 to 10 and 10 to 20 are apart.
bool overlaps(const Rect& a, const Rect& b)
{
    return !(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0);
}

void write_borders(pugi::xml_node properties, const CellBorderInfo& borders, const Color& fill)
{
    // All outer sides are set to none first, and the loop then sets those that have a style. In
    // the reverse order the reset would undo them.
    nimdocx::Table::SetOutsideBorders(properties, nimdocx::Box::None, 0.5, "auto");
    using Setter = void (*)(pugi::xml_node&, nimdocx::Box::BorderStyle, double, const std::string&);
    const std::pair<const BorderInfo*, Setter> sides[] = {
        {&borders.left, &nimdocx::Table::SetLeftBorders},     {&borders.top, &nimdocx::Table::SetTopBorders},
        {&borders.right, &nimdocx::Table::SetRightBorders},   {&borders.bottom, &nimdocx::Table::SetBottomBorders},
        {&borders.diagonal_down, &nimdocx::Table::SetTl2brBorders}, {&borders.diagonal_up, &nimdocx::Table::SetTr2blBorders},
    };
    for (const auto& [border, set] : sides) {
        if (border->style == kBorderNone)
            continue;
        // Widths are rounded to quarter points: 0.7 becomes 0.75 and 0.6 becomes 0.5.
        const float width = std::round(border->width * 4) * 0.25f;
        set(properties, nimdocx::Box::BorderStyle(border->style), width,
            nimbra::utils::NIMAlgorithm::color_to_hex_string(border->color, fill));
    }
}

// The stop of a cell text whose lines all end with a tab to a word flush with the cell's right
// edge (`right`), taken out of the text's stops; 0 when there is none. At its left stop a word
// set a little wider than in the source no longer fits the cell and wraps onto a line of its
// own, doubling the rows; such stops are written as one right stop at the cell's edge.
float flush_right_stop(TextObject& text, float right)
{
    // Tab stops are distances from this origin, not from the text's left edge. With the text at x
    // 110 and an indent of 10 the origin is 100, and a stop of 50 lies at x 150.
    const float origin = text.position.x0 - text.left_indent;
    float found = 0;
    for (const TextLine& line : text.lines) {
        const size_t count = line.spans.size();
        const TextSpan* last = count ? &line.spans.back() : nullptr;
        // The tab before the last word may be a count on its own span or a separate span holding
        // just a tab.
        const bool after_tab = last && (last->tab_index > 0 || (count > 1 && line.spans[count - 2].text == "\t"));
        // The word may end up to 2 points short of the edge. One line that fails the test, an
        // empty one included, rules out the whole text.
        if (!after_tab || last->rect.x1 < right - 2)
            return 0;
        // Finds the stop closest to the word's left edge among those of the text and of the line.
        // Zero stands for the origin itself, so a stop is taken only if it is nearer to the word
        // than the origin is.
        float nearest = 0;
        for (float stop : text.tab_stops)
            if (std::fabs(origin + stop - last->rect.x0) < std::fabs(origin + nearest - last->rect.x0))
                nearest = stop;
        for (float stop : line.tab_stops)
            if (std::fabs(origin + stop - last->rect.x0) < std::fabs(origin + nearest - last->rect.x0))
                nearest = stop;
        // All lines must agree on one stop, since a single right stop is to replace it.
        if (nearest <= 0 || (found > 0 && nearest != found))
            return 0;
        found = nearest;
    }
    // This removes the stop from the text's own set only. Stops held by the lines stay, and the
    // caller leaves out those equal to the returned value.
    text.tab_stops.erase(found);
    return found;
}

void append_value(pugi::xml_node properties, const char* name, const char* value)
{
    properties.append_child(name).append_attribute("w:val").set_value(value);
}

}  // namespace

// Marks on a grid which cell owns each position, then writes the rows from it: a corner position
// yields a full cell, and a position under a vertical merge yields a continuation cell. Cell texts
// and picture placements in the object are changed on the way.
void DocxMaker::make_table_by_simple_table_object(nimdocx::Table& table, TableObject* object)
{
    if (!object || !table)
        return;
    // The loops below index the grid and the per-cell arrays without bounds checks and rely on
    // this test.
    if (!nimbra::utils::is_valid_table_grid(*object)) {
        // A grid that cannot be indexed safely: its cells' text in reading order, one paragraph
        // per cell text, in a one-cell table so that the place of the table keeps its content.
        write_table_as_paragraphs(table, *object);
        return;
    }
    const int32_t rows = object->rows, cols = object->cols;
    table.SetTableColumnWidths(object->width_of_cols);
    table.SetAlignment(nimdocx::Table::Start);
    table.SetTableLeftIndent(nimdocx::Pt2Twip(object->left_indent), "dxa");
    table.SetOutsideBorders(nimdocx::Box::None, 0.5, "auto");
    // A cell text's indent already holds its distance from the cell's edge; the readers' own
    // side margins (about 5.4 pt each) would narrow the cell further and break its words.
    table.SetCellMarginLeft(0, "dxa");
    table.SetCellMarginRight(0, "dxa");

    std::vector<GridState> state(size_t(rows) * size_t(cols), GridState::kNone);
    // These point into table_cells, which must not grow or be reordered while the rows are
    // written.
    std::vector<const CellPosition*> origin(state.size(), nullptr);
    std::unordered_map<size_t, size_t> owner;
    // Positions are numbered row by row: with three columns, row 2 and column 1 give 7.
    const auto at = [cols](int32_t r, int32_t c) { return size_t(r) * size_t(cols) + size_t(c); };
    for (size_t k = 0; k < object->table_cells.size(); ++k) {
        const CellPosition& p = object->table_cells[k].first;
        // Cell positions count from 1 and include their end, while the grid counts from 0: rows 2
        // to 3 become 1 and 2.
        for (int32_t r = p.start_row - 1; r < p.end_row; ++r)
            for (int32_t c = p.start_col - 1; c < p.end_col; ++c) {
                const bool top_left = r == p.start_row - 1 && c == p.start_col - 1;
                state[at(r, c)] = top_left ? GridState::kOrigin : GridState::kCovered;
                if (top_left)
                    origin[at(r, c)] = &p;
                else
                    owner[at(r, c)] = k;
            }
    }
    const Rect& area = object->position;
    const float table_area = (area.x1 - area.x0) * (area.y1 - area.y0);

    // Counts the corner cells met so far in reading order and indexes the texts, fills, borders
    // and rectangles. Continuation cells use the index from table_cells instead, so the two agree
    // only while table_cells lists its cells in that same order.
    size_t written = 0;
    pugi::xml_node node = table.GetTableNode();
    for (int32_t r = 0; r < rows; ++r) {
        pugi::xml_node row = node.append_child("w:tr");
        for (int32_t c = 0; c < cols;) {
            if (state[at(r, c)] == GridState::kOrigin) {
                const CellPosition& p = *origin[at(r, c)];
                // The number of columns beyond the first: a cell from column 2 to 4 gives 2,
                // written as a grid span of 3.
                const int32_t span = p.end_col - p.start_col;
                const size_t i = written;
                pugi::xml_node cell = row.append_child("w:tc");
                pugi::xml_node properties = cell.append_child("w:tcPr");
                if (span > 0)
                    properties.append_child("w:gridSpan").append_attribute("w:val").set_value(span + 1);
                if (p.end_row > p.start_row)
                    append_value(properties, "w:vMerge", "restart");
                const Color& fill = object->cell_colors[i];
                properties.append_child("w:shd").append_attribute("w:fill").set_value(
                    nimbra::utils::NIMAlgorithm::color_to_hex_string(fill, true).c_str());
                int32_t width = 0;
                // The width of a spanning cell is the sum of its columns; columns without a stored
                // width add nothing.
                for (int32_t k = p.start_col - 1; k < p.end_col && k < int32_t(object->width_of_cols.size()); ++k)
                    width += object->width_of_cols[size_t(k)];
                pugi::xml_node tcW = properties.append_child("w:tcW");
                tcW.append_attribute("w:w").set_value(nimdocx::Pt2Twip(width));
                tcW.append_attribute("w:type").set_value("dxa");
                // WordprocessingML requires a paragraph in every cell, so one is made even for a
                // cell without text. Its tiny font and fixed 10 point line apply to an empty cell,
                // and the first text otherwise uses this same paragraph.
                pugi::xml_node p0 = cell.append_child("w:p");
                current_paragraph_ = nimdocx::Paragraph(cell, p0, p0.append_child("w:pPr"));
                current_paragraph_.SetFontSize(0.1);
                current_paragraph_.SetBeforeSpacing(0);
                current_paragraph_.SetAfterSpacing(0);
                current_paragraph_.SetLineSpacingExactly(nimdocx::Pt2Twip(10));
                write_borders(properties, object->cell_borders[i], fill);

                std::vector<TextObject>& contents = object->cell_texts[i];
                for (size_t n = 0; n < contents.size(); ++n) {
                    if (n > 0) {
                        pugi::xml_node further = cell.append_child("w:p");
                        current_paragraph_ = nimdocx::Paragraph(cell, further, further.append_child("w:pPr"));
                        reset_paragraph_format(current_paragraph_);
                    }
                    TextObject& text = contents[n];
                    text.alignment = kAlignLeft;
                    // This has to come before the text is passed on for styling, because it takes
                    // the flush stop out of the text's stops.
                    const float flush = flush_right_stop(text, object->table_cells[i].second.x1);
                    set_paragraph_style(current_paragraph_, text, false);
                    set_paragraph_text(current_paragraph_, text, true);
                    // Stops kept on single lines are added to the paragraph as well, except the
                    // one that the right stop below replaces.
                    for (const TextLine& line : text.lines)
                        for (float stop : line.tab_stops)
                            if (stop != flush)
                                current_paragraph_.AppendTabStop(nimdocx::Pt2Twip(stop), nimdocx::TabLeader::None, "left");
                    // The stop stands at the full cell width, which is the cell's right edge
                    // because the side margins were set to zero.
                    if (flush > 0)
                        current_paragraph_.AppendTabStop(nimdocx::Pt2Twip(float(width)), nimdocx::TabLeader::None, "right");
                }

                // A picture may stick out of the cell by up to 10 points on each side and still
                // belong to it.
                Rect grown = object->table_cells[i].second;
                grown.x0 = std::max(0.0f, grown.x0 - 10);
                grown.y0 = std::max(0.0f, grown.y0 - 10);
                grown.x1 += 10;
                grown.y1 += 10;
                for (ImageSpan& picture : object->images) {
                    const Rect& q = picture.rect;
                    const float w = q.x1 - q.x0, h = q.y1 - q.y0;
                    const bool inside = q.x0 >= grown.x0 && q.y0 >= grown.y0 && q.x1 <= grown.x1 && q.y1 <= grown.y1;
                    // Leaves out pictures up to 7 points wide or high, and those covering 70
                    // percent of the table or more: in a table of 200 by 100 points, an area of
                    // 14000 and up.
                    if (!inside || w <= 7 || h <= 7 || w * h >= 0.7f * table_area)
                        continue;
                    // A picture that overlaps a text of this cell is not placed from here.
                    bool on_text = false;
                    for (const TextObject& text : contents)
                        on_text = on_text || overlaps(q, text.position);
                    if (on_text)
                        continue;
                    // Kind 1 is a floating picture in front of the text. make_image hangs it on
                    // the anchor paragraph and not on the cell's, so it is positioned by its own
                    // rectangle.
                    picture.placement = 1;
                    make_image(picture);
                }
                // Steps over the columns the cell spans, so its covered positions in this first
                // row yield no cells of their own.
                c += span + 1;
                ++written;
            } else if (state[at(r, c)] == GridState::kCovered) {
                // Climbs the column to the corner of the merged cell. The first covered column met
                // in a lower row is the cell's leftmost, so the corner lies straight above it.
                int32_t up = r;
                while (up >= 0 && state[at(up, c)] != GridState::kOrigin)
                    --up;
                // With no corner above, the position is passed over and no cell is written for it.
                if (up < 0) {
                    ++c;
                    continue;
                }
                // For a cell over rows 1 and 2 and columns 2 and 3, the second row gets one
                // continuation cell with a grid span of 2, and the loop goes on at column 4.
                // Borders come from the owning cell, and the span must equal that of the cell
                // above for Word to join them.
                const size_t k = owner[at(r, c)];
                const CellPosition& p = *origin[at(up, c)];
                const int32_t span = p.end_col - p.start_col;
                pugi::xml_node cell = row.append_child("w:tc");
                pugi::xml_node properties = cell.append_child("w:tcPr");
                write_borders(properties, object->cell_borders[k], object->cell_colors[k]);
                if (span > 0)
                    properties.append_child("w:gridSpan").append_attribute("w:val").set_value(span + 1);
                append_value(properties, "w:vMerge", "continue");
                // A continuation cell shows no content of its own but still needs its paragraph.
                cell.append_child("w:p");
                c += span + 1;
            } else {
                // A position that no cell claims adds nothing to the row.
                ++c;
            }
        }
    }
    // Heights come last, as the rows exist only after the loop.
    table.SetTableRowHeights(object->height_of_rows);
}

// Fallback for a grid that failed the validity test: it reads no cell positions, only the texts in
// stored order, and so cannot index outside the grid.
void DocxMaker::write_table_as_paragraphs(nimdocx::Table& table, TableObject& object)
{
    // The one-cell table the caller's place needs, holding every cell text in order.
    table.SetTableColumnWidths({std::max(20, int32_t(object.position.x1 - object.position.x0))});
    table.SetAlignment(nimdocx::Table::Start);
    pugi::xml_node cell = table.GetTableNode().append_child("w:tr").append_child("w:tc");
    cell.append_child("w:tcPr");
    pugi::xml_node first = cell.append_child("w:p");
    current_paragraph_ = nimdocx::Paragraph(cell, first, first.append_child("w:pPr"));
    reset_paragraph_format(current_paragraph_);
    // The first text with lines fills the paragraph already made, and each later one adds its own.
    // If no text has lines, that first paragraph stays empty and keeps the cell valid.
    bool used = false;
    for (std::vector<TextObject>& texts : object.cell_texts)
        for (TextObject& text : texts) {
            if (text.lines.empty())
                continue;
            if (used) {
                pugi::xml_node further = cell.append_child("w:p");
                current_paragraph_ = nimdocx::Paragraph(cell, further, further.append_child("w:pPr"));
            }
            used = true;
            text.alignment = kAlignLeft;
            set_paragraph_style(current_paragraph_, text, false);
            set_paragraph_text(current_paragraph_, text, true);
        }
}

}  // namespace nimbra::conversion::docx
