#pragma once

#include "core/forms/VTQPDFWidgetItems.h"

// A choice field shown as a drop-down list.
class VTQPDFWidgetComboBox : public VTQPDFWidgetItems {
public:
    VTQPDFWidgetComboBox(VTQPDFPage* page, int index) : VTQPDFWidgetItems(page, index) {}
};
