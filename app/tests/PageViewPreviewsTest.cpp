/*
 * Checks the small pictures shown as previews in tool tips, and an overlay window that fades out
 * after a time. A preview starts from a destination, whose region of the page is worked out first,
 * or from an annotation or a string, and comes back empty where there is nothing to show. The
 * largest size comes from two keys in the settings store, which the fixture sets and removes. The
 * overlay test runs on real time: its checks hold only because of the order and length of the
 * waits between them.
 */
#include "PageViewTestSupport.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "pdfview/TPDFListViewAnimatedBorderlessWindow.h"
#include "pdfview/TPDFListViewToolTips.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <gtest/gtest.h>

#include <cmath>

using orlo::test::FixtureFolder;
using pageviewtest::qs;
using pageviewtest::waitFor;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    // The limits are stored before a test asks for a preview: 400 caps the width, 200 the height
    // of a text picture. Both keys are removed afterwards, so that other tests meet the defaults.
    void SetUp() override
    {
        annotest::store().setValue("SKToolTipWidth", 400);
        annotest::store().setValue("SKToolTipHeight", 200);
    }
    void TearDown() override
    {
        annotest::store().remove("SKToolTipWidth");
        annotest::store().remove("SKToolTipHeight");
    }
    FixtureFolder folder;
};

}  // namespace

TEST_F(PreviewTest, DestinationRegions)
{
    const auto file = folder.makePdfFromPages(
        "pages.pdf", {"%%MediaBox 0 0 600 800\n", "%%MediaBox 0 0 300 400\n",
                      "%%MediaBox 0 0 700 800\n%%Font F1 Helvetica\nBT /F1 30 Tf 200 400 Td (Wide text over here) Tj ET\n"});
    const auto document = TPDFDocument::createWithURL(qs(file));
    ASSERT_EQ(document->pageCount(), 3u);
    const auto region = [&](uint64_t page, const QPointF& point) {
        return toolTipRegionWithOffset(TPDFDestination(document->pageAtIndex(page), point), QPointF(-50, 20));
    };
    // Regions are 120 high and page y runs upwards. For (300, 400) the left edge would be 250, but
    // 250 + 400 passes the 600-wide page, so it moves back to 200; the top is 420 and the bottom
    // 300. At (150, 795) the top would be 815 and is held at 800; at (150, 30) the bottom would be
    // -70 and is held at 0. On the 300-wide page the width itself shrinks.
    const struct {
        const char* name;
        uint64_t page;
        QPointF point;
        QRectF expected;
    } cases[] = {
        // 50 left of the point, its top 20 above it; here the page's right edge stops it.
        {"in the middle", 0, {300, 400}, {200, 300, 400, 120}},
        {"further left", 0, {150, 400}, {100, 300, 400, 120}},
        {"near the left edge", 0, {10, 400}, {0, 300, 400, 120}},
        {"near the top edge", 0, {150, 795}, {100, 680, 400, 120}},
        {"near the bottom", 0, {150, 30}, {100, 0, 400, 120}},
        {"a page narrower than 400", 1, {200, 200}, {0, 100, 300, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = region(c.page, c.point);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.expected);
    }
    // Text on the page pulls the region right, to end no later than the text.
    const auto page = document->pageAtIndex(2);
    const auto text = page->selectionForRect(page->boundsForBox(1));
    ASSERT_TRUE(text);
    const QRectF b = text->boundsForPage(page);
    // Without a pull the region for (100, 420) would start at 50. This makes sure the text ends
    // far enough right for the pull to show.
    ASSERT_GT(b.right() - 400, 50);
    const auto pulled = region(2, {100, 420});
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->left(), std::floor(std::min(b.left(), b.right() - 400)));
    EXPECT_EQ(pulled->width(), 400);

    const auto image = toolTipImage(TPDFDestination(document->pageAtIndex(0), QPointF(300, 400)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->deviceIndependentSize(), QSizeF(400, 120));
}

TEST_F(PreviewTest, AnnotationAndTextPreviews)
{
    const auto document = annotest::documentWithPage(300, 400);
    const auto link = annotest::make<TPDFLinkAnnotation>(document, {10, 10, 50, 20});
    link->setURL(QString("https://example.org/"));
    const auto blank = annotest::make<TPDFSquareAnnotation>(document, {10, 100, 50, 20});
    blank->setContents(" \n\t \n");
    const auto noted = annotest::make<TPDFSquareAnnotation>(document, {10, 200, 50, 20});
    noted->setContents("  A note  ");
    EXPECT_FALSE(toolTipImage(*link));   // an address but no destination
    EXPECT_FALSE(toolTipImage(*blank));  // only white space
    ASSERT_TRUE(toolTipImage(*noted));
    // Outer white space is trimmed, so the padded note gives a picture as large as the bare text
    // does.
    EXPECT_EQ(toolTipImage(*noted)->deviceIndependentSize(), toolTipImage(QString("A note")).deviceIndependentSize());
    EXPECT_FALSE(toolTipImage(*document->pageAtIndex(0)));

    // A long text is held within the limits; the background is light grey.
    const QImage tall = toolTipImage(QString("word ").repeated(2000));
    EXPECT_LE(tall.deviceIndependentSize().width(), 400);
    EXPECT_LE(tall.deviceIndependentSize().height(), 200);
    // The text is far longer than fits, so its picture should use most of the height and not
    // merely stay under the limit.
    EXPECT_GT(tall.deviceIndependentSize().height(), 150);
    EXPECT_NEAR(tall.pixelColor(1, 1).redF(), 0.95, 0.01);
    EXPECT_EQ(tall.pixelColor(1, 1).red(), tall.pixelColor(1, 1).blue());
    const QImage small = toolTipImage(QString("Hi"));
    EXPECT_LT(small.deviceIndependentSize().width(), 60);
}

TEST(OverlayWindowTest, ShowsHidesAndFades)
{
    QWidget host;
    host.resize(300, 200);
    host.show();
    TPDFListViewAnimatedBorderlessWindow overlay(&host, QRect(10, 10, 100, 50));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(overlay.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(overlay.canBecomeKeyWindow());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.autoHideTimeInterval(), 0);
    EXPECT_EQ(overlay.fadeOutDuration(), 1.0);

    // As made, a shown overlay stays.
    overlay.orderFront();
    waitFor(300);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);

    // Shown in full, then fading, then gone with its opacity back.
    overlay.setAutoHideTimeInterval(0.3);
    overlay.setFadeOutDuration(0.3);
    overlay.orderFront();
    // The 0.3 s interval counts from orderFront, so at 0.15 s the fade has yet to begin; it then
    // runs from about 0.3 to 0.6 s.
    waitFor(150);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);
    waitFor(300);  // about 0.45 s: fading
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.isFading());
    EXPECT_LT(overlay.alphaValue(), 1);
    waitFor(400);  // past 0.6 s
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);

    // Ordered to the front during a fade: no removal, opaque at once.
    overlay.setAutoHideTimeInterval(0);
    // With an interval of 0 nothing hides the overlay by itself, so the fade comes from the
    // explicit fadeOut alone and takes the 0.3 s set above.
    overlay.orderFront();
    overlay.fadeOut();
    waitFor(100);
    ASSERT_TRUE(overlay.isFading());
    overlay.orderFront();
    EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);
    // Longer than what was left of the fade: had orderFront not cancelled it, the overlay would be
    // hidden by now.
    waitFor(400);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_DOUBLE_EQ(overlay.alphaValue(), 1);
    overlay.orderOut();
    EXPECT_FALSE(overlay.isVisible());
}
