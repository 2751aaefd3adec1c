// Character attributes, paragraph settings, fonts and the stacking order of a text area.
#include "edit/VTQPDFEditTextArea.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditObjectGeometry.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextCommands.h"
#include "edit/VTQPDFEditTextData.h"
#include "edit/VTQPDFEditUndo.h"

#include <algorithm>
#include <cmath>

namespace {

// Changes and reports the look of the text: character styles, spacing, script, paragraph settings,
// fonts, stacking order and rotation. An edit of a range refreshes it, takes the text objects off,
// changes the block, hands a command to the undo object if recording is on, and builds the objects
// again at the position they came from. Old values must be read before the change, and the
// commands replay through the same setters with recording off. For the style and font setters, an
// empty range is a caret and changes the typing style alone. Queries answer with a special value
// when the range is mixed.
constexpr float kSyntheticBoldWidth = 0.0286f;

VTQPDFEditCharRange normalized(VTQPDFEditCharPlace a, VTQPDFEditCharPlace b)
{
    VTQPDFEditCharRange r(a, b);
    r.Normalize();
    return r;
}

}  // namespace

std::vector<std::vector<int32_t>> VTQPDFEditTextArea::savedStyles(const VTQPDFEditCharRange& range) const
{
    std::vector<std::vector<int32_t>> out;
    m_block->GetCharsStyle(range, out);
    return out;
}

// Handles the empty range for the style setters. It returns -1 for a range with characters, which
// tells the caller to go on with the range edit, 0 when there is no block or the caret lies
// outside the text, and 1 when the typing style was changed. Callers stop on 0 or more, so a caret
// change neither rebuilds text nor records a command.
int VTQPDFEditTextArea::caretStyle(const VTQPDFEditCharRange& range, const std::function<void(VTQPDFEditTextStyle&)>& change)
{
    if (!range.isEmpty())
        return -1;
    if (!m_block)
        return 0;
    if (!placeInText(range.begin_pos))
        return 0;
    VTQPDFEditTextStyle style = m_block->GetCurTextStyle();
    std::string font = m_block->GetCurFontName();
    if (m_block->GetCurPlace() != range.begin_pos) {
        // The typing style of another place would leak here: start from the style at the caret.
        VTQPDFEditTextBlock::PlaceStyle at = m_block->GetTextStyle(range.begin_pos);
        style = at.style;
        font = at.fontName;
    }
    // The change works on a full copy of the style, so the attributes it doesn't touch carry over
    // to the next typed text.
    change(style);
    m_block->SetCurPlace(range.begin_pos);
    m_block->SetCurTextStyle(style, font.empty() ? nullptr : font.c_str());
    m_block->SetCurPlace(range.begin_pos);
    return 1;
}

// Both ends count as inside. When the area has no begin or end place of its own, the block's ends
// stand in.
bool VTQPDFEditTextArea::placeInText(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || m_block->CountSections() == 0)
        return false;
    VTQPDFEditCharPlace begin = GetBeginCharPlace().place, end = GetEndCharPlace().place;
    if (begin.isNone())
        begin = m_block->GetBeginCharPlace();
    if (end.isNone())
        end = m_block->GetEndCharPlace();
    return place >= begin && place <= end;
}

// Common path of the range style edits; the steps depend on their order. Styles are saved before
// change() overwrites them, the frame is read after it, and the rebuild comes last with the
// position that takeOff returned. The markup is refreshed after the rebuild because its lines are
// placed by the characters as laid out.
void VTQPDFEditTextArea::styleRange(const VTQPDFEditCharRange& range, bool recordIt, const std::function<void()>& change,
                                    const StyleCommandMaker& make, bool autoSize, bool refreshMarkup)
{
    int position = takeOff(range);
    std::vector<std::vector<int32_t>> saved;
    if (record(recordIt))
        saved = savedStyles(range);
    change();
    _VTQ_RECT frame = commandFrame();
    if (record(recordIt) && make)
        m_undo->AddCommand(make(std::move(saved), frame));
    rebuild(range, position, false, autoSize);
    if (refreshMarkup)
        refreshMarkupInPlace();
}

namespace {

// A style command whose Redo runs `setter` on the range with recording off.
template <typename Command>
VTQPDFEditTextArea::StyleCommandMaker maker(VTQPDFEditTextArea* area, const VTQPDFEditCharRange& range,
                                            VTQPDFEC_StyleCommand::Setter setter, bool updateWidth, bool restoreFrame)
{
    // Captures by value, since the values end up in a command that outlives the call which made
    // it. The area is kept as a plain pointer and must still exist when the command runs.
    return [=](std::vector<std::vector<int32_t>> saved, _VTQ_RECT frame) -> std::unique_ptr<VTQPDFEditCommand> {
        auto command = std::make_unique<Command>(area, range, setter, updateWidth, restoreFrame, frame);
        command->SetStyleArrays(std::move(saved));
        return command;
    };
}

}  // namespace

void VTQPDFEditTextArea::SetCharsFontSize(const VTQPDFEditCharRange& given, float size, bool autoSize, bool recordIt)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (caretStyle(range, [&](VTQPDFEditTextStyle& s) { s.font_size = size; }) >= 0)
        return;
    const int whole = (int)size;
    // The change lambda may capture by reference because styleRange runs it before returning. The
    // redo lambda is stored, so it captures by value, and it passes false for recording so that a
    // redo doesn't add a command of its own.
    styleRange(range, recordIt, [&] { m_block->SetCharsFontSize(range, size); },
               maker<VTQPDFEC_SetFontSize>(this, range,
                                           [whole](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) {
                                               a.SetCharsFontSize(r, (float)whole, false, false);
                                           },
                                           true, true),
               autoSize, true);
}

void VTQPDFEditTextArea::AddCharsFontSize(const VTQPDFEditCharRange& given, float increment, bool autoSize, bool recordIt)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    // At a caret the increment is added to the typing style: size 12 with an increment of -2 gives
    // 10.
    if (caretStyle(range, [&](VTQPDFEditTextStyle& s) { s.font_size += increment; }) >= 0)
        return;
    const int whole = (int)increment;
    styleRange(range, recordIt, [&] { m_block->AddCharsFontSize(range, increment); },
               maker<VTQPDFEC_AddFontSize>(this, range,
                                           [whole](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) {
                                               a.AddCharsFontSize(r, (float)whole, false, false);
                                           },
                                           true, true),
               autoSize, true);
}

template <typename Command, typename Redo>
void VTQPDFEditTextArea::setCharsAttribute(const VTQPDFEditCharRange& given, bool recordIt, bool updateWidth,
                                           const std::function<void(VTQPDFEditTextStyle&)>& caret,
                                           const std::function<void(const VTQPDFEditCharRange&)>& change, const Redo& redo)
{
    // Shared by the attributes that need neither a new fit of the area nor a refresh of the
    // markup, hence the two false values at the end. The caret callback edits a style struct,
    // change edits the block over the refreshed range, and redo is copied into the command, so it
    // mustn't hold references to locals.
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (caretStyle(range, caret) >= 0)
        return;
    styleRange(range, recordIt, [&] { change(range); }, maker<Command>(this, range, redo, updateWidth, false), false, false);
}

void VTQPDFEditTextArea::SetCharsFontColor(const VTQPDFEditCharRange& given, int32_t red, int32_t green, int32_t blue,
                                           bool recordIt)
{
    // The first two lambdas are used up within this call and capture by reference; the third is
    // kept by the command and copies the colour.
    setCharsAttribute<VTQPDFEC_SetTextColor>(
        given, recordIt, false, [&](VTQPDFEditTextStyle& s) { s.color_red = red, s.color_green = green, s.color_blue = blue; },
        [&](const VTQPDFEditCharRange& r) { m_block->SetCharsFontColor(r, red, green, blue); },
        [=](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) { a.SetCharsFontColor(r, red, green, blue, false); });
}

void VTQPDFEditTextArea::SetCharsFontTransparency(const VTQPDFEditCharRange& given, float transparency, bool recordIt)
{
    setCharsAttribute<VTQPDFEC_SetTextTransparency>(
        given, recordIt, true, [&](VTQPDFEditTextStyle& s) { s.transparency = transparency; },
        [&](const VTQPDFEditCharRange& r) { m_block->SetCharsFontTransparency(r, transparency); },
        [=](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) { a.SetCharsFontTransparency(r, transparency, false); });
}

void VTQPDFEditTextArea::SetCharsFontRenderingMode(const VTQPDFEditCharRange& given, int32_t mode, bool recordIt)
{
    setCharsAttribute<VTQPDFEC_SetCharsFontRenderingMode>(
        given, recordIt, false, [&](VTQPDFEditTextStyle& s) { s.render_mode = mode; },
        [&](const VTQPDFEditCharRange& r) { m_block->SetCharsFontRenderingMode(r, mode); },
        [=](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) { a.SetCharsFontRenderingMode(r, mode, false); });
}

void VTQPDFEditTextArea::SetCharsFontStrokeWidth(const VTQPDFEditCharRange& given, float width, bool recordIt)
{
    setCharsAttribute<VTQPDFEC_SetCharsFontStrokeWidth>(
        given, recordIt, true, [&](VTQPDFEditTextStyle& s) { s.stroke_width = width; },
        [&](const VTQPDFEditCharRange& r) { m_block->SetCharsFontStrokeWidth(r, width); },
        [=](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) { a.SetCharsFontStrokeWidth(r, width, false); });
}

// Generates a setter that returns whether something was changed. The same Name is used for the
// method, the block call and the redo, so the block must offer a method of that name. Caret is
// pasted into a lambda and has to refer to the style as s. A caret result of 1 becomes true and 0
// becomes false; for a range, result is filled by the change lambda while styleRange runs.
#define VTQ_EDIT_FLAG_SETTER(Name, Command, Caret)                                                                     \
    bool VTQPDFEditTextArea::Name(const VTQPDFEditCharRange& given, bool recordIt)                                     \
    {                                                                                                                  \
        const VTQPDFEditCharRange range = RefreshRange(given);                                                         \
        int caret = caretStyle(range, [&](VTQPDFEditTextStyle& s) { Caret; });                                         \
        if (caret >= 0)                                                                                                \
            return caret == 1;                                                                                         \
        bool result = false;                                                                                           \
        styleRange(range, recordIt, [&] { result = m_block->Name(range); },                                            \
                   maker<Command>(this, range,                                                                         \
                                  [](VTQPDFEditTextArea& a, const VTQPDFEditCharRange& r) { a.Name(r, false); }, false, \
                                  false),                                                                              \
                   false, false);                                                                                      \
        return result;                                                                                                 \
    }
VTQ_EDIT_FLAG_SETTER(SetCharsFontItalic, VTQPDFEC_SetCharsFontItalic, s.italic = true)
VTQ_EDIT_FLAG_SETTER(SetCharsFontBold, VTQPDFEC_SetCharsFontBold, s.bold = true)
VTQ_EDIT_FLAG_SETTER(ClearCharsFontItalic, VTQPDFEC_ClearCharsFontItalic, s.italic = false)
VTQ_EDIT_FLAG_SETTER(ClearCharsFontBold, VTQPDFEC_ClearCharsFontBold, s.bold = false)
#undef VTQ_EDIT_FLAG_SETTER

bool VTQPDFEditTextArea::SetCharacterSpacing(const VTQPDFEditCharRange& given, float spacing, bool recordIt)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (!m_block)
        return false;
    _VTQ_RECT frame = commandFrame();
    // The command is built before the block is changed, because the old spacing list is read from
    // the block here.
    if (record(recordIt)) {
        auto command = std::make_unique<VTQPDFEC_SetCharSpace>(this, range, spacing, frame);
        command->SetOldSpacings(m_block->GetCharacterSpacingList(range));
        m_undo->AddCommand(std::move(command));
    }
    int position = takeOff(range);
    m_block->SetCharacterSpacing(range, spacing);
    rebuild(range, position);
    return true;
}

// Sets a list of spacings taken from elsewhere, such as one saved by a command, and records
// nothing itself.
bool VTQPDFEditTextArea::SetCharacterSpacing(const VTQPDFEditCharRange& given, const std::vector<float>& values)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (!m_block)
        return false;
    int position = takeOff(range);
    m_block->SetCharacterSpacing(range, values);
    rebuild(range, position);
    return true;
}

bool VTQPDFEditTextArea::SetTextScript(const VTQPDFEditCharRange& given, int32_t position, bool recordIt)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (!m_block || !m_page || !m_page->IsValid())
        return false;
    int at = takeOff(range);
    _VTQ_RECT frame = GetFrame();
    // The block works with 1 for superscript, -1 for subscript and 0 for the rest, so any other
    // position value means normal text. The command keeps the position value, not this number.
    int32_t script = position == TextPositionSuperscript ? 1 : position == TextPositionSubscript ? -1 : 0;
    std::vector<std::vector<int32_t>> old;
    // Must come before SetTextScript, which overwrites the values that undo puts back.
    if (record(recordIt))
        m_block->GetScriptArrays(range, old);
    m_block->SetTextScript(range, script);
    if (record(recordIt)) {
        auto command = std::make_unique<VTQPDFEC_SetTextScript>(this, range, frame, position);
        command->SetScriptArrays(std::move(old));
        m_undo->AddCommand(std::move(command));
    }
    rebuild(range, at);
    return true;
}

// Counterpart of SetTextScript that takes the block's raw script values, so a mixed range can be
// restored character by character. It adds no command.
bool VTQPDFEditTextArea::SetScriptArrays(const VTQPDFEditCharRange& given, const std::vector<std::vector<int32_t>>& values)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (!m_block || !m_page || !m_page->IsValid())
        return false;
    int at = takeOff(range);
    m_block->SetScriptArrays(range, values);
    rebuild(range, at);
    return true;
}

// Puts saved style indexes back on the range. It adds no command, so it can be used while undoing;
// an empty range has no characters to restore and is ignored.
void VTQPDFEditTextArea::SetCharsStyle(const VTQPDFEditCharRange& given, const std::vector<std::vector<int32_t>>& indexes,
                                       bool updateWidth)
{
    const VTQPDFEditCharRange range = RefreshRange(given);
    if (!m_block || range.isEmpty())
        return;
    int position = takeOff(range);
    m_block->SetCharsStyle(range, indexes, updateWidth);
    rebuild(range, position);
}

bool VTQPDFEditTextArea::SetCurTextStyle(const VTQPDFEditTextStyle& style, const char* fontName)
{
    if (m_block)
        m_block->SetCurTextStyle(style, fontName);
    return true;
}

// Gives a default style when there is no block or the section is out of range. The character index
// isn't checked here, so callers pass places that came from the block.
VTQPDFEditTextStyle VTQPDFEditTextArea::GetTextStyleFromCharPlace(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return {};
    VTQTextChar ch = m_block->GetSeciont(place.section_index)->GetTextChar(place);
    return GetTextStyle(ch.style_index);
}

// Lists the characters that a range covers, for the queries below. Callers make sure that m_block
// exists.
std::vector<VTQPDFEditCharPlace> VTQPDFEditTextArea::visitedPlaces(const VTQPDFEditCharRange& given) const
{
    std::vector<VTQPDFEditCharPlace> places;
    // A range kept from before a layout names lines and runs that may have moved.
    const VTQPDFEditCharRange range = RefreshRange(given);
    // A caret is named by the character before it, so the first covered character is the one after
    // the begin place. With begin at character 0 and end at character 2 of one line, the walk
    // yields characters 1 and 2.
    VTQPDFEditCharPlace first = m_block->GetNextCharPlace(m_block->AdjustLineHeader(range.begin_pos, true));
    VTQPDFEditCharPlace last = m_block->AdjustLineHeader(range.end_pos, true);
    VTQPDFEditCharPlace end = m_block->GetEndCharPlace();
    if (!(last < end))
        last = end;
    // Index -1 is the caret in front of a section's first character and holds no character itself.
    // The loop skips it too, when the walk crosses into another section.
    if (first.char_index == -1)
        first = m_block->GetNextCharPlace(first);
    for (VTQPDFEditCharPlace p = first; p <= last;) {
        if (p.char_index != -1)
            places.push_back(p);
        VTQPDFEditCharPlace next = m_block->GetNextCharPlace(p);
        // At the end of the text the next place is the place itself; without this test the loop
        // wouldn't end.
        if (next == p)
            break;
        p = next;
    }
    return places;
}

// Returns the value shared by the whole range, or -1 when it is mixed: sizes 12, 12 and 14 give
// -1. The comparison is exact, so tiny float differences count as mixed. A range without
// characters answers with the style at its begin.
float VTQPDFEditTextArea::commonStyleValue(const VTQPDFEditCharRange& range, float VTQPDFEditTextStyle::*value) const
{
    if (range.isEmpty() || !m_block)
        return GetTextStyleFromCharPlace(range.begin_pos).*value;
    std::vector<VTQPDFEditCharPlace> places = visitedPlaces(range);
    if (places.empty())
        return GetTextStyleFromCharPlace(range.begin_pos).*value;
    float reference = GetTextStyleFromCharPlace(places.front()).*value;
    for (const VTQPDFEditCharPlace& p : places)
        if (GetTextStyleFromCharPlace(p).*value != reference)
            return -1.0f;
    return reference;
}

// One character without the flag is enough for false. Unlike commonStyleValue, a range that turns
// out to hold no characters gives true, because nothing contradicts it.
bool VTQPDFEditTextArea::allCharsHave(const VTQPDFEditCharRange& range, bool VTQPDFEditTextStyle::*flag) const
{
    if (range.isEmpty() || !m_block)
        return GetTextStyleFromCharPlace(range.begin_pos).*flag;
    for (const VTQPDFEditCharPlace& p : visitedPlaces(range))
        if (!(GetTextStyleFromCharPlace(p).*flag))
            return false;
    return true;
}

float VTQPDFEditTextArea::GetCharsFontSize(const VTQPDFEditCharRange& range) const
{
    return commonStyleValue(range, &VTQPDFEditTextStyle::font_size);
}

// Compares the three components together, so a difference in blue alone also reports red and green
// as -1.
void VTQPDFEditTextArea::GetCharsFontColor(const VTQPDFEditCharRange& range, int32_t& red, int32_t& green, int32_t& blue) const
{
    auto rgb = [&](const VTQPDFEditCharPlace& p) {
        VTQPDFEditTextStyle s = GetTextStyleFromCharPlace(p);
        return std::make_tuple(s.color_red, s.color_green, s.color_blue);
    };
    std::tuple<int32_t, int32_t, int32_t> reference = rgb(range.begin_pos);
    if (!range.isEmpty() && m_block) {
        std::vector<VTQPDFEditCharPlace> places = visitedPlaces(range);
        if (!places.empty())
            reference = rgb(places.front());
        // Once the reference is -1, -1, -1, later characters with ordinary colours differ from it
        // as well and set it to the same value, so a mixed result stays mixed without leaving the
        // loop.
        for (const VTQPDFEditCharPlace& p : places)
            if (rgb(p) != reference)
                reference = {-1, -1, -1};
    }
    std::tie(red, green, blue) = reference;
}

float VTQPDFEditTextArea::GetCharsTransparency(const VTQPDFEditCharRange& range) const
{
    return commonStyleValue(range, &VTQPDFEditTextStyle::transparency);
}

bool VTQPDFEditTextArea::IsCharsFontItalic(const VTQPDFEditCharRange& range) const
{
    return allCharsHave(range, &VTQPDFEditTextStyle::italic);
}

bool VTQPDFEditTextArea::IsCharsFontBold(const VTQPDFEditCharRange& range) const
{
    return allCharsHave(range, &VTQPDFEditTextStyle::bold);
}

// Returns -1 for a missing block, for no sections and for paragraphs that disagree; otherwise the
// shared alignment.
int32_t VTQPDFEditTextArea::GetCharsAlignType(const VTQPDFEditCharRange& range) const
{
    if (!m_block)
        return -1;
    // The ends may come in either order and may lie outside the block: sections 5 to 1 in a block
    // of four give low 1 and high 3. A range wholly past the end leaves low above high, so the
    // loop doesn't run and the answer is -1.
    int32_t low = std::max(std::min(range.begin_pos.section_index, range.end_pos.section_index), 0);
    int32_t high = std::min(std::max(range.begin_pos.section_index, range.end_pos.section_index), m_block->CountSections() - 1);
    if (high < 0)
        return -1;
    int32_t type = -1;
    for (int32_t s = low; s <= high; ++s) {
        int32_t t = m_block->GetSeciont(s)->GetAlignType();
        if (type != -1 && t != type)
            return -1;
        type = t;
    }
    return type;
}

float VTQPDFEditTextArea::GetCharacterSpacing(const VTQPDFEditCharRange& range) const
{
    // -1000 means that there is no block. Spacing may well be negative, so -1 would not do as a
    // marker here.
    return m_block ? m_block->GetCharacterSpacing(range) : -1000.0f;
}

int32_t VTQPDFEditTextArea::GetTextScript(const VTQPDFEditCharRange& range) const
{
    if (!m_block || !m_page || !m_page->IsValid())
        return TextPositionMixed;
    std::vector<std::vector<int32_t>> scripts;
    m_block->GetScriptArrays(range, scripts);
    bool any = false;
    int32_t value = 0;
    // Values are compared across all lists, and the first difference ends the search as mixed. A
    // flag marks whether a value was seen at all, because 0 is a real value, namely normal text.
    for (const auto& list : scripts)
        for (int32_t v : list) {
            if (any && v != value)
                return TextPositionMixed;
            value = v;
            any = true;
        }
    if (!any)
        return TextPositionMixed;
    return value == -1 ? TextPositionSubscript : value == 0 ? TextPositionNormal : TextPositionSuperscript;
}

VTQPDFEditTextArea::CurProperty VTQPDFEditTextArea::GetCurProperty() const
{
    if (!m_block)
        return {};
    return {m_block->GetCurPlace(), m_block->GetCurTextStyle(), m_block->GetCurFontName()};
}

std::vector<bool> VTQPDFEditTextArea::GetTextInfo() const
{
    // Callers read these flags by position: page, data, block, undo, callback.
    return {m_page != nullptr, m_data != nullptr, m_block != nullptr, m_undo != nullptr, m_callback != nullptr};
}

std::string VTQPDFEditTextArea::GetCallbackInfo() const
{
    // The text comes from the undo object's log; m_callback plays no part in it.
    return m_undo ? m_undo->GetLog() : std::string();
}

std::string VTQPDFEditTextArea::GetErrorMessage() const
{
    // Returns the block's font log, which makes it a source for font messages and not for errors
    // in general.
    return m_block ? m_block->GetFontLog() : std::string();
}

// Paragraphs.

void VTQPDFEditTextArea::paragraphChange(const VTQPDFEditCharRange& refreshed, const std::function<void()>& change,
                                         std::unique_ptr<VTQPDFEditCommand> command, bool markup)
{
    // Common path of most paragraph setters. The caller builds the command beforehand, while the
    // old settings can still be read, and passes null when nothing is to be recorded. The range is
    // used as given, without a refresh, and change() has to run between taking the objects off and
    // rebuilding them.
    int position = takeOff(refreshed);
    change();
    if (command)
        m_undo->AddCommand(std::move(command));
    rebuild(refreshed, position);
    if (markup)
        refreshMarkupInPlace();
}

int32_t VTQPDFEditTextArea::GetSectionAlignType(VTQPDFEditCharPlace place)
{
    if (!m_block || m_block->CountSections() == 0)
        return VTQPDFEditTextSection::AlignJustify;
    // A section index outside the block is pulled to the nearest one, so index 7 in a block of
    // three reads section 2.
    place.section_index = std::clamp(place.section_index, 0, m_block->CountSections() - 1);
    return m_block->GetSectionAligningType(place);
}

void VTQPDFEditTextArea::SetAligningBlock(int32_t align, bool recordIt)
{
    if (!m_block || m_block->CountSections() == 0)
        return;
    // Paragraphs may differ before the change, so undo needs one entry per section and not a
    // single value.
    std::vector<int32_t> old;
    for (int32_t s = 0; s < m_block->CountSections(); ++s)
        old.push_back(GetSectionAlignType({s, 0, 0, -1}));
    std::unique_ptr<VTQPDFEditCommand> command;
    if (record(recordIt))
        command = std::make_unique<VTQPDFEC_SetBlockAilgnType>(
            this,
            [old](VTQPDFEditTextArea& a) {
                // Undo sets the sections one at a time with recording off; the index into the
                // saved list is the section index, since the list starts at section 0.
                for (size_t s = 0; s < old.size(); ++s)
                    a.SetAligningSection(old[s], {(int32_t)s, 0, 0, -1}, false);
            },
            [align](VTQPDFEditTextArea& a) { a.SetAligningBlock(align, false); });
    // Goes through the steps for the whole block, from first to last place. The command was made
    // above, since the old alignments are gone once SetBlockAligning has run.
    paragraphChange(normalized(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace()),
                    [&] { m_block->SetBlockAligning((VTQPDFEditTextSection::AlignType)align); }, std::move(command), true);
}

void VTQPDFEditTextArea::SetAligningSection(int32_t align, const VTQPDFEditCharPlace& place, bool recordIt)
{
    if (!m_block || m_block->CountSections() == 0 || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return;
    int32_t old = GetSectionAlignType(place);
    std::unique_ptr<VTQPDFEditCommand> command;
    if (record(recordIt))
        command = std::make_unique<VTQPDFEC_SetSectionAilgnType>(
            this, [=](VTQPDFEditTextArea& a) { a.SetAligningSection(old, place, false); },
            [=](VTQPDFEditTextArea& a) { a.SetAligningSection(align, place, false); });
    // Although one section changes, the range handed on spans the whole block, so the text of the
    // other sections is rebuilt too.
    paragraphChange(normalized(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace()),
                    [&] { m_block->SetSectionAligning(place, (VTQPDFEditTextSection::AlignType)align); }, std::move(command),
                    true);
}

void VTQPDFEditTextArea::SetAligningSections(const VTQPDFEditCharRange& range, int32_t align, bool recordIt)
{
    if (!m_block || m_block->CountSections() == 0)
        return;
    int32_t low = std::max(std::min(range.begin_pos.section_index, range.end_pos.section_index), 0);
    int32_t high = std::min(std::max(range.begin_pos.section_index, range.end_pos.section_index), m_block->CountSections() - 1);
    std::vector<int32_t> old;
    for (int32_t s = low; s <= high; ++s)
        old.push_back(GetSectionAlignType({s, 0, 0, -1}));
    std::unique_ptr<VTQPDFEditCommand> command;
    if (record(recordIt))
        command = std::make_unique<VTQPDFEC_SetAligningSections>(
            this,
            [=](VTQPDFEditTextArea& a) {
                // The saved list starts at low, so section s is found at s - low: with low 2, the
                // old value of section 3 is entry 1. The closures copy low, high and the list.
                for (int32_t s = low; s <= high; ++s)
                    a.SetAligningSection(old[(size_t)(s - low)], {s, 0, 0, -1}, false);
            },
            [=](VTQPDFEditTextArea& a) { a.SetAligningSections(range, align, false); });
    paragraphChange(range,
                    [&] {
                        for (int32_t s = low; s <= high; ++s)
                            m_block->SetSectionAligning({s, 0, 0, -1}, (VTQPDFEditTextSection::AlignType)align);
                    },
                    std::move(command), true);
}

float VTQPDFEditTextArea::GetLineLeading(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return 0;
    return m_block->GetSeciont(place.section_index)->line_leading;
}

int32_t VTQPDFEditTextArea::SetLineLeading(const VTQPDFEditCharPlace& place, float leading, bool recordIt)
{
    // Written as a negated comparison so that NaN is refused along with values below 1. The return
    // value tells the caller whether the leading was accepted.
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections() || !(leading >= 1))
        return 0;
    VTQPDFEditTextSection& section = *m_block->GetSeciont(place.section_index);
    // Keeps the section's present flag; only the leading is changed by this form.
    SetLineLeading(place, leading, section.leading_flag, recordIt);
    return 1;
}

// Sets leading and flag together and doesn't check the leading, so undo can bring back an old
// value below 1 that the other overload would refuse.
void VTQPDFEditTextArea::SetLineLeading(const VTQPDFEditCharPlace& place, float leading, bool flag, bool recordIt)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return;
    VTQPDFEditTextSection& section = *m_block->GetSeciont(place.section_index);
    // Both values are copied before the change, because section refers to the live data that
    // SetLineLeading is about to alter.
    const float oldLeading = section.line_leading;
    const bool oldFlag = section.leading_flag;
    std::unique_ptr<VTQPDFEditCommand> command;
    if (record(recordIt))
        command = std::make_unique<VTQPDFEC_SetLineLeading>(
            this, [=](VTQPDFEditTextArea& a) { a.SetLineLeading(place, oldLeading, oldFlag, false); },
            [=](VTQPDFEditTextArea& a) { a.SetLineLeading(place, leading, flag, false); });
    paragraphChange(normalized(section.GetBeginCharPlace(), section.GetEndCharPlace()),
                    [&] { m_block->SetLineLeading(place, leading, flag); }, std::move(command), true);
}

int32_t VTQPDFEditTextArea::SetSectionAfterLeading(const VTQPDFEditCharPlace& place, float space, bool recordIt)
{
    // Zero is allowed here, unlike for line leading; negative values and NaN give 0 and change
    // nothing.
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections() || !(space >= 0))
        return 0;
    VTQPDFEditTextSection& section = *m_block->GetSeciont(place.section_index);
    const float old = section.after_leading;
    std::unique_ptr<VTQPDFEditCommand> command;
    if (record(recordIt))
        command = std::make_unique<VTQPDFEC_SetSectionAfterLeading>(
            this, [=](VTQPDFEditTextArea& a) { a.SetSectionAfterLeading(place, old, false); },
            [=](VTQPDFEditTextArea& a) { a.SetSectionAfterLeading(place, space, false); });
    const int32_t s = place.section_index;
    // The closure looks the section up again by index when it runs, after the text was taken off,
    // and doesn't rely on the reference obtained earlier.
    paragraphChange(normalized(section.GetBeginCharPlace(), section.GetEndCharPlace()),
                    [&] { m_block->GetSeciont(s)->after_leading = space; }, std::move(command), false);
    return 1;
}

int32_t VTQPDFEditTextArea::SetIndentation(const VTQPDFEditCharPlace& place, int32_t characters, bool recordIt)
{
    if (!m_block)
        return 1;
    VTQPDFEditCharRange refreshed = normalized(GetLineBeginCharPlace(place).place, GetLineEndCharPlace(place).place);
    _VTQ_RECT frame = commandFrame();
    // The old indentation is read as a distance, not as a character count, because undo has to
    // restore the exact value even if it was no whole number of characters.
    const float old = GetIndentationWithDistance(place);
    int position = takeOff(refreshed);
    if (place.section_index >= 0 && place.section_index < m_block->CountSections() &&
        !m_block->GetSeciont(place.section_index)->chars.empty() && characters >= 0)
        m_block->SetIndentation(place, characters);
    // Redo repeats the distance that came out of the change, so its result doesn't depend on how a
    // character count would be converted later.
    const float now = GetIndentationWithDistance(place);
    if (record(recordIt))
        m_undo->AddCommand(std::make_unique<VTQPDFEC_SetIndentation>(
            this,
            [=](VTQPDFEditTextArea& a) {
                // old is a float, so this call picks the distance overload, which records nothing.
                // Undo then puts back the frame as well, since the indentation alone may not
                // restore the area's size.
                a.SetIndentation(place, old);
                // Captured values are const inside the closure, so SetFrame is given a local copy.
                _VTQ_RECT f = frame;
                a.SetFrame(f, 0);
            },
            [=](VTQPDFEditTextArea& a) { a.SetIndentation(place, now); }));
    rebuild(refreshed, position);
    return 1;
}

// Applies an exact distance and adds no command, which lets the undo and redo closures above use
// it.
int32_t VTQPDFEditTextArea::SetIndentation(const VTQPDFEditCharPlace& place, float distance)
{
    if (!m_block)
        return 1;
    VTQPDFEditCharRange refreshed = normalized(GetLineBeginCharPlace(place).place, GetLineEndCharPlace(place).place);
    int position = takeOff(refreshed);
    if (place.section_index >= 0 && place.section_index < m_block->CountSections())
        m_block->SetIndentation(place, distance);
    rebuild(refreshed, position);
    return 1;
}

int32_t VTQPDFEditTextArea::GetIndentation(const VTQPDFEditCharPlace& place) const
{
    return m_block ? m_block->GetIndentation(place) : 0;
}

float VTQPDFEditTextArea::GetIndentationWithDistance(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return 0;
    return m_block->GetIndentationWithDistance(place);
}

// Fonts.

bool VTQPDFEditTextArea::SetFontFromNativeTrueTypeFont(const VTQPDFEditCharRange& range, const char* fontName, bool recordIt)
{
    if (!m_block || !m_data || !fontName)
        return false;
    VTQPDFEditFontMap* map = m_data->GetSheet()->GetFontMap();
    // A caret changes just the font for text typed next. It starts from the typing style when that
    // belongs to this place, otherwise from the style in the text there, so size, colour and the
    // rest are kept.
    if (range.isEmpty()) {
        if (!placeInText(range.begin_pos))
            return false;
        VTQPDFEditTextStyle style = m_block->GetCurPlace() == range.begin_pos ? m_block->GetCurTextStyle()
                                                                               : m_block->GetTextStyle(range.begin_pos).style;
        m_block->SetCurPlace(range.begin_pos);
        m_block->SetCurTextStyle(style, fontName);
        m_block->SetCurPlace(range.begin_pos);
        return true;
    }
    if (!map)
        return false;
    // The characters after the range's begin up to its end, walked as the block puts a saved
    // list of styles back (UpdateFontFromRange), so that undo and redo meet the same characters.
    VTQPDFEditCharRange working = RefreshRange(normalized(range.begin_pos, m_block->AdjustLineHeader(range.end_pos, true)));
    // The font is added before the text is taken off, so a failure here leaves the page as it was.
    const int32_t font = map->AddFont(fontName);
    if (font < 0)
        return false;
    int position = takeOff(working);
    VTQPDFEditTextSheet* sheet = m_data->GetSheet();
    const bool newBold = map->IsBoldFont(font), newItalic = map->IsItalicFont(font);
    // The two lists run in step, with one entry per character visited. A pair of -1 marks a
    // character whose style stays as it is; otherwise the entries hold the style index before and
    // after. Every branch below has to push exactly one pair, or the lists would slip against the
    // characters on undo.
    std::vector<int32_t> oldList, newList;
    bool result = true;
    for (VTQPDFEditCharPlace p = m_block->GetNextCharPlace(working.begin_pos); !working.isEmpty() && p <= working.end_pos;) {
        if (p.char_index != -1 && p.section_index >= 0 && p.section_index < m_block->CountSections()) {
            VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
            VTQTextChar& ch = section.chars[(size_t)p.char_index];
            const int32_t old = ch.style_index;
            // The index names no known style, so there is nothing to derive a new one from.
            if (old < 0 || old >= m_data->GetTextStyleCount()) {
                oldList.push_back(-1), newList.push_back(-1);
            } else {
                const VTQPDFEditTextStyle oldStyle = m_data->GetTextStyle(old);
                const int32_t code = map->CharCodeFromUnicode(oldStyle.font_index, (uint16_t)ch.unicode);
                // Looks for an earlier character that had the same style. If style 4 was turned
                // into style 9 before, the next character with style 4 takes 9 directly and no
                // second copy is added. The -1 entries can't match, because old is at least 0
                // here.
                auto seen = std::find(oldList.begin(), oldList.end(), old);
                // The character keeps its present font when the new one doesn't know it, or when
                // its stored code isn't the one that the present font gives for it. In both cases
                // its code is set to the present font's code.
                if (!map->KnowWord(font, (uint16_t)ch.unicode) || ch.char_code != code) {
                    ch.char_code = code;
                    oldList.push_back(-1), newList.push_back(-1);
                } else if (seen != oldList.end()) {
                    ch.style_index = newList[(size_t)(seen - oldList.begin())];
                    ch.char_code = map->CharCodeFromUnicode(font, (uint16_t)ch.unicode);
                    // Measures the character again after both style and code are set, since the
                    // metrics must follow the new font.
                    section.RecomputeMetrics(ch);
                    oldList.push_back(old), newList.push_back(ch.style_index);
                } else {
                    const int32_t newCode = map->CharCodeFromUnicode(font, (uint16_t)ch.unicode);
                    // Codes below 1 are not used: the character stays in its old font and gets a
                    // pair of -1.
                    if (newCode < 1) {
                        oldList.push_back(-1), newList.push_back(-1);
                        if (p == working.end_pos)
                            result = false;
                    } else {
                        VTQPDFEditTextStyle style = oldStyle;
                        style.font_index = font;
                        const bool oldBold = map->IsBoldFont(oldStyle.font_index);
                        // Bold look survives the change of font. A bold font needs no help and is
                        // drawn with mode 0 and width 1; a font without bold gets mode 2, which in
                        // PDF fills and strokes the glyphs, with a stroke that grows with the
                        // size: 12 times 0.0286 is about 0.34.
                        if (newBold || oldBold || oldStyle.bold) {
                            style.bold = true;
                            style.render_mode = newBold ? 0 : 2;
                            style.stroke_width = newBold ? 1.0f : style.font_size * kSyntheticBoldWidth;
                        } else {
                            // Text that isn't bold goes back to a plain fill, which also drops a
                            // rendering mode or stroke width set earlier.
                            style.render_mode = 0;
                            style.stroke_width = 1.0f;
                        }
                        // Italic is switched on when either font is italic and is not cleared
                        // here, so a style that was already italic remains so.
                        if (newItalic || map->IsItalicFont(oldStyle.font_index))
                            style.italic = true;
                        ch.style_index = m_data->AddTextStyle(style);
                        ch.char_code = newCode;
                        section.RecomputeMetrics(ch);
                        oldList.push_back(old), newList.push_back(ch.style_index);
                    }
                }
            }
        }
        if (p == working.end_pos)
            break;
        VTQPDFEditCharPlace next = m_block->GetNextCharPlace(p);
        // The last place is its own successor, so this ends the walk at the end of the text.
        if (next == p)
            break;
        p = next;
    }
    (void)sheet;
    // The command gets the working range and not the given one, because the list entries match the
    // characters of that range one by one.
    if (record(recordIt))
        m_undo->AddCommand(std::make_unique<VTQPDFEC_SetBaseFontName>(this, working, oldList, newList));
    rebuild(working, position);
    refreshMarkupInPlace();
    return result;
}

// Applies a list of style indexes to the range, as undo and redo of a font change need it. It
// records nothing.
void VTQPDFEditTextArea::UpdateFontFromMap(const VTQPDFEditCharRange& range, const std::vector<int32_t>& styles)
{
    if (!m_block)
        return;
    VTQPDFEditCharRange fitted = RefreshRange(range);
    int position = takeOff(fitted);
    m_block->UpdateFontFromRange(fitted, styles);
    rebuild(fitted, position);
}

std::string VTQPDFEditTextArea::GetStyleFontName(VTQPDFEditTextStyle style) const
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    if (!map || !map->HasFontAt(style.font_index))
        return {};
    // Embedded subset fonts carry a tag in front of the name, which is removed so that the caller
    // gets the plain font name. An unknown font index gives an empty string.
    return VTQPDFEditFontMap::StripSubsetPrefix(map->GetFontName(style.font_index));
}

std::string VTQPDFEditTextArea::GetBaseFontName(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || !m_data)
        return {};
    VTQPDFEditCharPlace end = m_block->GetEndCharPlace();
    // A place behind the end of the text has no character to ask. Section, line and character are
    // compared in that order, so a later line counts as behind whatever its character index.
    if (std::make_tuple(place.section_index, place.line_index, place.char_index) >
        std::make_tuple(end.section_index, end.line_index, end.char_index))
        return {};
    VTQTextChar ch = m_block->GetTextChar(place);
    VTQPDFEditTextStyle style = GetTextStyle(ch.style_index);
    return GetStyleFontName(style);
}

std::string VTQPDFEditTextArea::GetCharsBaseFontName(const VTQPDFEditCharRange& range) const
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    if (!map || !m_block)
        return {};
    if (range.isEmpty())
        return GetStyleFontName(GetTextStyleFromCharPlace(range.begin_pos));
    std::vector<VTQPDFEditCharPlace> places = visitedPlaces(range);
    if (places.empty())
        return GetStyleFontName(GetTextStyleFromCharPlace(range.begin_pos));
    // Compares the font descriptions and not the indexes, so two indexes that lead to the same
    // description count as one font. An empty string means that the fonts are mixed.
    pdf_font_desc* first = map->GetFontByIndex(GetTextStyleFromCharPlace(places.front()).font_index);
    for (const VTQPDFEditCharPlace& p : places)
        if (map->GetFontByIndex(GetTextStyleFromCharPlace(p).font_index) != first)
            return {};
    return GetStyleFontName(GetTextStyleFromCharPlace(places.front()));
}

std::vector<std::string> VTQPDFEditTextArea::GetNativeTrueTypeFont() const
{
    VTQPDFEditFontMap* map = m_data ? m_data->GetSheet()->GetFontMap() : nullptr;
    return map ? map->GetFontNamelist() : std::vector<std::string>();
}

std::string ClearBaseFontName(const std::string& name)
{
    // Cuts at the first dash and then drops everything up to the first plus, so
    // "ABCDEF+Family-Bold" becomes "Family". With the dash cut first, a plus in the style part has
    // no effect. A name with neither comes back unchanged.
    std::string family = name.substr(0, name.find('-'));
    size_t plus = family.find('+');
    return plus == std::string::npos ? family : family.substr(plus + 1);
}

// Stacking order.

std::vector<VTQTextObject*> VTQPDFEditTextArea::textObjects() const
{
    // Collects the objects in reading order: section, line, run. Levels and moves are matched by
    // position in this list, so the order matters. Without a block the list is empty, and runs
    // that have no object are skipped.
    std::vector<VTQTextObject*> objects;
    for (int32_t s = 0; m_block && s < m_block->CountSections(); ++s)
        for (const VTQPDFEditTextLine& line : m_block->GetSeciont(s)->lines)
            for (const VTQPDFEditTextRun& run : line.runs)
                if (run.text_object)
                    objects.push_back(run.text_object);
    return objects;
}

namespace {

// Searches by address, going down into nested forms, so it finds text at any depth.
bool holds(const VTQPageObjectList& list, const VTQPageObject* object)
{
    for (const auto& o : list) {
        if (o.get() == object)
            return true;
        if (o->type() == VTQPageObjectForm && holds(static_cast<const VTQFormObject&>(*o).objects, object))
            return true;
    }
    return false;
}

}  // namespace

// A level is the index of a page object in the page's own list. Text inside a form reports the
// level of the outermost form, so several texts can share one. An object that isn't found adds no
// entry, so the result may be shorter than the input.
std::vector<int> VTQPDFEditTextArea::levelsOfObjects(const std::vector<VTQTextObject*>& objects) const
{
    std::vector<int> levels;
    if (!m_page || !m_page->IsValid())
        return levels;
    const VTQPageObjectList& list = m_page->GetObjects();
    for (VTQTextObject* object : objects)
        for (size_t i = 0; i < list.size(); ++i) {
            const VTQPageObject* top = list[i].get();
            bool inside = top == object ||
                          (top->type() == VTQPageObjectForm && holds(static_cast<const VTQFormObject*>(top)->objects, object));
            if (inside) {
                levels.push_back((int)i);
                break;
            }
        }
    return levels;
}

std::vector<int> VTQPDFEditTextArea::GetLevels() const
{
    return levelsOfObjects(textObjects());
}

void VTQPDFEditTextArea::moveObjectTo(VTQTextObject* object, int level)
{
    // Text inside a form is lifted out onto the page first, so that it moves on its own.
    VTQEditLiftToPage(m_page, object, m_editPage ? m_editPage->GetOwnForms() : nullptr);
    VTQEditMoveObjectTo(m_page, object, level);
}

void VTQPDFEditTextArea::restack(int recordIt, const std::vector<int>& old, const std::function<int(int)>& levelOf)
{
    int i = 0;
    // The objects are collected once, before the first move, so moving them doesn't disturb the
    // loop. levelOf receives the object's position in this list, not its present level.
    for (VTQTextObject* object : textObjects())
        moveObjectTo(object, levelOf(i++));
    // GetLevels is called after the moves and so supplies the new levels, while old was read by
    // the caller before them. With no old levels there is nothing to go back to and no command is
    // added.
    if (record(recordIt != 0) && !old.empty())
        m_undo->AddCommand(std::make_unique<VTQPDFEC_AjustTextLevel>(this, GetLevels(), old));
    if (m_undo)
        m_undo->DoUpdateUICallback();
}

void VTQPDFEditTextArea::MoveToTheTop(int recordIt)
{
    if (!m_page || !m_page->IsValid())
        return;
    std::vector<int> old = GetLevels();
    if (old.empty())
        return;
    // The object count is asked for again before each move, because lifting text out of a form can
    // change it.
    restack(recordIt, old, [&](int) { return m_page->CountObjects(); });
    VTQPDFEditArea::MoveToTheTop(recordIt);
}

void VTQPDFEditTextArea::MoveToTheBottom(int recordIt)
{
    if (!m_page || !m_page->IsValid())
        return;
    std::vector<int> old = GetLevels();
    // The position in reading order is used as the level: three objects land on 0, 1 and 2, so
    // they end up at the bottom in their own order.
    restack(recordIt, old, [](int place) { return place; });
    VTQPDFEditArea::MoveToTheBottom(recordIt);
}

void VTQPDFEditTextArea::MoveForward(int recordIt)
{
    if (!m_page || !m_page->IsValid() || !m_block || m_block->CountSections() == 0)
        return;
    std::vector<int> old = GetLevels();
    int m = 0;
    for (int level : old)
        m = std::max(m, level);
    // One step above the highest object, unless that one is already last. For levels 2 and 5 on a
    // page of eight objects the target is 6; with six objects it stays 5. The same target is used
    // for all the objects, which gathers them there.
    int target = m + 1 == m_page->CountObjects() ? m : m + 1;
    restack(recordIt, old, [target](int) { return target; });
    VTQPDFEditArea::MoveForward(recordIt);
}

void VTQPDFEditTextArea::MoveBackward(int recordIt)
{
    if (!m_page || !m_page->IsValid() || !m_block || m_block->CountSections() == 0)
        return;
    std::vector<int> old = GetLevels();
    // The large start value lets the first real level win the minimum.
    int m = 999999;
    for (int level : old)
        if (level >= 0)
            m = std::min(m, level);
    // One step below the lowest object, stopping at 0: levels 2 and 5 give 1.
    int target = m == 0 ? 0 : m - 1;
    restack(recordIt, old, [target](int) { return target; });
    VTQPDFEditArea::MoveBackward(recordIt);
}

namespace {

// Keeps angles within 0 to 359, also for negative sums: 270 and 180 give 90, while 90 and -180
// give 270. The sum is formed as int and narrowed only after it has been reduced.
int16_t addAngle(int16_t angle, int f)
{
    return (int16_t)(((angle + f) % 360 + 360) % 360);
}

}  // namespace

void VTQPDFEditTextArea::RotateBy(int16_t angle, bool recordIt, _VTQ_POINT centre)
{
    // Negative and larger angles are reduced first, so -90 becomes 270, and a full turn ends here
    // without touching or recording anything.
    const int f = ((angle % 360) + 360) % 360;
    if (f == 0 || !m_data || !m_data->GetSheet()->GetFontMap())
        return;
    if (m_block) {
        const _VTQ_RECT frame = m_block->GetFrame(), content = m_block->GetContentRect();
        const _VTQ_POINT corner {frame.left, frame.bottom};
        const VTQEditMatrix& m0 = m_block->GetRotationMatrix();
        // The stored frame is kept unturned, so the bounds seen on the page come from turning it
        // about its lower left corner. They are worked out here, before SetRotation replaces the
        // matrix.
        const _VTQ_RECT visible = m0.turnBounds(frame, corner);
        const _VTQ_POINT contentCorner = m0.turn({content.left, content.bottom}, corner);
        // A given centre counts only when both coordinates are positive; otherwise, as with 0, 0,
        // the text turns about the middle of its visible bounds.
        const _VTQ_POINT pivot = centre.x > 0 && centre.y > 0
                                     ? centre
                                     : _VTQ_POINT {(visible.left + visible.right) * 0.5f, (visible.bottom + visible.top) * 0.5f};
        const VTQEditMatrix r = VTQEditMatrix::rotation(f);
        auto turn = [&](_VTQ_POINT p) { return r.turn(p, pivot); };

        VTQPDFEditCharRange whole = normalized(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace());
        int position = takeOff(whole);
        for (int32_t s = 0; s < m_block->CountSections(); ++s) {
            VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
            for (VTQPDFEditTextLine& line : section.lines) {
                for (VTQPDFEditTextRun& run : line.runs) {
                    // A run that hasn't been turned yet takes its matrix from its style, with the
                    // b and c entries changing places. A run with a rotation already holds the
                    // result of earlier turns, which loading the style again would wipe out.
                    if (run.rotation == 0 && run.style_index >= 0 && run.style_index < m_data->GetTextStyleCount()) {
                        const VTQPDFEditTextStyle& style = m_data->GetTextStyle(run.style_index);
                        run.matrix.a = style.matrix_a, run.matrix.b = style.matrix_c;
                        run.matrix.c = style.matrix_b, run.matrix.d = style.matrix_d;
                    }
                    // The matrix turns the glyphs and the origin moves them around the pivot; both
                    // are needed, or the letters would turn on the spot.
                    run.matrix = run.matrix.then(r);
                    run.rotation = addAngle(run.rotation, f);
                    run.origin = turn(run.origin);
                }
                line.rotation = addAngle(line.rotation, f);
                line.matrix = line.matrix.then(r);
                line.origin = turn(line.origin);
            }
            for (VTQTextChar& ch : section.chars) {
                ch.origin = turn(ch.origin);
                // The box stays parallel to the axes: it becomes the bounds of the turned box, so
                // at slanted angles it can grow.
                ch.char_box = r.turnBounds(ch.char_box, pivot);
            }
            section.rotation = addAngle(section.rotation, f);
            section.direction = section.direction.then(r);
            // The section frame is moved by its lower left corner but keeps its size, so 100 by 20
            // remains 100 by 20 at any angle. The turn itself is held in direction and rotation.
            const _VTQ_POINT start = turn({section.frame.left, section.frame.bottom});
            const float w = VTQEditRect::width(section.frame), h = VTQEditRect::height(section.frame);
            section.frame = {start.x, start.y, start.x + w, start.y + h};
            section.modified = true;
        }
        m_block->SetRotation(addAngle(m_block->GetRotation(), f), m0.then(r));
        const _VTQ_POINT newContent = turn(contentCorner), newFrame = turn(corner);
        m_block->SetContentRect({newContent.x, newContent.y, newContent.x + VTQEditRect::width(content),
                                 newContent.y + VTQEditRect::height(content)},
                                true);
        m_block->SetFrame({newFrame.x, newFrame.y, newFrame.x + VTQEditRect::width(frame), newFrame.y + VTQEditRect::height(frame)},
                          false);
        // The objects are made directly from the turned runs, at the position that takeOff gave,
        // and not through rebuild as in the other edits.
        VTQPDFEditPageObjectGenerator generator(m_page, m_data);
        generator.holder = m_holder;
        generator.CreateNewTextObject(*m_block, whole, position);
    }
    // The area's own angle is updated even without a block, so it stays in step with the turns
    // asked for.
    m_rotation = addAngle(m_rotation, f);
    if (record(recordIt))
        m_undo->AddCommand(std::make_unique<VTQPDFEC_TextAreaRotateBy>(this, (int16_t)f));
}
