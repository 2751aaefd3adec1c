// Cropping, the dominant colour of a cell and the background under text strokes.

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>

#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/numeric.h"

namespace nimbra::utils {

using namespace nimbra::base;

// The far edges are clipped to the picture, while a negative start is refused: x from 10 to 30 in
// a picture 25 wide gives a width of 15. A start beyond the picture leaves no width and returns an
// empty Mat.
cv::Mat NimCVUtils::image_crop(const cv::Mat& picture, const Rect& r)
{
    if (r.x0 == r.x1 || r.y1 <= r.y0 || r.x1 <= r.x0 || r.y0 == r.y1 || std::min(r.x0, r.x1) < 0 || r.y0 < 0
        || picture.empty())
        return {};
    const int x = std::max(truncate_to_int32(r.x0), 0);
    const int y = std::max(truncate_to_int32(r.y0), 0);
    const int width = std::max(std::min(picture.cols, truncate_to_int32(r.x1)) - x, 0);
    const int height = std::max(std::min(picture.rows, truncate_to_int32(r.y1)) - y, 0);
    if (width == 0 || height == 0)
        return {};
    // The clone gives the crop its own pixels; without it, writing to the crop would change the
    // source picture.
    return picture(cv::Rect(x, y, width, height)).clone();
}

// Takes the largest of four k-means clusters in HSV space, with shortcuts for tiny, grey and
// single-coloured pictures. The result lists red first, the reverse of the Mat's order, and its
// last component is 0 on each path.
Color NimCVUtils::get_main_color(const cv::Mat& picture)
{
    Color none{0, 0, 0, 0};
    if (picture.empty() || picture.depth() != CV_8U)
        return none;
    const int pixels = picture.rows * picture.cols;
    if (pixels < 4 || picture.channels() < 3) {
        // Too small to form four clusters, or without colour: the mean colour.
        const cv::Scalar mean = cv::mean(picture);
        if (picture.channels() < 3)
            return Color{uint32_t(mean[0] + 0.5), uint32_t(mean[0] + 0.5), uint32_t(mean[0] + 0.5), 0};
        return Color{uint32_t(mean[2] + 0.5), uint32_t(mean[1] + 0.5), uint32_t(mean[0] + 0.5), 0};
    }
    cv::Mat bgr, hsv;
    if (picture.channels() == 4)
        cv::cvtColor(picture, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = picture;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    // One colour throughout (most cells of the rendered rulings): every cluster is that colour,
    // so the clustering would give it back; it is taken as it is, the same round trip through HSV.
    const cv::Vec3b first = hsv.at<cv::Vec3b>(0, 0);
    bool uniform = true;
    for (int y = 0; uniform && y < hsv.rows; ++y) {
        const cv::Vec3b* row = hsv.ptr<cv::Vec3b>(y);
        for (int x = 0; x < hsv.cols; ++x) {
            if (row[x] != first) {
                uniform = false;
                break;
            }
        }
    }
    if (uniform) {
        cv::Mat one(1, 1, CV_8UC3, cv::Scalar(first[0], first[1], first[2])), back;
        cv::cvtColor(one, back, cv::COLOR_HSV2BGR);
        const cv::Vec3b c = back.at<cv::Vec3b>(0, 0);
        return Color{c[2], c[1], c[0], 0};
    }
    cv::Mat samples;
    // One row per pixel and one column per HSV component is the float layout kmeans requires. The
    // reshape needs continuous memory, which hsv has as a fresh cvtColor output.
    hsv.reshape(1, pixels).convertTo(samples, CV_32F);

    // Reseeded for every call, so one cell's colour comes out the same each time.
    cv::theRNG().state = 0x12345678;
    cv::Mat labels, centres;
    // Four attempts are made and the most compact is kept; each stops after 10 iterations or once
    // the centres move by no more than 1.
    cv::kmeans(samples, 4, labels, cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 1.0), 4,
               cv::KMEANS_PP_CENTERS, centres);
    std::vector<int> counts(4, 0);
    for (int i = 0; i < labels.rows; ++i)
        ++counts[std::clamp(labels.at<int>(i), 0, 3)];
    double largest = 0;
    for (int count : counts)
        largest = std::max(largest, double(count) / pixels);

    Color result = none;
    for (int k = 0; k < 4; ++k) {
        // Exact comparison works because largest came from the same division. On a tie the later
        // cluster overwrites the earlier: counts of 40, 40, 10 and 10 return cluster 1.
        if (double(counts[k]) / pixels != largest)
            continue;
        cv::Mat one(1, 1, CV_8UC3);
        // The cast to int drops the fraction of a centre, so 119.8 becomes 119.
        one.at<cv::Vec3b>(0, 0) = cv::Vec3b(cv::saturate_cast<uchar>(int(centres.at<float>(k, 0))),
                                            cv::saturate_cast<uchar>(int(centres.at<float>(k, 1))),
                                            cv::saturate_cast<uchar>(int(centres.at<float>(k, 2))));
        cv::Mat back;
        cv::cvtColor(one, back, cv::COLOR_HSV2BGR);
        const cv::Vec3b c = back.at<cv::Vec3b>(0, 0);
        result = Color{c[2], c[1], c[0], 0};
    }
    return result;
}

// With no rectangles the returned Mat shares the input's pixels; otherwise it is a separate
// picture, and four channels come back as three because bilateralFilter and inpaint do not take
// alpha.
cv::Mat NimCVUtils::extract_background(const cv::Mat& picture, const std::vector<Rect>& rects)
{
    if (picture.empty() || rects.empty())
        return picture;
    cv::Mat result;
    if (picture.channels() == 4)
        cv::cvtColor(picture, result, cv::COLOR_BGRA2BGR);
    else
        result = picture.clone();

    // One side of a grown region: start 5 before the rectangle, 10 longer, inside the picture.
    const auto grown = [](float lo, float hi, int limit, int& start, int& length) {
        // For a side from 20 to 50 the start is 15 and the length 40, so it ends at 55, 5 past the
        // rectangle.
        const int at = truncate_to_int32(std::max(lo, 0.0f));
        start = at < 5 ? 0 : at - 5;
        length = truncate_to_int32(hi - lo) + 10;
        // The cut to the picture's limit matters because taking a region that reaches outside a
        // Mat throws. With a limit of 45, the length of 40 from start 15 becomes 30.
        length = std::min(length, limit - start);
    };
    for (const Rect& r : rects) {
        int x, y, width, height;
        grown(r.x0, r.x1, result.cols, x, width);
        grown(r.y0, r.y1, result.rows, y, height);
        if (width <= 0 || height <= 0 || x >= result.cols || y >= result.rows)
            continue;
        // This is a view into result, so a later rectangle that overlaps an earlier one works on
        // pixels already filled.
        cv::Mat region = result(cv::Rect(x, y, width, height));
        cv::Mat smooth, grey, mask;
        // The filter cannot work in place, hence the separate output; a diameter of 0 lets it
        // derive its size from the spatial sigma of 10.
        cv::bilateralFilter(region, smooth, 0, 100, 10);
        if (smooth.channels() == 3)
            cv::cvtColor(smooth, grey, cv::COLOR_BGR2GRAY);
        else
            grey = smooth;
        // On the inverted grey, the mask marks pixels darker than their local mean by more than 2
        // levels, which picks out dark strokes on a lighter ground.
        cv::adaptiveThreshold(255 - grey, mask, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 11, -2);
        // The mask grows with the region's height, with 6 as the least: a height of 40 gives 8, 35
        // gives 7 and 30 gives 6. Widening covers the soft edges of strokes, whose colour would
        // otherwise bleed into the fill.
        int k = height / 5;
        if (k < 7)
            k = 6;
        cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k)));
        cv::Mat painted;
        cv::inpaint(region, mask, painted, 3, cv::INPAINT_TELEA);
        // Size and type match, so copyTo writes through the view into result; assigning painted to
        // region would only rebind the header.
        painted.copyTo(region);
    }
    return result;
}

}  // namespace nimbra::utils
