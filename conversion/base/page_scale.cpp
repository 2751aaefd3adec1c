// Scaling a page object and everything it holds by one factor: lengths and positions only.

#include <cmath>

#include "conversion/base/result_type.h"

namespace nimbra::base {

namespace {

void multiply(Rect& r, float factor)
{
    r.x0 *= factor;
    r.y0 *= factor;
    r.x1 *= factor;
    r.y1 *= factor;
}

// Whole-number lengths are cut towards zero: 15 by 0.5 gives 7 and -15 gives -7. Scaling back by 2
// gives 14, so a round trip need not restore the value.
void multiply(int32_t& value, float factor)
{
    value = int32_t(std::trunc(float(value) * factor));
}

void multiply_layout(Object& object, float factor)
{
    multiply(object.position, factor);
    object.left_indent *= factor;
    object.right_indent *= factor;
    object.space_before *= factor;
    object.space_after *= factor;
}

// Goes down from paragraph to line, span and character, because each level stores its own absolute
// box. A level left out would no longer lie inside its parent.
void scale_text(TextObject& text, float factor)
{
    multiply_layout(text, factor);
    text.first_line_indent *= factor;
    text.line_spacing *= factor;
    for (auto& line : text.lines) {
        multiply(line.rect, factor);
        for (auto& span : line.spans) {
            multiply(span.rect, factor);
            span.style.font_size *= factor;
            span.style.char_spacing *= factor;
            span.style.line_spacing *= factor;
            for (auto& c : span.chars)
                multiply(c.box, factor);
        }
        for (float& stop : line.tab_stops)
            stop *= factor;
    }
    // Elements of a std::set cannot be changed in place, so the stops are rebuilt. Stops that
    // become equal merge into one, as all of them do at factor 0.
    std::set<float> stops;
    for (float stop : text.tab_stops)
        stops.insert(stop * factor);
    text.tab_stops = std::move(stops);
}

void scale_catalogue(CatalogueObject& catalogue, float factor)
{
    multiply_layout(catalogue, factor);
    scale_text(catalogue.heading, factor);
    for (auto& entry : catalogue.entries)
        scale_text(entry.paragraph, factor);
}

void scale_table(TableObject& table, float factor)
{
    multiply_layout(table, factor);
    scale_text(table.text, factor);
    for (auto& cell : table.cell_texts)
        for (auto& paragraph : cell)
            scale_text(paragraph, factor);
    for (auto& r : table.cell_rects)
        multiply(r, factor);
    // Row heights and column widths go through the truncating overload one by one. Three rows of 5
    // by 0.5 give 2 each, 6 together, although 15 by 0.5 would give 7.
    for (auto& height : table.height_of_rows)
        multiply(height, factor);
    for (auto& width : table.width_of_cols)
        multiply(width, factor);
    for (auto& cell : table.table_cells)
        multiply(cell.second, factor);
}

void scale_list(ListObject& list, float factor)
{
    multiply_layout(list, factor);
    // front() needs a non-empty vector, hence the check. Spacing, indent and hanging are whole
    // numbers here and are truncated.
    if (!list.numbering.levels.empty()) {
        ListLevelStyle& first = list.numbering.levels.front();
        first.font_size *= factor;
        multiply(first.char_spacing, factor);
        multiply(first.left_indent, factor);
        multiply(first.hanging, factor);
    }
    scale_text(list.text, factor);
    for (auto& item : list.items)
        scale_text(item, factor);
}

void scale_reference(ReferenceObject& reference, float factor)
{
    multiply_layout(reference, factor);
    scale_text(reference.heading, factor);
    for (auto& entry : reference.entries)
        scale_text(entry, factor);
}

// A PageObject and its content each keep a position, so both are scaled. The getters answer for
// separate kinds, so at most one branch applies; for a kind such as kHeader only the outer
// position changes. For a figure the frame is scaled, not its pixels.
void scale_page_object(PageObject& object, float factor)
{
    multiply(object.position, factor);
    if (TextObject* text = object.get_text())
        scale_text(*text, factor);
    else if (ImageObject* image = object.get_image())
        multiply(image->position, factor);
    else if (TableObject* table = object.get_table())
        scale_table(*table, factor);
    else if (ListObject* list = object.get_list())
        scale_list(*list, factor);
    else if (CatalogueObject* catalogue = object.get_catalogue())
        scale_catalogue(*catalogue, factor);
    else if (ReferenceObject* reference = object.get_reference())
        scale_reference(*reference, factor);
}

}  // namespace

// Changes the object in place, so calls add up: 1.5 followed by 2 scales by 3.
void PageObject::scale(float factor)
{
    scale_page_object(*this, factor);
}

// Scales the group's own rect and then each object it holds, as their coordinates are absolute and
// not relative to that rect.
void FatObject::scale(float factor)
{
    multiply(rect, factor);
    for (auto& object : objects)
        scale_page_object(object, factor);
}

}  // namespace nimbra::base
