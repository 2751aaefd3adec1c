#include "core/fonts/VTQFontMapper.h"

namespace {
_VTQDOCFONT_CALLBACK* g_record = nullptr;
}

void VTQFontMapper::SetCallBack(_VTQDOCFONT_CALLBACK* record)
{
    g_record = record;
}

_VTQDOCFONT_CALLBACK* VTQFontMapper::GetCallBack()
{
    return g_record;
}
