/*
 * Reads URLs out of drag or clipboard data and out of link files, and holds the string helpers for
 * that and for word matching. getURLsAndTitles tries the forms in a fixed order and stops at the
 * first one present: URL and title pairs, local files, other URIs, plain text. A dropped file with
 * a link suffix is opened and its target taken in place of the file. Plain text and link targets
 * both end in URLFromText, which applies isAllowedURL. Nothing here keeps state between calls.
 */
#include "tools/PasteboardURLs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Link files are a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxLinkFileSize = 64 * 1024;

// The size is tested twice: the reported size first, then what was really read. Asking for one
// byte more than the limit shows when a file grew or reported too small a size, so a cut-off file
// is never parsed.
std::optional<QByteArray> readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLinkFileSize)
        return std::nullopt;
    QByteArray bytes = file.read(kMaxLinkFileSize + 1);
    if (bytes.size() > kMaxLinkFileSize)
        return std::nullopt;
    return bytes;
}

// One URI list split in two, each part in the order of the payload.
struct URLEntries {
    QList<QUrl> files;
    QList<QUrl> others;
};

// An entry that is neither a local file nor a valid URL is dropped, so both lists can be empty
// even when the type is present.
URLEntries uriListEntries(const QMimeData& data)
{
    URLEntries entries;
    if (!data.hasFormat(PasteboardURLs::kURLListType))
        return entries;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            entries.files.append(url);
        else if (url.isValid())
            entries.others.append(url);
    }
    return entries;
}

// "text/x-moz-url": UTF-16 lines, URL then title, repeated.
std::optional<PasteboardURLs::URLsAndTitles> mozURLs(const QMimeData& data)
{
    if (!data.hasFormat(PasteboardURLs::kURLsWithTitlesType))
        return std::nullopt;
    const QByteArray raw = data.data(PasteboardURLs::kURLsWithTitlesType);
    // An even, non-empty byte count is read as UTF-16, and an odd one, which UTF-16 cannot have,
    // as UTF-8.
    QString text = raw.size() % 2 == 0 && raw.size() >= 2
                       ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2)
                       : QString::fromUtf8(raw);
    // trimmed() does not count a byte order mark as white space, so one left in place would stick
    // to the first URL.
    text.remove(QChar(0xFEFF));
    const QStringList lines = text.split('\n');
    PasteboardURLs::URLsAndTitles result;
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QString url = lines[i].trimmed();
        if (url.isEmpty())
            continue;
        result.urls.append(url);
        result.titles.append(i + 1 < lines.size() ? lines[i + 1].trimmed() : QString());
    }
    return result;
}

bool hasFileNames(const QMimeData& data)
{
    return !uriListEntries(data).files.isEmpty();
}

bool hasURLType(const QMimeData& data)
{
    return !uriListEntries(data).others.isEmpty();
}

}  // namespace

namespace PasteboardURLs {

bool isAllowedURL(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return !url.toLocalFile().isEmpty();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        return !url.host().isEmpty();
    return false;
}

// Strict mode refuses malformed text where the tolerant mode would repair it. A bare host name
// without a scheme parses as relative and gives nothing.
std::optional<QUrl> URLFromText(const QString& text)
{
    if (text.isEmpty() || text.size() > 8192)
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!isAllowedURL(url))
        return std::nullopt;
    return url;
}

// Answers from the types present, before link files are opened. It can be true while
// getURLsAndTitles returns empty lists, for instance for an ordinary file when file names are not
// converted.
bool containsURLData(const QMimeData& data)
{
    if (data.hasFormat(kURLsWithTitlesType) || hasURLType(data) || hasFileNames(data))
        return true;
    // Text counts only when it is a URL we would open.
    return data.hasText() && URLFromText(cleanedStringWithPasteboardString(data.text())).has_value();
}

// The first form present decides, even when it yields nothing; later forms are not tried as a
// fallback. In every branch urls and titles grow together, so an index is good for both.
URLsAndTitles getURLsAndTitles(const QMimeData& data, bool convertingFilenames)
{
    if (std::optional<URLsAndTitles> moz = mozURLs(data))
        return *moz;

    const URLEntries entries = uriListEntries(data);
    if (!entries.files.isEmpty()) {
        URLsAndTitles result;
        for (const QUrl& fileURL : entries.files) {
            const QString path = fileURL.toLocalFile();
            const QFileInfo info(path);
            std::optional<QUrl> link;
            if (isInternetLocationFile(path))
                link = URLFromInetloc(path);
            else if (isInternetShortcutFile(path))
                link = URLFromIEURLFile(path);
            // A readable link file gives its target, titled with the file name less its last
            // suffix: "a.b.url" becomes "a.b". A link file that cannot be parsed is treated like
            // any other file below.
            if (link) {
                result.urls.append(link->toString(QUrl::FullyEncoded));
                result.titles.append(info.completeBaseName());
            } else if (convertingFilenames) {
                result.urls.append(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded));
                result.titles.append(info.fileName());
            }
        }
        return result;
    }

    if (!entries.others.isEmpty()) {
        URLsAndTitles result;
        // Only the first entry is used, because the payload's text serves as its title and there
        // is just one such text.
        result.urls.append(entries.others.first().toString(QUrl::FullyEncoded));
        result.titles.append(data.hasText() ? data.text() : QString());
        return result;
    }

    if (data.hasText()) {
        URLsAndTitles result;
        // Only text that parses as a URL with an allowed scheme becomes one.
        if (std::optional<QUrl> url = URLFromText(cleanedStringWithPasteboardString(data.text()))) {
            result.urls.append(url->toString(QUrl::FullyEncoded));
            result.titles.append(QString());
        }
        return result;
    }
    return {};
}

QString cleanedStringWithPasteboardString(const QString& text)
{
    // Line and paragraph separators are not in the control category, so they are named separately.
    // Trimming comes last because removing a control can expose a blank: "x " followed by a
    // control ends as "x".
    const QString withoutControls = stringByRemovingCharactersInSet(
        text, [](QChar c) { return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029); });
    return withoutControls.trimmed();
}

// Keeps order and duplicates. Validity is the only test here, so a caller that needs particular
// schemes applies isAllowedURL itself.
QList<QUrl> readURLsFromPasteboard(const QMimeData& data)
{
    QList<QUrl> urls;
    if (!data.hasFormat(kURLListType))
        return urls;
    for (const QUrl& url : data.urls()) {
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}

// Goes by the last suffix alone, in any letter case; the file is not opened and need not exist.
bool isInternetLocationFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("webloc") || suffix == QLatin1String("ftploc");
}

bool isInternetShortcutFile(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("url");
}

std::optional<QUrl> URLFromInetloc(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readSmallFile(path);
    if (!bytes)
        return std::nullopt;
    // An XML property list whose top dictionary holds a "URL" string.
    QXmlStreamReader xml(*bytes);
    // The plist element is depth 1, its dictionary 2, and the keys and values 3. Nested
    // dictionaries lie deeper, so their keys are not mistaken for the top ones.
    int depth = 0;
    bool inTopDict = false;
    bool urlKeySeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth > 16)
                return std::nullopt;
            const QStringView name = xml.name();
            if (name == QLatin1String("dict") && depth == 2) {
                inTopDict = true;
            } else if (inTopDict && depth == 3 && name == QLatin1String("key")) {
                urlKeySeen = xml.readElementText() == QLatin1String("URL");
                // readElementText also consumes the end tag, so the loop never sees it. Depth goes
                // back from 3 to 2 here; otherwise the value that follows would count as depth 4
                // and be missed.
                --depth;
            } else if (inTopDict && depth == 3 && name == QLatin1String("string") && urlKeySeen) {
                const QString text = xml.readElementText().trimmed();
                // The first string after the URL key settles the result, even when it is refused.
                return URLFromText(text);
            } else if (depth == 3) {
                // A value of another type uses up the key, so a later string belonging to a
                // different key is not taken for the URL.
                urlKeySeen = false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // Reached at the end of the document and also on malformed XML, since atEnd() turns true after
    // an error.
    return std::nullopt;
}

std::optional<QUrl> URLFromIEURLFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readSmallFile(path);
    if (!bytes)
        return std::nullopt;
    // The decoder is invalid when Qt has no such codec; Latin-1 then stands in and accepts every
    // byte.
    QStringDecoder decoder("windows-1252");
    const QString text = decoder.isValid() ? QString(decoder(*bytes)) : QString::fromLatin1(*bytes);
    const qsizetype section = text.indexOf(QLatin1String("[InternetShortcut]"));
    if (section < 0)
        return std::nullopt;
    qsizetype at = section + qsizetype(QLatin1String("[InternetShortcut]").size());
    while (at < text.size()) {
        // Skips indentation, blank lines and the line break at which the previous pass stopped, so
        // the cursor moves on each time.
        while (at < text.size() && text[at].isSpace())
            ++at;
        qsizetype end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QStringView line = QStringView(text).mid(at, end - at);
        if (line.startsWith(QLatin1String("URL=")))
            return URLFromText(line.mid(4).trimmed().toString());
        // Another section begins here, and a "URL=" line inside it does not belong to the
        // shortcut.
        if (line.startsWith('['))
            return std::nullopt;
        at = end;
    }
    return std::nullopt;
}

// Tests one UTF-16 unit at a time, so a character outside the basic plane reaches the predicate as
// two surrogates. The predicate must not be empty.
QString stringByRemovingCharactersInSet(const QString& text, const std::function<bool(QChar)>& inSet)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!inSet(c))
            result.append(c);
    }
    return result;
}

QString stringByTrimmingWhitespace(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == ' ' || c == '\t' || c.category() == QChar::Separator_Space; };
    // The bounds are checked before each access, so text made of blanks alone ends with start
    // equal to end and gives the empty string.
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Finds a candidate, then checks the character before it, and on failure narrows the range and
// searches again. For "do" in "undone do" the hit at 2 follows a letter, so the range becomes
// location 3, length 6; the next hit at 7 follows a space and succeeds.
bool containsStringStartingAtWord(const QString& text, const QString& search, int options, qsizetype location,
                                  qsizetype length)
{
    if (search.isEmpty() || length < search.size() || location < 0 || location + length > text.size())
        return false;
    const Qt::CaseSensitivity cs = (options & CaseInsensitiveSearch) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype loc = location;
    qsizetype len = length;
    for (;;) {
        const QStringView range = QStringView(text).mid(loc, len);
        qsizetype found = -1;
        if (options & AnchoredSearch) {
            if (options & BackwardsSearch)
                found = range.endsWith(search, cs) ? len - search.size() : -1;
            else
                found = range.startsWith(search, cs) ? 0 : -1;
        } else {
            found = (options & BackwardsSearch) ? range.lastIndexOf(search, -1, cs) : range.indexOf(search, 0, cs);
        }
        if (found < 0)
            return false;
        const qsizetype matchStart = loc + found;
        if (matchStart == 0)
            return true;
        // Looks in the whole text, not just the range, so a range starting in mid-word does not
        // make its first character a word start.
        if (!text[matchStart - 1].isLetterOrNumber())
            return true;
        if (options & AnchoredSearch)
            return false;
        if (options & BackwardsSearch) {
            // Backwards, the range is cut one short of the rejected hit's end. In "do undo" the
            // hit at 5 leaves length 6, and "do" is then found at 0.
            len = matchStart + search.size() - 1 - loc;
        } else {
            len = loc + len - matchStart - 1;
            loc = matchStart + 1;
        }
        // The range shrinks on every pass, so this test also guarantees that the loop ends.
        if (len < search.size())
            return false;
    }
}

}  // namespace PasteboardURLs
