#pragma once

#include "core/layers/LayerNode.h"

#include <unordered_set>

class VTQPDFDocument;

// The editable model of a document's optional content tree (/OCProperties /D /Order). Reading it
// never changes the document; a tree is not refreshed when the document changes by other means.
class LayerTree {
public:
    enum _UsageState : int32_t { kOn = 0, kOff = 1, kNotSet = 3 };

    explicit LayerTree(const VTQPDFDocument& document);
    LayerTree(const LayerTree& other);
    LayerTree& operator=(const LayerTree& other);
    ~LayerTree();

    LayerNode* GetRootNode() const { return m_root.get(); }
    pdf_obj* GetOCPDDict() const { return m_properties; }
    pdf_document* GetDocument() const { return m_document; }
    const VTQPDFDocument* GetEngineDocument() const { return m_engineDocument; }

    bool IsEmpty() const { return !m_document || !m_properties; }
    // States other than on and off are refused (false) and change nothing.
    bool SetBaseState(_UsageState state);
    _UsageState GetBaseState() const;

    // The properties dictionary, made in the catalog (base state on) when there is none.
    pdf_obj* EnsureProperties();
    // Adds the group to /OCGs unless it is listed.
    void RegisterGroup(pdf_obj* group);
    // Takes the group out of /OCGs and out of /ON, /OFF and /Locked of every configuration.
    void UnregisterGroup(pdf_obj* group);

private:
    void read();
    void readOrder(fz_context* ctx, pdf_obj* array, LayerNode* parent, int depth,
                   std::unordered_set<pdf_obj*>& seen, bool titled);

    std::unique_ptr<LayerNode> m_root;
    pdf_document* m_document = nullptr;
    const VTQPDFDocument* m_engineDocument = nullptr;
    pdf_obj* m_properties = nullptr;
};

// Whether the group shows in the document's default configuration for viewing.
bool CheckOCGVisible(fpdf_ocg_t__* group, const VTQPDFDocument& document);
