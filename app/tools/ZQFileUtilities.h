#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <utility>

// Small file, date, text and address helpers the whole app shares. None keeps state; all may be
// called from any thread.

// The size of the file in bytes; 0 when its attributes cannot be read.
double fileSizeAtPath(const QString& path);
// "500.00 byte", "1.50 KB" ... "1024.00 TB": two decimals in the user's locale.
QString fileSizeString(int64_t bytes);
// "0.5 K", "1.5 K", "4.8 M", "2.0 G": one decimal in the user's locale, worked out in single
// precision; there is no unit below K.
QString shortFileSizeString(float bytes);
// None when the file's attributes cannot be read.
std::optional<QDateTime> fileCreationDate(const QString& path);
std::optional<QDateTime> fileModificationDate(const QString& path);
// "yyyy/MM/dd HH:mm:ss" in the local time zone.
QString dateTimeString(int64_t secondsSince1970);
// The base address with the parameters as its query (an empty query for none); none when the
// base is no address.
std::optional<QString> urlWithQueryItems(const QString& base, const QVariantMap& parameters);
// The text after the last dot, without dots at either end; empty without a dot.
QString fileExtension(const QString& name);
// The runs of word characters and apostrophes, in order.
QStringList wordsInString(const QString& text);

// A match as a range: `location` and `length`.
struct ZQTextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const ZQTextRange&) const = default;
};
// Every match of the pattern (a regular expression written by the caller, not read from a file)
// in the text: first as positions of user-visible characters, then as UTF-16 positions. Empty
// for an empty text or pattern and for a pattern that is no regular expression. Only the first
// kMaxPatternSearchLength UTF-16 units of the text are searched.
inline constexpr qsizetype kMaxPatternSearchLength = 1 << 20;
std::pair<QList<ZQTextRange>, QList<ZQTextRange>> rangesOfPattern(const QString& text, const QString& pattern);
// The text from the user-visible character at the offset on; the whole text when the offset is
// not below the character count (or is negative).
QString substringFrom(const QString& text, qsizetype offset);

// The lower-case SHA-256 hex of the path's UTF-8 bytes: how the app names what it keeps per
// document (keyring entries, first-page pictures).
QString pathDigest(const QString& path);
