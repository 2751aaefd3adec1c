#pragma once

#include "core/navigation/ObjectRef.h"
#include "core/navigation/VTQPDFDestination.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VTQPDFDocument;
typedef struct pdf_document pdf_document;

// Numbered as the action kinds of the reference engine; each is stored as the name in /S.
enum VTQPDFActionType : uint32_t {
    VTQPDFActionType_Unknown = 0,
    VTQPDFActionType_GoTo = 1,
    VTQPDFActionType_GoToR = 2,
    VTQPDFActionType_GoToE = 3,
    VTQPDFActionType_Launch = 4,
    VTQPDFActionType_Thread = 5,
    VTQPDFActionType_URI = 6,
    VTQPDFActionType_Sound = 7,
    VTQPDFActionType_Movie = 8,
    VTQPDFActionType_Hide = 9,
    VTQPDFActionType_Named = 10,
    VTQPDFActionType_SubmitForm = 11,
    VTQPDFActionType_ResetForm = 12,
    VTQPDFActionType_ImportData = 13,
    VTQPDFActionType_JavaScript = 14,
    VTQPDFActionType_SetOCGState = 15,
    VTQPDFActionType_Rendition = 16,
    VTQPDFActionType_Trans = 17,
    VTQPDFActionType_GoTo3DView = 18,
    VTQPDFActionType_None = 255,  // an empty handle
};

// One entry of GetFields: `str` is UTF-16LE ending with a two-byte zero, `len` its size in bytes
// with the terminator. Record and buffer are malloc'd; the caller frees both.
struct _VTQ_WSTR {
    unsigned short* str;
    int32_t len;
};

// A handle on one action dictionary. Copies share the dictionary; destroying a handle frees
// nothing that a document or another handle still refers to.
class VTQPDFAction {
public:
    // A new detached dictionary << /Type /Action >>, attached when something stores it.
    VTQPDFAction();
    // Wraps an existing action dictionary (or a reference to one) without copying it.
    explicit VTQPDFAction(pdf_obj* dict);
    // An empty handle.
    static VTQPDFAction Empty() { return VTQPDFAction(nullptr); }

    bool IsValid() const { return dict() != nullptr; }
    // The dictionary as stored (null for an empty handle), for storing it in a link or widget.
    pdf_obj* GetDict() const { return dict(); }
    // A detached dictionary cannot hold a document's objects (a page reference): this gives it
    // a document, copying its entries into a new dictionary that every copy of the handle then
    // shares. True when the dictionary belongs to `doc` afterwards.
    bool BindToDocument(pdf_document* doc);

    VTQPDFActionType GetType() const;
    bool SetType(VTQPDFActionType type);

    VTQPDFDestination GetDest(VTQPDFDocument* doc) const;
    bool SetDest(VTQPDFDestination dest);

    unsigned long GetFilePath(void* buffer, unsigned long length) const;
    bool SetFilePath(const unsigned short* path, unsigned long length);

    std::string GetURIPath() const;
    bool SetURIPath(const std::string& uri);
    std::string GetURL() const;
    bool SetURL(const std::string& url);

    bool GetHideStatus(bool* hide) const;
    bool SetHideStatus(bool hide);

    std::string GetNamedAction() const;
    bool SetNamedAction(const std::string& name);

    bool GetFlags(unsigned int* flags) const;
    bool SetFlags(unsigned int flags);

    // `count` is the buffer's size in UTF-16 code units; returns the bytes needed.
    int GetJavaScript(unsigned short* buffer, int count) const;

    bool GetSubActionsCount(unsigned long* count) const;
    VTQPDFAction GetSubAction(unsigned long index) const;

    std::vector<_VTQ_WSTR*> GetFields() const;

private:
    pdf_obj* dict() const { return m_holder ? m_holder->get() : nullptr; }
    std::shared_ptr<vtq::nav::ObjectRef> m_holder;
};
