#pragma once

#include "core/forms/VTQPDFWidget.h"

// A push button.
class VTQPDFWidgetButton : public VTQPDFWidget {
public:
    VTQPDFWidgetButton(VTQPDFPage* page, int index) : VTQPDFWidget(page, index) {}
};
