/*
 * Finds or makes the fonts that text is drawn with and keeps them in the list m_fonts, whose
 * indexes callers pass back to turn characters into codes and glyphs. GetWordFontIndex is the
 * centre: it goes from fonts at hand to the host's programs and at last to the installed faces,
 * testing candidates with KnowWord. What the maps of one document share stands in documentFonts,
 * by object number, until ForgetDocument erases it. Clear, which the destructor runs too, hands
 * the glyphs shown to VTQDocumentFaces, so it has to run before those faces are cut.
 */
#include "core/appearance/VTQRS_FontMap.h"

#include "core/appearance/VTQCompositeFont.h"
#include "core/appearance/VTQDocumentFaces.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/fonts/VTQStandardFontMatch.h"
#include "core/fonts/VTQSystemFontInfo.h"
#include "edit/VTQPDFEditCallback.h"
#include "fonttables/FontTTC.h"
#include "fonttables/Font_OTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

// IsStandardFont compares with these letter for letter, and a name found here is written by
// AddStandardFont as a font without a program. "Courier New" with its space is not in the list and
// goes to the host's and installed fonts. Some names here, such as "ArialBold", have no row in
// kBaseFontRows, so CleanBaseFontName leaves them as they are.
const char* const kStandardFontNames[] = {
    "Arial", "Arial,Bold", "Arial,BoldItalic", "Arial,Italic", "Arial-Bold", "Arial-BoldItalic",
    "Arial-BoldItalicMT", "Arial-BoldMT", "Arial-Italic", "Arial-ItalicMT", "ArialBold", "ArialBoldItalic",
    "ArialItalic", "ArialMT", "ArialMT,Bold", "ArialMT,BoldItalic", "ArialMT,Italic", "ArialRoundedMTBold",
    "Courier", "Courier,Bold", "Courier,BoldItalic", "Courier,Italic", "Courier-Bold", "Courier-BoldOblique",
    "Courier-Oblique", "CourierBold", "CourierBoldItalic", "CourierItalic", "CourierNew", "CourierNew,Bold",
    "CourierNew,BoldItalic", "CourierNew,Italic", "CourierNew-Bold", "CourierNew-BoldItalic", "CourierNew-Italic",
    "CourierNewBold", "CourierNewBoldItalic", "CourierNewItalic", "CourierNewPS-BoldItalicMT", "CourierNewPS-BoldMT",
    "CourierNewPS-ItalicMT", "CourierNewPSMT", "CourierStd", "CourierStd-Bold", "CourierStd-BoldOblique",
    "CourierStd-Oblique", "Helvetica", "Helvetica,Bold", "Helvetica,BoldItalic", "Helvetica,Italic",
    "Helvetica-Bold", "Helvetica-BoldItalic", "Helvetica-BoldOblique", "Helvetica-Italic", "Helvetica-Oblique",
    "HelveticaBold", "HelveticaBoldItalic", "HelveticaItalic", "Symbol", "SymbolMT", "Times-Bold",
    "Times-BoldItalic", "Times-Italic", "Times-Roman", "TimesBold", "TimesBoldItalic", "TimesItalic",
    "TimesNewRoman", "TimesNewRoman,Bold", "TimesNewRoman,BoldItalic", "TimesNewRoman,Italic",
    "TimesNewRoman-Bold", "TimesNewRoman-BoldItalic", "TimesNewRoman-Italic", "TimesNewRomanBold",
    "TimesNewRomanBoldItalic", "TimesNewRomanItalic", "TimesNewRomanPS", "TimesNewRomanPS-Bold",
    "TimesNewRomanPS-BoldItalic", "TimesNewRomanPS-BoldItalicMT", "TimesNewRomanPS-BoldMT",
    "TimesNewRomanPS-Italic", "TimesNewRomanPS-ItalicMT", "TimesNewRomanPSMT", "TimesNewRomanPSMT,Bold",
    "TimesNewRomanPSMT,BoldItalic", "TimesNewRomanPSMT,Italic", "ZapfDingbats"};

// Each row: the standard name, then the names that stand for it.
const std::vector<std::vector<const char*>> kBaseFontRows = {
    {"Courier", "CourierNew", "CourierNewPSMT"},
    {"Courier-Bold", "CourierNew,Bold", "Courier,Bold", "CourierNewPS-BoldMT", "CourierNew-Bold"},
    {"Courier-Oblique", "CourierNew,Italic", "Courier,Italic", "CourierNewPS-ItalicMT", "CourierNew-Italic"},
    {"Courier-BoldOblique", "CourierNew,BoldItalic", "Courier,BoldItalic", "CourierNewPS-BoldItalicMT",
     "CourierNew-BoldItalic"},
    {"Helvetica", "ArialMT", "Arial"},
    {"Helvetica-Bold", "Arial-BoldMT", "Arial,Bold", "Arial-Bold", "Helvetica,Bold"},
    {"Helvetica-Oblique", "Arial-ItalicMT", "Arial,Italic", "Arial-Italic", "Helvetica,Italic", "Helvetica-Italic"},
    {"Helvetica-BoldOblique", "Arial-BoldItalicMT", "Arial,BoldItalic", "Arial-BoldItalic", "Helvetica,BoldItalic",
     "Helvetica-BoldItalic"},
    {"Times-Roman", "TimesNewRomanPSMT", "TimesNewRoman", "TimesNewRomanPS"},
    {"Times-Bold", "TimesNewRomanPS-BoldMT", "TimesNewRoman,Bold", "TimesNewRomanPS-Bold", "TimesNewRoman-Bold"},
    {"Times-Italic", "TimesNewRomanPS-ItalicMT", "TimesNewRoman,Italic", "TimesNewRomanPS-Italic",
     "TimesNewRoman-Italic"},
    {"Times-BoldItalic", "TimesNewRomanPS-BoldItalicMT", "TimesNewRoman,BoldItalic", "TimesNewRomanPS-BoldItalic",
     "TimesNewRoman-BoldItalic"},
    {"Symbol", "Symbol,Italic", "Symbol,Bold", "Symbol,BoldItalic", "SymbolMT", "SymbolMT,Italic", "SymbolMT,Bold",
     "SymbolMT,BoldItalic"},
    {"ZapfDingbats"},
};

// What the font maps of one document share: the fonts added with sharing, the standard fonts
// added, and what was learnt about the installed fonts, so that no map reads them again.
struct DocumentFonts {
    // Holds an object number, not a pointer, so the table keeps no object alive. Before the number
    // is used again, sharedDict checks that it still names this font.
    struct Shared {
        int num = 0;  // the font dictionary's object number
        std::string baseFont;
        std::string alias;
        FX_Charset charset = kCharsetANSI;
    };
    // Filled by AddFontData when sharing is asked for. FindFont searches it by base font name
    // alone, without looking at the charset.
    std::vector<Shared> shared;
    std::map<std::string, int> standard;  // standard name → font dictionary's object number
    bool namesRead = false;
    // The two lists run in step: entry i of both belongs to the same face. A face with no known
    // PostScript name has an empty string there, so that the positions still agree.
    std::vector<std::string> nativeNames;
    std::vector<std::string> postScriptNames;
    struct Coverage {
        // Tells a face not looked at yet from one that was read and gave no characters. Both have
        // an empty list, but only the first is worth reading.
        bool read = false;
        std::vector<bool> characters;  // by UTF-16 unit; empty for a face we cannot embed
    };
    std::unordered_map<std::string, Coverage> coverage;  // by native name
    // The characters of each face of the programs the editor's host offers, by font name; a
    // face we cannot embed has none.
    std::map<std::string, std::vector<std::vector<bool>>> hostCoverage;
    // Composite fonts built from installed or host programs, by the face they were built from.
    std::map<std::string, Shared> built;
};

std::map<pdf_document*, DocumentFonts>& documentFonts()
{
    // The key is the document's address, which a later document may be given again. Entries left
    // behind by a document that was never forgotten could then be found, which is one reason for
    // the checks in sharedDict.
    static std::map<pdf_document*, DocumentFonts> table;
    return table;
}

bool isSimple(fz_context* ctx, pdf_obj* dict)
{
    // These subtypes have codes of one byte, which CharCodeFromUnicode can search one by one. A
    // font of another subtype, Type0 above all, is treated as composite.
    pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
    return pdf_name_eq(ctx, subtype, PDF_NAME(Type1)) || pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(Type3)) || pdf_name_eq(ctx, subtype, PDF_NAME(MMType1));
}

std::string baseFontOf(fz_context* ctx, pdf_obj* dict)
{
    pdf_obj* name = pdf_dict_get(ctx, dict, PDF_NAME(BaseFont));
    return pdf_is_name(ctx, name) ? pdf_to_name(ctx, name) : "";
}

bool embedded(fz_context* ctx, pdf_obj* descriptor)
{
    // The three keys are for Type 1, TrueType and the compact or OpenType programs. Looking them
    // up in a missing descriptor gives null, so a font without a descriptor counts as not
    // embedded.
    return pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)) || pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)) ||
           pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
}

// The charset of the font that stands in for a resource font the document does not embed;
// false for an embedded font, which needs no stand-in.
bool substituteCharset(fz_context* ctx, pdf_obj* dict, FX_Charset& charset)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Type0))) {
        // A Type0 font has no descriptor of its own: the program hangs on its descendant font, and
        // so does the character collection read below.
        pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
        if (embedded(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor))))
            return false;
        // A missing Ordering reads as an empty string and matches no row. "Japan1" gives the
        // Shift-JIS charset; "Identity" names no script, so the function ends with false even
        // though the font is not embedded.
        const char* ordering =
            pdf_to_str_buf(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(CIDSystemInfo)), PDF_NAME(Ordering)));
        static const std::pair<const char*, FX_Charset> orderings[] = {
            {"GB1", kCharsetGB2312}, {"CNS1", kCharsetChineseBig5}, {"Japan1", kCharsetShiftJIS}, {"Korea1", kCharsetHangul}};
        for (const auto& [name, value] : orderings)
            if (std::strcmp(ordering, name) == 0) {
                charset = value;
                return true;
            }
        return false;
    }
    if (embedded(ctx, pdf_dict_get(ctx, dict, PDF_NAME(FontDescriptor))))
        return false;
    // The name is cleaned first, so that variants such as "SymbolMT,Bold" are known as Symbol. A
    // simple font of another name counts as ANSI.
    const std::string standard = VTQRS_FontMap::CleanBaseFontName(baseFontOf(ctx, dict));
    charset = standard == "Symbol" || standard == "ZapfDingbats" ? kCharsetSymbol : kCharsetANSI;
    return true;
}

// Whether the object number still names a font dictionary of that base font in the document
// (the table outlives nothing, but a document may end without telling it).
// A font name without the tag of a subset ("ABCDEF+").
std::string untagged(const std::string& name)
{
    // "ABCDEF+Arial" becomes "Arial". Only the plus sign in the seventh place is tested, not the
    // six letters, and a name that ends right after the plus stays whole, so the result is not
    // emptied.
    return name.size() > 7 && name[6] == '+' ? name.substr(7) : name;
}

pdf_obj* sharedDict(fz_context* ctx, pdf_document* doc, int num, const std::string& baseFont)
{
    // Object 0 is never a font, and a number beyond the cross-reference table belongs to no object
    // of this document. On success the reference is returned kept, so the caller has to drop it.
    if (num <= 0 || num >= pdf_xref_len(ctx, doc))
        return nullptr;
    pdf_obj* dict = pdf_new_indirect(ctx, doc, num, 0);
    // A font of the document's faces is tagged anew each time the writer cuts it.
    if (!pdf_is_dict(ctx, dict) || untagged(baseFontOf(ctx, dict)) != untagged(baseFont)) {
        pdf_drop_obj(ctx, dict);
        return nullptr;
    }
    return dict;
}

// The whole file of an installed face and the face's index in it; empty when it cannot be read.
std::vector<unsigned char> readInstalled(VTQSystemFontInfo& info, void* handle, int& faceIndex)
{
    bool collection = false;
    std::vector<unsigned char> data = VTQReadInstalledFont(info, handle, &collection);
    faceIndex = 0;
    // A file with a single face keeps index 0. For a collection, the value GetFontData returns is
    // taken as the face's offset in the file and turned into the index that the font loaders need.
    if (!data.empty() && collection) {
        const uint32_t offset = info.GetFontData(handle, 1, nullptr, 0);
        faceIndex = (int)FontTTC::GetFontIndexFromData(data.data(), (unsigned)data.size(), offset);
    }
    return data;
}

// The same for the face of that installed name; empty when the name maps to nothing.
std::vector<unsigned char> readInstalled(VTQSystemFontInfo& info, const std::string& name, int& faceIndex)
{
    // What MapFont returns has to go back through DeleteFont. It is released after the reading, as
    // the handle is what the file is read through.
    void* handle = info.MapFont(0, false, kCharsetDefault, 0, name);
    if (!handle)
        return {};
    std::vector<unsigned char> data = readInstalled(info, handle, faceIndex);
    info.DeleteFont(handle);
    return data;
}

// The UTF-16 units a face maps, read once through FreeType.
std::vector<bool> coverageOf(const std::vector<unsigned char>& program)
{
    std::vector<bool> out;
    fz_context* ctx = vtq::ctx();
    fz_font* volatile font = nullptr;
    vtq::guarded(ctx, [&] {
        font = fz_new_font_from_memory(ctx, nullptr, program.data(), (int)program.size(), 0, 0);
        auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
        if (!face)
            return;
        // One entry for each 16-bit value, so a list that is not empty can be indexed with a
        // uint16_t without a range check. GetSysFontFromUnicode and GetCallbackFontFromUnicode
        // rely on this.
        out.assign(0x10000, false);
        // FreeType walks the character map in rising order and reports its end with glyph 0. The
        // loop also stops at 0x10000, since the callers ask for single UTF-16 units; characters
        // above that are not recorded.
        FT_UInt gid = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &gid); gid != 0 && c < 0x10000; c = FT_Get_Next_Char(face, c, &gid))
            out[c] = true;
    });
    fz_drop_font(ctx, font);
    return out;
}

std::string withoutWhiteSpace(std::string text)
{
    removeSpaces(text);
    return text;
}

}  // namespace

std::string stripString(const std::string& text)
{
    std::string out = text;
    // "ABCDEF+Arial-BoldMT" becomes "Arial": first everything up to the first plus sign goes, then
    // everything from the first dash on. A name with neither is unchanged, and "-Bold" gives an
    // empty string, which FindNativeTrueTypeFont has to allow for.
    const size_t plus = out.find('+');
    if (plus != std::string::npos)
        out = out.substr(plus + 1);
    const size_t dash = out.find('-');
    if (dash != std::string::npos)
        out = out.substr(0, dash);
    return out;
}

void removeSpaces(std::string& text)
{
    // The characters pass as unsigned char because isspace is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
}

bool areFirstSixCharactersEqual(const std::string& a, const std::string& b)
{
    // A rough family test that minds upper and lower case: "TimesNewRoman" and "TimesNewRomanPSMT"
    // agree in "TimesN". A name shorter than six characters equals nothing, not even itself.
    return a.size() >= 6 && b.size() >= 6 && a.compare(0, 6, b, 0, 6) == 0;
}

bool OTFContaintext(const unsigned char* data, size_t size, uint16_t word, int& faceIndex)
{
    // Data of fewer than 32 bytes is refused before a table is read, and so is a size that does
    // not fit the 32-bit lengths given to the readers below.
    if (!data || size <= 31 || size > 0xFFFFFFFFu)
        return false;
    const auto type = FontTTC::GetFontType(data, (unsigned)size);
    if (type == FontTTC::kOther)
        return false;
    // Only a collection has its face index looked up. For a single font faceIndex keeps what the
    // caller put in it, so callers set it before the call.
    if (type == FontTTC::kCollection)
        return FontTTC::FontTTCContainUnicode(data, (unsigned)size, word, faceIndex);
    Font_OTF otf;
    if (!otf.Read_otf(data, size))
        return false;
    return otf.Get_CmapContainUnicode(word, (unsigned)size);
}

VTQRS_FontMap::VTQRS_FontMap(pdf_document* document, pdf_obj* resources) : m_doc(document)
{
    // The map holds a reference of its own to the resources. It is dropped in the destructor,
    // after Clear has let go of the fonts.
    if (resources && vtq::ctx())
        m_resources = pdf_keep_obj(vtq::ctx(), resources);
}

VTQRS_FontMap::~VTQRS_FontMap()
{
    Clear();
    if (m_resources && vtq::ctx())
        pdf_drop_obj(vtq::ctx(), m_resources);
}

std::vector<int> VTQRS_FontMap::WholeFaceFonts(pdf_document* document)
{
    std::vector<int> numbers;
    auto fonts = documentFonts().find(document);
    if (fonts == documentFonts().end())
        return numbers;
    // rfind with position 0 is a test for a prefix: it picks the fonts that hold their whole
    // program and passes over the "face:" entries. The numbers come in the order of the keys, not
    // in the order in which the fonts were made.
    for (const auto& [key, font] : fonts->second.built)
        if (key.rfind("whole:", 0) == 0 && font.num > 0)
            numbers.push_back(font.num);
    return numbers;
}

void VTQRS_FontMap::ForgetDocument(pdf_document* document)
{
    // Both tables are kept per document, so they are cleared together; a document that later gets
    // the same address must not find entries in either.
    documentFonts().erase(document);
    VTQDocumentFaces::Forget(document);
}

void VTQRS_FontMap::Clear()
{
    fz_context* ctx = vtq::ctx();
    // The document's faces learn what this map's text shows with them, so that their programs
    // hold those glyphs.
    for (auto& data : m_fonts)
        if (data->faceFont && !data->shown.empty())
            VTQDocumentFaces::Show(m_doc, data->dict, m_owner, data->shown);
    // This loop has to come second, as the call to Show above still needs the dictionaries dropped
    // here. Indexes handed out before mean nothing afterwards. The resources and the default name
    // stay, so the map can be filled again.
    for (auto& data : m_fonts) {
        pdf_drop_font(ctx, data->font);
        pdf_drop_obj(ctx, data->dict);
    }
    m_fonts.clear();
    m_nativeFonts.clear();
}

bool VTQRS_FontMap::IsStandardFont(const std::string& name)
{
    for (const char* standard : kStandardFontNames)
        if (name == standard)
            return true;
    return false;
}

std::string VTQRS_FontMap::EncodeFontAlias(const std::string& name)
{
    // Spaces are left out because the result serves as a resource key: "Times New Roman" becomes
    // "TimesNewRoman".
    std::string out;
    for (char c : name)
        if (c != ' ')
            out.push_back(c);
    return out;
}

std::string VTQRS_FontMap::EncodeFontAlias(const std::string& name, FX_Charset charset)
{
    // The charset follows as two hexadecimal digits, so that one font name can have a key for each
    // charset: "Arial" with charset 238 becomes "Arial_EE".
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%02X", (unsigned)charset);
    return EncodeFontAlias(name) + suffix;
}

std::string VTQRS_FontMap::CleanBaseFontName(const std::string& name)
{
    // Each round compares what is left of the name from position f on, so a prefix does no harm:
    // "ABCDEF+ArialMT" matches "ArialMT" at f = 7 and gives "Helvetica". Remainders shorter than
    // six characters are not tried, and a name that matches nothing is returned as it came.
    for (size_t f = 0; name.size() > f + 5; ++f) {
        for (const auto& row : kBaseFontRows) {
            for (const char* candidate : row) {
                // Name and candidate are walked side by side, with spaces skipped on both sides,
                // so "Times New Roman" equals "TimesNewRoman". It is a match only when both end
                // together; a candidate that is just the beginning of the name does not count.
                size_t a = f, b = 0;
                const size_t length = std::strlen(candidate);
                while (true) {
                    while (a < name.size() && name[a] == ' ')
                        ++a;
                    while (b < length && candidate[b] == ' ')
                        ++b;
                    if (a == name.size() || b == length || name[a] != candidate[b])
                        break;
                    ++a;
                    ++b;
                }
                if (a == name.size() && b == length)
                    return row[0];
            }
        }
    }
    return name;
}

pdf_font_desc* VTQRS_FontMap::GetPDFFont(int32_t index)
{
    // The pointer is borrowed: the map holds the reference until Clear. An index out of range
    // gives null, so a -1 from one of the lookups can be passed straight in.
    return index >= 0 && index < (int32_t)m_fonts.size() ? m_fonts[index]->font : nullptr;
}

std::string VTQRS_FontMap::GetPDFFontAlias(int32_t index)
{
    return index >= 0 && index < (int32_t)m_fonts.size() ? m_fonts[index]->alias : std::string();
}

std::string VTQRS_FontMap::GetPDFFontBaseName(int32_t index)
{
    return index >= 0 && index < (int32_t)m_fonts.size() ? m_fonts[index]->baseFont : std::string();
}

int32_t VTQRS_FontMap::FindFont(const std::string& name, FX_Charset charset)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const Data& d = *m_fonts[i];
        // kCharsetDefault accepts a font of any charset, and an empty name accepts any font of the
        // charset. The name may be the resource key or the base font name, and the earliest entry
        // wins.
        if ((charset == kCharsetDefault || charset == d.charset) && (name.empty() || name == d.alias || name == d.baseFont))
            return (int32_t)i;
    }
    fz_context* ctx = vtq::ctx();
    // Searched with find, not with [], so that a mere lookup does not make an entry for the
    // document. The shared list is reached only when this map has no such font itself.
    auto doc = documentFonts().find(m_doc);
    if (!ctx || name.empty() || doc == documentFonts().end())
        return -1;
    for (const DocumentFonts::Shared& shared : doc->second.shared) {
        if (shared.baseFont != name)
            continue;
        pdf_obj* volatile dict = nullptr;
        vtq::guarded(ctx, [&] { dict = sharedDict(ctx, m_doc, shared.num, shared.baseFont); });
        if (!dict)
            continue;
        const DocumentFonts::Shared found = shared;  // the list may grow below
        AddFontToResourceDict(dict, found.alias);
        // Not shared again: the font comes from the shared list, and a second entry would only
        // repeat it.
        int32_t index = AddFontData(dict, found.alias, found.charset, false);
        pdf_drop_obj(ctx, dict);
        return index;
    }
    return -1;
}

pdf_obj* VTQRS_FontMap::FindResFontSameCharset(pdf_obj* resources, std::string& alias, FX_Charset charset)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* volatile found = nullptr;
    if (!ctx || !resources)
        return nullptr;
    std::string key;
    vtq::guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* dict = pdf_dict_get_val(ctx, fonts, i);
            // Entries without /Type /Font are passed over. Of the others, substituteCharset lets
            // through only fonts that are not embedded, since an embedded one may hold just the
            // glyphs its own text needed.
            if (!pdf_is_dict(ctx, dict) || !pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Type)), PDF_NAME(Font)))
                continue;
            FX_Charset known = kCharsetANSI;
            if (substituteCharset(ctx, dict, known) && known == charset) {
                // The search does not stop at a match, so the last fitting font of the dictionary
                // is the one returned, and the reference to an earlier match has to be dropped.
                // The result is kept, and `alias` changes only when there is one.
                pdf_drop_obj(ctx, found);
                found = pdf_keep_obj(ctx, dict);
                key = pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i));
            }
        }
    });
    if (found)
        alias = key;
    return found;
}

pdf_obj* VTQRS_FontMap::FindFontSameCharset(std::string& alias, FX_Charset charset)
{
    return m_resources ? FindResFontSameCharset(m_resources, alias, charset) : nullptr;
}

pdf_obj* VTQRS_FontMap::resourcesForChange()
{
    beforeChange();
    fz_context* ctx = vtq::ctx();
    pdf_obj* own = m_ownResources ? m_ownResources() : nullptr;
    if (ctx && own && own != m_resources) {
        // The new dictionary is kept before the old one is dropped, as the old one may be what
        // holds it. From here on the map works on the new resources, so m_resources has to be read
        // again after this call.
        pdf_keep_obj(ctx, own);
        pdf_drop_obj(ctx, m_resources);
        m_resources = own;
    }
    return m_resources;
}

void VTQRS_FontMap::AddFontToResourceDict(pdf_obj* dict, const std::string& alias)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict || !m_resources || alias.empty())
        return;
    // Checked before resourcesForChange, so that nothing is changed, and no resources are swapped,
    // for a font that has its key already.
    volatile bool present = false;
    vtq::guarded(ctx, [&] { present = pdf_dict_gets(ctx, pdf_dict_get(ctx, m_resources, PDF_NAME(Font)), alias.c_str()); });
    if (present)
        return;
    resourcesForChange();
    vtq::guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
        if (!pdf_is_dict(ctx, fonts)) {
            pdf_obj* made = pdf_add_new_dict(ctx, m_doc, 4);
            pdf_dict_put_drop(ctx, m_resources, PDF_NAME(Font), made);
            fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
        }
        // Looked up once more, because resourcesForChange may have put another dictionary in
        // m_resources, one that has this key.
        if (pdf_dict_gets(ctx, fonts, alias.c_str()))
            return;
        // A font that is an object of the document goes in as a reference. A direct dictionary
        // goes in as a copy, so that two owners do not share one direct object.
        if (pdf_is_indirect(ctx, dict))
            pdf_dict_puts(ctx, fonts, alias.c_str(), dict);
        else
            pdf_dict_puts_drop(ctx, fonts, alias.c_str(), pdf_copy_dict(ctx, dict));
    });
}

bool VTQRS_FontMap::GetFontResourceDict(pdf_obj* dict, std::string& alias)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict || !m_resources)
        return false;
    volatile bool found = false;
    std::string key;
    vtq::guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
        // When the key asked for is taken already, the answer is false, whichever font stands
        // there. AddFontData then finds out for itself whether it is the same font.
        if (!pdf_is_dict(ctx, fonts) || pdf_dict_gets(ctx, fonts, alias.c_str()))
            return;
        const int num = pdf_to_num(ctx, dict);
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* value = pdf_dict_get_val(ctx, fonts, i);
            // Indirect fonts are the same when their object numbers are. Direct dictionaries all
            // have number 0, so for them only the same pointer counts.
            if (pdf_is_dict(ctx, value) && pdf_to_num(ctx, value) == num && (num > 0 || value == dict)) {
                key = pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i));
                found = true;
                return;
            }
        }
    });
    if (found)
        alias = key;
    return found;
}

void VTQRS_FontMap::CleanFontResourceDict()
{
    fz_context* ctx = vtq::ctx();
    if (ctx && m_resources)
        vtq::guarded(ctx, [&] { pdf_dict_del(ctx, m_resources, PDF_NAME(Font)); });
}

int32_t VTQRS_FontMap::AddFontData(pdf_obj* dict, const std::string& alias, FX_Charset charset, bool share)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return -1;
    auto data = std::make_unique<Data>();
    data->charset = charset;
    // A font that already stands in the resources keeps its key there.
    std::string key = alias;
    if (!GetFontResourceDict(dict, key)) {
        // The key can be taken by this very font, in which case it stays, or by another. If "F1"
        // is object 12 and this font is object 40, "F1_1" is tried, then "F1_2", until a key is
        // free.
        vtq::guarded(ctx, [&] {
            pdf_obj* fonts = m_resources ? pdf_dict_get(ctx, m_resources, PDF_NAME(Font)) : nullptr;
            pdf_obj* present = fonts ? pdf_dict_gets(ctx, fonts, key.c_str()) : nullptr;
            // The alias is another font's: a fresh key keeps both.
            if (present && pdf_to_num(ctx, present) != pdf_to_num(ctx, dict))
                for (int serial = 1; pdf_dict_gets(ctx, fonts, key.c_str()); ++serial)
                    key = alias + "_" + std::to_string(serial);
        });
        AddFontToResourceDict(dict, key);
    }
    data->alias = key;
    // A font of the document's faces is laid out with the whole face: its program holds only
    // the glyphs shown so far.
    pdf_font_desc* face = VTQDocumentFaces::Description(m_doc, dict);
    data->faceFont = face != nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        // The description from VTQDocumentFaces is borrowed and gets a reference here, while
        // pdf_load_font returns one already. Either way the entry owns its font, and Clear can
        // drop it without asking where it came from.
        data->font = face ? pdf_keep_font(ctx, face) : pdf_load_font(ctx, m_doc, m_resources, dict);
        data->dict = pdf_keep_obj(ctx, dict);
        data->baseFont = baseFontOf(ctx, dict);
    });
    // The record has not reached m_fonts, where Clear would find it, so its references are dropped
    // by hand. Those never set are null, which the drop functions accept.
    if (!ok || !data->font) {
        pdf_drop_font(ctx, data->font);
        pdf_drop_obj(ctx, data->dict);
        return -1;
    }
    // A face's program is tagged as the cut it holds: the map knows the font by the face's name.
    if (data->faceFont && data->baseFont.size() > 7 && data->baseFont[6] == '+')
        data->baseFont.erase(0, 7);
    // Only a font with an object number can be shared, as the table finds it again by that number.
    // Fonts of the document's faces stay out; builtFont and VTQDocumentFaces find those again.
    if (share && !data->faceFont && m_doc && pdf_to_num(ctx, dict) > 0)
        documentFonts()[m_doc].shared.push_back({pdf_to_num(ctx, dict), data->baseFont, key, charset});
    m_fonts.push_back(std::move(data));
    return (int32_t)m_fonts.size() - 1;
}

pdf_obj* VTQRS_FontMap::AddStandardFont(const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_doc)
        return nullptr;
    // One font object per standard name and document, whichever map asks.
    DocumentFonts& shared = documentFonts()[m_doc];
    auto known = shared.standard.find(name);
    pdf_obj* volatile ref = nullptr;
    if (known != shared.standard.end()) {
        // The number found may be out of date. Then sharedDict gives null, a new font is made
        // below, and its number takes the place of the old one in the table.
        vtq::guarded(ctx, [&] { ref = sharedDict(ctx, m_doc, known->second, name); });
        if (ref)
            return ref;
    }
    pdf_obj* dict = nullptr;
    vtq::guarded(ctx, [&] {
        // Neither widths nor a program are written, since a viewer supplies the standard fonts
        // itself. The BaseFont is the name as asked for, so "ArialMT" is not rewritten to
        // "Helvetica".
        dict = pdf_new_dict(ctx, m_doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), name.c_str());
        // The symbol fonts keep their own built-in encodings, which WinAnsi would scramble.
        const std::string standard = CleanBaseFontName(name);
        if (standard != "ZapfDingbats" && standard != "Symbol")
            pdf_dict_put(ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
        ref = pdf_add_object(ctx, m_doc, dict);
    });
    // The document has its own hold on the dictionary; `ref` is the caller's reference and has to
    // be dropped by it.
    pdf_drop_obj(ctx, dict);
    if (ref)
        shared.standard[name] = pdf_to_num(ctx, ref);
    return ref;
}

pdf_obj* VTQRS_FontMap::AddFontToDocument(const std::string& name, FX_Charset charset, bool share)
{
    // A standard name ends here, so neither the host's fonts nor the installed ones are searched
    // for it. For other names, `share` also decides the order: with it the host's fonts come
    // before the installed ones.
    if (IsStandardFont(name))
        return AddStandardFont(name);
    return share ? AnnotAddSystemFont(name, charset) : AddSystemFont(name, charset);
}

namespace {

// A form's short name of a standard font ("Helv") asks for that standard font: it is written
// as the standard font rather than matched against the installed faces by its letters.
std::string standInName(const std::string& name)
{
    const std::string standard = StandardFontOfFormName(name);
    return standard.empty() ? name : standard;
}

}  // namespace

int32_t VTQRS_FontMap::GetFontIndex(const std::string& requested, FX_Charset charset, bool find, bool share)
{
    // The name is translated before the first lookup, so that the short and the full name of one
    // standard font do not make two entries.
    const std::string name = standInName(requested);
    int32_t found = FindFont(name, charset);
    if (found >= 0)
        return found;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_doc || name.empty())
        return -1;
    // Takes a font of the resources that has the right charset, whatever its name. This saves
    // adding a font, but a caller that needs the named one has to pass false for `find`, as
    // GetWordFontIndex does on its second try.
    if (find && m_resources) {
        std::string key;
        if (pdf_obj* dict = FindResFontSameCharset(m_resources, key, charset)) {
            AddFontToResourceDict(dict, key);
            int32_t index = AddFontData(dict, key, charset, share);
            pdf_drop_obj(ctx, dict);
            return index;
        }
    }
    pdf_obj* dict = AddFontToDocument(name, charset, share);
    if (!dict)
        return -1;
    const std::string alias = EncodeFontAlias(name, charset);
    AddFontToResourceDict(dict, alias);
    int32_t index = AddFontData(dict, alias, charset, share);
    // AddFontData took a reference of its own, so the one from AddFontToDocument is dropped
    // whether or not the font was entered.
    pdf_drop_obj(ctx, dict);
    return index;
}

int32_t VTQRS_FontMap::SetDefaultFont(const std::string& requested)
{
    const std::string name = standInName(requested);
    // Remembered even when no font can be made below: GetWordFontIndex and GetStockFaceFont work
    // from this name later.
    m_defaultName = name;
    int32_t found = FindFont(name, kCharsetDefault);
    if (found >= 0)
        return found;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_doc)
        return -1;
    std::string alias;
    pdf_obj* dict = m_resources ? FindResFontSameCharset(m_resources, alias, kCharsetDefault) : nullptr;
    if (dict && baseFontOf(ctx, dict) != name) {
        pdf_drop_obj(ctx, dict);
        dict = nullptr;
    }
    // A resource font of that base font name serves as well, whatever its charset.
    if (!dict && m_resources) {
        pdf_obj* volatile named = nullptr;
        std::string key;
        vtq::guarded(ctx, [&] {
            pdf_obj* fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
            for (int i = 0; i < pdf_dict_len(ctx, fonts) && !named; ++i) {
                pdf_obj* value = pdf_dict_get_val(ctx, fonts, i);
                if (pdf_is_dict(ctx, value) && baseFontOf(ctx, value) == name) {
                    key = pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i));
                    named = pdf_keep_obj(ctx, value);
                }
            }
        });
        if (named) {
            dict = named;
            alias = key;
        }
    }
    if (!dict) {
        dict = AddFontToDocument(name, kCharsetDefault, true);
        alias = EncodeFontAlias(name, kCharsetDefault);
    }
    if (!dict)
        return -1;
    AddFontToResourceDict(dict, alias);
    int32_t index = AddFontData(dict, alias, kCharsetDefault, true);
    pdf_drop_obj(ctx, dict);
    // Records the name for the default charset unless one is there, so the first one set stays.
    // GetCachedNativeFontName then returns it without searching the installed fonts.
    if (index >= 0 && std::none_of(m_nativeFonts.begin(), m_nativeFonts.end(),
                                   [](const NativeFont& f) { return f.charset == kCharsetDefault; }))
        m_nativeFonts.push_back({kCharsetDefault, name});
    return index;
}

int32_t VTQRS_FontMap::SetDefaultFont(pdf_obj* fontDict, FX_Charset charset)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !fontDict)
        return -1;
    std::string base;
    vtq::guarded(ctx, [&] { base = baseFontOf(ctx, fontDict); });
    // A font the resources hold already is known by its name there: a page only read for
    // editing keeps its resources as they were.
    std::string alias;
    if (!GetFontResourceDict(fontDict, alias)) {
        alias = EncodeFontAlias(base, charset);
        AddFontToResourceDict(fontDict, alias);
    }
    // Not shared, so other maps of the document do not pick this font up. m_defaultName stays as
    // it was: text reaches this font through its place in m_fonts, not by the default name.
    int32_t index = AddFontData(fontDict, alias, charset, false);
    if (index >= 0 && std::none_of(m_nativeFonts.begin(), m_nativeFonts.end(),
                                   [&](const NativeFont& f) { return f.charset == charset; }))
        m_nativeFonts.push_back({charset, base});
    return index;
}

int32_t VTQRS_FontMap::CharCodeFromUnicode(int32_t index, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = GetPDFFont(index);
    if (!ctx || !font)
        return -1;
    Data& data = *m_fonts[index];
    volatile int code = -1;
    const bool ok = vtq::guarded(ctx, [&] {
        if (isSimple(ctx, data.dict)) {
            // A simple font has at most 256 codes, and they are tried in order; when two codes
            // show the same character the lower one is taken.
            for (size_t c = 0; c < font->cid_to_ucs_len && c < 256; ++c)
                if (font->cid_to_ucs[c] == word) {
                    code = (int)c;
                    break;
                }
        } else if (font->font) {
            // Composite fonts of ours use Identity encodings: the code is the glyph.
            int gid = fz_encode_character(ctx, font->font, word);
            // Glyph 0 is the one drawn for missing characters, so it counts as not found.
            code = gid > 0 ? gid : -1;
            // The lookup itself notes the glyph as shown, for Clear to pass on. A glyph that never
            // went through here would be unknown when the face's program is cut.
            if (gid > 0 && data.faceFont)
                data.shown.emplace(gid, word);
        }
    });
    return ok ? code : -1;
}

int32_t VTQRS_FontMap::GlyphFromCharcode(int32_t index, int32_t code)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = GetPDFFont(index);
    if (!ctx || !font || code < 0)
        return -1;
    volatile int gid = -1;
    vtq::guarded(ctx, [&] {
        // A code becomes a CID through the font's encoding and then a glyph through its CID map. A
        // code the encoding lacks gives a negative CID, and the result is -1.
        const int cid = font->encoding ? pdf_lookup_cmap(font->encoding, (unsigned)code) : code;
        gid = cid < 0 ? -1 : pdf_font_cid_to_gid(ctx, font, cid);
    });
    return gid;
}

bool VTQRS_FontMap::CheckUnicode(int32_t index, uint16_t word, int32_t code)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = GetPDFFont(index);
    if (!ctx || !font || code < 0)
        return false;
    volatile int first = -1;
    vtq::guarded(ctx, [&] {
        int out[8];
        if (font->to_unicode) {
            if (pdf_lookup_cmap_full(font->to_unicode, (unsigned)code, out) > 0)
                first = out[0];
            // When there is a ToUnicode map it decides alone: a code it lacks leaves `first` at -1
            // and the check fails, even if the encoding below would have had an answer.
            return;
        }
        const int cid = font->encoding ? pdf_lookup_cmap(font->encoding, (unsigned)code) : code;
        if (cid >= 0 && (size_t)cid < font->cid_to_ucs_len)
            first = font->cid_to_ucs[cid];
    });
    // The way back has to lead to the same character. Otherwise the right shape might be drawn
    // while copying or searching the text gave something else.
    return first > 0 && first == (int)word;
}

bool VTQRS_FontMap::KnowWord(int32_t index, uint16_t word)
{
    if (index < 0 || index >= (int32_t)m_fonts.size()) {
        m_log += "font index out of range\n";
        return false;
    }
    // The tests build on each other: the character needs a code, the code has to read back as the
    // same character, and its glyph must not be 0. For a document face the first step also marks
    // the glyph as shown, so asking here has an effect on the program written later.
    int32_t code = CharCodeFromUnicode(index, word);
    if (code < 0) {
        m_log += "character code lookup failed\n";
        return false;
    }
    if (!m_fonts[index]->font) {
        m_log += "no font\n";
        return false;
    }
    if (!CheckUnicode(index, word, code))
        return false;
    int32_t gid = GlyphFromCharcode(index, code);
    if (gid <= 0) {
        m_log += gid < 0 ? "glyph lookup failed\n" : "empty glyph\n";
        return false;
    }
    return true;
}

int32_t VTQRS_FontMap::GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t hint)
{
    auto known = [&](int32_t i) { return i >= 0 && KnowWord(i, word); };
    // Only a hint above 0 counts. Index 0 is treated like no hint, which costs nothing, because
    // the scan of the list further down begins with font 0.
    if (hint > 0) {
        if (KnowWord(hint, word))
            return hint;
        if (hint < (int32_t)m_fonts.size() && m_fonts[hint]->font) {
            const std::string standard = CleanBaseFontName(m_fonts[hint]->baseFont);
            // The hinted font lacks the character, so its standard relative is tried: first with a
            // fitting font of the resources allowed in its place, then under the exact name. Fonts
            // entered on the way are added at the end of m_fonts, so earlier indexes stay valid.
            int32_t i = GetFontIndex(standard, charset, true, true);
            if (known(i))
                return i;
            i = GetFontIndex(standard, charset, false, true);
            if (known(i))
                return i;
        }
    }
    if (hint <= 0 && !m_fonts.empty()) {
        // The first font has to suit the charset as well: with a first font for ANSI and Hangul
        // asked for, it is passed over here. The fonts after it are taken on the character alone.
        FX_Charset first = m_fonts[0]->charset;
        if ((charset == kCharsetDefault || first == kCharsetDefault || first == kCharsetSymbol || first == charset) &&
            KnowWord(0, word))
            return 0;
        for (int32_t i = 1; i < (int32_t)m_fonts.size(); ++i)
            if (KnowWord(i, word))
                return i;
    }
    if (!m_defaultName.empty()) {
        int32_t i = GetFontIndex(m_defaultName, charset, false, true);
        if (known(i))
            return i;
    }
    // A standard font's text that its encoding cannot show is drawn in the installed face of the
    // same metrics and style, cut to what the appearance shows.
    if (int32_t i = GetStockFaceFont(); known(i))
        return i;
    // From here on, programs outside the document are read. The steps run from the host's own
    // fonts to a named native font and then one with wide coverage, and the search through the
    // installed faces comes last because it may have to read many files.
    int32_t external = GetExternalFontFromUnicode(word);
    if (known(external)) {
        m_log += "found in a font of the host\n";
        return external;
    }
    int32_t hosted = GetCallbackFontFromUnicode(word, charset);
    if (known(hosted)) {
        m_log += "found in a font of the editor's host\n";
        return hosted;
    }
    const std::string native = GetCachedNativeFontName(charset);
    if (!native.empty()) {
        int32_t i = GetFontIndex(native, charset, false, true);
        if (known(i))
            return i;
    }
    int32_t unicodeFont = GetFontIndex("Arial Unicode MS", kCharsetDefault, false, true);
    if (known(unicodeFont))
        return unicodeFont;
    return GetSysFontFromUnicode(word, charset);
}

FX_Charset VTQRS_FontMap::CharSetFromUnicode(uint16_t word, FX_Charset oldCharset)
{
    // The order matters. Basic Latin is ANSI even when another charset was given; after that a
    // given charset is kept; only kCharsetDefault lets the character's block decide.
    if (word < 0x7F)
        return kCharsetANSI;
    if (oldCharset != kCharsetDefault)
        return oldCharset;
    // Kana, full or half width, point to Japanese: 0x3042 gives Shift-JIS. This comes before the
    // Han ranges, which cannot tell the languages apart.
    if ((word >= 0x3040 && word <= 0x30FF) || (word >= 0xFF66 && word <= 0xFF9F))
        return kCharsetShiftJIS;
    if ((word >= 0xAC00 && word <= 0xD7AF) || (word >= 0x1100 && word <= 0x11FF) || (word >= 0x3130 && word <= 0x318F))
        return kCharsetHangul;
    // Han characters are shared by Chinese, Japanese and Korean text. With no charset to go by,
    // 0x4E2D is taken as simplified Chinese, and so is the punctuation from 0x3000 on.
    if ((word >= 0x4E00 && word <= 0x9FFF) || (word >= 0x3400 && word <= 0x4DBF) || (word >= 0x3000 && word <= 0x303F))
        return kCharsetGB2312;
    if (word >= 0x0370 && word <= 0x03FF)
        return kCharsetGreek;
    if (word >= 0x0400 && word <= 0x04FF)
        return kCharsetCyrillic;
    // What no range covers counts as ANSI, for example 0x00E9, an accented Latin letter.
    return kCharsetANSI;
}

namespace {

const char* defaultFontNameOf(FX_Charset charset)
{
    switch ((unsigned)charset) {
    case kCharsetANSI:
        return "Helvetica";
    case kCharsetGB2312:
        return "SimSun";
    case kCharsetChineseBig5:
        return "MingLiU";
    case kCharsetShiftJIS:
        return "MS Gothic";
    case kCharsetHangul:
        return "Batang";
    case kCharsetCyrillic:
    case 238:  // Eastern European
    case 178:  // Arabic
        return "Arial";
    default:
        return "Arial Unicode MS";
    }
}

// The composite font of a face found outside the document. Unless `whole`, it is the document's
// font of the face, made once per document and key, whose program is cut when the document is
// written to the glyphs that the appearances show with it.
pdf_obj* faceFontOf(pdf_document* doc, const std::string& key, const std::vector<unsigned char>& data,
                    uint16_t preferred, const std::string& name, int faceIndex, bool whole)
{
    // Callers pass on what they read without testing it; an empty program ends here.
    if (data.empty())
        return nullptr;
    if (whole)
        return LoadCompositeFont(doc, data.data(), data.size(), preferred, name, faceIndex);
    return VTQDocumentFaces::FontFor(doc, "map:" + key, data.data(), data.size(), faceIndex, preferred, name);
}

// The composite font built before from that face, found again; null when there is none.
pdf_obj* builtFont(pdf_document* doc, bool whole, const std::string& name)
{
    // Whole fonts (for page content) and the document's faces (for appearances) are kept apart.
    const std::string key = (whole ? "whole:" : "face:") + name;
    fz_context* ctx = vtq::ctx();
    auto fonts = documentFonts().find(doc);
    if (!ctx || fonts == documentFonts().end())
        return nullptr;
    auto built = fonts->second.built.find(key);
    if (built == fonts->second.built.end())
        return nullptr;
    // The recorded number is checked against the document before it is trusted to be the font. The
    // result is kept, so each caller has to drop it or hand it to addBuiltFont.
    pdf_obj* volatile dict = nullptr;
    vtq::guarded(ctx, [&] { dict = sharedDict(ctx, doc, built->second.num, built->second.baseFont); });
    return dict;
}

// The program the host offers as number `program`; empty when it is too small to be a font.
std::vector<unsigned char> hostProgram(const VTQPDFFont& service, uint32_t program)
{
    const uint32_t size = service.GetExternalFontSize(program);
    if (size < 24)
        return {};
    std::vector<unsigned char> data(size);
    service.GetExternalFontData(data.data(), size, program);
    return data;
}

void rememberBuilt(pdf_document* doc, bool whole, const std::string& name, pdf_obj* dict);

// The composite font of face `face` of host program `program`, built once per document; the
// face loaded is `face`, or 0 when `firstFace` is set. Null when the program gives none.
pdf_obj* hostFont(pdf_document* doc, const VTQPDFFont& service, uint32_t program, int face, bool firstFace,
                  const std::string& name, bool whole)
{
    const int loaded = firstFace ? 0 : face;
    // GetExternalFontFromUnicode forms its keys in the same way, so face 1 of program 2 is
    // "host:2:1" in both and one font serves both. A change to the form has to be made in both
    // places.
    const std::string key = "host:" + std::to_string(program) + ":" + std::to_string(loaded);
    if (pdf_obj* dict = builtFont(doc, whole, key))
        return dict;
    // Fetched only after the lookup above has failed, as this copies the host's whole font
    // program.
    const std::vector<unsigned char> data = hostProgram(service, program);
    pdf_obj* dict = data.empty() ? nullptr : faceFontOf(doc, key, data, 0xFFFF, name, loaded, whole);
    if (dict)
        rememberBuilt(doc, whole, key, dict);
    return dict;
}

void rememberBuilt(pdf_document* doc, bool whole, const std::string& name, pdf_obj* dict)
{
    const std::string key = (whole ? "whole:" : "face:") + name;
    fz_context* ctx = vtq::ctx();
    std::string base;
    vtq::guarded(ctx, [&] { base = baseFontOf(ctx, dict); });
    // Of this record only the number and the base font name are read back. Alias and charset are
    // filled in because the type is shared with the list of fonts.
    documentFonts()[doc].built[key] = {pdf_to_num(ctx, dict), base, {}, kCharsetDefault};
}

}  // namespace

// Uses "whole:" keys, like RememberWholeFace, whatever m_wholeFaces says; fonts remembered in this
// way are reported by WholeFaceFonts.
pdf_obj* VTQRS_FontMap::FindWholeFace(const std::string& key) const { return builtFont(m_doc, true, key); }

void VTQRS_FontMap::RememberWholeFace(const std::string& key, pdf_obj* dict) { rememberBuilt(m_doc, true, key, dict); }

std::vector<std::string> VTQRS_FontMap::GetNativeTrueTypeFont()
{
    if (!m_doc)
        return {};
    DocumentFonts& fonts = documentFonts()[m_doc];
    // The flag is set only once the font info is there, so a call made too early gives an empty
    // list and the next one tries again.
    if (!fonts.namesRead) {
        VTQFontMapper::LoadInstalledFonts();
        if (VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo()) {
            fonts.namesRead = true;
            for (const std::string& name : VTQFontMapper::GetInstalledFontNames()) {
                // Names that map to no face are left out of both lists, so the names returned
                // could be opened when they were read.
                void* handle = info->MapFont(0, false, kCharsetDefault, 0, name);
                if (!handle)
                    continue;
                const VTQSystemFontInfo::Face* face = VTQSystemFontInfo::faceOf(handle);
                fonts.nativeNames.push_back(name);
                fonts.postScriptNames.push_back(face ? face->postScriptName : std::string());
                info->DeleteFont(handle);
            }
        }
    }
    return fonts.nativeNames;
}

bool VTQRS_FontMap::FindNativeTrueTypeFont(const std::string& name, std::string& out)
{
    VTQFontMapper::LoadInstalledFonts();
    if (!VTQFontMapper::GetSystemFontInfo())
        return false;
    GetNativeTrueTypeFont();
    const DocumentFonts& fonts = documentFonts()[m_doc];
    const std::string reduced = stripString(name);
    // The PostScript names come first, as an exact match. `out` then gets the native name, the one
    // under which MapFont found the face.
    for (size_t i = 0; i < fonts.postScriptNames.size() && i < fonts.nativeNames.size(); ++i)
        if (!reduced.empty() && fonts.postScriptNames[i] == reduced) {
            out = fonts.nativeNames[i];
            return true;
        }
    const std::vector<std::string> installed = VTQFontMapper::GetInstalledFontNames();
    // The reduced name is itself an installed name. `out` is left untouched in this case, so a
    // caller has to go by the return value.
    if (std::find(installed.begin(), installed.end(), reduced) != installed.end())
        return true;
    const std::string compact = withoutWhiteSpace(reduced);
    // The loose comparison needs six characters. With shorter names too many families would look
    // alike.
    if (compact.size() < 6)
        return false;
    for (const std::string& candidate : installed)
        if (areFirstSixCharactersEqual(withoutWhiteSpace(candidate), compact)) {
            out = compact;
            return true;
        }
    return false;
}

std::string VTQRS_FontMap::GetNativeFontName(FX_Charset charset)
{
    if (charset == kCharsetDefault)
        charset = GetNativeCharset();
    // FindNativeTrueTypeFont is asked only whether something suits. What is returned is the usual
    // name for the charset, not what was put in `out`, and it is empty when nothing suits.
    std::string candidate = defaultFontNameOf(charset);
    std::string out;
    return FindNativeTrueTypeFont(candidate, out) ? candidate : std::string();
}

std::string VTQRS_FontMap::GetCachedNativeFontName(FX_Charset charset)
{
    // This also finds the names recorded by SetDefaultFont, so a font set for a charset comes
    // before the usual one. An empty answer is not stored, and the next call searches again.
    for (const NativeFont& font : m_nativeFonts)
        if (font.charset == charset)
            return font.name;
    std::string name = GetNativeFontName(charset);
    if (!name.empty())
        m_nativeFonts.push_back({charset, name});
    return name;
}

std::string VTQRS_FontMap::GetSysFontNameFromPSName(const std::string& postScriptName)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    auto fonts = documentFonts().find(m_doc);
    // The name is translated only when the host offers fonts and the document has an entry in the
    // table. In other cases it comes back as it was given, as it does when the lists lack it.
    if (!service || (service->GetFontName().empty() && service->GetOutFontName().empty()) ||
        fonts == documentFonts().end())
        return postScriptName;
    const DocumentFonts& d = fonts->second;
    for (size_t i = 0; i < d.nativeNames.size() && i < d.postScriptNames.size(); ++i)
        if (d.postScriptNames[i] == postScriptName)
            return d.nativeNames[i];
    return postScriptName;
}

pdf_obj* VTQRS_FontMap::AnnotAddSystemFont(const std::string& requested, FX_Charset charset)
{
    const std::string name = requested.empty() ? GetNativeFontName(charset) : requested;
    if (!m_doc)
        return nullptr;
    // The host's fonts are tried under the exact PostScript name first. Only then does an
    // installed face of that name get its turn.
    if (pdf_obj* dict = AddExternalFont(name))
        return dict;
    return AddSystemFont(name, charset == kCharsetDefault ? GetNativeCharset() : charset);
}

pdf_obj* VTQRS_FontMap::AddSystemFont(const std::string& requested, FX_Charset charset)
{
    std::string name = requested.empty() ? GetNativeFontName(charset) : requested;
    if (!m_doc || name.empty())
        return nullptr;
    const std::vector<std::string> natives = GetNativeTrueTypeFont();
    if (natives.empty())
        return nullptr;
    const DocumentFonts& fonts = documentFonts()[m_doc];
    // The position is a second chance for a name that MapFont does not know. The PostScript names
    // are searched last and so win over a native name that is the same.
    int position = -1;
    for (size_t i = 0; i < fonts.nativeNames.size(); ++i)
        if (fonts.nativeNames[i] == name)
            position = (int)i;
    for (size_t i = 0; i < fonts.postScriptNames.size(); ++i)
        if (fonts.postScriptNames[i] == name)
            position = (int)i;
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return nullptr;
    void* handle = info->MapFont(0, false, kCharsetDefault, 0, name);
    if (!handle && position >= 0) {
        // The name itself is replaced, not just the handle, so that the font is remembered under
        // the native name. GetSysFontFromUnicode uses that name as its key too and finds the same
        // font.
        name = fonts.nativeNames[(size_t)position];
        handle = info->MapFont(0, false, kCharsetDefault, 0, name);
    }
    if (!handle)
        return nullptr;
    // Looked up only now that the name is final. The handle has to be released on this way out as
    // well as after the reading below.
    if (pdf_obj* dict = builtFont(m_doc, m_wholeFaces, name)) {
        info->DeleteFont(handle);
        return dict;
    }
    int faceIndex = 0;
    const std::vector<unsigned char> data = readInstalled(*info, handle, faceIndex);
    info->DeleteFont(handle);
    if (data.empty())
        return nullptr;
    pdf_obj* dict = faceFontOf(m_doc, name, data, 0xFFFF, name, faceIndex, m_wholeFaces);
    if (dict)
        rememberBuilt(m_doc, m_wholeFaces, name, dict);
    return dict;
}

pdf_obj* VTQRS_FontMap::AddExternalFont(const std::string& name)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (!m_doc || !service)
        return nullptr;
    for (const VTQFontName& family : service->GetOutFontName()) {
        for (size_t k = 0; k < family.postScriptNames.size(); ++k) {
            // The three lists belong together by position, but they need not be equally long: an
            // entry without a program or a face index is passed over.
            if (family.postScriptNames[k] != name || k >= family.externalIndexes.size() || k >= family.faceIndexes.size())
                continue;
            if (pdf_obj* dict = hostFont(m_doc, *service, family.externalIndexes[k], family.faceIndexes[k], false, name,
                                         m_wholeFaces))
                return dict;
        }
    }
    return nullptr;
}

int32_t VTQRS_FontMap::addBuiltFont(pdf_obj* dict, const std::string& name, FX_Charset charset, bool share)
{
    fz_context* ctx = vtq::ctx();
    std::string base;
    vtq::guarded(ctx, [&] { base = baseFontOf(ctx, dict); });
    // Another appearance of the document may have entered it already.
    int32_t index = FindFont(base, kCharsetDefault);
    if (index < 0 || m_fonts[(size_t)index]->dict == nullptr || pdf_to_num(ctx, m_fonts[(size_t)index]->dict) != pdf_to_num(ctx, dict)) {
        const std::string alias = EncodeFontAlias(name, charset);
        AddFontToResourceDict(dict, alias);
        index = AddFontData(dict, alias, charset, share);
    }
    // This method takes over the caller's reference and drops it on success and failure alike, so
    // callers must not use `dict` afterwards.
    pdf_drop_obj(ctx, dict);
    return index;
}

int32_t VTQRS_FontMap::GetStockFaceFont()
{
    fz_context* ctx = vtq::ctx();
    // A map without an owner gets no such font: Clear passes the glyphs shown to VTQDocumentFaces
    // under that owner. The default font also has to be a standard one, as only those have a stock
    // face to look for.
    if (!ctx || !m_doc || m_owner == 0 || !IsStandardFont(m_defaultName))
        return -1;
    const VTQFontFace face = GetStockFontFace(CleanBaseFontName(m_defaultName));
    pdf_obj* dict = face.path.empty() ? nullptr : VTQDocumentFaces::FontForFile(m_doc, face.path, face.index);
    if (!dict)
        return -1;
    int32_t index = -1;
    // Compared by object number because the base font name changes with its tag. Without this
    // search, every call would enter the same font once more.
    for (size_t i = 0; i < m_fonts.size() && index < 0; ++i)
        if (pdf_to_num(ctx, m_fonts[i]->dict) == pdf_to_num(ctx, dict))
            index = int32_t(i);
    if (index < 0) {
        std::string base;
        vtq::guarded(ctx, [&] { base = baseFontOf(ctx, dict); });
        const std::string alias = EncodeFontAlias(base, kCharsetDefault);
        AddFontToResourceDict(dict, alias);
        index = AddFontData(dict, alias, kCharsetDefault, false);
    }
    pdf_drop_obj(ctx, dict);
    return index;
}

int32_t VTQRS_FontMap::GetExternalFontFromUnicode(uint16_t word)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    fz_context* ctx = vtq::ctx();
    if (!m_doc || !service || !ctx || service->GetCountExternalFont() <= 0)
        return -1;
    for (int32_t i = 0; i < service->GetCountExternalFont(); ++i) {
        const std::vector<unsigned char> data = hostProgram(*service, (uint32_t)i);
        if (data.empty())
            continue;
        // Set for each program anew: OTFContaintext changes it only for a collection, and a single
        // font needs 0.
        int face = 0;
        if (!OTFContaintext(data.data(), data.size(), word, face))
            continue;
        const std::string key = "host:" + std::to_string(i) + ":" + std::to_string(face);
        pdf_obj* dict = builtFont(m_doc, m_wholeFaces, key);
        if (!dict) {
            dict = faceFontOf(m_doc, key, data, word, service->GetExternalPSName((uint32_t)i, (uint32_t)face), face,
                              m_wholeFaces);
            if (dict)
                rememberBuilt(m_doc, m_wholeFaces, key, dict);
        }
        if (!dict)
            continue;
        const std::string name = service->GetExternalPSName((uint32_t)i, (uint32_t)face);
        int32_t index = addBuiltFont(dict, name, CharSetFromUnicode(word, kCharsetDefault), true);
        // The program maps the character, but the font made from it also has to pass KnowWord with
        // its code and glyph. If it does not, the search goes on with the next program.
        if (index >= 0 && KnowWord(index, word))
            return index;
    }
    return -1;
}

int32_t VTQRS_FontMap::GetSysFontFromUnicode(uint16_t word, FX_Charset charset)
{
    if (!m_doc)
        return -1;
    const std::vector<std::string> natives = GetNativeTrueTypeFont();
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return -1;
    for (const std::string& name : natives) {
        // The coverage of each installed face is read once per document.
        DocumentFonts::Coverage& coverage = documentFonts()[m_doc].coverage[name];
        if (!coverage.read) {
            // Set before the reading, so that a face that cannot be read or embedded is not tried
            // again for each character.
            coverage.read = true;
            int faceIndex = 0;
            const std::vector<unsigned char> data = readInstalled(*info, name, faceIndex);
            // The face is first turned into a font of its own. If that gives nothing, the face
            // could not be embedded either, and its coverage stays empty.
            const std::vector<unsigned char> program = VTQStandaloneTrueType(data.data(), data.size(), faceIndex);
            if (!program.empty())
                coverage.characters = coverageOf(program);
        }
        // The test for an empty list guards the index: a list with content has an entry for every
        // 16-bit value.
        if (coverage.characters.empty() || !coverage.characters[word])
            continue;
        pdf_obj* dict = builtFont(m_doc, m_wholeFaces, name);
        if (!dict) {
            int faceIndex = 0;
            // Read a second time, since the table keeps only the coverage and not the file. This
            // happens just when the font is first built.
            const std::vector<unsigned char> data = readInstalled(*info, name, faceIndex);
            dict = faceFontOf(m_doc, name, data, word, name, faceIndex, m_wholeFaces);
            if (!dict)
                continue;
            rememberBuilt(m_doc, m_wholeFaces, name, dict);
        }
        // Shared, so that later appearances of the document take this font instead of another.
        int32_t index = addBuiltFont(dict, name, charset, true);
        if (index >= 0 && KnowWord(index, word))
            return index;
    }
    return -1;
}

std::string cropStringAfterDash(const std::string& text)
{
    // Without a dash, find gives npos and substr returns the whole text: "Arial-Bold" becomes
    // "Arial", "Arial" stays.
    return text.substr(0, text.find('-'));
}

std::string GetSourcesName(const std::string& text)
{
    return cropStringAfterDash(text);
}

bool ContainFont(std::vector<std::string>& list, const std::string& text)
{
    // More than a question: a text not in the list is added to it, and the answer tells whether it
    // was there before. Calling it twice with one text gives false, then true.
    if (std::find(list.begin(), list.end(), text) != list.end())
        return true;
    list.push_back(text);
    return false;
}

void ComtainFontname(std::vector<std::string>& list, const std::string& text)
{
    ContainFont(list, text);
}

void CotainFontMap(std::vector<std::string>& firstNames, std::vector<std::string>& secondNames,
                   std::vector<std::string>& families, const std::string& first, const std::string& second)
{
    static const char* const kStyleWords[] = {"Bold", "Oblique", "Light", "Italic", "Semibold", "SemiBold", "Medium",
                                              "Blk", "ExtBd", "ExtLt", "Med", "Roman", "SemBd", "Thin", "ExtraBold",
                                              "ExtraLight", "Demi", "Book", "Heavy"};
    const std::string cut = cropStringAfterDash(second);
    std::vector<std::string> words;
    std::string word;
    // The space added at the end closes the last word, which would otherwise be lost.
    for (char c : cut + " ") {
        if (std::isspace((unsigned char)c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // Style words are taken off the end only: "Helvetica Neue Bold Italic" loses "Italic", then
    // "Bold", and gives the family "Helvetica Neue". A style word before another word stays, as in
    // "Bold Script".
    while (!words.empty() &&
           std::find_if(std::begin(kStyleWords), std::end(kStyleWords),
                        [&](const char* w) { return words.back() == w; }) != std::end(kStyleWords))
        words.pop_back();
    std::string family;
    for (const std::string& w : words)
        family += (family.empty() ? "" : " ") + w;
    // The first pair is entered without these checks. Later ones are left out when the first name
    // is empty or begins with a dot, or when the cut name or the family is there already, so the
    // lists keep one entry for a family.
    if (!secondNames.empty()) {
        if (first.empty() || first[0] == '.')
            return;
        if (std::find(secondNames.begin(), secondNames.end(), cut) != secondNames.end() ||
            std::find(families.begin(), families.end(), family) != families.end())
            return;
    }
    // The three lists grow together, so that position i means the same font in each.
    firstNames.push_back(first);
    secondNames.push_back(cut);
    families.push_back(family);
}

void VTQRS_FontMap::GetStandardName(std::vector<std::string>& names)
{
    for (const char* name : {"Times Roman", "Helvetica", "Courier"})
        ComtainFontname(names, name);
}

void VTQRS_FontMap::GetDataName(std::vector<std::string>& names)
{
    for (const auto& data : m_fonts)
        ComtainFontname(names, stripString(data->alias));
}

pdf_obj* VTQRS_FontMap::GetOutFontByName(const std::string& name)
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    if (!m_doc || !service)
        return nullptr;
    // The name is searched without its subset tag, "ABCDEF+Arial" as "Arial", but the font is made
    // under the name as given.
    const std::string wanted = name.size() >= 8 && name[6] == '+' ? name.substr(7) : name;
    for (const VTQFontName& family : service->GetOutFontName()) {
        for (size_t k = 0; k < family.postScriptNames.size() && k < family.externalIndexes.size(); ++k) {
            if (family.postScriptNames[k] != wanted)
                continue;
            // Asks for the first face of the program whatever the entry's face index says;
            // AddExternalFont passes the index on instead.
            if (pdf_obj* dict = hostFont(m_doc, *service, family.externalIndexes[k], 0, true, name, m_wholeFaces))
                return dict;
        }
    }
    return nullptr;
}

int32_t VTQRS_FontMap::GetDefaultFontFromUnicode(uint16_t word, FX_Charset charset)
{
    if (!m_doc)
        return -1;
    GetNativeTrueTypeFont();
    VTQSystemFontInfo* info = VTQFontMapper::GetSystemFontInfo();
    if (!info)
        return -1;
    int faceIndex = 0;
    const std::vector<unsigned char> data = readInstalled(*info, std::string("PingFang"), faceIndex);
    int face = faceIndex;
    if (data.empty() || !OTFContaintext(data.data(), data.size(), word, face))
        return -1;
    pdf_obj* dict =
        faceFontOf(m_doc, "PingFang:" + std::to_string(faceIndex), data, word, "PingFang", faceIndex, m_wholeFaces);
    if (!dict)
        return -1;
    const int32_t index = addBuiltFont(dict, "PingFang", charset, false);
    return index >= 0 && KnowWord(index, word) ? index : -1;
}

std::vector<VTQFontName> VTQRS_FontMap::Get_ExternalTrueTypeFont() const
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    return service ? service->GetOutFontName() : std::vector<VTQFontName>();
}

uint32_t VTQRS_FontMap::Get_ExternalFontSize(uint32_t program) const
{
    VTQPDFFont* service = VTQLibrary::GetVTQPDFFont();
    return service ? service->GetExternalFontSize(program) : 0;
}

void VTQRS_FontMap::Get_ExternalFontData(unsigned char* buffer, uint32_t size, uint32_t program) const
{
    // Without a host the buffer is left as it was. Get_ExternalFontSize gives 0 in that case, so
    // it should be asked first.
    if (VTQPDFFont* service = VTQLibrary::GetVTQPDFFont())
        service->GetExternalFontData(buffer, size, program);
}

std::vector<std::string> Get_ExternalTrueTypeFonts(_VTQ_EDITPAGE_CALLBACK* record)
{
    std::vector<std::string> names;
    if (record && record->PEC_GetSysFontName)
        record->PEC_GetSysFontName(record, &names);
    return names;
}

unsigned char* Get_ExternalTrueTypeFontDatas(_VTQ_EDITPAGE_CALLBACK* record, int fontIndex, const std::string& name,
                                            unsigned long* size)
{
    // A caller that does not want the size may pass null. Otherwise the size is set to 0 at the
    // start, so that it agrees with each null returned.
    unsigned long ignored = 0;
    unsigned long& out = size ? *size : ignored;
    out = 0;
    if (!record)
        return nullptr;
    // The caller always owns what comes back: a program the host only lends is copied.
    auto copyOf = [&](const uint8_t* data, unsigned long length) -> unsigned char* {
        // Allocated with malloc, like the buffer below, so a caller can free the result in the
        // same way whichever callback supplied it. No data or no length gives null and a size of
        // 0.
        unsigned char* copy = data && length ? static_cast<unsigned char*>(std::malloc(length)) : nullptr;
        if (copy)
            std::memcpy(copy, data, length);
        out = copy ? length : 0;
        return copy;
    };
    // The ways are tried in order: filling a buffer by index, borrowing by index, borrowing by
    // name. A size of 0 moves on to the next way. A negative index leaves only the last, which is
    // how AddCallbackFont asks for a name not in the list.
    if (fontIndex >= 0 && record->PEC_GetSysFontFileDataSize && record->PEC_GetSysFontFileData) {
        out = record->PEC_GetSysFontFileDataSize(record, fontIndex);
        if (out) {
            auto* buffer = static_cast<unsigned char*>(std::malloc(out));
            if (!buffer) {
                out = 0;
                return nullptr;
            }
            record->PEC_GetSysFontFileData(record, buffer, fontIndex);
            return buffer;
        }
    }
    if (fontIndex >= 0 && record->PEC_GetSysFontData) {
        unsigned long length = 0;
        const uint8_t* data = record->PEC_GetSysFontData(record, fontIndex, &length);
        return copyOf(data, length);
    }
    if (record->PEC_FontNameGetSysFontData) {
        unsigned long length = 0;
        const uint8_t* data = record->PEC_FontNameGetSysFontData(record, name.c_str(), &length);
        return copyOf(data, length);
    }
    return nullptr;
}

namespace {

// The program of the editor's host font; empty when it is too small to be a font.
std::vector<unsigned char> callbackProgram(_VTQ_EDITPAGE_CALLBACK* record, int index, const std::string& name)
{
    unsigned long size = 0;
    unsigned char* data = Get_ExternalTrueTypeFontDatas(record, index, name, &size);
    std::vector<unsigned char> program;
    // The bytes are copied into the vector so that the malloc buffer can be freed at once. free
    // accepts the null of a failed call.
    if (data && size >= 24)
        program.assign(data, data + size);
    std::free(data);
    return program;
}

int faceCount(const std::vector<unsigned char>& program)
{
    // Anything but a collection counts as one face, even data of an unknown kind; whether that
    // face is usable shows when it is extracted.
    if (FontTTC::GetFontType(program.data(), (unsigned)program.size()) != FontTTC::kCollection)
        return 1;
    return (int)FontTTC::GetSubFontOffset(program.data(), (unsigned)program.size()).size();
}

}  // namespace

pdf_obj* VTQRS_FontMap::AddCallbackFont(const std::string& name)
{
    if (!m_doc || !m_callback || name.empty())
        return nullptr;
    const std::string wanted = name.size() >= 8 && name[6] == '+' ? name.substr(7) : name;
    // GetCallbackFontFromUnicode builds the same key for face 0, "editor:Arial:0" for Arial, so a
    // font made here by name is found there by character, and the other way round.
    const std::string key = "editor:" + wanted + ":0";
    if (pdf_obj* dict = builtFont(m_doc, m_wholeFaces, key))
        return dict;
    const std::vector<std::string> names = Get_ExternalTrueTypeFonts(m_callback);
    const auto at = std::find(names.begin(), names.end(), wanted);
    // A name the list lacks can still be asked for by name.
    const int index = at == names.end() ? -1 : (int)(at - names.begin());
    const std::vector<unsigned char> program = callbackProgram(m_callback, index, wanted);
    pdf_obj* dict = faceFontOf(m_doc, key, program, 0xFFFF, wanted, 0, m_wholeFaces);
    if (dict)
        rememberBuilt(m_doc, m_wholeFaces, key, dict);
    return dict;
}

int32_t VTQRS_FontMap::GetCallbackFontFromUnicode(uint16_t word, FX_Charset charset)
{
    if (!m_doc || !m_callback)
        return -1;
    const std::vector<std::string> names = Get_ExternalTrueTypeFonts(m_callback);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        std::vector<unsigned char> program;
        // The faces of a program are examined together on the first request for its name, so later
        // characters are looked up without asking the host for the program again.
        auto found = documentFonts()[m_doc].hostCoverage.find(name);
        if (found == documentFonts()[m_doc].hostCoverage.end()) {
            program = callbackProgram(m_callback, (int)i, name);
            std::vector<std::vector<bool>> faces;
            // A face that cannot be extracted still gets an empty list. Leaving it out would shift
            // the later ones, and the position in the list is used as the face index below.
            for (int face = 0; !program.empty() && face < faceCount(program); ++face) {
                const std::vector<unsigned char> alone = VTQStandaloneTrueType(program.data(), program.size(), face);
                faces.push_back(alone.empty() ? std::vector<bool>() : coverageOf(alone));
            }
            found = documentFonts()[m_doc].hostCoverage.emplace(name, std::move(faces)).first;
        }
        // The entry stays where it is while fonts are added: map nodes do not move.
        const std::vector<std::vector<bool>>& faces = found->second;
        for (size_t face = 0; face < faces.size(); ++face) {
            if (faces[face].empty() || !faces[face][word])
                continue;
            const std::string key = "editor:" + name + ":" + std::to_string(face);
            pdf_obj* dict = builtFont(m_doc, m_wholeFaces, key);
            if (!dict) {
                // The program is at hand if its coverage was read in this same call. Otherwise it
                // is fetched now, and kept for the other faces of this name.
                if (program.empty())
                    program = callbackProgram(m_callback, (int)i, name);
                dict = faceFontOf(m_doc, key, program, word, name, (int)face, m_wholeFaces);
                if (!dict)
                    continue;
                rememberBuilt(m_doc, m_wholeFaces, key, dict);
            }
            const int32_t index = addBuiltFont(dict, name, charset, true);
            // The font entered has to prove that it can show the character. If it cannot, the next
            // face is tried, then the next name.
            if (index >= 0 && KnowWord(index, word))
                return index;
        }
    }
    return -1;
}
