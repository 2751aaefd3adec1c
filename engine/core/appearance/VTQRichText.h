#pragma once

#include <string>
#include <vector>

// The styled text of a free-text annotation: the XHTML of its /RC and the default style of its
// /DS. Text is UTF-8. Unset values: alignment -1, font size 0 or less, a colour component -1,
// an empty font name.
struct VTQSpan {
    float fontSize = 0;
    std::string fontName;
    std::string text;
    int alignment = -1;  // 0 left, 1 centre, 2 right
    float red = -1;
    float green = -1;
    float blue = -1;
};

struct VTQParagraph {
    std::vector<VTQSpan> spans;
    std::string text;  // the paragraph's own text after its spans

    std::string GetContent() const;
};

class VTQRichText {
public:
    int alignment = -1;
    float fontSize = 0;
    float red = -1;
    float green = -1;
    float blue = -1;
    std::string fontName;
    std::vector<VTQParagraph> paragraphs;

    void SetFontName(std::string name) { fontName = std::move(name); }

    // Reads an /RC document, appending its paragraphs: false, with nothing changed, for a
    // document that is not well formed, nested too deep or too large; false without a root
    // element (the body font is then already Helvetica).
    bool Parse(std::string xhtml);
    // Reads a /DS string into the body values; always true.
    bool ParseDefaultStyle(std::string style);
    // The /RC document on one line: every text character as a decimal character reference.
    std::string GenerateRichTextStream() const;
    // The /DS string: "font-size:12; font-family:Helvetica; font-weight:300;".
    std::string GenerateDefaultStyle() const;
    // The plain text of every paragraph, joined with nothing between them.
    std::string GetContent() const;
};

// Larger /RC documents than any text box holds are refused rather than parsed.
constexpr size_t kVTQMaxRichTextBytes = size_t(4) << 20;
