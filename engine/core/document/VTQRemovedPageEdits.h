#pragma once

#include "core/document/VTQSignatureValues.h"

#include <set>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// What a written file leaves out so that nothing in it leads to a page the page tree no longer
// holds (one removed while the document was open keeps its object, for undo to put it back):
// outline items aimed at such a page keep their title and lose their destination or action,
// its named destinations leave the name tree and the Dests dictionary, links aimed at it leave
// the pages listing them, an opening action aimed at it goes, and form fields whose widgets
// were only on it leave the form (a field's Kids lose those widgets).
struct VTQRemovedPageEdits {
    // The page objects out of the tree that these edits found aimed at.
    std::set<int> pages;
    std::vector<VTQEntryEdit> edits;
    // Names the edits' paths hold (keys of a Dests dictionary), dropped with the edits.
    std::vector<pdf_obj*> keys;

    VTQRemovedPageEdits() = default;
    ~VTQRemovedPageEdits();
    VTQRemovedPageEdits(const VTQRemovedPageEdits&) = delete;
    VTQRemovedPageEdits& operator=(const VTQRemovedPageEdits&) = delete;
    VTQRemovedPageEdits(VTQRemovedPageEdits&& other) noexcept;
    VTQRemovedPageEdits& operator=(VTQRemovedPageEdits&& other) noexcept;

    // Whether object `num` is a page dictionary that is not in the page tree (nor a template).
    bool isOutOfTree(fz_context* ctx, pdf_document* doc, int num) const;
    std::set<int> tree;  // the page objects of the tree and the page templates
};

// The edits for `doc` as it stands; none when its page tree cannot be read whole.
VTQRemovedPageEdits VTQFindRemovedPageEdits(fz_context* ctx, pdf_document* doc);
