/*
 * Converts lengths between the units of the document model, writes border elements, hands out
 * drawing ids, formats numbers as plain decimals, and filters, searches and prints XML. The
 * conversions are independent one-line formulas, while the XML helpers build on one another.
 * SetBorders passes its width through SetDouble to FormatDouble, its text values pass through
 * XmlSafe, and Print gathers its output in xml_string_writer. The only state kept between calls is
 * the atomic drawing id counter.
 */
#include "conversion/writers/docx/nimdocx/Units.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "conversion/utils/number_text.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

// The factor is 72 / 2.54 (28.3465) rounded to 28.35, so 21 cm gives 595.35 pt here but 595.28 pt
// by way of CM2Inch and Inch2Pt. Mixing the two routes for one length yields slightly different
// results.
double Cm2Pt(double x) { return x * 28.35; }
double Pt2Cm(double x) { return x / 28.35; }
int Pt2Twip(double x) { return static_cast<int>(x * 20); }
double Twip2Pt(int a) { return static_cast<double>(a) / 20; }
double Inch2Pt(double x) { return x * 72; }
double Pt2Inch(double x) { return x / 72; }
double MM2Inch(int a) { return static_cast<double>(a) / 25.4; }
int Inch2MM(double x) { return static_cast<int>(x * 25.4); }
double CM2Inch(double x) { return x / 2.54; }
double Inch2CM(double x) { return x * 2.54; }
int Inch2Twip(double x) { return static_cast<int>(x * 1440); }
double Twip2Inch(int a) { return static_cast<double>(a) / 1440; }
// 10 mm is 566.93 twips and comes out as 566. Twip2MM truncates again and returns 9, so a round
// trip can lose a unit.
int MM2Twip(int a) { return static_cast<int>(static_cast<double>(a) / 25.4 * 1440); }
int Twip2MM(int a) { return static_cast<int>(static_cast<double>(a) / 1440 * 25.4); }
int CM2Twip(double x) { return static_cast<int>(x / 2.54 * 1440); }
double Twip2CM(int a) { return static_cast<double>(a) / 1440 * 2.54; }
// The result must fit an int, which limits x to about 169,000 pt. Inch2Emu returns a double and
// keeps its fraction.
int Pt2Emu(double x) { return static_cast<int>(x * 12700); }
double Emu2Pt(int a) { return static_cast<double>(a) / 12700; }
double Inch2Emu(double x) { return x * 914400; }
double Emu2Inch(int a) { return static_cast<double>(a) / 914400; }

void SetBorders(pugi::xml_node& container, const char* name, Box::BorderStyle style, double width, const char* color)
{
    // Indexed by the value of Box::BorderStyle, so both lists must keep the same order. A value
    // outside 0 to 6 falls back to "single".
    static constexpr const char* kNames[] = {"single", "dotted", "dashed", "dotDash", "double", "wave", "none"};
    if (!container)
        return;
    pugi::xml_node side = detail::Child(container, name);
    const int index = static_cast<int>(style);
    detail::Set(side, "w:val", kNames[index >= 0 && index <= 6 ? index : 0]);
    // A width of 0.5 pt is written as 4.
    detail::SetDouble(side, "w:sz", width * 8);
    detail::Set(side, "w:color", color ? color : "");
}

pugi::xml_node GetLastChild(pugi::xml_node node, const char* name)
{
    // The starting child may have any name, hence the test inside the loop; each later step goes
    // straight to a sibling with the right name.
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling(name))
        if (std::string_view(child.name()) == name)
            return child;
    return {};
}

namespace {
std::atomic<int> docPrCounter{1000};
}

// fetch_add returns the value before the increment, so the first id is 1000 and concurrent callers
// never receive the same one.
int GetDocPrId() { return docPrCounter.fetch_add(1); }

// Appends because pugixml may deliver one print in several chunks.
void xml_string_writer::write(const void* data, size_t size) { result.append(static_cast<const char*>(data), size); }

// 17 significant digits identify every double exactly, at the price of output such as
// 0.10000000000000001 for 0.1.
std::string FormatDouble(double value) { return FormatDouble(value, 17); }

std::string FormatDouble(double value, int digits)
{
    // NaN and infinities have no digits to rearrange below, and negative zero must not come out as
    // "-0".
    if (!std::isfinite(value) || value == 0)
        return "0";
    // [-]d.ddd...e[+-]XX
    const std::string scientific = nimbra::utils::scientific_text(value, digits - 1);
    std::string_view text(scientific);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.')
            mantissa += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    std::string out;
    // With 3 digits, 0.00012 has mantissa "12" and exponent -4, so pointAfter is -3 and three
    // zeros go in front: 0.00012. For 1500 the mantissa is "15" and pointAfter is 4, so two zeros
    // are appended. For 12.5 it is 2, which splits "125" into 12.5.
    const int pointAfter = exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
        out = "0." + std::string(static_cast<size_t>(-pointAfter), '0') + mantissa;
    } else if (static_cast<size_t>(pointAfter) >= mantissa.size()) {
        out = mantissa + std::string(static_cast<size_t>(pointAfter) - mantissa.size(), '0');
    } else {
        out = mantissa.substr(0, static_cast<size_t>(pointAfter)) + "." + mantissa.substr(static_cast<size_t>(pointAfter));
    }
    return negative ? "-" + out : out;
}

namespace detail {

// Formats the number here because pugixml's own double overload may write an exponent.
void SetDouble(pugi::xml_node node, const char* name, double value) { Attr(node, name).set_value(FormatDouble(value).c_str()); }

std::string XmlSafe(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D)
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned code = 0;
        // Leads C0 and C1 could only start overlong two-byte forms, so leaving them out here lets
        // the overlong test below cover lengths 3 and 4 alone.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        }
        // The length check comes first so that a sequence cut off at the end of the text is never
        // read past its last byte.
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (valid) {
            const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
            const bool nonCharacter = code == 0xFFFE || code == 0xFFFF;
            // The upper limit is still needed because lead F4 can encode values up to 0x13FFFF.
            valid = !overlong && !surrogate && !nonCharacter && code <= 0x10FFFF;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            // Advancing by one byte keeps whatever follows a broken sequence: in E2 82 41 the
            // first two bytes go and the "A" stays.
            ++i;  // drop the lead byte; its continuation bytes are dropped one by one after it
        }
    }
    return out;
}

// For markup assembled as text only. pugixml escapes attribute values itself when printing, so a
// result handed to set_value would be escaped twice.
std::string EscapeAttribute(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : XmlSafe(value)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string LowerExtension(const std::string& path)
{
    // Only the file name counts: a dot in a folder name is no extension.
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                                    : path.substr(dot + 1);
    // Plain ASCII arithmetic keeps the result independent of the locale and leaves UTF-8 bytes
    // untouched.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Needs a non-empty id: a blip without r:embed reads as an empty string and would match an empty
// one. Matches are collected first and removed after the walk, so the stack never holds nodes from
// a subtree already deleted.
void RemoveDrawings(pugi::xml_node root, const std::string& id)
{
    std::vector<pugi::xml_node> drawings;
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        if (std::string_view(node.name()) == "a:blip" && id == node.attribute("r:embed").value()) {
            // Climbs to the nearest enclosing w:drawing; a picture outside any drawing is left in
            // place.
            pugi::xml_node drawing = node;
            while (drawing && std::string_view(drawing.name()) != "w:drawing")
                drawing = drawing.parent();
            if (drawing)
                drawings.push_back(drawing);
            continue;
        }
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            stack.push_back(child);
    }
    for (pugi::xml_node drawing : drawings)
        drawing.parent().remove_child(drawing);
}

std::string Print(const pugi::xml_node& node, const char* indent, unsigned flags)
{
    xml_string_writer writer;
    // For output, encoding_auto means UTF-8, and depth 0 starts the subtree without indentation
    // however deep it sits in its document.
    node.print(writer, indent, flags, pugi::encoding_auto, 0);
    return writer.result;
}

}  // namespace detail
}  // namespace nimdocx
