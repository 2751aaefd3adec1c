/*
 * Runs whole conversions to PDF/A, and one to PDF/E, and checks the result with outside tools as
 * well as by looking into the document. Most tests build a PDF from numbered object strings, call
 * convert, look objects up by those numbers and pass a saved copy to a level check. Others call a
 * single step directly, feed missing profiles, undecodable images or looping structures, or
 * compare renderings from before and after. Objects fetched with loaded.object are owned by the
 * test and must be dropped, while entries read from dictionaries are borrowed.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/ToPDFA1.h"
#include "standards/ToPDFA2.h"
#include "standards/VTQPDFAFlateEncode.h"
#include "standards/VTQPDFPDFA.h"
#include "standards/VTQPDFToStandardPDF.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

using namespace orlo::test;
using namespace standards_test;

// One document carries the document-level features that PDF/A-1 restricts, next to harmless
// neighbours that must survive. The pairs matter: a step that removes too much fails here just
// like one that removes too little.
TEST(PDFAConversion, DocumentStepsRemoveWhatPDFA1Forbids)
{
    // Catalog with outline (a nested item runs a script), names with a script and an embedded
    // file, optional content, document and page actions, a form asking for appearances.
    LoadedPdf loaded({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R /Names << /JavaScript 10 0 R /EmbeddedFiles 10 0 R "
        "/Dests 10 0 R >> /OCProperties << /OCGs [] /D << >> >> /AA << /WC 9 0 R >> "
        "/AcroForm << /Fields [] /NeedAppearances true >> >>",
        kPages.substr(0, 0) + "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /AA << /O 9 0 R /C 12 0 R >> >>",
        streamObject("", "0 0 1 rg 10 10 50 50 re f"),
        "<< >>",
        "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>",
        "<< /Title (Top) /Parent 6 0 R /First 8 0 R /Last 8 0 R /Count 1 /A 12 0 R >>",
        "<< /Title (Nested) /Parent 7 0 R /A 9 0 R >>",
        "<< /S /JavaScript /JS (app.alert(1)) >>",
        "<< /Names [(a) 11 0 R] >>",
        "<< /Type /Filespec /F (a.txt) /UF (a.txt) /EF << /F 13 0 R >> >>",
        "<< /S /GoTo /D [3 0 R /Fit] >>",
        streamObject("/Type /EmbeddedFile", "hello"),
    });
    // Objects to follow below: 7 is the outer outline item with a GoTo action, 8 the nested one
    // with a script, and 11 the file specification.
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    fz_context* ctx = loaded.ctx;
    pdf_obj* names = loaded.catalogEntry(PDF_NAME(Names));
    EXPECT_FALSE(pdf_dict_get(ctx, names, PDF_NAME(JavaScript)));
    EXPECT_FALSE(pdf_dict_get(ctx, names, PDF_NAME(EmbeddedFiles)));
    // Dests points to the very object that JavaScript and EmbeddedFiles pointed to. It has to
    // stay, so the entries must be removed by key without deleting their target.
    EXPECT_TRUE(pdf_dict_get(ctx, names, PDF_NAME(Dests)));
    EXPECT_FALSE(loaded.catalogEntry(PDF_NAME(OCProperties)));
    EXPECT_FALSE(loaded.catalogEntry(PDF_NAME(AA)));
    EXPECT_FALSE(pdf_dict_gets(ctx, loaded.catalogEntry(PDF_NAME(AcroForm)), "NeedAppearances"));
    pdf_obj* nested = loaded.object(8);
    EXPECT_FALSE(pdf_dict_get(ctx, nested, PDF_NAME(A))) << "the nested item keeps its script";
    pdf_drop_obj(ctx, nested);
    pdf_obj* top = loaded.object(7);
    // The outer item's action is a GoTo, which the standard permits, so outline actions are judged
    // by their type.
    EXPECT_TRUE(pdf_dict_get(ctx, top, PDF_NAME(A)));
    pdf_drop_obj(ctx, top);
    // The page had a script under O and a plain GoTo under C; the whole dictionary goes, whatever
    // its actions do.
    EXPECT_FALSE(pageEntry(loaded, 0, "AA")) << "PDF/A-1 takes no page actions at all";
    pdf_obj* attachment = loaded.object(11);
    // Only the link to the embedded data is cut. The file specification keeps its name and remains
    // a valid object for whatever still refers to it.
    EXPECT_FALSE(pdf_dict_get(ctx, attachment, PDF_NAME(EF)));
    EXPECT_TRUE(pdf_dict_get(ctx, attachment, PDF_NAME(UF)));
    pdf_drop_obj(ctx, attachment);
    // The output intent and the identification.
    pdf_obj* intents = loaded.catalogEntry(PDF_NAME(OutputIntents));
    ASSERT_EQ(pdf_array_len(ctx, intents), 1);
    pdf_obj* profile = pdf_dict_get(ctx, pdf_array_get(ctx, intents, 0), PDF_NAME(DestOutputProfile));
    // The profile must arrive byte for byte as it was passed in, and N must give its number of
    // colour components, 3 for RGB.
    EXPECT_EQ(loaded.streamBytes(profile), profileBytes());
    EXPECT_EQ(pdf_dict_get_int(ctx, profile, PDF_NAME(N)), 3);
    const std::string out = saved(loaded);
    const ToolResult check = checkLevel(out, "1b");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// A missing profile has to be refused at each entry point, and a refused call may not leave a
// half-made output intent behind. The calls share one document, so the last check covers them
// together.
TEST(PDFAConversion, NoProfileNoConversion)
{
    for (PDFAType code : {PDFATypeA1b, PDFATypeA2b}) {
        LoadedPdf loaded({kCatalog, kPages});
        VTQPDFPDFA pdfa(loaded.document.GetDocument());
        EXPECT_FALSE(pdfa.GenerateDoc(code, nullptr, 0));
        ToPDFA1 a1(loaded.document.GetDocument());
        // The length of 100 is claimed for a null pointer, so the pointer has to be checked and
        // not just the size.
        EXPECT_FALSE(a1.GeneratePDFA(nullptr, 100));
        EXPECT_FALSE(a1.AddOutputIntent(nullptr, 0));
        ToPDFA2 a2(loaded.document.GetDocument());
        EXPECT_FALSE(a2.GeneratePDFA()) << "no output intent set";
        EXPECT_FALSE(loaded.catalogEntry(PDF_NAME(OutputIntents)));
    }
}

// The objects of this input sit encrypted inside object streams, so the conversion has to rewrite
// objects that have no plain place of their own in the file. The result is saved without security
// because PDF/A forbids encryption.
TEST(PDFAConversion, EncryptedInputInObjectStreamsEndsUnencrypted)
{
    FixtureFolder folder;
    // The font names DejaVuSans but embeds no program. PDF/A wants the fonts of visible text
    // embedded, so the run has to supply one for the level check to pass.
    folder.writeFile("plain.pdf", pdfFromObjects({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                  kPage + " >>", streamObject("", "BT /F1 12 Tf 20 100 Td (Kept) Tj ET"),
                                                  "<< /Font << /F1 6 0 R >> >>",
                                                  "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans "
                                                  "/FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding >>"}));
    const std::string plain = folder.file("plain.pdf").string(), locked = folder.file("locked.pdf").string();
    // Encrypted, and with its objects in object streams, as many producers write them.
    ASSERT_EQ(runTool({"qpdf", "--object-streams=generate", "--encrypt", "user", "owner", "256", "--", plain, locked}).exitCode, 0);
    VTQPDFDocument document;
    // LoadDocument returns 0 on success. The user password is enough to open the file here.
    ASSERT_EQ(document.LoadDocument(locked.c_str(), "user"), 0);
    const std::string profile = profileBytes();
    VTQPDFPDFA pdfa(document.GetDocument());
    // The document was opened with a password and not through LoadedPdf, so GenerateDoc is called
    // directly with the profile's bytes.
    ASSERT_TRUE(pdfa.GenerateDoc(PDFATypeA2b, reinterpret_cast<const unsigned char*>(profile.data()), profile.size()));
    const std::string out = folder.file("out.pdf").string();
    ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveWithoutSecurity, 0));
    const ToolResult check = checkLevel(out, "2b");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // qpdf checks the file structure on its own, apart from the PDF/A rules, and pdftotext then
    // shows that the text was decrypted properly.
    const ToolResult qpdf = runTool({"qpdf", "--check", out});
    EXPECT_EQ(qpdf.exitCode, 0) << qpdf.output;
    EXPECT_NE(runTool({"pdftotext", out, "-"}).output.find("Kept"), std::string::npos);
}

// Runs the LZW step alone, without the rest of the conversion. Ordinary streams are compressed
// again with Flate, but metadata must end up with no filter, because PDF/A wants the XMP packet
// readable as plain bytes.
TEST(PDFAConversion, LZWStreamsBecomeFlateAndMetadataPlain)
{
    const std::string content = "0 0 1 rg 10 10 50 50 re f\n";
    const std::string xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    // Object 4 is an ordinary stream, 6 the metadata, and 7 names its filter in an array.
    LoadedPdf loaded({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("/Filter /LZWDecode /DecodeParms << /EarlyChange 1 >>", lzwEncode(content)),
        "<< >>",
        streamObject("/Type /Metadata /Subtype /XML /Filter /LZWDecode", lzwEncode(xmp)),
        streamObject("/Filter [/LZWDecode]", lzwEncode(content)),
    });
    VTQPDFAFlateEncode encode(loaded.document.GetDocument());
    ASSERT_TRUE(encode.RemoveLZWEncode());
    fz_context* ctx = loaded.ctx;
    pdf_obj* stream = loaded.object(4);
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Filter)), PDF_NAME(FlateDecode)));
    // The parameters described the LZW coding, so leaving them would make a reader apply them to
    // the Flate data.
    EXPECT_FALSE(pdf_dict_get(ctx, stream, PDF_NAME(DecodeParms)));
    EXPECT_EQ(loaded.streamBytes(stream), content);
    pdf_drop_obj(ctx, stream);
    pdf_obj* meta = loaded.object(6);
    EXPECT_FALSE(pdf_dict_get(ctx, meta, PDF_NAME(Filter)));
    // The raw stream is the data as stored, with no filter applied. Reading it decoded would not
    // show whether the packet is really plain.
    fz_buffer* raw = pdf_load_raw_stream(ctx, meta);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw->data), raw->len), xmp);
    fz_drop_buffer(ctx, raw);
    pdf_drop_obj(ctx, meta);
    // An LZW filter inside an array is left to the reader.
    pdf_obj* array = loaded.object(7);
    EXPECT_TRUE(pdf_is_array(ctx, pdf_dict_get(ctx, array, PDF_NAME(Filter))));
    pdf_drop_obj(ctx, array);
}

// PDF/A-1 allows no transparency, so the blended areas have to be replaced by opaque content of
// the same colour. At half opacity, red over the blue square gives about (128, 0, 128). The text
// must remain text and not become part of a picture.
TEST(PDFAConversion, TransparencyIsFlattenedIntoCutOuts)
{
    // A half-transparent fill, and a soft-masked image, over an opaque square; text on top.
    const std::string pixel = "\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00";
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /Group << /S /Transparency /CS /DeviceRGB >> >>",
        streamObject("", "0 0 1 rg 20 20 160 160 re f /G1 gs 1 0 0 rg 40 40 60 60 re f "
                         "q 50 0 0 50 120 120 cm /Im1 Do Q BT /F1 12 Tf 20 5 Td (Words) Tj ET"),
        "<< /ExtGState << /G1 << /ca 0.5 >> >> /XObject << /Im1 6 0 R >> /Font << /F1 8 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                     "/SMask 7 0 R", pixel),
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     "\x80\x80\x80\x80"),
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
        "/Encoding /WinAnsiEncoding >>",
    });
    // The reference copy is saved while the transparency is still there.
    const std::string before = loaded.folder.file("before.pdf").string();
    ASSERT_TRUE(loaded.document.SaveAsCopy(before.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    const std::string out = saved(loaded);
    const ToolResult check = checkLevel(out, "1b");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // pdftotext finds words only in real text, so a page turned into one big picture would fail
    // here.
    EXPECT_NE(runTool({"pdftotext", out, "-"}).output.find("Words"), std::string::npos);
    // The page looks the same: rendered at 72 dpi, the colour of the blended square's middle.
    const std::string pa = renderedSamples(loaded, before), pb = renderedSamples(loaded, out);
    ASSERT_EQ(pa.size(), pb.size());

    // The rows above the text: the text itself is drawn with the embedded program after the
    // conversion and with a stand-in before it.
    const size_t rowBytes = 200 * 4, rows = 175;  // RGBA samples
    // The text's baseline lies at y 5, and 175 of the 200 rows end at y 25, above its letters.
    // That gives 175 * 800 = 140000 samples to compare.
    size_t differing = 0;
    int largest = 0;
    for (size_t i = 0; i < rows * rowBytes; ++i) {
        // A difference of up to 8 is taken as rounding. Beyond that, up to 699 of the 140000
        // samples may differ, which leaves room for the edges of the cut-outs.
        const int d = std::abs(int((unsigned char)pa[i]) - int((unsigned char)pb[i]));
        largest = std::max(largest, d);
        differing += d > 8;
    }
    EXPECT_LT(differing, rows * rowBytes / 200) << "more than 0.5% of the samples changed; largest change " << largest;
}

// With an RGB intent, device CMYK may not remain in fills, spot colours, shadings or images. The
// page uses one of each, and the operators that set them must be gone from the rewritten content.
TEST(PDFAConversion, ColoursAndImagesFollowTheRGBIntent)
{
    const std::string cmyk = std::string("\x00\xFF\xFF\x00", 4);
    // The tint functions decide the colours of the spot fills. For Sep, 0.5 gives CMYK 0.5 0 0 0.
    // For DN, the program { 0 } leaves the three inputs on the stack and pushes a zero, so 1 0 0
    // becomes 1 0 0 0, plain cyan.
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "0 1 1 0 k 10 10 40 40 re f /Sep cs 0.5 scn 60 10 40 40 re f "
                         "/DN cs 1 0 0 scn 110 10 40 40 re f q 40 0 0 40 10 100 cm /Im1 Do Q "
                         "q 100 100 80 80 re W n /Sh0 sh Q"),
        "<< /ColorSpace << /Sep [/Separation /Spot /DeviceCMYK 7 0 R] "
        "/DN [/DeviceN [/A /B /C] /DeviceCMYK 8 0 R] >> /XObject << /Im1 6 0 R >> "
        "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [100 0 180 0] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >> >> >> >>",
        streamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8",
                     cmyk),
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>",
        streamObject("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 }"),
    });
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    fz_context* ctx = loaded.ctx;
    const std::string content = loaded.streamBytes(pageEntry(loaded, 0, "Contents"));
    EXPECT_EQ(content.find(" k"), std::string::npos) << content;
    // Both the Separation and the DeviceN square were filled with scn, so one search covers the
    // two.
    EXPECT_EQ(content.find("scn"), std::string::npos) << content;
    EXPECT_EQ(content.find(" sh"), std::string::npos) << "the CMYK shading is flattened: " << content;
    pdf_obj* image = loaded.object(6);
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, image, PDF_NAME(ColorSpace)), PDF_NAME(DeviceRGB)));
    const std::string samples = loaded.streamBytes(image);
    // One pixel in RGB takes 3 bytes; the CMYK original had 4.
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_GT((unsigned char)samples[0], 200);  // red stays red
    EXPECT_LT((unsigned char)samples[1], 80);
    pdf_drop_obj(ctx, image);
}

// JPEG 2000 came into PDF with version 1.5, while PDF/A-1 rests on 1.4, so the picture must be
// recoded there. PDF/A-2 accepts the filter, and the data should then stay as it is.
TEST(PDFAConversion, JPEG2000IsRecreatedForPDFA1AndKeptForPDFA2)
{
    FixtureFolder pictures;
    const std::string jp2 = pictures.file("red.jp2").string();
    // The picture is made with ImageMagick, whose convert command must be able to write JPEG 2000.
    const ToolResult made = runTool({"convert", "-size", "4x4", "xc:red", jp2});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string bytes = pictures.readFile("red.jp2");
    for (PDFAType code : {PDFATypeA1b, PDFATypeA2b}) {
        // The image dictionary gives no ColorSpace, which is allowed with JPXDecode because the
        // data describes its own colours. Recoding has to take the colour space from there.
        LoadedPdf loaded({
            kCatalog,
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            kPage + " >>",
            streamObject("", "q 40 0 0 40 10 100 cm /Im1 Do Q"),
            "<< /XObject << /Im1 6 0 R >> >>",
            streamObject("/Type /XObject /Subtype /Image /Width 4 /Height 4 /Filter /JPXDecode", bytes),
        });
        ASSERT_TRUE(convert(loaded, code));
        pdf_obj* image = pdf_dict_getp(loaded.ctx, pdf_lookup_page_obj(loaded.ctx, loaded.document.GetDocument(), 0),
                                       "Resources/XObject");
        // The image is taken by position and not by number or name, since recreating it may have
        // given it a new object.
        image = pdf_dict_get_val(loaded.ctx, image, 0);
        const bool jpx = pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, image, PDF_NAME(Filter)), PDF_NAME(JPXDecode));
        // The comparison works both ways: it fails if PDF/A-1 keeps the filter and also if PDF/A-2
        // loses it.
        EXPECT_EQ(jpx, code == PDFATypeA2b);
        if (!jpx) {
            const std::string samples = loaded.streamBytes(image);
            // 4 by 4 pixels with 3 bytes each make 48.
            ASSERT_EQ(samples.size(), 48u);
            EXPECT_GT((unsigned char)samples[0], 200);
            EXPECT_LT((unsigned char)samples[1], 60);
        }
    }
}

// The image is CMYK and has to be converted for the RGB intent, but its data is no JPEG. The run
// must report failure instead of writing an empty or guessed picture.
TEST(PDFAConversion, AnImageThatCannotBeDecodedFailsTheRun)
{
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "q 40 0 0 40 10 100 cm /Im1 Do Q"),
        "<< /XObject << /Im1 6 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceCMYK /BitsPerComponent 8 "
                     "/Filter /DCTDecode", "not a jpeg"),
    });
    EXPECT_FALSE(convert(loaded, PDFATypeA1b));
    pdf_obj* image = loaded.object(6);
    // The filter entry is still there, so the failed step did not replace the stream halfway.
    EXPECT_TRUE(pdf_name_eq(loaded.ctx, pdf_dict_get(loaded.ctx, image, PDF_NAME(Filter)), PDF_NAME(DCTDecode)))
        << "the picture keeps its data";
    pdf_drop_obj(loaded.ctx, image);
}

// Annotations are removed, or stripped of forbidden entries, according to the level. Circle has no
// appearance and Sound is a forbidden type, so both go at either level; Link stays without an
// appearance.
TEST(PDFAConversion, AnnotationsKeepOnlyConformingAppearances)
{
    const std::string ap = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "1 0 0 RG 2 2 16 16 re S");
    const std::string apTransparent =
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /ExtGState << /G << /CA 0.3 >> >> >>",
                     "/G gs 1 0 0 RG 2 2 16 16 re S");
    // One expected result for each level under test.
    struct Case {
        PDFAType code;
        std::vector<std::string> kept;  // subtypes left on the page, last first
    };
    for (const Case& c : {Case {PDFATypeA1b, {"Square", "Link"}}, Case {PDFATypeA2b, {"Widget", "FileAttachment", "Square", "Link"}}}) {
        SCOPED_TRACE(int(c.code));
        LoadedPdf loaded({
            kCatalog,
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            kPage + " /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 13 0 R] >>",
            streamObject("", ""),
            "<< >>",
            "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /F 2 /A << /S /Launch /F (x.exe) >> >>",
            "<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /CA 0.5 /AP << /N 11 0 R /R 11 0 R /D 11 0 R >> >>",
            "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 20 20] /AP << /N 11 0 R >> >>",
            "<< /Type /Annot /Subtype /Widget /FT /Btn /Rect [0 0 20 20] /AP << /N 11 0 R >> >>",
            "<< /Type /Annot /Subtype /Circle /Rect [0 0 20 20] >>",
            ap,
            apTransparent,
            "<< /Type /Annot /Subtype /Sound /Rect [0 0 20 20] /AP << /N 11 0 R >> >>",
        });
        ASSERT_TRUE(convert(loaded, c.code));
        fz_context* ctx = loaded.ctx;
        pdf_obj* annots = pageEntry(loaded, 0, "Annots");
        std::vector<std::string> subtypes;
        // The array is walked from its end, which is why the expected subtypes are listed last
        // first: Widget, object 9, comes ahead of Link, object 6.
        for (int i = pdf_array_len(ctx, annots) - 1; i >= 0; --i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            subtypes.push_back(pdf_to_name(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype))));
            // The value 4 is the Print flag. The link came with F 2, which is Hidden, and the
            // other annotations had no F at all, so the flag must have been set by the conversion.
            EXPECT_TRUE(pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & 4);
            EXPECT_FALSE(pdf_dict_get(ctx, annot, PDF_NAME(A))) << "Launch stays";
            pdf_obj* appearance = pdf_dict_get(ctx, annot, PDF_NAME(AP));
            if (appearance) {
                // Only N may be left. The square also had R and D, the looks for hovering and
                // pressing.
                EXPECT_EQ(pdf_dict_len(ctx, appearance), 1);
            }
        }
        EXPECT_EQ(subtypes, c.kept);
        const ToolResult check = checkLevel(saved(loaded), c.code == PDFATypeA1b ? "1b" : "2b");
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}

// Level A asks for a tagged document on top of level B. Even a page without content must get the
// Marked flag and a structure tree root.
TEST(PDFAConversion, LevelAMarksTheDocument)
{
    for (PDFAType code : {PDFATypeA1a, PDFATypeA2a}) {
        LoadedPdf loaded({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", kPage + " >>", streamObject("", ""),
                          "<< >>"});
        ASSERT_TRUE(convert(loaded, code));
        fz_context* ctx = loaded.ctx;
        EXPECT_TRUE(pdf_to_bool(ctx, pdf_dict_gets(ctx, pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "MarkInfo"), "Marked")));
        EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "StructTreeRoot")));
        const ToolResult check = checkLevel(saved(loaded), code == PDFATypeA1a ? "1a" : "2a");
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
}

// The input is built to trap a walk that follows references without remembering where it has been,
// or that recurses once per nesting level. Passing means that convert returns without hanging or
// running out of stack.
TEST(PDFAConversion, HostileInputEnds)
{
    // Loops through Parent (a field that is its own parent), through the outline, and through
    // resources (a form that draws itself); then a chain of 10,000 nested forms.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Outlines 7 0 R /AcroForm << /Fields [6 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /Annots [6 0 R] >>",
        streamObject("", "/X0 Do /D0 Do"),
        "<< /XObject << /X0 9 0 R /D0 11 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
        "<< /Type /Outlines /First 8 0 R /Count 2 >>",
        "<< /Title (Loop) /Next 8 0 R /First 8 0 R /A << /S /JavaScript /JS (x) >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /X0 9 0 R >> >>",
                     "/X0 Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", ""),
    };
    constexpr int kDeep = 10000;
    // Ten objects precede the chain, so it starts at 11, the number that D0 has in the page's
    // resources. Adding an object above means changing that reference too.
    const int first = int(objects.size()) + 1;
    for (int i = 0; i < kDeep; ++i) {
        // Form i is object 11 + i and draws object 12 + i. The last one, object 10010, has no
        // resources and paints a rectangle, so the chain ends there.
        const std::string next = i + 1 < kDeep ? "/Resources << /XObject << /D0 " + std::to_string(first + i + 1) + " 0 R >> >>" : "";
        objects.push_back(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + next,
                                       i + 1 < kDeep ? "/D0 Do" : "0 0 5 5 re f"));
    }
    for (PDFAType code : {PDFATypeA1b, PDFATypeA2b}) {
        LoadedPdf loaded(objects);
        convert(loaded, code);  // the answer does not matter: it must come back
        // Outline item 8 is its own child and its own successor. Its script must be gone even so,
        // whatever convert answered.
        pdf_obj* item = loaded.object(8);
        EXPECT_FALSE(pdf_dict_get(loaded.ctx, item, PDF_NAME(A)));
        pdf_drop_obj(loaded.ctx, item);
    }
}

// Text, an image, a form, a transparent fill and two annotations go through each supported level
// in turn, so steps that work alone are also tried together.
TEST(PDFAConversion, EveryLevelOnAMixedDocument)
{
    FixtureFolder source;
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [9 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /Annots [8 0 R 9 0 R] >>",
        streamObject("", "BT /F1 14 Tf 20 160 Td (Archive every page) Tj ET q 60 0 0 40 20 90 cm /Im1 Do Q "
                         "/Fm1 Do /G1 gs 0 0.5 0 rg 120 20 60 60 re f"),
        "<< /Font << /F1 6 0 R >> /XObject << /Im1 7 0 R /Fm1 10 0 R >> /ExtGState << /G1 << /ca 0.6 >> >> >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 "
        "/Encoding /WinAnsiEncoding >>",
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     std::string("\xFF\x00\x00\x00\x00\xFF", 6)),
        "<< /Type /Annot /Subtype /Square /Rect [100 100 140 140] /C [1 0 0] /AP << /N 11 0 R >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [20 40 100 60] /AP << /N 12 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 6 0 R >> >>",
                     "BT /F1 10 Tf 20 70 Td (Form words) Tj ET"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 40 40]", "1 0 0 RG 2 2 36 36 re S"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 80 20] /Resources << /Font << /F1 6 0 R >> >>",
                     "BT /F1 10 Tf 2 5 Td (Field) Tj ET"),
    };
    // The source is written to a file just so that pdftotext can read it; its words appear in the
    // failure messages.
    source.writeFile("in.pdf", pdfFromObjects(objects));
    const std::string in = source.file("in.pdf").string();
    const std::string words = runTool({"pdftotext", in, "-"}).output;
    // PDFATypeNone marks the row that is no PDF/A level: it sends "e1" through VTQPDFE instead of
    // convert.
    const std::pair<PDFAType, const char*> levels[] = {
        {PDFATypeA1a, "1a"}, {PDFATypeA1b, "1b"}, {PDFATypeA2a, "2a"}, {PDFATypeA2b, "2b"}, {PDFATypeA2u, "2u"},
        {PDFATypeNone, "e1"},
    };
    for (const auto& [code, level] : levels) {
        SCOPED_TRACE(level);
        LoadedPdf loaded(objects);
        if (code == PDFATypeNone) {
            const std::string profile = profileBytes();
            // VTQPDFE takes the document wrapper itself, whereas VTQPDFPDFA takes the underlying
            // MuPDF document.
            VTQPDFE pdfe(&loaded.document);
            ASSERT_TRUE(pdfe.GenerateDoc(PDFETypeE1, reinterpret_cast<const unsigned char*>(profile.data()), profile.size()));
        } else {
            ASSERT_TRUE(convert(loaded, code));
        }
        const std::string out = saved(loaded);
        EXPECT_GT(expectCleanFile(out, level), 0);
        std::string after = runTool({"pdftotext", out, "-"}).output;
        // The words are looked up one by one, because spacing and line breaks in the extracted
        // text may change. They come from the page and from its form, so losing either shows.
        for (const char* word : {"Archive", "every", "page", "Form", "words"})
            EXPECT_NE(after.find(word), std::string::npos) << word << " in " << after << " (source " << words << ")";
    }
}

// The embedded subset has glyphs for x and y but none for the A between them. PDF/A does not allow
// showing a character without a glyph, so the A must go, yet its advance has to be kept as a gap.
TEST(PDFAConversion, CharactersWithoutGlyphLeaveTheOthersInPlace)
{
    FixtureFolder fonts;
    // The subset is written into the folder under this name and read back on the next line.
    dejaVuSubset(fonts, "xy", "xy.ttf");
    const std::string program = fonts.readFile("xy.ttf");
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " >>",
        streamObject("", "BT /F1 20 Tf 10 100 Td (xAy) Tj ET"),
        "<< /Font << /F1 6 0 R >> >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>",
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>",
        streamObject("", program),
    });
    // Where the y is drawn before and after.
    auto yOrigin = [&]() {
        // The page is parsed anew on each call, so the same lambda serves for the state before and
        // after the conversion. It returns the code and horizontal origin of each glyph in drawing
        // order.
        VTQPageObjectList objects;
        pdf_obj* page = pdf_lookup_page_obj(loaded.ctx, loaded.document.GetDocument(), 0);
        EXPECT_TRUE(VTQBuildPageObjects(loaded.ctx, loaded.document.GetDocument(), page, objects));
        std::vector<std::pair<unsigned, float>> shown;
        VTQForEachPageObject(objects, [&](const VTQPageObject& o, int) {
            if (o.type() == VTQPageObjectText) {
                for (const VTQTextGlyph& g : static_cast<const VTQTextObject&>(o).chars)
                    shown.emplace_back(g.code, g.origin.x);
            }
        });
        return shown;
    };
    const auto before = yOrigin();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(convert(loaded, PDFATypeA2b));
    const auto after = yOrigin();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].first, unsigned('x'));
    EXPECT_EQ(after[1].first, unsigned('y'));
    EXPECT_NEAR(after[0].second, before[0].second, 0.01);
    // The y is third before the conversion and second after it, hence the different indexes.
    // Without a gap in place of the A, the y would move left by the width of that letter.
    EXPECT_NEAR(after[1].second, before[2].second, 0.01) << "the y stays where it was";
}

// For PDF/A-1 the tiling pattern is replaced by something drawn with Do, and transparency groups
// are removed even where nothing inside is transparent.
TEST(PDFAConversion, PatternsBecomePicturesAndOnlyTransparencyGroupsGo)
{
    // A square filled with a tiling pattern, and a form two levels deep with transparency groups
    // but nothing transparent; the page's group is of another kind.
    LoadedPdf loaded({
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        kPage + " /Group << /S /Other >> >>",
        streamObject("", "/Pattern cs /P0 scn 20 20 60 60 re f /X0 Do"),
        "<< /Pattern << /P0 6 0 R >> /XObject << /X0 7 0 R >> >>",
        streamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                     "1 0 0 rg 0 0 5 5 re f"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >> "
                     "/Resources << /XObject << /X1 8 0 R >> >>",
                     "/X1 Do"),
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>",
                     "0 0 1 rg 100 100 50 50 re f"),
    });
    ASSERT_TRUE(convert(loaded, PDFATypeA1b));
    fz_context* ctx = loaded.ctx;
    const std::string content = loaded.streamBytes(pageEntry(loaded, 0, "Contents"));
    // The square was filled through the pattern with scn, so neither the operator nor the pattern
    // colour space may be left in the content.
    EXPECT_EQ(content.find("scn"), std::string::npos) << content;
    EXPECT_EQ(content.find("/Pattern"), std::string::npos) << content;
    EXPECT_NE(content.find(" Do"), std::string::npos) << content;
    EXPECT_TRUE(pdf_is_dict(ctx, pageEntry(loaded, 0, "Group"))) << "a group that is no transparency group stays";
    // Form 8 is drawn only from inside form 7, so its group goes only if the step descends into
    // nested resources.
    for (int num : {7, 8}) {
        pdf_obj* form = loaded.object(num);
        EXPECT_FALSE(pdf_dict_get(ctx, form, PDF_NAME(Group))) << num;
        pdf_drop_obj(ctx, form);
    }
}
