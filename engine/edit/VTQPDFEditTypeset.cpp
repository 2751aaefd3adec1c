/*
 * Breaks a section's characters into lines and gives each character, run and line its place, and
 * finds the first word of an analysed line. Typeset runs SplitLines and then OutputLines, in that
 * order: the first fills the section's lines and leaves the widest width in result.right, or the
 * height of an empty section in m_emptyHeight, and the second reads these, positions everything
 * downward from the origin and replaces result with the bounding box. FirstWordInLine works on the
 * page's characters instead, with FindObjectStretches translating a line's text objects into page
 * indexes.
 */
#include "edit/VTQPDFEditTypeset.h"

#include "edit/VTQAnalyserTextPage.h"
#include "edit/VTQPDFEditAnalyser.h"
#include "edit/VTQPDFEditCharClass.h"
#include "edit/VTQPDFEditTextLine.h"
#include "edit/VTQPDFEditTextSection.h"
#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the height of a line made only of scripted characters back into that of full-size text.
constexpr float kScriptLineRatio = 0.66f;

uint16_t firstUnit(uint32_t u)
{
    // The character classes take 16-bit units, so a code point above 0xFFFF is represented by its
    // high surrogate: 0x1F600 gives 0xD83D.
    return u > 0xFFFF ? (uint16_t)(0xD800 + ((u - 0x10000) >> 10)) : (uint16_t)u;
}

// Whether a word ends between cur and next.
bool wordEnds(uint16_t cur, uint16_t next)
{
    return VTQPDFEditCharClass::IsOpenPunctuation(next) || VTQPDFEditCharClass::NeedDivision(cur, next, true);
}

// The advance of a page character: its font's width for its code, else its box.
float charWidth(const VTQAnalyserCharInfo& ch)
{
    if (ch.textObject && ch.charCode != VTQAnalyserCharInfo::kNoCode)
        for (const VTQTextGlyph& glyph : ch.textObject->chars)
            if (glyph.code == ch.charCode)
                return VTQAnalyserText::Advance(*ch.textObject, glyph);
    return ch.charBox.x1 - ch.charBox.x0;
}

// The space the analysis puts between two lines of a paragraph whose words would otherwise run
// together: not written, and only as wide as a space inside a line.
bool isJoiningSpace(const VTQTextChar& ch)
{
    return ch.char_code == -1 && ch.unicode == 32;
}

}  // namespace

// Answers the word's first and last index and its width cut to a whole number, or an untouched
// FirstWord when there is no line or page, the line is empty or its indexes lie beyond the page. A
// caller with several lines can pass the stretches once found, which saves a scan of the page for
// each line.
VTQPDFEditTypeset::FirstWord VTQPDFEditTypeset::FirstWordInLine(const VTQPDFEditTextLine* line,
                                                              VTQAnalyserTextPage* textPage,
                                                              const ObjectStretches* stretches)
{
    FirstWord word;
    if (!line || !textPage)
        return word;
    const int32_t count = textPage->CountChars();
    if (count <= 0 || line->last_char == line->first_char - 1 || line->first_char >= count || line->last_char >= count)
        return word;
    int32_t start = line->first_char, end = line->last_char;
    if (line->first_char == 0 && !line->runs.empty()) {
        // The analysis counts characters within their objects: find the line's objects on the page.
        ObjectStretches found;
        // The map is declared outside this branch because the pointer is used for the lookups
        // after it.
        if (!stretches)
            stretches = &(found = FindObjectStretches(textPage));
        auto head = stretches->find(line->runs.front().text_object);
        start = head != stretches->end() ? head->second.first : 0;
        auto tail = stretches->find(line->runs.back().text_object);
        // The stretch's end is one past its last character.
        if (tail != stretches->end())
            end = tail->second.second - 1;
    }
    float width = 0;
    // Stops one short of the page's last character, since the body reads the character after k.
    for (int32_t k = std::max(start, 0); k <= end && k < count - 1; ++k) {
        const VTQAnalyserCharInfo cur = textPage->GetCharInfo((size_t)k);
        // The last character of the line is compared with itself, so that the following line has
        // no say in where this word ends.
        const uint32_t next = k == end ? cur.unicode : textPage->GetCharInfo((size_t)k + 1).unicode;
        if (wordEnds(firstUnit(cur.unicode), firstUnit(next))) {
            // The character at the break is left out of the word and its width, so a break at the
            // very first one would leave nothing: that character is then the word.
            if (k == start)
                return {start, start, std::trunc(charWidth(cur))};
            return {start, k - 1, std::trunc(width)};
        }
        width += charWidth(cur);
        // A first object that holds the first word alone (TeX sets every word of a line apart)
        // ends it where the page's text goes on with a space.
        if (k == end && k > start && VTQPDFEditCharClass::IsSpace(firstUnit(textPage->GetCharInfo((size_t)k + 1).unicode)))
            return {start, k, std::trunc(width)};
    }
    // No break was found: the whole line is the word. Only a line of a single character goes on,
    // to look for a break among the items of its text objects.
    word.first = line->first_char;
    word.last = line->last_char;
    word.width = std::trunc(line->width);
    if (line->first_char != line->last_char)
        return word;
    for (const VTQPDFEditTextRun& run : line->runs) {
        const VTQTextObject* object = run.text_object;
        if (!object)
            continue;
        const auto items = VTQAnalyserText::Items(*object);
        const int32_t n = (int32_t)items.size();
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t cur = GetUnicode(object, i);
            // As above, the last item has no follower and is compared with itself.
            const uint32_t next = i + 1 < n ? GetUnicode(object, i + 1) : cur;
            if (!VTQPDFEditCharClass::IsOpenPunctuation((uint16_t)cur) && !VTQPDFEditCharClass::NeedDivision((uint16_t)cur, (uint16_t)next, true))
                continue;
            float w = run.width;
            if (i + 1 < n) {
                // Where the item after it starts: the next character's origin.
                const VTQTextGlyph* after = nullptr;
                // Items without a glyph carry no origin and are passed over. If no glyph follows,
                // the run's width stands.
                for (int32_t j = i + 1; j < n && !after; ++j)
                    after = items[(size_t)j].glyph;
                if (after)
                    w = after->origin.x - object->position().x;
            }
            word.width = std::trunc(w);
            return word;
        }
    }
    return word;
}

// Maps each text object to the first unbroken stretch of its characters, as first index and one
// past the last. For characters of objects A A B A the result is A: 0 to 2 and B: 2 to 3.
VTQPDFEditTypeset::ObjectStretches VTQPDFEditTypeset::FindObjectStretches(VTQAnalyserTextPage* textPage)
{
    ObjectStretches stretches;
    const int32_t count = textPage ? textPage->CountChars() : 0;
    const VTQTextObject* current = nullptr;
    bool open = false;  // the current object's first stretch goes on
    for (int32_t i = 0; i < count; ++i) {
        const VTQTextObject* object = textPage->GetCharInfo((size_t)i).textObject;
        if (object != current) {
            if (open)
                stretches[current].second = i;
            current = object;
            // The end starts as the character count, which is right for an object that runs to the
            // end of the page. emplace refuses an object seen before, so a later stretch of it
            // leaves the first one unchanged.
            open = object && stretches.emplace(object, std::make_pair(i, count)).second;
        }
    }
    return stretches;
}

// No object or no font reads as a space; an item out of range or without a glyph reads as 0.
uint32_t VTQPDFEditTypeset::GetUnicode(const VTQTextObject* object, int32_t item)
{
    if (!object || !object->font)
        return 32;
    const auto items = VTQAnalyserText::Items(*object);
    if (item < 0 || item >= (int32_t)items.size() || !items[(size_t)item].glyph)
        return 0;
    return firstUnit(VTQAnalyserText::UnicodeOf(*items[(size_t)item].glyph));
}

bool VTQPDFEditTypeset::Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

_VTQ_RECT VTQPDFEditTypeset::Typeset()
{
    // The lines must exist before they can be placed, and OutputLines takes the widest width from
    // the result left here.
    SplitLines(true);
    OutputLines();
    if (section)
        section->modified = true;
    return result;
}

// With measure false the section's lines stay as they are and only the widest width is worked out.
void VTQPDFEditTypeset::SplitLines(bool measure)
{
    using namespace VTQPDFEditCharClass;
    if (!section)
        return;
    VTQPDFEditTextSection& sec = *section;
    // Collected before the lines are cleared: the places where lines began count as word starts
    // below, so the text can break there again.
    std::vector<int32_t> previousStarts;
    for (const VTQPDFEditTextLine& line : sec.lines)
        previousStarts.push_back(line.first_char);
    if (measure)
        sec.lines.clear();
    const std::vector<VTQTextChar>& chars = sec.chars;
    const int32_t n = (int32_t)chars.size();
    // With no characters there is no line to measure, so the height comes from the style kept in
    // first_style. OutputLines needs it in m_emptyHeight.
    if (n == 0) {
        float a = provider ? provider->GetLineAscent(sec.first_style) : 0;
        float d = provider ? provider->GetLineDescent(sec.first_style) : 0;
        m_emptyHeight = a - d;
        result = {0, 0, 0, a - d};
        return;
    }
    // A growing section runs to its column, or to the page margin where it has none; a fixed one
    // to the farther of its two right edges. A limit of 0 or below means that lines are not
    // broken.
    const float limit = grow ? (columnRight > 0 ? columnRight : pageRight - pageMargin) : std::max({0.0f, rightEdge, columnRight});

    // head is the line's first character, count the characters accepted on it, and wordStarts the
    // places after its first character where it may break.
    int32_t head = 0, count = 0, wordStarts = 0;
    float lineWidth = 0, lineAscent = 0, lineDescent = 0, widest = 0, pendingGap = 0;
    struct Backup {
        float ascent = 0, descent = 0, width = 0;
        int32_t index = 0;
    } backup;
    bool opened = false, firstLine = true;

    bool firstAdded = true;
    auto addLine = [&](int32_t first, int32_t last, float ascent, float descent, float width) {
        widest = std::max(widest, width + (firstAdded ? 0.0f : sec.hanging));
        firstAdded = false;
        if (!measure)
            return;
        VTQPDFEditTextLine line;
        line.first_char = first;
        line.last_char = last;
        line.ascent = ascent;
        line.descent = descent;
        line.width = width;
        line.rotation = sec.rotation;
        line.matrix = sec.direction;
        line.place = VTQPDFEditCharPlace::none();
        sec.lines.push_back(line);
    };

    for (int32_t i = 0; i < n;) {
        const VTQTextChar& ch = chars[(size_t)i];
        uint16_t cur = (uint16_t)ch.unicode;
        uint16_t prev = (uint16_t)chars[(size_t)(i > 0 ? i - 1 : i)].unicode;
        float ascent = ch.ascent, descent = ch.descent;
        // The provider's values can only enlarge the character's extent; a NaN is ignored.
        if (measure && provider) {
            float a = provider->GetCharAscent(ch), d = provider->GetCharDescent(ch);
            if (!std::isnan(a))
                ascent = std::max(ascent, a);
            if (!std::isnan(d))
                descent = std::min(descent, d);
        }
        float advance = ch.width + ch.char_space + ch.word_space;
        // The space that joined two lines counts only once a character follows it on the line:
        // at the end of a line it takes no room.
        const float gap = isJoiningSpace(ch) ? advance : 0.0f;
        // The joining space adds nothing itself and hands its advance to the next character. With
        // a space of 3 and a character of 5, that character asks for 8; if it does not fit, the
        // space is dropped at the break.
        if (isJoiningSpace(ch))
            advance = 0;
        else
            advance += pendingGap;

        bool wordStart = false;
        if (!opened) {
            if (IsOpenPunctuation(cur)) {
                opened = true;
                wordStart = true;
            } else {
                wordStart = NeedDivision(prev, cur, true);
            }
        } else {
            // After an opening mark no word starts until a character that is neither a space nor
            // another opening mark has passed, so a bracket stays with the text it opens.
            opened = IsSpace(cur) || IsOpenPunctuation(cur);
        }
        if (lineWidth != 0 && !previousStarts.empty() && Contains(previousStarts, i))
            wordStart = true;
        if (wordStart) {
            // A word start at the line's head is not counted, because breaking there would give an
            // empty line.
            if (count > 0)
                ++wordStarts;
            // The line as it stands before this character, should it have to end here.
            backup = {lineAscent, lineDescent, lineWidth, i};
        }
        float withAscent = std::max(lineAscent, ascent), withDescent = std::min(lineDescent, descent);

        bool fits = true;
        if (limit > 0) {
            float indent = firstLine ? sec.indentation : sec.hanging;
            // With the origin at 50, 440 already set, an advance of 12 and no indent, the end is
            // at 502: too far for a limit of 500 unless the character's own spacing is at least 2.
            fits = originX + lineWidth + advance + indent <= limit + ch.character_spacing;
        }
        if (fits) {
            lineAscent = withAscent;
            lineDescent = withDescent;
            ++count;
            lineWidth += advance;
            pendingGap = gap;
            ++i;
            continue;
        }
        int32_t next;
        // Goes back to the last word start, and the characters from there on are measured again on
        // the new line. Whichever branch is taken, next lies beyond head, so the loop advances.
        if (wordStarts > 0) {
            addLine(head, backup.index - 1, backup.ascent, backup.descent, backup.width);
            next = backup.index;
        } else if (count == 0) {
            // A character wider than the limit still gets a line of its own.
            addLine(head, i, withAscent, withDescent, advance);
            next = i + 1;
        } else {
            // One word fills the whole line: it is cut before the character that did not fit.
            addLine(head, i - 1, lineAscent, lineDescent, lineWidth);
            next = i;
        }
        head = next;
        i = next;
        lineWidth = lineAscent = lineDescent = 0;
        pendingGap = 0;
        count = wordStarts = 0;
        firstLine = false;
        opened = false;
    }
    // count is 0 here when the last character was too wide and already has its own line.
    if (count > 0)
        addLine(head, n - 1, lineAscent, lineDescent, lineWidth);
    result = {0, 0, widest, 0};
    if (!measure)
        return;
    for (VTQPDFEditTextLine& line : sec.lines) {
        bool allScripted = true;
        for (int32_t c = line.first_char; c <= line.last_char; ++c)
            if (chars[(size_t)c].script == 0)
                allScripted = false;
        // With nothing but scripted characters the line would be as low as their reduced size; an
        // ascent of 6.6 becomes 10 again.
        if (line.last_char < line.first_char || allScripted) {
            line.ascent /= kScriptLineRatio;
            line.descent /= kScriptLineRatio;
        }
    }
}

void VTQPDFEditTypeset::OutputLines()
{
    if (!section)
        return;
    VTQPDFEditTextSection& sec = *section;
    std::vector<VTQTextChar>& chars = sec.chars;
    const _VTQ_POINT pivot{pivotX, pivotY};
    // Read now, as the result is overwritten with the box at the end.
    const float widest = result.right;
    // The depth below originY: down to the baseline while a line is being placed, down to its
    // bottom afterwards.
    float D = 0;
    for (size_t l = 0; l < sec.lines.size(); ++l) {
        VTQPDFEditTextLine& line = sec.lines[l];
        // The largest size on the line, and at least 1, sets the distance to the line above.
        line.font_size = 1.0f;
        if (sec.sheet)
            for (int32_t c = line.first_char; c <= line.last_char; ++c) {
                int32_t s = chars[(size_t)c].style_index;
                if (s >= 0 && s < sec.sheet->GetTextStyleCount())
                    line.font_size = std::max(line.font_size, sec.sheet->GetTextStyle(s).font_size);
            }
        // The first line hangs from the top by its ascent; a later one is measured from the bottom
        // of the one before. With ascent 8, descent -2, size 10 and leading 1.2, the baselines lie
        // at 8 and 10 + 12 - 2 = 20.
        D += l == 0 ? line.ascent : line.font_size * sec.line_leading + line.descent;
        const float baseline = originY - D;
        line.origin = {originX, baseline};
        const bool rotated = line.rotation != 0;
        if (rotated)
            line.origin = line.matrix.turn(line.origin, pivot);
        line.runs.clear();
        float t = l == 0 ? sec.indentation : sec.hanging;

        auto placeOf = [&](float x, const VTQTextChar& ch) {
            float y = baseline + ch.rise;
            // A rise of its own takes precedence. Otherwise a lowered character is set with its
            // bottom on the line's bottom and a raised one with its top at the line's top: line
            // ascent 9 and character ascent 6 lift it by 3.
            if (ch.rise == 0 && ch.script == -1)
                y = baseline + line.descent - ch.descent;
            else if (ch.rise == 0 && ch.script == 1)
                y = baseline + line.ascent - ch.ascent;
            _VTQ_POINT p{x, y};
            return rotated ? line.matrix.turn(p, pivot) : p;
        };
        auto distance = [&](_VTQ_POINT a, _VTQ_POINT b) { return rotated ? std::hypot(b.x - a.x, b.y - a.y) : b.x - a.x; };
        // A run takes its style, metrics and origin from its first character, which must have its
        // origin by now, and its width from the distance to end.
        auto closeRun = [&](int32_t first, int32_t last, _VTQ_POINT end) {
            const VTQTextChar& head = chars[(size_t)first];
            VTQPDFEditTextRun run;
            run.first_char = first;
            run.last_char = last;
            run.style_index = head.style_index;
            run.ascent = head.ascent;
            run.descent = head.descent;
            run.origin = head.origin;
            run.rotation = line.rotation;
            run.matrix = line.matrix;
            run.place = VTQPDFEditCharPlace::none();
            run.width = distance(head.origin, end);
            line.runs.push_back(run);
        };

        int32_t runFirst = line.first_char;
        for (int32_t c = line.first_char; c <= line.last_char; ++c) {
            VTQTextChar& ch = chars[(size_t)c];
            // Placed before the test for a new run, because this origin is also where the run
            // before it ends.
            ch.origin = placeOf(originX + t, ch);
            if (c > runFirst) {
                const VTQTextChar& head = chars[(size_t)runFirst];
                // A joining space may differ from its neighbours in word spacing without splitting
                // the run; a change of style, script or rise still splits it.
                const bool joining = isJoiningSpace(ch) || isJoiningSpace(head);
                if (ch.style_index != head.style_index || (!joining && ch.word_space != head.word_space) ||
                    ch.script != head.script || ch.rise != head.rise) {
                    closeRun(runFirst, c - 1, ch.origin);
                    runFirst = c;
                }
            }
            t += ch.width;
            // Word spacing counts only for spaces, and a joining space that ends the line adds
            // none, in keeping with SplitLines.
            if (ch.unicode == 32 && !(c == line.last_char && isJoiningSpace(ch)))
                t += ch.word_space;
            t += ch.char_space;
            if (ch.width > 0)
                t += ch.character_spacing;
        }
        // The last run has no following character to close it, so it ends where the advance
        // stopped. An empty line gets no run.
        if (line.first_char <= line.last_char) {
            _VTQ_POINT end = rotated ? line.matrix.turn({originX + t, baseline}, pivot) : _VTQ_POINT{originX + t, baseline};
            closeRun(runFirst, line.last_char, end);
        }
        D -= line.descent;
    }
    if (sec.lines.empty())
        D = m_emptyHeight;
    // The section hangs down from originY, so the top is the origin and the bottom lies D below
    // it.
    result = {originX, originY - D, originX + widest, originY};
    if (sec.rotation == 0)
        return;
    if (!sec.lines.empty()) {
        const VTQPDFEditTextLine& last = sec.lines.back();
        // The box of rotated text keeps its unrotated width and height, set on the turned origin
        // of the last line. Three lines of size 10 with leading 1.2 and a first ascent of 8 reach
        // 8 + 12 + 12 = 32 above it.
        float top = last.origin.y + sec.lines.front().ascent;
        float widestLine = 0;
        for (size_t l = 0; l < sec.lines.size(); ++l) {
            if (l > 0)
                top += sec.lines[l].font_size * sec.line_leading;
            widestLine = std::max(widestLine, sec.lines[l].width);
        }
        result = {last.origin.x, last.origin.y, last.origin.x + widestLine, top};
        return;
    }
    _VTQ_POINT corners[4] = {{result.left, result.bottom}, {result.right, result.bottom}, {result.left, result.top}, {result.right, result.top}};
    _VTQ_RECT box{10000, 10000, 0, 0};
    bool firstCorner = true;
    for (_VTQ_POINT c : corners) {
        _VTQ_POINT p = sec.direction.turnBack(sec.direction.turn(c, pivot), pivot);
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        // Right and top start from the first corner, not from the 0 in the box, which would win
        // over negative coordinates.
        box.right = firstCorner ? p.x : std::max(box.right, p.x);
        box.top = firstCorner ? p.y : std::max(box.top, p.y);
        firstCorner = false;
    }
    result = box;
}
