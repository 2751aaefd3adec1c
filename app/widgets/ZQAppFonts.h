#pragma once

#include <QFont>
#include <QString>

// The app's text fonts by name and weight at a size (at least 1), falling back to the system
// font. The "SFProText-" faces are Inter's of the same weight; the "Ubuntu-" names are the
// system font's family at that weight.
namespace ZQAppFonts {

// A face by its PostScript name; the system font at the size for a name no installed family has.
QFont fontNamed(const QString& postScriptName, qreal size);

inline QFont SFProTextRegularFont(qreal size) { return fontNamed(QStringLiteral("SFProText-Regular"), size); }
inline QFont SFProTextSemiboldFont(qreal size) { return fontNamed(QStringLiteral("SFProText-Semibold"), size); }
inline QFont SFProTextBoldFont(qreal size) { return fontNamed(QStringLiteral("SFProText-Bold"), size); }
inline QFont SFProTextHeavyFont(qreal size) { return fontNamed(QStringLiteral("SFProText-Heavy"), size); }
inline QFont SFMediumFontWithSize(qreal size) { return fontNamed(QStringLiteral("SFProText-Medium"), size); }
inline QFont UbuntuMediumFontWithSize(qreal size) { return fontNamed(QStringLiteral("Ubuntu-Medium"), size); }
inline QFont UbuntuBoldFontWithSize(qreal size) { return fontNamed(QStringLiteral("Ubuntu-Bold"), size); }
inline QFont UbuntuRegularFontWithSize(qreal size) { return fontNamed(QStringLiteral("Ubuntu-Regular"), size); }

}  // namespace ZQAppFonts
