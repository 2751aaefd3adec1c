#pragma once

#include "fonts/TPDFFont.h"

#include <QColor>
#include <QFont>

#include <cstdint>
#include <memory>
#include <optional>

// The attributes of new text: which field wins and how missing ones are filled is the
// caller's business. Alignment: 0 left, 1 right, 2 centre, 3 justified, 4 natural.
class CEditAttributes {
public:
    const std::optional<QFont>& font() const { return m_font; }
    void setFont(const std::optional<QFont>& font) { m_font = font; }
    const std::optional<TPDFFont>& cFont() const { return m_cFont; }
    void setCFont(const std::optional<TPDFFont>& font) { m_cFont = font; }
    // 0 when not given.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    const std::optional<QColor>& fontColor() const { return m_fontColor; }
    void setFontColor(const std::optional<QColor>& color) { m_fontColor = color; }
    bool isBold() const { return m_isBold; }
    void setIsBold(bool bold) { m_isBold = bold; }
    bool isItalic() const { return m_isItalic; }
    void setIsItalic(bool italic) { m_isItalic = italic; }
    int64_t alignment() const { return m_alignment; }
    void setAlignment(int64_t alignment) { m_alignment = alignment; }

private:
    std::optional<QFont> m_font;
    std::optional<TPDFFont> m_cFont;
    double m_fontSize = 0;
    std::optional<QColor> m_fontColor;
    bool m_isBold = false;
    bool m_isItalic = false;
    int64_t m_alignment = 0;
};
