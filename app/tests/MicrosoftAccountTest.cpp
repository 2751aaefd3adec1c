// The Microsoft account remembered between sign-ins: the interactive sign-in keeps it with its
// refresh token in the keyring, the road without the browser uses it, and signing out forgets
// it. Runs in a private keyring, against a loopback server acting as Microsoft.

#include "AccountTestSupport.h"
#include "MemberCentreTestSupport.h"

#include "members/membercentre/ZQProviderSign.h"
#include "members/membercentre/ZQSignUpView.h"
#include "shell/SKKeychain.h"

#include "platform/SettingsStore.h"
#include "support/BrowserCatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

using orlotest::HttpAnswer;
using orlotest::HttpRequestRecord;
using membercentretest::browse;
using membercentretest::redirectBackWithCode;

// Both paths begin with the /common that SetUp appends to the authority setting, so the requests
// of the sign-in reach the handlers registered there.
const QString kMicrosoftTokenPath = QStringLiteral("/common/oauth2/v2.0/token");
const QString kMicrosoftAuthorizePath = QStringLiteral("/common/oauth2/v2.0/authorize");

// An ID token as Microsoft shapes it; only its claims are read here.
QByteArray microsoftIdTokenFor(const QByteArray& username)
{
    // The claims are the middle one of three dot-separated parts, in the URL-safe base64 without
    // padding that such tokens use; the outer two are fixed text.
    const QByteArray claims = QJsonDocument(QJsonObject{{"preferred_username", QString::fromLatin1(username)}}).toJson();
    return "eyJhbGciOiJub25lIn0." + claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + ".c2ln";
}

// Joins a sign-in object to a loopback provider and a caught browser. Openings are collected in
// `opened` and completions in `answers`, both in the order they come, and a test clears them
// before the step it wants to look at.
class MicrosoftAccountTest : public accounttest::SecretFreeLogTest {
protected:
    void SetUp() override
    {
        // Skipping here leaves `sign` null, which TearDown takes as nothing to undo. Without the
        // skip, the deletePassword calls would work on the keyring of whoever runs the tests.
        if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
            GTEST_SKIP() << "needs the private keyring runner";
        SecretFreeLogTest::SetUp();
        ASSERT_TRUE(SKKeychain::isAvailable());
        ASSERT_TRUE(provider.isListening());
        // Has to be set before the sign object is made, since its applicationContext is expected
        // right after construction.
        orlo::SettingsStore::standard().setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey,
                                                 provider.baseUrl() + QStringLiteral("/common"));
        provider.respond("GET", kMicrosoftAuthorizePath,
                         [](const HttpRequestRecord& request) { return redirectBackWithCode(request, "SECRET-ms-code"); });
        // The code grant gives the first tokens; a refresh grant answers what the test set.
        provider.respond("POST", kMicrosoftTokenPath, [this](const HttpRequestRecord& request) {
            // Both grants post to the same path, so the form field tells them apart.
            // `refreshAnswer` is read when the request arrives, which lets a test change it
            // between two calls.
            const QUrlQuery form(QString::fromLatin1(request.body));
            if (form.queryItemValue("grant_type") == "refresh_token")
                return refreshAnswer;
            return HttpAnswer::json(R"({"access_token":"SECRET-ms-token-1","refresh_token":"SECRET-ms-refresh-1","id_token":")" +
                                    microsoftIdTokenFor("ann@contoso.test") + R"("})");
        });
        orlo::test::catchBrowser([this](const QUrl& url) {
            opened.append(url);
            // Only the authorize page is followed; a sign-out address is just recorded. The zero
            // timer puts the redirect off until the event loop runs again, after the call that
            // opened the browser has returned.
            if (url.path() == kMicrosoftAuthorizePath)
                QTimer::singleShot(0, [url] { browse(url); });
        });
        // An entry left by an earlier test would pass for a remembered account.
        SKKeychain::deletePassword(ZQMicrosoftSign::kKeychainService, ZQMicrosoftSign::kKeychainAccount);
        sign = std::make_unique<ZQMicrosoftSign>();
        ASSERT_NE(sign->applicationContext, nullptr);
        // A completion without a result is stored as a default Result, so the size of `answers`
        // counts the completion calls.
        sign->completionBlock = [this](bool success, const std::optional<ZQMicrosoftSign::Result>& result) {
            answers.append({success, result.value_or(ZQMicrosoftSign::Result{})});
        };
    }
    void TearDown() override
    {
        if (!sign)
            return;
        // The sign object goes first, while the browser catcher and the authority it worked with
        // are still in place.
        sign.reset();
        orlo::test::catchBrowser({});
        orlo::SettingsStore::standard().remove(ZQOAuthProviderSettings::kMicrosoftAuthorityKey);
        SKKeychain::deletePassword(ZQMicrosoftSign::kKeychainService, ZQMicrosoftSign::kKeychainAccount);
        SecretFreeLogTest::TearDown();
    }

    // The interactive sign-in, as the form's button runs it, to its answer.
    void signInInteractively()
    {
        // Without an account, acquireToken needs this window: with none set it neither opens the
        // browser nor answers.
        sign->webViewParamaters = &window;
        sign->acquireToken();
        // Waiting also runs the event loop, which the zero timer and the loopback server's sockets
        // depend on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
        ASSERT_TRUE(answers.last().first);
    }
    // Turns the account callback into a return value. An empty result means the query answered
    // that there is no account; a query that doesn't answer within 5 seconds fails the test here.
    // An object without a context is therefore not for this helper.
    std::optional<ZQMicrosoftSign::Account> currentAccountOf(ZQMicrosoftSign& of)
    {
        bool called = false;
        std::optional<ZQMicrosoftSign::Account> found;
        of.getCurrentAccount([&](const std::optional<QString>&, const std::optional<ZQMicrosoftSign::Account>& account) {
            called = true;
            found = account;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
        return found;
    }
    // The refresh grants among the token requests, in order of arrival. The code grant of the
    // interactive sign-in goes to the same path and is left out.
    QList<HttpRequestRecord> refreshes() const
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord& request : provider.requestsTo(kMicrosoftTokenPath))
            if (QUrlQuery(QString::fromLatin1(request.body)).queryItemValue("grant_type") == "refresh_token")
                found << request;
        return found;
    }

    orlotest::LoopbackHttpServer provider;
    // The 2 in both tokens tells a refreshed answer from the code grant's 1, and the new refresh
    // token lets a test see whether the kept one is replaced.
    HttpAnswer refreshAnswer = HttpAnswer::json(R"({"access_token":"SECRET-ms-token-2","refresh_token":"SECRET-ms-refresh-2"})");
    // Null until SetUp has got past its checks; TearDown relies on that.
    std::unique_ptr<ZQMicrosoftSign> sign;
    // Lends its address as the presenting window. It is destroyed before `sign` by member order,
    // so TearDown has to drop `sign` explicitly first.
    QWidget window;
    QList<QUrl> opened;
    QList<std::pair<bool, ZQMicrosoftSign::Result>> answers;
};

TEST_F(MicrosoftAccountTest, ASignInIsRememberedAndALaterTokenNeedsNoBrowser)
{
    signInInteractively();
    EXPECT_EQ(answers.last().second.code, 200);
    EXPECT_EQ(answers.last().second.message, "SECRET-ms-token-1");
    ASSERT_TRUE(sign->currentAccount);
    EXPECT_EQ(sign->currentAccount->username, "ann@contoso.test");
    const QUrlQuery asked(opened.first());
    // The list is split at its spaces so that whole scope names are compared. offline_access is
    // the one that makes the provider hand out a refresh token.
    for (const char* scope : {"user.read", "offline_access"})
        EXPECT_TRUE(asked.queryItemValue("scope", QUrl::FullyDecoded).split(' ').contains(scope)) << scope;

    // As after a restart: the account is found in the keyring, and its token comes without the browser.
    ZQMicrosoftSign later;
    // Both objects report into the same list, so the answers of `later` are its second and third
    // entries, after the interactive one.
    later.completionBlock = sign->completionBlock;
    const std::optional<ZQMicrosoftSign::Account> account = currentAccountOf(later);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->username, "ann@contoso.test");
    // Drops the interactive sign-in's page, so that an opening found below can only come from
    // `later`.
    opened.clear();
    // No presenting window was set on `later`: the refresh needs none.
    later.acquireToken(account);
    ASSERT_TRUE(QTest::qWaitFor([this] { return answers.size() == 2; }, 5000));
    EXPECT_TRUE(answers.last().first);
    EXPECT_EQ(answers.last().second.code, 200);
    EXPECT_EQ(answers.last().second.message, "SECRET-ms-token-2");
    EXPECT_EQ(later.accessToken, "SECRET-ms-token-2");
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(refreshes().size(), 1);
    const QUrlQuery sent(QString::fromLatin1(refreshes().first().body));
    // `later` took no part in the code grant, so it can know this token only through what the
    // first object kept.
    EXPECT_EQ(sent.queryItemValue("refresh_token"), "SECRET-ms-refresh-1");
    EXPECT_EQ(sent.queryItemValue("client_id"), "7e31d0f4-92ac-4b5e-8d17-c6f0a9b3e24d");

    // The new refresh token replaced the old one.
    later.acquireToken(account);
    ASSERT_TRUE(QTest::qWaitFor([this] { return answers.size() == 3; }, 5000));
    // The server answers both refreshes alike, so the replacement shows only in what the second
    // request sent.
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(refreshes().last().body)).queryItemValue("refresh_token"), "SECRET-ms-refresh-2");
}

TEST_F(MicrosoftAccountTest, ARefusedRefreshOpensTheBrowserOnlyWhenASignInHelps)
{
    struct Case {
        const char* name;
        HttpAnswer answer;
        bool browser;  // else: answered as a failure
    };
    // A new sign-in can clear the first two errors. It can't help against a provider that is down
    // or an answer without a token, so those two are reported instead.
    const Case cases[] = {
        {"expired or revoked", HttpAnswer::json(R"({"error":"invalid_grant"})", 400), true},
        {"interaction required", HttpAnswer::json(R"({"error":"interaction_required"})", 400), true},
        {"provider unavailable", HttpAnswer::json(R"({"error":"temporarily_unavailable"})", 503), false},
        {"no token in the answer", HttpAnswer::json(R"({"token_type":"Bearer"})"), false},
    };
    signInInteractively();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refreshAnswer = c.answer;
        answers.clear();
        opened.clear();
        // The account has to outlast a failed refresh: the last case opens no browser, though the
        // case before it had just failed with the same account.
        sign->acquireToken(sign->currentAccount);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.isEmpty(); }, 5000));
        if (c.browser) {
            // The browser's sign-in answered; nothing was reported before it.
            ASSERT_EQ(answers.size(), 1);
            EXPECT_EQ(opened.size(), 1);
            EXPECT_TRUE(answers.first().first);
            // Token 1 comes from the code grant, so this answer went through the browser and not
            // through the refresh.
            EXPECT_EQ(answers.first().second.message, "SECRET-ms-token-1");
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_FALSE(answers.first().first);
            // The same code stands for the provider's 503 and for the answer without a token, so
            // it is not the provider's status passed on.
            EXPECT_EQ(answers.first().second.code, 500);
            EXPECT_TRUE(answers.first().second.message.isEmpty());
            EXPECT_TRUE(answers.first().second.error.has_value());
        }
    }
}

TEST_F(MicrosoftAccountTest, NothingHappensWithoutWhatEachStepNeeds)
{
    // No account and no presenting window: no browser, no answer.
    sign->acquireToken();
    // There is no event to wait for when nothing should happen, so the loop just runs for a moment
    // to let a stray opening or answer show up.
    QTest::qWait(50);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(answers.isEmpty());
    // Having no account is still an answer: the helper fails if the callback isn't called, unlike
    // the object without a context below.
    EXPECT_FALSE(currentAccountOf(*sign).has_value());

    // No context: the account query never answers.
    orlo::SettingsStore::standard().setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey,
                                             QStringLiteral("http://login.example.com/common"));
    // No context is made for this plain http address, while the loopback one from SetUp gets its
    // context.
    ZQMicrosoftSign refused;
    EXPECT_EQ(refused.applicationContext, nullptr);
    bool called = false;
    refused.getCurrentAccount([&](const auto&, const auto&) { called = true; });
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

TEST_F(MicrosoftAccountTest, SigningOutForgetsTheAccountAndEndsTheBrowserSession)
{
    signInInteractively();
    opened.clear();
    // Without a presenting window nothing is signed out.
    sign->webViewParamaters = nullptr;
    sign->signOut();
    EXPECT_TRUE(sign->currentAccount.has_value());
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, ZQMicrosoftSign::kKeychainService, ZQMicrosoftSign::kKeychainAccount),
              SKKeychain::Found);

    sign->webViewParamaters = &window;
    sign->signOut();
    // Signing out takes effect within the call, so these checks follow it without waiting.
    EXPECT_FALSE(sign->currentAccount.has_value());
    EXPECT_TRUE(sign->accessToken.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    // The whole address is compared, so a query added to it would fail here.
    EXPECT_EQ(opened.first(), provider.url(QStringLiteral("/common/oauth2/v2.0/logout")));
    EXPECT_FALSE(currentAccountOf(*sign).has_value());
    // No token is kept anywhere in the keyring's item either.
    EXPECT_EQ(SKKeychain::getPassword(nullptr, nullptr, ZQMicrosoftSign::kKeychainService, ZQMicrosoftSign::kKeychainAccount),
              SKKeychain::NotFound);
}

TEST_F(MicrosoftAccountTest, TheFormsButtonShowsTheChooserEvenForAnAccountRememberedByAnEarlierRun)
{
    signInInteractively();
    ZQMicrosoftSign& shared = ZQMicrosoftSign::shared();
    // The shared object can have been made under another authority, so its context is built again
    // from the one SetUp stored.
    shared.createApplicationContext();
    shared.currentAccount.reset();  // a new run knows nothing of the account but the keyring
    QWidget host;
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, &host);
    // The host owns the form from here on and deletes it at the end of the test.
    form->setParent(&host);
    form->viewController = &host;  // as the window sets it
    opened.clear();
    form->microsoftAction();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened.first().path(), kMicrosoftAuthorizePath);
    // The interactive sign-in left a usable refresh token in the keyring, so an empty list shows
    // that the button didn't take that road.
    EXPECT_TRUE(refreshes().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&shared] { return !shared.accessToken.isEmpty(); }, 5000));
    // The shared object outlives the form and its host, so the attempt is ended and its completion
    // dropped before they go.
    shared.cancel();
    shared.completionBlock = nullptr;
}

}  // namespace
