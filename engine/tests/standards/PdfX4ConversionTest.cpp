/*
 * Converts small documents to PDF/X-4 with a CMYK output profile and checks what is removed, kept,
 * recoloured and written as metadata. Most tests build a document from object strings, run
 * convertToPDFX4 and look at the changed objects through MuPDF. Expected colours come from the
 * transicc tool rather than from fixed numbers, and saved copies are passed to external PDF tools.
 * Conversion changes the loaded document, so each table case works on a fresh one. The last test
 * feeds in looping and oversized structures and asks no more than that both converters return.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFPdfX4.h"
#include "standards/VTQPDFUA.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <array>
#include <map>
#include <set>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace orlo::test;
using namespace standards_test;

namespace {

const std::string kProfileDir = ORLO_ICC_PROFILE_DIR;

// A file that cannot be opened gives an empty string instead of an error. Used as a profile, it
// shows up later as the result NoOutputIntent.
std::string pdfxFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The profile is read on the first call and then shared. Being local to the function, it is not
// loaded until kProfileDir has been initialised, provided that no other static initialiser calls
// it.
const std::string& cmykProfile()
{
    static const std::string bytes = pdfxFileBytes(kProfileDir + "/CoatedFOGRA39.icc");
    return bytes;
}

// The output intent has to be set before generating, because without profile bytes the result is
// NoOutputIntent. The profile is passed as pointer and length, and the caller's string stays alive
// through both calls. A null document may be passed and is reported as NoDocument.
int32_t convertToPDFX4(VTQPDFDocument* document, const std::string& profile)
{
    VTQPDFPdfX4 pdfx(document);
    pdfx.SetOutputIntent({reinterpret_cast<const unsigned char*>(profile.data()), profile.size()});
    return pdfx.GeneratePDFX4();
}

// What Little CMS's own calculator makes of an 8-bit sRGB colour under the CMYK profile,
// perceptual intent with black point compensation, as the bytes of an 8-bit CMYK sample.
std::array<int, 4> transicc(int r, int g, int b)
{
    FixtureFolder folder;
    folder.writeFile("in.txt", std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n");
    // The colour goes in through a redirected file, so the tool reads it from standard input. The
    // profile and folder paths stand in single quotes and therefore must not contain one
    // themselves.
    const ToolResult run = runTool({"/bin/sh", "-c", "transicc -i '*sRGB' -o '" + kProfileDir +
                                                        "/CoatedFOGRA39.icc' -t 0 -b -n < '" +
                                                        folder.file("in.txt").string() + "'"});
    std::istringstream lines(run.output);
    std::string line, last;
    // The last line that is not empty holds the result; whatever the tool prints before it is
    // skipped.
    while (std::getline(lines, line))
        if (!line.empty())
            last = line;
    std::istringstream values(last);
    // The tool writes a decimal point, which a global locale with a decimal comma would not read.
    values.imbue(std::locale::classic());
    std::array<int, 4> out{-1, -1, -1, -1};
    for (int& v : out) {
        double d = -1;
        values >> d;
        // Percentages of ink become bytes, cut off rather than rounded: 100 gives 255 and 50 gives
        // 127. If the tool printed nothing, d stays -1 and the value becomes -2, which no sample
        // byte can come within one of, so the comparison fails.
        v = int(d / 100.0 * 255.0);
    }
    return out;
}

// The four bytes at `at` of `bytes`, each within one of the reference.
void expectSample(const std::string& bytes, size_t at, const std::array<int, 4>& want)
{
    // A failed assertion leaves just this helper, not the calling test, but it keeps the loop from
    // reading past the end. Callers check the full size themselves.
    ASSERT_GE(bytes.size(), at + 4);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(int(static_cast<unsigned char>(bytes[at + i])), want[i], 1) << "component " << i << " at " << at;
}

// An absent or wrongly typed object gives an empty string, so a comparison fails with readable
// text instead of working on a null name.
std::string nameOf(fz_context* ctx, pdf_obj* obj) { return pdf_is_name(ctx, obj) ? pdf_to_name(ctx, obj) : ""; }

// One page in an inherited media box, with everything PDF/X-4 takes out or converts.
std::vector<std::string> printFixture()
{
    const std::string content =
        "1 0 0 rg 0 0 100 100 re f\n"
        "q 20 0 0 10 100 100 cm /Im1 Do Q\n"
        "q 4 0 0 4 200 200 cm /Im2 Do Q\n"
        "/Sep cs 1 scn 300 300 50 50 re f\n"
        "/Sep2 cs 1 scn 400 300 50 50 re f\n"
        "q 0 400 100 50 re W n /Sh1 sh Q\n"
        "q 0 500 100 50 re W n /Sh2 sh Q\n"
        "BT /F1 12 Tf 50 700 Td (Hello PDFX) Tj ET\n"
        "BT /F2 12 Tf 50 650 Td (Second line) Tj ET\n";
    // Object numbers follow the position in this list, from 1. The tests rely on 3 for the page, 6
    // and 7 for the pictures, 8 and 20 for the separations, 14 and 15 for the shadings, 18 for the
    // palette and 19 for the sampled tint function. Binary strings are given an explicit length,
    // because they contain zero bytes that would otherwise end them early.
    return {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> /OpenAction 9 0 R /AA << /WC 9 0 R >>"
        " /Names << /JavaScript 10 0 R >> /Outlines 11 0 R"
        " /OCProperties << /OCGs [12 0 R] /D << /OFF [12 0 R] /Order [12 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources 5 0 R /Annots [13 0 R] /AA << /O 9 0 R >>"
        " /Group << /S /Transparency /CS /DeviceRGB >> /CropBox [10 10 600 780] >>",
        streamObject("", content),
        "<< /XObject << /Im1 6 0 R /Im2 7 0 R >> /ColorSpace << /Sep 8 0 R /Sep2 20 0 R >> /Shading << /Sh1 14 0 R /Sh2 15 0 R >>"
        " /Font << /F1 16 0 R /F2 17 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     std::string("\xFF\x00\x00\x00\x00\x00", 6)),
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 18 0 R]"
                     " /BitsPerComponent 8",
                     std::string("\x00\x01", 2)),
        "[/Separation /Spot /DeviceRGB 19 0 R]",
        "<< /S /JavaScript /JS (app.alert(1)) >>",
        "<< /Names [(a) 9 0 R] >>",
        "<< /Type /Outlines /Count 0 >>",
        "<< /Type /OCG /Name (Layer) >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 100 110 110] /Contents (note) >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 3 /Domain [0 1]"
        " /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>"
        " << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] /Bounds [0.5] /Encode [0 1 0 1] >> >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]"
        " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
        streamObject("", std::string("\x00\x00\xFF\xFF\xFF\x00", 6)),
        streamObject("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] /BitsPerSample 8",
                     std::string("\xFF\xFF\xFF\x00\xFF\x00", 6)),
        "[/Separation /Other /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>]",
    };
}

}  // namespace

TEST(PdfX4Conversion, ResultCodes)
{
    const std::string srgb = pdfxFileBytes(kProfileDir + "/sRGB2014.icc");
    // The metadata packet serves as the sign of how far a conversion got. Profile errors are found
    // before anything is written, but a page without a usable media box is found after the packet
    // is in place, so NoPageBoxes leaves a changed document behind. A box of three numbers counts
    // as no box.
    struct Case {
        const char* what;
        std::vector<std::string> objects;
        std::string profile;
        int32_t code;
        bool changed;  // whether the document got its metadata packet
    };
    const Case cases[] = {
        {"converted", {kCatalog, kPages}, cmykProfile(), VTQPDFPdfX4::Converted, true},
        {"no profile bytes", {kCatalog, kPages}, "", VTQPDFPdfX4::NoOutputIntent, false},
        {"bytes that are no profile", {kCatalog, kPages}, std::string(200, 'x'), VTQPDFPdfX4::ColourSetupFailed, false},
        {"an RGB output profile", {kCatalog, kPages}, srgb, VTQPDFPdfX4::ColourSetupFailed, false},
        {"a page without any media box",
         {kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R >>"},
         cmykProfile(), VTQPDFPdfX4::NoPageBoxes, true},
        {"a media box of three numbers",
         {kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 5] >>"},
         cmykProfile(), VTQPDFPdfX4::NoPageBoxes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedPdf loaded(c.objects);
        EXPECT_EQ(convertToPDFX4(&loaded.document, c.profile), c.code);
        EXPECT_EQ(loaded.catalogEntry(PDF_NAME(Metadata)) != nullptr, c.changed);
    }
    EXPECT_EQ(convertToPDFX4(nullptr, cmykProfile()), VTQPDFPdfX4::NoDocument);
    // A document object into which nothing was loaded gives the same result as a null pointer.
    VTQPDFDocument empty;
    EXPECT_EQ(convertToPDFX4(&empty, cmykProfile()), VTQPDFPdfX4::NoDocument);
}

TEST(PdfX4Conversion, TrimBoxFromMediaBleedAndCropBoxes)
{
    // The trim box is taken from the bleed box if that survives, otherwise from the crop box,
    // otherwise from the media box. A crop box must lie inside the media box and a bleed box
    // inside both. With crop [30 30 580 760], a bleed box starting at 20 sticks out, so it is
    // removed and the trim box equals the crop box. An art box goes when the source had a trim box
    // too, and stays when it had none.
    struct Case {
        const char* what;
        std::string boxes;
        fz_rect trim;
        bool bleedKept, cropKept, artKept;
    };
    const Case cases[] = {
        {"media box only", "", {0, 0, 612, 792}, false, false, false},
        {"crop inside", "/CropBox [10 10 600 780]", {10, 10, 600, 780}, false, true, false},
        {"crop outside the media box goes", "/CropBox [-10 0 600 780]", {0, 0, 612, 792}, false, false, false},
        {"bleed outside the media box goes", "/CropBox [10 10 600 780] /BleedBox [-5 -5 617 797]", {10, 10, 600, 780},
         false, true, false},
        {"bleed inside media and crop", "/CropBox [10 10 600 780] /BleedBox [20 20 590 770]", {20, 20, 590, 770}, true,
         true, false},
        {"bleed outside the crop box goes", "/CropBox [30 30 580 760] /BleedBox [20 20 590 770]", {30, 30, 580, 760},
         false, true, false},
        {"an old trim box is made again, the art box goes", "/TrimBox [1 1 2 2] /ArtBox [5 5 50 50]", {0, 0, 612, 792},
         false, false, false},
        {"an art box without trim box stays", "/ArtBox [5 5 50 50]", {0, 0, 612, 792}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedPdf loaded({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + c.boxes + " >>"});
        ASSERT_EQ(convertToPDFX4(&loaded.document, cmykProfile()), VTQPDFPdfX4::Converted);
        // object() returns a reference of its own, which is dropped at the end of each round. The
        // boxes read from the page are borrowed from it.
        pdf_obj* page = loaded.object(3);
        const fz_rect trim = pdf_to_rect(loaded.ctx, pdf_dict_get(loaded.ctx, page, PDF_NAME(TrimBox)));
        // Exact comparison works because the coordinates are whole numbers small enough for a
        // float to hold without rounding.
        EXPECT_EQ(trim.x0, c.trim.x0);
        EXPECT_EQ(trim.y0, c.trim.y0);
        EXPECT_EQ(trim.x1, c.trim.x1);
        EXPECT_EQ(trim.y1, c.trim.y1);
        EXPECT_EQ(pdf_dict_get(loaded.ctx, page, PDF_NAME(BleedBox)) != nullptr, c.bleedKept);
        EXPECT_EQ(pdf_dict_get(loaded.ctx, page, PDF_NAME(CropBox)) != nullptr, c.cropKept);
        EXPECT_EQ(pdf_dict_get(loaded.ctx, page, PDF_NAME(ArtBox)) != nullptr, c.artKept);
        pdf_drop_obj(loaded.ctx, page);
    }
}

// Links print nothing and stay, as do printer's marks, hidden annotations and those outside the
// bleed box; the others that would print go, counted by kind, and a pop-up goes with its parent.
TEST(PdfX4Conversion, AnnotationsThePartAllowsStayTheOthersAreCounted)
{
    struct Case {
        int object;
        const char* what;
        bool kept;
    };
    // The bleed box is [20 20 592 772]. Object 8 ends at 15 and lies wholly outside it, while
    // object 9 runs from 10 to 40 and reaches in, so it goes. In /F, 4 is the print flag and 2 the
    // hidden flag: hiding saves object 7, but merely lacking the print flag does not save object
    // 12.
    const Case cases[] = {
        {4, "a link inside", true},
        {5, "a printing note inside", false},
        {6, "its pop-up", false},
        {7, "a hidden square that does not print", true},
        {8, "a printing square outside the bleed box", true},
        {9, "a printing square across the bleed box", false},
        {10, "a widget", false},
        {11, "a printer's mark", true},
        {12, "a note without the print flag, still shown", false},
    };
    LoadedPdf loaded({kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /BleedBox [20 20 592 772]"
                      " /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>",
                      "<< /Type /Annot /Subtype /Link /Rect [50 50 90 60] /A << /S /URI /URI (https://example.org) >>"
                      " /AA << /E << /S /JavaScript /JS (1) >> >> >>",
                      "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /F 4 /Popup 6 0 R >>",
                      "<< /Type /Annot /Subtype /Popup /Rect [130 100 230 160] /Parent 5 0 R >>",
                      "<< /Type /Annot /Subtype /Square /Rect [100 200 150 250] /F 2 >>",
                      "<< /Type /Annot /Subtype /Square /Rect [0 0 15 15] /F 4 >>",
                      "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] /F 4 >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] /F 4 >>",
                      "<< /Type /Annot /Subtype /PrinterMark /Rect [300 400 320 420] /F 4 >>",
                      "<< /Type /Annot /Subtype /Text /Rect [100 300 120 320] >>"});
    // The converter is made by hand here, not through convertToPDFX4, because the counts of
    // removed annotations are read from the same converter afterwards.
    VTQPDFPdfX4 pdfx(&loaded.document);
    const std::string profile = cmykProfile();
    pdfx.SetOutputIntent({reinterpret_cast<const unsigned char*>(profile.data()), profile.size()});
    ASSERT_EQ(pdfx.GeneratePDFX4(), VTQPDFPdfX4::Converted);
    fz_context* ctx = loaded.ctx;
    pdf_obj* page = loaded.object(3);
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    // Annotations are recognised by object number, which works as long as the kept ones remain
    // indirect and are not renumbered. An annotation written straight into the array would show up
    // as 0.
    std::set<int> left;
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i)
        left.insert(pdf_to_num(ctx, pdf_array_get(ctx, annots, i)));
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.object) == 1, c.kept) << c.what;
    // A kept link keeps its action, not the additional ones.
    pdf_obj* link = loaded.object(4);
    EXPECT_NE(pdf_dict_get(ctx, link, PDF_NAME(A)), nullptr);
    EXPECT_EQ(pdf_dict_get(ctx, link, PDF_NAME(AA)), nullptr);
    pdf_drop_obj(ctx, link);
    pdf_drop_obj(ctx, page);
    // The two texts are objects 5 and 12, the square is object 9 and the widget object 10. The
    // pop-up, object 6, is removed without being counted, since it goes along with its parent.
    const std::map<std::string, int> expected = {{"Square", 1}, {"Text", 2}, {"Widget", 1}};
    EXPECT_EQ(pdfx.RemovedAnnotations(), expected);

    const std::string out = loaded.folder.file("out.pdf").string();
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const ToolResult check = runTool({"/usr/bin/python3", ORLO_PDFX_CHECK, out});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST(PdfX4Conversion, PrintCopyOfAnInteractiveRGBDocument)
{
    VTQLibrary::GetVTQPDFFont()->InitFont();
    LoadedPdf loaded(printFixture());
    fz_context* ctx = loaded.ctx;
    const std::string before = loaded.folder.file("in.pdf").string();
    // Taken from the source file on disk, for comparison with the text of the saved copy at the
    // end.
    const std::string textBefore = runTool({"pdftotext", before, "-"}).output;
    ASSERT_EQ(convertToPDFX4(&loaded.document, cmykProfile()), VTQPDFPdfX4::Converted);

    // Interactive parts and the outline are gone; every layer shows.
    for (pdf_obj* key : {PDF_NAME(AcroForm), PDF_NAME(AA), PDF_NAME(Outlines)})
        EXPECT_EQ(loaded.catalogEntry(key), nullptr) << pdf_to_name(ctx, key);
    EXPECT_EQ(pdf_dict_gets(ctx, loaded.trailerEntry(PDF_NAME(Root)), "OpenAction"), nullptr);
    EXPECT_EQ(pdf_dict_get(ctx, loaded.catalogEntry(PDF_NAME(Names)), PDF_NAME(JavaScript)), nullptr);
    // The source switched its one layer off, so this entry has to be newly set.
    EXPECT_EQ(nameOf(ctx, pdf_dict_getp(ctx, loaded.catalogEntry(PDF_NAME(OCProperties)), "D/BaseState")), "ON");
    pdf_obj* page = loaded.object(3);
    for (pdf_obj* key : {PDF_NAME(Annots), PDF_NAME(AA), PDF_NAME(Group)})
        EXPECT_EQ(pdf_dict_get(ctx, page, key), nullptr) << pdf_to_name(ctx, key);
    // The inherited media box is written on the page.
    EXPECT_EQ(pdf_to_rect(ctx, pdf_dict_get(ctx, page, PDF_NAME(MediaBox))).x1, 612);
    pdf_drop_obj(ctx, page);

    // The output intent carries the profile as given.
    pdf_obj* intents = loaded.catalogEntry(PDF_NAME(OutputIntents));
    ASSERT_EQ(pdf_array_len(ctx, intents), 1);
    pdf_obj* intent = pdf_array_get(ctx, intents, 0);
    EXPECT_EQ(nameOf(ctx, pdf_dict_get(ctx, intent, PDF_NAME(S))), "GTS_PDFX");
    pdf_obj* profile = pdf_dict_get(ctx, intent, PDF_NAME(DestOutputProfile));
    EXPECT_EQ(pdf_dict_get_int(ctx, profile, PDF_NAME(N)), 4);
    EXPECT_EQ(loaded.streamBytes(profile), cmykProfile());
    EXPECT_FALSE(std::string(pdf_dict_get_text_string(ctx, intent, PDF_NAME(Info))).empty());

    // Images, palette, separation and the sampled shading are in the profile's CMYK.
    const std::string image = loaded.streamBytes(6);
    EXPECT_TRUE(loaded.hasName(6, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK)));
    // Two pixels of four components each, where the RGB source had six bytes.
    ASSERT_EQ(image.size(), 8u);
    expectSample(image, 0, transicc(255, 0, 0));
    // The black pixel is expected as pure black ink, not as the four-ink mixture that a plain
    // profile conversion would normally give, so transicc is no reference for it.
    expectSample(image, 4, {0, 0, 0, 255});
    pdf_obj* indexedImage = loaded.object(7);
    pdf_obj* indexed = pdf_dict_get(ctx, indexedImage, PDF_NAME(ColorSpace));
    EXPECT_EQ(nameOf(ctx, pdf_array_get(ctx, indexed, 1)), "DeviceCMYK");
    // The highest palette index stays 1, because the number of colours is the same. What grows is
    // the palette itself, from two entries of three bytes to two of four.
    EXPECT_EQ(pdf_array_get_int(ctx, indexed, 2), 1);
    pdf_drop_obj(ctx, indexedImage);
    const std::string palette = loaded.streamBytes(18);
    ASSERT_EQ(palette.size(), 8u);
    expectSample(palette, 0, transicc(0, 0, 255));
    expectSample(palette, 4, transicc(255, 255, 0));
    pdf_obj* separation = loaded.object(8);
    EXPECT_EQ(nameOf(ctx, pdf_array_get(ctx, separation, 2)), "DeviceCMYK");
    pdf_drop_obj(ctx, separation);
    // A tint transform that is no sampled function keeps its RGB alternate with it.
    pdf_obj* other = loaded.object(20);
    EXPECT_EQ(nameOf(ctx, pdf_array_get(ctx, other, 2)), "DeviceRGB");
    pdf_drop_obj(ctx, other);
    const std::string tint = loaded.streamBytes(19);
    // The function keeps its two samples, white at tint 0 and green at tint 1, each now with four
    // outputs. The alternate space and these outputs have to change together, or the component
    // counts would no longer agree.
    ASSERT_EQ(tint.size(), 8u);
    expectSample(tint, 0, transicc(255, 255, 255));
    expectSample(tint, 4, transicc(0, 255, 0));
    EXPECT_TRUE(loaded.hasName(14, PDF_NAME(ColorSpace), PDF_NAME(DeviceCMYK)));
    pdf_obj* sh1 = loaded.object(14);
    pdf_obj* parts = pdf_dict_getp(ctx, sh1, "Function/Functions");
    ASSERT_EQ(pdf_array_len(ctx, parts), 2);
    for (int i = 0; i < 2; ++i) {
        // Each exponential part of the stitched function has become a table: 256 bytes make 64
        // samples of four one-byte components. The first sample is the colour where the part
        // starts, red for the first part and green for the second.
        const std::string samples = loaded.streamBytes(pdf_array_get(ctx, parts, i));
        ASSERT_EQ(samples.size(), 256u);
        expectSample(samples, 0, i == 0 ? transicc(255, 0, 0) : transicc(0, 255, 0));
    }
    pdf_drop_obj(ctx, sh1);
    // A single exponential function cannot be sampled here: the shading stays RGB throughout
    // rather than giving RGB outputs a CMYK label.
    EXPECT_TRUE(loaded.hasName(15, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB)));

    // The content's own colour is written as CMYK.
    pdf_obj* contents = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, loaded.document.GetDocument(), 0), PDF_NAME(Contents));
    // /Contents may be a single stream or an array of streams; for an array, the first one is
    // read.
    const std::string content = loaded.streamBytes(pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, 0) : contents);
    EXPECT_EQ(content.find(" rg"), std::string::npos) << content;
    const size_t k = content.find(" k\n");
    ASSERT_NE(k, std::string::npos) << content;
    // Goes back from the operator to the start of its line, where the four operands stand. If that
    // is the first line, rfind returns npos and adding 1 wraps it to 0. The text after the
    // operands is not read.
    std::istringstream values(content.substr(content.rfind('\n', k) + 1, k));
    values.imbue(std::locale::classic());
    const std::array<int, 4> red = transicc(255, 0, 0);
    for (int want : red) {
        double v = -1;
        values >> v;
        // Operands run from 0 to 1 and are scaled to bytes here. The reference was cut down to
        // whole numbers, which alone can take off nearly one, so the margin is wider than for
        // samples.
        EXPECT_NEAR(v * 255.0, want, 1.5);
    }

    // Info and the packet identify PDF/X-4.
    VTQPDFPdfX4 check(&loaded.document);
    EXPECT_TRUE(check.IsPDFX4());
    const std::string packet = loaded.streamBytes(loaded.catalogEntry(PDF_NAME(Metadata)));
    EXPECT_NE(packet.find("<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>"), std::string::npos);
    // The closing tag and its newline are 13 bytes long, so nothing may follow them in the packet.
    EXPECT_EQ(packet.rfind("</x:xmpmeta>\n"), packet.size() - 13);

    // The saved copy: sound, every font embedded, the same text, what a preflight looks for.
    const std::string out = loaded.folder.file("out.pdf").string();
    ASSERT_TRUE(loaded.document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const ToolResult check_pdfx = runTool({"/usr/bin/python3", ORLO_PDFX_CHECK, out});
    EXPECT_EQ(check_pdfx.exitCode, 0) << check_pdfx.output;
    const std::string fonts = runTool({"pdffonts", out}).output;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;
    // The text has to come out unchanged although fonts were embedded and the content was
    // rewritten.
    EXPECT_EQ(runTool({"pdftotext", out, "-"}).output, textBefore);
    EXPECT_EQ(runTool({"pdfimages", "-list", out}).output.find(" rgb "), std::string::npos);
}

TEST(PdfX4Conversion, InfoAndPacketAfterConversion)
{
    LoadedPdf loaded({kCatalog, kPages, "<< /Creator (A & B) /Subject () /Producer (Old) /Custom (kept) >>"});
    fz_context* ctx = loaded.ctx;
    pdf_obj* trailer = pdf_trailer(ctx, loaded.document.GetDocument());
    // The Info dictionary is object 3, which nothing refers to until the trailer does. The put
    // takes over the reference from object().
    pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), loaded.object(3));
    ASSERT_EQ(convertToPDFX4(&loaded.document, cmykProfile()), VTQPDFPdfX4::Converted);
    pdf_obj* info = loaded.trailerEntry(PDF_NAME(Info));
    // No title is made up; the producer is this application; the source's creator stays.
    EXPECT_EQ(pdf_dict_get(ctx, info, PDF_NAME(Title)), nullptr);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // tests for a prefix. The version after the name is left open.
    EXPECT_EQ(std::string(pdf_dict_get_text_string(ctx, info, PDF_NAME(Producer))).rfind("OrloPDF ", 0), 0u);
    EXPECT_STREQ(pdf_dict_get_text_string(ctx, info, PDF_NAME(Creator)), "A & B");
    EXPECT_EQ(pdf_dict_get(ctx, info, PDF_NAME(Subject)), nullptr);
    EXPECT_STREQ(pdf_to_text_string(ctx, pdf_dict_gets(ctx, info, "Custom")), "kept");
    const std::string created = pdf_dict_get_text_string(ctx, info, PDF_NAME(CreationDate));
    // Both dates must be the same text, which two separate readings of the clock could not
    // guarantee.
    EXPECT_EQ(created, pdf_dict_get_text_string(ctx, info, PDF_NAME(ModDate)));
    EXPECT_TRUE(pdf_is_array(ctx, loaded.trailerEntry(PDF_NAME(ID))));
    const std::string packet = loaded.streamBytes(loaded.catalogEntry(PDF_NAME(Metadata)));
    EXPECT_EQ(packet.rfind("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n", 0), 0u);
    // The ampersand has to be escaped in the XML packet, while the Info dictionary keeps it as it
    // is.
    EXPECT_NE(packet.find("<xmp:CreatorTool>A &amp; B</xmp:CreatorTool>"), std::string::npos);
    EXPECT_EQ(packet.find("dc:title"), std::string::npos);
    EXPECT_EQ(packet.find("dc:description"), std::string::npos);
    EXPECT_NE(packet.find("<pdf:Trapped>False</pdf:Trapped>"), std::string::npos);
    // Without a creation date of its own the document is created now, like its modification.
    const std::string xmpDate = created.substr(2, 4) + "-" + created.substr(6, 2) + "-" + created.substr(8, 2) + "T";
    EXPECT_NE(packet.find("<xmp:CreateDate>" + xmpDate), std::string::npos) << packet;

    // Another PDF/X version is not PDF/X-4.
    pdf_dict_puts_drop(ctx, info, "GTS_PDFXVersion", pdf_new_text_string(ctx, "PDF/X-1a:2001"));
    // The packet still says PDF/X-4 at this point, so the version in /Info has to be looked at as
    // well.
    EXPECT_FALSE(VTQPDFPdfX4(&loaded.document).IsPDFX4());
}

TEST(PdfX4Conversion, HostileInputsEndWithoutCrash)
{
    std::string manyFunctions, manyAnnots;
    for (int i = 0; i < 5000; ++i) {
        manyFunctions += "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> ";
        manyAnnots += "6 0 R ";
    }
    // In the first document form 5 lists itself as a resource, annotation 6 is its own parent and
    // stands 5000 times in /Annots, and the stitched function has 5000 parts but no bounds. In the
    // second the page tree node is among its own kids, and separation 5 names itself as its tint
    // transform. Recursion without a limit would not end on either.
    const std::vector<std::vector<std::string>> documents = {
        // A form that draws itself, and a shading with thousands of functions.
        {kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /X 5 0 R >>"
         " /Shading << /S 7 0 R >> >> /Annots [" + manyAnnots + "] >>",
         streamObject("", "/X Do /S sh"),
         streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /X 5 0 R >> >>", "/X Do"),
         "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /Parent 6 0 R >>",
         "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 3 /Domain [0 1]"
         " /Functions [" + manyFunctions + "] /Bounds [] /Encode [] >> >>"},
        // A page tree that loops, and a separation whose tint transform is itself.
        {kCatalog, "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace << /C 5 0 R >> >> >>",
         streamObject("", "/C cs 1 scn 0 0 10 10 re f"), "[/Separation /A /DeviceRGB 5 0 R]"},
    };
    // The result codes are dropped on purpose of the test: an error is as good an outcome as
    // success, provided the call returns. The PDF/UA conversion gets a copy loaded anew, so that
    // it meets the original structure and not what the first conversion left.
    for (const auto& objects : documents) {
        LoadedPdf loaded(objects);
        convertToPDFX4(&loaded.document, cmykProfile());
        LoadedPdf again(objects);
        vtq::ua::Config config;
        config.title = U"Hostile";
        vtq::ua::VTQPDFToPDFUA(again.document, config);
    }
}
