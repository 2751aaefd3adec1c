// Geometry tests, text direction, the union-find set and the clean-up of layout boxes.

#include "conversion/utils/nim_algorithm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "conversion/base/object_kinds.h"
#include "conversion/utils/numeric.h"

namespace nimbra::utils {

using namespace nimbra::base;

// Compares the extents across the reading direction: y for horizontal text, x otherwise. Extents
// that merely touch count as different lines. The relation is not transitive: A may match B and B
// match C while A and C do not match.
bool NIMAlgorithm::is_same_line(const Rect& a, const Rect& b, bool horizontal)
{
    const float a_lo = horizontal ? a.y0 : a.x0, a_hi = horizontal ? a.y1 : a.x1;
    const float b_lo = horizontal ? b.y0 : b.x0, b_hi = horizontal ? b.y1 : b.x1;
    if (b_lo >= a_hi || a_lo >= b_hi)
        return false;
    const float larger = std::max(a_hi - a_lo, b_hi - b_lo);
    const float a_centre = (a_lo + a_hi) * 0.5f, b_centre = (b_lo + b_hi) * 0.5f;
    // The permitted centre distance follows the larger extent: sizes 10 and 20 allow anything
    // below 11.
    return 0.55f * larger > std::fabs(a_centre - b_centre);
}

bool NIMAlgorithm::isEqual(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool NIMAlgorithm::isHorizontalOverlap(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                                       double tolerance)
{
    if (std::fabs(double(p1.y) - double(p2.y)) > 1e-6 || std::fabs(double(p3.y) - double(p4.y)) > 1e-6)
        return false;
    if (std::fabs(double(p1.y) - double(p3.y)) > tolerance)
        return false;
    // Tolerance widens the gap test as well: x ranges 0..10 and 12..20 meet at tolerance 2, since
    // 12 - 2 <= 10.
    return std::min(p3.x, p4.x) - tolerance <= std::max(p1.x, p2.x)
        && std::min(p1.x, p2.x) - tolerance <= std::max(p3.x, p4.x);
}

bool NIMAlgorithm::isVerticalOverlap(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                                     double tolerance)
{
    // Exchanging x and y turns vertical segments into horizontal ones, so both tests keep the same
    // rules.
    const auto swap = [](const Point& p) { return Point{p.y, p.x}; };
    return isHorizontalOverlap(swap(p1), swap(p2), swap(p3), swap(p4), tolerance);
}

bool NIMAlgorithm::isNearlyContainedOrOverlapped(const Rect& a, const Rect& b, double ratio)
{
    const int64_t left = truncate_to_int32(std::max(a.x0, b.x0));
    const int64_t top = truncate_to_int32(std::max(a.y0, b.y0));
    const int64_t right = truncate_to_int32(std::min(a.x1, b.x1));
    const int64_t bottom = truncate_to_int32(std::min(a.y1, b.y1));
    if (right <= left || bottom <= top)
        return false;
    const int64_t intersection = (right - left) * (bottom - top);
    const int64_t area_a = truncate_to_int32((a.x1 - a.x0) * (a.y1 - a.y0));
    const int64_t area_b = truncate_to_int32((b.x1 - b.x0) * (b.y1 - b.y0));
    const int64_t smaller = std::min(area_a, area_b);
    // A sliver can reach this point with no whole area: x from 0.9 to 1.1 truncates to 0..1, yet
    // its width is 0.2. It counts as contained, which also avoids dividing by zero.
    if (smaller == 0)
        return true;
    return double(intersection) / double(smaller) > ratio;
}

namespace {

struct Vec {
    double x;
    double y;
};

Vec difference(const Point& to, const Point& from)
{
    return {double(to.x - from.x), double(to.y - from.y)};
}

// Works on the cosine, so opposite directions count as parallel and the tolerance is not an angle:
// 0.01 admits about 8 degrees. A segment without length is parallel to nothing.
bool almost_parallel(const Vec& u, const Vec& v, double tolerance)
{
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (lu == 0 || lv == 0)
        return false;
    const double c = (u.x * v.x + u.y * v.y) / (lu * lv);
    return tolerance > std::fabs(std::fabs(c) - 1);
}

}  // namespace

bool NIMAlgorithm::isAlmostParallel(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                                    double tolerance)
{
    return almost_parallel(difference(p2, p1), difference(p4, p3), tolerance);
}

// Gives the share of p3-p4, not of p1-p2, that falls within the other segment, so swapping the
// segments can change the answer. Distance between the two lines plays no part.
double NIMAlgorithm::coveredRate(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double tolerance)
{
    const Vec u = difference(p2, p1), v = difference(p4, p3);
    const double length = std::hypot(u.x, u.y);
    if (length == 0 || std::hypot(v.x, v.y) == 0 || !almost_parallel(u, v, tolerance))
        return 0;
    const auto project = [&](const Point& p) {
        const Vec w = difference(p, p1);
        return (w.x * u.x + w.y * u.y) / length;
    };
    const double t3 = project(p3), t4 = project(p4);
    const double lo = std::min(t3, t4), hi = std::max(t3, t4);
    if (hi == lo)
        return 0;
    if (lo >= 0 && hi <= length)
        return 1;
    // With p1-p2 of length 10 and a projection from 8 to 12, the share is (10 - 8) / 4 = 0.5.
    // Disjoint ranges give a negative difference, which becomes 0.
    return std::max(0.0, (std::min(hi, length) - std::max(lo, 0.0)) / (hi - lo));
}

Orientation NIMAlgorithm::cal_text_span_orientation(const TextSpan& span, Orientation fallback)
{
    // The shape of a span says little about direction with fewer than two usable character boxes,
    // so the caller's fallback decides; it also decides for ratios from 0.3 to 2.
    const auto valid = std::count_if(span.chars.begin(), span.chars.end(), [](const Char& c) { return is_valid_rect(c.box); });
    if (valid < 2)
        return fallback;
    const float ratio = (span.rect.x1 - span.rect.x0) / (span.rect.y1 - span.rect.y0);
    if (ratio > 2)
        return kHorizontal;
    if (double(ratio) < 0.3)
        return kVertical;
    return fallback;
}

NIMAlgorithm::DisjointSet::DisjointSet(uint64_t count) : parents(count)
{
    for (uint64_t i = 0; i < count; ++i)
        parents[i] = i;
}

uint64_t NIMAlgorithm::DisjointSet::find(uint64_t element)
{
    uint64_t root = element;
    while (parents[root] != root)
        root = parents[root];
    // Second pass points every element on the path straight at the root. After join(0, 1) and
    // join(0, 2) the chain is 0, 1, 2; find(0) then stores 2 as the parent of 0.
    while (parents[element] != root) {
        const uint64_t next = parents[element];
        parents[element] = root;
        element = next;
    }
    return root;
}

// Roots are linked, not the elements themselves, so whole sets merge and no cycle can form. The
// root of b's set stands for both. Elements must be below the count given to the constructor.
void NIMAlgorithm::DisjointSet::join(uint64_t a, uint64_t b)
{
    const uint64_t root_a = find(a), root_b = find(b);
    if (root_a != root_b)
        parents[root_a] = root_b;
}

// Settles each overlapping pair by kind and score. A losing box is emptied rather than erased, so
// indexes and references stay valid during the loops; the emptied boxes go at the end. Pairs with
// a formula are left alone.
void NIMAlgorithm::object_unique(std::vector<Object>& boxes)
{
    const size_t n = boxes.size();
    for (size_t i = 0; i < n; ++i) {
        Object& a = boxes[i];
        for (size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            Object& b = boxes[j];
            if (!is_valid_rect(b.position))
                continue;
            // These are references: once a text box has grown by a union, the remaining boxes are
            // tested against the larger area.
            const Rect &pa = a.position, &pb = b.position;
            if (!(pb.x0 < pa.x1 && pa.x0 < pb.x1 && pb.y0 < pa.y1 && pa.y0 < pb.y1))
                continue;
            if (a.type == kFormula || b.type == kFormula)
                continue;
            const bool a_text = is_text_kind(a.type), b_text = is_text_kind(b.type);
            if (!a_text && !b_text) {
                if (b.score > a.score) {
                    a.position = Rect{};
                    break;
                }
                b.position = Rect{};
            } else if (a_text && b_text) {
                // Text loses nothing on overlap: the higher score survives and takes in the
                // other's area. On equal scores the box of the outer loop stays.
                if (b.score > a.score) {
                    b.position.union_rect(a.position, false);
                    a.position = Rect{};
                    break;
                }
                a.position.union_rect(b.position, false);
                b.position = Rect{};
            } else if (a_text) {
                // Text over a figure is kept together with it; any other non-text kind displaces
                // the text. The branch below applies the same rule with the roles reversed.
                if (b.type != kFigure)
                    a.position = Rect{};
                break;
            } else {
                if (a.type == kFigure)
                    break;
                b.position = Rect{};
            }
        }
    }
    std::erase_if(boxes, [](const Object& box) { return !is_valid_rect(box.position); });
}

}  // namespace nimbra::utils
