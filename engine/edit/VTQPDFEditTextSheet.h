#pragma once

#include "edit/VTQPDFEditTextStyle.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class VTQPDFEditFontMap;

// Every distinct text style of a page once, and the page's editing font map. Styles are never
// removed or reordered: an index names the same style for the sheet's life.
class VTQPDFEditTextSheet {
public:
    explicit VTQPDFEditTextSheet(std::unique_ptr<VTQPDFEditFontMap> fontMap);
    ~VTQPDFEditTextSheet();
    VTQPDFEditTextSheet(const VTQPDFEditTextSheet&) = delete;
    VTQPDFEditTextSheet& operator=(const VTQPDFEditTextSheet&) = delete;

    // The index of an equal held style, else of the appended copy.
    int32_t AddTextStyle(const VTQPDFEditTextStyle& style);
    // The index must be below the count.
    const VTQPDFEditTextStyle& GetTextStyle(int32_t index) const { return m_styles[(size_t)index]; }
    int32_t GetTextStyleCount() const { return (int32_t)m_styles.size(); }
    // A style whose face stood in for the text's own where that lacked a character: the text
    // typed after such a character goes back to its own face, the style given here; -1 for a
    // style that stands in for none.
    void SetStandIn(int32_t fallback, int32_t own) { m_standIns[fallback] = own; }
    int32_t StandsInFor(int32_t style) const
    {
        auto found = m_standIns.find(style);
        return found == m_standIns.end() ? -1 : found->second;
    }

    float GetVTQTextCharAscent(const VTQTextChar& ch) const;
    float GetVTQTextCharDescent(const VTQTextChar& ch) const;
    float GetVTQTextCharWidth(const VTQTextChar& ch) const;
    float GetVTQTextCharSpace(const VTQTextChar& ch) const;
    float GetVTQTextCharWordSpace(const VTQTextChar& ch) const;
    float GetLineAscent(int32_t styleIndex) const;
    float GetLineDescent(int32_t styleIndex) const;

    // May be null.
    VTQPDFEditFontMap* GetFontMap() const { return m_fontMap.get(); }

private:
    const VTQPDFEditTextStyle* styleOf(int32_t index) const;
    // The style's font when the map holds one at its index.
    bool fontOf(const VTQPDFEditTextStyle& style) const;

    std::vector<VTQPDFEditTextStyle> m_styles;
    std::map<int32_t, int32_t> m_standIns;
    std::unique_ptr<VTQPDFEditFontMap> m_fontMap;
};
