/*
 * Scores each database face against a page font and copies the best one into the page's record. A
 * name match weighs most, then the script class, then style. The width comparison adds nothing to
 * the score: it only remembers the closest face, which font_replace falls back on when the best
 * score is weak. The database must be loaded beforehand.
 */
#include "conversion/fonts/font_replace.h"

#include "conversion/fonts/font_data_base.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <optional>

namespace nimbra::base::font {

namespace {

constexpr float kNameScore = 0.5f;
constexpr float kLanguageScore = 0.3f;
constexpr float kStyleBonus = 0.03f;
constexpr float kNoWinnerBelow = 0.36f;
constexpr size_t kShortestName = 5;

bool language_passes(FontLanguage face, FontLanguage page)
{
    return face == page || (face == kFontWestern && (page == kFontUnclassified || page == kFontThai));
}

}  // namespace

bool FontReplace::fontname_match(const std::string& face_name, const std::string& page_name)
{
    if (face_name.size() < kShortestName || page_name.size() < kShortestName)
        return false;
    // Names of equal length contain each other only when they are identical.
    const std::string& longer = face_name.size() >= page_name.size() ? face_name : page_name;
    const std::string& shorter = face_name.size() >= page_name.size() ? page_name : face_name;
    return longer.find(shorter) != std::string::npos;
}

float FontReplace::font_width_match(const FontInfo& face, const FontInfo& page)
{
    if (face.bold != page.bold || face.italic != page.italic || page.char_widths.empty() || face.metrics.empty())
        return FLT_MAX;
    float threshold = page.font_size / 5;
    float face_sum = 0, page_sum = 0;
    bool added = false;
    for (const auto& [code, width] : page.char_widths) {
        // Widths up to a fifth of the font size are left out of both sums, so narrow characters do
        // not take part.
        if (!(width > threshold))
            continue;
        const CharMetrics* found = face.metrics.find(code);
        if (!found)
            continue;
        face_sum += found->horz;
        page_sum += width;
        added = true;
    }
    if (!added)
        return FLT_MAX;
    // Both sums are brought to the page's size at 100 percent scaling. With faces measured at 72
    // and a page size of 12 the face sum is divided by 6; a horz_scale of 50 doubles the page sum.
    // The sign stays: positive means the face runs wider.
    return face_sum * (page.font_size / face.font_size) - page_sum * (100.0f / (float)page.horz_scale);
}

float FontReplace::font_style_match(const FontInfo& face, const FontInfo& page)
{
    bool any = page.code_page_range[0] != 0 || page.code_page_range[1] != 0;
    for (uint8_t digit : page.panose)
        any = any || digit != 0;
    if (!any)
        return 0;
    int m = 0;
    for (int i = 0; i < 10; ++i)
        if (face.panose[i] != 0 && face.panose[i] == page.panose[i])
            ++m;
    int e0 = 32 - std::popcount(face.code_page_range[0] ^ page.code_page_range[0]);
    int e1 = 32 - std::popcount(face.code_page_range[1] ^ page.code_page_range[1]);
    // One agreeing PANOSE digit is worth 0.02, while full agreement of all 64 code-page bits adds
    // just 0.004, so the bits mainly separate faces with equal digits.
    return (10.0f * (float)m + (float)e0 / 32 + (float)e1 / 32) / 100 * 0.2f;
}

void FontReplace::font_replace(FontInfo& page)
{
    const std::vector<FontInfo>& faces = FontDataBase::get_instance().get_font_info();
    if (faces.empty())
        return;
    float best_score = -0.1f;
    size_t best = 0;
    std::optional<size_t> width_index;
    float width_difference = FLT_MAX;
    for (size_t i = 0; i < faces.size(); ++i) {
        const FontInfo& face = faces[i];
        float score = 0;
        if (fontname_match(face.normalize_name, page.pdf_font_name) ||
            (face.normalize_name.find("times") != std::string::npos &&
             page.pdf_font_name.find("times") != std::string::npos))
            score = kNameScore;
        if (language_passes(face.language, page.language)) {
            score += kLanguageScore;
            if (page.bold == face.bold && page.italic == face.italic) {
                float d = font_width_match(face, page);
                // A wider face qualifies at any distance, a narrower one only within 0.2 per
                // recorded width. FLT_MAX, the mark for no comparison, is positive but fails the
                // strict test against width_difference below.
                bool candidate = d > 0 || std::fabs(d) < 0.2f * (float)page.char_widths.size();
                if (candidate && std::fabs(d) < width_difference) {
                    width_index = i;
                    width_difference = std::fabs(d);
                }
                score += font_style_match(face, page) + kStyleBonus;
            }
        }
        // The strict comparison keeps the earliest face on a tie, and the negative start lets the
        // first face win even with a score of 0.
        if (score > best_score)
            best = i;
        best_score = std::max(best_score, score);
    }
    // Script class and matching style give 0.33, so without a name match a face needs about two
    // agreeing PANOSE digits to reach 0.36. Below that the closest widths decide, provided the
    // total difference is less than one unit per recorded width.
    if (best_score < kNoWinnerBelow && width_index && (float)page.char_widths.size() > width_difference)
        best = *width_index;
    page.attribute_copy(faces[best]);
}

}  // namespace nimbra::base::font
