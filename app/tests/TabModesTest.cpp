// A document tab's read mode, slide show and full screen: leaving a mode gives back exactly the
// panes, layout, scale and page there were, also from another tab and after a relaunch.

#include "DocumentTestSupport.h"
#include "PageViewTestSupport.h"
#include "ShownTabSupport.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "presentation/ZQFullScreenWindow.h"
#include "presentation/ZQPresentationTopViewController.h"
#include "cards/ComponentCColorGroup.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/ZQWindowInteractionState.h"
#include "support/FixtureFolder.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "view/TPDFScrollView.h"

#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using pageviewtest::qs;
using pageviewtest::waitFor;
using Type = ZQPDFSidebarType;

orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

struct Tab : doctest::ShownTab {
    using ShownTab::ShownTab;
    // Width of the splitter's first pane. value(0) gives 0 if the splitter has no panes, where an
    // index would fail.
    int leftWidth() const { return tab->infoContendSplitView()->sizes().value(0); }
    // Sets the flag first and then applies it, the two steps a tab needs to enter read mode.
    void enterReadMode()
    {
        state().setIsPDFReadMode(true);
        tab->openPDFReadMode();
        waitFor(30);
    }
    // Leaves the flag alone, so a test that finds it cleared afterwards knows that
    // exitPDFReadMode() did it.
    void exitReadMode()
    {
        tab->exitPDFReadMode();
        waitFor(200);
    }
};

class TabModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        // These keys live in the shared settings and outlast a tab. One left behind would make a
        // later exit restore panes that the test never opened.
        for (const QString& key : {ZQMainViewController::kReadModeKey, ZQMainViewController::kShowDisplayOnExitKey,
                                   ZQMainViewController::kSideBarOnExitKey, ZQMainViewController::kRightSideOnExitKey,
                                   ZQPDFViewManager::kSidebarTypeKey})
            store().remove(key);
        // Set before a tab is opened: the slide show tests look at geometry no more than 100 ms
        // after a toggle, too soon for a running animation.
        store().setValue(ZQWindowPresentation::kDisableAnimationsKey, true);
    }
    void TearDown() override
    {
        // A test may end while read mode is still stored, and tabs opened by later tests would
        // then start in it.
        store().remove(ZQMainViewController::kReadModeKey);
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    std::unique_ptr<Tab> open(const std::string& name = "modes.pdf", int pages = 6)
    {
        return std::make_unique<Tab>(folder.makePdf(name, pages));
    }
    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
};

TEST_F(TabModesTest, ReadModeRestoresTheLeftPaneItClosed)
{
    struct Case {
        const char* name;
        Type before;
    };
    for (const Case& c : {Case{"thumbnails", Type::thumbnail}, Case{"no pane", Type::none}}) {
        SCOPED_TRACE(c.name);
        auto shown = open(std::string("left-") + c.name + ".pdf");
        if (c.before != Type::none)
            shown->tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(c.before));
        else {
            // Closes the pane explicitly, so that this case does not depend on what a new tab
            // shows by default.
            shown->state().setPdfSideBarType(Type::none);
            shown->tab->toggleCloseLeftSide();
        }
        // Read mode takes the toolbar box to 0. The height is kept here because leaving the mode
        // has to give back the same value.
        const int toolbarHeight = shown->tab->toolbarBoxHeight();
        ASSERT_GT(toolbarHeight, 0);
        shown->enterReadMode();
        EXPECT_TRUE(store().value(ZQMainViewController::kReadModeKey).toBool());
        EXPECT_EQ(shown->leftWidth(), 0);
        EXPECT_EQ(shown->tab->toolbarBoxHeight(), 0);
        EXPECT_EQ(shown->tab->toolbarBox()->height(), 0);
        EXPECT_FALSE(shown->tab->sidebarBox()->isVisible());
        EXPECT_EQ(shown->pages->toolMode(), 4);
        // The pane to reopen is stored only if one was closed: the key exists for thumbnails and
        // is missing for "no pane".
        EXPECT_EQ(store().contains(ZQMainViewController::kSideBarOnExitKey), c.before != Type::none);
        // While reading, the current pane is stored as 0 in both cases. The one to come back to is
        // held under the separate exit key.
        EXPECT_EQ(store().value(ZQPDFViewManager::kSidebarTypeKey).toLongLong(), 0);

        shown->exitReadMode();
        EXPECT_FALSE(store().value(ZQMainViewController::kReadModeKey).toBool());
        EXPECT_FALSE(shown->state().isPDFReadMode());
        EXPECT_EQ(shown->state().pdfSideBarType(), c.before);
        EXPECT_EQ(shown->leftWidth(), c.before == Type::none ? 0 : ZQMainViewController::kSidePaneWidth);
        EXPECT_EQ(store().value(ZQPDFViewManager::kSidebarTypeKey).toLongLong(), int64_t(c.before));
        // The exit key is removed once it has been used, so that a later exit does not open the
        // pane a second time.
        EXPECT_FALSE(store().contains(ZQMainViewController::kSideBarOnExitKey));
        EXPECT_EQ(shown->tab->toolbarBoxHeight(), toolbarHeight);
        EXPECT_TRUE(shown->tab->sidebarBox()->isVisible());
    }
}

TEST_F(TabModesTest, ReadModeRestoresTheDisplayPaneAndTheRightPanel)
{
    auto shown = open();
    // Setting the state does not update the window, so each flag is followed by the call that
    // brings its pane up to date.
    shown->state().setShowDisplayView(true);
    shown->tab->updatePDFDisplaySettingView();
    shown->state().setShowRightSide(true);
    shown->tab->refreshToolbarRightViewInfo();
    waitFor(30);
    shown->enterReadMode();
    EXPECT_FALSE(shown->state().showDisplayView());
    EXPECT_FALSE(shown->state().showRightSide());
    EXPECT_TRUE(store().value(ZQMainViewController::kShowDisplayOnExitKey).toBool());
    EXPECT_EQ(store().value(ZQMainViewController::kRightSideOnExitKey).toString(), QStringLiteral("show"));
    shown->exitReadMode();
    EXPECT_TRUE(shown->state().showDisplayView()) << "the display pane, not the left pane";
    EXPECT_TRUE(shown->state().showRightSide());
    // This reads the value, and a missing key also counts as false. The key for the right panel
    // has to be gone altogether.
    EXPECT_FALSE(store().value(ZQMainViewController::kShowDisplayOnExitKey).toBool());
    EXPECT_FALSE(store().contains(ZQMainViewController::kRightSideOnExitKey));
}

TEST_F(TabModesTest, ReadModeFromTheEditModeSelectsText)
{
    auto shown = open();
    // Goes through the toolbar item instead of the state, so that the edit mode is really entered
    // and read mode has something to leave.
    shown->tab->pdfToolbarController()->selectItem(QStringLiteral("ZQPDFToolbar_Edit_Identifier"));
    waitFor(30);
    ASSERT_EQ(shown->state().toolMode(), ZQPDFToolsMode::edit);
    shown->enterReadMode();
    // The edit tab was clicked again: content editing is left, the pages select text.
    EXPECT_EQ(shown->pages->toolMode(), 4);
    EXPECT_EQ(shown->state().viewToolsType(), ZQPDFViewToolsType::select);
    EXPECT_NE(shown->state().toolMode(), ZQPDFToolsMode::edit);
    EXPECT_FALSE(shown->pages->isEditing());
}

TEST_F(TabModesTest, ReadModeSpansTabsAndLaunches)
{
    auto first = open("first.pdf");
    // The outline is used so that the pane can be recognised later in another tab.
    first->tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(Type::outline));
    first->enterReadMode();
    // A tab opened now (or at the next launch) starts in read mode.
    auto second = open("second.pdf");
    EXPECT_TRUE(second->state().isPDFReadMode());
    EXPECT_EQ(second->tab->toolbarBoxHeight(), 0);
    // Leaving it there restores the first tab's pane in the second.
    second->exitReadMode();
    // The second tab never opened an outline itself. It gets the pane from the shared settings,
    // where the first tab put it on entering read mode.
    EXPECT_EQ(second->state().pdfSideBarType(), Type::outline);
    EXPECT_EQ(second->leftWidth(), ZQMainViewController::kSidePaneWidth);
    auto third = open("third.pdf");
    EXPECT_FALSE(third->state().isPDFReadMode());
}

// --- slide show and full screen ---

ZQFullScreenWindow* fullScreenWindowOf(TPDFListView* pages) { return qobject_cast<ZQFullScreenWindow*>(pages->window()); }

TEST_F(TabModesTest, SlideShowMovesThePageViewUnderTheBarAndLeavingRestoresTheDisplay)
{
    auto shown = open("show.pdf", 8);
    TPDFListView& view = *shown->pages;
    // Automatic scaling, page breaks and the display box are set to the opposite of what the show
    // uses, so a setting that is not restored shows up at the end.
    view.setAutoScales(false);
    view.setScaleFactor(1.7);
    view.setDisplaysAsBook(true);
    view.setDisplaysPageBreaks(true);
    view.setDisplayBox(TPDFDisplayBox(0));
    view.setDisplayViewMode(3);
    view.layoutDocumentView();
    waitFor(60);
    QWidget* home = view.parentWidget();
    // The settings are taken before the show and compared key by key after it.
    const QVariantMap before = shown->tab->currentPDFSettings();

    shown->tab->togglePresentation();
    waitFor(100);
    // The page view itself moves to the full-screen window, so its window() tells where it is. The
    // cast gives null while it sits in an ordinary window.
    ZQFullScreenWindow* full = fullScreenWindowOf(&view);
    ASSERT_TRUE(full);
    EXPECT_EQ(shown->tab->interactionMode(), 2);
    ASSERT_TRUE(shown->tab->presentationTopViewController());
    QWidget* bar = shown->tab->presentationTopViewController()->view();
    // The bar takes the top 42 pixels and the page view the rest: in a window 900 high, the view
    // starts at 42 and is 858 high.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, full->width(), 42));
    EXPECT_EQ(view.geometry(), QRect(0, 42, full->width(), full->height() - 42));
    EXPECT_TRUE(view.autoScales());
    EXPECT_FALSE(view.displaysPageBreaks());
    EXPECT_EQ(int64_t(view.displayBox()), 1);
    EXPECT_EQ(view.documentView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(presentationDrawView(view));
    // A resize keeps exactly the bar's room.
    full->resize(full->width() - 200, full->height() - 100);
    waitFor(30);
    EXPECT_EQ(view.geometry(), QRect(0, 42, full->width(), full->height() - 42));
    EXPECT_EQ(bar->width(), full->width());

    // The page is changed during the show on purpose. The display settings go back to the old
    // ones, but the page reached must stay, as the last check confirms.
    view.goToPageIndex(3, false);
    waitFor(30);
    // The toggle again ends the show.
    shown->tab->togglePresentation();
    waitFor(100);
    EXPECT_EQ(view.parentWidget(), home) << "back in the tab, its layout untouched";
    EXPECT_EQ(shown->tab->interactionMode(), 0);
    EXPECT_FALSE(shown->tab->presentationTopViewController());
    EXPECT_TRUE(shown->window.isVisible());
    const QVariantMap after = shown->tab->currentPDFSettings();
    // Goes by the keys of `before`, so a key that appears only afterwards is not noticed.
    for (const QString& key : before.keys())
        EXPECT_EQ(after.value(key), before.value(key)) << key.toStdString();
    EXPECT_NE(view.documentView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "scrollers come back";
    EXPECT_NE(view.documentView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The saved setup is emptied once it has been applied, so the next show stores a new one.
    EXPECT_TRUE(shown->tab->savedNormalSetup().isEmpty());
    EXPECT_EQ(view.currentPageIndex(), 3);
}

TEST_F(TabModesTest, AutoScaleComesBackAfterTheShow)
{
    auto shown = open("auto.pdf", 3);
    TPDFListView& view = *shown->pages;
    view.setAutoScales(true);
    shown->tab->togglePresentation();
    waitFor(80);
    ASSERT_TRUE(fullScreenWindowOf(&view));
    // The show itself is now taken off automatic scaling and set to 3. Leaving it has to bring
    // back the value from before the show, not the last one used.
    view.setAutoScales(false);
    view.setScaleFactor(3);
    shown->tab->exitFullScreen();
    waitFor(80);
    EXPECT_TRUE(view.autoScales());
    EXPECT_FALSE(fullScreenWindowOf(&view));
}

TEST_F(TabModesTest, TheTopBarDrivesThePen)
{
    auto shown = open("pen.pdf", 3);
    TPDFListView& view = *shown->pages;
    shown->tab->togglePresentation();
    waitFor(80);
    ASSERT_TRUE(presentationDrawView(view));
    shown->tab->presentationTopViewUndo();  // nothing drawn: nothing happens
    // The first colour switches the pen on and the second changes it without switching it off. The
    // pointer ends it, and an empty colour must not switch it on again.
    shown->tab->presentationTopViewDrawColor(QColor(Qt::red));
    EXPECT_TRUE(isEnterPresentationDrawMode(view));
    shown->tab->presentationTopViewDrawColor(QColor(Qt::blue));
    EXPECT_TRUE(isEnterPresentationDrawMode(view));
    shown->tab->presentationTopViewType(true);
    EXPECT_FALSE(isEnterPresentationDrawMode(view));
    shown->tab->presentationTopViewDrawColor(std::nullopt);
    EXPECT_FALSE(isEnterPresentationDrawMode(view));
    // The bar's exit ends the show.
    shown->tab->presentationTopViewExit();
    waitFor(80);
    EXPECT_FALSE(fullScreenWindowOf(&view));
    EXPECT_EQ(shown->tab->interactionMode(), 0);
}

TEST_F(TabModesTest, TheSlideShowMenuChoosesPointerOrPenAsTheBarShowsAndEndsTheShow)
{
    auto shown = open("menu.pdf", 3);
    TPDFListView& view = *shown->pages;
    shown->tab->togglePresentation();
    waitFor(80);
    ZQPresentationTopViewController* bar = shown->tab->presentationTopViewController();
    // The checks below use the bar, its button and the draw view without testing them again, so
    // the test stops here if one is missing.
    ASSERT_TRUE(bar && bar->typeButton && presentationDrawView(view));
    // Fetches the menu rows anew on each call, finds the row by its identifier and passes it to
    // the callback that handles a selection. A missing row counts as a failure, so a renamed
    // identifier cannot go unnoticed.
    const auto choose = [&](const char* key) {
        const auto items = shown->tab->presentationMenuItems().first;
        for (const auto& item : items)
            if (item && item->identifier == ZQMainViewController::kMenuPrefix + key) {
                shown->tab->componentGroupDidSelectWithGroup(nullptr, item);
                return;
            }
        ADD_FAILURE() << key;
    };
    // Read before the pen is first chosen: choosing the pen from the menu has to leave the bar
    // showing this colour.
    const QColor pen = presentationDrawView(view)->renderColor();
    // Each row leaves the bar showing what was chosen, also when it is chosen twice.
    for (const char* key : {"Presentation_Brush", "Presentation_Brush", "Presentation_LaserPoint", "Presentation_LaserPoint"}) {
        SCOPED_TRACE(key);
        choose(key);
        // The view compares the text; comparing the two char pointers would compare addresses.
        const bool penChosen = QByteArrayView(key) == "Presentation_Brush";
        EXPECT_EQ(isEnterPresentationDrawMode(view), penChosen);
        // The bar's selection is the opposite of the pen: true for the pointer, false while
        // drawing. A row that toggled would fail on its second turn.
        EXPECT_EQ(bar->isSelectionPre(), !penChosen);
        if (penChosen) {
            EXPECT_EQ(bar->colorGroup->currentColor, std::optional<QColor>(pen));
        }
    }
    choose("Presentation_Exit");
    waitFor(80);
    EXPECT_FALSE(fullScreenWindowOf(&view));
    EXPECT_EQ(shown->tab->interactionMode(), 0);
}

TEST_F(TabModesTest, FullScreenFillsTheWindowWithoutABar)
{
    auto shown = open("full.pdf", 2);
    // The window's mode is set by hand and the provider called directly with a plain widget, so no
    // real full-screen window is opened.
    ZQWindowInteractionState::setInteractionMode(&shown->window, ZQInteractionMode::fullScreen);
    QWidget full;
    full.resize(900, 700);
    EXPECT_EQ(shown->tab->providerContentViewWithFullScreenWindow(&full, 0), shown->tab->view());
    EXPECT_EQ(shown->pages->parentWidget(), &full);
    // With no bar the view starts at the top and fills the full 900 × 700, where a slide show
    // would leave out 42 pixels.
    EXPECT_EQ(shown->pages->geometry(), QRect(0, 0, 900, 700));
    EXPECT_FALSE(shown->tab->presentationTopViewController());
    EXPECT_FALSE(presentationDrawView(*shown->pages));
    EXPECT_TRUE(shown->tab->canEnterFullscreen());
    // `full` is declared after `shown` and so destroyed first. The page view has to be out of it
    // by then, or it would be deleted as its child.
    shown->tab->exitFullscreenMode();
    EXPECT_NE(shown->pages->parentWidget(), &full);
    ZQWindowInteractionState::setInteractionMode(&shown->window, ZQInteractionMode::normal);
}

TEST_F(TabModesTest, ALockedDocumentStartsNoShow)
{
    const auto locked = folder.encrypt(folder.makePdf("plain.pdf"), "locked.pdf", "user", "owner", 256, {});
    ZQMainViewController tab;
    tab.setDocument(TPDFDocument::createWithURL(qs(locked)));
    // attach() gives no page view while the document is locked, so the calls below meet a tab
    // without one.
    EXPECT_FALSE(ZQDocumentPageView::attach(tab));
    EXPECT_FALSE(tab.canEnterPresentation());
    EXPECT_FALSE(tab.canEnterFullscreen());
    // Has to return quietly although there is nothing to show.
    tab.togglePresentation();
    // Switching already: no full screen either.
    auto shown = open("switching.pdf", 1);
    EXPECT_TRUE(shown->tab->canEnterPresentation());
    // The same tab could enter a moment ago, so the refusal comes from the switching flag alone.
    shown->tab->setSwitchingFullScreen(true);
    EXPECT_FALSE(shown->tab->canEnterFullscreen());
}

}  // namespace
