// List symbols from glyph outlines: characters without usable Unicode whose glyph is blank, a
// square, a diamond or a disc.

#include "conversion/input/pdf_manager.h"

#include "conversion/utils/numeric.h"
#include "conversion/utils/pdf_utils.h"

#include "core/fonts/VTQTextFontFacts.h"
#include "core/page/VTQPDFTextPage.h"

#include <cmath>
#include <limits>

namespace nimbra::base {

namespace {

using nimbra::utils::PDFUtils;

constexpr float kGlyphSize = 12.0f;
// An absolute distance in outline units, so its strictness depends on the size the outline was
// asked for.
constexpr float kTolerance = 0.001f;
constexpr int32_t kNoShape = 0, kSquare = 1, kDiamond = 2, kDisc = 3;

// False means there is no outline to judge; true with an empty path means a blank glyph. Callers
// rely on the difference, since they take a blank glyph for a symbol.
bool glyph_path(const VTQTextObject* text, uint32_t code, float size, bool is_char_code, GlyphPath& out)
{
    out.clear();
    if (!text)
        return false;
    std::vector<VTQGlyphOutlinePoint> points;
    if (!VTQGetGlyphOutline(*text, code, is_char_code, size, points))
        return false;
    for (const VTQGlyphOutlinePoint& p : points)
        out.push_back({p.x, p.y});
    return true;
}

bool qualifies(const VTQTextPageChar& ch)
{
    uint32_t u = PDFUtils::char_unicode(ch);
    // Private-use characters (U+E000 to U+F8FF) have a Unicode value but no agreed meaning, so
    // they are judged by shape like unmapped ones.
    return ch.type != VTQTextPageChar::Generated && (PDFUtils::is_not_unicode(ch) || (u >= 0xE000 && u <= 0xF8FF));
}

}  // namespace

// The point count chooses the test: 25 points make a disc with no look at the coordinates, and 5
// points are read as four sides in a row.
int32_t get_list_shape(const GlyphPath& path)
{
    size_t n = path.size();
    if (n == 25)
        return kDisc;
    if (n != 5)
        return kNoShape;
    float d01 = distance(path[0], path[1]), d12 = distance(path[1], path[2]);
    float d23 = distance(path[2], path[3]), d34 = distance(path[3], path[4]);
    float dx = path[1].x - path[0].x;
    // The first side's slope tells a square from a diamond. A nearly vertical side gets infinity
    // instead of a division by almost zero.
    float slope = std::fabs(dx) < kTolerance ? std::numeric_limits<float>::infinity() : (path[1].y - path[0].y) / dx;
    // Once the four sides are equal, a first side from (0,0) to (0,6) gives a square, and one from
    // (0,0) to (3,3), with slope 1, a diamond.
    if (std::fabs(d01 - d12) < kTolerance && std::fabs(d23 - d34) < kTolerance && std::fabs(d12 - d23) < kTolerance)
        return std::isinf(slope) || std::fabs(slope) < kTolerance ? kSquare : kDiamond;
    return kNoShape;
}

// A blank glyph succeeds as a space. On false, out keeps the value the caller gave it.
bool cal_symbol_from_glyph_path(const GlyphPath& path, uint32_t& out)
{
    if (path.empty()) {
        out = 0x20;
        return true;
    }
    switch (get_list_shape(path)) {
    case kSquare: out = 0x25A0; return true;
    case kDiamond: out = 0x2666; return true;
    case kDisc: out = 0x25CF; return true;
    default: return false;
    }
}

bool is_maybe_list_symbol(const VTQTextObject* font, uint32_t code, float size, bool is_char_code)
{
    GlyphPath path;
    if (!glyph_path(font, code, size, is_char_code, path))
        return false;
    // Looser than get_list_shape: five points are enough here, so an oblong passes although its
    // sides differ.
    return path.empty() || path.size() == 5 || path.size() == 25;
}

CharMap PDFManager::GetCharMap(const VTQTextObject* font, uint32_t code, float size, bool is_char_code)
{
    CharMap map;
    GlyphPath path;
    // Here replacement is a yes-or-no flag, not a character as in cal_list_symbol; code and rect
    // keep their defaults.
    if (glyph_path(font, code, size, is_char_code, path))
        map.replacement = path.empty() || get_list_shape(path) != kNoShape ? 1 : 0;
    return map;
}

void PDFManager::cal_list_symbol()
{
    // Cleared before the text page is checked, so that a page without one does not keep the last
    // page's symbols.
    no_unicode_map.clear();
    // Nothing reads the group across pages: it holds the current page's characters only.
    no_unicode_group.clear();
    if (!text_page_)
        return;
    int height = nimbra::utils::truncate_to_int32(page_height_);
    float m[6];
    get_page_matrix(m);
    bool previous = false;
    int count = text_page_->GetCountChars();
    for (int i = 0; i < count; ++i) {
        const VTQTextPageChar* ch = text_page_->GetCharInfo(i);
        if (!ch || !qualifies(*ch)) {
            previous = false;
            continue;
        }
        // Only the first of a run of neighbouring candidates is looked up; the others get empty
        // records, so the group still has one entry per candidate. Three in a row give one lookup
        // and two empty records.
        if (previous) {
            no_unicode_group.push_back(CharMap());
            continue;
        }
        // Set before the lookup, so the rest of the run is skipped even when the first glyph gives
        // no symbol.
        previous = true;
        uint32_t code = PDFUtils::char_unicode(*ch);
        GlyphPath path;
        uint32_t replacement = 0;
        // The flag says how to read code: as a character code for an unmapped character, as
        // Unicode for a private-use one.
        if (!glyph_path(ch->textObject, code, kGlyphSize, PDFUtils::is_not_unicode(*ch), path) ||
            !cal_symbol_from_glyph_path(path, replacement)) {
            no_unicode_group.push_back(CharMap());
            continue;
        }
        CharMap record;
        record.code = code;
        record.replacement = replacement;
        record.rect = GetRect(height, m, {ch->charBox.x0, ch->charBox.y0, ch->charBox.x1, ch->charBox.y1});
        no_unicode_map.emplace(code, record);
        no_unicode_group.push_back(record);
    }
}

}  // namespace nimbra::base
