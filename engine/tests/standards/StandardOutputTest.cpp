#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFToStandardPDF.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

using namespace orlo::test;
using namespace standards_test;

namespace {

// One page of text in an unembedded standard face, a grey rule and an RGB picture, with the given
// Info dictionary and the trailer's /ID.
std::string reportFile(const std::string& info)
{
    std::string pdf = pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources 5 0 R >>",
        streamObject("", "BT /F1 14 Tf 20 250 Td (Quarterly figures) Tj ET\n"
                         "0.5 G 20 200 m 250 200 l S\nq 40 0 0 40 20 120 cm /Im1 Do Q\n"),
        "<< /Font << /F1 6 0 R >> /XObject << /Im1 7 0 R >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     std::string("\xC0\x20\x20\x20\x40\xC0", 6)),
        info,
    });
    const std::string root = "/Root 1 0 R";
    pdf.replace(pdf.find(root), root.size(),
                root + " /Info 8 0 R /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>]");
    return pdf;
}

struct Output {
    const char* what;
    PDFStandardType type;
    const char* profile;
    // The identification the packet carries, as pikepdf reads it.
    const char* idKey;
    const char* idValue;
    // Tagged: /MarkInfo and /StructTreeRoot, and no output intent.
    bool structure;
    // The part's own checks: a script and its arguments after the file.
    std::vector<std::string> check;
};

const Output kOutputs[] = {
    {"PDF/A-1b", {1, 1, 2}, "sRGB2014.icc", "pdfaid:part", "1", false, {ORLO_PDFA_CHECK, "1b"}},
    {"PDF/A-2b", {1, 2, 2}, "sRGB2014.icc", "pdfaid:part", "2", false, {ORLO_PDFA_CHECK, "2b"}},
    {"PDF/X-4", {2, 4, 0}, "CoatedFOGRA39.icc", "pdfxid:GTS_PDFXVersion", "PDF/X-4", false, {ORLO_PDFX_CHECK}},
    {"PDF/UA-1", {4, 1, 0}, "sRGB2014.icc", "{http://www.aiim.org/pdfua/ns/id/}part", "1", true, {ORLO_PDFUA_CHECK}},
};

// Converts the file at `source` through the front and writes the result to `out`.
bool convertFile(const std::string& source, const Output& output, const std::string& out,
                 const std::u16string& title = u"")
{
    VTQPDFDocument document;
    if (document.LoadDocument(source.c_str(), nullptr) != 0)
        return false;
    VTQPDFToStandardPDF front(&document);
    if (output.type.format == 4)
        front.SetConfig({reinterpret_cast<const unsigned short*>(title.data()), int32_t(title.size()), 4});
    if (!front.GenerateDocToStandardPDF(output.type, std::string(ORLO_ICC_PROFILE_DIR) + "/" + output.profile))
        return false;
    return document.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveWithoutSecurity, 0);
}

// What pikepdf reads of an output, one line: the header version, the object and cross-reference
// streams, the Info facts, the packet's identification and identifiers, the output intent and
// the structure.
const char* kFacts = R"(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
raw = open(sys.argv[1], 'rb').read()
xmp = pdf.open_metadata()
info = pdf.trailer.get('/Info', pikepdf.Dictionary())
intent = pdf.Root.OutputIntents[0] if '/OutputIntents' in pdf.Root else None
profile = intent is not None and isinstance(intent.get('/DestOutputProfile'), pikepdf.Stream) and \
    len(intent.DestOutputProfile.read_bytes()) > 128
print(raw[:8].decode(), b'/ObjStm' in raw, b'/XRef' in raw, sep='|')
print(str(info.get('/Title', '')), str(info.get('/CreationDate', '')), str(info.get('/Producer', '')), sep='|')
print(xmp.get(sys.argv[2], ''), xmp.get('dc:title', ''), xmp.get('xmp:CreateDate', ''), xmp.get('pdf:Producer', ''),
      xmp.get('xmp:CreatorTool', ''), sep='|')
print(xmp.get('xmpMM:DocumentID', ''), xmp.get('xmpMM:InstanceID', ''), sep='|')
print(profile, '/MarkInfo' in pdf.Root and '/StructTreeRoot' in pdf.Root, sep='|')
)";

std::vector<std::string> factsOf(const std::string& path, const Output& output)
{
    const ToolResult read = runTool({"/usr/bin/python3", "-c", kFacts, path, output.idKey});
    EXPECT_EQ(read.exitCode, 0) << read.output;
    std::vector<std::string> lines;
    std::string line;
    for (char c : read.output) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    lines.resize(5);
    return lines;
}

// A 16 by 16 RGB gradient as a JPEG at `quality`.
std::string rgbJpeg(int quality)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 16), 160});
    jpeg_compress_struct info {};
    jpeg_error_mgr error {};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &pixels[size_t(info.next_scanline) * 16 * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

}  // namespace

// PDF/X-4 turns an RGB photo into CMYK and keeps it a JPEG near the quality it had; a picture
// that was not a JPEG is packed with Flate and a predictor.
TEST(StandardOutput, PrintColoursKeepEachPicturesKind)
{
    FixtureFolder folder;
    const std::string photo = rgbJpeg(60);
    std::string flat;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            flat += {char(x * 16), char(y * 16), char(0xC0)};
    folder.writeFile("in.pdf", pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /XObject << /Im1 5 0 R /Im2 6 0 R >> >> >>",
        streamObject("", "q 80 0 0 80 10 10 cm /Im1 Do Q q 80 0 0 80 100 100 cm /Im2 Do Q\n"),
        streamObject("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                     "/Filter /DCTDecode",
                     photo),
        streamObject("/Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                     flat),
    }));
    const std::string out = folder.file("out.pdf").string();
    ASSERT_TRUE(convertFile(folder.file("in.pdf").string(), kOutputs[2], out));
    const ToolResult read = runTool({"/usr/bin/python3", "-c", R"(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
images = pdf.pages[0].Resources.XObject
for name in ('/Im1', '/Im2'):
    image = images[name]
    print(name, image.ColorSpace, image.get('/Filter'), image.get('/DecodeParms', {}).get('/Predictor'))
)",
                                     out});
    EXPECT_EQ(read.output, "/Im1 /DeviceCMYK /DCTDecode None\n/Im2 /DeviceCMYK /FlateDecode 15\n") << read.output;
    const ToolResult gs = runTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", out});
    EXPECT_EQ(gs.output, "");
    // Both pictures look as they did, as Ghostscript draws them: a CMYK JPEG whose samples a reader
    // takes inverted would come out as a negative.
    const ToolResult looks = runTool({"/usr/bin/python3", "-c", R"(
import io, subprocess, sys
from PIL import Image, ImageStat
def means(path):
    png = subprocess.run(['gs', '-q', '-dNOPAUSE', '-dBATCH', '-dSAFER', '-sDEVICE=png16m', '-r36', '-sOutputFile=-', path],
                         capture_output=True, check=True).stdout
    page = Image.open(io.BytesIO(png)).convert('RGB')
    return [ImageStat.Stat(page.crop(box)).mean for box in ((10, 60, 40, 90), (55, 15, 85, 45))]
for name, before, after in zip(('photo', 'flat'), means(sys.argv[1]), means(sys.argv[2])):
    if max(abs(a - b) for a, b in zip(before, after)) > 24:
        print(name, [round(v) for v in before], [round(v) for v in after])
)",
                                      folder.file("in.pdf").string(), out});
    EXPECT_EQ(looks.exitCode, 0) << looks.output;
    EXPECT_EQ(looks.output, "");
}

// A PDF 1.5 source with object streams, a title and dates: every output keeps the document's
// facts, names this application as its producer, carries its part's identification and output
// intent, and reads cleanly with qpdf and Ghostscript; PDF/A-1 comes out as PDF 1.4 with a
// classic cross-reference table.
TEST(StandardOutput, FactsKeptAndFileShapeOfEachPart)
{
    FixtureFolder folder;
    folder.writeFile("plain.pdf", reportFile("<< /Title (Annual Report) /Author (Ada) /Producer (OldTool 1.0) "
                                             "/CreationDate (D:20190305101500+01'00') >>"));
    const std::string source = folder.file("packed.pdf").string();
    const ToolResult packed = runTool({"qpdf", "--object-streams=generate", "--force-version=1.5",
                                       folder.file("plain.pdf").string(), source});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    ASSERT_NE(folder.readFile("packed.pdf").find("/ObjStm"), std::string::npos);

    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.what);
        const std::string first = folder.file("first.pdf").string();
        const std::string second = folder.file("second.pdf").string();
        ASSERT_TRUE(convertFile(source, output, first, u"Annual Report"));
        ASSERT_TRUE(convertFile(source, output, second, u"Annual Report"));

        const ToolResult qpdf = runTool({"qpdf", "--check", first});
        EXPECT_EQ(qpdf.exitCode, 0) << qpdf.output;
        std::vector<std::string> check = {"/usr/bin/python3", output.check[0], first};
        check.insert(check.end(), output.check.begin() + 1, output.check.end());
        const ToolResult checked = runTool(check);
        EXPECT_EQ(checked.exitCode, 0) << checked.output;
        // Every font is an embedded subset.
        const std::string fonts = runTool({"pdffonts", first}).output;
        EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;
        const ToolResult gs = runTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage", first});
        EXPECT_EQ(gs.exitCode, 0) << gs.output;
        EXPECT_EQ(gs.output, "") << "Ghostscript warned";

        const std::vector<std::string> facts = factsOf(first, output);
        const bool part1 = output.type.format == 1 && output.type.part == 1;
        if (part1) {
            EXPECT_EQ(facts[0], "%PDF-1.4|False|False");
        }
        EXPECT_EQ(facts[1], "Annual Report|D:20190305101500+01'00'|OrloPDF 0.1.0");
        EXPECT_EQ(facts[2], std::string(output.idValue) + "|Annual Report|2019-03-05T10:15:00+01:00|OrloPDF 0.1.0|"
                                                          "OrloPDF 0.1.0");
        // PDF/UA asks for no output intent; the print and archive parts carry theirs.
        EXPECT_EQ(facts[4], output.structure ? "False|True" : "True|False");

        // The document's identifier is the source's; each save is an instance of its own.
        const std::vector<std::string> again = factsOf(second, output);
        const size_t bar = facts[3].find('|');
        ASSERT_NE(bar, std::string::npos) << facts[3];
        EXPECT_EQ(facts[3].substr(0, bar), "uuid:00112233-4455-6677-8899-aabbccddeeff");
        EXPECT_EQ(again[3].substr(0, bar), facts[3].substr(0, bar));
        EXPECT_NE(facts[3].substr(bar), again[3].substr(bar));
    }
}

// A document without a title stays without one in every output but PDF/UA, which takes the
// title it is given.
TEST(StandardOutput, EmptyTitleStaysEmpty)
{
    FixtureFolder folder;
    folder.writeFile("untitled.pdf", reportFile("<< /Author (Ada) >>"));
    const std::string source = folder.file("untitled.pdf").string();
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.what);
        const std::string out = folder.file("out.pdf").string();
        ASSERT_TRUE(convertFile(source, output, out, u"Given Title"));
        const std::vector<std::string> facts = factsOf(out, output);
        const std::string title = output.type.format == 4 ? "Given Title" : "";
        EXPECT_EQ(facts[1].substr(0, facts[1].find('|')), title);
        const std::string xmpTitle = facts[2].substr(facts[2].find('|') + 1);
        EXPECT_EQ(xmpTitle.substr(0, xmpTitle.find('|')), title);
    }
}
