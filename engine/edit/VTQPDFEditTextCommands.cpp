/*
 * Takes text edits back and repeats them by calling the area's own editing operations. Where a
 * command may hold a snapshot, Undo turns to undoFromSnapshot; the others, and some of these when
 * none is held, apply the inverse operation. The stored places belong to the text around the edit,
 * so Undo expects the text as it was just after the edit and Redo as it was just before. Both
 * return the area and a character item, which resultAt puts together once the text has changed.
 */
#include "edit/VTQPDFEditTextCommands.h"

#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextBlock.h"

namespace {

VTQPDFEditUndoResult resultAt(VTQPDFEditTextArea* area, const VTQPDFEditCharItem& item)
{
    VTQPDFEditUndoResult result;
    result.area = area;
    result.char_item = item;
    return result;
}

// Looks the place up in the text as it is now, so the change must be made first.
VTQPDFEditUndoResult resultAt(VTQPDFEditTextArea* area, const VTQPDFEditCharPlace& place)
{
    return resultAt(area, area->CharItemFromCharPlace(place));
}

void restoreFrame(VTQPDFEditTextArea* area, _VTQ_RECT frame)
{
    area->SetFrame(frame, 0);
}

// A place a command kept, after the same character but on the line that holds it now: the edit
// it was taken from may have moved that character across a wrap since (a word carried down to
// the next line, or brought back up).
VTQPDFEditCharPlace onLinesNow(VTQPDFEditTextArea* area, const VTQPDFEditCharPlace& place)
{
    // RefreshRange works on ranges, so the single place goes in as both ends and the begin is read
    // back.
    return area->RefreshRange({place, place}).begin_pos;
}

}  // namespace

// Without a snapshot it returns false and leaves the result untouched, so the caller can go on to
// its inverse operation.
bool VTQPDFEC_TextCommand::undoFromSnapshot(VTQPDFEditTextArea* area, const VTQPDFEditMarkup& markup,
                                            const VTQPDFEditCharPlace& caret, VTQPDFEditUndoResult& result)
{
    if (!m_snapshot)
        return false;
    result = resultAt(area, area->RestoreSnapshot(*m_snapshot, markup, caret));
    return true;
}

VTQPDFEditUndoResult VTQPDFEC_InsertChar::Undo()
{
    // m_after lies behind the inserted character, so one backspace from there removes it.
    VTQPDFEditCharItem item = m_area->BackSpaceChar(m_after, m_markup, false, false);
    restoreFrame(m_area, m_frame);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_InsertChar::Redo()
{
    // The markup is empty here because only Undo has something to put back.
    VTQPDFEditCharItem item = m_area->InsertChar(m_at, m_char, VTQPDFEditMarkup {}, false, false);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_DeleteOne::Undo()
{
    VTQPDFEditUndoResult restored;
    // m_at is where the deletion was called, for a backspace behind the lost character; a forward
    // delete passes m_after instead.
    undoFromSnapshot(m_area, m_markup, m_backspace ? m_at : m_after, restored);
    return restored;
}

VTQPDFEditUndoResult VTQPDFEC_DeleteOne::Redo()
{
    VTQPDFEditCharItem item = m_backspace ? m_area->BackSpaceChar(m_at, VTQPDFEditMarkup {}, false)
                                          : m_area->DeleteChar(m_at, VTQPDFEditMarkup {}, false, false);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_InsertSection::Undo()
{
    VTQPDFEditUndoResult restored;
    if (undoFromSnapshot(m_area, m_markup, m_at, restored))
        return restored;
    // Backspacing from m_after takes out the paragraph break. Only then does m_at lie in the
    // joined paragraph, which gets m_spaceBefore back.
    VTQPDFEditCharItem item = m_area->BackSpaceChar(m_after, m_markup, false, false);
    restoreFrame(m_area, m_frame);
    m_area->SetSectionAfterLeading(m_at, m_spaceBefore, false);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_InsertSection::Redo()
{
    return resultAt(m_area, m_area->InsertSection(m_at, false));
}

VTQPDFEditUndoResult VTQPDFEC_DeleteChars::Undo()
{
    VTQPDFEditUndoResult restored;
    if (undoFromSnapshot(m_area, m_markup, m_range.end_pos, restored))
        return restored;
    VTQPDFEditCharItem item = m_area->InsertText(m_after, m_chars, m_markup, false, true);
    restoreFrame(m_area, m_frame);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_DeleteChars::Redo()
{
    return resultAt(m_area, m_area->DeleteChars(m_range, false));
}

VTQPDFEditUndoResult VTQPDFEC_InsertText::Undo()
{
    VTQPDFEditUndoResult restored;
    undoFromSnapshot(m_area, m_markup, m_at, restored);
    return restored;
}

VTQPDFEditUndoResult VTQPDFEC_InsertText::Redo()
{
    // Starts from the begin of the recorded range; m_at serves Undo as the caret. The line in that
    // place may be out of date, hence the refresh.
    const VTQPDFEditCharPlace at = onLinesNow(m_area, m_range.begin_pos);
    return resultAt(m_area, m_area->InsertText(at, m_chars, VTQPDFEditMarkup {}, false, false));
}

VTQPDFEditUndoResult VTQPDFEC_ReplaceText::Undo()
{
    VTQPDFEditUndoResult restored;
    if (undoFromSnapshot(m_area, m_markup, m_replaced.end_pos, restored))
        return restored;
    // The new text goes out first, its range brought onto the present lines. The old characters
    // then go in at the place the deletion returns, since m_newRange no longer describes the text
    // by then.
    VTQPDFEditCharItem item = m_area->DeleteChars(m_area->RefreshRange(m_newRange), false);
    item = m_area->InsertText(item.place, m_chars, m_markup, false, true);
    return resultAt(m_area, item.place);
}

VTQPDFEditUndoResult VTQPDFEC_ReplaceText::Redo()
{
    // The end is taken from the range ReplaceText reports, as the new text may be longer or
    // shorter than m_replaced.
    const VTQPDFEditCharRange range = m_area->ReplaceText(m_replaced, m_text.c_str(), 1, false).range;
    return resultAt(m_area, range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_StyleCommand::Undo()
{
    // A style change adds or removes no characters, so the same range serves Undo, Redo and the
    // result.
    m_area->SetCharsStyle(m_range, m_styles, m_updateWidth);
    if (m_restoreFrame)
        restoreFrame(m_area, m_frame);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_StyleCommand::Redo()
{
    m_redo(*m_area, m_range);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetCharSpace::Undo()
{
    m_area->SetCharacterSpacing(m_range, m_old);
    restoreFrame(m_area, m_frame);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetCharSpace::Redo()
{
    m_area->SetCharacterSpacing(m_range, m_spacing, false);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetTextScript::Undo()
{
    m_area->SetScriptArrays(m_range, m_old);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetTextScript::Redo()
{
    m_area->SetTextScript(m_range, m_position, false);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetBaseFontName::Undo()
{
    // Both directions use the same call and differ only in the list: m_old here, m_new in Redo.
    m_area->UpdateFontFromMap(m_range, m_old);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetBaseFontName::Redo()
{
    m_area->UpdateFontFromMap(m_range, m_new);
    return resultAt(m_area, m_range.end_pos);
}

VTQPDFEditUndoResult VTQPDFEC_SetFrame::Undo()
{
    m_area->SetBlockFrame(m_old, false, false);
    // A frame change has no character place of its own, so the result is the begin of the area's
    // text.
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_SetFrame::Redo()
{
    m_area->SetBlockFrame(m_new, false, false);
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_ParagraphCommand::Undo()
{
    m_undo(*m_area);
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_ParagraphCommand::Redo()
{
    m_redo(*m_area);
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_AjustTextLevel::Undo()
{
    m_area->InsertTextTo(m_old, false);
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_AjustTextLevel::Redo()
{
    m_area->InsertTextTo(m_new, false);
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_TextAreaRotateBy::Undo()
{
    // Unary minus promotes the angle to int, and the cast brings it back: a turn of 90 is undone
    // by one of -90.
    m_area->RotateBy((int16_t)-m_angle, false, {-1, -1});
    return resultAt(m_area, m_area->GetBeginCharPlace());
}

VTQPDFEditUndoResult VTQPDFEC_TextAreaRotateBy::Redo()
{
    m_area->RotateBy(m_angle, false, {-1, -1});
    return resultAt(m_area, m_area->GetBeginCharPlace());
}
