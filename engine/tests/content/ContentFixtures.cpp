/*
 * Supplies the rendering, comparison and sample page that the content tests share.
 * makeResourcePage writes a PDF with a fixed set of resources around the caller's content streams,
 * renderPage has pdftoppm turn a page into RGB bytes, and differingShare measures how far two such
 * renderings are apart. A rendering that fails comes back with zero size, which differingShare
 * treats as completely different.
 */
#include "ContentFixtures.h"

#include "PageFixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orlo::test {

// Pages count from 1 here, as pdftoppm does. On failure the size stays 0 x 0, so callers can tell
// by valid().
Rendering renderPage(const FixtureFolder& folder, const std::filesystem::path& pdf, int page, int dpi)
{
    Rendering r;
    // Numbers the output files across calls, so a "before" and an "after" rendering in one folder
    // do not overwrite each other.
    static int counter = 0;
    std::string prefix = folder.file("render" + std::to_string(++counter)).string();
    // With -singlefile no page number is added to the name, so the result is exactly the prefix
    // plus ".ppm".
    ToolResult tool = runTool({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                               std::to_string(page), "-singlefile", pdf.string(), prefix});
    EXPECT_EQ(tool.exitCode, 0) << tool.output;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> r.width >> r.height >> maxValue;
    // One white-space byte separates the header from the pixels. The formatted reads stop in front
    // of it, and without this get() each channel would be shifted by one byte.
    in.get();
    // A missing file leaves the magic empty and ends here too. The size limit keeps a damaged
    // header from asking for a huge buffer.
    if (magic != "P6" || r.width <= 0 || r.height <= 0 || r.width > 10000 || r.height > 10000) {
        r.width = r.height = 0;
        return r;
    }
    // Three bytes a pixel, without row padding: a 200-point page at 36 dpi is 100 x 100 pixels, or
    // 30,000 bytes.
    r.rgb.resize((size_t)r.width * r.height * 3);
    in.read((char*)r.rgb.data(), (std::streamsize)r.rgb.size());
    return r;
}

double differingShare(const Rendering& a, const Rendering& b, int tolerance, int x0, int y0, int x1, int y1)
{
    // Unequal sizes have no pixels to pair up, so they count as fully different and fail any check
    // for a small share.
    if (!a.valid() || a.width != b.width || a.height != b.height)
        return 1.0;
    // A negative right or bottom edge means the edge of the picture. Other values are used as
    // given and must lie inside it.
    if (x1 < 0)
        x1 = a.width;
    if (y1 < 0)
        y1 = a.height;
    long total = 0;
    long differing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t i = ((size_t)y * a.width + x) * 3;
            ++total;
            // A pixel counts once, however many channels differ. The comparison is strict: at a
            // tolerance of 48, a difference of 48 is still equal and 49 is not.
            for (int c = 0; c < 3; ++c)
                if (std::abs((int)a.rgb[i + c] - (int)b.rgb[i + c]) > tolerance) {
                    ++differing;
                    break;
                }
        }
    // A rectangle without pixels gives 0 rather than a division by zero.
    return total ? (double)differing / total : 0.0;
}

std::filesystem::path makeResourcePage(const FixtureFolder& folder, const std::string& name,
                                       const std::vector<std::string>& contents)
{
    // Objects 1 to 14 are fixed; the content streams follow from 15 on.
    std::string kids;
    std::string contentRefs;
    // With two streams this gives "15 0 R 16 0 R ", matching the order in which they are appended
    // at the end.
    for (size_t i = 0; i < contents.size(); ++i)
        contentRefs += std::to_string(15 + i) + " 0 R ";
    std::string widths;
    // 95 widths for codes 32 to 126, odd codes 900 and even ones 400, so "A" (65) is wide and "B"
    // (66) narrow. They differ on purpose from the real Helvetica widths: if a rewrite lost them,
    // the text would visibly move.
    for (int c = 32; c <= 126; ++c)
        widths += (c % 2) ? "900 " : "400 ";
    // The position in this list is the object number that the references use. A new fixed object
    // has to go at the end, and the 15 above must then be raised to match.
    std::vector<std::string> objects = {
        // 1 catalog with the optional-content group switched off
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [11 0 R] /D << /OFF [11 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + contentRefs + "]\n"
        "/Resources << /ColorSpace << /CSsep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0.2 0] /N 1 >>]\n"
        " /CSdn [/DeviceN [/Cyan /Spot] /DeviceCMYK 10 0 R]\n"
        " /CSidx [/Indexed /DeviceRGB 2 <FF000000FF000000FF>]\n"
        " /CSicc [/ICCBased 4 0 R]\n"
        " /CSlab [/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>]\n"
        " /CSpat [/Pattern /DeviceRGB] >>\n"
        " /Pattern << /P1 8 0 R /P2 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 >> /Extend [true true] >> >> /P3 12 0 R >>\n"
        " /Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 0 200] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> >> >>\n"
        " /ExtGState << /GS1 << /Type /ExtGState /ca 0.5 /CA 0.5 >> /GS2 << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 9 0 R >> >> >>\n"
        " /XObject << /Im1 5 0 R /Fm1 6 0 R >>\n"
        " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths [" + widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 13 0 R >> /F2 14 0 R >>\n"
        " /Properties << /L1 11 0 R >> >> >>",
        // 4 an ICC-based space whose profile a reader may reject, with its alternate
        streamObject("/N 3 /Alternate /DeviceRGB", "not a profile"),
        // 5 a 2 x 2 image
        streamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                     "FF000000FF000000FFFFFF00>"),
        // 6 a form that draws a nested form
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 120 120] /Matrix [1 0 0 1 5 5] /Resources << /XObject << /Fm2 7 0 R >> /ExtGState << /G1 << /ca 0.6 >> >> >>",
                     "0 0 1 rg 0 0 50 50 re f /G1 gs 1 0 0 rg 30 30 50 50 re f q 0.5 0 0 0.5 60 0 cm /Fm2 Do Q"),
        // 7 the nested form
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << >>",
                     "0 0.6 0 rg 10 10 80 80 re f 1 1 0 RG 4 w 0 0 m 100 100 l S"),
        // 8 a coloured tiling pattern
        streamObject("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                     "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f"),
        // 9 the soft mask's group: a gradient of grey
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS /DeviceGray >> /Resources << >>",
                     "1 g 0 0 100 200 re f 0.3 g 100 0 100 200 re f"),
        // 10 the DeviceN tint transform: (c, s) -> (c, s, 0, 0)
        streamObject("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 }"),
        // 11 an optional-content group
        "<< /Type /OCG /Name (Hidden) >>",
        // 12 an uncoloured tiling pattern
        streamObject("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                     "0 0 6 6 re f"),
        // 13 the direct font's descriptor
        "<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 /FontBBox [-166 -225 1000 931] /ItalicAngle 0 /Ascent 718 /Descent -207 /CapHeight 718 /StemV 88 >>",
        // 14 a standard font
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };
    for (const std::string& content : contents)
        objects.push_back(streamObject("", content));
    (void)kids;
    return makeRawPdf(folder, name, objects);
}

}  // namespace orlo::test
