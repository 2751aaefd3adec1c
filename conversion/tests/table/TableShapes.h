#pragma once

// Spans, cells and tables made by hand for the table tests.

#include "conversion/base/result_type.h"

#include <string>
#include <vector>

namespace orlo::test {

using nimbra::base::CellPosition;
using nimbra::base::Rect;
using nimbra::base::TableObject;
using nimbra::base::TextLine;
using nimbra::base::TextSpan;

using Cell = std::pair<CellPosition, Rect>;

// A span of `text` (ASCII) from x with its top at `top`, each character `advance` wide and
// `height` high, its text set.
TextSpan textSpan(const std::string& text, float x, float top, float advance = 5, float height = 10);
Cell cell(int startRow, int endRow, int startCol, int endCol, Rect r = {});
// A table at `position` holding the cells, with row and column counts from them.
TableObject tableOf(const Rect& position, std::vector<Cell> cells);
// The characters of the spans of a line, spans joined by "|".
std::string spansText(const TextLine& line);

}  // namespace orlo::test
