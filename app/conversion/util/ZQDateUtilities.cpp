/*
 * Patterns are read and written through a default-constructed QLocale, so month and day names
 * follow the application's default locale; an invalid date never counts as today.
 */
#include "conversion/util/ZQDateUtilities.h"

#include <QLocale>

bool ZQDateUtilities::isToday(const QDateTime& date)
{
    return date.isValid() && date.toLocalTime().date() == QDate::currentDate();
}

QDateTime ZQDateUtilities::dateFromString(const QString& text, const QString& format)
{
    const QDateTime date = QLocale().toDateTime(text, format);
    return date.isValid() ? date : QDateTime::currentDateTime();
}

QString ZQDateUtilities::stringFromDate(const QDateTime& date, const QString& format)
{
    return QLocale().toString(date, format);
}
