/*
 * Checks the corner-correction view at three levels: the coordinate conversions, the model that
 * holds detected and user-set corners, and the widget driven by synthetic mouse events. Corners
 * live in image coordinates with y pointing down; they are converted to page coordinates and then
 * to view positions, and a drag has to travel the same way back. The widget tests share a fixture
 * that shows one page and keeps its own pointer to the model, so they can change corners directly
 * and read what a drag stored.
 */
#include "PageViewTestSupport.h"

#include "ocr/correction/ZQImageCorrectionPDFView.h"

#include "kit/document/TPDFDocument.h"

#include <gtest/gtest.h>

namespace {

namespace geometry = ZQImageCorrectionGeometry;
using pageviewtest::waitFor;

// Leaves room for floating-point rounding only, as the conversions lose nothing else.
constexpr double kNear = 1e-9;

void expectNear(const QPointF& got, const QPointF& want, double tolerance, const std::string& what)
{
    EXPECT_NEAR(got.x(), want.x(), tolerance) << what;
    EXPECT_NEAR(got.y(), want.y(), tolerance) << what;
}

TEST(ImageCorrectionGeometry, ConversionsAreInversesAtEveryQuarterTurn)
{
    const QSizeF bounds(300, 400);
    // Negative turns are included because rotations may be given in either direction; bounds with
    // unequal sides would expose a conversion that forgets to swap width and height.
    for (const int64_t r : {0, 90, 180, 270, -90, -180, -270})
        for (const QPointF p : {QPointF(0, 0), QPointF(10, 20), QPointF(250, 390), QPointF(300, 300)}) {
            const std::string what = "r=" + std::to_string(r);
            expectNear(geometry::fromDisplay(geometry::toDisplay(p, bounds, r), bounds, r), p, kNear, what);
            expectNear(geometry::viewToImage(geometry::imageToView(p, bounds, r), bounds, r), p, kNear, what);
        }
    // Unturned: only the y axis flips.
    EXPECT_EQ(geometry::imageToView(QPointF(10, 20), bounds, 0), QPointF(10, 380));
    // A quarter turn flips by the width, the page's shown height.
    EXPECT_EQ(geometry::flip(QPointF(10, 20), bounds, 90), QPointF(10, 280));
}

// The selection's size is the distance moved, and the side its middle lies on gives the direction.
// Corner (100, 100) with a 47 × 20 selection centred on (126.5, 108) moves to (147, 120); with a
// 53 × 22 one centred on (76.5, 91) it moves back to (47, 78). An empty selection leaves the
// corner alone.
TEST(ImageCorrectionGeometry, DragMovesTheCornerByTheSelectionTowardsItsMiddle)
{
    const struct {
        QPointF corner;
        QRectF selection;
        QPointF moved;
    } cases[] = {
        {{100, 100}, {103, 98, 47, 20}, {147, 120}},
        {{100, 100}, {50, 80, 53, 22}, {47, 78}},
        {{100, 100}, {100, 100, 0, 0}, {100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(geometry::dragged(c.corner, c.selection), c.moved);
}

// Anything but eight numbers is shown here by seven, which yields no model. A user-set corner
// replaces the detected one in pagePoints() at its own place, so corner 3 fills the fifth and
// sixth numbers while the others stay detected.
TEST(ImageCorrectionModel, CornersInUseAndPoints)
{
    EXPECT_EQ(ZQImageCorrectionModel::fromPoints({1, 2, 3, 4, 5, 6, 7}), nullptr);
    auto model = ZQImageCorrectionModel::fromPoints({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->manuallyP1 || model->manuallyP2 || model->manuallyP3 || model->manuallyP4);
    EXPECT_EQ(model->pagePoints(), (QList<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    model->manuallyP3 = QPointF(50, 60);
    EXPECT_EQ(model->pagePoints(), (QList<double>{1, 2, 3, 4, 50, 60, 7, 8}));
}

// The correction view over one 300 × 400 page with corners 40 units inside each edge.
struct CorrectionView {
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage(300, 400);
    ZQImageCorrectionPDFView view;
    // Exists even when withModel is false, so a test can confirm that dragging leaves a model the
    // view was not given untouched.
    std::shared_ptr<ZQImageCorrectionModel> model = ZQImageCorrectionModel::fromPoints({40, 40, 260, 40, 40, 360, 260, 360});

    explicit CorrectionView(int64_t rotation = 0, double scale = 1, bool withModel = true)
    {
        // Set before the document reaches the view, so the first layout already uses the turned
        // page.
        document->pageAtIndex(0)->setRotation(rotation);
        view.resize(900, 900);
        view.setDocument(document);
        view.setToolMode(13);
        if (withModel)
            view.models = ZQImageCorrectionModels{{0, model}};
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setAutoScales(false);
        view.setScaleFactor(scale);
        waitFor(50);
    }
    std::shared_ptr<TPDFPage> page() { return document->pageAtIndex(0); }
    // Where an image point of the page shows in the view.
    QPointF shown(const QPointF& imagePoint)
    {
        const QSizeF bounds = page()->boundsForBox(view.displayBox()).size();
        // Two steps: image to page coordinates, which flips y and accounts for the turn, then page
        // to view, which brings in zoom and scroll position.
        return view.convertPointFromPage(geometry::imageToView(imagePoint, bounds, page()->rotation()), page());
    }
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        // Qt reports no causing button for a move; the held buttons are passed separately and are
        // empty on release.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void drag(const QPointF& from, const QPointF& to)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Four equal steps, the last landing exactly on the target, so the release adds no
        // movement. A drag of (30, 20) advances by (7.5, 5) each time.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        pageviewtest::drain();
    }
};

// The reach is measured per axis, not as a radius: (7, -7) is about 9.9 pixels away and still
// hits, while 10 along one axis misses. It stays the same in view pixels at each zoom, and 0 means
// no corner.
TEST(ImageCorrectionPDFView, CornersAreGrabbedWithinEightViewPixelsAtAnyZoom)
{
    for (const double scale : {0.5, 1.0, 2.0}) {
        CorrectionView shown(0, scale);
        const QPointF corner = shown.shown({260, 360});
        EXPECT_EQ(shown.view.hitCorner(corner), ZQImageCorrectionPDFView::kCorner4) << scale;
        EXPECT_EQ(shown.view.hitCorner(corner + QPointF(7, -7)), ZQImageCorrectionPDFView::kCorner4) << scale;
        EXPECT_EQ(shown.view.hitCorner(corner + QPointF(10, 0)), 0u) << scale;
        EXPECT_EQ(shown.view.hitCorner(corner + QPointF(0, -10)), 0u) << scale;
    }
}

TEST(ImageCorrectionPDFView, LowerNumberedCornerWinsWhenTwoAreInReach)
{
    CorrectionView shown;
    shown.model->p2 = QPointF(44, 40);  // corner 2 four units right of corner 1
    EXPECT_EQ(shown.view.hitCorner(shown.shown({42, 40})), ZQImageCorrectionPDFView::kCorner1);
    shown.model->p4 = QPointF(42, 44);
    shown.model->p3 = QPointF(42, 42);
    // Corners 3 and 4 are only one unit from this point and corner 1 is three units off in y, yet
    // corner 1 is returned: number decides, not distance.
    EXPECT_EQ(shown.view.hitCorner(shown.shown({42, 43})), ZQImageCorrectionPDFView::kCorner1);
}

TEST(ImageCorrectionPDFView, DraggedCornerFollowsTheMouseOnTurnedPages)
{
    // The mouse moves 30 right and 20 down on screen; on a page as shown, so does the corner,
    // stored in image coordinates whatever the page's rotation.
    const struct {
        int64_t rotation;
        double scale;
    } cases[] = {{0, 1}, {90, 1}, {180, 1}, {270, 1}, {90, 2}};
    for (const auto& c : cases) {
        CorrectionView shown(c.rotation, c.scale);
        shown.model->isAppling = true;
        const QPointF press = shown.shown({40, 40});
        ASSERT_EQ(shown.view.hitCorner(press), ZQImageCorrectionPDFView::kCorner1) << c.rotation;
        shown.drag(press, press + QPointF(30, 20));
        ASSERT_TRUE(shown.model->manuallyP1) << c.rotation;
        // The movement is divided by the zoom: at scale 1 the corner ends at (70, 60), at scale 2
        // at (55, 50). The tolerance allows about one view pixel.
        expectNear(*shown.model->manuallyP1, QPointF(40 + 30 / c.scale, 40 + 20 / c.scale), 1.01 / c.scale,
                   "rotation " + std::to_string(c.rotation));
        // A drag writes only the user-set corner; the detected one is kept. It also clears
        // isAppling, so the changed corners count as not yet applied.
        EXPECT_EQ(shown.model->p1, QPointF(40, 40)) << c.rotation;
        EXPECT_FALSE(shown.model->manuallyP2 || shown.model->manuallyP3 || shown.model->manuallyP4) << c.rotation;
        EXPECT_FALSE(shown.model->isAppling) << c.rotation;
        EXPECT_EQ(shown.view.resizingCorner(), 0u);
    }
}

// Three ways a drag must have no effect: it starts away from the corners, the page has no model,
// or the view is in automatic mode even though a corner lies under the mouse.
TEST(ImageCorrectionPDFView, PressOffTheCornersOrWithoutCornersChangesNothing)
{
    {
        CorrectionView shown;
        shown.model->isAppling = true;
        const QPointF press = shown.shown({150, 200});
        shown.drag(press, press + QPointF(30, 20));
        EXPECT_FALSE(shown.model->manuallyP1 || shown.model->manuallyP2 || shown.model->manuallyP3 || shown.model->manuallyP4);
        EXPECT_TRUE(shown.model->isAppling);
    }
    {
        CorrectionView shown(0, 1, false);
        EXPECT_EQ(shown.view.hitCorner(shown.shown({40, 40})), 0u);
        EXPECT_EQ(shown.view.model(shown.page()), nullptr);
        shown.drag(shown.shown({40, 40}), shown.shown({80, 80}));
        EXPECT_FALSE(shown.model->manuallyP1);
    }
    {
        CorrectionView shown;
        shown.view.isAuto = true;
        shown.drag(shown.shown({40, 40}), shown.shown({80, 80}));
        EXPECT_FALSE(shown.model->manuallyP1);
    }
}

// No move event is sent between press and release. The position is compared exactly, because a
// click must not shift the corner by rounding, yet it still sets manuallyP2 and clears isAppling.
TEST(ImageCorrectionPDFView, ClickOnACornerKeepsItButMakesItTheUsersCorner)
{
    CorrectionView shown;
    shown.model->isAppling = true;
    const QPointF press = shown.shown({260, 40});
    shown.send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    shown.send(QEvent::MouseButtonRelease, press, Qt::NoButton);
    ASSERT_TRUE(shown.model->manuallyP2);
    EXPECT_EQ(*shown.model->manuallyP2, QPointF(260, 40));
    EXPECT_FALSE(shown.model->isAppling);
}

TEST(ImageCorrectionPDFView, QuadrilateralDimsOnlyOutsideTheCorners)
{
    CorrectionView shown(0, 1);
    waitFor(200);
    const QImage grabbed = shown.view.grab().toImage();
    // Both points share y 200; x 150 lies between the corner edges at 40 and 260, x 10 lies
    // outside them.
    const QPoint inside = shown.shown({150, 200}).toPoint();
    const QPoint outside = shown.shown({10, 200}).toPoint();
    // The grabbed image is in device pixels, so view positions are multiplied by the pixel ratio
    // before sampling.
    const QColor in = grabbed.pixelColor(inside * grabbed.devicePixelRatio());
    const QColor out = grabbed.pixelColor(outside * grabbed.devicePixelRatio());
    EXPECT_GT(in.lightness(), out.lightness() + 30);

    // Without a model the same two points must have the same colour, which ties the difference
    // above to the dimming rather than to the page's own content.
    CorrectionView bare(0, 1, false);
    waitFor(200);
    const QImage plain = bare.view.grab().toImage();
    const QColor edge = plain.pixelColor(bare.shown({10, 200}).toPoint() * plain.devicePixelRatio());
    const QColor middle = plain.pixelColor(bare.shown({150, 200}).toPoint() * plain.devicePixelRatio());
    EXPECT_EQ(edge, middle);
}

}  // namespace
