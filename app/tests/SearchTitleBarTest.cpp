// The find window's title bar and the search guide card.
#include "search/ZQNSearchReplaceTitleBarView.h"
#include "search/ZQSearchGuideView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SearchTitleBarTest, TheTabsShowTheModeAndEveryChoiceReports)
{
    std::unique_ptr<ZQNSearchReplaceTitleBarView> bar(BaseXibView::create<ZQNSearchReplaceTitleBarView>());
    std::vector<int> codes;
    bar->itemClick = [&](int code, const QVariantList& values) {
        codes.push_back(code);
        // The title bar sends bare codes, with no values beside them.
        EXPECT_TRUE(values.isEmpty());
    };
    struct Case {
        ZQNBotaSearchType type;
        ComponentState search, replace;
    };
    for (const Case& c : {Case{ZQNBotaSearchType::search, ComponentState::pressed, ComponentState::normal},
                          Case{ZQNBotaSearchType::replace, ComponentState::normal, ComponentState::pressed},
                          Case{ZQNBotaSearchType::none, ComponentState::normal, ComponentState::normal}}) {
        bar->type = c.type;
        // Turns type into tab states: the chosen tab is pressed and the other normal, while none
        // leaves both normal.
        bar->reloadData();
        EXPECT_EQ(bar->searchTabProperty->state, c.search) << int(c.type);
        EXPECT_EQ(bar->replaceTabProperty->state, c.replace) << int(c.type);
    }

    // Choosing a tab updates type and both tab states by itself, with no reloadData call from the
    // test.
    bar->componentTabsDidSelected(nullptr, bar->replaceTabProperty);
    bar->componentTabsDidSelected(nullptr, bar->replaceTabProperty);  // already chosen: still reported
    EXPECT_EQ(bar->type, ZQNBotaSearchType::replace);
    EXPECT_EQ(bar->replaceTabProperty->state, ComponentState::pressed);
    bar->componentTabsDidSelected(nullptr, bar->searchTabProperty);
    // A property that is neither of the bar's own tabs leaves type as it was and sends no code.
    bar->componentTabsDidSelected(nullptr, std::make_shared<ComponentTabsProperty>(
                                               ComponentTabsType::fullUnderline, ComponentState::normal, true,
                                               QStringLiteral("Other"), QString()));
    EXPECT_EQ(bar->type, ZQNBotaSearchType::search);
    bar->closeAction();
    bar->switchAction();
    // Two choices of Replace give 4 and 4, Search gives 3, then close gives 1 and switch gives 2.
    EXPECT_EQ(codes, (std::vector<int>{4, 4, 3, 1, 2}));
    EXPECT_EQ(bar->searchTabProperty->title, QStringLiteral("Search"));
    EXPECT_EQ(bar->replaceTabProperty->title, QStringLiteral("Replace"));
    // Only the start is compared, so the text after the bracket may vary. A missing tooltip
    // becomes an empty string and fails the check.
    EXPECT_TRUE(bar->switchButton->toolTip().value_or(QString()).startsWith(QStringLiteral("Full Search Panel(")));
}

TEST(SearchTitleBarTest, TheGuideCardReportsItsButtonOnlyWithAHandler)
{
    ZQSearchGuideView guide;
    guide.cancelButtonAction();  // no handler: ignored
    std::vector<int> actions;
    guide.clickHandle = [&](ZQSearchGuideView* view, int action) {
        EXPECT_EQ(view, &guide);
        actions.push_back(action);
    };
    guide.targetRect = QRectF(40, 24, 36, 36);
    // Must follow the new targetRect: the rectangle's top, 24, becomes circleTopConst.
    guide.updateContent();
    EXPECT_EQ(guide.circleTopConst, 24);
    EXPECT_EQ(guide.titleLabel->text(), QStringLiteral("Replace Text Here"));
    EXPECT_EQ(guide.cancelButton->properties()->buttonText, QStringLiteral("Got it"));
    // Goes through the button's own click, so its connection to the card is tested as well as the
    // code 5 it reports.
    guide.cancelButton->contendButtonClick(nullptr);
    EXPECT_EQ(actions, std::vector<int>{5});
}
