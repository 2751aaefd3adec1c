#pragma once

// librtf: writes one RTF file piece by piece. The open file, the font and colour tables and the
// current document, section, paragraph, table-row and table-cell records live in one
// librtf::Document; only one exists at a time (the RTF writer owns it) and the free functions
// work on it. Each writer formats its piece from the current records and writes it at once.
// Lengths written are twips. Without a document, or with no file open, every writer writes
// nothing and reports failure. Text boxes and table boxes also carry their text as the shape's
// result group, for readers that skip shapes.
//
// The file is written under a temporary name beside the output and renamed into place by a
// close that finds every piece written; a document with a failed write leaves the earlier file
// (if any) as it was.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"

enum : uint16_t {
    RTF_STATUS_OK = 0x1000,
    RTF_STATUS_CANNOT_OPEN = 1,
    RTF_STATUS_CANNOT_CLOSE = 2,
    RTF_STATUS_HEADER_WRITE = 3,
    RTF_STATUS_SECTION_WRITE = 5,
    RTF_STATUS_PARAGRAPH_WRITE = 6,
    RTF_STATUS_PICTURE_WRITE = 7,
    RTF_STATUS_TABLE_WRITE = 8,
    RTF_STATUS_INVALID = 0xFFFF,
};

struct RTF_DOCUMENT_FORMAT {
    int32_t view_kind = 1;
    int32_t view_scale = 100;
    int32_t paper_width = 12240;
    int32_t paper_height = 15840;
    int32_t margin_left = 1800;
    int32_t margin_right = 1800;
    int32_t margin_top = 1440;
    int32_t margin_bottom = 1440;
    bool facing_pages = false;
    int32_t gutter = 0;
    bool annotations_only = false;
};

struct RTF_SECTION_FORMAT {
    int32_t break_type = 0;
    bool new_section = false;
    bool default_section = true;
    int32_t page_width = 12240;
    int32_t page_height = 15840;
    int32_t margin_left = 1800;
    int32_t margin_right = 1800;
    int32_t margin_top = 1440;
    int32_t margin_bottom = 1440;
    int32_t gutter = 0;
    int32_t header_distance = 720;
    int32_t footer_distance = 720;
    bool page_numbers = false;
    int32_t page_number_x = 720;
    int32_t page_number_y = 720;
    bool columns = false;
    int32_t column_count = 1;
    int32_t column_spacing = 720;
    // Each column's own width and the room after it (twips), where the columns are not equal.
    std::vector<int32_t> column_widths;
    std::vector<int32_t> column_gaps;
    bool line_between_columns = false;
};

struct RTF_BORDER {
    bool enabled = false;
    int32_t kind = 0;
    int32_t style = 0;
    int32_t width = 0;
    int32_t color = 0;
    int32_t space = 0;
};

struct RTF_SHADING {
    bool enabled = false;
    int32_t percent = 0;
    int32_t pattern = 0;
    int32_t foreground = 0;
    int32_t background = 0;
};

struct RTF_PARAGRAPH_FORMAT {
    int32_t break_type = 0;
    bool new_paragraph = false;
    bool default_paragraph = true;
    int32_t alignment = 0;
    int32_t first_line_indent = 0;
    int32_t left_indent = 0;
    int32_t right_indent = 0;
    int32_t space_before = 0;
    int32_t space_after = 0;
    int32_t line_spacing = 0;
    bool has_text = false;  // whether `text` holds a paragraph's text
    std::string text;
    bool tab_only = false;
    bool in_table = false;
    bool tabs = false;
    int32_t tab_position = 0;
    int32_t tab_kind = 0;
    int32_t tab_leader = 0;
    std::vector<int32_t> left_tabs;  // left-aligned stops (twips), after the one above
    // A paragraph set in a frame at a place on the page (twips), out of the text's flow; one
    // `beside_next` is placed down from the top of the paragraph after it instead, and moves
    // with it.
    bool framed = false;
    bool beside_next = false;
    int32_t frame_left = 0;
    int32_t frame_top = 0;
    int32_t frame_width = 0;
    bool bullets = false;
    int32_t bullet_level = 11;
    int32_t bullet_spacing = 360;
    char bullet_char = char(0x95);
    RTF_BORDER border;
    RTF_SHADING shading;
    int32_t animation = 0;
    bool bold = false;
    bool caps = false;
    int32_t color = 0;
    int32_t scale_x = 100;
    bool emboss = false;
    int32_t expand = 0;
    int32_t font = 0;
    int32_t font_size = 24;
    bool italic = false;
    bool imprint = false;
    int32_t kerning = 0;
    bool outline = false;
    bool small_caps = false;
    bool shadow = false;
    bool strike = false;
    bool double_strike = false;
    bool subscript = false;
    bool superscript = false;
    int32_t underline = 0;
};

struct RTF_TABLEROW_FORMAT {
    int32_t alignment = 0;
    int32_t height = 0;
    int32_t cell_margin_right = 0;
    int32_t cell_margin_top = 0;
    int32_t cell_margin_bottom = 0;
    int32_t cell_margin_left = 0;
    int32_t left = 0;
};

// One cell of a table row: its text, how many of the grid's columns it covers and, for a cell
// spanning rows, whether this row holds its text (the first) or is merged into the one above.
struct RTF_TABLE_CELL {
    enum Merge : int32_t { kNone, kFirst, kBelow };
    std::string text;
    int32_t columns = 1;
    Merge merge = kNone;
    int32_t font_size = 0;  // half-points; 0 keeps the size and face set before the table
    bool bold = false;
    bool italic = false;
    int32_t vertical_alignment = -1;  // 0 top, 1 centred, 2 bottom; -1 the cell format's
    int32_t font = 0;                 // the font table's number of its face, given with a size
    int32_t spacing = 0;              // twips between its letters, given with a size
    int32_t color = 0;                // the colour table's number of its colour, given with a size
    // Its text as RTF runs in their own faces from the one given with the size, written in place
    // of `text` when there are any.
    std::string runs = {};
};

struct RTF_TABLECELL_FORMAT {
    int32_t vertical_alignment = 1;
    int32_t text_direction = 0;
    RTF_SHADING shading;
    RTF_BORDER border_left{false, 0, 0, 5, 0, 0};
    RTF_BORDER border_right{false, 0, 0, 5, 0, 0};
    RTF_BORDER border_top{false, 0, 0, 5, 0, 0};
    RTF_BORDER border_bottom{false, 0, 0, 5, 0, 0};
};

namespace librtf {

// The library's state; at most one exists at a time, and the free functions use it.
class Document {
public:
    Document();
    ~Document();  // closes a file still open, without committing it
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    FILE* file = nullptr;
    std::string path;         // where close puts the file
    std::string staged_path;  // where it is written until then
    bool write_failed = false;
    long table_end = -1;  // where the file stood after the last table's last row
    std::string font_table;
    std::string color_table;
    RTF_DOCUMENT_FORMAT doc_format;
    RTF_SECTION_FORMAT sec_format;
    RTF_PARAGRAPH_FORMAT par_format;
    RTF_TABLEROW_FORMAT row_format;
    RTF_TABLECELL_FORMAT cell_format;
};

uint16_t open(const char* path, const char* fonts, const char* colors, const RTF_DOCUMENT_FORMAT* format);
void init();
void set_defaultformat();
void set_fonttable(const char* fonts);
void set_colortable(const char* colors);
bool write_header();
// 4096 when the whole document reached its place; 2 when a write, the close or the rename failed.
uint16_t close();

RTF_DOCUMENT_FORMAT* get_documentformat();
RTF_SECTION_FORMAT* get_sectionformat();
RTF_PARAGRAPH_FORMAT* get_paragraphformat();
RTF_TABLEROW_FORMAT* get_tablerowformat();
RTF_TABLECELL_FORMAT* get_tablecellformat();
void set_documentformat(const RTF_DOCUMENT_FORMAT* format);
void set_sectionformat(const RTF_SECTION_FORMAT* format);
void set_paragraphformat(const RTF_PARAGRAPH_FORMAT* format);  // the held text stays
void set_tablerowformat(const RTF_TABLEROW_FORMAT* format);
void set_tablecellformat(const RTF_TABLECELL_FORMAT* format);

bool write_documentformat();
bool write_sectionformat();
uint16_t start_section();
bool write_paragraphformat();
// A null text writes nothing and answers 65535.
uint16_t start_paragraph(const char* text, bool new_paragraph, bool in_box, const nimbra::base::Rect& rect);
bool write_paragraphformat_box(const nimbra::base::Rect& rect);

std::string get_bordername(int style);
std::string get_shadingname(int pattern, bool for_cell);
std::string escape_rtf(const std::string& text);
int32_t Pt2Twip(double points);

uint16_t start_tablerow();
uint16_t end_tablerow();
// A cell's definition in the row begun last, its right edge at `right` twips from the margin, set
// vertically as `vertical_alignment` says (-1: as the cell format).
uint16_t start_tablecell(int32_t right, RTF_TABLE_CELL::Merge merge = RTF_TABLE_CELL::kNone,
                         int32_t vertical_alignment = -1);
uint16_t end_tablecell();
// Rows of cells, `widths` (points) a grid column and `heights` (points, at least) a row; a column
// or row beyond the lists takes the last one. Each row defines its cells before their texts, and
// each cell's text starts a paragraph of its own, with nothing of the text before the table.
uint16_t write_rtf_table(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                         const std::vector<std::vector<RTF_TABLE_CELL>>& rows);
uint16_t write_rtf_table(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                         const std::vector<std::vector<std::string>>& rows);
uint16_t write_rtf_table_box(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                             const std::vector<std::vector<std::string>>& rows, nimbra::base::Rect rect);
bool write_positioned_paragraph(const nimbra::base::Rect& rect, const std::string& text);
// Ends the paragraph written last (\\par); the next piece starts a new one.
uint16_t end_paragraph();
// Starts a column break in a section of columns.
uint16_t break_column();
// A picture in the text, `width` x `height` points, as its own piece of the current paragraph.
uint16_t write_inline_image(const std::vector<uint8_t>& png, int32_t pixels_wide, int32_t pixels_high, double width,
                            double height);
// A picture at its place on the page of the paragraph it is written in; the text wraps around it
// (`close` to its sides, without the reader's own distance, as an icon just before its name), or,
// `behind` the text, takes no room from it.
uint16_t write_anchored_image(const std::vector<uint8_t>& png, int32_t pixels_wide, int32_t pixels_high,
                              const nimbra::base::Rect& rect, bool behind = false, bool close = false);
uint16_t load_image(const std::vector<uint8_t>& png, int32_t width, int32_t height, double left, double top,
                    double right, double bottom);
uint16_t load_image(const char* path, int, int);  // not supported: 65535
std::string bin_to_hex(const std::vector<uint8_t>& bytes);

}  // namespace librtf

// UTF-8 to RTF characters: ASCII as it is, every other UTF-16 unit as \uN?. Bytes that are not
// valid UTF-8 (a lone surrogate among them) become U+FFFD; it never throws.
std::string to_rtf_unicode(const std::string& text);
