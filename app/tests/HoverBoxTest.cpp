// The hover view and the clickable box under synthetic pointer events: fill colours and callbacks
// for hover, press, release, double-click and right press, the flags that turn them off, and
// the tracking area kept or replaced.

#include "widgets/ZQHoverViews.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace controls_test;

// Three different colours, so the fill left at the end of a case tells which of them was applied
// last. Qt::transparent equals none of them and stands for a box that no step has coloured.
const QColor kHover(Qt::blue);
const QColor kClick(Qt::red);
const QColor kDefault(Qt::white);

// Records every callback as a short word, so a case compares one string.
struct BoxLog {
    // Each word carries its trailing space, so the expected strings end in one too: Enter then
    // Press gives "enter down ".
    std::string calls;
    // The callbacks capture this, so the log must stay in place for as long as events are sent to
    // the box.
    void attach(ZQBox& box)
    {
        box.moveCallback = [this](bool entered, ZQBox*) { calls += entered ? "enter " : "exit "; };
        box.downCallback = [this](bool pressed, ZQBox*, QMouseEvent*) { calls += pressed ? "down " : "up "; };
        box.doubleCallback = [this](bool, ZQBox*) { calls += "double "; };
        box.rightDownCallback = [this](bool, ZQBox*, QMouseEvent*) { calls += "right "; };
    }
};

enum Step { Enter, Leave, Press, Double, Release, RightPress };

// Only RightPress names a button; the other mouse steps take the default of sendMouse.
void run(ZQBox& box, Step step)
{
    switch (step) {
    case Enter: sendEnter(&box); break;
    case Leave: sendLeave(&box); break;
    case Press: sendMouse(&box, QEvent::MouseButtonPress); break;
    case Double: sendMouse(&box, QEvent::MouseButtonDblClick); break;
    case Release: sendMouse(&box, QEvent::MouseButtonRelease); break;
    case RightPress: sendMouse(&box, QEvent::MouseButtonPress, Qt::RightButton); break;
    }
}

// Each row sends its steps to a fresh box, then compares the whole callback log and the final
// fill. Colours in between are not compared, so a row ends at the step whose fill it is about.
TEST(ZQBoxTest, FillAndCallbacksFollowThePointer)
{
    // The six flags are positional in the table: four permissions, then whether the click and
    // default colours are set at all.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool canHover, canClick, canRightClick, canDoubleClick;
        bool setClick, setDefault;
        std::string calls;
        QColor fill;
    };
    // Double stands for the double-click event alone, so rows spell out Qt's full order: press,
    // release, double-click, release. Where double-clicks are not allowed, that event counts as a
    // second press, hence "down up down up ". In the last row the release keeps the hover colour
    // although a default is set, because no click colour was there to replace.
    const Case cases[] = {
        {"hover in", {Enter}, true, true, true, false, true, true, "enter ", kHover},
        {"hover out", {Enter, Leave}, true, true, true, false, true, true, "enter exit ", kDefault},
        {"press", {Enter, Press}, true, true, true, false, true, true, "enter down ", kClick},
        {"release goes to default while inside", {Enter, Press, Release}, true, true, true, false, true, true,
         "enter down up ", kDefault},
        {"double-click allowed", {Press, Release, Double, Release}, true, true, true, true, true, true,
         "down up double up ", kDefault},
        {"double-click not allowed", {Press, Release, Double, Release}, true, true, true, false, true, true,
         "down up down up ", kDefault},
        {"right press", {RightPress}, true, true, true, false, true, true, "right ", Qt::transparent},
        {"hover off", {Enter, Leave}, false, true, true, false, true, true, "", Qt::transparent},
        {"click off", {Press, Release}, true, false, true, true, true, true, "", Qt::transparent},
        {"right click off", {RightPress}, true, true, false, false, true, true, "", Qt::transparent},
        {"no default keeps the pressed colour", {Press, Release}, true, true, true, false, true, false, "down up ",
         kClick},
        {"no click colour leaves the hover fill", {Enter, Press, Release}, true, true, true, false, false, true,
         "enter down up ", kHover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQBox box;
        box.resize(40, 20);
        box.hoverColor = kHover;
        // The colour is left unset rather than set to transparent, since a missing colour is the
        // state under test.
        if (c.setClick)
            box.clickColor = kClick;
        if (c.setDefault)
            box.defaultColor = kDefault;
        box.canHover = c.canHover;
        box.canClick = c.canClick;
        box.canRightClick = c.canRightClick;
        box.canDoubleClick = c.canDoubleClick;
        BoxLog log;
        log.attach(box);
        for (Step step : c.steps)
            run(box, step);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(box.fillColor(), c.fill);
    }
}

// Sends every kind of step to a box with no callback and no colour. An empty callback that was
// called anyway would throw or crash here, and a fill other than transparent would mean that a
// missing colour was applied.
TEST(ZQBoxTest, UnsetCallbacksAndColoursAreSkipped)
{
    ZQBox box;
    box.resize(40, 20);
    for (Step step : {Enter, Press, Double, Release, RightPress, Leave})
        run(box, step);
    EXPECT_EQ(box.fillColor(), QColor(Qt::transparent));
}

TEST(ZQBoxTest, TrackingAreaIsKeptOnUnchangedBoundsAndReplacedOnResize)
{
    ZQBox box;
    box.resize(40, 20);
    box.updateTrackingAreas();
    ASSERT_TRUE(box.area());
    EXPECT_EQ(box.area()->options, 0x83);
    // The serial tells one area from another: the same number means the area was kept, a new one
    // that it was replaced. Only equality is tested, so the numbering itself is free to change.
    const int first = box.area()->serial;
    box.updateTrackingAreas();
    EXPECT_EQ(box.area()->serial, first);
    box.resize(60, 20);
    box.updateTrackingAreas();  // a hidden widget gets its resize event only when shown
    ASSERT_TRUE(box.area());
    EXPECT_NE(box.area()->serial, first);
    EXPECT_EQ(box.area()->rect, QRect(0, 0, 60, 20));
}

TEST(ZQBoxTest, DefaultsMatchTheOutline)
{
    ZQBox box;
    EXPECT_EQ(box.dottedLineColor, QColor(0x68, 0xAC, 0xF8));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(box.lineDash, (std::vector<qreal>{3, 3, 3}));
    EXPECT_EQ(box.dottedLineRadius, 8);
    EXPECT_FALSE(box.canAutoHidden);
}

TEST(ZQHoverViewTest, ReportsEnterMovesAndExit)
{
    ZQHoverView view;
    view.resize(30, 30);
    std::string calls;
    // The first pass runs without a callback, which is installed only at its end, so the log holds
    // the second pass alone.
    for (int i = 0; i < 2; ++i) {
        sendEnter(&view);
        sendMouse(&view, QEvent::MouseMove);
        sendLeave(&view);
        if (i == 0) {
            EXPECT_EQ(calls, "") << "no callback: nothing reported";
        }
        view.hoverAction = [&calls](ZQHoverView*, ZQHoverAction action) { calls += std::to_string(int(action)); };
    }
    sendMouse(&view, QEvent::MouseMove);
    // Enter, move and exit of the second pass give 1, 2 and 3. The last 2 is the move sent after
    // the loop, reported although the view had already been left.
    EXPECT_EQ(calls, "1232");
    view.updateTrackingAreas();
    const int first = view.area()->serial;
    view.updateTrackingAreas();
    EXPECT_NE(view.area()->serial, first) << "the hover view always replaces its area";
}

TEST(ZQHoverViewTest, ActionsReadFromRawValues)
{
    EXPECT_EQ(ZQHoverActionFromRaw(1), ZQHoverAction::enter);
    EXPECT_EQ(ZQHoverActionFromRaw(3), ZQHoverAction::exit);
    // 0 and 4 lie just outside the valid values and give an empty result instead of an action.
    EXPECT_FALSE(ZQHoverActionFromRaw(0));
    EXPECT_FALSE(ZQHoverActionFromRaw(4));
}

}  // namespace
