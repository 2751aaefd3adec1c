/*
 * Converts numbers to text and back in two conventions: the fixed "C" form and the user's locale.
 * The C side switches the calling thread's locale around a printf call and puts it back; the user
 * side goes through QLocale without group separators. Trimming and rounding build on the text made
 * by these two.
 */
#include "tools/ZQLocalNumbers.h"

#include <QLocale>
#include <QStringList>

#include <clocale>
#include <cmath>
#include <cstdio>

namespace {

QLocale userLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

locale_t cNumericLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

QString cNumberText(double value, int decimals)
{
    // The largest double has 309 digits; with sign, point and terminator that leaves room for 72
    // decimals, and snprintf cuts off anything longer.
    char buffer[384];
    const locale_t previous = uselocale(cNumericLocale());
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    uselocale(previous);
    return QString::fromLatin1(buffer);
}

double cRounded(double value, int decimals)
{
    // Rounds by way of the text: 1.256 at two decimals becomes "1.26" and then 1.26.
    return QLocale::c().toDouble(cNumberText(value, decimals));
}

QString localNumberText(double value, int decimals)
{
    return userLocale().toString(value, 'f', decimals);
}

QString localNumberTextTrimmed(double value, int decimals)
{
    QString text = localNumberText(value, decimals);
    const QString point = userLocale().decimalPoint();
    const qsizetype at = text.indexOf(point);
    // Without a decimal point the zeros belong to the number: "100" must not become "1".
    if (at < 0)
        return text;
    const QString zero = userLocale().zeroDigit();
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

std::optional<double> localNumberFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // Text such as "inf" or "nan" may convert but is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString localNumberCharacters()
{
    QString characters = QStringLiteral("0123456789.");
    const QLocale locale;
    QStringList extras{locale.decimalPoint()};
    for (int digit = 0; digit < 10; ++digit)
        extras << locale.toString(digit);
    for (const QString& extra : extras)
        if (!characters.contains(extra))
            characters += extra;
    return characters;
}
