#pragma once

#include "annotations/TPDFAnnotation.h"

// A redaction mark.
class TPDFRedactAnnotation : public TPDFAnnotation {};
