/*
 * Turns analysed pages into one JSON text and, when images are kept, packs it with the PNG
 * pictures into a ZIP archive. AppendPage finishes a page's own object as text at once, while the
 * table of contents, metrics and detail records gather across pages and are written out by Save.
 * The item methods number and label their records from the counters and page number that
 * AppendPage sets, so they work only within its call. SetOutputPath has to come before the first
 * AppendPage, which derives the staged archive's path from it, and Save comes last.
 */
#include "conversion/writers/json/nimjson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "conversion/base/object_kinds.h"
#include "conversion/common/nimzip.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/writers/common/output_file.h"
#include "conversion/writers/common/utf8.h"
#include "core/page/VTQPDFPage.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

namespace nimjson {

using namespace nimbra::base;
using nimbra::utils::NimDirectory;

namespace {

// Walks around the outline, so consecutive corners share an edge; text, figures, tables and cells
// all use this order.
std::vector<float> clockwise(const Rect& r)
{
    return {r.x0, r.y0, r.x1, r.y0, r.x1, r.y1, r.x0, r.y1};
}

// Differs from clockwise in the last two corners, which are swapped; Save writes the pictures
// inside table cells this way.
std::vector<float> z_order(const Rect& r)
{
    return {r.x0, r.y0, r.x1, r.y0, r.x0, r.y1, r.x1, r.y1};
}

std::string html_escaped(const std::string& text)
{
    std::string out;
    // Each character is looked at once, so the ampersand of a fresh entity is not escaped again.
    // Quotes stay as they are, since the result goes between tags and not into an attribute.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Answers an empty vector for anything it cannot encode, which SaveImageToZip takes as "nothing to
// store" rather than as a broken archive.
std::vector<uint8_t> encode_png(const Rect& rect, const std::vector<uint8_t>& pixels, int width, int height,
                                int channels)
{
    // The negated comparisons also turn away a rectangle with a NaN corner, which a plain x0 >= x1
    // would let through.
    if (!(rect.x0 < rect.x1) || !(rect.y0 < rect.y1) || std::min(rect.x0, rect.x1) < -1 || rect.y0 < -1)
        return {};
    if (pixels.empty() || width <= 0 || height <= 0 || channels <= 0)
        return {};
    // A count other than one or three is read as four, and the size check below uses that figure:
    // a 10 by 10 picture with four channels needs at least 400 bytes, or the encoder would read
    // past the buffer.
    const int used = channels == 1 ? 1 : channels == 3 ? 3 : 4;
    if (pixels.size() < size_t(width) * height * used)
        return {};
    std::vector<uint8_t> png;
    // Wraps the caller's bytes without copying them, rows packed back to back, so it must not
    // outlive the vector. The cast is needed because the constructor takes a non-const pointer.
    const cv::Mat picture(height, width, CV_8UC(used), const_cast<uint8_t*>(pixels.data()));
    if (!Pagemind::ImageCodec::encode(picture, Pagemind::ImageCodec::Format::Png, png))
        return {};
    return png;
}

}  // namespace

// --- the JSON text ---

void JsonText::separate()
{
    // A value right after its key takes no comma, and the container's flag was already cleared
    // when the key itself was written.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // first_ holds one flag per open container, true until something is written in it. At the top
    // level the stack is empty and no comma is ever written.
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ',';
        first_.back() = false;
    }
}

JsonText& JsonText::begin_object()
{
    // The separator belongs to the enclosing container, so it has to be settled before the new
    // container's flag is pushed.
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonText& JsonText::end_object()
{
    out_ += '}';
    // Every end needs its matching begin: popping an empty stack is undefined.
    first_.pop_back();
    return *this;
}

JsonText& JsonText::begin_array()
{
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonText& JsonText::end_array()
{
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonText& JsonText::key(const char* name)
{
    // The name goes out as an ordinary string, comma and escaping included. after_key_ may be set
    // only afterwards, or this call would use it up and the comma before the key would be lost.
    value(std::string(name));
    out_ += ':';
    after_key_ = true;
    return *this;
}

JsonText& JsonText::value(int number)
{
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonText& JsonText::value(double number)
{
    separate();
    out_ += format_double(number);
    return *this;
}

JsonText& JsonText::value(const std::string& raw)
{
    separate();
    // Text ends at its first NUL byte; without one, find answers npos and the whole string is
    // kept. The clean-up to UTF-8 comes before escaping, so the loop below adds its escapes to the
    // final bytes.
    const std::string text = nimbra::writers::valid_utf8(raw.substr(0, raw.find('\0')));
    out_ += '"';
    // The unsigned type matters: as signed chars, bytes of multi-byte characters would be negative
    // and fall into the branch for control characters.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04X", c);
                out_ += buffer;
            } else {
                out_ += char(c);
            }
        }
    }
    out_ += '"';
    return *this;
}

JsonText& JsonText::corners(const std::vector<float>& corners)
{
    begin_array();
    // Widening to double shows the float's exact neighbour: 0.1f is written as
    // 0.10000000149011612.
    for (float v : corners)
        value(double(v));
    return end_array();
}

std::string JsonText::format_double(double number)
{
    if (!std::isfinite(number))
        return "null";  // JSON has no such number
    // Zero is handled apart, with its sign kept, since the digit layout below tests number < 0,
    // which negative zero fails.
    if (number == 0)
        return std::signbit(number) ? "-0.0" : "0.0";
    // The shortest round-trip digits and the decimal exponent, laid out as RapidJSON does.
    char buffer[64];
    // Formats the magnitude only; the sign is put back when the output starts. For 72.5 this gives
    // 7.25e+01, hence digits 725 and exponent 1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(scientific.substr(e + 1));
    const int length = (int)digits.size();
    const int kk = exponent + 1;  // the position of the decimal point after the first digit
    // The number equals the digits times ten to the power k. For 1500 the digits are 15, kk is 4
    // and k is 2, giving 1500.0; for 72.5 kk is 2 and k is -1, giving 72.5.
    const int k = kk - length;
    std::string out = number < 0 ? "-" : "";
    // Whole numbers keep a trailing .0, so a reader still sees a floating-point value. Plain
    // notation reaches up to 21 integer digits and down to five zeros after the point: 0.000001 is
    // written out, while 0.0000001 becomes 1e-7.
    if (k >= 0 && kk <= 21)
        out += digits + std::string(k, '0') + ".0";
    else if (kk > 0 && kk <= 21)
        out += digits.substr(0, kk) + "." + digits.substr(kk);
    else if (kk > -6 && kk <= 0)
        out += "0." + std::string(-kk, '0') + digits;
    else if (length == 1)
        out += digits + "e" + std::to_string(kk - 1);
    else
        out += digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(kk - 1);
    return out;
}

// --- the table's HTML ---

std::string table_html(const TableObject& table)
{
    const int n = table.cols;
    std::string out = "<table border=\"1\"><tr>";
    // The position the walk has reached, counted from 1 like the cell positions. Cells are
    // expected in reading order, and a cell closes at most one row.
    int r = 1, c = 1;
    // Holds only the cells that cover more than one row or column; later rows consult it for
    // columns that are already taken.
    std::vector<json_rect> spans;
    auto covers = [](const json_rect& s, int row, int col) {
        return s.first_row <= row && row <= s.last_row && s.first_col <= col && col <= s.last_col;
    };
    auto empty_cells = [&out](int from, int to) {
        for (int col = from; col <= to; ++col)
            out += "<td></td>";
    };
    for (size_t i = 0; i < table.table_cells.size(); ++i) {
        const CellPosition& cell = table.table_cells[i].first;
        int k;
        if (cell.start_row > r) {
            if (c <= n && !spans.empty()) {
                bool multi = false;
                for (const json_rect& s : spans) {
                    if (covers(s, r + 1, c)) {
                        c = s.last_col + 1;
                        multi = multi || s.last_col > s.first_col;
                    }
                }
                if (multi && c <= n)
                    empty_cells(c, n);
            }
            out += "</tr><tr>";
            ++r;
            k = 1;
        } else {
            k = c;
        }
        // Columns covered by a span from an earlier row get no cell of their own. With a span over
        // rows 1-2 and columns 1-2, a cell starting at column 4 of row 2 moves k from 1 to 3, and
        // column 3 gets an empty cell. The gap is filled only when a span passed on the way is
        // wider than one column.
        if (cell.start_col > k && !spans.empty()) {
            bool multi = false;
            for (const json_rect& s : spans) {
                if (covers(s, r, k)) {
                    k = s.last_col + 1;
                    multi = multi || s.last_col > s.first_col;
                }
            }
            if (multi && k < cell.start_col)
                empty_cells(k, cell.start_col - 1);
        }
        c = cell.end_col;
        out += "<td";
        if (cell.end_col > cell.start_col)
            out += " colspan='" + std::to_string(cell.end_col - cell.start_col + 1) + "'";
        if (cell.end_row != cell.start_row)
            out += " rowspan='" + std::to_string(cell.end_row - cell.start_row + 1) + "'";
        if (cell.end_col != cell.start_col || cell.end_row != cell.start_row)
            spans.push_back({cell.start_col, cell.start_row, cell.end_col, cell.end_row});
        out += ">";
        // Texts are matched to cells by index; a cell beyond the end of cell_texts stays empty.
        // Several texts in a cell are joined without a separator.
        if (i < table.cell_texts.size())
            for (const TextObject& text : table.cell_texts[i])
                out += html_escaped(text.get_text(false));
        out += "</td>";
        ++c;
    }
    // The last row, completed past spanning cells; ends at the first position none covers.
    if (c <= n && !spans.empty()) {
        int p = c;
        // Ends on its own: a covering span reaches at least to p, so each pass that finds one
        // moves p to the right.
        for (;;) {
            bool found = false, multi = false;
            for (const json_rect& s : spans) {
                if (covers(s, r, p)) {
                    p = s.last_col + 1;
                    found = true;
                    multi = multi || s.last_col > s.first_col;
                }
            }
            if (!found)
                break;
            int t = p;
            if (multi) {
                out += "<td></td>";
                t = c;
            }
            c = t + 1;
            if (t >= n)
                break;
        }
    }
    return out + "</tr></table>";
}

// --- the writer ---

NIMJson::NIMJson(const ConvertOptions& options)
    : contain_image_(options.contain_image), contain_table_(options.json_contain_table)
{
}

NIMJson::~NIMJson()
{
    // Save lets go of the archive when it has dealt with it, so one still held here belongs to a
    // conversion that never got that far. It is closed before its staged file is discarded, as
    // some platforms refuse to delete an open file.
    if (archive_) {
        archive_->close();
        nimbra::writers::discard_staged(staged_);
    }
}

void NIMJson::SetOutputPath(const std::string& path)
{
    output_path_ = path;
    if (contain_image_) {
        // The archive takes the place of the JSON file beside it: out/report.json becomes
        // out/report.zip. Save later names the JSON entry after this stem.
        const auto file = NimDirectory::u8str_to_path(path);
        output_path_ = NimDirectory::path_to_u8str(
            file.parent_path() / NimDirectory::u8str_to_path(NimDirectory::path_to_u8str(file.stem()) + ".zip"));
    }
}

bool NIMJson::SaveImageToZip(const std::vector<uint8_t>& png, const std::string& name)
{
    // An empty picture is merely skipped, whereas a failed write below marks the whole archive as
    // failed and makes Save discard it.
    if (png.empty() || !archive_)
        return false;
    // PNG data is compressed already, so it is stored as it is.
    const bool stored = archive_->add(
        name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), nimbra::nimzip::Writer::Method::Store);
    if (!stored)
        archive_failed_ = true;
    return stored;
}

std::string NIMJson::next_figure_name()
{
    // Numbering runs per page, and asking for a name uses it up even if the picture is then not
    // stored, so gaps can occur.
    return "figures/image_" + std::to_string(current_page_) + "_" + std::to_string(figure_counters_[current_page_]++) +
           ".png";
}

void NIMJson::AppendPage(const Page& page)
{
    // Both counters restart on each page, so an id identifies an item only together with its page.
    // They also drift apart: after a text, a stored figure and another text, the second text has
    // content id 1 but paragraph_id 3.
    paragraph_counter_ = 1;
    content_counter_ = 0;
    current_page_ = page.page_number;
    // Opened with the first page. If that fails, the next page tries again; pages are collected
    // meanwhile, and Save fails if no archive was ever opened.
    if (contain_image_ && !archive_) {
        staged_ = nimbra::writers::staging_path(output_path_);
        auto archive = std::make_unique<nimbra::nimzip::Writer>();
        if (archive->open(staged_, 6))
            archive_ = std::move(archive);
        else
            nimbra::NIMLogger::error() << "AppendPage\t" << "Failed to open file: " << output_path_;
    }
    cv::Mat picture;
    int picture_width = 0, picture_height = 0;
    VTQPDFPage* pdf_page = nullptr;
    if (!archive_) {
        // Without pictures the page is neither loaded nor drawn: its size is the drawing's.
        VTQPDFDocument* document = PDFManager::get_document();
        // Page numbers count from 1, while the document is indexed from 0. An empty size falls
        // back to the current page image.
        const std::unique_ptr<VTQPDFPage> bare =
            document ? std::make_unique<VTQPDFPage>(document, page.page_number - 1) : nullptr;
        const cv::Size size = nimbra::utils::NimCVUtils::page_picture_size(bare.get());
        const cv::Mat image = size.empty() ? PDFManager::get_page_image() : cv::Mat();
        picture_width = size.empty() ? image.cols : size.width;
        picture_height = size.empty() ? image.rows : size.height;
    } else {
        // Stays loaded until the picture has been drawn and encoded; close_page below is the
        // counterpart of this call.
        pdf_page = PDFManager::load_page(page.page_number - 1);
        picture = pdf_page ? nimbra::utils::NimCVUtils::render_page(pdf_page) : PDFManager::get_page_image();
        picture_width = picture.cols;
        picture_height = picture.rows;
    }
    const std::string name = "page/page_" + std::to_string(page.page_number) + ".png";
    if (archive_ && !picture.empty()) {
        std::vector<uint8_t> png;
        // A page picture that cannot be encoded is left out without failing the archive.
        if (Pagemind::ImageCodec::encode(picture, Pagemind::ImageCodec::Format::Png, png))
            SaveImageToZip(png, name);
    }
    const int angle = page.horizontal ? 0 : 90;
    // The picture's name is recorded whether or not the picture was stored; without images it
    // serves as an identifier only.
    metrics_.push_back({page.page_number, name, picture_width, picture_height, angle});
    if (pdf_page)
        PDFManager::close_page(pdf_page);

    // The item methods write into this member, so each page needs a fresh text with its array
    // opened before AppendSections runs.
    content_ = JsonText();
    content_.begin_array();
    AppendSections(page);
    content_.end_array();
    JsonText object;
    object.begin_object()
        .key("angle").value(angle)
        .key("page_id").value(page.page_number)
        .key("image_id").value(name)
        .key("height").value(double(page.height))
        .key("width").value(double(page.width))
        .key("content");
    // The object is left open after its "content" key, so the finished array and the closing brace
    // are joined on by hand.
    page_objects_.push_back(object.str() + content_.str() + "}");
}

void NIMJson::AppendSections(const Page& page)
{
    // In headers and footers the given kind replaces the object's own, so a title found there is
    // labelled "header" or "footer" and stays out of the table of contents. Objects other than
    // texts and figures are passed over.
    auto edge = [this](const std::vector<PageObject>& objects, const char* kind) {
        for (const PageObject& object : objects) {
            if (is_text_kind(object.type)) {
                if (const TextObject* text = nimbra::reconstruction::paragraph_of(object))
                    makeTextItem(*text, kind);
            } else if (object.type == kFigure && contain_image_) {
                if (const ImageObject* image = object.get_image())
                    makeImageItem(*image);
            }
        }
    };
    edge(page.headers, "header");
    for (const Section& section : page.sections) {
        for (const Column& column : section.columns) {
            for (const PageObject& object : column.objects) {
                const std::string kind = object_type_name(object.type);
                if (is_text_kind(object.type)) {
                    if (const TextObject* text = nimbra::reconstruction::paragraph_of(object))
                        makeTextItem(*text, kind);
                } else if (object.type == kFigure) {
                    if (contain_image_ && object.get_image())
                        makeImageItem(*object.get_image());
                } else if (const TableObject* table = object.get_table()) {
                    // With tables switched off their words are not lost: each cell text becomes an
                    // item of its own, under its own type name.
                    if (contain_table_) {
                        AddTableToDetail(*table);
                    } else {
                        for (const auto& cell : table->cell_texts)
                            for (const TextObject& text : cell)
                                makeTextItem(text, object_type_name(text.type));
                    }
                } else if (const CatalogueObject* catalogue = object.get_catalogue()) {
                    AppendCatalogueObjectToPageContent(*catalogue);
                } else if (const ReferenceObject* reference = object.get_reference()) {
                    for (const TextObject& text : reference->entries)
                        makeTextItem(text, object_type_name(text.type));
                } else if (object.type == kOrderedList || object.type == kUnorderedList) {
                    if (const ListObject* list = object.get_list())
                        AppendListObjectToPageContent(*list, kind);
                }
            }
        }
    }
    edge(page.footers, "footer");
}

void NIMJson::content_item(const std::vector<float>& corners, float score, const std::string& text,
                           const std::string& kind)
{
    // Feeds the page's own content list. Texts, catalogue entries and list items come through
    // here; figures and tables appear in the detail records only.
    content_.begin_object()
        .key("id").value(content_counter_++)
        .key("position").corners(corners)
        .key("score").value(double(score))
        .key("text").value(text)
        .key("type").value(kind)
        .end_object();
}

void NIMJson::makeTextItem(const TextObject& text, const std::string& kind)
{
    const std::vector<float> corners = clockwise(text.position);
    const std::string value = text.get_text(false);
    // Taken once and shared by both records, so that a table of contents entry can be matched to
    // its detail by page and paragraph_id.
    const int id = paragraph_counter_++;
    content_item(corners, text.score, value, kind);
    if (kind == "title" || kind == "figure_title" || kind == "table_title")
        toc_.push_back({id, current_page_, corners, value, kind});
    detail_.push_back({id, current_page_, corners, value, kind, "", false, false, {}});
}

void NIMJson::makeImageItem(const ImageObject& image)
{
    const std::string name = next_figure_name();
    if (!SaveImageToZip(encode_png(image.position, image.pixels, image.width, image.height, image.channels), name))
        return;
    // The paragraph number is drawn only after the picture is stored, so a figure that is left out
    // makes no gap in the paragraph ids.
    detail_.push_back({paragraph_counter_++, current_page_, clockwise(image.position), "", "image", name, true, false, {}});
}

void NIMJson::AddTableToDetail(const TableObject& table)
{
    const int id = paragraph_counter_++;
    DetailItem item{id, current_page_, clockwise(table.position), table_html(table),
                    object_type_name(table.type), "", false, true, {}};
    for (size_t i = 0; i < table.table_cells.size(); ++i) {
        const auto& [position, rect] = table.table_cells[i];
        // Positions are inclusive at both ends: rows 2 to 3 give a row_span of 2.
        TableCell cell{position.start_row, position.start_col, position.end_row - position.start_row + 1,
                       position.end_col - position.start_col + 1, "", {}, current_page_, clockwise(rect)};
        if (i < table.cell_texts.size())
            for (const TextObject& text : table.cell_texts[i])
                cell.text += text.get_text(true);
        for (const ImageSpan& image : table.images) {
            const Rect& r = image.rect;
            // A picture belongs to a cell only if it lies wholly inside the cell's rectangle and
            // measures more than 7 units both ways; one of 10 by 6 is dropped. Its pixels are
            // encoded later, in Save.
            if (r.x1 - r.x0 > 7.0f && r.y1 - r.y0 > 7.0f && r.x0 >= rect.x0 && r.y0 >= rect.y0 && r.x1 <= rect.x1 &&
                r.y1 <= rect.y1)
                cell.images.push_back(image);
        }
        item.cells.push_back(std::move(cell));
    }
    detail_.push_back(std::move(item));
}

void NIMJson::AppendCatalogueObjectToPageContent(const CatalogueObject& catalogue)
{
    const std::string kind = object_type_name(catalogue.type);
    for (const CatalogueBody& entry : catalogue.entries) {
        const std::vector<float> corners = clockwise(entry.paragraph.position);
        const std::string text = entry.paragraph.get_text(false);
        // Entries carry the score of the whole catalogue, and every one of them goes into the
        // table of contents as well.
        content_item(corners, catalogue.score, text, kind);
        const int id = paragraph_counter_++;
        toc_.push_back({id, current_page_, corners, text, kind});
        detail_.push_back({id, current_page_, corners, text, kind, "", false, false, {}});
    }
}

void NIMJson::AppendListObjectToPageContent(const ListObject& list, const std::string& kind)
{
    for (const TextObject& item : list.items) {
        const std::vector<float> corners = clockwise(item.position);
        const std::string text = item.get_text(false);
        // Items carry the list's score and the list's kind, not their own.
        content_item(corners, list.score, text, kind);
        detail_.push_back({paragraph_counter_++, current_page_, corners, text, kind, "", false, false, {}});
    }
}

bool NIMJson::Save()
{
    JsonText root;
    root.begin_object()
        .key("success_count").value((int)page_objects_.size())
        .key("total_count").value((int)page_objects_.size())
        .key("version").value("3.2.2")
        .key("pages").begin_array();
    // The text stops inside the open "pages" array; the page objects are already finished JSON and
    // need only commas and the closing bracket.
    std::string text = root.str();
    for (size_t i = 0; i < page_objects_.size(); ++i)
        text += (i ? "," : "") + page_objects_[i];
    text += "]";

    JsonText rest;
    rest.begin_object();  // a frame for the keys that follow; its brace is dropped below
    rest.key("catalog").begin_object().key("toc").begin_array();
    for (const TocItem& toc : toc_)
        rest.begin_object()
            .key("pos").corners(toc.corners)
            .key("paragraph_id").value(toc.paragraph_id)
            .key("page_id").value(toc.page)
            .key("content").value(toc.text)
            .key("type").value(toc.kind)
            .end_object();
    rest.end_array().end_object();
    rest.key("metrics").begin_array();
    for (const MetricItem& metric : metrics_)
        rest.begin_object()
            .key("angle").value(metric.angle)
            .key("page_id").value(metric.page)
            .key("image_id").value(metric.image_name)
            .key("page_image_width").value(metric.width)
            .key("page_image_height").value(metric.height)
            .end_object();
    rest.end_array();
    rest.key("detail").begin_array();
    for (const DetailItem& item : detail_) {
        rest.begin_object()
            .key("position").corners(item.corners)
            .key("paragraph_id").value(item.paragraph_id)
            .key("page_id").value(item.page)
            .key("text").value(item.text)
            .key("tags").begin_array().end_array()
            .key("type").value(item.kind);
        if (item.is_image)
            rest.key("image_url").value(item.image_url);
        if (item.is_table) {
            rest.key("cells").begin_array();
            for (const TableCell& cell : item.cells) {
                rest.begin_object()
                    .key("row_span").value(cell.row_span)
                    .key("type").value("cell")
                    .key("text").value(cell.text)
                    .key("page_id").value(cell.page)
                    .key("col_span").value(cell.col_span)
                    .key("col").value(cell.first_col)
                    .key("row").value(cell.first_row)
                    .key("position").corners(cell.corners)
                    .key("images").begin_array();
                for (const ImageSpan& image : cell.images) {
                    // Named with the last page appended, as the archive records them.
                    const std::string name = next_figure_name();
                    // This writes into the archive while the JSON text is still being built, so
                    // the text can be added and the archive closed only after this loop.
                    const bool stored = SaveImageToZip(
                        encode_png(image.rect, image.pixels, image.width, image.height, image.channels), name);
                    rest.begin_object()
                        .key("height").value(image.height)
                        .key("width").value(image.width)
                        .key("position").corners(z_order(image.rect));
                    // Without a stored file the link is left out, while size and position are
                    // still given.
                    if (stored)
                        rest.key("image_url").value(name);
                    rest.end_object();
                }
                rest.end_array().end_object();
            }
            rest.end_array();
        }
        rest.end_object();
    }
    // The final end_object closes the frame, and that brace also ends the root object, which root
    // itself never closed.
    rest.end_array().end_object();
    text += "," + rest.str().substr(1);

    if (!contain_image_)
        return nimbra::writers::write_file_replacing(output_path_, text);
    // True when the archive could not be opened, and also when no page was appended.
    if (!archive_)
        return false;
    const auto file = NimDirectory::u8str_to_path(output_path_);
    const bool stored = archive_->add(NimDirectory::path_to_u8str(file.stem()) + ".json", text);
    // Closed even if adding the text failed, because the staged file must be complete and released
    // before it is either discarded or moved into place.
    const bool closed = archive_->close();
    // Keeps the destructor from discarding the staged file a second time.
    archive_.reset();
    if (!stored || !closed || archive_failed_) {
        nimbra::writers::discard_staged(staged_);
        return false;
    }
    return nimbra::writers::commit_staged(staged_, output_path_);
}

}  // namespace nimjson
