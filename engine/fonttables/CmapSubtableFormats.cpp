#include "fonttables/CmapSubtableFormats.h"

#include "fonttables/VTQ_Font_OTF.h"

#include <algorithm>
#include <optional>

void cmap_format_0::Parse() {
    ParseHeader();
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    uint32_t count = length > 6 ? length - 6 : 0;
    if (count > 256) count = 256;
    entries.reserve(count);
    for (uint32_t k = 0; k < count && !stream->failed(); ++k) entries.emplace_back(k, stream->u8());
    codesRead = entries.size();
    codeToName = make_cmap(font, std::move(entries));
}

void cmap_format_0::Generate(std::vector<uint8_t>& bytes) {
    WriteByte(bytes, uint16_t(0));
    WriteByte(bytes, uint16_t(262));
    WriteByte(bytes, uint16_t(language));
    uint8_t glyphs[256] = {};
    for (const auto& [code, glyph] : codeToName.currentGlyphs(font))
        if (code < 256) glyphs[code] = uint8_t(glyph);
    bytes.insert(bytes.end(), glyphs, glyphs + 256);
}

void cmap_format_4::Parse() {
    ParseHeader();
    uint16_t segCountX2 = stream->u16();
    stream->u16();  // searchRange
    stream->u16();  // entrySelector
    stream->u16();  // rangeShift
    std::vector<uint16_t> values;
    if (length >= 16) {
        size_t count = (length - 14) / 2;
        values.reserve(count);
        if (!stream->failed() && stream->tell() + 2 * uint64_t(count) <= stream->size()) {
            // Every value inside the table: straight from its bytes.
            const uint8_t* p = stream->data() + stream->tell();
            for (size_t i = 0; i < count; ++i, p += 2) values.push_back(uint16_t((p[0] << 8) | p[1]));
            stream->skip(2 * uint64_t(count));
        } else {
            for (size_t i = 0; i < count && !stream->failed(); ++i) values.push_back(stream->u16());
        }
    }
    size_t segCount = segCountX2 / 2;
    const size_t available = values.size();
    const uint32_t glyphCount = font ? uint32_t(std::min<size_t>(font->glyphCount(), 0x10000)) : 0;
    // A segment whose arrays lie past the values read is not read, nor are those after it.
    auto readable = [&](size_t i) { return 3 * segCount + 1 + i < available; };
    // Only the codes that can map to a glyph the font holds are walked: a segment may claim
    // the whole code space for a font of a few glyphs. With a delta alone a segment's glyphs
    // run on from (start + delta) mod 65536, so those codes are at most two runs; through
    // glyphIdArray, the codes whose index lies within the values read.
    struct Run {
        uint32_t first, last;
    };
    auto clip = [](Run run, uint32_t from, uint32_t to, std::vector<Run>& out) {
        const uint32_t a = std::max(run.first, from), b = std::min(run.last, to);
        if (a <= b) out.push_back({a, b});
    };
    std::vector<Run> runs;
    std::vector<size_t> segmentOf;
    for (size_t i = 0; i + 1 < segCount && readable(i); ++i) {
        const uint32_t end = values[i], start = values[segCount + 1 + i], delta = values[2 * segCount + 1 + i],
                       rangeOffset = values[3 * segCount + 1 + i];
        if (start > end || glyphCount < 2) continue;
        if (rangeOffset == 0) {
            // Glyphs 1 .. glyphCount - 1 are the codes from (1 - delta) mod 65536 on.
            const uint32_t from = (1 - delta) & 0xFFFF, to = from + (glyphCount - 2);
            if (to > 0xFFFF) clip({start, end}, 0, to - 0x10000, runs);
            clip({start, end}, from, std::min<uint32_t>(to, 0xFFFF), runs);
        } else {
            const uint64_t base = 3 * segCount + 1 + i + rangeOffset / 2;
            if (base < available) clip({start, end}, start, uint32_t(std::min<uint64_t>(end, start + (available - base) - 1)), runs);
        }
        segmentOf.resize(runs.size(), i);
    }
    size_t total = 0;
    for (const Run& run : runs) total += run.last - run.first + 1;
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    entries.reserve(std::min(total, codeLimit));
    for (size_t r = 0; r < runs.size() && entries.size() < codeLimit; ++r) {
        const size_t i = segmentOf[r];
        const uint32_t start = values[segCount + 1 + i], delta = values[2 * segCount + 1 + i],
                       rangeOffset = values[3 * segCount + 1 + i];
        const uint32_t first = runs[r].first;
        const uint32_t last = uint32_t(std::min<uint64_t>(runs[r].last, uint64_t(first) + (codeLimit - entries.size()) - 1));
        if (rangeOffset == 0) {
            for (uint32_t code = first; code <= last; ++code) entries.emplace_back(code, (code + delta) & 0xFFFF);
            continue;
        }
        // The index is taken relative to the glyphIdArray, which starts at 4·segCount + 1.
        const size_t base = 3 * segCount + 1 + i + rangeOffset / 2 - start;
        for (uint32_t code = first; code <= last; ++code) {
            const uint32_t g = values[base + code];
            entries.emplace_back(code, g == 0 ? 0 : ((g + delta) & 0xFFFF));
        }
    }
    codesRead = entries.size();
    codeToName = make_cmap(font, std::move(entries));
}

namespace {

// splitRange over any look-up of the glyph a code in the run maps to.
template <typename GlyphOf>
std::pair<std::vector<int>, std::vector<int>> splitRun(int startCode, int endCode, GlyphOf&& glyphOf) {
    if (startCode == endCode) return {{}, {endCode}};
    std::vector<std::pair<int, int>> recorded;
    int lastGlyph = glyphOf(startCode);
    int lastCode = startCode;
    std::optional<bool> inOrder;
    int orderedBegin = startCode;
    for (int code = startCode + 1; code <= endCode; ++code) {
        int glyph = glyphOf(code);
        if (glyph == lastGlyph + 1) {
            if (!inOrder || !*inOrder) {
                inOrder = true;
                orderedBegin = lastCode;
            }
        } else if (inOrder && *inOrder) {
            recorded.emplace_back(orderedBegin, lastCode);
            inOrder = false;
        }
        lastGlyph = glyph;
        lastCode = code;
    }
    if (inOrder && *inOrder) recorded.emplace_back(orderedBegin, endCode);

    std::vector<std::pair<int, int>> passing;
    for (const auto& [b, e] : recorded) {
        int threshold = (b == startCode || e == endCode) ? 4 : 8;
        if (e - b + 1 > threshold) passing.emplace_back(b, e);
    }
    if (passing.empty()) return {{}, {endCode}};

    std::vector<std::pair<int, int>> ranges;
    if (passing.front().first != startCode) ranges.emplace_back(startCode, passing.front().first - 1);
    for (size_t i = 0; i < passing.size(); ++i) {
        if (i > 0 && passing[i - 1].second + 1 != passing[i].first)
            ranges.emplace_back(passing[i - 1].second + 1, passing[i].first - 1);
        ranges.push_back(passing[i]);
    }
    if (passing.back().second != endCode) ranges.emplace_back(passing.back().second + 1, endCode);

    std::vector<int> starts, ends;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) starts.push_back(ranges[i].first);
        ends.push_back(ranges[i].second);
    }
    return {starts, ends};
}

}  // namespace

std::pair<std::vector<int>, std::vector<int>> splitRange(int startCode, int endCode,
                                                         const std::map<int, int>& codeToGlyph) {
    return splitRun(startCode, endCode, [&](int code) {
        auto it = codeToGlyph.find(code);
        return it == codeToGlyph.end() ? 0 : it->second;
    });
}

void cmap_format_4::Generate(std::vector<uint8_t>& bytes) {
    // The codes ascend, each once; every segment lies within a run of consecutive codes, so
    // the glyph of a code is found from the position of its run's first code.
    std::vector<std::pair<uint32_t, uint32_t>> glyphs = codeToName.currentGlyphs(font);
    // Format 4 carries 16-bit codes only.
    glyphs.erase(std::lower_bound(glyphs.begin(), glyphs.end(), std::make_pair(0x10000u, 0u)), glyphs.end());
    std::vector<int> startCodes, endCodes;
    // The position in glyphs of each segment's first code.
    std::vector<size_t> firstAt;
    size_t runBegin = 0;
    auto close = [&](size_t runEnd) {
        const int start = int(glyphs[runBegin].first), end = int(glyphs[runEnd].first);
        const size_t base = runBegin;
        auto [starts, ends] = splitRun(start, end, [&](int code) { return int(glyphs[base + size_t(code - start)].second); });
        startCodes.push_back(start);
        startCodes.insert(startCodes.end(), starts.begin(), starts.end());
        endCodes.insert(endCodes.end(), ends.begin(), ends.end());
        firstAt.push_back(base);
        for (int s : starts) firstAt.push_back(base + size_t(s - start));
    };
    for (size_t k = 1; k < glyphs.size(); ++k) {
        if (glyphs[k].first != glyphs[k - 1].first + 1) {
            close(k - 1);
            runBegin = k;
        }
    }
    if (!glyphs.empty()) close(glyphs.size() - 1);
    startCodes.push_back(0xFFFF);
    endCodes.push_back(0xFFFF);
    size_t segCount = endCodes.size();
    std::vector<uint16_t> idDelta, idRangeOffset, glyphIdArray;
    for (size_t i = 0; i + 1 < segCount; ++i) {
        const size_t from = firstAt[i], count = size_t(endCodes[i] - startCodes[i]) + 1;
        bool consecutive = true;
        for (size_t k = 1; k < count; ++k)
            if (glyphs[from + k].second != glyphs[from + k - 1].second + 1) consecutive = false;
        if (consecutive) {
            idDelta.push_back(uint16_t((int(glyphs[from].second) - startCodes[i]) & 0xFFFF));
            idRangeOffset.push_back(0);
        } else {
            idDelta.push_back(0);
            idRangeOffset.push_back(uint16_t(2 * (segCount + glyphIdArray.size() - i)));
            for (size_t k = 0; k < count; ++k) glyphIdArray.push_back(uint16_t(glyphs[from + k].second));
        }
    }
    idDelta.push_back(1);
    idRangeOffset.push_back(0);
    uint16_t entrySelector = 0;
    while ((2u << entrySelector) <= segCount) ++entrySelector;
    uint32_t searchRange = 2u << entrySelector;
    int32_t rangeShift = int32_t(2 * segCount) - int32_t(searchRange);
    if (rangeShift < 0) rangeShift = 0;
    size_t bodySize = 2 * (4 * segCount + 1 + glyphIdArray.size());
    WriteByte(bytes, uint16_t(4));
    WriteByte(bytes, uint16_t(14 + bodySize));
    WriteByte(bytes, uint16_t(language));
    WriteByte(bytes, uint16_t(2 * segCount));
    WriteByte(bytes, uint16_t(searchRange));
    WriteByte(bytes, entrySelector);
    WriteByte(bytes, uint16_t(rangeShift));
    for (int e : endCodes) WriteByte(bytes, uint16_t(e));
    WriteByte(bytes, uint16_t(0));
    for (int s : startCodes) WriteByte(bytes, uint16_t(s));
    for (uint16_t d : idDelta) WriteByte(bytes, d);
    for (uint16_t r : idRangeOffset) WriteByte(bytes, r);
    for (uint16_t g : glyphIdArray) WriteByte(bytes, g);
}

void cmap_format_6::Parse() {
    ParseHeader();
    uint16_t firstCode = stream->u16();
    uint16_t entryCount = stream->u16();
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    entries.reserve(entryCount);
    for (uint32_t i = 0; i < entryCount && !stream->failed(); ++i) entries.emplace_back(uint32_t(firstCode) + i, stream->u16());
    codesRead = entries.size();
    codeToName = make_cmap(font, std::move(entries));
}

void cmap_format_6::Generate(std::vector<uint8_t>& bytes) {
    uint32_t firstCode = 0, entryCount = 0;
    std::vector<uint16_t> entries;
    const std::vector<std::pair<uint32_t, uint32_t>> glyphs = codeToName.currentGlyphs(font);
    if (!glyphs.empty()) {
        firstCode = glyphs.front().first;
        uint32_t last = glyphs.back().first;
        // Format 6 carries 16-bit codes only.
        if (last > 0xFFFF) last = 0xFFFF;
        if (firstCode <= 0xFFFF) {
            // Codes between those mapped map to glyph 0.
            entries.assign(last - firstCode + 1, 0);
            for (const auto& [code, glyph] : glyphs)
                if (code <= last) entries[code - firstCode] = uint16_t(glyph);
        } else {
            firstCode = 0;
        }
        entryCount = uint32_t(entries.size());
    }
    WriteByte(bytes, uint16_t(6));
    WriteByte(bytes, uint16_t(10 + 2 * entryCount));
    WriteByte(bytes, uint16_t(language));
    WriteByte(bytes, uint16_t(firstCode));
    WriteByte(bytes, uint16_t(entryCount));
    for (uint16_t e : entries) WriteByte(bytes, e);
}

void cmap_format_12::ParseHeader() {
    stream->seek(offset);
    format = stream->u16();
    reserved = stream->u16();
    length = stream->u32();
    language = stream->u32();
    nGroups = stream->u32();
}

std::vector<uint32_t> cmap_format_12::ComputeGIDs(uint32_t startGlyphID, uint32_t count) {
    std::vector<uint32_t> ids;
    if (count == 0 || uint64_t(startGlyphID) + count > 0xFFFFFFFFull) return ids;
    ids.reserve(count);
    for (uint32_t i = 0; i < count; ++i) ids.push_back(startGlyphID + i);
    return ids;
}

bool cmap_format_12::IsInSameRun(uint32_t glyphID, uint32_t lastGlyphID, uint32_t charCode, uint32_t lastCharCode) {
    return glyphID == lastGlyphID + 1 && charCode == lastCharCode + 1;
}

void cmap_format_12::Parse() {
    ParseHeader();
    size_t glyphCount = font ? font->glyphCount() : 0;
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    for (uint32_t g = 0; g < nGroups && !stream->failed() && entries.size() < codeLimit; ++g) {
        uint32_t startCharCode = stream->u32();
        uint32_t endCharCode = stream->u32();
        uint32_t startGlyphID = stream->u32();
        if (stream->failed() || endCharCode < startCharCode) continue;
        // Codes whose glyph lies past the glyph order map to nothing: they are not listed.
        uint64_t count = uint64_t(endCharCode) - startCharCode + 1;
        uint64_t usable = startGlyphID < glyphCount ? glyphCount - startGlyphID : 0;
        if (count > usable) count = usable;
        if (count > codeLimit - entries.size()) count = codeLimit - entries.size();
        if (count == 0 || uint64_t(startGlyphID) + count > 0xFFFFFFFFull) continue;
        for (uint32_t i = 0; i < uint32_t(count); ++i) entries.emplace_back(startCharCode + i, startGlyphID + i);
    }
    codesRead = entries.size();
    codeToName = make_cmap(font, std::move(entries));
}

void cmap_format_12::Generate(std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> groups;
    const std::vector<std::pair<uint32_t, uint32_t>> glyphs = codeToName.currentGlyphs(font);
    if (!glyphs.empty()) {
        auto it = glyphs.begin();
        uint32_t startCharCode = it->first;
        uint32_t startGlyphID = it->second;
        uint32_t lastCharCode = startCharCode - 1;
        uint32_t lastGlyphID = startGlyphID - 1;
        for (; it != glyphs.end(); ++it) {
            uint32_t c = it->first;
            uint32_t g = it->second;
            if (!IsInSameRun(g, lastGlyphID, c, lastCharCode)) {
                groups.insert(groups.end(), {startCharCode, lastCharCode, startGlyphID});
                startCharCode = c;
                startGlyphID = g;
            }
            lastCharCode = c;
            lastGlyphID = g;
        }
        groups.insert(groups.end(), {startCharCode, lastCharCode, startGlyphID});
    }
    nGroups = uint32_t(groups.size() / 3);
    WriteByte(bytes, uint16_t(12));
    WriteByte(bytes, reserved);
    WriteByte(bytes, uint32_t(16 + 12 * nGroups));
    WriteByte(bytes, language);
    WriteByte(bytes, nGroups);
    for (uint32_t v : groups) WriteByte(bytes, v);
}
