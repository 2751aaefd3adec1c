// Redaction marks: their entries in the file, wrapping that only reads, and how they show.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace kittest;

namespace {

// Makes a mark for the document and puts it on the page before any property is set. The check is
// an EXPECT because gtest's ASSERT macros return without a value and cannot be used in a function
// that returns one.
std::shared_ptr<TPDFRedactAnnotation> newMark(BlankDocument& file)
{
    auto mark = std::make_shared<TPDFRedactAnnotation>();
    EXPECT_TRUE(mark->initWithDocument(file.document));
    file.page->addAnnotation(mark);
    return mark;
}

// Four points to an area: the two lower corners from left to right, then the two upper ones. The
// areas do not touch, which leaves a gap inside their common rectangle.
const std::vector<QPointF> kTwoAreas = {{10, 10}, {50, 10}, {10, 20}, {50, 20}, {60, 30}, {90, 30}, {60, 40}, {90, 40}};

}  // namespace

// Covers the defaults of a new mark, then its setters, then the raw entries in the saved file, and
// last the values that a reopened mark reads from them.
TEST(AnnotationRedact, EntriesRoundTrip)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto mark = newMark(file);
    EXPECT_EQ(mark->font().value_or(QFont()).pointSizeF(), 12);
    EXPECT_DOUBLE_EQ(mark->fontSize(), 12);
    EXPECT_FALSE(mark->interiorColor());
    EXPECT_FALSE(mark->borderColor());
    EXPECT_EQ(mark->overlayText(), "");
    EXPECT_EQ(mark->alignment(), 0);
    mark->setQuadrilateralPoints(kTwoAreas);
    mark->setInteriorColor(QColor(255, 0, 0));
    // A colour with alpha 0 removes the entry instead of storing red. The opaque black set next
    // shows that it can be set again afterwards.
    mark->setInteriorColor(QColor(255, 0, 0, 0));
    EXPECT_FALSE(mark->interiorColor());
    mark->setInteriorColor(QColor(0, 0, 0));
    // The file keeps three colour components and no alpha, so this half transparent blue comes
    // back opaque after reopening.
    mark->setBorderColor(QColor(0, 0, 255, 128));
    mark->setOverlayText("Withheld");
    mark->setFontColor(QColor(255, 255, 255));
    mark->setAlignment(3);
    mark->setAlignment(1);
    mark->setFont(TPDFAnnotation::platformFont("Courier", 20));
    // The deprecated font setter leaves the held kit font and size.
    EXPECT_DOUBLE_EQ(mark->fontSize(), 12);
    EXPECT_EQ(mark->quadrilateralPoints(), kTwoAreas);

    const auto saved = file.save();
    ASSERT_EQ(saved.size(), 1u);
    const QJsonObject& d = saved[0].dict;
    EXPECT_EQ(numbersOf(d.value("/QuadPoints")),
              (std::vector<double>{10, 10, 50, 10, 10, 20, 50, 20, 60, 30, 90, 30, 60, 40, 90, 40}));
    // The rectangle follows the areas: x from 10 to 90 and y from 10 to 40 enclose both.
    EXPECT_EQ(numbersOf(d.value("/Rect")), (std::vector<double>{10, 10, 90, 40}));
    EXPECT_EQ(numbersOf(d.value("/IC")), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(numbersOf(d.value("/OC")), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(d.value("/OverlayText").toString(), "u:Withheld");
    // The kit and the file number alignments differently: 1 on the mark is stored as 2 here and
    // must read back as 1 below.
    EXPECT_EQ(d.value("/Q").toInt(), 2);
    EXPECT_TRUE(d.value("/DA").toString().contains("20 Tf"));

    const auto again = file.reread();
    ASSERT_EQ(again.size(), 1u);
    auto reread = std::dynamic_pointer_cast<TPDFRedactAnnotation>(again[0]);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->quadrilateralPoints(), kTwoAreas);
    EXPECT_EQ(reread->borderColor(), QColor(0, 0, 255));
    EXPECT_EQ(reread->interiorColor(), QColor(0, 0, 0));
    EXPECT_EQ(reread->fontColor(), QColor(255, 255, 255));
    EXPECT_EQ(reread->alignment(), 1);
    // The reopened mark takes its size from /DA, so it has the 20 that the live mark did not
    // report.
    EXPECT_DOUBLE_EQ(reread->fontSize(), 20);
}

// Reading a mark must not tidy up its dictionary, however odd it is. In the first case 12 numbers
// make six points: four form one area and the remaining two are dropped from the result, yet all
// 12 must still be in the file.
TEST(AnnotationRedact, WrappingOnlyReads)
{
    const struct {
        const char* name;
        std::string dict;
        std::vector<QPointF> points;
    } cases[] = {
        {"six points are one area", "/Subtype/Redact/Rect[0 0 100 100]/QuadPoints[1 2 3 4 5 6 7 8 9 10 11 12]",
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
        {"no quadrilaterals: the rectangle is the area", "/Subtype/Redact/Rect[10 20 110 70]/OC[1 0 0]",
         {{10, 20}, {110, 20}, {10, 70}, {110, 70}}},
        {"quadrilaterals outside the rectangle stay so",
         "/Subtype/Redact/Rect[0 0 5 5]/QuadPoints[10 10 50 10 10 20 50 20]/IC[0 0 0]/OverlayText(x)",
         {{10, 10}, {50, 10}, {10, 20}, {50, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlankDocument file({c.dict});
        ASSERT_TRUE(file.page);
        // Taken from the input file before any getter runs, as the yardstick for the saved
        // dictionary.
        const auto before = annotationsInFile(file.folder.file("in.pdf"));
        auto mark = std::dynamic_pointer_cast<TPDFRedactAnnotation>(file.page->annotations()->at(0));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->quadrilateralPoints(), c.points);
        // Has to come after the getter above, since that is the call that could mark the document
        // as changed.
        EXPECT_FALSE(file.document->isNewModified());
        const auto after = file.save();
        ASSERT_EQ(after.size(), 1u);
        // Compares the whole dictionary, so an added, dropped or rewritten entry fails here; the
        // message prints what was saved.
        EXPECT_EQ(after[0].dict, before.at(0).dict) << QJsonDocument(after[0].dict).toJson().toStdString();
    }
}

TEST(AnnotationRedact, OtherReadersShowAMarkWithAnOutlineColour)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto mark = newMark(file);
    mark->setQuadrilateralPoints({{100, 100}, {300, 100}, {100, 200}, {300, 200}});
    mark->setBorderColor(QColor(255, 0, 0));
    file.save();
    const std::string out = file.folder.file("out.pdf").string();
    const std::string poppler = file.folder.file("poppler").string();
    const std::string mupdf = file.folder.file("mupdf.png").string();
    // At 72 dots per inch one point is one pixel, so page coordinates serve as pixel positions
    // once y is flipped. pdftoppm adds ".png" to the name it is given, while mutool takes the full
    // name.
    ASSERT_EQ(orlo::test::runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", out, poppler}).exitCode, 0);
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", mupdf, out, "1"}).exitCode, 0);
    for (const std::string& png : {poppler + ".png", mupdf}) {
        SCOPED_TRACE(png);
        const QImage image(QString::fromStdString(png));
        ASSERT_FALSE(image.isNull());
        // The left edge at x = 100.5, halfway up; page rows run down from y = 792.
        const QColor edge = image.pixelColor(100, 792 - 150);
        EXPECT_TRUE(edge.red() > 200 && edge.green() < 100) << edge.name().toStdString();
        // The middle of the area stays white because the mark has an outline colour but no
        // interior colour.
        EXPECT_EQ(image.pixelColor(200, 792 - 150), QColor(Qt::white));
    }
}

TEST(AnnotationRedact, DrawnAsRedactedFillsItsAreas)
{
    BlankDocument file({"/Subtype/Redact/Rect[10 10 90 40]/QuadPoints[10 10 50 10 10 20 50 20 60 30 90 30 60 40 90 40]"
                        "/IC[0 0 1]"});
    ASSERT_TRUE(file.page);
    auto mark = std::dynamic_pointer_cast<TPDFRedactAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(mark);
    // Must be set before drawing, as it selects the redacted look with the /IC fill.
    mark->setDrawRedactionsAsRedacted(true);
    Canvas canvas;
    drawChecked(*mark, canvas);
    const QColor blue(0, 0, 255);
    // (30, 15) lies in the first area and (75, 35) in the second. The white point below, (55, 25),
    // is inside /Rect but in neither, so filling the whole rectangle would fail.
    EXPECT_TRUE(near(canvas.at({30, 15}), blue));
    EXPECT_TRUE(near(canvas.at({75, 35}), blue));
    // Between the areas nothing is drawn.
    EXPECT_TRUE(near(canvas.at({55, 25}), Qt::white));
}

// Applying a mark removes the text under it from the page, the page's text and the saved file;
// the words beside it stay. A mark with no engine annotation applies nothing.
TEST(AnnotationRedact, ApplyingAMarkRemovesWhatItCovers)
{
    orlo::test::FixtureFolder folder;
    const auto file = folder.makePdfFromPages(
        "words.pdf", {"%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n"
                      "BT /F1 24 Tf 72 700 Td (Secret) Tj ET\nBT /F1 24 Tf 72 600 Td (Public) Tj ET\n"});
    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_TRUE(document);
    auto page = document->pageAtIndex(0);
    // Without this the later check that the word is gone would also pass on a page whose text
    // could not be read.
    ASSERT_TRUE(page->string().value_or("").contains("Secret"));
    auto mark = std::make_shared<TPDFRedactAnnotation>();
    ASSERT_TRUE(mark->initWithDocument(document));
    page->addAnnotation(mark);
    // The area spans y from 690 to 735 and so encloses the word on the baseline at 700, while the
    // one at 600 lies well below. The upper corners come first here, the reverse of kTwoAreas.
    mark->setQuadrilateralPoints({{60, 735}, {220, 735}, {60, 690}, {220, 690}});
    EXPECT_TRUE(mark->applyRedaction());
    const QString left = page->string().value_or("");
    EXPECT_FALSE(left.contains("Secret")) << left.toStdString();
    EXPECT_TRUE(left.contains("Public"));
    const auto saved = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    // A separate reader extracts the text from the saved file, so a word that was merely covered
    // up would still be found.
    const std::string text = orlo::test::runTool({"pdftotext", saved.string(), "-"}).output;
    EXPECT_EQ(text.find("Secret"), std::string::npos);
    EXPECT_NE(text.find("Public"), std::string::npos);

    EXPECT_FALSE(TPDFRedactAnnotation().applyRedaction());
}
