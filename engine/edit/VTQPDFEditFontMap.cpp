#include "edit/VTQPDFEditFontMap.h"

#include "core/appearance/VTQCompositeFont.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/page/VTQTextFold.h"
#include "fonttables/GlyphAdd.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The name text everywhere falls back on for any script: whatever fontconfig installs for it.
constexpr const char* kUniversalFontName = "Arial Unicode MS";

// FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH: the glyph as the program holds it.
constexpr FT_Int32 kGlyphTestLoadFlags = 513;

int compareFolded(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z')
            x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (unsigned char)(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The installed fonts' names in two orders, each row (first column, second, family).
struct FontBook {
    struct Row {
        std::string first, second, family;
    };
    std::vector<Row> byFullName;
    std::vector<Row> byPSName;

    static const FontBook& get()
    {
        static const FontBook book = [] {
            FontBook b;
            for (const VTQInstalledFontName& n : ListInstalledFontNames()) {
                b.byFullName.push_back({n.fullName, n.postScriptName, n.familyName});
                b.byPSName.push_back({n.postScriptName, n.fullName, n.familyName});
            }
            auto less = [](const Row& x, const Row& y) { return compareFolded(x.first, y.first) < 0; };
            std::stable_sort(b.byFullName.begin(), b.byFullName.end(), less);
            std::stable_sort(b.byPSName.begin(), b.byPSName.end(), less);
            return b;
        }();
        return book;
    }

    static int search(const std::vector<Row>& rows, const std::string& name)
    {
        int lo = 0, hi = (int)rows.size() - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            int c = compareFolded(name, rows[(size_t)mid].first);
            if (c == 0)
                return mid;
            if (c < 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        return -1;
    }
};

// An installed face, named by its file and, past the first face of a collection, its index.
std::string faceKey(const VTQFontFace& face)
{
    return face.index == 0 ? face.path : face.path + "#" + std::to_string(face.index);
}

bool nameSays(const std::string& name, const char* a, const char* b)
{
    return name.find(a) != std::string::npos || name.find(b) != std::string::npos;
}

// The language whose fonts stand for a charset.
const char* languageOf(FX_Charset charset)
{
    switch (charset) {
    case kCharsetShiftJIS:
        return "ja";
    case kCharsetHangul:
        return "ko";
    case kCharsetGB2312:
        return "zh-cn";
    case kCharsetChineseBig5:
        return "zh-tw";
    case kCharsetGreek:
        return "el";
    case kCharsetCyrillic:
        return "ru";
    default:
        return "en";
    }
}

}  // namespace

VTQPDFEditFontMap::VTQPDFEditFontMap(pdf_document* document, pdf_obj* resources)
    : VTQRS_FontMap(document, resources), m_document(document)
{
    // Page content is subset by the editor itself, from the text the pages show.
    SetBuildsWholeFaces();
}

VTQPDFEditFontMap::~VTQPDFEditFontMap() = default;

std::string VTQPDFEditFontMap::StripSubsetPrefix(const std::string& name)
{
    return name.size() > 7 && name[6] == '+' ? name.substr(7) : name;
}

int VTQPDFEditFontMap::SerchFullName(const std::string& name)
{
    return FontBook::search(FontBook::get().byFullName, name);
}

int VTQPDFEditFontMap::SerchPSName(const std::string& name)
{
    return FontBook::search(FontBook::get().byPSName, name);
}

std::string VTQPDFEditFontMap::FontBookFullName(int row)
{
    const auto& rows = FontBook::get().byFullName;
    return row >= 0 && row < (int)rows.size() ? rows[(size_t)row].first : std::string();
}

std::string VTQPDFEditFontMap::FontNameExistInFontBook(const std::string& name)
{
    std::string bare = StripSubsetPrefix(name);
    const FontBook& book = FontBook::get();
    int row = FontBook::search(book.byFullName, bare);
    if (row >= 0)
        return book.byFullName[(size_t)row].first;
    row = FontBook::search(book.byPSName, bare);
    if (row >= 0)
        return book.byPSName[(size_t)row].second;
    return bare;
}

bool VTQPDFEditFontMap::HasFontAt(int32_t index) const
{
    return const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index) != nullptr;
}

float VTQPDFEditFontMap::FontAscent(int32_t index) const
{
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!font)
        return 0;
    if (font->ascent != 0 || !font->font)
        return font->ascent;
    return fz_font_ascender(vtq::ctx(), font->font) * 1000;
}

float VTQPDFEditFontMap::FontDescent(int32_t index) const
{
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!font)
        return 0;
    if (font->descent != 0 || !font->font)
        return font->descent;
    return fz_font_descender(vtq::ctx(), font->font) * 1000;
}

namespace {

int glyphOf(fz_context* ctx, pdf_font_desc* font, int32_t code)
{
    volatile int gid = 0;
    vtq::guarded(ctx, [&] {
        int cid = font->encoding ? pdf_lookup_cmap(font->encoding, code) : code;
        gid = pdf_font_cid_to_gid(ctx, font, cid);
    });
    return gid;
}

}  // namespace

float VTQPDFEditFontMap::GlyphWidth(int32_t index, int32_t code) const
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!ctx || !font || !font->font || code < 0)
        return 0;
    int gid = glyphOf(ctx, font, code);
    volatile float width = 0;
    vtq::guarded(ctx, [&] { width = fz_advance_glyph(ctx, font->font, gid, 0) * 1000; });
    return width;
}

float VTQPDFEditFontMap::TableWidth(int32_t index, int32_t code) const
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!ctx || !font || code < 0)
        return 0;
    volatile float width = 0;
    vtq::guarded(ctx, [&] {
        int cid = font->encoding ? pdf_lookup_cmap(font->encoding, code) : code;
        width = (float)pdf_lookup_hmtx(ctx, font, cid).w;
    });
    return width;
}

bool IsBold(fz_context* ctx, pdf_font_desc* font)
{
    if (!ctx || !font || !font->font)
        return false;
    return fz_font_is_bold(ctx, font->font) || nameSays(fz_font_name(ctx, font->font), "Bold", "bold");
}

bool IsItalic(fz_context* ctx, pdf_font_desc* font)
{
    if (!ctx || !font || !font->font)
        return false;
    return fz_font_is_italic(ctx, font->font) || nameSays(fz_font_name(ctx, font->font), "Italic", "italic");
}

bool VTQPDFEditFontMap::IsBoldFont(int32_t index) const
{
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!font)
        return false;
    return IsBold(vtq::ctx(), font) || nameSays(GetFontName(index), "Bold", "bold");
}

bool VTQPDFEditFontMap::IsItalicFont(int32_t index) const
{
    pdf_font_desc* font = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFont(index);
    if (!font)
        return false;
    return IsItalic(vtq::ctx(), font) || nameSays(GetFontName(index), "Italic", "italic");
}

int32_t VTQPDFEditFontMap::FindFont(const pdf_font_desc* font)
{
    for (int32_t i = 0; font && i < CountFonts(); ++i)
        if (GetPDFFont(i) == font)
            return i;
    return -1;
}

std::string VTQPDFEditFontMap::GetFontName(int32_t index) const
{
    return const_cast<VTQPDFEditFontMap*>(this)->GetPDFFontBaseName(index);
}

pdf_obj* VTQPDFEditFontMap::fontDict(int32_t index) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !resources() || index < 0 || index >= CountFonts())
        return nullptr;
    std::string alias = const_cast<VTQPDFEditFontMap*>(this)->GetPDFFontAlias(index);
    pdf_obj* volatile dict = nullptr;
    vtq::guarded(ctx, [&] { dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, resources(), PDF_NAME(Font)), alias.c_str()); });
    // Saving drops resource names the content does not use, the entry's own alias among them
    // when the page names the font otherwise: the entry still holds its dictionary.
    if (!dict) {
        const Data* entry = const_cast<VTQPDFEditFontMap*>(this)->GetFontData(index);
        if (entry && entry->font)
            dict = entry->dict;
    }
    return dict;
}

int32_t VTQPDFEditFontMap::FontObjectNumber(int32_t index) const
{
    pdf_obj* dict = fontDict(index);
    return dict ? pdf_to_num(vtq::ctx(), dict) : 0;
}

int32_t VTQPDFEditFontMap::FindFontByName(const std::string& name) const
{
    for (int32_t i = 0; i < CountFonts(); ++i)
        if (HasFontAt(i) && GetFontName(i) == name)
            return i;
    return -1;
}

std::string VTQPDFEditFontMap::InstalledPostScriptName(const std::string& name)
{
    std::string bare = StripSubsetPrefix(name);
    const FontBook& book = FontBook::get();
    int row = FontBook::search(book.byPSName, bare);
    if (row >= 0)
        return book.byPSName[(size_t)row].first;
    row = FontBook::search(book.byFullName, bare);
    return row >= 0 ? book.byFullName[(size_t)row].second : std::string();
}

int32_t VTQPDFEditFontMap::addInstalledFontNamed(const std::string& name, FX_Charset charset, bool trueTypeOnly)
{
    std::string psName = InstalledPostScriptName(name);
    if (psName.empty())
        return -1;
    // A page font of the same name may be a subset: the installed program is added (once).
    VTQInstalledFontQuery query;
    query.postScriptName = psName;
    query.trueTypeOnly = trueTypeOnly;
    return addInstalledFont(MatchInstalledFace(query), charset);
}

int32_t VTQPDFEditFontMap::AddFont(const std::string& name)
{
    int32_t found = FindFontByName(name);
    if (found >= 0)
        return found;
    if (name.empty() || !m_document)
        return -1;
    if (IsStandardFont(name))
        return GetFontIndex(name, kCharsetDefault, true);
    int32_t installed = addInstalledFontNamed(name, kCharsetDefault, false);
    if (installed < 0 && name == kUniversalFontName)
        installed = addUniversalFont(0);
    if (installed >= 0)
        return installed;
    // A font the host supplies under that name, through the system-font service or the record.
    int32_t hosted = addFontDict(AddExternalFont(name), kCharsetDefault);
    return hosted >= 0 ? hosted : addFontDict(AddCallbackFont(name), kCharsetDefault);
}

int32_t VTQPDFEditFontMap::addUniversalFont(uint16_t word)
{
    VTQInstalledFontQuery query;
    query.family = kUniversalFontName;
    query.character = word;
    return addInstalledFont(MatchInstalledFace(query), kCharsetDefault);
}

int32_t VTQPDFEditFontMap::addFontDict(pdf_obj* dict, FX_Charset charset)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return -1;
    // A program the host supplies is built once per document: an entry may hold it already.
    int32_t index = -1;
    for (int32_t i = 0; i < CountFonts() && index < 0; ++i) {
        Data* entry = GetFontData(i);
        if (entry && entry->dict && pdf_to_num(ctx, entry->dict) == pdf_to_num(ctx, dict) && pdf_to_num(ctx, dict) > 0)
            index = i;
    }
    if (index < 0)
        index = SetDefaultFont(dict, charset);
    pdf_drop_obj(ctx, dict);
    return index;
}

namespace {

// The first code that a cmap (or one it uses) maps to the value alone; -1.
int64_t codeFor(const pdf_cmap* cmap, unsigned value, int depth = 0)
{
    if (!cmap || depth > 8)
        return -1;
    for (int i = 0; i < cmap->rlen; ++i) {
        const pdf_range& r = cmap->ranges[i];
        if (r.high >= r.low && value >= r.out && value - r.out <= (unsigned)(r.high - r.low))
            return (int64_t)r.low + (value - r.out);
    }
    for (int i = 0; i < cmap->xlen; ++i) {
        const pdf_xrange& r = cmap->xranges[i];
        if (r.high >= r.low && value >= r.out && value - r.out <= r.high - r.low)
            return (int64_t)r.low + (value - r.out);
    }
    for (int i = 0; i < cmap->mlen; ++i) {
        const pdf_mrange& r = cmap->mranges[i];
        if (cmap->dict[r.out] == 1 && (unsigned)cmap->dict[r.out + 1] == value)
            return r.low;
    }
    return codeFor(cmap->usecmap, value, depth + 1);
}

// A file's map can name far more codes than there are UTF-16 values: reading stops here.
constexpr size_t kMostMappings = 1u << 18;

// Every single UTF-16 value a cmap (and those it uses) maps a code to, by value; the first code
// first.
void addMappings(const pdf_cmap* cmap, std::unordered_map<uint16_t, std::vector<int32_t>>& out, size_t& count, int depth = 0)
{
    if (!cmap || depth > 8)
        return;
    auto addRange = [&](uint64_t low, uint64_t high, uint64_t value) {
        // Only the codes whose values stay within UTF-16 units.
        for (uint64_t c = low; c <= high && value <= 0xFFFF && c <= INT32_MAX && count < kMostMappings; ++c, ++value, ++count)
            out[(uint16_t)value].push_back((int32_t)c);
    };
    for (int i = 0; i < cmap->rlen; ++i)
        addRange(cmap->ranges[i].low, cmap->ranges[i].high, cmap->ranges[i].out);
    for (int i = 0; i < cmap->xlen; ++i)
        addRange(cmap->xranges[i].low, cmap->xranges[i].high, cmap->xranges[i].out);
    for (int i = 0; i < cmap->mlen; ++i)
        if (cmap->dict[cmap->mranges[i].out] == 1)
            addRange(cmap->mranges[i].low, cmap->mranges[i].low, (unsigned)cmap->dict[cmap->mranges[i].out + 1]);
    addMappings(cmap->usecmap, out, count, depth + 1);
}

bool isComposite(fz_context* ctx, pdf_obj* dict)
{
    volatile bool composite = false;
    vtq::guarded(ctx, [&] { composite = pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Type0)); });
    return composite;
}

}  // namespace

int32_t VTQPDFEditFontMap::CharCodeFromUnicode(int32_t index, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    Data* entry = GetFontData(index);
    if (!ctx || !entry || !entry->font)
        return -1;
    if (!entry->dict || !isComposite(ctx, entry->dict))
        return VTQRS_FontMap::CharCodeFromUnicode(index, word);
    // A composite font is read backwards through its Unicode map: a page's font program often
    // has no character map of its own. The first code whose glyph is there wins.
    pdf_font_desc* font = entry->font;
    auto cached = m_unicodeCids.find(index);
    if (cached != m_unicodeCids.end() && cached->second.first != font) {
        m_unicodeCids.erase(cached);
        cached = m_unicodeCids.end();
    }
    if (cached == m_unicodeCids.end()) {
        std::unordered_map<uint16_t, std::vector<int32_t>> cids;
        vtq::guarded(ctx, [&] {
            size_t count = 0;
            if (font->to_unicode)
                addMappings(font->to_unicode, cids, count);
            else
                for (size_t cid = 0; cid < font->cid_to_ucs_len && cid < kMostMappings; ++cid)
                    cids[font->cid_to_ucs[cid]].push_back((int32_t)cid);
        });
        cached = m_unicodeCids.emplace(index, std::make_pair(font, std::move(cids))).first;
    }
    auto found = cached->second.second.find(word);
    if (found != cached->second.second.end()) {
        for (int32_t cid : found->second) {
            volatile int64_t code = -1;
            vtq::guarded(ctx, [&] {
                if (pdf_font_cid_to_gid(ctx, font, cid) >= 1)
                    code = font->encoding ? codeFor(font->encoding, (unsigned)cid) : cid;
            });
            if (code >= 1 && code <= INT32_MAX)
                return (int32_t)code;
        }
    }
    // Fonts built here have Identity codes over programs with a character map.
    int32_t code = VTQRS_FontMap::CharCodeFromUnicode(index, word);
    return code >= 1 ? code : -1;
}

namespace {

bool readsBackAs(const int* ucs, int count, uint16_t word)
{
    if (count == 1)
        return ucs[0] == word;
    const char32_t* letters = VTQLigatureLetters(word);
    if (!letters || count < 2)
        return false;
    for (int i = 0; i < count; ++i)
        if (letters[i] == 0 || letters[i] != (char32_t)ucs[i])
            return false;
    return letters[count] == 0;
}

}  // namespace

bool VTQPDFEditFontMap::KownWordForEmbedderFont(int32_t index, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = GetPDFFont(index);
    if (!ctx || !font || !font->font)
        return false;
    int32_t code = CharCodeFromUnicode(index, word);
    if (code < 0)
        return false;
    volatile bool ok = false;
    vtq::guarded(ctx, [&] {
        int cid = font->encoding ? pdf_lookup_cmap(font->encoding, code) : code;
        int ucs[256] = {-1};  // as many as a mapping may hold
        int read = 1;
        if (font->to_unicode)
            read = pdf_lookup_cmap_full(font->to_unicode, (unsigned)cid, ucs);
        else if (font->cid_to_ucs && (size_t)cid < font->cid_to_ucs_len)
            ucs[0] = font->cid_to_ucs[cid];
        // The character must read back as the one asked for, or text typed in the font could
        // not be read out of the page again; a ligature reads as its letters, as the page's own do.
        if (!readsBackAs(ucs, read, word))
            return;
        int gid = pdf_font_cid_to_gid(ctx, font, cid);
        if (font->font->t3procs) {
            // A Type 3 face draws a code that has a glyph procedure.
            ok = gid >= 0 && gid < 256 && font->font->t3procs[gid];
            return;
        }
        if (gid < 1)
            return;
        auto face = static_cast<FT_Face>(fz_font_ft_face(ctx, font->font));
        if (!face || FT_Load_Glyph(face, (FT_UInt)gid, kGlyphTestLoadFlags) != 0)
            return;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_NONE)
            return;
        if (word != 32 && slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0)
            return;
        ok = true;
    });
    return ok;
}

int32_t VTQPDFEditFontMap::FindFontInData(uint16_t word, const std::string& name, FX_Charset)
{
    auto normalised = [](const std::string& n) {
        std::string bare = StripSubsetPrefix(n);
        int row = SerchFullName(bare);
        return row >= 0 ? FontBookFullName(row) : bare;
    };
    std::string wanted = normalised(name);
    for (int32_t i = 0; i < CountFonts(); ++i) {
        if (!HasFontAt(i))
            continue;
        if (compareFolded(normalised(GetFontName(i)), wanted) == 0 && KownWordForEmbedderFont(i, word))
            return i;
    }
    return -1;
}

int32_t VTQPDFEditFontMap::addInstalledFont(const VTQFontFace& face, FX_Charset charset)
{
    if (face.path.empty() || !m_document)
        return -1;
    const std::string key = faceKey(face);
    auto cached = m_installed.find(key);
    if (cached != m_installed.end())
        return cached->second;
    pdf_obj* dict = installedFontDict(face);
    if (!dict)
        return -1;
    int32_t index = SetDefaultFont(dict, charset);
    pdf_drop_obj(vtq::ctx(), dict);
    m_installed[key] = index;
    return index;
}

pdf_obj* VTQPDFEditFontMap::installedFontDict(const VTQFontFace& face)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || face.path.empty() || !m_document)
        return nullptr;
    const std::string key = "file:" + faceKey(face);
    if (pdf_obj* known = FindWholeFace(key))
        return known;
    fz_font* volatile font = nullptr;
    pdf_obj* volatile dict = nullptr;
    // A composite font: its codes are glyph indexes and it can show every glyph of the program.
    vtq::guarded(ctx, [&] {
        font = VTQLoadFaceAlone(ctx, face.path.c_str(), face.index);
        dict = pdf_add_cid_font(ctx, m_document, font);
        // Named by its PostScript name, as fonts are in PDF, so that a search by name finds it.
        auto ft = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
        const char* psName = ft ? FT_Get_Postscript_Name(ft) : nullptr;
        if (psName && *psName) {
            pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), psName);
            pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
            if (descendant) {
                pdf_dict_put_name(ctx, descendant, PDF_NAME(BaseFont), psName);
                pdf_obj* descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
                if (descriptor)
                    pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), psName);
            }
        }
    });
    fz_drop_font(ctx, font);
    if (dict)
        RememberWholeFace(key, dict);
    return dict;
}

std::string VTQPDFEditFontMap::enterInResources(pdf_obj* dict, const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    const std::string base = EncodeFontAlias(name);
    std::string alias = base;
    if (!ctx || !resources())
        return alias;
    pdf_obj* own = resourcesForChange();
    vtq::guarded(ctx, [&] {
        pdf_obj* fonts = pdf_dict_get(ctx, own, PDF_NAME(Font));
        if (!pdf_is_dict(ctx, fonts))
            fonts = pdf_dict_put_dict(ctx, own, PDF_NAME(Font), 4);
        for (int serial = 1; pdf_dict_gets(ctx, fonts, alias.c_str()); ++serial)
            alias = base + "_" + std::to_string(serial);
        pdf_dict_puts(ctx, fonts, alias.c_str(), dict);
    });
    return alias;
}

void VTQPDFEditFontMap::UpdateFont()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    for (int32_t i = 0; i < CountFonts(); ++i) {
        Data* entry = GetFontData(i);
        if (!entry || !entry->font)
            continue;
        const std::string name = entry->baseFont.empty() ? entry->alias : entry->baseFont;
        VTQFontFace face;
        for (const std::string& candidate : {name, entry->alias}) {
            VTQInstalledFontQuery query;
            query.postScriptName = InstalledPostScriptName(candidate);
            query.trueTypeOnly = true;
            if (!query.postScriptName.empty())
                face = MatchInstalledFace(query);
            if (!face.path.empty())
                break;
        }
        auto installed = m_installed.end();
        pdf_obj* dict = nullptr;
        if (!face.path.empty()) {
            // One program is embedded once: an entry that already holds it lends its dictionary.
            installed = m_installed.find(faceKey(face));
            if (installed != m_installed.end() && installed->second == i)
                continue;
            if (installed != m_installed.end() && GetFontData(installed->second))
                dict = pdf_keep_obj(ctx, GetFontData(installed->second)->dict);
            else
                dict = installedFontDict(face);
        } else {
            // No installed font of the name: one the host supplies, unless the entry holds it.
            dict = AddExternalFont(name);
            if (!dict)
                dict = AddCallbackFont(name);
            if (dict && entry->dict && pdf_to_num(ctx, dict) == pdf_to_num(ctx, entry->dict)) {
                pdf_drop_obj(ctx, dict);
                continue;
            }
        }
        if (!dict)
            continue;
        pdf_font_desc* volatile font = nullptr;
        std::string base;
        vtq::guarded(ctx, [&] {
            font = pdf_load_font(ctx, m_document, resources(), dict);
            base = pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(BaseFont)));
        });
        if (!font) {
            pdf_drop_obj(ctx, dict);
            continue;
        }
        entry->alias = enterInResources(dict, base.empty() ? name : base);
        pdf_drop_font(ctx, entry->font);
        pdf_drop_obj(ctx, entry->dict);
        entry->font = font;
        entry->dict = dict;
        entry->baseFont = base;
        if (!face.path.empty() && installed == m_installed.end())
            m_installed[faceKey(face)] = i;
    }
}

namespace {

// What a subset font must be to gain a glyph: a simple TrueType font whose encoding has the
// character, or a composite one of a TrueType program whose codes are its glyph ids.
struct GrowableSubset {
    pdf_obj* file = nullptr;  // the program's stream; borrowed
    pdf_obj* widthsHolder = nullptr;  // the dictionary with Widths, or the descendant with W
    pdf_obj* toUnicode = nullptr;  // a composite font's, which gains the new code
    int32_t code = -1;  // a simple font's code for the character
    std::vector<std::pair<uint32_t, uint32_t>> characters;  // what the program already shows
};

GrowableSubset growableSubset(fz_context* ctx, pdf_obj* dict, pdf_font_desc* font, uint16_t word)
{
    GrowableSubset subset;
    vtq::guarded(ctx, [&] {
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Type0))) {
            // Identity codes over an identity glyph map: a new glyph id is at once its code.
            pdf_obj* descendant = pdf_array_get(ctx, pdf_dict_get(ctx, dict, PDF_NAME(DescendantFonts)), 0);
            pdf_obj* map = pdf_dict_get(ctx, descendant, PDF_NAME(CIDToGIDMap));
            pdf_obj* toUnicode = pdf_dict_get(ctx, dict, PDF_NAME(ToUnicode));
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Encoding)), PDF_NAME(Identity_H)) ||
                !pdf_name_eq(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2)) ||
                (map && !pdf_name_eq(ctx, map, PDF_NAME(Identity))) || !pdf_is_stream(ctx, toUnicode))
                return;
            subset.file = pdf_dict_get(ctx, pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor)), PDF_NAME(FontFile2));
            subset.widthsHolder = descendant;
            subset.toUnicode = toUnicode;
            return;
        }
        pdf_obj* descriptor = pdf_dict_get(ctx, dict, PDF_NAME(FontDescriptor));
        const int flags = pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags));
        // A symbolic font's codes pick glyphs by its own character map, which a Unicode map
        // written here would not keep; a Unicode map in the PDF would not read the new code.
        // Without a width table every code takes the program's advance, which the new one changes.
        if (!pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(TrueType)) || (flags & 4) ||
            !(flags & 32) || pdf_dict_get(ctx, dict, PDF_NAME(ToUnicode)) ||
            !pdf_is_array(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Widths))) || !font->cid_to_gid || !font->cid_to_ucs)
            return;
        for (size_t c = 0; c < 256 && c < font->cid_to_ucs_len && c < font->cid_to_gid_len; ++c) {
            if (font->cid_to_ucs[c] == word && subset.code < 0)
                subset.code = (int32_t)c;
            if (font->cid_to_gid[c] > 0 && font->cid_to_ucs[c] > 0 && font->cid_to_ucs[c] < 0xFFFD)
                subset.characters.emplace_back(font->cid_to_ucs[c], font->cid_to_gid[c]);
        }
        if (subset.code >= 0) {
            subset.file = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2));
            subset.widthsHolder = dict;
        }
    });
    if (!pdf_is_stream(ctx, subset.file))
        subset.file = nullptr;
    return subset;
}

// The simple font's width of the code, its width table widened to reach it.
void putSimpleWidth(fz_context* ctx, pdf_obj* dict, int code, int width)
{
    pdf_obj* widths = pdf_dict_get(ctx, dict, PDF_NAME(Widths));
    int first = pdf_dict_get_int(ctx, dict, PDF_NAME(FirstChar));
    const int missing = pdf_dict_get_int(ctx, pdf_dict_get(ctx, dict, PDF_NAME(FontDescriptor)), PDF_NAME(MissingWidth));
    for (; first > code; --first) {
        pdf_obj* none = pdf_new_int(ctx, missing);
        pdf_array_insert(ctx, widths, none, 0);
        pdf_drop_obj(ctx, none);
    }
    while (first + pdf_array_len(ctx, widths) <= code)
        pdf_array_push_int(ctx, widths, missing);
    pdf_dict_put_int(ctx, dict, PDF_NAME(FirstChar), first);
    pdf_dict_put_int(ctx, dict, PDF_NAME(LastChar), first + pdf_array_len(ctx, widths) - 1);
    pdf_array_put_drop(ctx, widths, code - first, pdf_new_int(ctx, width));
}

// The composite font's width of the code and its character, added to W and the Unicode map.
void putCompositeCode(fz_context* ctx, pdf_document* doc, pdf_obj* descendant, pdf_obj* toUnicode, int code,
                      int width, uint16_t word)
{
    fz_buffer* volatile text = nullptr;
    fz_var(text);
    fz_try(ctx)
    {
        text = pdf_load_stream(ctx, toUnicode);
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, text, &bytes);
        std::string map(reinterpret_cast<const char*>(bytes), size);
        const size_t end = map.rfind("endcmap");
        if (end == std::string::npos)
            fz_throw(ctx, FZ_ERROR_GENERIC, "Unicode map without endcmap");
        char entry[64];
        std::snprintf(entry, sizeof entry, "1 beginbfchar\n<%04X> <%04X>\nendbfchar\n", (unsigned)code, (unsigned)word);
        map.insert(end, entry);
        fz_drop_buffer(ctx, text);
        text = nullptr;
        text = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(map.data()), map.size());
        pdf_update_stream(ctx, doc, toUnicode, text, 0);
        pdf_obj* widths = pdf_dict_get(ctx, descendant, PDF_NAME(W));
        if (!pdf_is_array(ctx, widths))
            widths = pdf_dict_put_array(ctx, descendant, PDF_NAME(W), 2);
        pdf_array_push_int(ctx, widths, code);
        pdf_array_push_int(ctx, pdf_array_push_array(ctx, widths, 1), width);
    }
    fz_always(ctx) fz_drop_buffer(ctx, text);
    fz_catch(ctx) fz_rethrow(ctx);
}

}  // namespace

bool VTQPDFEditFontMap::addGlyphToSubset(int32_t index, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    Data* entry = GetFontData(index);
    if (!ctx || !m_document || !entry || !entry->font || !entry->dict)
        return false;
    const std::string base = GetFontName(index);
    if (StripSubsetPrefix(base) == base)
        return false;
    pdf_obj* dict = entry->dict;
    pdf_font_desc* font = entry->font;
    const GrowableSubset subset = growableSubset(ctx, dict, font, word);
    if (!subset.file)
        return false;

    VTQInstalledFontQuery query;
    query.postScriptName = InstalledPostScriptName(base);
    query.trueTypeOnly = true;
    const std::string path = query.postScriptName.empty() ? std::string() : MatchInstalledFont(query);
    if (path.empty())
        return false;
    GlyphAddResult grown;
    fz_buffer* volatile faceData = nullptr;
    fz_buffer* volatile subsetData = nullptr;
    fz_font* volatile face = nullptr;
    vtq::guarded(ctx, [&] {
        faceData = fz_read_file(ctx, path.c_str());
        unsigned char* faceBytes = nullptr;
        const size_t faceSize = fz_buffer_storage(ctx, faceData, &faceBytes);
        // A collection's faces are not told apart by name here: the separate face is added instead.
        if (faceSize < 4 || std::memcmp(faceBytes, "ttcf", 4) == 0)
            return;
        face = fz_new_font_from_buffer(ctx, nullptr, faceData, 0, 0);
        const int gid = fz_encode_character(ctx, face, word);
        if (gid <= 0)
            return;
        // The subset gains the glyph only when it was cut from this face: every character it shows
        // must be the face's own glyph.
        std::vector<std::pair<uint32_t, uint32_t>> same;
        auto pair = [&](uint32_t character, uint32_t glyph) {
            const int theirs = fz_encode_character(ctx, face, (int)character);
            if (theirs <= 0)
                return false;
            same.emplace_back(glyph, (uint32_t)theirs);
            return true;
        };
        for (const auto& [character, glyph] : subset.characters)
            if (!pair(character, glyph))
                return;
        if (subset.toUnicode && font->to_unicode) {
            int ucs[256];
            for (unsigned code = 1; code <= 0xFFFF; ++code)
                if (pdf_lookup_cmap_full(font->to_unicode, code, ucs) == 1 && ucs[0] > 0 && !pair((uint32_t)ucs[0], code))
                    return;
        }
        subsetData = pdf_load_stream(ctx, subset.file);
        unsigned char* subsetBytes = nullptr;
        const size_t subsetSize = fz_buffer_storage(ctx, subsetData, &subsetBytes);
        grown = AddGlyphsFromFace(subsetBytes, subsetSize, faceBytes, faceSize, subset.characters, {{word, (uint32_t)gid}},
                                  same);
    });
    fz_drop_font(ctx, face);
    fz_drop_buffer(ctx, faceData);
    fz_drop_buffer(ctx, subsetData);
    if (grown.program.empty() || grown.advances.size() != 1 || grown.glyphs.size() != 1 || grown.unitsPerEm == 0)
        return false;

    beforeChange();
    pdf_font_desc* volatile reloaded = nullptr;
    fz_buffer* volatile program = nullptr;
    vtq::guarded(ctx, [&] {
        const int width = (int)std::lround(grown.advances[0].second * 1000.0 / grown.unitsPerEm);
        if (subset.toUnicode)
            putCompositeCode(ctx, m_document, subset.widthsHolder, subset.toUnicode, (int)grown.glyphs[0], width, word);
        else
            putSimpleWidth(ctx, subset.widthsHolder, subset.code, width);
        program = fz_new_buffer_from_copied_data(ctx, grown.program.data(), grown.program.size());
        pdf_update_stream(ctx, m_document, subset.file, program, 0);
        pdf_dict_put_int(ctx, subset.file, PDF_NAME(Length1), (int64_t)grown.program.size());
        // Read again: the stored font (and Unicode map) is the one without the glyph.
        if (subset.toUnicode && font->to_unicode)
            pdf_remove_item(ctx, font->to_unicode->storable.drop, subset.toUnicode);
        pdf_remove_item(ctx, font->storable.drop, dict);
        reloaded = pdf_load_font(ctx, m_document, resources(), dict);
    });
    fz_drop_buffer(ctx, program);
    if (!reloaded)
        return false;
    pdf_drop_font(ctx, entry->font);
    entry->font = reloaded;
    return true;
}

int32_t VTQPDFEditFontMap::GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t index)
{
    const int32_t given = index;
    // 1. The current font shows it.
    trace("current;");
    if (index >= 0 && KownWordForEmbedderFont(index, word))
        return index;
    // 2. A font of the same name: on the page, installed as a TrueType font.
    if (index >= 0 && index < CountFonts() && HasFontAt(index)) {
        std::string base = GetFontName(index);
        trace("same name;");
        int32_t found = FindFontInData(word, base, charset);
        if (found >= 0)
            return found;
        trace("subset gains the glyph;");
        if (addGlyphToSubset(index, word) && KownWordForEmbedderFont(index, word))
            return index;
        trace("installed same name;");
        int32_t added = addInstalledFontNamed(base, charset, true);
        if (added >= 0 && KnowWord(added, word))
            return added;
        // A font of that name the host supplies, subset prefix and all.
        trace("host same name;");
        added = addFontDict(GetOutFontByName(base), charset);
        if (added >= 0 && KnowWord(added, word))
            return added;
        added = addFontDict(AddCallbackFont(base), charset);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // 3. Every font added after the page's own.
    trace("general;");
    for (int32_t i = std::max(m_firstSearchFont, 0); i < CountFonts(); ++i)
        if (KnowWord(i, word))
            return i;
    // 4. The system font of the charset.
    trace("charset font;");
    {
        VTQInstalledFontQuery query;
        query.language = languageOf(charset);
        query.character = word;
        int32_t added = addInstalledFont(MatchInstalledFace(query), charset);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // 5. The default ANSI font.
    trace("Helvetica;");
    {
        int32_t added = GetFontIndex("Helvetica", kCharsetDefault, false);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // 6. The universal default font, as fontconfig answers for it.
    trace("Arial Unicode MS;");
    {
        int32_t added = addUniversalFont(word);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // 7. A font the host supplies that covers it.
    trace("host;");
    {
        int32_t added = GetExternalFontFromUnicode(word);
        if (added >= 0 && KnowWord(added, word))
            return added;
        added = GetCallbackFontFromUnicode(word, charset);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // 8. Any installed font that covers the character.
    trace("any installed;");
    {
        VTQInstalledFontQuery query;
        query.character = word;
        int32_t added = addInstalledFont(MatchInstalledFace(query), charset);
        if (added >= 0)
            return added;
    }
    // 9. Courier.
    trace("Courier;");
    {
        int32_t added = GetFontIndex("Courier", kCharsetANSI, false);
        if (added >= 0 && KnowWord(added, word))
            return added;
    }
    // No font shows it. Answering the caller's font here would claim that it does and let the
    // character go in without a glyph: the search fails instead.
    trace("none;");
    (void)given;
    return -1;
}
