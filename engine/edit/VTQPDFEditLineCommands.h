#pragma once

#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditMarkup.h"
#include "edit/VTQPDFEditUndo.h"

#include <vector>

class VTQPDFEditTextArea;

// Adding or removing underlines or strikethroughs over a range. Each keeps the range and the
// area's lines of its kind from before the change; Undo puts those lines back (taking the
// current ones off the page first), Redo makes the change again without recording.
class VTQPDFEC_LineCommand : public VTQPDFEditCommand {
public:
    VTQPDFEC_LineCommand(VTQPDFEditTextArea* area, const VTQPDFEditCharRange& range, int32_t kind, bool adding)
        : m_area(area), m_range(range), m_kind(kind), m_adding(adding)
    {
    }
    bool SetTextStyleArray(const std::vector<_VTQPDFEditPathline>& lines)
    {
        m_lines = lines;
        return true;
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;  // not owned
    VTQPDFEditCharRange m_range;
    int32_t m_kind;
    bool m_adding;
    std::vector<_VTQPDFEditPathline> m_lines;
};

#define VTQ_EDIT_LINE_COMMAND(Name, Kind, Adding)                                                                      \
    class Name : public VTQPDFEC_LineCommand {                                                                         \
    public:                                                                                                            \
        Name(VTQPDFEditTextArea* area, const VTQPDFEditCharRange& range) : VTQPDFEC_LineCommand(area, range, Kind, Adding) {} \
    };
VTQ_EDIT_LINE_COMMAND(VTQPDFEC_AddUnderline, 1, true)
VTQ_EDIT_LINE_COMMAND(VTQPDFEC_RemoveUnderline, 1, false)
VTQ_EDIT_LINE_COMMAND(VTQPDFEC_AddStrikethrough, 2, true)
VTQ_EDIT_LINE_COMMAND(VTQPDFEC_RemoveStrikethrough, 2, false)
#undef VTQ_EDIT_LINE_COMMAND
