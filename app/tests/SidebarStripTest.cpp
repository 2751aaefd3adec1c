/*
 * Drives the sidebar strip by calling its click, menu and page-input handlers directly, then
 * checks the item states, the stored settings, the recorded events and the delegate calls that
 * result. Settings and events live in process-wide singletons, so the fixture empties them before
 * each test. That has to happen before a strip is constructed, because construction itself writes
 * the button flags. The view state is a separate object set by the test, and several tests leave
 * it out or change its mode to see what the strip then refuses.
 */
#include "sidebar/ZQPDFSideBarController.h"

#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Answers true to both calls and keeps what arrived, so a test can check the order of page jumps
// and the number of type changes.
class RecordingDelegate : public QObject, public ZQPDFSideBarControllerDelegate {
public:
    // Page indexes counted from 0, in order of arrival.
    std::vector<int64_t> pages;
    int typeUpdates = 0;
    bool zqPDFSideBarControllerDidGotoPage(ZQPDFSideBarController*, int64_t pageIndex) override
    {
        pages.push_back(pageIndex);
        return true;
    }
    bool zqPDFSideBarControllerDidSidebarTypeUpdated(ZQPDFSideBarController*) override
    {
        ++typeUpdates;
        return true;
    }
};

// Used both to clear the flags and to check their first values. A further flag has to be added
// here too, or its value would leak from one test into the next.
const QString kFlagKeys[] = {ZQPDFSideBarController::kFirstPageShowKey, ZQPDFSideBarController::kLastPageShowKey,
                             ZQPDFSideBarController::kPreviousShowKey, ZQPDFSideBarController::kNextShowKey};

class SidebarStripTest : public ::testing::Test {
protected:
    // Clears before the test and not after it, so values left by an aborted test or an earlier run
    // do no harm either.
    void SetUp() override
    {
        for (const QString& key : kFlagKeys)
            orlo::SettingsStore::standard().remove(key);
        orlo::SettingsStore::standard().remove(ZQPDFViewManager::kSidebarTypeKey);
        ZQEventManager::shared().clearEvents();
    }
    // Keeps order and duplicates, so comparing with a list also checks how often each event was
    // sent.
    QStringList actions() const
    {
        QStringList list;
        for (const auto& event : ZQEventManager::shared().events())
            list.append(event.action);
        return list;
    }
};

// The stored number follows the clicks: thumbnail gives 2, bookmark gives 4, bookmark again gives
// 0.
TEST_F(SidebarStripTest, SecondClickOnAnIconClosesItsPane)
{
    ZQPDFSideBarController strip;
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.pdfViewManager = std::make_shared<ZQPDFViewManager>();
    auto& settings = orlo::SettingsStore::standard();

    strip.sidebarItemClicked(strip.thumbnailItem);
    EXPECT_EQ(settings.integerForKey(ZQPDFViewManager::kSidebarTypeKey), 2);
    EXPECT_EQ(strip.thumbnailProperty->state, ComponentState::pressed);
    EXPECT_EQ(strip.bookmarkProperty->state, ComponentState::normal);

    // Another icon switches at once.
    strip.sidebarItemClicked(strip.bookmarkItem);
    EXPECT_EQ(settings.integerForKey(ZQPDFViewManager::kSidebarTypeKey), 4);
    EXPECT_EQ(strip.thumbnailProperty->state, ComponentState::normal);
    EXPECT_EQ(strip.bookmarkProperty->state, ComponentState::pressed);

    // Closing stores 0 and leaves the key in place, and the view state goes back to none along
    // with the item.
    strip.sidebarItemClicked(strip.bookmarkItem);
    EXPECT_EQ(settings.integerForKey(ZQPDFViewManager::kSidebarTypeKey), 0);
    EXPECT_EQ(strip.pdfViewManager->pdfSideBarType(), ZQPDFSidebarType::none);
    EXPECT_EQ(strip.bookmarkProperty->state, ComponentState::normal);
    // The closing click counts like the others: three clicks, three events, three delegate calls.
    EXPECT_EQ(actions(), QStringList({"LeftSbr_Thumbnail", "LeftSbr_Bookmark", "LeftSbr_Bookmark"}));
    EXPECT_EQ(delegate.typeUpdates, 3);
}

// Without a view manager the click is still recorded and the delegate still told; just the storing
// is left out.
TEST_F(SidebarStripTest, WithoutViewStateAClickStoresNothing)
{
    ZQPDFSideBarController strip;
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.sidebarItemClicked(strip.outlineItem);
    // Asks for the key and not its number, because a closed pane stores 0 as well.
    EXPECT_FALSE(orlo::SettingsStore::standard().contains(ZQPDFViewManager::kSidebarTypeKey));
    EXPECT_EQ(actions(), QStringList({"LeftSbr_Outline"}));
    EXPECT_EQ(delegate.typeUpdates, 1);
}

// Constructing the strip is enough to write the flags; no other call is made here.
TEST_F(SidebarStripTest, FirstLoadWritesTheButtonFlagsAsOff)
{
    ZQPDFSideBarController strip;
    for (const QString& key : kFlagKeys) {
        // Tells a written false from a key that is missing.
        EXPECT_TRUE(orlo::SettingsStore::standard().contains(key)) << key.toStdString();
        EXPECT_FALSE(orlo::SettingsStore::standard().boolForKey(key));
    }
    EXPECT_FALSE(strip.pageTurnerView->properties()->firstPage_show);
    EXPECT_EQ(strip.pageTurnerView->properties()->totalCount, 1);
}

TEST_F(SidebarStripTest, MenuTogglesAButtonAndStaysOpen)
{
    QWidget window;
    window.resize(400, 700);
    // The window is the parent and deletes the strip, so there is no delete here.
    auto* strip = new ZQPDFSideBarController(&window);
    strip->setGeometry(0, 0, ZQPDFSideBarController::kStripWidth, 700);
    // Needed for the menu: without a view state showPageTurnerMenu refuses.
    strip->pdfViewManager = std::make_shared<ZQPDFViewManager>();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ASSERT_TRUE(strip->showPageTurnerMenu(QPoint(10, 300)));
    ASSERT_NE(strip->groupView, nullptr);
    EXPECT_EQ(strip->groupView->width(), 160);
    EXPECT_EQ(strip->groupView->menuItemArr.size(), 4);
    EXPECT_EQ(ZQPDFSideBarController::menuHeight(strip->groupView->menuItemArr), 152);
    for (const auto& row : strip->groupView->menuItemArr)
        EXPECT_FALSE(row->righticon.has_value());
    EXPECT_EQ(strip->groupView->menuItemArr.at(0)->text, "First Page");
    EXPECT_EQ(strip->groupView->menuItemArr.at(3)->text, "Forward");
    // Open already: nothing new.
    ComponentGroup* menu = strip->groupView;
    EXPECT_FALSE(strip->showPageTurnerMenu(QPoint(10, 300)));

    // One selection has to reach five places: the strip's own flag, the stored setting, the row's
    // right icon, the page turner's property and, unchanged, the open menu.
    strip->componentGroupDidSelect(menu, strip->firstPageProperty);
    EXPECT_TRUE(strip->firstPage_show);
    EXPECT_TRUE(orlo::SettingsStore::standard().boolForKey(ZQPDFSideBarController::kFirstPageShowKey));
    EXPECT_TRUE(strip->firstPageProperty->righticon.has_value());
    EXPECT_TRUE(strip->pageTurnerView->properties()->firstPage_show);
    EXPECT_TRUE(menu->isShown());

    // The same row again undoes all of it, which shows that a selection toggles and does not just
    // switch on.
    strip->componentGroupDidSelect(menu, strip->firstPageProperty);
    EXPECT_FALSE(strip->firstPage_show);
    EXPECT_FALSE(orlo::SettingsStore::standard().boolForKey(ZQPDFSideBarController::kFirstPageShowKey));
    EXPECT_FALSE(strip->firstPageProperty->righticon.has_value());
    EXPECT_FALSE(strip->pageTurnerView->properties()->firstPage_show);
}

TEST_F(SidebarStripTest, NoMenuInPageEditCropOrMarkModes)
{
    struct Case {
        const char* title;
        std::function<void(ZQPDFViewManager&)> set;
    };
    // Each case changes one of three separate settings of the view state, so each must be enough
    // on its own to block the menu.
    const Case cases[] = {
        {"page edit", [](ZQPDFViewManager& m) { m.setToolMode(ZQPDFToolsMode(2)); }},
        {"page crop", [](ZQPDFViewManager& m) { m.setSubToolMode(ZQPDFSubToolMode(19)); }},
        {"watermark", [](ZQPDFViewManager& m) { m.setEditType(ZQPDFEditModeType::watermark); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new strip and view state per case, so the mode set by one case can't be what blocks
        // the next.
        ZQPDFSideBarController strip;
        strip.pdfViewManager = std::make_shared<ZQPDFViewManager>();
        c.set(*strip.pdfViewManager);
        EXPECT_FALSE(strip.showPageTurnerMenu(QPoint(4, 4)));
        EXPECT_EQ(strip.groupView, nullptr);
    }
    // A missing view state is refused in the same way as a blocked mode.
    ZQPDFSideBarController noState;
    EXPECT_FALSE(noState.showPageTurnerMenu(QPoint(4, 4)));
}

// Users count pages from 1 and the delegate from 0: typed 5 arrives as 4, and the two ends 1 and
// 20 arrive as 0 and 19.
TEST_F(SidebarStripTest, TypedPageNumberSendsItsIndex)
{
    ZQPDFSideBarController strip;
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    // A new strip has a count of 1, so it is raised first to make 5 and 20 existing pages.
    strip.pageTurnerView->properties()->totalCount = 20;
    for (const char* typed : {"5", "1", "20"}) {
        strip.pageTurnerView->inputProperty->text = QString::fromLatin1(typed);
        strip.pageTurnerView->componentInputDidEndEditing(strip.pageTurnerView->inputView);
    }
    EXPECT_EQ(delegate.pages, (std::vector<int64_t>{4, 0, 19}));
}

TEST_F(SidebarStripTest, ToolTipsCarryTheMenuShortcuts)
{
    ZQPDFSideBarController strip;
    // A missing tooltip becomes an empty string and fails the comparisons instead of throwing.
    const QString thumbnails = strip.thumbnailItem->toolTip().value_or(QString());
    EXPECT_TRUE(thumbnails.startsWith("Thumbnail(")) << thumbnails.toStdString();
    // The native text of a shortcut differs by platform, so the expected string is built at run
    // time and not written out.
    EXPECT_EQ(thumbnails, "Thumbnail(" + QKeySequence("Ctrl+Alt+1").toString(QKeySequence::NativeText) + ")");
    EXPECT_EQ(strip.signatureItem->toolTip().value_or(QString()), "View Signature");
    EXPECT_FALSE(thumbnails.contains(QChar(0x2318)));
    EXPECT_FALSE(strip.aiToolItem->isHidden());
}

}  // namespace
