/*
 * Translates between page-range text and page numbers in both directions, and turns a typed link
 * target into an address to store. Reading splits the text at commas and hyphens and gives up on
 * the first bad piece, so a caller gets the whole choice or nothing. Writing sorts the indexes and
 * joins neighbours into runs. The two sides count differently: text and parsed numbers start at 1,
 * the indexes given to the writer at 0.
 */
#include "tools/ZQPageRangeTools.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <optional>

bool isPageRangeCharacters(const QString& text)
{
    // all_of is true for an empty range, so empty text has to be refused separately.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('-');
    });
}

namespace {

// A page number of digits alone; none for empty text or one past what 64 bits hold (larger than
// any page count, so refused like one).
std::optional<int64_t> pageNumber(const QString& digits)
{
    // Reached for a missing side of a range, as in "3-" or "-3". The caller has split at every
    // "-", so no sign gets here, and leading zeros do no harm: "007" is 7.
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return int64_t(value);
}

}  // namespace

QList<int64_t> ZQPageRangeTools::pageIndexes(const QString& text, int64_t pageCount)
{
    if (!isPageRangeCharacters(text))
        return {};
    QList<int64_t> result;
    // `named` finds repeats quickly while `result` keeps the typed order: "3,1-2" of 5 pages gives
    // 3, 1, 2.
    std::set<int64_t> named;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        // Catches a leading, trailing or doubled comma.
        if (piece.isEmpty())
            return {};
        const QStringList parts = piece.split(QLatin1Char('-'));
        if (parts.size() > 2)
            return {};
        if (parts.size() == 1) {
            const std::optional<int64_t> page = pageNumber(parts[0]);
            if (!page || *page > pageCount || *page == 0 || named.count(*page))
                return {};
            named.insert(*page);
            result.append(*page);
            continue;
        }
        const std::optional<int64_t> first = pageNumber(parts[0]);
        const std::optional<int64_t> last = pageNumber(parts[1]);
        // "3-3" and "5-2" are refused. Checking the end against the page count first also bounds
        // the loops below, so a huge typed number cannot make them run long.
        if (!first || !last || *first >= *last || *last > pageCount || *first == 0)
            return {};
        for (int64_t page = *first; page <= *last; ++page)
            if (named.count(page))
                return {};
        for (int64_t page = *first; page <= *last; ++page) {
            named.insert(page);
            result.append(page);
        }
    }
    return result;
}

// A run is written once the next index breaks it or the list ends. For 0, 1, 2, 4, 6, 7: the 4
// writes "1-3,", the 6 writes "5,", and the 7, last and consecutive, writes "7-8". Indexes must be
// distinct, because a repeat is not previous + 1 and would end the run.
QString zqPageListText(QList<int64_t> indexes)
{
    if (indexes.isEmpty())
        return QString();
    // The loop starts at the second index and would write nothing for a single one.
    if (indexes.size() == 1)
        return QString::number(indexes.first() + 1);
    std::sort(indexes.begin(), indexes.end());
    QString text;
    int64_t start = indexes.first();
    int64_t previous = start;
    for (qsizetype n = 1; n < indexes.size(); ++n) {
        const int64_t i = indexes[n];
        const bool isLast = n == indexes.size() - 1;
        if (i == previous + 1) {
            if (isLast)
                text += QStringLiteral("%1-%2").arg(start + 1).arg(i + 1);
        } else {
            if (previous == start)
                text += QStringLiteral("%1,").arg(start + 1);
            else
                text += QStringLiteral("%1-%2,").arg(start + 1).arg(previous + 1);
            // No later pass will write a last index that stands alone, so it is written here
            // without a comma.
            if (isLast)
                text += QString::number(i + 1);
            start = i;
        }
        previous = i;
    }
    return text;
}

QString ZQNTools::parseIndexSetWithIndexSet(const std::set<int64_t>& indexes)
{
    // A set is already ascending and distinct, as the writer needs.
    return zqPageListText(QList<int64_t>(indexes.begin(), indexes.end()));
}

QString ZQNTools::parseIndexPathsSetWithIndexSets(const std::set<ZQIndexPath>& indexPaths)
{
    return parseIndexSetWithIndexSet(indexSet(indexPaths));
}

std::set<int64_t> ZQNTools::indexSet(const std::set<ZQIndexPath>& indexPaths)
{
    std::set<int64_t> indexes;
    // Equal item numbers from different sections fall together into one index.
    for (const ZQIndexPath& path : indexPaths)
        indexes.insert(path.item);
    return indexes;
}

std::set<ZQIndexPath> ZQNTools::indexPaths(const std::set<int64_t>& indexes)
{
    std::set<ZQIndexPath> paths;
    for (int64_t index : indexes)
        paths.insert(ZQIndexPath{index, 0});
    return paths;
}

std::optional<QString> ZQNTools::normalizedLinkURLString(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // trimmed() took only the outer blanks; this drops line feeds inside a pasted text.
    text.remove(QLatin1Char('\n'));
    if (!text.contains(QStringLiteral("://")) && !text.startsWith(QStringLiteral("mailto:")))
        text.prepend(QStringLiteral("https://"));
    // A fragment may hold the unreserved characters, the sub-delimiters, ":", "@", "/" and "?";
    // everything else, "%" and "#" included, is escaped.
    const QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,;=:@/?"));
    // The encoded text is plain ASCII, so fromLatin1 loses nothing. StrictMode refuses a malformed
    // address where the tolerant mode would try to repair it.
    const QUrl url(QString::fromLatin1(encoded), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (!url.host().isEmpty())
        return url.toString(QUrl::FullyEncoded);
    // A mail address has no host, so it needs a test of its own after the host check.
    if (url.scheme() == QLatin1String("mailto"))
        return url.toString(QUrl::FullyEncoded);
    return std::nullopt;
}
