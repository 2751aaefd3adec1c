#pragma once

// A run of a WordprocessingML paragraph: a w:r with its run properties. The handle writes
// straight into the part's tree and keeps only references to elements.

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "conversion/writers/docx/nimdocx/Rect.h"

namespace nimdocx {

class Document;
class Header;
class Footer;
class TextFrame;
struct TextFrameImpl;

namespace FontStyle {
enum : unsigned { Bold = 1, Italic = 2, Strike = 4, Underline = 8, Highlight = 16 };
}

// The text less what XML 1.0 cannot hold (control characters but tab, line feed and carriage
// return; U+FFFE, U+FFFF; surrogates; malformed UTF-8).
std::string filterNonPrintableChars(const std::string& text);

class Run {
public:
    enum class UnderlineType { None = 0, Single, Double, Thick, Dotted, DotDash, DotDotDash, Wave };
    enum class HighlightColor {
        Yellow = 0, Green, Cyan, Magenta, Blue, Red, DarkBlue, DarkCyan, DarkGreen, DarkMagenta, DarkRed,
        DarkYellow, LightGray, DarkGray, Black
    };

    struct Impl {
        pugi::xml_node parent;      // the w:p, or the w:hyperlink
        pugi::xml_node run;         // the w:r
        pugi::xml_node properties;  // its w:rPr, may be empty
        pugi::xml_node drawing;     // the w:drawing of an image run
    };

    Run();
    explicit Run(Impl* impl);
    Run(const Run& other);
    Run& operator=(const Run& other);
    ~Run();

    explicit operator bool() const;
    Run Next() const;
    void Remove();

    void AppendText(const std::string& text);
    void SetText(const std::string& text);
    void ClearText();
    void AppendWingdingsChar(const std::string& text);
    void AppendLineBreak();
    void AppendColumnBreak();
    void AppendTabs(unsigned count);
    void AppendlastRenderedPageBreak();

    void SetFontSize(double points);
    void SetFont(const std::string& font, const std::string& eastAsiaFont);
    void SetFontColor(const std::string& color);
    void SetFontStyle(unsigned bits);
    void SetCharacterSpacing(int twips);
    void SetCharSpacing(int twips);
    void SetCharScaling(int percent);
    void SetFontScale(int percent);
    void SetCharPostition(int halfPoints);
    void SetUnderlineType(UnderlineType type);
    void SetUnderlineColor(const std::string& color);
    void SetShadingColor(const std::string& color);
    void SetHighlightColor(HighlightColor color);
    void SetHighlightColor(const std::string& name);
    void SetSuperscript();
    void SetSubscript();

    std::string GetText() const;
    double GetFontSize() const;
    void GetFont(std::string& font, std::string& eastAsiaFont) const;
    std::string GetFontColor() const;
    unsigned GetFontStyle() const;
    int GetCharacterSpacing() const;
    bool IsPageBreak() const;

    // Pictures (inline, or anchored to the page) stored by the first owner given.
    void AppendImage(const std::string& imagePath, const Rect& box, Document* document, const std::string& wrap,
                     bool inFrontOfText, Footer* footer, Header* header);
    void AppendImage_In_Box(const std::string& imagePath, const Rect& box, Document* document, Footer* footer,
                            Header* header);
    // The VML fallback of a text frame, for readers without WordprocessingShape.
    void SetOldTextFrame(pugi::xml_node& alternateContent, TextFrameImpl* textFrameImpl, const Rect& box,
                         const std::string& fillColor, const std::string& lineColor);

    const Impl* impl() const { return m_impl.get(); }

private:
    // What both picture writers start with: the stored picture and the new w:drawing.
    struct Picture {
        std::string relationshipId;
        std::string pictureId;
        long long cx;
        long long cy;
        pugi::xml_node drawing;
    };
    std::optional<Picture> StartPicture(const std::string& imagePath, const Rect& box, Document* document,
                                        Footer* footer, Header* header);
    std::unique_ptr<Impl> m_impl;
    std::unordered_map<int, std::string> highlightNames;
    std::unordered_map<int, std::string> underlineNames;
    void FillNames();
};

}  // namespace nimdocx
