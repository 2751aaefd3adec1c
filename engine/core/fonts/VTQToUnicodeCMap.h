#pragma once

#include <cstdint>
#include <map>
#include <string>

// The engine's one writer of ToUnicode CMaps (two-byte codes, Adobe-Identity-UCS).

// One code token: "<", the four upper-case hex digits of the code's low 16 bits, ">".
void AddCharcodes(std::string& out, uint32_t code);
// One code-point token in UTF-16BE hex: four digits, or eight for a surrogate pair; a lone
// surrogate value (D800 to DFFF) is written as 0000.
void AddUnicodes(std::string& out, uint32_t codePoint);

// The CMap text of a code → code-point map: single mappings, then ranges of consecutive codes
// (a list of values, or one starting value when the values rise with the codes) that never
// cross a multiple of 256. Each section is one block, whatever its size.
std::string LoadUnicodes(const std::map<uint32_t, uint32_t>& unicodes);

// The pieces for a CMap written a few entries at a time: one bfchar line, and the whole text
// around bfchar and bfrange blocks the caller wrote.
std::string VTQToUnicodeLine(uint32_t code, uint32_t codePoint);
std::string VTQToUnicodeText(const std::string& blocks);
