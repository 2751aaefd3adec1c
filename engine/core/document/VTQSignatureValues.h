#pragma once

#include <cstdint>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// An entry that a complete file writes otherwise than the document holds it.
struct VTQEntryEdit {
    int num = 0;                 // the indirect object holding the entry
    std::vector<pdf_obj*> path;  // the keys leading to it, through direct dictionaries only
    bool remove = true;          // left out; else written as `value`
    int64_t value = 0;
    // Not empty: the entry is an array (or, with no path, the object is) written without the
    // items at these places; `remove` and `value` are not read.
    std::vector<int> dropped;
};

// The signature fields whose value is a dictionary: the field tree's, then the signed widgets
// a page lists but the tree does not reach (some signing tools add the widget to the page only),
// each once; a field of its own object is given as its reference.
std::vector<pdf_obj*> VTQSignatureFields(fz_context* ctx, pdf_document* doc);

// What a complete rewrite of a signed document changes so that it claims no signature it no
// longer carries: a rewrite moves the bytes every signature covers, and the old values would
// read as a damaged file. Each signature field's value goes (the field stays, unsigned), so
// do the catalogue's permissions that name signatures (DocMDP, UR3) and the form's append-only
// flag. Empty for a document without signature values.
std::vector<VTQEntryEdit> VTQSignatureValueEdits(fz_context* ctx, pdf_document* doc);

// Makes the edits in the document itself (a private copy about to be rewritten); false when
// MuPDF failed part way.
bool VTQApplyEntryEdits(fz_context* ctx, pdf_document* doc, const std::vector<VTQEntryEdit>& edits);
