// The markup of each object kind on an HTML page: the page box, paragraphs and their styled
// runs, lists, tables of contents, references, tables and pictures, with inline CSS in points.

#include "conversion/writers/html/html.h"

#include <charconv>
#include <cmath>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_table_grid.h"
#include "conversion/writers/common/text_lines.h"

namespace nimbra::conversion::html {

using namespace nimbra::base;
using nimbra::utils::NimDirectory;
using nimhtml::HtmlDocument;
using nimhtml::HtmlElement;

namespace {

// A link target from the page that a browser may follow: a page-relative address, an anchor or
// one of the web and mail schemes. Anything else (a script address, say) is not linked.
bool is_safe_link(const std::string& link)
{
    const size_t colon = link.find(':');
    // An address without a colon has no scheme and counts as relative; an empty one is refused.
    if (link.empty() || colon == std::string::npos)
        return !link.empty();
    // A colon after a slash, question mark or hash belongs to the path, query or anchor. In
    // "a/b:c" the slash at 1 comes before the colon at 3, so the link is taken as relative.
    const size_t stop = link.find_first_of("/?#");
    if (stop != std::string::npos && stop < colon)
        return true;
    // Schemes ignore case, so "HTTPS:" must pass like "https:". The cast keeps bytes above 127
    // from reaching tolower as negative values, which is undefined.
    std::string scheme = link.substr(0, colon);
    for (char& c : scheme)
        c = char(std::tolower((unsigned char)c));
    return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp";
}

// A font family inside single quotes in CSS.
std::string css_quoted(const std::string& text)
{
    // A quote in the name would end the CSS string early and a backslash would swallow the next
    // character, so both get a backslash: O'Neil becomes O\'Neil.
    std::string out;
    for (char c : text) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

bool ends_open(const std::string& text)
{
    // Tells append_text whether a line's last word needs a blank after it. A closing hyphen counts
    // as a word carried over to the next line, and gets none.
    return !text.empty() && !std::isspace((unsigned char)text.back()) && text.back() != '-';
}

}  // namespace

std::string Html::short_decimal(double value)
{
    char buffer[64];
    // Keeps six significant digits and drops trailing zeros, so 12.5 stays "12.5". Unlike printf,
    // to_chars ignores the locale, so a decimal comma can't break the CSS. It writes no
    // terminating zero, hence the end pointer below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string Html::six_decimal(double value)
{
    // Fixed notation writes out all digits. The largest double has 309 before the point, and with
    // sign, point and six decimals that still fits into 400.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string Html::rgba(const Color& color)
{
    // CSS wants alpha from 0 to 1, so 128 out of 255 becomes 0.501961.
    return "rgba(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) +
        ", " + short_decimal(color.a / 255.0) + ")";
}

std::string Html::object_location_to_css(const Rect& rect, bool with_height)
{
    // Gives the top left corner and, on request, the height; the width is left to the content. A
    // rectangle from (72, 100) to (200, 150) gives left 72pt, top 100pt and height 50pt.
    std::string css = "position: absolute; left: " + short_decimal(rect.x0) + "pt; top: " + short_decimal(rect.y0) + "pt;";
    if (with_height)
        css += "height: " + short_decimal(rect.y1 - rect.y0) + "pt;";
    return css + "margin: 0px; border: 0px; padding: 0px;";
}

std::string Html::text_style_to_css(const Style& style)
{
    std::string css;
    if (style.font_size > 0)
        css += "font-size: " + short_decimal(style.font_size) + "pt;";
    if (style.bold)
        css += "font-weight: bold;";
    if (style.italic)
        css += "font-style: italic;";
    if (style.highlight)
        css += "background-color: " + rgba(style.highlight_color) + ";";
    // The style sits in a double-quoted attribute, so the family name uses single quotes and goes
    // through css_quoted.
    css += "font-family: '" + css_quoted(style.font_name) + "'; ";
    css += "color: " + rgba(style.font_color) + ";";
    return css;
}

HtmlElement Html::append_page_areas(const Page& page, const HtmlDocument& document)
{
    HtmlElement box = document.GetBody().AppendChild(nimhtml::kDiv);
    // The relative position makes this box the reference for the absolutely placed lines, tables
    // and pictures in it. Without it they would count from the document, and the pages of a single
    // file would lie on top of each other.
    box.SetStyle("border-style: solid; border-width: 1px; width: " + short_decimal(page.width) + "pt; height: " +
                 short_decimal(page.height) + "pt; position: relative;");
    return box;
}

void Html::append_text(HtmlElement parent, const PageObject& object)
{
    // An object without a paragraph writes nothing. The empty origin leaves line positions counted
    // from the page corner.
    if (const TextObject* text = nimbra::reconstruction::paragraph_of(object))
        append_text(parent, *text, Rect{}, flow_layout_ == 0);
}

void Html::append_text(HtmlElement parent, const TextObject& text, const Rect& origin, bool placed)
{
    auto run = [](HtmlElement container, const TextSpan& span, const std::string& value) {
        HtmlElement holder = container;
        // A link whose address is_safe_link refuses still shows its text, only without the anchor.
        if (span.style.is_link && is_safe_link(span.style.link)) {
            holder = container.AppendChild(nimhtml::kA);
            holder.SetCommonAttribute("href", span.style.link);
            holder.SetStyle("text-decoration: none;");
        }
        HtmlElement element = holder.AppendChild(nimhtml::kSpan);
        element.SetStyle(text_style_to_css(span.style) + "line-height: 1;");
        element.SetText(value);
    };
    // Fixed layout keeps the line breaks of the page, with a paragraph for each line. Text in
    // table cells comes with placed unset, and its lines then follow each other inside the cell.
    if (flow_layout_ == 0) {
        for (const TextLine& line : text.lines) {
            HtmlElement p = parent.AppendChild(nimhtml::kP);
            for (const TextSpan& span : line.spans)
                run(p, span, span.text);
            if (placed) {
                // Positions count from the origin: a line at x 150 with the origin at 100 gets
                // left 50pt.
                const Rect moved{line.rect.x0 - origin.x0, line.rect.y0 - origin.y0, line.rect.x1 - origin.x0,
                                 line.rect.y1 - origin.y0};
                // The zero font size gives any white space between the spans no width, as it would
                // otherwise show as gaps in the line. The visible size is set on the spans.
                p.SetStyle(object_location_to_css(moved, false) + "font-size: 0;");
            } else {
                p.SetStyle("font-size: 0;");
            }
        }
        return;
    }
    // A spacing given as a multiple is written without a unit, which CSS reads as a factor, and
    // any other in points: 1.2 becomes "1.200000" and 14 becomes "14.000000pt".
    const std::string line_height = "line-height:" + six_decimal(text.line_spacing) +
                                    (text.line_spacing_multiple != 0 ? ";" : "pt;") + "font-size: 0;";
    if (nimbra::writers::lines_at_own_indents(text)) {
        // A paragraph a line, each at its own indent: in one they would run on as one line.
        float left = text.lines.front().rect.x0;
        // The leftmost line is the base, so that no padding becomes negative, which CSS would
        // reject. Lines at 72 and 90 get 0 and 18pt.
        for (const TextLine& line : text.lines)
            left = std::min(left, line.rect.x0);
        for (size_t l = 0; l < text.lines.size(); ++l) {
            HtmlElement p = parent.AppendChild(nimhtml::kP);
            for (const TextSpan& span : text.lines[l].spans)
                run(p, span, span.text);
            // Only the first line takes the space before the paragraph; otherwise it would be
            // repeated between the lines.
            p.SetStyle("padding-top: " + six_decimal(l == 0 ? text.space_before : 0) + "pt;padding-left: " +
                       six_decimal(text.lines[l].rect.x0 - left) + "pt;" + line_height);
        }
        return;
    }
    HtmlElement p = parent.AppendChild(nimhtml::kP);
    for (size_t l = 0; l < text.lines.size(); ++l) {
        const std::vector<TextSpan>& spans = text.lines[l].spans;
        for (size_t s = 0; s < spans.size(); ++s) {
            // The lines of a flowing paragraph run on: a line that ends in the middle of the text
            // keeps a blank before the next, or its last word would run into the next line's first.
            const bool run_on = s + 1 == spans.size() && l + 1 < text.lines.size() && ends_open(spans[s].text) &&
                !text.lines[l + 1].spans.empty() && !text.lines[l + 1].spans.front().text.empty() &&
                !std::isspace((unsigned char)text.lines[l + 1].spans.front().text.front());
            // The blank goes inside the span to get the span's font size. Placed directly in the
            // paragraph, it would have the zero size and vanish. A line ending in "re-" gets none,
            // and neither does the last line.
            run(p, spans[s], run_on ? spans[s].text + " " : spans[s].text);
        }
    }
    p.SetStyle("padding-top: " + six_decimal(text.space_before) + "pt;" + line_height);
}

void Html::append_entry_lines(HtmlElement parent, const TextObject& text, bool placed)
{
    // Lists, tables of contents and references share this form: each line keeps a paragraph of its
    // own in either layout, so entries never run together. Links of the spans are not written
    // here.
    for (const TextLine& line : text.lines) {
        HtmlElement p = parent.AppendChild(nimhtml::kP);
        for (const TextSpan& span : line.spans) {
            HtmlElement element = p.AppendChild(nimhtml::kSpan);
            element.SetStyle(text_style_to_css(span.style));
            element.SetText(span.text);
        }
        if (placed)
            p.SetStyle(object_location_to_css(line.rect, false));
    }
}

void Html::append_list(HtmlElement parent, const PageObject& object)
{
    if (const ListObject* list = object.get_list())
        for (const TextObject& item : list->items)
            append_entry_lines(parent, item, flow_layout_ == 0);
}

void Html::append_catalogue(HtmlElement parent, const PageObject& object)
{
    // Only the paragraph of an entry is written, and an object without a catalogue adds nothing.
    if (const CatalogueObject* catalogue = object.get_catalogue())
        for (const CatalogueBody& entry : catalogue->entries)
            append_entry_lines(parent, entry.paragraph, flow_layout_ == 0);
}

void Html::append_reference(HtmlElement parent, const PageObject& object)
{
    if (const ReferenceObject* reference = object.get_reference())
        for (const TextObject& entry : reference->entries)
            append_entry_lines(parent, entry, true);
}

void Html::append_table(HtmlElement parent, const PageObject& object, int& number, bool unplaced)
{
    // Pictures inside the cells take numbers from the page's counter, so the caller goes on after
    // them.
    const TableObject* table = object.get_table();
    if (!table)
        return;
    if (!nimbra::utils::is_valid_table_grid(*table)) {
        // A grid that does not hold together: its cells' paragraphs in reading order.
        for (const std::vector<TextObject>& cell : table->cell_texts)
            for (const TextObject& paragraph : cell)
                append_text(parent, paragraph, Rect{}, flow_layout_ == 0);
        return;
    }
    HtmlElement element = parent.AppendChild(nimhtml::kTable);
    HtmlElement row;
    // Rows count from 1, so 0 makes the first cell open a row. A new row opens whenever the start
    // row changes, so cells must come grouped by it.
    int current_row = 0;
    const double table_area =
        double(table->position.x1 - table->position.x0) * double(table->position.y1 - table->position.y0);
    std::vector<Rect> image_rects;
    for (const ImageSpan& image : table->images)
        image_rects.push_back(image.rect);

    for (size_t k = 0; k < table->table_cells.size(); ++k) {
        const auto& [place, cell] = table->table_cells[k];
        std::string style = "position: relative; border: 1px solid black; padding: 0px;";
        if (place.start_row != current_row) {
            row = element.AppendChild(nimhtml::kTr);
            // Row 1 has its height at index 0. A row without a known height gets no style and is
            // sized by its content.
            if (size_t(place.start_row - 1) < table->height_of_rows.size())
                row.SetStyle("height: " + std::to_string(table->height_of_rows[size_t(place.start_row - 1)]) + "pt;");
            current_row = place.start_row;
        }
        HtmlElement td = row.AppendChild(nimhtml::kTd);
        // Start and end are both included: a cell from row 2 to row 4 spans 3.
        if (place.end_row > place.start_row)
            td.SetCommonAttribute("rowspan", std::to_string(place.end_row - place.start_row + 1));
        // Only a cell of a single column gets a width, since a spanning cell would put the width
        // of one column on several.
        if (place.end_col > place.start_col)
            td.SetCommonAttribute("colspan", std::to_string(place.end_col - place.start_col + 1));
        else if (size_t(place.start_col - 1) < table->width_of_cols.size())
            style += "width: " + std::to_string(table->width_of_cols[size_t(place.start_col - 1)]) + "pt;";
        // Texts and colours are found by the cell's index without a further check, so both lists
        // need an entry for each cell.
        const std::vector<TextObject>& paragraphs = table->cell_texts[k];
        for (const TextObject& paragraph : paragraphs)
            append_text(td, paragraph, cell, false);
        style += "background-color: " + rgba(table->cell_colors[k]) + ";";
        // The style is collected in a string and set once, because SetStyle adds an attribute on
        // each call and does not replace the earlier one.
        td.SetStyle(style);

        // A picture may stick out of its cell by up to 10 and still belong to it. A cell from x 5
        // to 105 accepts pictures from 0 to 115.
        const float left = std::max(cell.x0 - 10, 0.0f), top = std::max(cell.y0 - 10, 0.0f);
        const float right = cell.x1 + 10, bottom = cell.y1 + 10;
        for (size_t i = 0; i < image_rects.size(); ++i) {
            const Rect& r = image_rects[i];
            const float w = r.x1 - r.x0, h = r.y1 - r.y0;
            // Leaves out pictures with a side of 10 or less and those covering 70% of the table or
            // more: in a table of 400 by 200 the limit is 56000. The negated tests also skip a
            // picture whose size is not a number.
            if (!(std::min(w, h) > 10) || !(double(w) * h < 0.7 * table_area))
                continue;
            // All four edges must lie within the widened cell; a partial overlap is not enough.
            if (!(left <= r.x0 && r.x0 <= right && left <= r.x1 && r.x1 <= right && top <= r.y0 && r.y0 <= bottom &&
                  top <= r.y1 && r.y1 <= bottom))
                continue;
            bool covers_text = false;
            for (const TextObject& paragraph : paragraphs) {
                const Rect& t = paragraph.position;
                // Strict comparisons, so a picture that only touches a paragraph's edge does not
                // count as covering it.
                if (r.x0 < t.x1 && r.x1 > t.x0 && r.y0 < t.y1 && r.y1 > t.y0)
                    covers_text = true;
            }
            if (covers_text)
                continue;
            // The cell is positioned relative, so the picture has to count from the cell's corner:
            // x 120 in a cell starting at 100 becomes 20. Sizes are rounded up, 30.2 to 31.
            const float moved_left = r.x0 - cell.x0, moved_top = r.y0 - cell.y0;
            image_rects[i] = {moved_left, moved_top, moved_left + std::ceil(w), moved_top + std::ceil(h)};
            // Works on a copy, as the table is const and its picture keeps its place on the page.
            ImageSpan picture = table->images[i];
            picture.rect = image_rects[i];
            append_image(td, picture, number++);
        }
    }
    // Fixed layout puts the table at its place with its full height, while in the flow it follows
    // the text before it.
    element.SetStyle(unplaced ? "border-collapse: collapse;"
                              : object_location_to_css(table->position, true) + "border-collapse: collapse;");
}

std::string Html::image_file_name(int number) const
{
    // The page counter keeps the names of different pages apart, since the picture number restarts
    // on each page. The third picture of the second page is "3_3.png".
    return std::to_string(page_counter_) + "_" + std::to_string(number) + ".png";
}

HtmlElement Html::append_img(HtmlElement parent, const std::string& name)
{
    std::string src = name;
    // Pages written into the side folder lie next to their pictures and use the bare name. That
    // leaves the single file and the first page of a split output, which need the folder in front.
    if (!has_navigation_ && !(split_pages_ && !is_first_page_)) {
        // The folder name is worked out here because source_dir_name_ is set only with navigation
        // or split pages.
        const std::string folder = NimDirectory::is_directory(source_dir_)
            ? NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(source_dir_).filename())
            : std::string();
        if (!folder.empty())
            src = folder + "/" + name;
    }
    HtmlElement img = parent.AppendChild(nimhtml::kImg);
    img.SetCommonAttribute("src", src);
    return img;
}

void Html::append_image(HtmlElement parent, const ImageSpan& image, int number)
{
    const std::string name = image_file_name(number);
    // The file goes into the side folder under the same name that append_img links to, so both
    // must use one number.
    nimbra::utils::NimCVUtils::save_image_by_span(image, source_dir_ + "/" + name);
    append_img(parent, name).SetStyle(object_location_to_css(image.rect, true));
}

void Html::append_image(HtmlElement parent, const PageObject& object, int number)
{
    const std::string name = image_file_name(number);
    if (const ImageObject* figure = object.get_image())
        nimbra::utils::NimCVUtils::save_image_by_object(*figure, source_dir_ + "/" + name);
    append_img(parent, name).SetStyle(object_location_to_css(object.position, true));
}

void Html::append_flow_image(HtmlElement parent, const PageObject& object, int number)
{
    const std::string name = image_file_name(number);
    if (const ImageObject* figure = object.get_image())
        nimbra::utils::NimCVUtils::save_image_by_object(*figure, source_dir_ + "/" + name);
    // No position is set, so the picture stays in the flow between the paragraphs around it.
    append_img(parent, name);
}

}  // namespace nimbra::conversion::html
