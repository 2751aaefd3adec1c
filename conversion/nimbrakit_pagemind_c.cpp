#include "conversion/nimbrakit_pagemind_c.h"

#include "conversion/nimbra_conversion.h"
#include "conversion/tpdf_pagemind.h"

using nimbra::pagemind::TPDFPagemind;

namespace {

// One document-AI call under the library lock; an exception ends it with 100.
template <class F>
int guarded(F&& call)
{
    try {
        std::lock_guard<std::recursive_mutex> lock(nimbra::conversion::library_mutex());
        return call();
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

}  // namespace

int TPDF_Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return guarded([&] { return TPDFPagemind::Ocr(path, quads, texts, count); });
}

int TPDF_Ocr0(void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return guarded([&] { return TPDFPagemind::Ocr(static_cast<const void*>(bytes), length, quads, texts, count); });
}

int TPDF_LayoutAnalysis(const char* path, pm_detection** results, int* count)
{
    return guarded([&] { return TPDFPagemind::LayoutAnalysis(path, results, count); });
}

int TPDF_StampDetection(const char* path, pm_detection** results, int* count)
{
    return guarded([&] { return TPDFPagemind::StampDetection(path, results, count); });
}

int TPDF_TableRec(const char* path, pm_table** tables, int* count)
{
    return guarded([&] { return TPDFPagemind::TableRec(path, tables, count); });
}

int TPDF_MagicColor(const char* path, const char* output_path)
{
    return guarded([&] { return TPDFPagemind::MagicColor(path, output_path); });
}

int TPDF_Dewarp(const char* path, pm_dewarp* dewarp, const char* output_path)
{
    return guarded([&] { return TPDFPagemind::Dewarp(path, dewarp, output_path); });
}

void TPDF_OcrRelease(pm_ocr_det* quads, pm_ocr_rec* texts)
{
    guarded([&] { return TPDFPagemind::OcrRelease(quads, texts), 0; });
}

void TPDF_LayoutAnalysisRelease(pm_detection* results)
{
    guarded([&] { return TPDFPagemind::LayoutAnalysisRelease(results), 0; });
}

void TPDF_TableRecRelease(pm_table** tables, int count)
{
    guarded([&] { return TPDFPagemind::TableRecRelease(tables, count), 0; });
}

void TPDF_MagicColorRelease(pm_image* image)
{
    guarded([&] { return TPDFPagemind::MagicColorRelease(image), 0; });
}

void TPDF_DewarpRelease(pm_dewarp* dewarp)
{
    guarded([&] { return TPDFPagemind::DewarpRelease(dewarp), 0; });
}
