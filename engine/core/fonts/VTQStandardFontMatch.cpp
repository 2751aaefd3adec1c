/*
 * Matches font names found in PDF files against the fourteen standard fonts and hands back the
 * fonts' own PostScript names. Long names go through a table that ignores case, short form
 * resource names through one that does not. Both tables give a VTQStandardFont value, which then
 * serves as the index into one array of names, so that array has to keep the enum's order. Apart
 * from these lookups the code appends ready-made family records to a caller's font list. It keeps
 * no state that changes, so calls may come in any order.
 */
#include "core/fonts/VTQStandardFontMatch.h"

#include "core/fonts/VTQPDFFont.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <iterator>

namespace {

// Indexed by VTQStandardFont, so the order here must follow the enum exactly:
// VTQStandardHelveticaBold is 5 and entry 5 is "Helvetica-Bold". A name added or moved on one side
// alone makes the lookups return another font's name.
const char* const kStandardNames[] = {
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold", "Times-BoldItalic", "Times-Italic",
    "Symbol", "ZapfDingbats",
};

// Several entries may share one font. Holding the enum value instead of a string gives both the
// number and, through kStandardNames, the PostScript name.
struct AltName {
    const char* name;
    VTQStandardFont font;
};

// The names the standard fonts go by in files.
const AltName kAltNames[] = {
    {"Arial", VTQStandardHelvetica},
    {"Arial,Bold", VTQStandardHelveticaBold},
    {"Arial,BoldItalic", VTQStandardHelveticaBoldOblique},
    {"Arial,Italic", VTQStandardHelveticaOblique},
    {"Arial-Bold", VTQStandardHelveticaBold},
    {"Arial-BoldItalic", VTQStandardHelveticaBoldOblique},
    {"Arial-BoldItalicMT", VTQStandardHelveticaBoldOblique},
    {"Arial-BoldMT", VTQStandardHelveticaBold},
    {"Arial-Italic", VTQStandardHelveticaOblique},
    {"Arial-ItalicMT", VTQStandardHelveticaOblique},
    {"ArialBold", VTQStandardHelveticaBold},
    {"ArialBoldItalic", VTQStandardHelveticaBoldOblique},
    {"ArialItalic", VTQStandardHelveticaOblique},
    {"ArialMT", VTQStandardHelvetica},
    {"ArialMT,Bold", VTQStandardHelveticaBold},
    {"ArialMT,BoldItalic", VTQStandardHelveticaBoldOblique},
    {"ArialMT,Italic", VTQStandardHelveticaOblique},
    {"Courier", VTQStandardCourier},
    {"Courier,Bold", VTQStandardCourierBold},
    {"Courier,BoldItalic", VTQStandardCourierBoldOblique},
    {"Courier,Italic", VTQStandardCourierOblique},
    {"Courier-Bold", VTQStandardCourierBold},
    {"Courier-BoldOblique", VTQStandardCourierBoldOblique},
    {"Courier-Oblique", VTQStandardCourierOblique},
    {"CourierBold", VTQStandardCourierBold},
    {"CourierBoldItalic", VTQStandardCourierBoldOblique},
    {"CourierItalic", VTQStandardCourierOblique},
    {"CourierNew", VTQStandardCourier},
    {"CourierNew,Bold", VTQStandardCourierBold},
    {"CourierNew,BoldItalic", VTQStandardCourierBoldOblique},
    {"CourierNew,Italic", VTQStandardCourierOblique},
    {"CourierNew-Bold", VTQStandardCourierBold},
    {"CourierNew-BoldItalic", VTQStandardCourierBoldOblique},
    {"CourierNew-Italic", VTQStandardCourierOblique},
    {"CourierNewBold", VTQStandardCourierBold},
    {"CourierNewBoldItalic", VTQStandardCourierBoldOblique},
    {"CourierNewItalic", VTQStandardCourierOblique},
    {"CourierNewPS-BoldItalicMT", VTQStandardCourierBoldOblique},
    {"CourierNewPS-BoldMT", VTQStandardCourierBold},
    {"CourierNewPS-ItalicMT", VTQStandardCourierOblique},
    {"CourierNewPSMT", VTQStandardCourier},
    {"CourierStd", VTQStandardCourier},
    {"CourierStd-Bold", VTQStandardCourierBold},
    {"CourierStd-BoldOblique", VTQStandardCourierBoldOblique},
    {"CourierStd-Oblique", VTQStandardCourierOblique},
    {"Helvetica", VTQStandardHelvetica},
    {"Helvetica,Bold", VTQStandardHelveticaBold},
    {"Helvetica,BoldItalic", VTQStandardHelveticaBoldOblique},
    {"Helvetica,Italic", VTQStandardHelveticaOblique},
    {"Helvetica-Bold", VTQStandardHelveticaBold},
    {"Helvetica-BoldItalic", VTQStandardHelveticaBoldOblique},
    {"Helvetica-BoldOblique", VTQStandardHelveticaBoldOblique},
    {"Helvetica-Italic", VTQStandardHelveticaOblique},
    {"Helvetica-Oblique", VTQStandardHelveticaOblique},
    {"HelveticaBold", VTQStandardHelveticaBold},
    {"HelveticaBoldItalic", VTQStandardHelveticaBoldOblique},
    {"HelveticaItalic", VTQStandardHelveticaOblique},
    {"Symbol", VTQStandardSymbol},
    {"Symbol,Bold", VTQStandardSymbol},
    {"Symbol,BoldItalic", VTQStandardSymbol},
    {"Symbol,Italic", VTQStandardSymbol},
    {"SymbolMT", VTQStandardSymbol},
    {"SymbolMT,Bold", VTQStandardSymbol},
    {"SymbolMT,BoldItalic", VTQStandardSymbol},
    {"SymbolMT,Italic", VTQStandardSymbol},
    {"Times-Bold", VTQStandardTimesBold},
    {"Times-BoldItalic", VTQStandardTimesBoldItalic},
    {"Times-Italic", VTQStandardTimesItalic},
    {"Times-Roman", VTQStandardTimesRoman},
    {"TimesBold", VTQStandardTimesBold},
    {"TimesBoldItalic", VTQStandardTimesBoldItalic},
    {"TimesItalic", VTQStandardTimesItalic},
    {"TimesNewRoman", VTQStandardTimesRoman},
    {"TimesNewRoman,Bold", VTQStandardTimesBold},
    {"TimesNewRoman,BoldItalic", VTQStandardTimesBoldItalic},
    {"TimesNewRoman,Italic", VTQStandardTimesItalic},
    {"TimesNewRoman-Bold", VTQStandardTimesBold},
    {"TimesNewRoman-BoldItalic", VTQStandardTimesBoldItalic},
    {"TimesNewRoman-Italic", VTQStandardTimesItalic},
    {"TimesNewRomanBold", VTQStandardTimesBold},
    {"TimesNewRomanBoldItalic", VTQStandardTimesBoldItalic},
    {"TimesNewRomanItalic", VTQStandardTimesItalic},
    {"TimesNewRomanPS", VTQStandardTimesRoman},
    {"TimesNewRomanPS-Bold", VTQStandardTimesBold},
    {"TimesNewRomanPS-BoldItalic", VTQStandardTimesBoldItalic},
    {"TimesNewRomanPS-BoldItalicMT", VTQStandardTimesBoldItalic},
    {"TimesNewRomanPS-BoldMT", VTQStandardTimesBold},
    {"TimesNewRomanPS-Italic", VTQStandardTimesItalic},
    {"TimesNewRomanPS-ItalicMT", VTQStandardTimesItalic},
    {"TimesNewRomanPSMT", VTQStandardTimesRoman},
    {"TimesNewRomanPSMT,Bold", VTQStandardTimesBold},
    {"TimesNewRomanPSMT,BoldItalic", VTQStandardTimesBoldItalic},
    {"TimesNewRomanPSMT,Italic", VTQStandardTimesItalic},
    {"ZapfDingbats", VTQStandardZapfDingbats},
};

// Fills a record whose styleNames and postScriptNames run in parallel: entry i of one belongs to
// entry i of the other. Both are pushed in the same pass, which keeps the two lists equally long
// and in the order of `faces`.
VTQFontName family(const char* name, std::initializer_list<std::pair<const char*, const char*>> faces)
{
    VTQFontName record;
    record.familyName = name;
    for (const auto& [style, postScript] : faces) {
        record.styleNames.push_back(style);
        record.postScriptNames.push_back(postScript);
    }
    return record;
}

}  // namespace

// Scans kAltNames for the whole name. "arial,bold" meets "Arial,Bold", which carries
// VTQStandardHelveticaBold, so the result is 5 and `standardName` becomes "Helvetica-Bold". A name
// with a subset prefix or with spaces, such as "Times New Roman", matches no entry and gives -1
// unless the caller removes them first.
int GetStandardFontName(const std::string& name, std::string* standardName)
{
    if (name.empty())
        return -1;
    // strcasecmp compares complete strings, not prefixes, so "Arial,Bold" cannot stop at the
    // "Arial" entry and the order of the table does not affect the result.
    const AltName* found = std::find_if(std::begin(kAltNames), std::end(kAltNames),
                                        [&](const AltName& entry) { return strcasecmp(entry.name, name.c_str()) == 0; });
    if (found == std::end(kAltNames))
        return -1;
    // A null pointer, the default, asks for the number alone.
    if (standardName)
        *standardName = kStandardNames[found->font];
    // Courier gives 0, so a caller has to test for a negative result and not treat the number as a
    // truth value.
    return found->font;
}

// Compares exactly, unlike GetStandardFontName: case is what tells "CoBO" (bold oblique) from
// "CoBo" (bold), and "HeBO" from "HeBo". "helv" is therefore not found.
std::string StandardFontOfFormName(const std::string& name)
{
    static const std::pair<const char*, VTQStandardFont> kFormNames[] = {
        {"CoBO", VTQStandardCourierBoldOblique},   {"CoBo", VTQStandardCourierBold},
        {"CoOb", VTQStandardCourierOblique},       {"Cour", VTQStandardCourier},
        {"HeBO", VTQStandardHelveticaBoldOblique}, {"HeBo", VTQStandardHelveticaBold},
        {"HeOb", VTQStandardHelveticaOblique},     {"Helv", VTQStandardHelvetica},
        {"Symb", VTQStandardSymbol},               {"TiBI", VTQStandardTimesBoldItalic},
        {"TiBo", VTQStandardTimesBold},            {"TiIt", VTQStandardTimesItalic},
        {"TiRo", VTQStandardTimesRoman},           {"ZaDb", VTQStandardZapfDingbats},
    };
    for (const auto& [formName, font] : kFormNames)
        if (name == formName)
            return kStandardNames[font];
    return {};
}

bool IsStandardFont(const std::string& name) { return GetStandardFontName(name) >= 0; }

// Adds to the list without clearing it, so a second call on the same list repeats the three
// families. Symbol and ZapfDingbats are not among them, although GetStandardFontName knows both.
// Each pair is a style name followed by the PostScript name of that face, in a spelling
// GetStandardFontName accepts.
void GetStandardFont(std::vector<VTQFontName>& list)
{
    list.push_back(family("Helvetica", {{"Regular", "Helvetica"},
                                        {"Bold", "Helvetica-Bold"},
                                        {"Oblique", "Helvetica-Oblique"},
                                        {"BoldOblique", "Helvetica-BoldOblique"}}));
    // The upright Times face is styled "Roman" and the slanted ones use "Italic", where the other
    // two families say "Regular" and "Oblique". Code that looks up a style by name has to allow
    // for both.
    list.push_back(family("Times", {{"Roman", "Times-Roman"},
                                    {"Bold", "Times-Bold"},
                                    {"Italic", "Times-Italic"},
                                    {"BoldItalic", "Times-BoldItalic"}}));
    // BoldOblique comes before Oblique here, the reverse of Helvetica, so a face's position does
    // not tell its style.
    list.push_back(family("Courier", {{"Regular", "Courier"},
                                      {"Bold", "Courier-Bold"},
                                      {"BoldOblique", "Courier-BoldOblique"},
                                      {"Oblique", "Courier-Oblique"}}));
}
