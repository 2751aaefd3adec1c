/*
 * Converts text to hexadecimal digits and back, one UTF-16 unit at a time, on top of number and
 * single-digit conversions. Encoding goes through hexStringWithValue and decoding through
 * valueWithHexString. Since baseString reads fixed pairs, the round trip holds for units below
 * 0x100: "A" becomes "41" and then "A" again.
 */
#include "brush/HexString.h"

#include <algorithm>

namespace zqdraw::hex {

QString hexString(const QString& text)
{
    QString out;
    for (QChar unit : text) {
        // A line feed, 0x0A, gives the single digit "A" and is padded to "0A"; without the padding
        // the later pairs would shift.
        const QString digits = hexStringWithValue(unit.unicode());
        if (digits.size() == 1)
            out += QLatin1Char('0');
        out += digits;
    }
    return out;
}

QString baseString(const QString& hex)
{
    QString out;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        out += QChar(char16_t(valueWithHexString(hex.mid(i, 2))));
    return out;
}

int64_t valueWithHexString(const QString& hex)
{
    int64_t value = 0;
    // A character that is no hexadecimal digit counts as 0, so "1G" gives 16.
    for (QChar c : hex)
        value = value * 16 + valueWithHexChar(QString(c));
    return value;
}

QString hexStringWithValue(int64_t value)
{
    if (value <= 0)
        return QStringLiteral("0");
    QString out;
    // The lowest four bits come out first, hence prepend: 0x1F yields "F", then "1F".
    for (uint64_t rest = uint64_t(value); rest != 0; rest >>= 4)
        out.prepend(hexCharWithValue(int64_t(rest & 0xF)));
    return out;
}

int64_t valueWithHexChar(const QString& digit)
{
    if (digit.size() != 1)
        return 0;
    const char16_t c = digit.at(0).unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

QString hexCharWithValue(int64_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    return QString(QLatin1Char(digits[std::clamp<int64_t>(value, 0, 15)]));
}

}  // namespace zqdraw::hex
