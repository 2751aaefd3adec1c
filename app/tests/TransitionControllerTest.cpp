/*
 * Checks how the controller chooses, prepares and plays a page transition over a widget that is
 * really shown. prepareAnimationForRect settles style, duration and direction for a page change
 * and, where a filter will play, captures the old page; animateForRect then plays to the new page
 * and clears what was prepared. The view's colour is changed between those two calls, so old and
 * new page can be told apart in the frames. Settings made on a controller hold until they are set
 * again, also across the cases of one test.
 */
#include "PresentationTestSupport.h"

#include "pdfview/SKTransitionController.h"
#include "pdfview/SKTransitionFilter.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using C = SKTransitionController;
using F = SKTransitionFilter;
using presentationtest::Reports;
using presentationtest::styleOf;

// A "page" that is all one colour; the colour stands for the page on show.
class ColourView : public QWidget {
public:
    QColor colour = Qt::red;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// The window owns the view through setParent, so the bare pointer needs no delete. The constructor
// waits for the window to be exposed; a timeout is recorded as a failure but the test goes on, as
// fatal assertions can't be used in a constructor.
struct Shown {
    QWidget window;
    ColourView* view = new ColourView;
    Shown()
    {
        window.resize(200, 120);
        view->setParent(&window);
        view->setGeometry(0, 0, 200, 120);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

QVariantMap entry(const char* name, double duration, bool restrict)
{
    return {{"styleName", QString::fromLatin1(name)}, {"duration", duration}, {"shouldRestrict", restrict}};
}

// A style is an index into the name list: 0 is the empty name for no transition, 1 to 9 are the
// built-in ones, and filter names follow from 10 in the order of filterNames(). Inserting a name
// before others would shift their numbers.
TEST(TransitionControllerTest, NameListAndLookups)
{
    const QStringList& names = C::transitionNames();
    ASSERT_GT(names.size(), 10);
    EXPECT_EQ(names[0], QString());
    EXPECT_EQ(names[1], "CoreGraphics SKTransitionFade");
    EXPECT_EQ(names[9], "CoreGraphics SKTransitionWarpFlip");
    EXPECT_EQ(names.mid(10), F::filterNames());

    EXPECT_FALSE(C::nameForStyle(0));
    EXPECT_FALSE(C::nameForStyle(uint64_t(names.size())));
    EXPECT_EQ(C::nameForStyle(4), "CoreGraphics SKTransitionSlide");
    EXPECT_EQ(C::styleForName(QString()), 0u);
    EXPECT_EQ(C::styleForName(std::nullopt), 0u);
    EXPECT_EQ(C::styleForName(QString("CINoSuchTransition")), 0u);
    EXPECT_EQ(C::styleForName(QString("CoreGraphics SKTransitionCube")), 7u);
    EXPECT_EQ(C::localizedNameForStyle(0), "No Transition");
    EXPECT_EQ(C::localizedNameForStyle(9), "Flip");
    EXPECT_EQ(C::localizedNameForStyle(styleOf("CIDissolveTransition")), "Dissolve");
}

TEST(TransitionControllerTest, NewControllerHasNoTransitionUntilAStyleOrAPageListIsSet)
{
    C controller(nullptr);
    EXPECT_EQ(controller.transitionStyle(), 0u);
    EXPECT_EQ(controller.duration(), 1.0);
    EXPECT_TRUE(controller.shouldRestrict());
    EXPECT_FALSE(controller.pageTransitions());
    EXPECT_FALSE(controller.hasTransition());
    // The presence of a list counts, not its entries, so an empty one is enough. It is then
    // removed, leaving style 3 alone to account for the second true.
    controller.setPageTransitions(QVariantList{});
    EXPECT_TRUE(controller.hasTransition());
    controller.setPageTransitions(std::nullopt);
    controller.setTransitionStyle(3);
    EXPECT_TRUE(controller.hasTransition());
}

TEST(TransitionControllerTest, EverySetterReportsOldAndNewEvenWhenEqual)
{
    C controller(nullptr);
    Reports reports;
    controller.setDelegate(&reports);
    controller.setTransitionStyle(0);
    controller.setDuration(2.5);
    controller.setShouldRestrict(true);
    controller.setPageTransitions(std::nullopt);
    ASSERT_EQ(reports.changes.size(), 4);
    // Reports stand in the order of the setter calls, and each maps the changed key to a map of
    // oldValue and newValue.
    const auto values = [&](int i, const char* key) { return reports.changes[i].value(key).toMap(); };
    EXPECT_EQ(values(0, "transitionStyle").value("oldValue").toULongLong(), 0u);
    EXPECT_EQ(values(0, "transitionStyle").value("newValue").toULongLong(), 0u);
    EXPECT_EQ(values(1, "duration").value("oldValue").toDouble(), 1.0);
    EXPECT_EQ(values(1, "duration").value("newValue").toDouble(), 2.5);
    EXPECT_EQ(values(2, "shouldRestrict").value("newValue"), true);
    // A missing list is reported as an empty one.
    EXPECT_EQ(values(3, "pageTransitions").value("newValue").typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(values(3, "pageTransitions").value("newValue").toList().isEmpty());

    // Without a delegate the setter still stores its value, while the count stays at the four
    // earlier reports.
    controller.setDelegate(nullptr);
    controller.setDuration(3);
    EXPECT_EQ(reports.changes.size(), 4);
    EXPECT_EQ(controller.duration(), 3.0);
}

TEST(TransitionControllerTest, PreparingPicksThePageEntryOrTheDocumentSettings)
{
    Shown shown;
    C controller(shown.view);
    controller.setTransitionStyle(0);
    controller.setDuration(0.7);
    controller.setShouldRestrict(true);
    QVariantList list;
    for (int i = 0; i < 5; ++i)
        list << entry("CoreGraphics SKTransitionSwap", 0.1 * (i + 1), false);
    list[2] = QVariantMap{{"styleName", 5}};  // neither a usable name nor any other key
    controller.setPageTransitions(list);

    struct Case {
        const char* what;
        uint64_t from, to;
        SKAnimationTransitionStyle style;
        double duration;
        bool restrict, forward;
    };
    // The lower of the two page numbers picks the entry, so a turn and its way back share one: 5
    // to 4 takes entry 4 with 0.1 * (4 + 1) = 0.5. The list ends at entry 4, so 5 to 6 falls back
    // to the document's 0.7. With kNotFound as the target no entry is used, although entry 1
    // exists.
    const Case cases[] = {
        {"back from 5 to 4 uses entry 4", 5, 4, 6, 0.5, false, false},
        {"forward from 0 to 1 uses entry 0", 0, 1, 6, 0.1, false, true},
        {"an entry without usable keys keeps the rest", 2, 3, 0, 0.7, true, true},
        {"past the list", 5, 6, 0, 0.7, true, true},
        {"no page index", 1, C::kNotFound, 0, 0.7, true, true},
    };
    for (const Case& c : cases) {
        controller.prepareAnimationForRect(QRectF(10, 10, 50, 50), c.from, c.to);
        EXPECT_EQ(controller.current().style, c.style) << c.what;
        EXPECT_DOUBLE_EQ(controller.current().duration, c.duration) << c.what;
        EXPECT_EQ(controller.current().shouldRestrict, c.restrict) << c.what;
        EXPECT_EQ(controller.current().forward, c.forward) << c.what;
        // Window-server styles have nothing to play here: nothing is captured.
        EXPECT_FALSE(controller.holdsInitialImage()) << c.what;
        // Ends the prepared run and resets the rectangle and the current style, so nothing carries
        // over into the next case.
        controller.animateForRect(QRectF(10, 10, 50, 50));
        EXPECT_EQ(controller.imageRect(), QRectF()) << c.what;
        EXPECT_EQ(controller.current().style, 0u) << c.what;
    }
}

TEST(TransitionControllerTest, FilterSetUpFollowsDirectionAndExtent)
{
    Shown shown;
    C controller(shown.view);
    controller.setDuration(0);
    const QImage initial(200, 120, QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds(0, 0, 200, 120), rect(20, 10, 80, 60);
    struct Case {
        const char* name;
        bool forward, restrict;
        double angle;
    };
    // Going backward mirrors the angle left to right: 0 becomes π for the swipe, -π/4 becomes
    // -3π/4 for the curls. Restriction decides the extent, the rectangle or the whole bounds. The
    // fourth case, backward yet restricted, shows that the two are independent.
    const Case cases[] = {
        {"CISwipeTransition", true, true, 0},
        {"CISwipeTransition", false, false, M_PI},
        {"CIPageCurlTransition", true, true, -M_PI / 4},
        {"CIPageCurlTransition", false, true, -3 * M_PI / 4},
        {"CIPageCurlWithShadowTransition", false, false, -3 * M_PI / 4},
    };
    for (const Case& c : cases) {
        controller.setTransitionStyle(styleOf(c.name));
        controller.setShouldRestrict(c.restrict);
        controller.prepareAnimationForRect(rect, c.forward ? 1 : 2, c.forward ? 2 : 1);
        const auto filter = controller.transitionFilterForRect(rect, bounds, c.forward, initial, initial);
        ASSERT_TRUE(filter) << c.name;
        EXPECT_DOUBLE_EQ(filter->value(F::kInputAngleKey).toDouble(), c.angle) << c.name;
        EXPECT_EQ(filter->value(F::kInputExtentKey).toRectF(), c.restrict ? rect : bounds) << c.name;
        controller.animateForRect(rect);
    }
    // Images are cropped to the rectangle; the page curl gets the shading, the mask filter a mask.
    controller.setTransitionStyle(styleOf("CIPageCurlTransition"));
    controller.prepareAnimationForRect(rect, 0, 1);
    QImage red(200, 120, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    auto curl = controller.transitionFilterForRect(rect, bounds, true, red, red);
    // The rectangle spans x 20 to 99 and y 10 to 69, so (5, 5) is cut away and (30, 20) stays.
    // Restriction is still off from the last case above, so cropping happens even when the extent
    // is the whole view.
    EXPECT_EQ(curl->value(F::kInputImageKey).value<QImage>().pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(curl->value(F::kInputBacksideImageKey).value<QImage>().pixelColor(30, 20), QColor(Qt::red));
    EXPECT_FALSE(curl->value(F::kInputShadingImageKey).value<QImage>().isNull());
    controller.animateForRect(rect);
    controller.setTransitionStyle(styleOf("CIDisintegrateWithMaskTransition"));
    controller.prepareAnimationForRect(rect, 0, 1);
    auto disintegrate = controller.transitionFilterForRect(rect, bounds, true, red, red);
    EXPECT_EQ(disintegrate->value(F::kInputMaskImageKey).value<QImage>().size(), QSize(200, 120));
    controller.animateForRect(rect);
}

TEST(TransitionControllerTest, AnimatingWithoutPrepareUsesTheDocumentSettingsForward)
{
    Shown shown;
    C controller(shown.view);
    controller.setTransitionStyle(styleOf("CISwipeTransition"));
    controller.setDuration(0.05);
    QList<double> times;
    // The times are read right after animateForRect, so it must have delivered every frame before
    // it returns. They run from exactly 0 to exactly 1, whatever the duration.
    controller.setFrameObserver([&](const QImage&, double time) { times << time; });
    controller.animateForRect(QRectF(0, 0, 200, 120));
    ASSERT_GE(times.size(), 2);
    EXPECT_EQ(times.first(), 0.0);
    EXPECT_EQ(times.last(), 1.0);
    EXPECT_TRUE(controller.current().forward);
}

TEST(TransitionControllerTest, FramesRunFromTheOldPageToTheNewOne)
{
    Shown shown;
    C controller(shown.view);
    controller.setTransitionStyle(styleOf("CIDissolveTransition"));
    controller.setDuration(0.2);
    controller.setShouldRestrict(false);
    QList<QImage> frames;
    controller.setFrameObserver([&](const QImage& image, double) { frames << image; });

    controller.prepareAnimationForRect(QRectF(20, 10, 160, 100), 0, 1);
    // The old page covers the view while it turns.
    ASSERT_TRUE(controller.transitionView());
    EXPECT_TRUE(controller.transitionView()->isVisible());
    EXPECT_EQ(controller.transitionView()->grab().toImage().pixelColor(100, 60), QColor(Qt::red));
    // This must come after the prepare call, which captures red, and before the animate call,
    // which needs blue as its target. No update() is requested, so the target has to be painted
    // afresh.
    shown.view->colour = Qt::blue;
    controller.animateForRect(QRectF(20, 10, 160, 100));

    ASSERT_GE(frames.size(), 3);
    EXPECT_EQ(frames.first().pixelColor(100, 60), QColor(Qt::red));
    EXPECT_EQ(frames.last().pixelColor(100, 60), QColor(Qt::blue));
    // With at least three frames, size / 2 is neither the first nor the last index (3 / 2 = 1), so
    // both colours must show.
    const QColor middle = frames[frames.size() / 2].pixelColor(100, 60);
    EXPECT_GT(middle.red(), 0);
    EXPECT_GT(middle.blue(), 0);
    // The overlay outlives the run but is hidden and emptied, so it no longer covers the new page.
    EXPECT_FALSE(controller.transitionView()->isVisible());
    EXPECT_TRUE(controller.transitionView()->image().isNull());
}

}  // namespace
