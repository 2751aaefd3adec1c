#pragma once

#include "annotations/TPDFAnnotation.h"

// A rectangle.
class TPDFSquareAnnotation : public TPDFAnnotation {};
