/*
 * Checks the model through which annotation properties are read and written, in its two forms.
 * Built from a kind number, it reads and stores the defaults of that tool in the settings; built
 * from a list, it answers from a single held annotation or, for several, from the defaults of the
 * first one's kind, and its setters change the held annotations. Settings, the list view
 * configuration and the model services are shared state, so the fixture resets them around each
 * test. Two fakes stand in for fill-and-sign marks and dates.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "preferences/TPDFListViewConfig.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

using annotest::make;
using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

namespace {

// A fill-and-sign mark until the fill-and-sign tools bring theirs: a stamp that keeps its mark
// values in memory.
class FakeSelfSignMark : public TPDFStampAnnotation, public TPDFSelfSignMark {
public:
    // The values live in plain members, so a test can set them through the model and look at them
    // directly.
    int64_t annotationType() const override { return m_type; }
    void setAnnotationType(int64_t type) override { m_type = type; }
    std::optional<QColor> lineColor() const override { return m_color; }
    void setLineColor(const std::optional<QColor>& color) override { m_color = color; }
    double lineOpacity() const override { return m_opacity; }
    void setLineOpacity(double opacity) override { m_opacity = opacity; }
    double lineAnnotationWidth() const override { return m_width; }
    void setLineAnnotationWidth(double width) override { m_width = width; }
    // The starting values differ from the tool defaults checked below, so a read of green, 0.7 or
    // 3 must have come from the mark.
    int64_t m_type = 202;
    std::optional<QColor> m_color = QColor(Qt::green);
    double m_opacity = 0.7;
    double m_width = 3;
};

class FakeSelfSignDate : public TPDFFreeTextAnnotation, public TPDFSelfSignText {
public:
    // Fixed, so the model has to report 207 for this text box where an ordinary one gives 3.
    int64_t subType() const override { return 207; }
    int64_t dateFormatIndex() const override { return m_index; }
    void setDateFormatIndex(int64_t index) override { m_index = index; }
    bool includeTime() const override { return m_time; }
    void setIncludeTime(bool include) override { m_time = include; }
    int64_t m_index = 2;
    bool m_time = false;
};

// Each test starts with cleared default keys and a fresh document with a page.
class AnnotationModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(annotest::defaultKeys());
        document = annotest::documentWithPage();
        // Off unless a test turns it on, because it decides whether changes to held annotations
        // are also stored as defaults.
        TPDFListViewConfig::defaultManager().isSaveDefault = false;
    }
    void TearDown() override
    {
        annotest::clearKeys(annotest::defaultKeys());
        TPDFListViewConfig::defaultManager().isSaveDefault = false;
        // Drops the date function that a test may have installed, so it does not stay behind for
        // the next one.
        TPDFAnnotationModelServices::shared() = {};
    }
    std::shared_ptr<TPDFDocument> document;
};

// Makes a text markup of the given type over one quadrilateral, from (10, 10) to (50, 20). Types
// 0, 2, 3 and 1 correspond to kinds 8, 9, 10 and 11 in the table below.
std::shared_ptr<TPDFMarkupAnnotation> markupOf(const std::shared_ptr<TPDFDocument>& document, int64_t type)
{
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    markup->initWithDocument(document, type);
    markup->setQuadrilateralPoints({{10, 20}, {50, 20}, {10, 10}, {50, 10}});
    return markup;
}

}  // namespace

TEST_F(AnnotationModelTest, KindsOfAnnotations)
{
    auto line = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    // Line and arrow are one class and differ by their end styles, so both are set to 0 here to
    // get kind 4; an end style of 1 makes the other one kind 5.
    line->setStartLineStyle(0);
    line->setEndLineStyle(0);
    auto arrow = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    arrow->setEndLineStyle(1);
    auto push = std::make_shared<TPDFButtonWidgetAnnotation>();
    push->initWithDocument(document, 0);
    auto check = std::make_shared<TPDFButtonWidgetAnnotation>();
    check->initWithDocument(document, 2);
    auto mark = std::make_shared<FakeSelfSignMark>();
    mark->TPDFStampAnnotation::initWithDocument(document, int64_t(0));
    // The two fakes must answer with their own numbers, 202 and 207, and not with the kind of the
    // stamp or text box they derive from. A redaction, a null entry and an empty list end up at 3,
    // the text box kind.
    const std::pair<std::shared_ptr<TPDFAnnotation>, CAnnotationType> cases[] = {
        {make<TPDFTextAnnotation>(document, {0, 0, 10, 10}), 1},
        {make<TPDFFreeTextAnnotation>(document, {0, 0, 10, 10}), 3},
        {line, 4},
        {arrow, 5},
        {make<TPDFSquareAnnotation>(document, {0, 0, 10, 10}), 6},
        {make<TPDFCircleAnnotation>(document, {0, 0, 10, 10}), 7},
        {markupOf(document, 0), 8},
        {markupOf(document, 2), 9},
        {markupOf(document, 3), 10},
        {markupOf(document, 1), 11},
        {make<TPDFInkAnnotation>(document, {0, 0, 10, 10}), 14},
        {make<TPDFPolygonAnnotation>(document, {0, 0, 10, 10}), 19},
        {make<TPDFRedactAnnotation>(document, {0, 0, 10, 10}), 3},
        {push, 105},
        {check, 101},
        {make<TPDFTextWidgetAnnotation>(document, {0, 0, 10, 10}, false), 102},
        {mark, 202},
        {std::make_shared<FakeSelfSignDate>(), 207},
        {nullptr, 3},
    };
    // The list may hold a null pointer, so the message asks for the type only when there is an
    // annotation.
    for (const auto& [annotation, kind] : cases)
        EXPECT_EQ(TPDFAnnotationModel(List{annotation}).annotationType(), kind) << (annotation ? annotation->type().toStdString() : "none");
    EXPECT_EQ(TPDFAnnotationModel(List{}).annotationType(), 3);
    EXPECT_FALSE(TPDFAnnotationModel(List{}).annotation());
}

TEST_F(AnnotationModelTest, ToolKindsReadAndWriteTheirDefaults)
{
    // The getters return different types; wrapping them in QVariant lets one table hold them, and
    // empty is the value expected while no key is stored.
    struct Read {
        CAnnotationType kind;
        const char* what;
        std::function<QVariant(const TPDFAnnotationModel&)> get;
        QVariant empty;
    };
    // No colour becomes an invalid QVariant, which keeps it apart from a clear colour: kind 3
    // reads as clear black, kind 6 as no colour at all.
    const auto colour = [](const std::optional<QColor>& c) { return c ? QVariant(*c) : QVariant(); };
    // Kind 99 shows the fallbacks for a kind without defaults of its own. Whole numbers are
    // written as 1LL so that they have the same type as the qlonglong from the getter.
    const Read reads[] = {
        {3, "font size", [](auto& m) { return m.fontSize(); }, 11.0},
        {3, "line width", [](auto& m) { return m.lineWidth(); }, 0.0},
        {3, "colour", [&](auto& m) { return colour(m.color()); }, QColor(0, 0, 0, 0)},
        {200, "colour", [&](auto& m) { return colour(m.color()); }, QColor(255, 255, 255)},
        {6, "colour", [&](auto& m) { return colour(m.color()); }, QVariant()},
        {6, "fill opacity", [](auto& m) { return m.interiorOpacity(); }, 0.0},
        {8, "opacity", [](auto& m) { return m.opacity(); }, 1.0},
        {5, "end style", [](auto& m) { return qlonglong(m.endLineStyle()); }, 1LL},
        {5, "start style", [](auto& m) { return qlonglong(m.startLineStyle()); }, 0LL},
        {4, "measure start style", [](auto& m) { return qlonglong(m.measureStartLineStyle()); }, 1LL},
        {4, "measure end style", [](auto& m) { return qlonglong(m.measureEndLineStyle()); }, 1LL},
        {14, "dash", [](auto& m) { return QVariant::fromValue(m.dashPattern()); }, QVariant::fromValue(std::vector<double>{5})},
        {6, "dash", [](auto& m) { return QVariant::fromValue(m.dashPattern()); }, QVariant::fromValue(std::vector<double>{5})},
        {99, "opacity", [](auto& m) { return m.opacity(); }, 1.0},
        {99, "fill opacity", [](auto& m) { return m.interiorOpacity(); }, 1.0},
        {99, "line width", [](auto& m) { return m.lineWidth(); }, 2.0},
        {99, "multi-line", [](auto& m) { return m.isMultiline(); }, true},
        {102, "multi-line", [](auto& m) { return m.isMultiline(); }, false},
        {99, "shown", [](auto& m) { return m.shouldDisplay(); }, true},
        {207, "stamp type", [](auto& m) { return qlonglong(m.stampAnnotationType()); }, 207LL},
        {1, "contents", [](auto& m) { return m.contents(); }, QStringLiteral("Sample")},
    };
    for (const Read& r : reads)
        EXPECT_EQ(r.get(TPDFAnnotationModel(r.kind)), r.empty) << r.kind << " " << r.what;

    // Setters of a tool-kind model store under the kind's key.
    TPDFAnnotationModel square(6);
    square.setColor(QColor(1, 2, 3));
    square.setOpacity(0.5);
    square.setLineWidth(0);
    // Stored as red, green, blue, alpha with alpha last, so the opaque colour 1, 2, 3 ends in FF.
    EXPECT_EQ(annotest::store().value("SKSquareNoteColor").toString(), "#010203FF");
    EXPECT_EQ(square.opacity(), 0.5);
    EXPECT_EQ(square.lineWidth(), 2) << "a stored 0 reads as 2";
    square.setColor(std::nullopt);
    EXPECT_FALSE(annotest::store().value("SKSquareNoteColor").isValid()) << "no colour removes the key";
    TPDFAnnotationModel cross(201);
    cross.setLineWidth(0);
    // Read straight from the settings: for this kind the 0 is replaced when it is stored, unlike
    // the rectangle's, which is replaced when it is read.
    EXPECT_EQ(userDefaultsCGFloat("SKAnnotationSelfSignFalseLineWidthKey"), 0.8);
    TPDFAnnotationModel redaction(15);
    redaction.setOverlayText(std::nullopt);
    EXPECT_EQ(annotest::store().value("CAnnotationRedactOverlayString").toString(), "");

    // The date of a fill-and-sign date tool comes from the fill-and-sign service.
    TPDFAnnotationModelServices::shared().fetchDateString = [](int64_t index, bool time) {
        return QStringLiteral("date %1 %2").arg(index).arg(time);
    };
    annotest::store().setValue("SKAnnotationSelfSignDateFormatterKey", 3);
    // The stored index 3 arrives with the time flag off, which prints as 0. A text box of kind 3
    // ignores the function and keeps "Sample".
    EXPECT_EQ(TPDFAnnotationModel(207).contents(), "date 3 0");
    EXPECT_EQ(TPDFAnnotationModel(3).contents(), "Sample");
    // The preview size depends on the kind; 77 shows the size used for a kind without one of its
    // own.
    EXPECT_EQ(TPDFAnnotationModel(203).annotationImageBounds(), QRectF(0, 0, 48, 36));
    EXPECT_EQ(TPDFAnnotationModel(77).annotationImageBounds(), QRectF(0, 0, 140, 60));
    EXPECT_TRUE(TPDFAnnotationModel::tagString().endsWith(' '));
    EXPECT_EQ(TPDFAnnotationModel::defaultFreeTextPropert().size(), 7u);
    EXPECT_EQ(TPDFAnnotationModel::defaultFreeTextPropert()[1].value("fontName"), "Helvetica-Bold");
}

TEST_F(AnnotationModelTest, HeldAnnotations)
{
    auto square = make<TPDFSquareAnnotation>(document, {10, 10, 40, 30});
    square->setColor(QColor(0, 0, 255));
    square->setOpacity(0.4);
    auto circle = make<TPDFCircleAnnotation>(document, {60, 10, 40, 30});

    // One: answers from it.
    TPDFAnnotationModel one(List{square});
    EXPECT_FALSE(one.isMultiAnnottation());
    EXPECT_EQ(one.color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(one.opacity(), 0.4);
    EXPECT_EQ(one.noteWidth(), 40);
    // Just the width changes from 40 to 50; the origin and the height of 30 stay.
    one.setNoteWidth(50);
    EXPECT_EQ(square->bounds(), QRectF(10, 10, 50, 30));

    // Two: the defaults of the first one's kind, shown and printed, no value.
    square->setShouldDisplay(false);
    TPDFAnnotationModel two(List{square, circle});
    EXPECT_TRUE(two.isMultiAnnottation());
    EXPECT_EQ(two.annotationType(), 6);
    EXPECT_FALSE(two.color()) << "the rectangle's colour default is none";
    EXPECT_TRUE(two.shouldDisplay());
    EXPECT_EQ(two.stringValue(), "");
    two.setShouldDisplay(true);
    EXPECT_TRUE(square->shouldDisplay());

    // The write rule: held annotations store only with isSaveDefault, a held highlight never.
    two.setColor(QColor(9, 9, 9));
    EXPECT_EQ(circle->color(), QColor(9, 9, 9));
    EXPECT_FALSE(annotest::store().value("SKSquareNoteColor").isValid());
    TPDFListViewConfig::defaultManager().isSaveDefault = true;
    two.setColor(QColor(8, 8, 8));
    // Stored under the rectangle's key, because the first annotation decides the kind for the
    // whole selection.
    EXPECT_EQ(annotest::store().value("SKSquareNoteColor").toString(), "#080808FF");
    // Gives the key a known value, #FFE500FF, to compare with. isSaveDefault is still on from
    // above, so an unchanged value is due to the highlight and not to the switch.
    setUserDefaultsColor(QColor(255, 229, 0), "SKHighlightNoteColor");
    TPDFAnnotationModel highlight(List{markupOf(document, 0)});
    highlight.setColor(QColor(1, 1, 1));
    EXPECT_EQ(annotest::store().value("SKHighlightNoteColor").toString(), "#FFE500FF");

    // Setters reach only the classes they name.
    auto field = make<TPDFTextWidgetAnnotation>(document, {10, 100, 100, 20});
    auto push = std::make_shared<TPDFButtonWidgetAnnotation>();
    push->initWithDocument(document, 0);
    // A text field and a push button are held together; the text must reach the field without the
    // button getting in the way.
    TPDFAnnotationModel fields(List{field, push});
    fields.setStringValue(QStringLiteral("typed"));
    EXPECT_EQ(field->stringValue(), "typed");

    auto line1 = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    auto line2 = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    TPDFAnnotationModel lines(List{line1, line2});
    // The measuring font size has to reach both lines and not just the first.
    lines.setMeasureFontSize(17);
    EXPECT_EQ(line1->fontSize(), 17);
    EXPECT_EQ(line2->fontSize(), 17);

    // A clear text colour on a text box takes its fill away and keeps its text colour.
    auto box = make<TPDFFreeTextAnnotation>(document, {10, 200, 100, 40});
    box->setColor(QColor(255, 255, 0));
    box->setFontColor(QColor(255, 0, 0));
    TPDFAnnotationModel boxModel(List{box});
    // Alpha 0 is what makes the colour clear. The yellow fill is then gone, while the red text
    // colour is left as it was.
    boxModel.setFontColor(QColor(0, 0, 0, 0));
    EXPECT_FALSE(box->color());
    EXPECT_EQ(box->fontColor(), QColor(255, 0, 0));
}

TEST_F(AnnotationModelTest, RedactionsAndFillAndSignMarks)
{
    // A redaction is read as a text box kind, yet answers from itself.
    auto mark = make<TPDFRedactAnnotation>(document, {10, 10, 50, 20});
    mark->setBorderColor(QColor(0, 255, 0));
    mark->setOverlayText(QStringLiteral("gone"));
    TPDFAnnotationModel redaction(List{mark});
    EXPECT_EQ(redaction.annotationType(), 3);
    // For a redaction the colour means its border colour.
    EXPECT_EQ(redaction.color(), QColor(0, 255, 0));
    EXPECT_TRUE(redaction.isOverlayText());
    EXPECT_EQ(redaction.overlayText(), "gone");
    // Setting no colour gives the border black instead of leaving it without one.
    redaction.setColor(std::nullopt);
    EXPECT_EQ(mark->borderColor(), QColor(Qt::black));
    // Switched on to show where a redaction's default goes: its kind reads as 3, so the size 19
    // lands under the text box key.
    TPDFListViewConfig::defaultManager().isSaveDefault = true;
    redaction.setFontSize(19);
    EXPECT_EQ(mark->fontSize(), 19);
    EXPECT_EQ(userDefaultsCGFloat("SKFreeTextNoteFontSize"), 19) << "the text box's default";

    auto tick = std::make_shared<FakeSelfSignMark>();
    // The steps after this need a stamp that belongs to the document, so the test stops if the
    // setup fails.
    ASSERT_TRUE(tick->TPDFStampAnnotation::initWithDocument(document, int64_t(0)));
    tick->setBounds({10, 10, 40, 30});
    tick->setBounds({10, 10, 40, 30});
    TPDFAnnotationModel marks(List{tick});
    // Colour, opacity and width come from the values the mark keeps itself, not from the stamp it
    // derives from.
    EXPECT_EQ(marks.color(), QColor(Qt::green));
    EXPECT_DOUBLE_EQ(marks.opacity(), 0.7);
    EXPECT_EQ(marks.lineWidth(), 3);
    EXPECT_EQ(marks.stampAnnotationType(), 202);
    marks.setStampAnnotationType(203);
    EXPECT_EQ(tick->bounds().size(), QSizeF(40, 30)) << "a circle keeps its bounds";
    marks.setStampAnnotationType(201);
    // For 201 the bounds become a square with the shorter side: 40 by 30 turns into 30 by 30 at
    // the same origin.
    EXPECT_EQ(tick->bounds(), QRectF(10, 10, 30, 30));
    marks.setColor(std::nullopt);
    // A mark has no state without a colour here: none is passed on as a clear one.
    EXPECT_EQ(tick->m_color, QColor(0, 0, 0, 0));
    // The mark is recognised by the interface it implements, although its class is a stamp.
    EXPECT_TRUE(TPDFAnnotationExtension::extensionFor(*tick).isSelfSignMark(*tick));
}
