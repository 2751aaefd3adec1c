#pragma once

#include "annotations/TPDFAnnotation.h"

// A movie or rich-media item.
class TPDFMovieAnnotation : public TPDFAnnotation {};
