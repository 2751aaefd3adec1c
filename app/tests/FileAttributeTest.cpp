/*
 * Checks how a file entry turns a path, a password and a page choice into the one-based list of
 * pages to work on. The tests build fixtures in a temporary folder, hand the entry a path, set
 * public fields and read others back. isInvalidString judges typed text and leaves the pages in
 * selectPages, while fetchSelectPages answers for the current pagesType and can rewrite
 * pagesString, so the fields must be set before the call.
 */
#include "tools/ZQNFileAttribute.h"

#include "support/FixtureFolder.h"
#include "support/DefaultLocale.h"

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

struct RangeCase {
    const char* text;
    QList<int64_t> pages;  // empty: invalid
};

TEST(FileAttributeTest, PageRangeGrammar)
{
    FixtureFolder folder;
    ZQNFileAttribute entry;
    entry.setFilePath(qpath(folder.makePdf("ten.pdf", 10)));
    // Typed order is kept, so 5,1-3 gives 5, 1, 2, 3. A range must start below its end, hence 3-3
    // fails, and a page may come up only once, even through an overlap as in 1-3,2. The ten-page
    // file makes 10 the last valid number, and numbers too long for 64 bits must be refused rather
    // than wrap into range.
    const RangeCase cases[] = {
        {"1-3,5", {1, 2, 3, 5}},
        {"5,1-3", {5, 1, 2, 3}},
        {"007", {7}},
        {"10", {10}},
        {"3-3", {}},
        {"5-2", {}},
        {"-3", {}},
        {"3-", {}},
        {"1--2", {}},
        {"1-2-3", {}},
        {"1,,2", {}},
        {",1", {}},
        {"1,", {}},
        {"", {}},
        {" 1", {}},
        {"1 ", {}},
        {"a", {}},
        {"0", {}},
        {"0-2", {}},
        {"11", {}},
        {"9-11", {}},
        {"123456789012345678901234567890", {}},
        {"1-123456789012345678901234567890", {}},
        {"2,2", {}},
        {"1-3,2", {}},
        {"2,1-3", {}},
    };
    // The cases share one entry, so a refused text must also clear what the case before it left:
    // 3-3 follows 10 and may not leave page 10 behind.
    for (const RangeCase& c : cases) {
        EXPECT_EQ(entry.isInvalidString(QString::fromUtf8(c.text)), c.pages.empty()) << c.text;
        EXPECT_EQ(entry.selectPages, c.pages) << c.text;
    }
}

TEST(FileAttributeTest, ReloadFillsTheRow)
{
    FixtureFolder folder;
    const QString path = qpath(folder.makePdf("Report.pdf", 3));
    ZQNFileAttribute entry;
    entry.setFilePath(path);
    EXPECT_EQ(entry.fileName, "Report.pdf");
    EXPECT_GT(entry.fileSize, 0);
    EXPECT_TRUE(entry.fileSizeString.endsWith(" K"));
    EXPECT_FALSE(entry.isLocked);
    ASSERT_TRUE(entry.pdfDocument);
    EXPECT_FALSE(entry.fileImage.isNull());

    // For the shown name, oriFilePath wins over the opened path once the row is reloaded.
    entry.oriFilePath = QStringLiteral("/pics/Scan 1.png");
    entry.reloadData();
    EXPECT_EQ(entry.fileName, "Scan 1.png");
}

TEST(FileAttributeTest, SelectionKinds)
{
    FixtureFolder folder;
    ZQNFileAttribute entry;
    entry.setFilePath(qpath(folder.makePdf("five.pdf", 5)));

    entry.pagesType = ZQNFileAttribute::allPage;
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(entry.pagesString, "1-5");
    entry.pagesType = ZQNFileAttribute::oddPage;
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{1, 3, 5}));
    EXPECT_EQ(entry.pagesString, "1,3,5");
    entry.pagesType = ZQNFileAttribute::evenPage;
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{2, 4}));
    EXPECT_EQ(entry.pagesString, "2,4");

    // A typed range is sorted; any other kind value reads the range too.
    entry.pagesType = 7;
    // Set anew because the even case rewrote it to 2,4. Page 6 below is one past the last page.
    entry.pagesString = "5,1-3";
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{1, 2, 3, 5}));
    entry.pagesString = "6";
    EXPECT_TRUE(entry.fetchSelectPages().empty());
    EXPECT_TRUE(entry.isInvalidString("6"));
    EXPECT_TRUE(entry.selectPages.empty());

    entry.bAllPage = true;
    EXPECT_FALSE(entry.isInvalidString("nonsense"));
    EXPECT_EQ(entry.selectPages, (QList<int64_t>{1, 2, 3, 4, 5}));
}

TEST(FileAttributeTest, LockedAndUnreadableFiles)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    const QString locked = qpath(folder.encrypt(plain, "locked.pdf", "user", "owner", 128));
    ZQNFileAttribute entry;
    entry.setFilePath(locked);
    EXPECT_TRUE(entry.isLocked);
    EXPECT_FALSE(entry.fileImage.isNull());
    entry.setPassword("user");
    EXPECT_FALSE(entry.isLocked);
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{1, 2}));

    // A wrong password leaves the document locked and without pages: no typed range is valid.
    ZQNFileAttribute wrong;
    // Set before the path, since setFilePath opens the file at once.
    wrong.password = QStringLiteral("nope");
    wrong.setFilePath(locked);
    EXPECT_TRUE(wrong.isLocked);
    EXPECT_TRUE(wrong.isInvalidString("1"));
    wrong.pagesType = ZQNFileAttribute::custom;
    wrong.pagesString = "1";
    EXPECT_TRUE(wrong.fetchSelectPages().isEmpty());

    // A file the kit cannot read has no pages either.
    folder.writeFile("broken.pdf", "not a pdf");
    ZQNFileAttribute broken;
    broken.setFilePath(qpath(folder.file("broken.pdf")));
    EXPECT_FALSE(broken.isLocked);
    EXPECT_FALSE(broken.pdfDocument);
    EXPECT_TRUE(broken.fetchSelectPages().isEmpty());
    EXPECT_TRUE(broken.isInvalidString("1"));
}

TEST(FileAttributeTest, WithoutAnOpenDocument)
{
    FixtureFolder folder;
    // No document: nothing is fetched and nothing changes.
    ZQNFileAttribute entry;
    entry.pagesString = "2-3";
    // Page 9 is a marker that shows whether the fetch touches the list.
    entry.selectPages = {9};
    EXPECT_TRUE(entry.fetchSelectPages().isEmpty());
    EXPECT_EQ(entry.pagesString, "2-3");
    EXPECT_EQ(entry.selectPages, (QList<int64_t>{9}));

    // The range check opens the file on its own when the entry holds only the path.
    entry.filePath = qpath(folder.makePdf("four.pdf", 4));
    EXPECT_FALSE(entry.isInvalidString("4"));
    EXPECT_TRUE(entry.isInvalidString("5"));
    // The document opened for the check is not kept in the entry.
    EXPECT_FALSE(entry.pdfDocument);
}

TEST(FileAttributeTest, TypedRangeWithTheWholeDocumentChosen)
{
    FixtureFolder folder;
    ZQNFileAttribute entry;
    entry.setFilePath(qpath(folder.makePdf("three.pdf", 3)));
    entry.pagesType = ZQNFileAttribute::custom;
    entry.pagesString = "not a range";
    // bAllPage outranks the custom kind, so the text is not held against the entry.
    entry.bAllPage = true;
    EXPECT_EQ(entry.fetchSelectPages(), (QList<int64_t>{1, 2, 3}));
}

}  // namespace
