/*
 * Makes changes to a small PDF the way a user would, by clicks, keys and commands, then saves and
 * inspects the written file with tools outside the application. The main test runs a table of
 * cases: each opens a fresh copy of the same two-page document, applies its change, passes through
 * shared checks on the edited mark, undo and saving, and ends in its own check of the file. Two
 * further tests cover a form reset with no form to reset, and the names used for recovery and
 * recent files after Save As.
 */
#include "MarkModeTestSupport.h"

#include "annotations/defaults/CAnnotationType.h"
#include "editors/TPDFTextFieldView.h"
#include "inputs/ComponentInput.h"
#include "pages/ZQMarkEditModes.h"
#include "pages/ZQMarkPropertyPanels.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"
#include "search/ZQNSearchHanddler.h"
#include "search/ZQSearchReplaceWindowController.h"
#include "security/ZQInfoDescriptionView.h"
#include "security/ZQInfoWindowController.h"
#include "widgets/ZQNSearchReplaceRows.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QWindow>

#include <cstdlib>
#include <set>

using namespace savingtest;

// Named: the unity build puts the other saving tests' helpers beside these.
namespace changessaved {

// The words pdftotext finds in the saved file; "-" sends them to standard output instead of a file
// beside it.
std::string text(const QString& file)
{
    return orlo::test::runTool({"pdftotext", file.toStdString(), "-"}).output;
}

// The file rewritten by qpdf with its streams uncompressed and no object streams. Without that, a
// search for "/Subtype /Ink" or "/V (Bert)" could miss an object packed inside compressed data.
std::string dump(const QString& file)
{
    return orlo::test::runTool({"qpdf", "--qdf", "--object-streams=disable", file.toStdString(), "-"}).output;
}

// Output that is not a number gives 0, which matches none of the expected page counts, so a failed
// tool run fails the case.
int pageCount(const QString& file)
{
    return std::atoi(orlo::test::runTool({"qpdf", "--show-npages", file.toStdString()}).output.c_str());
}

// Helvetica is one of the standard PDF fonts, so the fixture needs no embedded font file.
const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// /Length is taken from the content itself, so the text may be changed freely. The line break
// before endstream is not part of the count.
std::string contentStream(const std::string& content)
{
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// The 20 by 20 box is the size of the check box's rectangle, [400 100 420 120], so the mark is
// drawn unscaled.
std::string formStream(const std::string& content)
{
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length " + std::to_string(content.size()) +
           " >>\nstream\n" + content + "\nendstream";
}

// A page of words in three cases and a form of a filled text field and a check box left off; a
// second page of one line; a title.
std::string wordsAndForm()
{
    // References follow the order of this list, counted from 1: page one is 3, the font 5, the
    // text field 6, the check box 7 with its looks 8 and 9, page two 10 and the title's dictionary
    // 12. An object added in the middle shifts the later numbers and every reference to them. The
    // text field holds Anna with an empty default, which is what a reset must go back to.
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 7 0 R] /DA (/Helv 0 Tf 0 g)"
        " /DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R"
        " /Annots [6 0 R 7 0 R] >>",
        contentStream("BT /F1 18 Tf 72 700 Td (Environment matters) Tj ET BT /F1 18 Tf 72 500 Td (the environment) Tj ET"
               " BT /F1 18 Tf 72 300 Td (ENVIRONMENT LAST) Tj ET"),
        kFont,
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /DV () /Rect [100 100 300 120] /P 3 0 R /F 4"
        " /DA (/Helv 12 Tf 0 g) >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [400 100 420 120] /P 3 0 R /F 4"
        " /MK << >> /AP << /N << /Yes 8 0 R /Off 9 0 R >> >> >>",
        formStream("0 g 4 4 12 12 re f"),
        formStream(" "),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 11 0 R >>",
        contentStream("BT /F1 18 Tf 72 700 Td (Second page) Tj ET"),
        "<< /Title (Still waters) >>",
    }, " /Info 12 0 R");
}

// Fixture for these tests: it opens the sample document at a known scale and position and offers
// the user gestures the cases share. The helpers are public because the cases are plain lambdas
// that receive the fixture as an argument, not members of it.
class ChangesAreSavedTest : public MarkModeTest {
public:
    void SetUp() override
    {
        MarkModeTest::SetUp();
        // Automatic saving is off, so the file changes on disk only through the save or command
        // under test. The last test turns it on again for itself.
        store().setValue(QStringLiteral("settingsAutoSaveFileKey"), false);
    }
protected:
    // Writes the sample under the given name and opens it. The result is null if no tab opens, so
    // callers check it before use.
    std::shared_ptr<ZQMainViewController> openFixture(const std::string& name)
    {
        fixtures.writeFile(name, wordsAndForm());
        const auto tab = openShown(path(name));
        // The whole first page in the window, for the clicks on it.
        if (TPDFListView* view = tab ? tab->listView() : nullptr) {
            // Automatic scaling goes off first so that the fixed scale holds. At 0.5 the 792 point
            // page is 396 high, and the view then goes to its top.
            view->setAutoScales(false);
            view->setScaleFactor(0.5);
            view->goToRect(QRectF(0, 700, 10, 10), view->document()->pageAtIndex(0), false);
            waitFor(20);
        }
        return tab;
    }
public:
    using MarkModeTest::bar;
    using MarkModeTest::choosePages;
    using MarkModeTest::openModeBy;
    using MarkModeTest::press;
    // The tool a user picks in the toolbar.
    static void choose(ZQMainViewController& tab, ZQPDFToolsMode mode, ZQPDFSubToolMode tool)
    {
        // Both modes are set before the last call, which passes them on to the view.
        tab.viewManager()->setToolMode(mode);
        tab.viewManager()->setSubToolMode(tool);
        tab.updatePDFViewAnnotationMode();
    }
    // A click at a point of the first page, delivered as the window system delivers a real
    // pointer's: an open pop-up takes it.
    static void clickThroughWindow(ZQMainViewController& tab, const QPointF& onPage)
    {
        // Equal ends make the drag below a press and a release with no move between, which is a
        // click.
        dragThroughWindow(tab, onPage, onPage);
    }
    // Presses, moves and releases at points given in page coordinates of the first page. It
    // returns nothing because ASSERT_TRUE can only leave a void function, so a failure here does
    // not stop the calling case by itself.
    static void dragThroughWindow(ZQMainViewController& tab, const QPointF& from, const QPointF& to)
    {
        TPDFListView* view = tab.listView();
        QWindow* window = view->window()->windowHandle();
        ASSERT_TRUE(window);
        // With a pop-up open the activation is skipped: giving the main window the focus could
        // close the very pop-up the click is meant to meet.
        if (!QApplication::activePopupWidget()) {
            view->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        // Goes from page to view, from there to the screen and back into the window, since the
        // events are sent to the window and not to the view. It also flips the axis, as page
        // points count upwards from the bottom.
        const auto at = [&](const QPointF& onPage) {
            const QPointF inView = view->convertPointFromPage(onPage, view->document()->pageAtIndex(0));
            return window->mapFromGlobal(view->mapToGlobal(inView.toPoint()));
        };
        // The drag goes in eight equal moves so that the tool sees a path and not a jump. From
        // (350, 650) to (450, 580) each move is 12.5 across and 8.75 down, and the eighth lands on
        // the end point itself.
        QTest::mousePress(window, Qt::LeftButton, {}, at(from));
        if (from != to)
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(window, at(from + (to - from) * step / 8));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(to));
        QCoreApplication::processEvents();
    }
    // The find window of the tab in its replace mode, searched for `key`.
    ZQSearchReplaceWindowController* replaceWindow(ZQMainViewController& tab, const QString& key, const QString& with)
    {
        // The type and the view are set before the window is shown, because the handler is what
        // tells it to open for replacing and where to search.
        auto handdler = ZQNSearchHanddler::create();
        handdler->type = ZQNBotaSearchType::replace;
        handdler->pdfView = tab.listView();
        tab.showSearchPopWindowWithHander(handdler);
        ZQSearchReplaceWindowController* window = tab.searchReplaceWinC();
        if (!window)
            return nullptr;
        // setText does not emit textEdited, which a QLineEdit sends only for a user's typing, so
        // the signal is sent by hand for those who listen to it.
        const auto type = [](ComponentInput& input, const QString& value) {
            input.inputField->setText(value);
            emit input.inputField->textEdited(value);
        };
        type(*window->searchItemView()->input_, key);
        window->searchButtonClick();
        // The search may take a while, so up to 5 seconds are allowed for a first match. The
        // replacement is typed only after that. A search without matches is recorded as a failure,
        // yet the window is still returned.
        EXPECT_TRUE(waitUntil([&] { return window->handdler->resultCount > 0; }, 5000));
        type(*window->replaceItemView()->input_, with);
        return window;
    }
};

// One row of the table: how the change is made in an open tab, and how it is recognised in the
// saved file. The two share nothing but the file, so a change that lives only in memory cannot
// pass.
struct ChangeCase {
    const char* name;
    std::function<void(ChangesAreSavedTest&, ZQMainViewController&)> change;
    // What the saved file shows of the change, judged by outside tools.
    std::function<void(const QString& saved)> check;
    // The command writes the file itself when it ends (the properties sheet's Done).
    bool savesItself = false;
};

// A markup tool's drag on the first page, from one page point to another, and the annotation's
// subtype the saved file shows.
ChangeCase dragged(const char* name, ZQPDFSubToolMode tool, QPointF from, QPointF to, const char* subtype)
{
    // The lambdas run after this function has returned, so they copy what they use. Only the
    // pointers of name and subtype are copied, hence both must be string literals. The highlight
    // goes from (74, 506) to (200, 506), just above the baseline at 500 of "the environment",
    // which begins at x 72.
    return {name,
            [=](ChangesAreSavedTest& test, ZQMainViewController& tab) {
                test.choose(tab, ZQPDFToolsMode::markup, tool);
                test.dragThroughWindow(tab, from, to);
            },
            [=](const QString& saved) { EXPECT_NE(dump(saved).find(subtype), std::string::npos) << subtype; }};
}

// Takes each case through the same path: open, change, check that the tab knows of it, save, check
// the file. The title case leaves that path early because its command saves by itself.
TEST_F(ChangesAreSavedTest, EveryChangeMarksTheTabIsAnUndoStepAndIsSaved)
{
    const std::vector<ChangeCase> cases = {
        {"a sticky note placed with the Note tool and its text typed in its editor",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             test.choose(tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::note);
             test.clickThroughWindow(tab, QPointF(300, 300));
             // The editor is a pop-up that takes the pointer, as it does for the user.
             ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 3000));
             // Keys go to the text edit inside the pop-up, not to the pop-up, which would not type
             // them.
             QWidget* editor = QApplication::activePopupWidget()->findChild<QTextEdit*>();
             ASSERT_TRUE(editor);
             QTest::keyClicks(editor, QStringLiteral("breathe here"));
             // A click on the page beside it closes it.
             test.clickThroughWindow(tab, QPointF(100, 600));
             // The next step must not start while the editor is up, since it would take the
             // pointer from the page.
             ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 3000));
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_NE(objects.find("/Subtype /Text"), std::string::npos);
             EXPECT_NE(objects.find("(breathe here)"), std::string::npos);
         }},
        {"replace all, keeping each match's case",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             ZQSearchReplaceWindowController* window =
                 test.replaceWindow(tab, QStringLiteral("environment"), QStringLiteral("ecosystem"));
             ASSERT_TRUE(window);
             window->_replaceAllAction();
             ASSERT_TRUE(waitUntil([&] { return !window->isReplacing(); }, 10000));
         },
         [](const QString& saved) {
             const std::string words = text(saved);
             // The page has the word as "Environment", "environment" and "ENVIRONMENT", and each
             // must come back in its own case. "matters" and "LAST" stand beside the matches and
             // show that the neighbouring words survived.
             for (const char* word : {"Ecosystem", "the ecosystem", "ECOSYSTEM", "matters", "LAST"})
                 EXPECT_NE(words.find(word), std::string::npos) << word << " in " << words;
             // Leaving off the first letter lets one search catch both "Environment" and
             // "environment"; the capitals need their own.
             EXPECT_EQ(words.find("nvironment"), std::string::npos) << words;
             EXPECT_EQ(words.find("NVIRONMENT"), std::string::npos) << words;
         }},
        {"reset form",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             // Answers yes in place of the confirmation dialog, which would otherwise wait for a
             // user.
             tab.listView()->setConfirmPresenter([](const QString&) { return true; });
             tab.resetForm();
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_EQ(objects.find("/V (Anna)"), std::string::npos) << "the old value is gone";
         }},
        {"a page turned",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) { tab.rotateRightWithPageIndex(0, tab.listView()); },
         [](const QString& saved) { EXPECT_EQ(rotationOf(saved), 90); }},
        {"a text field typed into",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             // The middle of the text field's rectangle, [100 100 300 120]. The line edit appears
             // over the page after the click, so it is waited for before typing.
             test.clickThroughWindow(tab, QPointF(200, 110));
             TPDFListView* view = tab.listView();
             ASSERT_TRUE(waitUntil([&] { return view->textWidgetField() != nullptr; }, 3000));
             QLineEdit* line = view->textWidgetField()->textField();
             // Selecting all first makes the typing replace Anna; otherwise the two names could
             // end up joined.
             QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(line, QStringLiteral("Bert"));
             // Leaving the field: a click on the page beside it.
             test.clickThroughWindow(tab, QPointF(300, 600));
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_NE(objects.find("/V (Bert)"), std::string::npos);
             EXPECT_EQ(objects.find("/V (Anna)"), std::string::npos);
         }},
        {"a check box ticked",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) { test.clickThroughWindow(tab, QPointF(410, 110)); },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             // The field's value and the appearance shown are stored apart and both start as /Off.
             // With only one of them changed, the box would hold one answer and show another.
             EXPECT_NE(objects.find("/V /Yes"), std::string::npos) << objects;
             EXPECT_NE(objects.find("/AS /Yes"), std::string::npos);
         }},
        dragged("a highlight dragged over words with the Highlight tool", ZQPDFSubToolMode::highlight, {74, 506},
                {200, 506}, "/Subtype /Highlight"),
        dragged("a rectangle dragged out with the Rectangle tool", ZQPDFSubToolMode::rectangle, {350, 650}, {450, 580},
                "/Subtype /Square"),
        dragged("a line drawn with the Pen", ZQPDFSubToolMode::pen, {350, 450}, {450, 400}, "/Subtype /Ink"),
        {"a text box placed with the Text tool and typed into",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             test.choose(tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::text);
             test.clickThroughWindow(tab, QPointF(350, 420));
             // The keys go to whichever widget has the focus, so the test waits until that is a
             // text edit.
             ASSERT_TRUE(waitUntil([] { return qobject_cast<QTextEdit*>(QApplication::focusWidget()) != nullptr; }, 3000));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("calm"));
             // The tool is put away before the click beside the box, so that this click ends the
             // typing and does not place a second box.
             test.choose(tab, ZQPDFToolsMode::markup, ZQPDFSubToolMode::none);
             test.clickThroughWindow(tab, QPointF(300, 200));
         },
         [](const QString& saved) {
             const std::string objects = dump(saved);
             EXPECT_NE(objects.find("/Subtype /FreeText"), std::string::npos);
             EXPECT_NE(objects.find("calm"), std::string::npos);
         }},
        {"a watermark applied",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             auto* mode = test.openModeBy<ZQWatermarkController>(tab, QStringLiteral("showWatermarkWindow"));
             ASSERT_TRUE(mode);
             mode->propertyController()->textAreaView()->setPlainText(QStringLiteral("DRAFTMARK"));
             // The text is set from code, so the panel is told to reload before the watermark is
             // applied.
             mode->propertyController()->reloadData();
             test.choosePages(tab, 1);
             test.press(test.bar(tab)->applyButton());
             // Applying must also end the mode. Were it still open, the save that follows would
             // run in the middle of it.
             EXPECT_FALSE(tab.markEditMode());
         },
         [](const QString& saved) { EXPECT_NE(text(saved).find("DRAFTMARK"), std::string::npos); }},
        {"text typed into the page's words in content editing",
         [](ChangesAreSavedTest& test, ZQMainViewController& tab) {
             TPDFListView* view = tab.listView();
             tab.viewManager()->setToolMode(ZQPDFToolsMode::edit);
             tab.toolbarToolModeChanged();
             // Content editing is not ready at once, and a click made earlier would not land in
             // the editor.
             ASSERT_TRUE(waitUntil([&] { return view->isEditing(); }, 10000));
             // The first click picks the paragraph, the second, no double click, puts the caret in it.
             test.clickThroughWindow(tab, QPointF(110, 706));
             // A second press within the double-click interval would count as a double click; 50
             // ms are added as a margin.
             waitFor(QApplication::doubleClickInterval() + 50);
             test.clickThroughWindow(tab, QPointF(110, 706));
             ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }, 3000));
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zq"));
             // Still in the mode: its undo is the typing's own, and Save writes what is typed.
         },
         [](const QString& saved) { EXPECT_NE(text(saved).find("Zq"), std::string::npos) << text(saved); }},
        {"the title changed in the document's properties",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             tab.showFileInfo();
             ZQInfoWindowController& sheet = ZQInfoWindowController::shared();
             ASSERT_TRUE(sheet.isWindowLoaded() && sheet.descriptionView);
             ComponentInput* title = sheet.descriptionView->titleValueInput;
             // Assigning the property is not typing, so the change is reported by hand on the next
             // line. Otherwise the sheet would not be told of the new title when Done is pressed.
             title->properties()->text = QStringLiteral("Calm waters");
             sheet.descriptionView->componentInputDidChanged(title);
             sheet.continueButtonAction();
             QCoreApplication::processEvents();
         },
         [](const QString& saved) {
             EXPECT_NE(orlo::test::runTool({"pdfinfo", saved.toStdString()}).output.find("Calm waters"), std::string::npos);
         },
         true},
        {"a page inserted in the page organiser",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             tab.enterPageEditMode();
             ASSERT_TRUE(tab.pageEditViewController());
             // The sample has two pages, so one insertion must give three.
             tab.pageEditViewController()->insertBlankPage(1, QSizeF(300, 400));
             tab.exitPageEditMode();
         },
         [](const QString& saved) { EXPECT_EQ(pageCount(saved), 3); }},
        {"a page deleted in the page organiser",
         [](ChangesAreSavedTest&, ZQMainViewController& tab) {
             tab.enterPageEditMode();
             ASSERT_TRUE(tab.pageEditViewController());
             // Page indexes count from 0, so {1} is the second page. The check looks for its words
             // as well as the count, as removing the first page would also leave one.
             tab.pageEditViewController()->deletePages(std::set<int64_t>{1});
             tab.exitPageEditMode();
         },
         [](const QString& saved) {
             EXPECT_EQ(pageCount(saved), 1);
             EXPECT_EQ(text(saved).find("Second page"), std::string::npos);
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the table gives every case a file of its own, so no change carries over
        // to the next. The subtraction needs c to be a reference into the vector; a copy would
        // have an unrelated address.
        const std::string name = "change-" + std::to_string(&c - cases.data()) + ".pdf";
        const auto tab = openFixture(name);
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        // Taken before the change, so that the comparison after saving proves the file on disk was
        // written again.
        const QByteArray before = checksum(document->fileURL());
        c.change(*this, *tab);
        // Lets events queued by the change run before the document's state is read.
        waitFor(50);
        // The command has already written the file, so the expectations turn round: no edited mark
        // and no question on closing, but new bytes on disk. No further save is made here, as it
        // would hide a command that had not saved.
        if (c.savesItself) {
            EXPECT_FALSE(document->isDocumentEdited());
            EXPECT_FALSE(tab->needSaveDocument()) << "nothing is left to ask about";
            EXPECT_NE(checksum(document->fileURL()), before);
            EXPECT_TRUE(orlo::test::qpdfCheck(document->fileURL().toStdString()));
            c.check(document->fileURL());
            document->close();
            continue;
        }
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(tab->needSaveDocument()) << "closing would ask";
        EXPECT_TRUE(document->title().startsWith("*")) << document->title().toStdString();
        // Typing in content editing has an undo of its own in the view, not in the document's
        // manager, so either one counts.
        EXPECT_TRUE(document->undoManager().canUndo() || tab->listView()->canEditTextUndo());
        document->saveDocument();
        // A save that failed would leave its message among the prompts, so the list must be empty
        // before the file is judged.
        EXPECT_TRUE(prompts->errors.isEmpty());
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_NE(checksum(document->fileURL()), before);
        // The structure is checked before the content: a damaged file might still contain the text
        // a case looks for.
        EXPECT_TRUE(orlo::test::qpdfCheck(document->fileURL().toStdString()));
        c.check(document->fileURL());
        document->close();
    }
}

// Reset Form on a file without a form changes nothing: it asks nothing, and a save leaves the
// file's bytes alone.
TEST_F(ChangesAreSavedTest, ResetFormWithoutAFormAsksNothingAndChangesNothing)
{
    const QString file = makePdf("no-form.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    const QByteArray before = checksum(file);
    int asked = 0;
    // Counts the question and then answers yes, so a reset that asks by mistake would also go
    // ahead and show in the checks below.
    tab->listView()->setConfirmPresenter([&](const QString&) { return ++asked, true; });
    EXPECT_FALSE(tab->listView()->hasFormFields());
    tab->resetForm();
    waitFor(20);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    EXPECT_FALSE(tab->myDocument()->undoManager().canUndo());
    // Saving an unedited document must not rewrite it. Even a rewrite with the same content would
    // normally change the checksum.
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_EQ(checksum(file), before);
}

// After Save As the document is the new file's: a recovery copy written later is recorded under
// the new name, and Open Recent lists the new name first.
TEST_F(ChangesAreSavedTest, AfterSaveAsTheRecoveryCopyAndOpenRecentFollowTheNewName)
{
    const QString first = makePdf("cropA.pdf", 2);
    const auto tab = openShown(first);
    ASSERT_TRUE(tab);
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    edit(*tab);
    const QString second = QFileInfo(path("cropB.pdf")).absoluteFilePath();
    // The answer to the file panel is queued before Save As is called, since the command asks for
    // it while it runs.
    panels->panels.push_back(orlo::SavePanelResult{second, ZQMainDocument::kPDFType});
    document->saveDocumentAs();
    ASSERT_EQ(document->fileURL(), second);
    EXPECT_EQ(orlo::DocumentController::shared().recentDocumentURLs().value(0), second);

    // Turns on what SetUp turned off, and only now, so that the Save As above ran without
    // automatic saving.
    store().setValue(QStringLiteral("settingsAutoSaveFileKey"), true);
    manager().autoSaveDidEndAction = true;
    // The page is turned directly and not by a command, so the tab has to be told of the edit on
    // the next line. The timer's action is then called by hand to avoid waiting for it.
    tab->document()->pageAtIndex(1)->setRotation(180);
    tab->recordIsPDFDocumentEdited();
    tab->autoSaveTimerAction();
    const QString folder = manager().autoSaveFolder();
    // The copy takes the base name of the current file: cropB.pdf gives cropB_recovered.pdf. A
    // copy named after cropA would mean the old name was still in use.
    EXPECT_TRUE(QFileInfo::exists(folder + "/cropB_recovered.pdf"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/cropA_recovered.pdf"));
    QFile index(manager().indexPath());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray recorded = index.readAll();
    // The index must hold the full path of the new file and not that of the first. With the old
    // path, a recovery would be tied to a document the user had left behind.
    EXPECT_TRUE(recorded.contains(second.toUtf8())) << recorded.toStdString();
    EXPECT_FALSE(recorded.contains(QFileInfo(first).absoluteFilePath().toUtf8())) << recorded.toStdString();
    // The save below waits for the automatic one to end, so that the two do not overlap and the
    // copy is complete before it is expected to go.
    EXPECT_TRUE(waitUntil([] { return !manager().isSaving; }, 3000));

    // Saved again, the copy goes: nothing is left to recover.
    document->saveDocument();
    EXPECT_FALSE(QFileInfo::exists(folder + "/cropB_recovered.pdf"));
}

}  // namespace changessaved
