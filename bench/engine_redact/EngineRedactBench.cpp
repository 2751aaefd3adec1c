// Builds a page of 80 lines of 100 characters over a 3200 x 3200 RGB image, puts 20 redaction
// marks on it (each over text and image), and times the application with the regeneration of
// the page content. Target: at most 1 s.
//   engine_redact_bench [rounds=3] [work folder]
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void makeFile(const fs::path& path)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = pdf_create_document(ctx);
    // No alpha and no separations, so a pixel takes 3 bytes and the samples about 30.7 MB.
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 3200, 3200, nullptr, 0);
    for (int y = 0; y < pix->h; ++y)
        for (int x = 0; x < pix->w; ++x) {
            // Rows are reached through the stride, and the cast to size_t keeps the product from
            // being computed in int.
            unsigned char* p = pix->samples + (size_t)y * pix->stride + (size_t)x * 3;
            p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = (unsigned char)(x ^ y);
        }
    fz_image* image = fz_new_image_from_pixmap(ctx, pix, nullptr);
    pdf_obj* imageRef = pdf_add_image(ctx, doc, image);
    pdf_obj* font = pdf_add_new_dict(ctx, doc, 4);
    pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
    pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
    pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), "Helvetica");
    pdf_obj* resources = pdf_new_dict(ctx, doc, 2);
    pdf_dict_puts(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), 1), "Im1", imageRef);
    pdf_dict_puts(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1), "F1", font);
    // The matrix stretches the image over the whole page, so every mark hits it. The ' operator
    // moves down before it shows a line, so the baselines run from 771.5 down to 780 - 80 * 8.5 =
    // 100.
    std::string content = "q 612 0 0 792 0 0 cm /Im1 Do Q\nBT /F1 7 Tf 8.5 TL 10 780 Td\n";
    for (int line = 0; line < 80; ++line) {
        content += "(";
        for (int i = 0; i < 100; ++i)
            content += char('a' + (line * 7 + i) % 26);
        content += ") '\n";
    }
    content += "ET\n";
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
    // This creates the page object only; it joins the page tree with the insertion below, where -1
    // means at the end.
    pdf_obj* page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, 612, 792), 0, resources, buffer);
    pdf_insert_page(ctx, doc, -1, page);
    pdf_obj* pageDict = pdf_lookup_page_obj(ctx, doc, 0);
    pdf_obj* annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), 20);
    for (int i = 0; i < 20; ++i) {
        pdf_obj* annot = pdf_add_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put(ctx, annot, PDF_NAME(Subtype), PDF_NAME(Redact));
        // A grid of 4 columns and 5 rows: mark 19 has x = 20 + 3 * 140 = 440 and y = 100 + 4 * 130
        // = 620. Each mark is 90 x 40 points, so none overlap.
        const float x = 20 + (i % 4) * 140, y = 100 + (i / 4) * 130;
        pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), fz_make_rect(x, y, x + 90, y + 40));
        pdf_array_push(ctx, annots, annot);
        // The array holds its own reference, so the local one is given up here.
        pdf_drop_obj(ctx, annot);
    }
    pdf_save_document(ctx, doc, path.c_str(), nullptr);
    // `annots` and `pageDict` are borrowed references and must not be dropped with these.
    pdf_drop_obj(ctx, page);
    fz_drop_buffer(ctx, buffer);
    pdf_drop_obj(ctx, resources);
    pdf_drop_obj(ctx, font);
    pdf_drop_obj(ctx, imageRef);
    fz_drop_image(ctx, image);
    fz_drop_pixmap(ctx, pix);
    pdf_drop_document(ctx, doc);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "engine_redact_bench";
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    const fs::path file = folder / "dense.pdf";
    makeFile(file);
    double worst = 0;
    for (int round = 0; round < rounds; ++round) {
        // The file is loaded afresh each round, because applying the marks changes the document in
        // memory.
        VTQPDFDocument doc;
        if (doc.LoadDocument(file.c_str(), nullptr) != 0)
            return std::fprintf(stderr, "cannot open %s\n", file.c_str()), 1;
        VTQPDFPage page(&doc, 0);
        // Loading and making the page stay outside the measured time.
        const auto start = Clock::now();
        const int result = page.ApplyRedaction();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, ms);
        std::printf("round %d: 20 marks applied in %.1f ms (result %d)\n", round + 1, ms, result);
        // The first result is kept for inspection, and saving comes after the clock has been read.
        if (round == 0)
            doc.SaveAsCopy((folder / "redacted.pdf").c_str(), VTQPDFDocumentSaveFull, 0);
    }
    std::printf("slowest %.1f ms, target 1000 ms: %s\n", worst, worst <= 1000 ? "met" : "missed");
    VTQLibrary::VTQTerminate();
    return 0;
}
