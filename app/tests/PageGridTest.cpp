// The page organiser's grid: the page subsets, the selection agreed with the owner, the
// right-click rows and rule, the page-size line, the three cell sizes and the tab's answers.

#include "PageOrganiserTestSupport.h"

#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "pages/ZQNThumbnailCollectionViewItem.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

using namespace organisertest;

namespace {

// Pages 2 and 4 lie on their side through their quarter turn alone, while page 5 is wide by its
// own box and has no turn. That lets a test tell a rule that looks at rotation from one that looks
// at shape.
std::vector<std::string> rotatedPages()
{
    // Pages 1 to 4 turned by 0, 90, 180 and 270 degrees, page 5 upright and wider than high.
    return {"%%MediaBox 0 0 595 842\n", "%%MediaBox 0 0 595 842\n%%Rotate 90\n", "%%MediaBox 0 0 595 842\n%%Rotate 180\n",
            "%%MediaBox 0 0 595 842\n%%Rotate 270\n", "%%MediaBox 0 0 842 595\n"};
}

TEST(PageGrid, SubsetsSelectWithoutTellingTheOwner)
{
    ShownOrganiser shown(rotatedPages());
    ASSERT_EQ(shown.document->pageCount(), 5u);
    struct Case {
        ZQNThumbnailChoosePageStyle style;
        std::set<int64_t> items;
    };
    // Items count from 0, so odd pages are items 0, 2 and 4. The horizontal and vertical subsets
    // go by rotation, not by shape: 0 and 180 degrees count as horizontal, 90 and 270 as vertical.
    // Page 5, 842 wide and 595 high with no turn, therefore lands among the horizontal ones.
    const Case cases[] = {
        {ZQNThumbnailChoosePageStyle::odd, {0, 2, 4}},
        {ZQNThumbnailChoosePageStyle::even, {1, 3}},
        {ZQNThumbnailChoosePageStyle::horizontal, {0, 2, 4}},
        {ZQNThumbnailChoosePageStyle::vertical, {1, 3}},
        {ZQNThumbnailChoosePageStyle::allPage, {0, 1, 2, 3, 4}},
        {ZQNThumbnailChoosePageStyle::custom, {}},
    };
    // The cases share one grid, so a style has to replace the selection the former one left. The
    // order matters for the last case: custom comes right after allPage, so its empty result shows
    // that five selected items were cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        shown.grid->setThumbnailChoosePageStyle(c.style);
        EXPECT_EQ(shown.view()->selectionIndexPaths(), c.items);
        EXPECT_EQ(shown.grid->thumbnailChoosePageStyle(), c.style);
    }
    // Choosing a subset does not count as a user's selection: nothing is reported, and no echo
    // from the owner is awaited, which is what selectCount keeps track of.
    EXPECT_TRUE(shown.owner.selections.empty());
    EXPECT_EQ(shown.grid->selectCount, 0);

    // The toolbar's landscape entry leads to the vertical style, the one that picked the pages
    // with a quarter turn above.
    EXPECT_EQ(ZQNThumbnailBaseViewController::choosePageStyleForToolbarItem(
                  QStringLiteral("ZQPDFToolbar_PageEdit_page_LandscapePage_Identifier")),
              ZQNThumbnailChoosePageStyle::vertical);
    // An identifier that stands for no subset gives no value, so a caller has to test the result
    // before using it.
    EXPECT_EQ(ZQNThumbnailBaseViewController::choosePageStyleForToolbarItem(QStringLiteral("other")), std::nullopt);
}

TEST(PageGrid, PageRangeText)
{
    // The text counts pages from 1 and joins neighbours into a run. For {0, 1, 2, 4}, items 0 to 2
    // become "1-3" and item 4 stands alone as "5"; an empty set gives an empty text.
    const std::pair<std::set<int64_t>, const char*> cases[] = {
        {{}, ""}, {{0}, "1"}, {{0, 1, 2, 4}, "1-3,5"}, {{1, 3, 4, 5, 9}, "2,4-6,10"}};
    for (const auto& [items, text] : cases)
        EXPECT_EQ(ZQNThumbnailBaseViewController::pageRangeText(items), text);
}

TEST(PageGrid, UserSelectionIsEchoedOnceAndOwnerRequestsAreFiltered)
{
    ShownOrganiser shown(10);
    auto* viewport = shown.view()->viewport();
    // A click on item 2 has two effects: selectCount goes up by one, to mark a report the owner
    // has yet to echo, and the owner receives the page text "3", counted from 1.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, shown.centreOf(2));
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{2});
    EXPECT_EQ(shown.grid->selectCount, 1);
    ASSERT_FALSE(shown.owner.selections.empty());
    EXPECT_EQ(shown.owner.selections.back().second, "3");

    // The owner's echo of that click only brings the count back.
    shown.grid->selectionIndexPaths = {7};
    // With selectCount at 1 this call is taken for the echo, whatever the request holds. The count
    // drops to 0, no work is scheduled and item 7 is not selected, so item 2 stays.
    shown.grid->restoreSelection();
    EXPECT_EQ(shown.grid->selectCount, 0);
    EXPECT_TRUE(shown.clock.pending.empty());
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{2});

    // The next request is applied after the delay, without what lies past the last page, and
    // without a report to the owner.
    const size_t reports = shown.owner.selections.size();
    // The count is 0 now, so this is a true request. The document has ten pages, items 0 to 9, so
    // 40 is dropped and 3 remains.
    shown.grid->selectionIndexPaths = {3, 40};
    shown.grid->restoreSelection();
    ASSERT_EQ(shown.clock.pending.size(), 1u);
    // The support clock keeps the delay in milliseconds beside the work and runs nothing until
    // runAll, so the state before and after the delay can be looked at without waiting.
    EXPECT_EQ(shown.clock.pending.front().first, 300);
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{2});
    shown.clock.runAll();
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{3});
    // If applying the owner's request were reported back, owner and grid could go on answering
    // each other; the number of reports therefore has to stay as it was.
    EXPECT_EQ(shown.owner.selections.size(), reports);

    // Of two requests the later wins.
    shown.grid->selectionIndexPaths = {1};
    shown.grid->restoreSelection();
    shown.grid->selectionIndexPaths = {5, 6};
    shown.grid->restoreSelection();
    // Both requests were made before any scheduled work ran. The end state has to be {5, 6}, with
    // nothing left over from item 1.
    shown.clock.runAll();
    EXPECT_EQ(shown.view()->selectionIndexPaths(), (std::set<int64_t>{5, 6}));
}

TEST(PageGrid, RestoreSelectionWaitsOnTheRealClock)
{
    ShownOrganiser shown(4);
    // Puts a real timer in place of the recorded clock. The grid is the timer's context object, so
    // Qt drops the work if the grid is destroyed before the time is up.
    shown.grid->scheduleAfter = [&](int ms, std::function<void()> work) { QTimer::singleShot(ms, shown.grid.get(), work); };
    shown.grid->selectionIndexPaths = {1};
    shown.grid->restoreSelection();
    // The two waits lie on either side of the 300 ms delay: after about 100 ms nothing may be
    // selected yet, after about 500 ms the request must have been applied.
    waitFor(100);
    EXPECT_TRUE(shown.view()->selectionIndexPaths().empty());
    waitFor(400);
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{1});
}

TEST(PageGrid, SelectionSetInCodeRunsTheCallbackOnce)
{
    ShownOrganiser shown(6);
    int calls = 0;
    // Assigning the callback replaces the one set before, so from here on the view's changes reach
    // this counter.
    shown.view()->collectionSelectChanges = [&] { ++calls; };
    // Two items are set in one call, and the callback runs once for the change, not once per item.
    shown.view()->setSelectionIndexPaths({1, 2});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown.grid->selectCount, 0);
}

TEST(PageGrid, RightClickRule)
{
    // The rule under test: a right click on a page outside the selection selects that page alone,
    // one on a selected page leaves the whole selection, and one on empty space clears it unless
    // keepEmpty is set.
    struct Case {
        const char* title;
        std::set<int64_t> before;
        int64_t clicked;  // -1: empty space
        bool keepEmpty;
        std::set<int64_t> after;
        int callbacks;
    };
    // The callback counts are part of the rule. Going from {0, 1, 2} to {4} runs the callback
    // twice, clearing runs it once, and a selection that stays as it was runs it not at all.
    const Case cases[] = {
        {"unselected page among three", {0, 1, 2}, 4, false, {4}, 2},
        {"selected page among three", {0, 1, 2}, 0, false, {0, 1, 2}, 0},
        {"empty space clears", {0, 1}, -1, false, {}, 1},
        {"empty space keeps", {0, 1}, -1, true, {0, 1}, 0},
    };
    ShownOrganiser shown(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shown.view()->supoortEmptySelection = c.keepEmpty;
        shown.view()->selectItems(c.before);
        int callbacks = 0;
        shown.view()->collectionSelectChanges = [&] { ++callbacks; };
        std::optional<QPointF> asked;
        shown.view()->menuClickedAction = [&](const QPointF& point) {
            asked = point;
            return std::make_unique<QMenu>();
        };
        // The point for empty space sits near the left edge and low in the view, away from the
        // cells of six pages.
        const QPoint point = c.clicked >= 0 ? shown.centreOf(c.clicked) : QPoint(3, 690);
        shown.view()->menuForPoint(point);
        EXPECT_EQ(shown.view()->selectionIndexPaths(), c.after);
        EXPECT_EQ(callbacks, c.callbacks);
        // The menu is asked for in all four cases, also where the selection ends up empty. The
        // optional tells a request that never came from one at the origin.
        ASSERT_TRUE(asked);
        // menuForPoint takes viewport coordinates, but the menu action gets the point in those of
        // the window, so a handler must not map it a second time.
        EXPECT_EQ(*asked, QPointF(shown.view()->viewport()->mapTo(shown.view()->window(), point)));
    }
}

TEST(PageGrid, ClicksWhenEmptySpaceKeepsTheSelection)
{
    ShownOrganiser shown(6);
    shown.view()->supoortEmptySelection = true;
    auto* viewport = shown.view()->viewport();
    shown.view()->selectItems({0, 1});
    // A left click on empty space follows the same flag as the right click above and leaves both
    // items selected.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(3, 690));
    EXPECT_EQ(shown.view()->selectionIndexPaths(), (std::set<int64_t>{0, 1}));

    const size_t reports = shown.owner.selections.size();
    // The flag protects against clicks on empty space only: a plain click on a page still replaces
    // {0, 1} by {3}, and the owner hears of it once, not once for clearing and once for selecting.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, shown.centreOf(3));
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{3});
    EXPECT_EQ(shown.owner.selections.size(), reports + 1);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, shown.centreOf(5));
    EXPECT_EQ(shown.view()->selectionIndexPaths(), (std::set<int64_t>{3, 5}));
    // Two user changes wait for their echo, the plain click and the one with Control. Neither
    // selectItems nor the click on empty space added to the count.
    EXPECT_EQ(shown.grid->selectCount, 2);
}

TEST(PageGrid, RightClickRowsBySelectionAndClipboard)
{
    // One case is a number of selected pages and a clipboard state, with the identifiers expected
    // from top to bottom and the height of the whole menu.
    struct Case {
        const char* title;
        int64_t selected;
        bool clipboard;
        std::vector<const char*> identifiers;
        qreal height;
    };
    // Stands for a divider in the expected lists, since dividers are compared by type and not by
    // identifier.
    const char* const d = "-";
    // The heights fit 36 for a row, 8 for a divider and 8 more for the menu. With one page
    // selected and pages copied there are 12 rows and 3 dividers: 432 + 24 + 8 = 464. Without
    // Paste it is 36 less, 428. The insert and replace rows come with exactly one page selected,
    // not with two.
    const Case cases[] = {
        {"none, empty clipboard", 0, false, {"ThumbnailMenuIdentifier_PastNull", d, "ThumbnailMenuIdentifier_FileShowSize"}, 88},
        {"none, pages copied", 0, true, {"ThumbnailMenuIdentifier_Paste", d, "ThumbnailMenuIdentifier_FileShowSize"}, 88},
        {"two, empty clipboard", 2, false,
         {"ThumbnailMenuIdentifier_Copy", "ThumbnailMenuIdentifier_Cut", "ThumbnailMenuIdentifier_Delete", d,
          "ThumbnailMenuIdentifier_RotateLeft", "ThumbnailMenuIdentifier_RotateRight", d, "ThumbnailMenuIdentifier_Export",
          "ThumbnailMenuIdentifier_Share", d, "ThumbnailMenuIdentifier_FileShowSize"},
         320},
        {"one, pages copied", 1, true,
         {"ThumbnailMenuIdentifier_Copy", "ThumbnailMenuIdentifier_Cut", "ThumbnailMenuIdentifier_Paste",
          "ThumbnailMenuIdentifier_Delete", d, "ThumbnailMenuIdentifier_RotateLeft", "ThumbnailMenuIdentifier_RotateRight", d,
          "ThumbnailMenuIdentifier_InsertFile", "ThumbnailMenuIdentifier_InsertBlank", "ThumbnailMenuIdentifier_Replace",
          "ThumbnailMenuIdentifier_Export", "ThumbnailMenuIdentifier_Share", d, "ThumbnailMenuIdentifier_FileShowSize"},
         464},
        {"one, empty clipboard", 1, false,
         {"ThumbnailMenuIdentifier_Copy", "ThumbnailMenuIdentifier_Cut", "ThumbnailMenuIdentifier_Delete", d,
          "ThumbnailMenuIdentifier_RotateLeft", "ThumbnailMenuIdentifier_RotateRight", d,
          "ThumbnailMenuIdentifier_InsertFile", "ThumbnailMenuIdentifier_InsertBlank", "ThumbnailMenuIdentifier_Replace",
          "ThumbnailMenuIdentifier_Export", "ThumbnailMenuIdentifier_Share", d, "ThumbnailMenuIdentifier_FileShowSize"},
         428},
    };
    // The place of the right click travels with the rows: each row that is not a divider must
    // carry this same value as its represented object.
    const QVariant point(QPointF(10, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        qreal height = 0;
        const MenuItems rows = ZQNThumbnailBaseViewController::pageMenuRows(c.selected, c.clipboard, false, point, &height);
        std::vector<std::string> got, want;
        // Both lists are turned into plain strings, so a failure prints the two menus side by
        // side.
        for (const auto& row : rows)
            got.push_back(row->type == MenuItemType::divider ? "-" : row->identifier.toStdString());
        for (const char* id : c.identifiers)
            want.push_back(id);
        EXPECT_EQ(got, want);
        EXPECT_EQ(height, c.height);
        for (const auto& row : rows) {
            if (row->type == MenuItemType::divider)
                continue;
            // Of the rows here, just the one that takes Paste's place when nothing is selected and
            // nothing is copied is disabled.
            EXPECT_EQ(row->isDisabled, row->identifier == QLatin1String("ThumbnailMenuIdentifier_PastNull"));
            EXPECT_EQ(row->representedObject, point);
        }
    }
    // The third argument says whether page sizes are shown. When they are, the last row, which
    // switches them, carries an icon at its right.
    const MenuItems shown = ZQNThumbnailBaseViewController::pageMenuRows(0, false, true, point);
    EXPECT_TRUE(shown.back()->righticon.has_value());
}

TEST(PageGrid, PageSizeLineAndCellSizes)
{
    // Sizes come in points, 72 to the inch, and are shown in whole millimetres: 595 × 25.4 / 72 =
    // 209.9 gives 210, and 792 points, 279.4 mm, gives 279.
    EXPECT_EQ(ZQNThumbnailCollectionViewItem::pageSizeText({595, 842}), "210 x 297 mm");
    EXPECT_EQ(ZQNThumbnailCollectionViewItem::pageSizeText({612, 792}), "216 x 279 mm");

    ShownOrganiser shown(3);
    // Switching on twice must add the 16 for the size line just once: 260 becomes 276, not 292.
    // Switching off takes the same 16 away again.
    shown.grid->setIsShowPageSize(true);
    shown.grid->setIsShowPageSize(true);
    EXPECT_EQ(shown.grid->pageThumbnailSize, QSizeF(185, 276));
    shown.grid->setIsShowPageSize(false);
    EXPECT_EQ(shown.grid->pageThumbnailSize, QSizeF(185, 260));
}

TEST(PageGrid, ZoomStepsAndTheirLimits)
{
    ShownOrganiser shown(8);
    // Zooming lays the grid out anew, so this selection is checked after each step to see that it
    // survives.
    shown.view()->selectItems({1, 4});
    struct Step {
        void (ZQNPageEditViewController::*zoom)();
        QSizeF size;
        bool canIn, canOut;
    };
    // Three sizes are reached in single steps around 185 x 260: one and a half times that, and
    // half of it. The second and the fifth step push against an end and must change nothing. The
    // flags tell which way is still open from the size just reached.
    const Step steps[] = {
        {&ZQNPageEditViewController::zoomIn, {277.5, 390}, false, true},
        {&ZQNPageEditViewController::zoomIn, {277.5, 390}, false, true},
        {&ZQNPageEditViewController::zoomOut, {185, 260}, true, true},
        {&ZQNPageEditViewController::zoomOut, {92.5, 130}, true, false},
        {&ZQNPageEditViewController::zoomOut, {92.5, 130}, true, false},
        {&ZQNPageEditViewController::zoomIn, {185, 260}, true, true},
    };
    for (const Step& step : steps) {
        ((*shown.grid).*step.zoom)();
        EXPECT_EQ(shown.grid->pageThumbnailSize, step.size);
        EXPECT_EQ(shown.grid->canZoomIn(), step.canIn);
        EXPECT_EQ(shown.grid->canZoomOut(), step.canOut);
        EXPECT_EQ(shown.view()->selectionIndexPaths(), (std::set<int64_t>{1, 4}));
        // The grid lays its cells out at the new size.
        const QRect cell = shown.view()->visualRect(shown.view()->model()->index(0, 0));
        // Half points are rounded up before the 24 of cell margin is added: 277.5 becomes 278 + 24
        // = 302, and 92.5 becomes 93 + 24 = 117.
        EXPECT_EQ(cell.width(), int(std::ceil(step.size.width())) + 24);
    }
}

TEST(PageGrid, MenuEntriesRecordTheirEventsAndAct)
{
    ShownOrganiser shown(4);
    shown.view()->selectItems({1});
    // The event manager is shared by the whole process, so events left by earlier tests would
    // upset the count below.
    ZQEventManager::shared().clearEvents();
    // Builds a menu row that carries an identifier and nothing else of note, then passes it to the
    // grid as if it had been picked, without opening a menu.
    auto entry = [&](const char* identifier) {
        auto item = std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            QString(), QString::fromLatin1(identifier), QVariant());
        shown.grid->componentGroupDidSelect(shown.grid->groupView(), item);
    };
    entry("ThumbnailMenuIdentifier_RotateLeft");
    entry("ThumbnailMenuIdentifier_RotateRight");
    entry("ThumbnailMenuIdentifier_PastNull");
    entry("ThumbnailMenuIdentifier_FileShowSize");
    const auto& events = ZQEventManager::shared().events();
    // Four entries were picked but three events are expected: the disabled paste row records
    // nothing.
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0], (ZQEventManager::Event{"RightClick", "RClick_Page", "RClick_Page_Rotate", 2}));
    EXPECT_EQ(events[1].action, "RClick_Page_Rotate");
    EXPECT_EQ(events[2].action, "RClick_Page_DisplayPageSize");
    // Left then right: 270 + 90 is kept as 360, a full turn.
    EXPECT_EQ(shown.document->pageAtIndex(1)->rotation(), 360);
    EXPECT_TRUE(shown.grid->isShowPageSize());
    // Rotating and showing the sizes both leave the selection alone, which is why the next turn
    // acts on item 1 again.
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{1});

    entry("ThumbnailMenuIdentifier_RotateRight");
    EXPECT_EQ(shown.document->pageAtIndex(1)->rotation(), 90);  // 450 is stored as 90
    // Page 1 was never selected, so the three turns must not have touched it.
    EXPECT_EQ(shown.document->pageAtIndex(0)->rotation(), 0);
}

TEST(PageGrid, DoubleClickTellsTheOwnerThePage)
{
    ShownOrganiser shown(5);
    // A double click: a click, then the second press.
    QTest::mouseClick(shown.view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown.centreOf(3));
    QTest::mouseDClick(shown.view()->viewport(), Qt::LeftButton, Qt::NoModifier, shown.centreOf(3));
    // The owner gets the item index counted from 0, unlike the selection text, which counts from
    // 1. The list has one entry although the mouse was pressed twice.
    EXPECT_EQ(shown.owner.doubleClicks, std::vector<int64_t>{3});
}

// Until done() holds or two seconds of the thumbnails' work have passed: a cell's drawing may
// wait on the thumbnails' thread, and a loaded machine takes longer.
template <typename Done>
void waitForThumbnails(Done done)
{
    // 200 rounds of 10 ms make the two seconds. Running out of rounds is not reported, so a caller
    // has to check its condition again afterwards.
    for (int i = 0; i < 200 && !done(); ++i) {
        ZQNThumbnailManager::waitForIdle();
        // waitFor runs the event loop, which lets answers from the thumbnails' thread reach the
        // grid; waiting for that thread alone would not deliver them.
        waitFor(10);
    }
}

// Until every cell on screen shows its picture and nothing more is on its way.
void settleShown(ShownOrganiser& shown)
{
    // Walks over all items but asks for a picture just where the cell's rectangle meets the
    // viewport. Cells out of view may stay without one and would otherwise keep the wait from
    // ending.
    const auto allShown = [&] {
        for (int64_t item = 0; item < shown.view()->numberOfItems(); ++item)
            if (shown.view()->viewport()->rect().intersects(shown.view()->visualRect(shown.view()->model()->index(int(item), 0))) &&
                shown.grid->thumbnails[size_t(item)]->keptPicture().isNull())
                return false;
        return true;
    };
    waitForThumbnails(allShown);
    // A failed assertion leaves this helper, not the test that called it; the test is marked as
    // failed but goes on.
    ASSERT_TRUE(allShown());
    // The second answer of each drawing (its file written) and the paints it may ask for.
    ZQNThumbnailManager::waitForIdle();
    waitFor(50);
}

TEST(PageGrid, GridDrawsOnItsBackdropColour)
{
    ShownOrganiser shown(3);
    QWidget* viewport = shown.view()->viewport();
    struct Case {
        QColor backdrop;
        bool opaque;
    };
    // The two opaque colours must be filled by the viewport itself. With alpha 0 or 128 it must
    // not fill, so that what lies behind can show through.
    const Case cases[] = {{QColor(0xE4, 0xE5, 0xEA), true}, {QColor(16, 17, 20), true}, {QColor(0, 0, 0, 0), false},
                          {QColor(255, 255, 255, 128), false}};
    for (const Case& c : cases) {
        // A theme change recolours the grid's box; the grid follows it.
        QPalette palette = shown.grid->backViewBox()->palette();
        palette.setColor(QPalette::Window, c.backdrop);
        shown.grid->backViewBox()->setPalette(palette);
        EXPECT_EQ(viewport->autoFillBackground(), c.opaque) << c.backdrop.name(QColor::HexArgb).toStdString();
        if (c.opaque) {
            EXPECT_EQ(shown.view()->palette().color(QPalette::Base), c.backdrop);
        }
    }
}

TEST(PageGrid, OnlyTheCellsThatChangeOrComeIntoViewAreDrawn)
{
    ShownOrganiser shown(40);
    // The light theme's grid colour (no theme is loaded here).
    QPalette palette = shown.grid->backViewBox()->palette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xE5, 0xEA));
    shown.grid->backViewBox()->setPalette(palette);
    // Pictures that arrive late would cause paints of their own and be counted with the change
    // under test, so the grid has to be at rest first.
    settleShown(shown);
    // paintedCells is a running total, so the difference around a change is what that change drew.
    // Updates are merely queued by Qt, and drain lets the paints happen before the second reading.
    const auto cellsDrawnFor = [&](const std::function<void()>& change) {
        const int64_t before = shown.grid->paintedCells();
        change();
        drain();
        return shown.grid->paintedCells() - before;
    };
    // Two cells far apart: the box around them holds many more.
    const auto model = shown.view()->model();
    EXPECT_EQ(cellsDrawnFor([&] {
                  shown.view()->update(model->index(0, 0));
                  shown.view()->update(model->index(9, 0));
              }),
              2);
    // A scroll moves what is drawn and draws the strip that comes into view: one row of cells
    // (or two, when the strip cuts across a row's edge), not the screen.
    const int64_t perRow = [&] {
        // Counts the first item, then goes on until a cell's top differs from that of item 0. It
        // needs a second row to stop, which 40 pages give.
        int64_t n = 1;
        while (shown.view()->visualRect(model->index(int(n), 0)).top() == shown.view()->visualRect(model->index(0, 0)).top())
            ++n;
        return n;
    }();
    const int64_t scrolled = cellsDrawnFor([&] {
        shown.view()->verticalScrollBar()->setValue(shown.view()->verticalScrollBar()->value() + 40);
    });
    // The lower bound shows that the new strip really was drawn, the upper that the scroll did not
    // draw the whole screen.
    EXPECT_GE(scrolled, perRow);
    EXPECT_LE(scrolled, 2 * perRow);
    // What the screen shows after the move is what drawing the whole grid anew gives.
    settleShown(shown);
    QWidget* window = shown.grid->view()->window();
    // Reads the pixels as they stand on the screen, while grab on the next line has the widgets
    // draw themselves again. Both are brought to one format without alpha, so the comparison is
    // about colours alone.
    const QImage onScreen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawnAnew = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, drawnAnew);
}

TEST(PageGrid, ABookmarkAddedWhileShownMarksItsCellAtTheNextDrawing)
{
    ShownOrganiser shown(4);
    settleShown(shown);
    // Grabbing draws the cell at that moment, so each call also gives the grid the chance to ask
    // for a new picture.
    const auto cellPixels = [&](int64_t item) {
        const QRect cell = shown.view()->visualRect(shown.view()->model()->index(int(item), 0));
        return shown.view()->viewport()->grab(cell).toImage();
    };
    // The third cell is the control: its page gets no bookmark, so its pixels must stay the same
    // while the first cell changes.
    const QImage first = cellPixels(0), third = cellPixels(2);
    ASSERT_TRUE(shown.document->addBookmark(QStringLiteral("Mark"), 0));
    // The grid is asked to repaint but is not told about the bookmark; it has to notice the change
    // while drawing.
    shown.view()->viewport()->update();
    waitForThumbnails([&] { return cellPixels(0) != first; });
    EXPECT_NE(cellPixels(0), first);
    EXPECT_EQ(cellPixels(2), third);
    ASSERT_TRUE(shown.document->removeBookmarkForPageIndex(0));
    shown.view()->viewport()->update();
    // After the removal the cell must return to exactly the pixels it had at the start, not just
    // to some other picture.
    waitForThumbnails([&] { return cellPixels(0) == first; });
    EXPECT_EQ(cellPixels(0), first);
}

TEST(PageGrid, SwitchingDocumentsShowsTheNewPages)
{
    ShownOrganiser shown(5);
    EXPECT_EQ(shown.view()->numberOfItems(), 5);
    // Passing no document is ignored: the five cells of the current one stay.
    shown.grid->setChangeDocument(nullptr);
    EXPECT_EQ(shown.view()->numberOfItems(), 5);
    auto other = TPDFDocument::createWithURL(qs(shown.folder.makePdf("other.pdf", 2)));
    shown.grid->setChangeDocument(other);
    EXPECT_EQ(shown.view()->numberOfItems(), 2);
    EXPECT_EQ(shown.grid->currentDocument, other);
}

// A grid drawn before its pages' facts are read shows numbered placeholder cards without making
// page objects, and fills them in when the facts come.
TEST(PageGrid, CellsDrawnBeforeTheirFactsComeFillInLater)
{
    orlo::test::FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qs(folder.makePdf("late.pdf", 3, 595, 842)));
    // The grid is declared after the document and the folder, so it is destroyed before them.
    ZQNPageEditViewController grid(document);
    grid.setIsShowPageSize(true);
    grid.view()->resize(900, 700);
    grid.view()->show();
    ZQNThumbnailCollectionView* view = grid.collectionView();
    // No event has run: the answer of the background read is still on its way.
    ASSERT_FALSE(grid.thumbnails[0]->facts);
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    ASSERT_FALSE(cell.isEmpty());
    // Grabbing draws at once without going through the event loop, so the background answer cannot
    // slip in before this picture is taken.
    const QImage early = view->viewport()->grab(cell).toImage();
    EXPECT_TRUE(document->madePages().empty()) << "a cell without facts asks the kit nothing";

    // The facts and the drawn picture arrive separately, so the wait asks for both.
    waitForThumbnails([&] { return grid.hasAllPageFacts() && !grid.cellImage(0).isNull(); });
    ASSERT_TRUE(grid.hasAllPageFacts());
    EXPECT_EQ(grid.thumbnails[0]->facts->cropBoxSize, QSizeF(595, 842));
    ASSERT_FALSE(grid.cellImage(0).isNull());
    EXPECT_NE(view->viewport()->grab(cell).toImage(), early);
}

// Once the grid scrolls, a cell whose picture must be drawn waits for the kit to make its page in
// the background instead of making it while the grid draws, and fills in when it is there.
TEST(PageGrid, CellsScrolledToWaitForTheirPagesAndFillIn)
{
    ShownOrganiser shown(40);
    settleShown(shown);
    ASSERT_TRUE(shown.grid->hasAllPageFacts());
    // loadedPageAtIndex tells whether a page object exists without making one, so it can be asked
    // here without spoiling what is tested.
    ASSERT_FALSE(shown.document->loadedPageAtIndex(39));
    QScrollBar* bar = shown.view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QRect last = shown.view()->visualRect(shown.view()->model()->index(39, 0));
    ASSERT_TRUE(shown.view()->viewport()->rect().intersects(last));
    // Draws the last cell in this very call. Had drawing made the page, it would already be there
    // at the next check.
    shown.view()->viewport()->grab(last);
    EXPECT_FALSE(shown.document->loadedPageAtIndex(39)) << "no page made while the grid draws";
    waitForThumbnails([&] { return !shown.grid->cellImage(39).isNull(); });
    EXPECT_TRUE(shown.document->loadedPageAtIndex(39));
    EXPECT_EQ(shown.grid->cellImage(39).size(), QSize(300, 424));
}

// After each page edit the cells on screen have the facts of the pages now at their places at
// once, as the page objects tell them.
TEST(PageGrid, PageFactsAreFreshAtOnceAfterEachEdit)
{
    ShownOrganiser shown(rotatedPages());
    settleShown(shown);
    TPDFDocument& document = *shown.document;
    // The edits are kept as functions because they build on one another: the page to move is
    // looked up when its turn comes, after the deletion and the insertion have shifted the items.
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    const Edit edits[] = {
        {"rotate", [&] { shown.grid->rotatePages({1}, 90); }},
        {"delete", [&] { shown.grid->deletePages(std::set<int64_t>{0}); }},
        {"insert", [&] { shown.grid->insertBlankPage(1, QSizeF(300, 200)); }},
        {"move", [&] { shown.grid->movePages({document.pageAtIndex(3)}, 0); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.run();
        ASSERT_EQ(shown.grid->thumbnails.size(), document.pageCount());
        // No event loop runs between the edit and these checks, so facts that came from a later
        // background read would be missing or old here.
        for (uint64_t i = 0; i < document.pageCount(); ++i) {
            SCOPED_TRACE(i);
            const auto& facts = shown.grid->thumbnails[i]->facts;
            ASSERT_TRUE(facts);
            const auto page = document.pageAtIndex(i);
            EXPECT_EQ(facts->cropBoxSize, page->boundsForBox(kTPDFDisplayBoxCropBox).size());
            EXPECT_EQ(facts->rotation, page->rotation());
            EXPECT_EQ(facts->objectNumber, page->getPageObjNum());
        }
    }
    // The rotations start as 0, 90, 180, 270, 0. The turn makes page 2 stand at 180, and the
    // deletion brings it to item 0. Once the blank page is in, item 3 is the page at 270 degrees,
    // and moving that to the front puts page 2 at item 1.
    EXPECT_EQ(shown.grid->thumbnails[1]->facts->rotation, 180) << "page 2 turned from 90 degrees";
}

}  // namespace
