// The dynamic stamps' second line: the date styles, the author and their settings.
#include "annotations/stamps/ZQStampManager.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQDateFormatter.h"
#include "tools/ZQTools.h"


namespace {

// Holds the hidden state, not the shown one: every write below negates the "needs author" flag, so
// a reader has to negate it back.
const QString kNeedAuthorKey = QStringLiteral("zq_pdfview_dynamic_stamp_need_author");
const QString kDateStyleKey = QStringLiteral("zq_pdfview_dynamic_stamp_date_style");
const QString kAuthorKey = QStringLiteral("CKUserName");
// dynamicLine takes the name from this key, while setAuthor writes kAuthorKey, so the two names
// can differ.
const QString kListAuthorKey = QStringLiteral("SKUserName");
// The author of the app's settings, when "CKUserName" holds none.
const QString kSettingsAuthorKey = QStringLiteral("settingsAuthorKey");
const QString kDefaultStyle = QStringLiteral("Default");
const QString kEmptyStyle = QStringLiteral("yyyy-mm-dd");

// The first member is the name the user picks and the settings store; the second is the pattern
// handed to the formatter. Renaming a style would orphan stored choices, because lookup is by
// exact text.
struct StyleFormat {
    const char* style;
    const char* format;
};

// Each row as the stamps have always written it, including those whose pattern does not mirror
// the name ("m/d/yyyy" pads month and day, "mm.yy" has four year digits, "yyyy-mm-dd" is "yyy").
constexpr StyleFormat kStyleFormats[] = {
    {"m/d", "M/dd HH:mm:ss"},
    {"m/d/yy", "M/dd/yy HH:mm:ss"},
    {"m/d/yyyy", "MM/dd/yyyy HH:mm:ss"},
    {"mm/dd/yy", "MM/dd/yy HH:mm:ss"},
    {"mm/dd/yyyy", "MM/dd/yyyy HH:mm:ss"},
    {"d/m/yy", "d/M/yy HH:mm:ss"},
    {"d/m/yyyy", "d/M/yyyy HH:mm:ss"},
    {"dd/mm/yy", "dd/MM/yy HH:mm:ss"},
    {"dd/mm/yyyy", "d/MM/yyyy HH:mm:ss"},
    {"mm/yy", "MM/yy HH:mm:ss"},
    {"mm/yyyy", "MM/yyyy HH:mm:ss"},
    {"m.d.yy", "M.d.yy HH:mm:ss"},
    {"m.d.yyyy", "M.d.yyyy HH:mm:ss"},
    {"mm.dd.yy", "MM.dd.yy HH:mm:ss"},
    {"mm.dd.yyyy", "MM.dd.yyyy HH:mm:ss"},
    {"mm.yy", "MM.yyyy HH:mm:ss"},
    {"mm.yyyy", "MM.yyyy HH:mm:ss"},
    {"d.m.yy", "d.M.yy HH:mm:ss"},
    {"d.m.yyyy", "d.M.yyyy HH:mm:ss"},
    {"dd.mm.yy", "dd.MM.yy HH:mm:ss"},
    {"dd.mm.yyyy", "d.MM.yyyy HH:mm:ss"},
    {"yy-mm-dd", "yy-MM-dd HH:mm:ss"},
    {"yyyy-mm-dd", "yyy-MM-dd HH:mm:ss"},
};

// Held inside a function so that it is constructed on first use, whatever the start-up order of
// other statics. An empty function stands for the system clock.
std::function<QDateTime()>& clockStore()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QString& dateLocale()
{
    static QString locale;
    return locale;
}

orlo::SettingsStore& settings() { return orlo::SettingsStore::standard(); }

}  // namespace

void ZQStampManager::setClock(std::function<QDateTime()> clock) { clockStore() = std::move(clock); }

QDateTime ZQStampManager::now()
{
    return clockStore() ? clockStore()() : QDateTime::currentDateTime();
}

void ZQStampManager::setDateLocale(const QString& locale) { dateLocale() = locale; }

// Built once: "Default" comes first, then the table's names in table order, giving 24 entries.
// "Default" has no row of its own, so choosing it leads to the fallback in
// setDynamicStampDateStringWithDateStyle.
const QStringList& ZQStampManager::dateStyleArray()
{
    static const QStringList styles = [] {
        QStringList list{kDefaultStyle};
        for (const StyleFormat& row : kStyleFormats)
            list.append(QString::fromLatin1(row.style));
        return list;
    }();
    return styles;
}

// The match is exact and case-sensitive. No value means that the style has no pattern, which
// callers treat as a choice and not as an error.
std::optional<QString> ZQStampManager::dateFormatForStyle(const QString& style)
{
    for (const StyleFormat& row : kStyleFormats)
        if (style == QLatin1String(row.style))
            return QString::fromLatin1(row.format);
    return std::nullopt;
}

// Stores nothing despite its name: it formats now() and returns the text. A style without a row,
// such as "Default", gets the locale's medium date and short time.
QString ZQStampManager::setDynamicStampDateStringWithDateStyle(const QString& style) const
{
    if (const auto format = dateFormatForStyle(style))
        return ZQDateFormatter::stringFromDate(now(), *format, dateLocale());
    return ZQDateFormatter::stringFromDate(now(), ZQDateFormatter::Style::Medium, ZQDateFormatter::Style::Short,
                                           dateLocale());
}

// With emptyIsIso an empty style becomes "yyyy-mm-dd" and is written with "yyy-MM-dd HH:mm:ss".
// Without it an empty style matches no row and falls through to the medium date and short time.
QString ZQStampManager::formattedNow(const QString& style, bool emptyIsIso) const
{
    return setDynamicStampDateStringWithDateStyle(emptyIsIso && style.isEmpty() ? kEmptyStyle : style);
}

// An empty name is replaced by the user's full name. "Ann" and "3/04 10:00:00" give "By Ann at
// 3/04 10:00:00".
QString ZQStampManager::nameAndDate(const QString& name, const QString& date)
{
    const QString who = name.isEmpty() ? ZQTools::fullUserName() : name;
    return QStringLiteral("By ") + who + QStringLiteral(" at ") + date;
}

// Loading also writes: each value is stored again once its default is resolved, so a missing style
// ends up stored as "Default". The settings author is asked for only when the first key yields no
// value, not when it yields an empty name.
void ZQStampManager::loadDynamicSettings()
{
    // The setting is kept inverted: true hides the author.
    const bool hidesAuthor = userDefaultsBool(kNeedAuthorKey).value_or(false);
    m_dynamicStampNeedsAuthor = !hidesAuthor;
    settings().setValue(kNeedAuthorKey, hidesAuthor);
    settings().synchronize();

    const QString style = userDefaultsString(kDateStyleKey).value_or(QString());
    setDateFormatterString(style.isEmpty() ? kDefaultStyle : style);

    const auto author = userDefaultsString(kAuthorKey);
    setAuthor(author ? *author : userDefaultsString(kSettingsAuthorKey).value_or(QString()));
}

// Reads the settings directly and not the members, so it needs no earlier loadDynamicSettings.
QString ZQStampManager::dynamicLine() const
{
    const QString date = formattedNow(userDefaultsString(kDateStyleKey).value_or(QString()), true);
    if (userDefaultsBool(kNeedAuthorKey).value_or(false))
        return date;
    return nameAndDate(userDefaultsString(kListAuthorKey).value_or(QString()), date);
}

void ZQStampManager::setDynamicStampNeedsAuthor(bool needsAuthor)
{
    m_dynamicStampNeedsAuthor = needsAuthor;
    settings().setValue(kNeedAuthorKey, !needsAuthor);
    settings().synchronize();
}

void ZQStampManager::setAuthor(const QString& author)
{
    m_author = author;
    settings().setValue(kAuthorKey, author);
}

void ZQStampManager::setDateFormatterString(const QString& style)
{
    m_dateFormatterString = style;
    settings().setValue(kDateStyleKey, style);
}

// Works from the members, so it shows what loadDynamicSettings or the setters last put there.
QString ZQStampManager::getNameAndDateString() const
{
    const QString date = formattedNow(m_dateFormatterString, true);
    return m_dynamicStampNeedsAuthor ? nameAndDate(m_author, date) : date;
}

// Takes everything from its arguments and touches neither members nor settings. An empty style
// here means the default look, unlike in the two methods that read a kept style.
QString ZQStampManager::getCustomNameAndDateString(const QString& style, const QString& author, bool needsAuthor) const
{
    const QString date = formattedNow(style, false);
    return needsAuthor ? nameAndDate(author, date) : date;
}
