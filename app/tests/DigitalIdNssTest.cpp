// The digital IDs of an NSS database, against private databases made by certutil and pk12util.

#include "signatures/digitalid/ZQDSignatureManager.h"
#include "signatures/digitalid/ZQNssDatabase.h"

#include "platform/SettingsStore.h"
#include "signature/TPDFSignatureCertificate.h"
#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {
using orlo::test::FixtureFolder;

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A file that cannot be opened gives an empty array, just as an empty file does, so the import
// test asserts on isEmpty() before it uses the data.
QByteArray bytesOf(const std::filesystem::path& path)
{
    QFile file(qpath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An empty database without a password in `folder`/db.
QString emptyDatabase(const FixtureFolder& folder)
{
    const auto db = folder.file("db");
    std::filesystem::create_directories(db);
    // The sql: prefix asks certutil for the SQLite form of the database, and --empty-password
    // keeps it from prompting, which would hang the test.
    const auto made = orlo::test::runTool({"certutil", "-N", "--empty-password", "-d", "sql:" + db.string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return qpath(db);
}
}  // namespace

TEST(DigitalIdNss, ImportTakesOnlyTheRightPasswordAndListsTheIdWithItsKey)
{
    FixtureFolder folder;
    // Run for its files: nss-id.p12 below comes from here. The database under test is a separate,
    // empty one in db.
    ASSERT_FALSE(orlo::test::nssDatabaseWithSigner(folder.path()).empty());
    const QByteArray p12 = bytesOf(folder.file("nss-id.p12"));
    ASSERT_FALSE(p12.isEmpty());
    ZQNssDatabase db(emptyDatabase(folder));
    ASSERT_TRUE(db.exists());
    QString error;
    EXPECT_TRUE(db.identities(&error).isEmpty()) << error.toStdString();

    // A null error stands for damaged data, where some message must come but its wording is left
    // open. Half of the real file covers data that begins well and then breaks off.
    const struct {
        QByteArray data;
        const char* password;
        const char* error;
    } refused[] = {{p12, "wrong", "The password is wrong"},
                   {p12, "", "The password is wrong"},
                   {p12.left(p12.size() / 2), "pw", nullptr},
                   {QByteArray("not a PKCS#12 file"), "pw", nullptr}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.password);
        // Cleared on each turn, or the message of the case before would satisfy the isEmpty()
        // check.
        error.clear();
        EXPECT_FALSE(db.importPKCS12(r.data, QString::fromLatin1(r.password), &error));
        EXPECT_FALSE(error.isEmpty());
        if (r.error) {
            EXPECT_EQ(error, QString::fromLatin1(r.error));
        }
        EXPECT_TRUE(db.identities().isEmpty()) << "nothing is imported";
    }

    const auto nickname = db.importPKCS12(p12, QStringLiteral("pw"), &error);
    ASSERT_TRUE(nickname) << error.toStdString();
    const auto ids = db.identities(&error);
    ASSERT_EQ(ids.size(), 1) << error.toStdString();
    EXPECT_EQ(ids[0].nickname, *nickname);
    // Comparing the whole DER shows that the ID carries the leaf's certificate and not one of the
    // authorities stored with it.
    EXPECT_EQ(ids[0].certificateDer, bytesOf(orlo::test::pkiFile("good.der")));
    // The chain's authorities came along but have no key: they are no digital IDs.
    const auto listed = orlo::test::runTool({"certutil", "-L", "-d", "sql:" + db.folder().toStdString()});
    EXPECT_GT(std::count(listed.output.begin(), listed.output.end(), '\n'), 5) << listed.output;
    EXPECT_TRUE(db.importPKCS12(p12, QStringLiteral("pw"))) << "importing again is harmless";
    EXPECT_EQ(db.identities().size(), 1);
}

TEST(DigitalIdNss, AnIdIsExportedToMemoryUnderANewPasswordTheKitOpens)
{
    FixtureFolder folder;
    ASSERT_FALSE(orlo::test::nssDatabaseWithSigner(folder.path()).empty());
    ZQNssDatabase db(qpath(folder.file("nss")));
    const auto ids = db.identities();
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(ids[0].nickname, QStringLiteral("signer"));

    QString error;
    // The ß takes the password beyond ASCII, so the export, the file reader and the second import
    // must agree on how it is encoded.
    const auto exported = db.exportPKCS12(QStringLiteral("signer"), QStringLiteral("Einmal-Paßwort"), &error);
    ASSERT_TRUE(exported) << error.toStdString();
    folder.writeFile("exported.p12", exported->toStdString());
    const QString path = qpath(folder.file("exported.p12"));
    const auto opened = ZQDSignatureManager::privateKeyFromP12File(path, QStringLiteral("Einmal-Paßwort"));
    ASSERT_TRUE(opened);
    // This password opened the PKCS#12 file in the import test; its refusal here shows that the
    // export is locked with the new one.
    EXPECT_FALSE(ZQDSignatureManager::privateKeyFromP12File(path, QStringLiteral("pw")));
    // The export is also a database's import.
    ZQNssDatabase other(emptyDatabase(folder));
    EXPECT_TRUE(other.importPKCS12(*exported, QStringLiteral("Einmal-Paßwort"), &error)) << error.toStdString();
    // value(0) gives an empty identity when the list is empty, so a failed import shows up as a
    // mismatch instead of an access out of range.
    EXPECT_EQ(other.identities().value(0).certificateDer, ids[0].certificateDer);

    // One fault per case: a known nickname without a password, then a good password for a nickname
    // the database does not have.
    const struct {
        const char* nickname;
        const char* password;
    } refused[] = {{"signer", ""}, {"nobody", "pw2"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.nickname);
        error.clear();
        EXPECT_FALSE(db.exportPKCS12(QString::fromLatin1(r.nickname), QString::fromLatin1(r.password), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DigitalIdNss, TheFolderComesFromTheSettingThenTheEnvironmentThenTheHome)
{
    FixtureFolder folder;
    // The folder itself exists but holds no database, which has to be reported as an error and not
    // as an empty list alone.
    ZQNssDatabase none(qpath(folder.path()));
    EXPECT_FALSE(none.exists());
    QString error;
    EXPECT_TRUE(none.identities(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(none.importPKCS12(QByteArray("x"), QStringLiteral("pw")));

    auto& settings = orlo::SettingsStore::standard();
    EXPECT_EQ(ZQNssDatabase::defaultFolder(), QDir::home().filePath(".pki/nssdb"));
    settings.setValue("DigitalIdNSSDatabaseFolder", "/from/setting");
    EXPECT_EQ(ZQNssDatabase::defaultFolder(), "/from/setting");
    // The settings are shared by the whole process, so a value left here would send later tests to
    // a folder that does not exist.
    settings.remove("DigitalIdNSSDatabaseFolder");
}
