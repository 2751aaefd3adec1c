#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VTQTextObject;

// What a reader of a page's text needs to know of the font a text object shows.
struct VTQTextFontFacts {
    bool valid = false;       // false when the text object has no font
    std::string baseName;     // /BaseFont as written (subset prefix kept); for a Type 0 font its own
    bool hasDictionary = false;
    bool bold = false;        // what the font program or its descriptor says
    bool italic = false;
    bool trueType = false;    // /Subtype /TrueType, or a Type 0 font over CIDFontType2
    bool type3 = false;
    bool embedded = false;    // a font file is embedded
    float ascent = 0;         // thousandths of the font size
    float descent = 0;        // normally negative
    std::vector<uint8_t> program;  // the embedded font file's bytes; empty when none or on error
};

// `withProgram` false leaves `program` empty, so the many callers that only need the names and
// flags do not decode the font file.
VTQTextFontFacts VTQGetTextFontFacts(const VTQTextObject& object, bool withProgram);

// The font program the engine loaded for the text object's font: the embedded file, or the
// substitute it took in its place. Borrowed: valid while the text object keeps its font. False
// when the font has no program (no font, a Type 3 font).
bool VTQGetLoadedFontProgram(const VTQTextObject& object, const uint8_t** data, size_t* size);

// One point of a glyph outline: a move (a contour's start), a line end, or one of the three
// points of a curve (two control points and its end).
struct VTQGlyphOutlinePoint {
    enum Kind { Move, Line, Curve } kind = Move;
    float x = 0;
    float y = 0;
};

// The outline of a glyph of the text object's font at `size`: a move counts one point, a line
// one, a curve three, and a contour that ends away from its start gets the closing line as one
// more point (a square is five points, a disc of eight arcs twenty-five). `isCharCode` false maps
// `code` from Unicode to the font's character code first. False when the font has no glyph
// outline for it (no font, a Type 3 font, no such character); true with no points for a blank
// glyph.
bool VTQGetGlyphOutline(const VTQTextObject& object, uint32_t code, bool isCharCode, float size,
                        std::vector<VTQGlyphOutlinePoint>& out);
