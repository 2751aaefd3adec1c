#pragma once

#include "core/pageobjects/VTQPageObject.h"
#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditCharItem.h"
#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditMarkup.h"
#include "edit/VTQPDFEditTextSection.h"
#include "edit/VTQPDFEditTextStyle.h"
#include "edit/VTQTextChar.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class VTQPDFPage;
class VTQPDFEditCommand;
class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditUndo;
struct _VTQ_EDITPAGE_CALLBACK;

// Four corners: top-left, top-right, bottom-left, bottom-right of the unrotated box.
using VTQEditQuad = std::array<_VTQ_POINT, 4>;

// The paragraphs of a block from one on, with the block's frame, as they were before an edit
// that splits or joins paragraphs: its undo puts them back exactly, laid out as they were.
struct VTQPDFEditTextSnapshot {
    int32_t first = 0;
    std::vector<VTQPDFEditTextSection> sections;
    _VTQ_RECT frame;
    _VTQ_RECT content;
};

// A word, line or paragraph picked at a point.
struct VTQPDFEditSelection {
    VTQEditQuad quad {};
    VTQPDFEditCharRange range;
};

// The script of characters, as the text panel names it.
enum TextPosition : int32_t {
    TextPositionNormal = 0,
    TextPositionSuperscript = 1,
    TextPositionSubscript = 2,
    TextPositionMixed = 3,
};

// What a replacement of text did: where the text of the range stands afterwards, and whether the
// replacement was made (a refused one leaves the range as it was).
struct VTQPDFEditReplacement {
    VTQPDFEditCharRange range;
    bool made = false;
};

// The editing area of one text block: caret places and geometry, selection, typing and
// deletion with undo, character and paragraph attributes, fonts, stacking order, and the markup
// annotations that follow its characters. Every text change takes the touched paragraphs' text
// objects off the page, changes the block, records a command when asked, lays out again, puts
// new text objects where the old ones stood and moves the markup.
class VTQPDFEditTextArea : public VTQPDFEditArea {
public:
    // Builds an attribute command from the saved style indexes and the frame.
    using StyleCommandMaker = std::function<std::unique_ptr<VTQPDFEditCommand>(std::vector<std::vector<int32_t>>, _VTQ_RECT)>;

    struct CurProperty {
        VTQPDFEditCharPlace place;
        VTQPDFEditTextStyle style;
        std::string fontName;
    };

    VTQPDFEditTextArea(VTQPDFEditPage* editPage, VTQPDFPage* page, VTQPDFEditTextData* data, VTQPDFEditTextBlock* block,
                       VTQPDFEditUndo* undo);
    ~VTQPDFEditTextArea() override;

    bool IsTextArea() const override { return true; }
    VTQPDFEditTextArea* AsTextArea() override { return this; }
    VTQPDFEditTextBlock* GetTextBlock() const { return m_block; }
    VTQPDFPage* GetPage() const { return m_page; }
    void SetCallBack(_VTQ_EDITPAGE_CALLBACK* callback) { m_callback = callback; }
    _VTQ_EDITPAGE_CALLBACK* GetCallBack() const { return m_callback; }
    int16_t GetRotation() const { return m_rotation; }

    // Caret places.
    VTQPDFEditCharItem GetBeginCharPlace() const;
    VTQPDFEditCharItem GetEndCharPlace() const;
    VTQPDFEditCharItem CharItemFromCharPlace(const VTQPDFEditCharPlace& place) const { return CharItemFromBlock(place); }
    VTQPDFEditCharItem CharItemFromBlock(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetPrevCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetNextCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetUpCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetDownCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetLineBeginCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetLineEndCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetSectionBeginCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetSectionEndCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetSectionBeginCharPlace(int32_t section) const;
    VTQPDFEditCharItem GetSectionEndCharPlace(int32_t section) const;
    VTQPDFEditCharItem GetPreWordCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharItem GetNextWordCharPlace(const VTQPDFEditCharPlace& place) const;
    int32_t GetSectionCount() const;
    int32_t GetTotalCharSize() const;
    int32_t GetRealCharIndex(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace CharPlaceFromIndex(int32_t index) const;
    VTQPDFEditCharPlace GetCharPlaceFromRealCharIndex(int32_t index) const;
    void SetCurPlace(const VTQPDFEditCharPlace& place);
    void SetCurPlace(_VTQ_POINT point);
    VTQPDFEditTextStyle GetTextStyle(int32_t index) const;
    VTQPDFEditTextStyle GetTextStyle(const VTQPDFEditCharPlace& place) const;

    // Frame.
    _VTQ_RECT GetFrame() override;
    void SetFrame(_VTQ_RECT rect, int record) override;
    void SetBlockFrame(_VTQ_RECT& rect, bool record, bool relayout);

    // Hit testing and selection.
    VTQPDFEditCharItem SelectCharItemAtPos(_VTQ_POINT point) const;
    VTQPDFEditSelection GetSelectionForWordAtPos(_VTQ_POINT point) const;
    VTQPDFEditSelection GetSelectionForLineAtPos(_VTQ_POINT point) const;
    VTQPDFEditSelection GetSelectionForSectionAtPos(_VTQ_POINT point) const;
    std::vector<VTQEditQuad> GetLineFramesForRange(const VTQPDFEditCharRange& range) const;
    std::string GetTextByRange(const VTQPDFEditCharRange& range) const;

    // Inserting, deleting and replacing text.
    VTQPDFEditCharItem InsertChar(const VTQPDFEditCharPlace& place, uint16_t unicode, int charset, bool record);
    VTQPDFEditCharItem InsertChar(const VTQPDFEditCharPlace& place, const VTQTextChar& ch, const VTQPDFEditMarkup& markup,
                                  bool record, bool restore);
    // A recorded insertion of text, or of a paragraph break, that would push the text below the
    // page's foot (VTQPDFEditPage::FitsAboveFoot) is not made: the area stays as it was, nothing
    // is recorded, and the caret stays where it was.
    VTQPDFEditCharItem InsertText(const VTQPDFEditCharPlace& place, const char* utf8, int charset, bool record);
    VTQPDFEditCharItem InsertText(const VTQPDFEditCharPlace& place, const std::vector<VTQTextChar>& chars,
                                  const VTQPDFEditMarkup& markup, bool unused, bool restore);
    VTQPDFEditCharItem InsertSection(const VTQPDFEditCharPlace& place, bool record);
    VTQPDFEditCharItem BackSpaceChar(const VTQPDFEditCharPlace& place, bool record);
    VTQPDFEditCharItem DeleteChar(const VTQPDFEditCharPlace& place, bool record);
    VTQPDFEditCharItem DeleteChars(const VTQPDFEditCharRange& range, bool record);
    // Nor is a recorded replacement that would push the text below the page's foot: the range
    // keeps its text, nothing is recorded, and the range is answered, not made.
    VTQPDFEditReplacement ReplaceText(const VTQPDFEditCharRange& range, const char* utf8, int charset, bool record);
    // The markup-carrying forms the undo commands use to put text back with what lay over it.
    VTQPDFEditCharItem DeleteChars(const VTQPDFEditCharRange& range, const VTQPDFEditMarkup& markup, bool record, bool restore);
    VTQPDFEditCharItem DeleteChar(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup, bool record, bool restore);
    // `inPlaceAllowed` false lays the paragraph out anew whatever the key took: the undo of typed text,
    // whose glyphs the typing moved.
    VTQPDFEditCharItem BackSpaceChar(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup, bool record,
                                     bool inPlaceAllowed = true);
    VTQPDFEditCharItem InsertSection(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup, bool record);
    VTQPDFEditReplacement ReplaceText(const VTQPDFEditCharRange& range, const char* utf8, const VTQPDFEditMarkup& markup,
                                      int charset, bool record);
    void RefreshText();
    // The paragraphs from `first` on as they stand, their page objects left out.
    std::shared_ptr<VTQPDFEditTextSnapshot> TakeSnapshot(int32_t first) const;
    // Puts a snapshot back in place of the paragraphs from its first on, with their objects,
    // and the markup as it was.
    VTQPDFEditCharItem RestoreSnapshot(const VTQPDFEditTextSnapshot& snapshot, const VTQPDFEditMarkup& markup,
                                       const VTQPDFEditCharPlace& caret);
    VTQPDFEditCharRange RefreshRange(const VTQPDFEditCharRange& range) const;
    VTQPDFEditCharPlace UpdateCharPlace(const VTQPDFEditCharPlace& place) const;
    float GetSectionAfterLeading(const VTQPDFEditCharPlace& place) const;
    void DoFontReplaceCallBack(const char* oldFontName, const char* newFontName);
    void AddUndoCommand(std::unique_ptr<VTQPDFEditCommand> command);
    static void UpdateRange(int32_t& begin, int32_t& end, int32_t direction, int32_t count, int32_t at);
    void InsertTextTo(const std::vector<int>& positions, bool reversed);

    // Markup over the text.
    bool RefreshMarkup(int32_t direction, int32_t count, VTQPDFEditCharPlace place, bool restore, VTQPDFEditMarkup markup);
    bool RefreshMarkup(VTQPDFEditMarkup markup);
    bool UpdateAnnotMarkup(const _VTQPDFEditAnnotMarkup& record, bool leaveOut);
    bool GetTextAnnotRect(std::vector<_VTQ_RECT>& rects, int32_t type, int32_t annotIndex);
    bool GetPageAnnotRect(std::vector<_VTQ_RECT>& rects, int32_t type, int32_t annotIndex, bool leaveOut);
    // Underlines and strikethroughs: one filled rectangle (a path area of the edit page) per
    // text line the range touches, kept with the flat numbers of its ends and drawn again
    // after every edit. Kind 1 is an underline, 2 a strikethrough.
    bool AddUnderline(const VTQPDFEditCharRange& range, bool unused, bool record);
    bool RemoveUnderline(const VTQPDFEditCharRange& range, bool unused, bool record);
    bool AddStrikethrough(const VTQPDFEditCharRange& range, bool unused, bool record);
    bool RemoveStrikethrough(const VTQPDFEditCharRange& range, bool unused, bool record);
    bool IsStrikethrough(const VTQPDFEditCharRange& range) const;
    bool UpdatePath(int32_t begin, int32_t end, int32_t kind);
    bool RemoveAllPathMarkup();
    VTQPDFEditMarkup& GetMarkup() { return m_markup; }
    const VTQPDFEditMarkup& GetMarkup() const { return m_markup; }
    void SetMarkup(const VTQPDFEditMarkup& markup) { m_markup = markup; }

    // Paragraphs.
    int32_t GetSectionAlignType(VTQPDFEditCharPlace place);
    void SetAligningBlock(int32_t align, bool record);
    void SetAligningSection(int32_t align, const VTQPDFEditCharPlace& place, bool record);
    void SetAligningSections(const VTQPDFEditCharRange& range, int32_t align, bool record);
    float GetLineLeading(const VTQPDFEditCharPlace& place) const;
    int32_t SetLineLeading(const VTQPDFEditCharPlace& place, float leading, bool record);
    void SetLineLeading(const VTQPDFEditCharPlace& place, float leading, bool flag, bool record);
    int32_t SetSectionAfterLeading(const VTQPDFEditCharPlace& place, float space, bool record);
    int32_t SetIndentation(const VTQPDFEditCharPlace& place, int32_t characters, bool record);
    int32_t SetIndentation(const VTQPDFEditCharPlace& place, float distance);
    int32_t GetIndentation(const VTQPDFEditCharPlace& place) const;
    float GetIndentationWithDistance(const VTQPDFEditCharPlace& place) const;

    // Character attributes.
    void SetCharsFontSize(const VTQPDFEditCharRange& range, float size, bool autoSize, bool record);
    void AddCharsFontSize(const VTQPDFEditCharRange& range, float increment, bool autoSize, bool record);
    void SetCharsFontColor(const VTQPDFEditCharRange& range, int32_t red, int32_t green, int32_t blue, bool record);
    void SetCharsFontTransparency(const VTQPDFEditCharRange& range, float transparency, bool record);
    void SetCharsFontRenderingMode(const VTQPDFEditCharRange& range, int32_t mode, bool record);
    void SetCharsFontStrokeWidth(const VTQPDFEditCharRange& range, float width, bool record);
    bool SetCharsFontItalic(const VTQPDFEditCharRange& range, bool record);
    bool SetCharsFontBold(const VTQPDFEditCharRange& range, bool record);
    bool ClearCharsFontItalic(const VTQPDFEditCharRange& range, bool record);
    bool ClearCharsFontBold(const VTQPDFEditCharRange& range, bool record);
    bool SetCharacterSpacing(const VTQPDFEditCharRange& range, float spacing, bool record);
    bool SetCharacterSpacing(const VTQPDFEditCharRange& range, const std::vector<float>& values);
    bool SetTextScript(const VTQPDFEditCharRange& range, int32_t position, bool record);
    bool SetScriptArrays(const VTQPDFEditCharRange& range, const std::vector<std::vector<int32_t>>& values);
    void SetCharsStyle(const VTQPDFEditCharRange& range, const std::vector<std::vector<int32_t>>& indexes, bool updateWidth);
    bool SetCurTextStyle(const VTQPDFEditTextStyle& style, const char* fontName);
    float GetCharsFontSize(const VTQPDFEditCharRange& range) const;
    void GetCharsFontColor(const VTQPDFEditCharRange& range, int32_t& red, int32_t& green, int32_t& blue) const;
    float GetCharsTransparency(const VTQPDFEditCharRange& range) const;
    bool IsCharsFontItalic(const VTQPDFEditCharRange& range) const;
    bool IsCharsFontBold(const VTQPDFEditCharRange& range) const;
    int32_t GetCharsAlignType(const VTQPDFEditCharRange& range) const;
    float GetCharacterSpacing(const VTQPDFEditCharRange& range) const;
    int32_t GetTextScript(const VTQPDFEditCharRange& range) const;
    VTQPDFEditTextStyle GetTextStyleFromCharPlace(const VTQPDFEditCharPlace& place) const;
    CurProperty GetCurProperty() const;
    std::vector<bool> GetTextInfo() const;
    std::string GetCallbackInfo() const;
    std::string GetErrorMessage() const;

    // Fonts.
    bool SetFontFromNativeTrueTypeFont(const VTQPDFEditCharRange& range, const char* fontName, bool record);
    void UpdateFontFromMap(const VTQPDFEditCharRange& range, const std::vector<int32_t>& styles);
    std::string GetBaseFontName(const VTQPDFEditCharPlace& place) const;
    std::string GetStyleFontName(VTQPDFEditTextStyle style) const;
    std::string GetCharsBaseFontName(const VTQPDFEditCharRange& range) const;
    std::vector<std::string> GetNativeTrueTypeFont() const;

    // Stacking order and rotation.
    std::vector<int> GetLevels() const;
    void MoveToTheTop(int record) override;
    void MoveToTheBottom(int record) override;
    void MoveForward(int record) override;
    void MoveBackward(int record) override;
    // Turns the area counter-clockwise by whole degrees about `centre`, or about the middle of
    // its visible frame when either coordinate of `centre` is not above 0.
    void RotateBy(int16_t angle, bool record, _VTQ_POINT centre);

private:
    using BlockStep = VTQPDFEditCharPlace (VTQPDFEditTextBlock::*)(const VTQPDFEditCharPlace&) const;
    // A bound of the block (a line's or a section's begin or end) from the place; when the place
    // already stands there, from one `step` further.
    VTQPDFEditCharItem boundOrStep(const VTQPDFEditCharPlace& place, BlockStep bound, BlockStep step) const;
    // The place under the point, its paragraph and line, for the word and line selections; false
    // where there is no line there, with `answer` the selection to give (none, or a caret in an
    // empty block or paragraph).
    bool lineAtPos(_VTQ_POINT point, VTQPDFEditCharPlace& place, const VTQPDFEditTextSection*& section,
                   const VTQPDFEditTextLine*& line, VTQPDFEditSelection& answer) const;
    // The road every text change takes.
    int takeOff(const VTQPDFEditCharRange& range);
    // `relayout` false: the lines stand as they are (an edit placeInLine set), only the objects
    // are made again.
    void rebuild(const VTQPDFEditCharRange& range, int position, bool lineBlock = false, bool fit = false,
                 bool relayout = true);
    // A replacement, insertion or deletion within one line of one paragraph, as the paragraph
    // stood before it.
    struct InLineEdit {
        int32_t section = -1;
        int32_t first = 0;  // the first replaced character, section-wide
        int32_t removed = 0;
        std::vector<VTQPDFEditTextLine> lines;
        std::vector<VTQTextChar> chars;
    };
    // The edit's paragraph as it stands, or none (section -1) when the range is not inside one
    // unrotated line, an insertion has no character before it on its line, or the text breaks it.
    InLineEdit inLineEdit(const VTQPDFEditCharRange& range, const std::u16string& text) const;
    // The edit that deletes character `c` of paragraph `s`, the last glyph of its line, in place;
    // none for any other character.
    InLineEdit deletionEdit(int32_t s, int32_t c) const;
    // Sets the `inserted` new characters where the replaced ones began (after the character
    // before them), keeps the paragraph's lines and every other character where it was; false
    // when the new text would run into the next glyph of its line or past the block's edge (a
    // replacement that ends its line: past the page's margin),
    // takes a style the run does not have (other than a face standing in for a glyph its own
    // lacks, which goes out as a run of its own), or the edit empties its line: the paragraph is
    // then laid out again. A deletion that empties its run drops the run from the line.
    bool placeInLine(const InLineEdit& before, int32_t inserted);
    // The line's run that opens at `firstChar` divided where its characters change style.
    static void splitByStyle(const VTQPDFEditTextSection& section, VTQPDFEditTextLine& line, int32_t firstChar);
    // The character whose line and run an edit at `first` stays in.
    static int32_t heldChar(int32_t first, int32_t removed);
    // The range normalized, opening after the character before it when it opens at the head of
    // a line.
    VTQPDFEditCharRange openedAfterCharBefore(const VTQPDFEditCharRange& range);
    // The last in-line deletion, as its paragraph stood before it, and how many characters were
    // typed into its gap since: text typed there goes in as a replacement of the deleted text.
    struct DeletedAt {
        InLineEdit before;
        int32_t typed = 0;
    };
    // The edit an insertion of `text` at `place` makes: a replacement of the text deleted there
    // last (with `inserted` the characters typed into the gap in all), else the insertion alone.
    InLineEdit insertionEdit(const VTQPDFEditCharPlace& place, const std::u16string& text, int32_t& inserted);
    // The frame a command keeps: the block's own when it is rotated, else GetFrame.
    _VTQ_RECT commandFrame();
    // The characters of a range, a Unicode 10 separator before each section but the first.
    std::vector<VTQTextChar> collectChars(const VTQPDFEditCharRange& range) const;
    bool record(bool asked) const { return asked && m_undo; }
    // After a recorded edit that grew the area down from `before`: the areas below it move down
    // by as much, in the one undo step with the edit (which was added at `step`).
    void makeRoomBelow(const _VTQ_RECT& before, size_t step);
    // Whether the area, grown down from `before`, and what moves for it stay above the page's foot.
    bool fitsAboveFoot(const _VTQ_RECT& before, bool wasEmpty);
    // Where a replaced word may carry its line's end: the right edge of the column's measure,
    // else the page's margin.
    float columnRight();
    // The flat number of the character before the caret; -1 at the start of the text.
    int32_t flatBefore(const VTQPDFEditCharPlace& place) const;
    // The section-wide index of the character before the caret.
    int32_t charBefore(const VTQPDFEditCharPlace& place) const;
    bool placeInText(const VTQPDFEditCharPlace& place) const;
    std::vector<std::vector<int32_t>> savedStyles(const VTQPDFEditCharRange& range) const;
    // The places a range getter visits: after the adjusted begin up to the clamped end.
    std::vector<VTQPDFEditCharPlace> visitedPlaces(const VTQPDFEditCharRange& range) const;
    // The common road of the per-character attribute setters: takes the range's objects off,
    // saves the old style indexes for the command `make` builds, applies `change`, rebuilds.
    void styleRange(const VTQPDFEditCharRange& range, bool record, const std::function<void()>& change,
                    const StyleCommandMaker& make, bool autoSize, bool refreshMarkup);
    // Applies a change to the typing style when the range is an empty caret in the text.
    // -1: the range is not empty; 0: an empty range outside the text, nothing done; 1: done.
    int caretStyle(const VTQPDFEditCharRange& range, const std::function<void(VTQPDFEditTextStyle&)>& change);
    // One character attribute over the range (`change`), or over the typing style at an empty caret
    // (`caret`); the recorded command redoes it with `redo`.
    template <typename Command, typename Redo>
    void setCharsAttribute(const VTQPDFEditCharRange& given, bool recordIt, bool updateWidth,
                           const std::function<void(VTQPDFEditTextStyle&)>& caret,
                           const std::function<void(const VTQPDFEditCharRange&)>& change, const Redo& redo);
    // A style value every character of the range has, -1 where they differ; at an empty range,
    // the value at the caret.
    float commonStyleValue(const VTQPDFEditCharRange& range, float VTQPDFEditTextStyle::*value) const;
    // Whether every character of the range has the flag; at an empty range, the flag at the caret.
    bool allCharsHave(const VTQPDFEditCharRange& range, bool VTQPDFEditTextStyle::*flag) const;
    void paragraphChange(const VTQPDFEditCharRange& refreshed, const std::function<void()>& change,
                         std::unique_ptr<VTQPDFEditCommand> command, bool markup);
    void refreshMarkupInPlace();
    bool addLine(const VTQPDFEditCharRange& range, bool record, int32_t kind);
    bool removeLine(const VTQPDFEditCharRange& range, bool record, int32_t kind);
    std::vector<_VTQPDFEditPathline>& lines(int32_t kind) { return kind == 1 ? m_markup.underlines : m_markup.strikethroughs; }
    // Takes the path areas of the lines off the edit page; those no longer there are skipped.
    void removeLineAreas(const std::vector<_VTQPDFEditPathline>& lines);
    // Draws the lines of flat-number pairs again, touching ones joined.
    void redrawLines(std::vector<_VTQPDFEditPathline> lines, int32_t kind);
    void refreshWhole();
    int pageIndex() const;
    std::vector<VTQTextObject*> textObjects() const;
    void moveObjectTo(VTQTextObject* object, int level);
    // Moves each of the area's text objects to the level `levelOf` gives for its place among them,
    // records the move from the levels `old` as one step when asked, and tells the UI.
    void restack(int recordIt, const std::vector<int>& old, const std::function<int(int)>& levelOf);
    std::vector<int> levelsOfObjects(const std::vector<VTQTextObject*>& objects) const;

    int16_t m_rotation = 0;
    VTQPDFEditMarkup m_markup;
    DeletedAt m_deletedAt;
    VTQPDFPage* m_page;                          // not owned
    VTQPDFEditTextData* m_data;                  // not owned
    VTQPDFEditTextBlock* m_block;                // not owned; belongs to the text data
    VTQPDFEditUndo* m_undo;                      // not owned; may be null
    _VTQ_EDITPAGE_CALLBACK* m_callback = nullptr;  // not owned
    VTQPageObjectList* m_holder = nullptr;  // the object list the last take-off found the text in
};

// A font name's family: cut before the first "-", without a subset tag ("ABCDEF+Arial-BoldMT"
// gives "Arial").
std::string ClearBaseFontName(const std::string& name);

// The rectangles of one annotation's records in one area.
void GetRectFromAnnotRange(std::vector<_VTQ_RECT>& rects, VTQPDFEditTextArea* area,
                           const std::vector<_VTQPDFEditAnnotMarkup>& records, int32_t annotIndex);
// Quad points (TL, TR, BL, BR of each rectangle) and the bounding rectangle; false for none.
bool GetRectPointFromRects(std::vector<_VTQ_POINT>& points, const std::vector<_VTQ_RECT>& rects, _VTQ_RECT& bounds);
