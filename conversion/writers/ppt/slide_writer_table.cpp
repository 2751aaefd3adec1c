// Pictures and tables of the slide writer.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_table_grid.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/ppt/ppt_templates.h"
#include "conversion/writers/ppt/slide_writer.h"

namespace nimppt {

using namespace nimbra::base;
using nimdocx::Pt2Emu;

// std::unordered_map has no hash for a pair. The shift keeps mirrored positions apart: where
// std::hash<int> returns the number itself, (1, 2) gives 1 ^ 4 = 5 and (2, 1) gives 2 ^ 2 = 0.
struct pair_hash {
    size_t operator()(const std::pair<int, int>& p) const
    {
        return std::hash<int>()(p.first) ^ (std::hash<int>()(p.second) << 1);
    }
};

namespace {

// Merge-grid values: a cell's start (or a plain cell), and the three kinds of covered position.
enum GridValue : int { kStart = 0, kVertical = 1, kHorizontal = 2, kBoth = 3 };

void append_transform(pugi::xml_node transform, const Rect& r)
{
    pugi::xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = Pt2Emu(r.x0);
    offset.append_attribute("y") = Pt2Emu(r.y0);
    pugi::xml_node extent = transform.append_child("a:ext");
    extent.append_attribute("cx") = Pt2Emu(r.x1 - r.x0);
    extent.append_attribute("cy") = Pt2Emu(r.y1 - r.y0);
}

void append_fill(pugi::xml_node properties, const std::string& color)
{
    properties.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") = color.c_str();
}

// Returns a body still without a paragraph, which the caller must add, as a:txBody is invalid
// without one. Call it before append_cell_properties: in a:tc the text body comes before a:tcPr.
pugi::xml_node append_cell_body(pugi::xml_node cell)
{
    pugi::xml_node body = cell.append_child("a:txBody");
    pugi::xml_node properties = body.append_child("a:bodyPr");
    properties.append_attribute("lIns") = "0";
    properties.append_attribute("tIns") = "12700";
    properties.append_attribute("rIns") = "0";
    properties.append_attribute("bIns") = "0";
    body.append_child("a:lstStyle");
    return body;
}

// The zeros have to be written out: a margin left away falls back to DrawingML's default, which is
// not zero.
pugi::xml_node append_cell_properties(pugi::xml_node cell)
{
    pugi::xml_node properties = cell.append_child("a:tcPr");
    for (const char* side : {"marL", "marT", "marR", "marB"})
        properties.append_attribute(side) = "0";
    return properties;
}

// The order left, right, top, bottom is the schema's, and the lines must precede the cell's fill,
// so call this before append_fill on the same a:tcPr.
void append_borders(pugi::xml_node properties, const CellBorderInfo& borders)
{
    const std::pair<const char*, const BorderInfo*> sides[] = {
        {"a:lnL", &borders.left}, {"a:lnR", &borders.right}, {"a:lnT", &borders.top}, {"a:lnB", &borders.bottom}};
    for (const auto& [name, border] : sides) {
        if (border->style == kBorderNone)
            continue;
        pugi::xml_node line = properties.append_child(name);
        line.append_attribute("w") = Pt2Emu(border->width);
        append_fill(line, SlideWriter::color_text(border->color));
        line.append_child("a:prstDash").append_attribute("val") =
            SlideWriter::convert_border_style(border->style).c_str();
    }
}

// An empty line one hundredth of a point high, so that a cell's text takes next to no height.
void append_spacer(pugi::xml_node body)
{
    pugi::xml_node paragraph = body.append_child("a:p");
    paragraph.append_child("a:pPr").append_child("a:lnSpc").append_child("a:spcPts").append_attribute("val") = "1";
    pugi::xml_node run = paragraph.append_child("a:r");
    run.append_child("a:rPr").append_attribute("sz") = "100";
    run.append_child("a:t");
}

// The comparisons are strict: a picture that ends at 50 and a text that starts at 50 only touch
// and do not overlap.
bool overlaps(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

float area(const Rect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

// Whether the grid can be indexed: the shared cell test, and a height per row and a width per
// column.
bool writable_grid(const TableObject& table)
{
    // Spare row heights do no harm, as rows are read by index; the widths must match exactly,
    // because add_table writes a grid column for each of them.
    return nimbra::utils::is_valid_table_grid(table) && table.height_of_rows.size() >= size_t(table.rows) &&
           table.width_of_cols.size() == size_t(table.cols);
}

}  // namespace

std::string SlideWriter::convert_border_style(CellBorderStyle style)
{
    switch (int(style)) {
    case 1: return "dot";
    case 3: return "dash";
    case 6: return "none";
    default: return "solid";
    }
}

// The counter rises with each call, also when the saving then fails, so a slide does not use a
// name twice. Three channels on page 3 may give "x_3_0.jpg"; four give PNG, since JPEG cannot hold
// alpha.
std::string SlideWriter::next_picture_path(int32_t channels)
{
    return image_temp_path_ + "_" + std::to_string(slide_->page_number) + "_" +
           std::to_string(slide_->next_image_number++) + (channels < 4 ? ".jpg" : ".png");
}

// Does nothing for a picture that could not be saved, as the slide would then refer to a missing
// file. The shape tree is not tested here: both add_image overloads do so before.
void SlideWriter::add_picture(const Rect& rect, const std::string& path, bool saved)
{
    if (!saved)
        return;
    pugi::xml_node picture = shape_tree().append_child("p:pic");
    pugi::xml_node non_visual = picture.append_child("p:nvPicPr");
    append_identity(non_visual, "Picture");
    non_visual.append_child("p:cNvPicPr").append_child("a:picLocks").append_attribute("noChangeAspect") = "1";
    non_visual.append_child("p:nvPr");
    pugi::xml_node fill = picture.append_child("p:blipFill");
    fill.append_child("a:blip").append_attribute("r:embed") = slide_->AppendImageToSlide(path).c_str();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node properties = picture.append_child("p:spPr");
    append_transform(properties.append_child("a:xfrm"), rect);
    pugi::xml_node geometry = properties.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
}

// The tree is tested before a path is drawn, so that without it no number is used up and no file
// is left behind.
void SlideWriter::add_image(const ImageObject* image)
{
    if (!image || !shape_tree())
        return;
    const std::string path = next_picture_path(image->channels);
    add_picture(image->position, path, nimbra::utils::NimCVUtils::save_image_by_object(*image, path));
}

void SlideWriter::add_image(const ImageSpan* image)
{
    if (!image || !shape_tree())
        return;
    const std::string path = next_picture_path(image->channels);
    add_picture(image->rect, path, nimbra::utils::NimCVUtils::save_image_by_span(*image, path));
}

// DrawingML cells hold no pictures, so they go on the slide as shapes of their own. add_table
// calls this after it has appended the table's frame, which puts the pictures above the table.
void SlideWriter::place_cell_images(const TableObject& table, size_t cell)
{
    const Rect& box = table.table_cells[cell].second;
    // Keeps out pictures that are nearly the table itself: for a table of 500 by 200 points the
    // limit is 70000, so one of 400 by 180 (72000) is skipped.
    const float limit = 0.7f * area(table.position);
    // The picture must lie wholly within the cell, with 10 points of tolerance on each side; the
    // left and top edges stop at the page's edge.
    const Rect widened{std::max(0.0f, box.x0 - 10), std::max(0.0f, box.y0 - 10), box.x1 + 10, box.y1 + 10};
    for (const ImageSpan& image : table.images) {
        const Rect& r = image.rect;
        // Written as a negation so that a NaN coordinate, for which the comparisons are false, is
        // skipped too.
        if (!(r.x1 - r.x0 > 10 && r.y1 - r.y0 > 10 && area(r) < limit))
            continue;
        if (!(widened.x0 <= r.x0 && r.x1 <= widened.x1 && widened.y0 <= r.y0 && r.y1 <= widened.y1))
            continue;
        bool covers_text = false;
        for (const TextObject& text : table.cell_texts[cell])
            covers_text = covers_text || overlaps(r, text.position);
        if (covers_text)
            continue;
        add_image(&image);
    }
}

// Works in two passes: the first marks for each grid position whether a cell record covers it, the
// second writes the rows from these marks. A table whose grid fails the test becomes text boxes
// instead.
void SlideWriter::add_table(TableObject* table)
{
    if (!table)
        return;
    pugi::xml_node tree = shape_tree();
    if (!tree)
        return;
    if (!writable_grid(*table)) {
        // A grid that cannot be indexed safely: each cell paragraph as a text box at its place,
        // so that the table's words stay on the slide.
        for (auto& texts : table->cell_texts)
            for (TextObject& text : texts)
                add_text(&text);
        return;
    }

    pugi::xml_node frame = tree.append_child("p:graphicFrame");
    pugi::xml_node non_visual = frame.append_child("p:nvGraphicFramePr");
    append_identity(non_visual, "Table");
    non_visual.append_child("p:cNvGraphicFramePr");
    non_visual.append_child("p:nvPr");
    append_transform(frame.append_child("p:xfrm"), table->position);
    pugi::xml_node data = frame.append_child("a:graphic").append_child("a:graphicData");
    data.append_attribute("uri") = templates::kTableUri;
    pugi::xml_node grid_table = data.append_child("a:tbl");
    pugi::xml_node table_properties = grid_table.append_child("a:tblPr");
    table_properties.append_attribute("firstRow") = "1";
    table_properties.append_child("a:tableStyleId").text().set(templates::kTableStyleId);
    pugi::xml_node grid = grid_table.append_child("a:tblGrid");
    for (int32_t width : table->width_of_cols)
        grid.append_child("a:gridCol").append_attribute("w") = Pt2Emu(width);

    // Mark what every cell record covers beyond its start.
    const int rows = table->rows, cols = table->cols;
    std::vector<int> marks(size_t(rows) * size_t(cols), kStart);
    // `starts` finds the record that begins at a position, `owner` the one that covers it from
    // elsewhere.
    std::unordered_map<std::pair<int, int>, size_t, pair_hash> owner, starts;
    for (size_t k = 0; k < table->table_cells.size(); ++k) {
        // Record positions count from 1 and include their end, grid indices count from 0: rows 2
        // to 3 are visited as 1 and 2.
        const CellPosition& p = table->table_cells[k].first;
        starts[{p.start_row - 1, p.start_col - 1}] = k;
        for (int r = p.start_row - 1; r < p.end_row; ++r)
            for (int c = p.start_col - 1; c < p.end_col; ++c) {
                // A merge of two by two cells gives the marks 0, 2 in its upper row and 1, 3 in
                // its lower one.
                int& mark = marks[size_t(r) * size_t(cols) + size_t(c)];
                const bool first_row = r == p.start_row - 1, first_col = c == p.start_col - 1;
                if (first_row && first_col)
                    continue;
                if (first_row) {
                    // Where records overlap, a position already marked kVertical by one becomes
                    // kBoth and takes the later owner; a second horizontal cover changes nothing.
                    if (mark == kStart || mark == kVertical) {
                        mark = mark == kStart ? kHorizontal : kBoth;
                        owner[{r, c}] = k;
                    }
                } else if (first_col) {
                    if (mark == kStart || mark == kHorizontal) {
                        mark = mark == kStart ? kVertical : kBoth;
                        owner[{r, c}] = k;
                    }
                } else {
                    mark = kBoth;
                    owner[{r, c}] = k;
                }
            }
    }

    // Each grid position needs its own a:tc, covered ones too; a row with fewer cells than grid
    // columns is invalid.
    for (int r = 0; r < rows; ++r) {
        pugi::xml_node row = grid_table.append_child("a:tr");
        row.append_attribute("h") = Pt2Emu(table->height_of_rows[size_t(r)]);
        for (int c = 0; c < cols; ++c) {
            pugi::xml_node cell = row.append_child("a:tc");
            const int mark = marks[size_t(r) * size_t(cols) + size_t(c)];
            if (mark == kStart) {
                // The record that starts here; a position no record covers is an empty white cell.
                const auto found = starts.find({r, c});
                if (found == starts.end()) {
                    append_fill(cell.append_child("a:tcPr"), "FFFFFF");
                    continue;
                }
                const size_t n = found->second;
                const CellPosition& p = table->table_cells[n].first;
                if (p.end_row - p.start_row >= 1)
                    cell.append_attribute("rowSpan") = p.end_row - p.start_row + 1;
                if (p.end_col - p.start_col >= 1)
                    cell.append_attribute("gridSpan") = p.end_col - p.start_col + 1;
                // Both elements are made first, in the order the schema asks for; the paragraphs
                // are added to `body` afterwards through its handle.
                pugi::xml_node body = append_cell_body(cell);
                pugi::xml_node properties = append_cell_properties(cell);
                append_borders(properties, table->cell_borders[n]);
                append_fill(properties, color_text(table->cell_colors[n]));
                place_cell_images(*table, n);
                if (table->cell_texts[n].empty())
                    append_spacer(body);
                else
                    add_text_to_table_cell(body, table->cell_texts[n]);
                continue;
            }
            if (mark == kVertical || mark == kBoth)
                cell.append_attribute("vMerge") = "1";
            if (mark == kHorizontal || mark == kBoth)
                cell.append_attribute("hMerge") = "1";
            append_cell_body(cell).append_child("a:p").append_child("a:pPr");
            pugi::xml_node properties = append_cell_properties(cell);
            // Cells covered only from the left get no borders; the others take those of their
            // record. `owner` has an entry for them, since a mark other than kStart is set
            // together with it.
            if (mark != kHorizontal)
                append_borders(properties, table->cell_borders[owner.at({r, c})]);
        }
    }
}

void SlideWriter::add_text_to_table_cell(pugi::xml_node body, const std::vector<TextObject>& texts)
{
    append_spacer(body);
    for (const TextObject& text : texts) {
        pugi::xml_node paragraph = body.append_child("a:p");
        pugi::xml_node properties = paragraph.append_child("a:pPr");
        if (text.first_line_indent > 0)
            properties.append_attribute("indent") = Pt2Emu(text.first_line_indent);
        properties.append_attribute("algn") = "l";
        properties.append_attribute("marL") = Pt2Emu(text.left_indent);
        // Cut to a hundredth of a point: 14.567 gives 1456.
        set_line_spacing(properties, text, long(text.line_spacing * 100));
        // Rounded to whole points before the factor: 6.4 gives 600.
        if (text.space_before > 0)
            set_spacing(properties, "a:spcBef", std::lround(text.space_before) * 100);
        for (const TextLine& line : text.lines)
            add_line_runs(paragraph, line);
    }
}

}  // namespace nimppt
