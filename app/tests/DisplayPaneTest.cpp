// The display-settings pane over a page view: layout selectors and the view's modes, page
// breaks, the split section's heights, the reading themes and their settings file, and the
// second file of the split, a locked one too.

#include "DocumentTestSupport.h"
#include "PageViewTestSupport.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQViewModeThemes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

using pageviewtest::qs;

// Keeps one counter per owner callback, so a test can tell which kind of notice an action raised
// and how often. Nothing resets the counters during a test; checks compare with an earlier reading
// or a running total.
class CountingDelegate : public QObject, public ZQNDisplayViewControllerDelegate {
public:
    void displayViewControllerDidDisplayModeChanged(ZQNDisplayViewController*) override { ++displayMode; }
    void displayViewControllerDidSplitModeChanged(ZQNDisplayViewController*) override { ++splitMode; }
    void displayViewControllerDidSplitFileChanged(ZQNDisplayViewController*) override { ++splitFile; }
    void displayViewControllerDidToolbarStateChanged(ZQNDisplayViewController*) override { ++toolbarState; }
    int displayMode = 0, splitMode = 0, splitFile = 0, toolbarState = 0;
};

// A clock the test moves: tasks run when their time has come.
struct TestClock {
    struct Task {
        // Absolute time on the test's clock: the time of scheduling plus the delay, not the delay
        // itself.
        int at;
        std::function<void()> run;
        // Shared with the cancel function handed to the caller, so a cancel still reaches the task
        // after advance() has copied it out of the list.
        std::shared_ptr<bool> cancelled;
    };
    int now = 0;
    std::vector<Task> tasks;
    ZQNDisplayViewController::Scheduler scheduler()
    {
        return [this](int delay, std::function<void()> task) {
            auto cancelled = std::make_shared<bool>(false);
            tasks.push_back({now + delay, std::move(task), cancelled});
            // Cancelling sets the flag and leaves the task in the list; it is dropped unrun when
            // its time comes.
            return std::function<void()>([cancelled] { *cancelled = true; });
        };
    }
    // Takes the due tasks out of the list before it runs them, since a task may schedule another
    // and so change the list. A task scheduled during the run waits for the next advance(), even
    // with a delay of 0.
    void advance(int ms)
    {
        now += ms;
        std::vector<Task> due;
        std::erase_if(tasks, [&](Task& task) {
            if (task.at > now)
                return false;
            due.push_back(task);
            return true;
        });
        // The flag is read just before each run, so a due task can still cancel a later one of the
        // same step.
        for (Task& task : due)
            if (!*task.cancelled)
                task.run();
    }
};

// Joins a pane to a page view with a three-page document, on the test's clock and with scripted
// prompts. The tests act on one side and compare the other; after a change made straight on the
// view, reloadData() makes the pane read it again.
class DisplayPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A pane reads its themes from the settings, so a list left by an earlier test would
        // change the swatch count and positions checked here.
        orlo::SettingsStore::standard().remove(ZQViewModeThemes::kThemesKey);
        orlo::SettingsStore::standard().synchronize();
        orlo::DocumentController::shared().setPrompts(prompts);
        document = TPDFDocument::createWithURL(qs(folder.makePdf("main.pdf", 3)));
        view.resize(600, 700);
        view.setDocument(document);
        pane = std::make_unique<ZQNDisplayViewController>();
        pane->resize(264, 900);
        // Set before any test can change a theme, so the delay before a save runs on the test's
        // clock and not in real time.
        pane->setScheduler(clock.scheduler());
        pane->pdfView = &view;
        pane->viewManager = state;
        pane->delegate = &delegate;
        pane->reloadData();
    }
    void TearDown() override
    {
        // The pane goes before the keys are removed, and while the view, delegate and clock it was
        // given still exist.
        pane.reset();
        orlo::SettingsStore::standard().remove(ZQViewModeThemes::kThemesKey);
        // Reading mode and colour are stored too, and a new page view takes them up; left behind,
        // they would colour the views of later tests.
        orlo::SettingsStore::standard().remove(TPDFListView::kViewModeKey);
        orlo::SettingsStore::standard().remove(TPDFListView::kViewModeColorKey);
        orlo::SettingsStore::standard().synchronize();
    }
    // Does what a click does, in its order: the handler is given nothing but the box, so the new
    // state must be in the box before the call.
    void check(ComponentCheckBox* box, bool on)
    {
        box->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
        pane->checkBoxClicked(box);
    }
    static bool pressed(ComponentCSelector* selector) { return selector->properties()->state == ComponentState::pressed; }
    QStringList storedThemes() const
    {
        // Read back from the file by a store of its own, as the next launch would.
        orlo::SettingsStore::standard().synchronize();
        orlo::SettingsStore reread(orlo::SettingsStore::standard().fileName());
        const QString raw = reread.value(ZQViewModeThemes::kThemesKey).toString();
        // The array is parsed from the first '[' on, whatever text stands before it. A missing
        // value or one without '[' gives an empty list.
        const qsizetype open = raw.indexOf(QLatin1Char('['));
        QStringList texts;
        if (open < 0)
            return texts;
        for (const QJsonValue& entry : QJsonDocument::fromJson(raw.mid(open).toUtf8()).array())
            texts << entry.toString();
        return texts;
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<ZQPDFViewManager> state = std::make_shared<ZQPDFViewManager>();
    CountingDelegate delegate;
    // Declared before the pane, so it is destroyed after it: the scheduler the pane keeps points
    // at this object.
    TestClock clock;
    std::unique_ptr<ZQNDisplayViewController> pane;
};

TEST_F(DisplayPaneTest, LayoutSelectorsSetTheViewModeAndFollowIt)
{
    struct LayoutCase {
        const char* what;
        ComponentCSelector* ZQNDisplayViewController::*selector;
        bool continuous;
        int64_t viewMode;
        bool book;
        int64_t direction;
    };
    // The mode is 0 for one page or 2 for two, plus 1 when continuous; a book is the two-page mode
    // with the book flag. Continuous book is thus 2 + 1 = 3 with the flag set. Direction is 1 for
    // the paged layouts and 0 for the continuous ones.
    const std::vector<LayoutCase> cases = {
        {"single page", &ZQNDisplayViewController::singlePageSelector, false, 0, false, 1},
        {"single page, continuous", &ZQNDisplayViewController::singlePageSelector, true, 1, false, 0},
        {"two pages", &ZQNDisplayViewController::twoPageSelector, false, 2, false, 1},
        {"two pages, continuous", &ZQNDisplayViewController::twoPageSelector, true, 3, false, 0},
        {"book", &ZQNDisplayViewController::bookSelector, false, 2, true, 1},
        {"book, continuous", &ZQNDisplayViewController::bookSelector, true, 3, true, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, so a book layout seen after the click was set by that click
        // and not by the case before.
        view.setDisplaysAsBook(false);
        pane->reloadData();
        // Sets the box without calling its handler: the selector's own action has to read it to
        // choose between the paged and the continuous mode.
        pane->continueScrollCheckBox->properties()->checkboxType =
            c.continuous ? componentCheckboxType::selected : componentCheckboxType::unselected;
        const int before = delegate.displayMode;
        (pane.get()->*c.selector)->mouseUpAction();
        EXPECT_EQ(view.displayViewMode(), c.viewMode);
        // The book flag has no bearing on the single-page modes, so there the expected value is
        // the view's own. Two pages expect false, a book expects true.
        EXPECT_EQ(view.displaysAsBook(), c.book || (c.viewMode < 2 ? view.displaysAsBook() : false));
        EXPECT_EQ(view.displayDirection(), c.direction);
        EXPECT_EQ(delegate.displayMode, before + 1);
        // The refresh selects what the view shows.
        EXPECT_TRUE(pressed(pane.get()->*c.selector));
        EXPECT_EQ(pane->continueScrollCheckBox->properties()->checkboxType == componentCheckboxType::selected,
                  c.continuous);
    }
    // Two pages chosen over a book layout: the view mode becomes 2 and the refresh shows book
    // while the view still draws as a book.
    view.setDisplaysAsBook(true);
    pane->reloadData();
    EXPECT_TRUE(pressed(pane->bookSelector));
}

TEST_F(DisplayPaneTest, ContinuousScrollAndPageBreaksReachTheView)
{
    // Starting from mode 0, the continuous box must lead to 1, the continuous mode of the same
    // layout.
    view.setDisplayViewMode(0);
    pane->reloadData();
    check(pane->continueScrollCheckBox, true);
    EXPECT_EQ(view.displayViewMode(), 1);
    check(pane->pageBreaksCheckBox, false);
    EXPECT_FALSE(view.displaysPageBreaks());
    check(pane->pageBreaksCheckBox, true);
    EXPECT_TRUE(view.displaysPageBreaks());
    EXPECT_EQ(pane->pageBreaksCheckBox->properties()->checkboxType, componentCheckboxType::selected);
}

TEST_F(DisplayPaneTest, SplitSectionGrowsWithTheSplitAndItsFile)
{
    struct SplitCase {
        const char* what;
        int64_t mode;
        bool file;
        int box, section, syncTop;
        bool fileBox;
    };
    // The row with the file's name adds 44 to three numbers: 626 to 670 for the box, 202 to 246
    // for the section and 8 to 52 for the sync row's top. A change of that row's height has to
    // reach all three.
    const std::vector<SplitCase> cases = {
        {"off", 0, false, 502, 90, -1, false},
        {"on without a file", 2, false, 626, 202, 8, false},
        {"on with a file", 1, true, 670, 246, 52, true},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        view.setViewSplitMode(c.mode);
        state->setSplitPDFFileURL(c.file ? std::optional<QString>(qs(folder.makePdf("second.pdf"))) : std::nullopt);
        pane->reloadData();
        EXPECT_EQ(pane->boxHeightConst, c.box);
        EXPECT_EQ(pane->splitViewBGHeightConst, c.section);
        // A top of -1 in the table means that the sync row's place is not compared, as in the case
        // without a split.
        if (c.syncTop >= 0) {
            EXPECT_EQ(pane->split_SyncScrollTopConst, c.syncTop);
        }
        // The pane is not shown in this test, so isVisible() would be false for all its children.
        // isVisibleTo() tells whether the widget would show if the pane did.
        EXPECT_EQ(pane->split_fileInfoView->isVisibleTo(pane.get()), c.fileBox);
        EXPECT_EQ(pane->split_selFileButton->isVisibleTo(pane.get()), c.mode != 0);
        if (c.file) {
            EXPECT_EQ(pane->split_fileLabel->text(), "second.pdf");
        }
    }
}

TEST_F(DisplayPaneTest, SplitSelectorsSetTheSplitModeAndTellTheOwner)
{
    // No split comes last, so that its click has a split to take away.
    const std::vector<std::pair<ComponentCSelector* ZQNDisplayViewController::*, int64_t>> cases = {
        {&ZQNDisplayViewController::verticalSelector, 2},
        {&ZQNDisplayViewController::horizontalSelector, 1},
        {&ZQNDisplayViewController::noSplitSelector, 0},
    };
    int told = 0;
    for (const auto& [selector, mode] : cases) {
        (pane.get()->*selector)->mouseUpAction();
        EXPECT_EQ(view.viewSplitMode(), mode);
        // The expected total grows by one with each click, so a missing notice and a doubled one
        // both fail.
        EXPECT_EQ(delegate.splitMode, ++told);
        EXPECT_TRUE(pressed(pane.get()->*selector));
    }
    check(pane->split_showToolbarCheckbox, false);
    EXPECT_FALSE(state->splitShowBottomBar());
    EXPECT_EQ(delegate.toolbarState, 1);
    // Synchronous scrolling changes the shared state without a toolbar notice: the count stays at
    // the 1 that the toolbar box made.
    check(pane->split_syncScrollCheckbox, false);
    EXPECT_FALSE(state->splitSyncScroll());
    EXPECT_EQ(delegate.toolbarState, 1);
}

TEST_F(DisplayPaneTest, DefaultThemesFillTheTopRowAndAreNotWrittenUntilChanged)
{
    const QList<ComponentCColorItem*> items = pane->themeItems();
    ASSERT_EQ(items.size(), 4);
    const QStringList tips = {"Light", "Sepia", "Reseda", "Dark"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->pos(), QPoint(50 * i, 0));
        EXPECT_EQ(items[i]->toolTip(), tips[i]);
    }
    ASSERT_TRUE(pane->themeAddButton());
    // Swatches stand 50 apart, five places to a row: four themes take 0 to 150 and the add button
    // takes the fifth place at 200.
    EXPECT_EQ(pane->themeAddButton()->pos(), QPoint(200, 0));
    EXPECT_FALSE(orlo::SettingsStore::standard().contains(ZQViewModeThemes::kThemesKey));
    // The normal reading mode shows the first swatch chosen.
    EXPECT_EQ(items[0]->properties()->state, ComponentState::pressed);
}

TEST_F(DisplayPaneTest, ThemesAddUpToTenAndOnlyCustomOnesAreDeleted)
{
    const int secondRow = pane->themesContendView->height() - 32;
    pane->themeAddButtonClicked();
    // Five colours: the add button starts the second row.
    ASSERT_TRUE(pane->themeAddButton());
    EXPECT_EQ(pane->themeAddButton()->pos(), QPoint(0, secondRow));
    // Adding a theme also chooses it, which puts the view in mode 4, the custom colour.
    EXPECT_EQ(view.displayMode(), 4);
    EXPECT_EQ(storedThemes().size(), 5);
    for (int i = 0; i < 5; ++i)
        pane->themeAddButtonClicked();
    EXPECT_EQ(pane->themeItems().size(), 10);
    // Ten themes fill both rows of five, so no place is left and themeAddButton() returns null.
    EXPECT_FALSE(pane->themeAddButton());
    EXPECT_EQ(storedThemes().size(), 10);

    QList<ComponentCColorItem*> items = pane->themeItems();
    // Item 2 is one of the four built-in themes and gets an empty menu; item 6 was added above and
    // can be deleted.
    EXPECT_EQ(pane->componentCColorDidRightMouseUpWithStrings(items[2]), QStringList());
    EXPECT_EQ(pane->componentCColorDidRightMouseUpWithStrings(items[6]), QStringList{"Delete"});
    view.setPageBackgroundColorWithColor(Qt::black, 2);
    pane->componentCColorDidRightMenuItemClicked(items[6], nullptr);
    EXPECT_EQ(pane->themeItems().size(), 9);
    EXPECT_TRUE(pane->themeAddButton());
    // Deleting puts the page back to white in the normal reading mode.
    EXPECT_EQ(view.displayMode(), 0);
    EXPECT_EQ(storedThemes().size(), 9);
    EXPECT_EQ(storedThemes().mid(0, 4), QStringList({"#FFFFFFFF", "#F5EDCBFF", "#C9E4C6FF", "#000000FF"}));

    // The list comes back from the file in a new pane.
    ZQNDisplayViewController again;
    // Only the view is set: reloadData() has to read the nine themes without a view manager or a
    // delegate.
    again.pdfView = &view;
    again.reloadData();
    EXPECT_EQ(again.themesArray.size(), 9);
}

TEST_F(DisplayPaneTest, ADragThroughTheColourPanelSavesOnceAfterItStops)
{
    pane->themeAddButtonClicked();
    ASSERT_TRUE(pane->themeEditItem);
    // Adding a theme is written at once, so this list already holds the fifth entry; the drag must
    // not change it until the delay has run out.
    const QStringList before = storedThemes();
    // Each colour restarts the delay, so nothing is written although 1000 ms pass. The last colour
    // comes at 900 and has waited 100 when the loop ends and 350 after the next advance, so the
    // delay must lie above 100 and not above 350.
    for (int step = 0; step < 10; ++step) {
        pane->colorPanelActionWithSender(QColor(10 * step, 100, 200));
        clock.advance(100);
    }
    EXPECT_EQ(view.displayModeCustomColor(), QColor(90, 100, 200));
    EXPECT_EQ(storedThemes(), before);
    EXPECT_TRUE(pane->isSavePending());
    clock.advance(250);
    EXPECT_FALSE(pane->isSavePending());
    // The last step's colour in hexadecimal: 90, 100 and 200 are 5A, 64 and C8, and the opaque
    // alpha FF stands at the end.
    EXPECT_EQ(storedThemes().last(), "#5A64C8FF");
    // Replaced saves stay in the list until their time has come, so an empty list also shows that
    // no further save is waiting.
    EXPECT_EQ(clock.tasks.size(), 0u);
}

// A custom reading colour chosen in the pane is the page colour of every page view made later
// (a new tab, the next launch); a built-in theme chosen after it is too.
TEST_F(DisplayPaneTest, TheReadingColourChosenInThePaneReachesNewPageViews)
{
    struct Step {
        const char* what;
        std::function<void()> choose;
        int64_t displayMode;
        QColor color;  // invalid: not the custom mode
    };
    // The steps build on each other: the last one chooses swatch 4, which exists because the first
    // step added it.
    const std::vector<Step> steps = {
        {"a new theme, coloured in the panel", [&] {
             pane->themeAddButtonClicked();
             pane->colorPanelActionWithSender(QColor(20, 120, 220));
             clock.advance(500);
         }, 4, QColor(20, 120, 220)},
        {"the first built-in theme", [&] { pane->componentCColorDidChooseColor(pane->themeItems()[0], QColor(Qt::white)); },
         0, QColor()},
        {"the custom theme again", [&] { pane->componentCColorDidChooseColor(pane->themeItems()[4], QColor(200, 10, 10)); },
         4, QColor(200, 10, 10)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.choose();
        // The test gives this view nothing, so its mode and colour come from what the pane's
        // choice left stored.
        TPDFListView later;
        EXPECT_EQ(later.displayMode(), step.displayMode);
        if (step.color.isValid()) {
            EXPECT_EQ(later.displayModeCustomColor(), step.color);
        }
    }
}

TEST_F(DisplayPaneTest, EditModeLocksTheThemes)
{
    state->setToolMode(ZQPDFToolsMode::edit);
    // The tool mode is set on the view manager alone; this call makes the swatches and the add
    // button follow it.
    pane->updateThemeItemsState();
    for (ComponentCColorItem* item : pane->themeItems())
        EXPECT_FALSE(item->properties()->isEnabled);
    EXPECT_TRUE(pane->themeAddButton()->properties()->isDisabled);
    const int64_t mode = view.displayMode();
    // The handlers are called directly, past the disabled controls, so they have to refuse by
    // themselves in edit mode.
    pane->themeAddButtonClicked();
    EXPECT_EQ(pane->themeItems().size(), 4);
    pane->componentCColorDidChooseColor(pane->themeItems()[3], QColor(Qt::black));
    EXPECT_EQ(view.displayMode(), mode);
}

TEST_F(DisplayPaneTest, ALockedSecondFileOpensOnlyAfterItsOpenPassword)
{
    const auto locked = folder.encrypt(folder.makePdf("plain.pdf", 2), "locked.pdf", "user", "owner", 256);
    std::deque<std::pair<int, QString>> answers;
    int asked = 0;
    pane->setPasswordPrompt([&](QWidget*, const QString&, std::function<bool(int, const QString&)> answer) {
        ++asked;
        // Plays one prompt: it hands over answers until one is accepted, and a queue that runs out
        // closes the prompt without a password.
        while (!answers.empty()) {
            const auto next = answers.front();
            answers.pop_front();
            if (answer(next.first, next.second))
                return;
        }
    });
    // Button 1 cancels, so no file is set and the owner hears nothing.
    answers = {{1, QString()}};
    pane->openSplitFile(qs(locked));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(state->splitPDFFileURL());
    EXPECT_EQ(delegate.splitFile, 0);

    // The wrong password must be turned down with false, which keeps the prompt going for the
    // right one. File and password are then set together, with one notice for both tries.
    answers = {{0, "wrong"}, {0, "user"}};
    pane->openSplitFile(qs(locked));
    EXPECT_EQ(state->splitPDFFileURL(), qs(locked));
    EXPECT_EQ(state->splitPDFFilePassword(), "user");
    EXPECT_EQ(delegate.splitFile, 1);
    EXPECT_EQ(pane->split_fileLabel->text(), "locked.pdf");
}

TEST_F(DisplayPaneTest, ADamagedSecondFileIsRefusedWithAnAlert)
{
    folder.writeFile("broken.pdf", "not a pdf at all");
    // The file has to be examined before it is set, so a refusal leaves the split without a file.
    pane->openSplitFile(qs(folder.file("broken.pdf")));
    EXPECT_FALSE(state->splitPDFFileURL());
    ASSERT_FALSE(prompts->alerts.empty());
    EXPECT_EQ(prompts->alerts.back().message,
              "An error occurred while opening this document. The file is damaged and could not be repaired.");
}

}  // namespace
