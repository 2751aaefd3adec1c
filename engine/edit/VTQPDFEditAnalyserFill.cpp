// Filling the sections of upright text blocks with characters.
#include "edit/VTQPDFEditAnalyser.h"

#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditCharClass.h"
#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace VTQAnalyserText;

namespace {

float charSpacing(const VTQTextObject& object)
{
    fz_matrix m = fz_concat(object.textMatrix, object.matrix);
    return object.textState.charSpace * object.textState.scale * std::hypot(m.a, m.b);
}

// A character of a text object, in page space.
VTQTextChar makeChar(const VTQTextObject& object, const std::vector<Item>& items, size_t i, const VTQPDFEditTextRun& run,
                     const VTQPDFEditTextStyle& style)
{
    const VTQTextGlyph& g = *items[i].glyph;
    VTQTextChar ch;
    ch.char_code = (int32_t)g.code;
    uint32_t u = UnicodeOf(g);
    ch.unicode = u ? u : 32;
    ch.char_flag = 0;
    const float size = object.textState.size;
    const float fullWidth = size != 0 ? style.font_size * g.width * object.textState.scale / size : 0;
    if (i + 1 >= items.size() || items[i + 1].kerning)
        ch.width = fullWidth;
    else
        ch.width = items[i + 1].glyph->origin.x - g.origin.x - charSpacing(object);
    ch.style_index = run.style_index;
    ch.ascent = run.ascent;
    ch.descent = run.descent;
    ch.origin = {g.origin.x, g.origin.y};
    ch.char_box = {ch.origin.x, ch.origin.y + ch.descent, ch.origin.x + ch.width, ch.origin.y + ch.ascent};
    ch.char_space = 0;
    ch.character_spacing = 0;
    ch.word_space = style.word_space * style.horizontal_scale;
    ch.script = 0;
    ch.kerning_before = g.kerningBefore;
    return ch;
}

// How far apart two baselines of a line may be and still be one: rounding.
constexpr float kOnBaseline = 0.05f;
// The share of a line's tallest character from which a character is of the line's own size.
constexpr float kFullSize = 0.9f;

// The share of the font size from which a kerned gap reads as a space, as the text page reads it.
constexpr float kKernedSpace = 0.15f;

// A space without a glyph that fills a kerned gap after `last`.
VTQTextChar kernedSpace(const VTQTextChar& last, float gap)
{
    VTQTextChar space = last;
    space.char_code = -1;
    space.unicode = 32;
    space.width = gap;
    space.origin = {last.origin.x + last.width, last.origin.y};
    space.char_box = {space.origin.x, space.origin.y + space.descent, space.origin.x + gap, space.origin.y + space.ascent};
    space.script = 0;
    space.kerning_before = 0;
    return space;
}

// Lines whose text starts this near start at one edge.
constexpr float kSameEdge = 0.5f;
// The deepest a paragraph's lines hang right of its first, in ems.
constexpr float kMostHanging = 3.0f;

// How far right of a paragraph's edge its lines after the first start, when they all start at
// one place right of the first line, within a few ems: the lines of a list item under its text
// after the label, or of a paragraph set with a hanging indent. 0 for any other paragraph, and
// for one of two lines set centred or flush right.
float hangingOf(const VTQPDFEditTextSection& section, float edge)
{
    const std::vector<VTQPDFEditTextLine>& lines = section.lines;
    if (lines.size() < 2 || std::any_of(lines.begin(), lines.end(), [](const VTQPDFEditTextLine& l) { return l.runs.empty(); }))
        return 0;
    const _VTQ_RECT first = lines.front().GetFrame(), next = lines[1].GetFrame();
    const float hang = next.left - first.left;
    if (!(hang > kSameEdge) || hang > kMostHanging * lines.front().font_size || first.left < edge - kSameEdge)
        return 0;
    for (size_t l = 2; l < lines.size(); ++l)
        if (std::fabs(lines[l].GetFrame().left - next.left) > kSameEdge)
            return 0;
    if (lines.size() == 2 && (std::fabs(next.right - first.right) <= kSameEdge ||
                              std::fabs(next.left + next.right - first.left - first.right) <= kSameEdge))
        return 0;
    return next.left - edge;
}

}  // namespace

bool VTQPDFEditAnalyser::makeSpace(VTQPDFEditTextSection& section, const VTQPDFEditTextRun& later, float gap,
                                   VTQTextChar& ch, VTQPDFEditTextRun& spaceRun)
{
    VTQPDFEditFontMap* map = m_textData->GetSheet()->GetFontMap();
    if (!map || later.style_index < 0 || later.style_index >= m_textData->GetTextStyleCount())
        return false;
    VTQPDFEditTextStyle style = m_textData->GetTextStyle(later.style_index);
    // In the line's own font; a font without a space glyph (a typewriter face set with offsets)
    // gets none, the gap standing as positioning: a face of another name would enter the page
    // only to draw spaces.
    const int32_t font = style.font_index;
    const int32_t code = font >= 0 ? map->CharCodeFromUnicode(font, 32) : -1;
    if (code < 0 || !map->KnowWord(font, 32))
        return false;
    const VTQTextChar& last = section.chars.back();
    ch = VTQTextChar();
    ch.char_code = code;
    ch.unicode = 32;
    ch.width = style.font_size * map->TableWidth(font, code) / 1000;
    ch.style_index = later.style_index;
    ch.ascent = later.ascent;
    ch.descent = later.descent;
    ch.origin = {last.origin.x + last.width, last.origin.y};
    ch.char_box = {ch.origin.x, ch.origin.y + ch.descent, ch.origin.x, ch.origin.y + ch.ascent};
    ch.word_space = gap - ch.width;

    // The space's own text object, at the end of the list that holds the later run's object.
    auto& page = const_cast<VTQPageObjectList&>(m_page->GetObjects());
    if (m_holders.empty()) {
        std::vector<VTQPageObjectList*> lists = {&page};
        for (size_t i = 0; i < lists.size(); ++i)
            for (auto& object : *lists[i]) {
                m_holders[object.get()] = lists[i];
                if (object->type() == VTQPageObjectForm)
                    lists.push_back(&static_cast<VTQFormObject&>(*object).objects);
            }
    }
    auto found = later.text_object ? m_holders.find(later.text_object) : m_holders.end();
    if (found == m_holders.end())
        return false;
    VTQPageObjectList* holder = found->second;
    VTQPDFEditTextStyle spaceStyle = style;
    spaceStyle.font_index = font;
    spaceStyle.word_space = ch.word_space;
    // The space spans the gap as measured, whatever the scale of the text around it.
    spaceStyle.horizontal_scale = 1;
    fz_matrix tm = fz_make_matrix(1, 0, 0, 1, 0, 0);
    auto object = VTQPDFEditPageObjectGenerator::MakeTextObject(spaceStyle, map, {ch.origin.x, ch.origin.y}, tm,
                                                                holder != &page);
    if (!object)
        return false;
    VTQPDFEditPageObjectGenerator::AppendChar(*object, code, 32, 0);
    object->contentStream = holder->empty() ? 0 : holder->back()->contentStream;
    spaceRun = VTQPDFEditTextRun();
    spaceRun.ascent = spaceRun.descent = 0;
    spaceRun.width = gap;
    spaceRun.origin = ch.origin;
    spaceRun.text_object = object.get();
    spaceRun.rotation = 0;
    spaceRun.font_size = 0;
    holder->push_back(std::move(object));
    spaceRun.style_index = LoadTextStyle(spaceRun, m_textData);
    return true;
}

void VTQPDFEditAnalyser::FillTextBlocks(VTQPDFEditTextBlock& block)
{
    if (!m_page || !m_page->IsValid() || !m_page->GetPDFDocument() || !m_textData)
        return;
    fillLines(block, true, [&](VTQPDFEditTextSection& section, int32_t g, VTQPDFEditTextLine& line, int32_t k) {
        const float lineHeight = VTQEditRect::height(line.GetFrame());
        std::vector<std::pair<int32_t, VTQPDFEditTextRun>> spaces;
        int32_t m = 0;
        for (int32_t r = 0; r < (int32_t)line.runs.size(); ++r) {
            VTQPDFEditTextRun& run = line.runs[(size_t)r];
            line.font_size = std::max(line.font_size, run.font_size);
            run.style_index = LoadTextStyle(run, m_textData);
            run.first_char = (int32_t)section.chars.size();
            if (!run.text_object)
                continue;
            const VTQTextObject& object = *run.text_object;
            if (r > 0 && !section.chars.empty()) {
                const VTQTextChar& last = section.chars.back();
                float gap = object.position().x - last.origin.x - last.width;
                fz_rect rect = ObjectRect(object);
                if ((double)gap > 0.2 * (double)(rect.y1 - rect.y0)) {
                    VTQTextChar space;
                    VTQPDFEditTextRun spaceRun;
                    if (makeSpace(section, run, gap, space, spaceRun)) {
                        int32_t at = (int32_t)section.chars.size();
                        spaceRun.first_char = spaceRun.last_char = at;
                        spaceRun.place = {g, k, r + m, at};
                        section.chars.push_back(space);
                        spaces.emplace_back(r + m, spaceRun);
                        ++m;
                        run.first_char = (int32_t)section.chars.size();
                    } else {
                        // A space without a glyph opens the later run: the words stay apart
                        // when the paragraph is laid out again.
                        section.chars.push_back(kernedSpace(last, gap));
                    }
                } else if (gap > -last.width) {
                    // A narrower step between the runs (the letters of TeX's logo, set back
                    // under one another) is part of the advance, as a kern inside a run is; a
                    // run that starts before the glyph ahead of it is another line's.
                    section.chars.back().width += gap;
                }
            }
            const VTQPDFEditTextStyle style =
                run.style_index >= 0 ? m_textData->GetTextStyle(run.style_index) : VTQPDFEditTextStyle();
            const std::vector<Item> items = Items(object);
            const float s = object.textState.charSpace + object.textState.wordSpace;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].kerning) {
                    if (!(s > 0.2f * lineHeight) && !section.chars.empty())
                        section.chars.back().width += s;
                    // A kerned gap as wide as a space (as TeX sets words) is a space: without
                    // one the words would run together when the paragraph is laid out again.
                    if (i + 1 < items.size() && !section.chars.empty() && (int32_t)section.chars.size() > run.first_char) {
                        const VTQTextChar& last = section.chars.back();
                        float gap = items[i + 1].glyph->origin.x - last.origin.x - last.width;
                        // A narrower one (TeX's kern in "bab" -28 "el") is part of the advance, as
                        // a glyph's own offset is: a line laid out again keeps it.
                        if (gap > kKernedSpace * style.font_size && last.unicode != 32)
                            section.chars.push_back(kernedSpace(last, gap));
                        else
                            section.chars.back().width += gap;
                    }
                    continue;
                }
                section.chars.push_back(makeChar(object, items, i, run, style));
            }
            run.place = {g, k, r + m, run.first_char};
            run.last_char = (int32_t)section.chars.size() - 1;
        }
        for (auto& [at, spaceRun] : spaces)
            line.runs.insert(line.runs.begin() + std::min<size_t>((size_t)at, line.runs.size()), spaceRun);
    });
    // Indentation of left-aligned and justified paragraphs, and the lines that hang right of
    // their first. Those start at the paragraph's edge as typesetting lays them, their
    // characters further in and their ends where they were, and the paragraph is set flush
    // left, also when its lines end together (TeX justifies a list item's lines as it does the
    // column's).
    for (int32_t g = 0; g < block.CountSections(); ++g) {
        VTQPDFEditTextSection& section = *block.GetSeciont(g);
        if (section.lines.empty() || section.chars.empty())
            continue;
        if (const float edge = block.GetFrame().left, hang = hangingOf(section, edge); hang > 0) {
            section.hanging = hang;
            section.frame.left = edge;
            for (size_t l = 1; l < section.lines.size(); ++l) {
                VTQPDFEditTextLine& line = section.lines[l];
                line.width += line.origin.x - edge;
                line.origin.x = edge;
            }
            section.SetAlignType(VTQPDFEditTextSection::AlignLeft);
        }
        VTQPDFEditTextSection::AlignType type = section.GetAlignType();
        if (type != VTQPDFEditTextSection::AlignLeft && type != VTQPDFEditTextSection::AlignJustify)
            continue;
        section.frame.left = block.GetFrame().left;
        VTQPDFEditTextLine& first = section.lines.front();
        float indent = first.GetFrame().left - section.frame.left;
        if (indent > 0 && !first.runs.empty()) {
            section.indentation = indent;
            // As typesetting lays it: the line starts at the paragraph's edge and its characters
            // the indent further in, so that aligning the paragraph keeps the indent.
            first.origin.x = section.frame.left;
        }
    }
    // Text inside forms is in page space already: the model keeps every object there.
    // Raised and lowered characters.
    for (int32_t g = 0; g < block.CountSections(); ++g) {
        VTQPDFEditTextSection& section = *block.GetSeciont(g);
        for (const VTQPDFEditTextLine& line : section.lines) {
            const int32_t first = std::max(line.first_char, 0);
            const int32_t last = std::min(line.last_char, (int32_t)section.chars.size() - 1);
            auto measured = [&](const VTQTextChar& ch) {
                return ch.char_code != -1 && VTQEditRect::height(ch.char_box) >= 0.1f && VTQEditRect::width(ch.char_box) >= 0.1f;
            };
            // The characters of the line's full size on the baseline most of them share are the
            // line's body: a lowered logo letter deepens the line's frame, which would make
            // every letter beside it look raised against the frame.
            float tallest = 0;
            for (int32_t c = first; c <= last; ++c)
                if (measured(section.chars[(size_t)c]))
                    tallest = std::max(tallest, VTQEditRect::height(section.chars[(size_t)c].char_box));
            auto full = [&](const VTQTextChar& ch) {
                return measured(ch) && VTQEditRect::height(ch.char_box) > kFullSize * tallest;
            };
            std::optional<float> baseline;
            for (int32_t c = first, most = 0; c <= last; ++c) {
                if (!full(section.chars[(size_t)c]))
                    continue;
                const float y = section.chars[(size_t)c].origin.y;
                int32_t on = 0;
                for (int32_t d = first; d <= last; ++d)
                    on += full(section.chars[(size_t)d]) && std::fabs(section.chars[(size_t)d].origin.y - y) < kOnBaseline;
                if (on > most)
                    most = on, baseline = y;
            }
            _VTQ_RECT body = line.GetFrame();
            bool opened = false;
            for (int32_t c = first; baseline && c <= last; ++c) {
                const VTQTextChar& ch = section.chars[(size_t)c];
                if (!measured(ch) || std::fabs(ch.origin.y - *baseline) >= kOnBaseline)
                    continue;
                if (!opened)
                    body = ch.char_box, opened = true;
                else
                    VTQEditRect::unite(body, ch.char_box);
            }
            const _VTQ_RECT frame = line.GetFrame();
            for (int32_t c = first; c <= last; ++c) {
                VTQTextChar& ch = section.chars[(size_t)c];
                if (!measured(ch))
                    continue;
                // A character off the body's baseline is measured against the whole line.
                const bool onBaseline = baseline && std::fabs(ch.origin.y - *baseline) < kOnBaseline;
                const _VTQ_RECT& against = onBaseline ? body : frame;
                const float H = VTQEditRect::height(against), B = against.bottom;
                if (0.75f * H > VTQEditRect::height(ch.char_box))
                    ch.script = ch.char_box.bottom - B > 0.2f * H ? 1 : -1;
                // How far the page set it off the body's baseline, which a line laid out again
                // keeps: a small raised letter's and a full-size lowered one's (TeX's A and E).
                if (baseline && !onBaseline)
                    ch.rise = ch.origin.y - *baseline;
            }
        }
    }
}

void VTQPDFEditAnalyser::fillLines(
    VTQPDFEditTextBlock& block, bool upright,
    const std::function<void(VTQPDFEditTextSection&, int32_t, VTQPDFEditTextLine&, int32_t)>& fillLine)
{
    for (int32_t g = 0; g < block.CountSections(); ++g) {
        VTQPDFEditTextSection& section = *block.GetSeciont(g);
        section.section_index = g;
        for (int32_t k = 0; k < (int32_t)section.lines.size(); ++k) {
            VTQPDFEditTextLine& line = section.lines[(size_t)k];
            line.place = {g, k, 0, -1};
            fillLine(section, g, line, k);
            if (!line.runs.empty())
                line.first_char = line.runs.front().first_char;
            line.last_char = (int32_t)section.chars.size() - 1;
            line.place = {g, k, 0, -1};
        }
        if (upright && section.line_leading < 1.0f)
            section.line_leading = 1.0f;
        section.first_style = -1;
        for (const VTQTextChar& ch : section.chars)
            if (ch.style_index >= 0) {
                section.first_style = ch.style_index;
                break;
            }
        joinBrokenWords(section);
    }
}

float VTQPDFEditAnalyser::joiningSpaceWidth(int32_t styleIndex) const
{
    if (!m_textData || styleIndex < 0 || styleIndex >= m_textData->GetTextStyleCount())
        return 0;
    const VTQPDFEditTextStyle& style = m_textData->GetTextStyle(styleIndex);
    VTQPDFEditFontMap* map = m_textData->GetSheet() ? m_textData->GetSheet()->GetFontMap() : nullptr;
    const int32_t code = map && style.font_index >= 0 ? map->CharCodeFromUnicode(style.font_index, 32) : -1;
    const float width = code >= 0 ? style.font_size * map->TableWidth(style.font_index, code) / 1000 : 0;
    // A font that gives no width for a space: a quarter of an em, as most text faces have.
    return width > 0 ? width : 0.25f * style.font_size;
}

void VTQPDFEditAnalyser::joinBrokenWords(VTQPDFEditTextSection& section)
{
    using namespace VTQPDFEditCharClass;
    for (size_t k = 0; k + 1 < section.lines.size(); ++k) {
        VTQPDFEditTextLine& line = section.lines[k];
        if (line.last_char < 0 || (size_t)line.last_char + 1 >= section.chars.size())
            continue;
        const VTQTextChar last = section.chars[(size_t)line.last_char];
        uint16_t c1 = (uint16_t)last.unicode;
        uint16_t c2 = (uint16_t)section.chars[(size_t)line.last_char + 1].unicode;
        // The division rule lets a line break after punctuation, so it adds no space there; but
        // a Latin line ending in ")", "]", "!", "?", ";" or ":" is followed by a new word, which
        // would run into it once the paragraph is laid out again.
        const bool wordAfterPunctuation = c1 < 0x80 && IsPunctuation(c1) && (IsLatin(c2) || IsDigit(c2));
        // So is a Latin line followed by one that opens with a bracket or a quote: "(Indeed".
        const bool latin = c1 < 0x80 ? IsLatin(c1) || IsDigit(c1) || IsPunctuation(c1) : IsLatin(c1);
        const bool openingAfterLatin = latin && c1 != '-' && c2 < 0x80 && IsOpenPunctuation(c2);
        if (IsOpenPunctuation(c1) || (IsOpenPunctuation(c2) && !openingAfterLatin) ||
            (NeedDivision(c1, c2, false) && !wordAfterPunctuation && !openingAfterLatin))
            continue;
        VTQTextChar space;
        space.char_code = -1;
        space.unicode = 32;
        space.width = 0;
        // Not written while it ends the line; the gap it leaves once the paragraph is laid out
        // again and the words meet inside a line.
        space.word_space = joiningSpaceWidth(last.style_index);
        space.style_index = last.style_index;
        space.ascent = last.ascent;
        space.descent = last.descent;
        space.origin = {last.char_box.right, last.origin.y};
        space.char_box = {space.origin.x, space.origin.y, space.origin.x, space.origin.y};
        section.chars.insert(section.chars.begin() + line.last_char + 1, space);
        line.last_char += 1;
        if (!line.runs.empty())
            line.runs.back().last_char += 1;
        for (size_t j = k + 1; j < section.lines.size(); ++j) {
            VTQPDFEditTextLine& later = section.lines[j];
            later.first_char += 1;
            later.last_char += 1;
            for (VTQPDFEditTextRun& run : later.runs) {
                run.first_char += 1;
                run.last_char += 1;
                if (run.place.char_index >= 0)
                    run.place.char_index += 1;
            }
        }
    }
}
