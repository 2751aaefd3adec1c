#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class ComponentTextarea;

// Small text helpers the annotation list's rows share.
namespace ZQAnnotationListText {
// The theme font and colour on a label.
void style(QLabel* label, const QString& fontKey, const QString& colorKey);
// The list's time text of a date in the user's locale: its time when it is `now`'s day (today by
// default), else its date and time; empty without a date.
QString timeText(const std::optional<QDateTime>& date, const std::optional<QDateTime>& now = std::nullopt);
// The height the text area's text takes at its width (0 without layout).
double usedTextHeight(ComponentTextarea* textarea);
// The text for a state value ("Marked" ... "Error"), in the app's language; none for others.
std::optional<QString> annotStateDisplayName(int64_t state);
}  // namespace ZQAnnotationListText
