#pragma once

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// One annotation brought into PDF/A-2 shape: kinds the standard forbids are refused, the flags
// made printable and visible, forbidden actions removed, the appearance reduced to its normal
// appearance (a button's as a dictionary of states). Field entries inherited through "Parent"
// are looked up with a guard against loops and very long chains.
class VTQPDFAAnnot {
public:
    VTQPDFAAnnot(pdf_document* document, pdf_obj* annot) : m_document(document), m_annot(annot) {}

    // False when the annotation is to leave the page.
    bool GeneratePDFA2B();

    // The entry `key` of the annotation or of the nearest field above it that has one; null
    // when none has it or the chain loops or runs deeper than kMaxParents.
    static pdf_obj* Inherited(pdf_obj* annot, pdf_obj* key);
    static constexpr int kMaxParents = 64;

private:
    pdf_document* m_document;
    pdf_obj* m_annot;
};
