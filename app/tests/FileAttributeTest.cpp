#include "pages/ZQFileAttribute.h"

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
    std::vector<int64_t> pages;  // empty: invalid
};

TEST(FileAttributeTest, PageRangeGrammar)
{
    FixtureFolder folder;
    ZQFileAttribute entry;
    entry.setFilePath(qpath(folder.makePdf("ten.pdf", 10)));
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
    for (const RangeCase& c : cases) {
        EXPECT_EQ(entry.isInvalidString(QString::fromUtf8(c.text)), c.pages.empty()) << c.text;
        EXPECT_EQ(entry.selectPages(), c.pages) << c.text;
    }
}

TEST(FileAttributeTest, SizeText)
{
    const orlo::test::DefaultLocale english("en_US");
    const std::pair<float, const char*> cases[] = {
        {1536, "1.5 K"}, {5000000, "4.8 M"}, {0, "0.0 K"}, {1048575, "1024.0 K"}, {3.0f * 1073741824.0f, "3.0 G"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ZQFileAttribute::fileSizeString(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(FileAttributeTest, ReloadFillsTheRow)
{
    FixtureFolder folder;
    const QString path = qpath(folder.makePdf("Report.pdf", 3));
    ZQFileAttribute entry;
    entry.setFilePath(path);
    EXPECT_EQ(entry.fileName(), "Report.pdf");
    EXPECT_GT(entry.fileSize(), 0);
    EXPECT_TRUE(entry.fileSizeString().endsWith(" K"));
    EXPECT_FALSE(entry.isLocked());
    ASSERT_TRUE(entry.pdfDocument());
    EXPECT_FALSE(entry.fileImage().isNull());

    entry.setOriFilePath(QStringLiteral("/pics/Scan 1.png"));
    entry.reloadData();
    EXPECT_EQ(entry.fileName(), "Scan 1.png");
}

TEST(FileAttributeTest, SelectionKinds)
{
    FixtureFolder folder;
    ZQFileAttribute entry;
    entry.setFilePath(qpath(folder.makePdf("five.pdf", 5)));

    entry.setPagesType(ZQFileAttribute::AllPages);
    EXPECT_EQ(entry.fetchSelectPages(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(entry.pagesString(), "1-5");
    entry.setPagesType(ZQFileAttribute::OddPages);
    EXPECT_EQ(entry.fetchSelectPages(), (std::vector<int64_t>{1, 3, 5}));
    EXPECT_EQ(entry.pagesString(), "1,3,5");
    entry.setPagesType(ZQFileAttribute::EvenPages);
    EXPECT_EQ(entry.fetchSelectPages(), (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(entry.pagesString(), "2,4");

    // A typed range is sorted; any other kind value reads the range too.
    entry.setPagesType(7);
    entry.setPagesString("5,1-3");
    EXPECT_EQ(entry.fetchSelectPages(), (std::vector<int64_t>{1, 2, 3, 5}));
    entry.setPagesString("6");
    EXPECT_TRUE(entry.fetchSelectPages().empty());
    EXPECT_TRUE(entry.isInvalidString("6"));
    EXPECT_TRUE(entry.selectPages().empty());

    entry.setBAllPage(true);
    EXPECT_FALSE(entry.isInvalidString("nonsense"));
    EXPECT_EQ(entry.selectPages(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

TEST(FileAttributeTest, LockedAndUnreadableFiles)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    const QString locked = qpath(folder.encrypt(plain, "locked.pdf", "user", "owner", 128));
    ZQFileAttribute entry;
    entry.setFilePath(locked);
    EXPECT_TRUE(entry.isLocked());
    EXPECT_FALSE(entry.fileImage().isNull());
    entry.setPassword("user");
    EXPECT_FALSE(entry.isLocked());
    EXPECT_EQ(entry.fetchSelectPages(), (std::vector<int64_t>{1, 2}));

    folder.writeFile("broken.pdf", "not a pdf");
    ZQFileAttribute broken;
    broken.setFilePath(qpath(folder.file("broken.pdf")));
    EXPECT_FALSE(broken.isLocked());
    EXPECT_FALSE(broken.pdfDocument());
    EXPECT_TRUE(broken.fetchSelectPages().empty());
    // Validation counts one page for a file it cannot open.
    EXPECT_FALSE(broken.isInvalidString("1"));
    EXPECT_TRUE(broken.isInvalidString("2"));
}

}  // namespace
