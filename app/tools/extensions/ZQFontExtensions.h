#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What the app adds to fonts: the line height a text view gives them, their face name, and the
// three families of the PDF standard fonts with their faces.
namespace ZQFontExtensions {

double defaultViewLineHeight(const QFont& font);
// The font's face (style) name; none when it has none.
std::optional<QString> style(const QFont& font);
// "Courier", "Helvetica" and "Times" with their four faces each, made afresh on each call.
QList<QPair<QString, QStringList>> zq_supportFonts();
// The faces of the font's family in that list; empty for any other family (compared exactly).
QStringList zq_styles(const QFont& font);

}  // namespace ZQFontExtensions
