/*
 * Checks the arithmetic and page changes behind resizing, without the sheet. Typed lengths are
 * parsed and checked against a limit in the chosen unit, millimetres become points, and each page
 * receives a new media box of that size centred on what it showed before. The later tests apply
 * this to real documents through a view, which supplies the undo step, and compare the boxes with
 * what outside tools read from the written file. Tests that depend on the decimal sign fix the
 * locale first.
 */
#include "CropTestSupport.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQPageResize.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "support/FixtureFolder.h"
#include "support/DefaultLocale.h"

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using namespace ZQPageResize;

// Compares position and size to a hundredth of a point, because expected values such as 612.36 are
// themselves rounded. The label names the page state or box in a failure.
void expectNear(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what;
}

}  // namespace

TEST(PageResizeTest, TheMenuTextsAndTheLengthRule)
{
    // The expected texts contain a decimal point, which depends on the locale in force.
    const orlo::test::DefaultLocale english("en_US");
    const char* expected[] = {
        "A3 (297 x 420 mm)", "A4 (210 x 297 mm)", "A5 (148 x 210 mm)", "B5 (176 x 250 mm)",
        "Envelope #10 (105 x 241 mm)", "Envelope Choukei 3 (120 x 235 mm)", "Envelope DL (110 x 220 mm)",
        "JIS B5 (182 x 257 mm)", "ROC 16K (197 x 273 mm)", "Super B/A3 (330 x 483 mm)", "Tabloid (279 x 432 mm)",
        "Tabloid Oversize (305 x 457 mm)", "US Legal (216 x 356 mm)", "US Letter (216 x 279 mm)",
    };
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(paperMenuText(row, pageSizeUnit::mm), expected[row]);
    EXPECT_EQ(paperMenuText(1, pageSizeUnit::inch), "A4 (8.27 x 11.69 in)");
    EXPECT_EQ(paperMenuText(1, pageSizeUnit::cm), "A4 (21 x 29.7 cm)");
    // The rows run from 0 to 13; a row past the end gives an empty text instead of reading beyond
    // the table.
    EXPECT_EQ(paperMenuText(14, pageSizeUnit::mm), "");

    struct Case {
        double value;
        const char* text;
    };
    // Lengths are rounded to two decimals and trailing zeros are dropped, so 8.2677 becomes "8.27"
    // and 210 has no decimals at all.
    const Case lengths[] = {{210, "210"}, {29.7, "29.7"}, {8.2677, "8.27"}, {0, "0"}, {210.06, "210.06"}};
    for (const Case& c : lengths)
        EXPECT_EQ(lengthText(c.value), c.text) << c.value;
    // Inches and back start from the two-decimal texts.
    EXPECT_EQ(lengthText(fromMillimetres(pageSizeUnit::inch, 297)), "11.69");
    // 8.27 × 25.4 = 210.058, so a size that went to inches and back differs slightly from the 210
    // it began with.
    EXPECT_EQ(lengthText(toMillimetres(pageSizeUnit::inch, parsedLength("8.27"))), "210.06");
    EXPECT_EQ(lengthText(toMillimetres(pageSizeUnit::inch, parsedLength("11.69"))), "296.93");
    EXPECT_EQ(parsedLength("12.5"), 12.5);
    // Zero stands for anything that is not a plain length: empty text, a sign, an exponent.
    // Callers can therefore refuse zero and cover all of these at once.
    EXPECT_EQ(parsedLength(""), 0);
    EXPECT_EQ(parsedLength("-3"), 0);
    EXPECT_EQ(parsedLength("1e3"), 0);
}

TEST(PageResizeTest, GermanLengthsWithTheDecimalComma)
{
    const orlo::test::DefaultLocale german("de_DE");
    EXPECT_EQ(paperMenuText(1, pageSizeUnit::cm), "A4 (21 x 29,7 cm)");
    EXPECT_EQ(lengthText(fromMillimetres(pageSizeUnit::inch, 297)), "11,69");
    // Both the comma and the point are read as the decimal sign, and the leading digit may be
    // missing. A second separator makes the text invalid, so "1,2,3" gives 0 and not 1.2.
    const std::pair<const char*, double> typed[] = {{"21,5", 21.5}, {"21.5", 21.5}, {",5", 0.5}, {"1,2,3", 0}, {"-3", 0}};
    for (const auto& [text, value] : typed)
        EXPECT_EQ(parsedLength(text), value) << text;
    EXPECT_EQ(lengthText(toMillimetres(pageSizeUnit::inch, parsedLength("8,27"))), "210,06");
}

TEST(PageResizeTest, TheFiveUnits)
{
    struct Case {
        pageSizeUnit unit;
        double oneUnitInMillimetres;
        const char* limit;
    };
    // Each limit is the same length, 200 inches: 200 × 25.4 = 5080 mm, 200 × 72 = 14400 pt and 200
    // × 6 = 1200 picas.
    const Case cases[] = {
        {pageSizeUnit::mm, 1, "5080 mm"},       {pageSizeUnit::cm, 10, "508 cm"},
        {pageSizeUnit::inch, 25.4, "200 in"},   {pageSizeUnit::pt, 25.4 / 72, "14400 pt"},
        {pageSizeUnit::p, 25.4 / 6, "1200 p"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(toMillimetres(c.unit, 1), c.oneUnitInMillimetres) << c.limit;
        // Converting there and back must lose nothing beyond floating-point error; the rounding to
        // two decimals belongs to the texts alone.
        EXPECT_NEAR(fromMillimetres(c.unit, toMillimetres(c.unit, 123.4)), 123.4, 1e-9) << c.limit;
        EXPECT_EQ(limitFor(c.unit).text, c.limit);
    }
}

TEST(PageResizeTest, CustomSizeAndRangeAlerts)
{
    const QString message = "Page size range: 0–5080 mm. Please enter a valid value.";
    struct Case {
        pageSizeUnit unit;
        const char* width;
        const char* height;
        bool refused;
    };
    // Limits are inclusive: 14400 pt passes and 14401 does not. One bad side is enough to refuse
    // the size, and text that is no number is refused just like zero.
    const Case cases[] = {
        {pageSizeUnit::mm, "5080", "297", false},   {pageSizeUnit::mm, "5080.5", "297", true},
        {pageSizeUnit::mm, "210", "0", true},       {pageSizeUnit::mm, "", "297", true},
        {pageSizeUnit::mm, "abc", "297", true},     {pageSizeUnit::pt, "14400", "14400", false},
        {pageSizeUnit::pt, "14401", "10", true},    {pageSizeUnit::inch, "200", "8.5", false},
        {pageSizeUnit::p, "1200.5", "10", true},
    };
    for (const Case& c : cases) {
        const auto alert = customSizeAlert(c.unit, QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        EXPECT_EQ(alert.has_value(), c.refused) << c.width << " x " << c.height;
    }
    // The loop above checks just whether there is an alert; this line checks its wording.
    EXPECT_EQ(customSizeAlert(pageSizeUnit::mm, "6000", "297"), message);
    EXPECT_EQ(customRangeAlert(""), "Invalid page range");
    EXPECT_EQ(customRangeAlert("1,3-5"), std::nullopt);
    // The largest accepted size stays within the format's page limit on both axes.
    const QSizeF largest = targetPoints(customMillimetres(pageSizeUnit::mm, "5080", "5080"));
    EXPECT_LE(largest.width(), kMaximumPoints);
    EXPECT_LE(largest.height(), kMaximumPoints);
}

TEST(PageResizeTest, PaperOnLetterPagesCentredWithUndo)
{
    FixtureFolder folder;
    // The page descriptions give two corners, so the third page is again 612 × 792, shifted by 100
    // in both directions. The second page is shown turned by 90 degrees.
    const auto file = folder.makePdfFromPages("letter.pdf", {
        "%%MediaBox 0 0 612 792\n",
        "%%MediaBox 0 0 612 792\n%%Rotate 90\n",
        "%%MediaBox 100 100 712 892\n",
    });
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    ASSERT_EQ(document->pageCount(), 3u);
    TPDFListView view;
    view.setDocument(document);

    const QSizeF a4 = paperMillimetres(int(ZQPageSizeType::A4), true);
    EXPECT_EQ(a4, QSizeF(210, 297));
    // A4 is taken as whole points, although 210 mm is nearer 595.28. The other sizes are scaled
    // from these whole numbers.
    EXPECT_EQ(targetPoints(a4), QSizeF(595, 842));
    // Page numbers count from 1 here. Page 9 does not exist and is skipped, so three pages are
    // reported.
    const auto resized = resizePages(view, *document, {1, 2, 3, 9}, a4);
    EXPECT_EQ(resized.size(), 3u);

    // The centre (306, 396) gives 306 - 297.5 = 8.5 and 396 - 421 = -25. On the turned page the
    // sides are swapped to 842 × 595, so that it is shown upright, which gives -115 and 98.5. The
    // shifted page has its centre at (406, 496).
    const QRectF expected[] = {{8.5, -25, 595, 842}, {-115, 98.5, 842, 595}, {108.5, 75, 595, 842}};
    for (uint64_t i = 0; i < 3; ++i)
        expectNear(document->pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox), expected[i], "resized");
    const auto written = folder.file("a4.pdf");
    ASSERT_TRUE(document->writeToFile(QString::fromStdString(written.string())));
    // Reading the written file with another tool shows that the boxes were really stored, not just
    // held by the page objects.
    const auto theirs = croptest::qpdfPageBoxes(written, "/MediaBox");
    ASSERT_EQ(theirs.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        expectNear(theirs[i], expected[i], "qpdf");

    // One undo has to bring back every resized page, including the shifted origin of the third.
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(view.undoManager().redoActionName(), "Resize Page");
    expectNear(document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox), {0, 0, 612, 792}, "undone");
    expectNear(document->pageAtIndex(2)->boundsForBox(kTPDFDisplayBoxMediaBox), {100, 100, 612, 792}, "undone");
}

// A cropped page comes out the size asked for in every reader: the new media box is centred on
// what the page showed, the crop gives way to it, and a trim box that would stick out is clipped.
// Undo puts every box back.
TEST(PageResizeTest, ACroppedPageComesOutTheSizeAskedFor)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("cropped.pdf", {"%%MediaBox 0 0 612 792\n"});
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    const auto page = document->pageAtIndex(0);
    // The crop box is smaller than the media box and off its centre, so centring on the wrong box
    // would show. The trim box covers the old page and the art box lies well inside the new one.
    page->setBoundsForBox({36, 0, 576, 720}, kTPDFDisplayBoxCropBox);
    page->setBoundsForBox({0, 0, 612, 792}, kTPDFDisplayBoxTrimBox);
    page->setBoundsForBox({100, 100, 100, 100}, kTPDFDisplayBoxArtBox);
    TPDFListView view;
    view.setDocument(document);

    ASSERT_EQ(resizePages(view, *document, {1}, paperMillimetres(int(ZQPageSizeType::A4), true)).size(), 1u);
    // The crop box has its centre at (324, 360), so x = 324 - 297.5 = 26.5 and y = 360 - 421 =
    // -61. Centring on the media box would have given 8.5 and -25.
    const QRectF a4(26.5, -61, 595, 842);
    const auto written = folder.file("a4.pdf");
    ASSERT_TRUE(document->writeToFile(QString::fromStdString(written.string())));
    // The new page reaches from 26.5 to 621.5 across and from -61 to 781 up. The trim box is cut
    // to the part both share, 26.5 to 612 and 0 to 781, hence 585.5 × 781. The art box fits and is
    // left alone.
    const struct {
        const char* key;
        TPDFDisplayBox box;
        QRectF resized;
        QRectF before;
    } boxes[] = {
        {"/MediaBox", kTPDFDisplayBoxMediaBox, a4, {0, 0, 612, 792}},
        {"/CropBox", kTPDFDisplayBoxCropBox, a4, {36, 0, 576, 720}},
        {"/TrimBox", kTPDFDisplayBoxTrimBox, {26.5, 0, 585.5, 781}, {0, 0, 612, 792}},
        {"/ArtBox", kTPDFDisplayBoxArtBox, {100, 100, 100, 100}, {100, 100, 100, 100}},
    };
    for (const auto& b : boxes) {
        const auto theirs = croptest::qpdfPageBoxes(written, b.key);
        ASSERT_EQ(theirs.size(), 1u) << b.key;
        expectNear(theirs[0], b.resized, b.key);
    }
    const auto info = orlo::test::runTool({"pdfinfo", written.string()});
    EXPECT_NE(info.output.find("595 x 842 pts (A4)"), std::string::npos) << info.output;

    // The page objects of the step may be gone by then: the document makes its pages anew.
    document->refreshPageData();
    ASSERT_TRUE(view.undoManager().undo());
    for (const auto& b : boxes)
        expectNear(document->pageAtIndex(0)->boundsForBox(b.box), b.before, b.key);
    // Refreshed a second time so that redo, like undo, has to find its page through the document.
    document->refreshPageData();
    ASSERT_TRUE(view.undoManager().redo());
    for (const auto& b : boxes)
        expectNear(document->pageAtIndex(0)->boundsForBox(b.box), b.resized, b.key);
}

TEST(PageResizeTest, LetterLandscapeAndTheKitWithAnOversizedBox)
{
    const QSizeF points = targetPoints(paperMillimetres(int(ZQPageSizeType::USLetter), false));
    // The paper is 279 × 216 mm when not upright: 279 × 595/210 = 790.5 and 216 × 842/297 =
    // 612.36.
    EXPECT_DOUBLE_EQ(points.width(), 790.5);
    EXPECT_NEAR(points.height(), 612.36, 0.01);
    expectNear(resizedMediaBox({0, 0, 612, 792}, 0, points), {-89.25, 89.82, 790.5, 612.36}, "upright");
    // A quarter turn swaps the sides of the stored box while the centre stays at (306, 396), so x
    // = 306 - 306.18 = -0.18 and y = 396 - 395.25 = 0.75.
    expectNear(resizedMediaBox({0, 0, 612, 792}, 90, points), {-0.18, 0.75, 612.36, 790.5}, "turned");

    // The kit's box setter writes a box beyond the format's limit as given; the sheet's own
    // limit is what keeps such pages from being made.
    FixtureFolder folder;
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(folder.makePdf("one.pdf").string()));
    const auto page = document->pageAtIndex(0);
    page->setBoundsForBox({0, 0, 20000, 792}, kTPDFDisplayBoxMediaBox);
    EXPECT_EQ(page->boundsForBox(kTPDFDisplayBoxMediaBox), QRectF(0, 0, 20000, 792));
}
