#pragma once

// Chooses, for a font of a page, the most similar face of the font-metrics database by name,
// script class, style and widths, and gives the page font that face's identity and metrics.

#include "conversion/fonts/font_info.h"

#include <string>

namespace nimbra::base::font {

class FontReplace {
public:
    FontReplace() = delete;

    // Leaves the record unchanged when the database holds no faces.
    static void font_replace(FontInfo& page);
    // Both names at least 5 bytes long and the shorter one inside the longer.
    static bool fontname_match(const std::string& face_name, const std::string& page_name);
    // The face's advances at the page's size minus the page's widths without its scaling; the
    // largest float when the two cannot be compared.
    static float font_width_match(const FontInfo& face, const FontInfo& page);
    // 0 to 0.204 from agreeing PANOSE digits and code-page bits.
    static float font_style_match(const FontInfo& face, const FontInfo& page);
};

}  // namespace nimbra::base::font
