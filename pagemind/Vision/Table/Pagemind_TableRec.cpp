#include "Vision/Table/Pagemind_TableRec.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <cstdio>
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
    WriteInts(writer, std::array<int, 8>{box[0], box[1], box[2], box[1], box[2], box[3], box[0], box[3]});
}

// Consecutive differences of one coordinate of the lines, repeats skipped, at most `limit`.
std::vector<int> Steps(const std::vector<std::array<int, 4>>& lines, int coordinate, int limit)
{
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

bool Serialisable(const TableRecResult* result)
{
    return result && !result->cells.empty() && result->rows >= 1 && result->cols >= 1;
}

}  // namespace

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
    result->col_widths = Steps(result->col_lines, 0, result->cols);
    writer.Key("height_of_rows");
    WriteInts(writer, result->row_heights);
    writer.Key("width_of_cols");
    WriteInts(writer, result->col_widths);

    writer.Key("table_cells");
    writer.StartArray();
    for (size_t i = 0; i < result->cells.size(); ++i) {
        const auto& [span, cellBox] = result->cells[i];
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
        if (startRow > r) {
            if (c <= cols && apply(r + 1, c) && c <= cols)
                placeholders(c, cols);
            html += "</tr>\n<tr>";
            ++r;
            c = 1;
        }
        if (startCol > c && apply(r, c))
            placeholders(c, startCol - 1);
        html += "<th" + SizeAttributes(cellBox[2] - cellBox[0], cellBox[3] - cellBox[1]);
        if (endCol > startCol)
            html += " colspan='" + std::to_string(endCol - startCol + 1) + "'";
        if (endRow != startRow)
            html += " rowspan='" + std::to_string(endRow - startRow + 1) + "'";
        const std::array<int, 3> colour = i < result->cell_colors.size() ? result->cell_colors[i] : std::array<int, 3>{};
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour[0] & 0xFF, colour[1] & 0xFF, colour[2] & 0xFF);
        html += " bgcolor='#" + std::string(hex) + "'></th>";
        if (endRow > startRow || endCol > startCol)
            spans.push_back({startCol, startRow, endCol, endRow});
        c = endCol + 1;
    }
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
    out = html;
    return true;
}

}  // namespace Pagemind::Vision::TableRec
