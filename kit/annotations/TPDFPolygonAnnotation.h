#pragma once

#include "annotations/TPDFAnnotation.h"

// A closed polygon.
class TPDFPolygonAnnotation : public TPDFAnnotation {};
