#pragma once

#include "edit/VTQPDFEditCharPlace.h"

#include <cstdint>
#include <vector>

class VTQPDFEditArea;

// One drawn underline or strikethrough segment over edited text.
struct _VTQPDFEditPathline {
    VTQPDFEditCharRange char_range;
    std::vector<int32_t> index_pairs;      // one pair of flat character numbers
    VTQPDFEditArea* path_area = nullptr;  // the edit page's area that draws it; not owned
};

// A markup or redaction annotation matched to characters of a text area. Its geometry is always
// rebuilt from the first pair of flat numbers (first and last covered character).
struct _VTQPDFEditAnnotMarkup {
    VTQPDFEditCharRange char_range;
    std::vector<int32_t> index_pairs;
    int32_t annot_index = -1;
    std::vector<_VTQ_POINT> quad_points;
};

// What lies over a text area's characters; copied whole into undo commands.
struct VTQPDFEditMarkup {
    std::vector<_VTQPDFEditPathline> underlines;
    std::vector<_VTQPDFEditPathline> strikethroughs;
    std::vector<_VTQPDFEditAnnotMarkup> text_markups;
    std::vector<_VTQPDFEditAnnotMarkup> redactions;

    bool empty() const { return underlines.empty() && strikethroughs.empty() && text_markups.empty() && redactions.empty(); }
};
