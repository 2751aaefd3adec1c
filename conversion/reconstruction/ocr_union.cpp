/*
 * Joins recognised text lines to layout objects and turns each object except figures into a page
 * object. union_process first splits lines that run across paragraph borders, then lets the
 * objects claim lines in their given order. A claimed line leaves `text_lines`, so an earlier
 * object wins over a later one; whatever is left stays there for the caller. make_page_object then
 * picks the container that fits the kind, and the result goes to the page's headers, its footers
 * or the general list.
 */
#include "conversion/reconstruction/ocr_union.h"

#include <cmath>

namespace nimbra::reconstruction {

using namespace nimbra::base;

namespace {

bool same_rect(const Rect& a, const Rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// Uses the centre with 3 units of slack on each side: for a left edge at 100, a line centred at x
// 97 still belongs.
bool centre_within(const TextLine& line, const Rect& r)
{
    const float cx = (line.rect.x0 + line.rect.x1) * 0.5f;
    const float cy = (line.rect.y0 + line.rect.y1) * 0.5f;
    return cx >= r.x0 - 3 && cx <= r.x1 + 3 && cy >= r.y0 - 3 && cy <= r.y1 + 3;
}

// The page object a layout object of `kind` becomes, with `text` moved to its place.
PageObject make_page_object(const Object& layout, ObjectType kind, TextObject&& text)
{
    switch (kind) {
    case kStandardTable:
    case kUnstandardTable: {
        PageObject object(kind, layout.position, layout.score, layout.index);
        TableObject* table = object.get_table();
        // A table keeps the layout box both on the object and inside it; the other kinds take the
        // box of their text.
        table->position = layout.position;
        table->text = std::move(text);
        return object;
    }
    case kOrderedList:
    case kUnorderedList:
    case kTitle: {
        // A title is stored as an ordered list with the heading flag set. `text.position` is read
        // here, before the text is moved away.
        PageObject object(kind == kTitle ? kOrderedList : kind, text.position, layout.score, layout.index);
        ListObject* list = object.get_list();
        list->is_heading = kind == kTitle;
        list->text = std::move(text);
        return object;
    }
    case kCatalogue: {
        PageObject object(kind, text.position, layout.score, layout.index);
        object.get_catalogue()->heading = std::move(text);
        return object;
    }
    case kReference: {
        PageObject object(kind, text.position, layout.score, layout.index);
        object.get_reference()->heading = std::move(text);
        return object;
    }
    case kHeader:
    case kFooter: {
        // The object says paragraph even for a header or footer. The caller must therefore choose
        // the destination by its own `kind`, not by the object's type.
        PageObject object(kParagraph, text.position, layout.score, layout.index);
        *object.get_text() = std::move(text);
        object.get_text()->type = kParagraph;
        return object;
    }
    default: {
        // Made as a paragraph, then given the layout object's kind.
        PageObject object(kParagraph, text.position, layout.score, layout.index);
        // Fetched while the object is still a paragraph, so the change of type below cannot affect
        // the lookup.
        TextObject* held = object.get_text();
        *held = std::move(text);
        object.type = kind;
        held->type = kind;
        return object;
    }
    }
}

}  // namespace

void OCRUnion::split_textlines_by_objects(const std::vector<Object>& objects, std::vector<TextLine>& text_lines)
{
    if (text_lines.empty() || objects.empty())
        return;
    std::vector<TextLine> pieces;
    // The pieces are held back until the loop ends. Adding them at once could reallocate the
    // vector under `line`, and they are not meant to be split again in this pass.
    const size_t count = text_lines.size();
    for (size_t i = 0; i < count; ++i) {
        TextLine& line = text_lines[i];
        const Rect& l = line.rect;
        for (const Object& o : objects) {
            if (o.type != kParagraph)
                continue;
            const Rect& r = o.position;
            if (!(l.x0 < r.x1 && r.x0 < l.x1 && l.y0 < r.y1 && r.y0 < l.y1))
                continue;
            const float left = std::max(r.x0 - 15, 0.0f), top = std::max(r.y0 - 15, 0.0f);
            // A line that fits with 15 units to spare is left whole. For a paragraph from x 100 to
            // 300, a line from 90 to 310 passes, while one from 80 to 310 starts before 85 and is
            // split at 100 and 300.
            if (left <= l.x0 && top <= l.y0 && l.x1 <= r.x1 + 15 && l.y1 <= r.y1 + 15)
                continue;
            line.split_x(r.x0, r.x1, pieces);
            // A line is split by the first paragraph that qualifies and by no other.
            break;
        }
    }
    for (TextLine& piece : pieces)
        text_lines.push_back(std::move(piece));
}

void OCRUnion::union_process(const std::vector<Object>& objects, std::vector<PageObject>* page_objects, Page* page,
                             std::vector<TextLine>& text_lines)
{
    if (objects.empty())
        return;
    split_textlines_by_objects(objects, text_lines);
    for (const Object& layout : objects) {
        if (layout.type == kFigure)
            continue;
        std::vector<TextLine> collected;
        // Tilted lines are not collected, even when they lie in the box. Lines are copied here, so
        // the originals have to be found again by their box and removed below.
        for (const TextLine& line : text_lines)
            if (centre_within(line, layout.position) && std::fabs(line.angle) <= 0.001f)
                collected.push_back(line);
        std::erase_if(text_lines, [&collected](const TextLine& line) {
            for (const TextLine& c : collected)
                if (same_rect(c.rect, line.rect))
                    return true;
            return false;
        });

        ObjectType kind = layout.type;
        // Two or more lines are too much for a header or footer here: the object becomes a
        // paragraph and joins the general list.
        if ((kind == kHeader || kind == kFooter) && collected.size() >= 2)
            kind = kParagraph;

        TextObject text(kind, Rect{}, layout.score, layout.index);
        // Must be computed before the lines are moved out below. Bullet lists and formulas keep
        // the layout box; the other kinds shrink to the lines they collected.
        text.position = kind == kUnorderedList || kind == kFormula
            ? layout.position
            : box_union(collected, [](const TextLine& l) -> const Rect& { return l.rect; });
        if (kind == kCode) {
            // A listing's row set in columns reads as one line, its pieces joined left to right.
            for (TextLine& line : collected) {
                TextObject row(kCode, line.rect, 1, -1);
                row.lines.push_back(std::move(line));
                text.merge(row, true);
            }
        } else {
            text.lines = std::move(collected);
        }

        // Runs even when no line was collected, so an object without text still yields a page
        // object.
        PageObject object = make_page_object(layout, kind, std::move(text));
        if (kind == kHeader)
            page->headers.push_back(std::move(object));
        else if (kind == kFooter)
            page->footers.push_back(std::move(object));
        else
            page_objects->push_back(std::move(object));
    }
}

}  // namespace nimbra::reconstruction
