#pragma once

#include "annotations/TPDFAnnotation.h"

// A link.
class TPDFLinkAnnotation : public TPDFAnnotation {};
