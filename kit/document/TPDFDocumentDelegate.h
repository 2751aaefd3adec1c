/*
 * Callbacks through which a document reports a search to whoever derives from this class; the
 * document and the match come by reference, so an override can rely on both existing.
 */
#pragma once

#include <cstdint>

class TPDFDocument;
class TPDFSelection;

// The document's find callbacks; each default does nothing.
class TPDFDocumentDelegate {
public:
    virtual ~TPDFDocumentDelegate() = default;
    virtual void documentDidBeginDocumentFind(TPDFDocument&) {}
    virtual void documentDidBeginPageFind(TPDFDocument&, uint64_t pageIndex) {}
    virtual void documentDidFindMatch(TPDFDocument&, const TPDFSelection&) {}
    virtual void documentDidEndPageFind(TPDFDocument&, uint64_t pageIndex) {}
    virtual void documentDidEndDocumentFind(TPDFDocument&) {}
};
