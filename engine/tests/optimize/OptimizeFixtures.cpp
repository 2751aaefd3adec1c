/*
 * Builds PDFs and image samples for the optimizer tests and measures files through outside tools.
 * MiniPdf keeps object bodies in a vector indexed by object number and turns them into a file,
 * with offsets and cross-reference table, only when bytes() is called. The render functions run a
 * tool, read the image it leaves in a FixtureFolder into a Raster, and meanDifference compares two
 * of those. Failures come back as an empty value, null or false, so the tests can assert on them.
 * The functions that call MuPDF use the shared engine context, which must be up first.
 */
#include "OptimizeFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "support/FixtureFolder.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orlo::test {

// Three empty slots: 0 is never an object, 1 and 2 are the catalog and the page tree. The first
// add() therefore returns 3.
MiniPdf::MiniPdf() : m_objects(3) {}

std::string deflated(const std::string& data)
{
    fz_context* ctx = vtq::ctx();
    size_t length = 0;
    unsigned char* out = fz_new_deflated_data(ctx, &length, reinterpret_cast<const unsigned char*>(data.data()),
                                              data.size(), FZ_DEFLATE_DEFAULT);
    // Built with an explicit length because compressed data may contain zero bytes. The MuPDF
    // buffer belongs to the caller and is freed on the context that allocated it.
    std::string s(reinterpret_cast<char*>(out), length);
    fz_free(ctx, out);
    return s;
}

int MiniPdf::add(const std::string& body)
{
    m_objects.push_back(body);
    return static_cast<int>(m_objects.size()) - 1;
}

// /Length counts the data alone, without the line break that is added before endstream.
std::string MiniPdf::streamBody(const std::string& dictEntries, const std::string& data)
{
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

int MiniPdf::addStream(const std::string& dictEntries, const std::string& data)
{
    return add(streamBody(dictEntries, data));
}

// Uses two object numbers, the content stream first and the page second, and returns the page's: 3
// and 4 on a fresh MiniPdf, returning 4.
int MiniPdf::addPage(const std::string& content, const std::string& resources, double width, double height,
                     const std::string& extra)
{
    const int contents = addStream("", content);
    std::ostringstream page;
    page << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << width << ' ' << height << "] /Resources "
         << resources << " /Contents " << contents << " 0 R " << extra << " >>";
    const int num = add(page.str());
    m_pages.push_back(num);
    return num;
}

std::string MiniPdf::bytes(const std::string& extraTrailer) const
{
    // Works on a copy, so the defaults filled in below never reach m_objects and more objects can
    // be added after a call.
    std::vector<std::string> objects = m_objects;
    // The catalog is a default that set(1, ...) overrides. The page tree in slot 2 is always
    // rebuilt from m_pages, so a body set there is lost.
    if (objects[1].empty())
        objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    std::ostringstream kids;
    for (int p : m_pages)
        kids << p << " 0 R ";
    objects[2] = "<< /Type /Pages /Kids [" + kids.str() + "] /Count " + std::to_string(m_pages.size()) + " >>";

    // The comment with four bytes above 127 tells other programs that the file is binary.
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets(objects.size(), 0);
    for (size_t i = 1; i < objects.size(); ++i) {
        // A number that was reserved but never filled gets no object here, and a free entry in the
        // table below.
        if (objects[i].empty())
            continue;
        // Taken before the object is appended, so it points to the first digit of its number.
        // Object 1 follows a header of 9 + 6 bytes and gets offset 15.
        offsets[i] = out.size();
        out += std::to_string(i) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
    // Every entry must be exactly 20 bytes, because readers find them by multiplication: 10
    // digits, a space, 5 digits, a space, the letter, a space and a line feed. Offset 15 becomes
    // "0000000015 00000 n ".
    char line[32];
    for (size_t i = 1; i < objects.size(); ++i) {
        if (objects[i].empty())
            std::snprintf(line, sizeof line, "0000000000 65535 f \n");
        else
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[i]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root 1 0 R " + extraTrailer +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::filesystem::path MiniPdf::write(const std::filesystem::path& path, const std::string& extraTrailer) const
{
    // Binary mode keeps line feeds as single bytes; translating them would shift every offset in
    // the table.
    std::ofstream f(path, std::ios::binary);
    const std::string b = bytes(extraTrailer);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return path;
}

std::string photoSamples(int width, int height, int components)
{
    std::string s(static_cast<size_t>(width) * height * components, '\0');
    // The fixed seed and the wrapping 32-bit arithmetic give the same noise in each run.
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                seed = seed * 1103515245u + 12345u;
                // The waves run from 27 to 227 and the noise from -4 to 4. The shifts by c make
                // the components differ, so a colour picture is not accidentally grey.
                const double v = 127 + 100 * std::sin((x + 17 * c) / 23.0) * std::cos((y - 11 * c) / 31.0);
                const int noise = static_cast<int>((seed >> 16) % 9) - 4;
                s[(static_cast<size_t>(y) * width + x) * components + c] =
                    static_cast<char>(std::clamp(static_cast<int>(v) + noise, 0, 255));
            }
    return s;
}

std::string monoSamples(int width, int height)
{
    // Rows are padded to whole bytes: a width of 10 gives (10 + 7) / 8 = 2.
    const size_t stride = (static_cast<size_t>(width) + 7) / 8;
    std::string s(stride * height, '\xff');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Black are 12-pixel bars, one in three, in alternate bands of 40 rows, a 4-row line
            // every 50 rows, and a block right of the middle in the lower half.
            const bool black = ((x / 12) % 3 == 0 && (y / 40) % 2 == 0) || (y % 50 < 4) ||
                               (x > width / 2 && y > height / 2 && x < width * 3 / 4);
            // Clears one bit, the leftmost pixel being the highest: x = 10 is in byte 1 with mask
            // 0x80 >> 2 = 0x20.
            if (black)
                s[y * stride + x / 8] = static_cast<char>(s[y * stride + x / 8] & ~(0x80 >> (x % 8)));
        }
    return s;
}

// Reads binary grey (P5) or RGB (P6) data with 8-bit samples. On false, `out` may already be
// partly filled, so the callers replace it with an empty Raster.
static bool readPnm(const std::string& bytes, Raster& out)
{
    std::istringstream in(bytes);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    if ((magic != "P5" && magic != "P6") || maxval != 255)
        return false;
    // Exactly one whitespace byte separates the header from the samples. Skipping more could
    // swallow samples that happen to look like whitespace.
    in.get();
    out.channels = magic == "P6" ? 3 : 1;
    out.data.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    in.read(reinterpret_cast<char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
    return static_cast<size_t>(in.gcount()) == out.data.size();
}

Raster renderPage(const std::filesystem::path& pdf, int page, int dpi, const std::string& password)
{
    Raster r;
    FixtureFolder folder;
    const auto prefix = folder.file("render");
    const std::string p = std::to_string(page);
    // With -singlefile, pdftoppm names its output after the prefix without a page number, hence
    // the fixed render.ppm below.
    std::vector<std::string> argv = {"pdftoppm", "-r", std::to_string(dpi), "-f", p, "-l", p, "-singlefile"};
    if (!password.empty())
        argv.insert(argv.end(), {"-upw", password});
    argv.insert(argv.end(), {pdf.string(), prefix.string()});
    const ToolResult tool = runTool(argv);
    if (tool.exitCode != 0)
        return r;
    if (!readPnm(folder.readFile("render.ppm"), r))
        r = Raster{};
    return r;
}

Raster renderPageWithMutool(const std::filesystem::path& pdf, int page, int dpi)
{
    Raster r;
    FixtureFolder folder;
    const auto file = folder.file("render.ppm");
    const ToolResult tool =
        runTool({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-o", file.string(), pdf.string(), std::to_string(page)});
    if (tool.exitCode != 0 || !readPnm(folder.readFile("render.ppm"), r))
        return Raster{};
    return r;
}

double meanDifference(const Raster& a, const Raster& b)
{
    // Empty rasters also count as fully different. Two failed renders thus cannot pass for equal,
    // and the division below never meets a zero size.
    if (a.width != b.width || a.height != b.height || a.channels != b.channels || a.data.empty())
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.data.size(); ++i)
        sum += std::abs(static_cast<int>(a.data[i]) - static_cast<int>(b.data[i]));
    return sum / static_cast<double>(a.data.size());
}

std::vector<ListedImage> listImages(const std::filesystem::path& pdf)
{
    std::vector<ListedImage> images;
    const ToolResult tool = runTool({"pdfimages", "-list", pdf.string()});
    std::istringstream in(tool.output);
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        // The first two lines are the column titles and a rule.
        if (row++ < 2)
            continue;
        std::istringstream fields(line);
        ListedImage image;
        int num = 0;
        std::string interp;
        // Fields are read in the order of the printed columns; num and interp are read only to get
        // past them. A row in which a numeric column holds something else is left out.
        if (fields >> image.page >> num >> image.type >> image.width >> image.height >> image.color >> image.comp >>
            image.bpc >> image.enc >> interp >> image.object)
            images.push_back(image);
    }
    return images;
}

pdf_document* openDocument(const std::filesystem::path& pdf)
{
    fz_context* ctx = vtq::ctx();
    // fz_try is built on setjmp, so a local changed inside it must be volatile to have a defined
    // value after an error jumps out.
    pdf_document* volatile doc = nullptr;
    fz_try(ctx) {
        doc = pdf_open_document(ctx, pdf.c_str());
    }
    fz_catch(ctx) {
        doc = nullptr;
    }
    return doc;
}

void closeDocument(pdf_document* doc)
{
    // Null is accepted, so the result of a failed openDocument can be passed on.
    if (doc)
        pdf_drop_document(vtq::ctx(), doc);
}

bool saveWithMuPDF(pdf_document* doc, const std::filesystem::path& path)
{
    fz_context* ctx = vtq::ctx();
    volatile bool ok = true;
    fz_try(ctx) {
        // A local copy, because the save takes a pointer to options that may be changed while the
        // shared defaults must not be.
        pdf_write_options options = pdf_default_write_options;
        pdf_save_document(ctx, doc, path.c_str(), &options);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

}  // namespace orlo::test
