/*
 * Declares the records that take text edits back and run them again. A constructor takes the area
 * with the places, range or settings of the edit; some commands get further lists through a Set
 * call, which must come before the first Undo or Redo that reads them. After that, Undo and Redo
 * apply the stored values to the area. Edits that can change the paragraph structure build on
 * VTQPDFEC_TextCommand, while style and paragraph settings share two base classes that are handed
 * their replay as a callable.
 */
#pragma once

#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditMarkup.h"
#include "edit/VTQPDFEditUndo.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VTQPDFEditTextArea;
// A declaration is enough here: a shared_ptr may hold an incomplete type, because its deleter is
// fixed where the pointer is first made.
struct VTQPDFEditTextSnapshot;

// A text command that may hold the paragraphs as they were before it: an edit that splits or
// joins paragraphs is undone from them, exactly, instead of by replay.
class VTQPDFEC_TextCommand : public VTQPDFEditCommand {
public:
    // A null pointer counts as no snapshot and sends Undo to its inverse operation, where the
    // command has one.
    void SetSnapshot(std::shared_ptr<VTQPDFEditTextSnapshot> snapshot) { m_snapshot = std::move(snapshot); }

protected:
    // True when the command had a snapshot and was undone from it.
    bool undoFromSnapshot(VTQPDFEditTextArea* area, const VTQPDFEditMarkup& markup, const VTQPDFEditCharPlace& caret,
                          VTQPDFEditUndoResult& result);
    // Read by Undo and not reset there, so the command can be undone again after a Redo.
    std::shared_ptr<VTQPDFEditTextSnapshot> m_snapshot;
};

// The undo commands of text areas. Each keeps what it needs to take its edit back and replays
// the area's operations with recording off; the markup copies put back what lay over the text.

class VTQPDFEC_InsertChar : public VTQPDFEditCommand {
public:
    VTQPDFEC_InsertChar(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharPlace after, VTQTextChar ch,
                        _VTQ_RECT frame, VTQPDFEditMarkup markup)
        : m_area(area), m_at(at), m_after(after), m_char(ch), m_frame(frame), m_markup(std::move(markup))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    // Not owned: the area must outlive the command, as Undo and Redo use it without a null check.
    // The same holds for m_area in the commands below.
    VTQPDFEditTextArea* m_area;
    // Redo inserts at m_at, the place before the new character; Undo backspaces from m_after, the
    // place behind it.
    VTQPDFEditCharPlace m_at, m_after;
    VTQTextChar m_char;
    // Undo sets this frame after the character is out, so that the old frame has the last word.
    _VTQ_RECT m_frame;
    VTQPDFEditMarkup m_markup;
};

// Backspace and forward delete of one character or paragraph break. Every recorded deletion
// keeps the paragraphs as they were and is undone from them.
class VTQPDFEC_DeleteOne : public VTQPDFEC_TextCommand {
public:
    VTQPDFEC_DeleteOne(bool backspace, VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharPlace after,
                       VTQPDFEditMarkup markup)
        : m_backspace(backspace), m_area(area), m_at(at), m_after(after), m_markup(std::move(markup))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    // Chooses both the operation Redo runs and the caret that Undo asks for.
    bool m_backspace;
    VTQPDFEditTextArea* m_area;
    // Redo deletes from m_at in either direction. Undo returns to m_at for a backspace and to
    // m_after for a forward delete.
    VTQPDFEditCharPlace m_at, m_after;
    VTQPDFEditMarkup m_markup;
};

// Fixes the direction to backward; Undo and Redo come from the base.
class VTQPDFEC_BackSpaceChar : public VTQPDFEC_DeleteOne {
public:
    VTQPDFEC_BackSpaceChar(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharPlace after,
                           VTQPDFEditMarkup markup)
        : VTQPDFEC_DeleteOne(true, area, at, after, std::move(markup))
    {
    }
};

// The forward counterpart, with false for the direction.
class VTQPDFEC_DeleteChar : public VTQPDFEC_DeleteOne {
public:
    VTQPDFEC_DeleteChar(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharPlace after,
                        VTQPDFEditMarkup markup)
        : VTQPDFEC_DeleteOne(false, area, at, after, std::move(markup))
    {
    }
};

// A paragraph break put in at m_at. With a snapshot Undo restores the paragraphs from it; without
// one it backspaces the break, then sets the frame and the spacing back one by one.
class VTQPDFEC_InsertSection : public VTQPDFEC_TextCommand {
public:
    VTQPDFEC_InsertSection(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharPlace after, _VTQ_RECT frame,
                           float spaceBefore, float spaceAfter, VTQPDFEditMarkup markup)
        : m_area(area), m_at(at), m_after(after), m_frame(frame), m_spaceBefore(spaceBefore), m_spaceAfter(spaceAfter),
          m_markup(std::move(markup))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharPlace m_at, m_after;
    _VTQ_RECT m_frame;
    // Given back to the paragraph at m_at once the two are joined.
    float m_spaceBefore;
    [[maybe_unused]] float m_spaceAfter;
    VTQPDFEditMarkup m_markup;
};

// Removal of a range. Redo needs just m_range; m_after, m_chars and m_frame serve the Undo that
// runs when no snapshot is held.
class VTQPDFEC_DeleteChars : public VTQPDFEC_TextCommand {
public:
    VTQPDFEC_DeleteChars(VTQPDFEditTextArea* area, VTQPDFEditCharPlace after, VTQPDFEditCharRange range, _VTQ_RECT frame,
                         VTQPDFEditMarkup markup, std::vector<VTQTextChar> chars)
        : m_area(area), m_after(after), m_range(range), m_frame(frame), m_markup(std::move(markup)), m_chars(std::move(chars))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    // The place at which Undo inserts the saved characters.
    VTQPDFEditCharPlace m_after;
    // Its end is the caret when Undo restores a snapshot.
    VTQPDFEditCharRange m_range;
    _VTQ_RECT m_frame;
    VTQPDFEditMarkup m_markup;
    std::vector<VTQTextChar> m_chars;
};

// Typed or pasted text; every recorded insertion keeps the paragraphs as they were and is
// undone from them.
class VTQPDFEC_InsertText : public VTQPDFEC_TextCommand {
public:
    VTQPDFEC_InsertText(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, VTQPDFEditCharRange range,
                        VTQPDFEditMarkup markup)
        : m_area(area), m_at(at), m_range(range), m_markup(std::move(markup))
    {
    }
    // Needed before Redo, which inserts these characters; Undo does not read them.
    void SetChars(std::vector<VTQTextChar> chars) { m_chars = std::move(chars); }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharPlace m_at;
    // Redo inserts at its begin, after bringing that place onto the present lines.
    VTQPDFEditCharRange m_range;
    VTQPDFEditMarkup m_markup;
    std::vector<VTQTextChar> m_chars;
};

// Holds both sides of a replacement: m_newRange and m_chars let Undo go back without a snapshot,
// m_replaced and m_text let Redo replace afresh.
class VTQPDFEC_ReplaceText : public VTQPDFEC_TextCommand {
public:
    VTQPDFEC_ReplaceText(VTQPDFEditTextArea* area, VTQPDFEditCharRange newRange, std::string text, _VTQ_RECT frame,
                         VTQPDFEditCharRange replaced, VTQPDFEditMarkup markup, std::vector<VTQTextChar> chars)
        : m_area(area), m_newRange(newRange), m_text(std::move(text)), m_frame(frame), m_replaced(replaced),
          m_markup(std::move(markup)), m_chars(std::move(chars))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    // Where the new text lay after the edit. Undo refreshes it before deleting, since the line
    // wraps may have changed.
    VTQPDFEditCharRange m_newRange;
    // Handed over through c_str(), so a zero byte inside it would end the text there.
    std::string m_text;
    _VTQ_RECT m_frame;
    // Counted in the text as it was before the edit, which is why Redo can use it without a
    // refresh of its own.
    VTQPDFEditCharRange m_replaced;
    VTQPDFEditMarkup m_markup;
    std::vector<VTQTextChar> m_chars;
};

// The attribute commands: Undo puts the saved style indexes back on the range (and the frame,
// for the size commands); Redo runs the setter again.
class VTQPDFEC_StyleCommand : public VTQPDFEditCommand {
public:
    using Setter = std::function<void(VTQPDFEditTextArea&, const VTQPDFEditCharRange&)>;
    // redo must hold a callable, as an empty std::function throws when Redo calls it. The frame is
    // read only if restoreFrame is true.
    VTQPDFEC_StyleCommand(VTQPDFEditTextArea* area, VTQPDFEditCharRange range, Setter redo, bool updateWidth,
                          bool restoreFrame, _VTQ_RECT frame)
        : m_area(area), m_range(range), m_redo(std::move(redo)), m_updateWidth(updateWidth), m_restoreFrame(restoreFrame),
          m_frame(frame)
    {
    }
    // Needed before Undo, which passes these lists to SetCharsStyle together with m_range, so they
    // must have been taken from that same range.
    void SetStyleArrays(std::vector<std::vector<int32_t>> styles) { m_styles = std::move(styles); }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharRange m_range;
    // Receives the area and the range at the call, so it needs to carry just the new setting.
    Setter m_redo;
    bool m_updateWidth;
    bool m_restoreFrame;
    _VTQ_RECT m_frame;
    std::vector<std::vector<int32_t>> m_styles;
};

// Makes a named type that adds no state to VTQPDFEC_StyleCommand; the setter and the two flags
// passed in decide what it does.
#define VTQ_EDIT_STYLE_COMMAND(Name)                                                                          \
    class Name : public VTQPDFEC_StyleCommand {                                                               \
    public:                                                                                                   \
        Name(VTQPDFEditTextArea* area, VTQPDFEditCharRange range, Setter redo, bool updateWidth, bool restoreFrame, \
             _VTQ_RECT frame)                                                                                 \
            : VTQPDFEC_StyleCommand(area, range, std::move(redo), updateWidth, restoreFrame, frame)          \
        {                                                                                                     \
        }                                                                                                     \
    };
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetFontSize)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_AddFontSize)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetTextColor)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetTextTransparency)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetCharsFontRenderingMode)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetCharsFontStrokeWidth)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetCharsFontItalic)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_SetCharsFontBold)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_ClearCharsFontItalic)
VTQ_EDIT_STYLE_COMMAND(VTQPDFEC_ClearCharsFontBold)
#undef VTQ_EDIT_STYLE_COMMAND

class VTQPDFEC_SetCharSpace : public VTQPDFEditCommand {
public:
    VTQPDFEC_SetCharSpace(VTQPDFEditTextArea* area, VTQPDFEditCharRange range, float spacing, _VTQ_RECT frame)
        : m_area(area), m_range(range), m_spacing(spacing), m_frame(frame)
    {
    }
    // Needed before Undo, which puts these values back over m_range; Redo uses the single
    // m_spacing for the whole range.
    void SetOldSpacings(std::vector<float> values) { m_old = std::move(values); }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharRange m_range;
    float m_spacing;
    _VTQ_RECT m_frame;
    std::vector<float> m_old;
};

// Undo puts the saved script lists back on the range, while Redo sets one position over all of it.
class VTQPDFEC_SetTextScript : public VTQPDFEditCommand {
public:
    VTQPDFEC_SetTextScript(VTQPDFEditTextArea* area, VTQPDFEditCharRange range, _VTQ_RECT frame, int32_t position)
        : m_area(area), m_range(range), m_frame(frame), m_position(position)
    {
    }
    // Must be called before Undo, with lists taken from the range given to the constructor.
    void SetScriptArrays(std::vector<std::vector<int32_t>> values) { m_old = std::move(values); }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharRange m_range;
    _VTQ_RECT m_frame;
    int32_t m_position;
    std::vector<std::vector<int32_t>> m_old;
};

// Keeps a ready list of styles for either direction, so Undo and Redo are the same call with a
// different list.
class VTQPDFEC_SetBaseFontName : public VTQPDFEditCommand {
public:
    VTQPDFEC_SetBaseFontName(VTQPDFEditTextArea* area, VTQPDFEditCharRange range, std::vector<int32_t> oldStyles,
                             std::vector<int32_t> newStyles)
        : m_area(area), m_range(range), m_old(std::move(oldStyles)), m_new(std::move(newStyles))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    VTQPDFEditCharRange m_range;
    std::vector<int32_t> m_old, m_new;
};

class VTQPDFEC_SetFrame : public VTQPDFEditCommand {
public:
    // Both frames have the same type, so swapped arguments would compile and make Undo and Redo
    // trade places.
    VTQPDFEC_SetFrame(VTQPDFEditTextArea* area, _VTQ_RECT oldFrame, _VTQ_RECT newFrame)
        : m_area(area), m_old(oldFrame), m_new(newFrame)
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    _VTQ_RECT m_old, m_new;
};

// Paragraph settings: Undo and Redo run one of two replays.
class VTQPDFEC_ParagraphCommand : public VTQPDFEditCommand {
public:
    using Replay = std::function<void(VTQPDFEditTextArea&)>;
    // Both callables must be set, since calling an empty std::function throws. They are given the
    // area, so they need to capture just the settings they write.
    VTQPDFEC_ParagraphCommand(VTQPDFEditTextArea* area, Replay undo, Replay redo)
        : m_area(area), m_undo(std::move(undo)), m_redo(std::move(redo))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    Replay m_undo, m_redo;
};

// As with the style commands, the types made here differ in name alone; what they do lies in the
// two replays.
#define VTQ_EDIT_PARAGRAPH_COMMAND(Name)                                                      \
    class Name : public VTQPDFEC_ParagraphCommand {                                           \
    public:                                                                                   \
        Name(VTQPDFEditTextArea* area, Replay undo, Replay redo)                              \
            : VTQPDFEC_ParagraphCommand(area, std::move(undo), std::move(redo))               \
        {                                                                                     \
        }                                                                                     \
    };
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetBlockAilgnType)
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetSectionAilgnType)
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetAligningSections)
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetLineLeading)
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetSectionAfterLeading)
VTQ_EDIT_PARAGRAPH_COMMAND(VTQPDFEC_SetIndentation)
#undef VTQ_EDIT_PARAGRAPH_COMMAND

class VTQPDFEC_AjustTextLevel : public VTQPDFEditCommand {
public:
    // The new levels come first, whereas VTQPDFEC_SetFrame and VTQPDFEC_SetBaseFontName take the
    // old value first. Mixing them up would compile and reverse Undo and Redo.
    VTQPDFEC_AjustTextLevel(VTQPDFEditTextArea* area, std::vector<int> newLevels, std::vector<int> oldLevels)
        : m_area(area), m_new(std::move(newLevels)), m_old(std::move(oldLevels))
    {
    }
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    std::vector<int> m_new, m_old;
};

// Stores no earlier angle, because turning by the negative amount is the undo.
class VTQPDFEC_TextAreaRotateBy : public VTQPDFEditCommand {
public:
    VTQPDFEC_TextAreaRotateBy(VTQPDFEditTextArea* area, int16_t angle) : m_area(area), m_angle(angle) {}
    VTQPDFEditUndoResult Undo() override;
    VTQPDFEditUndoResult Redo() override;

private:
    VTQPDFEditTextArea* m_area;
    // The amount of the turn, not the angle the area ends up with.
    int16_t m_angle;
};
