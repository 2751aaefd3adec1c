/*
 * Pins down the helpers the property panels use to turn numbers into text and back, and to decide
 * whether a selection of annotations agrees on a property. The number tests come first and keep
 * two readings apart: a strict syntax that ignores every locale, and field texts that follow the
 * user's locale. The later tests build real annotations on a one-page document and pass lists of
 * them to the comparison helpers. In those lists the order matters, because the first entry is the
 * reference the others are measured against.
 */
#include "AnnotationTestSupport.h"
#include "support/CommaLocale.h"
#include "support/DefaultLocale.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "panels/ZQPanelValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kind = AnnotationPropertyKind;

// The reader takes the whole string or nothing: exponents, a leading plus sign and hexadecimal
// floats pass, while a blank at either end or a trailing unit gives nullopt. Here 0x1p3 is 1 times
// 2 to the power 3, so 8, and "1e" fails because its exponent has no digits.
TEST(PanelValues, NumbersReadAsTheCLibraryReadsThemAndNothingElse)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5}, {"1e2", 100}, {"-3", -3}, {"+4", 4}, {"0x1p3", 8}, {".5", 0.5},
        {"", std::nullopt}, {" 12", std::nullopt}, {"12 ", std::nullopt}, {"\t1", std::nullopt},
        {"12,5", std::nullopt}, {"12 pt", std::nullopt}, {"pt", std::nullopt}, {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(doubleFromString(QString::fromLatin1(c.text)), c.value);
    }
    // These values stay out of the table because NaN is unequal even to itself, so EXPECT_EQ could
    // never confirm it.
    EXPECT_TRUE(std::isinf(*doubleFromString("inf")));
    EXPECT_TRUE(std::isinf(*doubleFromString("-Infinity")));
    EXPECT_TRUE(std::isnan(*doubleFromString("nan")));
    // An embedded NUL must reject the text. A reader that handed the characters on as a C string
    // would stop at the NUL and wrongly return 1 here.
    EXPECT_EQ(doubleFromString(QString("1") + QChar(0) + "2"), std::nullopt);
    EXPECT_EQ(doubleFromString(QString(QChar(0))), std::nullopt);
}

TEST(PanelValues, TheSyntaxReaderIgnoresTheProcessLocale)
{
    orlo::test::CommaLocale comma;
    // Without a C locale that really uses a decimal comma the checks below would pass without
    // proving anything, so the test is skipped rather than counted as a success.
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    EXPECT_EQ(doubleFromString("12.5"), 12.5);
    EXPECT_EQ(doubleFromString("12,5"), std::nullopt);
    EXPECT_TRUE(numbersEqualAtThreeDecimals(0.12341, 0.12349));
}

TEST(PanelValues, ValueTextsRoundHalvesToEven)
{
    const orlo::test::DefaultLocale english("en_US");
    const struct {
        double value;
        const char* unit;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, " pt", 0, "2 pt"}, {3.5, " pt", 0, "4 pt"}, {9.5, " pt", 0, "10 pt"}, {75, "%", 0, "75%"},
        {0, "%", 0, "0%"},       {0.25, " pt", 1, "0.2 pt"}, {2, " pt", 1, "2 pt"}, {1.96, " pt", 1, "2 pt"},
        {0.755 * 100, "%", 0, "76%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(panelValueText(c.value, c.unit, c.decimals), c.text) << c.value;
}

// The field texts are the user's: shown with the locale's decimal point and read back through it,
// whatever the C library's locale, which the files follow, says.
TEST(PanelValues, FieldTextsFollowTheUsersLocale)
{
    // Unlike the test above, this one does not skip when the comma locale is unavailable: the
    // expected texts depend on the Qt default locale alone and hold under either C locale.
    orlo::test::CommaLocale comma;
    // Text that cannot be read gives 0, not an error, so a caller cannot tell "abc" from a typed
    // zero. A German field still accepts "12.5" with a point, while an English one refuses "12,5".
    // The unit and surrounding blanks are optional on reading, and thousands are shown without a
    // group separator.
    const struct {
        const char* locale;
        double value;
        const char* shown;
        const char* typed;
        double read;
    } cases[] = {
        {"en_US", 1.5, "1.5 pt", "12.5 pt", 12.5},  {"en_US", 1234.5, "1234.5 pt", "12,5", 0},
        {"de_DE", 1.5, "1,5 pt", "12,5 pt", 12.5},  {"de_DE", 1234.5, "1234,5 pt", "12.5", 12.5},
        {"fr_FR", 1.5, "1,5 pt", " 12,5 ", 12.5},   {"de_DE", 2, "2 pt", "abc", 0},
        {"de_DE", 0.04, "0 pt", "1,5,5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        const orlo::test::DefaultLocale locale(c.locale);
        EXPECT_EQ(panelValueText(c.value, " pt", 1), c.shown);
        EXPECT_EQ(panelNumberFromText(c.typed, " pt"), c.read);
    }
    const orlo::test::DefaultLocale german("de_DE");
    // With the decimals argument left out the text has no decimals, so 75.5 becomes 76 by the even
    // rule. Reading is not limited in the same way: "12,5%" keeps its half.
    EXPECT_EQ(panelValueText(0.755 * 100, "%"), "76%");
    EXPECT_EQ(panelNumberFromText("25%", "%"), 25);
    EXPECT_EQ(panelNumberFromText("12,5%", "%"), 12.5);
}

TEST(PanelValues, NumbersAndColoursCompareAtThreeDecimals)
{
    // This pair shows that the values are rounded and not cut off: 0.1234 becomes 0.123 and 0.1236
    // becomes 0.124, whereas cutting would make both 0.123.
    EXPECT_FALSE(numbersEqualAtThreeDecimals(0.1234, 0.1236));
    EXPECT_TRUE(numbersEqualAtThreeDecimals(0.12341, 0.12349));
    EXPECT_TRUE(colorsEqual(std::nullopt, std::nullopt));
    // No colour and a fully transparent colour count as equal, so a missing fill does not differ
    // from an invisible one. Opaque black has zero colour components too, but its alpha keeps it
    // different.
    EXPECT_TRUE(colorsEqual(std::nullopt, QColor(Qt::transparent)));
    EXPECT_FALSE(colorsEqual(std::nullopt, QColor(Qt::black)));
    EXPECT_TRUE(colorsEqual(QColor::fromRgbF(0.5, 0.2, 0.1), QColor::fromRgbF(0.50001f, 0.2f, 0.1f)));
    EXPECT_FALSE(colorsEqual(QColor::fromRgbF(0.5, 0.2, 0.1), QColor::fromRgbF(0.51f, 0.2f, 0.1f)));
}

// GoogleTest builds a new fixture object for each test, so annotations made in one test never
// share a document with those of another.
class PanelMixedValues : public ::testing::Test {
protected:
    template <class K>
    std::shared_ptr<K> make()
    {
        return annotest::make<K>(document, {50, 50, 100, 60});
    }
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage();
};

TEST_F(PanelMixedValues, EveryPropertyCode)
{
    auto red = make<TPDFSquareAnnotation>(), blue = make<TPDFSquareAnnotation>();
    red->setColor(QColor(Qt::red));
    blue->setColor(QColor(Qt::blue));
    auto plain = make<TPDFSquareAnnotation>(), plain2 = make<TPDFSquareAnnotation>();
    // The fill is removed explicitly so that the "without fill" cases do not depend on what a new
    // square starts with.
    plain->setInteriorColor(std::nullopt);
    plain2->setInteriorColor(std::nullopt);
    auto filled = make<TPDFSquareAnnotation>();
    filled->setInteriorColor(QColor(Qt::red));
    auto half = make<TPDFInkAnnotation>(), almostHalf = make<TPDFInkAnnotation>(), more = make<TPDFInkAnnotation>();
    half->setOpacity(0.5);
    almostHalf->setOpacity(0.5000001);
    more->setOpacity(0.502);
    auto box = make<TPDFFreeTextAnnotation>(), box2 = make<TPDFFreeTextAnnotation>();
    box->setFontSize(12);
    box2->setFontSize(12.0001);
    auto coloured = make<TPDFFreeTextAnnotation>();
    coloured->setFontColor(QColor(Qt::red));
    auto line = make<TPDFLineAnnotation>();
    auto note = make<TPDFTextAnnotation>(), note2 = make<TPDFTextAnnotation>();
    note->setIconType(1);
    note2->setIconType(2);
    auto turned = make<TPDFInkAnnotation>();
    turned->setAnnotationRotation(90);
    TPDFBorder dashed;
    dashed.style = 1;
    dashed.lineWidth = 3;
    dashed.dashPattern = std::vector<double>{4};
    // Copied from the dashed border so that the two differ in nothing but the pattern, one holding
    // a single 4 and the other present but empty.
    TPDFBorder emptyDash = dashed;
    emptyDash.dashPattern = std::vector<double>{};
    auto withBorder = make<TPDFInkAnnotation>(), withDash = make<TPDFInkAnnotation>(), withEmpty = make<TPDFInkAnnotation>();
    // Solid, but with the same width of 3 as the dashed border. The pair therefore differs in
    // style and agrees in width, which shows that each border property is compared on its own.
    withBorder->setBorder(TPDFBorder{0, 3, std::nullopt});
    withDash->setBorder(dashed);
    withEmpty->setBorder(emptyDash);
    auto bare = make<TPDFStampAnnotation>(), bare2 = make<TPDFStampAnnotation>();
    // The borderless cases below rely on new stamps having no border. If that default changed, the
    // test stops here instead of failing in a confusing way later.
    for (const auto& b : {bare, bare2})
        ASSERT_FALSE(b->hasBorder());

    // The first entry of each list is the reference. With a box first, a line behind it is passed
    // over for the text colour, so the result is false; with the line first there is no colour to
    // match, and the red box makes it true. Font sizes are compared exactly, so 12 and 12.0001
    // differ, while opacities 0.5 and 0.5000001 do not.
    const struct {
        const char* what;
        ZQAnnotationList list;
        Kind kind;
        bool mixed;
    } cases[] = {
        {"one annotation", {red}, Kind::color, false},
        {"no annotation", {}, Kind::color, false},
        {"red and blue", {red, blue}, Kind::color, true},
        {"red twice", {red, red}, Kind::color, false},
        {"opacity 0.5 and 0.5000001", {half, almostHalf}, Kind::opacity, false},
        {"opacity 0.5 and 0.502", {half, more}, Kind::opacity, true},
        {"two squares without fill", {plain, plain2}, Kind::interiorColor, false},
        {"no fill and red fill", {plain, filled}, Kind::interiorColor, true},
        {"fill: a line is not considered", {plain, line}, Kind::interiorColor, false},
        {"font size 12 and 12.0001", {box, box2}, Kind::fontSize, true},
        {"font size: a line reference", {line, box}, Kind::fontSize, true},
        {"text colour: box then line", {coloured, line}, Kind::fontColor, false},
        {"text colour: line then coloured box", {line, coloured}, Kind::fontColor, true},
        {"two without border: style", {bare, bare2}, Kind::borderStyle, false},
        {"two without border: width", {bare, bare2}, Kind::lineWidth, false},
        {"two without border: dash", {bare, bare2}, Kind::dashPattern, false},
        {"with and without border: style", {withBorder, bare}, Kind::borderStyle, true},
        {"with and without border: width", {withBorder, bare}, Kind::lineWidth, true},
        {"solid and dashed", {withBorder, withDash}, Kind::borderStyle, true},
        {"width 3 twice", {withBorder, withDash}, Kind::lineWidth, false},
        {"empty dash and no border", {withEmpty, bare}, Kind::dashPattern, false},
        {"dash 4 and empty dash", {withDash, withEmpty}, Kind::dashPattern, true},
        {"icons 1 and 2", {note, note2}, Kind::iconType, true},
        {"icons: a line reference", {line, note}, Kind::iconType, true},
        {"icons: a line entry", {note, line}, Kind::iconType, false},
        {"rotation 0 and 90", {half, turned}, Kind::rotation, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(annotationsDiffer(c.list, c.kind), c.mixed);
    }
}

TEST_F(PanelMixedValues, FontNamesAndStylesOfTextBoxes)
{
    auto a = make<TPDFFreeTextAnnotation>(), b = make<TPDFFreeTextAnnotation>(), c = make<TPDFFreeTextAnnotation>();
    a->setCFont(TPDFFont(QString("Helvetica"), QString("Bold")));
    b->setCFont(TPDFFont(QString("Helvetica"), QString("Bold")));
    // Differs from the other two in family and also has no style at all, which lets the checks
    // below tell a missing style from a differing one.
    c->setCFont(TPDFFont(QString("Courier"), std::nullopt));
    auto line = make<TPDFLineAnnotation>();
    EXPECT_FALSE(annotationsDiffer({a, b}, Kind::fontName));
    EXPECT_FALSE(annotationsDiffer({a, b}, Kind::fontStyle));
    EXPECT_TRUE(annotationsDiffer({a, c}, Kind::fontName));
    EXPECT_TRUE(annotationsDiffer({a, c}, Kind::fontStyle));
    // A reference of another class has no name: always different; no style equals no style.
    EXPECT_TRUE(annotationsDiffer({line, c}, Kind::fontName));
    EXPECT_FALSE(annotationsDiffer({line, c}, Kind::fontStyle));
    EXPECT_TRUE(annotationsDiffer({line, a}, Kind::fontStyle));
}

TEST_F(PanelMixedValues, KindsCompareByTypeWithSquaresAndCirclesAsOne)
{
    auto square = make<TPDFSquareAnnotation>();
    auto circle = make<TPDFCircleAnnotation>();
    auto line = make<TPDFLineAnnotation>();
    auto ink = make<TPDFInkAnnotation>();
    auto stamp = make<TPDFStampAnnotation>();
    auto tick = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 202);
    // Fewer than two annotations cannot disagree, so one entry and an empty list both give false.
    EXPECT_FALSE(annotationsOfDifferentKinds({square}));
    EXPECT_FALSE(annotationsOfDifferentKinds({}));
    EXPECT_FALSE(annotationsOfDifferentKinds({square, circle}));
    EXPECT_TRUE(annotationsOfDifferentKinds({square, line}));
    // The odd one stands last, so a comparison of just the first two entries would miss it.
    EXPECT_TRUE(annotationsOfDifferentKinds({ink, ink, line}));
    // A fill-and-sign mark is a stamp in the kit, yet of its own kind.
    EXPECT_TRUE(annotationsOfDifferentKinds({stamp, tick}));
    EXPECT_TRUE(allStampsOrSignatures({stamp}));
    // An empty list gives false although no entry breaks the condition; callers may take true to
    // mean that there is at least one stamp or signature.
    EXPECT_FALSE(allStampsOrSignatures({}));
    EXPECT_FALSE(allStampsOrSignatures({stamp, tick}));
    EXPECT_FALSE(allStampsOrSignatures({stamp, ink}));
}

}  // namespace
