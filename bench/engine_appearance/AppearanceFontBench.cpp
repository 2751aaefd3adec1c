// Times regenerating 100 Chinese free texts of one page: the first round builds the composite
// font from the installed Chinese face, every later one finds it in the document. Prints the
// figure against its target and the number of composite fonts the document ends with.
//   engine_appearance_font_bench [rounds=20]
#include "BenchPage.h"

#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Uses the steady clock, so a change of the system time during a round can't distort the figure.
double millis(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string chineseFreeText(int i)
{
    // Five notes to a row and 20 rows for 100 notes: i = 37 gives x = 20 + 2 * 115 = 250 and y =
    // 20 + 7 * 38 = 286. The last note ends at 580 by 776, still inside the 600 by 800 page.
    const int x = 20 + (i % 5) * 115, y = 20 + (i / 5) * 38;
    // "中文注释" and the note's number, as UTF-16BE.
    return "<< /Type /Annot /Subtype /FreeText /Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(x + 100) + " " + std::to_string(y + 34) +
           "] /DA (/Helvetica 9 Tf 0 0 1 rg) /Contents <FEFF4E2D6587 6CE8 91CA 0020 003" + std::to_string(i % 10) +
           "> >>";
}

// Walks the whole cross-reference table instead of the page's resources, so a font built twice
// would show as a higher count.
int compositeFonts(fz_context* ctx, pdf_document* doc)
{
    int n = 0;
    // Starts at 1 because object 0 heads the free list and is never a real object.
    for (int i = 1; i < pdf_xref_len(ctx, doc); ++i) {
        pdf_obj* obj = pdf_load_object(ctx, doc, i);
        if (pdf_is_dict(ctx, obj) && pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Type0)))
            ++n;
        // pdf_load_object hands over a reference, so it is dropped here; the Subtype value read
        // from it is only borrowed.
        pdf_drop_obj(ctx, obj);
    }
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so the later rounds are never
    // empty.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    VTQLibrary::VTQInitialize();
    {
        // The inner scope destroys the document before the library is terminated.
        VTQPDFDocument doc;
        if (!bench::makeAnnotatedPage(doc, 100, chineseFreeText)) {
            std::fprintf(stderr, "cannot make the document\n");
            return 1;
        }
        fz_context* ctx = vtq::ctx();
        // The pointers are borrowed from the document and must not be dropped or used after it.
        const std::vector<pdf_obj*> dicts = bench::firstPageAnnotations(doc.GetDocument());
        double first = 0;
        std::vector<double> times;
        int written = 0;
        // Runs rounds + 1 passes. Pass 0 goes to `first` and the others each add one entry to
        // `times`, so the cost of building the font stays out of the median and the worst.
        for (int r = 0; r <= rounds; ++r) {
            // Reset in each pass, so the printed count is that of the last round and not a running
            // total.
            written = 0;
            const auto start = Clock::now();
            for (pdf_obj* dict : dicts) {
                VTQPDFAPEngineFX engine(doc.GetDocument(), dict);
                written += engine.UpdateFreetextAPWithRichText(0);
            }
            (r == 0 ? first : times.emplace_back()) = millis(start);
        }
        std::printf("100 Chinese free texts, one page: first round %.2f ms (builds the font); later rounds median "
                    "%.2f ms, worst %.2f ms over %d rounds (%d written; target <= 300 ms); %d composite fonts in "
                    "the document\n",
                    first, bench::median(times), *std::max_element(times.begin(), times.end()), rounds, written,
                    compositeFonts(ctx, doc.GetDocument()));
    }
    VTQLibrary::VTQTerminate();
    return 0;
}
