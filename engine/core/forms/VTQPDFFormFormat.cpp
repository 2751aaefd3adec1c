/*
 * Recognises the formatting calls in a form field's scripts and applies them to typed values
 * without running any script. The constructor matches the format script against known call shapes,
 * falls back to a mask in the keystroke script, and leaves the result in the object's format type
 * and parameters. getFormatedText and validateFormFormat later switch on that type, so both depend
 * on what the constructor stored. Numbers are handled as decimal text, so no binary rounding
 * enters, and a value that doesn't fit its format comes back from formatting unchanged.
 */
#include "core/forms/VTQPDFFormFormat.h"

#include <climits>
#include <cstdio>

// The argument of AFTime_Format is an index into this list, so the order matters: 1 gives "h:MM
// tt".
const std::vector<std::string> formTimeFormatVec = {"HH:MM", "h:MM tt", "HH:MM:ss", "h:MM:ss tt"};

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Decimal digits as an int, saturating instead of overflowing.
int toInt(const std::string& digits)
{
    // The check after each digit keeps the value at or below INT_MAX before the next
    // multiplication, so the long long can't overflow however many digits come. Callers pass
    // digits only; an empty text gives 0.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

// A cursor over a script for the calls' argument grammar.
struct Scan {
    const std::string& s;
    size_t p;

    // Moves p only when the whole text matches, so a failed try can be followed by another at the
    // same place, as boolean() does with "true" and "false".
    bool lit(const char* text)
    {
        size_t q = p;
        for (; *text; ++text, ++q)
            if (q >= s.size() || s[q] != *text)
                return false;
        p = q;
        return true;
    }
    void spaces()
    {
        while (p < s.size() && isSpace(s[p]))
            ++p;
    }
    bool digits(int* value)
    {
        const size_t start = p;
        while (p < s.size() && isDigit(s[p]))
            ++p;
        if (p == start)
            return false;
        *value = toInt(s.substr(start, p - start));
        return true;
    }
    // "..." whose backslash and quote may be escaped by a backslash, as the writers escape them.
    bool quoted(std::string* text)
    {
        if (p >= s.size() || s[p] != '"')
            return false;
        std::string out;
        // A backslash before any other character is kept as text. The output and p change only at
        // the closing quote, so an unterminated string leaves both alone.
        for (size_t q = p + 1; q < s.size(); ++q) {
            if (s[q] == '\\' && q + 1 < s.size() && (s[q + 1] == '"' || s[q + 1] == '\\')) {
                out += s[++q];
                continue;
            }
            if (s[q] == '"') {
                *text = out;
                p = q + 1;
                return true;
            }
            out += s[q];
        }
        return false;
    }
    bool boolean(bool* value)
    {
        if (lit("true"))
            *value = true;
        else if (lit("false"))
            *value = false;
        else
            return false;
        return true;
    }
    // A comma and the white space after it.
    bool comma()
    {
        if (!lit(","))
            return false;
        spaces();
        return true;
    }
};

// Tries `parse` at every occurrence of `name` followed by "(", left to right; true at the first
// that parses.
template <typename Parse>
bool findCall(const std::string& script, const char* name, Parse&& parse)
{
    // The bracket is part of the search text, so "AFTime_Format(" doesn't match inside
    // "AFTime_FormatEx(". The search resumes one character on, so a call whose arguments don't
    // parse doesn't hide a later one that does.
    const std::string head = std::string(name) + "(";
    for (size_t at = script.find(head); at != std::string::npos; at = script.find(head, at + 1)) {
        Scan scan{script, at + head.size()};
        if (parse(scan))
            return true;
    }
    return false;
}

bool isNumberText(const std::string& v) { return VTQIsPlainNumber(v); }

}  // namespace

// "12", "-3.5" and ".5" pass; "", "+", "." and "12." don't, since the text must end in a digit.
// getFormatedText relies on this when it cuts at the point and reads the sign from the first
// character.
bool VTQIsPlainNumber(const std::string& v)
{
    // [-+]?[0-9]*\.?[0-9]+ in full.
    size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        ++i;
    size_t digitsBefore = 0;
    while (i < v.size() && isDigit(v[i]))
        ++i, ++digitsBefore;
    if (i < v.size() && v[i] == '.') {
        ++i;
        size_t after = 0;
        while (i < v.size() && isDigit(v[i]))
            ++i, ++after;
        return i == v.size() && after > 0;
    }
    return i == v.size() && digitsBefore > 0;
}

// The counterpart of Scan::quoted, which undoes it: a"b becomes a\"b and reads back as a"b. If
// only quotes were escaped, a text ending in a backslash would swallow the closing quote.
std::string VTQEscapeScriptString(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

namespace {

bool allDigits(const std::string& v, size_t count)
{
    if (v.size() != count)
        return false;
    for (char c : v)
        if (!isDigit(c))
            return false;
    return true;
}

// hh:mm[:ss][ am|pm] in full; the hour in 24-hour form (a typed "pm" moves 1..11 past noon, "am"
// takes 12 to 0).
bool readTime(const std::string& v, int* hour, int* minute, int* second, bool* hasSecond)
{
    size_t i = 0;
    auto number = [&](int* out) {
        const size_t start = i;
        while (i < v.size() && isDigit(v[i]) && i - start < 2)
            ++i;
        if (i == start)
            return false;
        *out = toInt(v.substr(start, i - start));
        return true;
    };
    if (!number(hour) || i >= v.size() || v[i++] != ':' || !number(minute))
        return false;
    *second = 0;
    *hasSecond = false;
    if (i < v.size() && v[i] == ':') {
        ++i;
        if (!number(second))
            return false;
        *hasSecond = true;
    }
    if (i == v.size())
        return true;
    size_t j = i;
    while (j < v.size() && isSpace(v[j]))
        ++j;
    // Everything after the white space must be the marker, in lower case: "3:05 pm" gives 15:05,
    // while "3:05 PM" and trailing blanks are rejected.
    const std::string marker = v.substr(j);
    if (marker != "am" && marker != "pm")
        return false;
    if (*hour > 24 || *minute > 59 || *second > 59)
        return true;  // range checked by the caller
    if (marker == "pm" && *hour < 12)
        *hour += 12;
    else if (marker == "am" && *hour == 12)
        *hour = 0;
    return true;
}

// Needs no lower bound, as readTime builds its numbers from digits alone. Hour 24 is accepted with
// any minute up to 59.
bool timeInRange(int hour, int minute, int second) { return hour <= 24 && minute <= 59 && second <= 59; }

// Only a run of exactly two pads: 7 becomes "07" for "mm" but stays "7" for "m" and for longer
// runs.
std::string padded(int value, size_t run)
{
    std::string text = std::to_string(value);
    if (run == 2 && value < 10 && value >= 0)
        text.insert(0, 1, '0');
    return text;
}

// Replaces the runs of each letter, in the given order, by its value.
std::string replaceRuns(std::string text, const std::string& letters, int year, int month, int day, int hour,
                        int minute, int second)
{
    // Each letter makes its own pass over the text that earlier passes have changed. The inserted
    // values are digits except for 't', whose "am" or "pm" holds an m, so 't' must come after 'm'
    // in the list or the month pass would rewrite it. A listed letter inside a plain word of the
    // pattern is replaced as well.
    for (char letter : letters) {
        size_t at = 0;
        while ((at = text.find(letter, at)) != std::string::npos) {
            size_t run = 0;
            while (at + run < text.size() && text[at + run] == letter)
                ++run;
            std::string value;
            switch (letter) {
            case 'y': value = padded(run >= 3 ? year : year % 100, run); break;
            case 'm': value = padded(month, run); break;
            case 'd': value = padded(day, run); break;
            case 'H': value = padded(hour, run); break;
            case 'M': value = padded(minute, run); break;
            case 'h': value = padded(hour % 12 == 0 ? 12 : hour % 12, run); break;
            case 's': value = padded(second, run); break;
            case 't': value = std::string(hour < 12 ? "am" : "pm"); break;
            }
            text.replace(at, run, value);
            at += value.size();
        }
    }
    return text;
}

// The separator style applied to a fixed-point text (sign, digits, optional point and fraction).
std::string separated(const std::string& fixed, int style, bool percent)
{
    // Style 2 groups with points and is built apart; 0 groups with commas, 4 with apostrophes, and
    // the rest don't group. Style 3 writes a decimal comma: "-1234567.50" becomes "-1,234,567.50"
    // in style 0 and "-1234567,50" in style 3.
    if (style == 2)
        return getSeparate2FormatText(fixed, percent);
    const char* thousands = style == 0 ? "," : style == 4 ? "'" : "";
    const char point = style == 3 ? ',' : '.';
    size_t start = 0;
    std::string out;
    if (!fixed.empty() && (fixed[0] == '-' || fixed[0] == '+')) {
        out += fixed[0];
        start = 1;
    }
    const size_t dot = fixed.find('.');
    const std::string integer = fixed.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    for (size_t i = 0; i < integer.size(); ++i) {
        // Groups are counted from the right: in "1234567" separators go in where 6 and 3 digits
        // are left, and i > 0 keeps one from leading "123".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += thousands;
        out += integer[i];
    }
    if (dot != std::string::npos) {
        out += point;
        out += fixed.substr(dot + 1);
    }
    if (percent)
        out += "%";
    return out;
}

// Compares byte by byte, so a character stored as several bytes takes as many mask places, and a
// byte above 0x7E fits none of A, X, O and 9. Mask "A99-X" takes "B12-#"; other mask characters
// must match themselves.
bool maskMatches(const std::string& mask, const std::string& value)
{
    if (mask.size() != value.size())
        return false;
    for (size_t i = 0; i < mask.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        switch (mask[i]) {
        case 'A':
            if (!letter)
                return false;
            break;
        case 'X':
            if (c < 0x20 || c > 0x7E)
                return false;
            break;
        case 'O':
            if (!letter && !isDigit(static_cast<char>(c)))
                return false;
            break;
        case '9':
            if (!isDigit(static_cast<char>(c)))
                return false;
            break;
        default:
            if (mask[i] != value[i])
                return false;
        }
    }
    return true;
}

}  // namespace

// The calls are tried in a fixed order and the first kind that parses wins, wherever it stands in
// the script. A failed parse may leave values in the locals, but each branch reads only those its
// own successful parse has just filled.
VTQPDFFormFormat::VTQPDFFormFormat(std::string js_, std::string keystrokeJS_)
    : js(std::move(js_)), keystrokeJS(std::move(keystrokeJS_))
{
    const std::string& f = js;
    if (!f.empty()) {
        int d = 0, sep = 0, neg = 0, style = 0, n = 0;
        std::string text;
        bool front = false;
        if (findCall(f, "AFNumber_Format", [&](Scan& s) {
                return s.digits(&d) && s.comma() && s.digits(&sep) && s.comma() && s.digits(&neg) && s.comma() &&
                       s.digits(&style) && s.comma() && s.quoted(&text) && s.comma() && s.boolean(&front) &&
                       s.lit(");");
            })) {
            formatType = VTQ_FORMFORMAT_NUMBER;
            decimal = d;
            seperateStyl = sep;
            negetiveStyle = neg;
            moneySymbol = text;
            symbolPosition = front;
        } else if (findCall(f, "AFPercent_Format", [&](Scan& s) {
                       return s.digits(&d) && s.comma() && s.digits(&sep) && s.lit(");");
                   })) {
            formatType = VTQ_FORMFORMAT_PERCENT;
            decimal = d;
            seperateStyl = sep;
        } else if (findCall(f, "AFDate_FormatEx", [&](Scan& s) { return s.quoted(&text) && s.lit(");"); })) {
            formatType = VTQ_FORMFORMAT_DATE;
            dateFormat = text;
        } else if (findCall(f, "AFTime_Format", [&](Scan& s) {
                       // The range test is part of the parse, so an index with no entry counts as
                       // no match and the search goes on, instead of reading past the list.
                       return s.digits(&n) && s.lit(");") && n >= 0 && n < static_cast<int>(formTimeFormatVec.size());
                   })) {
            formatType = VTQ_FORMFORMAT_TIME;
            timeFormat_i = n;
            timeFormat = formTimeFormatVec[static_cast<size_t>(n)];
        } else if (findCall(f, "AFTime_FormatEx", [&](Scan& s) { return s.quoted(&text) && s.lit(");"); })) {
            formatType = VTQ_FORMFORMAT_TIME;
            timeFormat = text;
        } else if (findCall(f, "AFSpecial_Format", [&](Scan& s) { return s.digits(&n) && s.lit(");"); })) {
            formatType = VTQ_FORMFORMAT_SPECIAL;
            specialFormFormatType = n;
        } else {
            formatType = VTQ_FORMFORMAT_CUSTOM;
        }
    }
    // A mask is looked for only when the format script named no known call; a script classed as
    // custom above is reclassified here if a mask is found.
    if ((formatType == VTQ_FORMFORMAT_NONE || formatType == VTQ_FORMFORMAT_CUSTOM) && !keystrokeJS.empty()) {
        // AFSpecial_KeystrokeEx("(.*)"); the mask runs to the last "); on the call's line.
        const std::string head = "AFSpecial_KeystrokeEx(\"";
        const std::string& k = keystrokeJS;
        size_t lineEnd = std::string::npos, lastClose = std::string::npos, lineStart = 0;
        for (size_t at = k.find(head); at != std::string::npos; at = k.find(head, at + 1)) {
            if (lineEnd == std::string::npos || at > lineEnd || at < lineStart) {
                lineStart = at;
                lineEnd = k.find_first_of("\n\r", at);
                if (lineEnd == std::string::npos)
                    lineEnd = k.size();
                lastClose = lineEnd >= 3 ? k.rfind("\");", lineEnd - 3) : std::string::npos;
            }
            const size_t start = at + head.size();
            // The close must not lie before the end of the opening quote. For
            // AFSpecial_KeystrokeEx("A99"); at the start of the script, the mask begins at 23, the
            // close stands at 26, and the mask is A99.
            if (lastClose != std::string::npos && lastClose >= start) {
                formatType = VTQ_FORMFORMAT_SPECIAL;
                specialFormFormatType = 4;
                randMask = k.substr(start, lastClose - start);
                break;
            }
        }
    }
}

// Reads a date, with or without a clock time, in the order the pattern gives. `value` is a copy
// because the time is cut out of it before the date digits are collected. After a false return the
// outputs may hold defaults or part of a result, so callers use them only on true.
bool VTQPDFFormFormat::getDate(std::string value, int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    if (value.empty() || !year || !month || !day || !hour || !minute || !second)
        return false;
    *year = *month = *day = 1;
    *hour = *minute = *second = 0;

    // Time tokens: digits with colons, a colon taken only right after a digit.
    std::vector<std::string> timeTokens;
    for (size_t i = 0; i < value.size();) {
        if (!isDigit(value[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < value.size() && (isDigit(value[i]) || (value[i] == ':' && isDigit(value[i - 1]))))
            ++i;
        const std::string token = value.substr(start, i - start);
        const size_t colon = token.find(':');
        if (colon != std::string::npos && colon + 1 < token.size())
            timeTokens.push_back(token);
    }
    if (timeTokens.size() > 1)
        return false;
    if (timeTokens.size() == 1) {
        const std::string& token = timeTokens[0];
        std::vector<std::string> parts;
        size_t from = 0;
        while (true) {
            const size_t colon = token.find(':', from);
            parts.push_back(token.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
            if (colon == std::string::npos)
                break;
            from = colon + 1;
        }
        *hour = toInt(parts[0]);
        *minute = parts.size() > 1 ? toInt(parts[1]) : 0;
        const bool hasSecond = parts.size() > 2 && !parts[2].empty();
        *second = hasSecond ? toInt(parts[2]) : 0;
        if (*hour > 24 || *minute > 59 || (hasSecond && *second > 59))
            return false;
        // With the time left in, "2024-01-02 10:30" would yield its minutes as a fourth number and
        // exceed the three groups allowed.
        value.erase(value.find(token), token.size());
    }

    // The order of y, m and d in the pattern.
    std::string order;
    // "mm/dd/yyyy" gives "mdy". Case counts: the capital M of minutes is not taken as a month.
    for (char c : dateFormat)
        if ((c == 'y' || c == 'm' || c == 'd') && order.find(c) == std::string::npos)
            order += c;
    std::vector<std::string> groups;
    for (size_t i = 0; i < value.size();) {
        if (!isDigit(value[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < value.size() && isDigit(value[i]))
            ++i;
        if (i + 1 < value.size() && value[i] == ':' && isDigit(value[i + 1]))
            continue;
        groups.push_back(value.substr(start, i - start));
    }
    if (groups.size() < 2 || groups.size() > 3 || groups.size() > order.size())
        return false;
    // The day starts at -1 to tell a missing day from a typed 0. "3/2024" under "mm/yyyy" has no
    // day, skips the day check and returns day 1, while a typed 0 fails it. A missing month stays
    // 0 and is rejected.
    int y = 0, m = 0, d = -1;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int v = toInt(groups[g]);
        if (order[g] == 'y')
            y = v;
        else if (order[g] == 'm')
            m = v;
        else
            d = v;
    }
    if (!checkDate(y, m))
        return false;
    if (d != -1 && !checkDate(y, m, d))
        return false;
    *year = y;
    *month = m;
    *day = d == -1 ? 1 : d;
    return true;
}

std::string VTQPDFFormFormat::getFormatedText(std::string value)
{
    if (value.empty())
        return value;
    switch (formatType) {
    case VTQ_FORMFORMAT_NUMBER: {
        if (!isNumberText(value))
            return value;
        const bool negative = value[0] == '-';
        const size_t dot = value.find('.');
        std::string fixed = value.substr(0, dot);
        // Digits beyond the wanted ones are cut, not rounded: 1.999 with two decimals gives 1.99.
        // With no decimals wanted, the point and the fraction go altogether.
        if (decimal >= 1) {
            std::string fraction = dot == std::string::npos ? std::string() : value.substr(dot + 1);
            const size_t want = static_cast<size_t>(decimal);
            if (fraction.size() < want)
                fraction.append(dot == std::string::npos ? want - fraction.size()
                                                          : std::min<size_t>(10, want - fraction.size()),
                                '0');
            fixed += '.';
            fixed += fraction.substr(0, want);
        }
        std::string text = separated(fixed, seperateStyl, false);
        // The minus goes before the symbol is added, while it is still the first character. With
        // negative style 2, two decimals, commas and "$" in front, -1234.5 passes through
        // -1,234.50 and 1,234.50 to ($ 1,234.50).
        if (negetiveStyle > 0 && !text.empty() && text[0] == '-')
            text.erase(0, 1);
        if (!moneySymbol.empty())
            text = symbolPosition ? moneySymbol + " " + text : text + " " + moneySymbol;
        if ((negetiveStyle & 2) && negative)
            text = "(" + text + ")";
        return text;
    }
    case VTQ_FORMFORMAT_PERCENT: {
        if (!isNumberText(value))
            return value;
        // Multiplies by 100 by moving two digits across the point. For 0.1234 with one decimal,
        // the integer "0" becomes "012" and then "12", the fraction starts with "34", and the
        // result is "12.3%".
        std::string sign;
        std::string digits = value;
        if (digits[0] == '-' || digits[0] == '+') {
            sign = digits.substr(0, 1);
            digits.erase(0, 1);
        }
        const size_t dot = digits.find('.');
        std::string integer = digits.substr(0, dot);
        std::string fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
        // The zeros guarantee the two digits to be moved, so 5 gives 500%, and fill further
        // decimals after that.
        fraction.append(10, '0');
        fraction.append(2, '0');
        integer += fraction.substr(0, 2);
        fraction.erase(0, 2);
        // Leading zeros go; one stays before the point.
        const size_t first = integer.find_first_not_of('0');
        integer = first == std::string::npos ? "0" : integer.substr(first);
        std::string fixed = sign + integer;
        if (decimal > 0) {
            fixed += '.';
            fixed += fraction.substr(0, static_cast<size_t>(decimal));
        }
        return separated(fixed, seperateStyl, true);
    }
    case VTQ_FORMFORMAT_DATE: {
        int y, m, d, h, mi, s;
        if (!getDate(value, &y, &m, &d, &h, &mi, &s))
            return value;
        return replaceRuns(dateFormat, "ymdHMhst", y, m, d, h, mi, s);
    }
    case VTQ_FORMFORMAT_TIME: {
        int h = 0, m = 0, s = 0;
        bool hasSecond = false;
        if (!readTime(value, &h, &m, &s, &hasSecond) || !timeInRange(h, m, s))
            return value;
        // No date letters are listed, so the three 1s are not used and a small m in the pattern
        // stays as text.
        return replaceRuns(timeFormat, "HMhst", 1, 1, 1, h, m, s);
    }
    case VTQ_FORMFORMAT_SPECIAL: {
        // The check fixes the length first, so the cuts below land inside the value: type 1 turns
        // the nine digits 123456789 into 12345-6789.
        if (!validateFormFormat(value))
            return value;
        switch (specialFormFormatType) {
        case 1: return value.substr(0, 5) + "-" + value.substr(5);
        case 2: return value.substr(0, 3) + "-" + value.substr(3);
        case 3: {
            std::string text = value.substr(0, 3) + "-" + value.substr(3);
            return text.substr(0, text.size() - 2) + "-" + text.substr(text.size() - 2);
        }
        default: return value;
        }
    }
    default:
        return value;
    }
}

// Formats without a rule here accept everything. An empty value fails as a number, though
// getFormatedText returns it unchanged before any check.
bool VTQPDFFormFormat::validateFormFormat(std::string value)
{
    switch (formatType) {
    case VTQ_FORMFORMAT_NUMBER:
    case VTQ_FORMFORMAT_PERCENT:
        return isNumberText(value);
    case VTQ_FORMFORMAT_DATE: {
        int y, m, d, h, mi, s;
        return getDate(value, &y, &m, &d, &h, &mi, &s);
    }
    case VTQ_FORMFORMAT_TIME: {
        int h = 0, m = 0, s = 0;
        bool hasSecond = false;
        return readTime(value, &h, &m, &s, &hasSecond) && timeInRange(h, m, s);
    }
    case VTQ_FORMFORMAT_SPECIAL:
        switch (specialFormFormatType) {
        case 0: return allDigits(value, 5);
        case 1:
        case 3: return allDigits(value, 9);
        case 2: return allDigits(value, 10);
        case 4: return maskMatches(randMask, value);
        default: return true;
        }
    default:
        return true;
    }
}

void VTQPDFFormFormat::print() const
{
    switch (formatType) {
    case VTQ_FORMFORMAT_NUMBER:
        std::printf("Number Format:\ndecimal=%d\nseperateStyl=%d\nnegetiveStyle=%d\nmoneySymbol=%s\nsymbolPosition=%d\n",
                    decimal, seperateStyl, negetiveStyle, moneySymbol.c_str(), symbolPosition ? 1 : 0);
        break;
    case VTQ_FORMFORMAT_PERCENT:
        std::printf("Percent Format:\ndecimal=%d\nseperateStyl=%d\n", decimal, seperateStyl);
        break;
    case VTQ_FORMFORMAT_DATE: std::printf("Date Format:\ndateFormat=%s\n", dateFormat.c_str()); break;
    case VTQ_FORMFORMAT_TIME:
        std::printf("Time Format:\ntimeFormat=%s\ntimeFormat_i=%d\n", timeFormat.c_str(), timeFormat_i);
        break;
    case VTQ_FORMFORMAT_SPECIAL:
        std::printf("Special Format:\nspecialFormFormatType=%d\nrandMask=%s\n", specialFormFormatType, randMask.c_str());
        break;
    default: return;
    }
    std::fflush(stdout);
}

std::string getSeparate2FormatText(std::string text, bool percent)
{
    const size_t dot = text.find('.');
    std::string integer = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    std::string out;
    if (!integer.empty() && (integer[0] == '-' || integer[0] == '+')) {
        out += integer[0];
        integer.erase(0, 1);
    }
    const size_t lead = integer.size() % 3;
    out += integer.substr(0, lead);
    for (size_t i = lead; i < integer.size(); i += 3) {
        if (i > 0)
            out += ".";
        out += integer.substr(i, 3);
    }
    if (!fraction.empty())
        out += "," + fraction;
    if (percent)
        out += "%";
    return out;
}

bool checkTime(int hour, int minute) { return hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59; }
bool checkTime(int hour, int minute, int second) { return checkTime(hour, minute) && second >= 0 && second <= 59; }
bool checkDate(int, int month) { return month >= 1 && month <= 12; }
bool checkDate(int year, int month, int day)
{
    // The month is checked first because it indexes the table at the end.
    if (!checkDate(year, month) || day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 isn't. Year 0, which getDate passes when no year was
    // typed, counts as leap, so 29 February is accepted.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}
