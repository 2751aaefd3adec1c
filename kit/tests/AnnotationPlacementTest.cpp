/*
 * Checks where annotations answer to a point, how they turn when added to a page, and what push
 * buttons and signature fields carry. Most tests write a small PDF, open it through TPDFDocument,
 * and act on the annotations of a page. The tests on turning and on signature fields then save the
 * result and look at the saved file, so that state held just in memory cannot pass. Annotations
 * made from scratch need an engine annotation first, which is built in a synchronous task on the
 * shared queue manager and handed over with initWithAnnotation.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFAnnotationGeometry.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QImage>

#include <gtest/gtest.h>

#include <typeinfo>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using kittest::pagesFile;
using kittest::qpath;
using kittest::expectRect;

namespace {

// Returns the first annotation in page order that is a T, or null when there is none. A page
// without a list counts as empty. value_or hands back a vector of its own, which the loop keeps
// alive while it runs.
template <typename T>
std::shared_ptr<T> findFirst(TPDFPage& page)
{
    for (const auto& annotation : page.annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        if (auto found = std::dynamic_pointer_cast<T>(annotation))
            return found;
    return nullptr;
}

// Gives qpdf's description of the form as raw JSON text. The callers search it for substrings, so
// they depend on how qpdf spaces keys and values.
std::string acroFormJson(const std::filesystem::path& file)
{
    return runTool({"qpdf", "--json", "--json-key=acroform", file.string()}).output;
}

// One page with a signature field that the catalog's form does not list.
std::filesystem::path unlistedSignatureFile(const FixtureFolder& folder, const std::string& name)
{
    // The annotation dictionaries are numbered from 100 in the order given, which is how /Annots
    // can name them here and in the other fixtures.
    return pagesFile(folder, name, {"/MediaBox[0 0 612 792]/Annots[100 0 R]"},
                     {"<</Type/Annot/Subtype/Widget/FT/Sig/T(approval)/Rect[100 100 300 150]/F 4>>"});
}

}  // namespace

// The cases put the band's half width between 14.1 and 16 without fixing the exact limit. For the
// diagonal the distance is |x - y| / sqrt(2): (60, 40) gives 20 / 1.414 = 14.1, and (70, 30) gives
// 28.3. Points beyond an end miss even when they lie on the line's extension.
TEST(AnnotationPlacement, LineHitTestIsABandBesideTheSegment)
{
    struct Case {
        QPointF point, start, end;
        bool hit;
    };
    const Case cases[] = {
        {{50, 14}, {0, 0}, {100, 0}, true},
        {{50, 16}, {0, 0}, {100, 0}, false},
        {{50, -14}, {0, 0}, {100, 0}, true},
        {{-5, 0}, {0, 0}, {100, 0}, false},    // no caps past the ends
        {{105, 0}, {0, 0}, {100, 0}, false},
        {{14, 50}, {0, 0}, {0, 100}, true},
        {{16, 50}, {0, 0}, {0, 100}, false},
        {{60, 40}, {0, 0}, {100, 100}, true},  // 14.1 from the diagonal
        {{70, 30}, {0, 0}, {100, 100}, false}, // 28.3 from it
        {{0, 0}, {5, 5}, {5, 5}, false},       // a point is no line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(TPDFPage::lineContainsPoint(c.point, c.start, c.end), c.hit);
    }
}

// The icon rectangle comes from the highlight and not from the pop-up's own /Rect: it starts at x
// = 10, and 10 below the highlight's bottom edge, so 500 - 10 = 490.
TEST(AnnotationPlacement, LinesAndHighlightNotesAreHitWhereTheyShow)
{
    FixtureFolder folder;
    const std::string highlight = "<</Type/Annot/Subtype/Highlight/Rect[200 500 300 520]/QuadPoints[200 520 300 520 200 500 300 500]";
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "hits.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R 102 0 R 103 0 R]"},
        {"<</Type/Annot/Subtype/Line/Rect[100 100 300 300]/L[100 100 300 300]>>", highlight + "/Popup 102 0 R>>",
         "<</Type/Annot/Subtype/Popup/Rect[320 500 420 600]/Parent 101 0 R>>",
         "<</Type/Annot/Subtype/Underline/Rect[200 400 300 420]/Popup 102 0 R>>"})));
    auto page = document->pageAtIndex(0);
    // Four entries are in /Annots but the pop-up is not listed, so the underline moves up to index
    // 2.
    ASSERT_EQ(page->annotations()->size(), 3u);
    const auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(page->annotations()->at(0));
    const auto marked = page->annotations()->at(1);
    const auto underline = page->annotations()->at(2);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), QPointF(100, 100));
    EXPECT_EQ(line->endPoint(), QPointF(300, 300));
    EXPECT_TRUE(marked->popup());
    // 40 points wide, as high as the icon's aspect makes it.
    const QImage icon(QStringLiteral(":/kit/popup_note.png"));
    // A missing resource would have width 0 and turn the expected height below into NaN.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(marked->popupRect(), QRectF(10, 490, 40, 40.0 * icon.height() / icon.width()));

    EXPECT_EQ(page->annotationAtPoint(QPointF(200, 200)), line);
    // The distance to the diagonal is |120 - 280| / sqrt(2), about 113, far outside the band, so
    // the rectangle alone does not count as a hit.
    EXPECT_EQ(page->annotationAtPoint(QPointF(120, 280)), nullptr) << "inside the line's rectangle, far from the line";
    EXPECT_EQ(page->annotationAtPoint(QPointF(250, 510)), marked);
    EXPECT_EQ(page->annotationAtPoint(QPointF(20, 500)), marked) << "the highlight's note icon";
    // An underline's note icon does not answer for it.
    EXPECT_TRUE(underline->popup());
    // By the highlight's rule the underline's icon would start at (10, 390), which puts this point
    // inside it.
    EXPECT_EQ(page->annotationAtPoint(QPointF(20, 400)), nullptr);
}

// Adding an annotation sums the page's angle and its own and brings the result into one turn. The
// result is checked on the live object and again after saving and reopening.
TEST(AnnotationPlacement, AddedAnnotationsTurnWithTheirPage)
{
    struct Case {
        const char* name;
        VTQ_ANNOTATION_TYPE type;
        const char* pageRotation;
        QRectF rect;
        int64_t rotation;
        QRectF bounds;
        QRectF source;  // what the reopened file keeps
        int64_t turnBefore = 0;  // the annotation's own angle before it is added
    };
    // The sums are 360 + 90 = 450, reduced to 90, and -180 + 90 = -90, raised to 270. A 100 by 50
    // stamp about (50, 25) covers (25, -25, 50, 100) at 90 and at 270 alike. The empty source of
    // the square means that no source rectangle is read back for it.
    const Case cases[] = {
        // Stamps turn as a whole about their centre.
        {"stamp", VTQ_ANNOTATION_STAMP, "/Rotate 90", {0, 0, 100, 50}, 90, {25, -25, 50, 100}, {0, 0, 100, 50}},
        {"upright stamp", VTQ_ANNOTATION_STAMP, "", {0, 0, 100, 50}, 0, {0, 0, 100, 50}, {0, 0, 100, 50}},
        // Other kinds only record the angle.
        {"square", VTQ_ANNOTATION_SQUARE, "/Rotate 90", {300, 300, 100, 50}, 90, {300, 300, 100, 50}, {}},
        // Page and annotation angles add up to more than a turn, or below none.
        {"stamp past a whole turn", VTQ_ANNOTATION_STAMP, "/Rotate 90", {0, 0, 100, 50}, 90, {25, -25, 50, 100}, {0, 0, 100, 50}, 360},
        {"stamp turned back", VTQ_ANNOTATION_STAMP, "/Rotate 90", {0, 0, 100, 50}, 270, {25, -25, 50, 100}, {0, 0, 100, 50}, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(
            qpath(pagesFile(folder, "page.pdf", {std::string("/MediaBox[0 0 612 792]") + c.pageRotation})));
        auto page = document->pageAtIndex(0);
        // The two make_shared results have no common type, so one branch is converted to the base
        // pointer by hand.
        std::shared_ptr<TPDFAnnotation> annotation = c.type == VTQ_ANNOTATION_STAMP
                                                         ? std::shared_ptr<TPDFAnnotation>(std::make_shared<TPDFStampAnnotation>())
                                                         : std::make_shared<TPDFSquareAnnotation>();
        VTQPDFAnnotation* engine = nullptr;
        // The call waits for the task, so capturing locals by reference works and engine is set
        // before it is used below.
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            engine = new VTQPDFAnnotation(document->document(), c.type);
            // QRectF's top is the smaller y, which in page coordinates is the lower edge. The
            // values therefore go over in rising order, as 0, 0, 100, 50.
            engine->SetRect({float(c.rect.left()), float(c.rect.top()), float(c.rect.right()), float(c.rect.bottom())});
        });
        annotation->initWithAnnotation(engine);
        // The angle must be in place before the annotation is added, since adding is the step that
        // combines it with the page's.
        if (c.turnBefore)
            annotation->setAnnotationRotation(c.turnBefore);
        page->addAnnotation(annotation);
        EXPECT_EQ(annotation->annotationRotation(), c.rotation);
        expectRect(annotation->bounds(), c.bounds, "bounds");

        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        auto reopened = TPDFDocument::createWithURL(qpath(out));
        const auto again = reopened->pageAtIndex(0)->annotations()->at(0);
        EXPECT_EQ(again->annotationRotation(), c.rotation);
        expectRect(again->bounds(), c.bounds, "bounds read back");
        expectRect(again->saveSourceRect(), c.source, "source rectangle read back");
        // Even the upright stamp has its points after reopening, while the square has none at any
        // angle.
        EXPECT_EQ(again->saveRectRotationPoints().has_value(), c.type == VTQ_ANNOTATION_STAMP);
    }
}

// Turning to 30 and then to 90 ends at 90, not 120. This works because each turn starts from the
// source rectangle and not from the bounds, which at 30 degrees have already grown to about 112 by
// 93.
TEST(AnnotationPlacement, TurningIsToAnAbsoluteAngleAboutTheSourceCentre)
{
    // The helper lists the four corners first, counter-clockwise from the lower left, and then the
    // midpoints, starting at the bottom side. Sorting weaves them into one walk round the
    // rectangle.
    const auto upright = computeRotatedRectVerticesWithMidpointsAnnotation(QRectF(0, 0, 100, 50), 0, true);
    EXPECT_EQ(upright, (std::vector<QPointF>{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {50, 0}, {100, 25}, {50, 50}, {0, 25}}));
    EXPECT_EQ(sortPointsToFormRectangleAnnotation(upright),
              (std::vector<QPointF>{{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}}));

    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "page.pdf", {"/MediaBox[0 0 612 792]"})));
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    VTQPDFAnnotation* engine = nullptr;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        engine = new VTQPDFAnnotation(document->document(), VTQ_ANNOTATION_STAMP);
        engine->SetRect({0, 0, 100, 50});
    });
    stamp->initWithAnnotation(engine);
    stamp->updateAnnotationRotation(30);
    stamp->updateAnnotationRotation(90);
    EXPECT_EQ(stamp->annotationRotation(), 90);
    expectRect(stamp->bounds(), QRectF(25, -25, 50, 100), "bounds");
    expectRect(stamp->saveSourceRect(), QRectF(0, 0, 100, 50), "source");
    // A quarter turn takes an offset (x, y) to (-y, x), so the corner's (-50, -25) from the centre
    // becomes (25, -50).
    ASSERT_TRUE(stamp->saveRectRotationPoints());
    ASSERT_EQ(stamp->saveRectRotationPoints()->size(), 8u);
    // The lower-left corner turned a quarter counter-clockwise about (50, 25).
    EXPECT_NEAR(stamp->saveRectRotationPoints()->front().x(), 75, 1e-9);
    EXPECT_NEAR(stamp->saveRectRotationPoints()->front().y(), -25, 1e-9);
    // Going back to 0 must give the first rectangle again, which fails if any earlier turn has
    // altered the source.
    stamp->updateAnnotationRotation(0);
    expectRect(stamp->bounds(), QRectF(0, 0, 100, 50), "bounds back upright");
}

TEST(AnnotationPlacement, PushButtonsReadTheirActionsInTheirKind)
{
    FixtureFolder folder;
    // The /Ff value is what makes these widgets push buttons; the sixth widget below lacks it and
    // is the check box.
    const std::string push = "<</Type/Annot/Subtype/Widget/FT/Btn/Ff 65536/Rect[100 100 150 120]";
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "buttons.pdf",
        {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R 102 0 R 103 0 R 104 0 R 105 0 R]", "/MediaBox[0 0 612 792]"},
        {push + "/T(web)/A<</S/URI/URI(https://example.org/)>>>>", push + "/T(next)/A<</S/GoTo/D[11 0 R/Fit]>>>>",
         push + "/T(named)/A<</S/Named/N/NextPage>>>>", push + "/T(reset)/A<</S/ResetForm>>>>",
         push + "/T(idle)>>",
         "<</Type/Annot/Subtype/Widget/FT/Btn/T(check)/Rect[0 0 10 10]/A<</S/URI/URI(https://example.org/)>>>>"})));
    auto page = document->pageAtIndex(0);
    ASSERT_EQ(page->annotations()->size(), 6u);
    std::vector<std::shared_ptr<TPDFAction>> actions;
    for (const auto& annotation : *page->annotations()) {
        auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(annotation);
        ASSERT_TRUE(button);
        // Null actions are pushed too, so that the indices below match the order of /Annots.
        actions.push_back(button->action());
    }
    auto url = std::dynamic_pointer_cast<TPDFURLAction>(actions[0]);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->url(), QStringLiteral("https://example.org/"));
    auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(actions[1]);
    ASSERT_TRUE(goTo);
    EXPECT_EQ(goTo->document(), document) << "given the document to look the target up in";
    ASSERT_TRUE(goTo->destination());
    // The target 11 0 R is the second page's object, hence index 1.
    EXPECT_EQ(goTo->destination()->pageIndex(), 1);
    auto named = std::dynamic_pointer_cast<TPDFNamedAction>(actions[2]);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), TPDFNamedActionNextPage);
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFResetFormAction>(actions[3]));
    EXPECT_EQ(actions[4], nullptr) << "a button without action is still a button";
    EXPECT_EQ(actions[5], nullptr) << "a check box's action is not read";
}

TEST(AnnotationPlacement, SignatureFieldsPlacedOrImportedJoinTheForm)
{
    FixtureFolder folder;
    // Placed on a page: taken off and put back, it is listed in the new form.
    {
        auto document = TPDFDocument::createWithURL(qpath(unlistedSignatureFile(folder, "placed.pdf")));
        auto page = document->pageAtIndex(0);
        auto field = findFirst<TPDFSignatureWidgetAnnotation>(*page);
        ASSERT_TRUE(field);
        // The local pointer keeps the field alive while it is off the page. Putting it back is the
        // step that must enter it in the form.
        page->removeAnnotation(field);
        page->addAnnotation(field);
        ASSERT_EQ(page->annotations()->size(), 1u);
        const auto out = folder.file("placed-out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        const std::string form = acroFormJson(out);
        EXPECT_NE(form.find("\"fullname\": \"approval\""), std::string::npos) << form;
        EXPECT_NE(form.find("\"fieldtype\": \"/Sig\""), std::string::npos) << form;
    }
    // Imported with the pages of another document.
    {
        auto source = TPDFDocument::createWithURL(qpath(unlistedSignatureFile(folder, "source.pdf")));
        auto target = TPDFDocument::createWithURL(qpath(folder.makePdf("target.pdf", 2)));
        // The single source page goes in at index 1, between the target's two pages. That makes
        // three pages, with the field on the second, which qpdf counts from 1.
        ASSERT_TRUE(target->importPages(std::nullopt, source, 1));
        ASSERT_EQ(target->pageCount(), 3u);
        const auto out = folder.file("imported.pdf");
        ASSERT_TRUE(target->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        const std::string form = acroFormJson(out);
        EXPECT_NE(form.find("\"fullname\": \"approval\""), std::string::npos) << form;
        EXPECT_NE(form.find("\"pageposfrom1\": 2"), std::string::npos) << form;
    }
}
