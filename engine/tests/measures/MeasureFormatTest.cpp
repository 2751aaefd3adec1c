/*
 * Checks how measuring annotations read their scale and number format, and the text that comes
 * out. Annotations are written as raw PDF dictionaries, a measure object is laid over one of them,
 * and its getters and formatted strings are compared with values worked out by hand. Lengths are
 * kept to 72 points, one inch or 2.54 cm, so results can be derived directly. Setting the
 * precision can change the display as well, so the order of the setter calls matters.
 */
#include "../appearance/AppearanceFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/measures/VTQPDFAreaMeasure.h"
#include "core/measures/VTQPDFDistanceMeasure.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

namespace {

// The dictionary is left open on purpose: each use appends its own keys and the closing brackets.
const char kLine[] = "<< /Type /Annot /Subtype /Line /Rect [0 0 72 10] /L [0 0 72 0] /C [0 0 0] ";

}  // namespace

TEST(MeasureFormat, DefaultsAndTheScaleText)
{
    AppearanceFixture f({
        std::string(kLine) + ">>",
        std::string(kLine) + "/Measure << /R (1 in = 10 ft) >> >>",
        std::string(kLine) + "/Measure << /R (1 in 10 ft) >> >>",
        std::string(kLine) + "/Measure << /R (1 in =) >> >>",
        std::string(kLine) + "/Measure << /R (one in = ten ft) /X [<< /C 0.5 /D 8 /RT (,) /PS (_) /O /P >>] >> >>",
    });
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation plain(f.page.get(), 0);
    VTQPDFDistanceMeasure defaults(&plain);
    // Centimetres per point: 2.54 / 72 = 0.0352778.
    EXPECT_FLOAT_EQ(defaults.GetFactor(), 0.0352778f);
    EXPECT_EQ(defaults.GetUnit(), "cm");
    EXPECT_EQ(defaults.GetPrecision(), 100);
    EXPECT_EQ(defaults.GetDisplay(), "D");
    EXPECT_EQ(defaults.GetMeasureScale(), "1 cm = 1 cm");
    // The scale text is read the same with and without the equals sign.
    for (int i : {1, 2}) {
        VTQPDFAnnotation annotation(f.page.get(), i);
        VTQPDFDistanceMeasure measure(&annotation);
        const MeasureInfo info = measure.GetMeasureInfo();
        EXPECT_EQ(info.rulerBase, 1) << i;
        EXPECT_EQ(info.rulerBaseUnit, "in") << i;
        EXPECT_EQ(info.rulerTranslate, 10) << i;
        EXPECT_EQ(info.rulerTranslateUnit, "ft") << i;
        EXPECT_EQ(info.unit, "ft") << i;
        // The scale text sets the units but not the factor. These dictionaries have no number
        // format to supply one, so the default stays.
        EXPECT_FLOAT_EQ(measure.GetFactor(), 0.0352778f) << i;
    }
    VTQPDFAnnotation short_(f.page.get(), 3);
    // The right side of the scale is missing, so its left side is not taken over either and the
    // unit stays at the default.
    EXPECT_EQ(VTQPDFDistanceMeasure(&short_).GetUnit(), "cm");
    // Tokens that are not numbers keep the default scale; the number format is read all the same,
    // a precision that is no power of ten choosing fractions.
    VTQPDFAnnotation words(f.page.get(), 4);
    VTQPDFDistanceMeasure wordy(&words);
    EXPECT_EQ(wordy.GetMeasureScale(), "1 cm = 1 cm");
    // Taken from /C of the number format, although the scale text beside it could not be read.
    EXPECT_FLOAT_EQ(wordy.GetFactor(), 0.5f);
    EXPECT_EQ(wordy.GetDisplay(), "F");
    EXPECT_EQ(wordy.GetThousandSymbol(), ",");
    EXPECT_EQ(wordy.GetUnitPrefix(), "_");
    EXPECT_EQ(wordy.GetUnitPosition(), "P");

    // Half an inch for twelve feet; a base of 0 is ignored.
    defaults.SetMeasureScale(0.5f, "in", 12, "ft");
    EXPECT_EQ(defaults.GetMeasureScale(), "0.5 in = 12 ft");
    defaults.SetMeasureScale(1, "in", 10, "ft");
    // Ten feet per 72 points is 10 / 72 = 0.138889, and the line of 72 points therefore measures
    // 10.
    EXPECT_NEAR(defaults.GetFactor(), 0.138889, 1e-6);
    EXPECT_NEAR(defaults.GetMeasurementResults(VTQ_CAPTION_LENGTH), 10, 1e-4);
    defaults.SetMeasureScale(0, "mm", 1, "m");
    // Still the unit of the previous call, so a scale with base 0 changes nothing at all.
    EXPECT_EQ(defaults.GetUnit(), "ft");
    defaults.SetPrecision(8);
    EXPECT_EQ(defaults.GetDisplay(), "F");
    defaults.SetDisplay("D");
    // Powers of ten leave the decimal display in place, and 1 counts as one of them.
    defaults.SetPrecision(1000);
    defaults.SetPrecision(1);
    EXPECT_EQ(defaults.GetDisplay(), "D");
}

TEST(MeasureFormat, NumbersOfEveryDisplay)
{
    AppearanceFixture f({std::string(kLine) + ">>"});
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation annotation(f.page.get(), 0);
    // Precision is the number of steps per unit: 100 gives two decimals, 8 gives eighths.
    // Fractions are not reduced, so 0.5 in sixteenths is "0 8/16", and a whole number has no
    // fraction part. R rounds 2.5 to 3 and T cuts 2.99 to 2. Decimals with 8 steps fail, whereas
    // an unknown display succeeds with empty text.
    const struct {
        const char* display;
        int precision;
        const char* thousands;
        double value;
        const char* text;
        bool ok;
    } cases[] = {
        {"D", 100, "", 2.5, "2.50", true},         {"D", 100, "", 0.05, "0.05", true},
        {"D", 100, "", 0.996, "1.00", true},       {"D", 100, ",", 1234567.891, "1,234,567.89", true},
        {"D", 10, ",", 1234.567, "1,234.6", true}, {"D", 1, "", 2.5, "3", true},
        {"D", 8, "", 2.5, "", false},              {"F", 8, "", 2.375, "2 3/8", true},
        {"F", 16, "", 0.5, "0 8/16", true},        {"F", 8, "", 3, "3", true},
        {"R", 100, "", 2.5, "3", true},            {"T", 100, "", 2.99, "2", true},
        {"Q", 100, "", 2.99, "", true},            {"DD", 100, "", 2.99, "", true},
        {"D", 100, "", -2.5, "-2.50", true},
    };
    for (const auto& c : cases) {
        VTQPDFDistanceMeasure measure(&annotation);
        measure.SetDisplay(c.display);
        measure.SetPrecision(c.precision);
        // Set again because a precision such as 8 switches the display to fractions. Without this
        // the case of "D" with 8 would never be reached.
        measure.SetDisplay(c.display);
        measure.SetThousandSymbol(c.thousands);
        // Filled beforehand to show that the output is replaced even when the call fails or has
        // nothing to write.
        std::string out = "stale";
        EXPECT_EQ(measure.FormatValue(out, c.value), c.ok) << c.display << " " << c.value;
        EXPECT_EQ(out, c.text) << c.display << " " << c.value;
    }
    VTQPDFDistanceMeasure grouping(&annotation);
    grouping.SetThousandSymbol(",");
    EXPECT_EQ(grouping.AddThousandsSymbol("1234567"), "1,234,567");
    EXPECT_EQ(grouping.AddThousandsSymbol("123"), "123");
}

TEST(MeasureFormat, ContentsTextPerCaptionBit)
{
    // The square of 72 points is one square inch, 2.54 x 2.54 = 6.45 sq cm, and its outline is 4 x
    // 2.54 = 10.16 cm. The value 3 has two bits set and yields two parts, 16 yields the angle and
    // 0 no value.
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 72 72] /Vertices [0 0 72 0 72 72 0 72] /MeasurementTypes 3 >>",
        std::string(kLine) + "/MeasurementTypes 16 >>",
        std::string(kLine) + "/MeasurementTypes 0 >>",
    });
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation polygon(f.page.get(), 0);
    VTQPDFAreaMeasure area(&polygon);
    std::string text;
    EXPECT_TRUE(area.GetFormatValue(text));
    EXPECT_EQ(text, "A = 6.45 sq cm\n\nL = 10.16 cm ");
    VTQPDFAnnotation angled(f.page.get(), 1);
    VTQPDFDistanceMeasure angle(&angled);
    // Emptied so that the comparison sees this call's output alone.
    text.clear();
    angle.GetFormatValue(text);
    EXPECT_EQ(text, "0.00 \xC2\xB0 ");
    VTQPDFDistanceMeasure unit(&angled);
    unit.SetUnitPosition("P");
    text.clear();
    unit.GetFormatValue(text);
    // The literal is split because a hex escape takes in all hex digits that follow, and the first
    // 0 of the number would become part of it.
    EXPECT_EQ(text, " \xC2\xB0" "0.00 ");
    VTQPDFAnnotation none(f.page.get(), 2);
    VTQPDFDistanceMeasure labelled(&none);
    labelled.SetLabel("Wall");
    ASSERT_TRUE(labelled.UpdateAnnotMeasure());
    // No caption bit is set, so the label and its line break are all that reaches the contents.
    EXPECT_EQ(none.GetContentsUTF8(), "Wall\n");
    fz_context* ctx = vtq::ctx();
    EXPECT_EQ(pdf_to_int(ctx, pdf_dict_gets(ctx, none.GetDict(), "MeasurementTypes")), 0);
    // Reading a missing key as an integer also gives 0, so this shows that the entry is really
    // there.
    EXPECT_TRUE(pdf_is_int(ctx, pdf_dict_gets(ctx, none.GetDict(), "MeasurementTypes")));
}
