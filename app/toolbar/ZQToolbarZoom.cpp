/*
 * Converts between the zoom field's text and a scale, and steps that scale up or down. fieldScale
 * reads the text through leadingFloat, reducedScale and addedScale pick their step from the band
 * that bandOf finds, and scaleText turns a scale back into a percentage.
 */
#include "toolbar/ZQToolbarZoom.h"

#include "tools/ZQLocalNumbers.h"

#include <QLocale>

namespace ZQToolbarZoom {

float leadingFloat(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    const auto digitAt = [&](qsizetype at) { return at < n && text.at(at) >= u'0' && text.at(at) <= u'9'; };
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (digitAt(i)) {
        ++i;
        ++digits;
    }
    // The point is "." or the user's locale's ("12,5%" under German).
    const QString localPoint = QLocale().decimalPoint();
    // Holds the length of the decimal point found here, or 0 when there is none.
    const qsizetype point = i < n && text.at(i) == u'.'                          ? 1
                            : QStringView(text).mid(i).startsWith(localPoint) ? localPoint.size()
                                                                               : 0;
    if (point > 0) {
        qsizetype after = i + point;
        qsizetype fraction = 0;
        while (digitAt(after)) {
            ++after;
            ++fraction;
        }
        // A point counts only with a digit on either side: "5." and ".5" are read, a lone "."
        // gives 0.
        if (digits + fraction > 0)
            i = after;
        digits += fraction;
    }
    if (digits == 0)
        return 0.0f;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // "1e2" reads as 100, but "12e" stops before the letter and reads as 12.
        qsizetype at = i + 1;
        if (at < n && (text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        if (digitAt(at)) {
            while (digitAt(at))
                ++at;
            i = at;
        }
    }
    // toFloat knows only the C locale's point, so "12,5" must become "12.5" first. A number too
    // large for a float fails and gives 0.
    QString number = text.mid(start, i - start);
    if (point > 0)
        number.replace(localPoint, QStringLiteral("."));
    bool ok = false;
    const float value = number.toFloat(&ok);
    return ok ? value : 0.0f;
}

float fieldScale(const QString& text)
{
    return leadingFloat(text) / 100.0f;
}

namespace {
enum class Band { low, middle, high, other };

// The order matters at 0.25, which fits two bands and is taken as low. Negative values, those
// above 10 and those between 3 and 3.1 are other; 310% is too, since 3.1 in single precision lies
// just below the double 3.1.
Band bandOf(float v)
{
    if (v >= 0.0f && v <= 0.25f)
        return Band::low;
    if (v >= 0.25f && v <= 3.0f)
        return Band::middle;
    if (v <= 10.0f && double(v) >= 3.1)
        return Band::high;
    return Band::other;
}
}  // namespace

// The steps don't always undo addedScale: 300% goes up to 325%, which is in the high band and
// comes down to 285%.
double reducedScale(float v)
{
    const double d = v;
    switch (bandOf(v)) {
    case Band::low:
        return 0.0;
    case Band::middle:
        return d - 0.25;
    case Band::high:
        return d - 0.4;
    case Band::other:
        break;
    }
    return d - 1.0;
}

double addedScale(float v)
{
    const double d = v;
    switch (bandOf(v)) {
    case Band::low:
    case Band::middle:
        return d + 0.25;
    case Band::high:
        return d + 0.4;
    case Band::other:
        break;
    }
    return d + 1.0;
}

QString scaleText(double scale)
{
    return localNumberText(scale * 100.0, 0) + QLatin1Char('%');
}

}  // namespace ZQToolbarZoom
