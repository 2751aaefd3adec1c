// Signing in with an outside provider at the member service, and the binding sheet that ties a
// provider account the service does not know to an account: its two pages and its result sheet.

#include "AccountScreensSupport.h"
#include "MemberCentreTestSupport.h"

#include "members/membercentre/ThirdLoginBind.h"
#include "members/membercentre/ZQLoginWindowsController.h"
#include "members/membercentre/ZQProviderSign.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/TestNetworkState.h"
#include "support/BrowserCatcher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using orlotest::HttpAnswer;
using orlotest::HttpRequestRecord;
using namespace membercentretest;

const QString kThirdLoginPath = QStringLiteral("/member-system-sso/thirdLogin/thirdLogin");
const QString kNewAccountPath = QStringLiteral("/member-system-sso/thirdLogin/createNewAccountLogin");
const QString kBindPath = QStringLiteral("/member-system-sso/thirdLogin/bindAccountLogin");
const QString kValidBindPath = QStringLiteral("/member-system-sso/thirdLogin/validBindEmail");
const QByteArray kBoundLoginOk =
    R"({"code":200,"msg":"ok","result":{"refresh_token":"SECRET-refresh","access_token":"SECRET-access","token_type":"bearer"}})";
const QByteArray kBoundInfoOk = R"({"code":200,"result":{"id":"7","email":"b@orlopdf.test","fullName":"B"}})";
const QString kGoogleToken = QStringLiteral("SECRET-google-token");
const QString kBindCode = QStringLiteral("493817");  // six digits cannot carry the secret mark

QByteArray refusal(int code)
{
    return R"({"code":)" + QByteArray::number(code) + R"(,"msg":"refused","result":false})";
}

QJsonObject bindBody(const HttpRequestRecord& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class ThirdLoginBindTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ZQMemberInfo& info = ZQMemberInfo::shared();
        info.thirdLoginType_ = thirdLoginType::google;
        info.thirdToken = kGoogleToken;
        info.thirdEmail.clear();
        info.thirdAccountCode.clear();
        posted = orlo::NotificationCenter::defaultCenter().addObserver(MemberCenterLoginSuccessNotification, nullptr,
                                                                       [this](const auto&...) { ++successes; });
    }
    void TearDown() override
    {
        if (ThirdLoginBindWindowController::hasCurrentWC())
            ThirdLoginBindWindowController::currentWC()->closeBinding();
        ZQLoginWindowsController::shared().closeAction();
        QTest::qWait(10);
        // Neither the code nor the provider's token reached the log.
        for (const QString& line : accounttest::capturedLog())
            EXPECT_FALSE(line.contains(kBindCode)) << line.toStdString();
        AccountScreenTest::TearDown();
    }

    ThirdLoginBindWindowController* openSheet()
    {
        ZQLoginWindowsController::shared().showWindow();
        ThirdLoginBindWindowController::beginSheet(ZQLoginWindowsController::shared().window());
        QTest::qWait(10);
        return ThirdLoginBindWindowController::currentWC();
    }
    static void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
    }
    // The sheet may be made only once the reply is in.
    static bool sheetShows(ThirdLoginTipWindowController* const& sheet)
    {
        return QTest::qWaitFor([&sheet] { return sheet && sheet->isWindowLoaded() && sheet->window()->isVisible(); }, 5000);
    }
    // Types an address and presses Next; waits for the sheet or the code page.
    void next(ThirdLoginBindWindowController* wc, const QString& email)
    {
        wc->loginBindView->oldUserInput->setText(email);
        click(wc->loginBindView->nextButton);
        (void)QTest::qWaitFor([wc] { return !ZQMemberCentrePage::hasWaitingView(wc->loginBindView); }, 5000);
    }

    orlo::ObserverToken posted;
    int successes = 0;
};

TEST_F(ThirdLoginBindTest, AMicrosoftAccountTheServiceDoesNotKnowOpensTheBindingSheet)
{
    // The member-centre form's Microsoft button against a provider on the loopback server.
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey, server.baseUrl() + QStringLiteral("/common"));
    server.respond("GET", QStringLiteral("/common/oauth2/v2.0/authorize"),
                   [](const HttpRequestRecord& request) { return redirectBackWithCode(request, "SECRET-ms-code"); });
    server.route("POST", QStringLiteral("/common/oauth2/v2.0/token"),
                 HttpAnswer::json(R"({"access_token":"SECRET-ms-token","token_type":"Bearer"})"));
    server.route("POST", kThirdLoginPath, HttpAnswer::json(R"({"code":370,"msg":"not bound","result":null})"));
    orlo::test::catchBrowser([](const QUrl& url) { QTimer::singleShot(0, [url] { browse(url); }); });
    ZQMicrosoftSign::shared().createApplicationContext();

    ZQLoginWindowsController::shared().showWindow();
    ZQSignUpView* form = ZQLoginWindowsController::shared().signUpView;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->microsoftButton->isVisibleTo(form));
    EXPECT_FALSE(form->appleButton->isVisibleTo(form)) << "no Apple relay is set";
    form->microsoftButton->click();

    ASSERT_TRUE(QTest::qWaitFor([] { return ThirdLoginBindWindowController::hasCurrentWC(); }, 5000));
    ThirdLoginBindWindowController* wc = ThirdLoginBindWindowController::currentWC();
    EXPECT_TRUE(wc->window()->isVisible());
    EXPECT_TRUE(wc->loginBindView->isVisibleTo(wc->window()));
    const QList<HttpRequestRecord> sent = server.requestsTo(kThirdLoginPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bindBody(sent.first()).value("thirdPlatform").toString(), QStringLiteral("1"));
    EXPECT_EQ(bindBody(sent.first()).value("loginToken").toString(), QStringLiteral("SECRET-ms-token"));
    EXPECT_EQ(ZQMemberInfo::shared().thirdLoginType_, thirdLoginType::microsoft);

    // Closing the sheet forgets it and the token; the next opening is fresh.
    wc->closeButton->click();
    EXPECT_FALSE(ThirdLoginBindWindowController::hasCurrentWC());
    EXPECT_TRUE(ZQMemberInfo::shared().thirdToken.isEmpty());
    orlo::test::catchBrowser({});
    settings.remove(ZQOAuthProviderSettings::kMicrosoftAuthorityKey);
    ZQMicrosoftSign::shared().createApplicationContext();
}

TEST_F(ThirdLoginBindTest, BindingAnExistingAccountSendsTheCodeAndVerifiesIt)
{
    server.route("POST", kValidBindPath, HttpAnswer::json(kOk));
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    server.routeSequence("POST", kBindPath, {HttpAnswer::json(refusal(309)), HttpAnswer::json(kBoundLoginOk)});
    server.route("GET", kInfoPath, HttpAnswer::json(kBoundInfoOk));
    ThirdLoginBindWindowController* wc = openSheet();
    EXPECT_EQ(wc->loginBindView->titleLabel->text(), QStringLiteral("Link Your Google Account with OrloPDF Account"));

    next(wc, QStringLiteral("b@orlopdf.test"));
    ASSERT_TRUE(QTest::qWaitFor([wc] { return wc->loginVerifyView->isVisibleTo(wc->window()); }, 5000));
    const HttpRequestRecord check = server.requestsTo(kValidBindPath).value(0);
    EXPECT_EQ(check.query.queryItemValue("email", QUrl::FullyDecoded), QStringLiteral("b@orlopdf.test"));
    EXPECT_EQ(check.query.queryItemValue("platform"), QStringLiteral("2"));
    EXPECT_EQ(server.requestsTo(kCodePath).value(0).query.queryItemValue("action"), QStringLiteral("third_party_login"));
    EXPECT_TRUE(wc->loginVerifyView->subTitleLabel->text().contains(QStringLiteral("b@orlopdf.test")));
    EXPECT_FALSE(wc->loginVerifyView->verifyButton->isEnabled());

    // A wrong code: the failure sheet; confirming it keeps the page, the e-mail and the code.
    wc->loginVerifyView->verifyInput->setText(kBindCode);
    click(wc->loginVerifyView->verifyButton);
    ASSERT_TRUE(sheetShows(wc->loginTipWC));
    EXPECT_TRUE(wc->loginTipWC->isError);
    EXPECT_EQ(wc->loginTipWC->titleLabel->text(), QStringLiteral("Incorrect Verification Code"));
    EXPECT_EQ(wc->loginTipWC->subTitleLabel->text(), QStringLiteral("Please re-enter the correct verification code."));
    wc->loginTipWC->doneButton->click();
    EXPECT_FALSE(wc->loginTipWC->window()->isVisible());
    EXPECT_TRUE(wc->window()->isVisible());
    EXPECT_TRUE(wc->loginVerifyView->isVisibleTo(wc->window()));
    EXPECT_EQ(ZQMemberInfo::shared().thirdEmail, QStringLiteral("b@orlopdf.test"));
    EXPECT_EQ(ZQMemberInfo::shared().thirdAccountCode, kBindCode);
    EXPECT_EQ(successes, 0);

    // The right code: the tick sheet; OK closes the sheet, both windows, and says so once.
    click(wc->loginVerifyView->verifyButton);
    ASSERT_TRUE(QTest::qWaitFor([wc] { return wc->loginTipWC->window()->isVisible() && !wc->loginTipWC->isError; }, 5000));
    EXPECT_EQ(wc->loginTipWC->titleLabel->text(), QStringLiteral("Binding Successfully"));
    const QJsonObject bind = bindBody(server.requestsTo(kBindPath).last());
    EXPECT_EQ(bind.value("thirdBindEmail").toString(), QStringLiteral("b@orlopdf.test"));
    EXPECT_EQ(bind.value("thirdLoginBindAccountCode").toString(), kBindCode);
    EXPECT_EQ(bind.value("thirdPlatform").toString(), QStringLiteral("2"));
    EXPECT_TRUE(ZQMemberInfo::shared().isLogin);
    QPointer<QWidget> bindWindow = wc->window();
    wc->loginTipWC->doneButton->click();
    QTest::qWait(10);
    EXPECT_TRUE(!bindWindow || !bindWindow->isVisible());
    EXPECT_FALSE(ZQLoginWindowsController::shared().window()->isVisible());
    EXPECT_FALSE(ThirdLoginBindWindowController::hasCurrentWC());
    EXPECT_EQ(successes, 1);
}

TEST_F(ThirdLoginBindTest, ANewAccountIsMadeFromTheProviderSignIn)
{
    server.route("POST", kNewAccountPath, HttpAnswer::json(kBoundLoginOk));
    server.route("GET", kInfoPath, HttpAnswer::json(kBoundInfoOk));
    ThirdLoginBindWindowController* wc = openSheet();
    ZQThirdLoginBindView* page = wc->loginBindView;
    EXPECT_FALSE(page->nextButton->isEnabled());
    page->newUserCheckbox->click();
    EXPECT_TRUE(page->newUserCheckbox->isChecked());
    EXPECT_FALSE(page->oldUserCheckbox->isChecked());
    EXPECT_FALSE(page->oldUserInput->isEnabled());
    click(page->nextButton);
    ASSERT_TRUE(sheetShows(page->tipWC));
    const QJsonObject body = bindBody(server.requestsTo(kNewAccountPath).value(0));
    EXPECT_EQ(body.value("bindNewAccount").toInt(), 1);
    EXPECT_EQ(body.value("thirdPlatform").toString(), QStringLiteral("2"));
    EXPECT_EQ(page->tipWC->titleLabel->text(), QStringLiteral("Created Successfully"));
    EXPECT_EQ(page->tipWC->subTitleLabel->text(), QStringLiteral("New OrloPDF account created via Google."));
    page->tipWC->doneButton->click();
    QTest::qWait(10);
    EXPECT_FALSE(ThirdLoginBindWindowController::hasCurrentWC());
    EXPECT_EQ(successes, 1);
}

TEST_F(ThirdLoginBindTest, RefusedAddressesShowTheirOwnTexts)
{
    const struct {
        int code;
        const char* message;
    } cases[] = {
        {317, "This email is not a valid OrloPDF account."},
        {373, "This email is not a valid OrloPDF account."},
        {374, "The account has been bound."},
        {500, "Please make sure your internet connection is available."},
    };
    ThirdLoginBindWindowController* wc = openSheet();
    for (const auto& refused : cases) {
        server.route("POST", kValidBindPath, HttpAnswer::json(refusal(refused.code)));
        next(wc, QStringLiteral("c@orlopdf.test"));
        ASSERT_TRUE(sheetShows(wc->loginBindView->tipWC)) << refused.code;
        EXPECT_EQ(wc->loginBindView->tipWC->titleLabel->text(), QStringLiteral("Notice"));
        EXPECT_EQ(wc->loginBindView->tipWC->subTitleLabel->text(), QString::fromLatin1(refused.message)) << refused.code;
        wc->loginBindView->tipWC->doneButton->click();
        EXPECT_TRUE(wc->loginBindView->isVisibleTo(wc->window()));
        EXPECT_EQ(ZQMemberInfo::shared().thirdEmail, QStringLiteral("c@orlopdf.test"));
    }
    EXPECT_TRUE(server.requestsTo(kCodePath).isEmpty());

    // A code request answered 315 (one was sent a moment ago) goes on to the code page.
    server.route("POST", kValidBindPath, HttpAnswer::json(kOk));
    server.route("GET", kCodePath, HttpAnswer::json(refusal(315)));
    next(wc, QStringLiteral("c@orlopdf.test"));
    EXPECT_TRUE(QTest::qWaitFor([wc] { return wc->loginVerifyView->isVisibleTo(wc->window()); }, 5000));
    // Back and again: an empty field and Verify off.
    wc->loginVerifyView->verifyInput->setText(kBindCode);
    wc->loginVerifyView->backButton->click();
    EXPECT_TRUE(wc->loginBindView->isVisibleTo(wc->window()));
    EXPECT_EQ(wc->loginBindView->oldUserInput->text(), QStringLiteral("c@orlopdf.test"));
    next(wc, QStringLiteral("c@orlopdf.test"));
    ASSERT_TRUE(QTest::qWaitFor([wc] { return wc->loginVerifyView->isVisibleTo(wc->window()); }, 5000));
    EXPECT_TRUE(wc->loginVerifyView->verifyInput->text().isEmpty());
    EXPECT_FALSE(wc->loginVerifyView->verifyButton->isEnabled());
}

TEST_F(ThirdLoginBindTest, AnotherRefusalOfTheBindingOnlyEndsTheWait)
{
    server.route("POST", kValidBindPath, HttpAnswer::json(kOk));
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    server.route("POST", kBindPath, HttpAnswer::json(refusal(310)));
    ThirdLoginBindWindowController* wc = openSheet();
    next(wc, QStringLiteral("b@orlopdf.test"));
    ASSERT_TRUE(QTest::qWaitFor([wc] { return wc->loginVerifyView->isVisibleTo(wc->window()); }, 5000));
    wc->loginVerifyView->verifyInput->setText(kBindCode);
    click(wc->loginVerifyView->verifyButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requestsTo(kBindPath).isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([wc] { return !ZQMemberCentrePage::hasWaitingView(wc->loginVerifyView); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(wc->loginTipWC == nullptr || !wc->loginTipWC->window()->isVisible());
    EXPECT_TRUE(wc->loginVerifyView->isVisibleTo(wc->window()));
    EXPECT_EQ(ZQMemberInfo::shared().thirdAccountCode, kBindCode);
}

TEST_F(ThirdLoginBindTest, TheFieldsFollowTheirRules)
{
    const struct {
        const char* text;
        bool bindable;
    } addresses[] = {{"a@b.c", false}, {"a@b.co", true}, {"a b@c.de", false}, {"first.last+tag@mail.example.org", true}, {"", false}};
    for (const auto& address : addresses)
        EXPECT_EQ(ZQThirdLoginBindView::isBindableEmail(QString::fromUtf8(address.text)), address.bindable) << address.text;
    const struct {
        const char* typed;
        const char* kept;
    } codes[] = {{"12345a", "12345"}, {"12a34", "12a34"}, {"12345678", "123456"}, {"  123456 ", "123456"}, {"abc", ""}};
    for (const auto& code : codes)
        EXPECT_EQ(ThirdLoginVerifyView::cleanedCode(QString::fromLatin1(code.typed)), QString::fromLatin1(code.kept)) << code.typed;

    ThirdLoginBindWindowController* wc = openSheet();
    wc->loginBindView->oldUserInput->setText(QStringLiteral("a@b.c"));
    EXPECT_FALSE(wc->loginBindView->nextButton->isEnabled());
    wc->loginBindView->oldUserInput->setText(QStringLiteral("a@b.co"));
    EXPECT_TRUE(wc->loginBindView->nextButton->isEnabled());
    // Offline, Back keeps the window open behind the connection alert.
    orlo::test::setNetworkReachability(false);
    wc->loginBindView->backButton->click();
    EXPECT_EQ(alerts(QStringLiteral("ZQNetworkAlert")).size(), 1);
    EXPECT_TRUE(ThirdLoginBindWindowController::hasCurrentWC());
    closeAlerts();
    orlo::test::setNetworkReachability(true);
}

}  // namespace

namespace {

const QString kFormGoogleAuthorizePath = QStringLiteral("/google/auth");
const QString kFormGoogleTokenPath = QStringLiteral("/google/token");
const QString kFormMicrosoftAuthorizePath = QStringLiteral("/common/oauth2/v2.0/authorize");

// The form's provider buttons in the member-centre window, with Google and Microsoft on the
// loopback server. The browser double keeps each page it is given and, when asked, opens it.
class ProviderButtonsTest : public ThirdLoginBindTest {
protected:
    void SetUp() override
    {
        ThirdLoginBindTest::SetUp();
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(ZQOAuthProviderSettings::kMicrosoftAuthorityKey, server.baseUrl() + QStringLiteral("/common"));
        settings.setValue(ZQOAuthProviderSettings::kGoogleAuthorizationURLKey, server.url(kFormGoogleAuthorizePath).toString());
        settings.setValue(ZQOAuthProviderSettings::kGoogleTokenURLKey, server.url(kFormGoogleTokenPath).toString());
        settings.setValue(ZQOAuthProviderSettings::kGoogleClientIDKey, QStringLiteral("google-client-9.apps.test"));
        server.respond("GET", kFormMicrosoftAuthorizePath,
                       [](const HttpRequestRecord& request) { return redirectBackWithCode(request, "SECRET-ms-code"); });
        server.respond("GET", kFormGoogleAuthorizePath, [this](const HttpRequestRecord& request) {
            if (googleError.isEmpty())
                return redirectBackWithCode(request, "SECRET-google-code");
            QUrl back(request.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("error"), googleError);
            query.addQueryItem(QStringLiteral("state"), request.query.queryItemValue(QStringLiteral("state")));
            back.setQuery(query);
            return redirectTo(back);
        });
        server.respond("POST", kFormGoogleTokenPath, [this](const HttpRequestRecord&) {
            if (googleTokenRefused)
                return HttpAnswer::json(R"({"error":"invalid_grant"})", 400);
            return HttpAnswer::json(R"({"access_token":")" + kGoogleToken.toLatin1() + R"(","token_type":"Bearer"})");
        });
        orlo::test::catchBrowser([this](const QUrl& url) {
            pages.append(url);
            if (browses)
                QTimer::singleShot(0, [url] { browse(url); });
        });
        ZQMicrosoftSign::shared().createApplicationContext();
        ZQLoginWindowsController::shared().showWindow();
        form = ZQLoginWindowsController::shared().signUpView;
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        ZQGoogleSign::shared().cancel();
        ZQMicrosoftSign::shared().completionBlock = nullptr;
        ZQMicrosoftSign::shared().cancel();
        orlo::test::catchBrowser({});
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        for (const QString& key : {ZQOAuthProviderSettings::kMicrosoftAuthorityKey, ZQOAuthProviderSettings::kGoogleAuthorizationURLKey,
                                   ZQOAuthProviderSettings::kGoogleTokenURLKey, ZQOAuthProviderSettings::kGoogleClientIDKey})
            settings.remove(key);
        ZQMicrosoftSign::shared().createApplicationContext();
        ThirdLoginBindTest::TearDown();
    }

    QPointer<ZQSignUpView> form;
    QList<QUrl> pages;
    bool browses = false;
    QString googleError;
    bool googleTokenRefused = false;
};

TEST_F(ProviderButtonsTest, ASecondClickWithinHalfASecondOpensNoSecondBrowserPage)
{
    for (QPushButton* button : {form->googleButton, form->microsoftButton}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisibleTo(form));
        pages.clear();
        button->click();
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pages.isEmpty(); }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(pages.size(), 1);
        // Half a second on, with the browser still open, a click opens a new page.
        QTest::qWait(450);
        EXPECT_FALSE(form->isGoogleLoging);
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return pages.size() == 2; }, 5000));
        EXPECT_NE(QUrlQuery(pages.first()).queryItemValue(QStringLiteral("state")),
                  QUrlQuery(pages.last()).queryItemValue(QStringLiteral("state")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isGoogleLoging; }, 2000));
    }

    // A form that is in no window starts nothing and holds nothing.
    pages.clear();
    std::unique_ptr<ZQSignUpView> loose(ZQSignUpView::makeView(new ZQSignUpViewModel, nullptr));
    loose->viewController = &ZQLoginWindowsController::shared();
    loose->googleAction();
    EXPECT_FALSE(loose->isGoogleLoging);
    loose->microsoftAction();
    EXPECT_FALSE(loose->isGoogleLoging);
    QTest::qWait(50);
    EXPECT_TRUE(pages.isEmpty());
}

TEST_F(ProviderButtonsTest, EachProviderButtonEndsTheEditingFirst)
{
    QWidget* window = ZQLoginWindowsController::shared().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (auto action : {&ZQSignUpView::googleAction, &ZQSignUpView::microsoftAction, &ZQSignUpView::appleAction}) {
        form->emailTextField->setFocus();
        ASSERT_TRUE(form->emailTextField->hasFocus());
        (form->*action)();
        EXPECT_FALSE(form->emailTextField->hasFocus());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isGoogleLoging; }, 2000));
    }
}

TEST_F(ProviderButtonsTest, AGoogleFailureShowsTheProvidersTextUnlessTheUserEndedIt)
{
    struct Case {
        const char* name;
        QString error;  // the browser's answer
        bool tokenRefused;
        bool cancelled;
        std::optional<QString> alert;
    };
    const Case cases[] = {
        {"token refused", QString(), true, false, QStringLiteral("The Google sign-in did not finish (invalid_grant).")},
        {"denied in the browser", QStringLiteral("access_denied"), false, false, std::nullopt},
        {"cancelled", QString(), false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        googleError = c.error;
        googleTokenRefused = c.tokenRefused;
        browses = !c.cancelled;
        pages.clear();
        ZQMemberCentrePage::showWaitingView(form);
        form->googleButton->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pages.isEmpty(); }, 5000));
        if (c.cancelled)
            ZQGoogleSign::shared().cancel();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ZQMemberCentrePage::hasWaitingView(form); }, 5000));
        QTest::qWait(20);
        const QList<QMessageBox*> shown = alerts(QStringLiteral("ZQProviderErrorAlert"));
        if (c.alert) {
            ASSERT_EQ(shown.size(), 1);
            QMessageBox* alert = shown.first();
            EXPECT_EQ(alert->text(), QStringLiteral("Error Information"));
            EXPECT_EQ(alert->informativeText(), *c.alert);
            ASSERT_EQ(alert->buttons().size(), 1);
            EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("OK"));
            EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
            EXPECT_EQ(alert->parentWidget(), ZQLoginWindowsController::shared().window());
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
        EXPECT_FALSE(form->isGoogleLoging);
        EXPECT_TRUE(server.requestsTo(kThirdLoginPath).isEmpty());
        EXPECT_FALSE(ThirdLoginBindWindowController::hasCurrentWC());
        closeAlerts();
    }
}

TEST_F(ProviderButtonsTest, AGoogleAccountTheServiceDoesNotKnowOpensTheBindingSheet)
{
    server.route("POST", kThirdLoginPath, HttpAnswer::json(R"({"code":370,"msg":"not bound","result":null})"));
    ZQMemberInfo::shared().thirdLoginType_ = thirdLoginType::none;
    ZQMemberInfo::shared().thirdToken.clear();
    browses = true;
    form->googleButton->click();

    ASSERT_TRUE(QTest::qWaitFor([] { return ThirdLoginBindWindowController::hasCurrentWC(); }, 5000));
    ThirdLoginBindWindowController* wc = ThirdLoginBindWindowController::currentWC();
    ASSERT_TRUE(QTest::qWaitFor([wc] { return wc->window()->isVisible(); }, 5000));
    EXPECT_TRUE(wc->loginBindView->isVisibleTo(wc->window()));
    const QList<HttpRequestRecord> sent = server.requestsTo(kThirdLoginPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bindBody(sent.first()).value("thirdPlatform").toString(), QStringLiteral("2"));
    EXPECT_EQ(bindBody(sent.first()).value("loginToken").toString(), kGoogleToken);
    EXPECT_EQ(ZQMemberInfo::shared().thirdLoginType_, thirdLoginType::google);
    EXPECT_EQ(ZQMemberInfo::shared().thirdToken, kGoogleToken);
    EXPECT_EQ(ZQGoogleSign::shared().tokenString, kGoogleToken);
    EXPECT_TRUE(alerts(QStringLiteral("ZQProviderErrorAlert")).isEmpty());
    EXPECT_FALSE(ZQMemberCentrePage::hasWaitingView(form));
}

}  // namespace
