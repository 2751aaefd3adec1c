#pragma once

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;

namespace vtq::annots {

// The position in the page's /Annots of the first element that is the dictionary with this
// object number (references followed, other elements passed over); -1 when there is none.
// Meant for use inside fz_try: it throws nothing of its own.
int annotIndex(fz_context* ctx, pdf_obj* pageDict, int objectNumber);

}  // namespace vtq::annots
