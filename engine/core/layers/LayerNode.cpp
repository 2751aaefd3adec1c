/*
 * Keeps the nodes of a document's layer tree in step with the PDF's optional-content dictionaries.
 * AddChild and RemoveChild change the child vectors first, then writetopdf rebuilds the whole
 * /Order array through ProcessChild. Name, lock, visibility and usage edits go straight into the
 * group dictionary or the default configuration. The tree supplies the shared /OCProperties
 * dictionary and the /OCGs registration, while each node holds its own counted reference to its
 * group. Groups are matched by object number and not by pointer, so m_group has to be an indirect
 * reference. MuPDF errors raised inside guarded() end there as false.
 */
#include "core/layers/LayerNode.h"

#include "core/document/VTQEngineContext.h"
#include "core/layers/LayerSupport.h"
#include "core/layers/LayerTree.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>

using namespace vtq::layers;

namespace {

// Includes the node's own group, unlike GetOCGS, which starts at the children. The pointers are
// borrowed, so they are good while the nodes live.
void collectGroups(const LayerNode* node, std::vector<pdf_obj*>& out)
{
    if (node->GetDict())
        out.push_back(node->GetDict());
    for (const auto& child : node->GetChildren())
        collectGroups(child.get(), out);
}

pdf_obj* usageEntry(fz_context* ctx, pdf_obj* group, const char* kind)
{
    // MuPDF lookups on a null dictionary give null, so a group without /Usage needs no check here;
    // the readers turn the null into kNotSet, 0 or an empty subtype.
    return pdf_dict_gets(ctx, pdf_dict_get(ctx, group, PDF_NAME(Usage)), kind);
}

int32_t stateOf(fz_context* ctx, pdf_obj* name)
{
    if (pdf_name_eq(ctx, name, PDF_NAME(ON)))
        return LayerTree::kOn;
    if (pdf_name_eq(ctx, name, PDF_NAME(OFF)))
        return LayerTree::kOff;
    // Null and any name other than /ON and /OFF end here, so a missing entry and an unknown one
    // look the same to callers.
    return LayerTree::kNotSet;
}

// Runs `fn` inside a MuPDF guard; false when MuPDF failed.
template <typename Fn>
bool guarded(Fn&& fn)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return false;
    volatile bool ok = true;
    fz_try(ctx) {
        // A `return` inside `fn` leaves the lambda and not the fz_try block. Jumping out of fz_try
        // itself would leave MuPDF's exception stack unbalanced, so early exits belong in the
        // lambda.
        fn(ctx);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

// Replaces the usage sub-dictionary `kind` of the group with a new one holding `key` = the state.
bool setUsageState(pdf_obj* group, const char* kind, const char* key, int32_t state)
{
    if (!group)
        return false;
    return guarded([&](fz_context* ctx) {
        pdf_obj* usage = ensureDict(ctx, group, PDF_NAME(Usage));
        pdf_obj* sub = pdf_new_dict(ctx, pdf_get_bound_document(ctx, group), 1);
        // The usage dictionary takes over the reference to `sub`, which stays usable below because
        // its new owner keeps it alive. Whatever the old sub-dictionary held besides the state is
        // gone.
        pdf_dict_puts_drop(ctx, usage, kind, sub);
        // Any other state writes no key: kNotSet (3) leaves an empty sub-dictionary, which the
        // getters read back as kNotSet.
        if (state == LayerTree::kOn || state == LayerTree::kOff)
            pdf_dict_puts(ctx, sub, key, state == LayerTree::kOn ? PDF_NAME(ON) : PDF_NAME(OFF));
    });
}

}  // namespace

LayerNode::LayerNode(LayerTree* tree, std::wstring name, fpdf_ocg_t__* group)
    : m_name(std::move(name)), m_tree(tree)
{
    // The node takes its own reference, so the caller still has to drop the one it passed in.
    if (group && vtq::ctx())
        m_group = pdf_keep_obj(vtq::ctx(), group);
}

LayerNode::LayerNode(const LayerNode& other, LayerTree* tree)
    : m_name(other.m_name), m_titleArray(other.m_titleArray), m_hasTitle(other.m_hasTitle), m_title(other.m_title),
      m_tree(tree)
{
    // Both nodes point at the same group object, each with its own reference. The copy is deep for
    // the nodes, not for the PDF objects.
    if (other.m_group && vtq::ctx())
        m_group = pdf_keep_obj(vtq::ctx(), other.m_group);
    // Each child gets the new tree as well; a child left with the old pointer would write the
    // other tree's /Order.
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<LayerNode>(*child, tree));
}

LayerNode::~LayerNode()
{
    // Children drop their groups before this node drops its own.
    m_children.clear();
    if (m_group && vtq::ctx())
        pdf_drop_obj(vtq::ctx(), m_group);
}

LayerNode* LayerNode::GetChild(int index) const
{
    return index >= 0 && index < (int)m_children.size() ? m_children[index].get() : nullptr;
}

void LayerNode::SetTitle(std::wstring title)
{
    m_hasTitle = true;
    m_title = std::move(title);
    // Without a group the title is the only name the node has, so the two stay equal. With a
    // group, m_name goes on mirroring the group's /Name. This changes memory alone; /Order gets
    // the title at the next writetopdf.
    if (!m_group)
        m_name = m_title;
}

LayerNode* LayerNode::AddChildInner(int index, const wchar_t* name, bool isLayer, LayerTree* tree)
{
    if (!tree)
        return nullptr;
    // With 3 children, an index of 10 becomes 3 (append) and -1 becomes 0 (insert in front).
    index = std::clamp(index, 0, (int)m_children.size());
    auto node = std::make_unique<LayerNode>(tree, name ? std::wstring(name) : std::wstring(), nullptr);
    if (!isLayer) {
        // A node without a group is written to /Order only if it has children or a title, so the
        // title flag keeps a new empty heading from vanishing.
        node->m_hasTitle = true;
        node->m_title = node->m_name;
    }
    LayerNode* raw = node.get();
    m_children.insert(m_children.begin() + index, std::move(node));
    return raw;
}

LayerNode* LayerNode::AddChild(int index, const wchar_t* name, bool isLayer, LayerTree* tree)
{
    if (!tree || !tree->GetDocument())
        return nullptr;
    // The node goes into the vector before the PDF is touched, and is taken out again below if
    // MuPDF fails.
    LayerNode* node = AddChildInner(index, name, isLayer, tree);
    bool ok = guarded([&](fz_context* ctx) {
        if (isLayer) {
            pdf_obj* group = pdf_add_new_dict(ctx, tree->GetDocument(), 2);
            pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(OCG));
            pdf_dict_put_text_string(ctx, group, PDF_NAME(Name), toUtf8(node->m_name).c_str());
            // The reference returned by pdf_add_new_dict passes to the node without another keep;
            // the destructor drops it.
            node->m_group = group;
            // A group missing from /OCGs is not optional content to any reader.
            tree->RegisterGroup(group);
        } else {
            tree->EnsureProperties();
        }
    });
    if (!ok) {
        // Searched by pointer, since the requested index may have been clamped. Erasing destroys
        // the node, which also drops a group it already took.
        m_children.erase(std::find_if(m_children.begin(), m_children.end(),
                                      [&](const auto& child) { return child.get() == node; }));
        return nullptr;
    }
    // Runs after the group is registered, and outside the lambda because writetopdf has a guard of
    // its own.
    writetopdf();
    return node;
}

int LayerNode::RemoveChild(int index)
{
    if (!m_tree || index < 0 || index >= (int)m_children.size())
        return 0;
    // Held until the function returns, so the group pointers collected in `gone` stay valid while
    // they are unregistered.
    std::unique_ptr<LayerNode> removed = std::move(m_children[index]);
    m_children.erase(m_children.begin() + index);
    std::vector<pdf_obj*> gone, kept;
    collectGroups(removed.get(), gone);
    // Collected after the erase, so `kept` describes the tree without the removed branch.
    collectGroups(m_tree->GetRootNode(), kept);
    guarded([&](fz_context* ctx) {
        for (pdf_obj* group : gone) {
            int num = pdf_to_num(ctx, group);
            // The same group may stand at several places in /Order. If group 12 is removed here
            // but still listed elsewhere, it must stay in /OCGs.
            bool stillUsed = std::any_of(kept.begin(), kept.end(), [&](pdf_obj* g) { return pdf_to_num(ctx, g) == num; });
            if (!stillUsed)
                m_tree->UnregisterGroup(group);
        }
    });
    writetopdf();
    return 1;
}

bool LayerNode::SetName(const wchar_t* name)
{
    // The name changes in memory even when the node has no group and the result is false. A null
    // name counts as empty.
    m_name = name ? name : L"";
    if (!m_group)
        return false;
    return guarded([&](fz_context* ctx) { pdf_dict_put_text_string(ctx, m_group, PDF_NAME(Name), toUtf8(m_name).c_str()); });
}

bool LayerNode::IsLocked() const
{
    if (!m_tree || !m_group || !m_tree->GetOCPDDict())
        return false;
    volatile bool locked = false;
    guarded([&](fz_context* ctx) {
        // A missing /Locked array has length 0, so the search gives -1 and the node counts as
        // unlocked.
        locked = findByNumber(ctx, pdf_dict_getp(ctx, m_tree->GetOCPDDict(), "D/Locked"), pdf_to_num(ctx, m_group)) >= 0;
    });
    return locked;
}

bool LayerNode::SetLocked(bool locked)
{
    if (!m_tree || !m_group)
        return false;
    pdf_obj* props = m_tree->GetOCPDDict();
    guarded([&](fz_context* ctx) {
        pdf_obj* d = pdf_dict_get(ctx, props, PDF_NAME(D));
        if (!pdf_is_dict(ctx, d))
            return;
        pdf_obj* list = ensureArray(ctx, d, PDF_NAME(Locked));
        // Looking first keeps a repeated lock from adding a second entry, and makes unlocking a
        // group that is not listed a no-op.
        int at = findByNumber(ctx, list, pdf_to_num(ctx, m_group));
        if (locked && at < 0)
            pdf_array_push(ctx, list, m_group);
        else if (!locked && at >= 0)
            pdf_array_delete(ctx, list, at);
    });
    return true;
}

bool LayerNode::SetDefaultVisible(bool visible)
{
    if (!m_tree || !m_tree->GetOCPDDict() || !m_group)
        return false;
    pdf_obj* props = m_tree->GetOCPDDict();
    return guarded([&](fz_context* ctx) {
        pdf_obj* d = pdf_dict_get(ctx, props, PDF_NAME(D));
        if (!pdf_is_dict(ctx, d))
            return;
        // Both arrays are made if missing, since the group is added to one and taken out of the
        // other.
        pdf_obj* on = ensureArray(ctx, d, PDF_NAME(ON));
        pdf_obj* off = ensureArray(ctx, d, PDF_NAME(OFF));
        int num = pdf_to_num(ctx, m_group);
        pdf_obj* add = visible ? on : off;
        pdf_obj* drop = visible ? off : on;
        // Showing group 12 when /OFF holds it puts 12 into /ON and removes it from /OFF. Left in
        // both, its default state would be contradictory.
        if (findByNumber(ctx, add, num) < 0)
            pdf_array_push(ctx, add, m_group);
        int at = findByNumber(ctx, drop, num);
        if (at >= 0)
            pdf_array_delete(ctx, drop, at);
    });
}

int32_t LayerNode::GetViewUsage() const
{
    volatile int32_t state = LayerTree::kNotSet;
    // Without a group, /Usage, /View or a valid /ViewState, the result stays kNotSet.
    if (m_group)
        guarded([&](fz_context* ctx) { state = stateOf(ctx, pdf_dict_gets(ctx, usageEntry(ctx, m_group, "View"), "ViewState")); });
    return state;
}

int32_t LayerNode::GetExportUsage() const
{
    volatile int32_t state = LayerTree::kNotSet;
    if (m_group)
        guarded([&](fz_context* ctx) { state = stateOf(ctx, pdf_dict_gets(ctx, usageEntry(ctx, m_group, "Export"), "ExportState")); });
    return state;
}

LayerPrintData LayerNode::GetPrintUsage() const
{
    LayerPrintData data;
    if (!m_group)
        return data;
    guarded([&](fz_context* ctx) {
        // May be null; the lookups below then leave the state at kNotSet and the subtype empty.
        pdf_obj* print = usageEntry(ctx, m_group, "Print");
        data.state = stateOf(ctx, pdf_dict_gets(ctx, print, "PrintState"));
        // The subtype is copied into a std::string, so the result does not depend on the PDF
        // object's lifetime. Values that are not names are ignored.
        pdf_obj* subtype = pdf_dict_get(ctx, print, PDF_NAME(Subtype));
        if (pdf_is_name(ctx, subtype))
            data.subtype = pdf_to_name(ctx, subtype);
    });
    return data;
}

LayerZoomData LayerNode::GetZoomUsage() const
{
    LayerZoomData data;
    if (!m_group)
        return data;
    guarded([&](fz_context* ctx) {
        pdf_obj* zoom = usageEntry(ctx, m_group, "Zoom");
        // A bound that is missing or not a number reads as 0.
        data.min = pdf_to_real(ctx, pdf_dict_gets(ctx, zoom, "min"));
        data.max = pdf_to_real(ctx, pdf_dict_gets(ctx, zoom, "max"));
    });
    return data;
}

bool LayerNode::SetViewUsage(int32_t state)
{
    return setUsageState(m_group, "View", "ViewState", state);
}

bool LayerNode::SetExportUsage(int32_t state)
{
    return setUsageState(m_group, "Export", "ExportState", state);
}

bool LayerNode::SetPrintUsage(const LayerPrintData& data)
{
    if (!m_group)
        return false;
    return guarded([&](fz_context* ctx) {
        pdf_obj* usage = ensureDict(ctx, m_group, PDF_NAME(Usage));
        pdf_obj* print = pdf_new_dict(ctx, pdf_get_bound_document(ctx, m_group), 2);
        // The old /Print dictionary is replaced as a whole, so `data` must carry both values. To
        // change the state alone, start from GetPrintUsage and pass its subtype back.
        pdf_dict_puts_drop(ctx, usage, "Print", print);
        if (!data.subtype.empty())
            pdf_dict_put_name(ctx, print, PDF_NAME(Subtype), data.subtype.c_str());
        if (data.state == LayerTree::kOn || data.state == LayerTree::kOff)
            pdf_dict_puts(ctx, print, "PrintState", data.state == LayerTree::kOn ? PDF_NAME(ON) : PDF_NAME(OFF));
    });
}

bool LayerNode::SetZoomUsage(const LayerZoomData& data)
{
    if (!m_group)
        return false;
    return guarded([&](fz_context* ctx) {
        pdf_obj* usage = ensureDict(ctx, m_group, PDF_NAME(Usage));
        pdf_obj* zoom = pdf_new_dict(ctx, pdf_get_bound_document(ctx, m_group), 2);
        // Attached before it is filled, so an error while adding the bounds cannot leak the
        // dictionary.
        pdf_dict_puts_drop(ctx, usage, "Zoom", zoom);
        pdf_dict_puts_drop(ctx, zoom, "min", pdf_new_real(ctx, data.min));
        pdf_dict_puts_drop(ctx, zoom, "max", pdf_new_real(ctx, data.max));
    });
}

bool LayerNode::RemoveUsage(int32_t kind)
{
    if (!m_group)
        return false;
    // A kind outside the four constants, such as 1, gives no key: nothing is deleted and the
    // result is still true.
    const char* key = kind == kUsageView ? "View" : kind == kUsagePrint ? "Print" : kind == kUsageExport ? "Export"
                    : kind == kUsageZoom ? "Zoom" : nullptr;
    if (key)
        guarded([&](fz_context* ctx) { pdf_dict_dels(ctx, pdf_dict_get(ctx, m_group, PDF_NAME(Usage)), key); });
    return true;
}

bool LayerNode::IsInPage(VTQPDFPage& page) const
{
    fz_context* ctx = vtq::ctx();
    // The page's objects have to be parsed beforehand; a page with no objects loaded gives false.
    if (!ctx || !m_group || page.GetObjects().empty())
        return false;
    int num = pdf_to_num(ctx, m_group);
    pdf_document* doc = page.GetPDFDocument();
    volatile bool found = false;
    guarded([&](fz_context* c) {
        // A mark's properties may be a reference or an already resolved dictionary; objectNumber
        // reduces both to a number that can be compared with the group's.
        for (const auto& object : page.GetObjects())
            for (const auto& mark : object->marks)
                if (objectNumber(c, doc, mark.properties) == num)
                    found = true;
    });
    return found;
}

void ProcessChild(LayerNode* node, pdf_document* doc, pdf_obj* order)
{
    fz_context* ctx = vtq::ctx();
    // Decides the shape in /Order. A bare group 12 becomes `12 0 R`; with the title A and a child
    // 13 it becomes `12 0 R [(A) 13 0 R]`; without a group it is just the bracketed part. No
    // group, title or children writes nothing.
    bool hasList = !node->m_children.empty() || node->m_hasTitle;
    if (node->m_group) {
        pdf_array_push(ctx, order, node->m_group);
        if (!hasList)
            return;
    } else if (!hasList) {
        return;
    }
    // The list has to follow its group directly, because readOrder attaches an array to the group
    // before it. The size leaves one slot for the title.
    pdf_obj* list = pdf_array_push_array(ctx, order, node->m_children.size() + 1);
    if (node->m_hasTitle)
        pdf_array_push_text_string(ctx, list, toUtf8(node->m_title).c_str());
    for (const auto& child : node->m_children)
        ProcessChild(child.get(), doc, list);
    // Borrowed: the list belongs to /Order, which the next writetopdf replaces.
    node->m_titleArray = list;
}

bool LayerNode::writetopdf()
{
    if (!m_tree || !m_tree->GetRootNode() || !m_tree->GetDocument())
        return false;
    LayerTree* tree = m_tree;
    return guarded([&](fz_context* ctx) {
        // Called inside the guard because EnsureProperties may raise MuPDF errors that it does not
        // catch.
        pdf_obj* props = tree->EnsureProperties();
        pdf_obj* d = ensureDict(ctx, props, PDF_NAME(D));
        // Replaces the old /Order with an empty array. Starting from the root's children,
        // whichever node was edited, keeps the array complete; the root itself is never an entry.
        pdf_obj* order = pdf_dict_put_array(ctx, d, PDF_NAME(Order), 4);
        for (const auto& child : tree->GetRootNode()->m_children)
            ProcessChild(child.get(), tree->GetDocument(), order);
    });
}

void GetOCGS(LayerNode* node, std::vector<fpdf_ocg_t__*>& groups)
{
    if (!node)
        return;
    // A group listed at two places is appended twice, so callers that need distinct groups must
    // filter. The pointers are borrowed from the nodes.
    for (const auto& child : node->GetChildren()) {
        if (child->GetDict())
            groups.push_back(child->GetDict());
        GetOCGS(child.get(), groups);
    }
}
