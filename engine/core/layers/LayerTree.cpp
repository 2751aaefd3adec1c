/*
 * Builds the layer tree from /OCProperties /D /Order and maintains the dictionaries around it. The
 * constructor calls read, which finds the properties and lets readOrder turn nested arrays into
 * LayerNode children. Later edits come from the nodes, which call EnsureProperties, RegisterGroup
 * and UnregisterGroup from inside their own MuPDF guard, since these three catch nothing. The
 * document and the properties dictionary are borrowed, so the document has to outlive the tree and
 * its copies.
 */
#include "core/layers/LayerTree.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/layers/LayerSupport.h"

#include <unordered_set>

using namespace vtq::layers;

namespace {
// The outermost array is depth 0, so arrays at depths 0 to 32 are read and deeper ones are
// skipped.
constexpr int kMaxOrderDepth = 32;
}  // namespace

// Reads one /Order array into `parent`, at every depth; a group followed by an array takes the
// array's entries as its children, a title string names the entry of the array it stands in.
void LayerTree::readOrder(fz_context* ctx, pdf_obj* array, LayerNode* parent, int depth,
                          std::unordered_set<pdf_obj*>& seen, bool titled)
{
    pdf_obj* resolved = pdf_resolve_indirect(ctx, array);
    // Each resolved array is read once. This ends the recursion when an array contains itself,
    // directly or through others.
    if (depth > kMaxOrderDepth || !resolved || !seen.insert(resolved).second)
        return;
    LayerNode* lastGroup = nullptr;
    int n = pdf_array_len(ctx, resolved);
    for (int i = 0; i < n; ++i) {
        pdf_obj* entry = pdf_array_get(ctx, resolved, i);
        pdf_obj* target = pdf_resolve_indirect(ctx, entry);
        // Groups must be references: their object number is what later finds them in /OCGs, /ON,
        // /OFF and /Locked.
        if (pdf_is_indirect(ctx, entry) && isGroup(ctx, target)) {
            // The node gets a reference and not the resolved dictionary, so that pdf_to_num works
            // on it and pushing it into an array writes a reference. The node keeps its own count,
            // hence the drop below.
            pdf_obj* ref = pdf_new_indirect(ctx, m_document, pdf_to_num(ctx, entry), 0);
            auto child = std::make_unique<LayerNode>(this, fromUtf8(pdf_dict_get_text_string(ctx, target, PDF_NAME(Name))), ref);
            pdf_drop_obj(ctx, ref);
            lastGroup = child.get();
            parent->m_children.push_back(std::move(child));
        } else if (pdf_is_array(ctx, entry)) {
            LayerNode* into = lastGroup;
            // An array with no group before it becomes a node without a group. `[5 0 R [6 0 R]
            // [(T) 7 0 R]]` gives group 5 with child 6, then a node titled T with child 7.
            if (!into) {
                parent->m_children.push_back(std::make_unique<LayerNode>(this, std::wstring(), nullptr));
                into = parent->m_children.back().get();
            }
            into->m_titleArray = target;
            readOrder(ctx, entry, into, depth + 1, seen, true);
            // A group takes one array; a second array right after it starts a node of its own.
            lastGroup = nullptr;
        } else if (pdf_is_string(ctx, entry) && titled) {
            // The title is kept beside the group's own name: reading renames nothing.
            parent->m_hasTitle = true;
            parent->m_title = fromUtf8(pdf_to_text_string(ctx, entry));
            if (!parent->m_group)
                parent->m_name = parent->m_title;
        }
    }
}

// The root is a nameless node without a group whose children are the top-level entries. It is
// built before m_document is set, which works because the node's constructor just stores the tree
// pointer.
LayerTree::LayerTree(const VTQPDFDocument& document)
    : m_root(std::make_unique<LayerNode>(this, std::wstring(), nullptr)), m_document(document.GetDocument()),
      m_engineDocument(&document)
{
    read();
}

// Copies the nodes but shares the document and its properties. Both trees write the same /Order,
// so the later write replaces the earlier one.
LayerTree::LayerTree(const LayerTree& other)
    : m_root(std::make_unique<LayerNode>(*other.m_root, this)), m_document(other.m_document),
      m_engineDocument(other.m_engineDocument), m_properties(other.m_properties)
{
}

LayerTree& LayerTree::operator=(const LayerTree& other)
{
    // Without this exit, self-assignment would rebuild the nodes and invalidate pointers that
    // callers hold.
    if (this == &other)
        return *this;
    // The copy is complete before the old root is destroyed. Pointers to nodes of the old tree are
    // invalid afterwards.
    m_root = std::make_unique<LayerNode>(*other.m_root, this);
    m_document = other.m_document;
    m_engineDocument = other.m_engineDocument;
    m_properties = other.m_properties;
    return *this;
}

LayerTree::~LayerTree()
{
    m_root.reset();
    // Borrowed from the document, so it is cleared and not dropped.
    m_properties = nullptr;
}

void LayerTree::read()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return;
    fz_try(ctx) {
        pdf_obj* props = pdf_dict_getp(ctx, pdf_trailer(ctx, m_document), "Root/OCProperties");
        if (pdf_is_dict(ctx, props)) {
            // Set before /Order is read, so the properties stay available even if reading the
            // order fails.
            m_properties = pdf_resolve_indirect(ctx, props);
            pdf_obj* order = pdf_dict_getp(ctx, m_properties, "D/Order");
            std::unordered_set<pdf_obj*> seen;
            if (pdf_is_array(ctx, order))
                readOrder(ctx, order, m_root.get(), 0, seen, false);
        }
    }
    fz_catch(ctx) {
        // What was read before the damage is the tree.
    }
}

bool LayerTree::SetBaseState(_UsageState state)
{
    fz_context* ctx = vtq::ctx();
    // Does not create missing properties; a document without them gives false.
    if (!ctx || !m_properties || (state != kOn && state != kOff))
        return false;
    volatile bool ok = true;
    fz_try(ctx) {
        pdf_obj* d = ensureDict(ctx, m_properties, PDF_NAME(D));
        pdf_dict_put(ctx, d, PDF_NAME(BaseState), state == kOn ? PDF_NAME(ON) : PDF_NAME(OFF));
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

LayerTree::_UsageState LayerTree::GetBaseState() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_properties)
        return kOn;
    volatile bool off = false;
    fz_try(ctx) {
        // Only an explicit /OFF counts as off. A missing entry, any other name or a MuPDF error
        // gives on, the PDF default.
        off = pdf_name_eq(ctx, pdf_dict_getp(ctx, m_properties, "D/BaseState"), PDF_NAME(OFF));
    }
    fz_catch(ctx) {
    }
    return off ? kOff : kOn;
}

pdf_obj* LayerTree::EnsureProperties()
{
    fz_context* ctx = vtq::ctx();
    // The dictionary is looked up or made once and then reused.
    if (m_properties || !ctx || !m_document)
        return m_properties;
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root));
    pdf_obj* props = pdf_dict_get(ctx, root, PDF_NAME(OCProperties));
    // An existing dictionary is taken as it is; the default entries are written just for a new
    // one.
    if (!pdf_is_dict(ctx, props)) {
        props = pdf_dict_put_dict(ctx, root, PDF_NAME(OCProperties), 2);
        pdf_dict_put_array(ctx, props, PDF_NAME(OCGs), 4);
        pdf_obj* d = pdf_dict_put_dict(ctx, props, PDF_NAME(D), 2);
        pdf_dict_put(ctx, d, PDF_NAME(BaseState), PDF_NAME(ON));
        pdf_dict_put_array(ctx, d, PDF_NAME(Order), 4);
    }
    m_properties = pdf_resolve_indirect(ctx, props);
    return m_properties;
}

void LayerTree::RegisterGroup(pdf_obj* group)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* props = EnsureProperties();
    if (!props || !group)
        return;
    pdf_obj* ocgs = ensureArray(ctx, props, PDF_NAME(OCGs));
    // Compared by number, because two references to one group can be different pointers.
    if (findByNumber(ctx, ocgs, pdf_to_num(ctx, group)) < 0)
        pdf_array_push(ctx, ocgs, group);
}

void LayerTree::UnregisterGroup(pdf_obj* group)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_properties || !group)
        return;
    int num = pdf_to_num(ctx, group);
    // Searches again after each deletion, because entries shift down and a group may be listed
    // more than once. A missing array has length 0 and ends the loop at once.
    auto removeAll = [&](pdf_obj* array) {
        for (int at; (at = findByNumber(ctx, array, num)) >= 0;)
            pdf_array_delete(ctx, array, at);
    };
    // /Order is not touched here; RemoveChild rewrites it afterwards. The group's dictionary stays
    // in the document too.
    removeAll(pdf_dict_get(ctx, m_properties, PDF_NAME(OCGs)));
    std::vector<pdf_obj*> configs = {pdf_dict_get(ctx, m_properties, PDF_NAME(D))};
    pdf_obj* more = pdf_dict_get(ctx, m_properties, PDF_NAME(Configs));
    // /Configs is optional; when it is missing, the default configuration is the only one handled.
    for (int i = 0; i < pdf_array_len(ctx, more); ++i)
        configs.push_back(pdf_array_get(ctx, more, i));
    for (pdf_obj* config : configs)
        for (pdf_obj* key : {PDF_NAME(ON), PDF_NAME(OFF), PDF_NAME(Locked)})
            removeAll(pdf_dict_get(ctx, config, key));
}

bool CheckOCGVisible(fpdf_ocg_t__* group, const VTQPDFDocument& document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document.GetDocument();
    if (!ctx || !doc || !group)
        return false;
    // Stays false when MuPDF fails, so an error reads as not visible.
    volatile bool visible = false;
    fz_try(ctx) {
        // Asks for the "View" usage, so the answer is about showing on screen and not about
        // printing or export.
        visible = !pdf_is_ocg_hidden(ctx, doc, nullptr, "View", group);
    }
    fz_catch(ctx) {
    }
    return visible;
}
