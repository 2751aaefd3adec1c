#pragma once

#include <functional>
#include <unordered_set>

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;
typedef struct pdf_document pdf_document;

// A walk over the object graph for the archival converters. Every dictionary and stream
// reachable from the start is handed to the visitor once (indirect ones are told apart by their
// object number, so objects made during a conversion count too); the back-links "Parent", "Prev"
// and "P" are never followed, and the walk goes no deeper than a fixed limit, so that loops and
// very deep chains in a hostile file end. The visitor sees the resolved object and answers
// whether the walk goes on into its entries.
class VTQPDFAObjectWalk {
public:
    using Visitor = std::function<bool(pdf_obj* object)>;
    static constexpr int kMaxDepth = 512;

    VTQPDFAObjectWalk(fz_context* ctx, Visitor visitor) : m_ctx(ctx), m_visitor(std::move(visitor)) {}
    // Walks from `start`; objects seen by an earlier call of the same walk are not visited again.
    // Raises MuPDF errors of the objects it reads.
    void Walk(pdf_obj* start);

private:
    fz_context* m_ctx;
    Visitor m_visitor;
    std::unordered_set<int> m_visited;
};

// Calls `fn` on every indirect object of the document, those made since it was loaded too; an
// object that cannot be read, or whose step raises a MuPDF error, is passed over.
void VTQForEachIndirectObject(pdf_document* document, const std::function<void(pdf_obj* object)>& fn);

// Whether an action may stay in a PDF/A-1 file (judged alone, its /Next chain aside).
bool UsedAction(pdf_obj* action);
// Whether an action must go from a PDF/A-2 file.
bool BanAction(pdf_obj* action);

// Every item of an outline tree, the nested ones too, each once, from the outline dictionary
// `outlines`; the walk ends at a repeated item, at a depth limit or after a fixed number of items.
void VTQForEachOutlineItem(fz_context* ctx, pdf_obj* outlines, const std::function<void(pdf_obj* item)>& fn);

// Deletes the objects that nothing reachable from the trailer refers to: what a conversion took
// out of use (a removed action, a flattened image) must not stay in the file.
void VTQDropUnreachableObjects(pdf_document* document);

// Every field of a form's /Fields tree, the kids too, each once, down to a depth limit.
void VTQForEachField(fz_context* ctx, pdf_obj* fields, const std::function<void(pdf_obj* field)>& fn);

// The document's catalog, or null.
pdf_obj* VTQCatalog(fz_context* ctx, pdf_document* document);

// Calls `fn` with the index and dictionary of every page in order (a page that cannot be found
// is passed over); false when any call answered false.
bool VTQForEachPage(pdf_document* document, const std::function<bool(int index, pdf_obj* page)>& fn);

// Removes the embedded files of every attachment dictionary reachable from the catalog, and the
// catalog's name tree of embedded files.
void VTQRemoveEmbeddedFiles(pdf_document* document);
