#include "core/forms/VTQPDFWidget.h"

VTQPDFWidget::VTQPDFWidget(VTQPDFDocument* document) : VTQPDFAnnotation(document, VTQ_ANNOTATION_WIDGET)
{
}

VTQPDFWidget::VTQPDFWidget(VTQPDFPage* page, int index) : VTQPDFAnnotation(page, index)
{
    if (IsValid())
        m_widgetType = static_cast<vtq_widget_type>(VTQPDFAnnotation::GetWidgetType());
}

VTQPDFWidget::~VTQPDFWidget() = default;
