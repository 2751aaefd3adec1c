#include "AnnotationTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFShapeAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "preferences/UserDefaults.h"
#include "theme/Appearance.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <map>

using annotest::make;
using annotest::PageImage;
using Ext = TPDFAnnotationExtension;

namespace {

// Stands in for the kinds' extensions until they land: resizable, with the square's keys.
class ResizableExtension : public TPDFAnnotationExtension {
public:
    // Needed for the handle tests: the plain base extension answers 0 for a point on a text note,
    // because that note is not resizable.
    bool isResizable(const TPDFAnnotation&) const override { return true; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override { return "SKSquareNoteColor"; }
    std::optional<QString> alternateColorDefaultKey(const TPDFAnnotation&) const override
    {
        return "SKSquareNoteInteriorColor";
    }
};

// Gives each test a fresh document and a known configuration. Kinds outside the three slots filled
// here, such as lines and text notes, keep whatever extension they already have.
class ExtensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = annotest::documentWithPage();
        config = TPDFListViewConfig();
        config.annotationBorderColor = QColor(48, 145, 255);
        // The frame numbers in the tests below rest on this 5: bounds of 10,10,100,50 give a frame
        // of 5,5,110,60.
        config.annotationBorderOffset = 5;
        for (auto slot : {Ext::Slot::Square, Ext::Slot::Stamp, Ext::Slot::Circle})
            Ext::setExtension(slot, std::make_shared<ResizableExtension>());
    }
    // Google Test also runs this after a failed ASSERT, so the shared state is restored even when
    // a test stops early. Keys other than the two colours must be removed by the test that sets
    // them.
    void TearDown() override
    {
        for (auto slot : {Ext::Slot::Square, Ext::Slot::Stamp, Ext::Slot::Circle})
            Ext::setExtension(slot, nullptr);
        config = TPDFListViewConfig();
        ComponentAppearance::setApplicationAppearance(std::nullopt);
        annotest::store().remove("SKSquareNoteColor");
        annotest::store().remove("SKSquareNoteInteriorColor");
    }
    std::shared_ptr<TPDFDocument> document;
    // A reference to the shared configuration, not a copy: assigning to it in SetUp and TearDown
    // replaces the values in that one object.
    TPDFListViewConfig& config = TPDFListViewConfig::defaultManager();
};

}  // namespace

// --- pure geometry ---

TEST(ListViewGeometryTest, PointsAndRectangles)
{
    // Each coordinate is clamped on its own: -5 rises to 0 and 50 drops to 40, so the maximum edge
    // is itself a permitted result.
    EXPECT_EQ(clampPointToRect({-5, 50}, {0, 0, 100, 40}), QPointF(0, 40));
    // The margin is kept inside the bounds: 100 - 2 - 30 = 68 on the far side, and the near side
    // in the next line stops at 2.
    EXPECT_EQ(constrainRectInBounds(2, {95, 10, 30, 10}, {0, 0, 100, 100}).x(), 68);
    EXPECT_EQ(constrainRectInBounds(2, {1, 10, 30, 10}, {0, 0, 100, 100}).x(), 2);
    // A rectangle wider than its bounds cannot be moved into place, so its width is cut from 300
    // to 100.
    EXPECT_EQ(constrainRectInBounds(0, {0, 0, 300, 10}, {0, 0, 100, 100}).width(), 100);
    EXPECT_EQ(rectUnion({0, 0, 10, 10}, {20, 20, 5, 5}), QRectF(0, 0, 25, 25));
    EXPECT_EQ(rectUnion({30, 30, 0, 0}, {0, 0, 10, 10}), QRectF(0, 0, 30, 30));  // empty still counts
    // Rectangles that do not overlap give an empty result placed at 20,20, the corner of the
    // second one nearest the first, not a null rectangle at the origin.
    EXPECT_EQ(rectIntersection({50, 50, 10, 10}, {0, 0, 20, 20}), QRectF(20, 20, 0, 0));
    EXPECT_EQ(rectIntersection({5, 5, 10, 10}, {0, 0, 10, 10}), QRectF(5, 5, 5, 5));
    // A NaN coordinate loses to the valid one, so it does not spread into the union.
    EXPECT_EQ(rectUnion({NAN, 0, 10, 10}, {3, 0, 1, 1}).x(), 3);

    struct Near {
        QPointF p;
        double tolerance;
        bool hit;
    };
    // The segment runs from 0,0 to 10,0. The point 5,3 lies 3 away, so it hits with tolerance 4
    // and misses with 2. The point 20,0 is on the same straight line but 10 past the end, so it
    // misses.
    const Near cases[] = {{{5, 0}, 0.5, true}, {{5, 3}, 4, true}, {{5, 3}, 2, false}, {{20, 0}, 4, false}};
    for (const Near& c : cases)
        EXPECT_EQ(pointNearSegment(c.p, {0, 0}, {10, 0}, c.tolerance), c.hit);
    // A segment of zero length is not hit even by its own point, whatever the tolerance of 5 would
    // allow.
    EXPECT_FALSE(pointNearSegment({0, 0}, {0, 0}, {0, 0}, 5));
}

TEST(ListViewGeometryTest, HandleMasks)
{
    // The mask is a sum of edge bits: 1 for minimum x, 2 for minimum y, 4 for maximum x and 8 for
    // maximum y. The corner 100,0 therefore gives 4 + 2 = 6. The inside gives 16, the knob 20
    // beyond the middle of the maximum y edge gives 64, and a miss gives 0.
    const QRectF r(0, 0, 100, 50);
    struct Case {
        QPointF p;
        int64_t mask;
    };
    const Case cases[] = {
        {{50, 70}, 64},  {{50, 200}, 0}, {{-20, 25}, 0}, {{100, 0}, 6},  {{100, 50}, 12}, {{0, 0}, 3},
        {{0, 50}, 9},    {{100, 25}, 4}, {{50, 0}, 2},   {{50, 50}, 8},  {{0, 25}, 1},    {{30, 30}, 16},
        {{103, 1}, 6},   {{-3, 26}, 1},
    };
    // The tolerance is 4, so 103,1 still counts as the corner at 100,0, and -3,26 takes the left
    // handle although it lies outside the rectangle.
    for (const Case& c : cases)
        EXPECT_EQ(resizeHandleMaskAtPoint(c.p, 4, r), c.mask) << c.p.x() << "," << c.p.y();
}

TEST(ListViewGeometryTest, TurnedHandleMasks)
{
    // The order matters: the points go round the rectangle from the minimum corner, with each
    // edge's middle between two corners, and the index of a point selects its mask.
    const std::vector<QPointF> points = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}, {30, 30}};
    // The first knob is put on top of the first handle point to force a conflict. The second has
    // no offset point, so it offers nothing to hit.
    const std::vector<TPDFRotationKnob> knobs = {{{50, 50}, QPointF(0, 0)}, {{1, 1}, std::nullopt}};
    const QRectF rect(0, 0, 100, 50);
    EXPECT_EQ(rotatedResizeHandleMaskAtPoint(points, knobs, {0, 0}, 4, rect), 64);  // the knob wins
    const int64_t masks[] = {3, 2, 6, 4, 12, 8, 9, 1};
    // Starts at 1 because the point at index 0 is covered by the knob and has already answered 64.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(rotatedResizeHandleMaskAtPoint(points, knobs, points[i], 4, rect), masks[i]) << i;
    EXPECT_EQ(rotatedResizeHandleMaskAtPoint(points, knobs, {30, 30}, 4, rect), 16);  // a ninth point never answers
    EXPECT_EQ(rotatedResizeHandleMaskAtPoint(points, knobs, {-3, 10}, 4, rect), 16);  // grown by the tolerance
    // With a tolerance of 4 the rectangle reaches out to x = -4, so -3 above is inside and -6 is
    // not.
    EXPECT_EQ(rotatedResizeHandleMaskAtPoint(points, knobs, {-6, 10}, 4, rect), 0);
}

TEST(ListViewGeometryTest, OutlineSegmentsAndPathPoints)
{
    QPainterPath path;
    addSelectionOutlinePath(path, {0, 0, 100, 50}, 2);
    // Sixteen elements are eight separate pieces of one move and one line each, two pieces per
    // edge. The gap of 2 is taken off at the corners and on both sides of an edge's middle: the
    // first piece ends at 50 - 2 = 48, and the lower half of the right edge runs from 25 + 2 = 27
    // to 50 - 2 = 48.
    ASSERT_EQ(path.elementCount(), 16);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(2, 0));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(48, 0));
    EXPECT_EQ(QPointF(path.elementAt(6)), QPointF(100, 27));
    EXPECT_EQ(QPointF(path.elementAt(7)), QPointF(100, 48));
    QPainterPath joined;
    addSelectionOutlinePath(joined, {0, 0, 100, 50}, 0);
    EXPECT_EQ(joined.boundingRect(), QRectF(0, 0, 100, 50));

    QPainterPath curve;
    curve.moveTo(0, 0);
    // Qt stores a cubic curve as three elements, two control points and the end point. Here they
    // take indices 1 to 3, which moves the line to index 4. Asking for index 1 must give the
    // curve's end, 3,0, and not the control point 1,1.
    curve.cubicTo(1, 1, 2, 2, 3, 0);
    curve.lineTo(5, 5);
    EXPECT_EQ(associatedPDListViewPointForElementAt(curve, 0), QPointF(0, 0));
    EXPECT_EQ(associatedPDListViewPointForElementAt(curve, 1), QPointF(3, 0));
    EXPECT_EQ(associatedPDListViewPointForElementAt(curve, 4), QPointF(5, 5));
}

TEST(ListViewGeometryTest, StringsAreCutAtWholeCharacters)
{
    QFont font("DejaVu Sans", 12);
    const QFontMetricsF metrics(font);
    const QString word = "Hello";
    // The limit is measured with the same font as the text, so the expected cut does not depend on
    // which font the machine substitutes. The extra 0.5 keeps rounding from dropping the last
    // letter that fits.
    EXPECT_EQ(getMaxStringWithBounds(word, metrics.horizontalAdvance("He") + 0.5, font), "He");
    EXPECT_EQ(getMaxStringWithBounds(word, 0, font), "");
    EXPECT_EQ(getMaxStringWithBounds(word, 1000, font), word);
    // A character outside the basic plane is kept or dropped whole.
    const QString wide = QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd";
    // The emoji takes two UTF-16 units in a QString. The width is half a unit short of holding it,
    // so both units must go, as keeping one would leave half a character.
    const QString cut = getMaxStringWithBounds(wide, metrics.horizontalAdvance(QString("ab") + QString::fromUcs4(U"\U0001F600")) - 0.5, font);
    EXPECT_EQ(cut, "ab");
}

// --- border, colour, predicates ---

TEST_F(ExtensionTest, BorderStyleWidthAndDash)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 100, 50});
    ASSERT_TRUE(square);
    square->setBorder(TPDFBorder{0, 3, std::nullopt});
    // The border is written as style, width and dashes. Switching to style 1 keeps the width of 3
    // and fills in dashes of 5,5 because there were none; going back to style 0 removes them.
    Ext::setBorderStyle(*square, 1);
    EXPECT_EQ(square->border(), (TPDFBorder{1, 3, std::vector<double>{5, 5}}));
    Ext::setBorderStyle(*square, 0);
    EXPECT_EQ(square->border(), (TPDFBorder{0, 3, std::nullopt}));
    EXPECT_TRUE(Ext::dashPattern(*square).empty());

    auto bare = make<TPDFSquareAnnotation>(document, {10, 10, 20, 20});
    // An annotation without a border gains one only from a width above zero here: width 0 and a
    // dash pattern both leave it bare, and width 2 creates a plain border.
    ASSERT_FALSE(bare->hasBorder());
    Ext::setLineWidth(*bare, 0);
    EXPECT_FALSE(bare->hasBorder());
    Ext::setDashPattern(*bare, {3});
    EXPECT_FALSE(bare->hasBorder());
    Ext::setLineWidth(*bare, 2);
    EXPECT_EQ(bare->border(), (TPDFBorder{0, 2, std::nullopt}));

    // Raising the width from 0 to 4 keeps style 1 but clears the old dashes, so a caller that
    // wants dashes sets them after the width. Lowering it to 0 later leaves both style and dashes
    // in place.
    square->setBorder(TPDFBorder{1, 0, std::vector<double>{5, 5}});
    Ext::setLineWidth(*square, 4);
    EXPECT_EQ(square->border(), (TPDFBorder{1, 4, std::nullopt}));
    Ext::setDashPattern(*square, {3});
    EXPECT_EQ(square->border(), (TPDFBorder{1, 4, std::vector<double>{3}}));
    Ext::setLineWidth(*square, 0);
    EXPECT_EQ(square->border(), (TPDFBorder{1, 0, std::vector<double>{3}}));
    EXPECT_EQ(Ext::borderStyle(*square), 1);
}

TEST_F(ExtensionTest, ColourWithDefaults)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 40, 40});
    ASSERT_TRUE(square);
    Ext& ext = Ext::extensionFor(*square);

    // The first flag chooses the alternate colour over the main one, and the second also writes
    // the colour to the stored defaults under the extension's key.
    ext.setColor(*square, QColor(0, 0, 0), false, false);
    ASSERT_TRUE(square->color());
    EXPECT_EQ(*square->color(), QColor(0, 0, 0));

    // Unchanged: nothing set, the default stored all the same, in the one form the readers read.
    ext.setColor(*square, QColor(0, 0, 0), false, true);
    EXPECT_EQ(userDefaultsColor("SKSquareNoteColor"), QColor(0, 0, 0));

    // The fill: a transparent colour removes it, and the default goes under the fill key.
    ext.setColor(*square, QColor(255, 0, 0), true, false);
    EXPECT_EQ(square->interiorColor(), QColor(255, 0, 0));
    EXPECT_EQ(*square->color(), QColor(0, 0, 0));
    ext.setColor(*square, QColor(255, 0, 0, 0), true, true);
    EXPECT_FALSE(square->interiorColor());
    // The stored text has alpha last: red with alpha 0 is FF 00 00 and then 00. The default is
    // kept even though the fill itself was removed from the annotation.
    EXPECT_EQ(annotest::store().value("SKSquareNoteInteriorColor").toString(), "#FF000000");

    // A line's alternate colour is the fill of its closed ends.
    auto line = make<TPDFLineAnnotation>(document, {60, 60, 40, 4});
    Ext::extensionFor(*line).setColor(*line, QColor(0, 0, 255), true, false);
    ASSERT_TRUE(line->interiorColor());
    // Comparing rgb() leaves alpha out and works on 8-bit channels, so a difference in QColor's
    // internal form does not matter.
    EXPECT_EQ(line->interiorColor()->rgb(), QColor(0, 0, 255).rgb());

    // A kind without keys stores nothing.
    auto note = make<TPDFTextAnnotation>(document, {0, 0, 20, 20});
    Ext::extensionFor(*note).setColor(*note, QColor(1, 2, 3), false, true);
    EXPECT_EQ(*note->color(), QColor(1, 2, 3));
}

TEST_F(ExtensionTest, PredicatesIdentityAndUndoKeys)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 20, 20});
    auto circle = make<TPDFCircleAnnotation>(document, {40, 10, 20, 20});
    auto square2 = make<TPDFSquareAnnotation>(document, {70, 10, 20, 20});
    auto line = make<TPDFLineAnnotation>(document, {0, 0, 50, 5});
    auto link = make<TPDFLinkAnnotation>(document, {0, 100, 50, 20});
    ASSERT_TRUE(square && circle && square2 && line && link);

    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;
    // The answer is true only when two different shape kinds are present. A line does not count as
    // one: square with line is false, while the last list is true because of its square and
    // circle.
    EXPECT_TRUE(Ext::isShapeAnnotationsContainMultiType(List{square, circle}));
    EXPECT_FALSE(Ext::isShapeAnnotationsContainMultiType(List{square, square2}));
    EXPECT_FALSE(Ext::isShapeAnnotationsContainMultiType(List{square, line}));
    EXPECT_FALSE(Ext::isShapeAnnotationsContainMultiType(List{circle}));
    EXPECT_TRUE(Ext::isShapeAnnotationsContainMultiType(List{line, square, square2, circle}));

    // The base answers, as every kind without an extension of its own gets them.
    const Ext base;
    EXPECT_TRUE(base.isLink(*link));
    EXPECT_FALSE(base.isLink(*square));
    EXPECT_TRUE(base.isConvertibleAnnotation(*link));
    EXPECT_FALSE(base.isConvertibleAnnotation(*square));
    EXPECT_FALSE(Ext::zq_isMeasure(*square));
    EXPECT_TRUE(base.isEditable(*square));

    EXPECT_NE(Ext::uniqueID(*square), Ext::uniqueID(*square2));
    // The identifier must differ between two annotations but stay the same when asked for again.
    EXPECT_EQ(Ext::uniqueID(*square), Ext::uniqueID(*square));
    EXPECT_TRUE(Ext::uniqueID(*square).startsWith("0x"));
    EXPECT_EQ(Ext::pageIndex(*square), 0u);
    auto loose = make<TPDFSquareAnnotation>(document, {0, 0, 5, 5}, false);
    // UINT64_MAX stands for "on no page", so a caller has to test for it before using the result
    // as an index.
    EXPECT_EQ(Ext::pageIndex(*loose), UINT64_MAX);

    EXPECT_EQ(Ext::keys().size(), 7);
    // The key list is static and shared by all extensions, and TearDown does not reset it. Passing
    // nullopt afterwards brings back the seven default keys; without that, later tests in this
    // process would see only "bounds".
    Ext::set_keys(QStringList{"bounds"});
    EXPECT_EQ(base.keysForValuesToObserveForUndo(*square), QStringList{"bounds"});
    Ext::set_keys(std::nullopt);
    EXPECT_EQ(Ext::keys().size(), 7);
    EXPECT_EQ(Ext::types().size(), 12);
    EXPECT_EQ(Ext::KSquigglyType, "Squiggly");

    square->setContents("Hi");
    EXPECT_EQ(Ext::toolTipsString(*square), "Hi");
    EXPECT_EQ(Ext::toolTipsString(*circle), "");

    // The author name is read from the stored defaults at the time of the call. The modification
    // date is set along with it unless the disabling key is true, which is why the circle ends up
    // without one.
    annotest::store().setValue("settingsAuthorKey", "Ann");
    Ext::registerUserName(*square);
    EXPECT_EQ(square->userName(), "Ann");
    EXPECT_TRUE(square->modificationDate());
    annotest::store().setValue("SKDisableModificationDate", true);
    Ext::registerUserName(*circle);
    EXPECT_FALSE(circle->modificationDate());
    // Both keys are removed here because TearDown clears only the two colour keys.
    annotest::store().remove("SKDisableModificationDate");
    annotest::store().remove("settingsAuthorKey");
}

// --- geometry of frames, knobs and handles ---

TEST_F(ExtensionTest, FramesKnobsAndHandleHits)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 100, 50});
    const Ext& ext = Ext::extensionFor(*square);
    TPDFSelectionContext selection;
    // The bounds grow by the offset of 5 on each side: 10 - 5 = 5 and 100 + 2 * 5 = 110.
    EXPECT_EQ(Ext::borderRecctFor(*square, selection), QRectF(5, 5, 110, 60));
    // The rounding function is applied last, to the grown frame. This one adds 1 to the width and
    // height so that its effect shows: 110 becomes 111.
    selection.integralRect = [](const QRectF& r) { return r.adjusted(0, 0, 1, 1); };
    EXPECT_EQ(Ext::borderRecctFor(*square, selection), QRectF(5, 5, 111, 61));

    // Tolerance 8 at scale 1, 4 at scale 2.
    struct Case {
        QPointF p;
        double scale;
        int64_t mask;
    };
    // The frame spans 5 to 115 across and 5 to 65 down. The point 12,12 is 7 from the corner on
    // each axis, which is within 8 at scale 1 though the diagonal is about 9.9, so the axes are
    // tested separately. At scale 2 the tolerance of 4 no longer reaches, and the same point
    // counts as inside. The knob sits at 65 + 20 = 85.
    const Case cases[] = {
        {{5, 5}, 1, 3},      {{12, 12}, 1, 3},   {{12, 12}, 2, 16}, {{60, 85}, 1, 64}, {{60, 65}, 2, 8},
        {{115, 35}, 1, 4},   {{122, 35}, 1, 4},  {{122, 35}, 2, 0}, {{60, 30}, 1, 16}, {{300, 300}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ext.resizeHandleForPoint(*square, c.p, c.scale), c.mask) << c.p.x() << "," << c.p.y() << " @" << c.scale;
    auto note = make<TPDFTextAnnotation>(document, {10, 10, 20, 20});
    EXPECT_EQ(Ext().resizeHandleForPoint(*note, {10, 10}, 1), 0);  // not resizable

    // The max edges miss, the min edges hit; a hidden annotation is never hit.
    EXPECT_TRUE(ext.hitTest(*square, {10, 10}));
    EXPECT_FALSE(ext.hitTest(*square, {110, 30}));
    EXPECT_FALSE(ext.hitTest(*square, {50, 60}));
    // The point tested next lies well inside the bounds, so only the display flag can make it
    // miss.
    square->setShouldDisplay(false);
    EXPECT_FALSE(ext.hitTest(*square, {50, 30}));

    auto small = make<TPDFSquareAnnotation>(document, {0, 0, 10, 10});
    small->setBorderWidth(7);
    // The outset is 5 for a border width of 7 here and for a width of 3 below, so it does not
    // simply follow the width.
    EXPECT_EQ(ext.displayRect(*small), QRectF(small->bounds()).adjusted(-5, -5, 5, 5));
    EXPECT_EQ(Ext::displayRectForBounds({0, 0, 10, 10}, 3), QRectF(-5, -5, 20, 20));

    // The knob of a stamp turned through four corners.
    const std::vector<QPointF> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto base = Ext::extractCornersFrom(corners);
    ASSERT_EQ(base.size(), 1u);
    // The knob starts from the middle of the third edge, between 10,10 and 0,10. It is then pushed
    // 20 away from the centre: from 5,5 through 5,10 the direction is straight down, which gives
    // 5,30.
    EXPECT_EQ(base[0], QPointF(5, 10));
    const auto knobs = Ext::calculateMidpointsAndOffsets(base, {5, 5}, 20);
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_EQ(knobs[0].midpoint, QPointF(5, 10));
    EXPECT_EQ(knobs[0].offsetBottomPoint, QPointF(5, 30));
    // Two points do not make four corners, so there is no edge to carry a knob.
    EXPECT_TRUE(Ext::extractCornersFrom({{0, 0}, {1, 1}}).empty());
    // When the midpoint equals the centre there is no direction to push in, and the knob stays
    // where it is instead of turning into NaN.
    EXPECT_EQ(Ext::calculateMidpointsAndOffsets({{5, 5}}, {5, 5}, 20)[0].offsetBottomPoint, QPointF(5, 5));

    EXPECT_EQ(Ext::fetchFormMinSizeValueVia(*square), QSizeF(8, 8));
}

TEST_F(ExtensionTest, SmallestFormFieldSizes)
{
    // In PDF field flags, 65536 marks a push button and 32768 a radio button; a button field with
    // neither is a check box.
    const auto forms = TPDFDocument::createWithData(annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /Rect [10 10 30 30] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (push) /Rect [40 10 90 30] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (radio) /Rect [100 10 120 30] >>",
    }));
    const auto page = forms->pageAtIndex(0);
    ASSERT_TRUE(page && page->annotations());
    std::map<int64_t, QSizeF> sizes;
    for (const auto& annotation : *page->annotations())
        if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(annotation.get()))
            sizes[button->controlType()] = Ext::fetchFormMinSizeValueVia(*button);
    // The map is keyed by control type, so the three fields must report three different types. If
    // two agreed, one size would overwrite the other and the comparison would fail.
    EXPECT_EQ(sizes, (std::map<int64_t, QSizeF>{{0, {8, 8}}, {1, {2, 2}}, {2, {2, 2}}}));
}

// --- frames and handles drawn ---

namespace {

// Paints one annotation's selection on a 200 by 120 page. The context is taken by value, so the
// unit width set here does not leak into the caller's copy.
PageImage draw(const TPDFAnnotation& annotation, double scale, TPDFSelectionContext selection, bool hover,
               std::optional<QRectF> clip = std::nullopt)
{
    // One screen pixel expressed in page units: 1 at scale 1 and 0.5 at scale 2. This is what
    // keeps lines and handles the same size on screen at either zoom.
    selection.unitWidth = 1 / scale;
    return annotest::painted(200, 120, scale, [&](QPainter& painter) {
        // The painter's clip plays the part of the visible area, which decides whether a hovered
        // frame is drawn.
        if (clip)
            painter.setClipRect(*clip);
        Ext::extensionFor(annotation).drawSelectionHighlightForView(annotation, selection, &painter, hover);
    });
}

}  // namespace

TEST_F(ExtensionTest, FramesAndHandlesKeepTheirScreenSize)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 100, 50});
    const QColor frame(48, 145, 255);
    for (const bool dark : {false, true}) {
        ComponentAppearance::setApplicationAppearance(dark);
        // The handle colour changes with the appearance, while the frame colour comes from the
        // configuration and stays the same in both.
        const QColor handle = dark ? QColor(40, 84, 213) : QColor(0, 51, 204);
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(scale));
            // Nothing active: the gapped outline alone, one screen pixel wide.
            TPDFSelectionContext none;
            PageImage outline = draw(*square, scale, none, false);
            // The probes lie on the frame, 5 outside the bounds: y = 10 - 5 = 5 for the top edge
            // and x = 110 + 5 = 115 for the right one.
            EXPECT_TRUE(outline.near({30, 5}, frame));
            EXPECT_TRUE(outline.near({115, 20}, frame));
            EXPECT_TRUE(outline.blank({60, 5}));        // the gap at the edge's middle
            EXPECT_TRUE(outline.blank({5.5, 5}));       // and next to the corner
            EXPECT_TRUE(outline.blank({30, 5 + 3 / scale}));  // one pixel wide at every zoom

            // One active: handles with a radius of four screen pixels.
            TPDFSelectionContext one;
            one.activeCount = 1;
            PageImage handles = draw(*square, scale, one, false);
            // One corner and three edge middles of the frame: 60 is halfway from 5 to 115, and 35
            // is halfway from 5 to 65.
            for (const QPointF& at : {QPointF(5, 5), QPointF(60, 65), QPointF(115, 35), QPointF(5, 35)})
                EXPECT_EQ(handles.at(at), handle) << at.x() << "," << at.y();
            // Three screen pixels out on both axes is still filled and six is blank. Dividing by
            // the scale turns them into page units, so at scale 2 the probes sit 1.5 and 3 from
            // the corner.
            EXPECT_EQ(handles.at({5 + 3 / scale, 5 + 3 / scale}), handle);
            EXPECT_TRUE(handles.blank({5 + 6 / scale, 5 + 6 / scale}));

            // Two active: dashed frames and no handles, unless a rubber band holds annotations.
            TPDFSelectionContext two;
            two.activeCount = 2;
            PageImage dashed = draw(*square, scale, two, false);
            EXPECT_NE(dashed.at({5, 5}), handle);
            int lit = 0;
            // Where the dashes fall is not fixed, so a stretch of the edge is scanned in
            // half-pixel steps and a single lit point is enough.
            for (double x = 20; x < 40; x += 0.5 / scale)
                lit += dashed.near({x, 5}, frame, 10) ? 1 : 0;
            EXPECT_GT(lit, 0);
            EXPECT_TRUE(dashed.blank({60, 35}));
            two.rubberBandNonEmpty = true;
            EXPECT_EQ(draw(*square, scale, two, false).at({5, 5}), handle);
        }
    }

    // Hovered: the dashed frame, unless it is larger than the visible part both ways.
    TPDFSelectionContext hover;
    hover.activeCount = 1;
    // Two nearby points are tried because one of them may fall in a gap between dashes.
    EXPECT_TRUE(draw(*square, 1, hover, true).near({115, 36}, frame) || draw(*square, 1, hover, true).near({115, 38}, frame));
    EXPECT_NE(draw(*square, 1, hover, true).at({5, 5}), QColor(0, 51, 204));
    // The frame is 110 by 60. A visible part of 100 by 50 is smaller both ways, so nothing is
    // drawn. With 100 by 200 the frame is larger only in width and must still appear.
    PageImage hidden = draw(*square, 1, hover, true, QRectF(0, 0, 100, 50));
    EXPECT_TRUE(hidden.blank({20, 5}));
    PageImage wide = draw(*square, 1, hover, true, QRectF(0, 0, 100, 200));
    int lit = 0;
    // Scans the left edge at x = 5, because the right edge at 115 lies outside the clip.
    for (double y = 10; y < 60; y += 0.5)
        lit += wide.near({5, y}, frame, 10) ? 1 : 0;
    EXPECT_GT(lit, 0);

    // Empty bounds draw nothing.
    const auto unbound = std::make_shared<TPDFSquareAnnotation>();
    ASSERT_TRUE(unbound->bounds().isEmpty());
    EXPECT_TRUE(draw(*unbound, 1, hover, false).blank({0, 0}));
}

TEST_F(ExtensionTest, TurnedStampsDrawTheirOutlineAndKnob)
{
    auto stamp = make<TPDFStampAnnotation>(document, {40, 20, 40, 40});
    ASSERT_TRUE(stamp);
    // Having saved points is what selects the turned outline. They match the unturned bounds here
    // so the expected positions stay easy to work out, and their order decides which edge is third
    // and carries the knob.
    stamp->setSaveRectRotationPoints(std::vector<QPointF>{{40, 20}, {80, 20}, {80, 60}, {40, 60}});
    const auto points = stamp->saveRectRotationPoints();
    ASSERT_TRUE(points && points->size() == 4) << (points ? points->size() : 0);
    TPDFSelectionContext one;
    one.activeCount = 1;
    PageImage image = draw(*stamp, 1, one, false);
    const QColor guide(40, 84, 213);
    // The handles of a turned stamp sit on the saved points themselves, without the offset of 5
    // used for an upright frame.
    EXPECT_EQ(image.at({40, 20}), guide);    // a vertex handle
    EXPECT_TRUE(image.near({60, 20}, guide, 70));  // the outline, smoothed
    EXPECT_TRUE(image.blank({60, 40}));
    // The knob 20 beyond the middle of the third edge, away from the centre (60, 40).
    EXPECT_TRUE(image.near({60, 80}, QColor(37, 139, 251)));
    EXPECT_TRUE(image.blank({60, 100}));
    // Its hit: the knob first, then the handle points.
    const Ext& ext = Ext::extensionFor(*stamp);
    // The hit test must agree with the drawing: the knob answers at 60,80, the first saved point
    // answers as the minimum corner with 1 + 2 = 3, and the centre counts as inside.
    EXPECT_EQ(ext.resizeHandleForPoint(*stamp, {60, 80}, 1), 64);
    EXPECT_EQ(ext.resizeHandleForPoint(*stamp, {40, 20}, 1), 3);
    EXPECT_EQ(ext.resizeHandleForPoint(*stamp, {60, 40}, 1), 16);
}
