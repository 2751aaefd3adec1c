#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

// Small steps that the layer tree and its nodes share.
namespace vtq::layers {

std::wstring fromUtf8(const char* utf8);
std::string toUtf8(const std::wstring& text);
// Position of the first entry of `array` that is the object `num`; -1 when there is none.
int findByNumber(fz_context* ctx, pdf_obj* array, int num);
// The entry of `dict` under `key`, made as an empty dictionary or array when missing.
pdf_obj* ensureDict(fz_context* ctx, pdf_obj* dict, pdf_obj* key);
pdf_obj* ensureArray(fz_context* ctx, pdf_obj* dict, pdf_obj* key);
bool isGroup(fz_context* ctx, pdf_obj* obj);

}  // namespace vtq::layers

namespace vtq::layers {
// The object number that identifies a group or a mark's properties: that of a reference, or of
// the document object a resolved dictionary is; 0 for a direct dictionary.
int objectNumber(fz_context* ctx, pdf_document* doc, pdf_obj* obj);
}  // namespace vtq::layers
