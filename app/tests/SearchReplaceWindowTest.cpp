// The find-and-replace window over a made file: its heights and modes, the debounced search, the
// counter and the buttons, the options popup, resuming a kept search, and replacing through
// content editing (a double, and the real kit with the saved file read back by pdftotext).
#include "SearchTestSupport.h"

#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQNSearchReplaceRows.h"
#include "search/ZQNSearchReplaceTitleBarView.h"
#include "search/ZQSearchReplaceWindowController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "theme/ComponentLibrary.h"
#include "tools/extensions/ZQViewExtensions.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QTest>
#include <QKeySequence>
#include <QLabel>

#include <condition_variable>
#include <mutex>

using namespace searchtest;
using std::chrono::milliseconds;

namespace {

// "beta" five times over three pages; "cat" twice on the last.
const std::vector<std::string> kPages = {
    textPage({"beta first", "then beta again"}),
    textPage({"beta in the middle", "nothing"}),
    textPage({"last beta", "one beta more", "a cat and a cat"}),
};

// Holds Replace All in the background until released, so that a second command meets it running.
class HeldEditing : public EditingDouble {
public:
    // Runs on the background thread of Replace All. The wait gives up the mutex while it sleeps,
    // so the test thread can take it to read entered or to call release(). The lock is taken again
    // before the base call and held until that has recorded the command.
    TPDFDocument::EditReplaceCount replaceAll(TPDFDocument& document, const QString& search, const QString& replacement) override
    {
        std::unique_lock lock(mutex);
        // Counted before the wait, so a test that sees entered == 1 knows the call has arrived and
        // is held, not merely that it was asked for.
        ++entered;
        changed.notify_all();
        // The predicate is checked before sleeping and again on each wake: with released already
        // true the call passes straight through, and a spurious wake does not let it go early.
        changed.wait(lock, [&] { return released; });
        return EditingDouble::replaceAll(document, search, replacement);
    }
    void release()
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the change cannot fall between the waiter's check of the
        // predicate and its going to sleep, where the notification would be lost.
        released = true;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    // Open by default, so a test that does not care about overlap runs Replace All without holding
    // it.
    bool released = true;
};

// One window over one document, with a clock moved by hand and an editing double. Members are
// built in the order they stand and destroyed in reverse: the controller goes before the engine
// and the view it works on, and the folder with the PDF goes last.
struct Window {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<HeldEditing> editing = std::make_shared<HeldEditing>();
    // Takes the clock and the double, so both must be declared above it. The debounce then moves
    // when a test advances the clock, and replacements are recorded instead of edited into the
    // PDF.
    std::shared_ptr<ZQNSearchHanddler> engine = ZQNSearchHanddler::create(clock, editing);
    ZQSearchReplaceWindowController controller;
    int replaceCalls = 0;
    std::vector<int> reports;
    int closes = 0;
    int beeps = 0;
    QStringList alerts;

    // An empty path means the three pages of kPages; a test that needs another file, such as the
    // restricted one, passes its own.
    explicit Window(ZQNBotaSearchType mode = ZQNBotaSearchType::search, std::filesystem::path made = {})
    {
        auto& settings = orlo::SettingsStore::standard();
        // The search options live in the standard store, which outlives a window. Without this
        // reset, a test that ticks an option would change what the next one finds.
        settings.setValue(kBotaSearchCaseSensitiveKey, false);
        settings.setValue(kBotaSearchWholeWordsKey, false);
        document = TPDFDocument::createWithURL(qs(made.empty() ? folder.makePdfFromPages("doc.pdf", kPages) : made));
        view.resize(500, 600);
        view.setDocument(document);
        view.show();
        // The engine has its view and mode before the controller takes it, and the callbacks are
        // set before window() is first called, so whatever opening the window reports is counted
        // as well.
        engine->pdfView = &view;
        engine->type = mode;
        controller.handdler = engine;
        controller.replaceCallback = [this] { ++replaceCalls; };
        controller.itemClick = [this](int code, const QVariantList& values) {
            reports.push_back(code);
            // A report carries exactly one value whatever its code, and this is checked for every
            // report in every test that uses the fixture.
            EXPECT_EQ(values.size(), 1);
        };
        controller.closeCallback = [this] { ++closes; };
        controller.beep = [this] { ++beeps; };
        controller.showAlert = [this](const QString& message) { alerts << message; };
        QWidget* shell = controller.window();
        shell->move(100, 120);
        shell->show();
        // Height, focus and visibility are read from the real window, so the tests wait until the
        // window system has shown it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shell));
        drain();
    }
    QWidget& shell() { return *controller.window(); }
    ComponentInput& field() { return *controller.searchItemView()->input_; }
    void type(const QString& text) { edit(field(), text); }
    // What typing does: the field's text, then its edit report.
    static void edit(ComponentInput& input, const QString& text)
    {
        // Qt does not emit textEdited when text is set from code, so the signal is sent by hand.
        // Without it the controller would not learn of the new text, nor drop the results of the
        // old one.
        input.inputField->setText(text);
        emit input.inputField->textEdited(text);
    }
    // Types the key, presses Return and lets the debounce fire; waits for the results.
    void searchFor(const QString& key)
    {
        // The edit comes first because it drops the earlier results. Return on a text whose
        // results still stand steps to the next hit instead of searching, and then no overlay
        // would appear and the check below would fail.
        type(key);
        controller.searchItemView()->componentInputEnterButtonClicked(&field());
        drain();  // the overlay is up
        ASSERT_TRUE(ZQViewExtensions::loadingMask(controller.contentView()));
        // 500 ms is the whole debounce, counted from the last Return, so one step of that length
        // is enough to fire the waiting search.
        clock->advance(milliseconds(500));
        // Firing the clock merely starts the search. Its results arrive through the event loop,
        // and the overlay going away is the sign that they have been taken in.
        ASSERT_TRUE(spinUntil([&] { return !ZQViewExtensions::loadingMask(controller.contentView()); }));
        drain();
    }
    QString counter()
    {
        // Queued updates are let through first, so the counter is read as it settles. An empty
        // string means no counter is shown, which differs from "0/0", a key with no hits.
        drain();
        return field().properties()->rightText.value_or(QString());
    }
    static bool off(ComponentButton* button) { return button->properties()->isDisabled; }
    bool previousOff() { return off(controller.searchItemView()->previousButton_); }
    bool nextOff() { return off(controller.searchItemView()->nextButton_); }
    // A height change may take several turns of the event loop, so it is polled for rather than
    // read once.
    bool settled(int height) { return spinUntil([&] { return shell().height() == height; }); }
    void setReplacement(const QString& text) { edit(*controller.replaceItemView()->input_, text); }
};

}  // namespace

TEST(SearchReplaceWindowTest, EscapeInTheFieldClosesTheWindowAsItsCloseButtonDoes)
{
    Window window;
    window.field().inputField->setFocus();
    // A real key event sent to the line edit, so that the path from the field's key handling to
    // the window's closing is covered, not just the close routine.
    QTest::keyClick(window.field().inputField, Qt::Key_Escape);
    EXPECT_FALSE(window.shell().isVisible());
    EXPECT_EQ(window.closes, 1);
}

TEST(SearchReplaceWindowTest, ModesSetTheHeightKeepTheTopEdgeAndReport)
{
    Window w;
    EXPECT_EQ(w.shell().height(), ZQSearchReplaceWindowController::kSearchHeight);
    EXPECT_EQ(w.shell().width(), ZQSearchReplaceWindowController::kWidth);
    const int top = w.shell().y();

    // From 204 to 252 the window grows by 48 pixels. As y must stay the same, all of the growth is
    // at the bottom edge.
    w.controller.switchMode(ZQNBotaSearchType::replace);
    drain();
    EXPECT_EQ(w.shell().height(), 252);
    EXPECT_EQ(w.shell().y(), top);
    EXPECT_EQ(w.shell().minimumSize(), w.shell().maximumSize()) << "the user cannot resize it";
    EXPECT_EQ(w.shell().maximumHeight(), 252);
    EXPECT_TRUE(w.controller.replaceBox->isVisible());
    EXPECT_FALSE(w.controller.searchbutton()->isVisible());
    EXPECT_EQ(w.replaceCalls, 1);
    // Code 4 reports a change to replace and code 3 a change to search. The list is never cleared
    // in this test, so later checks show the whole sequence so far.
    EXPECT_EQ(w.reports, std::vector<int>{4});
    EXPECT_EQ(w.controller.titleBarView()->type, ZQNBotaSearchType::replace);

    // A theme change applies the mode again, so the opener hears the replace mode again.
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    drain();
    EXPECT_EQ(w.replaceCalls, 2);
    EXPECT_EQ(w.reports, std::vector<int>{4}) << "applying a mode reports nothing";

    w.controller.switchMode(ZQNBotaSearchType::search);
    drain();
    EXPECT_EQ(w.shell().height(), 204);
    EXPECT_EQ(w.shell().y(), top);
    EXPECT_FALSE(w.controller.replaceBox->isVisible());
    EXPECT_EQ(w.reports, (std::vector<int>{4, 3}));
    // starts counts the waits begun on the clock, so zero means that neither switch even queued a
    // search.
    EXPECT_EQ(w.clock->starts, 0) << "no key, no search";

    // The title bar's tabs switch; its switch button closes first and then hands the search over.
    w.controller.titleBarView()->componentTabsDidSelected(nullptr, w.controller.titleBarView()->replaceTabProperty);
    EXPECT_EQ(w.engine->type, ZQNBotaSearchType::replace);
    w.controller.titleBarView()->itemClick(2, {});
    EXPECT_EQ(w.closes, 1);
    EXPECT_FALSE(w.shell().isVisible());
    // The codes in order: 4 and 3 from the two switchMode calls, 4 from the Replace tab, and 1
    // from the switch button, which hands the search over.
    EXPECT_EQ(w.reports, (std::vector<int>{4, 3, 4, 1}));
}

TEST(SearchReplaceWindowTest, TheNoResultTipGrowsTheWindowInBothModes)
{
    Window w;
    // The tip's height is asked for, not written down, and added to the base height of each mode.
    // A tip of 24, the least allowed, would make 228 in search mode and 276 in replace mode.
    const int tip = ZQSearchReplaceWindowController::tipHeight();
    EXPECT_GE(tip, 24);
    const int top = w.shell().y();
    w.searchFor(QStringLiteral("absent"));
    ASSERT_TRUE(w.settled(204 + tip)) << w.shell().height();
    EXPECT_EQ(w.shell().y(), top);
    EXPECT_TRUE(w.controller.noResultTipLabel()->isVisible());
    EXPECT_EQ(w.controller.noResultTipLabel()->text(), QStringLiteral("We couldn't find what you were looking for."));
    // A search that found nothing shows "0/0", not an empty counter, and leaves no hit to step to,
    // so both arrows are off.
    EXPECT_EQ(w.counter(), QStringLiteral("0/0"));
    EXPECT_TRUE(w.previousOff());
    EXPECT_TRUE(w.nextOff());
    w.searchFor(QStringLiteral("beta"));
    ASSERT_TRUE(w.settled(204));
    EXPECT_FALSE(w.controller.noResultTipLabel()->isVisible());

    w.controller.switchMode(ZQNBotaSearchType::replace);
    w.searchFor(QStringLiteral("absent"));
    ASSERT_TRUE(w.settled(252 + tip));
    drain();
    // In replace mode the tip sits inside the replace box, so the box grows from 88 by the same
    // amount as the window.
    EXPECT_EQ(w.controller.replaceBoxHeightConst, 88 + tip);
    // Asked relative to the row, so the answer tells whether the label itself is hidden, whatever
    // the state of the widgets above the row.
    EXPECT_TRUE(w.controller.replaceItemView()->_noResultTipLabel->isVisibleTo(w.controller.replaceItemView()));
    w.searchFor(QStringLiteral("beta"));
    ASSERT_TRUE(w.settled(252));
    EXPECT_EQ(w.controller.replaceBoxHeightConst, 88);
}

TEST(SearchReplaceWindowTest, ReturnTwiceWithinTheDebounceRunsOneSearch)
{
    Window w;
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
    // Return in an empty field does nothing.
    w.controller.searchItemView()->componentInputEnterButtonClicked(&w.field());
    EXPECT_EQ(w.clock->starts, 0);

    w.type(QStringLiteral("beta"));
    EXPECT_EQ(w.clock->starts, 0) << "typing never searches";
    w.controller.searchItemView()->componentInputEnterButtonClicked(&w.field());
    // The first Return would fire at 500 ms. The second comes at 300 and moves that to 800, so at
    // 600 nothing has fired, and the last 200 reach 800 exactly.
    w.clock->advance(milliseconds(300));
    w.controller.searchItemView()->componentInputEnterButtonClicked(&w.field());
    drain();
    EXPECT_TRUE(ZQViewExtensions::loadingMask(w.controller.contentView())) << "the overlay waits with the search";
    w.clock->advance(milliseconds(300));
    EXPECT_EQ(w.clock->fired, 0) << "the second Return restarted the wait";
    w.clock->advance(milliseconds(200));
    ASSERT_TRUE(spinUntil([&] { return !ZQViewExtensions::loadingMask(w.controller.contentView()); }));
    drain();
    EXPECT_EQ(w.clock->fired, 1);
    // Two on the first page, one on the second and two on the third.
    EXPECT_EQ(w.engine->resultCount, 5);
    EXPECT_EQ(w.controller.currentSel, w.engine->searchResults.front()->selection);
    // Every hit is highlighted, the current one first and stronger than the others.
    const auto& lit = w.view.highlightedSelections();
    // Five entries for five hits: the current one is moved to the front, not listed a second time.
    ASSERT_EQ(lit.size(), 5u);
    EXPECT_EQ(lit.front(), w.controller.currentSel);
    for (size_t i = 1; i < lit.size(); ++i)
        EXPECT_LT(lit[i]->selectionColor()->alphaF(), lit.front()->selectionColor()->alphaF()) << i;
    EXPECT_GE(posted, 1) << "showing a hit tells the undo state observers";

    // An empty key clears the results, the highlight and the counter.
    w.type(QString());
    // Called directly, because Return in an empty field does nothing, as checked at the start of
    // this test.
    w.controller.search(QString());
    drain();
    EXPECT_TRUE(w.engine->searchResults.empty());
    EXPECT_TRUE(w.view.highlightedSelections().empty());
    EXPECT_EQ(w.counter(), QString());
    EXPECT_TRUE(Window::off(w.controller.searchbutton())) << "nothing to search for";
}

TEST(SearchReplaceWindowTest, ReturnOnTheFoundTextStepsThroughTheHits)
{
    Window w;
    w.searchFor(QStringLiteral("beta"));
    ASSERT_EQ(w.counter(), QStringLiteral("1/5"));
    // Searches are counted as a difference from here, since searchFor has already started one.
    const int starts = w.clock->starts;
    struct Step {
        Qt::KeyboardModifiers held;
        const char* counter;
    };
    for (const Step& step : {Step{Qt::NoModifier, "2/5"}, Step{Qt::NoModifier, "3/5"}, Step{Qt::ShiftModifier, "2/5"}}) {
        // A real key event, because the held Shift decides the direction: Return goes on to the
        // next hit and Shift+Return goes back, so 1/5 becomes 2/5, 3/5 and then 2/5 again.
        QTest::keyClick(w.field().inputField, Qt::Key_Return, step.held);
        drain();
        EXPECT_EQ(w.counter(), QString::fromLatin1(step.counter));
        EXPECT_EQ(w.view.highlightedSelections().front(), w.controller.currentSel);
    }
    EXPECT_EQ(w.clock->starts, starts) << "no search again for the same text";
    // A changed text searches anew.
    w.type(QStringLiteral("gamma"));
    w.controller.searchItemView()->componentInputEnterButtonClicked(&w.field());
    EXPECT_EQ(w.clock->starts, starts + 1);
}

TEST(SearchReplaceWindowTest, TheCounterAndButtonsFollowTheCurrentHit)
{
    Window w;
    w.searchFor(QStringLiteral("beta"));
    struct Step {
        const char* move;
        const char* counter;
        bool previousOff, nextOff;
    };
    // Stepping does not wrap. "previous" at 1/5 and "next" at 5/5 leave the counter where it is,
    // and the arrow for that direction is already off there. In between both are on.
    const Step steps[] = {
        {"", "1/5", true, false},     {"previous", "1/5", true, false}, {"next", "2/5", false, false},
        {"next", "3/5", false, false}, {"next", "4/5", false, false},    {"next", "5/5", false, true},
        {"next", "5/5", false, true},  {"previous", "4/5", false, false},
    };
    for (const Step& step : steps) {
        const std::string move = step.move;
        // Navigation tag 1 means next and 2 means previous. Tag 0 toggles the mode, and a tag such
        // as 7 is ignored.
        if (move == "next")
            w.controller.handleNavigation(1);
        else if (move == "previous")
            w.controller.handleNavigation(2);
        SCOPED_TRACE(move + " to " + step.counter);
        EXPECT_EQ(w.counter(), QString::fromLatin1(step.counter));
        EXPECT_EQ(w.previousOff(), step.previousOff);
        EXPECT_EQ(w.nextOff(), step.nextOff);
        // showIdx counts from zero and the counter from one, so "2/5" goes with showIdx 1 and
        // searchResults[1].
        EXPECT_EQ(w.controller.currentSel, w.engine->searchResults[size_t(w.engine->showIdx)]->selection);
    }
    // Other tags do nothing.
    const int64_t index = w.engine->showIdx;
    w.controller.handleNavigation(7);
    EXPECT_EQ(w.engine->showIdx, index);

    // Typing after a search drops the results: 0/0, and no stepping or replacing.
    w.type(QStringLiteral("bet"));
    // "bet" is the start of "beta" and would match if searched, but typing does not search. The
    // counter reads 0/0 because the old results no longer belong to the text in the field.
    EXPECT_EQ(w.counter(), QStringLiteral("0/0"));
    EXPECT_TRUE(w.previousOff());
    EXPECT_TRUE(w.nextOff());
    EXPECT_TRUE(Window::off(w.controller.replaceItemView()->replaceButton_));
    EXPECT_TRUE(Window::off(w.controller.replaceItemView()->replaceAllButton_));
    // The field still holds text, so a new search can be started even though there are no results
    // to step through.
    EXPECT_FALSE(Window::off(w.controller.searchbutton()));
    w.type(QString());
    EXPECT_EQ(w.counter(), QString());
    EXPECT_TRUE(Window::off(w.controller.searchbutton()));
    // The tooltips carry the menu's shortcuts in this desktop's notation.
    const auto native = [](const char* keys) {
        // The native form differs by platform, for example Ctrl is written as the Command sign on
        // macOS, so the expected tooltip is built the same way instead of being spelled out.
        return QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText);
    };
    EXPECT_EQ(w.controller.searchItemView()->nextButton_->toolTip(), "Next(" + native("Ctrl+G") + ")");
    EXPECT_EQ(w.controller.searchItemView()->previousButton_->toolTip(), "Previous (" + native("Ctrl+Shift+G") + ")");
}

TEST(SearchReplaceWindowTest, NavigationTagZeroTogglesOnlySearchAndReplace)
{
    struct Case {
        ZQNBotaSearchType from, to;
        std::vector<int> reports;
    };
    const Case cases[] = {
        {ZQNBotaSearchType::search, ZQNBotaSearchType::replace, {4}},
        {ZQNBotaSearchType::replace, ZQNBotaSearchType::search, {3}},
        {ZQNBotaSearchType::none, ZQNBotaSearchType::none, {}},
    };
    for (const Case& c : cases) {
        Window w(c.from);
        // Anything reported while the window opened is dropped, so the list holds what the toggle
        // alone reports.
        w.reports.clear();
        w.controller.handleNavigation(0);
        drain();
        SCOPED_TRACE(int(c.from));
        EXPECT_EQ(w.engine->type, c.to);
        EXPECT_EQ(w.reports, c.reports);
    }
}

TEST(SearchReplaceWindowTest, SwitchingModeWithAKeySearchesAgain)
{
    Window w;
    w.searchFor(QStringLiteral("beta"));
    const int starts = w.clock->starts;
    w.controller.handleNavigation(0);
    // The clock is not advanced in this test after the first search, so starts shows that a wait
    // was begun for each switch, not that a search has finished.
    EXPECT_EQ(w.clock->starts, starts + 1);
    w.controller.titleBarView()->componentTabsDidSelected(nullptr, w.controller.titleBarView()->searchTabProperty);
    EXPECT_EQ(w.clock->starts, starts + 2);
    // The field takes the caret after the switch.
    ASSERT_TRUE(spinUntil([&] { return w.field().inputField->hasFocus(); }));
}

TEST(SearchReplaceWindowTest, TheOptionsPopupShowsTheChoicesAndSearchesAgain)
{
    Window w(ZQNBotaSearchType::replace);
    auto& settings = orlo::SettingsStore::standard();
    // Written to the store before the popup opens, as the ticks are to be read from there when the
    // list is made.
    settings.setValue(kBotaSearchCaseSensitiveKey, true);
    settings.setValue(kBotaSearchWholeWordsKey, true);
    w.controller.searchItemView()->componentInputDidLeftIconClicked(&w.field());
    ComponentGroup* group = w.controller.searchGroupView_;
    ASSERT_TRUE(group);
    EXPECT_EQ(group->height(), ZQSearchReplaceWindowController::kOptionsHeight);
    std::vector<bool> ticks;
    for (const auto& item : group->menuItemArr)
        ticks.push_back(item->righticon.has_value());
    // By position: 0 is search mode, 1 replace mode, 3 whole words and 4 case sensitive. The
    // window is in replace mode with both options on, so 1, 3 and 4 are ticked.
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, false, true, true}));

    // With text, toggling an option stores it and searches again; the current hit is let go.
    w.searchFor(QStringLiteral("beta"));
    ASSERT_TRUE(w.controller.currentSel);
    w.controller.showOptionsMenu();
    // The pointer is read again after the menu is shown anew, since the list picked from must be
    // the one the controller now holds.
    group = w.controller.searchGroupView_;
    const int starts = w.clock->starts;
    w.controller.componentGroupDidSelect(group, group->menuItemArr[3]);
    EXPECT_FALSE(settings.boolForKey(kBotaSearchWholeWordsKey));
    EXPECT_EQ(w.clock->starts, starts + 1);
    // Let go at once, while the new search still waits on the clock: a hit found under the old
    // options may not be a match under the new ones.
    EXPECT_FALSE(w.controller.currentSel);
    // Without text, only the setting changes.
    w.type(QString());
    w.controller.componentGroupDidSelect(group, group->menuItemArr[4]);
    EXPECT_FALSE(settings.boolForKey(kBotaSearchCaseSensitiveKey));
    EXPECT_EQ(w.clock->starts, starts + 1);

    // A mode from the list applies it without a report, a question or a search.
    w.reports.clear();
    w.controller.componentGroupDidSelect(group, group->menuItemArr[0]);
    EXPECT_EQ(w.engine->type, ZQNBotaSearchType::search);
    // Taken as a starting count, because a window opened in replace mode may have called back
    // before this.
    const int calls = w.replaceCalls;
    w.controller.componentGroupDidSelect(group, group->menuItemArr[1]);
    EXPECT_EQ(w.engine->type, ZQNBotaSearchType::replace);
    EXPECT_EQ(w.replaceCalls, calls + 1);
    EXPECT_TRUE(w.reports.empty());
    EXPECT_EQ(w.clock->starts, starts + 1);

    // A choice of another list is ignored.
    ComponentGroup stranger;
    // The other list gets the very same items, so it is the group passed in, not the item, that
    // decides whether a choice counts. Item 0 would otherwise have switched to search mode.
    stranger.updateGroupInfo(group->menuItemArr, false);
    w.controller.componentGroupDidSelect(&stranger, group->menuItemArr[0]);
    EXPECT_EQ(w.engine->type, ZQNBotaSearchType::replace);
}

TEST(SearchReplaceWindowTest, ResumingShowsAKeptSearchOrRunsItAgain)
{
    Window w;
    w.searchFor(QStringLiteral("beta"));
    w.engine->showIdx = 2;
    const int starts = w.clock->starts;
    w.type(QStringLiteral("changed"));  // drops the results
    w.controller.searchButtonClick();
    drain();
    w.clock->advance(milliseconds(500));
    ASSERT_TRUE(spinUntil([&] { return !ZQViewExtensions::loadingMask(w.controller.contentView()); }));

    // Kept key and results: shown as they are, no search.
    Window other;
    // A second window now shares the first one's engine, which is how a search is kept from one
    // window to the next. The engine still runs on the first window's clock, so that is the clock
    // advanced below.
    other.engine = w.engine;
    // Set by hand to make the state of a key kept without its results; the last search was for
    // "changed", which is nowhere in the pages.
    w.engine->searchKey = QStringLiteral("beta");
    w.engine->searchResults.clear();
    w.engine->resultCount = 0;
    // A key without results searches again.
    other.controller.handdler = w.engine;
    other.controller.resumeSearch();
    // One start came from the search button after "changed", the second from resuming. With
    // results at hand, the next resume leaves the count at two.
    EXPECT_EQ(w.clock->starts, starts + 2);
    w.clock->advance(milliseconds(500));
    ASSERT_TRUE(spinUntil([&] { return w.engine->resultCount == 5; }));
    drain();
    w.engine->showIdx = 3;
    other.controller.resumeSearch();
    EXPECT_EQ(w.clock->starts, starts + 2);
    // showIdx 3 is the fourth hit, so the kept place in the list is shown and not the first hit
    // again.
    EXPECT_EQ(other.counter(), QStringLiteral("4/5"));
    EXPECT_EQ(other.field().properties()->text, QStringLiteral("beta"));
    EXPECT_EQ(other.controller.currentSel, w.engine->searchResults[3]->selection);

    // The sidebar left an index past the list: no current hit, never one out of range.
    w.engine->showIdx = 9;
    other.controller.resumeSearch();
    drain();
    EXPECT_FALSE(other.controller.currentSel);
    EXPECT_TRUE(other.view.highlightedSelections().empty());
}

TEST(SearchReplaceWindowTest, ReplaceGoesThroughContentEditingOnly)
{
    Window w(ZQNBotaSearchType::replace);
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
    w.searchFor(QStringLiteral("cat"));
    w.setReplacement(QStringLiteral("cats"));
    EXPECT_EQ(w.engine->replaceKey, QStringLiteral("cats"));

    // Out of content editing both only beep.
    w.controller.replaceItemView()->replaceAction();
    w.controller.replaceItemView()->replaceAllAction();
    EXPECT_EQ(w.beeps, 2);
    EXPECT_TRUE(w.editing->replaced.empty());
    EXPECT_TRUE(w.editing->replacedAll.empty());

    w.editing->editing = true;
    w.searchFor(QStringLiteral("cat"));
    // No current hit: nothing at all.
    w.controller._checkAction();
    // No step has been taken since this search, and the double records no replacement.
    // handleNavigation(1) below gives the command a hit to act on.
    w.controller._replaceAction();
    EXPECT_TRUE(w.editing->replaced.empty());

    // The kit's answer is highlighted; two notifications when it gives one, one otherwise.
    w.controller.handleNavigation(1);
    // An empty selection of the test's own, told apart by its pointer: the highlight must be this
    // very object, not one found by searching.
    auto inserted = std::make_shared<TPDFSelection>();
    w.editing->replaceAnswers = {inserted};
    // Stepping to a hit posts the same notification, so the count starts again just before the
    // command under test.
    posted = 0;
    w.controller.replaceItemView()->replaceAction();
    EXPECT_EQ(w.editing->replaced, (std::vector<std::pair<QString, QString>>{{"cat", "cats"}}));
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(w.view.highlightedSelections(), std::vector<std::shared_ptr<TPDFSelection>>{inserted});
    // A null answer stands for a replacement that was made but gave no selection to show, so there
    // is one notification less than above.
    w.editing->replaceAnswers = {nullptr};
    posted = 0;
    w.controller._replaceAction();
    EXPECT_EQ(posted, 1);

    // Replace All: the overlay while it runs, a second command refused, then no highlight.
    w.editing->released = false;
    w.controller._replaceAllAction();
    {
        std::unique_lock lock(w.editing->mutex);
        // This blocks the test's own thread, so it relies on replaceAll running on another one.
        // Were it run on this thread, the command above would not return until released.
        w.editing->changed.wait(lock, [&] { return w.editing->entered == 1; });
    }
    drain();
    EXPECT_TRUE(w.controller.isReplacing());
    EXPECT_TRUE(ZQViewExtensions::loadingMask(w.controller.contentView()));
    const int beeps = w.beeps;
    w.controller._replaceAllAction();
    w.controller._replaceAction();
    // One beep for each refused command: while Replace All runs, neither it nor a single Replace
    // may start.
    EXPECT_EQ(w.beeps, beeps + 2);
    w.editing->release();
    ASSERT_TRUE(spinUntil([&] { return !w.controller.isReplacing(); }));
    drain();
    // Still one after the release, so the refused Replace All was turned away and not queued for
    // later.
    EXPECT_EQ(w.editing->entered, 1);
    EXPECT_EQ(w.editing->replacedAll, (std::vector<std::pair<QString, QString>>{{"cat", "cats"}}));
    EXPECT_FALSE(w.controller.currentSel);
    EXPECT_TRUE(w.view.highlightedSelections().empty()) << "the replaced hit is not left highlighted";
    // The text is searched again once it is replaced.
    EXPECT_TRUE(spinUntil([&] {
        // The new search begins its wait at some later turn of the event loop, so the clock is
        // advanced on every poll, not once before it.
        w.clock->advance(milliseconds(500));
        return !ZQViewExtensions::loadingMask(w.controller.contentView());
    }));
    EXPECT_TRUE(w.alerts.isEmpty());

    // Without editing matches: the alert, nothing replaced.
    w.searchFor(QStringLiteral("absent"));
    w.controller._replaceAllAction();
    drain();
    EXPECT_EQ(w.alerts, QStringList{"No related content found, please change keyword."});
    // The one entry is from the earlier Replace All; this command stopped at the alert before
    // reaching the editing double.
    EXPECT_EQ(w.editing->replacedAll.size(), 1u);
}

// Matches their page has no room for are left as they were, and the user is told: Replace says
// the text was not replaced, with the hit still shown and nothing reported as an edit; Replace
// All tells how many it replaced and how many it left, or that it found nothing to replace when
// the matches were gone. Nothing is told when every match went in. A Replace All that replaced
// nothing leaves the current hit and its highlight as they were.
TEST(SearchReplaceWindowTest, MatchesThePageHasNoRoomForAreLeftAndTheUserIsTold)
{
    struct Case {
        const char* name;
        bool all;
        // The first number is how many were replaced, the second how many were left: {2, 1} gives
        // "2 replaced, 1 left". {0, 0} means that no match was there any more, which has its own
        // message.
        TPDFDocument::EditReplaceCount count;
        QStringList alerts;
    };
    const QString noRoom = QStringLiteral("The text was not replaced: the page has no room for the longer text.");
    const Case cases[] = {
        {"Replace, no room", false, {0, 1}, {noRoom}},
        {"Replace, made", false, {1, 0}, {}},
        {"Replace All, some left", true, {2, 1}, {"2 replaced, 1 left as they were: their pages have no room for the longer text."}},
        {"Replace All, all left", true, {0, 3}, {"0 replaced, 3 left as they were: their pages have no room for the longer text."}},
        {"Replace All, all made", true, {3, 0}, {}},
        {"Replace All, the matches gone", true, {0, 0}, {"No related content found, please change keyword."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(ZQNBotaSearchType::replace);
        w.editing->editing = true;
        w.searchFor(QStringLiteral("cat"));
        w.setReplacement(QStringLiteral("cats"));
        w.controller.handleNavigation(1);
        // A copy, not a reference, so it still holds the highlight from before the command when
        // the two are compared.
        const auto shown = w.view.highlightedSelections();
        ASSERT_FALSE(shown.empty());
        // Counting starts after the step to the hit, whose own notification would otherwise be
        // taken for an edit.
        int posted = 0;
        auto token = orlo::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
        if (c.all) {
            const auto hit = w.controller.currentSel;
            ASSERT_TRUE(hit);
            w.editing->replaceAllCount = c.count;
            w.controller._replaceAllAction();
            ASSERT_TRUE(spinUntil([&] { return !w.controller.isReplacing(); }));
            drain();
            // Taken for {0, 3} and {0, 0}: with nothing replaced the hit is still in the text, so
            // the same selection must stay current. For {2, 1} and {3, 0} it is let go.
            if (!c.count.replaced) {
                EXPECT_EQ(w.controller.currentSel, hit);
                EXPECT_EQ(w.view.highlightedSelections(), shown);
            } else {
                EXPECT_FALSE(w.controller.currentSel);
                EXPECT_TRUE(w.view.highlightedSelections().empty());
            }
        } else {
            w.editing->replaceCount = c.count;
            // The kit hears nothing of a replacement it did not make.
            w.editing->replaceAnswers = c.count.replaced ? std::vector<std::shared_ptr<TPDFSelection>>{nullptr}
                                                         : std::vector<std::shared_ptr<TPDFSelection>>{};
            w.controller._replaceAction();
            // The double records the request even when the count says nothing was replaced, so
            // this proves that the command was passed on in both cases.
            EXPECT_EQ(w.editing->replaced.size(), 1u);
            if (!c.count.replaced) {
                EXPECT_EQ(posted, 0);
                EXPECT_EQ(w.view.highlightedSelections(), shown);
            }
        }
        EXPECT_EQ(w.alerts, c.alerts);
    }
}

TEST(SearchReplaceWindowTest, ARestrictedDocumentAsksOnceAndStaysInSearchWithoutTheRight)
{
    orlo::test::FixtureFolder fixtures;
    const auto source = fixtures.makePdfFromPages("source.pdf", kPages);
    // The restriction on changes is what makes entering replace mode ask for the owner's password;
    // the assertion below makes sure that the file really carries it.
    const auto restricted = fixtures.encrypt(source, "restricted.pdf", "", "owner", 256, {"--modify=none"});
    Window w(ZQNBotaSearchType::search, restricted);
    ASSERT_FALSE(w.document->allowsDocumentChanges());
    int prompts = 0;
    QString answer;
    // Stands in for the password dialog: code 1 declines and code 0 hands over a password. answer
    // is captured by reference, so the second attempt can reply differently without a new prompt.
    w.controller.gate().setPrompt([&](const QString&, std::function<bool(int, const QString&)> respond) {
        ++prompts;
        answer.isEmpty() ? respond(1, QString()) : respond(0, answer);
    });

    w.controller.titleBarView()->componentTabsDidSelected(nullptr, w.controller.titleBarView()->replaceTabProperty);
    spinUntil([&] { return prompts == 1; });
    drain();
    // Checked after the queue has run dry, so a repeated question after the refusal would be
    // counted here.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(w.engine->type, ZQNBotaSearchType::search);
    EXPECT_EQ(w.controller.titleBarView()->type, ZQNBotaSearchType::search) << "the Search tab stays chosen";
    EXPECT_EQ(w.replaceCalls, 0);

    answer = QStringLiteral("owner");
    // The other way into replace mode passes the same gate. The earlier refusal is not remembered,
    // so it asks again, and the right password lets it through.
    w.controller.handleNavigation(0);
    ASSERT_TRUE(spinUntil([&] { return w.engine->type == ZQNBotaSearchType::replace; }));
    drain();
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(w.replaceCalls, 1);
    // A single 4 for two attempts: the refused one reported nothing, and the granted one reported
    // its change once.
    EXPECT_EQ(w.reports, std::vector<int>{4});
}

TEST(SearchReplaceWindowTest, ReplaceAndReplaceAllChangeTheSavedText)
{
    orlo::test::FixtureFolder fixtures;
    const std::string head = "%%MediaBox 0 0 300 400\n%%Font F1 Helvetica\n";
    const auto file = fixtures.makePdfFromPages(
        "cats.pdf", {head + "BT /F1 20 Tf 40 300 Td (cat and dog and cat) Tj ET\n",
                     head + "BT /F1 20 Tf 40 300 Td (one cat here) Tj ET\n"});
    auto document = TPDFDocument::createWithURL(qs(file));
    TPDFListView view;
    view.resize(500, 600);
    view.setDocument(document);
    // Editing is turned on before any search, since both replace commands beep and do nothing
    // outside it.
    view.setIsEditing(true);
    auto clock = std::make_shared<ManualClock>();
    ZQSearchReplaceWindowController controller;
    // No editing double is passed here, so the replacements go through the real kit and into the
    // document.
    controller.handdler = ZQNSearchHanddler::create(clock);
    controller.handdler->pdfView = &view;
    controller.handdler->type = ZQNBotaSearchType::replace;
    int beeps = 0;
    controller.beep = [&] { ++beeps; };
    controller.window()->show();
    auto run = [&](const QString& key) {
        Window::edit(*controller.searchItemView()->input_, key);
        // The search button waits out the same debounce as Return, so the clock is advanced by the
        // full 500 ms before the results are awaited.
        controller.searchButtonClick();
        drain();
        clock->advance(milliseconds(500));
        ASSERT_TRUE(spinUntil([&] { return !ZQViewExtensions::loadingMask(controller.contentView()); }));
        drain();
    };
    auto saved = [&](const char* name) {
        // Edits are committed page by page before writing, so that the saved file holds the text
        // as replaced. pdftotext then reads that file, independently of the kit that wrote it.
        for (const auto& page : document->madePages())
            page->commitEditing();
        const auto out = fixtures.file(name);
        EXPECT_TRUE(document->writeToURL(qs(out)));
        return orlo::test::runTool({"pdftotext", out.string(), "-"}).output;
    };

    // One replacement: the current hit only.
    run(QStringLiteral("dog"));
    ASSERT_EQ(controller.handdler->resultCount, 1);
    Window::edit(*controller.replaceItemView()->input_, QStringLiteral("cow"));
    controller._replaceAction();
    const std::string once = saved("once.pdf");
    // The words on both sides are part of the check: the replacement must leave the rest of the
    // line in place.
    EXPECT_NE(once.find("cat and cow and cat"), std::string::npos) << once;

    // All of them, with a replacement that holds the key: a second Replace All while the first
    // runs is refused, so nothing is replaced twice.
    run(QStringLiteral("cat"));
    // Two on the first page and one on the second, so Replace All has to work across pages as well
    // as within a line.
    ASSERT_EQ(controller.handdler->resultCount, 3);
    Window::edit(*controller.replaceItemView()->input_, QStringLiteral("cats"));
    controller._replaceAllAction();
    // Given before the event loop turns, so the first command cannot have finished yet. It must
    // beep and change nothing.
    controller._replaceAllAction();
    EXPECT_EQ(beeps, 1);
    ASSERT_TRUE(spinUntil([&] { return !controller.isReplacing(); }));
    drain();
    const std::string all = saved("all.pdf");
    EXPECT_NE(all.find("cats and cow and cats"), std::string::npos) << all;
    EXPECT_NE(all.find("one cats here"), std::string::npos) << all;
    // "cats" holds "cat", so a second pass over the replaced text would turn it into "catss".
    EXPECT_EQ(all.find("catss"), std::string::npos) << all;

    // Once all are replaced the counter is of what is left to find: none.
    run(QStringLiteral("cow"));
    ASSERT_EQ(controller.handdler->resultCount, 1);
    // "pig" does not hold "cow", so the search that follows the replacement can come to zero.
    // After "cat" became "cats" it would have found the same places again.
    Window::edit(*controller.replaceItemView()->input_, QStringLiteral("pig"));
    controller._replaceAllAction();
    EXPECT_TRUE(spinUntil([&] {
        // Replacing and the search after it both end through the event loop, and that search also
        // waits on the clock, so each poll moves the clock on until both are done.
        clock->advance(milliseconds(500));
        return !controller.isReplacing() && controller.handdler->resultCount == 0;
    }));
    drain();
    EXPECT_EQ(controller.searchItemView()->input_->properties()->rightText.value_or(QString()), "0/0");
}
