/*
 * Runs the shared login window from opening to a finished or failed sign-in, against a local HTTP
 * server and a list of the web pages the app would have opened. A provider sign-in leaves the app
 * with a fresh state in the page's address, comes back through handleSignInRedirect() and only
 * then exchanges its token with the console. The tests follow that path, the refusals along it,
 * the swap between the two pages, and how closing differs by cause. The window, the issued states
 * and the member data are shared objects that outlive a test, so the fixture resets them before
 * and after each one.
 */
#include "AccountScreensSupport.h"

#include "members/ZQSignInViewController.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "members/signup/ZQSignUpViewController.h"
#include "members/login/ZQSignInStates.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "launch/ZQLaunchArguments.h"
#include "widgets/CustomAlertView.h"

#include "platform/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>
#include <QWindow>

namespace {

using accounttest::AccountScreenTest;

// Sets the stored property and then reloads, so that the visible field shows the text as well. No
// typing signal is sent from here.
void setText(ComponentInput* input, const char* text)
{
    input->properties()->text = QString::fromUtf8(text);
    input->reloadData();
}
using namespace accounttest::paths;
using orlotest::HttpAnswer;

const QString kThirdLoginPath = QStringLiteral("/drovik/thirdLogin/login");
// The answer given for kMemberInfoPath in the tests where a sign-in is meant to go through.
const QByteArray kMemberInfoReply = R"({"code":200,"result":{"fullName":"Ada","email":"ada@orlopdf.test","role":"2"}})";

// Holds the helpers that look into the shared window and build the links a browser would hand
// back. The page addresses collected in opened are where the tests read the issued states from.
class LoginWindowTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // The addresses of the opened web pages are built on this base, so the expected links
        // below start with it.
        orlo::SettingsStore::standard().setValue(ZQServerConfig::kWebBaseKey, QStringLiteral("https://www.orlopdf.test"));
        ZQSignInStates::shared().clear();
        // The states take their time from the fixture's clock member, so a test can let one expire
        // without waiting.
        ZQSignInStates::shared().setClock([this] { return clock; });
        login().closeWindow();
        login().showFromAppdelegate = false;
        // A guard left set by an earlier test would swallow the first provider press of the next.
        login().isGoogleLoging = false;
    }
    void TearDown() override
    {
        login().closeWindow();
        // The clock function refers to this fixture, so it has to be taken out before the fixture
        // is destroyed.
        ZQSignInStates::shared().setClock({});
        ZQSignInStates::shared().clear();
        ZQMemberInfo::shared().setMemberUserEmail(QString());
        orlo::SettingsStore::standard().remove(ZQServerConfig::kWebBaseKey);
        AccountScreenTest::TearDown();
    }
    static ZQNewLoginWindowController& login() { return ZQNewLoginWindowController::shared(); }
    static QWidget* window() { return login().window(); }
    static QWidget* shownPage()
    {
        // Only the direct children of the content box are pages; a deeper search would also find
        // the widgets inside them. With no page visible the result is null.
        for (QWidget* page : login().contentBox()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (page->isVisible())
                return page;
        return nullptr;
    }
    static QString toast()
    {
        const auto toasts = window()->findChildren<CustomAlertView*>();
        // The newest toast counts. Tests that loop over cases delete the old ones, or a case could
        // pass on the message of the one before.
        return toasts.isEmpty() ? QString() : toasts.last()->label()->text();
    }
    // The state of the page last opened for the provider.
    QString startAndTakeState(int provider)
    {
        // Clears the half-second guard, so that several states can be taken one right after
        // another.
        login().isGoogleLoging = false;
        const qsizetype before = opened.size();
        login().startThirdPartyLogin(provider);
        // Anything but exactly one new page gives an empty string, which callers can tell from a
        // real state.
        if (opened.size() != before + 1)
            return QString();
        return QUrlQuery(opened.last()).queryItemValue(QStringLiteral("state"));
    }
    static QString redirect(const QString& state, const QString& token = QStringLiteral("SECRET-google"),
                            const QString& platform = QStringLiteral("google"))
    {
        // A null state leaves the parameter out, while an empty one is sent as a parameter without
        // a value; both cases are tested. Values are percent-encoded, so an & inside a token does
        // not end it.
        QUrlQuery query;
        if (!state.isNull())
            query.addQueryItem(QStringLiteral("state"), state);
        query.addQueryItem(QStringLiteral("token"), token);
        query.addQueryItem(QStringLiteral("platform"), platform);
        return QStringLiteral("dav.orlopdf://login?") + query.toString(QUrl::FullyEncoded);
    }
    bool waitUntilSettled(int ms = 5000)
    {
        // True as soon as no WaitingView exists, which also holds before a request has shown one.
        // A caller has to give the spinner time to appear first.
        return QTest::qWaitFor([] { return !window()->findChild<WaitingView*>(); }, ms);
    }

    // In milliseconds, and moved only by the tests. The start value has no meaning of its own,
    // only the distance to it.
    qint64 clock = 1000;
};

TEST_F(LoginWindowTest, TheTwoStylesOpenTheirPageReadyToType)
{
    // Style 1: the remembered e-mail, the caret in its field.
    ZQMemberInfo::shared().setMemberUserEmail("max@orlopdf.test");
    login().showWindow(1);
    ASSERT_TRUE(window()->isVisible());
    EXPECT_EQ(login().loginStyle, ZQNewLoginStyle::signInStyle);
    ZQSignInViewController* signIn = login().signInController();
    EXPECT_EQ(shownPage(), signIn->view());
    EXPECT_EQ(signIn->emailTextF->properties()->text, "max@orlopdf.test");
    // The focus may arrive some event loop turns after the window is shown, so it is polled
    // instead of read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return signIn->emailTextF->inputField->hasFocus(); }, 1000));
    EXPECT_EQ(signIn->type, ZQMemberSignInType::account);
    EXPECT_TRUE(window()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    // Nothing remembered: an empty field.
    ZQMemberInfo::shared().setMemberUserEmail(QString());
    login().showWindow(1);
    EXPECT_EQ(signIn->emailTextF->properties()->text, QString());

    // Style 0: the sign-up page emptied, even when half filled before.
    ZQSignUpViewController* signUp = login().signUpController();
    signUp->view();
    setText(signUp->userNameTextF, "Half");
    setText(signUp->emailTextF, "half@orlopdf.test");
    login().showWindow(0);
    EXPECT_EQ(login().loginStyle, ZQNewLoginStyle::signUpStyle);
    EXPECT_EQ(shownPage(), signUp->view());
    EXPECT_TRUE(signUp->userNameTextF->properties()->text.isEmpty());
    EXPECT_TRUE(signUp->emailTextF->properties()->text.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return signUp->userNameTextF->inputField->hasFocus(); }, 1000));

    // Any other style changes no page.
    login().showWindow(7);
    EXPECT_EQ(shownPage(), signUp->view());
    EXPECT_EQ(login().loginStyle, ZQNewLoginStyle::signUpStyle);
}

TEST_F(LoginWindowTest, LinksMapToTheirActions)
{
    // This remembered address is what the sign-in page falls back to when nothing was typed on the
    // sign-up page.
    ZQMemberInfo::shared().setMemberUserEmail("max@orlopdf.test");
    login().showWindow(1);
    ZQSignInViewController* signIn = login().signInController();
    ZQSignUpViewController* signUp = login().signUpController();
    struct Case {
        const char* link;  // from the sign-up page, with the typed e-mail
        const char* typed;
        QWidget* page;
        const char* email;  // of the sign-in page afterwards
        ZQMemberSignInType type;
        const char* opened;
    };
    const Case cases[] = {
        {"action://login", "ada@orlopdf.test", signIn->view(), "ada@orlopdf.test", ZQMemberSignInType::account, nullptr},
        {"action://login", "", signIn->view(), "max@orlopdf.test", ZQMemberSignInType::account, nullptr},
        {"action://ssoSignIn", "", signIn->view(), "max@orlopdf.test", ZQMemberSignInType::sso, nullptr},
        {"action://pricacy", "", signUp->view(), nullptr, ZQMemberSignInType::account, "https://www.orlopdf.test/privacy-policy"},
        {"action://service", "", signUp->view(), nullptr, ZQMemberSignInType::account, "https://www.orlopdf.test/terms-of-service"},
        {"action://unknown", "", signUp->view(), nullptr, ZQMemberSignInType::account, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        // Every case begins on the sign-up page again, since the one before may have swapped to
        // sign-in. Opening it also empties the fields, so the address is typed only afterwards.
        login().showWindow(0);
        setText(signUp->emailTextF, c.typed);
        // As a click on the link in one of the page's texts hands it over.
        EXPECT_EQ(signUp->textViewClickedOnLink(QString::fromLatin1(c.link)), QByteArray(c.link) != "action://unknown");
        EXPECT_EQ(shownPage(), c.page);
        if (c.email) {
            EXPECT_EQ(signIn->emailTextF->properties()->text, QString::fromLatin1(c.email));
            EXPECT_EQ(signIn->type, c.type);
        }
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{QUrl(QString::fromLatin1(c.opened))} : QList<QUrl>());
    }
    // The sign-in page's create-account link opens the sign-up page; other links stay with it.
    login().showWindow(1);
    // The sign-in page hands its links over through this block, and the window acts only on the
    // create-account string.
    signIn->linkBlock({QStringLiteral("action://other")});
    EXPECT_EQ(shownPage(), signIn->view());
    signIn->linkBlock({signIn->createAccountActionString});
    EXPECT_EQ(shownPage(), signUp->view());
}

TEST_F(LoginWindowTest, ThePageSwapKeepsTopAndCentreAndTheSizeFixed)
{
    login().showWindow(1);
    window()->move(300, 200);
    // Lets the window system carry out the move, so that the geometry taken next is the final one.
    QTest::qWait(20);
    const QRect before = window()->geometry();
    ASSERT_EQ(before.size(), QSize(ZQSignInViewController::kPageWidth, ZQSignInViewController::kPageHeight));
    // The taller page grows the window downwards, around the same centre.
    login().handleLinkAction(int(ZQLoginLinkAction::showSignUp));
    const QRect after = window()->geometry();
    EXPECT_EQ(after.size(), QSize(ZQSignUpViewController::kPageWidth, ZQSignUpViewController::kPageHeight));
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(after.center().x(), before.center().x());
    // Equal minimum and maximum sizes are what keep the window from being resized, so both have to
    // change along with the page.
    EXPECT_EQ(window()->minimumSize(), after.size());
    EXPECT_EQ(window()->maximumSize(), after.size());
    login().handleLinkAction(int(ZQLoginLinkAction::showSignIn));
    // The way back has to give exactly the first rectangle, or the window would creep across the
    // screen with repeated swaps.
    EXPECT_EQ(window()->geometry(), before);
}

TEST_F(LoginWindowTest, ProviderPressesWithinHalfASecondOpenOnePage)
{
    login().showWindow(1);
    login().startThirdPartyLogin(1);
    EXPECT_EQ(toast(), "Continue signing in in your web browser. It needs an internet connection.")
        << "the app says where the sign-in went";
    // The second press comes after about 300 ms and is ignored; the third comes after about 600 ms
    // and opens a page. The ignored press must not start the half second anew, as that would block
    // until about 800 ms.
    QTest::qWait(300);
    login().startThirdPartyLogin(1);
    ASSERT_EQ(opened.size(), 1);
    QTest::qWait(300);
    login().startThirdPartyLogin(1);
    ASSERT_EQ(opened.size(), 2);
    // Each page carries its own state and the provider's web code.
    const QUrlQuery first(opened[0]), second(opened[1]);
    EXPECT_EQ(opened[0].adjusted(QUrl::RemoveQuery), QUrl("https://www.orlopdf.test/app-third-party/login"));
    // The web page's code is not the button's number: provider 1 is sent as "2", 2 as "3" and 3 as
    // "1".
    EXPECT_EQ(first.queryItemValue("platform"), "2");
    // 32 bytes are 256 bits; at 6 bits a character that takes 43 characters when the padding is
    // left off.
    EXPECT_EQ(first.queryItemValue("state").size(), 43) << "32 bytes, base64url";
    EXPECT_NE(first.queryItemValue("state"), second.queryItemValue("state"));
    // Apple and Microsoft; another number opens nothing and frees the guard at once.
    struct Case {
        int provider;
        const char* platform;
    };
    for (const Case& c : {Case{2, "3"}, Case{3, "1"}}) {
        // Clearing the guard by hand saves waiting out the half second for each provider.
        login().isGoogleLoging = false;
        login().startThirdPartyLogin(c.provider);
        EXPECT_EQ(QUrlQuery(opened.last()).queryItemValue("platform"), c.platform);
    }
    login().isGoogleLoging = false;
    const qsizetype count = opened.size();
    login().startThirdPartyLogin(4);
    EXPECT_EQ(opened.size(), count);
    // With no page opened there is nothing to guard, so the next valid press must work straight
    // away.
    EXPECT_FALSE(login().isGoogleLoging);
}

TEST_F(LoginWindowTest, AUserCloseTellsObserversBeforeTheFlagIsCleared)
{
    login().showFromAppdelegate = true;
    login().showWindow(0);
    std::vector<bool> seen;
    // The observer notes the flag's value at the moment of the notice, which shows the order: the
    // notice goes out first and the flag is cleared afterwards.
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQNewLoginWindowControllerCloseNotiName, nullptr, [&](const orlo::Notification&) { seen.push_back(login().showFromAppdelegate); });
    // Closes the widget itself, as the title bar's button does, and not through the controller's
    // closeWindow().
    window()->close();
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(login().showFromAppdelegate);
    EXPECT_FALSE(window()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // A close from a completed sign-in posts nothing and keeps the flag.
    login().showFromAppdelegate = true;
    login().showWindow(1);
    login().signInController()->finishBlock();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(login().showFromAppdelegate);
    // The sign-up page's end posts and closes.
    login().showWindow(0);
    login().signUpController()->finishBlock();
    // The count goes from 1 to 2: the sign-up page's finishBlock posts the close notice, while the
    // sign-in page's did not.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(LoginWindowTest, TheWindowFloatsOnlyWhileTheAppIsActive)
{
    login().showWindow(1);
    ASSERT_TRUE(window()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // The signal is sent by hand, so the test does not depend on which application the desktop has
    // in front.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // Changing a QWidget's window flags hides it, so it has to be shown again after the change;
    // this check would catch a window that vanishes when the app loses focus.
    EXPECT_TRUE(window()->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(LoginWindowTest, TheIssuedStateExchangesTheTokenOnce)
{
    server.route("POST", kThirdLoginPath, HttpAnswer::json(R"({"code":200,"result":{"accessToken":"SECRET-console"}})"));
    server.route("GET", kMemberInfoPath, HttpAnswer::json(kMemberInfoReply));
    int signedIn = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(ZQSignInSuccessNotification, nullptr,
                                                                          [&](const orlo::Notification&) { ++signedIn; });
    login().showWindow(1);
    // Provider 3 belongs to the code "1", which is expected again as thirdPlatform in the request
    // below.
    const QString state = startAndTakeState(3);
    ASSERT_FALSE(state.isEmpty());
    // A token holding the separators stays whole.
    ASSERT_TRUE(handleSignInRedirect(redirect(state, "SECRET-ms&platform=google token=x", "microsoft")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn == 1; }, 5000));
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), "SECRET-console");
    const auto requests = server.requestsTo(kThirdLoginPath);
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    // The token arrives as it was before encoding, with its &, = and space, and the platform name
    // inside it has not been taken for the link's own parameter.
    EXPECT_EQ(body.value("loginToken").toString(), "SECRET-ms&platform=google token=x");
    EXPECT_EQ(body.value("thirdPlatform").toString(), "1");
    EXPECT_EQ(body.value("isAppLogin").toString(), "1");
    EXPECT_EQ(body.value("platform").toString(), "DMG");
    EXPECT_EQ(body.value("source").toString(), "8");
    EXPECT_EQ(body.value("userSource").toString(), ZQTools::getAPPUserSourceKey());
    EXPECT_EQ(body.value("country").toString().size(), 2);
    EXPECT_TRUE(body.contains("deviceUniqueSn"));
    EXPECT_FALSE(requests[0].headers.contains("authorization")) << "no bearer on the exchange";

    // The same link again: refused, nothing sent.
    EXPECT_FALSE(handleSignInRedirect(redirect(state, "SECRET-ms", "microsoft")));
    // Gives a request sent by mistake the time to reach the server before the count is taken
    // again.
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo(kThirdLoginPath).size(), 1);
}

TEST_F(LoginWindowTest, LinksWithoutAnIssuedFreshStateSendNothing)
{
    server.route("POST", kThirdLoginPath, HttpAnswer::json(R"({"code":200,"result":{"accessToken":"SECRET-console"}})"));
    login().showWindow(1);
    const QString issued = startAndTakeState(1);
    const QString expiring = startAndTakeState(1);
    ASSERT_FALSE(issued.isEmpty());
    // One millisecond past the lifetime is enough to expire the state taken before. The fresh one
    // is issued after the move and is still valid when the cases start.
    clock += ZQSignInStates::kLifetimeMs + 1;
    const QString fresh = startAndTakeState(2);
    struct Case {
        const char* why;
        QString url;
    };
    // The order of the rows matters. The link without a token is refused but still uses up the
    // fresh state, so the next row, complete with a token, is refused as well. The changed state
    // keeps the first 42 of its 43 characters and gets another last one.
    const Case cases[] = {
        {"no state", redirect(QString())},
        {"empty state", redirect(QStringLiteral(""))},
        {"a state never issued", redirect(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"))},
        {"an issued state, changed", redirect(issued.left(42) + (issued.endsWith('A') ? "B" : "A"))},
        {"expired", redirect(expiring)},
        {"no token", redirect(fresh, QString())},
        {"the state used by the link before", redirect(fresh)},
        {"another scheme", QStringLiteral("https://login?state=") + issued + "&token=SECRET-x&platform=google"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(handleSignInRedirect(c.url)) << c.why;
    QTest::qWait(50);
    // Refusing the link is not enough: no token from it may have been sent to the console either.
    EXPECT_TRUE(server.requestsTo(kThirdLoginPath).isEmpty());
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), QString());
}

TEST_F(LoginWindowTest, TheConsoleRepliesDecideBetweenSignInAndToast)
{
    server.route("GET", kMemberInfoPath, HttpAnswer::json(kMemberInfoReply));
    struct Case {
        const char* why;
        HttpAnswer answer;
        bool signsIn;
    };
    // The token decides and not the code: the first reply has status 500 and still signs in
    // because it carries an access token. The others lack a usable one, and the last two have the
    // wrong JSON shape, which has to end in the toast as well.
    const Case cases[] = {
        {"an error code with a token", HttpAnswer::json(R"({"code":500,"msg":"x","result":{"accessToken":"SECRET-a"}})", 500), true},
        {"no token", HttpAnswer::json(R"({"code":200,"result":{"accessToken":""}})"), false},
        {"a result that is no object", HttpAnswer::json(R"({"code":200,"result":"SECRET-b"})"), false},
        {"no JSON object", HttpAnswer::json(R"(["SECRET-c"])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The first case leaves its token behind, which would make the later checks for an empty
        // token fail.
        ZQMemberInfo::shared().setAccessToken(QString());
        ZQMemberInfo::shared().isLogin = false;
        server.route("POST", kThirdLoginPath, c.answer);
        // The case that signs in closes the window, so it is opened again for each one.
        login().showWindow(1);
        ASSERT_TRUE(handleSignInRedirect(redirect(startAndTakeState(1))));
        // Time for the request to start and show its spinner; without it waitUntilSettled() could
        // be true before anything has begun.
        QTest::qWait(20);
        ASSERT_TRUE(waitUntilSettled());
        if (c.signsIn) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !window()->isVisible(); }, 5000));
            EXPECT_EQ(ZQMemberInfo::shared().accessToken(), "SECRET-a");
            EXPECT_EQ(toast(), "Continue signing in in your web browser. It needs an internet connection.")
                << "only the word of where the sign-in went, no error";
        } else {
            EXPECT_TRUE(window()->isVisible());
            EXPECT_EQ(ZQMemberInfo::shared().accessToken(), QString());
            EXPECT_EQ(toast(), "Server error due to unknown causes. Please try again or contact the administrator.");
        }
        // findChildren() returns a list of its own, so deleting the toasts while walking through
        // it does not disturb the loop.
        for (CustomAlertView* shown : window()->findChildren<CustomAlertView*>())
            delete shown;
    }
}

TEST_F(LoginWindowTest, ALogInShowsThatItRunsAndEndsNamingWhyTheServiceWasNotReached)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    // A short time-out in milliseconds, so that the server that never answers costs the test less
    // than half a second.
    settings.setValue(ZQRequestServer::kTransferTimeoutKey, 400);
    struct Case {
        const char* why;
        std::optional<HttpAnswer> answer;  // none: nothing listens at the service's address
        const char* message;
    };
    // Each kind of failure has its own message. The unresolved host has to stay the fourth row,
    // because the loop recognises it by its index.
    const Case cases[] = {
        {"a refused connection", std::nullopt, "The server refused the connection. Please try again later."},
        {"a server that never answers", HttpAnswer::never(),
         "The server did not answer in time. Please check your internet connection and try again."},
        {"a connection closed without an answer", HttpAnswer::dropped(),
         "The server could not be reached. Please check your internet connection and try again."},
        // Offline, the name lookup is what fails: said as soon as it fails, not after the transfer's time-out.
        {"a host name that does not resolve", std::nullopt,
         "The server could not be found. Please check your internet connection and try again."},
    };
    login().showWindow(1);
    ZQSignInViewController* page = login().signInController();
    // QLineEdit sends textEdited only for typing and not for setText(), so it is sent by hand to
    // make the page react as it would to the user.
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->textEdited(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Compares the pointers and not the texts. The loop variable refers to the array's own
        // element, so this is true for the fourth row alone.
        const bool unresolved = c.message == cases[3].message;
        if (c.answer)
            server.route("POST", kLoginPath, *c.answer);
        // Without the short time-out, the message has to come from the failed name lookup and
        // cannot be the transfer running out of time.
        if (unresolved)
            settings.remove(ZQRequestServer::kTransferTimeoutKey);
        // Three addresses: a name under .invalid, which is reserved and never resolves; the test
        // server when the case has an answer; otherwise a local address where nothing listens.
        settings.setValue(ZQServerConfig::kConsoleBaseKey, unresolved ? QStringLiteral("https://nonexistent.invalid")
                                                           : c.answer ? server.baseUrl()
                                                                      : orlotest::LoopbackHttpServer::closedBaseUrl());
        for (CustomAlertView* shown : window()->findChildren<CustomAlertView*>())
            delete shown;
        type(page->emailTextF->inputField, QStringLiteral("max@orlopdf.test"));
        type(page->pwdTextF->visibleField(), QStringLiteral("SECRET-pw"));
        // Both fields are filled, so the button has to be enabled. From the second case on this
        // also shows that the page recovered from the failure before.
        ASSERT_FALSE(page->signInBtn->properties()->isDisabled);
        // As the mouse gives it: the press lands on the inner button.
        QTest::mouseClick(page->signInBtn->contendButton, Qt::LeftButton, {}, page->signInBtn->contendButton->rect().center());

        // While it runs: the spinner over the page, the button disabled and saying so.
        EXPECT_NE(ZQViewExtensions::loadingMask(page->view()), nullptr);
        EXPECT_TRUE(page->isRequestRunning());
        EXPECT_TRUE(page->signInBtn->properties()->isDisabled);
        EXPECT_EQ(page->signInBtn->properties()->buttonText.value_or(QString()), QStringLiteral("Logging in…"));

        // The limit is far above the 400 ms time-out, to leave room for a slow name lookup.
        ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isRequestRunning(); }, 10000));
        // The mask may go a little later than the running flag, so it gets a wait of its own.
        EXPECT_TRUE(QTest::qWaitFor([page] { return ZQViewExtensions::loadingMask(page->view()) == nullptr; }, 2000));
        EXPECT_EQ(toast(), QString::fromUtf8(c.message));
        // After a failure the button and its text are back and the window stays open, so the user
        // can try again without typing everything anew.
        EXPECT_FALSE(page->signInBtn->properties()->isDisabled);
        EXPECT_EQ(page->signInBtn->properties()->buttonText.value_or(QString()), QStringLiteral("Log in"));
        EXPECT_TRUE(ZQMemberInfo::shared().accessToken().isEmpty());
        EXPECT_TRUE(window()->isVisible());
    }
    settings.remove(ZQRequestServer::kTransferTimeoutKey);
}

}  // namespace
