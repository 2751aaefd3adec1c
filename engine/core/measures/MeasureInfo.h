#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;

// The scale and number format of one measurement. Texts are UTF-8.
struct MeasureInfo {
    double factor = 0.0352778;  // points to `unit`
    std::string unit = "cm";
    std::string decimalSymbol = ".";
    std::string thousandSymbol;
    std::string display = "D";  // D decimals, F fraction, R rounded, T truncated
    int precision = 100;
    std::string unitPrefix = " ";
    std::string unitSuffix;
    std::string unitPosition = "S";  // "P": the unit text before the number
    float rulerBase = 1.0f;
    std::string rulerBaseUnit = "cm";
    float rulerTranslate = 1.0f;
    std::string rulerTranslateUnit = "cm";
    int captionType = 0;
};

namespace vtq::measure {

// Reads the first number format of the measure dictionary's "X" array into `info`: C, RD, RT,
// D, F, PS, SS and O, and U as well when `withUnit`. With `precisionPicksFraction`, a D that is
// neither 1 nor a multiple of 10 makes the display "F" (an explicit F still wins).
void readNumberFormat(pdf_obj* measure, MeasureInfo& info, bool withUnit, bool precisionPicksFraction);

// The number of `value` in the format; false (and empty) for a decimal display whose precision
// is neither 1 nor a multiple of 10. A display that is not one character gives an empty number.
bool formatNumber(const MeasureInfo& info, double value, std::string& out);

// The digits grouped by threes from the right with `symbol`.
std::string groupThousands(const std::string& digits, const std::string& symbol);

// The number with its unit text (prefix, `unit`, suffix), in the order of the unit position.
std::string withUnit(const MeasureInfo& info, const std::string& number, const std::string& unit);

// The label of a measured length: empty altogether when the format rejects the number.
std::string labelText(const MeasureInfo& info, double value);

}  // namespace vtq::measure
