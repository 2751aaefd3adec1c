// Page content into tables: spans cut at cell borders, each cell's spans into text lines, and
// the spans, images and marks of a page moved into the tables that hold them.

#include <algorithm>
#include <cmath>

#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_utils.h"
#include "conversion/utils/pdf_utils.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

float height_of(const Rect& r)
{
    return r.y1 - r.y0;
}

// Edges count as inside, so a point on the border shared by two cells is held by both. Callers
// settle such a tie by taking the first cell that matches.
bool holds(const Rect& r, float x, float y)
{
    return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
}

// All of `inner` within `outer`, edges included.
bool encloses(const Rect& outer, const Rect& inner)
{
    return outer.x0 <= inner.x0 && inner.x1 <= outer.x1 && outer.y0 <= inner.y0 && inner.y1 <= outer.y1;
}

// The comparisons are strict: rectangles that merely share an edge do not overlap, whereas holds
// and encloses count edges as inside.
bool overlaps(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Grown by `by` on every side, the left and top kept at 0 or more.
Rect grown(const Rect& r, float by)
{
    return Rect{std::max(r.x0 - by, 0.0f), std::max(r.y0 - by, 0.0f), r.x1 + by, r.y1 + by};
}

// The (table, cell) that first holds the point, or (-1, -1).
std::pair<int32_t, int32_t> cell_key(const std::vector<TableObject>& tables, float x, float y)
{
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t c = 0; c < tables[t].table_cells.size(); ++c)
            if (holds(tables[t].table_cells[c].second, x, y))
                return {int32_t(t), int32_t(c)};
    return {-1, -1};
}

// Makes a span for a character the page itself does not have: the tab between words, or the
// placeholder of an inline image. The character's box equals the span's rectangle, so a union over
// the characters gives the same rectangle again.
TextSpan one_char_span(const Rect& rect, uint32_t unicode)
{
    TextSpan span;
    span.rect = rect;
    Char c;
    c.unicode = unicode;
    c.box = rect;
    span.chars.push_back(c);
    return span;
}

// Turns the spans of one text row into a line, left to right. Empty spans and lone spaces are
// skipped until the first real span is in, so a row starts with words. The spans are moved out of
// the vector, and no rectangle is set on the line here: the caller runs line.cleanup() before
// paragraph_of reads line.rect.
TextLine build_cell_line(ConvertType type, const Rect& cell, std::vector<TextSpan>& spans)
{
    TextLine line;
    merge_sort(spans, [](const TextSpan& a, const TextSpan& b) { return a.rect.x0 < b.rect.x0; });
    float last_right = 0;
    for (TextSpan& span : spans) {
        if (line.spans.empty()) {
            const bool lone_space = span.chars.size() == 1 && span.chars.front().unicode == 32;
            if (span.chars.empty() || lone_space)
                continue;
        } else if (type == kConvertWord && span.rect.x0 - last_right > 15) {
            // Tab stops are measured from the cell's left edge, not the page's. In a cell starting
            // at 100, words ending at 150 and a span starting at 180 leave a gap of 30, above 15,
            // and give a stop at 80.
            line.tab_stops.push_back(span.rect.x0 - cell.x0);
            // The tab is set as the words before it: a run of its own at the default size in no
            // face makes the row a line of that height, and names no face. It stays a span of its
            // own, so that it is not joined to the words around it.
            const float x = span.rect.x0, b = span.rect.y1;
            // The tab gets a small box that ends at the next span's left and bottom edges: for x =
            // 180 and b = 50 it covers 177 to 180 across and 47 to 50 down, so it adds nothing
            // below the next span.
            TextSpan tab = one_char_span(Rect{x - 3, b - 3, x, b}, 9);
            const Style& before = line.spans.back().style;
            tab.style.font_name = before.font_name;
            tab.style.alt_font_name = before.alt_font_name;
            tab.style.font_size = before.font_size;
            tab.style.font_color = before.font_color;
            tab.style.bold = before.bold;
            tab.style.italic = before.italic;
            tab.style.no_merge = true;
            line.spans.push_back(std::move(tab));
        }
        last_right = span.rect.x1;
        line.spans.push_back(std::move(span));
    }
    return line;
}

}  // namespace

// Tells whether a span runs through two or more cells. A cell counts when the two meet
// horizontally and share at least half of the smaller height: a span 10 high that overlaps a cell
// 40 high by 6 gives 0.6 and counts. A span that only grazes the row above is thus not cut.
bool need_split(const TextSpan& span, const std::vector<TableObject>* tables)
{
    if (!tables)
        return false;
    const Rect& s = span.rect;
    // The count runs on across tables, so one cell in each of two neighbouring tables also asks
    // for a cut.
    int count = 0;
    for (const TableObject& table : *tables) {
        for (const auto& [position, c] : table.table_cells) {
            const float overlap = std::min(s.y1, c.y1) - std::max(s.y0, c.y0);
            const float smaller = std::min(height_of(s), height_of(c));
            if (overlap > 0 && smaller > 0 && overlap / smaller >= 0.5f && s.x0 < c.x1 && s.x1 > c.x0)
                ++count;
            if (count >= 2)
                return true;
        }
    }
    return false;
}

// Cuts a span wherever the cell under the characters' centres changes, keeping the character
// order. An empty result means there was nothing to cut, and the caller then keeps the original
// span.
std::vector<TextSpan> split(const TextSpan& span, const std::vector<TableObject>* tables)
{
    std::vector<TextSpan> pieces;
    if (!tables || tables->empty() || span.chars.empty())
        return pieces;
    // A key that cell_key cannot return. It must differ from (-1, -1), which stands for a
    // character outside the cells.
    std::pair<int32_t, int32_t> current{-2, -2};
    for (const Char& c : span.chars) {
        // Only the previous key is compared, so characters lying in A, A, no cell, B give three
        // pieces, and a return to A would open a fourth.
        const auto key = cell_key(*tables, (c.box.x0 + c.box.x1) * 0.5f, (c.box.y0 + c.box.y1) * 0.5f);
        if (pieces.empty() || key != current) {
            TextSpan piece;
            piece.style = span.style;
            piece.angle = span.angle;
            piece.source_index = span.source_index;
            pieces.push_back(std::move(piece));
            current = key;
        }
        pieces.back().chars.push_back(c);
    }
    if (pieces.size() < 2)
        return {};
    for (TextSpan& piece : pieces) {
        // The pieces took over only style, angle and source index, so rectangle and text have to
        // be made anew from the characters each one received.
        piece.rect = box_union(piece.chars, [](const Char& c) -> const Rect& { return c.box; });
        PDFUtils::set_span_text(piece);
    }
    return pieces;
}

// Hands the table the images that lie within it, with 2 points of slack, and keeps the page order
// of the rest. For a table from 100 to 300 in both directions, an image from 99 to 299 fits into
// 98 to 302 and does not cover the table, so it moves.
void move_image_to_table(std::vector<ImageSpan>& page_images, std::vector<ImageSpan>& table_images,
                         const Rect& table)
{
    const Rect area = grown(table, 2);
    std::vector<ImageSpan> kept;
    kept.reserve(page_images.size());
    for (ImageSpan& image : page_images) {
        // A background under the whole table stays on the page.
        if (encloses(area, image.rect) && !encloses(image.rect, table))
            table_images.push_back(std::move(image));
        else
            kept.push_back(std::move(image));
    }
    page_images = std::move(kept);
}

// Gives the text object a copy of the image that owns the pixels, then marks its place with a zero
// character in the first line that fits. The caller's image remains in its list without pixels. If
// no line fits, the object still has the image but no placeholder.
void move_image_span_to_text_object(TextObject& object, ImageSpan& image)
{
    image.placement = 2;
    // The pixels are taken out before the copy, so that copying the image does not duplicate the
    // whole buffer.
    std::vector<uint8_t> pixels = std::move(image.pixels);
    image.pixels.clear();
    ImageSpan inline_image = image;
    inline_image.pixels = std::move(pixels);
    object.images.push_back(std::move(inline_image));
    const Rect& i = image.rect;
    for (TextLine& line : object.lines) {
        // The line must surround the image to within 3 points and end at nearly the same bottom
        // edge, so that the image sits on the line like a word.
        if (!encloses(grown(line.rect, 3), i) || std::fabs(line.rect.y1 - i.y1) >= 3 || line.spans.empty())
            continue;
        auto next = std::find_if(line.spans.begin(), line.spans.end(),
                                 [&](const TextSpan& s) { return s.rect.x0 > i.x1; });
        // The iterator must name a real span, because its top and bottom give the placeholder its
        // height. The line is known to have spans here, so there is a last one to fall back on.
        if (next == line.spans.end())
            next = line.spans.end() - 1;
        TextSpan placeholder = one_char_span(Rect{i.x0, next->rect.y0, i.x1, next->rect.y1}, 0);
        // Ties the placeholder to its image: the index of the entry just pushed, 0 for the
        // object's first image.
        placeholder.source_index = int32_t(object.images.size()) - 1;
        line.spans.insert(next, std::move(placeholder));
        // The inserted span can change the line's extent, so the line is tidied first and the
        // object's position is then rebuilt from its lines.
        line.cleanup();
        object.position = box_union(object.lines, [](const TextLine& l) -> const Rect& { return l.rect; });
        return;
    }
}

// Takes the spans whose centre lies in the cell out of `spans` and groups them into lines. What
// other cells may claim stays in `spans`, so calling this cell after cell hands each span out at
// most once.
std::vector<TextLine> NIMAlgorithm::merge_pdf_spans_to_text_lines_by_table(ConvertType type, const Rect& cell,
                                                                           std::vector<TextSpan>& spans)
{
    std::vector<TextSpan> mine;
    std::vector<TextSpan> rest;
    rest.reserve(spans.size());
    for (TextSpan& span : spans) {
        const Rect& r = span.rect;
        // Slivers under an eighth of a point go to neither list and so disappear altogether, not
        // just from this cell.
        if (r.y1 - r.y0 < 0.125f || r.x1 - r.x0 < 0.125f)
            continue;
        if (holds(cell, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f))
            mine.push_back(std::move(span));
        else
            rest.push_back(std::move(span));
    }
    spans = std::move(rest);
    std::vector<TextLine> lines;
    if (mine.empty())
        return lines;

    // The loop below compares each span only with the run being built, so the spans of a row must
    // stand next to each other, ordered left to right, with the rows from top to bottom.
    merge_sort(mine, [](const TextSpan& a, const TextSpan& b) {
        if (is_same_line(a.rect, b.rect, true))
            return a.rect.x0 < b.rect.x0;
        return a.rect.y0 < b.rect.y0;
    });

    // For these two outputs a span joins only within 5 points of the run's sides, so words far
    // apart in one row become separate lines. For Word they stay one line and build_cell_line puts
    // a tab between them.
    const bool near_only = type == kConvertTxt || type == kConvertJson;
    std::vector<TextSpan> current{mine.front()};
    for (size_t k = 1; k < mine.size(); ++k) {
        TextSpan& o = mine[k];
        const TextSpan& p = mine[k - 1];
        const Rect u = box_union(current, [](const TextSpan& s) -> const Rect& { return s.rect; });
        const Rect& r = o.rect;
        const float centre_gap = std::fabs((r.y0 + r.y1) * 0.5f - (u.y0 + u.y1) * 0.5f);
        // The centre distance is weighed against the taller of the two: for heights 10 and 12 the
        // limit is 0.55 * 12 = 6.6 points, which still lets a small raised run join its row.
        bool joins = r.y1 > u.y0 && r.y0 < u.y1 && 0.55f * std::max(height_of(r), height_of(u)) > centre_gap
                  && o.angle - p.angle < 0.001f;
        if (near_only)
            joins = joins && r.x1 > u.x0 - 5 && r.x0 < u.x1 + 5;
        if (joins) {
            // A span that starts inside the run and reaches past it is cut back to begin at the
            // run's right edge: with a run from 10 to 50, a span from 48 to 70 becomes 50 to 70.
            // One that ends inside the run is left as it is.
            if (r.x1 > u.x0 && r.x0 < u.x1 && r.x1 > u.x1)
                o.rect.x0 = u.x1;
            // Copied rather than moved, because the next round still reads this entry as mine[k -
            // 1].
            current.push_back(o);
        } else {
            lines.push_back(build_cell_line(type, cell, current));
            current = {o};
        }
    }
    // A run is closed by the span that does not fit it, so the last run has to be closed here.
    lines.push_back(build_cell_line(type, cell, current));
    return lines;
}

namespace {

// Whether the span belongs to the table whose rectangle is `t`: wholly inside it grown by half
// the span's height, or starting in it and running out to the right.
bool span_in_table(const TextSpan& s, const Rect& t)
{
    // Turned text is left on the page.
    if (std::fabs(s.angle) >= 0.001f)
        return false;
    const Rect& r = s.rect;
    const float g = height_of(r) / 2;
    const float left = std::max(t.x0 - g, 0.0f), top = std::max(t.y0 - g, 0.0f);
    const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
    const bool test_a = within(r.x0, left, t.x1 + g) && within(r.x1, left, t.x1 + g) && within(r.y0, top, t.y1 + g)
                     && within(r.y1, top, t.y1 + g);
    if (test_a)
        return true;
    const float overlap = std::min(r.y1, t.y1) - std::max(r.y0, t.y0);
    const float smaller = std::min(height_of(r), height_of(t));
    // The second way in, for a span that runs out past the right edge: it must start within the
    // table's width and share 84 percent of the smaller height, so 9 of 10 points pass and 8 do
    // not.
    return r.x0 >= t.x0 - g && r.x0 <= t.x1 + g && overlap > 0 && smaller > 0 && overlap / smaller >= 0.84f
        && within(r.y0, t.y0 - g, t.y1 + g) && within(r.y1, t.y0 - g, t.y1 + g);
}

// A span that no cell of the table holds or overlaps would be lost inside it: it stays a page
// span and becomes text beside the table.
bool has_a_cell(const TextSpan& s, const TableObject& table)
{
    const float x = (s.rect.x0 + s.rect.x1) * 0.5f, y = (s.rect.y0 + s.rect.y1) * 0.5f;
    return std::any_of(table.table_cells.begin(), table.table_cells.end(), [&](const auto& cell) {
        return holds(cell.second, x, y) || overlaps(s.rect, cell.second);
    });
}

TextObject paragraph_of(TextLine line)
{
    TextObject object(kParagraph, line.rect, 0, 0);
    object.lines.push_back(std::move(line));
    return object;
}

}  // namespace

// Runs in a fixed order: spans crossing cells are cut, then each table in turn claims spans,
// images, fills, links and strokes from the page lists, fills its cells, places the spans left
// over and styles the text. A claimed item leaves the page list, so where tables overlap the
// earlier one wins.
void NIMAlgorithm::move_data_to_table_object(ConvertType type, std::vector<TextSpan>& spans,
                                             std::vector<ImageSpan>& images, std::vector<Fill>& fills,
                                             std::vector<Stroke>& strokes, std::vector<Hyperlink>& links,
                                             std::vector<TableObject>& tables, const std::vector<PathGroup>& groups)
{
    // Cutting comes first, since an uncut span would go whole to the cell that holds its centre.
    if (!spans.empty() && !tables.empty()) {
        std::vector<TextSpan> cut;
        cut.reserve(spans.size());
        for (TextSpan& span : spans) {
            std::vector<TextSpan> pieces;
            if (need_split(span, &tables))
                pieces = split(span, &tables);
            if (pieces.empty()) {
                cut.push_back(std::move(span));
                continue;
            }
            for (TextSpan& piece : pieces)
                cut.push_back(std::move(piece));
        }
        spans = std::move(cut);
    }

    for (TableObject& table : tables) {
        const Rect t = table.position;
        // Entry k of the cell texts belongs to cell k.
        table.cell_texts.clear();
        std::vector<TextSpan> working;
        std::vector<TextSpan> kept;
        kept.reserve(spans.size());
        for (TextSpan& span : spans) {
            if (span_in_table(span, t) && has_a_cell(span, table))
                working.push_back(std::move(span));
            else
                kept.push_back(std::move(span));
        }
        spans = std::move(kept);

        move_image_to_table(images, table.images, t);
        move_annot_to_table(fills, table.fills, t);
        move_annot_to_table(links, table.hyperlinks, t);
        std::vector<Stroke> page_strokes;
        for (Stroke& stroke : strokes) {
            // One end inside is enough, so a rule that sticks out of the table still goes with it,
            // while a line that crosses the table with both ends outside stays on the page.
            if (holds(t, stroke.start.x, stroke.start.y) || holds(t, stroke.end.x, stroke.end.y))
                table.strokes.push_back(std::move(stroke));
            else
                page_strokes.push_back(std::move(stroke));
        }
        strokes = std::move(page_strokes);

        for (const auto& [position, cell] : table.table_cells) {
            // Each call shrinks `working`. What remains after the last cell is what no cell held
            // by its centre.
            std::vector<TextLine> lines = merge_pdf_spans_to_text_lines_by_table(type, cell, working);
            std::vector<TextObject> texts;
            for (TextLine& line : lines) {
                for (TextSpan& span : line.spans)
                    span.cleanup();
                line.cleanup();
                for (TextSpan& span : line.spans)
                    PDFUtils::set_span_text(span);
                texts.push_back(paragraph_of(std::move(line)));
            }
            // An image inside the cell goes inline only where a text surrounds it and none of that
            // text's spans lie under it, so it fills a gap between words. Otherwise it remains a
            // plain table image with its pixels.
            for (ImageSpan& image : table.images) {
                if (!encloses(cell, image.rect))
                    continue;
                auto host = std::find_if(texts.begin(), texts.end(), [&](const TextObject& text) {
                    if (!encloses(grown(text.position, 3), image.rect))
                        return false;
                    return std::none_of(text.lines.begin(), text.lines.end(), [&](const TextLine& line) {
                        return std::any_of(line.spans.begin(), line.spans.end(),
                                           [&](const TextSpan& s) { return overlaps(image.rect, s.rect); });
                    });
                });
                if (host != texts.end())
                    move_image_span_to_text_object(*host, image);
            }
            // Pushed for a cell without text too, because the step for leftover spans finds its
            // list by cell number.
            table.cell_texts.push_back(std::move(texts));
        }

        // Spans in the gaps between cells join the first cell they overlap.
        for (TextSpan& span : working) {
            auto cell = std::find_if(table.table_cells.begin(), table.table_cells.end(),
                                     [&](const auto& c) { return overlaps(span.rect, c.second); });
            if (cell == table.table_cells.end()) {
                // Back on the page list, where the tables still to come may claim it.
                spans.push_back(std::move(span));
                continue;
            }
            TextLine line;
            line.rect = span.rect;
            line.spans.push_back(span);
            TextObject object = paragraph_of(std::move(line));
            std::vector<TextObject>& texts = table.cell_texts[size_t(cell - table.table_cells.begin())];
            auto same = std::find_if(texts.begin(), texts.end(), [&](const TextObject& text) {
                return is_same_line(text.position, span.rect, true);
            });
            if (same != texts.end())
                same->merge(object, false);
            if (is_valid_rect(object.position))
                texts.push_back(std::move(object));
        }

        // Styling waits until the leftover spans are placed, so that they too get underlines,
        // fills and links from the table's own marks.
        for (std::vector<TextObject>& texts : table.cell_texts) {
            for (TextObject& text : texts) {
                match_path_stroke(text.lines, table.strokes, groups, 2.0f);
                parse_shapes_to_text_style(text.lines, table.fills, table.strokes, table.hyperlinks);
            }
        }
    }
}

}  // namespace nimbra::utils
