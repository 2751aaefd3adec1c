/*
 * Turns the drawn ruling of a table image into one block per closed cell, and holds list
 * operations on blocks and units. GetBlocksFromTable isolates long horizontal and vertical
 * strokes, takes the contours of their union as cells, drops the outline and nested boxes, and
 * scales the result back if it worked on a reduced copy. Removal takes two steps: clear() sets a
 * block's area to zero, then DeleteEmptyBlock erases it. Splitting records its progress in the
 * units' marked flags, which the index searches read.
 */
#include "Vision/Table/TableBlockUtils.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Pagemind::Vision::TableRec::util {

namespace {

constexpr int kLargeSide = 1440;
// RevertOriginalBlockPosition divides by a literal 960, so a change here has to be made there too.
constexpr int kWorkingSide = 960;

}  // namespace

std::vector<_block> GetBlocksFromTable(cv::Mat& image)
{
    std::vector<_block> blocks;
    if (image.empty())
        return blocks;
    blocks.reserve(300);

    cv::Mat working = image.clone();
    bool scaled = false;
    // Both sides must exceed the limit: a 2000 x 1000 image is processed at full size. The
    // reduction ignores the aspect ratio, so the way back needs one factor per axis.
    if (image.cols > kLargeSide && image.rows > kLargeSide) {
        // Reduced as it stands, a rule one pixel wide fades to a faint grey that the noise
        // filter then all but removes, and the cells along it open up: rules are widened to
        // three pixels first, which the reduction leaves dark.
        cv::Mat widened;
        cv::erode(image, widened, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
        cv::resize(widened, working, cv::Size(kWorkingSide, kWorkingSide), 0, 0, cv::INTER_LINEAR);
        scaled = true;
    }
    cv::Mat colour;
    if (working.type() == CV_8UC4)
        cv::cvtColor(working, colour, cv::COLOR_BGRA2BGR);
    else
        colour = working.clone();
    cv::Mat filtered;
    cv::bilateralFilter(colour, filtered, 10, 100.0, 100.0, cv::BORDER_DEFAULT);
    cv::Mat grey;
    cv::cvtColor(filtered, grey, cv::COLOR_BGR2GRAY);
    cv::Mat binary;
    // A pixel is set when its inverted grey exceeds the mean of its 21 x 21 neighbourhood by more
    // than 3, so dark strokes turn white and even paper stays black.
    cv::adaptiveThreshold(~grey, binary, 255.0, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 21, -3.0);

    const int kernelWidth = binary.cols / 30;
    const int kernelHeight = binary.rows / 30;
    if (kernelWidth == 0 || kernelHeight == 0)
        return blocks;
    cv::Mat horizontal = binary.clone();
    const cv::Mat rowElement = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kernelWidth, 1));
    // Erosion then dilation with the same bar deletes runs shorter than the bar and restores the
    // length of the others: in a 960 px wide image, strokes under 32 px vanish.
    cv::erode(horizontal, horizontal, rowElement, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::dilate(horizontal, horizontal, rowElement, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::Mat vertical = binary.clone();
    const cv::Mat columnElement = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, kernelHeight));
    cv::erode(vertical, vertical, columnElement, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::dilate(vertical, vertical, columnElement, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    const cv::Mat mask = horizontal + vertical;

    std::vector<std::vector<cv::Point>> contours;
    contours.reserve(300);
    // RETR_CCOMP returns holes as well as outer boundaries; the holes in the grid of strokes are
    // the cells.
    cv::findContours(mask, contours, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
    for (const auto& contour : contours) {
        const cv::Rect box = cv::minAreaRect(contour).boundingRect();
        if (static_cast<int64_t>(box.width) * box.height <= 100)
            continue;
        base::_rectangle rect;
        rect.init(box.x, box.y, box.x + box.width, box.y + box.height);
        blocks.push_back(SingleUnitBlock(rect));
    }

    if (blocks.size() >= 2) {
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const _block& a, const _block& b) { return a.rect.area > b.rect.area; });
        // The largest contour is taken to be the outline around the whole grid.
        blocks.erase(blocks.begin());
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].rect.area == 0)
                continue;
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                // Larger boxes come first, so of two nested boxes the later one is dropped.
                // Clearing instead of erasing keeps the indices of both loops valid.
                if (blocks[i].rect.contains(blocks[j].rect.center_x, blocks[j].rect.center_y))
                    blocks[j].clear();
            }
        }
        DeleteEmptyBlock(blocks);
    }
    if (scaled)
        RevertOriginalBlockPosition(image.cols, image.rows, blocks);
    return blocks;
}

void RevertOriginalBlockPosition(int width, int height, std::vector<_block>& blocks)
{
    const double sx = width / 960.0;
    const double sy = height / 960.0;
    for (auto& block : blocks) {
        const auto& r = block.rect;
        // Corners are scaled, not sizes, so boxes sharing an edge still share it after truncation:
        // at width 2400, 101 to 151 becomes 252 to 377.
        block.rect.init(static_cast<int32_t>(r.x * sx), static_cast<int32_t>(r.y * sy),
                        static_cast<int32_t>((r.x + r.width) * sx), static_cast<int32_t>((r.y + r.height) * sy));
    }
}

void DeleteEmptyBlock(std::vector<_block>& blocks)
{
    std::erase_if(blocks, [](const _block& block) { return block.rect.area == 0; });
}

void DeleteInvalidBlock(std::vector<_block>& blocks, int left, int top, int /*right*/, int /*bottom*/)
{
    std::erase_if(blocks, [&](const _block& block) { return block.rect.x < left - 3 || block.rect.y < top - 3; });
}

void MergeCells(std::vector<_block>& cells)
{
    if (cells.empty())
        return;
    std::stable_sort(cells.begin(), cells.end(), [](const _block& a, const _block& b) {
        return a.start_row < b.start_row || (a.start_row == b.start_row && a.end_col < b.end_col);
    });
    // unique compares neighbours only, so repeats are found just where the sort has put them side
    // by side.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (size_t i = 1; i < cells.size(); ++i) {
        // Spans 1-2 and 2-3 in one row become 1-2 and 3-3.
        if (cells[i].start_row == cells[i - 1].start_row && cells[i].start_col <= cells[i - 1].end_col)
            cells[i].start_col = cells[i - 1].end_col + 1;
    }
}

int SpliteBlockByHorizonLine(_block& block, const base::line& line, _block& upper)
{
    upper.clear();
    for (size_t i = 0; i < block.units.size(); ++i) {
        auto& unit = block.units[i];
        if (unit.marked)
            continue;
        // With the line at y 100, a unit ending at 109 moves up and one ending at 110 stops the
        // scan.
        if (unit.rect.y + unit.rect.height >= line.y1 + 10) {
            upper.copyWidth(block);
            upper.succ(0, 0);
            return static_cast<int>(i);
        }
        // Copied before it is marked, so the copy in upper stays unmarked.
        upper.units.push_back(unit);
        unit.marked = true;
    }
    return 0;
}

bool IsOverlapRect(base::_rectangle a, base::_rectangle b)
{
    return std::max(a.x, b.x) <= std::min(a.x + a.width, b.x + b.width);
}

bool IsOverlapBlockRect(base::_rectangle a, base::_rectangle b)
{
    // At least 5 px of shared width: 0-10 and 5-15 overlap, 0-10 and 6-16 do not.
    return std::max(a.x, b.x) <= std::min(a.x + a.width, b.x + b.width) - 5;
}

bool IsOverlapRectHorizon(base::_rectangle a, base::_rectangle b)
{
    // Compares the vertical extents, so it tells whether two boxes lie side by side in one band.
    return std::max(a.y, b.y) <= std::min(a.y + a.height, b.y + b.height) - 5;
}

int GetUnmarkedIndexBack(std::vector<_unit> units)
{
    for (int i = static_cast<int>(units.size()) - 1; i >= 0; --i) {
        if (!units[i].marked)
            return i;
    }
    return -1;
}

int GetUnmarkedIndexFront(const std::vector<_unit>& units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i].marked)
            return static_cast<int>(i);
    }
    return -1;
}

int GetUnmarkedBlockIndexFront(const std::vector<_block>& blocks)
{
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].marked)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Pagemind::Vision::TableRec::util
