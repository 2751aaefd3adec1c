/*
 * Implements the page object model: rectangles that can be merged, styles that can be compared,
 * and PageObject, which owns one content object suited to its kind. make_content chooses the
 * content class at construction, and the getters test the same groups of kinds before they cast. A
 * kind that moves to another class must therefore be changed in both places.
 */
#include "conversion/base/result_type.h"

#include <algorithm>

namespace nimbra::base {

// Asks for positive width and height and a top-left corner no lower than -1 on either axis: (-1,
// 0, 5, 5) passes, (-2, 0, 5, 5) does not. A NaN coordinate fails the comparisons.
bool is_valid_rect(const Rect& r)
{
    return r.x0 != r.x1 && r.y0 < r.y1 && r.x0 < r.x1 && r.y0 != r.y1 && std::min(r.x0, r.x1) >= -1 && r.y0 >= -1;
}

// Unforced, an invalid other is ignored and an invalid own rect is replaced. Starting from (0, 0,
// 0, 0), adding (10, 10, 20, 20) thus gives that rect and not one stretched to the origin; adding
// (15, 5, 30, 18) then gives (10, 5, 30, 20). With force, validity is not checked.
void Rect::union_rect(const Rect& other, bool force)
{
    if (!force && !is_valid_rect(other))
        return;
    if ((!force && !is_valid_rect(*this)) || is_zero()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

// Font sizes are compared exactly, without tolerance, so 12 and 11.99 are different styles.
bool Style::operator==(const Style& o) const
{
    return no_merge == o.no_merge && underline == o.underline && strikeout == o.strikeout && squiggly == o.squiggly
        && highlight == o.highlight && bold == o.bold && italic == o.italic && is_link == o.is_link
        && superscript == o.superscript && is_internal_link == o.is_internal_link && font_size == o.font_size
        && font_color == o.font_color && highlight_color == o.highlight_color && underline_color == o.underline_color
        && strikeout_color == o.strikeout_color && squiggly_color == o.squiggly_color && link_target == o.link_target
        && link == o.link && font_name == o.font_name;
}

// Decides both that make_content builds a TextObject and that get_text returns it. kTitle is
// absent because titles are stored as lists.
bool is_paragraph_kind(ObjectType type)
{
    switch (type) {
    case kParagraph:
    case kFormula:
    case kPageNumber:
    case kFigureTitle:
    case kFigureCaption:
    case kTableTitle:
    case kTableCaption:
    case kCode:
    case kAlgorithm:
        return true;
    default:
        return false;
    }
}

// Not in numeric order: 3 channels give 1 and 4 give 2, while 2 channels share the value 4 with
// unexpected counts, including 0.
int32_t pixel_format_for_channels(int32_t channels)
{
    switch (channels) {
    case 1: return 0;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
    }
}

// A kFat object gets no content at all. Kinds without a class of their own, such as kHeader and
// kFooter, get a plain Object.
static std::unique_ptr<Object> make_content(ObjectType type, const Rect& position, float score, int32_t index)
{
    if (is_paragraph_kind(type))
        return std::make_unique<TextObject>(type, position, score, index);
    switch (type) {
    case kFigure:
        return std::make_unique<ImageObject>(type, position, score, index);
    case kStandardTable:
    case kUnstandardTable: {
        auto table = std::make_unique<TableObject>(type, position, score, index);
        table->text.index = -1;
        return table;
    }
    case kCatalogue:
        return std::make_unique<CatalogueObject>(type, position, score, index);
    case kOrderedList:
    case kTitle:
    case kUnorderedList:
        return std::make_unique<ListObject>(type, position, score, index);
    case kReference:
        return std::make_unique<ReferenceObject>(type, position, score, index);
    case kFat:
        return nullptr;
    default:
        return std::make_unique<Object>(type, position, score, index);
    }
}

// The base and the content each receive their own copy of position, score and index, so a later
// change to one does not reach the other.
PageObject::PageObject(ObjectType type, const Rect& position, float score, int32_t index)
    : Object(type, position, score, index), content(make_content(type, position, score, index))
{
}

// The base fields are copied and only the content changes owner. The source keeps its kind, but
// its getters return null afterwards.
PageObject::PageObject(PageObject&& other) noexcept
    : Object(static_cast<const Object&>(other)), content(std::move(other.content))
{
}

PageObject& PageObject::operator=(PageObject&& other) noexcept
{
    if (this != &other) {
        Object::operator=(static_cast<const Object&>(other));
        content = std::move(other.content);
    }
    return *this;
}

// The kind picks the getter; the cast guards against a kind changed after construction.
template <typename T>
static T* content_as(const std::unique_ptr<Object>& content)
{
    // dynamic_cast of a null pointer yields null, so kFat objects and moved-from objects need no
    // separate check.
    return dynamic_cast<T*>(content.get());
}

// The pointer is borrowed: it is valid while this object keeps its content. It allows changes to
// the content even through a const PageObject.
TextObject* PageObject::get_text() const
{
    return is_paragraph_kind(type) ? content_as<TextObject>(content) : nullptr;
}

ImageObject* PageObject::get_image() const
{
    return type == kFigure ? content_as<ImageObject>(content) : nullptr;
}

TableObject* PageObject::get_table() const
{
    return type == kStandardTable || type == kUnstandardTable ? content_as<TableObject>(content) : nullptr;
}

ListObject* PageObject::get_list() const
{
    // Titles come out here together with the two list kinds, matching the ListObject that
    // make_content builds for them.
    return type == kOrderedList || type == kTitle || type == kUnorderedList ? content_as<ListObject>(content) : nullptr;
}

ReferenceObject* PageObject::get_reference() const
{
    return type == kReference ? content_as<ReferenceObject>(content) : nullptr;
}

CatalogueObject* PageObject::get_catalogue() const
{
    return type == kCatalogue ? content_as<CatalogueObject>(content) : nullptr;
}

}  // namespace nimbra::base
