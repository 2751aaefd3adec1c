#include "edit/VTQPDFEditLineCommands.h"

#include "edit/VTQPDFEditTextArea.h"

VTQPDFEditUndoResult VTQPDFEC_LineCommand::Undo()
{
    // The current lines leave the page before the kept ones are drawn again (for a removal as
    // well: its pieces would otherwise stay beside the lines put back).
    m_area->RemoveAllPathMarkup();
    VTQPDFEditMarkup markup = m_area->GetMarkup();
    (m_kind == 1 ? markup.underlines : markup.strikethroughs) = m_lines;
    (m_kind == 1 ? m_area->GetMarkup().underlines : m_area->GetMarkup().strikethroughs).clear();
    m_area->RefreshMarkup(markup);
    VTQPDFEditUndoResult result;
    result.area = m_area;
    return result;
}

VTQPDFEditUndoResult VTQPDFEC_LineCommand::Redo()
{
    if (m_kind == 1)
        m_adding ? m_area->AddUnderline(m_range, true, false) : m_area->RemoveUnderline(m_range, true, false);
    else
        m_adding ? m_area->AddStrikethrough(m_range, true, false) : m_area->RemoveStrikethrough(m_range, true, false);
    VTQPDFEditUndoResult result;
    result.area = m_area;
    return result;
}
