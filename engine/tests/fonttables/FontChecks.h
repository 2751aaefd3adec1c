#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// Independent checks of a font program the library wrote: FreeType reads the outlines and
// advances, fontTools' ttx decompiles the tables.
namespace fontcheck {

using Bytes = std::vector<uint8_t>;

// Big-endian values and tables for fonts built in a test.
Bytes u16s(std::initializer_list<int> values);
Bytes u32(uint32_t value);
Bytes cat(std::initializer_list<Bytes> parts);
// A font program assembled from table bytes by tag, and the tables of one.
Bytes sfnt(const std::map<std::string, Bytes>& tables);
std::map<std::string, Bytes> tablesOf(const Bytes& font);
// The bytes of one table of a font program; empty when it has none.
Bytes tableOf(const Bytes& font, const std::string& tag);

std::vector<uint8_t> readFont(const std::filesystem::path& file);
std::filesystem::path fixture(const std::string& name);
std::filesystem::path dejaVuSans();
// Inter, an OpenType program with CFF outlines.
std::filesystem::path interRegular();

// The sum of all big-endian 32-bit words of the file, zero-padded.
uint32_t wholeFileChecksum(const std::vector<uint8_t>& font);

// FreeType opens the subset; every glyph with an outline in the subset, and the glyph of every
// requested value the source maps, draws the same unscaled points with the same advance as the
// source glyph of the same name; every such value is mapped. With placeKeepers, glyphs kept
// only for their place (glyph-id mode) may be empty.
::testing::AssertionResult subsetMatchesSource(const std::vector<uint8_t>& source, const std::vector<uint8_t>& subset,
                                               const std::vector<std::string>& subsetOrder,
                                               const std::vector<uint32_t>& requested, bool placeKeepers = false);
// FreeType opens the cropped program, which has glyphs new glyph 0 and one per code point:
// glyph k + 1 is mapped from the k-th of the ascending codes (when the source maps it) and draws
// the unscaled outline, with the advance, of the source glyph of that code.
::testing::AssertionResult cropMatchesSource(const std::vector<uint8_t>& source, const std::vector<uint8_t>& crop,
                                             const std::vector<uint32_t>& codes, size_t extraGlyphs = 0);
// ttx decompiles every table of the font without an error.
::testing::AssertionResult ttxDecompiles(const std::vector<uint8_t>& font);
// The OpenType sanitizer (ots-sanitize) accepts the font.
::testing::AssertionResult otsSanitizes(const std::vector<uint8_t>& font);

}  // namespace fontcheck
