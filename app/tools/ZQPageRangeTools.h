#pragma once

#include <QList>
#include <optional>
#include <QString>

#include <cstdint>
#include <set>

// Page-range text as users type it ("1,3-5,10"): page numbers and ranges of two page numbers
// joined by "-", separated by ",", digits only. Parsed whole or refused whole.
class ZQPageRangeTools {
public:
    // One-based page numbers in the order the text names them, ranges expanded ascending, each
    // page once; empty when any piece is refused (a page of 0 or past `pageCount`, a range that
    // does not name two pages or more, a page named twice, an empty piece, any other character).
    static QList<int64_t> pageIndexes(const QString& text, int64_t pageCount);
};

// Non-empty and only "0" to "9", "," and "-".
bool isPageRangeCharacters(const QString& text);

// The page-list text of zero-based page indexes: one-based, runs of two or more written first-last,
// ascending, joined by "," ("1-3,5,7-8"). The one writer of it; pageIndexes() reads every text it
// writes back to the same pages. Meant for distinct indexes.
QString zqPageListText(QList<int64_t> indexes);

// A collection view's item address; page views use the item number as the page index.
struct ZQIndexPath {
    int64_t item = 0;
    int64_t section = 0;
    auto operator<=>(const ZQIndexPath&) const = default;
};

// Page-list text and the conversions between index paths and index sets.
class ZQNTools {
public:
    static QString pageRangeString(const QList<int64_t>& indexes) { return zqPageListText(indexes); }
    static QString parseIndexsWithIndexs(const QList<int64_t>& indexes) { return zqPageListText(indexes); }
    static QString parseIndexSetWithIndexSet(const std::set<int64_t>& indexes);
    static QString parseIndexPathsSetWithIndexSets(const std::set<ZQIndexPath>& indexPaths);
    // The item numbers; sections are ignored.
    static std::set<int64_t> indexSet(const std::set<ZQIndexPath>& indexPaths);
    // One index path per index, in section 0.
    static std::set<ZQIndexPath> indexPaths(const std::set<int64_t>& indexes);

    // What a user typed as a web link's target, made into the address to store: trimmed, line
    // feeds dropped, "https://" put in front unless it names a scheme or is a "mailto:" address,
    // and percent-encoded as a URL fragment is. None for text that gives no address. A host is kept
    // as typed, with or without a dot.
    static std::optional<QString> normalizedLinkURLString(const QString& text);
};
