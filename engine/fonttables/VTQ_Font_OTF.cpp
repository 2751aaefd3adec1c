#include "fonttables/VTQ_Font_OTF.h"

#include "fonttables/CFFIndex.h"
#include "fonttables/CFFTable.h"
#include "fonttables/CmapTable.h"
#include "fonttables/Font_CFF.h"
#include "fonttables/GlyfTable.h"
#include "fonttables/GvarTable.h"
#include "fonttables/HdmxTable.h"
#include "fonttables/HeadTable.h"
#include "fonttables/HheaTable.h"
#include "fonttables/HmtxTable.h"
#include "fonttables/KernTable.h"
#include "fonttables/LocaTable.h"
#include "fonttables/MaxpTable.h"
#include "fonttables/NameTable.h"
#include "fonttables/PostTable.h"
#include "fonttables/SFNTWriter.h"
#include "fonttables/Subsetter.h"

#include <algorithm>
#include <cstdio>

const std::set<std::string>& dropTable() {
    static const std::set<std::string> tags = {"BASE", "JSTF", "DSIG", "EBDT", "EBLC", "EBSC", "PCLT", "LTSH",
                                               "Feat", "Glat", "Gloc", "Silf", "Sill", "morx", "Zapf"};
    return tags;
}

bool glyphFreeTable(const std::string& tag) {
    static const std::set<std::string> tags = {"OS/2", "name", "cvt ", "fpgm", "prep", "gasp", "VDMX",
                                               "fvar", "avar", "STAT", "MVAR", "cvar", "meta"};
    return tags.count(tag) > 0;
}

namespace {

constexpr uint32_t kNoCodePoint = GlyphNames::kNoCodePoint;

// The known tags whose objects read the glyph order while they parse.
bool needsGlyphOrder(const std::string& tag) {
    return tag == "cmap" || tag == "hmtx" || tag == "vmtx" || tag == "glyf" || tag == "gvar" || tag == "hdmx" ||
           tag == "kern";
}

std::shared_ptr<DefaultTable> newTable(const std::string& tag) {
    if (tag == "CFF ") return std::make_shared<CFFTable>(tag);
    if (tag == "cmap") return std::make_shared<CmapTable>(tag);
    if (tag == "maxp") return std::make_shared<MaxpTable>(tag);
    if (tag == "hmtx") return std::make_shared<HmtxTable>(tag);
    if (tag == "hhea") return std::make_shared<HheaTable>(tag);
    if (tag == "glyf") return std::make_shared<GlyfTable>(tag);
    if (tag == "loca") return std::make_shared<LocaTable>(tag);
    if (tag == "head") return std::make_shared<HeadTable>(tag);
    if (tag == "gvar") return std::make_shared<GvarTable>(tag);
    if (tag == "post") return std::make_shared<PostTable>(tag);
    if (tag == "vhea") return std::make_shared<VheaTable>(tag);
    if (tag == "vmtx") return std::make_shared<VmtxTable>(tag);
    if (tag == "hdmx") return std::make_shared<HdmxTable>(tag);
    if (tag == "kern") return std::make_shared<KernTable>(tag);
    return nullptr;
}

// The tables whose objects are given their font.
bool holdsFont(const std::string& tag) {
    return tag != "hhea" && tag != "post" && tag != "vhea";
}

// A font with variable PostScript outlines: 'CFF2' has no table object, so subsetting it would
// shrink 'hmtx' and 'maxp' while its outlines passed through whole.
bool hasVariablePostScriptOutlines(const SFNTReader& reader) { return reader.entry("CFF2") != nullptr; }

// Sorts keys ascending, 13 bits at a time (three passes for the keys of Unicode code points): a
// font names tens of thousands of glyphs, and this is linear where a comparison sort was most of
// the naming.
void sortKeys(std::vector<uint64_t>& keys) {
    // Glyph ids often follow the code points.
    if (std::is_sorted(keys.begin(), keys.end())) return;
    constexpr unsigned kBits = 13;
    constexpr size_t kBuckets = size_t(1) << kBits;
    uint64_t all = 0;
    for (uint64_t key : keys) all |= key;
    std::vector<uint64_t> scratch(keys.size());
    std::vector<size_t> counts(kBuckets);
    for (unsigned shift = 0; shift < 64 && (all >> shift) != 0; shift += kBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (uint64_t key : keys) ++counts[(key >> shift) & (kBuckets - 1)];
        size_t at = 0;
        for (size_t& count : counts) {
            size_t c = count;
            count = at;
            at += c;
        }
        for (uint64_t key : keys) scratch[counts[(key >> shift) & (kBuckets - 1)]++] = key;
        keys.swap(scratch);
    }
}

// The CharStrings count of a CFF program's first font, from its Top DICT alone; 0 where the
// program does not read that far.
uint32_t charStringsCount(TagStream cff) {
    cff.seek(2);
    const uint8_t headerSize = cff.u8();
    cff.seek(headerSize);
    Index names(&cff);
    Index topDicts(&cff);
    if (!names.valid() || !topDicts.valid() || topDicts.count() == 0) return 0;
    const uint8_t* p = cff.data() + topDicts.itemPosition(0);
    const uint8_t* end = p + topDicts.itemLength(0);
    // Operands are kept as the last integer seen; only the CharStrings operator (17) is wanted.
    int64_t operand = -1;
    while (p < end) {
        const uint8_t b = *p++;
        if (b == 17) {
            if (operand < 0) return 0;
            cff.seek(uint64_t(operand));
            return cff.u16();
        }
        if (b >= 32 && b <= 246) {
            operand = int64_t(b) - 139;
        } else if (b >= 247 && b <= 254) {
            if (p >= end) return 0;
            operand = b <= 250 ? (int64_t(b) - 247) * 256 + *p + 108 : -(int64_t(b) - 251) * 256 - *p - 108;
            ++p;
        } else if (b == 28 || b == 29) {
            const int bytes = b == 28 ? 2 : 4;
            if (end - p < bytes) return 0;
            uint32_t v = 0;
            for (int i = 0; i < bytes; ++i) v = (v << 8) | *p++;
            operand = b == 28 ? int64_t(int16_t(v)) : int64_t(int32_t(v));
        } else if (b == 30) {
            // A real: nibbles up to the end nibble 0xF.
            while (p < end && (*p & 0x0F) != 0x0F && (*p & 0xF0) != 0xF0) ++p;
            if (p < end) ++p;
            operand = -1;
        } else {
            if (b == 12 && p < end) ++p;  // the second byte of a two-byte operator
            operand = -1;
        }
    }
    return 0;
}

// The glyphs the font has room for: 'loca' holds an offset per glyph and one more, and 'CFF ' a
// charstring per glyph. A well-formed font holds exactly maxp's count; a hostile one can claim
// 65,535 glyphs in a kilobyte, which every table would then walk and the subset write out.
// Where neither outline table can be read, a font with metrics still needs the two bytes of a
// side bearing in 'hmtx' or 'vmtx' for each glyph, and one with device metrics a byte in each
// 'hdmx' record: a short table is read within its bytes, so the table itself does not bound
// the count, but the whole program does. 0xFFFF where nothing bounds it.
uint32_t glyphsTheFontHolds(const SFNTReader& reader) {
    size_t held = 0xFFFF;
    uint32_t count = 0;
    if (const DirectoryEntry* loca = reader.entry("loca")) {
        TagStream head = reader.stream("head");
        head.seek(50);
        const size_t width = head.u16() != 0 ? 4 : 2;
        const size_t offsets = (size_t(loca->length) + width - 1) / width;
        held = offsets == 0 ? 0 : offsets - 1;
    } else if (reader.entry("CFF ") && (count = charStringsCount(reader.stream("CFF "))) != 0) {
        held = count;
    } else if (reader.entry("hmtx") || reader.entry("vmtx")) {
        held = reader.size() / 2;
    } else if (reader.entry("hdmx")) {
        held = reader.size();
    }
    return uint32_t(std::min<size_t>(held, 0xFFFF));
}

}  // namespace

VTQ_Font_OTF::VTQ_Font_OTF(const uint8_t* data, size_t length) : m_reader(data, length) {}

VTQ_Font_OTF::~VTQ_Font_OTF() = default;

bool VTQ_Font_OTF::isKnownTag(const std::string& tag) {
    static const std::set<std::string> known = {"CFF ", "cmap", "maxp", "hmtx", "hhea", "glyf", "loca",
                                                "head", "gvar", "post", "vhea", "vmtx", "hdmx", "kern"};
    return known.count(tag) > 0;
}

DefaultTable* VTQ_Font_OTF::table(const std::string& tag) const {
    auto it = m_tables.find(tag);
    return it == m_tables.end() ? nullptr : it->second.get();
}

DefaultTable* VTQ_Font_OTF::requireTable(const std::string& tag) {
    if (DefaultTable* t = table(tag)) return t;
    ReadTable(tag);
    return table(tag);
}

void VTQ_Font_OTF::unregisterTable(const std::string& tag) { m_tables.erase(tag); }

void VTQ_Font_OTF::ReadTable(const std::string& tag) {
    if (!isKnownTag(tag) || !m_reader.entry(tag)) return;
    // The glyph names come from 'cmap' itself: name the glyphs before a table that needs them
    // parses, rather than from inside its Parse.
    if (needsGlyphOrder(tag) && order().empty() && !m_naming) {
        glyphNames();
        if (tag == "cmap" && table("cmap")) return;
    }
    std::shared_ptr<DefaultTable> object = newTable(tag);
    if (!object) return;
    if (holdsFont(tag)) object->font = this;
    m_tables[tag] = object;
    TagStream stream = m_reader.stream(tag);
    object->Parse(&stream);
    if (MaxpTable* maxp = object->AsMaxpTable())
        maxp->numGlyphs = uint16_t(std::min<uint32_t>(maxp->numGlyphs, glyphsTheFontHolds(m_reader)));
}

void VTQ_Font_OTF::WriteTable(const std::string& tag, std::vector<uint8_t>& bytes) {
    if (DefaultTable* t = table(tag)) t->Generate(bytes);
}

void VTQ_Font_OTF::FontSubset(std::vector<uint32_t> unicodes, std::vector<uint32_t> glyphIds) {
    if (hasVariablePostScriptOutlines(m_reader)) return;
    glyphNames();
    // Without a glyph count or a character map there is nothing to subset by: the font stays as
    // it is and the callers see the values it does not cover.
    if (!requireTable("maxp") || !requireTable("cmap")) return;
    for (const std::string& tag : m_reader.GetKeys())
        if (!table(tag)) ReadTable(tag);
    // PostScript outlines that cannot be read whole are not subset: the font stays as it is.
    CFFTable* cff = table("CFF ") ? table("CFF ")->AsCFFTable() : nullptr;
    if (cff && !cff->valid()) {
        resetToSource();
        return;
    }
    const bool byCharacters = glyphIds.empty();
    const uint32_t sourceGlyphs = table("maxp")->AsMaxpTable()->numGlyphs;
    Subsetter subsetter(this);
    subsetter.populate(std::move(unicodes), std::move(glyphIds));
    subsetter.subset();
    m_subset = true;
    // Name-keyed PostScript outlines of a subset by characters are also cut by the outline
    // cutter, which keeps only the subrs and strings the glyphs use where the table object
    // writes them whole; the smaller is written. A CID-keyed font keeps its CIDs, which the
    // cutter renumbers.
    if (cff && byCharacters) {
        std::vector<uint32_t> ids;
        for (const std::string& name : glyphOrder()) {
            const int id = namedIndex(name);
            if (id < 0) {
                ids.clear();
                break;
            }
            ids.push_back(uint32_t(id));
        }
        const DirectoryEntry* entry = m_reader.entry("CFF ");
        Font_CFF outlines;
        if (!ids.empty() && ids.front() == 0 && entry &&
            outlines.Read_Font_CFF(m_reader.data() + entry->offset, entry->length, sourceGlyphs) &&
            !outlines.cidKeyed() && outlines.Update_Font_CFF(std::vector<uint32_t>(ids.begin() + 1, ids.end())))
            m_cutOutlines = outlines.bytes();
    }
    // Nor are outlines whose subset could not be written consistently.
    if (cff && !cff->compile()) resetToSource();
}

void VTQ_Font_OTF::resetToSource() {
    m_tables.clear();
    m_glyphOrder.reset();
    m_glyphIds.clear();
    m_glyphIdsValid = false;
    m_lastPositions.clear();
    m_lastPositionsValid = false;
    m_uniqueNames = false;
    m_namedOrder.reset();
    ++m_glyphOrderVersion;
    m_keepSource = true;
    m_subset = false;
}

bool VTQ_Font_OTF::leftOut(const std::string& tag) const {
    return dropTable().count(tag) || (m_subset && !isKnownTag(tag) && !glyphFreeTable(tag));
}

std::vector<uint8_t> VTQ_Font_OTF::GetFontData() {
    std::vector<std::string> tags = m_reader.GetKeys();
    // A font left as it is comes back as it was read.
    if (m_keepSource) return std::vector<uint8_t>(m_reader.data(), m_reader.data() + m_reader.size());
    uint16_t count = 0;
    for (const std::string& tag : tags)
        if (!leftOut(tag)) ++count;
    // Every table is compiled first, in the order written, and the program assembled in one
    // buffer of its final size; tables passed through are copied once, from the source.
    struct Compiled {
        std::string tag;
        std::vector<uint8_t> bytes;
        const uint8_t* source = nullptr;
        size_t size = 0;
    };
    std::vector<Compiled> compiled;
    std::set<std::string> handled;
    auto compile = [&](const std::string& tag) {
        handled.insert(tag);
        if (leftOut(tag)) return;
        if (DefaultTable* t = table(tag)) {
            Compiled c{tag, {}, nullptr, 0};
            t->Generate(c.bytes);
            if (tag == "CFF " && !m_cutOutlines.empty() && m_cutOutlines.size() < c.bytes.size())
                c = {tag, {}, m_cutOutlines.data(), m_cutOutlines.size()};
            compiled.push_back(std::move(c));
        } else if (const DirectoryEntry* entry = m_reader.entry(tag)) {
            // A subset carries the names a reader needs, not every translation and licence.
            Compiled c{tag, {}, m_reader.data() + entry->offset, entry->length};
            if (m_subset && tag == "name" && !(c.bytes = PrunedNameTable(c.source, c.size)).empty())
                c.source = nullptr;
            compiled.push_back(std::move(c));
        }
    };
    for (const std::string& tag : tags) {
        if (handled.count(tag)) continue;
        if (DefaultTable* t = table(tag))
            for (const std::string& dependency : t->dependencies)
                if (!handled.count(dependency)) compile(dependency);
        compile(tag);
    }
    SFNTWriter writer(count, m_reader.sfntVersion);
    size_t total = 0;
    for (const Compiled& c : compiled) total += ((c.source ? c.size : c.bytes.size()) + 3) & ~size_t(3);
    writer.reserve(total);
    for (const Compiled& c : compiled) {
        if (c.source)
            writer.SetEntry(c.tag, c.source, c.size);
        else
            writer.SetEntry(c.tag, c.bytes.data(), c.bytes.size());
    }
    writer.close();
    return writer.TakeFontData();
}

void VTQ_Font_OTF::WriteTableData(const std::string& tag, SFNTWriter& writer) {
    if (leftOut(tag)) return;
    if (DefaultTable* t = table(tag)) {
        std::vector<uint8_t> bytes;
        t->Generate(bytes);
        writer.SetEntry(tag, std::move(bytes));
    } else if (const DirectoryEntry* entry = m_reader.entry(tag)) {
        std::vector<uint8_t> bytes;
        entry->LoadData(m_reader.data(), bytes);
        writer.SetEntry(tag, std::move(bytes));
    }
}

const GlyphNames& VTQ_Font_OTF::glyphNames() {
    // Every font is named from its character map, PostScript outlines too: the tables key
    // their glyphs by these names, and 'CFF ' writes its charset in this order.
    if (order().empty() && !m_naming) nameGlyphsFromCmap();
    return order();
}

const std::vector<std::string>& VTQ_Font_OTF::glyphOrder() { return glyphNames().all(); }

std::vector<std::string> VTQ_Font_OTF::GetGlyphOrder() { return glyphOrder(); }

std::shared_ptr<const GlyphNames> VTQ_Font_OTF::sharedGlyphOrder() {
    glyphNames();
    if (!m_glyphOrder) m_glyphOrder = std::make_shared<const GlyphNames>();
    return m_glyphOrder;
}

std::vector<std::string> VTQ_Font_OTF::GetGlyphNameFromCmap() {
    nameGlyphsFromCmap();
    return order().all();
}

void VTQ_Font_OTF::nameGlyphsFromCmap() {
    m_naming = true;
    MaxpTable* maxp = requireTable("maxp") ? table("maxp")->AsMaxpTable() : nullptr;
    uint16_t n = maxp ? maxp->numGlyphs : 0;
    if (n == 0) {
        m_naming = false;
        return;
    }
    // While the character map is read the names are not looked at, only the count: the map's
    // entries get their names below, from the glyph ids kept beside them.
    m_glyphOrder = std::make_shared<const GlyphNames>(GlyphNames::blank(n));
    m_glyphIdsValid = false;
    m_lastPositionsValid = false;
    m_uniqueNames = false;
    ++m_glyphOrderVersion;
    unregisterTable("cmap");
    ReadTable("cmap");
    CmapTable* cmap = table("cmap") ? table("cmap")->AsCmapTable() : nullptr;
    // The reversed cmap by glyph id: the smallest code point a Unicode subtable maps to each
    // glyph (what buildReversed gives by name, without building the map of names).
    std::vector<uint32_t> smallest(n, kNoCodePoint);
    if (cmap) {
        // A subtable read for several records gives nothing new the second time. Compared with
        // the first few only, so that hostile tables of many records cost no more than reading.
        constexpr size_t kCompared = 4;
        std::vector<const std::vector<std::pair<uint32_t, uint32_t>>*> seen;
        for (const auto& subtable : cmap->subtables) {
            if (!subtable->IsUnicode()) continue;
            if (!subtable->codeToName.holdsIds()) continue;
            const auto& ids = subtable->codeToName.ids();
            if (std::any_of(seen.begin(), seen.end(), [&](const auto* other) { return CodeToNameMap::sameIds(*other, ids); })) continue;
            if (seen.size() < kCompared) seen.push_back(&ids);
            for (const auto& [code, id] : ids)
                if (id < n && code < smallest[id]) smallest[id] = code;
        }
    }
    // Each glyph is named after its code point; of the glyphs sharing one, the first by id
    // takes the plain name and the later ones ".alt1", ".alt2", ...
    // The (code point, id) pairs of the named glyphs, sorted by code point, then glyph id.
    // Listed by id they are most often in code point order already.
    std::vector<std::pair<uint32_t, uint32_t>> namedCodes;
    namedCodes.reserve(n);
    // By id the pairs are in order while their code points do not fall.
    bool inOrder = true;
    uint32_t previous = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t code = smallest[i];
        if (code == kNoCodePoint) continue;
        inOrder &= code >= previous;
        previous = code;
        namedCodes.emplace_back(code, i);
    }
    if (!inOrder) {
        // As one key each: the code point above the 16 bits of the id.
        std::vector<uint64_t> keys;
        keys.reserve(namedCodes.size());
        for (const auto& [code, id] : namedCodes) keys.push_back((uint64_t(code) << 16) | id);
        sortKeys(keys);
        for (size_t k = 0; k < keys.size(); ++k) namedCodes[k] = {uint32_t(keys[k] >> 16), uint32_t(keys[k] & 0xFFFF)};
    }
    // The names themselves are made when looked at.
    m_glyphOrder = std::make_shared<const GlyphNames>(GlyphNames::named(std::move(smallest), std::move(namedCodes)));
    m_glyphIdsValid = false;
    m_lastPositionsValid = false;
    ++m_glyphOrderVersion;
    m_namedOrder = m_glyphOrder;
    // The character map now maps to the final names: the same mapping as reading it again.
    if (cmap)
        for (const auto& subtable : cmap->subtables) subtable->codeToName.nameFrom(m_namedOrder);
    m_namedVersion = m_glyphOrderVersion;
    m_uniqueNames = true;
    m_naming = false;
}

std::string VTQ_Font_OTF::TemporaryGlyphName(uint32_t glyphId) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = char('0' + glyphId % 10);
        glyphId /= 10;
    } while (glyphId);
    std::string name = "glyph";
    for (int pad = count; pad < 5; ++pad) name += '0';
    while (count) name += digits[--count];
    return name;
}

std::string VTQ_Font_OTF::MakeGlyphName(uint32_t codePoint) {
    // "uni" and four lowercase hex digits within the BMP, "u" and the digits needed beyond.
    static const char hex[] = "0123456789abcdef";
    char buffer[12];
    char* end = buffer + sizeof buffer;
    char* p = end;
    uint32_t value = codePoint;
    do {
        *--p = hex[value & 0xF];
        value >>= 4;
    } while (value);
    if (codePoint <= 0xFFFF) {
        while (end - p < 4) *--p = '0';
        *--p = 'i';
        *--p = 'n';
    }
    *--p = 'u';
    return std::string(p, size_t(end - p));
}

void VTQ_Font_OTF::SetGlyphOrder(std::vector<std::string> order) {
    // The same names again (the glyf writer sets the order it wrote, most often the one it was
    // given) keep the order and what was built for it.
    // The named order is not compared: its names are made only when looked at.
    if (m_glyphOrder && m_glyphOrder != m_namedOrder && !m_naming && m_glyphOrder->size() == order.size() &&
        m_glyphOrder->all() == order)
        return;
    m_glyphOrder = std::make_shared<const GlyphNames>(std::move(order));
    m_glyphIdsValid = false;
    m_lastPositionsValid = false;
    m_uniqueNames = false;
    ++m_glyphOrderVersion;
}

int VTQ_Font_OTF::namedGlyphID(const std::string& name) const {
    // Every name of the named order is ".notdef", "glyph" and its id, or "uni"/"u" and the hex
    // digits of a code point with ".alt" and a count for the later glyphs of one code point.
    // A name is that glyph's only when spelt exactly as the order spells it, which is checked
    // on the spelling itself: the names are made only when looked at.
    const GlyphNames& order = namedOrder();
    const std::vector<std::pair<uint32_t, uint32_t>>& namedCodes = order.namedCodes();
    const size_t size = name.size();
    auto startsWith = [&](const char* prefix, size_t length) {
        return size >= length && std::char_traits<char>::compare(name.data(), prefix, length) == 0;
    };
    if (size == 7 && startsWith(".notdef", 7)) return order.empty() ? -1 : 0;
    auto digitsAt = [&](size_t from, size_t to, uint32_t base, uint32_t& value) {
        if (from >= to || to - from > 8) return false;
        value = 0;
        for (size_t i = from; i < to; ++i) {
            char c = name[i];
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = uint32_t(c - 'a' + 10);
            else
                return false;
            value = value * base + d;
        }
        return true;
    };
    uint32_t value = 0;
    if (startsWith("glyph", 5)) {
        // At least five digits, zeros in front only up to five.
        const size_t digits = size - 5;
        if (digits < 5 || (digits > 5 && name[5] == '0') || !digitsAt(5, size, 10, value)) return -1;
        return value != 0 && value < order.size() && order.codeOf(value) == kNoCodePoint ? int(value) : -1;
    }
    if (size < 2 || name[0] != 'u') return -1;
    const size_t start = size >= 3 && name[1] == 'n' && name[2] == 'i' ? 3 : 1;
    size_t dot = name.find('.', start);
    uint32_t alt = 0;
    if (dot != std::string::npos) {
        // A count from 1 on, without zeros in front.
        if (size < dot + 5 || std::char_traits<char>::compare(name.data() + dot, ".alt", 4) != 0 ||
            name[dot + 4] == '0' || !digitsAt(dot + 4, size, 10, alt))
            return -1;
    } else {
        dot = size;
    }
    if (!digitsAt(start, dot, 16, value)) return -1;
    // Four digits after "uni" within the BMP; beyond it "u" and the digits needed.
    if (value <= 0xFFFF ? start != 3 || dot - start != 4 : start != 1 || name[start] == '0') return -1;
    auto first = std::lower_bound(namedCodes.begin(), namedCodes.end(), value,
                                  [](const std::pair<uint32_t, uint32_t>& entry, uint32_t code) { return entry.first < code; });
    if (size_t(namedCodes.end() - first) <= alt) return -1;
    const auto& entry = *(first + alt);
    // Glyph 0 is ".notdef" whatever it maps.
    return entry.first == value && entry.second != 0 && entry.second < order.size() ? int(entry.second) : -1;
}

int VTQ_Font_OTF::GetGlyphID(const std::string& name) {
    if (m_uniqueNames) return namedGlyphID(name);
    if (!m_glyphIdsValid) {
        m_glyphIds.clear();
        const std::vector<std::string>& names = order().all();
        m_glyphIds.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) m_glyphIds.emplace(names[i], int(i));
        m_glyphIdsValid = true;
    }
    auto it = m_glyphIds.find(name);
    return it == m_glyphIds.end() ? -1 : it->second;
}

const std::unordered_map<std::string, int>& VTQ_Font_OTF::lastGlyphPositions() {
    if (!m_lastPositionsValid) {
        const std::vector<std::string>& names = glyphOrder();
        m_lastPositions.clear();
        m_lastPositions.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) m_lastPositions[names[i]] = int(i);
        m_lastPositionsValid = true;
    }
    return m_lastPositions;
}

const std::vector<int>& VTQ_Font_OTF::namedIdPositions() {
    if (!m_namedIdPositionsValid || m_namedIdPositionsVersion != m_glyphOrderVersion) {
        const std::vector<std::string>& names = glyphOrder();
        m_namedIdPositions.assign(namedOrder().size(), 0);
        for (size_t i = 0; i < names.size(); ++i) {
            const int id = namedIndex(names[i]);
            if (id >= 0 && size_t(id) < m_namedIdPositions.size()) m_namedIdPositions[size_t(id)] = int(i);
        }
        m_namedIdPositionsVersion = m_glyphOrderVersion;
        m_namedIdPositionsValid = true;
    }
    return m_namedIdPositions;
}

std::set<uint32_t> VTQ_Font_OTF::GetUnicodes() {
    DefaultTable* cmap = requireTable("cmap");
    if (!cmap) return {};
    return cmap->AsCmapTable()->GetUnicodes();
}
