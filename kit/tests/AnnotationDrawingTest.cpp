/*
 * Checks what annotations look like once drawn. Small PDF files with plainly coloured appearances
 * are written to a temporary folder and shown in a view, whose page cell is grabbed and sampled at
 * points given in page space. A colour is polled for until it shows or the time is up, since
 * drawing may still be under way. One test skips the view and draws straight into painters over
 * images, and another looks only at where a page point lands in the cell. The kit's settings are
 * one shared instance, so tests that change them set them back for the tests that follow.
 */
#include "KitTestHelpers.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orlo::test::FixtureFolder;

// Wraps content operators as a form XObject with a 10 × 10 box. A reader fits that box to the
// annotation's Rect, so "0 0 10 10 re" fills any annotation whole: over a 60 × 60 Rect it is
// scaled by 6. Length is counted from the content itself and leaves out the line break before
// endstream.
std::string form(const std::string& content)
{
    return "<</Type/XObject/Subtype/Form/BBox[0 0 10 10]/Length " + std::to_string(content.size()) + ">> stream\n" +
           content + "\nendstream";
}

// A 300 × 300 page with, by index: a red square, a yellow highlight over a black bar of the
// content, a green free text, a blue text field, a hidden square and a hidden text field.
std::filesystem::path annotatedFile(const FixtureFolder& folder)
{
    // The bar covers x 140 to 160 and y 210 to 250, the middle of the highlight's Rect. Page point
    // (150, 230) therefore has black under the yellow, and (130, 230) has only the white page.
    const std::string content = "0 g 140 210 20 40 re f";
    // Objects are referred to by position: the list starts at 100, so the six annotations are 100
    // to 105, the forms 106 to 109 and the page content 110. An entry put in between shifts every
    // later number. The order also fixes the indexes the tests use, such as 0 for the red square
    // and 4 for the hidden one. F 4 is the print flag; F 6 adds the hidden flag, 2.
    return kittest::pagesFile(folder, "annotated.pdf",
        {"/MediaBox[0 0 300 300]/Contents 110 0 R/Annots[100 0 R 101 0 R 102 0 R 103 0 R 104 0 R 105 0 R]"},
        {
            "<</Type/Annot/Subtype/Square/Rect[20 200 80 260]/F 4/C[1 0 0]/IC[1 0 0]/AP<</N 106 0 R>>>>",
            "<</Type/Annot/Subtype/Highlight/Rect[120 200 180 260]/F 4/AP<</N 107 0 R>>>>",
            "<</Type/Annot/Subtype/FreeText/Rect[20 100 80 160]/F 4/DA(/Helv 12 Tf 0 g)/AP<</N 108 0 R>>>>",
            "<</Type/Annot/Subtype/Widget/FT/Tx/T(shown)/Rect[120 100 180 160]/F 4/AP<</N 109 0 R>>>>",
            "<</Type/Annot/Subtype/Square/Rect[20 20 80 80]/F 6/AP<</N 106 0 R>>>>",
            "<</Type/Annot/Subtype/Widget/FT/Tx/T(hidden)/Rect[200 20 260 80]/F 6/AP<</N 109 0 R>>>>",
            form("1 0 0 rg 0 0 10 10 re f"),
            form("1 1 0 rg 0 0 10 10 re f"),
            form("0 1 0 rg 0 0 10 10 re f"),
            form("0 0 1 rg 0 0 10 10 re f"),
            "<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream",
        });
}

// Shows the document in the view and answers its first page cell once its tiles are drawn.
TPDFPageView* showFirstCell(TPDFView& view, const std::shared_ptr<TPDFDocument>& document)
{
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    // Work that showing the document has put on the main queue runs here, before the cells are
    // asked for.
    kittest::drainMainQueue();
    auto cells = view.pdfScrollView()->visibleCells();
    auto* cell = cells.empty() ? nullptr : qobject_cast<TPDFPageView*>(cells.front());
    // Whether the tiles were finished in time is not reported: the cell is answered either way.
    // Callers only check it for null, and then poll for the colour they need.
    if (cell)
        kittest::spinUntil([&] { return cell->pageLayer()->isComplete(); });
    return cell;
}

// Answers yes where the view is asked whether hidden widgets are to be drawn, which turns that
// drawing on for one test without touching the shared settings.
class HiddenDrawingView : public TPDFView {
public:
    bool isSuportDrawHidenWidget() const override { return true; }
};

// Gives each test a fresh annotated file and document. The folder is declared before the document,
// so it is destroyed after it and the file is there for as long as the document is.
class AnnotationDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the highlight on, a tint would lie over the blue field and its own colour could not
        // be compared. The setting is shared by the whole process, so TearDown turns it on again,
        // which also happens after a failed test.
        TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(false);
        document = TPDFDocument::createWithURL(kittest::qpath(annotatedFile(folder)));
        ASSERT_TRUE(document);
    }
    void TearDown() override { TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(true); }

    TPDFPageView* bind(TPDFView& view) { return showFirstCell(view, document); }
    // The cell's colour at a point of page space, once `expected` shows there or the time is up.
    static QColor colourAt(TPDFPageView* cell, QPointF pagePoint, const std::function<bool(QColor)>& expected)
    {
        // Grabs the cell anew at each try, because a single grab could catch it before the
        // annotation is drawn. The last colour seen is returned even when the time runs out, so
        // that the caller's failure message can name it.
        QColor colour;
        kittest::spinUntil([&] {
            colour = cell->grab().toImage().pixelColor(cell->convertPointFromPage(pagePoint).toPoint());
            return expected(colour);
        }, 3000);
        return colour;
    }
    // Adds up the differences of the three channels and leaves alpha out. Rounding by a few steps
    // passes, while pure red against pure green differs by 510 and fails.
    static bool near(QColor a, QColor b) { return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30; }

    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
};

TEST_F(AnnotationDrawingTest, AnnotationsShowAtTheirPlaceAboveTheContent)
{
    // Highlights multiply with what is below: yellow over white stays yellow, yellow over black
    // stays black. An opaque highlight would hide the bar and fail the third point. The last
    // point, (100, 180), lies in the gap between the four visible annotations.
    TPDFView view;
    TPDFPageView* cell = bind(view);
    ASSERT_TRUE(cell);
    const struct { QPointF point; QColor colour; const char* what; } cases[] = {
        {{50, 230}, Qt::red, "square"},
        {{130, 230}, Qt::yellow, "highlight"},
        {{150, 230}, Qt::black, "content under the highlight, multiplied"},
        {{50, 130}, Qt::green, "free text"},
        {{150, 130}, Qt::blue, "text field"},
        {{50, 50}, Qt::white, "hidden square"},
        {{230, 50}, Qt::white, "hidden text field"},
        {{100, 180}, Qt::white, "between them"},
    };
    for (const auto& c : cases) {
        const QColor colour = colourAt(cell, c.point, [&](QColor got) { return near(got, c.colour); });
        EXPECT_TRUE(near(colour, c.colour)) << c.what << ": " << colour.name().toStdString();
    }
}

TEST_F(AnnotationDrawingTest, HiddenWidgetsDrawWhenTheViewSupportsIt)
{
    HiddenDrawingView view;
    TPDFPageView* cell = bind(view);
    ASSERT_TRUE(cell);
    // The wait asks for exact blue but the check allows a small difference, so a slightly
    // different blue uses up the waiting time and still passes.
    EXPECT_TRUE(near(colourAt(cell, {230, 50}, [](QColor c) { return c == Qt::blue; }), Qt::blue));
    // Only widgets: a hidden square stays hidden.
    EXPECT_TRUE(near(colourAt(cell, {50, 50}, [](QColor c) { return c == Qt::white; }), Qt::white));
}

TEST_F(AnnotationDrawingTest, FormFieldHighlightLiesOverTheWidget)
{
    // Undoes what SetUp did, before the view exists, so the first drawing already has the
    // highlight.
    TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(true);
    TPDFView view;
    TPDFPageView* cell = bind(view);
    ASSERT_TRUE(cell);
    // Blue under the default light blue at 0.8.
    const QColor mixed(183, 183, 255);
    // The field adds nothing to red and green, so their 183 is 0.8 of a highlight value of about
    // 229. Both colours have full blue, which stays at 255.
    EXPECT_TRUE(near(colourAt(cell, {150, 130}, [&](QColor c) { return near(c, mixed); }), mixed));
    // The view has a switch of its own beside the shared setting, which stays on here. After the
    // redisplay request the plain field colour must come back.
    view.setIsDrawHighLightWigetAnnotation(false);
    view.setNeedsDisplayAnnotationViewForVisiblePages();
    EXPECT_TRUE(near(colourAt(cell, {150, 130}, [](QColor c) { return near(c, Qt::blue); }), Qt::blue));
}

TEST_F(AnnotationDrawingTest, RedrawRequestForAnAnnotationShowsItsNewAppearance)
{
    TPDFView view;
    TPDFPageView* cell = bind(view);
    ASSERT_TRUE(cell);
    auto page = document->pageAtIndex(0);
    auto square = page->annotations()->front();
    ASSERT_EQ(square->type(), QStringLiteral("Square"));
    // Drawn from its appearance, which the redraw is about.
    square->setIsDrawAppearanceStream(true);
    // Red has to be seen first. Only then does the green at the end prove a redraw, and not just a
    // late first drawing.
    ASSERT_TRUE(near(colourAt(cell, {50, 230}, [](QColor c) { return near(c, Qt::red); }), Qt::red));
    // The colours are changed on the engine's own object, past the kit's setters, so nothing but
    // the steps below can bring the change to the screen. The task is submitted as a synchronous
    // one, so the new colours are set before the appearance is rebuilt from them.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        square->annotation()->SetRGBColor(0, 1, 0);
        square->annotation()->SetFilledRGBColor(0, 1, 0);
    });
    // Rebuilding the appearance must also drop the image kept of the old one. If that image
    // stayed, the redraw could show red again.
    square->createAppearanceStream();
    EXPECT_TRUE(square->apImage().isNull());
    view.setNeedsDisplayAnnotationViewForPage(page, square);
    EXPECT_TRUE(near(colourAt(cell, {50, 230}, [](QColor c) { return near(c, Qt::green); }), Qt::green));
}

// A page-space painter over a 300 × 300 image at `scale`, y up.
struct PageCanvas {
    // The painter is declared after the image it paints on, so it is destroyed first; Qt needs the
    // paint device to outlive its painter.
    QImage image;
    QPainter painter;
    explicit PageCanvas(double scale) : image(int(300 * scale), int(300 * scale), QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        // Page space has y going up and images have it going down, so the origin moves to the
        // bottom edge and y is flipped. At scale 1.5, page point (50, 230) lands on pixel (75,
        // 105), which is the sum that at() does by hand.
        painter.translate(0, 300 * scale);
        painter.scale(scale, -scale);
    }
    QColor at(double x, double y, double scale)
    {
        // Painting is ended before the image is read, so sample a canvas only after everything has
        // been drawn into it.
        painter.end();
        return image.pixelColor(int(x * scale), int((300 - y) * scale));
    }
};

TEST_F(AnnotationDrawingTest, DrawingIntoContextsAndTheImageCache)
{
    auto page = document->pageAtIndex(0);
    // A copy of the list, so the references taken from it below stay valid whatever happens to the
    // page's own.
    const auto list = *page->annotations();
    ASSERT_GE(list.size(), 6u);
    const auto& square = list[0];
    const auto& hiddenSquare = list[4];
    square->setIsDrawAppearanceStream(true);
    hiddenSquare->setIsDrawAppearanceStream(true);

    // The square's Rect is 60 × 60 points, so at scale 2 its image is 120 × 120 pixels.
    square->drawAppearanceStreamWithScale(2);
    EXPECT_EQ(square->apImage().size(), QSize(120, 120));
    EXPECT_EQ(square->apImageScale(), 2);

    {  // drawing renders at the device scale, draws upright and keeps the image
        // The image left by the step before is thrown away, so the drawing has to render one
        // itself. The scale of 1.5 found afterwards can then only come from the painter's
        // transform.
        square->setApImage({}, 0);
        PageCanvas canvas(1.5);
        square->drawWithBox(0, &canvas.painter);
        EXPECT_TRUE(near(canvas.at(50, 230, 1.5), Qt::red));
        EXPECT_EQ(square->apImageScale(), 1.5);
    }
    {  // a thumbnail keeps nothing
        // Cleared again: an image kept from the block above would hide whether the thumbnail
        // drawing had stored one.
        square->setApImage({}, 0);
        PageCanvas canvas(1);
        square->drawInThumbnailContext(&canvas.painter);
        EXPECT_TRUE(near(canvas.at(50, 230, 1), Qt::red));
        EXPECT_TRUE(square->apImage().isNull());
    }
    {  // hidden: drawn only with hidden drawing on, and never into a thumbnail
        // The order matters. The first canvas is drawn with the switch off, the other two while it
        // is on, so the white thumbnail shows that the switch has no say there. It is turned off
        // again afterwards.
        PageCanvas off(1), on(1), thumbnail(1);
        hiddenSquare->drawWithBox(0, &off.painter);
        hiddenSquare->setIsSuportDrawHidenWidget(true);
        hiddenSquare->drawWithBox(0, &on.painter);
        hiddenSquare->drawInThumbnailContext(&thumbnail.painter);
        hiddenSquare->setIsSuportDrawHidenWidget(false);
        EXPECT_TRUE(near(off.at(50, 50, 1), Qt::white));
        EXPECT_TRUE(near(on.at(50, 50, 1), Qt::red));
        EXPECT_TRUE(near(thumbnail.at(50, 50, 1), Qt::white));
    }
    {  // the kit's own hidden flag counts too
        PageCanvas canvas(1);
        square->setIsAnnotationHidden(true);
        square->drawWithBox(0, &canvas.painter);
        square->setIsAnnotationHidden(false);
        EXPECT_TRUE(near(canvas.at(50, 230, 1), Qt::white));
    }
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.scale(2, 4);
    // Axes scaled by 2 and 4 must give their mean, 3; a geometric mean would give about 2.83.
    EXPECT_DOUBLE_EQ(TPDFAnnotation::deviceScale(&painter, QRectF(0, 0, 5, 5)), 3.0);

    // An annotation that was never bound to a document has nothing to render. The call must simply
    // return and leave the image null.
    TPDFAnnotation unbound;
    unbound.drawAppearanceStreamWithScale(2);
    EXPECT_TRUE(unbound.apImage().isNull());
}

}  // namespace

namespace {

// The cell keeps the page's geometry between redisplays; a box edit followed by the redisplay
// request that edits send is seen.
TEST_F(AnnotationDrawingTest, CellGeometryFollowsABoxEditAfterARedisplay)
{
    TPDFView view;
    view.setDisplayBox(kTPDFDisplayBoxCropBox);
    TPDFPageView* cell = bind(view);
    ASSERT_TRUE(cell);
    auto page = document->pageAtIndex(0);
    // Asking for a point before the edit makes the cell work out its geometry for the old box, so
    // there is something outdated to replace.
    ASSERT_GT(cell->convertPointFromPage(QPointF(150, 150)).x(), 0);
    // The new crop runs from 100 to 200 on both axes, which puts its centre at (150, 150).
    page->setBoundsForBox(QRectF(100, 100, 100, 100), kTPDFDisplayBoxCropBox);
    view.setNeedsDisplayPageViewForPage(page);
    const QPointF after = cell->convertPointFromPage(QPointF(150, 150));
    // The crop's centre is now the middle of the cell.
    EXPECT_NEAR(after.x(), cell->width() / 2.0, 1.0);
    EXPECT_NEAR(after.y(), cell->height() / 2.0, 1.0);
}

}  // namespace

// Fields that must be filled in are outlined: a circle for a radio button, the box for others.
TEST(AnnotationRequiredMarkTest, RequiredFieldsAreOutlinedWhenTheSettingIsOn)
{
    FixtureFolder folder;
    // Ff 2 is the required flag; 32770 is that flag plus 32768, the radio button flag. The third
    // field has no Ff and must never be outlined.
    const auto file = kittest::pagesFile(folder, "required.pdf",
        {"/MediaBox[0 0 300 300]/Annots[100 0 R 101 0 R 102 0 R]"},
        {
            "<</Type/Annot/Subtype/Widget/FT/Tx/Ff 2/T(name)/Rect[40 40 140 80]/F 4>>",
            "<</Type/Annot/Subtype/Widget/FT/Btn/Ff 32770/T(pick)/Rect[180 40 240 100]/F 4>>",
            "<</Type/Annot/Subtype/Widget/FT/Tx/T(free)/Rect[40 200 140 240]/F 4>>",
        });
    auto document = TPDFDocument::createWithURL(kittest::qpath(file));
    ASSERT_TRUE(document);
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    config.setEnableFormFieldHighlight(false);
    config.setFormRequiredFlagColor(QColor(0, 200, 0));
    // The radio button's box is 60 wide with its centre at (210, 70), so its circle has a radius
    // of about 30. Point (180, 70) lies on that circle. Point (182, 42) is about 39.6 from the
    // centre: an outline along the box would pass near it, a circle does not.
    const struct {
        bool on;
        QPointF point;
        bool green;
        const char* what;
    } cases[] = {
        {true, {40, 60}, true, "left edge of the required text field"},
        {true, {90, 60}, false, "inside the required text field"},
        {true, {180, 70}, true, "left of the radio button's circle"},
        {true, {182, 42}, false, "corner of the radio button's box, outside its circle"},
        {true, {40, 220}, false, "edge of a field that is not required"},
        {false, {40, 60}, false, "required field with the setting off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the view is made. Each case has a view of its own, so nothing drawn under the
        // previous setting can be seen.
        config.setIsShowFormRequiredFlagColor(c.on);
        TPDFView view;
        TPDFPageView* cell = showFirstCell(view, document);
        ASSERT_TRUE(cell);
        // Any pixel within two of the point: the line is thin and its place is rounded.
        auto greenNear = [&] {
            const QImage image = cell->grab().toImage();
            const QPoint at = cell->convertPointFromPage(c.point).toPoint();
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QColor colour = image.pixelColor(at + QPoint(dx, dy));
                    if (colour.green() > 150 && colour.red() < 100 && colour.blue() < 100)
                        return true;
                }
            return false;
        };
        // A case that expects no green always waits its time out, since absence can only be shown
        // by looking for a while; the shorter limit keeps that cheap. Where green is expected, the
        // wait ends as soon as it shows.
        const bool seen = kittest::spinUntil(greenNear, c.green ? 3000 : 500);
        EXPECT_EQ(seen, c.green);
    }
    config.setIsShowFormRequiredFlagColor(false);
    config.setFormRequiredFlagColor(std::nullopt);
    config.setEnableFormFieldHighlight(true);
}

// A change made through the annotation's own setters shows at the next redraw: the drawn image
// of the old look is not used again.
TEST(AnnotationChangeDrawingTest, ACheckBoxShowsItsNewStateAfterAClick)
{
    FixtureFolder folder;
    // The normal appearance holds one form for each state: object 101 is green for Yes, 102 is
    // white for Off. AS picks Off at first, so green at the centre means the other form was drawn.
    const auto file = kittest::pagesFile(folder, "check.pdf",
        {"/MediaBox[0 0 300 300]/Annots[100 0 R]"},
        {
            "<</Type/Annot/Subtype/Widget/FT/Btn/T(agree)/Rect[100 100 200 200]/F 4/V/Off/AS/Off"
            "/AP<</N<</Yes 101 0 R/Off 102 0 R>>>>>>",
            form("0 1 0 rg 0 0 10 10 re f"),
            form("1 1 1 rg 0 0 10 10 re f"),
        });
    auto document = TPDFDocument::createWithURL(kittest::qpath(file));
    ASSERT_TRUE(document);
    TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(false);
    TPDFView view;
    TPDFPageView* cell = showFirstCell(view, document);
    ASSERT_TRUE(cell);
    auto colour = [&](const std::function<bool(QColor)>& expected) {
        QColor c;
        kittest::spinUntil([&] {
            c = cell->grab().toImage().pixelColor(cell->convertPointFromPage(QPointF(150, 150)).toPoint());
            return expected(c);
        }, 3000);
        return c;
    };
    EXPECT_EQ(colour([](QColor c) { return c == Qt::white; }), QColor(Qt::white));
    auto box = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(document->pageAtIndex(0)->annotations()->front());
    ASSERT_TRUE(box);
    box->setState(1);
    // The redisplay is asked for by page only. The check box is not named, so dropping its old
    // image is left to setState.
    view.setNeedsDisplayAnnotationViewForPage(document->pageAtIndex(0));
    const QColor on = colour([](QColor c) { return c.green() > 200 && c.red() < 50; });
    EXPECT_TRUE(on.green() > 200 && on.red() < 50) << on.name().toStdString();
    TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(true);
}

// An opaque ink is laid down from an image kept at the device's scale. Drawn as part of the whole
// view, where its cell lies away from the view's corner, it shows on its strokes and nowhere
// else, at every zoom.
TEST(AnnotationInkDrawingTest, AnOpaqueInkShowsOnItsStrokesInsideTheWholeView)
{
    FixtureFolder folder;
    // The ink has no appearance of its own. Its single stroke runs from x 50 to 250 at y 150 and
    // is 6 wide, which fits well inside the Rect.
    const auto document = TPDFDocument::createWithURL(kittest::qpath(kittest::pagesFile(folder, "ink.pdf",
        {"/MediaBox[0 0 300 300]/Annots[100 0 R]"},
        {"<</Type/Annot/Subtype/Ink/F 4/Rect[40 140 260 160]/InkList[[50 150 250 150]]/BS<</W 6>>/C[1 0 0]/CA 1>>"})));
    ASSERT_TRUE(document);
    TPDFView view;
    TPDFPageView* cell = showFirstCell(view, document);
    ASSERT_TRUE(cell);
    for (const double zoom : {1.0, 2.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        view.setScaleFactor(zoom);
        kittest::drainMainQueue();
        // The cells are looked up again after each zoom, so that no cell from the earlier layout
        // is used.
        auto cells = view.pdfScrollView()->visibleCells();
        ASSERT_FALSE(cells.empty());
        cell = qobject_cast<TPDFPageView*>(cells.front());
        ASSERT_TRUE(cell);
        const QPoint offset = cell->mapTo(&view, QPoint(0, 0));
        // With the cell in the corner, an image placed without the cell's offset would land in the
        // right spot by chance and the test would prove nothing.
        ASSERT_NE(offset, QPoint(0, 0)) << "the cell must lie away from the view's corner";
        // The annotation's Rect in view pixels, with three more on each side for rounding and soft
        // edges. Only red outside it counts as a stray.
        const QRect strokes =
            QRect(cell->convertPointFromPage(QPointF(40, 160)).toPoint() + offset,
                  cell->convertPointFromPage(QPointF(260, 140)).toPoint() + offset).normalized().adjusted(-3, -3, 3, 3);
        const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
        // Both checks below read this last grab, so they judge the same picture.
        QImage shot;
        kittest::spinUntil([&] {
            shot = view.grab().toImage();
            return red(shot.pixelColor(cell->convertPointFromPage(QPointF(150, 150)).toPoint() + offset));
        }, 3000);
        EXPECT_TRUE(red(shot.pixelColor(cell->convertPointFromPage(QPointF(150, 150)).toPoint() + offset)));
        int strays = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!strokes.contains(x, y) && red(shot.pixelColor(x, y)))
                    ++strays;
        EXPECT_EQ(strays, 0) << "red pixels away from the strokes";
    }
}
