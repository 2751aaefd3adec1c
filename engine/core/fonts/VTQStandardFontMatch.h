#pragma once

#include <string>
#include <vector>

struct VTQFontName;

// The fourteen standard PDF fonts, in the order their programs are numbered.
enum VTQStandardFont : int {
    VTQStandardCourier = 0,
    VTQStandardCourierBold,
    VTQStandardCourierBoldOblique,
    VTQStandardCourierOblique,
    VTQStandardHelvetica,
    VTQStandardHelveticaBold,
    VTQStandardHelveticaBoldOblique,
    VTQStandardHelveticaOblique,
    VTQStandardTimesRoman,
    VTQStandardTimesBold,
    VTQStandardTimesBoldItalic,
    VTQStandardTimesItalic,
    VTQStandardSymbol,
    VTQStandardZapfDingbats,
};

// The standard font one of the names files give the standard fonts stands for (case is
// ignored), -1 for any other name. With `standardName` the font's own PostScript name is
// written there ("Helvetica-Bold" for "Arial,Bold"); left alone for -1.
int GetStandardFontName(const std::string& name, std::string* standardName = nullptr);

// The standard font that one of the short resource names forms give the standard fonts stands
// for ("Helv" is Helvetica, "TiBI" Times-BoldItalic, "ZaDb" ZapfDingbats); empty for any other.
std::string StandardFontOfFormName(const std::string& name);

// Whether the name is one of the names the standard fonts go by.
bool IsStandardFont(const std::string& name);

// Appends the Helvetica, Times and Courier families with their four faces each, as they are.
void GetStandardFont(std::vector<VTQFontName>& list);
