/*
 * Checks the list of objects a page builds from its content: paths, text, forms, images and
 * shadings, each with the state it was painted in. Small content streams are written to a
 * temporary PDF, the page is parsed, and positions, colours, marks and clips are compared with
 * values worked out by hand. Further tests write the content back and read it again, or feed in
 * very deep and damaged content. GetObject returns a base pointer, so an object's type is checked
 * next to each cast.
 */
#include "PageFixtures.h"
#include "../render/RenderTestSupport.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

TEST(PageObjectModel, RecordsEachPaintingOperatorWithItsState)
{
    FixtureFolder folder;
    // Five objects come out of this: the filled box, the line, two text showings and the last
    // fill. The rectangle ended by "W n" only sets a clip and is no object of its own.
    auto path = makeContentPdf(folder, "objects.pdf", "%%MediaBox 0 0 300 300\n%%Font F1 Helvetica",
                               "q 1 0 0 rg 2 w 10 10 50 40 re B Q\n"
                               "/OC /L1 BDC q 0 0 1 RG 5 w 100 100 m 200 100 l S Q EMC\n"
                               "BT /F1 12 Tf 20 200 Td (Hi) Tj [(A) -500 (B)] TJ ET\n"
                               "q 0 0 100 100 re W n 0 g 0 0 300 300 re f Q\n");
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    ASSERT_TRUE(page.IsValid());
    EXPECT_EQ(page.CountObjects(), 0);  // nothing before parsing
    ASSERT_EQ(page.ParseContent(), 1);
    // A second call does no work and says so, which keeps the objects from being listed twice.
    EXPECT_EQ(page.ParseContent(), 0);
    ASSERT_EQ(page.CountObjects(), 5);

    auto* rect = static_cast<VTQPathObject*>(page.GetObject(0));
    ASSERT_EQ(rect->type(), VTQPageObjectPath);
    // The B operator fills by the nonzero winding rule, recorded as 1, and strokes as well. The
    // line below has 0 because S doesn't fill.
    EXPECT_EQ(rect->fillMode, 1);
    EXPECT_TRUE(rect->stroke);
    EXPECT_EQ(rect->graphState.fill.rgb(), 0xFF0000u);
    EXPECT_FLOAT_EQ(rect->graphState.lineWidth, 2);
    // Half of the width 2 is added on each side: 10 - 1 is 9 on the left, and 10 + 40 + 1 is 51 at
    // the top.
    EXPECT_NEAR(rect->bounds.x0, 9, 1e-4);   // the stroke's half width is part of the bounds
    EXPECT_NEAR(rect->bounds.y1, 51, 1e-4);

    auto* line = static_cast<VTQPathObject*>(page.GetObject(1));
    ASSERT_EQ(line->type(), VTQPageObjectPath);
    ASSERT_EQ(line->marks.size(), 1u);
    EXPECT_EQ(line->marks[0].tag, "OC");
    EXPECT_EQ(line->marks[0].propertyName, "L1");
    EXPECT_EQ(line->graphState.stroke.rgb(), 0x0000FFu);
    EXPECT_EQ(line->fillMode, 0);

    // One text object per showing operator, with codes, positions and kerning.
    auto* hi = static_cast<VTQTextObject*>(page.GetObject(2));
    ASSERT_EQ(hi->type(), VTQPageObjectText);
    ASSERT_EQ(hi->chars.size(), 2u);
    EXPECT_EQ(hi->chars[0].code, (unsigned)'H');
    ASSERT_EQ(hi->chars[1].unicode.size(), 1u);
    EXPECT_EQ(hi->chars[1].unicode[0], 'i');
    EXPECT_NEAR(hi->chars[0].origin.x, 20, 1e-3);
    EXPECT_NEAR(hi->chars[0].origin.y, 200, 1e-3);
    // The advance is a fraction of the font size: 0.722 * 12 is about 8.66, so the second letter
    // starts near x 28.66.
    EXPECT_NEAR(hi->chars[1].origin.x, 20 + 0.722f * 12, 0.01);  // Helvetica H advance
    EXPECT_FLOAT_EQ(hi->textState.size, 12);
    EXPECT_EQ(hi->textState.fontName, "F1");
    auto* ab = static_cast<VTQTextObject*>(page.GetObject(3));
    ASSERT_EQ(ab->chars.size(), 2u);
    EXPECT_FLOAT_EQ(ab->chars[1].kerningBefore, -500);
    // TJ numbers are thousandths of the font size and are subtracted, so -500 widens the gap by 6.
    // With the 8 or so units that A advances, B starts about 14 to the right.
    EXPECT_NEAR(ab->chars[1].origin.x - ab->chars[0].origin.x, (0.667f + 0.5f) * 12, 0.01);
    EXPECT_GT(ab->textMatrix.e, hi->textMatrix.e);

    // The clip of a later object is the rectangle set before it.
    auto* clipped = page.GetObject(4);
    ASSERT_TRUE(clipped->clip);
    EXPECT_EQ(clipped->clip->kind, VTQClipNode::PathClip);
    // The clip box keeps the limit of 100 although the object painted through it is 300 wide.
    EXPECT_NEAR(clipped->clip->box.x1, 100, 1e-4);
    EXPECT_FALSE(rect->clip);
}

// Adjustments shown without strings (a TJ of numbers alone, or after a TJ's last string) move
// where the next showing starts, which is where its object starts: they are not its own, and
// the object written again draws where it did.
TEST(PageObjectModel, AdjustmentsBeforeAShowingAreNotItsOwn)
{
    FixtureFolder folder;
    auto path = makeContentPdf(folder, "adjusted.pdf", "%%MediaBox 0 0 300 300\n%%Font F1 Helvetica",
                               "BT /F1 12 Tf 20 200 Td [-500] TJ (Hi) Tj [(A) -250] TJ (B) Tj ET\n");
    auto doc = openDocument(path);
    // Opens the page afresh on each call, so the positions come from the content now in the
    // document and not from objects parsed earlier. This lets the same code measure before and
    // after the rewrite.
    auto originsOf = [&] {
        VTQPDFPage page(doc.get(), 0);
        std::vector<float> origins;
        EXPECT_EQ(page.ParseContent(), 1);
        for (int i = 0; i < page.CountObjects(); ++i) {
            const auto* text = static_cast<const VTQTextObject*>(page.GetObject(i));
            EXPECT_EQ(text->type(), VTQPageObjectText);
            if (text->type() == VTQPageObjectText && !text->chars.empty()) {
                EXPECT_FLOAT_EQ(text->chars[0].kerningBefore, 0) << i;
                origins.push_back(text->chars[0].origin.x);
            }
        }
        return origins;
    };
    const std::vector<float> read = originsOf();
    ASSERT_EQ(read.size(), 3u);
    // The leading -500 moves the start by 0.5 * 12, which is 6, so the first letter stands at 26.
    // That lone number makes no object, hence three showings and not four.
    EXPECT_NEAR(read[0], 20 + 6, 1e-3);
    {
        // The block ends the generator and then its page before the content is read again.
        VTQPDFPage page(doc.get(), 0);
        VTQPDFPageContentGenerator generator(&page);
        generator.DirtyAllObject();
        ASSERT_TRUE(generator.GenerateContent());
    }
    const std::vector<float> written = originsOf();
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(written.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(written[i], read[i], 1e-3) << i;
}

TEST(PageObjectModel, NumbersContentStreamsAndNestsForms)
{
    FixtureFolder folder;
    // The q opened here is closed in the third stream, so the three parts make sense only when
    // read as one.
    std::string s1 = "q 1 0 0 1 10 10 cm";
    std::string s2 = "0 0 5 5 re f /Fm0 Do";
    std::string s3 = "Q 0 0 7 7 re f";
    std::string form = "0 0 1 rg 0 0 20 20 re f /Fm1 Do";
    auto path = makeRawPdf(folder, "streams.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 5 0 R 6 0 R]"
        " /Resources << /XObject << /Fm0 7 0 R >> >> >>",
        streamObject("", s1),
        streamObject("", s2),
        streamObject("", s3),
        // A form that calls itself: read once, not followed again.
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0]"
                     " /Resources << /XObject << /Fm1 7 0 R >> >>", form),
    });
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    ASSERT_EQ(page.ParseContent(), 1);
    ASSERT_EQ(page.CountObjects(), 3);
    // Streams are counted from 0. The first one paints nothing, so the objects carry 1, 1 and 2.
    EXPECT_EQ(page.GetObject(0)->contentStream, 1);
    EXPECT_EQ(page.GetObject(1)->contentStream, 1);
    EXPECT_EQ(page.GetObject(2)->contentStream, 2);
    // q in the first stream and Q in the third: the cm holds across the boundary.
    EXPECT_NEAR(page.GetObject(0)->matrix.e, 10, 1e-4);
    // The Q at the start of the third stream has undone the cm, so the offset is back to 0.
    EXPECT_NEAR(page.GetObject(2)->matrix.e, 0, 1e-4);

    auto* f = static_cast<VTQFormObject*>(page.GetObject(1));
    ASSERT_EQ(f->type(), VTQPageObjectForm);
    EXPECT_EQ(f->name, "Fm0");
    // Fm1 names the same object as Fm0, so the inner call is dropped and the rectangle alone is
    // left.
    ASSERT_EQ(f->objects.size(), 1u);
    auto* inner = f->objects[0].get();
    // Inside a form the number is 0, not that of the page stream which called it.
    EXPECT_EQ(inner->contentStream, 0);
    EXPECT_NEAR(inner->bounds.x1, 10 + 40, 1e-3);  // form matrix, then the page's cm
    ASSERT_TRUE(inner->clip);
    EXPECT_EQ(inner->clip->kind, VTQClipNode::BoxClip);
    // The bounds follow what the form paints: 20 * 2 + 10 is 50. The /BBox would reach 50 * 2 +
    // 10, which is 110.
    EXPECT_NEAR(f->bounds.x1, 50, 1e-3);
}

TEST(PageObjectModel, KeepsImagesAndShadings)
{
    FixtureFolder folder;
    // The image data is 2 pixels of 3 one-byte components. Its length of 6 is given explicitly
    // because the zero bytes would otherwise end the string early.
    auto path = makeRawPdf(folder, "misc.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        " /Resources << /XObject << /Im1 5 0 R >> /Shading << /Sh1 6 0 R >> >> >>",
        streamObject("", "q 50 0 0 20 10 10 cm /Im1 Do Q q 0 0 100 100 re W n /Sh1 sh Q"
                         " q 30 0 0 30 100 100 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q"),
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB"
                     " /BitsPerComponent 8", std::string("\xff\x00\x00\x00\x00\xff", 6)),
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]"
        " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
    });
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    ASSERT_EQ(page.ParseContent(), 1);
    ASSERT_EQ(page.CountObjects(), 3);
    auto* image = static_cast<VTQImageObject*>(page.GetObject(0));
    ASSERT_EQ(image->type(), VTQPageObjectImage);
    EXPECT_EQ(image->name, "Im1");
    EXPECT_NE(image->xobject, nullptr);
    EXPECT_EQ(image->image->w, 2);
    // An image fills the unit square, which the matrix makes 50 wide and moves to 10, so it ends
    // at 60.
    EXPECT_NEAR(image->bounds.x1, 60, 1e-4);
    auto* shading = page.GetObject(1);
    ASSERT_EQ(shading->type(), VTQPageObjectShading);
    EXPECT_NEAR(shading->bounds.x1, 100, 1e-3);  // an unbounded shading is as large as its clip
    auto* inlineImage = static_cast<VTQImageObject*>(page.GetObject(2));
    ASSERT_EQ(inlineImage->type(), VTQPageObjectImage);
    // The inline image has its data in the content stream and no entry in the resources. The flag
    // tells it from the named one.
    EXPECT_TRUE(inlineImage->isInline);
}

TEST(PageObjectModel, HostileNestingStaysBounded)
{
    // Two hundred thousand clips in a row, saves without restores and marks without ends.
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += "0 0 100 100 re W n\n";
    for (int i = 0; i < 20000; ++i)
        content += "q /P BMC ";
    content += "0 0 1 1 re f ";
    for (int i = 0; i < 20000; ++i)
        content += "EMC Q ";
    content += "0 0 2 2 re f";
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "deep.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        streamObject("", content),
    });
    auto doc = openDocument(path);
    {
        VTQPDFPage page(doc.get(), 0);
        ASSERT_EQ(page.ParseContent(), 1);
        ASSERT_EQ(page.CountObjects(), 2);
        // 20000 marks are open at this point, but an object keeps at most 256 of them.
        EXPECT_LE(page.GetObject(0)->marks.size(), 256u);
        // The saves balanced out: the last object is back outside every mark.
        EXPECT_TRUE(page.GetObject(1)->marks.empty());
    }  // releasing the long clip chain must not exhaust the stack
}

TEST(PageObjectModel, OutOfRangeColoursReadAsTheirLimits)
{
    FixtureFolder folder;
    auto doc = openDocument(makeContentPdf(folder, "colours.pdf", "%%MediaBox 0 0 100 100",
                                   "99999999.5 -3 0.5 rg 0 0 10 10 re f"));
    VTQPDFPage page(doc.get(), 0);
    page.ParseContent();
    ASSERT_EQ(page.CountObjects(), 1);
    // The colour is packed with red in the top byte, then green and blue. 99999999.5 is cut to 1
    // and reads as 0xFF, and -3 is cut to 0.
    unsigned int rgb = static_cast<VTQPathObject*>(page.GetObject(0))->graphState.fill.rgb();
    // Without a mask, this also shows that nothing is set above the red byte.
    EXPECT_EQ(rgb >> 16, 0xFFu);
    EXPECT_EQ((rgb >> 8) & 0xFF, 0u);
}

TEST(PageObjectModel, DamagedContentKeepsWhatWasRead)
{
    FixtureFolder folder;
    auto path = makeRawPdf(folder, "bad.pdf", {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        streamObject("", "0 0 10 10 re f ] ) Q Q Q 1 2 3 4 5 6 7 8 9 cm (unterminated"
                         " /Nope Do 0 0 20 20 re f BT /Missing 12 Tf (x) Tj ET"),
    });
    auto doc = openDocument(path);
    VTQPDFPage page(doc.get(), 0);
    ASSERT_EQ(page.ParseContent(), 1);
    // By PDF syntax the unclosed string swallows the rest of the stream, "(x)" included, since
    // inner parentheses balance. Only the rectangle ahead of the damage can be counted on, hence
    // at least one object and a check of the first.
    EXPECT_GE(page.CountObjects(), 1);
    EXPECT_EQ(page.GetObject(0)->type(), VTQPageObjectPath);
}

}  // namespace
