#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <functional>
#include <vector>

// Rewrites a page's content into a stream that paints only the chosen objects, for MuPDF's run
// processor to draw. MuPDF descends into forms by itself and decides optional content from the
// document's state, so subset and layer renders go through this filter instead.
//
// Objects are counted the way the page-object model numbers them (one per painting operator at
// the top level of the page). A left-out object keeps every effect it has on the state that
// follows: a path still sets its clip, text still moves the text position (and still clips in a
// clipping mode), only its paint goes.
struct VTQContentFilterOptions {
    // Asked for every top-level object by its index; false leaves it out. Null keeps all.
    std::function<bool(int index)> keepObject;
    // When set, optional content is decided by this list instead of the document's state: an
    // object is painted when every /OC mark around it (also inside forms) names one of the
    // groups (compared by object number). A form is then followed into by the filter.
    bool layerFilter = false;
    std::vector<int> layerGroups;  // object numbers
    bool noText = false;           // text is laid out but never painted
    // Only paths are painted, inside forms too (which are then followed into): text is laid out
    // unpainted, images and shadings are left out.
    bool pathsOnly = false;
    // Asked for every form object by its place: its index among the objects of the page, then
    // its index in each form around it; `out` is null then. The form is passed on as it is
    // (kForward), followed into (kFollow), left out (kDrop), or replaced (kReplace): the hook is
    // asked again with `out` and writes the form's content there, inside the form's frame.
    enum FormAction { kForward, kFollow, kDrop, kReplace };
    std::function<FormAction(const std::vector<int>& place, pdf_processor* out)> formHook;
};

struct VTQFilteredContent {
    fz_buffer* content = nullptr;  // owned
    pdf_obj* resources = nullptr;  // owned; a direct dictionary that refers to the document's objects
    void release(fz_context* ctx);
};

// Throws a MuPDF error on failure (the caller sits in fz_try).
VTQFilteredContent VTQFilterPageContent(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                                        const VTQContentFilterOptions& options);
