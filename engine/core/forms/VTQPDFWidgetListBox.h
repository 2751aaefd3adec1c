#pragma once

#include "core/forms/VTQPDFWidgetItems.h"

// A choice field shown as a list.
class VTQPDFWidgetListBox : public VTQPDFWidgetItems {
public:
    explicit VTQPDFWidgetListBox(VTQPDFDocument* document);
    VTQPDFWidgetListBox(VTQPDFPage* page, int index) : VTQPDFWidgetItems(page, index) {}
    // A copy named "LISTBOX" and the count of list boxes.
    VTQPDFWidgetListBox(const VTQPDFWidgetListBox& source);
    int GetMultiSelcetFlag() const;
    int SetMultiSelcetFlag(int on);
};
