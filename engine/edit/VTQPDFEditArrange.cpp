#include "edit/VTQPDFEditArrange.h"

#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"
#include "edit/VTQPDFEditTextSheet.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Vertical moves smaller than this are rounding, not layout.
constexpr float kNoShift = 0.001f;

// Whether two layouts of a line set it at one size.
bool sameSize(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b)
{
    return std::fabs(a.font_size - b.font_size) < 0.01f;
}

}  // namespace

float VTQPDFEditArrange_CharProvider::GetCharAscent(const VTQTextChar& ch)
{
    return m_sheet ? m_sheet->GetVTQTextCharAscent(ch) : 0;
}

float VTQPDFEditArrange_CharProvider::GetCharDescent(const VTQTextChar& ch)
{
    return m_sheet ? m_sheet->GetVTQTextCharDescent(ch) : 0;
}

float VTQPDFEditArrange_CharProvider::GetCharWidth(const VTQTextChar& ch)
{
    return m_sheet ? m_sheet->GetVTQTextCharWidth(ch) : 0;
}

float VTQPDFEditArrange_CharProvider::GetCharSpace(const VTQTextChar& ch)
{
    return m_sheet ? m_sheet->GetVTQTextCharSpace(ch) : 0;
}

float VTQPDFEditArrange_CharProvider::GetWordSpace(const VTQTextChar& ch)
{
    return m_sheet ? m_sheet->GetVTQTextCharWordSpace(ch) : 0;
}

float VTQPDFEditArrange_CharProvider::GetLineAscent(int32_t styleIndex)
{
    return m_sheet ? m_sheet->GetLineAscent(styleIndex) : 0;
}

float VTQPDFEditArrange_CharProvider::GetLineDescent(int32_t styleIndex)
{
    return m_sheet ? m_sheet->GetLineDescent(styleIndex) : 0;
}

VTQPDFEditArrange::VTQPDFEditArrange(VTQPDFEditTextData* data, VTQPDFEditTextBlock* block)
    : m_block(block), m_ownProvider(std::make_unique<VTQPDFEditArrange_CharProvider>(data ? data->GetSheet() : nullptr)),
      m_provider(m_ownProvider.get())
{
}

VTQPDFEditArrange::VTQPDFEditArrange(VTQPDFEditTextBlock* block, VTQPDFEditTypeset::Provider<VTQTextChar>* provider)
    : m_block(block), m_provider(provider)
{
}

VTQPDFEditArrange::~VTQPDFEditArrange() = default;

bool VTQPDFEditArrange::growFor(bool grow) const
{
    if (fixedWidth)
        return false;
    return grow || (m_block->CountSections() <= 1 && (m_block->CountSections() == 0 || m_block->GetSeciont(0)->lines.size() < 2));
}

_VTQ_RECT VTQPDFEditArrange::RearrangeAll()
{
    VTQPDFEditCharRange range(m_block->GetBeginCharPlace(), m_block->GetEndCharPlace());
    range.Normalize();
    return RearrangeSections(range, false, false);
}

_VTQ_RECT VTQPDFEditArrange::RearrangeSections(VTQPDFEditCharRange range, bool grow, bool fit)
{
    if (!m_block)
        return {};
    const int32_t count = m_block->CountSections();
    if (count == 0) {
        m_block->SetContentRect({}, fit);
        return {};
    }
    const _VTQ_RECT blockFrame = m_block->GetFrame();
    float y = blockFrame.top;
    float x = blockFrame.left;
    _VTQ_RECT content;
    const bool rotatedBlock = m_block->GetRotation() != 0;
    for (int32_t i = 0; i < count; ++i) {
        VTQPDFEditTextSection& section = *m_block->GetSeciont(i);
        section.section_index = i;
        section.cached_place.section_index = section.cached_place.line_index = section.cached_place.run_index = -1;
        const bool rotated = section.rotation != 0;
        std::optional<float> bottom;  // where the next paragraph follows, when not below the frame
        if (!VTQEditRect::isEmpty(section.frame)) {
            if (!rotated)
                x = section.frame.left;
            if (i == 0 && !rotated)
                y = section.frame.top;
        }
        if (i < range.begin_pos.section_index) {
            // Left as it is.
        } else if (i > range.end_pos.section_index) {
            if (!rotated) {
                // A shift within the noise of typesetting leaves the paragraph as it is.
                if (std::fabs(y - section.frame.top) >= kNoShift)
                    section.SetDeviation(0, y - section.frame.top);
            } else {
                _VTQ_POINT target = section.direction.turn({x, y - VTQEditRect::height(section.frame)}, {x, blockFrame.bottom});
                section.SetDeviation(target.x - section.frame.left, target.y - section.frame.bottom);
            }
        } else {
            // The paragraph as it was laid out before, by the analysis or an earlier layout.
            const bool hadLines = !rotated && !section.lines.empty();
            const VTQPDFEditTextLine before[2] = {hadLines ? section.lines.front() : VTQPDFEditTextLine(),
                                                  hadLines ? section.lines.back() : VTQPDFEditTextLine()};
            const bool oneLine = hadLines && section.lines.size() == 1;
            const float topBefore = section.frame.top, bottomBefore = section.frame.bottom;
            VTQPDFEditTypeset typeset;
            typeset.originX = x;
            typeset.originY = y;
            typeset.pivotY = blockFrame.bottom;
            typeset.pivotX = blockFrame.left;
            typeset.rightEdge = blockFrame.right;
            typeset.pageRight = pageRight;
            typeset.pageMargin = pageMargin;
            typeset.columnRight = columnRight;
            typeset.grow = growFor(grow);
            typeset.section = &section;
            typeset.SetProvider(m_provider);
            section.frame = typeset.Typeset();
            if (oneLine && section.lines.size() > 1) {
                // A one-line paragraph that now wraps continues as the column's lines do: at its
                // edge, its first line indented as far as it stood in, or under a list item's
                // text, and at their leading, which a single line could not tell.
                const bool toEdge = columnLeft > 0 && columnLeft < x;
                const bool hang = columnLeft > x && columnLeft - x != section.hanging;
                const bool lead = columnLeading > 0 && columnLeading != section.line_leading;
                if (toEdge) {
                    section.indentation += x - columnLeft;
                    typeset.originX = columnLeft;
                }
                if (hang)
                    section.hanging = columnLeft - x;
                if (lead)
                    section.line_leading = columnLeading;
                if (toEdge || hang || lead)
                    section.frame = typeset.Typeset();
            }
            if (hadLines && !section.lines.empty()) {
                // Metrics measured on the page and those of typesetting differ a little: the
                // paragraph's first baseline moves with its top, and the paragraph below moves
                // by as much as its last baseline did, so that only a change of lines or sizes
                // moves text.
                if (sameSize(before[0], section.lines.front()))
                    section.SetDeviation(0, before[0].origin.y + (y - topBefore) - section.lines.front().origin.y);
                if (sameSize(before[1], section.lines.back())) {
                    float moved = section.lines.back().origin.y - before[1].origin.y;
                    bottom = bottomBefore + (std::fabs(moved) < kNoShift ? 0 : moved);
                }
            }
        }
        section.ResetLinePlace();
        if (bottom) {
            y = *bottom;
        } else if (!rotated) {
            y -= VTQEditRect::height(section.frame);
        } else if (section.chars.empty() || section.lines.empty()) {
            float a = m_provider ? m_provider->GetLineAscent(section.first_style) : 0;
            float d = m_provider ? m_provider->GetLineDescent(section.first_style) : 0;
            y = y - a + d;
        } else {
            float h = section.lines.front().ascent;
            for (size_t l = 1; l < section.lines.size(); ++l)
                h += section.lines[l].font_size * section.line_leading;
            h -= section.lines.back().descent;
            y -= h;
        }
        // A negative after leading is the overlap of two paragraphs the analysis found on the
        // page: it is kept, so that the paragraphs below stay where they were.
        if (i + 1 < count)
            y -= section.after_leading;
        if (i == 0) {
            content = section.frame;
        } else if (!rotatedBlock) {
            VTQEditRect::unite(content, section.frame);
        } else {
            const VTQEditMatrix& m = m_block->GetRotationMatrix();
            _VTQ_POINT contentCorner{content.left, content.bottom};
            _VTQ_POINT frameCorner{section.frame.left, section.frame.bottom};
            _VTQ_POINT points[4] = {m.turn({content.left, content.top}, contentCorner), m.turn({content.right, content.top}, contentCorner),
                                    m.turn({section.frame.left, section.frame.bottom}, frameCorner),
                                    m.turn({section.frame.right, section.frame.bottom}, frameCorner)};
            _VTQ_RECT box{10000, 10000, 0, 0};
            for (_VTQ_POINT p : points) {
                _VTQ_POINT q = m.turnBack(p, frameCorner);
                box.left = std::min(box.left, q.x);
                box.bottom = std::min(box.bottom, q.y);
                box.right = std::max(box.right, q.x);
                box.top = std::max(box.top, q.y);
            }
            content = box;
        }
    }
    m_block->SetContentRect(content, fit);
    const _VTQ_RECT frame = m_block->GetFrame();
    for (int32_t i = 0; i < count; ++i)
        m_block->GetSeciont(i)->MoveToAlignType(frame);
    return content;
}

_VTQ_RECT VTQPDFEditArrange::Rearrange(VTQPDFEditTextSection& section, float x, float y, float pivotY, bool grow, bool leftEdge)
{
    const _VTQ_RECT blockFrame = m_block->GetFrame();
    VTQPDFEditTypeset typeset;
    typeset.originX = x;
    typeset.originY = y;
    typeset.pivotY = pivotY;
    typeset.pivotX = blockFrame.left;
    typeset.rightEdge = leftEdge ? blockFrame.left : blockFrame.right;
    typeset.pageRight = pageRight;
    typeset.pageMargin = pageMargin;
    typeset.grow = growFor(grow);
    typeset.section = &section;
    typeset.SetProvider(m_provider);
    return typeset.Typeset();
}
