// The calculation, format and validation scripts of a widget's field: composed from typed
// arguments as the standard viewer form calls, read back by hand-written scanners. Texts put
// between quotes are escaped; numbers are plain decimals.

#include "core/forms/VTQPDFWidget.h"

#include "core/content/VTQNumberText.h"
#include "core/forms/VTQPDFFieldValues.h"
#include "core/forms/VTQPDFFormFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A float as a plain decimal: up to six significant digits, never an exponent.
std::string plainDecimal(float value)
{
    // NaN and the infinities have no decimal form, and the logarithm below needs a finite value.
    if (!std::isfinite(value))
        return "0";
    const std::string general = vtq::generalText(value, 6);
    if (general.find('e') == std::string::npos)
        return general;
    // The power of ten of the first significant digit: -7 for 0.00000015, 7 for 10000000.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))));
    // Five more digits after the first make six: exponent -7 gives 5 + 7 = 12 decimals, so
    // 0.000000150000, trimmed below to 0.00000015. Values of 1 and more that get here are large
    // and need no decimals. The cap of 45 takes effect below exponent -40 and leaves such values
    // fewer digits.
    const int decimals = exponent < 0 ? std::min(45, 5 - exponent) : 0;
    std::string s = vtq::fixedText(value, decimals);
    // Zeros are cut only behind a decimal point; without this test 10000000 would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

// "%f" of a bound.
std::string sixDecimals(float value) { return vtq::fixedText(value, 6); }

// Building a std::string from a null pointer is undefined, so null becomes the empty text, which
// the readers below take as no script.
std::string script(const char* text) { return text ? text : ""; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// AFRange_Validate(<ws>(true|false)<ws>,<ws>(.*)<ws>,<ws>(true|false)<ws>,<ws>(.*)<ws>) at the
// start of the script, the two free groups as long as they can be and on one line.
bool readRange(const std::string& s, std::string groups[4])
{
    static const char head[] = "AFRange_Validate(";
    if (s.compare(0, sizeof head - 1, head) != 0)
        return false;
    size_t i = sizeof head - 1;
    // Answers the first place at or after p that is not white space, or s.size() at the end, so
    // callers must test the result before indexing with it.
    auto skip = [&](size_t p) {
        while (p < s.size() && isSpace(s[p]))
            ++p;
        return p;
    };
    // Answers the place behind the word, or npos if neither word stands at p. Nothing checks that
    // the word ends there; the comma tests that follow reject something like "truer". The place
    // must not lie beyond s.size(), where compare would throw.
    auto word = [&](size_t p, std::string* out) -> size_t {
        for (const char* w : {"true", "false"})
            if (s.compare(p, std::strlen(w), w) == 0) {
                *out = w;
                return p + std::strlen(w);
            }
        return std::string::npos;
    };
    i = word(skip(i), &groups[0]);
    if (i == std::string::npos)
        return false;
    i = skip(i);
    if (i >= s.size() || s[i] != ',')
        return false;
    const size_t g2 = skip(i + 1);
    // The line is measured from the start of the second group, so line breaks among the white
    // space before it do no harm. If no break follows, npos is reduced to the length of the
    // script.
    const size_t lineEnd = std::min(s.find_first_of("\n\r", g2), s.size());
    // The last parenthesis on the line closes the call, so parentheses inside the free groups
    // remain part of them.
    const size_t lastParen = s.rfind(')', lineEnd == 0 ? 0 : lineEnd - 1);
    if (lastParen == std::string::npos || lastParen < g2)
        return false;
    // The rightmost comma on the line after which the rest of the call follows.
    for (size_t c = lastParen; c-- > g2;) {
        // In AFRange_Validate(true,1, true,10); the comma before 10 is tried first and dropped, as
        // no true or false follows it. The next one to the left is followed by true, a comma and
        // 10, so the groups become true, 1, true and 10.
        if (s[c] != ',')
            continue;
        std::string flag;
        size_t p = word(skip(c + 1), &flag);
        if (p == std::string::npos)
            continue;
        p = skip(p);
        if (p >= lastParen || s[p] != ',')
            continue;
        const size_t g4 = skip(p + 1);
        if (g4 > lastParen)
            continue;
        // Groups are filled only once the whole call has matched, apart from the first flag, which
        // is set earlier and may remain after a failure. White space before a comma or the closing
        // parenthesis stays in its free group.
        groups[1] = s.substr(g2, c - g2);
        groups[2] = flag;
        groups[3] = s.substr(g4, lastParen - g4);
        return true;
    }
    return false;
}

}  // namespace

// ---- calculation ----

bool VTQPDFWidget::SetConventionCaculate(ConventionCaculateType type, const std::vector<std::string>& fields)
{
    if (type == ConventionCaculateType_None)
        return false;
    // Field names a and b give new Array("a","b"), and an empty list gives new Array(), still a
    // complete call.
    std::string js = "AFSimple_Calculate(\"" + VTQPDFConventionCaculate::getConventionCaculateType(type) +
                     "\",new Array(";
    for (size_t i = 0; i < fields.size(); ++i)
        js += (i ? ",\"" : "\"") + VTQEscapeScriptString(fields[i]) + "\"";
    js += "));";
    std::printf("js=%s\n", js.c_str());
    std::fflush(stdout);
    // The script is stored before the field joins the calculation order; RemoveFormCaculate undoes
    // the two steps in reverse.
    GetDictEngine()->SetFormCaculate(js.c_str());
    GetDictEngine()->AddToCO();
    return true;
}

bool VTQPDFWidget::SetSimpleFieldCaculate(std::string js)
{
    // The script is stored as given, with no escaping, so the caller supplies complete JavaScript.
    GetDictEngine()->SetFormCaculate(js.c_str());
    GetDictEngine()->AddToCO();
    return true;
}

std::shared_ptr<VTQPDFCaculateData> VTQPDFWidget::GetCaculateData() const
{
    // The result is never null: a field without a script gets the record with its default values.
    auto data = std::make_shared<VTQPDFCaculateData>();
    const std::string js = script(GetDictEngine()->GetFormCaculate());
    std::printf("\ngetJS=%s\n", js.c_str());
    std::fflush(stdout);
    if (js.empty())
        return data;
    data->js = js;
    VTQPDFConventionCaculate reader(js);
    // Kind 1 is a call the reader recognises, with its type and field names taken apart; kind 3 is
    // another script, for which only the text in js is filled.
    if (reader.isConventionCaculate()) {
        data->caculateKind = 1;
        data->caculateType = reader.getCaculateType();
        data->fields = reader.getFields();
    } else {
        data->caculateKind = 3;
    }
    return data;
}

int VTQPDFWidget::RemoveFormCaculate()
{
    GetDictEngine()->RemoveFromCO();
    // The answer tells only about removing the script, not about leaving the calculation order.
    return GetDictEngine()->RemoveFormCaculate();
}

// ---- format and keystroke ----

namespace {

void writeBoth(VTQPDFDictEngine& engine, const std::string& format, const std::string& keystroke)
{
    // A viewer runs one script to display the value and the other while the user types, so both
    // are given matching arguments. The engine's answers are not read: the true returned by the
    // setters says only that the calls were made.
    engine.SetFormFormat(format.c_str());
    engine.SetFormK(keystroke.c_str());
}

}  // namespace

bool VTQPDFWidget::SetFormNumberFormat(int decimals, int separator, int negative, const char* currency, int front)
{
    // One argument list, closing parenthesis included, serves both calls. Two decimals, separator
    // 0, negative 0, currency EUR and front 1 give AFNumber_Format(2,0,0,0,"EUR",true); where the
    // fourth argument is fixed.
    const std::string args = std::to_string(decimals) + "," + std::to_string(separator) + "," +
                             std::to_string(negative) + ",0,\"" + VTQEscapeScriptString(script(currency)) + "\"," +
                             (front ? "true" : "false") + ");";
    writeBoth(*GetDictEngine(), "AFNumber_Format(" + args, "AFNumber_Keystroke(" + args);
    return true;
}

bool VTQPDFWidget::SetFormPercentFormat(int decimals, int separator)
{
    const std::string args = std::to_string(decimals) + "," + std::to_string(separator) + ");";
    writeBoth(*GetDictEngine(), "AFPercent_Format(" + args, "AFPercent_Keystroke(" + args);
    return true;
}

bool VTQPDFWidget::SetFormDateFormat(const char* format)
{
    // The format goes in without quotes or escaping, so it must already be a valid script
    // argument: the text 3 gives AFDate_Format(3);
    writeBoth(*GetDictEngine(), "AFDate_Format(" + script(format) + ");", "AFDate_Keystroke(" + script(format) + ");");
    return true;
}

bool VTQPDFWidget::SetFormTimeFormat(const char* pattern)
{
    const std::string text = script(pattern);
    // A pattern found in the table is written as its index, the last one if it occurs twice. One
    // at index 2 gives AFTime_Format(2); while an unlisted pattern goes, quoted and escaped, to
    // the Ex variants.
    int index = -1;
    for (size_t i = 0; i < formTimeFormatVec.size(); ++i)
        if (formTimeFormatVec[i] == text)
            index = static_cast<int>(i);
    if (index >= 0)
        writeBoth(*GetDictEngine(), "AFTime_Format(" + std::to_string(index) + ");",
                  "AFTime_Keystroke(" + std::to_string(index) + ");");
    else
        writeBoth(*GetDictEngine(), "AFTime_FormatEx(\"" + VTQEscapeScriptString(text) + "\");",
                  "AFTime_KeystrokeEx(\"" + VTQEscapeScriptString(text) + "\");");
    return true;
}

bool VTQPDFWidget::SetFormSpecialFormat(int type)
{
    writeBoth(*GetDictEngine(), "AFSpecial_Format(" + std::to_string(type) + ");",
              "AFSpecial_Keystroke(" + std::to_string(type) + ");");
    return true;
}

bool VTQPDFWidget::SetFormRandMask(const char* mask)
{
    // Only the keystroke script is written, so a format script set earlier stays in place. The
    // mask is not quoted here; the caller has to include the quotes.
    GetDictEngine()->SetFormK(("AFSpecial_KeystrokeEx(" + script(mask) + ");").c_str());
    return true;
}

bool VTQPDFWidget::SetFormCustomFormat(const char* js)
{
    writeBoth(*GetDictEngine(), script(js), script(js));
    return true;
}

int VTQPDFWidget::RemoveFormFormat()
{
    GetDictEngine()->RemoveFormK();
    return GetDictEngine()->RemoveFormFormat();
}

// ---- validation ----

bool VTQPDFWidget::SetFormValidate(int checkMin, float min, int checkMax, float max)
{
    // A check is on only for exactly 1; another nonzero number writes false. Both bounds are
    // written even when unchecked, because the call has four fixed places and readRange expects
    // them all.
    const std::string js = std::string("AFRange_Validate(") + (checkMin == 1 ? "true" : "false") + "," +
                           plainDecimal(min) + ", " + (checkMax == 1 ? "true" : "false") + "," + plainDecimal(max) +
                           ");";
    GetDictEngine()->SetFormV(js.c_str());
    return true;
}

int VTQPDFWidget::GetFormValidate(int* checkMin, float* min, int* checkMax, float* max) const
{
    // Answers 0 for a range read in full, 1 for a script that is no range call, 2 for a bound that
    // is not a plain number and 3 for no script. Outputs are filled from left to right, so after a
    // 2 the earlier ones may already be changed.
    const std::string js = script(GetDictEngine()->GetFormV());
    if (js.empty())
        return 3;
    std::string groups[4];
    if (!readRange(js, groups))
        return 1;
    if (checkMin)
        *checkMin = groups[0] == "true" ? 1 : 0;
    if (!VTQIsPlainNumber(groups[1]))
        return 2;
    if (min)
        *min = static_cast<float>(VTQTextToDouble(groups[1]));
    if (checkMax)
        *checkMax = groups[2] == "true" ? 1 : 0;
    if (!VTQIsPlainNumber(groups[3]))
        return 2;
    if (max)
        *max = static_cast<float>(VTQTextToDouble(groups[3]));
    return 0;
}

const char* VTQPDFWidget::GetFormCustomValidate() const { return GetDictEngine()->GetFormV(); }
int VTQPDFWidget::SetFormCustomValidate(const char* js) { return GetDictEngine()->SetFormV(js); }
int VTQPDFWidget::RemoveFormValidate() { return GetDictEngine()->RemoveFormV(); }
bool VTQPDFWidget::SetMaxlen(int length) { return GetDictEngine()->SetMaxlen(length) != 0; }

std::shared_ptr<VTQPDFFormFormat> VTQPDFWidget::GetFormFormat() const
{
    const std::string format = script(GetDictEngine()->GetFormFormat());
    const std::string keystroke = script(GetDictEngine()->GetFormK());
    // Either script alone is enough, since SetFormRandMask leaves only a keystroke script behind.
    if (format.empty() && keystroke.empty())
        return nullptr;
    return std::make_shared<VTQPDFFormFormat>(format, keystroke);
}

bool VTQPDFWidget::ValidateFormFormat(char* value, int* code, std::string* message) const
{
    const std::shared_ptr<VTQPDFFormFormat> format = GetFormFormat();
    if (!format)
        return true;
    // Custom scripts are not run here, so a value under one is accepted. The code and message are
    // written only on a refusal.
    const int kind = format->getFormatType();
    if (kind == VTQ_FORMFORMAT_NONE || kind == VTQ_FORMFORMAT_CUSTOM)
        return true;
    if (format->validateFormFormat(value ? value : ""))
        return true;
    if (code)
        *code = -1;
    if (message)
        *message = "Format error";
    return false;
}

bool VTQPDFWidget::ValidateFormValue(char* value, int* code, std::string* message) const
{
    const std::shared_ptr<VTQPDFFormFormat> format = GetFormFormat();
    int checkMin = 0, checkMax = 0;
    float min = 0, max = 0;
    // A missing or unreadable range accepts the value, so only an answer of 0 leads on to the
    // comparison.
    if (!format || GetFormValidate(&checkMin, &min, &checkMax, &max) != 0)
        return true;
    const int kind = format->getFormatType();
    if (kind != VTQ_FORMFORMAT_NUMBER && kind != VTQ_FORMFORMAT_PERCENT)
        return true;
    // Narrowed to float just as GetFormValidate narrows the bounds, so a typed 0.1 equals a bound
    // of 0.1 instead of differing in the last digits.
    const float number = static_cast<float>(VTQTextToDouble(value ? value : ""));
    // The bounds themselves are allowed: with a minimum of 10 the value 10 passes, and 9.5 is
    // refused with "must >=10.000000".
    if (checkMin && number < min) {
        if (code)
            *code = -1;
        if (message)
            *message = "must >=" + sixDecimals(min);
        return false;
    }
    if (checkMax && number > max) {
        if (code)
            *code = -1;
        if (message)
            *message = "must <=" + sixDecimals(max);
        return false;
    }
    return true;
}
