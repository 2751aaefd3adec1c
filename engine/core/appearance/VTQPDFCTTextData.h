#pragma once

// A text run for the engine's content makers: the text (UTF-8), its font, size and colour.
// The record owns its strings.
class VTQPDFCTTextData {
public:
    VTQPDFCTTextData();
    VTQPDFCTTextData(const VTQPDFCTTextData& other);
    VTQPDFCTTextData& operator=(const VTQPDFCTTextData& other);
    ~VTQPDFCTTextData();

    // Both store a copy (null for null) and return true.
    bool SetText(const char* text);
    bool SetFontName(const char* name);
    const char* Text() const { return m_text; }
    const char* FontName() const { return m_fontName; }
    void SetFontSize(float size) { m_fontSize = size; }
    float FontSize() const { return m_fontSize; }
    void SetTextRGBColor(float r, float g, float b);
    void TextRGBColor(float* r, float* g, float* b) const;

private:
    char* m_text = nullptr;
    char* m_fontName = nullptr;
    float m_fontSize = 12.0f;
    float m_red = 0, m_green = 0, m_blue = 0;
};
