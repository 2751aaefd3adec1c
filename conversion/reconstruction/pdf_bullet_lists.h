#pragma once

// Bullet lists: a list region split into items at every line that opens with the bullet, under
// one bullet level, each item's bullet stripped and its gap to the text recorded.

#include <string>
#include <vector>

#include "conversion/base/convert_type.h"
#include "conversion/base/result_type.h"
#include "conversion/reconstruction/pdf_text_parser.h"
#include "conversion/utils/nim_list_utils.h"

namespace nimbra::reconstruction {

bool BuildMatchedBulletList(base::ListObject& list, const std::vector<utils::MatchResult>& matches,
                            PDFTextParser& text_parser, const base::Rect& region, float& y, base::ConvertType type);
bool BuildSymbolBulletList(base::ListObject& list, const base::Char& bullet, PDFTextParser& text_parser,
                           const base::Rect& region, float& y, base::ConvertType type);

// The marker's run of a level from the style of the span it stands in: emphasis, shading,
// size in half points, spacing in twentieths and scale.
void copy_marker_run(base::ListLevelStyle& level, const base::Style& style);

void RemoveBulletAndWhitespace(base::TextObject& item, char32_t bullet, std::vector<float>& gaps);
char32_t FirstNonSpaceChar(const base::TextLine& line);
float SecondNonSpaceLeft(const base::TextLine& line, float fallback);
std::string unicode_to_utf8(uint32_t code);
// The bullet candidate of a paragraph: its first character when a later line opens with the
// same one at the same place; the empty character otherwise.
base::Char get_unorder_list_feature_str(const base::TextObject& text, float left);

}  // namespace nimbra::reconstruction
