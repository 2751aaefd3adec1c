/*
 * Answers questions about a font from Qt's metrics and font matching, and offers a fixed table of
 * families and faces. The face lookup for a font reads that table, so changing the table changes
 * both results.
 */
#include "tools/extensions/ZQFontExtensions.h"

#include <QFontInfo>
#include <QFontMetricsF>

namespace ZQFontExtensions {

double defaultViewLineHeight(const QFont& font)
{
    // Line spacing is the font's height plus its leading, the distance from one baseline to the
    // next.
    return QFontMetricsF(font).lineSpacing();
}

std::optional<QString> style(const QFont& font)
{
    // A face asked for by name, else the face the font matched on this desktop.
    const QString face = font.styleName().isEmpty() ? QFontInfo(font).styleName() : font.styleName();
    if (face.isEmpty())
        return std::nullopt;
    return face;
}

QList<QPair<QString, QStringList>> zq_supportFonts()
{
    const QStringList oblique = {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Bold Oblique"),
                                 QStringLiteral("Oblique")};
    // Times has its own face names: "Roman" and "Italic" stand where the others have "Regular" and
    // "Oblique".
    return {{QStringLiteral("Courier"), oblique},
            {QStringLiteral("Helvetica"), oblique},
            {QStringLiteral("Times"),
             {QStringLiteral("Roman"), QStringLiteral("Bold"), QStringLiteral("Bold Italic"), QStringLiteral("Italic")}}};
}

QStringList zq_styles(const QFont& font)
{
    for (const auto& [family, faces] : zq_supportFonts())
        if (family == font.family())
            return faces;
    return {};
}

}  // namespace ZQFontExtensions
