#pragma once

#include "core/forms/VTQPDFWidget.h"

// The common base of the two choice fields.
class VTQPDFWidgetItems : public VTQPDFWidget {
public:
    VTQPDFWidgetItems(VTQPDFPage* page, int index) : VTQPDFWidget(page, index) {}
};
