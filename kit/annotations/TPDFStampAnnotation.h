#pragma once

#include "annotations/TPDFAnnotation.h"

// A stamp.
class TPDFStampAnnotation : public TPDFAnnotation {};
