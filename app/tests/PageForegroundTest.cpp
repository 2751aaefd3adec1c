/*
 * Checks the foreground box of pages, the rectangle around what is drawn on them, against fixed
 * numbers and, for single pages, against mutool. The tests follow the calculation in stages: the
 * page render, the rectangle found in a bitmap, the box with its 10-point margin, and the box over
 * several pages. Rectangles have their origin at the lower left, while bitmap rows count from the
 * top, so several expected values include a flip. Page labels and the transform from box to
 * displayed page are tested here as well.
 */
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQCropTools.h"
#include "pdfview/ZQPageLabels.h"
#include "support/FixtureFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// A file that opens without pages is recorded as a failure with its path, but the calling test
// continues.
std::shared_ptr<TPDFDocument> open(const std::filesystem::path& file)
{
    auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    EXPECT_GT(document->pageCount(), 0u) << file;
    return document;
}

// The foreground of the page as `mutool draw -F bbox` finds it, in page points with the origin at
// the lower left, moved onto the media box.
QRectF mutoolBox(const std::filesystem::path& file, int pageNumber, const QRectF& media)
{
    const auto run = orlo::test::runTool({"mutool", "draw", "-F", "bbox", "-o", "-", file.string(),
                                          std::to_string(pageNumber)});
    const QRegularExpression pattern(QStringLiteral("page bbox=\"(-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)\""));
    const auto match = pattern.match(QString::fromStdString(run.output));
    // An empty rectangle tells the caller that there is nothing to compare with.
    if (!match.hasMatch())
        return {};
    const double x0 = match.captured(1).toDouble(), y0 = match.captured(2).toDouble();
    const double x1 = match.captured(3).toDouble(), y1 = match.captured(4).toDouble();
    // mutool measures y downwards from the top, so its larger y is the lower edge. A shape from
    // 642 to 692 on a page 792 high starts at 792 - 692 = 100 and is 50 high.
    return {media.x() + x0, media.y() + media.height() - y1, x1 - x0, y1 - y0};
}

}  // namespace

TEST(PageForegroundTest, OnePageAgainstTheShapesAndMutool)
{
    FixtureFolder folder;
    struct Case {
        const char* page;
        QRectF expected;
    };
    // A drawn shape grows by 10 points on each side, even past the page edge: 100, 100, 200 x 50
    // becomes 90, 90, 220 x 70. A blank page gives a 20-point square about its centre, with halves
    // rounded up: 301 wide gives 150.5, then 151, and 151 - 10 = 141. Moving the media box origin
    // does not change the result, which is in page points.
    const Case cases[] = {
        {"%%MediaBox 0 0 612 792\n", {296, 386, 20, 20}},
        {"%%MediaBox 0 0 612 792\n0 g 100 100 200 50 re f\n", {90, 90, 220, 70}},
        {"%%MediaBox 10 20 622 812\n0 g 100 100 200 50 re f\n", {90, 90, 220, 70}},
        {"%%MediaBox 0 0 300 400\n0 g 0 0 20 30 re f 250 350 50 50 re f\n", {-10, -10, 320, 420}},
        {"%%MediaBox 0 0 301 401\n", {141, 191, 20, 20}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = folder.makePdfFromPages("one" + std::to_string(n++) + ".pdf", {c.page});
        const auto document = open(file);
        const auto page = document->pageAtIndex(0);
        ASSERT_TRUE(page);
        const QRectF box = ZQCropTools::getPageForegroundBox(*page);
        EXPECT_EQ(box, c.expected) << c.page;
        EXPECT_EQ(ZQCropTools::getPageForegroundBoxForCustomStamp(*page), c.expected) << c.page;
        const QRectF media = page->boundsForBox(kTPDFDisplayBoxMediaBox);
        const QRectF theirs = mutoolBox(file, 1, media);
        // Where mutool reports no area, as a blank page may, only the table above decides.
        if (!theirs.isEmpty()) {
            EXPECT_EQ(box, theirs.adjusted(-10, -10, 10, 10)) << c.page;
        }
    }
}

TEST(PageForegroundTest, TheRenderIsOnePixelPerPointInTheBoxCoordinates)
{
    FixtureFolder folder;
    const auto document = open(folder.makePdfFromPages("r.pdf", {"%%MediaBox 10 20 622 812\n0 g 100 100 200 50 re f\n"}));
    const auto page = document->pageAtIndex(0);
    const QImage bitmap = ZQCropTools::newBitmapImageRepForBox(*page, kTPDFDisplayBoxMediaBox);
    EXPECT_EQ(bitmap.size(), QSize(612, 792));
    // Measured from the corner of the box and without a margin: 100 - 10 = 90 and 100 - 20 = 80.
    EXPECT_EQ(ZQCropTools::foregroundRect(bitmap), QRectF(90, 80, 200, 50));
}

// The result is not the union of the pages' rectangles. For pages 0 and 1 the smallest origin is
// (50, 100) and the largest size 200 x 400, which the margin turns into 40, 90, 220 x 420; a union
// would be 250 x 600 before the margin.
TEST(PageForegroundTest, SeveralPagesTakeTheSmallestOriginAndTheLargestSize)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("three.pdf", {
        "%%MediaBox 0 0 612 792\n0 g 100 100 200 50 re f\n",
        "%%MediaBox 0 0 612 792\n0 g 50 300 20 400 re f\n",
        "%%MediaBox 30 40 642 832\n0 g 200 200 300 10 re f\n",
    });
    const auto document = open(file);
    struct Case {
        std::vector<int64_t> indexes;
        QRectF expected;
    };
    // Page 0 starts the box at its render rectangle (100, 100, 200 x 50); page 1 adds (50, 300,
    // 20 x 400), page 2 (200, 200, 300 x 10) in page points.
    const Case cases[] = {
        {{0}, {90, 90, 220, 70}},
        {{0, 1}, {40, 90, 220, 420}},
        {{2, 0, 2}, {90, 90, 320, 70}},
        {{1, 7}, {40, 290, 40, 420}},
        {{}, {-10, -10, 20, 20}},
    };
    // Index 7 is beyond the last page and is skipped, a repeated index changes nothing, and an
    // empty list leaves a zero rectangle with just the margin around it.
    for (const Case& c : cases) {
        QString list;
        for (int64_t i : c.indexes)
            list += QString::number(i) + ' ';
        EXPECT_EQ(ZQCropTools::getDocumentPageForegroundBox(*document, c.indexes), c.expected) << list.toStdString();
    }
}

TEST(PageForegroundTest, LabelsAndTheBoxTransform)
{
    FixtureFolder folder;
    const auto document = open(folder.makePdfFromPages("labels.pdf", {
        "%%MediaBox 0 0 612 792\n",
        "%%MediaBox 10 20 510 720\n%%Rotate 90\n",
    }));
    const auto first = document->pageAtIndex(0);
    const auto second = document->pageAtIndex(1);
    EXPECT_EQ(zq_sequentialLabel(*first), "1");
    EXPECT_EQ(zq_displayLabel(*first), "1");
    EXPECT_EQ(zq_displayLabel(*second), "2");

    // The page comes with a rotation of 90, which is cleared first so that the upright transform
    // shows the shift of the origin alone.
    second->setRotation(0);
    const QTransform upright = zq_affineTransformFor(*second, kTPDFDisplayBoxMediaBox);
    EXPECT_EQ(upright.map(QPointF(10, 20)), QPointF(0, 0));
    EXPECT_EQ(upright.map(QPointF(510, 720)), QPointF(500, 700));

    // Three corners that are not in line fix an affine transform completely, so the fourth needs
    // no check. At 90 and 270 degrees the displayed page is 700 wide and 500 high.
    struct Case {
        int64_t rotation;
        QPointF lowerLeft, lowerRight, upperRight;
    };
    // The box (10, 20, 500 x 700) turned: where its lower-left, lower-right and upper-right
    // corners land on the displayed page.
    const Case cases[] = {
        {90, {0, 500}, {0, 0}, {700, 0}},
        {180, {500, 700}, {0, 700}, {0, 0}},
        {270, {700, 0}, {700, 500}, {0, 500}},
    };
    for (const Case& c : cases) {
        second->setRotation(c.rotation);
        const QTransform t = zq_affineTransformFor(*second, kTPDFDisplayBoxMediaBox);
        EXPECT_EQ(t.map(QPointF(10, 20)), c.lowerLeft) << c.rotation;
        EXPECT_EQ(t.map(QPointF(510, 20)), c.lowerRight) << c.rotation;
        EXPECT_EQ(t.map(QPointF(510, 720)), c.upperRight) << c.rotation;
    }
}

// Dust is no content: a pixel with no inked neighbour is left out, two touching pixels are kept.
TEST(PageForegroundTest, IsolatedSpecksAreNoContent)
{
    struct Case {
        std::vector<QPoint> inked;
        QRectF expected;
    };
    // Points count rows from the top, the expected rectangles from the bottom: ink in rows 5 and 6
    // of 24 starts at 24 - 7 = 17. Pixels that touch only at a corner count as neighbours, and the
    // last case puts ink in the corners of the image, where some neighbours don't exist.
    const Case cases[] = {
        {{{5, 5}}, {}},
        {{{5, 5}, {6, 6}}, {5, 17, 2, 2}},
        {{{1, 1}, {10, 10}, {11, 10}}, {10, 13, 2, 1}},
        {{{0, 0}, {0, 1}, {23, 23}}, {0, 22, 1, 2}},
    };
    for (const Case& c : cases) {
        QImage bitmap(24, 24, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so stray ink could appear without this fill.
        bitmap.fill(Qt::white);
        for (const QPoint& p : c.inked)
            bitmap.setPixel(p, qRgb(0, 0, 0));
        EXPECT_EQ(ZQCropTools::foregroundRect(bitmap), c.expected) << c.inked.size();
    }
}
