#pragma once

// A page cut into horizontal sections with their columns, from the rectangles of its objects;
// the x-area, column-group and band-column operations the cut is made of; and, for Word, the
// objects that straddle a section's bottom.

#include <stdexcept>
#include <utility>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/utils/convert_settings.h"

namespace nimbra::reconstruction {

// A closed interval of whole x positions (first <= second).
using XArea = std::pair<int, int>;
using XAreas = std::vector<XArea>;

class PageLayout {
public:
    PageLayout() = delete;

    // Appends the page's sections (columns with their rectangles only). For Word, straddling
    // objects are split or moved into fat objects. Throws std::invalid_argument from
    // x_area_union when an item slips past the filter of inverted rectangles.
    static void get_sections_from_rects(const utils::ConvertSettings& settings, std::vector<base::PageObject>& objects,
                                        base::Page* page, bool first_pass);
    static base::Section create_section(int column_count, base::Column& column, float reference);
    static void close_section(int column_count, base::Column& column, float reference, base::Page* page,
                              bool first_pass);

    static std::vector<base::PageObject> group_by_columns(const std::vector<base::PageObject>& objects);
    static std::vector<std::vector<base::PageObject>> group_by_rows(const std::vector<base::PageObject>& objects);
    static base::Column get_prepare_column_object(const std::vector<base::PageObject>& objects);
    static void merge_columns(std::vector<base::Column>& columns);

    // The texts reaching down past `column`'s band are cut at its bottom into the lines above and
    // those below; other kinds but figures leave the flow into fat objects of `page`, or with
    // `texts_only` stay in it whole (the RTF writer sets a fat object's texts, lists and pictures
    // at their places, but no table).
    static void split_straddling_objects(const base::Column& column, std::vector<base::PageObject>& objects,
                                         base::Page* page, bool texts_only = false);
};

// The x-area operations of the section cut.
namespace x_areas {

// Unites the object's truncated horizontal extent into `areas` (kept sorted and disjoint).
// Throws std::invalid_argument when its truncated right is below its truncated left.
void x_area_union(XAreas& areas, const base::PageObject& object);
void x_area_union(XAreas& areas, const base::Rect& rect);
XAreas get_gaps_from_columns(const XAreas& areas);
// No gutter of one lies inside content of the other.
bool is_mergeable(const XAreas& a, const XAreas& b);
XAreas merge_x_areas(const XAreas& a, const XAreas& b);
XAreas get_x_pairs_from_layout_column(const base::Column& column);
// One copy of the first object grown by the others' rectangles; a default "unknow" for none.
std::vector<base::PageObject> union_all_objects(const std::vector<base::PageObject>& objects);

}  // namespace x_areas

// A rectangle-only copy of a page object: its kind and fields, no held object.
base::PageObject shape_copy(const base::PageObject& object);

}  // namespace nimbra::reconstruction
