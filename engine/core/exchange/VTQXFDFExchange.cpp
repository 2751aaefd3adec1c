/*
 * Exports annotations, form fields, widgets and watermarks of a PDF document as XFDF text and
 * imports all but watermarks again; other formats are passed to the matching FDF functions. An
 * XFDF export builds a tinyxml2 tree under one root, fills a group element for each kind of
 * record, and adds the document information last before printing. Annotation import runs its
 * source through an expat stream twice, once to check it and once to create records one by one,
 * while the field and widget imports parse the whole text into a tree first. The overloads taking
 * a path wrap the in-memory ones, except that an XFDF annotation import streams directly from the
 * file.
 */
#include "VTQXFDFExchange.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQReplaceFile.h"
#include "core/exchange/VTQFDFExchange.h"
#include "core/exchange/VTQXFDFAnnotations.h"
#include "core/exchange/VTQXFDFCommon.h"
#include "core/exchange/VTQXFDFFields.h"
#include "core/marks/VTQPDFWatermark.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

fz_context* C() { return vtq::ctx(); }

pdf_document* pdfOf(VTQPDFDocument* document) { return document ? document->GetDocument() : nullptr; }

int pageCount(pdf_document* doc)
{
    // MuPDF reports errors by longjmp, which may leave an ordinary local changed after the setjmp
    // with an indeterminate value, hence volatile. The count starts at 0, so a document whose
    // pages cannot be counted has no valid page for importWidgetRecords.
    volatile int count = 0;
    vtq::guarded(C(), [&] { count = pdf_count_pages(C(), doc); });
    return count;
}

// The parsed text, or null when it does not parse.
std::unique_ptr<XMLDocument> parse(const char* data, int length)
{
    // A negative length must be refused here: the cast to size_t below would turn it into a huge
    // one.
    if (!data || length <= 0)
        return nullptr;
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    if (xml->Parse(data, static_cast<size_t>(length)) != tinyxml2::XML_SUCCESS)
        return nullptr;
    return xml;
}

// A decimal object number, or 0 when the text is none.
int objectNumber(const char* text)
{
    if (!text || !*text)
        return 0;
    long long v = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        v = v * 10 + (*c - '0');
        // Testing after each digit keeps v small enough that the next multiplication cannot
        // overflow a long long. "2147483647" is accepted; "2147483648" passes the limit at its
        // last digit and gives 0, as do "12a" and an empty text.
        if (v > INT_MAX)
            return 0;
    }
    return static_cast<int>(v);
}


// The printed document as a new[] buffer ended by a zero byte; null when it does not fit an int.
char* finish(pdf_document* doc, XMLDocument& xml, XMLElement* root, const std::wstring& fileName, int* length)
{
    // Added after the caller has filled its groups, so the document information follows them under
    // the root.
    pdftoxfdf_doc_info(doc, xml, root, fileName);
    std::string text = xfdfPrint(xml);
    // One less than INT_MAX leaves room for the closing zero byte, so the buffer size fits an int
    // too.
    if (text.size() > static_cast<size_t>(INT_MAX) - 1)
        return nullptr;
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    // The length leaves out the zero byte. It is not touched when the text is too long and null is
    // returned.
    if (length)
        *length = static_cast<int>(text.size());
    return out;
}

// Appends an empty element to the root and returns it for filling. The document owns it, and the
// order of these calls is the order of the groups in the output.
XMLElement* group(XMLDocument& xml, XMLElement* root, const char* name)
{
    XMLElement* e = xml.NewElement(name);
    root->InsertEndChild(e);
    return e;
}

// Takes over the text and frees it whether or not the write succeeds, so it must come from new[].
// A null text means that the export failed or had no path; no file is touched then.
bool writeBuffer(const char* path, char* text, int length)
{
    if (!text)
        return false;
    bool ok = VTQExchangeWriteFile(path, text, static_cast<size_t>(length));
    delete[] text;
    return ok;
}

// One settings element per watermark the document lists.
void addWatermarks(VTQPDFDocument* document, XMLDocument& xml, XMLElement* group_)
{
    int count = VTQPDFWatermark::GetWatermarkCount(document);
    for (int i = 0; i < count; ++i) {
        VTQPDFWatermark watermark(document, i);
        // A type of -1 gets no element, so the group may hold fewer elements than the count.
        if (watermark.GetType() != -1)
            vtq_pdftoxfdf_watermarks(document, xml, group_, watermark);
    }
}

// Loads the whole file and passes it to the import as pointer and length. The size limit is there
// because the imports take an int length. The bytes last only until the import returns, so it must
// not keep the pointer.
template <typename Import>
bool importFile(const char* path, Import&& import)
{
    std::string bytes;
    if (!path || !VTQExchangeReadFile(path, bytes) || bytes.size() > static_cast<size_t>(INT_MAX))
        return false;
    return import(bytes.data(), static_cast<int>(bytes.size()));
}

// XFDF read as a stream: expat reports the elements as they come; each record of the group asked
// for is built on its own and handed over when it ends, so that one record at a time is held,
// never the whole document. A document type declaration is refused (its entities could make a
// small file expand without end), and so is nesting past kMaxDepth.
class XFDFRecordStream {
public:
    using Visit = std::function<void(XMLElement*)>;

    // With no `visit` the stream only checks the text: well-formed, and holding the group.
    XFDFRecordStream(const char* group, Visit visit) : m_group(group), m_visit(std::move(visit))
    {
        // A null encoding lets expat take it from the text itself. If no parser can be created,
        // m_parser stays null and feed() answers false from the start.
        m_parser = XML_ParserCreate(nullptr);
        if (!m_parser)
            return;
        // Expat calls plain functions, so the handlers are static and get this object back through
        // the user data.
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &XFDFRecordStream::started, &XFDFRecordStream::ended);
        XML_SetCharacterDataHandler(m_parser, &XFDFRecordStream::characters);
        XML_SetStartDoctypeDeclHandler(m_parser, &XFDFRecordStream::doctype);
    }
    ~XFDFRecordStream()
    {
        if (m_parser)
            XML_ParserFree(m_parser);
    }
    // The parser holds a raw pointer to this object and the destructor frees the parser; a copy
    // would free it a second time, and its callbacks would still reach the first object.
    XFDFRecordStream(const XFDFRecordStream&) = delete;
    XFDFRecordStream& operator=(const XFDFRecordStream&) = delete;

    // False once the text is found not to be XML, or refused.
    bool feed(const char* data, size_t length, bool last)
    {
        if (!m_parser || m_failed)
            return false;
        // The body runs at least once, because feedFile ends with an empty piece marked last:
        // expat needs that call to notice a document that breaks off early.
        do {
            // XML_Parse takes an int length, so a large buffer is cut up. A text of 2.5 MiB goes
            // in as pieces of 1, 1 and 0.5 MiB, and only the third, where piece equals what
            // remains, may be marked as the end.
            const int piece = static_cast<int>(std::min<size_t>(length, kPiece));
            if (XML_Parse(m_parser, data, piece, last && piece == static_cast<int>(length)) != XML_STATUS_OK)
                m_failed = true;
            data += piece;
            length -= static_cast<size_t>(piece);
        } while (length > 0 && !m_failed);
        return !m_failed;
    }
    bool foundGroup() const { return m_groupSeen; }

private:
    static constexpr size_t kPiece = size_t(1) << 20;
    static constexpr int kMaxDepth = 500;

    void stop()
    {
        // XML_FALSE makes the stop final instead of a pause to resume from. The flag makes later
        // feed() calls fail at once.
        m_failed = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

    static void started(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* self = static_cast<XFDFRecordStream*>(data);
        // The root has depth 1, the groups 2 and the records 3. An element at depth 501 stops the
        // parse.
        if (++self->m_depth > kMaxDepth)
            return self->stop();
        // Only a direct child of the root can open the group, and only the first one of that name:
        // m_groupSeen stays set after the group ends, so the records of a second one are passed
        // over.
        if (self->m_depth == 2 && !self->m_groupSeen && !std::strcmp(name, self->m_group)) {
            self->m_groupSeen = self->m_inGroup = true;
            return;
        }
        // With no visitor nothing is built, so the checking pass costs no tree memory.
        if (!self->m_inGroup || self->m_depth < 3 || !self->m_visit)
            return;
        if (self->m_depth == 3)
            self->m_record.reset(newXFDFDocument());
        // Text gathered so far stands before this child and must be placed first. In
        // "<a>x<b/>y</a>" the x is inserted when b starts and the y when a ends, which keeps the
        // order x, b, y.
        self->flushText();
        XMLElement* e = self->m_record->NewElement(name);
        if (self->m_open.empty())
            self->m_record->InsertEndChild(e);
        else
            self->m_open.back()->InsertEndChild(e);
        // Expat passes the attributes as name, value, name, value, closed by a null name.
        for (const XML_Char** a = attributes; a && a[0]; a += 2)
            e->SetAttribute(a[0], a[1]);
        self->m_open.push_back(e);
    }

    static void ended(void* data, const XML_Char*)
    {
        auto* self = static_cast<XFDFRecordStream*>(data);
        if (self->m_inGroup && self->m_depth >= 3 && self->m_visit && !self->m_open.empty()) {
            self->flushText();
            XMLElement* e = self->m_open.back();
            self->m_open.pop_back();
            if (self->m_depth == 3) {
                // The record is complete and m_open is empty again. The element belongs to
                // m_record, which is dropped right after the call, so a visitor must copy whatever
                // it wants to keep.
                self->m_visit(e);
                self->m_record.reset();
            }
        } else if (self->m_inGroup && self->m_depth == 2) {
            self->m_inGroup = false;
        }
        // Lowered only after the tests above, so they see the depth of the element that is ending,
        // the same number started() saw for it.
        --self->m_depth;
    }

    static void characters(void* data, const XML_Char* text, int length)
    {
        auto* self = static_cast<XFDFRecordStream*>(data);
        // Expat hands text over in pieces (a line at a time): they are gathered, and become one
        // text node when the next element starts or this one ends.
        if (self->m_inGroup && !self->m_open.empty() && length > 0)
            self->m_text.append(text, static_cast<size_t>(length));
    }

    void flushText()
    {
        // Without an open element there is nowhere to put text. Whitespace between records never
        // gets this far, since characters() gathers only inside a record.
        if (m_text.empty() || m_open.empty())
            return;
        m_open.back()->InsertEndChild(m_record->NewText(m_text.c_str()));
        m_text.clear();
    }

    // Expat calls this when the declaration begins, before it reads the entity declarations inside
    // it.
    static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<XFDFRecordStream*>(data)->stop();
    }

    XML_Parser m_parser = nullptr;
    // Not copied: the name must outlive the stream. The streams here are given a string literal.
    const char* m_group;
    Visit m_visit;
    int m_depth = 0;
    bool m_inGroup = false;
    bool m_groupSeen = false;
    bool m_failed = false;
    // Owns the elements of the record being read; null between records.
    std::unique_ptr<XMLDocument> m_record;
    // The path from the record's own element to the innermost open one, all owned by m_record. In
    // a record at depth 3 it holds one entry, at depth 5 three.
    std::vector<XMLElement*> m_open;
    std::string m_text;  // of the innermost open element, not yet placed
};

// Feeds a whole text to a stream; answers whether it all went in.
using RecordSource = std::function<bool(XFDFRecordStream&)>;

// The file at `path` to the stream, a piece at a time; false when it cannot be read or is larger
// than kVTQExchangeFileLimit (found before anything is read).
bool feedFile(const char* path, XFDFRecordStream& stream)
{
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    struct stat info {};
    // Only a regular file is accepted: a pipe or device has no dependable size to test, and the
    // source is read twice for one import.
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= kVTQExchangeFileLimit;
    std::vector<char> buffer(size_t(1) << 16);
    uint64_t read = 0;
    size_t n = 0;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        read += n;
        // The running total is tested as well, because the file may have grown since its size was
        // taken.
        ok = read <= kVTQExchangeFileLimit && stream.feed(buffer.data(), n, false);
    }
    // A read of 0 bytes means either the end or an error, and ferror tells them apart. Only a file
    // read to its end gets the closing empty piece.
    ok = ok && !std::ferror(file) && stream.feed(buffer.data(), 0, true);
    std::fclose(file);
    return ok;
}

// The records of the "annots" group, each created on its page as it is read; replies then point
// at their parents. False, with nothing created, when the text is not XML or has no such group:
// the whole text is checked before the first record is read.
bool importAnnotationRecords(VTQPDFDocument* document, const RecordSource& source, int* added)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return false;
    // This pass has no visitor, so it changes nothing in the document. A text broken near its end
    // is thus refused before any annotation exists.
    XFDFRecordStream check("annots", nullptr);
    if (!source(check) || !check.foundGroup())
        return false;
    VTQXFDFContext context(doc);
    // Annotation names of the records read, with their object numbers. When a name occurs twice,
    // the later record wins.
    std::map<std::string, int> byName;
    std::set<int> replies;
    XFDFRecordStream read("annots", [&](XMLElement* record) {
        if (!record->Attribute("page"))
            return;
        // The object number is looked up after this call. A record that has none then is not
        // counted, cannot be a parent and is not treated as a reply.
        vtq_xfdftopdf_annotaiton(context, document, record);
        int number = objectNumber(record->Attribute("objNum"));
        if (!number)
            return;
        if (added && !record->Attribute("existed"))
            ++*added;
        // Records marked "existed" are not counted as added, yet their names are kept, so that a
        // new reply can still point at an annotation that was on the page before.
        if (const char* name = record->Attribute("name"))
            byName[name] = number;
        if (record->Attribute("inreplyto") && !record->Attribute("existed"))
            replies.insert(number);
    });
    // Runs the source again from its beginning, so a source must be repeatable: one caller opens
    // the file anew, the other feeds the same buffer.
    source(read);
    if (replies.empty())
        return true;
    // Parents are linked only now because a reply may come before its parent in the text.
    xfdfForEachAnnotation(doc, [&](pdf_obj* entry, int) {
        pdf_obj* dict = pdf_resolve_indirect(C(), entry);
        // An annotation written directly into the array has no object number and counts as 0,
        // which is never in the set of replies.
        int number = pdf_is_indirect(C(), entry) ? pdf_to_num(C(), entry) : 0;
        if (!replies.count(number))
            return;
        pdf_obj* irt = pdf_dict_get(C(), dict, PDF_NAME(IRT));
        // At this point a string in IRT is the parent's name and still has to be resolved.
        // Anything else is left as it is.
        if (!pdf_is_string(C(), irt))
            return;
        std::string parent(pdf_to_str_buf(C(), irt), pdf_to_str_len(C(), irt));
        auto it = byName.find(parent);
        vtq::guarded(C(), [&] {
            // A parent that was not among the records leaves nothing to point at, so the entry is
            // removed. Otherwise the name becomes a reference: if "a1" was given object 42, the
            // string (a1) turns into 42 0 R.
            if (it == byName.end())
                pdf_dict_del(C(), dict, PDF_NAME(IRT));
            else
                pdf_dict_put_drop(C(), dict, PDF_NAME(IRT), pdf_new_indirect(C(), doc, it->second, 0));
        });
    });
    return true;
}

}  // namespace

std::string VTQExprotAnnotaitonsToXFDF(VTQPDFDocument* document, int* length, int scope)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return {};
    VTQXFDFContext context(doc);
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    XMLElement* annots = xml->NewElement("annots");
    root->InsertEndChild(annots);
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        // pdf_to_name gives an empty string, not null, when the entry is missing or no name.
        const char* subtype = pdf_to_name(C(), pdf_dict_get(C(), pdf_resolve_indirect(C(), dict), PDF_NAME(Subtype)));
        if (xfdfExportsKind(VTQAnnotationTypeFromName(subtype), scope))
            vtq_pdftoxfdf_annotaiton(context, document, *xml, annots, dict, page);
    });
    pdftoxfdf_doc_info(doc, *xml, root, L"");
    std::string text = xfdfPrint(*xml);
    if (length && text.size() <= static_cast<size_t>(INT_MAX))
        *length = static_cast<int>(text.size());
    // A text too long for an int is given up as an empty string, and the length is left unset.
    return text.size() <= static_cast<size_t>(INT_MAX) ? text : std::string();
}

bool VTQImportAnnotaitonsToXFDF(VTQPDFDocument* document, const char* data, int length, int* added)
{
    if (!data || length <= 0)
        return false;
    // The whole buffer goes in as one feed marked last. The lambda runs twice, so the data must
    // stay valid until the import returns.
    return importAnnotationRecords(
        document, [&](XFDFRecordStream& stream) { return stream.feed(data, static_cast<size_t>(length), true); },
        added);
}

std::string VTQExprotAnnotaitons(VTQPDFDocument* document, int* length, int format, int scope)
{
    std::string text;
    text = format == VTQ_FDFFORMAT_XFDF ? VTQExprotAnnotaitonsToXFDF(document, nullptr, scope)
                                        : VTQExportAnnotaitonsToFDF(document, nullptr, scope);
    // Set from the text itself, so a failed export reports 0 here, whereas the XFDF function
    // leaves the length untouched when there is no document.
    if (length)
        *length = static_cast<int>(text.size());
    return text;
}

bool VTQExprotAnnotaitons(VTQPDFDocument* document, const char* path, const char*, int format, int scope)
{
    if (!path)
        return false;
    std::string text = VTQExprotAnnotaitons(document, nullptr, format, scope);
    // An empty text means the export failed; the file at the path is then left alone.
    return !text.empty() && VTQExchangeWriteFile(path, text.data(), text.size());
}

bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* data, int length, int format, int* added)
{
    // Every format value other than XFDF is treated as FDF, here and in the other functions that
    // take a format.
    return format == VTQ_FDFFORMAT_XFDF ? VTQImportAnnotaitonsToXFDF(document, data, length, added)
                                        : VTQImportAnnotaitonsToFDF(document, data, length, added);
}

bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* path, const char*, int format, int* added)
{
    // XFDF is fed from the file in pieces and never held whole; any other format is loaded into
    // memory first.
    if (format == VTQ_FDFFORMAT_XFDF)
        return importAnnotationRecords(
            document, [&](XFDFRecordStream& stream) { return feedFile(path, stream); }, added);
    return importFile(path, [&](const char* data, int length) {
        return VTQImportAnnotaitons(document, data, length, format, added);
    });
}

bool VTQExchangeReadFile(const char* path, std::string& out)
{
    // Cleared first, so a file that cannot be opened or is refused for its size leaves no old
    // content behind.
    out.clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > kVTQExchangeFileLimit) {
        std::fclose(file);
        return false;
    }
    // A file that grows while it is read stops at the limit all the same.
    out.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (out.size() + n > kVTQExchangeFileLimit) {
            std::fclose(file);
            out.clear();
            return false;
        }
        out.append(buffer, n);
    }
    // The loop also ends on a read error. The result is false then, though the bytes read so far
    // remain in the output, so callers must test the result.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool VTQExchangeWriteFile(const char* path, const char* data, size_t length)
{
    if (!path || !*path)
        return false;
    return VTQReplaceFile(path, [&](FPDF_FILEWRITE* sink) {
        // An empty text skips the block write and still counts as success.
        return length == 0 || sink->WriteBlock(sink, data, static_cast<unsigned long>(length)) == 1;
    });
}

char* VTQExportCustomWidgetsToXFDF(VTQPDFDocument* document, int* length, const std::vector<const char*>* names)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return nullptr;
    VTQXFDFContext context(doc);
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    XMLElement* widgets = group(*xml, root, "widgets");
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        // A null list exports without a filter; otherwise only entries whose name is listed are
        // passed on.
        if (names && !xfdfNameListed(dict, *names))
            return;
        vtq_pdftoxfdf_custom_widget(context, document, *xml, widgets, dict, page);
    });
    return finish(doc, *xml, root, L"", length);
}

char* VTQExportWidgetsToXFDF(VTQPDFDocument* document, int* length, const std::wstring& fileName)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return nullptr;
    pdf_obj* fields = pdf_dict_getp(C(), pdf_trailer(C(), doc), "Root/AcroForm/Fields");
    // A document without a field array yields null instead of an empty "fields" group, so the
    // overload taking a path writes no file and returns false.
    if (!pdf_is_array(C(), fields))
        return nullptr;
    VTQXFDFContext context(doc);
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    XMLElement* group_ = group(*xml, root, "fields");
    for (int i = 0, n = pdf_array_len(C(), fields); i < n; ++i) {
        pdf_obj* field = pdf_array_get(C(), fields, i);
        // Only the test resolves the field. The entry is handed on as it stands in the array, so a
        // reference stays a reference.
        if (pdf_is_dict(C(), pdf_resolve_indirect(C(), field)))
            vtq_pdftoxfdf_widget(context, document, *xml, group_, field);
    }
    return finish(doc, *xml, root, fileName, length);
}

char* VTQExportAllToXFDF(VTQPDFDocument* document, int* length)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return nullptr;
    VTQXFDFContext context(doc);
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    XMLElement* annots = group(*xml, root, "annots");
    // Both groups exist before the walk because a single pass over the pages fills them, with
    // widgets and other annotations mixed in page order.
    XMLElement* widgets = group(*xml, root, "widgets");
    xfdfForEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        const char* subtype = pdf_to_name(C(), pdf_dict_get(C(), pdf_resolve_indirect(C(), dict), PDF_NAME(Subtype)));
        // No scope is applied, unlike in VTQExprotAnnotaitonsToXFDF: whatever is not a widget goes
        // to the annotation writer, links and pop-ups included.
        if (!std::strcmp(subtype, "Widget"))
            vtq_pdftoxfdf_custom_widget(context, document, *xml, widgets, dict, page);
        else
            vtq_pdftoxfdf_annotaiton(context, document, *xml, annots, dict, page);
    });
    // The group is created even when the document lists no watermarks, and then stays empty.
    addWatermarks(document, *xml, group(*xml, root, "watermarks"));
    return finish(doc, *xml, root, L"", length);
}

char* VTQExportWatermarks(VTQPDFDocument* document, int* length)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return nullptr;
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    addWatermarks(document, *xml, group(*xml, root, "watermarks"));
    return finish(doc, *xml, root, L"", length);
}

bool VTQExportWatermarks(VTQPDFDocument* document, const char* path)
{
    int length = 0;
    // Without a path the export is not run at all; writeBuffer turns the null text into false. The
    // other path exports that use writeBuffer work the same way.
    char* text = path ? VTQExportWatermarks(document, &length) : nullptr;
    return writeBuffer(path, text, length);
}

bool VTQImportWidgetsToXFDF(VTQPDFDocument* document, const char* data, int length)
{
    if (!pdfOf(document))
        return false;
    std::unique_ptr<XMLDocument> xml = parse(data, length);
    const XMLElement* fields = xml ? xfdfGroup(*xml, "fields") : nullptr;
    if (!fields)
        return false;
    FieldValueMap values;
    for (const XMLElement* e = fields->FirstChildElement(); e; e = e->NextSiblingElement())
        if (e->Attribute("name"))
            GetFullName(e, std::string(), values);
    // Applied once, after all values are collected. The result says that the "fields" group was
    // found, not that any field was changed.
    vtq_xfdftopdf_widget(document, values);
    return true;
}

namespace {

bool importWidgetRecords(VTQPDFDocument* document, const char* data, int length, const char* fontPath,
                         const char* fontName, bool signToAnnotation)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return false;
    std::unique_ptr<XMLDocument> xml = parse(data, length);
    const XMLElement* widgets = xml ? xfdfGroup(*xml, "widgets") : nullptr;
    if (!widgets)
        return false;
    VTQXFDFContext context(doc);
    const int pages = pageCount(doc);
    // The cast is sound because the tree is a local, non-const document; the record importer takes
    // a mutable element.
    for (XMLElement* e = const_cast<XMLElement*>(widgets->FirstChildElement()); e; e = e->NextSiblingElement()) {
        if (!e->Attribute("page"))
            continue;
        int page = xfdfRecordPage(e);
        // Pages count from 0. In a document of 3 pages "2" is the last one accepted, "3" is
        // skipped, "+1" reads as -1 and is skipped, and an empty value reads as 0, the first page.
        if (page >= 0 && page < pages)
            vtq_xfdftopdf_custom_widget(context, document, e, fontPath, fontName, signToAnnotation);
    }
    return true;
}

}  // namespace

bool VTQImportCustomWidgetsToXFDF(VTQPDFDocument* document, const char* data, int length, const char* fontPath,
                                  const char* fontName)
{
    return importWidgetRecords(document, data, length, fontPath, fontName, false);
}

// Differs from VTQImportCustomWidgetsToXFDF only in the flag handed to each record's import.
bool VTQImportCustomWidgets_SignToAnnotaitonToXFDF(VTQPDFDocument* document, const char* data, int length,
                                                   const char* fontPath, const char* fontName)
{
    return importWidgetRecords(document, data, length, fontPath, fontName, true);
}

char* VTQExportWidgets(VTQPDFDocument* document, int* length, const std::wstring& fileName, int format)
{
    // The file name is used for XFDF only; the FDF export does not receive it.
    return format == VTQ_FDFFORMAT_XFDF ? VTQExportWidgetsToXFDF(document, length, fileName)
                                        : VTQExportWidgetsToFDF(document, length);
}

bool VTQExportWidgets(VTQPDFDocument* document, const char* path, const char*, const std::wstring& fileName,
                      int format)
{
    int length = 0;
    char* text = path ? VTQExportWidgets(document, &length, fileName, format) : nullptr;
    return writeBuffer(path, text, length);
}

bool VTQImportWidgets(VTQPDFDocument* document, const char* data, int length, int format)
{
    return format == VTQ_FDFFORMAT_XFDF ? VTQImportWidgetsToXFDF(document, data, length)
                                        : VTQImportWidgetsToFDF(document, data, length);
}

bool VTQImportWidgets(VTQPDFDocument* document, const char* path, const char*, int format)
{
    return importFile(path, [&](const char* data, int length) { return VTQImportWidgets(document, data, length, format); });
}

char* VTQExportCustomWidgets(VTQPDFDocument* document, int* length, const std::vector<const char*>* names, int format)
{
    return format == VTQ_FDFFORMAT_XFDF ? VTQExportCustomWidgetsToXFDF(document, length, names)
                                        : VTQExportCustomWidgetsToFDF(document, length, names);
}

bool VTQExportCustomWidgets(VTQPDFDocument* document, const char* path, const char*,
                            const std::vector<const char*>* names, int format)
{
    int length = 0;
    char* text = path ? VTQExportCustomWidgets(document, &length, names, format) : nullptr;
    return writeBuffer(path, text, length);
}

bool VTQImportCustomWidgets(VTQPDFDocument* document, const char* data, int length, const char* first,
                            const char* second, int format)
{
    // Both strings are passed on in the order given. For XFDF they are the font path and then the
    // font name.
    return format == VTQ_FDFFORMAT_XFDF ? VTQImportCustomWidgetsToXFDF(document, data, length, first, second)
                                        : VTQImportCustomWidgetsToFDF(document, data, length, first, second);
}

bool VTQImportCustomWidgets(VTQPDFDocument* document, const char* path, const char*, const char* fontPath,
                            const char* fontName, int format)
{
    return importFile(path, [&](const char* data, int length) {
        // The buffer overload does not reorder its strings, so the order is chosen here: path then
        // name for XFDF, name then path for any other format.
        return format == VTQ_FDFFORMAT_XFDF ? VTQImportCustomWidgets(document, data, length, fontPath, fontName, format)
                                            : VTQImportCustomWidgets(document, data, length, fontName, fontPath, format);
    });
}

bool VTQImportCustomWidgets_SignToAnnotaiton(VTQPDFDocument* document, const char* data, int length,
                                             const char* first, const char* second, int format)
{
    return format == VTQ_FDFFORMAT_XFDF
               ? VTQImportCustomWidgets_SignToAnnotaitonToXFDF(document, data, length, first, second)
               : VTQImportCustomWidgets_SignToAnnotaitonToFDF(document, data, length, first, second);
}

bool VTQImportCustomWidgets_SignToAnnotaiton(VTQPDFDocument* document, const char* path, const char*,
                                             const char* fontPath, const char* fontName, int format)
{
    return importFile(path, [&](const char* data, int length) {
        // The two font strings are ordered by format just as in VTQImportCustomWidgets.
        return format == VTQ_FDFFORMAT_XFDF
                   ? VTQImportCustomWidgets_SignToAnnotaiton(document, data, length, fontPath, fontName, format)
                   : VTQImportCustomWidgets_SignToAnnotaiton(document, data, length, fontName, fontPath, format);
    });
}

char* VTQExportAll(VTQPDFDocument* document, int* length, int format)
{
    return format == VTQ_FDFFORMAT_XFDF ? VTQExportAllToXFDF(document, length) : VTQExportAllToFDF(document, length);
}

bool VTQExportAll(VTQPDFDocument* document, const char* path, const char*, int format)
{
    int length = 0;
    char* text = path ? VTQExportAll(document, &length, format) : nullptr;
    return writeBuffer(path, text, length);
}
