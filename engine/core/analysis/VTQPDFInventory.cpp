/*
 * Lists the spot colours and fonts of a PDF and pulls out the font programs its content shows text
 * with. Colours are gathered from each page's resources down through nested form XObjects, then
 * merged by name. The font list comes from a sweep of the cross-reference table, so it can hold
 * fonts that no page shows, while the font data comes from walking page and annotation content
 * with a font callback. MuPDF errors are caught near the calls that raise them and turn into null,
 * false or empty results, so one damaged object does not end a sweep.
 */
#include "core/analysis/VTQPDFInventory.h"

#include "core/analysis/VTQContentWalker.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontLoading.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// The page's own resources are depth 0 and a form's are one deeper than those that name it. The
// limit also bounds the recursion for forms without an object number, which the cycle check cannot
// track.
constexpr int kMaxDepth = 32;

// Only a plain four-element array counts: the family name, the colorant, the alternate space and
// the tint transform. A Separation used as the base of another space, such as Indexed, is not
// looked for.
bool isSeparationArray(fz_context* ctx, pdf_obj* cs)
{
    return pdf_is_array(ctx, cs) && pdf_array_len(ctx, cs) == 4 &&
           pdf_name_eq(ctx, pdf_array_get(ctx, cs, 0), PDF_NAME(Separation));
}

// Name and RGB of a Separation at full tint; false when MuPDF cannot load the space.
bool separationColour(fz_context* ctx, pdf_obj* cs, VTQPDFInventory::SepColor& out)
{
    // Locals that change inside fz_try and are read after it are volatile: MuPDF's errors are a
    // longjmp, after which a changed plain local has no defined value.
    fz_colorspace* volatile space = nullptr;
    volatile bool ok = false;
    float rgb[3] = {0, 0, 0};
    const char* volatile name = nullptr;
    fz_try(ctx) {
        pdf_obj* colorant = pdf_array_get(ctx, cs, 1);
        // The colorant is normally a name, but one written as a string is accepted too. Either way
        // the pointer is borrowed from the PDF object and is copied into out.name below.
        name = pdf_is_name(ctx, colorant) ? pdf_to_name(ctx, colorant) : pdf_to_str_buf(ctx, colorant);
        space = pdf_load_colorspace(ctx, cs);
        // A Separation has one component, so only the first entry matters; 1 is full ink.
        const float tint[FZ_MAX_COLORS] = {1};
        fz_convert_color(ctx, space, tint, fz_device_rgb(ctx), rgb, nullptr, fz_default_color_params);
        ok = true;
    }
    fz_always(ctx) {
        fz_drop_colorspace(ctx, space);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return false;
    // Clamps before scaling, so a converted value slightly outside 0 to 1 cannot leave the byte
    // range: 0.5 gives 127.5 and rounds to 128, and 1.02 gives 255.
    auto byte = [](float v) { return static_cast<int32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    out.name = name ? name : "";
    out.red = byte(rgb[0]);
    out.green = byte(rgb[1]);
    out.blue = byte(rgb[2]);
    return true;
}

// Depth-first walk that appends to `out`. `visiting` holds the object numbers of the forms on the
// current path only, not of all forms seen, so a form reached by two separate routes is walked
// twice and its colours are listed twice.
void collectColours(fz_context* ctx, pdf_obj* resources, std::set<int>& visiting, int depth,
                    std::vector<VTQPDFInventory::SepColor>& out)
{
    if (!resources || depth > kMaxDepth)
        return;
    // Gather first, convert after: MuPDF calls stay in their own try blocks.
    std::vector<pdf_obj*> separations;
    // Both vectors hold borrowed pointers; the document's objects keep them alive, so nothing is
    // dropped here.
    std::vector<pdf_obj*> forms;
    fz_try(ctx) {
        pdf_obj* spaces = pdf_dict_get(ctx, resources, PDF_NAME(ColorSpace));
        for (int i = 0, n = pdf_dict_len(ctx, spaces); i < n; ++i) {
            pdf_obj* cs = pdf_dict_get_val(ctx, spaces, i);
            if (isSeparationArray(ctx, cs))
                separations.push_back(cs);
        }
        pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
        for (int i = 0, n = pdf_dict_len(ctx, xobjects); i < n; ++i) {
            pdf_obj* x = pdf_dict_get_val(ctx, xobjects, i);
            // Image XObjects are streams as well and pass this test. They normally have no
            // Resources, so the recursive call gets null and returns at once.
            if (pdf_is_stream(ctx, x))
                forms.push_back(x);
        }
        pdf_obj* shadings = pdf_dict_get(ctx, resources, PDF_NAME(Shading));
        for (int i = 0, n = pdf_dict_len(ctx, shadings); i < n; ++i) {
            // A shading names its colour space itself, so a spot colour used only in a gradient
            // may not appear under the ColorSpace resources.
            pdf_obj* cs = pdf_dict_get(ctx, pdf_dict_get_val(ctx, shadings, i), PDF_NAME(ColorSpace));
            if (isSeparationArray(ctx, cs))
                separations.push_back(cs);
        }
    }
    fz_catch(ctx) {
    }
    for (pdf_obj* cs : separations) {
        VTQPDFInventory::SepColor colour;
        if (separationColour(ctx, cs, colour))
            out.push_back(colour);
    }
    for (pdf_obj* form : forms) {
        const int num = pdf_to_num(ctx, form);
        // A direct object has number 0 and is never put in the set, as unrelated direct objects
        // would then look like one form.
        if (num > 0 && !visiting.insert(num).second)
            continue;  // already being walked: a cycle
        pdf_obj* volatile formResources = nullptr;
        fz_try(ctx) {
            formResources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
        }
        fz_catch(ctx) {
            formResources = nullptr;
        }
        collectColours(ctx, formResources, visiting, depth + 1, out);
        // Taking the number out on the way back is what lets a sibling form use the same XObject
        // again.
        if (num > 0)
            visiting.erase(num);
    }
}

// Finds the embedded program of a font, or null when there is none. The three keys stand for Type
// 1, TrueType and the formats told apart by the stream's own Subtype. The result is borrowed, and
// a value that is not a stream counts as not embedded.
pdf_obj* fontFileOf(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* descriptor = VTQFontDescriptor(ctx, font);
    pdf_obj* file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile));
    if (!file)
        file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
    if (!file)
        file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
    return pdf_is_stream(ctx, file) ? file : nullptr;
}

// Gives the label for the font list. A Type0 font is only a wrapper, so its label comes from the
// first descendant: one with CIDFontType2 gives "TrueType(CID)". A simple font of a subtype not
// tested here gives an empty string.
std::string fontTypeOf(fz_context* ctx, pdf_obj* font)
{
    pdf_obj* subtype = pdf_dict_get(ctx, font, PDF_NAME(Subtype));
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Type0))) {
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
        if (!pdf_is_dict(ctx, descendant))
            return "CIDFont";
        pdf_obj* cidType = pdf_dict_get(ctx, descendant, PDF_NAME(Subtype));
        if (pdf_name_eq(ctx, cidType, PDF_NAME(CIDFontType2)))
            return "TrueType(CID)";
        if (pdf_name_eq(ctx, cidType, PDF_NAME(CIDFontType0)))
            return "Type1(CID)";
        return pdf_to_name(ctx, cidType);
    }
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Type1)))
        return "Type1";
    if (pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)))
        return "TrueType";
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Type3)))
        return "Type3";
    return {};
}

// Looks up the page tree as well, since Resources may be inherited from a parent node. The result
// is borrowed, and null stands for both a missing dictionary and a failed look-up.
pdf_obj* pageResources(fz_context* ctx, pdf_document* doc, int index)
{
    pdf_obj* volatile resources = nullptr;
    fz_try(ctx) {
        resources = pdf_dict_get_inheritable(ctx, pdf_lookup_page_obj(ctx, doc, index), PDF_NAME(Resources));
    }
    fz_catch(ctx) {
        resources = nullptr;
    }
    return resources;
}

// Object `num` when it is a font dictionary of a listed kind (a new reference), else null.
pdf_obj* fontObject(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_obj* volatile ref = nullptr;
    volatile bool isFont = false;
    fz_try(ctx) {
        ref = pdf_new_indirect(ctx, doc, num, 0);
        // The CIDFont dictionaries below a Type0 font also have the type Font, but their subtypes
        // are not in this list, so they are not listed apart from their parent.
        static const char* const kSubtypes[] = {"Type0", "Type1", "Type2", "TrueType", "Type3"};
        if (pdf_is_dict(ctx, ref) && pdf_name_eq(ctx, pdf_dict_get(ctx, ref, PDF_NAME(Type)), PDF_NAME(Font))) {
            const char* subtype = pdf_dict_get_name(ctx, ref, PDF_NAME(Subtype));
            for (const char* s : kSubtypes)
                isFont = isFont || (subtype && std::strcmp(subtype, s) == 0);
        }
    }
    fz_catch(ctx) {
        isFont = false;
    }
    // The reference is made before the test, so it has to be dropped when the object is refused;
    // on success the caller drops it.
    if (!isFont) {
        pdf_drop_obj(ctx, ref);
        return nullptr;
    }
    return ref;
}

}  // namespace

std::vector<VTQPDFInventory::SepColor> GetColorsFromPage(pdf_document* doc, pdf_obj* resources)
{
    std::vector<VTQPDFInventory::SepColor> out;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !resources)
        return out;
    std::set<int> visiting;
    collectColours(ctx, resources, visiting, 0, out);
    return out;
}

void VTQPDFInventory::InitColorList()
{
    // Assigning starts the list afresh, so a second call does not pile up colours from the first.
    sepColors = {{"Cyan", 0, 255, 255}, {"Magenta", 255, 0, 255}, {"Yellow", 255, 255, 0}, {"Black", 0, 0, 0}};
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return;
    volatile int pages = 0;
    fz_try(ctx) {
        pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        pages = 0;
    }
    // The map keeps one entry per name, and a later page replaces the value of an earlier one. It
    // also sorts the spot colours, so they follow the four process colours in name order and not
    // in page order.
    std::map<std::string, SepColor> byName;
    for (int i = 0; i < pages; ++i) {
        for (const SepColor& colour : GetColorsFromPage(doc, pageResources(ctx, doc, i)))
            byName[colour.name] = colour;
    }
    for (const auto& [name, colour] : byName)
        sepColors.push_back(colour);
}

// The length of the prefix is not checked: "A+B" gives "B", while "Arial+" comes back whole
// because nothing follows the sign.
std::string TrimFontPrefix(const std::string& name)
{
    const auto plus = name.find('+');
    if (plus == std::string::npos || plus + 1 >= name.size())
        return name;
    return name.substr(plus + 1);
}

// Only compares; adding the record is left to the caller. The embedding flag and the substitute
// name play no part, so of two records that differ only there the first one stays.
bool MergeFont(std::vector<VTQPDFInventory::VTQFontInfo> list, const VTQPDFInventory::VTQFontInfo& info)
{
    for (const auto& known : list)
        if (known.m_fontname == info.m_fontname && known.m_fonttype == info.m_fonttype &&
            known.m_encoding == info.m_encoding)
            return true;
    return false;
}

// Loads the font through MuPDF to learn which face is drawn for it, and reads the rest from the
// dictionary. The char pointers set in the first block are borrowed from the dictionary or the
// face, so they are copied into strings before the font is dropped.
VTQPDFInventory::VTQFontInfo GetFontInfo(pdf_document* doc, pdf_obj* fontDict)
{
    VTQPDFInventory::VTQFontInfo info;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !fontDict)
        return info;
    pdf_font_desc* volatile font = nullptr;
    const char* volatile baseFont = "";
    const char* volatile encoding = "";
    const char* volatile used = nullptr;
    volatile bool type3 = false, embedded = false, ok = false;
    volatile int num = 0;
    std::string type;
    fz_try(ctx) {
        font = pdf_load_font(ctx, doc, nullptr, fontDict);
        num = pdf_to_num(ctx, fontDict);
        baseFont = pdf_dict_get_name(ctx, fontDict, PDF_NAME(BaseFont));
        pdf_obj* enc = pdf_dict_get(ctx, fontDict, PDF_NAME(Encoding));
        // An encoding given as a dictionary, for instance one with Differences, has no single name
        // and is recorded as empty.
        encoding = pdf_is_name(ctx, enc) ? pdf_to_name(ctx, enc) : "";
        type3 = pdf_name_eq(ctx, pdf_dict_get(ctx, fontDict, PDF_NAME(Subtype)), PDF_NAME(Type3));
        // A Type 3 font draws its glyphs with content streams inside the PDF, so it counts as
        // embedded without a font file.
        embedded = type3 || fontFileOf(ctx, fontDict) != nullptr;
        if (!embedded && font->font) {
            // The font drawn in its place: the face's own name.
            auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font->font));
            const char* ps = face ? FT_Get_Postscript_Name(face) : nullptr;
            used = ps ? ps : face ? face->family_name : nullptr;
        }
        ok = true;
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (ok) {
        info.m_fontname = TrimFontPrefix(baseFont ? baseFont : "");
        info.m_encoding = encoding ? encoding : "";
        fz_try(ctx) {
            type = fontTypeOf(ctx, fontDict);
        }
        fz_catch(ctx) {
        }
        info.m_fonttype = type;
        // The name of a Type 3 font is built from its object number, such as "T3Font_12" for
        // object 12, which keeps separate Type 3 fonts from being merged as one.
        if (type3)
            info.m_fontname = "T3Font_" + std::to_string(num);
        info.m_isemmbeded = embedded;
        if (used)
            info.m_truefont = used;
    }
    // Comes last because `used` may point into the face that this font holds.
    pdf_drop_font(ctx, font);
    return info;
}

bool VTQPDFInventory::InitFontInfo()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return false;
    volatile int count = 0;
    fz_try(ctx) {
        count = pdf_xref_len(ctx, doc);
    }
    fz_catch(ctx) {
        // Returning from the catch block is allowed; a return inside fz_try would leave MuPDF's
        // exception stack unbalanced.
        return false;
    }
    for (int num = 0; num < count; ++num) {
        pdf_obj* ref = fontObject(ctx, doc, num);
        if (!ref)
            continue;
        VTQFontInfo info = GetFontInfo(doc, ref);
        // Names are compared after the subset prefix is cut, so "ABCDEF+Arial" and "GHIJKL+Arial"
        // of the same type and encoding share one record. Calling the method again adds nothing
        // already listed.
        if (!MergeFont(fontInfos, info))
            fontInfos.push_back(info);
        pdf_drop_obj(ctx, ref);
    }
    return true;
}

void VTQPDFInventory::VTQFontInfo::print() const
{
    std::printf("VTQFontInfo {\n  m_fontname   : %s\n  m_isemmbeded : %s\n  m_fonttype   : %s\n"
                "  m_encoding   : %s\n  m_truefont   : %s\n}\n",
                m_fontname.c_str(), m_isemmbeded ? "true" : "false", m_fonttype.c_str(), m_encoding.c_str(),
                m_truefont.c_str());
}

// Works as the font callback of the content walks below. The key is the name with its subset
// prefix, so two subsets of one typeface stay apart, while a second font with the very same name
// replaces the first one's bytes.
bool ProcessTextObject(pdf_obj* fontDict, VTQPDFInventory::FontDataMap& fonts)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !fontDict)
        return false;
    fz_buffer* volatile program = nullptr;
    const char* volatile name = nullptr;
    volatile bool take = false;
    fz_try(ctx) {
        if (pdf_is_dict(ctx, fontDict)) {
            const bool type3 = pdf_name_eq(ctx, pdf_dict_get(ctx, fontDict, PDF_NAME(Subtype)), PDF_NAME(Type3));
            pdf_obj* file = type3 ? nullptr : fontFileOf(ctx, fontDict);
            if (type3 || file) {
                name = pdf_dict_get_name(ctx, fontDict, PDF_NAME(BaseFont));
                if (file)
                    program = pdf_load_stream(ctx, file);
                // Set only after the stream has loaded, so a program that cannot be read leaves no
                // entry in the map.
                take = true;
            }
        }
    }
    fz_catch(ctx) {
        take = false;
    }
    if (take) {
        unsigned char* data = nullptr;
        // A Type 3 font has no program: size stays 0 and data null, which makes an empty vector.
        const size_t size = program ? fz_buffer_storage(ctx, program, &data) : 0;
        fonts[name ? name : ""] = std::vector<uint8_t>(data, data + size);
    }
    fz_drop_buffer(ctx, program);
    return take;
}

// The result tells that the walk was started, not that a font was found; 0 means that the context,
// the document or the contents are missing.
int GetPageFontData(pdf_document* doc, pdf_obj* contents, pdf_obj* resources, VTQPDFInventory::FontDataMap& fonts)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !contents)
        return 0;
    VTQContentWalker walker(ctx, doc);
    walker.onFont([&](pdf_obj* font) { ProcessTextObject(font, fonts); });
    walker.walkStream(contents, resources, VTQContentWalker::Matrix{});
    return 1;
}

int GetAnnotFontData(VTQPDFInventory::FontDataMap& fonts, pdf_document* doc, int pageIndex)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return 0;
    volatile bool hasAnnots = false;
    fz_try(ctx) {
        hasAnnots = pdf_is_array(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, pageIndex), PDF_NAME(Annots)));
    }
    fz_catch(ctx) {
        hasAnnots = false;
    }
    // The walker is built only when the page has an Annots array; 0 reports that there was nothing
    // to walk.
    if (!hasAnnots)
        return 0;
    VTQContentWalker walker(ctx, doc);
    walker.onFont([&](pdf_obj* font) { ProcessTextObject(font, fonts); });
    walker.walkAnnotationAppearances(pageIndex, false);
    return 1;
}

// Adds to the map it is given without clearing it. The result is 1 on each path, also without a
// document or when the page count fails, so it tells the caller nothing about success.
int VTQPDFInventory::GetDocumentFontData(FontDataMap& fonts)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return 1;
    volatile int pages = 0;
    fz_try(ctx) {
        pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        pages = 0;
    }
    VTQContentWalker walker(ctx, doc);
    walker.onFont([&](pdf_obj* font) { ProcessTextObject(font, fonts); });
    for (int i = 0; i < pages; ++i) {
        walker.walkPage(i);
        GetAnnotFontData(fonts, doc, i);
    }
    return 1;
}
