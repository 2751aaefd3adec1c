// The tab's click gate on documents `qpdf --encrypt` restricted, with the owner-password prompt
// answered by script: the owner password selects the tool once, Cancel changes nothing, and an
// unlock that gives no permission stops. Also the toolbar box's height per mode.

#include "AnnotationTestSupport.h"
#include "DocumentTestSupport.h"
#include "FormFieldTestSupport.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "feedback/ComponentMessage.h"
#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"
#include "shell/ZQOCLanguage.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

using orlo::test::FixtureFolder;

// Spins the event loop for at least the given time, in slices of up to 10 ms, so queued calls and
// timers of this thread can run. It has no early exit, which also makes it the way to show that
// something does not happen.
void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One scripted reply to the owner-password prompt. A result of 0 submits the password and 1
// cancels, in which case the tests leave the password empty.
struct Answer {
    int result;
    QString password;
};

class ToolbarGateTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    // Declared before the answers and counters that its prompt callback reaches through this, so
    // it would outlive them if left to member destruction. TearDown resets it first for that
    // reason.
    std::unique_ptr<ZQMainViewController> tab;
    // Replies still to be given, taken from the front. Opening another document does not clear
    // them, so a test sets the queue afresh for each prompt it expects.
    std::deque<Answer> answers;
    // Counts prompts, not attempts: a wrong password followed by the right one is one prompt and
    // two answers given.
    int promptsShown = 0;
    int answersGiven = 0;

    void SetUp() override { orlo::DocumentController::shared().setPrompts(prompts); }
    void TearDown() override { tab.reset(); }

    std::filesystem::path restricted(const std::string& name, const std::vector<std::string>& denied,
                                     const std::string& userPassword = "")
    {
        // The plain source gets its own prefix because the encrypted copy is written under the
        // requested name. The owner password is "owner" throughout; an empty user password gives a
        // file that opens without asking but keeps its restrictions.
        return fixtures.encrypt(fixtures.makePdf("source-" + name), name, userPassword, "owner", 256, denied);
    }
    // A file with an open password is opened with it, as the opening prompt does.
    void open(const std::filesystem::path& file, const QString& userPassword = QString())
    {
        // The counters start again with each document, so a test that opens two files checks each
        // one separately.
        promptsShown = answersGiven = 0;
        // The new controller is built before the old one is released, and references taken from
        // the previous tab are dead after this line.
        tab = std::make_unique<ZQMainViewController>();
        const auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
        // Unlocking has to come before the tab receives the document. The ASSERT macros in this
        // helper leave only the helper, not the calling test, though the failure is still
        // recorded.
        if (!userPassword.isEmpty()) {
            ASSERT_TRUE(document->unlockWithPassword(userPassword));
        }
        tab->setDocument(document);
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        // Plays the user at the prompt: it hands over replies until the callback returns true,
        // meaning the prompt is finished. If the queue runs dry first, the function returns with
        // the prompt still unanswered.
        tab->setOwnerPasswordPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
            ++promptsShown;
            while (!answers.empty()) {
                // The reply is copied and removed before the callback runs, so anything the
                // callback sets off sees only the replies that remain.
                const Answer next = answers.front();
                answers.pop_front();
                ++answersGiven;
                if (answer(next.result, next.password))
                    return;
            }
        });
        // The toolbar is set up after the document, the page view and the prompt are in place; the
        // wait then lets work queued during opening finish before a test changes state.
        tab->initToolbar();
        runEventsFor(200);
    }
    // Resolves the current tab on each call, so it stays right after a second open, unlike a
    // stored reference.
    ZQPDFViewManager& state() { return *tab->viewManager(); }
    // The click as the secondary toolbar makes it: the gate first, the selection when it passes.
    void click(const QString& identifier)
    {
        // Searches the manager's whole item list rather than the visible row, so a tool can be
        // clicked while another mode is active. Items that are not buttons fail the cast and are
        // skipped; an unknown identifier leaves the item empty and fails below.
        ZQToolbarItem item;
        for (const ZQToolbarItem& candidate : tab->toolbarManager()->allPropertys())
            if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(candidate); button && button->identifier == identifier)
                item = candidate;
        ASSERT_TRUE(item) << identifier.toStdString();
        tab->pdfToolbarController()->secondToolBar.itemClicked(item);
        runEventsFor(50);
    }
};

// Calls the gate directly instead of clicking, so a tool that ends up selected can only have been
// selected by the tab itself after the unlock.
TEST_F(ToolbarGateTest, ToolsTheDocumentWithholdsAskForTheOwnerPasswordAndSelectOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> denied;
        const char* identifier;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode tool;
        // The open password the tab was opened with, if any.
        const char* userPassword = "";
    };
    // Each row denies the right its tool depends on: annotation for highlight and measure,
    // modification for forms, fill and edit. The last two rows also need an open password, which
    // lets the file be read without lifting the restrictions.
    const Case cases[] = {
        {"markup", {"--annotate=n"}, "ZQPDFToolbar_highlight_Identifier", ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight},
        {"measure", {"--annotate=n"}, "ZQPDFToolbar_measure_Identifier", ZQPDFToolsMode::markup, ZQPDFSubToolMode::measure},
        {"forms", {"--modify=none"}, "ZQPDFToolbar_form_text_Identifier", ZQPDFToolsMode::form, ZQPDFSubToolMode::formText},
        {"fill", {"--modify=none"}, "ZQPDFToolbar_fill_tick_Identifier", ZQPDFToolsMode::fill, ZQPDFSubToolMode::fillTick},
        {"edit, through the tab's gate", {"--modify=none"}, "ZQPDFToolbar_edit_text_Identifier", ZQPDFToolsMode::edit, ZQPDFSubToolMode::editText},
        {"forms, opened with the open password", {"--print=none", "--modify=none"}, "ZQPDFToolbar_form_text_Identifier",
         ZQPDFToolsMode::form, ZQPDFSubToolMode::formText, "user"},
        {"edit, opened with the open password", {"--print=none", "--modify=none"}, "ZQPDFToolbar_edit_text_Identifier",
         ZQPDFToolsMode::edit, ZQPDFSubToolMode::editText, "user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user password is part of the file name because two identifiers occur twice in the
        // table; without it the later case would reuse the earlier case's file name.
        open(restricted(std::string("gate-") + c.identifier + c.userPassword + ".pdf", c.denied, c.userPassword),
             QString::fromLatin1(c.userPassword));
        state().setToolMode(c.mode);
        // Starting from no tool makes the later check meaningful: the expected tool cannot be left
        // over from opening or from the mode switch.
        state().setSubToolMode(ZQPDFSubToolMode::none);
        tab->pdfToolbarController()->reloadToolbarStates();
        promptsShown = answersGiven = 0;
        // A wrong password, or the open password, keeps the prompt open; the owner password closes it.
        answers = {{0, *c.userPassword ? c.userPassword : "wrong"}, {0, "owner"}};
        // The gate refuses at once, even though the right password is already queued, because the
        // answer arrives later through the event loop.
        EXPECT_FALSE(tab->zqPDFToolbarControllerDidToolbarItemClickedEnable(QString::fromLatin1(c.identifier)));
        runEventsFor(100);
        EXPECT_EQ(promptsShown, 1);
        // The first reply is rejected and keeps the same prompt open, the second is accepted, so
        // one prompt takes two answers.
        EXPECT_EQ(answersGiven, 2);
        EXPECT_EQ(state().subToolMode(), c.tool);
        EXPECT_EQ(state().toolMode(), c.mode);
        // The status is 2 once the owner password was accepted; the cancel test below finds 1 on a
        // document that is still restricted.
        EXPECT_EQ(tab->document()->permissionsStatus(), 2);
        // From now on the tool passes without a question.
        EXPECT_TRUE(tab->zqPDFToolbarControllerDidToolbarItemClickedEnable(QString::fromLatin1(c.identifier)));
        // The count still stands at one from the first request, which shows that the second call
        // to the gate did not ask again.
        EXPECT_EQ(promptsShown, 1);
        EXPECT_FALSE(tab->hasOpenPasswordWindow());
    }
}

TEST_F(ToolbarGateTest, PermittedOrUngatedItemsPassAndCancelChangesNothing)
{
    open(restricted("gate-cancel.pdf", {"--modify=none"}));
    // Commenting is still allowed, and saving is in no group.
    EXPECT_TRUE(tab->zqPDFToolbarControllerDidToolbarItemClickedEnable("ZQPDFToolbar_save_Identifier"));
    state().setToolMode(ZQPDFToolsMode::form);
    tab->pdfToolbarController()->reloadToolbarStates();
    // A single cancel reply: the prompt is shown once and closes without an unlock, so the tool,
    // the status and the rights must all be as before.
    answers = {{1, ""}};
    click("ZQPDFToolbar_form_text_Identifier");
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(state().subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(tab->document()->permissionsStatus(), 1);
    EXPECT_FALSE(tab->document()->allowsDocumentChanges());

    // An unencrypted file for contrast: the identifier that was just refused passes straight away,
    // and the count is zero because opening reset it.
    open(fixtures.makePdf("gate-open.pdf"));
    EXPECT_TRUE(tab->zqPDFToolbarControllerDidToolbarItemClickedEnable("ZQPDFToolbar_form_text_Identifier"));
    EXPECT_EQ(promptsShown, 0);
}

TEST_F(ToolbarGateTest, AnUnlockThatGivesNoPermissionStopsWithoutReclicking)
{
    // The file on disk no longer needs a password, the document on screen is still restricted:
    // the empty-password unlock gives nothing, so the tool is not selected and nothing repeats.
    const auto file = restricted("gate-stale.pdf", {"--annotate=n", "--modify=none"});
    open(file);
    // The swap must come after opening: the tab keeps the rights it loaded, while the unlock looks
    // at the file now on disk, which is what makes the two disagree.
    std::filesystem::copy_file(fixtures.makePdf("gate-plain.pdf"), file, std::filesystem::copy_options::overwrite_existing);
    state().setToolMode(ZQPDFToolsMode::markup);
    tab->pdfToolbarController()->reloadToolbarStates();
    click("ZQPDFToolbar_highlight_Identifier");
    // A second tool that depends on a different denied right, clicked while markup mode is still
    // active, must stop in the same way.
    click("ZQPDFToolbar_form_text_Identifier");
    EXPECT_EQ(promptsShown, 0);
    EXPECT_EQ(state().subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_FALSE(tab->document()->allowsCommenting());

    // The tab's own gate drops a second request while its prompt is open.
    std::filesystem::copy_file(restricted("gate-again.pdf", {"--modify=none"}), file,
                               std::filesystem::copy_options::overwrite_existing);
    // Counts callbacks from all three requests below, so a dropped request shows up as a missing
    // increment.
    int calls = 0;
    tab->openPermissWithUrl(QString::fromStdString(file.string()), [&](bool, const QString&) { ++calls; });
    EXPECT_TRUE(tab->hasOpenPasswordWindow());
    // This callback must never run. If the second request were queued instead of dropped, the
    // count after the cancel would be 2 rather than 1.
    tab->openPermissWithUrl(QString::fromStdString(file.string()), [&](bool, const QString&) { ++calls; });
    // The reply can be queued after the request because the prompt is only shown once events run;
    // until then the tab merely reports its window as open.
    answers = {{1, ""}};
    runEventsFor(100);
    // Cancelling still calls back, once, so a caller always learns the outcome of the request that
    // was accepted.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tab->hasOpenPasswordWindow());
    // A missing file is answered before the call returns, since no events run before the check.
    // The weights tell the outcomes apart: a refusal takes the count from 1 to 2, a grant would
    // take it to 101.
    tab->openPermissWithUrl(QString::fromStdString((file.parent_path() / "missing.pdf").string()),
                            [&](bool granted, const QString&) { calls += granted ? 100 : 1; });
    EXPECT_EQ(calls, 2);
}

// The height is computed from the view state alone, so the cases need neither a tab nor a
// document.
TEST(ToolbarBoxTest, TheBoxIsTwoRowsHighOnlyWhileTheModeHasASecondRow)
{
    struct Case {
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode tool;
        bool pageEdit;
        ZQPDFEditModeType editor;
        int height;
    };
    // One row is 40 high and two are 80. Page editing appears twice on purpose: as a mode it gives
    // 40, while the separate page-edit flag on top of markup gives 80.
    const Case cases[] = {
        {ZQPDFToolsMode::none, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::none, 40},
        {ZQPDFToolsMode::markup, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::none, 80},
        {ZQPDFToolsMode::pageEdit, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::none, 40},
        {ZQPDFToolsMode::edit, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::none, 80},
        {ZQPDFToolsMode::scan, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::none, 80},
        {ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact, false, ZQPDFEditModeType::none, 40},
        // Page editing shows its commands in the second row, whatever mode it was entered from.
        {ZQPDFToolsMode::markup, ZQPDFSubToolMode::none, true, ZQPDFEditModeType::none, 80},
        {ZQPDFToolsMode::tools, ZQPDFSubToolMode::none, false, ZQPDFEditModeType::bates, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A fresh state for each case keeps a tool, flag or editor from one row from leaking into
        // the next.
        ZQPDFViewManager state;
        state.setToolMode(c.mode);
        state.setSubToolMode(c.tool);
        state.setIsPageEditMode(c.pageEdit);
        state.setEditType(c.editor);
        EXPECT_EQ(ZQMainViewController::toolbarBoxHeightFor(state), c.height);
    }
}

}  // namespace

namespace {

// Builds on the gate fixture for its files and its open helper, and adds documents whose page
// contents are spelled out letter by letter.
class ScannedCheckTest : public ToolbarGateTest {
protected:
    // Pages of nothing but a filled box stand for scanned pages; "text" pages carry a word; blank
    // pages draw nothing.
    std::filesystem::path pages(const std::string& name, const std::string& kinds)
    {
        // One letter makes one page: i draws a grey box, b leaves the content empty, and any other
        // letter writes a word. So "iit" is two box pages followed by a text page.
        std::vector<std::string> list;
        for (const char kind : kinds)
            list.push_back(kind == 'i'   ? "0.5 g 20 20 200 300 re f"
                           : kind == 'b' ? ""
                                         : "BT /Helv 12 Tf 72 700 Td (Words) Tj ET");
        return fixtures.makePdfFromPages(name, list);
    }
};

TEST_F(ScannedCheckTest, TheFirstSixPagesDecide)
{
    // The pairs sit on the limit: text on page six of "iiiiit" rules a scan out, while text on
    // page seven of "iiiiiit" is not looked at. Shorter documents are judged by the pages they
    // have, and blank pages alone do not count as scanned.
    const std::pair<const char*, bool> cases[] = {
        {"iiiiii", true}, {"iiiiit", false}, {"iiiiiit", true}, {"iii", true}, {"iit", false}, {"t", false},
        {"b", false},  {"bb", false},
    };
    for (const auto& [kinds, scanned] : cases) {
        SCOPED_TRACE(kinds);
        const auto file = pages(std::string("scan-") + kinds + ".pdf", kinds);
        EXPECT_EQ(ZQMainViewController::isScannedDocument(TPDFDocument::createWithURL(QString::fromStdString(file.string()))),
                  scanned);
    }
    EXPECT_FALSE(ZQMainViewController::isScannedDocument(nullptr));
}

TEST_F(ScannedCheckTest, AScannedDocumentGetsOneScanTab)
{
    open(pages("scan-tab.pdf", "iiiiii"));
    // Counts how often the manager's scan entry occurs in the tab strip, so a duplicate gives 2
    // instead of passing as present. It reads the current tab on each call and therefore still
    // works after the second open.
    const auto scanTabs = [&] {
        const auto& tabs = tab->pdfToolbarController()->tabsView->propertyArr;
        return std::count(tabs.begin(), tabs.end(), tab->toolbarManager()->scanMode_Property);
    };
    tab->checkScannedDocument(0);
    // The repeated check comes before any events run, so both may be under way together, and still
    // only one scan tab may result.
    tab->checkScannedDocument(0);
    QElapsedTimer waited;
    waited.start();
    // Waits only until the first scan tab appears, for at most three seconds. The extra 100 ms
    // afterwards gives a second one time to show up before the count.
    while (scanTabs() == 0 && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    runEventsFor(100);
    EXPECT_EQ(scanTabs(), 1);
    // Without the setting the tab stays in annotate.
    EXPECT_EQ(state().toolMode(), ZQPDFToolsMode::markup);

    open(pages("scan-text.pdf", "iiiiit"));
    tab->checkScannedDocument(0);
    // Absence cannot be waited for, so this uses a fixed time before checking that no scan tab was
    // added.
    runEventsFor(300);
    EXPECT_EQ(scanTabs(), 0);
}

}  // namespace

namespace {

TEST_F(ToolbarGateTest, ClickingHighlightPutsThePageViewIntoItsToolAndType)
{
    open(fixtures.makePdf("gate-highlight.pdf"));
    // Markup is the mode a newly opened document starts in; the click and the two-row height below
    // depend on it.
    ASSERT_EQ(state().toolMode(), ZQPDFToolsMode::markup);
    EXPECT_EQ(tab->toolbarBoxHeight(), 80);
    click("ZQPDFToolbar_highlight_Identifier");
    EXPECT_EQ(state().subToolMode(), ZQPDFSubToolMode::highlight);
    // The click has to reach the page view as well as the shared state, so both of the view's own
    // values are checked.
    EXPECT_EQ(tab->listView()->toolMode(), 4);
    EXPECT_EQ(tab->listView()->annotationType(), 8);

    // Leaving the mode through its tab folds the box to one row.
    tab->pdfToolbarController()->componentTabsDidSelected(tab->pdfToolbarController()->tabsView,
                                                          tab->toolbarManager()->markupMode_Property);
    // Markup was already the active mode, so selecting its tab again switches the mode off rather
    // than on.
    EXPECT_EQ(state().toolMode(), ZQPDFToolsMode::none);
    EXPECT_EQ(tab->toolbarBoxHeight(), 40);
}

}  // namespace

namespace {

// The tab's side of the toolbar: undo and redo follow the page view's undo manager, the zoom
// menu follows the language, notes hidden lock the markup tools, and the tab's messages.
using ToolbarTabTest = ToolbarGateTest;

TEST_F(ToolbarTabTest, UndoAndRedoFollowThePageViewsUndoManagerOncePerLoadReport)
{
    open(fixtures.makePdf("undo-items.pdf"));
    const ZQPDFToolbarManager& items = *tab->toolbarManager();
    orlo::UndoManager& undo = tab->listView()->undoManager();
    // A fresh tab has nothing to take back.
    EXPECT_TRUE(items.undoProperty->isDisabled);
    EXPECT_TRUE(items.redoProperty->isDisabled);

    // Reporting the load is what connects the tab to the undo manager, so it must come before the
    // first edit.
    tab->PDFViewDocumentDidLoaded();
    // An edit whose inverse is itself: what an undo registers is the redo step.
    std::function<void()> flip = [&] { undo.registerUndo(this, flip); };
    // The refresh count is compared with a baseline because opening and loading may already have
    // refreshed the buttons.
    int before = tab->undoRedoRefreshCount();
    // The explicit group gives a definite end to the edit: closing it is the one event that should
    // refresh the buttons.
    undo.beginUndoGrouping();
    flip();
    undo.endUndoGrouping();
    runEventsFor(20);
    EXPECT_EQ(tab->undoRedoRefreshCount(), before + 1) << "the closed group";
    EXPECT_FALSE(items.undoProperty->isDisabled);
    EXPECT_TRUE(items.redoProperty->isDisabled);

    // Undoing calls flip, which registers itself again; as this happens during an undo, it lands
    // on the redo side and the two buttons swap.
    ASSERT_TRUE(undo.undo());
    runEventsFor(20);
    EXPECT_TRUE(items.undoProperty->isDisabled);
    EXPECT_FALSE(items.redoProperty->isDisabled);

    const auto stateChanged = [] {
        orlo::NotificationCenter::defaultCenter().post(QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"));
    };
    before = tab->undoRedoRefreshCount();
    stateChanged();
    runEventsFor(20);
    EXPECT_EQ(tab->undoRedoRefreshCount(), before + 1);
    // A second load report registers the observers again, and each report refreshes twice.
    tab->PDFViewDocumentDidLoaded();
    before = tab->undoRedoRefreshCount();
    // One notification now reaches two registrations, hence the rise by 2 where the same post gave
    // 1 before.
    stateChanged();
    runEventsFor(20);
    EXPECT_EQ(tab->undoRedoRefreshCount(), before + 2);
    ASSERT_TRUE(undo.redo());
    runEventsFor(20);
    EXPECT_FALSE(items.undoProperty->isDisabled);
    EXPECT_TRUE(items.redoProperty->isDisabled);

    // Another tab's undo manager is not this tab's.
    orlo::UndoManager other;
    before = tab->undoRedoRefreshCount();
    other.beginUndoGrouping();
    // The action is never run; registering it in a closed group is enough to make the other
    // manager report a change, which this tab must ignore.
    other.registerUndo(this, [] {});
    other.endUndoGrouping();
    runEventsFor(20);
    EXPECT_EQ(tab->undoRedoRefreshCount(), before);
    // The registered steps refer to flip and other locals of this test, while the undo manager
    // lives on with the tab until TearDown, so they are dropped here.
    undo.removeAllActions();
}

TEST_F(ToolbarTabTest, ALanguageChangeRelabelsTheZoomMenu)
{
    open(fixtures.makePdf("zoom-language.pdf"));
    // Looks the entry up by identifier, since its text is what changes. A missing entry gives an
    // empty string, which fails the comparisons.
    const auto actualSize = [&] {
        for (const auto& entry : tab->toolbarManager()->selectZoomProperty->menuItemArr)
            if (entry->identifier == "ZQPDFToolbar_Zoom_ActualSize_Identifier")
                return entry->text;
        return QString();
    };
    EXPECT_EQ(actualSize(), "Actual Size");
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The setting is written before the notification is posted, because the new value has to be in
    // place when the tab relabels the menu.
    store.setValue(ZQOCLanguage::kLanguageKey, 7);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    runEventsFor(50);
    EXPECT_EQ(actualSize(), QString::fromUtf8("Originalgröße"));
    // The store is shared beyond this test, so the key is removed again; the second notification
    // also checks the way back to the default language.
    store.remove(ZQOCLanguage::kLanguageKey);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    runEventsFor(50);
    EXPECT_EQ(actualSize(), "Actual Size");
}

TEST_F(ToolbarTabTest, HiddenNotesLockTheFifteenMarkupTools)
{
    open(fixtures.makePdf("hide-notes.pdf"));
    const ZQPDFToolbarManager& m = *tab->toolbarManager();
    const std::vector<std::shared_ptr<ComponentButtonProperty>> tools = {
        m.highlightProperty, m.UnderlineProperty, m.wavelineProperty, m.strikethroughProperty, m.textProperty,
        m.noteProperty, m.penProperty, m.eraserProperty, m.rectangleProperty, m.circleProperty,
        m.arrowProperty, m.lineProperty, m.measureProperty, m.stampProperty, m.signProperty};
    tab->showOrHideNotes();
    EXPECT_TRUE(tab->listView()->hideNotes());
    for (const auto& tool : tools)
        EXPECT_TRUE(tool->isDisabled) << tool->identifier.toStdString();
    // The eye button must stay usable, as it is the way to bring the notes back.
    EXPECT_FALSE(m.eyeProperty->isDisabled);
    // The same call toggles, so the second one has to release every tool that the first one
    // locked.
    tab->showOrHideNotes();
    EXPECT_FALSE(tab->listView()->hideNotes());
    for (const auto& tool : tools)
        EXPECT_FALSE(tool->isDisabled) << tool->identifier.toStdString();
}

TEST_F(ToolbarTabTest, AMessageIsCentredNearTheBottomOfThePageView)
{
    open(fixtures.makePdf("message.pdf"));
    TPDFListView* pages = tab->listView();
    // A fixed size makes the expected position computable: the centre is at 900 / 2 = 450 and the
    // lower edge at 600 - 8 = 592.
    pages->resize(900, 600);
    // Two texts of different length show that the message is centred by its own width; the message
    // view is fetched anew for each.
    for (const QString& text : {QStringLiteral("Saved"), QStringLiteral("A much longer message about the document")}) {
        SCOPED_TRACE(text.toStdString());
        tab->showMessage(text);
        ComponentMessage* message = tab->componentMessageView();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->parentWidget(), pages);
        EXPECT_EQ(message->properties()->messageType, ComponentMessageType::text);
        EXPECT_EQ(message->properties()->title, text);
        EXPECT_NEAR(message->geometry().center().x(), 450, 1);
        // QRect's bottom is the last row inside the rectangle, one less than top plus height, so 1
        // is added to get the edge. The horizontal check allows 1 for integer rounding.
        EXPECT_EQ(message->geometry().bottom() + 1, 600 - 8);
        EXPECT_TRUE(message->hasPendingHide());
    }
}

}  // namespace

namespace {

// Clearing the form asks the page view's question; a document that withholds form entry needs
// its owner password first, and the reset runs once the unlock gave the right.
TEST_F(ToolbarGateTest, ClearingTheFormAsksForTheOwnerPasswordWhereFormEntryIsWithheld)
{
    struct Case {
        const char* name;
        std::vector<std::string> denied;
        std::vector<Answer> script;
        int prompts;
        int questions;
    };
    // Questions count how often the reset confirmation was reached: once without restrictions or
    // after the owner password, never after a cancel. In the last row the wrong password and the
    // cancel both go to the same prompt, so it counts as one.
    const Case cases[] = {
        {"clear-open.pdf", {}, {}, 0, 1},
        {"clear-owner.pdf", {"--form=n", "--modify=none"}, {{0, "owner"}}, 1, 1},
        {"clear-cancel.pdf", {"--form=n", "--modify=none"}, {{1, ""}}, 1, 0},
        {"clear-wrong.pdf", {"--form=n", "--modify=none"}, {{0, "wrong"}, {1, ""}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A form to clear: without one there is nothing to reset and nothing is asked.
        const auto form = formtest::makeForm(fixtures, std::string("source-") + c.name);
        open(c.denied.empty() ? form : fixtures.encrypt(form, c.name, "", "owner", 256, c.denied));
        // The page view shows the document, as the tab's view does once it is on screen.
        tab->listView()->setDocument(tab->document());
        int questions = 0;
        // The presenter is set in each pass because opening builds a new tab with its own page
        // view. It answers no, so the test measures whether the question is asked and leaves the
        // form alone.
        tab->listView()->setConfirmPresenter([&](const QString& message) {
            EXPECT_EQ(message, "Do you really want to reset the form?");
            ++questions;
            return false;
        });
        // Replaces the whole queue, so replies left unused by an earlier case cannot answer this
        // one's prompt.
        answers.assign(c.script.begin(), c.script.end());
        tab->zqPDFToolbarControllerDidToolbarItemClicked("ZQPDFToolbar_form_ClearForm_Identifier");
        runEventsFor(100);
        EXPECT_EQ(promptsShown, c.prompts);
        EXPECT_EQ(questions, c.questions);
    }
}

}  // namespace
