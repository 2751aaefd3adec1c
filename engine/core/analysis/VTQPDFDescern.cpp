/*
 * Finds out which PDF standard a document claims to follow by reading the XMP metadata of its
 * catalog. walkPacket parses the packet and visits its elements in document order; both GetType
 * methods give it a function that picks the rdf:Description elements, tells the schema by a
 * namespace attribute and takes the part and level from the child elements. The results build up
 * in members that are not reset, so an object is meant for one call. A missing or unreadable
 * packet leaves them at zero.
 */
#include "core/analysis/VTQPDFDescern.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr const char* kPdfaNs = "http://www.aiim.org/pdfa/ns/id/";
constexpr const char* kPdfeNs = "http://www.aiim.org/pdfe/ns/id/";
constexpr const char* kPdfuaNs = "http://www.aiim.org/pdfua/ns/id/";
constexpr const char* kPdfxNs = "http://www.npes.org/pdfx/ns/id/";
constexpr int kMaxDepth = 256;

bool attributeIs(fz_xml* element, const char* name, const char* value)
{
    // Both the prefix in the attribute's name and the whole namespace address must match exactly;
    // a missing attribute is simply no match.
    const char* v = fz_xml_att(element, name);
    return v && std::strcmp(v, value) == 0;
}

// The concatenation of an element's text children, as written.
std::string textOf(fz_xml* element)
{
    // Text inside nested elements is not included, and blanks are kept, so a value written as " 1"
    // does not equal "1" in the comparisons below.
    std::string text;
    for (fz_xml* child = fz_xml_down(element); child; child = fz_xml_next(child))
        if (const char* t = fz_xml_text(child))
            text += t;
    return text;
}

// MuPDF's parser keeps an element's local name only ("Description" of "rdf:Description");
// the schema is told by the namespace attribute, which keeps its full name.
bool tagIs(fz_xml* node, const char* qualified)
{
    const char* tag = fz_xml_tag(node);
    if (!tag)
        return false;
    // Callers pass a name with a prefix, whose length the comparison below takes from this colon.
    // For "pdfaid:part" both "part" and "pdfaid:part" match, while "pdfuaid:part" does not,
    // because its first six characters differ.
    const char* colon = std::strchr(qualified, ':');
    const char* local = colon ? colon + 1 : qualified;
    const char* own = std::strchr(tag, ':');
    return std::strcmp(own ? (std::strncmp(tag, qualified, static_cast<size_t>(colon - qualified)) == 0 ? own + 1 : "") : tag,
                       local) == 0;
}

bool isDescription(fz_xml* node)
{
    return tagIs(node, "rdf:Description");
}

// Parses the catalog's XMP packet and hands every element, in document order, to `visit`.
// False when there is no packet or it cannot be read.
bool walkPacket(pdf_document* doc, const std::function<void(fz_xml*)>& visit)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return false;
    // These are assigned inside fz_try and read after it, so they are volatile to keep their
    // values across MuPDF's long jump.
    fz_buffer* volatile data = nullptr;
    fz_xml* volatile root = nullptr;
    volatile bool ok = false;
    fz_try(ctx) {
        pdf_obj* metadata = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Metadata));
        if (pdf_is_stream(ctx, metadata)) {
            data = pdf_load_stream(ctx, metadata);
            root = fz_parse_xml(ctx, data, 1);
            ok = true;
        }
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (ok && root) {
        // Depth first without recursion: the packet comes from the file.
        std::vector<std::pair<fz_xml*, int>> stack{{root, 0}};
        while (!stack.empty()) {
            auto [node, depth] = stack.back();
            stack.pop_back();
            if (fz_xml_tag(node))
                visit(node);
            // An element at depth 256 is still visited, but its children are not.
            if (depth >= kMaxDepth)
                continue;
            std::vector<fz_xml*> children;
            for (fz_xml* child = fz_xml_down(node); child; child = fz_xml_next(child))
                children.push_back(child);
            // Pushed in reverse so that the first child is popped first. The order matters to
            // VTQPDFDescern::GetType, where the last description decides the format.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, depth + 1});
        }
    }
    // The nodes belong to root, so it is dropped after the walk is over, and a visitor must not
    // keep a node.
    fz_drop_xml(ctx, root);
    fz_drop_buffer(ctx, data);
    return ok;
}

// A value that is not recognised, such as part "4" or a lower-case "a", leaves the earlier one in
// place instead of clearing it.
void readPdfa(fz_xml* child, int32_t& part, int32_t& level)
{
    const std::string text = textOf(child);
    if (tagIs(child, "pdfaid:part")) {
        if (text == "1" || text == "2" || text == "3")
            part = text[0] - '0';
    } else if (tagIs(child, "pdfaid:conformance")) {
        if (text == "A")
            level = 1;
        else if (text == "B")
            level = 2;
        else if (text == "U")
            level = 3;
    }
}

bool infoSaysPdfx4(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    volatile bool yes = false;
    fz_try(ctx) {
        pdf_obj* value = pdf_dict_gets(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Info)), "GTS_PDFXVersion");
        yes = pdf_is_string(ctx, value) && std::strcmp(pdf_to_text_string(ctx, value), "PDF/X-4") == 0;
    }
    fz_catch(ctx) {
        yes = false;
    }
    return yes;
}

}  // namespace

PDFStandardType VTQPDFDescern::GetType()
{
    walkPacket(m_document, [&](fz_xml* node) {
        if (!isDescription(node))
            return;
        // Only the format starts afresh with each description: a PDF/A one with part 2, followed
        // by one that declares none of the schemas, gives format 0 with part 2. Where one element
        // declares several schemas, the first match in the order below wins.
        m_type.format = 0;
        if (attributeIs(node, "xmlns:pdfaid", kPdfaNs))
            m_type.format = 1;
        else if (attributeIs(node, "xmlns:pdfe", kPdfeNs))
            m_type.format = 3;
        else if (attributeIs(node, "xmlns:pdfuaid", kPdfuaNs))
            m_type.format = 4;
        else if (attributeIs(node, "xmlns:pdfxid", kPdfxNs))
            m_type.format = 2;
        if (m_type.format == 0)
            return;
        for (fz_xml* child = fz_xml_down(node); child; child = fz_xml_next(child)) {
            const char* tag = fz_xml_tag(child);
            if (!tag)
                continue;
            const std::string text = textOf(child);
            switch (m_type.format) {
            case 1:
                readPdfa(child, m_type.part, m_type.level);
                break;
            case 3:
                if (tagIs(child, "pdfe:ISO_PDFEVersion") && (text == "PDF/E-1" || text == "PDF/E-2"))
                    m_type.part = text.back() - '0';
                break;
            case 4:
                if (tagIs(child, "pdfuaid:part") && (text == "1" || text == "2"))
                    m_type.part = text[0] - '0';
                break;
            // The Info dictionary has to name PDF/X-4 as well. If it does not, the format is still
            // 2 but the part is not set here.
            case 2:
                if (tagIs(child, "pdfxid:GTS_PDFXVersion") && text == "PDF/X-4" && infoSaysPdfx4(m_document))
                    m_type.part = 4;
                break;
            default:
                break;
            }
        }
    });
    return m_type;
}

int VTQPDFDescernPdfa::GetType()
{
    walkPacket(m_document, [&](fz_xml* node) {
        // A description without the PDF/A schema is passed over, so unlike in
        // VTQPDFDescern::GetType a later one cannot undo what was found.
        if (!isDescription(node) || !attributeIs(node, "xmlns:pdfaid", kPdfaNs))
            return;
        for (fz_xml* child = fz_xml_down(node); child; child = fz_xml_next(child))
            if (fz_xml_tag(child))
                readPdfa(child, m_part, m_conformance);
    });
    // Rows are parts 1 to 3 and columns the levels A, B and U: part 2 with U reads kCodes[1][2],
    // which is 4. PDF/A-1 has no level U, hence the 0. The range check comes before the lookup
    // because both values stay 0 when nothing was declared.
    static const int kCodes[3][3] = {{1, 2, 0}, {3, 5, 4}, {6, 8, 7}};
    if (m_part < 1 || m_part > 3 || m_conformance < 1 || m_conformance > 3)
        return 0;
    return kCodes[m_part - 1][m_conformance - 1];
}
