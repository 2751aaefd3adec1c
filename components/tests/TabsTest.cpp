/*
 * Checks how a tab record is resolved into colors, paddings and widths, and how a bar lays out and
 * selects the tabs made from such records. The TabsStyle tests call configTabsComponent on bare
 * records and read the TabsPropertyInfo it fills. The TabBar tests pass a list to
 * updateItemProperty on a 446 by 40 bar and then drive the items' buttons. Records are shared by
 * pointer, so a click shows up in the test's own list as well as in the recorder. A theme has to
 * be loaded before anything is resolved, and each full click is followed by drainEvents before its
 * outcome is read.
 */
#include "SelectTestSupport.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentTabs.h"

#include <thread>

namespace {

using Tabs = QList<std::shared_ptr<ComponentTabsProperty>>;

// The title goes in twice: as the optional itself, and as a plain string that falls back to
// "untitled" when there is none.
std::shared_ptr<ComponentTabsProperty> tab(ComponentTabsType type, const std::optional<QString>& title,
                                           ComponentState state = ComponentState::normal, bool icon = false)
{
    return std::make_shared<ComponentTabsProperty>(type, state, icon, title, title.value_or("untitled"));
}

// Callers pass the font the resolution chose, so this runs after configTabsComponent. Expected
// widths then follow the machine's font instead of fixed pixel numbers.
qreal measured(const std::optional<QString>& title, const QFont& font)
{
    return ComponentLibrary::sizeOfString(title.value_or(QString()), font, 500, 0, 0).width();
}

// The width the resolution measures (a tab's own layout replaces it with its label's).
qreal resolvedWidth(const std::shared_ptr<ComponentTabsProperty>& record)
{
    ComponentTabsProperty copy = *record;
    // The info gets its own copy, so resolving here writes into the clone and the record that the
    // bar has already laid out keeps its viewWidth.
    copy.propertyInfo = std::make_shared<TabsPropertyInfo>(*record->propertyInfo);
    ComponentLibrary::shared()->configTabsComponent(copy);
    return copy.propertyInfo->viewWidth;
}

// Keeps the record pointers in call order, so a test can check which record was reported and how
// often, not merely that its title matches.
struct TabsRecorder : QObject, ComponentTabsDelegate {
    QList<std::shared_ptr<ComponentTabsProperty>> chosen;
    void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> record) override
    {
        chosen << record;
    }
};

TEST(TabsStyle, ResolutionPerStyle)
{
    ThemeFixture files;
    files.load(selectTheme());
    // One number covers both sides: top is also the expected bottom padding, and left the expected
    // right one.
    const struct {
        ComponentTabsType type;
        qreal top, left, gap;
        int pixels;
        const char* text;
        const char* hover;
        const char* active;
    } cases[] = {
        {ComponentTabsType::plain, 0, 0, 0, 14, "colorText/2", "colorText/1", "colorPrimary/base"},
        {ComponentTabsType::shortUnderline, 8, 12, 4, 14, "colorText/2", "colorPrimary/text", "colorPrimary/text"},
        {ComponentTabsType::fullUnderline, 8, 16, 4, 12, "colorText/2", "colorText/1", "colorPrimary/text"},
        {ComponentTabsType::divided, 8, 0, 4, 16, "colorText/3", "colorText/2", "colorText/1"},
    };
    for (const auto& c : cases) {
        for (bool icon : {false, true}) {
            // A new record for each pass, because resolving leaves paddings from an earlier style
            // in place and would carry them into the next case.
            auto record = tab(c.type, QString("Markup"), ComponentState::normal, icon);
            ComponentLibrary::shared()->configTabsComponent(*record);
            const TabsPropertyInfo& info = *record->propertyInfo;
            SCOPED_TRACE(int(c.type));
            EXPECT_EQ(info.layout_paddingTop, c.top);
            EXPECT_EQ(info.layout_paddingBottom, c.top);
            EXPECT_EQ(info.layout_paddingLeft, c.left);
            EXPECT_EQ(info.layout_paddingRight, c.left);
            EXPECT_EQ(info.layout_gap, c.gap);
            EXPECT_EQ(info.textFont.pixelSize(), c.pixels);
            EXPECT_EQ(info.textColor, keyColor(c.text));
            EXPECT_EQ(info.textColor_hov, keyColor(c.hover));
            EXPECT_EQ(info.textColor_Active, keyColor(c.active));
            EXPECT_EQ(info.lineColor, keyColor("colorPrimary/base"));
            EXPECT_EQ(info.borderWidth, 0);
            // Text plus 4, both side paddings, and with an icon 16 and the gap. A short underline
            // tab comes to text + 4 + 24 = text + 28, and with an icon to text + 28 + 16 + 4 =
            // text + 48.
            EXPECT_EQ(info.viewWidth, measured("Markup", info.textFont) + 4 + 2 * c.left + (icon ? 16 + c.gap : 0));
        }
    }
}

TEST(TabsStyle, AChangeOfStyleKeepsTheEarlierPaddings)
{
    ThemeFixture files;
    files.load(selectTheme());
    for (ComponentTabsType next : {ComponentTabsType::plain, ComponentTabsType::divided}) {
        auto record = tab(ComponentTabsType::shortUnderline, std::nullopt);
        ComponentLibrary::shared()->configTabsComponent(*record);
        // Only the type changes and the info object stays. Plain and divided have no side padding
        // of their own, yet the 12 from the short underline survives, so the width below still
        // counts 2 * 12 = 24.
        record->tabsType = next;
        ComponentLibrary::shared()->configTabsComponent(*record);
        const TabsPropertyInfo& info = *record->propertyInfo;
        EXPECT_EQ(info.layout_paddingLeft, 12);
        EXPECT_EQ(info.layout_paddingRight, 12);
        EXPECT_EQ(info.layout_paddingTop, 8);
        EXPECT_EQ(info.layout_gap, 4);
        // No title measures as the empty string.
        EXPECT_EQ(info.viewWidth, measured(std::nullopt, info.textFont) + 4 + 24);
    }
    // A fresh plain tab with an icon: exactly the icon's 16 more.
    auto plain = tab(ComponentTabsType::plain, QString("A"));
    auto withIcon = tab(ComponentTabsType::plain, QString("A"), ComponentState::normal, true);
    ComponentLibrary::shared()->configTabsComponent(*plain);
    ComponentLibrary::shared()->configTabsComponent(*withIcon);
    EXPECT_EQ(withIcon->propertyInfo->viewWidth - plain->propertyInfo->viewWidth, 16);
    EXPECT_EQ(plain->englishTitle, QString("A"));
    // englishTitle was filled at construction and does not follow a later change of title.
    plain->title = QString("B");
    EXPECT_EQ(plain->englishTitle, QString("A"));
}

TEST(TabsStyle, MissingTokensAndUnknownStyles)
{
    ThemeFixture files;
    // The two tokens named here are the ones the divided style would need for its line color and
    // its font.
    files.load(selectTheme({"colorPrimary/base", "mac/body-l-bold"}));
    auto divided = tab(ComponentTabsType::divided, QString("Recent"));
    // Taken before resolving: without its token the font is left as it was, while the line color
    // is set to a fully transparent one.
    const QFont before = divided->propertyInfo->textFont;
    ComponentLibrary::shared()->configTabsComponent(*divided);
    EXPECT_EQ(divided->propertyInfo->lineColor->alpha(), 0);
    EXPECT_EQ(divided->propertyInfo->textFont, before);

    // 7 matches none of the styles. Resolving it makes the text colors transparent but leaves the
    // layout alone, so the 5 written by hand is still there afterwards.
    auto unknown = tab(ComponentTabsType(7), QString("x"));
    unknown->propertyInfo->layout_paddingLeft = 5;
    ComponentLibrary::shared()->configTabsComponent(*unknown);
    EXPECT_EQ(unknown->propertyInfo->textColor.alpha(), 0);
    EXPECT_EQ(unknown->propertyInfo->textColor_Active.alpha(), 0);
    EXPECT_EQ(unknown->propertyInfo->layout_paddingLeft, 5);
    EXPECT_EQ(unknown->propertyInfo->textFont.pixelSize(), 14);
    // The conversion from a raw number checks its range, unlike the cast above: 3 gives divided, 4
    // gives an empty result.
    EXPECT_FALSE(componentTabsTypeFromRaw(4));
    EXPECT_EQ(componentTabsTypeFromRaw(3), ComponentTabsType::divided);
}

// The bar is never shown by the fixture, so tests ask isVisibleTo, which tells whether a child
// would be visible once the bar is. The theme files are declared before the bar and therefore
// outlive it.
class TabBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(selectTheme());
        bar.resize(446, 40);
        bar.delegate = &recorder;
    }
    // Looks the item up on each call, so no test holds an item pointer across an update that
    // removes the items.
    ComponentTabsItem* item(int i) const { return bar.items().at(i); }
    ThemeFixture files;
    ComponentTabs bar;
    TabsRecorder recorder;
};

TEST_F(TabBar, FullUnderlineTabsShareTheBarEqually)
{
    const Tabs records = {tab(ComponentTabsType::fullUnderline, QString("A")),
                          tab(ComponentTabsType::shortUnderline, QString("A much longer title"))};
    bar.updateItemProperty(records);
    ASSERT_EQ(bar.items().size(), 2);
    // 446 / 2 = 223 for both, however long the title.
    EXPECT_EQ(item(0)->width(), 223);
    EXPECT_EQ(item(1)->width(), 223);
    EXPECT_EQ(item(1)->x(), 223);
    EXPECT_TRUE(bar.lineBox->isVisibleTo(&bar));
    EXPECT_EQ(bar.lineBox->borderColor, keyColor("colorBorder/divider"));
    // viewWidth remains the sum of the natural widths, not the 446 the stretched tabs fill.
    EXPECT_EQ(bar.viewWidth, resolvedWidth(records[0]) + resolvedWidth(records[1]));
    // The second keeps its own look: the short underline when selected.
    press(item(1)->contendButton);
    EXPECT_TRUE(item(1)->lineBox->isVisibleTo(item(1)));
    EXPECT_EQ(item(1)->lineBox->width(), 32);
    EXPECT_EQ(item(1)->lineBox->height(), 3);
    release(item(1)->contendButton);
}

// The free width is split between the tabs, here into one gap. If the tabs took 200 together, the
// gap would be 246 and the second tab would start at first + 246.
TEST_F(TabBar, DividedTabsSpreadWithDividersInTheGaps)
{
    const Tabs records = {tab(ComponentTabsType::divided, QString("Recent files")),
                          tab(ComponentTabsType::divided, QString("Recent folders"))};
    bar.updateItemProperty(records);
    const qreal first = resolvedWidth(records[0]);
    const qreal total = first + resolvedWidth(records[1]);
    EXPECT_EQ(bar.viewWidth, total);
    const qreal gap = (446 - total) / 1;
    const auto dividers = bar.contendBox->findChildren<ComponentDivider*>();
    ASSERT_EQ(dividers.size(), 2);
    // Every tab is followed by a gap, the last one too: total + 2 * gap, which equals 446 + gap.
    // The content is thus wider than the bar by one gap.
    EXPECT_NEAR(bar.contendWidthConst, 446 + gap, 1e-6);
    EXPECT_NEAR(item(1)->x(), first + gap, 1);
    // The last divider lies half a gap beyond the last tab.
    EXPECT_NEAR(dividers[1]->x(), item(1)->geometry().right() + 1 + gap / 2, 1);
    EXPECT_EQ(dividers[0]->height(), 16);

    // An empty array removes the tabs and leaves the widths.
    bar.updateItemProperty({});
    EXPECT_TRUE(bar.items().isEmpty());
    // No events are processed in between, so the dividers have to leave contendBox within the
    // update itself and not by a deferred deletion.
    EXPECT_TRUE(bar.contendBox->findChildren<ComponentDivider*>().isEmpty());
    EXPECT_EQ(bar.viewWidth, total);
    EXPECT_NEAR(bar.contendWidthConst, 446 + gap, 1e-6);
}

TEST_F(TabBar, NaturalWidthsMayExceedTheBar)
{
    Tabs records;
    for (int i = 0; i < 8; ++i)
        records << tab(ComponentTabsType::shortUnderline, QString("Organize pages %1").arg(i));
    bar.updateItemProperty(records);
    EXPECT_GT(bar.contendWidthConst, 446);
    // Equality means that no gaps are added between short underline tabs: the content is just the
    // sum of their widths, and it may run past the bar.
    EXPECT_EQ(bar.contendWidthConst, bar.viewWidth);
    EXPECT_FALSE(bar.lineBox->isVisibleTo(&bar));
    // Padding and title: the tab's own width reserves the resolved paddings around its label.
    const TabsPropertyInfo& info = *records[0]->propertyInfo;
    // 24 is the style's left and right padding of 12 each.
    EXPECT_EQ(info.viewWidth, item(0)->titleLabel->fittingSize().width() + 24);
    EXPECT_EQ(info.viewHeight, 40);
}

TEST_F(TabBar, ExactlyTheClickedTabIsSelected)
{
    // Starts with a selected tab, so the click on the second one has something to deselect.
    const Tabs records = {tab(ComponentTabsType::shortUnderline, QString("Edit"), ComponentState::pressed),
                          tab(ComponentTabsType::shortUnderline, QString("Markup")),
                          tab(ComponentTabsType::shortUnderline, QString("Form"))};
    bar.updateItemProperty(records);
    EXPECT_TRUE(item(0)->lineBox->isVisibleTo(item(0)));
    click(item(1)->contendButton);
    drainEvents();
    EXPECT_EQ(records[0]->state, ComponentState::normal);
    EXPECT_EQ(records[1]->state, ComponentState::pressed);
    EXPECT_EQ(records[2]->state, ComponentState::normal);
    EXPECT_FALSE(item(0)->lineBox->isVisibleTo(item(0)));
    EXPECT_TRUE(item(1)->lineBox->isVisibleTo(item(1)));
    EXPECT_EQ(item(1)->titleLabel->textColor(), keyColor("colorPrimary/text"));
    ASSERT_EQ(recorder.chosen.size(), 1);
    // Compares pointers: the delegate receives the very record the caller supplied.
    EXPECT_EQ(recorder.chosen[0], records[1]);

    // The selected tab again: same looks, the delegate called again with the same record.
    click(item(1)->contendButton);
    drainEvents();
    EXPECT_EQ(recorder.chosen.size(), 2);
    EXPECT_EQ(recorder.chosen[1], records[1]);
    EXPECT_EQ(records[1]->state, ComponentState::pressed);

    // Hovering the selected tab changes nothing.
    hover(item(1));
    unhover(item(1));
    EXPECT_EQ(records[1]->state, ComponentState::pressed);

    // A press released outside marks the tab without a report; the old one stays marked.
    press(item(2)->contendButton);
    release(item(2)->contendButton, QPoint(500, 500));
    drainEvents();
    EXPECT_EQ(records[2]->state, ComponentState::pressed);
    EXPECT_EQ(records[1]->state, ComponentState::pressed);
    EXPECT_EQ(recorder.chosen.size(), 2);
}

TEST_F(TabBar, SharedRecordsAndMissingHoverImages)
{
    auto shared = tab(ComponentTabsType::fullUnderline, QString("Search"), ComponentState::pressed, true);
    // Only the normal image is set, so the hovered tab has to fall back to it.
    shared->propertyInfo->image_nor = squareIcon(Qt::red);
    auto other = tab(ComponentTabsType::fullUnderline, QString("Replace"));
    // The same record stands in the list twice, so two items read and write one state.
    bar.updateItemProperty({shared, shared, other});
    shared->state = ComponentState::normal;
    // Changing a record from outside does not reach the items by itself; refreshItems makes them
    // read it again.
    bar.refreshItems();
    hover(item(0));
    EXPECT_EQ(shared->state, ComponentState::hover);
    EXPECT_EQ(item(0)->shownIcon(), squareIcon(Qt::red));
    // Gap plus 16 for the icon.
    EXPECT_EQ(shared->propertyInfo->viewWidth,
              item(0)->titleLabel->fittingSize().width() + 32 + 16 + shared->propertyInfo->layout_gap);
    unhover(item(0));
    shared->state = ComponentState::pressed;
    bar.refreshItems();
    click(item(0)->contendButton);
    drainEvents();
    EXPECT_TRUE(item(0)->lineBox->isVisibleTo(item(0)));
    // Deselecting the other tabs has to spare this item: clearing its record would also clear the
    // one just clicked.
    EXPECT_TRUE(item(1)->lineBox->isVisibleTo(item(1)));
    EXPECT_EQ(other->state, ComponentState::normal);
}

TEST_F(TabBar, NarrowShortTabsGetAnUnderlineAsWideAsThemselves)
{
    bar.updateItemProperty({tab(ComponentTabsType::shortUnderline, QString(""), ComponentState::pressed)});
    // The size is set before setupUI, which fits the underline to the width it finds. The usual 32
    // does not fit into 20: centered it would start at -6, so it shrinks to 20 and starts at 0.
    item(0)->resize(20, 32);
    item(0)->setupUI();
    EXPECT_EQ(item(0)->lineBoxLeftConst, 0);
    EXPECT_EQ(item(0)->lineBox->width(), 20);
}

TEST_F(TabBar, RefreshFromAnotherThreadRunsOnTheMainThread)
{
    const Tabs records = {tab(ComponentTabsType::plain, QString("One")), tab(ComponentTabsType::plain, QString("Two"))};
    bar.updateItemProperty(records);
    records[1]->title = QString("Second");
    records[1]->state = ComponentState::pressed;
    // The records are changed before the thread starts and the thread is joined before anything is
    // read, so the two threads never touch them at once.
    std::thread worker([this] { bar.refreshItems(); });
    worker.join();
    // The call from the worker has only queued the work. The label keeps its old text until the
    // main thread handles its events below.
    EXPECT_EQ(item(1)->titleLabel->stringValue(), "Two");
    drainEvents();
    EXPECT_EQ(item(1)->titleLabel->stringValue(), "Second");
    EXPECT_EQ(item(1)->titleLabel->textColor(), keyColor("colorPrimary/base"));
    // Plain tabs never show the underline.
    EXPECT_FALSE(item(1)->lineBox->isVisibleTo(item(1)));
}

}  // namespace
