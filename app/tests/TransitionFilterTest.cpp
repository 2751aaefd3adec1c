/*
 * Renders single frames of the transition filters at chosen times and checks their pixels, then
 * checks the geometry and images the filters are fed with. The frame helper creates a filter by
 * name, fills the inputs it declares and returns its output; red stands for the initial page and
 * blue for the target, so one pixel tells which page shows. Cropping, the mask transform and the
 * bundled images are tested directly, without a filter.
 */
#include "pdfview/SKTransitionController.h"
#include "pdfview/SKTransitionFilter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using F = SKTransitionFilter;

QImage filled(const QColor& color, int width = 40, int height = 20)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Every filter set up over two plain images, at a time.
QImage frame(const QString& name, double time, double angle = 0, const QImage& mask = {})
{
    std::unique_ptr<F> filter = F::create(name);
    EXPECT_TRUE(filter) << name.toStdString();
    // A fatal assertion can't be used in a function that returns a value, so an unknown name ends
    // here with an empty image.
    if (!filter)
        return {};
    const QRectF bounds(0, 0, 40, 20);
    // The filter's own key list drives the set-up, so one loop serves filters with different
    // inputs. The order of the branches matters: the generic image branch comes last and catches
    // only images not named before it, such as the mask.
    for (const QString& key : filter->inputKeys()) {
        if (key == F::kInputImageKey || key == F::kInputBacksideImageKey)
            filter->setValue(key, filled(Qt::red));
        else if (key == F::kInputTargetImageKey)
            filter->setValue(key, filled(Qt::blue));
        else if (key == F::kInputExtentKey)
            filter->setValue(key, F::extentVector(bounds));
        else if (key == F::kInputCenterKey)
            filter->setValue(key, F::centerVector(bounds.center()));
        else if (key == F::kInputAngleKey)
            filter->setValue(key, angle);
        else if (key == F::kInputRadiusKey)
            filter->setValue(key, 4.0);
        else if (key == F::kInputShadingImageKey)
            filter->setValue(key, SKTransitionController::shadingImage());
        else if (filter->attributeClass(key) == F::kImageClass)
            filter->setValue(key, mask.isNull() ? filled(Qt::gray) : mask);
    }
    filter->setValue(F::kInputTimeKey, time);
    return filter->outputImage();
}

// The match is exact, without tolerance, so a single blended pixel fails it.
bool isColor(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != color)
                return false;
    return true;
}

TEST(TransitionFilterTest, EveryFilterStartsOnTheInitialImageAndEndsOnTheTarget)
{
    // An empty list would let the loop below pass without testing a filter.
    ASSERT_FALSE(F::filterNames().isEmpty());
    for (const QString& name : F::filterNames()) {
        EXPECT_TRUE(isColor(frame(name, 0), Qt::red)) << name.toStdString() << " at 0";
        EXPECT_TRUE(isColor(frame(name, 1), Qt::blue)) << name.toStdString() << " at 1";
        EXPECT_FALSE(F::localizedName(name).isEmpty()) << name.toStdString();
        const QStringList keys = F::create(name)->inputKeys();
        EXPECT_TRUE(keys.contains(F::kInputImageKey) && keys.contains(F::kInputTargetImageKey)
                    && keys.contains(F::kInputTimeKey))
            << name.toStdString();
    }
    EXPECT_FALSE(F::create("CINoSuchTransition"));
}

TEST(TransitionFilterTest, DissolveMixesByTheTime)
{
    const QColor middle = frame("CIDissolveTransition", 0.5).pixelColor(10, 10);
    // Half of 255 is 127.5, so the tolerance leaves room for rounding either way.
    EXPECT_NEAR(middle.red(), 128, 2);
    EXPECT_NEAR(middle.blue(), 128, 2);
}

TEST(TransitionFilterTest, SwipeComesInFromTheSideTheAngleLeaves)
{
    // Forward (angle 0) the target enters on the left; backward (π) on the right.
    const QImage forward = frame("CISwipeTransition", 0.5, 0);
    // The samples at x 5 and 35 lie well to either side of the middle, so the exact place of the
    // edge at half time doesn't matter.
    EXPECT_EQ(forward.pixelColor(5, 10), QColor(Qt::blue));
    EXPECT_EQ(forward.pixelColor(35, 10), QColor(Qt::red));
    const QImage backward = frame("CISwipeTransition", 0.5, M_PI);
    EXPECT_EQ(backward.pixelColor(5, 10), QColor(Qt::red));
    EXPECT_EQ(backward.pixelColor(35, 10), QColor(Qt::blue));
}

TEST(TransitionFilterTest, DisintegrationFollowsTheMask)
{
    // Dark on the left half, light on the right: the dark part goes first.
    QImage mask(40, 20, QImage::Format_Grayscale8);
    mask.fill(Qt::black);
    // The temporary painter ends with this statement, so the mask is finished before it is used.
    // At time 0.5 black (0) has already given way to the target and white (1) has not.
    QPainter(&mask).fillRect(20, 0, 20, 20, Qt::white);
    const QImage half = frame("CIDisintegrateWithMaskTransition", 0.5, 0, mask);
    EXPECT_EQ(half.pixelColor(5, 10), QColor(Qt::blue));
    EXPECT_EQ(half.pixelColor(35, 10), QColor(Qt::red));
}

// The radius of 4 that frame sets is small against the width of 40, so halfway through the
// outermost columns are clear of the curl.
TEST(TransitionFilterTest, PageCurlShowsTheTurnedPartTheCurlAndTheRest)
{
    const QImage curl = frame("CIPageCurlTransition", 0.5, 0);
    // Behind the curl the target, ahead of it the initial page, on it neither.
    EXPECT_EQ(curl.pixelColor(0, 10), QColor(Qt::blue));
    EXPECT_EQ(curl.pixelColor(39, 10), QColor(Qt::red));
}

TEST(TransitionFilterTest, CroppingKeepsOnlyTheRectangleInPlace)
{
    // The result keeps the full 40 by 20 size, so coordinates stay valid after cropping: (12, 7)
    // lies within x 10 to 19 and y 5 to 9, while (2, 2) turns transparent.
    const QImage cropped = F::croppedImage(filled(Qt::red), QRect(10, 5, 10, 5));
    EXPECT_EQ(cropped.size(), QSize(40, 20));
    EXPECT_EQ(cropped.pixelColor(12, 7), QColor(Qt::red));
    EXPECT_EQ(cropped.pixelColor(2, 2).alpha(), 0);
}

TEST(TransitionFilterTest, TheMaskCoversTheRectangleTurnedToItsOrientation)
{
    struct Case {
        const char* what;
        QSizeF mask;
        QRectF rect;
    };
    const QRectF bounds(0, 0, 400, 300);
    const Case cases[] = {
        {"same orientation", {320, 240}, {50, 20, 200, 100}},
        {"mask wide, rectangle tall", {320, 240}, {30, 10, 100, 250}},
    };
    for (const Case& c : cases) {
        const QTransform t = SKTransitionController::maskTransform(c.mask, c.rect, bounds);
        const QRectF mapped = t.mapRect(QRectF(QPointF(0, 0), c.mask));
        EXPECT_NEAR(mapped.x(), c.rect.x(), 1e-9) << c.what;
        EXPECT_NEAR(mapped.y(), c.rect.y(), 1e-9) << c.what;
        EXPECT_NEAR(mapped.width(), c.rect.width(), 1e-9) << c.what;
        EXPECT_NEAR(mapped.height(), c.rect.height(), 1e-9) << c.what;
    }
    // Turned: the mask's x runs down the rectangle.
    const QTransform turned = SKTransitionController::maskTransform({320, 240}, {30, 10, 100, 250}, bounds);
    // The bounding boxes above would also fit a plain stretch, which sends this corner to (130,
    // 10). Only the turn puts it at the lower left, x 30 and y 10 + 250 = 260.
    EXPECT_EQ(turned.map(QPointF(320, 0)), QPointF(30, 260));
}

TEST(TransitionFilterTest, BundleImagesLoad)
{
    EXPECT_FALSE(SKTransitionController::shadingImage().isNull());
    EXPECT_FALSE(SKTransitionController::maskImage().isNull());
}

}  // namespace
