#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <cstddef>
#include <cstdint>

class VTQPDFTextPage;

// One character as the page analysis and the typesetter read it.
struct VTQAnalyserCharInfo {
    enum CharType : uint8_t { Normal = 0, Generated = 1, NotUnicode = 2, Hyphen = 3, Piece = 4 };
    static constexpr uint32_t kNoCode = 0xFFFFFFFF;

    uint8_t charType = Normal;
    uint32_t unicode = 0;
    uint32_t charCode = kNoCode;
    fz_point origin = {0, 0};         // page space
    fz_rect charBox = {0, 0, 0, 0};    // the glyph's tight box, page space
    fz_rect looseCharBox = {0, 0, 0, 0};  // full font height by the advance, page space
    // The text object's text matrix in page space (forms included), its position as translation.
    fz_matrix matrix = fz_identity;
    const VTQTextObject* textObject = nullptr;  // null for generated characters
};

// The character source of the page analysis.
class VTQAnalyserTextPage {
public:
    virtual ~VTQAnalyserTextPage() = default;
    virtual int32_t CountChars() = 0;
    // The index must be below CountChars.
    virtual VTQAnalyserCharInfo GetCharInfo(size_t index) const = 0;
};

// Lets the analysis read a text page that a caller already holds; the caller keeps it alive.
class TextPage_CPDFTextPage : public VTQAnalyserTextPage {
public:
    explicit TextPage_CPDFTextPage(const VTQPDFTextPage* textPage) : m_textPage(textPage) {}
    int32_t CountChars() override;
    VTQAnalyserCharInfo GetCharInfo(size_t index) const override;

private:
    const VTQPDFTextPage* m_textPage;  // not owned
};

class Filter_TextPage;

// The editor's own text page of a page, owned.
class TextPage_FilterTextPage : public VTQAnalyserTextPage {
public:
    explicit TextPage_FilterTextPage(Filter_TextPage* textPage);
    ~TextPage_FilterTextPage() override;
    int32_t CountChars() override;
    VTQAnalyserCharInfo GetCharInfo(size_t index) const override;

private:
    Filter_TextPage* m_textPage;  // owned
};

// The page-space text matrix of a text object: its Tm under its CTM, placed at its position.
fz_matrix VTQTextObjectMatrix(const VTQTextObject& object);
