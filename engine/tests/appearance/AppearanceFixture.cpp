/*
 * Builds a one-page PDF from annotation dictionaries, or opens an existing one, and lets tests
 * read appearances as text and renders as pixels. The page is made only once the document has
 * opened, so tests check doc before going on. A lookup runs from the page's /Annots to one
 * annotation, on to its /AP /N and then to the decoded bytes, and it starts afresh on each call,
 * so a regenerated appearance is seen at once. The objects returned are borrowed from the document
 * and must not be dropped by the caller.
 */
#include "AppearanceFixture.h"

#include "../page/PageFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <sstream>

namespace orlo::test {

AppearanceFixture::AppearanceFixture(const std::vector<std::string>& annots, const std::vector<std::string>& extras,
                                     const std::string& mediaBox)
{
    std::string refs;
    for (size_t i = 0; i < annots.size(); ++i)
        refs += std::to_string(4 + i) + " 0 R ";
    // These take numbers 1 to 3. With two annotations, refs is 4 0 R 5 0 R and the first extra is
    // object 6, so adding an annotation to a test shifts every reference to its extras.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Annots [" + refs + "] >>",
    };
    objects.insert(objects.end(), annots.begin(), annots.end());
    objects.insert(objects.end(), extras.begin(), extras.end());
    doc = openDocument(makeRawPdf(folder, "source.pdf", objects));
    if (doc)
        page = std::make_unique<VTQPDFPage>(doc.get(), 0);
}

AppearanceFixture::AppearanceFixture(FromFile, const std::filesystem::path& file)
{
    doc = openDocument(file);
    if (doc)
        page = std::make_unique<VTQPDFPage>(doc.get(), 0);
}

pdf_obj* AppearanceFixture::annot(int index) const
{
    fz_context* ctx = vtq::ctx();
    if (!page || !page->GetPageDict())
        return nullptr;
    return pdf_array_get(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots)), index);
}

VTQPDFAPEngineFX AppearanceFixture::engine(int index) const
{
    return VTQPDFAPEngineFX(doc ? doc->GetDocument() : nullptr, annot(index));
}

pdf_obj* AppearanceFixture::appearance(int index) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* n = pdf_dict_getp(ctx, annot(index), "AP/N");
    // /N can also be a dictionary of several states; that counts as no appearance here.
    return pdf_is_stream(ctx, n) ? n : nullptr;
}

std::string AppearanceFixture::content(int index) const
{
    pdf_obj* n = appearance(index);
    return n ? streamText(n) : std::string();
}

std::string streamText(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    std::string text;
    fz_buffer* buffer = nullptr;
    fz_try(ctx) {
        buffer = pdf_load_stream(ctx, stream);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        // Copied, because the buffer only lends its storage and is dropped below.
        text.assign(reinterpret_cast<const char*>(data), size);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
    }
    return text;
}

std::vector<float> AppearanceFixture::numbers(pdf_obj* dict, const char* key)
{
    fz_context* ctx = vtq::ctx();
    std::vector<float> values;
    pdf_obj* array = pdf_dict_getp(ctx, dict, key);
    for (int i = 0; i < pdf_array_len(ctx, array); ++i)
        values.push_back(pdf_array_get_real(ctx, array, i));
    return values;
}

float AppearanceFixture::number(pdf_obj* dict, const char* path)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* obj = pdf_dict_getp(ctx, dict, path);
    // NaN equals nothing, so a comparison with an absent entry fails, where a 0 could pass
    // unnoticed.
    return pdf_is_number(ctx, obj) ? pdf_to_real(ctx, obj) : NAN;
}

std::filesystem::path AppearanceFixture::save(const std::string& name) const
{
    const auto path = folder.file(name);
    EXPECT_TRUE(doc && doc->SaveAsCopy(path.string().c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(path));
    // No generated appearance holds a number with an exponent.
    fz_context* ctx = vtq::ctx();
    // Needs a fixture that opened, as the page is used directly. Annotations without an appearance
    // give empty text and pass.
    const int count = pdf_array_len(ctx, pdf_dict_get(ctx, page->GetPageDict(), PDF_NAME(Annots)));
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(hasExponent(content(i))) << name << " annotation " << i << ": " << content(i);
    return path;
}

PpmImage AppearanceFixture::render(const std::filesystem::path& file, int dpi) const
{
    return popplerRender(folder, file, dpi);
}

uint32_t pageColor(const PpmImage& image, int x, int y, int height)
{
    // Image rows run downward: y 10 on a page 300 high is row 290.
    return image.at(x, height - y);
}

bool darkNear(const PpmImage& image, int x, int y, int height)
{
    // Looks at nine pixels, since a thin stroke may land one pixel off. White has green 255 and
    // fails; pure red has 0 and passes.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (((pageColor(image, x + dx, y + dy, height) >> 8) & 0xFF) < 100)
                return true;
    return false;
}

bool hasExponent(const std::string& text)
{
    // Starts at 1 and stops two short of the end so that each neighbour exists. Adding to i, not
    // subtracting from the size, avoids wrapping on short text. 1e-05 matches; the operator re
    // does not.
    for (size_t i = 1; i + 2 < text.size(); ++i)
        if ((text[i] == 'e' || text[i] == 'E') && std::isdigit((unsigned char)text[i - 1]) &&
            (text[i + 1] == '-' || text[i + 1] == '+') && std::isdigit((unsigned char)text[i + 2]))
            return true;
    return false;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    // A final line feed adds no empty line: "a\nb\n" gives two.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace orlo::test
