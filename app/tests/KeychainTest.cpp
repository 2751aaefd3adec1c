#include "DocumentTestSupport.h"

#include "shell/SKKeychain.h"

using namespace doctest;

namespace {

// These run inside a session bus of their own with a private keyring (with-private-keyring.sh);
// in the ordinary run they are skipped, so no test ever touches the user's keyring.
class KeychainTest : public DocumentShellTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
            GTEST_SKIP() << "needs the private keyring runner";
        DocumentShellTest::SetUp();
        ASSERT_TRUE(SKKeychain::isAvailable());
    }
};

TEST_F(KeychainTest, PasswordsRoundTripAndAreNeverReplacedByAnAdd)
{
    const QString service = "OrloPDF test";
    QString password;
    EXPECT_EQ(SKKeychain::getPassword(&password, nullptr, service, "missing"), SKKeychain::NotFound);

    const QString secret = QString::fromUtf8("pässwörd-密码");
    SKKeychain::setPassword(secret, nullptr, service, "account", QString("label"), std::nullopt);
    EXPECT_EQ(SKKeychain::getPassword(&password, nullptr, service, "account"), SKKeychain::Found);
    EXPECT_EQ(password, secret);
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, service, "account"), SKKeychain::Found);

    SKKeychain::setPassword(QString("other"), nullptr, service, "account", std::nullopt, std::nullopt);
    EXPECT_EQ(SKKeychain::getPassword(&password, nullptr, service, "account"), SKKeychain::Found);
    EXPECT_EQ(password, secret) << "an existing item stays as it was";

    // Neither item nor password: nothing is written.
    SKKeychain::setPassword(std::nullopt, nullptr, service, "nothing", std::nullopt, std::nullopt);
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, service, "nothing"), SKKeychain::NotFound);
}

TEST_F(KeychainTest, AnItemIsReplacedAndDeletedOnRequest)
{
    const QString service = "OrloPDF replace test";
    QString password;
    EXPECT_TRUE(SKKeychain::replacePassword("first", service, "item"));
    EXPECT_TRUE(SKKeychain::replacePassword("second", service, "item"));
    EXPECT_EQ(SKKeychain::getPassword(&password, nullptr, service, "item"), SKKeychain::Found);
    EXPECT_EQ(password, "second");
    // Another account of the same service is another item.
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, service, "Item"), SKKeychain::NotFound);

    EXPECT_TRUE(SKKeychain::deletePassword(service, "item"));
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, service, "item"), SKKeychain::NotFound);
    EXPECT_TRUE(SKKeychain::deletePassword(service, "item")) << "deleting what is gone succeeds";
}

TEST_F(KeychainTest, AnEncryptedFileUnlocksWithTheStoredPassword)
{
    const QString file = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain.pdf", 2), "locked.pdf", "user-pw", "owner-pw", 256).string());

    // The first time the user types the password and agrees to remember it.
    const auto first = open(file);
    ASSERT_TRUE(first);
    const std::shared_ptr<TPDFDocument> pdf = first->mainViewControllerObject()->document();
    ASSERT_TRUE(pdf->isLocked());
    EXPECT_FALSE(first->isUnlockFromKeychain());
    first->savePasswordToKeychain("wrong", pdf);  // still locked: nothing is stored
    ASSERT_TRUE(pdf->unlockWithPassword("user-pw"));
    first->savePasswordToKeychain("user-pw", pdf);
    first->close();

    const int lookUpsBefore = SKKeychain::lookUpCount();
    const auto second = open(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(SKKeychain::lookUpCount() - lookUpsBefore, 1) << "one keyring question per open";
    const std::shared_ptr<TPDFDocument> reopened = second->mainViewControllerObject()->document();
    EXPECT_FALSE(reopened->isLocked());
    EXPECT_EQ(reopened->pageCount(), 2u);
    EXPECT_TRUE(second->isUnlockFromKeychain());
    EXPECT_EQ(second->documentPassword(), std::optional<QString>("user-pw"));
    EXPECT_EQ(second->mainViewControllerObject()->model().password, "user-pw");
}

// A file that opens without a password never waits on the keyring; one that needs a password
// asks it once, though nothing is stored for it.
TEST_F(KeychainTest, OnlyAFileThatNeedsAPasswordAsksTheKeyringAndOnlyOnce)
{
    const auto plain = fixtures.makePdf("plain.pdf", 1);
    struct Case {
        const char* name;
        std::string user;
        std::string owner;
        int lookUps;
    };
    const Case cases[] = {
        {"unencrypted.pdf", "", "", 0},
        {"restricted.pdf", "", "owner-pw", 0},
        {"needs-password.pdf", "user-pw", "owner-pw", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromStdString(
            c.owner.empty() ? fixtures.makePdf(c.name, 1).string()
                            : fixtures.encrypt(plain, c.name, c.user, c.owner, 256).string());
        const int before = SKKeychain::lookUpCount();
        const auto opened = open(file);
        ASSERT_TRUE(opened);
        EXPECT_EQ(SKKeychain::lookUpCount() - before, c.lookUps);
        EXPECT_FALSE(opened->isUnlockFromKeychain());
        opened->close();
    }
}

}  // namespace
