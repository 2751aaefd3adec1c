// The page-analysis JSON read back into the page model, in page points. The text may come from
// outside the library (an application's own recogniser), so every member is tested for the form
// the format gives it before it is read; what fails a test is skipped.

#include <chrono>

#include "conversion/base/object_kinds.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_json.h"
#include "conversion/utils/numeric.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::utils {

using nimbra::base::Char;
using nimbra::base::Color;
using nimbra::base::Object;
using nimbra::base::Rect;
using nimbra::base::TableObject;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;
using rapidjson::Value;

namespace {

// Both limits are exclusive: a line scored exactly 0.5 is dropped. Regions are compared in double,
// lines in float.
constexpr double kRegionMinScore = 0.45;
constexpr float kLineMinScore = 0.5f;

// Elements 0, 1, 2 and 5 (left, top, right, bottom) of a quadrilateral, as numbers.
bool read_quad(const Value& quad, Rect& r)
{
    // Element 5 is the highest one read, so six are enough here; callers that insist on a full
    // quadrilateral test for eight themselves.
    if (!quad.IsArray() || quad.Size() < 6)
        return false;
    for (rapidjson::SizeType k : {0u, 1u, 2u, 5u})
        if (!quad[k].IsNumber())
            return false;
    // Reached only after all four elements pass, so a failed read leaves the caller's rectangle as
    // it was. The list 10, 20, 110, 20, 110, 50, 10, 50 gives (10, 20, 110, 50).
    r = Rect{float(quad[0].GetDouble()), float(quad[1].GetDouble()), float(quad[2].GetDouble()),
             float(quad[5].GetDouble())};
    return true;
}

// The same, each element an integer.
bool read_int_quad(const Value& quad, Rect& r)
{
    if (!quad.IsArray() || quad.Size() < 6)
        return false;
    for (rapidjson::SizeType k : {0u, 1u, 2u, 5u})
        if (!quad[k].IsInt())
            return false;
    r = Rect{float(quad[0].GetInt()), float(quad[1].GetInt()), float(quad[2].GetInt()), float(quad[5].GetInt())};
    return true;
}

// A score the format writes: a JSON real within the 32-bit float range.
bool read_score(const Value& entry, float& score)
{
    const Value* v = json_member(entry, "score");
    // RapidJSON treats a number without a fraction or exponent as an integer, which IsFloat
    // refuses: a score of 1.0 passes, while 1 makes the caller skip the entry.
    if (!v || !v->IsFloat())
        return false;
    score = float(v->GetDouble());
    return true;
}

// An integer member; `fallback` when it is absent, false when it holds something else.
bool read_int(const Value& object, const char* key, int32_t fallback, int32_t& out)
{
    const Value* v = json_member(object, key);
    if (!v) {
        out = fallback;
        return true;
    }
    if (!v->IsInt())
        return false;
    out = v->GetInt();
    return true;
}

void read_int_list(const Value* list, std::vector<int32_t>& out)
{
    if (!list || !list->IsArray())
        return;
    // Elements that are not integers are passed over, so later ones move up and the list may be
    // shorter than in the document.
    for (const Value& v : list->GetArray())
        if (v.IsInt())
            out.push_back(v.GetInt());
}

// Expects the caller to have tested for an array. A cell is checked completely before anything is
// stored, so the colours, rectangles and grid cells grow together and share one index.
void read_cells(const Value& cells, TableObject& table)
{
    for (const Value& cell : cells.GetArray()) {
        int32_t red, green, blue;
        nimbra::base::CellPosition grid;
        Rect rect;
        const Value* quad = json_member(cell, "position");
        if (!read_int(cell, "cell_background_color_r", 0, red) || !read_int(cell, "cell_background_color_g", 0, green)
            || !read_int(cell, "cell_background_color_b", 0, blue) || !read_int(cell, "start_row", 0, grid.start_row)
            || !read_int(cell, "end_row", 0, grid.end_row) || !read_int(cell, "start_col", 0, grid.start_col)
            || !read_int(cell, "end_col", 0, grid.end_col) || !quad || !read_int_quad(*quad, rect))
            continue;
        // Table recognition stores red and blue exchanged; here they change back.
        table.cell_colors.push_back(Color{uint32_t(blue), uint32_t(green), uint32_t(red), 255});
        // An empty entry keeps this list in step with the other two; the position that was read
        // goes into table_cells.
        table.cell_rects.push_back(Rect{});
        table.table_cells.emplace_back(grid, rect);
    }
}

void read_regions(const Value& list, std::vector<Object>& objects)
{
    for (const Value& entry : list.GetArray()) {
        float score;
        if (!read_score(entry, score) || !(double(score) > kRegionMinScore))
            continue;
        const Value* type = json_member(entry, "type");
        const Value* quad = json_member(entry, "position");
        Rect rect;
        // The quadrilateral must have exactly eight elements here, although read_quad itself would
        // accept six.
        if (!type || !type->IsString() || !quad || !quad->IsArray() || quad->Size() != 8 || !read_quad(*quad, rect))
            continue;
        // Type names absent from the map are dropped, so a new region kind needs an entry there
        // before it can appear in the result.
        const auto kind = nimbra::base::robject_map.find(std::string(type->GetString(), type->GetStringLength()));
        if (kind == nimbra::base::robject_map.end())
            continue;
        objects.emplace_back(kind->second, rect, score, -1);
    }
}

bool latin_letter(wchar_t c)
{
    // The accented range holds two signs that are not letters, the multiplication sign at 0xD7 and
    // the division sign at 0xF7.
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool east_asian(wchar_t c)
{
    // Covers kana, Chinese characters with their compatibility forms, and Hangul syllables. The
    // ideographic space, comma and full stop at 0x3000 to 0x3002 and the full-width forms lie
    // outside, so such marks alone do not make a line East Asian.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// The recogniser's alphabet holds Chinese full-width punctuation beside the ASCII marks, and it
// reads a comma or a parenthesis of English text as either. A line in Latin script with no
// East Asian character takes the ASCII marks; a line with any keeps its own. True when the text
// changed.
bool use_latin_punctuation(std::wstring& text)
{
    bool latin = false;
    for (wchar_t c : text) {
        // Returning from the scan, before the loop that writes, guarantees that a mixed line is
        // left entirely untouched.
        if (east_asian(c))
            return false;
        latin = latin || latin_letter(c);
    }
    // A line of digits and marks alone gives no evidence of its script and keeps its punctuation.
    // Full-width letters do not count as Latin either.
    if (!latin)
        return false;
    bool changed = false;
    for (wchar_t& c : text) {
        // The full-width block mirrors printable ASCII at a fixed distance: 0xFF0C - 0xFEE0 =
        // 0x2C, the comma. The ideographic space, comma and full stop lie outside that block and
        // are mapped one by one.
        wchar_t ascii = c >= 0xFF01 && c <= 0xFF5E ? wchar_t(c - 0xFEE0)
                        : c == 0x3000               ? L' '
                        : c == 0x3001               ? L','
                        : c == 0x3002               ? L'.'
                                                    : c;
        changed = changed || ascii != c;
        c = ascii;
    }
    return changed;
}

void read_lines(const Value& list, std::vector<TextLine>& lines)
{
    for (const Value& entry : list.GetArray()) {
        float score;
        if (!read_score(entry, score) || !(score > kLineMinScore))
            continue;
        const Value* quad = json_member(entry, "position");
        const Value* text = json_member(entry, "text");
        const Value* font_size = json_member(entry, "font_size");
        Rect rect;
        // The font size may be absent and then becomes 0, but one that is present and not a number
        // rejects the whole line.
        if (!quad || !quad->IsArray() || quad->Size() != 8 || !read_quad(*quad, rect) || !text || !text->IsString()
            || (font_size && !font_size->IsNumber()))
            continue;
        const std::string utf8(text->GetString(), text->GetStringLength());
        TextSpan span;
        span.rect = rect;
        span.text = utf8.substr(0, utf8.find('\0'));
        span.style.font_size = font_size ? float(font_size->GetDouble()) : 0.0f;
        span.style.source_font_name = "ocr_font";
        std::wstring wide = StringUtils::utf8_to_wide_lossy(utf8);
        // The text is rebuilt from the wide form only when a mark changed; otherwise the original
        // bytes stay, so the lossy conversion cannot alter them.
        if (use_latin_punctuation(wide))
            span.text = StringUtils::wide_to_utf8(wide.substr(0, wide.find(L'\0')));
        // Uses the wide text after the punctuation change, so the characters agree with the span's
        // text. Each one gets the rectangle of the whole line, as the entry gives no finer
        // position.
        NIMAlgorithm::wstring2chars(wide, rect, span.chars);
        TextLine line;
        line.rect = rect;
        line.spans.push_back(std::move(span));
        lines.push_back(std::move(line));
    }
}

void scale_rect(Rect& r, float f)
{
    r.x0 *= f;
    r.y0 *= f;
    r.x1 *= f;
    r.y1 *= f;
}

// Integer elements of an array become reals divided by the ratio.
void scale_json_numbers(Value* list, float ratio, rapidjson::SizeType limit)
{
    if (!list || !list->IsArray())
        return;
    for (rapidjson::SizeType k = 0; k < list->Size() && k < limit; ++k) {
        Value& v = (*list)[k];
        // The result is stored as a real and only integers are converted, so a number is not
        // scaled twice. At ratio 2, 45 becomes 22.5.
        if (v.IsInt())
            v.SetDouble(double(float(v.GetInt()) / ratio));
    }
}

// The table document rewritten in page points; left as it is when it does not parse.
void scale_table_document(TableObject& table, float ratio)
{
    // After this rewrite the positions are reals, which read_int_quad refuses, so the cells must
    // be read from the document beforehand, as json_to_table_object does.
    rapidjson::Document doc;
    if (!parse_json(doc, table.json) || !doc.IsObject())
        return;
    // The largest value of the unsigned size type, meaning no limit on the number of elements.
    const auto all = rapidjson::SizeType(-1);
    scale_json_numbers(json_member(doc, "position"), ratio, 8);
    scale_json_numbers(json_member(doc, "height_of_rows"), ratio, all);
    scale_json_numbers(json_member(doc, "width_of_cols"), ratio, all);
    if (Value* cells = json_member(doc, "table_cells"); cells && cells->IsArray()) {
        for (rapidjson::SizeType i = 0; i < cells->Size() && i < table.table_cells.size(); ++i)
            scale_json_numbers(json_member((*cells)[i], "position"), ratio, 8);
    }
    table.json = write_json(doc);
}

}  // namespace

// Reads regions, tables and lines in pixels, then scales them together. Text that does not parse,
// or an empty object, returns before scaling and leaves both lists unchanged.
std::vector<Object> NIMAlgorithm::parse_ocr_json_str(const std::string& json, std::vector<TableObject>* tables,
                                                     std::vector<TextLine>& lines)
{
    std::vector<Object> objects;
    rapidjson::Document doc;
    if (!parse_json(doc, json) || !doc.IsObject() || doc.MemberCount() == 0)
        return objects;
    if (const Value* list = json_member(doc, "detection"); list && list->IsArray())
        read_regions(*list, objects);
    if (const Value* list = json_member(doc, "table"); list && list->IsArray() && tables) {
        for (const Value& entry : list->GetArray())
            if (entry.IsString())
                tables->push_back(json_to_table_object(std::string(entry.GetString(), entry.GetStringLength())));
    }
    if (const Value* list = json_member(doc, "ocr"); list && list->IsArray())
        read_lines(*list, lines);
    std::vector<TableObject> none;
    // Scaling covers the full lists, including entries that were there before the call, so the
    // caller must not pass in any that are already in page points. The empty list only satisfies
    // the reference parameter.
    object_scale(objects, lines, tables ? *tables : none);
    return objects;
}

TableObject NIMAlgorithm::json_to_table_object(const std::string& json)
{
    TableObject table(nimbra::base::kStandardTable, Rect{}, 0, -1);
    rapidjson::Document doc;
    if (!parse_json(doc, json))
        return table;
    if (const Value* type = json_member(doc, "type"); type && type->IsString()) {
        table.kind_text.assign(type->GetString(), type->GetStringLength());
        // Any type text other than "table_with_line" gives an unstandard table, while a missing
        // type keeps the standard one set at the start.
        table.type = table.kind_text == "table_with_line" ? nimbra::base::kStandardTable : nimbra::base::kUnstandardTable;
    }
    if (const Value* quad = json_member(doc, "position"))
        read_int_quad(*quad, table.position);
    const Value* rows = json_member(doc, "rows");
    const Value* cols = json_member(doc, "cols");
    const Value* angle = json_member(doc, "angle");
    // Rows, columns and angle are taken together or not at all, so a partly valid document leaves
    // all three at their defaults.
    if (rows && cols && angle && rows->IsInt() && cols->IsInt() && angle->IsNumber()) {
        table.rows = rows->GetInt();
        table.cols = cols->GetInt();
        table.angle = float(angle->GetDouble());
    }
    // The source text is kept because object_scale later rewrites it in page points alongside the
    // fields.
    table.json = json;
    read_int_list(json_member(doc, "height_of_rows"), table.height_of_rows);
    read_int_list(json_member(doc, "width_of_cols"), table.width_of_cols);
    if (const Value* cells = json_member(doc, "table_cells"); cells && cells->IsArray())
        read_cells(*cells, table);
    return table;
}

// Divides by the ratio, which is pixels per point: at ratio 2, an x of 300 becomes 150 and a font
// size of 24 becomes 12. Each call scales again, so run it once for a set of results.
void NIMAlgorithm::object_scale(std::vector<Object>& objects, std::vector<TextLine>& lines,
                                std::vector<TableObject>& tables)
{
    const float ratio = nimbra::base::PDFManager::get_image_ratio();
    if (!nimbra::base::PDFManager::get_page() || ratio == 1.0f)
        return;
    const float f = 1.0f / ratio;
    for (Object& o : objects)
        scale_rect(o.position, f);
    for (TextLine& line : lines) {
        scale_rect(line.rect, f);
        for (TextSpan& span : line.spans) {
            scale_rect(span.rect, f);
            span.style.font_size *= f;
            for (Char& c : span.chars)
                scale_rect(c.box, f);
        }
    }
    for (TableObject& table : tables) {
        scale_rect(table.position, f);
        scale_table_document(table, ratio);
        for (auto& cell : table.table_cells)
            scale_rect(cell.second, f);
        for (std::vector<int32_t>* sizes : {&table.height_of_rows, &table.width_of_cols})
            for (int32_t& v : *sizes)
                v = truncate_to_int32(float(v) / ratio);
    }
}

// Looks at the ratio alone; object_scale also requires a current page and may still do nothing
// when this answers true.
bool NIMAlgorithm::object_need_scale()
{
    return !(nimbra::base::PDFManager::get_image_ratio() == 1.0f);
}

// Appends without clearing the list. Where wchar_t has 16 bits, a character outside the basic
// plane takes two entries.
void NIMAlgorithm::wstring2chars(const std::wstring& text, const Rect& rect, std::vector<Char>& chars)
{
    for (wchar_t unit : text) {
        Char c;
        c.unicode = uint32_t(unit);
        c.box = rect;
        c.index = -1;
        chars.push_back(c);
    }
}

// Works by position and keeps the boxes: four code units for three characters fill those three and
// the fourth is dropped.
void NIMAlgorithm::update_chars(const std::wstring& text, std::vector<Char>& chars)
{
    const size_t n = std::min(text.size(), chars.size());
    chars.resize(n);
    for (size_t i = 0; i < n; ++i) {
        chars[i].unicode = uint32_t(text[i]);
        chars[i].is_assigned = true;
    }
}

std::string NIMAlgorithm::get_time_stamp()
{
    // The steady clock's starting point is unspecified, so the value serves for order and
    // intervals within a run, not as a date.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::string NIMAlgorithm::get_image_suffix_str(nimbra::base::ImageType type)
{
    // The order must follow the values of ImageType, which index this table: 3 gives ".png". A
    // value outside it falls back to ".jpg".
    static const char* const suffixes[] = {".jpg", ".jpeg", ".jp2", ".png", ".bmp", ".tiff", ".tga", ".gif", ".webp"};
    const int32_t index = int32_t(type);
    return index >= 0 && index < int32_t(std::size(suffixes)) ? suffixes[index] : ".jpg";
}

}  // namespace nimbra::utils
