/*
 * Turns hex text into QColor and back, compares colours with a tolerance, and packs them into
 * tagged bytes. Both zq_color forms read their number through readHex and differ in trimming and
 * alpha. Malformed hex is not reported: it reads as 0 and so becomes black. Archiving does report
 * failure, by returning no value. The functions share no mutable state.
 */
#include "tools/ZQColorText.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <cstdint>

namespace ZQColorText {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// An unsigned 64-bit hexadecimal number with an optional "+"; "-" only before zeros. Anything
// else, or a value past 64 bits, is 0.
uint64_t readHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return 0;
    uint64_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        // A set bit in the top four would be lost by the shift below. Sixteen significant digits
        // fit, a seventeenth does not, and leading zeros do not count.
        if (value > (UINT64_MAX >> 4))
            return 0;
        value = (value << 4) | uint64_t(digit);
    }
    return negative && value != 0 ? 0 : value;
}

QColor rgb(uint64_t value, double alpha)
{
    // The masks drop everything above 24 bits: 0x4982E6 splits into 73, 130 and 230.
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                            float((value & 0xFF) / 255.0), float(alpha));
}

long component(double value)
{
    return std::lround(double(float(value) * 255.0f));
}

}  // namespace

QColor zq_color(const QString& hexString, float alpha)
{
    QString text = hexString.trimmed();
    if (text.startsWith(u'#'))
        text = text.mid(1).trimmed();
    const uint64_t value = readHex(text);
    // The length is taken after trimming and without the "#". "#FA1E5D80" has alpha 128 of 255 and
    // ignores the argument; "FFF" is not widened and reads as 0x000FFF, red 0, green 15, blue 255.
    if (text.size() == 8)
        return QColor::fromRgbF(float(((value >> 24) & 0xFF) / 255.0), float(((value >> 16) & 0xFF) / 255.0),
                                float(((value >> 8) & 0xFF) / 255.0), float((value & 0xFF) / 255.0));
    return rgb(value, double(alpha));
}

QColor zq_color(const QString& hexString)
{
    QStringView text(hexString);
    if (text.startsWith(u'#'))
        text = text.mid(1);
    // Eight digits get no special treatment here: "#FA1E5D80" keeps 1E5D80 and loses FA.
    return rgb(readHex(text), 1.0);
}

QString toHexString(const QColor& color, bool includeAlpha)
{
    if (!color.isValid())
        return includeAlpha ? QStringLiteral("#00000000") : QStringLiteral("#000000");
    // Converts colours held in another model, such as HSV, before their channels are read.
    const QColor c = color.toRgb();
    QString text = QStringLiteral("#%1%2%3")
                       .arg(component(c.redF()), 2, 16, QLatin1Char('0'))
                       .arg(component(c.greenF()), 2, 16, QLatin1Char('0'))
                       .arg(component(c.blueF()), 2, 16, QLatin1Char('0'));
    if (includeAlpha)
        text += QStringLiteral("%1").arg(component(c.alphaF()), 2, 16, QLatin1Char('0'));
    return text.toUpper();
}

std::array<double, 4> zq_rgbaComponents(const QColor& color)
{
    if (!color.isValid())
        return {0, 0, 0, 0};
    const QColor c = color.toRgb();
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

bool zq_colorsMatch(const QColor& a, const QColor& b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const auto x = zq_rgbaComponents(a), y = zq_rgbaComponents(b);
    // QColor keeps RGB channels in 16 bits, so the tolerance absorbs a few steps of 1/65535, while
    // one 8-bit step, about 0.0039, counts as different.
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(x[i] - y[i]) > 0.0001)
            return false;
    return true;
}

namespace {
// A tag in front of the colour, so that other bytes are not read as one.
constexpr quint32 kArchiveTag = 0x5A51434C;  // "ZQCL"
}  // namespace

std::optional<QByteArray> zq_archivedData(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Fixes the byte layout whatever Qt runs; zq_unarchivedColor must set the same version.
    out.setVersion(QDataStream::Qt_6_0);
    out << kArchiveTag << color;
    return data;
}

std::optional<QColor> zq_unarchivedColor(const QByteArray& data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0;
    QColor color;
    in >> tag >> color;
    // Truncated data fails the status check, foreign data the tag check.
    if (in.status() != QDataStream::Ok || tag != kArchiveTag || !color.isValid())
        return std::nullopt;
    return color;
}

}  // namespace ZQColorText
