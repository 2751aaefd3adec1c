// The digital-ID store: files copied in under free names, passwords kept out of the list file
// (older lists with passwords are rewritten without them), damaged files still listed, removal,
// and the ordering of appearance lines.

#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/digitalid/ZQDSignatureManager.h"

#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "shell/PropertyList.h"
#include "shell/SKKeychain.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace digitalidtest {

using orlo::test::FixtureFolder;

// A PKCS#12 file of the test PKI's good leaf protected by `password`.
QString makeP12(const FixtureFolder& dir, const std::string& name, const std::string& password)
{
    using orlo::test::pkiFile;
    const auto made = orlo::test::runTool({"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(), "-in",
                                           pkiFile("good.pem").string(), "-passout", "pass:" + password, "-out",
                                           dir.file(name).string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return QString::fromStdString(dir.file(name).string());
}

QByteArray listFile()
{
    QFile file(DSignatureConstants::kDigitalSignaturePlistPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList listedPaths()
{
    QStringList paths;
    const auto root = readPropertyList(listFile());
    for (const QVariant& entry : root ? root->toMap() : QVariantMap())
        paths.append(entry.toMap().value(DSignatureConstants::SAVEFILEPATH_KEY).toString());
    paths.sort();
    return paths;
}

// The file's permission bits, as the system has them.
int modeOf(const QString& path)
{
    return int(std::filesystem::status(path.toStdString()).permissions() & std::filesystem::perms::mask);
}

// "Save passwords in Keychain" set to `type` while the object lives.
struct KeyringSetting {
    int before = SettingsManager::sharedInstance().keychainType;
    explicit KeyringSetting(int type) { SettingsManager::sharedInstance().keychainType = type; }
    ~KeyringSetting() { SettingsManager::sharedInstance().keychainType = before; }
};

// Each test starts from an empty digital-ID folder and store.
class DigitalIdStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        auto& store = ZQDSignatureManager::defaultManager();
        store.waitForLoads();
        for (const auto& model : store.signatures())
            if (model->filePath)
                SKKeychain::deletePassword(DSignatureConstants::kDigitalSignaturePasswordService, *model->filePath);
        QDir(DSignatureConstants::kDigitalSignatureFolderPath()).removeRecursively();
        store.clear();
    }
    FixtureFolder dir;
};

TEST_F(DigitalIdStoreTest, AddingTheSameFileTwiceKeepsBothUnderFreeNamesWithoutPasswords)
{
    const KeyringSetting always(SettingsManager::AlwaysSave);
    const QString source = makeP12(dir, "id.p12", "pw");
    auto& store = ZQDSignatureManager::defaultManager();
    ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(source, QStringLiteral("pw")));
    ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(source, QStringLiteral("pw")));
    const QString folder = DSignatureConstants::kDigitalSignatureFolderPath();
    EXPECT_EQ(listedPaths(), (QStringList{folder + "/id(1).p12", folder + "/id.p12"}));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(listFile().contains("PassWordKey"));
    EXPECT_FALSE(listFile().contains(">pw<"));
    // The copy is the user's alone.
    EXPECT_EQ(QFile::permissions(folder + "/id.p12") & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const auto models = store.signatures();
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models[0]->filePath, folder + "/id(1).p12");
    EXPECT_FALSE(models[0]->isFormKeyChain);
    // Kept for signing only when the keyring took it; never in a file.
    EXPECT_EQ(models[0]->password, SKKeychain::isAvailable() ? std::optional<QString>("pw") : std::nullopt);
    ASSERT_TRUE(models[0]->certificate);
    EXPECT_TRUE(models[0]->name && !models[0]->name->isEmpty());
    EXPECT_TRUE(models[0]->DN && models[0]->DN->startsWith("cn="));
    EXPECT_TRUE(models[0]->expiresDate.has_value());
}

TEST_F(DigitalIdStoreTest, RemovingKeepsTheOtherEntriesAndRefusesAMissingFile)
{
    auto& store = ZQDSignatureManager::defaultManager();
    for (const char* name : {"a.p12", "b.p12", "c.p12"})
        ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(makeP12(dir, name, "pw"), QStringLiteral("pw")));
    const QString folder = DSignatureConstants::kDigitalSignatureFolderPath();
    EXPECT_FALSE(store.removeSignatureCertPath(folder + "/missing.p12"));
    EXPECT_TRUE(store.removeSignatureCertPath(folder + "/b.p12"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/b.p12"));
    EXPECT_EQ(listedPaths(), (QStringList{folder + "/a.p12", folder + "/c.p12"}));
    EXPECT_EQ(store.signatures().size(), 2);
    // An entry that the memory does not hold (the store not loaded yet) stays listed.
    store.clear();
    EXPECT_TRUE(store.removeSignatureCertPath(folder + "/a.p12"));
    EXPECT_EQ(listedPaths(), (QStringList{folder + "/c.p12"}));
}

TEST_F(DigitalIdStoreTest, LoadListsDamagedFilesSkipsMissingOnesAndMovesOldPasswordsOut)
{
    const KeyringSetting always(SettingsManager::AlwaysSave);
    const QString folder = DSignatureConstants::kDigitalSignatureFolderPath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(makeP12(dir, "good.p12", "secret1"), folder + "/good.p12"));
    {
        QFile damaged(folder + "/damaged.p12");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a PKCS#12 file");
    }
    // The older form of the list: passwords beside the paths.
    QVariantMap root;
    root.insert("2026-01-01 10:00:00 1", QVariantMap{{"FilePathKey", folder + "/good.p12"}, {"PassWordKey", "secret1"}});
    root.insert("2026-01-01 10:00:00 2", QVariantMap{{"FilePathKey", folder + "/damaged.p12"}});
    root.insert("2026-01-01 10:00:00 3", QVariantMap{{"FilePathKey", folder + "/gone.p12"}});
    {
        QFile list(DSignatureConstants::kDigitalSignaturePlistPath());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(writePropertyList(root));
    }
    auto& store = ZQDSignatureManager::defaultManager();
    store.loadNow();
    // The password leaves the file whether the keyring takes it or not: one it refused is asked
    // for at the next signing, and the ID still shows from the certificate kept beside it.
    const std::optional<QString> kept = SKKeychain::isAvailable() ? std::optional<QString>("secret1") : std::nullopt;
    const auto models = store.signatures();
    ASSERT_EQ(models.size(), 2);
    for (const auto& model : models) {
        if (model->filePath == folder + "/good.p12") {
            EXPECT_EQ(model->password, kept);
            EXPECT_TRUE(model->certificate);
            EXPECT_TRUE(model->name.has_value());
        } else {
            EXPECT_EQ(model->filePath, folder + "/damaged.p12");
            EXPECT_FALSE(model->certificate);
            EXPECT_FALSE(model->name || model->issusName || model->DN || model->expiresDate);
        }
    }
    EXPECT_FALSE(listFile().contains("secret1"));
    EXPECT_FALSE(listFile().contains("PassWordKey"));
    EXPECT_EQ(listedPaths(), (QStringList{folder + "/damaged.p12", folder + "/gone.p12", folder + "/good.p12"}));
    // The next load reads the password from the keyring, or shows the ID without it.
    store.loadNow();
    for (const auto& model : store.signatures())
        if (model->filePath == folder + "/good.p12") {
            EXPECT_EQ(model->password, kept);
            EXPECT_EQ(model->name, QString::fromUtf8("Jürgen Grüße"));
            EXPECT_TRUE(model->expiresDate.has_value());
        }
}

// A password reaches the keyring only under "Always", on import as from an older list file; under
// "Ask" only once the user said yes (rememberPassword); under "Never" not at all. A password not
// kept is in no model either: it is asked for at signing.
TEST_F(DigitalIdStoreTest, PasswordsReachTheKeyringOnlyAsTheSettingSays)
{
    const bool keyring = SKKeychain::isAvailable();
    const struct {
        const char* name;
        int type;
        bool yes;  // the user's answer under Ask
        bool kept;
    } cases[] = {
        {"Always", SettingsManager::AlwaysSave, false, keyring},
        {"Ask, not answered yet", SettingsManager::AskAfterUnlock, false, false},
        {"Ask, answered yes", SettingsManager::AskAfterUnlock, true, keyring},
        {"Never", SettingsManager::NeverSave, false, false},
    };
    const QString folder = DSignatureConstants::kDigitalSignatureFolderPath();
    const auto inKeyring = [](const QString& path) {
        QString password;
        return SKKeychain::getPassword(&password, nullptr, DSignatureConstants::kDigitalSignaturePasswordService, path)
                   == SKKeychain::Found
               && password == "pw";
    };
    const auto forget = [&] {
        for (const char* name : {"/new.p12", "/old.p12"})
            SKKeychain::deletePassword(DSignatureConstants::kDigitalSignaturePasswordService, folder + name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        forget();
        const KeyringSetting setting(c.type);
        auto& store = ZQDSignatureManager::defaultManager();
        bool kept = true;
        QString copied;
        ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(makeP12(dir, "new.p12", "pw"), QStringLiteral("pw"), &kept,
                                                         &copied));
        EXPECT_EQ(copied, folder + "/new.p12");
        if (c.yes) {
            EXPECT_EQ(store.rememberPassword(copied, "pw"), keyring);
        }
        EXPECT_EQ(kept, c.type == SettingsManager::AlwaysSave && keyring);
        EXPECT_EQ(inKeyring(copied), c.kept);
        ASSERT_EQ(store.signatures().size(), 1);
        EXPECT_EQ(store.signatures()[0]->password, c.kept ? std::optional<QString>("pw") : std::nullopt);
        if (c.yes)
            continue;

        // The older form of the list, with the password beside the path.
        ASSERT_TRUE(QFile::copy(makeP12(dir, "old.p12", "pw"), folder + "/old.p12"));
        QFile list(DSignatureConstants::kDigitalSignaturePlistPath());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(writePropertyList(
            QVariantMap{{"2026-01-01 10:00:00 1", QVariantMap{{"FilePathKey", folder + "/old.p12"}, {"PassWordKey", "pw"}}}}));
        list.close();
        store.loadNow();
        EXPECT_FALSE(listFile().contains("PassWordKey"));
        EXPECT_EQ(inKeyring(folder + "/old.p12"), c.kept);
        ASSERT_EQ(store.signatures().size(), 1);
        EXPECT_EQ(store.signatures()[0]->password, c.kept ? std::optional<QString>("pw") : std::nullopt);
    }
    forget();
    EXPECT_FALSE(ZQDSignatureManager::defaultManager().rememberPassword(folder + "/missing.p12", "pw"));
}

// The ID file is the user's alone from its first byte: written to a temporary made 0600 in a
// folder made 0700, renamed into place, never over a file already there.
TEST_F(DigitalIdStoreTest, IdFilesArePrivateFromTheirFirstByte)
{
    const QString folder = DSignatureConstants::kDigitalSignatureFolderPath();
    const QString target = folder + "/me.p12";
    QString seen;
    ASSERT_TRUE(ZQDSignatureManager::writePrivateFile(target, "secret bytes", [&](const QString& temporary) {
        seen = temporary;
        EXPECT_EQ(QFileInfo(temporary).absolutePath(), folder);
        EXPECT_EQ(modeOf(temporary), 0600);
        EXPECT_EQ(modeOf(folder), 0700);
    }));
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(seen)) << "the temporary is gone";
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("secret bytes"));
    EXPECT_EQ(modeOf(target), 0600);
    // Never over an existing file; nothing is left behind.
    EXPECT_FALSE(ZQDSignatureManager::writePrivateFile(target, "other"));
    ASSERT_TRUE(written.seek(0));
    EXPECT_EQ(written.readAll(), QByteArray("secret bytes"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The store's background loads, held back and ended when the test says; any still held end with
// the object.
struct HeldLoads {
    std::vector<std::function<void()>> loads;
    HeldLoads()
    {
        ZQDSignatureManager::defaultManager().setLoadRunner(
            [this](std::function<void()> load) { loads.push_back(std::move(load)); });
    }
    ~HeldLoads()
    {
        ZQDSignatureManager::defaultManager().setLoadRunner({});
        for (auto& load : loads)
            if (load)
                std::exchange(load, {})();
    }
    void end(size_t index) { std::exchange(loads.at(index), {})(); }
};

// The names of the listed IDs' files, sorted.
std::string listedFileNames()
{
    QStringList names;
    for (const auto& model : ZQDSignatureManager::defaultManager().signatures())
        names.append(QFileInfo(model->filePath.value_or(QStringLiteral("keychain"))).fileName());
    names.sort();
    return names.join(' ').toStdString();
}

// A load that ends late lists what it found without losing an ID added while it ran, and gives
// way to a load started after it.
TEST_F(DigitalIdStoreTest, ALoadEndingLateKeepsIdsAddedMeanwhileAndGivesWayToALaterLoad)
{
    auto& store = ZQDSignatureManager::defaultManager();
    {
        HeldLoads held;
        store.loadAllKeyChainCertificates();
        ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(makeP12(dir, "a.p12", "pw"), QStringLiteral("pw")));
        held.end(0);
        EXPECT_EQ(listedFileNames(), "a.p12");
    }
    HeldLoads held;
    store.loadAllKeyChainCertificates();
    ASSERT_TRUE(store.moveP12DigitalFileWithFilePath(makeP12(dir, "b.p12", "pw"), QStringLiteral("pw")));
    store.loadAllKeyChainCertificates();
    held.end(1);
    EXPECT_EQ(listedFileNames(), "a.p12 b.p12");
    held.end(0);
    EXPECT_EQ(listedFileNames(), "a.p12 b.p12") << "the earlier load read the list file before b.p12 was added";
    store.waitForLoads();
}

// A refresh whose database is there but does not open keeps showing that database's IDs; a
// folder without a database has none.
TEST_F(DigitalIdStoreTest, ARefreshWhoseDatabaseDoesNotOpenKeepsShowingItsIds)
{
    ASSERT_FALSE(orlo::test::nssDatabaseWithSigner(dir.path()).empty());
    const QString key = QStringLiteral("DigitalIdNSSDatabaseFolder");
    struct Restore {
        QString key;
        ~Restore() { orlo::SettingsStore::standard().remove(key); }
    } restore{key};
    const auto useFolder = [&](const std::string& name) {
        orlo::SettingsStore::standard().setValue(key, QString::fromStdString(dir.file(name).string()));
    };
    const auto damage = [&](const std::string& name) {
        QFile database(QString::fromStdString(dir.file(name + "/cert9.db").string()));
        ASSERT_TRUE(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
        database.write("not a database");
    };
    auto& store = ZQDSignatureManager::defaultManager();
    useFolder("nss");
    store.loadNow();
    ASSERT_EQ(store.signatures().size(), 1);
    EXPECT_TRUE(store.signatures()[0]->isFormKeyChain);
    EXPECT_EQ(store.signatures()[0]->nickname, QStringLiteral("signer"));
    EXPECT_EQ(store.signatures()[0]->name, QString::fromUtf8("J\u00fcrgen Gr\u00fc\u00dfe"));

    std::filesystem::copy(dir.file("nss"), dir.file("other"));
    damage("nss");
    store.loadNow();
    ASSERT_EQ(store.signatures().size(), 1);
    EXPECT_EQ(store.signatures()[0]->nickname, QStringLiteral("signer"));
    // Those IDs are not taken for another folder's.
    damage("other");
    useFolder("other");
    store.loadNow();
    EXPECT_TRUE(store.signatures().isEmpty());
    useFolder("nss");
    std::filesystem::remove(dir.file("nss/cert9.db"));
    store.loadNow();
    EXPECT_TRUE(store.signatures().isEmpty());
}

TEST(DigitalIdNamesTest, FreePathsNumberFilesBeforeTheirExtensionAndFoldersAtTheEnd)
{
    FixtureFolder dir;
    const QString root = QString::fromStdString(dir.path().string());
    QDir(root).mkdir("Certs");
    dir.writeFile("Untitled.p12", "x");
    dir.writeFile("id.p12", "x");
    dir.writeFile("id(1).p12", "x");
    QDir(root).mkdir("Folder.p12");
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"new.p12", "new.p12"},
        {"Untitled.p12", "Untitled(1).p12"},
        {"id.p12", "id(2).p12"},
        {"Certs", "Certs(1)"},
        {"Folder.p12", "Folder.p12(1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQDSignatureManager::getUniqueFilePath(root + "/" + c.given), root + "/" + c.expected) << c.given;
}

TEST(DigitalIdNamesTest, DistinguishedNameLineAndLineOrder)
{
    EXPECT_EQ(ZQDSignatureManager::stringFromDNwithSubjectName({}), QString());
    EXPECT_EQ(ZQDSignatureManager::stringFromDNwithSubjectName({{"C", "DE"}, {"CN", "A"}}), QStringLiteral("cn=A,c=DE"));
    EXPECT_EQ(ZQDSignatureManager::stringFromDNwithSubjectName(
                  {{"C", "DE"}, {"ST", "Bay"}, {"L", "Mu"}, {"emailAddress", "a@b"}, {"OU", "U"}, {"O", "Org"}, {"CN", "A"}}),
              QStringLiteral("cn=A,o=Org,ou=U,email=a@b,l=Mu,s=Bay,c=DE"));

    using namespace DSignatureConstants;
    const auto sorted = ZQDSignatureManager::sortContens(
        {{LOCATION_KEY(), "here"}, {NAME_KEY(), "first"}, {NAME_KEY(), "second"}, {"Other", "x"}});
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted[0].value, QStringLiteral("second"));
    EXPECT_EQ(sorted[1].value, QStringLiteral("here"));
    const auto all = ZQDSignatureManager::sortContens({{LOCATION_KEY(), "l"}, {VERSION_KEY(), "v"}, {DN_KEY(), "dn"},
                                                       {REASON_KEY(), "r"}, {DATE_KEY(), "d"}, {NAME_KEY(), "n"}});
    QStringList order;
    for (const auto& item : all)
        order.append(item.value);
    EXPECT_EQ(order, (QStringList{"n", "d", "r", "dn", "v", "l"}));
}

TEST(DigitalIdNamesTest, ConstantsLieInTheAppDataFolder)
{
    using namespace DSignatureConstants;
    EXPECT_TRUE(kDigitalSignaturePlistPath().endsWith("/DigitalSignature/DigitalSignature.plist"));
    EXPECT_TRUE(kDSignaturePlistPath().endsWith("/CDSignaturesAppearance/CDSignaturesAppearance.plist"));
    EXPECT_TRUE(kDigitalSignatureFolderPath().startsWith(applicationSupportFolder()));
    EXPECT_EQ(SAVEFILEPATH_KEY, QStringLiteral("FilePathKey"));
    EXPECT_EQ(PASSWORD_KEY, QStringLiteral("PassWordKey"));
}

}  // namespace digitalidtest
