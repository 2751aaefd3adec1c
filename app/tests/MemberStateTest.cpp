/*
 * Exercises the member's state in the one shared ZQMemberInfo against its stores: the settings
 * hold the profile and the login flag, and the keyring holds the tokens. The first tests set its
 * model or fields directly and read back what the getters derive. Later ones write to a store,
 * call forgetLoadedState() to empty memory as a restart would, then read again, so the value can
 * only come from the store. The tests that need real keyring items sit in a fixture of their own,
 * which skips them unless an environment variable is set.
 */
#include "AccountTestSupport.h"

#include "account/ZQDeviceIdentity.h"

#include "platform/NotificationCenter.h"
#include "shell/SKKeychain.h"

#include <QJsonArray>
#include <QUuid>

namespace {

using accounttest::AccountTest;

// Adds nothing to AccountTest; it only gives these tests a suite name of their own, separate from
// the keyring suite.
class MemberStateTest : public AccountTest {};

TEST_F(MemberStateTest, ANewProcessStartsSignedOut)
{
    const ZQMemberInfo& info = ZQMemberInfo::shared();
    EXPECT_FALSE(info.isLogin);
    // access_token() and accessToken() are two different tokens, not two spellings: the first is
    // the member's, the second the console's. A mix-up still compiles.
    EXPECT_TRUE(info.access_token().isEmpty());
    EXPECT_TRUE(info.accessToken().isEmpty());
    EXPECT_EQ(info.roleType(), ZQMembeRoleType::none);
}

// The role field is a comma-separated list and its order doesn't matter: "3,1" gives superAdmin
// because 1 is the lowest number present. Spaces around the parts are dropped, so "2, 3" splits
// into "2" and "3" and gives admin. A number outside the known ones, such as 4, gives none.
TEST_F(MemberStateTest, TheLowestRoleNumberWins)
{
    struct Case {
        std::optional<QString> role;
        QStringList roles;
        ZQMembeRoleType type;
    };
    const Case cases[] = {
        {QString("2, 3"), {"2", "3"}, ZQMembeRoleType::admin},
        {QString("3,1"), {"3", "1"}, ZQMembeRoleType::superAdmin},
        {QString("3"), {"3"}, ZQMembeRoleType::member},
        {QString("4"), {"4"}, ZQMembeRoleType::none},
        {QString(""), {""}, ZQMembeRoleType::none},
        {std::nullopt, {""}, ZQMembeRoleType::none},
    };
    ZQMemberInfo& info = ZQMemberInfo::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role.value_or("(none)").toStdString());
        info.model = ZQMemberInfoModel{};
        info.model->role = c.role;
        EXPECT_EQ(info.fetchRoles(), c.roles);
        EXPECT_EQ(info.roleType(), c.type);
    }
    info.model.reset();
    // Without a model the list still has one element, an empty string, just as for an empty role.
    // Callers can't use isEmpty() on the list to detect a member with no role.
    EXPECT_EQ(info.fetchRoles(), QStringList{""});
}

// The account status comes from the profile the console sent: a number or its text; anything
// else, and no profile at all, is no status.
TEST_F(MemberStateTest, TheAccountStatusIsTheProfiles)
{
    struct Case {
        const char* name;
        QJsonObject reply;
        int status;
    };
    const Case cases[] = {
        {"active, a number", {{"rightStatus", 1}}, 1},
        {"active, text", {{"rightStatus", "1"}}, 1},
        {"another status", {{"rightStatus", 2}}, 2},
        {"not active", {{"rightStatus", 0}}, 0},
        {"no status", {{"email", "a@b.c"}}, 0},
        {"not a number", {{"rightStatus", "on"}}, 0},
    };
    ZQMemberInfo& info = ZQMemberInfo::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is built through modelWith() so that the conversion is covered as well: 1 and
        // "1" both end up as status 1, while "on" doesn't parse and reads as 0, the same as a
        // member who isn't active.
        info.model = ZQMemberInfoModel::modelWith(c.reply);
        EXPECT_EQ(info.rightStatus(), c.status);
    }
    info.model.reset();
    EXPECT_EQ(info.rightStatus(), 0);
}

// Both a JSON null and the text "<null>" become an empty string. The cleaning goes down into
// nested objects and into objects inside arrays, but an array of plain values such as [1, null]
// keeps its null.
TEST_F(MemberStateTest, DeepCleaningEmptiesNullsAtEveryLevel)
{
    const QJsonObject dirty{{"a", QJsonValue::Null},
                            {"b", "<null>"},
                            {"c", QJsonObject{{"d", QJsonValue::Null}}},
                            {"e", QJsonArray{QJsonObject{{"f", QJsonValue::Null}}}},
                            {"g", 5},
                            {"h", QJsonArray{1, QJsonValue::Null}}};
    const QJsonObject clean = ZQMemberInfo::deepCleanDictionary(dirty);
    EXPECT_EQ(clean["a"], QJsonValue(""));
    EXPECT_EQ(clean["b"], QJsonValue(""));
    EXPECT_EQ(clean["c"].toObject()["d"], QJsonValue(""));
    EXPECT_EQ(clean["e"].toArray()[0].toObject()["f"], QJsonValue(""));
    EXPECT_EQ(clean["g"], QJsonValue(5));
    EXPECT_EQ(clean["h"], dirty["h"]) << "a list of other values is copied";
}

// Keys are converted to the field's type, so the number 42 becomes the text "42" while expiresIn
// stays a number. An unknown key such as "colour" is passed over, and a field whose key is absent
// stays unset rather than becoming empty text.
TEST_F(MemberStateTest, TheProfileTakesTheKeysItKnows)
{
    const ZQMemberInfoModel model =
        ZQMemberInfoModel::modelWith({{"id", 42}, {"email", "a@b.c"}, {"role", "1"}, {"colour", "blue"}});
    EXPECT_EQ(model.id, QString("42"));
    EXPECT_EQ(model.email, QString("a@b.c"));
    EXPECT_EQ(model.role, QString("1"));
    EXPECT_FALSE(model.area);
    const ZQMemberTokenModel token = ZQMemberTokenModel::modelWith({{"accessToken", "SECRET-web"}, {"expiresIn", 60}});
    EXPECT_EQ(token.accessToken, QString("SECRET-web"));
    EXPECT_EQ(token.expiresIn, 60);
    EXPECT_FALSE(token.refreshToken);
}

TEST_F(MemberStateTest, ClearingTheCacheKeepsTheStoredToken)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.setAccess_token("SECRET-kept");
    info.userID = "7";
    info.fullName = "Ada";
    info.isLogin = true;
    orlo::SettingsStore::standard().setValue(ZQMemberInfo::kUserInfoSavedKey, QVariantMap{{"id", "7"}});
    // This drops the profile fields and the saved user info only. The login flag and the token
    // stay, so it is not a sign-out.
    info.clearMemberInfoCache();
    EXPECT_EQ(info.access_token(), "SECRET-kept");
    EXPECT_TRUE(info.userID.isEmpty());
    EXPECT_TRUE(info.fullName.isEmpty());
    EXPECT_TRUE(info.isLogin);
    EXPECT_FALSE(orlo::SettingsStore::standard().contains(ZQMemberInfo::kUserInfoSavedKey));
    info.setAccess_token(QString());
    EXPECT_TRUE(info.access_token().isEmpty());
}

TEST_F(MemberStateTest, NoTokenIsWrittenToTheSettings)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.setAccess_token("SECRET-a");
    info.setAccessToken("SECRET-b");
    info.setRefresh_token("SECRET-c");
    info.setMemberUserEmail("member@orlopdf.test");
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // Pending changes have to reach the file first, or the raw read below could miss a value still
    // held in memory.
    settings.synchronize();
    QFile file(settings.fileName());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        // Searching the raw bytes also catches a token saved under some unexpected key, which the
        // check by key name further down would miss.
        EXPECT_FALSE(text.contains(accounttest::kSecretMark));
        EXPECT_FALSE(text.contains("member@orlopdf.test"));
    }
    for (const QString& key : {ZQMemberInfo::kMemberAccessTokenKey, ZQMemberInfo::kConsoleAccessTokenKey,
                               ZQMemberInfo::kMemberRefreshTokenKey, ZQMemberInfo::kMemberUserEmailKey})
        EXPECT_FALSE(settings.contains(key)) << key.toStdString();
}

TEST_F(MemberStateTest, TheLaunchRestoresTheSavedConsoleMember)
{
    int changes = 0;
    orlo::ObserverToken observer = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberInfoChangeNotification, nullptr, [&](const orlo::Notification&) { ++changes; });
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(ZQMemberInfo::kMemberInfoDataKey, QVariantMap{{"id", "9"}, {"email", "m@orlopdf.test"}, {"area", "EU"}});
    settings.setValue(ZQMemberInfo::kMemberIsLoginKey, true);
    ZQMemberInfo& info = ZQMemberInfo::shared();
    // One restore fills more than the model: the area is also copied to areaCode and the email to
    // memberUserEmail(), and observers are told once.
    info.restoreFromSettings();
    EXPECT_TRUE(info.isLogin);
    ASSERT_TRUE(info.model);
    EXPECT_EQ(info.model->id, QString("9"));
    EXPECT_EQ(info.areaCode, QString("EU"));
    EXPECT_EQ(info.memberUserEmail(), "m@orlopdf.test");
    EXPECT_EQ(changes, 1);

    // Signed out last time: nothing is restored, and the change is still told.
    info.forgetLoadedState();
    // The test changes only the flag and leaves the profile it saved earlier, so the flag alone
    // decides whether a member is restored.
    settings.setValue(ZQMemberInfo::kMemberIsLoginKey, false);
    info.restoreFromSettings();
    EXPECT_FALSE(info.isLogin);
    EXPECT_FALSE(info.model);
    EXPECT_EQ(changes, 2);
}

// The machine id must be 32 hexadecimal digits, and a trailing newline, as in the system's file,
// is accepted. The application's name goes into the result, so two apps on one machine get
// different identifiers. Empty, too short or non-hexadecimal input gives an empty string.
TEST_F(MemberStateTest, TheDeviceIdentifierHidesTheMachineId)
{
    // Made with Python's hmac over the same bytes.
    EXPECT_EQ(appSpecificMachineIdentifier("0123456789abcdef0123456789abcdef\n", "org.orlopdf.OrloPDF"),
              "FDA230C6-DE66-4A5F-B888-5C44564DB1E2");
    EXPECT_NE(appSpecificMachineIdentifier("0123456789abcdef0123456789abcdef", "another.app"),
              "FDA230C6-DE66-4A5F-B888-5C44564DB1E2");
    for (const QByteArray& bad : {QByteArray(), QByteArray("0123"), QByteArray("0123456789abcdef0123456789abcdeg")})
        EXPECT_TRUE(appSpecificMachineIdentifier(bad, "org.orlopdf.OrloPDF").isEmpty());
    const QString id = platformUUIDString();
    // The identifier may be empty where the machine offers none, so the checks on its form run
    // only when there is one.
    if (!id.isEmpty()) {
        EXPECT_FALSE(QUuid::fromString(id).isNull());
        QFile machine("/etc/machine-id");
        if (machine.open(QIODevice::ReadOnly)) {
            // The machine id file has no hyphens, so with them left in, the search could never
            // match and the check would prove nothing.
            const QString hex = QString(id).remove('-');
            EXPECT_FALSE(hex.contains(QString::fromLatin1(machine.readAll().trimmed()), Qt::CaseInsensitive));
        }
    }
}

// In the private keyring only (with-private-keyring.sh): the items really stored.
class MemberKeyringTest : public AccountTest {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp at once, so neither the base set-up below nor the test body
        // runs.
        if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
            GTEST_SKIP() << "needs the private keyring runner";
        AccountTest::SetUp();
        // Once the runner has been asked for, a missing keyring is a failure and not another
        // reason to skip.
        ASSERT_TRUE(SKKeychain::isAvailable());
    }
};

TEST_F(MemberKeyringTest, ATokenSurvivesARestart)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.setAccess_token("SECRET-member-token");
    info.setAccessToken("SECRET-console-token");
    info.forgetLoadedState();  // memory starts empty, as in a new process
    EXPECT_EQ(info.access_token(), "SECRET-member-token");
    EXPECT_EQ(info.accessToken(), "SECRET-console-token");
    QString stored;
    // Reads the item directly, past ZQMemberInfo. The console token's item is "memberAccessToken"
    // and the member token's is "MemberAccessToken"; they differ only in the case of the first
    // letter, so the names must be kept exactly.
    EXPECT_EQ(SKKeychain::getPassword(&stored, nullptr, ZQMemberInfo::kKeychainService, "memberAccessToken"),
              SKKeychain::Found);
    EXPECT_EQ(stored, "SECRET-console-token");

    info.setAccessToken(QString());
    info.forgetLoadedState();
    EXPECT_TRUE(info.accessToken().isEmpty());
    // Setting an empty token deletes the item instead of storing empty text, hence NotFound. The
    // null output asks only whether the item exists.
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, ZQMemberInfo::kKeychainService, "memberAccessToken"),
              SKKeychain::NotFound);
}

TEST_F(MemberKeyringTest, AnEarlierVersionsPlainSettingMovesIntoTheKeyring)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(ZQMemberInfo::kMemberAccessTokenKey, QString("SECRET-from-settings"));
    ZQMemberInfo& info = ZQMemberInfo::shared();
    // The read itself does the move: the getter finds the plain setting, puts its value in the
    // keyring and removes the setting.
    EXPECT_EQ(info.access_token(), "SECRET-from-settings");
    EXPECT_FALSE(settings.contains(ZQMemberInfo::kMemberAccessTokenKey));
    QString stored;
    EXPECT_EQ(SKKeychain::getPassword(&stored, nullptr, ZQMemberInfo::kKeychainService, "MemberAccessToken"),
              SKKeychain::Found);
    EXPECT_EQ(stored, "SECRET-from-settings");
    info.forgetLoadedState();
    // With the setting gone and memory emptied, this value can only come from the keyring.
    EXPECT_EQ(info.access_token(), "SECRET-from-settings");
}

TEST_F(MemberKeyringTest, TheStoreIsLoadedInALaterPass)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.setMemberUserEmail("loaded@orlopdf.test");
    info.forgetLoadedState();
    bool done = false;
    info.loadProtectedStore([&] { done = true; });
    // The callback must not run inside the call; it comes later, while qWaitFor below processes
    // events.
    EXPECT_FALSE(done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_EQ(info.memberUserEmail(), "loaded@orlopdf.test");
    // Clears the address so that it isn't left behind in the keyring.
    info.setMemberUserEmail(QString());
}

}  // namespace
