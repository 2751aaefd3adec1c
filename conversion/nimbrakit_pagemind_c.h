#ifndef NIMBRAKIT_PAGEMIND_C_H
#define NIMBRAKIT_PAGEMIND_C_H

/* Document AI on one image as plain C functions, one for each TPDFPagemind call. Each analysis
 * answers an ErrorCode; none lets an exception out (100). A seal-detection result is freed
 * with TPDF_LayoutAnalysisRelease. */

#include "conversion/nimbrakit_common_c.h"
#include "pagemind/Client/include/pagemind_sdk.h"

#ifdef __cplusplus
extern "C" {
#endif

TPDF_EXPORT int TPDF_Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
TPDF_EXPORT int TPDF_Ocr0(void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count);
TPDF_EXPORT int TPDF_LayoutAnalysis(const char* path, pm_detection** results, int* count);
TPDF_EXPORT int TPDF_StampDetection(const char* path, pm_detection** results, int* count);
TPDF_EXPORT int TPDF_TableRec(const char* path, pm_table** tables, int* count);
TPDF_EXPORT int TPDF_MagicColor(const char* path, const char* output_path);
TPDF_EXPORT int TPDF_Dewarp(const char* path, pm_dewarp* dewarp, const char* output_path);
TPDF_EXPORT void TPDF_OcrRelease(pm_ocr_det* quads, pm_ocr_rec* texts);
TPDF_EXPORT void TPDF_LayoutAnalysisRelease(pm_detection* results);
TPDF_EXPORT void TPDF_TableRecRelease(pm_table** tables, int count);
TPDF_EXPORT void TPDF_MagicColorRelease(pm_image* image);
TPDF_EXPORT void TPDF_DewarpRelease(pm_dewarp* dewarp);

#ifdef __cplusplus
}
#endif

#endif
