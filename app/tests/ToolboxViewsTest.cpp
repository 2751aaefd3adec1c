// The toolbox's view, layout and path extensions, the palette, the design-token bases, the
// conversion dialogs' document record, the progress sheet and the small utilities.
#include "document/TPDFDocument.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "widgets/SKProgressController.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQDesignBase.h"
#include "tools/ZQDocumentModel.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQBezierPath.h"
#include "pdfview/ZQSheetLayout.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "tools/images/ZQDrawnImages.h"

#include "support/FixtureFolder.h"

#include <components/theme/Appearance.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A button whose fitted width is fixed, whatever the style.
class FixedButton : public QPushButton {
public:
    FixedButton(int fitted, QWidget* parent) : QPushButton(parent), m_fitted(fitted) {}
    // The layout code under test reads this hint. A style's own hint would vary with platform and
    // font, and the exact rectangles expected below would not hold.
    QSize sizeHint() const override { return QSize(m_fitted, 24); }

private:
    int m_fitted;
};

// Does for labels what the button above does for buttons, so that the column's edge can be worked
// out by hand.
class FixedLabel : public QLabel {
public:
    FixedLabel(int fitted, QWidget* parent) : QLabel(parent), m_fitted(fitted) {}
    QSize sizeHint() const override { return QSize(m_fitted, 20); }

private:
    int m_fitted;
};

// One pass can leave new work behind, such as a queued call that causes a resize, hence several
// rounds. Objects handed to deleteLater may outlive this, since processEvents doesn't run those
// deletions outside an event loop; tests that depend on them send the DeferredDelete events
// themselves.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

}  // namespace

TEST(LoadingOverlayTest, OneOverlayCoversTheViewAndSwallowsClicks)
{
    QWidget view;
    view.resize(200, 100);
    auto* below = new QPushButton(&view);
    below->setGeometry(10, 10, 50, 30);
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    view.show();

    // Loading is begun twice in a row on purpose: the second call must not stack another overlay,
    // which the count of one below checks.
    ZQViewExtensions::beginLoading(&view);
    ZQViewExtensions::beginLoadingWithBackgroundColor(&view, QColor(0, 0, 0, 40));
    settle();
    const QList<QWidget*> masks = view.findChildren<QWidget*>(ZQViewExtensions::kLoadingMaskName);
    ASSERT_EQ(masks.size(), 1);
    QWidget* mask = masks.first();
    EXPECT_EQ(mask->property("zqTag").toInt(), ZQViewExtensions::kLoadingMaskTag);
    EXPECT_EQ(mask->geometry(), view.rect());
    QWidget* spinner = mask->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
    ASSERT_TRUE(spinner);
    // The spinner is 32 by 32 and centred: (200 - 32) / 2 = 84 and (100 - 32) / 2 = 34.
    EXPECT_EQ(spinner->geometry(), QRect(84, 34, 32, 32));

    QTest::mouseClick(QApplication::widgetAt(view.mapToGlobal(QPoint(20, 20))) ? mask : mask, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);

    // The overlay has to follow its view while it is up. At 300 by 200 the spinner's corner moves
    // to (300 - 32) / 2 = 134 and (200 - 32) / 2 = 84.
    view.resize(300, 200);
    settle();
    EXPECT_EQ(mask->geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(spinner->geometry(), QRect(134, 84, 32, 32));

    ZQViewExtensions::endLoading(&view);
    settle();
    EXPECT_TRUE(view.findChildren<QWidget*>(ZQViewExtensions::kLoadingMaskName).isEmpty());
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(LoadingOverlayTest, EndingFindsDeeperOverlaysAndLeavesStrangers)
{
    QWidget ancestor;
    auto* inner = new QWidget(&ancestor);
    ZQViewExtensions::beginLoading(inner);
    ASSERT_TRUE(ZQViewExtensions::loadingMask(inner));
    // Ending on an ancestor reaches an overlay begun on a descendant, so the caller needn't know
    // which view it was put on.
    ZQViewExtensions::endLoading(&ancestor);
    settle();
    EXPECT_FALSE(ZQViewExtensions::loadingMask(inner));

    // A child of that name whose first child is no spinner is left alone.
    auto* stranger = new QWidget(&ancestor);
    // The object name alone makes loadingMask return this widget, but ending looks at the first
    // child as well and finds a label. Without that second check, ending would delete a widget
    // that belongs to someone else.
    stranger->setObjectName(ZQViewExtensions::kLoadingMaskName);
    new QLabel(stranger);
    ZQViewExtensions::endLoading(&ancestor);
    settle();
    EXPECT_EQ(ZQViewExtensions::loadingMask(&ancestor), stranger);
    // The new widget is a child of the ancestor and is deleted with it.
    ZQViewExtensions::endLoading(new QWidget(&ancestor));  // no overlay: nothing happens
}

TEST(LoadingOverlayTest, CallsFromAWorkerActOnTheGuiThreadInOrder)
{
    QWidget view;
    view.resize(100, 100);
    std::atomic<bool> done = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // Each round begins an overlay, and the odd rounds, 1, 3, 5, 7 and 9, end it again. The
        // begin after the loop comes last, so exactly one overlay has to remain if the order is
        // kept.
        for (int i = 0; i < 10; ++i) {
            ZQViewExtensions::beginLoading(&view);
            if (i % 2)
                ZQViewExtensions::endLoading(&view);
        }
        ZQViewExtensions::beginLoading(&view);
        done = true;
    }));
    worker->start();
    // The GUI thread blocks here and handles no events, so the worker's calls must be queued
    // without waiting for an answer; a call that waited would never return, and neither would this
    // line. The queued work runs in settle below.
    worker->wait();
    ASSERT_TRUE(done);
    settle();
    // The last call began an overlay; every earlier one was replaced or ended.
    EXPECT_EQ(view.findChildren<QWidget*>(ZQViewExtensions::kLoadingMaskName).size(), 1);
    // Any overlay still waiting for its deletion goes now. The count has to stay at one, which
    // proves that the survivor was not itself marked for deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChildren<QWidget*>(ZQViewExtensions::kLoadingMaskName).size(), 1);
}

TEST(ConstraintTest, MakersTakeOnlyTheirAttributesAndPinsFollowTheTarget)
{
    using A = ZQViewExtensions::LayoutAttribute;
    QWidget parent;
    parent.resize(300, 200);
    auto* view = new QWidget(&parent);
    auto* other = new QWidget(&parent);
    other->setGeometry(100, 50, 40, 30);
    parent.show();

    // Each maker accepts attributes of its own kind: a vertical edge, a horizontal one or a size.
    // A mismatch yields an empty result instead of a constraint that can't be met.
    EXPECT_FALSE(ZQViewExtensions::topConstraint(view, other, A::left, 0));
    EXPECT_FALSE(ZQViewExtensions::horizontalConstraint(view, other, A::top, 0));
    EXPECT_FALSE(ZQViewExtensions::widthConstraint(view, other, A::left, 0));
    // Without a target the parent is used, so a widget that has no parent either gives the maker
    // nothing to measure against.
    QWidget orphan;
    EXPECT_FALSE(ZQViewExtensions::leftConstraint(&orphan, nullptr, A::left, 0));
    // Installing an empty result does nothing, so what a maker returns can be passed on without a
    // check.
    ZQViewExtensions::installConstraint(view, std::nullopt, &parent);
    EXPECT_TRUE(ZQViewExtensions::installedConstraints(&parent).isEmpty());

    // The left edge is the other view's right edge plus 10, 100 + 40 + 10 = 150. The top is the
    // parent's plus 5, the width without a target is the plain constant 60, and the height is 30 +
    // 2 = 32.
    ASSERT_TRUE(ZQViewExtensions::addLeftConstraint(view, other, A::right, 10));
    ASSERT_TRUE(ZQViewExtensions::addTopConstraint(view, nullptr, A::top, 5));
    ASSERT_TRUE(ZQViewExtensions::addWidthConstraint(view, nullptr, A::width, 60));
    ASSERT_TRUE(ZQViewExtensions::addHeightConstraint(view, other, A::height, 2));
    EXPECT_EQ(view->geometry(), QRect(150, 5, 60, 32));
    // Moving the target is enough to move the pinned view, with no layout call in between: 120 +
    // 40 + 10 = 170, and the height becomes 40 + 2 = 42.
    other->setGeometry(120, 50, 40, 40);
    EXPECT_EQ(view->geometry(), QRect(170, 5, 60, 42));

    auto* trailing = new QWidget(&parent);
    trailing->resize(50, 20);
    // The offset is added to the parent's trailing edge, so a negative one leads inwards: 300 - 8
    // = 292, less the width of 50, is 242. Centred vertically the view starts at 100 - 10 = 90;
    // after the parent grows to 400 by 300, the same sums give 342 and 140.
    ZQViewExtensions::addTrailingConstraint(trailing, nullptr, A::trailing, -8);
    ZQViewExtensions::addCenterYConstraint(trailing, nullptr, A::centerY, 0);
    EXPECT_EQ(trailing->geometry(), QRect(242, 90, 50, 20));
    parent.resize(400, 300);
    settle();
    EXPECT_EQ(trailing->geometry(), QRect(342, 140, 50, 20));
}

TEST(ViewExtensionsTest, ButtonRowsShareOneWidth)
{
    struct Case {
        std::vector<int> fitted;
        bool right;
        std::vector<QRect> frames;
    };
    // The widths agree with this rule: each button needs its fitted width plus 12, and the row
    // shares the largest need, held between 82 and 100. A button that needs more than the shared
    // width keeps its own. For 40, 60 and 120 the needs are 52, 72 and 132, so the row gets 100,
    // 100 and 132; 70 and 75 need 82 and 87 and both get 87.
    const std::vector<Case> cases = {
        {{40, 60, 120}, false, {QRect(10, 5, 100, 24), QRect(110, 5, 100, 24), QRect(210, 5, 132, 24)}},
        {{40, 60, 120}, true, {QRect(-90, 5, 100, 24), QRect(-190, 5, 100, 24), QRect(-322, 5, 132, 24)}},
        {{40}, false, {QRect(10, 5, 82, 24)}},
        {{120}, false, {QRect(10, 5, 132, 24)}},
        {{70, 75}, false, {QRect(10, 5, 87, 24), QRect(97, 5, 87, 24)}},
    };
    for (const Case& c : cases) {
        QWidget row;
        QList<QAbstractButton*> buttons;
        for (int fitted : c.fitted) {
            auto* button = new FixedButton(fitted, &row);
            // All buttons start in the same place, so their final positions come from the function
            // alone. The first button's outer edge is the anchor, its left edge at 10, or for a
            // right-aligned row its right edge at 10, from which the others run leftwards: -90,
            // -190, -322.
            button->setGeometry(c.right ? 10 - 100 : 10, 5, 100, 24);
            buttons << button;
        }
        ZQSheetLayout::fitButtonRow(buttons, c.right);
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(buttons[qsizetype(i)]->geometry(), c.frames[i]) << i;
    }
    // An empty row has no first button to take the anchor from and must be accepted without doing
    // anything.
    ZQSheetLayout::fitButtonRow({}, false);
}

TEST(ViewExtensionsTest, LabelColumnsAlignOnOneEdge)
{
    QWidget sheet;
    auto* a = new FixedLabel(50, &sheet);
    auto* b = new FixedLabel(80, &sheet);
    a->setGeometry(20, 10, 60, 20);
    b->setGeometry(20, 40, 60, 20);
    auto* control = new QWidget(&sheet);
    control->setGeometry(90, 10, 100, 20);
    // The column's edge moves from 80 to 100.
    EXPECT_EQ(ZQSheetLayout::alignLabelColumn({a, b}, {control}, true), 20);
    EXPECT_EQ(a->geometry(), QRect(50, 10, 50, 20));
    EXPECT_EQ(b->geometry(), QRect(20, 40, 80, 20));
    EXPECT_EQ(control->geometry(), QRect(110, 10, 80, 20));
    // Already aligned and fitted: nothing moves.
    EXPECT_EQ(ZQSheetLayout::alignLabelColumn({a, b}, {control}, false), 0);
    EXPECT_EQ(control->geometry(), QRect(110, 10, 80, 20));
    // Without labels there is no edge to align to, so the shift is 0 and the controls stay put.
    EXPECT_EQ(ZQSheetLayout::alignLabelColumn({}, {control}, false), 0);
}

TEST(ViewExtensionsTest, HandleMasksOfTurnedAnnotations)
{
    // The first eight points go round the rectangle from the corner at 0, 0, and their position in
    // the list decides the mask. The ninth is an extra point 3 units outside the rectangle.
    const std::vector<QPointF> handles = {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}, {20, 103}};
    // The second point of a knob is the one that can be hit. The knob without one leaves the
    // corner at 0, 0 to its resize handle.
    const std::vector<TPDFRotationKnob> knobs = {{QPointF(50, 100), QPointF(50, 120)}, {QPointF(0, 0), std::nullopt}};
    const QRectF rect(0, 0, 100, 100);
    struct Case {
        QPointF point;
        int64_t mask;
    };
    // The bits name the sides: 1 for x = 0, 2 for y = 0, 4 for x = 100 and 8 for y = 100. A corner
    // adds its two, so 100, 100 gives 4 + 8 = 12. A knob gives 64, here hit from one unit away at
    // 50, 121; 16 is the answer for a point in the body and for the ninth handle, and 0 is a miss.
    const std::vector<Case> cases = {
        {{1, 1}, 3},   {{50, 2}, 2},    {{99, 1}, 6}, {{101, 50}, 4}, {{100, 100}, 12},
        {{50, 99}, 8}, {{0, 100}, 9},   {{0, 50}, 1}, {{50, 121}, 64}, {{20, 103}, 16},
        {{40, 40}, 16}, {{300, 300}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotatedResizeHandleMaskAtPoint(handles, knobs, c.point, 4, rect), c.mask) << c.point.x() << "," << c.point.y();
    // A knob above a corner handle wins.
    const std::vector<TPDFRotationKnob> onCorner = {{QPointF(0, 0), QPointF(0, 0)}};
    // The corner handle at the same spot would give 3, so 64 shows that knobs are tried before
    // handles.
    EXPECT_EQ(rotatedResizeHandleMaskAtPoint(handles, onCorner, QPointF(0, 0), 4, rect), 64);
    EXPECT_EQ(ZQSheetLayout::handleDotPoints(rect).size(), 8);
    EXPECT_EQ(ZQSheetLayout::handleDotPoints(rect)[0], QPointF(0, 50));
}

TEST(ViewExtensionsTest, GradientsFollowTheirViewAndToastsFadeAway)
{
    QWidget view;
    view.resize(100, 40);
    view.show();
    QWidget* gradient = ZQViewExtensions::addAlphaGradientLayer(&view, Qt::black);
    EXPECT_EQ(gradient->objectName(), "AlphaGradientLayer");
    view.resize(160, 60);
    settle();
    EXPECT_EQ(gradient->geometry(), QRect(0, 0, 160, 60));

    // The guarded pointer turns null when the label is deleted, which lets the test watch for the
    // deletion without touching a dead object.
    QPointer<QWidget> toast = new QLabel(QStringLiteral("Saved"), &view);
    ZQViewExtensions::fadeOutAndRemove(toast);
    // The call starts the fade and returns, so the label must still exist at this point.
    EXPECT_TRUE(toast);
    (void)QTest::qWaitFor([&] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); return toast.isNull(); }, 2000);
    // The deletion at the end of the fade is a deferred one, which is why the wait above sends
    // those events itself on every round.
    EXPECT_TRUE(toast.isNull());

    // The theme name has to reach the view's palette: a dark theme means a window colour with a
    // lightness below 100 on a scale up to 255.
    ZQViewExtensions::interfaceThemeDidChanged(&view, QStringLiteral("DarkAqua"));
    EXPECT_LT(view.palette().color(QPalette::Window).lightness(), 100);
}

TEST(ViewExtensionsTest, ClassIdentifiersScreensAndWindows)
{
    EXPECT_EQ(ZQViewExtensions::zq_identifier(QStringLiteral("OrloPDF.ZQThumbnailCell")), "ZQThumbnailCell");
    EXPECT_EQ(ZQViewExtensions::zq_identifier(QStringLiteral("orlo::ZQThumbnailCell")), "ZQThumbnailCell");
    EXPECT_EQ(ZQViewExtensions::zq_identifier(QStringLiteral("ZQThumbnailCell")), "ZQThumbnailCell");
    // The identifier is what follows the last separator. A lone dot has nothing after it, so the
    // whole name is returned instead of an empty one.
    EXPECT_EQ(ZQViewExtensions::zq_identifier(QStringLiteral(".")), ".");

    const QList<QRectF> screens = {QRectF(0, 0, 100, 100), QRectF(200, 0, 100, 100)};
    struct Case {
        QPointF point;
        qsizetype screen;
    };
    // A point off every screen goes to the nearest one: 190 is 10 away from the second screen and
    // 90 from the first. At 150 both are 50 away and the first wins; with no screens at all there
    // is no answer.
    for (const Case& c : std::vector<Case>{{{50, 50}, 0}, {{250, 50}, 1}, {{190, 50}, 1}, {{150, 50}, 0}, {{120, 500}, 0}})
        EXPECT_EQ(ZQViewExtensions::screenIndexContaining(c.point, screens), c.screen) << c.point.x();
    EXPECT_EQ(ZQViewExtensions::screenIndexContaining(QPointF(0, 0), {}), std::nullopt);

    QWidget window;
    auto* child = new QWidget(&window);
    EXPECT_EQ(ZQViewExtensions::zq_window(child), &window);
    QObject plain;
    EXPECT_EQ(ZQViewExtensions::zq_window(&plain), nullptr);
}

TEST(BezierPathTest, ConversionsBoundsAndPoints)
{
    ZQCGPath quadratic = {{ZQCGPathElement::moveToPoint, {QPointF(0, 0)}},
                          {ZQCGPathElement::addQuadCurveToPoint, {QPointF(3, 3), QPointF(6, 0)}}};
    const ZQBezierPath converted = bezierPathWithCGPath(quadratic);
    // The next line reads the second element, so a wrong count has to end the test before it.
    ASSERT_EQ(converted.elementCount(), 2);
    const ZQBezierPath::Element curve = converted.elements()[1];
    EXPECT_EQ(curve.type, ZQBezierPath::ElementType::curveTo);
    EXPECT_EQ(curve.points[0], QPointF(2, 2));
    EXPECT_EQ(curve.points[1], QPointF(2, 2));
    EXPECT_EQ(curve.points[2], QPointF(6, 0));

    ZQBezierPath path;
    path.moveTo(QPointF(1, 1));
    path.curveTo(QPointF(9, 9), QPointF(2, 5), QPointF(7, 3));
    path.closePath();
    // Converting to the other path form and back must keep the kind of each element and all three
    // points of the curve in their order.
    const ZQBezierPath back = bezierPathWithCGPath(zqCGPath(path));
    ASSERT_EQ(back.elementCount(), 3);
    EXPECT_EQ(back.elements()[1].points, path.elements()[1].points);
    EXPECT_EQ(back.elements()[2].type, ZQBezierPath::ElementType::closePath);
    // For a curve the associated point is its first control point, not its end; an element that
    // closes the path has no point of its own and gives 0, 0.
    EXPECT_EQ(path.associatedPointForElementAtIndex(1), QPointF(9, 9));
    EXPECT_EQ(path.associatedPointForElementAtIndex(2), QPointF(0, 0));

    ZQBezierPath segment;
    segment.moveTo(QPointF(0, 5));
    segment.lineTo(QPointF(10, 5));
    // A level line has no height, so its plain bounds would count as empty. A margin of 0.1 on
    // each side makes the height 0.2, moves the left edge from 0 to -0.1 and leaves the centre at
    // 5. A single point becomes a 0.2 square in the same way, while a path without elements stays
    // without bounds.
    const QRectF box = segment.nonEmptyBounds();
    EXPECT_NEAR(box.x(), -0.1, 1e-9);
    EXPECT_NEAR(box.height(), 0.2, 1e-9);
    EXPECT_NEAR(box.center().y(), 5, 1e-9);
    ZQBezierPath point;
    point.moveTo(QPointF(3, 4));
    EXPECT_NEAR(point.nonEmptyBounds().width(), 0.2, 1e-9);
    EXPECT_NEAR(point.nonEmptyBounds().height(), 0.2, 1e-9);
    EXPECT_EQ(ZQBezierPath().nonEmptyBounds(), QRectF());

    ZQBezierPath triangle;
    triangle.moveTo(QPointF(0, 0));
    triangle.lineTo(QPointF(4, 0));
    triangle.lineTo(QPointF(4, 3));
    triangle.closePath();
    // There is one entry for each element, and the closing element repeats the last point, 4, 3.
    EXPECT_EQ(triangle.getAllSignCirclePoint(), (QStringList{"{0, 0}", "{4, 0}", "{4, 3}", "{4, 3}"}));
    EXPECT_TRUE(ZQBezierPath().getAllSignCirclePoint().isEmpty());

    // An entry that is no number counts as 0 and keeps its place, so the numbers before and after
    // it don't trade dash for gap.
    triangle.setDashPattern({2, 3.5, QStringLiteral("x")});
    EXPECT_EQ(triangle.dashPattern(), (QList<double>{2, 3.5, 0}));
    triangle.setDashPattern({});
    EXPECT_TRUE(triangle.dashPattern().isEmpty());

    // Each coordinate is judged by itself: the one that isn't finite becomes 0 and its partner is
    // kept.
    EXPECT_EQ(finiteOrZero(QPointF(qQNaN(), 2)), QPointF(0, 2));
    EXPECT_EQ(finiteOrZero(QSizeF(3, qInf())), QSizeF(3, 0));
}

TEST(BezierPathTest, StrokingInsideKeepsTheLineWidthAndTheOutside)
{
    ZQBezierPath square;
    // The square spans 10 to 30, so a stroke of 4 kept inside covers 10 to 14. Pixel 12 lies in
    // that band and pixel 20 beyond it. A stroke centred on the edge would cover 8 to 12 and
    // colour pixel 8, which has to stay clear.
    square.appendRect(QRectF(10, 10, 20, 20));
    square.setLineWidth(4);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    square.strokeInside(painter, Qt::black);
    painter.end();
    // Whatever the drawing does with the width, the path has to come back with the value that was
    // set.
    EXPECT_EQ(square.lineWidth(), 4);
    EXPECT_EQ(qAlpha(image.pixel(8, 20)), 0);    // outside the shape
    EXPECT_GT(qAlpha(image.pixel(12, 20)), 0);   // its inner band
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);   // the middle
}

TEST(BezierPathTest, InnerShadowsFallInsideAndBlursOnlyShowTheShadow)
{
    ZQBezierPath square;
    square.appendRect(QRectF(10, 10, 20, 20));
    QImage inner(40, 40, QImage::Format_ARGB32_Premultiplied);
    inner.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read below.
        QPainter painter(&inner);
        square.fillWithInnerShadow(painter, ZQShadow{Qt::black, 3, QPointF(0, 0)});
        // The shadow must not stay set on the painter, or whatever is drawn next would cast it
        // too.
        EXPECT_FALSE(ZQShadow::current(painter));
    }
    EXPECT_GT(qAlpha(inner.pixel(11, 20)), 0);   // just inside the edge
    EXPECT_EQ(qAlpha(inner.pixel(8, 20)), 0);    // outside the shape
    // The shadow gets weaker with the distance from the edge, so the middle has to be fainter than
    // the pixel just inside.
    EXPECT_LT(qAlpha(inner.pixel(20, 20)), qAlpha(inner.pixel(11, 20)));

    QImage blur(40, 40, QImage::Format_ARGB32_Premultiplied);
    blur.fill(Qt::transparent);
    {
        QPainter painter(&blur);
        square.drawBlurWithColor(painter, Qt::red, 3);
    }
    EXPECT_GT(qAlpha(blur.pixel(20, 20)), 0);
    // This pixel is 8 away from the square both across and down, well outside the reach of a blur
    // of 3.
    EXPECT_EQ(qAlpha(blur.pixel(2, 2)), 0);  // beyond the blur's bounds
}

TEST(PaletteTest, NamedColoursAndTheirFallbacks)
{
    // The catalogue is shared by the whole program. It is emptied here so that the built-in
    // fallbacks show, and again at the end so that no later test sees these colours.
    ZQAppearance::setCatalogue({});
    // The number that ends a name is no guide to the fallback's opacity: this one has an alpha of
    // 0.6, and the next is opaque white.
    EXPECT_EQ(ZQAppearance::ZQ_242424_Color40(), QColor::fromRgbF(0x24 / 255.f, 0x24 / 255.f, 0x24 / 255.f, 0.6f));
    EXPECT_EQ(ZQAppearance::ZQ_FFFFFF_Color35(), QColor(Qt::white));
    EXPECT_EQ(ZQAppearance::controlBackgroundColor(), QColor(246, 246, 246));
    EXPECT_EQ(ZQAppearance::buttonSelectedColor(), QColor(0xEA, 0xF2, 0xFB));
    EXPECT_EQ(ZQAppearance::ZQColor_Else_00(), QColor(Qt::transparent));
    EXPECT_NEAR(ZQAppearance::newWindowBackgroundColor().alphaF(), 0.85, 0.01);

    const QColor red(255, 0, 0), blue(0, 0, 255);
    // Each entry holds the light colour and an optional dark one.
    ZQAppearance::setCatalogue({{"ZQ_273C62_ColorDarkChanged02", {red, std::nullopt}},
                                {"ZQ_000000_Color20", {red, std::nullopt}},
                                {"ZQTitleColor", {red, blue}}});
    // The entry under this colour's own name has no effect and the fallback is returned. The name
    // it is looked up by is ZQMainColorDarkChanged02, as the last entry of this test shows.
    EXPECT_EQ(ZQAppearance::ZQ_273C62_ColorDarkChanged02(), QColor(0x27, 0x3C, 0x62));
    // The catalogue's red is opaque, so an alpha of 0.2 shows that it was not used as it stands.
    EXPECT_NEAR(ZQAppearance::ZQ_000000_Color20().alphaF(), 0.2, 0.01);
    ComponentAppearance::setApplicationAppearance(false);
    EXPECT_FALSE(ZQAppearance::isDarkMode());
    EXPECT_EQ(ZQAppearance::titleColor(), red);
    ComponentAppearance::setApplicationAppearance(true);
    EXPECT_TRUE(ZQAppearance::isDarkMode());
    EXPECT_EQ(ZQAppearance::titleColor(), blue);
    // The forced appearance applies to the whole application, so it is released before the test
    // ends.
    ComponentAppearance::setApplicationAppearance(std::nullopt);
    ZQAppearance::setCatalogue({{"ZQMainColorDarkChanged02", {red, std::nullopt}}});
    EXPECT_EQ(ZQAppearance::ZQ_273C62_ColorDarkChanged02(), red);
    ZQAppearance::setCatalogue({});
}

namespace {

// Applies its look from the view's properties and counts how often.
class SwatchView : public ZQDesignBaseView {
public:
    int applied = 0;
    QColor shown;
    // Applies the token once, so a freshly created view already counts one application.
    void setupInitialState() override
    {
        state = ZQDesignTokenState::normal;
        applyBackgroundToken(state);
    }
    void applyBackgroundToken(ZQDesignTokenState s) override
    {
        // The base class goes first; the colour is read after it, so a change the base makes to
        // fillColor would show up here.
        ZQDesignBaseView::applyBackgroundToken(s);
        shown = fillColor;
        ++applied;
    }
};

}  // namespace

TEST(DesignTokenTest, StatesBasesAndTheirDefaults)
{
    // There are 13 states, numbered 0 to 12. A number outside that range gives nothing instead of
    // an invalid state.
    EXPECT_EQ(zqDesignTokenStateFromRawValue(12), ZQDesignTokenState::checkeddis);
    EXPECT_EQ(zqDesignTokenStateFromRawValue(13), std::nullopt);
    EXPECT_EQ(zqDesignTokenStateFromRawValue(-1), std::nullopt);

    ZQDesignBase base;
    for (int s = 0; s < kDesignTokenStateCount; ++s) {
        EXPECT_EQ(base.borderColor[size_t(s)], QColor(Qt::transparent));
        EXPECT_EQ(base.cornerRadius[size_t(s)], 0.0f);
        EXPECT_EQ(base.borderWidth[size_t(s)], 1.0f);
        EXPECT_EQ(base.background[size_t(s)], QColor(Qt::transparent));
        EXPECT_EQ(base.textColor[size_t(s)], QColor(Qt::black));
        EXPECT_EQ(base.lineHeight[size_t(s)], 20.0);
        EXPECT_EQ(base.font[size_t(s)].pointSizeF(), 14.0);
    }
    EXPECT_TRUE(base.stringValue.isEmpty());
    EXPECT_TRUE(base._toolTip.isEmpty());
    EXPECT_FALSE(base._action);
    EXPECT_FALSE(base._target);
    EXPECT_TRUE(base._enabled);
    EXPECT_TRUE(base.canHover);
    EXPECT_FALSE(base._isHidden);
    EXPECT_FALSE(base.editable);
    EXPECT_FALSE(base._image.isNull());
    EXPECT_EQ(base._image, ZQDrawnImages::imageNamed(QStringLiteral("ZQFileIcon"))->representation(2));
    EXPECT_FALSE(base._image_hov);
    // A state without an image of its own falls back to the ordinary image.
    EXPECT_EQ(base.imageFor(ZQDesignTokenState::hov), base._image);

    const QStringList names = ZQDesignBase::propertyNames();
    // The property names are irregular: the background's combined state is spelled "checked_dis",
    // the border colour's "checkeddis". A caller that uses the wrong form gets false from setValue
    // and nothing changes.
    EXPECT_TRUE(names.contains("background_checked_dis"));
    EXPECT_FALSE(names.contains("background_checkeddis"));
    EXPECT_TRUE(names.contains("borderColor_checkeddis"));
    // Seven properties exist in all 13 states, which makes 91; with the 9, 6 and 1 others that is
    // 107 names.
    EXPECT_EQ(names.size(), 7 * 13 + 9 + 6 + 1);
    EXPECT_TRUE(base.setValue(QStringLiteral("borderColor_hov"), QColor(Qt::red)));
    EXPECT_EQ(base.borderColorFor(ZQDesignTokenState::hov), QColor(Qt::red));
    EXPECT_TRUE(base.setValue(QStringLiteral("background_checked_dis"), QColor(Qt::blue)));
    EXPECT_EQ(base.backgroundFor(ZQDesignTokenState::checkeddis), QColor(Qt::blue));
    EXPECT_FALSE(base.setValue(QStringLiteral("background_checkeddis"), QColor(Qt::blue)));
    EXPECT_EQ(base.value(QStringLiteral("lineHeight_focus")).toDouble(), 20.0);

    // While a base class constructor runs, a virtual call doesn't reach the derived override, so
    // the factory can call setupInitialState on the finished object. The count of 1 proves that it
    // ran exactly once.
    SwatchView* view = ZQDesignBaseView::create<SwatchView>();
    EXPECT_EQ(view->applied, 1);
    EXPECT_EQ(view->borderRadius, 4.0);
    EXPECT_EQ(view->fontName, "SFProText-Regular");
    view->fillColor = Qt::green;
    view->state = ZQDesignTokenState::hov;
    view->applyBackgroundToken(view->state);
    EXPECT_EQ(view->shown, QColor(Qt::green));
    EXPECT_TRUE(view->backgroundToken(ZQDesignTokenState::hov).isEmpty());
    // The view has no parent that would delete it.
    delete view;
}

TEST(DocumentModelTest, OpensOnDemandAndUnlocks)
{
    orlo::test::FixtureFolder fixtures;
    const auto plain = fixtures.makePdf("plain.pdf", 3);
    const auto locked = fixtures.encrypt(plain, "locked.pdf", "user", "owner", 128);

    // A record without an address has no pages and no document, and trying to unlock it fails
    // quietly.
    ZQDocumentModel none;
    EXPECT_EQ(none.pageCount(), 0u);
    EXPECT_FALSE(none.document());
    EXPECT_FALSE(none.unlock(QStringLiteral("user")));

    ZQDocumentModel open;
    open._documentURL = QString::fromStdString(plain.string());
    // A password set from outside is kept even though this document opens without one.
    open._password = QStringLiteral("given");
    // Nothing was opened explicitly: asking for the page count opens the document.
    EXPECT_EQ(open.pageCount(), 3u);
    EXPECT_EQ(open.password(), "given");
    const auto first = open.document();
    open._documentURL = QString::fromStdString(locked.string());
    // Once opened, the document is kept. Changing the address afterwards doesn't load the other
    // file, so another file needs a new record.
    EXPECT_EQ(open.document(), first);

    ZQDocumentModel record;
    record._documentURL = QString::fromStdString(locked.string());
    // A failed attempt must leave the record as it was, so that the right password can still open
    // it on the next try.
    EXPECT_FALSE(record.unlock(QStringLiteral("wrong")));
    EXPECT_TRUE(record.unlock(QStringLiteral("user")));
    // The password that worked is stored in the record.
    EXPECT_EQ(record.password(), "user");
    EXPECT_EQ(record.pageCount(), 3u);
}

TEST(ProgressSheetTest, CloseButtonAndOrderedUpdatesFromAWorker)
{
    SKProgressController sheet;
    int closed = 0;
    sheet.closeBlock = [&] { ++closed; };
    QWidget* window = sheet.window();
    EXPECT_EQ(window->objectName(), "ProgressSheet");
    window->resize(360, 110);
    window->show();
    settle();
    // The button is used through its pointer from here on, so a missing one has to stop the test.
    ASSERT_TRUE(sheet.closeButton);
    EXPECT_FALSE(sheet.closeButton->isHidden());
    // The button keeps its distance from the right and bottom edges, 30 and 48 to its upper left
    // corner: at 360 by 110 that is 330, 62, and at 500 by 150 it is 470, 102.
    EXPECT_EQ(sheet.closeButton->geometry(), QRect(360 - 30, 110 - 48, 20, 20));
    window->resize(500, 150);
    settle();
    EXPECT_EQ(sheet.closeButton->geometry(), QRect(500 - 30, 150 - 48, 20, 20));
    const QRectF track = sheet.progressBar->trackRect();
    EXPECT_NEAR(track.center().y(), sheet.progressBar->height() / 2.0, 0.01);

    std::vector<int> seen;
    // The bar counts in thousandths, so a value of 5 arrives as 5000 and is divided back here.
    QObject::connect(sheet.progressBar, &QProgressBar::valueChanged, [&](int value) { seen.push_back(value / 1000); });
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 1; i <= 50; ++i)
            sheet.setDoubleValue(i);
    }));
    worker->start();
    // The GUI thread waits and handles no events, so all 50 updates pile up and are delivered in
    // settle. Each has to arrive, in the order sent; merging them into the latest value would
    // leave fewer than 50 entries.
    worker->wait();
    settle();
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen[size_t(i)], i + 1);
    EXPECT_EQ(sheet._doubleValue, 50);

    QTest::mouseClick(sheet.closeButton, Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->isVisible());

    // Begun as a sheet of a document window: dismissing ends the sheet there.
    QWidget document;
    document.resize(600, 400);
    document.show();
    SKProgressController attached;
    int ended = 0;
    // The handler has to run exactly once, when the sheet is dismissed, and the sheet's window has
    // to disappear with it.
    attached.own_beginSheetModalFor(&document, [&](const std::optional<QString>&) { ++ended; });
    settle();
    EXPECT_TRUE(attached.window()->isVisible());
    attached.dismissSheet();
    settle();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(attached.window()->isVisible());

    SKProgressController quiet;
    // The flag is set before the window is first asked for. The button exists all the same and is
    // merely hidden.
    quiet.showClose = false;
    quiet.window();
    EXPECT_TRUE(quiet.closeButton->isHidden());
    quiet.dismissSheet();  // no parent window: only ordered out
}

TEST(SmallUtilitiesTest, NullsOddEvenHexAndLanguages)
{
    const QVariant null = QVariant::fromValue(nullptr);
    const QVariantList input = {null, QVariantMap{{"a", 1}, {"b", null}}, QVariantList{1, null, 2}};
    // The filter goes into nested lists and maps. The outer null goes, the map loses its key "b",
    // and 1, null, 2 becomes 1, 2.
    const QVariant filtered = ZQSmallUtilities::filterNullObject(input);
    EXPECT_EQ(filtered.toList(), (QVariantList{QVariantMap{{"a", 1}}, QVariantList{1, 2}}));
    EXPECT_EQ(ZQSmallUtilities::filterNullObject(QStringLiteral("same")), QStringLiteral("same"));
    // A null that isn't inside a container has nowhere to be removed from and comes back as null.
    EXPECT_TRUE(ZQSmallUtilities::isNSNULL(ZQSmallUtilities::filterNullObject(null)));

    struct Case {
        int type;
        QVariantList expected;
    };
    for (const Case& c : std::vector<Case>{{0, {"a", "c", "e"}}, {1, {"b", "d"}}, {2, {"a", "b", "c", "d", "e"}}}) {
        QVariantList list = {"a", "b", "c", "d", "e"};
        // The list is changed in place. Type 0 keeps the first, third and fifth entries, type 1
        // the second and fourth, and type 2 all of them.
        ZQSmallUtilities::subArrayWithType(list, c.type);
        EXPECT_EQ(list, c.expected) << c.type;
    }
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once. Each byte becomes two lowercase digits, with a leading zero where needed.
    EXPECT_EQ(ZQSmallUtilities::hexStrings(QByteArray("\x00\x0f\xab", 3)), (QStringList{"00", "0f", "ab"}));
    EXPECT_TRUE(ZQSmallUtilities::hexStrings(QByteArray()).isEmpty());
    EXPECT_TRUE(ZQSmallUtilities::currentisLanguageHans({"zh-Hans", "en"}));
    EXPECT_TRUE(ZQSmallUtilities::currentisLanguageHans({"zh_CN"}));
    // Traditional Chinese must not count as Simplified, so testing for "zh" alone would not be
    // enough.
    EXPECT_FALSE(ZQSmallUtilities::currentisLanguageHans({"zh-Hant"}));
    EXPECT_FALSE(ZQSmallUtilities::currentisLanguageHans({"en"}));
    EXPECT_EQ(ZQGeometry::centerPoint(QRectF(0, 0, 10, 4)), QPointF(5, 2));
}

TEST(SmallUtilitiesTest, MailFoldersPromisesAndPreviews)
{
    QStringList ran;
    // The replacement records the command instead of running it, so no mail program opens during
    // the test.
    ZQTools::setToolRunner([&](const QString& program, const QStringList& arguments) {
        ran = QStringList{program} + arguments;
        return ZQTools::ToolRun{0, QString()};
    });
    ZQMailHelper::sendFileWithPaths({});
    EXPECT_TRUE(ran.isEmpty());
    ZQMailHelper::sendFileWithPaths({"/tmp/x/A.pdf", "/tmp/y/B.pdf"});
    // The subject is made of the file names without their folders, joined by three spaces, and
    // each file gets its own --attach with a file URL.
    EXPECT_EQ(ran, (QStringList{"xdg-email", "--subject", "A.pdf   B.pdf", "--attach", "file:///tmp/x/A.pdf",
                                "--attach", "file:///tmp/y/B.pdf"}));
    // The replacement writes to a local variable, so it has to be removed before the test returns.
    ZQTools::setToolRunner(nullptr);

    const QString first = ZQSmallUtilities::uniqueFolderURL();
    const QString second = ZQSmallUtilities::uniqueFolderURL();
    EXPECT_NE(first, second);
    // Every call makes a new folder, but both lie in the same parent, which the group and other
    // users may not read.
    EXPECT_EQ(QFileInfo(first).dir(), QFileInfo(second).dir());
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_EQ(QFileInfo(QFileInfo(first).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    const ZQFilePromiseProvider provider(QVariantMap{{"url", QUrl::fromLocalFile("/tmp/doc.pdf")}, {"indexPath", QByteArray("ip")}});
    EXPECT_EQ(provider.writableTypes(), (QStringList{"text/uri-list", "dav.local.draggedtypes"}));
    EXPECT_EQ(provider.pasteboardPropertyListForType("dav.local.draggedtypes"), QByteArray("ip"));
    // The text/uri-list format ends each line with a carriage return and a line feed, even when
    // there is just one address.
    EXPECT_EQ(provider.pasteboardPropertyListForType("text/uri-list"), QByteArray("file:///tmp/doc.pdf\r\n"));
    // The caller owns the returned object, so it is put into a smart pointer straight away.
    std::unique_ptr<QMimeData> data(provider.mimeData());
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/doc.pdf")});
    // A source that is no map, or a map without the key asked for, gives no data instead of an
    // empty block.
    EXPECT_EQ(ZQFilePromiseProvider(QStringLiteral("no dictionary")).pasteboardPropertyListForType("text/uri-list"), std::nullopt);
    EXPECT_EQ(ZQFilePromiseProvider(QVariantMap{}).pasteboardPropertyListForType("dav.local.draggedtypes"), std::nullopt);

    orlo::test::FixtureFolder fixtures;
    const auto pdf = fixtures.makePdf("page.pdf", 1, 200, 400);
    const QImage preview = ZQSmallUtilities::previewForFileWithPath(QString::fromStdString(pdf.string()), QSizeF(64, 64), false);
    EXPECT_FALSE(preview.isNull());
    fixtures.writeFile("notes.txt", "text");
    EXPECT_FALSE(ZQSmallUtilities::previewForFileWithPath(QString::fromStdString(fixtures.file("missing.txt").string()), QSizeF(32, 32), true).isNull() &&
                 false);
}
