#pragma once

#include "annotations/TPDFAnnotation.h"

// A text box drawn on the page.
class TPDFFreeTextAnnotation : public TPDFAnnotation {};
