#pragma once

#include "core/forms/VTQPDFWidget.h"

// A check box.
class VTQPDFWidgetCheckBox : public VTQPDFWidget {
public:
    VTQPDFWidgetCheckBox(VTQPDFPage* page, int index) : VTQPDFWidget(page, index) {}
};
