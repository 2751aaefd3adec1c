#include "annotations/TPDFWidgetAnnotation.h"

bool TPDFWidgetAnnotation::isReadOnly() const { return !m_annotation || TPDFAnnotation::isReadOnly(); }
