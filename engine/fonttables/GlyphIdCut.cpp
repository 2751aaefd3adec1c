/*
 * Cuts a font program down to chosen glyphs without renumbering them, and holds the assembly code
 * that other glyph edits share. CutKeepingGlyphIds looks at the signature: PostScript outlines go
 * through HarfBuzz and then, where possible, through cidKeyedCFF, while TrueType tables are
 * rebuilt here by hand. The TrueType path ends in WriteTrueTypeProgram, which adds a character map
 * and the tables that do not depend on glyph ids. Both paths hand their tables to sfntOf, except
 * where HarfBuzz's result is returned unchanged. An empty vector means that the cut failed.
 */
#include "fonttables/GlyphIdCut.h"

#include "fonttables/Font_CFF.h"
#include "fonttables/Font_Cmap.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/NameTable.h"
#include "fonttables/SFNTReader.h"
#include "fonttables/SFNTWriter.h"

#include <hb-subset.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A font program of the tables, in tag order, with the sfnt version given.
std::vector<uint8_t> sfntOf(std::vector<std::pair<std::string, std::vector<uint8_t>>> tables, uint32_t version)
{
    // The sfnt table directory is ordered by tag, so callers may list their tables in whatever
    // order suits them.
    std::sort(tables.begin(), tables.end());
    SFNTWriter writer(uint16_t(tables.size()), version);
    for (auto& [tag, bytes] : tables)
        writer.SetEntry(tag, std::move(bytes));
    writer.close();
    return writer.TakeFontData();
}

// The size of the CFF INDEX at `at`, 0 when it does not fit in `size` bytes.
size_t cffIndexSize(const uint8_t* cff, size_t size, size_t at)
{
    // An INDEX is a two-byte count, an offset size, count + 1 offsets and the data. An empty one
    // is the count alone, so its size is 2 and stays distinct from the 0 that reports failure.
    if (at + 2 > size)
        return 0;
    const uint32_t count = SFNT::uchar2touint16(cff + at);
    if (count == 0)
        return 2;
    if (at + 3 > size)
        return 0;
    const uint8_t offSize = cff[at + 2];
    // Offsets count from 1, so `data` is the byte before the first item. One 10-byte item with
    // four-byte offsets gives data = 10 and a last offset of 11, hence a size of 21 from `at` = 0.
    const size_t offsets = at + 3, data = offsets + size_t(count + 1) * offSize - 1;
    if (offSize < 1 || offSize > 4 || data >= size)
        return 0;
    // Only the last offset is read, as it marks the end of the data; the offsets between are not
    // checked here.
    uint32_t last = 0;
    for (uint8_t k = 0; k < offSize; ++k)
        last = (last << 8) | cff[offsets + size_t(count) * offSize + k];
    return data + last <= size ? data + last - at : 0;
}

// A CFF INDEX of one item.
std::vector<uint8_t> cffIndexOfOne(const std::vector<uint8_t>& item)
{
    // The offsets are fixed at four bytes, so the size is 11 plus the item, whatever the item
    // holds. The layout below can then be measured with placeholder values.
    std::vector<uint8_t> index;
    WriteByte(index, uint16_t(1));
    index.push_back(4);
    WriteByte(index, uint32_t(1));
    WriteByte(index, uint32_t(item.size() + 1));
    index.insert(index.end(), item.begin(), item.end());
    return index;
}

// A DICT integer in its five-byte form, so that an offset's size is known before its value.
void cffNumber(std::vector<uint8_t>& out, uint32_t value)
{
    // The value 300 becomes 29, 0, 0, 1, 44.
    out.push_back(29);
    WriteByte(out, value);
}

void cffOperator(std::vector<uint8_t>& out, uint16_t op)
{
    // Two-byte operators are numbered 1200 plus their second byte: 1230 is written as 12, 30,
    // while 17 is written as the single byte 17.
    if (op >= 1200) {
        out.push_back(12);
        out.push_back(uint8_t(op - 1200));
    } else {
        out.push_back(uint8_t(op));
    }
}

const CFF_Dict* cffEntry(const std::vector<CFF_Dict>& entries, uint16_t op)
{
    // The first entry with the operator wins. The pointer leads into the caller's vector and holds
    // only while that vector is not changed.
    for (const CFF_Dict& entry : entries)
        if (entry.op == op)
            return &entry;
    return nullptr;
}

// A name-keyed CFF program as a CID-keyed one of the same glyphs in the same places, each
// glyph's CID its id (Adobe-Identity-0): a PDF reader reaches its glyphs by id either way, and
// the program no longer carries a name for every place a cut left empty. Only the Top DICT's
// numbers stay of its names and strings. Empty when the program is CID-keyed already or cannot
// be read.
std::vector<uint8_t> cidKeyedCFF(const uint8_t* cff, size_t size)
{
    if (size < 4 || cff[0] != 1 || cff[2] < 4 || cff[2] >= size)
        return {};
    // Name, Top DICT, String and Global Subr INDEXes lie back to back, so each start needs the
    // size before it. A failed size makes all later ones 0, which lets one test of globalsSize
    // cover the chain.
    const size_t names = cff[2], nameSize = cffIndexSize(cff, size, names);
    const size_t top = names + nameSize, topSize = nameSize ? cffIndexSize(cff, size, top) : 0;
    const size_t strings = top + topSize, stringsSize = topSize ? cffIndexSize(cff, size, strings) : 0;
    const size_t globals = strings + stringsSize, globalsSize = stringsSize ? cffIndexSize(cff, size, globals) : 0;
    if (!globalsSize || SFNT::uchar2touint16(cff + top) != 1 || cff[top + 2] < 1 || cff[top + 2] > 4)
        return {};
    const uint8_t offSize = cff[top + 2];
    auto offsetAt = [&](size_t k) {
        uint32_t v = 0;
        for (uint8_t b = 0; b < offSize; ++b)
            v = (v << 8) | cff[top + 3 + k * offSize + b];
        return v;
    };
    // With exactly one Top DICT there are two offsets after the three-byte head. The 1 is taken
    // off because offsets count from 1.
    const size_t topData = top + 3 + 2 * size_t(offSize) - 1;
    std::vector<CFF_Dict> topDict, privateDict;
    // Operator 1230 (ROS) marks a program that is CID-keyed already.
    if (offsetAt(1) < offsetAt(0) || !GetCFF_Dict(cff + topData + offsetAt(0), offsetAt(1) - offsetAt(0), topDict) ||
        cffEntry(topDict, 1230))
        return {};
    const CFF_Dict* charStringsEntry = cffEntry(topDict, 17);
    const CFF_Dict* privateEntry = cffEntry(topDict, 18);
    int charStrings = 0, privateSize = 0, privateOffset = 0, subrs = 0;
    // Private holds two operands, its size and then its offset from the start of the CFF data.
    // Both are checked against the data before the DICT is read.
    if (!charStringsEntry || !privateEntry || !Getdictnum(*charStringsEntry, 0, charStrings) ||
        !Getdictnum(*privateEntry, 0, privateSize) || !Getdictnum(*privateEntry, 1, privateOffset) || charStrings <= 0 ||
        privateSize < 0 || privateOffset <= 0 || size_t(privateOffset) + size_t(privateSize) > size ||
        !GetCFF_Dict(cff + privateOffset, unsigned(privateSize), privateDict))
        return {};
    const size_t charStringsSize = cffIndexSize(cff, size, size_t(charStrings));
    const uint32_t glyphs = charStringsSize ? SFNT::uchar2touint16(cff + charStrings) : 0;
    const CFF_Dict* subrsEntry = cffEntry(privateDict, 19);
    size_t subrsSize = 0;
    if (subrsEntry) {
        if (!Getdictnum(*subrsEntry, 0, subrs) || subrs <= 0)
            return {};
        // The Subrs offset counts from the start of the Private DICT, not from the start of the
        // CFF data.
        subrsSize = cffIndexSize(cff, size, size_t(privateOffset) + size_t(subrs));
        if (!subrsSize)
            return {};
    }
    if (glyphs == 0)
        return {};

    // The Private DICT, its Subrs right after it.
    std::vector<uint8_t> privateBytes;
    // The old Subrs entry is left out because its offset depends on the length of the DICT, which
    // is rewritten here.
    for (const CFF_Dict& entry : privateDict)
        if (entry.op != 19) {
            privateBytes.insert(privateBytes.end(), entry.operands.begin(), entry.operands.end());
            cffOperator(privateBytes, entry.op);
        }
    if (subrsEntry) {
        // The number takes five bytes and its operator one, so the DICT ends 6 bytes on, where the
        // Subrs are placed. After 20 bytes of other entries the offset is 26, equal to the final
        // DICT size.
        cffNumber(privateBytes, uint32_t(privateBytes.size() + 6));
        cffOperator(privateBytes, 19);
    }
    // The charset names CIDs 1 to glyphs - 1 in order; FDSelect puts every glyph in the one Font DICT.
    std::vector<uint8_t> charset{2};
    if (glyphs > 1) {
        WriteByte(charset, uint16_t(1));
        WriteByte(charset, uint16_t(glyphs - 2));
    } else {
        charset[0] = 0;
    }
    // Format 3 with one range: it starts at glyph 0, uses Font DICT 0, and ends at the glyph count
    // as its sentinel.
    std::vector<uint8_t> fdSelect{3};
    WriteByte(fdSelect, uint16_t(1));
    WriteByte(fdSelect, uint16_t(0));
    fdSelect.push_back(0);
    WriteByte(fdSelect, uint16_t(glyphs));
    std::vector<uint8_t> stringIndex;
    WriteByte(stringIndex, uint16_t(2));
    stringIndex.push_back(1);
    // Two strings with one-byte offsets counted from 1: "Adobe" fills bytes 1 to 5 and "Identity"
    // bytes 6 to 13, so the end offset is 14.
    for (uint8_t offset : {1, 6, 14})
        stringIndex.push_back(offset);
    for (char c : std::string("AdobeIdentity"))
        stringIndex.push_back(uint8_t(c));

    // The Top DICT: ROS first, the numbers that describe the font, then the offsets, all of
    // five bytes, filled in once the layout is known.
    auto topBytes = [&](uint32_t charsetAt, uint32_t fdSelectAt, uint32_t charStringsAt, uint32_t fdArrayAt) {
        std::vector<uint8_t> out;
        // CFF predefines strings 0 to 390, so the two in stringIndex are 391 and 392. The byte 139
        // encodes the number 0, the supplement. ROS has to be the first operator of a CID-keyed
        // Top DICT.
        cffNumber(out, 391);
        cffNumber(out, 392);
        out.push_back(139);
        cffOperator(out, 1230);
        for (const CFF_Dict& entry : topDict)
            if (entry.op == 5 || entry.op == 13 || entry.op == 14 || (entry.op >= 1201 && entry.op <= 1208)) {
                out.insert(out.end(), entry.operands.begin(), entry.operands.end());
                cffOperator(out, entry.op);
            }
        cffNumber(out, glyphs);
        cffOperator(out, 1234);
        cffNumber(out, charsetAt);
        cffOperator(out, 15);
        cffNumber(out, charStringsAt);
        cffOperator(out, 17);
        cffNumber(out, fdArrayAt);
        cffOperator(out, 1236);
        cffNumber(out, fdSelectAt);
        cffOperator(out, 1237);
        return out;
    };
    // The Top DICT contains offsets that depend on its own size. As its added numbers all take
    // five bytes, building it with zeros gives the final size, and everything after it can be
    // placed.
    const size_t topIndexSize = cffIndexOfOne(topBytes(0, 0, 0, 0)).size();
    const size_t charsetAt = 4 + nameSize + topIndexSize + stringIndex.size() + globalsSize;
    const size_t fdSelectAt = charsetAt + charset.size();
    const size_t charStringsAt = fdSelectAt + fdSelect.size();
    const size_t fdArrayAt = charStringsAt + charStringsSize;
    std::vector<uint8_t> fontDict;
    // Built twice for the same reason: first with offset 0 to learn the size of the Font DICT
    // INDEX, then with the real Private offset.
    cffNumber(fontDict, uint32_t(privateBytes.size()));
    cffNumber(fontDict, 0);
    cffOperator(fontDict, 18);
    const size_t privateAt = fdArrayAt + cffIndexOfOne(fontDict).size();
    fontDict.clear();
    cffNumber(fontDict, uint32_t(privateBytes.size()));
    cffNumber(fontDict, uint32_t(privateAt));
    cffOperator(fontDict, 18);

    // The order of the pieces from here on must match the offsets computed above: header, names,
    // Top DICT, strings, global Subrs, charset, FDSelect, CharStrings, Font DICTs, Private and its
    // Subrs.
    std::vector<uint8_t> out{1, 0, 4, 4};
    out.insert(out.end(), cff + names, cff + names + nameSize);
    const std::vector<uint8_t> topIndex =
        cffIndexOfOne(topBytes(uint32_t(charsetAt), uint32_t(fdSelectAt), uint32_t(charStringsAt), uint32_t(fdArrayAt)));
    out.insert(out.end(), topIndex.begin(), topIndex.end());
    out.insert(out.end(), stringIndex.begin(), stringIndex.end());
    out.insert(out.end(), cff + globals, cff + globals + globalsSize);
    out.insert(out.end(), charset.begin(), charset.end());
    out.insert(out.end(), fdSelect.begin(), fdSelect.end());
    // The charstrings can be copied unchanged. Offsets in an INDEX are relative to it, and the
    // numbers in subroutine calls depend on the count of subroutines, which stays the same.
    out.insert(out.end(), cff + charStrings, cff + charStrings + charStringsSize);
    const std::vector<uint8_t> fdArray = cffIndexOfOne(fontDict);
    out.insert(out.end(), fdArray.begin(), fdArray.end());
    out.insert(out.end(), privateBytes.begin(), privateBytes.end());
    if (subrsEntry)
        out.insert(out.end(), cff + privateOffset + subrs, cff + privateOffset + subrs + subrsSize);
    // A last check that the pieces add up to the planned layout; on a mismatch the offsets would
    // be wrong, so nothing is returned.
    return out.size() == privateAt + privateBytes.size() + subrsSize ? out : std::vector<uint8_t>();
}

// The OpenType program with its name-keyed 'CFF ' table made CID-keyed; the program as it is
// otherwise.
std::vector<uint8_t> withCIDKeyedOutlines(std::vector<uint8_t> program)
{
    SFNTReader reader(program.data(), program.size());
    const DirectoryEntry* cff = reader.entry("CFF ");
    // A program without a 'CFF ' table, such as one with CFF2 outlines, gives an empty result and
    // is returned as it came.
    std::vector<uint8_t> keyed = cff ? cidKeyedCFF(program.data() + cff->offset, cff->length) : std::vector<uint8_t>();
    if (keyed.empty())
        return program;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
    for (const auto& [tag, entry] : reader.directory())
        tables.emplace_back(tag, tag == "CFF " ? std::move(keyed)
                                               : std::vector<uint8_t>(program.data() + entry.offset,
                                                                      program.data() + entry.offset + entry.length));
    return sfntOf(std::move(tables), 0x4F54544F);
}

// PostScript outlines kept at their glyph ids. Variations stay; layout, kerning, colour and
// bitmaps go, as a PDF reader draws glyphs by id and never shapes: kept, GSUB would also pull
// in every alternate of the kept glyphs.
std::vector<uint8_t> cutPostScriptOutlines(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                           const std::vector<std::pair<uint32_t, uint32_t>>& characters)
{
    // HarfBuzz takes blob lengths as unsigned int, so the size must survive that conversion.
    if (size > 0x7FFFFFFFu)
        return {};
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program), unsigned(size), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so ours can go now. The blob only borrows
    // `program`, which must outlive the face.
    hb_blob_destroy(blob);
    const unsigned sourceGlyphs = hb_face_get_glyph_count(face);
    hb_subset_input_t* input = sourceGlyphs ? hb_subset_input_create_or_fail() : nullptr;
    std::vector<uint8_t> cut;
    if (input) {
        // RETAIN_GIDS makes HarfBuzz leave gaps empty rather than renumber. NOTDEF_OUTLINE keeps
        // the drawing of glyph 0, which is otherwise emptied.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
        hb_set_t* kept = hb_subset_input_glyph_set(input);
        hb_set_add(kept, 0);
        for (uint32_t g : glyphs)
            if (g < sourceGlyphs)
                hb_set_add(kept, g);
        hb_set_t* unicodes = hb_subset_input_unicode_set(input);
        // HarfBuzz adds the glyph of each listed character to the cut, so a character whose glyph
        // was not asked for must stay out.
        for (const auto& [character, glyph] : characters)
            if (glyph != 0 && glyphs.count(glyph))
                hb_set_add(unicodes, character);
        hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "COLR", "CPAL", "SVG ", "sbix",
                                "CBDT", "CBLC", "EBDT", "EBLC", "EBSC", "DSIG", "vhea", "vmtx", "VORG"})
            hb_set_add(dropped, hb_tag_from_string(tag, 4));
        if (hb_face_t* result = hb_subset_or_fail(face, input)) {
            hb_blob_t* bytes = hb_face_reference_blob(result);
            unsigned length = 0;
            const char* data = hb_blob_get_data(bytes, &length);
            // Every glyph kept must still be there, at its id.
            const uint32_t last = glyphs.empty() ? 0 : std::min(*glyphs.rbegin(), sourceGlyphs - 1);
            if (data && length >= 12 && hb_face_get_glyph_count(result) > last)
                cut = withCIDKeyedOutlines(std::vector<uint8_t>(data, data + length));
            hb_blob_destroy(bytes);
            hb_face_destroy(result);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    return cut;
}

}  // namespace

std::vector<uint8_t> CutKeepingGlyphIds(const uint8_t* program, size_t size, const std::set<uint32_t>& glyphs,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& characters)
{
    if (!program || size < 12)
        return {};
    if (std::memcmp(program, "OTTO", 4) == 0)
        return cutPostScriptOutlines(program, size, glyphs, characters);
    SFNTReader reader(program, size);
    const DirectoryEntry* head = reader.entry("head");
    const DirectoryEntry* maxp = reader.entry("maxp");
    const DirectoryEntry* hhea = reader.entry("hhea");
    const DirectoryEntry* hmtx = reader.entry("hmtx");
    const DirectoryEntry* loca = reader.entry("loca");
    const DirectoryEntry* glyf = reader.entry("glyf");
    if (!head || !maxp || !hhea || !hmtx || !loca || !glyf || head->length < 54 || maxp->length < 6 || hhea->length < 36)
        return {};
    const uint8_t* headBytes = program + head->offset;
    const uint8_t* locaBytes = program + loca->offset;
    const uint8_t* glyfBytes = program + glyf->offset;
    const uint32_t sourceGlyphs = SFNT::uchar2touint16(program + maxp->offset + 4);
    const bool shortLoca = SFNT::uchar2touint16(headBytes + 50) == 0;
    // One offset more than there are glyphs is required, because the end of the last glyph is read
    // as offsetOf(g + 1).
    if (sourceGlyphs == 0 || uint64_t(sourceGlyphs + 1) * (shortLoca ? 2 : 4) > loca->length)
        return {};
    auto offsetOf = [&](uint32_t g) -> uint32_t {
        return shortLoca ? 2u * SFNT::uchar2touint16(locaBytes + 2 * g) : SFNT::uchar4touint32(locaBytes + 4 * g);
    };

    // The kept glyphs with the components their composites draw, each checked to lie in 'glyf'.
    std::vector<bool> kept(sourceGlyphs, false);
    // Glyph 0 is kept even if not asked for. Requested ids beyond the font are skipped, whereas a
    // component beyond it fails the whole cut.
    std::vector<uint32_t> pending{0};
    for (uint32_t g : glyphs)
        if (g < sourceGlyphs)
            pending.push_back(g);
    uint32_t last = 0;
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        // Skipping glyphs already kept avoids repeated work on shared components and ends the walk
        // when composites form a circle.
        if (kept[g])
            continue;
        kept[g] = true;
        last = std::max(last, g);
        const uint32_t start = offsetOf(g), end = offsetOf(g + 1);
        if (end < start || end > glyf->length)
            return {};
        if (end - start >= 10 && int16_t(SFNT::uchar2touint16(glyfBytes + start)) == -1) {
            std::vector<uint32_t> positions;
            std::vector<uint16_t> components;
            if (!Get_GompositeGraph(glyfBytes + start, end - start, positions, components))
                return {};
            for (uint16_t c : components) {
                if (c >= sourceGlyphs)
                    return {};
                pending.push_back(c);
            }
        }
    }
    // Ids above the last kept one are cut off. The count includes components, so asking for glyph
    // 5 whose composite draws glyph 40 gives 41 glyphs.
    const uint32_t numGlyphs = last + 1;

    // Outlines of the kept glyphs, long offsets; the places between them stay empty.
    std::vector<uint8_t> newGlyf;
    std::vector<uint8_t> newLoca;
    newLoca.reserve(4 * size_t(numGlyphs + 1));
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        WriteByte(newLoca, uint32_t(newGlyf.size()));
        // A dropped glyph adds no bytes, so its offset equals the next one's, which is how 'loca'
        // expresses an empty glyph.
        if (!kept[g])
            continue;
        newGlyf.insert(newGlyf.end(), glyfBytes + offsetOf(g), glyfBytes + offsetOf(g + 1));
        newGlyf.resize((newGlyf.size() + 3) & ~size_t(3), 0);
    }
    // The closing offset gives the last glyph its end.
    WriteByte(newLoca, uint32_t(newGlyf.size()));

    // Metrics: the source's records of the glyphs up to the last kept one, as they lie.
    const uint8_t* hheaBytes = program + hhea->offset;
    const uint32_t longMetrics = std::min<uint32_t>(SFNT::uchar2touint16(hheaBytes + 34), sourceGlyphs);
    if (longMetrics == 0)
        return {};
    // With 3 long records and 10 glyphs, 3 stay long and 7 bearings follow, 26 bytes in all. With
    // 2 glyphs, both are long and no bearings follow.
    const uint32_t newLong = std::min(longMetrics, numGlyphs);
    const size_t metricsSize = 4 * size_t(newLong) + 2 * size_t(numGlyphs - newLong);
    const size_t sourceMetricsSize = 4 * size_t(longMetrics) + 2 * size_t(numGlyphs - newLong);
    if (sourceMetricsSize > hmtx->length)
        return {};
    std::vector<uint8_t> newHmtx(program + hmtx->offset, program + hmtx->offset + 4 * size_t(newLong));
    // Bearings start after all of the source's long records, not just the copied ones. When fewer
    // are copied, numGlyphs - newLong is 0 and nothing is taken from here.
    const uint8_t* bearings = program + hmtx->offset + 4 * size_t(longMetrics);
    newHmtx.insert(newHmtx.end(), bearings, bearings + 2 * size_t(numGlyphs - newLong));
    newHmtx.resize(metricsSize, 0);
    std::vector<uint8_t> newHhea(hheaBytes, hheaBytes + hhea->length);
    SetByte(newHhea, 34, uint16_t(newLong));

    std::vector<uint8_t> newMaxp(program + maxp->offset, program + maxp->offset + maxp->length);
    SetByte(newMaxp, 4, uint16_t(numGlyphs));
    std::vector<uint8_t> newHead(headBytes, headBytes + head->length);
    // The new offsets are four bytes wide even if the source's were short.
    SetByte(newHead, 50, uint16_t(1));
    // The checksum adjustment covers a whole file and the source's value does not fit the new one;
    // it counts as zero when checksums are taken.
    SetByte(newHead, 8, uint32_t(0));

    std::vector<std::pair<uint32_t, uint32_t>> mapped;
    for (const auto& [character, glyph] : characters)
        if (glyph < numGlyphs && kept[glyph] && glyph != 0)
            mapped.emplace_back(character, glyph);
    return WriteTrueTypeProgram(program, size, std::move(mapped),
                                {{"glyf", std::move(newGlyf)}, {"head", std::move(newHead)}, {"hhea", std::move(newHhea)},
                                 {"hmtx", std::move(newHmtx)}, {"loca", std::move(newLoca)}, {"maxp", std::move(newMaxp)}});
}

// The caller passes the tables it rebuilt, all those that depend on glyph ids or outlines; 'cmap'
// and the tables copied from `source` are added here, so passing one of those as well would list
// it twice.
std::vector<uint8_t> WriteTrueTypeProgram(const uint8_t* source, size_t size,
                                          std::vector<std::pair<uint32_t, uint32_t>> characters,
                                          std::vector<std::pair<std::string, std::vector<uint8_t>>> tables)
{
    SFNTReader reader(source, size);
    // Sorting by character and then glyph before removing repeats means that a character given
    // twice keeps its lowest glyph id: (65, 9) and (65, 4) leave (65, 4).
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     characters.end());
    tables.emplace_back("cmap", Cmap_UnicodeTable(characters));
    // Version 3 of 'post' is just the 32-byte header without glyph names, so a shorter table is
    // left out.
    if (const DirectoryEntry* post = reader.entry("post"); post && post->length >= 32) {
        std::vector<uint8_t> newPost(source + post->offset, source + post->offset + 32);
        SetByte(newPost, 0, uint32_t(0x00030000));
        tables.emplace_back("post", std::move(newPost));
    }
    for (const char* tag : {"OS/2", "name", "cvt ", "fpgm", "prep", "gasp"}) {
        const DirectoryEntry* e = reader.entry(tag);
        if (!e)
            continue;
        std::vector<uint8_t> bytes = tag == std::string("name") ? PrunedNameTable(source + e->offset, e->length)
                                                                : std::vector<uint8_t>();
        // An empty result from pruning falls back to the source's full name table; the other
        // tables take this path too and are copied whole.
        if (bytes.empty())
            bytes.assign(source + e->offset, source + e->offset + e->length);
        tables.emplace_back(tag, std::move(bytes));
    }
    return sfntOf(std::move(tables), 0x00010000);
}

// Mixes the glyph ids into a hash and writes it as six letters from A to Z. The set iterates in
// ascending order, so equal sets give equal tags, but different sets can share one, as there are
// only 26^6 tags.
std::string SubsetTag(const std::set<uint32_t>& glyphs)
{
    uint64_t hash = 1469598103934665603ULL;
    for (uint32_t gid : glyphs) {
        hash ^= static_cast<uint64_t>(gid) + 1;
        hash *= 1099511628211ULL;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // Takes the lowest base-26 digit first, then divides it away for the next letter.
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}
