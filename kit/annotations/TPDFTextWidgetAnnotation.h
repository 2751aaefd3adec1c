#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A text field.
class TPDFTextWidgetAnnotation : public TPDFWidgetAnnotation {};
