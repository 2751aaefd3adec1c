#pragma once

// Reading order by white space: a gap tree of horizontal bands and vertical columns, recursive
// XY cuts inside its leaves, and the page-level order of page objects built from both. Only the
// rectangles of the objects matter; every other field is carried along.
//
// Trees and cuts can be as deep as there are objects, so every walk keeps its own stack.
// Objects whose rectangle is not finite are dropped on entry.

#include <utility>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::reconstruction {

// Alignment tolerance of compare_x and compare_y, in points.
extern float faultTolerance;

using Span = std::pair<float, float>;

struct SortNode {
    SortNode() = default;
    SortNode(const SortNode&) = default;
    SortNode(SortNode&&) = default;
    SortNode& operator=(const SortNode&) = default;
    SortNode& operator=(SortNode&&) = default;
    // Releases the subtree without recursing.
    ~SortNode();

    int level = 0;
    base::Rect rect{99999, 99999, -99999, -99999};
    std::vector<SortNode> children;
    std::vector<base::Object> objects;

    // Leaves in cut order, each in XY-cut order starting with rows. Reorders `objects` of this
    // node (children are flattened as copies).
    std::vector<base::Object> ConvertToSortedObjects();
    // `rect` of every node of the subtree grown by its children's and objects' rectangles.
    void UpdateRect();
};

// Visits every node under `root` (itself included) after its children, children in cut order,
// keeping its own stack. `Node` is SortNode or const SortNode.
template <typename Node, typename Visit>
void visit_after_children(Node& root, Visit visit)
{
    struct Frame {
        Node* node;
        size_t next_child;
    };
    std::vector<Frame> walk{{&root, 0}};
    while (!walk.empty()) {
        Frame& top = walk.back();
        if (top.next_child < top.node->children.size()) {
            Node* next = &top.node->children[top.next_child++];
            walk.push_back({next, 0});
            continue;
        }
        Node* node = top.node;
        walk.pop_back();
        visit(*node);
    }
}

class LayoutSorter {
public:
    LayoutSorter() = delete;

    static SortNode FindYGap(const std::vector<base::Object>& objects, int min_gap);
    static SortNode FindXGap(const std::vector<base::Object>& objects, int min_gap);
    // Positions into `objects` in reading order; `along_x` picks the first cut axis.
    static std::vector<int> XYCut(const std::vector<base::Object>& objects, bool along_x);
    static std::vector<base::Object> AugmentXYCut(std::vector<base::Object>& objects, bool along_x,
                                                  double min_dx, double min_dy, int scale, bool perturb);
    // Numbers the page objects in reading order, drops those left with a negative index and
    // sorts the rest by their numbers.
    static void layout_sort(std::vector<base::PageObject>& objects);
    static void SetSortNodeLevelNumber(SortNode& node);
};

std::vector<Span> FindGap(std::vector<Span>& spans, int min_gap);
bool compare_x(const base::Object& a, const base::Object& b);
bool compare_y(const base::Object& a, const base::Object& b);
bool compare_pair(const Span& a, const Span& b);
bool IsObjectIntersectInX(const base::Object& a, const base::Object& b);
bool IsObjectIntersectInY(const base::Object& a, const base::Object& b);
bool IsObjectIntersectInX(const base::Object& o, const Span& p);
bool IsObjectIntersectInY(const base::Object& o, const Span& p);
bool IsPairIntersect(const Span& p, const Span& q);

}  // namespace nimbra::reconstruction
