#include "Vision/Table/TRecs.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>

#include "Vision/Table/TableBlockUtils.h"
#include "Vision/Table/TableRowColLines.h"

namespace Pagemind::Vision::TableRec {

namespace {

void Append(std::vector<base::line>& to, const std::vector<base::line>& lines)
{
    to.insert(to.end(), lines.begin(), lines.end());
}

void Move(std::vector<base::line>& to, std::vector<base::line>& lines)
{
    if (lines.empty())
        return;
    to = std::move(lines);
    lines.clear();
    lines.shrink_to_fit();
}

}  // namespace

TRecs::TRecs(const std::vector<std::array<int, 8>>& boxes)
{
    units.reserve(boxes.size());
    for (const auto& q : boxes) {
        _unit unit;
        unit.rect.init(q[0], q[1], q[2], q[5]);
        units.push_back(unit);
    }
}

TRecs::TRecs(const std::vector<std::vector<std::vector<int>>>& cells)
{
    units.reserve(cells.size());
    for (const auto& cell : cells) {
        _unit unit;
        unit.rect.init(cell[0][0], cell[0][1], cell[1][0], cell[2][1]);
        units.push_back(unit);
    }
}

void TRecs::Init()
{
    if (units.empty())
        return;
    std::erase_if(units, [](const _unit& unit) { return unit.rect.area < 30; });
    std::stable_sort(units.begin(), units.end(), [](const _unit& a, const _unit& b) {
        return std::llabs(static_cast<int64_t>(a.rect.y) - b.rect.y) < 11 ? a.rect.x < b.rect.x : a.rect.y < b.rect.y;
    });

    int counter = 1;
    size_t head = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (i > 0) {
            const int headBottom = units[head].rect.y + units[head].rect.height;
            if (units[i].rect.y >= headBottom - 4) {
                ++counter;
                head = i;
            }
        }
        units[i].line_no = counter;
    }
    table.attr.rows = counter;
    // With every unit dropped there is no text to take the extent from.
    table.attr.top = units.empty() ? 0 : units.front().rect.y;
    table.attr.bottom = units.empty() ? 0 : units.back().rect.y + units.back().rect.height;

    PartitionBlock();
    MergeIntersectBlock();
    const auto lines = util::GetColLines(blocks);
    Append(table.reclines.rec_col_lines, lines);
}

void TRecs::PartitionBlock()
{
    if (units.empty())
        return;
    const int n = static_cast<int>(units.size());
    for (int start = util::GetUnmarkedIndexBack(units); start >= 0; start = util::GetUnmarkedIndexBack(units)) {
        _block block;
        int current = start;
        while (current >= 0) {
            units[current].marked = true;
            block.units.push_back(units[current]);
            int next = -1;
            for (int j = current - 1; j >= 0 && next < 0; --j) {
                if (!units[j].marked && util::IsOverlapRect(units[current].rect, units[j].rect))
                    next = j;
            }
            for (int j = current + 1; j < n && next < 0; ++j) {
                if (!units[j].marked && util::IsOverlapRect(units[current].rect, units[j].rect))
                    next = j;
            }
            current = next;
        }
        block.succ(table.attr.top, table.attr.bottom);
        blocks.push_back(block);
        ++table.attr.cols;
    }
}

void TRecs::MergeIntersectBlock()
{
    if (blocks.empty())
        return;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].line_count == 0)
            continue;
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            if (!util::IsOverlapRect(blocks[i].rect, blocks[j].rect))
                continue;
            _block merged;
            merged.units = blocks[i].units;
            merged.units.insert(merged.units.end(), blocks[j].units.begin(), blocks[j].units.end());
            merged.succ(blocks[i].rect.y, blocks[i].rect.y + blocks[i].rect.height);
            blocks[i] = merged;
            blocks[j].clear();
        }
    }
    std::erase_if(blocks, [](const _block& block) { return block.line_count == 0; });
}

void TRecs::SetBlocks(std::vector<_block>& newBlocks)
{
    util::DeleteEmptyBlock(newBlocks);
    blocks = newBlocks;
    table.cells = blocks;
    newBlocks.clear();
    newBlocks.shrink_to_fit();
}

void TRecs::SetTableRect(int left, int top, int right, int bottom)
{
    table.attr.left = left;
    table.attr.top = top;
    table.attr.right = right;
    table.attr.bottom = bottom;
}

void TRecs::SetRecRowLines(const std::vector<base::line>& lines)
{
    if (!lines.empty())
        table.reclines.rec_row_lines = lines;
}

void TRecs::SetRecColLines(const std::vector<base::line>& lines)
{
    if (!lines.empty())
        table.reclines.rec_col_lines = lines;
}

void TRecs::SetRealRowLines(std::vector<base::line>& lines)
{
    Move(table.attr.real_row_lines, lines);
}

void TRecs::SetRealColLines(std::vector<base::line>& lines)
{
    Move(table.attr.real_col_lines, lines);
}

void TRecs::AddRecRowLines(const std::vector<base::line>& lines)
{
    Append(table.reclines.rec_row_lines, lines);
}

void TRecs::AddRecColLines(const std::vector<base::line>& lines)
{
    Append(table.reclines.rec_col_lines, lines);
}

void TRecs::AddRealRowLines(const std::vector<base::line>& lines)
{
    Append(table.attr.real_row_lines, lines);
}

void TRecs::AddRealColLines(const std::vector<base::line>& lines)
{
    Append(table.attr.real_col_lines, lines);
}

void TRecs::print(cv::Mat& image, const std::string& /*name*/, bool drawCells, bool drawRealLines, bool drawRecLines)
{
    if (image.empty())
        return;
    const cv::Scalar green(0, 255, 0, 255);
    if (drawCells) {
        for (const auto& cell : table.cells) {
            const auto& r = cell.rect;
            cv::rectangle(image, cv::Rect(r.x, r.y, r.width, r.height), green, 1, cv::LINE_8);
            const std::string label = std::to_string(cell.start_row) + ", " + std::to_string(cell.end_row) + "--" +
                                      std::to_string(cell.start_col) + ", " + std::to_string(cell.end_col);
            cv::putText(image, label, cv::Point(r.x, r.y + 15), cv::FONT_HERSHEY_COMPLEX, 0.4, cv::Scalar(0, 0, 0, 255), 1,
                        cv::LINE_8, false);
        }
    }
    auto draw = [&](const std::vector<base::line>& lines) {
        for (const auto& l : lines)
            cv::line(image, cv::Point(l.x1, l.y1), cv::Point(l.x2, l.y2), green, 1, cv::LINE_8);
    };
    if (drawRecLines) {
        draw(table.reclines.rec_row_lines);
        draw(table.reclines.rec_col_lines);
    }
    if (drawRealLines) {
        draw(table.attr.real_row_lines);
        draw(table.attr.real_col_lines);
    }
}

}  // namespace Pagemind::Vision::TableRec
