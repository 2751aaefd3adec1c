/*
 * Drives the search engine of a PDF view from request to published result. A request waits half a
 * second on a clock, which most tests replace with one they advance by hand; once that fires, the
 * search runs through the shared task queue and calls its completion after the key, the count and
 * the results are set on the engine. Tests therefore advance the clock first and then spin the
 * event loop until the answer arrives. Others cover moving between results, highlighting them,
 * replacing text, and an engine released while a request is pending.
 */
#include "SearchTestSupport.h"

#include "platform/NotificationCenter.h"
#include "queues/CTaskQueueManager.h"
#include "support/QueueHold.h"


using namespace searchtest;
using std::chrono::milliseconds;

namespace {

// Page 0 has "beta" twice, page 1 has no match for the words searched, and page 2 has "Beta" and
// the "beta" inside "alphabetas". The hit counts and page indexes in the tests depend on these
// lines.
const std::vector<std::string> kThreePages = {
    textPage({"Alpha beta gamma", "beta again here"}),
    textPage({"nothing to see"}),
    textPage({"Beta at the start", "and alphabetas too"}),
};

}  // namespace

TEST(SearchEngineTest, ABurstOfRequestsRunsOneSearchWithTheLastKey)
{
    SearchedFile file(kThreePages);
    std::vector<QString> completedKeys;
    for (const char* key : {"al", "alp", "alpha"}) {
        // The completion reads the key from the engine, not from the request, so it also shows
        // which key was published by the time it was called.
        file.engine->search(QString::fromLatin1(key), false, false, nullptr,
                            [&](const ZQSearchSections&) { completedKeys.push_back(*file.engine->searchKey); });
        file.clock->advance(milliseconds(200));
    }
    // 600 ms have passed since the first request but just 200 since the last, as each request
    // starts the half second again.
    EXPECT_EQ(file.clock->fired, 0);
    // 0.5 s after the third request, not after the first.
    file.clock->advance(milliseconds(200));
    EXPECT_EQ(file.clock->fired, 0);
    file.clock->advance(milliseconds(100));
    EXPECT_EQ(file.clock->fired, 1);
    ASSERT_TRUE(spinUntil([&] { return !completedKeys.empty(); }));
    // Lets work that is still queued finish, so that a second completion would be seen.
    drain();
    EXPECT_EQ(completedKeys, std::vector<QString>{QStringLiteral("alpha")});
    // "Alpha" and "alphabet": one group for page 0, one for page 2.
    ASSERT_EQ(file.engine->searchSectionResults.size(), 2u);
    EXPECT_EQ(file.engine->searchSectionResults[0]->pageIndex, 0);
    EXPECT_EQ(file.engine->searchSectionResults[1]->pageIndex, 2);
    EXPECT_EQ(file.engine->resultCount, 2);
    EXPECT_EQ(file.engine->searchResults.size(), 2u);
    // The flat list and the groups share the same result objects; they are not copies.
    EXPECT_EQ(file.engine->searchResults[1], file.engine->searchSectionResults[1]->items[0]);
    EXPECT_EQ(file.engine->searchResults[1]->selectionPageIndex, 2u);
    EXPECT_FALSE(file.engine->searchSectionResults[0]->isExpand);
    EXPECT_EQ(file.engine->searchResults[0]->selection->color(), ZQNSearchHanddler::highlightColor());

    // Clearing with the timer flag drops a search not yet started.
    bool called = false;
    file.engine->search(QStringLiteral("beta"), false, false, nullptr, [&](const ZQSearchSections&) { called = true; });
    file.engine->clearResults(true);
    file.clock->advance(milliseconds(600));
    // Real time this time: had the search been started after all, it would need the event loop to
    // complete.
    waitFor(50);
    EXPECT_FALSE(called);
    EXPECT_EQ(file.engine->searchKey, QString());
    EXPECT_EQ(file.engine->resultCount, 0);
}

TEST(SearchEngineTest, OptionsAndKeyReachTheSearch)
{
    SearchedFile file(kThreePages);
    file.editing->editing = true;  // the editing find records what it is asked
    struct Case {
        bool caseSensitive, wholeWords;
        uint64_t options;
        int hits;  // of "beta"
    };
    // Case sensitivity adds 1 to the options and whole words add 2. Of the four hits, case drops
    // "Beta" and leaves 3, whole words drop the one in "alphabetas" and leave 3, and both together
    // leave the two on page 0.
    const Case cases[] = {{false, false, 0, 4}, {true, false, 1, 3}, {false, true, 2, 3}, {true, true, 3, 2}};
    for (const auto& c : cases) {
        const auto sections = file.run(QStringLiteral("beta"), c.caseSensitive, c.wholeWords);
        ASSERT_FALSE(file.editing->finds.empty());
        EXPECT_EQ(file.editing->finds.back().second, c.options);
        EXPECT_EQ(hitCount(sections), c.hits) << c.options;
    }
    // "alphabetas" has "beta" inside it: only whole-word searches leave it out.
    EXPECT_EQ(hitCount(file.run(QStringLiteral("Beta"), true, true)), 1);

    // Editing hits have snippets too, read from their pages.
    const auto sections = file.run(QStringLiteral("gamma"));
    ASSERT_EQ(hitCount(sections), 1);
    const ZQSearchSnippet& snippet = sections[0]->items[0]->attributedString();
    EXPECT_TRUE(snippet.text.startsWith(QStringLiteral("...lpha beta gamma "))) << snippet.text.toStdString();
    // The snippet keeps ten characters before the hit, which cuts the "A" of "Alpha". Three dots
    // and those ten characters put "gamma" at position 13, with a length of 5.
    EXPECT_EQ(snippet.boldRanges, (QList<ZQSearchSnippet::Range>{{13, 5}}));
}

TEST(SearchEngineTest, NoHitsAndIndexMoves)
{
    SearchedFile file(kThreePages);
    const auto none = file.run(QStringLiteral("absent"));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(file.engine->resultCount, 0);
    EXPECT_EQ(file.engine->showIdx, 0);
    EXPECT_EQ(file.engine->searchKey, QStringLiteral("absent"));
    // With no results there is no index to move to, which is told by -1 and not by 0.
    EXPECT_EQ(file.engine->nextIndex(), -1);

    file.run(QStringLiteral("a"));  // many hits
    // At least four hits keep the steps below apart: last - 1 is then 2 or more, and both ends
    // have a neighbour to move to.
    ASSERT_GE(file.engine->resultCount, 4);
    const int64_t last = file.engine->resultCount - 1;
    struct Step {
        int64_t from;
        bool next;
        int64_t to;
    };
    // At either end the index stays where it is and does not wrap around: next from the last gives
    // the last, previous from 0 gives 0.
    const Step steps[] = {{0, true, 1}, {last, true, last}, {last - 1, true, last}, {0, false, 0},
                          {1, false, 0}, {2, false, 1},     {last, false, last - 1}};
    for (const auto& s : steps) {
        file.engine->showIdx = s.from;
        EXPECT_EQ(s.next ? file.engine->nextIndex() : file.engine->previousIndex(), s.to) << s.from << s.next;
        // The move is stored in the engine as well as returned.
        EXPECT_EQ(file.engine->showIdx, s.to);
    }
}

TEST(SearchEngineTest, ComposedAccentsAndFullWidthLettersAreFound)
{
    // The doubled backslash leaves an octal escape for the PDF string, where 351 is the accented e
    // as one character. The page thus has one word with the accent and one without.
    SearchedFile file({textPage({"Un caf\\351 noir", "cafe latte"})});
    struct Case {
        QString typed;
        QString key;
        int hits;
    };
    // The key is brought to one form before the search, and that form is what the engine
    // publishes. Accents still count: "cafe" finds just the plain word and "café" just the
    // accented one. The ligature becomes "fi", which the page does not contain, so its case checks
    // the key alone.
    const Case cases[] = {
        {QStringLiteral("caf\u00e9"), QStringLiteral("caf\u00e9"), 1},   // é typed as one letter
        {QStringLiteral("cafe\u0301"), QStringLiteral("caf\u00e9"), 1},  // e and a combining acute
        {QStringLiteral("\uff43\uff41\uff46\uff45"), QStringLiteral("cafe"), 1},  // full-width letters
        {QStringLiteral("\ufb01"), QStringLiteral("fi"), 0},             // a ligature folds to its letters
    };
    for (const auto& c : cases) {
        const auto sections = file.run(c.typed);
        EXPECT_EQ(hitCount(sections), c.hits) << c.typed.toStdString();
        EXPECT_EQ(file.engine->searchKey, c.key) << c.typed.toStdString();
    }
    ASSERT_EQ(hitCount(file.run(QStringLiteral("caf\u00e9"))), 1);
    EXPECT_EQ(file.engine->searchResults[0]->selection->string(), QStringLiteral("caf\u00e9"));
}

TEST(SearchEngineTest, ASupersededSearchCompletesFirstWithWhatItFound)
{
    // Thirty pages, each with two hits for "word" and one for "and", so a full search for the
    // second key gives 30.
    SearchedFile file(std::vector<std::string>(30, textPage({"word and word"})));
    // The engine queue is held, so that the first search is at most at its first page when the
    // second one starts.
    orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
    // Key and count are recorded together at the time of the call: the first completion must still
    // see its own key, not that of the search that replaced it.
    std::vector<std::pair<QString, int>> completions;
    auto record = [&](const ZQSearchSections& sections) {
        completions.emplace_back(*file.engine->searchKey, hitCount(sections));
    };
    file.engine->search(QStringLiteral("word"), false, false, nullptr, record);
    // Fires the first request before the second is made. Otherwise the second would simply restart
    // the wait and the first would never become a search.
    file.clock->advance(milliseconds(500));
    waitFor(50);
    file.engine->search(QStringLiteral("and"), false, false, nullptr, record);
    file.clock->advance(milliseconds(500));
    waitFor(50);
    hold.release();
    // The replaced search is not dropped silently: its caller gets a completion too, so two are
    // expected.
    ASSERT_TRUE(spinUntil([&] { return completions.size() == 2; }));
    EXPECT_EQ(completions[0].first, QStringLiteral("word"));
    EXPECT_LE(completions[0].second, 2);  // the first page at most
    EXPECT_EQ(completions[1], (std::pair<QString, int>(QStringLiteral("and"), 30)));
    EXPECT_EQ(file.engine->resultCount, 30);
}

TEST(SearchEngineTest, AReleasedEngineCallsNothing)
{
    SearchedFile file(kThreePages);
    int progress = 0;
    bool completed = false;
    file.engine->search(QStringLiteral("beta"), false, false, [&](uint64_t) { ++progress; },
                        [&](const ZQSearchSections&) { completed = true; });
    file.clock->advance(milliseconds(500));  // fired: the search is on its way
    // The engine's queue may hold it a moment longer, while it hands the search on: it is gone
    // once that lets go, and what comes after that is the test's.
    const std::weak_ptr<ZQNSearchHanddler> released = file.engine;
    file.engine.reset();
    ASSERT_TRUE(spinUntil([&] { return released.expired(); }));
    // The search may have reported something before the engine went, so the check is that nothing
    // changes from here on, not that nothing was ever called.
    const int progressWhenGone = progress;
    const bool completedWhenGone = completed;
    waitFor(200);
    EXPECT_EQ(completed, completedWhenGone);
    EXPECT_EQ(progress, progressWhenGone);

    // Released before its timer fires: the shot finds no engine.
    auto clock = std::make_shared<ManualClock>();
    // The test keeps its own hold on the clock, so the shot can still fire after the engine is
    // gone.
    auto engine = ZQNSearchHanddler::create(clock);
    engine->search(QStringLiteral("beta"), false, false, nullptr, [&](const ZQSearchSections&) { completed = true; });
    engine.reset();
    clock->advance(milliseconds(500));
    waitFor(50);
    EXPECT_FALSE(completed);
}

TEST(SearchEngineTest, WithoutViewTheSearchPublishesNothingFound)
{
    auto clock = std::make_shared<ManualClock>();
    auto engine = ZQNSearchHanddler::create(clock);
    // Left-over values from an earlier search, to show that the new one overwrites them even when
    // it has no view to search in.
    engine->searchKey = QStringLiteral("old");
    engine->resultCount = 3;
    bool completed = false;
    engine->search(QStringLiteral("beta"), false, false, nullptr, [&](const ZQSearchSections& sections) {
        // The completion is still called, with no sections, so a caller waiting for it is not left
        // hanging.
        completed = sections.empty();
    });
    clock->advance(milliseconds(500));
    ASSERT_TRUE(spinUntil([&] { return completed; }));
    EXPECT_EQ(engine->searchKey, QString());
    EXPECT_EQ(engine->resultCount, 0);
}

TEST(SearchEngineTest, ShowingAResultMovesTheViewAndHighlightsIt)
{
    SearchedFile file(kThreePages);
    file.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&file.view));
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
    file.run(QStringLiteral("alphabet"));
    ASSERT_EQ(file.engine->resultCount, 1);
    // The result is passed along with its selection because it remembers the page by itself, which
    // is needed when the selection has none.
    auto hit = file.engine->searchResults[0];
    file.engine->showSelection(hit->selection, hit);
    drain();
    EXPECT_EQ(file.view.currentPageIndex(), 2);
    ASSERT_EQ(file.view.highlightedSelections().size(), 1u);
    EXPECT_EQ(file.view.highlightedSelections()[0], hit->selection);
    EXPECT_EQ(posted, 1);

    // A selection that lost its page goes to the stored page of its result, else to page 0.
    auto pageless = std::make_shared<TPDFSelection>();
    file.engine->showSelection(pageless, hit);
    drain();
    EXPECT_EQ(file.view.currentPageIndex(), 2);
    file.engine->showSelection(pageless, nullptr);
    drain();
    EXPECT_EQ(file.view.currentPageIndex(), 0);

    // No selection clears without a notification.
    file.engine->showSelection(nullptr, nullptr);
    EXPECT_TRUE(file.view.highlightedSelections().empty());
    // One notification for each of the three calls that had a selection, the two without a page
    // included. The call with null added none.
    EXPECT_EQ(posted, 3);
    file.engine->showSelection(hit->selection, hit);
    file.engine->clearHighlights();
    EXPECT_TRUE(file.view.highlightedSelections().empty());
}

TEST(SearchEngineTest, ReplaceHandsEveryInsertedLineToTheCaller)
{
    SearchedFile file(kThreePages);
    file.editing->editing = true;
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, [&](const orlo::Notification&) { ++posted; });
    auto line = std::make_shared<TPDFSelection>();
    file.editing->replaceAnswers = {line, line, nullptr};
    std::vector<std::shared_ptr<TPDFSelection>> seen;
    file.engine->replace(std::make_shared<TPDFSelection>(), QStringLiteral("beta"), QStringLiteral("delta"),
                         [&](const std::shared_ptr<TPDFSelection>& s) { seen.push_back(s); });
    EXPECT_EQ(file.editing->replaced, (std::vector<std::pair<QString, QString>>{{"beta", "delta"}}));
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<TPDFSelection>>{line, line, nullptr}));
    // One notification for each answer, the null one included.
    EXPECT_EQ(posted, 3);
}

// The engine's own clock: a real single-shot timer that a newer request restarts.
TEST(SearchEngineTest, TheTimerClockRunsTheLastRequestOnce)
{
    orlo::test::FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qs(folder.makePdfFromPages("doc.pdf", kThreePages)));
    TPDFListView view;
    view.setDocument(document);
    // Created without a clock, the engine uses its own timer, so this test has to wait in real
    // time.
    auto engine = ZQNSearchHanddler::create();
    // The engine is given a plain pointer. The view is declared before it and is therefore
    // destroyed after it.
    engine->pdfView = &view;
    // In seconds: 50 ms in place of the usual half second, to keep the test short.
    engine->debounceInterval = 0.05;
    std::vector<QString> keys;
    auto record = [&](const ZQSearchSections&) { keys.push_back(*engine->searchKey); };
    engine->search(QStringLiteral("alpha"), false, false, nullptr, record);
    EXPECT_TRUE(engine->searchTimer().isActive());
    engine->search(QStringLiteral("beta"), false, false, nullptr, record);
    ASSERT_TRUE(spinUntil([&] { return !keys.empty(); }));
    // Twice the wait of a request, so that a search for the first key would show up here if its
    // timer had survived.
    waitFor(100);
    EXPECT_EQ(keys, std::vector<QString>{QStringLiteral("beta")});
    EXPECT_FALSE(engine->searchTimer().isActive());
}
