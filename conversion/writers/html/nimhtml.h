#pragma once

// The element tree an HTML page is built in: elements by kind from a fixed table of tag names,
// text, inline style and attributes as plain strings. Every element but the void ones (`br`,
// `img`, `meta`, `frame`, which HTML writes without an end tag) gets an empty text child when it
// is made, so no other element is ever written self-closing (a `<div/>` would open a division
// that swallows the rest of the page in a browser) and an element's text always comes before
// its child elements. The model knows nothing of pages or CSS.

#include <pugixml.hpp>

#include <string>

namespace nimhtml {

enum HtmlElementType : int {
    kA = 0,
    kBr = 1,
    kBody = 2,
    kDiv = 3,
    kHead = 4,
    kHtml = 5,
    kFrame = 6,
    kFrameset = 7,
    kIframe = 8,
    kImg = 9,
    kMeta = 10,
    kP = 11,
    kSpan = 12,
    kStyle = 13,
    kTable = 14,
    kTitle = 15,
    kTd = 16,
    kTr = 17,
};

extern const char* const HtmlElementName[18];

// Whether the kind is an HTML void element, written as an empty-element tag.
bool IsVoidElement(HtmlElementType kind);

// A handle on an element of some document: copied freely, owning nothing, valid while its
// document lives. Operations on an empty handle do nothing and answer empty handles.
class HtmlElement {
public:
    HtmlElement() = default;
    HtmlElement(pugi::xml_node parent, HtmlElementType kind);

    HtmlElement AppendChild(HtmlElementType kind);
    void SetText(const std::string& text);
    // Appends a "style" attribute (a second call appends a second one).
    void SetStyle(const std::string& value);
    void SetCommonAttribute(const std::string& name, const std::string& value);

    pugi::xml_node node;
};

class HtmlDocument {
public:
    // A page with a head and a body, or with a head and a frameset of two columns.
    explicit HtmlDocument(bool frameset = false);
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    void SetHtmlTitle(const std::string& text);
    void SetHtmlGenerator(const std::string& text);
    // A meta element declaring the page's character set.
    void SetHtmlCharset(const std::string& charset);
    HtmlElement GetHead() const { return head_; }
    // The body, or the frameset of a frameset page.
    HtmlElement GetBody() const { return body_; }
    HtmlElement AppendBodyElement(HtmlElementType kind) { return body_.AppendChild(kind); }
    // The page as UTF-8 without declaration, starting with the html start tag.
    std::string ToString() const;
    // Replaces the file with the page through a temporary file; false, with the file as it was,
    // when it cannot be written.
    bool SaveToFile(const std::string& path) const;

private:
    void InitHtml(bool frameset);

    pugi::xml_document document_;
    HtmlElement head_;
    HtmlElement body_;
};

}  // namespace nimhtml
