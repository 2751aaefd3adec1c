/*
 * Puts a standard, a text, an image and a dynamic stamp on one page, plus an image stamp turned a
 * quarter, then saves the document and rasterises it with pdftoppm. place() builds the annotations
 * from list entries, and the bounds read back from them become the areas that Rendering samples
 * for ink or blank paper. Placing, turning and reading bounds must all come before the write,
 * since the pixels are judged against those rectangles.
 */
#include "AnnotationTestSupport.h"
#include "StampsTestSupport.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/ZQStampManager.h"
#include "support/FixtureFolder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using stamptest::qs;

namespace {

// Used both to create the page and to turn y-up points into image rows, so the two cannot drift
// apart.
constexpr double kPageHeight = 792;

// A page rendering read in page points (y up), one pixel a point.
struct Rendering {
    QImage image;
    // Image rows count down from the top while page points count up: y = 680 reads row 792 − 680 =
    // 112.
    QColor at(double x, double y) const { return image.pixelColor(int(x), int(kPageHeight - y)); }
    // QRectF's top() is the smaller y, so in page points it is the lower edge. The loops stay one
    // point inside the rectangle, so ink bleeding over its edge from outside does not count.
    bool inked(const QRectF& r) const
    {
        for (int y = int(r.top()) + 1; y < int(r.bottom()); ++y)
            for (int x = int(r.left()) + 1; x < int(r.right()); ++x)
                if (at(x, y) != QColor(Qt::white))
                    return true;
        return false;
    }
    // What lies beyond the page is blank: a stamp as wide as its name and date line may end near
    // the page's edge.
    bool blank(const QRectF& area) const
    {
        // Pixel columns of a 612-wide image run from 0 to 611 and the loops below include both
        // ends, hence the width less one.
        const QRectF r = area.intersected(QRectF(0, 0, image.width() - 1, kPageHeight - 1));
        // A strip wholly off the page passes: next to a stamp ending at x = 612 it would start at
        // 615 and leave nothing to read.
        if (r.isEmpty())
            return true;
        for (int y = int(r.top()); y <= int(r.bottom()); ++y)
            for (int x = int(r.left()); x <= int(r.right()); ++x)
                if (at(x, y) != QColor(Qt::white))
                    return false;
        return true;
    }
};

// A placed stamp made from a list entry as the page view makes one, at the entry's natural size.
std::shared_ptr<TPDFListStampAnnotation> place(const std::shared_ptr<TPDFDocument>& document,
                                               const std::shared_ptr<CStampSignatureObject>& entry, const QPointF& at)
{
    // The entry's category picks the initWithDocument overload. Text and dynamic entries both take
    // the default branch, which also carries the detail text, style and shape.
    auto stamp = std::make_shared<TPDFListStampAnnotation>();
    bool made = false;
    switch (entry->stampCategoryType()) {
    case kStampCategoryStandard: made = stamp->initWithDocument(document, entry->stampType()); break;
    case kStampCategoryImage: made = stamp->initWithDocument(document, QImage(entry->imagePath())); break;
    default:
        made = stamp->initWithDocument(document, entry->text(), entry->detailText(), TPDFStampStyle(entry->style()),
                                       TPDFStampShape(entry->shape()));
    }
    if (!made)
        return nullptr;
    // The rectangle has to be set before the border call, which fits an image entry's picture into
    // the bounds it finds.
    stamp->setRect(entry->stampBounds().translated(at));
    stamp->setBorderBoundsWithStamp(entry);
    document->pageAtIndex(0)->addAnnotation(stamp);
    return stamp;
}

}  // namespace

TEST(PlacedStampSaving, EachKindIsWrittenAndDrawnWhereItWasPlaced)
{
    FixtureFolder folder;
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    {
        // The inner scope ends the painter before the picture is saved. Red left and blue right
        // make a turn visible in the pixels.
        QPainter painter(&picture);
        painter.fillRect(0, 0, 100, 100, Qt::red);
    }
    const QString picturePath = qs(folder.file("picture.png"));
    ASSERT_TRUE(picture.save(picturePath));

    auto document = annotest::documentWithPage(612, kPageHeight);
    auto dynamic = CStampObject::initWithDynamicText("APPROVED", "", 2, false, 0);
    // The detail text must be in the entry before place() reads it. Its length varies with the
    // name and date, so the test takes the stamp's bounds from the annotation instead of expecting
    // fixed numbers.
    dynamic->setDetailText(ZQStampManager::defaultManager().getNameAndDateString());
    dynamic->setStampCategoryType(kStampCategoryText);
    // The order matters: rects is filled in step with this table, and rects[2] is later taken as
    // the image stamp.
    const struct {
        const char* what;
        std::shared_ptr<CStampSignatureObject> entry;
        QPointF at;
    } placed[] = {
        {"standard", CStampObject::initWithStandardStampType(1), {50, 680}},
        {"text", CStampObject::initWithText("PAID", "", 2, 0), {50, 560}},
        {"image", CStampObject::initWithImageStampFilePath(picturePath), {50, 400}},
        {"dynamic", dynamic, {10, 200}},
    };
    std::vector<QRectF> rects;
    for (const auto& p : placed) {
        auto stamp = place(document, p.entry, p.at);
        ASSERT_TRUE(stamp) << p.what;
        rects.push_back(stamp->bounds());
    }
    // An image stamp turned a quarter keeps its picture's proportions.
    auto turned = place(document, CStampObject::initWithImageStampFilePath(picturePath), {350, 400});
    ASSERT_TRUE(turned);
    turned->setRotation(90);
    // Read after the turn, when width and height have changed places: 180 × 90 has become 90 ×
    // 180.
    const QRectF turnedRect = turned->bounds();
    EXPECT_NEAR(turnedRect.width(), 90, 0.01);
    EXPECT_NEAR(turnedRect.height(), 180, 0.01);

    const auto out = folder.file("stamps.pdf");
    ASSERT_TRUE(document->writeToURL(qs(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto prefix = folder.file("page");
    // At 72 dots per inch a pixel is one point, which Rendering relies on. With -singlefile the
    // output is page.png, without a page number in its name.
    const auto run = orlo::test::runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(), prefix.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // An opaque format gives each pixel full alpha, so exact comparison with colours such as white
    // works.
    Rendering page{QImage(qs(folder.file("page.png"))).convertToFormat(QImage::Format_RGB32)};
    ASSERT_EQ(page.image.size(), QSize(612, 792));

    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(placed[i].what);
        EXPECT_TRUE(page.inked(rects[i]));
        // Nothing of it beyond its rectangle.
        EXPECT_TRUE(page.blank(QRectF(rects[i].right() + 3, rects[i].top(), 20, rects[i].height())));
        // bottom() is the larger y, so this strip lies above the stamp. The gap of 3 points leaves
        // room for smoothed edges.
        EXPECT_TRUE(page.blank(QRectF(rects[i].left(), rects[i].bottom() + 3, rects[i].width(), 6)));
    }
    // The unturned picture: red on the left, blue on the right, filling its 180 × 90 rectangle.
    const QRectF image = rects[2];
    EXPECT_NEAR(image.width() / image.height(), 2, 0.01);
    // A quarter of 180 is 45 points in from the side, the middle of a 90-point half.
    EXPECT_EQ(page.at(image.left() + image.width() / 4, image.center().y()), QColor(Qt::red));
    EXPECT_EQ(page.at(image.right() - image.width() / 4, image.center().y()), QColor(Qt::blue));
    // Turned a quarter: the halves lie one above the other, each filling its width.
    const QColor low = page.at(turnedRect.center().x(), turnedRect.top() + turnedRect.height() / 4);
    const QColor high = page.at(turnedRect.center().x(), turnedRect.bottom() - turnedRect.height() / 4);
    EXPECT_NE(low, high);
    // Either order is accepted, so the test does not fix the direction of the turn.
    EXPECT_TRUE((low == QColor(Qt::red) && high == QColor(Qt::blue)) || (low == QColor(Qt::blue) && high == QColor(Qt::red)));
    // Samples 5 points inside both sides at the height of the low sample: a picture narrower than
    // the turned rectangle would show paper here.
    EXPECT_EQ(page.at(turnedRect.left() + 5, turnedRect.top() + turnedRect.height() / 4), low);
    EXPECT_EQ(page.at(turnedRect.right() - 5, turnedRect.top() + turnedRect.height() / 4), low);
    EXPECT_TRUE(page.blank(QRectF(turnedRect.right() + 3, turnedRect.top(), 20, turnedRect.height())));
}
