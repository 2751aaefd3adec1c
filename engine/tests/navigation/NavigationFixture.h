#pragma once

#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <filesystem>
#include <string>
#include <vector>

// A document made in memory for one test: blank pages, and objects written in PDF syntax.
// Every MuPDF call of the fixture is guarded; a failure fails the test.
class TestDocument {
public:
    explicit TestDocument(int pages = 1);
    ~TestDocument();

    VTQPDFDocument& doc() { return m_doc; }
    VTQPDFDocument* ptr() { return &m_doc; }
    pdf_document* pdf() { return m_doc.GetDocument(); }
    fz_context* ctx() const;

    // A new direct object parsed from PDF syntax ("<< /S /GoTo /D [3 0 R /Fit] >>"); kept by
    // the fixture until it goes.
    pdf_obj* parse(const std::string& text);
    // The same object added to the document; returns its indirect reference.
    pdf_obj* add(const std::string& text);
    // Replaces object `num` with the parsed text (for links that point forwards or back).
    void update(pdf_obj* ref, const std::string& text);
    // A stream object with the given data and dictionary.
    pdf_obj* addStream(const std::string& dict, const std::string& data);

    pdf_obj* catalog();
    pdf_obj* page(int index);  // the page's indirect reference
    // Makes the objects (already added) the first page's /Annots, in order.
    void putAnnots(const std::vector<pdf_obj*>& annots);
    int num(pdf_obj* obj);
    // The object at a slash-separated path below `obj` ("Outlines/First/Title"), or null.
    pdf_obj* at(pdf_obj* obj, const std::string& path);
    // A compact PDF rendering of an object, references left unresolved.
    std::string print(pdf_obj* obj);
    // Sets a catalog entry to the object.
    void setCatalog(const std::string& key, pdf_obj* value);

    // Written by the engine's own save.
    void save(const std::filesystem::path& file, _VTQPDFDocumentSaveType type = VTQPDFDocumentSaveFull);

private:
    VTQPDFDocument m_doc;
    std::vector<pdf_obj*> m_kept;
};

// UTF-16 of an ASCII or UTF-8 literal, for the engine's UTF-16 arguments.
std::vector<unsigned short> utf16(const std::u16string& text);
// The UTF-16LE text of a GetTitle-style call.
template <typename F>
std::u16string readUTF16(F&& call)
{
    const unsigned long needed = call(nullptr, 0);
    if (needed < 2)
        return {};
    std::vector<unsigned char> buffer(needed);
    call(buffer.data(), needed);
    std::u16string text;
    for (unsigned long i = 0; i + 2 < needed; i += 2)
        text.push_back(static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8)));
    return text;
}

// qpdf's JSON view of a file (the keys given), parsed.
std::string qpdfJson(const std::filesystem::path& file, const std::vector<std::string>& keys);
