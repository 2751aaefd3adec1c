#include "core/fonts/CropFont.h"

#include "core/fonts/VTQFontSubsetOnSave.h"

#include "core/document/VTQEngineContext.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

uint16_t u16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}

uint32_t u32(const std::string& s, size_t at)
{
    return (static_cast<uint32_t>(u16(s, at)) << 16) | u16(s, at + 2);
}

void put16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

void put32(std::string& s, uint32_t v)
{
    put16(s, static_cast<uint16_t>(v >> 16));
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
}

void set32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

uint32_t checksum(const std::string& data)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

struct Table {
    std::string tag;
    std::string data;
};

// What the text in the font shows: the glyphs the document's program draws, and the codes and
// characters behind them, to find the same glyphs in the program given.
struct Shown {
    std::set<uint32_t> glyphs;
    std::set<uint32_t> codes;
    std::set<uint32_t> characters;
    std::vector<VTQObjRef> fonts;  // each font dictionary once
};

void collect(fz_context* ctx, const VTQPageObjectList& objects, const std::string& name, Shown& shown)
{
    VTQForEachPageObject(objects, [&](const VTQPageObject& object, int) {
        if (object.type() != VTQPageObjectText)
            return;
        const auto& text = static_cast<const VTQTextObject&>(object);
        pdf_obj* font = text.textState.fontObj.get();
        volatile bool match = false;
        fz_try(ctx) {
            match = pdf_is_dict(ctx, font) && pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont)) == name;
        }
        fz_catch(ctx) {
            match = false;
        }
        if (!match)
            return;
        // Both resolve without raising: an object that cannot be loaded resolves to null.
        pdf_obj* resolved = pdf_resolve_indirect(ctx, font);
        if (std::none_of(shown.fonts.begin(), shown.fonts.end(),
                         [&](const VTQObjRef& f) { return pdf_resolve_indirect(ctx, f.get()) == resolved; }))
            shown.fonts.emplace_back(font);
        for (const VTQTextGlyph& c : text.chars) {
            shown.codes.insert(c.code);
            if (c.gid > 0)
                shown.glyphs.insert(static_cast<uint32_t>(c.gid));
            for (int u : c.unicode)
                if (u > 0)
                    shown.characters.insert(static_cast<uint32_t>(u));
        }
    });
}

// Runs a page, or an appearance stream as if it were one, and collects what it shows.
void collectHolder(fz_context* ctx, pdf_document* doc, pdf_obj* holder, const std::string& name, Shown& shown)
{
    VTQPageObjectList objects;
    VTQBuildPageObjects(ctx, doc, holder, objects);
    collect(ctx, objects, name, shown);
}

void collectPatterns(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const std::string& name, Shown& shown,
                     std::set<int>& seen, int depth);

// A content stream with resources of its own (an appearance, a tiling pattern), run as if it
// were a page.
void collectAppearance(fz_context* ctx, pdf_document* doc, pdf_obj* stream, const std::string& name, Shown& shown,
                       std::set<int>& seen, int depth = 0)
{
    if (!pdf_is_stream(ctx, stream))
        return;
    const int num = pdf_to_num(ctx, stream);
    if (num > 0 && !seen.insert(num).second)
        return;
    pdf_obj* holder = pdf_new_dict(ctx, doc, 2);
    fz_try(ctx) {
        pdf_obj* resources = pdf_dict_get(ctx, stream, PDF_NAME(Resources));
        if (resources)
            pdf_dict_put(ctx, holder, PDF_NAME(Resources), resources);
        pdf_dict_put(ctx, holder, PDF_NAME(Contents), stream);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, holder);
        return;
    }
    collectHolder(ctx, doc, holder, name, shown);
    pdf_drop_obj(ctx, holder);
    collectPatterns(ctx, doc, pdf_dict_get(ctx, stream, PDF_NAME(Resources)), name, shown, seen, depth + 1);
}

// Tiling patterns draw content of their own that running a page does not enter: the patterns
// of a resource dictionary and of the forms it holds.
void collectPatterns(fz_context* ctx, pdf_document* doc, pdf_obj* resources, const std::string& name, Shown& shown,
                     std::set<int>& seen, int depth)
{
    if (!pdf_is_dict(ctx, resources) || depth > 32)
        return;
    pdf_obj* patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
    for (int i = 0; i < pdf_dict_len(ctx, patterns); ++i) {
        pdf_obj* pattern = pdf_dict_get_val(ctx, patterns, i);
        if (pdf_is_stream(ctx, pattern) && pdf_dict_get_int(ctx, pattern, PDF_NAME(PatternType)) == 1)
            collectAppearance(ctx, doc, pattern, name, shown, seen, depth + 1);
    }
    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0; i < pdf_dict_len(ctx, xobjects); ++i) {
        pdf_obj* form = pdf_dict_get_val(ctx, xobjects, i);
        const int num = pdf_to_num(ctx, form);
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, form, PDF_NAME(Subtype)), PDF_NAME(Form)) ||
            (num > 0 && !seen.insert(-num).second))  // forms are told apart from run streams by sign
            continue;
        collectPatterns(ctx, doc, pdf_dict_get(ctx, form, PDF_NAME(Resources)), name, shown, seen, depth + 1);
    }
}

// Every appearance an annotation or field can show: normal, rollover and down, each a stream
// or a dictionary of states.
void collectAnnotation(fz_context* ctx, pdf_document* doc, pdf_obj* annot, const std::string& name, Shown& shown,
                       std::set<int>& seen)
{
    pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
    for (pdf_obj* kind : {PDF_NAME(N), PDF_NAME(R), PDF_NAME(D)}) {
        pdf_obj* value = pdf_dict_get(ctx, ap, kind);
        if (pdf_is_stream(ctx, value)) {
            collectAppearance(ctx, doc, value, name, shown, seen);
        } else if (pdf_is_dict(ctx, value)) {
            for (int i = 0; i < pdf_dict_len(ctx, value); ++i)
                collectAppearance(ctx, doc, pdf_dict_get_val(ctx, value, i), name, shown, seen);
        }
    }
}

void collectFields(fz_context* ctx, pdf_document* doc, pdf_obj* fields, const std::string& name, Shown& shown,
                   std::set<int>& seen, std::set<int>& visited, int depth)
{
    if (depth > 32)
        return;
    for (int i = 0; i < pdf_array_len(ctx, fields); ++i) {
        pdf_obj* field = pdf_array_get(ctx, fields, i);
        const int num = pdf_to_num(ctx, field);
        if (!pdf_is_dict(ctx, field) || (num > 0 && !visited.insert(num).second))
            continue;
        collectAnnotation(ctx, doc, field, name, shown, seen);
        collectFields(ctx, doc, pdf_dict_get(ctx, field, PDF_NAME(Kids)), name, shown, seen, visited, depth + 1);
    }
}

// The glyphs of the given program that show what the document's text shows: those its own
// program draws (the same glyph numbers when it is the same program), and those the given
// program's character maps give for the characters and codes.
std::set<uint32_t> glyphsToKeep(const unsigned char* data, unsigned int size, const Shown& shown)
{
    std::set<uint32_t> keep = shown.glyphs;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library))
        return keep;
    if (!FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face)) {
        for (int i = 0; i < face->num_charmaps; ++i) {
            FT_CharMap map = face->charmaps[i];
            if (FT_Set_Charmap(face, map))
                continue;
            const bool unicode = map->platform_id == 0 || (map->platform_id == 3 && (map->encoding_id == 1 ||
                                                                                      map->encoding_id == 10));
            const bool symbol = map->platform_id == 3 && map->encoding_id == 0;
            const bool mac = map->platform_id == 1 && map->encoding_id == 0;
            auto add = [&](FT_ULong c) {
                if (const FT_UInt g = FT_Get_Char_Index(face, c))
                    keep.insert(g);
            };
            if (unicode)
                for (uint32_t c : shown.characters)
                    add(c);
            if (symbol)
                for (uint32_t c : shown.codes)
                    for (FT_ULong base : {0x0000ul, 0xF000ul, 0xF100ul, 0xF200ul})
                        add(base | (c & 0xFF));
            if (mac)
                for (uint32_t c : shown.codes)
                    add(c);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return keep;
}

// The descriptor that holds the embedded TrueType program of a simple TrueType font or of the
// TrueType descendant of a composite font; null for any other font.
pdf_obj* trueTypeDescriptor(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* subtype = pdf_dict_get(ctx, font, PDF_NAME(Subtype));
    pdf_obj* descriptor = nullptr;
    if (pdf_name_eq(ctx, subtype, PDF_NAME(TrueType))) {
        descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
    } else if (pdf_name_eq(ctx, subtype, PDF_NAME(Type0))) {
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2)))
            descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
    }
    return pdf_is_dict(ctx, descriptor) && pdf_is_stream(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)))
               ? descriptor
               : nullptr;
}

}  // namespace

std::string CropFont::SubsetGlyphs(const std::string& font, const std::set<uint32_t>& keep)
{
    if (font.size() < 12)
        return {};
    const uint32_t version = u32(font, 0);
    if (version != 0x00010000u && version != 0x74727565u)  // TrueType outlines ("true" on old Macs)
        return {};
    const uint16_t count = u16(font, 4);
    if (12 + 16ull * count > font.size())
        return {};
    std::vector<Table> tables;
    std::map<std::string, size_t> byTag;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t record = 12 + 16u * i;
        const uint64_t offset = u32(font, record + 8), length = u32(font, record + 12);
        if (offset + length > font.size())
            return {};
        Table table{font.substr(record, 4), font.substr(static_cast<size_t>(offset), static_cast<size_t>(length))};
        if (table.tag == "DSIG" || byTag.count(table.tag))
            continue;  // a signature over the old program would no longer hold; a repeated tag is not read
        byTag[table.tag] = tables.size();
        tables.push_back(std::move(table));
    }
    for (const char* required : {"head", "maxp", "loca", "glyf"})
        if (!byTag.count(required))
            return {};
    std::string& head = tables[byTag["head"]].data;
    const std::string& maxp = tables[byTag["maxp"]].data;
    const std::string& loca = tables[byTag["loca"]].data;
    const std::string& glyf = tables[byTag["glyf"]].data;
    if (head.size() < 54 || maxp.size() < 6)
        return {};
    const uint32_t glyphs = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) == 1;
    if (static_cast<uint64_t>(glyphs + 1) * (longOffsets ? 4 : 2) > loca.size())
        return {};
    std::vector<uint32_t> offsets(glyphs + 1);
    for (uint32_t g = 0; g <= glyphs; ++g)
        offsets[g] = std::min<uint32_t>(longOffsets ? u32(loca, 4u * g) : 2u * u16(loca, 2u * g),
                                        static_cast<uint32_t>(glyf.size()));
    auto range = [&](uint32_t g, uint32_t* start, uint32_t* end) {
        *start = offsets[g];
        *end = std::max(offsets[g], offsets[g + 1]);
    };

    // The glyphs kept, with the components composite glyphs are built of.
    std::vector<bool> kept(glyphs, false);
    std::vector<uint32_t> pending{0};
    for (uint32_t g : keep)
        if (g < glyphs)
            pending.push_back(g);
    while (!pending.empty()) {
        const uint32_t g = pending.back();
        pending.pop_back();
        if (g >= glyphs || kept[g])
            continue;
        kept[g] = true;
        uint32_t start = 0, end = 0;
        range(g, &start, &end);
        if (end - start < 10 || static_cast<int16_t>(u16(glyf, start)) >= 0)
            continue;
        for (size_t p = start + 10; p + 4 <= end;) {
            const uint16_t flags = u16(glyf, p);
            pending.push_back(u16(glyf, p + 2));
            p += 4 + ((flags & 0x0001) ? 4 : 2);
            p += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
            if (!(flags & 0x0020))
                break;
        }
    }

    std::string newGlyf, newLoca;
    for (uint32_t g = 0; g < glyphs; ++g) {
        put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
        if (!kept[g])
            continue;
        uint32_t start = 0, end = 0;
        range(g, &start, &end);
        newGlyf.append(glyf, start, end - start);
        newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
    }
    put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    tables[byTag["glyf"]].data = std::move(newGlyf);
    tables[byTag["loca"]].data = std::move(newLoca);
    head[50] = 0;
    head[51] = 1;  // long offsets
    set32(head, 8, 0);

    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const uint16_t n = static_cast<uint16_t>(tables.size());
    uint16_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    std::string out;
    put32(out, version);
    put16(out, n);
    put16(out, static_cast<uint16_t>(power * 16));
    put16(out, log);
    put16(out, static_cast<uint16_t>(n * 16 - power * 16));
    size_t offset = 12 + 16u * n;
    size_t headAt = 0;
    for (const Table& t : tables) {
        out += t.tag;
        put32(out, checksum(t.data));
        put32(out, static_cast<uint32_t>(offset));
        put32(out, static_cast<uint32_t>(t.data.size()));
        if (t.tag == "head")
            headAt = offset;
        offset += (t.data.size() + 3) / 4 * 4;
    }
    for (const Table& t : tables) {
        out += t.data;
        out.append((4 - t.data.size() % 4) % 4, '\0');
    }
    set32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

std::vector<std::string> CropFont::CropDocument(VTQPDFDocument* doc)
{
    if (!doc)
        return {};
    return VTQPDFFontSubset::SubsetPDFFont(doc, nullptr, 0);
}

void CropFont::CropDocument(pdf_document* doc, const unsigned char* data, unsigned int size, const char* name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !data || !name || size < 32)
        return;
    const std::string wanted = name;
    Shown shown;
    std::set<int> seen;
    std::set<int> visited;
    fz_try(ctx) {
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = 0; i < pages; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            collectHolder(ctx, doc, page, wanted, shown);
            collectPatterns(ctx, doc, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), wanted, shown, seen, 0);
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int k = 0; k < pdf_array_len(ctx, annots); ++k)
                collectAnnotation(ctx, doc, pdf_array_get(ctx, annots, k), wanted, shown, seen);
        }
        pdf_obj* form = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(AcroForm));
        collectFields(ctx, doc, pdf_dict_get(ctx, form, PDF_NAME(Fields)), wanted, shown, seen, visited, 0);
    }
    fz_catch(ctx) {
        // A document that cannot be read through is not cropped: text not seen would lose glyphs.
        return;
    }
    if (shown.fonts.empty() || (shown.codes.empty() && shown.glyphs.empty()))
        return;
    const std::string program =
        SubsetGlyphs(std::string(reinterpret_cast<const char*>(data), size), glyphsToKeep(data, size, shown));
    if (program.empty())
        return;

    fz_buffer* volatile packed = nullptr;
    pdf_obj* volatile dict = nullptr;
    pdf_obj* volatile stream = nullptr;
    fz_try(ctx) {
        size_t length = 0;
        unsigned char* deflated = fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(program.data()),
                                                       program.size(), FZ_DEFLATE_BEST);
        packed = fz_new_buffer_from_data(ctx, deflated, length);
        dict = pdf_new_dict(ctx, doc, 3);
        pdf_dict_put_int(ctx, dict, PDF_NAME(Length1), static_cast<int64_t>(program.size()));
        pdf_dict_put(ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
        for (const VTQObjRef& font : shown.fonts) {
            pdf_obj* descriptor = trueTypeDescriptor(ctx, font.get());
            if (!descriptor)
                continue;
            if (!stream)
                stream = pdf_add_stream(ctx, doc, packed, dict, 1);
            pdf_dict_put(ctx, descriptor, PDF_NAME(FontFile2), stream);
            pdf_dict_del(ctx, descriptor, PDF_NAME(FontFile));
            pdf_dict_del(ctx, descriptor, PDF_NAME(FontFile3));
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        pdf_drop_obj(ctx, dict);
        fz_drop_buffer(ctx, packed);
    }
    fz_catch(ctx) {
    }
}
