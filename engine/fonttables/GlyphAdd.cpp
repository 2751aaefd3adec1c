/*
 * Builds a larger TrueType program from a subset and the face it came from. Both are opened as
 * Outlines, whose read() has to succeed before its other methods are used, since they index the
 * tables without checks. sameGlyph then compares given pairs, a walk over the wanted glyphs hands
 * out new ids to them and their components, and a second pass copies outlines and metrics under
 * those ids. WriteTrueTypeProgram assembles the result. Each failure returns before the program is
 * set, so callers see it as an empty program.
 */
#include "fonttables/GlyphAdd.h"

#include "fonttables/Font_OTF.h"
#include "fonttables/GlyphIdCut.h"
#include "fonttables/SFNTReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The outline tables of one TrueType program, checked to lie inside it.
struct Outlines {
    const uint8_t* data = nullptr;
    SFNTReader reader;
    const DirectoryEntry* head = nullptr;
    const DirectoryEntry* maxp = nullptr;
    const DirectoryEntry* hhea = nullptr;
    const DirectoryEntry* hmtx = nullptr;
    const DirectoryEntry* loca = nullptr;
    const DirectoryEntry* glyf = nullptr;
    uint32_t numGlyphs = 0;
    uint32_t longMetrics = 0;
    bool shortLoca = false;

    Outlines(const uint8_t* program, size_t size) : data(program), reader(program, size) {}

    // Finds the six tables and proves the ranges that the accessors below rely on. After it
    // returns true, glyph(), glyphSize(), advance() and bearing() stay inside their tables for ids
    // below numGlyphs.
    bool read()
    {
        head = reader.entry("head");
        maxp = reader.entry("maxp");
        hhea = reader.entry("hhea");
        hmtx = reader.entry("hmtx");
        loca = reader.entry("loca");
        glyf = reader.entry("glyf");
        if (!head || !maxp || !hhea || !hmtx || !loca || !glyf || head->length < 54 || maxp->length < 6 ||
            hhea->length < 36)
            return false;
        numGlyphs = SFNT::uchar2touint16(data + maxp->offset + 4);
        shortLoca = SFNT::uchar2touint16(data + head->offset + 50) == 0;
        longMetrics = std::min<uint32_t>(SFNT::uchar2touint16(data + hhea->offset + 34), numGlyphs);
        // 'loca' needs one entry more than there are glyphs, as a glyph ends where the next
        // begins. In 'hmtx' the first longMetrics glyphs take four bytes and the rest two: 10
        // glyphs with 3 long records need 12 + 14 = 26 bytes.
        if (numGlyphs == 0 || longMetrics == 0 || uint64_t(numGlyphs + 1) * (shortLoca ? 2 : 4) > loca->length ||
            4 * uint64_t(longMetrics) + 2 * uint64_t(numGlyphs - longMetrics) > hmtx->length)
            return false;
        // Offsets must not fall and must end inside 'glyf'; otherwise the subtraction in
        // glyphSize() would wrap to a huge unsigned size.
        for (uint32_t g = 0; g < numGlyphs; ++g)
            if (offsetOf(g + 1) < offsetOf(g) || offsetOf(g + 1) > glyf->length)
                return false;
        return true;
    }
    uint16_t unitsPerEm() const { return SFNT::uchar2touint16(data + head->offset + 18); }
    uint32_t offsetOf(uint32_t g) const
    {
        // Short offsets are stored halved, so a stored 50 means byte 100. The id may equal
        // numGlyphs, which gives the end of the last glyph.
        const uint8_t* l = data + loca->offset;
        return shortLoca ? 2u * SFNT::uchar2touint16(l + 2 * g) : SFNT::uchar4touint32(l + 4 * g);
    }
    const uint8_t* glyph(uint32_t g) const { return data + glyf->offset + offsetOf(g); }
    uint32_t glyphSize(uint32_t g) const { return offsetOf(g + 1) - offsetOf(g); }
    uint16_t advance(uint32_t g) const
    {
        // Glyphs past the long records share the advance of the last one, hence the clamp.
        return SFNT::uchar2touint16(data + hmtx->offset + 4 * std::min(g, longMetrics - 1));
    }
    uint16_t bearing(uint32_t g) const
    {
        // After the long records come bare two-byte bearings. With 3 long records, glyph 5 is read
        // at 12 + 2 * 2 = 16.
        const uint8_t* m = data + hmtx->offset;
        return g < longMetrics ? SFNT::uchar2touint16(m + 4 * g + 2)
                               : SFNT::uchar2touint16(m + 4 * longMetrics + 2 * (g - longMetrics));
    }
    std::vector<uint8_t> table(const char* tag) const
    {
        // A missing table gives an empty vector, so two programs that both lack a table compare
        // equal on it.
        const DirectoryEntry* e = reader.entry(tag);
        return e ? std::vector<uint8_t>(data + e->offset, data + e->offset + e->length) : std::vector<uint8_t>();
    }
};

// The glyph without its instructions: a face's glyph programs call functions and read values of
// the face's hinting tables, which a subset hinted otherwise does not hold. Empty when it does
// not read whole.
std::vector<uint8_t> withoutInstructions(const uint8_t* glyph, uint32_t size)
{
    std::vector<uint8_t> out(glyph, glyph + size);
    if (size < 10)
        return out;
    const int16_t contours = int16_t(SFNT::uchar2touint16(glyph));
    if (contours >= 0) {
        // The contour end points follow the ten-byte header, then the instruction length. Two
        // contours put that length at byte 14 and the instructions at 16. The length field stays
        // in the glyph and is set to zero.
        const size_t at = 10 + 2 * size_t(contours);
        if (at + 2 > size)
            return {};
        const size_t length = SFNT::uchar2touint16(glyph + at);
        if (at + 2 + length > size)
            return {};
        out.erase(out.begin() + long(at + 2), out.begin() + long(at + 2 + length));
        SetByte(out, at, uint16_t(0));
        return out;
    }
    size_t at = 10;
    for (;;) {
        if (at + 4 > size)
            return {};
        const uint16_t flags = SFNT::uchar2touint16(glyph + at);
        // 0x0100 announces instructions after the last component. It is cleared in every component
        // because the resize below cuts those bytes off.
        SetByte(out, at, uint16_t(flags & ~0x0100));
        // A component is flags and glyph index (4 bytes), two arguments as words or bytes, then an
        // optional scale of 2, 4 or 8 bytes. 0x0020 says another component follows.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            break;
    }
    // The loop only checks that each component's first four bytes fit, so the arguments and scale
    // of the last one are checked here.
    if (at > size)
        return {};
    out.resize(at);
    return out;
}

// Whether glyph `a` of one program and `b` of another are the same glyph: advance, side bearing,
// box and outline (a simple glyph's without its instructions, which hinting may have changed).
bool sameGlyph(const Outlines& one, uint32_t a, const Outlines& other, uint32_t b)
{
    if (a >= one.numGlyphs || b >= other.numGlyphs || one.advance(a) != other.advance(b) ||
        one.bearing(a) != other.bearing(b))
        return false;
    const uint32_t size = one.glyphSize(a), otherSize = other.glyphSize(b);
    // Fewer than ten bytes cannot hold a glyph header, so such glyphs count as blank, and a blank
    // one matches only another blank one.
    if (size < 10 || otherSize < 10)
        return size < 10 && otherSize < 10;
    // The ten header bytes are the contour count and the bounding box.
    if (std::memcmp(one.glyph(a), other.glyph(b), 10) != 0)
        return false;
    if (int16_t(SFNT::uchar2touint16(one.glyph(a))) < 0)
        return true;  // a composite: its components are numbered in each program's own way
    // Each program pads its glyphs in its own way.
    auto outline = [](const Outlines& font, uint32_t g, uint32_t glyphSize) {
        std::vector<uint8_t> bytes = withoutInstructions(font.glyph(g), glyphSize);
        // Zero bytes at the end are dropped on both sides, so padding of different lengths does
        // not make equal outlines differ.
        while (!bytes.empty() && bytes.back() == 0)
            bytes.pop_back();
        return bytes;
    };
    const std::vector<uint8_t> mine = outline(one, a, size);
    // An empty result also stands for a glyph that could not be read, so it must not count as a
    // match.
    return !mine.empty() && mine == outline(other, b, otherSize);
}

}  // namespace

GlyphAddResult AddGlyphsFromFace(const uint8_t* subset, size_t subsetSize, const uint8_t* face, size_t faceSize,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& subsetCharacters,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& wanted,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& sameGlyphs)
{
    GlyphAddResult result;
    if (!subset || !face || subsetSize < 12 || faceSize < 12)
        return result;
    Outlines own(subset, subsetSize), full(face, faceSize);
    if (!own.read() || !full.read() || own.unitsPerEm() != full.unitsPerEm())
        return result;
    for (const auto& [mine, theirs] : sameGlyphs)
        if (!sameGlyph(own, mine, full, theirs))
            return result;

    // The new ids: the face's glyphs after the subset's, each component given one before it is
    // written into its composite.
    std::map<uint32_t, uint32_t> newId;
    std::vector<uint32_t> added;
    std::vector<uint32_t> pending;
    // Glyph 0 is the missing-glyph shape and is refused, as is an id beyond the face. One bad
    // entry fails the whole request.
    for (const auto& [character, g] : wanted) {
        if (g == 0 || g >= full.numGlyphs)
            return result;
        pending.push_back(g);
    }
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        // A glyph reached twice, as a shared component or a repeated request, keeps its first id.
        // This also ends the walk when composites refer to each other in a circle.
        if (newId.count(g))
            continue;
        // Ids follow the order in `added`. With 100 glyphs in the subset, a wanted composite 7
        // that draws glyph 3 gives 7 the id 100 and 3 the id 101.
        newId[g] = own.numGlyphs + uint32_t(added.size());
        added.push_back(g);
        if (full.glyphSize(g) >= 10 && int16_t(SFNT::uchar2touint16(full.glyph(g))) == -1) {
            std::vector<uint32_t> positions;
            std::vector<uint16_t> components;
            if (!Get_GompositeGraph(full.glyph(g), full.glyphSize(g), positions, components))
                return result;
            for (uint16_t c : components) {
                if (c >= full.numGlyphs)
                    return result;
                pending.push_back(c);
            }
        }
    }
    const uint32_t numGlyphs = own.numGlyphs + uint32_t(added.size());
    // The glyph count and component references are 16-bit fields, so a larger total could not be
    // written.
    if (numGlyphs > 0xFFFF)
        return result;

    // The output carries the subset's hinting tables, so the face's glyph instructions only make
    // sense there if all three tables are identical.
    const bool sameHinting = own.table("fpgm") == full.table("fpgm") && own.table("prep") == full.table("prep") &&
                             own.table("cvt ") == full.table("cvt ");
    std::vector<uint8_t> newGlyf;
    std::vector<uint8_t> newLoca;
    // Records the glyph's start before adding its bytes, then pads to a multiple of four: 13 bytes
    // become 16. Calls must therefore come in id order, the subset's glyphs first.
    auto append = [&](std::vector<uint8_t> bytes) {
        WriteByte(newLoca, uint32_t(newGlyf.size()));
        newGlyf.insert(newGlyf.end(), bytes.begin(), bytes.end());
        newGlyf.resize((newGlyf.size() + 3) & ~size_t(3), 0);
    };
    for (uint32_t g = 0; g < own.numGlyphs; ++g)
        append(std::vector<uint8_t>(own.glyph(g), own.glyph(g) + own.glyphSize(g)));
    for (uint32_t g : added) {
        std::vector<uint8_t> bytes(full.glyph(g), full.glyph(g) + full.glyphSize(g));
        if (bytes.size() >= 10 && int16_t(SFNT::uchar2touint16(bytes.data())) == -1) {
            std::vector<uint32_t> positions;
            std::vector<uint16_t> components;
            // The walk above has already parsed these same bytes with success and given every
            // component an id, so the lookup in newId finds an existing entry.
            Get_GompositeGraph(bytes.data(), uint32_t(bytes.size()), positions, components);
            for (size_t i = 0; i < positions.size() && i < components.size(); ++i)
                SetByte(bytes, positions[i], uint16_t(newId[components[i]]));
        }
        // A blank glyph such as a space is legitimately empty and skips this, so an empty vector
        // afterwards can only mean an unreadable glyph.
        if (!sameHinting && !bytes.empty()) {
            bytes = withoutInstructions(bytes.data(), uint32_t(bytes.size()));
            if (bytes.empty())
                return result;
        }
        append(std::move(bytes));
    }
    WriteByte(newLoca, uint32_t(newGlyf.size()));

    // Every glyph a full metric record, so the appended ones need not follow the subset's last advance.
    std::vector<uint8_t> newHmtx;
    uint16_t widest = 0;
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        const bool ours = g < own.numGlyphs;
        const uint16_t advance = ours ? own.advance(g) : full.advance(added[g - own.numGlyphs]);
        widest = std::max(widest, advance);
        WriteByte(newHmtx, advance);
        WriteByte(newHmtx, ours ? own.bearing(g) : full.bearing(added[g - own.numGlyphs]));
    }
    std::vector<uint8_t> newHhea = own.table("hhea");
    // The long-record count must equal the glyph count, because newHmtx holds four bytes for each
    // glyph.
    SetByte(newHhea, 34, uint16_t(numGlyphs));
    SetByte(newHhea, 10, std::max(widest, SFNT::uchar2touint16(newHhea.data() + 10)));

    // The limits of both programs, as the appended glyphs come with the face's.
    std::vector<uint8_t> newMaxp = own.table("maxp");
    const std::vector<uint8_t> faceMaxp = full.table("maxp");
    // Takes the larger of each 16-bit limit both tables have. It starts at 6, past the version and
    // the glyph count, which is set separately below.
    for (size_t at = 6; at + 2 <= newMaxp.size() && at + 2 <= faceMaxp.size(); at += 2)
        SetByte(newMaxp, at, std::max(SFNT::uchar2touint16(newMaxp.data() + at), SFNT::uchar2touint16(faceMaxp.data() + at)));
    SetByte(newMaxp, 4, uint16_t(numGlyphs));

    std::vector<uint8_t> newHead = own.table("head");
    const uint8_t* faceHead = face + full.head->offset;
    // The font box is signed, so the values are compared as int16_t: -200 is stored as 0xFF38 and
    // would beat 50 if compared unsigned.
    for (size_t at : {36, 38})
        SetByte(newHead, at, uint16_t(std::min(int16_t(SFNT::uchar2touint16(newHead.data() + at)),
                                               int16_t(SFNT::uchar2touint16(faceHead + at)))));
    for (size_t at : {40, 42})
        SetByte(newHead, at, uint16_t(std::max(int16_t(SFNT::uchar2touint16(newHead.data() + at)),
                                               int16_t(SFNT::uchar2touint16(faceHead + at)))));
    // newLoca was written with four-byte offsets, so the format field must say long whatever the
    // subset used.
    SetByte(newHead, 50, uint16_t(1));
    SetByte(newHead, 8, uint32_t(0));

    std::vector<std::pair<uint32_t, uint32_t>> mapped;
    for (const auto& [character, glyph] : wanted) {
        mapped.emplace_back(character, newId[glyph]);
        result.advances.emplace_back(character, full.advance(glyph));
        result.glyphs.push_back(newId[glyph]);
    }
    // A character also present in `wanted` maps to the subset's glyph, since WriteTrueTypeProgram
    // keeps the lowest id and appended ids all lie above the subset's.
    for (const auto& pair : subsetCharacters)
        if (pair.second != 0 && pair.second < own.numGlyphs)
            mapped.push_back(pair);
    result.program = WriteTrueTypeProgram(subset, subsetSize, std::move(mapped),
                                          {{"glyf", std::move(newGlyf)}, {"head", std::move(newHead)},
                                           {"hhea", std::move(newHhea)}, {"hmtx", std::move(newHmtx)},
                                           {"loca", std::move(newLoca)}, {"maxp", std::move(newMaxp)}});
    result.unitsPerEm = own.unitsPerEm();
    return result;
}
