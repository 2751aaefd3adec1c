/*
 * Checks the geometry, undo keys, rotation commands and tool pictures of stamp annotations in
 * memory, without saving a document. listStamp() supplies a list stamp with known bounds that is
 * not yet on a page, and tests that need it there add it themselves. Two kinds of turning are
 * covered: setRotation(), which recomputes the bounds from the border rectangle, and the
 * extension's rotate functions, which act on a selection through a view and are read back with
 * annotationRotation().
 */
#include "AnnotationTestSupport.h"
#include "PageViewTestSupport.h"
#include "StampsTestSupport.h"

#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "pdfview/TPDFListView.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using Ext = TPDFStampAnnotationExtension;

namespace {

// Compares within 0.01, since fitted and turned rectangles come from floating-point arithmetic.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what;
}

std::shared_ptr<TPDFListStampAnnotation> listStamp(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds)
{
    auto stamp = std::make_shared<TPDFListStampAnnotation>();
    // The int64_t cast selects the overload that takes a stamp type, rather than the image or text
    // one.
    if (!stamp->initWithDocument(document, int64_t(1)))
        return nullptr;
    stamp->setRect(bounds);
    return stamp;
}

// The left half is red and the rest blue; the width given here decides the proportions that the
// fitting test expects.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

}  // namespace

TEST(PlacedStamp, QuarterTurnsKeepTheBorderRectangle)
{
    auto document = annotest::documentWithPage();
    auto stamp = listStamp(document, QRectF(0, 0, 200, 100));
    ASSERT_TRUE(stamp);
    // The turns are computed from this rectangle, so it is set before the first setRotation().
    stamp->setBorderBounds(QRectF(0, 0, 200, 100));
    struct Step {
        int64_t degrees;
        int64_t rotation;
        QRectF bounds;
    } steps[] = {
        {45, 0, {0, 0, 200, 100}},      {90, 90, {50, -50, 100, 200}},   {-90, 90, {50, -50, 100, 200}},
        {0, 0, {0, 0, 200, 100}},       {270, 270, {50, -50, 100, 200}}, {180, 180, {0, 0, 200, 100}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.degrees);
        stamp->setRotation(s.degrees);
        EXPECT_EQ(stamp->rotation(), s.rotation);
        expectRect(stamp->bounds(), s.bounds, "bounds");
        // The border stays unturned throughout, which is what lets 0 and 180 return to the exact
        // starting bounds.
        expectRect(stamp->borderBounds(), QRectF(0, 0, 200, 100), "border kept");
    }
    // The last step left the stamp at 180 with its original bounds. setRotation(90) would move
    // them to (50, −50, 100, 200), whereas this setter leaves them alone.
    stamp->set_rotation(90);
    EXPECT_EQ(stamp->rotation(), 90);
    expectRect(stamp->bounds(), QRectF(0, 0, 200, 100), "set_rotation only stores");
}

TEST(PlacedStamp, BorderFitsToImageAndImageStamp)
{
    FixtureFolder folder;
    // Four times as wide as high, so fitting it to a width of 100 gives a height of 25.
    const QImage picture = halves(400, 100);
    const QString path = stamptest::qs(folder.file("picture.png"));
    ASSERT_TRUE(picture.save(path));
    auto document = annotest::documentWithPage();

    auto byImage = listStamp(document, QRectF(10, 10, 100, 100));
    // The image variant keeps x and y and shortens the height, so the rectangle still starts at y
    // = 10.
    byImage->setBorderBoundsWithImage(picture);
    expectRect(byImage->bounds(), QRectF(10, 10, 100, 25), "origin kept");
    expectRect(byImage->borderBounds(), QRectF(10, 10, 100, 25), "border");
    EXPECT_EQ(byImage->pImage(), picture);
    // A null image has no proportions to fit, and the earlier bounds must survive it.
    byImage->setBorderBoundsWithImage(QImage());
    expectRect(byImage->bounds(), QRectF(10, 10, 100, 25), "no image changes nothing");

    auto byStamp = listStamp(document, QRectF(10, 10, 100, 100));
    auto entry = CStampSignatureObject::initWithImageStampFilePath(path);
    // The entry variant centres the picture in the old bounds instead: y = 10 + (100 − 25) / 2 =
    // 47.5.
    byStamp->setBorderBoundsWithStamp(entry);
    EXPECT_EQ(byStamp->stamp(), entry);
    expectRect(byStamp->bounds(), QRectF(10, 47.5, 100, 25), "centred");
    expectRect(byStamp->borderBounds(), QRectF(10, 47.5, 100, 25), "border");
    // Only the file path was handed over, so the picture must have been loaded from the entry's
    // file.
    EXPECT_FALSE(byStamp->pImage().isNull());

    // A text entry, and an image entry whose file is gone, only record the entry and the bounds.
    for (auto other : {CStampSignatureObject::initWithText("A", "", 1, 0),
                       CStampSignatureObject::initWithImageStampFilePath(stamptest::qs(folder.file("gone.png")))}) {
        auto kept = listStamp(document, QRectF(10, 10, 100, 100));
        kept->setBorderBoundsWithStamp(other);
        expectRect(kept->bounds(), QRectF(10, 10, 100, 100), "unchanged");
        expectRect(kept->borderBounds(), QRectF(10, 10, 100, 100), "border is the bounds");
        EXPECT_TRUE(kept->pImage().isNull());
    }
}

TEST(PlacedStamp, EveryStampMovesAndResizesAndListStampsReportRotate)
{
    auto document = annotest::documentWithPage();
    auto plain = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(plain->initWithDocument(document, int64_t(2)));
    auto placed = listStamp(document, QRectF(0, 0, 50, 50));
    // The casts give both pointers one type, which the braced list needs. The extension is then
    // looked up from the annotation itself.
    for (const TPDFAnnotation* a : {static_cast<TPDFAnnotation*>(plain.get()), static_cast<TPDFAnnotation*>(placed.get())}) {
        auto& extension = TPDFAnnotationExtension::extensionFor(*a);
        EXPECT_TRUE(extension.isResizable(*a));
        EXPECT_TRUE(extension.isMovable(*a));
    }
    const QStringList base = TPDFAnnotationExtension::keys();
    EXPECT_EQ(TPDFAnnotationExtension::extensionFor(*plain).keysForValuesToObserveForUndo(*plain), base);
    const QStringList keys = TPDFAnnotationExtension::extensionFor(*placed).keysForValuesToObserveForUndo(*placed);
    // The extra key comes last, after the base keys in their usual order; the plain stamp above
    // reports the base keys alone.
    EXPECT_EQ(keys, base + QStringList{"rotate"});
}

// The sum is brought back by 360 into −180 up to, but not including, 180. So 90 + 90 = 180 becomes
// −180, −180 − 90 = −270 becomes 90, and 180 + 90 = 270 becomes −90. Angles off the quarter grid
// keep their offset: 45 + 90 = 135.
TEST(PlacedStamp, QuarterTurnArithmetic)
{
    struct Case {
        int64_t from;
        int delta;
        int64_t to;
    } cases[] = {
        {90, 90, -180}, {-180, -90, 90}, {0, 90, 90}, {0, -90, -90}, {180, 90, -90}, {-90, -90, -180}, {45, 90, 135},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ext::quarterTurned(c.from, c.delta), c.to) << c.from << " by " << c.delta;
}

TEST(PlacedStamp, RotatingSelectionsThroughTheView)
{
    pageviewtest::ShownView shown;
    auto page = shown.page();
    auto stamp = listStamp(shown.document, QRectF(50, 50, 100, 40));
    page->addAnnotation(stamp);
    const Ext::List list{stamp};

    // Without a view nothing turns.
    Ext::rotateAnnotationsRight(list, nullptr);
    Ext::rotateAnnotationsToAngle(list, 30, nullptr);
    EXPECT_EQ(stamp->annotationRotation(), 0);

    // Two right turns take 0 to 90 and then to −180, the form quarterTurned() gives a half turn;
    // one left turn from there returns to 90.
    Ext::rotateAnnotationsRight(list, &shown.view);
    EXPECT_EQ(stamp->annotationRotation(), 90);
    Ext::rotateAnnotationsRight(list, &shown.view);
    EXPECT_EQ(stamp->annotationRotation(), -180);
    Ext::rotateAnnotationsLeft(list, &shown.view);
    EXPECT_EQ(stamp->annotationRotation(), 90);

    // An angle is held between −180 and 180, and each step undoes.
    auto& undo = shown.view.undoManager();
    // Settles the turns made so far, so that undoing the first angle below has to stop at 90 and
    // not further back.
    pageviewtest::drain();
    const struct {
        double angle;
        int64_t rotation;
    } angles[] = {{270, 180}, {-200, -180}, {45, 45}};
    // Holds the angle that an undo must restore: 90 in the first round, then the value the
    // previous round left after its redo.
    int64_t before = stamp->annotationRotation();
    for (const auto& a : angles) {
        Ext::rotateAnnotationsToAngle(list, a.angle, &shown.view);
        EXPECT_EQ(stamp->annotationRotation(), a.rotation) << a.angle;
        pageviewtest::drain();
        ASSERT_TRUE(undo.canUndo());
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(stamp->annotationRotation(), before) << "undo of " << a.angle;
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(stamp->annotationRotation(), a.rotation);
        before = a.rotation;
    }
}

// Samples chosen points of each drawn mark for ink and for full transparency instead of comparing
// whole pictures. Kind 203 must be clear at its centre and kind 205 inked there, so an outline is
// told from a solid shape.
TEST(PlacedStamp, ToolImagesOfTheFillAndSignMarks)
{
    struct Case {
        int64_t kind;
        std::vector<QPointF> inked;  // y up, in the 50 × 50 square
        std::vector<QPointF> clear;
    } cases[] = {
        {201, {{25, 25}, {3, 3}, {47, 3}}, {{25, 5}, {5, 25}}},
        {202, {{50.0 / 3, 3}, {8, 13}, {46, 46}}, {{45, 5}, {5, 45}}},
        {203, {{0, 25}, {25, 0}, {49, 25}}, {{25, 25}}},
        {204, {{25, 23.5}, {2, 23.5}}, {{25, 30}, {25, 15}}},
        {205, {{25, 25}, {25, 47}, {2, 25}}, {{1, 1}, {49, 49}}},
    };
    const QColor green(0, 160, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TPDFAnnotationModel model{CAnnotationType(c.kind)};
        model.setColor(green);
        model.setOpacity(0.5);
        model.setLineWidth(3);
        const QImage image = Ext::annotationImageWithAnnotationModel(model);
        ASSERT_EQ(image.size(), QSize(50, 50));
        EXPECT_EQ(model.annotationImage(), image) << "the model asks for the same picture";
        for (const QPointF& p : c.inked) {
            // Turns the y-up point into a row of the 50-pixel image: y = 3 reads row 46, and y = 0
            // the last row, 49.
            const QColor pixel = image.pixelColor(int(p.x()), 49 - int(p.y()));
            // Half opacity gives an alpha of about 0.5 × 255 = 127.5; the margin allows for
            // rounding.
            EXPECT_NEAR(pixel.alpha(), 128, 6) << p.x() << "," << p.y();
            // rgb() is rebuilt into an opaque colour, so only the hue is compared here; alpha was
            // checked just above.
            EXPECT_TRUE(stamptest::near(QColor(pixel.rgb()), green, 12)) << p.x() << "," << p.y();
        }
        for (const QPointF& p : c.clear)
            EXPECT_EQ(image.pixelColor(int(p.x()), 49 - int(p.y())).alpha(), 0) << p.x() << "," << p.y();
    }

    // Any other kind: the model's stamp's own picture, else an empty square.
    auto document = annotest::documentWithPage();
    auto stamp = listStamp(document, QRectF(0, 0, 100, 30));
    document->pageAtIndex(0)->addAnnotation(stamp);
    const TPDFAnnotationModel stampModel(std::vector<std::shared_ptr<TPDFAnnotation>>{stamp});
    EXPECT_EQ(Ext::annotationImageWithAnnotationModel(stampModel), stamp->stampImage());
    // This model is built from a kind alone and has no stamp to take a picture from, so the result
    // is a transparent square of the tool size.
    const QImage empty = Ext::annotationImageWithAnnotationModel(TPDFAnnotationModel(CAnnotationType(12)));
    EXPECT_EQ(empty.size(), QSize(50, 50));
    EXPECT_EQ(empty.pixelColor(25, 25).alpha(), 0);
}
