/*
 * Builds small PDFs in a fixture folder, loads them through VTQPDFDocument and checks what the
 * analysis and editing calls report about single pages and whole documents. Most tests follow one
 * path: MiniPdf or the folder writes a file, LoadDocument opens it, a page is taken by zero-based
 * index, and the answer is compared with values worked out by hand. Edited documents are also
 * saved, checked with qpdf and rendered against a reference. The helpers rely on MiniPdf handing
 * out object numbers in order from 3, with the catalog at 1 and the page tree at 2, so the order
 * of the add calls matters. Font and GPU callbacks and the MuPDF store outlive a single document,
 * so the tests that touch them compare with a baseline or reset them.
 */
#include "OptimizeFixtures.h"

#include "core/analysis/VTQGPUCallback.h"
#include "core/analysis/VTQPDFDescern.h"
#include "core/analysis/VTQPageAnalysis.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/page/VTQPDFPage.h"
#include "support/FixtureFolder.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <array>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// The outer dictionary is left open on purpose: three are opened and two closed, so a caller can
// append further entries such as /XObject and must then add the last ">>".
const std::string kFont = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// Each sample is 0x60, so a test that reads a pixel back knows which value to expect. The data is
// unfiltered, one byte per pixel, which makes an 8 by 8 image exactly 64 bytes.
std::string grayImage(int w, int h)
{
    return MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                                   std::to_string(h) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                               std::string(static_cast<size_t>(w) * h, '\x60'));
}

// A one-page document drawing `content` with Helvetica as /F1, image /Im (object 3) and the
// form /Fm given by `form` (object 4, empty when not needed).
std::filesystem::path pageFile(const FixtureFolder& folder, const std::string& name, const std::string& content,
                               const std::string& form = "q Q")
{
    // The image must be added first and the form second, because the page's resources name them by
    // the fixed numbers 3 and 4.
    MiniPdf pdf;
    pdf.add(grayImage(8, 8));  // 3
    // The form carries its own font resources, so text inside it finds /F1 without the page's
    // dictionary.
    pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + kFont + " >>", form));  // 4
    pdf.addPage(content, kFont + " /XObject << /Im 3 0 R /Fm 4 0 R >> >>");
    return pdf.write(folder.file(name));
}

// Returns VTQIsImagePage for the first page of a file, asking twice so that a cached answer is
// compared with the computed one. A failed load is recorded with EXPECT and does not stop the
// function, so the caller's own comparison still runs. The page is declared after the document and
// is therefore destroyed before it.
int imagePage(const std::filesystem::path& file)
{
    VTQPDFDocument document;
    EXPECT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFPage page(&document, 0);
    const int first = VTQIsImagePage(page);
    EXPECT_EQ(VTQIsImagePage(page), first);  // served from the cache
    return first;
}

std::string lines(int count, float y0)
{
    // TL sets a leading of 14 and the ' operator moves down one line before it shows its text. The
    // first line thus sits 14 below y0: lines(20, 700) puts baselines from 686 down to 420.
    std::string s = "BT /F1 12 Tf 72 " + orlo::test::decimalText(y0) + " Td 14 TL\n";
    for (int i = 0; i < count; ++i)
        s += "(A line of recognised text on a scanned page) '\n";
    return s + "ET\n";
}

}  // namespace

TEST(PageAnalysis, ImagePageTest)
{
    struct Case {
        const char* name;
        std::string content;
        std::string form;
        int expected;
    };
    // The matrix stretches the unit square of the image over the whole 612 by 792 page.
    const std::string fullImage = "q 612 0 0 792 0 0 cm /Im Do Q\n";
    // Paint order decides the first two cases: the same twenty lines leave an image page when the
    // scan is painted over them, and rule it out when they come after it. Blanks do not count as
    // text, so a 30 by 30 logo is enough for 1, while two visible letters with a drawing give 0. A
    // page without objects gives 0 as well.
    const std::vector<Case> cases = {
        {"ocr below the scan", "3 Tr " + lines(20, 700) + fullImage, "q Q", 1},
        {"ocr above the scan", fullImage + lines(20, 700), "q Q", 0},
        {"blanks and a logo", "BT /F1 12 Tf 72 700 Td (   ) Tj ET q 30 0 0 30 500 700 cm /Im Do Q", "q Q", 1},
        {"a little text and small drawings", "BT /F1 12 Tf 72 700 Td (Hi) Tj ET 10 10 20 20 re f", "q Q", 0},
        {"no objects", "", "q Q", 0},
        {"faint text in a form", "q 612 0 0 792 0 0 cm /Im Do Q /Fm Do", "/GS1 gs " + lines(20, 700), 1},
    };
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faint case needs its graphics state: a fill alpha of 0.05 inside the form.
        std::string form = c.form;
        // Built here rather than with pageFile, since the form's resources need an /ExtGState
        // entry which that helper has no parameter for.
        MiniPdf pdf;
        pdf.add(grayImage(8, 8));  // 3
        pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources " + kFont +
                                        " /ExtGState << /GS1 << /ca 0.05 >> >> >>",
                                    form));  // 4
        pdf.addPage(c.content, kFont + " /XObject << /Im 3 0 R /Fm 4 0 R >> >>");
        // Each case overwrites page.pdf. That works because imagePage has destroyed its document
        // by the time it returns.
        EXPECT_EQ(imagePage(pdf.write(folder.file("page.pdf"))), c.expected);
    }
    // The same faint text at the top level counts.
    const auto top = pageFile(folder, "top.pdf", "/GS1 gs q 612 0 0 792 0 0 cm /Im Do Q " + lines(20, 700));
    EXPECT_EQ(imagePage(top), 0);
}

namespace {

// The entries of the engine's resource store (fonts, pictures and the like kept for a next use).
int storeEntries()
{
    // Has MuPDF print its store into a memory buffer and counts the "store[" markers in that text.
    // Only differences between two calls are meaningful, since other documents in the process may
    // have left entries of their own.
    fz_context* ctx = vtq::ctx();
    std::string listing;
    fz_buffer* buffer = fz_new_buffer(ctx, 1024);
    fz_output* out = fz_new_output_with_buffer(ctx, buffer);
    fz_debug_store(ctx, out);
    // Closing flushes what the output still holds into the buffer, so it has to come before the
    // buffer is read.
    fz_close_output(ctx, out);
    fz_drop_output(ctx, out);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    // The bytes belong to the buffer, so they are copied before it is dropped.
    listing.assign(reinterpret_cast<const char*>(data), size);
    fz_drop_buffer(ctx, buffer);
    int entries = 0;
    for (size_t at = listing.find("store["); at != std::string::npos; at = listing.find("store[", at + 1))
        ++entries;
    return entries;
}

}  // namespace

// Objects built only to look at a page are given back with the fonts and pictures read for them,
// once no page of the document keeps objects; a page that still does keeps them in the store.
TEST(PageAnalysis, ObjectsGivenBackWithTheirResources)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // Both pages draw this same image object, which is why releasing one page must not take away
    // what the other still uses.
    pdf.add(grayImage(64, 64));  // 3
    const std::string resources = kFont + " /XObject << /Im 3 0 R >> >>";
    const std::string content = "q 100 0 0 100 72 600 cm /Im Do Q BT /F1 12 Tf 72 500 Td (Words on the page) Tj ET";
    pdf.addPage(content, resources);
    pdf.addPage(content, resources);
    const std::filesystem::path file = pdf.write(folder.file("two.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    // Taken after loading but before a page is parsed, so the later difference comes from page
    // content alone.
    const int before = storeEntries();
    VTQPDFPage first(&document, 0);
    VTQPDFPage second(&document, 1);
    first.ParseContent();
    second.ParseContent();
    EXPECT_EQ(VTQIsImagePage(first), 0);
    const int read = storeEntries();
    ASSERT_GT(read, before) << "the page's font and picture are kept for a next use";
    // The second page must have built objects at this point. Without them the release of the first
    // page would be the last one, and the store would already shrink at the next check.
    EXPECT_GT(second.CountObjects(), 0);
    first.ReleaseObjectsAndResources();
    EXPECT_EQ(storeEntries(), read) << "the other page's objects still use them";
    EXPECT_FALSE(first.HasBuiltObjects());
    second.ReleaseObjectsAndResources();
    EXPECT_EQ(storeEntries(), before) << "nothing of the document is kept once no page has objects";
    // Built again, they read what they need again.
    EXPECT_EQ(VTQIsImagePage(second), 0);
    EXPECT_GT(second.CountObjects(), 0);
}

// Covers the two ways of counting on a page with a form followed by an image: elements list what
// is inside the form, while the image calls use the index among the page's own objects.
TEST(PageAnalysis, ElementsAndImageSizeAndIndex)
{
    FixtureFolder folder;
    const auto file = pageFile(folder, "form.pdf", "q 1 0 0 1 100 200 cm /Fm Do Q q 10 0 0 10 0 0 cm /Im Do Q",
                               "0 0 10 10 re f 20 20 5 5 re f");
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFPage page(&document, 0);
    // The form holds two rectangles and is moved by (100, 200). Its contents are listed in its
    // place and in page coordinates: the first runs from (100, 200) to (110, 210), the second from
    // (120, 220) to (125, 225). With the image that makes three elements.
    const auto elements = VTQGetPageElement(page);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].type, 2);
    EXPECT_NEAR(elements[0].left, 100, 0.01);
    EXPECT_NEAR(elements[0].bottom, 200, 0.01);
    EXPECT_NEAR(elements[1].right, 125, 0.01);
    EXPECT_NEAR(elements[1].top, 225, 0.01);
    EXPECT_EQ(elements[2].type, 3);
    // 8 × 8 pixels at one byte each are 64 bytes. The document's total is the same, as this is its
    // single page.
    EXPECT_EQ(VTQGetImageSize(page), 64u);
    EXPECT_EQ(VTQGetPageIndex(page), 0);
    EXPECT_GT(VTQGetPageObjNum(page), 0);
    EXPECT_EQ(document.GetImageSize(), 64u);

    // Here the form counts as one object at index 0, so the image is at index 1, although it was
    // element 2 above.
    FPDF_BITMAP bitmap = VTQGetImage(page, 1);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 8);
    EXPECT_EQ(bitmap->buffer[0], 0x60);
    VTQPDFBitmap_Destroy(bitmap);
    EXPECT_EQ(VTQGetImage(page, 0), nullptr);  // a form, not an image
    EXPECT_EQ(VTQExtractImage(page, folder.file("one.png").c_str(), 1), 1);
    EXPECT_EQ(runTool({"pdfimages", "-list", file.string()}).exitCode, 0);
}

TEST(PageAnalysis, GreyFromBgraAndExternFonts)
{
    struct Case {
        uint8_t b, g, r;
        uint8_t grey;
    };
    // Pure red gives 76, in line with the usual weight of 0.299 (0.299 × 255 is about 76.2). Equal
    // channels need not come back unchanged: 128 in all three gives 127, while white stays at 255.
    for (const Case& c : std::vector<Case>{{0, 0, 255, 76}, {255, 255, 255, 255}, {128, 128, 128, 127}}) {
        FPDF_BITMAP in = VTQPDFBitmap_Create(1, 1, VTQPDFBitmap_Argb);
        // The buffer is in the order blue, green, red, alpha. Swapping the first and third byte
        // would turn the red case into blue and change its grey.
        in->buffer[0] = c.b;
        in->buffer[1] = c.g;
        in->buffer[2] = c.r;
        in->buffer[3] = 255;
        FPDF_BITMAP out = RGBAToGrayscale(in);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->format, VTQPDFBitmap_8bpp);
        EXPECT_EQ(out->buffer[0], c.grey);
        VTQPDFBitmap_Destroy(out);
        VTQPDFBitmap_Destroy(in);
    }
    // An input in another format is answered with null instead of a bitmap, so only the input has
    // to be destroyed.
    FPDF_BITMAP rgb = VTQPDFBitmap_Create(1, 1, VTQPDFBitmap_Rgb);
    EXPECT_EQ(RGBAToGrayscale(rgb), nullptr);
    VTQPDFBitmap_Destroy(rgb);

    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_create_document(ctx);
    pdf_obj* nim = pdf_new_dict(ctx, doc, 2);
    // The dictionary takes over the reference to the new name, so only the two dictionaries and
    // the document are dropped at the end.
    pdf_dict_puts_drop(ctx, nim, "EX", pdf_new_name(ctx, "Nim"));
    pdf_obj* plain = pdf_new_dict(ctx, doc, 2);
    // The /EX entry with the name Nim is what makes the answer true; a dictionary without entries
    // gives false.
    EXPECT_TRUE(ContainExternFont(nim));
    EXPECT_FALSE(ContainExternFont(plain));
    pdf_drop_obj(ctx, nim);
    pdf_drop_obj(ctx, plain);
    pdf_drop_document(ctx, doc);
}

namespace {

std::string packet(const std::string& descriptions)
{
    // The descriptions go in as given, so several can follow each other inside one rdf:RDF. The
    // DeclaredStandard cases use this to test what a later description changes.
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
           descriptions + "</rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

const std::string kPdfa = "<rdf:Description rdf:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>"
                          "<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance></rdf:Description>";

// Writes a one-page file whose catalog points to the XMP packet, stored plain or Flate-compressed.
// When `info` is given it becomes an object of its own, referenced from the trailer.
std::filesystem::path withMetadata(const FixtureFolder& folder, const std::string& xmp, bool compress = false,
                                   const std::string& info = {})
{
    MiniPdf pdf;
    pdf.addPage("", "<< >>");
    int metadata = 0;
    if (compress) {
        fz_context* ctx = vtq::ctx();
        size_t size = 0;
        unsigned char* data = fz_new_deflated_data(ctx, &size, reinterpret_cast<const unsigned char*>(xmp.data()),
                                                   xmp.size(), FZ_DEFLATE_DEFAULT);
        // The string copies the compressed bytes, which MuPDF allocated and which are freed right
        // after.
        metadata = pdf.addStream("/Type /Metadata /Subtype /XML /Filter /FlateDecode",
                                 std::string(reinterpret_cast<char*>(data), size));
        fz_free(ctx, data);
    } else {
        metadata = pdf.addStream("/Type /Metadata /Subtype /XML", xmp);
    }
    // The number of the metadata stream is known only once it has been added, so the catalog,
    // object 1, is written again here to refer to it.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Metadata " + std::to_string(metadata) + " 0 R >>");
    std::string trailer;
    if (!info.empty())
        trailer = "/Info " + std::to_string(pdf.add(info)) + " 0 R";
    return pdf.write(folder.file("xmp.pdf"), trailer);
}

}  // namespace

TEST(DocumentAnalysis, DeclaredStandard)
{
    // The first three numbers are expected from GetDocStandardType, the last from
    // VTQPDFDescernPdfa, which reads the same file separately. The two can disagree, as in the "as
    // attributes" case, where the format is 1 but the type is 0.
    struct Case {
        const char* name;
        std::string xmp;
        bool compress;
        std::string info;
        int format, part, level, pdfa;
    };
    const std::string dc = "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'/>";
    // A later description without a standard's namespace sets the format back to 0 but leaves part
    // and level as they were. Conformance is case-sensitive: a small b gives level 0. Values
    // written as attributes are not picked up, so that case keeps format 1 with part 0. For PDF/X
    // the namespace gives format 2, but the part 4 appears only when the Info dictionary names the
    // version too. Compression makes no difference, and text that is not XML leaves everything at
    // 0.
    const std::vector<Case> cases = {
        {"pdf/a-2b", packet(kPdfa), false, "", 1, 2, 2, 5},
        {"then a plain description", packet(kPdfa + dc), false, "", 0, 2, 2, 5},
        {"small b", packet("<rdf:Description xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'><pdfaid:part>2</pdfaid:part>"
                           "<pdfaid:conformance>b</pdfaid:conformance></rdf:Description>"),
         false, "", 1, 2, 0, 0},
        {"as attributes", packet("<rdf:Description xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' pdfaid:part='1'"
                                 " pdfaid:conformance='A'/>"),
         false, "", 1, 0, 0, 0},
        {"pdf/ua", packet("<rdf:Description xmlns:dc='http://purl.org/dc/elements/1.1/'"
                          " xmlns:pdfuaid='http://www.aiim.org/pdfua/ns/id/'><pdfuaid:part>1</pdfuaid:part></rdf:Description>"),
         false, "", 4, 1, 0, 0},
        {"pdf/x-4 without info", packet("<rdf:Description xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/'>"
                                        "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion></rdf:Description>"),
         false, "", 2, 0, 0, 0},
        {"pdf/x-4 with info", packet("<rdf:Description xmlns:pdfxid='http://www.npes.org/pdfx/ns/id/'>"
                                     "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion></rdf:Description>"),
         false, "<< /GTS_PDFXVersion (PDF/X-4) >>", 2, 4, 0, 0},
        {"compressed", packet(kPdfa), true, "", 1, 2, 2, 5},
        {"not xml", "<<<", false, "", 0, 0, 0, 0},
    };
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each document is gone before the next case overwrites
        // xmp.pdf.
        VTQPDFDocument document;
        const auto file = withMetadata(folder, c.xmp, c.compress, c.info);
        ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
        const PDFStandardType type = document.GetDocStandardType();
        EXPECT_EQ(type.format, c.format);
        EXPECT_EQ(type.part, c.part);
        EXPECT_EQ(type.level, c.level);
        EXPECT_EQ(VTQPDFDescernPdfa(document.GetDocument()).GetType(), c.pdfa);
    }
    // A document that was never loaded reports format 0 rather than failing.
    VTQPDFDocument none;
    EXPECT_EQ(none.GetDocStandardType().format, 0);
}

namespace {

// Two pages: three images on the first, one on the second.
std::filesystem::path fourImages(const FixtureFolder& folder)
{
    MiniPdf pdf;
    pdf.add(grayImage(4, 4));  // 3
    const std::string res = "<< /XObject << /Im 3 0 R >> >>";
    // The rectangle between the second and third image checks that images are numbered among
    // themselves: the third image is still 2, although it is the fourth object on the page.
    pdf.addPage("q 10 0 0 10 0 0 cm /Im Do Q q 10 0 0 10 20 0 cm /Im Do Q 0 0 5 5 re f q 10 0 0 10 40 0 cm /Im Do Q",
                res);
    pdf.addPage("q 10 0 0 10 0 0 cm /Im Do Q", res);
    return pdf.write(folder.file("four.pdf"));
}

// The naming callback has no parameter for user data, so its calls are recorded in a global. Tests
// clear it before each run whose calls they compare.
std::vector<std::array<int, 3>> g_calls;

// Receives the zero-based page, the image's position among that page's images and the number of
// images extracted earlier in the same run. The returned name has no extension; the extraction
// adds it, giving p1-0.png for the second page.
std::string nameImage(int page, int onPage, int before)
{
    g_calls.push_back({page, onPage, before});
    return "p" + std::to_string(page) + "-" + std::to_string(onPage);
}

}  // namespace

TEST(DocumentAnalysis, ExtractImages)
{
    FixtureFolder folder;
    const auto file = fourImages(folder);
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    const auto out = folder.path() / "out";
    std::filesystem::create_directory(out);
    // Without a callback the names count from 1 across the whole document, not per page.
    EXPECT_EQ(document.ExtractImage(out.c_str(), nullptr), 4);
    for (const char* name : {"img-0001.png", "img-0002.png", "img-0003.png", "img-0004.png"})
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(out / "img-0005.png"));

    g_calls.clear();
    EXPECT_EQ(document.ExtractImage(out.c_str(), nameImage), 4);
    // The last entry shows the difference between the counters: the second page's image is 0 on
    // its page, with three images before it.
    EXPECT_EQ(g_calls, (std::vector<std::array<int, 3>>{{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {1, 0, 3}}));
    EXPECT_TRUE(std::filesystem::exists(out / "p1-0.png"));

    g_calls.clear();
    // Page 5 does not exist and is skipped without failing the run. The running count starts at 0
    // here, since the three images of the first page are not extracted.
    EXPECT_EQ(document.ExtractImage(out.c_str(), std::vector<int>{5, 1}, nameImage), 1);
    EXPECT_EQ(g_calls, (std::vector<std::array<int, 3>>{{1, 0, 0}}));
    // An empty page list means no pages, not all of them, and a null folder also extracts nothing.
    EXPECT_EQ(document.ExtractImage(out.c_str(), std::vector<int>{}, nullptr), 0);
    EXPECT_EQ(document.ExtractImage(nullptr, nullptr), 0);
}

// An extracted image is what the file holds, as pdfimages -all writes it: a JPEG its own bytes,
// a lossless image (Flate, 1-bit, a stencil mask) a PNG of exactly its pixels, never a JPEG.
TEST(DocumentAnalysis, ExtractedImagesKeepWhatTheFileHolds)
{
    FixtureFolder folder;
    // The JPEG is made by ImageMagick's convert. The test stops if that fails, because the byte
    // comparison further down needs a real file.
    ASSERT_EQ(runTool({"convert", "-size", "24x16", "gradient:#c04020-#2060c0", "-quality", "80",
                       folder.file("photo.jpg").string()})
                  .exitCode,
              0);
    const std::string jpeg = folder.readFile("photo.jpg");
    ASSERT_FALSE(jpeg.empty());
    struct Case {
        const char* name;
        std::string dictionary;
        std::string data;
        const char* extension;
    };
    const auto image = [](int w, int h, const std::string& rest) {
        return "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) + " " +
               rest;
    };
    // The extension is the one both extractors are expected to choose from the image's filter and
    // kind.
    const std::vector<Case> cases = {
        {"JPEG", image(24, 16, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"), jpeg, ".jpg"},
        {"Flate colour", image(20, 10, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"),
         deflated(photoSamples(20, 10, 3)), ".png"},
        {"1-bit grey", image(16, 8, "/ColorSpace /DeviceGray /BitsPerComponent 1"), monoSamples(16, 8), ".png"},
        {"stencil mask", image(16, 8, "/ImageMask true /BitsPerComponent 1"), monoSamples(16, 8), ".png"},
    };
    MiniPdf pdf;
    std::string content, xobjects;
    // Resource names and drawing order both follow the case index, so the n-th extracted image
    // belongs to the n-th case. The pictures stand 110 apart and are 100 wide, so they do not
    // overlap: x is 20, 130, 240 and 350. The blue fill matters to the stencil mask alone, which
    // is painted in the current colour.
    for (size_t i = 0; i < cases.size(); ++i) {
        const int num = pdf.addStream(cases[i].dictionary, cases[i].data);
        xobjects += "/Im" + std::to_string(i) + " " + std::to_string(num) + " 0 R ";
        content +=
            "q 0 0 1 rg 100 0 0 50 " + std::to_string(20 + 110 * i) + " 400 cm /Im" + std::to_string(i) + " Do Q ";
    }
    pdf.addPage(content, "<< /XObject << " + xobjects + ">> >>");
    const auto file = pdf.write(folder.file("kinds.pdf"));

    const auto ours = folder.path() / "ours";
    std::filesystem::create_directory(ours);
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    ASSERT_EQ(document.ExtractImage(ours.c_str(), nullptr), int(cases.size()));
    ASSERT_EQ(runTool({"pdfimages", "-all", file.string(), (folder.path() / "peer").string()}).exitCode, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        char number[24];
        // pdfimages numbers from 000 and our names start at 0001, so case 1 is compared as
        // peer-001.png against img-0002.png. The fixed "img-000" prefix below holds for up to nine
        // cases.
        std::snprintf(number, sizeof number, "%03zu", i);
        const auto peer = folder.path() / (std::string("peer-") + number + c.extension);
        ASSERT_TRUE(std::filesystem::exists(peer)) << "pdfimages writes " << c.extension;
        const auto mine = ours / ("img-000" + std::to_string(i + 1) + c.extension);
        ASSERT_TRUE(std::filesystem::exists(mine));
        if (std::string(c.extension) == ".jpg") {
            // Compared byte by byte, since a JPEG that was decoded and encoded again could look
            // alike and still have lost quality.
            EXPECT_EQ(folder.readFile("ours/" + mine.filename().string()), jpeg);
            continue;
        }
        // Not one pixel differs from the peer's picture.
        const ToolResult compared = runTool({"compare", "-metric", "AE", mine.string(), peer.string(), "null:"});
        // The AE metric prints the number of differing pixels, so a match needs both exit code 0
        // and the output "0".
        EXPECT_EQ(compared.exitCode, 0) << compared.output;
        EXPECT_EQ(compared.output, "0") << compared.output;
    }
}

TEST(DocumentAnalysis, ImageDocuments)
{
    FixtureFolder folder;
    struct Case {
        const char* name;
        std::vector<std::string> pages;
        bool expected;
    };
    const std::string scan = "q 612 0 0 792 0 0 cm /Im Do Q";
    // One page that is not a plain scan is enough for false: a small logo drawn before the
    // full-page image already does it. A document without pages has nothing that speaks against it
    // and gives true.
    const std::vector<Case> cases = {
        {"scans", {scan, scan}, true},
        {"a logo first", {"q 30 0 0 30 0 0 cm /Im Do Q " + scan}, false},
        {"text", {"BT /F1 12 Tf 72 700 Td (Text) Tj ET"}, false},
        {"no pages", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniPdf pdf;
        pdf.add(grayImage(8, 8));  // 3
        for (const std::string& content : c.pages)
            pdf.addPage(content, kFont + " /XObject << /Im 3 0 R >> >>");
        VTQPDFDocument document;
        const auto file = pdf.write(folder.file("doc.pdf"));
        ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
        EXPECT_EQ(document.IsImageDoc(), c.expected);
    }
}

TEST(DocumentAnalysis, PageRangesLanguageAndAttachments)
{
    FixtureFolder folder;
    const auto file = folder.makePdf("ten.pdf", 10);
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    // Input is one-based with inclusive ranges and the result is zero-based, so "1-3, 5" becomes
    // 0, 1, 2, 4. A page named twice is returned twice, and an empty string stands for all ten
    // pages.
    EXPECT_EQ(document.GetPageNumbers("1-3, 5"), (std::vector<uint32_t>{0, 1, 2, 4}));
    EXPECT_EQ(document.GetPageNumbers("2,2"), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(document.GetPageNumbers("").size(), 10u);
    // One bad item voids the whole list: "1,,2" gives no pages at all rather than pages 1 and 2.
    // Zero, reversed or open ranges and a page past the tenth are treated the same way.
    for (const char* bad : {"0", "3-2", "11", "1;2", "1-", "-3", "1,,2"})
        EXPECT_TRUE(document.GetPageNumbers(bad).empty()) << bad;

    EXPECT_EQ(document.GetLanguage(), "");
    EXPECT_EQ(document.SetLanguage("en-US"), 1);
    EXPECT_EQ(document.GetLanguage(), "en-US");
    // Bytes outside ASCII must survive the round trip unchanged.
    EXPECT_EQ(document.SetLanguage("zh-\xE4\xB8\xAD"), 1);
    EXPECT_EQ(document.GetLanguage(), "zh-\xE4\xB8\xAD");
    EXPECT_EQ(document.GetAttachmentCount(), 0);

    MiniPdf pdf;
    pdf.addPage("", "<< >>");
    const int data = pdf.addStream("/Type /EmbeddedFile", "x");
    // The second entry has no /EF stream and is still counted, so the count follows the entries of
    // the name tree, not the embedded data.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(a) << /Type /Filespec /F (a)"
               " /EF << /F " + std::to_string(data) + " 0 R >> >> (b) << /Type /Filespec /F (b) >>] >> >> >>");
    VTQPDFDocument attached;
    const auto withFiles = pdf.write(folder.file("files.pdf"));
    ASSERT_EQ(attached.LoadDocument(withFiles.c_str(), nullptr), 0);
    EXPECT_EQ(attached.GetAttachmentCount(), 2);
}

// Form XObjects drawn by the page go, the rest stays; the rewritten page checks out and looks
// as before without the watermark.
TEST(PageAnalysis, UntaggedWatermarksAndRewrittenContent)
{
    FixtureFolder folder;
    const auto file = pageFile(folder, "mark.pdf",
                               "BT /F1 24 Tf 72 700 Td (Kept) Tj ET q 1 0 0 1 100 100 cm /Fm Do Q 0 0 1 rg 10 10 20 20 re f",
                               "0.8 g 0 0 400 400 re f");
    const auto plain = pageFile(folder, "plain.pdf", "BT /F1 24 Tf 72 700 Td (Kept) Tj ET 0 0 1 rg 10 10 20 20 re f");
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    {
        VTQPDFPage page(&document, 0);
        // The page draws a text, the form and a rectangle. Removing the form leaves two objects,
        // which VTQUpdatePageContents then writes back as the page's content before the document
        // is saved.
        EXPECT_TRUE(VTQRemoveUntaggedWatermark(page));
        EXPECT_EQ(page.CountObjects(), 2);
        EXPECT_EQ(VTQUpdatePageContents(page), 1);
    }
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
    // The reference file draws the same text and rectangle and never had the form, so a leftover
    // of the grey 400 by 400 area would raise the difference.
    EXPECT_LT(meanDifference(renderPage(plain, 1, 36), renderPage(saved, 1, 36)), 0.5);
    VTQPDFDocument reread;
    ASSERT_EQ(reread.LoadDocument(saved.c_str(), nullptr), 0);
    VTQPDFPage page(&reread, 0);
    EXPECT_EQ(VTQGetPageElement(page).size(), 2u);
}

TEST(DocumentAnalysis, MergedImageAndMergedPage)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("three.pdf", {"%%MediaBox 0 0 612 792\n0 0 1 rg 0 0 612 792 re f\n",
                                                            "%%MediaBox 0 0 612 792\n0 1 0 rg 0 0 612 792 re f\n",
                                                            "%%MediaBox 0 0 792 612\n1 0 0 rg 0 0 792 612 re f\n"});
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    // The second argument caps the size in bytes. The pages are stacked: the widest gives 792, the
    // heights add up to 792 + 792 + 612 = 2196, and at four bytes per pixel that is 6,956,928. One
    // byte less is refused with null, the exact size is accepted.
    EXPECT_EQ(document.GetMergeImage({0, 1, 2}, 792u * 2196u * 4u - 1u, 1, 0), nullptr);
    VTQBitmap* image = document.GetMergeImage({0, 1, 2}, 792u * 2196u * 4u, 1, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 792);
    EXPECT_EQ(image->height, 2196);
    auto pixel = [&](int x, int y) { return image->buffer + static_cast<ptrdiff_t>(y) * image->stride + 4 * x; };
    // A 612 wide page centred in 792 leaves 90 on each side, so x = 45 is transparent and x = 100
    // lies on the page. Rows 792 to 1583 belong to the second page and those from 1584 on to the
    // third. The channels are blue, green, red, alpha.
    EXPECT_EQ(pixel(45, 100)[3], 0);      // beside the centred portrait page
    EXPECT_EQ(pixel(100, 100)[3], 255);   // on it: blue
    EXPECT_GT(pixel(100, 100)[0], 200);
    EXPECT_GT(pixel(100, 900)[1], 200);   // the second page: green
    EXPECT_GT(pixel(10, 2000)[2], 200);   // the landscape page, full width: red
    VTQPDFBitmap_Destroy(image);

    // The merged page is inserted in front and the three originals stay, hence four pages. Its
    // width is the sum of pages 2 and 0, 792 + 612 = 1404, as they are set side by side.
    document.MergePage({2, 0});
    EXPECT_EQ(document.GetPageCount(), 4);
    VTQPDFPage merged(&document, 0);
    const _VTQ_RECT box = merged.GetBounds();
    EXPECT_NEAR(box.right - box.left, 612 + 792, 1);
    const auto saved = folder.file("merged.pdf");
    ASSERT_TRUE(document.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(saved));
}

// A page scaled into a smaller rectangle shows the same picture at the new size; its links move
// with it.
TEST(PageAnalysis, ScaledIntoARectangle)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.add(grayImage(8, 8));  // 3
    // Combines a clip, a fill that runs past it, text and an image, so that each kind of content
    // has to be scaled for the pictures to match.
    pdf.addPage("q 50 50 400 600 re W n 1 0 0 rg 0 0 612 792 re f Q BT /F1 36 Tf 72 700 Td (Scaled) Tj ET"
                " q 100 0 0 100 300 100 cm /Im Do Q",
                kFont + " /XObject << /Im 3 0 R >> >>", 612, 792, "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 100 100] >>]");
    const auto in = pdf.write(folder.file("big.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    {
        VTQPDFPage page(&document, 0);
        // The target is half the page in both directions. The page object ends with this block,
        // before the document is saved.
        VTQScalePageWithElement(page, {0, 0, 306, 396});
    }
    const auto out = folder.file("small.pdf");
    ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    // Half the page at twice the resolution has the same pixel size: 612 points at 36 and 306
    // points at 72 both give 306 pixels, so the rasters can be compared directly.
    const Raster before = renderPage(in, 1, 36), after = renderPage(out, 1, 72);
    ASSERT_EQ(before.width, after.width);
    EXPECT_LT(meanDifference(before, after), 3.0);
    fz_context* ctx = vtq::ctx();
    pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, document.GetDocument(), 0), PDF_NAME(Annots)), 0);
    const fz_rect r = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    // The link's corner at 100 is halved to 50 together with the page.
    EXPECT_NEAR(r.x1, 50, 0.01);
    EXPECT_NEAR(r.y1, 50, 0.01);
}

TEST(DocumentAnalysis, GpuCallbackIsHeldForTheProcess)
{
    int callback = 0, context = 0;
    VTQPDFDocument::SetGPUCallback({&callback, &context});
    EXPECT_EQ(GPUCallback::GetInstance().callback, &callback);
    EXPECT_EQ(GPUCallback::GetInstance().context, &context);
    // Cleared again because the holder belongs to the process and would otherwise keep pointing to
    // this test's local variables.
    VTQPDFDocument::SetGPUCallback({});
    EXPECT_EQ(GPUCallback::GetInstance().callback, nullptr);
}

// The box of a text laid out in a font of the page, a standard font the page does not have yet,
// or on a page without resources.
TEST(PageAnalysis, TextBoxInAFont)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.addPage("", kFont + " >>");
    const int bare = pdf.addPage("", "<< >>");
    // Rewrites the page without a /Resources entry. It relies on addPage having stored the content
    // stream directly before the page object.
    pdf.set(bare, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(bare - 1) +
                      " 0 R >>");  // no resources of its own
    const auto file = pdf.write(folder.file("text-box.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    // Helvetica's widths of H e l l o: 722 556 222 222 556 thousandths.
    const struct {
        int page;
        float size;
        const char* font;
        std::wstring text;
        float width;
    } cases[] = {
        {0, 12, "Helvetica", L"Hello", 12 * 2.278f},
        {0, 24, "Helvetica", L"Hello", 24 * 2.278f},
        {0, 10, "Helvetica", L"", 0},
        {1, 12, "Helvetica", L"Hello", 12 * 2.278f},
        {0, 10, "Courier", L"abcd", 10 * 4 * 0.6f},
    };
    // Helvetica's widths add up to 2278 thousandths, so "Hello" measures 27.336 at size 12.
    // Courier's glyphs are all 600 wide, which makes "abcd" 24 at size 10. The document is shared
    // by all cases, so a font entered by one is still there for the next.
    for (const auto& c : cases) {
        VTQPDFPage page(&document, c.page);
        const _VTQ_RECT box = VTQGetTextContentRect(page, c.size, c.font, c.text);
        EXPECT_NEAR(box.right - box.left, c.width, 0.05f) << c.font << " " << c.size;
        EXPECT_LE(box.left, box.right);
        EXPECT_LE(box.bottom, box.top);
        if (!c.text.empty()) {
            EXPECT_GT(box.top - box.bottom, c.size * 0.5f) << c.font << " " << c.size;
        }
        fz_context* ctx = vtq::ctx();
        pdf_obj* fonts = pdf_dict_get(ctx, pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Resources)), PDF_NAME(Font));
        // For the bare page this shows that a resource dictionary was created. The lookups pass a
        // missing entry on as null, whose length is 0, so the check would fail and not crash.
        EXPECT_GE(pdf_dict_len(ctx, fonts), 1) << "the font is entered in the page's resources";
    }
    // The document has two pages, so index 5 is out of range; measuring on it gives a box without
    // width.
    VTQPDFPage none(&document, 5);
    const _VTQ_RECT zero = VTQGetTextContentRect(none, 12, "Helvetica", L"Hello");
    EXPECT_EQ(zero.right - zero.left, 0);
}

// A page whose resources come from its page-tree node keeps drawing with them: measuring takes
// the inherited dictionary rather than hiding it behind an empty one.
TEST(PageAnalysis, TextBoxKeepsInheritedResources)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int contents = pdf.addStream("", "BT /F1 24 Tf 72 700 Td (Inherited) Tj ET");
    // The node and its page refer to each other, so the node's number is reserved first and its
    // content is set once the page has a number.
    const int node = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(node) + " 0 R /MediaBox [0 0 612 792] "
                             "/Contents " + std::to_string(contents) + " 0 R >>");
    pdf.set(node, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 /Resources " + kFont + " >> >>");
    // Points the catalog to the new node, since the default tree in object 2 does not contain this
    // page.
    pdf.set(1, "<< /Type /Catalog /Pages " + std::to_string(node) + " 0 R >>");
    const auto in = pdf.write(folder.file("inherited.pdf"));
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    {
        VTQPDFPage first(&document, 0);
        const _VTQ_RECT box = VTQGetTextContentRect(first, 12, "Helvetica", L"Hello");
        EXPECT_NEAR(box.right - box.left, 12 * 2.278f, 0.05f);
        // The page must still have no /Resources of its own. The nearest dictionary replaces the
        // inherited one as a whole, so an empty one here would leave the page's text without /F1.
        EXPECT_FALSE(pdf_dict_get(vtq::ctx(), first.GetPageDict(), PDF_NAME(Resources)));
    }
    const auto out = folder.file("measured.pdf");
    ASSERT_TRUE(document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    const Raster before = renderPage(in, 1, 36);
    ASSERT_GT(before.width, 0);
    EXPECT_LT(meanDifference(before, renderPage(out, 1, 36)), 0.01);
}

TEST(PageAnalysis, FontCallbackParsesItsPage)
{
    FixtureFolder folder;
    const auto file = pageFile(folder, "callback.pdf", "BT /F1 12 Tf 72 700 Td (Hi) Tj ET");
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(file.c_str(), nullptr), 0);
    VTQPDFPage page(&document, 0);
    ASSERT_FALSE(page.IsParsed());
    _VTQ_PAGE_CALLBACK record;
    record.page = &page;
    // The page was created but not parsed, so the object count below proves that the callback
    // built the objects itself.
    EXPECT_EQ(VTQUpdateFontFromCallback(&record), 1);
    EXPECT_TRUE(page.IsParsed());
    EXPECT_EQ(page.CountObjects(), 1);
    EXPECT_EQ(VTQUpdateFontFromCallback(&record), 1);  // already parsed: the objects stay
    EXPECT_EQ(page.CountObjects(), 1);
    EXPECT_EQ(VTQUpdateFontFromCallback(nullptr), 0);
    // A record whose page was not set is refused like a null record. The cast binds the temporary
    // to a reference so that its address can be taken; it lives until the end of the statement.
    EXPECT_EQ(VTQUpdateFontFromCallback(&(const _VTQ_PAGE_CALLBACK&)_VTQ_PAGE_CALLBACK{}), 0);
}

TEST(DocumentAnalysis, DocumentFontCallbackGoesToTheFontMapper)
{
    int host = 0;
    // Any non-null address will do, as the test compares the pointer and does not read through it.
    auto* record = reinterpret_cast<_VTQDOCFONT_CALLBACK*>(&host);
    VTQPDFDocument::SetCallBackFont(record);
    EXPECT_EQ(VTQFontMapper::GetCallBack(), record);
    // Resetting keeps the static holder from pointing to a local variable after the test ends.
    VTQPDFDocument::SetCallBackFont(nullptr);
    EXPECT_EQ(VTQFontMapper::GetCallBack(), nullptr);
}
