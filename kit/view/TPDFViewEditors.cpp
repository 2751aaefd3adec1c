// TPDFView's in-place editors of free texts and form fields.

#include "view/TPDFView.h"

TPDFFreeTextView* TPDFView::freeTextView() const { return nullptr; }

void TPDFView::commitEditAnnotationFreeText(const std::shared_ptr<TPDFAnnotation>&) {}

void TPDFView::editAnnotationTextWidget(const std::shared_ptr<TPDFTextWidgetAnnotation>&) {}

void TPDFView::editAnnotationChoiceWidget(const std::shared_ptr<TPDFChoiceWidgetAnnotation>&) {}

bool TPDFView::isEditFormText() const { return false; }

void TPDFView::commitEditFormText() {}

void TPDFView::updateStateWithRadioButton(const std::shared_ptr<TPDFButtonWidgetAnnotation>&) {}
