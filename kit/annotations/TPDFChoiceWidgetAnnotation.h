#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A combo box or list box.
class TPDFChoiceWidgetAnnotation : public TPDFWidgetAnnotation {};
