/*
 * Gives the caret places at a run's two ends and steps a place one character along it.
 */
#include "edit/VTQPDFEditTextRun.h"

VTQPDFEditCharPlace VTQPDFEditTextRun::GetBeginCharPlace() const
{
    // The line's first run begins at the line start, marked -1, not at its first character.
    return {place.section_index, place.line_index, place.run_index, place.run_index == 0 ? -1 : first_char};
}

VTQPDFEditCharPlace VTQPDFEditTextRun::GetEndCharPlace() const
{
    return {place.section_index, place.line_index, place.run_index, last_char};
}

VTQPDFEditCharPlace VTQPDFEditTextRun::GetPrevCharPlace(VTQPDFEditCharPlace p) const
{
    // With last_char 9, an index of 15 is pulled to 9, and 9 gives 8.
    p.char_index = p.char_index > last_char ? last_char : p.char_index - 1;
    return p;
}

VTQPDFEditCharPlace VTQPDFEditTextRun::GetNextCharPlace(VTQPDFEditCharPlace p) const
{
    p.char_index = p.char_index < first_char ? first_char : p.char_index + 1;
    return p;
}
