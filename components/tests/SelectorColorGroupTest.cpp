// The colour row and the selector row: how they lay out their items, which item a value or a click
// chooses, and what they report.

#include "cards/ComponentCColorGroup.h"
#include "cards/ComponentCColorItem.h"
#include "cards/ComponentCSelectorGroup.h"
#include "menus/ComponentMenuitemProperty.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A swatch in the normal state. The type is passed as color even for a transparent or missing
// colour; the row corrects it during set-up.
std::shared_ptr<ComponentCColorProperty> swatch(std::optional<QColor> color, bool custom = false)
{
    return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, custom, color,
                                                     true, true);
}

// Records what the row passes on.
class RowListener : public QObject, public ComponentCColorDelegate, public ComponentCColorGroupDelegate {
public:
    // The sender is stored along with the colour to tell whether the row passes itself or the item
    // that was clicked.
    std::vector<std::pair<QWidget*, std::optional<QColor>>> chosen;
    std::vector<QList<QColor>> palettes;
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override
    {
        chosen.emplace_back(sender, color);
    }
    void componentCColorGroupColorsUpdates(ComponentCColorGroup*, const QList<QColor>& colors) override
    {
        // Appends one entry per call, so the size of the list is the number of reports.
        palettes.push_back(colors);
    }
};

// A row of four swatches and one custom cell. The tests keep the records they hand over and read
// the outcome from them, because the row writes states, types and the custom colour back into the
// same objects.
class ColorRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        group.resize(248, 32);
        group.delegate = &listener;
        // The transparent swatch is the one that stands for no colour, and it is what a missing
        // current colour selects.
        records = {swatch(QColor(Qt::red)), swatch(QColor(Qt::green)), swatch(QColor(Qt::blue)),
                   swatch(QColor(Qt::transparent))};
        group.setUpWithColorPropertys(records, custom);
    }
    // Gives the four swatches in order and then the custom cell, so expected lists have five
    // entries with the custom one last.
    std::vector<ComponentState> states() const
    {
        std::vector<ComponentState> s;
        for (const auto& r : records)
            s.push_back(r->state);
        s.push_back(custom->state);
        return s;
    }

    ComponentCColorGroup group;
    RowListener listener;
    ComponentCColorGroup::Records records;
    std::shared_ptr<ComponentCColorProperty> custom = swatch(QColor(Qt::yellow), true);
};

// Short names that let an expected row of five states fit on one line of a table.
constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;

// Covers the placing of the swatches and when set-up makes new item views.
TEST_F(ColorRow, SwatchesAreSpacedAcrossTheRowAndClearBecomesNone)
{
    const QList<ComponentCColorItem*> items = group.items();
    ASSERT_EQ(items.size(), 4);
    // A step of 48 is a 32 wide swatch and a gap of 16.
    const int xs[] = {0, 48, 96, 144};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->geometry(), QRect(xs[i], 0, 32, 32)) << i;
        EXPECT_EQ(items[i]->itemIndex, i);
    }
    // Set-up changed the caller's record here: swatch() had given it the type color.
    EXPECT_EQ(records[3]->colorType, ComponentColorType::none);
    EXPECT_EQ(records[0]->colorType, ComponentColorType::color);

    // The same count keeps the views; another count makes new ones.
    group.setUpWithColorPropertys({swatch(QColor(Qt::black)), swatch(QColor(Qt::white)), swatch(QColor(Qt::gray)),
                                   swatch(QColor(Qt::cyan))},
                                  custom);
    // Compares pointers, so the very same item widgets must be in use; the next line shows that
    // they took over the new records.
    EXPECT_EQ(group.items(), items);
    EXPECT_EQ(group.items()[0]->properties()->color, QColor(Qt::black));
    group.setUpWithColorPropertys({swatch(QColor(Qt::black))}, custom);
    EXPECT_EQ(group.items().size(), 1);
}

// The current colour is looked up among the swatches first and goes to the custom cell if no
// swatch has it.
TEST_F(ColorRow, CurrentColourSelectsItsSwatchOrTheCustomOne)
{
    // The cases share one row and depend on their order. Magenta is in no swatch, so the second
    // case writes it into the custom record and presses that cell. The third presses the
    // transparent swatch and expects the custom colour to be magenta still, not the yellow it
    // began with.
    const struct {
        const char* what;
        std::optional<QColor> current;
        std::vector<ComponentState> states;
        std::optional<QColor> customColor;
    } cases[] = {
        {"second swatch", QColor(Qt::green), {N, P, N, N, N}, QColor(Qt::yellow)},
        {"held by none", QColor(Qt::magenta), {N, N, N, N, P}, QColor(Qt::magenta)},
        {"no colour", std::nullopt, {N, N, N, P, N}, QColor(Qt::magenta)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        group.currentColor = c.current;
        group.refreshUI();
        EXPECT_EQ(states(), c.states);
        EXPECT_EQ(custom->color, c.customColor);
    }
    // The last case left the fourth swatch pressed, so this call has something to clear.
    group.deSelectedAll();
    EXPECT_EQ(states(), (std::vector<ComponentState>{N, N, N, N, N}));
}

TEST_F(ColorRow, AClickReportsTheRowAndLeavesOnlyThatSwatchChosen)
{
    // Starts with the second swatch pressed, so the click has to release it as well as press the
    // third.
    group.currentColor = QColor(Qt::green);
    group.refreshUI();
    ComponentCColorItem* third = group.items()[2];
    // Calls the item's release handler directly, with no mouse event and no shown window.
    third->mouseUpAction();
    EXPECT_EQ(states(), (std::vector<ComponentState>{N, N, P, N, N}));
    ASSERT_EQ(listener.chosen.size(), 1u);
    // The row puts itself forward as the sender in place of the clicked item.
    EXPECT_EQ(listener.chosen[0].first, &group);
    EXPECT_EQ(listener.chosen[0].second, QColor(Qt::blue));
    // A click doesn't write currentColor: it stays green though blue was chosen, and choosedItem
    // holds the new choice. Setting currentColor is left to the caller.
    EXPECT_EQ(group.currentColor, QColor(Qt::green));
    EXPECT_EQ(group.choosedItem, third);
}

// Changes from the colour panel come in quick succession, so they start a 350 ms timer instead of
// reporting at once.
TEST_F(ColorRow, PanelChangesReportTheColoursOnceAfterTheLast)
{
    QTimer* timer = group.paletteReportTimer();
    EXPECT_EQ(timer->interval(), 350);
    // No colour is passed, since the later report takes its colours from the records and not from
    // this argument.
    group.componentCColorDidChoosePanelColor(&group, std::nullopt);
    group.componentCColorDidChoosePanelColor(&group, std::nullopt);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(listener.palettes.empty());
    // What the delayed call runs: one report with the swatch colours and then the custom one.
    group.colorPanelUpdated();
    ASSERT_EQ(listener.palettes.size(), 1u);
    // The clear swatch is reported as transparent although its type is now none, so the list keeps
    // one entry per cell.
    EXPECT_EQ(listener.palettes[0], (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::transparent, Qt::yellow}));
    EXPECT_FALSE(timer->isActive());
}

// Keeps plain pointers, which are good for comparing only until the group rebuilds its items.
class SelectorListener : public QObject, public ComponentCSelectorGroupDelegate {
public:
    std::vector<ComponentCSelectorItem*> chosen;
    void componentCSelectorGroupDidChoose(ComponentCSelectorGroup*, ComponentCSelectorItem* item) override
    {
        chosen.push_back(item);
    }
};

// A segment without icons and with an empty caption, enough for layout, corners and clicks.
std::shared_ptr<ComponentCSelectorProperty> segment(bool enabled = true)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::s, ComponentState::normal, enabled, QString(),
                                                        std::nullopt, std::nullopt, QString());
}

// The radii are read from the records, where the group writes them according to each item's place.
TEST(SelectorRow, ItemsShareTheWidthAndRoundOnlyTheOuterCorners)
{
    ComponentCSelectorGroup group;
    group.resize(96, 28);
    ComponentCSelectorGroup::Records records = {segment(), segment(), segment()};
    group.updateItemProperty(records);
    const QList<ComponentCSelectorItem*> items = group.items();
    ASSERT_EQ(items.size(), 3);
    // 96 shared by three gives 32 each. The items are 27 high in a group of 28, one less than the
    // group.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->geometry(), QRect(32 * i, 0, 32, 27));
    const auto& first = *records[0]->propertyInfo;
    const auto& middle = *records[1]->propertyInfo;
    const auto& last = *records[2]->propertyInfo;
    EXPECT_EQ(first.cornerRadius_topLeft, first.cornerRadius_bottomLeft);
    EXPECT_EQ(first.cornerRadius_topRight, 0);
    EXPECT_EQ(middle.cornerRadius_topLeft + middle.cornerRadius_topRight, 0);
    EXPECT_EQ(last.cornerRadius_topLeft, 0);
    // Compared with the first item's radius instead of a number, so the test holds for whatever
    // radius the group uses.
    EXPECT_EQ(last.cornerRadius_topRight, first.cornerRadius_topLeft);

    // An empty list keeps the items shown.
    group.updateItemProperty({});
    EXPECT_EQ(group.items().size(), 3);
}

// Sends real mouse clicks to one enabled and one disabled item.
TEST(SelectorRow, AClickPressesTheItemAndReportsItDisabledItemsNever)
{
    ComponentCSelectorGroup group;
    group.resize(96, 28);
    SelectorListener listener;
    group.delegate = &listener;
    ComponentCSelectorGroup::Records records = {segment(), segment(false)};
    group.updateItemProperty(records);
    const QList<ComponentCSelectorItem*> items = group.items();
    QTest::mouseClick(items[0], Qt::LeftButton);
    QTest::mouseClick(items[1], Qt::LeftButton);
    ASSERT_EQ(listener.chosen.size(), 1u);
    EXPECT_EQ(listener.chosen[0], items[0]);
    EXPECT_EQ(records[0]->state, ComponentState::pressed);
    EXPECT_EQ(records[1]->state, ComponentState::normal);
    // The rebuilt items keep the pressed record.
    group.uiThemeChanged();
    // Deferred deletions wait for an event loop, and none runs here; this carries them out. The
    // pointers in the local list items may be dead from now on, so the checks ask the group again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(group.items().size(), 2);
    EXPECT_EQ(group.items()[0]->properties()->state, ComponentState::pressed);
}

}  // namespace

namespace {

// A segment whose corners are all square is filled to its corners; only the group's outer
// corners are rounded.
TEST(SelectorRow, SquareCornersAreFilledToTheEdge)
{
    ComponentCSelectorGroup group;
    group.setFixedSize(120, 32);
    ComponentCSelectorGroup::Records records = {segment(), segment(), segment()};
    group.updateItemProperty(records);
    ComponentCSelectorItem* middle = group.items()[1];
    // Writing to the record repaints nothing by itself; the refreshUI call below makes the item
    // take up the state and colours.
    records[1]->state = ComponentState::pressed;
    // Fill and line get the same blue, so a sampled pixel gives one answer whether the line or the
    // fill covers it.
    records[1]->propertyInfo->color_active = QColor(Qt::blue);
    records[1]->propertyInfo->borderColor_active = QColor(Qt::blue);
    middle->refreshUI();
    const QImage image = middle->grab().toImage();
    // The points are worked out from the image, not the widget, because a grabbed image is larger
    // on a screen with a higher pixel ratio. The last point is the centre, to show that the inside
    // is filled too.
    for (const QPoint corner : {QPoint(2, 2), QPoint(image.width() - 3, 2), QPoint(2, image.height() - 3),
                                QPoint(image.width() - 3, image.height() - 3), QPoint(image.width() / 2, image.height() / 2)})
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::blue)) << corner.x() << "," << corner.y();
}

}  // namespace
