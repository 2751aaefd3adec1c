/*
 * Formats dates through ICU, either by a pattern or by a pair of styles. Both overloads resolve
 * the locale with localeNamed and end in format, which returns an empty string for an invalid date
 * or a formatter that could not be made.
 */
#include "tools/ZQDateFormatter.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::Locale localeNamed(const QString& name)
{
    if (name.isEmpty())
        return icu::Locale::getDefault();
    // "de_DE.UTF-8" is "de_DE"; "C" and "POSIX" are ICU's "en_US_POSIX", as for the environment.
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return icu::Locale("en_US_POSIX");
    return icu::Locale(base.toUtf8().constData());
}

icu::DateFormat::EStyle icuStyle(ZQDateFormatter::Style style)
{
    switch (style) {
    case ZQDateFormatter::Style::Short: return icu::DateFormat::kShort;
    case ZQDateFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case ZQDateFormatter::Style::Long: return icu::DateFormat::kLong;
    case ZQDateFormatter::Style::Full: return icu::DateFormat::kFull;
    case ZQDateFormatter::Style::None: break;
    }
    return icu::DateFormat::kNone;
}

QString format(const icu::DateFormat* formatter, const QDateTime& date)
{
    if (!formatter || !date.isValid())
        return {};
    icu::UnicodeString out;
    // UDate is milliseconds since the epoch, so only the instant is passed on. The text is in
    // ICU's default time zone, not the one held by the QDateTime.
    formatter->format(UDate(date.toMSecsSinceEpoch()), out);
    // Copies the text with its explicit length, since the buffer belongs to the local string and
    // need not be zero-terminated.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

QString ZQDateFormatter::stringFromDate(const QDateTime& date, const QString& pattern, const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString icuPattern(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()));
    icu::SimpleDateFormat formatter(icuPattern, localeNamed(locale), status);
    if (U_FAILURE(status))
        return {};
    return format(&formatter, date);
}

QString ZQDateFormatter::stringFromDate(const QDateTime& date, Style dateStyle, Style timeStyle, const QString& locale)
{
    // The caller owns the formatter that ICU creates; a null one is handled in format.
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), localeNamed(locale)));
    return format(formatter.get(), date);
}
