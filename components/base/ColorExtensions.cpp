/*
 * Turns hex text into a QColor and back, makes random opaque colours and reads out a colour's
 * components. The four single-component getters all index the array from getRGBAComponents, so its
 * rule for invalid colours and other spaces holds for them too.
 */
#include "ColorExtensions.h"

#include <QRandomGenerator>

#include <cmath>

namespace ColorExtensions {

QColor w_initWithHex(const QString& hex, float alpha)
{
    QString text = hex.trimmed();
    if (text.startsWith('#'))
        text = text.mid(1).trimmed();
    QString digits = text.startsWith('+') ? text.mid(1) : text;
    bool ok = false;
    // Sixteen digits starting 8 to F do not fit in 63 bits: read as no number.
    qulonglong value = digits.isEmpty() ? 0 : digits.toULongLong(&ok, 16);
    if (!ok || value > 0x7fffffffffffffffULL)
        value = 0;
    qreal r, g, b, a;
    // Eight characters carry their own alpha and the argument is ignored: "#FF000080" gives red 1
    // and alpha 128/255. Any other length uses the low 24 bits, so "#F00" is 0x000F00, a dark
    // green, not red.
    if (text.size() == 8) {
        r = ((value >> 24) & 0xff) / 255.0;
        g = ((value >> 16) & 0xff) / 255.0;
        b = ((value >> 8) & 0xff) / 255.0;
        a = (value & 0xff) / 255.0;
    } else {
        r = ((value >> 16) & 0xff) / 255.0;
        g = ((value >> 8) & 0xff) / 255.0;
        b = (value & 0xff) / 255.0;
        // Clamped because fromRgbF returns an invalid colour for an alpha outside 0 to 1.
        a = qBound<qreal>(0, alpha, 1);
    }
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QString colorToHexString(const QColor& color, bool alpha)
{
    if (!color.isValid())
        return alpha ? QStringLiteral("#00000000") : QStringLiteral("#000000");
    const QColor rgb = color.toRgb();
    // Rounds to the nearest byte, so 0.5 becomes 127.5 and then 128, written "80".
    auto byte = [](float v) { return long(std::lround(v * 255.0f)); };
    const long r = byte(float(rgb.redF())), g = byte(float(rgb.greenF())), b = byte(float(rgb.blueF())),
               a = byte(float(rgb.alphaF()));
    if (alpha)
        return QString::asprintf("#%02lX%02lX%02lX%02lX", r, g, b, a);
    return QString::asprintf("#%02lX%02lX%02lX", r, g, b);
}

QColor randomColor()
{
    // bounded(256) excludes 256, so each channel is a whole byte from 0 to 255.
    auto* random = QRandomGenerator::global();
    return QColor::fromRgbF(random->bounded(256) / 255.0f, random->bounded(256) / 255.0f,
                            random->bounded(256) / 255.0f, 1.0f);
}

std::array<qreal, 4> getRGBAComponents(const QColor& color, ColorSpace space)
{
    // Callers cannot tell this result from fully transparent black.
    if (!color.isValid() || space != ColorSpace::sRGB)
        return {0, 0, 0, 0};
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

qreal getRedComponent(const QColor& color, ColorSpace space) { return getRGBAComponents(color, space)[0]; }
qreal getGreenComponent(const QColor& color, ColorSpace space) { return getRGBAComponents(color, space)[1]; }
qreal getBlueComponent(const QColor& color, ColorSpace space) { return getRGBAComponents(color, space)[2]; }
qreal getAlphaComponent(const QColor& color, ColorSpace space) { return getRGBAComponents(color, space)[3]; }

}  // namespace ColorExtensions
