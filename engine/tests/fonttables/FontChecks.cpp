/*
 * Helpers for the font tests: some build or take apart font programs as byte vectors, and the rest
 * judge a finished program with tools other than the library's own writer. The two outline checks
 * open source and result side by side in FreeType, copy each glyph into a Shape and compare the
 * Shapes; the first also looks source glyphs up by name through VTQ_Font_OTF. The last two checks
 * write the font to a fixture folder and run a command-line tool on it. Each check returns an
 * AssertionResult at the first mismatch, so the failure message names the glyph, the code or the
 * tool output concerned.
 */
#include "FontChecks.h"

#include "fonttables/SFNTWriter.h"
#include "fonttables/VTQ_Font_OTF.h"
#include "support/FixtureFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fstream>
#include <iterator>
#include <sstream>

namespace fontcheck {

Bytes u16s(std::initializer_list<int> values) {
    Bytes out;
    // The cast sets the width written: 0x5A becomes the bytes 00 5A, and a negative value is
    // stored as its two's complement, -64 as FF C0.
    for (int v : values) WriteByte(out, uint16_t(v));
    return out;
}

Bytes u32(uint32_t value) {
    Bytes out;
    WriteByte(out, value);
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes sfnt(const std::map<std::string, Bytes>& tables) {
    // The table count is fixed before any entry is added, so it must equal the number of SetEntry
    // calls below. The map holds each tag once and yields tags in ascending order, the order an
    // sfnt directory requires.
    SFNTWriter writer(uint16_t(tables.size()), 0x00010000);
    for (const auto& [tag, bytes] : tables) writer.SetEntry(tag, bytes);
    writer.close();
    return writer.GetFontData();
}

std::map<std::string, Bytes> tablesOf(const Bytes& font) {
    std::map<std::string, Bytes> tables;
    SFNTReader reader(font.data(), font.size());
    for (const auto& [tag, e] : reader.directory())
        tables[tag] = Bytes(font.begin() + e.offset, font.begin() + e.offset + e.length);
    return tables;
}

Bytes tableOf(const Bytes& font, const std::string& tag) {
    SFNTReader reader(font.data(), font.size());
    const DirectoryEntry* e = reader.entry(tag);
    // A table of length zero gives the same empty result, so a caller cannot tell it from an
    // absent one.
    if (!e) return {};
    return Bytes(font.begin() + e->offset, font.begin() + e->offset + e->length);
}

std::vector<uint8_t> readFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error, so a test that depends on
    // the font should check for that first.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path fixture(const std::string& name) { return orlo::test::sourceDir() / "fixtures" / name; }

std::filesystem::path dejaVuSans() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::filesystem::path interRegular() { return "/usr/share/fonts/opentype/inter/Inter-Regular.otf"; }

uint32_t wholeFileChecksum(const std::vector<uint8_t>& font) {
    uint32_t sum = 0;
    for (size_t i = 0; i < font.size(); i += 4) {
        uint32_t word = 0;
        // Bytes past the end count as zero, so a short last word is padded on the right. The five
        // bytes 00 00 00 01 02 give the words 1 and 0x02000000 and the sum 0x02000001. The sum
        // wraps modulo 2^32, as sfnt checksums do.
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < font.size() ? font[i + k] : 0);
        sum += word;
    }
    return sum;
}

namespace {

// One glyph as FreeType loads it, copied out so that it outlives the next load. The defaulted
// comparison covers all four fields, so the same outline with another advance counts as a
// difference.
struct Shape {
    std::vector<std::pair<long, long>> points;
    std::vector<char> tags;
    // Index of the last point of each contour, as FreeType stores it, not a point count.
    std::vector<short> contours;
    long advance = 0;
    bool operator==(const Shape&) const = default;
};

std::string describe(const Shape& s) {
    std::ostringstream out;
    out << s.points.size() << " points, " << s.contours.size() << " contours, advance " << s.advance;
    return out.str();
}

// FreeType for the span of one check.
struct Library {
    FT_Library handle = nullptr;
    Library() {
        // A null handle is how callers learn that the start failed, and it keeps the destructor
        // from releasing anything.
        if (FT_Init_FreeType(&handle)) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

// An open font over bytes it does not own: FreeType reads from the caller's vector for as long as
// the face is open. Both the vector and the library must therefore outlive this object.
class Face {
public:
    Face(FT_Library library, const std::vector<uint8_t>& bytes) {
        m_error = FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &m_face);
    }
    ~Face() {
        if (m_face) FT_Done_Face(m_face);
    }
    // Callers must see a non-null result here before they call shape(), which uses m_face without
    // a check.
    FT_Face get() const { return m_error ? nullptr : m_face; }
    int error() const { return m_error; }

    bool shape(unsigned glyph, Shape& out) const {
        // Without scaling, points and advance come in font units, so no pixel size has to be set
        // and no rounding or hinting can hide or cause a difference. On failure out keeps its
        // former value.
        if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return false;
        const FT_Outline& o = m_face->glyph->outline;
        out = Shape();
        for (int i = 0; i < o.n_points; ++i) {
            out.points.emplace_back(o.points[i].x, o.points[i].y);
            // Only the bits that tell on-curve, conic and cubic points apart are kept; the other
            // flag bits of the tag byte do not take part in the comparison.
            out.tags.push_back(char(FT_CURVE_TAG(o.tags[i])));
        }
        out.contours.assign(o.contours, o.contours + o.n_contours);
        out.advance = m_face->glyph->metrics.horiAdvance;
        return true;
    }

private:
    FT_Face m_face = nullptr;
    int m_error = 0;
};

}  // namespace

::testing::AssertionResult subsetMatchesSource(const std::vector<uint8_t>& source, const std::vector<uint8_t>& subset,
                                               const std::vector<std::string>& subsetOrder,
                                               const std::vector<uint32_t>& requested, bool placeKeepers) {
    // Declared before the faces so that it is destroyed after them: FT_Done_FreeType also frees
    // the faces still open, and ~Face would then release them a second time.
    const Library library;
    if (!library.handle) return ::testing::AssertionFailure() << "FreeType does not start";
    Face src(library.handle, source), out(library.handle, subset);
    if (!src.get()) return ::testing::AssertionFailure() << "FreeType does not open the source";
    if (!out.get()) return ::testing::AssertionFailure() << "FreeType does not open the subset: error " << out.error();
    // The loop below uses positions in subsetOrder as glyph ids of the subset, so the two counts
    // must agree first.
    if (size_t(out.get()->num_glyphs) != subsetOrder.size())
        return ::testing::AssertionFailure() << "the subset has " << out.get()->num_glyphs << " glyphs, its order "
                                             << subsetOrder.size();
    VTQ_Font_OTF sourceFont(source.data(), source.size());
    sourceFont.GetGlyphOrder();
    for (size_t gid = 0; gid < subsetOrder.size(); ++gid) {
        // Subsetting changes glyph ids, so the name is the link between the two fonts: position
        // gid in the subset is matched to whatever id that name has in the source.
        int sourceId = sourceFont.GetGlyphID(subsetOrder[gid]);
        if (sourceId < 0) return ::testing::AssertionFailure() << subsetOrder[gid] << " is not a source glyph";
        Shape a, b;
        if (!out.shape(unsigned(gid), b)) return ::testing::AssertionFailure() << "glyph " << gid << " does not load";
        if (!src.shape(unsigned(sourceId), a)) return ::testing::AssertionFailure() << "source glyph does not load";
        // A glyph kept only for its place (glyph-id mode) is empty; its advance still counts.
        if (placeKeepers && b.points.empty() && !a.points.empty()) b.points = a.points, b.tags = a.tags, b.contours = a.contours;
        // For an empty place keeper the outline was just copied from the source, so only the
        // advance can still differ here.
        if (!(a == b))
            return ::testing::AssertionFailure() << subsetOrder[gid] << ": subset " << describe(b) << ", source "
                                                 << describe(a);
    }
    // The first loop proves that each named glyph is right; this one proves that the character map
    // leads to the right glyph. Codes the source does not map are skipped, as FreeType returns
    // glyph 0 for them.
    for (uint32_t code : requested) {
        FT_UInt sourceGlyph = FT_Get_Char_Index(src.get(), code);
        if (!sourceGlyph) continue;
        FT_UInt glyph = FT_Get_Char_Index(out.get(), code);
        if (!glyph) return ::testing::AssertionFailure() << "U+" << std::hex << code << " is not covered";
        Shape a, b;
        src.shape(sourceGlyph, a);
        out.shape(glyph, b);
        // placeKeepers makes no exception here: the glyph of a requested code must have its
        // outline even in glyph-id mode.
        if (!(a == b)) return ::testing::AssertionFailure() << "U+" << std::hex << code << " draws another outline";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cropMatchesSource(const std::vector<uint8_t>& source, const std::vector<uint8_t>& crop,
                                             const std::vector<uint32_t>& codes, size_t extraGlyphs) {
    const Library library;
    if (!library.handle) return ::testing::AssertionFailure() << "FreeType does not start";
    Face src(library.handle, source), out(library.handle, crop);
    if (!src.get()) return ::testing::AssertionFailure() << "FreeType does not open the source";
    if (!out.get()) return ::testing::AssertionFailure() << "FreeType does not open the crop: error " << out.error();
    // Glyph 0 comes on top of the codes, and extraGlyphs counts parts of composites added after
    // them. Two codes with two such parts make 2 + 1 + 2 = 5 glyphs.
    if (size_t(out.get()->num_glyphs) != codes.size() + 1 + extraGlyphs)
        return ::testing::AssertionFailure() << "the crop has " << out.get()->num_glyphs << " glyphs for " << codes.size()
                                             << " codes";
    for (size_t k = 0; k < codes.size(); ++k) {
        const FT_UInt sourceGlyph = FT_Get_Char_Index(src.get(), codes[k]);
        if (sourceGlyph) {
            const FT_UInt mapped = FT_Get_Char_Index(out.get(), codes[k]);
            // Glyph numbers follow the position in codes, so the list must be ascending without
            // repeats. For codes 0x59 and 0xC1, 0x59 must map to glyph 1 and 0xC1 to glyph 2.
            if (mapped != k + 1)
                return ::testing::AssertionFailure() << "U+" << std::hex << codes[k] << " maps to glyph " << std::dec << mapped;
        }
        Shape a, b;
        // A code the source lacks has sourceGlyph 0, yet it still takes a place in the crop: glyph
        // k + 1 must then draw what the source's glyph 0 draws.
        if (!src.shape(sourceGlyph, a)) return ::testing::AssertionFailure() << "source glyph does not load";
        if (!out.shape(unsigned(k + 1), b)) return ::testing::AssertionFailure() << "glyph " << k + 1 << " does not load";
        if (!(a == b))
            return ::testing::AssertionFailure() << "U+" << std::hex << codes[k] << ": crop " << describe(b) << ", source "
                                                 << describe(a);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ttxDecompiles(const std::vector<uint8_t>& font) {
    orlo::test::FixtureFolder folder;
    folder.writeFile("font.ttf", std::string(font.begin(), font.end()));
    orlo::test::ToolResult result =
        orlo::test::runTool({"ttx", "-q", "-o", folder.file("font.ttx").string(), folder.file("font.ttf").string()});
    if (result.exitCode != 0 || result.output.find("ERROR") != std::string::npos ||
        result.output.find("Traceback") != std::string::npos)
        return ::testing::AssertionFailure() << "ttx: " << result.output;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult otsSanitizes(const std::vector<uint8_t>& font) {
    orlo::test::FixtureFolder folder;
    folder.writeFile("font.ttf", std::string(font.begin(), font.end()));
    orlo::test::ToolResult result =
        orlo::test::runTool({"ots-sanitize", folder.file("font.ttf").string(), folder.file("clean.ttf").string()});
    // Only the exit code decides; the rewritten font that the tool leaves in the folder is not
    // looked at.
    if (result.exitCode != 0) return ::testing::AssertionFailure() << "ots-sanitize: " << result.output;
    return ::testing::AssertionSuccess();
}

}  // namespace fontcheck
