#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

// A signature field.
class TPDFSignatureWidgetAnnotation : public TPDFWidgetAnnotation {};
