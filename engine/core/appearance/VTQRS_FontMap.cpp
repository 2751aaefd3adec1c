#include "core/appearance/VTQRS_FontMap.h"

#include "core/document/VTQEngineContext.h"
#include "core/fonts/VTQFontLoading.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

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

bool isSimple(fz_context* ctx, pdf_obj* dict)
{
    pdf_obj* subtype = pdf_dict_get(ctx, dict, PDF_NAME(Subtype));
    return pdf_name_eq(ctx, subtype, PDF_NAME(Type1)) || pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(Type3)) || pdf_name_eq(ctx, subtype, PDF_NAME(MMType1));
}

std::string baseFontOf(fz_context* ctx, pdf_obj* dict)
{
    pdf_obj* name = pdf_dict_get(ctx, dict, PDF_NAME(BaseFont));
    return pdf_is_name(ctx, name) ? pdf_to_name(ctx, name) : "";
}

// The installed TrueType file of a family; empty when there is none.
std::string installedFont(const std::string& family)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string path;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family.c_str());
    FcPatternAddString(pattern, FC_FONTFORMAT, (const FcChar8*)"TrueType");
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
            std::strcmp((const char*)format, "TrueType") == 0)
            path = (const char*)file;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

}  // namespace

VTQRS_FontMap::VTQRS_FontMap(pdf_document* document, pdf_obj* resources) : m_doc(document)
{
    if (resources && vtq::ctx())
        m_resources = pdf_keep_obj(vtq::ctx(), resources);
}

VTQRS_FontMap::~VTQRS_FontMap()
{
    Clear();
    if (m_resources && vtq::ctx())
        pdf_drop_obj(vtq::ctx(), m_resources);
}

void VTQRS_FontMap::Clear()
{
    fz_context* ctx = vtq::ctx();
    for (auto& data : m_fonts) {
        pdf_drop_font(ctx, data->font);
        pdf_drop_obj(ctx, data->dict);
    }
    m_fonts.clear();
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
    std::string out;
    for (char c : name)
        if (c != ' ')
            out.push_back(c);
    return out;
}

std::string VTQRS_FontMap::EncodeFontAlias(const std::string& name, FX_Charset charset)
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "_%02X", (unsigned)charset);
    return EncodeFontAlias(name) + suffix;
}

pdf_font_desc* VTQRS_FontMap::GetPDFFont(int32_t index)
{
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

int32_t VTQRS_FontMap::FindFont(const std::string& name, FX_Charset charset) const
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const Data& d = *m_fonts[i];
        if ((charset == kCharsetDefault || charset == d.charset) && (name.empty() || name == d.alias || name == d.baseFont))
            return (int32_t)i;
    }
    return -1;
}

void VTQRS_FontMap::addToResources(pdf_obj* dict, std::string& alias)
{
    fz_context* ctx = vtq::ctx();
    if (!m_resources || !dict)
        return;
    pdf_obj* fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
    if (!pdf_is_dict(ctx, fonts)) {
        pdf_obj* made = pdf_add_new_dict(ctx, m_doc, 4);
        pdf_dict_put_drop(ctx, m_resources, PDF_NAME(Font), made);
        fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
    }
    // A font that already stands in the resources keeps its key.
    int num = pdf_to_num(ctx, dict);
    int n = pdf_dict_len(ctx, fonts);
    for (int i = 0; i < n && num > 0; ++i) {
        if (pdf_to_num(ctx, pdf_dict_get_val(ctx, fonts, i)) == num) {
            alias = pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i));
            return;
        }
    }
    std::string key = alias;
    for (int serial = 1; pdf_dict_gets(ctx, fonts, key.c_str()); ++serial)
        key = alias + "_" + std::to_string(serial);
    alias = key;
    pdf_dict_puts(ctx, fonts, alias.c_str(), dict);
}

int32_t VTQRS_FontMap::addFont(pdf_obj* dict, const std::string& alias, FX_Charset charset)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return -1;
    auto data = std::make_unique<Data>();
    data->charset = charset;
    data->alias = alias;
    volatile bool ok = true;
    fz_try(ctx) {
        data->font = pdf_load_font(ctx, m_doc, m_resources, dict);
        data->dict = pdf_keep_obj(ctx, dict);
        data->baseFont = baseFontOf(ctx, dict);
        addToResources(dict, data->alias);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok || !data->font) {
        pdf_drop_font(ctx, data->font);
        pdf_drop_obj(ctx, data->dict);
        return -1;
    }
    m_fonts.push_back(std::move(data));
    return (int32_t)m_fonts.size() - 1;
}

pdf_obj* VTQRS_FontMap::addFontToDocument(const std::string& name)
{
    fz_context* ctx = vtq::ctx();
    if (IsStandardFont(name)) {
        pdf_obj* dict = pdf_new_dict(ctx, m_doc, 4);
        pdf_obj* volatile ref = nullptr;
        fz_try(ctx) {
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
            pdf_dict_put_name(ctx, dict, PDF_NAME(BaseFont), name.c_str());
            // The symbol fonts keep their own built-in encodings.
            if (name != "ZapfDingbats" && name != "Symbol" && name != "SymbolMT")
                pdf_dict_put(ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
            ref = pdf_add_object(ctx, m_doc, dict);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        return ref;
    }
    std::string path = installedFont(name);
    if (path.empty())
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > (size_t)INT32_MAX)
        return nullptr;
    return FPDFText_LoadFont(m_doc, (const uint8_t*)bytes.data(), (uint32_t)bytes.size());
}

int32_t VTQRS_FontMap::GetFontIndex(const std::string& name, FX_Charset charset, bool find)
{
    int32_t found = FindFont(name, charset);
    if (found >= 0)
        return found;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_doc || name.empty())
        return -1;
    if (find && m_resources) {
        pdf_obj* fonts = pdf_dict_get(ctx, m_resources, PDF_NAME(Font));
        for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
            pdf_obj* dict = pdf_dict_get_val(ctx, fonts, i);
            if (pdf_is_dict(ctx, dict) && baseFontOf(ctx, dict) == name)
                return addFont(dict, pdf_to_name(ctx, pdf_dict_get_key(ctx, fonts, i)), charset);
        }
    }
    pdf_obj* volatile dict = nullptr;
    fz_try(ctx) {
        dict = addFontToDocument(name);
    }
    fz_catch(ctx) {
        dict = nullptr;
    }
    if (!dict)
        return -1;
    int32_t index = addFont(dict, EncodeFontAlias(name, charset), charset);
    pdf_drop_obj(ctx, dict);
    return index;
}

int32_t VTQRS_FontMap::SetDefaultFont(const std::string& name)
{
    m_defaultName = name;
    int32_t found = FindFont(name, kCharsetDefault);
    if (found >= 0)
        return found;
    return GetFontIndex(name, kCharsetDefault, true);
}

int32_t VTQRS_FontMap::SetDefaultFont(pdf_obj* fontDict, FX_Charset charset)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !fontDict)
        return -1;
    std::string base;
    fz_try(ctx) {
        base = baseFontOf(ctx, fontDict);
    }
    fz_catch(ctx) {
    }
    return addFont(fontDict, EncodeFontAlias(base, charset), charset);
}

int32_t VTQRS_FontMap::CharCodeFromUnicode(int32_t index, uint16_t word)
{
    fz_context* ctx = vtq::ctx();
    pdf_font_desc* font = GetPDFFont(index);
    if (!ctx || !font)
        return -1;
    Data& data = *m_fonts[index];
    volatile int code = -1;
    fz_try(ctx) {
        if (isSimple(ctx, data.dict)) {
            for (size_t c = 0; c < font->cid_to_ucs_len && c < 256; ++c)
                if (font->cid_to_ucs[c] == word) {
                    code = (int)c;
                    break;
                }
        } else if (font->font) {
            // Composite fonts of ours use Identity encodings: the code is the glyph.
            int gid = fz_encode_character(ctx, font->font, word);
            code = gid > 0 ? gid : -1;
        }
    }
    fz_catch(ctx) {
        code = -1;
    }
    return code;
}

bool VTQRS_FontMap::KnowWord(int32_t index, uint16_t word)
{
    if (index < 0 || index >= (int32_t)m_fonts.size()) {
        m_log += "font index out of range\n";
        return false;
    }
    int32_t code = CharCodeFromUnicode(index, word);
    if (code < 0) {
        m_log += "character code lookup failed\n";
        return false;
    }
    pdf_font_desc* font = m_fonts[index]->font;
    if (!font) {
        m_log += "no font\n";
        return false;
    }
    fz_context* ctx = vtq::ctx();
    volatile int gid = -1;
    fz_try(ctx) {
        gid = pdf_font_cid_to_gid(ctx, font, code);
    }
    fz_catch(ctx) {
        gid = -1;
    }
    if (gid <= 0) {
        m_log += gid < 0 ? "glyph lookup failed\n" : "empty glyph\n";
        return false;
    }
    return true;
}

int32_t VTQRS_FontMap::GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t hint)
{
    if (hint > 0 && KnowWord(hint, word))
        return hint;
    if (hint <= 0 && !m_fonts.empty()) {
        FX_Charset first = m_fonts[0]->charset;
        if ((charset == kCharsetDefault || first == kCharsetDefault || first == kCharsetSymbol || first == charset) &&
            KnowWord(0, word))
            return 0;
        for (int32_t i = 1; i < (int32_t)m_fonts.size(); ++i)
            if (KnowWord(i, word))
                return i;
    }
    if (!m_defaultName.empty()) {
        int32_t i = GetFontIndex(m_defaultName, charset, false);
        if (i >= 0 && KnowWord(i, word))
            return i;
    }
    return -1;
}

FX_Charset VTQRS_FontMap::CharSetFromUnicode(uint16_t word, FX_Charset oldCharset)
{
    if (word < 0x7F)
        return kCharsetANSI;
    if (oldCharset != kCharsetDefault)
        return oldCharset;
    if ((word >= 0x3040 && word <= 0x30FF) || (word >= 0xFF66 && word <= 0xFF9F))
        return kCharsetShiftJIS;
    if ((word >= 0xAC00 && word <= 0xD7AF) || (word >= 0x1100 && word <= 0x11FF) || (word >= 0x3130 && word <= 0x318F))
        return kCharsetHangul;
    if ((word >= 0x4E00 && word <= 0x9FFF) || (word >= 0x3400 && word <= 0x4DBF) || (word >= 0x3000 && word <= 0x303F))
        return kCharsetGB2312;
    if (word >= 0x0370 && word <= 0x03FF)
        return kCharsetGreek;
    if (word >= 0x0400 && word <= 0x04FF)
        return kCharsetCyrillic;
    return kCharsetANSI;
}
