#pragma once

#include <functional>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

namespace vtq {

// Every indirect object reachable from `roots`, found without recursion, indexed by object
// number. `enter` may refuse to enter an indirect object (its number is still reported as
// reached). Object numbers beyond the cross-reference table are not reported. MuPDF errors
// are raised to the caller.
std::vector<bool> ReachableObjects(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& roots,
                                   const std::function<bool(int)>& enter = {});

// Frees every object that `detached` reaches and the trailer no longer does: what a removed
// feature alone used leaves the file with it, while what the rest of the document still shares
// stays. Returns how many were freed; a walk that fails frees nothing.
int DropDetachedObjects(fz_context* ctx, pdf_document* doc, const std::vector<pdf_obj*>& detached);

}  // namespace vtq
