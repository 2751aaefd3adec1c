// Typing, deletion and replacement in a text area, and the markup that follows the text.
#include "edit/VTQPDFEditTextArea.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "edit/VTQEditUtf.h"
#include "edit/VTQPDFEditArrange.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextCommands.h"
#include "edit/VTQPDFEditTextData.h"
#include "edit/VTQPDFEditTextSheet.h"
#include "edit/VTQPDFEditUndo.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// How far past the next glyph a replaced word may end and still count as fitting: rounding.
constexpr float kInLineSlack = 0.01f;
constexpr float kPageMargin = VTQPDFEditPage::kPageMargin;
// How narrow a word space of a justified line may become when it takes up a longer word, in ems
// (TeX's own faces shrink theirs to about this).
constexpr float kNarrowestSpace = 0.2f;
// How near the end of another line of its paragraph a line must end to fill its measure.
constexpr float kMeasureSlack = 1.0f;
// How far short of its column's edge a line may end and still fill its measure: the room a
// paragraph's frame leaves after its last glyph, and a point.
constexpr float kFillSlack = 6.0f;

bool isLineHead(const VTQPDFEditCharPlace& p)
{
    return p.line_index > 0 && p.char_index == -1;
}

VTQPDFEditCharRange normalized(VTQPDFEditCharPlace a, VTQPDFEditCharPlace b)
{
    VTQPDFEditCharRange r(a, b);
    r.Normalize();
    return r;
}

// Places compared without their run.
auto looseKey(const VTQPDFEditCharPlace& p)
{
    return std::make_tuple(p.section_index, p.line_index, p.char_index);
}

int32_t countWithoutBreaks(const std::u16string& text)
{
    return (int32_t)std::count_if(text.begin(), text.end(), [](char16_t c) { return c != 10 && c != 13; });
}

}  // namespace

int VTQPDFEditTextArea::takeOff(const VTQPDFEditCharRange& range)
{
    VTQPDFEditPageObjectGenerator generator(m_page, m_data);
    int index = -1;
    generator.RemoveTextObject(*m_block, range, index);
    if (generator.holder)
        m_holder = generator.holder;
    return index;
}

void VTQPDFEditTextArea::rebuild(const VTQPDFEditCharRange& range, int position, bool lineBlock, bool fit, bool relayout)
{
    if (relayout) {
        m_deletedAt = {};
        VTQPDFEditArrange arrange(m_data, m_block);
        arrange.pageRight = m_page->GetBounds().right;
        arrange.pageMargin = kPageMargin;
        arrange.columnRight = m_editPage ? m_editPage->GetColumnRight(this) : 0;
        // Only the paragraph typed in, one of those of a list maybe, learns from the column.
        const int32_t typedIn = range.begin_pos.section_index;
        const VTQPDFEditPage::ColumnLines lines = m_editPage && typedIn == range.end_pos.section_index
                                                      ? m_editPage->GetColumnLines(this, typedIn)
                                                      : VTQPDFEditPage::ColumnLines();
        arrange.columnLeft = lines.left;
        arrange.columnLeading = lines.leading;
        arrange.RearrangeSections(range, lineBlock, fit);
    } else {
        for (int32_t s = std::max(range.begin_pos.section_index, 0);
             s <= range.end_pos.section_index && s < m_block->CountSections(); ++s) {
            VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
            section.cached_place.section_index = section.cached_place.line_index = section.cached_place.run_index = -1;
            section.ResetLinePlace();
        }
    }
    // The touched paragraphs were taken off the page: they come back whether or not their lines
    // moved.
    for (int32_t s = std::max(range.begin_pos.section_index, 0);
         s <= range.end_pos.section_index && s < m_block->CountSections(); ++s)
        m_block->GetSeciont(s)->modified = true;
    VTQPDFEditPageObjectGenerator generator(m_page, m_data);
    generator.holder = m_holder;
    int scratch = -1;
    generator.RemoveTextObject(*m_block, range, scratch);
    generator.RemoveDirtyObject(*m_block);
    generator.CreateNewTextObject(*m_block, range, position);
    if (m_callback) {
        VTQEditCallback::updateUI(m_callback, pageIndex());
        if (m_callback->PEC_FindTextCallback)
            m_callback->PEC_FindTextCallback(m_callback, pageIndex(), m_page);
    }
}

float VTQPDFEditTextArea::columnRight()
{
    const float column = m_editPage ? m_editPage->GetColumnRight(this) : 0;
    return column > 0 ? column : m_page->GetBounds().right - kPageMargin;
}

void VTQPDFEditTextArea::makeRoomBelow(const _VTQ_RECT& before, size_t step)
{
    if (m_editPage && m_undo && m_editPage->MakeRoomBelow(this, before, GetFrame()))
        m_undo->JoinSince(step);
}

bool VTQPDFEditTextArea::fitsAboveFoot(const _VTQ_RECT& before, bool wasEmpty)
{
    return !m_editPage || m_editPage->FitsAboveFoot(this, before, GetFrame(), wasEmpty);
}

VTQPDFEditTextArea::InLineEdit VTQPDFEditTextArea::inLineEdit(const VTQPDFEditCharRange& range,
                                                               const std::u16string& text) const
{
    InLineEdit edit;
    const int32_t s = range.begin_pos.section_index;
    if (!m_block || m_block->GetRotation() != 0 || s < 0 || s != range.end_pos.section_index ||
        s >= m_block->CountSections() || text.find_first_of(u"\r\n\t") != std::u16string::npos)
        return edit;
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
    const int32_t first = charBefore(range.begin_pos) + 1, last = charBefore(range.end_pos);
    const int32_t removed = last - first + 1;
    const int32_t held = heldChar(first, removed);
    if (section.rotation != 0 || held < 0 || removed < 0 || last >= (int32_t)section.chars.size() ||
        (removed == 0 && text.empty()))
        return edit;
    // An insertion at the head of a line is not one after the line above.
    if (removed == 0 && held < first && isLineHead(range.begin_pos))
        return edit;
    for (size_t l = 0; l < section.lines.size(); ++l) {
        const VTQPDFEditTextLine& line = section.lines[l];
        if (line.first_char > held || held > line.last_char)
            continue;
        if (last <= line.last_char &&
            (removed > 0 || range.begin_pos.line_index < 0 || range.begin_pos.line_index == (int32_t)l)) {
            edit.section = s;
            edit.first = first;
            edit.removed = removed;
            edit.lines = section.lines;
            edit.chars = section.chars;
        }
        break;
    }
    return edit;
}

VTQPDFEditTextArea::InLineEdit VTQPDFEditTextArea::deletionEdit(int32_t s, int32_t c) const
{
    // Named by the character, not by the key's place: the end of a line and the head of the next
    // are one place, and a command done again may name it the other way.
    if (!m_block || s < 0 || s >= m_block->CountSections() || c < 0 || c >= (int32_t)m_block->GetSeciont(s)->chars.size())
        return InLineEdit();
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
    // Only the last glyph of a line stays out of a new layout: taken from inside the line it would
    // leave a gap, and the space a line wraps at joins its words when it goes.
    if (section.chars[(size_t)c].unicode == 32)
        return InLineEdit();
    const auto line = std::find_if(section.lines.begin(), section.lines.end(), [c](const VTQPDFEditTextLine& l) {
        return l.first_char <= c && c <= l.last_char;
    });
    if (line == section.lines.end())
        return InLineEdit();
    for (int32_t after = c + 1; after <= line->last_char && after < (int32_t)section.chars.size(); ++after)
        if (section.chars[(size_t)after].unicode != 32)
            return InLineEdit();
    VTQPDFEditCharPlace from(s, 0, 0, c - 1), to(s, 0, 0, c);
    if (c > 0)
        section.UpdateCharPlace(from);
    section.UpdateCharPlace(to);
    return inLineEdit({from, to}, u"");
}

bool VTQPDFEditTextArea::placeInLine(const InLineEdit& before, int32_t inserted)
{
    VTQPDFEditTextSheet* sheet = m_data ? m_data->GetSheet() : nullptr;
    if (!m_block || !sheet || before.section < 0 || before.section >= m_block->CountSections() || inserted < 0)
        return false;
    VTQPDFEditTextSection& section = *m_block->GetSeciont(before.section);
    const int32_t first = before.first, removed = before.removed, tail = first + removed, delta = inserted - removed;
    const int32_t held = heldChar(first, removed);
    if ((removed == 0 && inserted == 0) || held < 0 ||
        (int64_t)section.chars.size() != (int64_t)before.chars.size() + delta)
        return false;
    size_t l = 0;
    while (l < before.lines.size() && !(before.lines[l].first_char <= held && held <= before.lines[l].last_char))
        ++l;
    if (l == before.lines.size())
        return false;
    const VTQPDFEditTextLine& oldLine = before.lines[l];
    const VTQPDFEditTextRun* run = nullptr;
    for (const VTQPDFEditTextRun& r : oldLine.runs)
        if (!run && r.first_char <= held && held <= r.last_char)
            run = &r;
    if (!run)
        return false;
    // An edit that runs on into the next runs of its style (a word the page wrote in two pieces,
    // as Ghostscript ends its strings in mid-word) joins them to the first: runLast is the last
    // character of the joined run, in the old text.
    int32_t runLast = run->last_char;
    while (runLast < std::max(tail - 1, held)) {
        const auto joined = std::find_if(oldLine.runs.begin(), oldLine.runs.end(), [&](const VTQPDFEditTextRun& r) {
            return r.first_char == runLast + 1 && r.style_index == run->style_index;
        });
        if (joined == oldLine.runs.end())
            return false;
        runLast = joined->last_char;
    }
    // A deletion may empty its run (a word set apart by the typesetter's offsets): the run goes,
    // the rest of its line stays, and text typed into the gap brings the run back. A line the
    // deletion would empty goes with a new layout.
    const bool emptied = runLast - run->first_char + 1 + delta <= 0;
    if (emptied && oldLine.last_char - oldLine.first_char + 1 + delta <= 0)
        return false;
    // Only a line set left to right stands as it is (not right-to-left or vertical text), its
    // edited run on one baseline. Characters of other runs may sit a little above or below it,
    // as the raised and lowered letters of TeX's logos do: they keep their places.
    const float baseline = before.chars[(size_t)held].origin.y;
    const float lift = run->style_index >= 0 && run->style_index < sheet->GetTextStyleCount()
                           ? 0.6f * sheet->GetTextStyle(run->style_index).font_size
                           : 0;
    std::optional<_VTQ_POINT> previous;
    for (int32_t c = std::max(oldLine.first_char, 0); c <= oldLine.last_char && c < (int32_t)before.chars.size(); ++c) {
        const VTQTextChar& ch = before.chars[(size_t)c];
        if (ch.char_code == -1)
            continue;
        const bool inRun = run->first_char <= c && c <= runLast;
        if ((previous && ch.origin.x < previous->x - kInLineSlack) ||
            std::fabs(ch.origin.y - baseline) > (inRun ? kInLineSlack : lift))
            return false;
        previous = ch.origin;
    }
    auto advance = [&](const VTQTextChar& ch) {
        return ch.width + sheet->GetVTQTextCharSpace(ch) + (ch.unicode == 32 ? sheet->GetVTQTextCharWordSpace(ch) : 0) +
               (ch.width > 0 ? ch.character_spacing : 0);
    };
    // The new characters follow one another from where the old ones began (after the character
    // before them when none went), in the run's style.
    const VTQTextChar& head = before.chars[(size_t)held];
    float x = head.origin.x;
    if (removed == 0) {
        // A gap that stands for a space (a face without a space glyph) draws nothing: its own
        // width is what it moves the text on by.
        if (head.char_code == -1)
            x += advance(head);
        else
            x += sheet->GetVTQTextCharWidth(head) + advance(head) - head.width;
    }
    m_deletedAt = {};
    // What follows the edit on its line starts from where it stood before it: text typed into a
    // deletion's gap one key at a time replaces the deleted text afresh at each key.
    for (int32_t c = tail; c <= oldLine.last_char && c < (int32_t)before.chars.size(); ++c) {
        section.chars[(size_t)(c + delta)].origin = before.chars[(size_t)c].origin;
        section.chars[(size_t)(c + delta)].char_box = before.chars[(size_t)c].char_box;
    }
    // A character the run's face lacks goes in a face that stands in for it, drawn as a run of its
    // own in the line.
    bool standIns = false;
    for (int32_t c = first; c < first + inserted; ++c) {
        VTQTextChar& ch = section.chars[(size_t)c];
        if (ch.style_index != run->style_index && sheet->StandsInFor(ch.style_index) != run->style_index)
            return false;
        standIns = standIns || ch.style_index != run->style_index;
        ch.origin = {x, head.origin.y};
        ch.char_box = {x, head.origin.y + ch.descent, x + ch.width, head.origin.y + ch.ascent};
        ch.script = head.script;
        x += advance(ch);
    }
    // They must end before the next glyph of the line that is not a space, or within the block
    // at the line's end.
    int32_t next = tail;
    while (next <= oldLine.last_char &&
           (before.chars[(size_t)next].char_code == -1 || before.chars[(size_t)next].unicode == 32))
        ++next;
    float limit = 0;
    if (next <= oldLine.last_char) {
        limit = before.chars[(size_t)next].origin.x;
    } else {
        const VTQTextChar& end = before.chars[(size_t)std::max(tail - 1, held)];
        limit = std::max(end.origin.x + end.width, m_block->GetFrame().right);
        // A longer word that ends its line may run past the block, up to the column's edge:
        // laying the paragraph out again would move its other lines and lose the page's own
        // kerning. Typing at a line's end still wraps at the block's edge.
        if (removed > 0 && inserted > 0)
            limit = std::max(limit, columnRight());
    }
    // Spaces between the new text and the next glyph stay after the text, and before the glyph.
    for (int32_t c = first + inserted; inserted > 0 && c < next + delta; ++c) {
        VTQTextChar& ch = section.chars[(size_t)c];
        const float dx = std::max(x - ch.origin.x, 0.0f);
        ch.origin.x += dx;
        ch.char_box.left += dx;
        ch.char_box.right += dx;
        x = std::max(x, ch.origin.x + sheet->GetVTQTextCharWidth(ch));
    }
    // A replacement longer than its place pushes what follows it on its line along by what it
    // needs, as it stands; every other line stays where it was, rather than the paragraph being
    // wrapped again (which moved words across the lines of code listings). The room between the
    // old text and the next glyph must not close: a room no wider than a character of the old
    // text stands for a space (a typewriter face's, or TeX's offsets) and is kept whole, while a
    // wider one (a justified line's) takes up the longer word down to a narrow space. A shorter
    // replacement draws the rest of its line back by the width it gave up, its room kept whole,
    // so that no gap opens before the next word or its full stop.
    float push = 0, narrow = 0, newRight = 0, room = 0;
    if (removed > 0 && inserted > 0 && next <= oldLine.last_char) {
        const VTQTextChar& oldHead = before.chars[(size_t)first];
        const VTQTextChar& oldEnd = before.chars[(size_t)tail - 1];
        const VTQTextChar& newEnd = section.chars[(size_t)(first + inserted - 1)];
        const float oldRight = oldEnd.origin.x + sheet->GetVTQTextCharWidth(oldEnd);
        newRight = newEnd.origin.x + sheet->GetVTQTextCharWidth(newEnd);
        room = std::max(limit - oldRight, 0.0f);
        const float character = (oldRight - oldHead.origin.x) / (float)removed;
        const float em = run->style_index >= 0 && run->style_index < sheet->GetTextStyleCount()
                             ? sheet->GetTextStyle(run->style_index).font_size
                             : 0;
        narrow = em > 0 ? 0.3f * em : 0.5f * character;
        const float kept = room <= 1.1f * character ? room : std::min(room, narrow);
        if (newRight + kept > limit + kInLineSlack)
            push = std::max(newRight + kept, x) - limit;
        else if (newRight < oldRight - kInLineSlack)
            push = newRight - oldRight;
    }
    if (push == 0 && inserted > 0 && x > limit + kInLineSlack)
        return false;
    // A tab's wide gap further on takes a push (the leaders of a contents line before its page
    // number): what stands after the gap stays at its place, in line with the numbers of the
    // lines around it. Without one, a push that would carry the line's end past the column's edge
    // lays the paragraph out again, unless its word spaces after the edit can take up what passes
    // the edge, each narrowed by its share of what it can give down to a narrow space (the room
    // after the new word counted at its whole width): a line that fills its measure (a justified
    // one) then still ends where it did.
    int32_t stop = oldLine.last_char + 1;  // the first character the push leaves, in the old text
    std::vector<float> narrowed;           // how much the word spaces after the edit narrow, summed up to each
    auto spaceAt = [&](int32_t c) {
        return before.chars[(size_t)c].char_code == -1 || before.chars[(size_t)c].unicode == 32;
    };
    // Whether a word begins at c, after a space.
    auto wordAt = [&](int32_t c) { return c > next && !spaceAt(c) && spaceAt(c - 1); };
    if (push > 0) {
        int32_t last = oldLine.last_char;
        while (last > next && spaceAt(last))
            --last;
        const VTQTextChar& end = before.chars[(size_t)last];
        const float right = end.origin.x + sheet->GetVTQTextCharWidth(end);
        const float em = run->style_index >= 0 && run->style_index < sheet->GetTextStyleCount()
                             ? sheet->GetTextStyle(run->style_index).font_size
                             : 0;
        std::optional<float> glyphEnd;
        for (int32_t c = next; c <= last && stop > oldLine.last_char; ++c) {
            const VTQTextChar& ch = before.chars[(size_t)c];
            if (spaceAt(c))
                continue;
            if (glyphEnd && ch.origin.x - *glyphEnd > std::max(kVTQEditTabGap * em, push + 0.3f * em))
                stop = c;
            glyphEnd = ch.origin.x + sheet->GetVTQTextCharWidth(ch);
        }
        if (stop > oldLine.last_char && right + push > std::max(right, columnRight())) {
            // The room after the new word and every word space after it up to the line's end.
            const float whole = std::max(newRight + room, x) - limit;
            std::vector<float> spaces = {limit + whole - newRight};
            glyphEnd.reset();
            for (int32_t c = next; c <= last; ++c) {
                const VTQTextChar& ch = before.chars[(size_t)c];
                if (spaceAt(c))
                    continue;
                if (glyphEnd && wordAt(c))
                    spaces.push_back(ch.origin.x - *glyphEnd);
                glyphEnd = ch.origin.x + sheet->GetVTQTextCharWidth(ch);
            }
            // The line fills its measure when it ends at the column's edge or where another
            // line of its paragraph before the last ends: it keeps its end. One that ends short
            // of the edge runs on to it.
            const float edge = columnRight();
            const float measure = oldLine.GetFrame().right;
            bool fills = edge - right <= kFillSlack;
            for (size_t i = 0; !fills && i + 1 < before.lines.size(); ++i)
                fills = i != l && std::fabs(before.lines[i].GetFrame().right - measure) < kMeasureSlack;
            const float least = em > 0 ? kNarrowestSpace * em : 0.5f * narrow;
            const float by = fills ? whole : right + whole - edge;
            float give = 0;
            for (float w : spaces)
                give += std::max(w - least, 0.0f);
            if (give <= 0 || by > give + kInLineSlack)
                return false;
            float sum = 0;
            for (float w : spaces)
                narrowed.push_back(sum += by * std::max(w - least, 0.0f) / give);
            push = whole;
        }
    }
    // How far the character at c of the old text moves: past each word space that narrows, by
    // less.
    std::vector<float> squeezed;  // from next on, while squeezing
    for (int32_t c = next, passed = 0; !narrowed.empty() && c < stop; ++c) {
        passed += wordAt(c);
        squeezed.push_back(push - narrowed[(size_t)std::min(passed, (int32_t)narrowed.size() - 1)]);
    }
    auto shiftAt = [&](int32_t c) {
        return c >= next && c - next < (int32_t)squeezed.size() ? squeezed[(size_t)(c - next)] : push;
    };
    // Drawn back, the spaces between the word and the next glyph go with the rest of the line.
    const int32_t from = push < 0 ? first + inserted : next + delta;
    for (int32_t c = from; push != 0 && c < stop + delta; ++c) {
        VTQTextChar& ch = section.chars[(size_t)c];
        const float dx = shiftAt(c - delta);
        ch.origin.x += dx;
        ch.char_box.left += dx;
        ch.char_box.right += dx;
    }
    // The lines stand as they were, their character ranges moved past the edit.
    std::vector<VTQPDFEditTextLine> lines = before.lines;
    auto moved = [&](int32_t& index) {
        if (index >= tail)
            index += delta;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        VTQPDFEditTextLine& line = lines[i];
        // The edited line holds the held character: it starts where it did, even when the
        // text goes into a gap at its head.
        if (i == l) {
            line.last_char += delta;
        } else {
            moved(line.first_char);
            moved(line.last_char);
        }
        for (VTQPDFEditTextRun& r : line.runs) {
            r.text_object = nullptr;
            if (i != l) {
                moved(r.first_char);
                moved(r.last_char);
                continue;
            }
            if (push != 0 && r.first_char >= (push < 0 ? tail : next) && r.first_char < stop)
                r.origin.x += shiftAt(r.first_char);
            if (r.first_char == run->first_char && r.last_char == run->last_char) {
                r.last_char = runLast + delta;
                if (emptied)
                    continue;
                // A run whose head the edit took away or filled again starts at its first
                // character as it now stands.
                if (first == r.first_char)
                    r.origin.x = section.chars[(size_t)r.first_char].origin.x;
                const VTQTextChar& end = section.chars[(size_t)r.last_char];
                r.width = end.origin.x + end.width - section.chars[(size_t)r.first_char].origin.x;
            } else if (r.first_char > run->last_char && r.last_char <= runLast) {
                r.last_char = r.first_char - 1;  // joined to the edited run
            } else {
                moved(r.first_char);
                moved(r.last_char);
            }
        }
    }
    if (emptied || runLast != run->last_char) {
        std::vector<VTQPDFEditTextRun>& runs = lines[l].runs;
        runs.erase(std::remove_if(runs.begin(), runs.end(),
                                  [](const VTQPDFEditTextRun& r) { return r.last_char < r.first_char; }),
                   runs.end());
    }
    if (standIns && !emptied)
        splitByStyle(section, lines[l], run->first_char);
    section.lines = std::move(lines);
    if (inserted == 0)
        m_deletedAt = {before, 0};
    return true;
}

void VTQPDFEditTextArea::splitByStyle(const VTQPDFEditTextSection& section, VTQPDFEditTextLine& line, int32_t firstChar)
{
    std::vector<VTQPDFEditTextRun>& runs = line.runs;
    const auto at = std::find_if(runs.begin(), runs.end(), [&](const VTQPDFEditTextRun& r) { return r.first_char == firstChar; });
    if (at == runs.end())
        return;
    const VTQPDFEditTextRun whole = *at;
    std::vector<VTQPDFEditTextRun> pieces;
    for (int32_t c = whole.first_char; c <= whole.last_char && c < (int32_t)section.chars.size();) {
        const int32_t style = section.chars[(size_t)c].style_index;
        int32_t end = c;
        while (end < whole.last_char && end + 1 < (int32_t)section.chars.size() &&
               section.chars[(size_t)end + 1].style_index == style)
            ++end;
        VTQPDFEditTextRun piece = whole;
        piece.first_char = c;
        piece.last_char = end;
        piece.style_index = style;
        // The pieces after the first are new text: each is drawn after the one before it.
        if (c != whole.first_char) {
            piece.origin.x = section.chars[(size_t)c].origin.x;
            piece.drawn = -1;
        }
        const VTQTextChar& last = section.chars[(size_t)end];
        piece.width = last.origin.x + last.width - piece.origin.x;
        pieces.push_back(piece);
        c = end + 1;
    }
    const auto place = runs.erase(at);
    runs.insert(place, pieces.begin(), pieces.end());
}

int32_t VTQPDFEditTextArea::heldChar(int32_t first, int32_t removed)
{
    // An insertion follows the character before it.
    return removed > 0 ? first : first - 1;
}

VTQPDFEditTextArea::InLineEdit VTQPDFEditTextArea::insertionEdit(const VTQPDFEditCharPlace& place,
                                                                  const std::u16string& text, int32_t& inserted)
{
    const InLineEdit& gap = m_deletedAt.before;
    if (gap.section >= 0 && gap.section == place.section_index && !text.empty() &&
        text.find_first_of(u"\r\n\t") == std::u16string::npos && charBefore(place) + 1 == gap.first + m_deletedAt.typed) {
        inserted = m_deletedAt.typed + countWithoutBreaks(text);
        return gap;
    }
    inserted = countWithoutBreaks(text);
    return inLineEdit({place, place}, text);
}

_VTQ_RECT VTQPDFEditTextArea::commandFrame()
{
    return m_block->GetRotation() != 0 ? m_block->GetFrame() : GetFrame();
}

int32_t VTQPDFEditTextArea::charBefore(const VTQPDFEditCharPlace& p) const
{
    if (p.char_index >= 0 || p.section_index < 0 || p.section_index >= m_block->CountSections())
        return p.char_index;
    const VTQPDFEditTextSection& section = *m_block->GetSeciont(p.section_index);
    int32_t n = 0;
    for (int32_t l = 0; l < p.line_index && l < (int32_t)section.lines.size(); ++l)
        n += section.lines[(size_t)l].last_char - section.lines[(size_t)l].first_char + 1;
    return n - 1;
}

int32_t VTQPDFEditTextArea::flatBefore(const VTQPDFEditCharPlace& p) const
{
    if (!m_block || p.section_index < 0)
        return -1;
    int32_t s = std::min(p.section_index, m_block->CountSections() - 1);
    if (s < 0)
        return -1;
    int32_t n = 0;
    for (int32_t i = 0; i < s; ++i)
        n += (int32_t)m_block->GetSeciont(i)->chars.size();
    if (p.section_index >= m_block->CountSections())
        return n + (int32_t)m_block->GetSeciont(s)->chars.size() - 1;
    return n + std::min(charBefore(p), (int32_t)m_block->GetSeciont(s)->chars.size() - 1);
}

std::vector<VTQTextChar> VTQPDFEditTextArea::collectChars(const VTQPDFEditCharRange& r) const
{
    std::vector<VTQTextChar> out;
    VTQPDFEditCharRange range(m_block->AdjustLineHeader(r.begin_pos, true), m_block->AdjustLineHeader(r.end_pos, true));
    for (int32_t s = std::max(range.begin_pos.section_index, 0);
         s <= range.end_pos.section_index && s < m_block->CountSections(); ++s) {
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(s);
        if (s > range.begin_pos.section_index) {
            VTQTextChar separator;
            separator.char_code = 0;
            separator.style_index = -1;
            separator.unicode = 10;
            out.push_back(separator);
        }
        int32_t from = s == range.begin_pos.section_index ? charBefore(range.begin_pos) + 1 : 0;
        int32_t to = s == range.end_pos.section_index ? charBefore(range.end_pos) : (int32_t)section.chars.size() - 1;
        for (int32_t c = std::max(from, 0); c <= to && c < (int32_t)section.chars.size(); ++c)
            out.push_back(section.chars[(size_t)c]);
    }
    return out;
}

std::shared_ptr<VTQPDFEditTextSnapshot> VTQPDFEditTextArea::TakeSnapshot(int32_t first) const
{
    auto snapshot = std::make_shared<VTQPDFEditTextSnapshot>();
    snapshot->first = std::max(first, 0);
    snapshot->frame = m_block->GetFrame();
    snapshot->content = m_block->GetContentRect();
    for (int32_t s = snapshot->first; s < m_block->CountSections(); ++s) {
        snapshot->sections.push_back(*m_block->GetSeciont(s));
        for (VTQPDFEditTextLine& line : snapshot->sections.back().lines)
            for (VTQPDFEditTextRun& run : line.runs)
                run.text_object = nullptr;
    }
    return snapshot;
}

VTQPDFEditCharItem VTQPDFEditTextArea::RestoreSnapshot(const VTQPDFEditTextSnapshot& snapshot, const VTQPDFEditMarkup& markup,
                                                       const VTQPDFEditCharPlace& caret)
{
    if (!m_block)
        return {};
    int position = takeOff({VTQPDFEditCharPlace(snapshot.first, 0, 0, -1), m_block->GetEndCharPlace()});
    m_deletedAt = {};
    m_block->ReplaceSectionsFrom(snapshot.first, snapshot.sections);
    for (int32_t s = snapshot.first; s < m_block->CountSections(); ++s)
        m_block->GetSeciont(s)->modified = true;
    m_block->SetContentRect(snapshot.content, true);
    m_block->SetFrame(snapshot.frame, false);
    VTQPDFEditPageObjectGenerator generator(m_page, m_data);
    generator.holder = m_holder;
    generator.CreateNewTextObject(*m_block, {VTQPDFEditCharPlace(snapshot.first, 0, 0, -1), m_block->GetEndCharPlace()}, position);
    if (m_callback) {
        VTQEditCallback::updateUI(m_callback, pageIndex());
        if (m_callback->PEC_FindTextCallback)
            m_callback->PEC_FindTextCallback(m_callback, pageIndex(), m_page);
    }
    RefreshMarkup(0, 0, caret, true, markup);
    return CharItemFromBlock(UpdateCharPlace(caret));
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertChar(const VTQPDFEditCharPlace& place, uint16_t unicode, int charset, bool recordIt)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    int position = takeOff({cur, cur});
    VTQPDFEditCharPlace next = m_block->InsertChar(
        cur, unicode, (uint8_t)charset, [this](const char* a, const char* b) { DoFontReplaceCallBack(a, b); });
    const bool inserted = next != cur;
    if (inserted && record(recordIt))
        m_undo->AddCommand(
            std::make_unique<VTQPDFEC_InsertChar>(this, cur, next, m_block->GetTextChar(next), commandFrame(), m_markup));
    rebuild(normalized(cur, next), position);
    m_block->UpdateCharPlace(next);
    VTQPDFEditCharItem result = CharItemFromBlock(next);
    if (inserted)
        RefreshMarkup(+1, 1, next, false, {});
    return result;
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertChar(const VTQPDFEditCharPlace& place, const VTQTextChar& ch,
                                                  const VTQPDFEditMarkup& markup, bool recordIt, bool restore)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    int position = takeOff({cur, cur});
    VTQPDFEditCharPlace next = m_block->InsertChar(cur, ch);
    if (record(recordIt))
        m_undo->AddCommand(std::make_unique<VTQPDFEC_InsertChar>(this, cur, next, ch, commandFrame(), m_markup));
    rebuild(normalized(cur, next), position);
    m_block->UpdateCharPlace(next);
    RefreshMarkup(+1, 1, next, restore, markup);
    return CharItemFromBlock(next);
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertText(const VTQPDFEditCharPlace& place, const char* utf8, int charset, bool recordIt)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditMarkup before = m_markup;
    const _VTQ_RECT frameBefore = GetFrame();
    const bool wasEmpty = m_block->IsEmpty();
    const size_t step = m_undo ? m_undo->GetPosition() : 0;
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    const bool lineBlock = m_block->IsLineBlock();
    const std::u16string text = VTQEditUtf::fromUtf8(utf8);
    // Undo puts the paragraphs back as they were laid out: an insertion the paragraph was laid
    // out anew for (one at the head of a wrapped line) is not taken back by a deletion that
    // leaves the rest of the line where the insertion moved it.
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt))
        snapshot = TakeSnapshot(cur.section_index);
    int position = takeOff({cur, cur});
    int32_t inserted = 0;
    const InLineEdit inLine = insertionEdit(cur, text, inserted);
    VTQPDFEditCharPlace start = isLineHead(cur) ? m_block->GetPrevCharPlace(cur) : cur;
    // The characters the text made: fewer than its letters where the face's ligatures took some in.
    int32_t held = 0;
    VTQPDFEditCharPlace next = m_block->InsertText(
        cur, text, (uint8_t)charset, [this](const char* a, const char* b) { DoFontReplaceCallBack(a, b); }, &held);
    inserted += held - countWithoutBreaks(text);
    // Text that fits before the next glyph of its line leaves the rest of the line in place.
    const bool inPlace = inLine.section >= 0 && placeInLine(inLine, inserted);
    if (inPlace && inLine.removed > 0)
        m_deletedAt = {inLine, inserted};
    rebuild(normalized(cur, next), position, lineBlock, false, !inPlace);
    m_block->UpdateCharPlace(next);
    // Both ends of the recorded range name their lines as the text now lies: a space typed at
    // the end of a word that had wrapped brings the word back up, and a start still on the line
    // below would order the range backwards and leave the command without its text.
    m_block->UpdateCharPlace(start);
    if (snapshot && next != cur && !fitsAboveFoot(frameBefore, wasEmpty))
        return RestoreSnapshot(*snapshot, before, cur);
    if (record(recordIt) && next != cur) {
        auto command = std::make_unique<VTQPDFEC_InsertText>(this, cur, normalized(start, next), before);
        command->SetChars(collectChars(normalized(start, next)));
        command->SetSnapshot(std::move(snapshot));
        m_undo->AddCommand(std::move(command));
        makeRoomBelow(frameBefore, step);
    }
    RefreshMarkup(+1, held, next, false, {});
    return CharItemFromBlock(next);
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertText(const VTQPDFEditCharPlace& place, const std::vector<VTQTextChar>& chars,
                                                  const VTQPDFEditMarkup& markup, bool, bool restore)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    int position = takeOff({cur, cur});
    std::u16string text;
    for (const VTQTextChar& c : chars)
        text.push_back(c.unicode == 9 ? u' ' : (char16_t)std::min<uint32_t>(c.unicode, 0xFFFF));
    int32_t inserted = 0;
    const InLineEdit inLine = insertionEdit(cur, text, inserted);
    VTQPDFEditCharPlace next = m_block->InsertText(cur, chars);
    int32_t count = (int32_t)std::count_if(chars.begin(), chars.end(),
                                           [](const VTQTextChar& c) { return c.unicode != 13 && c.unicode != 10; });
    const bool inPlace = inLine.section >= 0 && placeInLine(inLine, inserted);
    if (inPlace && inLine.removed > 0)
        m_deletedAt = {inLine, inserted};
    rebuild(normalized(cur, next), position, false, false, !inPlace);
    m_block->UpdateCharPlace(next);
    RefreshMarkup(+1, count, next, restore, markup);
    return CharItemFromBlock(next);
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertSection(const VTQPDFEditCharPlace& place, bool recordIt)
{
    return InsertSection(place, VTQPDFEditMarkup {}, recordIt);
}

VTQPDFEditCharItem VTQPDFEditTextArea::InsertSection(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup,
                                                     bool recordIt)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt))
        snapshot = TakeSnapshot(place.section_index);
    const _VTQ_RECT frameBefore = GetFrame();
    const bool wasEmpty = m_block->IsEmpty();
    const size_t step = m_undo ? m_undo->GetPosition() : 0;
    int position = takeOff(normalized(place, place));
    float before = GetSectionAfterLeading(place);
    VTQPDFEditCharPlace next = m_block->InsertSection(place);
    _VTQ_RECT frame = commandFrame();
    float after = GetSectionAfterLeading(place);
    rebuild(normalized(place, next), position);
    m_block->UpdateCharPlace(next);
    if (snapshot && !fitsAboveFoot(frameBefore, wasEmpty))
        return RestoreSnapshot(*snapshot, m_markup, place);
    if (record(recordIt)) {
        auto command = std::make_unique<VTQPDFEC_InsertSection>(this, place, next, frame, before, after, m_markup);
        command->SetSnapshot(std::move(snapshot));
        m_undo->AddCommand(std::move(command));
    }
    if (record(recordIt))
        makeRoomBelow(frameBefore, step);
    RefreshMarkup(0, 0, next, !markup.empty(), markup);
    return CharItemFromBlock(next);
}

VTQPDFEditCharItem VTQPDFEditTextArea::BackSpaceChar(const VTQPDFEditCharPlace& place, bool recordIt)
{
    return BackSpaceChar(place, VTQPDFEditMarkup {}, recordIt);
}

VTQPDFEditCharItem VTQPDFEditTextArea::BackSpaceChar(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup,
                                                     bool recordIt, bool inPlaceAllowed)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace prev = m_block->GetPrevCharPlace(place);
    if (prev.section_index == place.section_index && prev.line_index == place.line_index &&
        prev.run_index == place.run_index && prev.char_index == -1 && place.char_index == -1)
        return CharItemFromBlock(prev);
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    // Undo puts the paragraphs back as they were laid out: the deletion lays its paragraph out
    // anew, and the character put back into it would leave the editor's lines, not the page's.
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt))
        snapshot = TakeSnapshot(prev.section_index);
    int position = takeOff({cur, cur});
    VTQPDFEditCharPlace at = isLineHead(cur) ? prev : cur;
    // The last character of a line taken back leaves the line where it stood: laid out anew, the
    // paragraph's lines would be the editor's, not the page's.
    const InLineEdit inLine = inPlaceAllowed ? deletionEdit(at.section_index, charBefore(at)) : InLineEdit();
    const int32_t sections = m_block->CountSections();
    VTQPDFEditCharPlace next = m_block->BackSpaceChar(at);
    // A joined paragraph loses no character: the markup does not move.
    const bool joined = m_block->CountSections() < sections;
    if (next.section_index != cur.section_index) {
        int more = takeOff({next, next});
        if (more >= 0 && (position < 0 || more < position))
            position = more;
    }
    if (isLineHead(next))
        next = m_block->GetPrevCharPlace(next);
    if (record(recordIt))
    {
        auto command = std::make_unique<VTQPDFEC_BackSpaceChar>(this, at, next, m_markup);
        command->SetSnapshot(std::move(snapshot));
        m_undo->AddCommand(std::move(command));
    }
    const bool inPlace = !joined && inLine.section >= 0 && placeInLine(inLine, 0);
    rebuild({next, next}, position, false, false, !inPlace);
    m_block->UpdateCharPlace(next);
    RefreshMarkup(-1, joined ? 0 : 1, next, !markup.empty(), markup);
    return CharItemFromBlock(next);
}

VTQPDFEditCharItem VTQPDFEditTextArea::DeleteChar(const VTQPDFEditCharPlace& place, bool recordIt)
{
    return DeleteChar(place, VTQPDFEditMarkup {}, recordIt, false);
}

VTQPDFEditCharItem VTQPDFEditTextArea::DeleteChar(const VTQPDFEditCharPlace& place, const VTQPDFEditMarkup& markup,
                                                  bool recordIt, bool restore)
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace prev = m_block->GetPrevCharPlace(place);
    if (GetEndCharPlace().place == place)
        return CharItemFromBlock(place);
    VTQPDFEditCharPlace cur = UpdateCharPlace(place);
    VTQPDFEditCharPlace next = m_block->GetNextCharPlace(cur);
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt))
        snapshot = TakeSnapshot(cur.section_index);
    int position = takeOff(normalized(place, next));
    VTQPDFEditCharPlace at = isLineHead(next) ? next : cur;
    const InLineEdit inLine = deletionEdit(cur.section_index, charBefore(cur) + 1);
    const int32_t sections = m_block->CountSections();
    VTQPDFEditCharPlace after = m_block->DeleteChar(place);
    const bool joined = m_block->CountSections() < sections;
    if (after.section_index != place.section_index) {
        int more = takeOff({after, after});
        if (more >= 0 && (position < 0 || more < position))
            position = more;
    }
    if (isLineHead(place))
        at = prev;
    if (record(recordIt))
    {
        auto command = std::make_unique<VTQPDFEC_DeleteChar>(this, at, after, m_markup);
        command->SetSnapshot(std::move(snapshot));
        m_undo->AddCommand(std::move(command));
    }
    const bool inPlace = !joined && inLine.section >= 0 && placeInLine(inLine, 0);
    rebuild({after, after}, position, false, false, !inPlace);
    m_block->UpdateCharPlace(after);
    RefreshMarkup(-1, joined ? 0 : 1, after, restore, markup);
    return CharItemFromBlock(after);
}

VTQPDFEditCharItem VTQPDFEditTextArea::DeleteChars(const VTQPDFEditCharRange& range, bool recordIt)
{
    return DeleteChars(range, VTQPDFEditMarkup {}, recordIt, false);
}

VTQPDFEditCharRange VTQPDFEditTextArea::openedAfterCharBefore(const VTQPDFEditCharRange& asked)
{
    VTQPDFEditCharRange n = normalized(asked.begin_pos, asked.end_pos);
    // A range that opens at the head of a line (as find gives a word that starts one) begins
    // after the character before it instead: the head of a line is not a place the block's
    // deletion and insertion agree on, and its deletion took the lines above it with the word.
    if (isLineHead(n.begin_pos) && n.begin_pos.section_index < m_block->CountSections()) {
        const int32_t before = charBefore(n.begin_pos);
        if (before >= 0) {
            VTQPDFEditCharPlace after(n.begin_pos.section_index, 0, 0, before);
            m_block->GetSeciont(n.begin_pos.section_index)->UpdateCharPlace(after);
            n.begin_pos = after;
        }
    }
    return n;
}

VTQPDFEditCharItem VTQPDFEditTextArea::DeleteChars(const VTQPDFEditCharRange& asked, const VTQPDFEditMarkup& markup,
                                                   bool recordIt, bool restore)
{
    if (!m_block || m_block->CountSections() == 0 || asked.isEmpty())
        return CharItemFromBlock(asked.begin_pos);
    const VTQPDFEditCharRange range = openedAfterCharBefore(asked);
    VTQPDFEditCharPlace prev = m_block->GetPrevCharPlace(range.begin_pos);
    const int32_t b = flatBefore(range.begin_pos), e = flatBefore(range.end_pos);
    // Undo puts the paragraphs back as they were laid out: text put in again is laid out anew,
    // which joins lines the page set apart (a code line under a sentence in one block) and takes
    // their indents.
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt))
        snapshot = TakeSnapshot(range.begin_pos.section_index);
    int position = takeOff(range);
    const InLineEdit inLine = inLineEdit(normalized(range.begin_pos, range.end_pos), u"");
    std::vector<VTQTextChar> chars;
    if (record(recordIt))
        chars = collectChars(range);
    VTQPDFEditCharRange left = m_block->DeleteChars(range);
    if (isLineHead(left.begin_pos))
        left.begin_pos = prev;
    if (record(recordIt)) {
        auto command = std::make_unique<VTQPDFEC_DeleteChars>(this, left.begin_pos, range, restore ? GetFrame() : commandFrame(),
                                                              m_markup, std::move(chars));
        command->SetSnapshot(std::move(snapshot));
        m_undo->AddCommand(std::move(command));
    }
    // What stands after the deleted characters stays where it was.
    const bool inPlace = inLine.section >= 0 && placeInLine(inLine, 0);
    rebuild(left, position, false, false, !inPlace);
    VTQPDFEditCharPlace p = left.begin_pos;
    m_block->UpdateCharPlace(p);
    // Text typed where the deleted text stood takes its style, not that of the character before
    // the gap (a footnote mark's, or a space after one).
    if (const VTQPDFEditTextSheet* sheet = m_data ? m_data->GetSheet() : nullptr;
        sheet && inLine.section >= 0 && inLine.removed > 0 && inLine.first < (int32_t)inLine.chars.size()) {
        const int32_t style = inLine.chars[(size_t)inLine.first].style_index;
        if (style >= 0 && style < sheet->GetTextStyleCount()) {
            m_block->SetCurPlace(p);
            m_block->SetCurTextStyle(sheet->GetTextStyle(style), "");
        }
    }
    RefreshMarkup(-1, e - b, p, restore, markup);
    return CharItemFromBlock(p);
}

VTQPDFEditReplacement VTQPDFEditTextArea::ReplaceText(const VTQPDFEditCharRange& range, const char* utf8, int charset,
                                                      bool recordIt)
{
    return ReplaceText(range, utf8, VTQPDFEditMarkup {}, charset, recordIt);
}

VTQPDFEditReplacement VTQPDFEditTextArea::ReplaceText(const VTQPDFEditCharRange& asked, const char* utf8,
                                                      const VTQPDFEditMarkup& markup, int charset, bool recordIt)
{
    if (!m_block || !m_page || !m_page->IsValid() || m_block->CountSections() == 0)
        return {normalized(asked.begin_pos, asked.end_pos), false};
    VTQPDFEditCharRange n = openedAfterCharBefore(asked);
    const VTQPDFEditCharRange range = n;
    const _VTQ_RECT frameBefore = GetFrame();
    const size_t step = m_undo ? m_undo->GetPosition() : 0;
    VTQPDFEditCharPlace prev = m_block->GetPrevCharPlace(range.begin_pos);
    const int32_t b = flatBefore(n.begin_pos), e = flatBefore(n.end_pos);
    const std::u16string text = VTQEditUtf::fromUtf8(utf8);
    std::shared_ptr<VTQPDFEditTextSnapshot> snapshot;
    if (record(recordIt) && (n.begin_pos.section_index != n.end_pos.section_index ||
                             text.find_first_of(u"\r\n") != std::u16string::npos))
        snapshot = TakeSnapshot(n.begin_pos.section_index);
    int position = takeOff(range);
    const InLineEdit inLine = inLineEdit(n, text);
    // Undo puts the paragraph back as it was laid out, whether the word fits or not.
    if (record(recordIt) && !snapshot && inLine.section >= 0)
        snapshot = TakeSnapshot(n.begin_pos.section_index);
    // What a replacement the page has no room for is put back from.
    const std::shared_ptr<VTQPDFEditTextSnapshot> unmade =
        record(recordIt) ? (snapshot ? snapshot : TakeSnapshot(n.begin_pos.section_index)) : nullptr;
    _VTQ_RECT frame = GetFrame();
    const bool lineBlock = m_block->IsLineBlock();
    const bool keepStyle = asked.begin_pos == m_block->GetCurPlace();
    const VTQPDFEditCharPlace keptPlace = m_block->GetCurPlace();
    const VTQPDFEditTextStyle keptStyle = m_block->GetCurTextStyle();
    const std::string keptFont = m_block->GetCurFontName();
    std::vector<VTQTextChar> chars;
    if (record(recordIt))
        chars = collectChars(range);
    VTQPDFEditMarkup before = m_markup;
    VTQPDFEditCharRange left = range.isEmpty() ? range : m_block->DeleteChars(range);
    if (isLineHead(left.begin_pos))
        left.begin_pos = prev;
    if (keepStyle) {
        m_block->SetCurPlace(keptPlace);
        m_block->SetCurTextStyle(keptStyle, keptFont.empty() ? nullptr : keptFont.c_str());
    } else if (const VTQPDFEditTextSheet* sheet = m_data ? m_data->GetSheet() : nullptr;
               sheet && inLine.section >= 0 && inLine.removed > 0 && inLine.first < (int32_t)inLine.chars.size()) {
        // The new text takes the style of the text it replaces, also where that opens a line
        // whose style is not the one the line above ends in (a justified line's own spacing).
        const int32_t style = inLine.chars[(size_t)inLine.first].style_index;
        if (style >= 0 && style < sheet->GetTextStyleCount()) {
            m_block->SetCurPlace(left.begin_pos);
            m_block->SetCurTextStyle(sheet->GetTextStyle(style), "");
        }
    }
    int32_t held = 0;
    VTQPDFEditCharPlace next = m_block->InsertText(
        left.begin_pos, text, (uint8_t)charset, [this](const char* a, const char* b) { DoFontReplaceCallBack(a, b); }, &held);
    if (!markup.empty())
        frame = commandFrame();
    std::unique_ptr<VTQPDFEC_ReplaceText> command;
    if (record(recordIt)) {
        command = std::make_unique<VTQPDFEC_ReplaceText>(this, normalized(left.begin_pos, next), utf8 ? utf8 : "", frame,
                                                         range, before, std::move(chars));
        command->SetSnapshot(std::move(snapshot));
    }
    // A word that fits where the old one stood leaves its paragraph as it was laid out.
    const bool inPlace = inLine.section >= 0 && placeInLine(inLine, held);
    rebuild(normalized(left.begin_pos, next), position, lineBlock, false, !inPlace);
    m_block->UpdateCharPlace(next);
    if (command && !fitsAboveFoot(frameBefore, false)) {
        RestoreSnapshot(*unmade, before, keptPlace);
        m_block->SetCurPlace(keptPlace);
        m_block->SetCurTextStyle(keptStyle, keptFont.empty() ? nullptr : keptFont.c_str());
        return {RefreshRange(n), false};
    }
    if (command) {
        m_undo->AddCommand(std::move(command));
        makeRoomBelow(frameBefore, step);
    }
    if (!markup.empty()) {
        RefreshMarkup(0, 0, next, true, markup);
    } else {
        // The markup after the replaced text follows it: out go the old characters, in the new.
        VTQPDFEditCharPlace at = left.begin_pos;
        m_block->UpdateCharPlace(at);
        RefreshMarkup(-1, e - b, at, false, {});
        RefreshMarkup(+1, held, next, false, {});
    }
    return {RefreshRange({n.begin_pos, next}), true};
}

void VTQPDFEditTextArea::RefreshText()
{
    if (!m_block)
        return;
    VTQPDFEditCharRange whole = normalized(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace());
    int position = takeOff(whole);
    for (int32_t s = 0; s < m_block->CountSections(); ++s)
        m_block->GetSeciont(s)->modified = true;
    rebuild(whole, position);
}

VTQPDFEditCharRange VTQPDFEditTextArea::RefreshRange(const VTQPDFEditCharRange& range) const
{
    VTQPDFEditCharRange result = range;
    if (!m_block)
        return result;
    const bool forward = looseKey(range.begin_pos) <= looseKey(range.end_pos);
    for (VTQPDFEditCharPlace* end : {&result.begin_pos, &result.end_pos}) {
        if (end->section_index < 0 || end->section_index >= m_block->CountSections())
            continue;
        const VTQPDFEditTextSection& section = *m_block->GetSeciont(end->section_index);
        section.UpdateCharPlace(*end);
        VTQPDFEditCharPlace sectionEnd = section.GetEndCharPlace();
        if (looseKey(*end) >= looseKey(sectionEnd))
            *end = sectionEnd;
    }
    const bool after = looseKey(result.begin_pos) > looseKey(result.end_pos);
    if (range.begin_pos.char_index == -1) {
        if (after && forward)
            result.begin_pos = m_block->GetPrevCharPlace(result.end_pos);
        else if (!after && !forward)
            result.begin_pos = m_block->GetNextCharPlace(result.end_pos);
    }
    if (range.end_pos.char_index == -1) {
        const bool afterNow = looseKey(result.begin_pos) > looseKey(result.end_pos);
        if (afterNow && forward)
            result.end_pos = m_block->GetNextCharPlace(result.end_pos);
        else if (!afterNow && !forward)
            result.end_pos = m_block->GetPrevCharPlace(result.end_pos);
    }
    return result;
}

float VTQPDFEditTextArea::GetSectionAfterLeading(const VTQPDFEditCharPlace& place) const
{
    if (!m_block || place.section_index < 0 || place.section_index >= m_block->CountSections())
        return 0;
    return m_block->GetSeciont(place.section_index)->after_leading;
}

void VTQPDFEditTextArea::DoFontReplaceCallBack(const char* oldFontName, const char* newFontName)
{
    if (m_callback && m_callback->PEC_OnReplaceFont)
        m_callback->PEC_OnReplaceFont(m_callback, oldFontName, newFontName);
}

void VTQPDFEditTextArea::AddUndoCommand(std::unique_ptr<VTQPDFEditCommand> command)
{
    if (m_undo)
        m_undo->AddCommand(std::move(command));
}

void VTQPDFEditTextArea::UpdateRange(int32_t& b, int32_t& e, int32_t direction, int32_t count, int32_t at)
{
    if (b == -1 && e == -1)
        return;
    if (direction == 1) {
        if (at - count < b) {
            b += count;
            e += count;
        } else if (at - count <= e) {
            e += count;
        }
    } else if (direction == -1) {
        if (at + 1 > e)
            return;
        if (at + 1 >= b && e - b >= count) {
            e = std::max(e - count, at);
        } else if (at + count + 1 < b) {
            b -= count;
            e -= count;
        } else if (at + count + 1 > e) {
            b = e = -1;
        } else {
            b = at + 1;
            e -= count;
        }
    }
}

void VTQPDFEditTextArea::InsertTextTo(const std::vector<int>& positions, bool reversed)
{
    if (!m_page || !m_page->IsValid() || !m_block || m_block->CountSections() == 0)
        return;
    std::vector<VTQTextObject*> objects = textObjects();
    if (positions.empty())
        return;
    if (reversed)
        std::reverse(objects.begin(), objects.end());
    for (size_t i = 0; i < objects.size() && i < positions.size(); ++i)
        moveObjectTo(objects[i], positions[i]);
    ResetEditPageBitmap();
}

bool VTQPDFEditTextArea::RefreshMarkup(int32_t direction, int32_t count, VTQPDFEditCharPlace place, bool restore,
                                       VTQPDFEditMarkup markup)
{
    const int32_t at = flatBefore(place);
    const bool changed = !m_markup.underlines.empty() || !m_markup.strikethroughs.empty();
    VTQPDFEditMarkup copy = restore ? std::move(markup) : m_markup;
    if (!restore) {
        auto shift = [&](auto& list) {
            for (auto& element : list)
                if (element.index_pairs.size() >= 2)
                    UpdateRange(element.index_pairs[0], element.index_pairs[1], direction, count, at);
        };
        shift(copy.underlines);
        shift(copy.strikethroughs);
        shift(copy.text_markups);
        shift(copy.redactions);
    }
    // The lines are drawn again for the moved numbers, with fresh path areas.
    removeLineAreas(m_markup.underlines);
    removeLineAreas(m_markup.strikethroughs);
    m_markup.underlines.clear();
    m_markup.strikethroughs.clear();
    redrawLines(copy.underlines, 1);
    redrawLines(copy.strikethroughs, 2);
    if (!copy.text_markups.empty()) {
        m_markup.text_markups = copy.text_markups;
        for (const auto& record : m_markup.text_markups)
            UpdateAnnotMarkup(record, false);
    }
    if (!copy.redactions.empty()) {
        m_markup.redactions = copy.redactions;
        for (const auto& record : m_markup.redactions)
            UpdateAnnotMarkup(record, false);
    }
    if ((changed || !copy.empty()) && m_callback && m_callback->PEC_UpdateMarkUpCallback)
        m_callback->PEC_UpdateMarkUpCallback(m_callback, pageIndex());
    return true;
}

bool VTQPDFEditTextArea::RefreshMarkup(VTQPDFEditMarkup markup)
{
    const bool changed = !m_markup.underlines.empty() || !m_markup.strikethroughs.empty();
    removeLineAreas(m_markup.underlines);
    removeLineAreas(m_markup.strikethroughs);
    m_markup.underlines.clear();
    for (const _VTQPDFEditPathline& line : markup.underlines)
        AddUnderline(line.char_range, true, false);
    m_markup.strikethroughs.clear();
    for (const _VTQPDFEditPathline& line : markup.strikethroughs)
        AddStrikethrough(line.char_range, true, false);
    if (changed && m_callback && m_callback->PEC_UpdateMarkUpCallback)
        m_callback->PEC_UpdateMarkUpCallback(m_callback, pageIndex());
    return true;
}

void VTQPDFEditTextArea::refreshMarkupInPlace()
{
    RefreshMarkup(0, 0, VTQPDFEditCharPlace::none(), false, {});
}

bool VTQPDFEditTextArea::UpdateAnnotMarkup(const _VTQPDFEditAnnotMarkup& record, bool leaveOut)
{
    if (!m_page)
        return true;
    VTQPDFAnnotation annotation(m_page, record.annot_index);
    if (!annotation.IsValid())
        return true;
    const int32_t type = annotation.GetType();
    if (!m_editPage)
        return false;
    std::vector<_VTQ_RECT> rects;
    GetPageAnnotRect(rects, type, record.annot_index, leaveOut);
    std::vector<_VTQ_POINT> points;
    _VTQ_RECT bounds {0, 0, 0, 0};
    GetRectPointFromRects(points, rects, bounds);
    annotation.SetRect(bounds);
    annotation.SetQuadPoints(points);
    annotation.UpdateAp(0);
    return true;
}

bool VTQPDFEditTextArea::GetTextAnnotRect(std::vector<_VTQ_RECT>& rects, int32_t type, int32_t annotIndex)
{
    if (type >= VTQ_ANNOTATION_HIGHLIGHT && type <= VTQ_ANNOTATION_STRIKEOUT)
        GetRectFromAnnotRange(rects, this, m_markup.text_markups, annotIndex);
    else if (type == VTQ_ANNOTATION_REDACT)
        GetRectFromAnnotRange(rects, this, m_markup.redactions, annotIndex);
    return true;
}

bool VTQPDFEditTextArea::GetPageAnnotRect(std::vector<_VTQ_RECT>& rects, int32_t type, int32_t annotIndex, bool leaveOut)
{
    if (!m_editPage)
        return false;
    for (int i = 0; i < m_editPage->EditAreaCount(); ++i) {
        VTQPDFEditArea* area = m_editPage->GetEditArea(i);
        if (!area || !area->IsTextArea() || (leaveOut && area == this))
            continue;
        area->AsTextArea()->GetTextAnnotRect(rects, type, annotIndex);
    }
    return true;
}

void GetRectFromAnnotRange(std::vector<_VTQ_RECT>& rects, VTQPDFEditTextArea* area,
                           const std::vector<_VTQPDFEditAnnotMarkup>& records, int32_t annotIndex)
{
    VTQPDFEditTextBlock* block = area ? area->GetTextBlock() : nullptr;
    if (!block)
        return;
    for (const _VTQPDFEditAnnotMarkup& record : records) {
        if (record.annot_index != annotIndex || record.index_pairs.size() < 2)
            continue;
        int32_t first = record.index_pairs[0], last = record.index_pairs[1];
        if (first < 0 || last < first)
            continue;
        VTQPDFEditCharPlace a = area->CharPlaceFromIndex(first - 1);
        if (first == 0)
            a = {0, 0, 0, -1};
        VTQPDFEditCharPlace b = last + 1 >= area->GetTotalCharSize() ? block->GetEndCharPlace() : area->CharPlaceFromIndex(last);
        // A range that starts after the last character of a paragraph starts with the next one.
        if (a.section_index >= 0 && a.section_index + 1 < block->CountSections() && a.section_index < b.section_index &&
            a == block->GetSeciont(a.section_index)->GetEndCharPlace())
            a = {a.section_index + 1, 0, 0, -1};
        VTQPDFEditCharRange range = area->RefreshRange(normalized(a, b));
        for (const VTQEditQuad& quad : area->GetLineFramesForRange(range)) {
            _VTQ_RECT r {quad[0].x, quad[0].y, quad[0].x, quad[0].y};
            for (const _VTQ_POINT& p : quad) {
                r.left = std::min(r.left, p.x), r.right = std::max(r.right, p.x);
                r.bottom = std::min(r.bottom, p.y), r.top = std::max(r.top, p.y);
            }
            // A line end where the range only starts covers nothing.
            if (r.right - r.left > 0.001f)
                rects.push_back(r);
        }
    }
}

bool GetRectPointFromRects(std::vector<_VTQ_POINT>& points, const std::vector<_VTQ_RECT>& rects, _VTQ_RECT& bounds)
{
    if (rects.empty())
        return false;
    bounds = rects.front();
    for (const _VTQ_RECT& r : rects) {
        points.push_back({r.left, r.top});
        points.push_back({r.right, r.top});
        points.push_back({r.left, r.bottom});
        points.push_back({r.right, r.bottom});
        bounds.left = std::min(bounds.left, r.left), bounds.bottom = std::min(bounds.bottom, r.bottom);
        bounds.right = std::max(bounds.right, r.right), bounds.top = std::max(bounds.top, r.top);
    }
    return true;
}
