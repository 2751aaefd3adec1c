#pragma once

// The test every table writer makes before it indexes a table's grid: each cell lies inside
// rows x cols, no two cells share a grid position, the cells stand in reading order (by first
// row, then first column) and the fills, borders and contents have one entry per cell. A table
// that fails it is written as its cells' paragraphs in reading order instead.

#include "conversion/base/result_type.h"

namespace nimbra::utils {

bool is_valid_table_grid(const nimbra::base::TableObject& table);

}  // namespace nimbra::utils
