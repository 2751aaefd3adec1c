#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

// Turns what a drag or the clipboard carries into lists of URLs. The desktop's types stand in
// for the other platform's: "text/x-moz-url" (URL and title pairs) for URLs with titles,
// "text/uri-list" entries that are local files for file names, the other "text/uri-list"
// entries for the URL type, and "text/plain" for text.
namespace PasteboardURLs {

inline const QString kURLsWithTitlesType = QStringLiteral("text/x-moz-url");
inline const QString kURLListType = QStringLiteral("text/uri-list");
inline const QString kPlainTextType = QStringLiteral("text/plain");

// Schemes a URL from dropped text or a link file may have; anything else is refused.
bool isAllowedURL(const QUrl& url);
// The text as a URL when it parses as one with an allowed scheme.
std::optional<QUrl> URLFromText(const QString& text);

bool containsURLData(const QMimeData& data);

struct URLsAndTitles {
    QStringList urls;
    QStringList titles;
};
URLsAndTitles getURLsAndTitles(const QMimeData& data, bool convertingFilenames);

// Control characters removed anywhere, then white space trimmed at both ends.
QString cleanedStringWithPasteboardString(const QString& text);
QList<QUrl> readURLsFromPasteboard(const QMimeData& data);

// Link files. Only files that parse give a URL, and only a URL with an allowed scheme; nothing
// in them is run.
bool isInternetLocationFile(const QString& path);
bool isInternetShortcutFile(const QString& path);
std::optional<QUrl> URLFromInetloc(const QString& path);
std::optional<QUrl> URLFromIEURLFile(const QString& path);

QString stringByRemovingCharactersInSet(const QString& text, const std::function<bool(QChar)>& inSet);
// Blanks and tabs, not line breaks.
QString stringByTrimmingWhitespace(const QString& text);

enum SearchOption { CaseInsensitiveSearch = 1, BackwardsSearch = 4, AnchoredSearch = 8 };
// Whether `search` occurs in `text` within (location, length) at the start of a word.
bool containsStringStartingAtWord(const QString& text, const QString& search, int options, qsizetype location,
                                  qsizetype length);

}  // namespace PasteboardURLs
