/*
 * Gives the static TPDFPagemind calls plain C names and passes each argument on. Most analyses
 * hand their results out through pointer arguments, and the release functions take such results
 * back, so a caller pairs each analysis with its release.
 */
#include "conversion/nimbrakit_pagemind_c.h"

#include "conversion/tpdf_pagemind.h"

using nimbra::pagemind::TPDFPagemind;

// TPDFPagemind runs each call under the library lock and lets no exception out.

int TPDF_Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return TPDFPagemind::Ocr(path, quads, texts, count);
}

// C has no overloading, so the variant for an image in memory needs a name of its own; length and
// the const cast select the matching Ocr overload.
int TPDF_Ocr0(void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return TPDFPagemind::Ocr(static_cast<const void*>(bytes), length, quads, texts, count);
}

int TPDF_LayoutAnalysis(const char* path, pm_detection** results, int* count)
{
    return TPDFPagemind::LayoutAnalysis(path, results, count);
}

int TPDF_StampDetection(const char* path, pm_detection** results, int* count)
{
    return TPDFPagemind::StampDetection(path, results, count);
}

int TPDF_TableRec(const char* path, pm_table** tables, int* count)
{
    return TPDFPagemind::TableRec(path, tables, count);
}

int TPDF_MagicColor(const char* path, const char* output_path)
{
    return TPDFPagemind::MagicColor(path, output_path);
}

int TPDF_Dewarp(const char* path, pm_dewarp* dewarp, const char* output_path)
{
    return TPDFPagemind::Dewarp(path, dewarp, output_path);
}

void TPDF_OcrRelease(pm_ocr_det* quads, pm_ocr_rec* texts)
{
    TPDFPagemind::OcrRelease(quads, texts);
}

void TPDF_LayoutAnalysisRelease(pm_detection* results)
{
    TPDFPagemind::LayoutAnalysisRelease(results);
}

// The only release here that takes a count, so the caller has to keep the one TPDF_TableRec wrote.
void TPDF_TableRecRelease(pm_table** tables, int count)
{
    TPDFPagemind::TableRecRelease(tables, count);
}

void TPDF_MagicColorRelease(pm_image* image)
{
    TPDFPagemind::MagicColorRelease(image);
}

void TPDF_DewarpRelease(pm_dewarp* dewarp)
{
    TPDFPagemind::DewarpRelease(dewarp);
}
