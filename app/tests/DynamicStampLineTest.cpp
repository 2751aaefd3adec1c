/*
 * Checks the text line of the dynamic stamps, "By name at date", and the settings it is made from.
 * The clock and the date locale are static state of ZQStampManager, so the tests pin both and put
 * them back afterwards. Constructing a store reads the settings, writes back the values it settled
 * on and builds the stamp entries. Later calls to its setters go straight to the settings but
 * leave those entries alone, so the entries and getNameAndDateString() can differ from then on. A
 * test must therefore write its settings before it makes the store.
 */
#include "StampsTestSupport.h"

#include "preferences/UserDefaults.h"
#include "tools/ZQDateFormatter.h"
#include "annotations/stamps/ZQStampManager.h"
#include "tools/ZQTools.h"

#include <gtest/gtest.h>

namespace {

// Month, day, minute and second each need a leading zero in two digits, so a padded field is told
// apart from an unpadded one: 3/05 against 03/05.
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 2, 9));
// These keys are removed before and after each fixture test. A setting newly read by the store
// belongs in this list, or its value would carry over from one test to the next.
const QStringList kSettingKeys = {"zq_pdfview_dynamic_stamp_need_author", "zq_pdfview_dynamic_stamp_date_style",
                                  "CKUserName", "SKUserName", "settingsAuthorKey"};

// The medium date with the short time, as ICU writes them for the locale.
QString medium(const QString& locale)
{
    return ZQDateFormatter::stringFromDate(kNow, ZQDateFormatter::Style::Medium, ZQDateFormatter::Style::Short, locale);
}

// The temporary home is a member, so it exists before SetUp runs and outlasts TearDown; both can
// use the settings store.
class DynamicLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearSettings();
        // Clock and locale are in place before a store is made, because its constructor already
        // writes the date into the entries.
        ZQStampManager::setClock([] { return kNow; });
        ZQStampManager::setDateLocale("C");
    }
    void TearDown() override
    {
        // An empty function and an empty locale end the pinning, which would otherwise last for
        // the rest of the process.
        ZQStampManager::setClock({});
        ZQStampManager::setDateLocale(QString());
        clearSettings();
    }
    static void clearSettings()
    {
        for (const QString& key : kSettingKeys)
            stamptest::store().remove(key);
    }
    std::unique_ptr<ZQStampManager> newStore() const
    {
        return std::make_unique<ZQStampManager>(ZQStampManager::defaultStampFolder());
    }
    // The dynamic stamps are entries 28 to 32 of the list, and the first stands for them. Adding
    // or moving entries ahead of them changes this index.
    static QString dynamicLine(const ZQStampManager& store) { return store.stamps()[28]->detailText(); }

    stamptest::TemporaryHome home;
};

}  // namespace

TEST(DynamicStampDates, EveryStyleInTwoLocales)
{
    ZQStampManager::setClock([] { return kNow; });
    // A style's name is a key into a table and not itself a pattern, so the result can differ from
    // what the name suggests: "m/d/yyyy" gives 03/05/2026, "dd/mm/yyyy" gives 5/03/2026 and
    // "mm.yy" gives 03.2026. The expected texts here are the reference.
    struct Case {
        const char* style;
        const char* date;
    } cases[] = {
        {"m/d", "3/05 14:02:09"},           {"m/d/yy", "3/05/26 14:02:09"},      {"m/d/yyyy", "03/05/2026 14:02:09"},
        {"mm/dd/yy", "03/05/26 14:02:09"},  {"mm/dd/yyyy", "03/05/2026 14:02:09"}, {"d/m/yy", "5/3/26 14:02:09"},
        {"d/m/yyyy", "5/3/2026 14:02:09"},  {"dd/mm/yy", "05/03/26 14:02:09"},   {"dd/mm/yyyy", "5/03/2026 14:02:09"},
        {"mm/yy", "03/26 14:02:09"},        {"mm/yyyy", "03/2026 14:02:09"},     {"m.d.yy", "3.5.26 14:02:09"},
        {"m.d.yyyy", "3.5.2026 14:02:09"},  {"mm.dd.yy", "03.05.26 14:02:09"},   {"mm.dd.yyyy", "03.05.2026 14:02:09"},
        {"mm.yy", "03.2026 14:02:09"},      {"mm.yyyy", "03.2026 14:02:09"},     {"d.m.yy", "5.3.26 14:02:09"},
        {"d.m.yyyy", "5.3.2026 14:02:09"},  {"dd.mm.yy", "05.03.26 14:02:09"},   {"dd.mm.yyyy", "5.03.2026 14:02:09"},
        {"yy-mm-dd", "26-03-05 14:02:09"},  {"yyyy-mm-dd", "2026-03-05 14:02:09"},
    };
    const QStringList styles = ZQStampManager::dateStyleArray();
    // "Default" and the 23 styles above, in the same order; the loop below therefore looks for
    // case i at position i + 1.
    ASSERT_EQ(styles.size(), 24);
    EXPECT_EQ(styles.first(), "Default");
    ASSERT_EQ(std::size(cases), 23u);
    // The medium date and short time of each locale, as its users read them.
    const struct {
        const char* locale;
        const char* medium;
    } locales[] = {{"C", "Mar 5, 2026, 2:02\u202fPM"}, {"de_DE.UTF-8", "05.03.2026, 14:02"}};
    // The numeric styles must read the same in both locales. Only the fallback follows the locale,
    // including the narrow no-break space before PM in the English form.
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        ZQStampManager::setDateLocale(l.locale);
        EXPECT_EQ(medium(l.locale), QString::fromUtf8(l.medium));
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(styles[int(i) + 1], cases[i].style);
            EXPECT_EQ(ZQStampManager::defaultManager().setDynamicStampDateStringWithDateStyle(cases[i].style),
                      cases[i].date)
                << cases[i].style;
        }
        // "Default", an empty style and a name outside the list, such as "yyyy/mm", all come out
        // as the locale's own date.
        for (const char* fallback : {"Default", "", "yyyy/mm"})
            EXPECT_EQ(ZQStampManager::defaultManager().setDynamicStampDateStringWithDateStyle(fallback),
                      QString::fromUtf8(l.medium))
                << fallback;
    }
    ZQStampManager::setDateLocale(QString());
    ZQStampManager::setClock({});
    // Patterns that Qt's own language reads differently.
    EXPECT_EQ(ZQDateFormatter::stringFromDate(kNow, "EEEE, yyy", "C"), "Thursday, 2026");
    // Weekday names come from the locale passed in, not from the one set on the manager, which has
    // been reset above.
    EXPECT_EQ(ZQDateFormatter::stringFromDate(kNow, "EEEE", "de_DE.UTF-8"), "Donnerstag");
}

TEST_F(DynamicLineTest, FirstLoadShowsTheAccountNameAndTheLocaleDate)
{
    auto store = newStore();
    // Needing the author is the answer when nothing is stored. The stored flag has the opposite
    // sense, hence the false read back below.
    EXPECT_TRUE(store->dynamicStampNeedsAuthor());
    EXPECT_EQ(store->dateFormatterString(), "Default");
    EXPECT_EQ(store->author(), "");
    // The settings read are written back.
    EXPECT_EQ(userDefaultsBool("zq_pdfview_dynamic_stamp_need_author"), false);
    EXPECT_EQ(userDefaultsString("zq_pdfview_dynamic_stamp_date_style"), "Default");
    EXPECT_EQ(userDefaultsString("CKUserName"), "");
    // No "SKUserName": the system's full name.
    const QString line = "By " + ZQTools::fullUserName() + " at " + medium("C");
    for (size_t i = 28; i < 33; ++i)
        EXPECT_EQ(store->stamps()[i]->detailText(), line);
}

TEST_F(DynamicLineTest, SettingsShapeTheLine)
{
    // Two names play different parts: "SKUserName" goes into the stamp entries, while author()
    // goes into getNameAndDateString(). Giving them different values shows which one each line
    // uses.
    stamptest::store().setValue("SKUserName", "Bob");
    stamptest::store().setValue("settingsAuthorKey", "Ann");
    stamptest::store().setValue("zq_pdfview_dynamic_stamp_date_style", "dd.mm.yy");
    auto shown = newStore();
    EXPECT_EQ(dynamicLine(*shown), "By Bob at 05.03.26 14:02:09");
    EXPECT_EQ(shown->author(), "Ann") << "the settings' author, for want of CKUserName";
    EXPECT_EQ(userDefaultsString("CKUserName"), "Ann");
    EXPECT_EQ(shown->getNameAndDateString(), "By Ann at 05.03.26 14:02:09");

    // The stored flag is inverted: true hides the author.
    stamptest::store().setValue("zq_pdfview_dynamic_stamp_need_author", true);
    stamptest::store().setValue("CKUserName", "Cy");
    // The settings changed above reach a store only through its constructor, so a new one is made;
    // the first store keeps its old line.
    auto hidden = newStore();
    EXPECT_FALSE(hidden->dynamicStampNeedsAuthor());
    EXPECT_EQ(dynamicLine(*hidden), "05.03.26 14:02:09");
    EXPECT_EQ(hidden->getNameAndDateString(), "05.03.26 14:02:09");
    EXPECT_EQ(hidden->author(), "Cy");

    // The setters write at once and do not rebuild the entries.
    hidden->setDynamicStampNeedsAuthor(true);
    EXPECT_EQ(userDefaultsBool("zq_pdfview_dynamic_stamp_need_author"), false);
    // An empty author is no author: the line falls back to the system's full name instead of
    // showing a gap after "By".
    hidden->setAuthor("");
    EXPECT_EQ(hidden->getNameAndDateString(), "By " + ZQTools::fullUserName() + " at 05.03.26 14:02:09");
    hidden->setDateFormatterString("");
    // The setter stores an empty style as it is, without turning it into "Default" as loading
    // does. That is why the next line gets the year-first date.
    EXPECT_EQ(userDefaultsString("zq_pdfview_dynamic_stamp_date_style"), "");
    hidden->setAuthor("Dee");
    EXPECT_EQ(hidden->getNameAndDateString(), "By Dee at 2026-03-05 14:02:09") << "empty style: yyy-MM-dd";
    for (const char* style : {"Default", "not a style"}) {
        hidden->setDateFormatterString(style);
        EXPECT_EQ(hidden->getNameAndDateString(), "By Dee at " + medium("C")) << style;
    }
    // After all these setters the entry still shows the line built in the constructor.
    EXPECT_EQ(dynamicLine(*hidden), "05.03.26 14:02:09");

    // A dynamic line without the list look-up: an empty style is the locale's.
    EXPECT_EQ(hidden->getCustomNameAndDateString("dd.mm.yy", "Eve", true), "By Eve at 05.03.26 14:02:09");
    EXPECT_EQ(hidden->getCustomNameAndDateString("dd.mm.yy", "Eve", false), "05.03.26 14:02:09");
    EXPECT_EQ(hidden->getCustomNameAndDateString("", "", true), "By " + ZQTools::fullUserName() + " at " + medium("C"));
}

TEST_F(DynamicLineTest, AnAbsentStyleGivesTheIsoLineOnlyBeforeTheFirstLoad)
{
    // Loading writes "Default" before the line is built, so even a first load uses the locale's.
    stamptest::store().setValue("zq_pdfview_dynamic_stamp_date_style", "");
    // With the author hidden the line is the date alone, so the comparison below sees nothing but
    // the style's effect.
    stamptest::store().setValue("zq_pdfview_dynamic_stamp_need_author", true);
    auto store = newStore();
    EXPECT_EQ(store->dateFormatterString(), "Default");
    EXPECT_EQ(dynamicLine(*store), medium("C"));
}

// Run again by ctest under LC_ALL=C and LC_ALL=de_DE.UTF-8: with no locale named, the dates
// follow the environment's.
TEST(DynamicStampDates, TheProcessLocaleFollowsTheEnvironment)
{
    // The locale has to be in the environment when the process starts, so the test reads which one
    // it was given and skips under others.
    const QByteArray locale = qgetenv("LC_ALL");
    const QString expected = locale == "C"             ? QStringLiteral(u"Mar 5, 2026, 2:02\u202fPM")
                             : locale == "de_DE.UTF-8" ? QStringLiteral("05.03.2026, 14:02")
                                                       : QString();
    if (expected.isEmpty())
        GTEST_SKIP() << "run under LC_ALL=C or LC_ALL=de_DE.UTF-8";
    EXPECT_EQ(medium(QString()), expected);
    ZQStampManager::setClock([] { return kNow; });
    EXPECT_EQ(ZQStampManager::defaultManager().setDynamicStampDateStringWithDateStyle("Default"), expected);
    // Even with the locale taken from the environment, a numeric style gives the same text in both
    // runs.
    EXPECT_EQ(ZQStampManager::defaultManager().setDynamicStampDateStringWithDateStyle("dd.mm.yyyy"), "5.03.2026 14:02:09");
    ZQStampManager::setClock({});
}
