/*
 * Checks how font family and style pairs map to PostScript names and back, how the list of
 * families is put together, and that text saved as an embedded subset looks unchanged. The mapping
 * cases go through TPDFFont, while the list cases feed TPDFFontService made-up records before
 * asking it for the installed fonts. That service is shared by the whole process, so a family list
 * built by one test is still there for the next. Files written by the save test are judged by
 * outside tools as well as by rendering them again.
 */
#include "fonts/TPDFFont.h"
#include "fonts/TPDFFontManage.h"
#include "fonts/TPDFFontService.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "support/FixtureFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using orlo::test::FixtureFolder;

namespace {

const char kSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char kMonoBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// A null family becomes an absent one, which is not the same input as an empty string. The result
// is a std::string so that it compares with the literals and prints readably on failure.
std::string ps(const char* family, const std::optional<QString>& style)
{
    return TPDFFont::getMappingStringWithPDFFont(TPDFFont(family ? std::optional<QString>(family) : std::nullopt, style))
        .toStdString();
}

}  // namespace

// Runs first in its own process: the family list is built by the first use.
TEST(FontTest, ImportWithoutSystemFontsBeforeFirstUseListsOnlyImportedFonts)
{
    if (!QFile::exists(kSerif) || !QFile::exists(kMonoBold))
        GTEST_SKIP() << "DejaVu fonts not installed";
    FixtureFolder folder;
    // Both refusals come before the good import, so the test also shows that a refused path does
    // not spoil a later call.
    EXPECT_FALSE(TPDFFont::setImportFontDir(QString::fromStdString(folder.file("missing").string()), false));
    folder.writeFile("plain.txt", "x");
    EXPECT_FALSE(TPDFFont::setImportFontDir(QString::fromStdString(folder.file("plain.txt").string()), false));
    std::filesystem::create_directories(folder.file("sub"));
    // The family expected below comes from this copy alone, so the search must go into subfolders.
    // The name "a.ttf" says nothing of the font, so the family has to be read from the file's
    // contents.
    std::filesystem::copy_file(kSerif, folder.file("sub/a.ttf"));
    std::filesystem::copy_file(kMonoBold, folder.file("b.TTF"));  // not ".ttf": not registered
    ASSERT_TRUE(TPDFFont::setImportFontDir(QString::fromStdString(folder.path().string()), false));

    // Full equality, not a search: with the system fonts left out, even Helvetica, Times and
    // Courier must be missing, and so must the family of "b.TTF".
    EXPECT_EQ(TPDFFont::familyNames(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_TRUE(TPDFFont::fontNamesForFamilyName(QStringLiteral("DejaVu Serif")).contains(QStringLiteral("Book")));
    EXPECT_TRUE(TPDFFont::fontNamesForFamilyName(QStringLiteral("Nothing")).isEmpty());
    // An imported face maps both ways.
    EXPECT_EQ(ps("DejaVu Serif", QStringLiteral("Book")), "DejaVuSerif");
    const TPDFFont back = TPDFFont::mappingFontWithFontString(QStringLiteral("DejaVuSerif"));
    EXPECT_EQ(back.familyName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(back.styleName(), QStringLiteral("Book"));
}

TEST(FontTest, FamilyAndStyleToPostScriptNameAndBack)
{
    // A null family and a style without a value mean "not given".
    struct Case {
        const char* family;
        std::optional<QString> style;
        const char* expected;
    };
    // Family and style must match together. Times has "Roman" but no "Regular", so that pair falls
    // all the way back to plain Helvetica and not to Times-Roman; an unknown family likewise loses
    // its Bold.
    const Case cases[] = {
        {nullptr, std::nullopt, "Helvetica"},
        {"No Such Family", QStringLiteral("Bold"), "Helvetica"},
        {"Helvetica", std::nullopt, "Helvetica"},
        {"Helvetica", QStringLiteral("Bold"), "Helvetica-Bold"},
        {"helvetica", QStringLiteral("Bold"), "Helvetica"},  // byte for byte
        {"Times", QStringLiteral("Roman"), "Times-Roman"},
        {"Times", QStringLiteral("Regular"), "Helvetica"},
        {"Courier", QStringLiteral("BoldOblique"), "Courier-BoldOblique"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ps(c.family, c.style), c.expected) << (c.family ? c.family : "nil");

    const TPDFFont courier = TPDFFont::mappingFontWithFontString(QStringLiteral("Courier-Oblique"));
    EXPECT_EQ(courier.familyName(), QStringLiteral("Courier"));
    EXPECT_EQ(courier.styleName(), QStringLiteral("Oblique"));
    // An unknown name is neither split at the hyphen nor replaced: it becomes the family whole,
    // with an empty style. Only a missing string gives Helvetica.
    const TPDFFont unknown = TPDFFont::mappingFontWithFontString(QStringLiteral("Nobody-Bold"));
    EXPECT_EQ(unknown.familyName(), QStringLiteral("Nobody-Bold"));
    EXPECT_EQ(unknown.styleName(), QStringLiteral(""));
    const TPDFFont none = TPDFFont::mappingFontWithFontString(std::nullopt);
    EXPECT_EQ(none.familyName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(TPDFFont().familyName(), QStringLiteral("Helvetica"));
    // A default font has no style at all, unlike the empty style of an unknown name above.
    EXPECT_EQ(TPDFFont().styleName(), std::nullopt);
}

TEST(FontTest, SystemListLeavesOutStandardFontsAndEndsWithTheStandardFamilies)
{
    // Fixed records of family, style, PostScript name and face index keep the result independent
    // of the machine. Of the six, Arial, Times New Roman and the one without a family drop out,
    // and the two Noto Sans faces merge. That leaves two families, and the three standard ones
    // follow, five in all.
    const auto list = TPDFFontService::BuildSystemList({
        {"Arial", "Regular", "ArialMT", 0},                        // family is a standard name
        {"Times New Roman", "Regular", "TimesNewRomanPSMT", 0},     // PostScript name is one
        {"Arial Black", "Regular", "Arial-Black", 0},
        {"Noto Sans", "Regular", "NotoSans-Regular", 0},
        {"Noto Sans", "Bold", "NotoSans-Bold", 1},
        {"", "Regular", "Nameless", 0},
    });
    std::vector<std::string> families;
    for (const auto& record : list)
        families.push_back(record.familyName);
    EXPECT_EQ(families, (std::vector<std::string>{"Arial Black", "Noto Sans", "Helvetica", "Times", "Courier"}));
    // The lists in a record run in parallel: entry 1 is NotoSans-Bold in one and its face index 1
    // in the other, so they must keep the same order.
    EXPECT_EQ(list[1].postScriptNames, (std::vector<std::string>{"NotoSans-Regular", "NotoSans-Bold"}));
    EXPECT_EQ(list[1].faceIndexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(list[4].styleNames, (std::vector<std::string>{"Regular", "Bold", "BoldOblique", "Oblique"}));

    struct Name {
        const char* name;
        bool standard;
    };
    // The test for a standard font ignores case and accepts a style after a comma, but wants a
    // whole name: "Arial Black" does not pass for starting with Arial, nor does the bare family
    // "Times".
    for (const Name& n : {Name{"arial,bold", true}, Name{"Times", false}, Name{"", false}, Name{"ZapfDingbats", true},
                          Name{"CourierNewPSMT", true}, Name{"Arial Black", false}})
        EXPECT_EQ(TPDFFontService::IsStandardFont(n.name), n.standard) << n.name;

    // Installed families come through fontconfig; none starts with a dot.
    TPDFFontService::shared().InitFont();
    const auto installed = TPDFFontService::shared().GetFontName();
    // Three is the least possible, since the standard families are appended whatever fontconfig
    // finds.
    ASSERT_GE(installed.size(), 3u);
    EXPECT_EQ(installed.back().familyName, "Courier");
    for (const auto& name : TPDFFont::familyNames())
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
}

// A page edited through the kit and saved with font subsetting reopens showing the same page,
// its text now in an embedded subset.
TEST(FontTest, SubsetSaveReloadsTheSamePage)
{
    if (!QFile::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu fonts not installed";
    FixtureFolder folder;
    const std::string content = "BT /F1 24 Tf 20 120 Td (Edited text) Tj ET";
    // Objects are numbered from 1 in the order given, so "5 0 R" is the font. It names DejaVuSans
    // without embedding it, which is why the installed file is needed.
    folder.writeFile("in.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>",
    }));
    // As the kit's font menus do at launch, on the engine queue.
    CTaskQueueManager::sharedManager()->submitSyncTask([] { TPDFFontService::shared().InitFont(); });
    auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.file("in.pdf").string()));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page);
    // The turn is the edit, and it makes the 300 x 200 page 200 wide and 300 high, hence the
    // rectangle rendered below. The reopened page is not turned again, so the pictures match only
    // if the rotation was saved.
    page->setRotation(90);
    TPDFPageDrawRectOptions options;
    options.backgroundColor = QColor(Qt::white);
    const QImage before = page->renderPageOfRect(QRectF(0, 0, 200, 300), options);

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeCopyToURL(QString::fromStdString(saved.string()), true));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const std::string fonts = orlo::test::runTool({"pdffonts", saved.string()}).output;
    // A subset's name has a tag and a plus sign in front, so searching from the plus finds it
    // whatever the tag. The source font was a simple TrueType one; the saved one must be a CID
    // font.
    EXPECT_NE(fonts.find("+DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;

    auto reopened = TPDFDocument::createWithURL(QString::fromStdString(saved.string()));
    ASSERT_TRUE(reopened);
    const QImage after = reopened->pageAtIndex(0)->renderPageOfRect(QRectF(0, 0, 200, 300), options);
    // The loop reads both images at the same coordinates, so the sizes must agree, and two null
    // images would agree too.
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.isNull());
    int differing = 0, dark = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            // Small grey differences at glyph edges are tolerated; only a step above 96 of 255
            // counts.
            const int a = qGray(before.pixel(x, y)), b = qGray(after.pixel(x, y));
            differing += std::abs(a - b) > 96;
            dark += a < 128;
        }
    // Without this, two blank pages would pass as equal. The limit below is one pixel in 500: at
    // one pixel per point, 200 x 300 is 60000 pixels, so fewer than 120 may differ.
    EXPECT_GT(dark, 100);
    EXPECT_LT(differing, before.width() * before.height() / 500);
}

// The fallback font is the installed Droid Sans Fallback file, a TrueType font FreeType reads.
TEST(FontTest, FallbackFontIsTheInstalledDroidSansFallback)
{
    const QString path = TPDFFontManage::callbackDownPath();
    ASSERT_FALSE(path.isEmpty()) << "fonts-droid-fallback is installed by scripts/install-deps.sh";
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(path.endsWith(QLatin1String(".ttf"))) << path.toStdString();
    // The name is read from the font file itself, so a different font under the expected path
    // would be noticed. The format has no line end, which lets the output be compared whole.
    const auto query = orlo::test::runTool({"fc-query", "-f", "%{postscriptname}", path.toStdString()});
    EXPECT_EQ(query.output, "DroidSansFallback");
    EXPECT_EQ(TPDFFontManage::callbackDownPath(), path);
}
