#pragma once

// The record of one font face: a face of the built-in metrics database, or a font that the text
// of a page uses, once the page font manager has catalogued it and font replacement has given it
// the nearest database face.

#include "conversion/fonts/face_metrics.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace nimbra::base {

// Script class of a face or a page font. 1 is produced by no font code (the Word writer reads it
// as Chinese).
enum FontLanguage : int32_t {
    kFontChinese = 0,
    kFontChineseAlternate = 1,
    kFontUnclassified = 2,
    kFontKorean = 3,
    kFontJapanese = 4,
    kFontWestern = 5,
    kFontThai = 6,
    kFontSymbol = 7,
};

struct FontInfo {
    FontInfo() { char_widths.max_load_factor(1.0f); }

    bool bold = false;
    bool italic = false;
    bool symbol = false;
    bool true_type = false;
    bool fixed_width = false;
    uint32_t unicode_start = 0;
    uint32_t unicode_end = 0;
    int32_t horz_scale = 100;  // page fonts: the text's horizontal scaling in percent
    float font_size = 72.0f;   // the size the metrics refer to; page fonts: the text size
    FontLanguage language = kFontUnclassified;
    std::string family_name;     // as output documents name the font
    std::string normalize_name;  // the family name in lower-case letters only
    std::string pdf_font_name;   // page fonts: the font key the page font manager derives
    uint8_t panose[10] = {};
    uint32_t unicode_range[4] = {};
    uint32_t code_page_range[2] = {};
    std::unordered_map<uint32_t, float> char_widths;      // page fonts: box width per code point
    FaceMetrics metrics;                                  // advances per code point

    // Takes a face's identity, classification and metrics; the page's own size, scaling,
    // language, key and widths stay.
    void attribute_copy(const FontInfo& source);
};

}  // namespace nimbra::base
