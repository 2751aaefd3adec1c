/*
 * Reads a PDF number format into a MeasureInfo and turns measured values into label text by that
 * format. readNumberFormat overwrites just the fields whose keys are present, so whatever the
 * caller put in the info beforehand acts as the default. On the way out, labelText runs
 * formatNumber for the digits and withUnit for the unit around them. The helpers at the top keep a
 * rounded "-0" and a leading minus from spoiling the digits.
 */
#include "core/measures/MeasureInfo.h"

#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vtq::measure {

namespace {

// Accepts a name or a string. A string is copied with its stored length, so zero bytes inside it
// survive, and another type gives an empty text.
std::string bytesOf(fz_context* ctx, pdf_obj* obj)
{
    if (pdf_is_name(ctx, obj))
        return pdf_to_name(ctx, obj);
    if (pdf_is_string(ctx, obj))
        return std::string(pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
    return {};
}

// The digits before the decimal point of the value written with six decimals.
std::string truncatedDigits(double value)
{
    std::string text = vtq::fixedText(value, 6);
    const size_t point
 = text.find('.');
    if (point != std::string::npos)
        text.resize(point);
    // A value such as -0.4 is cut from "-0.400000" to "-0", so the sign is dropped here.
    return text == "-0" ? "0" : text;
}

std::string wholeNumber(double value)
{
    const std::string text = vtq::fixedText(value, 0);
    return text == "-0" ? "0" : text;
}

// Groups the digits and keeps a leading minus sign out of the grouping.
std::string grouped(const std::string& number, const std::string& symbol)
{
    if (!number.empty() && number[0] == '-')
        return "-" + groupThousands(number.substr(1), symbol);
    return groupThousands(number, symbol);
}

}  // namespace

void readNumberFormat(pdf_obj* measure, MeasureInfo& info, bool withUnit, bool precisionPicksFraction)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !measure)
        return;
    vtq::guarded(ctx, [&] {
        pdf_obj* format = pdf_array_get(ctx, pdf_dict_gets(ctx, measure, "X"), 0);
        if (!pdf_is_dict(ctx, format))
            return;
        auto text = [&](const char* key, std::string& field) {
            if (pdf_obj* obj = pdf_dict_gets(ctx, format, key))
                field = bytesOf(ctx, obj);
        };
        if (pdf_obj* c = pdf_dict_gets(ctx, format, "C"))
            info.factor = double(float(pdf_to_real(ctx, c)));
        if (withUnit)
            text("U", info.unit);
        text("RD", info.decimalSymbol);
        text("RT", info.thousandSymbol);
        // D has to be read before F, because an F in the file must replace the display that the
        // precision picks. A D of 16 without F selects the fraction display.
        if (pdf_obj* d = pdf_dict_gets(ctx, format, "D")) {
            info.precision = pdf_to_int(ctx, d);
            if (precisionPicksFraction && info.precision != 1 && info.precision % 10 != 0)
                info.display = "F";
        }
        text("F", info.display);
        text("PS", info.unitPrefix);
        text("SS", info.unitSuffix);
        text("O", info.unitPosition);
    });
}

std::string groupThousands(const std::string& digits, const std::string& symbol)
{
    if (symbol.empty())
        return digits;
    std::string out;
    int count = 0;
    // Walks from the last digit to the first. The test on i avoids a symbol before the first
    // digit, so "123456" becomes "123,456" and not ",123,456".
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(0, 1, digits[i]);
        if (++count % 3 == 0 && i > 0)
            out.insert(0, symbol);
    }
    return out;
}

bool formatNumber(const MeasureInfo& info, double value, std::string& out)
{
    out.clear();
    if (info.display.size() != 1)
        return true;
    std::string whole, tail;
    switch (info.display[0]) {
    case 'D': {
        const int precision = info.precision;
        if (precision != 1 && precision % 10 != 0)
            return false;
        // k is the number of decimals, one for each division by ten: precision 100 gives 2 and
        // precision 1 gives 0.
        int k = 0;
        for (int p = precision; p >= 10 || p <= -10; p /= 10)
            ++k;
        double scaled = value;
        for (int i = 0; i < k; ++i)
            scaled *= 10;
        // The sign is taken after rounding, so -0.001 with two decimals prints no minus.
        const double rounded = std::round(scaled);
        const bool negative = rounded < 0;
        std::string digits = wholeNumber(std::fabs(rounded));
        // Pads with zeros until one digit is left before the decimals: 0.05 with k = 2 is "5",
        // then "005", and splits into "0" and "05".
        if (digits.size() < size_t(k) + 1)
            digits.insert(0, size_t(k) + 1 - digits.size(), '0');
        whole = (negative ? "-" : "") + digits.substr(0, digits.size() - size_t(k));
        if (precision > 1)
            tail = info.decimalSymbol + digits.substr(digits.size() - size_t(k));
        break;
    }
    case 'F': {
        whole = truncatedDigits(value);
        // A remainder within 1e-7 counts as a whole number and gets no fraction. For 2.375 and
        // precision 8 the numerator is 0.375 * 8 = 3, which gives "2 3/8".
        if (std::fabs(value - std::trunc(value)) > 1e-7) {
            const double numerator = std::round((value - std::trunc(value)) * info.precision);
            tail = " " + wholeNumber(numerator) + "/" + std::to_string(info.precision);
        }
        break;
    }
    case 'R':
        whole = wholeNumber(std::round(value));
        break;
    case 'T':
        whole = truncatedDigits(value);
        break;
    default:
        break;
    }
    // The tail is added after grouping, so decimals and fractions get no thousands symbol.
    out = grouped(whole, info.thousandSymbol) + tail;
    return true;
}

std::string withUnit(const MeasureInfo& info, const std::string& number, const std::string& unit)
{
    const std::string unitText = info.unitPrefix + unit + info.unitSuffix;
    return info.unitPosition == "P" ? unitText + number : number + unitText;
}

std::string labelText(const MeasureInfo& info, double value)
{
    std::string number;
    if (!formatNumber(info, value, number))
        return {};
    return withUnit(info, number, info.unit);
}

}  // namespace vtq::measure
