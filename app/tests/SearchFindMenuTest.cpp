// A document tab's find commands: the find window opened under the toolbar (once), the tool mode
// for replacing, the Find menu's tags in each state of the tab, the enable queries, Use Selection
// for Find, and a window search continued in the sidebar.
#include "DocumentTestSupport.h"
#include "SearchTestSupport.h"

#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQNSearchReplaceRows.h"
#include "search/ZQNSearchReplaceTitleBarView.h"
#include "search/ZQSearchReplaceWindowController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQCustomTextFields.h"

#include <QSplitter>
#include <QVBoxLayout>

using namespace searchtest;
using std::chrono::milliseconds;

namespace {

// Holds "beta" five times, split 2, 1 and 2 over three pages, while "first" and "middle" occur
// once each. The hit counts and indexes in the tests below follow from this, so a changed line
// here changes them.
const std::vector<std::string> kPages = {
    textPage({"beta first", "then beta again"}),
    textPage({"beta in the middle"}),
    textPage({"last beta", "one beta more"}),
};

// Builds a complete document tab inside a shown window for each test. Searches made through
// engine() run on a clock that stands still until a test moves it, so the debounce delay never
// depends on real time.
class SearchFindMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        auto& settings = orlo::SettingsStore::standard();
        // The store outlives a test, and either option left on could change how many hits a key
        // gets.
        settings.setValue(kBotaSearchCaseSensitiveKey, false);
        settings.setValue(kBotaSearchWholeWordsKey, false);
        tab = std::make_unique<ZQMainViewController>();
        tab->setDocument(TPDFDocument::createWithURL(qs(folder.makePdfFromPages("doc.pdf", kPages))));
        window.resize(1200, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tab->view());
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        tab->initToolbar();
        window.show();
        // Focus and screen positions are checked later, and both need a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        waitFor(50);
        // The loaded notification is sent by hand. The sidebar controller appears some time after
        // it, so the setup waits for it before a test may call pane().
        tab->PDFViewDocumentDidLoaded();
        ASSERT_TRUE(spinUntil([&] { return tab->botaViewController() != nullptr; }));
    }
    void TearDown() override
    {
        tab->closeSearchReplaceWindow();
        drain();
        // addWidget made the view a child of window, and a QWidget deletes its children. Taking it
        // out first keeps window's destructor away from a view whose controller is already gone.
        tab->view()->setParent(nullptr);
        tab.reset();
    }
    // An engine on the tab's page view with a clock moved by hand.
    std::shared_ptr<ZQNSearchHanddler> engine(ZQNBotaSearchType type, const QString& key = QString())
    {
        // Every engine made here shares the fixture's clock, which is what lets finishSearch
        // trigger its search.
        auto made = ZQNSearchHanddler::create(clock);
        made->type = type;
        made->searchKey = key;
        made->pdfView = tab->listView();
        return made;
    }
    ZQSearchReplaceWindowController* findWindow() { return tab->searchReplaceWinC(); }
    // Lets a pending debounced search run and waits for its results.
    void finishSearch(const std::shared_ptr<ZQNSearchHanddler>& searched)
    {
        // The order matters: queued events run first so that the search is waiting on the clock,
        // then 500 ms pass at once, then the results arrive, and the last drain lets the views
        // take them in. It waits for at least one hit, so a key that matches nothing would fail
        // here.
        drain();
        clock->advance(milliseconds(500));
        ASSERT_TRUE(spinUntil([&] { return searched->resultCount > 0; }));
        drain();
    }
    ZQBotaSearchViewController* pane() { return tab->botaViewController()->searchViewC(); }
    // The sidebar is the splitter's first part, and a width of 0 means closed. value(0) also gives
    // 0 when the splitter has no parts at all.
    bool leftPaneOpen() { return tab->infoContendSplitView()->sizes().value(0) > 0; }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QWidget window;
    std::unique_ptr<ZQMainViewController> tab;
};

}  // namespace

TEST_F(SearchFindMenuTest, FindOpensOneWindowUnderTheToolbarWithTheCaretInItsField)
{
    tab->searchPDF();
    // Kept to compare identity: the second Find has to return this same controller, not a new one
    // that looks alike.
    ZQSearchReplaceWindowController* first = findWindow();
    ASSERT_TRUE(first);
    tab->searchPDF();
    EXPECT_EQ(findWindow(), first) << "a second Find changes nothing";
    QWidget* shell = first->window();
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(shell->parentWidget(), &window) << "it stays above the document window and closes with it";
    EXPECT_TRUE(shell->windowFlags() & Qt::FramelessWindowHint);
    ComponentButton* button = tab->pdfToolbarController()->leftViewButton;
    ASSERT_TRUE(button);
    // The button's lower left corner is mapped into the window and then moved by the window's
    // place on screen, because the find window is a top-level one and its pos() is in screen
    // coordinates. It sits 32 below that point.
    const QPoint below = button->mapTo(&window, QPoint(0, button->height())) + window.geometry().topLeft();
    EXPECT_EQ(shell->pos(), below + QPoint(0, 32));
    EXPECT_EQ(first->handdler->type, ZQNBotaSearchType::search);
    // Focus comes through the event loop, so it is waited for and not read right after opening.
    ASSERT_TRUE(spinUntil([&] { return first->searchItemView()->input_->inputField->hasFocus(); }));

    // Its close button: the window goes, the page view has the keyboard again.
    first->titleBarView()->closeAction();
    drain();
    EXPECT_FALSE(findWindow());

    // Another tab chosen, or this one closed: the window does not stay.
    for (const auto& leave : {+[](ZQMainViewController& t) { t.changeSelectedTab(); },
                              +[](ZQMainViewController& t) { t.clearData(); }}) {
        // Each round needs a window of its own, as the round before closed it. The unary plus
        // turns both lambdas into plain function pointers; without it they have two different
        // types and cannot share one list.
        tab->searchPDF();
        // A QPointer becomes null when its widget is deleted, so the check below accepts either a
        // deleted window or one that is merely hidden.
        QPointer<QWidget> shown = findWindow()->window();
        leave(*tab);
        drain();
        EXPECT_FALSE(findWindow());
        EXPECT_TRUE(!shown || !shown->isVisible());
    }
}

TEST_F(SearchFindMenuTest, AReplaceWindowPutsTheTabIntoEditingUnlessItIsThere)
{
    struct Case {
        const char* name;
        bool editingFirst;
        // The mode the view manager should report once the replace window is open.
        ZQPDFToolsMode modeAfter;
    };
    const Case cases[] = {
        {"outside editing: switched", false, ZQPDFToolsMode::edit},
        {"already editing: left alone", true, ZQPDFToolsMode::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the mode only changes the view manager; updatePDFViewAnnotationMode is what
        // carries it over to the page view. The second case relies on that gap.
        tab->viewManager()->setToolMode(c.editingFirst ? ZQPDFToolsMode::edit : ZQPDFToolsMode::markup);
        tab->updatePDFViewAnnotationMode();
        drain();
        // Here the page view is left editing while the manager says none. Opening the window must
        // go by the page view: if it went by the manager, it would switch to edit and the expected
        // none would fail.
        if (c.editingFirst) {
            ASSERT_TRUE(tab->listView()->isEditing());
            // The view edits; a view state that says otherwise is kept, not put back to editing.
            tab->viewManager()->setToolMode(ZQPDFToolsMode::none);
        }
        tab->showSearchPopWindowWithHander(engine(ZQNBotaSearchType::replace));
        ASSERT_TRUE(findWindow());
        EXPECT_EQ(findWindow()->handdler->type, ZQNBotaSearchType::replace);
        EXPECT_EQ(tab->viewManager()->toolMode(), c.modeAfter);
        tab->closeSearchReplaceWindow();
        drain();
        EXPECT_FALSE(findWindow());
    }
    // The window's tabs take the tab in and out of editing.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::none);
    tab->updatePDFViewAnnotationMode();
    tab->searchPDF();
    // The replace side switches the tab to edit, and going back to the find side ends at none, the
    // mode the tab had before.
    findWindow()->switchMode(ZQNBotaSearchType::replace);
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::edit);
    findWindow()->switchMode(ZQNBotaSearchType::search);
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::none);
}

TEST_F(SearchFindMenuTest, FindOpensTheFindSideAndLeavesTheToolsAlone)
{
    // Markup is neither edit nor none, so a change in either direction would show in the check
    // below.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::markup);
    tab->updatePDFViewAnnotationMode();
    drain();
    tab->menuItemAction_performFindPanelAction(0);
    ASSERT_TRUE(findWindow());
    EXPECT_EQ(findWindow()->handdler->type, ZQNBotaSearchType::search);
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::markup) << "no switch to editing";
    ASSERT_TRUE(spinUntil([&] { return findWindow()->searchItemView()->input_->inputField->hasFocus(); }));
    // A window on its replace side goes back to the find side; one there stays.
    findWindow()->switchMode(ZQNBotaSearchType::replace);
    // The first round starts on the replace side and has to switch; the second starts on the find
    // side and has to stay there.
    for (int i = 0; i < 2; ++i) {
        tab->menuItemAction_performFindPanelAction(0);
        drain();
        EXPECT_EQ(findWindow()->handdler->type, ZQNBotaSearchType::search) << i;
    }
}

TEST_F(SearchFindMenuTest, TheMenuTagsReachTheSidebarTheWindowOrNothing)
{
    // Nothing shown: Find Next and Previous do nothing and are off; Find opens a window.
    EXPECT_FALSE(tab->searchNextEnable());
    EXPECT_FALSE(tab->searchPreviousEnable());
    EXPECT_FALSE(tab->searchReplaceEnable());
    // With neither pane nor window to act on, tags 1, 2 and 5 must not open one; tag 0 is the one
    // that does.
    tab->menuItemAction_performFindPanelAction(1);
    tab->menuItemAction_performFindPanelAction(2);
    tab->menuItemAction_performFindPanelAction(5);
    EXPECT_FALSE(findWindow());

    // A window: the tags move it and switch its mode; the enable queries follow its buttons.
    auto searched = engine(ZQNBotaSearchType::search, QStringLiteral("beta"));
    tab->showSearchPopWindowWithHander(searched);
    finishSearch(searched);
    // Two hits on the first page, one on the second and two on the third.
    ASSERT_EQ(searched->resultCount, 5);
    // One menu tag and the state expected after it. The steps build on each other, so their order
    // counts.
    struct Step {
        int tag;
        int64_t index;
        ZQNBotaSearchType type;
        bool next, previous;
    };
    // From hit 0, tag 1 moves to 1, where both directions are possible, and tag 2 moves back to 0,
    // where Previous is off. Tags 5 and 0 then change neither the hit nor the side.
    const Step steps[] = {
        {1, 1, ZQNBotaSearchType::search, true, true},  {2, 0, ZQNBotaSearchType::search, true, false},
        {5, 0, ZQNBotaSearchType::search, true, false}, {0, 0, ZQNBotaSearchType::search, true, false},
    };
    for (const Step& step : steps) {
        tab->menuItemAction_performFindPanelAction(step.tag);
        SCOPED_TRACE(step.tag);
        EXPECT_EQ(searched->showIdx, step.index);
        EXPECT_EQ(searched->type, step.type);
        EXPECT_EQ(tab->searchNextEnable(), step.next);
        EXPECT_EQ(tab->searchPreviousEnable(), step.previous);
    }
    // Four moves from index 0 reach index 4, the last of the five hits, so Next goes off: the
    // query does not count on wrapping round.
    for (int i = 0; i < 4; ++i)
        tab->menuItemAction_performFindPanelAction(1);
    EXPECT_FALSE(tab->searchNextEnable()) << "at the last hit";
    // Still false with a window open and hits found; the same query turns true below once the
    // sidebar's search pane is the one shown.
    EXPECT_FALSE(tab->searchReplaceEnable());

    // The sidebar's search pane shown: the tags go to it, and so do the queries.
    tab->closeSearchReplaceWindow();
    drain();
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::search));
    auto inPane = engine(ZQNBotaSearchType::search);
    // Gives the pane an engine on the manual clock before any text is typed. With another engine,
    // finishSearch would advance a clock the search does not use.
    pane()->setHanddler(inPane);
    // No key was passed to the engine: typing into the field has to start the search by itself.
    pane()->topContentView_->searchInput_->setText(QStringLiteral("beta"));
    finishSearch(inPane);
    EXPECT_TRUE(tab->searchReplaceEnable());
    EXPECT_TRUE(tab->searchNextEnable());
    EXPECT_FALSE(tab->searchPreviousEnable());
    tab->menuItemAction_performFindPanelAction(1);
    EXPECT_EQ(inPane->showIdx, 1);
    EXPECT_TRUE(tab->searchPreviousEnable());
    tab->menuItemAction_performFindPanelAction(2);
    EXPECT_EQ(inPane->showIdx, 0);
    // Find in the pane: its find side, whichever side it showed.
    pane()->showReplaceMode(false);
    ASSERT_EQ(inPane->type, ZQNBotaSearchType::replace);
    tab->menuItemAction_performFindPanelAction(0);
    drain();
    EXPECT_EQ(inPane->type, ZQNBotaSearchType::search);
    EXPECT_EQ(pane()->topContentView_->searchInput_->selectedText(), QStringLiteral("beta")) << "ready to be typed over";
    EXPECT_FALSE(findWindow());

    // Opening the window from there hides the pane.
    tab->searchPDF();
    ASSERT_TRUE(findWindow());
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::none);
    // The closed state is written to the settings as well, as 0, so it is not just the live view
    // that changes.
    EXPECT_EQ(orlo::SettingsStore::standard().value(ZQPDFViewManager::kSidebarTypeKey).toLongLong(), 0);
    EXPECT_FALSE(leftPaneOpen());
}

TEST_F(SearchFindMenuTest, UseSelectionForFindSearchesATextSelectionOnly)
{
    // A search that gives no value becomes an empty list, so the assertion below reports it before
    // front() is called. The result is a list of lists, and front().front() is the first selection
    // of the first one.
    const auto found = tab->document()->findString(QStringLiteral("middle"), 0).value_or(TPDFDocument::EditFindList{});
    ASSERT_FALSE(found.empty());
    // A copy, because its type is changed next and the found selection is used again below as a
    // plain text selection.
    auto area = std::make_shared<TPDFSelection>(*found.front().front());
    area->setSelectionType(1);
    tab->listView()->setCurrentSelection(area);
    tab->useSelectionForFind();
    EXPECT_FALSE(findWindow()) << "an area selection is no text to find";

    tab->listView()->setCurrentSelection(found.front().front());
    tab->useSelectionForFind();
    ASSERT_TRUE(findWindow());
    EXPECT_EQ(findWindow()->handdler->searchKey, QStringLiteral("middle"));
    // This engine was not made by the fixture, so the manual clock has no hold on it and the wait
    // is in real time. The word stands once in the document.
    ASSERT_TRUE(spinUntil([&] { return findWindow()->handdler->resultCount == 1; }));
    drain();
    EXPECT_EQ(findWindow()->searchText(), QStringLiteral("middle"));

    // With a window open the new key goes to it.
    const auto other = tab->document()->findString(QStringLiteral("first"), 0).value_or(TPDFDocument::EditFindList{});
    ASSERT_FALSE(other.empty());
    // Kept to show that the second selection reuses the open window and only its key changes.
    ZQSearchReplaceWindowController* open = findWindow();
    tab->listView()->setCurrentSelection(other.front().front());
    tab->useSelectionForFind();
    EXPECT_EQ(findWindow(), open);
    EXPECT_EQ(findWindow()->handdler->searchKey, QStringLiteral("first"));
}

TEST_F(SearchFindMenuTest, ContinuingInTheSidebarHandsOverKeyResultsAndCurrentHit)
{
    auto searched = engine(ZQNBotaSearchType::replace, QStringLiteral("beta"));
    searched->replaceKey = QStringLiteral("gamma");
    tab->showSearchPopWindowWithHander(searched);
    finishSearch(searched);
    // Two moves from hit 0 give index 2. A value other than 0 is needed, since a search started
    // afresh in the sidebar would also stand at 0.
    findWindow()->_nextAction();
    findWindow()->_nextAction();
    ASSERT_EQ(searched->showIdx, 2);

    findWindow()->titleBarView()->switchAction();
    drain();
    EXPECT_FALSE(findWindow());
    EXPECT_TRUE(leftPaneOpen());
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::search);
    // The very same engine object moves over, so the hits need no second search; the clock is not
    // advanced after the switch.
    EXPECT_EQ(pane()->handdler(), searched);
    EXPECT_EQ(searched->type, ZQNBotaSearchType::replace);
    EXPECT_EQ(pane()->topContentView_->searchInput_->text(), QStringLiteral("beta"));
    EXPECT_EQ(pane()->topContentView_->centerView_->input_->properties()->text, QStringLiteral("gamma"));
    // Filling the pane's fields with the two keys must not count as typing, or the current hit
    // would be lost.
    EXPECT_EQ(searched->showIdx, 2);
    // Three entries for five hits, in line with the three pages that hold them.
    EXPECT_EQ(pane()->searchResults.size(), 3u);
}
