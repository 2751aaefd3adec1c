/*
 * Builds an HTML tree on pugixml and writes it out as text. An HtmlElement is a light handle on a
 * node of the document's tree, so copies change the same node and must not outlive the document.
 * The document sets up the root, head and body first, callers then append children, and saving
 * turns the whole tree into one string before the file is written.
 */
#include "conversion/writers/html/nimhtml.h"

#include "conversion/utils/string_utils.h"
#include "conversion/writers/common/output_file.h"
#include "conversion/writers/common/xml_text.h"
#include "conversion/writers/docx/nimdocx/Units.h"

namespace nimhtml {

// Indexed by HtmlElementType, so the order here must follow the enum.
const char* const HtmlElementName[18] = {"a",   "br",   "body", "div",  "head",  "html",  "frame", "frameset", "iframe",
                                         "img", "meta", "p",    "span", "style", "table", "title", "td",       "tr"};

bool IsVoidElement(HtmlElementType kind)
{
    return kind == kBr || kind == kImg || kind == kMeta || kind == kFrame;
}

HtmlElement::HtmlElement(pugi::xml_node parent, HtmlElementType kind)
{
    // A missing parent or a kind out of range leaves the handle empty, and later calls on it do
    // nothing.
    if (!parent || kind < kA || kind > kTr)
        return;
    node = parent.append_child(HtmlElementName[kind]);
    // The empty text child makes pugixml write a separate closing tag. Browsers ignore the slash
    // in "<a />" and would take what follows into the element.
    if (node && !IsVoidElement(kind))
        node.append_child(pugi::node_pcdata).set_value("");
}

HtmlElement HtmlElement::AppendChild(HtmlElementType kind)
{
    return HtmlElement(node, kind);
}

void HtmlElement::SetText(const std::string& text)
{
    // Fills the empty text made by the constructor, so a second call replaces the first.
    if (node)
        node.text().set(nimbra::writers::xml_safe(text).c_str());
}

void HtmlElement::SetStyle(const std::string& value)
{
    SetCommonAttribute("style", value);
}

void HtmlElement::SetCommonAttribute(const std::string& name, const std::string& value)
{
    // Appends without looking for the name, so each attribute should be set only once per element.
    if (node)
        node.append_attribute(name.c_str()).set_value(nimbra::writers::xml_safe(value).c_str());
}

HtmlDocument::HtmlDocument(bool frameset)
{
    InitHtml(frameset);
}

void HtmlDocument::InitHtml(bool frameset)
{
    pugi::xml_node root = document_.append_child(HtmlElementName[kHtml]);
    head_ = HtmlElement(root, kHead);
    if (frameset) {
        body_ = HtmlElement(root, kFrameset);
        // The first frame gets 200pt and the second the remaining width.
        body_.SetCommonAttribute("cols", "200pt,*");
        body_.SetCommonAttribute("rows", "*");
    } else {
        body_ = HtmlElement(root, kBody);
    }
}

void HtmlDocument::SetHtmlTitle(const std::string& text)
{
    head_.AppendChild(kTitle).SetText(text);
}

void HtmlDocument::SetHtmlGenerator(const std::string& text)
{
    HtmlElement meta = head_.AppendChild(kMeta);
    meta.SetCommonAttribute("name", "generator");
    meta.SetCommonAttribute("content", text);
}

void HtmlDocument::SetHtmlCharset(const std::string& charset)
{
    head_.AppendChild(kMeta).SetCommonAttribute("charset", charset);
}

std::string HtmlDocument::ToString() const
{
    nimdocx::xml_string_writer sink;
    // The XML declaration is left out because the result is read as HTML.
    document_.save(sink, "\t", pugi::format_no_declaration, pugi::encoding_utf8);
    return sink.result;
}

bool HtmlDocument::SaveToFile(const std::string& path) const
{
    return nimbra::writers::write_file_replacing(nimbra::utils::StringUtils::str_to_u8str(path), ToString());
}

}  // namespace nimhtml
