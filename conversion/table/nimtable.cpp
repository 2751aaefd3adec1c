// The finder for ruled tables: the cells are the holes of the rule mesh in a black-and-white
// mask of the table's path picture.

#include "conversion/table/nimtable.h"
#include "conversion/table/nimtable_detail.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"

namespace nimtable {

using namespace nimbra::base;
using nimbra::utils::NimCVUtils;

namespace {

cv::Mat grey_of(const cv::Mat& picture)
{
    cv::Mat grey;
    if (picture.channels() == 3)
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    else if (picture.channels() == 4)
        cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    else
        cv::extractChannel(picture, grey, 0);
    return grey;
}

}  // namespace

void detail::place_cells(TableObject& table)
{
    for (auto& [position, rect] : table.table_cells) {
        rect.x0 += table.position.x0;
        rect.x1 += table.position.x0;
        rect.y0 += table.position.y0;
        rect.y1 += table.position.y0;
    }
}

void detail::colour_cells(TableObject& table, const cv::Mat& page, cv::Point origin, float scale)
{
    place_cells(table);
    colour_placed_cells(table, page, origin, scale);
}

void detail::colour_placed_cells(TableObject& table, const cv::Mat& page, cv::Point origin, float scale)
{
    // Cells are read one after another: a cell is a few hundred pixels, far less than the cost of
    // waking a pool of threads, whose workers would then spin waiting for more.
    std::vector<Color> colours(table.table_cells.size());
    // A cell's colour is its inside's: its rulings (and their smoothed edges) are left out, so
    // a plain cell is one colour and needs no clustering.
    const auto inside = [origin, scale](Rect r) {
        constexpr float kRuling = 2;
        if (r.x1 - r.x0 > 4 * kRuling && r.y1 - r.y0 > 4 * kRuling)
            r = {r.x0 + kRuling, r.y0 + kRuling, r.x1 - kRuling, r.y1 - kRuling};
        const float x = float(origin.x), y = float(origin.y);
        return Rect{(r.x0 - x) * scale, (r.y0 - y) * scale, (r.x1 - x) * scale, (r.y1 - y) * scale};
    };
    // Without a page picture (the text-only path renders none) a cell has the paper's colour: a
    // colour never measured would be written as a black fill over the cell's text.
    const Color paper{255, 255, 255, 255};
    for (size_t k = 0; k < colours.size(); ++k)
        colours[k] = page.empty() ? paper
                                  : NimCVUtils::get_main_color(NimCVUtils::image_crop(page, inside(table.table_cells[k].second)));
    table.cell_colors.insert(table.cell_colors.end(), colours.begin(), colours.end());
}

bool NIMTable::predict_std_table(const cv::Mat& picture, TableObject& table)
{
    return predict_std_table(picture, table, cv::Mat());
}

bool NIMTable::predict_std_table(const cv::Mat& picture, TableObject& table, const cv::Mat& page_paths,
                                 cv::Point origin)
{
    if (!predict_std_grid(picture, table))
        return false;
    colour_cells(table, page_paths, origin);
    return true;
}

bool NIMTable::predict_std_grid(const cv::Mat& picture, TableObject& table)
{
    if (picture.empty())
        return false;
    const cv::Mat grey = grey_of(picture);
    cv::Mat mask;
    cv::adaptiveThreshold(255 - grey, mask, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 5, -3);
    cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)), cv::Point(-1, -1), 1,
               cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    // The outer border is closed even where the table has no frame.
    const int thickness = std::min(mask.cols, mask.rows) < 50 ? 1 : 5;
    cv::rectangle(mask, cv::Point(0, 0), cv::Point(mask.cols - 1, mask.rows - 1), cv::Scalar(255), thickness,
                  cv::LINE_8, 0);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    std::vector<Rect> candidates;
    for (const auto& contour : contours) {
        const cv::Rect box = cv::minAreaRect(contour).boundingRect();
        if (box.width * box.height > 50)
            candidates.push_back(Rect{float(box.x), float(box.y), float(box.x + box.width), float(box.y + box.height)});
    }
    cleanup_cell_rects(Rect{0, 0, float(picture.cols), float(picture.rows)}, candidates);
    if (candidates.size() < 2)
        return false;
    parse_table_cells(candidates, table);
    detail::sort_cells(table);
    if (!nimbra::utils::NIMAlgorithm::check_table_cell(table))
        return false;
    detail::place_cells(table);
    return true;
}

void NIMTable::colour_cells(TableObject& table, const cv::Mat& page_paths, cv::Point origin)
{
    if (page_paths.empty())
        detail::colour_placed_cells(table, PDFManager::render_path_image());
    else
        detail::colour_placed_cells(table, page_paths, origin);
}

}  // namespace nimtable
