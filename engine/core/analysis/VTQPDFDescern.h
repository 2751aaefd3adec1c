#pragma once

#include <cstdint>

typedef struct pdf_document pdf_document;

// A standard: format 0 plain, 1 PDF/A, 2 PDF/X, 3 PDF/E, 4 PDF/UA, with its part and level
// (for PDF/A the conformance A 1, B 2, U 3).
struct PDFStandardType {
    int32_t format = 0;
    int32_t part = 0;
    int32_t level = 0;
};

// Reads the standard a document declares in the XMP packet of its catalog's /Metadata. Only the
// identification properties count, not whether the content conforms. Meant for one GetType call.
class VTQPDFDescern {
public:
    explicit VTQPDFDescern(pdf_document* document) : m_document(document) {}
    // The format is the one the last rdf:Description element sets (0 when it declares none of
    // the four schemas); part and level keep what any element set.
    PDFStandardType GetType();

private:
    pdf_document* m_document;
    PDFStandardType m_type;
};

// The PDF/A code the packet declares: 0 none, 1 PDF/A-1a, 2 -1b, 3 -2a, 4 -2u, 5 -2b, 6 -3a,
// 7 -3u, 8 -3b.
class VTQPDFDescernPdfa {
public:
    explicit VTQPDFDescernPdfa(pdf_document* document) : m_document(document) {}
    int GetType();

private:
    pdf_document* m_document;
    int32_t m_part = 0;
    int32_t m_conformance = 0;
};
