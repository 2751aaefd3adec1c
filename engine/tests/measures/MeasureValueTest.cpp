/*
 * Measures annotations as distances, perimeters and areas, and checks both the computed values and
 * the entries written back. The annotations come from dictionary text, are wrapped by their index
 * on the page and are then handed by pointer to a measure object. Constructing and querying a
 * measure leaves the dictionary as it was; UpdateAnnotMeasure is the step that stores the result
 * in it. Lengths in points become centimetres through one factor, so 72 points read as 2.54 cm.
 */
#include "../appearance/AppearanceFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/measures/VTQPDFAreaMeasure.h"
#include "core/measures/VTQPDFDistanceMeasure.h"
#include "core/measures/VTQPDFPerimeterMeasure.h"

#include <mupdf/pdf.h>

#include <cmath>

using namespace orlo::test;

namespace {

// Centimetres per point, 2.54 / 72. The value is narrowed to float and widened again, so it
// carries float rounding into the expected products, some of which are compared to within 1e-6.
constexpr double kFactor = double(float(0.0352778));

// Gives an empty string both for a missing entry and for one that is not a name, so a comparison
// with a real name fails in either case.
std::string nameOf(pdf_obj* dict, const char* key)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* obj = pdf_dict_gets(ctx, dict, key);
    return pdf_is_name(ctx, obj) ? pdf_to_name(ctx, obj) : "";
}

// The first number format of a measure dictionary's array `key`.
pdf_obj* formatOf(pdf_obj* measure, const char* key)
{
    // Both lookups return borrowed objects, so the result belongs to the measure dictionary and
    // must not be dropped.
    fz_context* ctx = vtq::ctx();
    return pdf_array_get(ctx, pdf_dict_gets(ctx, measure, key), 0);
}

}  // namespace

TEST(MeasureValues, DistancesPerimetersAndAreas)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Line /Rect [0 0 72 10] /L [0 0 72 0] >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 72 72] /Vertices [0 0 72 0 72 72] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 72 72] /Vertices [0 0 72 0 72 72 0 72] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 72 72] /Vertices [0 0 0 72 72 72 72 0] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 72 72] /Vertices [0 0 72 0 5] >>",
        "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 50] >>",
        "<< /Type /Annot /Subtype /Square /Rect [0 0 100 50] >>",
    });
    ASSERT_TRUE(f.doc);
    // The measures below receive raw pointers, so the vector keeps the annotations alive until the
    // test ends.
    std::vector<std::unique_ptr<VTQPDFAnnotation>> a;
    for (int i = 0; i < 7; ++i)
        a.push_back(std::make_unique<VTQPDFAnnotation>(f.page.get(), i));
    EXPECT_NEAR(VTQPDFDistanceMeasure(a[0].get()).GetMeasurementResults(VTQ_CAPTION_LENGTH), 2.54, 1e-4);
    // The open path counts its two drawn sides, 72 + 72 = 144 points, with no edge back to the
    // start.
    EXPECT_NEAR(VTQPDFPerimeterMeasure(a[1].get()).GetMeasurementResults(VTQ_CAPTION_LENGTH), 144 * kFactor, 1e-6);
    // The same square drawn in opposite directions: a signed area sum would turn negative for one
    // of them, yet both must give 2.54 * 2.54 = 6.4516. The length includes the closing edge, 4 *
    // 72 = 288 points.
    for (int i : {2, 3}) {
        VTQPDFAreaMeasure square(a[i].get());
        EXPECT_NEAR(square.GetMeasurementResults(VTQ_CAPTION_AREA), 6.4516, 1e-4) << i;
        EXPECT_NEAR(square.GetMeasurementResults(VTQ_CAPTION_LENGTH), 288 * kFactor, 1e-5) << i;
    }
    // Five numbers make two points, and the unpaired 5 is ignored. Two points enclose no area, but
    // the outline still goes out and back, 2 * 72 = 144 points.
    EXPECT_EQ(VTQPDFAreaMeasure(a[4].get()).GetMeasurementResults(VTQ_CAPTION_AREA), 0);
    EXPECT_NEAR(VTQPDFAreaMeasure(a[4].get()).GetMeasurementResults(VTQ_CAPTION_LENGTH), 144 * kFactor, 1e-5);
    VTQPDFAreaMeasure circle(a[5].get());
    // The 100 by 50 rectangle gives half axes 50 and 25. The factor is applied twice because an
    // area scales in both directions, which makes about 4.89 sq cm.
    EXPECT_NEAR(circle.GetMeasurementResults(VTQ_CAPTION_AREA), M_PI * 50 * 25 * kFactor * kFactor, 1e-6);
    // The outline of the ellipse is expected from the approximation 2 * pi * b + 4 * (a - b). With
    // a = 50 and b = 25 that is 50 * pi + 100, about 257.08 points or 9.07 cm.
    EXPECT_NEAR(circle.GetMeasurementResults(VTQ_CAPTION_LENGTH), (100 + 50 * M_PI) * kFactor, 1e-5);
    VTQPDFDistanceMeasure across(a[5].get());
    // The diameter is taken from the side of 100, not from the side of 50, and the radius is half
    // of it.
    EXPECT_NEAR(across.GetMeasurementResults(VTQ_CAPTION_DIAMETER), 100 * kFactor, 1e-6);
    EXPECT_NEAR(across.GetMeasurementResults(VTQ_CAPTION_RADIUS), 50 * kFactor, 1e-6);
    EXPECT_EQ(across.GetMeasureInfo().captionType, 8);
    // A distance over a square measures nothing and writes nothing.
    VTQPDFDistanceMeasure square(a[6].get());
    EXPECT_EQ(square.GetMeasureInfo().captionType, 0);
    EXPECT_FALSE(square.UpdateAnnotMeasure());
    EXPECT_EQ(a[6]->GetContentsUTF8(), "");
    EXPECT_EQ(pdf_dict_gets(vtq::ctx(), a[6]->GetDict(), "Measure"), nullptr);
}

TEST(MeasureValues, ReadingWritesNothingAndUpdatingWritesTheMeasure)
{
    AppearanceFixture f({
        "<< /Type /Annot /Subtype /Line /Rect [0 0 100 10] /L [0 0 72 0] /Cap true /CP /Inline >>",
        "<< /Type /Annot /Subtype /Line /Rect [0 0 100 10] /L [0 0 72 0] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [0 0 72 72] /Vertices [0 0 72 0 72 72 0 72] >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 72 72] /Vertices [0 0 72 0] /MeasurementTypes 3 >>",
        "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 72 72] /Vertices [0 0 72 0] >>",
    });
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    VTQPDFAnnotation inlineLine(f.page.get(), 0), plainLine(f.page.get(), 1), polygon(f.page.get(), 2);
    // The number of entries is compared later, so that a key added by mere reading shows up
    // whatever its name is.
    const int before = pdf_dict_len(ctx, inlineLine.GetDict());
    {
        // The inner block destroys this measure before the checks, so they also cover anything its
        // destructor might write.
        VTQPDFDistanceMeasure reading(&inlineLine);
        EXPECT_EQ(reading.GetLablePosition(), 2);
    }
    // Reading a measurement leaves the caption inline and adds no entry.
    EXPECT_EQ(nameOf(inlineLine.GetDict(), "CP"), "Inline");
    EXPECT_EQ(pdf_dict_len(ctx, inlineLine.GetDict()), before);
    VTQPDFDistanceMeasure kept(&inlineLine);
    // An update must respect a caption that is already inline and not move it to the default
    // place.
    ASSERT_TRUE(kept.UpdateAnnotMeasure());
    EXPECT_EQ(nameOf(inlineLine.GetDict(), "CP"), "Inline");
    EXPECT_EQ(nameOf(inlineLine.GetDict(), "IT"), "LineDimension");
    EXPECT_EQ(inlineLine.GetContentsUTF8(), "L = 2.54 cm ");

    VTQPDFDistanceMeasure fresh(&plainLine);
    // Without a caption the position is 0. The update gives the line a caption at position 1, and
    // SetLabelInside then moves it to 2, the value read for an inline caption.
    EXPECT_EQ(fresh.GetLablePosition(), 0);
    EXPECT_EQ(pdf_dict_gets(ctx, plainLine.GetDict(), "IT"), nullptr);
    ASSERT_TRUE(fresh.UpdateAnnotMeasure());
    EXPECT_EQ(fresh.GetLablePosition(), 1);
    EXPECT_TRUE(fresh.SetLabelInside());
    EXPECT_EQ(fresh.GetLablePosition(), 2);
    pdf_obj* measure = pdf_dict_gets(ctx, plainLine.GetDict(), "Measure");
    EXPECT_EQ(std::string(pdf_to_text_string(ctx, pdf_dict_gets(ctx, measure, "R"))), "1 cm = 1 cm");
    // The X format holds the conversion from points to centimetres. The area format builds on
    // lengths already converted, so its own factor is 1.
    EXPECT_NEAR(pdf_to_real(ctx, pdf_dict_gets(ctx, formatOf(measure, "X"), "C")), 0.0352778, 1e-7);
    EXPECT_EQ(pdf_to_int(ctx, pdf_dict_gets(ctx, formatOf(measure, "A"), "C")), 1);
    EXPECT_EQ(nameOf(pdf_array_get(ctx, pdf_dict_gets(ctx, measure, "X"), 0), "F"), "D");
    EXPECT_EQ(pdf_dict_gets(ctx, measure, "Type"), nullptr);

    VTQPDFAreaMeasure area(&polygon);
    ASSERT_TRUE(area.UpdateAnnotMeasure());
    EXPECT_EQ(nameOf(polygon.GetDict(), "IT"), "PolygonDimension");
    EXPECT_EQ(std::string(pdf_to_text_string(ctx, pdf_dict_gets(ctx, formatOf(pdf_dict_gets(ctx, polygon.GetDict(), "Measure"), "A"), "U"))), "sq cm");
    EXPECT_EQ(std::string(pdf_to_text_string(ctx, pdf_dict_gets(ctx, formatOf(pdf_dict_gets(ctx, polygon.GetDict(), "Measure"), "D"), "U"))), "cm");
    // The computed 6.4516 is written with two decimals. The area text ends in a line break,
    // whereas the distance text above ends in a space.
    EXPECT_EQ(polygon.GetContentsUTF8(), "A = 6.45 sq cm\n");

    VTQPDFAnnotation three(f.page.get(), 3), none(f.page.get(), 4);
    // A stored /MeasurementTypes decides the caption type; a polyline without that entry falls
    // back to 2.
    EXPECT_EQ(VTQPDFPerimeterMeasure(&three).GetMeasureInfo().captionType, 3);
    VTQPDFPerimeterMeasure perimeter(&none);
    EXPECT_EQ(perimeter.GetMeasureInfo().captionType, 2);
    MeasureInfo info = perimeter.GetMeasureInfo();
    // This changes a copy, so it has no effect until SetMeasureInfo hands it back. The flags
    // combine to 2 + 32 = 34, the number the update stores.
    info.captionType = 2 | 32;
    perimeter.SetMeasureInfo(info);
    ASSERT_TRUE(perimeter.UpdateAnnotMeasure());
    EXPECT_EQ(pdf_to_int(ctx, pdf_dict_gets(ctx, none.GetDict(), "MeasurementTypes")), 34);
    // For this polyline the update succeeds without a /Measure entry, unlike for the line and the
    // polygon above.
    EXPECT_EQ(pdf_dict_gets(ctx, none.GetDict(), "Measure"), nullptr);
    EXPECT_FALSE(VTQPDFDistanceMeasure(&none).SetLeadLength(3));
    f.save("measured.pdf");
}

TEST(MeasureValues, LeadersAndStretchingALine)
{
    AppearanceFixture f({"<< /Type /Annot /Subtype /Line /Rect [0 0 100 10] /L [0 0 100 0] >>",
                         "<< /Type /Annot /Subtype /Line /Rect [0 0 100 10] /L [5 5 5 5] >>"});
    ASSERT_TRUE(f.doc);
    VTQPDFAnnotation line(f.page.get(), 0), point(f.page.get(), 1);
    VTQPDFDistanceMeasure measure(&line);
    // A line without leader entries reads as 0, and the setters then take effect at once, without
    // UpdateAnnotMeasure.
    EXPECT_EQ(measure.GetLeadLength(), 0);
    EXPECT_TRUE(measure.SetLeadLength(12));
    EXPECT_TRUE(measure.SetLeadOffset(3));
    EXPECT_TRUE(measure.SetLeadExtension(4));
    EXPECT_EQ(measure.GetLeadLength(), 12);
    EXPECT_EQ(measure.GetLeadOffset(), 3);
    EXPECT_EQ(measure.GetLeadExtension(), 4);
    // One centimetre on the page now stands for one metre, so a distance of 10 needs 10 cm on the
    // page: 10 / 0.0352778 is about 283.46 points. The start point stays put and the end moves
    // along the old direction.
    measure.SetMeasureScale(1, "cm", 1, "m");
    ASSERT_TRUE(measure.ModifyDistance(10));
    _VTQ_POINT start, end;
    ASSERT_EQ(line.GetLinePoint(&start, &end), 1);
    EXPECT_EQ(start.x, 0);
    EXPECT_NEAR(end.x, 283.46, 0.01);
    EXPECT_NEAR(end.y, 0, 1e-6);
    MeasureInfo info = measure.GetMeasureInfo();
    // The rest of the info is taken over from the working measure, so the zero rulerTranslate
    // alone must make the stretch fail.
    info.rulerTranslate = 0;
    VTQPDFDistanceMeasure zero(&line);
    zero.SetMeasureInfo(info);
    EXPECT_FALSE(zero.ModifyDistance(10));
    // Two coinciding points give no direction to stretch along.
    EXPECT_FALSE(VTQPDFDistanceMeasure(&point).ModifyDistance(10));
}
