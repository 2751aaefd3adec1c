/*
 * Checks what the per-kind annotation extensions read from the preference store, what their update
 * and save calls write to it, and what a new annotation takes over from it. The usual path is to
 * read a default with nothing stored, change it through the extension or directly in the store,
 * then build an annotation and look at its properties. Because the store outlives a single test,
 * the fixture empties the known keys around each one, and within a test the order of writes and
 * constructions matters. Tools and markup types are plain integers, so the expected values also
 * record which number selects which defaults.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "preferences/UserDefaults.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using annotest::make;
using Ext = TPDFAnnotationExtension;
using Info = TPDFMeasureDefaultInfo;

namespace {

// Measurement keys that are cleared together with annotest::defaultKeys(). A test that stores
// under a key found in neither list has to remove it itself, or the value stays for the tests that
// follow.
QStringList measureKeys()
{
    // Keys are looked up by their exact text, so each entry must match the stored spelling letter
    // for letter, or clearing passes that value by.
    return {"CMeasureLineRulerBaseKey", "CMeasurePolyLineRulerBaseKey", "CMeasureLineDashPatternKey",
            "CMeasurePolygonalDisplayAreaKey", "CMeasurePolygonalDisplayLengthKey", "CMeasureRectanglesFontNameKey",
            "CMeasureRectanglesFontStyleKey", "CMeasurePolyGonRulerBaseUnitKey", "CMeasurePolyGonPercisionKey"};
}

// Clears the store on both sides of a test: before it, so that values left by other suites cannot
// replace the built-in defaults, and after it, so that this suite's writes do not reach others.
class KindDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(annotest::defaultKeys() + measureKeys());
        document = annotest::documentWithPage();
    }
    // GoogleTest runs this even when an ASSERT ends the test body early, so the keys are cleared
    // after a failure too.
    void TearDown() override { annotest::clearKeys(annotest::defaultKeys() + measureKeys()); }
    std::shared_ptr<TPDFDocument> document;
};

}  // namespace

// The first reads must come before any write, since they expect the built-in fallbacks. The font
// stored further down is then picked up by the box built after it.
TEST_F(KindDefaultsTest, ClassReadersWithNothingStored)
{
    using Text = TPDFFreeTextAnnotationExtension;
    EXPECT_EQ(Text::defaultFontName(), "Helvetica");
    EXPECT_EQ(Text::defaultFontStyle(), "Regular");
    EXPECT_EQ(Text::defaultFontSize(), 12);
    EXPECT_EQ(Text::defaultFontColor(), QColor(0, 0, 0));
    // The fourth component is alpha, so the default fill is fully clear black, unlike the opaque
    // black of the font colour.
    EXPECT_EQ(Text::defaultColor(), QColor(0, 0, 0, 0));
    EXPECT_EQ(Text::defaultBorderColor(), QColor(252, 31, 31));
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, but not inside parentheses.
    EXPECT_EQ(Text::defaultBorder(), (TPDFBorder{0, 2, std::vector<double>{1}}));
    // A stored but empty dash list reads like a missing one and falls back to {1}.
    annotest::store().setValue("SKFreeTextNoteDashPattern", QVariantList{});
    EXPECT_EQ(Text::defaultDashPattern(), std::vector<double>{1});
    // The update takes one number and reads back as a list of one, so 3 becomes {3}.
    Text::updateDefaultDash(3);
    EXPECT_EQ(Text::defaultDashPattern(), std::vector<double>{3});
    // Only the family is given. The name changes, while the style key, cleared in SetUp, must stay
    // without a value rather than receive an empty style.
    Text::updateDefaultFont(TPDFFont(QStringLiteral("Times"), std::nullopt));
    EXPECT_EQ(Text::defaultFontName(), "Times");
    EXPECT_FALSE(annotest::store().value("CFreeTextNoteFontStyleKey").isValid()) << "no style, no style key";

    // Built after the font update, so it carries Times, while the size and border colour, never
    // stored, still come from the fallbacks.
    auto box = Text::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->cFont()->familyName(), "Times");
    EXPECT_EQ(box->fontSize(), 12);
    EXPECT_EQ(box->borderColor(), QColor(252, 31, 31));
    // The flag is text, "0" or "1", and an annotation on which it was never set reads "0".
    EXPECT_EQ(Text::isEditText(*box), "0");
    Text::setIsEditText(*box, "1");
    EXPECT_EQ(Text::isEditText(*box), "1");
    EXPECT_EQ(Text::isCustomStampType(*box), "0");
    box->setContents(QStringLiteral("typed"));
    const auto plain = Text::richTextContents(*box);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toPlainText(), "typed");
    QTextCursor at(plain.get());
    // QTextCursor::charFormat() describes the character just before the cursor, so position 2 in
    // "typed" reports the format of the "y".
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().font().family(), box->font().family());
    box->setFontColor(QColor(0, 0, 255));
    // The document is requested again after the colour change, and the colour is looked for in the
    // new one.
    const auto coloured = Text::richTextContents(*box);
    QTextCursor inColour(coloured.get());
    inColour.setPosition(2);
    EXPECT_EQ(inColour.charFormat().foreground().color(), QColor(0, 0, 255));
    // An annotation that is not free text gives a null document.
    EXPECT_FALSE(Text::richTextContents(*make<TPDFSquareAnnotation>(document, {0, 0, 5, 5})));
    struct Word {
        int64_t alignment;
        const char* word;
    };
    // Here 1 is right and 2 is center. Values outside 0 to 2, such as 3 and -1, fall back to left.
    for (const Word& w : {Word{0, "left"}, Word{1, "right"}, Word{2, "center"}, Word{3, "left"}, Word{-1, "left"}})
        EXPECT_EQ(Text::alignmentStyleKeyword(w.alignment), w.word);

    // The square's default fill is clear, which the annotation reports as no interior colour at
    // all, yet its interior opacity is still 1.
    auto square = TPDFSquareAnnotationExtension::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->color(), QColor(252, 31, 31));
    EXPECT_FALSE(square->interiorColor()) << "a clear fill is none";
    EXPECT_EQ(square->interiorOpacity(), 1);
    EXPECT_EQ(square->border(), (TPDFBorder{0, 2, std::vector<double>{1}}));
    // One call writes two keys: the outline and the interior opacity both become 0.5.
    TPDFSquareAnnotationExtension::updateDefaultOpacity(0.5);
    EXPECT_EQ(userDefaultsCGFloat("CSquareNoteOpacity"), 0.5);
    EXPECT_EQ(userDefaultsCGFloat("CSquareNoteInteriorOpacity"), 0.5);

    auto note = TPDFTextAnnotationExtension::initWithPDFListViewNoteWith(document);
    EXPECT_EQ(note->color(), QColor(255, 126, 126));
    EXPECT_EQ(note->iconType(), 0);
    // The two text readers differ on a fresh note: the tool tip is an empty string, while
    // textString gives a null result.
    EXPECT_EQ(TPDFTextAnnotationExtension::toolTipsString(*note), "");
    EXPECT_FALSE(TPDFTextAnnotationExtension::textString(*note));

    auto pen = TPDFInkAnnotationExtension::initWithPDFListViewNoteWith(document);
    EXPECT_EQ(pen->color(), QColor(252, 31, 31));
    EXPECT_EQ(pen->border(), (TPDFBorder{0, 2, std::vector<double>{1}}));
    // Passing no colour leaves the key without a valid value, so nothing is stored that could be
    // read back as a colour.
    TPDFInkAnnotationExtension::updateDefault_Color(std::nullopt);
    EXPECT_FALSE(annotest::store().value("SKInkNoteColor").isValid());
    TPDFInkAnnotationExtension::updateDefault_DashPattern(4);
    EXPECT_EQ(TPDFInkAnnotationExtension::defaultDashPattern(), std::vector<double>{4});
    // This factory takes bounds and no document, so the fixture's document plays no part. Setting
    // paths and reading them back must work all the same.
    auto detached = TPDFInkAnnotationExtension::initWithZQNoteBounds({10, 10, 50, 50});
    ASSERT_TRUE(detached);
    detached->setPaths({{{10, 10}, {20, 30}}});
    EXPECT_TRUE(detached->paths()) << "its own document keeps the drawing bound";
}

// The tool number decides which set of line defaults is used: 4 is the plain line, 5 the arrow and
// 18 the distance tool.
TEST_F(KindDefaultsTest, LineTools)
{
    using Line = TPDFLineAnnotationExtension;
    struct Case {
        CAnnotationType type;
        int64_t start, end;
    };
    // Only the arrow and distance tools end in style 1 by default. The unknown tool 99 reads like
    // a plain line: no endings, the same red and the dash {1}.
    for (const Case& c : {Case{4, 0, 0}, Case{5, 0, 1}, Case{18, 0, 1}, Case{99, 0, 0}}) {
        EXPECT_EQ(Line::defaultStartLineStyle(c.type), c.start) << c.type;
        EXPECT_EQ(Line::defaultEndLineStyle(c.type), c.end) << c.type;
        EXPECT_EQ(Line::defaultColor(c.type), QColor(252, 31, 31));
        EXPECT_EQ(Line::defaultDashPattern(c.type), std::vector<double>{1});
    }
    // The value comes first and the tool second, here dash 3 for tool 5. It is stored as a list
    // holding one double.
    Line::updateDefaultDash(3, 5);
    EXPECT_EQ(userDefaultsArray("CArrowNoteDashPatternKey"), QVariantList{3.0});
    // This offers style 4 to the plain line, and the arrow's key must stay unset. It has to run
    // before the arrow's own update below, which does fill that key.
    Line::updateDefaultEndLineStyle(4, 4);
    Line::updateDefaultOpacity(0.5, 99);
    EXPECT_FALSE(annotest::store().value("CArrowNoteEndStyle").isValid()) << "a line keeps no endings";
    Line::updateDefaultEndLineStyle(4, 5);
    EXPECT_EQ(Line::defaultEndLineStyle(5), 4);
    setUserDefaultsColor(QColor(0, 0, 255), "CMeasureLineFontColorKey");
    EXPECT_EQ(Line::defaultColor(18), QColor(0, 0, 255)) << "the distance tool's colour is its label colour";

    // Built after style 4 was stored for tool 5, so the new arrow ends in 4 rather than the
    // built-in 1.
    auto arrow = Line::initWithPDFListViewNoteWith(document, 5);
    EXPECT_EQ(arrow->endLineStyle(), 4);
    EXPECT_TRUE(Line::isArrowLine(*arrow));
    auto line = Line::initWithPDFListViewNoteWith(document, 4);
    EXPECT_FALSE(Line::isArrowLine(*line));
    EXPECT_TRUE(Line::hasMixedLineTypes({line, arrow}));
    EXPECT_FALSE(Line::hasMixedLineTypes({arrow, arrow}));
    // The expected rectangle is (-7, 41, 114, 18): the flat line at height 50 grows by 7 beyond
    // each end and by 9 above and below, so it runs from 41 to 59.
    EXPECT_EQ(Line::displayRectForBounds({0, 50, 100, 0}, 1), QRectF(-5 - 2 - 0, 50 - 5 - 4, 110 + 4, 18));
}

// Tool numbers again choose the keys: 18 is distance, 19 area and 20 perimeter. Values are written
// raw to the store first, to pin down how odd ones are read, and later through the save calls.
TEST_F(KindDefaultsTest, MeasurementDefaults)
{
    annotest::store().setValue("CMeasureLineRulerBaseKey", 0.0);
    annotest::store().setValue("CMeasurePolyLineRulerBaseKey", -2.0);
    EXPECT_EQ(Info::rulerBase(18), 1) << "a distance base not above 0 reads 1";
    EXPECT_EQ(Info::rulerBase(20), -2) << "a perimeter's as stored";
    annotest::store().setValue("CMeasureLineDashPatternKey", QVariantList{});
    EXPECT_EQ(Info::defaultDashPattern(18), std::vector<double>{1});
    EXPECT_TRUE(Info::showsArea(19));
    EXPECT_TRUE(Info::showsLength(19));
    EXPECT_FALSE(Info::showsArea(18));
    // This also replaces the built-in true seen above. The saveDisplay call further down sets the
    // flags anew before the polygon is updated.
    annotest::store().setValue("CMeasurePolygonalDisplayAreaKey", "yes");
    EXPECT_FALSE(Info::showsArea(19)) << "a flag stored as text reads false";
    EXPECT_EQ(Info::defaultInteriorColor(18), QColor(0, 0, 0, 0));
    // An unknown tool still gets a precision, 100.
    EXPECT_EQ(Info::precision(99), 100);

    auto polygon = TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(document, 19);
    // A right triangle whose vertices lie on the corners of the bounds set next, so points and
    // bounds agree before the polygon joins the page.
    polygon->setSavePoints(QList<QPointF>{{100, 100}, {200, 100}, {200, 200}});
    polygon->setBounds({100, 100, 100, 100});
    document->pageAtIndex(0)->addAnnotation(polygon);
    // Saving changes the stored defaults, and updateMeasureInfo then brings them onto the polygon.
    // With both display flags on, the caption type is 3. With the first off and the second on, as
    // saved below, it is 1.
    Info::saveDisplay(19, true, true);
    TPDFPolygonAnnotationExtension::updateMeasureInfo(*polygon, 19);
    ASSERT_TRUE(polygon->measureInfo());
    EXPECT_EQ(polygon->measureInfo()->captionType, 3);
    Info::saveDisplay(19, false, true);
    Info::saveRulerBaseUnit(19, "in");
    Info::savePrecision(19, 1000);
    TPDFPolygonAnnotationExtension::updateMeasureInfo(*polygon, 19);
    EXPECT_EQ(polygon->measureInfo()->captionType, 1);
    EXPECT_EQ(polygon->measureInfo()->rulerBaseUnit, "in");
    EXPECT_EQ(polygon->measureInfo()->precision, 1000);
    EXPECT_EQ(polygon->color(), QColor(252, 31, 31));

    // Without a family the name reads back as empty text, and without a style no style value is
    // stored.
    Info::saveFont(17, TPDFFont(std::nullopt, std::nullopt));
    EXPECT_EQ(annotest::store().value("CMeasureRectanglesFontNameKey").toString(), "");
    EXPECT_FALSE(annotest::store().value("CMeasureRectanglesFontStyleKey").isValid());
    Info::saveStartStyle(19, 2);
    EXPECT_EQ(Info::defaultStartStyle(19), 0) << "an area keeps no endings";
}

// Two numberings meet here: the colour defaults go by tool number, while initWithPDFListViewNote
// takes a markup type. Tool 10 and markup type 3 both mean squiggly.
TEST_F(KindDefaultsTest, MarkupKindsAndText)
{
    using Markup = TPDFMarkupAnnotationExtension;
    EXPECT_EQ(Markup::exchangeToAnnotationType(5), 0);
    EXPECT_EQ(Markup::defaultColor(3), QColor(255, 229, 0));
    EXPECT_EQ(Markup::defaultColor(9), QColor(0, 225, 146));
    // Tool 10 takes the colour, but 6 is not a markup tool, so the same call with 6 must leave the
    // square's colour key unset.
    Markup::updateDefaultColor(QColor(1, 2, 3), 10);
    Markup::updateDefaultColor(QColor(1, 2, 3), 6);
    EXPECT_EQ(Markup::defaultColor(10), QColor(1, 2, 3));
    EXPECT_FALSE(annotest::store().value("SKSquareNoteColor").isValid());

    auto squiggly = Markup::initWithPDFListViewNote(document, 3);
    auto highlight = Markup::initWithPDFListViewNote(document, 0);
    // The squiggly kind names no colour key, although the colour stored for tool 10 does reach a
    // new squiggly, as checked below.
    EXPECT_FALSE(Ext::extensionFor(*squiggly).colorDefaultKey(*squiggly));
    EXPECT_EQ(Ext::extensionFor(*highlight).colorDefaultKey(*highlight), "SKHighlightNoteColor");
    EXPECT_FALSE(Markup::hasMixedMarkupTypes({highlight}));
    EXPECT_TRUE(Markup::hasMixedMarkupTypes({highlight, squiggly}));
    EXPECT_EQ(squiggly->color(), QColor(1, 2, 3));
    EXPECT_TRUE(Ext::extensionFor(*highlight).keysForValuesToObserveForUndo(*highlight).contains("markupText"));

    // The covered text: the stored text, else the contents, else the page's text line by line.
    highlight->setQuadrilateralPoints({{20, 112}, {120, 112}, {20, 100}, {120, 100}});
    highlight->setMarkupText(QStringLiteral("marked"));
    EXPECT_EQ(Markup::markupContent(*highlight), "marked");
    // A null text makes the lookup move on to the contents, so the first source has to be emptied
    // before the second can be seen.
    highlight->setMarkupText(QString());
    highlight->setContents(QStringLiteral("said"));
    EXPECT_EQ(Markup::markupContent(*highlight), "said");

    // Highlights widen their redraw by 3% of its height, sideways on a page turned a quarter.
    highlight->setBounds({20, 100, 100, 12});
    // The highlight needs its page here, since the direction of the widening depends on the page's
    // rotation.
    document->pageAtIndex(0)->addAnnotation(highlight);
    // A plain base extension gives the rectangle without the highlight's widening, to serve as the
    // reference.
    const QRectF base = Ext().displayRect(*highlight);
    // A base 12 high, for example, gives 0.36 on each of the two widened sides. The same amount is
    // expected after the rotation, only moved from top and bottom to left and right.
    const double d = 0.03 * base.height();
    EXPECT_EQ(Ext::extensionFor(*highlight).displayRect(*highlight), base.adjusted(0, -d, 0, d));
    document->pageAtIndex(0)->setRotation(90);
    EXPECT_EQ(Ext::extensionFor(*highlight).displayRect(*highlight), base.adjusted(-d, 0, d, 0));
    // A squiggly gets exactly the base rectangle, so the widening does not apply to it.
    squiggly->setQuadrilateralPoints({{20, 112}, {120, 112}, {20, 100}, {120, 100}});
    EXPECT_EQ(Ext::extensionFor(*squiggly).displayRect(*squiggly), Ext().displayRect(*squiggly));

    // While this switch is on, autoUpdateString must leave the text alone. The key is removed by
    // hand below so that the setting ends with this test.
    annotest::store().setValue("SKDisableUpdateContentsFromEnclosedText", true);
    const auto before = highlight->string();
    Markup::autoUpdateString(*highlight);
    EXPECT_EQ(highlight->string(), before);
    annotest::store().remove("SKDisableUpdateContentsFromEnclosedText");
}
