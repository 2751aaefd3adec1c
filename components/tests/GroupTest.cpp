/*
 * Exercises the menu list from placement arithmetic to delegate reports. The table tests call the
 * GroupPlacement functions directly with plain rectangles, while the fixture tests drive a shown
 * ComponentGroup and read what its recorder logged. Entries are shared records: the list, its rows
 * and the tests hold the same objects, so a click or a hover shows up in the entry itself. Several
 * reports and the scroll to a chosen entry arrive later, so those tests drain events or wait
 * before they check.
 */
#include "GroupTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentGroupCollectionView.h"
#include "menus/ComponentGroupItem.h"
#include "menus/ComponentGroupPlacement.h"
#include "menus/ComponentGroupWindow.h"
#include "menus/ComponentMenuItem.h"

#include <QScrollBar>

using namespace GroupPlacement;

namespace {

// The group is declared last and so destroyed first, while the recorder it reports to and the
// theme files still exist.
class Group : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(menuTheme());
        group.groupDelegate = &recorder;
        group.resize(240, 200);
        group.show();
    }
    ComponentGroupItem* rowOf(int index) { return group.collectionView->itemAt(index); }
    ThemeFixture files;
    GroupRecorder recorder;
    ComponentGroup group;
};

TEST(GroupPlacementTable, ListFrames)
{
    // y grows downwards. Past the right edge a list is pulled back to 10 short of it: 900 + 200
    // passes 1000, so x becomes 1000 - 200 - 10 = 790. Ending exactly at 1000 does not count as
    // past. A widest value above the given width replaces it before that test, so 780 + 260 gives
    // 730. The bottom has no such gap (800 - 200 = 600), and the top wins over the bottom for a
    // list too tall to fit.
    const QRectF area(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QPointF origin;
        QSizeF size;
        qreal widest;
        QRectF frame;
    } cases[] = {
        {"fits", {100, 100}, {200, 300}, 0, {100, 100, 200, 300}},
        {"right edge", {900, 100}, {200, 300}, 0, {790, 100, 200, 300}},
        {"touching the right edge stays", {800, 100}, {200, 300}, 0, {800, 100, 200, 300}},
        {"right edge after widening", {780, 100}, {200, 300}, 260, {730, 100, 260, 300}},
        {"bottom edge covers the anchor", {100, 700}, {200, 200}, 0, {100, 600, 200, 200}},
        {"top edge", {100, -50}, {200, 200}, 0, {100, 0, 200, 200}},
        {"taller than the area keeps its top", {100, 10}, {200, 900}, 0, {100, 0, 200, 900}},
        {"left edge", {-30, 100}, {200, 100}, 0, {0, 100, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listFrame(c.origin, c.size, c.widest, area), c.frame) << c.name;
    // An area that does not start at the desktop's origin.
    EXPECT_EQ(listFrame({1900, 50}, {200, 100}, 0, QRectF(1000, 100, 1000, 700)), QRectF(1790, 100, 200, 100));
}

TEST(GroupPlacementTable, OriginsUnderAnchorsAndAtPoints)
{
    const QRectF anchor(300, 200, 120, 30);
    // With true the list starts at the anchor's lower edge, 200 + 30 = 230. With false it ends at
    // the upper edge, 200 - 150 = 50.
    EXPECT_EQ(originForAnchor(anchor, true, 150), QPointF(300, 230));
    EXPECT_EQ(originForAnchor(anchor, false, 150), QPointF(300, 50));
    // The list's bottom-left corner sits at the point, of the window or of the desktop.
    EXPECT_EQ(originForPoint({40, 300}, QPointF(100, 50), 200), QPointF(140, 150));
    EXPECT_EQ(originForPoint({40, 300}, std::nullopt, 200), QPointF(40, 100));
}

TEST(GroupPlacementTable, SubListFrames)
{
    const QRectF area(0, 0, 1000, 800);
    const QRectF row(100, 120, 200, 32);
    // The usual place is against the row's right side, 100 + 200 = 300, level with its top. In the
    // second case 900 + 200 would pass 1000, so the list flips to the left of the row at 700 - 200
    // = 500, using the widened width. In the third, 750 + 124 passes 800, so it moves up to 800 -
    // 124 = 676.
    EXPECT_EQ(subListFrame(row, {160, 124}, 0, area), QRectF(300, 120, 160, 124));
    EXPECT_EQ(subListFrame(QRectF(700, 120, 200, 32), {160, 124}, 200, area), QRectF(500, 120, 200, 124));
    EXPECT_EQ(subListFrame(QRectF(100, 750, 200, 32), {160, 124}, 0, area), QRectF(300, 676, 160, 124));
}

TEST_F(Group, SubListSizesCountEveryRow)
{
    const MenuItems three{entry("a"), entry("b"), ComponentMenuitemProperty::divider(), entry("c")};
    const QSizeF size = subListSize(three);
    // Three entries of 36, a divider of 8 and a fixed 8 for the list itself: 108 + 8 + 8 = 124.
    EXPECT_EQ(size.height(), 124);
    EXPECT_GE(size.width(), 160);
    const MenuItems withOthers{ComponentMenuitemProperty::header("H"), ComponentMenuitemProperty::footer({}),
                               entry("s", "s", MenuItemType::search)};
    EXPECT_EQ(subListSize(withOthers), QSizeF(160, 8 + 36 + 48 + 36));
    // Once an entry needs more than the least width of 160, its own viewWidth decides the width of
    // the sub-list.
    auto wide = entry("An entry far wider than the least width of a sub-list");
    EXPECT_EQ(subListSize({wide}).width(), wide->propertyInfo->viewWidth);
    EXPECT_EQ(widestEntry({entry("x"), wide}), wide->propertyInfo->viewWidth);
}

TEST_F(Group, RowsTakeTheirKindsHeightsAndAreReused)
{
    MenuItems items{entry("a"), ComponentMenuitemProperty::divider(), ComponentMenuitemProperty::header("H"),
                    ComponentMenuitemProperty::footer({}), entry("s", "s", MenuItemType::search)};
    group.updateGroupInfo(items, false);
    const qreal heights[] = {36, 8, 36, 48, 36};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(group.collectionView->itemFrame(i).height(), heights[i]) << i;
    // The row and the menu item inside it hold the entry's own record, not copies of it.
    EXPECT_EQ(rowOf(0)->properties(), items[0]);
    EXPECT_EQ(rowOf(0)->menuItem->properties(), items[0]);

    group.updateGroupInfo(numberedEntries(2000), false);
    EXPECT_EQ(group.collectionView->contentHeight(), 2000 * 36);
    // A list 200 high shows about six rows of 36, so fewer than 12 made for 2000 entries means
    // rows are recycled.
    EXPECT_LT(group.collectionView->rowsMade(), 12);
    QScrollBar* bar = group.collectionView->verticalScrollBar();
    // Moves 35000 pixels in all, past roughly 970 entries, and still may not make more rows.
    for (int step = 0; step < 50; ++step)
        bar->setValue(bar->value() + 700);
    EXPECT_LT(group.collectionView->rowsMade(), 12);
    // A reused row shows the new entry and its freshly resolved style; the entry it showed
    // before keeps no hover look.
    const auto hoveredEntry = rowOf(bar->value() / 36 + 1)->properties();
    hover(rowOf(bar->value() / 36 + 1)->menuItem);
    EXPECT_EQ(hoveredEntry->state, ComponentState::hover);
    bar->setValue(0);
    // Hover is stored in the entry's record, so it must be put back when the row is given to
    // another entry; otherwise the entry would look hovered when it returns.
    EXPECT_EQ(hoveredEntry->state, ComponentState::normal);
    const int first = bar->value() / 36;
    ASSERT_TRUE(rowOf(first + 1));
    EXPECT_EQ(rowOf(first + 1)->properties(), group.menuItemArr[first + 1]);
    EXPECT_EQ(rowOf(first + 1)->menuItem->titleLabel->stringValue(), group.menuItemArr[first + 1]->text);
}

TEST_F(Group, EmptyListShowsTheEmptyViewAndKeepsItsSize)
{
    group.updateGroupInfo({}, true);
    EXPECT_TRUE(group.emptyView->isVisibleTo(&group));
    EXPECT_FALSE(group.collectionView->isVisibleTo(&group));
    EXPECT_EQ(group.size(), QSize(240, 200));
    group.setEmptyString("Nothing here");
    EXPECT_EQ(group.emptyLabel->stringValue(), "Nothing here");
    EXPECT_EQ(group.emptyLabel->textColor(), keyColor("colorPicture/empty-textSecondary"));
    EXPECT_FALSE(group.emptyImage->pixmap().isNull());
    EXPECT_EQ(group.contendBox->fillColor, keyColor("colorBg/popup"));
    group.updateGroupInfo({entry("a")}, true);
    EXPECT_FALSE(group.emptyView->isVisibleTo(&group));
    EXPECT_TRUE(group.collectionView->isVisibleTo(&group));
}

TEST_F(Group, TopRowReplacesTheLastAndHides)
{
    auto first = entry("", "s1", MenuItemType::search);
    auto second = entry("", "s2", MenuItemType::search);
    group.updateTopMenuitemProperty(first);
    group.updateTopMenuitemProperty(second);
    // A replaced row may be deleted only when events run. Until then it would still be found among
    // the children and spoil the count.
    drainEvents();
    EXPECT_EQ(group.scrollviewTopConst, 44);
    EXPECT_TRUE(group.topItemView->isVisibleTo(&group));
    const auto rows = group.topItemView->findChildren<ComponentMenuItem*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->properties(), second);
    EXPECT_EQ(group.collectionView->y(), 44);
    group.updateTopMenuitemProperty(nullptr);
    // Without a top row the list starts 4 pixels down, against 44 with one.
    EXPECT_EQ(group.scrollviewTopConst, 4);
    EXPECT_FALSE(group.topItemView->isVisibleTo(&group));
}

TEST_F(Group, ScrollsToTheChosenEntryAfterAReload)
{
    // Scrolling needs both a chosen index above 0 and the flag; the other two cases each drop one
    // of these.
    struct Case {
        int chosen;
        bool flag;
        bool scrolls;
    } cases[] = {{5, true, true}, {0, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        ComponentGroup list;
        list.resize(240, 120);
        list.show();
        // Set before the reload, which is what starts the scroll.
        list.choosedIndex = c.chosen;
        list.updateGroupInfo(numberedEntries(40), c.flag);
        QScrollBar* bar = list.collectionView->verticalScrollBar();
        // The scroll is delayed: nothing has moved after 60 ms, and it is done 200 ms later. A new
        // delay has to stay between those two waits.
        QTest::qWait(60);
        EXPECT_EQ(bar->value(), 0);
        QTest::qWait(200);
        // Entry 5 has its middle at 5 * 36 + 18 = 198. Taking off half the viewport centres it:
        // with a viewport 112 high the bar would stand at 142.
        const int centred = qRound(5 * 36 + 18 - list.collectionView->viewport()->height() / 2.0);
        EXPECT_EQ(bar->value(), c.scrolls ? centred : 0) << c.chosen << c.flag;
    }
}

TEST_F(Group, RowClicksCloseThenReportTheSelection)
{
    auto items = numberedEntries(3);
    group.updateGroupInfo(items, false);
    click(rowOf(1)->menuItem->contendButton);
    // The click only schedules its reports. They come once events run, and the dismissal comes
    // before the selection.
    EXPECT_TRUE(recorder.calls.isEmpty());
    drainEvents();
    EXPECT_EQ(recorder.calls, (QStringList{"dismiss", "select:e1"}));
    EXPECT_TRUE(items[1]->itemSelected);

    recorder.calls.clear();
    // With this off the same click reports the selection alone.
    group.clickedAutoHide = false;
    group.updateGroupInfo(items, false);
    click(rowOf(2)->menuItem->contendButton);
    drainEvents();
    EXPECT_EQ(recorder.calls, (QStringList{"select:e2"}));

    // Disabled entries never reach the list; their mouse reports still do.
    recorder.calls.clear();
    items[0]->isDisabled = true;
    group.updateGroupInfo(items, false);
    int clicks = 0;
    // The counters replace the handlers the row had, so clicks stays at 0 only if the row itself
    // drops the click. The single hover accounts for the one mouse report.
    rowOf(0)->clickHandle = [&](ComponentGroupItem*) { ++clicks; };
    int moves = 0;
    rowOf(0)->mouseHandle = [&](ComponentGroupItem*, ComponentMouseState) { ++moves; };
    click(rowOf(0)->menuItem->contendButton);
    hover(rowOf(0)->menuItem);
    drainEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(Group, FooterButtonsReportAndKeepTheListOpen)
{
    auto done = std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                          ComponentState::normal, false, false, false, false,
                                                          QString("Done"), std::nullopt, false, "done");
    group.updateGroupInfo({entry("a"), ComponentMenuitemProperty::footer({done})}, false);
    drainEvents();
    click(rowOf(1)->menuItem->footerFirstButton->contendButton);
    drainEvents();
    // No dismissal is logged although clickedAutoHide keeps its default, under which a click on an
    // ordinary entry closes the list.
    EXPECT_EQ(recorder.calls, (QStringList{"button:done"}));
}

TEST_F(Group, SearchRowsReportThroughTheList)
{
    auto search = entry("", "find", MenuItemType::search);
    group.updateGroupInfo({search, entry("a")}, false);
    ComponentInput* input = rowOf(0)->menuItem->searchInput;
    input->inputField->setText("inv");
    // Setting the text from code does not emit textEdited, which Qt keeps for typing, so the test
    // emits it and then calls the change handler itself.
    emit input->inputField->textEdited("inv");
    input->controlTextDidChange();
    ASSERT_FALSE(recorder.searches.isEmpty());
    // The report carries the entry's own search record, which is how a receiver can tell several
    // search rows apart.
    EXPECT_EQ(recorder.searches.last(), search->searchProperty);
    EXPECT_EQ(recorder.calls.last(), "search:inv");
    input->controlTextDidEndEditing();
    EXPECT_EQ(recorder.calls.last(), "searchEnd:inv");

    auto top = entry("", "top", MenuItemType::search);
    group.updateTopMenuitemProperty(top);
    ComponentInput* topInput = group.topMenuItem()->searchInput;
    topInput->inputField->setText("x");
    topInput->controlTextDidChange();
    // The top row sits outside the collection view, yet its search reports reach the same
    // delegate.
    EXPECT_EQ(recorder.searches.last(), top->searchProperty);
}

TEST_F(Group, ShownRowsRebuildWhenTheirEntryIsPosted)
{
    auto items = numberedEntries(3);
    group.updateGroupInfo(items, false);
    items[1]->text = "Renamed";
    items[1]->isDisabled = true;
    // Changing the record does not redraw anything by itself. The post names the entry by
    // identifier, and the row showing it rebuilds with the new text and the disabled colour.
    postMenuItemUpdated("e1");
    EXPECT_EQ(rowOf(1)->menuItem->titleLabel->stringValue(), "Renamed");
    EXPECT_EQ(rowOf(0)->menuItem->titleLabel->stringValue(), "Entry 0");
    EXPECT_EQ(rowOf(1)->menuItem->titleLabel->textColor(), keyColor("colorText/4"));
}

TEST_F(Group, WindowsMayAlwaysCloseAndSitAtTheirLevels)
{
    QWidget parent;
    parent.show();
    ComponentGroupWindowController list(false, &parent);
    EXPECT_EQ(list.window()->level, 1);
    EXPECT_TRUE(list.windowShouldClose());
    // Agreeing to close also drops the window from level 1 to 0.
    EXPECT_EQ(list.window()->level, 0);
    ComponentSubGroupWindowController sub(false, list.window());
    EXPECT_EQ(sub.window()->level, 101);
    EXPECT_TRUE(sub.window()->windowFlags() & Qt::X11BypassWindowManagerHint);
    EXPECT_TRUE(sub.window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    ComponentGroupWindowController searching(true, &parent);
    // Passing true makes a window that can take the keyboard focus; with false it refuses it.
    EXPECT_FALSE(searching.window()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    ComponentGroupWindowController none;
    EXPECT_FALSE(none.window());
    // A controller made without arguments has no window, and closing must cope with that.
    EXPECT_TRUE(none.windowShouldClose());
}

}  // namespace
