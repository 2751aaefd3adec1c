/*
 * Holds one paragraph as a flat character array, the lines that index into it and the settings
 * that place it on the page. Frame, lines, runs and characters carry their own coordinates, so
 * moving or aligning the paragraph has to change them together. Alignment is worked out from the
 * line positions when first asked for and then kept until it is set or loaded again. When rotation
 * is not zero, points are turned about the frame's lower left corner before characters are
 * compared with them.
 */
#pragma once

#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditTextLine.h"
#include "edit/VTQPDFEditTextStyle.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <string>
#include <vector>

class VTQPDFEditTextSheet;

// One paragraph of an editable text block: its characters in one array, the lines laid over
// them and its layout settings.
class VTQPDFEditTextSection {
public:
    // MoveToAlignType tests the range from AlignLeft to AlignDistribute, so these must remain the
    // lowest and highest real alignments, with AlignUnset outside them.
    enum AlignType : int32_t {
        AlignUnset = 0,
        AlignLeft = 2,
        AlignRight = 3,
        AlignJustify = 4,
        AlignCenter = 5,
        AlignDistribute = 6,
    };

    VTQPDFEditTextSection() = default;
    // align_type stays unset here, so the first GetAlignType call derives it from the lines
    // present at that time. Calling it before the lines exist settles on AlignLeft.
    VTQPDFEditTextSection(VTQPDFEditTextSheet* sheet, int32_t sectionIndex, int32_t firstStyle, _VTQ_RECT frame = {})
        : first_style(firstStyle), frame(frame), section_index(sectionIndex), sheet(sheet)
    {
    }

    // SetDeviation raises this even for a shift of zero.
    bool modified = false;
    float line_leading = 1.0f;
    bool leading_flag = false;
    int32_t spare = 0;
    float after_leading = 0;
    float indentation = 0;  // how far in from the paragraph's edge its first line starts
    float hanging = 0;      // and how far in its other lines start, under a list item's text
    // The style reported for an empty section; inserting a character at index 0 replaces it.
    int32_t first_style = 0;
    // Its lower left corner is the turning point for rotated text, so replacing the frame also
    // changes how stored origins are turned back.
    _VTQ_RECT frame;
    int32_t section_index = 0;
    VTQPDFEditCharPlace cached_place;
    // Kept in text order and from top to bottom, as the searches by index and by height both halve
    // this list.
    std::vector<VTQPDFEditTextLine> lines;
    // Lines refer to this array by index, so inserting or erasing here directly leaves their
    // ranges pointing at the wrong characters.
    std::vector<VTQTextChar> chars;
    int16_t rotation = 0;
    VTQEditMatrix direction;
    // AlignUnset means not worked out yet, not left aligned.
    AlignType align_type = AlignUnset;
    VTQPDFEditTextSheet* sheet = nullptr;  // not owned

    // Structure and movement.
    void ResetLinePlace();
    void SetDeviation(float dx, float dy);
    VTQPDFEditCharPlace GetBeginCharPlace() const;
    VTQPDFEditCharPlace GetEndCharPlace() const;
    VTQPDFEditCharPlace GetPrevCharPlace(VTQPDFEditCharPlace place) const;
    VTQPDFEditCharPlace GetNextCharPlace(VTQPDFEditCharPlace place) const;
    void UpdateCharPlace(VTQPDFEditCharPlace& place) const;
    // A null sheet is ignored and the current one stays. The section keeps a bare pointer, so the
    // sheet must outlive it.
    void SetTextStyle(VTQPDFEditTextSheet* s)
    {
        if (s)
            sheet = s;
    }
    VTQPDFEditTextStyle GetTextStyle(int32_t index) const;

    // Characters.
    VTQPDFEditCharPlace AddChar(VTQPDFEditCharPlace place, const VTQTextChar& ch);
    void ClearChar(const VTQPDFEditCharPlace& place);
    // Unlike ClearLeftWords, ClearRightWords and ClearMidWords, this also rewrites the line
    // ranges.
    void ClearChars(const VTQPDFEditCharRange& range);
    void ClearLeftWords(int32_t n);
    void ClearRightWords(int32_t n);
    void ClearMidWords(int32_t a, int32_t b);
    VTQTextChar GetTextChar(const VTQPDFEditCharPlace& place) const;
    void GetTextArray(const VTQPDFEditCharRange& range, std::vector<VTQTextChar>& out) const;
    std::u16string GetTextByRange(const VTQPDFEditCharRange& range) const;
    std::u16string GetAllText() const;
    void SortChar(int32_t a, int32_t b);
    bool SetIndentation(int32_t n);
    int32_t GetIndentation() const;

    // Hit testing, page space.
    VTQPDFEditCharPlace SearchCharPlace(_VTQ_POINT point) const;
    // The overloads hand over to each other: the point alone picks a line, the line picks a run,
    // and the run's range picks the character. Passing a place uses just its line index.
    VTQPDFEditCharPlace SearchCharPlace(_VTQ_POINT point, int32_t line) const;
    VTQPDFEditCharPlace SearchCharPlace(_VTQ_POINT point, const VTQPDFEditCharRange& range) const;
    VTQPDFEditCharPlace SearchCharPlace(_VTQ_POINT point, const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetNearCharPlaceFromPoint(const VTQPDFEditCharPlace& place, _VTQ_POINT point) const;
    VTQPDFEditCharPlace SelectLineAtPos(_VTQ_POINT point) const;
    VTQPDFEditCharPlace SelectCharPlaceAtPos(_VTQ_POINT point) const { return SelectLineAtPos(point); }

    // Character styling; none lays the section out again.
    void SetCharsFontSize(const VTQPDFEditCharRange& range, float size);
    void AddCharsFontSize(const VTQPDFEditCharRange& range, float delta);
    void SetCharsFontColor(const VTQPDFEditCharRange& range, int32_t red, int32_t green, int32_t blue);
    void SetCharsFontTransparency(const VTQPDFEditCharRange& range, float value);
    void SetCharsFontRenderingMode(const VTQPDFEditCharRange& range, int32_t mode);
    void SetCharsFontStrokeWidth(const VTQPDFEditCharRange& range, float width);
    bool SetCharsFontItalic(const VTQPDFEditCharRange& range);
    bool SetCharsFontBold(const VTQPDFEditCharRange& range);
    bool ClearCharsFontItalic(const VTQPDFEditCharRange& range);
    bool ClearCharsFontBold(const VTQPDFEditCharRange& range);
    bool SetTextScript(const VTQPDFEditCharRange& range, int32_t value);
    void SetScriptArrays(const VTQPDFEditCharRange& range, const std::vector<int32_t>& values);
    void GetCharsScript(const VTQPDFEditCharRange& range, std::vector<int32_t>& out) const;
    void GetCharsStyle(const VTQPDFEditCharRange& range, std::vector<int32_t>& out) const;
    void SetCharStyle(const VTQPDFEditCharPlace& place, int32_t index);
    void SetCharsStyle(const VTQPDFEditCharRange& range, int32_t index, bool flag);
    void SetCharsStyle(const VTQPDFEditCharRange& range, const std::vector<int32_t>& indexes, bool updateWidth);
    void SetLeftStyle(int32_t n, int32_t index);
    void SetRightStyle(int32_t n, int32_t index);
    void SetMidStyle(int32_t a, int32_t b, int32_t index);
    void SetAllStyle(int32_t index);
    bool SetCharacterSpacing(const VTQPDFEditCharRange& range, float value);
    // Takes the entries from `cursor` on and moves it past them; stops at the list's end.
    bool SetCharacterSpacing(const VTQPDFEditCharRange& range, const std::vector<float>& values, size_t& cursor);
    float GetCharacterSpacing(const VTQPDFEditCharRange& range) const;
    // Width, ascent, descent and word spacing from the character's style.
    void RecomputeMetrics(VTQTextChar& ch, bool width = true) const;

    // Alignment.
    AlignType GetAlignType();
    AlignType LoadAlignType(const _VTQ_RECT& frame);
    void SetAlignType(AlignType type);
    // Shifts existing lines sideways within the given frame; it does not break them anew, so line
    // ranges stay the same.
    void MoveToAlignType(const _VTQ_RECT& frame);
    void RotateSectionMoveToAlignType(const _VTQ_RECT& frame);
    void RotateLineToAlign(const _VTQ_RECT& frame, VTQPDFEditTextLine& line, std::vector<VTQTextChar>& characters, bool lastLine);
    // The places before which a line may take extra space.
    std::vector<int32_t> DivisionPoints(const VTQPDFEditTextLine& line) const;

    // The first and last character index a range covers here; empty when first > last.
    void CoveredChars(const VTQPDFEditCharRange& range, int32_t& first, int32_t& last) const;

private:
    bool everyCoveredStyled(const VTQPDFEditCharRange& range) const;
    template <typename Change>
    void restyle(const VTQPDFEditCharRange& range, Change change);
    void changeSize(VTQTextChar& ch, int32_t charIndex, double newSize, bool setFirstStyle);
    // Read from the current frame at each call. A point turned with one frame must not be turned
    // back after the frame has been replaced.
    _VTQ_POINT pivot() const { return {frame.left, frame.bottom}; }
};
