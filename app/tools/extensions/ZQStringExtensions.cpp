/*
 * Turns annotation types into display names, escapes text and makes file names from the time. The
 * functions share no state, apart from a constant name table built on first use.
 */
#include "tools/extensions/ZQStringExtensions.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QHash>
#include <QLocale>
#include <QRandomGenerator>

namespace ZQStringExtensions {

QString typeName(const QString& type)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("FreeText"), QStringLiteral("Text")},
        {QStringLiteral("Note"), QStringLiteral("Anchored Note")},
        {QStringLiteral("Circle"), QStringLiteral("Circle")},
        {QStringLiteral("Square"), QStringLiteral("Rectangle")},
        {QStringLiteral("Highlight"), QStringLiteral("Highlight")},
        {QStringLiteral("Underline"), QStringLiteral("Underline")},
        {QStringLiteral("Strikeout"), QStringLiteral("Strikethrough")},
        {QStringLiteral("Arrow"), QStringLiteral("Arrow")},
        {QStringLiteral("Line"), QStringLiteral("Line")},
        {QStringLiteral("Freehand"), QStringLiteral("Freehand")},
        {QStringLiteral("Stamp"), QStringLiteral("Stamp")},
    };
    // The table gives a key for the translation, not the final text, so "Square" is looked up as
    // "Rectangle".
    return appLocalizedString(keys.value(type, type), QStringLiteral("Description for export"));
}

QString backslashEscaped(const QString& text, const QSet<QChar>& characters)
{
    QString escaped;
    // The extra 8 leaves room for a few backslashes; more just make the string grow.
    escaped.reserve(text.size() + 8);
    for (QChar c : text) {
        if (characters.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString makeTimestampFileName(const std::optional<QDateTime>& now)
{
    // The C locale keeps the digits 0-9 whatever the user's language.
    const QString date = QLocale::c().toString(now.value_or(QDateTime::currentDateTime()), QStringLiteral("yyyyMMddHHmmss"));
    // The upper bound is exclusive, so 1001 gives at most 1000; the number is not padded.
    return date + QString::number(QRandomGenerator::system()->bounded(1, 1001));
}

}  // namespace ZQStringExtensions
