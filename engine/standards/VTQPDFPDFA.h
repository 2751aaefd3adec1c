#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
class VTQPDFDocument;

// One code per PDF/A part and level.
enum PDFAType : int32_t {
    PDFATypeNone = 0,  // plain PDF
    PDFATypeA1a = 1,
    PDFATypeA1b = 2,
    PDFATypeA2a = 3,
    PDFATypeA2u = 4,
    PDFATypeA2b = 5,
    PDFATypeA3a = 6,
    PDFATypeA3u = 7,
    PDFATypeA3b = 8,
};

enum PDFEType : int32_t {
    PDFETypeNone = 0,  // plain PDF
    PDFETypeE1 = 1,
    PDFETypeE2 = 2,
};

// Runs the converter of one PDF/A code on a document, or makes it plain PDF for code 0. A code
// whose converter this build lacks answers false and leaves the document as it was, so that no
// caller saves an unconverted copy as converted.
class VTQPDFPDFA {
public:
    explicit VTQPDFPDFA(pdf_document* document);
    void SetIntentPath(const std::string& path) { m_intentPath = path; }
    bool GenerateDoc(PDFAType type, const unsigned char* profile, size_t size);
    // Removes the catalog's /Metadata; false without a catalog.
    bool GeneratePDF();
    // The code the document declared when this object was made.
    PDFAType DeclaredType() const { return m_declared; }

private:
    pdf_document* m_document;
    PDFAType m_declared = PDFATypeNone;
    std::string m_intentPath;
};

// The same for PDF/E.
class VTQPDFE {
public:
    explicit VTQPDFE(VTQPDFDocument* document) : m_document(document) {}
    void SetIntentPath(const std::string& path) { m_intentPath = path; }
    bool GenerateDoc(PDFEType type, const unsigned char* profile, size_t size);
    bool GeneratePDF();

private:
    VTQPDFDocument* m_document;
    std::string m_intentPath;
};

// Removes the catalog's /Metadata; false without a catalog or on a MuPDF error.
bool VTQRemoveCatalogMetadata(pdf_document* document);

// Whether the bytes begin with an ICC profile header (128 bytes, "acsp" at offset 36).
bool VTQIsICCProfile(const unsigned char* bytes, size_t size);

// Reads the output-intent profile at `path` whole. False, with `bytes` emptied, when the file
// cannot be read, is empty or does not carry the ICC signature: a conversion must not embed a
// file that no reader takes as a profile.
bool VTQReadIntentProfile(const std::string& path, std::vector<unsigned char>& bytes);
