#include "platform/SettingsStore.h"
#include "shell/ZQEventManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(21, 5, 9), QTimeZone::utc());

ZQEventEnvironment environment(const QString& folder, ZQEventMemberState member = {})
{
    ZQEventEnvironment env;
    env.supportFolder = folder;
    env.appVersion = "3.2.1";
    env.osVersion = "12.4.0";
    env.pcid = "PCID-1";
    env.device = "Model X";
    env.memberState = [member] { return member; };
    env.now = [] { return kNow; };
    env.country = [] { return QStringLiteral("DE"); };
    return env;
}

// The log as an independent reader sees it: json.tool must accept it.
QJsonArray readLogBack(const QString& path)
{
    QProcess tool;
    tool.start("python3", {"-m", "json.tool", path});
    EXPECT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array();
}

QStringList keys(const QJsonObject& object)
{
    QStringList list = object.keys();
    list.sort();
    return list;
}

TEST(UsageEvents, ParametersByTypeAndMemberGoIntoTheLog)
{
    ZQEventMemberState guest;
    ZQEventMemberState signedInEarly{true, false, "u1", "a@b.c", 2, 0};
    ZQEventMemberState admin{true, true, "u7", "admin@example.org", 2, 1};
    ZQEventMemberState superAdmin{true, true, "u8", "s@example.org", 1, 1};
    ZQEventMemberState plain{true, true, "u9", "m@example.org", 3, 1};
    ZQEventMemberState oddRole{true, true, "u10", "o@example.org", 9, 1};
    ZQEventMemberState inactive{true, true, "u11", "i@example.org", 3, 0};
    const QStringList full{"action", "app_version", "country", "device", "itemname", "os_version", "pcid",
                           "platform", "timestamp", "user_source", "user_status"};
    const QStringList shortSet{"action", "app_version", "country", "itemname", "pcid", "platform", "timestamp",
                               "user_source", "user_status"};
    const QStringList member{"user_email", "user_id"};
    struct Case {
        const char* label;
        int type;
        ZQEventMemberState member;
        QStringList keys;
        QString status;
        QString id;
        QString email;
    };
    const QList<Case> cases{
        {"type 1 guest", 1, guest, full, "guest", {}, {}},
        {"type 2 guest", 2, guest, shortSet, "guest", {}, {}},
        {"type 0", 0, admin, {"action", "itemname"}, {}, {}, {}},
        {"type 3", 3, admin, {"action", "itemname"}, {}, {}, {}},
        {"signed in, no model yet", 1, signedInEarly, full + member, "guest", "", ""},
        {"admin, active", 1, admin, full + member, "admin_activing", "u7", "admin@example.org"},
        {"super admin", 2, superAdmin, shortSet + member, "super_admin_activing", "u8", "s@example.org"},
        {"member", 2, plain, shortSet + member, "member_activing", "u9", "m@example.org"},
        {"unknown role", 1, oddRole, full + member, "guest", "u10", "o@example.org"},
        {"no account status", 1, inactive, full + member, "guest", "u11", "i@example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        ZQEventManager recorder(environment(home.path(), c.member));
        recorder.trackEventWithEventName("File", "File_Open", "File_Open_All", c.type);
        recorder.trackEventWithEventName("", "ignored", "ignored", 1);
        recorder.flushLog();
        const QJsonArray log = readLogBack(recorder.logFilePath());
        ASSERT_EQ(log.size(), 1);
        const QJsonObject event = log[0].toObject();
        EXPECT_EQ(event["name"].toString(), "File");
        const QJsonObject parameters = event["parameters"].toObject();
        QStringList expected = c.keys;
        expected.sort();
        EXPECT_EQ(keys(parameters), expected);
        EXPECT_EQ(parameters["itemname"].toString(), "File_Open");
        EXPECT_EQ(parameters["action"].toString(), "File_Open_All");
        if (c.type == 1 || c.type == 2) {
            EXPECT_EQ(parameters["user_status"].toString(), c.status);
            EXPECT_EQ(parameters["platform"].toString(), ORLO_PACKAGE_KIND);
            EXPECT_EQ(parameters["timestamp"].toString(), "2026-03-04 21:05:09");
            EXPECT_EQ(parameters["user_source"].toString(), "Normal");
        }
        if (c.keys.contains("user_id")) {
            EXPECT_EQ(parameters["user_id"].toString(), c.id);
            EXPECT_EQ(parameters["user_email"].toString(), c.email);
        }
        EXPECT_EQ(QFile(recorder.logFilePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        EXPECT_EQ(recorder.events().size(), 1);
    }
}

TEST(UsageEvents, NoDataFolderMeansNoLogAndNoFacts)
{
    ZQEventManager recorder(environment(QString()));
    EXPECT_EQ(recorder.platform(), "linux");
    const QVariantMap parameters = recorder.parametersFor("Tbr", "Tbr_NewTab", 1);
    for (const char* key : {"app_version", "os_version", "pcid", "device"})
        EXPECT_EQ(parameters.value(key).toString(), QString()) << key;
    recorder.trackEventWithEventName("Tbr", "Tbr", "Tbr_NewTab", 2);
    recorder.flushLog();
    EXPECT_TRUE(recorder.logFilePath().isEmpty());
}

TEST(UsageEvents, LogIsBoundedAndCarriesEarlierRuns)
{
    QTemporaryDir home;
    QString path;
    {
        ZQEventManager first(environment(home.path()));
        for (int i = 0; i < ZQEventManager::kLogLimit + 25; ++i)
            first.trackEventWithEventName("Tbr", "Tbr", QString::number(i), 0);
        first.flushLog();
        path = first.logFilePath();
        const QJsonArray log = readLogBack(path);
        ASSERT_EQ(log.size(), ZQEventManager::kLogLimit);
        EXPECT_EQ(log.first().toObject()["parameters"].toObject()["action"].toString(), "25");
        EXPECT_EQ(log.last().toObject()["parameters"].toObject()["action"].toString(),
                  QString::number(ZQEventManager::kLogLimit + 24));
    }
    // The next run appends behind the earlier events, and the bound still holds.
    ZQEventManager second(environment(home.path()));
    second.trackEventWithEventName("Tbr", "Tbr", "next run", 0);
    second.flushLog();
    const QJsonArray log = readLogBack(path);
    ASSERT_EQ(log.size(), ZQEventManager::kLogLimit);
    EXPECT_EQ(log.last().toObject()["parameters"].toObject()["action"].toString(), "next run");
    EXPECT_EQ(log.first().toObject()["parameters"].toObject()["action"].toString(), "26");
    // No temporary file is left beside the log.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"trackedEvents.json"});
}

TEST(UsageEvents, BrokenLogIsReplacedByAWholeOne)
{
    QTemporaryDir home;
    QDir().mkpath(home.filePath("Event"));
    QFile broken(home.filePath("Event/trackedEvents.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[{\"name\": \"half");
    broken.close();
    ZQEventManager recorder(environment(home.path()));
    recorder.trackEventWithEventName("Home", "Tools", "Home_OpenFiles", 2);
    recorder.flushLog();
    EXPECT_EQ(readLogBack(recorder.logFilePath()).size(), 1);
}

// The active-user report over a store and a clock of the test's own.
class ActiveUserReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<orlo::SettingsStore>(dir.filePath(QString("settings-%1.conf").arg(++runs)));
        recorder = std::make_unique<ZQEventManager>(environment(QString()));
    }
    QDateTime day(int offset, int hour = 12) const
    {
        return QDateTime(QDate(2026, 5, 1).addDays(offset), QTime(hour, 0));
    }
    int reports() const
    {
        int count = 0;
        for (const ZQEventManager::Event& event : recorder->events())
            count += event.action == "ActiveUser_MAU";
        return count;
    }
    QTemporaryDir dir;
    int runs = 0;
    std::unique_ptr<orlo::SettingsStore> store;
    std::unique_ptr<ZQEventManager> recorder;
};

TEST_F(ActiveUserReport, LaunchDaysAndSavesAcrossTheWindow)
{
    struct Case {
        const char* label;
        QList<int> launchDays;
        QList<int> saveDays;
        int reportAfter;  // the step after which the report is due; -1 never
    };
    const QList<Case> cases{
        {"six launch days", {0, 1, 2, 3, 4, 5}, {}, 5},
        {"same day launches count once", {0, 0, 0, 0, 0, 0, 1, 2, 3, 4}, {}, -1},
        {"a launch day 31 days back has left", {0, 31, 32, 33, 34, 35}, {}, -1},
        {"three saves on one day", {}, {0, 0, 0}, 2},
        {"saves spread over 30 days", {}, {1, 15, 30}, 2},
        {"an old save has left", {}, {0, 31, 32}, -1},
        {"launches and saves apart", {0, 1, 2, 3, 4}, {5, 6}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        int step = 0;
        for (int d : c.launchDays) {
            ZQEventManager::recordAppLaunch(*store, *recorder, day(d));
            EXPECT_EQ(reports(), c.reportAfter >= 0 && step >= c.reportAfter ? 1 : 0) << "launch " << step;
            ++step;
        }
        for (int d : c.saveDays) {
            ZQEventManager::recordDocumentSave(*store, *recorder, day(d));
            EXPECT_EQ(reports(), c.reportAfter >= 0 && step - int(c.launchDays.size()) >= c.reportAfter ? 1 : 0)
                << "save " << step;
            ++step;
        }
        if (c.reportAfter >= 0) {
            // Sent once: the counters are gone and nothing counts again.
            EXPECT_EQ(store->value(ZQEventManager::kReportedKey).toString(), "Show");
            EXPECT_FALSE(store->contains(ZQEventManager::kLaunchDatesKey));
            EXPECT_FALSE(store->contains(ZQEventManager::kSaveCountKey));
            for (int d = 40; d < 50; ++d) {
                ZQEventManager::recordAppLaunch(*store, *recorder, day(d));
                ZQEventManager::recordDocumentSave(*store, *recorder, day(d));
            }
            EXPECT_EQ(reports(), 1);
            EXPECT_FALSE(store->contains(ZQEventManager::kLaunchDatesKey));
        }
    }
}

TEST_F(ActiveUserReport, WindowEdgesAndStoredValues)
{
    const QDateTime now = day(30, 0);
    const double exact = double(now.toSecsSinceEpoch()) - ZQEventManager::kWindowSeconds;
    store->setValue(ZQEventManager::kLaunchDatesKey,
                    QVariantList{exact, exact - 1, double(now.toSecsSinceEpoch()) + 3600});
    ZQEventManager::recordAppLaunch(*store, *recorder, now);
    QVariantList kept = store->value(ZQEventManager::kLaunchDatesKey).toList();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].toDouble(), exact);
    EXPECT_EQ(kept[1].toDouble(), double(now.date().startOfDay().toSecsSinceEpoch()));

    // One element that is no number: the list counts as empty.
    store->setValue(ZQEventManager::kLaunchDatesKey, QVariantList{exact + 10, QStringLiteral("x")});
    ZQEventManager::recordAppLaunch(*store, *recorder, day(31));
    kept = store->value(ZQEventManager::kLaunchDatesKey).toList();
    ASSERT_EQ(kept.size(), 1);

    // The stored form survives a reread of the file.
    store->synchronize();
    orlo::SettingsStore reread(store->fileName());
    ZQEventManager::recordDocumentSave(reread, *recorder, day(31));
    ZQEventManager::recordDocumentSave(reread, *recorder, day(31));
    reread.synchronize();
    orlo::SettingsStore third(store->fileName());
    const QVariantMap counts = third.value(ZQEventManager::kSaveCountKey).toMap();
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.firstKey(), QString::number(day(31).date().startOfDay().toSecsSinceEpoch()));
    EXPECT_EQ(counts.first().toLongLong(), 2);
    EXPECT_EQ(reports(), 0);
    ZQEventManager::recordDocumentSave(third, *recorder, day(31));
    EXPECT_EQ(reports(), 1);
}

}  // namespace
