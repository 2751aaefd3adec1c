#include "VTQXFDFExchange.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQReplaceFile.h"
#include "core/exchange/VTQXFDFAnnotations.h"
#include "core/exchange/VTQXFDFCommon.h"

#include <climits>
#include <cstdio>
#include <cstring>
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
    volatile int count = 0;
    vtq::guarded(C(), [&] { count = pdf_count_pages(C(), doc); });
    return count;
}

pdf_obj* pageObject(pdf_document* doc, int index)
{
    pdf_obj* volatile page = nullptr;
    vtq::guarded(C(), [&] { page = pdf_lookup_page_obj(C(), doc, index); });
    return page;
}

// Calls `visit(dict, pageIndex)` for every annotation dictionary the pages list, without loading
// the pages.
template <typename Visit>
void forEachAnnotation(pdf_document* doc, Visit&& visit)
{
    int pages = pageCount(doc);
    for (int index = 0; index < pages; ++index) {
        pdf_obj* annots = pdf_resolve_indirect(C(), pdf_dict_get(C(), pageObject(doc, index), PDF_NAME(Annots)));
        int n = pdf_array_len(C(), annots);
        for (int i = 0; i < n; ++i) {
            pdf_obj* entry = pdf_array_get(C(), annots, i);
            if (pdf_is_dict(C(), pdf_resolve_indirect(C(), entry)))
                visit(entry, index);
        }
    }
}

// The parsed text, or null when it does not parse.
std::unique_ptr<XMLDocument> parse(const char* data, int length)
{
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
        if (v > INT_MAX)
            return 0;
    }
    return static_cast<int>(v);
}

}  // namespace

std::string VTQExprotAnnotaitonsToXFDF(VTQPDFDocument* document, int* length)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return {};
    VTQXFDFContext context(doc);
    std::unique_ptr<XMLDocument> xml(newXFDFDocument());
    XMLElement* root = xfdfStart(*xml);
    XMLElement* annots = xml->NewElement("annots");
    root->InsertEndChild(annots);
    forEachAnnotation(doc, [&](pdf_obj* dict, int page) {
        vtq_pdftoxfdf_annotaiton(context, document, *xml, annots, dict, page);
    });
    pdftoxfdf_doc_info(doc, *xml, root, L"");
    std::string text = xfdfPrint(*xml);
    if (length && text.size() <= static_cast<size_t>(INT_MAX))
        *length = static_cast<int>(text.size());
    return text.size() <= static_cast<size_t>(INT_MAX) ? text : std::string();
}

bool VTQImportAnnotaitonsToXFDF(VTQPDFDocument* document, const char* data, int length)
{
    pdf_document* doc = pdfOf(document);
    if (!doc)
        return false;
    std::unique_ptr<XMLDocument> xml = parse(data, length);
    if (!xml)
        return false;
    const XMLElement* group = xfdfGroup(*xml, "annots");
    if (!group)
        return false;
    VTQXFDFContext context(doc);
    std::map<std::string, int> byName;
    std::set<int> replies;
    for (XMLElement* record = const_cast<XMLElement*>(group->FirstChildElement()); record;
         record = record->NextSiblingElement()) {
        if (!record->Attribute("page"))
            continue;
        vtq_xfdftopdf_annotaiton(context, document, record);
        int number = objectNumber(record->Attribute("objNum"));
        if (!number)
            continue;
        if (const char* name = record->Attribute("name"))
            byName[name] = number;
        if (record->Attribute("inreplyto"))
            replies.insert(number);
    }
    if (replies.empty())
        return true;
    forEachAnnotation(doc, [&](pdf_obj* entry, int) {
        pdf_obj* dict = pdf_resolve_indirect(C(), entry);
        int number = pdf_is_indirect(C(), entry) ? pdf_to_num(C(), entry) : 0;
        if (!replies.count(number))
            return;
        pdf_obj* irt = pdf_dict_get(C(), dict, PDF_NAME(IRT));
        if (!pdf_is_string(C(), irt))
            return;
        std::string parent(pdf_to_str_buf(C(), irt), pdf_to_str_len(C(), irt));
        auto it = byName.find(parent);
        vtq::guarded(C(), [&] {
            if (it == byName.end())
                pdf_dict_del(C(), dict, PDF_NAME(IRT));
            else
                pdf_dict_put_drop(C(), dict, PDF_NAME(IRT), pdf_new_indirect(C(), doc, it->second, 0));
        });
    });
    return true;
}

std::string VTQExprotAnnotaitons(VTQPDFDocument* document, int* length, int format)
{
    std::string text;
    if (format == VTQ_FDFFORMAT_XFDF)
        text = VTQExprotAnnotaitonsToXFDF(document, nullptr);
    if (length)
        *length = static_cast<int>(text.size());
    return text;
}

bool VTQExprotAnnotaitons(VTQPDFDocument* document, const char* path, const char*, int format)
{
    if (!path)
        return false;
    std::string text = VTQExprotAnnotaitons(document, nullptr, format);
    return !text.empty() && VTQExchangeWriteFile(path, text.data(), text.size());
}

bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* data, int length, int format)
{
    if (format == VTQ_FDFFORMAT_XFDF)
        return VTQImportAnnotaitonsToXFDF(document, data, length);
    return false;
}

bool VTQImportAnnotaitons(VTQPDFDocument* document, const char* path, const char*, int format)
{
    std::string bytes;
    if (!path || !VTQExchangeReadFile(path, bytes) || bytes.size() > static_cast<size_t>(INT_MAX))
        return false;
    return VTQImportAnnotaitons(document, bytes.data(), static_cast<int>(bytes.size()), format);
}

bool VTQExchangeReadFile(const char* path, std::string& out)
{
    out.clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool VTQExchangeWriteFile(const char* path, const char* data, size_t length)
{
    if (!path || !*path)
        return false;
    return VTQReplaceFile(path, [&](FPDF_FILEWRITE* sink) {
        return length == 0 || sink->WriteBlock(sink, data, static_cast<unsigned long>(length)) == 1;
    });
}
