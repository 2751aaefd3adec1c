#pragma once

// The host's record of document-font look-ups. Its fields are the host's: the engine only keeps
// the pointer for the font mapper.
struct _VTQDOCFONT_CALLBACK;

// The font mapper's hold on the host's document-font record: one for the process, replaced by
// each call. Set and read on the kit's engine queue.
class VTQFontMapper {
public:
    static void SetCallBack(_VTQDOCFONT_CALLBACK* record);
    static _VTQDOCFONT_CALLBACK* GetCallBack();
};
