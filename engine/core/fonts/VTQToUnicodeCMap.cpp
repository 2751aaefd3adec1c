/*
 * Writes the text of a ToUnicode CMap, which maps two-byte character codes to Unicode.
 * LoadUnicodes builds a whole CMap from a map, packing consecutive codes into ranges, while
 * VTQToUnicodeText wraps blocks the caller has already written. Both use the same opening and
 * closing text and share the hex writers.
 */
#include "core/fonts/VTQToUnicodeCMap.h"

#include <cstdio>
#include <vector>

namespace {

const char kToUnicodeStart[] =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <<\n  /Registry (Adobe)\n"
    "  /Ordering (UCS)\n  /Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
const char kToUnicodeEnd[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

}  // namespace

// Keeps the low 16 bits, matching the two-byte codespace declared above: 0x12345 is written as
// <2345>.
void AddCharcodes(std::string& out, uint32_t code)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "<%04X>", unsigned(code & 0xFFFF));
    out += buf;
}

// Writes UTF-16, with a surrogate pair above 0xFFFF: for 0x1F600, v is 0xF600, giving D83D and
// DE00, so <D83DDE00>. Lone surrogates and values past 0x10FFFF become <0000>.
void AddUnicodes(std::string& out, uint32_t u)
{
    char buf[16];
    if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
        u = 0;
    if (u > 0xFFFF) {
        const uint32_t v = u - 0x10000;
        std::snprintf(buf, sizeof buf, "<%04X%04X>", unsigned(0xD800 + (v >> 10)), unsigned(0xDC00 + (v & 0x3FF)));
    } else {
        std::snprintf(buf, sizeof buf, "<%04X>", unsigned(u));
    }
    out += buf;
}

// Sorts the entries into singles, lists and rising ranges before writing, because each section
// starts with its count. The map supplies codes in ascending order without duplicates, which the
// run search relies on.
std::string LoadUnicodes(const std::map<uint32_t, uint32_t>& unicodes)
{
    const std::vector<std::pair<uint32_t, uint32_t>> entries(unicodes.begin(), unicodes.end());
    std::vector<std::pair<uint32_t, uint32_t>> singles;
    struct Range {
        uint32_t first, last;
        std::vector<uint32_t> values;  // one starting value for a rising range
    };
    std::vector<Range> lists, rising;
    size_t i = 0;
    const size_t n = entries.size();
    while (i < n) {
        const uint32_t c = entries[i].first;
        const uint32_t u = entries[i].second;
        if (i + 1 == n || entries[i + 1].first != c + 1) {
            singles.push_back(entries[i++]);
            continue;
        }
        // A range may not cross a change of the high byte, so 0xFF and 0x100 are written as two
        // singles.
        if ((c + 1) % 256 == 0) {
            singles.push_back(entries[i]);
            singles.push_back(entries[i + 1]);
            i += 2;
            continue;
        }
        // For c = 0x20 this is 255 - 0x21 = 222, which lets the range end at 0xFF at the latest.
        const size_t room = 255 - ((c + 1) % 256);  // further codes after c + 1
        size_t j = i + 1;
        // The first two values settle the kind. Codes 0x41 to 0x43 mapped to themselves become
        // <0041> <0043> <0041>; otherwise the run lists its values one by one, even if later ones
        // rise.
        if (entries[j].second == u + 1) {
            while (j + 1 < n && j - (i + 1) < room && entries[j + 1].first == entries[j].first + 1 &&
                   entries[j + 1].second == entries[j].second + 1)
                ++j;
            rising.push_back({c, entries[j].first, {u}});
        } else {
            while (j + 1 < n && j - (i + 1) < room && entries[j + 1].first == entries[j].first + 1)
                ++j;
            Range r {c, entries[j].first, {}};
            for (size_t k = i; k <= j; ++k)
                r.values.push_back(entries[k].second);
            lists.push_back(std::move(r));
        }
        i = j + 1;
    }
    std::string out = kToUnicodeStart;
    out += std::to_string(singles.size()) + " beginbfchar\n";
    for (const auto& [c, u] : singles)
        out += VTQToUnicodeLine(c, u);
    out += "endbfchar\n";
    out += std::to_string(lists.size() + rising.size()) + " beginbfrange\n";
    for (const Range& r : lists) {
        AddCharcodes(out, r.first);
        out += ' ';
        AddCharcodes(out, r.last);
        out += " [";
        for (size_t k = 0; k < r.values.size(); ++k) {
            if (k)
                out += ' ';
            AddUnicodes(out, r.values[k]);
        }
        out += "]\n";
    }
    for (const Range& r : rising) {
        AddCharcodes(out, r.first);
        out += ' ';
        AddCharcodes(out, r.last);
        out += ' ';
        AddUnicodes(out, r.values[0]);
        out += '\n';
    }
    out += "endbfrange\n";
    out += kToUnicodeEnd;
    return out;
}

std::string VTQToUnicodeLine(uint32_t code, uint32_t codePoint)
{
    std::string out;
    AddCharcodes(out, code);
    out += ' ';
    AddUnicodes(out, codePoint);
    out += '\n';
    return out;
}

// `blocks` must hold complete sections with their begin and end lines, as nothing is added around
// them but the shared frame.
std::string VTQToUnicodeText(const std::string& blocks)
{
    return kToUnicodeStart + blocks + kToUnicodeEnd;
}
