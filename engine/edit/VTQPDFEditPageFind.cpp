// Find in edit mode: hits of the page's text search mapped onto text areas.
#include "edit/VTQPDFEditPage.h"

#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"
#include "core/page/VTQTextFold.h"
#include "edit/VTQEditUtf.h"
#include "edit/VTQPDFEditTextBlock.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Space, line feed and carriage return are the characters CotainSpace skips. A tab or a no-break
// space is compared like a letter.
bool isSpace(char16_t c)
{
    return c == 0x20 || c == 0x0A || c == 0x0D;
}

_VTQ_POINT centre(const fz_rect& r)
{
    return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
}

// The character of a run nearest to a point along its baseline.
int32_t nearestChar(const VTQPDFEditTextSection& section, const VTQPDFEditTextRun& run, _VTQ_POINT point)
{
    // Stays -1 when the run is empty or starts past the section's characters, so callers test for
    // c >= 0. On equal distances the earlier character wins, because the comparison below is
    // strict.
    int32_t best = -1;
    float distance = 0;
    for (int32_t c = std::max(run.first_char, 0); c <= run.last_char && c < (int32_t)section.chars.size(); ++c) {
        const VTQTextChar& ch = section.chars[(size_t)c];
        float d = std::fabs(ch.origin.x - point.x) + std::fabs(ch.origin.y - point.y);
        if (best < 0 || d < distance)
            best = c, distance = d;
    }
    return best;
}

// Whether a run holds a page character: by its text object, or, for a generated one, by place.
bool runHolds(const VTQPDFEditTextSection& section, const VTQPDFEditTextRun& run, const VTQTextPageChar& ch, bool byPlace)
{
    // A character with a text object is matched by the object's address alone, so the run must
    // still point at the object the text page read.
    if (ch.textObject)
        return run.text_object == ch.textObject;
    if (!byPlace || run.first_char < 0 || run.last_char >= (int32_t)section.chars.size() || run.first_char > run.last_char)
        return false;
    const VTQTextChar& first = section.chars[(size_t)run.first_char];
    const VTQTextChar& last = section.chars[(size_t)run.last_char];
    _VTQ_POINT c = centre(ch.charBox);
    // The first character's baseline, ascent and descent stand for the whole run, so the box
    // tested is an upright one along a horizontal line.
    float bottom = first.origin.y + first.descent, top = first.origin.y + first.ascent;
    return first.origin.x <= c.x && c.x <= last.origin.x + last.width && bottom <= c.y && c.y <= top;
}

}  // namespace

void VTQPDFEditPage::FindStart(const unsigned short* text, int options)
{
    if (!text || !m_page || !m_page->IsValid())
        return;
    // The finder goes first because it was started on a raw pointer to the text page replaced
    // here. Both members are created together and reset together in FindClose, so a kept text page
    // comes with its finder.
    if (!m_findTextPage || !m_findReuse) {
        m_finder.reset();
        m_findTextPage = std::make_unique<VTQPDFTextPage>(m_page);
        m_finder = std::make_unique<VTQPDFTextPageFind>();
    }
    m_finder->FindStart(m_findTextPage.get(), text, options, 0);
    FindAll(0);
}

void VTQPDFEditPage::FindAll(int)
{
    // Must be empty before the loop: FindNextSelection compares a new hit with the last one stored
    // here.
    m_findSelections.clear();
    if (!m_finder)
        return;
    for (;;) {
        VTQPDFFindSelection selection;
        int found = FindNextSelection(selection);
        if (found < 0)
            break;
        if (found == 1)
            m_findSelections.push_back(selection);
    }
    // Hits arrive in the order of the page's text and are put in the order of areas, sections,
    // lines and characters. Hits that start at the same place keep their order.
    std::stable_sort(m_findSelections.begin(), m_findSelections.end(),
                     [this](const VTQPDFFindSelection& a, const VTQPDFFindSelection& b) {
                         auto key = [this](const VTQPDFFindSelection& s) {
                             return std::make_tuple(GetAreaIndex(s.area), s.range.begin_pos.section_index,
                                                    s.range.begin_pos.line_index, s.range.begin_pos.char_index);
                         };
                         return key(a) < key(b);
                     });
}

// Returns -1 when the search is over, 0 for a hit that cannot be placed in a text area, and 1 when
// the selection is filled. FindAll goes on after a 0 and stops only on a negative result.
int VTQPDFEditPage::FindNextSelection(VTQPDFFindSelection& selection)
{
    _VTQ_RANGE range;
    if (!m_finder || !m_finder->FindNext(&range) || range.location < 0)
        return -1;
    // A hit equal to the last stored one ends the search, so that FindAll does not keep adding it.
    if (!m_findSelections.empty() && m_findSelections.back().text_page_range.location == range.location &&
        m_findSelections.back().text_page_range.length == range.length)
        return -1;
    if (range.length <= 0)
        return 0;
    return TextPageRangeToSelection(range, selection) ? 1 : 0;
}

int VTQPDFEditPage::FindPrevSelection(VTQPDFFindSelection& selection)
{
    _VTQ_RANGE range;
    if (!m_finder || !m_finder->FindPrev(&range) || range.location < 0)
        return -1;
    if (range.length <= 0)
        return 0;
    return TextPageRangeToSelection(range, selection) ? 1 : 0;
}

void VTQPDFEditPage::FindClose()
{
    m_finder.reset();
    m_findTextPage.reset();
    m_findSelections.clear();
}

// Finds the runs holding the hit's first and last characters, then checks the text between them
// against the hit. The first pass wants both centres inside the area's frame and can place
// generated characters by position. The second drops the frame test but matches by text object
// only.
bool VTQPDFEditPage::TextPageRangeToSelection(_VTQ_RANGE range, VTQPDFFindSelection& selection)
{
    // A hit at 5 of length 3 needs at least 8 characters on the text page, its last one being
    // character 7.
    if (!m_findTextPage || range.location < 0 || range.length <= 0 ||
        range.location + range.length > m_findTextPage->GetCountChars())
        return false;
    const VTQTextPageChar* first = m_findTextPage->GetCharInfo(range.location);
    const VTQTextPageChar* last = m_findTextPage->GetCharInfo(range.location + range.length - 1);
    if (!first || !last)
        return false;
    // The hit's text is read whole, whatever its length. It and the area's text are compared with
    // their ligatures as letters, whichever of the two holds the ligature's letters as pieces.
    const std::u16string hit =
        VTQWithLigatureLetters(std::u16string_view(m_findTextPage->Text()).substr((size_t)range.location, (size_t)range.length));
    const _VTQ_POINT firstCentre = centre(first->charBox), lastCentre = centre(last->charBox);

    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < EditAreaCount(); ++a) {
            VTQPDFEditArea* base = GetEditArea(a);
            if (!base || !base->IsTextArea())
                continue;
            VTQPDFEditTextArea* area = base->AsTextArea();
            VTQPDFEditTextBlock* block = area->GetTextBlock();
            if (!block || block->CountSections() == 0)
                continue;
            if (pass == 0) {
                _VTQ_RECT frame = area->GetFrame();
                if (!PointInRect(frame, firstCentre) || !PointInRect(frame, lastCentre))
                    continue;
            }
            VTQPDFEditCharPlace begin = VTQPDFEditCharPlace::none(), end = VTQPDFEditCharPlace::none();
            bool beginFirst = false;
            for (int32_t s = 0; s < block->CountSections() && (begin.isNone() || end.isNone()); ++s) {
                const VTQPDFEditTextSection& section = *block->GetSeciont(s);
                for (int32_t l = 0; l < (int32_t)section.lines.size(); ++l) {
                    const VTQPDFEditTextLine& line = section.lines[(size_t)l];
                    for (int32_t r = 0; r < (int32_t)line.runs.size(); ++r) {
                        const VTQPDFEditTextRun& run = line.runs[(size_t)r];
                        if (begin.isNone() && runHolds(section, run, *first, pass == 0)) {
                            int32_t c = nearestChar(section, run, {first->origin.x, first->origin.y});
                            if (c >= 0) {
                                // A place stands after its character, so the start is the place
                                // before the hit. A hit starting at character 7 in run 1 begins at
                                // (s, l, 1, 6), and one starting the line at (s, l, 0, -1). The
                                // end below is the last character itself.
                                begin = c == line.first_char ? VTQPDFEditCharPlace(s, l, 0, -1) : VTQPDFEditCharPlace(s, l, r, c - 1);
                                block->UpdateCharPlace(begin);
                                // UpdateCharPlace takes the place by reference and may change it,
                                // so the start of the line is set again.
                                if (c == line.first_char)
                                    begin = VTQPDFEditCharPlace(s, l, 0, -1);
                                // True when the start was met before the end, or in the same run,
                                // since the start is tested first. Only then is the longer range
                                // below tried.
                                beginFirst = end.isNone();
                            }
                        }
                        if (end.isNone() && runHolds(section, run, *last, pass == 0)) {
                            int32_t c = nearestChar(section, run, {last->origin.x, last->origin.y});
                            if (c >= 0) {
                                end = VTQPDFEditCharPlace(s, l, r, c);
                                block->UpdateCharPlace(end);
                            }
                        }
                    }
                }
            }
            if (begin.isNone() || end.isNone())
                continue;
            // Fills the selection before comparing, so after a false result it still holds the
            // last range tried. Callers must go by the return value.
            auto build = [&](VTQPDFEditCharPlace b, VTQPDFEditCharPlace e) {
                selection.area = area;
                selection.range = VTQPDFEditCharRange(b, e);
                selection.range.Normalize();
                selection.quads = area->GetLineFramesForRange(selection.range);
                selection.text_page_range = range;
                return CotainSpace(VTQWithLigatureLetters(VTQEditUtf::fromUtf8(area->GetTextByRange(selection.range).c_str())), hit);
            };
            bool matched = build(begin, end);
            // In the frame pass a mismatch gets a second try with the end moved on by one place.
            if (!matched && pass == 0 && beginFirst)
                matched = build(begin, area->GetNextCharPlace(end).place);
            // The first area holding both ends decides: when its text does not match, no further
            // area or pass is tried.
            return matched;
        }
    }
    return false;
}

// True when either text contains the other, which an empty one does at once. Otherwise both are
// walked from the start without their spaces until one runs out: "ab c" agrees with "a bcd", while
// "ab" and "a c" part at b and c.
bool VTQPDFEditPage::CotainSpace(const std::u16string& a, const std::u16string& b)
{
    if (a.find(b) != std::u16string::npos || b.find(a) != std::u16string::npos)
        return true;
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (isSpace(a[i]))
            continue;
        while (j < b.size() && isSpace(b[j]))
            ++j;
        if (j >= b.size())
            return true;
        if (a[i] != b[j])
            return false;
        ++j;
    }
    return true;
}

// Compares as UTF-8 and accepts a range whose text begins with the wanted text, so the range may
// be longer. The length counts UTF-16 units, and a length of 0 accepts any range. The places
// themselves are not changed.
bool VTQPDFEditPage::CheckRange(VTQPDFEditTextArea* area, VTQPDFEditCharPlace& a, VTQPDFEditCharPlace& b,
                                const unsigned short* text, unsigned long length)
{
    if (!area || !text)
        return false;
    VTQPDFEditCharRange range(a, b);
    range.Normalize();
    const std::string own = area->GetTextByRange(range);
    const std::string wanted = VTQEditUtf::toUtf8(std::u16string((const char16_t*)text, (size_t)length));
    return own.size() >= wanted.size() && own.compare(0, wanted.size(), wanted) == 0;
}

bool VTQPDFEditPage::UpdateCharPlace(VTQPDFEditTextArea* area, VTQPDFEditCharPlace& a, VTQPDFEditCharPlace& b,
                                     const unsigned short* text, unsigned long length)
{
    if (!area)
        return false;
    // Index 0 is the place as given, 1 the one before it and 2 the one after. The pairs below
    // start with both unmoved, and {0, 1} keeps the start and moves the end back by one.
    const VTQPDFEditCharPlace as[3] = {a, area->GetPrevCharPlace(a).place, area->GetNextCharPlace(a).place};
    const VTQPDFEditCharPlace bs[3] = {b, area->GetPrevCharPlace(b).place, area->GetNextCharPlace(b).place};
    const int order[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {2, 2}};
    for (const auto& pair : order) {
        VTQPDFEditCharPlace x = as[pair[0]], y = bs[pair[1]];
        // The copies are tested, so a and b change only when a pair fits and keep their values
        // when none does.
        if (CheckRange(area, x, y, text, length)) {
            a = x, b = y;
            return true;
        }
    }
    return false;
}
