/*
 * Checks that conversion to PDF/A-1 or PDF/A-2 rewrites images, fonts, forms, patterns and
 * overprint settings without losing what the page draws. A test writes a small PDF as a list of
 * objects, runs convert on it, inspects the changed document in memory and then hands a saved copy
 * to expectCleanFile. An object's number is its place in the list, counted from 1, so inserting or
 * moving an entry breaks both the references inside the strings and the numbers in the
 * expectations. Pointers returned by pageImages and entryOf are borrowed from the loaded document.
 */
#include "core/document/VTQEngineContext.h"
#include "standards/VTQPDFPDFA.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <cstdlib>
#include <set>
#include <sstream>

using namespace orlo::test;
using namespace standards_test;

namespace {

// The search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The image XObjects of the page's resources.
std::vector<pdf_obj*> pageImages(LoadedPdf& loaded)
{
    // The pointers stay owned by the resource dictionary, so the caller must not drop them. A page
    // without an XObject dictionary gives an empty list, because MuPDF reports length 0 for a null
    // object.
    std::vector<pdf_obj*> images;
    pdf_obj* xobjects = pageEntry(loaded, 0, "Resources/XObject");
    for (int i = 0, n = pdf_dict_len(loaded.ctx, xobjects); i < n; ++i) {
        pdf_obj* x = pdf_dict_get_val(loaded.ctx, xobjects, i);
        // Form XObjects share this dictionary with images, and the subtype tells them apart.
        if (pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, x, PDF_NAME(Subtype)), PDF_NAME(Image)))
            images.push_back(x);
    }
    return images;
}

pdf_obj* entryOf(LoadedPdf& loaded, int num, const char* key)
{
    // loaded.object hands out a reference that has to be dropped here, while pdf_dict_gets lends
    // the value without one. The value outlives the drop because the document still holds the
    // object. A missing key gives null, which the tests use to show that an entry was removed.
    pdf_obj* obj = loaded.object(num);
    pdf_obj* value = pdf_dict_gets(loaded.ctx, obj, key);
    pdf_drop_obj(loaded.ctx, obj);
    return value;
}

}  // namespace

// Five one-pixel pictures are drawn inline, and three of them use something the levels forbid:
// CMYK under an RGB intent, LZW or interpolation. Those three must come back as image XObjects,
// while the other two stay inline. The sample strings carry explicit lengths because they contain
// zero bytes, at which a plain literal would end.
TEST(PDFAContentSteps, InlineImagesAreRecreatedWhereTheStandardsForbidThem)
{
    // A CMYK red, an interpolated green, an LZW blue, a stencil mask and a plain RGB picture.
    const std::string content =
        "q 20 0 0 20 10 10 cm BI /W 1 /H 1 /CS /CMYK /BPC 8 ID " + std::string("\x00\xFF\xFF\x00", 4) + " EI Q\n"
        "q 20 0 0 20 40 10 cm BI /W 1 /H 1 /CS /RGB /BPC 8 /I true ID " + std::string("\x00\xFF\x00", 3) + " EI Q\n"
        "q 20 0 0 20 70 10 cm BI /W 1 /H 1 /CS /RGB /BPC 8 /F /LZW ID " + lzwEncode(std::string("\x00\x00\xFF", 3)) + " EI Q\n"
        "0 0 0 rg q 20 0 0 20 100 10 cm BI /W 1 /H 1 /IM true ID " + std::string("\x00", 1) + " EI Q\n"
        "q 20 0 0 20 130 10 cm BI /W 1 /H 1 /CS /RGB /BPC 8 ID " + std::string("\x80\x80\x80", 3) + " EI Q\n";
    for (const auto& [code, level] : {std::pair {PDFATypeA1b, "1b"}, std::pair {PDFATypeA2b, "2b"}}) {
        SCOPED_TRACE(level);
        // Conversion changes the document in place, so each level starts from a freshly loaded
        // one.
        LoadedPdf loaded({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", kPage + " >>", streamObject("", content),
                          "<< >>"});
        // This copy has to be saved ahead of convert, since it is the reference for the pixel
        // comparison at the end.
        const std::string before = loaded.folder.file("before.pdf").string();
        ASSERT_TRUE(loaded.document.SaveAsCopy(before.c_str(), VTQPDFDocumentSaveFull, 0));
        ASSERT_TRUE(convert(loaded, code));
        const std::string after = loaded.streamBytes(pageEntry(loaded, 0, "Contents"));
        EXPECT_EQ(occurrences(after, "BI "), 2u) << "the stencil mask and the plain picture stay inline: " << after;
        EXPECT_NE(after.find("/IM true"), std::string::npos) << after;
        for (const char* gone : {"/CMYK", "/LZW", "/I true"})
            EXPECT_EQ(after.find(gone), std::string::npos) << gone << " in " << after;
        // A set makes the check independent of the order in which the new images land in the
        // resources.
        std::set<std::string> colours;
        for (pdf_obj* image : pageImages(loaded)) {
            EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, image, PDF_NAME(ColorSpace)), PDF_NAME(DeviceRGB)));
            EXPECT_FALSE(pdf_dict_get_bool(loaded.ctx, image, PDF_NAME(Interpolate)));
            const std::string samples = loaded.streamBytes(image);
            // One RGB pixel at 8 bits is 3 bytes, so a picture still in CMYK would show up here
            // with 4.
            ASSERT_EQ(samples.size(), 3u);
            std::string rounded;
            // Colour conversion may shift a sample slightly, so samples are rounded to digits:
            // 254, 3, 0 becomes "100". A middling value becomes '?', which matches none of the
            // expected strings. The cast is needed because a signed char would turn 255 into -1.
            for (char c : samples)
                rounded += (unsigned char)c > 200 ? '1' : (unsigned char)c < 60 ? '0' : '?';
            colours.insert(rounded);
        }
        EXPECT_EQ(colours, (std::set<std::string> {"100", "010", "001"}));
        const std::string out = saved(loaded);
        expectCleanFile(out, level);
        // The pictures look as they did.
        const std::string pa = renderedSamples(loaded, before), pb = renderedSamples(loaded, out);
        // The loop below indexes both renderings with one counter, so unequal sizes must end the
        // test first.
        ASSERT_EQ(pa.size(), pb.size());
        // A sample may move by up to 8 of 255 without counting as a change, which leaves room for
        // rounding in the colour conversion.
        size_t differing = 0;
        for (size_t i = 0; i < pa.size(); ++i)
            differing += std::abs(int((unsigned char)pa[i]) - int((unsigned char)pb[i])) > 8;
        EXPECT_EQ(differing, 0u);
    }
}

// Five fonts go through one PDF/A-1b run: two Type0 fonts sharing a descendant, an embedded Type
// 1, a Type 3 and a Type0 with an embedded CMap. Their dictionaries are incomplete or contradict
// the embedded programs, and the expectations say which side wins.
TEST(PDFAContentSteps, PDFA1FontsGetCIDSetCharSetAndWidths)
{
    FixtureFolder fonts;
    const std::string subset = dejaVuSubset(fonts, "ABC", "abc.ttf");
    // The glyph count comes from fontTools rather than from the engine, so the CIDSet expected
    // below does not depend on the code under test.
    const ToolResult counted = runTool({"/usr/bin/python3", "-c", "import sys; from fontTools.ttLib import TTFont; "
                                        "print(TTFont(sys.argv[1])['maxp'].numGlyphs)", subset});
    ASSERT_EQ(counted.exitCode, 0) << counted.output;
    // std::stoi stops at the newline that print adds.
    const int glyphs = std::stoi(counted.output);
    // The Type 1 program is read from the system's font directory, so the test needs that font
    // installed.
    const std::string type1 = fonts.readFile("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1");
    ASSERT_FALSE(type1.empty());
    // The program maps each two-byte code to the CID of the same value and sets no WMode, which
    // means horizontal writing. The stream dictionary of object 17 claims WMode 1 instead.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> def /CMapName /Test-H def /CMapType 1 def 1 begincodespacerange "
        "<0000> <FFFF> endcodespacerange 1 begincidrange <0000> <FFFF> 0 endcidrange endcmap CMapName currentdict "
        "/CMap defineresource pop end end";
    // Object 8 is the descendant shared by fonts 6 and 7, and 9 is its descriptor, pointing at the
    // wrong CIDSet in 19. Objects 18 and 20 are the descendant and descriptor behind font 16; that
    // descriptor has no CIDSet at all. Both descriptors embed the same program, object 10.
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "BT /F1 12 Tf 10 150 Td <00010002> Tj ET BT /F2 12 Tf 10 120 Td <0003> Tj ET "
                         "BT /F3 12 Tf 10 90 Td (AB) Tj ET BT /F4 12 Tf 10 60 Td (AB) Tj ET "
                         "BT /F5 12 Tf 10 30 Td <0001> Tj ET"),
        "<< /Font << /F1 6 0 R /F2 7 0 R /F3 11 0 R /F4 14 0 R /F5 16 0 R >> >>",
        // 6, 7: two composite fonts on one descendant.
        "<< /Type /Font /Subtype /Type0 /Name /F1 /BaseFont /ABC /Encoding /Identity-H /DescendantFonts [8 0 R] >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /ABC /Encoding /Identity-H /DescendantFonts [8 0 R] >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABC /CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(Identity) /Supplement 0 >> /FontDescriptor 9 0 R >>",
        "<< /Type /FontDescriptor /FontName /ABC /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 900 "
        "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R /CIDSet 19 0 R >>",
        streamObject("", fonts.readFile("abc.ttf")),
        // 11: an embedded Type 1 program whose CharSet is wrong.
        "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FirstChar 65 /LastChar 66 /Widths [1 1] "
        "/FontDescriptor 12 0 R >>",
        "<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 13 0 R /CharSet (/A/B/Zbogus) >>",
        streamObject("/Length1 " + std::to_string(type1.size()) + " /Length2 0 /Length3 0", type1),
        // 14: a Type 3 font; its widths are in glyph space.
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 65 "
        "/LastChar 66 /Widths [500 600] /Encoding << /Differences [65 /a /b] >> /CharProcs << /a 15 0 R /b 15 0 R >> >>",
        streamObject("", "500 0 d0 0 0 400 400 re f"),
        // 16: an embedded CMap whose dictionary and program disagree.
        "<< /Type /Font /Subtype /Type0 /BaseFont /ABC /Encoding 17 0 R /DescendantFonts [18 0 R] >>",
        streamObject("/Type /CMap /CMapName /Test-H /WMode 1 /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                     "/Supplement 0 >>", cmap),
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABC /CIDSystemInfo << /Registry (Foo) /Ordering (Bar) "
        "/Supplement 0 >> /FontDescriptor 20 0 R >>",
        streamObject("", "\xFF\xFF\xFF\xFF"),
        "<< /Type /FontDescriptor /FontName /ABC /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 900 "
        "/Descent -200 /CapHeight 700 /StemV 80 /FontFile2 10 0 R >>",
    });
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    fz_context* ctx = loaded.ctx;

    // Every glyph of the program, and nothing more, in the CIDSet; the old set is replaced.
    std::string expected(size_t(glyphs + 7) / 8, '\0');
    // A CIDSet holds one bit per CID, highest bit first: CID 0 is 0x80 of byte 0, and CID 9 is
    // 0x40 of byte 1. The size is rounded up, so 9 glyphs take 2 bytes. Unused bits at the end
    // stay zero, which makes the comparison fail on surplus CIDs as well.
    for (int cid = 0; cid < glyphs; ++cid)
        expected[size_t(cid / 8)] = char((unsigned char)expected[size_t(cid / 8)] | (0x80 >> (cid % 8)));
    // Descriptor 9 arrives with a wrong set and descriptor 20 with none; both must end with the
    // same bytes.
    for (int descriptor : {9, 20}) {
        pdf_obj* set = entryOf(loaded, descriptor, "CIDSet");
        ASSERT_TRUE(pdf_is_stream(ctx, set)) << descriptor;
        EXPECT_EQ(loaded.streamBytes(set), expected) << descriptor;
    }
    EXPECT_FALSE(entryOf(loaded, 6, "Name"));
    // The shared descendant's widths cover the codes of both fonts.
    pdf_obj* w = entryOf(loaded, 8, "W");
    // W is read as pairs of a CID and an array of widths, as in 1 [w] 2 [w] 3 [w], hence the step
    // of two.
    std::vector<int> cids;
    for (int i = 0; i + 1 < pdf_array_len(ctx, w); i += 2)
        cids.push_back(pdf_to_int(ctx, pdf_array_get(ctx, w, i)));
    // Font 6 shows codes 1 and 2, font 7 shows code 3. Collecting widths from one font alone would
    // leave a gap for the other.
    EXPECT_EQ(cids, (std::vector<int> {1, 2, 3}));
    EXPECT_GT(pdf_to_int(ctx, pdf_array_get(ctx, pdf_array_get(ctx, w, 1), 0)), 100);

    // The CharSet names the program's glyphs, each once; the name it had no glyph for is gone.
    pdf_obj* charSet = entryOf(loaded, 12, "CharSet");
    const std::string names = pdf_to_str_buf(ctx, charSet);
    std::vector<std::string> listed;
    // The string has the form /A/B, so splitting at the slash yields an empty first piece, which
    // is skipped.
    std::istringstream split(names);
    for (std::string name; std::getline(split, name, '/');) {
        if (!name.empty())
            listed.push_back(name);
    }
    // A duplicate name would make the set smaller than the list.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size()) << names;
    // C, space and zcaron were missing from the old CharSet, so finding them shows that the list
    // was built from the program and not filtered from the old one.
    for (const char* name : {"A", "B", "C", "space", "zcaron"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    for (const char* name : {"Zbogus", ".notdef"})
        EXPECT_EQ(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    // Widths from the Type 1 program; the Type 3 font keeps its own.
    pdf_obj* widths = entryOf(loaded, 11, "Widths");
    ASSERT_EQ(pdf_array_len(ctx, widths), 2);
    EXPECT_GT(pdf_array_get_int(ctx, widths, 0), 500);
    // Both glyphs share procedure 15, whose d0 says 500, yet the 600 declared for b must survive.
    pdf_obj* type3 = entryOf(loaded, 14, "Widths");
    ASSERT_EQ(pdf_array_len(ctx, type3), 2);
    EXPECT_EQ(pdf_array_get_int(ctx, type3, 0), 500);
    EXPECT_EQ(pdf_array_get_int(ctx, type3, 1), 600);

    // The embedded CMap's dictionary follows its program; the descendant names its collection.
    EXPECT_EQ(pdf_to_int(ctx, entryOf(loaded, 17, "WMode")), 0);
    // The descendant said Foo and Bar, which doesn't fit the Adobe-Identity collection of the CMap
    // that selects its glyphs.
    pdf_obj* info = entryOf(loaded, 18, "CIDSystemInfo");
    EXPECT_STREQ(pdf_to_str_buf(ctx, pdf_dict_get(ctx, info, PDF_NAME(Registry))), "Adobe");
    EXPECT_STREQ(pdf_to_str_buf(ctx, pdf_dict_get(ctx, info, PDF_NAME(Ordering))), "Identity");
    expectCleanFile(saved(loaded), "1b");
}

// PDF/A-1 forbids reference XObjects, PostScript forms and OPI data. The offending keys have to
// go, but the forms carry ordinary content of their own, so dropping the whole form would lose
// part of the page.
TEST(PDFAContentSteps, PostScriptAndReferenceFormsStayDrawnAtPDFA1)
{
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "/Ref0 Do /PS0 Do"),
        "<< /XObject << /Ref0 6 0 R /PS0 7 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Ref << /F (other.pdf) /Page 0 >>",
                     "1 0 0 rg 10 10 30 30 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Subtype2 /PS /OPI << /1.3 << >> >>",
                     "0 0 1 rg 50 10 30 30 re f"),
    });
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    EXPECT_FALSE(entryOf(loaded, 6, "Ref"));
    EXPECT_FALSE(entryOf(loaded, 7, "Subtype2"));
    EXPECT_FALSE(entryOf(loaded, 7, "OPI"));
    const std::string content = loaded.streamBytes(pageEntry(loaded, 0, "Contents"));
    // Both forms must still be invoked from the page; cleaning a form may not remove its Do.
    EXPECT_EQ(occurrences(content, " Do"), 2u) << content;
    expectCleanFile(saved(loaded), "1b");
}

// Covers which forms lose their transparency group and whether image cleaning reaches images in
// nested forms, tiling patterns and soft masks. Pattern 13 paints with itself, so the walk through
// resources also has to end on a cycle.
TEST(PDFAContentSteps, PDFA2FormsAndPatternImages)
{
    const std::string square = "1 0 0 rg 10 10 30 30 re f";
    // One definition serves as objects 14 and 15, reached through nested forms and through the
    // pattern. Both point to soft mask 17 and metadata 18.
    const std::string image = streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                                           "/BitsPerComponent 8 /Interpolate true /OPI << /2.0 << >> >> /Alternates [] "
                                           "/Metadata 18 0 R /SMask 17 0 R", std::string("\x00\x80\x00", 3));
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /Group << /S /Transparency /CS /DeviceRGB >> >>",
        streamObject("", "/Ref0 Do /PS0 Do /Grp Do /KO Do q /GA gs /Grp2 Do Q /Nest Do "
                         "/Pattern cs /P0 scn 100 100 60 60 re f"),
        "<< /XObject << /Ref0 6 0 R /PS0 7 0 R /Grp 8 0 R /KO 9 0 R /Grp2 10 0 R /Nest 11 0 R >> "
        "/Pattern << /P0 13 0 R >> /ExtGState << /GA << /ca 0.5 >> >> >>",
        // 6: a reference XObject, whose own content stands in for the page it names.
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Ref << /F (other.pdf) /Page 0 >>", square),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Subtype2 /PS /PS 16 0 R /OPI << /1.3 << >> >>",
                     "0 0 1 rg 50 10 30 30 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>", "0 g 90 10 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /K true >>",
                     "0 g 110 10 10 10 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>",
                     "0 g 130 10 10 10 re f 0.5 g 135 10 10 10 re f"),
        // 11, 12: an image two forms deep.
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /XObject << /In 12 0 R >> >>", "/In Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /XObject << /Im 14 0 R >> >>",
                     "q 20 0 0 20 10 60 cm /Im Do Q"),
        // 13: a tiling pattern painting two images (one in CMYK), and painting with itself.
        streamObject("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                     "/Resources << /XObject << /Im 15 0 R /Im2 19 0 R >> /Pattern << /Self 13 0 R >> >>",
                     "q 10 0 0 10 0 0 cm /Im Do Q q 5 0 0 5 5 5 cm /Im2 Do Q /Pattern cs /Self scn 0 0 2 2 re f"),
        image,
        image,
        streamObject("", "0 0 moveto"),
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                     "/Interpolate true", "\xFF"),
        streamObject("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>"),
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                     std::string("\x00\xFF\xFF\x00", 4)),
    });
    ASSERT_TRUE(convert(loaded, PDFATypeA2b));
    fz_context* ctx = loaded.ctx;
    EXPECT_FALSE(pageEntry(loaded, 0, "Group"));
    EXPECT_FALSE(entryOf(loaded, 6, "Ref"));
    for (const char* key : {"Subtype2", "PS", "OPI"})
        EXPECT_FALSE(entryOf(loaded, 7, key)) << key;
    // The group holds a single opaque fill painted at full opacity, so the form looks the same
    // without it.
    EXPECT_FALSE(entryOf(loaded, 8, "Group"));
    EXPECT_TRUE(entryOf(loaded, 9, "Group")) << "a knockout group decides the look";
    EXPECT_TRUE(entryOf(loaded, 10, "Group")) << "the group is painted half transparent as a whole";
    // Object 17 is reached only as the soft mask of the other two. The entry has to be present and
    // false here; a removed entry would fail pdf_is_bool.
    for (int num : {14, 15, 17}) {
        SCOPED_TRACE(num);
        pdf_obj* interpolate = entryOf(loaded, num, "Interpolate");
        EXPECT_TRUE(pdf_is_bool(ctx, interpolate) && !pdf_to_bool(ctx, interpolate));
    }
    for (int num : {14, 15}) {
        for (const char* key : {"OPI", "Alternates", "Metadata"})
            EXPECT_FALSE(entryOf(loaded, num, key)) << num << " " << key;
    }
    EXPECT_TRUE(pdf_name_eq(ctx, entryOf(loaded, 19, "ColorSpace"), PDF_NAME(DeviceRGB))) << "the pattern's CMYK picture";
    const std::string out = saved(loaded);
    expectCleanFile(out, "2b");
    // The reference XObject's own square is still drawn.
    const std::string pixels = renderedSamples(loaded, out);
    // The rendering is 200 pixels wide with 4 bytes per pixel and its top row first, while PDF
    // counts y from the bottom. The point (25, 25) inside the square is therefore row 175, column
    // 25: (175 * 200 + 25) * 4 = 140100.
    const size_t at = (size_t(200 - 25) * 200 + 25) * 4;
    ASSERT_LT(at + 2, pixels.size());
    // White paper also has a high red sample, so the low green one is needed to prove the square
    // is there.
    EXPECT_GT((unsigned char)pixels[at], 200);
    EXPECT_LT((unsigned char)pixels[at + 1], 60);
}

// The same objects are converted with an RGB and with a CMYK output intent. Overprint is set both
// on the page and inside form 7, whose graphics state is known only to the form's own resources.
TEST(PDFAContentSteps, PDFA2OverprintAndImagesFollowTheIntent)
{
    const std::vector<std::string> objects = {
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "/OP0 gs 0 0 1 rg 10 10 40 40 re f /Fm Do q 40 0 0 40 10 100 cm /Im1 Do Q"),
        "<< /ExtGState << /OP0 << /OP true /op true /OPM 1 >> >> /XObject << /Im1 6 0 R /Fm 7 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     std::string("\xFF\x00\x00", 3)),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /ExtGState << /OP1 << /op true >> >> >>",
                     "/OP1 gs 0 1 0 rg 60 10 40 40 re f"),
    };
    {
        SCOPED_TRACE("RGB intent: no overprinting left, the picture stays RGB");
        LoadedPdf loaded(objects);
        ASSERT_TRUE(convert(loaded, PDFATypeA2b));
        // The page is parsed again after conversion, so the checks see the effective graphics
        // state of an object and not just the dictionaries.
        VTQPageObjectList after;
        ASSERT_TRUE(VTQBuildPageObjects(loaded.ctx, loaded.document.GetDocument(),
                                        pdf_lookup_page_obj(loaded.ctx, loaded.document.GetDocument(), 0), after));
        int painted = 0;
        VTQForEachPageObject(after, [&](const VTQPageObject& o, int) {
            // A form is only a container here; its contents are visited on their own. That leaves
            // the page's square, the form's square and the image, 3 in all.
            if (o.type() == VTQPageObjectForm)
                return;
            ++painted;
            EXPECT_EQ(o.graphState.overprintFill, 0);
            EXPECT_EQ(o.graphState.overprintStroke, 0);
            EXPECT_EQ(o.graphState.overprintMode, 0);
        });
        EXPECT_EQ(painted, 3);
        pdf_obj* image = loaded.object(6);
        EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, image, PDF_NAME(ColorSpace)), PDF_NAME(DeviceRGB)));
        pdf_drop_obj(loaded.ctx, image);
        expectCleanFile(saved(loaded), "2b");
    }
    {
        SCOPED_TRACE("CMYK intent: the RGB picture becomes CMYK");
        LoadedPdf loaded(objects);
        ASSERT_TRUE(convert(loaded, PDFATypeA2b, "CoatedFOGRA39.icc"));
        pdf_obj* image = loaded.object(6);
        EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, image, PDF_NAME(ColorSpace)), PDF_NAME(DeviceCMYK)));
        // Red FF 00 00 becomes 00 FF FF 00: each ink is the complement of its RGB sample and black
        // stays 0.
        EXPECT_EQ(loaded.streamBytes(image), std::string("\x00\xFF\xFF\x00", 4));
        pdf_drop_obj(loaded.ctx, image);
        expectCleanFile(saved(loaded), "2b");
    }
}
