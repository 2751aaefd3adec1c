#include "annotations/TPDFMarkupAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

int64_t TPDFMarkupAnnotation::markupType() const
{
    switch (engineSubtype()) {
    case VTQ_ANNOTATION_HIGHLIGHT: return 0;
    case VTQ_ANNOTATION_STRIKEOUT: return 1;
    case VTQ_ANNOTATION_UNDERLINE: return 2;
    case VTQ_ANNOTATION_SQUIGGLY: return 3;
    default: return -1;
    }
}
