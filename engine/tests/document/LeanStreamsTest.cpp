#include "DocumentTestSupport.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

using namespace orlo::test;

namespace {

// A stream the way features make one: raw bytes, no filter; its number.
// `width` above 0 makes it an 8-bit RGB image of that width.
int addRawStream(VTQPDFDocument& doc, const std::string& bytes, int width = 0)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    volatile int num = 0;
    fz_buffer* buffer = nullptr;
    pdf_obj* parsed = nullptr;
    fz_var(buffer);
    fz_var(parsed);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (width > 0) {
            parsed = pdf_new_dict(ctx, pdf, 6);
            pdf_dict_put(ctx, parsed, PDF_NAME(Type), PDF_NAME(XObject));
            pdf_dict_put(ctx, parsed, PDF_NAME(Subtype), PDF_NAME(Image));
            pdf_dict_put_int(ctx, parsed, PDF_NAME(Width), width);
            pdf_dict_put_int(ctx, parsed, PDF_NAME(Height), static_cast<int64_t>(bytes.size()) / (3 * width));
            pdf_dict_put(ctx, parsed, PDF_NAME(ColorSpace), PDF_NAME(DeviceRGB));
            pdf_dict_put_int(ctx, parsed, PDF_NAME(BitsPerComponent), 8);
        }
        pdf_obj* stream = pdf_add_stream(ctx, pdf, buffer, parsed, 0);
        num = pdf_to_num(ctx, stream);
        // Kept alive by a reference from the catalogue, as a real feature's would be.
        pdf_obj* keep = pdf_dict_gets(ctx, pdf_trailer(ctx, pdf), "Kept");
        if (!keep)
            keep = pdf_dict_puts_dict(ctx, pdf_trailer(ctx, pdf), "Kept", 4);
        pdf_dict_puts_drop(ctx, keep, ("S" + std::to_string(num)).c_str(), stream);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, parsed);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
    return num;
}

std::string shown(const std::filesystem::path& file, int num, const char* what = nullptr)
{
    std::vector<std::string> argv = {"qpdf", "--show-object=" + std::to_string(num)};
    if (what)
        argv.emplace_back(what);
    argv.push_back(file.string());
    return runTool(argv).output;
}

std::string gradient(int width, int height)
{
    std::string pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels += static_cast<char>(x * 255 / width);
            pixels += static_cast<char>(y * 255 / height);
            pixels += static_cast<char>((x + y) & 0xFF);
        }
    return pixels;
}

// Rows drawn from eight rows of noise: each row recurs whole, which Flate finds in the samples as
// they are, while the predictor's differences between unlike rows are noise again.
std::string recurringRows(int width, int height)
{
    uint32_t seed = 12345;
    std::vector<std::string> kinds(8);
    for (auto& row : kinds)
        for (int i = 0; i < width * 3; ++i) {
            seed = seed * 1103515245 + 12345;
            row += static_cast<char>(seed >> 24);
        }
    std::string pixels;
    for (int y = 0; y < height; ++y)
        pixels += kinds[size_t(y * 5 + y / 3) % kinds.size()];
    return pixels;
}

// What the app and the engine make goes out Flate-compressed (images with the PNG predictor
// where it packs them smaller);
// what the file already held keeps its bytes, and a stream too short to gain stays as it is.
TEST(LeanStreamsTest, NewStreamsGoOutCompressedAndOldOnesKeepTheirBytes)
{
    FixtureFolder folder;
    std::string oldContent;
    for (int i = 0; i < 60; ++i)
        oldContent += "BT /F1 12 Tf 72 " + std::to_string(700 - i * 10) + " Td (old line) Tj ET\n";
    const auto source = folder.file("source.pdf");
    writeBytes(source, handMadePdf({{1, "<</Type/Catalog/Pages 2 0 R>>"},
                                    {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                                    {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R>>"},
                                    {4, "<</Length " + std::to_string(oldContent.size()) + ">>\nstream\n" +
                                            oldContent + "\nendstream"}}));
    std::string content;
    for (int i = 0; i < 100; ++i)
        content += "q 1 0 0 1 " + std::to_string(i) + " 20 cm 0 0 m 100 100 l S Q\n";
    const std::string pixels = gradient(40, 30);
    const std::string recurring = recurringRows(40, 60);

    for (const auto type : {VTQPDFDocumentSaveFull, VTQPDFDocumentSaveIncremental}) {
        SCOPED_TRACE(type);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        const int contentNum = addRawStream(doc, content);
        const int imageNum = addRawStream(doc, pixels, 40);
        const int recurringNum = addRawStream(doc, recurring, 40);
        const int tinyNum = addRawStream(doc, "0 0 m 1 1 l S");
        const auto out = folder.file("out.pdf");
        if (type == VTQPDFDocumentSaveIncremental)
            writeBytes(out, readBytes(source));
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), type, 0));
        ASSERT_TRUE(qpdfCheck(out));

        EXPECT_NE(shown(out, contentNum).find("/FlateDecode"), std::string::npos);
        EXPECT_EQ(shown(out, contentNum, "--filtered-stream-data"), content);
        const std::string image = shown(out, imageNum);
        EXPECT_NE(image.find("/FlateDecode"), std::string::npos) << image;
        EXPECT_NE(image.find("/Predictor 15"), std::string::npos) << image;
        EXPECT_TRUE(shown(out, imageNum, "--filtered-stream-data") == pixels);
        const std::string plainImage = shown(out, recurringNum);
        EXPECT_NE(plainImage.find("/FlateDecode"), std::string::npos) << plainImage;
        EXPECT_EQ(plainImage.find("/DecodeParms"), std::string::npos) << plainImage;
        EXPECT_TRUE(shown(out, recurringNum, "--filtered-stream-data") == recurring);
        EXPECT_EQ(shown(out, tinyNum).find("/Filter"), std::string::npos);
        EXPECT_EQ(shown(out, tinyNum, "--filtered-stream-data"), "0 0 m 1 1 l S");
        EXPECT_EQ(shown(out, 4).find("/Filter"), std::string::npos);
        EXPECT_EQ(shown(out, 4, "--raw-stream-data"), oldContent);
    }
}

}  // namespace

namespace {

// Numbers of the objects qpdf finds whose dictionary holds `entry`.
std::vector<int> objectsWith(const std::filesystem::path& file, const std::string& entry)
{
    const ToolResult json = runTool({"qpdf", "--json", "--json-key=qpdf", file.string()});
    std::vector<int> found;
    // Each object is printed as "obj:N 0 R": {...}; a dictionary holding the entry follows it.
    size_t at = 0;
    while ((at = json.output.find("\"obj:", at)) != std::string::npos) {
        const int num = std::atoi(json.output.c_str() + at + 5);
        const size_t next = json.output.find("\"obj:", at + 5);
        if (json.output.substr(at, next - at).find(entry) != std::string::npos)
            found.push_back(num);
        at += 5;
    }
    return found;
}

// The mask made as a raw 40-wide image becomes the grey soft mask of `image`.
void giveMask(VTQPDFDocument& doc, int image, int mask)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    fz_try(ctx) {
        pdf_obj* maskObj = pdf_load_object(ctx, pdf, mask);
        pdf_dict_put(ctx, maskObj, PDF_NAME(ColorSpace), PDF_NAME(DeviceGray));
        pdf_dict_put_int(ctx, maskObj, PDF_NAME(Height), 30);
        pdf_drop_obj(ctx, maskObj);
        pdf_obj* imageObj = pdf_load_object(ctx, pdf, image);
        pdf_dict_put_drop(ctx, imageObj, PDF_NAME(SMask), pdf_new_indirect(ctx, pdf, mask, 0));
        pdf_drop_obj(ctx, imageObj);
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
}

// Nothing refers to stream `num` any more.
void forget(VTQPDFDocument& doc, int num)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = doc.GetDocument();
    fz_try(ctx) {
        pdf_dict_dels(ctx, pdf_dict_gets(ctx, pdf_trailer(ctx, pdf), "Kept"), ("S" + std::to_string(num)).c_str());
    }
    fz_catch(ctx) {
        ADD_FAILURE() << fz_caught_message(ctx);
    }
}

// Two stamps of one picture with its mask, made apart as features make them, go out as one image
// and one mask; a picture that nothing shows any more stays out of the file.
TEST(LeanStreamsTest, EqualPicturesAreStoredOnceAndUnusedOnesLeftOut)
{
    FixtureFolder folder;
    const auto source = folder.makePdf("source.pdf", 1);
    const std::string pixels = gradient(40, 30);
    const std::string alpha(40 * 30, '\x80');
    for (const auto type : {VTQPDFDocumentSaveFull, VTQPDFDocumentSaveIncremental}) {
        SCOPED_TRACE(type);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(source.c_str(), nullptr), 0);
        std::vector<int> images;
        for (int i = 0; i < 2; ++i) {
            const int image = addRawStream(doc, pixels, 40);
            const int mask = addRawStream(doc, alpha, 40);
            giveMask(doc, image, mask);
            images.push_back(image);
        }
        // Replaced before the save: made, then no longer referred to.
        const int orphan = addRawStream(doc, gradient(20, 10), 20);
        forget(doc, orphan);
        const auto out = folder.file("out.pdf");
        if (type == VTQPDFDocumentSaveIncremental)
            writeBytes(out, readBytes(source));
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), type, 0));
        ASSERT_TRUE(qpdfCheck(out));
        EXPECT_EQ(objectsWith(out, "/SMask").size(), 1u);
        EXPECT_EQ(objectsWith(out, "/DeviceGray").size(), 1u);
        EXPECT_EQ(objectsWith(out, "/Image").size(), 2u);  // the picture and its mask
        EXPECT_EQ(runTool({"qpdf", "--show-object=" + std::to_string(orphan), out.string()}).output.find("/Image"),
                  std::string::npos);
    }
}

}  // namespace

namespace {

// Three pages sharing one composite font whose parts are objects of their own: its descendant
// array, widths, Unicode map, descriptor and CID set, and a TrueType program. `sorted` writes the
// dictionaries' keys in alphabetical order, as some programs rewrite a file.
std::string compositeFontPdf(bool sorted = false)
{
    const std::string program(300, 'p');
    const std::string cidSet = "\xff\xff";
    const std::string unicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                "1 beginbfchar <0001> <0041> endbfchar endcmap end end\n";
    std::map<int, std::string> objects = {
        {1, "<</Type/Catalog/Pages 2 0 R>>"},
        {2, "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>"},
        {6, sorted ? "<</BaseFont/AAAAAA+Sans/DescendantFonts 7 0 R/Encoding/Identity-H/Subtype/Type0"
                     "/ToUnicode 8 0 R/Type/Font>>"
                   : "<</Type/Font/Subtype/Type0/BaseFont/AAAAAA+Sans/Encoding/Identity-H/DescendantFonts 7 0 R"
                     "/ToUnicode 8 0 R>>"},
        {7, "[9 0 R]"},
        {8, "<</Length " + std::to_string(unicode.size()) + ">>\nstream\n" + unicode + "\nendstream"},
        {9, sorted ? "<</BaseFont/AAAAAA+Sans/CIDSystemInfo<</Ordering(Identity)/Registry(Adobe)/Supplement 0>>"
                     "/CIDToGIDMap/Identity/FontDescriptor 10 0 R/Subtype/CIDFontType2/Type/Font/W 11 0 R>>"
                   : "<</Type/Font/Subtype/CIDFontType2/BaseFont/AAAAAA+Sans/CIDSystemInfo<</Registry(Adobe)"
                     "/Ordering(Identity)/Supplement 0>>/FontDescriptor 10 0 R/W 11 0 R/CIDToGIDMap/Identity>>"},
        {10, sorted ? "<</Ascent 800/CIDSet 13 0 R/CapHeight 700/Descent -200/Flags 4/FontBBox[0 0 1000 1000]"
                      "/FontFile2 12 0 R/FontName/AAAAAA+Sans/ItalicAngle 0/StemV 80/Type/FontDescriptor>>"
                    : "<</Type/FontDescriptor/FontName/AAAAAA+Sans/Flags 4/FontBBox[0 0 1000 1000]/ItalicAngle 0"
                      "/Ascent 800/Descent -200/CapHeight 700/StemV 80/FontFile2 12 0 R/CIDSet 13 0 R>>"},
        {11, "[1 [612]]"},
        {12, sorted ? "<</Length 300/Length1 300>>\nstream\n" + program + "\nendstream"
                    : "<</Length1 300/Length 300>>\nstream\n" + program + "\nendstream"},
        {13, "<</Length 2>>\nstream\n" + cidSet + "\nendstream"},
    };
    for (int page = 0; page < 3; ++page) {
        const std::string content = "BT /F1 12 Tf 72 700 Td <0001> Tj ET";
        objects[3 + page] = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 6 0 R>>>>"
                            "/Contents " + std::to_string(20 + page) + " 0 R>>";
        objects[20 + page] = "<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream";
    }
    return handMadePdf(objects);
}

// Pages brought in one at a time (as inserting pages from a file does) each copy the font they
// use with all its parts; the file stores the font once, as it was in the source.
TEST(LeanStreamsTest, AFontCopiedWithEachImportedPageIsStoredOnce)
{
    FixtureFolder folder;
    const auto source = folder.file("source.pdf");
    writeBytes(source, compositeFontPdf());
    VTQPDFDocument from;
    ASSERT_EQ(from.LoadDocument(source.c_str(), nullptr), 0);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(folder.makePdf("target.pdf", 1).c_str(), nullptr), 0);
    for (const char* page : {"1", "2", "3"})
        ASSERT_EQ(doc.ImportPages(&from, page, doc.GetPageCount()), 1);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    EXPECT_EQ(runTool({"qpdf", "--show-npages", out.string()}).output, "4\n");
    // A font is the same only when all its parts are.
    for (const char* part : {"\"/Type0\"", "\"/CIDFontType2\"", "\"/Type\": \"/FontDescriptor\"", "\"/Length1\""})
        EXPECT_EQ(objectsWith(out, part).size(), 1u) << part;
}

// The same font in two files, one of them written by a program that orders dictionary keys
// alphabetically (as files rewritten by other tools often are): pages of both in one document
// store the font once, whatever order its dictionaries list their keys in.
TEST(LeanStreamsTest, AFontIsStoredOnceWhateverOrderItsDictionariesListTheirKeysIn)
{
    FixtureFolder folder;
    const auto plain = folder.file("plain.pdf");
    const auto sorted = folder.file("sorted.pdf");
    writeBytes(plain, compositeFontPdf());
    writeBytes(sorted, compositeFontPdf(true));
    VTQPDFDocument first, second;
    ASSERT_EQ(first.LoadDocument(plain.c_str(), nullptr), 0);
    ASSERT_EQ(second.LoadDocument(sorted.c_str(), nullptr), 0);
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(folder.makePdf("target.pdf", 1).c_str(), nullptr), 0);
    ASSERT_EQ(doc.ImportPages(&first, "1", doc.GetPageCount()), 1);
    ASSERT_EQ(doc.ImportPages(&second, "1", doc.GetPageCount()), 1);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    ASSERT_TRUE(qpdfCheck(out));
    EXPECT_EQ(runTool({"qpdf", "--show-npages", out.string()}).output, "3\n");
    for (const char* part : {"\"/Type0\"", "\"/CIDFontType2\"", "\"/Type\": \"/FontDescriptor\"", "\"/Length1\""})
        EXPECT_EQ(objectsWith(out, part).size(), 1u) << part;
}

}  // namespace
