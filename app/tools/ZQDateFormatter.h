#pragma once

#include <QDateTime>
#include <QString>

// Dates written as the stamp windows, the custom stamp editor and fill-and-sign show them:
// Unicode date patterns ("yyy-MM-dd HH:mm:ss", "EEEE") and the locale's date and time styles,
// formatted by ICU in the local time zone. Qt's own pattern language reads several of these
// letters differently, so nothing here goes through QDateTime::toString.
//
// The locale is a POSIX name as LC_ALL carries it ("C", "de_DE.UTF-8"); empty is the process's
// locale from the environment.
class ZQDateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    static QString stringFromDate(const QDateTime& date, const QString& pattern, const QString& locale = QString());
    static QString stringFromDate(const QDateTime& date, Style dateStyle, Style timeStyle,
                                  const QString& locale = QString());
};
