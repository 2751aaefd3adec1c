// A path's outline intersected with its clip, on 64-bit integer polygons at a hundredth of a
// point (two decimals), curves flattened into 50 pieces each.

#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_detail.h"

#include <clipper.hpp>

#include <cmath>

namespace nimbra::base {

using namespace path_detail;

namespace {

constexpr double kScale = 100.0;  // two decimals
constexpr int kCurvePieces = 50;

struct PointD {
    double x;
    double y;
};
using PolygonD = std::vector<PointD>;

// Evaluates the curve at t = 1/50 up to 50/50. The start is left out because the polygon normally
// ends with it already. At t = 1 the first three weights are 0, so the last sample is exactly p3
// and the next command continues from there.
std::vector<PointD> sample_cubic_bezier_to_path_d(PointD p0, PointD p1, PointD p2, PointD p3)
{
    std::vector<PointD> out;
    out.reserve(kCurvePieces);
    for (int i = 1; i <= kCurvePieces; ++i) {
        double t = (double)i / kCurvePieces, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return out;
}

// Builds one polygon per subpath: a later move hands over the polygon so far, and the last one is
// handed over after the loop, so an empty command list still gives one empty polygon.
std::vector<PolygonD> polygons_of(const std::vector<PathCommand>& commands)
{
    std::vector<PolygonD> out;
    PolygonD current;
    bool first_move = true;
    for (const PathCommand& c : commands) {
        switch (c.kind) {
        case kMoveTo:
            if (!first_move)
                out.push_back(std::move(current));
            first_move = false;
            current = {{c.values[0], c.values[1]}};
            break;
        case kLineTo:
            current.push_back({c.values[0], c.values[1]});
            break;
        case kCurveTo: {
            // A curve before any point starts from the origin of its first control point.
            PointD start = current.empty() ? PointD{c.values[0], c.values[1]} : current.back();
            auto samples = sample_cubic_bezier_to_path_d(start, {c.values[0], c.values[1]}, {c.values[2], c.values[3]},
                                                         {c.values[4], c.values[5]});
            current.insert(current.end(), samples.begin(), samples.end());
            break;
        }
        case kClosePath:
            // The start point is repeated and the polygon stays current, so a line after a close
            // continues from the subpath's start.
            if (!current.empty())
                current.push_back(current.front());
            break;
        default:
            break;
        }
    }
    out.push_back(std::move(current));
    return out;
}

// Rounds to the nearest hundredth: 12.346 becomes 1235 and comes back as 12.35.
ClipperLib::Paths to_integer(const std::vector<PolygonD>& polygons)
{
    ClipperLib::Paths out;
    out.reserve(polygons.size());
    for (const PolygonD& polygon : polygons) {
        ClipperLib::Path path;
        path.reserve(polygon.size());
        for (const PointD& p : polygon)
            path.emplace_back((ClipperLib::cInt)std::llround(p.x * kScale), (ClipperLib::cInt)std::llround(p.y * kScale));
        out.push_back(std::move(path));
    }
    return out;
}

// Must hold before to_integer: llround has no defined result for NaN or infinity, and 1e12 becomes
// 1e14 after scaling, which fits in 64 bits. Curve samples are weighted averages of the checked
// points, so they keep to the limit too.
bool finite_commands(const std::vector<PathCommand>& commands)
{
    for (const PathCommand& c : commands)
        for (float v : c.values)
            if (!std::isfinite(v) || std::fabs(v) > 1e12f)
                return false;
    return true;
}

}  // namespace

PathObject PDFPath::get_clipped_path_object(const PathObject& path)
{
    PathObject out;
    out.kind = path.kind;
    out.stroke_enabled = path.stroke_enabled;
    out.stroke_color = path.stroke_color;
    out.stroke_width = path.stroke_width;
    out.fill_enabled = path.fill_enabled;
    out.fill_color = path.fill_color;
    out.even_odd = path.even_odd;
    // A path without a clip also comes back without commands, not as its unclipped outline.
    if (path.clip_paths.empty() || !finite_commands(path.commands) || !finite_commands(path.clip_paths[0].commands))
        return out;

    ClipperLib::Clipper clipper;
    // Both inputs are added as closed polygons, so a subpath that encloses no area, such as a
    // two-point line, leaves nothing in the result.
    clipper.AddPaths(to_integer(polygons_of(path.commands)), ClipperLib::ptSubject, true);
    clipper.AddPaths(to_integer(polygons_of(path.clip_paths[0].commands)), ClipperLib::ptClip, true);
    // The fill rule of the path is applied to the clip as well.
    ClipperLib::PolyFillType rule = path.even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctIntersection, solution, rule, rule);

    for (const ClipperLib::Path& polygon : solution) {
        if (polygon.empty())
            continue;
        // Each result polygon becomes a move and lines without a close, so four corners give four
        // commands and the last edge is implied.
        for (size_t i = 0; i < polygon.size(); ++i) {
            float x = (float)(polygon[i].X / kScale), y = (float)(polygon[i].Y / kScale);
            out.commands.push_back(i == 0 ? move_to(x, y) : line_to(x, y));
        }
    }
    differentiate_path_object(out);
    if (!out.commands.empty())
        out.rect = points_rect(out);
    return out;
}

}  // namespace nimbra::base
