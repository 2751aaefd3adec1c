/*
 * Checks the tool previews by storing settings, building a model for a tool's number and probing
 * single pixels of the image it draws. The settings live in a store shared by the tests, so the
 * fixture clears them before and after each one. Within a test they pile up: a value stays in
 * force until it is set again, and a new model is built after each change.
 */
#include "AnnotationTestSupport.h"

#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

// The tool previews the panels show, drawn from a tool-kind model of the stored settings.

namespace {

class PreviewsTest : public ::testing::Test {
protected:
    void SetUp() override { annotest::clearKeys(annotest::defaultKeys()); }
    void TearDown() override
    {
        annotest::clearKeys(annotest::defaultKeys());
        // The services are shared state as well, so they return to a default value for the next
        // test.
        TPDFAnnotationModelServices::shared() = {};
    }
    // Colours are stored as #RRGGBBAA with alpha last, unlike QColor's own #AARRGGBB: "#0000FF80"
    // is blue with alpha 128.
    static void set(const char* key, const QVariant& value) { annotest::store().setValue(key, value); }
};

// Rows count down from the top, as in any QImage; expectations about drawings with y up have to
// flip it first.
QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

}  // namespace

TEST_F(PreviewsTest, RectangleAndEllipse)
{
    set("SKSquareNoteColor", "#0000FF80");  // half-transparent blue
    set("CSquareNoteOpacity", 1.0);
    set("SKSquareNoteLineWidth", 4.0);
    set("SKSquareNoteInteriorColor", "#FF0000FF");
    set("CSquareNoteInteriorOpacity", 1.0);
    const QImage square = TPDFAnnotationModel(6).annotationImage();
    ASSERT_EQ(square.size(), QSize(48, 36));
    // (1, 18) lies in the 4-wide left border at mid-height. The stored alpha is 128, so 255 shows
    // that the opacity setting replaced it.
    EXPECT_EQ(at(square, 1, 18).alpha(), 255) << "the rectangle strokes at its opacity, not its colour's alpha";
    EXPECT_EQ(at(square, 1, 18).blue(), 255);
    EXPECT_EQ(at(square, 24, 18), QColor(255, 0, 0)) << "the fill inside";
    // Dashed: the model's pattern of a tool kind is [5], so the edge has gaps.
    set("SKSquareNoteLineStyle", 1);
    const QImage dashed = TPDFAnnotationModel(6).annotationImage();
    int gaps = 0;
    for (int x = 0; x < 48; ++x)
        gaps += dashed.pixelColor(x, 1).alpha() == 0 ? 1 : 0;
    // Five on and five off would clear about half of the 48 pixels in this border row. Asking for
    // more than 10 leaves room for corners and soft dash ends, as only fully clear pixels count.
    EXPECT_GT(gaps, 10);
    EXPECT_EQ(square.pixelColor(24, 1).alpha(), 255) << "the solid one has none";
    set("CSquareNoteInteriorOpacity", 0.01);
    // Drawn faintly, a fill of 0.01 would leave an alpha of about 3 (0.01 × 255), so exactly 0
    // shows that it was skipped.
    EXPECT_EQ(TPDFAnnotationModel(6).annotationImage().pixelColor(24, 18).alpha(), 0) << "a fill of 0.01 is left out";

    set("SKCircleNoteColor", "#0000FF80");
    set("CCircleNoteOpacity", 1.0);
    set("SKCircleNoteLineWidth", 4.0);
    const QImage ellipse = TPDFAnnotationModel(7).annotationImage();
    ASSERT_EQ(ellipse.size(), QSize(48, 48));
    const QColor rim = at(ellipse, 24, 5);
    // 0x80 is 128, and the margin of 8 allows for smoothing at the curve. An opacity of 1.0 is set
    // here too, yet does not lift the alpha to 255 as it does for the rectangle.
    EXPECT_NEAR(rim.alpha(), 128, 8) << "the ellipse strokes at its colour's own alpha";
    EXPECT_EQ(at(ellipse, 2, 2).alpha(), 0) << "the corner stays outside the ellipse";
}

TEST_F(PreviewsTest, LinesAndPens)
{
    set("CArrowNoteColor", "#00FF00FF");
    set("CArrowNoteLineWidth", 6.0);
    set("CArrowNoteEndStyle", 2);
    const QImage arrow = TPDFAnnotationModel(5).annotationImage();
    ASSERT_EQ(arrow.size(), QSize(56, 56));
    // The point x = 30, y = 30 counted from the bottom is row 26 from the top. The pixel (5, 5)
    // checked next is about 32 away from that diagonal, far beyond half the line width of 6.
    EXPECT_EQ(at(arrow, 30, 56 - 30).green(), 255) << "the segment along the diagonal, y up";
    EXPECT_EQ(at(arrow, 5, 5).alpha(), 0) << "away from the line";

    set("SKInkNoteColor", "#FF0000FF");
    set("SKInkNoteLineWidth", 4.0);
    const QImage pen = TPDFAnnotationModel(14).annotationImage();
    ASSERT_EQ(pen.size(), QSize(140, 60));
    EXPECT_EQ(at(pen, 1, 30), QColor(255, 0, 0));
    EXPECT_EQ(at(pen, 70, 30).red(), 255) << "the curve crosses the middle";
    set("CEraserkNoteLineWidth", 10.0);
    const QImage eraser = TPDFAnnotationModel(16).annotationImage();
    EXPECT_EQ(at(eraser, 70, 30), QColor(Qt::gray));
    // 15 rows below the centre, which is outside the dot for a stored width of 10, whether that is
    // taken as radius or diameter.
    EXPECT_EQ(at(eraser, 70, 45).alpha(), 0) << "a dot of the eraser's radius";
}

TEST_F(PreviewsTest, TextBoxesNotesAndMarkups)
{
    set("SKFreeTextNoteFontColor", "#0000FFFF");
    const QImage text = TPDFAnnotationModel(3).annotationImage();
    ASSERT_FALSE(text.isNull());
    // The extension's own image must match the model's pixel for pixel.
    EXPECT_EQ(TPDFFreeTextAnnotationExtension::img(), text);
    bool blue = false;
    // Smoothed glyph edges blend the colour, so one strongly blue pixel anywhere is enough; clear
    // pixels read as black and do not count.
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            blue |= text.pixelColor(x, y).blue() > 200 && text.pixelColor(x, y).red() < 60;
    EXPECT_TRUE(blue) << "the sample text in the text colour";
    EXPECT_EQ(at(text, 0, 0).alpha(), 0) << "the box's border colour is clear: no background";

    // A note icon tinted with its colour; hand drawn where the icon images are missing.
    set("SKAnchoredNoteColor", "#FF0000FF");
    const QImage note = TPDFAnnotationModel(1).annotationImage();
    // Only the size is checked, as the picture may come from an icon image; the hand-drawn icon is
    // probed directly below.
    ASSERT_EQ(note.size(), QSize(20, 20));
    const QImage drawn = TPDFTextAnnotationExtension::drawnIcon({0, 0, 20, 20}, QColor(255, 0, 0));
    // Heights count from the bottom, so 16, 12 and 8 are rows 3, 7 and 11. The height 14 checked
    // afterwards is row 5, between two text lines, where the plain tint shows.
    for (const double y : {16.0, 12.0, 8.0})
        EXPECT_LT(drawn.pixelColor(10, 20 - int(y) - 1).red(), 200) << "a text line at " << y;
    EXPECT_EQ(drawn.pixelColor(10, 20 - 14 - 1), QColor(255, 0, 0));
    EXPECT_EQ(drawn.pixelColor(15, 19).alpha(), 0) << "beside the pointer";
    EXPECT_EQ(TPDFTextAnnotationExtension::iconImageName(9), "note_note");

    // Highlight: the text on the tool's colour; underline: a line in it.
    set("SKHighlightNoteColor", "#FFFF00FF");
    const QImage highlight = TPDFAnnotationModel(8).annotationImage();
    ASSERT_FALSE(highlight.isNull());
    // The highlight reaches the corner, whereas the same pixel of the underline preview below has
    // to stay clear.
    EXPECT_EQ(at(highlight, 1, 1), QColor(255, 255, 0));
    set("SKUnderlineNoteColor", "#00FF00FF");
    const QImage underline = TPDFAnnotationModel(9).annotationImage();
    // The line is as thick as the font says, so it may fall between pixel rows: looked for in
    // every column, at any strength of its colour.
    int green = 0;
    for (int y = 0; y < underline.height(); ++y)
        for (int x = 0; x < underline.width(); ++x) {
            const QColor c = underline.pixelColor(x, y);
            green += c.alpha() > 100 && c.green() > 150 && c.red() < 80 && c.blue() < 80 ? 1 : 0;
        }
    // Matching pixels are summed over all rows, so a line spread over two rows can count twice per
    // column; a third of the width still rules out stray specks.
    EXPECT_GT(green, underline.width() / 3) << "a line in the tool's colour";
    EXPECT_EQ(at(underline, 1, 1).alpha(), 0);
    EXPECT_FALSE(TPDFAnnotationModel(10).annotationImage().isNull()) << "the squiggle";

    // Stamps and fill-and-sign marks come from the stamp tools' image.
    EXPECT_EQ(TPDFAnnotationModel(202).annotationImage().size(), QSize(50, 50));
    EXPECT_TRUE(TPDFAnnotationModel(2).annotationImage().isNull()) << "links have no preview";
}
