/*
 * Checks how a browser adds, selects, moves and closes tabs, how it carries out commands, and how
 * a tab's state changes are announced, without putting a window on the screen. The tab strip model
 * posts notifications, which a log turns into text lines; take() also empties the log, so each
 * check covers only what happened since the last one. Contents learn which browser they belong to
 * through a listener on the insertion notification, which one test supplies itself. New browsers
 * get their window controller from the existing browser's controller, so that has to be set first.
 */
#include "TabTestSupport.h"
#include "tabs/HBBrowser.h"
#include "browser/HBBrowserWindowController.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

// Stands in for the window controller and counts calls. Showing is only counted, so nothing
// appears, while closing still runs the base code, because the release of the browser depends on
// it.
class CountingWindowController : public HBBrowserWindowController {
public:
    using HBBrowserWindowController::HBBrowserWindowController;
    // Browsers made from an existing one get their controller here. Without this override they
    // would not have the counting type that the commands test casts to.
    std::shared_ptr<HBBrowserWindowController> createForBrowser(const std::shared_ptr<HBBrowser>& browser) const override
    {
        return std::make_shared<CountingWindowController>(browser);
    }
    void showWindow() override { ++shown; }
    void close() override
    {
        // Counted before the base call, since closing can release the browser; no member is
        // touched afterwards.
        ++closed;
        HBBrowserWindowController::close();
    }
    int shown = 0;
    int closed = 0;
};

// What the window controller does when the model announces an insertion: tell the contents.
struct InsertionWiring {
    explicit InsertionWiring(const std::shared_ptr<HBBrowser>& browser)
    {
        // The observer is bound to this browser's strip model, so insertions into other strips do
        // not reach it. The browser is captured weakly, so the listener does not keep it alive.
        token = orlo::NotificationCenter::defaultCenter().addObserver(
            HBTabInsertedNotification, browser->tabStripModel(), [weak = std::weak_ptr(browser)](const orlo::Notification& n) {
                const auto contents = n.userInfo.value(HBTabContentsUserInfoKey).value<std::shared_ptr<HBTabContents>>();
                contents->tabDidInsertIntoBrowser(weak.lock(), n.userInfo.value(HBTabIndexUserInfoKey).toInt(),
                                                  n.userInfo.value(HBTabForegroundUserInfoKey).toBool());
            });
    }
    orlo::ObserverToken token;
};

TEST(BrowserTest, HomeTabs)
{
    NotificationLog log;
    const auto browser = HBBrowser::browser();
    browser->addHomeTabContents();
    EXPECT_EQ(browser->tabCount(), 1);
    EXPECT_EQ(browser->activeTabIndex(), 0);
    EXPECT_TRUE(browser->activeTabContents()->isHome());
    EXPECT_EQ(browser->activeTabContents()->viewType(), 0);

    // On a strip that has tabs, another home tab goes to the end, in front.
    browser->addHomeTabContents();
    EXPECT_EQ(browser->tabCount(), 2);
    EXPECT_EQ(browser->activeTabIndex(), 1);
    // The text after "from" is the tab that was active before: "-" when there was none, and an
    // empty title when it was the first home tab.
    EXPECT_EQ(log.take(), (Lines{"Inserted @0 fg", "Selected @0 from -", "Inserted @1 fg", "Selected @1 from "}));

    const auto dragged = HBBrowser::browser();
    // The drag variant inserts in the background: there is one tab, but the active index stays -1
    // and the contents stay hidden until something selects them.
    dragged->addHomeTabContentsWithDrag();
    EXPECT_EQ(dragged->tabCount(), 1);
    EXPECT_EQ(dragged->activeTabIndex(), -1);
    EXPECT_EQ(dragged->activeTabContents(), nullptr);
    EXPECT_FALSE(dragged->tabContentsAtIndex(0)->isVisible());
    EXPECT_EQ(log.take(), Lines{"Inserted @0 bg"});
}

TEST(BrowserTest, BlankTabsAreOpenedFromTheActiveTab)
{
    const auto browser = HBBrowser::browser();
    browser->addHomeTabContents();
    const auto home = browser->activeTabContents();
    browser->addBlankTab();
    const auto blank = browser->activeTabContents();
    EXPECT_EQ(browser->tabCount(), 2);
    EXPECT_EQ(blank->parentOpener(), home);
    EXPECT_FALSE(blank->isHome());
    EXPECT_EQ(blank->viewType(), 1);
    // Closing it brings its opener back, through the browser's own close.
    browser->addBlankTabAtIndex(-1, false);
    // With a third tab present, closing tab 1 leaves a choice between the opener and another tab,
    // so getting home back shows that the opener decides. The count goes from 3 to 2.
    browser->selectTabAtIndex(1);
    browser->closeTab();
    EXPECT_EQ(browser->activeTabContents(), home);
    EXPECT_EQ(browser->tabCount(), 2);
}

TEST(BrowserTest, StateChangesReachTheStripOnlyWhileInIt)
{
    NotificationLog log;
    const auto browser = HBBrowser::browser();
    // Must be in place before the tab is added, since it passes the insertion on to the contents;
    // the ASSERT on contents->browser() relies on it.
    InsertionWiring wiring(browser);
    auto contents = TestContents::make("doc");
    contents->setTitle("outside");
    EXPECT_TRUE(log.take().empty());

    browser->addTabContents(contents);
    ASSERT_EQ(contents->browser(), browser);
    // Drops the lines of the insertion itself, so that the next check sees just the three changes.
    log.take();
    contents->setTitle("inside");
    contents->setIcon(QImage(4, 4, QImage::Format_ARGB32));
    contents->setIsLoading(true);
    // Title, icon and loading state give one line each. They read the same because a line names
    // the tab and the change type, not the property.
    EXPECT_EQ(log.take(), (Lines{"Changed inside@0 type 2", "Changed inside@0 type 2", "Changed inside@0 type 2"}));

    // The contents are told directly and nothing is taken out of the strip, so the silence that
    // follows comes from the contents having let go of their browser.
    contents->tabDidDetachFromBrowser(browser, 0);
    contents->setTitle("gone");
    EXPECT_TRUE(log.take().empty());
}

TEST(BrowserTest, ObservableKeysReportTheOldValue)
{
    auto contents = TestContents::make("before");
    std::vector<std::pair<QString, QVariant>> changes;
    const int id = contents->addChangeObserver([&](const QString& key, const QVariant& old) { changes.emplace_back(key, old); });
    contents->setTitle("after");
    contents->setVisible(true);
    contents->setVisible(true);  // unchanged: no report
    contents->setActive(true);
    contents->setTeared(true);
    contents->setVisible(false);  // ignored while torn out
    contents->removeChangeObserver(id);
    contents->setTitle("unseen");
    // Six setters run while the observer is attached, but the repeated setVisible(true) and the
    // setVisible(false) on a torn tab report nothing, which leaves four. The ASSERT also protects
    // the indexing below.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].first, "title");
    EXPECT_EQ(changes[0].second.toString(), "before");
    EXPECT_EQ(changes[1].first, "isVisible");
    EXPECT_EQ(changes[2].first, "isActive");
    EXPECT_EQ(changes[3].first, "isTeared");
    EXPECT_TRUE(contents->isVisible());
}

TEST(BrowserTest, CommandsAndNewBrowsers)
{
    const auto browser = HBBrowser::browser();
    browser->setWindowController(std::make_shared<CountingWindowController>(browser));
    // Without an active tab every command is ignored.
    browser->executeCommand(HBBrowser::CommandNewTab);
    EXPECT_EQ(browser->tabCount(), 0);

    browser->addHomeTabContents();
    browser->executeCommand(HBBrowser::CommandNewTab);
    browser->executeCommand(HBBrowser::CommandNewTab);
    EXPECT_EQ(browser->tabCount(), 3);
    // The tab index is added to CommandSelectTab0, so + 1 selects the second tab. With three tabs,
    // + 7 has no target and leaves the selection alone.
    browser->executeCommand(HBBrowser::CommandSelectTab0 + 1);
    EXPECT_EQ(browser->activeTabIndex(), 1);
    browser->executeCommand(HBBrowser::CommandSelectTab0 + 7);  // no eighth tab
    EXPECT_EQ(browser->activeTabIndex(), 1);
    // The active tab moves from 1 to 2 and stays active. Selecting the next tab from there, the
    // last place, wraps round to 0.
    browser->executeCommand(HBBrowser::CommandMoveTabNext);
    EXPECT_EQ(browser->activeTabIndex(), 2);
    browser->executeCommand(HBBrowser::CommandSelectNextTab);
    EXPECT_EQ(browser->activeTabIndex(), 0);
    browser->executeCommand(HBBrowser::CommandDuplicateTab);
    browser->executeCommand(12345);
    // Neither the duplicate command nor an unknown number adds a tab or fails.
    EXPECT_EQ(browser->tabCount(), 3);
    browser->executeCommand(HBBrowser::CommandCloseWindow);
    EXPECT_EQ(std::static_pointer_cast<CountingWindowController>(browser->windowController())->closed, 1);

    auto made = browser->createNewBrowser();
    const auto controller = std::dynamic_pointer_cast<CountingWindowController>(made->windowController());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->browser(), made);
    EXPECT_EQ(made->tabCount(), 0);
    // An open window keeps its browser; closing it lets the browser go.
    const std::weak_ptr<HBBrowser> weakMade = made;
    made.reset();
    ASSERT_FALSE(weakMade.expired());
    // lock() makes a temporary owner that lasts until the end of this statement, so the browser
    // survives its own closing and is gone by the next line. The controller is still held above,
    // so closing itself must drop its hold on the browser.
    weakMade.lock()->closeWindow();
    EXPECT_TRUE(weakMade.expired());

    const auto contents = TestContents::make("torn");
    const auto strip = browser->createNewStripWithContents(contents);
    EXPECT_EQ(strip->activeTabContents(), contents);
    // The new strip has its contents active, but its window has not been shown; that is left to
    // the caller.
    EXPECT_EQ(std::static_pointer_cast<CountingWindowController>(strip->windowController())->shown, 0);
    // An open window keeps its browser alive, so this one is closed before the test ends.
    strip->closeWindow();
}

}  // namespace
