/*
 * Drives the application's main menu in a test window and checks which items are enabled, which
 * call and usage event a click produces, and what the command changes in the shown tab. Some tests
 * read the calls recorded in `targets`, with `passThrough` set when the command must also take
 * effect. Others call `ZQMenuTargets::setShared(nullptr)` and look at the tab itself. Check marks,
 * titles and visibility are brought up to date by validation, so those tests ask `enabled()` first
 * and read the item afterwards. Settings, the tool runner, the URL opener, PATH and the member
 * record are shared by the whole process, which is why tests that replace them put them back at
 * the end.
 */
#include "MenuTestSupport.h"
#include "AnnotationTestSupport.h"
#include "FormFieldTestSupport.h"

#include "account/NetworkChecker.h"
#include "annotations/TPDFTextAnnotation.h"
#include "account/ZQMemberInfo.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "inputs/ComponentTextField.h"
#include "page/TPDFPage.h"
#include "pages/ZQNPageEditViewController.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "selects/ComponentSelect.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "members/ZQAccountWindows.h"
#include "members/ZQUserInfoVCModel.h"
#include "panels/TPDFListEditAnnotationViewController.h"
#include "pdfview/TPDFListView.h"
#include "text/TPDFSelection.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "preferences/ZQPDFViewManager.h"
#include "platform/UndoManager.h"
#include "shell/ZQOCLanguage.h"
#include "tools/ZQTools.h"
#include "userfeedback/ZQWhatsNewLeftView.h"
#include "userfeedback/ZQWhatsNewWindowController.h"
#include "widgets/base/ZQSheet.h"
#include "widgets/base/ZQTextFieldSheetController.h"
#include "print/ZQPrintLayoutWindow.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"
#include "support/TestNetworkState.h"

#include <set>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace doctest;

namespace {

// One row of an enabling table. Action and tag together pick the item, because one action serves
// several: `menuItemAction_performFindPanelAction:` is on with tag 0 and off with tag 1 for the
// same document.
struct Expectation {
    const char* action;
    int tag;
    bool enabled;
};

// Adds two helpers to the menu fixture: a table check for enabled states and a filtered view of
// the usage log. Both only read, so a test can call them between clicks without changing what
// follows.
class MainMenuTest : public MenuShellTest {
protected:
    // Checks each row with EXPECT rather than ASSERT, so one wrong item does not hide the rows
    // after it. `state` goes into the failure text because the same table may be checked in more
    // than one state, as `usable` is before and after a sheet.
    void expectAll(const std::vector<Expectation>& cases, const char* state)
    {
        for (const Expectation& c : cases)
            EXPECT_EQ(enabled(QString::fromLatin1(c.action), c.tag), c.enabled) << state << ": " << c.action << " tag " << c.tag;
    }
    // The menu's own usage events (opening files records events of its own).
    static QStringList events()
    {
        // Collects the action strings in the order they were logged. The log is not emptied here:
        // a test that compares the list after several clicks has to call `clearEvents()` between
        // them, or earlier actions show up in the result as well.
        QStringList actions;
        for (const ZQEventManager::Event& event : ZQEventManager::shared().events())
            if (event.name == "TopMenu")
                actions.append(event.action);
        return actions;
    }
};

}  // namespace

// The starting state: one window whose only tab is the home tab. Items that act on the application
// or the window are on, and those that need a page, a selection, a file to save or an edit to undo
// are off.
TEST_F(MainMenuTest, HomeTabAloneEnablesOnlyWhatNeedsNoDocument)
{
    // Close is on here because the home tab is the only one, and closing it closes the window.
    // With other tabs beside it the same item is off, which DocumentTabStatesDecideEachItem
    // checks.
    expectAll(
              {
                  {"menuItemAction_Open:", 0, true},
                  {"menuItemAction_NewTab:", 0, true},
                  {"menuItemAction_NewFromClipboard:", 0, true},
                  {"menuItemAction_closeDocument:", 0, true},
                  {"menuItemAction_closeWindow:", 0, true},
                  {"menuItemAction_MergePDFFiles:", 0, true},
                  {"menuItemAction_print:", 0, false},
                  {"menuItemAction_ConvertTo:", 0, false},
                  {"menuItemAction_performFindPanelAction:", 0, false},
                  {"menuItemAction_Zoom:", 3, false},
                  {"menuItemAction_FullScreen:", 0, true},
                  {"menuItemAction_Next:", 0, false},
                  {"menuItemAction_GotoPage:", 0, false},
                  {"menuItemAction_OnlineHelp:", 0, true},
                  {"saveDocument:", 0, false},
                  {"undo:", 0, false},
                  {"terminate:", 0, true},
              },
              "home tab");
}

// Takes one open document through three states: plain, with a sheet on its window, and hidden
// behind the home tab. The plain table is checked again after the sheet ends, so a state that
// stuck would show.
TEST_F(MainMenuTest, DocumentTabStatesDecideEachItem)
{
    // Two pages with the view on the first give Next and Last somewhere to go while Previous and
    // First have nowhere. The table below depends on both the page count and the starting page.
    const auto document = showDocument(makePdf("two.pdf", 2));
    ASSERT_TRUE(document);
    // Kept in a variable because it is checked twice. Save is on though nothing has been edited
    // yet, while Undo is off because there is no edit to take back.
    const std::vector<Expectation> usable = {
        {"menuItemAction_print:", 0, true},
        {"menuItemAction_ConvertTo:", 30, true},
        {"menuItemAction_removePassword:", 0, false},  // not encrypted
        {"menuItemAction_unlockFunction:", 0, false},
        {"menuItemAction_performFindPanelAction:", 0, true},
        {"menuItemAction_performFindPanelAction:", 1, false},  // no find window, no sidebar search
        {"menuItemAction_performFindPanelAction:", 2, false},
        {"menuItemAction_performFindPanelAction:", 3, false},
        {"menuItemAction_searchSelect:", 0, false},  // nothing selected
        {"menuItemAction_closeDocument:", 0, true},
        {"menuItemAction_Zoom:", 3, true},
        {"menuItemAction_Next:", 0, true},
        {"menuItemAction_Previous:", 0, false},  // on the first page
        {"menuItemAction_First:", 0, false},
        {"menuItemAction_Last:", 0, true},
        {"menuItemAction_Back:", 0, false},
        {"menuItemAction_showNextTagPage:", 0, true},
        {"saveDocument:", 0, true},
        {"undo:", 0, false},
    };
    expectAll( usable, "document");

    // A sheet on the document window: every document item waits for it.
    orlo::Sheets::begin(window->window());
    // Full Screen and Close do not wait for the sheet; the three document items do. This is a
    // short table of contrasts, not a repeat of the full one.
    expectAll(
              {{"menuItemAction_print:", 0, false}, {"menuItemAction_Zoom:", 3, false}, {"menuItemAction_Next:", 0, false},
               {"menuItemAction_FullScreen:", 0, true}, {"menuItemAction_closeDocument:", 0, true}},
              "sheet");
    // Ends the sheet on the same window it was begun on. The full table has to hold again
    // afterwards, which shows that the items are judged anew and not left off.
    orlo::Sheets::end(window->window());
    expectAll( usable, "sheet closed");

    // The home tab (index 0) in front of a window with other tabs: Close is off.
    window->browser()->selectTabAtIndex(0);
    EXPECT_FALSE(enabled("menuItemAction_closeDocument:"));
    // Print goes off since the front tab has no document, although another tab still does. Merge
    // stays on because it needs none. The state follows the tab in front, not what the window
    // holds.
    EXPECT_FALSE(enabled("menuItemAction_print:"));
    EXPECT_TRUE(enabled("menuItemAction_MergePDFFiles:"));
}

// A file opened without its password is in front but cannot be used, so it allows less than the
// home tab does: Merge and Full Screen are on there and off here. The test then unlocks the same
// document with the user password and after that with the owner password.
TEST_F(MainMenuTest, LockedAndEncryptedDocuments)
{
    const auto plain = fixtures.makePdf("plain.pdf", 1);
    // The two passwords differ so that the unlocking below can be done in two steps, first "user",
    // then "owner", and the password items checked after each.
    const QString locked = QString::fromStdString(fixtures.encrypt(plain, "locked.pdf", "user", "owner", 256).string());
    const auto document = openInWindow(locked);
    ASSERT_TRUE(document);
    // Precondition for the table. If the file opened unlocked, the items would follow the rules of
    // an ordinary document and the failures would point at the menu instead of the fixture.
    ASSERT_TRUE(document->mainViewControllerObject()->document()->isLocked());
    // Closing the tab or all windows must stay possible, since a locked file would otherwise hold
    // the user. Show in folder is off too, though it needs only the path and not the contents.
    expectAll(
              {{"menuItemAction_MergePDFFiles:", 0, false},
               {"menuItemAction_closeDocument:", 0, true},
               {"menuItemAction_closeAllWindows:", 0, true},
               {"menuItemAction_print:", 0, false},
               {"menuItemAction_showInFinder:", 0, false},
               {"menuItemAction_FullScreen:", 0, false},
               {"menuItemAction_Zoom:", 0, false},
               {"menuItemAction_GotoPage:", 0, false}},
              "locked");

    // The document object is unlocked directly, without a password window. The menu has to notice
    // the change by itself the next time the items are validated.
    const std::shared_ptr<TPDFDocument> pdf = document->mainViewControllerObject()->document();
    // The user password is enough to turn both password items on. For the unencrypted document in
    // DocumentTabStatesDecideEachItem the same two items are off.
    ASSERT_TRUE(pdf->unlockWithPassword("user"));
    EXPECT_TRUE(enabled("menuItemAction_removePassword:"));
    EXPECT_TRUE(enabled("menuItemAction_unlockFunction:"));
    ASSERT_TRUE(pdf->unlockWithPassword("owner"));
    // The checks inside run only when `permissionsStatus()` gives 2 after the owner password.
    // Knowing the owner password does not take the encryption out of the file, so there is still
    // something to remove.
    if (pdf->permissionsStatus() == 2) {
        EXPECT_TRUE(enabled("menuItemAction_removePassword:"));
        EXPECT_TRUE(enabled("menuItemAction_unlockFunction:")) << "the passwords are still in the file";
    }
}

// Walks the whole menu table and looks for rows whose call is listed as missing. Such a row must
// be disabled, and the count at the end also demands that there are none, so a new row without a
// target fails even if it is correctly greyed out.
TEST_F(MainMenuTest, ItemsWithoutATargetYetStayDisabled)
{
    const auto document = showDocument(makePdf("one.pdf"));
    ASSERT_TRUE(document);
    // Takes the recording targets away, so that the answers below come from the application's own
    // state and not from a stand-by that accepts calls.
    ZQMenuTargets::setShared(nullptr);
    int missing = 0;
    for (const ZQMainMenuItem& row : ZQMainMenu::table()) {
        // Rows titled "-" are skipped before their action is looked up; they are not commands to
        // be checked.
        if (QByteArrayView(row.title) == "-")
            continue;
        // Translates action and tag into the name of the call the item would make, the same kind
        // of name `missingCalls()` lists. The tag is part of the question because one action can
        // lead to different calls, as the display modes do.
        const QString call = AppDelegate::menuTargetCall({QString::fromLatin1(row.action), row.tag});
        if (!ZQMenuTargets::missingCalls().contains(call))
            continue;
        // Counted before the check, so the total covers rows that are properly disabled as well as
        // those that are not.
        ++missing;
        EXPECT_FALSE(enabled(QString::fromLatin1(row.action), row.tag)) << row.title;
    }
    EXPECT_EQ(missing, 0) << "every item of the main menu has its target";
    // What exists stays on.
    EXPECT_TRUE(enabled("menuItemAction_print:"));
    // Tag 3 is one of the zoom rows that the command table maps to `selectZoom`. These checks
    // guard against a menu that passes the loop above simply by having everything off.
    EXPECT_TRUE(enabled("menuItemAction_Zoom:", 3));
    EXPECT_TRUE(enabled("menuItemAction_showInFinder:"));
}

// A table test of the wiring from menu item to call, argument and usage event. The recorder takes
// the call, so no window opens and the document stays as it is from one row to the next; only the
// log and the call list have to be emptied between rows.
TEST_F(MainMenuTest, EveryDocumentCommandReachesItsCallWithItsEvent)
{
    const auto document = showDocument(makePdf("three.pdf", 3));
    ASSERT_TRUE(document);
    // What one click must produce. `argument` is compared as text, so `QVariant()` (empty text)
    // means that no argument is passed and differs from 0, which reads "0". A null `event` asks
    // for an empty log, not for an unchecked one.
    struct Case {
        const char* action;
        int tag;
        const char* call;
        QVariant argument;
        const char* event;  // none: no event
    };
    // The argument is often not the tag. Display mode tag 3 passes 2, one less than the tag, while
    // tag 5 makes a different call. The image formats shift by 23: tag 30 passes 7 and tag 37
    // passes 14. The outline pane, tag 1, passes 3. A renumbered menu row must keep the argument,
    // not the tag.
    const std::vector<Case> cases = {
        {"menuItemAction_print:", 0, "printDocument", 0, "FileTab_Print"},
        {"menuItemAction_showInFinder:", 0, "showInFinder", 0, "FileTab_ShowinFinder"},
        {"menuItemAction_property:", 0, "showFileInfo", 0, "FileTab_DocProperties"},
        {"menuItemClick_saveAsFlattenedPDF:", 0, "saveAsFlattenedPDFAction", 0, "FileTab_Flatten"},
        {"menuItemClick_saveAsOtherPDF:", 0, "menuItemClick_saveAsOtherPDF", 0, nullptr},
        {"menuItemAction_extractImages:", 1, "extractAllImages", 1, nullptr},
        {"menuItemAction_addPassword:", 0, "showSecureWindow", 0, "FileTab_Protect_SetPassword"},
        {"menuItemAction_searchPDF:", 0, "searchPDF", 0, "FileTab_Find_Search"},
        {"menuItemAction_performFindPanelAction:", 0, "menuItemAction_performFindPanelAction", 0, "FileTab_Find_Replace"},
        {"menuItemAction_customPrint:", 2, "showBookletPrintWindow", 2, "FileTab_Pagesprint_booklet"},
        {"menuItemAction_ConvertTo:", 0, "showConvertWindow", 0, "FileTab_ToWord"},
        {"menuItemAction_ConvertTo:", 4, "showConvertWindow", 3, "Convert_ToRTF"},
        {"menuItemAction_ConvertTo:", 8, "showConvertWindow", 15, "Convert_ToJson"},
        {"menuItemAction_ConvertTo:", 9, "showConvertWindow", 16, "Convert_ToMarkdown"},
        {"menuItemAction_ConvertTo:", 30, "showConvertWindow", 7, "FileTab_ToImage"},
        {"menuItemAction_ConvertTo:", 37, "showConvertWindow", 14, "FileTab_ToImage"},
        {"menuItemAction_ChangeDisplayMode:", 3, "setDisplayViewMode", 2, nullptr},
        {"menuItemAction_ChangeDisplayMode:", 5, "displayAsBook", QVariant(), nullptr},
        {"menuItemAction_Zoom:", 0, "selectZoom", 0, "View_ZoomtoWidth"},
        {"menuItemAction_Zoom:", 2, "selectZoom", 2, "View_ActualSize"},
        {"menuItemAction_Zoom:", 3, "selectZoom", 3, "View_Zoom"},
        {"menuItemAction_Zoom:", 4, "selectZoom", 4, "View_Zoom"},
        // The view's stored modes run in the menu's order: Normal, Soft, Night, Green.
        {"menuItemAction_Themes:", 2, "setPageBackgroundColor", 2, "View_Theme"},
        {"menuItemAction_Themes:", 3, "setPageBackgroundColor", 3, "View_Theme"},
        {"menuItemAction_Rotate:", 0, "rotateViewLeft", QVariant(), "View_Rotate"},
        {"menuItemAction_Rotate:", 1, "rotateViewRight", QVariant(), "View_Rotate"},
        {"menuItemAction_SplitView:", 0, "reloadPDFSplitInfo", 0, "View_SplitView"},
        {"menuItemAction_BOTAMode:", 1, "toggleOpenLeftSideWithPdfSideBarType", 3, "View_Outline"},
        {"menuItemAction_HighlightLinks:", 0, "toggleLinkHighlight", QVariant(), "View_HighlightLinks"},
        {"menuItemAction_Presentation:", 0, "togglePresentation", QVariant(), "View_Slideshow"},
        {"menuItemAction_Next:", 0, "goToNextPage", QVariant(), nullptr},
        {"menuItemAction_Last:", 0, "goToLastPage", QVariant(), nullptr},
        {"menuItemAction_GotoPage:", 0, "gotoPage", QVariant(), nullptr},
    };
    // Calls and events are emptied before each click, so that every row is judged by what its own
    // click adds.
    for (const Case& c : cases) {
        targets->calls.clear();
        ZQEventManager::shared().clearEvents();
        EXPECT_TRUE(click(QString::fromLatin1(c.action), c.tag)) << c.action << " " << c.tag;
        // An assertion, because the next lines read `first()`, which must not be called on an
        // empty list. A row without a call ends the test here and names the action and tag.
        ASSERT_FALSE(targets->calls.isEmpty()) << c.action << " " << c.tag;
        // Only the first recorded call is compared. The single-call rule is checked elsewhere, for
        // instance by the shortcut tests, which compare the whole list of names.
        EXPECT_EQ(targets->calls.first().name, QString::fromLatin1(c.call)) << c.action << " " << c.tag;
        EXPECT_EQ(targets->calls.first().argument.toString(), c.argument.toString()) << c.action << " " << c.tag;
        // Compares the whole list, so an event logged twice fails just as a missing one does.
        EXPECT_EQ(events(), c.event ? QStringList{QString::fromLatin1(c.event)} : QStringList()) << c.action << " " << c.tag;
        // Goes through the raw log instead of `events()`, which would silently drop other names.
        // After a click the log may hold nothing but "TopMenu" events of type 2.
        for (const ZQEventManager::Event& event : ZQEventManager::shared().events()) {
            EXPECT_EQ(event.name, "TopMenu");
            EXPECT_EQ(event.type, 2);
        }
    }
    // Reset Form is on only where there is a form to reset, and then reaches its call.
    EXPECT_FALSE(enabled("menuItemAction_ResetForm:"));
    // The form opens in front of the first document, so the same item is now judged by a different
    // tab. Both lists are emptied afterwards because opening a file can log events of its own.
    ASSERT_TRUE(showDocument(QString::fromStdString(formtest::makeForm(fixtures, "form.pdf").string())));
    targets->calls.clear();
    ZQEventManager::shared().clearEvents();
    EXPECT_TRUE(click(QStringLiteral("menuItemAction_ResetForm:"), 0));
    ASSERT_FALSE(targets->calls.isEmpty());
    EXPECT_EQ(targets->calls.first().name, QStringLiteral("resetForm"));
    EXPECT_EQ(events(), QStringList{QStringLiteral("View_ResetForm")});
}

// Runs the commands on the real tab and checks their effect: turning the view, automatic scrolling
// and the left pane. The main rule is that turning the view is a matter of display, so page, undo
// stack, edited state and saved file must all stay untouched.
TEST_F(MainMenuTest, ViewCommandsActOnTheShownTab)
{
    const auto document = showDocument(makePdf("three.pdf", 3));
    ASSERT_TRUE(document);
    // Without the recorder the clicks reach the tab, which is what this test observes.
    ZQMenuTargets::setShared(nullptr);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    // Holds the page object so that its own rotation can be compared after each turn of the view.
    const auto page = view->document()->pageAtIndex(0);

    // Rotate turns the view alone: the page keeps its rotation, its cell stands on its side, the
    // document is not edited and saving leaves the file as it was.
    const QString file = document->fileURL();
    // The bytes on disk before any turn, compared again after the save below.
    const QByteArray before = readAll(file);
    // Tells from the cell's shape whether the page stands upright. It works only for a page taller
    // than wide, which the assertion after it establishes before the first turn.
    const auto upright = [&] {
        const QRectF cell = view->pdfScrollView()->rectForCellAtIndex(0);
        return cell.height() > cell.width();
    };
    ASSERT_TRUE(upright());
    // Tag 1 turns right and tag 0 left, a quarter each time: 0 to 90, to 180, back to 90, back to
    // 0, and then 270. The last step matters most, because a left turn from 0 must wrap to 270 and
    // not give -90.
    for (const auto& [tag, turned] : {std::pair{1, 90}, {1, 180}, {0, 90}, {0, 0}, {0, 270}}) {
        SCOPED_TRACE(testing::Message() << "tag " << tag << " to " << turned);
        ASSERT_TRUE(click("menuItemAction_Rotate:", tag));
        EXPECT_EQ(view->viewRotation(), turned);
        // At 0 and 180 degrees the cell is taller than wide; at 90 and 270 it lies on its side.
        // This shows that the layout has followed the number and not merely stored it.
        EXPECT_EQ(upright(), turned % 180 == 0);
        EXPECT_EQ(page->rotation(), 0);
        // Lets queued work run first, so that an edit mark or undo step posted by the turn would
        // be seen by the three checks that follow.
        QCoreApplication::processEvents();
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(tab->needSaveDocument());
        EXPECT_FALSE(view->undoManager().canUndo());
    }
    // A point of the page lands where the turned cell shows it: the top-left corner of the page
    // is at the bottom-left of a page turned three quarters clockwise.
    const QRectF cell = view->pdfScrollView()->rectForCellAtIndex(0);
    // The rectangle is the last unit at the top of a page 792 high, at its left edge, with the
    // page's origin at the bottom. Each quarter turn clockwise moves that corner on: top right,
    // bottom right, then bottom left at 270. Hence a distance from the left edge of under 2 and
    // one from the top within 3 of the full height.
    const QRectF corner = view->pageRectInCell(page, QRectF(0, 791, 1, 1), cell);
    EXPECT_LT(corner.left() - cell.left(), 2);
    EXPECT_GT(corner.top() - cell.top(), cell.height() - 3);
    // Saves while the view still stands at 270. The file must be the same byte for byte, so
    // neither a rotation nor a rewrite may reach the disk.
    document->saveDocument();
    EXPECT_EQ(readAll(file), before);
    // One more right turn takes 270 to 360, which must read 0. It also puts the view upright again
    // for the rest of the test.
    ASSERT_TRUE(click("menuItemAction_Rotate:", 1));
    EXPECT_EQ(view->viewRotation(), 0);

    // Auto Scroll starts and stops the page flow, its check mark following.
    QAction probe;
    // A loose action that carries the item's name and tag. Validating it sets its check mark the
    // way the menu's own item gets one, without looking that item up in the bar.
    orlo::MenuValidation::setItem(probe, "menuItemAction_AutoScroll:", 0);
    // The same click both starts and stops: the first pass expects the flow on, the second off.
    // The mark is read only after validation, since nothing else updates the probe.
    for (const bool on : {true, false}) {
        ASSERT_TRUE(click("menuItemAction_AutoScroll:"));
        EXPECT_EQ(tab->isAutoFlowOn(), on);
        EXPECT_TRUE(delegate.validateMenuItem(probe));
        EXPECT_EQ(probe.isChecked(), on);
    }

    // A pane chosen twice opens and then closes the left pane.
    ASSERT_TRUE(click("menuItemAction_BOTAMode:", 1));
    // Tag 1 opens the pane of type 3, the same number the command table expects as argument. The
    // divider position is checked too, so a stored type without a visible pane fails.
    EXPECT_EQ(int64_t(tab->viewManager()->pdfSideBarType()), 3);
    EXPECT_GT(tab->dividerPosition(0), 0);
    ASSERT_TRUE(click("menuItemAction_BOTAMode:", 1));
    // Choosing the pane that is already open means closing it: the type returns to 0 and the
    // divider to the edge.
    EXPECT_EQ(int64_t(tab->viewManager()->pdfSideBarType()), 0);
    EXPECT_EQ(tab->dividerPosition(0), 0);
}

// Sets two kinds of turning apart on a file that withholds page assembly. Turning the view changes
// no page and must not ask for anything, while turning the page itself edits the file and needs
// the owner password first.
TEST_F(MainMenuTest, OnAFileWithoutPageAssemblyTurningAPageAsksForTheOwnerPasswordTurningTheViewDoesNot)
{
    const QString plain = makePdf("plain.pdf", 2);
    const QString locked = QFileInfo(plain).absolutePath() + "/no-assembly.pdf";
    // The qpdf tool writes the restricted copy: 256-bit encryption, assembly denied, owner
    // password "owner". Any exit code but 0 ends the test, since the remaining checks would say
    // nothing without this file.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--assemble=n", "--", plain.toStdString(),
                                   locked.toStdString()})
                  .exitCode,
              0);
    const auto document = showDocument(locked);
    ASSERT_TRUE(document);
    ZQMenuTargets::setShared(nullptr);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    TPDFListView* view = tab->listView();
    // Confirms that the file opened with assembly denied. If it were allowed, no prompt would be
    // due and the waits for one would fail for the wrong reason.
    ASSERT_TRUE(view && !view->document()->allowsDocumentAssembly());
    // Read from the page object of the moment: the view may make its pages anew after a layout.
    const auto turned = [&] { return view->document()->pageAtIndex(0)->rotation(); };
    // Shared with the prompt below by reference: the loop sets `answered` and resets the count
    // before each turn, and the prompt reads them when it is called.
    int prompts = 0;
    QString answered;
    // Stands in for the password window and answers at once. With no text it answers code 1, which
    // is Cancel; with a text it answers 0 and passes the password on. The count shows whether, and
    // how often, the question was put.
    tab->setOwnerPasswordPrompt([&](const QString&, std::function<bool(int, const QString&)> answer) {
        ++prompts;
        answer(answered.isEmpty() ? 1 : 0, answered);
    });
    // The view's turn changes no page: nothing to ask.
    ASSERT_TRUE(click("menuItemAction_Rotate:", 1));
    // The view stands at 90 while the page's own rotation stays 0. Pending events run before the
    // prompt count is read, so a late question would still be caught.
    EXPECT_EQ(view->viewRotation(), 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(turned(), 0);
    // The page tools' turn asks; Cancel leaves the page, the owner password turns it once (the
    // turn follows the unlock, later on a loaded machine).
    for (const auto& [password, rotation] : {std::pair{QString(), 0}, {QString("owner"), 90}}) {
        // Counts from zero for each round, so that "exactly one prompt" can be asked of the
        // cancelled turn and of the allowed one separately.
        prompts = 0;
        answered = password;
        // Calls the tab's page turn directly, because the menu's Rotate turns only the view and
        // would never reach this prompt.
        tab->rotateRightWithPageIndex(0, view);
        EXPECT_TRUE(waitUntil([&] { return prompts == 1; }, 5000));
        // After Cancel the expected rotation is 0, which is already true, so this wait ends at
        // once. That is why pending events run next and the rotation is checked again: a turn made
        // in spite of the refusal would then show.
        EXPECT_TRUE(waitUntil([&] { return turned() == rotation; }, 5000)) << password.toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(turned(), rotation) << password.toStdString();
        // Still one prompt after the turn: the password given must carry the edit through without
        // a second question.
        EXPECT_EQ(prompts, 1);
    }
}

// Sharing hands the file to the desktop's mail helper. The test replaces the process starter, so
// nothing is launched and the command line can be read back.
TEST_F(MainMenuTest, ShareMailsTheFrontDocument)
{
    QList<QStringList> runs;
    // Keeps program and arguments in one list and reports exit code 0 with no output, which counts
    // as a successful start. Other programs get the same answer but are not recorded.
    ZQTools::setToolRunner([&](const QString& program, const QStringList& arguments) {
        // The question whether this is the default PDF reader may come meanwhile, late on a loaded
        // machine; only the mails count.
        if (program == QLatin1String("xdg-email"))
            runs.append(QStringList{program} + arguments);
        return ZQTools::ToolRun{0, QString()};
    });
    // Asked before a document is opened, while the home tab is still the one in front; there is no
    // file to attach.
    EXPECT_FALSE(enabled("sharePageItemActionWithSender:"));  // the home tab
    const QString file = makePdf("shared.pdf");
    const auto document = showDocument(file);
    ASSERT_TRUE(document);
    EXPECT_TRUE(click("sharePageItemActionWithSender:"));
    // Takes the recorder, which refers to the local list `runs`, out of the shared tools again
    // before the result is examined.
    ZQTools::setToolRunner({});
    ASSERT_EQ(runs.size(), 1);
    // Only the first three parts are compared: the program, the attach switch and the path of the
    // file. Whatever follows them on the command line is left open.
    EXPECT_EQ(runs.first().mid(0, 3), (QStringList{"xdg-email", "--attach", document->fileURL()}));
    EXPECT_EQ(events(), QStringList{"FileTab_Share"});
}

// Without a mail program (xdg-email answers 3) sharing says so and offers the file's path to copy.
TEST_F(MainMenuTest, ShareWithoutAMailProgramOffersThePath)
{
    // Plays a desktop on which the helper exists but finds no mail program: xdg-email gives 3 and
    // any other program 0, so that only the mail path fails.
    ZQTools::setToolRunner([](const QString& program, const QStringList&) {
        return ZQTools::ToolRun{program == QLatin1String("xdg-email") ? 3 : 0, QString()};
    });
    const auto document = showDocument(makePdf("unsent.pdf"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(click("sharePageItemActionWithSender:"));
    ZQTools::setToolRunner({});
    QMessageBox* alert = nullptr;
    // The alert may appear some time after the click, so the top-level windows are searched
    // repeatedly for one that has the expected object name and is visible. The pointer is set
    // inside the condition and used after the wait.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("ZQNoMailProgramAlert") && widget->isVisible())
                alert = qobject_cast<QMessageBox*>(widget);
        return alert != nullptr;
    }, 3000));
    EXPECT_EQ(alert->text(), QStringLiteral("No mail program is set up."));
    QAbstractButton* copy = nullptr;
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QLatin1String("Copy Path"))
            copy = button;
    ASSERT_TRUE(copy);
    // The button is found by its text, clicked, and judged by what the clipboard then holds: the
    // document's path written with the platform's separators.
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QDir::toNativeSeparators(document->fileURL()));
    // Carries out pending deferred deletions now, so that an answered alert waiting for its
    // deletion does not stay among the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The desktop's opener as a user without one meets it: no xdg-open on the path, or one that finds
// no program ("no method", 4; xdg-email's 3). Help's web pages, Show in Folder and sharing by
// e-mail each say that no program is set up and offer what they would have opened to copy. A mail
// program that stays open is left to run: the app neither waits for it nor ends it, and says
// nothing.
TEST_F(MainMenuTest, WithoutADesktopProgramTheItemsSaySoAndOfferTheLinkOrPath)
{
    // Holds the fake programs, one folder per situation. The folder and its scripts are removed
    // when the object goes out of scope.
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    // Writes an executable shell script and returns its folder, ready to be used as the whole
    // PATH. The file is closed before it gets its permissions, since a program still open for
    // writing cannot be started. With PATH cut down to that folder, the scripts must stick to
    // shell built-ins or name their tools by full path.
    const auto writeTool = [&](const char* folder, const char* name, const QByteArray& script) {
        QDir(tools.path()).mkpath(QString::fromLatin1(folder));
        QFile tool(tools.filePath(QString::fromLatin1(folder) + QLatin1Char('/') + QLatin1String(name)));
        EXPECT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n" + script);
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return tools.filePath(QString::fromLatin1(folder));
    };
    const auto writeOpener = [&](const char* folder, int exitCode) {
        writeTool(folder, "xdg-email", "exit " + QByteArray::number(exitCode == 0 ? 0 : 3) + "\n");
        return writeTool(folder, "xdg-open", "echo \"$1\" >> \"${0%/*}/opened\"\nexit " + QByteArray::number(exitCode) + "\n");
    };
    // Names a folder that is never created. As the only entry of PATH it makes every program
    // lookup fail, which is the case of a desktop without any opener.
    const QString emptyPath = tools.filePath(QStringLiteral("nothing"));
    const QString noMethod = writeOpener("no-method", 4);
    const QString working = writeOpener("working", 0);
    // A mail program that is still open seconds after it was asked, then closed by its user.
    const QString mailOpen = writeTool("mail-open", "xdg-email",
                                       "/usr/bin/touch \"${0%/*}/opened\"\n/bin/sleep 6\n/usr/bin/touch \"${0%/*}/closed\"\nexit 0\n");
    // The real search path, put back after the last case. Until then the whole process runs with
    // one of the prepared folders.
    const QByteArray path = qgetenv("PATH");

    const QString file = makePdf("shown.pdf");
    const auto document = showDocument(file);
    ASSERT_TRUE(document);
    // The calls must really be carried out here: what counts is the program started and the alert
    // shown, not the recorded name.
    targets->passThrough = true;
    const QString folder = QDir::toNativeSeparators(QFileInfo(document->fileURL()).absolutePath());
    // One situation per row: which item is chosen, which folder serves as PATH, and what the user
    // then sees. A null `alert` means that the program took the request and no message may appear.
    // An empty `copied` stands for a web address, of which only the beginning is checked.
    const struct {
        const char* what;
        const char* action;
        QString searchPath;
        const char* alert;  // none: the program took it
        const char* message;
        QString copied;  // empty: the help page's address
    } cases[] = {
        {"help, no opener", "menuItemAction_OnlineHelp:", emptyPath, "ZQNoBrowserAlert", "No program is set up to open web links.", {}},
        {"help, no method", "menuItemAction_OnlineHelp:", noMethod, "ZQNoBrowserAlert", "No program is set up to open web links.", {}},
        {"show in folder, no opener", "menuItemAction_showInFinder:", emptyPath, "ZQNoFileManagerAlert",
         "No program is set up to show folders.", folder},
        {"show in folder, no method", "menuItemAction_showInFinder:", noMethod, "ZQNoFileManagerAlert",
         "No program is set up to show folders.", folder},
        {"e-mail, no mail program", "sharePageItemActionWithSender:", emptyPath, "ZQNoMailProgramAlert", "No mail program is set up.",
         QDir::toNativeSeparators(document->fileURL())},
        {"e-mail, xdg-email finds none", "sharePageItemActionWithSender:", noMethod, "ZQNoMailProgramAlert",
         "No mail program is set up.", QDir::toNativeSeparators(document->fileURL())},
        {"help, a browser", "menuItemAction_OnlineHelp:", working, nullptr, nullptr, {}},
        {"e-mail, a mail program that stays open", "sharePageItemActionWithSender:", mailOpen, nullptr, nullptr, {}},
    };
    // Returns the first visible top-level window with that object name, or null. It serves both
    // directions: waiting for an alert, and showing that none of the three has come up.
    const auto alertNamed = [](const char* name) -> QMessageBox* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return qobject_cast<QMessageBox*>(widget);
        return nullptr;
    };
    // Each row goes one of three ways: the mail program that stays open, an opener that succeeds,
    // or an alert to be answered. The first two end with `continue`, so the alert checks at the
    // bottom are reached only by rows that name one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the trace of an earlier start, so that the wait for this file can be met only by
        // an opener started for the present row.
        QFile::remove(working + QStringLiteral("/opened"));
        // Changes the variable in the test's own process, so it governs how the application finds
        // programs and what the programs it starts inherit.
        qputenv("PATH", c.searchPath.toLocal8Bit());
        // Emptied so that the text compared later must come from this row's Copy button. Two
        // neighbouring rows copy the same text, and a leftover would pass for a fresh copy.
        QApplication::clipboard()->clear();
        EXPECT_TRUE(click(QString::fromLatin1(c.action)));
        // The script writes "opened", sleeps six seconds and then writes "closed". If "closed"
        // exists as soon as the click returns, the menu waited for the program. If it never
        // appears within 20 seconds, the program was ended early, because only a script that runs
        // to its end writes it.
        if (c.searchPath == mailOpen) {
            EXPECT_FALSE(QFileInfo::exists(mailOpen + QStringLiteral("/closed"))) << "the menu waited for the mail program";
            EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(mailOpen + QStringLiteral("/opened")); }, 5000));
            EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(mailOpen + QStringLiteral("/closed")); }, 20000))
                << "the mail program was ended";
            // An alert could come up after the program has finished, so the test gives it 300
            // milliseconds before it looks for all three.
            QTest::qWait(300);
            for (const char* name : {"ZQNoBrowserAlert", "ZQNoFileManagerAlert", "ZQNoMailProgramAlert"})
                EXPECT_EQ(alertNamed(name), nullptr) << name;
            continue;
        }
        // The opener ran and reported success. The file "opened" proves the start, and the short
        // wait leaves room for an alert that must not come.
        if (!c.alert) {
            EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(working + QStringLiteral("/opened")); }, 5000));
            QTest::qWait(300);
            for (const char* name : {"ZQNoBrowserAlert", "ZQNoFileManagerAlert", "ZQNoMailProgramAlert"})
                EXPECT_EQ(alertNamed(name), nullptr) << name;
            continue;
        }
        QMessageBox* alert = nullptr;
        // The assignment inside the condition keeps the alert that ended the wait, so the checks
        // below use that very window.
        ASSERT_TRUE(waitUntil([&] { return (alert = alertNamed(c.alert)) != nullptr; }, 8000));
        EXPECT_EQ(alert->text(), QString::fromLatin1(c.message));
        QAbstractButton* copy = nullptr;
        // Matched by the beginning "Copy ", so one search serves both the rows that offer a link
        // and those that offer a path.
        for (QAbstractButton* button : alert->buttons())
            if (button->text().startsWith(QLatin1String("Copy ")))
                copy = button;
        ASSERT_TRUE(copy);
        copy->click();
        // The full address is not fixed by this test; it must only be an https link. For folders
        // and files the exact text is known and compared.
        if (c.copied.isEmpty())
            EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QLatin1String("https://"))) << QApplication::clipboard()->text().toStdString();
        else
            EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
        // The alert shows the same text that it copies, so a user can also read the address or
        // path there.
        EXPECT_EQ(alert->informativeText(), QApplication::clipboard()->text());
        // Neighbouring rows look for the same object name. A closed alert that still waits for its
        // deletion is removed here, before the next search begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives the process its own search path back; the programs started by later tests, such as
    // qpdf, are found through it.
    qputenv("PATH", path);
}

// Feeds tags that have no meaning of their own to four commands and fixes what each makes of them:
// ConvertTo 3 and Zoom 9 fall back to 0, SplitView passes its 7 on unchanged, and Themes turns 9
// into 8. The first two log no event, the last two do.
TEST_F(MainMenuTest, OddTagsKeepTheirDefaults)
{
    const auto document = showDocument(makePdf("one.pdf"));
    ASSERT_TRUE(document);
    // Convert To without a format opens Word without an event; a zoom outside the list fits the
    // width without one; a split outside the list still reloads and is counted.
    for (const auto& [action, tag, call, argument, counted] : std::vector<std::tuple<const char*, int, const char*, int, bool>>{
             {"menuItemAction_ConvertTo:", 3, "showConvertWindow", 0, false},
             {"menuItemAction_Zoom:", 9, "selectZoom", 0, false},
             {"menuItemAction_SplitView:", 7, "reloadPDFSplitInfo", 7, true},
             {"menuItemAction_Themes:", 9, "setPageBackgroundColor", 8, true},
         }) {
        targets->calls.clear();
        ZQEventManager::shared().clearEvents();
        // A loose action carries the odd tag straight to the dispatcher, so the menu does not need
        // a row with that tag for the case to be tried.
        QAction probe;
        orlo::MenuValidation::setItem(probe, QString::fromLatin1(action), tag);
        ASSERT_TRUE(ZQMainMenu::dispatch(probe, window->window())) << action;
        // Exactly one call is wanted: an unknown tag must neither be swallowed nor lead to a
        // second, corrected call.
        ASSERT_EQ(targets->calls.size(), 1) << action;
        EXPECT_EQ(targets->calls.first().name, QString::fromLatin1(call));
        EXPECT_EQ(targets->calls.first().argument.toInt(), argument) << action;
        EXPECT_EQ(events().isEmpty(), !counted) << action;
    }
    // Choosing the same pane twice closes it: the saved type is the pane's, then 0.
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Choosing the outline pane, tag 1, leaves 3 in the settings under the sidebar key. It is the
    // same number that the command passes as its argument, not the tag.
    click("menuItemAction_BOTAMode:", 1);
    EXPECT_EQ(store.value(ZQMainViewController::kSidebarTypeKey).toInt(), 3);
}

// New Tab, New Window and Close on a window that has shown no document. The second half brings out
// the double role of Close on the home tab: it does nothing while other tabs exist and closes the
// window when the home tab is alone.
TEST_F(MainMenuTest, WindowCommandsWorkWithoutADocument)
{
    EXPECT_TRUE(click("menuItemAction_NewTab:"));
    // The home tab and the new one. The event list is compared without clearing first, so this
    // click must also be the first to log a menu event in the test.
    EXPECT_EQ(window->browser()->tabCount(), 2);
    EXPECT_EQ(events(), QStringList{"FileTab_Newtab"});

    // Compared as a difference, so the check does not depend on how many windows the fixture
    // keeps.
    const size_t before = appWindows.size();
    EXPECT_TRUE(click("menuItemAction_NewWindow:"));
    EXPECT_EQ(appWindows.size(), before + 1);
    // Makes the fixture's window the main one again after New Window, because the commands below
    // are meant for it and not for the window just opened.
    ZQBrowserWindowList::shared().setMain(window);

    // Close with the home tab (index 0) in front of other tabs does nothing; on a window whose
    // only tab is the home tab it closes the window.
    window->browser()->selectTabAtIndex(0);
    // `click()` reports false here, and the unchanged tab count shows that the refusal was real.
    // The new tab at index 1 is still behind the home tab.
    EXPECT_FALSE(click("menuItemAction_closeDocument:"));
    EXPECT_EQ(window->browser()->tabCount(), 2);
    // Removes the other tab directly, leaving the home tab alone. Closing may finish later, so the
    // count is awaited before Close is tried again.
    window->browser()->closeTab(1);
    ASSERT_TRUE(waitUntil([&] { return window->browser()->tabCount() == 1; }, 5000));
    // The same item in the same tab now works, since only the number of tabs has changed. The
    // window may take a moment to disappear, hence the wait.
    EXPECT_TRUE(click("menuItemAction_closeDocument:"));
    EXPECT_TRUE(waitUntil([&] { return !window->window()->isVisible(); }, 5000));
}

// Replaces the file panel with one that answers at once with three files, then checks what the
// panel was asked for and in which order the files became tabs.
TEST_F(MainMenuTest, OpenFromTheMenuOpensEveryChosenFileInOrder)
{
    const QStringList files = {makePdf("a.pdf"), makePdf("b.pdf"), makePdf("c.pdf")};
    // Inherits the scripted answers and overrides only the open panel. It keeps the request for
    // inspection and calls back before it returns, so no dialog appears and the request can be
    // checked right after the click.
    struct PanelPrompts : ScriptedPrompts {
        QStringList chosen;
        QList<orlo::FilePanelRequest> requests;
        void runOpenPanel(const orlo::FilePanelRequest& request, std::function<void(std::optional<QStringList>)> answer) override
        {
            requests.append(request);
            answer(chosen);
        }
    };
    auto panel = std::make_shared<PanelPrompts>();
    panel->chosen = files;
    controller().setPrompts(panel);
    EXPECT_TRUE(click("menuItemAction_Open:"));
    // One click, one panel. The assertion also protects the calls to `first()` that follow.
    ASSERT_EQ(panel->requests.size(), 1);
    EXPECT_EQ(panel->requests.first().allowedExtensions, (QStringList{"pdf", "PDF"}));
    EXPECT_TRUE(panel->requests.first().allowsMultipleSelection);
    // The home tab plus the three files makes four. Opening is not finished when the click
    // returns, so the test waits for the full count before it looks at the order.
    EXPECT_TRUE(waitUntil([&] { return window->browser()->tabCount() == 4; }, 10000));
    // File i sits at tab i + 1, because the home tab keeps index 0: a.pdf at 1, b.pdf at 2, c.pdf
    // at 3. The cast gives null for a tab that is not a document, which ends the test.
    for (int i = 0; i < 3; ++i) {
        const auto tab = std::dynamic_pointer_cast<ZQMainDocument>(window->browser()->tabContentsAtIndex(i + 1));
        ASSERT_TRUE(tab);
        EXPECT_EQ(QFileInfo(tab->fileURL()).fileName(), QFileInfo(files[i]).fileName());
    }
    EXPECT_EQ(events(), QStringList{"FileTab_Open"});
    // Gives the controller the fixture's own prompts again in place of the panel with its fixed
    // choice.
    controller().setPrompts(prompts);
}

// Sends real key events and checks who gets them. With the page view focused each shortcut makes
// exactly one call; in a text field the editing keys belong to the field, and a key the field does
// not use still reaches the menu.
TEST_F(MainMenuTest, ShortcutsFireOnceAndTextFieldsKeepTheirKeys)
{
    const auto document = showDocument(makePdf("keys.pdf", 2));
    ASSERT_TRUE(document);
    QWidget* host = window->window();
    // Focus and shortcuts depend on an active window, so the window is activated and the view
    // focused, and pending events run before the first key is sent.
    QApplication::setActiveWindow(host);
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    view->setFocus();
    QCoreApplication::processEvents();

    // A key with its modifiers and the call it must lead to. Several keys share one call: four of
    // the six zoom.
    struct Key {
        QKeyCombination keys;
        const char* call;
    };
    // Ctrl with Plus and Ctrl with Equal are both listed, since on many keyboards the plus sign
    // sits on the equals key and is typed without Shift.
    for (const Key& key : std::vector<Key>{{Qt::CTRL | Qt::Key_Plus, "selectZoom"},
                                           {Qt::CTRL | Qt::Key_Equal, "selectZoom"},
                                           {Qt::CTRL | Qt::Key_Minus, "selectZoom"},
                                           {Qt::CTRL | Qt::Key_0, "selectZoom"},
                                           {Qt::CTRL | Qt::Key_P, "printDocument"},
                                           {Qt::CTRL | Qt::Key_F, "menuItemAction_performFindPanelAction"}}) {
        targets->calls.clear();
        // Sent to the widget that has the focus, as a real key would be, with the window as a
        // substitute when nothing has it. The focus is looked up for each key because a command
        // may have moved it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, key.keys.key(),
                        key.keys.keyboardModifiers());
        // Comparing the whole list with a single name is what proves "once": a key handled both as
        // a shortcut and as an ordinary key press would leave two entries.
        EXPECT_EQ(targets->names(), QStringList{QString::fromLatin1(key.call)}) << QKeySequence(key.keys).toString().toStdString();
    }

    // A text field of the window: its own undo and select-all, no menu command.
    auto* field = new QLineEdit(host);
    // The field is a child of the window under test, so its keys pass through the same shortcut
    // handling as those of the page view.
    field->show();
    field->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(field, "abc");
    targets->calls.clear();
    // Select All is also a menu command. Here the field must answer it: its text is selected, and
    // the call list is still empty further down.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), "abc");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Checks only that undo changed the text. How much of "abc" one step takes back is up to the
    // line edit.
    EXPECT_NE(field->text(), "abc");
    EXPECT_TRUE(targets->calls.isEmpty());
    // Keys a field has no use for still reach the menu.
    QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P means nothing to the field, so it goes on to the menu and is the only call since the
    // list was emptied.
    EXPECT_EQ(targets->names(), QStringList{"printDocument"});
    // Deleted by hand so that the window does not keep the extra field.
    delete field;
}

// A note's pop-up editor holds the keyboard, yet the menu keys of its window work from it, for
// that window's tab, once the typed text is in the note; the editing keys stay the editor's.
// Save from the pop-up writes the typed text, though the document had nothing to save before.
TEST_F(MainMenuTest, MenuKeysReachTheWindowOfANotesPopUp)
{
    // The document stays open while the test edits one of its notes, and the path is kept so that
    // the saved file can be read again at the end.
    const QString file = makePdf("note.pdf", 1);
    const auto document = showDocument(file);
    ASSERT_TRUE(document);
    ZQMainViewController* tab = document->mainViewControllerObject().get();
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    // A note of 24 by 24 units, given a known text so that undo in the editor has something
    // definite to return to.
    const auto note = annotest::make<TPDFTextAnnotation>(view->document(), {100, 600, 24, 24});
    ASSERT_TRUE(note);
    note->setContents(QStringLiteral("old"));
    QApplication::setActiveWindow(window->window());
    view->setFocus();
    // Opens the note's editor, replaces its whole text and returns the text field, or null when no
    // pop-up or field came up. The text is only typed: it is still in the editor, not in the note,
    // when the function returns.
    const auto typeInPopUp = [&](const char* text) -> QTextEdit* {
        presentNoteEditor(*view, note, QRectF(100, 100, 24, 24));
        QWidget* popup = QApplication::activePopupWidget();
        auto* field = popup ? popup->findChild<QTextEdit*>() : nullptr;
        if (!field)
            return nullptr;
        field->setFocus();
        QCoreApplication::processEvents();
        // Selecting everything first makes the typed text replace the old one instead of adding to
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
        return field;
    };

    QTextEdit* field = typeInPopUp("new");
    ASSERT_TRUE(field);
    // The pop-up is the field's own top-level window. It is remembered so that the next checks can
    // tell that the editing keys left it open.
    QWidget* popup = field->window();
    targets->calls.clear();
    // Undo brings the editor from "new" back to "old", and Select All then marks that text. Both
    // are menu shortcuts as well, but no call may be recorded and the pop-up must stay.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(targets->calls.isEmpty());
    ASSERT_EQ(QApplication::activePopupWidget(), popup);
    EXPECT_EQ(field->toPlainText(), "old");
    // The text is still selected from Ctrl+A, so "typed" replaces "old" rather than following it.
    QTest::keyClicks(field, "typed");
    // Zooming out is a menu key, not an editing key. It closes the pop-up, puts "typed" into the
    // note and makes one call.
    QTest::keyClick(field, Qt::Key_Minus, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(targets->names(), QStringList{"selectZoom"});
    // The recorded call names the tab it was meant for. While a pop-up has the keyboard, the
    // command must still find the tab of the window underneath.
    EXPECT_EQ(targets->calls.front().controller, tab);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(note->contents(), "typed");

    // Saved first so that the document has no unsaved edit. Only then does the next step show that
    // text still in the editor is enough to make Save write.
    document->saveDocument();
    ASSERT_FALSE(document->isDocumentEdited());
    field = typeInPopUp("saved");
    ASSERT_TRUE(field);
    // Save has to take the text out of the editor before it writes. In the other order the file
    // would hold the old text and the document would be left edited.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(document->isDocumentEdited());
    // Opens the file as a new document, so the text is read from disk and not from the note still
    // in memory.
    const auto reread = TPDFDocument::createWithURL(file);
    ASSERT_EQ(reread->pageCount(), 1);
    // The annotation list is optional; a missing one is treated as empty, so the count below
    // reports it instead of the test reading an absent value.
    const auto saved = reread->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front()->contents(), "saved");
}

// While a sheet is up on the window, its bar's items act on nothing, those that need no document
// (New Tab) as those of the document.
TEST_F(MainMenuTest, WhileASheetIsUpTheWindowsItemsDoNothing)
{
    // Three pages, so that the document's own items would have something to act on if the sheet
    // did not hold them back.
    const auto document = showDocument(makePdf("sheet.pdf", 3));
    ASSERT_TRUE(document);
    ZQMainViewController* tab = document->mainViewControllerObject().get();
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    QWidget* host = window->window();
    // The sheet lives on the stack, and the test ends it before the function returns, so it is no
    // longer attached to the window when it is destroyed.
    QWidget sheet;
    sheet.resize(200, 80);
    ASSERT_TRUE(ZQSheet::beginSheet(host, &sheet, {}));
    // The tab count with the sheet up. It must stay the same through all the clicks, New Tab
    // included.
    const int tabs = window->browser()->tabCount();
    struct Case {
        const char* action;
        int tag;
    };
    // A mix on purpose: a window command that needs no document, commands that change the view,
    // one that would edit the document, and two that would open a panel or sheet of their own.
    const Case cases[] = {{"menuItemAction_NewTab:", 0}, {"menuItemAction_Zoom:", 3}, {"menuItemAction_Presentation:", 0},
                          {"addBookmark:", 0},           {"saveDocumentAs:", 0},     {"menuItemAction_GotoPage:", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        targets->calls.clear();
        // The click must report that nothing was done. Pending events run before the checks, so a
        // command that was only postponed would show as well.
        EXPECT_FALSE(click(c.action, c.tag));
        QCoreApplication::processEvents();
        EXPECT_TRUE(targets->calls.isEmpty());
        EXPECT_EQ(window->browser()->tabCount(), tabs);
        // The very same sheet must still be attached: an item may neither dismiss it nor put
        // another in its place.
        EXPECT_EQ(ZQSheet::attachedSheet(host), &sheet);
    }

    ZQSheet::endSheet(host, &sheet);
    // New Tab was refused a moment ago, so its success now shows that the sheet alone held the
    // items back.
    EXPECT_TRUE(click("menuItemAction_NewTab:")) << "the items act again once it ends";
}

// Redo answers both keys a Linux desktop uses for it, Ctrl+Y among them (content editing too
// steps through the document's Redo).
TEST_F(MainMenuTest, RedoAnswersCtrlShiftZAndCtrlY)
{
    const auto document = showDocument(makePdf("redo.pdf", 1));
    ASSERT_TRUE(document);
    QWidget* host = window->window();
    QApplication::setActiveWindow(host);
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    view->setFocus();
    QCoreApplication::processEvents();
    // The document's own undo stack. The test registers a plain number on it, so that the keys are
    // checked without depending on any kind of edit.
    orlo::UndoManager& undo = document->undoManager();
    int value = 0;
    // Changes the value and registers the way back, which is this same function with the old
    // value. Run during an undo, it registers the opposite change, and that is how the redo step
    // comes about.
    std::function<void(int)> set = [&](int next) {
        const int old = value;
        value = next;
        // The registered step refers to the local function and uses the address of `value` as its
        // target. Both must stay alive while the step is on the stack, and the target is what the
        // clean-up at the end goes by.
        undo.registerUndo(&value, [&set, old] { set(old); });
    };
    const auto press = [&](QKeyCombination keys) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, keys.key(), keys.keyboardModifiers());
        QCoreApplication::processEvents();
    };
    // Each key gets a change of its own. With Ctrl+Shift+Z the value goes 1, 0, 1; with Ctrl+Y it
    // then goes 2, 1, 2.
    for (const QKeyCombination redo : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
        SCOPED_TRACE(QKeySequence(redo).toString().toStdString());
        set(value + 1);
        // Closes the undo group at once, so that the change is a finished step by the time Ctrl+Z
        // arrives and is not joined with what follows.
        undo.closeEventGroupNow();
        const int changed = value;
        press(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(value, changed - 1) << "undone";
        press(redo);
        EXPECT_EQ(value, changed) << "redone";
    }
    // Takes the steps that refer to this function's locals off the document's stack before those
    // locals disappear.
    undo.removeAllActionsWithTarget(&value);
}

namespace {

// The tab's organiser, shown by the toolbar's Page button in the active window `host`; null when
// it does not show.
ZQNPageEditViewController* showOrganiser(ZQMainViewController& tab, QWidget* host)
{
    // The window is activated first so that focus and keys work in the organiser later. The button
    // is pressed through the toolbar controller, pending events let the organiser appear, and only
    // then is its state asked. Null covers both a missing toolbar and an organiser that did not
    // open.
    QApplication::setActiveWindow(host);
    if (!tab.pdfToolbarController())
        return nullptr;
    tab.pdfToolbarController()->buttonClicked(tab.pdfToolbarController()->pageButton);
    QCoreApplication::processEvents();
    return tab.isPageEditShown() ? tab.pageEditViewController() : nullptr;
}

}  // namespace

// In the page organiser Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y step its edits wherever the keyboard
// is: on the grid, or in the page range field, which has no typing of its own to take back.
TEST_F(MainMenuTest, UndoAndRedoKeysStepThePageOrganisersEdits)
{
    // Compares two places for the keyboard, the grid and the page range field, and expects the
    // same undo and redo from both. At the end it checks the exception, a field with typing of its
    // own.
    const auto document = showDocument(makePdf("organised.pdf", 3));
    ASSERT_TRUE(document);
    const auto tab = document->mainViewControllerObject();
    QWidget* host = window->window();
    ZQNPageEditViewController* grid = showOrganiser(*tab, host);
    ASSERT_TRUE(grid);
    // The toolbar makes its items again as the organiser's state changes: the field is looked up
    // each time.
    const auto range = [&]() -> QWidget* {
        // Finds the page range control by the properties object the toolbar manager keeps for it,
        // since the widget itself may be replaced. The result is null when no such control is
        // present and should not be kept across events.
        for (auto* select : host->findChildren<ComponentSelect*>())
            if (select->properties() == tab->toolbarManager()->page_pageInfo_Property)
                return select->inputField;
        return nullptr;
    };
    ASSERT_TRUE(range());
    const auto turn = [&] { return tab->document()->pageAtIndex(0)->rotation(); };
    const auto press = [&](QKeyCombination keys) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, keys.key(), keys.keyboardModifiers());
        QCoreApplication::processEvents();
    };
    // The focus target is a function, not a pointer, because the rotation in each round may make
    // the toolbar build a new field. It is called after the rotation for that reason.
    const struct {
        const char* name;
        std::function<QWidget*()> focus;
    } cases[] = {{"grid", [&]() -> QWidget* { return grid->collectionView(); }}, {"page range field", range}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses the first page and turns it right through the toolbar's own command. That makes
        // a real organiser edit, from 0 to 90, for the keys to step through.
        grid->collectionView()->setSelectionIndexPaths({0});
        tab->zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarManager::identifier(QStringLiteral("PageEdit_RightRotate")));
        QCoreApplication::processEvents();
        ASSERT_EQ(turn(), 90);
        QWidget* focus = c.focus();
        ASSERT_TRUE(focus);
        focus->setFocus();
        QCoreApplication::processEvents();
        // Asserted because the keys go to whatever has the focus. If the field refused it, the
        // steps would pass or fail for another widget than the one named in the trace.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        // Starts at 90 and goes 0, 90, 0, 90, 0, with both redo keys taking a turn. The closing
        // undo leaves the page at 0, so the next round's right turn ends at 90 again.
        const struct {
            QKeyCombination keys;
            int64_t turn;
        } steps[] = {{Qt::CTRL | Qt::Key_Z, 0},
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 90},
                     {Qt::CTRL | Qt::Key_Z, 0},
                     {Qt::CTRL | Qt::Key_Y, 90},
                     {Qt::CTRL | Qt::Key_Z, 0}};
        for (const auto& step : steps) {
            SCOPED_TRACE(QKeySequence(step.keys).toString().toStdString());
            press(step.keys);
            EXPECT_EQ(turn(), step.turn);
        }
    }
    // Typing in the field is the field's own to take back first.
    auto* field = qobject_cast<QLineEdit*>(range());
    // The range field was found as a plain widget; typing into it and reading its text need the
    // line edit itself.
    ASSERT_TRUE(field);
    field->setFocus();
    // Gives the field something of its own to undo. The text is kept after typing, so the check
    // asks only whether Ctrl+Z changed it.
    QTest::keyClicks(field, "2");
    const QString typed = field->text();
    press(Qt::CTRL | Qt::Key_Z);
    // The field looked up again must be the one typed into. Had the toolbar rebuilt it, the
    // different text below would prove nothing about undo.
    ASSERT_TRUE(field == qobject_cast<QLineEdit*>(range()));
    EXPECT_NE(field->text(), typed);
    // The key was used up by the field: the page stays where the last step left it.
    EXPECT_EQ(turn(), 0);
}

// Ctrl+R and Ctrl+L, the keys the organiser's page menu shows for its turns, turn the chosen
// pages there (an edit, undone as one); the View menu's turn of the view is for the page view.
TEST_F(MainMenuTest, TurnKeysTurnTheOrganisersChosenPages)
{
    // Three pages, so that a single page and a group with a gap can both be chosen and the pages
    // left out can be seen to stay put.
    const auto document = showDocument(makePdf("turned.pdf", 3));
    ASSERT_TRUE(document);
    // The keys have to act on the organiser itself, so the recording targets are removed.
    ZQMenuTargets::setShared(nullptr);
    const auto tab = document->mainViewControllerObject();
    QWidget* host = window->window();
    ZQNPageEditViewController* grid = showOrganiser(*tab, host);
    ASSERT_TRUE(grid);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    // Puts the rotations of all pages into one text such as "0 90 0", so a single comparison
    // covers the turned pages and the untouched ones.
    const auto turns = [&] {
        QStringList found;
        for (uint64_t i = 0; i < tab->document()->pageCount(); ++i)
            found << QString::number(tab->document()->pageAtIndex(i)->rotation());
        return found.join(u' ');
    };
    grid->collectionView()->setFocus();
    // The steps build on one another. Page index 1 turns right to 90; indexes 0 and 2 turn left
    // from 0, which wraps to 270; then index 1 turns left from 90 back to 0. The order of the rows
    // therefore matters.
    const struct {
        std::set<int64_t> chosen;
        QKeyCombination keys;
        const char* after;
    } steps[] = {{{1}, Qt::CTRL | Qt::Key_R, "0 90 0"},
                 {{0, 2}, Qt::CTRL | Qt::Key_L, "270 90 270"},
                 {{1}, Qt::CTRL | Qt::Key_L, "270 0 270"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        grid->collectionView()->setSelectionIndexPaths(step.chosen);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, step.keys.key(),
                        step.keys.keyboardModifiers());
        QCoreApplication::processEvents();
        EXPECT_EQ(turns(), QString::fromLatin1(step.after));
        // Ctrl+R and Ctrl+L must not also reach the View menu's turn, which would rotate the page
        // view behind the organiser.
        EXPECT_EQ(view->viewRotation(), 0) << "the page view is not turned";
    }
    EXPECT_TRUE(document->isDocumentEdited());
    // One Ctrl+Z takes back the last step only: index 1 returns from 0 to 90, and the two pages
    // turned before it stay at 270.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : host, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(turns(), QStringLiteral("270 90 270"));
}

// Runs through several languages without going back to English in between. Each title has to be
// made from the English source again, since a title already turned into German could not be looked
// up for French.
TEST_F(MainMenuTest, LanguageChangesRetitleFromTheSourceTitles)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The second menu of the bar is File; the first is the application's own, whose first entry is
    // About. `value()` gives null when the index does not exist, and the assertion catches that.
    QAction* file = bar().actions().value(1);
    ASSERT_TRUE(file);
    // The stored language number and the three titles expected for it: a top-level menu, the About
    // item and Undo. They come from different menus, so a partial translation shows.
    struct Case {
        int language;
        const char* file;
        const char* about;
        const char* undo;
    };
    // Number 1 comes after three translated rounds to show that English returns. Number 15 ends up
    // with the same English titles as 1.
    for (const Case& c : std::vector<Case>{{7, "Ablage", "Über OrloPDF", "Widerrufen"},
                                           {5, "Fichier", "À propos de OrloPDF", "Annuler"},
                                           {2, "文件", "关于 OrloPDF", "撤销"},
                                           {1, "File", "About OrloPDF", "Undo"},
                                           {15, "File", "About OrloPDF", "Undo"}}) {
        // Localizing reads the language from the settings, so the number has to be stored before
        // the call.
        store.setValue(ZQOCLanguage::kLanguageKey, c.language);
        ZQMainMenu::localize(bar());
        EXPECT_EQ(file->text(), QString::fromUtf8(c.file)) << c.language;
        EXPECT_EQ(bar().actions().first()->menu()->actions().first()->text(), QString::fromUtf8(c.about)) << c.language;
        EXPECT_EQ(item("undo:")->text(), QString::fromUtf8(c.undo)) << c.language;
        // Items without a translation keep their English source.
        EXPECT_EQ(item("menuItemAction_MergePDFFiles:")->text(), "Merge PDF Files...") << c.language;
    }

    // The delegate follows the app's language notification.
    delegate.prepareMainMenu();
    // Here the test does not localize by itself. It stores another language and posts the
    // notification, so the new title can only come from the delegate's answer to it.
    store.setValue(ZQOCLanguage::kLanguageKey, 6);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    EXPECT_TRUE(waitUntil([&] { return file->text() == "Archivo"; }, 3000));
    // Removing the key returns the setting to its default, and one more pass brings the titles of
    // the bar in line with it.
    store.remove(ZQOCLanguage::kLanguageKey);
    ZQMainMenu::localize(bar());
}

// Checks the account items while nobody is signed in: the sign-in item invites to log in, and the
// items that do not apply are hidden as well as disabled.
TEST_F(MainMenuTest, AccountItemsShowTheSignedOutState)
{
    QAction* login = item("menuItemAction_loginMenuItemAction:");
    QAction* logout = item("menuItemAction_logoutMenuItemAction:");
    ASSERT_TRUE(login && logout);
    // Called for its effect, not for its answer: the validation behind it sets the titles and the
    // visibility that the next lines read.
    enabled("menuItemAction_loginMenuItemAction:");
    EXPECT_EQ(login->text(), "Log In");
    EXPECT_FALSE(logout->isVisible());
    EXPECT_FALSE(enabled("menuItemAction_freeTrialBETA:"));
    EXPECT_FALSE(item("menuItemAction_freeTrialBETA:")->isVisible());
    // Validates this item before its visibility is read; a hidden state left from building the
    // menu would otherwise prove nothing.
    enabled("menuItemAction_NewUserTech:");
    EXPECT_FALSE(item("menuItemAction_NewUserTech:")->isVisible());
}

// Signed in, the account items show and open the account prompts; signed out they are gone.
TEST_F(MainMenuTest, AccountItemsOpenTheAccountPromptsOfASignedInMember)
{
    // Pretends that the network can be reached, so the result does not depend on the machine the
    // test runs on. The override is lifted in the last line.
    orlo::test::setNetworkReachability(true);
    // The member record is one object for the whole process. The test signs a made-up member in by
    // setting its fields, without any login, and clears them again before it ends.
    ZQMemberInfo& member = ZQMemberInfo::shared();
    ZQMemberInfoModel model;
    model.email = QStringLiteral("ada@orlopdf.test");
    member.model = model;
    member.isLogin = true;
    ZQMemberPromptWC& prompt = ZQMemberPromptWC::shared();
    // Waits until the shared prompt is loaded, visible and of the wanted type. The order of the
    // conditions matters, as the window is asked for only once it is known to be loaded.
    const auto promptShown = [&](ZQMemberTipType type) {
        return QTest::qWaitFor([&] { return prompt.isWindowLoaded() && prompt.window()->isVisible() && prompt.tipType() == type; }, 3000);
    };
    // `title` may be null, which means that the item's text is not checked. `prompt` is the kind
    // of account prompt that the click must bring up.
    struct Case {
        const char* action;
        const char* validFlag;
        const char* title;
        ZQMemberTipType prompt;
    };
    const Case cases[] = {
        {"menuItemAction_logoutMenuItemAction:", "", nullptr, ZQMemberTipType::signOut},
        {"menuItemAction_removeAccount:", "", "Remove Account", ZQMemberTipType::closeAccount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Set before the item is validated, because the title of the removal item depends on it:
        // an ordinary member sees "Remove Account", and with the flag at "5" the same item offers
        // to undo the removal.
        member.validFlag = QString::fromLatin1(c.validFlag);
        ASSERT_TRUE(enabled(c.action));
        EXPECT_TRUE(item(c.action)->isVisible());
        if (c.title) {
            EXPECT_EQ(item(c.action)->text(), QString::fromLatin1(c.title));
        }
        ASSERT_TRUE(click(c.action));
        EXPECT_TRUE(promptShown(c.prompt));
        // Both cases use the same prompt window. It is closed so that the next wait cannot be met
        // by the window left from this one.
        prompt.window()->close();
    }
    // A pending removal turns the item into its undo.
    member.validFlag = QStringLiteral("5");
    // Validation picks the new title up from the flag. The click is not made here; only the
    // wording is checked.
    enabled("menuItemAction_removeAccount:");
    EXPECT_EQ(item("menuItemAction_removeAccount:")->text(), "Undo Remove Account");
    // The sign-in item names the member and does nothing more.
    EXPECT_FALSE(enabled("menuItemAction_loginMenuItemAction:"));
    // Read after the validation in the line above, which replaced "Log In" with the member's
    // address.
    EXPECT_EQ(item("menuItemAction_loginMenuItemAction:")->text(), "ada@orlopdf.test");

    // Signs out by clearing the flag, the model and the removal mark together, so that nothing of
    // the made-up member stays in the shared record.
    member.isLogin = false;
    member.model.reset();
    member.validFlag.clear();
    for (const char* action : {"menuItemAction_logoutMenuItemAction:", "menuItemAction_removeAccount:"}) {
        // Validated first and read for visibility second; in the opposite order the item would
        // still show its signed-in state.
        EXPECT_FALSE(enabled(action)) << action;
        EXPECT_FALSE(item(action)->isVisible()) << action;
    }
    // No value means no override, so the real network state counts again.
    orlo::test::setNetworkReachability(std::nullopt);
}

// Checks the addresses behind five Help items without opening a browser. The opener is replaced by
// one that only collects them, in the order of the clicks.
TEST_F(MainMenuTest, HelpPagesOpenTheirAddresses)
{
    QList<QUrl> opened;
    ZQTools::setURLOpener([&](const QUrl& url) { opened.append(url); });
    for (const char* action : {"menuItemAction_OnlineHelp:", "menuItemAction_privacyPolicy:", "menuItemAction_TermsofService:",
                               "menuItemAction_FreeTemplate:", "menuItemAction_APPWebSite:"})
        EXPECT_TRUE(click(QString::fromLatin1(action))) << action;
    ZQTools::setURLOpener({});
    // Asserted because the lines below read fixed positions: entry 0 is the first item clicked and
    // entry 4 the last.
    ASSERT_EQ(opened.size(), 5);
    // Only the ends of the addresses are compared, which leaves the host open. For the help page
    // the end includes the whole query, so its three campaign values are fixed by this line.
    EXPECT_TRUE(opened[0].toString().endsWith("/help?utm_source=orlopdf_linux&utm_medium=menubar&utm_campaign=online_help"));
    EXPECT_TRUE(opened[1].toString().endsWith("/privacy-policy"));
    EXPECT_TRUE(opened[2].toString().endsWith("/terms-of-service"));
    // Looks at the path alone, so a query behind it may be anything. For the web site the next
    // line asks only for the https scheme.
    EXPECT_TRUE(opened[3].path().endsWith("/templates"));
    EXPECT_EQ(opened[4].scheme(), "https");
}

// Presses the zoom keys with the commands passed through, so both the effect on the scale and the
// number of calls can be checked. A key handled twice would still zoom in the right direction, and
// only the count would tell.
TEST_F(MainMenuTest, ZoomKeysChangeTheTabsScaleOnce)
{
    const auto document = showDocument(makePdf("zoom.pdf", 2));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    QApplication::setActiveWindow(window->window());
    TPDFListView* view = document->mainViewControllerObject()->listView();
    view->setFocus();
    // A known starting scale, in the middle of what the keys can do, and the value that Ctrl+0
    // must return to.
    view->setScaleFactor(1.0);
    struct Case {
        Qt::Key key;
        bool larger;
    };
    for (const Case c : {Case{Qt::Key_Plus, true}, Case{Qt::Key_Equal, true}, Case{Qt::Key_Minus, false}}) {
        const double before = view->scaleFactor();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
        // The comparison alone would let Ctrl+Minus pass if nothing happened, because an unchanged
        // scale is not larger either. The second check closes that gap by demanding a different
        // value.
        EXPECT_EQ(view->scaleFactor() > before, c.larger) << c.key;
        EXPECT_NE(view->scaleFactor(), before) << c.key;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    // Three zoom keys and Ctrl+0 make four calls, one for each key press.
    EXPECT_EQ(targets->calls.size(), 4);
}

// Checks that in each group exactly one item is marked, the one that matches the view. Layouts and
// reading themes are two such groups, and each number used by the menu is compared with what the
// view reports.
TEST_F(MainMenuTest, CheckMarksFollowTheTabsView)
{
    const auto document = showDocument(makePdf("marks.pdf", 4));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    // Two pages continuous, then book; the checked layout item follows.
    for (const auto& [tag, checked] : std::vector<std::pair<int, int>>{{4, 4}, {5, 5}, {1, 1}}) {
        ASSERT_TRUE(click("menuItemAction_ChangeDisplayMode:", tag));
        // Goes through all five layout items after each choice, so a mark that stays on the
        // earlier item is found as well as one that is missing. Each item is validated just before
        // its mark is read.
        for (int other = 1; other <= 5; ++other) {
            enabled("menuItemAction_ChangeDisplayMode:", other);
            EXPECT_EQ(item("menuItemAction_ChangeDisplayMode:", other)->isChecked(), other == checked)
                << "after " << tag << ", item " << other;
        }
    }
    // Book mode kept on from a two-page layout means nothing to single pages: the single-page
    // layout is the one checked.
    {
        // Sets the view directly, because the menu might not produce this combination: mode 1
        // together with the book flag. Tags lie one above the modes, so mode 1 belongs to tag 2,
        // and the book item with tag 5 must stay unmarked.
        TPDFListView* pages = document->mainViewControllerObject()->listView();
        pages->setDisplayViewMode(1);
        pages->setDisplaysAsBook(true);
        for (int other = 1; other <= 5; ++other) {
            enabled("menuItemAction_ChangeDisplayMode:", other);
            EXPECT_EQ(item("menuItemAction_ChangeDisplayMode:", other)->isChecked(), other == 2) << "item " << other;
        }
        // Clears the flag again so that the view is in an ordinary state for the themes below.
        pages->setDisplaysAsBook(false);
    }
    // Reading themes: each item shows its own page colours (the kit's 1 is black, 2 sepia, 3
    // green) and is the one checked.
    const TPDFListView* view = document->mainViewControllerObject()->listView();
    // Menu order and view order differ for two themes: tag 1 gives display mode 2 and tag 2 gives
    // 1, while 0 and 3 stay the same. Tag 0 comes last to show that the ordinary colours can be
    // chosen again.
    for (const auto& [chosen, kitMode] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 3}, {0, 0}}) {
        ASSERT_TRUE(click("menuItemAction_Themes:", chosen));
        EXPECT_EQ(view->displayMode(), kitMode) << "theme " << chosen;
        for (int tag = 0; tag <= 3; ++tag) {
            enabled("menuItemAction_Themes:", tag);
            // Marked by the tag that was chosen, not by the view's mode. If the two numberings
            // were mixed up, tags 1 and 2 would show each other's marks.
            EXPECT_EQ(item("menuItemAction_Themes:", tag)->isChecked(), tag == chosen) << chosen << ", item " << tag;
        }
    }
}

// Changes the layout in the middle of a long document. A new layout moves every page to another
// height, so keeping the old scroll offset would show quite different pages; the page being read
// has to stay in view instead.
TEST_F(MainMenuTest, LayoutItemsKeepTheCurrentPageInView)
{
    const auto document = showDocument(makePdf("long.pdf", 100));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    // Index 49 is page 50, halfway through, where an error in the position adds up to many pages.
    // The test waits until the view reports it before the first change.
    view->goToPageIndex(49, false);
    ASSERT_TRUE(waitUntil([&] { return view->currentPageIndex() == 49; }, 5000));
    // Tells whether a page is among those now on screen, by comparing page objects. Both sides are
    // fetched on each call, since the view may have replaced them after a layout.
    const auto shows = [&](uint64_t index) {
        const auto pages = view->visiblePages();
        const auto page = view->document()->pageAtIndex(index);
        return std::find(pages.begin(), pages.end(), page) != pages.end();
    };
    // Book, two pages continuous, single page continuous, book again: page 50 stays where the
    // user reads, each time with its own item checked.
    for (const int tag : {5, 4, 2, 5}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(click("menuItemAction_ChangeDisplayMode:", tag));
        // The page must come into view, and must still be there after pending events have run: a
        // later layout pass could scroll it away again.
        EXPECT_TRUE(waitUntil([&] { return shows(49); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(shows(49));
        // One page of difference is allowed, because with two pages side by side the view may name
        // the neighbour as the current one. Visibility of page 50 itself has been checked above.
        EXPECT_LE(std::abs(view->currentPageIndex() - 49), 1) << view->currentPageIndex();
        for (int other = 1; other <= 5; ++other) {
            enabled("menuItemAction_ChangeDisplayMode:", other);
            EXPECT_EQ(item("menuItemAction_ChangeDisplayMode:", other)->isChecked(), other == tag) << "item " << other;
        }
    }
}

// Opens the Go to Page sheet again and again with different texts. Numbers within the document
// move the view, other texts leave it where it is, and the sheet closes either way.
TEST_F(MainMenuTest, GoToPageOpensItsSheetAtTheCurrentPageAndGoesToTheTypedOne)
{
    const auto document = showDocument(makePdf("goto.pdf", 5));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    TPDFListView* view = document->mainViewControllerObject()->listView();
    // Starts on the second page, so that the first sheet has to show "2" and a box that simply
    // begins at 1 is noticed.
    view->goToPageIndex(1, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(enabled("menuItemAction_GotoPage:"));
    // The typed text counts from 1 and `index` from 0, so "4" leads to index 3. Each row starts
    // from the page on which the one before it ended.
    struct Case {
        const char* typed;
        int64_t index;  // the current page afterwards
    };
    // Page 4, then texts that are no page of the file leave it there.
    const Case cases[] = {{"4", 3}, {"+5", 4}, {"0", 4}, {"6", 4}, {"-1", 4}, {" 2", 4}, {"2x", 4}, {"", 4},
                          {"99999999999999999999", 4}, {"1", 0}};
    // The page index at which the next sheet must open; index 1 shows as "2".
    int64_t shownAt = 1;
    for (const Case& c : cases) {
        ASSERT_TRUE(click("menuItemAction_GotoPage:"));
        // Fetched anew for each case, since every click opens its own sheet. Null would mean that
        // the command opened none.
        ZQTextFieldSheetController* sheet = ZQTextFieldSheetController::current();
        ASSERT_TRUE(sheet) << c.typed;
        EXPECT_TRUE(sheet->window()->isVisible());
        // One entry for each page of the document, so the list offers just the valid numbers;
        // anything else has to be typed.
        EXPECT_EQ(sheet->pageBox->count(), 5);
        EXPECT_EQ(sheet->pageBox->currentText(), QString::number(shownAt + 1)) << "opens at the current page";
        // Writes into the editable part of the box instead of choosing an entry, which is the only
        // way to enter texts such as "2x" or "0".
        sheet->pageBox->setEditText(QString::fromLatin1(c.typed));
        sheet->okButton->click();
        // "+5" counts as page 5 and moves to index 4. "0" and "6" lie just outside the five pages,
        // " 2" and "2x" are not plain numbers, and the row of nines is larger than a 64-bit
        // integer can hold; they all leave index 4. For these the wait is met at once.
        EXPECT_TRUE(waitUntil([&] { return view->currentPageIndex() == c.index; }, 3000)) << c.typed;
        EXPECT_FALSE(sheet->window()->isVisible());
        // Taken from the view rather than from the table, so the next sheet is compared with the
        // page really shown.
        shownAt = view->currentPageIndex();
        QCoreApplication::processEvents();
    }
}

namespace {

// Six pages; the first carries a link to the fifth.
std::string pdfWithLinkToPageFive()
{
    // Objects are numbered by their place in the list, starting at 1: catalog 1, page tree 2, link
    // 3, then the pages 4 to 9. The fifth page is therefore 8 0 R, the link's target. Inserting an
    // object here would shift every reference.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] /Count 6 >>",
                                        "<< /Type /Annot /Subtype /Link /Rect [100 500 300 560] /Border [0 0 0]"
                                        " /Dest [8 0 R /XYZ 0 792 null] >>"};
    // Adds pages 4 to 9 in order. Only the first refers to the link object; all six have the same
    // size, so the target's top at 792 is the upper edge of the page.
    for (int i = 0; i < 6; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" +
                          std::string(i == 0 ? " /Annots [3 0 R]" : "") + " >>");
    return orlo::test::pdfFromObjects(objects);
}

}  // namespace

// Follows a link and jumps to the last page, then walks the visited pages backwards and forwards.
// The two items must be on exactly while there is a page left in their direction.
TEST_F(MainMenuTest, BackAndForwardWalkThroughTheLinksFollowedAndThePagesJumpedTo)
{
    fixtures.writeFile("link.pdf", pdfWithLinkToPageFive());
    const auto document = showDocument(QString::fromStdString(fixtures.file("link.pdf").string()));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(enabled("menuItemAction_Back:")) << "nothing visited yet";
    EXPECT_FALSE(enabled("menuItemAction_Forward:"));
    // Waits for the page and then lets the event loop run five times. Without those passes the
    // next command could come before the move has been recorded, and two moves might be taken for
    // one.
    const auto settlesOn = [&](int64_t index) {
        const bool reached = waitUntil([&] { return view->currentPageIndex() == index; }, 5000);
        // The move's record closes with the event-loop pass.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return reached;
    };

    // The link is clicked as the hand does it: a press and a release over it.
    const QPointF onLink = view->convertPointFromPage(QPointF(200, 530), view->document()->pageAtIndex(0));
    // The point (200, 530) is the middle of the link's rectangle, 100 to 300 across and 500 to 560
    // up, converted to the view's coordinates. The press reports the left button as held and the
    // release reports none, as Qt does for a real click.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, onLink, view->mapToGlobal(onLink), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    ASSERT_TRUE(settlesOn(4)) << "the link leads to page 5";
    // Go › Last Page is a jump of its own.
    ASSERT_TRUE(click("menuItemAction_Last:"));
    // The history now holds the indexes 0, 4 and 5, with the view at the end. All the steps below
    // follow from these three entries.
    ASSERT_TRUE(settlesOn(5));

    // One click on Back or Forward, the page it must reach, and whether each of the two items is
    // on afterwards.
    struct Step {
        const char* item;
        int64_t page;
        bool back, forward;  // enabled afterwards
    };
    // From index 5 Back goes to 4, then to 0, where Back itself goes off. Forward returns to 4 and
    // 5 and goes off there. At 4, in the middle, both are on.
    const Step steps[] = {
        {"menuItemAction_Back:", 4, true, true},
        {"menuItemAction_Back:", 0, false, true},
        {"menuItemAction_Forward:", 4, true, true},
        {"menuItemAction_Forward:", 5, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.item << " to page " << step.page + 1);
        // Asked before the click, so that a step that fails because the item was off is told apart
        // from one that went to the wrong page.
        ASSERT_TRUE(enabled(step.item));
        ASSERT_TRUE(click(step.item));
        EXPECT_TRUE(settlesOn(step.page));
        EXPECT_EQ(enabled("menuItemAction_Back:"), step.back);
        EXPECT_EQ(enabled("menuItemAction_Forward:"), step.forward);
    }
    EXPECT_FALSE(document->isDocumentEdited()) << "walking the pages changes nothing";

    // A second tab has its own history.
    const auto other = showDocument(makePdf("other.pdf", 3));
    ASSERT_TRUE(other);
    // The new tab is in front and has not been moved in, so both items are off again, whatever the
    // first tab has visited.
    EXPECT_FALSE(enabled("menuItemAction_Back:"));
    EXPECT_FALSE(enabled("menuItemAction_Forward:"));
}

// Select All has to reach the page text from the page view, from a button elsewhere in the window,
// and with no focus at all. In the organiser there is no text to select and the item is off.
TEST_F(MainMenuTest, SelectAllSelectsThePagesTextWhereverTheKeyboardIs)
{
    const auto document = showDocument(makePdf("text.pdf", 2));
    ASSERT_TRUE(document);
    targets->passThrough = true;
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    QApplication::setActiveWindow(window->window());
    // `focus` only names the case in the failure text; `give` is what moves the keyboard there.
    struct Case {
        const char* focus;
        std::function<void()> give;
    };
    // A button stands for any control that takes the focus but has no text of its own to select.
    QPushButton elsewhere("elsewhere", window->window());
    elsewhere.show();
    const Case cases[] = {
        {"the page view", [&] { view->setFocus(); }},
        {"a button of the window", [&] { elsewhere.setFocus(); }},
        {"nothing", [&] {
             if (QWidget* focused = QApplication::focusWidget())
                 focused->clearFocus();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        // Removes the selection of the previous round. Otherwise the wait for a selection would be
        // met at once, by the old one.
        view->clearSelection();
        c.give();
        QCoreApplication::processEvents();
        ASSERT_TRUE(enabled("selectAll:"));
        ASSERT_TRUE(click("selectAll:"));
        // The selection may be made after the click has returned, so the test waits for it before
        // it reads the text.
        ASSERT_TRUE(waitUntil([&] { return view->currentSelection() != nullptr; }, 5000));
        const QString text = view->currentSelection()->string().value_or(QString());
        // Words from both pages must be there, so selecting only the page in view is not enough.
        EXPECT_TRUE(text.contains("Page 1") && text.contains("Page 2")) << text.toStdString();
    }
    // The organiser's grid hides the pages' text.
    document->mainViewControllerObject()->viewManager()->setIsPageEditMode(true);
    // The mode is set on the view manager directly, as only the flag matters for the item, and it
    // is taken back afterwards.
    EXPECT_FALSE(enabled("selectAll:"));
    document->mainViewControllerObject()->viewManager()->setIsPageEditMode(false);
}

// Follows the Open Recent menu from listing a file to opening it, then through a file that no
// longer exists, and at last to clearing the list.
TEST_F(MainMenuTest, OpenRecentListsAndOpensTheRecentFiles)
{
    const QString file = makePdf("recent.pdf");
    // Starts with an empty list, so that the file noted next is the first entry of the submenu.
    controller().clearRecentDocuments();
    controller().noteNewRecentDocumentURL(file);
    // Searches the second level of the bar for an entry with a submenu whose source title is "Open
    // Recent". The source title stays the same whatever language the bar shows.
    QMenu* recent = nullptr;
    for (QAction* top : bar().actions())
        for (QAction* entry : top->menu() ? top->menu()->actions() : QList<QAction*>())
            if (entry->menu() && ZQMainMenu::sourceTitle(*entry) == "Open Recent")
                recent = entry->menu();
    ASSERT_TRUE(recent);
    // The entries are made when the menu is about to open, so the signal is sent by hand. Actions
    // fetched before it may not match the list.
    emit recent->aboutToShow();
    QAction* entry = recent->actions().value(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "recent.pdf");
    // Chosen as the user does: the entry's own trigger.
    entry->trigger();
    // Both results are accepted: the file takes the place of the home tab, so one tab remains and
    // it is not the home tab, or it opens beside it as a second tab. The second wait begins only
    // when the first has run out.
    EXPECT_TRUE(waitUntil([&] { return window->browser()->tabCount() == 1 && !window->browser()->activeTabContents()->isHome(); }, 5000)
                || waitUntil([&] { return window->browser()->tabCount() == 2; }, 5000));

    // A file that has gone is named; Cancel keeps it listed, Remove from List drops it.
    const QString gone = makePdf("gone.pdf");
    // Noted while the file still exists and deleted afterwards, just as a user's file would vanish
    // after it was opened.
    controller().noteNewRecentDocumentURL(gone);
    QFile::remove(gone);
    // Answer 1 is Cancel and 0 is Remove from List. Cancel has to come first, because the second
    // round needs the entry to be still listed.
    for (const int answer : {1, 0}) {
        emit recent->aboutToShow();
        QAction* goneEntry = recent->actions().value(0);
        ASSERT_TRUE(goneEntry);
        ASSERT_EQ(goneEntry->text(), "gone.pdf");
        prompts->alerts.clear();
        // The answer is laid ready before the entry is triggered, since the alert is answered from
        // this list without any window.
        prompts->alertAnswers = {answer};
        goneEntry->trigger();
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_TRUE(prompts->alerts.first().message.contains("gone.pdf")) << prompts->alerts.first().message.toStdString();
        // The list keeps absolute paths, so the file is looked up by its own. It must remain after
        // answer 1 and be gone after answer 0.
        EXPECT_EQ(controller().recentDocumentURLs().contains(QFileInfo(gone).absoluteFilePath()), answer == 1);
    }
    // Clear Menu empties it.
    EXPECT_TRUE(click("clearRecentDocuments:"));
    // Both the controller's list and the menu built from it are checked; the menu is refilled by
    // the signal before its entries are counted.
    EXPECT_TRUE(controller().recentDocumentURLs().isEmpty());
    emit recent->aboutToShow();
    EXPECT_EQ(recent->actions().size(), 1);  // Clear Menu alone
}

// With the keyboard in a text field, Next and Previous move the caret by one character and leave
// the page alone. Once the field is gone the same item turns the page.
TEST_F(MainMenuTest, NextAndPreviousMoveATextCaretInsteadOfThePage)
{
    const auto document = showDocument(makePdf("caret.pdf", 3));
    ASSERT_TRUE(document);
    QApplication::setActiveWindow(window->window());
    // On the middle page both items are on: they are enabled by the page view's state.
    document->mainViewControllerObject()->listView()->goToPageIndex(1, false);
    // Lets the move to the middle page settle, because the items are enabled according to the page
    // the view reports.
    QCoreApplication::processEvents();
    auto* field = new QLineEdit("abcd", window->window());
    field->show();
    field->setFocus();
    // Starts in the middle of "abcd", so there is room to move in both directions.
    field->setCursorPosition(2);
    QCoreApplication::processEvents();
    struct Case {
        const char* action;
        int position;
    };
    // From 2 the caret goes to 3 and 4. The third Next finds it at the end and leaves it at 4, and
    // Previous then takes it to 3.
    for (const Case& c : std::vector<Case>{{"menuItemAction_Next:", 3}, {"menuItemAction_Next:", 4}, {"menuItemAction_Next:", 4},
                                           {"menuItemAction_Previous:", 3}}) {
        // The click counts as done even at the end of the text. It must not fall through to the
        // page because the caret had nowhere to go.
        EXPECT_TRUE(click(c.action));
        EXPECT_EQ(field->cursorPosition(), c.position) << c.action;
    }
    EXPECT_TRUE(targets->calls.isEmpty());
    // Deleting the field takes the keyboard away from text, which is the only thing that changes
    // before the last click.
    delete field;
    // Without a field the page turns.
    EXPECT_TRUE(click("menuItemAction_Next:"));
    // The list was empty up to here, so this is the only page call of the whole test.
    EXPECT_EQ(targets->names(), QStringList{"goToNextPage"});
}

// Feedback works from every tab used here; only the attachment differs. On the home tab the
// argument is empty, and with a document in front it is that document's path.
TEST_F(MainMenuTest, FeedbackAttachesTheFrontDocument)
{
    EXPECT_TRUE(click("menuItemAction_Feedback:"));
    ASSERT_EQ(targets->calls.size(), 1);
    EXPECT_EQ(targets->calls.first().argument.toString(), QString());  // the home tab: nothing attached
    const auto document = showDocument(makePdf("feedback.pdf"));
    ASSERT_TRUE(document);
    // Removes the call made from the home tab, so that the count and `first()` belong to the
    // second click.
    targets->calls.clear();
    EXPECT_TRUE(click("menuItemAction_Feedback:"));
    ASSERT_EQ(targets->calls.size(), 1);
    EXPECT_EQ(targets->names(), QStringList{"showFeedbackWindow"});
    // Only the file name is compared, which leaves the folder of the fixture out of the check.
    EXPECT_EQ(QFileInfo(targets->calls.first().argument.toString()).fileName(), "feedback.pdf");
}

// Help > What's New opens the release's pages over the front window, from any tab.
TEST_F(MainMenuTest, WhatsNewOpensTheReleasePagesOverTheWindow)
{
    // The window itself has to open here, so the recording targets are removed.
    ZQMenuTargets::setShared(nullptr);
    ASSERT_TRUE(enabled("menuItemAction_WhatsNew:"));
    EXPECT_EQ(item("menuItemAction_WhatsNew:")->text(), "What's New");
    ASSERT_TRUE(click("menuItemAction_WhatsNew:"));
    // Returns all visible windows of this kind and not just the first. Its size therefore also
    // shows whether a second one was opened.
    const auto shown = [] {
        QList<ZQWhatsNewWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ZQWhatsNewWindow*>(widget); found && found->isVisible())
                windows << found;
        return windows;
    };
    ASSERT_TRUE(waitUntil([&] { return shown().size() == 1; }, 3000));
    ZQWhatsNewWindow* whatsNew = shown().first();
    // Owned by the browser window, so it lies over that window and belongs to it, not to the
    // desktop as a separate one.
    EXPECT_EQ(whatsNew->parentWidget(), window->window());
    auto* pages = whatsNew->findChild<ZQWhatsNewLeftView*>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->items().size(), 2);
    // Asked again while it is up, the same window comes forward.
    ASSERT_TRUE(click("menuItemAction_WhatsNew:"));
    // The list must hold the same pointer and nothing else: neither a second window nor a
    // replacement for the first.
    EXPECT_EQ(shown(), QList<ZQWhatsNewWindow*>{whatsNew});
    // The page view's button closes the window, which may take a moment, hence the wait for an
    // empty list.
    pages->tryItNowButtonAction();
    EXPECT_TRUE(waitUntil([&] { return shown().isEmpty(); }, 3000));
}

namespace {

// Looks for a visible widget of the given class and hands events on while it waits. It makes up to
// 200 passes of at most 10 milliseconds each and returns null if nothing shows, so it can also be
// used to state that a window did not open. The pointer is only borrowed.
template <class Widget>
Widget* shownWidget()
{
    for (int i = 0; i < 200; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Searches all widgets instead of the top-level ones, so a widget inside another window is
        // found as well. With several of the same class the first one met is returned, so earlier
        // ones should be closed before a new search.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
                return found;
    }
    return nullptr;
}

}  // namespace

// Opens the three print layouts from their menu items, checks that they need the document's window
// in front, and then tries a file that forbids printing, where the password prompt has to come
// before the layout.
TEST_F(MainMenuTest, PrintPagesItemsOpenTheirWindowsAndAskForTheOwnerPasswordWhereNeeded)
{
    const QString plain = makePdf("plain.pdf", 5);
    const QString noPrint = QFileInfo(plain).absolutePath() + "/no-print.pdf";
    // A second copy of the same five pages, written by qpdf with printing denied and the owner
    // password "owner". The assertion stops the test if the copy could not be made.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--print=none", "--", plain.toStdString(),
                                   noPrint.toStdString()})
                  .exitCode,
              0);
    ZQMenuTargets::setShared(nullptr);
    const auto document = showDocument(plain);
    ASSERT_TRUE(document);
    // The tag decides which layout opens. The windows share a base class, so the class name is
    // what tells them apart.
    const std::pair<int, const char*> windows[] = {
        {0, "ZQPDFPosterPrintWindowController"}, {1, "ZQPDFMultiplePrintWindowController"}, {2, "ZQPDFBookletWindowController"}};
    for (const auto& [tag, className] : windows) {
        SCOPED_TRACE(className);
        EXPECT_TRUE(enabled("menuItemAction_customPrint:", tag));
        ASSERT_TRUE(click("menuItemAction_customPrint:", tag));
        ZQPrintLayoutWindow* shown = shownWidget<ZQPrintLayoutWindow>();
        ASSERT_TRUE(shown);
        // The search returns the common base type. The name from the meta object is that of the
        // real class, so the three classes themselves need not be known here.
        EXPECT_STREQ(shown->metaObject()->className(), className);
        EXPECT_GT(shown->sheetCount(), 0);
        // Closed before the next round, because `shownWidget` returns any visible layout window
        // and would otherwise find this one again.
        shown->close();
        QCoreApplication::processEvents();
    }
    // With another window in front the layouts wait for the document's window.
    QWidget other;
    other.show();
    other.activateWindow();
    // The items are judged by the window in front, so the test waits until the other one is really
    // active before it asks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(enabled("menuItemAction_customPrint:", 0));
    window->window()->activateWindow();
    // Back in front, the same item must be on again; nothing but the active window has changed in
    // between.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    EXPECT_TRUE(enabled("menuItemAction_customPrint:", 0));
    other.close();

    const auto restricted = showDocument(noPrint);
    ASSERT_TRUE(restricted);
    // Tag 2 is the booklet. The click is accepted though printing is denied, and the prompt
    // appears in place of the layout.
    ASSERT_TRUE(click("menuItemAction_customPrint:", 2));
    ZQPasswordInputWindow* prompt = shownWidget<ZQPasswordInputWindow>();
    ASSERT_TRUE(prompt);
    // No layout window may be visible while the password is still being asked for.
    EXPECT_FALSE(shownWidget<ZQPrintLayoutWindow>());
    // Typed into the field that is active at the moment, as a user would, and confirmed with the
    // window's own button.
    QTest::keyClicks(prompt->secureTextFiled()->activeField(), QStringLiteral("owner"));
    prompt->confirmButton()->click();
    ZQPrintLayoutWindow* booklet = shownWidget<ZQPrintLayoutWindow>();
    ASSERT_TRUE(booklet);
    // The five pages are filled up to the next multiple of four, 8, and two of them share a side:
    // 8 / 2 = 4.
    EXPECT_EQ(booklet->sheetCount(), 4);
    booklet->close();
}
