// What each kind's setters write into the file, read back by qpdf, drawn by other readers and
// read again by a new wrap; measurements; sounds.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFMeasureConstants.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/measures/MeasureInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// Compares a JSON array with the expected numbers within 0.001, enough slack for coordinates that
// went through single precision or decimal text. A missing key or a value that is no array
// converts to an empty array, so it fails on the size. ASSERT_EQ leaves only this helper; the
// calling test goes on.
void expectNumbers(const QJsonValue& value, const std::vector<double>& expected, const char* what)
{
    // Every array goes through the same two checks, so the label is what tells in a failure
    // message which entry was wrong.
    SCOPED_TRACE(what);
    const QJsonArray a = value.toArray();
    ASSERT_EQ(size_t(a.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(a.at(qsizetype(i)).toDouble(), expected[i], 1e-3) << i;
}

// Whether a rendering of the saved page shows anything but white inside the rectangle (page
// space) at 72 dpi.
bool paintedIn(const QImage& page, const QRectF& r)
{
    // Page space counts y upwards and the image counts rows downwards, so the rows come from the
    // page height of 792. At 72 dpi a point is a pixel: for QRectF(50, 700, 20, 20) the bottom is
    // 720 and the top 700, which gives rows 72 to 91 and columns 50 to 69. A single pixel with a
    // lightness under 200 of 255 is enough; faint edge smoothing does not count as paint.
    for (int x = int(r.left()); x < int(r.right()); ++x)
        for (int y = int(792 - r.bottom()); y < int(792 - r.top()); ++y)
            if (QColor(page.pixel(x, y)).lightness() < 200)
                return true;
    // An empty rectangle ends here too, since neither loop runs. The rectangle must lie inside the
    // image, because pixel() needs valid coordinates.
    return false;
}

}  // namespace

// Sets up five annotations on one page, saves once, then checks the same facts twice: in the
// dictionaries of the saved file and through new objects made by rereading it. Both lists are
// indexed by the order of addition: note, underline, highlight, web link, jump link. An annotation
// added in between shifts all later indices.
TEST(AnnotationKinds, NotesLinksAndMarkupsAsSaved)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto note = std::make_shared<TPDFTextAnnotation>();
    ASSERT_TRUE(note->initWithDocument(file.document));
    EXPECT_FALSE(note->isDrawAppearanceStream());
    note->setBounds(QRectF(100, 600, 20, 20));
    note->setColor(QColor(255, 0, 0));
    file.page->addAnnotation(note);
    // The icon is set once the note is on the page. The setter must therefore reach the saved
    // annotation by itself, which the /Name check below confirms.
    note->setIconType(TPDFTextAnnotationIconNewParagraph);
    EXPECT_EQ(note->iconType(), TPDFTextAnnotationIconNewParagraph);
    note->setIconType(12);  // no name is written for a kind outside the table
    EXPECT_EQ(note->iconType(), TPDFTextAnnotationIconNewParagraph);

    auto underline = std::make_shared<TPDFMarkupAnnotation>();
    ASSERT_TRUE(underline->initWithDocument(file.document, TPDFMarkupTypeUnderline));
    // A new markup takes its colour by kind, and its opacity, from the shared configuration. The
    // expectations read the same configuration rather than fixed values, so changed defaults do
    // not break them.
    EXPECT_EQ(underline->color(), TPDFKitConfig::sharedInstance().underlineAnnotationColor());
    EXPECT_NEAR(underline->opacity(), TPDFKitConfig::sharedInstance().markupAnnotationOpacity(), 1e-6);
    file.page->addAnnotation(underline);
    // Two lines of text: the rectangle is the box round all eight points.
    const QList<QPointF> quads = {{100, 520}, {300, 520}, {100, 500}, {300, 500},
                                  {100, 490}, {250, 490}, {100, 470}, {250, 470}};
    // Each group of four runs upper left, upper right, lower left, lower right. The second line is
    // shorter, so the box takes x from 100 to 300 from the first line and y from 470 to 520 from
    // both, which is the /Rect expected after saving.
    underline->setQuadrilateralPoints(quads);
    underline->setQuadrilateralPoints({});  // changes nothing
    underline->setMarkupText(QStringLiteral("marked words"));
    EXPECT_EQ(underline->markupType(), TPDFMarkupTypeUnderline);

    auto highlight = std::make_shared<TPDFMarkupAnnotation>();
    ASSERT_TRUE(highlight->initWithDocument(file.document));
    EXPECT_EQ(highlight->markupType(), TPDFMarkupTypeHighlight);
    EXPECT_EQ(highlight->color(), TPDFKitConfig::sharedInstance().highlightAnnotationColor());
    EXPECT_EQ(highlight->markupText(), QString());
    file.page->addAnnotation(highlight);
    highlight->setQuadrilateralPoints({{100, 420}, {300, 420}, {100, 400}, {300, 400}});

    auto web = std::make_shared<TPDFLinkAnnotation>();
    ASSERT_TRUE(web->initWithDocument(file.document));
    EXPECT_EQ(web->borderWidth(), 0);
    web->setBounds(QRectF(100, 300, 100, 20));
    file.page->addAnnotation(web);
    // Gives the link a destination first, so that setting the address afterwards has something to
    // replace.
    web->setDestination(std::make_shared<TPDFDestination>(file.document, 0));
    // The earlier calls may already have marked the document. The flag is cleared so that the next
    // check can only be met by setURL itself.
    file.document->setIsNewModified(false);
    web->setURL(QStringLiteral("https://example.org/a?b=1"));
    EXPECT_TRUE(file.document->isNewModified());
    EXPECT_EQ(web->URL(), QStringLiteral("https://example.org/a?b=1"));
    EXPECT_FALSE(web->destination()) << "an address replaces the destination";

    auto jump = std::make_shared<TPDFLinkAnnotation>();
    ASSERT_TRUE(jump->initWithDocument(file.document));
    jump->setBounds(QRectF(100, 250, 100, 20));
    file.page->addAnnotation(jump);
    // The reverse order of the link above: address first, destination second. Whichever is set
    // last wins, and the file then holds only one of /A and /Dest.
    jump->setURL(QStringLiteral("https://example.org/"));
    jump->setDestination(std::make_shared<TPDFDestination>(file.document, 0));
    EXPECT_FALSE(jump->URL()) << "a destination replaces the address";
    file.document->setIsNewModified(false);
    jump->setURL(std::nullopt);  // clears no destination, and still marks the document
    EXPECT_TRUE(file.document->isNewModified());
    // The destination must have survived the cleared address, or the /Dest check on the saved file
    // would have nothing to find.
    ASSERT_TRUE(jump->destination());

    const auto annots = file.save();
    // Stops the test if the count differs, because the lines below index the list directly.
    ASSERT_EQ(annots.size(), 5u);
    const QJsonObject& n = annots[0].dict;
    EXPECT_EQ(n.value("/Subtype").toString(), "/Text");
    EXPECT_EQ(n.value("/Name").toString(), "/NewParagraph");
    const QJsonObject& u = annots[1].dict;
    EXPECT_EQ(u.value("/Subtype").toString(), "/Underline");
    // The points are written in the order they were given, and the empty list passed later has not
    // erased them.
    expectNumbers(u.value("/QuadPoints"), {100, 520, 300, 520, 100, 500, 300, 500, 100, 490, 250, 490, 100, 470, 250, 470}, "quad points");
    expectNumbers(u.value("/Rect"), {100, 470, 300, 520}, "markup rectangle");
    EXPECT_EQ(annots[2].dict.value("/Subtype").toString(), "/Highlight");
    const QJsonObject& w = annots[3].dict;
    EXPECT_FALSE(w.contains("/Dest"));
    // The action may be stored in the annotation or as an object of its own. One lookup follows a
    // reference, the other reads a direct dictionary, and the one that does not apply adds an
    // empty string, so the sum is right in both cases. The "u:" in front is how qpdf's JSON marks
    // a text string.
    EXPECT_EQ(referredDict(file.folder.file("out.pdf"), w.value("/A")).value("/URI").toString().toStdString() +
                  w.value("/A").toObject().value("/URI").toString().toStdString(),
              "u:https://example.org/a?b=1");
    const QJsonObject& j = annots[4].dict;
    EXPECT_TRUE(j.contains("/Dest"));
    EXPECT_FALSE(j.contains("/A"));

    const auto again = file.reread();
    ASSERT_EQ(again.size(), 5u);
    auto noteAgain = std::dynamic_pointer_cast<TPDFTextAnnotation>(again[0]);
    ASSERT_TRUE(noteAgain);
    EXPECT_EQ(noteAgain->iconType(), TPDFTextAnnotationIconNewParagraph);
    auto underlineAgain = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(again[1]);
    ASSERT_TRUE(underlineAgain);
    // Compared without a tolerance: whole numbers like these come back from the file exactly.
    EXPECT_EQ(underlineAgain->quadrilateralPoints(), quads);
    EXPECT_EQ(underlineAgain->markupText(), QStringLiteral("marked words"));
    EXPECT_EQ(std::dynamic_pointer_cast<TPDFLinkAnnotation>(again[3])->URL(), QStringLiteral("https://example.org/a?b=1"));
    auto target = std::dynamic_pointer_cast<TPDFLinkAnnotation>(again[4])->destination();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->pageIndex(), 0);
}

// Starts from dictionaries written by hand, since the setters used elsewhere would not produce a
// markup without points or with a broken number of them.
TEST(AnnotationKinds, MarkupsWithoutPointsStayListedAndDrawTheirAppearance)
{
    // The first highlight has no /QuadPoints at all. The second has twelve numbers, which are six
    // points, or one and a half quadrilaterals.
    BlankDocument file({
        "/Subtype/Highlight/Rect[100 100 200 120]/C[1 1 0]",
        "/Subtype/Highlight/Rect[100 100 200 120]/QuadPoints[100 120 200 120 100 100 200 100 100 90 200 90]",
    });
    ASSERT_TRUE(file.page);
    ASSERT_EQ(file.page->annotations()->size(), 2u);
    auto bare = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->quadrilateralPoints());
    EXPECT_TRUE(bare->isDrawAppearanceStream()) << "other readers show it from its appearance";
    // It can be deleted like any other.
    file.page->removeAnnotation(bare);
    // The list closes up after the removal, so the second highlight is now found at index 0.
    EXPECT_EQ(file.page->annotations()->size(), 1u);
    auto six = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(six && six->quadrilateralPoints());
    // Of the six points the first four make a whole quadrilateral; the two left over are dropped
    // instead of being kept as half a shape.
    EXPECT_EQ(six->quadrilateralPoints()->size(), 4) << "whole quadrilaterals only";

    // A copy is a markup with the same points.
    auto copy = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(six->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->quadrilateralPoints(), six->quadrilateralPoints());
}

// Covers ink, square and circle in one document. The ink goes through three stages, strokes set,
// bounds stretched, file saved, and the numbers expected in the file are those after the stretch,
// not those first given to setPaths.
TEST(AnnotationKinds, InkStrokesRectanglesAndEllipsesAsSaved)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // The configuration is one shared object, so the pen type is kept here and put back right
    // after the ink is made. Otherwise the changed type would carry over into other tests in the
    // same process. The ink reads it in initWithDocument, so putting it back does not alter this
    // ink.
    const int64_t penType = config.freehandPenType;
    config.freehandPenType = 0;
    auto ink = std::make_shared<TPDFInkAnnotation>();
    ASSERT_TRUE(ink->initWithDocument(file.document));
    config.freehandPenType = penType;
    EXPECT_EQ(ink->inkType(), 2) << "pencil";
    // The configured opacity is a percentage, while the annotation holds a fraction from 0 to 1.
    EXPECT_NEAR(ink->opacity(), config.pencilOpcity() / 100, 1e-6);
    EXPECT_DOUBLE_EQ(ink->borderWidth(), config.pencilSize());
    // Set before the strokes, because the rectangle computed by setPaths depends on the width.
    ink->setBorderWidth(2);
    file.page->addAnnotation(ink);
    ink->setPaths({});  // nothing
    EXPECT_FALSE(ink->paths());
    // Empty strokes go; the rectangle is the points' box grown by half the border width.
    ink->setPaths({{{110, 610}, {130, 650}, {150, 630}}, {}, {{170, 620}}});
    ASSERT_TRUE(ink->paths());
    EXPECT_EQ(ink->paths()->size(), 2);
    // The points span x 110 to 170 and y 610 to 650. Half of the width 2 is 1 on each side, which
    // gives 109 to 171 and 609 to 651, or 62 by 42.
    expectRect(ink->bounds(), QRectF(109, 609, 62, 42), "ink box");
    // Kept from before the stretch, to show below that moving the strokes does not rebuild these
    // paths.
    const QList<QPainterPath> before = ink->bezierPaths();
    // Twice as wide: every x twice as far from the left edge; the rectangle as asked.
    ink->setBounds(QRectF(109, 609, 124, 42));
    expectRect(ink->bounds(), QRectF(109, 609, 124, 42), "ink bounds");
    // The width goes from 62 to 124, a factor of 2 about the left edge 109, so x 130 becomes 151.
    // The height stays 42, so y must not move.
    EXPECT_NEAR(ink->paths()->at(0).at(1).x(), 109 + 2 * (130 - 109), 1e-3);
    EXPECT_NEAR(ink->paths()->at(0).at(1).y(), 650, 1e-3);
    EXPECT_EQ(ink->bezierPaths(), before) << "the working paths stay as built";

    auto square = std::make_shared<TPDFSquareAnnotation>();
    ASSERT_TRUE(square->initWithDocument(file.document));
    EXPECT_EQ(square->borderEffect(), TPDFBorderEffect{});
    EXPECT_FALSE(square->interiorColor());
    square->setBounds(QRectF(300, 600, 100, 50));
    file.page->addAnnotation(square);
    square->setInteriorColor(QColor(255, 0, 0, 128));  // stored opaque, the opacity apart
    EXPECT_EQ(square->interiorColor(), QColor(255, 0, 0));
    square->setInteriorOpacity(0.5);
    // The first number is the intensity and the second the style: in the file they become /I 2 and
    // /S /C.
    EXPECT_TRUE(square->setBorderEffect(TPDFBorderEffect{2, 1}));

    auto circle = std::make_shared<TPDFCircleAnnotation>();
    ASSERT_TRUE(circle->initWithDocument(file.document));
    circle->setBounds(QRectF(300, 450, 100, 60));
    file.page->addAnnotation(circle);
    circle->setInteriorColor(QColor(0, 0, 255));
    // Neither number is taken over: the file ends up with the plain style and no intensity, so
    // values out of range fall back instead of being written.
    circle->setBorderEffect(TPDFBorderEffect{5, 7});  // intensity 0, style S
    auto cleared = std::make_shared<TPDFCircleAnnotation>();
    ASSERT_TRUE(cleared->initWithDocument(file.document));
    cleared->setBounds(QRectF(450, 450, 60, 60));
    file.page->addAnnotation(cleared);
    cleared->setInteriorColor(QColor(0, 255, 0));
    // An alpha of 1 out of 255 is about 0.4%. The fill set just before is what makes this a
    // removal and not merely a fill that was never there.
    cleared->setInteriorColor(QColor(0, 255, 0, 1));  // below 1%: removed
    EXPECT_FALSE(cleared->interiorColor());

    const auto annots = file.save();
    ASSERT_EQ(annots.size(), 4u);
    const QJsonObject& i = annots[0].dict;
    const QJsonArray strokes = i.value("/InkList").toArray();
    ASSERT_EQ(strokes.size(), 2);
    // The stretched strokes: 110, 130 and 150 lie 1, 21 and 41 from the edge at 109, and twice
    // those distances give 111, 151 and 191. The single point at 170 goes to 231 in the same way.
    // The empty stroke between them has left no entry.
    expectNumbers(strokes.at(0), {111, 610, 151, 650, 191, 630}, "first stroke");
    expectNumbers(strokes.at(1), {231, 620}, "second stroke");
    expectNumbers(i.value("/Rect"), {109, 609, 233, 651}, "ink rectangle");
    EXPECT_FALSE(i.contains("/SRect")) << "an ink never turns: no source rectangle to go stale";
    const QJsonObject& s = annots[1].dict;
    expectNumbers(s.value("/IC"), {1, 0, 0}, "square fill");
    // The fill's opacity goes into an entry of its own, apart from the colour, which is why /IC
    // stays a pure red although the colour was given with half alpha.
    EXPECT_NEAR(s.value("/ca").toDouble(), 0.5, 1e-6);
    EXPECT_EQ(s.value("/BE").toObject().value("/S").toString(), "/C");
    EXPECT_EQ(s.value("/BE").toObject().value("/I").toInt(), 2);
    const QJsonObject& c = annots[2].dict;
    expectNumbers(c.value("/IC"), {0, 0, 1}, "circle fill");
    EXPECT_EQ(c.value("/BE").toObject().value("/S").toString(), "/S");
    EXPECT_EQ(c.value("/BE").toObject().value("/I").toInt(), 0);
    EXPECT_FALSE(annots[3].dict.contains("/IC"));

    const auto again = file.reread();
    ASSERT_EQ(again.size(), 4u);
    auto inkAgain = std::dynamic_pointer_cast<TPDFInkAnnotation>(again[0]);
    ASSERT_TRUE(inkAgain && inkAgain->paths());
    // Read back, the strokes equal those the first object holds after the stretch, so the object
    // and the file have not drifted apart.
    EXPECT_EQ(*inkAgain->paths(), *ink->paths());
    EXPECT_EQ(inkAgain->inkType(), 2);
    auto squareAgain = std::dynamic_pointer_cast<TPDFSquareAnnotation>(again[1]);
    ASSERT_TRUE(squareAgain);
    EXPECT_EQ(squareAgain->interiorColor(), QColor(255, 0, 0));
    EXPECT_NEAR(squareAgain->interiorOpacity(), 0.5, 1e-6);
    // The extra parentheses are needed: without them the preprocessor would take the comma inside
    // the braces as a separator between macro arguments.
    EXPECT_EQ(squareAgain->borderEffect(), (TPDFBorderEffect{2, 1}));

    // Copies carry their strokes and fills.
    auto inkCopy = std::dynamic_pointer_cast<TPDFInkAnnotation>(inkAgain->copy());
    ASSERT_TRUE(inkCopy && inkCopy->paths());
    EXPECT_EQ(*inkCopy->paths(), *inkAgain->paths());
    auto squareCopy = std::dynamic_pointer_cast<TPDFSquareAnnotation>(squareAgain->copy());
    ASSERT_TRUE(squareCopy);
    EXPECT_EQ(squareCopy->interiorColor(), QColor(255, 0, 0));
    EXPECT_EQ(squareCopy->borderEffect(), (TPDFBorderEffect{2, 1}));
}

// Lines set their two end points one at a time, while polygons and polylines take a list of
// vertices. The saved list holds line, vertical line, polygon and polyline in that order; the
// vertical line is checked only on the live object.
TEST(AnnotationKinds, LinesAndPolygonsAsSaved)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // A precondition: the defaults expected below, no fill colour and a fill opacity of 0 for the
    // line, are those with this switch off.
    ASSERT_FALSE(config.drawFillColor);
    auto line = std::make_shared<TPDFLineAnnotation>();
    ASSERT_TRUE(line->initWithDocument(file.document));
    EXPECT_EQ(line->startPoint(), QPointF());
    EXPECT_EQ(line->interiorOpacity(), 0);
    EXPECT_FALSE(line->interiorColor());
    EXPECT_NEAR(line->fontSize(), config.typeWriteFontSize, 1e-6);
    file.page->addAnnotation(line);
    // On a line that has no points yet, the first call puts both ends on the same spot. The end
    // moves away only when setEndPoint is called.
    line->setStartPoint({10, 20});
    EXPECT_EQ(line->startPoint(), QPointF(10, 20));
    EXPECT_EQ(line->endPoint(), QPointF(10, 20));
    line->setEndPoint({30, 20});
    EXPECT_EQ(line->endPoint(), QPointF(30, 20));
    // The refreshed appearance takes the room its stroke needs: the rectangle holds the line
    // and its width.
    EXPECT_TRUE(line->bounds().contains(QRectF(10, 19, 20, 2)));
    line->setStartLineStyle(1);
    EXPECT_EQ(line->startLineStyle(), 1);
    EXPECT_EQ(line->endLineStyle(), 0);
    line->setStartLineStyle(12);  // refused by the engine
    EXPECT_EQ(line->startLineStyle(), 1);
    line->setInteriorColor(QColor(0, 255, 0, 128));
    EXPECT_EQ(line->interiorColor(), QColor(0, 255, 0));

    auto vertical = std::make_shared<TPDFLineAnnotation>();
    ASSERT_TRUE(vertical->initWithDocument(file.document));
    // Set before the line joins the page. With a width of 4 the stroke reaches 2 points to either
    // side of x 50, hence the 48 to 52 checked below.
    vertical->setBorderWidth(4);
    file.page->addAnnotation(vertical);
    vertical->setStartPoint({50, 10});
    vertical->setEndPoint({50, 90});
    EXPECT_TRUE(vertical->bounds().contains(QRectF(48, 10, 4, 80)));
    // A vertical line's points span no width at all. The ends must still read back exactly,
    // although the rectangle round them was widened for the stroke.
    EXPECT_EQ(vertical->startPoint(), QPointF(50, 10));
    EXPECT_EQ(vertical->endPoint(), QPointF(50, 90));

    auto polygon = std::make_shared<TPDFPolygonAnnotation>();
    ASSERT_TRUE(polygon->initWithDocument(file.document));
    EXPECT_EQ(polygon->interiorOpacity(), 1.0);
    EXPECT_FALSE(polygon->interiorColor());
    EXPECT_FALSE(polygon->polygonEncloseHandler());
    file.page->addAnnotation(polygon);
    // The rectangle set next is exactly the box round these vertices, so it does not scale them
    // and they are saved as given.
    polygon->setSavePoints(QList<QPointF>{{0, 0}, {100, 0}, {100, 50}});
    polygon->setBounds(QRectF(0, 0, 100, 50));
    // The alpha splits off from the colour: /IC gets pure red and /ca gets 0.4. On this object
    // interiorOpacity stays at 1, while a new object read from the file takes its value from /ca
    // and reports 0.4.
    polygon->setInteriorColor(QColor::fromRgbF(1, 0, 0, 0.4));
    EXPECT_EQ(polygon->interiorColor(), QColor(255, 0, 0));
    EXPECT_EQ(polygon->interiorOpacity(), 1.0) << "the fill transparency is written, the property kept";
    polygon->setBorderEffect(TPDFBorderEffect{2, 1});

    auto polyline = std::make_shared<TPDFPolylineAnnotation>();
    ASSERT_TRUE(polyline->initWithDocument(file.document));
    // A new polyline has a list that is present but empty, so the optional is checked before what
    // it holds.
    ASSERT_TRUE(polyline->savePoints());
    EXPECT_TRUE(polyline->savePoints()->isEmpty());
    file.page->addAnnotation(polyline);
    polyline->setSavePoints(QList<QPointF>{{200, 200}, {250, 260}, {300, 200}});

    const auto annots = file.save();
    ASSERT_EQ(annots.size(), 4u);
    const QJsonObject& l = annots[0].dict;
    expectNumbers(l.value("/L"), {10, 20, 30, 20}, "line points");
    // The start's ending comes first. Style 1 is written as /OpenArrow and the untouched end as
    // /None; the refused style 12 has left no trace.
    EXPECT_EQ(l.value("/LE").toArray(), QJsonArray({"/OpenArrow", "/None"}));
    expectNumbers(l.value("/IC"), {0, 1, 0}, "line fill");
    const QJsonObject& p = annots[2].dict;
    expectNumbers(p.value("/Vertices"), {0, 0, 100, 0, 100, 50}, "vertices");
    expectNumbers(p.value("/IC"), {1, 0, 0}, "polygon fill");
    EXPECT_NEAR(p.value("/ca").toDouble(), 0.4, 1e-3);
    EXPECT_EQ(p.value("/BE").toObject().value("/S").toString(), "/C");
    expectNumbers(annots[3].dict.value("/Vertices"), {200, 200, 250, 260, 300, 200}, "polyline vertices");

    const auto again = file.reread();
    ASSERT_EQ(again.size(), 4u);
    auto lineAgain = std::dynamic_pointer_cast<TPDFLineAnnotation>(again[0]);
    ASSERT_TRUE(lineAgain);
    EXPECT_EQ(lineAgain->startPoint(), QPointF(10, 20));
    EXPECT_EQ(lineAgain->startLineStyle(), 1);
    EXPECT_EQ(lineAgain->interiorColor(), QColor(0, 255, 0));
    auto polygonAgain = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(again[2]);
    ASSERT_TRUE(polygonAgain);
    EXPECT_EQ(polygonAgain->savePoints(), (QList<QPointF>{{0, 0}, {100, 0}, {100, 50}}));
    EXPECT_EQ(polygonAgain->borderEffect(), (TPDFBorderEffect{2, 1}));
    EXPECT_NEAR(polygonAgain->interiorOpacity(), 0.4, 1e-3);
    auto polygonCopy = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(polygonAgain->copy());
    ASSERT_TRUE(polygonCopy);
    EXPECT_EQ(polygonCopy->savePoints(), polygonAgain->savePoints());
    EXPECT_EQ(polygonCopy->interiorColor(), QColor(255, 0, 0));
    EXPECT_FALSE(polygonCopy->borderEffect()) << "the border effect is not copied";

    // Five numbers are two points.
    BlankDocument odd({"/Subtype/Polygon/Rect[0 0 10 10]/Vertices[0 0 10 0 10]"});
    auto five = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(odd.page->annotations()->at(0));
    ASSERT_TRUE(five && five->savePoints());
    EXPECT_EQ(five->savePoints()->size(), 2);
    // With appearance drawing off, neither polygons nor polylines draw anything.
    five->setIsDrawAppearanceStream(false);
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Draws straight onto a white image, so any mark would show as a change of colour.
    five->drawWithBox(0, &painter);
    painter.end();
    // Row 45 of 50 is five pixels above the lower edge, so this looks at the point (5, 5) counted
    // from the bottom left, inside the polygon's 10 by 10 rectangle.
    EXPECT_EQ(image.pixelColor(5, 45), QColor(Qt::white));
}

// Saves one annotation of each kind used here at well separated places, renders the file with two
// independent programs and looks for paint at each place. Finding paint proves that the file
// carries an appearance others can draw, in the right position; shape and colour are not judged.
TEST(AnnotationKinds, EverySavedKindIsDrawnAtItsPlaceByOtherReaders)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    // Pairs an annotation with the area of the page, in page space, where paint must be found. The
    // annotation itself is kept only to name its type when the check fails.
    struct Placed {
        std::shared_ptr<TPDFAnnotation> annotation;
        QRectF where;
    };
    std::vector<Placed> placed;
    auto note = std::make_shared<TPDFTextAnnotation>();
    note->initWithDocument(file.document);
    note->setBounds(QRectF(50, 700, 20, 20));
    note->setColor(QColor(255, 0, 0));
    file.page->addAnnotation(note);
    placed.push_back({note, QRectF(50, 700, 20, 20)});
    auto highlight = std::make_shared<TPDFMarkupAnnotation>();
    highlight->initWithDocument(file.document, TPDFMarkupTypeHighlight);
    // Strong colours at full opacity keep the paint clear of the limit in paintedIn: pure blue has
    // a lightness of 127, well under 200.
    highlight->setColor(QColor(0, 0, 255));
    highlight->setOpacity(1);
    file.page->addAnnotation(highlight);
    highlight->setQuadrilateralPoints({{150, 720}, {250, 720}, {150, 700}, {250, 700}});
    placed.push_back({highlight, QRectF(150, 700, 100, 20)});
    auto ink = std::make_shared<TPDFInkAnnotation>();
    ink->initWithDocument(file.document);
    ink->setColor(QColor(0, 0, 0));
    ink->setOpacity(1);
    file.page->addAnnotation(ink);
    ink->setPaths({{{300, 700}, {340, 720}, {380, 700}}});
    // The searched area reaches 5 points above and below the strokes' own range of 700 to 720, to
    // leave room for the width of the stroke.
    placed.push_back({ink, QRectF(300, 695, 80, 30)});
    auto square = std::make_shared<TPDFSquareAnnotation>();
    square->initWithDocument(file.document);
    square->setBounds(QRectF(50, 550, 100, 80));
    square->setColor(QColor(0, 0, 0));
    file.page->addAnnotation(square);
    placed.push_back({square, QRectF(50, 550, 100, 80)});
    auto circle = std::make_shared<TPDFCircleAnnotation>();
    circle->initWithDocument(file.document);
    circle->setBounds(QRectF(200, 550, 100, 80));
    circle->setColor(QColor(0, 0, 0));
    file.page->addAnnotation(circle);
    circle->setBorderEffect(TPDFBorderEffect{1, 1});
    // Larger than the circle's bounds by 10 on every side, so paint from the border effect still
    // counts if it falls just outside them.
    placed.push_back({circle, QRectF(190, 540, 120, 100)});
    auto line = std::make_shared<TPDFLineAnnotation>();
    line->initWithDocument(file.document);
    line->setColor(QColor(0, 0, 0));
    file.page->addAnnotation(line);
    line->setStartPoint({350, 560});
    line->setEndPoint({500, 620});
    line->setEndLineStyle(2);
    placed.push_back({line, QRectF(350, 555, 150, 70)});
    auto polygon = std::make_shared<TPDFPolygonAnnotation>();
    polygon->initWithDocument(file.document);
    polygon->setColor(QColor(0, 0, 0));
    polygon->setOpacity(1);
    file.page->addAnnotation(polygon);
    polygon->setSavePoints(QList<QPointF>{{50, 400}, {150, 400}, {100, 480}});
    polygon->setBounds(QRectF(50, 400, 100, 80));
    placed.push_back({polygon, QRectF(45, 395, 110, 90)});
    auto link = std::make_shared<TPDFLinkAnnotation>();
    link->initWithDocument(file.document);
    link->setBounds(QRectF(200, 400, 100, 30));
    file.page->addAnnotation(link);
    // The link goes into the file but not into the list of places: a new link has a border width
    // of 0, so no paint is expected of it.
    link->setURL(QStringLiteral("https://example.org/"));

    file.save();
    const auto out = file.folder.file("out.pdf");
    const auto mupng = file.folder.file("mutool.png");
    // Both programs must be installed, or the test stops here. The resolution of 72 makes one
    // pixel one point, which the coordinates in paintedIn depend on.
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", mupng.string(), out.string()}).exitCode, 0);
    // With -singlefile the program adds the .png to the given name itself and no page number, so
    // the result is the poppler.png opened below.
    ASSERT_EQ(orlo::test::runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(),
                                   file.folder.file("poppler").string()})
                  .exitCode,
              0);
    for (const auto& rendered : {mupng, file.folder.file("poppler.png")}) {
        SCOPED_TRACE(rendered.filename().string());
        const QImage page(kittest::qpath(rendered));
        // A failed load gives a null image of size 0 by 0 and stops here as well, before pixels
        // are read from it.
        ASSERT_EQ(page.size(), QSize(612, 792));
        for (const Placed& p : placed)
            EXPECT_TRUE(paintedIn(page, p.where)) << p.annotation->type().toStdString();
        // This area lies below all the annotations, the lowest of which start at y 400. It also
        // catches a drawing turned upside down: the line's upper end at (500, 620) would then land
        // near y 172, inside this area.
        EXPECT_FALSE(paintedIn(page, QRectF(400, 100, 100, 100))) << "nothing elsewhere";
    }
}

// Pins down plain values: the unit table, the defaults of the measure records and the conversion
// to and from the engine's record. Files and texts depend on these numbers, so a changed one
// should be noticed here first.
TEST(AnnotationKinds, MeasureRecordsAndTheUnitTable)
{
    const TPDFMeasureConstants& units = TPDFMeasureConstants::sharedInstance();
    EXPECT_EQ(&units, &TPDFMeasureConstants::sharedInstance());
    // Each factor is how many of the unit one point makes: 72 points times 0.0138888 are 1 inch.
    const struct {
        QString name;
        double factor;
        QString expected;
        double value;
    } table[] = {
        {units.tpdfPt, units.ptPt, "pt", 1.0},
        {units.tpdfIn, units.ptIn, "in", 0.013888888888888888},
        {units.tpdfMm, units.ptMm, "mm", 0.35277777777777775},
        {units.tpdfCm, units.ptCm, "cm", 0.0352778},
        {units.tpdfM, units.ptM, "m", 0.00035277777777777776},
        {units.tpdfKm, units.ptKm, "km", 3.527777777777778e-07},
        {units.tpdfFt, units.ptFt, "ft", 0.001157407361111111},
        {units.tpdfYd, units.ptYd, "yd", 0.00038580249999999993},
        {units.tpdfMi, units.ptMi, "mi", 2.1916666666666668e-07},
    };
    for (const auto& u : table) {
        EXPECT_EQ(u.name, u.expected);
        // No tolerance on purpose. The centimetre factor, for one, is the rounded 0.0352778 and
        // not a tenth of the millimetre factor, and a more exact value would count as a change.
        EXPECT_EQ(u.factor, u.value) << u.expected.toStdString();  // exactly the table's doubles
    }
    // The precision is a power of ten, not a number of digits: no decimals are 1, four decimals
    // are 10000, and the 100 of a new record means two.
    EXPECT_EQ(units.precisionValueZero, 1);
    EXPECT_EQ(units.precisionValueFour, 10000);

    // The defaults form a scale of 1 cm to 1 cm, so a record that nobody touched measures the page
    // at its real size.
    const TPDFMeasureInfo record;
    EXPECT_EQ(record.factor, 0.0352778);
    EXPECT_EQ(record.unit, "cm");
    EXPECT_EQ(record.decimalSymbol, ".");
    EXPECT_EQ(record.thousandSymbol, "");
    EXPECT_EQ(record.display, "D");
    EXPECT_EQ(record.precision, 100);
    EXPECT_EQ(record.unitPrefix, " ");
    EXPECT_EQ(record.unitSuffix, "");
    EXPECT_EQ(record.unitPosition, "S");
    EXPECT_EQ(record.rulerBase, 1.0);
    EXPECT_EQ(record.rulerBaseUnit, "cm");
    EXPECT_EQ(record.rulerTranslate, 1.0);
    EXPECT_EQ(record.rulerTranslateUnit, "cm");
    EXPECT_FALSE(record.formatValue);
    EXPECT_EQ(record.captionType, 0);
    const TPDFAreaMeasureInfo area;
    // The area record starts with a caption type of its own, while the perimeter record keeps the
    // 0 of the plain one.
    EXPECT_EQ(area.captionType, 3);
    EXPECT_EQ(area.mesureType(), 2);
    const TPDFPerimeterMeasureInfo perimeter;
    EXPECT_EQ(perimeter.captionType, 0);
    EXPECT_EQ(perimeter.mesureType(), 1);
    const TPDFDistanceMeasureInfo distance;
    EXPECT_EQ(distance.leadLength, 0);
    EXPECT_EQ(distance.leadOffset, 0);
    EXPECT_EQ(distance.leadExtentsion, 0);
    EXPECT_EQ(distance.mesureType(), 0);

    // factor, unit and unit position never reach the engine; a ruler base goes in single
    // precision.
    TPDFDistanceMeasureInfo a, b;
    b.factor = 7;
    b.unit = "mi";
    b.unitPosition = "P";
    a.rulerBase = b.rulerBase = 0.1;
    // The two records differ only in the three fields set on b, so equal engine records show that
    // these fields are not passed on.
    const MeasureInfo ea = a.engineRecord(2), eb = b.engineRecord(2);
    EXPECT_EQ(ea.factor, eb.factor);
    EXPECT_EQ(ea.unit, eb.unit);
    EXPECT_EQ(ea.unitPosition, eb.unitPosition);
    EXPECT_EQ(ea.rulerBase, 0.1f);
    TPDFDistanceMeasureInfo back;
    back.takeEngineRecord(ea);
    // 0.1 has no exact binary form, and its single precision value is about 0.1000000015. Widening
    // it again does not restore the double 0.1, so a comparison with 0.1 would fail here.
    EXPECT_EQ(back.rulerBase, double(0.1f));
}

// Measures lines and squares, copies them, and follows the records into the file and back. The
// record handed to setMeasureInfo is both input and output: the annotation keeps that same object
// and writes the measured text into it.
TEST(AnnotationKinds, MeasuredLinesAndPolygons)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto line = std::make_shared<TPDFLineAnnotation>();
    ASSERT_TRUE(line->initWithDocument(file.document));
    // Not on a page yet: nothing happens.
    auto early = std::make_shared<TPDFDistanceMeasureInfo>();
    line->setMeasureInfo(early);
    EXPECT_FALSE(line->measureInfo());
    file.page->addAnnotation(line);
    line->setStartPoint({100, 100});
    line->setEndPoint({200, 100});
    // 100 points are 3.52778 cm on the page; 2 cm stand for 5 m: 8.82 m.
    auto scale = std::make_shared<TPDFDistanceMeasureInfo>();
    scale->rulerBase = 2;
    scale->rulerBaseUnit = "cm";
    scale->rulerTranslate = 5;
    scale->rulerTranslateUnit = "m";
    scale->leadLength = 12;
    scale->leadOffset = 3;
    scale->leadExtentsion = 4;
    // Needs both end points in place, since the text is computed from the line's length: 100 times
    // 0.0352778 is 3.52778, times 5 and divided by 2 is 8.819, shown with two decimals.
    line->setMeasureInfo(scale);
    EXPECT_TRUE(line->isMeasure());
    EXPECT_EQ(line->measureInfo(), scale);
    ASSERT_TRUE(scale->formatValue);
    EXPECT_EQ(scale->formatValue, line->measureFormatValue());
    EXPECT_TRUE(scale->formatValue->contains(QStringLiteral("8.82 m"))) << scale->formatValue->toStdString();
    // A ruler base of 0 leaves the scale in force.
    auto zero = std::make_shared<TPDFDistanceMeasureInfo>(*scale);
    // A scale divides by the ruler base, so 0 gives no usable one. The copied record keeps the
    // other values, and the text must still come out as before.
    zero->rulerBase = 0;
    line->setMeasureInfo(zero);
    EXPECT_TRUE(line->measureFormatValue()->contains(QStringLiteral("8.82 m")));

    // Caption types 1 and 3 reach the file as they are, while 7, which is none of the known ones,
    // is written as 0.
    const struct {
        int64_t captionType;
        int engineType;
    } captions[] = {{1, 1}, {3, 3}, {7, 0}};
    std::vector<std::shared_ptr<TPDFPolygonAnnotation>> polygons;
    for (const auto& c : captions) {
        auto polygon = std::make_shared<TPDFPolygonAnnotation>();
        ASSERT_TRUE(polygon->initWithDocument(file.document));
        file.page->addAnnotation(polygon);
        auto record = std::make_shared<TPDFAreaMeasureInfo>();
        // The record is set too early on purpose. The same object is used again once the vertices
        // are there, so the refused call must not have spoiled it.
        polygon->setMeasureInfo(record);  // no vertices yet: nothing
        EXPECT_FALSE(polygon->measureInfo());
        polygon->setSavePoints(QList<QPointF>{{300, 300}, {400, 300}, {400, 400}, {300, 400}});
        record->captionType = c.captionType;
        polygon->setMeasureInfo(record);
        EXPECT_EQ(polygon->measureInfo(), record);
        polygons.push_back(polygon);
    }
    // 10000 square points are 12.45 square centimetres.
    EXPECT_TRUE(polygons[0]->measureInfo()->formatValue->contains(QStringLiteral("12.45 sq cm")))
        << polygons[0]->measureInfo()->formatValue->toStdString();

    // A copy gets a record of its own with the same values; measuring the copy leaves the
    // source's text alone.
    auto copy = std::dynamic_pointer_cast<TPDFLineAnnotation>(line->copy());
    ASSERT_TRUE(copy && copy->measureInfo());
    EXPECT_NE(copy->measureInfo(), line->measureInfo());
    EXPECT_EQ(copy->measureInfo()->rulerTranslateUnit, "m");
    EXPECT_EQ(copy->measureInfo()->leadLength, 12);
    file.page->addAnnotation(copy);
    // The copy becomes 200 points long, so its text must double to 17.64 m. Its own record is then
    // set again to have the text measured anew; if the two lines shared a record, the source's
    // 8.82 m would be overwritten.
    copy->setEndPoint({300, 100});
    copy->setMeasureInfo(copy->measureInfo());
    EXPECT_TRUE(copy->measureInfo()->formatValue->contains(QStringLiteral("17.64 m")))
        << copy->measureInfo()->formatValue->toStdString();
    EXPECT_TRUE(line->measureInfo()->formatValue->contains(QStringLiteral("8.82 m")));
    auto polygonCopy = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(polygons[1]->copy());
    ASSERT_TRUE(polygonCopy && polygonCopy->measureInfo());
    EXPECT_NE(polygonCopy->measureInfo(), polygons[1]->measureInfo());

    const auto annots = file.save();
    // The line, three polygons and the copied line. The polygon's copy was never added to the
    // page, so it is not in the file.
    ASSERT_EQ(annots.size(), 5u);
    const QJsonObject& l = annots[0].dict;
    EXPECT_TRUE(l.contains("/Measure"));
    EXPECT_NEAR(l.value("/LL").toDouble(), 12, 1e-6);
    EXPECT_NEAR(l.value("/LLO").toDouble(), 3, 1e-6);
    EXPECT_NEAR(l.value("/LLE").toDouble(), 4, 1e-6);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The polygons follow the line in the list, so polygon i is found at index 1 + i and
        // belongs to row i of the captions table.
        EXPECT_TRUE(annots[1 + i].dict.contains("/Measure"));
        EXPECT_EQ(annots[1 + i].dict.value("/MeasurementTypes").toInt(), captions[i].engineType);
    }

    // Read from the file: the scale, format and leader values; caption type 0, 3 for polygons.
    const auto again = file.reread();
    ASSERT_EQ(again.size(), 5u);
    auto lineAgain = std::dynamic_pointer_cast<TPDFLineAnnotation>(again[0]);
    ASSERT_TRUE(lineAgain && lineAgain->measureInfo());
    EXPECT_EQ(lineAgain->measureInfo()->rulerBase, 2);
    EXPECT_EQ(lineAgain->measureInfo()->rulerTranslate, 5);
    EXPECT_EQ(lineAgain->measureInfo()->rulerTranslateUnit, "m");
    EXPECT_EQ(lineAgain->measureInfo()->precision, 100);
    EXPECT_NEAR(lineAgain->measureInfo()->leadLength, 12, 1e-6);
    EXPECT_NEAR(lineAgain->measureInfo()->leadOffset, 3, 1e-6);
    EXPECT_NEAR(lineAgain->measureInfo()->leadExtentsion, 4, 1e-6);
    EXPECT_EQ(lineAgain->measureInfo()->captionType, 0);
    // The text is a result of measuring, not part of what is read, so it stays unset until a
    // measure is set again.
    EXPECT_FALSE(lineAgain->measureInfo()->formatValue);
    auto polygonAgain = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(again[1]);
    ASSERT_TRUE(polygonAgain && polygonAgain->measureInfo());
    // This polygon was saved with caption type 1. The reread record has the area record's usual 3
    // instead, so the caption type does not survive a round trip.
    EXPECT_EQ(polygonAgain->measureInfo()->captionType, 3);
}

namespace {

// A PCM wave file: the format chunk, then the samples.
QByteArray waveFile(int channels, int rate, int bits, const QByteArray& samples)
{
    // Wave files store numbers with the lowest byte first: 8000 is 0x1F40 and becomes 40 1F. The
    // longer form is built from two halves, low half first.
    auto le16 = [](int v) { return QByteArray(1, char(v & 0xff)) + QByteArray(1, char((v >> 8) & 0xff)); };
    auto le32 = [&](int v) { return le16(v & 0xffff) + le16((v >> 16) & 0xffff); };
    // Sixteen bytes: format 1 for PCM, channels, rate, bytes per second, bytes per frame and bits
    // per sample. One channel at 8000 Hz with 16 bits makes 16000 bytes per second and 2 bytes per
    // frame.
    QByteArray fmt = le16(1) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) + le16(channels * bits / 8) + le16(bits);
    // The first size counts everything after itself: 4 for WAVE, 8 + 16 for the format chunk, 8 +
    // the samples for the data chunk. With 8000 bytes of samples that is 8036. No padding is
    // added, so the samples must have an even number of bytes.
    return "RIFF" + le32(4 + 8 + fmt.size() + 8 + samples.size()) + "WAVE" + "fmt " + le32(fmt.size()) + fmt + "data" +
           le32(samples.size()) + samples;
}

}  // namespace

// Builds a small wave file, embeds it, saves, and has a newly read annotation extract it again.
// The comparison is of whole files, so the header written on extraction must match the one from
// waveFile as well as the samples.
TEST(AnnotationKinds, SoundsAreEmbeddedAndExtractedUnchanged)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    QByteArray samples;
    for (int i = 0; i < 4000; ++i) {
        // The peak of 12000 fits well within a signed 16-bit sample, whose limit is 32767, so
        // nothing wraps when the value is split into its two bytes, low one first.
        const int v = int(12000 * std::sin(i * 0.05));
        samples += char(v & 0xff);
        samples += char((v >> 8) & 0xff);
    }
    const QByteArray wave = waveFile(1, 8000, 16, samples);
    file.folder.writeFile("tone.wav", wave.toStdString());

    auto sound = std::make_shared<TPDFSoundAnnotation>();
    ASSERT_TRUE(sound->initWithDocument(file.document));
    expectRect(sound->bounds(), QRectF(0, 0, 40, 40), "a new sound");
    // A path without a file is refused and reported by the return value; the valid path can still
    // be set afterwards on the same object.
    EXPECT_FALSE(sound->setMediaPath(qpath(file.folder.file("missing.wav"))));
    EXPECT_TRUE(sound->setMediaPath(qpath(file.folder.file("tone.wav"))));
    file.page->addAnnotation(sound);
    file.save();

    const auto again = file.reread();
    ASSERT_EQ(again.size(), 1u);
    auto soundAgain = std::dynamic_pointer_cast<TPDFSoundAnnotation>(again[0]);
    ASSERT_TRUE(soundAgain);
    // The first call does the extraction and returns where the file was put. The second one below
    // must return the same path rather than create another file.
    const auto path = soundAgain->mediaPath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith(QStringLiteral(".wav")));
    EXPECT_EQ(QFileInfo(*path).dir().dirName(), QStringLiteral("Media"));
    EXPECT_EQ(soundAgain->mediaPath(), path) << "extracted once";
    QFile extracted(*path);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), wave) << "the same format and samples";
    // Closed before it is removed, as some platforms refuse to delete an open file.
    extracted.close();
    QFile::remove(*path);

    // A new movie (subtype 19) has no media.
    auto movie = std::make_shared<TPDFMovieAnnotation>();
    ASSERT_TRUE(movie->initWithDocument(file.document));
    EXPECT_EQ(movie->annotation()->GetType(), VTQ_ANNOTATION_MOVIE);
    EXPECT_FALSE(movie->mediaPath());
    // Never given a document, so there is no annotation behind it. Both calls must answer with
    // failure or nothing, even though the file named here exists.
    TPDFSoundAnnotation unbound;
    EXPECT_FALSE(unbound.setMediaPath(qpath(file.folder.file("tone.wav"))));
    EXPECT_FALSE(unbound.mediaPath());
}

// Follows the working paths, which are kept relative to the rectangle, as they are built from
// strokes, edited, and turned back into strokes in page space. Editing them changes nothing in the
// strokes until updateAppearanceInkWithIsAdd is called.
TEST(AnnotationKinds, InkPathsEditedAndTurnedBackIntoStrokes)
{
    BlankDocument file({"/Subtype/Ink/Rect[99 99 201 151]/InkList[[100 100 150 150 200 100]]/BS<</W 2>>/C[1 0 0]"});
    auto ink = std::dynamic_pointer_cast<TPDFInkAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(ink && ink->paths());
    // Relative to the rectangle's origin.
    const QList<QPainterPath> built = ink->bezierPaths();
    ASSERT_EQ(built.size(), 1);
    // The rectangle starts at (99, 99), one point outside the strokes for half the width of 2, so
    // (100, 100) becomes (1, 1) and (150, 150) becomes (51, 51).
    EXPECT_EQ(built[0].elementAt(0), QPointF(1, 1));
    EXPECT_EQ(built[0].elementAt(1), QPointF(51, 51));

    // The point texts read back to the same points.
    QPainterPath curve;
    curve.moveTo(0.1, 0.2);
    // A value with a tiny fraction, which a short number format would round away to 10.
    curve.lineTo(10.000000001, 20.5);
    const QStringList texts = TPDFInkAnnotation::getAllSignCirclePointWithPath(curve);
    ASSERT_EQ(texts.size(), 2);
    // Seventeen significant digits are enough to give back any double exactly, which is why 0.1
    // appears with its trailing 1.
    EXPECT_EQ(texts[0], QStringLiteral("{0.10000000000000001, 0.20000000000000001}"));
    EXPECT_TRUE(TPDFInkAnnotation::getAllSignCirclePointWithPath(QPainterPath()).isEmpty());

    // Replacing: exactly the two paths, shifted back by the origin.
    QPainterPath second;
    second.moveTo(10, 10);
    second.lineTo(20, 30);
    ink->addBezierPath(second);
    // An absent path is ignored: the count below is 2, the path built from the file and the one
    // just added.
    ink->addBezierPath(std::nullopt);
    EXPECT_EQ(ink->bezierPaths().size(), 2);
    // With false the strokes are replaced by the working paths. The origin is added back, so (20,
    // 30) in the second path becomes (119, 129) on the page.
    ink->updateAppearanceInkWithIsAdd(false);
    ASSERT_EQ(ink->paths()->size(), 2);
    EXPECT_EQ(ink->paths()->at(1).at(1), QPointF(20 + 99, 30 + 99));
    // Appending: the present strokes stay.
    ink->setBezierPaths({second});
    // Only one working path is left, and with true it is added to the two strokes already there,
    // which makes three.
    ink->updateAppearanceInkWithIsAdd(true);
    EXPECT_EQ(ink->paths()->size(), 3);
    // The path is found by its value: the list holds a copy, and an equal path is enough to remove
    // it.
    ink->removeBezierPath(second);
    EXPECT_TRUE(ink->bezierPaths().isEmpty());
    ink->updateAppearanceInkWithIsAdd(true);  // nothing to turn back: the strokes stay
    EXPECT_EQ(ink->paths()->size(), 3);

    // The path copied element by element.
    QPainterPath cubic;
    cubic.moveTo(1, 2);
    cubic.lineTo(3, 4);
    // A curve takes three elements, its two control points and its end. Closing adds a line back
    // to (1, 2), because the path stands at (9, 10), so there are six elements in all.
    cubic.cubicTo(5, 6, 7, 8, 9, 10);
    cubic.closeSubpath();
    const QPainterPath copied = CGPathCreateWithNSBezierPath(cubic);
    ASSERT_EQ(copied.elementCount(), cubic.elementCount());
    for (int i = 0; i < cubic.elementCount(); ++i) {
        // The type matters as much as the point: a curve's second and third elements are marked as
        // its data, and a copy made of plain lines could have the same points.
        EXPECT_EQ(copied.elementAt(i).type, cubic.elementAt(i).type) << i;
        EXPECT_EQ(QPointF(copied.elementAt(i)), QPointF(cubic.elementAt(i))) << i;
    }
    EXPECT_EQ(CGPathCreateWithNSBezierPath(QPainterPath()).elementCount(), 0);
}
