#pragma once

#include <QDateTime>
#include <QString>

// Dates: the today test, and reading and writing a date with an explicit pattern
// ("yyyy-MM-dd HH:mm:ss") in the user's locale.
namespace ZQDateUtilities {

// The date lies on the current day, in local time.
bool isToday(const QDateTime& date);
// The date the text denotes under the pattern; the current moment when it does not parse.
QDateTime dateFromString(const QString& text, const QString& format);
QString stringFromDate(const QDateTime& date, const QString& format);

}  // namespace ZQDateUtilities
