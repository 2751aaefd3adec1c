/*
 * Builds small path objects from coordinates and reduces paths to points or areas that tests can
 * compare. Rectangles and stroked pieces both take their commands from one polyline builder and
 * then gain bounds. On the other side, mutool's trace text is scanned tag by tag into points,
 * while our own command list is reduced to the same shape, so the two can be matched one to one.
 */
#include "PathFixtures.h"

#include "conversion/paths/pdf_path.h"
#include "support/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace orlo::test {

using nimbra::base::PathCommand;

PathObject polyline(std::initializer_list<float> xy, bool close)
{
    PathObject path;
    const float* v = xy.begin();
    // A trailing odd value is dropped, and an empty list gives no move or line.
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        path.commands.push_back({i == 0 ? nimbra::base::kMoveTo : nimbra::base::kLineTo, {v[i], v[i + 1]}});
    if (close)
        path.commands.push_back({nimbra::base::kClosePath, {}});
    return path;
}

PathObject rectangle(float x, float y, float w, float h)
{
    PathObject path = polyline({x, y, x + w, y, x + w, y + h, x, y + h, x, y}, true);
    path.rect = {x, y, x + w, y + h};
    return path;
}

PathObject piece(float x0, float y0, float x1, float y1, float width)
{
    PathObject path = polyline({x0, y0, x1, y1});
    path.stroke_enabled = true;
    path.stroke_width = width;
    // Bounds grow by half the width only across an upright or level piece: (10, 20) to (10, 80) at
    // width 1.5 spans x 9.25 to 10.75 and y 20 to 80. Slanted pieces do not grow; equal points
    // grow both ways.
    float h = width / 2;
    path.rect = {std::min(x0, x1) - (x0 == x1 ? h : 0), std::min(y0, y1) - (y0 == y1 ? h : 0),
                 std::max(x0, x1) + (x0 == x1 ? h : 0), std::max(y0, y1) + (y0 == y1 ? h : 0)};
    nimbra::base::PDFPath::differentiate_path_object(path);
    return path;
}

namespace {

float attribute(const std::string& element, const std::string& name)
{
    size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos)
        return 0;
    return (float)readDecimal(element.c_str() + at + name.size() + 3);
}

}  // namespace

std::vector<std::vector<Point>> tracePaths(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"mutool", "draw", "-q", "-F", "trace", "-o", "-", pdf.string(), "1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::vector<Point>> paths;
    const std::string& t = r.output;
    for (size_t at = t.find('<'); at != std::string::npos; at = t.find('<', at + 1)) {
        if (t.compare(at, 11, "<fill_path ") != 0 && t.compare(at, 13, "<stroke_path ") != 0)
            continue;
        // The opening tag has a space after its name, so the first "_path>" belongs to the closing
        // tag and the element holds its children.
        size_t end = t.find("_path>", at);
        std::string element = t.substr(at, end - at);
        size_t tr = element.find("transform=\"");
        float m[6] = {1, 0, 0, 1, 0, 0};
        const char* p = element.c_str() + tr + 11;
        for (float& v : m)
            v = (float)readDecimal(p, &p);
        std::vector<Point> points;
        for (size_t c = element.find('<', 1); c != std::string::npos; c = element.find('<', c + 1)) {
            if (element.compare(c, 8, "<moveto ") != 0 && element.compare(c, 8, "<lineto ") != 0)
                continue;
            std::string child = element.substr(c, element.find('>', c) - c);
            float x = attribute(child, "x"), y = attribute(child, "y");
            points.push_back({m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]});
        }
        paths.push_back(std::move(points));
        at = end;
    }
    return paths;
}

std::vector<Point> pathPoints(const PathObject& path)
{
    std::vector<Point> points;
    size_t start = 0;
    for (const PathCommand& c : path.commands) {
        if (c.kind == nimbra::base::kMoveTo) {
            start = points.size();
            points.push_back({c.values[0], c.values[1]});
        } else if (c.kind == nimbra::base::kLineTo) {
            points.push_back({c.values[0], c.values[1]});
        } else if (c.kind == nimbra::base::kClosePath && points.size() > start + 1 &&
                   points.back().x == points[start].x && points.back().y == points[start].y) {
            // A rectangle's five points become four here. The comparison is exact, and a lone move
            // is kept, since a subpath needs two points before one can go.
            points.pop_back();
        }
    }
    return points;
}

double enclosedArea(const PathObject& path)
{
    double total = 0;
    std::vector<Point> polygon;
    auto flush = [&] {
        // Shoelace sum with the sign kept per polygon: a hole wound the other way subtracts, so
        // the absolute value may be taken only at the end.
        double a = 0;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % polygon.size()];
            a += (double)p.x * q.y - (double)q.x * p.y;
        }
        total += a / 2;
        polygon.clear();
    };
    for (const PathCommand& c : path.commands) {
        if (c.kind == nimbra::base::kMoveTo)
            flush();
        if (c.kind == nimbra::base::kMoveTo || c.kind == nimbra::base::kLineTo)
            polygon.push_back({c.values[0], c.values[1]});
    }
    // No move follows the last polygon, so it is added here.
    flush();
    return std::fabs(total);
}

}  // namespace orlo::test
