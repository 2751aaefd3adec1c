/*
 * Checks that controllers and plain views answer interaction-mode questions on behalf of the
 * window they belong to. The parameterised test stores a mode and a switching flag on a document
 * window through ZQWindowInteractionState, then puts the same four questions to a window
 * controller, a view controller and a bare view, placed on that window or on one it owns. The
 * three must agree. The remaining tests cover askers without a window, the link from an owned
 * window to its owner, and the conversion of stored integers to modes.
 */
#include "shell/ZQInteractionModeProtocol.h"
#include "shell/ZQWindowInteractionState.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers for a window fixed at construction, which it does not own. Null stands for a controller
// that has no window yet.
class WindowController : public ZQInteractionModeProtocol {
public:
    explicit WindowController(QWidget* window) : m_window(window) {}

protected:
    QWidget* interactionTargetWindow() const override { return m_window; }

private:
    QWidget* m_window;
};

// Makes its view on first use, as a view controller loads its view.
class ViewController : public ZQInteractionModeProtocol {
public:
    explicit ViewController(QWidget* container) : m_container(container) {}
    QWidget* view() const
    {
        if (!m_view) {
            // Counts views made and not calls to view(), so it stays at 1 however many questions
            // are asked.
            ++loads;
            // With a container the view is its child and Qt deletes it along with the container.
            // Without one, m_owned has to take it, or it would leak; giving both cases to m_owned
            // would leave two owners for one widget.
            m_view = m_container ? new QWidget(m_container) : new QWidget;
            if (!m_container)
                m_owned.reset(m_view);
        }
        return m_view;
    }
    mutable int loads = 0;

protected:
    // Looks the window up through view(), so a mode question makes the view if there is none yet.
    // The tests rely on this when they check loads.
    QWidget* interactionTargetWindow() const override { return windowOfView(view()); }

private:
    QWidget* m_container;
    mutable QWidget* m_view = nullptr;
    mutable std::unique_ptr<QWidget> m_owned;
};

struct Answers {
    ZQInteractionMode mode;
    bool switching;
    bool canEnter;
    bool canExit;
};

struct ModeCase {
    const char* name;
    ZQInteractionMode documentMode;
    bool switching;
    // Asked from a presentation or full-screen window of its own, owned by the document window.
    bool fromOwnedWindow;
    Answers expected;
};

class InteractionModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(InteractionModeTest, ControllersAndViewsAnswerForTheirWindow)
{
    const ModeCase& c = GetParam();
    QWidget document;
    ZQWindowInteractionState::setInteractionMode(&document, c.documentMode);
    ZQWindowInteractionState::setSwitchingFullScreen(&document, c.switching);
    QWidget owned;
    QWidget* asked = &document;
    if (c.fromOwnedWindow) {
        // Nothing is stored on the owned window itself, so the right answers can come only through
        // this link to the document window.
        ASSERT_TRUE(ZQWindowInteractionState::setInteractionParent(&owned, &document));
        asked = &owned;
    }
    // A child of the asked window, which deletes it.
    QWidget* view = new QWidget(asked);
    WindowController windowController(asked);
    ViewController viewController(asked);

    const auto check = [&](const char* who, ZQInteractionMode mode, bool switching, bool canEnter, bool canExit) {
        EXPECT_EQ(mode, c.expected.mode) << who;
        EXPECT_EQ(switching, c.expected.switching) << who;
        EXPECT_EQ(canEnter, c.expected.canEnter) << who;
        EXPECT_EQ(canExit, c.expected.canExit) << who;
    };
    check("window controller", windowController.interactionMode(), windowController.isSwitchingFullScreen(),
          windowController.canEnterPresentation(), windowController.canExitPresentation());
    check("view controller", viewController.interactionMode(), viewController.isSwitchingFullScreen(),
          viewController.canEnterPresentation(), viewController.canExitPresentation());
    check("view", ZQInteractionModeProtocol::viewInteractionMode(view),
          ZQInteractionModeProtocol::viewIsSwitchingFullScreen(view),
          ZQInteractionModeProtocol::viewCanEnterPresentation(view),
          ZQInteractionModeProtocol::viewCanExitPresentation(view));
    // Four questions went to the view controller, yet the view was made a single time.
    EXPECT_EQ(viewController.loads, 1);
}

using M = ZQInteractionMode;
// In these rows entering is allowed when the mode is not presentation and no switch is under way,
// and leaving when the mode is presentation and no switch is under way. FullScreen may enter, for
// instance, while SwitchingFullScreen differs just in its flag and may do neither. The last two
// rows ask from an owned window and expect the document's values.
INSTANTIATE_TEST_SUITE_P(
    Modes, InteractionModeTest,
    ::testing::Values(ModeCase{"Normal", M::normal, false, false, {M::normal, false, true, false}},
                      ModeCase{"FullScreen", M::fullScreen, false, false, {M::fullScreen, false, true, false}},
                      ModeCase{"Presentation", M::presentation, false, false, {M::presentation, false, false, true}},
                      ModeCase{"SwitchingFullScreen", M::fullScreen, true, false, {M::fullScreen, true, false, false}},
                      ModeCase{"PresentationWhileSwitching", M::presentation, true, false,
                               {M::presentation, true, false, false}},
                      ModeCase{"PresentationWindowOfDocument", M::presentation, false, true,
                               {M::presentation, false, false, true}},
                      ModeCase{"FullScreenWindowOfSwitchingDocument", M::fullScreenWindow, true, true,
                               {M::fullScreenWindow, true, false, false}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(InteractionModeTest, NoWindowMeansNormalAndNo)
{
    // In Qt a widget without a parent is its own window(). If it counted as a window here, its
    // normal mode would let it enter presentation, as in the Normal row above; the expected false
    // shows that it does not count.
    QWidget looseView;  // never placed in a window nor shown
    WindowController noWindow(nullptr);
    ViewController unplaced(nullptr);
    EXPECT_EQ(ZQInteractionModeProtocol::viewInteractionMode(&looseView), M::normal);
    EXPECT_FALSE(ZQInteractionModeProtocol::viewCanEnterPresentation(&looseView));
    EXPECT_FALSE(ZQInteractionModeProtocol::viewCanExitPresentation(&looseView));
    EXPECT_FALSE(ZQInteractionModeProtocol::viewIsSwitchingFullScreen(&looseView));
    // The casts give the list one element type, as the two controllers are of different classes.
    for (const ZQInteractionModeProtocol* asked : {static_cast<const ZQInteractionModeProtocol*>(&noWindow),
                                                   static_cast<const ZQInteractionModeProtocol*>(&unplaced)}) {
        EXPECT_EQ(asked->interactionMode(), M::normal);
        EXPECT_FALSE(asked->isSwitchingFullScreen());
        EXPECT_FALSE(asked->canEnterPresentation());
        EXPECT_FALSE(asked->canExitPresentation());
    }
    // The question went through the controller's view, which it loaded for it.
    EXPECT_EQ(unplaced.loads, 1);
}

TEST(InteractionModeTest, ModeFollowsTheOwnerAndStoredIntegersOutsideTheModesReadNormal)
{
    QWidget document;
    QWidget presentation;
    ASSERT_TRUE(ZQWindowInteractionState::setInteractionParent(&presentation, &document));
    // Setting the mode on the owned window passes it on to its owner.
    ZQWindowInteractionState::setInteractionMode(&presentation, M::presentation);
    EXPECT_EQ(ZQWindowInteractionState::interactionMode(&document), M::presentation);
    // An owner chain never loops.
    EXPECT_FALSE(ZQWindowInteractionState::setInteractionParent(&document, &presentation));
    // A window cannot own itself either, which is the shortest possible loop.
    EXPECT_FALSE(ZQWindowInteractionState::setInteractionParent(&document, &document));

    // 3 still maps to a mode. 4, just past it, and -1 fall back to normal and are not cast to a
    // value outside the enum.
    EXPECT_EQ(interactionModeFromInteger(3), M::fullScreenWindow);
    EXPECT_EQ(interactionModeFromInteger(4), M::normal);
    EXPECT_EQ(interactionModeFromInteger(-1), M::normal);
    EXPECT_TRUE(isFullScreenMode(M::fullScreen));
    EXPECT_TRUE(isFullScreenMode(M::fullScreenWindow));
    EXPECT_FALSE(isFullScreenMode(M::presentation));
}

}  // namespace
