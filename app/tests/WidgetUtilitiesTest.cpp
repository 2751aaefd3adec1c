// The small utilities by their results: colour text written and read back, named fonts, image
// operations by pixels, the content rectangle of page bitmaps, menus built in code, and image
// pages checked by independent tools (mutool draw, pdfimages, qpdf --check).

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "widgets/ZQAppFonts.h"
#include "tools/images/ZQBitmapUtilities.h"
#include "tools/ZQColorText.h"
#include "widgets/ZQContainerViews.h"
#include "widgets/ZQImagePageInsertion.h"
#include "widgets/ZQImageUtilities.h"
#include "tools/extensions/ZQMenuExtensions.h"
#include "widgets/ZQReusable.h"

#include "support/FixtureFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QLabel>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <thread>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

// --- colour text --------------------------------------------------------------------------------

TEST(ColorTextRoundTripTest, EveryColourSpaceComesBackAsItsRgbColour)
{
    // withAlpha is the exact text expected; it is left empty where only the round trip is checked.
    struct Case {
        const char* name;
        QColor color;
        QString withAlpha;
    };
    // Alpha is written last. Half of 255 rounds to 128, which is 80 in hex, so the grey is
    // #808080FF. In the CMYK case 20 % magenta leaves green at 0.8 × 255 = 204, or CC, full yellow
    // leaves no blue, and the alpha of 0.5 gives the final 80.
    const Case cases[] = {
        {"grey", QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#808080FF"},
        {"grey space", [] {
             // With no saturation the value alone counts, so this is a middle grey held in the HSV
             // model and not in RGB.
             QColor grey;
             grey.setHsvF(0, 0, 0.5f);
             return grey;
         }(), ""},
        {"cmyk", QColor::fromCmykF(0, 0.2f, 1, 0, 0.5f), "#FFCC0080"},
        {"hsl", QColor::fromHslF(0, 1, 0.5f), "#FF0000FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = ZQColorText::toHexString(c.color, true);
        if (!c.withAlpha.isEmpty()) {
            EXPECT_EQ(text, c.withAlpha);
        }
        // This also covers the case without an exact text: a colour whose model was not converted
        // must not end up as opaque black.
        EXPECT_NE(text, "#000000FF") << "not written as black";
        const QColor back = ZQColorText::zq_color(text, 1);
        // The original is reduced to 8 bits per channel before it is compared. A colour that
        // differs by rounding still passes if it writes the same text again.
        EXPECT_TRUE(ZQColorText::zq_colorsMatch(back, QColor::fromRgba(c.color.rgba())) ||
                    ZQColorText::toHexString(back, true) == text);
    }
    EXPECT_EQ(ZQColorText::toHexString(QColor::fromRgbF(0.5f, 0.5f, 0.5f), false), "#808080");
}

TEST(ColorTextRoundTripTest, ArchivedColoursComeBackAndOtherBytesDoNot)
{
    // QColor equality includes the colour model, so the CMYK colour must come back as CMYK and not
    // as its RGB equivalent.
    for (const QColor& color : {QColor(12, 34, 56, 78), QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f)}) {
        const auto data = ZQColorText::zq_archivedData(color);
        ASSERT_TRUE(data);
        const auto back = ZQColorText::zq_unarchivedColor(*data);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, color);
    }
    // An invalid colour has no archive, so callers must check the optional before using the bytes.
    EXPECT_FALSE(ZQColorText::zq_archivedData(QColor()));
    // The bad inputs are no bytes at all, plain text, and a real archive cut off after six bytes.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a colour"), ZQColorText::zq_archivedData(Qt::red)->left(6)})
        EXPECT_FALSE(ZQColorText::zq_unarchivedColor(bytes));
}

// --- fonts --------------------------------------------------------------------------------------

TEST(AppFontsTest, NamedFacesAtAtLeastOnePoint)
{
    // The expected size is in pixels; pixelSize() gives -1 for a font that was sized in points.
    struct Case {
        QFont font;
        int pixels;
        QFont::Weight weight;
    };
    // Sizes 0 and -3 both become 1, since QFont does not take a pixel size of zero or less.
    const Case cases[] = {
        {ZQAppFonts::SFProTextRegularFont(14), 14, QFont::Normal},
        {ZQAppFonts::SFProTextSemiboldFont(12), 12, QFont::DemiBold},
        {ZQAppFonts::SFProTextBoldFont(0), 1, QFont::Bold},
        {ZQAppFonts::SFMediumFontWithSize(-3), 1, QFont::Medium},
        {ZQAppFonts::UbuntuBoldFontWithSize(16), 16, QFont::Bold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.toString().toStdString());
        EXPECT_EQ(c.font.pixelSize(), c.pixels);
        EXPECT_EQ(c.font.weight(), c.weight);
    }
    // The regular text face resolves to the Inter family. The regular Ubuntu face and an unknown
    // name take the family of the application's font, so asking for a font by name does not fail.
    EXPECT_EQ(ZQAppFonts::SFProTextRegularFont(14).family(), "Inter");
    EXPECT_EQ(ZQAppFonts::UbuntuRegularFontWithSize(14).family(), QGuiApplication::font().family());
    EXPECT_EQ(ZQAppFonts::fontNamed("NoSuchFont-Regular", 9).family(), QGuiApplication::font().family());
}

// --- images -------------------------------------------------------------------------------------

QImage filledImage(QSize size, QColor color)
{
    // A new QImage has undefined pixels, so the fill has to cover it all. The format has an alpha
    // channel, which the transparent fills in these tests need.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(ImageUtilitiesTest, TintLayerRotateResizeByPixels)
{
    // A single half-opaque black pixel on a clear image: tinting must replace its colour and keep
    // its alpha of 128. The tolerance of 1 allows for rounding in the blend.
    QImage mark = filledImage({4, 4}, Qt::transparent);
    mark.setPixelColor(1, 1, QColor(0, 0, 0, 128));
    const QImage tinted = ZQImageUtilities::zq_tinted(mark, Qt::red);
    EXPECT_EQ(tinted.size(), QSize(4, 4));
    EXPECT_EQ(tinted.pixelColor(1, 1).red(), 255);
    EXPECT_NEAR(tinted.pixelColor(1, 1).alpha(), 128, 1);
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    // Tinting follows the alpha of the image, so one that is clear all over stays clear and is not
    // filled with red.
    const QImage clear = ZQImageUtilities::zq_tinted(filledImage({3, 3}, Qt::transparent), Qt::red);
    EXPECT_EQ(clear.pixelColor(2, 2).alpha(), 0);

    // No layers give an image of size 0 × 0.
    EXPECT_EQ(ZQImageUtilities::zq_overlaying({}).size(), QSize(0, 0));
    // The result takes the greatest width and the greatest height, here 30 from the blue image and
    // 20 from the red, and the missing layer is skipped. Blue is only 5 high, so finding it at row
    // 10 proves that it was stretched.
    const QImage layered =
        ZQImageUtilities::zq_overlaying({filledImage({10, 20}, Qt::red), std::nullopt, filledImage({30, 5}, Qt::blue)});
    EXPECT_EQ(layered.size(), QSize(30, 20));
    EXPECT_EQ(layered.pixelColor(15, 10), QColor(Qt::blue)) << "the last stretched over all";

    // Only row 0 is green, so its place after the turn shows the direction. Ninety degrees swaps
    // 10 × 30 into 30 × 10, and the row becomes column 0.
    QImage tall = filledImage({10, 30}, Qt::transparent);
    for (int x = 0; x < 10; ++x)
        tall.setPixelColor(x, 0, Qt::green);  // the top row
    const auto turned = ZQImageUtilities::zq_rotated(tall, 90);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), QSize(30, 10));
    EXPECT_EQ(turned->pixelColor(0, 5).green(), 255) << "a quarter turn to the left puts the top on the left";
    // The diagonal of a 10 × 10 square is about 14.14, and the width is rounded up to 15 so that
    // no corner is cut off.
    EXPECT_EQ(ZQImageUtilities::zq_rotated(filledImage({10, 10}, Qt::red), 45)->width(), 15);
    EXPECT_FALSE(ZQImageUtilities::zq_rotated(QImage(), 30));

    const QImage source = filledImage({20, 20}, Qt::red);
    // Fractions are dropped, so 100.7 × 50.2 becomes 100 × 50. A width of 0.5 would drop to 0, and
    // then the source comes back at its own size.
    EXPECT_EQ(ZQImageUtilities::zq_resized(source, QSizeF(100.7, 50.2)).size(), QSize(100, 50));
    EXPECT_EQ(ZQImageUtilities::zq_resized(source, QSizeF(0.5, 10)).size(), QSize(20, 20)) << "the image itself";
}

TEST(ImageUtilitiesTest, EncodingAndTheWatermarkFile)
{
    // One black pixel in a corner and the rest clear, so the samples at (5, 5) read a clear pixel.
    QImage halfClear = filledImage({8, 8}, Qt::transparent);
    halfClear.setPixelColor(0, 0, Qt::black);
    const auto png = ZQImageUtilities::zq_pngData(halfClear);
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(*png).pixelColor(5, 5).alpha(), 0);
    const auto jpeg = ZQImageUtilities::zq_jpgData(halfClear);
    ASSERT_TRUE(jpeg);
    // JPEG has no alpha channel, so clear pixels need a background. The limit is 240 and not 255
    // because the format is lossy and the black corner lies in the same 8 × 8 block.
    EXPECT_GT(QImage::fromData(*jpeg).pixelColor(5, 5).lightness(), 240) << "see-through goes on white";
    EXPECT_FALSE(ZQImageUtilities::zq_pngData(QImage()));

    FixtureFolder folder;
    const QString path = QString::fromStdString(folder.file("out.png").string());
    EXPECT_TRUE(ZQImageUtilities::zq_writePNG(halfClear, path));
    EXPECT_EQ(QImage(path).size(), QSize(8, 8));
    // Missing folders are not created; the write reports false.
    EXPECT_FALSE(ZQImageUtilities::zq_writePNG(halfClear, QString::fromStdString(folder.file("no/such/dir.png").string())));

    struct Case {
        const char* format;
        QByteArray magic;
    };
    // The first bytes tell the real format: the PNG signature, or FF D8 for JPEG. The format name
    // is matched without regard to case, and the cases "jpg" and empty both give JPEG.
    const Case cases[] = {{"PNG", "\x89PNG"}, {"png", "\x89PNG"}, {"jpg", "\xFF\xD8"}, {"", "\xFF\xD8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The result reads the other way round from zq_writePNG: false comes with a written file,
        // and true answers the null image below.
        EXPECT_FALSE(ZQImageUtilities::zq_writeWatermarkImage(halfClear, c.format));
        // The path takes no format, so each case replaces the file of the one before, and the
        // content need not match the extension.
        QFile written(ZQImageUtilities::watermarkImagePath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(c.magic)) << "under the name waterAnnotation.png";
    }
    EXPECT_TRUE(ZQImageUtilities::zq_writeWatermarkImage(QImage(), "png")) << "nothing written";
}

TEST(ImageUtilitiesTest, TheNoteIconFillsTheShapeThenMultiplies)
{
    // The shape is the single pixel (0, 0), and the overlay is clear and adds nothing of its own.
    QImage shape = filledImage({4, 4}, Qt::transparent);
    shape.setPixelColor(0, 0, Qt::white);
    const QImage overlay = filledImage({4, 4}, Qt::transparent);
    const QImage icon = ZQImageUtilities::zq_colorMaskComposite(shape, overlay, QColor(0, 0, 255));
    // The icon has four pixels to a point: 4 × 4 points become 16 × 16 pixels. Pixel (1, 1)
    // therefore still lies in the shape's pixel (0, 0), while (10, 10) falls in source pixel (2,
    // 2), which is clear.
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(4, 4));
    EXPECT_EQ(icon.pixelColor(1, 1), QColor(0, 0, 255)) << "white multiplies to the fill";
    EXPECT_EQ(icon.pixelColor(10, 10).alpha(), 0) << "outside the shape";
    EXPECT_TRUE(ZQImageUtilities::zq_colorMaskComposite(QImage(), overlay, Qt::red).isNull());
}

// --- content rectangles -------------------------------------------------------------------------

QImage page(QSize size)
{
    return filledImage(size, Qt::white);
}

void paint(QImage& image, QRect area, QColor color = Qt::black)
{
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // caller reads the image.
    QPainter(&image).fillRect(area, color);
}

TEST(ForegroundRectTest, FindsContentAndSkipsSpecks)
{
    // Marks are given in image rows counted from the top, while the expected rectangle counts its
    // y from the bottom.
    struct Case {
        const char* name;
        QSize size;
        std::vector<std::pair<QRect, QColor>> marks;
        QRect expected;
    };
    const QColor black = Qt::black;
    // The expected y is the height minus the last marked row minus 1: rows 20 to 21 of 50 give 50
    // - 21 - 1 = 28, and rows 5 to 14 give 35. A lone pixel counts as a speck, and an image four
    // pixels high yields nothing even with a mark in it. A channel value of 253 still passes for
    // white, while 252 in one channel is enough to count as content.
    const Case cases[] = {
        {"four pixels high", {50, 4}, {{{10, 1, 5, 2}, black}}, QRect()},
        {"blank", {50, 50}, {}, QRect()},
        {"one pixel", {50, 50}, {{{20, 20, 1, 1}, black}}, QRect()},
        {"a 3 x 2 block", {50, 50}, {{{20, 20, 3, 2}, black}}, QRect(20, 50 - 21 - 1, 3, 2)},
        {"columns 10-19, rows 5-14", {100, 50}, {{{10, 5, 10, 10}, black}}, QRect(10, 35, 10, 10)},
        {"within the tolerance", {50, 50}, {{{10, 10, 10, 10}, QColor(253, 253, 253)}}, QRect()},
        {"just past it", {50, 50}, {{{10, 10, 10, 10}, QColor(252, 255, 255)}}, QRect(10, 30, 10, 10)},
        {"reaching rows 0 and 1", {60, 40}, {{{10, 0, 20, 12}, black}}, QRect(10, 40 - 11 - 1, 20, 12)},
        {"reaching every edge", {30, 30}, {{{0, 0, 30, 30}, black}, {{2, 2, 1, 1}, Qt::white}}, QRect(0, 0, 30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = page(c.size);
        for (const auto& [area, color] : c.marks)
            paint(image, area, color);
        EXPECT_EQ(ZQBitmapUtilities::foregroundRect(image), c.expected);
    }
}

TEST(BitmapUtilitiesTest, ClearAndScaledBitmaps)
{
    QImage image = page({5, 5});
    ZQBitmapUtilities::clear(image);
    // Cleared means that all four channels are zero, so the bitmap is transparent and not white.
    EXPECT_EQ(image.pixel(3, 3), 0u);
    QRectF drawnInto;
    // The size is in points and the 2 is the scale, so 10.5 × 10 becomes 21 × 20 pixels. The
    // drawing function still works in points, and a red pixel at (20, 19) shows that its rectangle
    // reaches the far corner.
    const QImage drawn = ZQBitmapUtilities::imageRepWithSize(QSizeF(10.5, 10), 2, [&](QPainter& painter, const QRectF& rect) {
        drawnInto = rect;
        painter.fillRect(rect, Qt::red);
    });
    EXPECT_EQ(drawn.size(), QSize(21, 20));
    EXPECT_EQ(drawn.deviceIndependentSize(), QSizeF(10.5, 10));
    EXPECT_EQ(drawnInto, QRectF(0, 0, 10.5, 10));
    EXPECT_EQ(drawn.pixelColor(20, 19), QColor(Qt::red));
}

TEST(ContainerViewsTest, ScrollViewsKeepTheirDocumentSizeAndSplitPositionsReadBack)
{
    ZQScrollView scroll;
    // Without a frame the viewport is not made smaller by a border.
    scroll.setFrameShape(QFrame::NoFrame);
    scroll.resize(250, 250);
    scroll.setWidget(new QWidget);
    scroll.show();
    struct Case {
        QSize size;
        QRect frame;
    };
    for (const Case& c : {Case{{300, 200}, {0, 0, 300, 250}}, Case{{300, 400}, {0, 0, 300, 400}}}) {
        scroll.contentViewSize = c.size;
        scroll.layoutDocumentView();
        // The document fills the viewport when its content is shorter and keeps its own height
        // when it is taller: 400 stays 400, while 200 grows. The live viewport height is used
        // because a horizontal scroll bar can take part of the 250.
        EXPECT_EQ(scroll.widget()->geometry().size().height(), std::max(c.size.height(), scroll.viewport()->height()));
        EXPECT_EQ(scroll.widget()->width(), c.frame.width());
    }

    // Three panes give two dividers; the first split position belongs to the one between panes 0
    // and 1.
    ZQSplitView split;
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.resize(600, 100);
    split.show();
    split.setFirstSplitPosition(200);
    EXPECT_NEAR(split.firstSplitPosition(), 200, 1);
    // A first pane of size 0 is collapsed. QSplitter hides its handle 0, so handle 1 is the first
    // divider, and its position must equal the lower end of its range.
    split.setSizes({0, 300, 300});
    int least = 0;
    int most = 0;
    split.getRange(1, &least, &most);
    EXPECT_EQ(split.firstSplitPosition(), least) << "collapsed: the divider's smallest place";
}

// --- menus --------------------------------------------------------------------------------------

TEST(MenuOperationsTest, ItemsGoWhereAskedWithTagsViewsAndSixteenPointImages)
{
    QMenu menu;
    QObject target;
    // The last argument is the tag, which is read back further down.
    QAction* first = ZQMenuExtensions::addItem(menu, "One", std::nullopt, {}, &target, 4);
    EXPECT_EQ(menu.actions().indexOf(first), 0) << "an empty menu takes it first";
    // Without a view the result is an ordinary action showing the title; with one it is a
    // QWidgetAction that carries the widget.
    QAction* plain = ZQMenuExtensions::menuItemWithView("Plain", nullptr, {}, &target, 2);
    EXPECT_FALSE(qobject_cast<QWidgetAction*>(plain));
    EXPECT_EQ(plain->text(), "Plain");
    EXPECT_EQ(ZQMenuExtensions::tag(plain), 2);
    // The widget action takes ownership of the label, so the test does not delete it separately.
    auto* view = new QLabel("view");
    QAction* viewed = ZQMenuExtensions::menuItemWithView("Viewed", view, {}, &target, 5);
    ASSERT_TRUE(qobject_cast<QWidgetAction*>(viewed));
    EXPECT_EQ(qobject_cast<QWidgetAction*>(viewed)->defaultWidget(), view);
    EXPECT_EQ(ZQMenuExtensions::tag(viewed), 5);
    EXPECT_EQ(ZQMenuExtensions::tag(first), 4);

    struct Case {
        QSize size;
        bool unchanged;
    };
    // An image that is already 16 × 16 is used as it is. Any other size is scaled to 16 × 16
    // without keeping its proportions, so even 16 × 15 reaches the last row.
    for (const Case& c : {Case{{16, 16}, true}, Case{{32, 32}, false}, Case{{16, 15}, false}}) {
        const QPixmap image = QPixmap::fromImage(filledImage(c.size, Qt::red));
        ZQMenuExtensions::setImageAndSize(*plain, QIcon(image));
        const QList<QSize> sizes = plain->icon().availableSizes();
        EXPECT_EQ(sizes, QList<QSize>{QSize(16, 16)});
        const QImage shown = plain->icon().pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(shown.pixelColor(15, 15), QColor(Qt::red)) << "stretched to fill";
        // Equal cache keys mean that the icon still holds the very same pixmap, not a redrawn
        // copy.
        EXPECT_EQ(plain->icon().pixmap(QSize(16, 16)).cacheKey() == image.cacheKey(), c.unchanged);
    }
    // These two were not put into the menu, so the test deletes them itself.
    delete plain;
    delete viewed;
}

// Q_OBJECT in a .cpp file needs the moc output included at the end of that file; without that
// include the class's metaobject code would be missing.
class ReusableItem : public QObject {
    Q_OBJECT
};
class OtherItem : public QObject {
    Q_OBJECT
};

TEST(MenuOperationsTest, CollectionItemsAreMadeByTheIdentifierOfTheirType)
{
    ZQReusableItems items;
    EXPECT_EQ(ZQReusable::reuseIdentifier<ReusableItem>(), "ReusableItem");
    items.zq_register<ReusableItem>();
    // The caller owns the item that was made, hence the unique_ptr.
    std::unique_ptr<ReusableItem> made(items.zq_makeItem<ReusableItem>());
    EXPECT_TRUE(made);
    // Asking by a plain identifier gives null when nothing is registered, while the typed
    // zq_makeItem stops the program.
    EXPECT_EQ(items.makeItem("NoSuchItem"), nullptr);
    // Another type under the identifier asked for, or none at all, stops the program.
    items.registerClass(ZQReusable::reuseIdentifier<OtherItem>(), [] { return static_cast<QObject*>(new ReusableItem); });
    // The death check runs the call in a child process and matches its error output, so this test
    // goes on afterwards. The maker registered under OtherItem returns a ReusableItem, which must
    // not be handed out as the wrong type.
    EXPECT_DEATH(items.zq_makeItem<OtherItem>(), "Could not dequeue reusable cell with identifier: OtherItem");
    ZQReusableItems empty;
    EXPECT_DEATH(empty.zq_makeItem<ReusableItem>(), "Could not dequeue reusable cell with identifier: ReusableItem");
}

// --- image pages --------------------------------------------------------------------------------

QImage halfTransparent(QSize size, QColor left)
{
    // The left half is painted and the right half stays clear. With an odd width the extra column
    // falls on the clear side.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    return image;
}

TEST(ImagePageInsertionTest, SizesExtensionsAndTheFileFallback)
{
    FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("base.pdf").string()));
    struct Case {
        const char* name;
        QSizeF pageSize;
        QSizeF expected;
    };
    // A page size of 0 × 0 means the image's own size, one point to a pixel. A given size is used
    // as it stands, even when its proportions differ from the image's.
    const Case cases[] = {
        {"own size", {0, 0}, {300, 200}},
        {"given size", {595, 842}, {595, 842}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inserting at index 0 makes the new page the first, which is why page 0 is measured.
        ASSERT_TRUE(ZQImagePageInsertion::insertImagePage(*document, filledImage({300, 200}, Qt::red), 0, c.pageSize));
        EXPECT_EQ(document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), c.expected);
    }
    EXPECT_FALSE(ZQImagePageInsertion::insertImagePage(*document, QImage(), 0, {}));

    // The extension is the lower-cased text after the last dot. A name without a dot comes back
    // whole and not empty, so callers cannot use an empty result to detect a missing extension.
    for (const auto& [path, extension] : std::vector<std::pair<QString, QString>>{
             {"a/b.PNG", "png"}, {"x.png.jpg", "jpg"}, {"noextension", "noextension"}})
        EXPECT_EQ(ZQImagePageInsertion::pathExtension(path), extension);

    const QString png = QString::fromStdString(folder.file("picture.png").string());
    ASSERT_TRUE(filledImage({40, 30}, Qt::blue).save(png));
    // Counted here because the insertions above have already added pages.
    const uint64_t before = document->pageCount();
    EXPECT_TRUE(ZQImagePageInsertion::insertImageFilePage(*document, png, 0, {0, 0}));
    EXPECT_EQ(document->pageCount(), before + 1);
    EXPECT_EQ(document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(40, 30));
    EXPECT_FALSE(ZQImagePageInsertion::insertImageFilePage(*document, png + ".missing.png", 0, {0, 0}));
    // The extension is a known one but the content cannot be decoded, so the insertion must fail
    // although a page size is given.
    folder.writeFile("broken.jpg", "not a picture");
    EXPECT_FALSE(ZQImagePageInsertion::insertImageFilePage(
        *document, QString::fromStdString(folder.file("broken.jpg").string()), 0, {100, 100}));
}

TEST(ImagePageInsertionTest, SeeThroughStaysSeeThroughAndConcurrentInsertionsKeepTheirImages)
{
    FixtureFolder folder;
    // Two documents filled side by side, each with its own picture.
    const auto red = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("red.pdf").string()));
    const auto green = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("green.pdf").string()));
    // Plain flags are enough here: each is written by one thread and read after both have been
    // joined.
    bool redOk = false;
    bool greenOk = false;
    // The threads work on separate documents, and their pictures differ in size, 64 × 48 against
    // 32 × 96, so a picture that strayed into the other file can be recognised.
    std::thread first([&] {
        for (int i = 0; i < 5; ++i)
            redOk = ZQImagePageInsertion::insertImagePage(*red, halfTransparent({64, 48}, Qt::red), 0, {0, 0});
    });
    std::thread second([&] {
        for (int i = 0; i < 5; ++i)
            greenOk = ZQImagePageInsertion::insertImagePage(*green, filledImage({32, 96}, Qt::green), 0, {0, 0});
    });
    first.join();
    second.join();
    ASSERT_TRUE(redOk && greenOk);
    const auto redFile = folder.file("red-out.pdf");
    const auto greenFile = folder.file("green-out.pdf");
    ASSERT_TRUE(red->writeToFile(QString::fromStdString(redFile.string())));
    ASSERT_TRUE(green->writeToFile(QString::fromStdString(greenFile.string())));
    EXPECT_TRUE(orlo::test::qpdfCheck(redFile));
    EXPECT_TRUE(orlo::test::qpdfCheck(greenFile));

    // The searches below rely on the column layout of pdfimages, where width and height stand next
    // to each other with four spaces between them. The second search on each list proves that the
    // other document's picture is absent.
    const auto images = [](const std::filesystem::path& file) { return runTool({"pdfimages", "-list", file.string()}).output; };
    const std::string redList = images(redFile);
    const std::string greenList = images(greenFile);
    EXPECT_NE(redList.find("64    48"), std::string::npos) << redList;
    EXPECT_EQ(redList.find("32    96"), std::string::npos) << redList;
    EXPECT_NE(greenList.find("32    96"), std::string::npos) << greenList;
    EXPECT_EQ(greenList.find("64    48"), std::string::npos) << greenList;
    EXPECT_NE(redList.find("smask"), std::string::npos) << "the alpha travels as a soft mask";

    const auto png = folder.file("page.png");
    // At 72 dpi one point becomes one pixel. Page 1 is the last picture inserted, because each
    // went in at index 0.
    ASSERT_EQ(runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), redFile.string(), "1"}).exitCode, 0);
    const QImage drawn(QString::fromStdString(png.string()));
    ASSERT_FALSE(drawn.isNull());
    // Three quarters across lies in the clear half and one quarter in the red half: on a page 64
    // wide these are columns 48 and 16. The limits leave room for small rendering differences.
    EXPECT_GT(drawn.pixelColor(drawn.width() * 3 / 4, drawn.height() / 2).lightness(), 240) << "white where see-through";
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 4, drawn.height() / 2).red(), 255);
    EXPECT_LT(drawn.pixelColor(drawn.width() / 4, drawn.height() / 2).green(), 20);
}

}  // namespace

#include "WidgetUtilitiesTest.moc"
