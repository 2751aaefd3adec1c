#pragma once

// Reads the classification of a font program held in memory: the OS/2 bold and italic bits,
// the PANOSE digits and the Unicode- and code-page-range bits; for a program without that table
// (Type 1, CFF), its style and the PANOSE digits of its kind come from its own facts and name.
// The bytes are read while the parser is made and not kept: the parser is a plain record
// afterwards.

#include "conversion/fonts/font_info.h"

#include <cstdint>
#include <string>

namespace nimbra::base::font {

class FontParser {
public:
    FontParser(const uint8_t* data, uint32_t size);
    ~FontParser();
    FontParser(const FontParser&) = delete;
    FontParser& operator=(const FontParser&) = delete;

    bool initialize() const { return initialized; }
    // Copies bold, italic, PANOSE and the range bits into the record; call only when initialised.
    void apply_to_fontinfo(FontInfo& info) const;

    bool initialized = false;
    bool bold = false;
    bool italic = false;
    std::string postscript_name;
    uint8_t panose[10] = {};
    uint32_t unicode_range[4] = {};
    uint32_t code_page_range[2] = {};
};

}  // namespace nimbra::base::font
