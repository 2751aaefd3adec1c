#include "core/fonts/VTQFontSubsetOnSave.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQContentFontUse.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQSystemFontInfo.h"
#include "core/page/VTQPDFPage.h"
#include "fonttables/FontTTC.h"
#include "fonttables/SubsetPageFunctions.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

using vtq::guarded;

namespace {

using Bytes = std::vector<unsigned char>;

FontTTC::FontTTCType fontTypeOf(const Bytes& data)
{
    return FontTTC::GetFontType(data.data(), unsigned(std::min<size_t>(data.size(), 0xFFFFFFFFu)));
}

// The faces of a collection as programs of their own, with their kinds; a face that could not
// be cut out is left out.
std::vector<std::pair<Bytes, FontTTC::FontTTCType>> collectionMembers(const Bytes& data)
{
    std::vector<std::pair<Bytes, FontTTC::FontTTCType>> members;
    FontTTC collection(data.data(), unsigned(std::min<size_t>(data.size(), 0xFFFFFFFFu)));
    for (unsigned i = 0; i < collection.GetFontCount(); ++i)
        if (const unsigned char* face = collection.GetSubFontData(i))
            members.emplace_back(Bytes(face, face + collection.GetSubFontSize(i)), collection.GetSubFontType(i));
    return members;
}

// The PostScript name of face 0 of a program; family "-" style when it has none.
std::string GetFontName(const unsigned char* data, size_t length)
{
    if (!data || length == 0)
        return {};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return {};
    std::string name;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, FT_Long(length), 0, &face) == 0) {
        const char* ps = FT_Get_Postscript_Name(face);
        if (ps)
            name = ps;
        else
            name = std::string(face->family_name ? face->family_name : "") + "-" +
                   (face->style_name ? face->style_name : "");
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return name;
}

std::string GetFontName(const Bytes& data) { return GetFontName(data.data(), data.size()); }

struct FontFacts {
    bool type3 = false;
    bool embedded = false;
};

FontFacts factsOf(fz_context* ctx, pdf_obj* font)
{
    FontFacts facts;
    guarded(ctx, [&] {
        facts.type3 = pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3));
        pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
            descriptor = pdf_dict_get(ctx, pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0),
                                      PDF_NAME(FontDescriptor));
        facts.embedded = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)) ||
                         pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)) ||
                         pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
    });
    return facts;
}

// The font key: /BaseFont without a subset tag.
std::string fontKey(fz_context* ctx, pdf_obj* font)
{
    std::string name;
    guarded(ctx, [&] { name = pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont)); });
    if (name.size() >= 8 && name[6] == '+')
        name.erase(0, 7);
    return name;
}

bool ignorable(uint32_t u) { return u == 0 || u == 10 || u == 13 || u == 32 || u == 0xFFFD; }

// What the content shows in each font key.
struct Tables {
    std::map<std::string, std::set<uint32_t>> characters;
    std::map<std::string, std::set<uint32_t>> glyphs;
    // The loaded fonts of each key, in the order first shown.
    std::map<std::string, std::vector<std::pair<pdf_obj*, pdf_font_desc*>>> texts;
    // Keys with a character that could not be carried into another font: a code without Unicode
    // in an embedded or Type 3 font, one whose Unicode is unknown, vertical text, or text whose
    // font is not named where it is drawn.
    std::set<std::string> lost;
    struct Font {
        std::string key;
        FontFacts facts;
    };
    std::map<pdf_obj*, Font> fonts;

    const Font& fontOf(fz_context* ctx, pdf_obj* dict, pdf_font_desc* desc)
    {
        auto it = fonts.find(dict);
        if (it == fonts.end()) {
            it = fonts.emplace(dict, Font{fontKey(ctx, dict), factsOf(ctx, dict)}).first;
            if (desc)
                texts[it->second.key].emplace_back(dict, desc);
        }
        return it->second;
    }
};

void ProcessShow(fz_context* ctx, pdf_obj* dict, pdf_font_desc* desc, const std::vector<VTQContentFontUse::Char>& chars,
                 Tables& tables)
{
    if (!desc || !pdf_is_dict(ctx, dict))
        return;
    const Tables::Font& font = tables.fontOf(ctx, dict, desc);
    const std::string& key = font.key;
    auto& characters = tables.characters[key];
    // The subsets are horizontal fonts: vertical text would turn on its side in one.
    if (desc->wmode != 0)
        tables.lost.insert(key);
    for (const VTQContentFontUse::Char& ch : chars) {
        if (ch.unicode.empty()) {
            if (!font.facts.type3 && !font.facts.embedded)
                characters.insert(ch.code);
            else
                tables.lost.insert(key);
            continue;
        }
        if (ch.unicode.size() == 1 && ch.unicode[0] == 0) {
            tables.glyphs[key].insert(ch.code);
            continue;
        }
        for (int u : ch.unicode) {
            if (u == 0 || u == 0xFFFD)
                tables.lost.insert(key);
            else
                characters.insert(uint32_t(u));
        }
    }
}

// One embedded subset: its font dictionary and the encoding of its characters.
struct NewFont : VTQContentFontUse::Encoder {
    fz_context* ctx = nullptr;
    pdf_obj* dict = nullptr;  // kept
    // The advances the file gives the glyphs, thousandths, as a reader takes them.
    std::map<uint32_t, float> widths;
    float defaultWidth = 1000;
    Bytes program;
    std::map<uint32_t, uint32_t> glyphOfOldGlyph;  // kept glyph ids: old id -> new id
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    explicit NewFont(fz_context* context) : ctx(context) {}
    NewFont(const NewFont&) = delete;
    NewFont& operator=(const NewFont&) = delete;
    ~NewFont() override
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        pdf_drop_obj(ctx, dict);
    }
    uint32_t code(uint32_t unicode) const { return face ? FT_Get_Char_Index(face, unicode) : 0; }

    pdf_obj* Dict() const override { return dict; }
    float Advance(uint32_t glyph) const override
    {
        const auto it = widths.find(glyph);
        return it == widths.end() ? defaultWidth : it->second;
    }
    // A glyph kept by id keeps it; a code without Unicode in a font that is not embedded stands
    // for its character; otherwise each character of the code becomes its glyph.
    void Codes(const VTQContentFontUse::Char& ch, std::vector<uint32_t>& codes) const override
    {
        if (ch.unicode.size() == 1 && ch.unicode[0] == 0) {
            const auto it = glyphOfOldGlyph.find(ch.code);
            if (it != glyphOfOldGlyph.end())
                codes.push_back(it->second);
        } else if (ch.unicode.empty()) {
            if (const uint32_t n = code(ch.code))
                codes.push_back(n);
        } else {
            for (int u : ch.unicode)
                if (const uint32_t n = code(uint32_t(u)))
                    codes.push_back(n);
        }
    }
};

// The widths of a composite font's glyphs from its /W and /DW, as readers take them.
void readWidths(fz_context* ctx, pdf_obj* font, NewFont& into)
{
    pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
    if (pdf_obj* dw = pdf_dict_get(ctx, descendant, PDF_NAME(DW)); pdf_is_number(ctx, dw))
        into.defaultWidth = pdf_to_real(ctx, dw);
    pdf_obj* w = pdf_dict_get(ctx, descendant, PDF_NAME(W));
    const int n = pdf_array_len(ctx, w);
    for (int i = 0; i + 1 < n;) {
        const int first = pdf_array_get_int(ctx, w, i);
        pdf_obj* next = pdf_array_get(ctx, w, i + 1);
        if (pdf_is_array(ctx, next)) {
            for (int k = 0, m = pdf_array_len(ctx, next); k < m; ++k)
                into.widths[uint32_t(first + k)] = pdf_array_get_real(ctx, next, k);
            i += 2;
        } else if (i + 2 < n) {
            const int last = pdf_array_get_int(ctx, w, i + 1);
            const float width = pdf_array_get_real(ctx, w, i + 2);
            for (int c = first; c <= last && c - first < 0x10000; ++c)
                into.widths[uint32_t(c)] = width;
            i += 3;
        } else {
            break;
        }
    }
}

// The first character the program's map gives each glyph.
std::map<uint32_t, uint32_t> firstCharacters(const Bytes& program)
{
    std::map<uint32_t, uint32_t> characters;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return characters;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, program.data(), FT_Long(program.size()), 0, &face) == 0) {
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
            characters.emplace(glyph, uint32_t(c));
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return characters;
}

std::unique_ptr<NewFont> SubsetAndEmbedFonts(fz_context* ctx, pdf_document* doc, const Bytes& program,
                                             std::set<uint32_t> unicodes, const std::set<uint32_t>& glyphs)
{
    if (unicodes.empty() || (unicodes.size() == 1 && *unicodes.begin() == 0))
        return nullptr;
    // Only glyph outlines go into a TrueType-based composite font; CFF outlines there would make
    // a font no reader can draw.
    if (fontTypeOf(program) != FontTTC::kTrueType)
        return nullptr;
    unicodes.insert({0u, 32u, 0xFFFDu});
    auto result = std::make_unique<NewFont>(ctx);
    // A glyph to keep by id that the character map reaches is kept through its character: the
    // subsetter names such glyphs after their characters, not their ids.
    std::set<uint32_t> keepCharacters = unicodes;
    std::vector<uint32_t> keepIds;
    if (!glyphs.empty()) {
        const std::map<uint32_t, uint32_t> characterOf = firstCharacters(program);
        for (uint32_t g : glyphs) {
            const auto found = characterOf.find(g);
            if (found != characterOf.end())
                keepCharacters.insert(found->second);
            else
                keepIds.push_back(g);
        }
    }
    std::vector<std::string> oldOrder;
    {
        VTQ_Font_OTF font(program.data(), program.size());
        if (!glyphs.empty())
            oldOrder = font.GetGlyphOrder();
        font.FontSubset(std::vector<uint32_t>(keepCharacters.begin(), keepCharacters.end()), keepIds);
        result->program = font.GetFontData();
        const std::set<uint32_t> covered = font.GetUnicodes();
        for (uint32_t u : unicodes)
            if (!ignorable(u) && u != 10 && u != 13 && !covered.count(u))
                return nullptr;
        for (uint32_t g : glyphs) {
            if (g >= oldOrder.size())
                return nullptr;
            const int id = font.GetGlyphID(oldOrder[g]);
            if (id < 0)
                return nullptr;
            result->glyphOfOldGlyph[g] = uint32_t(id);
        }
    }
    if (result->program.empty() || result->program.size() > 0x7FFFFFFF)
        return nullptr;
    if (FT_Init_FreeType(&result->library) ||
        FT_New_Memory_Face(result->library, result->program.data(), FT_Long(result->program.size()), 0, &result->face))
        return nullptr;
    result->dict = FPDFText_LoadFont(doc, result->program.data(), uint32_t(result->program.size()), FPDF_FONT_TRUETYPE, 1);
    if (!result->dict)
        return nullptr;
    if (!guarded(ctx, [&] { readWidths(ctx, result->dict, *result); }))
        return nullptr;
    // A subset carries a tag in front of its name.
    guarded(ctx, [&] {
        const std::string base = pdf_dict_get_name(ctx, result->dict, PDF_NAME(BaseFont));
        if (base.size() < 7 || base.find('+') == std::string::npos) {
            const std::string tagged = GeneratePrefix() + "+" + base;
            pdf_dict_put_name(ctx, result->dict, PDF_NAME(BaseFont), tagged.c_str());
        }
    });
    return result;
}

// The leaves of the page tree in order; a tree that loops or runs too deep gives what was found
// before.
std::vector<pdf_obj*> pagesInOrder(fz_context* ctx, pdf_document* doc)
{
    std::vector<pdf_obj*> pages;
    guarded(ctx, [&] {
        std::vector<std::pair<pdf_obj*, int>> nodes{{pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0}};
        std::set<int> visited;
        while (!nodes.empty()) {
            const auto [node, depth] = nodes.back();
            nodes.pop_back();
            const int num = pdf_to_num(ctx, node);
            if (!pdf_is_dict(ctx, node) || depth > 64 || (num > 0 && !visited.insert(num).second))
                continue;
            pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            if (!pdf_is_array(ctx, kids)) {
                pages.push_back(node);
                continue;
            }
            for (int k = pdf_array_len(ctx, kids) - 1; k >= 0; --k)
                nodes.emplace_back(pdf_array_get(ctx, kids, k), depth + 1);
        }
    });
    return pages;
}

// Finds the program for a key among the host's and the installed fonts.
Bytes findProgram(const std::string& key)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (!service)
        return {};
    std::lock_guard<std::recursive_mutex> hold(VTQFontMapper::FontLock());
    VTQFontMapper::LoadInstalledFonts();
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return {};
    const auto system = service->GetFontName();
    int record = -1;
    for (size_t i = 0; i < system.size() && record < 0; ++i)
        if (std::find(system[i].postScriptNames.begin(), system[i].postScriptNames.end(), key) !=
            system[i].postScriptNames.end())
            record = int(i);
    for (const auto& family : service->GetOutFontName())
        for (size_t k = 0; k < family.postScriptNames.size(); ++k)
            if (family.postScriptNames[k] == key) {
                if (k >= family.externalIndexes.size())
                    return {};
                const uint32_t size = service->GetExternalFontSize(family.externalIndexes[k]);
                Bytes bytes(size, 0);
                if (size)
                    service->GetExternalFontData(bytes.data(), size, family.externalIndexes[k]);
                return bytes;
            }
    void* handle = info->MapFont(0, false, 1, 0, key);
    if (!handle && record >= 0)
        handle = info->MapFont(0, false, 1, 0, system[size_t(record)].familyName);
    if (!handle) {
        for (const auto& face : info->faces()) {
            if (face.faceName != key && face.postScriptName != key)
                continue;
            handle = info->MapFont(0, false, 1, 0, face.faceName);
            if (handle)
                break;
        }
    }
    if (!handle)
        return {};
    Bytes program = VTQReadInstalledFont(*info, handle);
    info->DeleteFont(handle);
    return program;
}

// The program PDFium-like loading chose for a font the document names but does not embed.
Bytes substituteProgram(fz_context* ctx, const std::vector<std::pair<pdf_obj*, pdf_font_desc*>>& fonts)
{
    for (const auto& [dict, desc] : fonts) {
        if (!desc || !desc->font || !desc->font->buffer)
            continue;
        const FontFacts facts = factsOf(ctx, dict);
        if (facts.type3 || facts.embedded)
            continue;
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, desc->font->buffer, &data);
        if (data && length)
            return Bytes(data, data + length);
    }
    return {};
}

}  // namespace

std::vector<std::string> VTQPDFFontSubset::SubsetPDFFont(VTQPDFDocument* document, unsigned char* data,
                                                         unsigned int size)
{
    std::vector<std::string> failed;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return failed;

    // 1. Collecting, straight from the content of the changed pages and of every annotation's
    // appearance: no page is built again.
    Tables tables;
    VTQContentFontUse use(ctx, doc);
    const auto visit = [&](pdf_obj* font, pdf_font_desc* desc, const std::vector<VTQContentFontUse::Char>& chars) {
        ProcessShow(ctx, font, desc, chars, tables);
    };
    const int pages = document->GetPageCount();
    std::vector<pdf_obj*> streams;
    // The page dictionaries in one walk of the tree: looking each page up by its number walks
    // the tree again for every page.
    const std::vector<pdf_obj*> pageDicts = pagesInOrder(ctx, doc);
    const bool walked = int(pageDicts.size()) == pages;
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage page = walked ? VTQPDFPage(document, pageDicts[size_t(i)]) : VTQPDFPage(document, i);
        if (!page.IsValid())
            continue;
        if (IsDirtyPage(&page))
            use.ReadPage(page.GetPageDict(), visit);
        streams.clear();
        guarded(ctx, [&] {
            pdf_obj* annots = pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots));
            for (int a = 0, n = pdf_array_len(ctx, annots); a < n; ++a) {
                pdf_obj* annot = pdf_array_get(ctx, annots, a);
                if (!pdf_is_dict(ctx, annot))
                    continue;
                pdf_obj* normal = pdf_dict_get(ctx, pdf_dict_get(ctx, annot, PDF_NAME(AP)), PDF_NAME(N));
                if (pdf_is_stream(ctx, normal))
                    streams.push_back(normal);
            }
        });
        for (pdf_obj* stream : streams)
            use.ReadAppearance(stream, visit);
    }
    for (pdf_obj* font : use.Unmovable())
        if (const auto it = tables.fonts.find(font); it != tables.fonts.end())
            tables.lost.insert(it->second.key);

    // The single-font request.
    const Bytes single = data && size ? Bytes(data, data + size) : Bytes();
    const std::string singleKey = single.empty() ? std::string() : GetFontName(single);
    const bool singleRequest = !singleKey.empty() && tables.characters.count(singleKey);
    if (singleRequest) {
        for (auto it = tables.characters.begin(); it != tables.characters.end();)
            it = it->first == singleKey ? std::next(it) : tables.characters.erase(it);
        for (auto it = tables.texts.begin(); it != tables.texts.end();)
            it = it->first == singleKey ? std::next(it) : tables.texts.erase(it);
    }

    // 2 to 4. A program for each key, subset and embedded.
    std::map<std::string, std::unique_ptr<NewFont>> newFonts;
    const std::set<uint32_t> noGlyphs;
    for (const auto& entry : tables.characters) {
        // Named, not bound: lambdas below capture them.
        const std::string& key = entry.first;
        const auto& unicodes = entry.second;
        const auto glyphIt = tables.glyphs.find(key);
        const std::set<uint32_t>& glyphs = glyphIt == tables.glyphs.end() ? noGlyphs : glyphIt->second;
        auto embed = [&](const Bytes& program) {
            auto font = SubsetAndEmbedFonts(ctx, doc, program, unicodes, glyphs);
            if (!font)
                return false;
            newFonts[key] = std::move(font);
            return true;
        };
        if (singleRequest) {
            if (tables.lost.count(key))
                continue;  // a character of the key cannot be carried over: its text stays
            const FontTTC::FontTTCType type = fontTypeOf(single);
            if (type == FontTTC::kCollection) {
                for (const auto& [member, memberType] : collectionMembers(single))
                    if (GetFontName(member) == key) {
                        embed(member);
                        break;
                    }
            } else if (type == FontTTC::kTrueType || type == FontTTC::kOpenTypeCFF) {
                embed(single);
            }
            continue;
        }
        auto fail = [&, key = key] {
            tables.texts.erase(key);
            failed.push_back(key);
        };
        if (tables.lost.count(key)) {
            // A character that cannot be carried into another font keeps the whole key as it is.
            fail();
            continue;
        }
        Bytes program = findProgram(key);
        std::string checkName = key;
        auto accepted = [&](const Bytes& p) {
            switch (fontTypeOf(p)) {
            case FontTTC::kCollection: {
                for (const auto& [member, memberType] : collectionMembers(p))
                    if (GetFontName(member) == key)
                        return true;
                return false;
            }
            case FontTTC::kTrueType:
            case FontTTC::kOpenTypeCFF:
                return GetFontName(p) == key;
            default:
                return false;
            }
        };
        if (!accepted(program)) {
            program.clear();
            const auto texts = tables.texts.find(key);
            if (texts == tables.texts.end())
                continue;
            program = substituteProgram(ctx, texts->second);
            if (program.empty()) {
                fail();
                continue;
            }
            checkName = GetFontName(program);
        }
        bool ok = false;
        switch (fontTypeOf(program)) {
        case FontTTC::kCollection:
            for (const auto& [member, memberType] : collectionMembers(program))
                if (memberType != FontTTC::kOpenTypeCFF && GetFontName(member) == checkName) {
                    ok = embed(member);
                    break;
                }
            break;
        case FontTTC::kOpenTypeCFF:
            continue;  // not embedded, not reported
        case FontTTC::kTrueType:
            // Its name is `checkName`: accepted above, or where that name came from.
            ok = embed(program);
            break;
        default:
            break;
        }
        if (!ok)
            fail();
    }

    // 5 and 7. The content that shows text of a replaced key, written again in its new font.
    use.Rewrite([&](pdf_obj* font) -> const VTQContentFontUse::Encoder* {
        const auto known = tables.fonts.find(font);
        if (known == tables.fonts.end() || !tables.texts.count(known->second.key))
            return nullptr;
        const auto replacement = newFonts.find(known->second.key);
        return replacement == newFonts.end() ? nullptr : replacement->second.get();
    });

    // The old fonts stay as they are: a full rewrite writes only what is still reached, and an
    // edit session, a loaded page or a print copy made after the save may still show text in
    // them. Emptied in place, their text would be drawn from no program at all.
    if (singleRequest)
        failed.clear();
    return failed;
}
