// The find bar: its history of recent searches in the settings, the field's menu built from it,
// the not-found message, the directions, and Escape.
#include "search/ZQSearchFindView.h"

#include "platform/SettingsStore.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Stands in for the bar's owner: it creates the view, records each search as text and direction,
// and counts calls to the done callback. The lambdas capture this, so a Bar has to stay where it
// was built; copying it would leave them writing to the old object.
struct Bar {
    ZQSearchFindView* bar = nullptr;
    std::vector<std::pair<QString, bool>> searches;
    bool found = true;
    int done = 0;

    Bar()
    {
        // The settings store is shared by the whole process, so words left by an earlier test
        // would show up here. Only the history goes; the stored Ignore Case flag is left as it
        // was.
        orlo::SettingsStore::standard().remove(ZQSearchFindView::kSearchWordsKey);
        bar = BaseXibView::create<ZQSearchFindView>();
        bar->searchAction = [this](ZQSearchFindView*, const QString& text, bool forward) {
            searches.emplace_back(text, forward);
            return found;
        };
        bar->doneAction = [this](ZQSearchFindView*) { ++done; };
    }
    ~Bar() { delete bar; }
    static QStringList history()
    {
        return orlo::SettingsStore::standard().value(ZQSearchFindView::kSearchWordsKey).toStringList();
    }
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* action : bar->searchMenu()->actions())
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return titles;
    }
};

}  // namespace

TEST(SearchFindBarTest, TheHistoryKeepsTheTenNewestWithoutRepeats)
{
    Bar b;
    EXPECT_EQ(b.menuTitles(), QStringList{"Ignore Case"});
    for (int i = 1; i <= 11; ++i) {
        // Odd words are reported as found and even ones as not found. Both kinds are expected in
        // the history below, so the outcome of a search does not decide whether it is remembered.
        b.found = i % 2;
        b.bar->searchString(QStringLiteral("word %1").arg(i));
    }
    QStringList newest;
    // Eleven searches against a limit of ten: word 11 comes first, word 2 last, and word 1 has
    // dropped out.
    for (int i = 11; i >= 2; --i)
        newest << QStringLiteral("word %1").arg(i);
    EXPECT_EQ(Bar::history(), newest);

    // A repeat moves to the front; a text that differs only in case is another entry.
    b.bar->searchString(QStringLiteral("word 9"));
    EXPECT_EQ(Bar::history().mid(0, 4), (QStringList{"word 9", "word 11", "word 10", "word 8"}));
    EXPECT_EQ(Bar::history().size(), 10);
    b.bar->searchString(QStringLiteral("WORD 9"));
    EXPECT_EQ(Bar::history().mid(0, 2), (QStringList{"WORD 9", "word 9"}));

    // Cleared: the menu holds Ignore Case alone again.
    b.bar->clearSearchWordHistory();
    EXPECT_EQ(Bar::history(), QStringList());
    EXPECT_EQ(b.menuTitles(), QStringList{"Ignore Case"});
}

TEST(SearchFindBarTest, TheMenuShortensLongEntriesAndSearchesTheWholeOne)
{
    Bar b;
    // One letter over the limit: sixteen letters are shown as the first fifteen plus three dots,
    // while exactly fifteen stay whole.
    const QString sixteen = QStringLiteral("abcdefghijklmnop");
    const QString fifteen = QStringLiteral("abcdefghijklmno");
    b.bar->searchString(sixteen);
    b.bar->searchString(fifteen);
    EXPECT_EQ(b.menuTitles(), (QStringList{"Ignore Case", "-", "Search History", fifteen, "abcdefghijklmno...", "-",
                                           "Clear Search History"}));
    // Index 4 counts the separator and the heading too: 0 Ignore Case, 1 separator, 2 heading, 3
    // the fifteen-letter word, 4 the shortened one.
    QAction* shortened = b.bar->searchMenu()->actions().at(4);
    shortened->trigger();
    // Choosing an entry searches forward with the full text, not with the title the menu shows.
    EXPECT_EQ(b.searches.back(), std::make_pair(sixteen, true));
    EXPECT_EQ(b.bar->findField->text(), sixteen);
}

TEST(SearchFindBarTest, DirectionsMessagesAndTheCallbacks)
{
    Bar b;
    // Nothing to search for never reaches the owner and hides the message.
    b.bar->messageField->show();
    b.bar->findForward(true);
    EXPECT_TRUE(b.searches.empty());
    EXPECT_TRUE(b.bar->messageField->isHidden());

    b.found = false;
    b.bar->findField->setText(QStringLiteral("gone"));
    b.bar->controlTextDidEndEditing();
    EXPECT_EQ(b.searches.back(), std::make_pair(QStringLiteral("gone"), false)) << "the field's tag is 0";
    // isHidden reads the label's own hidden state, so the check works although the test never
    // shows the bar; isVisible would also need the parents to be on screen.
    EXPECT_FALSE(b.bar->messageField->isHidden());
    b.found = true;
    b.bar->nextSegment->click();
    EXPECT_EQ(b.searches.back(), std::make_pair(QStringLiteral("gone"), true));
    EXPECT_TRUE(b.bar->messageField->isHidden());
    b.bar->previousSegment->click();
    // The segment buttons carry their own direction, next being true and previous false, and reuse
    // the text still in the field.
    EXPECT_EQ(b.searches.back(), std::make_pair(QStringLiteral("gone"), false));

    // Without a search callback: nothing, not even the history.
    const QStringList before = Bar::history();
    b.bar->searchAction = nullptr;
    b.bar->searchString(QStringLiteral("unseen"));
    EXPECT_EQ(Bar::history(), before);

    std::vector<std::pair<QString, bool>> shown;
    b.bar->showAllAction = [&](ZQSearchFindView*, const QString& text, bool forward) { shown.emplace_back(text, forward); };
    b.bar->findField->setText(QStringLiteral("all of it"));
    b.bar->showAllButton->click();
    EXPECT_EQ(shown, (std::vector<std::pair<QString, bool>>{{"all of it", false}}));

    // Escape in the field closes through the done callback, once.
    QTest::keyClick(b.bar->findField, Qt::Key_Escape);
    EXPECT_EQ(b.done, 1);
}

TEST(SearchFindBarTest, IgnoreCaseIsOnlyStoredAndABadHistoryIsReplaced)
{
    auto& settings = orlo::SettingsStore::standard();
    // Set before the Bar exists, which is harmless because its constructor removes the history key
    // alone. The flag then goes from true to false by the direct call and back to true through the
    // menu's first action.
    settings.setValue(ZQSearchFindView::kCaseInsensitiveKey, true);
    Bar b;
    b.bar->toggleCaseInsensitiveFind();
    EXPECT_FALSE(settings.boolForKey(ZQSearchFindView::kCaseInsensitiveKey));
    b.bar->searchMenu()->actions().first()->trigger();
    EXPECT_TRUE(settings.boolForKey(ZQSearchFindView::kCaseInsensitiveKey));

    // A number where a list of words belongs. Searching leaves it in place and so loses the new
    // word; only rebuilding the menu replaces it, after which the history starts empty.
    settings.setValue(ZQSearchFindView::kSearchWordsKey, 42);
    b.bar->searchString(QStringLiteral("kept out"));
    EXPECT_EQ(settings.value(ZQSearchFindView::kSearchWordsKey).toInt(), 42) << "a stored value of another kind stays";
    b.bar->rebuildSearchMenu();
    EXPECT_EQ(Bar::history(), QStringList());
    EXPECT_EQ(b.menuTitles(), QStringList{"Ignore Case"});
}
