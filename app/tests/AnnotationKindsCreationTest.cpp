/*
 * Checks what a newly created annotation looks like in a saved PDF, with an empty settings store
 * and, for many kinds, again with settings stored beforehand. One table drives one test: a row
 * gives the settings to store, a maker that builds the annotation and puts it on the first page,
 * and the dictionary entries to expect. The document is written to disk, dumped as JSON by the
 * qpdf tool, flattened into plain dictionaries and compared loosely with the expected JSON. The
 * rows share one settings store, so it has to be cleared, filled and reopened before a row's
 * annotation is made.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFCircleAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "navigation/TPDFDestination.h"
#include "preferences/UserDefaults.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every key a new annotation of these kinds reads, removed before and after each case.
QStringList creationKeys()
{
    QStringList keys = annotest::defaultKeys();
    // Joins four families with five values into 20 keys, such as CMeasureLineRulerBaseKey. The
    // spellings, PercisionKey and PolyGon included, are part of the keys: a corrected spelling
    // here would no longer clear the key that the table stores as CMeasureLinePercisionKey.
    for (const char* family : {"Square", "Line", "PolyGon", "PolyLine"})
        for (const char* value : {"RulerBaseKey", "RulerBaseUnitKey", "RulerTranslateKey", "RulerTranslateUnitKey", "PercisionKey"})
            keys << QStringLiteral("CMeasure%1%2").arg(QLatin1String(family), QLatin1String(value));
    // Another 36 keys, three families by twelve values. The families are named differently from
    // those above, so the two loops can't be merged.
    for (const char* family : {"Rectangles", "Polygonal", "Multiline"})
        for (const char* value : {"BorderColorKey", "OpacityKey", "LineStyleKey", "LineWidthKey", "DashPatternKey", "FontNameKey",
                                  "FontStyleKey", "FontSizeKey", "FontColorKey", "LineColorKey", "DisplayAreaKey",
                                  "DisplayLengthKey"})
            keys << QStringLiteral("CMeasure%1%2").arg(QLatin1String(family), QLatin1String(value));
    keys << "CMeasureLineStyleKey" << "CMeasureLineFontStyleKey";
    return keys;
}

using Make = std::function<std::shared_ptr<TPDFAnnotation>(const std::shared_ptr<TPDFDocument>&)>;

// The annotation placed on the first page, as the view adds one.
template <class Kind>
std::shared_ptr<TPDFAnnotation> placed(const std::shared_ptr<TPDFDocument>& document, std::shared_ptr<Kind> annotation,
                                       const QRectF& bounds = {100, 100, 120, 60})
{
    // A null annotation is passed on, so that the assertion in the test reports it under the row's
    // name instead of a crash here.
    if (!annotation)
        return nullptr;
    annotation->setBounds(bounds);
    document->pageAtIndex(0)->addAnnotation(annotation);
    return annotation;
}

// One dictionary key and the value it should have after saving. The value is a pattern for
// matches(), not an exact copy.
struct Entry {
    const char* key;
    const char* json;  // the expected value as qpdf writes it; numbers within 0.01
};

// One row of the table. An empty stored list means that creation has to fall back on its built-in
// defaults.
struct Case {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> stored;
    Make make;
    std::vector<Entry> entries;
};

// Compares one value from the file with a pattern, recursing into arrays and objects. The
// arguments aren't interchangeable: expected decides the kind of comparison, and actual may hold
// more than it asks for.
bool matches(const QJsonValue& actual, const QJsonValue& expected)
{
    // The tolerance lets the table use rounded colours: an expected 0.988 accepts 0.988235, which
    // is off by about 0.0002.
    if (expected.isDouble())
        return actual.isDouble() && std::abs(actual.toDouble() - expected.toDouble()) < 0.01;
    if (expected.isArray()) {
        // Arrays must agree in length and order. A value that isn't an array converts to an empty
        // one, so without the isArray() test an expected [] would accept a number or a missing
        // key.
        const QJsonArray a = actual.toArray(), e = expected.toArray();
        if (!actual.isArray() || a.size() != e.size())
            return false;
        for (qsizetype i = 0; i < e.size(); ++i)
            if (!matches(a[i], e[i]))
                return false;
        return true;
    }
    // Only the keys named in the pattern are compared, so {"/W": 2} also accepts a dictionary that
    // holds a /S beside that /W. A key absent from actual yields an undefined value, which fails
    // the comparison with a number, string, array or object.
    if (expected.isObject()) {
        const QJsonObject a = actual.toObject(), e = expected.toObject();
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!matches(a.value(it.key()), it.value()))
                return false;
        // With an empty pattern the loop has nothing to check, so this is what turns down a value
        // that isn't an object.
        return actual.isObject();
    }
    // "~text" asks for a string holding the text.
    if (expected.isString() && expected.toString().startsWith('~'))
        return actual.isString() && actual.toString().contains(expected.toString().mid(1));
    // Plain strings, booleans and null need exact equality. PDF names arrive as strings with their
    // slash, and text strings carry qpdf's "u:" prefix, which is why the table spells out both.
    return actual == expected;
}

// The annotation dictionaries of the saved file, as qpdf reads them, with indirect values put in.
std::vector<QJsonObject> annotationsOf(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()});
    // In version 2 of qpdf's JSON the "qpdf" array holds a header at index 0 and the map of
    // objects at index 1. Output that can't be parsed falls through these conversions to an empty
    // map, so the function returns no dictionaries and the caller's size check fails.
    const QJsonObject objects =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("qpdf").toArray().at(1).toObject();
    // Replaces references by the values they point to. A lambda can't name itself, so it is handed
    // in as self to make the recursion possible.
    const auto resolve = [&](QJsonValue value, const auto& self, int depth) -> QJsonValue {
        // Ends the descent where objects refer to each other in a circle. Below this depth a
        // reference stays as its text.
        if (depth > 8)
            return value;
        // A reference such as "12 0 R" is looked up under "obj:12 0 R". Stream objects have a
        // "stream" member in place of "value", so a reference to one resolves to undefined, and
        // inserting that into an object leaves the key out.
        if (value.isString() && value.toString().endsWith(" R"))
            return self(objects.value("obj:" + value.toString()).toObject().value("value"), self, depth + 1);
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            // /P, /Parent and /Popup keep their reference text, because they lead away from the
            // annotation: /P goes to the page, whose /Annots leads back here.
            QJsonObject resolved;
            for (auto it = object.begin(); it != object.end(); ++it)
                resolved.insert(it.key(), it.key() == "/P" || it.key() == "/Parent" || it.key() == "/Popup"
                                              ? it.value()
                                              : self(it.value(), self, depth + 1));
            return resolved;
        }
        if (value.isArray()) {
            QJsonArray resolved;
            for (const QJsonValue& item : value.toArray())
                resolved.append(self(item, self, depth + 1));
            return resolved;
        }
        return value;
    };
    std::vector<QJsonObject> found;
    // Walks the whole object map rather than the page's /Annots, so an annotation is found only if
    // it was written as an object of its own.
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject value = it.value().toObject().value("value").toObject();
        // /Type is optional for annotations, hence the second way in through /Subtype. Fonts have
        // a /Subtype too, but no /Rect, so the next condition drops them. Popups are dropped as
        // well, because the test expects exactly one dictionary per file.
        if (value.value("/Type") == "/Annot" || value.contains("/Subtype"))
            if (value.value("/Subtype") != "/Popup" && value.contains("/Rect"))
                found.push_back(resolve(value, resolve, 0).toObject());
    }
    return found;
}

// Clears the keys on both sides of the test, so that settings left by other tests don't reach it
// and its own don't reach them.
class KindsCreationTest : public ::testing::Test {
protected:
    void SetUp() override { annotest::clearKeys(creationKeys()); }
    void TearDown() override { annotest::clearKeys(creationKeys()); }
};

// The colour text is red, green, blue, then alpha: "#0000FFFF" is opaque blue and is expected in
// the file as /C [0, 0, 1].
const QVariant kBlue = QStringLiteral("#0000FFFF");
const QVariant kGreen = QStringLiteral("#00FF00FF");

}  // namespace

TEST_F(KindsCreationTest, EveryKindWithEmptyAndStoredSettings)
{
    using Markup = TPDFMarkupAnnotationExtension;
    // Returns a maker bound to one markup kind. In the table 0 gives a highlight, 1 a strike-out,
    // 2 an underline and 3 a squiggly line.
    const auto markup = [](int64_t kind) {
        return [kind](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
            auto m = Markup::initWithPDFListViewNote(d, kind);
            if (!m)
                return nullptr;
            // Four corners of one 100 by 20 box, in the order upper left, upper right, lower left,
            // lower right, with y growing upwards. The maker sets no bounds of its own, unlike
            // placed().
            m->setQuadrilateralPoints({{100, 120}, {200, 120}, {100, 100}, {200, 100}});
            d->pageAtIndex(0)->addAnnotation(m);
            return m;
        };
    };
    // The same helper makes lines and arrows: type 4 is the row "line", type 5 the row "arrow",
    // which is expected to end in /OpenArrow without any settings.
    const auto line = [](CAnnotationType type) {
        return [type](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
            auto l = TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(d, type);
            if (!l)
                return nullptr;
            l->setStartPoint({100, 100});
            l->setEndPoint({200, 150});
            d->pageAtIndex(0)->addAnnotation(l);
            return l;
        };
    };
    // A measured line of 100 units. The end points are set and the line is on the page before
    // updateMeasureInfo() runs, the same order as in the two makers for areas and perimeters.
    const Make distance = [](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
        auto l = TPDFLineAnnotationExtension::initWithPDFListViewMeasureWith(d);
        l->setStartPoint({100, 100});
        l->setEndPoint({200, 100});
        d->pageAtIndex(0)->addAnnotation(l);
        TPDFLineAnnotationExtension::updateMeasureInfo(*l);
        return l;
    };
    // Makes area measurements, 19 for a polygon and 17 for a rectangle. The type goes both to the
    // creation and to updateMeasureInfo(), and the two have to agree.
    const auto polygon = [](CAnnotationType type) {
        return [type](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
            auto p = TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(d, type);
            // A triangle whose corners lie within the 100 by 100 bounds passed on the next line.
            // The rectangle type gets the same three points, as its row looks at colour and width
            // and not at the shape.
            p->setSavePoints(QList<QPointF>{{100, 100}, {200, 100}, {200, 200}});
            placed(d, p, {100, 100, 100, 100});
            TPDFPolygonAnnotationExtension::updateMeasureInfo(*p, type);
            return p;
        };
    };
    // Uses the triangle's three points as an open path. There is one perimeter type, so neither
    // call takes a type argument.
    const Make perimeter = [](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
        auto p = TPDFPolylineAnnotationExtension::initWithPDFListViewNoteWith(d);
        p->setSavePoints(QList<QPointF>{{100, 100}, {200, 100}, {200, 200}});
        placed(d, p, {100, 100, 100, 100});
        TPDFPolylineAnnotationExtension::updateMeasureInfo(*p);
        return p;
    };
    const Make ink = [](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
        auto i = TPDFInkAnnotationExtension::initWithPDFListViewNoteWith(d);
        // The outer list holds strokes and the inner one points, so this is a single stroke
        // through three points.
        i->setPaths({{{100, 100}, {150, 160}, {200, 120}}});
        d->pageAtIndex(0)->addAnnotation(i);
        return i;
    };
    // A link also needs a page when it is created, here the first one, which is the page it is
    // placed on too.
    const Make link = [](const std::shared_ptr<TPDFDocument>& d) -> std::shared_ptr<TPDFAnnotation> {
        return placed(d, TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(d, d->pageAtIndex(0)));
    };

    // Stored numbers aren't always the numbers in the file, so expected values can't be copied
    // from the settings: text alignment 2 becomes /Q 1, arrow styles 2 and 4 become /ClosedArrow
    // and /Circle, and a dash list of just 3 is written as [3, 3]. In the distance rows base 2 and
    // translation 5 with unit m give the ratio "2 cm = 5 m", where cm is the default unit, and the
    // precision setting 10 replaces the default 100 in /D.
    const std::vector<Case> cases = {
        {"note", {}, [](auto d) { return placed(d, TPDFTextAnnotationExtension::initWithPDFListViewNoteWith(d), {100, 100, 20, 20}); },
         {{"/Subtype", "\"/Text\""}, {"/C", "[1, 0.494, 0.494]"}, {"/Name", "\"/Comment\""}}},
        {"note, stored", {{"SKAnchoredNoteColor", kBlue}, {"SKAnchoredNoteIconType", 4}},
         [](auto d) { return placed(d, TPDFTextAnnotationExtension::initWithPDFListViewNoteWith(d), {100, 100, 20, 20}); },
         {{"/C", "[0, 0, 1]"}, {"/Name", "\"/NewParagraph\""}}},
        {"text box", {}, [](auto d) { return placed(d, TPDFFreeTextAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/Subtype", "\"/FreeText\""}, {"/BS", "{\"/W\": 2}"}, {"/DA", "\"~0.988235 0.121569 0.121569 rg /Helvetica 12 Tf\""}}},
        {"text box, stored",
         {{"SKFreeTextNoteFontSize", 20.0}, {"SKFreeTextNoteAlignment", 2}, {"SKFreeTextNoteFontColor", kBlue},
          {"CFreeTextNoteOpacity", 0.5}, {"SKFreeTextNoteLineWidth", 3.0}},
         [](auto d) { return placed(d, TPDFFreeTextAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/Q", "1"}, {"/CA", "0.5"}, {"/BS", "{\"/W\": 3}"}, {"/DA", "\"~/Helvetica 20 Tf\""}}},
        {"line", {}, line(4), {{"/Subtype", "\"/Line\""}, {"/C", "[0.988, 0.122, 0.122]"}, {"/BS", "{\"/W\": 2}"}}},
        {"line, stored", {{"SKLineNoteColor", kGreen}, {"CLineNoteOpacity", 0.25}, {"SKLineNoteLineWidth", 4.0}}, line(4),
         {{"/C", "[0, 1, 0]"}, {"/CA", "0.25"}, {"/BS", "{\"/W\": 4}"}}},
        {"arrow", {}, line(5), {{"/LE", "[\"/None\", \"/OpenArrow\"]"}}},
        {"arrow, stored", {{"CArrowNoteStartStyle", 2}, {"CArrowNoteEndStyle", 4}, {"CArrowNoteLineStyle", 1},
                           {"CArrowNoteDashPatternKey", QVariantList{3.0}}},
         line(5), {{"/LE", "[\"/ClosedArrow\", \"/Circle\"]"}, {"/BS", "{\"/S\": \"/D\", \"/D\": [3, 3]}"}}},
        {"distance", {}, distance,
         {{"/C", "[0.988, 0.122, 0.122]"}, {"/Measure", "{\"/R\": \"u:1 cm = 1 cm\", \"/D\": [{\"/D\": 100}]}"}}},
        {"distance, stored",
         {{"CMeasureLineBorderColorKey", kBlue}, {"CMeasureLineWidthKey", 3.0}, {"CMeasureLineRulerBaseKey", 2.0},
          {"CMeasureLineRulerTranslateKey", 5.0}, {"CMeasureLineRulerTranslateUnitKey", "m"}, {"CMeasureLinePercisionKey", 10}},
         distance, {{"/C", "[0, 0, 1]"}, {"/BS", "{\"/W\": 3}"}, {"/Measure", "{\"/R\": \"u:2 cm = 5 m\", \"/D\": [{\"/D\": 10}]}"}}},
        {"rectangle", {}, [](auto d) { return placed(d, TPDFSquareAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/Subtype", "\"/Square\""}, {"/C", "[0.988, 0.122, 0.122]"}, {"/BS", "{\"/W\": 2}"}}},
        {"rectangle, stored",
         {{"SKSquareNoteColor", kGreen}, {"SKSquareNoteInteriorColor", kBlue}, {"CSquareNoteOpacity", 0.5},
          {"SKSquareNoteLineWidth", 5.0}},
         [](auto d) { return placed(d, TPDFSquareAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/C", "[0, 1, 0]"}, {"/IC", "[0, 0, 1]"}, {"/CA", "0.5"}, {"/BS", "{\"/W\": 5}"}}},
        {"ellipse", {}, [](auto d) { return placed(d, TPDFCircleAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/Subtype", "\"/Circle\""}, {"/C", "[0.988, 0.122, 0.122]"}}},
        {"ellipse, stored", {{"SKCircleNoteInteriorColor", kGreen}, {"SKCircleNoteLineStyle", 1}},
         [](auto d) { return placed(d, TPDFCircleAnnotationExtension::initWithPDFListViewNoteWith(d)); },
         {{"/IC", "[0, 1, 0]"}, {"/BS", "{\"/S\": \"/D\"}"}}},
        {"highlight", {}, markup(0), {{"/Subtype", "\"/Highlight\""}, {"/C", "[1, 0.898, 0]"}}},
        {"highlight, stored", {{"SKHighlightNoteColor", kBlue}, {"CHighlightNoteOpacity", 0.5}}, markup(0),
         {{"/C", "[0, 0, 1]"}, {"/CA", "0.5"}}},
        {"underline", {}, markup(2), {{"/Subtype", "\"/Underline\""}, {"/C", "[0, 0.882, 0.573]"}}},
        {"strike-out", {}, markup(1), {{"/Subtype", "\"/StrikeOut\""}, {"/C", "[0.988, 0.122, 0.122]"}}},
        {"squiggly, stored", {{"SKSquigglyNoteColor", kGreen}, {"SKSquigglyNoteOpacity", 0.3}}, markup(3),
         {{"/Subtype", "\"/Squiggly\""}, {"/C", "[0, 1, 0]"}}},
        {"pen", {}, ink, {{"/Subtype", "\"/Ink\""}, {"/C", "[0.988, 0.122, 0.122]"}, {"/BS", "{\"/W\": 2}"}}},
        {"pen, stored", {{"SKInkNoteColor", kBlue}, {"CInkNoteOpacity", 0.6}, {"SKInkNoteLineWidth", 6.0}}, ink,
         {{"/C", "[0, 0, 1]"}, {"/CA", "0.6"}, {"/BS", "{\"/W\": 6}"}}},
        {"polygon area", {}, polygon(19), {{"/Subtype", "\"/Polygon\""}, {"/C", "[0.988, 0.122, 0.122]"},
                                           {"/Measure", "{\"/R\": \"u:1 cm = 1 cm\", \"/A\": [{\"/U\": \"u:sq cm\"}]}"}}},
        {"rectangle area, stored", {{"CMeasureRectanglesBorderColorKey", kGreen}, {"CMeasureRectanglesLineWidthKey", 3.0}},
         polygon(17), {{"/C", "[0, 1, 0]"}, {"/BS", "{\"/W\": 3}"}}},
        {"perimeter", {}, perimeter, {{"/Subtype", "\"/PolyLine\""}, {"/Measure", "{\"/R\": \"u:1 cm = 1 cm\"}"}}},
        {"link", {}, link, {{"/Subtype", "\"/Link\""}, {"/Border", "[0, 0, 0]"}}},
        {"link, border asked for", {{"CLinkNoteOpenKey", true}}, link, {{"/C", "[0, 0, 0]"}, {"/Border", "[0, 0, 2]"}}},
        {"link, stored", {{"CLinkNoteColorKey", kBlue}, {"CLinkNoteOpenKey", false}, {"CLinkNoteTypeKey", 1}}, link,
         {{"/C", "[0, 0, 1]"}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole table, so without this a setting from one row would
        // still apply to the next.
        annotest::clearKeys(creationKeys());
        for (const auto& [key, value] : c.stored)
            annotest::store().setValue(key, value);
        // Comes after the values are written and before the annotation is made, so that creation
        // works from the reopened store.
        annotest::reopenStore(creationKeys());
        auto document = annotest::documentWithPage();
        const auto annotation = c.make(document);
        // An ASSERT ends the whole test, so the rows after a failing one don't run, while a failed
        // EXPECT below lets them go on.
        ASSERT_TRUE(annotation);
        orlo::test::FixtureFolder folder;
        const auto file = folder.file("kind.pdf");
        ASSERT_TRUE(document->writeToFile(QString::fromStdString(file.string())));
        EXPECT_TRUE(orlo::test::qpdfCheck(file));
        const auto dictionaries = annotationsOf(file);
        // Has to be an ASSERT, since front() on an empty vector is undefined behaviour.
        ASSERT_EQ(dictionaries.size(), 1u);
        const QJsonObject& dictionary = dictionaries.front();
        for (const Entry& e : c.entries) {
            // The brackets turn a bare value into a JSON document, as the parser expects an array
            // or object at the top: 0.5 becomes [0.5], and element 0 is the value. The table's
            // text has to be valid JSON for this to work.
            const QJsonValue expected = QJsonDocument::fromJson(QByteArray("[") + e.json + "]").array().at(0);
            EXPECT_TRUE(matches(dictionary.value(e.key), expected))
                << e.key << " is " << QJsonDocument(QJsonArray{dictionary.value(e.key)}).toJson(QJsonDocument::Compact).toStdString()
                << ", expected " << e.json;
        }
    }
}
