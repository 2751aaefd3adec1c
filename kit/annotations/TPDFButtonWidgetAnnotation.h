#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A push button, check box or radio button.
class TPDFButtonWidgetAnnotation : public TPDFWidgetAnnotation {};
