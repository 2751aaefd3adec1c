/*
 * Builds the PDF pages the object editing tests work on, opens them for editing, and reads images
 * back for comparison. Drawing snippets are joined into one content stream and written as numbered
 * PDF objects; the resulting path is then opened as a document, a parsed page and an edit page,
 * which stay together in one ObjectPage. Saving ends the editing session first. The image helpers
 * go through files in the fixture folder: small Python scripts read and write PNG, and pdftoppm
 * makes the JPEG, so pixels are checked by code independent of the engine.
 */
#include "ObjectFixtures.h"

#include <fstream>
#include <sstream>

namespace orlo::test {

namespace {

// The newlines after "stream" and before "endstream" are not part of /Length, which counts the
// data alone.
std::string stream(const std::string& dict, const std::string& data)
{
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// The ">" ends ASCIIHex data. It is added before the length is taken, so /Length includes it.
std::string hexImage(const std::string& dict, const std::string& hex)
{
    return stream(dict + " /Filter /ASCIIHexDecode", hex + ">");
}

}  // namespace

// Each snippet sits between q and Q so its colour, matrix and clip do not reach the next one, and
// ends in a newline so that joined snippets stay separate tokens. kSnippetCount falls to the
// default and draws nothing.
std::string defaultSnippet(ObjectSnippet snippet)
{
    switch (snippet) {
    case kImage:
        return "q 40 0 0 20 10 150 cm /Im1 Do Q\n";
    case kInline:
        return "q 20 0 0 20 160 60 cm BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID FF000000FF000000FFFFFF00> EI Q\n";
    case kIndexed:
        return "q 20 0 0 20 160 120 cm /Im2 Do Q\n";
    case kStroke:
        return "q 1 0 0 RG 2 w 10 10 m 60 10 l S Q\n";
    case kFill:
        return "q 0 0 1 rg 70 10 30 30 re f Q\n";
    case kCurve:
        return "q 0 1 0 rg 110 10 m 130 50 150 10 170 10 c h f Q\n";
    case kDashed:
        return "q [4 2] 0 d 1 w 10 60 m 90 60 l S Q\n";
    // Both squares run the same way round, so the nonzero rule fills the inner one too, while
    // even-odd would leave a hole. That makes a change of fill rule visible.
    case kRings:
        return "q 0 0 0 rg 10 100 40 40 re 20 110 20 20 re f Q\n";
    case kShading:
        return "q 100 100 50 50 re W n /Sh1 sh Q\n";
    case kForm:
        return "q 1 0 0 1 120 160 cm /Fm1 Do Q\n";
    case kNested:
        return "q 1 0 0 1 60 80 cm /Fm2 Do Q\n";
    // The form's /Matrix doubles its 10 x 10 BBox, so the placements cover (10, 176)-(30, 196) and
    // (70, 176)-(90, 196).
    case kScaledForm:
        return "q 1 0 0 1 10 176 cm /Fm4 Do Q q 1 0 0 1 70 176 cm /Fm4 Do Q\n";
    default:
        return "";
    }
}

std::filesystem::path makeObjectPage(const FixtureFolder& folder, const std::string& name,
                                     const std::map<ObjectSnippet, std::string>& replaced)
{
    std::string content;
    for (int i = 0; i < kSnippetCount; ++i) {
        auto it = replaced.find((ObjectSnippet)i);
        // The lookup asks whether the key is there, not whether its text is empty, so an empty
        // replacement removes a snippet instead of bringing back the default.
        content += it != replaced.end() ? it->second : defaultSnippet((ObjectSnippet)i);
    }
    const std::string fm1 = "0 0.6 0 rg 0 0 40 30 re f 1 1 0 rg 5 5 10 10 re f";
    const std::string fm1Red = "1 0 0 rg 0 0 40 30 re f 1 1 0 rg 5 5 10 10 re f";
    // An object's number is its position here plus one: the first is 1 0 R, the shared resources
    // are 15 0 R and Fm4 is 17 0 R. Add new objects at the end, since one put in the middle shifts
    // every reference after it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 15 0 R /Contents 5 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources 15 0 R /Contents 6 0 R >>",
        stream("", content),
        stream("", "q 1 0 0 1 20 20 cm /Fm1 Do Q q 1 0 0 1 120 120 cm /Fm4 Do Q\n"),
        hexImage("/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                 "FF0000 00FF00 0000FF FFFFFF 000000 FFFF00 00FFFF FF00FF"),
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [100 100 150 100] /Extend [true true] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 40 30]", fm1),
        stream("/Type /XObject /Subtype /Form /BBox [0 0 30 30] /Resources << /XObject << /Fm3 11 0 R >> >>",
               "q 2 0 0 1 0 0 cm /Fm3 Do Q"),
        stream("/Type /XObject /Subtype /Form /BBox [0 0 15 15]", "1 0 1 rg 0 0 10 10 re f"),
        hexImage("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <FF00000000FF>] "
                 "/BitsPerComponent 8",
                 "00010100"),
        "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 40 30]", fm1Red),
        "<< /XObject << /Im1 7 0 R /Im2 12 0 R /Fm1 9 0 R /Fm2 10 0 R /Fm1Red 14 0 R /Fm3Blue 16 0 R /Fm4 17 0 R >> "
        "/Shading << /Sh1 8 0 R >> /ExtGState << /GSHalf 13 0 R >> >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 15 15]", "0 0 1 rg 0 0 10 10 re f"),
        stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 0 0]",
               "1 0.5 0 rg 0 0 10 10 re f 0 0 0 rg 0 0 5 10 re f"),
    };
    folder.writeFile(name, pdfFromObjects(objects));
    return folder.file(name);
}

ObjectPage::~ObjectPage()
{
    // The edit page was built on a raw pointer to the page, and the page on one to the document,
    // so they go in the reverse order of their making.
    edit.reset();
    page.reset();
    doc.reset();
}

bool ObjectPage::save(const std::filesystem::path& path)
{
    edit->EndEdit();
    return doc->SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0);
}

std::unique_ptr<ObjectPage> openObjectPage(const std::filesystem::path& path, int kinds, int pageIndex)
{
    auto result = std::make_unique<ObjectPage>();
    result->doc = std::make_unique<VTQPDFDocument>();
    // A failed load marks the test as failed and names the file, but does not stop this function.
    EXPECT_EQ(result->doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    result->page = std::make_unique<VTQPDFPage>(result->doc.get(), pageIndex);
    result->page->ParseContent();
    result->edit = std::make_unique<VTQPDFEditPage>(result->page.get());
    // A kinds value of -1 has every bit set and so asks for all kinds.
    result->edit->BeginEdit(kinds);
    return result;
}

std::vector<std::string> imageStreams(const std::filesystem::path& pdf)
{
    std::vector<std::string> lines;
    for (const ListedImage& image : listImages(pdf))
        lines.push_back(std::to_string(image.page) + " " + std::to_string(image.object) + " " + image.type + " " +
                        std::to_string(image.width) + " " + std::to_string(image.height));
    return lines;
}

Raster readNetpbm(const std::filesystem::path& file)
{
    Raster raster;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    // Takes just the one whitespace byte that ends the header. Another >> would also skip pixel
    // bytes that happen to look like whitespace.
    in.get();
    // Any other magic gives 0 channels and so an empty raster. A 4 x 2 P6 file gives 4 * 2 * 3 =
    // 24 bytes.
    raster.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    raster.data.resize((size_t)raster.width * raster.height * raster.channels);
    in.read((char*)raster.data.data(), (std::streamsize)raster.data.size());
    return raster;
}

Raster readPng(const FixtureFolder& folder, const std::filesystem::path& file)
{
    // Walks the chunks after the 8-byte signature, each taking its body plus 12 bytes for length,
    // type and CRC. It then inflates the joined IDAT data and undoes each row's filter, using a
    // zero row above the first. Rows are taken as one byte per sample, not interlaced, and palette
    // images have no entry in the channel table. The output is width and height, big-endian, then
    // RGBA.
    static const char* script = R"PY(
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
pos, idat, w, h, depth, ctype = 8, b'', 0, 0, 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
raw, stride, rows, prev = zlib.decompress(idat), w * channels, [], bytearray(w * channels)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
out = bytearray()
for line in rows:
    for x in range(w):
        px = line[x * channels:(x + 1) * channels]
        rgba = {1: lambda p: [p[0]] * 3 + [255], 2: lambda p: [p[0]] * 3 + [p[1]], 3: lambda p: list(p) + [255], 4: list}[channels](px)
        out += bytes(rgba)
open(sys.argv[2], 'wb').write(struct.pack('>II', w, h) + bytes(out))
)PY";
    folder.writeFile("readpng.py", script);
    const std::filesystem::path out = folder.file(file.filename().string() + ".rgba");
    runTool({"python3", folder.file("readpng.py").string(), file.string(), out.string()});
    Raster raster;
    std::ifstream in(out, std::ios::binary);
    unsigned char head[8] = {};
    // Without a full header the raster goes back as it was constructed.
    if (!in.read((char*)head, 8))
        return raster;
    raster.width = (head[0] << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    raster.height = (head[4] << 24) | (head[5] << 16) | (head[6] << 8) | head[7];
    raster.channels = 4;
    raster.data.resize((size_t)raster.width * raster.height * 4);
    in.read((char*)raster.data.data(), (std::streamsize)raster.data.size());
    return raster;
}

std::filesystem::path writePng(const FixtureFolder& folder, const std::string& name, const Raster& rgba)
{
    // Each row gets a leading filter byte of 0, meaning unfiltered, so the pixels must be exactly
    // width * height * 4 bytes, 8 bits a channel.
    static const char* script = R"PY(
import sys, zlib, struct
w, h = int(sys.argv[2]), int(sys.argv[3])
pixels = open(sys.argv[1], 'rb').read()
raw = b''.join(b'\x00' + pixels[y * w * 4:(y + 1) * w * 4] for y in range(h))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
open(sys.argv[4], 'wb').write(png)
)PY";
    folder.writeFile("writepng.py", script);
    // Building the string from a range keeps zero bytes, which a C string would end at.
    folder.writeFile(name + ".raw", std::string(rgba.data.begin(), rgba.data.end()));
    runTool({"python3", folder.file("writepng.py").string(), folder.file(name + ".raw").string(), std::to_string(rgba.width),
             std::to_string(rgba.height), folder.file(name).string()});
    return folder.file(name);
}

std::filesystem::path makeJpeg(const FixtureFolder& folder, const std::string& name)
{
    const std::filesystem::path pdf = folder.makePdfFromPages(
        name + ".pdf", {"%%MediaBox 0 0 32 16\n1 0 0 rg 0 0 16 16 re f 0 0 1 rg 16 0 16 16 re f\n"});
    // At 72 dpi a point is a pixel, so the picture is 32 x 16, red on the left and blue on the
    // right. With -singlefile no page number is added, and pdftoppm appends ".jpg" to the name
    // itself.
    runTool({"pdftoppm", "-jpeg", "-r", "72", "-singlefile", pdf.string(), folder.file(name).string()});
    return folder.file(name + ".jpg");
}

}  // namespace orlo::test
