#pragma once

#include "edit/VTQPDFEditBlock.h"
#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditTextSection.h"
#include "edit/VTQPDFEditTextStyle.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class VTQPDFEditTextSheet;

// The editable model of one block of page text: its paragraphs, the caret places through them,
// insertion with automatic font choice, deletion, splitting and joining of paragraphs, and the
// restyling of ranges. Layout is the arrangement's job, run after every change.
class VTQPDFEditTextBlock : public VTQPDFEditBlock {
public:
    // Called with the old and the new base font name when a typed character needs another font.
    using FontReplaceCallback = std::function<void(const char* oldFontName, const char* newFontName)>;

    // The place, style and base font name that apply at a place.
    struct PlaceStyle {
        VTQPDFEditCharPlace place;
        VTQPDFEditTextStyle style;
        std::string fontName;
    };

    // The trace of failed font searches keeps its last this many bytes.
    static constexpr size_t kFontLogLimit = 64 * 1024;

    explicit VTQPDFEditTextBlock(VTQPDFEditTextSheet* sheet);
    ~VTQPDFEditTextBlock() override;

    int32_t GetType() const override { return kTypeText; }
    bool IsText() const override { return true; }
    VTQPDFEditTextBlock* AsTextBlock() override { return this; }
    const VTQPDFEditTextBlock* AsTextBlock() const override { return this; }

    // Structure and queries. The index must name a section.
    VTQPDFEditTextSection* GetSeciont(int32_t index) { return &m_sections[(size_t)index]; }
    const VTQPDFEditTextSection* GetSeciont(int32_t index) const { return &m_sections[(size_t)index]; }
    int32_t CountSections() const { return (int32_t)m_sections.size(); }
    // Appends a section; it takes the block's sheet and its index.
    void AppendSection(VTQPDFEditTextSection section);
    // The sections from `first` on, replaced by others (renumbered; the frame is the caller's).
    void ReplaceSectionsFrom(int32_t first, std::vector<VTQPDFEditTextSection> sections);
    int32_t CountLines() const;
    bool IsEmpty() const;
    bool IsLineBlock() const;
    VTQTextChar GetTextChar(const VTQPDFEditCharPlace& place) const;
    std::u16string GetTextByRange(const VTQPDFEditCharRange& range) const;

    // Places and hit testing.
    VTQPDFEditCharPlace GetBeginCharPlace() const { return {0, 0, 0, -1}; }
    VTQPDFEditCharPlace GetEndCharPlace() const;
    VTQPDFEditCharPlace GetPrevCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetNextCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetUpCharPlace(const VTQPDFEditCharPlace& place, _VTQ_POINT point) const;
    VTQPDFEditCharPlace GetDownCharPlace(const VTQPDFEditCharPlace& place, _VTQ_POINT point) const;
    VTQPDFEditCharPlace GetLineBeginCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetLineEndCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetSectionBeginCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetSectionEndCharPlace(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace AdjustLineHeader(const VTQPDFEditCharPlace& place, bool backward) const;
    void UpdateCharPlace(VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace SelectCharPlaceAtPos(_VTQ_POINT point) const;
    VTQPDFEditCharPlace SearchCharPlace(_VTQ_POINT point) const;
    void SetCurPlace(const VTQPDFEditCharPlace& place) { m_curPlace = place; }
    void SetCurPlace(_VTQ_POINT point) { m_curPlace = SelectCharPlaceAtPos(point); }
    int32_t SetCurTextStyle(const VTQPDFEditTextStyle& style, const char* fontName);
    const VTQPDFEditCharPlace& GetCurPlace() const { return m_curPlace; }
    const VTQPDFEditTextStyle& GetCurTextStyle() const { return m_curTextStyle; }
    const std::string& GetCurFontName() const { return m_curFontName; }
    PlaceStyle GetTextStyle(const VTQPDFEditCharPlace& place) const;
    int32_t AdjustTextStyle(const VTQPDFEditCharPlace& place) const;
    int32_t GetStyleIndex(const VTQPDFEditCharPlace& place) const;
    // A font name without its subset prefix: everything up to the first "+" goes.
    static std::string clipNameString(const std::string& name);

    // Editing.
    VTQPDFEditCharPlace InsertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset, const FontReplaceCallback& callback);
    VTQPDFEditCharPlace InsertChar(VTQPDFEditCharPlace place, const VTQTextChar& ch);
    // A letter the face lacks that opens a ligature the face has (a TeX subset holding "fi" and
    // no "f") goes in as the ligature; `held`, when given, is how many characters the text made,
    // its line breaks not counted.
    VTQPDFEditCharPlace InsertText(VTQPDFEditCharPlace place, const std::u16string& text, uint8_t charset,
                                   const FontReplaceCallback& callback, int32_t* held = nullptr);
    VTQPDFEditCharPlace InsertText(VTQPDFEditCharPlace place, const std::vector<VTQTextChar>& chars);
    VTQPDFEditCharPlace InsertSection(VTQPDFEditCharPlace place);
    VTQPDFEditCharPlace AddSection(const VTQPDFEditCharPlace& place);
    VTQPDFEditCharPlace BackSpaceChar(VTQPDFEditCharPlace place);
    VTQPDFEditCharPlace DeleteChar(VTQPDFEditCharPlace place);
    VTQPDFEditCharRange DeleteChars(const VTQPDFEditCharRange& range);
    VTQPDFEditCharPlace ClearLeftWord(const VTQPDFEditCharPlace& place);
    VTQPDFEditCharPlace ClearRightWord(const VTQPDFEditCharPlace& place);
    void ClearWords(const VTQPDFEditCharRange& range);
    bool ClearEmptySection(const VTQPDFEditCharPlace& place);
    VTQPDFEditCharRange ClearEmptySections(const VTQPDFEditCharRange& range);
    bool LinkLatterSection(VTQPDFEditCharPlace place);
    void ClearSectionRightWords(VTQPDFEditCharPlace place);
    void SetFrame(const _VTQ_RECT& rect, bool move);
    void SetContentRect(const _VTQ_RECT& rect, bool fit);
    const _VTQ_RECT& GetFrame() const { return m_frame; }
    const _VTQ_RECT& GetContentRect() const { return m_contentRect; }
    const std::string& GetFontLog() const { return m_fontLog; }
    int16_t GetRotation() const { return m_rotation; }
    void SetRotation(int16_t degrees, const VTQEditMatrix& matrix)
    {
        m_rotation = degrees;
        m_rotationMatrix = matrix;
    }
    const VTQEditMatrix& GetRotationMatrix() const { return m_rotationMatrix; }
    VTQPDFEditTextSheet* GetSheet() const { return m_sheet; }

    // Styles of ranges and paragraph settings.
    void SetCharsFontSize(VTQPDFEditCharRange range, float size);
    void AddCharsFontSize(VTQPDFEditCharRange range, float amount);
    void SetCharsFontColor(VTQPDFEditCharRange range, int32_t red, int32_t green, int32_t blue);
    void SetCharsFontTransparency(VTQPDFEditCharRange range, float alpha);
    void SetCharsFontRenderingMode(VTQPDFEditCharRange range, int32_t mode);
    void SetCharsFontStrokeWidth(VTQPDFEditCharRange range, float width);
    bool SetCharsFontItalic(VTQPDFEditCharRange range);
    bool ClearCharsFontItalic(VTQPDFEditCharRange range);
    bool SetCharsFontBold(VTQPDFEditCharRange range);
    bool ClearCharsFontBold(VTQPDFEditCharRange range);
    void SetCharsStyle(VTQPDFEditCharRange range, int32_t index, bool flag);
    void SetCharsStyle(VTQPDFEditCharRange range, const std::vector<std::vector<int32_t>>& indexes, bool updateWidth);
    void GetCharsStyle(VTQPDFEditCharRange range, std::vector<std::vector<int32_t>>& out) const;
    int32_t SetCharacterSpacing(VTQPDFEditCharRange range, float value);
    int32_t SetCharacterSpacing(VTQPDFEditCharRange range, const std::vector<float>& values);
    // The old values in the form the list setter takes back: text order, a 0 between sections.
    std::vector<float> GetCharacterSpacingList(VTQPDFEditCharRange range) const;
    float GetCharacterSpacing(VTQPDFEditCharRange range) const;
    int32_t SetTextScript(VTQPDFEditCharRange range, int32_t script);
    int32_t SetScriptArrays(VTQPDFEditCharRange range, const std::vector<std::vector<int32_t>>& values);
    void GetScriptArrays(VTQPDFEditCharRange range, std::vector<std::vector<int32_t>>& out) const;
    void SetLineLeading(const VTQPDFEditCharPlace& place, float value, bool flag);
    int32_t SetIndentation(const VTQPDFEditCharPlace& place, int32_t n);
    int32_t SetIndentation(const VTQPDFEditCharPlace& place, float value);
    int32_t GetIndentation(const VTQPDFEditCharPlace& place) const;
    float GetIndentationWithDistance(const VTQPDFEditCharPlace& place) const;
    void SetBlockAligning(VTQPDFEditTextSection::AlignType type);
    void SetSectionAligning(const VTQPDFEditCharPlace& place, VTQPDFEditTextSection::AlignType type);
    VTQPDFEditTextSection::AlignType GetSectionAligningType(const VTQPDFEditCharPlace& place);
    void UpdateFontFromRange(const VTQPDFEditCharRange& range, const std::vector<int32_t>& styles);
    std::vector<int32_t> GetFontIndexArray() const;

private:
    bool validSection(int32_t index) const { return index >= 0 && index < (int32_t)m_sections.size(); }
    // `ahead` are the letters to go in after the word; `taken`, how many of them a ligature took in.
    VTQPDFEditCharPlace insertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset, const FontReplaceCallback& callback,
                                   std::u16string_view ahead, size_t& taken);
    VTQPDFEditCharPlace doInsertChar(VTQPDFEditCharPlace place, uint16_t word, uint8_t charset, const FontReplaceCallback& callback,
                                     int32_t pendingStyle, std::u16string_view ahead, size_t& taken);
    void makePending(const VTQPDFEditCharPlace& place);
    void appendFontLog(const std::string& text);
    // Section indexes and line places after sections were added or removed.
    void renumber();
    // Both ends moved off line starts.
    VTQPDFEditCharRange offLineStarts(VTQPDFEditCharRange range) const;
    template <typename Op>
    void forSectionsBackward(const VTQPDFEditCharRange& range, Op op);

    _VTQ_RECT m_frame;
    std::vector<VTQPDFEditTextSection> m_sections;
    int16_t m_rotation = 0;
    VTQEditMatrix m_rotationMatrix;
    VTQPDFEditTextSheet* m_sheet = nullptr;  // not owned
    _VTQ_RECT m_contentRect;
    std::string m_fontLog;
    VTQPDFEditCharPlace m_curPlace;
    VTQPDFEditTextStyle m_curTextStyle;
    std::string m_curFontName;
};
