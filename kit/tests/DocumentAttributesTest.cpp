/*
 * Checks how a document reports and edits its information dictionary, how it formats PDF dates,
 * where it keeps cached page images, and on which page it first finds a given kind of annotation.
 * Tests that need a file build it in a FixtureFolder, open it with TPDFDocument::createWithURL and
 * then question the object. Two kinds of state run through the checks: the changed flag behind
 * isNewModified(), which edits raise and reads must leave alone, and the cache folder on disk,
 * which goes when its document object does.
 */
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using kittest::qpath;

using kittest::pdfWithInfo;

TEST(DocumentAttributes, DateTextCarriesTheZoneOffset)
{
    const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7));
    struct Case {
        int offset;
        const char* expected;
    };
    // The offset labels the time and does not shift it: all rows keep 05:06:07. Its sign belongs
    // to the whole offset, so -(3 * 3600 + 1800), which is -12600 seconds, must give -03'30' with
    // one minus in front and none before the minutes.
    for (const Case& c : {Case{8 * 3600, "D:20260304050607+08'00'"}, Case{-(3 * 3600 + 1800), "D:20260304050607-03'30'"},
                          Case{0, "D:20260304050607+00'00'"}, Case{5 * 3600 + 45 * 60, "D:20260304050607+05'45'"}}) {
        EXPECT_EQ(TPDFDocument::pdfDateString(moment, c.offset), QString::fromLatin1(c.expected));
    }
}

TEST(DocumentAttributes, ReadsTheInformationDictionary)
{
    FixtureFolder folder;
    auto none = TPDFDocument::createWithURL(qpath(folder.makePdf("bare.pdf")));
    // An existing but empty map says the file was read and holds no attributes; a lookup by key
    // then gives no value at all, unlike the empty text expected further down.
    ASSERT_TRUE(none->documentAttributes().has_value());
    EXPECT_TRUE(none->documentAttributes()->isEmpty());
    EXPECT_FALSE(none->documentAttributesValueForKey("Title").has_value());

    auto titled = TPDFDocument::createWithURL(qpath(pdfWithInfo(folder, "titled.pdf", 1, "/Title (Quarterly report)")));
    const auto attributes = titled->documentAttributes();
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(attributes->size(), 8);
    EXPECT_EQ(attributes->value(QStringLiteral("Title")), QStringLiteral("Quarterly report"));
    // value() gives an empty string for an absent key too, so it is the size of 8 above that shows
    // the keys are filled in.
    EXPECT_EQ(attributes->value(QStringLiteral("Author")), QString());
    EXPECT_EQ(titled->documentAttributesValueForKey("Keywords"), QString()) << "a missing key is empty text";

    auto unicode = TPDFDocument::createWithURL(
        qpath(pdfWithInfo(folder, "unicode.pdf", 1, "/Author <FEFF00470072006F00DF0065>")));
    // FEFF marks UTF-16 with the high byte first; the units 0047 0072 006F 00DF 0065 then read as
    // G, r, o, ß, e.
    EXPECT_EQ(unicode->documentAttributesValueForKey("Author"), QStringLiteral("Große"));
}

TEST(DocumentAttributes, SettingMarksChangedAndTheModificationDateClearsIt)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pdfWithInfo(folder, "doc.pdf", 1, "/Title (Old)")));
    document->setDocumentAttributes({{QStringLiteral("Title"), QStringLiteral("Neu \u00FC \u4E2D")}});
    EXPECT_TRUE(document->isNewModified());
    EXPECT_EQ(document->documentAttributesValueForKey("Title"), QStringLiteral("Neu \u00FC \u4E2D"));

    document->createModificationDate();
    EXPECT_FALSE(document->isNewModified());
    const auto date = document->documentAttributesValueForKey("ModDate");
    ASSERT_TRUE(date.has_value());
    EXPECT_TRUE(date->startsWith(QStringLiteral("D:"))) << date->toStdString();
    // Two characters for D:, fourteen digits, the sign and six for the offset, such as 08'00',
    // make 23.
    EXPECT_EQ(date->size(), 23);
}

TEST(DocumentAttributes, ReadOnlyCallsNeverMarkTheDocumentChanged)
{
    FixtureFolder folder;
    const auto path = folder.encrypt(folder.makePdf("plain.pdf", 2), "owner.pdf", "", "owner", 256, {"--print=none"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    ASSERT_FALSE(document->error().has_value());
    document->documentAttributes();
    document->isEncrypted();
    document->isLocked();
    document->permissionsStatus();
    document->encryptionLevel();
    document->allowsPrinting();
    document->majorVersion();
    document->pages();
    document->pageAtIndex(1);
    document->checkOwnerPassword(QStringLiteral("wrong"));
    document->unlockWithPassword(QStringLiteral("wrong"));
    document->dataRepresentation();
    document->isOldModified();
    document->pageImageCachePath();
    // The flag is read once after the whole run of calls, failed password attempts included; to
    // find which call raised it, repeat this check between them.
    EXPECT_FALSE(document->isNewModified());
}

TEST(DocumentCache, DocumentsWithTheSameFileNameKeepTheirOwnCaches)
{
    FixtureFolder one;
    FixtureFolder two;
    auto first = TPDFDocument::createWithURL(qpath(one.makePdf("report.pdf")));
    const QString firstCache = first->cachePath();
    EXPECT_TRUE(firstCache.contains(QStringLiteral("/TPDFKitCache/PDF/report"))) << firstCache.toStdString();
    // QFile does not create folders, so opening the marker below works only because
    // pageImageCachePath() has made its folder by then.
    const QString marker = first->pageImageCachePath() + QStringLiteral("/page.png");
    {
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
    }
    {
        // Same name, other folder; and the same file opened twice.
        auto second = TPDFDocument::createWithURL(qpath(two.makePdf("report.pdf")));
        auto third = TPDFDocument::createWithURL(qpath(one.file("report.pdf")));
        EXPECT_NE(second->cachePath(), firstCache);
        EXPECT_NE(third->cachePath(), firstCache);
        second->pageImageCachePath();
        EXPECT_TRUE(QFileInfo::exists(marker)) << "another document's load keeps this one's cache";
    }
    EXPECT_TRUE(QFileInfo::exists(marker)) << "another document's teardown keeps this one's cache";
    auto empty = TPDFDocument::create();
    empty.reset();
    EXPECT_TRUE(QFileInfo::exists(marker)) << "a document without a file removes no one's cache";
    // This drops the last reference and runs the teardown; firstCache is a copy of the path and
    // stays usable.
    first.reset();
    EXPECT_FALSE(QDir(firstCache).exists()) << "its own teardown removes it";
}

TEST(DocumentCache, RandomStringIsSixCapitals)
{
    const QString text = TPDFDocument::randomString();
    EXPECT_EQ(text.size(), 6);
    for (QChar c : text)
        EXPECT_TRUE(c >= u'A' && c <= u'Z');
}

namespace {

// `pages` pages, each with two links, and a widget and a redaction on the pages given (-1: none).
std::filesystem::path annotatedPages(const FixtureFolder& folder, const std::string& name, int pages, int widgetPage,
                                     int redactPage)
{
    // Object 1 is the catalog, 2 the page tree and 3 + i page i, so 100 pages take 3 to 102 and
    // /Size is 103. The text has no cross-reference table; qpdf rebuilds it while rewriting the
    // file with object streams.
    std::string out = "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count " +
                      std::to_string(pages) + "/Kids[";
    for (int i = 0; i < pages; ++i)
        out += std::to_string(3 + i) + " 0 R ";
    out += "]>> endobj\n";
    for (int i = 0; i < pages; ++i) {
        std::string annots = "<</Subtype/Link/Rect[0 0 10 10]>> <</Subtype/Link/Rect[0 20 10 30]>>";
        if (i == widgetPage)
            annots += " <</Subtype/Widget/FT/Tx/T(name)/Rect[50 50 150 70]>>";
        if (i == redactPage)
            annots += " <</Subtype/Redact/Rect[50 100 150 120]>>";
        out += std::to_string(3 + i) + " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Annots[" + annots +
               "]>> endobj\n";
    }
    out += "trailer <</Size " + std::to_string(3 + pages) + "/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", out);
    orlo::test::runTool({"qpdf", "--object-streams=generate", folder.file(name + ".raw").string(), folder.file(name).string()});
    return folder.file(name);
}

}  // namespace

TEST(DocumentAttributes, FirstPagesWithAnnotationSubtypesOverEveryPage)
{
    // Large documents are read a few milliseconds of pages an engine task: answers on the first
    // pages, further on, on the last page, and none at all.
    struct Case {
        int widget, redact;
    };
    const Case cases[] = {{0, 70}, {31, 32}, {99, -1}, {-1, 64}, {-1, -1}};
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.widget) + " " + std::to_string(c.redact));
        auto document = TPDFDocument::createWithURL(qpath(annotatedPages(folder, "census.pdf", 100, c.widget, c.redact)));
        ASSERT_TRUE(document);
        // Answers come in the order of the subtypes asked for: index 0 for Widget, index 1 for
        // Redact.
        const auto first = document->firstPagesWithAnnotationSubtypes({QStringLiteral("Widget"), QStringLiteral("Redact")});
        ASSERT_EQ(first.size(), 2u);
        // Page 0 and no page must stay distinct: 0 becomes an optional holding 0, -1 an empty one.
        const auto expected = [](int page) { return page < 0 ? std::optional<uint64_t>() : std::optional<uint64_t>(page); };
        EXPECT_EQ(first[0], expected(c.widget));
        EXPECT_EQ(first[1], expected(c.redact));
    }
}
