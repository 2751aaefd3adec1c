#pragma once

// The engine's entry points for exchanging a document's annotations, form-field values, widget
// records and watermark settings with XFDF and FDF text, in memory and through files.

#include <cstdint>
#include <string>
#include <vector>

class VTQPDFDocument;

enum _VTQ_FDFFormat_TYPE : int {
    VTQ_FDFFORMAT_FDF = 0,
    VTQ_FDFFORMAT_XFDF = 1,
};

// Which annotations an export of annotations writes: the markups (notes, text boxes, shapes,
// text markups, stamps and signatures, ink, attachments, sounds, redaction marks), or those and
// the document's links as well. Links belong to the document: they leave with the markups only
// when all annotations are asked for.
enum VTQExchangeScope : int {
    VTQ_EXCHANGE_MARKUPS = 0,
    VTQ_EXCHANGE_ALL = 1,
};

// The largest XFDF or FDF file an import reads; a larger one is refused before any of it is read.
inline constexpr uint64_t kVTQExchangeFileLimit = uint64_t(128) << 20;

// XFDF, in memory. Exports of whole documents return text the caller frees with delete[] and
// set `length` to its size without the terminating zero; on failure they return null and leave
// `length` as it was. Imports answer whether the group they read was found.
std::string VTQExprotAnnotaitonsToXFDF(VTQPDFDocument* document, int* length, int scope = VTQ_EXCHANGE_MARKUPS);
bool VTQImportAnnotaitonsToXFDF(VTQPDFDocument* document, const char* data, int length, int* added = nullptr);

char* VTQExportCustomWidgetsToXFDF(VTQPDFDocument* document, int* length,
                                   const std::vector<const char*>* names = nullptr);
char* VTQExportWidgetsToXFDF(VTQPDFDocument* document, int* length, const std::wstring& fileName);
char* VTQExportAllToXFDF(VTQPDFDocument* document, int* length);
// One "WatermarkSettings" element per watermark of the document.
char* VTQExportWatermarks(VTQPDFDocument* document, int* length);
// The same text into a file; true when it was written.
bool VTQExportWatermarks(VTQPDFDocument* document, const char* path);
bool VTQImportWidgetsToXFDF(VTQPDFDocument* document, const char* data, int length);
bool VTQImportCustomWidgetsToXFDF(VTQPDFDocument* document, const char* data, int length, const char* fontPath,
                                  const char* fontName);
bool VTQImportCustomWidgets_SignToAnnotaitonToXFDF(VTQPDFDocument* document, const char* data, int length,
                                                   const char* fontPath, const char* fontName);

// The format layer: 1 is XFDF, every other value FDF.
std::string VTQExprotAnnotaitons(VTQPDFDocument* document, int* length, int format,
                                 int scope = VTQ_EXCHANGE_MARKUPS);
bool VTQExprotAnnotaitons(VTQPDFDocument* document, const char* path, const char* workFolder, int format,
                          int scope = VTQ_EXCHANGE_MARKUPS);
// An import adds what the text holds, except an annotation the page has already (same subtype
// and rectangle, and the same name, or the same contents where a name is missing): importing one
// file twice adds nothing the second time, and leaves the annotations it matched as they were.
// Callable on any bytes: text that is not of the format answers false. `added`, when given, is
// raised by the number of annotations the import created.
bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* data, int length, int format, int* added = nullptr);
bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* path, const char* workFolder, int format,
                          int* added = nullptr);

char* VTQExportWidgets(VTQPDFDocument* document, int* length, const std::wstring& fileName, int format);
bool VTQExportWidgets(VTQPDFDocument* document, const char* path, const char* workFolder, const std::wstring& fileName,
                      int format);
bool VTQImportWidgets(VTQPDFDocument* document, const char* data, int length, int format);
bool VTQImportWidgets(VTQPDFDocument* document, const char* path, const char* workFolder, int format);
char* VTQExportCustomWidgets(VTQPDFDocument* document, int* length, const std::vector<const char*>* names, int format);
// Writes the custom widgets' text to `path`; true when it was made and written.
bool VTQExportCustomWidgets(VTQPDFDocument* document, const char* path, const char* workFolder,
                            const std::vector<const char*>* names, int format);
// The two strings go to the chosen import as it takes them: the XFDF import as font file path,
// then font name.
bool VTQImportCustomWidgets(VTQPDFDocument* document, const char* data, int length, const char* first,
                            const char* second, int format);
bool VTQImportCustomWidgets(VTQPDFDocument* document, const char* path, const char* workFolder, const char* fontPath,
                            const char* fontName, int format);
bool VTQImportCustomWidgets_SignToAnnotaiton(VTQPDFDocument* document, const char* data, int length,
                                             const char* first, const char* second, int format);
bool VTQImportCustomWidgets_SignToAnnotaiton(VTQPDFDocument* document, const char* path, const char* workFolder,
                                             const char* fontPath, const char* fontName, int format);
char* VTQExportAll(VTQPDFDocument* document, int* length, int format);
bool VTQExportAll(VTQPDFDocument* document, const char* path, const char* workFolder, int format);

// Files for the exchange: the whole file's bytes (false when it cannot be read, or is larger than
// kVTQExchangeFileLimit, which is found before anything is read), and a write
// that replaces the target only once every byte is on disk (false, the target as it was, when
// any step fails).
bool VTQExchangeReadFile(const char* path, std::string& out);
bool VTQExchangeWriteFile(const char* path, const char* data, size_t length);
