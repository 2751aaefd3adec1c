#pragma once

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The least of a tagged document that PDF/A level a asks for: mark information saying the
// document is marked, and a structure tree root (an empty one when the document has none; an
// existing tree gets a role map when it lacks one). Elements already in the tree are kept.
class VTQPDFALogicalStructure {
public:
    VTQPDFALogicalStructure(pdf_document* document, pdf_obj* page) : m_document(document), m_page(page) {}

    // Nothing without a catalog.
    void GenerateLogicalStructure();
    void SetPDFMark(pdf_obj* catalog);
    void SetStructTreeRoot(pdf_obj* catalog);

private:
    pdf_document* m_document;
    [[maybe_unused]] pdf_obj* m_page;  // the page whose content was just written
};
