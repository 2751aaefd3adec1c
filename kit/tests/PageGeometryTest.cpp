/*
 * Checks the coordinate transforms TPDFPage builds from a page box to a target rectangle, by
 * mapping known corner points and comparing the results within a small tolerance. The tests start
 * with rotation alone, where y still grows upwards, then add scaling into a rectangle with y
 * growing downwards, then check that the inverse leads back. The last test asks a page with no
 * engine page behind it and expects empty or identity answers.
 */
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

namespace {

void expectPoint(const QPointF& actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-4);
    EXPECT_NEAR(actual.y(), y, 1e-4);
}

}  // namespace

TEST(PageGeometry, RotatedBoxTransformPutsTheShownLowerLeftAtTheOrigin)
{
    struct Case {
        int64_t rotation;
        QPointF lowerLeft;   // where page (0, 0) goes
        QPointF upperRight;  // where page (612, 792) goes
    };
    const QRectF box(0, 0, 612, 792);
    // A quarter turn swaps the shown size to 792 x 612. At 90 the page's lower left becomes the
    // shown upper left, so (0, 0) maps to (0, 612).
    const Case cases[] = {
        {0, {0, 0}, {612, 792}},
        {90, {0, 612}, {792, 0}},
        {180, {612, 792}, {0, 0}},
        {270, {792, 0}, {0, 612}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        const QTransform t = TPDFPage::rotatedBoxTransform(box, c.rotation);
        expectPoint(t.map(QPointF(0, 0)), c.lowerLeft.x(), c.lowerLeft.y());
        expectPoint(t.map(QPointF(612, 792)), c.upperRight.x(), c.upperRight.y());
    }
    EXPECT_TRUE(TPDFPage::rotatedBoxTransform(box, 45).isIdentity()) << "other angles give the identity";
    // A box away from the origin is moved to it.
    expectPoint(TPDFPage::rotatedBoxTransform(QRectF(10, 20, 100, 200), 0).map(QPointF(10, 20)), 0, 0);
}

TEST(PageGeometry, BoxInRectFillsTheRectangleWithTheTopOnItsMinimumY)
{
    const QRectF box(0, 0, 612, 792);
    const QTransform t = TPDFPage::boxInRectTransform(box, 0, QRectF(0, 0, 306, 396));
    // The scale is one half and y is flipped, so page (0, 0) lands at 792 / 2 = 396.
    expectPoint(t.map(QPointF(0, 0)), 0, 396);
    expectPoint(t.map(QPointF(612, 792)), 306, 0);

    // Rotated by 90 the shown page is 792 wide; it fills the rectangle all the same.
    const QTransform r = TPDFPage::boxInRectTransform(box, 90, QRectF(100, 50, 792, 612));
    expectPoint(r.map(QPointF(0, 0)), 100, 50);
    expectPoint(r.map(QPointF(612, 792)), 892, 662);

    // A box without width has no usable scale, so the result is the identity.
    EXPECT_TRUE(TPDFPage::boxInRectTransform(QRectF(0, 0, 0, 792), 0, QRectF(0, 0, 10, 10)).isIdentity());
}

TEST(PageGeometry, ConvertingBackUndoesConvertingFromThePage)
{
    const QRectF box(5, 7, 600, 780);
    // Width and height scale by different factors here, 0.5 and about 0.526 unrotated, so mixed-up
    // axes would show.
    const QRectF rect(12, 34, 300, 410);
    for (int64_t rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const QTransform to = TPDFPage::boxInRectTransform(box, rotation, rect);
        bool invertible = false;
        const QTransform back = to.inverted(&invertible);
        ASSERT_TRUE(invertible);
        const QPointF p(123.5, 456.25);
        expectPoint(back.map(to.map(p)), p.x(), p.y());
    }
}

TEST(PageGeometry, PageWithoutEnginePageAnswersNeutralValues)
{
    TPDFPage page;
    EXPECT_EQ(page.bounds(), QRectF());
    EXPECT_EQ(page.size(), QSizeF());
    EXPECT_TRUE(page.transform().isIdentity());
    EXPECT_TRUE(page.transformForBox(0, QRectF(0, 0, 10, 10)).isIdentity());
    EXPECT_EQ(page.cropSize(), page.size());
    EXPECT_EQ(page.document(), nullptr);
    EXPECT_EQ(page.convertPointToPage(QPointF(3, 4), QRectF(), 0), QPointF(3, 4));
}
