#pragma once

// The pieces of moving page content into tables: spans cut at cell borders, images and marks
// taken into a table, inline images in cell text, and the styles that shapes give the spans
// they cover. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::utils {

// The name of an internal link's target: "_bookmark_" + page index + "_" + x + "_" + y, the
// numbers as a text stream writes them by default. The Word writer names its bookmarks with it.
std::string internal_link_name(int32_t page, float x, float y);

// Whether the span lies across two or more cells of the tables (cells of different tables
// count together).
bool need_split(const nimbra::base::TextSpan& span, const std::vector<nimbra::base::TableObject>* tables);
// The span cut into runs of characters whose centres lie in one cell (or in none); empty when
// that gives fewer than two pieces.
std::vector<nimbra::base::TextSpan> split(const nimbra::base::TextSpan& span,
                                          const std::vector<nimbra::base::TableObject>* tables);

void move_image_to_table(std::vector<nimbra::base::ImageSpan>& page_images,
                         std::vector<nimbra::base::ImageSpan>& table_images, const nimbra::base::Rect& table);

// Fills and links whose centre lies in the table, unless they cover the whole table.
template <typename Mark>
void move_annot_to_table(std::vector<Mark>& page_items, std::vector<Mark>& table_items,
                         const nimbra::base::Rect& table)
{
    const auto inside = [](const nimbra::base::Rect& r, float x, float y) {
        return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
    };
    std::vector<Mark> kept;
    kept.reserve(page_items.size());
    for (Mark& item : page_items) {
        const nimbra::base::Rect& r = item.rect;
        const bool centred = inside(table, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f);
        const bool covers = inside(r, table.x0, table.y0) && inside(r, table.x1, table.y1);
        if (centred && !covers)
            table_items.push_back(std::move(item));
        else
            kept.push_back(std::move(item));
    }
    page_items = std::move(kept);
}

// Places the image inline in the paragraph: it joins the paragraph's images (its pixels move)
// and a placeholder span stands for it in the first line it sits on.
void move_image_span_to_text_object(nimbra::base::TextObject& object, nimbra::base::ImageSpan& image);

// Applies each shape to the spans of the line it covers: a span reaching more than a unit into
// the shape on every side is cut at the shape's edges and the covered piece gets `rule`.
template <typename Shape, typename Rule>
void parse_shape_to_text_line(nimbra::base::TextLine& line, const std::vector<Shape>& shapes, Rule rule)
{
    for (const Shape& shape : shapes) {
        const nimbra::base::Rect& q = shape.rect;
        const nimbra::base::Rect& l = line.rect;
        if (!(l.x0 < q.x1 && q.x0 < l.x1 && l.y0 < q.y1 && q.y0 < l.y1))
            continue;
        for (size_t i = 0; i < line.spans.size();) {
            const nimbra::base::Rect s = line.spans[i].rect;
            if (!(s.x1 > q.x0 + 1 && s.x0 < q.x1 - 1 && s.y1 > q.y0 + 1 && s.y0 < q.y1 - 1)) {
                ++i;
                continue;
            }
            std::vector<nimbra::base::TextSpan> pieces = line.spans[i].split(q);
            if (pieces.size() >= 2) {
                for (auto& piece : pieces) {
                    piece.text.clear();
                    for (const auto& c : piece.chars)
                        StringUtils::append_utf8(piece.text, c.unicode);
                    line.spans.push_back(std::move(piece));
                }
                // The cut span leaves; its last piece takes its place and is looked at again.
                std::swap(line.spans[i], line.spans.back());
                line.spans.pop_back();
                continue;
            }
            if (pieces.size() == 1)
                rule(line.spans[i], shape);
            ++i;
        }
    }
}

}  // namespace nimbra::utils
