/*
 * Keeps a document's Info dictionary and its XMP metadata packet in agreement. Texts and dates are
 * read from Info into the object's fields and written back with a new modification date; the same
 * fields are then formatted as the packet that replaces a metadata stream's content. Reading has
 * to precede updating, and the packet comes last because it draws on what both leave in the
 * fields. The packet identifies itself by PDF/A part and conformance, or by PDF/E version, and
 * describes the matching schema.
 */
#include "standards/VTQPDFAMetaData.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQXMPDates.h"
#include "standards/VTQStandardIdentity.h"

#include <mupdf/pdf.h>

#include <cstdio>
#include <ctime>

namespace {

// The six text entries of the Info dictionary, in the order they are written.
const char* const kInfoKeys[] = {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"};

std::string twoDigits(int value)
{
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

// A start past the end gives an empty string, where std::string::substr would throw, so a date
// that stops early yields empty pieces.
std::string substr(const std::string& s, size_t at, size_t count)
{
    return at < s.size() ? s.substr(at, count) : std::string();
}

// Widens byte by byte without decoding. Unsigned char keeps 0xE9 at 233 instead of a negative
// value where char is signed.
std::wstring wideOfBytes(const std::string& bytes)
{
    std::wstring out;
    for (unsigned char c : bytes)
        out += wchar_t(c);
    return out;
}

// Ends with rdf:Description still open; BuildPacket appends the properties and closes it, rdf:RDF
// and x:xmpmeta. BuildPacket also searches for the pdfaid declaration exactly as spelled here.
const char kHead[] =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.6-c016 91.163616, 2018/10/29-16:58:49        \">\n"
    "   <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "      <rdf:Description rdf:about=\"\"\n"
    "            xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
    "            xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "            xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
    "            xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\"\n"
    "            xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
    "            xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"\n"
    "            xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\"\n"
    "            xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\"\n"
    "            xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n";

struct SchemaProperty {
    const char* name;
    const char* description;
    const char* valueType;
};

// Appends one item to the bag that BuildPacket opens. Nothing is escaped, so the arguments must
// already be valid XML text.
void schemaItem(std::string& out, const char* uri, const char* prefix, const char* schema,
                std::initializer_list<SchemaProperty> properties)
{
    const std::string i15(15, ' '), i18(18, ' '), i21(21, ' '), i24(24, ' '), i27(27, ' ');
    out += i15 + "<rdf:li rdf:parseType=\"Resource\">\n";
    out += i18 + "<pdfaSchema:namespaceURI>" + uri + "</pdfaSchema:namespaceURI>\n";
    out += i18 + "<pdfaSchema:prefix>" + prefix + "</pdfaSchema:prefix>\n";
    out += i18 + "<pdfaSchema:schema>" + schema + "</pdfaSchema:schema>\n";
    out += i18 + "<pdfaSchema:property>\n";
    out += i21 + "<rdf:Seq>\n";
    for (const SchemaProperty& p : properties) {
        out += i24 + "<rdf:li rdf:parseType=\"Resource\">\n";
        out += i27 + "<pdfaProperty:category>internal</pdfaProperty:category>\n";
        out += i27 + "<pdfaProperty:description>" + p.description + "</pdfaProperty:description>\n";
        out += i27 + "<pdfaProperty:name>" + p.name + "</pdfaProperty:name>\n";
        out += i27 + "<pdfaProperty:valueType>" + p.valueType + "</pdfaProperty:valueType>\n";
        out += i24 + "</rdf:li>\n";
    }
    out += i21 + "</rdf:Seq>\n";
    out += i18 + "</pdfaSchema:property>\n";
    out += i15 + "</rdf:li>\n";
}

// Writes the value as it stands, so the caller has to escape text that may hold & or <.
void simple(std::string& out, const char* tag, const std::string& value)
{
    out += std::string(9, ' ') + "<" + tag + ">" + value + "</" + tag + ">\n";
}

void languageAlternative(std::string& out, const char* tag, const char* container, const std::string& value)
{
    out += std::string(9, ' ') + "<" + tag + ">\n";
    out += std::string(12, ' ') + "<" + container + ">\n";
    out += std::string(15, ' ') + "<rdf:li xml:lang=\"x-default\">" + value + "</rdf:li>\n";
    out += std::string(12, ' ') + "</" + container + ">\n";
    out += std::string(9, ' ') + "</" + tag + ">\n";
}

}  // namespace

// Returns the present local time with its UTC offset, for example D:20240305140709+02'00'. The
// function of the same name in vtq::marks parses wide text instead.
std::string GetDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {}, local {};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    // The UTC fields are read back as local standard time, so now - shifted is the zone's standard
    // offset. In a zone one hour ahead, 12:00 read as local means 11:00 UTC, which gives 3600;
    // daylight saving adds another 3600, hence +02.
    utc.tm_isdst = 0;
    const std::time_t shifted = std::mktime(&utc);
    long offset = long(now - shifted) + (local.tm_isdst > 0 ? 3600 : 0);
    offset /= 3600;
    std::string out = "D:" + std::to_string(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) +
        twoDigits(local.tm_mday) + twoDigits(local.tm_hour) + twoDigits(local.tm_min) + twoDigits(local.tm_sec);
    // Zero becomes Z00, which puts the Z at index 16, where GetXMPDate looks for it.
    if (offset > 0)
        out += "+" + twoDigits(int(offset));
    else if (offset < 0)
        out += "-" + twoDigits(int(-offset));
    else
        out += "Z00";
    return out + "'00'";
}

// Cuts by fixed positions, without parsing or checking: year at 2, month at 6, day at 8, hour at
// 10, minute at 12, seconds at 14, zone at 16. The input needs the full layout GetDate writes;
// D:20240305140709+02'00' becomes 2024-03-05T14:07:09+02:00.
std::string GetXMPDate(const std::string& d)
{
    std::string out = substr(d, 2, 4) + "-" + substr(d, 6, 2) + "-" + substr(d, 8, 2) + "T" + substr(d, 10, 2) +
        ":" + substr(d, 12, 2) + ":";
    if (d.size() > 16 && d[16] == 'Z')
        return out + substr(d, 14, 3);
    // Five characters from 14 take seconds, sign and offset hours together, as in 09+02; the
    // apostrophe at 19 is skipped and a colon written instead.
    return out + substr(d, 14, 5) + ":" + substr(d, 20, 2);
}

std::string NormalisedPDFDate(const std::string& bytes)
{
    return bytes.size() < 6 ? std::string() : vtq::marks::DateToByteString(vtq::marks::GetDate(wideOfBytes(bytes)));
}

std::string Getlabellanguage(const std::string& text)
{
    return VTQXMLEscaped(text);
}

void VTQPDFAMetaData::ReadInfo()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    std::string texts[6], creation, modDate;
    // Set only after the last entry is read, so a read that fails halfway leaves the fields as
    // they were instead of half replaced.
    volatile bool found = false;
    vtq::guarded(ctx, [&] {
        pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info))
            return;
        for (size_t i = 0; i < 6; ++i)
            texts[i] = pdf_to_text_string(ctx, pdf_dict_gets(ctx, info, kInfoKeys[i]));
        creation = pdf_to_text_string(ctx, pdf_dict_get(ctx, info, PDF_NAME(CreationDate)));
        pdf_obj* mod = pdf_dict_get(ctx, info, PDF_NAME(ModDate));
        if (pdf_is_string(ctx, mod))
            modDate.assign(pdf_to_str_buf(ctx, mod), pdf_to_str_len(ctx, mod));
        found = true;
    });
    if (found) {
        // Must keep the order of kInfoKeys, since the index alone pairs a text with its field.
        std::string* fields[] = {&m_title, &m_author, &m_subject, &m_keywords, &m_creator, &m_producer};
        for (size_t i = 0; i < 6; ++i)
            *fields[i] = texts[i];
        m_creationDate = vtq::marks::GetDate(wideOfBytes(creation));
        m_modDate = modDate;
    }
    // The file is this application's product now; the tool the document was made with stays its
    // creator.
    m_producer = VTQStandardProducer();
    if (m_creator.empty())
        m_creator = m_producer;
    m_documentID = VTQStandardDocumentID(m_document);
    m_instanceID = VTQNewInstanceID();
}

// Writes the fields to Info, adding the dictionary when the trailer has none. The modification
// date is taken before the document is checked, so m_modDate changes even when nothing is written;
// BuildPacket then uses that same string.
void VTQPDFAMetaData::UpdateInfo()
{
    m_modDate = GetDate();
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    const std::string* fields[] = {&m_title, &m_author, &m_subject, &m_keywords, &m_creator, &m_producer};
    vtq::guarded(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, m_document);
        if (!trailer)
            return;
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info)) {
            pdf_obj* fresh = pdf_add_new_dict(ctx, m_document, 8);
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), fresh);
            info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        }
        pdf_dict_put_string(ctx, info, PDF_NAME(ModDate), m_modDate.data(), m_modDate.size());
        const std::string creation = vtq::marks::DateToByteString(m_creationDate);
        pdf_dict_put_string(ctx, info, PDF_NAME(CreationDate), creation.data(), creation.size());
        for (size_t i = 0; i < 6; ++i) {
            // An empty field removes its entry, just as BuildPacket leaves out the element, so
            // neither place keeps a stale text.
            if (fields[i]->empty())
                pdf_dict_dels(ctx, info, kInfoKeys[i]);
            else
                pdf_dict_puts_drop(ctx, info, kInfoKeys[i], pdf_new_text_string(ctx, fields[i]->c_str()));
        }
    });
}

// Writes the fields without reading Info first, so they must be filled beforehand: an empty one
// deletes its entry. Without a document even m_modDate stays unchanged.
void VTQPDFAMetaData::WriteInfo()
{
    if (m_document)
        UpdateInfo();
}

// Formats the fields as a complete packet without changing them. Texts are escaped, while part,
// conformance and the identifiers go in as given; for PDF/E the conformance is not used.
std::string VTQPDFAMetaData::BuildPacket(const std::string& part, const std::string& conformance) const
{
    std::string out = kHead;
    const bool engineering = part == kPDFEPart;
    if (engineering) {
        const std::string pdfa = "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"";
        // replace throws if find returns npos, so the searched literal has to occur in kHead
        // character for character.
        out.replace(out.find(pdfa), pdfa.size(), "xmlns:pdfe=\"http://www.aiim.org/pdfe/ns/id/\"");
    }
    simple(out, "xmp:CreateDate", GetXMPDate(vtq::marks::DateToByteString(m_creationDate)));
    if (!m_creator.empty())
        simple(out, "xmp:CreatorTool", VTQXMLEscaped(m_creator, false));
    if (!m_modDate.empty()) {
        simple(out, "xmp:ModifyDate", GetXMPDate(m_modDate));
        simple(out, "xmp:MetadataDate", GetXMPDate(m_modDate));
    }
    if (!m_keywords.empty())
        simple(out, "pdf:Keywords", VTQXMLEscaped(m_keywords, false));
    if (!m_producer.empty())
        simple(out, "pdf:Producer", VTQXMLEscaped(m_producer, false));
    simple(out, "dc:format", "application/pdf");
    if (!m_title.empty())
        languageAlternative(out, "dc:title", "rdf:Alt", VTQXMLEscaped(m_title, false));
    if (!m_author.empty())
        languageAlternative(out, "dc:creator", "rdf:Seq", VTQXMLEscaped(m_author, false));
    if (!m_subject.empty())
        languageAlternative(out, "dc:description", "rdf:Alt", VTQXMLEscaped(m_subject, false));
    if (!m_documentID.empty())
        simple(out, "xmpMM:DocumentID", m_documentID);
    if (!m_instanceID.empty())
        simple(out, "xmpMM:InstanceID", m_instanceID);
    if (engineering) {
        simple(out, "pdfe:ISO_PDFEVersion", part);
    } else {
        simple(out, "pdfaid:part", part);
        simple(out, "pdfaid:conformance", conformance);
    }
    // These descriptions declare properties for the reader and may name ones not written above,
    // such as pdf:Trapped and pdfaid:amd.
    out += std::string(9, ' ') + "<pdfaExtension:schemas>\n";
    out += std::string(12, ' ') + "<rdf:Bag>\n";
    schemaItem(out, "http://ns.adobe.com/xap/1.0/mm/", "xmpMM", "XMP Media Management Schema",
               {{"InstanceID", "UUID based identifier for specific incarnation of a document", "URI"},
                {"OriginalDocumentID", "The common identifier for all versions and renditions of a document.", "URI"}});
    schemaItem(out, "http://ns.adobe.com/pdf/1.3/", "pdf", "Adobe PDF Schema",
               {{"Trapped", "A name object indicating whether the document has been modified to include trapping information",
                 "Text"}});
    if (engineering)
        schemaItem(out, "http://www.aiim.org/pdfe/ns/id/", "pdfe", "PDF/E ID Schema",
                   {{"ISO_PDFEVersion", "ID of PDF/E standard", "Text"}});
    else
        schemaItem(out, "http://www.aiim.org/pdfa/ns/id/", "pdfaid", "PDF/A ID Schema",
                   {{"part", "Part of PDF/A standard", "Integer"},
                    {"amd", "Amendment of PDF/A standard", "Text"},
                    {"conformance", "Conformance level of PDF/A standard", "Text"}});
    out += std::string(12, ' ') + "</rdf:Bag>\n";
    out += std::string(9, ' ') + "</pdfaExtension:schemas>\n";
    out += std::string(6, ' ') + "</rdf:Description>\n";
    out += std::string(3, ' ') + "</rdf:RDF>\n";
    out += "</x:xmpmeta>\n";
    out += "<?xpacket end=\"w\"?>\n";
    return out;
}

// Builds the packet from the fields as they are now, so ReadInfo and UpdateInfo have to run first.
void VTQPDFAMetaData::UpdateMetadata(pdf_obj* stream, const std::string& part, const std::string& conformance)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !stream)
        return;
    const std::string packet = BuildPacket(part, conformance);
    fz_buffer* volatile buffer = nullptr;
    vtq::guarded(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(packet.data()),
                                                packet.size());
        // The 0 says the data is uncompressed. A Filter left from earlier content would make
        // readers try to decode plain XML, so Filter and DecodeParms must go.
        pdf_update_stream(ctx, m_document, stream, buffer, 0);
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
        pdf_dict_put(ctx, stream, PDF_NAME(Subtype), PDF_NAME(XML));
        pdf_dict_put(ctx, stream, PDF_NAME(Type), PDF_NAME(Metadata));
    });
    fz_drop_buffer(ctx, buffer);
}

// Refreshes Info and the catalog's metadata stream together, adding the stream when there is none.
// Without a catalog it returns before Info is touched.
void VTQPDFAMetaData::SetMetaData(const std::string& part, const std::string& conformance)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    pdf_obj* volatile stream = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, root))
            return;
        pdf_obj* existing = pdf_dict_get(ctx, root, PDF_NAME(Metadata));
        if (pdf_is_stream(ctx, existing)) {
            // Keeping a reference makes an existing stream owned here just like a new one, so the
            // single pdf_drop_obj at the end suits both.
            stream = pdf_keep_obj(ctx, existing);
            return;
        }
        // Serves only to create the stream object, which UpdateMetadata fills later. The inner try
        // releases the buffer before an error travels on.
        fz_buffer* empty = fz_new_buffer(ctx, 1);
        fz_try(ctx) {
            stream = pdf_add_stream(ctx, m_document, empty, nullptr, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, empty);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        pdf_dict_put(ctx, root, PDF_NAME(Metadata), stream);
    });
    if (!stream)
        return;
    // ReadInfo comes first because UpdateInfo erases the entries of empty fields; the packet comes
    // last so that it carries the new modification date.
    ReadInfo();
    UpdateInfo();
    UpdateMetadata(stream, part, conformance);
    pdf_drop_obj(ctx, stream);
}

// Does the same for a stream the caller supplies, which is neither linked into the document nor
// dropped here. With a null stream Info is still updated, as only UpdateMetadata checks for it.
void VTQPDFAMetaData::SetPageMetadata(pdf_obj* stream, const std::string& part, const std::string& conformance)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    volatile bool hasCatalog = false;
    vtq::guarded(ctx, [&] {
        hasCatalog = pdf_is_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root)));
    });
    if (!hasCatalog)
        return;
    ReadInfo();
    UpdateInfo();
    UpdateMetadata(stream, part, conformance);
}
