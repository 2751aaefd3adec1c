#include "conversion/writers/docx/nimdocx/Shape.h"

#include <atomic>
#include <cstdlib>

#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/Numbering.h"
#include "conversion/writers/docx/nimdocx/Templates.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Child;
using detail::Set;

namespace {

std::atomic<int32_t> fallbackId{1026};

// DrawingML takes colours without the number sign.
std::string DrawingColor(const std::string& color) { return !color.empty() && color[0] == '#' ? color.substr(1) : color; }

void AppendSchemeRef(pugi::xml_node style, const char* name, const std::string& idx, const std::string& color)
{
    pugi::xml_node ref = style.append_child(name);
    detail::Append(ref, "idx", idx);
    detail::Append(ref.append_child("a:schemeClr"), "val", color);
}

struct BoxMarkup {
    pugi::xml_node alternate;
    pugi::xml_node drawing;
    pugi::xml_node textBox;
};

// The WordprocessingShape of a shape (frame false) or a text frame (frame true).
BoxMarkup AppendBox(pugi::xml_node run, bool frame, const std::string& geometry, const Rect& box, bool atOrigin,
                    const std::string& fillColor, const std::string& lineColor, const ShapeStyle& style, bool verticalText)
{
    BoxMarkup markup;
    markup.alternate = run.append_child("mc:AlternateContent");
    pugi::xml_node choice = markup.alternate.append_child("mc:Choice");
    choice.append_attribute("Requires").set_value("wps");
    markup.drawing = choice.append_child("w:drawing");
    pugi::xml_node anchor = markup.drawing.append_child("wp:anchor");
    for (const auto& [name, value] : {std::pair{"distT", "0"}, {"distB", "0"}, {"distL", "114300"}, {"distR", "114300"},
                                      {"simplePos", "0"}})
        anchor.append_attribute(name).set_value(value);
    anchor.append_attribute("relativeHeight").set_value(TakeRelativeHeight());
    anchor.append_attribute("behindDoc").set_value(frame ? "0" : "1");
    anchor.append_attribute("locked").set_value("0");
    anchor.append_attribute("layoutInCell").set_value("1");
    anchor.append_attribute("allowOverlap").set_value("1");
    pugi::xml_node simple = anchor.append_child("wp:simplePos");
    simple.append_attribute("x").set_value("0");
    simple.append_attribute("y").set_value("0");
    pugi::xml_node h = anchor.append_child("wp:positionH");
    pugi::xml_node v = anchor.append_child("wp:positionV");
    if (frame) {
        h.append_attribute("relativeFrom").set_value("page");
        h.append_child("wp:posOffset").text().set(atOrigin ? 0LL : std::llabs(static_cast<long long>(box.left)));
        v.append_attribute("relativeFrom").set_value("page");
        v.append_child("wp:posOffset").text().set(atOrigin ? 0LL : std::llabs(static_cast<long long>(box.top)));
    } else {
        h.append_attribute("relativeFrom").set_value("column");
        h.append_child("wp:posOffset").text().set(box.left);
        v.append_attribute("relativeFrom").set_value("paragraph");
        v.append_child("wp:posOffset").text().set(box.top);
    }
    const long long cx = std::llabs(static_cast<long long>(box.right) - box.left);
    const long long cy = std::llabs(static_cast<long long>(box.bottom) - box.top);
    pugi::xml_node extent = anchor.append_child("wp:extent");
    extent.append_attribute("cx").set_value(cx);
    extent.append_attribute("cy").set_value(cy);
    pugi::xml_node effect = anchor.append_child("wp:effectExtent");
    for (const char* name : {"l", "t", "r", "b"})
        effect.append_attribute(name).set_value("0");
    anchor.append_child("wp:wrapNone");
    const std::string name = frame ? "rect" : geometry;
    pugi::xml_node docPr = anchor.append_child("wp:docPr");
    docPr.append_attribute("id").set_value(GetDocPrId());
    detail::Append(docPr, "name", name);
    anchor.append_child("wp:cNvGraphicFramePr");
    pugi::xml_node graphic = anchor.append_child("a:graphic");
    graphic.append_attribute("xmlns:a").set_value(templates::kDrawingMain);
    pugi::xml_node data = graphic.append_child("a:graphicData");
    data.append_attribute("uri").set_value(templates::kWordprocessingShape);
    pugi::xml_node wsp = data.append_child("wps:wsp");
    wsp.append_child("wps:cNvSpPr");
    pugi::xml_node spPr = wsp.append_child("wps:spPr");
    pugi::xml_node xfrm = spPr.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x").set_value("0");
    off.append_attribute("y").set_value("0");
    pugi::xml_node ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx").set_value(cx);
    ext.append_attribute("cy").set_value(cy);
    pugi::xml_node geometryNode = spPr.append_child("a:prstGeom");
    detail::Append(geometryNode, "prst", name);
    geometryNode.append_child("a:avLst");
    if (frame || geometry != "line") {
        if (!fillColor.empty())
            detail::Append(spPr.append_child("a:solidFill").append_child("a:srgbClr"), "val", DrawingColor(fillColor));
        else
            spPr.append_child("a:noFill");
    }
    pugi::xml_node line = spPr.append_child("a:ln");
    if (!lineColor.empty()) {
        line.append_attribute("w").set_value("12700");
        detail::Append(line.append_child("a:solidFill").append_child("a:srgbClr"), "val", DrawingColor(lineColor));
    } else {
        line.append_child("a:noFill");
    }
    const ShapeStyle used = frame ? ShapeStyle() : style;
    pugi::xml_node styleNode = wsp.append_child("wps:style");
    AppendSchemeRef(styleNode, "a:lnRef", std::to_string(used.lnRefIdx), used.lnRefColor);
    AppendSchemeRef(styleNode, "a:fillRef", std::to_string(used.fillRefIdx), used.fillRefColor);
    AppendSchemeRef(styleNode, "a:effectRef", std::to_string(used.effectRefIdx), used.effectRefColor);
    AppendSchemeRef(styleNode, "a:fontRef", used.fontRefIdx, used.fontRefColor);
    markup.textBox = wsp.append_child("wps:txbx");
    markup.textBox.append_child("w:txbxContent");
    pugi::xml_node body = wsp.append_child("wps:bodyPr");
    const std::pair<const char*, const char*> attributes[] = {
        {"rot", "0"}, {"spcFirstLastPara", "0"}, {"vertOverflow", "overflow"}, {"horzOverflow", "overflow"},
        {"vert", frame && verticalText ? "eaVert" : "horz"}, {"wrap", "square"}, {"lIns", "0"}, {"tIns", "0"},
        {"rIns", "0"}, {"bIns", "0"}, {"numCol", "1"}, {"spcCol", "0"}, {"rtlCol", "0"}, {"fromWordArt", "0"},
        {"anchor", frame ? "t" : "ctr"}, {"anchorCtr", "0"}, {"forceAA", "0"}, {"compatLnSpc", "1"}};
    for (const auto& [key, value] : attributes)
        body.append_attribute(key).set_value(value);
    pugi::xml_node warp = body.append_child("a:prstTxWarp");
    warp.append_attribute("prst").set_value("textNoShape");
    warp.append_child("a:avLst");
    body.append_child("a:noAutofit");
    return markup;
}

}  // namespace

int32_t TextFrame::NextFallbackId() { return fallbackId.fetch_add(1); }

Shape Paragraph::AppendShape(const std::string& geometry, const Rect& box, const std::string& fillColor,
                             const std::string& lineColor, const ShapeStyle& style)
{
    Run run = AppendRun();
    if (!run)
        return Shape();
    BoxMarkup markup = AppendBox(run.impl()->run, false, geometry, box, false, fillColor, lineColor, style, false);
    return Shape(new ShapeImpl{markup.textBox, markup.drawing});
}

TextFrame Paragraph::AppendTextFrame(const Rect& box, bool atOrigin, const std::string& fillColor,
                                     const std::string& lineColor, bool verticalText)
{
    Run run = AppendRun();
    if (!run)
        return TextFrame();
    BoxMarkup markup = AppendBox(run.impl()->run, true, "rect", box, atOrigin, fillColor, lineColor, ShapeStyle(), verticalText);
    auto* record = new TextFrameImpl;
    record->textBox = markup.textBox;
    record->drawing = markup.drawing;
    run.SetOldTextFrame(markup.alternate, record, box, fillColor, lineColor);
    return TextFrame(record);
}

Shape::Shape(const Shape& other) : m_impl(other.m_impl ? new ShapeImpl(*other.m_impl) : nullptr) {}

Shape& Shape::operator=(const Shape& other)
{
    if (this != &other)
        m_impl.reset(other.m_impl ? new ShapeImpl(*other.m_impl) : nullptr);
    return *this;
}

TextFrame::TextFrame(const TextFrame& other)
    : Shape(other.m_impl ? new TextFrameImpl(*static_cast<const TextFrameImpl*>(other.m_impl.get())) : nullptr)
{
}

TextFrame& TextFrame::operator=(const TextFrame& other)
{
    if (this != &other)
        m_impl.reset(other.m_impl ? new TextFrameImpl(*static_cast<const TextFrameImpl*>(other.m_impl.get())) : nullptr);
    return *this;
}

pugi::xml_node Shape::Content() { return m_impl ? Child(m_impl->textBox, "w:txbxContent") : pugi::xml_node(); }

Paragraph Shape::AppendParagraph()
{
    pugi::xml_node content = Content();
    if (!content)
        return Paragraph();
    pugi::xml_node p = content.append_child("w:p");
    return Paragraph(content, p, p.append_child("w:pPr"));
}

Paragraph Shape::AppendParagraph(const std::string& text)
{
    Paragraph paragraph = AppendParagraph();
    Run run = paragraph.AppendRun(text);
    run.SetFontColor("#000000");
    return paragraph;
}

MenuParagraph Shape::AppendMenuParagraph(const std::string& bookmark)
{
    pugi::xml_node content = Content();
    if (!content)
        return MenuParagraph();
    pugi::xml_node p = content.append_child("w:p");
    return MenuParagraph(new Paragraph::Impl{content, p, p.append_child("w:pPr")}, bookmark);
}

MenuParagraph Shape::AppendMenuParagraph(const std::string& bookmark, const std::string& title, TabLeader leader, int32_t page)
{
    MenuParagraph entry = AppendMenuParagraph(bookmark);
    if (!entry)
        return entry;
    entry.AppendRun(std::to_string(page));
    entry.AppendTitlePartRun().SetText(title);
    entry.SetTabLeader(leader);
    return entry;
}

Table Shape::AppendTable(int32_t rows, int32_t columns)
{
    pugi::xml_node content = Content();
    if (!content)
        return Table();
    return Table::Make(content, [&] { return content.append_child("w:tbl"); }, rows, columns, false);
}

Table Shape::AppendSimpleTable(int32_t rows, int32_t columns)
{
    pugi::xml_node content = Content();
    if (!content)
        return Table();
    return Table::Make(content, [&] { return content.append_child("w:tbl"); }, rows, columns, true);
}

void Shape::SetBorderColor(const std::string& color)
{
    if (!m_impl || !m_impl->drawing)
        return;
    pugi::xml_node line = m_impl->drawing.child("wp:anchor").child("a:graphic").child("a:graphicData").child("wps:wsp")
                              .child("wps:spPr").child("a:ln");
    if (!line)
        return;
    // A box made without outline holds a:noFill there: the colour replaces it and gets the width
    // of the boxes made with one.
    if (pugi::xml_node none = line.child("a:noFill"))
        line.remove_child(none);
    if (!line.attribute("w"))
        line.prepend_attribute("w").set_value("12700");
    Set(Child(Child(line, "a:solidFill"), "a:srgbClr"), "val", DrawingColor(color));
}

void TextFrame::SetBorderColor(const std::string& color)
{
    if (!m_impl)
        return;
    Shape::SetBorderColor(color);
    const auto* record = static_cast<const TextFrameImpl*>(m_impl.get());
    if (record->fallbackShape)
        Set(Child(record->fallbackShape, "v:stroke"), "color", !color.empty() && color[0] == '#' ? color : "#" + color);
}

void TextFrame::Set3DRot(int32_t angle)
{
    if (!m_impl)
        return;
    pugi::xml_node data = m_impl->drawing.child("wp:anchor").child("a:graphic").child("a:graphicData");
    Set(Child(Child(Child(data, "wps:wsp"), "wps:spPr"), "a:xfrm"), "rot", angle);
}

List TextFrame::AppendSingleLevelNumbering(NumberingType type, Document& document)
{
    return document.AppendSingleLevelNumberingInTextFrame(type, *this);
}

List TextFrame::AppendSymbolNumbering(SymbolType type, Document& document)
{
    return document.AppendSingleLevelNumberingInTextFrame(static_cast<NumberingType>(static_cast<int>(type)), *this);
}

List TextFrame::AppendSymbolNumbering(const std::string& symbol, Document& document, const std::string& font,
                                      const std::string& eastAsiaFont, const std::string& color)
{
    return document.AppendSymbolNumberingInTextFrame(symbol, *this, font, eastAsiaFont, color);
}

List TextFrame::AppendMultiLevelNumbering(MultiLevelNumberingType type, Document& document, int32_t level)
{
    return document.AppendMultiLevelNumberingInTextFrame(type, *this, level);
}

}  // namespace nimdocx
