/*
 * Plans replacement objects for a list of fonts, working on copies so that the open document's
 * dictionaries stay unchanged. Plan reads the parts of each font, walks the pages and appearances
 * once to gather the shown glyphs for all the fonts together, then cuts, deflates and renames font
 * by font. The objects of one font are staged apart and join m_objects only when all of them were
 * made, so a font is replaced as a set or not at all. Find then answers by object number. The
 * context given to Plan must outlive the plan, because Clear and the destructor drop the
 * dictionaries with it.
 */
#include "core/fonts/VTQWholeFaceCut.h"

#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCreator.h"
#include "core/fonts/VTQContentFontUse.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQToUnicodeCMap.h"
#include "fonttables/GlyphIdCut.h"

#include <algorithm>
#include <set>

using vtq::guarded;

namespace {

// Page and appearance resources count as depth 0, so forms are followed down to depth 16 and a
// form at depth 17 answers false.
constexpr int kMaxFormDepth = 16;

// One whole font: the numbers of its objects and what the document shows with it.
struct Font {
    // All three must be indirect objects, since a replacement is filed under an object number;
    // readFont turns down a font where one of them is 0.
    int cidFont = 0, descriptor = 0, file = 0;
    int widths = 0;     // the /W array's number; 0 when it is direct
    int toUnicode = 0;  // 0 without one
    bool postScript = false;  // an OpenType program of CFF outlines (FontFile3), which has no Length1
    std::string name;         // without a subset tag
    std::set<uint32_t> glyphs{0};
    std::map<uint32_t, uint32_t> characters;  // glyph → the character first shown with it
};

// 0 stands for a direct or missing object. It cannot be mistaken for a real one, as object 0 heads
// the free list in a PDF.
int numberOf(fz_context* ctx, pdf_obj* obj) { return pdf_is_indirect(ctx, obj) ? pdf_to_num(ctx, obj) : 0; }

// Reads the parts of a Type0 font built whole. Raises MuPDF's errors; false for another font.
bool readFont(fz_context* ctx, pdf_document* doc, int num, Font& font)
{
    // The loaded object is a reference of our own, while everything fetched from it below is
    // borrowed; only numbers and a copied string leave this function, so dropping it at the end is
    // enough.
    pdf_obj* type0 = pdf_load_object(ctx, doc, num);
    bool ok = false;
    fz_try(ctx) {
        pdf_obj* cidFont = pdf_array_get(ctx, pdf_dict_get(ctx, type0, PDF_NAME(DescendantFonts)), 0);
        pdf_obj* descriptor = pdf_dict_get(ctx, cidFont, PDF_NAME(FontDescriptor));
        pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
        if (!file) {
            // CFF outlines in their OpenType program; a bare CFF program is not cut here.
            file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
            font.postScript = true;
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, file, PDF_NAME(Subtype)), PDF_NAME(OpenType)))
                file = nullptr;
        }
        font.cidFont = numberOf(ctx, cidFont);
        font.descriptor = numberOf(ctx, descriptor);
        font.file = numberOf(ctx, file);
        font.widths = numberOf(ctx, pdf_dict_get(ctx, cidFont, PDF_NAME(W)));
        font.toUnicode = numberOf(ctx, pdf_dict_get(ctx, type0, PDF_NAME(ToUnicode)));
        font.name = pdf_dict_get_name(ctx, type0, PDF_NAME(BaseFont));
        // A subset tag is six characters and a plus sign: "ABCDEF+Serif" becomes "Serif". A name
        // of just seven characters is left alone, since nothing would remain of it. Without this
        // step the tag added in Plan would be put in front of an old one.
        if (font.name.size() > 7 && font.name[6] == '+')
            font.name.erase(0, 7);
        ok = pdf_name_eq(ctx, pdf_dict_get(ctx, type0, PDF_NAME(Subtype)), PDF_NAME(Type0)) && font.cidFont &&
             font.descriptor && font.file && !font.name.empty();
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, type0);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return ok;
}

// Whether text drawn with the resources can show one of the fonts: named in their fonts, or in
// those of a form they draw. Raises MuPDF's errors.
bool reaches(fz_context* ctx, pdf_obj* resources, const std::map<int, Font>& fonts, std::map<pdf_obj*, bool>& known,
             int depth)
{
    // Resolved first, so that different references to one resource dictionary share a single entry
    // in `known`.
    resources = pdf_resolve_indirect(ctx, resources);
    if (!pdf_is_dict(ctx, resources) || depth > kMaxFormDepth)
        return false;
    // The answers are kept across calls, so resources shared by many pages are searched once.
    if (auto seen = known.find(resources); seen != known.end())
        return seen->second;
    known[resources] = false;  // a form that draws itself leads nowhere new
    bool found = false;
    pdf_obj* named = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    // A font written directly into the resources has number 0 here and so matches no planned font.
    for (int i = 0, n = pdf_dict_len(ctx, named); i < n && !found; ++i)
        found = fonts.count(numberOf(ctx, pdf_dict_get_val(ctx, named, i))) > 0;
    pdf_obj* forms = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    for (int i = 0, n = pdf_dict_len(ctx, forms); i < n && !found; ++i) {
        pdf_obj* form = pdf_dict_get_val(ctx, forms, i);
        // Images are XObjects too, but only forms have resources that can name fonts. A form
        // without resources ends the search at the dictionary test above.
        found = pdf_name_eq(ctx, pdf_dict_get(ctx, form, PDF_NAME(Subtype)), PDF_NAME(Form)) &&
                reaches(ctx, pdf_dict_get(ctx, form, PDF_NAME(Resources)), fonts, known, depth + 1);
    }
    known[resources] = found;
    return found;
}

// Collects the glyphs each font shows on the pages and in the appearances.
void collectShown(fz_context* ctx, pdf_document* doc, std::map<int, Font>& fonts)
{
    VTQContentFontUse reader(ctx, doc);
    auto visit = [&](pdf_obj* dict, pdf_font_desc*, const std::vector<VTQContentFontUse::Char>& chars) {
        // The number of the object that holds the dictionary is asked for, which also works on a
        // resolved dictionary, where numberOf would give 0.
        auto font = fonts.find(pdf_obj_parent_num(ctx, dict));
        if (font == fonts.end())
            return;
        for (const VTQContentFontUse::Char& ch : chars) {
            // Identity codes over an identity CID map: the CID is the glyph.
            font->second.glyphs.insert(uint32_t(ch.cid));
            // A glyph that stands for several characters, such as a ligature, gets no entry.
            // emplace keeps the first character seen: a glyph shown as U+0020 and later as U+00A0
            // stays U+0020.
            if (ch.unicode.size() == 1 && ch.unicode[0] > 0)
                font->second.characters.emplace(uint32_t(ch.cid), uint32_t(ch.unicode[0]));
        }
    };
    std::map<pdf_obj*, bool> known;
    // Volatile, like the other locals set inside a guard, because a MuPDF error leaves by longjmp
    // and plain locals could lose their value.
    volatile int pages = 0;
    guarded(ctx, [&] { pages = pdf_count_pages(ctx, doc); });
    for (int i = 0; i < pages; ++i) {
        pdf_obj* volatile page = nullptr;
        volatile bool drawsFont = false;
        std::vector<pdf_obj*> appearances;
        guarded(ctx, [&] {
            page = pdf_lookup_page_obj(ctx, doc, i);
            drawsFont = reaches(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), fonts, known, 0);
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            for (int a = 0, n = pdf_array_len(ctx, annots); a < n; ++a) {
                pdf_obj* normal = pdf_dict_getp(ctx, pdf_array_get(ctx, annots, a), "AP/N");
                // The stream test comes first because a stream also counts as a dictionary, and
                // its length would then be the number of its own keys. For a dictionary of states
                // every state is read, not just the one showing, so a check box with Yes and Off
                // gives two forms.
                const int states = pdf_is_stream(ctx, normal) ? 1 : pdf_dict_len(ctx, normal);
                for (int s = 0; s < states; ++s) {
                    pdf_obj* form = pdf_is_stream(ctx, normal) ? normal : pdf_dict_get_val(ctx, normal, s);
                    if (pdf_is_stream(ctx, form) &&
                        reaches(ctx, pdf_dict_get(ctx, form, PDF_NAME(Resources)), fonts, known, 0))
                        appearances.push_back(form);
                }
            }
        });
        // Reading a page's content is the costly part, so pages whose resources lead to none of
        // the fonts are skipped.
        if (drawsFont)
            reader.ReadPage(page, visit);
        for (pdf_obj* form : appearances)
            reader.ReadAppearance(form, visit);
    }
}

// The widths of the kept glyphs, from the font's /W array. Raises MuPDF's errors.
std::vector<std::pair<int, int>> keptWidths(fz_context* ctx, pdf_obj* array, const std::set<uint32_t>& glyphs)
{
    std::vector<std::pair<int, int>> widths;
    // Glyph 0 is in every set, as Font starts with it, but it gets no width entry and so falls
    // back to the font's default width.
    auto keep = [&](int gid, int width) {
        if (gid != 0 && glyphs.count(uint32_t(gid)))
            widths.emplace_back(gid, width);
    };
    // /W mixes two forms, "first [w w ...]" and "first last w". With glyphs {0, 4, 12}, the array
    // [3 [500 600] 10 20 250] gives 4 → 600 from the list starting at 3 and 12 → 250 from the
    // range 10 to 20.
    for (int i = 0, n = pdf_array_len(ctx, array); i + 1 < n;) {
        const int first = pdf_array_get_int(ctx, array, i);
        pdf_obj* next = pdf_array_get(ctx, array, i + 1);
        if (pdf_is_array(ctx, next)) {
            for (int k = 0, m = pdf_array_len(ctx, next); k < m; ++k)
                keep(first + k, pdf_array_get_int(ctx, next, k));
            i += 2;
        } else if (i + 2 < n) {
            // A negative start is raised to 0 before the cast, since -1 as uint32_t would be
            // 4294967295 and lower_bound would pass over every kept glyph.
            const int width = pdf_array_get_int(ctx, array, i + 2);
            // Only the kept glyphs of a range are asked after: a range may span the whole face.
            for (auto g = glyphs.lower_bound(uint32_t(std::max(first, 0)));
                 g != glyphs.end() && int(*g) <= pdf_to_int(ctx, next); ++g)
                keep(int(*g), width);
            i += 3;
        } else {
            // A start and an end with no width after them finish the array; the widths read so far
            // still count.
            break;
        }
    }
    // The source array may list its glyphs in any order; the result is ascending by glyph.
    std::sort(widths.begin(), widths.end());
    return widths;
}

}  // namespace

VTQWholeFaceCuts::~VTQWholeFaceCuts() { Clear(); }

// Does nothing to the context when the map is empty, so it may run before the first Plan, while
// m_ctx is still null.
void VTQWholeFaceCuts::Clear()
{
    for (auto& [num, object] : m_objects)
        pdf_drop_obj(m_ctx, object.dict);
    m_objects.clear();
}

// The result points into the map: it holds until the next Plan or Clear, and its dictionary stays
// owned by this object.
const VTQWholeFaceCuts::Object* VTQWholeFaceCuts::Find(int num) const
{
    auto found = m_objects.find(num);
    return found == m_objects.end() ? nullptr : &found->second;
}

void VTQWholeFaceCuts::Plan(fz_context* ctx, pdf_document* doc, const std::vector<int>& numbers)
{
    // Must come before m_ctx changes, so that the old dictionaries are dropped with the context
    // they were made with.
    Clear();
    m_ctx = ctx;
    std::map<int, Font> fonts;
    for (int num : numbers) {
        Font font;
        volatile bool ours = false;
        // A font that raises an error or is not of the right kind is left out, and the others go
        // on.
        if (guarded(ctx, [&] { ours = readFont(ctx, doc, num, font); }) && ours)
            fonts.emplace(num, std::move(font));
    }
    if (fonts.empty())
        return;
    collectShown(ctx, doc, fonts);

    for (auto& entry : fonts) {
        // Named, not bound: the lambdas below take them, which structured bindings cannot be.
        const int num = entry.first;
        auto& font = entry.second;
        std::vector<uint8_t> program;
        fz_buffer* volatile whole = nullptr;
        if (!guarded(ctx, [&] { whole = pdf_load_stream_number(ctx, doc, font.file); }))
            continue;
        unsigned char* data = nullptr;
        // `data` points into the buffer, so the buffer may be dropped only after the cut below.
        const size_t size = fz_buffer_storage(ctx, whole, &data);
        // Turned round from glyph → character to character → glyph. Two glyphs may share a
        // character, so a character can occur more than once.
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        for (const auto& [gid, character] : font.characters)
            pairs.emplace_back(character, gid);
        program = CutKeepingGlyphIds(data, size, font.glyphs, pairs);
        fz_drop_buffer(ctx, whole);
        std::string stored, unicodes;
        if (program.empty() ||
            !VTQDeflate(std::string(program.begin(), program.end()), stored, VTQDeflateEffort::Default) ||
            !VTQDeflate(LoadUnicodes(font.characters), unicodes, VTQDeflateEffort::Default))
            continue;  // written whole, as the document holds it
        const std::string tagged = SubsetTag(font.glyphs) + "+" + font.name;

        // Staging area for this font alone. Writing straight to m_objects could leave a tagged
        // name beside an uncut program if a later step failed.
        std::map<int, Object> planned;
        // The entry is made before the object loads, so after an error it stays with a null
        // dictionary, which pdf_drop_obj accepts. References to entries stay valid as the map
        // grows. The copy is shallow: nested values are shared with the open document, so only
        // top-level keys may be changed.
        auto copy = [&](int objectNumber) -> Object& {
            Object& object = planned[objectNumber];
            pdf_obj* own = pdf_load_object(ctx, doc, objectNumber);
            fz_try(ctx) {
                object.dict = pdf_copy_dict(ctx, own);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, own);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            return object;
        };
        // The bytes must already be deflated. Old decode parameters go, because they belonged to
        // the former filter and would make a reader undo a step that was not applied.
        auto asStream = [&](Object& object, std::string bytes) {
            object.stream = true;
            object.data = std::move(bytes);
            pdf_dict_put(ctx, object.dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_dict_del(ctx, object.dict, PDF_NAME(DecodeParms));
        };
        const bool made = guarded(ctx, [&] {
            pdf_dict_put_name(ctx, copy(num).dict, PDF_NAME(BaseFont), tagged.c_str());
            Object& cidFont = copy(font.cidFont);
            pdf_dict_put_name(ctx, cidFont.dict, PDF_NAME(BaseFont), tagged.c_str());
            pdf_obj* oldWidths = pdf_dict_get(ctx, cidFont.dict, PDF_NAME(W));
            const std::vector<std::pair<int, int>> widths = keptWidths(ctx, oldWidths, font.glyphs);
            // An indirect /W is replaced under its own number and the CIDFont keeps pointing to
            // it; a direct one is replaced inside the copied CIDFont. Without a /W none is added.
            if (font.widths) {
                planned[font.widths].dict = VTQNewWidthsArray(ctx, doc, widths);
            } else if (oldWidths) {
                pdf_dict_put_drop(ctx, cidFont.dict, PDF_NAME(W), VTQNewWidthsArray(ctx, doc, widths));
            }
            Object& descriptor = copy(font.descriptor);
            pdf_dict_put_name(ctx, descriptor.dict, PDF_NAME(FontName), tagged.c_str());
            // A set of CIDs would name glyphs the cut no longer holds.
            pdf_dict_dels(ctx, descriptor.dict, "CIDSet");
            Object& file = copy(font.file);
            // Length1 is the size of the program before compression: 40000 bytes deflated to 25000
            // are still written as 40000.
            if (!font.postScript)
                pdf_dict_put_int(ctx, file.dict, PDF_NAME(Length1), int64_t(program.size()));
            asStream(file, std::move(stored));
            if (font.toUnicode)
                asStream(copy(font.toUnicode), std::move(unicodes));
        });
        if (!made) {
            for (auto& [n, object] : planned)
                pdf_drop_obj(ctx, object.dict);
            continue;
        }
        // Ownership of the dictionaries passes to m_objects here; Object has no destructor, so
        // `planned` going away drops nothing.
        for (auto& [n, object] : planned)
            m_objects[n] = std::move(object);
    }
}
