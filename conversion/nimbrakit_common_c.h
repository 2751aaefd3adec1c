#ifndef NIMBRAKIT_COMMON_C_H
#define NIMBRAKIT_COMMON_C_H

/* The conversion library's settings as plain C functions, one for each LibraryManager call.
 * Language lists are arrays of OCR language codes with their count. No function lets an
 * exception out: one that fails that way answers 100 (a page count 0). */

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TPDF_EXPORT __attribute__((visibility("default")))

typedef void (*TPDF_ProgressCallback)(int current, int total);

TPDF_EXPORT void TPDF_Initialize(const char* resource_folder);
TPDF_EXPORT void TPDF_SetLogger(bool enable_info, bool enable_warning);
TPDF_EXPORT void TPDF_SetProgress(TPDF_ProgressCallback callback);
/* 80 without a language list; otherwise 0 or 29. */
TPDF_EXPORT int TPDF_SetPagemindModel(const char* path, const int* languages, int count);
/* Nothing happens without a language list. */
TPDF_EXPORT void TPDF_SetOCRLanguage(const int* languages, int count);
TPDF_EXPORT void TPDF_SetOCRResult(const char* json);
TPDF_EXPORT int TPDF_GetPageCount(const char* path, const char* password);
/* Writes six bytes: "3.2.2" and its NUL. */
TPDF_EXPORT void TPDF_GetVersion(char* buffer);
TPDF_EXPORT void TPDF_Release(void);
TPDF_EXPORT void TPDF_ReleasePagemindModel(void);

#ifdef __cplusplus
}
#endif

#endif
