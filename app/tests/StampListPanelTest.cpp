// The stamp tool's list panel over a store in a home of the test's own: the tabs and what each
// shows, a chosen tile arming that very object in a page view, deleting, the create window's
// report, the settings' re-arming and the create menu.

#include "PageViewTestSupport.h"
#include "StampsTestSupport.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQCustomStampWindowController.h"
#include "stamps/ZQStampListController.h"
#include "stamps/ZQStampPanels.h"

#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

using pageviewtest::drain;
using pageviewtest::ShownView;
using stamptest::TemporaryHome;

namespace {

// The order of the members matters: the store needs the home's path, and the panel needs the
// store. They are destroyed in reverse, so the panel goes before the view and the store it points
// to.
struct StampListFixture {
    TemporaryHome home;
    ZQStampManager store{home.documents() + "/OrloPDFEditorStamp"};
    ShownView shown;
    ZQStampListController panel{&store};

    StampListFixture()
    {
        shown.view.setAnnotationType(12);
        // The panel arms chosen stamps in this view, so it is set before a test clicks anything.
        panel.pdfView = &shown.view;
        panel.resize(264, 600);
        // Tile positions, mouse clicks and isVisible() depend on a window that is really shown,
        // hence the wait for it below.
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Drops whatever the setup recorded, so that tests see just the events they cause.
        ZQEventManager::shared().clearEvents();
    }
    // Clicks the middle of a tile through the viewport, which is where an item view receives its
    // mouse events and whose coordinates visualRect() uses. Pending events are run before it
    // returns, so the outcome can be checked at once.
    void clickTile(int row)
    {
        const QRect tile = panel.collectionView->visualRect(panel.model->index(row));
        QTest::mouseClick(panel.collectionView->viewport(), Qt::LeftButton, Qt::NoModifier, tile.center());
        drain();
    }
    // Counts in the store itself, so the tests need no fixed number of built-in stamps. A category
    // listed twice would be counted twice.
    int countOf(std::initializer_list<int64_t> categories) const
    {
        int count = 0;
        for (const auto& stamp : store.stamps())
            for (int64_t category : categories)
                count += stamp->stampCategoryType() == category;
        return count;
    }
};

}  // namespace

TEST(StampListPanelTest, EachTabListsItsStampsAndOnlyCustomShowsTheCreateStrip)
{
    StampListFixture f;
    // The expected counts are taken before a tab is chosen. Custom is 0 because the home is new,
    // which also makes it the one tab here that shows the empty view.
    const struct {
        const char* name;
        ZQStampList_Type type;
        int expected;
        bool strip;
        const char* event;  // none: nothing recorded
    } tabs[] = {
        {"dynamic", ZQStampList_Type::dynamic, f.countOf({kStampCategoryDynamic}), false, "Markup_Stamp_Dynamic"},
        {"custom, none made yet", ZQStampList_Type::custom, 0, true, nullptr},
        {"standard", ZQStampList_Type::standard, f.countOf({kStampCategoryStandard}), false, "Markup_Stamp_Standard"},
    };
    // With no built-in stamps the loop would compare 0 with 0 and expect an empty view, so both
    // counts must be positive.
    ASSERT_GT(tabs[0].expected, 0);
    ASSERT_GT(tabs[2].expected, 0);
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        // Cleared for each tab, so that the size check below counts the events of this choice
        // alone.
        ZQEventManager::shared().clearEvents();
        f.panel.chooseTab(tab.type);
        EXPECT_EQ(f.panel.stampType(), tab.type);
        EXPECT_EQ(f.panel.model->rowCount(), tab.expected);
        // The pointers themselves are looked up in the store, so a panel that listed copies would
        // fail even if their contents were equal.
        for (const auto& stamp : f.panel.stampObjects())
            EXPECT_TRUE(std::find(f.store.stamps().begin(), f.store.stamps().end(), stamp) != f.store.stamps().end())
                << "the store's own objects";
        EXPECT_EQ(f.panel.createBGView->isVisible(), tab.strip);
        // The list gives up 72 at its bottom while the create strip is showing and takes the space
        // back on the other tabs.
        EXPECT_EQ(f.panel.scrollViewBottomConst(), tab.strip ? 72 : 0);
        EXPECT_EQ(f.panel.emptyView->isVisible(), tab.expected == 0);
        EXPECT_EQ(f.panel.collectionView->isVisible(), tab.expected != 0);
        EXPECT_EQ(f.panel.isDynamicStampType, tab.type == ZQStampList_Type::dynamic);
        const auto& events = ZQEventManager::shared().events();
        if (tab.event) {
            // Asserted, because the next line reads the first event.
            ASSERT_EQ(events.size(), 1);
            EXPECT_EQ(events[0], (ZQEventManager::Event{"Subtbr", "Markup", tab.event, 2}));
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
    }
    // The standard tab was chosen last, so the view is hidden by now; its texts can be read all
    // the same.
    EXPECT_EQ(f.panel.emptyView->properties()->text, "No Custom Stamps");
    EXPECT_EQ(f.panel.emptyView->properties()->subText, "Click “Create” below to add a custom stamp.");
}

TEST(StampListPanelTest, AClickedTileArmsThatVeryObjectAndAClickBesideTheTilesKeepsIt)
{
    StampListFixture f;
    // Rows 0 and 2 are clicked, and the list has to be long enough for a real gap between tiles.
    ASSERT_GT(f.panel.model->rowCount(), 3);
    f.clickTile(2);
    EXPECT_EQ(f.shown.view.addStampObject(), f.panel.stampObjects()[2]);
    f.clickTile(0);
    EXPECT_EQ(f.shown.view.addStampObject(), f.panel.stampObjects()[0]);

    // Between two tiles: no tile there, the choice stays.
    const QRect first = f.panel.collectionView->visualRect(f.panel.model->index(0));
    const QPoint below(first.center().x(), first.bottom() + 4);
    // Makes sure the point, 4 below the first tile, really hits nothing. On a tile the click would
    // change the choice and the test would say nothing about gaps.
    ASSERT_FALSE(f.panel.collectionView->indexAt(below).isValid());
    QTest::mouseClick(f.panel.collectionView->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    drain();
    EXPECT_EQ(f.panel.collectionView->currentIndex().row(), 0);
    EXPECT_EQ(f.shown.view.addStampObject(), f.panel.stampObjects()[0]);

    // A reload rebuilds the tiles without arming anything new.
    f.shown.view.setAddStampObject(nullptr, true);
    // The view was disarmed by hand while the tile stayed current, so anything armed afterwards
    // could only come from the reload.
    f.panel.reloadData();
    EXPECT_FALSE(f.shown.view.addStampObject());
}

TEST(StampListPanelTest, DeletingACustomTileRemovesItAndDisarmsThePageView)
{
    StampListFixture f;
    ASSERT_TRUE(f.store.addStampWithString(QString("FIRST"), 1, QString(), QString(), false, 0, 0, {}, {}));
    ASSERT_TRUE(f.store.addStampWithString(QString("SECOND"), 1, QString(), QString(), false, 0, 0, {}, {}));
    // Chosen after both stamps are in the store, so the tab is filled with the two of them.
    f.panel.chooseTab(ZQStampList_Type::custom);
    ASSERT_EQ(f.panel.model->rowCount(), 2);
    f.clickTile(0);
    // Held as a copy, since the view is expected to let go of its own pointer before this one is
    // compared again.
    const auto armed = f.shown.view.addStampObject();
    ASSERT_TRUE(armed);

    // The other tile's delete button: the armed one stays in the store, yet nothing is armed.
    const auto doomed = f.panel.stampObjects()[1];
    const QRect tile = f.panel.collectionView->visualRect(f.panel.model->index(1));
    // A simulated click sends only a press and a release, so the pointer is brought onto the tile
    // by a move of its own.
    QTest::mouseMove(f.panel.collectionView->viewport(), tile.center());
    QTest::mouseClick(f.panel.collectionView->viewport(), Qt::LeftButton, Qt::NoModifier,
                      ZQStampListItem::deleteButtonRect(tile).center());
    drain();
    EXPECT_EQ(f.panel.model->rowCount(), 1);
    EXPECT_EQ(f.panel.stampObjects()[0], armed);
    EXPECT_TRUE(std::find(f.store.stamps().begin(), f.store.stamps().end(), doomed) == f.store.stamps().end());
    EXPECT_FALSE(f.shown.view.addStampObject());
    // One custom stamp is left, so the list must not give way to the empty view.
    EXPECT_FALSE(f.panel.emptyView->isVisible());
}

TEST(StampListPanelTest, TheCreateReportArmsTheNewFirstTileOnlyWhenTheStampWasAdded)
{
    StampListFixture f;
    f.panel.chooseTab(ZQStampList_Type::custom);
    // Reported while the custom tab is empty: a failed add must neither arm a stamp nor reach for
    // a first tile that does not exist.
    f.panel.createStampDidReport(false);
    EXPECT_FALSE(f.shown.view.addStampObject()) << "a failed add arms nothing";

    // The report carries only success or failure, not the stamp. The stamp must therefore be in
    // the store before it, and the panel finds it as the first tile.
    ASSERT_TRUE(f.store.addStampWithString(QString("NEW"), 1, QString(), QString(), false, 0, 0, {}, {}));
    f.panel.createStampDidReport(true);
    ASSERT_EQ(f.panel.model->rowCount(), 1);
    // A new stamp goes to the front of the whole store, ahead of the built-in ones, not just to
    // the front of the custom tab.
    EXPECT_EQ(f.shown.view.addStampObject(), f.store.stamps().front());
    EXPECT_EQ(f.panel.collectionView->currentIndex().row(), 0);
}

TEST(StampListPanelTest, NewDynamicSettingsReArmTheChosenStampBeforeTheTilesAreRebuilt)
{
    StampListFixture f;
    f.panel.chooseTab(ZQStampList_Type::dynamic);
    f.clickTile(1);
    // A copy of the pointer, because the settings update rebuilds the list it was taken from.
    const auto chosen = f.panel.stampObjects()[1];
    // Clears the view but leaves the tile selected. The stamp armed after the update must
    // therefore come from the panel's current row, which a plain reload does not arm.
    f.shown.view.setAddStampObject(nullptr, true);
    f.panel.stampSettingsDidUpdate();
    EXPECT_EQ(f.shown.view.addStampObject(), chosen);
    EXPECT_EQ(f.panel.collectionView->currentIndex().row(), 1);
}

TEST(StampListPanelTest, TheCreateMenuOffersThreeItemsAndItsDismissalResetsTheButton)
{
    StampListFixture f;
    f.panel.chooseTab(ZQStampList_Type::custom);
    // Puts the button in the state a press leaves it in, so that the return to normal after the
    // dismissal is a visible change.
    f.panel.createButton->properties()->state = ComponentState::pressed;
    f.panel.showCreateMenu();
    ASSERT_TRUE(f.panel.moreGroupView);
    QStringList texts;
    for (const auto& item : f.panel.moreGroupView->menuItemArr)
        texts << item->text;
    EXPECT_EQ(texts, (QStringList{"Create Text Stamp", "Create Image Stamp", "Create Custom Stamp"}));
    for (const auto& item : f.panel.moreGroupView->menuItemArr)
        EXPECT_FALSE(item->isDisabled) << item->text.toStdString();
    EXPECT_EQ(f.panel.moreGroupView->height(), 116);
    // The dismissal is reported to the panel directly, without a click outside the menu.
    f.panel.componentGroupDidDismiss(f.panel.moreGroupView);
    EXPECT_EQ(f.panel.createButton->properties()->state, ComponentState::normal);
    // The menu is removed through the panel's pointer, so that pointer has to survive the
    // dismissal report above.
    f.panel.moreGroupView->removeGroupView();
}

TEST(StampListPanelTest, TheCustomStampEditorStoresItsPictureAsTheFirstCustomStamp)
{
    StampListFixture f;
    f.panel.chooseTab(ZQStampList_Type::custom);
    f.panel.showCreateMenu();
    // Item 2 is "Create Custom Stamp", the third in the menu order checked by the previous test.
    f.panel.componentGroupDidSelect(f.panel.moreGroupView, f.panel.moreGroupView->menuItemArr[2]);
    CustomStampWindowController* editor = f.panel.customStampWC();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(CustomStampManager::manager().isWindowShow);
    // The text is tied to the editor's own document before it gets bounds and contents, and goes
    // onto that document's first page.
    auto text = std::make_shared<TPDFFreeTextAnnotation>();
    ASSERT_TRUE(text->initWithDocument(editor->document));
    text->setBounds({100, 200, 120, 30});
    text->setContents("Received");
    editor->pdfView->addAnnotation(text, editor->document->pageAtIndex(0));
    editor->refreshSelectionState();
    // Counted before the add, so the check holds for a difference of one whatever the store
    // already contains.
    const int before = f.countOf({kStampCategoryImage});
    // Adding also closes the editor: once the events have run, the panel has none. The raw editor
    // pointer must not be used after this call.
    const std::optional<QImage> picture = editor->addStamp();
    ASSERT_TRUE(picture);
    drain();
    EXPECT_FALSE(f.panel.customStampWC());
    EXPECT_FALSE(CustomStampManager::manager().isWindowShow);
    EXPECT_EQ(f.countOf({kStampCategoryImage}), before + 1);
    // Asserted, since taking the front of an empty list is undefined.
    ASSERT_GT(f.panel.model->rowCount(), 0);
    const auto& first = f.panel.stampObjects().front();
    EXPECT_EQ(first->stampCategoryType(), kStampCategoryImage);
    // The size is read from the stored file, which shows that the picture reached the disk in its
    // full size and not just the list.
    EXPECT_EQ(QImageReader(first->imagePath()).size(), picture->size());
    // Armed at once; placed, it keeps the picture's shape.
    const auto page = f.shown.view.document()->pageAtIndex(0);
    ASSERT_TRUE(f.shown.view.placeArmedStampAtPagePoint({200, 400}, page));
    // A page without annotations may have no list at all, so both cases are ruled out before the
    // last entry, the newly placed stamp, is read.
    ASSERT_TRUE(page->annotations() && !page->annotations()->empty());
    const QRectF placed = page->annotations()->back()->bounds();
    // The cast keeps the division from being done in integers, where 300 / 200 would be 1.
    EXPECT_NEAR(placed.width() / placed.height(), double(picture->width()) / picture->height(), 0.02)
        << placed.width() << " x " << placed.height();
}

TEST(StampListPanelTest, TheStampPanelsReplaceThePlaceholder)
{
    // The panel below is made without being given a store, so the temporary home has to exist
    // first.
    TemporaryHome home;
    std::unique_ptr<ZQRightSidePanel> list(makeStampPanel(ZQRightPanelKind::stampList));
    // qobject_cast gives null for another type, so this checks the kind of panel as well as that
    // there is one.
    EXPECT_TRUE(qobject_cast<ZQStampListController*>(list.get()));
    // A kind other than the stamp list gets null here, which callers have to expect.
    EXPECT_FALSE(makeStampPanel(ZQRightPanelKind::markup));
}
