/*
 * Drives the search panel's rows and header directly, with no document or search engine behind
 * them, and checks the integer codes they send through itemClick and the text they pass to their
 * change handlers. Codes are local to each view, so the same number means different actions in
 * different rows. Edits come either from calling the input's change method by hand or from real
 * key events on a shown window. The settings store and the event manager are shared, so the tests
 * put them into a known state before checking them.
 */
#include "SearchTestSupport.h"

#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQNSearchReplaceRows.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/ZQGradientViews.h"

#include "platform/SettingsStore.h"

#include <QLabel>
#include <QLineEdit>

using namespace searchtest;

namespace {

// Every code a row or view sends.
template <class View>
std::vector<int>& recordCodes(View& view, std::vector<int>& codes)
{
    // Keeps a reference to codes, so the vector must live as long as the view can still send. The
    // values that come with a code are dropped.
    view.itemClick = [&codes](int code, const QVariantList&) { codes.push_back(code); };
    return codes;
}

void typeInto(ComponentInput* input, const QString& text)
{
    // The tests expect one report per call, which comes from the explicit change call and not from
    // setting the text.
    input->inputField->setText(text);
    input->controlTextDidChange();
}

}  // namespace

TEST(SearchRowsTest, RowsReportTheirButtonsAndFields)
{
    ZQNSearchReplaceSearchItemView search;
    search.previousAction();  // nobody listening: nothing happens
    std::vector<int> codes;
    recordCodes(search, codes);
    search.previousAction();
    search.nextActon();
    search.componentInputDidLeftIconClicked(search.input_);
    search.componentInputEnterButtonClicked(search.input_);
    // Four codes from five calls: the first previousAction ran before a listener was set.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4}));

    ZQNSearchReplaceItemView replace;
    // Without this the four codes above would still be in the list. Here 1 is Replace All and 2 is
    // Replace.
    codes.clear();
    recordCodes(replace, codes);
    replace.replaceAllButton_->contendButtonClick(nullptr);
    replace.replaceButton_->contendButtonClick(nullptr);
    EXPECT_EQ(codes, (std::vector<int>{1, 2}));
    EXPECT_EQ(replace.input_->properties()->placeholder, QStringLiteral("Replace with"));

    // Every edit is reported, an emptied field included.
    QStringList values;
    replace.valueDidChange = [&](const QVariant& value, const std::optional<QVariantMap>& change) {
        values << value.toString();
        // The row on its own passes no change dictionary; the top view adds one when it passes the
        // edit on.
        EXPECT_FALSE(change);
    };
    typeInto(replace.input_, QStringLiteral("new"));
    typeInto(replace.input_, QString());
    EXPECT_EQ(values, (QStringList{"new", ""}));

    // The replace panel's tip keeps its message while hidden.
    ZQNSearchReplacePopItemView pop;
    codes.clear();
    recordCodes(pop, codes);
    pop.searchButtonClick();
    pop.replaceAllAction();
    EXPECT_EQ(codes, (std::vector<int>{7, 1}));
    pop.showNoResultTip(false);
    EXPECT_TRUE(pop._noResultTipLabel->isHidden());
    EXPECT_EQ(pop._noResultTipLabel->text(), QStringLiteral("We couldn't find what you were looking for."));
    pop.updateLanguage();
    EXPECT_GE(pop.minimumWidths().search, 70);
    EXPECT_EQ(pop._searchbutton->properties()->buttonText, QStringLiteral("Search"));
}

TEST(SearchRowsTest, TopViewCodesEditsReturnAndProgress)
{
    ZQNBotaSearchTopView top;
    top.resize(300, 200);
    top.show();
    // Key events need an exposed window, and isVisible() is true only when the parents are shown
    // too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    std::vector<int> codes;
    recordCodes(top, codes);
    // The replace row's Replace and Replace All arrive as 6 and 7, never as 2 and 1.
    top.centerView_->replaceAction();
    top.centerView_->replaceAllAction();
    // Events recorded earlier would otherwise count towards the single one expected after the next
    // three calls.
    ZQEventManager::shared().clearEvents();
    top.replaceAction();
    top.searchAction();
    top.nextActon();
    EXPECT_EQ(codes, (std::vector<int>{6, 7, 2, 1, 5}));
    ASSERT_EQ(ZQEventManager::shared().events().size(), 1);
    EXPECT_EQ(ZQEventManager::shared().events()[0].action, QStringLiteral("LeftSbr_Replace"));

    // Each edit twice: before it without a dictionary, after it with the text.
    std::vector<std::optional<QString>> edits;
    top.valueDidChange = [&](const QVariant&, const std::optional<QVariantMap>& change) {
        // A missing dictionary is kept as nullopt, so a call before the edit stays distinct from
        // one that reports empty text.
        edits.push_back(change ? std::optional<QString>(change->value(kZQSearchChangeNewKey).toString()) : std::nullopt);
    };
    top.searchInput_->setFocus();
    // One key press per character: "ab" makes two edits and therefore four calls.
    QTest::keyClicks(top.searchInput_, QStringLiteral("ab"));
    EXPECT_EQ(edits, (std::vector<std::optional<QString>>{std::nullopt, QStringLiteral("a"), std::nullopt,
                                                           QStringLiteral("ab")}));
    QStringList replacements;
    top.replaceValueDidChange = [&](const QVariant&, const std::optional<QVariantMap>& change) {
        // The replace field reports once per edit, with the dictionary, where the search field
        // reports twice.
        replacements << change->value(kZQSearchChangeNewKey).toString();
    };
    typeInto(top.centerView_->input_, QStringLiteral("xy"));
    EXPECT_EQ(replacements, QStringList{"xy"});

    // Return is handled with or without a listener and never reaches the field.
    QTest::keyClick(top.searchInput_, Qt::Key_Return);
    QStringList entered;
    top.enterAction = [&](const QString& text) { entered << text; };
    QTest::keyClick(top.searchInput_, Qt::Key_Return);
    // Return was pressed twice, but the first press came before enterAction was set.
    EXPECT_EQ(entered, QStringList{"ab"});
    EXPECT_EQ(top.searchInput_->text(), QStringLiteral("ab"));

    top.updateProgress(0.5);
    EXPECT_TRUE(top._gradientView->isVisible());
    // Integer division rounds down: a box 299 wide expects a bar of 149.
    EXPECT_EQ(top._gradientView->width(), top.topBox->width() / 2);
    EXPECT_EQ(top._gradientView->x(), 0);
    // Full progress hides the bar instead of leaving it at full width.
    top.updateProgress(1);
    EXPECT_FALSE(top._gradientView->isVisible());
}

TEST(SearchRowsTest, HeaderOptionsToggleTheirSettings)
{
    auto& settings = orlo::SettingsStore::standard();
    // Choosing an option flips its stored value, so both must start as false for the results below
    // to hold.
    settings.setValue(kBotaSearchCaseSensitiveKey, false);
    settings.setValue(kBotaSearchWholeWordsKey, false);
    ZQNBotaHeaderSearchView header;
    std::vector<int> codes;
    recordCodes(header, codes);
    auto checks = [] {
        std::vector<bool> marked;
        // The items are asked for afresh on each call, so their marks follow the current settings.
        // An item with a right icon is switched on.
        for (const auto& item : ZQNBotaHeaderSearchView::optionItems())
            marked.push_back(item->righticon.has_value());
        return marked;
    };
    EXPECT_EQ(checks(), (std::vector<bool>{false, false}));
    const MenuItems items = ZQNBotaHeaderSearchView::optionItems();
    header.componentGroupDidSelect(nullptr, items[1]);
    EXPECT_TRUE(settings.boolForKey(kBotaSearchCaseSensitiveKey));
    header.componentGroupDidSelect(nullptr, items[0]);
    EXPECT_EQ(checks(), (std::vector<bool>{true, true}));
    // Item 1 flips case sensitivity, so this second choice turns it off again; item 0 flips whole
    // words.
    header.componentGroupDidSelect(nullptr, items[1]);
    EXPECT_FALSE(settings.boolForKey(kBotaSearchCaseSensitiveKey));
    // The code is 1 whichever option was chosen, so a listener has to read the settings to learn
    // what changed.
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1}));
    header._closeAction();
    EXPECT_EQ(codes.back(), 2);

    std::optional<QString> typed;
    header.valueDidChange = [&](const QVariant&, const std::optional<QVariantMap>& change) {
        typed = change->value(kZQSearchChangeNewKey).toString();
    };
    header.input_->setText(QStringLiteral("x"));
    header.input_->clear();
    // typed starts as nullopt, which does not equal an empty string, so this passes only if the
    // change was reported.
    EXPECT_EQ(typed, QString());
    // Whole words is the one setting still on here; left so, it would carry over to later users of
    // the shared store.
    settings.setValue(kBotaSearchWholeWordsKey, false);
}
