#include "fonts/TPDFFontService.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

namespace {

// The names the 14 standard fonts go by in files, upper-cased for the comparison.
const std::set<std::string>& standardNames()
{
    static const std::set<std::string> names = [] {
        const char* list[] = {
            "Arial", "Arial,Bold", "Arial,BoldItalic", "Arial,Italic", "Arial-Bold", "Arial-BoldItalic",
            "Arial-BoldItalicMT", "Arial-BoldMT", "Arial-Italic", "Arial-ItalicMT", "ArialBold", "ArialBoldItalic",
            "ArialItalic", "ArialMT", "ArialMT,Bold", "ArialMT,BoldItalic", "ArialMT,Italic", "Courier",
            "Courier,Bold", "Courier,BoldItalic", "Courier,Italic", "Courier-Bold", "Courier-BoldOblique",
            "Courier-Oblique", "CourierBold", "CourierBoldItalic", "CourierItalic", "CourierNew", "CourierNew,Bold",
            "CourierNew,BoldItalic", "CourierNew,Italic", "CourierNew-Bold", "CourierNew-BoldItalic",
            "CourierNew-Italic", "CourierNewBold", "CourierNewBoldItalic", "CourierNewItalic",
            "CourierNewPS-BoldItalicMT", "CourierNewPS-BoldMT", "CourierNewPS-ItalicMT", "CourierNewPSMT",
            "CourierStd", "CourierStd-Bold", "CourierStd-BoldOblique", "CourierStd-Oblique", "Helvetica",
            "Helvetica,Bold", "Helvetica,BoldItalic", "Helvetica,Italic", "Helvetica-Bold", "Helvetica-BoldItalic",
            "Helvetica-BoldOblique", "Helvetica-Italic", "Helvetica-Oblique", "HelveticaBold",
            "HelveticaBoldItalic", "HelveticaItalic", "Symbol", "Symbol,Bold", "Symbol,BoldItalic", "Symbol,Italic",
            "SymbolMT", "SymbolMT,Bold", "SymbolMT,BoldItalic", "SymbolMT,Italic", "Times-Bold", "Times-BoldItalic",
            "Times-Italic", "Times-Roman", "TimesBold", "TimesBoldItalic", "TimesItalic", "TimesNewRoman",
            "TimesNewRoman,Bold", "TimesNewRoman,BoldItalic", "TimesNewRoman,Italic", "TimesNewRoman-Bold",
            "TimesNewRoman-BoldItalic", "TimesNewRoman-Italic", "TimesNewRomanBold", "TimesNewRomanBoldItalic",
            "TimesNewRomanItalic", "TimesNewRomanPS", "TimesNewRomanPS-Bold", "TimesNewRomanPS-BoldItalic",
            "TimesNewRomanPS-BoldItalicMT", "TimesNewRomanPS-BoldMT", "TimesNewRomanPS-Italic",
            "TimesNewRomanPS-ItalicMT", "TimesNewRomanPSMT", "TimesNewRomanPSMT,Bold", "TimesNewRomanPSMT,BoldItalic",
            "TimesNewRomanPSMT,Italic", "ZapfDingbats",
        };
        std::set<std::string> upper;
        for (const char* name : list) {
            std::string s(name);
            for (char& c : s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            upper.insert(s);
        }
        return upper;
    }();
    return names;
}

std::string stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

bool findPostScript(const std::vector<VTQFontName>& list, const std::string& family, const std::string& style,
                    std::string* out, bool* familyFound)
{
    for (const auto& record : list) {
        if (record.familyName != family)
            continue;
        *familyFound = true;
        if (style.empty()) {
            if (record.postScriptNames.empty())
                break;  // the family answers alone, also when it cannot
            *out = record.postScriptNames.front();
            return true;
        }
        const size_t n = std::min(record.styleNames.size(), record.postScriptNames.size());
        for (size_t k = 0; k < n; ++k)
            if (record.styleNames[k] == style) {
                *out = record.postScriptNames[k];
                return true;
            }
        return false;
    }
    return false;
}

}  // namespace

TPDFFontService& TPDFFontService::shared()
{
    static TPDFFontService* service = new TPDFFontService;
    return *service;
}

bool TPDFFontService::IsStandardFont(const std::string& name)
{
    if (name.empty())
        return false;
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return standardNames().count(upper) != 0;
}

void TPDFFontService::GetStandardFont(std::vector<VTQFontName>& list)
{
    auto family = [](const char* name, std::vector<std::pair<const char*, const char*>> faces) {
        VTQFontName record;
        record.familyName = name;
        for (const auto& [style, ps] : faces) {
            record.styleNames.push_back(style);
            record.postScriptNames.push_back(ps);
        }
        return record;
    };
    list.push_back(family("Helvetica", {{"Regular", "Helvetica"}, {"Bold", "Helvetica-Bold"},
                                        {"Oblique", "Helvetica-Oblique"}, {"BoldOblique", "Helvetica-BoldOblique"}}));
    list.push_back(family("Times", {{"Roman", "Times-Roman"}, {"Bold", "Times-Bold"}, {"Italic", "Times-Italic"},
                                    {"BoldItalic", "Times-BoldItalic"}}));
    list.push_back(family("Courier", {{"Regular", "Courier"}, {"Bold", "Courier-Bold"},
                                      {"BoldOblique", "Courier-BoldOblique"}, {"Oblique", "Courier-Oblique"}}));
}

void TPDFFontService::ContainVTQFont(const std::string& family, const std::string& style,
                                     const std::string& postScriptName, int faceIndex, std::vector<VTQFontName>& list,
                                     int externalIndex)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const VTQFontName& r) { return r.familyName == family; });
    if (it == list.end()) {
        list.push_back(VTQFontName{family, {}, {}, {}, {}});
        it = list.end() - 1;
    }
    it->styleNames.push_back(style);
    it->postScriptNames.push_back(postScriptName);
    it->faceIndices.push_back(faceIndex);
    if (externalIndex >= 0)
        it->externalFontIndices.push_back(static_cast<unsigned>(externalIndex));
}

std::vector<VTQFontName> TPDFFontService::BuildSystemList(const std::vector<Face>& faces)
{
    std::vector<VTQFontName> list;
    for (const auto& face : faces) {
        // A face without names cannot be offered; the standard fonts come from the engine's own.
        if (face.family.empty() || face.style.empty())
            continue;
        if (IsStandardFont(face.family) || IsStandardFont(face.postScriptName))
            continue;
        ContainVTQFont(face.family, face.style, face.postScriptName, face.faceIndex, list);
    }
    GetStandardFont(list);
    return list;
}

void TPDFFontService::InitFont()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_initialised)
        return;
    m_initialised = true;
    std::vector<std::tuple<std::string, int, Face>> found;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX,
                                                FC_FONTFORMAT, nullptr);
        FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            const std::string format = stringOf(font, FC_FONTFORMAT);
            if (format != "TrueType" && format != "CFF")
                continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            found.emplace_back(stringOf(font, FC_FILE), index,
                               Face{stringOf(font, FC_FAMILY), stringOf(font, FC_STYLE), stringOf(font, FC_POSTSCRIPT_NAME),
                                    index & 0xffff});
        }
        if (set)
            FcFontSetDestroy(set);
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    // Files in path order and the faces of one file together, so the list does not depend on the
    // order of fontconfig's cache.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    std::vector<Face> faces;
    faces.reserve(found.size());
    for (auto& entry : found)
        faces.push_back(std::move(std::get<2>(entry)));
    m_systemFonts = BuildSystemList(faces);
}

std::vector<VTQFontName> TPDFFontService::GetFontName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_systemFonts;
}

std::vector<VTQFontName> TPDFFontService::GetOutFontName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_externalFonts;
}

bool TPDFFontService::AddOutFontFile(const std::string& path)
{
    int count = 0;
    FcBlanks* blanks = nullptr;
    std::vector<Face> faces;
    for (int i = 0; i == 0 || i < count; ++i) {
        FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), i, blanks, &count);
        if (!face)
            break;
        Face f{stringOf(face, FC_FAMILY), stringOf(face, FC_STYLE), stringOf(face, FC_POSTSCRIPT_NAME), i};
        FcPatternDestroy(face);
        if (f.family.empty() || f.style.empty())
            continue;
        if (f.postScriptName.empty())
            f.postScriptName = f.family + "-" + f.style;
        faces.push_back(std::move(f));
        if (i >= 0xffff)
            break;
    }
    if (faces.empty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int program = static_cast<int>(m_nextExternal++);
    for (const auto& f : faces)
        ContainVTQFont(f.family, f.style, f.postScriptName, f.faceIndex, m_externalFonts, program);
    return true;
}

bool TPDFFontService::GetPostScriptName(const std::string& family, const std::string& style,
                                        std::string* postScriptName) const
{
    if (family.empty() || !postScriptName)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    bool familyFound = false;
    std::string out;
    if (findPostScript(m_systemFonts, family, style, &out, &familyFound) ||
        (!familyFound && findPostScript(m_externalFonts, family, style, &out, &familyFound))) {
        *postScriptName = out;
        return true;
    }
    return false;
}

bool TPDFFontService::GetFamilyStyleName(const std::string& postScriptName, std::string* family,
                                         std::string* style) const
{
    if (postScriptName.empty() || !family || !style)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto* list : {&m_systemFonts, &m_externalFonts})
        for (const auto& record : *list) {
            const size_t n = std::min(record.styleNames.size(), record.postScriptNames.size());
            for (size_t k = 0; k < n; ++k)
                if (record.postScriptNames[k] == postScriptName) {
                    *family = record.familyName;
                    *style = record.styleNames[k];
                    return true;
                }
        }
    return false;
}
