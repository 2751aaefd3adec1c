/*
 * Exercises the promotion code from server reply to widget: remote settings, advertisement
 * records, downloaded pictures, the rules for house ads and the views that show them. The network
 * tests talk to a loopback server in the same process, whose address the fixtures write into the
 * shared settings store under the base keys that the code under test reads. Replies arrive while
 * serveUntil runs, so a test starts a request, serves until a condition holds and then checks. The
 * settings store, the list cache file and the picture folder outlive a single test, which is why
 * fixtures remove their keys and the old cache file. The house-ad tests use a store, configuration
 * and clock of their own, so days and seconds pass by assignment.
 */
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "promotions/ZQAdsManager.h"
#include "promotions/ZQAdsWebView.h"
#include "promotions/ZQAdvertisementCollectionHeadView.h"
#include "promotions/ZQAdvertisementCollectionViewItem.h"
#include "promotions/ZQAdvertisementConfig.h"
#include "promotions/ZQAdvertisementImage.h"
#include "promotions/ZQAdvertisementManager.h"
#include "promotions/ZQAdvertisementTableView.h"
#include "promotions/ZQVexoRemoteConfig.h"
#include "shell/ZQServerConfig.h"
#include "support/EventLoopWait.h"
#include "support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using orlotest::HttpAnswer;
using orlotest::LoopbackHttpServer;
using orlotest::serveUntil;

namespace {

// DisplayAds carries JSON as text inside the outer JSON, so the object is serialised twice.
// {"refreshAdsDate": "240"} becomes {"data": {"DisplayAds":
// "{\"dmg\":{\"refreshAdsDate\":\"240\"}}"}}.
QByteArray configReply(const QJsonObject& dmg)
{
    const QByteArray inner = QJsonDocument(QJsonObject{{"dmg", dmg}}).toJson(QJsonDocument::Compact);
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"DisplayAds", QString::fromUtf8(inner)}}}}).toJson();
}

// One fetch of a configuration against the server; what its completion heard.
struct FetchOutcome {
    bool called = false;
    bool failed = false;
    bool error = false;
    // Counted rather than flagged, so that a test can tell one notification from two.
    int notifications = 0;
};

// Waits for the notification and not for the completion, because a reply without a body posts the
// first and never calls the second. The outcome is copied as soon as the notification is seen, so
// the completion has to run before it to be counted as called.
FetchOutcome fetch(ZQVexoRemoteConfig& config)
{
    // An atomic here and a mutex around the outcome keep the helper correct whichever thread the
    // callbacks run on.
    std::atomic<int> posted{0};
    std::mutex mutex;
    FetchOutcome outcome;
    orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQFirebaseRemateConfigRequestIsSuccessful, &config, [&](const orlo::Notification&) { ++posted; });
    config.fetchRemoteConfig([&](bool failed, const std::optional<QString>& error) {
        std::lock_guard lock(mutex);
        outcome.called = true;
        outcome.failed = failed;
        outcome.error = error.has_value();
    });
    EXPECT_TRUE(serveUntil([&] { return posted.load() > 0; }, 15000));
    std::lock_guard lock(mutex);
    outcome.notifications = posted.load();
    return outcome;
}

// Points the configuration's base address at a loopback server for the length of one test. The
// server is a member, so it exists before SetUp asks for its address.
class RemoteConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kConfigBaseKey, server.baseUrl());
    }
    // The standard store is shared by the whole process; a key left behind would send later tests
    // to a server that is gone.
    void TearDown() override { orlo::SettingsStore::standard().remove(ZQServerConfig::kConfigBaseKey); }
    LoopbackHttpServer server;
};

TEST_F(RemoteConfiguration, RequestAndReplies)
{
    // called and failed are separate because there are three endings: success, failure with an
    // error, and no completion at all.
    struct Case {
        const char* label;
        QByteArray body;
        bool called;
        bool failed;
        qint64 refreshAdsDate;  // afterwards; the defaults give 200
    };
    // The replies fall into three groups. JSON that parses but lacks the expected objects counts
    // as success and leaves the default of 200. Text that does not parse, at the outer or the
    // inner level, is a failure with an error. A reply with no body calls no completion, yet still
    // posts the notification.
    const QList<Case> cases{
        {"good reply", configReply({{"refreshAdsDate", "240"}}), true, false, 240},
        {"no data", R"({"other": 1})", true, false, 200},
        {"data not an object", R"({"data": "x"})", true, false, 200},
        {"DisplayAds a number", R"({"data": {"DisplayAds": 5}})", true, false, 200},
        {"no dmg", R"({"data": {"DisplayAds": "{\"web\": {}}"}})", true, false, 200},
        {"dmg an array", R"({"data": {"DisplayAds": "{\"dmg\": []}"}})", true, false, 200},
        {"not JSON", "<html>busy</html>", true, true, 200},
        {"DisplayAds not JSON", R"({"data": {"DisplayAds": "{dmg"}})", true, true, 200},
        {"no reply body", "", false, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new configuration for each case, with 200 as its default, so that 240 can come from
        // nowhere but the server and an earlier case can't leave its answer behind.
        ZQVexoRemoteConfig config(QVariantMap{{"refreshAdsDate", qint64(200)}});
        config.setApplicationFacts("org.orlopdf.Test", "5.1");
        // Forgets the previous case's request; the check for exactly one request below depends on
        // it.
        server.clearRequests();
        server.route("GET", "/api/get_config", HttpAnswer(200, "application/json", c.body));
        const FetchOutcome outcome = fetch(config);
        EXPECT_EQ(outcome.called, c.called);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(outcome.error, c.failed);
        EXPECT_EQ(outcome.notifications, 1);
        EXPECT_EQ(config.refreshAdsDate(), c.refreshAdsDate);
        // ASSERT and not EXPECT, since first() on an empty list is not allowed.
        ASSERT_EQ(server.requests().size(), 1);
        const orlotest::HttpRequestRecord& request = server.requests().first();
        // app_code and app_version are the two values given to setApplicationFacts above, in that
        // order.
        EXPECT_EQ(request.query.toString(), "app_code=org.orlopdf.Test&app_version=5.1&key=DisplayAds");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
}

// With no listener the fetch must end in an error and still notify. The configuration has no
// defaults map, so the values read afterwards are the built-in ones: 180 and true.
TEST_F(RemoteConfiguration, ClosedPortFailsAndKeepsTheDefaults)
{
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConfigBaseKey, orlotest::LoopbackHttpServer::closedBaseUrl());
    ZQVexoRemoteConfig config({});
    const FetchOutcome outcome = fetch(config);
    EXPECT_TRUE(outcome.called);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(config.refreshAdsDate(), 180);
    EXPECT_TRUE(config.isDisplayAds());
}

// Checks the three layers behind each getter. A usable server value wins, then the value from the
// defaults map, then a fixed one. A server value of the wrong type counts as missing, so the
// defaults show through.
TEST_F(RemoteConfiguration, EachValueFallsBackServerThenDefaultsFileThenFixed)
{
    using Read = std::function<QVariant(const ZQVexoRemoteConfig&)>;
    struct Case {
        QString key;
        Read read;
        QJsonValue server;
        QJsonValue wrongType;
        QVariant defaults;
        QVariant serverResult;
        QVariant fixed;
    };
    // These three wrap getters of different return types into one Read signature returning
    // QVariant, so that a single table and loop can cover them.
    auto flag = [](bool (ZQVexoRemoteConfig::*f)() const) -> Read { return [f](const ZQVexoRemoteConfig& c) { return QVariant((c.*f)()); }; };
    auto text = [](QString (ZQVexoRemoteConfig::*f)() const) -> Read { return [f](const ZQVexoRemoteConfig& c) { return QVariant((c.*f)()); }; };
    auto number = [](qint64 (ZQVexoRemoteConfig::*f)() const) -> Read { return [f](const ZQVexoRemoteConfig& c) { return QVariant((c.*f)()); }; };
    using C = ZQVexoRemoteConfig;
    // Numbers are expected as decimal text with an optional sign: "+3" gives 3 and "-4" gives -4.
    // A JSON number, trailing letters, a leading space, "5.0", a lone sign and twenty nines, too
    // large for qint64, are refused. Switches are the reverse: false or the number 0 works, the
    // texts "false" and "0" do not. A server address is percent-encoded, "x y%" becoming
    // "x%20y%25", while the defaults text comes back unchanged.
    const QList<Case> cases{
        {"isDisplayAds", flag(&C::isDisplayAds), false, "false", false, false, true},
        {"isDisplayAdsEvaluateAfter", flag(&C::isDisplayAdsEvaluateAfter), 0, "0", false, false, true},
        {"displayAdsUrl", text(&C::displayAdsUrl), "https://a.example/x y%?q=1&b=2", 5, "file x%", "https://a.example/x%20y%25?q=1&b=2", ""},
        {"displayHouseAdsUrl", text(&C::displayHouseAdsUrl), "https://h.example/", true, "d", "https://h.example/", ""},
        {"refreshAdsRate", number(&C::refreshAdsRate), "+3", "3a", qint64(7), qint64(3), qint64(0)},
        {"refreshAdsRateEvaluateAfter", number(&C::refreshAdsRateEvaluateAfter), "-4", 4, qint64(7), qint64(-4), qint64(0)},
        {"refreshAdsDate", number(&C::refreshAdsDate), "240", 240, qint64(7), qint64(240), qint64(180)},
        {"refreshAdsDateEvaluateAfter", number(&C::refreshAdsDateEvaluateAfter), "9", "99999999999999999999", qint64(7), qint64(9), qint64(180)},
        {"closeIntervalDate", number(&C::closeIntervalDate), "3600", "", qint64(7), qint64(3600), qint64(0)},
        {"closeIntervalDateEvaluateAfter", number(&C::closeIntervalDateEvaluateAfter), "60", "+", qint64(7), qint64(60), qint64(0)},
        {"appEvaluateBeforeAdsCount", number(&C::appEvaluateBeforeAdsCount), "3", " 3", qint64(7), qint64(3), qint64(1)},
        {"appEvaluateAfterAdsCount", number(&C::appEvaluateAfterAdsCount), "5", "5.0", qint64(7), qint64(5), qint64(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // With an empty map and no reply, neither upper layer has a value, which leaves the fixed
        // one.
        ZQVexoRemoteConfig fixed({});
        EXPECT_EQ(c.read(fixed), c.fixed);

        ZQVexoRemoteConfig withDefaults(QVariantMap{{c.key, c.defaults}});
        EXPECT_EQ(c.read(withDefaults), c.defaults);
        // A value of the wrong type from the server leaves the defaults file's.
        ASSERT_TRUE(withDefaults.takeReply(configReply({{c.key, c.wrongType}})).has_value());
        EXPECT_EQ(c.read(withDefaults), c.defaults);
        // Uses the same object that has just refused a wrong type, which shows that a bad value
        // does not block a later good one.
        withDefaults.takeReply(configReply({{c.key, c.server}}));
        EXPECT_EQ(c.read(withDefaults), c.serverResult);
        // A later reply without the key falls back again: the answer is replaced whole.
        withDefaults.takeReply(configReply({{"other", "1"}}));
        EXPECT_EQ(c.read(withDefaults), c.defaults);
    }
}

// Reads the process-wide configuration, with no server reply taken here, so the values come from
// its defaults. The raw map is checked as well as the getter: 180 is also the fixed fallback, and
// the getter alone could not show that the file was read.
TEST(RemoteConfigurationDefaults, TheShippedFileReads)
{
    const ZQVexoRemoteConfig& shared = ZQVexoRemoteConfig::remoteConfig();
    EXPECT_EQ(shared.userInfo().value("refreshAdsDate").toLongLong(), 180);
    EXPECT_TRUE(shared.isDisplayAds());
}

// A detail text of one entry in the betaGift2025 slot.
QJsonObject entry(QJsonObject fields)
{
    // Times are milliseconds since the epoch, written as text. The period opened a minute ago and
    // closes in an hour, so entry({}) is in force for as long as a test runs.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject base{{"show", "1"}, {"startTime", QString::number(now - 60000)}, {"endTime", QString::number(now + 3600000)}};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // The marker takes the key out altogether. A missing time and a blank one are treated
        // differently by the filter, so the tests need a way to ask for each.
        if (it.value() == QJsonValue("<absent>"))
            base.remove(it.key());
        else
            base.insert(it.key(), it.value());
    }
    return base;
}

// Wraps one entry as the sole element of the slot's content array, the shape that
// ZQAdvertisementInfo::decode reads.
QByteArray detailWith(const QJsonObject& slotEntry)
{
    return QJsonDocument(QJsonObject{{"betaGift2025", QJsonObject{{"content", QJsonArray{slotEntry}}}}}).toJson();
}

// One known field of the wrong type, however deep, makes the whole record fail, while unknown keys
// are ignored. Numbers and texts are not converted into each other: payDailyCount must be a whole
// number and show must be text.
TEST(PromotionRecords, DecodeStrictly)
{
    struct Case {
        const char* label;
        QByteArray json;
        bool decodes;
    };
    // showType is tested on both sides of its range: 0 and 4 decode, -1 and 5 do not. A null
    // content decodes like a missing one, but an object where the array belongs is refused.
    const QList<Case> cases{
        {"empty object", "{}", true},
        {"unknown keys only", R"({"Recommondcontent": 5, "x": [1]})", true},
        {"showType 0", detailWith({{"showType", 0}}), true},
        {"showType 4", detailWith({{"showType", 4}}), true},
        {"showType 5", detailWith({{"showType", 5}}), false},
        {"showType -1", detailWith({{"showType", -1}}), false},
        {"showType as text", detailWith({{"showType", "2"}}), false},
        {"payDailyCount 3", detailWith({{"payDailyCount", 3}}), true},
        {"payDailyCount as digits", detailWith({{"payDailyCount", "3"}}), false},
        {"payDailyCount fractional", detailWith({{"payDailyCount", 2.5}}), false},
        {"show as number", detailWith({{"show", 1}}), false},
        {"show as boolean", detailWith({{"show", true}}), false},
        {"name as array", detailWith({{"name", QJsonArray{}}}), false},
        {"name.en as number", detailWith({{"name", QJsonObject{{"en", 1}}}}), false},
        {"image record", detailWith({{"image", QJsonObject{{"normal_Light", "https://x/p.png"}}}}), true},
        {"content as object", R"({"betaGift2025": {"content": {}}})", false},
        {"content null", R"({"betaGift2025": {"content": null}})", true},
        {"remote control switch as number", R"({"remoteControl": {"showMenuHelpInfo": 1}})", false},
        {"slot as array", R"({"loginViewContent": []})", false},
        {"not an object", "[]", false},
        {"not JSON", "{", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQAdvertisementInfo::decode(c.json).has_value(), c.decodes) << c.label;

    // Null and an empty array both decode but stay distinguishable: the first gives no list, the
    // second a list without elements.
    const auto nullContent = ZQAdvertisementInfo::decode(QByteArray(R"({"betaGift2025": {"content": null}})"));
    EXPECT_FALSE(nullContent->betaGift2025->content.has_value());
    const auto emptyContent = ZQAdvertisementInfo::decode(QByteArray(R"({"betaGift2025": {"content": []}})"));
    EXPECT_TRUE(emptyContent->betaGift2025->content->isEmpty());

    // Encoding leaves out what is not set. Neither the other slots nor the second member of
    // remoteControl appear, not even as null.
    ZQAdvertisementInfo onlySwitch;
    onlySwitch.remoteControl = ZQAdvertisementRemoteControl{QStringLiteral("1"), std::nullopt};
    EXPECT_EQ(QJsonDocument(onlySwitch.encode()).toJson(QJsonDocument::Compact),
              R"({"remoteControl":{"showMenuHelpInfo":"1"}})");
}

// The make functions turn an index into an enumerator and return nothing outside the range, so the
// tests probe the edges: 20 is the last app name and 21 has none, 3 is the last platform and 4 has
// none.
TEST(PromotionConfiguration, IdentifiersAndAppearance)
{
    EXPECT_FALSE(makeAppNameType(21).has_value());
    EXPECT_EQ(appNameString(*makeAppNameType(20)), "OrloPDFEditor");
    EXPECT_EQ(appNameString(ZQAdvertisementConfig().appName), "PaxiloMacPro");
    EXPECT_EQ(appNameString(ZQAdvertisementAppNameType::CalvenorConverterMacDMG), "CalvenorConverterMacDMG");
    EXPECT_EQ(makePlatformType(3), ZQAdvertisementPlatformType::gnuLinux);
    EXPECT_FALSE(makePlatformType(4).has_value());
    EXPECT_EQ(ZQAdvertisementConfig().platform, ZQAdvertisementPlatformType::gnuLinux);
    EXPECT_FALSE(makeSubscribeType(4).has_value());
    EXPECT_FALSE(makeActionType(-1).has_value());
    // The expected value follows the current appearance, so the check holds on a light and on a
    // dark desktop.
    EXPECT_EQ(ZQAdvertisementConfig::adapterDarkWithLight(1, 2), ZQAdvertisementConfig::isDarkModel() ? 2 : 1);
}

// The result is true when the second version is later than the first. Parts compare as numbers:
// 10.0 is not older than 9.9, although it would be as text. When the shared parts are equal the
// longer version counts as later, so 5.2 is older than 5.2.0.
TEST(PromotionContent, VersionComparison)
{
    struct Case {
        QString now, next;
        bool result;
    };
    for (const Case& c : QList<Case>{{"5.2.1", "5.3", true}, {"5.3", "5.2.9", false}, {"10.0", "9.9", false},
                                     {"5.2", "5.2.0", true}, {"", "1.0", true}})
        EXPECT_EQ(ZQAdvertisementManager::compareVersionWithNowVersion(c.now, c.next), c.result) << c.now.toStdString();
    // The version sent with a request is the bundle version without its dots, 1.2.3 becoming 123.
    EXPECT_EQ(ZQAdvertisementManager::requestVersion({{"CFBundleVersion", "1.2.3"}}), "123");
    EXPECT_EQ(ZQAdvertisementManager::requestVersion({}), "");
}

// A manager set up for one app, a free subscription and Linux, asking a loopback server. The
// filter cases below are written for exactly this setup.
class PromotionFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kPromotionBaseKey, server.baseUrl());
        manager.initConfigWithAppName(ZQAdvertisementAppNameType::OrloPDFEditor, ZQAdvertisementSubscribeType::free,
                                      ZQAdvertisementPlatformType::gnuLinux);
        // The cache file is shared between tests. Removing it keeps an earlier test's list from
        // standing in for a reply, and lets the failure cases check that no file was written.
        QFile::remove(ZQAdvertisementCache::shared().kFilePath);
    }
    void TearDown() override { orlo::SettingsStore::standard().remove(ZQServerConfig::kPromotionBaseKey); }

    // Fetches and serves until the reply has been handled; the completion's record, if called.
    std::optional<std::shared_ptr<ZQAdvertisementInfo>> fetchOnce()
    {
        // The outer optional says whether the completion ran at all; the pointer inside may still
        // be null, as it is after a failed request.
        std::optional<std::shared_ptr<ZQAdvertisementInfo>> heard;
        bool failed = false;
        manager.fetchDataWithCompletion([&](const std::shared_ptr<ZQAdvertisementInfo>& record,
                                            const std::optional<QString>& error) {
            heard = record;
            failed = error.has_value();
        });
        // Two ways to stop, because an empty list sets didFetchDataFinish without calling the
        // completion. Waiting for the completion alone would run into the timeout.
        serveUntil([&] { return heard.has_value() || manager.didFetchDataFinish; }, 25000);
        return heard;
    }

    // Declared before the manager and therefore destroyed after it, so the server outlives the
    // object that sends requests to it.
    LoopbackHttpServer server;
    ZQAdvertisementManager manager;
};

QByteArray listReply(const QJsonArray& list)
{
    return QJsonDocument(QJsonObject{{"list", list}}).toJson();
}

// The defaults are the values the manager accepts: status as the number 1 and its own app name.
// The record itself travels as JSON text under detail, so it is decoded in a second step.
QJsonObject element(const QJsonObject& slotEntry, QJsonValue status = 1, QJsonValue app = "OrloPDFEditor")
{
    return {{"status", status}, {"app_name", app}, {"detail", QString::fromUtf8(detailWith(slotEntry))}};
}

// Two filters act one after the other. The first decides on the whole record: status must be the
// number 1, the app name must match including case, and the detail must decode. The second removes
// entries from an accepted record, which is why a switched-off or expired entry leaves a record
// with an empty content list instead of no record.
TEST_F(PromotionFetch, EntriesAreFilteredAndTheFirstAcceptedRecordKept)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        const char* label;
        QJsonObject element;
        bool accepted;  // the record
        bool shown;     // its entry after the filter
    };
    // A missing start time means no lower bound, but a missing end time hides the entry. The
    // future start lies ten minutes ahead and the past end one millisecond back. For the free
    // setup of the fixture, subscriptionType 2 is shown and 1 is not.
    const QList<Case> cases{
        {"in force", element(entry({})), true, true},
        {"status as text", element(entry({}), "1"), false, false},
        {"status 0", element(entry({}), 0), false, false},
        {"other app", element(entry({}), 1, "PaxiloMacPro"), false, false},
        {"app name case", element(entry({}), 1, "orlopdfeditor"), false, false},
        {"wrong type in the entry", element(entry({{"payDailyCount", "3"}})), false, false},
        {"show off", element(entry({{"show", "0"}})), true, false},
        {"show true", element(entry({{"show", "true"}})), true, false},
        {"no end time", element(entry({{"endTime", "<absent>"}})), true, false},
        {"no start time", element(entry({{"startTime", "<absent>"}})), true, true},
        {"empty start time", element(entry({{"startTime", ""}})), true, false},
        {"start in the future", element(entry({{"startTime", QString::number(now + 600000)}})), true, false},
        {"ended", element(entry({{"endTime", QString::number(now - 1)}})), true, false},
        {"subscription 2", element(entry({{"subscriptionType", "2"}})), true, true},
        {"subscription 1", element(entry({{"subscriptionType", "1"}})), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QList<std::shared_ptr<ZQAdvertisementInfo>> records;
        const QVariantList list{QJsonObject(c.element).toVariantMap()};
        // The result is checked right after the call without serving, so parsing has to deliver
        // before it returns.
        manager.parseDataWithData(list, true, [&](const auto& result) { records = result; });
        // Stops the test on a wrong count, because records[0] is read below.
        ASSERT_EQ(records.size(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(records[0]->betaGift2025->content->size(), c.shown ? 1 : 0);
        }
    }
}

// Follows one successful fetch through to the cache, then shows that a second fetch sends no
// request.
TEST_F(PromotionFetch, OneFetchPerRunAndTheListCache)
{
    // The first element belongs to another app and is skipped, the second is accepted, and the
    // third would be acceptable too but comes too late. Hence the expected version is v2.
    const QJsonArray list{element(entry({}), 1, "PaxiloMac"), element(entry({{"version", "v2"}})),
                          element(entry({{"version", "v3"}}))};
    // Served as text/plain on purpose: a JSON body under this content type is accepted as well.
    server.route("GET", "/api/advertise-new", HttpAnswer(200, "text/plain", listReply(list)));
    const auto heard = fetchOnce();
    ASSERT_TRUE(heard.has_value());
    ASSERT_TRUE(*heard);
    EXPECT_EQ((*heard)->betaGift2025->content->first()->version, "v2");
    // Compares pointers: the manager keeps the very record it handed to the completion.
    EXPECT_EQ(manager.info, *heard);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].query.queryItemValue("app_name"), "OrloPDFEditor");

    // The cache holds the whole list as received, as an XML property list.
    QProcess reader;
    // Reading the file with Python's plistlib checks the format independently of the code that
    // wrote it. The expected "3 PaxiloMac 1" means three elements, the first being the one the
    // filter skipped, and a status that survived as a number.
    reader.start("python3", {"-c",
                             "import plistlib,sys; l=plistlib.load(open(sys.argv[1],'rb')); "
                             "print(len(l), l[0]['app_name'], l[1]['status'])",
                             ZQAdvertisementCache::shared().kFilePath});
    ASSERT_TRUE(reader.waitForFinished(20000));
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(), "3 PaxiloMac 1");
    EXPECT_EQ(ZQAdvertisementCache::shared().loadList().size(), 3);
    EXPECT_TRUE(ZQAdvertisementCache::shared().kFilePath.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    // The next fetch is answered from memory.
    std::shared_ptr<ZQAdvertisementInfo> again;
    // The comparison follows without serving in between, so the completion must run inside the
    // call.
    manager.fetchDataWithCompletion([&](const auto& record, const auto&) { again = record; });
    EXPECT_EQ(again, manager.info);
    // Gives a request sent by mistake time to arrive before the count is checked again.
    orlotest::serveFor(200);
    EXPECT_EQ(server.requests().size(), 1);
}

// Separates replies that end the fetching for this run from those that leave it open. After a
// failure the completion is called and didFetchDataFinish stays false, so a later fetch asks
// again. An empty or null list is a valid answer: the flag is set and the completion is not
// called.
TEST_F(PromotionFetch, FailuresAskAgainAndAnEmptyListCompletes)
{
    struct Case {
        const char* label;
        HttpAnswer answer;
        bool complete;
    };
    // The oversized body is padding followed by a valid object, 12 bytes over the limit in all.
    const QList<Case> cases{
        {"server error", HttpAnswer(500, "application/json", "{}"), false},
        {"wrong content type", HttpAnswer(200, "application/pdf", listReply({})), false},
        {"not JSON", HttpAnswer(200, "application/json", "<html>"), false},
        {"no list", HttpAnswer::json(R"({"data": 1})"), false},
        {"too large", HttpAnswer::json(QByteArray(ZQAdvertisementManager::kMaxReplyBytes + 10, ' ') + "{}"), false},
        {"empty list", HttpAnswer::json(listReply({})), true},
        {"list null", HttpAnswer::json(R"({"list": null})"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new manager for each case; one that had already finished would answer from memory and
        // not ask the server.
        ZQAdvertisementManager fresh;
        fresh.initConfigWithAppName(ZQAdvertisementAppNameType::OrloPDFEditor, ZQAdvertisementSubscribeType::free,
                                    ZQAdvertisementPlatformType::gnuLinux);
        server.route("GET", "/api/advertise-new", c.answer);
        bool called = false;
        fresh.fetchDataWithCompletion([&](const auto&, const auto&) { called = true; });
        serveUntil([&] { return called || fresh.didFetchDataFinish; }, 25000);
        EXPECT_EQ(fresh.didFetchDataFinish, c.complete);
        EXPECT_EQ(called, !c.complete);
        // Holds for every case in the table: neither a failure nor an empty list writes the cache.
        // The manager still has a record afterwards, just one without the slot, so readers of info
        // need not expect null here.
        EXPECT_FALSE(QFile::exists(ZQAdvertisementCache::shared().kFilePath));
        ASSERT_TRUE(fresh.info);
        EXPECT_FALSE(fresh.info->betaGift2025.has_value());
    }
}

// With nobody listening the completion gets a null record together with an error, and
// didFetchDataFinish stays false, so the next fetch tries again.
TEST_F(PromotionFetch, ClosedPortFails)
{
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kPromotionBaseKey, orlotest::LoopbackHttpServer::closedBaseUrl());
    bool failed = false, called = false;
    manager.fetchDataWithCompletion([&](const auto& record, const std::optional<QString>& error) {
        called = true;
        failed = !record && error.has_value();
    });
    ASSERT_TRUE(serveUntil([&] { return called; }, 25000));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(manager.didFetchDataFinish);
}

// Setting 1 picks English, 2 CN and 3 TW, whatever the system language is. Setting 0 follows the
// system, and there the match is exact: zh-Hant gives TW, but zh-Hant-TW and de-DE both give
// English.
TEST(PromotionPicks, LanguageAndPicture)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    // SettingsManager is a shared instance, so its language is put back at the end and the
    // AppleLanguages key is removed.
    const int earlier = settings.language;
    const Language language{QStringLiteral("EN"), QStringLiteral("TW"), QStringLiteral("CN")};
    struct Case {
        int setting;
        QString system;
        QString pick;
    };
    for (const Case& c : QList<Case>{{3, "en", "TW"}, {2, "en", "CN"}, {1, "zh-Hans", "EN"}, {0, "zh-Hans", "CN"},
                                     {0, "zh-Hant", "TW"}, {0, "zh-Hant-TW", "EN"}, {0, "de-DE", "EN"}}) {
        settings.language = c.setting;
        orlo::SettingsStore::standard().setValue("AppleLanguages", QStringList{c.system});
        EXPECT_EQ(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(language), c.pick)
            << c.setting << " " << c.system.toStdString();
    }
    settings.language = 2;
    EXPECT_EQ(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(Language{"EN", "TW", std::nullopt}), "");
    EXPECT_EQ(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(std::nullopt), "");
    ZQAdvertisementItemInfo::Image image{};
    // The language setting is still 2 from above, which is why the CN picture is expected for the
    // normal state. Light and dark are filled alike so that the result doesn't depend on the
    // desktop's appearance.
    image.zh_CN = "https://x/cn.png";
    image.normal_Light = image.normal_Dark = "";
    image.hover_Light = image.hover_Dark = "https://x/hover.png";
    EXPECT_EQ(ZQAdvertisementModelTransition::transitionImagePathWithImage(image, false), "https://x/cn.png");
    EXPECT_EQ(ZQAdvertisementModelTransition::transitionImagePathWithImage(image, true), "https://x/hover.png");
    settings.language = earlier;
    orlo::SettingsStore::standard().remove("AppleLanguages");
}

// Encodes a picture of one colour in memory, so the colour of a downloaded pixel tells which
// address it came from.
QByteArray png(const QColor& color, QSize size = {4, 3})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG whose header claims 100,000 by 100,000 pixels.
QByteArray hugePng()
{
    // Starts from a real 1 by 1 PNG and rewrites its header. After the 8-byte signature and the
    // 4-byte length, the chunk type IHDR stands at 12, the width at 16, the height at 20 and the
    // checksum at 29.
    QByteArray bytes = png(Qt::red, {1, 1});
    // PNG stores integers with the high byte first: 100000 is 0x000186A0 and is written as 00 01
    // 86 A0.
    auto be32 = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    be32(16, 100000);
    be32(20, 100000);
    // The standard CRC-32, starting from all ones and complemented at the end. It covers bytes 12
    // to 28, the chunk type and its 13 bytes of data. It has to be recomputed, because with the
    // old checksum a decoder could reject the file as damaged before the size mattered.
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    be32(29, ~crc);
    return bytes;
}

// Covers downloading, decoding and caching of pictures. The two banners share a file name and
// differ in folder and colour, so a cache keyed by file name alone would return the wrong one.
TEST(PromotionPictures, CachedApartAndDecodedSafely)
{
    LoopbackHttpServer server;
    server.route("GET", "/a/banner.png", HttpAnswer(200, "image/png", png(Qt::red)));
    server.route("GET", "/b/banner.png", HttpAnswer(200, "image/png", png(Qt::blue)));
    server.route("GET", "/text.png", HttpAnswer(200, "image/png", "no picture"));
    server.route("GET", "/huge.png", HttpAnswer(200, "image/png", hugePng()));
    server.route("GET", "/../../escape.png", HttpAnswer(200, "image/png", png(Qt::green)));

    // Without an address there is nothing to load: the returned picture is null and the completion
    // must not run.
    EXPECT_TRUE(ZQAdvertisementImage::imageWithURLWithUrl(std::nullopt, [](const QImage&) { FAIL(); }).isNull());

    // For addresses not yet cached: the call returns a null picture at once and the real one comes
    // through the completion while serving. The optional tells "not called yet" from "called with
    // a null picture", which is what undecodable bytes give.
    auto download = [&](const QString& path) {
        std::optional<QImage> delivered;
        const QImage at_once = ZQAdvertisementImage::imageWithURLWithUrl(server.url(path), [&](const QImage& image) { delivered = image; });
        EXPECT_TRUE(at_once.isNull()) << path.toStdString();
        EXPECT_TRUE(serveUntil([&] { return delivered.has_value(); }, 15000)) << path.toStdString();
        return delivered.value_or(QImage());
    };
    EXPECT_EQ(download("/a/banner.png").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(download("/b/banner.png").pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(download("/text.png").isNull());
    EXPECT_TRUE(download("/huge.png").isNull());

    // Cached: the completion runs before the return, with the same picture, and nothing is asked.
    server.clearRequests();
    std::optional<QImage> delivered;
    const QImage cached = ZQAdvertisementImage::imageWithURLWithUrl(server.url("/a/banner.png"), [&](const QImage& image) { delivered = image; });
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(*delivered, cached);
    EXPECT_EQ(cached.pixelColor(0, 0), QColor(Qt::red));
    // Leaves a moment for an unwanted request to show up before the list of requests is checked.
    orlotest::serveFor(100);
    EXPECT_TRUE(server.requests().isEmpty());

    // Every file stays inside the folder, named by its address's hash.
    const QStringList files = QDir(ZQAdvertisementImageCache::folderPath()).entryList(QDir::Files);
    // Two banners, the text and the huge picture make four. The last two are stored although they
    // did not decode, so a file in the folder is no proof of a usable picture.
    EXPECT_EQ(files.size(), 4);
    // 64 characters for the hash and 4 for the ending; nothing of the address's own path appears
    // in the length.
    for (const QString& name : files)
        EXPECT_EQ(name.size(), 64 + 4) << name.toStdString();
    EXPECT_TRUE(ZQAdvertisementImageCache::folderPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
}

// The house-ad rules over a store, a configuration and a clock of the test's own.
class HouseAdRules : public ::testing::Test {
protected:
    // Starts over with a new store file, ads-1.conf, ads-2.conf and so on, so no counter or date
    // carries over. The rules come last because they are built on the store and the configuration.
    // Values a test writes to the store afterwards are seen by the rules.
    void make(QVariantMap values)
    {
        store = std::make_unique<orlo::SettingsStore>(dir.filePath(QString("ads-%1.conf").arg(++runs)));
        config = std::make_unique<ZQVexoRemoteConfig>(std::move(values));
        // The clock reads the fixture's now at each call, so assigning to now moves time for the
        // rules.
        rules = std::make_unique<ZQAdsManager>(*store, *config, [this] { return now; });
    }
    QTemporaryDir dir;
    int runs = 0;
    // A fixed moment keeps the day arithmetic and the stored date text predictable.
    QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0));
    std::unique_ptr<orlo::SettingsStore> store;
    std::unique_ptr<ZQVexoRemoteConfig> config;
    std::unique_ptr<ZQAdsManager> rules;
};

// The stored rating flag decides which daily rate applies. Before rating, a rate of 0 still allows
// one display a day; after rating, 0 means none. With a rate of 3, the fourth question on the same
// day is refused and the next day starts again at zero.
TEST_F(HouseAdRules, DailyCountsBeforeAndAfterRating)
{
    struct Case {
        const char* label;
        bool rated;
        QVariantMap values;
        // Counted from the case's first day, not from the previous question: {0, 0, 1, 1} is two
        // questions today and two tomorrow.
        QList<int> dayOffsets;     // one question (and a display when allowed) per element
        QList<bool> answers;
    };
    const QList<Case> cases{
        {"defaults: one a day", false, {}, {0, 0, 1, 1}, {true, false, true, false}},
        {"rate 3", false, {{"refreshAdsRate", qint64(3)}}, {0, 0, 0, 0, 1}, {true, true, true, false, true}},
        {"rated, after-rate 0: never", true, {}, {0, 1, 2}, {false, false, false}},
        {"rated, after-rate 2", true, {{"refreshAdsRateEvaluateAfter", qint64(2)}}, {0, 0, 0, 1}, {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make(c.values);
        store->setValue("kUserHaveClickRateUsKey", c.rated);
        const QDateTime start = now;
        for (int i = 0; i < c.dayOffsets.size(); ++i) {
            now = start.addDays(c.dayOffsets[i]);
            const bool answer = rules->canShowToday();
            EXPECT_EQ(answer, c.answers[i]) << "question " << i;
            // Asking does not count; a display has to be recorded separately. Without this call
            // the same day would go on answering yes.
            if (answer)
                rules->recordDisplay();
        }
        // now belongs to the fixture, so it is put back before the next case starts counting its
        // days.
        now = start;
    }
    make({});
    EXPECT_TRUE(rules->canShowToday());
    EXPECT_EQ(store->integerForKey("TodayLoadingNumber"), 0);
    rules->recordDisplay();
    EXPECT_EQ(store->integerForKey("TodayLoadingNumber"), 1);
    EXPECT_EQ(store->stringForKey("LastLoadingDate"), "2026-06-01");
    // A date in a form other than yyyy-MM-dd can't be compared with today, and the rules then
    // refuse to show.
    store->setValue("LastLoadingDate", "06/01/2026");
    EXPECT_FALSE(rules->canShowToday());
}

// The seconds since the dismissal must exceed the interval: with 3600, second 3600 is still too
// early and 3601 is enough. A clock set back gives a negative distance and the answer is no. Once
// the user has rated, a second interval applies, so 50 seconds fail against 100 although they
// would pass against 10.
TEST_F(HouseAdRules, IntervalAfterADismissal)
{
    struct Case {
        const char* label;
        bool rated;
        QVariantMap values;
        int secondsAfter;
        bool answer;
    };
    // The last case uses the lowest qint64 value. Zero seconds is greater than that, so the answer
    // is yes; a comparison that negated or subtracted the interval would overflow.
    const QList<Case> cases{
        {"interval 3600, at its end", false, {{"closeIntervalDate", qint64(3600)}}, 3600, false},
        {"interval 3600, a second later", false, {{"closeIntervalDate", qint64(3600)}}, 3601, true},
        {"interval 0, the same second", false, {}, 0, false},
        {"interval 0, a second later", false, {}, 1, true},
        {"clock set back", false, {{"closeIntervalDate", qint64(60)}}, -30, false},
        {"rated uses its own interval", true, {{"closeIntervalDate", qint64(10)}, {"closeIntervalDateEvaluateAfter", qint64(100)}}, 50, false},
        {"rated, past its interval", true, {{"closeIntervalDateEvaluateAfter", qint64(100)}}, 101, true},
        {"smallest interval", false, {{"closeIntervalDate", std::numeric_limits<qint64>::min()}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        make(c.values);
        store->setValue("kUserHaveClickRateUsKey", c.rated);
        const QDateTime dismissed = now;
        rules->recordDismissDate();
        now = dismissed.addSecs(c.secondsAfter);
        EXPECT_EQ(rules->isCloseIntervalOver(), c.answer);
        now = dismissed;
    }
    // The new store holds no dismissal, so the display switch alone decides. Switching off
    // isDisplayAds affects unrated users; after rating, isDisplayAdsEvaluateAfter applies, and it
    // is still on by default.
    make({{"isDisplayAds", false}});
    EXPECT_FALSE(rules->isCloseIntervalOver());
    store->setValue("kUserHaveClickRateUsKey", true);
    EXPECT_TRUE(rules->isCloseIntervalOver());
    // A stored moment that can't be read counts as not over, unlike a missing one, which let the
    // previous question through.
    store->setValue("zq_app_show_ads_date", "yesterday");
    EXPECT_FALSE(rules->isCloseIntervalOver());
    EXPECT_EQ(ZQAdsManager::readMoment(ZQAdsManager::momentText(now)), now);
}

// Closing an ad moves a counter forward modulo a configured count: with 3 and a counter of 2, the
// first close gives (2 + 1) % 3 = 0 and the next gives 1. Unrated and rated users have separate
// counters. A count of 0 must be handled apart, since a remainder by zero is undefined.
TEST_F(HouseAdRules, CloseCounter)
{
    make({{"appEvaluateBeforeAdsCount", qint64(3)}, {"appEvaluateAfterAdsCount", qint64(0)}});
    store->setValue("ZQEvaluateBeforeCloseAdsNumbersKey", 2);
    make({{"appEvaluateBeforeAdsCount", qint64(3)}, {"appEvaluateAfterAdsCount", qint64(0)}});
    EXPECT_EQ(rules->appFreeTimeAdsCount, 0);
    store->setValue("ZQEvaluateBeforeCloseAdsNumbersKey", 2);
    // The count in memory is set to the same 2 as the stored one, so both agree before the first
    // close.
    rules->appFreeTimeAdsCount = 2;
    rules->adsWebViewDidClose();
    EXPECT_EQ(store->integerForKey("ZQEvaluateBeforeCloseAdsNumbersKey"), 0);
    rules->adsWebViewDidClose();
    EXPECT_EQ(store->integerForKey("ZQEvaluateBeforeCloseAdsNumbersKey"), 1);
    // Closing also ends the ad's state and stores the moment that the interval rule starts from.
    EXPECT_EQ(rules->adsState, ZQAdsState::finish);
    EXPECT_TRUE(store->contains("zq_app_show_ads_date"));
    // Rated with a modulus of 0: the counter stays 0.
    store->setValue("kUserHaveClickRateUsKey", true);
    rules->adsWebViewDidClose();
    EXPECT_EQ(store->integerForKey("ZQEvaluateAfterCloseAdsNumbersKey"), 0);
}

// Takes one banner through its life: fixed layout, a click without content, the timed switch, a
// click with a link, and removal. A null parentWidget is how these checks recognise a banner that
// has been taken out.
TEST_F(HouseAdRules, Banner)
{
    make({});
    QWidget window;
    window.resize(900, 300);
    // The rectangle passed in is not used: the banner comes out at 728 by 90 in the corner, with
    // the 24-pixel close button at 728 - 24 = 704.
    auto* banner = new ZQAdsWebView(QRect(10, 20, 300, 50), &window);
    banner->setRules(rules.get());
    QList<QUrl> opened;
    // Collects the links so that the test can compare them and no browser opens.
    banner->setUrlOpener([&](const QUrl& url) { opened.append(url); });
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 728, 90));
    EXPECT_EQ(banner->adsImageView()->geometry(), QRect(0, 0, 728, 90));
    EXPECT_EQ(banner->clickButton()->geometry(), QRect(0, 0, 728, 90));
    EXPECT_EQ(banner->closeButton()->geometry(), QRect(704, 0, 24, 24));
    if (qEnvironmentVariableIsSet("ORLO_PROMOTION_SHOTS")) {
        QImage picture(728, 90, QImage::Format_RGB32);
        picture.fill(QColor("#2F6FDE"));
        banner->adsInfo = ZQAdsEntry{picture, QString()};
        banner->recommondInfoUpdateNoti();
        window.show();
        orlotest::serveFor(300);
        window.grab().save(qEnvironmentVariable("ORLO_PROMOTION_SHOTS") + "/banner.png");
        // Drops the entry set for the picture, because the next check needs a banner without one.
        banner->adsInfo.reset();
    }

    // A click without an entry does nothing.
    int handled = -1;
    // -1 stands for "never called", as the handler receives 1 for a click.
    banner->completionHandler = [&](qint64 page) { handled = int(page); };
    banner->adDelegate = rules.get();
    banner->buttonItemClicked();
    EXPECT_EQ(handled, -1);
    EXPECT_FALSE(store->contains("zq_app_show_ads_date"));

    // The first switch of the day shows it and counts a display; its timer is the refresh period.
    banner->adsWebView_Switch();
    // The switch takes effect while events are served, not inside the call, so the test waits for
    // the timer to appear.
    ASSERT_TRUE(serveUntil([&] { return banner->timer() != nullptr; }, 5000));
    // refreshAdsDate is in seconds and falls back to 180 here, while a QTimer counts milliseconds.
    EXPECT_EQ(banner->timer()->interval(), 180 * 1000);
    EXPECT_EQ(store->integerForKey("TodayLoadingNumber"), 1);
    EXPECT_EQ(banner->parentWidget(), &window);
    // The next switch that day takes it out.
    banner->adsWebView_Switch();
    // The default rate allows one display a day and the first switch used it up. The count
    // therefore stays at 1.
    ASSERT_TRUE(serveUntil([&] { return banner->parentWidget() == nullptr; }, 5000));
    EXPECT_EQ(store->integerForKey("TodayLoadingNumber"), 1);

    // A click with an entry opens its link, tells the handler page 1 and records the dismissal.
    banner->setParent(&window);
    // The banner was taken out above, so it is put back by hand, under the window and in the
    // rules' list, before the click that should remove it again.
    rules->adViews.append(banner);
    banner->adsInfo = ZQAdsEntry{png(Qt::red).isEmpty() ? std::nullopt : std::optional<QImage>(QImage(4, 4, QImage::Format_RGB32)),
                                 "https://example.org/offer"};
    banner->recommondInfoUpdateNoti();
    EXPECT_FALSE(banner->adsImageView()->pixmap().isNull());
    banner->buttonItemClicked();
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.org/offer")});
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(store->contains("zq_app_show_ads_date"));
    EXPECT_EQ(banner->parentWidget(), nullptr);
    EXPECT_EQ(banner->timer(), nullptr);
    // Without a parent no widget deletes the banner for us. It also has to go before make() below
    // replaces the rules it points to.
    delete banner;

    // With isDisplayAds off a switch takes the banner out and counts nothing.
    make({{"isDisplayAds", false}});
    auto* off = new ZQAdsWebView(QRect(), &window);
    off->setRules(rules.get());
    // This switch is refused by the configuration and not by the daily count, as the store is new
    // and the count was never written.
    off->adsWebView_Switch();
    ASSERT_TRUE(serveUntil([&] { return off->parentWidget() == nullptr; }, 5000));
    EXPECT_FALSE(store->contains("TodayLoadingNumber"));
    // The close button without delegate or handler only takes it out.
    off->setParent(&window);
    // A dismissal is recorded through the delegate. This banner has none, so the store must remain
    // without a date.
    off->closeButton()->click();
    EXPECT_EQ(off->parentWidget(), nullptr);
    EXPECT_FALSE(store->contains("zq_app_show_ads_date"));
    delete off;
}

// The same text in all three languages, so the labels checked below don't depend on the language
// setting.
std::shared_ptr<ZQAdvertisementItemInfo> listEntry(const QString& name)
{
    auto info = std::make_shared<ZQAdvertisementItemInfo>();
    info->name = Language{name, name, name};
    return info;
}

// Fills a list from two slots and follows a selection back to its entry. A slot whose list is
// empty gets no section, so section numbers count the visible groups and not the slots.
TEST(PromotionViews, ListSectionsAndSelection)
{
    QWidget host;
    host.resize(500, 400);
    ZQAdvertisementTableView* list = ZQAdvertisementTableView::initWithData(&host);
    EXPECT_EQ(list->geometry(), host.rect());
    std::shared_ptr<ZQAdvertisementItemInfo> chosen;
    ZQAdvertisementTableView* from = nullptr;
    list->didSelect = [&](ZQAdvertisementTableView* view, const auto& entry) {
        from = view;
        chosen = entry;
    };

    ZQAdvertisementContent content;
    content.recommondContentPaxilo = ZQAdvertisementItem{std::nullopt, std::nullopt, QList<std::shared_ptr<ZQAdvertisementItemInfo>>{}};
    content.recommondContentOther =
        ZQAdvertisementItem{std::nullopt, Language{"Other tools", "Other tools", "Other tools"},
                            QList<std::shared_ptr<ZQAdvertisementItemInfo>>{listEntry("A"), listEntry("B")}};
    list->setInputData(content);
    ASSERT_EQ(list->numberOfSections(), 1);
    EXPECT_EQ(list->numberOfItemsInSection(0), 2);
    EXPECT_EQ(list->headerAt(0)->titleTextField()->text(), "Other tools");
    EXPECT_EQ(list->itemAt(0, 1)->titleLabel()->text(), "B");
    EXPECT_EQ(list->itemAt(0, 1)->size(), QSize(238, 32));

    list->selectItem(0, 1);
    EXPECT_EQ(from, list);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->index, 1);
    // The list writes each position into the entry itself. The entries are shared pointers, so the
    // caller's content sees the number too.
    EXPECT_EQ(content.recommondContentOther->content->at(1)->index, 1);

    // Both slots with entries: the first group comes first. None keeps what is shown.
    content.recommondContentPaxilo->content = QList<std::shared_ptr<ZQAdvertisementItemInfo>>{listEntry("P")};
    // Setting data again replaces the sections: what was section 0 moves to 1 behind the newly
    // filled group.
    list->setInputData(content);
    ASSERT_EQ(list->numberOfSections(), 2);
    EXPECT_EQ(list->itemAt(0, 0)->titleLabel()->text(), "P");
    list->setInputData(std::nullopt);
    EXPECT_EQ(list->numberOfSections(), 2);

    // An item whose entry is gone calls nothing.
    chosen.reset();
    // Clearing chosen first makes the check meaningful: a call with the old or another entry would
    // set it again.
    list->itemAt(0, 0)->model.reset();
    list->selectItem(0, 0);
    EXPECT_FALSE(chosen);

    // The pointer over an item gives its highlighted look, leaving gives the normal one.
    ZQAdvertisementCollectionViewItem* item = list->itemAt(1, 0);
    // Called directly in place of moving a real pointer, which would need a visible window.
    item->updateState(true);
    // For a look at the list: ORLO_PROMOTION_SHOTS names a folder for its picture.
    if (qEnvironmentVariableIsSet("ORLO_PROMOTION_SHOTS")) {
        host.show();
        orlotest::serveFor(300);
        host.grab().save(qEnvironmentVariable("ORLO_PROMOTION_SHOTS") + "/promotion-list.png");
    }
    EXPECT_TRUE(item->isHighlighted());
    item->updateState(false);
    EXPECT_FALSE(item->isHighlighted());
}

// The content button reports the slot's entry if there is one. With no slot, or with a slot whose
// list is empty, it does nothing.
TEST(PromotionViews, SingleEntryPanel)
{
    QWidget host;
    QPointer<ZQAdvertisementShowView> panel = new ZQAdvertisementShowView(&host);
    EXPECT_TRUE(panel->contentView()->isHidden());
    int calls = 0;
    // Adds 1 for a real entry and 100 for a null one, so a total of 1 proves a single call that
    // carried an entry.
    panel->didSelect = [&](ZQAdvertisementShowView*, const auto& entry) { calls += entry ? 1 : 100; };
    panel->contentButtonAction();
    panel->inputData = ZQAdvertisementItem{};
    panel->inputData->content = QList<std::shared_ptr<ZQAdvertisementItemInfo>>{};
    panel->contentButtonAction();
    EXPECT_EQ(calls, 0);
    panel->inputData->content->append(listEntry("X"));
    panel->contentButtonAction();
    EXPECT_EQ(calls, 1);
    // Closing detaches the panel from its host but does not delete it on the spot, as it is still
    // read on the next line.
    panel->closeButtonAction();
    EXPECT_EQ(panel->parentWidget(), nullptr);
}

}  // namespace
