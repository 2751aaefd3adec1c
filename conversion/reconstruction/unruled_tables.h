#pragma once

// Tables drawn without any rule: columns of text whose starts (or ends, or centres) line up
// over three or more lines. Found from the page's text alone, for a page the page analysis gave
// no layout for.

#include <vector>

#include "conversion/base/result_type.h"

namespace nimbra::reconstruction {

// The boxes of the text-alignment grids among `spans` (top-down page coordinates), each at
// least 3 rows by 2 columns of short cells, none overlapping a box of `taken`. Lines of
// flowing text (a justified paragraph, a page set in two columns) make none.
std::vector<base::Rect> find_unruled_tables(const std::vector<base::TextSpan>& spans,
                                            const std::vector<base::Rect>& taken);

}  // namespace nimbra::reconstruction
