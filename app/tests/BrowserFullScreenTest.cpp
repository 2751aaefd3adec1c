// The browser window's full screen and slide show: which way it may go in each state, and that
// leaving gives the page view back to the browser window as it was.

#include "MenuTestSupport.h"

#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "presentation/ZQFullScreenWindow.h"
#include "shell/ZQWindowInteractionState.h"

#include <QApplication>

using namespace doctest;

namespace {

// A real browser window with its home tab, the app delegate at the end of the menus.
class BrowserFullScreenTest : public MenuShellTest {
protected:
    // The beep is replaced by a counter, so a test can tell a refused step from one that silently
    // does nothing. The base set-up runs first, and TearDown undoes these steps in reverse order.
    void SetUp() override
    {
        MenuShellTest::SetUp();
        // With animations off, leaving the slide show is complete when the call returns, and the
        // tests check the result without waiting. The value goes into the shared standard store,
        // so TearDown has to remove it again.
        orlo::SettingsStore::standard().setValue(ZQWindowPresentation::kDisableAnimationsKey, true);
        ZQBrowserWindowController::setBeeper([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The counter's lambda captures this fixture. The empty function replaces it before the
        // fixture dies; otherwise a later beep would write to a destroyed object.
        ZQBrowserWindowController::setBeeper({});
        orlo::SettingsStore::standard().remove(ZQWindowPresentation::kDisableAnimationsKey);
        MenuShellTest::TearDown();
    }

    // A document tab with its pages shown, active in the window.
    ZQMainViewController& openShown(const std::string& name, int pages = 3)
    {
        document = open(makePdf(name, pages));
        EXPECT_TRUE(document);
        delegate.showPages(document);
        ZQMainViewController& tab = *document->mainViewControllerObject();
        // The list view and its document need not be there when showPages returns, and the tests
        // use listView() without a null check. This is an EXPECT because a gtest ASSERT cannot
        // stand in a function that returns a value, so a timeout is recorded and the code runs on.
        EXPECT_TRUE(waitUntil([&] { return tab.listView() && tab.listView()->document(); }, 10000));
        EXPECT_EQ(window->activeMainViewController(), &tab);
        return tab;
    }
    QWidget* browserWindow() const { return window->window(); }

    // Held by the fixture rather than by openShown, so the document is still referenced while a
    // test works with the returned tab.
    std::shared_ptr<ZQMainDocument> document;
    int beeps = 0;
};

// Mode and switching flag are written straight into the window's state and no window really
// changes, so only the four decisions are tested.
TEST_F(BrowserFullScreenTest, EachStateAllowsOnlyItsWaysInAndOut)
{
    openShown("states.pdf");
    struct Case {
        const char* name;
        ZQInteractionMode mode;
        bool switching;
        bool canEnterFullscreen, canEnterPresentation, canExitFullscreen, canExitPresentation;
    };
    using M = ZQInteractionMode;
    // The last four columns are the expected answers. In a slide show the way to full screen is
    // open and only the presentation can be left; in either kind of full screen it is the other
    // way round. While a switch is running all four are false, whatever the mode.
    const Case cases[] = {
        {"normal", M::normal, false, true, true, false, false},
        {"platform full screen", M::fullScreen, false, false, true, true, false},
        {"slide show", M::presentation, false, true, false, false, true},
        {"own full-screen window", M::fullScreenWindow, false, false, true, true, false},
        {"normal, switching", M::normal, true, false, false, false, false},
        {"slide show, switching", M::presentation, true, false, false, false, false},
        {"full screen, switching", M::fullScreen, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set for each row, so no row depends on what the one before it left
        // behind.
        ZQWindowInteractionState::setInteractionMode(browserWindow(), c.mode);
        ZQWindowInteractionState::setSwitchingFullScreen(browserWindow(), c.switching);
        EXPECT_EQ(window->canEnterFullscreen(), c.canEnterFullscreen);
        EXPECT_EQ(window->canEnterPresentation(), c.canEnterPresentation);
        EXPECT_EQ(window->canExitFullscreen(), c.canExitFullscreen);
        EXPECT_EQ(window->canExitPresentation(), c.canExitPresentation);
    }
    // The state was set by hand with no matching window behind it, so it is put back to normal
    // before the fixture takes the window down.
    ZQWindowInteractionState::setSwitchingFullScreen(browserWindow(), false);
    ZQWindowInteractionState::setInteractionMode(browserWindow(), M::normal);
}

TEST_F(BrowserFullScreenTest, TheTabDecidesAndTheHomeTabAllows)
{
    // A locked document can show neither; the home tab has no pages to stop it.
    const auto locked = fixtures.encrypt(fixtures.makePdf("plain.pdf"), "locked.pdf", "user", "owner", 256, {});
    prompts->choices = {};
    const auto lockedDocument = open(QString::fromStdString(locked.string()));
    ASSERT_TRUE(lockedDocument);
    // Without an active tab controller both answers would be true, as the home tab shows below.
    // This makes sure that the refusals come from the document's tab.
    ASSERT_TRUE(window->activeMainViewController());
    EXPECT_FALSE(window->canEnterPresentation());
    EXPECT_FALSE(window->canEnterFullscreen());

    window->browser()->selectTabContentsAtIndex(0, true);
    ASSERT_FALSE(window->activeMainViewController());
    EXPECT_TRUE(window->canEnterPresentation());
    EXPECT_TRUE(window->canEnterFullscreen());
}

TEST_F(BrowserFullScreenTest, LeavingTheSlideShowGivesThePageViewBackFocusedAndOutOfItsPenMode)
{
    ZQMainViewController& tab = openShown("show.pdf", 5);
    TPDFListView* pages = tab.listView();
    // The show moves the page view itself into another window instead of making a second view. The
    // parent is remembered here to check that the view returns to exactly this place.
    QWidget* home = pages->parentWidget();
    // Page index 3 of 0 to 4 differs from the first page, so a view that lost its position on the
    // way would be noticed.
    pages->goToPageIndex(3, false);

    tab.togglePresentation();
    // The cast gives null as long as the view still sits in the browser window, so the wait ends
    // once the view has moved.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ZQFullScreenWindow*>(pages->window()); }, 5000));
    // A QPointer becomes null when its object is destroyed, which is how the end of the show's
    // window is detected below.
    const QPointer<ZQFullScreenWindow> full = qobject_cast<ZQFullScreenWindow*>(pages->window());
    EXPECT_EQ(window->interactionWindow(), full.data()) << "the show's window is the controller's";
    EXPECT_EQ(window->interactionMode(), ZQInteractionMode::presentation);
    EXPECT_FALSE(browserWindow()->isVisible());
    // Switched on by hand, so that leaving the show has a pen mode to end.
    enterPresentationDrawMode(*pages);
    ASSERT_TRUE(isEnterPresentationDrawMode(*pages));

    // Escape's road: the tab leaves through the browser window.
    tab.exitFullScreen();
    // There is no wait before these checks: mode, parent and visibility must be right as soon as
    // exitFullScreen returns. Only the window's deletion and the keyboard focus may come later.
    EXPECT_EQ(window->interactionMode(), ZQInteractionMode::normal);
    EXPECT_FALSE(window->isSwitchingFullScreen());
    EXPECT_EQ(window->interactionWindow(), browserWindow());
    EXPECT_EQ(pages->parentWidget(), home);
    EXPECT_EQ(pages->window(), browserWindow());
    EXPECT_TRUE(pages->isVisible());
    EXPECT_FALSE(isEnterPresentationDrawMode(*pages));
    EXPECT_FALSE(tab.presentationTopViewController());
    EXPECT_TRUE(browserWindow()->isVisible());
    EXPECT_EQ(pages->currentPageIndex(), 3);
    EXPECT_EQ(beeps, 0);
    // Qt holds back a deleteLater while a nested event loop runs, so the deferred deletions are
    // sent explicitly on each pass; otherwise the wait could time out with the window still alive.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !full;
    }, 5000)) << "the show's window goes";
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == pages; }, 5000));

    // And the show starts again from the browser window.
    tab.togglePresentation();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ZQFullScreenWindow*>(pages->window()); }, 5000));
    tab.exitFullScreen();
    EXPECT_EQ(pages->parentWidget(), home);
}

TEST_F(BrowserFullScreenTest, PlatformFullScreenIsOnlyToggledOff)
{
    ZQMainViewController& tab = openShown("full.pdf");
    TPDFListView* pages = tab.listView();
    QWidget* home = pages->parentWidget();
    // The widget is put into full screen directly, not through the controller, so the controller
    // has to notice the change and set its mode itself. The platform may do this late, hence the
    // wait.
    browserWindow()->showFullScreen();
    ASSERT_TRUE(waitUntil([&] { return window->interactionMode() == ZQInteractionMode::fullScreen; }, 5000));
    // The hook can be unset, so it is tested before it is called.
    ASSERT_TRUE(tab.keyHooks().isWindowFullScreen);
    EXPECT_TRUE(tab.keyHooks().isWindowFullScreen());

    window->exitFullscreen();
    EXPECT_TRUE(waitUntil([&] { return !browserWindow()->isFullScreen(); }, 5000));
    EXPECT_EQ(window->interactionMode(), ZQInteractionMode::normal);
    EXPECT_FALSE(tab.keyHooks().isWindowFullScreen());
    EXPECT_EQ(pages->parentWidget(), home) << "the view is not moved";
    EXPECT_EQ(beeps, 0);
}

TEST_F(BrowserFullScreenTest, ASlideShowAskedForInFullScreenStartsOnceTheWindowLeftIt)
{
    ZQMainViewController& tab = openShown("fromfull.pdf");
    browserWindow()->showFullScreen();
    ASSERT_TRUE(waitUntil([&] { return window->interactionMode() == ZQInteractionMode::fullScreen; }, 5000));

    // Two steps follow from this one call: the window leaves platform full screen, and then the
    // show begins. The mode is therefore waited for, not checked at once.
    tab.togglePresentation();
    EXPECT_TRUE(waitUntil([&] { return window->interactionMode() == ZQInteractionMode::presentation; }, 5000));
    EXPECT_FALSE(browserWindow()->isFullScreen());
    EXPECT_TRUE(qobject_cast<ZQFullScreenWindow*>(tab.listView()->window()));
    // The mode is presentation here, so exitFullscreen ends a slide show too, not just platform
    // full screen.
    window->exitFullscreen();
    EXPECT_EQ(window->interactionMode(), ZQInteractionMode::normal);
}

TEST_F(BrowserFullScreenTest, StepsWithoutADocumentOrAFullScreenWindowBeep)
{
    // The home tab's show has no page view to hand back: the mode still returns to normal.
    ASSERT_TRUE(window->enterPresentation());
    ASSERT_TRUE(qobject_cast<ZQFullScreenWindow*>(window->interactionWindow()));
    EXPECT_FALSE(window->enterPresentation()) << "not twice";
    window->exitFullscreen();
    // The one beep comes from leaving without a page view to hand back. It must not stop the rest
    // of the way out, which the next three checks follow.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window->interactionMode(), ZQInteractionMode::normal);
    EXPECT_EQ(window->interactionWindow(), browserWindow());
    EXPECT_TRUE(browserWindow()->isVisible());

    // Outside a full-screen window both fades only beep; nothing to leave does nothing.
    window->exitFullscreen();
    // Already in normal mode, the call returns without a beep, so the count stays at 1.
    EXPECT_EQ(beeps, 1);
    QWidget stray;
    window->fadeOutFullScreenView(&stray);
    window->fadeOutFullScreenWindow();
    // One beep from the show plus one for each of the two fades makes 3.
    EXPECT_EQ(beeps, 3);
}

}  // namespace
