/*
 * Checks how a stamp turns its colour style, text or picture into a size, and how that size is
 * then drawn. Setting text or a picture gives a default width and a width-to-height scale, the
 * bounds shrink to that scale inside the old ones, and the drawing and image calls start from the
 * result. The layout tests compare numbers, while the border tests paint into a small image
 * through drawn() and sample single pixels with clear(), outline() and outlineNear(). Text sizes
 * are measured at run time, so those expectations hold for whichever font is present. Order
 * matters: bounds come first, then style, then text or picture.
 */
#include "StampsTestSupport.h"

#include "annotations/stamps/ZQAnnotationStamp.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using stamptest::YUpImage;

namespace {

// Absolute slack for coordinates. Ratios are near 1 to 10, so they are held to tighter bounds of
// their own.
constexpr double kTolerance = 0.01;

// Compares the four fields one by one, so a failure shows which of them is off and the remaining
// ones are still reported. The text passed as what tells the calls of one test apart.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kTolerance) << what;
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance) << what;
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance) << what;
}

// A fresh QImage holds undefined pixels, so the fill is needed before the picture is used or
// compared.
QImage solid(int w, int h, QColor color = Qt::red)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The same red that style 0 gives in the table below, about (145, 15, 5) in 8-bit channels. Pixel
// tests that draw with style 0 look for this colour.
const QColor kRedOutline = QColor::fromRgbF(0.57f, 0.06f, 0.02f);

}  // namespace

TEST(StampAnnotation, MadeWithBoundsIsABlackOpaqueCustomStamp)
{
    auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 300, 100));
    ASSERT_TRUE(stamp);
    expectRect(stamp->bounds(), QRectF(0, 0, 300, 100), "bounds");
    // The colours can be absent, so their presence is asserted before the next line dereferences
    // them.
    ASSERT_TRUE(stamp->colors());
    EXPECT_EQ(*stamp->colors(), (ZQAnnotationStamp::RGB{0, 0, 0}));
    EXPECT_FLOAT_EQ(stamp->imageAlpha(), 1);
    EXPECT_FALSE(stamp->isStandardStamp() || stamp->isCustomImageStamp() || stamp->needExchangeFontSize());
    // A new stamp has bounds but no border rectangle; that comes with the text layout or from
    // setBorderBounds. The rotation and border tests rely on this state for their bare stamps.
    EXPECT_FALSE(stamp->borderBounds());
}

TEST(StampAnnotation, ColourStylesSetColoursStylesAndShapes)
{
    // One row for each style tried: the outline colour it sets, then the two numbers the static
    // lookups return. Shape 0 is the common frame, 1 the one pointed on the left, and 3 belongs to
    // style 14, which draws nothing.
    struct Case {
        int64_t color;
        ZQAnnotationStamp::RGB rgb;
        int64_t style, shape;
    } cases[] = {
        {0, {0.57, 0.06, 0.02}, 1, 0},  {2, {0.09, 0.15, 0.39}, 3, 0},  {3, {0, 0, 0}, 0, 0},
        {4, {0.43137, 0, 0.01961}, 0, 0}, {7, {0.2549, 0.41568, 0.1098}, 0, 0}, {9, {0.25, 0.42, 0.13}, 2, 1},
        {13, {0.09, 0.15, 0.39}, 3, 2}, {14, {0, 0, 0}, 0, 3},
    };
    // One stamp serves all the rows, so each call also has to replace the colours left by the row
    // before.
    auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 100, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        stamp->setStampColor(c.color);
        EXPECT_EQ(stamp->stampColor(), c.color);
        EXPECT_EQ(*stamp->colors(), c.rgb);
        EXPECT_EQ(ZQAnnotationStamp::stampStyleWithStampColor(c.color), c.style);
        EXPECT_EQ(ZQAnnotationStamp::stampShapeWithStampColor(c.color), c.shape);
    }
    // The lookups answer 0 for a value outside the styles, which is also what style 3 gets, so 0
    // alone does not tell a valid style from an unknown one.
    EXPECT_EQ(ZQAnnotationStamp::stampStyleWithStampColor(15), 0);
    EXPECT_EQ(ZQAnnotationStamp::stampShapeWithStampColor(15), 0);
    // A raw value outside the styles is none: the colours stay.
    stamp->setStampColor(9);
    // Style 9 went in first because its green differs from the black of a new stamp: colours that
    // stay can be told from colours that were reset.
    stamp->setStampColor(15);
    EXPECT_FALSE(stamp->stampColor());
    EXPECT_EQ(*stamp->colors(), (ZQAnnotationStamp::RGB{0.25, 0.42, 0.13}));
}

TEST(StampAnnotation, TextLayoutSquareRuleAndFit)
{
    // The main line is laid out at 36 and the date at 26. The last two sizes are for the exchanged
    // case, where the word takes 26 and the date 36.
    const QSizeF a36 = ZQAnnotationStamp::sizeOfStringWithString("A", 36);
    const QSizeF word36 = ZQAnnotationStamp::sizeOfStringWithString("APPROVED", 36);
    const QSizeF date26 = ZQAnnotationStamp::sizeOfStringWithString("2026-03-05", 26);
    const QSizeF word26 = ZQAnnotationStamp::sizeOfStringWithString("APPROVED", 26);
    const QSizeF date36 = ZQAnnotationStamp::sizeOfStringWithString("2026-03-05", 36);
    // Without a usable font the widths would be zero and the expectations built from them would
    // prove little, so the test stops here.
    ASSERT_GT(a36.width(), 0);
    // The sizes grow with the font.
    EXPECT_GT(word36.width(), word26.width());
    EXPECT_GT(word36.height(), word26.height());

    // A single character in a pointed shape becomes a square only if the side, its height plus 10,
    // is at least 1.2 times its width plus 5. A glyph of 24 by 43 gives 53 against 33.8, so it is
    // square with scale 1. A wider glyph falls back to the wide layout.
    const double pointedSide = a36.height() + 10;
    const bool pointedSquare = pointedSide >= 1.2 * a36.width() + 5;
    // The wide layout: the broader line plus a fifth of it plus 5, by both heights plus 10. With a
    // broader line of 200 and heights of 43 and 31 this gives 245 by 84, a scale of about 2.92. A
    // missing second line is passed as zero by zero and adds nothing.
    const auto wide = [](const QSizeF& main, const QSizeF& second) {
        const double m = std::max(main.width(), second.width());
        return std::pair<double, double>(m + 0.2 * m + 5, main.height() + second.height() + 10);
    };
    const auto [wordW, wordH] = wide(word36, QSizeF(0, 0));
    const auto [dateW, dateH] = wide(word36, date26);
    const auto [swappedW, swappedH] = wide(word26, date36);
    const auto [pointedW, pointedH] = wide(a36, QSizeF(0, 0));
    // The expected width and scale are those of the layout before it is fitted into the stamp's
    // bounds. A colour of nullopt means no style, which for one character acts like style 0 and
    // gives a square.
    struct Case {
        const char* what;
        QString content, date;
        std::optional<int64_t> color;
        bool exchange;
        double width;  // borderDefaultWidth
        double scale;
    } cases[] = {
        {"both lines empty", "", "", 0, false, 10, 1},
        {"one character, style 0", "A", "", 0, false, a36.height() + 10, 1},
        {"one character, no style", "A", "", std::nullopt, false, a36.height() + 10, 1},
        {"one character, pointed", "A", "", 8, false, pointedSquare ? pointedSide : pointedW,
         pointedSquare ? 1 : pointedW / pointedH},
        {"a word", "APPROVED", "", 0, false, wordW, wordW / wordH},
        {"a word and a date", "APPROVED", "2026-03-05", 0, false, dateW, dateW / dateH},
        {"one character and a date", "A", "2026-03-05", 0, false, wide(a36, date26).first,
         wide(a36, date26).first / wide(a36, date26).second},
        {"sizes exchanged", "APPROVED", "2026-03-05", 0, true, swappedW, swappedW / swappedH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(10, 20, 600, 300));
        stamp->setStampColor(c.color);
        stamp->setNeedExchangeFontSize(c.exchange);
        // The text goes in last, when the style and the exchange flag that the expected layout
        // depends on are already set.
        stamp->setCustomStampString(c.content, c.date);
        EXPECT_NEAR(stamp->borderDefaultWidth(), c.width, 0.01);
        EXPECT_NEAR(stamp->borderScale(), c.scale, 1e-4);
        EXPECT_EQ(stamp->contentStr(), c.content);
        // The bounds shrink to the proportions inside the old ones, the origin kept.
        const QRectF b = stamp->bounds();
        EXPECT_NEAR(b.x(), 10, kTolerance);
        EXPECT_NEAR(b.y(), 20, kTolerance);
        EXPECT_NEAR(b.width() / b.height(), stamp->borderScale(), 1e-3);
        // One side keeps its old length. The old bounds have a ratio of 2, so a scale of 2.5 keeps
        // the width and gives 600 by 240, while a scale of 1 keeps the height and gives 300 by
        // 300.
        EXPECT_TRUE(std::abs(b.width() - 600) < kTolerance || std::abs(b.height() - 300) < kTolerance);
        EXPECT_LE(b.width(), 600 + kTolerance);
        EXPECT_LE(b.height(), 300 + kTolerance);
        // The border rectangle was absent on the new stamp; after the text is set it must exist
        // and equal the shrunken bounds, or the frame would be drawn at the old size.
        ASSERT_TRUE(stamp->borderBounds());
        expectRect(*stamp->borderBounds(), b, "border bounds follow the fit");
    }
}

TEST(StampAnnotation, ImageAssignmentFitsToTheProportions)
{
    // The bounds are 300 by 100, a ratio of 3. A 400 by 100 picture is wider than that, so the
    // width stays and the height becomes 300 / 4 = 75. The 50 by 50 one keeps the height and grows
    // to 100 by 100: proportions count, not the pixel size.
    struct Case {
        QSize image;
        QRectF expected;
    } cases[] = {{{200, 100}, {0, 0, 200, 100}}, {{400, 100}, {0, 0, 300, 75}}, {{50, 50}, {0, 0, 100, 100}}};
    for (const Case& c : cases) {
        auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 300, 100));
        // The text gives setImage two lines to clear, but it also shrinks the bounds, so the next
        // line puts the full 300 by 100 back before the picture is fitted.
        stamp->setCustomStampString("TEXT", "line");
        stamp->setRect(QRectF(0, 0, 300, 100));
        stamp->setImage(solid(c.image.width(), c.image.height()));
        expectRect(stamp->bounds(), c.expected, "fitted");
        EXPECT_TRUE(stamp->isCustomImageStamp());
        EXPECT_TRUE(stamp->contentStr().isEmpty() && stamp->dateString().isEmpty()) << "both lines cleared";
        EXPECT_FLOAT_EQ(stamp->borderDefaultWidth(), float(c.image.width()));
        // The same picture again changes nothing.
        stamp->setRect(QRectF(0, 0, 300, 100));
        // The bounds were just stretched back to 300 by 100. A second fit would shrink them again,
        // to 200 by 100 in the first row, so unchanged bounds show that an equal picture is passed
        // over.
        stamp->setImage(stamp->image());
        expectRect(stamp->bounds(), QRectF(0, 0, 300, 100), "unchanged");
    }

    // No picture for an image stamp: still one, with no width.
    auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 300, 100));
    const QImage picture = solid(200, 100);
    stamp->setImage(picture);
    // A null picture counts as a change of picture. Its scale is 0 rather than a division by zero,
    // and the fitted width is therefore 100 * 0 = 0 with the height kept.
    stamp->setImage(QImage());
    EXPECT_TRUE(stamp->isCustomImageStamp());
    EXPECT_EQ(stamp->borderDefaultWidth(), 0);
    EXPECT_EQ(stamp->borderScale(), 0);
    expectRect(stamp->bounds(), QRectF(0, 0, 0, 100), "zero width");

    // The button image of an image stamp is its picture; the preview lays the stamp out as an
    // empty text stamp.
    auto image = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 300, 100));
    image->setImage(picture);
    // Read before the preview is made, because the preview changes the stamp and it is no image
    // stamp afterwards.
    EXPECT_EQ(image->getBtnStampImage(), picture);
    // Making the preview has a lasting effect: the stamp leaves the picture's 200 by 100 for the
    // layout of two empty lines, width 10 and scale 1, which fits as 100 by 100.
    const QImage preview = image->stampPreviewImage();
    EXPECT_FALSE(image->isCustomImageStamp());
    EXPECT_FLOAT_EQ(image->borderDefaultWidth(), 10);
    EXPECT_FLOAT_EQ(image->borderScale(), 1);
    expectRect(image->bounds(), QRectF(0, 0, 100, 100), "square");
    EXPECT_EQ(preview.size(), QSize(100, 100));
}

TEST(StampAnnotation, RotationTurnsTheBorderRectangleAboutTheCentre)
{
    // A turn by 90 or 270 swaps the sides about the centre (100, 50): the new 100 by 200 rectangle
    // starts at 100 - 50 = 50 and 50 - 100 = -50. The other angles tried, 45 among them, leave the
    // bounds as they were.
    struct Case {
        int64_t degrees;
        QRectF expected;
    } cases[] = {{90, {50, -50, 100, 200}}, {270, {50, -50, 100, 200}}, {180, {0, 0, 200, 100}},
                 {45, {0, 0, 200, 100}},   {0, {0, 0, 200, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 200, 100));
        // The size of the turned bounds comes from this rectangle, so it has to be set before the
        // rotation.
        stamp->setBorderBounds(QRectF(0, 0, 200, 100));
        stamp->setRotation(c.degrees);
        EXPECT_EQ(stamp->rotation(), c.degrees);
        expectRect(stamp->bounds(), c.expected, "turned");
        expectRect(*stamp->borderBounds(), QRectF(0, 0, 200, 100), "border kept");
    }
    // Without a border rectangle the bounds collapse onto the centre.
    auto bare = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 200, 100));
    bare->setRotation(90);
    expectRect(bare->bounds(), QRectF(100, 50, 0, 0), "centre");
}

TEST(StampAnnotation, PreviewAndButtonImagesShowBorderAndText)
{
    auto stamp = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 400, 120));
    stamp->setStampColor(0);
    stamp->setCustomStampString("Approved", "By Ann");
    // Taken after the text is set, since the text refits the 400 by 120 bounds and the images are
    // made at the fitted size, with fractions cut off.
    const QRectF b = stamp->bounds();
    for (QImage image : {stamp->stampPreviewImage(), stamp->getBtnStampImage()}) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(int(b.width()), int(b.height())));
        // The inset edge stays clear; the inside is the gradient; text in the outline colour.
        EXPECT_EQ(image.pixelColor(0, image.height() / 2).alpha(), 0);
        // Eight pixels are left out on each side to keep the border, which has the same colour,
        // out of the count. The threshold is low because the number of text pixels depends on the
        // font.
        int outlineColoured = 0;
        for (int y = 8; y < image.height() - 8; ++y)
            for (int x = 8; x < image.width() - 8; ++x)
                outlineColoured += stamptest::near(image.pixelColor(x, y), kRedOutline, 40) ? 1 : 0;
        EXPECT_GT(outlineColoured, 30) << "the text's pixels";
    }
    // A stamp with no room gives no image.
    auto empty = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 0, 0));
    // No room means a null image, so callers have to test for that before they use the result.
    EXPECT_TRUE(empty->stampPreviewImage().isNull());
}

// --- borders, at h = 50 ---

namespace {

// Keeps the stamp beside its picture, so a test can also read state such as the gradient colours
// once the drawing is done.
struct Drawn {
    std::shared_ptr<ZQAnnotationStamp> stamp;
    YUpImage image;
};

// Sets up a stamp whose border rectangle fills a w by h image and lets the callback paint it. The
// defaults give style 0, the red one, with type 0. Image coordinates run upwards, so a larger y is
// higher in the picture.
Drawn drawn(int w, int h, const std::function<void(ZQAnnotationStamp&, QPainter&, const QRectF&)>& draw,
            std::optional<int64_t> color = 0, int64_t type = 0)
{
    Drawn d{ZQAnnotationStamp::initWithBounds(QRectF(0, 0, w, h)), YUpImage(w, h)};
    d.stamp->setStampColor(color);
    d.stamp->setCustomStampType(type);
    // Needed for the frames the stamp chooses itself: without a border rectangle they draw
    // nothing.
    d.stamp->setBorderBounds(QRectF(0, 0, w, h));
    QPainter painter;
    d.image.begin(painter);
    draw(*d.stamp, painter, QRectF(0, 0, w, h));
    // Painting has to end before the image leaves this function, as a painter must not stay active
    // on an image that is moved or read.
    painter.end();
    return d;
}

// Leaves the choice of frame to the stamp's own style and type. The rectangle is unused because
// the stamp works from its border rectangle.
void chosenFrame(ZQAnnotationStamp& stamp, QPainter& painter, const QRectF&)
{
    stamp.drawBorderWithContextWithContext(&painter);
}
// Calls one pointed frame directly with the given rectangle, so its geometry is tested apart from
// the choice of frame. The function below does the same for the right-hand one.
void leftFrame(ZQAnnotationStamp& stamp, QPainter& painter, const QRectF& r)
{
    stamp.drawLeftCommonBorderWithContext(&painter, r);
}
void rightFrame(ZQAnnotationStamp& stamp, QPainter& painter, const QRectF& r)
{
    stamp.drawRightCommonBorderWithContext(&painter, r);
}

// Asks for an alpha of exactly 0, so even the faint rim of an antialiased edge counts as drawn.
// Sample points must keep clear of such edges.
bool clear(const YUpImage& image, double x, double y) { return image.at(x, y).alpha() == 0; }
// Closer to the outline colour than any fill is: the stroke covers a good part of the pixel
// (only its inner half is drawn where the shape clips it). Black marks are held closer, as the
// tick's gradient starts dark.
bool outline(const YUpImage& image, double x, double y, const QColor& color)
{
    const QColor c = image.at(x, y);
    const int tolerance = color == QColor(0, 0, 0) ? 70 : 110;
    // Faint edge pixels are turned down by the alpha test. The colour is then rebuilt from red,
    // green and blue alone, so a half-covered stroke is still compared by its hue.
    return c.alpha() > 100 && stamptest::near(QColor(c.red(), c.green(), c.blue()), color, tolerance);
}
// Some outline pixel within one pixel of the point.
bool outlineNear(const YUpImage& image, double x, double y, const QColor& color)
{
    // Tries the nine pixels around the point, since corners and curves may place the stroke a
    // pixel away from the computed spot.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (outline(image, x + dx, y + dy, color))
                return true;
    return false;
}

}  // namespace

TEST(StampBorders, CommonBorderInsetCornerAndOutline)
{
    auto d = drawn(200, 50, chosenFrame);
    EXPECT_EQ(d.stamp->gradientStart(), (ZQAnnotationStamp::RGB{1, 0.78, 0.78}));
    EXPECT_EQ(d.stamp->gradientEnd(), (ZQAnnotationStamp::RGB{0.98, 0.92, 0.91}));
    const YUpImage& i = d.image;
    // Inset by 3 on every side.
    for (auto [x, y] : {std::pair{1.5, 25.0}, {198.5, 25.0}, {100.0, 1.5}, {100.0, 48.5}})
        EXPECT_TRUE(clear(i, x, y)) << x << "," << y;
    // The outline is 1.1 wide on the inset edge, half of it inside the clip: the pixel at 3 holds
    // it, the one at 4.5 is fill.
    EXPECT_TRUE(outline(i, 3.2, 25, kRedOutline)) << i.at(3.2, 25).name(QColor::HexArgb).toStdString();
    const QColor fill = i.at(100, 25);
    // The fill is translucent: 230 of 255 is about 0.9.
    EXPECT_NEAR(fill.alpha(), 230, 4);
    // Both limits lie just below the gradient's ends: red runs from 255 to about 250, green from
    // about 199 to 235.
    EXPECT_GT(fill.red(), 245);
    EXPECT_GT(fill.green(), 190);
    // The stroke is centred on 3 and reaches 3 + 0.55 = 3.55, so the pixel from 4 to 5 has none of
    // it.
    EXPECT_FALSE(outline(i, 4.5, 25, kRedOutline));
    // The corner begins 11 from each edge: (3, 11) and (11, 3) are on the outline, the
    // corner pixel at (3, 3) is outside the curve.
    EXPECT_TRUE(outlineNear(i, 3.2, 11.5, kRedOutline));
    EXPECT_TRUE(outlineNear(i, 11.5, 3.2, kRedOutline));
    EXPECT_TRUE(clear(i, 3, 3));
    EXPECT_TRUE(clear(i, 196, 46));
}

TEST(StampBorders, GradientFollowsTheLargestChannel)
{
    // The first three rows have red, green and blue as the one largest channel. Black and the tie
    // of 0.5 with 0.5 have no single largest one and get plain white.
    struct Case {
        ZQAnnotationStamp::RGB colors;
        ZQAnnotationStamp::RGB start, end;
    } cases[] = {
        {{0.57, 0.06, 0.02}, {1, 0.78, 0.78}, {0.98, 0.92, 0.91}},
        {{0.25, 0.42, 0.13}, {0.81, 0.88, 0.78}, {0.95, 0.95, 0.95}},
        {{0.09, 0.15, 0.39}, {0.79, 0.81, 0.89}, {0.9, 0.95, 1}},
        {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        {{0.5, 0.5, 0.2}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto d = drawn(100, 50, [&](ZQAnnotationStamp& s, QPainter& p, const QRectF&) {
            // Replaces the red that style 0 has just set. It has to come before the draw call,
            // because the gradient is read back from the stamp after drawing.
            s.setColors(c.colors);
            s.drawBorderWithContextWithContext(&p);
        });
        EXPECT_EQ(d.stamp->gradientStart(), c.start);
        EXPECT_EQ(d.stamp->gradientEnd(), c.end);
    }
}

TEST(StampBorders, PointedBordersAndTheInvisibleOne)
{
    const auto left = drawn(200, 50, leftFrame, 8);
    // The point at (11, 25); the slanted edges meet the top and bottom at 0.618h = 30.9.
    EXPECT_FALSE(clear(left.image, 13, 25));
    EXPECT_TRUE(clear(left.image, 9, 25));
    // The slanted edge runs from (11, 25) to about (30.9, 47), so at y = 44 it is near x = 28: 14
    // lies outside the shape and 40 inside.
    EXPECT_TRUE(clear(left.image, 14, 44));
    EXPECT_FALSE(clear(left.image, 40, 44));
    EXPECT_TRUE(outlineNear(left.image, 60, 46.5, kRedOutline));
    // Rounded on the right.
    EXPECT_TRUE(clear(left.image, 196, 46));
    EXPECT_FALSE(clear(left.image, 194, 25));

    // The mirror image of the left frame: the point is at 200 - 11 = 189, and the rounded corners
    // are on the left.
    const auto right = drawn(200, 50, rightFrame, 11);
    EXPECT_FALSE(clear(right.image, 187, 25));
    EXPECT_TRUE(clear(right.image, 191, 25));
    EXPECT_TRUE(clear(right.image, 186, 44));
    EXPECT_FALSE(clear(right.image, 160, 44));
    EXPECT_TRUE(clear(right.image, 3, 3));

    // Style 14 shows nothing at all; the chosen frame follows the style.
    const auto none = drawn(200, 50, chosenFrame, 14);
    // Checks all 10,000 pixels. The assertion ends the test at the first one that is drawn instead
    // of reporting each.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(none.image.at(x, y).alpha(), 0) << x << "," << y;
    const auto chosenLeft = drawn(200, 50, chosenFrame, 9);
    // In the common frame (9, 25) would be filled, as its edge is at 3. A clear pixel here shows
    // that style 9 got the frame with the point at 11.
    EXPECT_TRUE(clear(chosenLeft.image, 9, 25));
    EXPECT_FALSE(clear(chosenLeft.image, 194, 25));

    // Without a border rectangle nothing is visible.
    auto bare = ZQAnnotationStamp::initWithBounds(QRectF(0, 0, 100, 50));
    bare->setStampColor(0);
    YUpImage blank(100, 50);
    QPainter painter;
    blank.begin(painter);
    bare->drawBorderWithContextWithContext(&painter);
    painter.end();
    // Compared with an untouched image of the same size, so a single changed pixel fails.
    EXPECT_EQ(blank.image, YUpImage(100, 50).image);
}

TEST(StampBorders, DecoratedBorders)
{
    const QColor black(0, 0, 0);
    // Arrow: a point at (3, 25), straight edges out to 0.2w = 40.
    const auto arrow = drawn(200, 50, chosenFrame, 3, ZQAnnotationStamp::kArrowYellow);
    EXPECT_EQ(arrow.stamp->gradientStart(), (ZQAnnotationStamp::RGB{0.9725494, 0.984314, 0.309814}));
    EXPECT_FALSE(clear(arrow.image, 6, 25));
    // The upper and lower edges run from (3, 25) to x = 40 at the inset. At y = 10 the edge is
    // near x = 28, so x = 10 is well outside.
    EXPECT_TRUE(clear(arrow.image, 10, 10));
    EXPECT_TRUE(clear(arrow.image, 10, 40));
    EXPECT_FALSE(clear(arrow.image, 41, 5));
    EXPECT_TRUE(outlineNear(arrow.image, 40, 3.3, black));
    EXPECT_TRUE(clear(arrow.image, 196, 46));

    // Tick, in units a = h/23: the outline at the upper end and the lower tip, the long arm
    // filled with the green gradient.
    const auto tick = drawn(50, 50, chosenFrame, 3, ZQAnnotationStamp::kTickBorder);
    // With h = 50 a unit is about 2.17 pixels, which puts the upper end near (37.8, 43.6) and the
    // lower tip near (15.1, 5.7).
    const double a = 50.0 / 23;
    for (auto [px, py] : {std::pair{17.37533, 20.05784}, {6.94076, 2.60569}})
        EXPECT_TRUE(outlineNear(tick.image, px * a, py * a, black)) << px << "," << py;
    const QColor arm = tick.image.at(13.2 * a, 11.5 * a);
    EXPECT_GT(arm.alpha(), 200);
    // Only the order of the channels is tested, since the exact shade changes along the gradient.
    EXPECT_GT(arm.green(), arm.red());
    EXPECT_GT(arm.green(), arm.blue());
    EXPECT_TRUE(clear(tick.image, 2, 45));
    EXPECT_TRUE(clear(tick.image, 45, 3));

    // Cross: the rectangle inset by 2h/23; its twelve corners on the outline, the middle filled
    // with the red gradient, the notch between the lower arms clear.
    const auto cross = drawn(50, 50, chosenFrame, 3, ZQAnnotationStamp::kCrossBorder);
    // The inset is about 4.35 and the side about 41.3. The arms lie between 5/14 and 9/14 of the
    // side, so the four inner corners sampled are near 19.1 and 30.9 on one axis and at 25 on the
    // other.
    const double in = 2 * 50.0 / 23, X = in, Y = in, W = 50 - 2 * in, H = 50 - 2 * in;
    for (auto [px, py] : {std::pair{X + W / 2, Y + 9 * H / 14}, {X + 5 * W / 14, Y + H / 2}, {X + W / 2, Y + 5 * H / 14},
                          {X + 9 * W / 14, Y + H / 2}})
        EXPECT_TRUE(outlineNear(cross.image, px, py, black)) << px << "," << py;
    const QColor middle = cross.image.at(25, 25);
    EXPECT_GT(middle.alpha(), 200);
    EXPECT_GT(middle.red(), middle.green() + 40);
    EXPECT_TRUE(clear(cross.image, 25, Y + 1));
    EXPECT_TRUE(clear(cross.image, 1, 25));
}

TEST(StampBorders, BlackMarks)
{
    const QColor black(0, 0, 0);
    // With h = 50, t is about 2.78, the mark starts at X = 5.56 and its side is W = 38.89. The
    // image is square, so X serves for both axes.
    const double t = 50.0 / 18, X = 2 * t, W = 50 - 4 * t;
    // Style 0 would give a red outline, yet the mark has to come out black: these types do not
    // take the style's colour.
    const auto cross = drawn(50, 50, chosenFrame, 0, ZQAnnotationStamp::kBlackCross);
    EXPECT_TRUE(outline(cross.image, 25, 25, black));
    EXPECT_TRUE(outline(cross.image, X + 1, X + 1, black));
    EXPECT_TRUE(outline(cross.image, X + W - 1, X + 1, black));
    EXPECT_TRUE(clear(cross.image, 25, X + 1));
    EXPECT_TRUE(clear(cross.image, 1, 1));

    const auto tick = drawn(50, 50, chosenFrame, 0, ZQAnnotationStamp::kBlackTick);
    // The two points are the lower bend, near (18.5, 12), and the middle of the long arm, near
    // (31.5, 28.2). The clear one checked after them lies to the lower right, beneath that arm.
    EXPECT_TRUE(outline(tick.image, X + W / 3, X + W / 6 + 0.5, black));
    EXPECT_TRUE(outline(tick.image, (X + W / 3 + X + W) / 2, (X + W / 6 + X + W) / 2, black));
    EXPECT_TRUE(clear(tick.image, X + W - 2, X + 2));

    const auto circle = drawn(50, 50, chosenFrame, 0, ZQAnnotationStamp::kBlackCircle);
    EXPECT_TRUE(outline(circle.image, 25, 25, black)) << "the dot";
    EXPECT_TRUE(outline(circle.image, 25 + W / 2, 25, black)) << "the ring";
    // Between the dot (radius 13.8) and the ring (radius 19.4, t wide).
    EXPECT_TRUE(clear(circle.image, 25 + 16.6, 25));
    EXPECT_TRUE(clear(circle.image, 1, 1));
}
