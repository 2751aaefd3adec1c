/*
 * Checks the FDF text produced for annotations by comparing it with literal strings. The fixture
 * gives each test a new document with a page; annotations are built on it, and fdf() looks up the
 * extension that fits an annotation and asks it for the string. One circle with known values is
 * compared whole, while the other kinds are checked by the entries that set them apart. The time
 * zone belongs to the whole process and the date test changes it, so the fixture puts it back
 * after each test.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "support/FixtureFolder.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

using annotest::make;
using Ext = TPDFAnnotationExtension;

namespace {

class FDFTextTest : public ::testing::Test {
protected:
    void SetUp() override { document = annotest::documentWithPage(); }
    void TearDown() override { setZone(std::nullopt); }
    static void setZone(const std::optional<const char*>& zone)
    {
        // Filled on the first call, before the lines below touch the variable, so it holds the
        // zone the process started with even if that call passes a new one. A TZ that was not set
        // is kept as no value, so that restoring removes it instead of leaving it empty.
        static const std::optional<QByteArray> original =
            qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
        if (zone)
            qputenv("TZ", *zone);
        else if (original)
            qputenv("TZ", *original);
        else
            qunsetenv("TZ");
        // The C library need not notice a changed TZ until it is told to read it again.
        tzset();
    }
    // The circle every reader of the format knows: red, no border, no fill, author Ann.
    std::shared_ptr<TPDFCircleAnnotation> exampleCircle()
    {
        auto circle = make<TPDFCircleAnnotation>(document, {10, 20, 100, 50});
        circle->setBorder(TPDFBorder{0, 0, std::nullopt});
        // Given again after the border, so that the expected Rect rests on these numbers: x and y,
        // then 10 + 100 = 110 and 20 + 50 = 70.
        circle->setBounds({10, 20, 100, 50});
        circle->setInteriorColor(std::nullopt);
        circle->setColor(QColor(255, 0, 0));
        circle->setContents("Hi (1)");
        circle->setUserName("Ann");
        return circle;
    }
    QString fdf(const TPDFAnnotation& annotation) { return Ext::extensionFor(annotation).fdfString(annotation); }
    std::shared_ptr<TPDFDocument> document;
};

// Rect holds two corners, not a size. The missing fill leaves no IC entry at all, and the
// parentheses of the contents are escaped because they also delimit the string.
const QString kCircle = QStringLiteral(
    "/Type/Annot/Subtype/Circle/Rect[10.000000 20.000000 110.000000 70.000000]/Page 0/F 4/C[1.000000 0.000000 "
    "0.000000]/BS<</W 0.0>>/Contents(Hi \\(1\\))/T(Ann)");

}  // namespace

TEST_F(FDFTextTest, TheCircleOfTheFormat)
{
    auto circle = exampleCircle();
    // A date would put an M entry before the author and break the comparison below, so the test
    // stops here if there is one.
    ASSERT_FALSE(circle->modificationDate()) << "the example has no date";
    EXPECT_EQ(fdf(*circle), kCircle);
}

TEST_F(FDFTextTest, NumbersIgnoreTheUsersLocale)
{
    orlo::test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    // Proves that the locale really reaches C formatting; without it the test could pass with the
    // decimal point still in force.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the C library now writes commas";
    auto circle = exampleCircle();
    // The string has to be made while the comma locale is active; only the comparison waits until
    // it is restored.
    const QString text = fdf(*circle);
    comma.restore();
    EXPECT_EQ(text, kCircle);
}

TEST_F(FDFTextTest, EntriesOfEachKind)
{
    // Border: width, style letter, the dash array.
    auto square = make<TPDFSquareAnnotation>(document, {0, 0, 10, 10});
    // The second border field is the width, the first the style: 1 gives the letter D, and the
    // dash array follows it.
    square->setBorder(TPDFBorder{1, 2, std::vector<double>{3, 1}});
    square->setInteriorColor(QColor(0, 0, 255));
    EXPECT_TRUE(fdf(*square).contains("/BS<</W 2.000000/S/D/D[3.000000 1.000000]>>"));
    EXPECT_TRUE(fdf(*square).endsWith("/IC[0.000000 0.000000 1.000000]"));
    // A width of zero wins over style and dashes: neither is written, and the number is the short
    // 0.0 instead of six decimals.
    square->setBorder(TPDFBorder{1, 0, std::vector<double>{3}});
    EXPECT_TRUE(fdf(*square).contains("/BS<</W 0.0>>"));
    square->setInteriorColor(std::nullopt);
    EXPECT_FALSE(fdf(*square).contains("/IC"));

    // Markup quadrilaterals and ink strokes in page space, each point followed by a space.
    auto markup = std::make_shared<TPDFMarkupAnnotation>();
    markup->initWithDocument(document, 0);
    // Eight points make two quadrilaterals of four; they are written as one flat run of sixteen
    // numbers in the order given.
    markup->setQuadrilateralPoints({{20, 112}, {120, 112}, {20, 100}, {120, 100}, {20, 92}, {80, 92}, {20, 80}, {80, 80}});
    document->pageAtIndex(0)->addAnnotation(markup);
    EXPECT_TRUE(fdf(*markup).endsWith(
        "/QuadPoints[20.000000 112.000000 120.000000 112.000000 20.000000 100.000000 120.000000 100.000000 20.000000 "
        "92.000000 80.000000 92.000000 20.000000 80.000000 80.000000 80.000000 ]"))
        << fdf(*markup).toStdString();
    EXPECT_TRUE(fdf(*markup).contains("/Subtype/Highlight"));

    auto ink = make<TPDFInkAnnotation>(document, {0, 0, 10, 10});
    // Each stroke gets its own brackets, and a stroke of a single point is kept.
    ink->setPaths({{{100, 200}, {110, 220}}, {{300, 300}}});
    EXPECT_TRUE(fdf(*ink).endsWith("/InkList[[100.000000 200.000000 110.000000 220.000000 ][300.000000 300.000000 ]]"))
        << fdf(*ink).toStdString();

    // Lines: ending names, the points as they are, the fill.
    auto line = make<TPDFLineAnnotation>(document, {0, 0, 10, 10});
    // These points lie outside the 10 by 10 bounds on purpose: L must show them unchanged, neither
    // clipped nor shifted.
    line->setStartPoint({50, 60});
    line->setEndPoint({150, 60});
    line->setStartLineStyle(0);
    line->setEndLineStyle(1);
    EXPECT_TRUE(fdf(*line).contains("/LE[/None/OpenArrow]/L[50.000000 60.000000 150.000000 60.000000]")) << fdf(*line).toStdString();
    struct Ending {
        int64_t style;
        const char* name;
    };
    // Styles 0 to 9 have names of their own; a number on either side of that range, such as 10 or
    // -1, falls back to None.
    const Ending endings[] = {{0, "None"}, {1, "OpenArrow"}, {2, "ClosedArrow"}, {3, "Square"}, {4, "Circle"},
                              {5, "Diamond"}, {6, "Butt"}, {7, "ROpenArrow"}, {8, "RClosedArrow"}, {9, "Slash"},
                              {10, "None"}, {-1, "None"}};
    for (const Ending& e : endings)
        EXPECT_EQ(TPDFLineAnnotationExtension::lineEndName(e.style), e.name);

    // Notes: subtype Text and the icon's name.
    auto note = make<TPDFTextAnnotation>(document, {10, 10, 20, 20});
    struct Icon {
        int64_t type;
        const char* name;
    };
    for (const Icon& icon : {Icon{0, "Comment"}, Icon{1, "Key"}, Icon{2, "Note"}, Icon{3, "Help"}, Icon{4, "NewParagraph"},
                             Icon{5, "Paragraph"}, Icon{6, "Insert"}}) {
        note->setIconType(icon.type);
        EXPECT_TRUE(fdf(*note).endsWith(QStringLiteral("/Name/") + icon.name)) << icon.type;
    }
    EXPECT_TRUE(fdf(*note).contains("/Subtype/Text/"));

    // Text boxes: font, size and colour twice, and the quadding of the alignment.
    auto box = make<TPDFFreeTextAnnotation>(document, {10, 10, 100, 40});
    box->setCFont(TPDFFont(QStringLiteral("Helvetica"), QStringLiteral("Regular")));
    box->setFontSize(12);
    box->setFontColor(QColor(255, 0, 0));
    struct Quadding {
        int64_t alignment;
        const char* q;
        const char* word;
    };
    // The alignment numbers differ from the quadding of PDF, where 1 is centred and 2 is right, so
    // 1 and 2 must swap: alignment 1 gives Q 2. The unknown value 3 is treated as left.
    for (const Quadding& c : {Quadding{0, "/Q 0", "left"}, Quadding{1, "/Q 2", "right"}, Quadding{2, "/Q 1", "center"},
                              Quadding{3, "/Q 0", "left"}}) {
        box->setAlignment(c.alignment);
        const QString text = fdf(*box);
        EXPECT_TRUE(text.endsWith(c.q)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("text-align:") + c.word + ";")) << c.alignment;
    }
    // The loop leaves the box at alignment 3, which is why the style string below says left.
    EXPECT_TRUE(fdf(*box).contains("/DA(/Helvetica 12.000000 Tf 1.000000 0.000000 0.000000 rg)")) << fdf(*box).toStdString();
    EXPECT_TRUE(fdf(*box).contains("/DS(font: Helvetica 12.000000pt; text-align:left; color:#ff0000)"));
}

TEST_F(FDFTextTest, TextsAndDates)
{
    struct Case {
        QString text;
        QString written;
    };
    // Backslash and parentheses gain a backslash. The text is written in Latin-1, so the accented
    // e stays one character while the euro sign and the Chinese character each become a question
    // mark.
    const Case texts[] = {
        {"a\\b(c)", "(a\\\\b\\(c\\))"},
        {QString::fromUtf8("caf\u00e9 \u20ac \u4e2d"), QString::fromLatin1("(caf\xe9 ? ?)")},
        {"", "()"},
    };
    for (const Case& c : texts)
        EXPECT_EQ(Ext::fdfText(c.text), c.written);

    const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    setZone("UTC");
    EXPECT_EQ(Ext::fdfDate(instant), "D:20240305140709Z00'00'");
    // In a POSIX zone string the offset counts westward, so EST5 is five hours behind UTC:
    // 14:07:09 becomes 09:07:09 with -05. Likewise IST-5:30 lies ahead and gives 19:37:09 with
    // +05'30'.
    setZone("EST5");
    EXPECT_EQ(Ext::fdfDate(instant), "D:20240305090709-05'00'");
    setZone("IST-5:30");
    EXPECT_EQ(Ext::fdfDate(instant), "D:20240305193709+05'30'");

    auto circle = exampleCircle();
    circle->setModificationDate(instant);
    setZone("UTC");
    EXPECT_TRUE(fdf(*circle).endsWith("/M(D:20240305140709Z00'00')/T(Ann)")) << fdf(*circle).toStdString();
    auto loose = make<TPDFCircleAnnotation>(document, {0, 0, 5, 5}, false);
    // The number is 2^64 - 1, which is -1 read as an unsigned 64-bit value.
    EXPECT_TRUE(fdf(*loose).contains("/Page 18446744073709551615/"));
}
