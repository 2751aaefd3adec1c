#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;
typedef struct fz_context fz_context;
class VTQAPContent;

// What the stamp appearances share: their prologue, the gradient pattern of their fill, circles.
namespace vtq::stamps {

// The prologue that makes the /P0 gradient the fill colour, with or without "/GS0 gs".
extern const char kPrologueWithState[];
extern const char kPrologue[];

// Sets the /P0 pattern of `resources` (made when missing) to an axial gradient across a box of
// w by h from its upper left (showing `end`) to its lower right (showing `start`).
void putGradientPattern(fz_context* ctx, pdf_document* doc, pdf_obj* resources, float w, float h,
                        const float start[3], const float end[3]);

}  // namespace vtq::stamps

// Draws the standard stamp `name` (case counts) into the annotation's normal appearance, turned by
// `rotation` quarter turns through its /Matrix; 0 for another name or without an appearance.
int VTQCreateStandardStampAP(pdf_document* doc, pdf_obj* annot, const char* name, int rotation);

// A circle of four curves from its lowest point, counter-clockwise, without its paint operator.
void vtq_printf_circle(VTQAPContent& out, float cx, float cy, float r);
