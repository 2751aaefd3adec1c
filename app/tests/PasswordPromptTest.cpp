/*
 * Drives the password prompt, its sheet variant and the permission check against real PDF files
 * encrypted by qpdf. A test opens a window with a callback, types into the field as a user would,
 * and checks whether the callback was called and with what. A wrong password keeps the window open
 * without an answer; a right one or Cancel answers. Where no prompt is handed back, the tests find
 * it among the application's top-level windows, so prompts left over from one test must be gone
 * before the next.
 */
#include "widgets/ZQDesignButton.h"
#include "widgets/ZQPasswordInputWindow.h"

#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQPasswordInputWindowController.h"
#include "widgets/ZQSecureTextFiled.h"

#include "document/TPDFDocument.h"
#include "support/FileSizeLimit.h"
#include "support/FixtureFolder.h"
#include "support/WidgetText.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using orlo::test::FixtureFolder;
using orlo::test::showsAllOfItsText;

namespace {

// Kept in a std::optional by the tests, so that "not answered yet" stays distinct from an answer
// with result 0 and an empty password.
struct PromptAnswer {
    int result = 0;
    QString password;
};


}  // namespace

class PasswordPromptTest : public ::testing::Test {
protected:
    QString pdf() { return QString::fromStdString(folder.makePdf("plain.pdf", 2).string()); }
    // qpdf's encryption of the plain file.
    QString encrypted(const std::string& name, const std::string& user, const std::string& owner, int bits,
                      const std::vector<std::string>& extra = {})
    {
        return QString::fromStdString(folder.encrypt(folder.makePdf("plain.pdf", 2), name, user, owner, bits, extra).string());
    }
    // Finds a prompt that was not returned to the caller. It runs up to 50 short event passes,
    // because a prompt may appear only after queued events are handled, and gives null if none
    // shows up. Hidden prompts are passed over, so one that has already answered and closed is not
    // mistaken for its successor.
    static ZQPasswordInputWindow* visiblePrompt()
    {
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* prompt = qobject_cast<ZQPasswordInputWindow*>(widget); prompt && prompt->isVisible())
                    return prompt;
        }
        return nullptr;
    }
    // Asks for the active field on each call and keeps no pointer to it, so the keys go to
    // whichever field the control is using at that moment.
    static void type(ZQPasswordInputWindow* prompt, const QString& text)
    {
        QTest::keyClicks(prompt->secureTextFiled()->activeField(), text);
    }
    // Confirms with Return, as a user would, and then runs pending events so that queued effects
    // of the answer are visible to the next check.
    static void typeAndConfirm(ZQPasswordInputWindow* prompt, const QString& text)
    {
        type(prompt, text);
        QTest::keyClick(prompt->secureTextFiled()->activeField(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Removes prompts that a test left open, since visiblePrompt() in a later test could otherwise
    // pick one of them up. topLevelWidgets() returns a list of its own, so deleting widgets while
    // walking through it does not disturb the loop.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* prompt = qobject_cast<ZQPasswordInputWindow*>(widget))
                delete prompt;
    }

    FixtureFolder folder;
};

// Follows one prompt through a failed and a successful attempt, once for each cipher, to show that
// the password is tried on the file itself and that the callback stays quiet until it fits.
TEST_F(PasswordPromptTest, OpenPasswordIsTriedOnTheFileAndOnlyTheRightOneAnswers)
{
    // qpdf-made files: user and owner password, AES-256 and RC4.
    struct Case {
        const char* name;
        int bits;
        std::vector<std::string> extra;
    };
    const std::vector<Case> cases = {{"aes256.pdf", 256, {}}, {"rc4.pdf", 128, {"--use-aes=n"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = encrypted(c.name, "user", "owner", c.bits, c.extra);
        std::optional<PromptAnswer> answer;
        // A QPointer turns null if the prompt is deleted, which the last check of this loop relies
        // on: after the answer the window may be either gone or merely hidden.
        QPointer<ZQPasswordInputWindow> prompt = ZQPasswordInputWindow::openWindowWithWindow(
            nullptr, 1, file, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
        // The open password is asked for by name, the file's name standing in the sentence.
        EXPECT_EQ(prompt->windowTitle(), "Open Password");
        EXPECT_EQ(prompt->titleLabel()->text(), "Open Password");
        EXPECT_EQ(prompt->despLabel()->text(),
                  QStringLiteral("\"%1\" is password protected. Please enter the password below to open it.").arg(c.name));
        EXPECT_TRUE(prompt->confirmButton()->isEnabled());  // Return at once tries the empty password

        typeAndConfirm(prompt, "wrong");
        EXPECT_FALSE(answer);
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->isVisible());
        // isHidden() reads the label's own flag, so the result does not depend on whether the
        // window around it is on screen.
        EXPECT_FALSE(prompt->passwordErrorLabel()->isHidden());
        EXPECT_EQ(prompt->passwordErrorLabel()->text(), "Incorrect password. Please try again.");
        // The rejected text is removed, so the next attempt starts from an empty field. Without
        // that, the letters typed below would be added to "wrong".
        EXPECT_TRUE(prompt->secureTextFiled()->stringValue().isEmpty());
        // Confirm stays enabled although the field is empty again. Emptying the field with the
        // clear button has the opposite effect, as ClearButtonEmptiesTheFieldAndDisablesConfirm
        // shows.
        EXPECT_TRUE(prompt->confirmButton()->isEnabled());

        // The next character hides the error line again.
        type(prompt, "u");
        EXPECT_TRUE(prompt->passwordErrorLabel()->isHidden());
        // Completes the "u" typed above to "user", so the two pieces together make the right
        // password.
        typeAndConfirm(prompt, "ser");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultSuccess);
        EXPECT_EQ(answer->password, "user");
        EXPECT_TRUE(!prompt || !prompt->isVisible());
    }
}

// An owner prompt must not be satisfied by a password that merely opens the file, because the
// caller goes on to rely on owner rights.
TEST_F(PasswordPromptTest, OwnerPromptTakesOnlyTheOwnerPassword)
{
    struct Case {
        const char* label;
        std::string user;
    };
    // Owner-only (opens, restricted) and user + owner (locked): the user password is not enough.
    for (const Case& c : {Case{"owner only", ""}, Case{"user and owner", "user"}}) {
        SCOPED_TRACE(c.label);
        const QString file = encrypted(c.user.empty() ? "owneronly.pdf" : "both.pdf", c.user, "owner", 256,
                                       {"--print=none"});
        std::optional<PromptAnswer> answer;
        QPointer<ZQPasswordInputWindow> prompt = ZQPasswordInputWindow::openWindowWithWindow(
            nullptr, 2, file, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
        // With a user password set, that valid open password is the one to be refused. The
        // owner-only file has none, so an arbitrary wrong word takes its place.
        typeAndConfirm(prompt, c.user.empty() ? "wrong" : "user");
        EXPECT_FALSE(answer);
        EXPECT_FALSE(prompt->passwordErrorLabel()->isHidden());
        typeAndConfirm(prompt, "owner");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultSuccess);
        EXPECT_EQ(answer->password, "owner");
    }
}

// Covers prompts opened on files that do not need them. If the file already opens with
// restrictions, or has no protection at all for an owner prompt, confirming does nothing: no
// answer and no error. An open prompt on an unprotected file does show the error line.
TEST_F(PasswordPromptTest, NothingToTryLeavesThePromptAsItIsAndAnUnprotectedFileHasNoPassword)
{
    const QString restricted = encrypted("restricted.pdf", "", "owner", 256, {"--print=none"});
    const QString plain = pdf();
    struct Case {
        const char* label;
        QString file;
        int type;
        bool errorShown;
    };
    const std::vector<Case> cases = {
        {"open prompt on a file that opens", restricted, 1, false},
        {"owner prompt on an unprotected file", plain, 2, false},
        {"open prompt on an unprotected file", plain, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool answered = false;
        QPointer<ZQPasswordInputWindow> prompt = ZQPasswordInputWindow::openWindowWithWindow(
            nullptr, c.type, c.file, [&](int, const QString&) { answered = true; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
        typeAndConfirm(prompt, "anything");
        EXPECT_FALSE(answered);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_EQ(!prompt->passwordErrorLabel()->isHidden(), c.errorShown);
        prompt->close();
        // The callback refers to a local variable of this pass, so the prompt is deleted before
        // that variable goes out of scope. If closing has already deleted it, the pointer is null
        // and the delete has no effect.
        delete prompt.data();
    }
}

// Cancelling has to report an empty but non-null string, and the text typed so far must not reach
// the caller.
TEST_F(PasswordPromptTest, CancelAnswersOneWithAnEmptyString)
{
    const QString file = encrypted("locked.pdf", "user", "owner", 256);
    std::optional<PromptAnswer> answer;
    QPointer<ZQPasswordInputWindow> prompt = ZQPasswordInputWindow::openWindowWithWindow(
        nullptr, 1, file, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
    type(prompt, "typed");
    prompt->cancelButton()->click();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultCancel);
    // isEmpty() is true for a null QString as well, so this check is what tells the two apart.
    EXPECT_FALSE(answer->password.isNull());
    EXPECT_TRUE(answer->password.isEmpty());
}

TEST_F(PasswordPromptTest, ClearButtonEmptiesTheFieldAndDisablesConfirm)
{
    const QString file = encrypted("locked.pdf", "user", "owner", 256);
    QPointer<ZQPasswordInputWindow> prompt =
        ZQPasswordInputWindow::openWindowWithWindow(nullptr, 1, file, [](int, const QString&) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
    type(prompt, "abc");
    // The button sits in a container that is shown and hidden with it, so the container is what
    // gets checked. isVisibleTo() asks whether it would show inside the prompt, whatever the state
    // of the prompt's own window.
    EXPECT_TRUE(prompt->clearButton()->parentWidget()->isVisibleTo(prompt));
    prompt->clearButtonAction();
    EXPECT_TRUE(prompt->secureTextFiled()->stringValue().isEmpty());
    // An emptied field disables confirming, whereas a newly opened prompt allows it with an empty
    // field. The rule follows the editing, not just the content.
    EXPECT_FALSE(prompt->confirmButton()->isEnabled());
    EXPECT_FALSE(prompt->clearButton()->parentWidget()->isVisibleTo(prompt));
}

// The prompt's Cancel and Open are text-only design buttons in the component library's
// secondary and primary looks; a mouse click on what the user sees answers.
TEST_F(PasswordPromptTest, CancelAndOpenAreDesignButtons)
{
    // The looks come from the theme the app loads at launch.
    ComponentLibrary::shared()->parserExcel(QString());
    const QString file = encrypted("locked.pdf", "user", "owner", 256);
    std::optional<PromptAnswer> answer;
    QPointer<ZQPasswordInputWindow> prompt = ZQPasswordInputWindow::openWindowWithWindow(
        nullptr, 1, file, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
    struct Case {
        ZQDesignButton* design;
        const char* text;
        componentButtonType look;
    };
    // Pairs each button with its expected text and look, so both pass through the same checks and
    // differ only in the colour key.
    const Case cases[] = {{prompt->cancelDesignButton(), "Cancel", componentButtonType::secondary},
                          {prompt->confirmDesignButton(), "Open", componentButtonType::primary}};
    ComponentLibrary* library = ComponentLibrary::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(c.design);
        EXPECT_EQ(c.design->buttonType, DesignButtonType::type0);
        EXPECT_EQ(c.design->shownLayout(), c.design->textButtonBox);
        EXPECT_EQ(c.design->textButtonlabel->text(), c.text);
        // The view fills its container, whatever the container's size.
        QWidget* view = c.design->view();
        EXPECT_EQ(view->geometry(), view->parentWidget()->rect());
        EXPECT_GT(view->width(), 0);
        // The expected colour is looked up in the library by the key for the button's look, not
        // written out here, so a changed theme colour does not break the test.
        EXPECT_EQ(c.design->background[size_t(ZQDesignTokenState::normal)],
                  library->getComponentColorFromKey(ComponentButtonKeys::getFillColorKey(int(c.look), 0, false)));
    }
    // Emptied, the field disables Open and its look turns to the disabled one.
    type(prompt, "abc");
    prompt->clearButtonAction();
    ZQDesignButton* open = prompt->confirmDesignButton();
    EXPECT_FALSE(prompt->confirmButton()->isEnabled());
    EXPECT_EQ(open->state(), ZQDesignTokenState::disabled);
    // Checks the colour the label is really painted with. The state alone could change without the
    // text being recoloured.
    EXPECT_EQ(open->textButtonlabel->palette().color(QPalette::WindowText),
              open->textColor[size_t(ZQDesignTokenState::disabled)]);
    // Typing enables the button again, which has to happen before the click: a disabled button
    // ignores the mouse and no answer would come.
    type(prompt, "user");
    EXPECT_EQ(open->state(), ZQDesignTokenState::normal);
    QTest::mouseClick(open->button(), Qt::LeftButton);
    // Waits for up to three seconds, so the test also holds if the answer arrives some time after
    // the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
    EXPECT_EQ(answer->password, "user");
}

// With owner rights required, the user password is only a first step: the file opens, and a second
// prompt asks for the owner password. The callback is called once the rights suffice, so the
// caller never sees the password from the step between.
TEST_F(PasswordPromptTest, NeedOwnerAsksASecondTimeAndAnswersTheOwnerPassword)
{
    const QString file = encrypted("locked.pdf", "user", "owner", 256, {"--print=none"});
    std::optional<PromptAnswer> answer;
    ZQPasswordInputWindow::openWindowWithWindow(
        nullptr, file, true, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
    ZQPasswordInputWindow* first = visiblePrompt();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type(), ZQPasswordInputWindowType::open);
    typeAndConfirm(first, "user");
    EXPECT_FALSE(answer);  // the user password gives no owner rights: a second prompt
    ZQPasswordInputWindow* second = visiblePrompt();
    ASSERT_TRUE(second);
    // Makes sure that this is a new window and not the first one still standing there with its
    // type changed.
    ASSERT_NE(second, first);
    EXPECT_EQ(second->type(), ZQPasswordInputWindowType::owner);
    typeAndConfirm(second, "owner");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultSuccess);
    EXPECT_EQ(answer->password, "owner");

    // The owner password at the first prompt answers at once; a restricted file that opens is
    // asked its owner password straight away.
    answer.reset();
    // The answer was cleared beforehand, so a value found after this call can only come from this
    // second run.
    ZQPasswordInputWindow::openWindowWithWindow(
        nullptr, file, true, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
    first = visiblePrompt();
    ASSERT_TRUE(first);
    typeAndConfirm(first, "owner");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->password, "owner");

    // Without a user password there is nothing to ask for opening, so the open step is skipped.
    // The prompt is left unanswered here and TearDown() deletes it.
    const QString opens = encrypted("opens.pdf", "", "owner", 256, {"--print=none"});
    ZQPasswordInputWindow::openWindowWithWindow(nullptr, opens, true, [](int, const QString&) {});
    first = visiblePrompt();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type(), ZQPasswordInputWindowType::owner);
}

TEST_F(PasswordPromptTest, AWrongPasswordKeepsEveryLineReadableAtAnyWidth)
{
    // The long name makes the sentence that quotes it wrap over several lines at small widths. The
    // file is not encrypted, which is enough here: an open prompt on such a file shows its error
    // line for whatever is typed.
    const QString file = QString::fromStdString(folder.makePdf("a quarterly report with a rather long name.pdf").string());
    ZQPasswordInputWindow* prompt = ZQPasswordInputWindow::openWindowWithWindow(nullptr, 1, file, [](int, const QString&) {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
    typeAndConfirm(prompt, "wrong");
    ASSERT_TRUE(prompt->isVisible());
    ASSERT_FALSE(prompt->passwordErrorLabel()->isHidden());

    for (const int width : {prompt->minimumWidth(), 320, 900}) {
        // The width is raised to the minimum where 320 would fall below it, and the height is held
        // at its minimum, the tightest case for wrapped text.
        prompt->resize(std::max(width, prompt->minimumWidth()), prompt->minimumHeight());
        QCoreApplication::processEvents();
        // Delivers what is still queued after the resize, such as layout requests, so that the
        // labels are measured at their final geometry.
        QApplication::sendPostedEvents();
        for (const QLabel* label : {prompt->despLabel(), prompt->passwordErrorLabel()}) {
            EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
            EXPECT_TRUE(showsAllOfItsText(*label, *prompt)) << "at width " << prompt->width();
        }
    }
}

// Saving without a password must be all or nothing: either the file on disk is decrypted and
// valid, or it stays exactly as it was.
TEST_F(PasswordPromptTest, RemovingThePasswordWritesAnOpenFileAndAFailureLeavesTheOriginal)
{
    const QString file = encrypted("locked.pdf", "user", "owner", 256);
    {
        // The document lives in a block of its own, so it is released before qpdf examines the
        // file it was saved to.
        const auto document = TPDFDocument::createWithURL(file);
        ASSERT_TRUE(document->unlockWithPassword("owner"));
        ASSERT_TRUE(ZQPasswordInputWindow::saveDocumentForRemovePassword(*document));
    }
    // A separate tool judges the result, so an error shared by this application's reader and
    // writer cannot hide. The second run checks the structure of the file as well as the missing
    // encryption.
    const auto shown = orlo::test::runTool({"qpdf", "--show-encryption", file.toStdString()});
    EXPECT_NE(shown.output.find("File is not encrypted"), std::string::npos) << shown.output;
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", file.toStdString()}).exitCode, 0);

    // A write that fails part way (a full disk) leaves the file byte for byte as it was.
    const QString again = encrypted("again.pdf", "user", "owner", 256);
    QFile original(again);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    // Closed here and opened again after the failed save, so that the second read sees whatever
    // then stands at that path and not an already opened file.
    original.close();
    const auto document = TPDFDocument::createWithURL(again);
    ASSERT_TRUE(document->unlockWithPassword("owner"));
    // Starts as true, so the false expected below can only come from the save itself.
    bool written = true;
    {
        // The limit lasts for this block only. Without the block it would still be in force for
        // the rest of the test.
        orlo::test::FileSizeLimit full(64);
        written = ZQPasswordInputWindow::saveDocumentForRemovePassword(*document);
    }
    EXPECT_FALSE(written);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

// The check first tries what the caller already knows, and prompts only if that does not give the
// rights asked for. Granted at once, the callback runs before the function returns; otherwise it
// waits for the prompt.
TEST_F(PasswordPromptTest, PermissionCheckGrantsAtOnceOnlyWhenTheRightsSuffice)
{
    struct Case {
        const char* label;
        std::string user;     // qpdf's user password; none: no encryption
        bool encrypt;
        int type;             // 1 open, 2 owner
        const char* known;    // the password the caller already has
        bool promptOpens;
    };
    // The same known password can be enough or not, depending on the type: "user" grants opening
    // but leads to a prompt for owner rights. A wrong known password brings up the prompt without
    // reporting a failure.
    const Case cases[] = {
        {"unencrypted, owner rights asked", "", false, 2, "", false},
        {"opened with the user password, open asked", "user", true, 1, "user", false},
        {"opened with the user password, owner asked", "user", true, 2, "user", true},
        {"known owner password", "user", true, 2, "owner", false},
        {"a wrong known password counts as none", "user", true, 1, "wrong", true},
        {"restricted file that opens, owner asked", "", true, 2, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = c.encrypt ? encrypted("checked.pdf", c.user, "owner", 256, {"--modify=none"}) : pdf();
        std::optional<PromptAnswer> answer;
        // The check reports a plain bool, which is stored as 2 for granted and 1 for denied so
        // that PromptAnswer can be reused. These numbers are local to the test and are not the
        // prompt's own result codes.
        checkDocumentPermission(file, c.type, QString::fromLatin1(c.known), nullptr,
                                [&](bool granted, const QString& password) { answer = PromptAnswer{granted ? 2 : 1, password}; });
        if (!c.promptOpens) {
            ASSERT_TRUE(answer);  // before the check returns
            EXPECT_EQ(answer->result, 2);
            // A granted request hands back the known password, and an unencrypted file gives none.
            // QString treats null and empty as equal here, so this does not settle which of the
            // two is returned.
            EXPECT_EQ(answer->password, c.encrypt ? QString::fromLatin1(c.known) : QString());
            // Besides looking for a prompt, this runs the event loop for a while, so a prompt that
            // was merely queued would be found too.
            EXPECT_FALSE(visiblePrompt());
            continue;
        }
        EXPECT_FALSE(answer);
        QPointer<ZQPasswordInputWindow> prompt = visiblePrompt();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(int(prompt->type()), c.type);
        typeAndConfirm(prompt, c.type == 2 ? "owner" : "user");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, 2);
        EXPECT_EQ(answer->password, c.type == 2 ? "owner" : "user");
        // The name checked.pdf is used again in the next pass, so this prompt and its reference to
        // the pass's answer have to go first.
        delete prompt.data();
    }
}

// Sets two outcomes apart: a file that cannot be found leads to no callback at all, while a
// cancelled prompt does call back, with a denial.
TEST_F(PasswordPromptTest, PermissionCheckIsSilentForAMissingFileAndCancelDeniesWithAnEmptyString)
{
    bool called = false;
    // Neither a path without a file nor an empty path brings up a prompt or a callback. A caller
    // must therefore not wait for an answer unless it knows that the file exists.
    checkDocumentPermission(QString::fromStdString((folder.path() / "absent.pdf").string()), 1, QString(), nullptr, [&](bool, const QString&) { called = true; });
    checkDocumentPermission(QString(), 1, QString(), nullptr, [&](bool, const QString&) { called = true; });
    EXPECT_FALSE(visiblePrompt());
    EXPECT_FALSE(called);

    const QString file = encrypted("locked.pdf", "user", "owner", 256);
    std::optional<PromptAnswer> answer;
    checkDocumentPermission(file, 1, QString(), nullptr,
                            [&](bool granted, const QString& password) { answer = PromptAnswer{granted ? 2 : 1, password}; });
    ZQPasswordInputWindow* prompt = visiblePrompt();
    ASSERT_TRUE(prompt);
    type(prompt, "typed");
    prompt->cancelButton()->click();
    ASSERT_TRUE(answer);
    // The 1 stands for a denial, as set by the callback above.
    EXPECT_EQ(answer->result, 1);
    EXPECT_FALSE(answer->password.isNull());
    EXPECT_TRUE(answer->password.isEmpty());
}

namespace {
// Returns the first line edit on screen, as the view may hold others that are hidden. isVisible()
// needs every ancestor to be shown too, so the sheet must be exposed first or the result is null.
QLineEdit* shownPasswordField(ComponentPasswordView* view)
{
    for (QLineEdit* field : view->findChildren<QLineEdit*>())
        if (field->isVisible())
            return field;
    return nullptr;
}
}  // namespace

// The sheet answers by the same rules as the prompt but treats a wrong password differently: it
// leaves the typed text in place. The test also follows the sheet to its deletion.
TEST_F(PasswordPromptTest, EntrySheetChecksThePasswordOnTheFileBeforeItAnswers)
{
    QWidget parent;
    parent.resize(500, 400);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QString restricted = encrypted("report.pdf", "", "owner", 256, {"--print=none"});
    std::optional<PromptAnswer> answer;
    QPointer<ZQPasswordInputWindowController> sheet = ZQPasswordInputWindowController::openWindowWithWindow(
        &parent, 2, restricted, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
    EXPECT_EQ(sheet->despLabel()->text(),
              "\"report.pdf\" has a permission password. Please enter it below to lift its restrictions.");
    EXPECT_EQ(sheet->titleLabel()->text(), "Permission Password");
    // Unlock starts enabled with the field empty; a character typed and deleted disables it.
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    QLineEdit* field = shownPasswordField(sheet->passwordInputView());
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "x");
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    // Back to an empty field, yet now Unlock is disabled, because the state is updated by edits
    // and not when the sheet opens.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());

    // A wrong owner password: the error line, the sheet and the text stay.
    QTest::keyClicks(field, "wrong");
    sheet->confirmButton()->click();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(sheet->passwordErrorLabel()->isHidden());
    EXPECT_EQ(field->text(), "wrong");
    // Needed because the rejected text is kept. Without clearing, the next attempt would try
    // "wrongowner".
    field->clear();
    QTest::keyClicks(field, "owner");
    EXPECT_TRUE(sheet->passwordErrorLabel()->isHidden());
    sheet->confirmButton()->click();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultSuccess);
    EXPECT_EQ(answer->password, "owner");
    EXPECT_FALSE(sheet->window()->isVisible());
    // A deleteLater() is not carried out by merely processing events at this level, so the
    // deferred deletions are sent explicitly. The QPointer then turns null and proves that the
    // sheet was deleted and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

// Unlock is pressed with nothing typed. On a locked file the empty password is tried and refused,
// so the error shows; on a file that opens by itself nothing happens. In both cases the sheet
// stays open and can still be cancelled.
TEST_F(PasswordPromptTest, EntrySheetTriesTheEmptyPasswordDoesNothingWithoutOneAndCancels)
{
    QWidget parent;
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    struct Case {
        const char* label;
        std::string user;
        bool errorShown;  // Unlock right after opening, the field empty
    };
    for (const Case& c : {Case{"locked: the empty password is wrong", "user", true},
                          Case{"opens without an open password: nothing to do", "", false}}) {
        SCOPED_TRACE(c.label);
        const QString file = encrypted("sheet.pdf", c.user, "owner", 256, {"--print=none"});
        std::optional<PromptAnswer> answer;
        QPointer<ZQPasswordInputWindowController> sheet = ZQPasswordInputWindowController::openWindowWithWindow(
            &parent, 1, file, [&](int result, const QString& password) { answer = PromptAnswer{result, password}; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
        sheet->confirmButton()->click();
        EXPECT_FALSE(answer);
        EXPECT_EQ(!sheet->passwordErrorLabel()->isHidden(), c.errorShown);
        EXPECT_TRUE(sheet->window()->isVisible());
        // Typed only so that Cancel has something to discard; the empty answer below shows that
        // none of it is passed on.
        QTest::keyClicks(shownPasswordField(sheet->passwordInputView()), "typed");
        sheet->cancelButton()->click();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, ZQPasswordInputWindow::kResultCancel);
        EXPECT_FALSE(answer->password.isNull());
        EXPECT_TRUE(answer->password.isEmpty());
        // Run in each pass, so the cancelled sheet is gone before the next one opens on the same
        // parent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(sheet);
    }
}
