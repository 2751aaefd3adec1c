/*
 * Tests how the profile is loaded, saved and carried over between launches. Setters save the whole
 * profile to the store at once; a relaunch is imitated by reopening the store and loading a new
 * object. Besides the profile itself the store holds flags that make the naming steps in load()
 * happen only once, so the fixture clears them all around each test.
 */
#include "AnnotationTestSupport.h"

#include "tools/ZQProfileInfo.h"

#include <gtest/gtest.h>

namespace {

const QString kKey = "ZQProfileUnarchiveOrlqPDFKeyTemp1";
const QString kOlderKey = "ZQProfileUnarchiveKeyTemp1";
const QStringList kKeys = {kKey, kOlderKey, "didSetFullNameKey", "didReplaceSystemFullNameKey"};

class FillSignProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(kKeys);
        // Replaces the system's user name with a fixed one, so the results do not depend on the
        // account running the tests. TearDown passes nullptr to drop the replacement.
        ZQProfileInfo::setSystemFullNameSource([] { return QStringLiteral("Jane Q. User"); });
    }
    void TearDown() override
    {
        ZQProfileInfo::setSystemFullNameSource(nullptr);
        annotest::clearKeys(kKeys);
    }

    // A new launch: what is stored is read back by a fresh reader, then loaded.
    static std::unique_ptr<ZQProfileInfo> relaunch()
    {
        annotest::reopenStore(kKeys);
        return ZQProfileInfo::load();
    }

    // Decodes the stored value without going through load(), which may itself rename and save the
    // profile. The result is null when the value cannot be decoded.
    static std::unique_ptr<ZQProfileInfo> stored(const QString& key = kKey)
    {
        return ZQProfileInfo::decode(annotest::store().value(key));
    }
};

}  // namespace

TEST_F(FillSignProfile, FirstLaunchSavesAnEmptyProfileNamedAfterTheApp)
{
    auto profile = ZQProfileInfo::load();
    EXPECT_EQ(profile->fullName(), "OrloPDF");
    EXPECT_EQ(profile->city(), "");
    EXPECT_TRUE(profile->customInfoArray().isEmpty());
    EXPECT_EQ(annotest::store().value("didSetFullNameKey").toString(), "didSet");
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->fullName(), "OrloPDF");
    // A name cleared later stays empty.
    profile->setFullName("");
    // The "didSet" flag is already stored, so the empty name is taken as the user's choice and not
    // filled in again.
    EXPECT_EQ(relaunch()->fullName(), "");
}

TEST_F(FillSignProfile, TheOlderKeyIsReadAndLeftInPlace)
{
    ZQProfileInfo older;
    older.setFullName("x");  // saves under the current key: move it to the older one
    annotest::store().setValue(kOlderKey, annotest::store().value(kKey));
    annotest::store().remove(kKey);
    auto profile = relaunch();
    EXPECT_EQ(profile->fullName(), "x");
    EXPECT_TRUE(annotest::store().contains(kOlderKey));
    // Saving writes all the fields under the current key, so the name read from the older key
    // moves along with the new city, while the older entry keeps its empty city.
    profile->setCity("Lyon");
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->fullName(), "x");
    EXPECT_EQ(stored()->city(), "Lyon");
    EXPECT_EQ(stored(kOlderKey)->city(), "");
}

TEST_F(FillSignProfile, DamagedDataCountsAsAbsent)
{
    // Three kinds of damage: bytes that are no archive, and two values of the wrong type. Each is
    // replaced by a fresh profile saved under the same key.
    for (const QVariant& damaged : {QVariant(QByteArray("\x01\x02garbage")), QVariant(QString("text")), QVariant(7)}) {
        SCOPED_TRACE(damaged.typeName());
        annotest::clearKeys(kKeys);
        annotest::store().setValue(kKey, damaged);
        auto profile = relaunch();
        EXPECT_EQ(profile->email(), "");
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->fullName(), "OrloPDF");
    }
}

TEST_F(FillSignProfile, CustomItemsSurviveARestartInOrder)
{
    auto profile = ZQProfileInfo::load();
    profile->insertObject({"Member", "42"}, 0);
    // An item with both parts empty is still an item: it takes index 1 and is replaced there
    // below.
    profile->insertObject({"", ""}, 1);
    profile->insertObject({"Badge", "B-7"}, 2);  // at the count: appended
    profile->replaceObjectInCustomInfoArrayAt(1, {"Desk", ""});
    // Index 9 is beyond the count of 3, so nothing is inserted; removing at index 5 further down
    // is ignored in the same way.
    profile->insertObject({"Out of range", ""}, 9);
    const QList<ZQProfileInfo::Item> expected{{"Member", "42"}, {"Desk", ""}, {"Badge", "B-7"}};
    EXPECT_EQ(profile->customInfoArray(), expected);
    EXPECT_EQ(relaunch()->customInfoArray(), expected);
    profile->removeObjectFromCustomInfoArrayAt(0);
    profile->removeObjectFromCustomInfoArrayAt(5);
    EXPECT_EQ(relaunch()->customInfoArray(), expected.mid(1));
}

TEST_F(FillSignProfile, SettingAFieldToItsValueDoesNotSave)
{
    auto profile = ZQProfileInfo::load();
    profile->setTel("555");
    // With the entry gone, a save would be visible as the key coming back. Setting "555" again
    // must not bring it back; "556" must.
    annotest::store().remove(kKey);
    profile->setTel("555");
    EXPECT_FALSE(annotest::store().contains(kKey));
    profile->setTel("556");
    EXPECT_EQ(stored()->tel(), "556");
}

// The system's own name gives way to the app's name once; typed again later, it is kept.
TEST_F(FillSignProfile, TheSystemFullNameIsReplacedOnlyOnce)
{
    ZQProfileInfo first;
    first.setFullName("Jane Q. User");
    // With this flag set the first-launch naming is out of play, so the change to the app's name
    // can only come from the match with the system's name.
    annotest::store().setValue("didSetFullNameKey", "didSet");
    auto profile = relaunch();
    EXPECT_EQ(profile->fullName(), "OrloPDF");
    EXPECT_EQ(stored()->fullName(), "OrloPDF");
    profile->setFullName("Jane Q. User");
    // Loaded twice, because a replacement that was not remembered as done would strike again at
    // one of the later launches.
    EXPECT_EQ(relaunch()->fullName(), "Jane Q. User");
    EXPECT_EQ(relaunch()->fullName(), "Jane Q. User");
}
