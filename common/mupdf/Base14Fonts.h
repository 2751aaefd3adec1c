#pragma once

// The fourteen standard fonts made once for a family of contexts, shared by the engine and the
// platform PDF layer (each links its own MuPDF; this is only source).
//
// MuPDF keeps one copy of each standard font for a context and its clones, made on the first
// request without taking a lock: two threads that first ask for the same font at once each make
// one, the second overwrites the first in the family's table, and the copy overwritten is never
// released (a font and its tables lost on every such race). Made here while the family has one
// thread, every later request only takes a reference to the copy kept, which is locked.

#include <mupdf/fitz.h>

namespace orlo::mupdf {

inline void primeBase14Fonts(fz_context* ctx)
{
    static const char* const kNames[] = {
        "Courier",   "Courier-Oblique",   "Courier-Bold",   "Courier-BoldOblique",
        "Helvetica", "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Italic",    "Times-Bold",     "Times-BoldItalic",
        "Symbol",    "ZapfDingbats",
    };
    for (const char* name : kNames) {
        fz_font* volatile font = nullptr;
        fz_var(font);
        fz_try(ctx) {
            font = fz_new_base14_font(ctx, name);
        }
        fz_catch(ctx) {
            font = nullptr;  // a build without that font: it is simply not kept
        }
        // The family's table keeps its own reference.
        fz_drop_font(ctx, font);
    }
}

}  // namespace orlo::mupdf
