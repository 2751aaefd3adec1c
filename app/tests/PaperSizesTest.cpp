/*
 * Checks the paper size table and the length conversions behind the page size controls. Sizes are
 * stored in millimetres and found by an English key or by a display name in the current language;
 * a name that is not found gives a zero size. The conversion tests separate the text shown to the
 * user, which follows the default locale, from the plain numbers used for computing. Language
 * changes go through the shared settings and a notification, so a test that switches the language
 * has to switch it back.
 */
#include "pdfview/ZQCropTools.h"
#include "pages/ZQPaperSizes.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/CommaLocale.h"
#include "support/DefaultLocale.h"
#include "shell/ZQOCLanguage.h"
#include "tools/ZQTextEnumerations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stores the language before posting the notification, so that an observer reading the setting in
// its handler gets the new value. The other order would refresh it with the old language.
void setLanguage(int language)
{
    orlo::SettingsStore::standard().setValue(ZQOCLanguage::kLanguageKey, language);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
}

}  // namespace

TEST(PaperSizesTest, TheTableByEnglishKey)
{
    const QStringList keys = ZQCropTools::getPageSize();
    // Stops the test on a wrong count, because the indexed access below would be out of range on a
    // shorter list.
    ASSERT_EQ(keys.size(), 14);
    EXPECT_EQ(keys[3], "B5");
    EXPECT_EQ(keys.first(), "A3");
    EXPECT_EQ(keys.last(), "US Letter");
    struct Case {
        const char* name;
        QSizeF size;
    };
    // Keys must match in case as well: "us letter" finds nothing, just like the empty name and the
    // unlisted A6.
    const Case cases[] = {
        {"A4", {210, 297}}, {"B5", {176, 250}}, {"JIS B5", {182, 257}}, {"Super B/A3", {330, 483}},
        {"US Letter", {216, 279}}, {"us letter", {0, 0}}, {"", {0, 0}}, {"A6", {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQCropTools::getPageSizeValue(QString::fromUtf8(c.name)), c.size) << c.name;
}

TEST(PaperSizesTest, LookupByDisplayNameFollowsTheLanguage)
{
    // Makes sure the shared manager exists before the language changes, so that the comparison at
    // the end covers an instance that has lived through the switch.
    ZQPageSizeTool::defaultManager();
    setLanguage(1);
    EXPECT_EQ(ZQNPageSizeTool::getPaperSizeWithPaperName(ZQNPageSizeTool::a4Name()), QSizeF(210, 297));
    EXPECT_EQ(ZQPageSizeTool::getPaperSizeWithPaperName(ZQNPageSizeTool::usLetterName()), QSizeF(216, 279));
    EXPECT_EQ(ZQNPageSizeTool::getPaperSizeWithPaperName(ZQNPageSizeTool::a4Name().toLower()), QSizeF(0, 0));
    EXPECT_EQ(ZQPageSizeTool::getPaperSizeWithPaperName(QString()), QSizeF(0, 0));

    setLanguage(2);
    const QString translated = ZQPageSizeTool::paperSize()[13];
    // A translation may happen to equal the English name, and then the English lookup rightly
    // succeeds. The zero size is expected only if the two names differ.
    if (translated != QLatin1String("US Letter")) {
        EXPECT_EQ(ZQPageSizeTool::getPaperSizeWithPaperName(QStringLiteral("US Letter")), QSizeF(0, 0));
    }
    EXPECT_EQ(ZQPageSizeTool::getPaperSizeWithPaperName(translated), QSizeF(216, 279));
    EXPECT_EQ(ZQPageSizeTool::defaultManager().paperSizeNames(), ZQNPageSizeTool::paperSize());
    setLanguage(1);
}

TEST(PaperSizesTest, FromMillimetresTheDecimalsFollowTheGivenValue)
{
    const orlo::test::DefaultLocale english("en_US");
    struct Case {
        const char* unit;
        double value;
        const char* text;
    };
    // A whole input gives at most one decimal: 297 mm is 29.7 cm and 210 mm is plain 21. A result
    // that is not whole keeps its decimal even if that rounds to zero, so 279 / 25.4 = 10.98 shows
    // "11.0". Unknown units, including "CM" in capitals, leave the value unconverted.
    const Case cases[] = {
        {"mm", 210, "210"},   {"cm", 297, "29.7"},  {"in", 210, "8.3"},   {"mm", 210.25, "210.25"},
        {"in", 279, "11.0"},  {"cm", 210, "21"},    {"cm", 215.9, "21.6"}, {"pt", 210.25, "210.25"},
        {"xx", 12.5, "12.5"}, {"CM", 297, "297"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZQNPageSizeTool::conversionWithUnit(QString::fromUtf8(c.unit), c.value), c.text) << c.unit << c.value;
        EXPECT_EQ(ZQPageSizeTool::conversionWithUnit(QString::fromUtf8(c.unit), c.value), c.text) << c.unit << c.value;
    }
}

TEST(PaperSizesTest, BetweenUnits)
{
    const orlo::test::DefaultLocale english("en_US");
    struct Case {
        const char* to;
        const char* from;
        double value;
        const char* text;
    };
    // The target unit comes first. The input's decimals set the precision, up to two: 8.3 in is
    // 210.82 mm and shows "210.8", 8.27 in is 210.058 and shows "210.06", and 12.345 is cut back
    // to "12.35". With two decimals given, 21.59 cm keeps its final zero as "215.90".
    const Case cases[] = {
        {"in", "mm", 254, "10"},       {"mm", "in", 8.3, "210.8"},  {"in", "mm", 215.9, "8.5"},
        {"cm", "mm", 12.34, "1.23"},   {"cm", "mm", 297, "29.7"},   {"mm", "in", 8.5, "215.9"},
        {"mm", "in", 8.27, "210.06"},  {"mm", "cm", 21.59, "215.90"}, {"in", "cm", 2.54, "1"},
        {"cm", "in", 1, "2.5"},       {"mm", "mm", 12.345, "12.35"}, {"pt", "mm", 12.5, "12.5"},
        {"mm", "pt", 3, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQNPageSizeTool::conversionWith(QString::fromUtf8(c.to), QString::fromUtf8(c.from), c.value), c.text)
            << c.to << " from " << c.from << " " << c.value;
}

// The texts are the user's; what the windows compute with is the number, never the text read back.
TEST(PaperSizesTest, LengthsShowInTheUsersLocaleAndConvertAsNumbers)
{
    orlo::test::CommaLocale comma;
    const orlo::test::DefaultLocale german("de_DE");
    EXPECT_EQ(ZQNPageSizeTool::conversionWithUnit("cm", 297), "29,7");
    EXPECT_EQ(ZQPageSizeTool::conversionWith("mm", "in", 8.27), "210,06");
    EXPECT_EQ(ZQPaperSizes::formatLength(2159.5, 2159.5), "2159,5");
    EXPECT_DOUBLE_EQ(ZQPaperSizes::lengthInUnit("cm", 297), 29.7);
    EXPECT_DOUBLE_EQ(ZQPaperSizes::convertedLength("mm", "in", 8.5), 215.9);
    // The second argument only supplies the precision: 8.27 has two decimals, so 210.058 is
    // rounded to 210.06.
    EXPECT_DOUBLE_EQ(ZQPaperSizes::roundedLength(ZQPaperSizes::convertedLength("mm", "in", 8.27), 8.27), 210.06);
    EXPECT_DOUBLE_EQ(ZQPaperSizes::roundedLength(12.345, 12.345), 12.35);
}

TEST(PaperSizesTest, SizesInTheResizeUnits)
{
    EXPECT_EQ(pageSizeTypeFromRaw(13), ZQPageSizeType::USLetter);
    EXPECT_EQ(pageSizeTypeFromRaw(14), std::nullopt);
    EXPECT_EQ(pageSizeTypeFromRaw(-1), std::nullopt);
    struct Case {
        int raw;
        pageSizeUnit unit;
        double width, height;
    };
    // Raw value 1 is A4. The valid range is 0 to 13, and a value just outside it at either end
    // gives a zero size in whatever unit is asked for.
    const Case cases[] = {
        {1, pageSizeUnit::mm, 210, 297},         {1, pageSizeUnit::cm, 21, 29.7},
        {1, pageSizeUnit::inch, 8.2677, 11.6929}, {1, pageSizeUnit::pt, 595.28, 841.89},
        {1, pageSizeUnit::p, 49.61, 70.16},       {14, pageSizeUnit::pt, 0, 0},
        {-1, pageSizeUnit::mm, 0, 0},
    };
    for (const Case& c : cases) {
        const QSizeF size = sizeInUnit(c.raw, c.unit);
        EXPECT_NEAR(size.width(), c.width, 0.01) << c.raw << int(c.unit);
        EXPECT_NEAR(size.height(), c.height, 0.01) << c.raw << int(c.unit);
    }
}

// Width is scaled by 595/210 and height by 842/297, so A4 comes out in whole points. The two
// factors differ slightly, and they belong to the axes and not to the shorter and longer side: a
// Letter page lying on its side gets 279 * 595 / 210 = 790.5 for its width.
TEST(PaperSizesTest, MillimetresBecomePointsByTheA4Ratios)
{
    EXPECT_EQ(ZQPaperSizes::millimetresToPoints({210, 297}), QSizeF(595, 842));
    const QSizeF letter = ZQPaperSizes::millimetresToPoints({279, 216});
    EXPECT_DOUBLE_EQ(letter.width(), 790.5);
    EXPECT_NEAR(letter.height(), 612.36, 0.01);
}
