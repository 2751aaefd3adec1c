#pragma once

// The records of what changed in a document after one of its signatures was made.

#include <cstdint>
#include <set>
#include <string>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

enum VTQ_DocDiffType : int32_t {
    DIFF_PAGE_ADDED = 1,
    DIFF_PAGE_DELETED = 2,
    DIFF_PAGE_CHANGED = 3,
    DIFF_ANNOT_ADDED = 4,
    DIFF_ANNOT_DELETED = 5,
    DIFF_ANNOT_CHANGED = 6,
    DIFF_FIELD_VALUE_CHANGED = 7,
    DIFF_CATALOG_CHANGED = 8,
    DIFF_OTHER = 9,
    // The document information dictionary or the catalog's XMP metadata.
    DIFF_METADATA_CHANGED = 10,
};

inline constexpr int32_t kAnnotTypeWidget = 20;
inline constexpr int32_t kFieldTypeNone = -1;
inline constexpr int32_t kFieldTypeSignature = 7;

struct VTQ_DocDiff_Info {
    int32_t type = 0;
    int32_t page = 0;       // counted from 1; 0 not tied to a page; -1 document level
    int32_t annotType = 0;  // 0 not about an annotation
    int32_t fieldType = kFieldTypeNone;
    int objectNumber = 0;  // the current document's annotation object, 0 none
    std::wstring info;
};

// The report channel: `report` gets each record (valid during the call only); answering 0 stops
// the comparison.
struct VTQ_DocDiff {
    int (*report)(void* context, const VTQ_DocDiff_Info* record) = nullptr;
    void* context = nullptr;
};

// Compares the signed revision (the first `signedLength` bytes of the file, opened on its own)
// with the current document as loaded from that file plus its unsaved changes; objects changed
// only in memory count as modified. True when a report stopped the comparison or a change no
// other kind explains was reported.
bool GetDocsDifferent(pdf_document* signedDoc, pdf_document* current, int64_t signedLength, const VTQ_DocDiff* channel);

// The bytes of stream object `num`, still encoded (raw) or decoded; false when it has none.
bool VTQ_LoadStreamBytes(pdf_document* doc, int num, bool raw, std::string* out);

// The steps of the comparison, on their own.

// Object numbers of the current document whose objects differ from the signed revision's.
using VTQ_ObjNumSet = std::set<int>;

// Adds to `modified` every object of `current` written after the signed revision's last byte, or
// changed in memory, that differs from the signed revision's object of the same number (one the
// signed revision lacks differs). False when an argument is missing or the table cannot be read.
bool VTQ_GetRealModifyObjNum(pdf_document* signedDoc, pdf_document* current, VTQ_ObjNumSet* modified);

// 0 when the two objects count as the same, 1 otherwise: numbers exactly (reals within 1e-6),
// dictionaries over the keys of both, arrays of references as a multiset. With `modified`, a
// reference to the same object differs when `b` reaches a modified object; `visited` (may be null)
// holds the objects that search has entered.
int VTQ_CPDFOBJ_Compare(pdf_obj* a, pdf_obj* b, const VTQ_ObjNumSet* modified, VTQ_ObjNumSet* visited);

// The index of the first element of `array` that compares the same as `object` (no modified
// set), -1 when none or when an argument is missing or no array.
int VTQ_CPDFOBJ_ArryContentObj(pdf_obj* array, pdf_obj* object);

// 1 when `object` reaches an object of `modified` through references not in `visited` (which
// the search fills; may be null), else 0; 0 when the object or the set is missing.
int VTQ_Is_ObjContainIncRef(pdf_obj* object, const VTQ_ObjNumSet* modified, VTQ_ObjNumSet* visited);

// The state of one walk of the comparison: the documents, the current-document objects entered
// through a reference (each is entered once; null for a set of the walk's own), the depth (above 0
// inside a page), the number of pages entered so far (the page number, from 1, that the page and
// annotation steps give their records) and whether the object entered last is a modified one.
struct VTQ_CheckInfo {
    pdf_document* docSigned = nullptr;
    pdf_document* docCurrent = nullptr;
    int pageCounter = 0;
    VTQ_ObjNumSet* visited = nullptr;
    int depth = 0;
    bool inModified = false;
};

// Walks a signed object and its counterpart in the current document (each may be a reference,
// either may be missing) and reports what the page and annotation steps find on the pages
// reached. Non-zero when a difference remained that no report explains: a missing counterpart, a
// changed value inside a modified object, an object of another type. A missing walk state or
// channel answers 1 unless both objects are missing (0).
int GetModifyInfo(pdf_obj* signedObj, pdf_obj* currentObj, const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel,
                  VTQ_CheckInfo* walk);

// The dictionary case of GetModifyInfo, decided by the signed dictionary's /Type: a page is
// compared by the page step (0; the page counter goes on by one), an annotation is left to its
// page (0), any other dictionary is walked over the keys of both sides (1 when the current one is
// missing or any key differs).
int GetmodifyDict(pdf_obj* signedDict, pdf_obj* currentDict, const VTQ_ObjNumSet* modified, const VTQ_DocDiff* channel,
                  VTQ_CheckInfo* walk);

// Reports what changed on one page of the current document (`currentPage`, a reference) against
// the signed revision's page of that number: annotations added, removed and changed (each judged
// by its own object), and the page's other entries. Nothing when the signed page is direct.
void GetmodifyDict_Page(pdf_obj* signedPage, pdf_obj* currentPage, const VTQ_ObjNumSet* modified,
                        const VTQ_DocDiff* channel, const VTQ_CheckInfo* walk);

// Reports what changed in one annotation (`currentAnnot`, a reference) against the signed
// revision's dictionary: a renamed field, a field value, other entries.
void GetmodifyDict_Annot(pdf_obj* signedAnnot, pdf_obj* currentAnnot, const VTQ_ObjNumSet* modified,
                         const VTQ_DocDiff* channel, const VTQ_CheckInfo* walk);
