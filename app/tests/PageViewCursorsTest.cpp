/*
 * Checks the mouse cursors that TPDFListViewCursors draws and keeps in slots: their sizes, hot
 * spots and colours, and when a kept one is drawn anew. The functions are static, so their slots
 * outlive a test and the fixture empties them before each one. A test writes a setting or posts
 * the scale notification, asks for a cursor again and compares it with the one before. Two pixmaps
 * with the same cacheKey share one picture, which tells a kept cursor from one redrawn with equal
 * pixels.
 */
#include "AnnotationTestSupport.h"

#include "platform/NotificationCenter.h"
#include "pdfview/TPDFListViewCursors.h"
#include "preferences/UserDefaults.h"
#include "view/TPDFView.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using Cursors = TPDFListViewCursors;

// A stamp whose preview is a plain picture of the size, in points.
class PictureStamp : public TPDFListViewStampSource {
public:
    explicit PictureStamp(QSize size) : m_size(size) {}
    QImage stampPreImageWithSelfText(const QString&, const QString&) const override
    {
        // An empty size plays a stamp without a preview: the null image returned here makes the
        // cursor code fall back to the arrow.
        if (m_size.isEmpty())
            return {};
        QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    }

private:
    QSize m_size;
};

// Posts the bare name without a sender, so the slots have to react to a scale change whichever
// view it comes from.
void scaleChangedSomewhere()
{
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFViewScaleChangedNotification));
}

// Whether some pixel of the cursor shows mostly the colour's channel.
bool shows(const QCursor& cursor, Qt::GlobalColor colour)
{
    const QImage image = cursor.pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Skips pixels under about 40 % opacity (100 of 255), so that faint edges can't decide
            // the answer.
            if (c.alpha() < 100)
                continue;
            // The margins allow for blending: the wanted channel must pass 150 while the two
            // others stay under 60, so white and grey pixels don't count. Green and blue are the
            // two colours handled; another one gives false.
            if (colour == Qt::green && c.green() > 150 && c.red() < 60 && c.blue() < 60)
                return true;
            if (colour == Qt::blue && c.blue() > 150 && c.red() < 60 && c.green() < 60)
                return true;
        }
    return false;
}

class CursorSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without these three calls a cursor drawn by an earlier test, with other settings or
        // another stamp, would be handed out again and the sizes below would depend on the order
        // of the tests.
        Cursors::clearStampCursor();
        Cursors::scaleChanged();
        Cursors::defaultsChanged();
    }
    void TearDown() override
    {
        // Settings live in a store shared with other tests, so the keys are removed rather than
        // set back to some value; later tests then find the defaults.
        for (const char* key : {"CEraserkNoteLineWidth", "SKHighlightNoteColor", "SKSquareNoteColor"})
            annotest::store().remove(key);
        Cursors::clearStampCursor();
    }
};

}  // namespace

TEST_F(CursorSetTest, EraserFollowsTheWidthSetting)
{
    // The rows pin a lower limit of 10 points: widths 4 and 0 both give a 10 by 10 cursor, while
    // 24 is taken as it is. The hot spot is the centre, so 24 gives (12, 12).
    const struct {
        double width;
        QSizeF size;
        QPoint hotSpot;
    } cases[] = {{4, {10, 10}, {5, 5}}, {24, {24, 24}, {12, 12}}, {0, {10, 10}, {5, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Writing the setting empties the slot: the next request draws anew.
        annotest::store().setValue("CEraserkNoteLineWidth", c.width);
        const QCursor eraser = Cursors::inkEraserNoteCursor(1);
        EXPECT_EQ(Cursors::cursorSize(eraser), c.size);
        EXPECT_EQ(eraser.hotSpot(), c.hotSpot);
    }
}

TEST_F(CursorSetTest, StampPreviewIsFittedAndScaled)
{
    // The preview is first shrunk so that its longer side is at most 140, then multiplied by the
    // scale: 300 by 150 becomes 140 by 70, and 280 by 140 at scale 2. A preview of 100 by 50
    // already fits and isn't enlarged.
    const struct {
        QSize preview;
        double scale;
        QSizeF cursor;
    } cases[] = {
        {{300, 150}, 1, {140, 70}}, {{300, 150}, 2, {280, 140}}, {{150, 300}, 1, {70, 140}}, {{100, 50}, 1, {100, 50}},
        {{100, 50}, 0, {100, 50}},  // a scale of 0 counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preview.width() << "x" << c.preview.height() << " at " << c.scale);
        // Needed in each round: a filled slot answers for whatever stamp and scale are asked for,
        // so the second row would get the first row's cursor.
        Cursors::clearStampCursor();
        const PictureStamp stamp(c.preview);
        const QCursor cursor = Cursors::stampNoteCursor(c.scale, &stamp);
        EXPECT_EQ(Cursors::cursorSize(cursor), c.cursor);
        // The hot spot stays the arrow's at scale 2 too; it doesn't grow with the picture.
        EXPECT_EQ(cursor.hotSpot(), Cursors::arrowHotSpot().toPoint());
    }
}

TEST_F(CursorSetTest, StampCursorSlotRules)
{
    const PictureStamp big({300, 150});
    // Fills the slot with a 140 by 70 cursor, which the next request has to find.
    const QCursor first = Cursors::stampNoteCursor(1, &big);
    // Kept until the scale changes or the stamp is cleared, whatever stamp is asked for.
    const PictureStamp other({100, 50});
    // On its own this stamp would give 100 by 50; getting 140 by 70 shows that the slot answered
    // and the stamp wasn't looked at.
    EXPECT_EQ(Cursors::cursorSize(Cursors::stampNoteCursor(1, &other)), QSizeF(140, 70));
    scaleChangedSomewhere();
    EXPECT_EQ(Cursors::cursorSize(Cursors::stampNoteCursor(2, &big)), QSizeF(280, 140));
    (void)first;

    // No stamp: the arrow, kept; a stamp without a preview: the arrow, not kept.
    Cursors::clearStampCursor();
    EXPECT_EQ(Cursors::stampNoteCursor(1, nullptr).shape(), Qt::ArrowCursor);
    // This stamp has a preview, yet the arrow comes back, because the request without a stamp has
    // already filled the slot.
    EXPECT_EQ(Cursors::stampNoteCursor(1, &big).shape(), Qt::ArrowCursor);
    Cursors::clearStampCursor();
    const PictureStamp empty({0, 0});
    EXPECT_EQ(Cursors::stampNoteCursor(1, &empty).shape(), Qt::ArrowCursor);
    // The empty preview's arrow wasn't stored, so this request draws the stamp without another
    // clearStampCursor().
    EXPECT_EQ(Cursors::cursorSize(Cursors::stampNoteCursor(1, &big)), QSizeF(140, 70));
}

TEST_F(CursorSetTest, TurningAndScalingImages)
{
    const QImage image = Cursors::bitmapImageWithSize(QSizeF(16, 10), [](QPainter* p, const QRectF& r) {
        p->fillRect(r, Qt::black);
    });
    ASSERT_EQ(image.deviceIndependentSize(), QSizeF(16, 10));
    const QSizeF turned = Cursors::rotateImage(image, 90).deviceIndependentSize();
    EXPECT_NEAR(turned.width(), 10, 0.01);
    EXPECT_NEAR(turned.height(), 16, 0.01);
    // An angle of 0 hands back the same image data instead of a redrawn copy, hence the comparison
    // of cache keys.
    EXPECT_EQ(Cursors::rotateImage(image, 0).cacheKey(), image.cacheKey());
    // A box of 16 by 10 turned by 45 degrees is (16 + 10) / √2, about 18.4, wide. The tolerance of
    // half a point leaves room for rounding to whole pixels.
    EXPECT_NEAR(Cursors::rotateImage(image, 45).deviceIndependentSize().width(), 26 / std::sqrt(2.0), 0.5);

    // A factor of 0 counts as 1 and keeps 16 by 10. For a null image the starting size is 10 by
    // 10, so 1.5 gives 15 by 15.
    const struct {
        QImage source;
        double factor;
        QSizeF size;
    } scaled[] = {
        {image, 2, {32, 20}},
        {image, 0, {16, 10}},
        {QImage(), 1.5, {15, 15}},  // each side of no size counts as 10
    };
    for (const auto& c : scaled) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(Cursors::scaleImage(c.source, c.factor).deviceIndependentSize(), c.size);
    }
}

TEST_F(CursorSetTest, FixedCursorsHaveTheirSizesAndHotSpots)
{
    const struct {
        const char* name;
        // Plain function pointers, so the table can hold just the cursors that take no scale or
        // stamp.
        QCursor (*get)();
        QSizeF size;
        QPoint hotSpot;
    } cases[] = {
        {"MinXMinY", &Cursors::resizeDiagonalMinXMinYCursor, {16, 16}, {8, 8}},
        {"MidXMinY", &Cursors::resizeDiagonalMidXMinYCursor, {16, 16}, {8, 8}},
        {"MaxXMinY", &Cursors::resizeDiagonalMaxXMinYCursor, {16, 16}, {8, 8}},
        {"MinXMidY", &Cursors::resizeDiagonalMinXMidYCursor, {16, 16}, {8, 8}},
        {"MaxXMaxY", &Cursors::resizeDiagonalMaxXMaxYCursor, {16, 16}, {8, 8}},
        {"MidXMaxY", &Cursors::resizeDiagonalMidXMaxYCursor, {16, 16}, {8, 8}},
        {"MinXMaxY", &Cursors::resizeDiagonalMinXMaxYCursor, {16, 16}, {8, 8}},
        {"MaxXMidY", &Cursors::resizeDiagonalMaxXMidYCursor, {16, 16}, {8, 8}},
        {"drag", &Cursors::resizeDiagonalDragCursor, {16, 16}, {8, 8}},
        {"45", &Cursors::resizeDiagonal45Cursor, {16, 16}, {8, 8}},
        {"135", &Cursors::resizeDiagonal135Cursor, {16, 16}, {8, 8}},
        {"zoom in", &Cursors::zoomInCursor, {16, 16}, {6, 6}},
        {"zoom out", &Cursors::zoomOutCursor, {16, 16}, {6, 6}},
        {"note", &Cursors::anchoredNoteCursor, {28, 40}, {1, 1}},
        {"link", &Cursors::linkNoteCursor, {28, 40}, {1, 1}},
        {"ellipse", &Cursors::circleNoteCursor, {28, 40}, {1, 1}},
        {"highlight", &Cursors::highlightNoteCursor, {28, 35}, {1, 1}},
        {"underline", &Cursors::underlineNoteCursor, {28, 35}, {1, 1}},
        {"pen", &Cursors::inkNoteCursor, {28, 40}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QCursor cursor = c.get();
        EXPECT_EQ(Cursors::cursorSize(cursor), c.size);
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
        // Cached: the same picture again.
        EXPECT_EQ(c.get().pixmap().cacheKey(), cursor.pixmap().cacheKey());
    }
    // The drawn diagonal and its mirror.
    // The drawn diagonals: bottom-left to top-right, and its mirror.
    const QImage d45 = Cursors::resizeDiagonal45Cursor().pixmap().toImage();
    const QImage d135 = Cursors::resizeDiagonal135Cursor().pixmap().toImage();
    // Takes a position in points and reads the bitmap at two pixels per point: (3.5, 12.5) looks
    // at pixel (7, 25).
    const auto black = [](const QImage& image, double x, double y) {
        return image.pixelColor(int(x * 2), int(y * 2)) == QColor(Qt::black);
    };
    EXPECT_TRUE(black(d45, 3.5, 12.5));  // y down: the lower-left tip
    EXPECT_TRUE(black(d135, 12.5, 12.5));
}

TEST_F(CursorSetTest, TintedCursorsFollowTheSettings)
{
    setUserDefaultsColor(QColor(Qt::blue), "SKHighlightNoteColor");
    const QCursor blue = Cursors::highlightNoteCursor();
    // The square's own colour setting is never written here. Its cursor is fetched now to show
    // below that a change to the highlight colour empties its slot as well.
    const QCursor square = Cursors::squareNoteCursor();
    EXPECT_EQ(Cursors::highlightNoteCursor().pixmap().cacheKey(), blue.pixmap().cacheKey());

    // Any setting change empties the tinted slots.
    setUserDefaultsColor(QColor(Qt::green), "SKHighlightNoteColor");
    const QCursor green = Cursors::highlightNoteCursor();
    EXPECT_NE(green.pixmap().cacheKey(), blue.pixmap().cacheKey());
    EXPECT_NE(Cursors::squareNoteCursor().pixmap().cacheKey(), square.pixmap().cacheKey());
    // The band under the glyph shows the setting's colour.
    EXPECT_TRUE(shows(blue, Qt::blue));
    EXPECT_FALSE(shows(blue, Qt::green));
    EXPECT_TRUE(shows(green, Qt::green));

    // A scale change leaves the tinted ones alone.
    scaleChangedSomewhere();
    EXPECT_EQ(Cursors::highlightNoteCursor().pixmap().cacheKey(), green.pixmap().cacheKey());
}

TEST_F(CursorSetTest, GlyphSitsBelowTheSystemCursorOnTheRight)
{
    // A square glyph in plain red makes the placement easy to compute: its width and height are
    // the same number, and the colour can be looked up exactly.
    const QImage glyph = Cursors::bitmapImageWithSize(QSizeF(10, 10), [](QPainter* p, const QRectF& r) {
        p->fillRect(r, Qt::red);
    });
    const struct {
        const char* base;
        QImage image;
        QSizeF size;
        QSizeF system;
    } cases[] = {
        {"arrow", Cursors::arrowCursorImage(glyph), {28, 40}, Cursors::systemArrowImage().deviceIndependentSize()},
        {"I-beam", Cursors::IBeamCursorImage(glyph), {28, 35}, Cursors::systemIBeamImage().deviceIndependentSize()},
        {"crosshair", Cursors::chairCursorImage(glyph), {28, 40},
         Cursors::systemCrosshairImage().deviceIndependentSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ASSERT_EQ(c.image.deviceIndependentSize(), c.size);
        const double dpr = c.image.devicePixelRatio();
        // The glyph box is (W - 3) wide and (H - bh) high; a square glyph takes the smaller side,
        // right-aligned, its top on the system cursor's bottom edge.
        const double side = std::min(c.size.width() - 3, c.size.height() - c.system.height());
        // The middle of the glyph: half a side in from the right edge and half a side below the
        // system cursor.
        const QPointF inside(c.size.width() - side / 2, c.system.height() + side / 2);
        EXPECT_EQ(c.image.pixelColor(int(inside.x() * dpr), int(inside.y() * dpr)), QColor(Qt::red));
        // One point to the left of the glyph at the same height. It must not be red, which would
        // fail if the glyph were centred or stretched over the box.
        const QPointF leftOfIt(c.size.width() - side - 1, c.system.height() + side / 2);
        EXPECT_NE(c.image.pixelColor(int(leftOfIt.x() * dpr), int(leftOfIt.y() * dpr)), QColor(Qt::red));
    }
}

TEST_F(CursorSetTest, ColourHelpers)
{
    // Only the left two of four points are painted, so the image has an opaque and a transparent
    // half.
    QImage image = Cursors::bitmapImageWithSize(QSizeF(4, 4), [](QPainter* p, const QRectF&) {
        p->fillRect(QRectF(0, 0, 2, 4), Qt::black);
    });
    Cursors::changeImageColorWithColor(image, Qt::green);
    // At two pixels per point, pixel 1 lies in the painted half and turns green, while pixel 6
    // lies at point 3 and must stay transparent: recolouring keeps the alpha.
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(6, 1).alpha(), 0);

    const QImage well = Cursors::imageCustomColor(Qt::red);
    EXPECT_EQ(well.size(), QSize(160, 80));
    EXPECT_EQ(well.pixelColor(74, 40), QColor(Qt::red));    // the swatch
    EXPECT_EQ(well.pixelColor(25, 40), QColor(Qt::black));  // its frame
    EXPECT_EQ(well.pixelColor(145, 42), QColor(Qt::black)); // the triangle (y up: 28 to 44)
    EXPECT_EQ(well.pixelColor(5, 5).alpha(), 0);

    // size() counts pixels: 8 by 4 comes back as 32 by 16, four times each side. The second image
    // may be null, but a null first image gives a null result.
    EXPECT_EQ(Cursors::colorWithImage(QImage(8, 4, QImage::Format_ARGB32), QImage(), Qt::red).size(), QSize(32, 16));
    EXPECT_TRUE(Cursors::colorWithImage(QImage(), QImage(), Qt::red).isNull());
}
