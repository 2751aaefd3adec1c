// Paragraphs and blocks of upright text.
#include "edit/VTQPDFEditAnalyser.h"

#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"
#include "edit/VTQPDFEditTextLine.h"
#include "edit/VTQPDFEditTypeset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace VTQAnalyserText;

namespace {

// Characters that open a paragraph of their own at either end of a line: list marks and
// numbers; 0 stands for a line without text. A hyphen marks a list item only where a line
// starts with it: at its end it breaks a word.
bool IsNewSecChar(uint32_t c)
{
    return c == 0 || c == '-' || (c >= '1' && c <= '9') || c == '[' || c == 0x2022 || c == 0x25CF || c == 0xFF08;
}

bool IsNewSecEndChar(uint32_t c)
{
    return c != '-' && IsNewSecChar(c);
}

uint32_t firstCharOf(const VTQPDFEditTextLine& line)
{
    if (line.runs.empty() || !line.runs.front().text_object || line.runs.front().text_object->chars.empty())
        return 0;
    return UnicodeOf(line.runs.front().text_object->chars.front());
}

uint32_t lastCharOf(const VTQPDFEditTextLine& line)
{
    if (line.runs.empty() || !line.runs.back().text_object || line.runs.back().text_object->chars.empty())
        return 0;
    return UnicodeOf(line.runs.back().text_object->chars.back());
}

// A number as tables hold it: optional sign, digits with an optional decimal point, at least
// one digit after it, an optional per cent sign.
bool isNumeric(const std::u32string& text)
{
    size_t i = 0, n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digitsBefore = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        ++i, ++digitsBefore;
    size_t digitsAfter = 0;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i, ++digitsAfter;
        if (digitsAfter == 0)
            return false;
    } else if (digitsBefore == 0) {
        return false;
    }
    if (i < n && text[i] == '%')
        ++i;
    return i == n;
}

// How far a line's first glyph may hang into the left margin, in ems: typesetters set a T, an
// I or an opening quote a little left of the margin so that the edge looks straight.
constexpr float kMarginHang = 0.3f;

float height(const _VTQ_RECT& r)
{
    return r.top - r.bottom;
}

// The height of an upright line's runs of its own size: a raised footnote mark does not make the
// line taller.
float bodyHeight(const VTQPDFEditTextLine& line)
{
    float top = -std::numeric_limits<float>::infinity(), bottom = std::numeric_limits<float>::infinity();
    if (line.rotation == 0)
        for (const VTQPDFEditTextRun& run : line.runs)
            if (!(run.font_size < VTQPDFEditAnalyser::kScriptSize * line.font_size)) {
                top = std::max(top, run.origin.y + run.ascent);
                bottom = std::min(bottom, run.origin.y + run.descent);
            }
    return top > bottom ? top - bottom : height(line.GetFrame());
}

// Whether two lines one above the other are set in faces of different sizes farther apart than
// a paragraph's lines stand: a listing's line and the footnote below it, however near their
// edges and heights are. A larger word or symbol in a line of a paragraph moves it no farther
// from the next than that word's own leading.
bool apartInSize(const VTQPDFEditTextLine& above, const VTQPDFEditTextLine& below)
{
    constexpr float kSizeChange = 0.1f;  // a share of the larger size
    constexpr float kWideLeading = 1.5f;  // in ems of the larger face
    const float larger = std::max(above.font_size, below.font_size);
    return std::fabs(above.font_size - below.font_size) > kSizeChange * larger &&
           above.origin.y - below.origin.y > kWideLeading * larger;
}

// Whether a line is a line of code: drawn in code faces up to its end, or up to a gap as wide as
// a tab that sets a comment off, which may be in any face (a manual sets its comments in a
// slanted typewriter or in the text's own face). A line of text that starts with code goes on
// after a word space.
bool isCodeLine(const VTQPDFEditTextLine& line, const std::unordered_set<const pdf_font_desc*>& codeFaces)
{
    if (line.runs.empty() || codeFaces.empty())
        return false;
    const float tab = kVTQEditTabGap * line.font_size;
    std::optional<float> end;  // of the glyph before
    for (const VTQPDFEditTextRun& run : line.runs) {
        const VTQTextObject* object = run.text_object;
        if (!object)
            return false;
        const bool code = codeFaces.count(object->font) != 0;
        for (const VTQTextGlyph& glyph : object->chars) {
            if (end && glyph.origin.x - *end > tab)
                return true;
            if (!code)
                return false;
            end = glyph.origin.x + Advance(*object, glyph);
        }
    }
    return true;
}

}  // namespace

void VTQPDFEditAnalyser::FindCodeFaces(const std::vector<VTQPDFEditTextLine>& lines)
{
    // Glyph advances as shares of the size, so that one face set at two sizes stays one pitch.
    constexpr float kSamePitch = 0.01f;  // a share of the widest advance
    constexpr size_t kFewestCodes = 3;   // distinct characters that show a pitch at all
    struct Face {
        size_t glyphs = 0;
        float narrowest = std::numeric_limits<float>::infinity(), widest = 0;
        std::unordered_set<unsigned int> codes;
    };
    std::unordered_map<const pdf_font_desc*, Face> faces;
    std::unordered_set<const VTQTextObject*> seen;
    for (const VTQPDFEditTextLine& line : lines)
        for (const VTQPDFEditTextRun& run : line.runs) {
            const VTQTextObject* object = run.text_object;
            if (!object || !object->font || !seen.insert(object).second)
                continue;
            const float size = std::fabs(object->textState.size);
            if (!(size > 0))
                continue;
            Face& face = faces[object->font];
            for (const VTQTextGlyph& glyph : object->chars) {
                const uint32_t u = UnicodeOf(glyph);
                if (!(glyph.width > 0) || u == 0 || u == ' ' || u == 0xA0)
                    continue;
                const float advance = glyph.width / size;
                ++face.glyphs;
                face.narrowest = std::min(face.narrowest, advance);
                face.widest = std::max(face.widest, advance);
                if (face.codes.size() < kFewestCodes)
                    face.codes.insert(glyph.code);
            }
        }
    m_codeFaces.clear();
    const pdf_font_desc* body = nullptr;
    size_t most = 0;
    for (const auto& [font, face] : faces)
        if (face.glyphs > most)
            most = face.glyphs, body = font;
    for (const auto& [font, face] : faces)
        if (font != body && face.codes.size() >= kFewestCodes && face.widest - face.narrowest <= kSamePitch * face.widest)
            m_codeFaces.insert(font);
}

std::vector<VTQPDFEditAnalyser::SLineRange> VTQPDFEditAnalyser::GatherSection(const std::vector<VTQPDFEditTextLine>& lines,
                                                                              const _VTQ_RECT& blockRect, bool inBlock)
{
    std::vector<SLineRange> ranges;
    const int32_t n = (int32_t)lines.size();
    if (n == 0)
        return ranges;
    auto emit = [&](int32_t first, int32_t last, int16_t rotation, const _VTQ_RECT& rect, float spacing) {
        SLineRange range;
        range.firstLine = first;
        range.lastLine = last;
        range.rotation = rotation;
        range.rect = rect;
        range.lineSpacing = last > first ? spacing : 0;
        ranges.push_back(range);
    };
    if (n == 1) {
        emit(0, 0, lines[0].rotation, lines[0].GetFrame(), 0);
        return ranges;
    }
    std::vector<float> factor((size_t)n - 1);
    for (int32_t i = 0; i + 1 < n; ++i)
        factor[(size_t)i] = (lines[(size_t)i].origin.y - lines[(size_t)i + 1].origin.y) / lines[(size_t)i + 1].font_size;

    int32_t start = 0;
    _VTQ_RECT para;
    int Q = 0;
    bool L = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const VTQPDFEditTextLine& A = lines[(size_t)i];
        const VTQPDFEditTextLine& B = lines[(size_t)i + 1];
        const _VTQ_RECT a = A.GetFrame(), b = B.GetFrame();
        if (i == start) {
            para = a;
            if (inBlock)
                VTQEditRect::unite(para, blockRect);
        }
        VTQEditRect::unite(para, a);
        float dL = a.left - b.left;
        // A line that begins further left only by its first glyph's hang starts at the margin.
        if (dL < 0 && -dL <= kMarginHang * std::min(A.font_size, B.font_size))
            dL = 0;
        const float dR = b.right - a.right;
        const float gapR = para.right != 0 ? para.right - a.right : 0;
        if (!m_objectStretches)
            m_objectStretches = VTQPDFEditTypeset::FindObjectStretches(m_textPage.get());
        const float W2 = 2 * VTQPDFEditTypeset::FirstWordInLine(&B, m_textPage.get(), &*m_objectStretches).width;
        const int c1 = !(dL >= 0) ? 0 : dL == 0 ? 1 : 2;
        const int c2 = !(dR >= 0) ? 0 : dR == 0 ? 3 : 6;

        bool join = false;
        int next = Q;
        auto joinAs = [&](int state) { join = true, next = state; };
        switch (c1 + c2) {
        case 0:
            if ((Q == 0 || Q == 5) && dL == dR)
                joinAs(5);
            // A line set in on both sides continues a flush-left paragraph, or hangs below a list
            // item's mark, only where the line above left no room for its first word: else that
            // line ended the paragraph.
            else if ((Q == 2 || L) && !(gapR > W2))
                joinAs(Q);
            break;
        case 1:
            if (Q <= 2 && !(std::max(gapR, dR) > W2))
                joinAs(2);
            break;
        case 2:
            if (Q > 2)
                joinAs(Q);
            else if (!(std::max(gapR, dL) > W2))
                joinAs(2);
            break;
        case 3:
            if (Q > 3 || Q == 2) {
                if (L)
                    joinAs(Q);
            } else {
                joinAs(3);
            }
            break;
        case 4: joinAs(Q); break;
        case 5:
            if (Q == 0) {
                joinAs(1);
            } else if (Q == 1 || Q == 3) {
                float e = para.left != 0 ? std::fabs(a.left - para.left) : 0;
                if (!(std::max(e, std::fabs(dL)) > W2))
                    joinAs(3);
            } else if (Q != 2 && Q != 5) {
                joinAs(Q);
            }
            break;
        case 6:
            if (Q == 0)
                Q = 2;
            if (L && !(gapR > W2))
                joinAs(Q);
            break;
        case 7:
            if (Q <= 2 && !(std::max(std::fabs(gapR), std::fabs(dR)) > W2))
                joinAs(2);
            break;
        case 8:
            if (Q != 0 && Q != 2)
                joinAs(Q);
            else if (!(std::max(std::fabs(gapR), std::fabs(dR)) > W2))
                joinAs(2);
            break;
        }
        bool listStart = false;
        if (join) {
            const float hA = height(a), hB = height(b);
            if (IsNewSecChar(firstCharOf(B)) || IsNewSecEndChar(lastCharOf(B))) {
                join = false;
                listStart = true;
            } else if (b.bottom - a.top > 1.2f * hB || a.bottom - b.top > 1.2f * hB || b.left > a.right ||
                       a.left > b.right || std::fabs(hB - hA) / (hA + hB) > 0.2f || A.rotation != B.rotation ||
                       std::fabs(factor[(size_t)start] - factor[(size_t)i]) > 0.01f ||
                       (A.rotation == 0 && apartInSize(A, B))) {
                join = false;
            } else if (isCodeLine(A, m_codeFaces) || isCodeLine(B, m_codeFaces)) {
                // A line of code is a line of its own: it neither continues the text around it,
                // which a manual sets in another face, nor wraps on into the next line of code.
                join = false;
            } else if (i == start && i + 2 < n && factor[(size_t)i] > factor[(size_t)i + 1] + 0.01f) {
                // A line set farther above the next than that one above its own next is a heading
                // or a line of its own, not the head of the paragraph below it.
                join = false;
            }
        }
        if (join) {
            Q = next;
            continue;
        }
        emit(start, i, A.rotation, para, factor[(size_t)start]);
        start = i + 1;
        Q = 0;
        L = listStart;
    }
    _VTQ_RECT last = lines[(size_t)start].GetFrame();
    for (int32_t k = start + 1; k < n; ++k)
        VTQEditRect::unite(last, lines[(size_t)k].GetFrame());
    emit(start, n - 1, lines[(size_t)n - 1].rotation, last, start < n - 1 ? factor[(size_t)start] : 0);
    return ranges;
}

void VTQPDFEditAnalyser::GatherBlock(std::vector<BlockCache>& blocks, const std::vector<SLineRange>& ranges,
                                     std::vector<uint32_t>& starts, const std::vector<VTQPDFEditTextLine>& lines)
{
    blocks.clear();
    starts.clear();
    _VTQ_RECT G;
    int16_t previousRotation = 0;
    for (size_t k = 0; k < ranges.size(); ++k) {
        const SLineRange& R = ranges[k];
        const float h = height(lines[(size_t)R.firstLine].GetFrame());
        bool fresh = false;
        if (VTQEditRect::width(G) == 0) {
            G = R.rect;
        } else if (R.rotation != previousRotation) {
            fresh = true;
        }
        if (!fresh)
            fresh = (std::fabs(G.left - R.rect.left) > h && std::fabs(G.right - R.rect.right) > h) ||
                    G.bottom - R.rect.top > 0.5f * h || R.rect.bottom - G.top > 0.5f * h;
        if (fresh) {
            starts.push_back((uint32_t)k);
            G = R.rect;
        } else {
            VTQEditRect::unite(G, R.rect);
        }
        previousRotation = R.rotation;
    }
    std::vector<uint32_t> cuts;
    cuts.push_back(0);
    for (uint32_t s : starts)
        if (s != 0)
            cuts.push_back(s);
    cuts.push_back((uint32_t)ranges.size());
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        if (cuts[c] >= cuts[c + 1])
            continue;
        BlockCache block;
        for (uint32_t r = cuts[c]; r < cuts[c + 1]; ++r)
            for (int32_t l = ranges[r].firstLine; l <= ranges[r].lastLine; ++l)
                block.AddLine(lines[(size_t)l]);
        block.rotation = ranges[cuts[c + 1] - 1].rotation;
        blocks.push_back(std::move(block));
    }
}

bool VTQPDFEditAnalyser::IsSheetData(const BlockCache& block)
{
    if (block.lines.size() != 1)
        return false;
    for (const VTQPDFEditTextRun& run : block.lines.front().runs) {
        if (!run.text_object)
            return false;
        std::u32string word;
        auto endWord = [&]() {
            if (word.empty())
                return true;
            bool numeric = isNumeric(word);
            word.clear();
            return numeric;
        };
        for (const VTQTextGlyph& g : run.text_object->chars) {
            uint32_t u = UnicodeOf(g);
            if (u == ' ' || u == 0 || u == 0xA0) {
                if (!endWord())
                    return false;
            } else {
                word.push_back((char32_t)u);
            }
        }
        if (!endWord())
            return false;
    }
    return true;
}

std::vector<VTQPDFEditAnalyser::BlockCache> VTQPDFEditAnalyser::MergeBlocks(std::vector<BlockCache> blocks)
{
    std::vector<BlockCache> result;
    std::vector<char> visited(blocks.size(), 0);
    std::vector<char> sheet(blocks.size(), 0);
    for (size_t i = 0; i < blocks.size(); ++i)
        sheet[i] = IsSheetData(blocks[i]);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (visited[i])
            continue;
        visited[i] = 1;
        BlockCache& E = blocks[i];
        if (!sheet[i]) {
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                if (visited[j] || sheet[j] || blocks[j].rotation != E.rotation)
                    continue;
                const BlockCache& r = blocks[j];
                const float hF = height(r.lines.front().GetFrame());
                const float ratio = bodyHeight(E.lines.back()) / bodyHeight(r.lines.front());
                if (ratio < 0.9f || ratio > 1.1f)
                    continue;
                if (E.rect.bottom - r.rect.top > hF)
                    continue;
                if (std::fabs(E.rect.left - r.rect.left) > hF && std::fabs(E.rect.right - r.rect.right) > hF)
                    continue;
                if (std::fabs(VTQEditRect::width(E.rect) - VTQEditRect::width(r.rect)) > 5.0f)
                    continue;
                for (const VTQPDFEditTextLine& line : r.lines)
                    E.lines.push_back(line);
                E.charCount += r.charCount;
                VTQEditRect::unite(E.rect, r.rect);
                visited[j] = 1;
            }
        }
        result.push_back(std::move(E));
    }
    return result;
}

void VTQPDFEditAnalyser::CreateAndAddNewSection(VTQPDFEditTextBlock& textBlock, const BlockCache& block,
                                                const SLineRange& range)
{
    VTQPDFEditTextSection section(m_textData->GetSheet(), -1, -1);
    section.modified = false;
    section.leading_flag = false;
    section.line_leading = range.lineSpacing;
    section.after_leading = 0;
    section.indentation = 0;
    section.cached_place = VTQPDFEditCharPlace::none();
    section.align_type = VTQPDFEditTextSection::AlignUnset;
    _VTQ_RECT frame;
    for (int32_t l = range.firstLine; l <= range.lastLine && l < (int32_t)block.lines.size(); ++l) {
        section.lines.push_back(block.lines[(size_t)l]);
        if (l == range.firstLine)
            frame = block.lines[(size_t)l].GetFrame();
        else
            VTQEditRect::unite(frame, block.lines[(size_t)l].GetFrame());
    }
    section.frame = frame;
    section.rotation = range.rotation;
    section.direction = range.matrix;
    textBlock.AppendSection(std::move(section));
}
