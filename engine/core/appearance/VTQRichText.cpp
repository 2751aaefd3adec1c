/*
 * Converts the styled text of an annotation between an XHTML string, a short default-style string
 * and the in-memory body, paragraph and span values. Reading parses the XML, takes the body style
 * first, then hands each span a copy of the body values for its own style to override. Writing
 * goes the other way, spelling out a full style for the body and each span and turning text into
 * numeric references. Both styles are read by one function that writes through pointers, so an
 * unnamed property keeps the value already there. Repeated parsing into one object adds paragraphs
 * to those it holds.
 */
#include "core/appearance/VTQRichText.h"

#include "core/appearance/VTQGenerateAP.h"
#include "core/content/VTQNumberText.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
const char kXfaNamespace[] = "http://www.xfa.org/schema/xfa-data/1.0/";

// Cuts at every delimiter; runs of delimiters cut once and empty pieces are dropped.
std::vector<std::string> split(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> pieces;
    std::string current;
    for (char c : text) {
        if (delimiters.find(c) != std::string::npos) {
            if (!current.empty())
                pieces.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        pieces.push_back(current);
    return pieces;
}

std::string color2HexStr(float r, float g, float b)
{
    // Truncated, as the colour's own byte; out-of-range and non-finite values are clamped first.
    auto byte = [](float v) {
        const float scaled = v * 255;
        // The negated comparison sends NaN to 0 as well, and clamping comes before the cast
        // because converting an out-of-range float to int is undefined. A component of 0.5 scales
        // to 127.5 and gives 127, written 7F.
        return !(scaled > 0) ? 0 : scaled >= 255 ? 255 : static_cast<int>(scaled);
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

void appendUTF8(std::string& out, uint32_t c)
{
    // The converter takes UTF-16, so a code point above 0xFFFF is first cut into a surrogate pair:
    // 0x1F600 less 0x10000 is 0xF600, whose top ten bits give 0xD83D and low ten bits 0xDE00.
    unsigned short units[2] = {static_cast<unsigned short>(c), 0};
    size_t count = 1;
    if (c >= 0x10000) {
        units[0] = static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    }
    out += vtq::nav::utf8FromUTF16(units, count);
}

// Every character as a decimal character reference, so the document is pure ASCII.
std::string utf8ToAscii(const std::string& text)
{
    std::string out;
    const std::u16string units = vtq::nav::utf16FromUTF8(text);
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        // A pair becomes one reference for the whole character, so 0xD83D 0xDE00 is written as
        // 128512. The ++i below consumes the low half; a surrogate without its partner is written
        // under its own number.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        out += "&#" + std::to_string(code) + ";";
    }
    return out;
}

// Text and attribute values are read with their references undecoded (the parser would decode
// them before condensing white space, turning an encoded line break into a space); this decodes
// them once: decimal and hexadecimal character references and the five XML entities. Anything
// else, a lone "&" included, is copied unchanged.
std::string decodeReferences(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const char* p = text; *p;) {
        if (*p != '&') {
            out.push_back(*p++);
            continue;
        }
        const char* semi = std::strchr(p, ';');
        // A reference must end within twelve characters of its "&". Otherwise only the "&" is
        // copied and scanning resumes right after it, so a real reference later in the text is
        // still found.
        if (!semi || semi - p > 12) {
            out.push_back(*p++);
            continue;
        }
        const std::string body(p + 1, semi);
        uint32_t code = 0;
        bool known = true;
        if (body.size() > 1 && body[0] == '#') {
            const bool hex = body[1] == 'x' || body[1] == 'X';
            const char* digits = body.c_str() + (hex ? 2 : 1);
            char* end = nullptr;
            const unsigned long value = std::strtoul(digits, &end, hex ? 16 : 10);
            // The digits must run to the end of the body and name a code point that can be
            // encoded: nothing above 0x10FFFF and no lone surrogate, which UTF-8 cannot hold.
            known = end != digits && *end == '\0' && value <= 0x10FFFF && !(value >= 0xD800 && value < 0xE000);
            code = static_cast<uint32_t>(value);
        } else if (body == "amp") {
            code = '&';
        } else if (body == "lt") {
            code = '<';
        } else if (body == "gt") {
            code = '>';
        } else if (body == "quot") {
            code = '"';
        } else if (body == "apos") {
            code = '\'';
        } else {
            known = false;
        }
        if (!known) {
            out.push_back(*p++);
            continue;
        }
        // A reference to character zero is consumed but adds nothing. Moving past the semicolon
        // means decoded output is not scanned again: "&amp;lt;" yields "&lt;", not "<".
        if (code != 0)
            appendUTF8(out, code);
        p = semi + 1;
    }
    return out;
}

// A hexadecimal colour as the style reader takes it: letters count on through the alphabet,
// other characters are skipped.
uint32_t readHex(const std::string& digits)
{
    uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            d = c - 'A' + 10;
        else
            continue;
        // Unsigned arithmetic wraps, so with more than eight digits the last eight decide the
        // value. A letter past F carries over: "1G" is 1 * 16 + 16 = 32.
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

// Where readStyle puts its results, so the same reader can fill the body values or those of a
// span. The pointers are borrowed and are written through without a check, so all six must be set.
struct Style {
    float* fontSize;
    std::string* fontName;
    int* alignment;
    float* red;
    float* green;
    float* blue;
};

// Applies a list of "key:value" pieces in order, so a repeated key ends with its last accepted
// value. Keys and values are compared exactly as written, and an alignment other than "right" or
// "center" becomes left.
void readStyle(const std::string& list, const Style& out, bool defaultStyle)
{
    for (const std::string& piece : split(list, ";")) {
        const std::vector<std::string> parts = split(piece, ":");
        // Empty parts were dropped by split, so "color:" yields one part and is skipped, as is a
        // value that itself contains a colon.
        if (parts.size() != 2)
            continue;
        const std::string& key = parts[0];
        const std::string& value = parts[1];
        if (key == "font-size") {
            // The unit ("pt", "px") is the last two characters.
            *out.fontSize = value.size() > 2 ? static_cast<float>(vtq::readNumber(std::string_view(value).substr(0, value.size() - 2))) : 0;
        } else if (key == "text-align") {
            *out.alignment = value == "right" ? 2 : value == "center" ? 1 : 0;
        } else if (key == "color") {
            // In a body or span style a colour must be "#" and six more characters; the default
            // style accepts other lengths. A rejected colour leaves the three components as they
            // were.
            if (value.empty() || value[0] != '#' || (!defaultStyle && value.size() != 7))
                continue;
            // Red is the top byte of the low 24 bits: "#FF8000" gives 255 / 255 = 1, 128 / 255 =
            // about 0.502 and 0.
            const uint32_t rgb = readHex(value.substr(1));
            *out.red = static_cast<float>((rgb >> 16) & 0xFF) / 255;
            *out.green = static_cast<float>((rgb >> 8) & 0xFF) / 255;
            *out.blue = static_cast<float>(rgb & 0xFF) / 255;
        } else if (key == "font-family") {
            *out.fontName = value;
        }
    }
}

// Writes a style in the form readStyle takes, with a two-character unit after the size. An unset
// size or font name is left out, and one negative component drops the whole colour; an unset
// alignment is still written, as "left".
std::string styleList(float fontSize, float r, float g, float b, int alignment, const std::string& fontName)
{
    std::string s;
    if (fontSize > 0.001f) {
        s += "font-size:" + vtq::fixedText(fontSize, 6) + "px;";
    }
    if (r >= 0 && g >= 0 && b >= 0)
        s += "color:#" + color2HexStr(r, g, b) + ";";
    s += std::string("text-align:") + (alignment == 2 ? "right" : alignment == 1 ? "center" : "left") + ";";
    s += "font-weight:normal;";
    if (!fontName.empty())
        s += "font-family:" + fontName + ";";
    s += "font-stretch:normal";
    return s;
}

// An attribute as XML writes it: between apostrophes when the value holds a double quote.
// Character references ("&#...;") are passed as they stand.
std::string attribute(const char* name, const std::string& value)
{
    // Only the chosen quote has to be escaped in the value. With both kinds present, a"b'c is
    // written as 'a"b&apos;c'.
    const char quote = value.find('"') != std::string::npos ? '\'' : '"';
    std::string out = std::string(" ") + name + "=" + quote;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '&' && i + 1 < value.size() && value[i + 1] == '#' && value.find(';', i) != std::string::npos) {
            const size_t semi = value.find(';', i);
            out.append(value, i, semi - i + 1);
            // Stepping onto the semicolon keeps the copied reference from being escaped a second
            // time.
            i = semi;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == quote) {
            out += quote == '"' ? "&quot;" : "&apos;";
        } else {
            out.push_back(c);
        }
    }
    out.push_back(quote);
    return out;
}

}  // namespace

std::string VTQParagraph::GetContent() const
{
    std::string out;
    for (const VTQSpan& span : spans)
        out += span.text;
    return out + text;
}

std::string VTQRichText::GetContent() const
{
    std::string out;
    for (const VTQParagraph& paragraph : paragraphs)
        out += paragraph.GetContent();
    return out;
}

bool VTQRichText::Parse(std::string xhtml)
{
    if (xhtml.size() > kVTQMaxRichTextBytes)
        return false;
    // The first argument turns off the parser's own entity handling, which is why the styles and
    // texts below go through decodeReferences.
    tinyxml2::XMLDocument doc(false, tinyxml2::COLLAPSE_WHITESPACE);
    if (doc.Parse(xhtml.data(), xhtml.size()) != tinyxml2::XML_SUCCESS)
        return false;
    // Set only after parsing succeeds, so a malformed document leaves the object alone, and before
    // the body style is read, so a font-family there replaces it. Size, alignment and colour are
    // not reset and keep earlier values.
    fontName = "Helvetica";
    const tinyxml2::XMLElement* body = doc.FirstChildElement();
    if (!body)
        return false;
    const Style bodyStyle{&fontSize, &fontName, &alignment, &red, &green, &blue};
    if (const char* style = body->Attribute("style"); style && *style)
        readStyle(decodeReferences(style), bodyStyle, false);
    for (const tinyxml2::XMLElement* p = body->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (std::strcmp(p->Name(), "p") != 0)
            continue;
        VTQParagraph paragraph;
        for (const tinyxml2::XMLElement* s = p->FirstChildElement(); s; s = s->NextSiblingElement()) {
            if (std::strcmp(s->Name(), "span") != 0)
                continue;
            VTQSpan span;
            // The body values are the span's starting point. With a body of "font-size:12pt" and a
            // span of "color:#FF0000", the span ends at size 12 and red 1.
            span.fontSize = fontSize;
            span.fontName = fontName;
            span.alignment = alignment;
            span.red = red;
            span.green = green;
            span.blue = blue;
            if (const char* style = s->Attribute("style"); style && *style)
                readStyle(decodeReferences(style), {&span.fontSize, &span.fontName, &span.alignment, &span.red, &span.green, &span.blue}, false);
            // The span's text comes from its first child, and stays empty when that child is an
            // element or there is none.
            if (const tinyxml2::XMLNode* first = s->FirstChild(); first && first->ToText())
                span.text = decodeReferences(first->Value());
            paragraph.spans.push_back(std::move(span));
        }
        // In a paragraph without spans this is its whole text; one that ends in a span gets an
        // empty text.
        if (const tinyxml2::XMLNode* last = p->LastChild(); last && last->ToText())
            paragraph.text = decodeReferences(last->Value());
        paragraphs.push_back(std::move(paragraph));
    }
    return true;
}

bool VTQRichText::ParseDefaultStyle(std::string style)
{
    if (style.empty() || style.size() > kVTQMaxRichTextBytes)
        return true;
    // The string is plain text rather than an XML attribute, so no references are decoded.
    // Properties it does not name keep their current values.
    readStyle(style, {&fontSize, &fontName, &alignment, &red, &green, &blue}, true);
    return true;
}

std::string VTQRichText::GenerateRichTextStream() const
{
    std::string out = "<?xml version=\"1.0\" ?><body";
    out += attribute("xmlns", kXhtmlNamespace);
    out += attribute("xmlns:xfa", kXfaNamespace);
    out += attribute("xfa:APIVersion", "Acrobat:21.1.0");
    out += attribute("xfa:spec", "2.0.2");
    // The style passes through attribute, so a font name holding quotes or "<" cannot break the
    // tag.
    out += attribute("style", styleList(fontSize, red, green, blue, alignment, fontName));
    if (paragraphs.empty())
        return out + "/>";
    out += ">";
    for (const VTQParagraph& paragraph : paragraphs) {
        out += "<p" + attribute("dir", "ltr") + ">";
        for (const VTQSpan& span : paragraph.spans) {
            out += "<span" + attribute("style", styleList(span.fontSize, span.red, span.green, span.blue, span.alignment, span.fontName)) + ">";
            // "Hi" is written as "&#72;&#105;", so markup characters in the text need no escaping
            // of their own and Parse gets them back by decoding.
            out += utf8ToAscii(span.text) + "</span>";
        }
        out += utf8ToAscii(paragraph.text) + "</p>";
    }
    return out + "</body>";
}

std::string VTQRichText::GenerateDefaultStyle() const
{
    return "font-size:" + VTQFormatNumber(fontSize) + "; font-family:" + fontName + "; font-weight:300;";
}
