#pragma once

#include "core/forms/VTQPDFWidget.h"

// A signature field.
class VTQPDFWidgetSignature : public VTQPDFWidget {
public:
    VTQPDFWidgetSignature(VTQPDFPage* page, int index) : VTQPDFWidget(page, index) {}
};
