// Page pictures drawn by the engine.

#include "conversion/utils/nim_cv_utils.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_logger.h"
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

// Whether a picture of `size` pixels stays within the page picture budget; a warning when not.
bool within_budget(cv::Size size)
{
    if (int64_t(size.width) * int64_t(size.height) <= NimCVUtils::kPagePicturePixels)
        return true;
    nimbra::NIMLogger::warning() << "table_picture\t" << "a picture of " << size.width << " x " << size.height
                                 << " pixels passes the budget; the page's rules are not drawn.";
    return false;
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
    const cv::Size page = table_picture_size();
    const int scale = NimCVUtils::table_picture_scale(page, nimbra::base::PDFManager::get_image_ratio());
    const cv::Rect part = area ? (*area & cv::Rect(0, 0, page.width, page.height)) : cv::Rect(0, 0, page.width, page.height);
    if (part.empty())
        return cv::Mat();
    if (!within_budget(part.size()))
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

double NimCVUtils::picture_budget_scale(double width, double height, double scale)
{
    const auto pixels = [&](double s) { return std::ceil(width * s) * std::ceil(height * s); };
    if (!(width > 0 && height > 0 && scale > 0))
        return 0;
    const double budget = double(kPagePicturePixels);
    if (pixels(scale) <= budget)
        return scale;
    // Each side rounds up by less than a pixel: (w s + 1)(h s + 1) <= budget is enough, and its
    // root is within a pixel a side of the largest scale (a sliver keeps its pixel across).
    const double area = width * height, sides = width + height;
    const double s = (std::sqrt(sides * sides + 4 * area * (budget - 1)) - sides) / (2 * area);
    return std::min(scale, s);
}

int NimCVUtils::table_picture_scale(cv::Size page, float image_ratio)
{
    if (image_ratio == 1.0f)
        return 1;
    // The doubled picture stays within the budget, and every pixel count of it, the page's own
    // among them, in 32 bits.
    const int64_t longer = std::max<int64_t>(std::abs(int64_t(page.width)), std::abs(int64_t(page.height)));
    const bool fits = picture_budget_scale(std::abs(double(page.width)), std::abs(double(page.height)), 2.0) == 2.0;
    return fits && longer * 2 <= INT32_MAX ? 2 : 1;
}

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
    // Whole pixels covering the page, as other renderers size it: an A4 page of 595.28 x 841.89
    // points is 596 x 842 at one pixel a point (a hundredth is the slack of a size stored short).
    int width = truncate_to_int32(std::ceil(w - 0.01f)), height = truncate_to_int32(std::ceil(h - 0.01f));
    float scale = image_scaling;
    if (std::max(width, height) > kExportLongSide) {
        if (width > height) {
            height = (int)((float)kExportLongSide / (float)width * (float)height);
            scale *= (float)kExportLongSide / (float)width;
            width = kExportLongSide;
        } else {
            width = (int)((float)kExportLongSide / (float)height * (float)width);
            scale *= (float)kExportLongSide / (float)height;
            height = kExportLongSide;
        }
    }
    if (int64_t(width) * int64_t(height) > kPagePicturePixels) {
        // Drawn smaller, at the page's proportions; the writer has no place to say so.
        const double page_width = nimbra::base::PDFManager::get_page_width();
        const double page_height = nimbra::base::PDFManager::get_page_height();
        const double within = picture_budget_scale(page_width, page_height, scale);
        width = std::max(1, (int)std::ceil(page_width * within - 0.01));
        height = std::max(1, (int)std::ceil(page_height * within - 0.01));
        nimbra::NIMLogger::warning() << "export_pages_as_image\t" << "the page is drawn at " << width << " x "
                                     << height << " pixels, within the picture budget.";
        scale = float(within);
    }
    // The page is drawn at its own proportions: the whole pixels round a fractional page size up,
    // and stretching the page to fill them would move its right and lower parts by up to a pixel.
    // The engine's display matrix maps the page onto whole points; the factors undo that.
    const _VTQ_SIZE shown = page->GetSize();
    const auto whole = [](float points) { return points >= 1 ? points / std::trunc(points) : 1.0f; };
    const fz_matrix at_scale = fz_scale(scale * whole(shown.width), scale * whole(shown.height));
    cv::Mat picture = draw_picture(width, height, [&](VTQBitmap* bitmap) {
        page->RenderBitmapWithMatrix(bitmap, &at_scale, nullptr, FPDF_ANNOT, 0);
    });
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
    const cv::Size size = page_picture_size(page);
    return draw_page(page, size.width, size.height, FPDF_ANNOT);
}

cv::Size NimCVUtils::page_picture_size(VTQPDFPage* page)
{
    if (!page || !page->IsValid())
        return {0, 0};
    const _VTQ_SIZE size = page->GetSize();
    int width = truncate_to_int32(size.width), height = truncate_to_int32(size.height);
    if (width <= 0 || height <= 0)
        return {0, 0};
    if (int64_t(width) * int64_t(height) > kPagePicturePixels) {
        const double within = picture_budget_scale(width, height, 1.0);
        width = std::max(1, (int)(width * within));
        height = std::max(1, (int)(height * within));
    }
    return {width, height};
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

cv::Mat NimCVUtils::draw_table_paths(const std::vector<nimbra::base::PathObject>& paths, const cv::Rect& area)
{
    using namespace nimbra::base;
    const cv::Size page = table_picture_size();
    const cv::Rect part = area & cv::Rect(0, 0, page.width, page.height);
    if (part.empty() || !within_budget(part.size()))
        return cv::Mat();
    cv::Mat picture(part.height, part.width, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    const float left = float(part.x), top = float(part.y);
    // Points in the picture's pixels with four bits of fraction, as cv's drawing takes them.
    constexpr int kShift = 4;
    const auto fixed = [&](float x, float y) {
        return cv::Point(int(std::lround((x - left) * (1 << kShift))), int(std::lround((y - top) * (1 << kShift))));
    };
    const auto bgra = [](const Color& c) { return cv::Scalar(c.b, c.g, c.r, 255); };
    for (const PathObject& path : paths) {
        const Rect& r = path.rect;
        if (r.x1 < left || r.y1 < top || r.x0 > left + float(part.width) || r.y0 > top + float(part.height))
            continue;
        std::vector<std::vector<cv::Point2f>> outlines;
        std::vector<bool> closed;
        for (const PathCommand& command : path.commands) {
            if (command.kind == kClosePath) {
                if (!closed.empty())
                    closed.back() = true;
                continue;
            }
            if ((command.kind != kMoveTo && command.kind != kLineTo) || command.values.size() < 2)
                return cv::Mat();
            if (command.kind == kMoveTo || outlines.empty()) {
                outlines.emplace_back();
                closed.push_back(false);
            }
            outlines.back().emplace_back(command.values[0], command.values[1]);
        }
        if ((path.fill_enabled && path.fill_color.a < 255) || (path.stroke_enabled && path.stroke_color.a < 255))
            return cv::Mat();
        if (path.fill_enabled) {
            std::vector<std::vector<cv::Point>> areas;
            for (const auto& outline : outlines) {
                if (outline.size() < 2)
                    continue;
                const cv::Rect2f box = cv::boundingRect(outline);
                if (box.width >= 1.5f && box.height >= 1.5f) {
                    areas.emplace_back();
                    for (const cv::Point2f& p : outline)
                        areas.back().push_back(fixed(p.x, p.y));
                    continue;
                }
                // A rule thinner than a pixel still covers the pixels it touches.
                const cv::Point from(int(std::floor(box.x - left)), int(std::floor(box.y - top)));
                const cv::Point to(std::max(from.x, int(std::ceil(box.x + box.width - left)) - 1),
                                   std::max(from.y, int(std::ceil(box.y + box.height - top)) - 1));
                cv::rectangle(picture, from, to, bgra(path.fill_color), cv::FILLED, cv::LINE_8);
            }
            if (areas.size() > 1)
                return cv::Mat();
            if (!areas.empty())
                cv::fillPoly(picture, areas, bgra(path.fill_color), cv::LINE_8, kShift);
        }
        if (path.stroke_enabled) {
            // A thin stroke is a line of one pixel; a wider one the band it covers, its open ends
            // cut square (butt caps) and its joined ends carried on by half its width, which closes
            // the corners of straight joins as a miter does.
            const float half = path.stroke_width / 2;
            const auto segment = [&](cv::Point2f a, cv::Point2f b, bool joined_a, bool joined_b) {
                if (path.stroke_width < 1.5f) {
                    cv::line(picture, fixed(a.x, a.y), fixed(b.x, b.y), bgra(path.stroke_color), 1, cv::LINE_8, kShift);
                    return;
                }
                const cv::Point2f d = b - a;
                const float length = std::hypot(d.x, d.y);
                if (length <= 0)
                    return;
                const cv::Point2f along = d * (half / length), across(-along.y, along.x);
                a -= joined_a ? along : cv::Point2f();
                b += joined_b ? along : cv::Point2f();
                const cv::Point band[4] = {fixed((a + across).x, (a + across).y), fixed((b + across).x, (b + across).y),
                                           fixed((b - across).x, (b - across).y), fixed((a - across).x, (a - across).y)};
                cv::fillConvexPoly(picture, band, 4, bgra(path.stroke_color), cv::LINE_8, kShift);
            };
            for (size_t k = 0; k < outlines.size(); ++k) {
                const auto& outline = outlines[k];
                const bool ring = closed[k] && outline.size() > 2;
                for (size_t i = 0; i + 1 < outline.size(); ++i)
                    segment(outline[i], outline[i + 1], ring || i > 0, ring || i + 2 < outline.size());
                if (ring)
                    segment(outline.back(), outline[0], true, true);
            }
        }
    }
    return picture;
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
