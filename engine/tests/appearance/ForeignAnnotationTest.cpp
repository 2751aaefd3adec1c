/*
 * Has mutool write a PDF with a square, a circle, a polygon and a link, then regenerates each
 * appearance through VTQPDFAnnotation and checks that fill, stroke and opacity survive. The
 * operators are checked first in the content streams, then the colours in a rendered page.
 * Annotations are addressed by index, so the order in which the script creates them must match the
 * expectations.
 */
#include "AppearanceFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// Annotations as another producer writes them: fills without /ca, no /CA, a border effect with a
// fractional intensity and one whose style is not cloudy. (mutool's page space runs downward.)
const char kScript[] = R"(
var doc = new PDFDocument();
doc.insertPage(-1, doc.addPage([0, 0, 300, 300], 0, null, ""));
var page = doc.loadPage(0);
var square = page.createAnnotation("Square");
square.setRect([20, 20, 120, 120]); square.setColor([1, 0, 0]); square.setInteriorColor([0, 0, 1]); square.update();
var cloud = doc.newDictionary(); cloud.put("S", doc.newName("Cloudy")); cloud.put("I", 1.5);
square.getObject().put("BE", cloud);
var circle = page.createAnnotation("Circle");
circle.setRect([150, 20, 250, 120]); circle.setColor([0, 0.5, 0]); circle.setInteriorColor([1, 1, 0]); circle.update();
var polygon = page.createAnnotation("Polygon");
polygon.setColor([0, 0, 1]); polygon.setInteriorColor([0, 1, 0]);
polygon.addVertex([20, 150]); polygon.addVertex([120, 150]); polygon.addVertex([70, 250]); polygon.update();
var solid = doc.newDictionary(); solid.put("S", doc.newName("S")); solid.put("I", 3);
polygon.getObject().put("BE", solid);
page.createLink([150, 200, 250, 260], "https://example.org/");
var link = doc.findPage(0).get("Annots").get(3);
link.put("C", [0, 0, 1]); link.put("IC", [1, 0, 0]);
var border = doc.newDictionary(); border.put("W", 2); link.put("BS", border);
doc.save(scriptArgs[0]);
)";

}  // namespace

TEST(ForeignAnnotations, RegenerateWithoutLosingFillOrColour)
{
    FixtureFolder made;
    made.writeFile("make.js", kScript);
    const auto source = made.file("foreign.pdf");
    ToolResult r = runTool({"mutool", "run", made.file("make.js").string(), source.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    AppearanceFixture f(AppearanceFixture::FromFile{}, source);
    ASSERT_TRUE(f.doc);
    fz_context* ctx = vtq::ctx();
    for (int i = 0; i < 4; ++i) {
        VTQPDFAnnotation annotation(f.page.get(), i);
        ASSERT_EQ(annotation.UpdateAp(0), 1) << i;
        // The source gives no opacity, so both values must come out as 1. A missing state entry
        // must not pass for full opacity here.
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(i), "Resources/ExtGState/FXE1/ca"), 1, 1e-6) << i;
        EXPECT_NEAR(AppearanceFixture::number(f.appearance(i), "Resources/ExtGState/FXE1/CA"), 1, 1e-6) << i;
    }
    // The interior colour becomes the fill (rg) and /C the stroke (RG). The script sets no width
    // for the square, so the line is 1 wide.
    EXPECT_NE(f.content(0).find("0 0 1 rg\n1 0 0 RG 1 w\n"), std::string::npos) << f.content(0);
    EXPECT_EQ(f.content(0).substr(f.content(0).size() - 4), "\nB\nQ");
    // The intensity 1.5 counts as 1: a cloud whose box grows by 5.
    EXPECT_EQ(AppearanceFixture::numbers(f.appearance(0), "BBox"), (std::vector<float>{14, 174, 126, 286}));
    EXPECT_NE(f.content(1).find("\nB\nQ\n"), std::string::npos) << f.content(1);
    EXPECT_NE(f.content(2).find("0 1 0 rg\n"), std::string::npos);
    // The operator b closes, fills and strokes the path straight after the last line segment, so
    // the intensity of 3 had no effect.
    EXPECT_NE(f.content(2).find(" l b \nQ\n"), std::string::npos) << f.content(2);  // /S /S: not cloudy
    // The link's fill comes from the /IC the script added, and the width 2 from its /BS.
    EXPECT_NE(f.content(3).find("1 0 0 rg\n0 0 1 RG 2 w\n"), std::string::npos) << f.content(3);
    EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, f.annot(3), PDF_NAME(Subtype))), "Link");

    // At 72 dpi one pixel is one point. The sample points count y from the bottom, so the square's
    // centre, 70 from the top, is read at 230.
    const PpmImage image = f.render(f.save("regenerated.pdf"), 72);
    auto at = [&](int x, int y) { return pageColor(image, x, y); };
    EXPECT_EQ(at(70, 230), 0x0000FFu);   // square fill
    EXPECT_EQ(at(200, 230), 0xFFFF00u);  // circle fill
    EXPECT_EQ(at(70, 120), 0x00FF00u);   // polygon fill
    EXPECT_EQ(at(200, 70), 0xFF0000u);   // link fill
}
