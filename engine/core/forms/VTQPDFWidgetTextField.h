#pragma once

#include "core/forms/VTQPDFWidget.h"

// A text field.
class VTQPDFWidgetTextField : public VTQPDFWidget {
public:
    VTQPDFWidgetTextField(VTQPDFPage* page, int index) : VTQPDFWidget(page, index) {}
};
