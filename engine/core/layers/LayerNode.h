#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <string>
#include <vector>

class LayerTree;
class VTQPDFPage;

// Handles in the style of the engine's public handles: an optional-content group (or membership)
// dictionary, and the nested /Order array that carries a title.
typedef pdf_obj fpdf_ocg_t__;
typedef pdf_obj fpdf_ocg_nolayer_t__;

enum _UsageType : int32_t { kUsageView = 0, kUsagePrint = 2, kUsageExport = 3, kUsageZoom = 4 };

struct LayerPrintData {
    std::string subtype;
    int32_t state = 3;  // LayerTree::_UsageState
};

struct LayerZoomData {
    float min = 0;
    float max = 0;
};

// One entry of a document's layer tree: a group, or a titled list of entries without a group of
// its own. Every change is made at once in the document's objects.
class LayerNode {
public:
    LayerNode(LayerTree* tree, std::wstring name, fpdf_ocg_t__* group);
    LayerNode(const LayerNode& other, LayerTree* tree);  // deep copy into another tree
    ~LayerNode();
    LayerNode(const LayerNode&) = delete;
    LayerNode& operator=(const LayerNode&) = delete;

    const std::vector<std::unique_ptr<LayerNode>>& GetChildren() const { return m_children; }
    int CountChildren() const { return (int)m_children.size(); }
    LayerNode* GetChild(int index) const;
    const std::wstring& GetName() const { return m_name; }
    LayerTree* GetTree() const { return m_tree; }

    fpdf_ocg_t__* GetDict() const { return m_group; }
    void SetDict(fpdf_ocg_t__* group) { m_group = group; }
    fpdf_ocg_nolayer_t__* GetDictNolayer() const { return m_titleArray; }
    void SetDictNolayer(fpdf_ocg_nolayer_t__* array) { m_titleArray = array; }
    bool HasLayer() const { return m_group != nullptr; }
    // The title string of the node's /Order array, when it has one.
    bool HasTitle() const { return m_hasTitle; }
    const std::wstring& GetTitle() const { return m_title; }
    void SetTitle(std::wstring title);

    // Inserts a node at `index` (clamped) in memory only; null without a tree.
    LayerNode* AddChildInner(int index, const wchar_t* name, bool isLayer, LayerTree* tree);
    // The same, then a new group (registered in /OCGs) or a title entry, then /Order written.
    LayerNode* AddChild(int index, const wchar_t* name, bool isLayer, LayerTree* tree);
    // Takes the entry and everything below it out of the tree and /Order; groups no longer in the
    // tree leave /OCGs and the default configuration. Page content is not changed. 1 when an
    // entry was removed, 0 when there is none at `index`.
    int RemoveChild(int index);

    // The group's /Name as well when the node has a group; true then.
    bool SetName(const wchar_t* name);
    bool IsLocked() const;
    bool SetLocked(bool locked);
    bool SetDefaultVisible(bool visible);

    int32_t GetViewUsage() const;
    int32_t GetExportUsage() const;
    LayerPrintData GetPrintUsage() const;
    LayerZoomData GetZoomUsage() const;
    bool SetViewUsage(int32_t state);
    bool SetExportUsage(int32_t state);
    bool SetPrintUsage(const LayerPrintData& data);
    bool SetZoomUsage(const LayerZoomData& data);
    bool RemoveUsage(int32_t kind);

    // A top-level object of the page carries a mark whose properties are this group.
    bool IsInPage(VTQPDFPage& page) const;

    // Writes /Order from the whole tree.
    bool writetopdf();

private:
    friend class LayerTree;
    friend void ProcessChild(LayerNode* node, pdf_document* doc, pdf_obj* order);

    std::vector<std::unique_ptr<LayerNode>> m_children;
    std::wstring m_name;
    fpdf_ocg_t__* m_group = nullptr;
    fpdf_ocg_nolayer_t__* m_titleArray = nullptr;
    bool m_hasTitle = false;
    std::wstring m_title;
    LayerTree* m_tree = nullptr;
};

// Appends the groups of every descendant of `node`, depth first in child order.
void GetOCGS(LayerNode* node, std::vector<fpdf_ocg_t__*>& groups);
// Appends the /Order entry of one node to `order`.
void ProcessChild(LayerNode* node, pdf_document* doc, pdf_obj* order);
