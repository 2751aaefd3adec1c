/*
 * Maps page-model objects onto libxlsxwriter calls against one workbook and its current worksheet.
 * AppendTable is the widest path: for each cell it builds a format, merges the cell's range,
 * passes the joined text with that format to AppendParagraph and the pictures lying in the cell to
 * AppendImage. Both picture overloads end in insert_png, which encodes the raw pixels as PNG
 * first. The merged ranges of the current sheet are kept in merged_, so that AppendTable and
 * MergeRange cannot collide, and they are forgotten when a sheet is appended. Closing nulls the
 * two library pointers, and the public writing methods test these before doing anything.
 */
#include "conversion/writers/xlsx/nimxlsx.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_table_grid.h"
#include "conversion/utils/number_text.h"
#include "conversion/utils/string_utils.h"
#include "conversion/writers/common/xml_text.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

namespace nimxlsx {

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace {

// Points to worksheet pixels.
uint32_t to_pixels(float points)
{
    // 10.5 points give 15.75 and so 15 pixels. A negative or NaN size fails the comparison below
    // and gives 0, since converting it to an unsigned integer would be undefined.
    const double pixels = std::trunc(double(points) * 1.5);
    return pixels > 0 ? uint32_t(pixels) : 0;
}

// Flags are only switched on here, never off, so a format that already has bold keeps it when the
// style has none. Applying the same style twice to one format is harmless, which AppendTable
// followed by AppendParagraph relies on.
void style_to_format(lxw_format* format, const Style& style)
{
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.highlight)
        format_set_bg_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(style.highlight_color)));
    if (style.is_link)
        format_set_hyperlink(format);
    if (style.strikeout)
        format_set_font_strikeout(format);
    format_set_font_size(format, style.font_size);
    format_set_font_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(style.font_color)));
    // An empty name leaves the font the format already has.
    if (!style.font_name.empty())
        format_set_font_name(format, style.font_name.c_str());
    format_set_text_wrap(format);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
}

// The digits of a cell's text that a number cell can show again exactly (without the spaces
// after them); empty for text that is no plain number, or one a number would change: leading
// zeros ("007"), or more than 15 significant digits, which a spreadsheet's number cannot hold.
std::string shown_number(const std::string& text)
{
    if (!NIMAlgorithm::string_is_number(text))
        return {};
    std::string digits = text;
    while (!digits.empty() && std::isspace((unsigned char)digits.back()))
        digits.pop_back();
    // "0" and "0.5" pass this test, while "007" is kept as text because a number cell would show
    // 7.
    if (digits.size() > 1 && digits[0] == '0' && digits[1] != '.')
        return {};
    // Zeros before the first other digit and the decimal point do not count: "0.00120" has 3
    // significant digits (1, 2 and the last 0), while "1234567890123456" has 16 and stays text.
    size_t significant = 0;
    bool leading = true;
    for (char c : digits) {
        if (c == '.' || (leading && c == '0'))
            continue;
        leading = false;
        ++significant;
    }
    return significant > 15 ? std::string() : digits;
}

void set_alignment(lxw_format* format, AlignmentType alignment)
{
    // Every alignment other than centre and right falls back to left.
    format_set_align(format, alignment == kAlignCenter  ? LXW_ALIGN_CENTER
                             : alignment == kAlignRight ? LXW_ALIGN_RIGHT
                                                        : LXW_ALIGN_LEFT);
    // The library keeps horizontal and vertical alignment apart, so this second call does not undo
    // the first.
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
}

// The PNG bytes of the pixels, empty when they cannot be encoded.
std::vector<uint8_t> image_to_data(int width, int height, int channels, const uint8_t* pixels, size_t size)
{
    std::vector<uint8_t> png;
    // Any channel count other than 1 or 3 is read as four bytes a pixel, and the depth on the next
    // line has to follow the same rule.
    const int type = channels == 1 ? CV_8UC1 : channels == 3 ? CV_8UC3 : CV_8UC4;
    const int depth = channels == 1 ? 1 : channels == 3 ? 3 : 4;
    // Keeps the encoder from reading past the buffer: 100 x 50 pixels of 3 channels need 15000
    // bytes, and a shorter buffer gives an empty result. The factors are widened before they are
    // multiplied, so the product does not overflow an int.
    if (width <= 0 || height <= 0 || size < size_t(width) * size_t(height) * size_t(depth))
        return png;
    // The Mat borrows the pixels without copying them and takes the rows as packed, with no
    // padding between them.
    const cv::Mat image(height, width, type, const_cast<uint8_t*>(pixels));
    Pagemind::ImageCodec::encode(image, Pagemind::ImageCodec::Format::Png, png);
    return png;
}

// Thresholds are tested from the widest down, and the caller picks the one for thick. With
// thick_above 1.0 a width of 1.2 is thick, 0.8 medium and 0.5 thin; with 1.5 the same 1.2 is only
// medium. A dotted border ignores its width.
uint8_t border_of(const BorderInfo& border, float thick_above)
{
    if (border.style == kBorderNone)
        return LXW_BORDER_NONE;
    if (border.style == kBorderDotted)
        return LXW_BORDER_DOTTED;
    if (border.width > thick_above)
        return LXW_BORDER_THICK;
    if (border.width > 0.5f)
        return LXW_BORDER_MEDIUM;
    return LXW_BORDER_THIN;
}

// The picture may stick out of the cell by up to 10 on each side: a cell from x 100 to 200 still
// takes a picture from 92 to 208. The upper and left limits stop at 0.
bool inside(const Rect& image, const Rect& cell)
{
    const float left = std::max(cell.x0 - 10, 0.0f), top = std::max(cell.y0 - 10, 0.0f);
    const float right = cell.x1 + 10, bottom = cell.y1 + 10;
    return image.x0 >= left && image.x0 <= right && image.x1 >= left && image.x1 <= right && image.y0 >= top &&
           image.y0 <= bottom && image.y1 >= top && image.y1 <= bottom;
}

// The comparisons are strict, so a picture that ends at x 50 does not overlap a text that starts
// at x 50.
bool overlaps(const Rect& image, const Rect& text)
{
    return image.y1 > text.y0 && image.x1 > text.x0 && image.x0 < text.x1 && image.y0 < text.y1;
}

}  // namespace

// workbook_new answers null on failure. The object can still be used then, because the public
// writing methods return at their test of workbook_.
NIMXlsx::NIMXlsx(const std::string& path) : workbook_(workbook_new(path.c_str())) {}

NIMXlsx::~NIMXlsx()
{
    Close();
}

bool NIMXlsx::Close()
{
    if (!workbook_)
        return false;
    // The library writes the workbook's numbers (margins, widths, cell values) with printf.
    const nimbra::utils::CNumbersScope numbers;
    const lxw_error result = workbook_close(workbook_);
    // The library frees the workbook with its sheets and formats whether or not the write
    // succeeded, so both pointers are dropped before the result is looked at.
    workbook_ = nullptr;
    worksheet_ = nullptr;
    return result == LXW_NO_ERROR;
}

void NIMXlsx::SetTempDirectory(const std::string& folder)
{
    if (!workbook_)
        return;
    temp_directory_ = folder;
    // The library's options only hold this pointer, so the string has to live until the workbook
    // is closed. That is why the folder is kept in a member and the pointer is set again after
    // each change.
    workbook_->options.tmpdir = temp_directory_.empty() ? nullptr : temp_directory_.data();
}

void NIMXlsx::AppendSheet(const std::string& name)
{
    if (!workbook_)
        return;
    // Ranges are only comparable within one sheet; old entries would make claim_range refuse the
    // same cells on the new one.
    merged_.clear();
    if (name.empty()) {
        worksheet_ = workbook_add_worksheet(workbook_, nullptr);
    } else {
        const std::string text = nimbra::writers::xml_safe(nimbra::utils::StringUtils::str_to_u8str(name));
        worksheet_ = workbook_add_worksheet(workbook_, text.c_str());
    }
}

void NIMXlsx::AppendParagraph(int row, int column, const TextObject& paragraph, lxw_format* format)
{
    if (!workbook_ || !worksheet_ || row < 0 || column < 0)
        return;
    // A format passed in already carries the alignment AppendTable chose, so only a format made
    // here gets the paragraph's own.
    const bool given = format != nullptr;
    lxw_format* cell = given ? format : workbook_add_format(workbook_);
    // A single span goes out as a plain cell, since a rich string needs at least two fragments. It
    // is also the only case that can become a number.
    if (paragraph.lines.size() == 1 && paragraph.lines.front().spans.size() == 1) {
        const TextSpan& span = paragraph.lines.front().spans.front();
        style_to_format(cell, span.style);
        if (!given)
            set_alignment(cell, paragraph.alignment);
        const std::string shown = shown_number(span.text);
        if (!shown.empty()) {
            // The format shows as many decimals as the page does ("3.50" stays 3.50, not 3.5).
            const size_t point = shown.find('.');
            const size_t decimals = point == std::string::npos ? 0 : shown.size() - point - 1;
            const std::string number_format = decimals ? "0." + std::string(decimals, '0') : "0";
            format_set_num_format(cell, number_format.c_str());
            worksheet_write_number(worksheet_, lxw_row_t(row), lxw_col_t(column), nimbra::utils::read_number(shown),
                                   cell);
        } else {
            worksheet_write_string(worksheet_, lxw_row_t(row), lxw_col_t(column),
                                   nimbra::writers::xml_safe(span.text).c_str(), cell);
        }
        return;
    }

    // Rich text: a fragment per counted span, a line feed between lines.
    std::vector<lxw_rich_string_tuple> fragments;
    // The fragments point into `texts`: it is sized once, so they never move.
    size_t span_count = 0;
    for (const auto& line : paragraph.lines)
        span_count += line.spans.size();
    std::vector<std::string> texts;
    texts.reserve(span_count);
    static char line_feed[] = "\n";
    for (size_t l = 0; l < paragraph.lines.size(); ++l) {
        for (const TextSpan& span : paragraph.lines[l].spans) {
            if (span.char_count <= 0)
                continue;
            texts.push_back(nimbra::writers::xml_safe(span.text));
            // A rich string may not contain an empty fragment, so a text that xml_safe leaves
            // empty stays in `texts` but is not listed.
            if (texts.back().empty())
                continue;
            lxw_format* part = workbook_add_format(workbook_);
            style_to_format(part, span.style);
            fragments.push_back({part, texts.back().data()});
        }
        // Three lines get two line feeds, none after the last. The null format makes the line feed
        // take the default formatting.
        if (l + 1 < paragraph.lines.size())
            fragments.push_back({nullptr, line_feed});
    }
    if (paragraph.lines.size() >= 2)
        format_set_text_wrap(cell);
    if (!given)
        set_alignment(cell, paragraph.alignment);
    // The addresses are taken only once `fragments` has stopped growing; taken earlier, they would
    // dangle after a reallocation. The library finds the end of the list by its closing null.
    std::vector<lxw_rich_string_tuple*> list;
    for (lxw_rich_string_tuple& fragment : fragments)
        list.push_back(&fragment);
    list.push_back(nullptr);
    const nimbra::utils::CNumbersScope numbers;  // the runs' font sizes are written here, with printf
    worksheet_write_rich_string(worksheet_, lxw_row_t(row), lxw_col_t(column), list.data(), cell);
}

void NIMXlsx::insert_png(int row, int column, int width, int height, int channels, const uint8_t* pixels,
                         size_t size, int x_offset, int y_offset)
{
    const std::vector<uint8_t> png = image_to_data(width, height, channels, pixels, size);
    if (png.empty())
        return;
    // The braces zero every option that is not set below, which the library takes as its default.
    lxw_image_options options{};
    options.x_offset = x_offset;
    options.y_offset = y_offset;
    options.x_scale = 0.7;
    options.y_scale = 0.7;
    worksheet_insert_image_buffer_opt(worksheet_, lxw_row_t(row), lxw_col_t(column), png.data(), png.size(),
                                      &options);
}

void NIMXlsx::AppendImage(int row, int column, const ImageObject& figure, int x_offset, int y_offset)
{
    if (!workbook_ || !worksheet_ || row < 0 || column < 0 || figure.pixels.empty())
        return;
    insert_png(row, column, figure.width, figure.height, figure.channels, figure.pixels.data(), figure.pixels.size(),
               x_offset, y_offset);
}

void NIMXlsx::AppendImage(int row, int column, const ImageSpan& image, int x_offset, int y_offset)
{
    // Empty pixels need no test here: a size of 0 fails the length check in image_to_data, and
    // insert_png then returns.
    if (!workbook_ || !worksheet_ || row < 0 || column < 0)
        return;
    insert_png(row, column, image.width, image.height, image.channels, image.pixels.data(), image.pixels.size(),
               x_offset, y_offset);
}

void NIMXlsx::AppendTable(int row, int column, const TableObject& table)
{
    if (!workbook_ || !worksheet_ || row < 0 || column < 0 || table.table_cells.empty())
        return;
    if (!nimbra::utils::is_valid_table_grid(table))
        return;
    const double table_area = double(table.position.x1 - table.position.x0) * (table.position.y1 - table.position.y0);
    // The vectors of texts, borders and colours are read with the same index k, so each must be at
    // least as long as table_cells.
    for (size_t k = 0; k < table.table_cells.size(); ++k) {
        const auto& [place, rect] = table.table_cells[k];
        const std::vector<TextObject>& paragraphs = table.cell_texts[k];
        Style style;
        // The first span of the first paragraph sets the base style of the whole cell. A cell
        // without one keeps the defaults of Style.
        if (!paragraphs.empty() && !paragraphs.front().lines.empty() && !paragraphs.front().lines.front().spans.empty())
            style = paragraphs.front().lines.front().spans.front().style;
        lxw_format* format = workbook_add_format(workbook_);
        style_to_format(format, style);
        if (!paragraphs.empty())
            set_alignment(format, paragraphs.front().alignment);

        const CellBorderInfo& borders = table.cell_borders[k];
        // A bottom border has to be wider than the other three to become thick: a width of 1.2 is
        // thick on the left but medium at the bottom.
        format_set_left(format, border_of(borders.left, 1.0f));
        format_set_top(format, border_of(borders.top, 1.0f));
        format_set_right(format, border_of(borders.right, 1.0f));
        format_set_bottom(format, border_of(borders.bottom, 1.5f));
        format_set_left_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(borders.left.color)));
        format_set_top_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(borders.top.color)));
        format_set_right_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(borders.right.color)));
        format_set_bottom_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(borders.bottom.color)));
        format_set_text_wrap(format);
        // Set after style_to_format, so the cell's colour replaces a highlight of the first span.
        // A cell of one highlighted span gets the highlight back when AppendParagraph applies the
        // style again.
        format_set_bg_color(format, lxw_color_t(NIMAlgorithm::color_to_uint(table.cell_colors[k])));

        if (!paragraphs.empty() && paragraphs.front().alignment == kAlignLeft) {
            const Rect text = box_union(paragraphs, [](const TextObject& p) -> const Rect& { return p.position; });
            const float d = text.x0 - rect.x0;
            // Only text set in by more than 20 is indented, one level for each 5 up to 5 levels:
            // 23 gives 4, while 60 would give 12 and is capped.
            if (d > 20)
                format_set_indent(format, uint8_t(std::min(int(d) / 5, 5)));
        }

        TextObject merged;
        // A worksheet cell holds one text, so the paragraphs are joined. Each is taken by value,
        // which leaves the table itself unchanged.
        for (TextObject paragraph : paragraphs)
            merged.merge(paragraph, false);

        // Places in the grid count from 1 and worksheet rows from 0: with the table at row 4, a
        // cell spanning grid rows 2 to 3 covers worksheet rows 5 to 6.
        const int first_row = row + place.start_row - 1, first_column = column + place.start_col - 1;
        const int last_row = row + place.end_row - 1, last_column = column + place.end_col - 1;
        // A cell of one row and one column never claims a range. When the claim is refused the
        // cell is still written, unmerged, at its first position.
        if ((place.end_row > place.start_row || place.end_col > place.start_col) &&
            claim_range(first_row, last_row, first_column, last_column))
            worksheet_merge_range(worksheet_, lxw_row_t(first_row), lxw_col_t(first_column), lxw_row_t(last_row),
                                  lxw_col_t(last_column), "", format);
        // Merging comes first because it writes an empty text into the top left cell, which would
        // wipe out the content. An empty cell is written too, so that its borders and colour
        // appear.
        if (!merged.lines.empty())
            AppendParagraph(first_row, first_column, merged, format);
        else
            worksheet_write_string(worksheet_, lxw_row_t(first_row), lxw_col_t(first_column), "", format);

        for (const ImageSpan& image : table.images) {
            const float w = image.rect.x1 - image.rect.x0, h = image.rect.y1 - image.rect.y0;
            // Tiny pictures and those filling the table are left out: in a table of 400 x 200 the
            // limit is 56000, so 300 x 180 passes and 320 x 180 does not. Written as a negation,
            // the test also drops sizes that are NaN.
            if (!(std::min(w, h) > 10 && double(w) * h < 0.7 * table_area))
                continue;
            if (!inside(image.rect, rect))
                continue;
            bool clear = true;
            // A picture over the cell's own text is not drawn. A paragraph without a valid
            // rectangle counts as in the way, since its place cannot be compared.
            for (const TextObject& paragraph : paragraphs)
                if (!is_valid_rect(paragraph.position) || overlaps(image.rect, paragraph.position))
                    clear = false;
            if (!clear)
                continue;
            AppendImage(first_row, first_column, image, int(std::ceil(image.rect.x0 - rect.x0)),
                        int(std::ceil(image.rect.y0 - rect.y0)));
        }
    }
}

void NIMXlsx::MergeRange(int first_row, int last_row, int first_column, int last_column)
{
    // claim_range stands last because it records the range; a range turned down by an earlier test
    // leaves no entry.
    if (!workbook_ || !worksheet_ || first_row < 0 || first_column < 0 || last_row < first_row ||
        last_column < first_column || !claim_range(first_row, last_row, first_column, last_column))
        return;
    worksheet_merge_range(worksheet_, lxw_row_t(first_row), lxw_col_t(first_column), lxw_row_t(last_row),
                          lxw_col_t(last_column), "", nullptr);
}

bool NIMXlsx::claim_range(int first_row, int last_row, int first_column, int last_column)
{
    // Both ends belong to the range, so one shared cell is enough: rows 2 to 3 with columns 0 to 1
    // collide with rows 3 to 4 and columns 1 to 2 at row 3, column 1. A refusal leaves merged_ as
    // it was.
    for (const auto& [top, bottom, left, right] : merged_)
        if (first_row <= bottom && top <= last_row && first_column <= right && left <= last_column)
            return false;
    merged_.push_back({first_row, last_row, first_column, last_column});
    return true;
}

void NIMXlsx::SetRowHeight(int row, float height)
{
    if (!workbook_ || !worksheet_ || row < 0)
        return;
    worksheet_set_row_pixels(worksheet_, lxw_row_t(row), to_pixels(height), nullptr);
}

void NIMXlsx::SetColWidth(int column, float width)
{
    if (!workbook_ || !worksheet_ || column < 0)
        return;
    // The library takes a first and a last column, so the same index is given twice to size a
    // single one.
    worksheet_set_column_pixels(worksheet_, lxw_col_t(column), lxw_col_t(column), to_pixels(width), nullptr);
}

}  // namespace nimxlsx
