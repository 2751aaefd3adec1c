#pragma once

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// Re-encodes the LZW streams of a document, which PDF/A forbids: the data are decoded and stored
// Flate-compressed, except XML metadata streams, which end decoded and unfiltered. A stream whose
// filter is an array is left as it is.
class VTQPDFAFlateEncode {
public:
    explicit VTQPDFAFlateEncode(pdf_document* document) : m_document(document) {}

    // Every stream reachable from the pages and from the catalog, each once. False when a stream
    // could not be re-encoded (it keeps its data) or on a MuPDF error.
    bool RemoveLZWEncode();
    // The one stream; false when it is LZW-encoded and could not be re-encoded.
    bool RemoveLZWEncode(pdf_obj* stream);

private:
    pdf_document* m_document;
};
