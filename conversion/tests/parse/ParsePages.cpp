/*
 * Builds PDFs, describes their pages as analysis JSON, runs them through the page parser and finds
 * text in the result. The pieces chain together: latex() typesets a PDF, load() makes one of its
 * pages current, boxes() measures the words or lines, AnalysisJson turns such rectangles into
 * JSON, and parse() fills a Page that paragraph_with() can search. PDFManager's current document
 * and page, and the JSON held by Converter, are state shared outside the fixture. The page must be
 * current before any JSON is built, because rectangles are scaled by PDFManager's image ratio as
 * they are added.
 */
#include "parse/ParsePages.h"

#include <fstream>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_parser.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "support/NumberText.h"

namespace parse_pages {

using nimbra::base::PDFManager;
using nimbra::base::Rect;
using orlo::test::runTool;

namespace {

// Writes the corners in the order (x0,y0), (x1,y0), (x1,y1), (x0,y1). With a ratio of 2, {10, 20,
// 30, 40} becomes [20,40,60,40,60,80,20,80].
std::string quad(const Rect& r)
{
    const float k = PDFManager::get_image_ratio();
    std::ostringstream out;
    out << '[' << r.x0 * k << ',' << r.y0 * k << ',' << r.x1 * k << ',' << r.y0 * k << ',' << r.x1 * k << ','
        << r.y1 * k << ',' << r.x0 * k << ',' << r.y1 * k << ']';
    return out.str();
}

// Puts a backslash before quotes and backslashes only. table() relies on this to carry a whole
// JSON document inside a JSON string: {"type" turns into {\"type\".
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string xml_unescaped(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"},
                                                            {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [from, to] : entities) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::strlen(from), to);
    }
    return text;
}

}  // namespace

void AnalysisJson::region(const std::string& kind, const Rect& rect)
{
    // The separator goes in front of every entry but the first, so the buffer can be wrapped in
    // brackets at any time without a trailing comma.
    if (!regions_.empty()) regions_ += ',';
    regions_ += "{\"type\":\"" + kind + "\",\"score\":0.95,\"position\":" + quad(rect) + "}";
}

void AnalysisJson::line(const std::string& text, const Rect& rect, float font_size)
{
    if (!lines_.empty()) lines_ += ',';
    std::ostringstream size;
    // The font size is scaled like the rectangle, so that both are in the same pixel units.
    size << font_size * PDFManager::get_image_ratio();
    lines_ += "{\"text\":\"" + escaped(text) + "\",\"score\":0.95,\"font_size\":" + size.str() +
              ",\"position\":" + quad(rect) + "}";
}

// Adds the table twice: as a layout region, and as its own JSON document stored as an escaped
// string in the "table" array. Cells carry no text; that has to be added through line().
void AnalysisJson::table(const Rect& rect, int rows, int cols)
{
    region("standard_table", rect);
    const float k = PDFManager::get_image_ratio();
    // Unlike quad(), this cuts each scaled coordinate to a whole pixel, so 20.6 becomes 20.
    auto int_quad = [k](const Rect& r) {
        const int x0 = int(r.x0 * k), y0 = int(r.y0 * k), x1 = int(r.x1 * k), y1 = int(r.y1 * k);
        std::ostringstream out;
        out << '[' << x0 << ',' << y0 << ',' << x1 << ',' << y0 << ',' << x1 << ',' << y1 << ',' << x0 << ',' << y1 << ']';
        return out.str();
    };
    const float w = (rect.x1 - rect.x0) / cols, h = (rect.y1 - rect.y0) / rows;
    std::ostringstream doc;
    doc << "{\"type\":\"table_with_line\",\"position\":" << int_quad(rect) << ",\"rows\":" << rows
        << ",\"cols\":" << cols << ",\"angle\":0.0,\"height_of_rows\":[";
    // Each height is cut separately, so the sum may fall short of the table: 100 pixels in three
    // rows gives 33, 33, 33. The cell rectangles below are computed from the table's origin
    // instead, so their error does not add up from row to row.
    for (int r = 0; r < rows; ++r) doc << (r ? "," : "") << int(h * k);
    doc << "],\"width_of_cols\":[";
    for (int c = 0; c < cols; ++c) doc << (c ? "," : "") << int(w * k);
    doc << "],\"table_cells\":[";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Rect cell{rect.x0 + c * w, rect.y0 + r * h, rect.x0 + (c + 1) * w, rect.y0 + (r + 1) * h};
            // Start and end indices are equal because no cell spans several rows or columns. The
            // comma test leaves out only the cell at row 0, column 0.
            doc << (r || c ? "," : "") << "{\"start_row\":" << r << ",\"end_row\":" << r << ",\"start_col\":" << c
                << ",\"end_col\":" << c << ",\"cell_background_color_r\":255,\"cell_background_color_g\":255,"
                << "\"cell_background_color_b\":255,\"position\":" << int_quad(cell) << "}";
        }
    doc << "]}";
    if (!tables_.empty()) tables_ += ',';
    tables_ += "\"" + escaped(doc.str()) + "\"";
}

std::string AnalysisJson::str() const
{
    return "{\"detection\":[" + regions_ + "],\"table\":[" + tables_ + "],\"ocr\":[" + lines_ + "]}";
}

// Converter keeps the JSON set by parse() beyond the life of the fixture object, so it is replaced
// here to keep one test's analysis from reaching the next.
void ParsedPageTest::TearDown()
{
    nimbra::common::Converter::set_ocr_json_str("");
    InputTest::TearDown();
}

void ParsedPageTest::load(const std::filesystem::path& pdf, int index) const
{
    // ASSERT_ macros need a void function and leave only this one, so the calling test goes on
    // after a failure here. parse() returns a value and therefore uses EXPECT_.
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(index), nullptr);
}

// The files are named after `name` in the fixture's folder, so a second call with the same name
// overwrites the first PDF. The path is returned even if pdflatex failed; the failure is recorded
// with the tool's output.
std::filesystem::path ParsedPageTest::latex(const std::string& name, const std::string& body,
                                            const std::string& preamble) const
{
    folder.writeFile(name + ".tex", preamble + "\n\\begin{document}\n" + body + "\n\\end{document}\n");
    for (int pass = 0; pass < 2; ++pass) {  // contents and references settle on the second pass
        const auto tex = runTool({"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(),
                                  folder.file(name + ".tex").string()});
        EXPECT_EQ(tex.exitCode, 0) << tex.output;
    }
    return folder.file(name + ".pdf");
}

std::vector<Box> ParsedPageTest::boxes(const std::filesystem::path& pdf, int page, bool lines) const
{
    const auto html = folder.file(pdf.stem().string() + "-bbox.html");
    // Giving the same number as first and last page limits the output to that page, so the scan
    // below needs no page check.
    const auto r = runTool({"pdftotext", "-bbox-layout", "-f", std::to_string(page), "-l", std::to_string(page),
                            pdf.string(), html.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(html);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Box> out;
    // Elements of pdftotext's own fixed form, scanned by hand.
    auto element = [&](const char* name, size_t from, Box& box, size_t& inner, size_t& next) {
        const std::string open = std::string("<") + name + " xMin=\"";
        const size_t at = doc.find(open, from);
        if (at == std::string::npos) return false;
        float v[4];
        // Stepping back 7 characters from the end of `open` lands on the blank before xMin, where
        // the format string begins.
        if (orlo::test::cSscanf(doc.c_str() + at + open.size() - 7, " xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\"", &v[0], &v[1],
                        &v[2], &v[3]) != 4)
            return false;
        inner = doc.find('>', at) + 1;
        next = doc.find(std::string("</") + name + ">", inner);
        box.rect = Rect{v[0], v[1], v[2], v[3]};
        box.text = xml_unescaped(doc.substr(inner, next - inner));
        return next != std::string::npos;
    };
    size_t at = 0, inner = 0, next = 0;
    Box box;
    if (!lines) {
        while (element("word", at, box, inner, next)) {
            out.push_back(box);
            at = next;
        }
        return out;
    }
    while (element("line", at, box, inner, next)) {
        const size_t end = next;
        std::string text;
        Box word;
        size_t w = inner, w_inner = 0, w_next = 0;
        // The word search runs through the whole document, so a word whose closing tag lies past
        // this line's end belongs to a later line and stops the loop.
        while (element("word", w, word, w_inner, w_next) && w_next < end) {
            text += (text.empty() ? "" : " ") + word.text;
            w = w_next;
        }
        // Replaces the raw content of the line element, which still holds the word tags.
        box.text = text;
        out.push_back(box);
        at = end;
    }
    return out;
}

nimbra::base::ConvertOptions ParsedPageTest::plain_options()
{
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    return options;
}

// `pdf` is opened only when no document is open; otherwise the document already current is parsed,
// whatever path is given. `index` is zero-based, while PDFManager's current index is compared as
// one-based.
int ParsedPageTest::parse(const std::filesystem::path& pdf, int index, nimbra::base::Page& page,
                          const nimbra::base::ConvertOptions& options, const std::string& json,
                          nimbra::base::ConvertType type) const
{
    if (PDFManager::get_document() == nullptr) {
        EXPECT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    }
    // A page already current keeps what was made of it (its rendering, for a scanned page).
    VTQPDFPage* loaded = PDFManager::get_page();
    if (loaded == nullptr || PDFManager::get_current_page_index() != index + 1) {
        PDFManager::close_page(loaded);
        loaded = PDFManager::load_page(index);
    }
    EXPECT_NE(loaded, nullptr);
    // Set before page_parse() runs, and on every call, so a call without `json` does not keep the
    // analysis of an earlier one.
    nimbra::common::Converter::set_ocr_json_str(json);
    page.page_number = index + 1;
    nimbra::reconstruction::PDFParser parser(type);
    return parser.page_parse(loaded, options, nimbra::base::Matrix{}, &page);
}

// The pointers refer into `page`, so it must outlive them and its object lists must not change
// while they are used.
std::vector<const nimbra::base::PageObject*> column_objects(const nimbra::base::Page& page)
{
    std::vector<const nimbra::base::PageObject*> out;
    for (const auto& section : page.sections)
        for (const auto& column : section.columns)
            for (const auto& object : column.objects) out.push_back(&object);
    for (const auto& box : page.fat_objects)
        for (const auto& object : box.objects) out.push_back(&object);
    return out;
}

std::string text_of(const nimbra::base::TextObject& text)
{
    std::string out;
    for (const auto& line : text.lines) {
        std::string l = line.get_text();
        if (l.empty()) continue;
        // A blank is added only if neither side has one. Words split by a hyphen are not rejoined:
        // "exam-" and "ple" give "exam- ple".
        if (!out.empty() && out.back() != ' ' && l.front() != ' ') out += ' ';
        out += l;
    }
    return out;
}

const nimbra::base::TextObject* paragraph_with(const nimbra::base::Page& page, const std::string& words)
{
    // The first match in column_objects() order wins, so `words` should be unique on the page.
    // They may run over a line end, since text_of() joins the lines. For a list, the matching item
    // is returned.
    for (const auto* object : column_objects(page)) {
        const nimbra::base::TextObject* text = nimbra::reconstruction::paragraph_of(*object);
        if (text != nullptr && text_of(*text).find(words) != std::string::npos) return text;
        if (const nimbra::base::ListObject* list = object->get_list()) {
            for (const auto& item : list->items)
                if (text_of(item).find(words) != std::string::npos) return &item;
        }
    }
    return nullptr;
}

Rect span_of_boxes(const std::vector<Box>& boxes, const std::string& from, const std::string& to)
{
    Rect out;
    bool inside = false;
    for (const Box& b : boxes) {
        // `from` must begin a box's text, while `to` may stand anywhere in it, and one box can
        // satisfy both. If `to` is not found the union runs to the last box; if `from` is not
        // found the default Rect comes back.
        if (!inside && b.text.find(from) == 0) inside = true;
        if (!inside) continue;
        out.union_rect(b.rect, false);
        if (b.text.find(to) != std::string::npos) break;
    }
    return out;
}

}  // namespace parse_pages
