#include "TabStripTestSupport.h"

#include "browser/HBBrowserWindow.h"
#include "browser/HBPresentationModeController.h"
#include "members/ZQAccountButton.h"
#include "tabstrip/ZQToolbarRightView.h"
#include "widgets/ZQContainerViews.h"

#include <QCursor>
#include <QTest>

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace striptest;

namespace {

struct WindowFixture {
    WindowFixture() : browser(HBBrowser::browser())
    {
        browser->setWindowController(std::make_shared<PlainWindowController>(browser));
        controller = dynamic_cast<HBBrowserWindowController*>(browser->windowController().get());
        controller->window()->resize(900, 600);
        browser->addHomeTabContents();
        // A hidden window gets its resize events only when shown.
        controller->showWindow();
    }
    ~WindowFixture()
    {
        if (const auto keep = browser)
            keep->closeWindow();
    }
    std::shared_ptr<PromptContents> addPrompting(const QString& title)
    {
        auto contents = PromptContents::make(title);
        browser->addTabContents(contents);
        return contents;
    }
    QStringList titles() const
    {
        QStringList list;
        for (int i = 0; i < browser->tabCount(); ++i)
            list << browser->tabContentsAtIndex(i)->title();
        return list;
    }
    std::shared_ptr<HBBrowser> browser;
    HBBrowserWindowController* controller;
};

// The right view passes each click of its account button on to its delegate, and the home
// tools their clicks; with no delegate they go no further. Only the home view shows the tools.
TEST(BrowserWindowTest, TheStripsRightViewPassesItsClicksToItsDelegate)
{
    struct Recorder : ZQToolbarRightViewDelegate {
        QStringList calls;
        void userInfoButtonAction(QWidget*) override { calls << "user"; }
        void homeRefreshButtonAction(QWidget*) override { calls << "refresh"; }
        void homeUploadButtonAction(QWidget*) override { calls << "upload"; }
        void homeMenuSortAction(QWidget*) override { calls << "sort"; }
        void homeMenuFilterAction(QWidget*) override { calls << "filter"; }
    } recorder;
    ZQToolbarRightView view;
    ASSERT_NE(view.userInfoButton(), nullptr);
    EXPECT_EQ(view.userInfoButton()->parentWidget(), &view);
    EXPECT_FALSE(view.homeToolsShown());
    EXPECT_TRUE(view.homeRightSearchField->isHidden());
    EXPECT_TRUE(view.pdfRightSegmentedBox->isHidden());
    const int narrow = view.width();
    view.setHomeToolsShown(true);
    EXPECT_GT(view.width(), narrow);
    // The clear button comes with the field on the screen, not with a view built hidden.
    EXPECT_FALSE(view.homeRightSearchField->isClearButtonEnabled());
    view.show();
    EXPECT_TRUE(view.homeRightSearchField->isClearButtonEnabled());
    for (QWidget* tool : std::initializer_list<QWidget*>{view.homeRefreshButton, view.homeRightSearchField,
                                                         view.sortPopUpButton, view.filterPopUpButton, view.homeUploadButton})
        EXPECT_FALSE(tool->isHidden());
    // Left to right, the account button last, nothing overlapping.
    const QList<QWidget*> row = {view.homeRefreshButton, view.homeRightSearchField, view.sortPopUpButton,
                                 view.filterPopUpButton, view.homeUploadButton, view.userInfoButton()};
    for (int i = 1; i < row.size(); ++i)
        EXPECT_GT(row.at(i)->geometry().left(), row.at(i - 1)->geometry().right()) << i;
    EXPECT_LE(view.userInfoButton()->geometry().right(), view.width());

    const auto clickAll = [&] {
        emit view.userInfoButton()->clicked();
        view.homeRefreshButton->click();
        view.homeUploadButton->click();
        emit view.sortPopUpButton->activated(1);
        emit view.filterPopUpButton->activated(2);
    };
    clickAll();
    EXPECT_TRUE(recorder.calls.isEmpty());
    view.delete_ = &recorder;
    clickAll();
    EXPECT_EQ(recorder.calls, (QStringList{"user", "refresh", "upload", "sort", "filter"}));
    // It observes nothing, before or after asking.
    view.addNotification();
    EXPECT_FALSE(view.isObserving());
    view.removeNotification();
    EXPECT_FALSE(view.isObserving());
}

TEST(BrowserWindowTest, WindowedLayoutStacksTheStripOverTheContent)
{
    WindowFixture w;
    const int indent = int(HBTabStripController::defaultIndentForControls());
    // The home tab is in front: its right view (its tools and the account button) takes the
    // end of the row.
    ZQToolbarRightView* home = w.controller->homeRightStripView();
    const int right = home->width();
    EXPECT_GT(right, w.controller->rightStripView()->width());
    EXPECT_EQ(w.controller->tabStripView()->geometry(),
              QRect(indent, 0, 900 - indent - right, HBTabStripView::kDefaultHeight));
    EXPECT_EQ(home->geometry(), QRect(900 - right, 0, right, HBTabStripView::kDefaultHeight));
    EXPECT_EQ(w.controller->tabContentArea()->geometry(),
              QRect(0, HBTabStripView::kDefaultHeight, 900, 600 - HBTabStripView::kDefaultHeight));
    EXPECT_EQ(w.controller->floatingBarHeight(), 0);
    // The strip itself starts its tabs at 0: the indent is the strip's own place.
    EXPECT_EQ(w.controller->tabStripController()->indentForControls(), 0);

    w.controller->window()->resize(1000, 400);
    EXPECT_EQ(w.controller->tabStripView()->width(), 1000 - indent - right);
    EXPECT_EQ(w.controller->tabContentArea()->height(), 400 - HBTabStripView::kDefaultHeight);

    // A document tab in front: the narrower right view, the account button alone, and a wider strip.
    w.addPrompting("doc");
    ASSERT_FALSE(w.controller->activeTabContents()->isHome());
    const int documentRight = w.controller->rightStripView()->width();
    EXPECT_EQ(w.controller->tabStripView()->width(), 1000 - indent - documentRight);
    EXPECT_EQ(w.controller->rightStripView()->geometry(),
              QRect(1000 - documentRight, 0, documentRight, HBTabStripView::kDefaultHeight));
    EXPECT_TRUE(w.controller->rightStripView()->isVisible());
    EXPECT_FALSE(home->isVisible());
}

TEST(BrowserWindowTest, FullScreenAndPresentationMode)
{
    WindowFixture w;
    w.controller->showWindow();
    w.controller->setFullscreen(true);
    ASSERT_TRUE(w.controller->isFullscreen());
    // The mouse away from the top, where it would hold the bar.
    QCursor::setPos(w.controller->window()->mapToGlobal(QPoint(200, 300)));
    EXPECT_EQ(w.controller->tabStripView()->x(), 0);
    EXPECT_FALSE(w.controller->tabTearingAllowed());
    EXPECT_FALSE(w.controller->windowMovementAllowed());

    // In full screen the bar starts hidden above the content, which reaches the top.
    w.controller->setPresentationMode(true);
    ASSERT_TRUE(w.controller->inPresentationMode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.controller->floatingBarShownFraction() == 0.0; }, 2000));
    EXPECT_EQ(w.controller->floatingBarHeight(), HBTabStripView::kDefaultHeight);
    const int width = w.controller->browserWindow()->contentView()->width();
    const int height = w.controller->browserWindow()->contentView()->height();
    EXPECT_EQ(w.controller->tabStripView()->geometry().bottom() + 1, 0);
    EXPECT_EQ(w.controller->tabContentArea()->geometry(), QRect(0, 0, width, height));

    // A lock shows the bar after the show delay and a slide.
    int owner = 0;
    w.controller->lockBarVisibilityForOwner(&owner, true, true);
    EXPECT_TRUE(w.controller->presentationModeController()->isShowTimerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.controller->floatingBarShownFraction() == 1.0; }, 2000));
    EXPECT_EQ(w.controller->tabStripView()->y(), 0);
    EXPECT_EQ(w.controller->floatingBarBackingView()->geometry(),
              QRect(0, 0, width, HBTabStripView::kDefaultHeight));

    // Taking the same lock twice needs one release; an unknown owner changes nothing.
    w.controller->lockBarVisibilityForOwner(&owner, true, true);
    int stranger = 0;
    w.controller->releaseBarVisibilityForOwner(&stranger, true, true);
    EXPECT_FALSE(w.controller->presentationModeController()->isHideTimerRunning());
    w.controller->releaseBarVisibilityForOwner(&owner, true, true);
    EXPECT_TRUE(w.controller->presentationModeController()->isHideTimerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.controller->floatingBarShownFraction() == 0.0; }, 2000));

    // Entered from full screen: leaving keeps the window in full screen.
    w.controller->setPresentationMode(false);
    EXPECT_FALSE(w.controller->inPresentationMode());
    EXPECT_TRUE(w.controller->isFullscreen());
    EXPECT_EQ(w.controller->tabStripView()->y(), 0);
}

TEST(BrowserWindowTest, PresentationModeFromAWindowLeavesFullScreenWithIt)
{
    WindowFixture w;
    w.controller->showWindow();
    w.controller->setPresentationMode(true);
    EXPECT_TRUE(w.controller->isFullscreen());
    EXPECT_TRUE(w.controller->inPresentationMode());
    w.controller->setPresentationMode(false);
    EXPECT_FALSE(w.controller->inPresentationMode());
    EXPECT_FALSE(w.controller->isFullscreen());
}

TEST(BrowserWindowTest, ASlideCutShortReversesFromWhereItIs)
{
    WindowFixture w;
    w.controller->showWindow();
    w.controller->setFullscreen(true);
    w.controller->setPresentationMode(true);
    HBPresentationModeController* presentation = w.controller->presentationModeController();
    presentation->changeOverlayToFraction(0, false);
    presentation->changeOverlayToFraction(1, true);
    ASSERT_NE(presentation->currentAnimation(), nullptr);
    // A second request towards the same end changes nothing.
    DropdownAnimation* first = presentation->currentAnimation();
    presentation->changeOverlayToFraction(1, true);
    EXPECT_EQ(presentation->currentAnimation(), first);

    w.controller->setFloatingBarShownFraction(0.5);
    presentation->changeOverlayToFraction(0, true);
    ASSERT_NE(presentation->currentAnimation(), nullptr);
    EXPECT_EQ(presentation->currentAnimation()->startFraction(), 0.5);
    EXPECT_EQ(presentation->currentAnimation()->duration(), 60);
}

TEST(BrowserWindowTest, CloseAllTabsAsksEachDocumentFromTheLast)
{
    WindowFixture w;
    auto a = w.addPrompting("a.pdf");
    auto b = w.addPrompting("b.pdf");
    auto c = w.addPrompting("c.pdf");

    // From the tab menu of one of the tabs.
    HBTabController* menuTab = w.controller->tabStripController()->tabControllerAt(2);
    menuTab->closeAllTabs();
    EXPECT_EQ(c->asked, std::vector<std::string>{"c.pdf"});
    EXPECT_TRUE(b->asked.empty());
    c->answer(true);
    EXPECT_EQ(w.titles(), (QStringList{"", "a.pdf", "b.pdf"}));
    EXPECT_EQ(b->asked, std::vector<std::string>{"b.pdf"});
    // The user cancels the second prompt: the run stops there.
    b->answer(false);
    EXPECT_EQ(w.titles(), (QStringList{"", "a.pdf", "b.pdf"}));
    EXPECT_TRUE(a->asked.empty());

    // Again, and every document agrees: only the home tab stays.
    w.controller->closeAllTabsWithoutHomeThroughPrompts();
    b->answer(true);
    a->answer(true);
    EXPECT_EQ(w.titles(), QStringList{""});
}

TEST(BrowserWindowTest, CloseAllFromAnotherWindowsTabIsNotOurs)
{
    WindowFixture first;
    auto a = first.addPrompting("a.pdf");
    WindowFixture second;
    auto b = second.addPrompting("b.pdf");
    second.controller->tabStripController()->tabControllerAt(1)->closeAllTabs();
    EXPECT_TRUE(a->asked.empty());
    EXPECT_EQ(b->asked, std::vector<std::string>{"b.pdf"});
}

TEST(BrowserWindowTest, ClosingAWindowWithTabsHidesItUntilTheLastTabIsGone)
{
    WindowFixture w;
    w.addPrompting("a.pdf");
    w.controller->showWindow();
    const std::weak_ptr<HBBrowser> weak = w.browser;
    QWidget* window = w.controller->window();
    EXPECT_FALSE(w.controller->windowShouldClose());
    EXPECT_FALSE(window->isVisible());
    // The browser closes the tabs; the empty strip then closes the window for good.
    EXPECT_EQ(w.browser->tabCount(), 0);
    w.browser.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return weak.expired(); }, 2000));
}

TEST(BrowserWindowTest, MergingAWindowMovesItsDocumentsAfterTheAnchor)
{
    WindowFixture target;
    target.addPrompting("t1.pdf");
    WindowFixture other;
    other.addPrompting("o1.pdf");
    other.addPrompting("o2.pdf");
    auto fresh = HBTabContents::create();
    fresh->setIsHome(true);
    fresh->setIsNewTab(true);
    fresh->setTitle("New Tab");
    other.browser->addTabContents(fresh);

    HBTabView* anchor = target.controller->tabStripController()->tabControllerAt(1)->tabView();
    target.controller->appendBrowserWindowController(other.controller, anchor);
    EXPECT_EQ(target.titles(), (QStringList{"", "t1.pdf", "o1.pdf", "o2.pdf", "New Tab"}));
    EXPECT_EQ(other.titles(), QStringList{""});

    // A window whose only tab is its home tab gives nothing.
    WindowFixture homeOnly;
    target.controller->appendBrowserWindowController(homeOnly.controller, nullptr);
    EXPECT_EQ(target.browser->tabCount(), 5);
}

TEST(BrowserWindowTest, MainWindowControllerFollowsTheWindows)
{
    WindowFixture w;
    w.controller->windowDidBecomeMain();
    EXPECT_EQ(HBBrowserWindowController::mainBrowserWindowController(), w.controller);
    EXPECT_EQ(HBBrowserWindowController::browserWindowControllerForView(w.controller->tabStripView()), w.controller);
    w.controller->windowDidResignMain();
    EXPECT_EQ(HBBrowserWindowController::mainBrowserWindowController(), nullptr);
}

}  // namespace
