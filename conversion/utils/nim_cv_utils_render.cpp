// Page pictures drawn by the engine.

#include "conversion/utils/nim_cv_utils.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/numeric.h"

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQSubsetRender.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <optional>

namespace nimbra::utils {

namespace {

constexpr int kExportLongSide = 20000;
constexpr double kBlackWhiteThreshold = 172;

// A white BGRA picture of width x height that `draw` paints; empty when it cannot be made.
cv::Mat draw_picture(int width, int height, const std::function<void(VTQBitmap*)>& draw)
{
    if (width <= 0 || height <= 0)
        return cv::Mat();
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    if (!bitmap)
        return cv::Mat();
    VTQPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
    draw(bitmap);
    cv::Mat picture = cv::Mat(height, width, CV_8UC4, bitmap->buffer, (size_t)bitmap->stride).clone();
    VTQPDFBitmap_Destroy(bitmap);
    return picture;
}

cv::Mat draw_page(VTQPDFPage* page, int width, int height, int flags)
{
    return draw_picture(width, height, [&](VTQBitmap* bitmap) {
        if (flags & VTQ_RENDER_PATHS_ONLY)
            FPDF_RenderPage_GetBitmap(bitmap, page, 0, 0, width, height, 0, flags, std::vector<VTQPageObject*>(), false);
        else
            page->RenderBitmap(bitmap, 0, 0, width, height, 0, flags, 0, -1);
    });
}

// Whether a path may be a table rule: a mark of at most 9 by 9 units, a path of fewer than three
// points, or one with some x or y shared by two points that is not traced with more than 30
// distinct values of each.
bool maybe_rule(const VTQPathObject& path)
{
    fz_rect box = path.bounds;
    float w = std::ceil(box.x1) - std::floor(box.x0), h = std::ceil(box.y1) - std::floor(box.y0);
    std::vector<fz_point> points = path.path.points();
    if ((w <= 9 && h <= 9) || points.size() < 3)
        return true;
    std::map<float, int> xs, ys;
    for (const fz_point& p : points) {
        ++xs[p.x];
        ++ys[p.y];
    }
    if (xs.size() > 30 && ys.size() > 30)
        return false;
    bool all_once = std::all_of(xs.begin(), xs.end(), [](const auto& e) { return e.second == 1; }) &&
                    std::all_of(ys.begin(), ys.end(), [](const auto& e) { return e.second == 1; });
    return !all_once;
}

// Objects a transparency group draws: after the first of them nothing more is drawn.
bool needs_group(const VTQPageObject& object)
{
    const VTQGraphState& gs = object.graphState;
    return gs.softMask || gs.blendMode != "Normal" || gs.fillAlpha < 1 || gs.strokeAlpha < 1;
}

// The page's size in the pixels of its table picture, one per point.
cv::Size table_picture_size()
{
    return {truncate_to_int32(std::ceil(nimbra::base::PDFManager::get_page_width())),
            truncate_to_int32(std::ceil(nimbra::base::PDFManager::get_page_height()))};
}

// A picture of the current page at one pixel per point, drawn at twice that once the page images
// were made at another ratio (thin rules then land more evenly) and brought back by one resize.
// Only `area` of it is made (whole when none): `draw` places the page of the given size at the
// given start in the bitmap, which moves it by whole pixels, so the part matches the whole's pixels.
cv::Mat table_picture(const std::function<void(VTQBitmap*, int, int, int, int)>& draw,
                      std::optional<cv::Rect> area = std::nullopt)
{
    const int scale = nimbra::base::PDFManager::get_image_ratio() != 1.0f ? 2 : 1;
    const cv::Size page = table_picture_size();
    const cv::Rect part = area ? (*area & cv::Rect(0, 0, page.width, page.height)) : cv::Rect(0, 0, page.width, page.height);
    if (part.empty())
        return cv::Mat();
    const int width = part.width * scale, height = part.height * scale;
    cv::Mat picture = draw_picture(width, height, [&](VTQBitmap* bitmap) {
        draw(bitmap, -part.x * scale, -part.y * scale, page.width * scale, page.height * scale);
    });
    if (scale == 2 && !picture.empty())
        cv::resize(picture, picture, cv::Size(part.width, part.height), 0, 0, cv::INTER_LINEAR);
    return picture;
}

}  // namespace

cv::Mat NimCVUtils::export_pages_as_image(VTQPDFPage* page, float image_scaling, bool image_path_enhance,
                                          int image_color_mode)
{
    if (!page || !page->IsValid())
        return cv::Mat();
    page->ParseContent();
    float w = nimbra::base::PDFManager::get_page_width() * image_scaling;
    float h = nimbra::base::PDFManager::get_page_height() * image_scaling;
    if (!(w > 0 && h > 0))
        return cv::Mat();
    int width = truncate_to_int32(w), height = truncate_to_int32(h);
    if (std::max(width, height) > kExportLongSide) {
        if (width > height) {
            height = (int)((float)kExportLongSide / (float)width * (float)height);
            width = kExportLongSide;
        } else {
            width = (int)((float)kExportLongSide / (float)height * (float)width);
            height = kExportLongSide;
        }
    }
    cv::Mat picture = draw_page(page, width, height, FPDF_ANNOT);
    if (picture.empty())
        return picture;
    if (image_path_enhance) {
        cv::Mat paths = render_path_page((float)width, (float)height);
        if (!paths.empty()) {
            cv::erode(paths, paths, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2, 2)));
            cv::bitwise_and(picture, paths, picture);
        }
    }
    if (image_color_mode == 0)
        return picture;
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    if (image_color_mode == 1)
        return grey;
    cv::Mat black_white;
    cv::threshold(grey, black_white, kBlackWhiteThreshold, 255, cv::THRESH_BINARY);
    return black_white;
}

cv::Mat NimCVUtils::render_page(VTQPDFPage* page)
{
    if (!page || !page->IsValid())
        return cv::Mat();
    page->ParseContent();
    _VTQ_SIZE size = page->GetSize();
    return draw_page(page, truncate_to_int32(size.width), truncate_to_int32(size.height), FPDF_ANNOT);
}

cv::Size NimCVUtils::page_picture_size(VTQPDFPage* page)
{
    if (!page || !page->IsValid())
        return {0, 0};
    const _VTQ_SIZE size = page->GetSize();
    const int width = truncate_to_int32(size.width), height = truncate_to_int32(size.height);
    return width > 0 && height > 0 ? cv::Size(width, height) : cv::Size(0, 0);
}

cv::Mat NimCVUtils::render_page()
{
    return nimbra::base::PDFManager::get_page_image().clone();
}

cv::Mat NimCVUtils::render_path_page(float width, float height)
{
    VTQPDFPage* page = nimbra::base::PDFManager::get_page();
    if (!page)
        return cv::Mat();
    return draw_page(page, truncate_to_int32(width), truncate_to_int32(height), VTQ_RENDER_PATHS_ONLY | FPDF_ANNOT);
}

cv::Mat NimCVUtils::render_table_path()
{
    VTQPDFPage* page = nimbra::base::PDFManager::get_page();
    if (!page)
        return cv::Mat();
    return render_table_path(cv::Rect(cv::Point(0, 0), table_picture_size()));
}

cv::Mat NimCVUtils::render_table_path(const cv::Rect& area)
{
    VTQPDFPage* page = nimbra::base::PDFManager::get_page();
    if (!page)
        return cv::Mat();
    return table_picture(
        [&](VTQBitmap* bitmap, int x, int y, int width, int height) {
            FPDF_RenderPage_GetBitmap(bitmap, page, x, y, width, height, 0, VTQ_RENDER_PATHS_ONLY,
                                      std::vector<VTQPageObject*>(), false);
        },
        area);
}

cv::Mat NimCVUtils::render_table_path_no_delete_path()
{
    VTQPDFPage* page = nimbra::base::PDFManager::get_page();
    if (!page)
        return cv::Mat();
    std::vector<VTQPageObject*> left_out;
    bool stopped = false;
    for (const auto& object : page->GetObjects()) {
        VTQPageObjectType type = object->type();
        bool drawn = !stopped && (type == VTQPageObjectForm ||
                                  (type == VTQPageObjectPath && maybe_rule(static_cast<const VTQPathObject&>(*object))));
        if (drawn && needs_group(*object))
            stopped = true;  // this one is drawn, no later one
        if (!drawn)
            left_out.push_back(object.get());
    }
    return table_picture([&](VTQBitmap* bitmap, int x, int y, int width, int height) {
        FPDF_RenderPage_GetBitmap(bitmap, page, x, y, width, height, 0, 0, left_out, true);
    });
}

}  // namespace nimbra::utils
