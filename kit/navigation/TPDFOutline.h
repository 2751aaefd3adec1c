#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAction;
class TPDFDestination;
class TPDFDocument;
class VTQPDFOutline;

// One item of a document's outline (the root is the outline itself). The whole tree below an
// item is read when the item is made. Every edit goes straight into the document's outline
// dictionaries and marks the document changed; the file gets it when the document is saved.
class TPDFOutline : public std::enable_shared_from_this<TPDFOutline> {
public:
    // An item without engine item, document or children; what needs the engine does nothing.
    TPDFOutline();
    // Copies the engine item and reads its children, and theirs, in one pass on the engine queue.
    static std::shared_ptr<TPDFOutline> create(const VTQPDFOutline& outline, const std::shared_ptr<TPDFDocument>& document);
    ~TPDFOutline();
    TPDFOutline(const TPDFOutline&) = delete;
    TPDFOutline& operator=(const TPDFOutline&) = delete;

    uint64_t numberOfChildren() const { return m_children.size(); }
    // 0 without parent, else the position in the parent's children.
    uint64_t index() const;
    // Null past the end or without an engine item.
    std::shared_ptr<TPDFOutline> childAtIndex(uint64_t index) const;

    // None when the engine has no title to give; an item without a title has the empty one.
    std::optional<QString> label() const;
    // None writes the empty title.
    void setLabel(const std::optional<QString>& label);
    // A new object on every call: the item's destination, or that of its go-to action.
    std::shared_ptr<TPDFDestination> destination() const;
    // Leads to the destination from now on; the item's action goes.
    void setDestination(const std::shared_ptr<TPDFDestination>& destination);
    // A URL or go-to action by its kind, else a plain action; null without one.
    std::shared_ptr<TPDFAction> action() const;
    // Runs the action from now on; the item's destination goes.
    void setAction(const std::shared_ptr<TPDFAction>& action);

    // A new, empty child at the index (equal to the count appends); null past the end.
    std::shared_ptr<TPDFOutline> insertChildAtIndex(uint64_t index);
    // Links an item in at the index. An item still in a tree moves: it leaves its former place.
    void insertChild(const std::shared_ptr<TPDFOutline>& child, uint64_t index);
    // Unlinks the item; it keeps its children and can be inserted elsewhere.
    void removeFromParent();

    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }

    // The engine item; use it only on the engine queue.
    VTQPDFOutline* outline() const { return m_outline.get(); }
    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }
    std::shared_ptr<TPDFOutline> parent() const { return m_parent.lock(); }
    void setParent(const std::shared_ptr<TPDFOutline>& parent) { m_parent = parent; }
    const std::vector<std::shared_ptr<TPDFOutline>>& children() const { return m_children; }
    void setChildren(std::vector<std::shared_ptr<TPDFOutline>> children) { m_children = std::move(children); }

private:
    struct Node;
    static std::shared_ptr<TPDFOutline> wrap(Node& node, const std::shared_ptr<TPDFDocument>& document);
    void markChanged() const;
    void detachFromParentList();

    std::unique_ptr<VTQPDFOutline> m_outline;
    std::weak_ptr<TPDFDocument> m_document;
    std::weak_ptr<TPDFOutline> m_parent;
    std::vector<std::shared_ptr<TPDFOutline>> m_children;
    bool m_isOpen = false;
};
