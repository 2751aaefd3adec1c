#pragma once

// Readers of single list markers: dotted multi-level numbers, the style of one complete marker,
// the marker at the start of a line and its removal, and a text's leading number. Markers are
// matched by hand; page text never reaches std::regex.

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::reconstruction {

using NumberingType = base::ListObject::NumberingType;

// The numbers of a dotted marker ("1.2.3"), outermost first; empty unless 2 to 6 numbers.
std::vector<int> ParseDottedSegments(const std::string& text);

// The style of a complete marker. The UTF-8 form reads brackets as single bytes, so full-width
// brackets never match there; the wide form matches them. Markers over 32 bytes have no style.
NumberingType list_style_match(const std::string& marker);
NumberingType list_style_match(const std::wstring& marker);

NumberingType get_list_feature_str_style(const base::TextLine& line, float x);
// Removes the marker of `type` from the front of the line; returns the right edge of what was
// removed, 0 when nothing was.
float remove_list_feature_str(NumberingType type, base::TextLine& line);
// The number of the leading ASCII digits, saturating at the int range; 0 without digits.
int get_order_index(const std::string& text);

}  // namespace nimbra::reconstruction
