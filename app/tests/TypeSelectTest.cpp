// Type-to-select with synthetic key presses and a clock of the test's own.
#include "platform/SettingsStore.h"
#include "tools/SKTypeSelectHelper.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Holds the helper's callback and runs it only when a test calls fire(), so no test has to wait
// for a real pause.
class FakeTimer : public SKTypeSelectTimer {
public:
    void schedule(double seconds, std::function<void()> fire) override
    {
        // A new call replaces the pending callback, so each key starts the pause anew. The delay
        // stays readable after the callback has run or been cancelled.
        delay = seconds;
        pending = std::move(fire);
    }
    void cancel() override { pending = nullptr; }
    bool isPending() const override { return bool(pending); }
    // The pause ran out.
    void fire()
    {
        // The callback is taken out before it runs, so one that schedules again does not have its
        // new callback wiped. A moved-from std::function may still hold something, hence the
        // explicit reset.
        auto run = std::move(pending);
        pending = nullptr;
        if (run)
            run();
    }
    double delay = 0;
    std::function<void()> pending;
};

// A list that records what the helper asks for and reports, so tests can check the order of the
// shown texts and how often the labels were fetched.
class List : public SKTypeSelectHelperDelegate {
public:
    QStringList labels;
    // Works in both directions: the helper stores its match here and also reads it as the place to
    // search from, so tests set it by hand.
    uint64_t selected = kNotFound;
    int fetched = 0;
    QStringList shown;
    QStringList failures;
    QStringList typeSelectHelperSelectionStrings(SKTypeSelectHelper*) override
    {
        ++fetched;
        return labels;
    }
    uint64_t typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper*) override { return selected; }
    void typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper*, uint64_t index) override { selected = index; }
    void typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper*, const QString& text) override
    {
        failures << text;
    }
    void typeSelectHelperUpdateSearchString(SKTypeSelectHelper*, const QString& text) override { shown << text; }
};

QKeyEvent key(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int code = 0)
{
    // Without a given code the key is taken from the text: "a" becomes "A", 0x41, which is
    // Qt::Key_A. Escape, Return and Tab have Qt codes that differ from their characters, so
    // callers pass those codes explicitly.
    return QKeyEvent(QEvent::KeyPress, code ? code : (text.isEmpty() ? 0 : text.front().toUpper().unicode()), modifiers, text);
}

class TypeSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // The helper is never handed this window, yet hiding it has to end a run, so it is made
        // the active one before a test types.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        make(SKTypeSelectMatchOption::prefix);
    }
    void make(SKTypeSelectMatchOption option)
    {
        helper = std::make_unique<SKTypeSelectHelper>(option);
        auto owned = std::make_unique<FakeTimer>();
        // The helper owns the timer, so the plain pointer is taken before the move. It is valid
        // only until the next make(), which replaces both.
        timer = owned.get();
        helper->setTimer(std::move(owned));
        helper->delegate = &list;
    }
    bool type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        bool taken = true;
        // The key is sent before the earlier result is looked at, so a refused character does not
        // keep the rest from being typed.
        for (QChar c : text)
            taken = helper->processKeyDown(key(QString(c), modifiers)) && taken;
        return taken;
    }

    QWidget window;
    List list;
    // Declared after the window and the list, so it is destroyed before them and its delegate
    // stays valid for as long as it lives.
    std::unique_ptr<SKTypeSelectHelper> helper;
    FakeTimer* timer = nullptr;
};

}  // namespace

TEST_F(TypeSelectTest, TypingSelectsAndSlashSearchesAgain)
{
    list.labels = {"Apple", "Banana", "Avocado"};
    EXPECT_TRUE(type("a"));
    EXPECT_EQ(list.selected, 0u);
    EXPECT_TRUE(helper->isProcessing());
    EXPECT_TRUE(type("v"));
    EXPECT_EQ(helper->searchString(), "av");
    EXPECT_EQ(list.selected, 2u);
    // After the pause "/" searches again for the last text, from the selection on.
    timer->fire();
    EXPECT_FALSE(helper->isProcessing());
    // From "Apple" at 0 the search for "av" reaches "Avocado" at 2. Repeated from 2, it goes round
    // the list and comes back to 2.
    list.selected = 0;
    EXPECT_TRUE(helper->processKeyDown(key("/")));
    EXPECT_EQ(list.selected, 2u);
    EXPECT_TRUE(helper->processKeyDown(key("/")));
    EXPECT_EQ(list.selected, 2u);
    EXPECT_FALSE(helper->isProcessing());
    // The empty text comes from the end of the pause. A repeated search shows its text without
    // starting a run, and that text is cleared by the timer as well.
    EXPECT_EQ(list.shown, (QStringList{"a", "av", "", "av", "av"}));
    timer->fire();
    EXPECT_EQ(list.shown.last(), "");
    // Inside a run "/" is typed like any other character.
    type("a");
    EXPECT_TRUE(helper->processKeyDown(key("/")));
    EXPECT_EQ(helper->searchString(), "a/");
    // The labels are fetched once and kept across runs.
    EXPECT_EQ(list.fetched, 1);
}

TEST_F(TypeSelectTest, MatchingRules)
{
    list.labels = {"Banana", "Apple pie"};
    type("pie");
    // With prefix matching "pie" begins neither label, though "Apple pie" contains it.
    EXPECT_EQ(list.selected, SKTypeSelectHelperDelegate::kNotFound);
    EXPECT_EQ(list.failures.last(), "pie");
    timer->fire();

    make(SKTypeSelectMatchOption::wordStart);
    type("pie");
    EXPECT_EQ(list.selected, 1u);
    timer->fire();

    // The step before left 1 selected, which is also the match expected below; without this reset
    // the last check would prove nothing.
    list.selected = SKTypeSelectHelperDelegate::kNotFound;
    make(SKTypeSelectMatchOption::fullString);
    type("APPLE PIE");
    EXPECT_EQ(list.selected, SKTypeSelectHelperDelegate::kNotFound);
    // A full string is looked up only when the pause ends, since more text may still follow. Upper
    // and lower case are treated alike.
    timer->fire();
    EXPECT_EQ(list.selected, 1u);
    EXPECT_FALSE(helper->isProcessing());
}

TEST_F(TypeSelectTest, WhichKeysAreTaken)
{
    list.labels = {"Apple", "Banana"};
    EXPECT_FALSE(helper->processKeyDown(key("a", Qt::ControlModifier)));
    EXPECT_FALSE(helper->processKeyDown(key("a", Qt::MetaModifier)));
    EXPECT_FALSE(helper->processKeyDown(key(QString(QChar(27)), Qt::NoModifier, Qt::Key_Escape)));
    // Outside a run a space is left to the list; the same key is taken further down, once "B" has
    // started a run.
    EXPECT_FALSE(helper->processKeyDown(key(" ")));
    EXPECT_TRUE(helper->processKeyDown(key("B", Qt::ShiftModifier)));
    EXPECT_EQ(list.selected, 1u);
    // A Return or Tab during a run is a control character: it reaches the list.
    EXPECT_FALSE(helper->processKeyDown(key("\r", Qt::NoModifier, Qt::Key_Return)));
    EXPECT_FALSE(helper->processKeyDown(key("\t", Qt::NoModifier, Qt::Key_Tab)));
    // A space is no control character: inside a run it extends the search.
    EXPECT_TRUE(helper->processKeyDown(key(" ")));
    EXPECT_EQ(helper->searchString(), "B ");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(helper->processKeyDown(release));
}

TEST_F(TypeSelectTest, ComposedTextCountsAsTyped)
{
    list.labels = {"Apple", "\u00c9clair"};
    QInputMethodEvent composed;
    // The bytes are the UTF-8 form of a small e with an acute accent, while the label begins with
    // the capital, so case is ignored beyond ASCII too.
    composed.setCommitString(QString::fromUtf8("\xc3\xa9"));
    EXPECT_TRUE(helper->processInputMethod(composed));
    EXPECT_EQ(list.selected, 1u);
    // This event has only text still being composed and nothing committed, so there is nothing to
    // search for yet.
    QInputMethodEvent preedit(QStringLiteral("e"), {});
    EXPECT_FALSE(helper->processInputMethod(preedit));
}

TEST_F(TypeSelectTest, EscapeEndsARunEvenWithoutATimer)
{
    list.labels = {"Apple"};
    type("a");
    // Outside a run Escape is not taken. Here a run is open, so Escape is taken and the pending
    // pause is dropped with it.
    ASSERT_TRUE(timer->isPending());
    EXPECT_TRUE(helper->processKeyDown(key(QString(QChar(27)), Qt::NoModifier, Qt::Key_Escape)));
    EXPECT_FALSE(helper->isProcessing());
    EXPECT_FALSE(timer->isPending());
    type("a");
    timer->cancel();
    EXPECT_TRUE(helper->processKeyDown(key(QString(QChar(27)), Qt::NoModifier, Qt::Key_Escape)));
    EXPECT_TRUE(helper->isProcessing());  // nothing was pending to end
}

TEST_F(TypeSelectTest, ReloadedListsAreFetchedAgainAndWindowsEndRuns)
{
    list.labels = {"Apple"};
    type("a");
    timer->fire();
    list.labels = {"Cherry", "Apple"};
    // Without this call the helper would search the old labels, where "Apple" is at 0, and the
    // fetch count would stay at 1.
    helper->clearSearchCache();
    type("a");
    EXPECT_EQ(list.fetched, 2);
    EXPECT_EQ(list.selected, 1u);
    EXPECT_TRUE(helper->isProcessing());
    window.hide();
    EXPECT_FALSE(helper->isProcessing());
}

TEST_F(TypeSelectTest, ThePauseFollowsTheKeyRepeatSetting)
{
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    struct Case {
        QVariant repeat;
        double seconds;
    };
    // 15 divided by 30 gives 0.5 seconds. 120 would give 4 but is held at 2.0, and both 0 and a
    // missing setting give the default of 35 / 30, about 1.17. An invalid QVariant stands for the
    // missing setting.
    for (const Case& c : std::vector<Case>{{15, 0.5}, {120, 2.0}, {0, 35 / 30.0}, {QVariant(), 35 / 30.0}}) {
        if (c.repeat.isValid())
            settings.setValue(QStringLiteral("InitialKeyRepeat"), c.repeat);
        else
            settings.remove(QStringLiteral("InitialKeyRepeat"));
        EXPECT_DOUBLE_EQ(SKTypeSelectHelper::timeoutSeconds(), c.seconds);
    }
    list.labels = {"Apple"};
    // The helper was built before this change, so the pause has to be read from the setting when a
    // key is typed.
    settings.setValue(QStringLiteral("InitialKeyRepeat"), 15);
    type("a");
    EXPECT_DOUBLE_EQ(timer->delay, 0.5);
    // The store is shared, so the key is removed lest later tests inherit the short pause.
    settings.remove(QStringLiteral("InitialKeyRepeat"));
}
