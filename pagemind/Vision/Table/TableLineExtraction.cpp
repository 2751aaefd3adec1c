/*
 * Finds the ruling lines of a table image and draws them as a clean black-on-white picture.
 * GetLinesFromTable thresholds the image, keeps long strokes per direction, detects segments in
 * them with a Hough transform and has Combine join the pieces into straight lines. Rows are found
 * first, because a column line is kept only if it meets one of them. Large images are processed at
 * 960 x 960, so text boxes are scaled down to match and the lines scaled back up before
 * normalising and drawing.
 */
#include "Vision/Table/TableLineExtraction.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Vision/Table/TableLineUtils.h"

namespace Pagemind::Vision::TableRec::util {

namespace {

constexpr int kLargeSide = 1440;
// The scaling back to image size uses a literal 960 that has to stay equal to this.
constexpr int kWorkingSide = 960;

void HoughSegments(const cv::Mat& mask, std::vector<cv::Vec4f>& segments)
{
    std::vector<cv::Vec4i> found;
    // One pixel and one degree of resolution, at least 10 votes, segments of at least 10 px, and
    // gaps of up to 10 px bridged.
    cv::HoughLinesP(mask, found, 1, CV_PI / 180, 10, 10, 10);
    // The caller reuses one buffer for both directions, so the previous direction's segments have
    // to go.
    segments.clear();
    for (const auto& s : found)
        segments.emplace_back(static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2]),
                              static_cast<float>(s[3]));
}

// A horizontal segment running through a text box that reaches 3 px above and below it and is
// wide compared with it: an underline or a stroke of the text, not a rule.
bool RunsThroughBox(int x1, int y1, int x2, const TextBox& box)
{
    // The box holds x, y pairs; the right edge is read from the second point and the bottom from
    // the third.
    const int L = box[0], T = box[1], R = box[2], B = box[5];
    // The four cases are box inside segment, segment inside box, and box overhanging on the right
    // or on the left. The width test spares long rules: a 200 px segment is dropped only for a box
    // wider than 60 px.
    const bool meets = (L >= x1 && R <= x2) || (L <= x1 && R >= x2) || (x1 < L && L <= x2 && R >= x2) ||
                       (L <= x1 && x1 <= R && R <= x2);
    return meets && T <= y1 - 3 && B >= y1 + 3 && static_cast<double>(R - L) > 0.3 * (x2 - x1);
}

// Joins segments along one axis. `along` and `across` pick a segment's coordinates; the
// joined line is built by `make`.
struct Axis {
    int joinGap;    // largest gap along the line that still joins
    int keepScan;   // across-distance up to which earlier lines are looked at
    bool average;   // the joined position is the average (rows) or the smaller (columns)
};

std::vector<base::line> Combine(std::vector<cv::Vec4f>& segments, bool horizontal, const Axis& axis)
{
    // Indices: a = along-axis coordinates, c = across-axis.
    const int a1 = horizontal ? 0 : 1, c1 = horizontal ? 1 : 0, a2 = horizontal ? 2 : 3, c2 = horizontal ? 3 : 2;
    // Pieces shorter than 5 px along the line's own direction are noise here, and strokes running
    // across it fall out as well.
    std::erase_if(segments, [&](const cv::Vec4f& s) { return std::fabs(s[a1] - s[a2]) < 5; });
    // Sorting by position across the line lets the scan below start at the newest joined line and
    // stop once the distance grows too large.
    std::stable_sort(segments.begin(), segments.end(), [&](const cv::Vec4f& p, const cv::Vec4f& q) {
        return p[c1] < q[c1] || (p[c1] == q[c1] && p[a1] < q[a1]);
    });

    struct Joined {
        int across, from, to;
    };
    std::vector<Joined> out;
    for (const auto& s : segments) {
        const int sa1 = static_cast<int>(s[a1]), sc1 = static_cast<int>(s[c1]);
        const int sa2 = static_cast<int>(s[a2]), sc2 = static_cast<int>(s[c2]);
        if (sa1 == 0 && sc1 == 0 && sa2 == 0 && sc2 == 0)
            continue;
        // A segment that drifts 3 px or more across its direction is too slanted to be a rule.
        if (std::abs(std::min(sc1, sc2) - std::max(sc1, sc2)) >= 3)
            continue;
        Joined candidate{std::max(sc1, sc2), std::min(sa1, sa2), std::max(sa1, sa2)};
        if (out.empty()) {
            out.push_back(candidate);
            continue;
        }
        // Searches backwards for a line to join. It ends because each join shortens the list and
        // each step back lowers k.
        int k = static_cast<int>(out.size()) - 1;
        while (true) {
            const Joined c = out[k];
            const int d = std::abs(c.across - candidate.across);
            if (d > 15) {
                out.push_back(candidate);
                break;
            }
            // Overlap with a tolerance. For rows, 0-50 at y 100 and 65-120 at y 102 join, since 65
            // - 20 <= 50, and give 0-120 at y 101. Parallel lines up to 15 px apart merge in the
            // same way.
            if (std::max(candidate.from, c.from) - axis.joinGap <= std::min(candidate.to, c.to)) {
                candidate.from = std::min(candidate.from, c.from);
                candidate.to = std::max(candidate.to, c.to);
                candidate.across = axis.average ? (c.across + candidate.across) / 2 : std::min(c.across, candidate.across);
                out.erase(out.begin() + k);
                if (out.empty()) {
                    out.push_back(candidate);
                    break;
                }
                // The longer candidate may now reach lines it was compared with before, so the
                // scan starts again from the end.
                k = static_cast<int>(out.size()) - 1;
                continue;
            }
            // No join, but the line is close: an earlier one at nearly the same position may still
            // fit. Beyond keepScan the candidate becomes a line of its own.
            if (d <= axis.keepScan) {
                if (k == 0) {
                    out.push_back(candidate);
                    break;
                }
                --k;
                continue;
            }
            out.push_back(candidate);
            break;
        }
    }
    std::vector<base::line> lines;
    lines.reserve(out.size());
    for (const auto& j : out) {
        // Both ends get the same across value, so each line leaves here exactly horizontal or
        // vertical.
        if (horizontal)
            lines.push_back({j.from, j.across, j.to, j.across});
        else
            lines.push_back({j.across, j.from, j.across, j.to});
    }
    return lines;
}

void ScaleLines(std::vector<base::line>& lines, double sx, double sy)
{
    for (auto& l : lines) {
        l.x1 = static_cast<int32_t>(l.x1 * sx);
        l.x2 = static_cast<int32_t>(l.x2 * sx);
        l.y1 = static_cast<int32_t>(l.y1 * sy);
        l.y2 = static_cast<int32_t>(l.y2 * sy);
    }
}

}  // namespace

int LineKernelDivisor(int cols, int rows)
{
    const int longSide = std::max(cols, rows);
    const int shortSide = std::min(cols, rows);
    if (longSide < 640)
        return 5;
    const double ratio = static_cast<double>(longSide) / shortSide;
    if (ratio > 2.5)
        return 10;
    if (ratio <= 1.35)
        return 30;
    // Between the two limits the divisor falls as the image gets longer: 1000 x 500 has ratio 2
    // and gives 15, so strokes need 66 px across or 33 px down.
    return static_cast<int>(30 / ratio);
}

std::vector<base::line> SortAndCombinaHorizonLines(std::vector<cv::Vec4f>& segments)
{
    // Rows bridge gaps of up to 20 px and take the average position.
    return Combine(segments, true, {20, 10, true});
}

std::vector<base::line> SortAndCombinaVerticalLines(std::vector<cv::Vec4f>& segments)
{
    // Columns bridge only 5 px and take the leftmost position.
    return Combine(segments, false, {5, 5, false});
}

TableLines GetLinesFromTable(cv::Mat& image, cv::Mat& line_image, const std::vector<TextBox>& boxes, bool normalize)
{
    TableLines result;
    if (image.empty())
        return result;
    cv::Mat working = image.clone();
    const bool reduced = image.rows > kLargeSide && image.cols > kLargeSide;
    if (reduced)
        cv::resize(image, working, cv::Size(kWorkingSide, kWorkingSide), 0, 0, cv::INTER_LINEAR);
    if (working.type() == CV_8UC4)
        cv::cvtColor(working, working, cv::COLOR_BGRA2BGR);
    cv::Mat grey;
    cv::cvtColor(working, grey, cv::COLOR_BGR2GRAY);
    cv::Mat thresholded;
    cv::adaptiveThreshold(~grey, thresholded, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 11, -2);

    // Uses the original size on purpose: the reduced image is square and would give 30 whatever
    // the table's proportions. A 4000 x 1600 table gives 12, hence a bar of 960 / 12 = 80 px.
    const int divisor = LineKernelDivisor(image.cols, image.rows);
    const int horizontalLength = thresholded.cols / divisor;
    const int verticalLength = thresholded.rows / divisor;
    // Both early returns leave line_image untouched.
    if (horizontalLength == 0 || verticalLength == 0)
        return result;
    auto open = [&](cv::Size size) {
        cv::Mat mask = thresholded.clone();
        const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, size);
        // Erosion removes runs shorter than the bar, and dilation brings the surviving ones back
        // to their length.
        cv::erode(mask, mask, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        cv::dilate(mask, mask, element, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        return mask;
    };
    const cv::Mat horizontalMask = open(cv::Size(horizontalLength, 1));
    const cv::Mat verticalMask = open(cv::Size(1, verticalLength));

    std::vector<cv::Vec4f> segments;
    segments.reserve(100);
    HoughSegments(horizontalMask, segments);
    if (!boxes.empty()) {
        // The segments are in working pixels: a reduced image's boxes are brought there first.
        std::vector<TextBox> working_boxes = boxes;
        if (reduced) {
            const double sx = kWorkingSide / static_cast<double>(image.cols);
            const double sy = kWorkingSide / static_cast<double>(image.rows);
            for (auto& box : working_boxes) {
                for (size_t i = 0; i < box.size(); i += 2) {
                    box[i] = static_cast<int>(box[i] * sx);
                    box[i + 1] = static_cast<int>(box[i + 1] * sy);
                }
            }
        }
        // Has to run before the joining, which would merge an underline into a nearby rule.
        std::erase_if(segments, [&](const cv::Vec4f& s) {
            const int x1 = static_cast<int>(s[0]), y1 = static_cast<int>(s[1]), x2 = static_cast<int>(s[2]);
            return std::any_of(working_boxes.begin(), working_boxes.end(),
                               [&](const TextBox& box) { return RunsThroughBox(x1, y1, x2, box); });
        });
    }
    result.first = SortAndCombinaHorizonLines(segments);
    HoughSegments(verticalMask, segments);
    std::vector<base::line> vertical = SortAndCombinaVerticalLines(segments);

    for (const auto& v : vertical) {
        const bool meets = std::any_of(result.first.begin(), result.first.end(), [&](const base::line& h) {
            // The column must cross the row within both extents, with no tolerance, so strokes
            // standing free of any row are left out.
            return v.y1 <= h.y1 && h.y1 <= v.y2 && h.x1 <= v.x1 && v.x2 <= h.x2;
        });
        if (meets)
            result.second.push_back(v);
    }
    if (reduced) {
        // Done after the crossing test, while rows and columns still share working pixels, and
        // before drawing, which uses original pixels.
        ScaleLines(result.first, image.cols / 960.0, image.rows / 960.0);
        ScaleLines(result.second, image.cols / 960.0, image.rows / 960.0);
    }
    if (normalize)
        NormalizeTableLines(result.first, result.second);

    cv::Mat drawn(image.rows, image.cols, CV_8UC3, cv::Scalar(255, 255, 255));
    for (const auto* lines : {&result.first, &result.second}) {
        for (const auto& l : *lines)
            cv::line(drawn, cv::Point(l.x1, l.y1), cv::Point(l.x2, l.y2), cv::Scalar(0, 0, 0), 1, cv::LINE_8, 0);
    }
    line_image = drawn.clone();
    return result;
}

void DrawTableBorder(cv::Mat& image, int thickness, int c1, int c2, int c3)
{
    // The colour is passed in reverse, so on a BGR image c1 is red, c2 green and c3 blue.
    cv::rectangle(image, cv::Rect(0, 0, image.cols, image.rows), cv::Scalar(c3, c2, c1), thickness, cv::LINE_8, 0);
}

cv::Mat ImageResize(const cv::Mat& image, int width, int height)
{
    // cv::resize raises an error on an empty source, so an empty image is answered with an empty
    // one.
    if (image.empty())
        return {};
    cv::Mat resized;
    cv::resize(image, resized, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return resized;
}

void RevertOriginalLinePosition(int width, int height, std::vector<base::line>& lines)
{
    // For lines still in 960 x 960 coordinates. GetLinesFromTable has already scaled its result,
    // and a second pass would enlarge it again.
    ScaleLines(lines, width / 960.0, height / 960.0);
}

}  // namespace Pagemind::Vision::TableRec::util
