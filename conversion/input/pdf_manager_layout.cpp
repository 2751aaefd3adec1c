// Text lines fitted to the widths their characters have in the matched faces.

#include "conversion/input/pdf_manager.h"

#include <algorithm>
#include <cmath>

namespace nimbra::base {

namespace {

constexpr uint32_t kTab = 9;
constexpr uint32_t kSpace = 32;
// Face metrics are read as widths and heights at size 72, so size / 72 scales them to a span.
constexpr float kFaceSize = 72.0f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr const char* kOcrFont = "ocr_font";

// An empty or inverted rect fails, which is how a region that must not count is told apart; the -1
// tolerates a rect that starts slightly outside the origin.
bool is_proper(const Rect& r)
{
    return r.x1 > r.x0 && r.y1 > r.y0 && std::min(r.x0, r.x1) >= -1 && r.y0 >= -1;
}

// Takes radians and accepts a tenth of a degree either side of 90 or 270.
bool is_upright_turn(float angle)
{
    float degrees = angle * kDegreesPerRadian;
    return std::fabs(degrees - 90) <= 0.1f || std::fabs(degrees - 270) <= 0.1f;
}

}  // namespace

// Compares each span's box width with the sum of its characters' advances in the matched face.
// Small differences go into character spacing; horizontal scale changes only when the present
// scale is extreme or the spacing would exceed 5. The spans are changed in place, and the line
// rect moves with its first and last span.
void PDFManager::update_textline_layout(std::vector<TextLine>& lines, const Rect& region)
{
    const bool region_counts = is_proper(region);
    const Rect page = get_transform_page_rect();
    int ocr_count = 0;
    float ocr_sum = 0;
    for (TextLine& line : lines) {
        const size_t last = line.spans.empty() ? 0 : line.spans.size() - 1;
        for (size_t j = 0; j < line.spans.size(); ++j) {
            TextSpan& span = line.spans[j];
            FontInfo query;
            query.bold = span.style.bold;
            query.italic = span.style.italic;
            query.font_size = span.style.font_size;
            const FontInfo& face = font_manager_.get_font_info(query, span.style.source_font_name);
            if (face.metrics.empty()) {
                if (span.style.source_font_name == kOcrFont) {
                    font::PDFFontManager::update_ocr_fontsize(span);
                    ++ocr_count;
                    ocr_sum += span.style.font_size;
                }
                span.style.line_spacing = span.style.font_size;
                continue;
            }

            const float size = span.style.font_size;
            const float d = size / kFaceSize;
            const float hs = (float)span.style.char_scale;
            const size_t n = span.chars.size();
            const float left0 = span.rect.x0, right0 = span.rect.x1;
            int tabs = 0;
            // natural and glyph add up in size-72 units until they are multiplied by d; the gaps
            // and fixes are in page units from the start.
            float tab_gaps = 0, natural = 0, first_fix = 0, last_fix = 0, glyph = 0;
            for (size_t k = 0; k < n; ++k) {
                const Char& c = span.chars[k];
                // A tab has no advance of its own: its gap is taken out of the width later and the
                // tab out of the character count. A leading tab has no predecessor, so the gap
                // after it is measured.
                if (c.unicode == kTab) {
                    ++tabs;
                    float gap = 0;
                    if (n >= 2)
                        gap = span.chars[std::max<size_t>(k, 1)].box.x0 - span.chars[k >= 1 ? k - 1 : 0].box.x1;
                    if (gap > 1)
                        tab_gaps += gap;
                    continue;
                }
                if (c.unicode == kSpace && k == n - 1)
                    continue;
                const CharMetrics* found = face.metrics.find(c.unicode);
                float advance = 0;  // at the span's size
                if (found) {
                    natural += found->horz;
                    glyph = std::max(glyph, found->vert);
                    advance = found->horz * d;
                } else {
                    // A character the face lacks counts as a full em wide and high.
                    natural += kFaceSize;
                    glyph = kFaceSize;
                    advance = size;
                }
                const float box_width = c.box.x1 - c.box.x0;
                if (j == 0 && k == 0)
                    first_fix += hs / 100 * advance - box_width;
                if (j == last && k == n - 1 && n >= 2)
                    last_fix += hs / 100 * advance - box_width;
            }
            if (line.spans.size() == 1 && n == 1)
                continue;

            // A shortfall under a third of the font size is ignored: at size 12, an end character
            // must be at least 4 narrower than its scaled advance to widen the line.
            if (first_fix < size / 3 || first_fix < 0)
                first_fix = 0;
            if (last_fix < size / 3 || last_fix < 0)
                last_fix = 0;
            // A glyph cut at the page's side is narrower than its advance: the line is not
            // widened past the page for it.
            if (is_proper(page)) {
                first_fix = std::min(first_fix, std::max(0.0f, left0 - page.x0));
                last_fix = std::min(last_fix, std::max(0.0f, page.x1 - right0));
            }
            if (j == 0 && first_fix > 0) {
                line.rect.x0 -= first_fix;
                span.rect.x0 = left0 - first_fix;
            }
            if (j == last && last_fix > 0) {
                line.rect.x1 += last_fix;
                span.rect.x1 = right0 + last_fix;
            }
            span.style.line_spacing = glyph * d;
            natural *= d;
            // On a quarter-turned line the x extent is not the running length, so only the line
            // spacing and widened ends are kept.
            if (is_upright_turn(line.angle))
                continue;

            // Uses the ends saved before widening; the fixes are added separately below, so they
            // are not counted twice.
            const float width = right0 - left0 - tab_gaps;
            // Nothing but tabs or a trailing space leaves no width to divide by. Past this test at
            // least one character is not a tab, so counted is not zero either.
            if (natural == 0)
                continue;
            const float t = std::round(100 * width / natural);
            // A ratio outside 11 to 189 percent is taken as no match, and the span keeps its scale
            // and spacing.
            if (std::fabs(t - 100) > 89)
                continue;
            float u = hs;
            if (std::fabs(u - 100) >= 51) {
                span.style.char_scale = (int32_t)t;
                u = t;
            }
            const float fix = first_fix + last_fix;
            const float widened = width + fix;
            const float counted = (float)n - (float)tabs;
            float v = (widened - u / 100 * natural) / counted;
            // Ten characters, width 60, natural 120, scale 100: v is -6, so the scale becomes t =
            // 50 and v drops to 0. The cap at 100 means this step never stretches glyphs; a wide
            // span keeps its surplus as spacing.
            if (std::fabs(v) > 5) {
                const float capped = std::min(t, 100.0f);
                if (n > 5 || j != last) {
                    span.style.char_scale = (int32_t)capped;
                    u = capped;
                }
                v = (widened - capped / 100 * natural) / counted;
            }
            // Rounds down to steps of 0.05, also below zero: 0.13 gives 0.10 and -0.13 gives
            // -0.15.
            float s = std::floor(20 * v) / 20;
            if (region_counts && std::fabs(span.rect.x1 - region.x1) < 10 && std::fabs(s) <= 3)
                s -= 0.3f;
            if (fix != 0)
                s -= 1;
            span.style.char_spacing = s;
            span.style.line_spacing = glyph * d * u / 100;
        }
    }
    if (ocr_count > 0 && !lines.empty()) {
        // The average is cut down to a half point and lowered by another half: sizes 10.2 and 11
        // average 10.6, which gives 10.5 and then 10. One OCR span is enough for every span of the
        // block to take this size.
        const float mean = std::floor(2 * ocr_sum / (float)ocr_count) * 0.5f - 0.5f;
        for (TextLine& line : lines)
            for (TextSpan& span : line.spans) {
                span.style.font_size = mean;
                span.style.line_spacing = mean;
            }
    }
}

}  // namespace nimbra::base
