#pragma once

// Lines and spans of glyphs built in the page-parsing tests.

#include <algorithm>
#include <vector>

#include "conversion/base/result_type.h"

namespace parse_shapes {

// One span of `text`, each glyph `advance` points wide and 10 points high from `y`.
template <typename String>
nimbra::base::TextSpan glyph_span(const String& text, float x0, float y, float advance, float size)
{
    nimbra::base::TextSpan s;
    s.style.font_size = size;
    float x = x0;
    for (auto c : text) {
        nimbra::base::Char ch;
        ch.unicode = static_cast<uint32_t>(c);
        ch.box = {x, y, x + advance, y + 10};
        s.chars.push_back(ch);
        x += advance;
    }
    s.rect = {x0, y, std::max(x, x0 + 1), y + 10};
    s.char_count = static_cast<int32_t>(s.chars.size());
    return s;
}

inline nimbra::base::TextLine line_of(std::vector<nimbra::base::TextSpan> spans)
{
    nimbra::base::TextLine line;
    line.spans = std::move(spans);
    line.rect = nimbra::base::box_union(line.spans, [](const nimbra::base::TextSpan& s) -> const nimbra::base::Rect& {
        return s.rect;
    });
    return line;
}

}  // namespace parse_shapes
