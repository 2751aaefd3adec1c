// Span orientation, word-break mode and the box shift of a cropped page.

#include "conversion/input/pdf_manager.h"

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/pdf_utils.h"

#include "core/page/VTQPDFTextPage.h"

#include <cmath>

namespace nimbra::base {

namespace {

using nimbra::utils::NIMAlgorithm;

constexpr int kWordBreakPairs = 51;
constexpr float kWordBreakGap = 50.0f;

// The page's majority baseline direction: 1 horizontal, 2 vertical, 0 without text.
int line_direction(const VTQPDFTextPage& text)
{
    int horizontal = 0, vertical = 0;
    int count = text.GetCountChars();
    for (int i = 0; i < count; ++i) {
        // Generated characters and those without a text object have no drawn baseline to judge, so
        // they get no vote.
        const VTQTextPageChar* ch = text.GetCharInfo(i);
        if (!ch || ch->type == VTQTextPageChar::Generated || !ch->textObject)
            continue;
        // a and b give the direction of the character's x axis; an exact diagonal counts as
        // horizontal. Vertical writing advances across that axis, hence the flip below.
        bool upright = std::fabs(ch->matrix.a) >= std::fabs(ch->matrix.b);
        if (ch->textObject->vertical())
            upright = !upright;
        (upright ? horizontal : vertical)++;
    }
    if (horizontal == 0 && vertical == 0)
        return 0;
    return vertical > horizontal ? 2 : 1;
}

// Moves a rect by the page box's origin. The signs differ because y runs downward here: with left
// 10 and lower 20, the corner (100, 50) becomes (90, 70).
void shift(Rect& r, float left, float lower)
{
    r = {r.x0 - left, r.y0 + lower, r.x1 - left, r.y1 + lower};
}

}  // namespace

// Works in two passes: the first judges each span with the page's baseline direction as hint, the
// second judges it again with the majority found by the first. Without a text page the spans stay
// untouched.
int32_t PDFManager::cal_orietation(std::vector<TextSpan>& spans, const std::vector<Object>& objects)
{
    if (!text_page_)
        return 1;
    int hint = line_direction(*text_page_);
    // A single table overrides the character vote and makes the hint horizontal.
    for (const Object& object : objects)
        if (object.type == kStandardTable || object.type == kUnstandardTable)
            hint = 1;
    if (spans.empty())
        return 1;
    size_t horizontal = 0;
    for (TextSpan& span : spans) {
        span.orientation = NIMAlgorithm::cal_text_span_orientation(span, (Orientation)hint);
        if (span.orientation == kHorizontal)
            ++horizontal;
    }
    // A tie stays horizontal: 2 of 4 spans are enough, 2 of 5 are not.
    Orientation page = 2 * horizontal < spans.size() ? kVertical : kHorizontal;
    for (TextSpan& span : spans)
        span.orientation = NIMAlgorithm::cal_text_span_orientation(span, page);
    return page;
}

// Reads the orientation that cal_orietation writes, so it has to run after it. Only neighbours in
// the vector are compared, so the order of the spans matters; overlapping neighbours add a
// negative gap.
bool PDFManager::process_page_word_break(const std::vector<TextSpan>& spans)
{
    int count = 0;
    float sum = 0;
    for (size_t k = 1; k < spans.size(); ++k) {
        const TextSpan& span = spans[k];
        if (span.orientation == kHorizontal && std::fabs(span.angle) < 0.001f &&
            NIMAlgorithm::is_same_line(span.rect, spans[k - 1].rect, true)) {
            ++count;
            sum += span.rect.x0 - spans[k - 1].rect.x1;
        }
    }
    float mean = count > 0 ? sum / (float)count : sum;
    // Both limits must hold: 50 pairs are too few however wide the gaps, and a mean of exactly 50
    // does not pass. The result stays stored for get_page_word_break until the next call.
    page_word_break_ = count >= kWordBreakPairs && mean > kWordBreakGap;
    return page_word_break_;
}

// The spans are copied, so changing the result does not change the lines.
std::vector<TextSpan> PDFManager::get_ocr_text_spans(const std::vector<TextLine>& lines)
{
    std::vector<TextSpan> out;
    for (const TextLine& line : lines)
        out.insert(out.end(), line.spans.begin(), line.spans.end());
    return out;
}

// Moves the lines together with their spans and character boxes. The shift adds up on a second
// call, so the same spans must not also be passed to apply_cropbox_to_textspans.
void PDFManager::apply_cropbox_to_textlines(std::vector<TextLine>& lines)
{
    float left = page_rect_.x0, lower = page_rect_.y0;
    if (!(left > 0 || lower > 0))
        return;
    for (TextLine& line : lines) {
        shift(line.rect, left, lower);
        apply_cropbox_to_textspans(line.spans);
    }
}

void PDFManager::apply_cropbox_to_textspans(std::vector<TextSpan>& spans)
{
    float left = page_rect_.x0, lower = page_rect_.y0;
    if (!(left > 0 || lower > 0))
        return;
    for (TextSpan& span : spans) {
        shift(span.rect, left, lower);
        for (Char& c : span.chars)
            shift(c.box, left, lower);
    }
}

// Gives the shifted box without changing the span; meant for a span whose box has not been shifted
// yet.
Rect PDFManager::get_real_rect(const TextSpan& span)
{
    Rect r = span.rect;
    if (page_rect_.x0 > 0 || page_rect_.y0 > 0)
        shift(r, page_rect_.x0, page_rect_.y0);
    return r;
}

// Transforms first, then flips y against the height, so the upper edge becomes y0: at height 800,
// y from 100 to 120 turns into 680 to 700.
Rect GetRect(int32_t height, const float matrix[6], const Rect& pdf_rect)
{
    Rect r = nimbra::utils::PDFUtils::transform_rect(matrix, pdf_rect);
    float h = (float)height;
    return {r.x0, h - r.y1, r.x1, h - r.y0};
}

float distance(const Point& p, const Point& q)
{
    float dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace nimbra::base
