#pragma once

#include "support/FixtureFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// A TrueType font made with Debian's fontTools whose private-use characters draw list bullets:
// U+F0A7 an upright square (4 straight sides), U+F075 a diamond, U+F06C a disc of eight
// quadratic arcs, U+F024 a blank glyph; "A" is an ordinary letter. Its name is "Bullets-Bold".
std::filesystem::path makeBulletFont(const FixtureFolder& folder, const std::string& name);

// The bodies of four PDF objects numbered from `first` that embed `ttf` (the bytes of that font)
// as a symbolic TrueType font named "ABCDEF+Bullets-Bold": the font dictionary (object `first`,
// the one to put in a page's /Font resources), its descriptor, the font file and a ToUnicode map
// that gives the codes 0x6C, 0x75, 0xA7 and 0x24 the private-use values of disc, diamond, square
// and blank, and 0x41 "A".
std::vector<std::string> bulletFontObjects(const std::string& ttf, int first);

}  // namespace orlo::test
