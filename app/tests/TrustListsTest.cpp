/*
 * Follows a certificate trust list along its whole way: the newest entry is asked for, its archive
 * is downloaded and unpacked, the result is recorded in a cache property list, and the
 * certificates are put into the trust store's folder. A local HTTP server plays both the console
 * and the file host, and the archives are made by a Python script. The fixture's table of newest
 * entries drives the server's replies, while the cache helpers read and prepare the record on
 * disk. A manager sends requests as soon as it is built, so a test prepares the cache and the
 * settings first and often waits before it counts requests.
 */
#include "AccountTestSupport.h"

#include "preferences/SettingsManager.h"
#include "shell/PropertyList.h"
#include "signature/TPDFSignatureTrustStore.h"
#include "signatures/digitalid/ZQCertificateManager.h"
#include "signatures/digitalid/ZQCertificateTrustLists.h"
#include "support/FixtureFolder.h"
#include "tools/ZQZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using orlotest::HttpAnswer;

// Writes a ZIP archive with the given entries (name → content); a content of "->target" makes
// the entry a symbolic link to that target, as Info-ZIP stores one.
QString makeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries)
{
    // The script takes the archive path and then alternating names and contents, so "list/", "",
    // "list/a.pem", "A" makes two entries. The upper 16 bits of external_attr hold the Unix mode:
    // 0o120777 marks a symbolic link, 0o40755 a folder, and 0x10 is the DOS folder bit. zipfile
    // writes the name of a ZipInfo without refusing ".." or a leading slash, which the refused
    // cases depend on.
    QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "args = sys.argv[2:]\n"
        "for name, data in zip(args[0::2], args[1::2]):\n"
        "    info = zipfile.ZipInfo(name)\n"
        "    if data.startswith('->'):\n"
        "        info.external_attr = (0o120777 << 16)\n"
        "        data = data[2:]\n"
        "    elif name.endswith('/'):\n"
        "        info.external_attr = (0o40755 << 16) | 0x10\n"
        "    z.writestr(info, data)\n"
        "z.close()\n");
    // Names and contents travel as process arguments, so they must be text without a zero byte.
    std::vector<std::string> command = {"python3", "-c", script.toStdString(), path.toStdString()};
    for (const auto& [name, data] : entries) {
        command.push_back(name.toStdString());
        command.push_back(data.toStdString());
    }
    // An empty path tells the caller that the tool failed.
    return orlo::test::runTool(command).exitCode == 0 ? path : QString();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. A comparison with non-empty text therefore also
    // proves that the file exists, but an empty file cannot be told from a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ZipArchive, EntriesMustStayInsideTheFolderAndARefusedArchiveLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out");
    QDir().mkpath(target);
    // This file marks the old folder: it has to survive every refused archive and to vanish when
    // an archive is unpacked.
    QFile old(target + "/old.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    struct Case {
        const char* what;
        QList<std::pair<QString, QByteArray>> entries;
        bool unpacks;
    };
    // Two of the refused archives begin with a harmless entry, so one bad entry has to refuse the
    // whole archive. In "a step up", list/../../escape.pem taken from the folder "out" climbs past
    // "out" and would land beside it, which is where the loop looks for it.
    const std::vector<Case> cases{
        {"a folder and two files", {{"list/", ""}, {"list/a.pem", "A"}, {"list/b.cer", "B"}}, true},
        {"a step up", {{"list/a.pem", "A"}, {"list/../../escape.pem", "X"}}, false},
        {"an absolute name", {{"/tmp/absolute.pem", "X"}}, false},
        {"a backslash", {{"list\\..\\x.pem", "X"}}, false},
        {"a drive letter", {{"C:/x.pem", "X"}}, false},
        {"a link", {{"list/a.pem", "A"}, {"list/link", "->/etc/passwd"}}, false},
    };
    for (const Case& c : cases) {
        const QString archive = makeZip(dir.filePath(QStringLiteral("case.zip")), c.entries);
        ASSERT_FALSE(archive.isEmpty()) << c.what;
        // Listing the names does not judge them: archives that are refused for unpacking are still
        // listed in full.
        const std::optional<QStringList> names = ZQZipArchive::entryNames(archive);
        ASSERT_TRUE(names) << c.what;
        EXPECT_EQ(names->size(), c.entries.size()) << c.what;
        QString why;
        EXPECT_EQ(ZQZipArchive::unzipFileAtPath(archive, target, &why), c.unpacks) << c.what << ": " << why.toStdString();
        if (c.unpacks) {
            EXPECT_EQ(contents(target + "/list/a.pem"), "A");
            EXPECT_EQ(contents(target + "/list/b.cer"), "B");
            EXPECT_FALSE(QFile::exists(target + "/old.txt")) << "the unpacked folder replaces the old one";
            // Put the old folder back for the cases that follow.
            QDir(target).removeRecursively();
            QDir().mkpath(target);
            // The file is closed, and its text written out, when it goes out of scope at the end
            // of this block, before the next case reads it.
            QFile again(target + "/old.txt");
            again.open(QIODevice::WriteOnly);
            again.write("old");
        } else {
            EXPECT_FALSE(why.isEmpty()) << c.what;
            EXPECT_EQ(contents(target + "/old.txt"), "old") << c.what;
            EXPECT_FALSE(QFile::exists(dir.filePath("escape.pem"))) << c.what;
        }
        // No half-unpacked folder is left beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"out"}) << c.what;
    }
    QFile damaged(dir.filePath("damaged.zip"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes start with the signature of a ZIP entry but no central directory follows, so a
    // look at the first four bytes would not be enough to refuse the file.
    damaged.write("PK\x03\x04 not really an archive");
    damaged.close();
    EXPECT_FALSE(ZQZipArchive::entryNames(damaged.fileName()));
    // The reason is optional: this call passes no place for it.
    EXPECT_FALSE(ZQZipArchive::unzipFileAtPath(damaged.fileName(), target));
    EXPECT_EQ(contents(target + "/old.txt"), "old");
}

QByteArray latestReply(const QString& type, const QString& version, const QString& address, const QString& fileName)
{
    // The id joins type and version, as in "EUTL7", so entries of different versions also differ
    // in their id.
    const QJsonObject result{{"id", type + version},       {"fileName", fileName}, {"filePath", address},
                             {"uploadDate", "2026-12-01"}, {"isActive", true},     {"version", version},
                             {"type", type}};
    return QJsonDocument(QJsonObject{{"code", 200}, {"result", result}}).toJson(QJsonDocument::Compact);
}

class TrustListsTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // Both folders are removed because a list left by an earlier test would count as installed
        // and change what the next manager asks for and downloads.
        QDir(ZQCertificateManager::certificateFolderPath()).removeRecursively();
        QDir(TPDFSignatureTrustStore::userTrustFolder()).removeRecursively();
        SettingsManager& settings = SettingsManager::sharedInstance();
        settings.loadEUTLCertificates = true;
        settings.loadOATLCertificates = true;
        ASSERT_TRUE(archives.isValid());
        // The newest entry of each kind, by the request's "type"; a kind without one fails.
        server.respond("GET", ZQCertificateManager::kRequestPath, [this](const orlotest::HttpRequestRecord& request) {
            return latest.value(request.query.queryItemValue("type"), HttpAnswer::json(R"({"code":500})", 500));
        });
    }
    void TearDown() override
    {
        // A manager's requests still on their way land before the next test changes the routes.
        QTest::qWait(50);
        AccountTest::TearDown();
    }

    // A list archive served at /files/<name>: a folder "certs" of two certificates.
    QString serveArchive(const QString& name, const QByteArray& first = "first certificate")
    {
        // The archive is opened for writing from scratch, so a second call with the same name
        // replaces both the file and the content served.
        const QString made = makeZip(archives.filePath(name), {{"certs/", ""}, {"certs/one.pem", first}, {"certs/two.pem", "second"}});
        server.route("GET", "/files/" + name, HttpAnswer{200, "application/zip", contents(made)});
        return server.baseUrl() + "/files/" + name;
    }
    void answerLatest(const QString& type, const QString& version, const QString& address, const QString& fileName)
    {
        // One entry is kept per kind: a later call for the same type replaces the earlier reply.
        latest.insert(type, HttpAnswer::json(latestReply(type, version, address, fileName)));
    }
    int requestsFor(const QString& type) const
    {
        int count = 0;
        // Both kinds are asked for at the same path and differ only in the query's "type"; each
        // match adds 1.
        for (const auto& request : server.requestsTo(ZQCertificateManager::kRequestPath))
            count += request.query.queryItemValue("type") == type;
        return count;
    }
    QVariantMap cache() const
    {
        const std::optional<QVariant> read = readPropertyList(contents(ZQCertificateManager::cacheFilePath()));
        // A missing or unreadable cache counts as empty, which lets a test poll this before the
        // manager has written anything.
        return read ? read->toMap() : QVariantMap();
    }
    void writeCache(const QVariantMap& root)
    {
        // The file is replaced as a whole. Tests call this before they build a manager, which has
        // the installed lists in its models right after construction.
        QDir().mkpath(ZQCertificateManager::certificateFolderPath());
        QFile file(ZQCertificateManager::cacheFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writePropertyList(root));
    }
    static QString kitFolder(const char* name) { return QDir(TPDFSignatureTrustStore::userTrustFolder()).filePath(name); }

    QTemporaryDir archives;
    QHash<QString, HttpAnswer> latest;
};

}  // namespace

namespace {

TEST_F(TrustListsTest, WithoutACacheEachListIsDownloadedEutlFirstUnpackedRecordedAndTrusted)
{
    answerLatest("EUTL", "7", serveArchive("EUTL.zip"), "EUTL.zip");
    answerLatest("OATL", "2", serveArchive("OATL.zip"), "OATL.zip");
    ZQCertificateManager manager;
    manager.scheduleDownload();
    // The trust store's folders are checked after this without another wait, so they have to be
    // filled by the time both entries can be seen in the cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache().contains("EUTL") && cache().contains("OATL"); }, 10000));

    QStringList downloads;
    for (const auto& request : server.requests())
        if (request.path.startsWith("/files/"))
            downloads << request.path;
    // The comparison includes the order: the EUTL archive is requested before the OATL one.
    EXPECT_EQ(downloads, (QStringList{"/files/EUTL.zip", "/files/OATL.zip"}));
    const QString folder = ZQCertificateManager::certificateFolderPath();
    const QVariantMap eutl = cache().value("EUTL").toMap();
    // The recorded folder is the one inside the archive: the archive is unpacked into "EUTL", and
    // its top folder is "certs".
    EXPECT_EQ(eutl.value("filePath").toString(), folder + "/EUTL/certs");
    // The kind is stored as a number, 1 for EUTL and 0 for OATL.
    EXPECT_EQ(eutl.value("type").toLongLong(), 1);
    EXPECT_EQ(eutl.value("version").toString(), "7");
    EXPECT_EQ(eutl.value("isActive").toBool(), true);
    const QDateTime saved = QDateTime::fromString(eutl.value("dateString").toString(), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(saved.isValid()) << eutl.value("dateString").toString().toStdString();
    // The text has whole seconds and no time zone, so it is read as local time, and a minute is
    // allowed for the download and the steps after it.
    EXPECT_LE(std::abs(saved.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(cache().value("OATL").toMap().value("type").toLongLong(), 0);
    // The archives are gone from the folder once unpacked; the kit holds each list's certificates.
    EXPECT_FALSE(QFile::exists(folder + "/EUTL.zip"));
    EXPECT_FALSE(QFile::exists(folder + "/OATL.zip"));
    for (const char* kit : {"eutl", "oatl"}) {
        EXPECT_EQ(contents(kitFolder(kit) + "/one.pem"), "first certificate") << kit;
        EXPECT_EQ(contents(kitFolder(kit) + "/two.pem"), "second") << kit;
    }
    EXPECT_FALSE(manager.needsUpdate().eutl);
    EXPECT_FALSE(manager.needsUpdate().oatl);
}

TEST_F(TrustListsTest, AListNeedsAnUpdateWhenTheServersVersionDiffers)
{
    // The folder /nowhere does not exist, and yet an equal version asks for no update: a missing
    // folder alone does not make a list outdated.
    writeCache({{"EUTL", ZQCertificateModel{"e", "EUTL.zip", "/nowhere", ZQCertificateType::EUTL, "", true, "3", ""}.dictionary()}});
    ZQCertificateManager manager;
    ASSERT_TRUE(manager.eutlCertificateModel);
    EXPECT_EQ(manager.eutlCertificateModel->version, "3");
    EXPECT_FALSE(manager.oatlCertificateModel);
    struct Case {
        const char* server;
        bool needs;
    };
    // Against the installed "3", the server's "3" needs nothing and "4" needs an update. The order
    // of versions is not tested, and an empty server version counts as no news.
    for (const Case& c : std::vector<Case>{{"3", false}, {"4", true}, {"", false}}) {
        manager.serverEUTLModel = ZQCertificateModel{"e", "EUTL.zip", "", ZQCertificateType::EUTL, "", true, c.server, ""};
        EXPECT_EQ(manager.needsUpdate().eutl, c.needs) << c.server;
    }
    // A kind without an installed list needs the server's, whatever its version.
    EXPECT_FALSE(manager.needsUpdate().oatl);
    // The empty version that asked for nothing above is enough here, because no OATL list is
    // installed to compare it with.
    manager.serverOATLModel = ZQCertificateModel{"o", "OATL.zip", "", ZQCertificateType::OATL, "", true, "", ""};
    EXPECT_TRUE(manager.needsUpdate().oatl);
}

TEST_F(TrustListsTest, TheReplyNamesTheKindItIsStoredAsAndAReplyWithoutAResultFails)
{
    ZQCertificateManager manager;
    // The requests the manager sends on its own get time to finish; a reply arriving after the
    // resets could fill a model again.
    QTest::qWait(100);
    manager.serverEUTLModel.reset();
    manager.serverOATLModel.reset();
    // The OATL request is answered with an entry of type EUTL. It succeeds for its caller but is
    // stored as the EUTL model. The EUTL request gets code 200 with a text where an object
    // belongs, so it fails, and it must not wipe what the other reply stored.
    latest.insert("OATL", HttpAnswer::json(latestReply("EUTL", "9", "https://example.org/EUTL.zip", "EUTL.zip")));
    latest.insert("EUTL", HttpAnswer::json(R"({"code":200,"result":"none"})"));
    // An empty optional means that the callback has not run, which a plain false could not tell
    // from a failure.
    std::optional<bool> oatl, eutl;
    manager.requestLatestCertificate(ZQCertificateType::OATL, [&](bool success, const auto&) { oatl = success; });
    manager.requestLatestCertificate(ZQCertificateType::EUTL, [&](bool success, const auto&) { eutl = success; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return oatl && eutl; }, 5000));
    EXPECT_TRUE(*oatl);
    EXPECT_FALSE(*eutl);
    ASSERT_TRUE(manager.serverEUTLModel);
    EXPECT_EQ(manager.serverEUTLModel->version, "9");
    EXPECT_FALSE(manager.serverOATLModel);
}

TEST_F(TrustListsTest, WhenEveryReplyFailsTheUpdateAsksSixTimesForTheEuListAndStops)
{
    ZQCertificateManager manager;
    // The requests that come with building the manager are waited for and cleared, along with the
    // log, so the counts below belong to the scheduled update alone.
    ASSERT_TRUE(server.waitForRequests(4));
    QTest::qWait(100);
    server.clearRequests();
    accounttest::capturedLog().clear();
    // Two calls within the pause run the update once.
    manager.scheduleDownload();
    QTest::qWait(50);
    manager.scheduleDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accounttest::capturedLog().join('\n').contains("Certificate Download Retry MaxCount"); }, 10000));
    // The extra wait gives a seventh request, or a second run from the second call, time to show
    // up.
    QTest::qWait(300);
    EXPECT_EQ(requestsFor("EUTL"), 6);
    // The OATL list is never asked for because the update does not get past the EUTL list.
    EXPECT_EQ(requestsFor("OATL"), 0);
}

TEST_F(TrustListsTest, WithoutAConsoleAddressTheUpdateGivesUpWithoutARequest)
{
    // The address is emptied before the manager is built, so the requests it sends on its own have
    // no address either.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConsoleBaseKey, QString());
    ZQCertificateManager manager;
    accounttest::capturedLog().clear();
    manager.scheduleDownload();
    // The same message that ends the retries is logged here, although no request was ever sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accounttest::capturedLog().join('\n').contains("Certificate Download Retry MaxCount"); }, 5000));
    EXPECT_TRUE(server.requestsTo(ZQCertificateManager::kRequestPath).empty());
}

TEST_F(TrustListsTest, AnInstalledListIsRenewedOnlyOnceItIsThirtyDaysOld)
{
    struct Case {
        int days;
        int downloads;
    };
    // One day on either side of the limit is tried: at 31 days the archive is fetched once, at 29
    // days not at all. Version 2 on the server is newer than the installed 1 in both cases, so the
    // age alone makes the difference.
    for (const Case& c : std::vector<Case>{{31, 1}, {29, 0}}) {
        server.clearRequests();
        const QString saved = QDateTime::currentDateTime().addDays(-c.days).toString("yyyy-MM-dd HH:mm:ss");
        writeCache({{"EUTL", ZQCertificateModel{"e", "EUTL.zip", "/nowhere", ZQCertificateType::EUTL, "", true, "1", ""}.dictionary()}});
        // The saved time is set afresh by a save: write it into the file as an older run left it.
        QVariantMap root = cache();
        // Maps taken out of a QVariant are copies, so the changed entry has to be put back into
        // the root before the file is written.
        QVariantMap entry = root.value("EUTL").toMap();
        entry.insert("dateString", saved);
        root.insert("EUTL", entry);
        writeCache(root);
        answerLatest("EUTL", "2", serveArchive("EUTL.zip"), "EUTL.zip");
        {
            // Building the manager is enough to start the renewal. The block destroys it before
            // the next case clears the requests and rewrites the cache.
            ZQCertificateManager manager;
            // A download can be waited for, but its absence cannot: the 29-day case has to let a
            // fixed time pass instead. The wait after it leaves room for a second, unwanted
            // download to be counted.
            QTest::qWait(c.downloads ? 0 : 600);
            (void)QTest::qWaitFor([&] { return !server.requestsTo("/files/EUTL.zip").isEmpty(); }, c.downloads ? 5000 : 0);
            QTest::qWait(200);
        }
        EXPECT_EQ(server.requestsTo("/files/EUTL.zip").size(), c.downloads) << c.days << " days";
    }
}

TEST_F(TrustListsTest, TheSwitchesDecideWhatTheKitTrusts)
{
    const QString certs = archives.filePath("unpacked/certs");
    QDir().mkpath(certs);
    QFile pem(certs + "/one.pem");
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write("one");
    pem.close();
    // The EUTL entry points at a real folder, while the OATL entry points at one that was never
    // made.
    writeCache({{"EUTL", ZQCertificateModel{"e", "EUTL.zip", certs, ZQCertificateType::EUTL, "", true, "1", ""}.dictionary()},
                {"OATL", ZQCertificateModel{"o", "OATL.zip", archives.filePath("gone"), ZQCertificateType::OATL, "", true, "1", ""}
                             .dictionary()}});
    // What the kit holds of a list whose folder is gone is left alone.
    QDir().mkpath(kitFolder("oatl"));
    // The marker stays empty, so the test later asks whether it exists instead of comparing its
    // content.
    QFile kept(kitFolder("oatl") + "/kept.pem");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    ZQCertificateManager manager;
    SettingsManager& settings = SettingsManager::sharedInstance();
    settings.loadEUTLCertificates = true;
    manager.applyTrustedFolders();
    EXPECT_EQ(contents(kitFolder("eutl") + "/one.pem"), "one");
    // With the switch off the whole EUTL folder goes, not just the files copied into it. The OATL
    // switch is still on from SetUp, so its folder is kept even though there is nothing to copy.
    settings.loadEUTLCertificates = false;
    manager.applyTrustedFolders();
    EXPECT_FALSE(QFileInfo::exists(kitFolder("eutl")));
    EXPECT_TRUE(QFile::exists(kitFolder("oatl") + "/kept.pem"));
}

TEST_F(TrustListsTest, ADownloadGoesOnlyToAnArchiveNameInTheFolderAndOverHttps)
{
    ZQCertificateManager manager;
    // Requests sent at construction are allowed to finish before the list is cleared, since the
    // test ends by expecting no request at all.
    QTest::qWait(100);
    server.clearRequests();
    // This is a plain http address on the local server, and other tests do download from it. The
    // two rows with a bad name use it so that the name is the only reason left to refuse them.
    const QString loopback = serveArchive("EUTL.zip");
    struct Case {
        const char* what;
        std::optional<ZQCertificateModel> model;
    };
    const auto euList = [](const QString& fileName, const QString& filePath) {
        ZQCertificateModel model;
        model.id = QStringLiteral("e");
        model.fileName = fileName;
        model.filePath = filePath;
        model.type = ZQCertificateType::EUTL;
        return model;
    };
    const std::vector<Case> cases{
        {"no entry", std::nullopt},
        {"plain http to another host", euList("EUTL.zip", "http://example.org/EUTL.zip")},
        {"not an address", euList("EUTL.zip", "::not an address::")},
        {"a name with a folder", euList("../EUTL.zip", loopback)},
        {"an empty name", euList("", loopback)},
    };
    for (const Case& c : cases) {
        std::optional<ZQRequestError> error;
        bool called = false;
        manager.download(c.model, nullptr, [&](const std::optional<QString>& file, const std::optional<ZQRequestError>& e) {
            called = true;
            error = e;
            EXPECT_FALSE(file) << c.what;
        });
        // No event loop runs between the call and this check, so a refused download has to call
        // back before download() returns.
        ASSERT_TRUE(called) << c.what;
        ASSERT_TRUE(error) << c.what;
        // Each refusal gives the same message, so the case's label is what tells a reader which
        // one failed.
        EXPECT_EQ(error->message, "create error") << c.what;
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // From the certificate folder, "../EUTL.zip" leads to its parent, so that is where a stray
    // file would be.
    EXPECT_FALSE(QFile::exists(QFileInfo(ZQCertificateManager::certificateFolderPath()).absolutePath() + "/EUTL.zip"));
}

TEST_F(TrustListsTest, ThePanesUpdateDownloadsANewerListAndThenSaysItIsCurrent)
{
    answerLatest("EUTL", "5", serveArchive("EUTL.zip"), "EUTL.zip");
    ZQCertificateTrustLists lists;
    // Runs one update to its end. If no answer comes in time, a made-up one with the error "no
    // answer" is returned, so the expectations fail with a readable text instead of reading an
    // empty optional.
    const auto update = [&] {
        std::optional<SettingsTrustLists::Answer> answer;
        QList<double> progress;
        lists.update(SettingsTrustLists::Kind::EUTL, [&](double f) { progress << f; }, [&](SettingsTrustLists::Answer a) { answer = a; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(SettingsTrustLists::Answer{false, false, false, "no answer"});
    };
    const SettingsTrustLists::Answer first = update();
    EXPECT_TRUE(first.updated);
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(cache().value("EUTL").toMap().value("version").toString(), "5");
    // The server still offers version 5, which the first update installed, so nothing is
    // downloaded and the list is reported as current.
    const SettingsTrustLists::Answer second = update();
    EXPECT_FALSE(second.updated);
    EXPECT_TRUE(second.current);
    // No newest entry to be had: the pane hears why.
    const SettingsTrustLists::Answer failed = [&] {
        std::optional<SettingsTrustLists::Answer> answer;
        // No entry was set for OATL, so the server replies with code 500. The progress callback
        // may be null.
        lists.update(SettingsTrustLists::Kind::OATL, nullptr, [&](SettingsTrustLists::Answer a) { answer = a; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(SettingsTrustLists::Answer{});
    }();
    EXPECT_FALSE(failed.updated);
    EXPECT_EQ(failed.error, "The server did not give the newest list.");

    // A newer list whose archive does not unpack is not installed, and the pane hears why.
    server.route("GET", "/files/broken.zip", HttpAnswer{200, "application/zip", "not a zip archive"});
    // Version 6 differs from the installed 5, so the download does start and only the unpacking
    // fails. The cache must go on saying 5, or version 6 would count as installed.
    answerLatest("EUTL", "6", server.baseUrl() + "/files/broken.zip", "EUTL.zip");
    const SettingsTrustLists::Answer broken = update();
    EXPECT_FALSE(broken.updated);
    EXPECT_EQ(broken.error, "The downloaded list could not be unpacked.");
    EXPECT_EQ(cache().value("EUTL").toMap().value("version").toString(), "5");

    // Without the server's address nothing is asked, and that is the reason given.
    orlo::SettingsStore::standard().setValue(ZQServerConfig::kConsoleBaseKey, QString());
    EXPECT_EQ(update().error, "No address of the trust-list server is set.");
}

}  // namespace
