// Stamps and signatures through the page view: the armed entry placed by a click, the builders
// for a page point, pasted pictures, quarter turns and picture opacity with undo, and stamps and
// tables placed at a view point. Saved files are checked with qpdf.

#include "PageViewTestSupport.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "annotations/stamps/ZQSignature.h"
#include "annotations/TPDFInkAnnotation.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::PagePointer;
using pageviewtest::qs;
using pageviewtest::ShownView;

namespace {

QImage picture(int w, int h, const QColor& colour = Qt::darkBlue)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A PNG of the size written into the folder; its path.
QString pictureFile(const FixtureFolder& folder, const std::string& name, int w, int h)
{
    const QString path = qs(folder.path() / name);
    EXPECT_TRUE(picture(w, h).save(path, "PNG"));
    return path;
}

// Looks for this very object, by pointer and not by equal content. A page may have no list at all,
// which counts as not found.
bool onPage(const std::shared_ptr<TPDFPage>& page, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto& list = page->annotations();
    return list && std::find(list->begin(), list->end(), annotation) != list->end();
}

size_t annotationCount(const std::shared_ptr<TPDFPage>& page)
{
    return page && page->annotations() ? page->annotations()->size() : 0;
}

// Writes the document as it stands and runs qpdf's check on the file; exit code 0 means neither
// errors nor warnings. A failed write ends only this helper, so the calling test goes on.
void expectSavedFileSound(TPDFDocument& document, const FixtureFolder& folder, const std::string& name)
{
    const auto saved = folder.path() / name;
    ASSERT_TRUE(document.writeToFile(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0) << name;
}

// A 200 × 100 picture pasted at (300, 300): the selected stamp.
std::shared_ptr<TPDFListStampAnnotation> pastedStamp(ShownView& shown)
{
    // The paste selects its stamp, so the active annotation is the new one once the queued work
    // has run. The result is null if the selection is not such a stamp.
    shown.view.addAnnotationWithImage(picture(200, 100), shown.page(), {300, 300});
    drain();
    return std::dynamic_pointer_cast<TPDFListStampAnnotation>(shown.view.activeAnnotation());
}

// The signature gets its document first, then picture and bounds, and joins the page last, with
// all of them set. The picture is 100 × 50 whatever the box, so a box of another shape would not
// match it.
std::shared_ptr<TPDFSignatureAnnotation> placedSignature(ShownView& shown, const QRectF& at)
{
    auto signature = std::make_shared<TPDFSignatureAnnotation>();
    EXPECT_TRUE(signature->initWithDocument(shown.document));
    signature->setImage(picture(100, 50, Qt::black));
    signature->setBounds(at);
    shown.view.addAnnotation(signature, shown.page());
    drain();
    return signature;
}

}  // namespace

// The builders turn an armed entry and a page point into an annotation without adding it to the
// page. The table below fixes how size, click point, page turn and page edges decide its box.
TEST(PageViewStampsTest, TheArmedEntryAtAPagePoint)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;

    // Only the stamp and signature tools take an entry.
    const auto wide = CStampSignatureObject::initWithImageStampFilePath(pictureFile(folder, "wide.png", 1000, 500));
    // With type 0 the entry is refused and the builder has nothing to work from. The type must
    // therefore be set before the entry, as the tests further down do.
    view.setAnnotationType(0);
    view.setAddStampObject(wide, false);
    EXPECT_FALSE(view.addStampObject());
    EXPECT_FALSE(view.addPDFStampAnotationWithPagePoint({300, 300}, shown.page()));
    view.setAnnotationType(12);
    view.setAddStampObject(wide, false);
    ASSERT_EQ(view.addStampObject(), wide);
    ASSERT_TRUE(view.stampObject()) << "the stamp cursor draws the entry";

    const auto small = CStampSignatureObject::initWithImageStampFilePath(pictureFile(folder, "small.png", 200, 100));
    auto signatureEntry = CStampSignatureObject::initWithSignatureImage(picture(100, 50, Qt::black));
    signatureEntry->setIsSignatureAnnotation(true);
    const auto text = CStampSignatureObject::initWithText("APPROVED", "by me", 1, 0);
    const auto missing = CStampSignatureObject::initWithImageStampFilePath(qs(folder.path() / "missing.png"));
    const auto other = CStampSignatureObject::initWithText("X", "", 0, 0);
    other->setStampCategoryType(5);

    // The natural size of the text stamp, as a new one reports it.
    auto sample = std::make_shared<TPDFListStampAnnotation>();
    ASSERT_TRUE(sample->initWithDocument(shown.document, "APPROVED", "by me", TPDFStampStyle(1), TPDFStampShape(0)));
    // Measured from a real stamp, so the expected box follows the size of the text instead of
    // fixed numbers.
    const double w = sample->bounds().width(), h = sample->bounds().height();

    // Pictures are centred on the click: 360 × 90 at (300, 300) starts at 300 - 180 = 120 and 300
    // - 45 = 255. At a half turn the box moves by its own width and height, from (200, 250) to (0,
    // 350). Signatures and texts have their top left corner at the click, so (100, 200) gives y =
    // 200 - 50 = 150. Near an edge the box is pushed back: x = 590 becomes 612 - 100 = 512, and y
    // = 780 - 50 = 730 becomes 792 - 100 = 692.
    const struct {
        const char* name;
        std::shared_ptr<CStampSignatureObject> entry;
        QPointF point;
        int64_t rotation;
        std::optional<QRectF> expected;  // none: nothing is made
    } cases[] = {
        {"a wide picture takes 360 × 90", wide, {300, 300}, 0, QRectF(120, 255, 360, 90)},
        {"a small picture its own size", small, {300, 300}, 0, QRectF(200, 250, 200, 100)},
        {"a small picture on a page at 180", small, {300, 300}, 180, QRectF(0, 350, 200, 100)},
        {"a signature its own size", signatureEntry, {100, 200}, 0, QRectF(100, 150, 100, 50)},
        {"a signature clicked at the corner kept inside the page", signatureEntry, {590, 20}, 0,
         QRectF(512, 0, 100, 50)},
        {"a picture clicked past the top kept inside the page", small, {300, 780}, 0, QRectF(200, 692, 200, 100)},
        {"a text stamp doubled, the point rounded", text, {100.5, 200.4}, 0, QRectF(101, 200 - 2 * h, 2 * w, 2 * h)},
        {"an unreadable picture makes nothing", missing, {300, 300}, 0, std::nullopt},
        {"a kind the view does not make", other, {300, 300}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is turned before the builder runs, because the turn enters into the box. Each
        // row sets its own, so the quarter turn used further down does not carry over.
        shown.page()->setRotation(c.rotation);
        view.setAddStampObject(c.entry, false);
        const auto made = view.addPDFStampAnotationWithPagePoint(c.point, shown.page());
        ASSERT_EQ(made != nullptr, c.expected.has_value());
        if (!made)
            continue;
        EXPECT_EQ(made->bounds(), *c.expected);
        EXPECT_FALSE(made->page()) << "not on the page yet";
        EXPECT_EQ(c.entry->isSignatureAnnotation(), dynamic_cast<TPDFSignatureAnnotation*>(made.get()) != nullptr);
        // The second builder ignores the page's turn.
        shown.page()->setRotation(90);
        // Built once at 90 and once upright; equal boxes show that the turn has no part in this
        // builder's result.
        const auto repeated = view.addPDFStampAnotationWithObject(c.entry, c.point, shown.page());
        ASSERT_TRUE(repeated);
        shown.page()->setRotation(0);
        EXPECT_EQ(repeated->bounds(), view.addPDFStampAnotationWithObject(c.entry, c.point, shown.page())->bounds());
    }
    shown.page()->setRotation(0);
    EXPECT_EQ(annotationCount(shown.page()), 0u) << "the builders add nothing";
}

// Each round sends a press and a release at the same point, as a click does, and runs the queued
// work before it looks at the page. The two rounds differ in whether the entry stays armed after
// the first placement.
TEST(PageViewStampsTest, AClickPlacesTheArmedStampAsOneUndoStep)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    PagePointer pointer{view, shown.page()};
    const auto entry = CStampSignatureObject::initWithImageStampFilePath(pictureFile(folder, "stamp.png", 200, 100));
    orlo::UndoManager& undo = view.undoManager();

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept armed" : "placed once");
        view.setToolMode(4);
        view.setAnnotationType(12);
        // The type is set before the entry, which only the stamp and signature tools accept. The
        // undo stack is cleared next, so that the step examined below belongs to this round.
        view.setAddStampObject(entry, keep);
        undo.removeAllActions();
        const size_t before = annotationCount(shown.page());
        pointer.press({300, 300});
        pointer.release({300, 300});
        drain();
        ASSERT_EQ(annotationCount(shown.page()), before + 1);
        const auto placed = shown.page()->annotations()->back();
        ASSERT_TRUE(dynamic_cast<TPDFListStampAnnotation*>(placed.get()));
        EXPECT_TRUE(view.activeAnnotations().empty()) << "the placed stamp is not selected";
        // The stamp is centred on the click; one point of slack allows for the way through view
        // coordinates and back.
        EXPECT_NEAR(placed->bounds().center().x(), 300, 1);
        EXPECT_NEAR(placed->bounds().center().y(), 300, 1);
        EXPECT_EQ(view.addStampObject() != nullptr, keep);
        EXPECT_EQ(undo.undoActionName(), "Add Note");
        if (keep) {
            // Well away from the first stamp, which covers 200 to 400 across and 250 to 350 up, so
            // the click falls on bare page and not on an annotation.
            pointer.press({100, 500});
            pointer.release({100, 500});
            drain();
            EXPECT_EQ(annotationCount(shown.page()), before + 2) << "a second click places it again";
        }
        expectSavedFileSound(*shown.document, folder, keep ? "kept.pdf" : "once.pdf");
        ASSERT_TRUE(undo.undo());
        // Each click is its own step. In the kept round two stamps were placed and one undo takes
        // only the second, so one remains.
        EXPECT_EQ(annotationCount(shown.page()), keep ? before + 1 : before);
    }
    // Unarmed, the stamp tool places nothing.
    view.setAnnotationType(12);
    const size_t before = annotationCount(shown.page());
    pointer.press({400, 400});
    pointer.release({400, 400});
    drain();
    EXPECT_EQ(annotationCount(shown.page()), before);
}

// A picture 360 points wide or more is laid out 360 × 90 and then fitted to its proportions;
// joining the page, which stands the stamp upright for the page's turn, must keep the fitted box.
TEST(PageViewStampsTest, AClickedPictureStampKeepsThePicturesProportions)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    PagePointer pointer{view, shown.page()};
    // Fitted into 360 × 90, a 2000 × 200 picture has the proportion 10 and becomes 360 × 36, while
    // 400 × 1600 has 0.25 and becomes 22.5 × 90. The 200 × 100 picture is narrower than 360 and
    // keeps its own size.
    const struct {
        const char* name;
        int w, h;
        int64_t rotation;
    } cases[] = {
        {"a square picture", 1224, 1224, 0},   {"a wide picture", 1000, 500, 0},
        {"a very wide picture", 2000, 200, 0}, {"a tall picture", 400, 1600, 0},
        {"a small picture", 200, 100, 0},      {"a square picture on a page at 90", 1224, 1224, 90},
        {"a wide picture on a page at 90", 1000, 500, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.page()->setRotation(c.rotation);
        const auto entry = CStampSignatureObject::initWithImageStampFilePath(
            pictureFile(folder, std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", c.w, c.h));
        view.setToolMode(4);
        view.setAnnotationType(12);
        view.setAddStampObject(entry, false);
        const size_t before = annotationCount(shown.page());
        pointer.press({300, 400});
        pointer.release({300, 400});
        drain();
        ASSERT_EQ(annotationCount(shown.page()), before + 1);
        const QRectF placed = shown.page()->annotations()->back()->bounds();
        // On a page at a quarter turn the stamp stands upright on screen: its sides change places.
        const double aspect = c.rotation % 180 == 0 ? double(c.w) / c.h : double(c.h) / c.w;
        // For 1000 × 500 the proportion is 2 upright and 0.5 at a quarter turn. A stamp left in
        // the unfitted 360 × 90 box would give 4 and fail.
        EXPECT_NEAR(placed.width() / placed.height(), aspect, 0.02) << placed.width() << " x " << placed.height();
        expectSavedFileSound(*shown.document, folder, "proportions.pdf");
        // The next click lands on an empty page again.
        ASSERT_TRUE(view.undoManager().undo());
    }
    shown.page()->setRotation(0);
}

// Unlike a click with the armed tool, a paste selects the new stamp and keeps the border offset
// free along the page edge. It too is a single undo step.
TEST(PageViewStampsTest, APastedPictureBecomesASelectedStampInsideThePage)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    // The gap kept to the page edge. It is set on the default configuration before the pastes, and
    // the expected corner (5, 5) below comes from it.
    TPDFListViewConfig::defaultManager().annotationBorderOffset = 5;
    // The 360 × 90 box is centred on the point, so its corner is (120, 255); the picture is then
    // fitted and the corner stays, not the centre. A square gives 90 × 90, and 720 × 90 gives 360
    // × 45. On the turned page the box is 90 × 360 with its corner at (255, 120). At (10, 10) the
    // corner would be (-170, -35) and is pushed to (5, 5).
    const struct {
        const char* name;
        QSize image;
        QPointF point;
        int64_t rotation;
        QRectF expected;
    } cases[] = {
        {"a square picture: the 360 × 90 box shrunk", {100, 100}, {300, 300}, 0, {120, 255, 90, 90}},
        {"on a turned page the box stands", {100, 100}, {300, 300}, 90, {255, 120, 90, 90}},
        {"the page edge pushes the box in", {100, 100}, {10, 10}, 0, {5, 5, 90, 90}},
        {"a wide picture keeps the width", {720, 90}, {300, 300}, 0, {120, 255, 360, 45}},
    };
    orlo::UndoManager& undo = view.undoManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.page()->setRotation(c.rotation);
        undo.removeAllActions();
        const size_t before = annotationCount(shown.page());
        view.addAnnotationWithImage(picture(c.image.width(), c.image.height()), shown.page(), c.point);
        drain();
        ASSERT_EQ(annotationCount(shown.page()), before + 1);
        const auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(shown.page()->annotations()->back());
        ASSERT_TRUE(stamp);
        EXPECT_NEAR(stamp->bounds().x(), c.expected.x(), 0.5);
        EXPECT_NEAR(stamp->bounds().y(), c.expected.y(), 0.5);
        EXPECT_NEAR(stamp->bounds().width(), c.expected.width(), 0.5);
        EXPECT_NEAR(stamp->bounds().height(), c.expected.height(), 0.5);
        EXPECT_FALSE(stamp->pImage().isNull());
        ASSERT_EQ(view.activeAnnotations().size(), 1u);
        EXPECT_EQ(view.activeAnnotation(), stamp);
        EXPECT_EQ(undo.undoActionName(), "Add Note");
        expectSavedFileSound(*shown.document, folder, "pasted.pdf");
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(annotationCount(shown.page()), before);
    }
    shown.page()->setRotation(0);
    // No page, or no picture: nothing is placed.
    view.addAnnotationWithImage(picture(10, 10), nullptr, {100, 100});
    view.addAnnotationWithImage(QImage(), shown.page(), {100, 100});
    EXPECT_EQ(annotationCount(shown.page()), 0u);
}

TEST(PageViewStampsTest, QuarterTurnsOfStampsAndSignaturesUndo)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    orlo::UndoManager& undo = view.undoManager();
    const auto stamp = pastedStamp(shown);
    ASSERT_TRUE(stamp);

    // The angle is subtracted from the rotation and the result wrapped into a full turn: 0 - 90 =
    // -90 becomes 270, 270 + 90 = 360 becomes 0, and 90 - 180 = -90 becomes 270.
    const struct {
        int64_t from, angle, to;
    } turns[] = {{0, 90, 270}, {0, -90, 90}, {270, -90, 0}, {90, 180, 270}};
    for (const auto& t : turns) {
        SCOPED_TRACE(::testing::Message() << t.from << " by " << t.angle);
        stamp->setRotation(t.from);
        // The starting rotation is set directly and the stack is cleared after it, so that the
        // turn is the one step to undo.
        undo.removeAllActions();
        view.rotateStampAnnotation(stamp, t.angle);
        EXPECT_EQ(stamp->rotation(), t.to);
        drain();
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(stamp->rotation(), t.from);
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(stamp->rotation(), t.to);
    }

    // The signature keeps its turn in its picture; its box exchanges its sides.
    const auto signature = placedSignature(shown, {100, 500, 100, 50});
    const QRectF upright = signature->bounds();
    const QImage uprightPicture = signature->signImage();
    // Nothing has been turned yet, so the picture has the size it was given. Box and picture are
    // kept as the reference for the undo below.
    ASSERT_EQ(uprightPicture.size(), QSize(100, 50));
    // The two functions are held to the same results, so both rounds share the checks. The second
    // round starts from what the first one's undo restored.
    for (const bool faded : {false, true}) {
        SCOPED_TRACE(faded ? "faded picture" : "plain picture");
        undo.removeAllActions();
        if (faded)
            view.rotateImageSignatureAnnotation(signature, 90);
        else
            view.rotateSignatureAnnotation(signature, 90);
        // The picture goes from 100 × 50 to 50 × 100 and the box follows around the same centre.
        // If the box stayed as it was, the turned picture would no longer match its shape.
        ASSERT_EQ(signature->signImage().size(), QSize(50, 100));
        EXPECT_NEAR(signature->bounds().width(), upright.height(), 0.5);
        EXPECT_NEAR(signature->bounds().height(), upright.width(), 0.5);
        EXPECT_NEAR(signature->bounds().center().x(), upright.center().x(), 0.5);
        drain();
        expectSavedFileSound(*shown.document, folder, "turned.pdf");
        ASSERT_TRUE(undo.undo());
        // Compared pixel by pixel: a quarter turn only moves pixels, so turning back loses
        // nothing.
        EXPECT_EQ(signature->signImage(), uprightPicture) << "the opposite turn puts the very picture back";
        EXPECT_NEAR(signature->bounds().width(), upright.width(), 0.5);
    }

    // Other kinds are not turned and leave no undo step.
    auto kitStamp = annotest::make<TPDFStampAnnotation>(shown.document, {50, 50, 40, 40}, false);
    undo.removeAllActions();
    // Four refusals: a plain kit stamp given to the stamp turn and to the picture signature turn,
    // a stamp given to the signature turn, and an angle that is no quarter turn. The stack was
    // cleared after the kit stamp was made, so a step recorded by one of these calls would show.
    view.rotateStampAnnotation(kitStamp, 90);
    view.rotateSignatureAnnotation(stamp, 90);
    view.rotateImageSignatureAnnotation(kitStamp, 90);
    view.rotateSignatureAnnotation(signature, 45);
    drain();
    EXPECT_FALSE(undo.canUndo());
}

TEST(PageViewStampsTest, PictureOpacityUndoesAndASignatureIsRenewed)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    orlo::UndoManager& undo = view.undoManager();
    const std::shared_ptr<TPDFAnnotation> stamp = pastedStamp(shown);
    const auto signature = placedSignature(shown, {100, 500, 100, 50});

    for (const std::shared_ptr<TPDFAnnotation>& annotation : {stamp, std::shared_ptr<TPDFAnnotation>(signature)}) {
        SCOPED_TRACE(annotation == stamp ? "stamp" : "signature");
        undo.removeAllActions();
        if (annotation == stamp)
            view.setStampAnnotationForImageAlpha(annotation, 0.5);
        else
            view.setSignatureAnnotationForImageAlpha(annotation, 0.5);
        EXPECT_DOUBLE_EQ(annotation->opacity(), 0.5);
        drain();
        expectSavedFileSound(*shown.document, folder, "faded.pdf");
        ASSERT_TRUE(undo.undo());
        EXPECT_DOUBLE_EQ(annotation->opacity(), 1);
        ASSERT_TRUE(undo.redo());
        // The loop ends on a redo, so the signature is left at 0.5. The renewal below depends on
        // it.
        EXPECT_DOUBLE_EQ(annotation->opacity(), 0.5);
    }

    // Renewing: a new signature of the armed picture takes the old one's place and opacity.
    view.setAnnotationType(13);
    auto entry = CStampSignatureObject::initWithSignatureImage(picture(60, 30, Qt::blue));
    entry->setIsSignatureAnnotation(true);
    // Armed to be kept, yet the renewal uses the entry up, as the check further down shows. It has
    // to be armed before the call, since without a picture the old signature would stay.
    view.setAddStampObject(entry, true);
    undo.removeAllActions();
    const QRectF place = signature->bounds();
    view.updateAlphaAnnotation(signature);
    drain();
    EXPECT_FALSE(onPage(shown.page(), signature)) << "the old one goes";
    const auto fresh = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(view.activeAnnotation());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, signature);
    EXPECT_TRUE(onPage(shown.page(), fresh));
    EXPECT_DOUBLE_EQ(fresh->opacity(), 0.5);
    // Only the centre is compared, since the new picture is 60 × 30 and the old one was 100 × 50.
    EXPECT_NEAR(fresh->bounds().center().x(), place.center().x(), 1);
    EXPECT_FALSE(view.addStampObject()) << "the entry is used up";
    // Removing the old signature and adding the new one is one step: a single undo brings the
    // first back and takes the second away.
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(onPage(shown.page(), signature));
    EXPECT_FALSE(onPage(shown.page(), fresh));
    // Without an armed picture the selection is only cleared.
    view.updateActiveAnnotations({signature});
    view.updateAlphaAnnotation(signature);
    EXPECT_TRUE(view.activeAnnotations().empty());
    EXPECT_TRUE(onPage(shown.page(), signature));
}

TEST(PageViewStampsTest, TablesAndStampTemplatesAtAViewPoint)
{
    FixtureFolder folder;
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    orlo::UndoManager& undo = view.undoManager();
    int tableNotes = 0;
    QVariant cellPoint;
    const auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        TPDFListView::kTableAnnotationDidChangeNotification, &view, [&](const orlo::Notification& n) {
            ++tableNotes;
            cellPoint = n.userInfo.value("point");
        });

    // A table is 200 × 100 as the reader sees it, so on a page turned by 270 its box has the sides
    // exchanged.
    const struct {
        int64_t rotation;
        QSizeF size;
    } tables[] = {{0, {200, 100}}, {270, {100, 200}}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.rotation);
        shown.page()->setRotation(t.rotation);
        drain();
        view.setToolMode(4);
        undo.removeAllActions();
        // The function takes a view point, so the page point is converted first. This comes after
        // the turn and its queued work, since the conversion depends on how the page is shown.
        view.addAnnotationWithTableCenter(view.convertPointFromPage({300, 300}, shown.page()));
        drain();
        EXPECT_EQ(view.toolMode(), 0);
        const auto table = std::dynamic_pointer_cast<ZQTableAnnotation>(view.activeAnnotation());
        ASSERT_TRUE(table);
        EXPECT_NEAR(table->bounds().width(), t.size.width(), 1.5);
        EXPECT_NEAR(table->bounds().height(), t.size.height(), 1.5);
        EXPECT_NEAR(table->bounds().center().x(), 300, 1.5);
        EXPECT_EQ(table->rowNumber(), 4);
        EXPECT_EQ(undo.undoActionName(), "Add Note");
        expectSavedFileSound(*shown.document, folder, "table.pdf");
        ASSERT_TRUE(undo.undo());
        EXPECT_FALSE(onPage(shown.page(), table));
    }
    // One notice for each of the two tables; undoing a table sends no further one.
    EXPECT_EQ(tableNotes, 2);
    EXPECT_TRUE(cellPoint.isValid());
    shown.page()->setRotation(0);
    drain();

    // A template whose date line is "CONFIDENTIAL" and which has no text shows it as its text.
    auto confidential = ZQAnnotationStamp::initWithBounds({0, 0, 10, 10});
    ASSERT_TRUE(confidential);
    // The template's own text stays empty, which is the condition for the date line to be taken
    // over as text.
    confidential->setDateString("CONFIDENTIAL");
    undo.removeAllActions();
    view.addAnnotationWithStamp(confidential, view.convertPointFromPage({300, 300}, shown.page()));
    drain();
    ASSERT_EQ(annotationCount(shown.page()), 1u);
    const auto placed = std::dynamic_pointer_cast<ZQAnnotationStamp>(shown.page()->annotations()->back());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->contentStr(), "CONFIDENTIAL");
    EXPECT_TRUE(view.activeAnnotations().empty()) << "a placed template is not selected";
    EXPECT_EQ(undo.undoActionName(), "Add Note");
    // The next one starts 3 right and 3 below the last.
    const QPointF first = view.lastAddAnnotationPoint();
    // The click at (100, 600) has no say in the place, because a run of placements steps on from
    // the last point. Page y grows upwards, so 3 below is -3.
    view.addAnnotationWithStamp(confidential, view.convertPointFromPage({100, 600}, shown.page()));
    EXPECT_EQ(view.lastAddAnnotationPoint(), first + QPointF(3, -3));
    expectSavedFileSound(*shown.document, folder, "templates.pdf");
}

TEST(PageViewStampsTest, OnTheCustomStampCanvasAPlacedStampIsMarked)
{
    FixtureFolder folder;
    const auto entry = CStampSignatureObject::initWithImageStampFilePath(pictureFile(folder, "stamp.png", 200, 100));
    for (const QString& canvas : {QStringLiteral("1"), QStringLiteral("0")}) {
        SCOPED_TRACE(canvas.toStdString());
        ShownView shown(annotest::documentWithPage(612, 792));
        TPDFListView& view = shown.view;
        // Set before the stamp is placed, since the placed stamp takes its mark from the kind of
        // canvas. On the canvas of type 0 the mark reads as 0.
        view.setIsCustomStampType(canvas);
        view.setToolMode(4);
        view.setAnnotationType(12);
        view.setAddStampObject(entry, false);
        ASSERT_TRUE(view.placeArmedStampAtPagePoint({300, 300}, shown.page()));
        ASSERT_EQ(annotationCount(shown.page()), 1u);
        const auto placed = shown.page()->annotations()->back();
        EXPECT_EQ(TPDFStampAnnotationExtension::customStampAnnotationType(*placed),
                  canvas == "1" ? "customStamp" : "0");
        // A mark of the session only: the file holds a plain stamp.
        expectSavedFileSound(*shown.document, folder, "marked.pdf");
        // qpdf lists the file's objects as JSON, so a mark written into the stamp's dictionary
        // would turn up in this search.
        const auto json = orlo::test::runTool({"qpdf", "--json=2", (folder.path() / "marked.pdf").string()}).output;
        EXPECT_EQ(json.find("customStamp"), std::string::npos);
    }
}

TEST(PageViewStampsTest, ASavedHandSignatureAtAViewPoint)
{
    FixtureFolder folder;
    // Three strokes of a drawn signature, relative to its 120 × 40 picture.
    QList<ZQSignature::Path> strokes;
    // Stroke i runs from (10 + 30i, 5) to (30 + 30i, 35), so the last ends at (90, 35), still
    // inside the picture. Only the first is 2.5 wide, so the later check of the line width can
    // tell which stroke it was taken from.
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        path.moveTo(10 + 30 * i, 5);
        path.lineTo(30 + 30 * i, 35);
        strokes.push_back({path, i == 0 ? 2.5 : 1.0});
    }
    const struct {
        const char* name;
        int64_t type;
    } kinds[] = {{"drawn", ZQSignature::Drawn}, {"typed", ZQSignature::Typed}, {"image", ZQSignature::Image}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        ShownView shown(annotest::documentWithPage(612, 792));
        TPDFListView& view = shown.view;
        orlo::UndoManager& undo = view.undoManager();
        auto signature = std::make_shared<ZQSignature>();
        signature->setSignatureType(k.type);
        // All three kinds get both picture and strokes, so the type alone decides what is built. A
        // drawn signature too is centred by the size of its picture.
        signature->setPathsImage(picture(120, 40, Qt::black));
        signature->setPaths(strokes);
        signature->setSignatureColor(QColor(0, 0, 200));
        view.setToolMode(4);
        view.addAnnotationWithSignature(signature, view.convertPointFromPage({300, 300}, shown.page()));
        drain();
        EXPECT_EQ(view.toolMode(), 0);
        ASSERT_EQ(annotationCount(shown.page()), 1u);
        const auto placed = shown.page()->annotations()->back();
        EXPECT_TRUE(view.activeAnnotations().empty()) << "a placed signature is not selected";
        EXPECT_EQ(undo.undoActionName(), "Add Note");
        // The remembered point is the lower left corner of the box: 300 - 120 / 2 = 240 and 300 -
        // 40 / 2 = 280.
        EXPECT_EQ(view.lastAddAnnotationPoint(), QPointF(240, 280)) << "centred at the picture's size";
        if (k.type == ZQSignature::Drawn) {
            auto* ink = dynamic_cast<TPDFInkAnnotation*>(placed.get());
            ASSERT_TRUE(ink);
            ASSERT_TRUE(ink->paths());
            EXPECT_EQ(ink->paths()->size(), 3) << "one path of every stroke";
            // The first stroke starts at (10, 5), which is added to the corner (240, 280) without
            // turning y round: 250 and 285.
            EXPECT_NEAR(ink->paths()->front().front().x(), 250, 0.01);
            EXPECT_NEAR(ink->paths()->front().front().y(), 285, 0.01);
            EXPECT_EQ(ink->color(), QColor(0, 0, 200));
            EXPECT_DOUBLE_EQ(ink->border().lineWidth, 2.5) << "the first stroke's width";
        } else {
            auto* stamp = dynamic_cast<ZQAnnotationStamp*>(placed.get());
            ASSERT_TRUE(stamp);
            EXPECT_FALSE(stamp->image().isNull());
            EXPECT_NEAR(stamp->bounds().width() / stamp->bounds().height(), 3, 0.05);
        }
        expectSavedFileSound(*shown.document, folder, std::string(k.name) + ".pdf");
        const auto json = orlo::test::runTool({"qpdf", "--json=2", (folder.path() / (std::string(k.name) + ".pdf")).string()}).output;
        EXPECT_NE(json.find(k.type == ZQSignature::Drawn ? "/Ink" : "/Stamp"), std::string::npos);

        // The next one starts 3 right of and 3 below the last; undo takes each away.
        view.addAnnotationWithSignature(signature, view.convertPointFromPage({100, 600}, shown.page()));
        drain();
        // Again counted from the last point and not from the click: 240 + 3 and 280 - 3.
        EXPECT_EQ(view.lastAddAnnotationPoint(), QPointF(243, 277));
        ASSERT_TRUE(undo.undo());
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(annotationCount(shown.page()), 0u);
    }
    // A signature with nothing to show places nothing and leaves the run of placements alone.
    auto strokeless = std::make_shared<ZQSignature>();
    // A picture alone is not enough for a drawn signature, which is built from its strokes. The
    // image kind below lacks its picture instead.
    strokeless->setSignatureType(ZQSignature::Drawn);
    strokeless->setPathsImage(picture(120, 40));
    auto pictureless = std::make_shared<ZQSignature>();
    pictureless->setSignatureType(ZQSignature::Image);
    for (const auto& nothing : {std::shared_ptr<ZQSignature>(), strokeless, pictureless}) {
        ShownView shown(annotest::documentWithPage(612, 792));
        shown.view.addAnnotationWithSignature(nothing, shown.view.convertPointFromPage({300, 300}, shown.page()));
        drain();
        EXPECT_EQ(annotationCount(shown.page()), 0u);
        // A new view starts with the zero point, and it must stay there: a refused placement that
        // moved it would shift the next one.
        EXPECT_EQ(shown.view.lastAddAnnotationPoint(), QPointF());
    }
}
