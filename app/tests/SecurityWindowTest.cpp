/*
 * Drives the password panel with clicks and keystrokes, then runs the qpdf tool on the files its
 * settings produce. Input travels from the check boxes and fields into the view's
 * ZQSecureEncryptModel; writeOptions() turns that model into a map of write options, and
 * writeProtectedCopy() uses the map to write an encrypted copy beside or apart from the source.
 * The panel tests stop at the model or the map, while the file tests fill a model by hand and let
 * qpdf judge the result. A last test covers the separate removal sheet, whose buttons report
 * through actions that the caller sets.
 */
#include "security/ZQRemovePasswordView.h"
#include "security/ZQRemovePasswordWindowController.h"
#include "security/ZQSecureEncryptModel.h"
#include "security/ZQSecurityContentView.h"
#include "security/ZQSecurityView.h"
#include "security/ZQSecurityWindowController.h"

#include "document/TPDFDocument.h"
#include "support/FixtureFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

class SecurityWindowTest : public ::testing::Test {
protected:
    // Sends real key events, so the field's own signals update the model and the button. A
    // disabled field ignores them, which is why the tests click the matching check box before they
    // type. The text is added to what the field already holds.
    static void type(QLineEdit* field, const QString& text) { QTest::keyClicks(field, text); }
    static std::string showEncryption(const QString& path, const std::string& password)
    {
        // Only the output is returned and the exit code is dropped, so a failed run shows up as
        // expected text that is not found. An empty password still passes "--password=".
        return runTool({"qpdf", "--show-encryption", "--password=" + password, path.toStdString()}).output;
    }
    FixtureFolder folder;
    ZQSecurityView view;
    // Must stay declared after view: members are initialised in declaration order, and this one
    // dereferences a pointer obtained from view.
    ZQSecurityContentView& panel = *view.securityContentView();
};

TEST_F(SecurityWindowTest, AFreshPanelOffersNothingUntilAPasswordIsOn)
{
    EXPECT_FALSE(panel.openPwdCheckBox()->isChecked());
    EXPECT_FALSE(panel.openPasswordView()->isEnabled());
    EXPECT_FALSE(panel.ownerPasswordView()->isEnabled());
    EXPECT_FALSE(panel.ownerSelect()->isEnabled());
    EXPECT_EQ(panel.ownerSelect()->currentText(), "Read-only");
    EXPECT_FALSE(panel.notPrintCheckBox()->isEnabled());
    EXPECT_FALSE(panel.notPrintCheckBox()->isChecked());
    EXPECT_EQ(panel.openTagLabel()->text(), "This document can be opened without a password.");
    EXPECT_EQ(panel.ownerTagLabel()->text(), "This document can be edited without a password.");
    EXPECT_FALSE(view.doneButton()->isEnabled());

    // The permission password brings the printing and copying boxes, checked, and the select.
    panel.ownerPwdCheckBox()->click();
    EXPECT_TRUE(panel.notPrintCheckBox()->isEnabled());
    EXPECT_TRUE(panel.notPrintCheckBox()->isChecked());
    EXPECT_TRUE(panel.notCopyCheckBox()->isChecked());
    EXPECT_TRUE(panel.ownerSelect()->isEnabled());
    EXPECT_EQ(panel.ownerTagLabel()->text(), "Editing this document requires a password due to restricted permissions.");

    // Unchecking a box empties its field and the stored password.
    type(panel.ownerPasswordView(), "secret");
    // The model follows each keystroke; the done button plays no part in storing the password.
    EXPECT_EQ(view.model()->ownerPassword, "secret");
    panel.ownerPwdCheckBox()->click();
    EXPECT_TRUE(panel.ownerPasswordView()->text().isEmpty());
    EXPECT_TRUE(view.model()->ownerPassword.isEmpty());
}

TEST_F(SecurityWindowTest, EncryptIsLiveOnlyWhenEveryPasswordThatIsOnIsFilled)
{
    panel.openPwdCheckBox()->click();
    EXPECT_FALSE(view.doneButton()->isEnabled());
    type(panel.openPasswordView(), "o");
    EXPECT_TRUE(view.doneButton()->isEnabled());
    // Turning on a second password whose field is empty takes the button away again, although the
    // first one is still filled. The state is worked out over both passwords, not just the one
    // last touched.
    panel.ownerPwdCheckBox()->click();
    EXPECT_FALSE(view.doneButton()->isEnabled());
    type(panel.ownerPasswordView(), "p");
    EXPECT_TRUE(view.doneButton()->isEnabled());
    panel.openPwdCheckBox()->click();  // off: the permission password alone
    EXPECT_TRUE(view.doneButton()->isEnabled());
}

TEST_F(SecurityWindowTest, EqualPasswordsAreRefusedWithAnAlert)
{
    QStringList alerts;
    int done = 0;
    // Both outcomes are captured: a refusal adds its message to the list, and an accepted click
    // raises the counter. Exactly one of them should react to each click.
    view.showAlert = [&](ZQSecurityView*, const QString& message) { alerts << message; };
    view.doneAction = [&](ZQSecurityView*, const ZQSecureEncryptModel&, const ZQSecurityView::Files&) { ++done; };
    panel.openPwdCheckBox()->click();
    panel.ownerPwdCheckBox()->click();
    type(panel.openPasswordView(), "same");
    type(panel.ownerPasswordView(), "same");
    view.doneButton()->click();
    EXPECT_EQ(done, 0);
    // Has to be an ASSERT, since the next line indexes the list.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("The Open and Owner passwords cannot be the same."));
    // The keystroke is added to the text already there, so the owner password becomes "same2" and
    // now differs from "same".
    type(panel.ownerPasswordView(), "2");
    view.doneButton()->click();
    EXPECT_EQ(done, 1);
}

TEST_F(SecurityWindowTest, TheChoicesBecomeTheKitsWriteOptions)
{
    // Without a permission password, no permission key may appear in the map at all. The maps are
    // compared whole, so an extra key fails just as a missing one does.
    ZQSecureEncryptModel openOnly;
    openOnly.openPasswordOn = true;
    openOnly.openPassword = "o";
    EXPECT_EQ(ZQSecurityWindowController::writeOptions(openOnly),
              (QVariantMap{{TPDFDocumentUserPasswordOption, "o"}, {TPDFDocumentEncryptionLevelOption, 2}}));

    // Read-only with printing and copying ticked.
    panel.ownerPwdCheckBox()->click();
    type(panel.ownerPasswordView(), "p");
    EXPECT_EQ(ZQSecurityWindowController::writeOptions(*view.model()),
              (QVariantMap{{TPDFDocumentOwnerPasswordOption, "p"},
                           {TPDFDocumentAllowsPrintingOption, true},
                           {TPDFDocumentAllowsCopyingOption, true},
                           {TPDFDocumentAllowsDocumentChangesOption, false},
                           {TPDFDocumentAllowsDocumentAssemblyOption, false},
                           {TPDFDocumentAllowsFormFieldEntryOption, false},
                           {TPDFDocumentAllowsCommentingOption, false},
                           {TPDFDocumentEncryptionLevelOption, 2}}));
    // Despite the accessor's name, a ticked box means that printing is allowed; this click unticks
    // it and the option turns false.
    panel.notPrintCheckBox()->click();
    EXPECT_EQ(ZQSecurityWindowController::writeOptions(*view.model()).value(TPDFDocumentAllowsPrintingOption), false);

    // "Annotate, fill forms" then "Read-only" leaves every allowed change off.
    panel.selectAllowedChanges(3);
    EXPECT_TRUE(view.model()->allowsCommenting);
    EXPECT_TRUE(view.model()->allowsFormFieldEntry);
    // Choice 3 switched on two flags, so going back to 0 has to clear flags set by an earlier
    // choice and not merely leave them alone.
    panel.selectAllowedChanges(0);
    EXPECT_FALSE(view.model()->allowsCommenting || view.model()->allowsFormFieldEntry
                 || view.model()->allowsDocumentAssembly);
}

TEST_F(SecurityWindowTest, EachPermissionChoiceWritesAnAES256CopyThatQpdfReads)
{
    const QString source = QString::fromStdString(folder.makePdf("report.pdf", 2).string());
    const QString out = QString::fromStdString((folder.path() / "out").string());
    ASSERT_TRUE(QDir().mkpath(out));
    struct Case {
        // Index of the permission select, with the same meaning as the argument of
        // selectAllowedChanges().
        int allowedChanges;
        bool print;
        bool copy;
        // Lines of qpdf --show-encryption the copy must show.
        std::vector<std::string> shows;
    };
    const std::vector<Case> cases = {
        {0, true, true, {"print high resolution: allowed", "extract for any purpose: allowed", "modify annotations: not allowed", "modify document assembly: not allowed"}},
        {0, false, false, {"print high resolution: not allowed", "extract for any purpose: not allowed"}},
        {1, true, false, {"modify document assembly: allowed", "modify annotations: not allowed", "extract for any purpose: not allowed"}},
        {2, false, true, {"modify forms: allowed", "modify annotations: not allowed", "modify document assembly: not allowed"}},
        {3, true, true, {"modify annotations: allowed", "modify forms: allowed"}},
    };
    QStringList written;
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: the two Booleans take the low
        // bits and the choice sits above them. {2, false, true} gives 2 * 4 + 0 + 1 = 9, and no
        // two rows share a number.
        SCOPED_TRACE(c.allowedChanges * 4 + c.print * 2 + c.copy);
        ZQSecureEncryptModel model;
        model.openPasswordOn = true;
        model.openPassword = "open";
        model.ownerPasswordOn = true;
        model.ownerPassword = "owner";
        model.printEnabled = model.editEnabled = model.ownerEnabled = true;
        model.printAllowed = c.print;
        // The model's editAllowed carries the copying choice; qpdf reports it as "extract for any
        // purpose".
        model.editAllowed = c.copy;
        // Choice 0 allows no change, 1 only page assembly, 2 only form filling, and 3 form filling
        // together with comments. For 3 the flags become false, true, true, so form filling is
        // tested with >= and the other two with ==.
        model.allowsDocumentAssembly = c.allowedChanges == 1;
        model.allowsFormFieldEntry = c.allowedChanges >= 2;
        model.allowsCommenting = c.allowedChanges == 3;
        const std::optional<QString> copy = ZQSecurityWindowController::writeProtectedCopy(
            source, std::nullopt, out, ZQSecurityWindowController::writeOptions(model));
        // An empty optional means that no copy was written, so stop before it is dereferenced.
        ASSERT_TRUE(copy);
        written << QFileInfo(*copy).fileName();
        const std::string shown = showEncryption(*copy, "open");
        EXPECT_NE(shown.find("AESv3"), std::string::npos) << shown;  // AES-256
        for (const std::string& line : c.shows)
            EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
        // qpdf exits with 0 only when it finds neither errors nor warnings, so this also checks
        // the structure of the copy.
        EXPECT_EQ(runTool({"qpdf", "--check", "--password=open", copy->toStdString()}).exitCode, 0);
        const std::string plain = (folder.path() / "plain.pdf").string();
        // The owner password must open the file as well as the open password does. Each round
        // writes over the same plain.pdf, whose content is not looked at.
        EXPECT_EQ(runTool({"qpdf", "--decrypt", "--password=owner", copy->toStdString(), plain}).exitCode, 0);
        // An open password is set, so the empty password has to be turned down.
        EXPECT_NE(runTool({"qpdf", "--decrypt", "--password=", copy->toStdString(), plain}).exitCode, 0);
    }
    // An existing "_SetPassword" file is never overwritten: each copy has a name of its own.
    EXPECT_EQ(written.first(), "report_SetPassword.pdf");
    // All the copies come from one source and go to one folder. The set drops duplicates, so equal
    // sizes prove that the names are distinct.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), written.size());
    // The source itself must still be unencrypted after all the copies were made.
    EXPECT_FALSE(showEncryption(source, "").find("not encrypted") == std::string::npos);
}

TEST_F(SecurityWindowTest, APermissionPasswordAloneOpensWithoutAPassword)
{
    const QString source = QString::fromStdString(folder.makePdf("a.pdf").string());
    ZQSecureEncryptModel model;
    model.ownerPasswordOn = true;
    model.ownerPassword = "owner";
    model.printEnabled = model.editEnabled = model.ownerEnabled = true;
    model.printAllowed = false;
    const std::optional<QString> copy = ZQSecurityWindowController::writeProtectedCopy(
        source, std::nullopt, QString::fromStdString(folder.path().string()), ZQSecurityWindowController::writeOptions(model));
    ASSERT_TRUE(copy);
    const std::string plain = (folder.path() / "plain.pdf").string();
    // With no open password the empty one serves to open the file, while the printing restriction
    // is still recorded in it, as the next check shows.
    EXPECT_EQ(runTool({"qpdf", "--decrypt", "--password=", copy->toStdString(), plain}).exitCode, 0);
    EXPECT_NE(showEncryption(*copy, "").find("print high resolution: not allowed"), std::string::npos);
    // A folder that is not there writes nothing.
    EXPECT_FALSE(ZQSecurityWindowController::writeProtectedCopy(source, std::nullopt, "/nonexistent/folder",
                                                                 ZQSecurityWindowController::writeOptions(model)));
}

TEST_F(SecurityWindowTest, TheRemovalSheetReportsOnlyTheUsersChoice)
{
    ZQRemovePasswordWindowController controller;
    controller.window();
    ZQRemovePasswordView& sheet = *controller.removePasswordView();
    // isHidden() reports an explicit hide even if the window was never put on screen; isVisible()
    // would then be false for every child and prove nothing.
    EXPECT_TRUE(sheet.batchButton()->isHidden());
    EXPECT_TRUE(sheet.label2()->isHidden());
    EXPECT_TRUE(sheet.label1()->alignment() & Qt::AlignHCenter);
    sheet.decryButton()->click();  // no done action: nothing happens
    int done = 0;
    int cancelled = 0;
    controller.doneAction = [&](ZQRemovePasswordWindowController*) { ++done; };
    // Adds the length of the list instead of counting calls, so the expected 1 also shows that the
    // list held one object and was not empty.
    controller.cancelAction = [&](const QList<QObject*>& list) { cancelled += list.size(); };
    sheet.decryButton()->click();
    sheet.cancelButton()->click();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cancelled, 1);
}
