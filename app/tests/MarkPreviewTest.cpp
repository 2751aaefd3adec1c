/*
 * Draws watermark and background models into preview files and checks where the ink lands in the
 * pictures read back. A test sets up a model in a fixture folder, writes its preview through
 * writtenWatermark or writtenBackground, and compares the ink box with a rectangle worked out by
 * hand. Those rectangles are in pixels with y down, while positive vertical offsets in the models
 * move the drawing up. The watermark canvas is 531 by 756 pixels.
 */
#include "MarkTestSupport.h"

#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace marktest;
using orlo::test::FixtureFolder;

namespace {

// Solid red, so the whole picture counts as ink. A failed save is reported, but the path is still
// returned and the calling test goes on.
QString picture(const FixtureFolder& folder, const char* name, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 0, 0));
    const QString path = qpath(folder.file(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

// The preview as written to its file and read back.
QImage writtenWatermark(ZQWatermarkModel& model, const QString& imageFolder)
{
    // The model is not const here: updating the preview fills in an empty tag, and reading back
    // needs that same tag.
    model.updatePreviewImage(imageFolder);
    return model.modelPreviewImage(imageFolder);
}

// Reads the file by its path, which also pins the layout: a folder named by backgroundID holding a
// picture of the same name.
QImage writtenBackground(const ZQBackgroundModel& model, const QString& imageFolder)
{
    model.updatePreviewImage(imageFolder);
    return QImage(QDir(imageFolder).filePath(model.backgroundID + "/" + model.backgroundID + ".png"));
}

// The text's measured size on the preview, at 72 dots per inch.
QSizeF textSize(const QString& text, double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    // The one-pixel image only lends its resolution to the font. 2835 dots per metre times 0.0254
    // is 72 dots per inch, so 60 points become 60 pixels.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    return QFontMetricsF(font, &device).size(Qt::TextSingleLine, text);
}

}  // namespace

// The text lands in the rectangle of its place; turned text moves by the turned table.
TEST(MarkPreviewTest, PlacedWatermarkTextFollowsThePositionTable)
{
    FixtureFolder folder;
    const QString images = qpath(folder.file("image"));
    QDir().mkpath(images);
    const QSizeF s = textSize("WM", 60);
    const double w = s.width(), h = s.height();
    struct Case {
        int horizontal, vertical;
        double rotation, tx, ty;
        QRectF expected;  // y down
    };
    // Position 0 is left or top, 1 the centre, 2 right or bottom. With tx 50 and ty 40 at the
    // bottom left, the box starts at x 50 and y 756 - 40 - h, so ty moves the text up.
    const Case cases[] = {
        {0, 0, 0, 0, 0, QRectF(0, 0, w, h)},
        {1, 1, 0, 0, 0, QRectF((531 - w) / 2, (756 - h) / 2, w, h)},
        {2, 2, 0, 0, 0, QRectF(531 - w, 756 - h, w, h)},
        {0, 2, 0, 50, 40, QRectF(50, 756 - 40 - h, w, h)},
        // A quarter turn stands the text up: its width becomes its height.
        {0, 2, 90, 0, 0, QRectF(0, 756 - w, h, w)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "," << c.vertical << " turned " << c.rotation);
        ZQWatermarkModel model;
        model.text = QStringLiteral("WM");
        model.fontSize = 60;
        model.textColor = Qt::red;
        model.horizontalPosition = c.horizontal;
        model.verticalPosition = c.vertical;
        model.rotation = c.rotation;
        model.tx = c.tx;
        model.ty = c.ty;
        model.tag = QStringLiteral("20240101000000");
        const QImage preview = writtenWatermark(model, images);
        ASSERT_EQ(preview.size(), QSize(531, 756));
        const QRect ink = inkBox(preview);
        ASSERT_FALSE(ink.isEmpty());
        // Two pixels of margin allow for soft glyph edges. A speck in a corner would pass this
        // check too, so the next one wants the ink box to take in the expected centre.
        EXPECT_TRUE(c.expected.adjusted(-2, -2, 2, 2).contains(QRectF(ink))) << ink.x() << "," << ink.y() << " "
                                                                            << ink.width() << "x" << ink.height();
        EXPECT_TRUE(QRectF(ink).contains(c.expected.center())) << "the glyphs fill their box";
    }
}

TEST(MarkPreviewTest, WatermarkTilesAndPictures)
{
    FixtureFolder folder;
    const QString images = qpath(folder.file("image"));
    QDir().mkpath(images);
    const QString small = picture(folder, "small.png", 20, 20);
    const QString wide = picture(folder, "wide.png", 600, 20);
    struct Case {
        const char* what;
        QString path;
        bool tiled;
        double spacing;
        QRect expected;  // the ink box, y down; empty for none
        int slack = 1;   // tiles stop within one step of the edge
    };
    // The step is tile size plus spacing. Spacing 10 gives 20 + 10 = 30, hence the slack of 30.
    // Spacing -20 gives 0, and the one tile has its lower left corner at the canvas centre, so its
    // top is 378 - 20 = 358. The placed picture starts at (531 - 20) / 2 = 255.5 and therefore
    // touches 21 columns.
    const Case cases[] = {
        {"tiles cover the canvas", small, true, 10, QRect(0, 0, 531, 756), 30},
        {"a tile grid with no step draws one tile", small, true, -20, QRect(265, 358, 21, 21)},
        {"a picture wider than the canvas gives no columns", wide, true, 10, QRect()},
        {"placed in the centre", small, false, 10, QRect(255, 368, 21, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQWatermarkModel model;
        model.watermarkType = 1;
        model.imagePath = c.path;
        model.isTilePage = c.tiled;
        model.horizontalSpacing = c.spacing;
        model.verticalSpacing = c.spacing;
        model.tag = QStringLiteral("20240101000001");
        const QImage preview = writtenWatermark(model, images);
        ASSERT_FALSE(preview.isNull());
        const QRect ink = inkBox(preview);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(ink.isEmpty());
            continue;
        }
        expectEdges(ink, c.expected, c.slack);
    }
}

TEST(MarkPreviewTest, NothingToDrawKeepsTheEarlierPreview)
{
    FixtureFolder folder;
    const QString images = qpath(folder.file("image"));
    QDir().mkpath(images);
    ZQWatermarkModel model;  // no tag yet
    model.text = QStringLiteral("A");
    model.textColor = Qt::blue;
    EXPECT_TRUE(model.modelPreviewImage(images).isNull());
    model.updatePreviewImage(images);
    EXPECT_FALSE(model.tag.isEmpty()) << "a tag is made for the preview";
    const QImage first = model.modelPreviewImage(images);
    ASSERT_FALSE(first.isNull());
    // The unary plus turns each lambda into a plain function pointer. Without it the two have
    // different types and the braced list does not compile.
    for (auto change : {+[](ZQWatermarkModel& m) { m.text = QString(); },
                        +[](ZQWatermarkModel& m) {
                            m.watermarkType = 1;
                            m.imagePath = QStringLiteral("/nonexistent/gone.png");
                        }}) {
        // The copy shares the tag and with it the preview file, so a blank picture written here
        // would replace the first one.
        ZQWatermarkModel again = model;
        change(again);
        again.updatePreviewImage(images);
        EXPECT_EQ(again.modelPreviewImage(images), first);
    }
}

TEST(MarkPreviewTest, BackgroundPreviewFollowsThePlacementRules)
{
    FixtureFolder folder;
    const QString images = qpath(folder.file("image"));
    QDir().mkpath(images);
    const QString red = picture(folder, "red.png", 100, 50);
    struct Case {
        const char* what;
        std::function<void(ZQBackgroundModel&)> set;
        QSize size;
        QRect expected;  // ink, y down
    };
    // At scale 0.5 the colour is 64 by 80 and starts at (128 - 64) / 2 = 32 and (160 - 80) / 2 =
    // 40. Turned by 90 degrees it is 160 by 128, and the canvas cuts the width to 128. The moved
    // picture lands at x 384 - 100 - 10 = 274 and y 480 - 50 - 20 = 410.
    const Case cases[] = {
        {"the default grey fills all", [](ZQBackgroundModel&) {}, QSize(128, 160), QRect(0, 0, 128, 160)},
        {"scale halves the colour without isScale", [](ZQBackgroundModel& m) { m.scale = 0.5; }, QSize(128, 160),
         QRect(32, 40, 64, 80)},
        {"a quarter turn at the top left",
         [](ZQBackgroundModel& m) {
             m.rotation = 90;
             m.verticalMode = 0;
             m.horizontalMode = 0;
         },
         QSize(128, 160), QRect(0, 0, 128, 128)},
        {"a picture at its size, top left",
         [&](ZQBackgroundModel& m) {
             m.type = 1;
             m.imagePath = red;
             m.verticalMode = 0;
             m.horizontalMode = 0;
         },
         QSize(384, 480), QRect(0, 0, 100, 50)},
        {"a picture at the bottom right, moved",
         [&](ZQBackgroundModel& m) {
             m.type = 1;
             m.imagePath = red;
             m.verticalMode = 2;
             m.horizontalMode = 2;
             m.horizontalSpace = -10;
             m.verticalSpace = 20;
         },
         QSize(384, 480), QRect(274, 410, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQBackgroundModel model;
        c.set(model);
        const QImage preview = writtenBackground(model, images);
        ASSERT_EQ(preview.size(), c.size);
        expectEdges(inkBox(preview), c.expected);
    }
    ZQBackgroundModel grey;
    // The middle pixel of the 128 by 160 picture: the ink box alone does not tell the shade.
    const QColor fill = writtenBackground(grey, images).pixelColor(64, 80);
    EXPECT_EQ(fill, QColor(247, 247, 247));

    // A picture that cannot be loaded gives null images, not the default grey.
    ZQBackgroundModel gone;
    gone.type = 1;
    gone.imagePath = qpath(folder.file("deleted.png"));
    EXPECT_TRUE(gone.drawImageWithRect().isNull());
    EXPECT_TRUE(gone.image().isNull());
}
