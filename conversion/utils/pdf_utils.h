#pragma once

// Static operations between the engine's page model and the conversion's page model: characters
// of a text page into page-model characters, span trimming and spelling, the clipped-text test,
// and PNG files of rendered bitmaps. Page-model
// coordinates are points with y downward: a PDF y becomes page height minus y.

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"

struct VTQBitmap;
struct VTQTextPageChar;
class VTQTextObject;

class VTQPDFPage;

namespace nimbra::utils {

// Which appearance of an annotation to draw.
enum AppearanceType : int32_t { kAppearanceNormal = 0, kAppearanceRollover = 1, kAppearanceDown = 2 };
// The engine's appearance mode for it: rollover, down, and normal for every other value.
int32_t TPDFAppearanceModeFromAppearanceType(AppearanceType type);

// Hexadecimal digits of a C string; letters beyond 'f' count on (g is 16), other characters are
// skipped. Summed without sign, so a long input wraps instead of overflowing.
int64_t hexstr2long(const char* text);

class PDFUtils {
public:
    // A character's glyph kind: a glyph that has no Unicode value in its font.
    static bool is_not_unicode(const VTQTextPageChar& ch);
    // Its Unicode value; for a glyph without one, its character code.
    static uint32_t char_unicode(const VTQTextPageChar& ch);

    static float get_font_size(const VTQTextPageChar& ch);
    // `matrix` is the page matrix (a, b, c, d, e, f).
    static nimbra::base::Char get_text_char(const float matrix[6], const VTQTextPageChar& ch, float page_height);
    static void cleanup_span_chars(std::vector<nimbra::base::Char>& chars, bool trim_leading, bool trim_trailing);
    static void set_span_text(nimbra::base::TextSpan& span);
    // False when the object's clip leaves none of it visible.
    static bool is_visible_text(const VTQTextObject& text);
    static bool save_image_to_png(VTQBitmap* bitmap, const char* path);

    // The text style of the page's FreeText annotation `index` (in /Annots order) from its /DA
    // and /RC; unchanged when it has no default appearance naming a font.
    static void get_freetext_style(VTQPDFPage* page, int index, nimbra::base::Style& style);
    // One paragraph per FreeText annotation of the page with contents.
    static void process_freetext(VTQPDFPage* page, std::vector<nimbra::base::TextObject>& objects);
    // Draws one appearance of the page's annotation `index` with its /Rect's top-left corner at
    // the bitmap's origin, scaled by `scale`, y down. False when nothing could be set up.
    static bool GetAppearance(VTQBitmap* bitmap, VTQPDFPage* page, int index, AppearanceType type, float scale,
                              int flags);

    // Geometry over a six-number matrix. Rectangles in PDF order: x0 left, y0 lower, x1 right,
    // y1 upper; the result is the bounding box of the four mapped corners in the same order.
    static nimbra::base::Rect transform_rect(const float m[6], const nimbra::base::Rect& pdf_rect);
    static nimbra::base::Point transform_point(const float m[6], float x, float y);

    // Forgets the font metrics kept between characters of one page.
    static void forget_font_metrics();
};

}  // namespace nimbra::utils
