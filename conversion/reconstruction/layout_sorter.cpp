/*
 * Works out reading order from rectangles alone, by cutting at white space. FindYGap and FindXGap
 * build a tree whose levels alternate between bands and columns, with the objects held in its
 * leaves. ConvertToSortedObjects walks that tree and orders each leaf through AugmentXYCut, which
 * gets the positions from XYCut. layout_sort runs the whole chain for page objects and carries the
 * order back to them by matching rectangles. FindGap decides where white space is wide enough to
 * separate two groups in the tree, while XYCut accepts a gap of any width.
 */
#include "conversion/reconstruction/layout_sorter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "conversion/utils/merge_sort.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;

// The comparison is strict: starts 9.9 apart count as aligned, starts 10 apart do not. This is a
// mutable global read at each comparison, so it must not change while a sort is running.
float faultTolerance = 10.0f;

namespace {

// One NaN or infinite coordinate rejects the whole rectangle. NaN compares false with everything,
// which would upset the sorts and the gap tests.
bool finite_rect(const Rect& r)
{
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

std::vector<Object> finite_only(const std::vector<Object>& objects)
{
    std::vector<Object> kept;
    kept.reserve(objects.size());
    for (const Object& o : objects)
        if (finite_rect(o.position))
            kept.push_back(o);
    return kept;
}

Span extent(const Object& o, bool along_y)
{
    return along_y ? Span{o.position.y0, o.position.y1} : Span{o.position.x0, o.position.x1};
}

void grow(Rect& r, const Rect& by)
{
    r.x0 = std::min(r.x0, by.x0);
    r.y0 = std::min(r.y0, by.y0);
    r.x1 = std::max(r.x1, by.x1);
    r.y1 = std::max(r.y1, by.y1);
}

// The gap tree under `root` for `objects`, bands first when `along_y`. Each task holds the
// objects of one node; the objects of sibling tasks partition their parent's, so the stack never
// holds more than the input.
SortNode build_gap_tree(std::vector<Object> objects, int min_gap, bool along_y)
{
    SortNode root;
    struct Task {
        SortNode* node;
        std::vector<Object> objects;
        bool along_y;
    };
    std::vector<Task> stack;
    stack.push_back({&root, std::move(objects), along_y});
    while (!stack.empty()) {
        Task task = std::move(stack.back());
        stack.pop_back();
        std::vector<Span> extents;
        extents.reserve(task.objects.size());
        for (const Object& o : task.objects)
            extents.push_back(extent(o, task.along_y));
        // FindGap sorts and merges `extents` in place, so its entries no longer line up with
        // `task.objects`. Membership is therefore worked out again from the rectangles below.
        const std::vector<Span> bands = FindGap(extents, min_gap);
        if (bands.empty())
            continue;
        std::vector<std::vector<Object>> members(bands.size());
        bool splits = bands.size() > 1;
        if (splits) {
            for (size_t b = 0; b < bands.size(); ++b) {
                for (const Object& o : task.objects) {
                    const Span e = extent(o, task.along_y);
                    if (!(e.first > bands[b].second) && !(e.second < bands[b].first))
                        members[b].push_back(o);
                }
                // An inverted rectangle can meet every band; a child as large as its parent
                // would never end, so such a group stays a leaf.
                if (members[b].size() >= task.objects.size())
                    splits = false;
            }
        }
        // A single band means no gap wider than `min_gap` on this axis. The node then becomes a
        // leaf at once; the other axis is not tried.
        if (!splits) {
            for (const Object& o : task.objects) {
                const Span e = extent(o, task.along_y);
                if (!(e.first > bands.back().second) && !(e.second < bands.front().first))
                    task.node->objects.push_back(o);
            }
            continue;
        }
        // All children are created before a pointer to one is taken. This vector is not resized
        // again while the tree is built, so the node pointers held by the tasks stay valid.
        task.node->children.resize(bands.size());
        // Each child is cut on the other axis next, and holds fewer objects than its parent, which
        // is what makes the loop end.
        for (size_t b = bands.size(); b-- > 0;)
            stack.push_back({&task.node->children[b], std::move(members[b]), !task.along_y});
    }
    return root;
}

}  // namespace

SortNode::~SortNode()
{
    // Deep trees are taken apart level by level instead of by nested destructors.
    std::vector<SortNode> pending = std::move(children);
    while (!pending.empty()) {
        SortNode node = std::move(pending.back());
        pending.pop_back();
        // Each node hands its children to `pending` before it dies, so its own destructor finds
        // nothing to descend into.
        for (SortNode& child : node.children)
            pending.push_back(std::move(child));
        node.children.clear();
    }
}

std::vector<Object> SortNode::ConvertToSortedObjects()
{
    // Children in order, each subtree flattened without changing it; then this node's objects.
    std::vector<Object> output;
    const auto flatten = [&output](const SortNode& node) {
        // AugmentXYCut takes a non-const reference, so a const node has to lend it a copy.
        std::vector<Object> leaf = node.objects;
        const std::vector<Object> ordered = LayoutSorter::AugmentXYCut(leaf, false, 0.5, 0.5, 10, false);
        output.insert(output.end(), ordered.begin(), ordered.end());
    };
    for (const SortNode& child : children)
        visit_after_children(child, flatten);
    // With `perturb` false the two 0.5 thresholds and the scale of 10 have no effect; the call is
    // a plain XY cut that looks for rows first.
    objects = LayoutSorter::AugmentXYCut(objects, false, 0.5, 0.5, 10, false);
    output.insert(output.end(), objects.begin(), objects.end());
    return output;
}

void SortNode::UpdateRect()
{
    // Children must be finished first because a parent grows by their rectangles. The default
    // rectangle is inside out (99999 to -99999), so the first one added replaces it. Nothing is
    // reset here: a second call after objects have moved can only enlarge the boxes.
    visit_after_children(*this, [](SortNode& node) {
        for (const SortNode& child : node.children)
            grow(node.rect, child.rect);
        for (const Object& o : node.objects)
            grow(node.rect, o.position);
    });
}

// Sorts the spans by start and joins neighbours that overlap or lie at most `min_gap` apart. With
// a gap of 5, (0,10), (14,20) and (40,50) give (0,20) and (40,50): 14 is within 10 + 5, but 40 is
// beyond 20 + 5. The caller's vector is rewritten with the result, and a copy of it is returned.
// Fewer than two spans come back as they are.
std::vector<Span> FindGap(std::vector<Span>& spans, int min_gap)
{
    nimbra::utils::merge_sort(spans, compare_pair);
    if (spans.size() < 2)
        return spans;
    size_t kept = 0;
    for (size_t next = 1; next < spans.size(); ++next) {
        Span& current = spans[kept];
        const Span& following = spans[next];
        const bool meet = !(following.second < current.first) && !(current.second < following.first);
        if (meet || following.first <= current.second + float(min_gap)) {
            // The larger end is kept because a long span may contain the next one: (0,50) followed
            // by (10,20) must stay (0,50).
            current = {std::min(current.first, following.first), std::max(current.second, following.second)};
        } else {
            // `kept` never passes `next`, so writing the result into the same vector cannot
            // overwrite a span that is still to be read.
            spans[++kept] = following;
        }
    }
    spans.resize(kept + 1);
    return spans;
}

SortNode LayoutSorter::FindYGap(const std::vector<Object>& objects, int min_gap)
{
    return build_gap_tree(finite_only(objects), min_gap, true);
}

SortNode LayoutSorter::FindXGap(const std::vector<Object>& objects, int min_gap)
{
    return build_gap_tree(finite_only(objects), min_gap, false);
}

// Returns each position exactly once, so the result is a permutation of the input's indices;
// AugmentXYCut relies on that. For A with y 0 to 10, and B and C side by side with y 20 to 30, a
// first cut by rows splits off A because 20 > 10. B and C stay together and come out left to
// right, giving A, B, C.
std::vector<int> LayoutSorter::XYCut(const std::vector<Object>& objects, bool along_x)
{
    std::vector<int> output;
    std::vector<int> unplaced;  // positions of rectangles that are not finite, kept for the end
    std::vector<int> all;
    for (int k = 0; k < static_cast<int>(objects.size()); ++k)
        (finite_rect(objects[k].position) ? all : unplaced).push_back(k);

    // A task either cuts its positions on an axis or, for the last group of a walk, emits them
    // as they are ordered. Tasks are pushed in reverse, so outputs come out in reading order.
    struct Task {
        std::vector<int> positions;
        bool along_x;
        bool cut;
    };
    std::vector<Task> stack;
    if (!all.empty())
        stack.push_back({std::move(all), along_x, true});
    while (!stack.empty()) {
        Task task = std::move(stack.back());
        stack.pop_back();
        if (!task.cut) {
            output.insert(output.end(), task.positions.begin(), task.positions.end());
            continue;
        }
        const bool x = task.along_x;
        std::vector<int> order = std::move(task.positions);
        nimbra::utils::merge_sort(order, [&objects, x](int a, int b) {
            return x ? compare_x(objects[a], objects[b]) : compare_y(objects[a], objects[b]);
        });
        std::vector<Task> pieces;
        size_t start = 0;
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            const Rect& cur = objects[order[i]].position;
            const Rect& next = objects[order[i + 1]].position;
            // The gap is measured from the immediately preceding rectangle in sorted order, and
            // must be strictly positive: touching edges do not cut.
            if (x ? next.x0 > cur.x1 : next.y0 > cur.y1) {
                // A piece that was cut off is examined again on the other axis. It is smaller than
                // the group it came from, since the last group keeps at least one position.
                pieces.push_back({std::vector<int>(order.begin() + long(start), order.begin() + long(i) + 1), !x, true});
                start = i + 1;
            }
        }
        // The remainder is emitted in its present order. Cutting it again could go on forever,
        // because a group without gaps would come back whole.
        pieces.push_back({std::vector<int>(order.begin() + long(start), order.end()), x, false});
        for (size_t p = pieces.size(); p-- > 0;)
            stack.push_back(std::move(pieces[p]));
    }
    // Positions without a finite rectangle follow in input order, so the output is as long as the
    // input.
    output.insert(output.end(), unplaced.begin(), unplaced.end());
    return output;
}

std::vector<Object> LayoutSorter::AugmentXYCut(std::vector<Object>& objects, bool along_x, double min_dx,
                                               double min_dy, int scale, bool perturb)
{
    // Taken before any shift, so the returned objects carry their original rectangles while
    // `objects` keeps the shifted ones.
    const std::vector<Object> copies = objects;
    if (perturb) {
        std::mt19937 engine{std::random_device{}()};
        std::normal_distribution<double> draw(-1.0, 1.0);
        for (Object& o : objects) {
            const double dx = draw(engine);
            const double dy = draw(engine);
            Rect& r = o.position;
            // Small draws are ignored and larger ones become whole steps. With a threshold of 0.5
            // and a scale of 10, a draw of 0.3 moves nothing and 0.73 moves both edges by 7, so
            // the width is unchanged.
            if (std::fabs(dx) >= min_dx) {
                const float shift = float(std::round(dx * scale));
                r.x0 += shift;
                r.x1 += shift;
            }
            if (std::fabs(dy) >= min_dy) {
                const float shift = float(std::round(dy * scale));
                r.y0 += shift;
                r.y1 += shift;
            }
            // A shift that takes an edge below zero discards the rectangle for a default one. The
            // object stays in the list and still gets a place in the order.
            if (r.x0 < 0 || r.y0 < 0 || r.x1 < 0 || r.y1 < 0) {
                r = Rect{};
                continue;
            }
            if (r.x0 > r.x1)
                std::swap(r.x0, r.x1);
            if (r.y0 > r.y1)
                std::swap(r.y0, r.y1);
            if (r.x0 == r.x1 || r.y0 == r.y1)
                r = Rect{};
        }
    }
    std::vector<Object> ordered;
    ordered.reserve(copies.size());
    for (int k : XYCut(objects, along_x))
        ordered.push_back(copies[size_t(k)]);
    return ordered;
}

void LayoutSorter::layout_sort(std::vector<PageObject>& objects)
{
    std::vector<Object> shapes;
    shapes.reserve(objects.size());
    // Only the position is copied from the page object; the other arguments are placeholders,
    // since the sorter looks at nothing else.
    for (const PageObject& o : objects)
        shapes.emplace_back(kUnknown, o.position, 0.0f, -1);
    SortNode tree = FindYGap(shapes, 5);
    const std::vector<Object> flat = tree.ConvertToSortedObjects();
    int counter = 0;
    for (const Object& s : flat) {
        const Rect& r = s.position;
        // Exact float equality works here because the unperturbed sorter returns the rectangles
        // bit for bit as they went in.
        auto found = std::find_if(objects.begin(), objects.end(), [&r](const PageObject& o) {
            const Rect& p = o.position;
            return p.x0 == r.x0 && p.y0 == r.y0 && p.x1 == r.x1 && p.y1 == r.y1;
        });
        if (found == objects.end())
            continue;
        found->index = counter;
        // For these types only the page object itself is numbered. For the others the content gets
        // the same number, so that the two agree.
        const bool own_only = found->type == kHeader || found->type == kFooter || found->type == kFat
            || found->type == kUnknown;
        if (!own_only && found->get_content())
            found->get_content()->index = counter;
        ++counter;
    }
    std::erase_if(objects, [](const PageObject& o) { return o.index < 0; });
    nimbra::utils::merge_sort(objects, [](const PageObject& a, const PageObject& b) { return a.index < b.index; });
}

// Marks the direct children alone; the node itself and deeper descendants keep their level.
void LayoutSorter::SetSortNodeLevelNumber(SortNode& node)
{
    for (SortNode& child : node.children)
        child.level = 1;
}

// Orders by left edge, or by top edge when the left edges are aligned. Alignment does not carry
// over: of the left edges 0, 8 and 16, the middle one aligns with both others, yet those two do
// not align with each other. This is therefore not the strict weak ordering that std::sort
// demands.
bool compare_x(const Object& a, const Object& b)
{
    if (std::fabs(a.position.x0 - b.position.x0) < faultTolerance)
        return a.position.y0 < b.position.y0;
    return a.position.x0 < b.position.x0;
}

// The mirror of compare_x: tops less than the tolerance apart form one row, read left to right.
// Tops of 100 and 106 share a row, so the object further left comes first even if it sits lower.
bool compare_y(const Object& a, const Object& b)
{
    if (std::fabs(a.position.y0 - b.position.y0) < faultTolerance)
        return a.position.x0 < b.position.x0;
    return a.position.y0 < b.position.y0;
}

bool compare_pair(const Span& a, const Span& b)
{
    return a.first < b.first;
}

// Closed intervals, as in the other intersection tests below: 0 to 10 and 10 to 20 do meet,
// because only a strict gap separates them.
bool IsObjectIntersectInX(const Object& a, const Object& b)
{
    return !(a.position.x1 < b.position.x0) && !(b.position.x1 < a.position.x0);
}

bool IsObjectIntersectInY(const Object& a, const Object& b)
{
    return !(a.position.y1 < b.position.y0) && !(b.position.y1 < a.position.y0);
}

bool IsObjectIntersectInX(const Object& o, const Span& p)
{
    return !(o.position.x1 < p.first) && !(p.second < o.position.x0);
}

bool IsObjectIntersectInY(const Object& o, const Span& p)
{
    return !(o.position.y1 < p.first) && !(p.second < o.position.y0);
}

bool IsPairIntersect(const Span& p, const Span& q)
{
    return !(p.second < q.first) && !(q.second < p.first);
}

}  // namespace nimbra::reconstruction
