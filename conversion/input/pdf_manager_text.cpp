// Text spans and characters of the current page, from the engine's text page.

#include "conversion/input/pdf_manager.h"

#include "conversion/input/pdf_text_style.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/numeric.h"
#include "conversion/utils/pdf_utils.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQTextFold.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nimbra::base {

namespace {

using nimbra::utils::NIMAlgorithm;
using nimbra::utils::PDFUtils;

constexpr float kSpanMargin = 2.0f;
constexpr float kAngleTolerance = 0.001f;
constexpr float kTwoPi = 6.283185f;
constexpr float kPi = 3.1415925f;

struct PageFrame {
    float m[6];
    float height;
    Rect box;   // the page box through the page matrix, y up
    Rect page;  // the same box top-down, as the spans and characters are

    Rect top_down(const Rect& pdf) const
    {
        Rect r = PDFUtils::transform_rect(m, pdf);
        return {r.x0, height - r.y1, r.x1, height - r.y0};
    }
    bool overlaps(const Rect& mapped) const
    {
        return box.x1 > mapped.x0 && mapped.x1 > box.x0 && box.y1 > mapped.y0 && mapped.y1 > box.y0;
    }
    // The part of a top-down box on the page, as a reader sees it: a glyph across the page's side
    // ends there. False when nothing of it is on the page.
    bool cut(Rect& r) const
    {
        if (!(page.x1 > r.x0 && r.x1 > page.x0 && page.y1 > r.y0 && r.y1 > page.y0))
            return false;
        r = {std::max(r.x0, page.x0), std::max(r.y0, page.y0), std::min(r.x1, page.x1), std::min(r.y1, page.y1)};
        return true;
    }
    // A character cut so, its origin kept on the page with it.
    bool cut(Char& c) const
    {
        if (!cut(c.box))
            return false;
        c.origin = {std::clamp(c.origin.x, page.x0, page.x1), std::clamp(c.origin.y, page.y0, page.y1)};
        return true;
    }
    bool upright() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1; }
};

PageFrame page_frame(float page_height)
{
    PageFrame frame {};
    PDFManager::get_page_matrix(frame.m);
    frame.height = page_height;
    frame.box = PDFManager::get_transform_page_rect();
    frame.page = {frame.box.x0, page_height - frame.box.y1, frame.box.x1, page_height - frame.box.y0};
    return frame;
}

Rect pdf_box(const VTQTextPageChar& ch)
{
    return {ch.charBox.x0, ch.charBox.y0, ch.charBox.x1, ch.charBox.y1};
}

bool hidden_mode(const VTQTextPageChar& ch)
{
    return ch.textObject && (ch.textObject->textState.render & ~4) == 3;
}

bool unusable_unicode(uint32_t u)
{
    return (int32_t)u <= 0 || (u >= 0xD800 && u <= 0xDFFF);
}

bool private_use(uint32_t u)
{
    return u >= 0xE000 && u <= 0xF8FF;
}

// The text page's selection rectangles: one per run of consecutive characters of one text
// object, leaving out generated characters and those of a box under 0.01 wide or high.
std::vector<Rect> selection_rects(const VTQPDFTextPage& text)
{
    std::vector<Rect> out;
    const VTQTextObject* current = nullptr;
    int count = text.GetCountChars();
    for (int i = 0; i < count; ++i) {
        const VTQTextPageChar* ch = text.GetCharInfo(i);
        if (!ch || ch->type == VTQTextPageChar::Generated || !ch->textObject)
            continue;
        Rect b = pdf_box(*ch);
        if (b.x1 - b.x0 < 0.01f || b.y1 - b.y0 < 0.01f)
            continue;
        if (ch->textObject != current || out.empty()) {
            out.push_back(b);
            current = ch->textObject;
            continue;
        }
        Rect& r = out.back();
        r = {std::min(r.x0, b.x0), std::min(r.y0, b.y0), std::max(r.x1, b.x1), std::max(r.y1, b.y1)};
    }
    return out;
}

float char_angle(const VTQTextPageChar& ch)
{
    float theta = std::atan2(-ch.matrix.b, ch.matrix.a);
    if (std::fabs(theta) < 0.000001f)
        theta = 0;
    if (theta < 0)
        theta += kTwoPi;
    return theta;
}

void apply_style(TextSpan& span, const VTQPDFTextPage& text, VTQPDFPage* page)
{
    if (span.source_index < 0)
        return;
    int index = span.source_index;
    const VTQTextPageChar* ch = text.GetCharInfo(index);
    if (span.chars.size() >= 2) {
        const VTQTextPageChar* second = text.GetCharInfo(span.chars[1].index);
        if (ch && second && second->textObject != ch->textObject)
            ch = second;
    }
    if (!ch || !ch->textObject)
        return;
    _VTQ_SIZE size = page->GetSize();
    fz_matrix d = page->GetDisplayMatrix({0, 0}, {(float)nimbra::utils::truncate_to_int32(size.width), (float)nimbra::utils::truncate_to_int32(size.height)}, 0);
    const fz_matrix& t = ch->matrix;
    double a = (double)t.a * d.a + (double)t.b * d.c;
    double e = (double)t.c * d.b + (double)t.d * d.d;
    if (std::fabs(t.b + t.c) > 0.001f)
        span.style.italic = true;
    float font_size = PDFUtils::get_font_size(*ch);
    span.style.font_size = font_size;
    const VTQTextObject& object = *ch->textObject;
    unsigned rgb = object.graphState.fill.rgb();
    float alpha = std::clamp(object.graphState.fillAlpha, 0.0f, 1.0f);
    if (!(alpha >= 0))  // NaN from a broken file
        alpha = 1;
    span.style.font_color = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, (uint32_t)(alpha * 255 + 0.5f)};
    TextObjectStyle facts = text_object_style(object);
    if (font_size > 0.5f && facts.has_font)
        span.style.font_name = facts.normalized_name;
    if (facts.italic)
        span.style.italic = true;
    if (facts.bold)
        span.style.bold = true;
    // Horizontal scale; a quotient that is not finite (no vertical extent, size under half a
    // point) leaves the plain 100.
    float q1 = (float)(-a / e);
    float q2 = font_size / std::round(font_size);
    double scale = std::round(100.0 * (double)q1 * (double)q2);
    span.style.char_scale = std::isfinite(scale) && std::fabs(scale) < 1e6 ? (int32_t)scale : 100;
    // The face the page font manager matched names the font in the written document.
    FontInfo query;
    query.bold = span.style.bold;
    query.italic = span.style.italic;
    query.font_size = font_size;
    const FontInfo& face = PDFManager::get_font_manager().get_font_info(query, span.style.font_name);
    if (!face.family_name.empty()) {
        span.style.source_font_name = span.style.font_name;
        span.style.font_name = face.family_name;
        span.style.alt_font_name = face.family_name;
    }
}

// The letters one text-page character stands for, each a character of its own with its share of
// the glyph's box and advance along the writing direction. A glyph of several letters (by a
// ToUnicode entry of several characters, or one of U+FB00-U+FB06 from a ligature's name or map)
// so keeps every letter: with one box for all, later passes took each repeated letter for a copy
// drawn over the one before and dropped it ("different" came out "diferent").
std::vector<Char> letters_of(const VTQPDFTextPage& text, int index, const Char& c, const PageFrame& frame)
{
    const VTQTextPageChar& ch = *text.GetCharInfo(index);
    size_t pieces = 1, piece = 0;
    if (ch.glyph && ch.glyph->unicode.size() > 1 && ch.type != VTQTextPageChar::Generated) {
        pieces = ch.glyph->unicode.size();
        for (int i = index - 1; i >= 0 && piece + 1 < pieces; --i) {
            const VTQTextPageChar* before = text.GetCharInfo(i);
            if (!before || before->glyph != ch.glyph)
                break;
            ++piece;
        }
    }
    const char32_t* ligature = VTQLigatureLetters(c.unicode);
    std::u32string letters = ligature ? std::u32string(ligature) : std::u32string(1, (char32_t)c.unicode);
    if (pieces == 1 && letters.size() == 1)
        return {c};
    // The writing direction on the top-down page.
    const float dx = frame.m[0] * ch.matrix.a + frame.m[2] * ch.matrix.b;
    const float dy = -(frame.m[1] * ch.matrix.a + frame.m[3] * ch.matrix.b);
    const bool across = std::fabs(dx) >= std::fabs(dy);
    const bool forward = across ? dx >= 0 : dy >= 0;
    const float length = across ? c.box.x1 - c.box.x0 : c.box.y1 - c.box.y0;
    const size_t shares = pieces * letters.size();
    std::vector<Char> out;
    out.reserve(letters.size());
    for (size_t l = 0; l < letters.size(); ++l) {
        const size_t share = piece * letters.size() + l;
        const float from = length * float(share) / float(shares), to = length * float(share + 1) / float(shares);
        Char letter = c;
        letter.unicode = (uint32_t)letters[l];
        float& low = across ? letter.box.x0 : letter.box.y0;
        float& high = across ? letter.box.x1 : letter.box.y1;
        const float start = across ? c.box.x0 : c.box.y0, end = across ? c.box.x1 : c.box.y1;
        low = forward ? start + from : end - to;
        high = forward ? start + to : end - from;
        (across ? letter.origin.x : letter.origin.y) += forward ? from : -from;
        out.push_back(letter);
    }
    return out;
}

Char generated_space(const TextSpan& span, const VTQTextPageChar& ch, const PageFrame& frame)
{
    Char out;
    out.code = 32;
    out.unicode = 32;
    Point origin = PDFUtils::transform_point(frame.m, ch.origin.x, ch.origin.y);
    out.origin = {origin.x - 0.001f, frame.height - origin.y};
    Rect box = frame.top_down(pdf_box(ch));
    float left = 0;
    bool found = false;
    float best_x = 0;
    for (const Char& c : span.chars) {
        if (c.code == 32 && (c.ascent == 0 || c.descent == 0))
            continue;
        if (c.origin.x > 0 && c.origin.x < out.origin.x && (!found || c.origin.x > best_x) && c.box.x1 > 0) {
            best_x = c.origin.x;
            left = c.box.x1;
            found = true;
        }
    }
    if (!found && !span.chars.empty())
        left = span.chars.back().box.x1;
    box.x0 = left + 0.001f;
    out.box = box;
    if (std::fabs(out.origin.x - box.x0) > 50)
        out.origin.x = box.x0;
    return out;
}

}  // namespace

std::vector<TextSpan> PDFManager::get_text_spans()
{
    std::vector<TextSpan> spans;
    if (!page_ || !text_page_)
        return spans;
    PageFrame frame = page_frame(page_height_);
    // A run that goes on past the page's side keeps the whole of its box: the characters are
    // matched against it, and those on the page are kept.
    for (const Rect& seed : selection_rects(*text_page_)) {
        Rect mapped = PDFUtils::transform_rect(frame.m, seed);
        if (!frame.overlaps(mapped))
            continue;
        Rect r {mapped.x0, page_height_ - mapped.y1, mapped.x1, page_height_ - mapped.y0};
        if (!(r.x1 > r.x0 && r.y1 > r.y0))
            continue;
        TextSpan span;
        span.rect = r;
        spans.push_back(std::move(span));
    }
    return spans;
}

void PDFManager::get_text_spans_chars(std::vector<TextSpan>& spans, const std::vector<TextLine>&)
{
    if (!page_ || !text_page_)
        return;
    std::vector<TextSpan> seeds = get_text_spans();
    PageFrame frame = page_frame(page_height_);
    const VTQPDFTextPage& text = *text_page_;
    int n = text.GetCountChars();
    std::vector<unsigned char> taken((size_t)std::max(n, 0), 0);

    // The characters a span may take, with their top-down boxes, by the tops of those boxes: each
    // span looks only at the characters whose tops lie in its height, in page order as before.
    struct Candidate {
        float top;
        int index;
        Rect box;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(std::max(n, 0)));
    for (int j = 0; j < n; ++j) {
        const VTQTextPageChar* ch = text.GetCharInfo(j);
        if (!ch || hidden_mode(*ch) || unusable_unicode(PDFUtils::char_unicode(*ch)) ||
            ch->type == VTQTextPageChar::Generated)
            continue;
        Rect b = frame.top_down(pdf_box(*ch));
        if (!std::isnan(b.y0) && frame.cut(b))  // a box without a top lies in no span
            candidates.push_back({b.y0, j, b});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.top < b.top; });
    std::vector<const Candidate*> in_height;

    for (TextSpan& span : seeds) {
        float angle = -1;
        const float seed_right = span.rect.x1;
        const float v = std::max(span.rect.x0 - kSpanMargin, 0.0f), w = std::max(span.rect.y0 - kSpanMargin, 0.0f);
        const float right = span.rect.x1 + kSpanMargin, bottom = span.rect.y1 + kSpanMargin;
        in_height.clear();
        auto from = std::lower_bound(candidates.begin(), candidates.end(), w,
                                     [](const Candidate& c, float top) { return c.top < top; });
        for (auto it = from; it != candidates.end() && it->top <= bottom; ++it)
            in_height.push_back(&*it);
        std::sort(in_height.begin(), in_height.end(),
                  [](const Candidate* a, const Candidate* b) { return a->index < b->index; });
        for (const Candidate* candidate : in_height) {
            const int j = candidate->index;
            if (taken[j])
                continue;
            const VTQTextPageChar* ch = text.GetCharInfo(j);
            const uint32_t u = PDFUtils::char_unicode(*ch);
            const Rect& b = candidate->box;
            if (!(v <= b.x0 && b.x0 <= right && w <= b.y0 && b.y0 <= bottom && v <= b.x1 && b.x1 <= right &&
                  w <= b.y1 && b.y1 <= bottom))
                continue;
            if (ch->textObject && !PDFUtils::is_visible_text(*ch->textObject))
                continue;
            if (PDFUtils::is_not_unicode(*ch) || private_use(u))
                span.has_unmapped_chars = true;
            float theta = char_angle(*ch);
            if (angle < 0) {
                angle = theta;
                if (ch->textObject && ch->textObject->textState.size < 0)
                    angle = std::fmod(theta + kPi, kTwoPi);
                if (!frame.upright())
                    angle = 0;
                span.angle = angle;
            } else if (std::fabs(theta - angle) > kAngleTolerance) {
                continue;
            }
            if (span.source_index < 0)
                span.source_index = j;
            ++span.char_count;
            taken[j] = 1;
            Char c = PDFUtils::get_text_char(frame.m, *ch, page_height_);
            c.index = j;
            for (Char& letter : letters_of(text, j, c, frame))
                if (frame.cut(letter))
                    span.chars.push_back(letter);
        }
        apply_style(span, text, page_);
        span.cleanup();
        // A run that goes on past the page's right side ends there in a blank, as a line of the
        // page does, so that its last word on the page does not run into the next line's first.
        if (seed_right > frame.page.x1 && !span.chars.empty() && span.chars.back().unicode != 0x20) {
            const Char& last = span.chars.back();
            Char blank;
            blank.code = blank.unicode = 0x20;
            blank.box = {std::min(last.box.x1, frame.page.x1 - 0.01f), last.box.y0, frame.page.x1, last.box.y1};
            blank.origin = {blank.box.x0, last.origin.y};
            span.add_cleaned(blank);
        }
    }

    for (int i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        const VTQTextPageChar* ch = text.GetCharInfo(i);
        if (!ch || hidden_mode(*ch) || unusable_unicode(PDFUtils::char_unicode(*ch)))
            continue;
        Rect mapped = PDFUtils::transform_rect(frame.m, pdf_box(*ch));
        for (TextSpan& span : seeds) {
            int f = span.source_index, c = span.char_count;
            if (!(f < i && (int64_t)i <= (int64_t)f + c) || f < 0)
                continue;
            taken[i] = 1;
            Char record;
            if (ch->type == VTQTextPageChar::Generated) {
                record = generated_space(span, *ch, frame);
            } else if (PDFUtils::is_not_unicode(*ch)) {
                record = Char();
            } else {
                record = PDFUtils::get_text_char(frame.m, *ch, page_height_);
                if (!NIMAlgorithm::is_same_line(span.rect, record.box, true))
                    break;
            }
            if (!frame.overlaps(mapped))
                continue;
            for (Char& letter : letters_of(text, i, record, frame))
                if (frame.cut(letter) || !is_valid_rect(letter.box))  // an unmapped character has no box
                    span.add_cleaned(letter);
            break;
        }
    }
    for (TextSpan& span : seeds)
        spans.push_back(std::move(span));
}

}  // namespace nimbra::base
