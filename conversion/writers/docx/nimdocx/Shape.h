#pragma once

// Floating boxes anchored in a run: shapes (a preset geometry with fill, outline and theme
// style) and text frames (with a VML fallback for older readers). Both hold paragraphs and
// tables of their own.

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "conversion/writers/docx/nimdocx/MenuParagraph.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Table.h"

namespace nimdocx {

class Document;
class List;
enum NumberingType : int;
enum MultiLevelNumberingType : int;
enum SymbolType : int;

struct ShapeStyle {
    int32_t lnRefIdx = 1;
    std::string lnRefColor = "accent1";
    int32_t fillRefIdx = 0;
    std::string fillRefColor = "accent1";
    int32_t effectRefIdx = 0;
    std::string effectRefColor = "dk1";
    std::string fontRefIdx = "minor";
    std::string fontRefColor = "lt1";
};

struct ShapeImpl {
    ShapeImpl() = default;
    ShapeImpl(pugi::xml_node textBox, pugi::xml_node drawing) : textBox(textBox), drawing(drawing) {}
    ShapeImpl(const ShapeImpl&) = default;
    ShapeImpl& operator=(const ShapeImpl&) = default;
    virtual ~ShapeImpl() = default;  // a Shape owns a text frame's record through this base
    pugi::xml_node textBox;          // wps:txbx
    pugi::xml_node drawing;          // w:drawing inside mc:Choice
};

struct TextFrameImpl : ShapeImpl {
    pugi::xml_node fallbackPicture;  // w:pict inside mc:Fallback
    pugi::xml_node fallbackShape;    // v:shape
};

class Shape {
public:
    using Impl = ShapeImpl;
    Shape() = default;
    explicit Shape(Impl* impl) : m_impl(impl) {}
    Shape(const Shape& other);
    Shape& operator=(const Shape& other);
    virtual ~Shape() = default;
    virtual void SetBorderColor(const std::string& color);

    explicit operator bool() const { return m_impl != nullptr; }
    Paragraph AppendParagraph();
    Paragraph AppendParagraph(const std::string& text);
    MenuParagraph AppendMenuParagraph(const std::string& bookmark);
    MenuParagraph AppendMenuParagraph(const std::string& bookmark, const std::string& title, TabLeader leader,
                                      int32_t page);
    Table AppendTable(int32_t rows, int32_t columns);
    Table AppendSimpleTable(int32_t rows, int32_t columns);

    const Impl* impl() const { return m_impl.get(); }

protected:
    pugi::xml_node Content();
    std::unique_ptr<Impl> m_impl;
};

class TextFrame : public Shape {
public:
    using Impl = TextFrameImpl;
    TextFrame() = default;
    explicit TextFrame(Impl* impl) : Shape(impl) {}
    TextFrame(const TextFrame& other);
    TextFrame& operator=(const TextFrame& other);
    ~TextFrame() override = default;
    void SetBorderColor(const std::string& color) override;
    void Set3DRot(int32_t angle);

    List AppendSingleLevelNumbering(NumberingType type, Document& document);
    List AppendSymbolNumbering(SymbolType type, Document& document);
    List AppendSymbolNumbering(const std::string& symbol, Document& document, const std::string& font,
                               const std::string& eastAsiaFont, const std::string& color);
    List AppendMultiLevelNumbering(MultiLevelNumberingType type, Document& document, int32_t level);

    const Impl* frameImpl() const { return static_cast<const Impl*>(m_impl.get()); }

    // Numbers the fallback shapes of the process while documents are built (_x0000_s1026 first);
    // saving numbers them again per document.
    static int32_t NextFallbackId();
};

}  // namespace nimdocx
