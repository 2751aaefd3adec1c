#pragma once

#include "annotations/TPDFAnnotation.h"

// A sound.
class TPDFSoundAnnotation : public TPDFAnnotation {};
