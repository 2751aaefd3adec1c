// The font-metrics database as the build generated it (conversion/tools/font_metrics_gen.cpp),
// embedded as one NUL-terminated block. The digest makes the compiler cache see a new text.

#include "font_data_base_digest.h"

[[maybe_unused]] static const char kFontDataBaseDigest[] = ORLO_FONT_DATA_BASE_DIGEST;

__asm__(".section .rodata\n"
        ".global orlo_font_data_base_text\n"
        ".hidden orlo_font_data_base_text\n"
        ".type orlo_font_data_base_text, @object\n"
        ".balign 16\n"
        "orlo_font_data_base_text:\n"
        ".incbin \"" ORLO_FONT_DATA_BASE_JSON "\"\n"
        ".byte 0\n"
        ".size orlo_font_data_base_text, . - orlo_font_data_base_text\n"
        ".previous\n");
