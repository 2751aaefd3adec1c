/*
 * Finds tables on a page, reads their grids and hands them out as plain records with JSON and HTML
 * text. infer either takes the whole page as one table or cuts out the regions the table detector
 * reports, and singlePredict then finds the text boxes and passes the image to the ruled or the
 * unruled recogniser. The JSON step must come before the records are filled, because it also
 * measures the row heights and column widths they carry. The records own their arrays, which
 * ReleaseTables frees. Networks have to be bound through setModel before infer can give any table.
 */
#include "Vision/Table/Pagemind_TableRec.h"

#include <opencv2/imgproc.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Pagemind::Vision::TableRec {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

template <typename Ints>
void WriteInts(Writer& writer, const Ints& values)
{
    writer.StartArray();
    for (const int value : values)
        writer.Int(value);
    writer.EndArray();
}

// The box's corners clockwise from the top left.
void WriteCorners(Writer& writer, const std::array<int, 4>& box)
{
    // A box of 10, 20, 110, 60 becomes 10, 20, 110, 20, 110, 60, 10, 60.
    WriteInts(writer, std::array<int, 8>{box[0], box[1], box[2], box[1], box[2], box[3], box[0], box[3]});
}

// Consecutive differences of one coordinate of the lines, repeats skipped, at most `limit`.
std::vector<int> Steps(const std::vector<std::array<int, 4>>& lines, int coordinate, int limit)
{
    // Lines at 0, 30, 30 and 70 give 30 and 40: the repeated line adds no zero step. A limit of 1
    // would keep only the 30.
    std::vector<int> steps;
    for (size_t k = 1; k < lines.size(); ++k) {
        if (static_cast<int>(steps.size()) >= limit)
            break;
        if (lines[k][coordinate] != lines[k - 1][coordinate])
            steps.push_back(lines[k][coordinate] - lines[k - 1][coordinate]);
    }
    return steps;
}

std::string SizeAttributes(int width, int height)
{
    return " width='" + std::to_string(width) + "px' height='" + std::to_string(height) + "px'";
}

// Both writers refuse a result without cells, rows or columns, and leave their output string as it
// was.
bool Serialisable(const TableRecResult* result)
{
    return result && !result->cells.empty() && result->rows >= 1 && result->cols >= 1;
}

}  // namespace

namespace {

char* CopyText(const std::string& text)
{
    // The extra byte takes the terminating zero, which memcpy copies along with the text. The
    // array is released with delete[] in ReleaseTables.
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

pm_table_line* CopyLines(const std::vector<std::array<int, 4>>& lines)
{
    auto* copy = new pm_table_line[lines.size()];
    for (size_t i = 0; i < lines.size(); ++i)
        copy[i] = {lines[i][0], lines[i][1], lines[i][2], lines[i][3]};
    return copy;
}

// `count` entries: the measured values, then zeros, so that a reader may take rows (cols) of them.
int32_t* CopySizes(const std::vector<int>& sizes, int count)
{
    // With 4 rows but only 3 measured heights, the array has 4 entries and the last is 0.
    const size_t n = static_cast<size_t>(std::max<int64_t>(count, static_cast<int64_t>(sizes.size())));
    auto* copy = new int32_t[n]();
    std::copy(sizes.begin(), sizes.end(), copy);
    return copy;
}

// Copies a result into a record that shares no memory with it, so the result may be destroyed
// afterwards. There must be a colour for every cell, since the colours are read by cell index.
void FillRecord(const TableRecResult& result, pm_table& record)
{
    // Clears the record first, so that members not set below are zero or null.
    record = pm_table{};
    record.num = result.num;
    record.rows = result.rows;
    record.cols = result.cols;
    record.cell_count = static_cast<int32_t>(result.cells.size());
    record.row_line_count = static_cast<int32_t>(result.row_lines.size());
    record.col_line_count = static_cast<int32_t>(result.col_lines.size());
    record.angle = result.angle;
    record.score = result.score;
    // Cuts a type too long for the fixed field and still ends it with a zero.
    std::snprintf(record.type, sizeof record.type, "%s", result.type.c_str());
    record.json = CopyText(result.json);
    record.html = CopyText(result.html);
    record.row_heights = CopySizes(result.row_heights, result.rows);
    record.col_widths = CopySizes(result.col_widths, result.cols);
    record.row_lines = CopyLines(result.row_lines);
    record.col_lines = CopyLines(result.col_lines);
    record.cells = new pm_table_cell[result.cells.size()];
    for (size_t i = 0; i < result.cells.size(); ++i) {
        // The span holds start row, end row, start column and end column, in that order.
        const auto& [span, box] = result.cells[i];
        const auto& colour = result.cell_colors[i];
        record.cells[i] = pm_table_cell{span[0], span[1], span[2], span[3], 0, 0, colour[0], colour[1], colour[2],
                                        nullptr, nullptr, {box[0], box[1], box[2], box[3]}};
    }
    record.box = {result.box[0], result.box[1], result.box[2], result.box[3]};
}

// The page in three channels: grey and grey with alpha (its first channel) are widened, and
// blue, green, red, alpha loses its alpha.
cv::Mat ThreeChannels(const cv::Mat& page)
{
    cv::Mat out;
    switch (page.channels()) {
    case 1:
        cv::cvtColor(page, out, cv::COLOR_GRAY2BGR);
        break;
    case 2: {
        cv::Mat grey;
        cv::extractChannel(page, grey, 0);
        cv::cvtColor(grey, out, cv::COLOR_GRAY2BGR);
        break;
    }
    case 4:
        cv::cvtColor(page, out, cv::COLOR_BGRA2BGR);
        break;
    default:
        // No pixels are copied here: the result shares them with the stored page, so it must not
        // be drawn on. singlePredict clones its image before a recogniser paints a frame.
        out = page;
    }
    return out;
}

// One image to be read as a table. Kind 1 goes to the ruled recogniser and 2 to the unruled one;
// the box is the region's place on the page, or all zeros when the whole page was given.
struct TableImage {
    int32_t kind;
    cv::Mat image;
    std::array<int, 4> box{};
};

}  // namespace

Pagemind_TableRec::Pagemind_TableRec()
    : text_detector(std::make_unique<OCR::Pagemind_OCR>()),
      structure(std::make_shared<StructureV2::Pagemind_StructureV2>()),
      table_detector(std::make_unique<RtDert::Pagemind_RTDERTR18>())
{
}

Pagemind_TableRec::~Pagemind_TableRec() = default;

// Passes a model to the part that uses it, chosen by the model's name. False means that the name
// is not accepted or the model is null, and the model has then not been handed on.
bool Pagemind_TableRec::setModel(Common::SDKInterfaces::PagemindModel* model)
{
    if (!model)
        return false;
    const std::string kind = model->ModelName();
    if (kind == "ocr_det")
        return false;
    // These kinds leave backend alone, so they do not lift the refusal infer gives while backend
    // is 1.
    if (kind == "ocr_rec" || kind == "ocr_cls") {
        text_detector->setModel(model);
        return true;
    }
    if (kind == "ppyoloe") {
        structure->setModel(model);
        return true;
    }
    if (kind == "ocr_det_ort" || kind == "ocr_rec_ort" || kind == "ocr_cls_ort") {
        text_detector->setModel(model);
        backend = 2;
        return true;
    }
    if (kind == "rt_dert_r18_ort") {
        table_detector->setModel(model);
        // Kept apart from backend, which a text network also sets to 2: without this flag infer
        // could not tell that the table detector is still unbound.
        table_detector_bound = true;
        backend = 2;
        return true;
    }
    return false;
}

// Only a fresh processor is put in place, because Clone copies neither model nor network. Any
// model set on the former structure is let go, and a new one has to come through setModel; null
// changes nothing.
void Pagemind_TableRec::SetStructure(StructureV2::Pagemind_StructureV2* given)
{
    if (given)
        structure = given->Clone();
}

void Pagemind_TableRec::SetOCR(OCR::Pagemind_OCR* /*ocr*/) {}

// With detect set, the tables are sought on the page and table_type is ignored; otherwise the
// whole page is one table of the given type, 1 ruled or 2 unruled. On success with a count above
// zero the caller owns the array and must release it with ReleaseTables. The array pointer is not
// written in any other case.
int32_t Pagemind_TableRec::infer(int64_t handle, pm_table** tables, int32_t* count, bool detect, bool /*flag*/,
                                 int32_t table_type, const std::string& /*tag*/)
{
    if (!tables || !count)
        return PM_INVALID_ARGUMENT;
    if (!detect && table_type != 1 && table_type != 2)
        return PM_INVALID_ARGUMENT;
    // Without its text detector the recogniser reads no table, and without its table detector it
    // finds none in a page: both are the missing network's answer, never a success with nothing
    // looked at.
    if (backend == 1 || (detect && !table_detector_bound))
        return PM_NO_MODEL;
    const cv::Mat stored = data_manager ? data_manager->getData(handle) : cv::Mat();
    const cv::Mat page = ThreeChannels(stored);

    std::vector<TableImage> found;
    if (!detect) {
        found.push_back({table_type, page, {}});
    } else {
        Common::DetectionResult detections;
        if (!table_detector->Predict(page, &detections))
            return PM_INVALID_HANDLE;
        for (size_t i = 0; i < detections.boxes.size(); ++i) {
            const int32_t label = detections.label_ids[i];
            if ((label != kRuledTableClass && label != kUnruledTableClass) || detections.scores[i] < 0.5f)
                continue;
            const auto& b = detections.boxes[i];
            // Held inside the page on every side.
            const int x1 = std::max(0, static_cast<int>(b[0])), y1 = std::max(0, static_cast<int>(b[1]));
            // On a page 120 px wide, a box from -5.7 to 130.9 is held to 0 to 120. A box wholly
            // outside ends up with crossed edges and is skipped below.
            const int x2 = std::min(page.cols, static_cast<int>(b[2])), y2 = std::min(page.rows, static_cast<int>(b[3]));
            if (!(x1 < x2 && y1 < y2))
                continue;
            // Gives the cut its own pixels, separate from the page's.
            cv::Mat cut = page(cv::Rect(x1, y1, x2 - x1, y2 - y1)).clone();
            const int W = x2 - x1, H = y2 - y1;
            const cv::Point2f from[4] = {{0, 0}, {float(W), 0}, {float(W), float(H)}, {0, float(H)}};
            // Source and target corners are the same, so the mapping leaves every pixel in place
            // and the table keeps the size of the cut.
            const cv::Mat transform = cv::getPerspectiveTransform(from, from);
            cv::Mat table;
            cv::warpPerspective(cut, table, transform, cv::Size(W, H), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
            // A table standing on its side (a tall region) is read after a quarter turn.
            if (static_cast<double>(table.rows) >= 1.5 * static_cast<double>(table.cols)) {
                // Transposing and then flipping top to bottom makes a quarter turn
                // counter-clockwise. A region 200 px wide and 300 px high just meets the 1.5 ratio
                // and becomes 300 wide and 200 high; the stored box still describes the region as
                // it lies on the page.
                cv::Mat turned;
                cv::transpose(table, turned);
                cv::flip(turned, table, 0);
            }
            if (!table.empty())
                found.push_back({label == kRuledTableClass ? 1 : 2, table, {x1, y1, x2, y2}});
        }
    }

    std::vector<TableRecResult> results;
    for (const auto& entry : found) {
        TableRecResult result;
        result.box = entry.box;
        if (entry.kind != 1 && entry.kind != 2) {
            *count = 0;
            return PM_OK;
        }
        result.type = entry.kind == 1 ? "std" : "rimless";
        singlePredict(entry.image, &result);
        // Judged by the grid itself and not by singlePredict's answer: a table of one row or one
        // column is left out.
        if (result.rows >= 2 && result.cols >= 2)
            results.push_back(std::move(result));
    }
    // A page searched for tables answers the tables it holds or that it has none: no table found,
    // or none of those found read as a grid, is never a success with nothing.
    if (detect && results.empty())
        return PM_NO_TABLE;
    *count = static_cast<int32_t>(results.size());
    // Reached only when the page was given as a table: success with a count of 0, and no array to
    // release.
    if (results.empty())
        return PM_OK;
    auto* array = new pm_table[results.size()];
    for (size_t i = 0; i < results.size(); ++i)
        FillRecord(results[i], array[i]);
    *tables = array;
    return PM_OK;
}

// Reads one table image into the result. It works on a copy, since the ruled recogniser paints a
// frame on what it is given, and the result's type must be set beforehand because it selects the
// recogniser.
bool Pagemind_TableRec::singlePredict(const cv::Mat& image, TableRecResult* result)
{
    cv::Mat copy = image.clone();
    std::vector<std::vector<int32_t>> quads;
    text_detector->tableDetPredictOrt(copy, quads);
    std::vector<std::array<int, 8>> boxes;
    for (const auto& q : quads) {
        // Only quads of four points, that is eight numbers, are usable as boxes.
        if (q.size() == 8)
            boxes.push_back({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
    }
    // An unruled grid is derived from the text boxes, so without them there is nothing to build
    // on. A ruled table can still be read from its lines.
    if (boxes.empty() && result->type == "rimless")
        return false;
    bool recognised = false;
    if (result->type == "std")
        recognised = ruled_recogniser.infer(copy, boxes, result);
    else if (result->type == "rimless")
        recognised = unruled_recogniser.infer(copy, boxes, result);
    if (!recognised)
        return false;
    // Also fills the row heights and column widths in the result, which FillRecord copies later.
    if (!Table2Json(result, result->json))
        return false;
    return Table2Html(result, result->html);
}

// Frees an array made by infer. The count must be the one returned with it, as each record's
// arrays are deleted one by one before the array itself. Null is accepted.
void ReleaseTables(pm_table* tables, int32_t count)
{
    if (!tables)
        return;
    for (int32_t i = 0; i < count; ++i) {
        auto& t = tables[i];
        delete[] t.json;
        delete[] t.html;
        delete[] t.row_heights;
        delete[] t.col_widths;
        delete[] t.row_lines;
        delete[] t.col_lines;
        delete[] t.cells;
    }
    delete[] tables;
}

// Writes the result as JSON and stores the measured row heights and column widths in it on the
// way. False if there is no grid to write.
bool Pagemind_TableRec::Table2Json(TableRecResult* result, std::string& out)
{
    if (!Serialisable(result))
        return false;
    out.clear();
    const auto& box = result->box;
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("type");
    writer.String(result->type == "std" ? "table_with_line" : "table_without_line");
    writer.Key("angle");
    writer.Double(static_cast<double>(result->angle));
    writer.Key("width");
    writer.Int(box[2] - box[0]);
    writer.Key("height");
    writer.Int(box[3] - box[1]);
    writer.Key("rows");
    writer.Int(result->rows);
    writer.Key("cols");
    writer.Int(result->cols);
    writer.Key("position");
    WriteCorners(writer, box);

    // Measured afresh on every call, so that a second call gives the same text.
    result->row_heights = Steps(result->row_lines, 1, result->rows);
    // Columns are measured along coordinate 0 of their lines and rows along coordinate 1. The
    // limits keep the lists from having more entries than the table has columns or rows.
    result->col_widths = Steps(result->col_lines, 0, result->cols);
    writer.Key("height_of_rows");
    WriteInts(writer, result->row_heights);
    writer.Key("width_of_cols");
    WriteInts(writer, result->col_widths);

    writer.Key("table_cells");
    writer.StartArray();
    for (size_t i = 0; i < result->cells.size(); ++i) {
        const auto& [span, cellBox] = result->cells[i];
        // A cell without a stored colour is written as 0, 0, 0.
        const std::array<int, 3> colour = i < result->cell_colors.size() ? result->cell_colors[i] : std::array<int, 3>{};
        writer.StartObject();
        const std::pair<const char*, int> members[] = {
            {"start_row", span[0]},
            {"end_row", span[1]},
            {"start_col", span[2]},
            {"end_col", span[3]},
            {"cell_background_color_r", colour[0]},
            {"cell_background_color_g", colour[1]},
            {"cell_background_color_b", colour[2]},
        };
        for (const auto& [key, value] : members) {
            writer.Key(key);
            writer.Int(value);
        }
        // Text and lines are written empty for each cell, so a reader finds the same members in
        // every one.
        writer.Key("text");
        writer.String("");
        writer.Key("position");
        WriteCorners(writer, cellBox);
        writer.Key("lines");
        WriteInts(writer, std::vector<int>{});
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    out = buffer.GetString();
    return true;
}

// Writes the cells as an HTML table, keeping a cursor at row r and column c and a list of the
// spanning cells met so far. Cells must come sorted by row and then by column, because the cursor
// only moves forward.
bool Pagemind_TableRec::Table2Html(TableRecResult* result, std::string& out)
{
    if (!Serialisable(result))
        return false;
    out.clear();
    const int cols = result->cols;
    const auto& box = result->box;
    std::string html = "<table border='1'" + SizeAttributes(box[2] - box[0], box[3] - box[1]) + ">\n" + "<tr>";

    struct Span {
        int startCol, startRow, endCol, endRow;
    };
    std::vector<Span> spans;
    // Moves c past every span covering (q, c); true when one of them spans several columns.
    auto apply = [&](int q, int& c) {
        bool covered = false;
        // A span over columns 2 to 3 and rows 1 to 2 moves a cursor at row 2, column 2 to column 4
        // and gives true. A span of one column also moves the cursor but gives false, so it brings
        // no placeholders.
        for (const auto& s : spans) {
            if (s.startRow <= q && q <= s.endRow && s.startCol <= c && c <= s.endCol) {
                c = s.endCol + 1;
                if (s.endCol > s.startCol)
                    covered = true;
            }
        }
        return covered;
    };
    auto placeholders = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            html += "<th></th>";
    };

    int r = 1;
    int c = 1;
    for (size_t i = 0; i < result->cells.size(); ++i) {
        const auto& [span, cellBox] = result->cells[i];
        const int startRow = span[0], endRow = span[1], startCol = span[2], endCol = span[3];
        // At most one new row is opened for a cell, so the tags keep up with the grid only if each
        // row has a cell that starts in it.
        if (startRow > r) {
            if (c <= cols && apply(r + 1, c) && c <= cols)
                placeholders(c, cols);
            html += "</tr>\n<tr>";
            ++r;
            c = 1;
        }
        // The call moves c before the placeholders are written. With a span over columns 1 to 2
        // from the row above and the next cell at column 4, c goes from 1 to 3 and one placeholder
        // fills column 3.
        if (startCol > c && apply(r, c))
            placeholders(c, startCol - 1);
        html += "<th" + SizeAttributes(cellBox[2] - cellBox[0], cellBox[3] - cellBox[1]);
        // The attribute is written only for real spans: columns 2 to 4 give colspan 3.
        if (endCol > startCol)
            html += " colspan='" + std::to_string(endCol - startCol + 1) + "'";
        if (endRow != startRow)
            html += " rowspan='" + std::to_string(endRow - startRow + 1) + "'";
        const std::array<int, 3> colour = i < result->cell_colors.size() ? result->cell_colors[i] : std::array<int, 3>{};
        char hex[8];
        // Masking keeps each colour to two digits, so six digits and the ending zero fit the
        // buffer; 255, 128, 0 gives FF8000.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour[0] & 0xFF, colour[1] & 0xFF, colour[2] & 0xFF);
        html += " bgcolor='#" + std::string(hex) + "'></th>";
        // Cells of a single row and column are not recorded, as they cannot cover a later
        // position.
        if (endRow > startRow || endCol > startCol)
            spans.push_back({startCol, startRow, endCol, endRow});
        c = endCol + 1;
    }
    // Finishes the last row when its cells stop short of the last column. Each pass either moves c
    // to the right, past a span or by one column, or leaves the loop, so it must end. A
    // placeholder is written only where a span of several columns is passed.
    if (c <= cols) {
        int j = c;
        while (true) {
            if (apply(r, c)) {
                html += "<th></th>";
                if (j >= cols)
                    break;
                ++j;
            } else {
                if (c >= cols)
                    break;
                ++c;
                j = c;
            }
        }
    }
    html += "\t</tr>\n</table>";
    // Assigned at the end, so the caller's string is filled in one step from the finished text.
    out = html;
    return true;
}

}  // namespace Pagemind::Vision::TableRec
