#include "conversion/model/pagemind_model.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "conversion/base/object_kinds.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_json.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/numeric.h"

namespace nimbra::model {

using nimbra::base::CellPosition;
using nimbra::base::Color;
using nimbra::base::Rect;
using nimbra::base::TableObject;
using nimbra::utils::truncate_to_int32;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

namespace {

constexpr float kLayoutMinScore = 0.45f;
constexpr float kOcrMinScore = 0.5f;
constexpr int kMinTableLine = 10;

// The recogniser names its model for ruled tables "std" (and "rimless" the other one); older
// results name it "Table_std". Every ruled/unruled decision on a kind name is made here.
bool is_ruled_table_kind(const std::string& name)
{
    return name == "std" || name == "Table_std";
}

std::string bounded_text(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// A real as the format writes it; a value that is not finite would make the writer stop
// mid-document, so it is written as 0.
void write_real(JsonWriter& writer, float value)
{
    writer.Double(std::isfinite(value) ? double(value) : 0.0);
}

void write_quad(JsonWriter& writer, const Rect& r)
{
    writer.StartArray();
    for (float v : {r.x0, r.y0, r.x1, r.y0, r.x1, r.y1, r.x0, r.y1})
        write_real(writer, v);
    writer.EndArray();
}

void add_quad(rapidjson::Value& object, const char* key, int left, int top, int right, int bottom,
              rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value quad(rapidjson::kArrayType);
    for (int v : {left, top, right, top, right, bottom, left, bottom})
        quad.PushBack(v, allocator);
    object.AddMember(rapidjson::StringRef(key), quad, allocator);
}

// The differences of successive start coordinates of rule lines, zero steps left out.
rapidjson::Value line_steps(const pm_table_line* lines, int count, bool vertical,
                            rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value steps(rapidjson::kArrayType);
    for (int k = 1; lines && k < count; ++k) {
        const int64_t step = vertical ? int64_t(lines[k].x1) - lines[k - 1].x1 : int64_t(lines[k].y1) - lines[k - 1].y1;
        if (step != 0)
            steps.PushBack(step, allocator);
    }
    return steps;
}

// The recogniser's per-row or per-column sizes up to the first one outside 1 to 9999.
std::vector<int32_t> plausible_sizes(const int32_t* values, int count)
{
    std::vector<int32_t> sizes;
    for (int i = 0; values && i < count; ++i) {
        if (values[i] < 1 || values[i] > 9999)
            break;
        sizes.push_back(values[i]);
    }
    return sizes;
}

std::string table_document(const pm_table& result, int L, int T, int R, int B)
{
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    const bool ruled = is_ruled_table_kind(bounded_text(result.type, sizeof result.type));
    doc.AddMember("type", rapidjson::StringRef(ruled ? "table_with_line" : "table_without_line"), a);
    doc.AddMember("angle", std::isfinite(result.angle) ? double(result.angle) : 0.0, a);
    doc.AddMember("width", int64_t(R) - L, a);
    doc.AddMember("height", int64_t(B) - T, a);
    doc.AddMember("rows", result.rows, a);
    doc.AddMember("cols", result.cols, a);
    add_quad(doc, "position", L, T, R, B, a);
    doc.AddMember("height_of_rows", line_steps(result.row_lines, result.row_line_count, false, a), a);
    doc.AddMember("width_of_cols", line_steps(result.col_lines, result.col_line_count, true, a), a);
    rapidjson::Value cells(rapidjson::kArrayType);
    for (int i = 0; i < result.cell_count; ++i) {
        const pm_table_cell& c = result.cells[i];
        rapidjson::Value cell(rapidjson::kObjectType);
        cell.AddMember("start_row", c.start_row, a);
        cell.AddMember("end_row", c.end_row, a);
        cell.AddMember("start_col", c.start_col, a);
        cell.AddMember("end_col", c.end_col, a);
        cell.AddMember("text", rapidjson::Value(rapidjson::kStringType), a);
        add_quad(cell, "position", c.box.left, c.box.top, c.box.right, c.box.bottom, a);
        cell.AddMember("lines", rapidjson::Value(rapidjson::kArrayType), a);
        cells.PushBack(cell, a);
    }
    doc.AddMember("table_cells", cells, a);
    return nimbra::utils::write_json(doc);
}

// Moves an integer coordinate of the table document by `offset`, keeping it an integer.
void offset_coordinate(rapidjson::Value& v, int offset)
{
    if (v.IsInt64())
        v.SetInt64(v.GetInt64() + offset);
    else if (v.IsNumber())
        v.SetDouble(v.GetDouble() + offset);
}

// The table document with its position and cells moved to page-image pixels and the cells'
// colours added; empty when the document does not parse.
std::string completed_table_document(const TableObject& table)
{
    rapidjson::Document doc;
    if (!nimbra::utils::parse_json(doc, table.json) || !doc.IsObject())
        return {};
    auto& a = doc.GetAllocator();
    const Rect& p = table.position;
    const int L = truncate_to_int32(p.x0), T = truncate_to_int32(p.y0);
    const int R = truncate_to_int32(p.x1), B = truncate_to_int32(p.y1);
    if (rapidjson::Value* position = nimbra::utils::json_member(doc, "position"); position && position->IsArray()) {
        const int values[8] = {L, T, R, T, R, B, L, B};
        for (rapidjson::SizeType k = 0; k < position->Size() && k < 8; ++k)
            (*position)[k].SetInt(values[k]);
    }
    if (rapidjson::Value* cells = nimbra::utils::json_member(doc, "table_cells"); cells && cells->IsArray()) {
        for (rapidjson::SizeType i = 0; i < cells->Size(); ++i) {
            rapidjson::Value& cell = (*cells)[i];
            if (!cell.IsObject())
                continue;
            if (rapidjson::Value* quad = nimbra::utils::json_member(cell, "position"); quad && quad->IsArray()) {
                for (rapidjson::SizeType k = 0; k < quad->Size() && k < 8; ++k)
                    offset_coordinate((*quad)[k], k % 2 == 0 ? L : T);
            }
            if (i < table.cell_colors.size()) {
                const Color& colour = table.cell_colors[i];
                cell.AddMember("cell_background_color_r", colour.r, a);
                cell.AddMember("cell_background_color_g", colour.g, a);
                cell.AddMember("cell_background_color_b", colour.b, a);
            }
        }
    }
    return nimbra::utils::write_json(doc);
}

}  // namespace

int PagemindModel::ProcessLayoutAnalysisTask(void** handle, const pm_image& image, std::vector<Object>& objects)
{
    pm_detection* results = nullptr;
    int32_t count = 0;
    const int code = sdk_detection_layout_analysis_infer(handle, &image, &results, &count);
    if (code != 0) {
        NIMLogger::error() << "ProcessLayoutAnalysisTask\t" << "detection infer fail, error_code: " << code << std::endl;
        return code;
    }
    for (int32_t i = 0; results && i < count; ++i) {
        const pm_detection& d = results[i];
        const auto kind = nimbra::base::robject_map.find(bounded_text(d.label, sizeof d.label));
        if (d.score < kLayoutMinScore)
            continue;
        const Rect box{float(d.box.left), float(d.box.top), float(d.box.right), float(d.box.bottom)};
        objects.emplace_back(kind == nimbra::base::robject_map.end() ? nimbra::base::kParagraph : kind->second, box,
                             d.score, -1);
    }
    sdk_detection_release_result(results);
    return 0;
}

int PagemindModel::ProcessOCRTask(void** handle, const pm_image& image, std::vector<TextObject>& lines)
{
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int32_t count = 0;
    const int code = sdk_ocr_ocr_infer(handle, &image, &quads, &texts, &count);
    if (code != 0) {
        NIMLogger::error() << "ProcessOCRTask\t" << "OCR rec failed: " << code;
        sdk_ocr_rec_release_result(texts);
        sdk_ocr_det_release_result(quads);
        return code;
    }
    for (int32_t j = 0; quads && texts && j < count; ++j) {
        const pm_ocr_det& q = quads[j];
        TextObject line;
        line.type = nimbra::base::kParagraph;
        line.text = bounded_text(texts[j].text, sizeof texts[j].text);
        line.score = texts[j].score;
        line.line_spacing = texts[j].size;
        line.position = Rect{float(q.x1), float(q.y2), float(q.x3), float(q.y4)};
        lines.push_back(std::move(line));
    }
    sdk_ocr_rec_release_result(texts);
    sdk_ocr_det_release_result(quads);
    return 0;
}

int PagemindModel::ProcessTableRecTask(void** handle, const pm_image& image, const Object& region, TableObject& table)
{
    const Rect& r = region.position;
    const pm_rect box{std::max(0, truncate_to_int32(r.x0)), std::max(0, truncate_to_int32(r.y0)),
                      std::min(image.width, truncate_to_int32(r.x1)), std::min(image.height, truncate_to_int32(r.y1))};
    pm_image cut{nullptr, 0, 0, 0};
    int code = sdk_image_crop(&image, box, &cut);
    if (code != 0) {
        // A region wholly outside the image has nothing to recognise.
        NIMLogger::error() << "ProcessTableRecTask\t" << "Table crop failed: " << code;
        return code;
    }
    pm_table* results = nullptr;
    int32_t count = 0;
    code = sdk_table_rec_infer(handle, &cut, &results, &count, 0, 0, 1);
    if (code != 0 && region.type == nimbra::base::kUnstandardTable) {
        results = nullptr;
        count = 0;
        code = sdk_table_rec_infer(handle, &cut, &results, &count, 0, 0, 2);
    }
    if (code != 0) {
        NIMLogger::error() << "ProcessTableRecTask\t" << "Table rec failed: " << code;
        sdk_image_release(&cut);
        return code;
    }
    if (count > 0 && results)
        table = TableFromRecognition(results[0], region);
    sdk_table_rec_release_result(results, count);
    sdk_image_release(&cut);
    return 0;
}

PagemindModel::TableObject PagemindModel::TableFromRecognition(const pm_table& result, const Object& region)
{
    const Rect& r = region.position;
    const int L = truncate_to_int32(r.x0), T = truncate_to_int32(r.y0);
    const int R = truncate_to_int32(r.x1), B = truncate_to_int32(r.y1);
    const std::string kind = bounded_text(result.type, sizeof result.type);
    TableObject table(is_ruled_table_kind(kind) ? nimbra::base::kStandardTable : nimbra::base::kUnstandardTable,
                      Rect{float(L), float(T), float(R), float(B)}, 0, -1);
    table.rows = result.rows;
    table.cols = result.cols;
    table.angle = result.angle;
    table.kind_text = kind;
    const int cell_count = result.cells ? result.cell_count : 0;
    if (cell_count > 0 && result.rows > 0 && result.cols > 0)
        table.json = table_document(result, L, T, R, B);
    table.html = result.html ? result.html : "";
    table.height_of_rows = plausible_sizes(result.row_heights, result.rows);
    table.width_of_cols = plausible_sizes(result.col_widths, result.cols);

    const cv::Mat& page = nimbra::base::PDFManager::get_page_hd_image();
    for (int i = 0; i < cell_count; ++i) {
        const pm_table_cell& c = result.cells[i];
        const Rect cell{float(double(c.box.left) + L), float(double(c.box.top) + T), float(double(c.box.right) + L),
                        float(double(c.box.bottom) + T)};
        const Color main = nimbra::utils::NimCVUtils::get_main_color(nimbra::utils::NimCVUtils::image_crop(page, cell));
        // Stored with red and blue exchanged: the page-analysis JSON carries them so.
        table.cell_colors.push_back(Color{main.b, main.g, main.r, main.a});
        table.cell_rects.push_back(Rect{});
        table.table_cells.emplace_back(CellPosition{c.start_row, c.end_row, c.start_col, c.end_col}, cell);
    }
    return table;
}

bool PagemindModel::IsAcceptedTable(const TableObject& table)
{
    if (int64_t(table.height_of_rows.size()) != table.rows || int64_t(table.width_of_cols.size()) != table.cols)
        return false;
    for (int32_t v : table.height_of_rows)
        if (v <= kMinTableLine)
            return false;
    for (int32_t v : table.width_of_cols)
        if (v <= kMinTableLine)
            return false;
    bool last_row = false, last_col = false;
    for (const auto& [cell, rect] : table.table_cells) {
        last_row = last_row || cell.end_row == table.rows;
        last_col = last_col || cell.end_col == table.cols;
    }
    return last_row && last_col;
}

void PagemindModel::AcceptTables(std::vector<Object>& objects, std::vector<TableObject>& tables,
                                 const TableRecogniser& recognise)
{
    for (size_t i = 0; i < objects.size();) {
        if (objects[i].type != nimbra::base::kStandardTable && objects[i].type != nimbra::base::kUnstandardTable) {
            ++i;
            continue;
        }
        TableObject table(nimbra::base::kStandardTable, Rect{}, 0, -1);
        if (recognise(objects[i], table) == 0 && IsAcceptedTable(table)) {
            tables.push_back(std::move(table));
            ++i;
        } else {
            objects.erase(objects.begin() + std::ptrdiff_t(i));
        }
    }
}

std::string PagemindModel::AllObjectToJson(const std::vector<Object>& objects, const std::vector<TextObject>& lines,
                                           const std::vector<TableObject>& tables)
{
    if (objects.empty() && lines.empty() && tables.empty())
        return {};
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    if (!objects.empty()) {
        writer.Key("detection");
        writer.StartArray();
        for (const Object& o : objects) {
            const std::string& name = nimbra::base::object_map.at(o.type);
            writer.StartObject();
            writer.Key("score");
            write_real(writer, o.score);
            writer.Key("type");
            writer.String(name.data(), rapidjson::SizeType(name.size()));
            writer.Key("position");
            write_quad(writer, o.position);
            writer.EndObject();
        }
        writer.EndArray();
    }
    if (!lines.empty()) {
        writer.Key("ocr");
        writer.StartArray();
        for (const TextObject& line : lines) {
            if (!(line.score > kOcrMinScore))
                continue;
            writer.StartObject();
            writer.Key("score");
            write_real(writer, line.score);
            writer.Key("font_size");
            write_real(writer, line.line_spacing);
            writer.Key("text");
            writer.String(line.text.data(), rapidjson::SizeType(line.text.size()));
            writer.Key("position");
            write_quad(writer, line.position);
            writer.EndObject();
        }
        writer.EndArray();
    }
    if (!tables.empty()) {
        writer.Key("table");
        writer.StartArray();
        for (const TableObject& table : tables) {
            const std::string text = completed_table_document(table);
            if (!text.empty())
                writer.String(text.data(), rapidjson::SizeType(text.size()));
        }
        writer.EndArray();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

int PagemindModel::ProcessAllTask(const cv::Mat& image, bool ocr)
{
    if (image.empty())
        return 0;
    // Row by row, so that a picture that is a view into a larger one copies only its own pixels.
    const size_t row_bytes = size_t(image.cols) * size_t(image.channels());
    auto* pixels = static_cast<uint8_t*>(std::malloc(row_bytes * size_t(image.rows)));
    if (!pixels)
        return 0;
    for (int y = 0; y < image.rows; ++y)
        std::memcpy(pixels + row_bytes * size_t(y), image.ptr(y), row_bytes);
    const int channels = image.channels();
    pm_image copy{pixels, image.depth() == CV_8U && channels >= 1 && channels <= 4 ? channels : 0, image.cols,
                  image.rows};
    const int result = NIMSDK_PagemindModelPredict0(&copy, ocr);
    sdk_image_release(&copy);
    return result;
}

}  // namespace nimbra::model
