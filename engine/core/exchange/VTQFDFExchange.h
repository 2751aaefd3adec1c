#pragma once

// The FDF side of the exchange: annotations, form-field values and widget records as PDF objects
// of an FDF document.

#include "core/exchange/VTQXFDFExchange.h"

#include <mupdf/pdf.h>

#include <string>
#include <unordered_map>
#include <vector>

class VTQPDFDocument;
class VTQFDFDocument;

// The state of one FDF export or import: the name generator's seed and the objects copied so
// far, so that a shared object is copied once and a loop ends.
struct VTQFDFContext {
    unsigned int seed = 1;
    std::unordered_map<int, int> copied;  // source object number to its copy's
    // The names given on export to annotations that have none, so that a reply and its parent
    // agree; the document itself is not written to.
    std::unordered_map<pdf_obj*, std::string> given;
    // A fresh annotation name of 32 digits and capital letters.
    std::string nextName();
};

// Copies `value` under `key` into `parent` (appended when `parent` is an array and `key` null):
// dictionaries, arrays and streams at any depth become new indirect objects of `target`; a
// stream keeps its encoded bytes. Into a document, keys named "Page" or "Popup" are left out.
void pdftofdf_add_attributes(VTQFDFContext& context, pdf_document* target, pdf_obj* parent, const char* key,
                             pdf_obj* value);
void fdftopdf_add_attributes(VTQFDFContext& context, pdf_document* target, pdf_obj* parent, const char* key,
                             pdf_obj* value);

// Writes the document's identifiers into the FDF dictionary and names the root a catalog.
int VTQSetCatalog(pdf_document* document, VTQFDFDocument& fdf);

void vtq_pdftofdf_annotaiton(VTQFDFContext& context, VTQPDFDocument* document, VTQFDFDocument& fdf, pdf_obj* dict,
                             int page);
// The new annotation's object number, or 0 when the entry was skipped. An entry the page holds
// already adds nothing: the number is the one there, and `existed` says so.
int vtq_fdftopdf_annotaiton(VTQFDFContext& context, VTQPDFDocument* document, pdf_obj* entry,
                            bool* existed = nullptr);

std::string VTQExportAnnotaitonsToFDF(VTQPDFDocument* document, int* length, int scope = VTQ_EXCHANGE_MARKUPS);
bool VTQImportAnnotaitonsToFDF(VTQPDFDocument* document, const char* data, int length, int* added = nullptr);

char* VTQExportWidgetsToFDF(VTQPDFDocument* document, int* length);
bool VTQImportWidgetsToFDF(VTQPDFDocument* document, const char* data, int length);
char* VTQExportCustomWidgetsToFDF(VTQPDFDocument* document, int* length, const std::vector<const char*>* names);
bool VTQImportCustomWidgetsToFDF(VTQPDFDocument* document, const char* data, int length, const char* fontName,
                                 const char* fontPath);
bool VTQImportCustomWidgets_SignToAnnotaitonToFDF(VTQPDFDocument* document, const char* data, int length,
                                                  const char* fontName, const char* fontPath);
char* VTQExportAllToFDF(VTQPDFDocument* document, int* length);

// The whole file (empty when it cannot be read), and a write that replaces the file only once
// every byte is on disk.
std::vector<char> ReadDataFromFile(const char* path);
bool WriteDataToFile(const char* path, const char* data, int length);
