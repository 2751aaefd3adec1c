#pragma once

#include "core/navigation/ObjectRef.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

#include <cstdint>

class VTQPDFDocument;

// A handle on one outline item, or on the outline dictionary itself (the root). Copies share the
// dictionaries; destroying a handle frees nothing. The hidden item that holds page bookmarks is
// passed over where it is the first child.
class VTQPDFOutline {
public:
    VTQPDFOutline() = default;
    VTQPDFOutline(pdf_obj* item, int32_t rootMarker);

    bool IsValid() const { return static_cast<bool>(m_item); }
    // The item as stored (a reference for items of a document); null for an empty handle.
    pdf_obj* GetDict() const { return m_item.get(); }
    bool IsRoot() const { return m_rootMarker == 1; }

    unsigned long GetTitle(void* buffer, unsigned long length) const;
    void SetTitle(unsigned short* title, int length);

    // The signed /Count as stored, without what the hidden bookmark item adds to it.
    int GetCount() const;
    VTQPDFOutline GetFirst() const;
    VTQPDFOutline GetNext() const;

    VTQPDFDestination GetDestination(VTQPDFDocument* doc) const;
    VTQPDFAction GetAction() const;
    void SetDestination(VTQPDFDestination* dest);
    void SetAction(VTQPDFAction* action);

    bool RemoveFromParent(VTQPDFDocument* doc);
    VTQPDFOutline InsertChildAtIndex(VTQPDFDocument* doc, int index);
    bool InsertChildAtIndex(VTQPDFDocument* doc, VTQPDFOutline* child, int index);

private:
    // Where a child at `index` goes: after `previous` (none: at the front) and before `current`.
    void childPosition(int index, vtq::nav::ObjectRef* previous, vtq::nav::ObjectRef* current) const;

    vtq::nav::ObjectRef m_item;
    vtq::nav::ObjectRef m_parent;
    int32_t m_rootMarker = 0;
};
