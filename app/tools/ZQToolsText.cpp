// The toolbox's text operations: page-range names, page lists, typed-text checks, time stamps.
#include "tools/ZQTools.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQPageRangeTools.h"

#include <QLocale>
#include <QRegularExpression>

QString ZQTools::pageRangeTypeStringWithPageRange(int64_t pageRange)
{
    // A raw value that maps to no range type gives an empty optional, and the caller then gets an
    // empty string.
    const std::optional<ZQPageRange> range = zqPageRangeFromRawValue(pageRange);
    return range ? zqPageRangeDisplayText(*range) : QString();
}

QString ZQTools::pageRangePlaceholderString()
{
    return appLocalizedString(QStringLiteral("e.g. 1,3-5,10"));
}

QString ZQTools::parseIndexsWithIndexs(const QList<int64_t>& indexes)
{
    return zqPageListText(indexes);
}

QString ZQTools::parseIndexSetWithIndexSet(const std::set<int64_t>& indexes)
{
    return ZQNTools::parseIndexSetWithIndexSet(indexes);
}

bool ZQTools::isValidEmail(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return false;
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(*text).hasMatch();
}

bool ZQTools::isValidVerificationCode(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return false;
    // Six ASCII digits and nothing else: the whole text is anchored (a "$" would let a final line
    // feed through), and without Unicode properties \d takes no other script's digits.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("\\d{6}")));
    return pattern.match(*text).hasMatch();
}

QString ZQTools::timeStringWithTimeDate(const QDateTime& date, const std::optional<QDateTime>& now)
{
    // Both moments are turned into local time before their dates are taken, so "today" follows the
    // user's midnight and not that of the stored time zone.
    const QDate day = date.toLocalTime().date();
    const QDate today = now.value_or(QDateTime::currentDateTime()).toLocalTime().date();
    QString format;
    // The year is tested first because month and day alone would match across years. With today at
    // 2024-03-05, a time of 09:07 shows as "09:07" for today, "03-04, 09:07" for the day before
    // and "2023-03-05, 09:07" for a year earlier.
    if (day.year() != today.year())
        format = QStringLiteral("yyyy-MM-dd, HH:mm");
    else if (day.month() == today.month() && day.day() == today.day())
        format = QStringLiteral("HH:mm");
    else
        format = QStringLiteral("MM-dd, HH:mm");
    return timeStringWithTimeDate(date, format);
}

QString ZQTools::timeStringWithTimeDate(const QDateTime& date, const QString& format)
{
    // The C locale keeps the output the same whatever language the desktop uses.
    return QLocale::c().toString(date.toLocalTime(), format);
}
