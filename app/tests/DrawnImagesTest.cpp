// The drawn-image factory: its constructors, the vector form read back by qpdf, shadows, and the
// catalogue's families by name.
#include "browser/ZQBrowserWindowController.h"
#include "tools/extensions/ZQMenuExtensions.h"
#include "tools/images/ZQDrawnImages.h"

#include <QAction>

#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Stops at the first pixel with any alpha at all. An image without pixels counts as transparent,
// so callers check the size separately.
bool fullyTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// The image's alpha at a point in points, y up.
int alphaAt(const ZQDrawnImagePtr& image, double x, double yUp)
{
    // At scale 1 a point is a pixel, and the row is counted back from the top: in an image 19
    // high, y = 1 reads row 17 and y = 17 reads row 1.
    const QImage bitmap = image->representation(1);
    return qAlpha(bitmap.pixel(int(x), int(image->size().height() - 1 - yUp)));
}

}  // namespace

TEST(DrawnImagesTest, BitmapImagesHoldOneRepresentationPerScale)
{
    // Gathers the pixel size of each run of the handler, which shows both how often it ran and at
    // what scale.
    std::vector<QSize> drawnAt;
    const ZQDrawnImagePtr image = ZQDrawnImages::bitmapImageWithSize(QSizeF(27, 19), [&](QPainter& painter, const QRectF& rect) {
        drawnAt.push_back(painter.device()->devicePixelRatio() * rect.size().toSize());
        painter.fillRect(QRectF(0, 0, 5, 5), Qt::black);
        return true;
    });
    // Both runs have happened by the time the constructor returns, scale 1 before scale 2. Nothing
    // has asked for a representation yet.
    EXPECT_EQ(drawnAt, (std::vector<QSize>{QSize(27, 19), QSize(54, 38)}));
    ASSERT_EQ(image->representations().size(), 2);
    EXPECT_EQ(image->size(), QSizeF(27, 19));
    EXPECT_EQ(image->representations()[0].size(), QSize(27, 19));
    EXPECT_EQ(image->representations()[1].size(), QSize(54, 38));
    EXPECT_EQ(image->representations()[1].devicePixelRatio(), 2);
    // y is up: the square drawn at the origin sits in the bottom-left corner.
    EXPECT_GT(alphaAt(image, 1, 1), 0);
    EXPECT_EQ(alphaAt(image, 1, 17), 0);

    // The same drawing through the cursor constructor must give the same pixels; QImage's
    // comparison looks at the contents, not at the identity of the images.
    const ZQDrawnImagePtr cursor = ZQDrawnImages::cursorImageWithSize(QSizeF(27, 19), [](QPainter& painter, const QRectF&) {
        painter.fillRect(QRectF(0, 0, 5, 5), Qt::black);
        return true;
    });
    EXPECT_EQ(cursor->representations()[0], image->representations()[0]);
    EXPECT_EQ(cursor->representations()[1], image->representations()[1]);

    // A missing handler is allowed: the result is still an image of the size asked for, with
    // nothing drawn on it, rather than a null pointer.
    for (const ZQDrawnImagePtr& blank : {ZQDrawnImages::bitmapImageWithSize(QSizeF(10, 8), nullptr),
                                         ZQDrawnImages::cursorImageWithSize(QSizeF(10, 8), nullptr),
                                         ZQDrawnImages::PDFImageWithSize(QSizeF(10, 8), nullptr)}) {
        EXPECT_EQ(blank->size(), QSizeF(10, 8));
        EXPECT_TRUE(fullyTransparent(blank->representation(2)));
    }

    // In contrast to the bitmap form, this one keeps the handler and runs it when a representation
    // is asked for. The count is still 0 after construction and 2 after one request at each of two
    // scales. The handler refers to the local counter, so the image must not be drawn after this
    // test ends.
    int runs = 0;
    const ZQDrawnImagePtr onDemand = ZQDrawnImages::imageWithSize(QSizeF(4, 4), [&](QPainter&, const QRectF&) {
        ++runs;
        return true;
    });
    EXPECT_EQ(runs, 0);
    onDemand->representation(1);
    onDemand->representation(2);
    EXPECT_EQ(runs, 2);
}

TEST(DrawnImagesTest, VectorImagesAreOnePagePDFsOfTheirSize)
{
    // The fill is inset by 2 points, so the page box checked below has to come from the size asked
    // for and not from the extent of what was drawn.
    const ZQDrawnImagePtr image = ZQDrawnImages::PDFImageWithSize(QSizeF(27, 19), [](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect.adjusted(2, 2, -2, -2), Qt::black);
        return true;
    });
    // The later steps read the PDF data, so a wrong form ends the test here.
    ASSERT_EQ(image->form(), ZQDrawnImage::Form::vector);
    orlo::test::FixtureFolder fixtures;
    fixtures.writeFile("image.pdf", image->pdfData().toStdString());
    const auto file = fixtures.file("image.pdf").string();
    const orlo::test::ToolResult check = orlo::test::runTool({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // The pages key of qpdf's JSON holds one array entry per page, so its length is the page
    // count.
    const orlo::test::ToolResult json = orlo::test::runTool({"qpdf", "--json", "--json-key=pages", file});
    ASSERT_EQ(json.exitCode, 0) << json.output;
    const QJsonArray pages = QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object().value("pages").toArray();
    ASSERT_EQ(pages.size(), 1);
    const orlo::test::ToolResult box = orlo::test::runTool({"mutool", "show", file, "pages/1/MediaBox"});
    // simplified() drops the line end and folds runs of spaces in the tool's output, leaving only
    // the numbers to compare.
    EXPECT_EQ(QString::fromStdString(box.output).simplified(), "[ 0 0 27 19 ]");
    // The vector form can also be rasterised. Pixel (13, 9) is about the middle of the 27 by 19
    // page, well within the filled part.
    EXPECT_GT(qAlpha(image->representation(1).pixel(13, 9)), 0);
}

TEST(DrawnImagesTest, ShadowsLastUntilTheStateIsRestored)
{
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The shadow belongs to the state opened here. Each save needs its restore, which is also what
    // ends the shadow.
    ZQShadow::save(painter);
    // The arguments after the colour are the blur radius and the vertical offset, as the two
    // checks below read them back.
    ZQShadow::setShadowWithColor(painter, Qt::black, 2, -1.0);
    ASSERT_TRUE(ZQShadow::current(painter));
    EXPECT_EQ(ZQShadow::current(painter)->offset, QPointF(0, -1));
    EXPECT_EQ(ZQShadow::current(painter)->blurRadius, 2);
    // The square covers 10 to 20 both ways. Pixel (22, 15) lies two pixels outside its right edge,
    // where only the blur can reach, while (15, 15) is inside and must stay pure white because the
    // shape is painted over its own shadow.
    QPainterPath square;
    square.addRect(10, 10, 10, 10);
    zqFillPath(painter, square, Qt::white);
    ZQShadow::restore(painter);
    EXPECT_FALSE(ZQShadow::current(painter));
    painter.end();
    // The shadow shows beside the shape.
    EXPECT_GT(qAlpha(canvas.pixel(22, 15)), 0);
    EXPECT_EQ(qGray(canvas.pixel(15, 15)), 255);
}

TEST(DrawnImagesTest, FamiliesResolveByNameWithTheirSizesAndFlags)
{
    struct Case {
        const char* name;
        QSizeF size;
        bool isTemplate;
    };
    // The plain toolbar set is the one made on lookup.
    const std::vector<Case> cases = {
        {"ToolbarZoomOut", QSizeF(27, 9), false},
        {"ToolbarBack", QSizeF(27, 13), false},
        {"ToolbarPrint", QSizeF(27, 20), false},
        {"ToolbarAddInkNoteMenu", QSizeF(27, 19), false},
        {"ToolbarInfo", QSizeF(27, 20), false},
        {"NewFolder", QSizeF(32, 32), false},
        {"NewSeparator", QSizeF(32, 32), false},
        {"TextNote", QSizeF(21, 19), false},
        {"TextAlignCenter", QSizeF(16, 11), false},
        {"TextToolAdorn", QSizeF(11, 11), true},
        {"OutlineViewAdorn", QSizeF(25, 14), true},
        {"ZoomInCursor", QSizeF(18, 18), false},
        {"CameraCursor", QSizeF(18, 16), false},
        {"InkNoteCursor", QSizeF(24, 42), false},
        {"RemoteStateScroll", QSizeF(60, 60), false},
        {"ZQFileIcon", QSizeF(32, 32), false},
    };
    // Nothing is made by hand before this loop: looking up a name is enough to have its family
    // drawn. The check at scale 2 catches an image that is registered with the right size but
    // draws nothing.
    for (const Case& c : cases) {
        const ZQDrawnImagePtr image = ZQDrawnImages::imageNamed(QString::fromLatin1(c.name));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name;
        EXPECT_EQ(image->isTemplate(), c.isTemplate) << c.name;
        EXPECT_EQ(image->name(), QString::fromLatin1(c.name));
        EXPECT_FALSE(fullyTransparent(image->representation(2))) << c.name;
    }
    // An unknown name gives a null pointer, so callers have to test the result before using it.
    EXPECT_FALSE(ZQDrawnImages::imageNamed(QStringLiteral("NoSuchImage")));
    // These counts pin the name lists. Adding an image to one of these families or taking one out
    // means changing its number here too.
    EXPECT_EQ(ZQDrawnImages::toolbarImageNames().size(), 58);
    EXPECT_EQ(ZQDrawnImages::toolbarTemplateImageNames().size(), 60);
    EXPECT_EQ(ZQDrawnImages::otherToolbarImageNames().size(), 11);
    EXPECT_EQ(ZQDrawnImages::cursorImageNames().size(), 16);

    // The selector images exist only once the template set has been made, which replaces the
    // plain images of the same names; an image held from before stays valid.
    EXPECT_FALSE(ZQDrawnImages::imageNamed(QStringLiteral("ToolbarSelectorLeftPane")));
    // Holding this pointer keeps the plain image alive through the switch, so that old and new can
    // be compared afterwards.
    const ZQDrawnImagePtr plainZoomOut = ZQDrawnImages::imageNamed(QStringLiteral("ToolbarZoomOut"));
    // The catalogue is shared by the whole process and the switch lasts. The checks above
    // therefore have to come before this call, in a process where no earlier code has made the
    // template set.
    ZQDrawnImages::makeToolbarTemplateImages();
    const ZQDrawnImagePtr templateZoomOut = ZQDrawnImages::imageNamed(QStringLiteral("ToolbarZoomOut"));
    EXPECT_EQ(templateZoomOut->size(), QSizeF(27, 19));
    EXPECT_TRUE(templateZoomOut->isTemplate());
    EXPECT_EQ(plainZoomOut->size(), QSizeF(27, 9));
    ASSERT_TRUE(ZQDrawnImages::imageNamed(QStringLiteral("ToolbarSelectorLeftPane")));
    EXPECT_TRUE(ZQDrawnImages::imageNamed(QStringLiteral("ToolbarSelectorRightPane"))->isTemplate());
    // The two crop images look the same.
    EXPECT_EQ(ZQDrawnImages::imageNamed(QStringLiteral("ToolbarCrop"))->representation(2),
              ZQDrawnImages::imageNamed(QStringLiteral("ToolbarCropBox"))->representation(2));
}

TEST(DrawnImagesTest, TemplatesAreTintedWhenDrawnAndPlainImagesKeepTheirColours)
{
    // One handler serves both images, so the template flag is the only difference between them.
    const ZQDrawingHandler black = [](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, Qt::black);
        return true;
    };
    const ZQDrawnImagePtr templ = ZQDrawnImages::bitmapImageWithSize(QSizeF(4, 4), black);
    templ->setTemplate(true);
    const ZQDrawnImagePtr plain = ZQDrawnImages::bitmapImageWithSize(QSizeF(4, 4), black);
    // Two 4 by 4 tiles side by side: the template covers x from 0 to 3 and the plain image x from
    // 4 to 7. Both are drawn with red as the tint.
    QImage canvas(8, 4, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    templ->draw(painter, QRectF(0, 0, 4, 4), Qt::red);
    plain->draw(painter, QRectF(4, 0, 4, 4), Qt::red);
    painter.end();
    // Pixel (1, 1) falls in the template, which takes the tint in place of its black. Pixel (5, 1)
    // falls in the plain image, which ignores it.
    EXPECT_EQ(QColor(canvas.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(5, 1)), QColor(Qt::black));
}

TEST(DrawnImagesTest, TextAlignmentLinesAndRepeatedRuns)
{
    ZQDrawnImages::makeTextAlignImages();
    ZQDrawnImages::makeAdornImages();
    const ZQDrawnImagePtr left = ZQDrawnImages::imageNamed(QStringLiteral("TextAlignLeft"));
    const ZQDrawnImagePtr right = ZQDrawnImages::imageNamed(QStringLiteral("TextAlignRight"));
    // The second line from the bottom runs from 1 to 12 on the left, 4 to 15 on the right.
    EXPECT_GT(alphaAt(left, 2, 3), 0);
    // The image is 11 points high, so y = 3 reads row 7. x = 13 lies past the left line's end at
    // 12 but within the right-hand line, which goes on to 15.
    EXPECT_EQ(alphaAt(left, 13, 3), 0);
    EXPECT_EQ(alphaAt(right, 2, 3), 0);
    EXPECT_GT(alphaAt(right, 14, 3), 0);
    EXPECT_EQ(alphaAt(left, 5, 2), 0);  // between the lines
    // A second window's run draws them again; the names still resolve and old images stay valid.
    ZQDrawnImages::makeTextAlignImages();
    ZQDrawnImages::makeAdornImages();
    // This compares pointers, not pixels: the run must register new objects. As the old image is
    // still held, a new one cannot happen to have its address.
    EXPECT_NE(ZQDrawnImages::imageNamed(QStringLiteral("TextAlignLeft")), left);
    EXPECT_EQ(left->size(), QSizeF(16, 11));
    for (const QString& name : ZQDrawnImages::textAlignImageNames() + ZQDrawnImages::adornImageNames())
        EXPECT_TRUE(ZQDrawnImages::isRegistered(name)) << name.toStdString();
}

TEST(DrawnImagesTest, HandBarCursorsFollowTheHandPicture)
{
    // Made explicitly, so that the first half looks at the cursors drawn without a hand picture,
    // whatever was registered before.
    ZQDrawnImages::makeCursorImages();
    const ZQDrawnImagePtr open = ZQDrawnImages::imageNamed(QStringLiteral("OpenHandBarCursor"));
    EXPECT_EQ(open->size(), QSizeF(32, 32));
    // The bar runs from y = 14 to 18 behind the hand; at the left edge only the bar shows.
    EXPECT_GT(alphaAt(open, 3, 15), 0);
    // The points at 12 and 19 lie just below and just above the bar, which fixes its position as
    // well as its presence.
    EXPECT_EQ(alphaAt(open, 3, 12), 0);
    EXPECT_EQ(alphaAt(open, 3, 19), 0);

    // A transparent picture is enough, since only its size matters here: 40 by 24 gives square
    // cursors of 40 by 40, the open and the closed one alike.
    QImage hand(40, 24, QImage::Format_ARGB32_Premultiplied);
    hand.fill(Qt::transparent);
    ZQDrawnImages::setOpenHandCursorImage(hand);
    // The cursors already registered were drawn without the picture, so the family is made again
    // before its sizes are read.
    ZQDrawnImages::makeCursorImages();
    EXPECT_EQ(ZQDrawnImages::imageNamed(QStringLiteral("OpenHandBarCursor"))->size(), QSizeF(40, 40));
    EXPECT_EQ(ZQDrawnImages::imageNamed(QStringLiteral("ClosedHandBarCursor"))->size(), QSizeF(40, 40));
    // Puts the setting back and redraws, so that later tests in the same process do not get
    // cursors built around the 40 by 24 picture.
    ZQDrawnImages::setOpenHandCursorImage(std::nullopt);
    ZQDrawnImages::makeCursorImages();

    // Note cursors: the arrow in the upper-left corner, the glyph 2 in from the lower left.
    const ZQDrawnImagePtr note = ZQDrawnImages::imageNamed(QStringLiteral("SquareNoteCursor"));
    EXPECT_EQ(note->size(), QSizeF(24, 42));
    // In an image 42 high, y = 38 reads row 3, inside the arrow, and y = 5 reads row 36, inside
    // the glyph. The last point, at x = 22 in row 11, lies to the right of the arrow and must be
    // empty.
    EXPECT_GT(alphaAt(note, 2, 38), 0);
    EXPECT_GT(alphaAt(note, 5, 5), 0);
    EXPECT_EQ(alphaAt(note, 22, 30), 0);
}

TEST(DrawnImagesTest, MenuItemsFindDrawnImagesByName)
{
    // The menu item is created without a menu to own it, so the test deletes it through the
    // pointer.
    std::unique_ptr<QAction> item(ZQMenuExtensions::menuItem(QStringLiteral("New Folder"), QStringLiteral("NewFolder"), {}, nullptr));
    EXPECT_FALSE(item->icon().isNull());
}

TEST(DrawnImagesTest, EveryBrowserWindowThatLoadsDrawsTheSelectorAndAlignmentImages)
{
    auto first = ZQBrowserWindowController::makeWindow();
    // Kept while the second window is made. If the first image could be freed, a new one might
    // reuse its address and the pointer comparison below would prove nothing.
    const ZQDrawnImagePtr center = ZQDrawnImages::imageNamed(QStringLiteral("TextAlignCenter"));
    auto second = ZQBrowserWindowController::makeWindow();
    const ZQDrawnImagePtr again = ZQDrawnImages::imageNamed(QStringLiteral("TextAlignCenter"));
    EXPECT_NE(again, center);
    EXPECT_EQ(again->size(), QSizeF(16, 11));
    // Making browser windows leaves the flags of both families as they were: alignment images stay
    // plain and adorn images stay templates.
    EXPECT_FALSE(again->isTemplate());
    const ZQDrawnImagePtr tool = ZQDrawnImages::imageNamed(QStringLiteral("TextToolAdorn"));
    EXPECT_EQ(tool->size(), QSizeF(11, 11));
    EXPECT_TRUE(tool->isTemplate());
    second->close();
    first->close();
}
