// A saved hand signature on the page: its fit to the picture, its quarter turns about the
// centre, its copy, and its placement with the signature tool, saved and read again.

#include "PageViewTestSupport.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListSignatureAnnotation.h"
#include "support/FixtureFolder.h"

#include <QImage>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::ShownView;

namespace signatureannotationtest {

QImage inkPicture(int w, int h)
{
    // Ink on a see-through ground, as the create window renders a signature.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < w; ++x)
        image.setPixelColor(x, h / 2, QColor(0, 0, 160));
    return image;
}

std::shared_ptr<TPDFListSignatureAnnotation> signatureIn(const std::shared_ptr<TPDFDocument>& document,
                                                        const QRectF& frame)
{
    auto signature = std::make_shared<TPDFListSignatureAnnotation>();
    EXPECT_TRUE(signature->initWithDocument(document));
    // Sized by a picture first, so the frame is taken as it is, without room for a border.
    signature->setImage(inkPicture(10, 10));
    signature->setBounds(frame);
    return signature;
}

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

// A 200 × 80 signature placed with the tool at the page point, then the only active annotation
// of the arrow tool.
std::shared_ptr<TPDFListSignatureAnnotation> placedBy(TPDFListView& view, const std::shared_ptr<TPDFPage>& page,
                                                     const QPointF& at)
{
    view.setToolMode(4);
    view.setAnnotationType(13);
    view.setAddStampObject(CStampSignatureObject::initWithSignatureImage(inkPicture(200, 80)), true);
    if (!view.placeArmedStampAtPagePoint(at, page))
        return nullptr;
    pageviewtest::drain();
    auto placed = std::dynamic_pointer_cast<TPDFListSignatureAnnotation>(page->annotations()->back());
    view.setToolMode(0);
    view.updateActiveAnnotations({placed});
    pageviewtest::drain();
    return placed;
}

}  // namespace signatureannotationtest

using namespace signatureannotationtest;

TEST(SignatureAnnotationTest, TheFrameTakesThePictureProportionsAboutItsCentre)
{
    const auto document = annotest::documentWithPage(612, 792);
    const struct {
        const char* name;
        QSize picture;
        QRectF fitted;
    } cases[] = {
        {"wide picture", {300, 100}, {0, 100.0 / 3, 100, 100.0 / 3}},
        {"tall picture", {100, 300}, {100.0 / 3, 0, 100.0 / 3, 100}},
        {"square picture", {80, 80}, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto signature = signatureIn(document, {0, 0, 100, 100});
        const auto entry = CStampSignatureObject::initWithSignatureImage(inkPicture(c.picture.width(), c.picture.height()));
        signature->setBorderBoundsWithStamp(entry);
        EXPECT_EQ(signature->stamp(), entry);
        EXPECT_EQ(signature->pImage().size(), c.picture);
        expectRect(signature->bounds(), c.fitted);
        expectRect(signature->borderBounds(), c.fitted);
    }
    // Another kind of entry is only recorded with the frame as it is.
    const auto signature = signatureIn(document, {10, 20, 100, 50});
    const auto standard = CStampSignatureObject::initWithStandardStampType(1);
    signature->setBorderBoundsWithStamp(standard);
    EXPECT_EQ(signature->stamp(), standard);
    EXPECT_TRUE(signature->pImage().isNull());
    expectRect(signature->bounds(), {10, 20, 100, 50});
    expectRect(signature->borderBounds(), {10, 20, 100, 50});
}

TEST(SignatureAnnotationTest, AQuarterTurnKeepsTheCentre)
{
    const auto document = annotest::documentWithPage(612, 792);
    const auto signature = signatureIn(document, {140, 280, 120, 40});
    signature->setBorderBoundsWithStamp(CStampSignatureObject::initWithSignatureImage(inkPicture(300, 100)));
    ASSERT_NEAR(signature->borderBounds().width(), 120, 0.01);
    ASSERT_NEAR(signature->borderBounds().height(), 40, 0.01);
    // Each step from the previous one; a turn that is not a quarter changes nothing.
    const struct {
        int64_t to;
        int64_t rotation;
        QRectF frame;
    } steps[] = {
        {90, 90, {180, 240, 40, 120}},  {45, 90, {180, 240, 40, 120}},   {180, 180, {140, 280, 120, 40}},
        {270, 270, {180, 240, 40, 120}}, {0, 0, {140, 280, 120, 40}},    {-90, 0, {140, 280, 120, 40}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.to);
        signature->setRotation(s.to);
        EXPECT_EQ(signature->rotation(), s.rotation);
        expectRect(signature->bounds(), s.frame);
        EXPECT_NEAR(signature->bounds().center().x(), 200, 0.01);
        EXPECT_NEAR(signature->bounds().center().y(), 300, 0.01);
    }
}

TEST(SignatureAnnotationTest, ACopyHasItsOwnEntryAndPicture)
{
    const auto document = annotest::documentWithPage(612, 792);
    const auto signature = signatureIn(document, {100, 100, 120, 40});
    signature->setBorderBoundsWithStamp(CStampSignatureObject::initWithSignatureImage(inkPicture(300, 100)));
    signature->setRotation(90);
    const auto copy = signature->copy();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->stamp());
    EXPECT_NE(copy->stamp(), signature->stamp());
    EXPECT_TRUE(copy->stamp()->isSignatureAnnotation());
    EXPECT_EQ(copy->pImage(), signature->pImage());
    EXPECT_NE(copy->pImage().constBits(), signature->pImage().constBits()) << "the picture is its own";
    EXPECT_EQ(copy->rotation(), 90);
    EXPECT_EQ(copy->borderBounds(), signature->borderBounds());
    expectRect(copy->bounds(), signature->bounds());
    // An unbound annotation has no copy.
    EXPECT_FALSE(TPDFListSignatureAnnotation().copy());
}

TEST(SignatureAnnotationTest, PlacedWithTheToolTurnedAndReadAgain)
{
    FixtureFolder folder;
    const struct {
        const char* name;
        QSize picture;
        QSizeF placed;
    } cases[] = {
        {"large picture", {500, 250}, {240, 120}},
        {"small picture", {200, 80}, {200, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownView shown(annotest::documentWithPage(612, 792));
        TPDFListView& view = shown.view;
        orlo::UndoManager& undo = view.undoManager();
        view.setToolMode(4);
        view.setAnnotationType(13);
        view.setAddStampObject(CStampSignatureObject::initWithSignatureImage(
                                   inkPicture(c.picture.width(), c.picture.height())),
                               true);
        const QPointF clicked(300, 400);
        ASSERT_TRUE(view.placeArmedStampAtPagePoint(clicked, shown.page()));
        pageviewtest::drain();
        ASSERT_TRUE(shown.page()->annotations() && shown.page()->annotations()->size() == 1);
        const auto placed =
            std::dynamic_pointer_cast<TPDFListSignatureAnnotation>(shown.page()->annotations()->back());
        ASSERT_TRUE(placed);
        EXPECT_NEAR(placed->bounds().width(), c.placed.width(), 0.5);
        EXPECT_NEAR(placed->bounds().height(), c.placed.height(), 0.5);
        // It hangs from the click: its upper left corner there (the page's y runs up).
        EXPECT_NEAR(placed->bounds().left(), clicked.x(), 0.5);
        EXPECT_NEAR(placed->bounds().bottom(), clicked.y(), 0.5);
        const QPointF centre = placed->bounds().center();

        // A turn through the view keeps the centre and undoes.
        undo.removeAllActions();
        view.rotateSignatureAnnotation(placed, -90);
        pageviewtest::drain();
        EXPECT_EQ(placed->rotation(), 90);
        EXPECT_NEAR(placed->bounds().width(), c.placed.height(), 0.5);
        EXPECT_NEAR(placed->bounds().height(), c.placed.width(), 0.5);
        EXPECT_NEAR(placed->bounds().center().x(), centre.x(), 0.5);
        EXPECT_NEAR(placed->bounds().center().y(), centre.y(), 0.5);

        const auto saved = folder.path() / (std::string(c.name) + ".pdf");
        ASSERT_TRUE(shown.document->writeToFile(pageviewtest::qs(saved)));
        EXPECT_TRUE(orlo::test::qpdfCheck(saved));
        // The picture keeps its see-through ground as a soft mask.
        const std::string images = orlo::test::runTool({"pdfimages", "-list", saved.string()}).output;
        EXPECT_NE(images.find("smask"), std::string::npos) << images;
        const auto reread = TPDFDocument::createWithURL(pageviewtest::qs(saved));
        ASSERT_EQ(reread->pageCount(), 1u);
        const auto page = reread->pageAtIndex(0);
        ASSERT_TRUE(page->annotations() && page->annotations()->size() == 1);
        const auto signature = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(page->annotations()->back());
        ASSERT_TRUE(signature);
        EXPECT_NEAR(signature->bounds().center().x(), centre.x(), 0.5);
        EXPECT_NEAR(signature->bounds().center().y(), centre.y(), 0.5);
        EXPECT_NEAR(signature->bounds().width(), c.placed.height(), 0.5);
        EXPECT_LE(std::max(signature->bounds().width(), signature->bounds().height()), 240.5);

        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(placed->rotation(), 0);
        EXPECT_NEAR(placed->bounds().width(), c.placed.width(), 0.5);
    }
}

// A placed signature resized by its corner handle, then turned: the turn starts from the size
// the drag gave, about the resized centre; the resize's undo gives the placed frame back.
TEST(SignatureAnnotationTest, ATurnAfterADragResizeKeepsTheResizedSize)
{
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    orlo::UndoManager& undo = view.undoManager();
    const auto placed = placedBy(view, shown.page(), QPointF(200, 500));
    ASSERT_TRUE(placed);
    undo.removeAllActions();
    const QRectF before = placed->bounds();

    // The upper right corner taken 40 right and 30 up (the page's y runs up).
    pageviewtest::PagePointer pointer{view, shown.page()};
    const QPointF corner(before.right(), before.bottom());
    pointer.drag(corner, corner + QPointF(40, 30));
    pageviewtest::waitFor(400);
    const QRectF resized = placed->bounds();
    ASSERT_GT(resized.width(), before.width() + 1);
    ASSERT_GT(resized.height(), before.height() + 1);
    expectRect(placed->borderBounds(), resized);

    view.rotateSignatureAnnotation(placed, -90);
    pageviewtest::drain();
    EXPECT_EQ(placed->rotation(), 90);
    EXPECT_NEAR(placed->bounds().width(), resized.height(), 0.5);
    EXPECT_NEAR(placed->bounds().height(), resized.width(), 0.5);
    EXPECT_NEAR(placed->bounds().center().x(), resized.center().x(), 0.5);
    EXPECT_NEAR(placed->bounds().center().y(), resized.center().y(), 0.5);

    // Undo the turn, then the resize: the placed frame and its border rectangle come back.
    ASSERT_TRUE(undo.undo());
    expectRect(placed->bounds(), resized);
    ASSERT_TRUE(undo.undo());
    expectRect(placed->bounds(), before);
    expectRect(placed->borderBounds(), before);
    EXPECT_FALSE(undo.canUndo());
    view.rotateSignatureAnnotation(placed, -90);
    EXPECT_NEAR(placed->bounds().width(), before.height(), 0.5);
}

// Moved by dragging while turned a quarter: the recorded frame is the unturned one about the
// new centre, so turning back gives the placed shape there.
TEST(SignatureAnnotationTest, AMoveWhileTurnedRecordsTheUnturnedFrame)
{
    ShownView shown(annotest::documentWithPage(612, 792));
    TPDFListView& view = shown.view;
    const auto placed = placedBy(view, shown.page(), QPointF(200, 500));
    ASSERT_TRUE(placed);
    const QSizeF upright = placed->bounds().size();
    view.rotateSignatureAnnotation(placed, -90);
    pageviewtest::drain();
    const QRectF turned = placed->bounds();

    pageviewtest::PagePointer pointer{view, shown.page()};
    pointer.drag(turned.center(), turned.center() + QPointF(30, -20));
    pageviewtest::waitFor(50);
    const QPointF centre = placed->bounds().center();
    ASSERT_GT(centre.x(), turned.center().x() + 20);
    EXPECT_NEAR(placed->borderBounds().width(), upright.width(), 0.5);
    EXPECT_NEAR(placed->borderBounds().height(), upright.height(), 0.5);

    view.rotateSignatureAnnotation(placed, 90);
    pageviewtest::drain();
    EXPECT_EQ(placed->rotation(), 0);
    EXPECT_NEAR(placed->bounds().width(), upright.width(), 0.5);
    EXPECT_NEAR(placed->bounds().height(), upright.height(), 0.5);
    EXPECT_NEAR(placed->bounds().center().x(), centre.x(), 0.5);
    EXPECT_NEAR(placed->bounds().center().y(), centre.y(), 0.5);
}
