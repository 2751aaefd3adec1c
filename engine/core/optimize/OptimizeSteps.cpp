// The optimiser's structure clean-up and stream steps: document entries, the outline, orphaned
// pages, empty and unreachable objects, stream re-encoding and the object-stream plan.
#include "core/optimize/Optimize.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQObjectGraph.h"
#include "core/document/VTQPDFCreator.h"
#include "core/optimize/CPDF_CreatorCompress.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {


constexpr int kMaxDirectDepth = 200;

// The page index a destination leads to, -1 for none. Named destinations are looked up; a
// page number counts when it is a page of this document, or for a remote destination as it stands.
int destPageIndex(fz_context* ctx, pdf_document* doc, pdf_obj* dest, bool remote = false)
{
    volatile int index = -1;
    fz_try(ctx) {
        pdf_obj* d = dest;
        if (pdf_is_name(ctx, d) || pdf_is_string(ctx, d))
            d = pdf_lookup_dest(ctx, doc, d);
        if (pdf_is_dict(ctx, d))
            d = pdf_dict_get(ctx, d, PDF_NAME(D));
        if (pdf_is_array(ctx, d)) {
            pdf_obj* page = pdf_array_get(ctx, d, 0);
            if (pdf_is_int(ctx, page)) {
                index = pdf_to_int(ctx, page);
                if (!remote && index >= pdf_count_pages(ctx, doc))
                    index = -1;
            }
            else if (pdf_is_dict(ctx, page))
                index = pdf_lookup_page_number(ctx, doc, page);
        }
    }
    fz_catch(ctx) {
        index = -1;
    }
    return index;
}

bool isGoTo(fz_context* ctx, pdf_obj* action, bool withRemote)
{
    pdf_obj* s = pdf_dict_get(ctx, action, PDF_NAME(S));
    return pdf_name_eq(ctx, s, PDF_NAME(GoTo)) || (withRemote && pdf_name_eq(ctx, s, PDF_NAME(GoToR)));
}

void deleteObject(fz_context* ctx, pdf_document* doc, int num)
{
    fz_try(ctx) {
        if (num > 0 && num < pdf_xref_len(ctx, doc))
            pdf_delete_object(ctx, doc, num);
    }
    fz_catch(ctx) {
    }
}

}  // namespace

int OptimizeDestPageIndex(pdf_document* doc, pdf_obj* dest)
{
    fz_context* ctx = vtq::ctx();
    return ctx && doc ? destPageIndex(ctx, doc, dest) : -1;
}

bool OptimizeIsGoTo(pdf_obj* action, bool withRemote)
{
    fz_context* ctx = vtq::ctx();
    return ctx && isGoTo(ctx, action, withRemote);
}

// ---- document entries ----

namespace {

// Takes the entry out of a dictionary; nothing for an object that is none (a catalog without a
// name dictionary, say), where MuPDF would throw and end the whole step.
void removeKey(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    if (pdf_is_dict(ctx, dict))
        pdf_dict_del(ctx, dict, key);
}

void removeKey(fz_context* ctx, pdf_obj* dict, const char* key)
{
    if (pdf_is_dict(ctx, dict))
        pdf_dict_dels(ctx, dict, key);
}

}  // namespace

void Optimize::RemoveDocumentEntries(int bit)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        pdf_obj* root = pdf_dict_get(ctx, trailer, PDF_NAME(Root));
        pdf_obj* names = pdf_dict_get(ctx, root, PDF_NAME(Names));
        switch (bit) {
        case 7:
            removeKey(ctx, root, PDF_NAME(Outlines));
            break;
        case 12: {
            removeKey(ctx, root, PDF_NAME(Metadata));
            const int pages = pdf_count_pages(ctx, doc);
            for (int i = 0; i < pages; ++i)
                removeKey(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Metadata));
            break;
        }
        case 11:
            removeKey(ctx, root, PDF_NAME(Info));
            removeKey(ctx, trailer, PDF_NAME(Info));
            break;
        case 28:
            // The tags only: page labels are the user's page numbers, not structure, and stay.
            RemoveStructureTree();
            RemovePdfUAClaim();
            break;
        case 29: {
            pdf_obj* prefs = pdf_dict_gets(ctx, root, "ViewerPreferences");
            for (const char* key : {"PrintArea", "PrintClip", "PrintScaling", "Duplex", "PickTrayByPDFSize",
                                    "PrintPageRange", "NumCopies"})
                removeKey(ctx, prefs, key);
            break;
        }
        case 30:
            removeKey(ctx, names, PDF_NAME(Dests));
            break;
        case 25: {
            removeKey(ctx, names, PDF_NAME(JavaScript));
            pdf_obj* aa = pdf_dict_get(ctx, root, PDF_NAME(AA));
            for (const char* key : {"WC", "WS", "DS", "WP", "DP"})
                removeKey(ctx, aa, key);
            break;
        }
        case 14: {
            removeKey(ctx, names, PDF_NAME(EmbeddedFiles));
            const int pages = pdf_count_pages(ctx, doc);
            for (int i = 0; i < pages; ++i) {
                pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc, i), PDF_NAME(Annots));
                // A file attachment annotation is its file: without the /FS entry that names it,
                // readers report it broken, so it goes whole, with its pop-up.
                std::vector<pdf_obj*> gone;
                for (int a = 0; a < pdf_array_len(ctx, annots); ++a) {
                    pdf_obj* annot = pdf_array_get(ctx, annots, a);
                    if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(FileAttachment))) {
                        gone.push_back(annot);
                        if (pdf_obj* popup = pdf_dict_get(ctx, annot, PDF_NAME(Popup)))
                            gone.push_back(popup);
                    }
                }
                for (int a = pdf_array_len(ctx, annots) - 1; a >= 0; --a) {
                    pdf_obj* annot = pdf_array_get(ctx, annots, a);
                    pdf_obj* dict = pdf_resolve_indirect(ctx, annot);
                    const bool goes = std::any_of(gone.begin(), gone.end(),
                                                  [&](pdf_obj* g) { return pdf_resolve_indirect(ctx, g) == dict; });
                    if (goes)
                        pdf_array_delete(ctx, annots, a);
                    else
                        removeKey(ctx, annot, PDF_NAME(FS));
                }
            }
            break;
        }
        default:
            break;
        }
    }
    fz_catch(ctx) {
    }
}

namespace {

// Takes out of `obj` and the direct objects inside it what only means something with a
// structure tree: the keys into the parent tree (/StructParents of pages and forms,
// /StructParent of annotations and XObjects), an outline item's structure element (/SE) and a
// go-to action's structure destination (/SD; its /D stays and still leads to the page). The
// objects those two named are added to `detached`.
void dropStructureEntries(fz_context* ctx, pdf_obj* obj, std::vector<pdf_obj*>& detached, int depth)
{
    if (depth > kMaxDirectDepth)
        return;
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, obj, i);
            if (!pdf_is_indirect(ctx, item))
                dropStructureEntries(ctx, item, detached, depth + 1);
        }
        return;
    }
    if (!pdf_is_dict(ctx, obj))
        return;
    for (const char* key : {"StructParent", "StructParents"})
        if (pdf_dict_gets(ctx, obj, key))
            pdf_dict_dels(ctx, obj, key);
    auto detach = [&](const char* key) {
        if (pdf_obj* value = pdf_dict_gets(ctx, obj, key)) {
            detached.push_back(pdf_keep_obj(ctx, value));
            pdf_dict_dels(ctx, obj, key);
        }
    };
    detach("SE");
    if (isGoTo(ctx, obj, false))
        detach("SD");
    const int n = pdf_dict_len(ctx, obj);
    for (int i = 0; i < n; ++i) {
        pdf_obj* value = pdf_dict_get_val(ctx, obj, i);
        if (!pdf_is_indirect(ctx, value))
            dropStructureEntries(ctx, value, detached, depth + 1);
    }
}

// Object `num`; one that cannot be read is left as it is and the others are still handled.
void dropStructureEntries(fz_context* ctx, pdf_document* doc, int num, std::vector<pdf_obj*>& detached)
{
    pdf_obj* volatile obj = nullptr;
    fz_try(ctx) {
        obj = pdf_load_object(ctx, doc, num);
        dropStructureEntries(ctx, obj, detached, 0);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
    }
}

}  // namespace

// The whole structure tree leaves the file, not only its children: with its root, parent tree,
// role, class and ID maps, every element would still be reached through the parent tree, and
// the file would stay as large as before and still claim to be tagged. Marked-content sequences
// with /MCID stay in the content: without a structure tree readers ignore the ids, and the same
// sequences carry optional content, artifacts and /ActualText that drawing and text extraction
// need, so the content streams are not rewritten for them.
void Optimize::RemoveStructureTree()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    std::vector<pdf_obj*> detached;
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        for (const char* key : {"StructTreeRoot", "MarkInfo"}) {
            if (pdf_obj* value = pdf_dict_gets(ctx, root, key)) {
                detached.push_back(pdf_keep_obj(ctx, value));
                pdf_dict_dels(ctx, root, key);
            }
        }
        const std::vector<bool> reached = vtq::ReachableObjects(ctx, doc, {pdf_trailer(ctx, doc)});
        for (int num = 1; num < static_cast<int>(reached.size()); ++num) {
            if (!reached[num])
                continue;
            dropStructureEntries(ctx, doc, num, detached);
        }
        // What the tree alone reached goes now, also when the unreachable-object step is off;
        // the pages, annotations and pictures its elements point to are reached otherwise and stay.
        vtq::DropDetachedObjects(ctx, doc, detached);
    }
    fz_always(ctx) {
        for (pdf_obj* obj : detached)
            pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
    }
}

namespace {

constexpr const char* kPdfUANamespace = "http://www.aiim.org/pdfua/ns/id/";
constexpr const char* kPdfANamespace = "http://www.aiim.org/pdfa/ns/id/";
constexpr const char* kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr int kMaxXmlDepth = 256;

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What an XMP packet says of a standard: the PDF/UA claim taken out of it, byte for byte as it
// was elsewhere. Scanned by hand (the packet comes from the file): every element and attribute in
// the PDF/UA identification schema goes, with the declaration of its prefix, and so does a
// description that held nothing else. A packet the scan cannot follow is left as it is.
class XmpClaims {
public:
    explicit XmpClaims(const std::string& packet) : m_packet(packet) {}

    // False when the packet holds no claim, or cannot be read.
    bool WithoutPdfUA(std::string& out)
    {
        if (!scan() || m_cuts.empty())
            return false;
        std::sort(m_cuts.begin(), m_cuts.end());
        out.clear();
        size_t at = 0;
        for (const auto& [from, to] : m_cuts) {
            if (to <= at)
                continue;  // inside a cut already made
            if (from > at)
                out.append(m_packet, at, from - at);
            at = std::max(at, to);
        }
        out.append(m_packet, at, std::string::npos);
        return true;
    }

    bool ClaimsPdfA() const { return m_claimsPdfA; }

private:
    struct Element {
        std::string name;
        size_t start = 0;  // of its start tag
        std::map<std::string, std::string> namespaces;  // declared on it
        bool cut = false;  // in the PDF/UA schema, or inside such an element
        bool description = false;
        bool heldClaim = false;  // declared the schema or carried a claim
        bool keeps = false;  // holds something that stays: text, an element, a property attribute
    };

    std::string uri(const std::string& prefix) const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            if (auto found = it->namespaces.find(prefix); found != it->namespaces.end())
                return found->second;
        return {};
    }

    static std::string prefixOf(const std::string& name)
    {
        const size_t colon = name.find(':');
        return colon == std::string::npos ? std::string() : name.substr(0, colon);
    }

    // A name of the schema: by its namespace, or by the prefix the schema is known by when the
    // packet never declared it.
    bool inPdfUA(const std::string& name) const
    {
        const std::string prefix = prefixOf(name);
        if (prefix.empty())
            return false;
        const std::string ns = uri(prefix);
        return ns == kPdfUANamespace || (ns.empty() && prefix == "pdfuaid");
    }

    // From `from` back over the blanks before it, and past the line's end after `to`, when the
    // range stands on lines of its own.
    std::pair<size_t, size_t> wholeLines(size_t from, size_t to) const
    {
        size_t start = from;
        while (start > 0 && (m_packet[start - 1] == ' ' || m_packet[start - 1] == '\t'))
            --start;
        if (start > 0 && m_packet[start - 1] != '\n')
            return {start, to};
        size_t end = to;
        while (end < m_packet.size() && (m_packet[end] == ' ' || m_packet[end] == '\t'))
            ++end;
        if (end < m_packet.size() && m_packet[end] == '\r')
            ++end;
        if (end < m_packet.size() && m_packet[end] == '\n')
            return {start, end + 1};
        return {start, to};
    }

    // An element ended at `to`: cut when it is the schema's, or a description left empty.
    void close(size_t to)
    {
        Element element = std::move(m_open.back());
        m_open.pop_back();
        const bool emptied = element.description && element.heldClaim && !element.keeps;
        if ((element.cut && (m_open.empty() || !m_open.back().cut)) || (!element.cut && emptied))
            m_cuts.push_back(wholeLines(element.start, to));
        if (!element.cut && !emptied && !m_open.empty())
            m_open.back().keeps = true;
    }

    bool startTag(size_t& i)
    {
        const size_t tagStart = i;
        ++i;
        size_t nameEnd = i;
        while (nameEnd < m_packet.size() && !isXmlSpace(m_packet[nameEnd]) && m_packet[nameEnd] != '>' &&
               m_packet[nameEnd] != '/')
            ++nameEnd;
        Element element;
        element.name = m_packet.substr(i, nameEnd - i);
        element.start = tagStart;
        if (element.name.empty() || m_open.size() >= static_cast<size_t>(kMaxXmlDepth))
            return false;
        struct Attribute {
            size_t from, to;
            std::string name, value;
        };
        std::vector<Attribute> attributes;
        i = nameEnd;
        bool empty = false;
        while (true) {
            const size_t blank = i;
            while (i < m_packet.size() && isXmlSpace(m_packet[i]))
                ++i;
            if (i >= m_packet.size())
                return false;
            if (m_packet[i] == '>') {
                ++i;
                break;
            }
            if (m_packet.compare(i, 2, "/>") == 0) {
                i += 2;
                empty = true;
                break;
            }
            const size_t nameStart = i;
            while (i < m_packet.size() && !isXmlSpace(m_packet[i]) && m_packet[i] != '=' && m_packet[i] != '>')
                ++i;
            const std::string name = m_packet.substr(nameStart, i - nameStart);
            while (i < m_packet.size() && isXmlSpace(m_packet[i]))
                ++i;
            if (name.empty() || i >= m_packet.size() || m_packet[i] != '=')
                return false;
            ++i;
            while (i < m_packet.size() && isXmlSpace(m_packet[i]))
                ++i;
            if (i >= m_packet.size() || (m_packet[i] != '"' && m_packet[i] != '\''))
                return false;
            const size_t close = m_packet.find(m_packet[i], i + 1);
            if (close == std::string::npos)
                return false;
            attributes.push_back({blank, close + 1, name, m_packet.substr(i + 1, close - i - 1)});
            i = close + 1;
        }
        for (const Attribute& a : attributes)
            if (a.name.compare(0, 6, "xmlns:") == 0)
                element.namespaces[a.name.substr(6)] = a.value;
        const bool inside = !m_open.empty() && m_open.back().cut;
        m_open.push_back(std::move(element));
        Element& self = m_open.back();
        self.cut = inside || inPdfUA(self.name);
        const std::string elementPrefix = prefixOf(self.name);
        self.description = self.name.substr(elementPrefix.empty() ? 0 : elementPrefix.size() + 1) == "Description" &&
                           (uri(elementPrefix) == kRdfNamespace || (uri(elementPrefix).empty() && elementPrefix == "rdf"));
        for (const Attribute& a : attributes) {
            if (a.name.compare(0, 6, "xmlns:") == 0) {
                if (a.value == kPdfANamespace)
                    m_claimsPdfA = true;
                if (a.value == kPdfUANamespace) {
                    self.heldClaim = true;
                    if (!self.cut)
                        m_cuts.push_back({a.from, a.to});
                }
                continue;
            }
            if (a.name == "xmlns" || self.cut)
                continue;
            if (inPdfUA(a.name)) {
                self.heldClaim = true;
                m_cuts.push_back({a.from, a.to});
            } else if (!(self.description && (prefixOf(a.name) == prefixOf(self.name)) &&
                         a.name.substr(a.name.find(':') + 1) == "about") && a.name.compare(0, 4, "xml:") != 0) {
                // A property given as an attribute stays, and keeps its description.
                self.keeps = true;
            }
        }
        if (self.cut && !inside && m_open.size() > 1)
            m_open[m_open.size() - 2].heldClaim = true;
        if (empty)
            close(i);
        return true;
    }

    bool scan()
    {
        size_t i = 0;
        while (i < m_packet.size()) {
            if (m_packet[i] != '<') {
                if (!isXmlSpace(m_packet[i]) && !m_open.empty())
                    m_open.back().keeps = true;
                ++i;
                continue;
            }
            const auto skipPast = [&](const char* end) {
                const size_t at = m_packet.find(end, i);
                if (at == std::string::npos)
                    return false;
                i = at + std::strlen(end);
                return true;
            };
            if (m_packet.compare(i, 4, "<!--") == 0) {
                if (!skipPast("-->"))
                    return false;
            } else if (m_packet.compare(i, 9, "<![CDATA[") == 0) {
                if (!m_open.empty())
                    m_open.back().keeps = true;
                if (!skipPast("]]>"))
                    return false;
            } else if (m_packet.compare(i, 2, "<?") == 0) {
                if (!skipPast("?>"))
                    return false;
            } else if (m_packet.compare(i, 2, "<!") == 0) {
                if (!skipPast(">"))
                    return false;
            } else if (m_packet.compare(i, 2, "</") == 0) {
                const size_t end = m_packet.find('>', i);
                if (end == std::string::npos || m_open.empty())
                    return false;
                std::string name = m_packet.substr(i + 2, end - i - 2);
                while (!name.empty() && isXmlSpace(name.back()))
                    name.pop_back();
                if (name != m_open.back().name)
                    return false;
                i = end + 1;
                close(i);
            } else if (!startTag(i)) {
                return false;
            }
        }
        return m_open.empty();
    }

    const std::string& m_packet;
    std::vector<Element> m_open;
    std::vector<std::pair<size_t, size_t>> m_cuts;
    bool m_claimsPdfA = false;
};

}  // namespace

// A file without tags is no PDF/UA file: the claim its metadata makes goes with the tags. The
// packet keeps the rest as it was; it is compressed like every stream the run writes, but for a
// PDF/A file, whose metadata stands unfiltered for the tools that look for it.
void Optimize::RemovePdfUAClaim()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_buffer* volatile loaded = nullptr;
    fz_buffer* volatile changed = nullptr;
    fz_try(ctx) {
        pdf_obj* metadata = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Metadata");
        if (pdf_is_stream(ctx, metadata)) {
            loaded = pdf_load_stream(ctx, metadata);
            unsigned char* bytes = nullptr;
            const size_t size = fz_buffer_storage(ctx, loaded, &bytes);
            const std::string packet(reinterpret_cast<const char*>(bytes), size);
            XmpClaims claims(packet);
            std::string lean;
            if (claims.WithoutPdfUA(lean)) {
                std::string packed;
                const bool compress = !claims.ClaimsPdfA() && VTQDeflate(lean, packed, VTQDeflateEffort::Best);
                const std::string& data = compress ? packed : lean;
                changed = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.data()),
                                                         data.size());
                pdf_dict_del(ctx, metadata, PDF_NAME(DecodeParms));
                if (compress)
                    pdf_dict_put(ctx, metadata, PDF_NAME(Filter), PDF_NAME(FlateDecode));
                else
                    pdf_dict_del(ctx, metadata, PDF_NAME(Filter));
                pdf_update_stream(ctx, doc, metadata, changed, 1);
            }
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, loaded);
        fz_drop_buffer(ctx, changed);
    }
    fz_catch(ctx) {
    }
}

// ---- outline ----

bool Optimize::RemoveBookMark(pdf_document* document, pdf_obj* item)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || !pdf_is_dict(ctx, item))
        return false;
    volatile bool removed = false;
    fz_try(ctx) {
        pdf_obj* prev = pdf_dict_get(ctx, item, PDF_NAME(Prev));
        pdf_obj* next = pdf_dict_get(ctx, item, PDF_NAME(Next));
        pdf_obj* parent = pdf_dict_get(ctx, item, PDF_NAME(Parent));
        const int num = pdf_to_num(ctx, item);
        if (pdf_is_dict(ctx, prev)) {
            if (pdf_is_dict(ctx, next)) {
                pdf_dict_put(ctx, prev, PDF_NAME(Next), next);
                pdf_dict_put(ctx, next, PDF_NAME(Prev), prev);
            } else {
                pdf_dict_del(ctx, prev, PDF_NAME(Next));
            }
            removed = true;
        } else if (pdf_is_dict(ctx, parent)) {
            if (pdf_is_dict(ctx, next))
                pdf_dict_del(ctx, next, PDF_NAME(Prev));
            pdf_obj* passed = nullptr;
            pdf_obj* child = pdf_dict_get(ctx, parent, PDF_NAME(First));
            for (int guard = 0; pdf_is_dict(ctx, child) && guard < 1000000; ++guard) {
                if (pdf_to_num(ctx, child) == num)
                    break;
                passed = child;
                child = pdf_dict_get(ctx, child, PDF_NAME(Next));
            }
            if (pdf_is_dict(ctx, child) && pdf_to_num(ctx, child) == num) {
                pdf_obj* holder = passed ? passed : parent;
                pdf_obj* key = passed ? PDF_NAME(Next) : PDF_NAME(First);
                if (pdf_is_dict(ctx, next))
                    pdf_dict_put(ctx, holder, key, next);
                else
                    pdf_dict_del(ctx, holder, key);
                removed = true;
            }
        }
        if (removed && pdf_is_dict(ctx, parent)) {
            // The parent's last child and its count of visible items follow the removal, so
            // that the outline stays consistent for readers that walk it backwards or count it.
            if (pdf_to_num(ctx, pdf_dict_get(ctx, parent, PDF_NAME(Last))) == num) {
                if (pdf_is_dict(ctx, prev))
                    pdf_dict_put(ctx, parent, PDF_NAME(Last), prev);
                else
                    pdf_dict_del(ctx, parent, PDF_NAME(Last));
            }
            pdf_obj* node = parent;
            for (int guard = 0; pdf_is_dict(ctx, node) && guard < 256; ++guard) {
                const int count = pdf_dict_get_int(ctx, node, PDF_NAME(Count));
                if (count > 0)
                    pdf_dict_put_int(ctx, node, PDF_NAME(Count), count - 1);
                else if (count < 0)
                    pdf_dict_put_int(ctx, node, PDF_NAME(Count), count + 1);
                if (count <= 0)
                    break;  // a closed item hides the change from its ancestors
                node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
            }
        }
    }
    fz_catch(ctx) {
    }
    return removed;
}

void Optimize::RmInvalidBookmarks()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    std::vector<bool> visited;
    std::function<void(pdf_obj*, int)> level = [&](pdf_obj* first, int depth) {
        if (depth > 64)
            return;
        pdf_obj* item = first;
        while (pdf_is_dict(ctx, item)) {
            const int num = pdf_to_num(ctx, item);
            if (num <= 0 || num >= static_cast<int>(visited.size()) || visited[num])
                return;  // the outline loops back on itself here
            visited[num] = true;
            pdf_obj* child = pdf_dict_get(ctx, item, PDF_NAME(First));
            if (pdf_is_dict(ctx, child))
                level(child, depth + 1);
            pdf_obj* next = pdf_dict_get(ctx, item, PDF_NAME(Next));
            bool invalid = false;
            pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
            if (pdf_is_dict(ctx, action)) {
                if (isGoTo(ctx, action, true))
                    invalid = destPageIndex(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)),
                                            pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoToR))) < 0;
            } else {
                invalid = destPageIndex(ctx, doc, pdf_dict_get(ctx, item, PDF_NAME(Dest))) < 0;
            }
            // An item that still holds children is kept: they may lead somewhere.
            invalid = invalid && pdf_dict_get_int(ctx, item, PDF_NAME(Count)) == 0 &&
                      !pdf_is_dict(ctx, pdf_dict_get(ctx, item, PDF_NAME(First)));
            if (invalid)
                RemoveBookMark(doc, item);
            item = next;
        }
    };
    fz_try(ctx) {
        visited.assign(static_cast<size_t>(pdf_xref_len(ctx, doc)), false);
        pdf_obj* outlines = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Outlines));
        level(pdf_dict_get(ctx, outlines, PDF_NAME(First)), 0);
    }
    fz_catch(ctx) {
    }
}

void Optimize::RmBookmark(pdf_obj* item, bool walk_siblings, std::set<int>& visited)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        rmBookmark(item, walk_siblings, visited, 0);
    }
    fz_catch(ctx) {
    }
}

// Runs inside the caller's error scope.
void Optimize::rmBookmark(pdf_obj* item, bool walkSiblings, std::set<int>& visited, int depth)
{
    fz_context* ctx = vtq::ctx();
    if (!pdf_is_dict(ctx, item) || depth > 64)
        return;
    const int num = pdf_to_num(ctx, item);
    if (num > 0 && !visited.insert(num).second)
        return;  // a child that leads back up the outline
    pdf_obj* child = pdf_dict_get(ctx, item, PDF_NAME(First));
    if (pdf_is_dict(ctx, child))
        rmBookmark(child, true, visited, depth + 1);
    if (!walkSiblings)
        return;
    pdf_obj* current = item;
    for (int guard = 0; pdf_is_dict(ctx, current) && guard < 1000000; ++guard) {
        pdf_obj* next = pdf_dict_get(ctx, current, PDF_NAME(Next));
        if (pdf_is_dict(ctx, next) && visited.count(pdf_to_num(ctx, next))) {
            RemoveBookMark(doc, current);
            return;  // the outline loops back on itself here
        }
        rmBookmark(next, false, visited, depth + 1);
        // The item keeps its own entries when unlinked, so `next` stays readable.
        RemoveBookMark(doc, current);
        current = next;
    }
}

// ---- orphaned pages ----

namespace {

bool isPageObject(fz_context* ctx, pdf_document* doc, int num)
{
    volatile bool page = false;
    pdf_obj* volatile obj = nullptr;
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, num);
        if (entry && (entry->type == 'n' || entry->type == 'o')) {
            obj = pdf_load_object(ctx, doc, num);
            page = pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Page));
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        page = false;
    }
    return page;
}

// The object number of page `index`'s dictionary; -1 when the page tree cannot be read.
int pageNumber(fz_context* ctx, pdf_document* doc, int index)
{
    volatile int num = -1;
    fz_try(ctx) {
        num = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, index));
    }
    fz_catch(ctx) {
        num = -1;
    }
    return num;
}

pdf_obj* newReference(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_obj* volatile ref = nullptr;
    fz_try(ctx) {
        ref = pdf_new_indirect(ctx, doc, num, 0);
    }
    fz_catch(ctx) {
        ref = nullptr;
    }
    return ref;
}

// The length of an object's text, or -1 when the object may not go into an object stream. With
// `anyKind`, dictionaries that are otherwise kept at the top level may go too.
int64_t packableSize(fz_context* ctx, pdf_document* doc, int num, bool anyKind)
{
    volatile int64_t size = -1;
    pdf_obj* volatile obj = nullptr;
    fz_try(ctx) {
        obj = pdf_load_object(ctx, doc, num);
        bool take = !pdf_is_number(ctx, obj);
        if (take && pdf_is_dict(ctx, obj)) {
            pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
            const bool topLevelKind =
                pdf_name_eq(ctx, type, PDF_NAME(Page)) || pdf_name_eq(ctx, type, PDF_NAME(Outlines)) ||
                pdf_name_eq(ctx, type, PDF_NAME(Annot)) || pdf_name_eq(ctx, type, PDF_NAME(OCMD)) ||
                pdf_name_eq(ctx, type, PDF_NAME(OCG)) ||
                pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Form));
            if (pdf_dict_get(ctx, obj, PDF_NAME(Length)) || (topLevelKind && !anyKind))
                take = false;
        }
        if (take) {
            size_t length = 0;
            char* text = pdf_sprint_obj(ctx, nullptr, 0, &length, obj, 1, 0);
            fz_free(ctx, text);
            size = static_cast<int64_t>(length);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, obj);
    }
    fz_catch(ctx) {
        size = -1;
    }
    return size;
}

}  // namespace

void Optimize::RemoveUselessObject()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    pdf_obj* pagesRoot = nullptr;
    int length = 0;
    std::vector<bool> live;
    fz_try(ctx) {
        pdf_obj* trailer = pdf_trailer(ctx, doc);
        pagesRoot = pdf_dict_get(ctx, pdf_dict_get(ctx, trailer, PDF_NAME(Root)), PDF_NAME(Pages));
        length = pdf_xref_len(ctx, doc);
    }
    fz_catch(ctx) {
        return;
    }
    if (!pagesRoot)
        return;
    RemoveUselessBlankPage(pagesRoot);
    live.assign(static_cast<size_t>(length), false);
    volatile int pages = 0;
    fz_try(ctx) {
        pages = pdf_count_pages(ctx, doc);
    }
    fz_catch(ctx) {
        return;  // without the page tree nothing can be told orphaned
    }
    for (int i = 0; i < pages; ++i) {
        const int num = pageNumber(ctx, doc, i);
        if (num < 0)
            return;
        if (num > 0 && num < length)
            live[num] = true;
    }
    std::vector<pdf_obj*> orphans;
    for (int num = 1; num < length; ++num)
        if (!live[num] && isPageObject(ctx, doc, num))
            orphans.push_back(newReference(ctx, doc, num));
    if (orphans.empty())
        return;
    // What the trailer still reaches stays, also when only an orphaned page shared it with the
    // rest of the document; an orphaned page something still points to stays too.
    vtq::DropDetachedObjects(ctx, doc, orphans);
    for (pdf_obj* o : orphans)
        pdf_drop_obj(ctx, o);
}

void Optimize::RemoveUselessBlankPage(pdf_obj* node)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !pdf_is_dict(ctx, node))
        return;
    std::vector<int> visited;
    // Nodes below the root whose /Kids is empty are freed and taken out of their parent's /Kids,
    // so that no kid refers to a free object. The root stays: every file needs a page tree.
    std::function<void(pdf_obj*, int)> walk = [&](pdf_obj* current, int depth) {
        if (depth > 64)
            return;
        pdf_obj* kids = pdf_dict_get(ctx, current, PDF_NAME(Kids));
        if (!pdf_is_array(ctx, kids))
            return;
        for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (!pdf_is_dict(ctx, kid) || !pdf_name_eq(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Type)), PDF_NAME(Pages)))
                continue;
            const int num = pdf_to_num(ctx, kid);
            if (std::find(visited.begin(), visited.end(), num) != visited.end())
                continue;
            visited.push_back(num);
            walk(kid, depth + 1);
            pdf_obj* theirs = pdf_dict_get(ctx, kid, PDF_NAME(Kids));
            if (pdf_is_array(ctx, theirs) && pdf_array_len(ctx, theirs) == 0) {
                pdf_array_delete(ctx, kids, i);
                if (num > 0)
                    deleteObject(ctx, doc, num);
            }
        }
    };
    fz_try(ctx) {
        visited.push_back(pdf_to_num(ctx, node));
        walk(node, 0);
    }
    fz_catch(ctx) {
    }
}

// ---- empty and unreachable objects ----

namespace {

// Optional arrays whose elements are an unordered list: an empty or missing element can go, and
// the array with it once nothing is left. In every other array (number and name trees, page
// kids, destinations, matrices, the required /Fields and /OCGs) nothing is taken out.
bool isListKey(fz_context* ctx, pdf_obj* key)
{
    static const char* const kLists[] = {"Annots", "ON", "OFF", "Order", "Contents", "CO", "AF"};
    const char* name = pdf_to_name(ctx, key);
    for (const char* k : kLists)
        if (std::strcmp(name, k) == 0)
            return true;
    return false;
}

}  // namespace

struct EmptyWalk {
    Optimize* self;
    fz_context* ctx;
    pdf_document* doc;
    std::set<int> empty;
    std::set<int> visited;
    std::deque<int> pending;  // references met too deep down: examined as roots of their own

    bool isEmpty(pdf_obj* obj, bool listElements, int depth)
    {
        if (!obj)
            return true;
        if (pdf_is_indirect(ctx, obj)) {
            const int num = pdf_to_num(ctx, obj);
            if (visited.count(num))
                return empty.count(num) != 0;
            if (depth > kMaxDirectDepth) {
                // Deep chains are taken up later, from the top, so the stack stays bounded.
                visited.insert(num);
                self->object_marks[static_cast<uint32_t>(num)] = true;
                pending.push_back(num);
                return false;
            }
            visited.insert(num);
            pdf_obj* target = nullptr;
            fz_try(ctx) {
                target = pdf_resolve_indirect(ctx, obj);
            }
            fz_catch(ctx) {
                target = nullptr;
            }
            const bool gone = !target || pdf_is_null(ctx, target) ||
                              (pdf_is_array(ctx, target) ? arrayEmpty(target, listElements, depth + 1)
                                                         : examine(target, depth + 1));
            if (gone) {
                empty.insert(num);
                return true;
            }
            self->object_marks[static_cast<uint32_t>(num)] = true;
            return false;
        }
        return examine(obj, depth + 1);
    }

    // True when `obj` (not a reference) is empty; removes its empty entries.
    bool examine(pdf_obj* obj, int depth)
    {
        if (depth > kMaxDirectDepth)
            return false;
        if (pdf_is_array(ctx, obj))
            return false;  // handled by the dictionary that holds it
        if (pdf_is_stream(ctx, obj) || pdf_is_dict(ctx, obj)) {
            const bool stream = pdf_is_stream(ctx, obj);
            if (self->Switch(2))
                self->RemoveSpecialAttr(obj);
            const int n = pdf_dict_len(ctx, obj);
            std::vector<pdf_obj*> keys;
            for (int i = 0; i < n; ++i)
                keys.push_back(pdf_keep_obj(ctx, pdf_dict_get_key(ctx, obj, i)));
            bool keeps = false;
            for (pdf_obj* key : keys) {
                pdf_obj* value = pdf_dict_get(ctx, obj, key);
                bool gone = false;
                if (pdf_is_array(ctx, value) && !pdf_is_indirect(ctx, value))
                    gone = arrayEmpty(value, isListKey(ctx, key), depth);
                else
                    gone = isEmpty(value, isListKey(ctx, key), depth);
                // A tiling pattern and a page need their resources even when empty: readers
                // refuse a pattern without them. The optional-content properties need their
                // default configuration, however little it says.
                const bool required = (stream && pdf_name_eq(ctx, key, PDF_NAME(Length))) ||
                                      pdf_name_eq(ctx, key, PDF_NAME(Resources)) ||
                                      (pdf_name_eq(ctx, key, PDF_NAME(D)) && pdf_dict_get(ctx, obj, PDF_NAME(OCGs)));
                if (gone && self->Switch(1) && !required)
                    pdf_dict_del(ctx, obj, key);
                else
                    keeps = true;
                pdf_drop_obj(ctx, key);
            }
            return !stream && !keeps;
        }
        return false;  // numbers, names, strings, booleans, null
    }

    bool arrayEmpty(pdf_obj* array, bool list, int depth)
    {
        if (depth > kMaxDirectDepth)
            return false;
        if (pdf_array_len(ctx, array) == 0)
            return list;
        bool keeps = false;
        for (int i = 0; i < pdf_array_len(ctx, array);) {
            pdf_obj* element = pdf_array_get(ctx, array, i);
            bool gone = pdf_is_array(ctx, element) && !pdf_is_indirect(ctx, element)
                            ? arrayEmpty(element, false, depth + 1)
                            : isEmpty(element, false, depth);
            if (gone && list && self->Switch(1)) {
                pdf_array_delete(ctx, array, i);
            } else {
                keeps = true;
                ++i;
            }
        }
        return !keeps && list;
    }
};

void Optimize::RemoveEmptyAndUnreachable()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    EmptyWalk walk{this, ctx, doc, {}, {}, {}};
    fz_try(ctx) {
        walk.examine(pdf_trailer(ctx, doc), 0);
        while (!walk.pending.empty()) {
            const int num = walk.pending.front();
            walk.pending.pop_front();
            pdf_obj* target = pdf_load_object(ctx, doc, num);
            fz_try(ctx)
                walk.examine(target, 0);
            fz_always(ctx)
                pdf_drop_obj(ctx, target);
            fz_catch(ctx)
                fz_rethrow(ctx);
        }
    }
    fz_catch(ctx) {
        return;  // a walk that did not finish frees nothing
    }
    // Whatever the trailer reaches stays, whatever the walk above decided: it only marks what
    // it could prove in use, and a reachable object is never freed.
    std::vector<bool> kept;
    fz_try(ctx) {
        kept = vtq::ReachableObjects(ctx, doc, {pdf_trailer(ctx, doc)});
    }
    fz_catch(ctx) {
        return;
    }
    for (const auto& [num, mark] : object_marks) {
        if (mark || num == 0)
            continue;
        if (num < kept.size() && kept[num])
            continue;
        deleteObject(ctx, doc, static_cast<int>(num));
    }
}

void Optimize::RemoveSpecialAttr(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || special_attrs.empty())
        return;
    fz_try(ctx) {
        pdf_obj* type = pdf_dict_get(ctx, dict, PDF_NAME(Type));
        const auto set = special_attrs.find(pdf_is_name(ctx, type) ? pdf_to_name(ctx, type) : "");
        if (pdf_is_name(ctx, type) && set != special_attrs.end()) {
            for (const std::string& key : set->second) {
                pdf_obj* value = pdf_dict_gets(ctx, dict, key.c_str());
                if (!value)
                    continue;
                // The referenced object goes with the entry only when nothing else holds it:
                // the unreachable-object step frees it then.
                pdf_dict_dels(ctx, dict, key.c_str());
            }
        }
    }
    fz_catch(ctx) {
    }
}

// ---- stream re-encoding ----

void Optimize::ConvertEncodings()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !(switches[19] || switches[20]))
        return;
    fz_try(ctx) {
        const int length = pdf_xref_len(ctx, doc);
        std::vector<bool> visited(static_cast<size_t>(length), false);
        std::vector<pdf_obj*> stack;
        const int pages = pdf_count_pages(ctx, doc);
        for (int i = pages - 1; i >= 0; --i)
            stack.push_back(pdf_keep_obj(ctx, pdf_lookup_page_obj(ctx, doc, i)));
        while (!stack.empty()) {
            pdf_obj* obj = stack.back();
            stack.pop_back();
            fz_try(ctx) {
                const int num = pdf_is_indirect(ctx, obj) ? pdf_to_num(ctx, obj) : 0;
                volatile const bool enter = num <= 0 || num >= length || !visited[num];
                if (num > 0 && num < length)
                    visited[num] = true;
                pdf_obj* const volatile target = pdf_resolve_indirect_chain(ctx, obj);
                if (enter && num > 0 && pdf_is_stream(ctx, obj)) {
                    pdf_obj* filter = pdf_dict_get(ctx, target, PDF_NAME(Filter));
                    const bool plain = !filter && switches[19];
                    const bool lzw = switches[20] && pdf_name_eq(ctx, filter, PDF_NAME(LZWDecode));
                    if (plain || lzw) {
                        fz_buffer* decoded = pdf_load_stream(ctx, obj);
                        fz_buffer* volatile packed = nullptr;
                        fz_try(ctx) {
                            size_t size = 0;
                            unsigned char* data = fz_new_deflated_data_from_buffer(ctx, &size, decoded, FZ_DEFLATE_BEST);
                            packed = fz_new_buffer_from_data(ctx, data, size);
                            pdf_dict_del(ctx, target, PDF_NAME(DecodeParms));
                            pdf_dict_put(ctx, target, PDF_NAME(Filter), PDF_NAME(FlateDecode));
                            pdf_update_stream(ctx, doc, obj, packed, 1);
                        }
                        fz_always(ctx) {
                            fz_drop_buffer(ctx, packed);
                            fz_drop_buffer(ctx, decoded);
                        }
                        fz_catch(ctx) {
                            // A stream that cannot be decoded keeps its data.
                        }
                    }
                }
                if (enter && (pdf_is_dict(ctx, target) || pdf_is_array(ctx, target))) {
                    if (pdf_is_dict(ctx, target)) {
                        const int n = pdf_dict_len(ctx, target);
                        for (int k = 0; k < n; ++k) {
                            pdf_obj* key = pdf_dict_get_key(ctx, target, k);
                            if (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(Prev)) ||
                                pdf_name_eq(ctx, key, PDF_NAME(P)))
                                continue;
                            stack.push_back(pdf_keep_obj(ctx, pdf_dict_get_val(ctx, target, k)));
                        }
                    } else {
                        const int n = pdf_array_len(ctx, target);
                        for (int k = 0; k < n; ++k)
                            stack.push_back(pdf_keep_obj(ctx, pdf_array_get(ctx, target, k)));
                    }
                }
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, obj);
            }
            fz_catch(ctx) {
            }
        }
    }
    fz_catch(ctx) {
    }
}

// ---- object streams ----

void Optimize::CreateObjStream(uint32_t first, uint32_t last)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return;
    obj_streams.clear();
    constexpr size_t kMaxObjects = 200;
    constexpr size_t kMaxBodies = 1048576;
    volatile int catalog = 0;
    fz_try(ctx) {
        catalog = pdf_to_num(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)));
    }
    fz_catch(ctx) {
    }
    std::vector<uint32_t> current;
    size_t bodies = 0;
    auto close = [&] {
        if (!current.empty())
            obj_streams.push_back(current);
        current.clear();
        bodies = 0;
    };
    for (uint32_t n = first; n <= last; ++n) {
        if (static_cast<int>(n) == catalog || !CPDF_CreatorCompress::CanPack(doc, n))
            continue;
        const bool packedBefore = n < source_packed.size() && source_packed[n];
        const int64_t size = packableSize(ctx, doc, static_cast<int>(n), packedBefore);
        if (size < 0)
            continue;
        if (bodies > kMaxBodies)
            close();
        current.push_back(n);
        bodies += static_cast<size_t>(size);
        if (current.size() == kMaxObjects)
            close();
    }
    close();
}
