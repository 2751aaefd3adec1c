/*
 * Drives the prompts through real Qt dialogs: a test asks a question, finds the visible dialog
 * among the application's widgets, operates it from code and checks what the callback heard.
 * Asking returns before the user has answered, so answers are caught in optionals that stay empty
 * until the dialog closes; a nested optional tells "not answered yet" from "answered with none".
 * The print tests go through the document's own runPrintPanel, whose returned widget is the panel
 * or, when printing is forbidden, a password prompt. Closed dialogs are destroyed by sending the
 * pending DeferredDelete events by hand, since a test body does not return to an event loop.
 */
#include "DocumentTestSupport.h"

#include "document/ZQMainDocumentKind.h"
#include "print/ZQPrintAccessoryController.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>

using namespace doctest;

namespace {

// Finds the first visible top-level widget that is a T or derives from it, or null. Hidden widgets
// are passed over, so a dialog that is closed but not yet destroyed is not taken for the current
// one. The list has no promised order, so a test should have one dialog of the type on screen when
// it calls this.
template <class T>
T* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class WidgetPromptsTest : public DocumentShellTest {
protected:
    // The kind given here is what turns a file type such as kRTFType into the filter text and
    // extension the save panel shows.
    ZQWidgetDocumentPrompts widgets{std::make_shared<ZQMainDocumentKind>()};
};

TEST_F(WidgetPromptsTest, TheCloseQuestionIsASheetOfTheDocumentsWindowAndReturnsAtOnce)
{
    const auto window = TestWindowController::make(true);
    windows.push_back(window);
    // The window is listed before the document is opened, and the question is later expected to
    // have this window as its parent.
    ZQBrowserWindowList::shared().add(window);
    const auto document = open(makePdf("sheet.pdf"));
    ASSERT_TRUE(document);

    // Pairs the standard button that is clicked with the choice the callback must receive for it.
    struct Case {
        QMessageBox::StandardButton button;
        orlo::SaveChoice choice;
    };
    for (const Case& c : {Case{QMessageBox::Save, orlo::SaveChoice::Save},
                          Case{QMessageBox::Discard, orlo::SaveChoice::DontSave},
                          Case{QMessageBox::Cancel, orlo::SaveChoice::Cancel}}) {
        std::optional<orlo::SaveChoice> answer;
        // The callback writes to a local of this loop turn, so the box has to be answered before
        // the turn ends.
        widgets.askToSave(*document, [&](orlo::SaveChoice choice) { answer = choice; });
        EXPECT_FALSE(answer.has_value()) << "nothing waits for the user";
        QMessageBox* box = openDialog<QMessageBox>();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->parentWidget(), window->window());
        // Window modality blocks the document's window and leaves the application's other windows
        // usable.
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(box->text().contains("sheet.pdf"));
        box->button(c.button)->click();
        // The click runs the callback before it returns, so the answer can be read without
        // processing events.
        EXPECT_EQ(answer, std::optional<orlo::SaveChoice>(c.choice));
        // Destroys the closed box before the next turn asks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, AlertsAnswerTheIndexOfTheButtonAndPanelsTheirPath)
{
    std::optional<int> chosen;
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = QStringLiteral("m");
    alert.buttons = {QStringLiteral("First"), QStringLiteral("Second")};
    widgets.runAlert(nullptr, alert, [&](int index) { chosen = index; });
    QMessageBox* box = openDialog<QMessageBox>();
    ASSERT_TRUE(box);
    // The button is found by its text because buttons() does not promise the order in which they
    // were added. The answer is still the index in alert.buttons, so "Second" gives 1.
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Second")
            button->click();
    EXPECT_EQ(chosen, std::optional<int>(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto document = ZQMainDocument::create();
    // The outer optional tells whether the callback ran and the inner one holds the panel's
    // answer. After a cancel the outer one is set and the inner one is empty.
    std::optional<std::optional<orlo::SavePanelResult>> result;
    orlo::SavePanelRequest request;
    request.fileTypes = {ZQMainDocument::kRTFType};
    request.nameFieldValue = "x.rtf";
    request.title = QStringLiteral("Export");
    widgets.runSavePanel(*document, request, [&](std::optional<orlo::SavePanelResult> r) { result = r; });
    QFileDialog* panel = openDialog<QFileDialog>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->nameFilters(), QStringList{"RTF (*.rtf)"}) << "the document's kind names the extension";
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Export")) << "the request's title, not Save As";
    panel->reject();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value()) << "a cancelled panel answers none";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A question dismissed with no button chosen answers its cancel button, whichever road closed
// it: Escape, its close, or the reject a quit gives every open dialog. Without one it answers
// the first button, as an alert that only tells does.
TEST_F(WidgetPromptsTest, ADismissedAlertAnswersItsCancelButton)
{
    // cancelButton and answer are both indexes into the alert's buttons, where Yes is 0 and No is
    // 1; dismiss closes the box without choosing a button.
    struct Case {
        const char* name;
        std::optional<int> cancelButton;
        std::function<void(QMessageBox&)> dismiss;
        int answer;
    };
    // With No as cancel button, all three ways of closing give 1. Without a cancel button the
    // reject gives 0, the first button. A QMessageBox that has no escape button ignores Escape and
    // its close, while reject() still ends it.
    const Case cases[] = {
        {"quit", 1, [](QMessageBox& box) { box.reject(); }, 1},
        {"escape", 1, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 1},
        {"close", 1, [](QMessageBox& box) { box.close(); }, 1},
        {"quit, no cancel button", std::nullopt, [](QMessageBox& box) { box.reject(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::AlertRequest alert;
        alert.message = QStringLiteral("Remember Password?");
        alert.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
        alert.cancelButton = c.cancelButton;
        std::optional<int> chosen;
        widgets.runAlert(nullptr, alert, [&](int index) { chosen = index; });
        // The guarded pointer becomes null if dismissing destroys the box, which the clean-up
        // below relies on.
        QPointer<QMessageBox> box = openDialog<QMessageBox>();
        ASSERT_TRUE(box);
        c.dismiss(*box);
        EXPECT_EQ(chosen, std::optional<int>(c.answer));
        // A box that the dismissal left open would be found by openDialog in the next turn, so it
        // is closed here whatever happened.
        if (box)
            box->done(QDialog::Rejected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, ASavePanelCarriesItsCheckBoxAndTellsWhetherItWasTicked)
{
    // Cuts the file name off the path to get the folder: sections 0 to -2 of "/a/b/existing.pdf"
    // are "/a/b".
    const QString folder = makePdf("existing.pdf").section('/', 0, -2);
    for (const bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        orlo::FilePanelRequest request;
        // The name field takes a full path here, and the same path must come back as the chosen
        // one.
        request.nameFieldValue = folder + "/new.pdf";
        request.accessoryCheckBoxTitle = "Open the document after saving";
        std::optional<bool> ticked;
        std::optional<std::optional<QString>> chosen;
        // The state of the check box has its own callback, which runs before the path is
        // delivered, so a caller can use the tick while handling the path.
        request.accessoryAnswer = [&](bool on) {
            EXPECT_FALSE(chosen.has_value()) << "the box is told first";
            ticked = on;
        };
        widgets.runFileSavePanel(request, [&](std::optional<QString> path) { chosen = path; });
        QFileDialog* panel = openDialog<QFileDialog>();
        ASSERT_TRUE(panel);
        auto* box = panel->findChild<QCheckBox*>("accessoryCheckBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Open the document after saving");
        EXPECT_FALSE(box->isChecked()) << "unticked at first";
        box->setChecked(tick);
        // QFileDialog makes accept() protected, while in QDialog it is public. The call is
        // virtual, so the file dialog's own checks still run.
        static_cast<QDialog*>(panel)->accept();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, std::optional<QString>(folder + "/new.pdf"));
        EXPECT_EQ(ticked, std::optional<bool>(tick));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, ASavePanelOffersEachExtensionAsAFileTypeAndTellsTheOneChosen)
{
    const QString folder = makePdf("existing.pdf").section('/', 0, -2);
    // The index picks the same entry in the filter list and in allowedExtensions: 0 is xfdf and 1
    // is fdf.
    for (const int chosenType : {0, 1}) {
        SCOPED_TRACE(chosenType);
        orlo::FilePanelRequest request;
        // The name carries no extension, so the type told can only come from the selected filter.
        request.nameFieldValue = folder + "/notes";
        request.allowedExtensions = {"xfdf", "fdf"};
        std::optional<QString> told;
        std::optional<std::optional<QString>> chosen;
        request.extensionAnswer = [&](const QString& extension) {
            EXPECT_FALSE(chosen.has_value()) << "the type is told first";
            told = extension;
        };
        widgets.runFileSavePanel(request, [&](std::optional<QString> path) { chosen = path; });
        QFileDialog* panel = openDialog<QFileDialog>();
        ASSERT_TRUE(panel);
        // Each extension gets a filter of its own, in the order of the request and with its name
        // in capitals.
        EXPECT_EQ(panel->nameFilters(), (QStringList{"XFDF (*.xfdf)", "FDF (*.fdf)"}));
        panel->selectNameFilter(panel->nameFilters().at(chosenType));
        static_cast<QDialog*>(panel)->accept();
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(told, std::optional<QString>(request.allowedExtensions.at(chosenType)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, ASavePanelShowsTheCallersAccessoryView)
{
    orlo::FilePanelRequest request;
    QPointer<QWidget> made;
    // The maker is handed the panel and returns its widget, both as untyped pointers. Giving the
    // label the panel as parent makes the panel its owner, so it is destroyed with it.
    request.accessoryView = [&](void* panel) -> void* {
        made = new QLabel(QStringLiteral("accessory"), static_cast<QWidget*>(panel));
        made->setObjectName(QStringLiteral("callersAccessory"));
        return made.data();
    };
    std::optional<std::optional<QString>> chosen;
    widgets.runFileSavePanel(request, [&](std::optional<QString> path) { chosen = path; });
    QFileDialog* panel = openDialog<QFileDialog>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("callersAccessory")), made.data());
    // Foreign widgets can only be placed in Qt's own file dialog, so a native one must be ruled
    // out when there is an accessory.
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    static_cast<QDialog*>(panel)->reject();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_FALSE(chosen->has_value());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(made) << "the view goes with its panel";
}

// A panel opens in the folder asked for, a save panel with its name and a folder panel alike; a
// folder typed into the name field is the one chosen, and the caller hears it once the panel is
// off the screen.
TEST_F(WidgetPromptsTest, PanelsOpenInTheFolderAskedForAndAnswerOnceClosed)
{
    const QString folder = makePdf("existing.pdf").section('/', 0, -2);
    // The folder is made beforehand because a folder panel accepts a typed path only if it exists.
    ASSERT_TRUE(QDir(folder).mkpath("typed/out"));
    const QString typed = folder + "/typed/out";
    // The first turn runs the save panel, the second the folder panel.
    for (const bool folders : {false, true}) {
        SCOPED_TRACE(folders);
        orlo::FilePanelRequest request;
        request.directory = folder;
        request.chooseDirectories = folders;
        request.nameFieldValue = folders ? QString() : QStringLiteral("copy.pdf");
        // Declared before the callback, which captures it by reference, and filled in once the
        // panel is on screen. By the time the panel is answered the callback can therefore ask
        // whether it is still visible.
        QPointer<QFileDialog> panel;
        std::optional<std::optional<QStringList>> chosen;
        bool shownWhenTold = false;
        const auto tell = [&](std::optional<QStringList> files) {
            chosen = files;
            shownWhenTold = panel && panel->isVisible();
        };
        if (folders)
            widgets.runOpenPanel(request, tell);
        else
            widgets.runFileSavePanel(request, [&](std::optional<QString> path) {
                // Wraps the single path in a list of one, so that both kinds of panel share the
                // checks below; a cancel stays none.
                tell(path ? std::optional<QStringList>(QStringList{*path}) : std::nullopt);
            });
        panel = openDialog<QFileDialog>();
        ASSERT_TRUE(panel);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QFileInfo(panel->directory().absolutePath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        // This is the object name Qt's own file dialog gives its name field, so the lookup fails
        // on a native panel.
        auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        if (folders) {
            // Keyboard focus takes effect only in an active window, so the test waits for
            // activation before it sets the focus and types.
            panel->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
            name->setFocus();
            // Selecting everything lets the typed path replace what the field already holds.
            name->selectAll();
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            EXPECT_EQ(name->text(), "copy.pdf");
            static_cast<QDialog*>(panel.data())->accept();
        }
        ASSERT_TRUE(chosen.has_value());
        ASSERT_TRUE(chosen->has_value());
        ASSERT_EQ((*chosen)->size(), 1) << (*chosen)->join("|").toStdString();
        // cleanPath evens out a trailing or doubled slash, which does not change the folder meant.
        EXPECT_EQ(QDir::cleanPath((*chosen)->first()), folders ? typed : folder + "/copy.pdf");
        EXPECT_FALSE(shownWhenTold);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WidgetPromptsTest, ThePrintPanelIsASheetWhileItIsUp)
{
    const auto document = open(makePdf("print.pdf", 2));
    ASSERT_TRUE(document);
    // The panel is returned while it is still open, so the sheet state can be checked both before
    // and after it is dismissed.
    QWidget* panel = document->runPrintPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(document->hasSheet());
    static_cast<QDialog*>(panel)->reject();
    EXPECT_FALSE(document->hasSheet());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WidgetPromptsTest, ThePrintPanelCarriesTheRotationAndScalingOptions)
{
    const auto document = open(makePdf("options.pdf", 2));
    ASSERT_TRUE(document);
    QWidget* panel = document->runPrintPanel();
    ASSERT_TRUE(panel);
    auto* options = panel->findChild<ZQPrintAccessoryController*>();
    ASSERT_TRUE(options);
    // The starting state is rotation off and mode 1, which is Scale Each Page.
    EXPECT_FALSE(options->autoRotate());
    EXPECT_EQ(options->printScalingMode(), 1);
    struct Case {
        const char* button;
        int64_t mode;
        QString summary;
    };
    // The modes do not follow the order of the buttons: they run 0, 2, 1. Mode 1 is also the
    // starting mode, so its button comes last, when its click has a change to make.
    const Case cases[] = {
        {"actualSizeButton", 0, "Page Auto Scaling: None"},
        {"scaleDownLargePagesButton", 2, "Page Auto Scaling: Only Scale Down Large Pages"},
        {"scaleEachPageButton", 1, "Page Auto Scaling: Scale Each Page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = options->findChild<QAbstractButton*>(c.button);
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(options->printScalingMode(), c.mode);
        // Item 1 of the summary is the scaling and item 0 the rotation. value() gives an empty
        // string when the item is missing, so a short list fails the comparison and does not stop
        // the program.
        EXPECT_EQ(options->localizedSummaryItems().value(1), c.summary);
        // Counts the checked radio buttons to prove that choosing one releases the others.
        int on = 0;
        for (QAbstractButton* other : options->findChildren<QRadioButton*>())
            on += other->isChecked();
        EXPECT_EQ(on, 1) << "one scaling is chosen";
    }
    EXPECT_EQ(options->localizedSummaryItems().value(0), "Page Auto Rotation: Off");
    options->findChild<QAbstractButton*>("autorotatePageButton")->click();
    EXPECT_TRUE(options->autoRotate());
    EXPECT_EQ(options->localizedSummaryItems().value(0), "Page Auto Rotation: On");
    static_cast<QDialog*>(panel)->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WidgetPromptsTest, ADocumentThatForbidsPrintingAsksForTheOwnerPasswordFirst)
{
    // The user password is empty, so the file opens without a question, while its permissions
    // forbid printing until the owner password is given.
    const QString noPrint = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("np.pdf"), "noprint.pdf", "", "owner", 256, {"--print=none"}).string());
    const auto document = open(noPrint);
    ASSERT_TRUE(document);
    // The same call that returns a print panel elsewhere returns the password prompt here; the
    // cast gives null if any other widget came back.
    auto* prompt = qobject_cast<ZQPasswordInputWindow*>(document->runPrintPanel());
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(document->hasSheet()) << "no print panel before the password";
    // Replaces the text, confirms, and then processes events so that work queued by the click is
    // done before the checks.
    const auto tryPassword = [prompt](const QString& text) {
        prompt->secureTextFiled()->activeField()->clear();
        prompt->secureTextFiled()->activeField()->setText(text);
        prompt->confirmButton()->click();
        QCoreApplication::processEvents();
    };
    tryPassword("guess");
    EXPECT_TRUE(prompt->isVisible()) << "a wrong password asks again";
    EXPECT_FALSE(document->hasSheet());
    tryPassword("owner");
    EXPECT_TRUE(document->hasSheet()) << "the print panel follows the owner password";
    // runPrintPanel returned the prompt, so the print panel that follows has to be looked for
    // among the widgets. Counting also shows that the right password opened one panel and not two.
    int panels = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* panel = qobject_cast<QPrintDialog*>(widget); panel && panel->isVisible()) {
            ++panels;
            panel->reject();
        }
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(document->hasSheet());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
