#pragma once

#include <cstdint>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// One annotation brought into PDF/A-2 shape: kinds the standard forbids are refused, forbidden
// actions removed, the flags made printable, visible and fixed in size and rotation, the
// appearance reduced to its normal appearance (a button's as a dictionary of states) and a
// stamp's over-long strings cut out. Works in place on the open document's objects.
class VTQPDFAAnnot {
public:
    VTQPDFAAnnot(pdf_document* document, pdf_obj* annot);

    // False when the annotation is to leave the page.
    bool GeneratePDFA2B();

private:
    pdf_document* m_document;
    pdf_obj* m_annot;
    int32_t m_flags = 0;
    pdf_obj* m_flagsHolder = nullptr;
    pdf_obj* m_fieldType = nullptr;
    int32_t m_fieldFlags = 0;
};

// The field lookups: the value of the entry in `dict` or, when it has none, in the nearest
// "Parent" above it that does; the dictionary it was found in is returned, null when none has
// it, a "Parent" is not a dictionary, or the chain loops or runs deeper than kMaxParents.
constexpr int kMaxParents = 64;
pdf_obj* GetF(pdf_obj* dict, int32_t& value);
pdf_obj* GetFT(pdf_obj* dict, pdf_obj*& value);
pdf_obj* GetFf(pdf_obj* dict, int32_t& value);

// Strings longer than the 32767 bytes PDF/A allows are taken out of a stamp's dictionary (and
// one level into its arrays, dictionaries and streams); AnnotStringDict looks one level only.
void AnnotString(pdf_obj* dict);
void AnnotStringDict(pdf_obj* dict);
