// Redacts every whole-word, case-matched occurrence of a word on one page of a real file and
// saves the document whole, as a user applying a redaction by search would. A judging program,
// not a test: redact-sweep.py drives it over many files and checks the outputs with outside tools.
//   engine_redact_sweep IN OUT PAGE WORD
// Prints one line "mark x0 y0 x1 y1" per marked area, in page space (points, y up), then
// "cropbox x0 y0 x1 y1"; exits 2 when the word is not on the page, 1 on any failure.
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <mupdf/pdf.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int sweep(const char* in, const char* out, int pageIndex, const std::string& word)
{
    VTQPDFDocument doc;
    if (doc.LoadDocument(in, nullptr) != 0)
        return std::fprintf(stderr, "cannot open %s\n", in), 1;
    VTQPDFPage page(&doc, pageIndex);
    page.ParseContent();
    std::vector<_VTQ_RECT> marks;
    {
        VTQPDFTextPage text(&page);
        VTQPDFTextPageFind find;
        const std::u16string pattern(word.begin(), word.end());
        find.FindStart(&text, reinterpret_cast<const unsigned short*>(pattern.c_str()),
                       VTQPDFSearchMatchCase | VTQPDFSearchMatchWholeWord, -1);
        _VTQ_RANGE range;
        while (find.FindNext(&range) && range.length > 0)
            for (const VTQPDFSelection& s : text.GetSelectionsByLineForRange(range))
                marks.push_back(s.rect);
    }
    if (marks.empty())
        return 2;
    fz_context* ctx = vtq::ctx();
    pdf_document* pdoc = doc.GetDocument();
    pdf_obj* pageDict = page.GetPageDict();
    pdf_obj* annots = pdf_dict_get(ctx, pageDict, PDF_NAME(Annots));
    if (!pdf_is_array(ctx, annots))
        annots = pdf_dict_put_array(ctx, pageDict, PDF_NAME(Annots), 1);
    pdf_obj* mark = pdf_add_new_dict(ctx, pdoc, 6);
    pdf_dict_put(ctx, mark, PDF_NAME(Type), PDF_NAME(Annot));
    pdf_dict_put(ctx, mark, PDF_NAME(Subtype), PDF_NAME(Redact));
    fz_rect all = fz_empty_rect;
    pdf_obj* quads = pdf_dict_put_array(ctx, mark, PDF_NAME(QuadPoints), 8 * (int)marks.size());
    for (const _VTQ_RECT& r : marks) {
        for (float v : {r.left, r.top, r.right, r.top, r.left, r.bottom, r.right, r.bottom})
            pdf_array_push_real(ctx, quads, v);
        all = fz_union_rect(all, fz_make_rect(r.left, r.bottom, r.right, r.top));
        std::printf("mark %g %g %g %g\n", r.left, r.bottom, r.right, r.top);
    }
    pdf_dict_put_rect(ctx, mark, PDF_NAME(Rect), all);
    pdf_array_push(ctx, annots, mark);
    pdf_drop_obj(ctx, mark);
    const fz_rect crop = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(CropBox)));
    const fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(MediaBox)));
    const fz_rect box = fz_is_empty_rect(crop) ? media : fz_intersect_rect(crop, media);
    std::printf("cropbox %g %g %g %g\n", box.x0, box.y0, box.x1, box.y1);
    if (page.ApplyRedaction() <= 0)
        return std::fprintf(stderr, "redaction not applied\n"), 1;
    if (!doc.SaveAsCopy(out, VTQPDFDocumentSaveFull, 0))
        return std::fprintf(stderr, "cannot save %s\n", out), 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return std::fprintf(stderr, "usage: %s IN OUT PAGE WORD\n", argv[0]), 1;
    VTQLibrary::VTQInitialize();
    const int result = sweep(argv[1], argv[2], std::atoi(argv[3]), argv[4]);
    VTQLibrary::VTQTerminate();
    return result;
}
