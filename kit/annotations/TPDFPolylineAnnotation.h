#pragma once

#include "annotations/TPDFAnnotation.h"

// An open polyline.
class TPDFPolylineAnnotation : public TPDFAnnotation {};
