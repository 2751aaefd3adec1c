#pragma once

#include "annotations/TPDFAnnotation.h"

// A line or an arrow.
class TPDFLineAnnotation : public TPDFAnnotation {};
