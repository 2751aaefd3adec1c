#pragma once

#include "annotations/TPDFAnnotation.h"

// An ellipse.
class TPDFCircleAnnotation : public TPDFAnnotation {};
