/*
 * Turns a font name and size from the theme into a QFont by looking the name up in a fixed table,
 * with the system font as the fallback.
 */
#include "ZQAppFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <cmath>

namespace {

struct Face {
    const char* name;
    const char* family;  // null: the system font's family
    QFont::Weight weight;
};

constexpr std::array<Face, 8> kFaces = {{
    {"SFProText-Bold", "Inter", QFont::Bold},
    {"SFProText-Heavy", "Inter", QFont::Black},
    {"SFProText-Medium", "Inter", QFont::Medium},
    {"SFProText-Regular", "Inter", QFont::Normal},
    {"SFProText-Semibold", "Inter", QFont::DemiBold},
    {"Ubuntu-Bold", nullptr, QFont::Bold},
    {"Ubuntu-Medium", nullptr, QFont::Medium},
    {"Ubuntu-Regular", nullptr, QFont::Normal},
}};

QFont systemFont(int pixels)
{
    // The application's font can be asked for only while a QGuiApplication exists.
    QFont font = qGuiApp ? QGuiApplication::font() : QFont();
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

// Sizes are rounded to whole pixels, 12.5 to 13, and those below 1 become 1, since a pixel size
// must be positive. Names must match exactly, case included.
QFont ZQAppFonts::fontNamed(const QString& postScriptName, qreal size)
{
    // The theme's sizes are points of a 72-per-inch screen: one logical pixel each.
    const int pixels = std::max(1, static_cast<int>(std::lround(std::max<qreal>(size, 1))));
    for (const Face& face : kFaces) {
        if (postScriptName != QLatin1String(face.name))
            continue;
        if (!face.family) {
            QFont font = systemFont(pixels);
            font.setWeight(face.weight);
            return font;
        }
        const QString family = QString::fromLatin1(face.family);
        // Without this check Qt would quietly substitute a family of its own choosing for a
        // missing one.
        if (!QFontDatabase::families().contains(family))
            return systemFont(pixels);
        QFont font(family);
        font.setWeight(face.weight);
        font.setPixelSize(pixels);
        return font;
    }
    return systemFont(pixels);
}
