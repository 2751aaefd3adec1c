#pragma once

#include "core/marks/VTQPDFDocumentMarks.h"

#include <string>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// The current local time as a PDF date, "D:YYYYMMDDHHmmSS" then the whole hours of the zone
// ("+08'00'", or "Z00'00'" at universal time).
std::string GetDate();
// The XMP (ISO 8601) form of a PDF date: D:20240315143005+08'00' → 2024-03-15T14:30:05+08:00.
std::string GetXMPDate(const std::string& pdfDate);
// A date as the file holds it in the one full form D:YYYYMMDDHHmmSS+HH'mm'; empty when the bytes
// are too short to be a date.
std::string NormalisedPDFDate(const std::string& bytes);
// XML text with & < > " ' written as entities.
std::string Getlabellanguage(const std::string& text);

// The part that makes the packet identify PDF/E-1 (pdfe:ISO_PDFEVersion) instead of a PDF/A part.
inline const std::string kPDFEPart = "PDF/E-1";

// Makes the Info dictionary and the catalog's XMP packet agree for PDF/A: a fresh modification
// date, the creation date in one fixed form, empty entries removed, and the PDF/A
// identification with its extension schemas, this application as producer, the document's own
// identifier and a new instance identifier. Texts are UTF-8. For one call.
class VTQPDFAMetaData {
public:
    explicit VTQPDFAMetaData(pdf_document* document) : m_document(document) {}

    void ReadInfo();
    void UpdateInfo();
    void WriteInfo();
    // The packet built from the fields, stored unfiltered in `stream` as /Type /Metadata
    // /Subtype /XML.
    void UpdateMetadata(pdf_obj* stream, const std::string& part, const std::string& conformance);
    // The catalog's /Metadata stream (a new one when it holds none), then ReadInfo, UpdateInfo
    // and UpdateMetadata.
    void SetMetaData(const std::string& part, const std::string& conformance);
    void SetPageMetadata(pdf_obj* stream, const std::string& part, const std::string& conformance);

    // The packet text of the fields as they are.
    std::string BuildPacket(const std::string& part, const std::string& conformance) const;

private:
    pdf_document* m_document;
    std::string m_title, m_author, m_subject, m_keywords, m_creator, m_producer;
    vtq::marks::Date m_creationDate;
    std::string m_modDate;
    std::string m_documentID, m_instanceID;
};
