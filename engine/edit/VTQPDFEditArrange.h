#pragma once

#include "edit/VTQPDFEditCharPlace.h"
#include "edit/VTQPDFEditTypeset.h"

#include <memory>

class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditTextSection;
class VTQPDFEditTextSheet;

// The character metrics the typesetter asks for, all from the page's style sheet.
class VTQPDFEditArrange_CharProvider : public VTQPDFEditTypeset::Provider<VTQTextChar> {
public:
    explicit VTQPDFEditArrange_CharProvider(VTQPDFEditTextSheet* sheet) : m_sheet(sheet) {}
    float GetCharAscent(const VTQTextChar& ch) override;
    float GetCharDescent(const VTQTextChar& ch) override;
    float GetCharWidth(const VTQTextChar& ch) override;
    float GetCharSpace(const VTQTextChar& ch) override;
    float GetWordSpace(const VTQTextChar& ch) override;
    float GetLineAscent(int32_t styleIndex) override;
    float GetLineDescent(int32_t styleIndex) override;

private:
    VTQPDFEditTextSheet* m_sheet;  // not owned
};

// Lays a text block out again after an edit: typesets the sections of the edited range, moves
// the ones below by the change in height, recomputes the content rectangle and frame, and lets
// every section align its lines in the frame. One lives for one refresh.
class VTQPDFEditArrange {
public:
    VTQPDFEditArrange(VTQPDFEditTextData* data, VTQPDFEditTextBlock* block);
    // For callers that lay out with a provider of their own (kept, not owned).
    VTQPDFEditArrange(VTQPDFEditTextBlock* block, VTQPDFEditTypeset::Provider<VTQTextChar>* provider);
    ~VTQPDFEditArrange();

    float pageRight = 0;
    float pageMargin = 5.0f;
    // Where the column's lines end, which a paragraph wraps at however short its own lines are;
    // 0 to wrap a growing paragraph at the page's margin.
    float columnRight = 0;
    // Where the lines of a one-line paragraph that wraps continue, left of its first line, which
    // keeps its place, or right of it under a list item's text; 0 to continue at the first
    // line's start.
    float columnLeft = 0;
    // The leading of those lines; 0 to keep the paragraph's own.
    float columnLeading = 0;
    bool fixedWidth = false;

    _VTQ_RECT RearrangeSections(VTQPDFEditCharRange range, bool grow, bool fit);
    _VTQ_RECT RearrangeAll();
    _VTQ_RECT Rearrange(VTQPDFEditTextSection& section, float x, float y, float pivotY, bool grow, bool leftEdge);

private:
    bool growFor(bool grow) const;

    VTQPDFEditTextBlock* m_block;
    std::unique_ptr<VTQPDFEditArrange_CharProvider> m_ownProvider;
    VTQPDFEditTypeset::Provider<VTQTextChar>* m_provider;
};
