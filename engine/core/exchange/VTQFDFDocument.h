#pragma once

// An FDF document: PDF objects under a root dictionary (object 1) that holds an "FDF"
// dictionary, written as text under the "%FDF-1.2" header and read back from such text.

#include <mupdf/pdf.h>

#include <memory>
#include <string>

class VTQFDFDocument {
public:
    // An empty document: the root holds an empty direct "FDF" dictionary.
    static std::unique_ptr<VTQFDFDocument> CreateNewDoc();
    // The document the text holds; null when it cannot be read or object 1 is no dictionary.
    static std::unique_ptr<VTQFDFDocument> ParseMemory(const char* data, size_t length);
    ~VTQFDFDocument();
    VTQFDFDocument(const VTQFDFDocument&) = delete;
    VTQFDFDocument& operator=(const VTQFDFDocument&) = delete;

    pdf_document* GetDocument() const { return m_doc; }
    pdf_obj* GetRoot() const { return m_root; }
    // The root's "FDF" dictionary; null when it has none.
    pdf_obj* GetFDF() const;

    // The header, every object the root reaches (renumbered from 1, the root first) and a
    // trailer naming the root. Numbers are plain decimals.
    std::string WriteToString() const;

private:
    VTQFDFDocument() = default;
    pdf_document* m_doc = nullptr;
    pdf_obj* m_root = nullptr;  // owned reference
};
