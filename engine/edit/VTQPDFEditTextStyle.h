#pragma once

#include <cmath>
#include <cstdint>

// A style shared by characters; held once in the page's style sheet.
struct VTQPDFEditTextStyle {
    int32_t font_index = 0;
    float font_size = 0;
    int32_t color_red = 0;
    int32_t color_green = 0;
    int32_t color_blue = 0;
    float char_space = 0;
    float word_space = 0;
    float horizontal_scale = 1;  // of the glyphs and the spacing, as a fraction
    float transparency = 1.0f;
    int32_t reserved = 0;  // carried, not compared
    bool italic = false;
    bool bold = false;
    int32_t render_mode = -1;
    float stroke_width = 1.0f;
    float matrix_a = 1, matrix_b = 0, matrix_c = 0, matrix_d = 1;

    // Floats compare exactly (NaN is never equal); the direction within 0.01.
    friend bool operator==(const VTQPDFEditTextStyle& a, const VTQPDFEditTextStyle& b)
    {
        auto near = [](float x, float y) { return std::fabs(x - y) < 0.01f; };
        return a.font_index == b.font_index && a.font_size == b.font_size && a.color_red == b.color_red &&
               a.color_green == b.color_green && a.color_blue == b.color_blue && a.char_space == b.char_space &&
               a.word_space == b.word_space && a.horizontal_scale == b.horizontal_scale && a.transparency == b.transparency && a.render_mode == b.render_mode &&
               a.stroke_width == b.stroke_width && a.italic == b.italic && a.bold == b.bold && near(a.matrix_a, b.matrix_a) &&
               near(a.matrix_b, b.matrix_b) && near(a.matrix_c, b.matrix_c) && near(a.matrix_d, b.matrix_d);
    }
    friend bool operator!=(const VTQPDFEditTextStyle& a, const VTQPDFEditTextStyle& b) { return !(a == b); }
};
