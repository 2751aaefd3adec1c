/*
 * Drives a slider with mouse events sent straight to the widget and checks its geometry, its
 * colours and what it reports. A position becomes a percentage of the slider's width, which the
 * slider writes into the shared record before it tells its delegate. Changes made from code go the
 * other way: the record is written, reloadData is called, and nothing is reported. The last test
 * covers the progress and divider records, which just hold values.
 */
#include "InputTestSupport.h"

#include "inputs/ComponentDividerProperty.h"
#include "inputs/ComponentProgressProperty.h"
#include "inputs/ComponentSlider.h"

#include <cmath>
#include <limits>

using namespace theme;

namespace {

class Slider : public ::testing::Test {
protected:
    void SetUp() override { files.load(inputTheme()); }
    ThemeFixture files;
};

// Reads the value from the record during the call, so a report sent before the record was written
// would show up as an old number.
struct SliderRecorder : QObject, ComponentSliderDelegate {
    QList<double> updates;
    int finishes = 0;
    void componentSliderDidUpdate(ComponentSlider* s) override { updates << s->properties()->percent; }
    void componentSliderDidUpdateFinish(ComponentSlider*) override { ++finishes; }
};

// Delivers the event at once, also for points outside the widget. As Qt expects, a move names no
// button as its cause and lists the held ones in buttons; a release names the left button and
// lists none as held.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A slider 200 wide and 24 high: the track runs from y 10 to 14 on screen.
struct ShownSlider {
    QWidget window;
    ComponentSlider* view = new ComponentSlider(&window);
    std::shared_ptr<ComponentSliderProperty> record;
    SliderRecorder recorder;

    // The size is set before the record so that the first layout already works with a width of
    // 200. The view belongs to the window and is deleted with it.
    explicit ShownSlider(double percent, bool disabled = false)
        : record(std::make_shared<ComponentSliderProperty>(ComponentSize::m, ComponentState::normal, disabled, percent))
    {
        view->setGeometry(0, 0, 200, 24);
        view->setProperties(record);
        view->delegate = &recorder;
        window.show();
    }
    void down(qreal x, qreal y = 12) { sendMouse(view, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton); }
    void drag(qreal x, qreal y = 12) { sendMouse(view, QEvent::MouseMove, {x, y}, Qt::LeftButton); }
    void up(qreal x, qreal y = 12) { sendMouse(view, QEvent::MouseButtonRelease, {x, y}, Qt::NoButton); }
};

// The bar takes its share of the full 200, while the knob, 12 wide, travels over the remaining
// 188: 0.5 gives a bar of 100 and a knob at 94. Values outside 0 to 1 are drawn at the nearer end,
// and a value that is not a number is drawn as 0.
TEST_F(Slider, BarAndKnobFollowTheValue)
{
    struct Case {
        double percent;
        int barWidth, knobX;
    } cases[] = {{0, 0, 0}, {0.5, 100, 94}, {1, 200, 188}, {1.7, 200, 188}, {-0.2, 0, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0, 0}};
    for (const Case& c : cases) {
        ShownSlider s(c.percent);
        EXPECT_EQ(s.view->upBox->geometry(), QRect(0, 10, c.barWidth, 4)) << c.percent;
        EXPECT_EQ(s.view->sliderPoint->geometry(), QRect(c.knobX, 6, 12, 12)) << c.percent;
        EXPECT_EQ(s.view->bottomBox->geometry(), QRect(0, 10, 200, 4));
        // Not-a-number never equals itself, so that case can't be compared. For 1.7 and -0.2 the
        // limit applies to the drawing alone and the record keeps them.
        if (!std::isnan(c.percent)) {
            EXPECT_EQ(s.record->percent, c.percent);  // the caller's value is kept
        }
        EXPECT_TRUE(s.recorder.updates.isEmpty());
    }
    ShownSlider s(0.2);
    // The view doesn't watch the record; reloadData makes it move the knob, to 0.75 * 188 = 141.
    s.record->percent = 0.75;
    s.view->reloadData();
    EXPECT_EQ(s.view->sliderPoint->geometry().left(), 141);
    EXPECT_TRUE(s.recorder.updates.isEmpty());
    // Resizing lays the bar out again without a reload: 0.75 * 400 = 300.
    s.view->resize(400, 24);
    EXPECT_EQ(s.view->upBox->geometry().width(), 300);
}

// The track is just 4 high, so presses a little above it count as well. At y 7 the press is 3
// above the top edge and starts a drag, with 50 / 200 = 0.25; at y 4 it is 6 above and does
// nothing.
TEST_F(Slider, PressesWithinFivePointsOfTheTrackStartADrag)
{
    ShownSlider s(0.5);
    s.down(50, 10 - 3);
    EXPECT_TRUE(s.view->dragEnable);
    EXPECT_EQ(s.record->percent, 0.25);
    s.up(50, 7);
    ShownSlider far(0.5);
    far.down(50, 10 - 6);
    EXPECT_FALSE(far.view->dragEnable);
    EXPECT_EQ(far.record->percent, 0.5);
    far.up(50, 4);
    // The release after a missed press must stay silent too, with neither an update nor a finish.
    EXPECT_TRUE(far.recorder.updates.isEmpty());
    EXPECT_EQ(far.recorder.finishes, 0);
}

TEST_F(Slider, DragAndClickReports)
{
    ShownSlider s(0.5);
    s.down(0);
    s.drag(100);
    // Once a drag has begun, the height of the pointer no longer matters, and a position left of
    // the slider counts as 0.
    s.drag(-40, 60);  // off the slider to the left
    s.up(-40, 60);
    // Press, two moves and release report one update each. The release repeats the last value, so
    // a listener can't take every update for a change; the finish comes once.
    EXPECT_EQ(s.recorder.updates, (QList<double>{0, 0.5, 0, 0}));
    EXPECT_EQ(s.recorder.finishes, 1);
    EXPECT_FALSE(s.view->dragEnable);
    EXPECT_EQ(s.record->state, ComponentState::normal);

    ShownSlider clicked(0.1);
    clicked.down(200);
    clicked.up(200);
    // A plain click therefore reports its value twice.
    EXPECT_EQ(clicked.recorder.updates, (QList<double>{1, 1}));
    EXPECT_EQ(clicked.recorder.finishes, 1);
    // A press on the knob goes on to the slider.
    ShownSlider onKnob(0.5);
    // The knob sits at x 94, so its point (6, 6) is (100, 12) on the slider, the middle of the
    // track.
    QTest::mousePress(onKnob.view->sliderPoint, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_TRUE(onKnob.view->dragEnable);
    EXPECT_EQ(onKnob.recorder.updates.size(), 1);
}

// Expected colours come from the record's own style, so this checks which colour is used in which
// state and not the colours themselves.
TEST_F(Slider, BarColoursDragHoverAndDisabled)
{
    ShownSlider s(0.5);
    const SliderPropertyInfo& info = *s.record->propertyInfo;
    EXPECT_EQ(s.view->bottomBox->fillColor, info.color_nor);
    EXPECT_EQ(s.view->upBox->fillColor, info.lineColor_nor);
    EXPECT_EQ(s.view->sliderPoint->contendBox->fillColor, info.pointColor);
    EXPECT_EQ(s.view->sliderPoint->contendBox->borderColor, info.lineColor_nor);
    EXPECT_EQ(s.view->sliderPoint->contendBox->borderWidth, 2);
    // The bar takes its hover colour during a drag even though the pointer never entered the knob.
    s.down(100);
    EXPECT_EQ(s.view->upBox->fillColor, info.lineColor_hov);
    s.up(100);
    EXPECT_EQ(s.view->upBox->fillColor, info.lineColor_nor);
    // Hovering the knob recolours the bar, while hovering the slider, further down, is what
    // changes the record's state.
    hover(s.view->sliderPoint);
    EXPECT_EQ(s.view->upBox->fillColor, info.lineColor_hov);
    unhover(s.view->sliderPoint);
    EXPECT_EQ(s.view->upBox->fillColor, info.lineColor_nor);
    hover(s.view);
    EXPECT_EQ(s.record->state, ComponentState::hover);

    ShownSlider disabled(0.5, true);
    const SliderPropertyInfo& dis = *disabled.record->propertyInfo;
    EXPECT_EQ(disabled.view->upBox->fillColor, dis.color_dis);
    EXPECT_EQ(disabled.view->sliderPoint->contendBox->borderColor, dis.color_dis);
    // The whole gesture is on the track, so being disabled is the one thing that stops it.
    disabled.down(20);
    disabled.drag(150);
    disabled.up(150);
    EXPECT_EQ(disabled.record->percent, 0.5);
    EXPECT_TRUE(disabled.recorder.updates.isEmpty());
    hover(disabled.view->sliderPoint);
    EXPECT_EQ(disabled.view->upBox->fillColor, dis.color_dis);
    hover(disabled.view);
    EXPECT_EQ(disabled.record->state, ComponentState::normal);
}

// The records keep what they are given, with absent texts and icons staying absent.
TEST(ComponentRecords, ProgressAndDividerHoldTheirValuesAndOwnStyles)
{
    ComponentProgressProperty a(ComponentSize::m, componentProgressType(0), componentProgressSubType(1), 0,
                                std::nullopt, std::nullopt, std::nullopt);
    ComponentProgressProperty b(ComponentSize::s, componentProgressType(2), componentProgressSubType(0), 0.4,
                                QString("Exporting"), QString("Cancel"), QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_FALSE(a.titleString);
    EXPECT_FALSE(a.cancelString);
    EXPECT_FALSE(a.iconImage);
    EXPECT_EQ(int(a.progressSubType), 1);
    EXPECT_EQ(b.size, ComponentSize::s);
    EXPECT_EQ(int(b.progressType), 2);
    EXPECT_EQ(b.progress, 0.4);
    EXPECT_EQ(*b.cancelString, "Cancel");
    // Both styles must exist before they are compared and read.
    ASSERT_TRUE(a.propertyInfo && b.propertyInfo);
    // Each record has a style object of its own, so recolouring one leaves the others alone.
    EXPECT_NE(a.propertyInfo, b.propertyInfo);
    EXPECT_EQ(a.propertyInfo->borderColor_nor, ComponentPropertyInfo::clearColor());

    ComponentDividerProperty d(dividerType::vertical, true, 0.5);
    ComponentDividerProperty e(dividerType::horizontal, false, 1);
    EXPECT_EQ(d.type, dividerType::vertical);
    EXPECT_TRUE(d.dash);
    EXPECT_EQ(d.lineWidth, 0.5);
    EXPECT_NE(d.propertyInfo, e.propertyInfo);
    EXPECT_EQ(dividerTypeFromRaw(1), dividerType::vertical);
    // Raw values beyond the known ones give no type instead of a default.
    EXPECT_FALSE(dividerTypeFromRaw(2));
}

}  // namespace
