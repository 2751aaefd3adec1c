#pragma once

// Ruled tables among a page's vector lines: horizontal and vertical rules that cross or touch,
// with horizontal rules on at least three rows.

#include "conversion/base/path_object.h"

#include <vector>

namespace nimbra::base {

class PDFPathAlgorithm {
public:
    PDFPathAlgorithm() = delete;

    // The table borders among the paths; every returned group's rect is all zero.
    static std::vector<PathGroup> find_table_borders(const std::vector<PathObject>& paths);
    static std::vector<PathGroup> merge_connected_table_borders(const std::vector<PathGroup>& groups);
    static bool is_connected_table_border(const PathGroup& a, const PathGroup& b);
};

}  // namespace nimbra::base
