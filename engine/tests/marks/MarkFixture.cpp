/*
 * Backs the marks' tests: it builds a document from page descriptions, saves or reopens it, and
 * reads results back as settings text, page text, JSON or pixels, mostly through command-line
 * tools. Every save is checked by qpdf and mutool, so a test that calls save or reopen checks the
 * file's structure too.
 */
#include "MarkFixture.h"

#include "core/document/VTQEngineContext.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <mupdf/pdf.h>

namespace orlo::test {

MarkFixture::MarkFixture(const std::vector<std::string>& pages)
{
    doc = openDocument(folder.makePdfFromPages("in.pdf", pages));
}

std::filesystem::path MarkFixture::save(const std::string& name) const
{
    const auto path = folder.file(name);
    // EXPECT and not ASSERT, which GoogleTest allows only in functions returning void.
    EXPECT_TRUE(doc->SaveAsCopy(path.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(path));
    const ToolResult shown = runTool({"mutool", "info", path.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(shown.output.find("error"), std::string::npos) << shown.output;
    return path;
}

void MarkFixture::reopen(const std::string& name)
{
    const auto path = save(name);
    // Assigning destroys the old document, so page objects and raw pointers taken from it must not
    // be used after this.
    doc = openDocument(path);
}

pdf_obj* MarkFixture::page(int index) const { return vtq::marks::PageObject(doc->GetDocument(), index); }

std::string MarkFixture::settingsText(int index, const char* kind) const
{
    fz_context* ctx = vtq::ctx();
    for (const auto& mark : vtq::marks::FindMarks(page(index), kind)) {
        if (!mark.settings)
            continue;
        fz_buffer* buffer = pdf_load_stream(ctx, mark.settings);
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        // Copied before the buffer is dropped, since data points into it.
        std::string text(reinterpret_cast<const char*>(data), length);
        fz_drop_buffer(ctx, buffer);
        return text;
    }
    return {};
}

PixelBox darkBox(const PpmImage& image, int level)
{
    PixelBox box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Colour is packed as 0xRRGGBB. The box starts inverted, so the first dark pixel sets
            // all four sides.
            const uint32_t c = image.at(x, y);
            if (int((c >> 16) & 0xFF) < level && int((c >> 8) & 0xFF) < level && int(c & 0xFF) < level) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    return box;
}

PpmImage renderPage(const FixtureFolder& folder, const std::filesystem::path& pdf, int page)
{
    // Poppler counts pages from 1, and -singlefile writes exactly base.ppm. Rendering the same
    // page number again in one folder overwrites the earlier image.
    const std::string number = std::to_string(page + 1);
    const auto base = folder.file("render-" + number);
    ToolResult r = runTool({"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", pdf.string(),
                            base.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readPpm(base.string() + ".ppm");
}

std::string qpdfJson(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"qpdf", "--json", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

std::string popplerText(const std::filesystem::path& pdf)
{
    ToolResult r = runTool({"pdftotext", pdf.string(), "-"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

}  // namespace orlo::test
