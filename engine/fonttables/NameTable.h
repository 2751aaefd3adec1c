#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The 'name' table a subset carries: the records of names 0 to 6 (copyright, family, style,
// unique name, full name, version, PostScript name) in Unicode and in Windows US English, or
// of those names in any language where the font has none of these. A PDF reader needs no more,
// and the licence texts and translations are most of a large font's names. Empty when the table
// cannot be read (a record or its string past the end): the caller keeps the table as it is.
std::vector<uint8_t> PrunedNameTable(const uint8_t* name, size_t length);
