/*
 * Drives the member-centre pages and their window by editing fields and calling button actions,
 * then checks what the widgets show and which requests reached the test server. Pages replace one
 * another as the content of a ZQMemberBox, so a test waits for the next page by its type. Replies,
 * alerts and page changes arrive through the event loop, which is why short waits stand between an
 * action and its check. The window tests also touch promotion content and a language setting
 * shared by the whole process, and reset them when done.
 */
#include "AccountScreensSupport.h"
#include "MemberCentreTestSupport.h"
#include "AppearanceTestSupport.h"

#include "ai/ZQAIMemberAccess.h"
#include "members/membercentre/ZQLoginWindowsController.h"
#include "promotions/ZQAdvertisementManager.h"

#include "account/ZQMemberCenterManager.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "support/TestNetworkState.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using orlotest::HttpAnswer;
using namespace membercentretest;


// As a user's typing replaces a field's text.
void edit(QLineEdit* field, const QString& text)
{
    // Both calls are needed: setText changes the text but does not emit textEdited, so handlers
    // that react to typing would not run without the second line.
    field->setText(text);
    emit field->textEdited(text);
}

class MemberCentrePagesTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // The test of a refused reset checks that this key is absent, so a value from an earlier
        // test must not survive.
        orlo::SettingsStore::standard().remove(MemberSystemAccountKey);
        window = std::make_unique<QWidget>();
        window->resize(460, 600);
        // The window is its parent and deletes it, so this plain pointer is valid only until
        // window.reset().
        box = new ZQMemberBox(window.get());
        box->setGeometry(window->rect());
        window->show();
    }
    void TearDown() override
    {
        // The pages are gone before the appearance is set back, so they no longer react to that
        // switch.
        window.reset();
        appearancetest::showAppearance(false);
        AccountScreenTest::TearDown();
    }
    // Waits until the box holds a page of this type, then a little longer so that work queued by
    // the change can finish. The content is read again after that, so the result is null if the
    // page never came or was replaced in the meantime.
    template <class Page>
    Page* waitFor(int ms = 3000)
    {
        (void)QTest::qWaitFor([this] { return qobject_cast<Page*>(box->contentView()) != nullptr; }, ms);
        QTest::qWait(10);
        return qobject_cast<Page*>(box->contentView());
    }
    // This page asks for a code by itself when it opens, without any press, so the route has to
    // exist before the page does.
    ZQEnterVerificationCodeView* openCodePage(const QString& email = "a@orlopdf.test")
    {
        server.route("GET", kCodePath, HttpAnswer::json(kOk));
        auto* page = ZQEnterVerificationCodeView::makeView(ZQSignUpViewModel::carrying(email), box);
        box->setContentView(page);
        QTest::qWait(10);
        return page;
    }
    std::unique_ptr<QWidget> window;
    ZQMemberBox* box = nullptr;
};

TEST_F(MemberCentrePagesTest, AnUnregisteredAddressLeadsToTheFormWithALoginCodeSent)
{
    server.route("POST", kValidEmailPath, HttpAnswer::json(R"({"code":317,"msg":"no account"})"));
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    auto* page = ZQForgotPasswordView::makeView(ZQSignUpViewModel::carrying("new@orlopdf.test"), box);
    box->setContentView(page);
    EXPECT_EQ(page->emailTextField->text(), "new@orlopdf.test");
    page->nextButtonAction();
    EXPECT_TRUE(ZQMemberCentrePage::hasWaitingView(page));
    // Code 317 means an unknown address here. The page first explains this in an alert and moves
    // to the form only after the alert is closed.
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts("ZQMemberCentreAlert").isEmpty(); }, 5000));
    EXPECT_FALSE(ZQMemberCentrePage::hasWaitingView(page));
    EXPECT_TRUE(alerts("ZQMemberCentreAlert").first()->text().contains("has not been registered"));
    closeAlerts();
    auto* form = waitFor<ZQSignUpView>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->emailTextField->text(), "new@orlopdf.test");
    EXPECT_TRUE(form->viewModel()->isCountingDown());
    // The first request checked the address, the second asked for the code. Its action is
    // member_login, because the user now goes on to sign in; the code page of the reset asks with
    // member_reset_password.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.requestsTo(kCodePath).value(0).query.queryItemValue("action"), "member_login");
}

TEST_F(MemberCentrePagesTest, TheEmailPageShowsItsErrorUntilTheUserTypes)
{
    // The domain has no dot, so the address fails on the page and no request is sent.
    auto* page = ZQForgotPasswordView::makeView(ZQSignUpViewModel::carrying("a@orlopdf"), box);
    box->setContentView(page);
    page->nextButtonAction();
    QTest::qWait(10);
    EXPECT_FALSE(page->emailErrorLabel->isHidden());
    EXPECT_EQ(page->emailErrorLabel->text(), "Email format error. Please enter the correct email.");
    // This is still no valid address. Typing alone hides the message, and the address is judged
    // again only on Next.
    edit(page->emailTextField, "a@orlopdf.");
    QTest::qWait(10);
    EXPECT_TRUE(page->emailErrorLabel->isHidden());
    EXPECT_TRUE(server.requests().isEmpty());

    // Offline: the alert, and no waiting view stays behind.
    orlo::test::setNetworkReachability(false);
    edit(page->emailTextField, "a@orlopdf.test");
    page->nextButtonAction();
    EXPECT_EQ(alerts("ZQNetworkAlert").size(), 1);
    closeAlerts();
    EXPECT_FALSE(ZQMemberCentrePage::hasWaitingView(page));
    EXPECT_EQ(box->contentView(), page);
}

TEST_F(MemberCentrePagesTest, TheCodePageChecksTheCodeAndMovesOnWhenItIsAccepted)
{
    auto* page = openCodePage();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requestsTo(kCodePath).value(0).query.queryItemValue("action"), "member_reset_password");
    // The page adds the s. The model's own text is the bare number, as the theme test below reads
    // it.
    EXPECT_EQ(page->sendBox->text(), "60s");
    EXPECT_TRUE(page->tipLabel->text().endsWith(" a@orlopdf.test"));

    // Too long while typing, a letter on Next: the error, no request.
    edit(page->verifficationTextField, "1234567");
    QTest::qWait(10);
    EXPECT_EQ(page->verifficationErrorLabel->text(), "Verification code error.");
    edit(page->verifficationTextField, "12a456");
    QTest::qWait(10);
    EXPECT_TRUE(page->verifficationErrorLabel->isHidden());
    page->nextButtonAction();
    QTest::qWait(10);
    EXPECT_EQ(page->verifficationErrorLabel->text(), "Verification code error.");
    EXPECT_TRUE(server.requestsTo(kCodeCheckPath).isEmpty());

    // Refused by the service: the page stays.
    server.routeSequence("GET", kCodeCheckPath,
                         {HttpAnswer::json(R"({"code":103,"msg":"wrong"})"), HttpAnswer::json(kOk)});
    edit(page->verifficationTextField, "123456");
    // The two routed answers are used in order: this press gets the refusal and the next one the
    // success, with the same six digits both times.
    page->nextButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->verifficationErrorLabel->isHidden(); }, 5000));
    EXPECT_EQ(page->verifficationErrorLabel->text(), "Verification code error.");
    EXPECT_EQ(box->contentView(), page);

    edit(page->verifficationTextField, "123456");
    // Fetched before the press, because the code page is replaced once the code is accepted. The
    // model lives on with the address and the code, both of which the reset still needs.
    ZQSignUpViewModel* model = page->viewModel();
    page->nextButtonAction();
    auto* next = waitFor<ZQEnterNewPasswordView>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->viewModel(), model) << "the code page hands its own model on";
    EXPECT_EQ(model->screenType(), ZQLoginScreenType::resetPasswordPage);
}

TEST_F(MemberCentrePagesTest, AThemeSwitchOnTheCodePageAsksForNoNewCode)
{
    auto* page = openCodePage();
    ASSERT_TRUE(server.waitForRequests(1));
    // If a switch ran the page's opening steps again, a second code would be requested and the
    // countdown would start over.
    appearancetest::showAppearance(true);
    appearancetest::showAppearance(false);
    QTest::qWait(50);
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 1);
    EXPECT_EQ(page->viewModel()->sendContent(), "60") << "the countdown was not restarted";
    // Resend is offered once the countdown ended, and a press asks again.
    page->sendBoxPressed();
    QTest::qWait(20);
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 1) << "nothing while counting";
}

// Opens the last reset page directly, with a model that already holds the address and the code, as
// the code page would have handed it on.
class NewPasswordPageTest : public MemberCentrePagesTest {
protected:
    ZQEnterNewPasswordView* openPage()
    {
        ZQSignUpViewModel* model = ZQSignUpViewModel::carrying("a@orlopdf.test");
        model->setVerificationCode("123456");
        auto* page = ZQEnterNewPasswordView::makeView(model, box);
        box->setContentView(page);
        return page;
    }
};

TEST_F(NewPasswordPageTest, APasswordOverThirtyIsRefusedWhileTyping)
{
    auto* page = openPage();
    edit(page->passwordTextField, QString(30, 'p'));
    QTest::qWait(10);
    EXPECT_TRUE(page->passwordErrorLabel->isHidden());
    // Thirty characters pass and the 31st brings the error without a press. While it stands,
    // finishAction sends nothing; going back to thirty clears it.
    edit(page->passwordTextField, QString(31, 'p'));
    QTest::qWait(10);
    EXPECT_EQ(page->passwordErrorLabel->text(), "Password error.");
    page->finishAction();
    QTest::qWait(20);
    EXPECT_TRUE(server.requestsTo(kResetPath).isEmpty());
    edit(page->passwordTextField, QString(30, 'p'));
    QTest::qWait(10);
    EXPECT_TRUE(page->passwordErrorLabel->isHidden());
}

TEST_F(NewPasswordPageTest, ASuccessStoresTheAccountAndEndsOnPasswordSignIn)
{
    server.route("POST", kResetPath, HttpAnswer::json(kOk));
    auto* page = openPage();
    edit(page->passwordTextField, "SECRET-new-pw");
    page->finishAction();
    auto* form = waitFor<ZQSignUpView>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(orlo::SettingsStore::standard().value(MemberSystemAccountKey).toString(), "a@orlopdf.test");
    // The form opens on the password path with the address and the new password filled in, so the
    // user can log in without typing them again.
    EXPECT_EQ(form->viewModel()->signUpState(), ZQSignUpState::passwordSignIn);
    EXPECT_EQ(form->emailTextField->text(), "a@orlopdf.test");
    EXPECT_EQ(form->passwordTextField->text(), "SECRET-new-pw");
    EXPECT_FALSE(form->passwordBox->isHidden());
    const QJsonObject sent = QJsonDocument::fromJson(server.requestsTo(kResetPath).value(0).body).object();
    // The reset request names the code verifyCode, whereas the login request names it code.
    EXPECT_EQ(sent.value("verifyCode").toString(), "123456");
    EXPECT_EQ(sent.value("password").toString(), "SECRET-new-pw");
}

TEST_F(NewPasswordPageTest, ARefusedResetShowsTheRepliesMessageAndEndsOnTheForm)
{
    server.route("POST", kResetPath, HttpAnswer::json(R"({"code":103,"msg":"The code has expired."})"));
    auto* page = openPage();
    edit(page->passwordTextField, "SECRET-new-pw");
    page->finishAction();
    ASSERT_TRUE(QTest::qWaitFor([] { return !alerts("ZQMemberCentreAlert").isEmpty(); }, 5000));
    // The reply's own text is shown here. The code page, by contrast, shows a fixed message for a
    // refused code.
    EXPECT_EQ(alerts("ZQMemberCentreAlert").first()->text(), "The code has expired.");
    EXPECT_EQ(box->contentView(), page) << "the form comes after the alert";
    closeAlerts();
    ASSERT_NE(waitFor<ZQSignUpView>(), nullptr);
    // Only a successful reset may store the account.
    EXPECT_FALSE(orlo::SettingsStore::standard().contains(MemberSystemAccountKey));
}

TEST_F(MemberCentrePagesTest, TheFormShowsMessagesUnderTheirFieldAndClearsThemOnTyping)
{
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    box->setContentView(form);
    // Both fields are empty, but the address is checked first, so only its row shows a message.
    // Once it is filled in, the next press gets as far as the code.
    form->signUpAction();
    QTest::qWait(20);
    EXPECT_EQ(form->emailErrorLabel->text(), "Please enter email address");
    EXPECT_FALSE(form->emailErrorLabel->isHidden());
    EXPECT_TRUE(form->passwordErrorLabel->isHidden());
    EXPECT_FALSE(ZQMemberCentrePage::hasWaitingView(form));
    edit(form->emailTextField, "a@orlopdf.test");
    QTest::qWait(10);
    EXPECT_TRUE(form->emailErrorLabel->isHidden());
    form->signUpAction();
    QTest::qWait(20);
    EXPECT_EQ(form->passwordErrorLabel->text(), "Please enter code");
    edit(form->verifficationTextField, "1");
    QTest::qWait(10);
    EXPECT_TRUE(form->passwordErrorLabel->isHidden());

    // Password mode: the other row, the forgot link.
    form->passwordAction();
    QTest::qWait(10);
    EXPECT_TRUE(form->verifficationBox->isHidden());
    EXPECT_FALSE(form->forgetButton->isHidden());
    EXPECT_EQ(form->signUpLabel->text(), "Log In");
    // The link takes the typed address along, so the reset page starts with it.
    form->forgetAction();
    auto* reset = waitFor<ZQForgotPasswordView>();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->emailTextField->text(), "a@orlopdf.test");
}

TEST_F(MemberCentrePagesTest, TheFormOffersMailDomainsByPrefix)
{
    struct Case {
        QString typed;
        QStringList offered;
    };
    // The text is split at its last @, so a@b@ keeps a@b as the name. What follows is compared as
    // a plain prefix: g finds one domain, z none, and .* must not act as a pattern that matches
    // everything. Right after the @ the whole list is offered in its fixed order, and without an @
    // nothing is.
    const Case cases[] = {
        {"ann", {}},
        {"ann@g", {"ann@gmail.com"}},
        {"ann@z", {}},
        {"ann@", {"ann@gmail.com", "ann@privaterelay.appleid.com", "ann@hotmail.com", "ann@yahoo.com", "ann@outlook.com",
                  "ann@icloud.com", "ann@qq.com", "ann@163.com"}},
        {"a@b@", {"a@b@gmail.com", "a@b@privaterelay.appleid.com", "a@b@hotmail.com", "a@b@yahoo.com", "a@b@outlook.com",
                  "a@b@icloud.com", "a@b@qq.com", "a@b@163.com"}},
        {"ann@.*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQSignUpView::emailSuggestions(c.typed), c.offered) << c.typed.toStdString();

    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    box->setContentView(form);
    // Only one of the offered domains begins with o, so the list has a single row to choose.
    edit(form->emailTextField, "ann@o");
    ASSERT_FALSE(form->groupView->isHidden());
    ASSERT_EQ(form->groupView->count(), 1);
    // Choosing a row has to put the full address into the model as well and close the list.
    form->chooseSuggestion(form->groupView->item(0)->text());
    EXPECT_EQ(form->viewModel()->email(), "ann@outlook.com");
    EXPECT_TRUE(form->groupView->isHidden());
}

TEST_F(MemberCentrePagesTest, TheSendBoxCountsDownAndOffersResend)
{
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    // Set before the countdown starts, so that all sixty seconds pass within the waits below.
    form->viewModel()->setTickInterval(5);
    box->setContentView(form);
    EXPECT_EQ(form->sendBox->text(), "Send");
    form->sendBoxPressed();
    EXPECT_TRUE(server.requests().isEmpty()) << "no address, no code";
    edit(form->emailTextField, "a@orlopdf.test");
    form->sendBoxPressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->sendBox->text() == "58s"; }, 5000));
    // A press while counting must be ignored. The single code request at the end shows that it
    // was, since a second one would have been recorded too.
    form->sendBoxPressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->sendBox->text() == "Resend"; }, 5000));
    EXPECT_EQ(server.requestsTo(kCodePath).size(), 1);
}

TEST_F(MemberCentrePagesTest, TheOptionalPasswordChecksLengthAndCharacters)
{
    // This one message covers both ends of the range, too short as well as too long.
    const QString tooLong = "Password length must be 6 to 32 characters.";
    const QString badCharacter = "Password only support letters, numbers, and common punctuation characters.";
    struct Case {
        QString password;
        QString message;  // empty: accepted
    };
    // Lengths 6 and 32 pass, 5 and 33 do not; this range differs from the limit of 30 in password
    // sign-in and in the reset. The long literal holds the punctuation that is accepted. The last
    // three cases are letters or numbers to Unicode, so a check by character class would let them
    // through, but only ASCII ones are allowed.
    const Case cases[] = {
        {"abcd5", tooLong},
        {"abcde6", ""},
        {QString(32, 'x'), ""},
        {QString(33, 'x'), tooLong},
        {R"(Aa0.,!?;:'"#$%&()*+-/\)", ""},
        {"abc def", badCharacter},
        {"abc@def", badCharacter},
        {"abc_def", badCharacter},
        {"abc~def", badCharacter},
        {"abc[def", badCharacter},
        {"abc=def", badCharacter},
        {QString::fromUtf8("abc\u216Bdef"), badCharacter},  // a Roman numeral sign
        {QString::fromUtf8("abc\u2460def"), badCharacter},  // an enclosed number
        {QString::fromUtf8("abcdéf"), badCharacter},
    };
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    box->setContentView(form);
    // Brings the panel up without asking the service: the flag is what the look-up sets when the
    // address may have a password.
    form->isVerifyPWSuccess = true;
    form->checkVerifyPWViewState(true);
    for (const Case& c : cases) {
        // One form serves all the cases, so an accepted password must also remove the message of
        // the one before, as abcde6 does after abcd5.
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(form->checkVerifyPWValid(c.password), c.message.isEmpty());
        EXPECT_EQ(form->verifyPWErrorLabel->text(), c.message);
        EXPECT_EQ(form->verifyPWErrorLabel->isHidden(), c.message.isEmpty());
    }
    // Typing clears the message at once.
    edit(form->verifyPWNormalField, "abc");
    EXPECT_TRUE(form->verifyPWErrorLabel->isHidden());
    EXPECT_EQ(form->viewModel()->verifyPassword(), "abc");
}

TEST_F(MemberCentrePagesTest, SendingACodeAsksWhetherTheAddressMaySetAPassword)
{
    server.route("GET", kCodePath, HttpAnswer::json(kOk));
    struct Case {
        const char* name;
        HttpAnswer answer;
        bool shown;
    };
    // The panel appears only for a successful reply with a positive result. A false result, an
    // error code beside a true result, and a failed reply without a body each keep it hidden.
    const Case cases[] = {
        {"may set one", HttpAnswer::json(kOk), true},
        {"may not", HttpAnswer::json(R"({"code":200,"result":false})"), false},
        {"refused", HttpAnswer::json(R"({"code":500,"msg":"no","result":true})"), false},
        {"no answer", HttpAnswer{500, QByteArray(), QByteArray()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.route("POST", kValidUserEmailPath, c.answer);
        // Each case gets a new form, so the flag cannot be left over from the case before.
        auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
        box->setContentView(form);
        // The plus sign checks that the query brings the address through unchanged once it is
        // decoded.
        edit(form->emailTextField, "a+b@orlopdf.test");
        form->sendBoxPressed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kValidUserEmailPath).isEmpty(); }, 5000));
        const orlotest::HttpRequestRecord asked = server.requestsTo(kValidUserEmailPath).first();
        EXPECT_EQ(asked.query.queryItemValue("email", QUrl::FullyDecoded), "a+b@orlopdf.test");
        EXPECT_TRUE(QJsonDocument::fromJson(asked.body).object().isEmpty()) << "the address goes in the query only";
        // The request has arrived, but its reply may still be on the way. The form needs this time
        // to take it in before the flag is read.
        QTest::qWait(50);
        EXPECT_EQ(form->isVerifyPWSuccess, c.shown);
        EXPECT_EQ(!form->verifyPWView->isHidden(), c.shown);
        // The panel belongs to the code mode only.
        form->passwordAction();
        QTest::qWait(10);
        EXPECT_TRUE(form->verifyPWView->isHidden());
        // Back in code mode the panel follows the answer that was kept, so it returns only in the
        // case that allowed it.
        form->verificationCodeAction();
        QTest::qWait(10);
        EXPECT_EQ(!form->verifyPWView->isHidden(), c.shown);
    }

    // In password mode a code is sent without the look-up, and the last answer stays.
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    box->setContentView(form);
    // Plays the part of an earlier positive answer, which must outlast the send below.
    form->isVerifyPWSuccess = true;
    form->passwordAction();
    QTest::qWait(10);
    edit(form->emailTextField, "c@orlopdf.test");
    // The route of the last case, a failed reply, still stands. A stray look-up would thus be
    // recorded and could also turn the flag to false.
    server.clearRequests();
    form->sendBoxPressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kCodePath).isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsTo(kValidUserEmailPath).isEmpty());
    EXPECT_TRUE(form->isVerifyPWSuccess);
}

TEST_F(MemberCentrePagesTest, TabAndSubmitFollowTheOptionalPassword)
{
    // A refused login lets the same form submit again, which the loop at the end relies on;
    // closeAlerts clears what each refusal raised.
    server.route("POST", kLoginPath, HttpAnswer::json(R"({"code":500,"msg":"no"})"));
    auto* form = ZQSignUpView::makeView(new ZQSignUpViewModel, box);
    box->setContentView(form);
    // A widget reports hasFocus only inside the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(window.get());
    int signIns = 0;
    // Counts the submits that got past the form's own check: none after the five characters, two
    // after the loop.
    form->signInBlock = [&signIns](const QVariantList&) { ++signIns; };
    edit(form->emailTextField, "a@orlopdf.test");
    edit(form->verifficationTextField, "123456");

    // Without the panel Tab keeps the focus in the code field.
    form->verifficationTextField->setFocus();
    QTest::keyClick(form->verifficationTextField, Qt::Key_Tab);
    EXPECT_TRUE(form->verifficationTextField->hasFocus());
    form->isVerifyPWSuccess = true;
    form->checkVerifyPWViewState(true);
    QTest::keyClick(form->verifficationTextField, Qt::Key_Tab);
    EXPECT_TRUE(form->verifyPWNormalField->hasFocus());

    // Five characters stop the submit before anything is sent or shown.
    edit(form->verifyPWNormalField, "abcd5");
    form->signUpAction();
    EXPECT_EQ(signIns, 0);
    EXPECT_FALSE(ZQMemberCentrePage::hasWaitingView(form));
    EXPECT_FALSE(form->verifyPWErrorLabel->isHidden());
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsTo(kLoginPath).isEmpty());

    // A valid one goes with the code; an empty field does not stop the submit either.
    for (const QString& password : {QStringLiteral("abcde6"), QString()}) {
        SCOPED_TRACE(password.toStdString());
        server.clearRequests();
        edit(form->verifyPWNormalField, password);
        form->signUpAction();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kLoginPath).isEmpty(); }, 5000));
        // The optional password travels under the same key as the one in password sign-in. It is
        // present but empty when the user left the field blank.
        const QJsonObject sent = QJsonDocument::fromJson(server.requestsTo(kLoginPath).first().body).object();
        EXPECT_EQ(sent.value("password").toString(), password);
        EXPECT_EQ(sent.value("code").toString(), "123456");
        QTest::qWait(50);
        closeAlerts();
    }
    EXPECT_EQ(signIns, 2);
}

// Gives each test a controller of its own instead of the shared one, starting from empty promotion
// content.
class MemberCentreWindowTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // The manager belongs to the whole process. Empty content before and after each test keeps
        // one test's promotion out of the next one's window.
        ZQAdvertisementManager::manager().info = std::make_shared<ZQAdvertisementInfo>();
        controller = std::make_unique<ZQLoginWindowsController>();
    }
    void TearDown() override
    {
        controller.reset();
        ZQAdvertisementManager::manager().info = std::make_shared<ZQAdvertisementInfo>();
        AccountScreenTest::TearDown();
    }
    void promote(const QString& imagePath)
    {
        auto item = std::make_shared<ZQAdvertisementItemInfo>();
        ZQAdvertisementItemInfo::Image image;
        // The same picture serves both appearances, so the result does not depend on the theme in
        // use.
        image.normal_Light = imagePath;
        image.normal_Dark = imagePath;
        item->image = image;
        ZQAdvertisementItem content;
        content.content = QList<std::shared_ptr<ZQAdvertisementItemInfo>>{item};
        // Changes the shared content only. The picture test calls showWindow or updateLeftPanel
        // afterwards to have the picture loaded.
        ZQAdvertisementManager::manager().info->loginViewContent = content;
    }
    QImage leftImage() const { return controller->leftImageView->pixmap().toImage(); }
    std::unique_ptr<ZQLoginWindowsController> controller;
};

TEST_F(MemberCentreWindowTest, ItClosesOnSignInAndEmptiesItsFormOnSignOut)
{
    controller->showWindow();
    ASSERT_TRUE(controller->window()->isVisible());
    ASSERT_NE(controller->signUpView, nullptr);
    edit(controller->signUpView->emailTextField, "a@orlopdf.test");
    // The window listens for the notification, so posting it is enough and no real sign-out is
    // needed. Field and model are both checked, because either could keep the address without the
    // other.
    orlo::NotificationCenter::defaultCenter().post(MemberCenterLogoutSuccessNotification);
    EXPECT_TRUE(controller->signUpView->emailTextField->text().isEmpty());
    EXPECT_TRUE(controller->viewModel->email().isEmpty());
    orlo::NotificationCenter::defaultCenter().post(MemberCenterLoginSuccessNotification);
    EXPECT_FALSE(controller->window()->isVisible());

    // Shown twice: one form in the box.
    controller->showWindow();
    controller->showWindow();
    QTest::qWait(10);
    // Counts the forms lying directly in the box; a second showWindow must not stack another on
    // the first. The short wait before it gives a replaced form that is deleted later time to go.
    EXPECT_EQ(controller->rightBox->findChildren<ZQSignUpView*>(Qt::FindDirectChildrenOnly).size(), 1);
    // The window is still open from the calls above, so showWindow must now take it down and not
    // merely refrain from opening it.
    ZQMemberInfo::shared().isLogin = true;
    controller->showWindow();
    EXPECT_FALSE(controller->window()->isVisible()) << "a signed-in member needs no window";
}

TEST_F(MemberCentreWindowTest, TheLeftImageFollowsThePageAndABadPromotionKeepsTheLocalOne)
{
    // The size serves as the mark of this picture: the test tells promotion and local picture
    // apart by their sizes alone.
    QImage promotion(40, 30, QImage::Format_RGB32);
    promotion.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    promotion.save(&buffer, "PNG");
    server.route("GET", "/promo.png", HttpAnswer(200, "image/png", png));
    // Status and content type both announce a picture, so the failure shows only when the data is
    // decoded.
    server.route("GET", "/broken.png", HttpAnswer(200, "image/png", "not a picture"));
    const QImage local = ZQLoginWindowsController::localLeftImage();

    promote(server.baseUrl() + "/broken.png");
    controller->showWindow();
    // A fixed wait, since a failed picture changes nothing on screen that could be polled for.
    QTest::qWait(300);
    EXPECT_EQ(leftImage().size(), local.size()) << "a bad picture keeps the local one";

    promote(server.baseUrl() + "/promo.png");
    controller->updateLeftPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftImage().size() == promotion.size(); }, 5000));

    // From here on updateLeftPanel is not called by the test. Going to the reset page must bring
    // the local picture, and going back must bring the promotion again, as a result of the page
    // change alone.
    controller->signUpView->forgetAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->viewModel->screenType() == ZQLoginScreenType::resetEmailPage; }, 3000));
    EXPECT_EQ(leftImage().size(), local.size()) << "the reset pages show the local picture";
    auto* reset = qobject_cast<ZQForgotPasswordView*>(controller->rightBox->contentView());
    ASSERT_NE(reset, nullptr);
    reset->backButtonAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->viewModel->screenType() == ZQLoginScreenType::signInPage; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftImage().size() == promotion.size(); }, 5000));
}

TEST_F(MemberCentreWindowTest, TheWindowFloatsOnlyWhileTheAppIsActive)
{
    // Reads the flag from the native window. There is no handle until that window has been
    // created, and the helper then answers false.
    const auto floats = [this] {
        const QWindow* handle = controller->window()->windowHandle();
        return handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    controller->showWindow();
    ASSERT_TRUE(floats());
    // Only the signal is sent; the real state of the application does not change. The window
    // therefore has to act on the state that comes with the signal.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(floats());
    // Changing window flags through QWidget hides a visible window, so it has to be shown again.
    // This checks that it does not vanish when the app goes inactive.
    EXPECT_TRUE(controller->window()->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(floats());

    // Closed, by the controller or by the window's own button, it follows the app no longer.
    for (const bool byController : {true, false}) {
        SCOPED_TRACE(byController ? "closed by the controller" : "closed by the window");
        controller->showWindow();
        if (byController)
            controller->closeAction();
        else
            controller->window()->close();
        // Going round showWindow leaves the controller no chance to follow the app again. If the
        // link from before the close still existed, the signal below would make the window float.
        controller->window()->show();  // shown again, not through showWindow()
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_FALSE(floats());
        // Hidden again so that the next round starts from a closed window.
        controller->window()->hide();
    }
}

TEST_F(MemberCentreWindowTest, TheLeftPictureOpensOnlyTheWebPageOfThePromotionInTheAppsLanguage)
{
    SettingsManager& settings = SettingsManager::sharedInstance();
    // The settings object is shared by the process, so the value is kept and put back at the end.
    const int earlier = settings.language;
    settings.language = 2;  // Simplified Chinese
    // Set in every case, so a link that is absent in the app's language would show up here if the
    // code fell back to English.
    const QString english = QStringLiteral("https://orlopdf.test/en");
    struct Case {
        const char* name;
        QString link;  // in the app's language
        QList<QUrl> opens;
    };
    const QList<Case> cases = {
        {"a web page", "https://orlopdf.test/cn?from=login", {QUrl("https://orlopdf.test/cn?from=login")}},
        {"plain http", "http://orlopdf.test/cn", {QUrl("http://orlopdf.test/cn")}},
        {"none in the app's language", QString(), {}},
        {"no scheme", "orlopdf.test/cn", {}},
        {"a local file", "file:///etc/hostname", {}},
        {"a script", "javascript:alert(1)", {}},
        {"another program's scheme", "ssh://orlopdf.test", {}},
        {"no host", "https:///cn", {}},
    };
    // No route serves this picture: a link has to work whether or not its picture loads.
    promote(server.baseUrl() + "/missing.png");
    // The item is shared with the manager, so each case can change the link in place and the
    // controller reads the new one.
    const std::shared_ptr<ZQAdvertisementItemInfo> item = ZQAdvertisementManager::manager().info->loginViewContent->content->first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // Under language 2 the third entry is read. A null string becomes an absent entry, which
        // is a different case from an empty link.
        item->linkURL = Language{english, std::nullopt, c.link.isNull() ? std::nullopt : std::optional<QString>(c.link)};
        controller->leftButtonAction();
        EXPECT_EQ(opened, c.opens);
    }

    // A click on the picture is what opens it.
    controller->showWindow();
    opened.clear();
    item->linkURL = Language{english, std::nullopt, QStringLiteral("https://orlopdf.test/cn")};
    QTest::mouseClick(controller->leftImageView, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://orlopdf.test/cn")});
    // Without promotion content nothing opens.
    ZQAdvertisementManager::manager().info = std::make_shared<ZQAdvertisementInfo>();
    opened.clear();
    QTest::mouseClick(controller->leftImageView, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    settings.language = earlier;
}

}  // namespace

namespace {

// Uses no fixture and works on process-wide objects, so it puts back the access object it found
// and closes the shared window itself.
TEST(MemberCentreAITools, TheAIToolsSignInWindowIsThisOne)
{
    const std::shared_ptr<ZQAIMemberAccess> before = ZQAIMemberAccess::current();
    ZQLoginWindowsController::installForAITools();
    // Installing a second time must still leave a working access object, one that reports the same
    // sign-in state as the original and can open the window.
    ZQLoginWindowsController::installForAITools();
    const std::shared_ptr<ZQAIMemberAccess> installed = ZQAIMemberAccess::current();
    EXPECT_NE(installed, before);
    EXPECT_EQ(installed->isLogin(), before->isLogin());
    installed->showLoginWindow();
    // Polled, because the window need not be up yet when showLoginWindow returns.
    EXPECT_TRUE(QTest::qWaitFor([] { return ZQLoginWindowsController::shared().window()->isVisible(); }, 3000));
    ZQLoginWindowsController::shared().closeAction();
    ZQAIMemberAccess::setCurrent(before);
}

}  // namespace
