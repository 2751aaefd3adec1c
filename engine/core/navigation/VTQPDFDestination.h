#pragma once

#include "core/navigation/ObjectRef.h"
#include "core/page/VTQPDFTypes.h"

class VTQPDFDocument;

// A handle on one explicit destination array. Copies share the array; destroying a handle
// leaves the array to whatever else refers to it.
class VTQPDFDestination {
public:
    VTQPDFDestination() = default;
    // Wraps an existing destination array (or a reference to one) without copying it.
    explicit VTQPDFDestination(pdf_obj* array);
    // A new direct array [page /XYZ left top zoom] for the page at `pageIndex`; empty when the
    // document is null or has no such page.
    VTQPDFDestination(VTQPDFDocument* doc, int pageIndex, _VTQ_POINT point, float zoom);

    bool IsValid() const { return static_cast<bool>(m_array); }
    // Zero-based; -1 when the document is null or the page cannot be found.
    int GetPageIndex(VTQPDFDocument* doc) const;
    // (left, top) of an "XYZ" destination that has a top; left is -1 when absent. (-1, -1) else.
    _VTQ_POINT GetPoint() const;
    // The zoom of an "XYZ" destination; 0 when absent, zero or not "XYZ".
    float GetZoom() const;
    // The array as stored (null for an empty handle); owned by the document or the handles.
    pdf_obj* GetDest() const { return m_array.get(); }

private:
    vtq::nav::ObjectRef m_array;
};
