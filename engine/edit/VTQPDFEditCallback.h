#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VTQPDFPage;

// The record through which an edit page reports to its client and asks it for installed fonts.
// The client fills it and keeps it alive while the edit page lives; every field may be null and
// a null field is skipped. All calls are made synchronously on the caller's (the engine's) queue.
struct _VTQ_EDITPAGE_CALLBACK {
    void (*PEC_OnReplaceFont)(_VTQ_EDITPAGE_CALLBACK* record, const char* oldFontName, const char* newFontName) = nullptr;
    void (*PEC_OnUndoRedoCallback)(_VTQ_EDITPAGE_CALLBACK* record, int canUndo, int canRedo, int pageIndex) = nullptr;
    void (*PEC_GetSysFontName)(_VTQ_EDITPAGE_CALLBACK* record, std::vector<std::string>* names) = nullptr;
    const uint8_t* (*PEC_GetSysFontData)(_VTQ_EDITPAGE_CALLBACK* record, int fontIndex, unsigned long* size) = nullptr;
    unsigned long (*PEC_GetSysFontFileDataSize)(_VTQ_EDITPAGE_CALLBACK* record, int fontIndex) = nullptr;
    void (*PEC_GetSysFontFileData)(_VTQ_EDITPAGE_CALLBACK* record, uint8_t* buffer, int fontIndex) = nullptr;
    const uint8_t* (*PEC_FontNameGetSysFontData)(_VTQ_EDITPAGE_CALLBACK* record, const char* fontName,
                                                 unsigned long* size) = nullptr;
    void (*PEC_DeleteFontData)() = nullptr;  // not called by the engine
    void (*PEC_UpdateUICallback)(_VTQ_EDITPAGE_CALLBACK* record, int pageIndex, void* data) = nullptr;
    void (*PEC_FindTextCallback)(_VTQ_EDITPAGE_CALLBACK* record, int pageIndex, VTQPDFPage* page) = nullptr;
    void* m_data = nullptr;  // handed back unchanged to PEC_UpdateUICallback
    void (*PEC_UpdateMarkUpCallback)(_VTQ_EDITPAGE_CALLBACK* record, int pageIndex) = nullptr;
};

namespace VTQEditCallback {

inline void updateUI(_VTQ_EDITPAGE_CALLBACK* record, int pageIndex)
{
    if (record && record->PEC_UpdateUICallback)
        record->PEC_UpdateUICallback(record, pageIndex, record->m_data);
}

}  // namespace VTQEditCallback
