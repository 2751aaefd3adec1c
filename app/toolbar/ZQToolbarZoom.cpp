#include "toolbar/ZQToolbarZoom.h"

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
    if (i < n && text.at(i) == u'.') {
        qsizetype after = i + 1;
        qsizetype fraction = 0;
        while (digitAt(after)) {
            ++after;
            ++fraction;
        }
        if (digits + fraction > 0)
            i = after;
        digits += fraction;
    }
    if (digits == 0)
        return 0.0f;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype at = i + 1;
        if (at < n && (text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        if (digitAt(at)) {
            while (digitAt(at))
                ++at;
            i = at;
        }
    }
    bool ok = false;
    const float value = text.mid(start, i - start).toFloat(&ok);
    return ok ? value : 0.0f;
}

float fieldScale(const QString& text)
{
    return leadingFloat(text) / 100.0f;
}

namespace {
enum class Band { low, middle, high, other };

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
    return QString::asprintf("%.0f", scale * 100.0) + QLatin1Char('%');
}

}  // namespace ZQToolbarZoom
