#include "AnnotationTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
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

// A kit annotation of the class that notes which of the kinds' own properties were sent to it.
template <class Kind>
class Recording : public Kind {
public:
    std::map<QString, QVariant> sent;
    bool setValue(const QString& key, const QVariant& value) override
    {
        static const QStringList own = {"fontColor", "borderColor", "interiorColor", "interiorOpacity", "cFont",
                                        "fontSize", "alignment", "startLineStyle", "endLineStyle", "iconType"};
        if (own.contains(key)) {
            sent[key] = value;
            return true;
        }
        return Kind::setValue(key, value);
    }
};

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

template <class Kind>
std::shared_ptr<Recording<Kind>> recording(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds)
{
    auto annotation = std::make_shared<Recording<Kind>>();
    EXPECT_TRUE(annotation->initWithDocument(document));
    annotation->setBounds(bounds);
    annotation->setBounds(bounds);
    document->pageAtIndex(0)->addAnnotation(annotation);
    return annotation;
}

class BulkSettersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = annotest::documentWithPage();
        freeText = recording<TPDFFreeTextAnnotation>(document, {10, 10, 100, 30});
        line = recording<TPDFLineAnnotation>(document, {10, 60, 100, 4});
        polyline = recording<TPDFPolylineAnnotation>(document, {10, 80, 50, 50});
        polygon = recording<TPDFPolygonAnnotation>(document, {100, 80, 50, 50});
        square = recording<TPDFSquareAnnotation>(document, {200, 10, 50, 50});
        circle = recording<TPDFCircleAnnotation>(document, {300, 10, 50, 50});
        note = recording<TPDFTextAnnotation>(document, {400, 10, 20, 20});
        ink = recording<TPDFInkAnnotation>(document, {450, 10, 20, 20});
        all = {freeText, line, polyline, polygon, square, circle, note, ink};
        annotest::store().remove("SKSquareNoteInteriorColor");
    }
    // Which of the list were sent the key.
    QStringList receivers(const QString& key) const
    {
        QStringList names;
        const std::pair<const char*, const std::map<QString, QVariant>*> sent[] = {
            {"freeText", &freeText->sent}, {"line", &line->sent},     {"polyline", &polyline->sent},
            {"polygon", &polygon->sent},   {"square", &square->sent}, {"circle", &circle->sent},
            {"note", &note->sent},         {"ink", &ink->sent},
        };
        for (const auto& [name, map] : sent)
            if (map->count(key))
                names.append(name);
        return names;
    }
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<Recording<TPDFFreeTextAnnotation>> freeText;
    std::shared_ptr<Recording<TPDFLineAnnotation>> line;
    std::shared_ptr<Recording<TPDFPolylineAnnotation>> polyline;
    std::shared_ptr<Recording<TPDFPolygonAnnotation>> polygon;
    std::shared_ptr<Recording<TPDFSquareAnnotation>> square;
    std::shared_ptr<Recording<TPDFCircleAnnotation>> circle;
    std::shared_ptr<Recording<TPDFTextAnnotation>> note;
    std::shared_ptr<Recording<TPDFInkAnnotation>> ink;
    Bulk::List all;
    CountingView view;
};

}  // namespace

TEST_F(BulkSettersTest, EachSetterReachesItsKindsAndRedrawsOnce)
{
    using Setter = std::function<void(TPDFAnnotationRedrawing*)>;
    struct Case {
        const char* name;
        Setter run;
        const char* key;
        QStringList kinds;
    };
    const QColor red(255, 0, 0);
    const Case cases[] = {
        {"font colour", [&](auto* v) { Bulk::updateFontColor(all, v, red); }, "fontColor", {"freeText", "line", "polyline", "polygon"}},
        {"border colour", [&](auto* v) { Bulk::updateBorderColor(all, v, red); }, "borderColor", {"freeText"}},
        {"fill colour", [&](auto* v) { Bulk::updateInteriorColor(all, v, red); }, "interiorColor", {"line", "polygon", "square", "circle"}},
        {"opacity", [&](auto* v) { Bulk::updateOpacity(all, v, 0.5); }, "interiorOpacity", {"square", "circle"}},
        {"fill opacity", [&](auto* v) { Bulk::updateInteriorOpacity(all, v, 0.5); }, "interiorOpacity", {"polygon", "square", "circle"}},
        {"font", [&](auto* v) { Bulk::updateFont(all, v, TPDFFont("Courier", "Bold")); }, "cFont", {"freeText", "line", "polyline", "polygon"}},
        {"font size", [&](auto* v) { Bulk::updateFontSize(all, v, 14); }, "fontSize", {"freeText", "line", "polyline", "polygon"}},
        {"alignment", [&](auto* v) { Bulk::updateAlignment(all, v, 2); }, "alignment", {"freeText"}},
        {"start", [&](auto* v) { Bulk::updateStartLineStyle(all, v, 2); }, "startLineStyle", {"line"}},
        {"end", [&](auto* v) { Bulk::updateEndLineStyle(all, v, 2); }, "endLineStyle", {"line"}},
        {"icon", [&](auto* v) { Bulk::updateIconType(all, v, 3); }, "iconType", {"note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& a : {&freeText->sent, &line->sent, &polyline->sent, &polygon->sent, &square->sent, &circle->sent, &note->sent, &ink->sent})
            a->clear();
        c.run(nullptr);
        EXPECT_TRUE(receivers(c.key).isEmpty());
        view.redraws = 0;
        c.run(&view);
        EXPECT_EQ(receivers(c.key), c.kinds);
        EXPECT_EQ(view.redraws, 1);
        EXPECT_EQ(view.lastCount, all.size());
    }
    // The line's head takes the line's own colour.
    line->setColor(QColor(255, 0, 0));
    Bulk::updateEndLineStyle(all, &view, 2);
    EXPECT_EQ(line->sent["interiorColor"].value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(line->sent["endLineStyle"].toLongLong(), 2);
}

TEST_F(BulkSettersTest, CommonPropertiesGuardsAndTheFillDefault)
{
    Bulk::updateColor(all, &view, std::nullopt);
    EXPECT_EQ(view.redraws, 0);
    Bulk::updateColor(all, nullptr, QColor(0, 0, 255));
    EXPECT_FALSE(square->color());
    Bulk::updateColor(all, &view, QColor(0, 0, 255));
    EXPECT_EQ(view.redraws, 1);
    for (const auto& a : all)
        EXPECT_EQ(a->color(), QColor(0, 0, 255));

    Bulk::updateOpacity(all, &view, 0.5);
    EXPECT_DOUBLE_EQ(polygon->opacity(), 0.5);
    EXPECT_EQ(polygon->sent.count("interiorOpacity"), 0u);

    // The dash needs a border; the style stays.
    square->setBorder(TPDFBorder{1, 2, std::vector<double>{5, 5}});
    Bulk::updateDashPattern({square, circle}, &view, 3);
    EXPECT_EQ(square->border(), (TPDFBorder{1, 2, std::vector<double>{3}}));
    EXPECT_FALSE(circle->hasBorder());
    Bulk::updateLineWidth({circle}, &view, 4);
    EXPECT_EQ(circle->border().lineWidth, 4);
    Bulk::updateBorderStyle({circle}, &view, 1);
    EXPECT_EQ(circle->border(), (TPDFBorder{1, 4, std::vector<double>{5, 5}}));

    // An empty list still redraws; the fill colour is stored whatever the kinds.
    view.redraws = 0;
    Bulk::updateInteriorColor({circle}, &view, QColor(0, 255, 0));
    EXPECT_EQ(userDefaultsColor("SKSquareNoteInteriorColor"), QColor(0, 255, 0));
    Bulk::updateLineWidth({}, &view, 1);
    EXPECT_EQ(view.redraws, 2);
    EXPECT_EQ(view.lastCount, 0u);
    Bulk::updateInteriorColor({circle}, nullptr, QColor(9, 9, 9));
    EXPECT_EQ(userDefaultsColor("SKSquareNoteInteriorColor"), QColor(0, 255, 0));
}

TEST_F(BulkSettersTest, HighlightSwitches)
{
    TPDFView kitView;
    for (const bool on : {true, false}) {
        Bulk::updateHighlightFormFiled(on ? &kitView : nullptr, on);
        Bulk::updateLinkFieldHighlight(on ? nullptr : &kitView, on);
        annotest::reopenStore({"kPDFViewHighlightFormFiledKey", "kPDFViewHighlightLinkKey"});
        EXPECT_EQ(userDefaultsBool("kPDFViewHighlightFormFiledKey"), on);
        EXPECT_EQ(userDefaultsBool("kPDFViewHighlightLinkKey"), on);
        EXPECT_EQ(TPDFKitConfig::sharedInstance().enableFormFieldHighlight(), on);
        EXPECT_EQ(TPDFKitConfig::sharedInstance().enableLinkFieldHighlight(), on);
    }
}
