/*
 * Tests the team registration page and the parts it is built from: password rules, countdown
 * button, calling-code picker and linked tip text. The plain tests drive one part alone; the
 * fixture tests build a fresh page under a German locale, drive it through its handlers and answer
 * its requests with canned replies from a local HTTP server. Typing is imitated by setting a
 * field's text and emitting textEdited. Replies, focus changes and countdown steps arrive in later
 * event loop passes, so checks on them poll with a time limit, while checks that nothing happens
 * wait a short fixed time.
 */
#include "AccountScreensSupport.h"

#include "members/signup/ZQLoginPasswordTipView.h"
#include "members/signup/ZQSignUpNumberView.h"
#include "members/signup/ZQSignUpTipModel.h"
#include "members/signup/ZQSignUpViewController.h"
#include "members/signup/ZQVerificationCodeSendView.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQSecureTextField.h"

#include "controls/ComponentButton.h"
#include "platform/NotificationCenter.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTextBrowser>

#include <memory>

namespace {

using accounttest::AccountScreenTest;
using namespace accounttest::paths;
using orlotest::HttpAnswer;

const QString kSendPath = QStringLiteral("/drovik/auth/getVerifyCode");
const QString kValidPath = QStringLiteral("/drovik/appMember/validEmail");
const QString kRegisterPath = QStringLiteral("/drovik/appMember/trialLogin2");

// The system region for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale takes the current default, and members are built before the
    // constructor body runs, so this holds the locale from before setDefault. Nested scopes have
    // to end in reverse order to restore the right one.
    QLocale m_saved;
};

QString buttonText(ComponentButton* button)
{
    return button->properties()->buttonText.value_or(QString());
}

TEST(PasswordRulesTest, TheChecklistCountsWhatTheUserSees)
{
    struct Case {
        QString password;
        bool length, upper, lower, digit, special, threeOfFour;
    };
    // The length limits are 8 and 32, counted in visible characters: seven letters with combining
    // marks are 14 UTF-16 units and still too short, eight are enough. Length and classes are
    // judged apart, so 33 letters plus "A1!" fail on length yet meet all four classes. Space,
    // tilde, backslash, pipe and backtick do not count as special.
    const Case cases[] = {
        {QString(), false, false, false, false, false, false},
        {"Abcdefg1", true, true, true, true, false, true},
        {"abcdefgh", true, false, true, false, false, false},
        {QString(33, 'a') + "A1!", false, true, true, true, true, true},
        {"Abcdefg!", true, true, true, false, true, true},
        {"ab cd~\\|`ef", true, false, true, false, false, false},
        // Non-ASCII letters count toward the length only.
        {QString::fromUtf8("éßжλéßжλ"), true, false, false, false, false, false},
        // Eight emoji, and eight letters each with a combining mark: eight characters as seen.
        {QString::fromUtf8("😀😀😀👍🏽😀😀👨‍👩‍👧😀"), true, false, false, false, false, false},
        {QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"), false, false, true, false, false, false},
        {QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"), true, false, true, false, false, false},
        {QString(32, 'a'), true, false, true, false, false, false},
        {QString(33, 'a'), false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // Each case gets new models, because evaluate() writes its verdicts into the ones it is
        // given.
        const ZQLoginPasswordTipModels models = ZQPasswordRules::makeRegistrationRules();
        ZQPasswordRules::evaluate(models, c.password);
        EXPECT_EQ(models.first()->isSuccess, c.length);
        // The last rule is a group whose children are the classes, in the order upper, lower,
        // digit, special. The group itself succeeds with three of them: "Abcdefg1" lacks a special
        // character and still passes.
        const auto& classes = models.last()->childModels;
        EXPECT_EQ(classes.at(0)->isSuccess, c.upper);
        EXPECT_EQ(classes.at(1)->isSuccess, c.lower);
        EXPECT_EQ(classes.at(2)->isSuccess, c.digit);
        EXPECT_EQ(classes.at(3)->isSuccess, c.special);
        EXPECT_EQ(models.last()->isSuccess, c.threeOfFour);
    }
    const ZQLoginPasswordTipModels models = ZQPasswordRules::makeRegistrationRules();
    EXPECT_EQ(models.last()->childModels.at(3)->tipText, QString("A special character (!@#$%^&*()_+-=[]{};':\",./<>?)"));
}

TEST(VerificationCodeSendViewTest, CountsDownAndOffersResend)
{
    ZQVerificationCodeSendView view;
    // At 3 ms a step the 60 steps take about 0.2 s, far inside the 5 s limit below.
    view.setTickInterval(3);
    int sent = 0;
    QList<ZQVerificationCodeSendRunStatus> reported;
    view.sendAction = [&] { ++sent; };
    view.runStatusDidChange = [&](ZQVerificationCodeSendRunStatus status) { reported << status; };
    EXPECT_EQ(buttonText(view.sendButton()), "Send");
    view.buttonClick();
    EXPECT_EQ(sent, 1) << "a click only tells the owner";
    EXPECT_FALSE(view.isRuning());

    // The click above did not start anything; the owner starts the countdown with this separate
    // call, so it can first decide whether a code may be sent.
    view.countdownStart();
    EXPECT_FALSE(view.isRuning()) << "the first value comes in a later pass";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isRuning(); }, 1000));
    EXPECT_TRUE(view.sendButton()->properties()->isDisabled);
    EXPECT_TRUE(buttonText(view.sendButton()).endsWith(" s"));
    view.buttonClick();
    EXPECT_EQ(sent, 1) << "pressed during the countdown it does nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.runStatus() == ZQVerificationCodeSendRunStatus::resend; }, 5000));
    EXPECT_EQ(buttonText(view.sendButton()), "Resend");
    EXPECT_EQ(view.sendButton()->properties()->type, componentButtonType::primary);
    EXPECT_FALSE(view.sendButton()->properties()->isDisabled);
    // The callback runs on each step and not just when the status changes, which is why running is
    // counted 60 times.
    EXPECT_EQ(reported.count(ZQVerificationCodeSendRunStatus::running), 60) << "one report a second, 60 s to 1 s";
    EXPECT_EQ(reported.last(), ZQVerificationCodeSendRunStatus::resend);

    // Stopped by the owner: clearData keeps the seconds shown; recoverStatus ends at once.
    view.countdownStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isRuning(); }, 1000));
    view.clearData();
    const QString shown = buttonText(view.sendButton());
    // Thirty milliseconds would be about ten steps, enough for the number to move if the countdown
    // were still going.
    QTest::qWait(30);
    EXPECT_EQ(buttonText(view.sendButton()), shown);
    // The status stays at running although the seconds have stopped; initStatus() then brings back
    // the first label.
    EXPECT_EQ(view.runStatus(), ZQVerificationCodeSendRunStatus::running);
    view.initStatus();
    EXPECT_EQ(buttonText(view.sendButton()), "Send");
}

TEST(SignUpNumberViewTest, CallingCodesFollowTheRegion)
{
    {
        // Declared before the view, so the region is in place when the view is built and is
        // restored after the view is gone.
        LocaleScope japan(QLocale(QLocale::Japanese, QLocale::Japan));
        ZQSignUpNumberView view;
        view.reloadCountryCodes();
        EXPECT_EQ(view.selectCode(), "JP");
        EXPECT_EQ(view.callingCode(), "81");
        EXPECT_EQ(view.numberSelect()->properties()->text.value_or(QString()), "+81");
        const auto selected = view.numberSelect()->selItemProperty();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->identifier, "JP");

        // A code that was set wins over the region: the reload keeps GB although the locale is
        // still Japanese.
        view.setSelectCode("GB");
        view.reloadCountryCodes();
        EXPECT_EQ(view.callingCode(), "44");
        view.numberSelect()->inputField->setText("+49");
        // The handler is called directly, as if the user had typed into the select. It looks the
        // region up from the code, so +49 moves the selection from GB to DE.
        view.componentSelectTextDidChange(view.numberSelect());
        EXPECT_EQ(view.selectCode(), "DE");
        EXPECT_EQ(view.callingCode(), "49");
        EXPECT_EQ(view.numberSelect()->inputField->text(), "+49") << "the field keeps what was typed";
    }
    {
        // The United States has no row: the select shows no code.
        LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
        ZQSignUpNumberView view;
        view.reloadCountryCodes();
        EXPECT_EQ(view.numberSelect()->properties()->text.value_or(QString()), QString());
        EXPECT_EQ(view.callingCode(), QString());
        for (const auto& item : view.countryMenuItems())
            EXPECT_NE(item->identifier, "US");
    }
    // The leading plus is optional, so "7" finds KZ just as "+1" finds AG. Letters, an empty text
    // and a code without a row, such as +999, give an empty region.
    struct Typed {
        const char* text;
        const char* region;
    };
    // Shared codes take the first region in the table's order.
    for (const Typed& t : {Typed{"+44", "GB"}, Typed{"+1", "AG"}, Typed{"7", "KZ"}, Typed{"+262", "RE"},
                           Typed{"+abc", ""}, Typed{"", ""}, Typed{"+999", ""}})
        EXPECT_EQ(ZQSignUpNumberView::regionForTypedCode(t.text), QString(t.region)) << t.text;
}

// Builds one page per test and collects what it hands to its owner: finished counts the calls of
// finishBlock, and links keeps the values of each linkBlock call in order.
class SignUpPageTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        ZQMemberInfo::setRetryUnitMilliseconds(5);
        // The locale comes before the page, since the page takes its starting region from it: with
        // Germany a reset form stands at DE.
        locale = std::make_unique<LocaleScope>(QLocale(QLocale::German, QLocale::Germany));
        page = std::make_unique<ZQSignUpViewController>();
        // The pause between the success notice and finishBlock, cut to 50 ms so that tests do not
        // wait long for it.
        page->setFinishDelay(50);
        // A widget that is not shown cannot take the keyboard focus, which several tests wait for.
        page->view()->show();
        page->resetUI();
        page->finishBlock = [this] { ++finished; };
        page->linkBlock = [this](const QVariantList& values) { links << values; };
    }
    void TearDown() override
    {
        // The page goes first, while its locale and the base fixture it was built on are still in
        // place. A test may have destroyed it already; reset() on an empty pointer does nothing.
        page.reset();
        locale.reset();
        AccountScreenTest::TearDown();
    }

    void type(ComponentInput* input, const QString& text)
    {
        // setText alone does not emit textEdited, so without the next line the page would not hear
        // of the edit.
        input->inputField->setText(text);
        emit input->inputField->textEdited(text);
    }
    void typePassword(const QString& text)
    {
        // The password control switches between a masked and a plain field, so the one in use is
        // asked for each time and not kept.
        page->pwdTextF->visibleField()->setText(text);
        emit page->pwdTextF->visibleField()->textEdited(text);
    }
    void choose(const QString& code)
    {
        // A hand-made item stands for the picked row, so no menu has to be opened. The region code
        // is passed as its identifier.
        auto item = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                ComponentState::normal, std::nullopt, std::nullopt,
                                                                std::nullopt, code, code, QVariant());
        page->componentSelectDidSelectWithView(page->countrySelect, item);
    }
    // Fills the job title and the phone number whatever the region is, so the same form is
    // complete in Japan and elsewhere. The password has ten characters and all four classes, the
    // hyphen being the special one.
    void fillAll()
    {
        type(page->userNameTextF, "Ada");
        type(page->companyNameTextF, "Orlo Ltd");
        type(page->companyWebsiteTextF, "orlopdf.test");
        type(page->emailTextF, "ada@orlopdf.test");
        type(page->codeTextF, "123456");
        typePassword("SECRET-Pw1");
        type(page->jobTextF, "CTO");
        type(page->numberView->numberTextF(), "030123");
    }
    bool enabled() const { return !page->okBtn->properties()->isDisabled; }
    bool loading() const { return ZQViewExtensions::loadingMask(page->view()) != nullptr; }
    QString toast() const
    {
        // With several notices on the page the last child is read; an empty string means there is
        // none.
        const auto toasts = page->view()->findChildren<CustomAlertView*>();
        return toasts.isEmpty() ? QString() : toasts.last()->label()->text();
    }
    // Returns true as soon as no loading overlay is up, which is also the case if the click was
    // refused and none appeared. A true result therefore does not prove that a request went out;
    // callers check the server's record or the page as well.
    bool submitAndWait()
    {
        page->okButtonClick();
        return QTest::qWaitFor([this] { return !loading(); }, 5000);
    }

    std::unique_ptr<LocaleScope> locale;
    std::unique_ptr<ZQSignUpViewController> page;
    int finished = 0;
    QList<QVariantList> links;
};

TEST_F(SignUpPageTest, TheSubmitButtonNeedsEveryFieldOfTheRegion)
{
    EXPECT_FALSE(enabled());
    struct Case {
        const char* region;
        ComponentInput* ZQSignUpViewController::*cleared;
        bool enabled;
    };
    // Clearing the field named disables the button; the job title counts only in Japan, the
    // phone number only elsewhere.
    for (const char* region : {"DE", "JP"}) {
        SCOPED_TRACE(region);
        choose(region);
        fillAll();
        EXPECT_TRUE(enabled());
        for (ComponentInput* input : {page->userNameTextF, page->companyNameTextF, page->companyWebsiteTextF,
                                      page->emailTextF, page->codeTextF, page->jobTextF, page->numberView->numberTextF()}) {
            SCOPED_TRACE(input->objectName().toStdString());
            // Kept so the field can be filled again, which leaves the form complete for the next
            // field and shows that the button comes back too.
            const QString kept = input->properties()->text;
            type(input, QString());
            const bool counts = input == page->jobTextF ? QByteArray(region) == "JP"
                                : input == page->numberView->numberTextF() ? QByteArray(region) != "JP"
                                                                           : true;
            EXPECT_EQ(enabled(), !counts);
            type(input, kept);
            EXPECT_TRUE(enabled());
        }
        type(page->emailTextF, "ada@orlopdf");
        EXPECT_FALSE(enabled()) << "an invalid address";
        type(page->emailTextF, "ada@orlopdf.test");
        // Eight letters meet the length rule, so the missing classes alone disable the button
        // here.
        typePassword("abcdefgh");
        EXPECT_FALSE(enabled()) << "a password without three classes";
        typePassword("SECRET-Pw1");
        EXPECT_TRUE(enabled());
    }
}

TEST_F(SignUpPageTest, ReturnInAnEmptyFieldSaysWhatIsMissingUnderIt)
{
    struct Case {
        ComponentInput* input;
        QLabel* label;
        const char* message;
        // Whether the page should put the keyboard focus into the field it complains about; the
        // email row does not ask for that.
        bool focused;
    };
    choose("DE");
    // The phone number has no label of its own: it shares jobErrorLabel with the job title, whose
    // place on the form it takes outside Japan.
    const Case cases[] = {
        {page->companyNameTextF, page->companyNameErrorLabel, "Please enter your organization name.", true},
        {page->companyWebsiteTextF, page->companyWebsiteErrorLabel, "Please enter company website", true},
        {page->userNameTextF, page->nameErrorLabel, "Please enter your name.", true},
        {page->numberView->numberTextF(), page->jobErrorLabel, "Please enter your phone number", true},
        {page->codeTextF, page->codeErrorLabel, "Verification code error.", true},
        {page->emailTextF, page->emailErrorLabel, "Invalid Email address. Please try again.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Takes the focus out of the form, so that finding it in the field below proves the page
        // moved it there.
        page->view()->setFocus();
        EXPECT_TRUE(page->componentInputDoCommandBy(c.input, c.input->inputField, TextEditingCommand::insertNewline));
        EXPECT_FALSE(c.label->isHidden());
        EXPECT_EQ(c.label->text(), QString(c.message));
        EXPECT_TRUE(c.input->properties()->isError);
        // The message sits right under its field.
        const QWidget* fieldBox = c.input == page->numberView->numberTextF() ? page->box8 : c.input->parentWidget();
        // Measured from the top of the box around the field: the label has to start 32 to 34
        // pixels below it. The phone number sits deeper, inside numberView, so box8 is used for it
        // instead of its direct parent.
        EXPECT_GE(c.label->y(), fieldBox->y() + 32);
        EXPECT_LE(c.label->y(), fieldBox->y() + 34);
        if (c.focused) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.input->inputField->hasFocus(); }, 1000));
        }
        type(c.input, "x");
        if (c.input != page->emailTextF) {
            EXPECT_TRUE(c.label->isHidden()) << "typing takes the message away";
        }
    }
    // The phone message starts under the number, the job title's under the whole box.
    EXPECT_EQ(page->jobErrorLabel->x(), page->box8->x() + 88);
    choose("JP");
    page->componentInputDoCommandBy(page->jobTextF, page->jobTextF->inputField, TextEditingCommand::insertNewline);
    EXPECT_EQ(page->jobErrorLabel->text(), QString("Please enter your job title"));
    EXPECT_EQ(page->jobErrorLabel->x(), page->box8->x());
    // Five or seven digits, or a final line feed, are no code; six move on to the password.
    for (const char* code : {"12345", "1234567", "12345a"}) {
        // "12345a" has six characters, so it is refused for the letter and not for its length.
        type(page->codeTextF, code);
        page->componentInputDoCommandBy(page->codeTextF, page->codeTextF->inputField, TextEditingCommand::insertNewline);
        EXPECT_FALSE(page->codeErrorLabel->isHidden()) << code;
    }
    type(page->codeTextF, "123456");
    page->componentInputDoCommandBy(page->codeTextF, page->codeTextF->inputField, TextEditingCommand::insertNewline);
    EXPECT_TRUE(page->codeErrorLabel->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->pwdTextF->visibleField()->hasFocus(); }, 1000));
}

TEST_F(SignUpPageTest, TabWalksTheFormInItsOrder)
{
    choose("DE");
    const QList<ComponentInput*> chain{page->userNameTextF, page->companyNameTextF, page->companyWebsiteTextF,
                                       page->emailTextF, page->codeTextF};
    for (qsizetype i = 0; i < chain.size(); ++i) {
        ComponentInput* from = chain.at(i);
        EXPECT_TRUE(page->componentInputDoCommandBy(from, from->inputField, TextEditingCommand::insertTab));
        // The password is a different kind of control and so not part of the chain; it is the stop
        // after the last field, the code.
        QWidget* expected = i + 1 < chain.size() ? static_cast<QWidget*>(chain.at(i + 1)->inputField)
                                                 : page->pwdTextF->visibleField();
        EXPECT_TRUE(QTest::qWaitFor([&] { return expected->hasFocus(); }, 1000)) << i;
    }
    EXPECT_TRUE(page->componentPasswordViewDoCommandBy(page->pwdTextF, page->pwdTextF->visibleField(), TextEditingCommand::insertTab));
    ComponentInput* phone = page->numberView->numberTextF();
    EXPECT_TRUE(QTest::qWaitFor([&] { return phone->inputField->hasFocus(); }, 1000));
    EXPECT_TRUE(page->componentInputDoCommandBy(phone, phone->inputField, TextEditingCommand::insertTab));
    // A fixed pause and not a poll, because the point is that nothing changes: a focus change
    // arriving in a later pass would show by then.
    QTest::qWait(20);
    EXPECT_TRUE(phone->inputField->hasFocus()) << "Tab does not leave the phone number";
}

TEST_F(SignUpPageTest, ThePasswordRulesShowWhileARuleIsOpen)
{
    EXPECT_TRUE(page->pwdTipBox->isHidden());
    // Read before typing, while the rules are closed, as the mark that the fields below are later
    // measured against.
    const int pwdBottom = page->box5->geometry().bottom();
    typePassword("abc");
    EXPECT_FALSE(page->pwdTipBox->isHidden());
    EXPECT_GT(page->pwdTipHeightConst, 100);
    EXPECT_TRUE(page->pwdTextF->properties()->isError);
    EXPECT_GT(page->box6->y(), pwdBottom + 100) << "the rules push the fields below down";
    // The error mark and the list follow different limits. Eight characters with three classes
    // clear the error, but the list closes only when the fourth class, the special character added
    // below, is there too.
    typePassword("Abcdefg1");
    EXPECT_FALSE(page->pwdTipBox->isHidden()) << "a class is still missing";
    EXPECT_FALSE(page->pwdTextF->properties()->isError);
    typePassword("Abcdefg1!");
    EXPECT_TRUE(page->pwdTipBox->isHidden());
    EXPECT_EQ(page->pwdTipHeightConst, 0);
    EXPECT_EQ(page->pwdBottomConst, 16);
    // The input takes only the allowed characters.
    EXPECT_EQ(page->pwdTextF->properties()->regexString, ZQPasswordRules::allowedCharacters());
}

TEST_F(SignUpPageTest, ThePasswordShowsOneMaskPerCharacterAndStaysOffTheClipboard)
{
    auto* field = qobject_cast<ZQSecureTextField*>(page->pwdTextF->visibleField());
    ASSERT_NE(field, nullptr) << "the hidden password is the masked field";
    // The mask character depends on the platform style, so it is asked for and not written out.
    const QString mask(1, QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)));
    field->setFocus();
    // Real key events, unlike setText, go through the field's own input handling, which is what
    // has to mask and filter them.
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->displayText(), mask.repeated(3));
    EXPECT_EQ(page->pwdTextF->properties()->text, "abc");
    // A character outside the allowed set is dropped and leaves no mask.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("\u00e9"), Qt::NoModifier);
    EXPECT_EQ(field->displayText(), mask.repeated(3));
    EXPECT_EQ(page->pwdTextF->properties()->text, "abc");

    // Shown and hidden again, the text goes across whole.
    page->pwdTextF->butotnAction_showPW();
    // Showing the password makes another field the visible one. The masked field lives on behind
    // it, so the pointer taken above can be used again after the second toggle.
    EXPECT_EQ(page->pwdTextF->visibleField()->text(), "abc");
    page->pwdTextF->butotnAction_showPW();
    EXPECT_EQ(field->displayText(), mask.repeated(3));
    EXPECT_EQ(field->stringValue(), "abc");

    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text to start from: it would be replaced if either command put the password on the
    // clipboard.
    clipboard->setText(QStringLiteral("before"));
    // Copy goes first, because cut empties the field and would leave copy nothing to take.
    for (const QKeySequence::StandardKey command : {QKeySequence::Copy, QKeySequence::Cut}) {
        field->selectAll();
        QTest::keySequence(field, command);
        EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
    }
    EXPECT_TRUE(page->pwdTextF->properties()->text.isEmpty()) << "cut took the text out, and nowhere";
}

TEST_F(SignUpPageTest, JapanSwapsThePhoneForTheJobTitleKeepingTheTexts)
{
    choose("DE");
    EXPECT_FALSE(page->numberView->isHidden());
    EXPECT_TRUE(page->jobTextF->isHidden());
    EXPECT_EQ(page->numberView->callingCode(), "49");
    type(page->numberView->numberTextF(), "030123");
    choose("JP");
    EXPECT_TRUE(page->numberView->isHidden());
    EXPECT_FALSE(page->jobTextF->isHidden());
    EXPECT_EQ(page->jobTextF->geometry(), page->numberView->geometry()) << "in place, in the same box";
    type(page->jobTextF, "CTO");
    choose("GB");
    EXPECT_FALSE(page->numberView->isHidden());
    // The number typed under DE comes back unchanged, while the calling code follows the new
    // region, from 49 to 44.
    EXPECT_EQ(page->numberView->numberTextF()->properties()->text, "030123");
    EXPECT_EQ(page->numberView->callingCode(), "44");
    choose("JP");
    EXPECT_EQ(page->jobTextF->properties()->text, "CTO");
}

TEST_F(SignUpPageTest, TheCodeRequestRepliesDriveTheButton)
{
    // Reply 131 refuses the request as too frequent. The button then offers Resend at once, and
    // the reason appears under the address.
    server.route("GET", kSendPath, HttpAnswer::json(R"({"code":131})"));
    type(page->emailTextF, "ada@orlopdf.test");
    page->sendVerifyCode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kSendPath).isEmpty(); }, 5000));
    const QUrlQuery query = server.requestsTo(kSendPath).last().query;
    EXPECT_EQ(query.queryItemValue("action"), "8");
    EXPECT_EQ(query.queryItemValue("type"), "0");
    // Fully decoded, so the comparison holds whether or not the @ was percent-encoded in the
    // query.
    EXPECT_EQ(query.queryItemValue("receiver", QUrl::FullyDecoded), "ada@orlopdf.test");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->codeSendView->runStatus() == ZQVerificationCodeSendRunStatus::resend; }, 5000));
    EXPECT_EQ(buttonText(page->codeSendView->sendButton()), "Resend");
    EXPECT_EQ(page->emailErrorLabel->text(), "Operation is too frequent, please try again later.");

    // Reply 129 leads to the tip that offers to log in. The button returns to its first state, and
    // the message goes into the text view, since the plain label has no link to click.
    server.route("GET", kSendPath, HttpAnswer::json(R"({"code":129})"));
    server.clearRequests();
    page->sendVerifyCode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->emailErrorTextView->isHidden(); }, 5000));
    EXPECT_EQ(page->codeSendView->runStatus(), ZQVerificationCodeSendRunStatus::initial);
    EXPECT_TRUE(page->emailErrorTextView->toPlainText().contains("log in."));
    EXPECT_TRUE(page->emailErrorTextView->toHtml().contains("action://login"));
    EXPECT_TRUE(page->emailTextF->properties()->isError);
    // The tip stays while the address is edited; its link hands the address to the window.
    type(page->emailTextF, "ada@orlopdf.tests");
    EXPECT_FALSE(page->emailErrorTextView->isHidden());
    // Stands for a click on the link. The address handed over is the one in the field now, ending
    // in .tests, and not the one the reply was about.
    emit page->emailErrorTextView->anchorClicked(QUrl("action://login"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.last(), (QVariantList{"action://login", "ada@orlopdf.tests"}));

    // An invalid address starts nothing and sends nothing.
    server.clearRequests();
    type(page->emailTextF, "ada@orlopdf");
    page->sendVerifyCode();
    // Gives a request that should not exist time to arrive; checking at once would pass even if
    // one were on its way.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(page->codeSendView->runStatus(), ZQVerificationCodeSendRunStatus::initial);
    EXPECT_EQ(page->emailErrorLabel->text(), "Invalid Email address. Please try again.");
}

TEST_F(SignUpPageTest, TheRegistrationBodyFollowsTheRegion)
{
    // A success without an access token: the request is accepted, but there is nothing to sign in
    // with, so finishBlock must not run.
    server.route("POST", kRegisterPath, HttpAnswer::json(R"({"code":200,"result":{}})"));
    struct Case {
        const char* region;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"DE", {"phone", "website", "mobileAreaCode"}, {"job"}},
        {"JP", {"job"}, {"phone", "website", "mobileAreaCode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        choose(c.region);
        fillAll();
        // Drops the requests of the previous region, so that last() below can only find the one
        // sent in this round.
        server.clearRequests();
        ASSERT_TRUE(submitAndWait());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kRegisterPath).isEmpty(); }, 5000));
        const QJsonObject body = QJsonDocument::fromJson(server.requestsTo(kRegisterPath).last().body).object();
        for (const char* key : {"company", "username", "password", "email", "code", "country", "deviceUniqueSn",
                                "platform", "userSource", "source"})
            EXPECT_TRUE(body.contains(key)) << key;
        for (const QString& key : c.present)
            EXPECT_TRUE(body.contains(key)) << key.toStdString();
        // fillAll() gave every one of these fields a text, so a missing key shows that the page
        // leaves it out for the region and not that it was empty.
        for (const QString& key : c.absent)
            EXPECT_FALSE(body.contains(key)) << key.toStdString();
        EXPECT_EQ(body.value("country").toString(), QString(c.region));
        EXPECT_EQ(body.value("platform").toString(), "DMG");
        EXPECT_EQ(body.value("source").toString(), "8");
        if (QByteArray(c.region) == "DE") {
            // The body carries the calling code with its plus sign, whereas callingCode() gives
            // the bare digits.
            EXPECT_EQ(body.value("mobileAreaCode").toString(), "+49");
            EXPECT_EQ(body.value("phone").toString(), "030123");
        } else {
            EXPECT_EQ(body.value("job").toString(), "CTO");
        }
        EXPECT_EQ(finished, 0) << "success without a token only drops the overlay";
    }
}

TEST_F(SignUpPageTest, RefusedRegistrationsSayWhy)
{
    choose("DE");
    fillAll();
    struct Case {
        const char* reply;
        QLabel* label;
        const char* message;
    };
    const Case cases[] = {
        {R"({"code":103})", page->codeErrorLabel, "Verification code error."},
        {R"({"code":117})", page->emailErrorLabel, "This account has joined another team, please contact the administrator."},
        {R"({"code":130})", page->emailErrorLabel, "This account has joined another team, please contact the administrator."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Both messages are taken away before each round. Replies 117 and 130 expect the same text
        // in the same label, so one left from the second round could make the third pass without
        // its reply being handled.
        page->hideEmailError();
        page->showCodeError(QString(), false);
        server.route("POST", kRegisterPath, HttpAnswer::json(c.reply));
        ASSERT_TRUE(submitAndWait());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.label->isHidden(); }, 5000));
        EXPECT_EQ(c.label->text(), QString(c.message));
    }
    // A code that is not six ASCII digits is refused before sending.
    server.clearRequests();
    // Five digits, one too few. The page shows the same message as for reply 103, but without
    // asking the server.
    type(page->codeTextF, "12345");
    page->okButtonClick();
    QTest::qWait(30);
    EXPECT_TRUE(server.requestsTo(kRegisterPath).isEmpty());
    EXPECT_EQ(page->codeErrorLabel->text(), "Verification code error.");
}

TEST_F(SignUpPageTest, ARegistrationEndsSignedIn)
{
    server.route("POST", kRegisterPath, HttpAnswer::json(R"({"code":200,"result":{"accessToken":"SECRET-console"}})"));
    // Signing in takes two steps: the registration reply brings the token, then the member's
    // details are fetched with it as the bearer token. Both routes must answer for the page to
    // finish.
    server.route("GET", kMemberInfoPath,
                 HttpAnswer::json(R"({"code":200,"result":{"fullName":"Ada","email":"ada@orlopdf.test","role":"1"}})"));
    int announced = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQSignUpSuccessNotification, nullptr, [&](const orlo::Notification&) { ++announced; });
    choose("DE");
    fillAll();
    ASSERT_TRUE(submitAndWait());
    EXPECT_EQ(ZQMemberInfo::shared().accessToken(), "SECRET-console");
    EXPECT_EQ(server.requestsTo(kMemberInfoPath).last().header("Authorization"), "Bearer SECRET-console");
    EXPECT_EQ(toast(), "Successful registration and login.");
    // With the 50 ms pause still running, the notice is already visible while neither the
    // notification nor finishBlock has come.
    EXPECT_EQ(announced, 0) << "the notice first, the notification later";
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 2000));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(actions().count("Register_CreateAccount_Click"), 1);

    // A page closed in the pause: the notification still goes out, the block does not run. The
    // pause is long enough here that a loaded machine closes the page inside it.
    page->setFinishDelay(1000);
    // Signs the member out again, so the second registration starts like the first.
    ZQMemberInfo::shared().setAccessToken(QString());
    ASSERT_TRUE(submitAndWait());
    // Destroys the page while its pause is still running; the fixture's own members stay, so
    // finished can still be read below.
    page.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced == 2; }, 5000));
    // Still 1 from the first registration: the notification no longer depends on the page, while
    // finishBlock is dropped with it.
    EXPECT_EQ(finished, 1);
}

TEST(SignUpTipModelTest, TheHighlightIsStyledAndLinkedOnce)
{
    ZQSignUpTipModel tip;
    EXPECT_EQ(tip.attributedTip(), QString()) << "empty keys, empty text";
    // The %@ marks where highlightText goes; plainTip() returns the sentence with it filled in.
    tip.text = "Since you already have a OrloPDF account, you can %@";
    tip.highlightText = "log in.";
    tip.isLink = true;
    tip.linkType = ZQSignUpTipLinkType::login;
    EXPECT_EQ(tip.plainTip(), "Since you already have a OrloPDF account, you can log in.");
    EXPECT_EQ(tip.attributedTip().count("href=\"action://login\""), 1);
    tip.linkType = ZQSignUpTipLinkType::none;
    EXPECT_EQ(tip.attributedTip().count("href=\"\""), 1) << "a link without a target";
    // Filled in, the text holds the highlight three times: twice as written and once from the
    // placeholder. One link is expected all the same.
    tip.text = "log in. or log in. %@";
    EXPECT_EQ(tip.attributedTip().count("<a "), 1) << "only the first occurrence";
    // Without a placeholder the highlight does not enter the text, so there is nothing to link
    // even though isLink is still set.
    tip.text = "No placeholder";
    EXPECT_EQ(tip.attributedTip().count("<a "), 0);
    tip.isLink = false;
    // The text is now the highlight alone. Not being a link, it keeps its styling in one span but
    // gets no anchor.
    tip.text = "%@";
    EXPECT_EQ(tip.attributedTip().count("<a "), 0);
    EXPECT_EQ(tip.attributedTip().count("<span"), 1);
}

TEST_F(SignUpPageTest, LinksAndProviderButtonsGoToTheOwner)
{
    struct Case {
        const char* link;
        int action;
    };
    // Two links, login and signIn, lead to the same action 2. An empty or foreign link gives 0,
    // and the clicks below show that such a link is reported as not handled and does not reach
    // linkBlock.
    for (const Case& c : {Case{"action://login", 2}, Case{"action://signIn", 2}, Case{"action://ssoSignIn", 3},
                          Case{"action://pricacy", 5}, Case{"action://service", 6}, Case{"", 0}, Case{"https://x.test", 0}})
        EXPECT_EQ(ZQSignUpViewController::linkAction(c.link), c.action) << c.link;
    type(page->emailTextF, "ada@orlopdf.test");
    EXPECT_TRUE(page->textViewClickedOnLink("action://pricacy"));
    EXPECT_TRUE(page->textViewClickedOnLink("action://login"));
    EXPECT_FALSE(page->textViewClickedOnLink("https://x.test"));
    // The login link brings the typed address along so that the owner can pass it on; the other
    // one comes alone.
    EXPECT_EQ(links, (QList<QVariantList>{{"action://pricacy"}, {"action://login", "ada@orlopdf.test"}}));
    EXPECT_TRUE(page->bottomTextView->toHtml().contains("action://signIn"));
    EXPECT_TRUE(page->bottomTextView->toHtml().contains("action://ssoSignIn"));
    EXPECT_TRUE(page->privacyTextView->toHtml().contains("action://service"));

    QList<thirdLoginType> providers;
    page->gooleLoginAction();  // no block yet: only the event
    page->thirdLoginBlock = [&](thirdLoginType provider) { providers << provider; };
    page->appleLoginAction();
    page->microLoginAction();
    // Google is missing here because its button was pressed before the block was set, yet its
    // event is logged below with the other two.
    EXPECT_EQ(providers, (QList<thirdLoginType>{thirdLoginType::apple, thirdLoginType::microsoft}));
    EXPECT_EQ(actions(), (QStringList{"Register_CreatefromGoogle_Click", "Register_CreatefromApple_Click",
                                      "Register_CreatefromMS_Click"}));
}

TEST_F(SignUpPageTest, AResetEmptiesTheFormAndEndsTheCountdown)
{
    // Reply 200 accepts the request and starts the countdown, which the reset then has to end.
    server.route("GET", kSendPath, HttpAnswer::json(R"({"code":200})"));
    choose("DE");
    fillAll();
    page->sendVerifyCode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->codeSendView->isRuning(); }, 2000));
    EXPECT_EQ(page->sendBoxWidthConst, 50);
    // Puts up a message, so the reset has an error to take away as well as texts.
    page->showNameError("x", true);
    page->resetUI();
    EXPECT_EQ(buttonText(page->codeSendView->sendButton()), "Send");
    EXPECT_FALSE(page->codeSendView->isRuning());
    for (ComponentInput* input : {page->userNameTextF, page->companyNameTextF, page->emailTextF, page->codeTextF,
                                  page->numberView->numberTextF()})
        EXPECT_TRUE(input->properties()->text.isEmpty()) << input->objectName().toStdString();
    EXPECT_TRUE(page->pwdTextF->properties()->text.isEmpty());
    EXPECT_TRUE(page->nameErrorLabel->isHidden());
    // The texts are gone, so the submit button has to be off again without any further typing.
    EXPECT_FALSE(enabled());
    EXPECT_EQ(page->countryCode(), "DE") << "the region of the locale again";
}

}  // namespace
