/*
 * Checks a reader that opens a PDF from bytes in memory, using files generated in a fixture
 * folder. One test follows an opened document through its text, page sizes and pictures, and the
 * other tabulates which bytes and passwords open returns a reader for.
 */
#include "platform/pdf/PDFContentReader.h"
#include "support/FixtureFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using orlo::PDFContentReader;

namespace {

// A file that cannot be read gives empty bytes, which open refuses, so a missing fixture fails the
// test at its first assertion.
QByteArray bytesOf(const std::filesystem::path& file)
{
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(PDFContentReader, ReadsTextAndDrawsPagesOfTheBytesItIsGiven)
{
    orlo::test::FixtureFolder fixtures;
    const auto reader = PDFContentReader::open(bytesOf(fixtures.makePdf("two.pdf", 2, 200, 100)));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->pageCount(), 2);
    EXPECT_TRUE(reader->pageText(1).contains("Page 2"));
    const QString all = reader->text();
    EXPECT_EQ(all.count(QChar(0x0C)), 1) << "pages are separated by a form feed";
    EXPECT_TRUE(all.indexOf("Page 1") < all.indexOf("Page 2"));
    EXPECT_TRUE(reader->notes().isEmpty());
    EXPECT_EQ(reader->pageSize(0), QSizeF(200, 100));
    const QImage page = reader->renderPage(0, 144);
    // At 144 dpi a point of 1/72 inch takes two pixels, so 200 x 100 points become 400 x 200.
    EXPECT_EQ(page.size(), QSize(400, 200));
    // Page indexes start at 0; one outside the document gives an empty result.
    EXPECT_TRUE(reader->pageText(5).isEmpty());
    EXPECT_TRUE(reader->renderPage(-1, 72).isNull());
    EXPECT_TRUE(reader->renderPage(0, 1e9).isNull()) << "an absurd size is refused, not allocated";
}

TEST(PDFContentReader, RefusesWhatItCannotOpen)
{
    orlo::test::FixtureFolder fixtures;
    const auto locked = fixtures.encrypt(fixtures.makePdf("p.pdf"), "locked.pdf", "user", "owner", 256);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString password;
        bool opens;
    };
    const Case cases[] = {
        {"empty", QByteArray(), QString(), false},
        {"garbage", QByteArray("%PDF-1.7 garbage garbage"), QString(), false},
        {"no password", bytesOf(locked), QString(), false},
        {"wrong password", bytesOf(locked), "nope", false},
        {"user password", bytesOf(locked), "user", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDFContentReader::open(c.bytes, c.password) != nullptr, c.opens) << c.name;
}

}  // namespace
