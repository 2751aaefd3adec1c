/*
 * Answers small questions about files, sizes, dates, addresses and text, each from its arguments
 * and, where needed, the file system, locale or time zone. Failure is reported in the return
 * value, as none, zero or an empty result. The text functions that count user-visible characters
 * share one method: they list the grapheme boundaries once and translate between character numbers
 * and UTF-16 positions through that list.
 */
#include "tools/ZQFileUtilities.h"

#include "tools/ZQLocalNumbers.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Grapheme boundaries of the text, from 0 to its length.
QList<qsizetype> characterBoundaries(const QString& text)
{
    // Entry n is where character n starts and the last entry is the text's length, so there is one
    // entry more than there are characters. Empty text gives just {0}.
    QList<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    if (boundaries.last() != text.size())
        boundaries.append(text.size());
    return boundaries;
}

// The index of the character that starts at or contains the UTF-16 position.
qsizetype characterIndex(const QList<qsizetype>& boundaries, qsizetype position)
{
    // The first boundary beyond the position, less one. With boundaries {0, 1, 3, 4}, position 2
    // lies inside the character that starts at 1 and gives index 1. The list starts with 0, so a
    // position from 0 up cannot give -1.
    const auto it = std::upper_bound(boundaries.begin(), boundaries.end(), position);
    return qsizetype(it - boundaries.begin()) - 1;
}

std::optional<QDateTime> fileDateAttribute(const QString& path, QFileDevice::FileTime time)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    const QDateTime date = info.fileTime(time);
    // A time the file system does not keep comes back invalid; turning it into none is what lets
    // fileCreationDate() go on to its second choice.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

double fileSizeAtPath(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() ? double(info.size()) : 0;
}

QString fileSizeString(int64_t bytes)
{
    static const char* const units[] = {"byte", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int unit = 0;
    // Values below 1024, negative ones included, stay in bytes. 1048576 is first divided to 1024
    // KB and then, by the loop, to "1.00 MB"; the limit of 4 keeps the index inside the table, so
    // larger sizes stay in TB.
    if (bytes >= 1024) {
        value /= 1024;
        unit = 1;
        while (value >= 1024 && unit < 4) {
            value /= 1024;
            ++unit;
        }
    }
    return localNumberText(value, 2) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString shortFileSizeString(float bytes)
{
    // The later comparisons are in K, where 1048576 K is one G: 1536 bytes are 1.5 K, and
    // 2147483648 bytes are 2097152 K, or 2.0 G.
    const float k = bytes / 1024.0f;
    float value = k;
    QChar unit = 'K';
    if (k >= 1024.0f) {
        if (k < 1048576.0f) {
            value = k / 1024.0f;
            unit = 'M';
        } else {
            value = k / 1048576.0f;
            unit = 'G';
        }
    }
    return localNumberText(double(value), 1) + QLatin1Char(' ') + unit;
}

std::optional<QDateTime> fileCreationDate(const QString& path)
{
    // Where the file system keeps no birth time, the time of the last status change stands in.
    if (std::optional<QDateTime> birth = fileDateAttribute(path, QFileDevice::FileBirthTime))
        return birth;
    return fileDateAttribute(path, QFileDevice::FileMetadataChangeTime);
}

std::optional<QDateTime> fileModificationDate(const QString& path)
{
    return fileDateAttribute(path, QFileDevice::FileModificationTime);
}

QString dateTimeString(int64_t secondsSince1970)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::systemTimeZone());
    return QLocale().toString(date, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

std::optional<QString> urlWithQueryItems(const QString& base, const QVariantMap& parameters)
{
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QUrlQuery query;
    // Encoding each part first keeps "&" and "=" inside a value from splitting the query: "a&b"
    // goes in as "a%26b". The map runs in key order, so the items come out sorted by key, and they
    // replace any query the base already had.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                           QString::fromUtf8(QUrl::toPercentEncoding(it.value().toString())));
    // An empty dictionary still gives the address a query, an empty one.
    url.setQuery(parameters.isEmpty() ? QStringLiteral("") : query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

QString fileExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // Starts at the last dot, so "a.tar.gz" gives "gz", and "name." is trimmed down to nothing.
    QString extension = name.mid(dot);
    qsizetype start = 0;
    while (start < extension.size() && extension.at(start) == QLatin1Char('.'))
        ++start;
    qsizetype end = extension.size();
    while (end > start && extension.at(end - 1) == QLatin1Char('.'))
        --end;
    return extension.mid(start, end - start);
}

QStringList wordsInString(const QString& text)
{
    // The word boundaries at both ends drop outer apostrophes and keep inner ones: "'tis" gives
    // "tis", "don't" stays whole. The Unicode option makes accented and non-Latin letters count as
    // word characters.
    static const QRegularExpression words(QStringLiteral("\\b[\\w']+\\b"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (QRegularExpressionMatchIterator it = words.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(0));
    return found;
}

std::pair<QList<ZQTextRange>, QList<ZQTextRange>> rangesOfPattern(const QString& text, const QString& pattern)
{
    std::pair<QList<ZQTextRange>, QList<ZQTextRange>> ranges;
    if (text.isEmpty() || pattern.isEmpty())
        return ranges;
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return ranges;
    const QString searched = text.left(kMaxPatternSearchLength);
    const QList<qsizetype> boundaries = characterBoundaries(searched);
    qsizetype from = 0;
    // Equality is allowed so that an empty match at the very end is found: "b*" on "ab" gives
    // matches at 0, 1 and 2.
    while (from <= searched.size()) {
        const QRegularExpressionMatch match = expression.match(searched, from);
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart(0);
        const qsizetype end = match.capturedEnd(0);
        const qsizetype first = characterIndex(boundaries, start);
        // For an emoji of two units followed by "a", the boundaries are {0, 2, 3}; a match of "a"
        // is {1, 1} in characters and {2, 1} in UTF-16 units.
        ranges.first.append({first, characterIndex(boundaries, end) - first});
        ranges.second.append({start, end - start});
        // An empty match would be found again at the same place: go on one unit later.
        from = end > start ? end : end + 1;
    }
    return ranges;
}

QString substringFrom(const QString& text, qsizetype offset)
{
    if (offset <= 0)
        return text;
    const QList<qsizetype> boundaries = characterBoundaries(text);
    const qsizetype count = boundaries.size() - 1;
    if (offset >= count)
        return text;
    return text.mid(boundaries.at(offset));
}

QString pathDigest(const QString& path)
{
    // The path is hashed exactly as given, so two spellings of one file's path get different
    // digests.
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex());
}
