/*
 * Cuts each detected polygon out of the page as a straightened image. Both crop modes reduce the
 * polygon to its smallest rotated rectangle, order the corners from the top left clockwise, and
 * map them onto an upright image with a perspective warp. IoU stands apart from this path and
 * compares two polygons by area with Clipper.
 */
#include "Vision/OCR/CropByPolys.h"

#include <opencv2/imgproc.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "Vision/OCR/DBPostProcess.h"

namespace Pagemind::Common {

// The crops are all or nothing, so that crop i always belongs to polygon i. One polygon that
// yields no crop, or an exception from OpenCV, drops the crops already made.
std::vector<cv::Mat> CropByPolys::operator()(const cv::Mat& image, const std::vector<Polygon>& polygons) const
{
    if (image.empty())
        return {};
    std::vector<cv::Mat> crops;
    try {
        for (const auto& polygon : polygons) {
            cv::Mat crop = crop_mode == 0 ? GetMinAreaRectCrop(image, polygon) : GetPolyRectCrop(image, polygon);
            if (crop.empty())
                return {};
            crops.push_back(crop);
        }
    } catch (const std::exception&) {
        return {};
    }
    return crops;
}

cv::Mat CropByPolys::GetMinAreaRectCrop(const cv::Mat& image, const Polygon& polygon) const
{
    if (polygon.size() < 4)
        return {};
    return GetRotateCropImage(image, GetMinAreaRectPoints(polygon));
}

cv::Mat CropByPolys::GetPolyRectCrop(const cv::Mat& image, const Polygon& polygon) const
{
    if (polygon.size() < 4)
        return {};
    const Polygon box = GetMinAreaRectPoints(polygon);
    if (box.size() != 4)
        return {};
    return GetRotateCropImage(image, box);
}

Polygon CropByPolys::GetMinAreaRectPoints(const Polygon& polygon) const
{
    if (polygon.size() < 4)
        return {};
    const cv::RotatedRect rect = cv::minAreaRect(polygon);
    cv::Point2f corners[4];
    rect.points(corners);
    std::vector<cv::Point2f> c(corners, corners + 4);
    // OrderedCorners needs the two left corners first. Sorting equal x by y makes the order of an
    // upright rectangle's corners definite, where two of them share each x.
    std::sort(c.begin(), c.end(), [](const cv::Point2f& a, const cv::Point2f& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return OrderedCorners(c);
}

// The box must run top-left, top-right, bottom-right, bottom-left, to match the target corners one
// for one. Any other order would give a mirrored or turned crop.
cv::Mat CropByPolys::GetRotateCropImage(const cv::Mat& image, const Polygon& box) const
{
    if (box.size() != 4)
        return {};
    const auto distance = [](const cv::Point2f& a, const cv::Point2f& b) {
        return float(std::hypot(double(a.x - b.x), double(a.y - b.y)));
    };
    // The longer of two opposite edges sets the size, so neither edge is squeezed. A box under one
    // pixel wide or high truncates to 0 and gives no crop.
    const float width = std::max(distance(box[0], box[1]), distance(box[2], box[3]));
    const float height = std::max(distance(box[0], box[3]), distance(box[1], box[2]));
    if (int(width) <= 0 || int(height) <= 0)
        return {};
    const cv::Point2f target[4] = {{0, 0}, {width - 1, 0}, {width - 1, height - 1}, {0, height - 1}};
    const cv::Point2f source[4] = {box[0], box[1], box[2], box[3]};
    const cv::Mat m = cv::getPerspectiveTransform(source, target, cv::DECOMP_LU);
    cv::Mat warped;
    // Where the box reaches past the page, the page's edge pixels are repeated, so no dark border
    // appears beside the text.
    cv::warpPerspective(image, warped, m, cv::Size(int(width), int(height)), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    // A crop at least one and a half times as high as it is wide is taken as a vertical line and
    // laid on its side: 20 wide by 60 high becomes 60 by 20, while 40 by 50 stays.
    if (warped.rows != 0 && double(warped.rows) / double(warped.cols) >= 1.5)
        cv::rotate(warped, warped, cv::ROTATE_90_COUNTERCLOCKWISE);
    return warped;
}

namespace {

// Clipper works on integers, so coordinates are scaled by 10000 to keep four decimals. Areas
// therefore come out 1e8 times too large, which IoU divides away.
ClipperLib::Path clipperPath(const Polygon& polygon)
{
    ClipperLib::Path path;
    for (const auto& p : polygon)
        path.emplace_back(ClipperLib::cInt(std::round(double(p.x) * 10000)),
                          ClipperLib::cInt(std::round(double(p.y) * 10000)));
    return path;
}

double area(const ClipperLib::Paths& paths)
{
    double sum = 0;
    // The sign of Clipper's area depends on the direction of the outline, so the absolute value is
    // summed.
    for (const auto& path : paths)
        sum += std::fabs(ClipperLib::Area(path));
    return sum;
}

}  // namespace

// Two 10 by 10 squares shifted by 5 along x share 50 and cover 150 together, which gives 0.33. The
// non-zero fill rule makes the direction of either outline irrelevant, and a union of almost no
// area gives 0 and not a division by zero.
double CropByPolys::IoU(const Polygon& a, const Polygon& b)
{
    const auto combine = [&](ClipperLib::ClipType type) {
        ClipperLib::Clipper clipper;
        clipper.AddPath(clipperPath(a), ClipperLib::ptSubject, true);
        clipper.AddPath(clipperPath(b), ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return area(out) / 1e8;
    };
    const double intersection = combine(ClipperLib::ctIntersection);
    const double united = combine(ClipperLib::ctUnion);
    return united < 1e-8 ? 0.0 : intersection / united;
}

}  // namespace Pagemind::Common
