#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

// Small text operations on strings.
namespace ZQStringExtensions {

// The display name of an annotation type string ("Square" shows as "Rectangle") in the in-app
// language; a string the table lacks is looked up as it is. Letter case counts.
QString typeName(const QString& type);
// A backslash before every character of the set; the FDF writer passes "(", ")" and "\".
QString backslashEscaped(const QString& text, const QSet<QChar>& characters);
// The date as "yyyyMMddHHmmss" followed by a random whole number from 1 to 1000; `now` stands for
// the clock.
QString makeTimestampFileName(const std::optional<QDateTime>& now = std::nullopt);

}  // namespace ZQStringExtensions
