#pragma once

#include <cstdint>
#include <map>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// Copies objects from a source document into a destination document (the two may be the same),
// every indirect object once, with the references between the copies rewritten. The page tree
// stays out: a reference to a page is dropped (and with it the key or array holding it), a
// reference to a page-tree node points at the destination's own page tree.
class VTQPDFCopyDictOrganizer {
public:
    VTQPDFCopyDictOrganizer(pdf_document* destination, pdf_document* source);
    ~VTQPDFCopyDictOrganizer();
    VTQPDFCopyDictOrganizer(const VTQPDFCopyDictOrganizer&) = delete;
    VTQPDFCopyDictOrganizer& operator=(const VTQPDFCopyDictOrganizer&) = delete;

    // Rewrites the references inside `object`, a direct object of the destination, in place.
    // False when the object cannot be made valid in the destination.
    bool UpdateReference(pdf_obj* object);
    // The destination object number for what `reference` points at in the source, copying it
    // when needed; 0 when it cannot be copied.
    int GetNewObjId(pdf_obj* reference);

    // A new object of the destination holding a copy of the source object `object` (direct or
    // indirect): null when it cannot be copied. The caller owns the returned object.
    pdf_obj* CopyObject(pdf_obj* object);

    // A copy of one value with the key rules (null and failed for a value that cannot be copied).
    pdf_obj* CopyValue(pdf_obj* value, bool* failed) { return copyValue(value, 0, failed); }
    // Records that references to source object `sourceNum` are to point at `destinationNum`.
    void MapSource(int sourceNum, int destinationNum) { m_objectMap[(uint32_t)sourceNum] = (uint32_t)destinationNum; }

    // The object number of an indirect object, given as a reference or as the object itself.
    static int ObjectNumber(fz_context* ctx, pdf_obj* object);

    pdf_document* destination() const { return m_destination; }
    pdf_document* source() const { return m_source; }

protected:
    // Copies one entry value of a dictionary with the key rules; null drops the entry.
    pdf_obj* copyValue(pdf_obj* value, int depth, bool* failed);

    fz_context* m_ctx;
    pdf_document* m_destination;
    pdf_document* m_source;
    std::map<uint32_t, uint32_t> m_objectMap;

private:
    pdf_obj* copyDirect(pdf_obj* value, int depth, bool* failed);
    int copyIndirect(pdf_obj* reference, int depth);
};
