/*
 * Checks the progress record as the theme fills it, and the small circle, big circle and line that
 * draw it. The record tests read sizes, colours and fonts from a configured record; the widget
 * tests set a record, then check child views and compare single points of the rendered image with
 * expected colours. nearest() gives the index of the matching colour in its list, or -1 when none
 * fits. A change to a record takes effect through reloadData(), which the small circle applies at
 * once and the line only when queued events run.
 */
#include "FeedbackTestSupport.h"

#include "feedback/ComponentProgressCircle.h"
#include "feedback/ComponentProgressLine.h"

#include <cmath>

using namespace feedback;
using Sub = componentProgressSubType;
using Type = componentProgressType;

namespace {

class Progress : public ::testing::Test {
protected:
    void SetUp() override { files.load(fullTheme()); }
    ThemeFixture files;
};

// Fills the record without any widget, so a test sees the theme's result alone.
std::shared_ptr<ComponentProgressProperty> configured(ComponentSize size, Type type, Sub sub)
{
    auto record = makeProgressProperty(size, type, sub);
    ComponentLibrary::shared()->configProgressComponent(*record);
    return record;
}

TEST_F(Progress, SizesFollowTheTypeAndOnlyTheCircleReadsTheSize)
{
    // A circle of size s is 16 points; the other circle sizes listed give 20. Line and pop-up
    // ignore the size: s and xl both give a line of 160 by 16.
    struct Case {
        Type type;
        ComponentSize size;
        qreal width, height;
    } cases[] = {
        {Type::circle, ComponentSize::s, 16, 16},   {Type::circle, ComponentSize::xl, 20, 20},
        {Type::circle, ComponentSize::m, 20, 20},   {Type::circle, ComponentSize::xxxs, 20, 20},
        {Type::line, ComponentSize::s, 160, 16},    {Type::line, ComponentSize::xl, 160, 16},
        {Type::popup, ComponentSize::s, 240, 88},   {Type::popup, ComponentSize::m, 240, 88},
    };
    for (const Case& c : cases) {
        const auto record = configured(c.size, c.type, Sub::none);
        EXPECT_EQ(record->propertyInfo->viewWidth, c.width) << int(c.type) << " " << int(c.size);
        EXPECT_EQ(record->propertyInfo->viewHeight, c.height) << int(c.type) << " " << int(c.size);
        EXPECT_EQ(*record->propertyInfo->progressBorderWidth, 2.63);
        EXPECT_EQ(*record->propertyInfo->progressBaseColor, c.type == Type::line ? kLineTrack : kTrack);
    }
}

TEST_F(Progress, TipColourPerSubType)
{
    // Raw values 0 to 12 all name a subtype, while 13 and -1 give none. Only the two error cases
    // and lineSuccess below change the tip; the other raw values keep kTip.
    for (int raw = 0; raw <= 12; ++raw) {
        const Sub sub = *componentProgressSubTypeFromRaw(raw);
        QColor expected = kTip;
        if (sub == Sub::circleRingError || sub == Sub::lineError)
            expected = kErrorTip;
        else if (sub == Sub::lineSuccess)
            expected = kSuccessTip;
        EXPECT_EQ(*configured(ComponentSize::m, Type::line, sub)->propertyInfo->progressTipColor, expected) << raw;
    }
    EXPECT_FALSE(componentProgressSubTypeFromRaw(13));
    EXPECT_FALSE(componentProgressSubTypeFromRaw(-1));
    EXPECT_FALSE(componentProgressTypeFromRaw(3));
    EXPECT_EQ(componentProgressTypeFromRaw(2), Type::popup);
}

TEST_F(Progress, PopupStyleAndMissingTokens)
{
    const auto popup = configured(ComponentSize::m, Type::popup, Sub::linePercent);
    const ProgressPropertyInfo& info = *popup->propertyInfo;
    EXPECT_EQ(info.color_nor, kDark);
    EXPECT_EQ(info.borderWidth, 0);
    EXPECT_EQ(info.cornerRadius, 6);
    EXPECT_EQ(info.textColor, kWhite1);
    EXPECT_EQ(info.textFont.styleName(), "Medium");
    const auto line = configured(ComponentSize::m, Type::line, Sub::none);
    EXPECT_EQ(line->propertyInfo->textColor, kText1);
    EXPECT_EQ(line->propertyInfo->textFont.styleName(), "Regular");
    EXPECT_EQ(line->propertyInfo->borderWidth, 1);  // the base default: only the pop-up sets it

    // Without the pop-up's own tokens the first text style stays; without colours, clear
    // tracks and tips; without a radius the field is kept.
    ThemeFixture::reset();
    files.load(themeOf(without(colours(), {"colorText/white1", "colorBorder/3-default", "colorPrimary/base",
                                           "colorFill/dark"}),
                       without(sizes(), {"radius/s"}), without(fonts(), {"mac/body-s-medium"})));
    const auto bare = configured(ComponentSize::m, Type::popup, Sub::none);
    EXPECT_EQ(bare->propertyInfo->textColor, kText1);
    EXPECT_EQ(bare->propertyInfo->textFont.styleName(), "Regular");
    // This record is new, so the radius it keeps is the 0 it started with.
    EXPECT_EQ(bare->propertyInfo->cornerRadius, 0);
    EXPECT_EQ(*bare->propertyInfo->progressBaseColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(*bare->propertyInfo->progressTipColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(bare->propertyInfo->color_nor, ComponentPropertyInfo::clearColor());
}

// The point of a ring of radius r around the centre, `turn` of a whole turn clockwise from the top.
QPointF onRing(QPointF centre, qreal r, double turn)
{
    // Screen y grows downwards, so the minus below puts turn 0 at the top. A quarter turn gives a
    // = pi / 2 and the offset (r, 0), to the right, which makes the direction clockwise.
    const double a = turn * 2 * M_PI;
    return centre + QPointF(r * std::sin(a), -r * std::cos(a));
}

TEST_F(Progress, SmallRingsDrawTrackAndArcClockwiseFromTheTop)
{
    struct Case {
        Sub sub;
        double progress;
        // Expected at the eighths 1/8, 3/8, 5/8, 7/8 of the turn: true = the arc's colour.
        bool arc[4];
    } cases[] = {
        {Sub::circleRing, 0, {false, false, false, false}},
        {Sub::circleRing, 0.25, {true, false, false, false}},
        {Sub::circleRing, 0.5, {true, true, false, false}},
        {Sub::circleRing, 1, {true, true, true, true}},
        {Sub::circleRingError, 0.5, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        ComponentProgressCircle circle;
        circle.resize(40, 40);
        auto record = makeProgressProperty(ComponentSize::m, Type::circle, c.sub, c.progress);
        circle.setProperties(record);
        const QImage image = rendered(circle);
        const QColor tip = c.sub == Sub::circleRingError ? kErrorTip : kTip;
        for (int i = 0; i < 4; ++i) {
            // The samples sit in the middle of the quarters, at 0.125, 0.375, 0.625 and 0.875,
            // away from where an arc of 0.25 or 0.5 ends. With progress 0.25 only 0.125 lies
            // within the arc. Radius 18 in a 40-point widget has to fall on the stroke.
            const QPointF at = onRing(QPointF(20, 20), 18, (2 * i + 1) / 8.0);
            EXPECT_EQ(nearest(image, at, {kTrack, tip}), c.arc[i] ? 1 : 0)
                << int(c.sub) << " progress " << c.progress << " eighth " << 2 * i + 1;
        }
        EXPECT_EQ(nearest(image, QPointF(20, 20), {kTrack, tip}), -1);  // the ring's middle is empty
    }
}

TEST_F(Progress, SmallCircleShowsOneMarkPerSubType)
{
    // At most one mark is expected. Subtypes of other widgets, such as lineError and bigCircle,
    // leave the small circle empty, and so does none.
    struct Case {
        Sub sub;
        bool image, spinner, rings;
    } cases[] = {
        {Sub::circleWaiting, true, false, false}, {Sub::circleError, true, false, false},
        {Sub::circleSuccess, true, false, false}, {Sub::loading, false, true, false},
        {Sub::circleRing, false, false, true},    {Sub::none, false, false, false},
        {Sub::lineError, false, false, false},    {Sub::bigCircle, false, false, false},
    };
    for (const Case& c : cases) {
        ComponentProgressCircle circle;
        circle.resize(40, 40);
        // Full progress, so that a drawn ring has its arc, not its track, at the sampled 1/8.
        circle.setProperties(makeProgressProperty(ComponentSize::m, Type::circle, c.sub, 1));
        EXPECT_EQ(circle.iconImage->isVisibleTo(&circle), c.image) << int(c.sub);
        EXPECT_TRUE(!c.image || circle.iconImage->image()) << int(c.sub);
        EXPECT_EQ(circle.indicator->isVisibleTo(&circle), c.spinner) << int(c.sub);
        EXPECT_EQ(circle.indicator->isAnimating(), c.spinner) << int(c.sub);
        if (!c.image && !c.spinner) {
            const QImage image = rendered(circle);
            EXPECT_EQ(nearest(image, onRing(QPointF(20, 20), 18, 0.125), {kTrack, kTip}), c.rings ? 1 : -1)
                << int(c.sub);
        }
    }
    // A later setup stops a running indicator.
    ComponentProgressCircle circle;
    auto record = makeProgressProperty(ComponentSize::m, Type::circle, Sub::loading);
    circle.setProperties(record);
    // The widget holds this same record, so the change reaches it with reloadData() alone.
    record->progressSubType = Sub::circleRing;
    circle.reloadData();
    EXPECT_FALSE(circle.indicator->isAnimating());
}

TEST_F(Progress, AnUnconfiguredCircleStrokesWithTwoAndZero)
{
    ComponentProgressCircle circle;
    // The record has no stroke width until the theme fills it: the track falls back to 2 and the
    // arc to 0. setProperties() with the very same record fills it, and both become 2.63.
    circle.setPropertiesDirectly(makeProgressProperty(ComponentSize::m, Type::circle, Sub::circleRing));
    EXPECT_EQ(circle.trackWidth(), 2);
    EXPECT_EQ(circle.arcWidth(), 0);
    circle.setProperties(circle.properties());
    EXPECT_EQ(circle.trackWidth(), 2.63);
    EXPECT_EQ(circle.arcWidth(), 2.63);
}

TEST_F(Progress, BigCircleRingsLabelAndIndicator)
{
    // Unlike the small circle, the big one draws its ring and label even for none. The label is
    // the progress as a percentage, 0.25 giving 25%.
    struct Case {
        Sub sub;
        double progress;
        bool arc[4];
        const char* label;  // null: hidden
    } cases[] = {
        {Sub::bigCircle, 0, {false, false, false, false}, "0%"},
        {Sub::bigCircle, 0.25, {true, false, false, false}, "25%"},
        {Sub::window, 0.5, {true, true, false, false}, "50%"},
        {Sub::none, 1, {true, true, true, true}, "100%"},
    };
    for (const Case& c : cases) {
        ComponentProgressBigCircle big;
        big.resize(80, 80);
        big.setProperties(makeProgressProperty(ComponentSize::m, Type::circle, c.sub, c.progress));
        const QImage image = rendered(big);
        // The ring is sampled 4 points inside the 80-point widget: 40 - 4 = 36.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nearest(image, onRing(QPointF(40, 40), 36, (2 * i + 1) / 8.0), {kBigTrack, kTip}),
                      c.arc[i] ? 1 : 0)
                << c.progress << " eighth " << 2 * i + 1;
        EXPECT_TRUE(big.titleLabel->isVisibleTo(&big));
        EXPECT_EQ(big.titleLabel->stringValue(), c.label);
        EXPECT_EQ(big.titleLabel->textColor(), kText1);
    }

    // The failed state: a whole error ring whatever the progress, the icon, no label.
    ComponentProgressBigCircle failed;
    failed.resize(80, 80);
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // A progress of 0.1 ends before the first sample at 0.125, so an ordinary arc would colour
    // none of the four points. Finding kBigError, index 2, at all four shows that the progress is
    // ignored.
    auto record = makeProgressProperty(ComponentSize::m, Type::circle, Sub::bigCircleError, 0.1);
    record->iconImage = icon;
    failed.setProperties(record);
    const QImage image = rendered(failed);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nearest(image, onRing(QPointF(40, 40), 36, (2 * i + 1) / 8.0), {kBigTrack, kTip, kBigError}), 2);
    EXPECT_FALSE(failed.titleLabel->isVisibleTo(&failed));
    EXPECT_TRUE(failed.iconImg->isVisibleTo(&failed));
    EXPECT_EQ(failed.iconImg->image()->size(), QSize(8, 8));
    // Without an image of its own the icon keeps the one it shows.
    record->iconImage.reset();
    failed.reloadData();
    EXPECT_EQ(failed.iconImg->image()->size(), QSize(8, 8));

    ComponentProgressBigCircle loading;
    loading.resize(80, 80);
    // While loading, neither ring nor label shows, although a progress of 0.5 would put the arc
    // over the sampled 1/8.
    loading.setProperties(makeProgressProperty(ComponentSize::m, Type::circle, Sub::loading, 0.5));
    EXPECT_TRUE(loading.indicator->isAnimating());
    EXPECT_FALSE(loading.titleLabel->isVisibleTo(&loading));
    EXPECT_EQ(nearest(rendered(loading), onRing(QPointF(40, 40), 36, 0.125), {kBigTrack, kTip}), -1);
}

TEST_F(Progress, LineFillFollowsTheProgressOnItsTrack)
{
    // An icon takes 24 of the 200 points and leaves 176; a subtype with neither icon nor label
    // leaves the bar the full 200. The fill is the track width times the progress, so 0.5 of 176
    // gives 88.
    struct Case {
        Sub sub;
        double progress;
        int trackWidth;  // -1: the label's rule
        bool icon, label;
        QColor fill;
    } cases[] = {
        {Sub::lineSuccess, 0, 176, true, false, kSuccessTip},
        {Sub::lineSuccess, 1, 176, true, false, kSuccessTip},
        {Sub::lineError, 0.5, 176, true, false, kErrorTip},
        {Sub::linePercent, 0.5, -1, false, true, kTip},
        {Sub::circleWaiting, 1, 200, false, false, QColor(47, 111, 245)},  // the fill keeps its own colour
    };
    for (const Case& c : cases) {
        ComponentProgressLine line;
        line.resize(200, 16);
        auto record = makeProgressProperty(ComponentSize::m, Type::line, c.sub, c.progress);
        line.setProperties(record);
        // The label keeps the width of "100%".
        const int track = c.trackWidth >= 0 ? c.trackWidth : 200 - line.titleLabel->width() - 8;
        if (c.label) {
            ComponentTextLabel widest;
            widest.setLabelFont(record->propertyInfo->textFont);
            widest.setStringValue("100%");
            EXPECT_EQ(line.titleLabel->width(), qCeil(widest.fittingSize().width()));
        }
        EXPECT_EQ(line.bottomBox->width(), track) << int(c.sub);
        EXPECT_EQ(line.bottomBox->geometry().y(), 6);
        EXPECT_EQ(line.upBox->width(), qRound(track * c.progress)) << int(c.sub);
        EXPECT_EQ(line.iconImage->isVisibleTo(&line), c.icon);
        EXPECT_EQ(line.titleLabel->isVisibleTo(&line), c.label);
        EXPECT_EQ(line.upBox->fillColor, c.fill) << int(c.sub);
        EXPECT_EQ(line.bottomBox->fillColor, kLineTrack);
        const QImage image = rendered(line);
        // Two points before the right end, the fill must have covered the track.
        if (c.progress == 1) {
            EXPECT_EQ(nearest(image, QPointF(track - 2, 8), {kLineTrack, c.fill}), 1);
        }
        // With an empty fill, even the left end shows the track.
        if (c.progress == 0) {
            EXPECT_EQ(nearest(image, QPointF(2, 8), {kLineTrack, c.fill}), 0);
        }
        if (c.label) {
            EXPECT_EQ(line.titleLabel->stringValue(), "50%");
            EXPECT_EQ(line.titleLabel->geometry().x(), track + 8);
        }
    }
}

TEST_F(Progress, LineShowsANewValueOnlyAfterTheQueuedRefresh)
{
    ComponentProgressLine line;
    line.resize(200, 16);
    auto record = makeProgressProperty(ComponentSize::m, Type::line, Sub::linePercent, 0.2);
    // This first setup needs no drained events: the bar has its width as soon as the call returns.
    line.setProperties(record);
    const int before = line.upBox->width();
    // The change itself does nothing, and reloadData() only queues the refresh. Bar and label
    // therefore stay at the old value together until drainEvents(), then go from 20% to 90%
    // together.
    record->progress = 0.9;
    EXPECT_EQ(line.upBox->width(), before);
    line.reloadData();
    EXPECT_EQ(line.upBox->width(), before);
    EXPECT_EQ(line.titleLabel->stringValue(), "20%");
    drainEvents();
    EXPECT_EQ(line.upBox->width(), qRound(line.bottomBox->width() * 0.9));
    EXPECT_EQ(line.titleLabel->stringValue(), "90%");
}

}  // namespace
