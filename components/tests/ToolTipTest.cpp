/*
 * Tests the tooltip bubble at three depths: the resolved style and size of a record, the static
 * geometry helpers for placement and arrows, and the life of a bubble attached to a view. The
 * fixture loads a small theme first, and a record handed to a bubble gets its style from it.
 * Hovering a view arms a delayed show, so those tests run the event loop before they look for the
 * bubble, whereas hiding is checked at once. The last test covers a help icon, where a click both
 * runs the action and shows the bubble.
 */
#include "ComponentTestSupport.h"

#include "base/ComponentToolTip.h"
#include "base/ComponentToolTipsHelp.h"

using namespace theme;

namespace {

// The numbers reappear in the expectations: 8 as the side padding, 4 as the corner radius and as
// the vertical padding of a bubble without information text.
QJsonObject tooltipTheme()
{
    return app({
        lightDark("1. Global Colors",
                  {color("colorBg/spotlight", rgba(29, 33, 41, 1)), color("colorText/white1", rgba(255, 255, 255, 1))},
                  {}),
        single("2. Global Size", {value("radius/xs", 4), value("spacing/s-1", 8), value("spacing/xs-2", 4)}),
        single("Typography", {value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography"),
                              value("mac/body-s-medium", font(12, "Inter", "Medium"), "typography")}),
    });
}

class ToolTip : public ::testing::Test {
protected:
    void SetUp() override { files.load(tooltipTheme()); }
    ThemeFixture files;
};

TEST_F(ToolTip, StyleAndSizeOfASimpleBubble)
{
    ComponentToolTip bubble;
    bubble.setProperties(std::make_shared<ComponentTooltipProperty>(ComponentPositionType::bottomCenter, "Rotate",
                                                                    std::nullopt, 304));
    const TooltipPropertyInfo& info = *bubble.properties()->propertyInfo;
    EXPECT_EQ(info.color_nor, QColor(29, 33, 41));
    EXPECT_EQ(info.borderWidth, 0);
    EXPECT_EQ(info.cornerRadius, 4);
    EXPECT_EQ(info.layout_paddingLeft, 8);
    EXPECT_EQ(info.layout_paddingTop, 4);
    const QSizeF title = ComponentLibrary::sizeOfString("Rotate", *info.subTextFont, 304, 0, 0);
    // 16 is the left and right padding of 8 each.
    EXPECT_DOUBLE_EQ(info.viewWidth, title.width() + 16);
    // Two vertical paddings of 4 make the 8; the 6 is the strip the arrow takes below the body.
    EXPECT_DOUBLE_EQ(info.viewHeight, title.height() + 8 + 6);
    // Centred across; the body keeps the arrow strip below it.
    EXPECT_NEAR(bubble.titleRect().center().x(), bubble.width() / 2.0, 0.01);
    EXPECT_EQ(bubble.bodyRect().bottom(), bubble.height() - 6);
}

TEST_F(ToolTip, ABubbleWithInformationTextIsAlways304Wide)
{
    // An arrow on a side adds its 6 to the width, so leftCenter gives 304 + 16 + 6 = 326 where
    // bottomCenter gives 320. An empty information text still counts as present for the width, but
    // not for the larger top padding.
    struct Case {
        ComponentPositionType arrow;
        const char* info;
        qreal width;
        qreal paddingTop;
    } cases[] = {
        {ComponentPositionType::bottomCenter, "More", 304 + 16, 8},
        {ComponentPositionType::leftCenter, "More", 304 + 16 + 6, 8},
        {ComponentPositionType::topLeft, "", 304 + 16, 4},  // present but empty: simple paddings
    };
    for (const Case& c : cases) {
        ComponentToolTip bubble;
        // The 50 is passed to show that it has no effect on the width once information text is
        // present.
        bubble.setProperties(std::make_shared<ComponentTooltipProperty>(c.arrow, "Title", QString(c.info), 50));
        EXPECT_DOUBLE_EQ(bubble.properties()->propertyInfo->viewWidth, c.width) << c.info;
        EXPECT_EQ(bubble.properties()->propertyInfo->layout_paddingTop, c.paddingTop);
    }
}

TEST_F(ToolTip, PlacementKeepsTheBubbleOnTheScreen)
{
    const QRectF frame(0, 0, 1920, 1080);
    // At x 1850 a bubble 200 wide would end at 2050, past the right edge at 1920. It moves to
    // 1715, so it ends at 1915 and leaves a gap of 5.
    EXPECT_EQ(ComponentToolTip::placedX(1850, 200, frame, frame), 1715);
    EXPECT_EQ(ComponentToolTip::placedX(-20, 100, frame, QRectF(0, 0, 1920, 1080)), 10);
    // The second rectangle starts at 70, as with a panel on the left, and that edge decides: 30
    // becomes 70 + 4. The case before has its edge at 0 and leaves a gap of 10.
    EXPECT_EQ(ComponentToolTip::placedX(30, 100, frame, QRectF(70, 0, 1850, 1080)), 74);
    // A bubble that already fits yields no value, which tells the caller to keep its own x.
    EXPECT_FALSE(ComponentToolTip::placedX(500, 100, frame, frame));
    EXPECT_FALSE(componentPositionTypeFromRaw(13));
}

TEST_F(ToolTip, ArrowsSitOnTheirEdge)
{
    // y-up, in a 100 x 40 bubble.
    const QPolygonF bottom = ComponentToolTip::arrowTriangle(ComponentPositionType::bottomCenter, 100, 40, 0);
    // The base is 12 wide around the centre, 50 - 6 to 50 + 6, and the tip is the third point, 6
    // further out on the bubble's edge.
    EXPECT_EQ(bottom, QPolygonF({{44, 6}, {56, 6}, {50, 0}}));
    const QPolygonF top = ComponentToolTip::arrowTriangle(ComponentPositionType::topLeft, 100, 40, 0);
    // With y pointing up, the top edge is at 40, so the base lies at 34. The tip sits 25 in from
    // the left.
    EXPECT_EQ(top, QPolygonF({{19, 34}, {31, 34}, {25, 40}}));
    const QPolygonF left = ComponentToolTip::arrowTriangle(ComponentPositionType::leftTop, 100, 40, 0);
    EXPECT_EQ(left, QPolygonF({{6, 24}, {6, 36}, {0, 30}}));
    // The offset counts from the centre, so the tip lands at 50 + 20 = 70.
    const QPolygonF shifted = ComponentToolTip::arrowTriangle(ComponentPositionType::bottomOffset, 100, 40, 20);
    EXPECT_EQ(shifted.last(), QPointF(70, 0));
}

TEST_F(ToolTip, HoverShowsTheBubbleAfterTheDelayCentredAboveTheView)
{
    QWidget window;
    window.resize(400, 300);
    auto* view = new ComponentBaseXibView(&window);
    view->setGeometry(150, 200, 60, 24);
    window.show();
    view->setToolTip(QString("Zoom in"));

    hover(view);
    // Entering only arms the timer; the bubble object does not exist until the delay has run out.
    EXPECT_TRUE(view->hasPendingToolTip());
    EXPECT_EQ(view->toolTipView(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->toolTipView() && view->toolTipView()->isInViewHierarchy(); }, 1000));
    const QWidget* bubbleWindow = view->toolTipView()->infoWindow();
    const QPoint viewTop = view->mapToGlobal(QPoint(0, 0));
    // QRect::bottom() is y + height - 1, so adding 1 gives the first row below the bubble, which
    // must be the view's top row.
    EXPECT_EQ(bubbleWindow->geometry().bottom() + 1, viewTop.y());
    // 30 is half the view's width of 60. The tolerance covers the rounding of an integer centre.
    EXPECT_NEAR(bubbleWindow->geometry().center().x(), viewTop.x() + 30, 1.0);
    EXPECT_EQ(view->toolTipView()->properties()->arrowPosition, ComponentPositionType::bottomCenter);

    unhover(view);
    EXPECT_FALSE(view->toolTipView()->isInViewHierarchy());
}

TEST_F(ToolTip, LeavingEarlyShowsNothingButPressingDoesNotStopIt)
{
    QWidget window;
    auto* view = new ComponentBaseXibView(&window);
    view->resize(60, 24);
    window.show();
    view->setToolTip(QString("Zoom in"));
    hover(view);
    unhover(view);
    // Gives a timer left running by mistake the time to fire, since a check made right after
    // leaving would pass either way.
    QTest::qWait(450);
    EXPECT_EQ(view->toolTipView(), nullptr);

    hover(view);
    press(view);
    release(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->toolTipView() && view->toolTipView()->isInViewHierarchy(); }, 1000));
    // A press during the delay leaves the show pending, but one made while the bubble is up hides
    // it.
    press(view);
    EXPECT_FALSE(view->toolTipView()->isInViewHierarchy());
}

TEST_F(ToolTip, NoTextOrATooltipNotEnabledShowsNoBubble)
{
    struct Disabled : ComponentBaseXibView {
        bool tooltipEnable() override { return false; }
    };
    ComponentBaseXibView plain;
    plain.setToolTip(QString());
    hover(&plain);
    EXPECT_FALSE(plain.hasPendingToolTip());

    Disabled disabled;
    disabled.setToolTip(QString("Hidden"));
    hover(&disabled);
    // An empty text arms nothing, while a disabled view still arms the timer. tooltipEnable()
    // therefore has its effect after the hover, and the test has to wait before it can tell that
    // no bubble came.
    EXPECT_TRUE(disabled.hasPendingToolTip());
    QTest::qWait(450);
    EXPECT_EQ(disabled.toolTipView(), nullptr);
}

TEST_F(ToolTip, TheMouseStateCallbackHearsEntryMovementAndExit)
{
    ComponentBaseXibView view;
    view.resize(40, 20);
    QList<ComponentMouseState> seen;
    view.mouseStateHandle = [&](ComponentBaseXibView* sender, ComponentMouseState state) {
        EXPECT_EQ(sender, &view);
        seen << state;
    };
    hover(&view);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), view.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Without mouse tracking, Qt withholds moves made with no button down, so the moved entry also
    // depends on the view having tracking on.
    QCoreApplication::sendEvent(&view, &move);
    unhover(&view);
    EXPECT_EQ(seen, (QList<ComponentMouseState>{ComponentMouseState::entered, ComponentMouseState::moved,
                                                 ComponentMouseState::exited}));
}

TEST_F(ToolTip, ClosingAnyWindowOfTheApplicationHidesTheBubble)
{
    QWidget window;
    window.resize(200, 100);
    auto* view = new ComponentBaseXibView(&window);
    view->resize(60, 24);
    window.show();
    view->setToolTip(QString("Zoom in"));
    // Shows the bubble directly, without a hover or a delay, so it can be checked on the next
    // line.
    view->showToolTips();
    ASSERT_TRUE(view->toolTipView()->isInViewHierarchy());
    // This window has no relation to the view or its parent, yet closing it must hide the bubble.
    QWidget other;
    other.show();
    other.close();
    EXPECT_FALSE(view->toolTipView()->isInViewHierarchy());
}

TEST_F(ToolTip, HelpIconSwapsItsImageAndShowsItsTextOnAClick)
{
    QWidget window;
    auto* help = new ComponentToolTipsHelp(&window);
    window.show();
    help->setToolTip(QString("What this does"));
    const QImage normal = help->iconImage->pixmap().toImage();
    hover(help);
    const QImage hovered = help->iconImage->pixmap().toImage();
    EXPECT_NE(normal, hovered);
    unhover(help);
    EXPECT_EQ(help->iconImage->pixmap().toImage(), normal);

    QObject target;
    int actions = 0;
    help->setTarget(&target, [&](ComponentToolTipsHelp* sender) {
        EXPECT_EQ(sender, help);
        ++actions;
    });
    click(help);
    EXPECT_EQ(actions, 1);
    ASSERT_NE(help->toolTipView(), nullptr);
    EXPECT_TRUE(help->toolTipView()->isInViewHierarchy());

    // The caller's own image shows in both looks once reloaded or re-entered.
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::red);
    help->image = own;
    help->reloadData();
    hover(help);
    // QImage comparison also takes the format into account, so the pixmap's image is converted to
    // the format of the original first.
    EXPECT_EQ(help->iconImage->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), own);
}

}  // namespace
