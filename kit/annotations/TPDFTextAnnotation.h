#pragma once

#include "annotations/TPDFAnnotation.h"

// A text note.
class TPDFTextAnnotation : public TPDFAnnotation {};
