/*
 * Checks how URLs are taken from pasteboard and drag data and from link files on disk, and how a
 * drop target passes them on. The tests build QMimeData by hand and compare the parallel url and
 * title lists that getURLsAndTitles returns. Link files go into a temporary directory, since their
 * readers take paths. The last test hands drag events straight to a URLDropTargetHandler, so it
 * needs no event loop.
 */
#include "tools/PasteboardURLs.h"
#include "tabstrip/URLDropTargetHandler.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PasteboardURLs;

namespace {

// The QFile closes and flushes in its destructor on return, so the caller can read the path at
// once. The file lasts only as long as dir, because QTemporaryDir deletes its contents.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

TEST(PasteboardURLsTest, PlainTextBecomesAURLOnlyWhenItIsOne)
{
    struct Case {
        const char* text;
        const char* url;  // none when refused
    };
    const std::vector<Case> cases = {
        {"  https://example.org/a.pdf\n", "https://example.org/a.pdf"},
        {"http://example.org", "http://example.org"},
        {"ftp://files.example.org/x", "ftp://files.example.org/x"},
        {"file:///home/user/report.pdf", "file:///home/user/report.pdf"},
        {"hello world", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,<b>x</b>", nullptr},
        {"/usr/bin/env", nullptr},
        {"http://", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QMimeData data;
        data.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(containsURLData(data), c.url != nullptr);
        const URLsAndTitles found = getURLsAndTitles(data, true);
        if (c.url) {
            EXPECT_EQ(found.urls, QStringList{QString::fromUtf8(c.url)});
            // An untitled URL still gets an empty title, which keeps both lists the same length.
            EXPECT_EQ(found.titles, QStringList{QString()});
        } else {
            EXPECT_TRUE(found.urls.isEmpty());
        }
    }
}

TEST(PasteboardURLsTest, LinkFilesGiveTheirURLOnlyWhenTheyParse)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* url;
    };
    // The URL line counts only inside the [InternetShortcut] section: next.url has it under
    // [Other], none.url has no section. Leading spaces, CRLF and an earlier key do no harm, as
    // site.url shows. A webloc needs whole XML, and its string must belong to the key URL, not
    // Name.
    const std::vector<Case> cases = {
        {"site.url", "[InternetShortcut]\r\nIconIndex=0\r\n  URL=https://example.org/doc\r\n",
         "https://example.org/doc"},
        {"next.url", "[InternetShortcut]\nIconIndex=0\n[Other]\nURL=https://example.org/\n", nullptr},
        {"none.url", "URL=https://example.org/\n", nullptr},
        {"script.url", "[InternetShortcut]\nURL=javascript:alert(1)\n", nullptr},
        {"run.url", "[InternetShortcut]\nURL=file\n", nullptr},
        {"place.webloc",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key>"
         "<string>https://example.org/w</string></dict></plist>",
         "https://example.org/w"},
        {"broken.webloc", "<plist><dict><key>URL</key><string>https://exa", nullptr},
        {"other.webloc", "<plist><dict><key>Name</key><string>https://example.org/</string></dict></plist>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, c.name, c.bytes);
        const std::optional<QUrl> url =
            isInternetShortcutFile(path) ? URLFromIEURLFile(path) : URLFromInetloc(path);
        EXPECT_EQ(url.has_value(), c.url != nullptr);
        // EXPECT_EQ does not stop the loop body, so after a mismatch one side is empty here and
        // must not be dereferenced.
        if (url && c.url) {
            EXPECT_EQ(url->toString(), QString::fromUtf8(c.url));
        }
    }
    // A large file is not read as a link file.
    const QString big = writeFile(dir, "big.url", "[InternetShortcut]\nURL=https://example.org/\n" + QByteArray(70000, ' '));
    EXPECT_FALSE(URLFromIEURLFile(big).has_value());
}

TEST(PasteboardURLsTest, DroppedFilesWithAndWithoutConversion)
{
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, "report.pdf", "%PDF-1.4\n");
    const QString shortcut = writeFile(dir, "Site.url", "[InternetShortcut]\nURL=https://example.org/s\n");
    const QString bad = writeFile(dir, "Bad.url", "[InternetShortcut]\nURL=javascript:x\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(shortcut), QUrl::fromLocalFile(bad)});
    ASSERT_TRUE(containsURLData(data));

    // With conversion on, all three files yield an entry, in drop order. Site.url is replaced by
    // its link and titled without the extension; Bad.url, whose link is refused, stays an ordinary
    // file under its full name.
    const URLsAndTitles converted = getURLsAndTitles(data, true);
    EXPECT_EQ(converted.urls, (QStringList{QUrl::fromLocalFile(pdf).toString(), "https://example.org/s",
                                           QUrl::fromLocalFile(bad).toString()}));
    EXPECT_EQ(converted.titles, (QStringList{"report.pdf", "Site", "Bad.url"}));

    // With conversion off, files that do not hold an accepted link are left out, so one entry
    // remains of three.
    const URLsAndTitles plain = getURLsAndTitles(data, false);
    EXPECT_EQ(plain.urls, QStringList{"https://example.org/s"});
    EXPECT_EQ(plain.titles, QStringList{"Site"});
}

TEST(PasteboardURLsTest, URLsWithTitlesAndWebURLs)
{
    QMimeData withTitles;
    const QString pairs = "https://a.example/\nA page\nhttps://b.example/\nB page";
    // This format is raw UTF-16 with URL and title on alternate lines. QByteArray takes its length
    // in bytes, so the 51 code units here need 102; size() alone would cut the data in half.
    withTitles.setData(kURLsWithTitlesType,
                       QByteArray(reinterpret_cast<const char*>(pairs.utf16()), pairs.size() * 2));
    const URLsAndTitles both = getURLsAndTitles(withTitles, false);
    EXPECT_EQ(both.urls, (QStringList{"https://a.example/", "https://b.example/"}));
    EXPECT_EQ(both.titles, (QStringList{"A page", "B page"}));

    QMimeData web;
    web.setUrls({QUrl("https://example.org/x")});
    web.setText("Example");
    const URLsAndTitles one = getURLsAndTitles(web, true);
    EXPECT_EQ(one.urls, QStringList{"https://example.org/x"});
    EXPECT_EQ(one.titles, QStringList{"Example"});
    EXPECT_EQ(readURLsFromPasteboard(web), QList<QUrl>{QUrl("https://example.org/x")});
    EXPECT_TRUE(readURLsFromPasteboard(QMimeData()).isEmpty());
}

TEST(PasteboardURLsTest, StringFunctions)
{
    // The literal is split because a hex escape swallows every hex digit after it, and c is one.
    // Blanks go inside the text as well as at its ends.
    EXPECT_EQ(cleanedStringWithPasteboardString(QString("  a\tb\x07" "c \n")), "abc");
    EXPECT_EQ(stringByTrimmingWhitespace(" \tword \n"), "word \n");
    EXPECT_EQ(stringByRemovingCharactersInSet("a-b-c", [](QChar c) { return c == '-'; }), "abc");

    struct Case {
        const char* text;
        const char* search;
        int options;
        int location;
        int length;  // -1: to the end
        bool found;
    };
    // A match counts only at the start of a word: in "foobar bar" the bar at 3 is passed over and
    // the one at 7 is found. An anchored search must match at the given location itself, so it
    // succeeds at 7 and fails at 0.
    const std::vector<Case> cases = {
        {"foobar bar", "bar", 0, 0, -1, true},
        {"foobar", "bar", 0, 0, -1, false},
        {"bar", "bar", 0, 0, -1, true},
        {"foobar bar", "bar", BackwardsSearch, 0, -1, true},
        {"foobar", "bar", BackwardsSearch, 0, -1, false},
        {"foobar bar", "bar", AnchoredSearch, 7, 3, true},
        {"foobar bar", "bar", AnchoredSearch, 0, -1, false},
        {"foo Bar", "bar", CaseInsensitiveSearch, 0, -1, true},
        {"foo bar", "", 0, 0, -1, false},
        {"ba", "bar", 0, 0, -1, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const qsizetype length = c.length < 0 ? text.size() - c.location : c.length;
        EXPECT_EQ(containsStringStartingAtWord(text, c.search, c.options, c.location, length), c.found)
            << c.text << " / " << c.search << " / " << c.options;
    }
}

// A drop controller that records what reaches it.
struct RecordingDropController : URLDropTargetController {
    void dropURLs(const QStringList& urls, QWidget*, const QPoint&) override { dropped = urls; }
    void indicateDropURLsInView(QWidget*, const QPoint&) override { ++indicated; }
    void hideDropURLsIndicatorInView(QWidget*) override { ++hidden; }
    QStringList dropped;
    int indicated = 0;
    int hidden = 0;
};

TEST(PasteboardURLsTest, DropTargetRefusesTextThatIsNoURL)
{
    QWidget view;
    RecordingDropController receiver;
    // view and receiver are declared before the handler, so they outlive it; it holds a pointer to
    // one and a callback returning the other.
    URLDropTargetHandler handler(&view, [&] { return &receiver; });
    EXPECT_TRUE(view.acceptDrops());

    QMimeData text;
    text.setText("just some words");
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    EXPECT_EQ(handler.draggingUpdated(move), Qt::IgnoreAction);
    EXPECT_EQ(receiver.indicated, 0);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    EXPECT_FALSE(handler.performDragOperation(drop));
    EXPECT_TRUE(receiver.dropped.isEmpty());

    QMimeData link;
    link.setText("https://example.org/a.pdf");
    QDragMoveEvent overLink(QPoint(5, 5), Qt::CopyAction, &link, Qt::LeftButton, {});
    EXPECT_EQ(handler.draggingUpdated(overLink), Qt::CopyAction);
    EXPECT_EQ(receiver.indicated, 1);
    // A source that only moves is refused.
    QDragMoveEvent moveOnly(QPoint(5, 5), Qt::MoveAction, &link, Qt::LeftButton, {});
    EXPECT_EQ(handler.draggingUpdated(moveOnly), Qt::IgnoreAction);
    QDropEvent dropLink(QPointF(5, 5), Qt::CopyAction, &link, Qt::LeftButton, {});
    EXPECT_TRUE(handler.performDragOperation(dropLink));
    EXPECT_EQ(receiver.dropped, QStringList{"https://example.org/a.pdf"});
    // The exact number is left open, since refused drags may hide the indicator too.
    EXPECT_GE(receiver.hidden, 1);
}

}  // namespace
