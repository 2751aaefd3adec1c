#pragma once

// The conversion's one input: the PDF (through the engine's page-object model) or a picture that
// stands for a one-page document. One page is loaded at a time; every later stage reads the
// current page through these static members. One conversion runs at a time, on the caller's
// thread: nothing here is locked.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <opencv2/core.hpp>

#include "conversion/base/error_code.h"
#include "conversion/base/path_object.h"
#include "conversion/base/result_type.h"
#include "conversion/fonts/pdf_font.h"

typedef struct FT_LibraryRec_* FT_Library;

class VTQPDFDocument;
class VTQPDFPage;
class VTQPDFTextPage;
class VTQPageObject;
class VTQTextObject;

namespace nimbra::base {

// How deep nested forms are followed when a page's drawn objects are looked through.
inline constexpr int kMaxFormDepth = 32;

// A character of the page without usable Unicode (none, or a private-use value), and the symbol
// that stands in for it.
struct CharMap {
    uint32_t code = 0;         // the Unicode value, or the character code of a glyph without one
    uint32_t replacement = 0;  // U+0020, U+25A0, U+2666 or U+25CF; 0 for an unanalysed character
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    Rect rect;
    bool flag = false;
};

// A glyph outline as the list-symbol test reads it: the point count decides the shape.
using GlyphPath = std::vector<Point>;

// The font programs a document carries, by the font's /BaseFont.
using FontProgramMap = std::map<std::string, std::vector<uint8_t>>;

class PDFManager {
public:
    PDFManager() = delete;
    using Progress = std::function<void(int current, int total)>;

    // Start and stop the engine and FreeType; the FreeType handle serves the font parser.
    static void init();
    static void release();
    static FT_Library get_ft_library();

    // kSuccess; for a PDF kFileNotFound without a file, kPasswordRequired when it is encrypted and
    // the password does not open it, else kLoadFailed when it cannot be opened (as for a picture).
    static ErrorCode load_document(const std::string& image_path);
    static ErrorCode load_document(const std::string& pdf_path, const std::string& password);
    static void close_document();
    static VTQPDFDocument* get_document() { return doc_; }
    static int32_t get_page_count() { return total_page_count_; }

    // Zero-based index; null on failure. The caller closes each page before it loads the next;
    // pages still open when the document closes are closed with it.
    static VTQPDFPage* load_page(int32_t index);
    static void close_page(void* page);
    static VTQPDFPage* get_page() { return page_; }
    static VTQPDFTextPage* get_text_page() { return text_page_; }
    static int32_t get_current_page_index() { return current_page_index_; }
    static float get_page_width() { return page_width_; }
    static float get_page_height() { return page_height_; }
    // The page box in PDF user space: left, lower y, right, upper y in x0, y0, x1, y1.
    static Rect& get_page_rect() { return page_rect_; }
    static Rect get_ocr_page_rect() { return {0, 0, page_width_, page_height_}; }
    static Rect get_transform_page_rect();

    // Renders the current page (longer side 2048 pixels, annotations and fields drawn) into both
    // page images; with a folder, also writes folder + number + ".png". Empty when it failed.
    // For recognition the high-resolution image is drawn at 300 dpi (its longer side between
    // 2048 and 4200 pixels): at 2048 a letter page is 186 dpi, where the text detector joins
    // lines across a column gap and the recogniser loses word spaces.
    static std::string get_image_path(const std::string& folder, int32_t number, bool for_recognition = false);
    // The normal page image is one pixel a point, or fewer for a page past the picture budget:
    // its pixels per point.
    static cv::Mat& get_page_image() { return page_image_; }
    static float get_page_image_scale() { return page_image_scale_; }
    static cv::Mat& get_page_hd_image() { return page_hd_image_; }
    static float get_image_ratio() { return current_image_ratio_; }
    static cv::Mat render_path_image();

    static void set_progress(Progress progress) { progress_ = std::move(progress); }
    static const Progress& get_progress() { return progress_; }

    // Outlines and link targets.
    static std::vector<Outline> get_outlines();
    // -1 when the object number is no page of the page tree.
    static int32_t get_page_number_from_obj_idx(uint32_t object_number);
    static void add_bookmark(int32_t page, int32_t x, int32_t y);
    static std::vector<Point> get_bookmarks_of_page(int32_t page);

    // The scanned-page test.
    static bool is_image_page();
    // Whether the current page shows any character of text, drawn or invisible (a scan that was
    // made searchable before has its text layer too).
    static bool has_text_layer();

    // Text spans and characters.
    static std::vector<TextSpan> get_text_spans();
    static void get_text_spans_chars(std::vector<TextSpan>& spans, const std::vector<TextLine>& lines);

    // List symbols.
    static void cal_list_symbol();
    static std::unordered_map<uint32_t, CharMap> get_no_unicode_map() { return no_unicode_map; }
    static std::vector<CharMap> get_no_unicode_group() { return no_unicode_group; }
    static CharMap GetCharMap(const VTQTextObject* font, uint32_t code, float size, bool is_char_code);

    // Orientation, word-break mode and box shifts.
    static int32_t cal_orietation(std::vector<TextSpan>& spans, const std::vector<Object>& objects);
    static bool process_page_word_break(const std::vector<TextSpan>& spans);
    static bool get_page_word_break() { return page_word_break_; }
    static std::vector<TextSpan> get_ocr_text_spans(const std::vector<TextLine>& lines);
    static void apply_cropbox_to_textlines(std::vector<TextLine>& lines);
    static void apply_cropbox_to_textspans(std::vector<TextSpan>& spans);
    static Rect get_real_rect(const TextSpan& span);

    // Font programs of the whole document.
    static bool get_document_font_data(FontProgramMap& map);

    // The fonts of every page loaded since the document was opened.
    static font::PDFFontManager& get_font_manager() { return font_manager_; }
    // Fits the spans of a block's lines to the widths of their matched faces: horizontal
    // scale, character spacing, glyph height and the line ends; OCR spans get one common size.
    // `region` counts only when it is a proper rectangle (a table cell).
    static void update_textline_layout(std::vector<TextLine>& lines, const Rect& region);
    // The current page's vector paths in groups of overlapping paths.
    static std::vector<PathGroup> get_path_groups_from_page();

    // The page matrix: PDF user space onto the visible box at the origin, y up, rotation applied.
    static void get_page_matrix(float m[6]);

    static std::unordered_map<uint32_t, CharMap> no_unicode_map;
    static std::vector<CharMap> no_unicode_group;

private:
    static font::PDFFontManager font_manager_;
    static int32_t current_page_index_;
    static float current_image_ratio_;
    static cv::Mat page_image_;
    static float page_image_scale_;
    static cv::Mat page_hd_image_;
    static VTQPDFDocument* doc_;
    static VTQPDFPage* page_;
    static VTQPDFTextPage* text_page_;
    static Progress progress_;
    static bool page_word_break_;
    static int32_t total_page_count_;
    static float page_height_;
    static float page_width_;
    static Rect page_rect_;
    static bool last_load_succeeded_;
    // Pages loaded and not yet closed: closing the document closes them first, and a handle
    // that is no longer open is not closed twice.
    static std::unordered_set<VTQPDFPage*> open_pages_;
    static std::unordered_map<uint32_t, uint32_t> obj_page_map;
    static std::map<int, std::vector<Point>> page_bookmark_map;
};

// Free functions of the input layer.
// The page matrix of any page: PDF user space onto its visible box at the origin, rotation applied.
void get_page_matrix_of(VTQPDFPage* page, float m[6]);
Rect GetRect(int32_t height, const float matrix[6], const Rect& pdf_rect);
float distance(const Point& p, const Point& q);

int32_t get_list_shape(const GlyphPath& path);
bool cal_symbol_from_glyph_path(const GlyphPath& path, uint32_t& out);
bool is_maybe_list_symbol(const VTQTextObject* font, uint32_t code, float size, bool is_char_code);

bool ProcessTextObject(const VTQTextObject& text, FontProgramMap& map);
void set_font_style_from_text_object(const VTQTextObject* text, Style& style);

// The top-level objects of a page that a reader never sees: invisible or clipped-away text and
// objects painted over by a later opaque object. Empty for a page of 10,000 objects or more.
std::unordered_set<const VTQPageObject*> get_covered_objs(VTQPDFPage* page);

}  // namespace nimbra::base
