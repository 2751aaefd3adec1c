#pragma once

// The catalogue of the fonts that the text of the loaded pages uses: one entry per font key,
// one record per style variant (bold, italic, size), with the widths of the characters shown
// and the classification read from the font program. After each page the script class of every
// font and its replacement face are decided again, and one face is chosen per font family.

#include "conversion/base/result_type.h"
#include "conversion/fonts/font_info.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class VTQPDFPage;
class VTQPDFTextPage;

namespace nimbra::base::font {

class FontParser;

class PDFFontManager {
public:
    using Catalogue = std::unordered_map<std::string, std::vector<FontInfo>>;

    PDFFontManager() = default;
    PDFFontManager(const PDFFontManager&) = delete;
    PDFFontManager& operator=(const PDFFontManager&) = delete;

    // Adds the fonts of the page's characters, then runs update_pdf_fonts and
    // pdf_fonts_postprocess; a null page does nothing.
    void load_page_font(VTQPDFPage* page, const VTQPDFTextPage* text_page);
    // The record of the key with the probe's bold, italic and size, else the key's first record,
    // else the default record (no family name, no metrics).
    const FontInfo& get_font_info(const FontInfo& probe, const std::string& key) const;
    bool exist_font(const FontInfo& probe, const std::string& key) const;
    int32_t get_font_index(const FontInfo& probe, const std::string& key) const;
    // The language of the document's text; 5 with no font catalogued.
    FontLanguage get_language() const;
    void clear() { pdf_fonts_.clear(); }

    // The script class of every entry and its replacement face.
    void update_pdf_fonts();
    // One face per family of keys that differ only in a trailing style word.
    void pdf_fonts_postprocess();

    const Catalogue& fonts() const { return pdf_fonts_; }
    // Adds one record as load_page_font would for a character; for callers that build a
    // catalogue without a page (the same add-or-find and width bookkeeping).
    FontInfo& add_char(FontInfo record, uint32_t unicode, float width);

    static std::string get_base14_font_name(const std::string& name);
    static std::string normalized_font_name(std::string_view name);
    static bool is_base14_font(std::string_view name);
    static FontInfo replace_font(const FontInfo& info);
    static void load_font_info();
    // Gives an OCR span the face of the OCR language and fits its size to its rectangle.
    static void update_ocr_fontsize(TextSpan& span);

    // Where the OCR language comes from: the document-AI bridge's first configured language.
    // Until one is set (and when it is reset with an empty function), English (3).
    static void set_ocr_language_source(std::function<int32_t()> source);

private:
    // The classification of a font program, read once for all the pages (and documents) that
    // draw with the same bytes.
    std::shared_ptr<const FontParser> parsed_program(const uint8_t* data, size_t length);

    FontInfo default_font_info_;
    Catalogue pdf_fonts_;
    // Parsed programs by a hash of their bytes; each entry keeps the bytes to tell programs
    // whose hashes meet apart. Emptied when it holds more than kParsedBytes.
    struct Parsed {
        std::string bytes;
        std::shared_ptr<const FontParser> parser;
    };
    std::unordered_multimap<size_t, Parsed> parsed_;
    size_t parsed_bytes_ = 0;
};

// The family key of a catalogue key: the key without one trailing style word.
std::string family_key(const std::string& key);

}  // namespace nimbra::base::font
