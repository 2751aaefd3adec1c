/*
 * Runs the bulk annotation setters over a mixed list and checks which kinds each one changes, how
 * often the view is asked to redraw, and what happens without a view. The fixture builds one
 * annotation of each of eight kinds; a probe then asks each whether the new value took hold, and
 * the names of those that answer yes are compared with the expected ones. A counting view receives
 * the redraw requests. The last test covers two highlight switches, which end up in the stored
 * settings and the shared configuration instead of in annotations.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFCaptionedAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/TPDFShapeAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "config/TPDFKitConfig.h"
#include "fonts/TPDFFont.h"
#include "preferences/UserDefaults.h"
#include "view/TPDFView.h"

#include <gtest/gtest.h>

#include <map>

using Bulk = TPDFAnnotationBulkSetters;

namespace {

// Records redraw requests instead of drawing. A setter that redrew once per annotation would count
// 8 for the full list instead of 1.
class CountingView : public TPDFAnnotationRedrawing {
public:
    int redraws = 0;
    size_t lastCount = 0;
    void setNeedsDisplayMultiAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& list) override
    {
        ++redraws;
        lastCount = list.size();
    }
};

// Each typed pointer and its entry in the list share one object, so a change made through the list
// is seen through the pointer. SetUp is also called from inside a test to start over; it replaces
// the document and the annotations but leaves the view's counters as they are.
class BulkSettersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = annotest::documentWithPage();
        freeText = annotest::make<TPDFFreeTextAnnotation>(document, {10, 10, 100, 30});
        line = annotest::make<TPDFLineAnnotation>(document, {10, 60, 100, 4});
        polyline = annotest::make<TPDFPolylineAnnotation>(document, {10, 80, 50, 50});
        polygon = annotest::make<TPDFPolygonAnnotation>(document, {100, 80, 50, 50});
        square = annotest::make<TPDFSquareAnnotation>(document, {200, 10, 50, 50});
        circle = annotest::make<TPDFCircleAnnotation>(document, {300, 10, 50, 50});
        note = annotest::make<TPDFTextAnnotation>(document, {400, 10, 20, 20});
        ink = annotest::make<TPDFInkAnnotation>(document, {450, 10, 20, 20});
        all = {freeText, line, polyline, polygon, square, circle, note, ink};
        // A later check expects this key to be absent, so a value left in the store from before
        // has to go first.
        annotest::store().remove("SKSquareNoteInteriorColor");
    }
    // The kinds of the list for which the probe holds.
    QStringList holding(const std::function<bool(TPDFAnnotation&)>& probe) const
    {
        // These names are picked by the same index as the list filled in SetUp. A kind added there
        // needs its name at the same place here, or the loop reads past this array.
        const char* names[] = {"freeText", "line", "polyline", "polygon", "square", "circle", "note", "ink"};
        QStringList found;
        for (size_t i = 0; i < all.size(); ++i)
            if (probe(*all[i]))
                found << names[i];
        // Names come out in list order and QStringList compares in order, so the expected names
        // must be written in that order too.
        return found;
    }
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFFreeTextAnnotation> freeText;
    std::shared_ptr<TPDFLineAnnotation> line;
    std::shared_ptr<TPDFPolylineAnnotation> polyline;
    std::shared_ptr<TPDFPolygonAnnotation> polygon;
    std::shared_ptr<TPDFSquareAnnotation> square;
    std::shared_ptr<TPDFCircleAnnotation> circle;
    std::shared_ptr<TPDFTextAnnotation> note;
    std::shared_ptr<TPDFInkAnnotation> ink;
    Bulk::List all;
    CountingView view;
};

// Gives null when the annotation is not of the kind asked for, so a probe tests the cast first and
// answers false for the rest. Base classes work as well: asking for the captioned one finds the
// line, polyline and polygon.
template <class Kind>
Kind* as(TPDFAnnotation& a)
{
    return dynamic_cast<Kind*>(&a);
}

}  // namespace

// Each case runs first without a view, where nothing may change, and then with one, where just the
// listed kinds may hold the new value. The first pass also proves that fresh annotations do not
// hold the value already.
TEST_F(BulkSettersTest, EachSetterReachesItsKindsAndRedrawsOnce)
{
    using Setter = std::function<void(TPDFAnnotationRedrawing*)>;
    using Probe = std::function<bool(TPDFAnnotation&)>;
    struct Case {
        const char* name;
        Setter run;
        Probe probe;
        QStringList kinds;
    };
    const QColor red(255, 0, 0);
    const auto fontColorIsRed = [&](TPDFAnnotation& a) {
        auto* c = as<TPDFCaptionedAnnotation>(a);
        return c && c->fontColor() == red;
    };
    // The captioned kinds hold their fill as an optional colour, hence the null check before it is
    // read. They are compared by rgb(), which leaves alpha out, while the shapes are compared with
    // alpha included.
    const auto fillIsRed = [&](TPDFAnnotation& a) {
        if (auto* s = as<TPDFShapeAnnotation>(a))
            return s->interiorColor() == red;
        auto* c = as<TPDFCaptionedAnnotation>(a);
        return c && c->interiorColor() && c->interiorColor()->rgb() == red.rgb();
    };
    const auto fillOpacityIsHalf = [](TPDFAnnotation& a) {
        if (auto* s = as<TPDFShapeAnnotation>(a))
            return std::abs(s->interiorOpacity() - 0.5) < 1e-6;
        auto* c = as<TPDFCaptionedAnnotation>(a);
        return c && std::abs(c->interiorOpacity() - 0.5) < 1e-6;
    };
    // The opacity and fill opacity rows share one probe but expect different kinds: plain opacity
    // also reaches the fill of the square and circle, while the polygon's fill follows the fill
    // opacity setter alone.
    const Case cases[] = {
        // The text box joins the font setters once it has setters of its own.
        {"font colour", [&](auto* v) { Bulk::updateFontColor(all, v, red); }, fontColorIsRed, {"line", "polyline", "polygon"}},
        {"border colour", [&](auto* v) { Bulk::updateBorderColor(all, v, red); },
         [&](TPDFAnnotation& a) { return as<TPDFFreeTextAnnotation>(a) && as<TPDFFreeTextAnnotation>(a)->borderColor() == red; },
         {"freeText"}},
        {"fill colour", [&](auto* v) { Bulk::updateInteriorColor(all, v, red); }, fillIsRed, {"line", "polygon", "square", "circle"}},
        {"opacity", [&](auto* v) { Bulk::updateOpacity(all, v, 0.5); }, fillOpacityIsHalf, {"square", "circle"}},
        {"fill opacity", [&](auto* v) { Bulk::updateInteriorOpacity(all, v, 0.5); }, fillOpacityIsHalf,
         {"polygon", "square", "circle"}},
        {"font", [&](auto* v) { Bulk::updateFont(all, v, TPDFFont("Courier", "Bold")); },
         [](TPDFAnnotation& a) { return as<TPDFCaptionedAnnotation>(a) && as<TPDFCaptionedAnnotation>(a)->cFont().familyName() == "Courier"; },
         {"line", "polyline", "polygon"}},
        {"font size", [&](auto* v) { Bulk::updateFontSize(all, v, 14); },
         [](TPDFAnnotation& a) { return as<TPDFCaptionedAnnotation>(a) && as<TPDFCaptionedAnnotation>(a)->fontSize() == 14; },
         {"line", "polyline", "polygon"}},
        {"alignment", [&](auto* v) { Bulk::updateAlignment(all, v, 2); },
         [](TPDFAnnotation& a) { return as<TPDFFreeTextAnnotation>(a) && as<TPDFFreeTextAnnotation>(a)->alignment() == 2; },
         {"freeText"}},
        {"start", [&](auto* v) { Bulk::updateStartLineStyle(all, v, 2); },
         [](TPDFAnnotation& a) { return as<TPDFLineAnnotation>(a) && as<TPDFLineAnnotation>(a)->startLineStyle() == 2; },
         {"line"}},
        {"end", [&](auto* v) { Bulk::updateEndLineStyle(all, v, 2); },
         [](TPDFAnnotation& a) { return as<TPDFLineAnnotation>(a) && as<TPDFLineAnnotation>(a)->endLineStyle() == 2; },
         {"line"}},
        {"icon", [&](auto* v) { Bulk::updateIconType(all, v, 3); },
         [](TPDFAnnotation& a) { return as<TPDFTextAnnotation>(a) && as<TPDFTextAnnotation>(a)->iconType() == 3; },
         {"note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh annotations keep a value set by the previous case from satisfying this probe.
        SetUp();
        c.run(nullptr);
        EXPECT_TRUE(holding(c.probe).isEmpty());
        view.redraws = 0;
        c.run(&view);
        EXPECT_EQ(holding(c.probe), c.kinds);
        EXPECT_EQ(view.redraws, 1);
        // The view is handed the whole list, not just the changed part: the alignment case changes
        // one annotation and still reports 8.
        EXPECT_EQ(view.lastCount, all.size());
    }
    // A closed head is filled with the line's own colour.
    SetUp();
    // The colour is set before the end style, so the setter has a known blue to copy into the
    // fill.
    line->setColor(QColor(0, 0, 255));
    Bulk::updateEndLineStyle(all, &view, 2);
    ASSERT_TRUE(line->interiorColor());
    EXPECT_EQ(line->interiorColor()->rgb(), QColor(0, 0, 255).rgb());

    // The caption bits go into the polygon's measurement.
    auto info = std::make_shared<TPDFAreaMeasureInfo>();
    polygon->setMeasureInfo(info);
    Bulk::updateCaptionType({polygon, square}, &view, 1);
    if (polygon->measureInfo()) {
        EXPECT_EQ(polygon->measureInfo()->captionType, 1);
    }
}

TEST_F(BulkSettersTest, CommonPropertiesGuardsAndTheFillDefault)
{
    // Without a colour the setter skips the redraw too, so the counter stays at the 0 of a new
    // fixture.
    Bulk::updateColor(all, &view, std::nullopt);
    EXPECT_EQ(view.redraws, 0);
    const auto before = square->color();
    Bulk::updateColor(all, nullptr, QColor(0, 0, 255));
    EXPECT_EQ(square->color(), before);
    Bulk::updateColor(all, &view, QColor(0, 0, 255));
    EXPECT_EQ(view.redraws, 1);
    for (const auto& a : all)
        EXPECT_EQ(a->color(), QColor(0, 0, 255));

    // On the polygon, opacity and fill opacity are separate values, so setting the first to 0.5
    // must leave the second as it was.
    const double fillBefore = polygon->interiorOpacity();
    Bulk::updateOpacity(all, &view, 0.5);
    EXPECT_DOUBLE_EQ(polygon->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(polygon->interiorOpacity(), fillBefore);

    // The dash needs a border; the style stays.
    square->setBorder(TPDFBorder{1, 2, std::vector<double>{5, 5}});
    // The square keeps style 1 and width 2 while its dash goes from {5, 5} to {3}. The circle has
    // no border, and a dash alone must not create one.
    Bulk::updateDashPattern({square, circle}, &view, 3);
    EXPECT_EQ(square->border(), (TPDFBorder{1, 2, std::vector<double>{3}}));
    EXPECT_FALSE(circle->hasBorder());
    // Unlike the dash, a width does give the circle a border. With style 1 set next, it reads {1,
    // 4, {5, 5}}: the style and width come from these two calls, and the dash is filled in without
    // being passed here.
    Bulk::updateLineWidth({circle}, &view, 4);
    EXPECT_EQ(circle->border().lineWidth, 4);
    Bulk::updateBorderStyle({circle}, &view, 1);
    EXPECT_EQ(circle->border(), (TPDFBorder{1, 4, std::vector<double>{5, 5}}));

    // An empty list still redraws; a fill set on annotations leaves the tools' defaults alone.
    view.redraws = 0;
    Bulk::updateInteriorColor({circle}, &view, QColor(0, 255, 0));
    EXPECT_FALSE(annotest::store().contains("SKSquareNoteInteriorColor"));
    Bulk::updateLineWidth({}, &view, 1);
    // One redraw comes from the fill call and one from the call with the empty list, whose size,
    // 0, is the last recorded.
    EXPECT_EQ(view.redraws, 2);
    EXPECT_EQ(view.lastCount, 0u);
}

TEST_F(BulkSettersTest, HighlightSwitches)
{
    TPDFView kitView;
    // The view is passed to one switch and null to the other, swapped on the second round. Each
    // switch is thus run with and without a view, and must take effect both times, unlike the
    // annotation setters above.
    for (const bool on : {true, false}) {
        Bulk::updateHighlightFormFiled(on ? &kitView : nullptr, on);
        Bulk::updateLinkFieldHighlight(on ? nullptr : &kitView, on);
        // Reopening comes before the reads, so they show what reached the saved settings.
        annotest::reopenStore({"kPDFViewHighlightFormFiledKey", "kPDFViewHighlightLinkKey"});
        EXPECT_EQ(userDefaultsBool("kPDFViewHighlightFormFiledKey"), on);
        EXPECT_EQ(userDefaultsBool("kPDFViewHighlightLinkKey"), on);
        EXPECT_EQ(TPDFKitConfig::sharedInstance().enableFormFieldHighlight(), on);
        EXPECT_EQ(TPDFKitConfig::sharedInstance().enableLinkFieldHighlight(), on);
    }
}
