/*
 * Pins down the results of small helpers for file sizes, extensions, words, substrings, pattern
 * ranges, query addresses and file attributes, mostly through tables of input and expected output.
 * Size texts depend on the user's locale, so expected values are written with a point and
 * converted before comparing. The last test uses a real file to check that a history entry shows
 * the same figures as the helpers, and that a missing file gives empty fields.
 */
#include "home/HistoryFile.h"
#include "tools/ZQFileUtilities.h"

#include "support/DefaultLocale.h"
#include "support/FixtureFolder.h"

#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString local(const char* text)
{
    // Shown numbers follow the user's locale.
    return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

TEST(FileUtilitiesTest, SizeTexts)
{
    // K is the smallest unit, so 500 bytes show as 0.5 K. The unit is picked before rounding:
    // 1048575 is one byte short of a megabyte, stays in K and rounds up to 1024.0.
    const std::pair<float, const char*> shortCases[] = {
        {0, "0.0 K"},        {500, "0.5 K"},       {1536, "1.5 K"},          {5000000, "4.8 M"},
        {1048575, "1024.0 K"}, {3145728, "3.0 M"}, {1073741824.0f, "1.0 G"}, {3.0f * 1073741824.0f, "3.0 G"}};
    for (const auto& [bytes, text] : shortCases)
        EXPECT_EQ(shortFileSizeString(bytes), local(text)) << bytes;

    // Here plain bytes are a unit of their own up to 1023. TB is the largest, so 2 to the power of
    // 50 shows as 1024 TB, and a negative size stays in bytes however large it is.
    const std::pair<int64_t, const char*> longCases[] = {
        {500, "500.00 byte"},   {1536, "1.50 KB"},   {1048576, "1.00 MB"},
        {int64_t(1) << 50, "1024.00 TB"}, {-2048, "-2048.00 byte"}, {1023, "1023.00 byte"}};
    for (const auto& [bytes, text] : longCases)
        EXPECT_EQ(fileSizeString(bytes), local(text)) << bytes;
}

TEST(FileUtilitiesTest, SizeTextsUnderAGermanLocale)
{
    // Held in a named local so that it lives through both checks.
    const orlo::test::DefaultLocale german("de_DE");
    EXPECT_EQ(shortFileSizeString(1536), QStringLiteral("1,5 K"));
    EXPECT_EQ(fileSizeString(1536), QStringLiteral("1,50 KB"));
}

TEST(FileUtilitiesTest, TextHelpers)
{
    // The extension is whatever follows the last dot, with no regard for folders: "/a.b/c" gives
    // "b/c". A leading dot counts too, and a final dot gives nothing.
    const std::pair<const char*, const char*> extensions[] = {
        {"report.final.pdf", "pdf"}, {"README", ""}, {"name.", ""}, {".hidden", "hidden"}, {"/a.b/c", "b/c"}};
    for (const auto& [name, extension] : extensions)
        EXPECT_EQ(fileExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;

    EXPECT_EQ(wordsInString(QStringLiteral("Don't stop now")),
              (QStringList{QStringLiteral("Don't"), QStringLiteral("stop"), QStringLiteral("now")}));
    EXPECT_TRUE(wordsInString(QString()).isEmpty());

    const QString text = QStringLiteral("h\u00e9llo");
    EXPECT_EQ(substringFrom(text, 0), text);
    EXPECT_EQ(substringFrom(text, 2), QStringLiteral("llo"));
    // The text has five characters, so an offset of 5 or more is past the last one and returns the
    // whole text, not an empty one.
    EXPECT_EQ(substringFrom(text, 5), text);
    EXPECT_EQ(substringFrom(text, 50), text);
    // A letter with a combining accent is one character.
    EXPECT_EQ(substringFrom(QStringLiteral("e\u0301x"), 1), QStringLiteral("x"));
}

TEST(FileUtilitiesTest, PatternRanges)
{
    using Ranges = QList<ZQTextRange>;
    struct Case {
        QString text;
        QString pattern;
        Ranges characters;
        Ranges utf16;
    };
    // Each match is a start and a length, listed once in characters and once in UTF-16 units. An
    // empty pattern and one that does not compile both give no ranges.
    const Case cases[] = {
        {QString(), QStringLiteral("a"), {}, {}},
        {QStringLiteral("abc"), QString(), {}, {}},
        {QStringLiteral("a-a-a"), QStringLiteral("a"), {{0, 1}, {2, 1}, {4, 1}}, {{0, 1}, {2, 1}, {4, 1}}},
        {QStringLiteral("abc"), QStringLiteral("a.c"), {{0, 3}}, {{0, 3}}},
        {QStringLiteral("abc"), QStringLiteral("(unclosed"), {}, {}},
        // A character outside the basic plane is two UTF-16 units.
        {QStringLiteral("\U0001F600a"), QStringLiteral("a"), {{1, 1}}, {{2, 1}}},
    };
    for (const Case& c : cases) {
        const auto [characters, utf16] = rangesOfPattern(c.text, c.pattern);
        EXPECT_EQ(characters, c.characters) << c.text.toStdString() << " / " << c.pattern.toStdString();
        EXPECT_EQ(utf16, c.utf16) << c.text.toStdString() << " / " << c.pattern.toStdString();
    }
    // A pattern that matches the empty text ends its search.
    EXPECT_EQ(rangesOfPattern(QStringLiteral("ab"), QStringLiteral("x?")).second.size(), 3);
}

TEST(FileUtilitiesTest, AddressesWithQueries)
{
    // The question mark is added even when there are no items.
    EXPECT_EQ(urlWithQueryItems(QStringLiteral("https://example.com/api"), {}),
              QStringLiteral("https://example.com/api?"));
    EXPECT_EQ(urlWithQueryItems(QStringLiteral("https://example.com/api"),
                                {{QStringLiteral("n"), 3}, {QStringLiteral("q"), QStringLiteral("a b&c")}}),
              QStringLiteral("https://example.com/api?n=3&q=a%20b%26c"));
    // An address that does not parse gives no value at all, not a damaged string.
    EXPECT_EQ(urlWithQueryItems(QStringLiteral("http://exa mple.com/%zz"), {}), std::nullopt);
}

TEST(FileUtilitiesTest, FileAttributes)
{
    orlo::test::FixtureFolder folder;
    // 1536 bytes are one and a half times 1024, which the history entry below shows as 1.5 K.
    folder.writeFile("report.pdf", std::string(1536, 'x'));
    const QString path = QString::fromStdString(folder.file("report.pdf").string());
    EXPECT_EQ(fileSizeAtPath(path), 1536);
    // A missing file has size 0 here, the same as an empty one; its date tells them apart, as that
    // has no value.
    EXPECT_EQ(fileSizeAtPath(path + "-gone"), 0);
    EXPECT_TRUE(fileModificationDate(path));
    EXPECT_TRUE(fileCreationDate(path));
    EXPECT_FALSE(fileModificationDate(path + "-gone"));

    const HistoryFile entry(path, QSizeF(126, 168));
    EXPECT_EQ(entry.name, QStringLiteral("report.pdf"));
    EXPECT_EQ(entry.size, local("1.5 K"));
    EXPECT_EQ(entry.date, QLocale().toString(QFileInfo(path).lastModified(), QStringLiteral("yyyy/MM/dd HH:mm")));
    EXPECT_EQ(entry.iconSize, QSizeF(126, 168));

    const HistoryFile gone(path + "-gone", QSizeF(48, 64));
    EXPECT_TRUE(gone.name.isEmpty());
    EXPECT_TRUE(gone.date.isEmpty());
    EXPECT_TRUE(gone.size.isEmpty());
}

}  // namespace
