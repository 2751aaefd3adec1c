#pragma once

#include "core/forms/VTQPDFWidget.h"

// A radio button. It is one whatever the field tree further up says: LoadAnnotation chose it
// from the widget and its parent.
class VTQPDFWidgetRadioButton : public VTQPDFWidget {
public:
    VTQPDFWidgetRadioButton(VTQPDFPage* page, int index) : VTQPDFWidget(page, index)
    {
        m_widgetType = VTQ_WIDGET_RADIOBUTTON;
    }
};
