#pragma once

#include "core/forms/VTQPDFWidgetItems.h"

// A choice field shown as a list.
class VTQPDFWidgetListBox : public VTQPDFWidgetItems {
public:
    VTQPDFWidgetListBox(VTQPDFPage* page, int index) : VTQPDFWidgetItems(page, index) {}
};
