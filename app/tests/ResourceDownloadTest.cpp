/*
 * Checks how a model package gets onto the disk: a list is parsed, an entry is chosen by version
 * and identifier, the package is fetched, checked against its digest, unpacked and recorded, or
 * the shipped file is linked into place. The first tests call the parsing and ZIP functions
 * directly; the fixture tests run ZQResourceDownloadManager against a loopback server whose
 * address SetUp stores in the settings. Download records and bundle folders are shared between
 * managers, while the needsUpdate flag belongs to one manager, so a new manager stands for a new
 * launch. Much of the work ends through the event loop, so tests serve it before they read a
 * result.
 */
#include "account/NetworkChecker.h"
#include "conversion/ZQOCRDownloadViewController.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "conversion/common/nimzip.h"
#include "platform/SettingsStore.h"
#include "support/EventLoopWait.h"
#include "support/FixtureFolder.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestNetworkState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace orlo::test {
namespace {

using Type = ZQResourceDownloadType;
using State = ZQResourceDownloadState;
using HttpAnswer = orlotest::HttpAnswer;

using orlotest::serveUntil;

// A file that cannot be opened reads as empty bytes, so a comparison with a non-empty text fails
// for an absent file as it does for a wrong one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A ZIP of the given entries, written with the project's writer.
QByteArray zipOf(const FixtureFolder& folder, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The name is fixed, so each call replaces the archive of the last one in that folder. Callers
    // that need several packages keep the returned bytes; the unpacking test opens made.zip
    // straight after the call.
    const std::string path = folder.file("made.zip").string();
    nimbra::nimzip::Writer writer;
    // Expectations are used because an ASSERT macro needs a function that returns void.
    EXPECT_TRUE(writer.open(path));
    for (const auto& [name, bytes] : entries)
        EXPECT_TRUE(writer.add(name, bytes));
    EXPECT_TRUE(writer.close());
    // Read back only after close(), since a ZIP keeps its directory at the end of the file.
    return readAll(QString::fromStdString(path));
}

// toHex() gives lower-case digits, the same form in which the list parser hands out a digest.
QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Builds a list with one entry, open to versions 1.0 to 9.0; the tests that resolve it need the
// running app's version inside that range. An empty identifier makes the entry a generic one, and
// the digest is written as given, right or wrong. The three-argument arg() replaces in one pass,
// so a percent sign in the address is not taken for a marker.
QByteArray listOf(const QString& url, const QString& sha, const QString& identifier = QString())
{
    return QStringLiteral("<resources><resource><minVersion>1.0</minVersion><maxVersion>9.0</maxVersion>"
                          "<resourceURL>%1</resourceURL><bundleIdentifier>%2</bundleIdentifier>"
                          "<sha256>%3</sha256></resource></resources>")
        .arg(url, identifier, sha)
        .toUtf8();
}

TEST(ResourceLists, EntriesAreReadTrimmedAndMatchedByVersionAndIdentifier)
{
    // The spaces and the line break inside elements must be trimmed away, and the unknown `extra`
    // element skipped. The last resource is broken XML: the three entries complete before it are
    // still returned.
    const QByteArray xml = R"(<list>
        <resource><minVersion> 1.0 </minVersion><maxVersion>
            3.0</maxVersion><resourceURL> https://a.example/generic.zip </resourceURL><extra>x</extra></resource>
        <resource><minVersion>1.0</minVersion><maxVersion>3.0</maxVersion>
            <resourceURL>https://a.example/mine.zip</resourceURL><bundleIdentifier>org.me</bundleIdentifier>
            <sha256>ABCD</sha256></resource>
        <resource><minVersion>0</minVersion><maxVersion>99</maxVersion>
            <resourceURL>https://a.example/other.zip</resourceURL><bundleIdentifier>org.other</bundleIdentifier></resource>
        <resource><broken></list>)";
    const QList<ZQResource> read = zqParseResourceList(xml);
    ASSERT_EQ(read.size(), 3);
    // The maximum version comes first in ZQResource, before the minimum, which is easy to swap in
    // a positional initialiser.
    EXPECT_EQ(read[0], (ZQResource{"3.0", "1.0", "https://a.example/generic.zip", "", ""}));
    // "ABCD" in the list becomes "abcd", so it can be compared with a digest made by toHex().
    EXPECT_EQ(read[1].sha256, "abcd");

    struct Case {
        const char* version;
        const char* identifier;
        const char* chosen;  // empty: none
    };
    // For version 2.0 and org.me both the generic and the own entry fit, and the own one wins
    // although it stands second. 3.0.1 lies above the upper bound 3.0, and "beta" has no numeric
    // component, so neither finds an entry.
    const Case cases[] = {
        {"2.0", "org.me", "https://a.example/mine.zip"},     // the app's own entry beats an earlier generic one
        {"2.0", "org.nobody", "https://a.example/generic.zip"},
        {"5.0", "org.nobody", ""},                            // another app's entry is never used
        {"3.0", "org.me", "https://a.example/mine.zip"},      // bounds are inclusive
        {"3.0.1", "org.me", ""},
        {"beta", "org.me", ""},
    };
    for (const Case& c : cases) {
        const auto match = zqMatchingResource(c.version, c.identifier, read);
        EXPECT_EQ(match ? match->resourceURL : QString(), QString::fromLatin1(c.chosen)) << c.version;
    }
    // Both entries end at 1.2 but start at 1.2.0 and 1.2. As a version with fewer components
    // counts as lower, 1.2 is below 1.2.0, the first entry does not fit and the second is chosen.
    const QList<ZQResource> bounds{{"1.2", "1.2.0", "https://x.example/a.zip", "", ""},
                                   {"1.2", "1.2", "https://x.example/b.zip", "", ""}};
    EXPECT_EQ(zqMatchingResource("1.2", "", bounds)->resourceURL, "https://x.example/b.zip");

    // A component that is not wholly a number is dropped and not cut down to its digits: "2.0beta"
    // gives {2}, not {2, 0}. Empty components go the same way, and with none left there is no
    // version at all.
    EXPECT_EQ(zqVersionComponents("2.0beta"), QList<int64_t>({2}));
    EXPECT_EQ(zqVersionComponents("1..3"), QList<int64_t>({1, 3}));
    EXPECT_FALSE(zqVersionComponents("x.y"));
    // No zeros are filled in for absent components, so 1.2 and 1.2.0 are not equal.
    EXPECT_LT(zqCompareVersions({1, 2}, {1, 2, 0}), 0);
    // Components compare as numbers; as text, "10" would come before "9".
    EXPECT_GT(zqCompareVersions({1, 10}, {1, 9}), 0);
}

TEST(ResourceLists, PackagesComeOnlyOverHttpsOrFromTheLoopback)
{
    struct Case {
        const char* address;
        bool allowed;
    };
    for (const Case& c : {Case{"https://files.example/p.zip", true}, Case{"http://127.0.0.1:8080/p.zip", true},
                          Case{"http://files.example/p.zip", false}, Case{"http://localhost/p.zip", false},
                          Case{"file:///tmp/p.zip", false}, Case{"ftp://files.example/p.zip", false},
                          Case{"", false}})
        EXPECT_EQ(zqIsAllowedPackageAddress(c.address), c.allowed) << c.address;
}

// Each case is packed, listed and unpacked. Opening and listing must work for the bad archives
// too, as the refusal belongs to extractAll().
TEST(ZipEntries, UnpackingRefusesNamesThatLeaveTheFolderAndLinks)
{
    FixtureFolder folder;
    const QString target = QString::fromStdString(folder.file("out").string());
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        bool unpacks;
    };
    // Names that climb are caught wherever the dots stand: from `out`, "a/../../x" leads to the
    // same place as "../x", one level above. Absolute names, backslashes and a name used twice are
    // refused too.
    const Case cases[] = {
        {{{"A.bundle/", ""}, {"A.bundle/Pagemind.model", "model"}}, true},
        {{{"../x", "escape"}}, false},
        {{{"ok", "1"}, {"a/../../x", "escape"}}, false},
        {{{"/abs", "x"}}, false},
        {{{"a\\b", "x"}}, false},
        {{{"same", "1"}, {"same", "2"}}, false},
    };
    for (const Case& c : cases) {
        // The target is emptied on each pass so that files of an earlier case cannot be taken for
        // this one's.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        zipOf(folder, c.entries);
        nimbra::nimzip::Reader reader;
        ASSERT_TRUE(reader.open(folder.file("made.zip").string()));
        ASSERT_TRUE(reader.entries());
        EXPECT_EQ(reader.entries()->size(), c.entries.size());
        std::string why;
        EXPECT_EQ(reader.extractAll(target.toStdString(), &why), c.unpacks) << c.entries.back().first << why;
        // The fixture folder is the parent of `out`, so this is where both climbing names would
        // have landed.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.file("x").string())));
    }
    // Relies on the duplicate case being the last in the table. The first "same" was written
    // before the second was refused: a failed extraction does not take back what it has unpacked,
    // nor does the second entry overwrite the first.
    EXPECT_EQ(readAll(target + "/same"), "1");

    // A symbolic link entry, as zip(1) stores one.
    const std::string linked = folder.file("link.zip").string();
    // Python writes the entry because the link has to be set by hand: create_system 3 marks the
    // archive entry as made on Unix, where the upper 16 bits of external_attr hold the file mode,
    // and 0o120777 is a symbolic link with full permissions. The entry's content is the link's
    // target.
    const ToolResult made = runTool({"python3", "-c",
                                     "import zipfile,sys\n"
                                     "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                     "i=zipfile.ZipInfo('A.bundle/Pagemind.model'); i.create_system=3\n"
                                     "i.external_attr=(0o120777<<16); z.writestr(i,'/etc/passwd'); z.close()",
                                     linked});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    nimbra::nimzip::Reader reader;
    ASSERT_TRUE(reader.open(linked));
    ASSERT_TRUE(reader.entries());
    // The reader reports the link while listing, so a caller can see it before anything is
    // unpacked.
    EXPECT_TRUE(reader.entries()->front().isSymlink);
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    EXPECT_FALSE(reader.extractAll(target.toStdString()));
    // Here nothing is left behind at all, not even the A.bundle folder that the entry's name would
    // need.
    EXPECT_TRUE(QDir(target).isEmpty());
}

// Points the manager at the loopback server and gives each test a disk without bundles or records.
// The network state can be forced by a test and is released afterwards.
class ResourceDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        SettingsStore::standard().setValue(ZQResourceDownloadManager::serverAddressKey, server.baseUrl());
        // Records live in the settings and bundles in the user's resource folder, both of which
        // outlast a test; without this an earlier install could make a later check find nothing
        // missing.
        for (const Type type : {Type::layout, Type::ocr}) {
            ZQResourceDownloadManager::clearDownloadRecord(type);
            QDir(ZQResourceDownloadManager::bundlePath(type)).removeRecursively();
        }
    }
    void TearDown() override
    {
        SettingsStore::standard().remove(ZQResourceDownloadManager::serverAddressKey);
        // An empty optional lifts the forced state, so an offline test does not leave the next one
        // offline.
        orlo::test::setNetworkReachability(std::nullopt);
    }

    // What one download reported. `done` is separate from `success` so that a failed download can
    // be told from one that has not answered.
    struct Result {
        bool done = false;
        bool success = false;
        State state = State::none;
        QList<double> fractions;
    };
    // Turns the asynchronous download into a plain call: it runs the event loop until the
    // completion has come, gathering the progress fractions on the way. A wait that gives up is
    // recorded as a failure of the test.
    Result download(Type type)
    {
        Result result;
        manager.download(
            type, [&](double fraction, double) { result.fractions << fraction; },
            [&](bool success, State state, QNetworkReply::NetworkError) {
                result.done = true;
                result.success = success;
                result.state = state;
            });
        EXPECT_TRUE(serveUntil([&] { return result.done; }));
        return result;
    }
    // Serves a package and the OCR list that names it with the given digest.
    void serve(const QByteArray& package, const QString& sha, const QString& name = "/files/Pagemind.zip")
    {
        // The digest is passed through and not worked out here, so a test can serve a package
        // under a wrong digest or none.
        server.route("GET", name, HttpAnswer(200, "application/zip", package));
        server.route("GET", "/xml/OrloPDF_OCR_Mac.xml", HttpAnswer(200, "text/xml", listOf(server.baseUrl() + name, sha)));
        // Layout downloads read this second list. It names the same package, so one call to
        // serve() prepares either type.
        server.route("GET", "/xml/OrloPDF_Conversion_Mac.xml",
                     HttpAnswer(200, "text/xml", listOf(server.baseUrl() + name, sha)));
    }

    orlotest::LoopbackHttpServer server;
    // Carries the needsUpdate flags for the whole test. Tests that need the state after a launch
    // create a manager of their own.
    ZQResourceDownloadManager manager;
    FixtureFolder folder;
};



// An address without a route gives a 404, which becomes an error with the HTTP status as its code
// and an empty text.
TEST_F(ResourceDownloadTest, AListAnswersItsErrorOrItsText)
{
    std::optional<ZQResourceError> error;
    // Starts with a text of its own, so the later isEmpty() proves that the callback delivered an
    // empty text.
    QByteArray text = "unset";
    bool done = false;
    manager.fetchResourceList(Type::ocr, [&](const QByteArray& t, const std::optional<ZQResourceError>& e) {
        text = t;
        error = e;
        done = true;
    });
    ASSERT_TRUE(serveUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "ZQResourceDownload");
    EXPECT_EQ(error->code, 404);
    EXPECT_EQ(error->description, "HTTP status code: 404");
    EXPECT_TRUE(text.isEmpty());

    // The status 500 is not turned into an error at this level: the body is handed on as the list
    // text, and the error from the first half must have been replaced by an empty optional.
    server.route("GET", "/xml/OrloPDF_Conversion_Mac.xml", HttpAnswer(500, "text/xml", "<r/>"));
    done = false;
    manager.fetchResourceList(Type::layout, [&](const QByteArray& t, const std::optional<ZQResourceError>& e) {
        text = t;
        error = e;
        done = true;
    });
    ASSERT_TRUE(serveUntil([&] { return done; }));
    EXPECT_FALSE(error);
    EXPECT_EQ(text, "<r/>");
}

// Follows one package from list to loaded model, then feeds lists to the same manager to see how
// the record and the needsUpdate flag steer the next decision.
TEST_F(ResourceDownloadTest, APackageIsInstalledRecordedAndItsModelHandedOver)
{
    const QByteArray package = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "tiny model"}});
    serve(package, digest(package));
    const Result result = download(Type::ocr);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.state, State::success);
    ASSERT_FALSE(result.fractions.isEmpty());
    EXPECT_DOUBLE_EQ(result.fractions.last(), 1.0);
    const QString bundle = ZQResourceDownloadManager::pagemindBundlePath();
    EXPECT_EQ(readAll(bundle + "/Pagemind.model"), "tiny model");
    // The record is the package's address, stored for the type and the bundle path. Comparing it
    // with the address in a list is how a newer package is noticed.
    EXPECT_EQ(ZQResourceDownloadManager::downloadRecord(Type::ocr, bundle), server.baseUrl() + "/files/Pagemind.zip");
    // needsUpdate() is an optional with three states: unset, false for current and true for
    // outdated. Comparing with false demands that it has been set.
    EXPECT_EQ(manager.needsUpdate(Type::ocr), false);
    EXPECT_TRUE(ZQResourceDownloadManager::loadPagemindModel(bundle));
    // A path without a bundle must give false and not a model loaded earlier.
    EXPECT_FALSE(ZQResourceDownloadManager::loadPagemindModel(bundle + "-absent"));
    // Staging and download folders are gone.
    for (const QString& name : QDir(ZQResourceDownloadManager::resourceFolderPath()).entryList(QDir::AllEntries | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(".staging") || name.startsWith(".download")) << name.toStdString();

    // The list naming the recorded package: nothing to download, the flag says current.
    EXPECT_FALSE(manager.resolveResource(Type::ocr, listOf(server.baseUrl() + "/files/Pagemind.zip", digest(package))));
    EXPECT_EQ(manager.needsUpdate(Type::ocr), false);
    // The digest "x" does no harm here: resolving compares addresses, and the digest matters only
    // once a package has been fetched.
    const auto newer = manager.resolveResource(Type::ocr, listOf(server.baseUrl() + "/files/Pagemind2.zip", "x"));
    ASSERT_TRUE(newer);
    EXPECT_EQ(manager.needsUpdate(Type::ocr), true);
    // No record: the address, and the flag is left as it was.
    ZQResourceDownloadManager::clearDownloadRecord(Type::layout);
    EXPECT_TRUE(manager.resolveResource(Type::layout, listOf(server.baseUrl() + "/files/L.zip", "x")));
    // Tests the optional itself and not its content, so this holds only while the flag is unset; a
    // flag set to false would fail.
    EXPECT_FALSE(manager.needsUpdate(Type::layout));
}

// The type comes from the caller and is not guessed from the package's file name.
TEST_F(ResourceDownloadTest, ALayoutPackageIsRecordedUnderItsOwnType)
{
    const QByteArray package = zipOf(folder, {{"Layout.bundle/Pagemind.model", "layout"}});
    serve(package, digest(package), "/files/package.zip");  // no "Layout" in the name
    EXPECT_TRUE(download(Type::layout).success);
    const QString bundle = ZQResourceDownloadManager::layoutBundlePath();
    EXPECT_TRUE(ZQResourceDownloadManager::downloadRecord(Type::layout, bundle));
    // This key must stay absent: a layout record stored under it would be filed away from its own
    // type.
    EXPECT_FALSE(SettingsStore::standard().contains("downloadedResources"));
}

// Installs a good package, then offers six bad ones in turn. After each, model and record must be
// those of the first install, which means that a package is fully checked before it takes the old
// one's place.
TEST_F(ResourceDownloadTest, ABadPackageLeavesTheOldInstallUntouched)
{
    const QByteArray good = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "old model"}});
    serve(good, digest(good));
    ASSERT_TRUE(download(Type::ocr).success);
    const QString bundle = ZQResourceDownloadManager::pagemindBundlePath();
    const std::optional<QString> record = ZQResourceDownloadManager::downloadRecord(Type::ocr, bundle);

    // `cutOff` makes the server end the transfer early, and `state` is what the completion must
    // report.
    struct Case {
        const char* what;
        QByteArray package;
        QString sha;
        bool cutOff;
        State state;
    };
    // The first entry is a fit model, so this package fails only if the whole archive is judged
    // and not just the part that is needed.
    const QByteArray escape = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "new"}, {"../x", "escape"}});
    const QByteArray wrongBundle = zipOf(folder, {{"Other.bundle/Pagemind.model", "new"}});
    const QByteArray noModel = zipOf(folder, {{"Pagemind.bundle/readme", "new"}});
    const QByteArray newer = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "new model"}});
    // The first two rows use a sound package, so only its digest can stop it; a list without a
    // digest installs nothing. The next three carry a right digest and fail on their content. A
    // broken transfer ends in State::none, as it does not get as far as unpacking.
    const Case cases[] = {
        {"wrong digest", newer, digest(good), false, State::unzipFailed},
        {"no digest", newer, QString(), false, State::unzipFailed},
        {"../x", escape, digest(escape), false, State::unzipFailed},
        {"no bundle", wrongBundle, digest(wrongBundle), false, State::unzipFailed},
        {"no model", noModel, digest(noModel), false, State::unzipFailed},
        {"cut off", newer, digest(newer), true, State::none},
    };
    for (const Case& c : cases) {
        // The index in the name keeps the address different from the recorded one. With the
        // recorded address the list would say that nothing needs downloading, and the bad package
        // would not be fetched.
        serve(c.package, c.sha, QStringLiteral("/files/Pagemind-%1.zip").arg(&c - cases));
        // Comes after serve() because it replaces the route set there: the list still gives the
        // digest of the whole package, while the server sends half of it.
        if (c.cutOff)
            server.route("GET", QStringLiteral("/files/Pagemind-%1.zip").arg(&c - cases),
                         HttpAnswer::cutOff(c.package.left(c.package.size() / 2)));
        const Result result = download(Type::ocr);
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_EQ(result.state, c.state) << c.what;
        EXPECT_EQ(readAll(bundle + "/Pagemind.model"), "old model") << c.what;
        // An address recorded for a failed package would make the next check take it for installed
        // and not offer it again.
        EXPECT_EQ(ZQResourceDownloadManager::downloadRecord(Type::ocr, bundle), record) << c.what;
        EXPECT_FALSE(QFileInfo::exists(ZQResourceDownloadManager::resourceFolderPath() + "/../x")) << c.what;
    }
}

// Runs the first-start install and serves the event loop until it reports.
std::optional<bool> installShipped(const QString& package)
{
    // Stays empty if no report comes before the wait ends, and an empty optional equals neither
    // true nor false, so the callers' comparisons fail in that case.
    std::optional<bool> installed;
    ZQResourceDownloadManager::installShippedModelPackage(package, [&](bool done) { installed = done; });
    serveUntil([&] { return installed.has_value(); });
    return installed;
}

// Covers an absent package, the first install, a repeated start and a package that has gone since.
// The order matters, as each step starts from the disk state the one before has left.
TEST_F(ResourceDownloadTest, TheShippedModelPackageIsInstalledOnFirstStart)
{
    const QString bundle = ZQResourceDownloadManager::pagemindBundlePath();
    // An absent package is reported as false through the same callback and must not leave an empty
    // bundle folder, which would look like a half-finished install.
    EXPECT_EQ(installShipped(folder.file("absent.pkg").c_str()), false);
    EXPECT_FALSE(QFileInfo::exists(bundle));

    // The copy runs off the GUI thread: the call returns before the bundle stands, and what
    // waits for the install sees the bundle and its record.
    std::optional<bool> installed;
    bool sawInstall = false;
    ZQResourceDownloadManager::installShippedModelPackage(PAGEMIND_TEST_PACKAGE, [&](bool done) { installed = done; });
    // The event loop has not run since the call, so neither the report nor the waiter below can
    // have been delivered yet.
    EXPECT_FALSE(installed);
    EXPECT_TRUE(ZQResourceDownloadManager::isInstallingShippedModelPackage());
    // Registered while the install is running. Its lambda looks at the disk at the moment it is
    // called, so being called too soon would leave sawInstall false.
    ZQResourceDownloadManager::whenShippedModelPackageInstalled([&] {
        sawInstall = QFileInfo::exists(bundle + "/Pagemind.model")
                     && ZQResourceDownloadManager::downloadRecord(Type::ocr, bundle).has_value();
    });
    EXPECT_FALSE(sawInstall);
    ASSERT_TRUE(serveUntil([&] { return installed.has_value(); }));
    EXPECT_TRUE(*installed);
    // Holds as soon as the install has reported: the waiter has run by then, and no further turn
    // of the event loop is needed.
    EXPECT_TRUE(sawInstall);
    EXPECT_FALSE(ZQResourceDownloadManager::isInstallingShippedModelPackage());

    // Both components carry the document-AI model: the package serves for each.
    for (const Type type : {Type::ocr, Type::layout}) {
        const QString path = ZQResourceDownloadManager::bundlePath(type);
        // The shipped file itself, through a link: no copy of it in the user's folder.
        EXPECT_TRUE(QFileInfo(path + "/Pagemind.model").isSymLink());
        // canonicalFilePath() resolves links on both sides, so the comparison holds even if the
        // path of the package goes through a link itself.
        EXPECT_EQ(QFileInfo(path + "/Pagemind.model").canonicalFilePath(), QFileInfo(PAGEMIND_TEST_PACKAGE).canonicalFilePath());
        // A shipped model is recorded by its file address, where a download has its web address. A
        // list that names a package will therefore differ from this record.
        EXPECT_EQ(ZQResourceDownloadManager::downloadRecord(type, path), QUrl::fromLocalFile(PAGEMIND_TEST_PACKAGE).toString());
    }
    EXPECT_TRUE(ZQResourceDownloadManager::loadPagemindModel(bundle));
    // Installed once: a second start leaves it.
    const QDateTime written = QFileInfo(bundle + "/Pagemind.model").lastModified();
    // Finding the model already in place counts as installed: the answer is true and not false for
    // nothing done.
    EXPECT_EQ(installShipped(PAGEMIND_TEST_PACKAGE), true);
    EXPECT_EQ(QFileInfo(bundle + "/Pagemind.model").lastModified(), written);

    // A package that went (the app moved or removed) leaves no model: the next start places
    // the one it finds.
    const QString moved = QString::fromStdString(folder.file("moved.pkg").string());
    // A copy stands for the package so that it can be deleted without harm to the shipped one. The
    // bundles are removed next, as a model still in place would keep the installer from linking to
    // the copy.
    ASSERT_TRUE(QFile::copy(PAGEMIND_TEST_PACKAGE, moved));
    for (const Type type : {Type::ocr, Type::layout})
        ASSERT_TRUE(QDir(ZQResourceDownloadManager::bundlePath(type)).removeRecursively());
    EXPECT_EQ(installShipped(moved), true);
    ASSERT_TRUE(QFile::remove(moved));
    // The link is still in the bundle but its target is gone, so loading has to look through the
    // link.
    EXPECT_FALSE(ZQResourceDownloadManager::loadPagemindModel(bundle));
    // A dangling link must not pass for an installed model, or this start would leave the user
    // without one.
    EXPECT_EQ(installShipped(PAGEMIND_TEST_PACKAGE), true);
    EXPECT_TRUE(ZQResourceDownloadManager::loadPagemindModel(bundle));
}

// Holds the answer of one check. It is kept in a shared_ptr that the callback owns too, so it
// outlives the function that started the check.
struct CheckAnswer {
    bool done = false;
    bool missing = false;
    std::optional<ZQResourceError> error;
};

// Offline, the answer comes from folder and record alone. Online, an unset flag sends the check to
// the list, while a flag already known to be current is answered on the spot.
TEST_F(ResourceDownloadTest, TheCheckAnswersFromDiskOfflineAndAsksTheListOtherwise)
{
    const QByteArray package = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "model"}});
    serve(package, digest(package));
    const QString bundle = ZQResourceDownloadManager::pagemindBundlePath();
    // Uses the fixture's manager, and with it the flag that a download sets. With `wait` false the
    // event loop is not served, so `done` then tells whether the answer came within the call.
    auto check = [&](Type type, bool wait = true) {
        auto answer = std::make_shared<CheckAnswer>();
        ZQResourceDownloadManager::checkResource(type, manager, [answer](bool missing, const std::optional<ZQResourceError>& e) {
            answer->done = true;
            answer->missing = missing;
            answer->error = e;
        });
        if (wait)
            serveUntil([&] { return answer->done; });
        return answer;
    };

    // Offline: no folder, a folder without a record, a record without a folder are missing.
    orlo::test::setNetworkReachability(false);
    EXPECT_TRUE(check(Type::ocr)->missing);
    // An empty folder is not enough: without a record, nothing tells which package it came from.
    QDir().mkpath(bundle);
    EXPECT_TRUE(check(Type::ocr)->missing);
    QDir(bundle).removeRecursively();
    // The opposite half, a record for a folder that was removed one line above. The check must
    // also clear this record, or it would go on vouching for a bundle that is not there.
    ZQResourceDownloadManager::saveDownloadRecord(Type::ocr, "https://files.example/p.zip", bundle);
    EXPECT_TRUE(check(Type::ocr)->missing);
    EXPECT_FALSE(ZQResourceDownloadManager::downloadRecord(Type::ocr, bundle));  // the stale record is gone

    // The forced offline state steers the check and not the transfer, so the download from the
    // loopback server still succeeds. It leaves folder, record and the flag of `manager` set.
    ASSERT_TRUE(download(Type::ocr).success);
    EXPECT_FALSE(check(Type::ocr)->missing);  // flag current, folder and record: from disk
    // Drops the download's own list request, so the count further down is that of the one check.
    server.clearRequests();

    // Online, after launch (flag unset): the list decides; the answer waits for it.
    orlo::test::setNetworkReachability(true);
    ZQResourceDownloadManager fresh;
    auto first = std::make_shared<CheckAnswer>();
    ZQResourceDownloadManager::checkResource(Type::ocr, fresh, [first](bool missing, const std::optional<ZQResourceError>& e) {
        first->done = true;
        first->missing = missing;
        first->error = e;
    });
    // The flag of `fresh` is unset, so no answer may come before the list has been fetched.
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(serveUntil([&] { return first->done; }));
    EXPECT_FALSE(first->missing);
    EXPECT_EQ(server.requestsTo("/xml/OrloPDF_OCR_Mac.xml").size(), 1);
    // The check has set the flag as a side effect, so this manager need not ask the list again.
    EXPECT_EQ(fresh.needsUpdate(Type::ocr), false);
    // Now current: answered at once, with no request.
    server.clearRequests();
    // Goes through the fixture's manager, whose flag the download had set, and not through
    // `fresh`.
    EXPECT_TRUE(check(Type::ocr, false)->done);
    EXPECT_TRUE(server.requests().isEmpty());

    // The list offers another package: missing, and the installed bundle stays until replaced.
    ZQResourceDownloadManager later;
    server.route("GET", "/xml/OrloPDF_OCR_Mac.xml",
                 HttpAnswer(200, "text/xml", listOf(server.baseUrl() + "/files/Pagemind-2.zip", digest(package))));
    auto outdated = std::make_shared<CheckAnswer>();
    ZQResourceDownloadManager::checkResource(Type::ocr, later, [outdated](bool missing, const std::optional<ZQResourceError>&) {
        outdated->done = true;
        outdated->missing = missing;
    });
    ASSERT_TRUE(serveUntil([&] { return outdated->done; }));
    // Missing here means that something has to be downloaded, not that the disk is empty: the old
    // bundle is still readable below.
    EXPECT_TRUE(outdated->missing);
    EXPECT_EQ(later.needsUpdate(Type::ocr), true);
    EXPECT_EQ(readAll(bundle + "/Pagemind.model"), "model");

    // A list error: not missing, with the error.
    ZQResourceDownloadManager another;
    server.route("GET", "/xml/OrloPDF_OCR_Mac.xml", HttpAnswer(404, "text/xml", ""));
    auto failed = std::make_shared<CheckAnswer>();
    ZQResourceDownloadManager::checkResource(Type::ocr, another, [failed](bool missing, const std::optional<ZQResourceError>& e) {
        failed->done = true;
        failed->missing = missing;
        failed->error = e;
    });
    ASSERT_TRUE(serveUntil([&] { return failed->done; }));
    // With no list there is no ground to call the component outdated, so it is not reported as
    // missing; the error goes along so that the caller can tell this from a clean answer.
    EXPECT_FALSE(failed->missing);
    ASSERT_TRUE(failed->error);
    EXPECT_EQ(failed->error->code, 404);
}

// Offline, so the answers depend only on what the test puts on the disk. The collected types keep
// the order in which they were asked for.
TEST_F(ResourceDownloadTest, SeveralChecksCollectTheMissingOnTheGuiThread)
{
    orlo::test::setNetworkReachability(false);
    struct Collected {
        bool done = false;
        QList<Type> types;
    };
    auto collect = [&](bool installed, const QList<Type>& types) {
        auto result = std::make_shared<Collected>();
        auto completion = [result](const QList<Type>& found, const std::optional<ZQResourceError>&) {
            result->done = true;
            result->types = found;
        };
        // The two functions are opposites: checkInstalledResources() gathers the types that are in
        // place, checkResources() those that are missing.
        if (installed)
            ZQResourceDownloadManager::checkInstalledResources(types, completion);
        else
            ZQResourceDownloadManager::checkResources(types, completion);
        // Holds for the empty list too, where there is nothing to wait for: the completion still
        // comes through the event loop, so a caller can finish its own work first.
        EXPECT_FALSE(result->done);  // never before the caller goes on
        EXPECT_TRUE(serveUntil([&] { return result->done; }));
        return result->types;
    };
    EXPECT_TRUE(collect(false, {}).isEmpty());
    EXPECT_EQ(collect(false, {Type::layout, Type::ocr}), (QList<Type>{Type::layout, Type::ocr}));
    const QString bundle = ZQResourceDownloadManager::pagemindBundlePath();
    // Folder and record together are what the offline check takes for installed; no model file is
    // needed for that, so an empty folder will do.
    QDir().mkpath(bundle);
    ZQResourceDownloadManager::saveDownloadRecord(Type::ocr, "https://files.example/p.zip", bundle);
    EXPECT_EQ(collect(false, {Type::layout, Type::ocr}), QList<Type>{Type::layout});
    // The same disk state as in the line before, asked the other way round.
    EXPECT_EQ(collect(true, {Type::layout, Type::ocr}), QList<Type>{Type::ocr});
}

// The fixture has cleared the disk, so a check that answered at once would call the model missing
// and could ask the user to download what is just being installed.
TEST_F(ResourceDownloadTest, ACheckMadeDuringTheFirstStartInstallWaitsForIt)
{
    orlo::test::setNetworkReachability(false);
    bool installed = false;
    ZQResourceDownloadManager::installShippedModelPackage(PAGEMIND_TEST_PACKAGE, [&](bool done) { installed = done; });
    ASSERT_TRUE(ZQResourceDownloadManager::isInstallingShippedModelPackage());
    auto answer = std::make_shared<CheckAnswer>();
    ZQResourceDownloadManager::checkResource(Type::ocr, manager, [answer, &installed](bool missing, const std::optional<ZQResourceError>&) {
        // Fixes the order of the two callbacks: the install reports to its caller before a waiting
        // check gets its answer.
        EXPECT_TRUE(installed);
        answer->done = true;
        answer->missing = missing;
    });
    EXPECT_FALSE(answer->done);
    ASSERT_TRUE(serveUntil([&] { return answer->done; }));
    // Still offline, so this answer can only come from the bundle and the record that the install
    // has just written.
    EXPECT_FALSE(answer->missing);
}

// The alert the component prompt shows, once it is up.
QMessageBox* downloadAlert()
{
    // Stays null if no visible message box turns up within three seconds. That is a valid answer,
    // which the last part of the prompt test relies on; other callers must check it before use.
    QMessageBox* found = nullptr;
    serveUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                found = box;
        return found != nullptr;
    }, 3000);
    return found;
}

// Clicks by label, as a user would choose. A label that no button carries does nothing, so a
// changed button text shows up as a missing effect further on.
void press(QMessageBox* alert, const QString& text)
{
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == text)
            button->click();
}

// Takes the three ways the prompt can go: cancelled, accepted, and no longer needed once the delay
// has passed. `completed` is shared by all three and must stay false in the first and the last.
TEST_F(ResourceDownloadTest, ThePromptAsksForTheMissingAndOpensTheSheetOnDownload)
{
    orlo::test::setNetworkReachability(false);
    QWidget window;
    window.resize(800, 600);
    window.show();
    // The text depends on the list and not just on its first type: with the layout type included
    // it names the conversion component, while OCR alone names the OCR component.
    EXPECT_EQ(ZQResourceDownloadManager::downloadAlertMessage({Type::ocr, Type::layout}),
              "Please download the conversion component first");
    EXPECT_EQ(ZQResourceDownloadManager::downloadAlertMessage({Type::ocr}), "Please download the OCR component first");

    // Cancel: nothing follows.
    bool completed = false;
    ZQResourceDownloadManager::downloadAfterDelay({Type::ocr}, &window, [&] { completed = true; });
    QMessageBox* alert = downloadAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Please download the OCR component first");
    press(alert, "Cancel");
    // Gives a sheet opened by mistake time to appear before the test looks for it.
    orlotest::serveFor(200);
    EXPECT_FALSE(window.findChild<ZQOCRDownloadViewController*>());
    EXPECT_FALSE(completed);

    // Download: the sheet fetches and installs, then the caller's completion runs and it closes.
    orlo::test::setNetworkReachability(true);
    const QByteArray package = zipOf(folder, {{"Pagemind.bundle/Pagemind.model", "model"}});
    serve(package, digest(package));
    // The package is being served before the prompt opens, since the sheet starts fetching once
    // Download is pressed.
    ZQResourceDownloadManager::downloadAfterDelayWithProgress(Type::ocr, &window, [&] { completed = true; });
    alert = downloadAlert();
    ASSERT_TRUE(alert);
    press(alert, "Download");
    ASSERT_TRUE(serveUntil([&] { return completed; }));
    EXPECT_EQ(readAll(ZQResourceDownloadManager::pagemindBundlePath() + "/Pagemind.model"), "model");
    // The completion runs before the sheet is gone, so a second wait is needed. findChild() finds
    // the sheet as long as the object exists, which makes this a check that it was destroyed and
    // not just hidden.
    serveUntil([&] { return !window.findChild<ZQOCRDownloadViewController*>(); }, 2000);
    EXPECT_FALSE(window.findChild<ZQOCRDownloadViewController*>());

    // Installed by the time the delay is over: nothing shows, the completion never runs.
    orlo::test::setNetworkReachability(false);
    // Reset because the accepted download above has set it; otherwise the last check would fail on
    // the old value.
    completed = false;
    ZQResourceDownloadManager::downloadAfterDelay({Type::ocr}, &window, [&] { completed = true; });
    // Waits out the full three seconds of downloadAlert(), which leaves the delay time to pass
    // before the absence of a prompt is believed.
    EXPECT_FALSE(downloadAlert());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace orlo::test
