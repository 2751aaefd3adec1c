/*
 * Builds an RTF document from control words, written piece by piece to a staged file. A Document
 * has to exist first; open then resets the formats, settles the font and colour tables and writes
 * the header. After that callers fill the format records, and the writing functions turn them into
 * control words. The functions share one global pointer to the Document, which also remembers a
 * failed write and where the last table ended, so that two tables do not merge. close ends the
 * outermost group and puts the staged file in place of the target, or discards it after a failure.
 */
#include "conversion/writers/rtf/librtf.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>

#include "conversion/utils/nim_directory.h"
#include "conversion/writers/common/output_file.h"
#include "conversion/writers/common/utf8.h"

namespace librtf {

namespace {

// Not owned: the constructor of Document sets it and the destructor clears it. Null means that no
// document exists; is_open covers both that and a missing file.
Document* g_document = nullptr;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Runs vsnprintf twice, first to measure and then to write. The measuring pass gets a copy,
// because a va_list cannot be used again once it has been read. A failure or an empty result gives
// an empty string.
std::string format(const char* pattern, ...)
{
    va_list args, copy;
    va_start(args, pattern);
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(out.data(), out.size() + 1, pattern, args);
    va_end(args);
    return out;
}

// One write of a whole piece; a short write marks the document as failed.
bool put(const std::string& piece)
{
    if (!g_document || !g_document->file)
        return false;
    const bool whole = std::fwrite(piece.data(), 1, piece.size(), g_document->file) == piece.size();
    // Stays set until the next open, so close discards the file even when a caller ignored the
    // false returned here.
    if (!whole)
        g_document->write_failed = true;
    return whole;
}

bool is_open()
{
    return g_document && g_document->file;
}

template <size_t N>
const char* word_of(const char* const (&words)[N], int value)
{
    // A value outside the table gives an empty word: an unknown setting then leaves the control
    // word out and does not read past the array.
    return value >= 0 && value < (int)N ? words[value] : "";
}

std::vector<std::string> pieces(const char* list)
{
    std::vector<std::string> out;
    std::string current;
    for (const char* p = list; *p; ++p) {
        if (*p == ';') {
            if (!current.empty())
                out.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        out.push_back(current);
    return out;
}

std::string border_part(const RTF_BORDER& border, const char* side)
{
    return format("%s%s\\brdrw%d\\brsp%d\\brdrcf%d", side, get_bordername(border.style).c_str(), border.width,
                  border.space, border.color);
}

// A point is 20 twips; the rest is cut off toward zero, so 10.49 points give 209.
int twips(float points)
{
    return (int)(points * 20);
}

// Leaves the group of \shptxt open. The caller writes the text and then closes three groups:
// \shptxt, \shpinst and, after the result, \shp.
std::string shape_properties(bool behind, bool filled_property)
{
    std::string out = format("{\\sp{\\sn fBehindDocument}{\\sv %d}}", behind ? 1 : 0);
    out += "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
           "{\\sp{\\sn txflTextFlow}{\\sv 0}}\n{\\sp{\\sn fLine}{\\sv 0}}";
    if (filled_property)
        out += "{\\sp{\\sn fFilled}{\\sv 0}}";
    // No inset inside the box: its words stand where the source has them. The text's group opens
    // with one \\shptxt: after a second, LibreOffice took the rest of the document into the box.
    out += "{\\sp{\\sn posrelh}{\\sv 1}}\n{\\sp{\\sn posrelv}{\\sv 1}}"
           "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dyTextTop}{\\sv 0}}"
           "{\\sp{\\sn dxTextRight}{\\sv 0}}{\\sp{\\sn dyTextBottom}{\\sv 0}}\n{\\shptxt";
    return out;
}

// The shape's result for readers that do not lay out shapes (they skip the \\* destination the
// shape is in): its text as a plain paragraph, so no word is lost to them.
std::string shape_result(const std::string& text)
{
    // `text` goes in as it is, so it must already be escaped RTF.
    return "{\\shprslt{\\pard\\plain " + text + "\\par}}";
}

// Copies a whole record over the current one; none changes nothing.
template <typename Record>
void copy_record(Record Document::*field, const Record* format)
{
    if (g_document && format)
        g_document->*field = *format;
}

std::vector<std::vector<RTF_TABLE_CELL>> plain_cells(const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::vector<RTF_TABLE_CELL>> cells(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (const std::string& text : rows[i])
            cells[i].push_back(RTF_TABLE_CELL{text});
    return cells;
}

std::string cell_text(const RTF_TABLE_CELL& cell)
{
    // The paragraph of the text before the table would otherwise go on in the cell: its indent
    // could leave a narrow cell no room, a letter a line.
    std::string piece = "\n\\pard\\intbl";
    // Size 0 means that the cell has no character format of its own: font, bold, italic, spacing
    // and colour are then left out together.
    if (cell.font_size > 0)
        piece += format("\\plain\\f%d\\fs%d%s%s", cell.font, cell.font_size, cell.bold ? "\\b" : "",
                        cell.italic ? "\\i" : "") +
                 (cell.spacing ? format("\\expndtw%d", cell.spacing) : "") +
                 (cell.color ? format("\\cf%d", cell.color) : "");
    return piece + " " + (cell.runs.empty() ? to_rtf_unicode(escape_rtf(cell.text)) : cell.runs);
}

// Rows right after another table's rows join that table in LibreOffice, all of them at the last
// row's indent; pandoc joins them unless a paragraph with some text stands between. A point-high
// paragraph of one no-break space keeps the tables apart; the text after it is plain again.
bool keep_apart_from_table()
{
    // The file position tells whether something was written since the last table: only if it still
    // equals table_end is the separator needed. A negative table_end skips the test.
    return g_document->table_end < 0 || std::ftell(g_document->file) != g_document->table_end ||
           put("\n\\pard\\plain\\fs2\\~\\par\\plain");
}

// Neither widths nor heights may be empty, since size() - 1 would wrap round; the callers test
// this.
uint16_t write_rows(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                    const std::vector<std::vector<RTF_TABLE_CELL>>& rows)
{
    if (!keep_apart_from_table())
        return RTF_STATUS_TABLE_WRITE;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows beyond the given heights take the last one: heights 20 and 30 with four rows give
        // 400, 600, 600 and 600 twips.
        g_document->row_format.height = 20 * heights[std::min(i, heights.size() - 1)];
        uint16_t code = start_tablerow();
        if (code != RTF_STATUS_OK)
            return code;
        // A cell's right edge is measured from the margin, as the row's own left is: a row set in
        // from the margin has its cells' edges moved with it.
        int32_t right = g_document->row_format.left;
        size_t column = 0;
        for (const RTF_TABLE_CELL& cell : rows[i]) {
            // A cell over several columns adds up their widths, and a count below 1 is taken as 1.
            // From a left of 0, widths 50 and 30 put the edges of two plain cells at 1000 and 1600
            // twips.
            for (int32_t k = 0; k < std::max(1, cell.columns); ++k, ++column)
                right += 20 * widths[std::min(column, widths.size() - 1)];
            if ((code = start_tablecell(right, cell.merge, cell.vertical_alignment)) != RTF_STATUS_OK)
                return code;
        }
        // The contents need a second pass: RTF wants the definitions of all the row's cells, each
        // ended by \cellx, before the first cell's text.
        for (const RTF_TABLE_CELL& cell : rows[i]) {
            if (!put(cell_text(cell)))
                return RTF_STATUS_TABLE_WRITE;
            if ((code = end_tablecell()) != RTF_STATUS_OK)
                return code;
        }
        if ((code = end_tablerow()) != RTF_STATUS_OK)
            return code;
    }
    g_document->table_end = std::ftell(g_document->file);
    return RTF_STATUS_OK;
}

}  // namespace

Document::Document()
{
    assert(!g_document && "one RTF document at a time");
    g_document = this;
}

Document::~Document()
{
    // A file still open here was not finished by close, so it is dropped and the target stays as
    // it was. It is closed first, because some platforms do not delete an open file.
    if (file) {
        std::fclose(file);
        nimbra::writers::discard_staged(staged_path);
    }
    g_document = nullptr;
}

// open calls this first, so format records filled in before open are lost; fill them after it.
void init()
{
    if (!g_document)
        return;
    g_document->font_table.clear();
    // The place in this list is the font number that \f in paragraphs and cells refers to.
    for (const char* group : {"{\\f0\\froman\\fcharset0\\cpg1252 Times New Roman}", "{\\f1\\fswiss\\fcharset0\\cpg1252 Arial}",
                              "{\\f2\\fmodern\\fcharset0\\cpg1252 Courier New}", "{\\f3\\fscript\\fcharset0\\cpg1252 Cursive}",
                              "{\\f4\\fdecor\\fcharset0\\cpg1252 Old English}", "{\\f5\\ftech\\fcharset0\\cpg1252 Symbol}",
                              "{\\f6\\fbidi\\fcharset0\\cpg1252 Miriam}"})
        g_document->font_table += group;
    // Colours are referred to by their place here, counted from 0: 0 is black, 1 red and 7 white.
    static const int colours[15][3] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                       {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {128, 0, 0}, {0, 128, 0},
                                       {0, 0, 128},   {128, 128, 0}, {128, 0, 128}, {0, 128, 128}, {128, 128, 128}};
    g_document->color_table.clear();
    for (const auto& c : colours)
        g_document->color_table += format("\\red%d\\green%d\\blue%d;", c[0], c[1], c[2]);
    set_defaultformat();
}

void set_defaultformat()
{
    if (!g_document)
        return;
    g_document->doc_format = {};
    g_document->sec_format = {};
    g_document->par_format = {};
    g_document->row_format = {};
    g_document->cell_format = {};
}

// Replaces the whole table, so font numbers start at 0 again: "Arial;Courier New" makes Arial \f0
// and Courier New \f1.
void set_fonttable(const char* fonts)
{
    if (!g_document || !fonts)
        return;
    g_document->font_table.clear();
    int k = 0;
    for (const std::string& name : pieces(fonts))
        g_document->font_table += format("{\\f%d\\fnil\\fcharset0\\cpg1252 %s}", k++, name.c_str());
}

// Takes a flat list of red, green and blue values: "255;0;0;0;0;255" makes colour 0 red and colour
// 1 blue. A zero has to be written out, because pieces drops an empty place and the values after
// it would move up.
void set_colortable(const char* colors)
{
    if (!g_document || !colors)
        return;
    g_document->color_table.clear();
    const std::vector<std::string> parts = pieces(colors);
    for (size_t i = 0; i < parts.size(); i += 3) {
        g_document->color_table += "\\red" + parts[i];
        if (i + 1 < parts.size())
            g_document->color_table += "\\green" + parts[i + 1];
        if (i + 2 < parts.size())
            g_document->color_table += "\\blue" + parts[i + 2] + ";";
    }
}

// open has the tables written here, so a font or colour table set after open does not reach the
// file. The outermost group stays open until close writes its brace.
bool write_header()
{
    if (!is_open())
        return false;
    std::string header = "{\\rtf1\\ansi\\ansicpg65001\\deff0";
    if (!g_document->font_table.empty())
        header += "{\\fonttbl" + g_document->font_table + "}";
    if (!g_document->color_table.empty())
        header += "{\\colortbl" + g_document->color_table + "}";
    header += "{\\*\\generator librtf v1.2;}\\uc1\n{\\info{\\author none}{\\company none}}";
    return put(header);
}

uint16_t open(const char* path, const char* fonts, const char* colors, const RTF_DOCUMENT_FORMAT* format)
{
    if (!g_document || !path || !*path)
        return RTF_STATUS_CANNOT_OPEN;
    init();
    if (fonts && *fonts)
        set_fonttable(fonts);
    if (colors && *colors)
        set_colortable(colors);
    if (format)
        g_document->doc_format = *format;
    g_document->path = path;
    // Writing goes to the staged path, so an existing file at `path` stays whole until close has
    // succeeded.
    g_document->staged_path = nimbra::writers::staging_path(path);
    g_document->write_failed = false;
    g_document->file = std::fopen(nimbra::utils::NimDirectory::u8str_to_path(g_document->staged_path).c_str(), "wb");
    if (!g_document->file)
        return RTF_STATUS_CANNOT_OPEN;
    if (!write_header()) {
        std::fclose(g_document->file);
        // With the pointer cleared, is_open is false and the destructor does not close the file a
        // second time.
        g_document->file = nullptr;
        nimbra::writers::discard_staged(g_document->staged_path);
        return RTF_STATUS_HEADER_WRITE;
    }
    return RTF_STATUS_OK;
}

uint16_t close()
{
    if (!g_document)
        return RTF_STATUS_OK;
    g_document->par_format.text.clear();
    g_document->par_format.has_text = false;
    if (!g_document->file)
        return RTF_STATUS_OK;
    // The result need not be tested here: a short write sets write_failed, which is read below.
    put("\n\\par}");
    // fclose flushes the buffer, so a full disk may show up only here; that counts as a failure
    // too and keeps the target unchanged.
    const bool closed = std::fclose(g_document->file) == 0;
    g_document->file = nullptr;
    if (!closed || g_document->write_failed) {
        nimbra::writers::discard_staged(g_document->staged_path);
        return RTF_STATUS_CANNOT_CLOSE;
    }
    return nimbra::writers::commit_staged(g_document->staged_path, g_document->path) ? RTF_STATUS_OK
                                                                                      : RTF_STATUS_CANNOT_CLOSE;
}

// The getters hand out the document's own records, not copies: a change through the pointer takes
// effect at the next write. The pointers are valid as long as the Document lives.
RTF_DOCUMENT_FORMAT* get_documentformat() { return g_document ? &g_document->doc_format : nullptr; }
RTF_SECTION_FORMAT* get_sectionformat() { return g_document ? &g_document->sec_format : nullptr; }
RTF_PARAGRAPH_FORMAT* get_paragraphformat() { return g_document ? &g_document->par_format : nullptr; }
RTF_TABLEROW_FORMAT* get_tablerowformat() { return g_document ? &g_document->row_format : nullptr; }
RTF_TABLECELL_FORMAT* get_tablecellformat() { return g_document ? &g_document->cell_format : nullptr; }

void set_documentformat(const RTF_DOCUMENT_FORMAT* format)
{
    copy_record(&Document::doc_format, format);
}

void set_sectionformat(const RTF_SECTION_FORMAT* format)
{
    copy_record(&Document::sec_format, format);
}

// Takes over the whole record except text and has_text, which belong to start_paragraph. They are
// saved first because the assignment overwrites them.
void set_paragraphformat(const RTF_PARAGRAPH_FORMAT* format)
{
    if (!g_document || !format)
        return;
    const std::string text = std::move(g_document->par_format.text);
    const bool has_text = g_document->par_format.has_text;
    g_document->par_format = *format;
    g_document->par_format.text = text;
    g_document->par_format.has_text = has_text;
}

void set_tablerowformat(const RTF_TABLEROW_FORMAT* format)
{
    copy_record(&Document::row_format, format);
}

void set_tablecellformat(const RTF_TABLECELL_FORMAT* format)
{
    copy_record(&Document::cell_format, format);
}

bool write_documentformat()
{
    if (!is_open())
        return false;
    const RTF_DOCUMENT_FORMAT& d = g_document->doc_format;
    // The numbers go out unconverted, and RTF counts page sizes and margins in twips, so a page
    // 612 points wide needs 12240 in the record.
    std::string piece = format("\\viewkind%d\\viewscale%d\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\gutter%d",
                               d.view_kind, d.view_scale, d.paper_width, d.paper_height, d.margin_left,
                               d.margin_right, d.margin_top, d.margin_bottom, d.gutter);
    if (d.facing_pages)
        piece += "\\facingp";
    if (d.annotations_only)
        piece += "\\annotprot";
    return put(piece);
}

bool write_sectionformat()
{
    if (!is_open())
        return false;
    static const char* const breaks[] = {"\\sbknone", "\\sbkcol", "\\sbkpage", "\\sbkeven", "\\sbkodd"};
    const RTF_SECTION_FORMAT& s = g_document->sec_format;
    // A space closes the words before a break: readers of the text alone join the two sections.
    std::string piece = s.new_section ? " \n\\sect" : "\n";
    // \sectd resets the section's properties, so it has to stand before those written below.
    if (s.default_section)
        piece += "\\sectd";
    if (s.page_numbers)
        piece += format("\\pgnx%d\\pgny%d", s.page_number_x, s.page_number_y);
    piece += word_of(breaks, s.break_type);
    if (s.columns) {
        piece += format("\\cols%d\\colsx%d", s.column_count, s.column_spacing);
        for (size_t k = 0; k < s.column_widths.size(); ++k) {
            // RTF counts columns from 1. The gap follows its column; with three widths and two
            // gaps the last column has none.
            piece += format("\\colno%d\\colw%d", int(k + 1), s.column_widths[k]);
            if (k < s.column_gaps.size())
                piece += format("\\colsr%d", s.column_gaps[k]);
        }
        if (s.line_between_columns)
            piece += "\\linebetcol";
    }
    piece += format("\\pgwsxn%d\\pghsxn%d\\marglsxn%d\\margrsxn%d\\margtsxn%d\\margbsxn%d\\guttersxn%d\\headery%d\\footery%d",
                    s.page_width, s.page_height, s.margin_left, s.margin_right, s.margin_top, s.margin_bottom,
                    s.gutter, s.header_distance, s.footer_distance);
    return put(piece);
}

// new_section stays set afterwards, so a later write_sectionformat starts another section unless
// the caller clears it.
uint16_t start_section()
{
    if (g_document)
        g_document->sec_format.new_section = true;
    return write_sectionformat() ? RTF_STATUS_OK : RTF_STATUS_SECTION_WRITE;
}

// Turns the paragraph record into one piece: paragraph words first, then indents and spacing, then
// character words, then the text, all in one put. The text must already be escaped RTF.
bool write_paragraphformat()
{
    if (!is_open())
        return false;
    const RTF_PARAGRAPH_FORMAT& p = g_document->par_format;
    if (!p.has_text)
        return true;
    // The text goes on in the current paragraph after a tab, with the format already in force.
    if (p.tab_only)
        return put("\\tab " + p.text);
    static const char* const breaks[] = {"", "\\page", "\\column", "\\line"};
    static const char* const alignments[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    static const char* const tab_kinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
    static const char* const leaders[] = {"", "\\tldot", "\\tlmdot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
    static const char* const sides[] = {"", "\\brdrt", "\\brdrb", "\\brdrl", "\\brdrr", "\\box"};
    static const char* const underlines[] = {"\\ulnone",  "\\ul",       "\\uld",       "\\uldash",     "\\uldashd",
                                             "\\uldashdd", "\\uldb",    "\\ulhwave",   "\\ulldash",    "\\ulth",
                                             "\\ulthd",   "\\ulthdash", "\\ulthdashd", "\\ulthdashdd", "\\ulthldash",
                                             "\\ululdbwave", "\\ulw",   "\\ulwave"};
    std::string words;
    // \par ends the paragraph before, so it must come ahead of \pard, which resets the properties
    // for the new one.
    if (p.new_paragraph)
        words += "\\par";
    if (p.default_paragraph)
        words += "\\pard";
    words += p.in_table ? "\\intbl" : "\\plain";
    words += "\\hyphpar\\overflow\\cwrap\n";
    // The frame's left edge counts from the page; its top counts from the page too, or from the
    // paragraph if beside_next is set.
    if (p.framed)
        words += format("%s\\phpg\\posx%d\\posy%d\\absw%d", p.beside_next ? "\\pvpara" : "\\pvpg", p.frame_left,
                        p.frame_top, p.frame_width);
    words += word_of(breaks, p.break_type);
    words += word_of(alignments, p.alignment);
    // Kind and leader apply to the next \tx, hence their place before it.
    if (p.tabs)
        words += std::string(word_of(tab_kinds, p.tab_kind)) + word_of(leaders, p.tab_leader) +
                 format("\\tx%d", p.tab_position);
    for (const int32_t stop : p.left_tabs)
        words += format("\\tx%d", stop);
    if (p.bullets)
        words += format("{\\*\\pn\\pnlvl%d\\pnsp%d\\pntxtb %c}", p.bullet_level, p.bullet_spacing, p.bullet_char);
    if (p.border.enabled)
        words += word_of(sides, p.border.kind) + get_bordername(p.border.style) +
                 format("\\brdrw%d\\brsp%d\\brdrcf%d", p.border.width, p.border.space, p.border.color);
    if (p.shading.enabled)
        words += format("\\shading%d", p.shading.percent) + get_shadingname(p.shading.pattern, false) +
                 format("\\cfpat%d\\cbpat%d", p.shading.foreground, p.shading.background);
    std::string chars = format("\\animtext%d\\expndtw%d\\kerning%d\\charscalex%d\\f%d\\fs%d\\cf%d", p.animation,
                               p.expand, p.kerning, p.scale_x, p.font, p.font_size, p.color);
    // Attributes such as bold are written in their off form too: in a table \plain is left out,
    // and what was set earlier would otherwise go on.
    chars += p.bold ? "\\b" : "\\b0";
    chars += p.caps ? "\\caps" : "\\caps0";
    chars += p.double_strike ? "\\striked1" : "\\striked0";
    if (p.emboss)
        chars += "\\embo";
    if (p.imprint)
        chars += "\\impr";
    chars += p.italic ? "\\i" : "\\i0";
    chars += p.outline ? "\\outl" : "\\outl0";
    chars += p.shadow ? "\\shad" : "\\shad0";
    chars += p.small_caps ? "\\scaps" : "\\scaps0";
    chars += p.strike ? "\\strike" : "\\strike0";
    if (p.subscript)
        chars += "\\sub";
    if (p.superscript)
        chars += "\\super";
    chars += word_of(underlines, p.underline);
    // Written whole, however long: a cut would lose words and could split an escape.
    return put("\n" + words +
               format("\\fi%d\\li%d\\ri%d\\sb%d\\sa%d\\sl%d", p.first_line_indent, p.left_indent, p.right_indent,
                      p.space_before, p.space_after, p.line_spacing) +
               chars + " " + p.text);
}

uint16_t start_paragraph(const char* text, bool new_paragraph, bool in_box, const nimbra::base::Rect& rect)
{
    if (!g_document)
        return RTF_STATUS_INVALID;
    RTF_PARAGRAPH_FORMAT& p = g_document->par_format;
    // Cleared before the test for null, so that a rejected call does not leave the previous text
    // to be written again.
    p.text.clear();
    p.has_text = false;
    if (!text)
        return RTF_STATUS_INVALID;
    p.text = text;
    p.has_text = true;
    p.new_paragraph = new_paragraph;
    const bool written = in_box ? write_paragraphformat_box(rect) : write_paragraphformat();
    return written ? RTF_STATUS_OK : RTF_STATUS_PARAGRAPH_WRITE;
}

// Wraps the paragraph in a text box: the shape's head, the paragraph through
// write_paragraphformat, then the closing braces and the text again for readers without shapes.
// The coordinates are points from the page's corner.
bool write_paragraphformat_box(const nimbra::base::Rect& rect)
{
    if (!is_open())
        return false;
    // Below the text, room for a reader's taller line: a tenth of the text's height (a tenth of
    // its distance from the page's top ran a box at the page's foot past the page's end).
    const int bottom = twips(rect.y1 + (rect.y1 - rect.y0) / 10);
    const std::string head = format("{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d"
                                    "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt0\\shpz118",
                                    twips(rect.x0), twips(rect.y0), twips(rect.x1), bottom) +
                             shape_properties(false, true);
    if (!put(head))
        return false;
    // The rectangle already places the text, so indents would shift it, and a \par would put an
    // empty line at the top. The changes stay in the record after the call, so a caller that needs
    // other values must set them again.
    RTF_PARAGRAPH_FORMAT& p = g_document->par_format;
    p.left_indent = p.right_indent = 0;
    p.new_paragraph = false;
    p.default_paragraph = true;
    p.in_table = false;
    if (!write_paragraphformat())
        return false;
    return put("}}" + shape_result(p.text) + "}\n");
}

std::string get_bordername(int style)
{
    static const char* const names[] = {"\\brdrs",      "\\brdrth",       "\\brdrsh",        "\\brdrdb",    "\\brdrdot",
                                        "\\brdrdash",   "\\brdrhair",     "\\brdrinset",     "\\brdrdashsm", "\\brdrdashd",
                                        "\\brdrdashdd", "\\brdroutset",   "\\brdrtriple",    "\\brdrwavy",  "\\brdrwavydb",
                                        "\\brdrdashdotstr", "\\brdremboss", "\\brdrengrave"};
    return word_of(names, style);
}

std::string get_shadingname(int pattern, bool for_cell)
{
    static const char* const names[] = {"",         "horiz",   "vert",     "fdiag",    "bdiag",    "cross",   "dcross",
                                        "dkhoriz",  "dkvert",  "dkfdiag",  "dkbdiag",  "dkcross",  "dkdcross"};
    const std::string name = word_of(names, pattern);
    // Pattern 0 and unknown ones have no name; returning here avoids a prefix without one, such as
    // a bare \clbg.
    if (name.empty())
        return {};
    return (for_cell ? "\\clbg" : "\\bg") + name;
}

// Working byte by byte is right for UTF-8, since the bytes of a multi-byte character are above 127
// and cannot equal one of these. Run it before to_rtf_unicode, whose backslashes must stay single.
std::string escape_rtf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\par "; break;
        case '\\': out += "\\\\"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        default: out += c;
        }
    }
    return out;
}

int32_t Pt2Twip(double points)
{
    return (int32_t)(points * 20);
}

// --- tables and pictures ---

uint16_t start_tablerow()
{
    if (!is_open())
        return RTF_STATUS_INVALID;
    static const char* const alignments[] = {"\\trql", "\\trqc", "\\trqr"};
    const RTF_TABLEROW_FORMAT& r = g_document->row_format;
    return put(format("\n\\trowd\\trgaph115%s\\trleft%d\\trrh%d\\trpaddb%d\\trpaddfb3\\trpaddl%d\\trpaddfl3"
                      "\\trpaddr%d\\trpaddfr3\\trpaddt%d\\trpaddft3",
                      word_of(alignments, r.alignment), r.left, r.height, r.cell_margin_bottom, r.cell_margin_left,
                      r.cell_margin_right, r.cell_margin_top))
               ? RTF_STATUS_OK
               : RTF_STATUS_TABLE_WRITE;
}

uint16_t end_tablerow()
{
    if (!is_open())
        return RTF_STATUS_INVALID;
    // A gap given again here would stand for the row's side paddings in LibreOffice, which then
    // sets the table that far left of the margin.
    return put("\n\\row\\pard") ? RTF_STATUS_OK : RTF_STATUS_TABLE_WRITE;
}

// `right` is the cell's right edge, not its width. A negative vertical_alignment takes the value
// of the cell record, which also gives text direction, borders and shading.
uint16_t start_tablecell(int32_t right, RTF_TABLE_CELL::Merge merge, int32_t vertical_alignment)
{
    if (!is_open())
        return RTF_STATUS_INVALID;
    static const char* const vertical[] = {"\\clvertalt", "\\clvertalc", "\\clvertalb"};
    static const char* const directions[] = {"\\cltxlrtb", "\\cltxtbrl", "\\cltxbtlr", "\\cltxlrtbv", "\\cltxtbrlv"};
    const RTF_TABLECELL_FORMAT& c = g_document->cell_format;
    static const char* const merges[] = {"", "\\clvmgf", "\\clvmrg"};
    std::string piece = std::string("\n\\tcelld") + word_of(merges, merge) +
                        word_of(vertical, vertical_alignment >= 0 ? vertical_alignment : c.vertical_alignment) +
                        word_of(directions, c.text_direction);
    const std::pair<const RTF_BORDER*, const char*> borders[] = {{&c.border_bottom, "\\clbrdrb"},
                                                                 {&c.border_left, "\\clbrdrl"},
                                                                 {&c.border_right, "\\clbrdrr"},
                                                                 {&c.border_top, "\\clbrdrt"}};
    for (const auto& [border, side] : borders)
        if (border->enabled)
            piece += border_part(*border, side);
    if (c.shading.enabled)
        piece += get_shadingname(c.shading.pattern, true) + format("\\clshdng%d\\clcfpat%d\\clcbpat%d", c.shading.percent,
                                                                   c.shading.foreground, c.shading.background);
    // \cellx ends the cell's definition, so the words above must come before it.
    piece += format("\\cellx%d", right);
    return put(piece) ? RTF_STATUS_OK : RTF_STATUS_TABLE_WRITE;
}

uint16_t end_tablecell()
{
    if (!is_open())
        return RTF_STATUS_INVALID;
    return put("\n\\cell ") ? RTF_STATUS_OK : RTF_STATUS_TABLE_WRITE;
}

uint16_t write_rtf_table(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                         const std::vector<std::vector<RTF_TABLE_CELL>>& rows)
{
    if (widths.empty() || heights.empty() || rows.empty())
        return RTF_STATUS_INVALID;
    if (!is_open())
        return RTF_STATUS_INVALID;
    return write_rows(widths, heights, rows);
}

uint16_t write_rtf_table(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                         const std::vector<std::vector<std::string>>& rows)
{
    return write_rtf_table(widths, heights, plain_cells(rows));
}

// Puts the table in a text box behind the document's text. The rows go through write_rows as
// elsewhere, inside the group that shape_properties leaves open.
uint16_t write_rtf_table_box(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights,
                             const std::vector<std::vector<std::string>>& rows, nimbra::base::Rect rect)
{
    if (widths.empty() || heights.empty() || rows.empty())
        return RTF_STATUS_INVALID;
    const std::string head = format("{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d"
                                    "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1\\shpz10",
                                    twips(rect.x0), twips(rect.y0), twips(rect.x1), twips(rect.y1)) +
                             shape_properties(true, false);
    if (!is_open() || !put(head))
        return 0;
    const uint16_t code = write_rows(widths, heights, plain_cells(rows));
    if (code != RTF_STATUS_OK)
        return code;
    // The same cells as plain text for readers without shapes: rows {a, b} and {c} give "a\tab
    // b\line c\line ".
    std::string text;
    for (const auto& row : rows) {
        for (size_t j = 0; j < row.size(); ++j)
            text += (j ? "\\tab " : "") + to_rtf_unicode(escape_rtf(row[j]));
        text += "\\line ";
    }
    return put("}}" + shape_result(text) + "}\n") ? RTF_STATUS_OK : RTF_STATUS_INVALID;
}

// Places a paragraph by means of a table with one row and one cell, whose edges are the
// rectangle's left and right. `text` must already be RTF.
bool write_positioned_paragraph(const nimbra::base::Rect& rect, const std::string& text)
{
    // The cell's right edge is measured from the margin, as the row's left is.
    const int left = twips(rect.x0), top = twips(rect.y0), right = twips(rect.x1);
    std::string piece = format("\\trowd\\trgaph0\\trleft%d", left);
    for (const char* side : {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr"})
        piece += std::string(side) + "\\brdrw0\\brdrs\\brdrcf0";
    piece += format("\\clcbpat3\\cellx%d\\pard\\intbl\\sa%d\\cf0 ", right, top) + text + "\\cell\\row\n";
    // is_open has to be first, because keep_apart_from_table uses the file without a test of its
    // own.
    if (!is_open() || !keep_apart_from_table() || !put(piece))
        return false;
    g_document->table_end = std::ftell(g_document->file);
    return true;
}

// Places a PNG behind the text; the four edges are points from the page's corner and are cut to
// twips.
uint16_t load_image(const std::vector<uint8_t>& png, int32_t width, int32_t height, double left, double top,
                    double right, double bottom)
{
    const int32_t w = 20 * width, h = 20 * height;
    const std::string head =
        format("\n{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpbxpage\\shpbypage"
               "\\shpfhdr0\\shpwr1\\shpwrk0\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fBehindDocument}{\\sv 1}}"
               "{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn pib}{\\sv{\\pict\\pngblip"
               "\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n",
               (int)(left * 20), (int)(top * 20), (int)(right * 20), (int)(bottom * 20), w, h, w / 96, h / 96);
    // The five braces close \pict, \sv, \sp, \shpinst and \shp. put itself fails without an open
    // file.
    if (!put(head) || !put(bin_to_hex(png)) || !put("}}}}}\n"))
        return RTF_STATUS_PICTURE_WRITE;
    return RTF_STATUS_OK;
}

uint16_t end_paragraph()
{
    return is_open() && put("\\par") ? RTF_STATUS_OK : RTF_STATUS_PARAGRAPH_WRITE;
}

uint16_t break_column()
{
    return is_open() && put("\\column ") ? RTF_STATUS_OK : RTF_STATUS_PARAGRAPH_WRITE;
}

namespace {

// \picw and \pich give the bitmap's pixels, the goal words the size shown in twips. The line break
// ends the last number, whose digits would otherwise run on into the hex data.
std::string picture_group(const std::vector<uint8_t>& png, int32_t pixels_wide, int32_t pixels_high, int width,
                          int height)
{
    return format("{\\pict\\pngblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n", pixels_wide, pixels_high, width,
                  height) +
           bin_to_hex(png) + "}";
}

}  // namespace

uint16_t write_inline_image(const std::vector<uint8_t>& png, int32_t pixels_wide, int32_t pixels_high, double width,
                            double height)
{
    if (png.empty() || !is_open())
        return RTF_STATUS_PICTURE_WRITE;
    return put(picture_group(png, pixels_wide, pixels_high, twips(width), twips(height))) ? RTF_STATUS_OK
                                                                                          : RTF_STATUS_PICTURE_WRITE;
}

// `behind` lets the text run over the picture, otherwise it wraps around it; `close` takes away
// the gap kept at the picture's left and right.
uint16_t write_anchored_image(const std::vector<uint8_t>& png, int32_t pixels_wide, int32_t pixels_high,
                              const nimbra::base::Rect& rect, bool behind, bool close)
{
    if (png.empty() || !is_open())
        return RTF_STATUS_PICTURE_WRITE;
    const std::string head =
        format("{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpbxpage\\shpbypage"
               "\\shpwr%d\\shpwrk0\\shpfblwtxt%d\\shpz0{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}%s"
               "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}{\\sp{\\sn pib}{\\sv ",
               twips(rect.x0), twips(rect.y0), twips(rect.x1), twips(rect.y1), behind ? 3 : 2, behind ? 1 : 0,
               close ? "{\\sp{\\sn dxWrapDistLeft}{\\sv 0}}{\\sp{\\sn dxWrapDistRight}{\\sv 0}}" : "");
    // The picture is written twice, for shape readers and as the result for others. At two digits
    // per byte, a PNG of 100000 bytes adds 400000 characters.
    const std::string picture =
        picture_group(png, pixels_wide, pixels_high, twips(rect.x1 - rect.x0), twips(rect.y1 - rect.y0));
    return put(head + picture + "}}}{\\shprslt " + picture + "}}") ? RTF_STATUS_OK : RTF_STATUS_PICTURE_WRITE;
}

uint16_t load_image(const char*, int, int)
{
    return RTF_STATUS_INVALID;
}

std::string bin_to_hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace librtf

std::string to_rtf_unicode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    auto unit = [&out](unsigned value) {
        if (value <= 127)
            out += char(value);
        else
            out += "\\u" + std::to_string(value) + "?";
    };
    // The loop has no step of its own: next_code_point moves i forward.
    for (size_t i = 0; i < text.size();) {
        const char32_t c = nimbra::writers::next_code_point(text, i);
        if (c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}
