#pragma once

#include "standards/ToPDFA1.h"

#include <cstddef>
#include <vector>

// Rewrites a loaded document in place for PDF/E-1 (ISO 24517-1): the PDF/E identification in
// the metadata, an ISO_PDFE1 output intent, no scripts, no embedded files, no usage rights or
// XFA, colours and images after the intent, annotations with a printable normal appearance, and
// every font in use embedded. For one conversion; saving is the caller's.
class VTQPDFE1 {
public:
    explicit VTQPDFE1(pdf_document* document) : m_document(document) {}

    // True only when the document was converted: false without profile bytes, when a picture
    // could not be re-created or a font could not be embedded.
    bool GeneratePDFE(const unsigned char* profile, size_t size);

    void SetDocAction();
    void RemoveEmbeded();
    void StandardizingPDFEAcroform();
    void SetAnnotFont(pdf_obj* page, std::vector<ToPDFA1::FontRange>& fonts);

private:
    bool convertPage(int index, pdf_obj* page, std::vector<ToPDFA1::FontRange>& fonts);

    pdf_document* m_document;
    uint8_t m_colorKind = 25;
};

// Removes JavaScript actions from the dictionary's additional actions (all of /AA when it is
// itself one); its /A stays.
void RemoveJavaScriptAction(pdf_obj* dict);
